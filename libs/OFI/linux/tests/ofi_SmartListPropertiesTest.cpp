// The smart-list properties dialog on the store of a scratch workspace: rows from the list's
// criteria and back, adding and removing rows, the popups, naming the list after its rules,
// and Save, OK and Cancel through the undo coordinator.
#include "OFI/linux/ofi_SmartListPropertiesController.h"

#include "OFI/linux/ofi_ListCriteriaController.h"
#include "OFI/linux/tests/ofi_StoreFixture.h"

#include "AFX/afx_DontShowAgainMsgController.h"
#include "BIN/bin_stringstream.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_TimeSpan.h"
#include "ODB/geocaches/odb_GeocacheNames.h"
#include "ODB/symbols/linux/picker/odb_WaypointSymbolPicker.h"
#include "OFI/ofi_Error.h"
#include "OFI/ofi_ListCriteriaFactories.h"
#include "OFI/ofi_ListDataCriteria.h"
#include "OFI/ofi_ListUnreadCriteria.h"
#include "WIN/win_UserDefaults.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace ofi;
using namespace ofi::test;

// Seconds in a day, 86400. A span of 14 days is thus handed on as 14 * 86400 = 1209600 seconds.
constexpr double gcDay = 24 * 60 * 60;

// Keeps the calls it hears in order, so a test can compare the whole sequence and catch a call too
// many as well as one missing.
class Listener_t : public OFIListenerProtocol_t
{
public:
    void refreshListData() override { mHeard.push_back("refresh"); }
    void notifyListDataChange() override { mHeard.push_back("change"); }
    std::vector<std::string> mHeard;
};

// Answers the dialog as the test says instead of running it.
class Runner_t : public afx::DialogRunnerIntf_t
{
public:
    // The runner is in force from its construction to its destruction, so it has to be in scope
    // when runModal() is called. The destructor puts back none rather than a former runner, so two
    // of them must not overlap.
    explicit Runner_t(std::function<void(QDialog&)> answer) : mAnswer(std::move(answer))
    {
        afx::SetDialogRunner(this);
    }
    ~Runner_t() override { afx::SetDialogRunner(nullptr); }
    void Run(QDialog& dialog) override { mAnswer(dialog); }

private:
    std::function<void(QDialog&)> mAnswer;
};

// Returns nothing because ASSERT_NE needs a void function. A missing button ends this helper
// alone: the failure is recorded, the dialog stays unanswered and the calling test runs on.
void Click(QDialog& dialog, const char* button)
{
    auto* found = dialog.findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_NE(found, nullptr) << button;
    found->click();
}

