/*
 * Runs the modal dialog that edits the rules of one user smart list, from stored criteria to rows
 * of controls and back. The constructor checks the list's type, builds the widgets, then loads the
 * matching mode and one row per stored criterion. mCriteriaControllers owns the rows, and its
 * order is also that of their views in the layout and of the criteria written back. Edits stay in
 * the controls until save(), which both Save and OK run. OK and Cancel end in closeWindow(), which
 * keeps the frame and sets the dialog's result.
 */
#include "OFI/linux/ofi_SmartListPropertiesController.h"

#include "AFX/afx_DontShowAgainMsgController.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Optional.h"
#include "JNL/jnl_Superjournal.h"
#include "OFI/linux/ofi_ListCriteriaController.h"
#include "OFI/linux/ofi_ScreenText.h"
#include "OFI/ofi_AppDatabase.h"
#include "OFI/ofi_Error.h"
#include "OFI/ofi_List.h"
#include "OFI/ofi_ListCriteria.h"
#include "OFI/ofi_ListUnreadCriteria.h"
#include "WIN/win_UserDefaults.h"

#include <QByteArray>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

namespace ofi
{
namespace
{
const std::wstring gcFrameKey = L"SmartListProperties";
// A kept frame is a few dozen bytes; a longer text is not read.
constexpr std::size_t gcMaxFrameText = 4096;

// Closing the window in any other way than its buttons is Cancel.
class Window_t : public QDialog
{
public:
    explicit Window_t(OFISmartListPropertiesController& controller) : mController(controller) {}
    // QDialog sends Escape and the title bar's close button here. The base reject() is not called,
    // because cancelClicked() ends in done(), which hides the window and sets the result.
    void reject() override { mController.cancelClicked(); }

private:
    OFISmartListPropertiesController& mController;
};

QLabel* Label(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // The fixed width keeps the words close to the popup between them; the stretch at the end of
    // the line takes the spare room.
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return label;
}
} // namespace

QPoint subviewLocationForIndex(unsigned index, unsigned count, int height)
{
    // Index 0 gets the largest y: with 3 rows of height 30, index 0 lies at 60 and index 2 at 0.
    // The index must be below the count, since the subtraction is unsigned.
    return QPoint(0, static_cast<int>(count - 1 - index) * height);
}

OFISmartListPropertiesController::OFISmartListPropertiesController(std::int32_t listId,
                                                                   OFIListenerProtocol_t* listener)
    : mListId(listId), mListener(listener)
{
    // Checked before a widget exists, so a list of another type leaves no half-built window
    // behind.
    if (AppDatabase().GetList(listId)->ListType() != List_t::eUserSmartList)
        throw WrongListType_t(__FILE__, __LINE__,
                              L"The smart-list dialog opens on user smart lists only.");
    loadWindow();
    // Needs the widgets that loadWindow() made, and mListId and mListener from the initializers.
    awakeFromNib();
}

// The rows go first; their views, children of the window, go with it.
OFISmartListPropertiesController::~OFISmartListPropertiesController() = default;

QDialog* OFISmartListPropertiesController::window() const
{
    return mWindow.get();
}

void OFISmartListPropertiesController::loadWindow()
{
    mWindow = std::make_unique<Window_t>(*this);
    mWindow->setObjectName(QStringLiteral("SmartListProperties"));
    mWindow->setModal(true);
    auto* layout = new QVBoxLayout(mWindow.get());
    // Ties the window to its layout's size hint, so it grows and shrinks with the rows and the
    // user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Holds both headings and shows one. A stacked widget is as large as its largest page, so
    // switching headings does not move the rows.
    mRulesBox = new QStackedWidget(mWindow.get());
    mRulesBox->setObjectName(QStringLiteral("mRulesBox"));
    mSingleRuleLabel = Label(ScreenText(L"Match the following rule:"), mRulesBox);
    mSingleRuleLabel->setObjectName(QStringLiteral("mSingleRuleLabel"));
    mMultipleRulesLabel = new QWidget(mRulesBox);
    mMultipleRulesLabel->setObjectName(QStringLiteral("mMultipleRulesLabel"));
    auto* multiple = new QHBoxLayout(mMultipleRulesLabel);
    multiple->setContentsMargins(0, 0, 0, 0);
    multiple->addWidget(Label(ScreenText(L"Match"), mMultipleRulesLabel));
    mRuleMatchingModePopup = new QComboBox(mMultipleRulesLabel);
    mRuleMatchingModePopup->setObjectName(QStringLiteral("mRuleMatchingModePopup"));
    // The item data is the value of mRuleMatchingMode: 0 matches all rules, 1 matches any. save()
    // passes 0 on as true.
    mRuleMatchingModePopup->addItem(ScreenText(L"all"), 0);
    mRuleMatchingModePopup->addItem(ScreenText(L"any"), 1);
    multiple->addWidget(mRuleMatchingModePopup);
    multiple->addWidget(Label(ScreenText(L"of the following rules:"), mMultipleRulesLabel));
    multiple->addStretch(1);
    mRulesBox->addWidget(mSingleRuleLabel);
    mRulesBox->addWidget(mMultipleRulesLabel);
    layout->addWidget(mRulesBox);
    // activated comes from the user's choice only, so the setCurrentIndex() in
    // setRuleMatchingMode() does not lead back here.
    QObject::connect(mRuleMatchingModePopup, &QComboBox::activated, mWindow.get(),
                     [this](int index)
                     { setRuleMatchingMode(mRuleMatchingModePopup->itemData(index).toInt()); });

    mCriteriaBox = new QWidget(mWindow.get());
    mCriteriaBox->setObjectName(QStringLiteral("mCriteriaBox"));
    mCriteriaLayout = new QVBoxLayout(mCriteriaBox);
    mCriteriaLayout->setContentsMargins(0, 0, 0, 0);
    mCriteriaLayout->setSpacing(0);
    layout->addWidget(mCriteriaBox);

    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(ScreenText(L"Save"), mWindow.get());
    save->setObjectName(QStringLiteral("mSaveButton"));
    auto* cancel = new QPushButton(ScreenText(L"Cancel"), mWindow.get());
    cancel->setObjectName(QStringLiteral("mCancelButton"));
    auto* ok = new QPushButton(ScreenText(L"OK"), mWindow.get());
    ok->setObjectName(QStringLiteral("mOKButton"));
    ok->setDefault(true);
    buttons->addWidget(save);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    // The local button named save hides the method, hence the explicit this.
    QObject::connect(save, &QPushButton::clicked, mWindow.get(), [this] { this->save(); });
    QObject::connect(cancel, &QPushButton::clicked, mWindow.get(), [this] { cancelClicked(); });
    QObject::connect(ok, &QPushButton::clicked, mWindow.get(), [this] { okClicked(); });
}

void OFISmartListPropertiesController::awakeFromNib()
{
    // The frame is kept as base64 text of saveGeometry(). Without a stored text, or with one that
    // is too long, the window opens at its default place.
    if (const std::optional<std::wstring> frame = win::UserDefaultString(gcFrameKey);
        frame && frame->size() <= gcMaxFrameText)
        mWindow->restoreGeometry(
            QByteArray::fromBase64(QString::fromStdWString(*frame).toLatin1()));
    mRulesBox->setCurrentWidget(mSingleRuleLabel);
    updateWindowTitle();
    if (mListener)
        mListener->refreshListData();

    Database_t& library = AppDatabase();
    setRuleMatchingMode(library.GetUserSmartListMatchAllCriteria(mListId) ? 0 : 1);
    for (const ListCriteriaPtr_t& criteria : library.GetListCriterias(mListId))
    {
        // The order matters: the row must be in the array before its view is added, as
        // addCriteriaViewForController() looks it up there, and must have its criterion before
        // view() loads it.
        mCriteriaControllers.push_back(std::make_unique<OFIListCriteriaController>(*this));
        mCriteriaControllers.back()->setCriteria(criteria);
        addCriteriaViewForController(*mCriteriaControllers.back(), false);
    }
    // A list without criteria still opens with one row, which has no criterion set;
    // removeCriteriaCtrl() likewise never removes the last one.
    if (mCriteriaControllers.empty())
    {
        mCriteriaControllers.push_back(std::make_unique<OFIListCriteriaController>(*this));
        addCriteriaViewForController(*mCriteriaControllers.back(), false);
    }
    updateRulesLabelForCount(static_cast<unsigned>(mCriteriaControllers.size()));
}

void OFISmartListPropertiesController::setRuleMatchingMode(int mode)
{
    // Held here only until save() writes it to the library.
    mRuleMatchingMode = mode;
    mRuleMatchingModePopup->setCurrentIndex(mRuleMatchingModePopup->findData(mode));
}

int OFISmartListPropertiesController::runModal()
{
    afx::RunDialog(*mWindow);
    // The code closeWindow() gave to done(): 1 after OK; after Cancel, 0 for a new list and 1 for
    // any other.
    return mWindow->result();
}

void OFISmartListPropertiesController::updateWindowTitle()
{
    mWindow->setWindowTitle(QString::fromStdWString(AppDatabase().GetList(mListId)->Name().Str()));
}

void OFISmartListPropertiesController::updateRulesLabelForCount(unsigned count)
{
    // The count is passed in, not read from the array, so that removeCriteriaCtrl() can switch the
    // heading before the row is gone.
    mRulesBox->setCurrentWidget(count > 1 ? mMultipleRulesLabel : mSingleRuleLabel);
}

void OFISmartListPropertiesController::addCriteriaViewForController(OFIListCriteriaController& row,
                                                                    bool animate)
{
    const auto found = std::find_if(mCriteriaControllers.begin(), mCriteriaControllers.end(),
                                    [&](const auto& each) { return each.get() == &row; });
    glo::Assert(found != mCriteriaControllers.end(), __FILE__, __LINE__);
    const auto index = static_cast<int>(found - mCriteriaControllers.begin());
    // Below the previous row, so that the rows stand in the order of the array.
    mCriteriaLayout->insertWidget(index, row.view());
    // A hidden widget takes no room in a layout, so the row is shown before the layouts are
    // activated.
    row.view()->show();
    if (index > 0)
        repositionSubviews(animate);
    else
        mWindow->layout()->activate();
}

void OFISmartListPropertiesController::repositionSubviews(bool)
{
    // The rows' layout puts each row at its place and the window's grows or shrinks by the
    // rows' height; both happen at once.
    mCriteriaLayout->activate();
    // The window's layout comes second, since its size follows from the rows just laid out.
    mWindow->layout()->activate();
}

void OFISmartListPropertiesController::addCriteriaCtrl(OFIListCriteriaController* after)
{
    if (AppDatabase().GetList(mListId)->ListType() != List_t::eUserSmartList)
        return;
    // The file holds as many criteria as the rows stand for, a row kept unread for all it
    // kept: past the cap, the next read would leave the whole list out.
    ListCriterias_t shown;
    for (const auto& row : mCriteriaControllers)
        shown.push_back(row->listCriteria());
    if (RecordCount(shown) >= gcMaxListCriteria)
        return;
    // The new row goes right below the given one: with rows A, B, C and B given, it is inserted at
    // index 2, before C. A null or unknown row puts it at the end, and the end iterator must not
    // be advanced.
    auto at = std::find_if(mCriteriaControllers.begin(), mCriteriaControllers.end(),
                           [&](const auto& each) { return each.get() == after; });
    at = at == mCriteriaControllers.end() ? at : std::next(at);
    // The insertion may move the array's storage, so the iterator is taken anew. The rows
    // themselves stay where they are, being held by pointer.
    at = mCriteriaControllers.insert(at, std::make_unique<OFIListCriteriaController>(*this));
    updateRulesLabelForCount(static_cast<unsigned>(mCriteriaControllers.size()));
    addCriteriaViewForController(**at, true);
}

void OFISmartListPropertiesController::removeCriteriaCtrl(OFIListCriteriaController* row)
{
    if (mCriteriaControllers.size() < 2)
        return;
    const auto found = std::find_if(mCriteriaControllers.begin(), mCriteriaControllers.end(),
                                    [&](const auto& each) { return each.get() == row; });
    if (found == mCriteriaControllers.end())
        return;
    updateRulesLabelForCount(static_cast<unsigned>(mCriteriaControllers.size() - 1));
    // The view stays the box's child until the row deletes it.
    QWidget* view = row->view();
    view->hide();
    mCriteriaLayout->removeWidget(view);
    // Destroys the row, so the pointer passed in must not be used after this.
    mCriteriaControllers.erase(found);
    repositionSubviews(true);
}

void OFISmartListPropertiesController::autorenameList()
{
    QString name;
    for (std::size_t i = 0; i < mCriteriaControllers.size(); ++i)
    {
        const QString rule = mCriteriaControllers[i]->nameString();
        if (i == 0)
            name = rule;
        else if (mRuleMatchingMode == 0)
            name += QStringLiteral(", ") + rule;
        else
            name += ScreenText(L" or %@").replace(QStringLiteral("%@"), rule);
    }
    Database_t& library = AppDatabase();
    std::wstring renamed = name.toStdWString();
    // Rules without a display text give no name: the list keeps its own.
    if (!name.trimmed().isEmpty() && renamed != library.GetList(mListId)->Name().Str())
    {
        library.UniqueListName(renamed);
        library.RenameList(mListId, renamed, glo::Optional_t<List_t::ListType_t>());
    }
    updateWindowTitle();
}

void OFISmartListPropertiesController::save()
{
    autorenameList();
    ListCriterias_t criteria;
    // Rows whose controls make no criterion are left out.
    for (const auto& row : mCriteriaControllers)
        if (const ListCriteriaPtr_t made = row->listCriteria(); made.Get())
            criteria.push_back(made);
    Database_t& library = AppDatabase();
    library.UpdateListCriterias(mListId, criteria, glo::Optional_t<bool>(mRuleMatchingMode == 0));
    // Runs after the update, so that the list is filled by the new criteria.
    library.RefreshUserSmartList(mListId);
    library.MarkUserSmartListClean(mListId);
    // Tells a later Cancel that there is something to undo.
    mChangesMade = true;
    if (mListener)
        mListener->notifyListDataChange();
}

void OFISmartListPropertiesController::okClicked()
{
    save();
    AppDatabase().TransactionComplete();
    jnl::Superjournal().ClearRedoJournal();
    closeWindow(1);
}

void OFISmartListPropertiesController::cancelClicked()
{
    // Cancel takes back an earlier Save too. For an existing list without a Save, it leaves the
    // library and the journal alone.
    if (mIsNewList || mChangesMade)
    {
        AppDatabase().TransactionComplete();
        jnl::Superjournal().Undo();
        jnl::Superjournal().ClearRedoJournal();
    }
    if (!mIsNewList && mChangesMade && mListener)
        mListener->notifyListDataChange();
    closeWindow(mIsNewList ? 0 : 1);
}

void OFISmartListPropertiesController::closeWindow(int code)
{
    // The frame is read before done() hides the window. Base64 is plain ASCII, so the Latin-1
    // conversions lose nothing.
    win::SetUserDefaultString(
        gcFrameKey, QString::fromLatin1(mWindow->saveGeometry().toBase64()).toStdWString());
    mWindow->done(code);
}
} // namespace ofi
