/*
 * Runs a short-lived window from two one-shot timers, one for the slide and one for the close. The
 * constructor stores the texts and points, wires the timers and shows the window; awakeFromNib
 * places it and starts both timers. The slide and the first placing both get their frame from
 * windowFrameForPointPos, and close undoes the tie to the parent that awakeFromNib made.
 */
#include "GUI/gui_PointerWindowController.h"

#include "GUI/gui_GUIUtilities.h"
#include "GUI/gui_GlassWindow.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace gui
{
namespace
{
constexpr double gcLifeMargin = 0.1;
constexpr double gcCloseExtra = 1.0;

// Adding 0.5 rounds to the nearest millisecond, so a product just under a whole number does not
// lose one; meant for durations that are not negative.
int PointerMilliseconds(double seconds)
{
    return static_cast<int>(seconds * 1000 + 0.5);
}
} // namespace

// A lifetime of 3 is kept as 3.1 s, and the close timer adds 1 s more: 4100 ms. The members are
// set before showWindow, since makeWindow reads the texts and awakeFromNib the start point. The
// timers are members too, so their lambdas cannot outlive the controller.
GUIPointerWindowController::GUIPointerWindowController(const QString& title, const QString& info,
                                                       const QPointF& start, const QPointF& end,
                                                       double lifetime, QWidget* parentWindow)
    : mTitleText(title), mInfoText(info), mStartPoint(start), mEndPoint(end),
      mLifeSecs(lifetime + gcLifeMargin), mParentWindow(parentWindow)
{
    mMoveTimer.setSingleShot(true);
    mCloseTimer.setSingleShot(true);
    QObject::connect(&mMoveTimer, &QTimer::timeout, [this] { moveToEndPoint(); });
    QObject::connect(&mCloseTimer, &QTimer::timeout, [this] { close(); });
    showWindow();
}

GUIPointerWindowController::~GUIPointerWindowController() = default;

std::unique_ptr<QWidget> GUIPointerWindowController::makeWindow()
{
    auto window = std::make_unique<GUIGlassWindow>();
    window->setObjectName(QStringLiteral("GUIPointerWindow"));
    window->setAttribute(Qt::WA_TranslucentBackground, false);
    auto* layout = new QVBoxLayout(window.get());
    auto* title = new QLabel(mTitleText);
    title->setObjectName(QStringLiteral("titleText"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* info = new QLabel(mInfoText);
    info->setObjectName(QStringLiteral("infoText"));
    info->setWordWrap(true);
    layout->addWidget(title);
    layout->addWidget(info);
    // Gives the window the size its labels need; windowFrameForPointPos later relies on that
    // height.
    window->adjustSize();
    return window;
}

void GUIPointerWindowController::awakeFromNib()
{
    GUIFadeWindowController::awakeFromNib();
    window().setGeometry(windowFrameForPointPos(mStartPoint));
    mMoveTimer.start(PointerMilliseconds(gcPointerMoveDelay));
    mCloseTimer.start(PointerMilliseconds(mLifeSecs + gcCloseExtra));
    if (mParentWindow)
    {
        // Keeps the window's own flags: it stays a window, above its parent, and goes
        // with it.
        window().setParent(mParentWindow, window().windowFlags());
    }
}

// Once detached, the window is no longer deleted along with the parent's children. A further call
// finds another parentWidget and goes straight to the fade.
void GUIPointerWindowController::close()
{
    QWidget& win = window();
    if (mParentWindow && win.parentWidget() == mParentWindow)
    {
        // Reparenting hides the window: show it again for the fade.
        const bool visible = win.isVisible();
        // Taken before setParent, which can move the window.
        const QRect frame = win.geometry();
        win.setParent(nullptr, win.windowFlags());
        win.setGeometry(frame);
        if (visible)
            win.show();
    }
    GUIFadeWindowController::close();
}

// Only the position changes: a window 60 high for the point (300, 200) gets its top left corner at
// (300, 170).
QRect GUIPointerWindowController::windowFrameForPointPos(const QPointF& point)
{
    QRect frame = window().geometry();
    frame.moveTo(qRound(point.x()), qRound(point.y() - frame.height() * 0.5));
    return frame;
}

void GUIPointerWindowController::moveToEndPoint()
{
    const QRect frame = windowFrameForPointPos(mEndPoint);
    const double seconds = AnimationDurations().viewExchange;
    if (seconds <= 0)
    {
        window().setGeometry(frame);
        return;
    }
    // With no start value set, the slide begins at the geometry the window has when it starts. The
    // window is the animation's parent, so closing down the window early also deletes the
    // animation.
    auto* animation = new QPropertyAnimation(&window(), "geometry", &window());
    animation->setDuration(PointerMilliseconds(seconds));
    animation->setEndValue(frame);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace gui
