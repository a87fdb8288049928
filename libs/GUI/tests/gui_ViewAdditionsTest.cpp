// Screen conversions, placing subviews, snapshots, groups of controls, table copies and
// sheet alerts.

#include "GUI/gui_ViewAdditions.h"

#include "GUI/gui_AlertSheet.h"
#include "GUI/gui_TableCopy.h"
#include "WIN/tests/win_TestTree.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace gui;

TEST(ViewAdditions, ScreenRectangleOfAViewOutsideAWindowIsInItsTopAncestor)
{
    // The conversion without a window writes to the log of the test tree.
    win::test::TestTree();
    QWidget top;
    auto* middle = new QWidget(&top);
    middle->move(10, 20);
    auto* view = new QWidget(middle);
    view->move(5, 5);
    EXPECT_EQ(QRectF(16, 27, 3, 4), convertRectToScreen(view, QRectF(1, 2, 3, 4)));
    EXPECT_EQ(QPointF(15, 25), convertPointToScreen(view, QPointF()));

    top.move(200, 100);
    top.show();
    const QPoint global = view->mapToGlobal(QPoint(1, 2));
    EXPECT_EQ(QRectF(global, QSizeF(3, 4)), convertRectToScreen(view, QRectF(1, 2, 3, 4)));
    EXPECT_EQ(QRectF(view->mapToGlobal(QPoint()), QSizeF(view->size())), screenRect(view));
    EXPECT_EQ(QPointF(15, 25),
              convertPointFromScreen(&top, QPointF(top.mapToGlobal(QPoint(15, 25)))));
}

TEST(ViewAdditions, WidthFollowsTheReferenceView)
{
    const struct
    {
        int reference;
        int expected;
    } cases[] = {
        {69, 0},    // narrower than margin + minimum
        {70, 100},  // w − margin + minimum
        {200, 230}, // the pinned case: w − (margin − minimum)
        {400, 300}, // the maximum
    };
    for (const auto& c : cases)
    {
        QWidget reference;
        reference.resize(c.reference, 10);
        QWidget view;
        view.resize(40, 17);
        resizeWidthRelativeToView(&view, &reference, 20, 50, 300);
        EXPECT_EQ(QSize(c.expected, 17), view.size()) << c.reference;
    }
}

TEST(ViewAdditions, SubviewsArePlacedInTheirParent)
{
    QWidget view;
    view.resize(101, 51);
    auto* sub = new QWidget(&view);
    sub->setGeometry(7, 9, 20, 10);
    centerSubview(&view, sub);
    EXPECT_EQ(QRect(40, 20, 20, 10), sub->geometry());
    moveSubviewToTopLeft(&view, sub);
    EXPECT_EQ(QRect(0, 0, 20, 10), sub->geometry());

    // Larger than the parent along an axis: left alone along it.
    sub->setGeometry(7, 9, 200, 100);
    centerSubview(&view, sub);
    moveSubviewToTopLeft(&view, sub);
    EXPECT_EQ(QRect(0, 9, 200, 100), sub->geometry());
}

TEST(ViewAdditions, NewSubviewGoesAtTheOriginAndPushesSiblings)
{
    QWidget view;
    view.resize(100, 100);
    auto* first = new QWidget;
    first->resize(100, 30);
    addSubviewBelowSiblingViews(&view, first);
    EXPECT_EQ(QRect(0, 0, 100, 30), first->geometry());
    auto* second = new QWidget;
    second->setGeometry(5, 5, 100, 20);
    addSubviewBelowSiblingViews(&view, second);
    EXPECT_EQ(QRect(0, 0, 100, 20), second->geometry());
    EXPECT_EQ(QRect(0, 20, 100, 30), first->geometry());
    EXPECT_EQ(QSize(100, 100), view.size());
}

class Painted_t : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(QRect(0, 0, 10, 10), Qt::red);
    }
};

TEST(ViewAdditions, ContentImageIsTransparentWhereNothingIsDrawn)
{
    Painted_t view;
    view.resize(30, 20);
    const QImage image = contentImage(&view);
    ASSERT_EQ(QSize(30, 20), image.size());
    EXPECT_EQ(QColor(Qt::red), image.pixelColor(5, 5));
    EXPECT_EQ(0, image.pixelColor(20, 15).alpha());

    QWidget empty;
    empty.resize(0, 10);
    EXPECT_TRUE(contentImage(&empty).isNull());
}

