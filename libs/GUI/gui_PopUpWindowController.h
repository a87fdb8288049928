#pragma once
// A callout pop-up: the caller's content in a bubble whose tail points at a spot of a
// parent window. Window rectangles and callout points are Qt screen coordinates (y down).
// Shown, the pop-up is attached to its parent and follows it when the parent moves; it
// fades out on close, and closes when it loses the focus if asked to.
//
// The parent window is not owned: it may be destroyed first (the pop-up then follows
// nothing).

#include "GUI/gui_FadeWindowController.h"
#include "GUI/gui_GlassWindow.h"

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QRectF>

#include <optional>

class QScrollArea;

namespace gui
{
class GUIPopUpView;

class GUIPopUpWindowViewControllerProtocol
{
public:
    virtual ~GUIPopUpWindowViewControllerProtocol() = default;
    virtual void guiPopUpWillClose() = 0;
};

// The pop-up's frame for a bubble rectangle and a callout point, and where the bubble and
// the tail's tip lie in it (y down). A point left of or below the rectangle grows the frame
// by the whole-number distance; right of or above it, by the exact distance.
struct PopUpLayout_t
{
    QRectF frame;
    QRectF bubble;
    QPointF callout;
};
PopUpLayout_t popUpLayout(const QRectF& windowRect, const QPointF& calloutPoint);

class GUIPopUpWindowController : public GUIFadeWindowController, public GUIGlassWindowDelegate
{
public:
    // The content view is taken over by the pop-up.
    GUIPopUpWindowController(QWidget* contentView, const QRectF& windowRect,
                             const QPointF& calloutPoint, QWidget* parentWindow,
                             bool closeOnResignedKeyWindow);
    ~GUIPopUpWindowController() override;

    // Lays the pop-up out from the current properties.
    void updatePopUp();

    void showWindow() override;
    void showWindowWithoutAnimation() override;
    void close() override;
    void closeWithoutAnimation() override;

    // Signals of the window, also sent by the window's event filter.
    void popUpDidResignKeyWindow();
    void popUpWillClose();
    bool isChildOfParentWindow() const;

    // The outlets; asking for one makes the window.
    GUIPopUpView* popUpView();
    QScrollArea* scrollView();
    QWidget* documentView() const { return mDocumentView; }
    QRectF windowRect() const { return mWindowRect; }
    void setWindowRect(const QRectF& rect) { mWindowRect = rect; }
    QPointF calloutPoint() const { return mCalloutPoint; }
    void setCalloutPoint(const QPointF& point) { mCalloutPoint = point; }
    double calloutWidth() const { return mCalloutWidth; }
    void setCalloutWidth(double width) { mCalloutWidth = width; }
    bool drawCallout() const { return mDrawCallout; }
    void setDrawCallout(bool flag) { mDrawCallout = flag; }
    // Unset keeps the bubble's own (white).
    std::optional<QColor> backgroundColor() const { return mBackgroundColor; }
    void setBackgroundColor(const std::optional<QColor>& colour) { mBackgroundColor = colour; }
    QWidget* parentWindow() const { return mParentWindow; }
    bool closeOnResignedKeyWindow() const { return mCloseOnResignedKeyWindow; }
    void setCloseOnResignedKeyWindow(bool flag) { mCloseOnResignedKeyWindow = flag; }
    bool canBecomeKeyWindow() override { return mCanBecomeKeyWindow; }
    void setCanBecomeKeyWindow(bool flag) { mCanBecomeKeyWindow = flag; }
    // Not owned.
    void setDelegate(GUIPopUpWindowViewControllerProtocol* delegate) { mDelegate = delegate; }

protected:
    std::unique_ptr<QWidget> makeWindow() override;
    void awakeFromNib() override;

private:
    class WindowFilter_t;
    void attachToParent();
    void followParent();
    void closeChildWindows();

    QPointer<QWidget> mDocumentView;
    GUIPopUpView* mPopUpView = nullptr;
    QScrollArea* mScrollView = nullptr;
    QRectF mWindowRect;
    QPointF mCalloutPoint;
    double mCalloutWidth;
    bool mDrawCallout = true;
    std::optional<QColor> mBackgroundColor;
    QPointer<QWidget> mParentWindow;
    bool mAttached = false;
    QPoint mParentPosition;
    bool mCloseOnResignedKeyWindow;
    bool mCanBecomeKeyWindow = true;
    GUIPopUpWindowViewControllerProtocol* mDelegate = nullptr;
    std::unique_ptr<WindowFilter_t> mFilter;
};
} // namespace gui
