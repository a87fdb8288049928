// The framework under the families: calls across threads, their failures and the threads.

#include "thr_TestThread.h"

#include "GLO/glo_Blackbox.h"
#include "GLO/tests/glo_ReportedErrors.h"
#include "THR/thr_LocalPort.h"
#include "THR/thr_ProgressReporter.h"
#include "THR/thr_Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>

namespace
{
using namespace thr;
using namespace thr::test;

// A reporter on the main thread whose queries fail.
class FailingReporter_t : public ProgressReporter_t
{
public:
    // The two queries fail with different types, an exception of the library with a reason and a
    // plain standard one, to show that both reach the caller as an Exception_t with their text.
    std::uint32_t GetTotal() const override
    {
        throw glo::Exception_t(__FILE__, __LINE__, L"no total", "", false);
    }
    std::uint32_t GetCompleted() const override { throw std::runtime_error("no count"); }
    void Increment(const std::uint32_t& step) override { completed += step; }
    std::uint32_t completed = 0;
};

// A proxy of a main-thread reporter, popped and used on a thread of its own.
class OtherThread : public testing::Test
{
protected:
    void PopProxy(const ProgressReporterIntf_t& reporter)
    {
        Stack_t address;
        address << reporter;
        // The task outlives this call, so it holds its own copy of the stack, and it is mutable
        // because popping changes that copy. PopProxy returns before the proxy is ready; tasks
        // posted later to the same loop come after it.
        mThread.Loop()->PostTask(
            [this, address]() mutable
            {
                mProxy.Set(new ProgressReporterProxy_t);
                address >> *mProxy;
            });
    }

    // Runs the query on the other thread while this one serves its calls; the text of the
    // Exception_t it raised, if any.
    std::optional<std::wstring> Query(std::uint32_t (ProgressReporterIntf_t::*query)() const)
    {
        std::atomic<bool> done{false};
        std::optional<std::wstring> failure;
        mThread.Loop()->PostTask(
            [&]
            {
                try
                {
                    ((*mProxy).*query)();
                }
                catch (const Exception_t& e)
                {
                    failure = e.Reason();
                }
                // Set last: once the main thread sees the flag, the failure text has been written
                // and the references captured by the task are no longer used.
                done = true;
            });
        // A synchronous call waits for the main thread to run it, so blocking here without serving
        // the loop would leave both threads waiting for each other.
        EXPECT_TRUE(ServeUntil([&] { return done.load(); }));
        return failure;
    }

    ~OtherThread() override
    {
        // The proxy is released on the thread that popped it, and before the join, while that
        // thread still has a loop to run the task.
        mThread.Loop()->PostTask([this] { mProxy.Set(nullptr); });
        mThread.Join();
    }

