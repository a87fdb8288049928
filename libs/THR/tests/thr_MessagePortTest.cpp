/*
 * Sends stacks of bytes between message ports by port name and checks who receives them, on which
 * thread and in what order. A port hands a message to its handler when the thread that made the
 * port serves its run loop, so a test that sends to its own port must serve the loop before it
 * looks. A recording handler keeps what arrives and can react to it, and a helper puts a second
 * port on a worker thread, so replies, nested serving, exceptions, vanished ports and full queues
 * can all be observed from the test's thread.
 */
#include "THR/thr_MessagePort.h"
#include "WIN/win_Thread.h"
#include "thr_TestThread.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

using namespace std::chrono_literals;
using thr::RunLoop_t;

namespace
{
// Records every message it gets and runs an optional reaction on the port's thread.
class Recorder_t : public thr::MessageHandlerIntf_t
{
public:
    struct Message_t
    {
        std::uint32_t id;
        std::vector<std::uint8_t> bytes;
        std::wstring sender;
        // The thread that ran the handler, not the one that sent; tests compare it with their own
        // thread id.
        std::uint32_t thread;
    };

    void ProcessMessage(thr::Stack_t& stack, std::uint32_t id, const std::wstring& sender) override
    {
        // Recorded before the reaction runs: the reaction may pop the stack empty, send a reply or
        // throw, and the message must be on the list in each case.
        messages.push_back({id, stack.Bytes(), sender, win::GetThreadId()});
        if (react)
            react(stack, id, sender);
    }

    std::vector<Message_t> messages;
    std::function<void(thr::Stack_t&, std::uint32_t, const std::wstring&)> react;
};

// A port made and destroyed on a worker thread.
struct WorkerPort_t
{
    // The set-up runs on the worker once the port and its name exist. Tests read the name right
    // after construction, so they rely on the thread having finished this function by then.
    explicit WorkerPort_t(std::function<void()> setUp = {})
        : worker(
              [this, setUp = std::move(setUp)]
              {
                  port = std::make_unique<thr::MessagePort_t>(&handler);
                  name = port->Name();
                  if (setUp)
                      setUp();
              })
    {
    }
    ~WorkerPort_t()
    {
        worker.Join([this] { port.reset(); });
    }

    Recorder_t handler;
    std::unique_ptr<thr::MessagePort_t> port;
    std::wstring name;
    // Declared last because its thread writes to the members above, which must be constructed
    // before it starts.
    thr::test::LoopThread_t worker;
};
} // namespace

TEST(MessagePort, CarriesAStackToThePortsThreadAndTheReplyBack)
{
    WorkerPort_t echo;
    echo.handler.react = [&](thr::Stack_t& stack, std::uint32_t id, const std::wstring& sender)
    {
        std::wstring text;
        stack >> text;
        thr::Stack_t reply;
        reply << text + L" back";
        // Sent through the worker's own port, so the reply's sender is the echo port's name, and
        // 100 + 200 gives the id 300 checked below.
        echo.port->SendStack(id + 200, reply, sender);
    };
    Recorder_t mine;
    const thr::MessagePort_t port(&mine);

    thr::Stack_t stack;
    stack << std::wstring(L"there");
    port.SendStack(100, stack, echo.name);
    // The reply is delivered on this thread, so nothing arrives unless the loop is served here.
    ASSERT_TRUE(thr::test::ServeUntil([&] { return !mine.messages.empty(); }));

    // The worker records its message before it sends the reply. Once the reply is here, its list
    // can be read without a lock.
    ASSERT_EQ(echo.handler.messages.size(), 1u);
    EXPECT_EQ(echo.handler.messages[0].id, 100u);
    EXPECT_EQ(echo.handler.messages[0].sender, port.Name());
    EXPECT_NE(echo.handler.messages[0].thread, win::GetThreadId());
    ASSERT_EQ(mine.messages.size(), 1u);
    EXPECT_EQ(mine.messages[0].id, 300u);
    EXPECT_EQ(mine.messages[0].sender, echo.name);
    EXPECT_EQ(mine.messages[0].thread, win::GetThreadId());
    thr::Stack_t reply(mine.messages[0].bytes);
    std::wstring text;
    reply >> text;
    EXPECT_EQ(text, L"there back");
}

TEST(MessagePort, EveryLocalPortHasANameOfItsOwn)
{
    const thr::MessagePort_t a(nullptr);
    const thr::MessagePort_t b(nullptr);
    EXPECT_NE(a.Name(), b.Name());
    // With a start position of 0, rfind can match at the very beginning only, which makes this a
    // prefix test.
    EXPECT_EQ(a.Name().rfind(L"com.orvelt.Kelvane.", 0), 0u);
}

