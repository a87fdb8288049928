// The navigation stack: pushes, pops, the back button, action views, modal freeze, slides.

#include "GUI/gui_NavigationViewController.h"
#include "GUI/gui_GUIUtilities.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace
{
using gui::GUINavigationViewController;

// Logs both notifications in one list, so the order of will and did can be checked along with the
// views.
class NavigationDelegate_t : public gui::GUINavigationDelegate
{
public:
    void navigationViewWillSwitchFrom(QWidget* oldView, QWidget* newView) override
    {
        calls.push_back({"will", oldView, newView});
    }
    void navigationViewDidSwitchFrom(QWidget* oldView, QWidget* newView) override
    {
        calls.push_back({"did", oldView, newView});
    }

    // Holds the views' addresses just for comparison and doesn't dereference them, so a record
    // stays usable after its view has been deleted.
    struct Call_t
    {
        std::string what;
        QWidget* from;
        QWidget* to;
        bool operator==(const Call_t&) const = default;
    };
    std::vector<Call_t> calls;
};

// The animation durations are global. They are copied before being changed and put back in the
// destructor, or later tests would run with zero durations. Zero makes a switch finish inside the
// call, so results can be checked without waiting.
class Navigation : public ::testing::Test
{
protected:
    Navigation() : saved(gui::AnimationDurations())
    {
        gui::AnimationDurations().navigationSlide = 0;
        gui::AnimationDurations().viewExchange = 0;
        nav.view().resize(300, 200);
        nav.bar().resize(300, 30);
        nav.setDelegate(&delegate);
    }
    ~Navigation() override { gui::AnimationDurations() = saved; }

    gui::AnimationDurations_t saved;
    GUINavigationViewController nav;
    NavigationDelegate_t delegate;
};

// With three levels the title shows the top one, Day 1, and the back button the one below, Trips.
// The first push has no view to leave and so reports nothing; each later push or pop reports will,
// then did.
TEST_F(Navigation, PushesAndPopsLevelsWithTheBackButtonTitledByTheLevelBelow)
{
    auto* a = new QWidget;
    auto* b = new QWidget;
    auto* c = new QWidget;
    nav.push(a, QStringLiteral("Collections"));
    EXPECT_TRUE(delegate.calls.empty()) << "the first push shows at once";
    EXPECT_EQ(QRect(0, 0, 300, 200), a->geometry());
    EXPECT_DOUBLE_EQ(0, nav.backButtonAlpha());
    nav.push(a, QStringLiteral("Again"));
    // The repeated push is dropped as a whole: its new title isn't taken over either.
    EXPECT_EQ(1, nav.levelCount()) << "pushing the top view does nothing";
    EXPECT_EQ(QStringLiteral("Collections"), nav.titleLabel().text());

    nav.push(b, QStringLiteral("Trips"));
    nav.push(c, QStringLiteral("Day 1"));
    EXPECT_EQ(3, nav.levelCount());
    EXPECT_EQ(c, nav.currentView());
    EXPECT_EQ(a, nav.baseView());
    EXPECT_EQ(QStringLiteral("Trips"), nav.backButton().text());
    EXPECT_DOUBLE_EQ(1, nav.backButtonAlpha());
    EXPECT_EQ(QStringLiteral("Day 1"), nav.titleLabel().text());
    // isVisibleTo is used because the navigation view itself hasn't been shown, and isVisible
    // would be false for all its children.
    EXPECT_FALSE(b->isVisibleTo(&nav.view())) << "levels below the top are hidden";
    EXPECT_EQ((std::vector<NavigationDelegate_t::Call_t>{
                  {"will", a, b}, {"did", a, b}, {"will", b, c}, {"did", b, c}}),
              delegate.calls);

    delegate.calls.clear();
    // pop hands the level over to the caller. The view loses its parent and lives as long as the
    // returned item.
    std::unique_ptr<gui::GUIStackItem> popped = nav.pop();
    ASSERT_TRUE(popped);
    EXPECT_EQ(c, popped->view());
    EXPECT_EQ(nullptr, c->parentWidget()) << "the popped item holds it now";
    EXPECT_EQ(QRect(0, 0, 300, 200), b->geometry());
    EXPECT_TRUE(b->isVisibleTo(&nav.view()));
    EXPECT_EQ(QStringLiteral("Collections"), nav.backButton().text());
    EXPECT_EQ(QStringLiteral("Trips"), nav.titleLabel().text());
    EXPECT_EQ((std::vector<NavigationDelegate_t::Call_t>{{"will", c, b}, {"did", c, b}}),
              delegate.calls);

    nav.backClicked();
    EXPECT_EQ(1, nav.levelCount());
    // The base level can't be popped: the call returns null and the stack keeps its view.
    EXPECT_EQ(nullptr, nav.pop()) << "one level stays";
    EXPECT_EQ(a, nav.currentView());
    EXPECT_DOUBLE_EQ(0, nav.backButtonAlpha());
}

// The bar is 300 × 30, so an action view 60 wide goes to x 240 and its height is stretched from 10
// to 30. An action view shows while its level is on top and returns when the level above is
// popped.
TEST_F(Navigation, ActionViewsBelongToTheirLevel)
{
    auto* action1 = new QPushButton(QStringLiteral("Edit"));
    action1->resize(60, 10);
    auto* action2 = new QPushButton(QStringLiteral("Share"));
    action2->resize(50, 10);
    nav.push(new QWidget, QStringLiteral("One"), action1);
    EXPECT_EQ(QRect(240, 0, 60, 30), action1->geometry()) << "right-aligned, full bar height";
    nav.push(new QWidget, QStringLiteral("Two"), action2);
    EXPECT_FALSE(action1->isVisibleTo(&nav.bar()));
    EXPECT_TRUE(action2->isVisibleTo(&nav.bar()));
    const QPointer<QWidget> gone(action2);
    // The popped item owns both the level's view and its action view, so resetting it deletes the
    // button that the QPointer watches.
    nav.pop().reset();
    EXPECT_TRUE(action1->isVisibleTo(&nav.bar()));
    EXPECT_TRUE(gone.isNull()) << "dropping the popped item deletes its views";
}

// While modal, push, pop and a new base are ignored without an error, and the stack keeps its two
// levels. Ending the modal state shows the back button and the action view again.
TEST_F(Navigation, AModalStackIgnoresChangesAndHidesBackAndActionViews)
{
    auto* action = new QWidget;
    nav.push(new QWidget, QStringLiteral("One"));
    nav.push(new QWidget, QStringLiteral("Two"), action);
    nav.setIsModal(true);
    EXPECT_FALSE(nav.backButton().isVisibleTo(&nav.bar()));
    EXPECT_FALSE(action->isVisibleTo(&nav.bar()));
    auto* ignored = new QWidget;
    nav.push(ignored, QStringLiteral("Three"));
    nav.showNewBaseView(ignored, QStringLiteral("Base"));
    EXPECT_EQ(nullptr, nav.pop());
    EXPECT_EQ(2, nav.levelCount());
    // The refused calls took no ownership of the widget, so the test has to delete it.
    delete ignored;
    nav.setIsModal(false);
    EXPECT_TRUE(nav.backButton().isVisibleTo(&nav.bar()));
    EXPECT_TRUE(action->isVisibleTo(&nav.bar()));
}

// The new base is also the bottom view of the old stack. It must be taken out before the old
// levels are deleted, or it would be destroyed with them; the other view, which isn't reused, does
// go.
TEST_F(Navigation, ANewBaseReplacesTheStackWithoutTellingTheDelegate)
{
    auto* first = new QWidget;
    const QPointer<QWidget> second(new QWidget);
    nav.push(first, QStringLiteral("One"));
    nav.push(second, QStringLiteral("Two"));
    delegate.calls.clear();
    nav.showNewBaseView(first, QStringLiteral("Base"));
    EXPECT_EQ(1, nav.levelCount());
    EXPECT_EQ(first, nav.currentView()) << "a view of the old stack may become the base";
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_DOUBLE_EQ(0, nav.backButtonAlpha());
    EXPECT_EQ(QStringLiteral("Base"), nav.titleLabel().text());
}

TEST_F(Navigation, SlidesTakeTheirTimeAndReportTheSwitchAtTheEnd)
{
    // The duration is in seconds: 0.05 is 50 ms, long enough to look at the state during the
    // slide.
    gui::AnimationDurations().navigationSlide = 0.05;
    auto* a = new QWidget;
    auto* b = new QWidget;
    nav.push(a, QStringLiteral("One"));
    nav.push(b, QStringLiteral("Two"));
    EXPECT_EQ(300, b->x()) << "starts right of the visible area";
    // Only will has been reported so far; did follows when the slide ends. The wait below runs the
    // event loop, which the animation needs to advance.
    EXPECT_EQ(1u, delegate.calls.size());
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.calls.size() == 2; }, 2000));
    EXPECT_EQ(0, b->x());
    // The view that is left ends one full width to the left, at −300, and is then hidden.
    EXPECT_EQ(-300, a->x());
    EXPECT_FALSE(a->isVisibleTo(&nav.view()));

    // The back button keeps the leaving level until its slide has ended.
    const QPointer<QWidget> leaving(b);
    nav.backClicked();
    EXPECT_EQ(-300, a->x()) << "comes back from the left";
    // 10 ms is well within the 50 ms slide. The assertion after it guards the next line, which
    // dereferences the pointer.
    QTest::qWait(10);
    ASSERT_FALSE(leaving.isNull()) << "still sliding out";
    EXPECT_TRUE(leaving->isVisible() || leaving->isVisibleTo(&nav.view()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.calls.size() == 4; }, 2000));
    EXPECT_EQ((NavigationDelegate_t::Call_t{"did", b, a}), delegate.calls.back());
    // Waited for separately, because the leaving view may still exist when did is reported.
    EXPECT_TRUE(QTest::qWaitFor([&] { return leaving.isNull(); }, 2000)) << "then it goes";
    EXPECT_EQ(0, a->x());
}
} // namespace
