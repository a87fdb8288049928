#pragma once
// Menus made from lists of actions, and window placement beside a drawer.
//
// An action's tag is its data() as an integer. Sorting is stable. Menus are new and owned
// by the caller; they do not own the actions.

#include <QList>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace afx
{
// Orders two actions: true when the first comes before the second.
using ActionOrder_t = std::function<bool(const QAction*, const QAction*)>;

class AFXMacUtils
{
public:
    // A menu with an empty title holding the actions in list order.
    static std::unique_ptr<QMenu> menuWithItems(const QList<QAction*>& items);
    // Sorts the list in place, then menuWithItems.
    static std::unique_ptr<QMenu> sortedMenuWithItems(QList<QAction*>& items,
                                                      const ActionOrder_t& order);
    // By text, ascending.
    static std::unique_ptr<QMenu> alphabeticallySortedMenuWithItems(QList<QAction*>& items);
    // By tag, ascending.
    static std::unique_ptr<QMenu> tagSortedMenuWithItems(QList<QAction*>& items);

    // The window frame that leaves room for a drawer on the primary screen's available
    // area (an empty area without a screen); see the overload.
    static QRect getFrameForDrawerFit(const QSize& drawerSize, const QRect& startFrame);
    // In the visible area: the largest width is its width less the drawer's width less 10;
    // the new width is the smaller of that and the window's; the new x is the area's x
    // plus the largest width less the new width. A window at or right of the new x, or
    // wider than the largest width and starting left of the area, becomes (new x, its y,
    // new width, its height); any other window is unchanged. Only x and width change, so
    // the vertical direction does not matter.
    static QRect getFrameForDrawerFit(const QSize& drawerSize, const QRect& startFrame,
                                      const QRect& visibleFrame);
};
} // namespace afx
