// The picker on the offscreen platform, with a private custom symbol folder.

#include "ODB/symbols/linux/picker/odb_WaypointSymbolPicker.h"

#include "ODB/symbols/odb_ImageBroadcaster.h"
#include "ODB/symbols/tests/odb_SymbolImagesFixture.h"

#include "GDI/gdi_Exception.h"
#include "GLO/glo_Exception.h"
#include "GUI/gui_NotificationCenter.h"

#include <QDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
constexpr int K = odb::gcSymbolPickerColumns;
constexpr int gcBuiltInCells = 254;

// Records the sender of every call in order, so tests can check both who sent it and how often.
class Listener_t : public odb::ODBSymbolPickerListener_t
{
public:
    void waypointSymbolSelected(QObject* sender) override { mSelected.push_back(sender); }
    void waypointSymbolCancelled(QObject* sender) override { mCancelled.push_back(sender); }

    std::vector<QObject*> mSelected;
    std::vector<QObject*> mCancelled;
};

// Pickers are created in the test bodies, so they are destroyed before mParent and mListener,
// which they point to without owning them.
class SymbolPicker : public odb::test::SymbolFolder_t
{
protected:
    // The main thread's list may still hold another test's folder.
    SymbolPicker() { odb::ImageBroadcaster().ResetWaypointImageList(); }
    ~SymbolPicker() override { odb::ImageBroadcaster().ResetWaypointImageList(); }

    // Finds the grid by its object name. The window must exist, so showWindow has to come first.
    static QTableWidget& Matrix(const odb::ODBWaypointSymbolPicker& picker)
    {
        auto* matrix = picker.window()->findChild<QTableWidget*>(QStringLiteral("mSymbolMatrix"));
        EXPECT_NE(matrix, nullptr);
        return *matrix;
    }
    // The cell at a position counted row by row.
    static QTableWidgetItem& Cell(const odb::ODBWaypointSymbolPicker& picker, int position)
    {
        // With 12 columns, position 38 is row 3, column 2. A position outside the grid throws,
        // which ends the test instead of dereferencing null.
        QTableWidgetItem* cell = Matrix(picker).item(position / K, position % K);
        if (!cell)
            throw std::out_of_range("no cell at " + std::to_string(position));
        return *cell;
    }
    static int Tag(const QTableWidgetItem& cell) { return cell.data(Qt::UserRole).toInt(); }
    static bool Enabled(const QTableWidgetItem& cell)
    {
        return cell.flags().testFlag(Qt::ItemIsEnabled);
    }
    // The positions of the highlighted cells.
    static std::vector<int> Highlighted(const odb::ODBWaypointSymbolPicker& picker)
    {
        std::vector<int> positions;
        for (const QTableWidgetItem* cell : Matrix(picker).selectedItems())
            positions.push_back(cell->row() * K + cell->column());
        return positions;
    }
    // Sends a mouse click through the viewport. The grid shows 10 rows at a time, so the cell is
    // scrolled in first; otherwise its rectangle could lie outside the visible part.
    static void Click(const odb::ODBWaypointSymbolPicker& picker, int position)
    {
        QTableWidget& matrix = Matrix(picker);
        QTableWidgetItem& cell = Cell(picker, position);
        matrix.scrollToItem(&cell);
        QTest::mouseClick(matrix.viewport(), Qt::LeftButton, {},
                          matrix.visualItemRect(&cell).center());
    }
    // Asks the current list, so the expected tag does not assume how custom images are numbered.
    static int CustomIndex(odb::Symbol_t symbol)
    {
        return static_cast<int>(
            odb::ImageBroadcaster().GetWaypointImageList()->SymbolToImageIndex(symbol));
    }

    QWidget mParent;
    Listener_t mListener;
};

