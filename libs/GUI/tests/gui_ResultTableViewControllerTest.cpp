// The result list's rows, frame, keys and choices; the table views and grouped rows.

#include "GUI/gui_ResultTableViewController.h"
#include "GUI/gui_AltImageMenu.h"
#include "GUI/gui_TableRowView.h"
#include "GUI/gui_TableViews.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_RegKey.h"
#include "WIN/win_RegValue.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace
{
using gui::GUIResultTableViewController;

// Notes each call so the tests can check which ones were made. The answer of rowSelected() decides
// whether the list closes after a choice.
class ResultTableDelegate_t : public gui::GUIResultTableDelegateProtocol
{
public:
    bool answer = true;
    std::vector<int> selected;
    std::vector<int> highlighted;
    int upOnFirst = 0;
    int canceled = 0;
    int more = 0;

    bool rowSelected(int row) override
    {
        selected.push_back(row);
        return answer;
    }
    void rowHighlighted(int row) override { highlighted.push_back(row); }
    void upPressedOnFirstRow() override { ++upOnFirst; }
    void userCanceled() override { ++canceled; }
    void moreSelected() override { ++more; }
};

std::vector<QString> Entries(int count)
{
    std::vector<QString> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back(QStringLiteral("Result %1").arg(i));
    return entries;
}

class ResultList : public ::testing::Test
{
protected:
    ResultList() : list(&delegate)
    {
        // Replaces the opening of addresses with a record, so no browser starts during the tests.
        list.setUrlOpener([this](const QUrl& url) { opened.push_back(url); });
        list.showAtPoint(QPoint(100, 100), nullptr);
    }

    // Gives -1 when nothing is selected, which the tests use to tell an empty selection from row
    // 0.
    int SelectedRow()
    {
        const QModelIndexList rows = list.table().selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.front().row();
    }

    // Declared before the list, which holds its address: members are destroyed in reverse order,
    // so the delegate outlives the list.
    ResultTableDelegate_t delegate;
    GUIResultTableViewController list;
    std::vector<QUrl> opened;
};

TEST_F(ResultList, ShowsAtMostElevenEntriesAndScrollsTheRest)
{
    list.setHasReviewResults(true);
    list.setValues(Entries(12));
    // Twelve entries plus the two extra rows, which follow the entries at 12 and 13.
    EXPECT_EQ(14, list.table().model()->rowCount());
    const QRect frame = list.window()->geometry();
    // The height is limited while the model keeps all its rows; the scroll bar's range shows that
    // the rest stays reachable.
    EXPECT_EQ(247, frame.height());
    EXPECT_EQ(QPoint(100, 100), frame.topLeft());
    EXPECT_GT(list.table().verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(QStringLiteral("More..."), list.table().model()->index(12, 0).data().toString());
    EXPECT_EQ(QStringLiteral("Reviews by "), list.table().model()->index(13, 0).data().toString());
}

TEST_F(ResultList, HasNoRowsAndNoHeightWithoutEntries)
{
    list.setHasReviewResults(true);
    // The extra rows belong to a list with entries. Without any, both are left out although review
    // results were announced, and the window shrinks to nothing.
    list.setValues({});
    EXPECT_EQ(0, list.table().model()->rowCount());
    EXPECT_EQ(0, list.window()->height());
}

TEST_F(ResultList, UpMovesOrGoesToTheDelegateOnTheFirstRow)
{
    list.setValues(Entries(5));
    list.table().selectRow(3);
    QTest::keyClick(&list.table(), Qt::Key_Up);
    EXPECT_EQ(2, SelectedRow());
    EXPECT_EQ(0, delegate.upOnFirst);
    // On the first row there is nowhere to go up to, so the selection is cleared and the delegate
    // is told, which lets the owner take over again.
    list.table().selectRow(0);
    QTest::keyClick(&list.table(), Qt::Key_Up);
    EXPECT_EQ(-1, SelectedRow());
    EXPECT_EQ(1, delegate.upOnFirst);
}

TEST_F(ResultList, PicksEntriesAndKeepsTheListOpenWhenTheDelegateSaysNo)
{
    list.setValues(Entries(3));
    // Handing the keys to the table selects the first row, and the delegate hears of it as a
    // highlight, not as a choice.
    list.makeTableFirstResponder();
    EXPECT_EQ(0, SelectedRow());
    EXPECT_EQ(std::vector<int>{0}, delegate.highlighted);
    // A refusal keeps the window open with its selection, so the Tab below can choose the same row
    // again. Tab chooses just as Return does, and the accepted choice closes the list and clears
    // the selection.
    delegate.answer = false;
    QTest::keyClick(&list.table(), Qt::Key_Return);
    EXPECT_EQ(std::vector<int>{0}, delegate.selected);
    EXPECT_TRUE(list.window()->isVisible());
    delegate.answer = true;
    QTest::keyClick(&list.table(), Qt::Key_Tab);
    EXPECT_FALSE(list.window()->isVisible());
    EXPECT_EQ(-1, SelectedRow());
}

TEST_F(ResultList, TheExtraRowsOpenMoreOrTheReviewSite)
{
    list.setHasReviewResults(true);
    list.setValues(Entries(2));
    // With two entries in rows 0 and 1, "More..." is row 2 and the review row is 3. Key_Enter is
    // the keypad's key and Key_Return the main one; both have to work.
    list.table().selectRow(2);
    QTest::keyClick(&list.table(), Qt::Key_Enter);
    EXPECT_EQ(1, delegate.more);
    list.table().selectRow(3);
    QTest::keyClick(&list.table(), Qt::Key_Return);
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ(list.reviewSiteUrl(), opened.front());
    // The extra rows have numbers past the entries, so passing them to rowSelected() would give
    // the delegate a row that has no entry.
    EXPECT_TRUE(delegate.selected.empty());
    EXPECT_TRUE(delegate.highlighted.empty()) << "extra rows are not highlighted entries";
}

TEST_F(ResultList, ReturnWithoutASelectionDoesNothing)
{
    list.setHasReviewResults(true);
    list.setValues(Entries(2));
    // Without a selection there is no row to act on, so the key must not be taken for an entry or
    // for one of the extra rows.
    list.table().clearSelection();
    QTest::keyClick(&list.table(), Qt::Key_Return);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(delegate.selected.empty());
    EXPECT_TRUE(list.window()->isVisible());
}

TEST_F(ResultList, TheReviewSiteIsASettingWithANeutralDefault)
{
    win::test::TestTree();
    win::RegValue_t<std::wstring> setting(win::RegKey_t(win::SettingsKey(), L"GUI"),
                                          L"ReviewSiteUrl");
    // The address is read from a controller created after the value was stored and flushed, so
    // each value is seen by a new object and not by the fixture's list.
    const auto addressWith = [&](const std::wstring& value)
    {
        setting.Set(value);
        setting.Flush();
        return GUIResultTableViewController(&delegate).reviewSiteUrl().toString();
    };
    EXPECT_EQ(QStringLiteral("https://reviews.example.org/biz"),
              addressWith(L"https://reviews.example.org/biz"));
    // Values that do not form a usable address, such as plain words or a host with an unclosed
    // bracket, give the built-in address instead of an empty one.
    for (const wchar_t* unusable : {L"", L"no address", L"http://[::1"})
        EXPECT_EQ(QString::fromLatin1(gui::gcReviewSiteUrl), addressWith(unusable)) << unusable;
    // A missing value is tested apart from an unusable one, and deleting it also leaves no setting
    // behind.
    setting.Key().Delete(L"ReviewSiteUrl");
    EXPECT_EQ(QString::fromLatin1(gui::gcReviewSiteUrl), gui::ReviewSiteUrl().toString());
}

TEST_F(ResultList, TheAttributionRowShowsTheShippedImage)
{
    list.setHasReviewResults(true);
    list.setValues(Entries(1));
    // With a single entry in row 0, "More..." is row 1 and the attribution row is 2.
    const QImage image = list.table().model()->index(2, 0).data(Qt::DecorationRole).value<QImage>();
    EXPECT_EQ(QSize(56, 16), image.size());
}

// Short entries leave the attribution row room for its whole text and image.
TEST_F(ResultList, TheAttributionRowIsNeverCut)
{
    list.setValues({QStringLiteral("Bern")});
    // Measured before the review rows exist, so the comparison at the end shows that they are what
    // widens the window.
    const int narrow = list.window()->width();
    list.setHasReviewResults(true);
    const QFontMetrics metrics(list.table().font());
    // The window must hold at least the text's width in the table's font plus the 56 of the image.
    EXPECT_GE(list.window()->width(),
              metrics.horizontalAdvance(QStringLiteral("Reviews by ")) + 56);
    EXPECT_GT(list.window()->width(), narrow);
}

TEST_F(ResultList, TakesTheParentWindowsKeysOnceItsTableIsFirstResponder)
{
    QWidget parent;
    parent.setGeometry(50, 50, 400, 300);
    auto* field = new QLineEdit(&parent);
    parent.show();
    field->setFocus();
    // The fixture has already shown the list without a parent; showing it again attaches it to
    // this window.
    list.showAtPoint(QPoint(60, 80), &parent);
    list.setValues(Entries(4));

    QTest::keyClicks(field, QStringLiteral("ab"));
    EXPECT_EQ(QStringLiteral("ab"), field->text()) << "keys stay with the parent until asked";
    list.makeTableFirstResponder();
    // The keys go to the field, which keeps the focus, and the list takes them on the way. The
    // first row was selected by makeTableFirstResponder(), so two steps down reach row 2.
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(2, SelectedRow());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(std::vector<int>{2}, delegate.selected);
    EXPECT_FALSE(list.window()->isVisible());
    // Closing has to give up the keys as well. Otherwise a hidden list would go on swallowing what
    // is typed into the field.
    EXPECT_FALSE(list.isTableFirstResponder());
    QTest::keyClicks(field, QStringLiteral("c"));
    EXPECT_EQ(QStringLiteral("abc"), field->text()) << "a closed list takes no keys";

    list.showAtPoint(QPoint(60, 80), &parent);
    list.makeTableFirstResponder();
    // The list is still open here, so it is the click in the parent and not a closed window that
    // returns the keys.
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, QStringLiteral("d"));
    EXPECT_EQ(QStringLiteral("abcd"), field->text()) << "a click gives the keys back";
}

TEST_F(ResultList, MovesWithItsParentAndOutlivesIt)
{
    auto parent = std::make_unique<QWidget>();
    parent->setGeometry(50, 50, 400, 300);
    parent->show();
    list.showAtPoint(QPoint(60, 80), parent.get());
    list.setValues(Entries(2));
    EXPECT_EQ(parent.get(), list.parentWindow());
    parent->move(parent->pos() + QPoint(10, 20));
    // The list keeps its distance to the parent: (60, 80) moved by (10, 20).
    EXPECT_EQ(QPoint(70, 100), list.window()->pos());
    // After the parent's end the list must still take keys and reach its delegate, which the
    // Escape below checks.
    parent.reset();
    EXPECT_EQ(nullptr, list.parentWindow());
    list.makeTableFirstResponder();
    QTest::keyClick(&list.table(), Qt::Key_Escape);
    EXPECT_EQ(1, delegate.canceled);
}

TEST_F(ResultList, EscapeCancels)
{
    list.setValues(Entries(2));
    QTest::keyClick(&list.table(), Qt::Key_Escape);
    EXPECT_EQ(1, delegate.canceled);
    EXPECT_FALSE(list.window()->isVisible());
    // Once closed, the window must not accept the focus again.
    EXPECT_FALSE(list.canBecomeKeyWindow());
}

TEST(ContiguousSelTableView, CtrlClickBeepsAndKeepsTheSelection)
{
    int beeps = 0;
    // The beep is one hook shared by all tables. It is reset at the end because this function
    // refers to a local counter that is gone after the test.
    gui::SetTableBeep([&] { ++beeps; });
    QStandardItemModel model(4, 1);
    gui::GUIContiguousSelTableView table;
    table.setModel(&model);
    // In this mode Qt would let a Ctrl click add row 2 to row 0, a selection with a gap. The table
    // has to refuse it: the selection stays at one row and a beep is given.
    table.setSelectionMode(QAbstractItemView::ExtendedSelection);
    table.resize(200, 200);
    table.selectRow(0);
    // visualRect() is in the viewport's coordinates, so the clicks go to the viewport and not to
    // the table.
    const QPoint row2 = table.visualRect(model.index(2, 0)).center();
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::ControlModifier, row2);
    EXPECT_EQ(1, beeps);
    EXPECT_EQ(1, table.selectionModel()->selectedRows().size());
    // A plain click replaces the selection and leaves no gap, so it works as usual.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, row2);
    EXPECT_EQ(2, table.selectionModel()->selectedRows().front().row());
    gui::SetTableBeep({});
}

