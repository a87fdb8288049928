// A message round trip between two threads through message ports, beside a plain mutex and
// condition-variable ping-pong of the same payload.

#include "THR/thr_MessagePort.h"
#include "THR/thr_RunLoop.h"

#include "bench_Main.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace
{
const std::string gcPayload(64, 'p');

// Sends every message straight back to its sender.
class Echo_t : public thr::MessageHandlerIntf_t
{
public:
    // Runs on the worker thread, inside its message loop. The reply keeps the id and goes to the
    // port name that came with the message, so the echo needs no knowledge of its callers.
    void ProcessMessage(thr::Stack_t& stack, std::uint32_t id, const std::wstring& sender) override
    {
        std::string payload;
        stack >> payload;
        thr::Stack_t reply;
        reply << payload;
        port->SendStack(id, reply, sender);
    }

    std::unique_ptr<thr::MessagePort_t> port;
};

// `replied` can be a plain bool: the handler runs inside the caller's own message loop, on the
// thread that tests it.
class Receiver_t : public thr::MessageHandlerIntf_t
{
public:
    void ProcessMessage(thr::Stack_t& stack, std::uint32_t, const std::wstring&) override
    {
        stack >> payload;
        replied = true;
    }

    std::string payload;
    bool replied = false;
};

void PortRoundTrip(benchmark::State& state)
{
    Echo_t echo;
    std::atomic<bool> stop{false};
    std::promise<std::wstring> name;
    std::thread worker(
        [&]
        {
            // Created, used and destroyed on the worker, whose loop serves it. The name is
            // published afterwards, so the caller cannot send before the port exists.
            echo.port = std::make_unique<thr::MessagePort_t>(&echo);
            name.set_value(echo.port->Name());
            while (!stop.load())
                thr::ProcessMessageWithInfiniteWait();
            echo.port.reset();
        });
    const std::wstring echoName = name.get_future().get();

    Receiver_t receiver;
    const thr::MessagePort_t port(&receiver);
    for (auto _ : state)
    {
        thr::Stack_t stack;
        stack << gcPayload;
        // Cleared before sending; otherwise the loop below would see the previous reply and end at
        // once.
        receiver.replied = false;
        port.SendStack(100, stack, echoName);
        // A loop, since a processed message need not be the reply.
        while (!receiver.replied)
            thr::ProcessMessageWithInfiniteWait();
        benchmark::DoNotOptimize(receiver.payload);
    }

    // A last message wakes the worker to see the stop flag.
    stop.store(true);
    thr::Stack_t last;
    last << gcPayload;
    port.SendStack(100, last, echoName);
    worker.join();
    // The worker echoes the last message too. After the join that reply has been sent, and it is
    // taken here while the receiver still exists.
    thr::ProcessMessageWithNoWait();
}

void MutexPingPong(benchmark::State& state)
{
    std::mutex mutex;
    std::condition_variable toWorker;
    std::condition_variable toCaller;
    std::string request;
    std::string reply;
    bool requested = false;
    bool replied = false;
    bool stop = false;
    std::thread worker(
        [&]
        {
            std::unique_lock lock(mutex);
            for (;;)
            {
                // The predicate covers spurious wakeups and a notification sent before the wait
                // began.
                toWorker.wait(lock, [&] { return requested || stop; });
                if (stop)
                    return;
                requested = false;
                reply = request;
                replied = true;
                toCaller.notify_one();
            }
        });

    for (auto _ : state)
    {
        // Held for the whole iteration except inside wait, so the worker can take the request just
        // when the caller is waiting.
        std::unique_lock lock(mutex);
        request = gcPayload;
        requested = true;
        toWorker.notify_one();
        toCaller.wait(lock, [&] { return replied; });
        // Reset under the lock, or the next wait would pass with the old reply.
        replied = false;
        benchmark::DoNotOptimize(reply);
    }

    {
        // Set under the mutex, so the change cannot fall between the worker's test of its
        // predicate and its going to sleep.
        const std::lock_guard lock(mutex);
        stop = true;
    }
    toWorker.notify_one();
    worker.join();
}
} // namespace

// Wall time is measured because much of a round trip is spent waiting for the other thread, which
// the caller's CPU time would miss.
BENCHMARK(PortRoundTrip)->UseRealTime();
BENCHMARK(MutexPingPong)->UseRealTime();

KELVANE_BENCH_MAIN(MessagePort)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