TEST_F(SymbolPicker, BuiltInSymbolsFillTheGridAndTheRestIsDisabled)
{
    odb::ODBWaypointSymbolPicker picker(mListener, &mParent);
    EXPECT_EQ(picker.window(), nullptr);
    picker.showWindow();
    ASSERT_NE(picker.window(), nullptr);
    EXPECT_TRUE(picker.window()->isVisible());
    EXPECT_EQ(picker.window()->windowModality(), Qt::WindowModal);
    EXPECT_EQ(picker.window()->parentWidget(), &mParent);

    QTableWidget& matrix = Matrix(picker);
    ASSERT_EQ(matrix.columnCount(), K);
    // (254 + 11) / 12 gives 22 rows, or 264 cells, which leaves positions 254 to 263 disabled.
    ASSERT_EQ(matrix.rowCount(), (gcBuiltInCells + K - 1) / K);
    for (int position = 0; position < gcBuiltInCells; ++position)
    {
        const QTableWidgetItem& cell = Cell(picker, position);
        EXPECT_TRUE(Enabled(cell)) << position;
        EXPECT_EQ(Tag(cell), position);
        EXPECT_FALSE(cell.icon().isNull()) << position;
        EXPECT_FALSE(cell.toolTip().isEmpty()) << position;
    }
    EXPECT_EQ(Cell(picker, 141).toolTip(), QStringLiteral("Flag, Blue"));
    for (int position = gcBuiltInCells; position < matrix.rowCount() * K; ++position)
        EXPECT_FALSE(Enabled(Cell(picker, position))) << position;
}

TEST_F(SymbolPicker, CustomSymbolsFollowInAscendingOrderWithoutTooltips)
{
    // The file number is added to 500, and 03 counts as 3. The higher number is written first, so
    // ascending order in the grid cannot come from the order of writing.
    WriteImage("10.png", 8, 8, Qt::red);
    WriteImage("03.png", 8, 8, Qt::blue);
    odb::ODBWaypointSymbolPicker picker(mListener, &mParent);
    picker.showWindow();

    QTableWidget& matrix = Matrix(picker);
    // 254 + 2 symbols still fit in 22 rows: 503 lands on position 254 and 510 on 255.
    ASSERT_EQ(matrix.rowCount(), (gcBuiltInCells + 2 + K - 1) / K);
    int position = gcBuiltInCells;
    for (const odb::Symbol_t symbol : {503, 510})
    {
        const QTableWidgetItem& cell = Cell(picker, position++);
        EXPECT_TRUE(Enabled(cell)) << symbol;
        EXPECT_EQ(Tag(cell), CustomIndex(symbol));
        EXPECT_FALSE(cell.icon().isNull()) << symbol;
        EXPECT_TRUE(cell.toolTip().isEmpty()) << symbol;
    }
    for (; position < matrix.rowCount() * K; ++position)
        EXPECT_FALSE(Enabled(Cell(picker, position))) << position;

    // A small image is drawn in the middle of its cell.
    QTableWidgetItem& cellOf510 = Cell(picker, 255);
    matrix.scrollToItem(&cellOf510);
    // Red belongs to 510, so the pixel checks its place in the order as well as the centring; an 8
    // pixel image at the top of a 32 pixel cell would not reach the middle.
    const QPoint middle = matrix.visualItemRect(&cellOf510).center();
    EXPECT_EQ(matrix.viewport()->grab().toImage().pixel(middle), QColor(Qt::red).rgb());
}

// The highlighted cell, and the cell two rows below it in column 0 scrolled into view.
TEST_F(SymbolPicker, HighlightsTheCurrentSymbol)
{
    WriteImage("3.png", 8, 8, Qt::red);
    WriteImage("10.png", 8, 8, Qt::blue);
    struct Case_t
    {
        odb::Symbol_t symbol;
        int position;
    };
    // 300 and 520 (no image) show as 141.
    const Case_t cases[] = {{141, 141}, {0, 0},     {253, 253}, {300, 141},
                            {510, 255}, {503, 254}, {520, 141}, {7, 7}};
    // One picker serves all cases, so each showWindow also has to clear the highlight of the case
    // before.
    odb::ODBWaypointSymbolPicker picker(mListener, &mParent);
    for (const Case_t& c : cases)
    {
        picker.setSymbol(c.symbol);
        picker.showWindow();
        EXPECT_EQ(Highlighted(picker), std::vector<int>{c.position}) << c.symbol;
        QTableWidget& matrix = Matrix(picker);
        // 141 is in row 11, so row 13 must be in view; 253 is in row 21, the last one, and the sum
        // 23 is cut back to 21.
        const int scrollRow = std::min(c.position / K + 2, matrix.rowCount() - 1);
        const QRect shown = matrix.visualItemRect(matrix.item(scrollRow, 0));
        EXPECT_TRUE(matrix.viewport()->rect().contains(shown)) << c.symbol;
        // Hiding does not go through reject, so no cancellation is reported between cases.
        picker.window()->hide();
    }
    EXPECT_EQ(picker.symbol(), 7);
}

