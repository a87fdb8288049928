// Bubble shapes, pop-up layout, fading and closing of the callout and pointer windows.

#include "GUI/gui_PopUpWindowController.h"
#include "GUI/gui_GUIUtilities.h"
#include "GUI/gui_PointerWindowController.h"
#include "GUI/gui_PopUpView.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <memory>

namespace
{
using gui::GUIPopUpWindowController;

// Fades take no time unless a test asks for them.
class PopUp : public ::testing::Test
{
protected:
    // The durations are one shared record reached by reference. The copy is taken before they are
    // set to 0 and is written back in the destructor, so the times one test chooses do not reach
    // the next.
    PopUp() : saved(gui::AnimationDurations()) { gui::AnimationDurations() = {0, 0, 0, 0, 0}; }
    ~PopUp() override { gui::AnimationDurations() = saved; }

    gui::AnimationDurations_t saved;
};

// Looks for the tip among the path's own points, which works because a tail of straight lines has
// its tip as an element. QPointF compares with a small tolerance, so rounding in the path does not
// hide a match.
bool HasTailTip(const QPainterPath& path, const QPointF& tip)
{
    for (int i = 0; i < path.elementCount(); ++i)
    {
        if (QPointF(path.elementAt(i)) == tip)
            return true;
    }
    return false;
}

TEST_F(PopUp, BubbleFromAFrameHasATailOfAFifthOfItsHeightUpTo24)
{
    const gui::GUIPopUpView small(QRect(0, 0, 80, 100));
    // A height of 100 gives a tail of 100 / 5 = 20, which is taken from the y = 0 side: the bubble
    // keeps the other 80 and the callout point sits in the middle of that edge.
    EXPECT_DOUBLE_EQ(20, small.tailWidth());
    EXPECT_EQ(QRectF(0, 20, 80, 80), small.bubbleRect());
    EXPECT_EQ(QPointF(40, 0), small.calloutPoint());
    // A fifth of 200 would be 40, so the limit of 24 applies. The view made without a frame has
    // the same 24.
    const gui::GUIPopUpView tall(QRect(0, 0, 80, 200));
    EXPECT_DOUBLE_EQ(24, tall.tailWidth());
    EXPECT_DOUBLE_EQ(24, gui::GUIPopUpView().tailWidth());
}

TEST_F(PopUp, DrawsOneTailOnlyForAPointBeyondOneEdge)
{
    // The body spans x 10 to 110 and y 10 to 60. A point at y 0 counts as below, so y grows
    // upwards here.
    const QRectF body(10, 10, 100, 50);
    struct Case_t
    {
        QPointF callout;
        bool tail;
    };
    // A tail needs a point strictly outside the body in one direction and within its span in the
    // other. (0, 0) is outside in both directions, and (110, 30) lies on the edge rather than
    // beyond it, so both go without.
    const Case_t cases[] = {
        {{60, 0}, true},    // below
        {{60, 70}, true},   // above
        {{0, 30}, true},    // left
        {{120, 30}, true},  // right
        {{60, 30}, false},  // inside
        {{0, 0}, false},    // off a corner
        {{110, 30}, false}, // on the right edge
    };
    for (const Case_t& c : cases)
    {
        const QPainterPath path = gui::popUpBubblePath(body, c.callout, 20, 6, true, false);
        EXPECT_EQ(c.tail, HasTailTip(path, c.callout)) << c.callout.x() << "," << c.callout.y();
    }
    // With the fifth argument false even a point that qualifies gets no tail.
    EXPECT_FALSE(HasTailTip(gui::popUpBubblePath(body, {60, 0}, 20, 6, false, false), {60, 0}));
    // The last argument draws the bubble 1 further in on each side: 100x50 at (10, 10) becomes
    // 98x48 at (11, 11). The callout lies inside, so no tail widens the bounding rectangle.
    const QRectF inset = gui::popUpBubblePath(body, {60, 30}, 20, 6, true, true).boundingRect();
    EXPECT_EQ(QRectF(11, 11, 98, 48), inset);
}

TEST_F(PopUp, GrowsTowardsTheCalloutPointAndKeepsTheBubbleInPlace)
{
    const QRectF rect(100, 100, 200, 50);
    // Here y grows downwards and the rectangle ends at (300, 150). The callout lies 19.5 to the
    // left and 20.75 below; the size grows by the whole parts 19 and 20, giving 219x70, while the
    // frame's origin and the callout keep their fractions.
    const gui::PopUpLayout_t leftBelow = gui::popUpLayout(rect, {80.5, 170.75});
    EXPECT_EQ(QRectF(80.5, 100, 219, 70), leftBelow.frame);
    // The bubble's position is relative to the frame, so adding both must give the rectangle's old
    // corner. Otherwise the text would shift when the frame grows to the left.
    EXPECT_EQ(QPointF(100, 100), leftBelow.frame.topLeft() + leftBelow.bubble.topLeft());
    EXPECT_EQ(QPointF(0, 70.75), leftBelow.callout);

    // Growth to the right and upwards keeps its fractions: 310.5 - 100 = 210.5 wide and 150 - 90.5
    // = 59.5 high.
    const gui::PopUpLayout_t rightAbove = gui::popUpLayout(rect, {310.5, 90.5});
    EXPECT_EQ(QRectF(100, 90.5, 210.5, 59.5), rightAbove.frame);

    const gui::PopUpLayout_t inside = gui::popUpLayout(rect, {150, 120});
    EXPECT_EQ(rect, inside.frame);
}

class PopUpDelegate_t : public gui::GUIPopUpWindowViewControllerProtocol
{
public:
    int closed = 0;
    void guiPopUpWillClose() override { ++closed; }
};

TEST_F(PopUp, ShowsAttachedToItsParentAndFollowsIt)
{
    QWidget parent;
    parent.setGeometry(50, 50, 400, 300);
    parent.show();
    // Made without a parent and handed over as a raw pointer. It ends up as the scroll area's
    // widget, and a QScrollArea owns the widget it is given.
    auto* content = new QLabel(QStringLiteral("Wrong password"));
    GUIPopUpWindowController popUp(content, QRectF(100, 100, 200, 50), QPointF(80, 170), &parent,
                                   false);
    PopUpDelegate_t delegate;
    popUp.setDelegate(&delegate);
    // Constructing the controller does not build the window yet; showWindow() does so on demand.
    EXPECT_FALSE(popUp.isWindowLoaded());
    popUp.showWindow();
    QWidget& window = popUp.window();
    EXPECT_TRUE(window.isVisible());
    // The window covers both the rectangle and the callout: x from 80 to 300 and y from 100 to
    // 170.
    EXPECT_EQ(QRect(80, 100, 220, 70), window.geometry());
    EXPECT_EQ(content, popUp.scrollView()->widget());
    EXPECT_EQ(QRect(20, 0, 200, 50), popUp.scrollView()->geometry());
    // The view counts y upwards while the widgets count it downwards. The bubble fills the upper
    // 50 of 70, so the scroll area has y 0 and the bubble y 20, and the callout at the lower left
    // is (0, 0).
    EXPECT_EQ(QRectF(20, 20, 200, 50), popUp.popUpView()->bubbleRect());
    EXPECT_EQ(QPointF(0, 0), popUp.popUpView()->calloutPoint());
    EXPECT_TRUE(popUp.isChildOfParentWindow());

    // The pop-up has to move by the same (10, 20) as its parent, from (80, 100) to (90, 120).
    parent.setGeometry(parent.geometry().translated(10, 20));
    EXPECT_EQ(QPoint(90, 120), window.geometry().topLeft());

    // With all durations at 0 the close is complete when the call returns, so hiding, detaching
    // and the single delegate call can be checked at once.
    popUp.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(popUp.isChildOfParentWindow());
    EXPECT_EQ(1, delegate.closed);
}

TEST_F(PopUp, ClosesOnLosingTheFocusOnlyWhenAsked)
{
    for (const bool closeOnResign : {false, true})
    {
        GUIPopUpWindowController popUp(new QLabel, QRectF(0, 0, 100, 40), QPointF(50, 60), nullptr,
                                       closeOnResign);
        popUp.showWindowWithoutAnimation();
        // The event is sent by hand, which makes the test independent of how the platform hands
        // out the focus.
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(&popUp.window(), &deactivate);
        EXPECT_EQ(!closeOnResign, popUp.window().isVisible()) << closeOnResign;
    }
}

TEST_F(PopUp, SurvivesAParentClosedFirst)
{
    auto parent = std::make_unique<QWidget>();
    parent->show();
    GUIPopUpWindowController popUp(new QLabel, QRectF(0, 0, 100, 40), QPointF(50, 60), parent.get(),
                                   false);
    popUp.showWindow();
    EXPECT_TRUE(popUp.isChildOfParentWindow());
    // Destroying the parent must neither take the pop-up's window with it nor leave a stale
    // pointer behind. The close and the new show afterwards run without any parent.
    parent.reset();
    EXPECT_EQ(nullptr, popUp.parentWindow());
    EXPECT_FALSE(popUp.isChildOfParentWindow());
    popUp.close();
    popUp.showWindow();
    EXPECT_TRUE(popUp.window().isVisible());
}

TEST_F(PopUp, FadesInAndOutAndTheCloseButtonFades)
{
    // Long enough that no fade ends during the test, so the states in between can be observed.
    gui::AnimationDurations().windowFadeIn = 10;
    gui::AnimationDurations().windowFadeOut = 10;
    gui::AnimationDurations().windowFadeOutClose = 10;
    GUIPopUpWindowController popUp(new QLabel, QRectF(0, 0, 100, 40), QPointF(50, 60), nullptr,
                                   false);
    popUp.showWindow();
    QWidget& window = popUp.window();
    EXPECT_TRUE(window.isVisible());
    EXPECT_LT(window.windowOpacity(), 0.1) << "starts transparent";
    // A half-way opacity set by hand tells the two outcomes apart: a restarted fade would drop it
    // to about 0.
    window.setWindowOpacity(0.5);
    popUp.showWindow();
    EXPECT_NEAR(0.5, window.windowOpacity(), 0.01) << "an open window does not fade in again";

    // Closing the widget itself, as a window system would, has to start the fade too instead of
    // hiding the window at once. closeWithoutAnimation() then cuts the running fade short, and a
    // further close() finds nothing left to do.
    window.close();
    EXPECT_TRUE(window.isVisible()) << "the close request waits for the fade";
    popUp.closeWithoutAnimation();
    EXPECT_FALSE(window.isVisible());
    popUp.close();
    EXPECT_FALSE(window.isVisible());
}

// Overrides the loading step without calling the inherited one.
class Unawake_t : public GUIPopUpWindowController
{
public:
    using GUIPopUpWindowController::GUIPopUpWindowController;

protected:
    // Since the inherited step is left out, the base class does not learn that loading took place
    // and awakeFromNibCalled() stays false.
    void awakeFromNib() override {}
};

TEST_F(PopUp, ANotAwakeControllerShowsAndClosesAtOnce)
{
    // The durations are long on purpose: full opacity right after showing and a hidden window
    // right after closing prove that both fades were skipped, not merely quick.
    gui::AnimationDurations().windowFadeIn = 10;
    gui::AnimationDurations().windowFadeOutClose = 10;
    Unawake_t popUp(new QLabel, QRectF(0, 0, 100, 40), QPointF(50, 60), nullptr, false);
    popUp.showWindow();
    EXPECT_FALSE(popUp.awakeFromNibCalled());
    EXPECT_DOUBLE_EQ(1.0, popUp.window().windowOpacity());
    EXPECT_TRUE(popUp.window().isVisible());
    popUp.close();
    EXPECT_FALSE(popUp.window().isVisible());
}

TEST_F(PopUp, PointerWindowShowsSlidesAndClosesOnItsTimers)
{
    QWidget parent;
    parent.show();
    gui::GUIPointerWindowController pointer(QStringLiteral("Title"), QStringLiteral("Info"),
                                            QPointF(10, 100), QPointF(200, 150), 2.0, &parent);
    QWidget& window = pointer.window();
    EXPECT_TRUE(window.isVisible());
    // The given point is where the middle of the window's left edge goes, hence y plus half the
    // height.
    EXPECT_EQ(QPoint(10, 100), QPoint(window.x(), window.y() + window.height() / 2));
    EXPECT_EQ(&parent, window.parentWidget());
    // The slide's timer is much shorter than the closing one, so the window moves before it goes
    // away. The test reads the intervals and calls the steps itself instead of waiting.
    EXPECT_EQ(100, pointer.moveTimer().interval());
    EXPECT_EQ(3100, pointer.closeTimer().interval());
    EXPECT_TRUE(pointer.closeTimer().isActive());
    pointer.moveToEndPoint();
    EXPECT_EQ(QPoint(200, 150), QPoint(window.x(), window.y() + window.height() / 2));
    pointer.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(nullptr, window.parentWidget()) << "closing detaches the window";
    // A window still among the parent's children would be deleted together with the parent.
    EXPECT_FALSE(parent.findChildren<QWidget*>().contains(&window));
}

TEST_F(PopUp, PointerWindowDetachesBeforeItFadesOut)
{
    // Times above 0 keep the fade running after close() returns, which leaves a moment in which
    // the parent can go away.
    gui::AnimationDurations().windowFadeOut = 0.4;
    gui::AnimationDurations().windowFadeOutClose = 0.5;
    auto parent = std::make_unique<QWidget>();
    parent->show();
    gui::GUIPointerWindowController pointer(QStringLiteral("Title"), QStringLiteral("Info"),
                                            QPointF(10, 100), QPointF(200, 150), 2.0, parent.get());
    QWidget& window = pointer.window();
    const QRect frame = window.geometry();
    pointer.close();
    // Changing a QWidget's parent hides it and can move it. The window therefore has to be visible
    // again at its old place for the fade to be seen.
    EXPECT_TRUE(window.isVisible()) << "still fading";
    EXPECT_EQ(frame, window.geometry());
    parent.reset();
    EXPECT_TRUE(pointer.isWindowLoaded()) << "the parent no longer owns it";
}
} // namespace