// Looks through the whole tree below the view by object name. EXPECT_NE is used since a function
// returning a value cannot hold an ASSERT; a missing widget is recorded as a failure and null is
// returned.
template <class Widget> Widget* Child(QWidget* view, const char* name)
{
    auto* found = view->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The tag of the selected item. A popup with nothing selected gives 0, which cannot be told from
// an item tagged 0, so checks for an empty popup go through Tags().
int Tag(QWidget* view, const char* popup)
{
    return Child<QComboBox>(view, popup)->currentData().toInt();
}

// The tags in the order of the items, so comparing them checks the order of the popup as well as
// its contents.
std::vector<int> Tags(QWidget* view, const char* popup)
{
    std::vector<int> tags;
    auto* box = Child<QComboBox>(view, popup);
    for (int i = 0; i < box->count(); ++i)
        tags.push_back(box->itemData(i).toInt());
    return tags;
}

// Each test starts on a store that the StoreTest constructor has emptied, sets up its list through
// SmartList(), opens the controller on the list's id and reads the widgets by object name. The
// store itself is one for the whole program, so nothing a test leaves in it may be relied on by
// the next.
class SmartListDialog : public StoreTest
{
protected:
    // A smart list of the name with the criteria, its changes completed.
    std::int32_t SmartList(const std::wstring& name, const ListCriterias_t& criteria,
                           bool matchAll = true)
    {
        // AddList() completes a transaction of its own and the criteria are completed in a second
        // one, so the dialog opens on a list with no change pending.
        const std::int32_t id = AddList(name, List_t::eUserSmartList);
        store.UpdateListCriterias(id, criteria, glo::Optional_t<bool>(matchAll));
        store.TransactionComplete();
        // Without this an Undo() or a cancelled dialog could reach back into the set-up and take
        // away the criteria or the list itself, and the tests of Cancel would prove nothing.
        jnl::Superjournal().ClearUndoJournal();
        return id;
    }
    // Takes days although the unit is weeks, so that a test can store a span that is no whole
    // number of weeks, such as 20 days.
    ListCriteriaPtr_t Weeks(double days)
    {
        return CreateListCriteriaForRelativeDate(
            eDateCreated, eInTheLast, store, ListCriteria_t::eWeeks, glo::TimeSpan_t(days * gcDay));
    }
    // The factory is shared by the geocache kinds. For a terrain rule the rating and the
    // comparison matter; the found status, type, size and the two final ones just fill the places
    // of the other kinds.
    ListCriteriaPtr_t Terrain(float rating)
    {
        return CreateListCriteriaForGeocache(eGeocacheTerrain, store, eFound, eIsAtLeast,
                                             odb::TypeTraditional, rating, odb::SizeSmall, 1, 1);
    }
    static ListCriteriaPtr_t Data(UserDataType_t type)
    {
        return CreateListCriteriaForUserDataType(type);
    }
    // A rule of the data file that the reader kept unread: a terrain of 9 stars, standing for
    // as many criteria records as given.
    static ListCriteriaPtr_t Unread(std::uint32_t records = 1)
    {
        // The record is laid down by hand as kind, rating and comparison. The records count goes
        // beside it, which lets one row stand for many criteria without building them.
        bin::stringstream record;
        record << std::uint32_t(eGeocacheTerrain) << 9.0f << std::int32_t(eIs);
        return ListCriteriaPtr_t(new ListUnreadCriteria_t(record.Written(), records));
    }
    // The row's view as the shown window lays it out.
    static QWidget* Row(const OFISmartListPropertiesController& dialog, std::size_t row)
    {
        // The window is shown first because positions and heights are settled by the layout; at()
        // makes a wrong row number throw instead of reading past the end.
        Shown(dialog);
        return dialog.criteriaControllers().at(row)->view();
    }
    static int Height(const OFISmartListPropertiesController& dialog)
    {
        Shown(dialog);
        return dialog.window()->height();
    }
    static void Shown(const OFISmartListPropertiesController& dialog)
    {
        // Showing a window that is already visible changes nothing, but the events are still
        // processed, so a layout left pending by an added or removed row is done before anything
        // is measured. Row() and Height() both come through here for that reason.
        dialog.window()->show();
        QCoreApplication::processEvents();
    }

    // A member, so it outlives the dialogs in the test bodies, which are given its address.
    Listener_t listener;
};

TEST_F(SmartListDialog, OpensWithARowPerRuleAndTheWindowGrownByTheRows)
{
    // A list without criteria still opens with one row to fill in, and so with the label for a
    // single rule.
    const OFISmartListPropertiesController one(SmartList(L"None", {}), &listener);
    ASSERT_EQ(one.criteriaControllers().size(), 1u);
    EXPECT_EQ(Child<QStackedWidget>(one.window(), "mRulesBox")->currentWidget()->objectName(),
              QStringLiteral("mSingleRuleLabel"));
    // Checked before the second dialog opens, since both report to the same listener.
    EXPECT_EQ(listener.mHeard, std::vector<std::string>{"refresh"});
    EXPECT_EQ(one.window()->windowTitle(), QStringLiteral("None"));

    // The false stores the list as matching any rule, which the dialog shows as mode 1.
    const OFISmartListPropertiesController three(
        SmartList(L"Three", {Data(eWaypointData), Weeks(14), Terrain(2.5f)}, false), &listener);
    ASSERT_EQ(three.criteriaControllers().size(), 3u);
    EXPECT_EQ(Child<QStackedWidget>(three.window(), "mRulesBox")->currentWidget()->objectName(),
              QStringLiteral("mMultipleRulesLabel"));
    EXPECT_EQ(three.ruleMatchingMode(), 1);
    EXPECT_EQ(Tag(three.window(), "mRuleMatchingModePopup"), 1);
    const int h = Row(three, 2)->height();
    ASSERT_GT(h, 0);
    // The two windows differ in their rows alone: three against one leaves 3 - 1 = 2 row heights.
    EXPECT_EQ(Height(three) - Height(one), 2 * h);
    EXPECT_EQ(Row(three, 0)->height(), h);
}

TEST_F(SmartListDialog, RowsAreInsertedAfterTheirSenderAndStandAtTheirPlaces)
{
    OFISmartListPropertiesController dialog(
        SmartList(L"Rules", {Data(eWaypointData), Data(eRouteData), Data(eTrackData)}), &listener);
    const int h = Row(dialog, 2)->height();
    const int before = Height(dialog);
    // The pointer to the first controller is kept to show that inserting a row leaves the existing
    // controllers in place instead of building them anew.
    OFIListCriteriaController* first = dialog.criteriaControllers()[0].get();
    // Adding from row 0 puts the new row at 1 and moves Routes from 1 to 2 and Tracks from 2 to 3.
    Child<QPushButton>(first->view(), "mAddButton")->click();
    ASSERT_EQ(dialog.criteriaControllers().size(), 4u);
    EXPECT_EQ(dialog.criteriaControllers()[0].get(), first);
    EXPECT_EQ(dialog.criteriaControllers()[1]->nameString(), QStringLiteral("Waypoints"))
        << "a new row offers the first kind and value";
    EXPECT_EQ(dialog.criteriaControllers()[2]->nameString(), QStringLiteral("Routes"));
    EXPECT_EQ(Height(dialog) - before, h);
    for (unsigned i = 0; i < 4; ++i)
    {
        // The arithmetic has its origin at the bottom. With 4 rows, row 0 lies at 3h and row 3 at
        // 0; turned round for the layout, row 0 comes to 4h - 3h - h = 0 and row 3 to 4h - 0 - h =
        // 3h.
        EXPECT_EQ(subviewLocationForIndex(i, 4, h), QPoint(0, static_cast<int>(3 - i) * h)) << i;
        // The layout's rows counted from the top, as the arithmetic counts them from the bottom.
        EXPECT_EQ(Row(dialog, i)->y(), 4 * h - subviewLocationForIndex(i, 4, h).y() - h) << i;
    }

    // The sender is Tracks at 3, so its new row goes to 4. A null sender means no row to follow,
    // and that row is appended at 5. Tracks itself keeps its place.
    dialog.addCriteriaCtrl(dialog.criteriaControllers()[3].get());
    dialog.addCriteriaCtrl(nullptr);
    ASSERT_EQ(dialog.criteriaControllers().size(), 6u);
    EXPECT_EQ(dialog.criteriaControllers()[3]->nameString(), QStringLiteral("Tracks"));
    EXPECT_EQ(Row(dialog, 5)->y(), 5 * h) << "appended at the bottom";
}

// The rows stand for the criteria the file will hold, a row kept unread for all it kept: none
// is added past the most the file is read with, which would leave the whole list out.
TEST_F(SmartListDialog, NoRowIsAddedOnceTheRowsStandForTheMostCriteriaTheFileTakes)
{
    // The unread rule counts for the maximum less 2 and the data rule for 1, so these two rows
    // already stand for the maximum less 1.
    OFISmartListPropertiesController dialog(
        SmartList(L"Kept", {Unread(gcMaxListCriteria - 2), Data(eWaypointData)}), &listener);
    dialog.addCriteriaCtrl(nullptr);
    ASSERT_EQ(dialog.criteriaControllers().size(), 3u);
    // The row added before brought the total exactly to the maximum, which is still allowed. This
    // one would pass it and is dropped without an exception, though the dialog has no more than
    // three rows.
    dialog.addCriteriaCtrl(nullptr);
    EXPECT_EQ(dialog.criteriaControllers().size(), 3u);
}

TEST_F(SmartListDialog, TheLastRowCannotBeRemoved)
{
    OFISmartListPropertiesController dialog(
        SmartList(L"Rules", {Data(eWaypointData), Data(eRouteData), Data(eTrackData)}), &listener);
    const int h = Row(dialog, 2)->height();
    const int three = Height(dialog);
    // Removing the middle row leaves Waypoints and Tracks, and Tracks moves up from 2h to h.
    Child<QPushButton>(Row(dialog, 1), "mRemoveButton")->click();
    ASSERT_EQ(dialog.criteriaControllers().size(), 2u);
    EXPECT_EQ(dialog.criteriaControllers()[1]->nameString(), QStringLiteral("Tracks"));
    EXPECT_EQ(three - Height(dialog), h);
    EXPECT_EQ(Row(dialog, 1)->y(), h);
    dialog.removeCriteriaCtrl(dialog.criteriaControllers()[0].get());
    ASSERT_EQ(dialog.criteriaControllers().size(), 1u);
    EXPECT_EQ(Child<QStackedWidget>(dialog.window(), "mRulesBox")->currentWidget()->objectName(),
              QStringLiteral("mSingleRuleLabel"));
    // With one row left the button has no effect: the count stays 1, and the window stays at the
    // height it had, two rows less than at the start.
    Child<QPushButton>(Row(dialog, 0), "mRemoveButton")->click();
    EXPECT_EQ(dialog.criteriaControllers().size(), 1u);
    EXPECT_EQ(three - Height(dialog), 2 * h);
}

TEST_F(SmartListDialog, ListNameIsOfferedBesideAnyOtherListButNamesNeitherOwnNorUnlisted)
{
    const std::int32_t smart = SmartList(L"Mine", {});
    {
        const OFISmartListPropertiesController dialog(smart, &listener);
        QWidget* row = Row(dialog, 0);
        // The popup is read before any other list is added, so the store holds this list and the
        // unlisted-data list. That second one is enough for the kind to be offered, while the
        // popup of names stays empty.
        const std::vector<int> kinds = Tags(row, "mCriteriaTypePopup");
        // Asserted, not expected, because the next check reads index 3.
        ASSERT_GT(kinds.size(), 3u);
        EXPECT_EQ(kinds[3], eListName) << "the unlisted-data list is another list";
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), eUnlisted), 0);
        EXPECT_TRUE(Tags(row, "mListNamePopup").empty());
    }
    // The new list is looked for in a dialog opened after it was made. Its id is the sole tag:
    // neither the list being edited nor the unlisted-data list appears.
    const std::int32_t huts = AddList(L"Huts");
    const OFISmartListPropertiesController dialog(smart, &listener);
    EXPECT_EQ(Tags(Row(dialog, 0), "mListNamePopup"), std::vector<int>{huts});
}

