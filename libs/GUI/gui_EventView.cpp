/*
 * Forwards mouse events to a delegate, splitting moves by whether a button is held, and drops them
 * when no delegate is set. The base handlers are not called, so presses, moves and releases stay
 * accepted and do not travel on to the parent widget.
 */
#include "GUI/gui_EventView.h"

#include <QMouseEvent>

namespace gui
{
GUIEventView::GUIEventView(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends moves only while a button is held, so mouseMoved() would not be
    // reached.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoSystemBackground);
}

void GUIEventView::mouseMoveEvent(QMouseEvent* event)
{
    if (!mDelegate)
        return;
    if (event->buttons() == Qt::NoButton)
        mDelegate->mouseMoved(event);
    else
        mDelegate->mouseDragged(event);
}

void GUIEventView::mousePressEvent(QMouseEvent* event)
{
    if (mDelegate)
        mDelegate->mouseDown(event);
}

void GUIEventView::mouseReleaseEvent(QMouseEvent* event)
{
    if (mDelegate)
        mDelegate->mouseUp(event);
}

void GUIEventView::enterEvent(QEnterEvent* event)
{
    if (mDelegate)
        mDelegate->mouseEntered(event);
}

void GUIEventView::leaveEvent(QEvent* event)
{
    if (mDelegate)
        mDelegate->mouseExited(event);
}
} // namespace gui
