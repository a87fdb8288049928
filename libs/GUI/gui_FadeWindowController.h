#pragma once
// A window controller that fades its window in on show and out on close. The window is
// made on first use by makeWindow(), then awakeFromNib() runs; fading is done only once
// the base awakeFromNib() has run (a subclass overriding it must call it). Durations are
// gui::AnimationDurations(): 0 applies the end state at once.

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>

namespace gui
{
extern const std::wstring gcFadeWindowNotAwakeText;

class GUIFadeWindowController
{
public:
    GUIFadeWindowController();
    virtual ~GUIFadeWindowController();
    GUIFadeWindowController(const GUIFadeWindowController&) = delete;
    GUIFadeWindowController& operator=(const GUIFadeWindowController&) = delete;

    // Makes the window (and runs awakeFromNib) when not made yet. The window is the
    // controller's, unless a parent window it was given to destroys it first.
    QWidget& window();
    bool isWindowLoaded() const { return mWindow != nullptr; }

    bool awakeFromNibCalled() const { return mAwakeFromNibCalled; }
    void setAwakeFromNibCalled(bool flag) { mAwakeFromNibCalled = flag; }

    // Fades a hidden window in from opacity 0, then shows it.
    virtual void showWindow();
    // Shows the window; its opacity is left alone.
    virtual void showWindowWithoutAnimation();
    // Fades a visible window out, closing it when the fade is over; closes at once when
    // there is nothing to fade.
    virtual void close();
    virtual void closeWithoutAnimation();

protected:
    virtual std::unique_ptr<QWidget> makeWindow() = 0;
    // Arms fading; a close request of the window (its close button) then fades it out.
    virtual void awakeFromNib();

private:
    class CloseFilter_t;
    void fadeOutCompleted();

    QPointer<QWidget> mWindow;
    std::unique_ptr<CloseFilter_t> mCloseFilter;
    QTimer mFadeOutTimer;
    bool mAwakeFromNibCalled = false;
    bool mClosing = false;
};
} // namespace gui
