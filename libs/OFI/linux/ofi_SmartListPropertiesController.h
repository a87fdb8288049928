#pragma once
// The smart-list properties dialog: the rules of a user smart list (list type 3) of the
// application data store's library, one row per rule (OFIListCriteriaController), rows added
// after any row and removed down to one, and the matching mode (0 all rules, 1 any rule).
// Save names the list after its rules (made unique), replaces its criteria and recomputes
// it; OK saves, completes the library's transaction and clears the redo journals; Cancel
// undoes through the undo coordinator what the dialog (or, for a new list, its creation)
// did. The caller reads the modal code: 0 when a new list was cancelled, else 1.
//
// The window's widgets bear the names of their roles: mRulesBox (mSingleRuleLabel,
// mMultipleRulesLabel with mRuleMatchingModePopup), mCriteriaBox (the rows, top to bottom),
// mSaveButton, mCancelButton, mOKButton. Its frame is kept in the user defaults under
// "SmartListProperties". It runs through the dialog runner (afx::SetDialogRunner), so tests
// answer it without a modal loop; closing it otherwise is Cancel.
//
// Main thread only.

#include <QPoint>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QComboBox;
class QDialog;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace ofi
{
class OFIListCriteriaController;

// The caller's: told when the dialog opens and when the list's data changed.
class OFIListenerProtocol_t
{
public:
    virtual ~OFIListenerProtocol_t() = default;
    virtual void refreshListData() = 0;
    virtual void notifyListDataChange() = 0;
};

// The origin of the row index of count rows of the height, counted from the bottom of the
// rows, as the rows are laid out: the last row at y 0, the first at (count - 1) × height.
QPoint subviewLocationForIndex(unsigned index, unsigned count, int height);

class OFISmartListPropertiesController
{
public:
    // Opens the dialog on the list with a row per criterion (one empty row for none). The
    // listener is not owned and may be null. Throws ofi::WrongListType_t, without telling the
    // listener, for a list that is not a user smart list, glo::OutOfRange_t for an unknown
    // list.
    OFISmartListPropertiesController(std::int32_t listId, OFIListenerProtocol_t* listener);
    ~OFISmartListPropertiesController();
    OFISmartListPropertiesController(const OFISmartListPropertiesController&) = delete;
    OFISmartListPropertiesController& operator=(const OFISmartListPropertiesController&) = delete;

    // The list was made just before the dialog opened, in the transaction still open.
    void setIsNewList() { mIsNewList = true; }
    std::int32_t listId() const { return mListId; }
    int ruleMatchingMode() const { return mRuleMatchingMode; }
    void setRuleMatchingMode(int mode);

    QDialog* window() const;
    // Runs the dialog modally through the dialog runner; its modal code.
    int runModal();

    void okClicked();
    void cancelClicked();
    void save();

    // From the rows: a new row after the given one (appended when it is the last or not a
    // row), for a user smart list whose rows stand for fewer than gcMaxListCriteria criteria
    // records only (a row kept unread for every record it kept); the row goes
    // unless it is the only one.
    void addCriteriaCtrl(OFIListCriteriaController* after);
    void removeCriteriaCtrl(OFIListCriteriaController* row);
    const std::vector<std::unique_ptr<OFIListCriteriaController>>& criteriaControllers() const
    {
        return mCriteriaControllers;
    }

private:
    void loadWindow();
    void awakeFromNib();
    void autorenameList();
    void addCriteriaViewForController(OFIListCriteriaController& row, bool animate);
    void repositionSubviews(bool animate);
    void updateWindowTitle();
    void updateRulesLabelForCount(unsigned count);
    // Keeps the frame and ends the modal run with the code.
    void closeWindow(int code);

    std::unique_ptr<QDialog> mWindow;
    QWidget* mCriteriaBox = nullptr;
    QVBoxLayout* mCriteriaLayout = nullptr;
    QStackedWidget* mRulesBox = nullptr;
    QWidget* mMultipleRulesLabel = nullptr;
    QWidget* mSingleRuleLabel = nullptr;
    QComboBox* mRuleMatchingModePopup = nullptr;
    std::int32_t mListId;
    bool mIsNewList = false;
    bool mChangesMade = false;
    std::vector<std::unique_ptr<OFIListCriteriaController>> mCriteriaControllers;
    int mRuleMatchingMode = 0;
    OFIListenerProtocol_t* mListener;
};
} // namespace ofi