TEST(MessagePort, HandlersRunReentrantlyWhenTheyServeTheirLoop)
{
    Recorder_t handler;
    const thr::MessagePort_t port(&handler);
    std::vector<std::uint32_t> order;
    handler.react = [&](thr::Stack_t&, std::uint32_t id, const std::wstring&)
    {
        order.push_back(id);
        if (id == 1)
        {
            thr::ProcessMessageWithInfiniteWait();
            order.push_back(10);
        }
    };
    // Both messages are queued before the loop is served, so the wait inside the first handler has
    // the second to end on: 1 is noted, 2 runs nested, and 10 follows when the first handler
    // resumes.
    for (std::uint32_t id : {1u, 2u})
    {
        thr::Stack_t stack;
        port.SendStack(id, stack, port.Name());
    }
    thr::ProcessMessageWithInfiniteWait();
    EXPECT_EQ(order, (std::vector<std::uint32_t>{1, 2, 10}));
}

TEST(MessagePort, AHandlerThatThrowsIsLoggedAndLaterMessagesStillArrive)
{
    Recorder_t handler;
    const thr::MessagePort_t port(&handler);
    handler.react = [](thr::Stack_t&, std::uint32_t id, const std::wstring&)
    {
        if (id == 1)
            throw thr::Exception_t(__FILE__, __LINE__, L"failed");
    };
    thr::Stack_t first;
    port.SendStack(1, first, port.Name());
    thr::Stack_t second;
    port.SendStack(2, second, port.Name());
    thr::ProcessMessageWithNoWait();
    ASSERT_EQ(handler.messages.size(), 2u);
    EXPECT_EQ(handler.messages[1].id, 2u);
}

TEST(MessagePort, SendingToAPortThatIsGoneFailsAtOnce)
{
    const thr::MessagePort_t mine(nullptr);
    std::wstring ended;
    {
        WorkerPort_t worker;
        // Copied out, since the name must outlive the port it belonged to.
        ended = worker.name;
    }
    thr::Stack_t stack;
    EXPECT_THROW(mine.SendStack(100, stack, ended), thr::Exception_t);
    EXPECT_THROW(mine.SendStack(100, stack, L"no such port"), thr::Exception_t);
    // Opening a port by a name that is gone fails in the constructor already, before anything is
    // sent.
    EXPECT_THROW(thr::MessagePort_t{ended}, thr::Exception_t);

    // A thread that ends without destroying its port.
    std::unique_ptr<thr::MessagePort_t> leftOver;
    // The port object outlives its thread here, so its name can still be read; the send must fail
    // because the thread has ended, not because the port was destroyed.
    std::thread([&] { leftOver = std::make_unique<thr::MessagePort_t>(nullptr); }).join();
    EXPECT_THROW(mine.SendStack(100, stack, leftOver->Name()), thr::Exception_t);
}

TEST(MessagePort, MessagesQueuedForADestroyedPortAreDropped)
{
    Recorder_t handler;
    auto port = std::make_unique<thr::MessagePort_t>(&handler);
    thr::Stack_t stack;
    port->SendStack(1, stack, port->Name());
    // The handler outlives the port, so a message delivered by mistake would show up in its list.
    port.reset();
    thr::ProcessMessageWithNoWait();
    EXPECT_TRUE(handler.messages.empty());
}

TEST(MessagePort, ASenderFacingAFullQueueServesItsOwnLoopAndRetries)
{
    // The receiver serves nothing until its gate opens.
    std::mutex mutex;
    // The mutex, the condition variable and the flag are used by a task on the receiver's thread,
    // so they are declared before the receiver and destroyed after it.
    std::condition_variable changed;
    bool open = false;
    WorkerPort_t receiver(
        [&]
        {
            // Posted rather than run in place: the set-up can then return, and it is the worker's
            // loop that blocks.
            thr::RunLoop_t::Current()->PostTask(
                [&]
                {
                    std::unique_lock lock(mutex);
                    changed.wait(lock, [&] { return open; });
                });
        });

    // The sender's own message, served only while it retries, opens the gate.
    Recorder_t mine;
    const thr::MessagePort_t port(&mine);
    mine.react = [&](thr::Stack_t&, std::uint32_t, const std::wstring&)
    {
        const std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    };
    thr::Stack_t own;
    // Stays queued until this thread's loop is served, and the test never serves it itself; that
    // happens inside SendStack when the receiver's queue is full.
    port.SendStack(7, own, port.Name());

    // One message more than the queue holds, so while the receiver is blocked at least one send
    // must find it full.
    const std::uint32_t count = RunLoop_t::gcCapacity + 1;
    const auto started = RunLoop_t::Clock_t::now();
    for (std::uint32_t i = 0; i < count; ++i)
    {
        thr::Stack_t stack;
        stack << i;
        port.SendStack(100, stack, receiver.name);
    }
    EXPECT_GE(RunLoop_t::Clock_t::now() - started, 100ms);
    EXPECT_EQ(mine.messages.size(), 1u);

    // After the join the worker's list can be read here. Each message carries its index, so a
    // lost, doubled or reordered one shows as a mismatch.
    receiver.worker.Join([] {});
    ASSERT_EQ(receiver.handler.messages.size(), count);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        thr::Stack_t stack(receiver.handler.messages[i].bytes);
        std::uint32_t value = 0;
        stack >> value;
        ASSERT_EQ(value, i);
    }
}