TEST(ViewAdditions, SubviewsEnabledGreysTextFieldsAndDisablesControls)
{
    QWidget view;
    auto* label = new QLabel(QStringLiteral("Name"), &view);
    auto* button = new QPushButton(QStringLiteral("Go"), &view);
    auto* plain = new QWidget(&view);
    setSubviewsEnabled(&view, false);
    EXPECT_TRUE(label->isEnabled());
    EXPECT_EQ(label->style()->standardPalette().color(QPalette::Disabled, QPalette::WindowText),
              label->palette().color(QPalette::Active, QPalette::WindowText));
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(plain->isEnabled());

    setSubviewsEnabled(&view, true);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(label->style()->standardPalette().color(QPalette::Active, QPalette::WindowText),
              label->palette().color(QPalette::Active, QPalette::WindowText));
}

TEST(ViewAdditions, DeselectAllSegmentsClearsAnExclusiveGroup)
{
    QPushButton a, b;
    QButtonGroup group;
    for (QPushButton* button : {&a, &b})
    {
        button->setCheckable(true);
        group.addButton(button);
    }
    b.setChecked(true);
    deselectAllSegments(&group);
    EXPECT_FALSE(a.isChecked());
    EXPECT_FALSE(b.isChecked());
    EXPECT_TRUE(group.exclusive());
}

// A table of three rows; the column titles and cells are "H<column>" and "<row><column>".
struct CopyTable_t
{
    explicit CopyTable_t(int columns)
    {
        model.setColumnCount(columns);
        for (int column = 0; column < columns; ++column)
            model.setHorizontalHeaderItem(column,
                                          new QStandardItem(QStringLiteral("H%1").arg(column)));
        for (int row = 0; row < 3; ++row)
        {
            QList<QStandardItem*> items;
            for (int column = 0; column < columns; ++column)
                items << new QStandardItem(QStringLiteral("%1%2").arg(row).arg(column));
            model.appendRow(items);
        }
        view.setModel(&model);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.setSelectionMode(QAbstractItemView::MultiSelection);
    }

    QString Copy(const std::vector<int>& rows)
    {
        view.clearSelection();
        for (int row : rows)
            view.selectRow(row);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        copy(&view);
        return QGuiApplication::clipboard()->text();
    }

    QStandardItemModel model;
    QTableView view;
};

TEST(TableCopy, SelectedRowsBecomeTabSeparatedText)
{
    CopyTable_t two(2);
    EXPECT_EQ(QStringLiteral("H0\tH1\n\"00\"\t\"01\"\n\"20\"\t\"21\""), two.Copy({2, 0}));
    EXPECT_EQ(QStringLiteral("before"), two.Copy({}));

    two.view.horizontalHeader()->hide();
    EXPECT_EQ(QStringLiteral("\"10\"\t\"11\""), two.Copy({1}));
}

TEST(TableCopy, HiddenColumnsAndCellsWithoutTextAreLeftOut)
{
    CopyTable_t three(3);
    three.view.setColumnHidden(1, true);
    three.model.item(0, 0)->setData(QVariant(), Qt::DisplayRole);
    // Header positions count visible columns, so H2 at position 1 of 3 gets a tab; cell
    // positions count all columns.
    EXPECT_EQ(QStringLiteral("H0\tH2\t\n\t\"02\""), three.Copy({0}));
    three.view.horizontalHeader()->hide();
    EXPECT_EQ(QStringLiteral("\"02\""), three.Copy({0}));
}

TEST(TableCopy, ATableOfWidgetsCopiesEmptyText)
{
    CopyTable_t two(2);
    two.view.setIndexWidget(two.model.index(0, 0), new QLabel(QStringLiteral("widget")));
    EXPECT_EQ(QString(), two.Copy({}));
}

TEST(AlertSheet, TheCompletionIsCalledOnceWithTheResult)
{
    QWidget window;
    window.show();
    QMessageBox alert(QMessageBox::Warning, QStringLiteral("Title"), QStringLiteral("Text"),
                      QMessageBox::Yes | QMessageBox::No);
    std::vector<int> results;
    beginSheetModalForWindow(&alert, &window, [&](int result) { results.push_back(result); });
    EXPECT_TRUE(alert.isVisible());
    EXPECT_EQ(Qt::WindowModal, alert.windowModality());
    EXPECT_EQ(&window, alert.parentWidget());

    QMessageBox other;
    alertDidEnd(&alert, &other, 7);
    EXPECT_TRUE(results.empty());

    alert.button(QMessageBox::No)->click();
    EXPECT_EQ(std::vector<int>{QMessageBox::No}, results);
    alertDidEnd(&alert, &alert, 1);
    EXPECT_EQ(1u, results.size());

    // A new sheet with a new completion.
    beginSheetModalForWindow(&alert, &window, [&](int result) { results.push_back(-result); });
    alert.button(QMessageBox::Yes)->click();
    EXPECT_EQ((std::vector<int>{QMessageBox::No, -QMessageBox::Yes}), results);
}
} // namespace