TEST_F(SymbolPicker, OnlyValuesAbove563TakenAsUnsignedAreRefused)
{
    // Starts at 12 so that a refused value can be told from one that was stored.
    odb::ODBWaypointSymbolPicker picker(mListener, &mParent, 12);
    for (const odb::Symbol_t bad : {-1, 564, INT_MIN, INT_MAX})
    {
        EXPECT_THROW(picker.setSymbol(bad), glo::OutOfRange_t) << bad;
        EXPECT_EQ(picker.symbol(), 12);
        EXPECT_THROW(odb::ODBWaypointSymbolPicker(mListener, &mParent, bad), glo::OutOfRange_t);
    }
    // 254, 300 and 499 name no symbol but pass the range check, which looks at the upper end
    // alone.
    for (const odb::Symbol_t good : {0, 253, 254, 300, 499, 500, 563})
    {
        EXPECT_NO_THROW(picker.setSymbol(good)) << good;
        EXPECT_EQ(picker.symbol(), good);
    }
    EXPECT_EQ(odb::ODBWaypointSymbolPicker(mListener, &mParent).symbol(), 141);
}

TEST_F(SymbolPicker, ClickingACellChoosesItsSymbolNotItsImageIndex)
{
    WriteImage("10.png", 8, 8, Qt::red);
    WriteImage("3.png", 8, 8, Qt::blue);
    odb::ODBWaypointSymbolPicker picker(mListener, &mParent);
    picker.showWindow();

    // A disabled cell does nothing.
    Click(picker, 256);
    // Position 256 is the first cell after the 254 + 2 symbols. Its click must neither close the
    // window nor reach the listener.
    EXPECT_TRUE(picker.window()->isVisible());
    EXPECT_TRUE(mListener.mSelected.empty());

    Click(picker, 255);
    EXPECT_EQ(picker.symbol(), 510);
    EXPECT_FALSE(picker.window()->isVisible());
    EXPECT_EQ(mListener.mSelected, std::vector<QObject*>{&Matrix(picker)});

    // Shown again: the chosen symbol is the only highlighted one.
    picker.showWindow();
    EXPECT_EQ(Highlighted(picker), std::vector<int>{255});
    Click(picker, 38);
    EXPECT_EQ(picker.symbol(), 38);
    EXPECT_TRUE(mListener.mCancelled.empty());
}

TEST_F(SymbolPicker, CancelEscapeAndCloseKeepTheSymbol)
{
    odb::ODBWaypointSymbolPicker picker(mListener, &mParent, 77);
    picker.showWindow();
    auto* cancel = picker.window()->findChild<QPushButton*>(QStringLiteral("mCancelButton"));
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(picker.window()->isVisible());
    EXPECT_EQ(mListener.mCancelled, std::vector<QObject*>{cancel});

    picker.showWindow();
    // Escape and close reach the listener through the dialog's reject, with the window as sender.
    QTest::keyClick(picker.window(), Qt::Key_Escape);
    picker.showWindow();
    picker.window()->close();
    // The three ways to cancel end in the same picker method; the count of 3 shows that none
    // reports twice.
    EXPECT_EQ(mListener.mCancelled.size(), 3U);
    EXPECT_FALSE(picker.window()->isVisible());
    EXPECT_EQ(picker.symbol(), 77);
    EXPECT_TRUE(mListener.mSelected.empty());
}

