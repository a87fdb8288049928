/*
 * Exercises how a broadcaster treats changes to its observers while a notification is running.
 * Each observer counts its calls and can run an onEvent action, through which the tests attach,
 * detach, throw or notify again from inside a call. The rule they establish is that the round
 * under way keeps its observers, and the changes count from the next round.
 */
#include "GLO/glo_Broadcaster.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace
{
struct Observer_t
{
    // Runs after the count goes up, so a call whose action throws is counted too.
    std::function<void()> onEvent;
    int calls = 0;
    void Changed()
    {
        ++calls;
        if (onEvent)
            onEvent();
    }
};

class TestBroadcaster_t : public glo::Broadcaster_t<Observer_t>
{
public:
    void Changed()
    {
        Notify([](Observer_t& observer) { observer.Changed(); });
    }
};

// Two observers in one array, so that the first has the lower address and is called first.
struct BroadcasterTest : ::testing::Test
{
    TestBroadcaster_t broadcaster;
    Observer_t observers[3];
    Observer_t& first = observers[0];
    Observer_t& second = observers[1];
    Observer_t& extra = observers[2];
};
} // namespace

TEST_F(BroadcasterTest, ObserverDetachedByAnEarlierOneIsCalledOnceMore)
{
    broadcaster.Attach(&first);
    broadcaster.Attach(&second);
    // Runs again in the second round, when second is already detached, and must do no harm then.
    first.onEvent = [&] { broadcaster.Detach(&second); };
    broadcaster.Changed();
    EXPECT_EQ(second.calls, 1);
    broadcaster.Changed();
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(first.calls, 2);
}

TEST_F(BroadcasterTest, ObserverAttachedDuringANotificationIsCalledFromTheNextOne)
{
    // Only second is attached at the start; first has the lower address, and still must wait for
    // the next round.
    broadcaster.Attach(&second);
    second.onEvent = [&] { broadcaster.Attach(&first); };
    broadcaster.Changed();
    EXPECT_EQ(first.calls, 0);
    broadcaster.Changed();
    EXPECT_EQ(first.calls, 1);
}

TEST_F(BroadcasterTest, DetachAndAttachWithinOneNotificationLeavesTheObserverDetached)
{
    broadcaster.Attach(&first);
    broadcaster.Attach(&second);
    first.onEvent = [&]
    {
        // The two pairs use opposite orders, and both must end detached: a detach wins over an
        // attach made in the same round.
        broadcaster.Detach(&second);
        broadcaster.Attach(&second);
        broadcaster.Attach(&extra);
        broadcaster.Detach(&extra);
    };
    broadcaster.Changed();
    // Without this the second round would queue the same changes again.
    first.onEvent = nullptr;
    broadcaster.Changed();
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(extra.calls, 0);
}

TEST_F(BroadcasterTest, AttachingTwiceCallsOnceAndDetachingAStrangerChangesNothing)
{
    broadcaster.Attach(&first);
    broadcaster.Attach(&first);
    broadcaster.Detach(&second);
    broadcaster.Changed();
    EXPECT_EQ(first.calls, 1);
}

TEST_F(BroadcasterTest, DisabledBroadcasterCallsNobodyAndKeepsItsSets)
{
    broadcaster.Attach(&first);
    broadcaster.SetNotifyEnabled(false);
    // Would detach first if the disabled broadcaster called it; the count of 1 at the end shows
    // that it stayed attached.
    first.onEvent = [&] { broadcaster.Detach(&first); };
    broadcaster.Changed();
    EXPECT_EQ(first.calls, 0);
    broadcaster.SetNotifyEnabled(true);
    broadcaster.Changed();
    EXPECT_EQ(first.calls, 1);
}

TEST_F(BroadcasterTest, ObserverExceptionEndsTheNotificationAndReachesTheCaller)
{
    broadcaster.Attach(&first);
    broadcaster.Attach(&second);
    first.onEvent = [&]
    {
        broadcaster.Attach(&extra);
        throw std::runtime_error("observer failed");
    };
    EXPECT_THROW(broadcaster.Changed(), std::runtime_error);
    EXPECT_EQ(second.calls, 0);
    first.onEvent = nullptr;
    // Since a nested notification halts, this also shows that the exception ended the running
    // state. The attach made before the throw is kept.
    broadcaster.Changed();
    EXPECT_EQ(extra.calls, 1);
}

TEST_F(BroadcasterTest, NestedNotificationHalts)
{
    broadcaster.Attach(&first);
    first.onEvent = [&] { broadcaster.Changed(); };
    // The pattern is searched in the child's error output, so the halt has to name the header as
    // its place.
    EXPECT_DEATH(broadcaster.Changed(), "glo_Broadcaster.h");
}

TEST_F(BroadcasterTest, AttachingNullHalts)
{
    EXPECT_DEATH(broadcaster.Attach(nullptr), "glo_Broadcaster.h");
}
