#pragma once
// The run loop of a thread: a message queue and a timer heap behind one lock. Each thread
// gets its own on first use; the main thread's can also be reached from every other thread,
// and an outside event loop can drive it through the wake hook. Tasks always run without
// the lock, so a task may serve its own loop again.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace thr
{
class RunLoop_t
{
public:
    using Clock_t = std::chrono::steady_clock;
    using Task_t = std::function<void()>;
    using TimerId_t = std::uint64_t;
    using WakeHook_t = void (*)();

    enum class PostResult_t
    {
        Queued,
        Full,
        Closed
    };

    // Messages a queue holds before their senders have to wait for room.
    static constexpr std::size_t gcCapacity = 1024;

    RunLoop_t() = default;
    ~RunLoop_t();
    RunLoop_t(const RunLoop_t&) = delete;
    RunLoop_t& operator=(const RunLoop_t&) = delete;

    // The calling thread's loop, made on first use and closed when the thread ends.
    static const std::shared_ptr<RunLoop_t>& Current();
    // The main thread's loop; it lives until the process ends.
    static const std::shared_ptr<RunLoop_t>& Main();
    // Called, from any thread, whenever the main loop gets a message or a timer is armed on
    // it: an outside event loop then serves it with ServePending and plans its next pass
    // at NextTimerDue.
    static void SetMainWakeHook(WakeHook_t hook);

    // Queues a message, waiting up to `timeout` for room. The task is moved from only when
    // it was queued.
    PostResult_t Post(Task_t&& task, Clock_t::duration timeout);
    // Queues a task whatever the queue holds; false when the loop's thread has ended.
    bool PostTask(Task_t task);

    // A timer firing at `due` and then every `interval` (once when the interval is zero).
    TimerId_t AddTimer(Clock_t::time_point due, Clock_t::duration interval, Task_t task);
    void RemoveTimer(TimerId_t id);
    std::optional<Clock_t::time_point> NextTimerDue() const;

    // Serves one message or one due timer, waiting for one until `deadline`; false when
    // nothing was served. A due timer comes first, but after a timer a waiting message does,
    // so neither starves the other. A task's exception is logged and goes no further.
    bool ServeOne(Clock_t::time_point deadline);
    // Serves the messages that were queued at the call and the timers that are due.
    void ServePending();
    // Serves everything that comes until `deadline`.
    void RunUntil(Clock_t::time_point deadline);

    // Drops what is queued; later posts fail. Called when the loop's thread ends.
    void Close();

private:
    struct Timer_t
    {
        Clock_t::duration interval;
        Task_t task;
    };
    using TimerKey_t = std::pair<Clock_t::time_point, TimerId_t>;

    bool TakeTask(Task_t& task, Clock_t::time_point deadline, bool wait);
    void Wake();

    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    std::condition_variable mRoom;
    std::deque<Task_t> mMessages;
    std::map<TimerKey_t, Timer_t> mTimers;
    std::unordered_map<TimerId_t, Clock_t::time_point> mTimerDue;
    TimerId_t mNextTimer = 1;
    bool mTimerServedLast = false;
    bool mClosed = false;
    bool mIsMain = false;
};

// The calling thread's loop: serve what is pending without waiting; wait (15 days at most)
// and serve one message or timer; wait until `deadline` and serve one.
void ProcessMessageWithNoWait();
void ProcessMessageWithInfiniteWait();
void ProcessMessageUntil(RunLoop_t::Clock_t::time_point deadline);
} // namespace thr
