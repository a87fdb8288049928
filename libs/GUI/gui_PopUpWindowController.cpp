/*
 * Shows a content widget in a bubble window that points at a callout point and follows its parent
 * window. popUpLayout turns the body rectangle and the point into a frame, and updatePopUp spreads
 * that over the window, the bubble view and the scroll view. One event filter serves both windows:
 * moves of the parent go to followParent, and loss of focus and closing of the pop-up go to their
 * own handlers. mAttached records whether the parent is being followed, from showing until
 * closing.
 */
#include "GUI/gui_PopUpWindowController.h"

#include "GUI/gui_PopUpView.h"
#include "GUI/gui_PopUpWindow.h"

#include <QEvent>
#include <QScrollArea>

#include <cmath>

namespace gui
{
// The frame is the body grown just far enough to reach the point; the bubble and the callout are
// then given relative to the frame, y downwards. A body of (100, 100, 200, 150) with the point
// (200, 80) gives the frame (100, 80, 200, 170), the bubble (0, 20, 200, 150) and the callout
// (100, 0). A point inside the body leaves the frame as it is.
PopUpLayout_t popUpLayout(const QRectF& windowRect, const QPointF& calloutPoint)
{
    const QRectF& w = windowRect;
    const QPointF& p = calloutPoint;
    QRectF frame = w;
    if (w.x() > p.x())
    {
        // moveLeft and moveTop keep the size, so the growth has to be added separately.
        frame.moveLeft(p.x());
        frame.setWidth(w.width() + std::trunc(w.x() - p.x()));
    }
    else if (p.x() > w.right())
        frame.setWidth(w.width() + (p.x() - w.right()));
    // Below on screen is where the original grows downwards by whole numbers.
    if (p.y() > w.bottom())
        frame.setHeight(w.height() + std::trunc(p.y() - w.bottom()));
    else if (w.y() > p.y())
    {
        frame.moveTop(p.y());
        frame.setHeight(w.height() + (w.y() - p.y()));
    }
    return {frame, QRectF(w.topLeft() - frame.topLeft(), w.size()), p - frame.topLeft()};
}

// Watches the pop-up window (focus loss, closing) and the parent (moves).
class GUIPopUpWindowController::WindowFilter_t : public QObject
{
public:
    explicit WindowFilter_t(GUIPopUpWindowController& controller) : mController(controller) {}

    // Returns false on both paths, so the watched windows still handle their events themselves.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == mController.mParentWindow)
        {
            if (event->type() == QEvent::Move)
                mController.followParent();
            return false;
        }
        if (event->type() == QEvent::WindowDeactivate)
            mController.popUpDidResignKeyWindow();
        else if (event->type() == QEvent::Close)
            mController.popUpWillClose();
        return false;
    }

private:
    GUIPopUpWindowController& mController;
};

// Builds no window yet. The filter only stores the reference to the controller, so it can be made
// while the controller is still under construction.
GUIPopUpWindowController::GUIPopUpWindowController(QWidget* contentView, const QRectF& windowRect,
                                                   const QPointF& calloutPoint,
                                                   QWidget* parentWindow,
                                                   bool closeOnResignedKeyWindow)
    : mDocumentView(contentView), mWindowRect(windowRect), mCalloutPoint(calloutPoint),
      mCalloutWidth(gcPopUpTailWidth), mParentWindow(parentWindow),
      mCloseOnResignedKeyWindow(closeOnResignedKeyWindow),
      mFilter(std::make_unique<WindowFilter_t>(*this))
{
}

// The window is touched only if it is loaded, so that destruction does not create one.
GUIPopUpWindowController::~GUIPopUpWindowController()
{
    if (mParentWindow)
        mParentWindow->removeEventFilter(mFilter.get());
    if (isWindowLoaded())
        window().removeEventFilter(mFilter.get());
}

// The bubble view is made before the scroll view, because later siblings are stacked above earlier
// ones and the content must lie over the bubble. Both are children of the window, which deletes
// them.
std::unique_ptr<QWidget> GUIPopUpWindowController::makeWindow()
{
    auto popUp = std::make_unique<GUIPopUpWindow>();
    popUp->setGlassWindowDelegate(this);
    mPopUpView = new GUIPopUpView(popUp.get());
    mPopUpView->setObjectName(QStringLiteral("popUpView"));
    mScrollView = new QScrollArea(popUp.get());
    mScrollView->setObjectName(QStringLiteral("scrollView"));
    mScrollView->setFrameShape(QFrame::NoFrame);
    // The content keeps its own size and scrolls when it is larger than the bubble.
    mScrollView->setWidgetResizable(false);
    mScrollView->viewport()->setAutoFillBackground(false);
    return popUp;
}

