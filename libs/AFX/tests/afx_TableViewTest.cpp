// Edits ended with Return keep the row; Tab moves on. The string-list model.

#include "AFX/afx_TableView.h"
#include "AFX/afx_TableDataSource.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
using namespace afx;

// A shown view over three rows of two columns, editing row 1, column 0.
struct Editing_t
{
    // The view is shown and activated before the edit starts, since the tests depend on keyboard
    // focus.
    explicit Editing_t(std::unique_ptr<QAbstractItemView> made) : view(std::move(made))
    {
        model.setColumnCount(2);
        for (int row = 0; row < 3; ++row)
            model.appendRow({new QStandardItem(QStringLiteral("a%1").arg(row)),
                             new QStandardItem(QStringLiteral("b%1").arg(row))});
        view->setModel(&model);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->resize(300, 200);
        view->show();
        view->activateWindow();
        const QModelIndex cell = model.index(1, 0);
        view->setCurrentIndex(cell);
        view->edit(cell);
        // This stays null when no editor opened, which is why the tests assert it before they call
        // Press.
        editor = view->findChild<QLineEdit*>();
    }

    // Replaces the editor's text, sends the key and then runs the event loop, because Qt's item
    // delegate queues the commit and close that Return causes. The editor pointer is not renewed,
    // so use it for one key press only.
    void Press(Qt::Key key)
    {
        editor->setText(QStringLiteral("edited"));
        QTest::keyClick(editor, key);
        QApplication::processEvents();
    }

    // Asks for the widget at the current index, not at the cell first edited. After Tab, true
    // therefore means that an editor is open in the cell moved to.
    bool Editing() const { return view->indexWidget(view->currentIndex()) != nullptr; }

    // Declared before the view so that it is destroyed after it; the view does not own its model.
    QStandardItemModel model;
    std::unique_ptr<QAbstractItemView> view;
    QLineEdit* editor = nullptr;
};

struct View_t
{
    // A factory and not a view, so that each test gets a fresh one and none is built before the
    // QApplication exists.
    std::function<std::unique_ptr<QAbstractItemView>()> make;
    // Where Tab moves from row 1, column 0 in a view that selects rows: the next cell in a
    // table, the next row in a tree.
    int tabRow;
    int tabColumn;
};

// From row 1, column 0, Tab goes to row 1, column 1 in the table and to row 2, column 0 in the
// tree.
const View_t gcViews[] = {
    {[] { return std::make_unique<AFXTableView>(); }, 1, 1},
    {[] { return std::make_unique<AFXOutlineView>(); }, 2, 0},
};

TEST(TableView, ReturnEndsTheEditOnTheSameRow)
{
    for (const View_t& kind : gcViews)
    {
        Editing_t editing(kind.make());
        ASSERT_NE(nullptr, editing.editor);
        editing.Press(Qt::Key_Return);
        EXPECT_FALSE(editing.Editing());
        EXPECT_EQ(QStringLiteral("edited"), editing.model.item(1, 0)->text());
        // The current cell must stay in row 1, and the row must stay selected and the view
        // focused, so that keyboard use can go on from there.
        EXPECT_EQ(editing.model.index(1, 0), editing.view->currentIndex());
        EXPECT_TRUE(editing.view->selectionModel()->isRowSelected(1, QModelIndex()));
        EXPECT_TRUE(editing.view->hasFocus());
    }
}

TEST(TableView, TabMovesOnToTheNextCell)
{
    for (const View_t& kind : gcViews)
    {
        Editing_t editing(kind.make());
        ASSERT_NE(nullptr, editing.editor);
        editing.Press(Qt::Key_Tab);
        EXPECT_EQ(QStringLiteral("edited"), editing.model.item(1, 0)->text());
        EXPECT_EQ(editing.model.index(kind.tabRow, kind.tabColumn), editing.view->currentIndex());
        EXPECT_TRUE(editing.Editing());
    }
}

TEST(TableDataSource, EveryColumnShowsTheRowsString)
{
    AFXTableDataSource source(2);
    EXPECT_EQ(0, source.rowCount());
    QStringList strings{QStringLiteral("one"), QStringLiteral("two")};
    source.setStrings(strings);
    // Changes the caller's list after it was handed over; the source must still show the old
    // string.
    strings[0] = QStringLiteral("changed");
    EXPECT_EQ(2, source.rowCount());
    EXPECT_EQ(2, source.columnCount());
    EXPECT_EQ(QStringLiteral("one"), source.index(0, 1).data().toString());
    EXPECT_EQ(QStringLiteral("two"), source.index(1, 0).data().toString());
    // Roles without a value must answer with an invalid variant.
    EXPECT_FALSE(source.index(1, 0).data(Qt::DecorationRole).isValid());
    source.setStrings({});
    EXPECT_EQ(0, source.rowCount());
}

TEST(AFXTableView, TheCopyKeyCopiesTheSelectedRows)
{
    QStandardItemModel model;
    model.appendRow(
        {new QStandardItem(QStringLiteral("a")), new QStandardItem(QStringLiteral("b"))});
    AFXTableView view;
    view.setModel(&model);
    view.horizontalHeader()->hide();
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.selectRow(0);
    // Puts a known text on the clipboard first, so that leftover contents cannot make the test
    // pass.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keySequence(&view, QKeySequence(QKeySequence::Copy));
    EXPECT_EQ(QStringLiteral("\"a\"\t\"b\""), QGuiApplication::clipboard()->text());
}
} // namespace
