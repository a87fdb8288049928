/*
 * Shows a short text in a small window that follows the mouse pointer, then fades and closes by
 * itself. showTipText sizes and places the window and starts the timer; each tick moves it again,
 * adds to the elapsed time and, past the opaque span, lowers the opacity until cancelTipText ends
 * the tip. mHasTip outlasts a close caused by the application losing focus, so the tip can come
 * back on activation.
 */
#include "GUI/gui_MouseTipWindowController.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>

#include <mutex>

namespace gui
{
namespace
{
constexpr int gcPointerGapX = 24;
constexpr int gcPointerGapY = 20;
constexpr int gcTextPadding = 16;
constexpr int gcTipHeight = 22;
constexpr double gcFadeEndAlpha = 0.01;
} // namespace

GUIMouseTipWindowController& GUIMouseTipWindowController::sharedController()
{
    static GUIMouseTipWindowController* controller = nullptr;
    static std::once_flag once;
    // Never destroyed: the window must outlive every caller, also at exit.
    std::call_once(once, [] { controller = new GUIMouseTipWindowController(); });
    return *controller;
}

GUIMouseTipWindowController::GUIMouseTipWindowController()
    : mWindow(std::make_unique<GUIGlassWindow>()), mTextField(new QLabel(mWindow.get())),
      mPointerSource([] { return QCursor::pos(); })
{
    mWindow->setObjectName(QStringLiteral("GUIMouseTipWindow"));
    mWindow->setGlassWindowDelegate(this);
    mWindow->setAttribute(Qt::WA_TranslucentBackground, false);
    mWindow->resize(gcTextPadding, gcTipHeight);
    mTextField->setObjectName(QStringLiteral("mTextField"));
    // showTipText makes the window 16 px wider than the label, so this leaves 8 px on either side
    // of the text.
    mTextField->move(gcTextPadding / 2, 0);
    mTextField->setFixedHeight(gcTipHeight);
    // 0.02 s becomes 20 ms. timerFired adds the same constant per tick, so elapsed time counts
    // ticks and not the clock.
    mTimer.setInterval(static_cast<int>(gcTipTimerInterval * 1000));
    QObject::connect(&mTimer, &QTimer::timeout, [this] { timerFired(); });
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    {
        QObject::connect(app, &QGuiApplication::applicationStateChanged, mWindow.get(),
                         [this](Qt::ApplicationState state)
                         {
                             if (state == Qt::ApplicationActive)
                                 applicationDidBecomeActive();
                             else
                                 applicationDidResignActive();
                         });
    }
}

GUIMouseTipWindowController::~GUIMouseTipWindowController() = default;

void GUIMouseTipWindowController::setPointerSource(PointerSource_t source)
{
    // Called for every placement, so it must not be empty: an empty std::function throws when
    // called.
    mPointerSource = std::move(source);
}

QPoint GUIMouseTipWindowController::tipOrigin() const
{
    // The window's bottom edge lies 20 px below the pointer (minus the offset's height).
    const QPoint pointer = mPointerSource();
    // With the pointer at (100, 200), no offset and a height of 22, x is 124, the bottom is 220
    // and the origin is (124, 198).
    const int x = pointer.x() + gcPointerGapX + static_cast<int>(mTipOffset.width());
    const int bottom = pointer.y() + gcPointerGapY - static_cast<int>(mTipOffset.height());
    return QPoint(x, bottom - mWindow->height());
}

void GUIMouseTipWindowController::showTipText(const QString& text)
{
    mHasTip = true;
    // A new text gets the full opaque span again, even if the previous tip was already fading.
    mElapsedTime = 0;
    mTextField->setText(text);
    mTextField->adjustSize();
    mTextField->setFixedHeight(mWindow->height());
    mWindow->resize(mTextField->width() + gcTextPadding, mWindow->height());
    mWindow->setGeometry(QRect(tipOrigin(), mWindow->size()));
    mAlpha = 1.0;
    mWindow->setWindowOpacity(mAlpha);
    mWindow->show();
    mWindow->update();
    mTimer.start();
}

void GUIMouseTipWindowController::timerFired()
{
    mWindow->setGeometry(QRect(tipOrigin(), mWindow->size()));
    mElapsedTime += gcTipTimerInterval;
    if (mElapsedTime <= gcTipOpaqueSeconds)
        return;
    // Qt keeps a window's opacity in 8 bits: the fade counts in its own value.
    mAlpha -= gcTipTimerInterval;
    mWindow->setWindowOpacity(mAlpha);
    // The alpha drops by 0.02 per tick, so about 50 ticks end the fade. The small threshold
    // absorbs the rounding error of the repeated subtraction.
    if (mAlpha < gcFadeEndAlpha)
        cancelTipText();
}

void GUIMouseTipWindowController::cancelTipText()
{
    mHasTip = false;
    mTextField->clear();
    mWindow->close();
    mTimer.stop();
}

void GUIMouseTipWindowController::applicationDidResignActive()
{
    // The tip stays pending and the timer runs on, so it ages while closed and may expire before
    // the application is active again.
    if (mHasTip)
        mWindow->close();
}

void GUIMouseTipWindowController::applicationDidBecomeActive()
{
    if (mHasTip)
        mWindow->show();
}
} // namespace gui
