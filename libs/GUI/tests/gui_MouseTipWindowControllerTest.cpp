// The mouse tip driven tick by tick with a fixed pointer.

#include "GUI/gui_MouseTipWindowController.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace
{
using gui::GUIMouseTipWindowController;

// The controller is shared by the whole process, so a tip left showing would carry over into the
// next test. The destructor cancels it for that reason.
class MouseTip : public ::testing::Test
{
protected:
    MouseTip() : tip(GUIMouseTipWindowController::sharedController())
    {
        tip.setPointerSource([] { return QPoint(100, 200); });
    }
    ~MouseTip() override { tip.cancelTipText(); }

    // Advances the tip's clock without waiting. One tick counts as 0.02 seconds, so 250 ticks make
    // the five opaque seconds.
    void Tick(int count)
    {
        for (int i = 0; i < count; ++i)
            tip.timerFired();
    }

    GUIMouseTipWindowController& tip;
};

TEST_F(MouseTip, IsOneInstanceThatNeverTakesTheFocus)
{
    EXPECT_EQ(&tip, &GUIMouseTipWindowController::sharedController());
    EXPECT_FALSE(tip.window().canBecomeKeyWindow());
}

TEST_F(MouseTip, StaysOpaqueFiveSecondsThenFadesForOneAndCloses)
{
    tip.showTipText(QStringLiteral("Hello"));
    EXPECT_TRUE(tip.window().isVisible());
    EXPECT_TRUE(tip.isTimerRunning());
    const QRect frame = tip.window().geometry();
    // The offscreen platform places a window that takes no focus one pixel off.
    EXPECT_NEAR(124, frame.x(), 1);
    // The tip's lower edge is 20 below the pointer's y of 200, and its left edge 24 right of x
    // 100. QRect::bottom() is y + height − 1, hence the + 1.
    EXPECT_NEAR(220, frame.bottom() + 1, 1);
    EXPECT_EQ(tip.window().findChild<QLabel*>(QStringLiteral("mTextField"))->width() + 16,
              frame.width());

    // 249 ticks are 4.98 s, still opaque. 26 more make 5.5 s, halfway through the fade, and
    // another 26 make 6.02 s, when the tip has closed.
    Tick(249);
    EXPECT_DOUBLE_EQ(1.0, tip.window().windowOpacity());
    Tick(26);
    EXPECT_NEAR(0.5, tip.window().windowOpacity(), 0.03);
    EXPECT_TRUE(tip.hasTip());
    Tick(26);
    EXPECT_FALSE(tip.hasTip());
    EXPECT_FALSE(tip.window().isVisible());
    EXPECT_FALSE(tip.isTimerRunning());
}

TEST_F(MouseTip, ASecondTipRestartsTheFiveSeconds)
{
    tip.showTipText(QStringLiteral("One"));
    // 260 ticks are 5.2 s, so the first tip is already fading when the second one arrives.
    Tick(260);
    EXPECT_LT(tip.window().windowOpacity(), 1.0);
    tip.showTipText(QStringLiteral("Two"));
    EXPECT_DOUBLE_EQ(0.0, tip.elapsedTime());
    EXPECT_DOUBLE_EQ(1.0, tip.window().windowOpacity());
    Tick(249);
    EXPECT_DOUBLE_EQ(1.0, tip.window().windowOpacity());
    EXPECT_TRUE(tip.isTimerRunning());
}

TEST_F(MouseTip, HidesWhileTheApplicationIsInactive)
{
    tip.showTipText(QStringLiteral("Tip"));
    tip.applicationDidResignActive();
    EXPECT_FALSE(tip.window().isVisible());
    tip.applicationDidBecomeActive();
    EXPECT_TRUE(tip.window().isVisible());
    tip.cancelTipText();
    // Becoming active brings back a tip that was hidden, but not one that was cancelled.
    tip.applicationDidBecomeActive();
    EXPECT_FALSE(tip.window().isVisible());
}
} // namespace
