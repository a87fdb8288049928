/*
 * Passes a context-menu request from a view to its parent as a new event, through one function
 * that both classes call.
 */
#include "GUI/gui_ViewAllowsMenu.h"

#include <QApplication>
#include <QContextMenuEvent>

namespace gui
{
void forwardContextMenuToParent(QWidget* view, QContextMenuEvent* event)
{
    // Accepted first, so that Qt does not propagate the request to the parent a second time.
    event->accept();
    QWidget* parent = view->parentWidget();
    if (!parent)
        return;
    QContextMenuEvent forwarded(event->reason(), view->mapToParent(event->pos()),
                                event->globalPos(), event->modifiers());
    QApplication::sendEvent(parent, &forwarded);
}

void GUIViewAllowsMenu::contextMenuEvent(QContextMenuEvent* event)
{
    forwardContextMenuToParent(this, event);
}

void GUIImageViewAllowsMenu::contextMenuEvent(QContextMenuEvent* event)
{
    forwardContextMenuToParent(this, event);
}
} // namespace gui
