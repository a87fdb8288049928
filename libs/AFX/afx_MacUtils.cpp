#include "AFX/afx_MacUtils.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include <algorithm>

namespace afx
{
namespace
{
// Room kept beside the drawer.
constexpr int scDrawerGap = 10;
} // namespace

std::unique_ptr<QMenu> AFXMacUtils::menuWithItems(const QList<QAction*>& items)
{
    auto menu = std::make_unique<QMenu>(QString());
    menu->addActions(items);
    return menu;
}

std::unique_ptr<QMenu> AFXMacUtils::sortedMenuWithItems(QList<QAction*>& items,
                                                        const ActionOrder_t& order)
{
    std::stable_sort(items.begin(), items.end(), order);
    return menuWithItems(items);
}

std::unique_ptr<QMenu> AFXMacUtils::alphabeticallySortedMenuWithItems(QList<QAction*>& items)
{
    return sortedMenuWithItems(items, [](const QAction* a, const QAction* b)
                               { return a->text() < b->text(); });
}

std::unique_ptr<QMenu> AFXMacUtils::tagSortedMenuWithItems(QList<QAction*>& items)
{
    return sortedMenuWithItems(items, [](const QAction* a, const QAction* b)
                               { return a->data().toInt() < b->data().toInt(); });
}

QRect AFXMacUtils::getFrameForDrawerFit(const QSize& drawerSize, const QRect& startFrame)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return getFrameForDrawerFit(drawerSize, startFrame,
                                screen ? screen->availableGeometry() : QRect(0, 0, 0, 0));
}

QRect AFXMacUtils::getFrameForDrawerFit(const QSize& drawerSize, const QRect& startFrame,
                                        const QRect& visibleFrame)
{
    const int largest = visibleFrame.width() - drawerSize.width() - scDrawerGap;
    const int width = std::min(largest, startFrame.width());
    const int x = visibleFrame.x() + largest - width;
    if (startFrame.x() >= x || (startFrame.width() > largest && startFrame.x() < visibleFrame.x()))
        return QRect(x, startFrame.y(), width, startFrame.height());
    return startFrame;
}
} // namespace afx
