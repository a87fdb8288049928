#include "GUI/gui_ShowOnHoverView.h"

#include "GUI/gui_ViewAdditions.h"
#include "GUI/gui_ViewAllowsMenu.h"

#include <QCursor>

namespace gui
{
GUIShowOnHoverView::GUIShowOnHoverView(QWidget* parent)
    : QWidget(parent), mPointerSource([] { return QCursor::pos(); })
{
}

void GUIShowOnHoverView::awakeFromNib()
{
    setSubviewsHidden(true);
}

void GUIShowOnHoverView::setPointerSource(PointerSource_t source)
{
    mPointerSource = source ? std::move(source) : [] { return QCursor::pos(); };
}

void GUIShowOnHoverView::setSubviewsHidden(bool hidden)
{
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setHidden(hidden);
}

bool GUIShowOnHoverView::mouseIsInBounds() const
{
    const QRectF bounds = screenRect(this);
    const QPointF pointer = mPointerSource();
    return pointer.x() >= bounds.left() && pointer.x() <= bounds.right() &&
           pointer.y() >= bounds.top() && pointer.y() <= bounds.bottom();
}

void GUIShowOnHoverView::updateTrackingAreas()
{
    if (!mouseIsInBounds())
        setSubviewsHidden(true);
}

void GUIShowOnHoverView::enterEvent(QEnterEvent* event)
{
    setSubviewsHidden(false);
    QWidget::enterEvent(event);
}

void GUIShowOnHoverView::leaveEvent(QEvent* event)
{
    setSubviewsHidden(true);
    QWidget::leaveEvent(event);
}

void GUIShowOnHoverView::resizeEvent(QResizeEvent* event)
{
    // As the original, only while in a window.
    if (isVisible())
        updateTrackingAreas();
    QWidget::resizeEvent(event);
}

void GUIShowOnHoverView::moveEvent(QMoveEvent* event)
{
    if (isVisible())
        updateTrackingAreas();
    QWidget::moveEvent(event);
}

void GUIShowOnHoverView::contextMenuEvent(QContextMenuEvent* event)
{
    forwardContextMenuToParent(this, event);
}
} // namespace gui
