// Who hears the library's notifications, and when.
#include "OFI/ofi_Broadcaster.h"

#include "OFI/tests/ofi_TestLibrary.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace
{
using namespace ofi;
using namespace ofi::test;

// Hears ListAdded and runs its action first.
class Listener_t : public Observer_t
{
public:
    // The id is recorded before the action runs, so heard also holds the id of a call whose action
    // throws or changes who is attached.
    void ListAdded(std::int32_t list) override
    {
        heard.push_back(list);
        if (action)
            action();
    }
    std::function<void()> action;
    std::vector<std::int32_t> heard;
};

// Only a geographic observer.
class Plain_t : public odb::StdObserver_t
{
public:
    void start_transaction() override { ++starts; }
    int starts = 0;
};

// Two listeners in one array, so that the first has the lower address and is called first.
struct BroadcasterTest : ::testing::Test
{
    Broadcaster_t broadcaster;
    Listener_t listeners[2];
    Listener_t& first = listeners[0];
    Listener_t& second = listeners[1];
};

TEST_F(BroadcasterTest, AGeographicObserverHearsNoLibraryNotification)
{
    Plain_t plain;
    broadcaster.Attach(&plain);
    broadcaster.Attach(&first);
    broadcaster.ListAdded(1);
    // Relay is the way to the geographic notifications: plain counts one start here, while
    // ListAdded above passes it by.
    broadcaster.Relay([](odb::Observer_t& observer) { observer.start_transaction(); });
    EXPECT_EQ(first.heard, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(plain.starts, 1);
}

TEST_F(BroadcasterTest, AttachedDuringANotificationHearsFromTheNextOne)
{
    broadcaster.Attach(&second);
    // The action runs again during ListAdded(2) and attaches first a second time; heard must still
    // be {2}, so a repeated Attach brings no second delivery.
    second.action = [&] { broadcaster.Attach(&first); };
    broadcaster.ListAdded(1);
    broadcaster.ListAdded(2);
    EXPECT_EQ(first.heard, (std::vector<std::int32_t>{2}));
}

TEST_F(BroadcasterTest, DetachedByAnotherDuringANotificationIsNotCalledAgain)
{
    broadcaster.Attach(&first);
    broadcaster.Attach(&second);
    // First is called before second, so the detach happens while second is still waiting for its
    // turn in ListAdded(1). In ListAdded(2) the action detaches an observer that is already gone,
    // which must do no harm.
    first.action = [&] { broadcaster.Detach(&second); };
    broadcaster.ListAdded(1);
    broadcaster.ListAdded(2);
    EXPECT_TRUE(second.heard.empty());
    EXPECT_EQ(first.heard, (std::vector<std::int32_t>{1, 2}));
}

TEST_F(BroadcasterTest, NothingIsDeliveredOrKeptWhileNotificationsAreOff)
{
    broadcaster.Attach(&first);
    broadcaster.SetNotifyEnabled(false);
    // This call is dropped and not queued: switching notifications on again must not deliver the 1
    // later.
    broadcaster.ListAdded(1);
    broadcaster.SetNotifyEnabled(true);
    EXPECT_TRUE(first.heard.empty());
    broadcaster.ListAdded(2);
    EXPECT_EQ(first.heard, (std::vector<std::int32_t>{2}));
}

TEST_F(BroadcasterTest, AThrowingObserverEndsTheNotificationAndLeavesTheBroadcasterReady)
{
    broadcaster.Attach(&first);
    broadcaster.Attach(&second);
    first.action = [&]
    {
        // EXPECT_TRUE does not leave the function when it fails, so the throw is reached either
        // way.
        EXPECT_TRUE(broadcaster.IsNotifyInProgress());
        throw std::runtime_error("observer");
    };
    EXPECT_THROW(broadcaster.ListAdded(1), std::runtime_error);
    EXPECT_TRUE(second.heard.empty());
    EXPECT_FALSE(broadcaster.IsNotifyInProgress());
    // An empty function makes ListAdded skip the action, so the second notification gets past
    // first and reaches second.
    first.action = nullptr;
    broadcaster.ListAdded(2);
    EXPECT_EQ(second.heard, (std::vector<std::int32_t>{2}));
}
} // namespace