GUIPopUpView* GUIPopUpWindowController::popUpView()
{
    // Called for its effect: loading the window runs makeWindow, which sets the pointer returned
    // below.
    window();
    return mPopUpView;
}

QScrollArea* GUIPopUpWindowController::scrollView()
{
    window();
    return mScrollView;
}

void GUIPopUpWindowController::awakeFromNib()
{
    window().installEventFilter(mFilter.get());
    GUIFadeWindowController::awakeFromNib();
    updatePopUp();
}

// Can be called again after a change: it derives everything from the controller's fields, and so
// overrides a tail width or callout flag set directly on the view.
void GUIPopUpWindowController::updatePopUp()
{
    QWidget& popUp = window();
    const PopUpLayout_t layout = popUpLayout(mWindowRect, mCalloutPoint);
    const double height = layout.frame.height();
    // The bubble counts y upwards from the view's bottom edge.
    mPopUpView->setBubbleRect(QRectF(layout.bubble.x(), height - layout.bubble.bottom(),
                                     layout.bubble.width(), layout.bubble.height()));
    mPopUpView->setCalloutPoint(QPointF(layout.callout.x(), height - layout.callout.y()));
    mPopUpView->setTailWidth(mCalloutWidth);
    mPopUpView->setDrawCallout(mDrawCallout);
    // Without a colour of its own, the controller leaves the view's colour alone.
    if (mBackgroundColor)
        mPopUpView->setBackgroundColor(*mBackgroundColor);
    mScrollView->setGeometry(layout.bubble.toRect());
    // Given its size first, the scroll view shows scroll bars only where needed.
    if (mDocumentView && mScrollView->widget() != mDocumentView)
    {
        mScrollView->setWidget(mDocumentView);
        // The bubble shows through (the scroll view turns the content's filling on).
        mDocumentView->setAutoFillBackground(false);
        mDocumentView->move(0, 0);
    }
    const QRect frame = layout.frame.toRect();
    popUp.setGeometry(frame);
    // The view must be as high as the frame, since its y values are counted from its bottom edge.
    mPopUpView->setGeometry(0, 0, frame.width(), frame.height());
    popUp.update();
}

void GUIPopUpWindowController::showWindow()
{
    GUIFadeWindowController::showWindow();
    attachToParent();
}

void GUIPopUpWindowController::showWindowWithoutAnimation()
{
    GUIFadeWindowController::showWindowWithoutAnimation();
    attachToParent();
}

// Does nothing when already attached, so showing twice keeps the position recorded first.
void GUIPopUpWindowController::attachToParent()
{
    if (!mParentWindow || isChildOfParentWindow())
        return;
    mAttached = true;
    mParentPosition = mParentWindow->geometry().topLeft();
    mParentWindow->installEventFilter(mFilter.get());
}

// Moves the pop-up by the parent's step: from (100, 100) to (130, 90) shifts it by (30, -10). The
// position is recorded even when no window is loaded, or the next step would include this one.
void GUIPopUpWindowController::followParent()
{
    const QPoint position = mParentWindow->geometry().topLeft();
    if (isWindowLoaded())
        window().setGeometry(window().geometry().translated(position - mParentPosition));
    mParentPosition = position;
}

bool GUIPopUpWindowController::isChildOfParentWindow() const
{
    return mAttached && mParentWindow;
}

// findChildren searches the whole tree, content included; isWindow picks out the separate windows,
// such as dialogs, and leaves plain child widgets open.
void GUIPopUpWindowController::closeChildWindows()
{
    for (QWidget* child : window().findChildren<QWidget*>())
    {
        if (child->isWindow())
            child->close();
    }
}

void GUIPopUpWindowController::close()
{
    // Done before the fade starts, so that no child window stays up over a vanishing pop-up.
    closeChildWindows();
    GUIFadeWindowController::close();
}

void GUIPopUpWindowController::closeWithoutAnimation()
{
    closeChildWindows();
    GUIFadeWindowController::closeWithoutAnimation();
}

void GUIPopUpWindowController::popUpDidResignKeyWindow()
{
    if (mCloseOnResignedKeyWindow)
        close();
}

// Runs on the window's Close event, whichever way the closing began. Clearing mAttached lets a
// later showWindow attach again, and the delegate is told last, when the children are closed and
// the parent is no longer watched.
void GUIPopUpWindowController::popUpWillClose()
{
    closeChildWindows();
    if (isChildOfParentWindow())
        mParentWindow->removeEventFilter(mFilter.get());
    mAttached = false;
    if (mDelegate)
        mDelegate->guiPopUpWillClose();
}
} // namespace gui