    LoopThread_t mThread;
    glo::SmartPtr_t<ProgressReporterIntf_t> mProxy;
};

TEST_F(OtherThread, AFailingSynchronousCallRaisesOnTheCallersSide)
{
    glo::SmartPtr_t<FailingReporter_t> reporter(new FailingReporter_t);
    PopProxy(*reporter);
    // The capture spans both queries, because the failures are logged while the calls are being
    // served.
    testing::internal::CaptureStderr();
    const auto failed = Query(&ProgressReporterIntf_t::GetTotal);
    const auto thrown = Query(&ProgressReporterIntf_t::GetCompleted);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(*failed, L"no total");
    ASSERT_TRUE(thrown.has_value());
    EXPECT_EQ(*thrown, L"no count");
    EXPECT_NE(log.find("Exception thrown at"), std::string::npos);
}

TEST_F(OtherThread, ACallForAnObjectThatIsGoneFailsOrIsDropped)
{
    // Held to the end so that the reporter is not the last object on this thread when it goes.
    glo::SmartPtr_t<DummyProgressReporter_t> keepsThePort(new DummyProgressReporter_t);
    glo::SmartPtr_t<FailingReporter_t> reporter(new FailingReporter_t);
    PopProxy(*reporter);
    // The smart pointer's own hold is not part of this count, so 1 means that the proxy's retain
    // has arrived. Letting the reporter go earlier would test a proxy that was never bound.
    ASSERT_TRUE(ServeUntil([&] { return reporter->RetainCount() == 1; }));
    reporter.Set(nullptr);
    // A synchronous caller waits for an answer, so it has to be told that the object is gone.
    EXPECT_TRUE(Query(&ProgressReporterIntf_t::GetTotal).has_value());
    std::atomic<bool> sent{false};
    mThread.Loop()->PostTask(
        [&]
        {
            // An asynchronous call has no answer to wait for. The flag after it is reached only if
            // the call returns without throwing.
            mProxy->Increment(1);
            sent = true;
        });
    EXPECT_TRUE(ServeUntil([&] { return sent.load(); }));
}

TEST_F(OtherThread, AsynchronousCallsAreNotedInTheBlackBoxOnTheMainThread)
{
    glo::SmartPtr_t<FailingReporter_t> reporter(new FailingReporter_t);
    PopProxy(*reporter);
    mThread.Loop()->PostTask([&] { mProxy->Increment(7); });
    // The call returns on the other thread before it has run here, so the loop is served until its
    // effect shows.
    ASSERT_TRUE(ServeUntil([&] { return reporter->completed == 7; }));
    // The entry names the function by number; 8 is Increment, the call made above.
    EXPECT_NE(glo::Blackbox().CurrentText().find(
                  "Calling function 8 on object thr::ProgressReporterRef_t\n"),
              std::string::npos);
}

TEST(Object, ReleasingMoreThanRetainedThrows)
{
    glo::SmartPtr_t<DummyProgressReporter_t> reporter(new DummyProgressReporter_t);
    reporter->Retain();
    reporter->Release();
    // One Retain and one Release bring the count back to zero. The smart pointer still holds the
    // object but adds nothing to the count, so one more Release has nothing to take away.
    EXPECT_THROW(reporter->Release(), Exception_t);
}

TEST(Object, ItsFunctorStaysCancelledOnceItSawACancel)
{
    glo::SmartPtr_t<DummyProgressReporter_t> reporter(new DummyProgressReporter_t);
    // Stands in for a proxy: with a count of zero the functor would read as cancelled from the
    // start.
    reporter->Retain();
    const CancelRequestedFunctor_t& cancel = reporter->Functor();
    EXPECT_FALSE(cancel());
    // A request made before the poll, while idle, is cleared by it.
    reporter->RequestCancel();
    EXPECT_FALSE(cancel());
    // No proxy left reads as cancelled, and stays so without asking the object again.
    reporter->Release();
    EXPECT_TRUE(cancel());
    reporter->Retain();
    EXPECT_TRUE(cancel());
    // The clone of a functor bound to an object keeps the cancelled state, unlike the clone of an
    // unbound one.
    EXPECT_TRUE((*cancel.Clone())());
    // Clears the remembered cancel. The count is 1 again by now, so the next poll finds no reason
    // to report one.
    reporter->ResetCancel();
    EXPECT_FALSE(cancel());
}

TEST(Proxy, ANullPointerTravelsAsOneZeroByteAndReleasesTheReceiversObject)
{
    Stack_t stack;
    stack << glo::SmartPtr_t<ProgressReporterIntf_t>();
    EXPECT_EQ(stack.Bytes(), std::vector<std::uint8_t>{0});
    // Starts out holding an object, to show that popping a null pointer replaces it and does not
    // leave it in place.
    glo::SmartPtr_t<ProgressReporterIntf_t> received(new ProgressReporterProxy_t);
    stack >> received;
    EXPECT_EQ(received.Get(), nullptr);
    EXPECT_TRUE(stack.Empty());
}

TEST(Proxy, OneNeverPoppedSendsNothingWhenDestroyed)
{
    glo::SmartPtr_t<ProgressReporterIntf_t> proxy(new ProgressReporterProxy_t);
    // A proxy gets its address by being popped; without one a call has nowhere to go and throws,
    // and the destructor below must stay silent.
    EXPECT_THROW(proxy->Increment(1), Exception_t);
    proxy.Set(nullptr);
}

// Set after the port name is written, so a thread that sees true can read the name without a lock.
std::atomic<bool> gThrown{false};
std::wstring gPortName;

void ThrowingEntry(Stack_t&)
{
    // The thread's port is pushed and popped again as text, which yields the name to look it up
    // by.
    Stack_t name;
    LocalPort_t::GetLocalPort().Push(name);
    name >> gPortName;
    gThrown = true;
    throw Exception_t(__FILE__, __LINE__);
}

TEST(StartThread, ReportsWhatLeavesTheThreadAndReleasesItsPort)
{
    const glo::test::ReportedErrors_t reports;
    Stack_t arguments;
    StartThread(&ThrowingEntry, arguments);
    const auto portIsGone = []
    {
        if (!gThrown)
            return false;
        // Opening the port by name succeeds as long as it exists, so an exception is the sign that
        // it is gone. The thread ends in its own time, hence the polling.
        try
        {
            MessagePort_t port(gPortName);
            return false;
        }
        catch (const Exception_t&)
        {
            return true;
        }
    };
    EXPECT_TRUE(ServeUntil(portIsGone));
    // Matched up to the file name only, so the test does not depend on where in the file the throw
    // stands.
    EXPECT_TRUE(reports.Has("Exception thrown at " + std::string(__FILE__) + ", "));
}
} // namespace
