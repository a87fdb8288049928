#pragma once
// One process-wide tip window beside the mouse pointer: fully opaque for 5 s, then fading
// out over 1 s, then closed. A repeating 20-ms timer moves and fades it; tests drive it
// with timerFired() and their own pointer source.

#include "GUI/gui_GlassWindow.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class QLabel;

namespace gui
{
inline constexpr double gcTipTimerInterval = 0.02;
inline constexpr double gcTipOpaqueSeconds = 5.0;

class GUIMouseTipWindowController : public GUIGlassWindowDelegate
{
public:
    using PointerSource_t = std::function<QPoint()>;

    // Made on first use, on the main thread; lives until the process ends.
    static GUIMouseTipWindowController& sharedController();
    GUIMouseTipWindowController(const GUIMouseTipWindowController&) = delete;
    GUIMouseTipWindowController& operator=(const GUIMouseTipWindowController&) = delete;
    ~GUIMouseTipWindowController() override;

    void showTipText(const QString& text);
    void cancelTipText();
    void applicationDidResignActive();
    void applicationDidBecomeActive();
    bool canBecomeKeyWindow() override { return false; }

    // Extra offset from the standard place (x right, y up, as the pointer's 24 right, 20 down).
    QSizeF tipOffset() const { return mTipOffset; }
    void setTipOffset(const QSizeF& offset) { mTipOffset = offset; }

    // One tick of the timer.
    void timerFired();

    bool hasTip() const { return mHasTip; }
    double elapsedTime() const { return mElapsedTime; }
    bool isTimerRunning() const { return mTimer.isActive(); }
    GUIGlassWindow& window() { return *mWindow; }
    // The pointer position in screen coordinates (QCursor::pos by default).
    void setPointerSource(PointerSource_t source);

private:
    GUIMouseTipWindowController();
    QPoint tipOrigin() const;

    std::unique_ptr<GUIGlassWindow> mWindow;
    QLabel* mTextField;
    QTimer mTimer;
    bool mHasTip = false;
    double mElapsedTime = 0;
    double mAlpha = 1.0;
    QSizeF mTipOffset;
    PointerSource_t mPointerSource;
};
} // namespace gui
