// Titles and fonts that shrink to fit, sizing against an edge, drop retargeting and menus.

#include "GUI/gui_ControlAdditions.h"

#include "WIN/tests/win_TestTree.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeView>

#include <gtest/gtest.h>

namespace
{
using namespace gui;

const QString gcLongText =
    QStringLiteral("A title much too long for a narrow control at any usual size");

// Measures the title on one line in the application font at a size in points. It gives the test a
// width that does not come from the function under test.
double TitleWidth(const QString& title, double size)
{
    QFont font = QApplication::font();
    font.setPointSizeF(size);
    return QFontMetricsF(font).horizontalAdvance(title);
}

TEST(ControlAdditions, AutoSizedTitleIsTheLargestSizeThatFits)
{
    QPushButton button;
    // The call below passes the largest size 14, the smallest 6 and a margin of 10. The first size
    // tried is already one step down, so the result is 14 − 0.1 = 13.9.
    button.resize(200, 30);
    // A short title fits at once but still steps down from the maximum.
    EXPECT_NEAR(13.9, setAutoSizedTitle(&button, QStringLiteral("OK"), 14, 6, 10), 1e-9);
    EXPECT_NEAR(13.9, button.font().pointSizeF(), 0.01);
    EXPECT_EQ(QStringLiteral("OK"), button.text());

    const QString title = QStringLiteral("Load points of interest");
    const double size = setAutoSizedTitle(&button, title, 30, 4, 10);
    // 29.9 would be the first size tried from 30, so a smaller result proves that the loop took
    // further steps.
    EXPECT_LT(size, 29.9);
    EXPECT_LE(TitleWidth(title, size), 190.0);
    // The room is 200 − 10 = 190 pixels. The next larger step overflows it, so the returned size
    // is the largest that fits and not just one that fits.
    EXPECT_GT(TitleWidth(title, size + 0.1), 190.0);
    EXPECT_NEAR(size, button.font().pointSizeF(), 0.01);

    // Nothing fits: the minimum.
    button.resize(20, 30);
    EXPECT_EQ(8.0, setAutoSizedTitle(&button, gcLongText, 12, 8, 0));
}

TEST(ControlAdditions, ClippingComparesWidthsOnOneLineAndHeightsWhenWrapping)
{
    // Each frame is tried in both modes. At 100 × 400 the long text is too wide for one line but
    // has ample height once wrapped. At 300 × 4 the short text fits in width, and the low height
    // counts only when wrapping.
    const struct
    {
        QSize frame;
        QString text;
        bool singleLine;
        bool clipping;
    } cases[] = {
        {{100, 400}, gcLongText, true, true},
        {{100, 400}, gcLongText, false, false},
        {{300, 4}, QStringLiteral("Short"), true, false},
        {{300, 4}, QStringLiteral("Short"), false, true},
    };
    for (const auto& c : cases)
    {
        QLabel label(c.text);
        label.resize(c.frame);
        EXPECT_EQ(c.clipping, isTextClipping(&label, c.singleLine))
            << c.frame.width() << "x" << c.frame.height() << " " << c.singleLine;
    }
}

TEST(ControlAdditions, AutoSizedFontShrinksUntilTheTextFits)
{
    win::test::TestTree();
    QLabel label(QStringLiteral("Points of interest"));
    label.resize(80, 40);
    autosizeFont(&label, 30, 4, true);
    EXPECT_LT(label.font().pointSizeF(), 30.0);
    EXPECT_FALSE(isTextClipping(&label, true));
    // A second label of equal text and size, one step larger in font, must clip. Together with the
    // check above this shows that shrinking stopped at the first size that fits.
    QLabel bigger(label.text());
    bigger.resize(label.size());
    QFont font = label.font();
    font.setPointSizeF(font.pointSizeF() + 0.1);
    bigger.setFont(font);
    EXPECT_TRUE(isTextClipping(&bigger, true));

    // Too small at any size: stops at the minimum (the warning goes to the log).
    label.resize(5, 5);
    autosizeFont(&label, 12, 9, true, true);
    // The first check allows 8.9 to 9.1. The next one narrows the lower side to 8.95, so the loop
    // may not take a whole extra step below the minimum of 9.
    EXPECT_NEAR(9.0, label.font().pointSizeF(), 0.1);
    EXPECT_GE(label.font().pointSizeF(), 8.95);
}

TEST(ControlAdditions, SizeToFitKeepsTheChosenEdges)
{
    QLabel label(QStringLiteral("A label"));
    label.setGeometry(100, 100, 300, 60);
    const QSize hint = label.sizeHint();
    // Alignment 0 keeps the right and top edges. The paddings 2 and 3 count on both sides, so the
    // size is the hint plus 4 and 6. QRect::right() is x + width − 1, here 100 + 300 − 1 = 399.
    sizeToFitWithAlignment(&label, 0, 2, 3);
    EXPECT_EQ(hint + QSize(4, 6), label.size());
    EXPECT_EQ(399, label.geometry().right());
    EXPECT_EQ(100, label.y());

    label.setGeometry(100, 100, 300, 60);
    // These bits keep the left and the bottom edge instead. The bottom is 100 + 60 − 1 = 159
    // before and after, whatever height the hint gives.
    sizeToFitWithAlignment(&label, 0x01 | 0x10);
    EXPECT_EQ(100, label.x());
    EXPECT_EQ(159, label.geometry().bottom());
}

TEST(ControlAdditions, AutoSizedStringValueFitsTheRectangle)
{
    QTextEdit view;
    QFont font = view.font();
    // The view's own font supplies the starting size of 30 points; the call passes only the
    // minimum, 6.
    font.setPointSizeF(30);
    view.setFont(font);
    const QString text = QStringLiteral("Several words that need a few lines at a large size");
    const QRectF rect(0, 0, 200, 80);
    setAutoSizedStringValue(&view, text, rect, 6);
    EXPECT_EQ(text, view.toPlainText());
    const double size = view.font().pointSizeF();
    EXPECT_LT(size, 30.0);
    EXPECT_GE(size, 6.0);
    // Lays the text out again in a separate document. Margin, font and width must equal those of
    // the view, or the height would not be comparable. The limit of one extra pixel allows for
    // fractions.
    QTextDocument layout;
    layout.setDocumentMargin(view.document()->documentMargin());
    layout.setDefaultFont(view.font());
    layout.setPlainText(text);
    layout.setTextWidth(rect.width());
    EXPECT_LT(layout.size().height(), rect.height() + 1);
}

TEST(ControlAdditions, DropBetweenChildrenIsRetargetedOntoAChild)
{
    // Builds P with the children A, B and C, where A holds A1 and Closed, and Closed holds X and
    // Y. Each appendRow hands ownership to the parent item, and the model owns P.
    QStandardItemModel model;
    auto* parent = new QStandardItem(QStringLiteral("P"));
    auto* first = new QStandardItem(QStringLiteral("A"));
    first->appendRow(new QStandardItem(QStringLiteral("A1")));
    parent->appendRow(first);
    parent->appendRow(new QStandardItem(QStringLiteral("B")));
    parent->appendRow(new QStandardItem(QStringLiteral("C")));
    auto* closed = new QStandardItem(QStringLiteral("Closed"));
    closed->appendRow(new QStandardItem(QStringLiteral("X")));
    closed->appendRow(new QStandardItem(QStringLiteral("Y")));
    first->appendRow(closed);
    model.appendRow(parent);
    QTreeView view;
    view.setModel(&model);
    // P and A are expanded and Closed is not, so X and Y exist in the model but have no visible
    // rows.
    view.expand(parent->index());
    view.expand(first->index());

    // Returns the text of the chosen index. An invalid index has no data and gives an empty
    // string, which the checks below read as "no retargeting".
    const auto target = [&](const QModelIndex& item, int childIndex)
    { return setDropOnItemForProposedItem(&view, item, childIndex).data().toString(); };
    // Rows below P: A, A1, Closed, B, C; A1 and Closed are not P's children.
    EXPECT_EQ(QStringLiteral("A"), target(parent->index(), 0));
    // From 1 upwards the child just above the gap is chosen: 2 gives B and 3 gives C. Index 0 has
    // no child above it and takes the first. With three children 4 is out of range, and −1 or an
    // invalid item gives no target either.
    EXPECT_EQ(QStringLiteral("A"), target(parent->index(), 1));
    EXPECT_EQ(QStringLiteral("B"), target(parent->index(), 2));
    EXPECT_EQ(QStringLiteral("C"), target(parent->index(), 3));
    EXPECT_EQ(QString(), target(parent->index(), 4));
    EXPECT_EQ(QString(), target(parent->index(), -1));
    EXPECT_EQ(QString(), target(QModelIndex(), 1));
    // Collapsed: its children have no rows.
    EXPECT_EQ(QString(), target(closed->index(), 1));
    // Hidden inside a collapsed item: no row of its own.
    EXPECT_EQ(QString(), target(closed->child(0)->index(), 1));
}

TEST(ControlAdditions, AllItemsEnabledSparesUnderscoreActions)
{
    QMenu menu;
    QAction* plain = menu.addAction(QStringLiteral("No action name"));
    QAction* named = menu.addAction(QStringLiteral("Named"));
    // The object name serves as the action name. An action without one, like the first, is
    // switched as usual; a leading underscore exempts an action.
    named->setObjectName(QStringLiteral("showDevice"));
    QAction* kept = menu.addAction(QStringLiteral("Private"));
    kept->setObjectName(QStringLiteral("_revealInternals"));
    setAllItemsEnabled(&menu, false);
    EXPECT_FALSE(plain->isEnabled());
    EXPECT_FALSE(named->isEnabled());
    EXPECT_TRUE(kept->isEnabled());

    // The exemption must hold in both directions: an underscore action disabled by hand stays
    // disabled when all others are enabled.
    kept->setEnabled(false);
    setAllItemsEnabled(&menu, true);
    EXPECT_TRUE(plain->isEnabled());
    EXPECT_FALSE(kept->isEnabled());
}
} // namespace
