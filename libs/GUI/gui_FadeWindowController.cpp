/*
 * Fades a lazily made window by animating its opacity, and closes it from a single-shot timer
 * instead of from the animation's end. An event filter turns the window's own close requests into
 * the same fading close, and mClosing marks the controller's final close so that the filter lets
 * it through.
 */
#include "GUI/gui_FadeWindowController.h"

#include "GUI/gui_GUIUtilities.h"
#include "WIN/win_DebugServer.h"

#include <QCloseEvent>
#include <QPropertyAnimation>
#include <QTimer>

namespace gui
{
const std::wstring gcFadeWindowNotAwakeText =
    L"PVFadeWindowController's awakeFromNib wasn't called, won't fade. Try adding [super "
    L"awakeFromNib] in derived class.";

namespace
{
// With no start value set, the animation starts from the window's current opacity. It is a child
// of the window, so it goes when the window does, or earlier when it stops.
void AnimateOpacity(QWidget& window, double to, double seconds)
{
    if (seconds <= 0)
    {
        window.setWindowOpacity(to);
        return;
    }
    auto* animation = new QPropertyAnimation(&window, "windowOpacity", &window);
    animation->setDuration(static_cast<int>(seconds * 1000));
    animation->setEndValue(to);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
} // namespace

// Turns a close request of the window into the controller's fading close.
class GUIFadeWindowController::CloseFilter_t : public QObject
{
public:
    explicit CloseFilter_t(GUIFadeWindowController& controller) : mController(controller) {}

    // Returning true keeps the event from the window, and ignoring it tells Qt that the close was
    // refused, so the window stays up for the fade.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Close || mController.mClosing)
            return false;
        event->ignore();
        mController.close();
        return true;
    }

private:
    GUIFadeWindowController& mController;
};

GUIFadeWindowController::GUIFadeWindowController()
{
    mFadeOutTimer.setSingleShot(true);
    QObject::connect(&mFadeOutTimer, &QTimer::timeout, [this] { fadeOutCompleted(); });
}

GUIFadeWindowController::~GUIFadeWindowController()
{
    if (mWindow && mCloseFilter)
        mWindow->removeEventFilter(mCloseFilter.get());
    delete mWindow.data();
}

QWidget& GUIFadeWindowController::window()
{
    // The QPointer turns null if a parent destroys the window; the next call then makes a new one
    // and arms it again. mWindow is set before awakeFromNib(), which dereferences it.
    if (!mWindow)
    {
        mWindow = makeWindow().release();
        awakeFromNib();
    }
    return *mWindow;
}

void GUIFadeWindowController::awakeFromNib()
{
    mAwakeFromNibCalled = true;
    if (!mCloseFilter)
        mCloseFilter = std::make_unique<CloseFilter_t>(*this);
    mWindow->installEventFilter(mCloseFilter.get());
}

void GUIFadeWindowController::showWindow()
{
    QWidget& win = window();
    if (!mAwakeFromNibCalled)
        win::Log(gcFadeWindowNotAwakeText);
    else if (!win.isVisible())
    {
        // Opacity drops to 0 before the window is shown, so it does not flash up opaque first.
        mFadeOutTimer.stop();
        win.setWindowOpacity(0);
        AnimateOpacity(win, 1.0, AnimationDurations().windowFadeIn);
    }
    showWindowWithoutAnimation();
}

void GUIFadeWindowController::showWindowWithoutAnimation()
{
    window().show();
}

void GUIFadeWindowController::close()
{
    QWidget& win = window();
    if (!mAwakeFromNibCalled)
        win::Log(gcFadeWindowNotAwakeText);
    // This delay sets when the window closes, while windowFadeOut sets how long the opacity takes
    // to reach 0. A delay of 0.25 starts a 250 ms timer; 0 closes at once.
    const double delay = AnimationDurations().windowFadeOutClose;
    if (!mAwakeFromNibCalled || !win.isVisible() || delay <= 0)
    {
        closeWithoutAnimation();
        return;
    }
    mFadeOutTimer.start(static_cast<int>(delay * 1000));
    AnimateOpacity(win, 0.0, AnimationDurations().windowFadeOut);
}

void GUIFadeWindowController::closeWithoutAnimation()
{
    // A pending timeout would otherwise close the window a second time.
    mFadeOutTimer.stop();
    mClosing = true;
    window().close();
    mClosing = false;
}

void GUIFadeWindowController::fadeOutCompleted()
{
    closeWithoutAnimation();
}
} // namespace gui