TEST_F(SmartListDialog, StoredValuesSelectTheirItems)
{
    const OFISmartListPropertiesController dialog(
        SmartList(L"Stored", {Weeks(14), Weeks(20), Terrain(2.5f), Terrain(3)}), &listener);
    // Both spans show as 2 weeks: 14 / 7 is exactly 2, and 20 / 7 leaves 6 days over, which the
    // field does not show.
    for (std::size_t row : {0u, 1u})
    {
        EXPECT_EQ(Child<QSpinBox>(Row(dialog, row), "mRelativeTimeField")->value(), 2) << row;
        EXPECT_EQ(Tag(Row(dialog, row), "mRelativeTimeUnitsPopup"), 1) << row;
        EXPECT_EQ(Tag(Row(dialog, row), "mCriteriaTypePopup"), eDateCreated) << row;
    }
    auto* terrain = Child<QComboBox>(Row(dialog, 2), "mGeocacheTerrainPopup");
    EXPECT_EQ(terrain->currentText(), QStringLiteral("2.5"));
    // The popup tags a rating with its double, so that half stars stay whole numbers: 2.5 gives 5
    // and 3 gives 6. The tags 2 to 10 are thus the ratings 1 to 5 in steps of a half.
    EXPECT_EQ(terrain->currentData().toInt(), 5);
    EXPECT_EQ(Tag(Row(dialog, 2), "mComparisonPopup"), eIsAtLeast);
    auto* three = Child<QComboBox>(Row(dialog, 3), "mGeocacheTerrainPopup");
    EXPECT_EQ(three->currentText(), QStringLiteral("3"));
    EXPECT_EQ(three->currentData().toInt(), 6);
    EXPECT_EQ(Tags(Row(dialog, 3), "mGeocacheTerrainPopup"),
              (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(Child<QStackedWidget>(Row(dialog, 3), "mGeoPopupBox")->currentWidget(), three);
}

TEST_F(SmartListDialog, EachStoredRuleComesBackAsItWasShown)
{
    // Given as day, month, year: the fifth of March, which the date picker must show as
    // QDate(2013, 3, 5).
    ListCriteria_t::DateType_t march{5, 3, 2013};
    const ListCriterias_t rules = {
        Data(eGeocacheData),
        Weeks(21),
        CreateListCriteriaForRelativeDate(eDateModified, eInTheLast, store, ListCriteria_t::eDays,
                                          glo::TimeSpan_t(3 * gcDay)),
        CreateListCriteriaForAbsoluteDate(eDateCreated, eBeforeDate, store, march),
        CreateListCriteriaForYesterday(eDateModified, eYesterday, store),
        CreateListCriteriaForRelativeDate(eDateCreated, eThisMonth, store, ListCriteria_t::eMonths,
                                          glo::TimeSpan_t(31 * gcDay)),
        CreateListCriteriaForGeocache(eGeocacheSize, store, eFound, eIsNot, odb::TypeTraditional, 1,
                                      odb::SizeMicro, 1, 1),
        CreateListCriteriaForGeocache(eGeocacheDifficulty, store, eFound, eIsLessThan,
                                      odb::TypeTraditional, 1, odb::SizeMicro, 4.5f, 1),
        CreateListCriteriaForGeocache(eGeocacheAwesomeness, store, eFound, eIs,
                                      odb::TypeTraditional, 1, odb::SizeMicro, 1, 5),
        CreateListCriteriaForGeocache(eGeocacheStatus, store, eCouldNotFind, eIs,
                                      odb::TypeTraditional, 1, odb::SizeMicro, 1, 1),
        CreateListCriteriaForGeocache(eGeocacheType, store, eFound, eIsNot, odb::TypeEarthcache, 1,
                                      odb::SizeMicro, 1, 1),
        CreateListCriteriaForWptSymbolsUnlistedAndListedNames(eWaypointSymbol, store, eIsNot, 48,
                                                              odb::Name_t()),
        // No kind of the popup makes these: the row gives them back as they are.
        CreateListCriteriaForWptSymbolsUnlistedAndListedNames(eUnlisted, store, eIs, 0,
                                                              odb::Name_t()),
        Unread(),
    };
    const OFISmartListPropertiesController dialog(SmartList(L"All", rules), &listener);
    ASSERT_EQ(dialog.criteriaControllers().size(), rules.size());
    for (std::size_t i = 0; i < rules.size(); ++i)
    {
        // A row makes its criteria from its widgets, so kind and descriptive name are compared
        // here instead of the pointers. A value lost between the store and the widgets shows up as
        // a different name.
        const ListCriteriaPtr_t shown = dialog.criteriaControllers()[i]->listCriteria();
        ASSERT_NE(shown.Get(), nullptr) << i;
        EXPECT_EQ(shown->CriteriaType(), rules[i]->CriteriaType()) << i;
        EXPECT_EQ(shown->ListName(), rules[i]->ListName()) << i;
    }
    QWidget* before = Row(dialog, 3);
    EXPECT_EQ(Child<QDateEdit>(before, "mAbsoluteDatePicker")->date(), QDate(2013, 3, 5));
    EXPECT_EQ(Child<QStackedWidget>(before, "mTimeFilterbox")->currentWidget()->objectName(),
              QStringLiteral("mAbsoluteDateView"));
    EXPECT_EQ(
        Child<QStackedWidget>(Row(dialog, 4), "mTimeFilterbox")->currentWidget()->objectName(),
        QStringLiteral("mNoDateView"));
    // A size can merely be equal or not, so two comparisons are offered; a difficulty has an order
    // and gets all six.
    EXPECT_EQ(Tags(Row(dialog, 6), "mComparisonPopup"), (std::vector<int>{0, 1}));
    EXPECT_EQ(Tags(Row(dialog, 7), "mComparisonPopup"), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    QWidget* symbol = Row(dialog, 11);
    EXPECT_EQ(dialog.criteriaControllers()[11]->symbolPicker()->symbol(), 48);
    EXPECT_EQ(Child<QPushButton>(symbol, "mWptSymbolButton")->property("tag").toInt(), 48);
    // The comparison popup's view is found within the box of the symbol page, so the parent tells
    // which page it currently stands on.
    EXPECT_EQ(Child<QWidget>(symbol, "mComparisonPopupView")->parentWidget()->objectName(),
              QStringLiteral("mWptSymbolComparisonBox"));
    // Rows 12 and 13 have no kind in the popup to be rebuilt from. Here the pointers themselves
    // are compared: the row must hand back the very object it was given.
    for (const std::size_t own : {12u, 13u})
    {
        EXPECT_EQ(dialog.criteriaControllers()[own]->listCriteria().Get(), rules[own].Get());
        EXPECT_EQ(
            Child<QStackedWidget>(Row(dialog, own), "mFilterBox")->currentWidget()->objectName(),
            QStringLiteral("mUnlistedView"));
    }
}

TEST_F(SmartListDialog, ChangingTheKindShowsItsValues)
{
    const OFISmartListPropertiesController dialog(SmartList(L"Kinds", {}), &listener);
    OFIListCriteriaController& row = *dialog.criteriaControllers()[0];
    auto* kind = Child<QComboBox>(row.view(), "mCriteriaTypePopup");
    // The item is found by its tag, so the test does not depend on the order of the kinds. The
    // row's handler is then called directly, whatever signal the popup may send when its index is
    // set by code.
    kind->setCurrentIndex(kind->findData(static_cast<int>(eGeocacheStatus)));
    row.criteriaTypeClicked();
    EXPECT_EQ(Child<QStackedWidget>(row.view(), "mFilterBox")->currentWidget()->objectName(),
              QStringLiteral("mGeoFilterView"));
    EXPECT_EQ(Tags(row.view(), "mComparisonPopup"), (std::vector<int>{0, 1}));
    EXPECT_EQ(Tags(row.view(), "mGeocacheStatusPopup"), (std::vector<int>{0, 1, 2}));
    kind->setCurrentIndex(kind->findData(static_cast<int>(eDateModified)));
    row.criteriaTypeClicked();
    auto* date = Child<QComboBox>(row.view(), "mTimeTypePopup");
    date->setCurrentIndex(date->findData(static_cast<int>(eThisYear)));
    row.dateTypeClicked();
    // A rule for this year is expected to equal a relative date of 365 days counted in years. The
    // names are compared because the row makes a new object.
    EXPECT_EQ(row.listCriteria()->ListName(),
              CreateListCriteriaForRelativeDate(eDateModified, eThisYear, store,
                                                ListCriteria_t::eYears,
                                                glo::TimeSpan_t(365 * gcDay))
                  ->ListName());
}

TEST_F(SmartListDialog, TheSymbolPickerChoosesTheRulesSymbol)
{
    // The rule starts on symbol 44, so the picker must open on 44, and the later 48 can have come
    // from nothing but the choice made in it.
    const OFISmartListPropertiesController dialog(
        SmartList(L"Symbols", {CreateListCriteriaForWptSymbolsUnlistedAndListedNames(
                                  eWaypointSymbol, store, eIs, 44, odb::Name_t())}),
        &listener);
    OFIListCriteriaController& row = *dialog.criteriaControllers()[0];
    Child<QPushButton>(row.view(), "mWptSymbolButton")->click();
    odb::ODBWaypointSymbolPicker* picker = row.symbolPicker();
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(picker->window(), nullptr);
    EXPECT_TRUE(picker->window()->isVisible());
    EXPECT_EQ(picker->symbol(), 44);
    auto* matrix = picker->window()->findChild<QTableWidget*>(QStringLiteral("mSymbolMatrix"));
    ASSERT_NE(matrix, nullptr);
    // The matrix is filled row by row, so the quotient by the number of columns is the row of
    // symbol 48 and the remainder its column. Selecting the cell comes before the call, which
    // reads the choice from the matrix.
    matrix->setCurrentCell(48 / odb::gcSymbolPickerColumns, 48 % odb::gcSymbolPickerColumns);
    picker->symbolSelected(matrix);
    EXPECT_EQ(Child<QPushButton>(row.view(), "mWptSymbolButton")->property("tag").toInt(), 48);
    // The pointer is held in a variable of its own because the cast below points into the object
    // it keeps.
    const ListCriteriaPtr_t made = row.listCriteria();
    const auto* chosen = dynamic_cast<const ListWptSymbolCriteria_t*>(made.Get());
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->Symbol(), 48);
    EXPECT_EQ(chosen->Comparison(), eIs);
}

TEST_F(SmartListDialog, ARatingOutsideOneToFiveIsRefused)
{
    // A rating of 6 would need the tag 12, and the popup ends at 10. The constructor throws, so
    // there is no dialog that silently shows another rating.
    EXPECT_THROW(OFISmartListPropertiesController(SmartList(L"Bad", {Terrain(6)}), &listener),
                 glo::OutOfRange_t);
}

TEST_F(SmartListDialog, OnlyAUserSmartListOpensTheDialog)
{
    // The type's number goes into the name to keep the two lists apart.
    for (const List_t::ListType_t type : {List_t::ePlain, List_t::eRecentDownloads})
        EXPECT_THROW(OFISmartListPropertiesController(AddList(L"L" + std::to_wstring(type), type),
                                                      &listener),
                     WrongListType_t);
    EXPECT_THROW(OFISmartListPropertiesController(store.GetUnlistedDataList(), &listener),
                 WrongListType_t);
    // The refusal has to come before the listener is told to refresh, so that a failed opening
    // leaves no trace.
    EXPECT_TRUE(listener.mHeard.empty());
}

TEST_F(SmartListDialog, OkNamesTheListAfterItsRulesMadeUnique)
{
    // In any-rule mode the names are joined by "or". With another list already so named, a 2 is
    // appended; a list that already bears the name itself keeps it, as its own name does not count
    // as taken.
    const struct
    {
        std::wstring name;
        std::wstring other;
        std::wstring expected;
    } cases[] = {
        {L"New", L"", L"Waypoints or Tracks"},
        {L"New", L"Waypoints or Tracks", L"Waypoints or Tracks 2"},
        {L"Waypoints or Tracks", L"", L"Waypoints or Tracks"},
    };
    for (const auto& c : cases)
    {
        // The lists of the round before would otherwise hold the name and turn the expected one
        // into a numbered one.
        EmptyStore();
        if (!c.other.empty())
            AddList(c.other);
        const std::int32_t id = SmartList(c.name, {Data(eWaypointData), Data(eTrackData)}, false);
        OFISmartListPropertiesController dialog(id, &listener);
        const Runner_t runner([](QDialog& window) { Click(window, "mOKButton"); });
        // The result is 1 while the list still exists afterwards, even on Cancel; the test that
        // cancels a new list gets 0.
        EXPECT_EQ(dialog.runModal(), 1);
        EXPECT_EQ(store.GetList(id)->Name().Str(), c.expected);
        EXPECT_EQ(dialog.window()->windowTitle(), QString::fromStdWString(c.expected));
        EXPECT_FALSE(store.GetUserSmartListMatchAllCriteria(id));
        EXPECT_EQ(store.GetListCriterias(id).size(), 2u);
        EXPECT_TRUE(jnl::Superjournal().IsRedoEmpty());
        // Renaming to the same name records nothing: the undo takes back only the criteria.
        jnl::Superjournal().Undo();
        EXPECT_EQ(store.GetList(id)->Name().Str(), c.name);
    }
    EXPECT_TRUE(win::UserDefaultString(L"SmartListProperties").has_value()) << "frame kept";
}

TEST_F(SmartListDialog, TheFrameIsKeptForTheNextOpening)
{
    const std::int32_t id = SmartList(L"Framed", {Data(eRouteData)});
    {
        OFISmartListPropertiesController dialog(id, &listener);
        Shown(dialog);
        // The position is changed after the window is shown and before the dialog is closed, since
        // it is the frame at closing that the next opening must find.
        dialog.window()->move(123, 77);
        const Runner_t runner([](QDialog& window) { Click(window, "mCancelButton"); });
        dialog.runModal();
    }
    {
        const OFISmartListPropertiesController again(id, &listener);
        Shown(again);
        EXPECT_EQ(again.window()->pos(), QPoint(123, 77));
    }
    // One string that is no frame at all and one far too long for one: neither may keep the dialog
    // from opening with its row.
    for (const std::wstring& kept : {std::wstring(L"not a frame"), std::wstring(5000, L'A')})
    {
        win::SetUserDefaultString(L"SmartListProperties", kept);
        const OFISmartListPropertiesController dialog(id, &listener);
        EXPECT_EQ(dialog.criteriaControllers().size(), 1u);
    }
}

TEST_F(SmartListDialog, InModeAllTheRulesAreJoinedByCommas)
{
    const std::int32_t id = SmartList(L"Rules", {Weeks(14), Data(eWaypointData)});
    OFISmartListPropertiesController dialog(id, &listener);
    // Saved without a modal run, so the listener hears one refresh from the opening and one change
    // from the save.
    dialog.save();
    EXPECT_EQ(store.GetList(id)->Name().Str(), Weeks(14)->ListName() + L", Waypoints");
    EXPECT_TRUE(store.GetUserSmartListMatchAllCriteria(id));
    EXPECT_EQ(listener.mHeard, (std::vector<std::string>{"refresh", "change"}));
}

TEST_F(SmartListDialog, CancelUndoesTheCreationOfANewList)
{
    // Calls the store itself, not the fixture's AddList(), which would complete the transaction:
    // the creation is left open for the dialog to take back.
    const std::int32_t id = store.AddList(List_t(odb::Name_t(L"New"), List_t::eUserSmartList));
    OFISmartListPropertiesController dialog(id, &listener);
    // Must be set before the dialog runs: it is what makes a plain Cancel undo the creation, where
    // for a list already there it undoes nothing.
    dialog.setIsNewList();
    const Runner_t runner([](QDialog& window) { Click(window, "mCancelButton"); });
    EXPECT_EQ(dialog.runModal(), 0);
    EXPECT_FALSE(store.ListExists(id));
    // The undone creation may not be left for redo, which could bring the cancelled list back.
    EXPECT_TRUE(jnl::Superjournal().IsRedoEmpty());
}

TEST_F(SmartListDialog, CancelOfAnUnchangedListUndoesNothing)
{
    const std::int32_t earlier = AddList(L"Earlier");
    const std::int32_t id = SmartList(L"Kept", {Data(eRouteData)});
    // Made after SmartList() has cleared the journal, so this rename is the last thing that can be
    // undone. A Cancel that undid without having saved would turn the name back to Earlier.
    store.RenameList(earlier, L"Renamed", glo::Optional_t<List_t::ListType_t>());
    store.TransactionComplete();
    // Escape must end the dialog in the same way as the button, so both are tried on the same
    // list.
    for (const bool escape : {false, true})
    {
        OFISmartListPropertiesController dialog(id, &listener);
        const Runner_t runner(
            [&](QDialog& window)
            {
                if (escape)
                    QTest::keyClick(&window, Qt::Key_Escape);
                else
                    Click(window, "mCancelButton");
            });
        EXPECT_EQ(dialog.runModal(), 1);
    }
    EXPECT_EQ(store.GetList(id)->Name().Str(), L"Kept");
    EXPECT_EQ(store.GetList(earlier)->Name().Str(), L"Renamed") << "the last transaction stands";
    // One refresh for each of the two openings and no change, as nothing was saved or undone.
    EXPECT_EQ(listener.mHeard, (std::vector<std::string>{"refresh", "refresh"}));
}

TEST_F(SmartListDialog, CancelAfterASaveTakesTheSavedRulesBack)
{
    const std::int32_t id = SmartList(L"Routes", {Data(eRouteData)});
    OFISmartListPropertiesController dialog(id, &listener);
    const Runner_t runner(
        [&](QDialog& window)
        {
            // The answer refers to the dialog by reference, so the dialog is declared before the
            // runner. The row added here makes two criteria at Save, and Cancel must bring them
            // back to one.
            dialog.addCriteriaCtrl(nullptr);
            Click(window, "mSaveButton");
            EXPECT_EQ(store.GetListCriterias(id).size(), 2u);
            Click(window, "mCancelButton");
        });
    EXPECT_EQ(dialog.runModal(), 1);
    EXPECT_EQ(store.GetListCriterias(id).size(), 1u);
    EXPECT_EQ(store.GetList(id)->Name().Str(), L"Routes");
    // The second change is the undo: the listener is told again because the saved rules it has
    // heard of are gone.
    EXPECT_EQ(listener.mHeard, (std::vector<std::string>{"refresh", "change", "change"}));
}
} // namespace