TEST(TableRowView, FillsTheSelectionWithAGradientOrAFlatColour)
{
    // Draws onto a transparent image, so a pixel that neither the background nor the selection
    // covers keeps an alpha of 0.
    const auto draw = [](const gui::GUITableRowView& row)
    {
        QImage image(40, 20, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        row.drawBackgroundInRect(painter, QRectF(0, 0, 40, 20));
        row.drawSelectionInRect(painter, QRectF(0, 0, 40, 20));
        return image;
    };
    const QImage gradient = draw(gui::GUITableRowView::gradientSelectionRow(
        Qt::red, Qt::blue, std::nullopt, 4, std::nullopt));
    // The gradient runs from red at the top to blue at the bottom. Rows 1 and 18 are compared
    // because the outermost ones may be mixed with the edge.
    EXPECT_GT(gradient.pixelColor(20, 1).red(), gradient.pixelColor(20, 18).red());
    EXPECT_LT(gradient.pixelColor(20, 1).blue(), gradient.pixelColor(20, 18).blue());
    EXPECT_EQ(0, gradient.pixelColor(0, 0).alpha()) << "rounded corner";

    const QImage flat = draw(
        gui::GUITableRowView::flatSelectionRow(Qt::green, QColor(Qt::black), 0, QColor(Qt::gray)));
    EXPECT_EQ(QColor(Qt::green), flat.pixelColor(20, 10));
    EXPECT_EQ(QColor(Qt::black), flat.pixelColor(20, 0)) << "stroked";
}

TEST(GroupedTableRowView, ShapesJoinRowsOfAGroup)
{
    const QRectF bounds(0, 0, 100, 20);
    struct Case_t
    {
        std::int32_t type;
        bool floating;
        QRectF shape;
    };
    // An outer edge lies 2.5 inside the row, and an edge shared with a neighbour lies 6 beyond it,
    // so its rounded corners fall outside the row. Type 1 runs from 2.5 to 26, which is 23.5 high;
    // type 2 runs from -6 to 26. The unknown type 7 is shaped like 0, and a floating row like a
    // middle one.
    const Case_t cases[] = {
        {0, false, {2.5, 2.5, 95, 15}}, {1, false, {2.5, 2.5, 95, 23.5}},
        {2, false, {2.5, -6, 95, 32}},  {3, false, {2.5, -6, 95, 23.5}},
        {7, false, {2.5, 2.5, 95, 15}}, {0, true, {2.5, -6, 95, 32}},
    };
    for (const Case_t& c : cases)
    {
        const gui::GUIGroupedTableRowView row(c.type, Qt::white, Qt::blue, Qt::black, 6, 0);
        EXPECT_EQ(c.shape, row.shapeRect(bounds, c.floating)) << c.type << " " << c.floating;
    }
}

TEST(GroupedTableRowView, MiddleRowsShowOnlyTheirSidesAndASeparator)
{
    // Type 2 is a row with neighbours on both sides, so its outline's top and bottom lie outside
    // the 20 pixels.
    const gui::GUIGroupedTableRowView row(2, Qt::white, Qt::blue, Qt::black, 6,
                                          gui::gcDashedHorizontalGridLineMask);
    QImage image(100, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        row.drawBackgroundInRect(painter, QRectF(0, 0, 100, 20), false);
    }
    EXPECT_EQ(QColor(Qt::white), image.pixelColor(50, 10));
    EXPECT_EQ(QColor(Qt::white), image.pixelColor(50, 19)) << "no bottom edge";
    // The separator runs along the row's top edge. One pixel in a dash and one in a gap show that
    // the line is broken, where a solid one would make both black.
    EXPECT_EQ(QColor(Qt::black), image.pixelColor(3, 0)) << "a dash of the separator";
    EXPECT_EQ(QColor(Qt::white), image.pixelColor(5, 0)) << "a gap of the separator";
}
} // namespace