// The grid follows the thread's current list: a new file shows only after the list was
// dropped. Rows are added, never removed, and cells left over keep their tags.
TEST_F(SymbolPicker, NotificationRebuildsFromTheCurrentList)
{
    odb::ODBWaypointSymbolPicker picker(mListener, &mParent);
    picker.showWindow();
    const int builtInRows = Matrix(picker).rowCount();
    // One more than the spare cells of the last row.
    const int spare = builtInRows * K - gcBuiltInCells;
    // 22 rows hold 264 cells, so spare is 10. The loop writes 11 files, 20 to 30, for symbols 520
    // to 530; 265 symbols need a 23rd row.
    for (int number = 20; number <= 20 + spare; ++number)
        WriteImage(std::to_string(number) + ".png", 8, 8, Qt::green);

    // The list in use does not know the new files yet, so this rebuild leaves position 254
    // disabled.
    gui::NotificationCenter().Post(odb::cCustomWaypointSymbolChanged);
    EXPECT_FALSE(Enabled(Cell(picker, 254)));

    odb::ImageBroadcaster().ResetWaypointImageList();
    gui::NotificationCenter().Post(odb::cCustomWaypointSymbolChanged);
    EXPECT_EQ(Matrix(picker).rowCount(), builtInRows + 1);
    // 522 is the third custom symbol, at 254 + 2 = 256. Its index is saved now, because once the
    // files are gone the list would give the index of 141 for it.
    const int tagOf522 = CustomIndex(522);
    EXPECT_TRUE(Enabled(Cell(picker, 256)));
    EXPECT_EQ(Tag(Cell(picker, 256)), tagOf522);

    // Without the folder the list is back to 254 symbols, but the grid keeps its 23 rows.
    std::filesystem::remove_all(Folder());
    odb::ImageBroadcaster().ResetWaypointImageList();
    gui::NotificationCenter().Post(odb::cCustomWaypointSymbolChanged);
    EXPECT_EQ(Matrix(picker).rowCount(), builtInRows + 1);
    EXPECT_FALSE(Enabled(Cell(picker, 256)));
    EXPECT_EQ(Tag(Cell(picker, 256)), tagOf522);
}

TEST_F(SymbolPicker, AnUnreadableCustomFileLeavesTheWindowClosed)
{
    WriteText("4.png", "not an image");
    odb::ODBWaypointSymbolPicker picker(mListener, &mParent);
    EXPECT_THROW(picker.showWindow(), gdi::InvalidImage_t);
    // loadWindow deletes the unfilled window before it passes the exception on.
    EXPECT_EQ(picker.window(), nullptr);

    std::filesystem::remove(File("4.png"));
    odb::ImageBroadcaster().ResetWaypointImageList();
    picker.showWindow();
    EXPECT_TRUE(picker.window()->isVisible());
    EXPECT_TRUE(Enabled(Cell(picker, 253)));

    // Once built, a failing list leaves the shown grid alone and the window closed.
    picker.window()->hide();
    WriteText("4.png", "not an image");
    odb::ImageBroadcaster().ResetWaypointImageList();
    EXPECT_THROW(picker.showWindow(), gdi::InvalidImage_t);
    EXPECT_FALSE(picker.window()->isVisible());
    // The exception passes from the rebuild through Post to the poster. The list is fetched before
    // a cell changes, so position 253 is still enabled.
    EXPECT_THROW(gui::NotificationCenter().Post(odb::cCustomWaypointSymbolChanged),
                 gdi::InvalidImage_t);
    EXPECT_TRUE(Enabled(Cell(picker, 253)));
}

// The parent window may go first: it takes the window along, and the picker stops
// listening when it goes.
TEST_F(SymbolPicker, OutlivesItsParentAndStopsListeningWhenDestroyed)
{
    auto parent = std::make_unique<QWidget>();
    auto picker = std::make_unique<odb::ODBWaypointSymbolPicker>(mListener, parent.get());
    picker->showWindow();
    // Deletes the dialog as a child of the parent; the picker's QPointers turn null.
    parent.reset();
    EXPECT_EQ(picker->window(), nullptr);
    // The picker still listens here, and its rebuild has to return at the missing grid.
    gui::NotificationCenter().Post(odb::cCustomWaypointSymbolChanged);
    // Builds a second window, this time without a parent.
    picker->showWindow();
    EXPECT_TRUE(picker->window()->isVisible());
    picker.reset();
    // An observer left registered would call into the destroyed picker here.
    gui::NotificationCenter().Post(odb::cCustomWaypointSymbolChanged);
}
} // namespace
