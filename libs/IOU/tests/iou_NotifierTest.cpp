/*
 * Drives Notifier_t through a fake hotplug source to check which thread its callbacks run on, and
 * when. A test reports a change through the shared log, then serves the run loop; the callbacks
 * append to mCalls through their user pointer. Nothing may arrive before the loop is served, so
 * each test calls ServeLoop before it looks at the final calls.
 */
#include "IOU/iou_Notifier.h"
#include "IOU/tests/iou_FakeHotplugSource.h"
#include "THR/thr_RunLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace
{
using namespace iou;
using namespace iou::test;
using Change_t = HotplugSourceIntf_t::Change_t;

constexpr std::uint16_t gcVendor = 0x1234;

struct Call_t
{
    std::wstring kind;
    std::wstring path;
    std::thread::id thread;
};

struct Calls_t
{
    std::vector<Call_t> calls;

    static void Attached(const std::wstring& path, void* user)
    {
        static_cast<Calls_t*>(user)->calls.push_back({L"attach", path, std::this_thread::get_id()});
    }
    static void Detached(const std::wstring& path, void* user)
    {
        static_cast<Calls_t*>(user)->calls.push_back({L"detach", path, std::this_thread::get_id()});
    }
};

// Runs the current thread's loop for 20 ms. Tests that expect silence depend on this wait: a call
// that came later would go unnoticed.
void ServeLoop()
{
    thr::RunLoop_t::Current()->RunUntil(thr::RunLoop_t::Clock_t::now() +
                                        std::chrono::milliseconds(20));
}

class Notifier : public testing::Test
{
protected:
    std::unique_ptr<Notifier_t> Make(std::uint16_t vendorId)
    {
        auto notifier =
            std::make_unique<Notifier_t>(vendorId, std::make_unique<FakeHotplugSource_t>(mLog));
        notifier->SetAttachCallback(&Calls_t::Attached, &mCalls);
        notifier->SetDetachCallback(&Calls_t::Detached, &mCalls);
        return notifier;
    }

    // Shared with the fake source, so a test can still read it after the notifier, and the source
    // it owns, are gone.
    std::shared_ptr<FakeHotplugSource_t::Log_t> mLog =
        std::make_shared<FakeHotplugSource_t::Log_t>();
    Calls_t mCalls;
};

TEST_F(Notifier, ChangesReachTheCallbacksOnTheCreatingThreadsLoop)
{
    const auto notifier = Make(gcVendor);
    ASSERT_EQ(mLog->startedFor, gcVendor);

    mLog->Tell(Change_t::Attached, L"usb:1-2");
    mLog->Tell(Change_t::Detached, L"usb:1-2.4");
    EXPECT_TRUE(mCalls.calls.empty()) << "told before the loop served it";
    ServeLoop();

    ASSERT_EQ(mCalls.calls.size(), 2u);
    EXPECT_EQ(mCalls.calls[0].kind, L"attach");
    EXPECT_EQ(mCalls.calls[0].path, L"usb:1-2");
    EXPECT_EQ(mCalls.calls[1].kind, L"detach");
    EXPECT_EQ(mCalls.calls[1].path, L"usb:1-2.4");
    for (const Call_t& call : mCalls.calls)
        EXPECT_EQ(call.thread, std::this_thread::get_id());
}

// With id 0 the source is not even started, so startedFor stays empty and a reported change has
// nowhere to go.
TEST_F(Notifier, VendorIdZeroWatchesNothing)
{
    const auto notifier = Make(0);
    EXPECT_FALSE(mLog->startedFor.has_value());
    mLog->Tell(Change_t::Attached, L"usb:1-2");
    ServeLoop();
    EXPECT_TRUE(mCalls.calls.empty());
}

TEST_F(Notifier, AChangeWithoutItsCallbackTellsNothing)
{
    const auto notifier = Make(gcVendor);
    // Only the detach callback is taken away. The attach reported after the dropped detach shows
    // that later changes still come through.
    notifier->SetDetachCallback(nullptr, nullptr);
    mLog->Tell(Change_t::Detached, L"usb:1-2");
    mLog->Tell(Change_t::Attached, L"usb:1-3");
    ServeLoop();
    ASSERT_EQ(mCalls.calls.size(), 1u);
    EXPECT_EQ(mCalls.calls[0].kind, L"attach");
}

TEST_F(Notifier, DestructionStopsTheSourceAndDropsWhatIsOnItsWay)
{
    auto notifier = Make(gcVendor);
    mLog->Tell(Change_t::Attached, L"usb:1-2");
    // The change has been reported but the loop has not run yet, so destruction falls between the
    // two. A call delivered afterwards would come from a notifier that no longer exists.
    notifier.reset();
    EXPECT_TRUE(mLog->stopped);
    ServeLoop();
    EXPECT_TRUE(mCalls.calls.empty());
}
} // namespace
