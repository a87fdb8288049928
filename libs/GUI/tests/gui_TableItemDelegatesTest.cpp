// Tables painted through the kit's row and cell painters, and the Copy key of the table views.

#include "GUI/gui_TableItemDelegates.h"
#include "GUI/gui_TableViews.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A shown table of three rows and two columns, without headers or grid.
struct Table_t
{
    explicit Table_t(QTableView* made) : view(made)
    {
        model.setColumnCount(2);
        for (int row = 0; row < 3; ++row)
            model.appendRow({new QStandardItem(QStringLiteral("r%1").arg(row)),
                             new QStandardItem(QStringLiteral("s%1").arg(row))});
        view->setModel(&model);
        view->horizontalHeader()->hide();
        view->verticalHeader()->hide();
        view->setShowGrid(false);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->verticalHeader()->setDefaultSectionSize(20);
        view->horizontalHeader()->setDefaultSectionSize(100);
        view->resize(204, 64);
    }

    QImage Shown()
    {
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view->viewport()->grab().toImage();
    }

    QStandardItemModel model;
    std::unique_ptr<QTableView> view;
};

TEST(TableItemDelegates, ARowViewPaintsTheSelectionAcrossTheColumns)
{
    gui::GUITableRowDelegate delegate(
        gui::GUITableRowView::flatSelectionRow(Qt::red, std::nullopt, 0, QColor(Qt::yellow)));
    Table_t table(new QTableView);
    table.view->setItemDelegate(&delegate);
    table.view->selectRow(1);
    // Without the focus: the style tints the focused cell.
    table.view->setFocusPolicy(Qt::NoFocus);
    const QImage image = table.Shown();
    // Away from the texts.
    for (int x : {50, 95, 100, 150, 195})
    {
        EXPECT_EQ(QColor(Qt::yellow), image.pixelColor(x, 10)) << x;
        EXPECT_EQ(QColor(Qt::red), image.pixelColor(x, 30)) << x;
    }
}

TEST(TableItemDelegates, GroupedRowsJoinIntoOneBlock)
{
    gui::GUIGroupedTableRowDelegate delegate(gui::GUIGroupedTableRowView(
        gui::GUIGroupedTableRowView::eSingle, Qt::green, Qt::blue, Qt::black, 4, 0));
    Table_t table(new QTableView);
    table.model.item(0, 0)->setData(gui::GUIGroupedTableRowView::eFirst, gui::gcRowGroupTypeRole);
    table.model.item(1, 0)->setData(gui::GUIGroupedTableRowView::eLast, gui::gcRowGroupTypeRole);
    table.view->setItemDelegate(&delegate);
    const QImage image = table.Shown();
    // The first row runs on into the second: no inset and no outline between them.
    EXPECT_EQ(QColor(Qt::green), image.pixelColor(100, 19));
    EXPECT_EQ(QColor(Qt::green), image.pixelColor(100, 21));
    // The lone third row is inset by 2.5 px all round.
    EXPECT_NE(QColor(Qt::green), image.pixelColor(100, 41));
    EXPECT_EQ(QColor(Qt::green), image.pixelColor(100, 50));
}

TEST(TableItemDelegates, AProgressCellShowsItsBarInATable)
{
    gui::GUIProgressTextFieldDelegate delegate;
    Table_t table(new QTableView);
    table.model.item(0, 0)->setData(
        QVariantMap{{"NameKey", QStringLiteral("Track")}, {"ProgressKey", 50}}, Qt::DisplayRole);
    table.model.item(1, 0)->setData(QStringLiteral("Done"), Qt::DisplayRole);
    table.view->setItemDelegateForColumn(0, &delegate);
    const QImage image = table.Shown();
    const QColor bar = image.pixelColor(20, 10);
    EXPECT_GT(bar.blue(), bar.red()) << "the bar in the first half";
    const QColor plain = image.pixelColor(20, 30);
    EXPECT_EQ(plain.blue(), plain.red()) << "no bar without a percentage";
    EXPECT_GE(delegate.sizeHint(QStyleOptionViewItem(), table.model.index(0, 0)).height(), 4);
}

// The platform's Copy key copies the selected rows, not the current cell alone.
TEST(TableItemDelegates, TheCopyKeyCopiesTheSelectedRows)
{
    for (QTableView* made : {static_cast<QTableView*>(new gui::GUIContiguousSelTableView),
                             static_cast<QTableView*>(new gui::GUIKeyPressTableView)})
    {
        Table_t table(made);
        table.view->selectRow(2);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keySequence(table.view.get(), QKeySequence(QKeySequence::Copy));
        EXPECT_EQ(QStringLiteral("\"r2\"\t\"s2\""), QGuiApplication::clipboard()->text());
    }
}
} // namespace
