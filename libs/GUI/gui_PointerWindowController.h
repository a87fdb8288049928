#pragma once
// A small window that shows a title and a text, slides from a start point to an end point
// 0.1 s after it is shown and closes itself (fading) lifetime + 1.1 s after it was made.
// Points are Qt screen coordinates: the window's left edge and vertical middle go there.

#include "GUI/gui_FadeWindowController.h"

#include <QPointF>
#include <QPointer>
#include <QString>
#include <QTimer>

namespace gui
{
inline constexpr double gcPointerMoveDelay = 0.1;

class GUIPointerWindowController : public GUIFadeWindowController
{
public:
    // Shows the window at once; it closes itself.
    GUIPointerWindowController(const QString& title, const QString& info, const QPointF& start,
                               const QPointF& end, double lifetime, QWidget* parentWindow);
    ~GUIPointerWindowController() override;

    QString titleText() const { return mTitleText; }
    QString infoText() const { return mInfoText; }
    QWidget* parentWindow() const { return mParentWindow; }

    // The window's frame with its left edge at the point's x and its middle at its y.
    QRect windowFrameForPointPos(const QPointF& point);
    // Slides the window to the end point (gui::AnimationDurations().viewExchange; 0 at once).
    void moveToEndPoint();
    // Detaches the window from the parent window (it stays the controller's), then fades it
    // out.
    void close() override;
    // The one-shot timers of the slide and of the close.
    const QTimer& moveTimer() const { return mMoveTimer; }
    const QTimer& closeTimer() const { return mCloseTimer; }

protected:
    std::unique_ptr<QWidget> makeWindow() override;
    void awakeFromNib() override;

private:
    QString mTitleText;
    QString mInfoText;
    QPointF mStartPoint;
    QPointF mEndPoint;
    double mLifeSecs;
    QPointer<QWidget> mParentWindow;
    QTimer mMoveTimer;
    QTimer mCloseTimer;
};
} // namespace gui
