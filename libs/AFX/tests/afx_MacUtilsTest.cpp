// Sorted menus and drawer placement.

#include "AFX/afx_MacUtils.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace
{
using afx::AFXMacUtils;

TEST(MacUtils, TagSortedMenuOrdersByTagAndSortsTheList)
{
    QAction three(QStringLiteral("c")), one(QStringLiteral("a")), two(QStringLiteral("b"));
    three.setData(3);
    one.setData(1);
    two.setData(2);
    QList<QAction*> items{&three, &one, &two};
    const auto menu = AFXMacUtils::tagSortedMenuWithItems(items);
    EXPECT_EQ((QList<QAction*>{&one, &two, &three}), menu->actions());
    EXPECT_EQ((QList<QAction*>{&one, &two, &three}), items);
    EXPECT_EQ(QString(), menu->title());

    QList<QAction*> byTitle{&two, &three, &one};
    EXPECT_EQ((QList<QAction*>{&one, &two, &three}),
              AFXMacUtils::alphabeticallySortedMenuWithItems(byTitle)->actions());
}

TEST(MacUtils, DrawerFitMovesOnlyWindowsInTheDrawersWay)
{
    // Visible area 1000 wide from x 0, drawer 200: largest width 790.
    const QRect visible(0, 20, 1000, 800);
    const QSize drawer(200, 300);
    const struct
    {
        QRect window;
        QRect expected;
    } cases[] = {
        {{100, 50, 500, 400}, {100, 50, 500, 400}}, // leaves room already
        {{400, 50, 500, 400}, {290, 50, 500, 400}}, // in the way: moved left
        {{290, 50, 500, 400}, {290, 50, 500, 400}}, // exactly at the new x
        {{-20, 50, 900, 400}, {0, 50, 790, 400}},   // too wide, left of the area
        {{50, 50, 900, 400}, {0, 50, 790, 400}},    // too wide
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, AFXMacUtils::getFrameForDrawerFit(drawer, c.window, visible))
            << c.window.x() << "," << c.window.width();
}
} // namespace
