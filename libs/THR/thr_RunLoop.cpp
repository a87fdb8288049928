/*
 * Queues tasks from any thread and runs them on the thread that serves the loop. Post, PostTask
 * and AddTimer store work under the lock and then call Wake; TakeTask picks the next task under
 * the same lock, and RunTask runs it after the lock is released. Two conditions are used: mChanged
 * wakes a server waiting for work, mRoom wakes senders waiting for space. Once Close has run,
 * nothing more is accepted.
 */
#include "THR/thr_RunLoop.h"

#include "GLO/glo_ReportError.h"
#include "WIN/win_Duration.h"
#include "WIN/win_Thread.h"

#include <atomic>
#include <utility>

namespace thr
{
namespace
{
std::atomic<RunLoop_t::WakeHook_t> gMainWakeHook{nullptr};

void RunTask(const RunLoop_t::Task_t& task)
{
    try
    {
        task();
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
    }
}

// Closes a worker thread's loop when the thread ends.
struct CurrentLoop_t
{
    std::shared_ptr<RunLoop_t> loop;

    // Other threads may still hold the loop through its shared pointer, so dropping this one is
    // not enough: closing makes their posts fail instead of filling a queue nobody serves.
    ~CurrentLoop_t()
    {
        if (loop && loop != RunLoop_t::Main())
            loop->Close();
    }
};
} // namespace

RunLoop_t::~RunLoop_t() = default;

const std::shared_ptr<RunLoop_t>& RunLoop_t::Current()
{
    thread_local CurrentLoop_t current;
    if (!current.loop)
        current.loop = win::IsMainThread() ? Main() : std::make_shared<RunLoop_t>();
    return current.loop;
}

const std::shared_ptr<RunLoop_t>& RunLoop_t::Main()
{
    // Never destroyed: other threads may post to it while the process ends.
    static const auto* const main = []
    {
        auto* loop = new std::shared_ptr<RunLoop_t>(std::make_shared<RunLoop_t>());
        (*loop)->mIsMain = true;
        return loop;
    }();
    return *main;
}

void RunLoop_t::SetMainWakeHook(WakeHook_t hook)
{
    gMainWakeHook.store(hook);
}

// Called without mMutex held, because the hook is outside code that may call back into the loop,
// for example NextTimerDue, which locks it.
void RunLoop_t::Wake()
{
    mChanged.notify_all();
    if (mIsMain)
    {
        if (const WakeHook_t hook = gMainWakeHook.load())
            hook();
    }
}

RunLoop_t::PostResult_t RunLoop_t::Post(Task_t&& task, Clock_t::duration timeout)
{
    {
        std::unique_lock lock(mMutex);
        // Closing also ends this wait, so a sender blocked on a full queue gets Closed at once and
        // not Full after its timeout.
        if (!mRoom.wait_for(lock, timeout,
                            [this] { return mClosed || mMessages.size() < gcCapacity; }))
            return PostResult_t::Full;
        if (mClosed)
            return PostResult_t::Closed;
        mMessages.push_back(std::move(task));
    }
    Wake();
    return PostResult_t::Queued;
}

bool RunLoop_t::PostTask(Task_t task)
{
    {
        const std::lock_guard lock(mMutex);
        if (mClosed)
            return false;
        mMessages.push_back(std::move(task));
    }
    Wake();
    return true;
}

RunLoop_t::TimerId_t RunLoop_t::AddTimer(Clock_t::time_point due, Clock_t::duration interval,
                                         Task_t task)
{
    TimerId_t id = 0;
    {
        const std::lock_guard lock(mMutex);
        id = mNextTimer++;
        // The id returned by a closed loop names no timer; passing it to RemoveTimer does nothing.
        if (mClosed)
            return id;
        // Ordered by due time and then id, so the first entry is the next to fire and equal times
        // fire in the order they were added. mTimerDue leads from an id back to this key.
        mTimers.emplace(TimerKey_t(due, id), Timer_t{interval, std::move(task)});
        mTimerDue.emplace(id, due);
    }
    Wake();
    return id;
}

void RunLoop_t::RemoveTimer(TimerId_t id)
{
    // Declared before the lock so that it is destroyed after the unlock: what the task captured
    // may call into this loop from its destructor.
    Task_t removed;
    const std::lock_guard lock(mMutex);
    // A one-shot timer that was already taken is not found here, and its task still runs.
    const auto due = mTimerDue.find(id);
    if (due == mTimerDue.end())
        return;
    const auto timer = mTimers.find(TimerKey_t(due->second, id));
    removed = std::move(timer->second.task);
    mTimers.erase(timer);
    mTimerDue.erase(due);
}

std::optional<RunLoop_t::Clock_t::time_point> RunLoop_t::NextTimerDue() const
{
    const std::lock_guard lock(mMutex);
    if (mTimers.empty())
        return std::nullopt;
    return mTimers.begin()->first.first;
}

bool RunLoop_t::TakeTask(Task_t& task, Clock_t::time_point deadline, bool wait)
{
    std::unique_lock lock(mMutex);
    for (;;)
    {
        const Clock_t::time_point now = Clock_t::now();
        // Timers and messages take turns while both wait: a repeating timer whose handler
        // outlasts its interval would otherwise starve the queue.
        const bool timerDue = !mTimers.empty() && mTimers.begin()->first.first <= now;
        // A due timer gives way only when a message can take the turn; with an empty queue, timers
        // run one after the other.
        if (timerDue && !(mTimerServedLast && !mMessages.empty()))
        {
            mTimerServedLast = true;
            // A key cannot be changed inside the map, so the node is taken out and, for a
            // repeating timer, put back under its new due time.
            auto timer = mTimers.extract(mTimers.begin());
            const TimerId_t id = timer.key().second;
            Timer_t& entry = timer.mapped();
            if (entry.interval > Clock_t::duration::zero())
            {
                // A repeating timer keeps its id; fires it missed are skipped.
                Clock_t::time_point next = timer.key().first + entry.interval;
                // With an interval of 1 s and a timer due at 10.0, serving it at 10.2 gives 11.0
                // and keeps the beat; serving it at 12.5 finds 11.0 already past and gives 13.5.
                if (next <= now)
                    next = now + entry.interval;
                // Copied, since the entry needs its task for the next firing and the running task
                // may remove its own timer.
                task = entry.task;
                timer.key().first = next;
                mTimerDue[id] = next;
                mTimers.insert(std::move(timer));
            }
            else
            {
                task = std::move(entry.task);
                mTimerDue.erase(id);
            }
            return true;
        }
        if (!mMessages.empty())
        {
            mTimerServedLast = false;
            task = std::move(mMessages.front());
            mMessages.pop_front();
            lock.unlock();
            mRoom.notify_one();
            return true;
        }
        // Checked after the timers and messages, so work that is ready is served even when the
        // deadline has passed.
        if (!wait || now >= deadline)
            return false;
        Clock_t::time_point wake = deadline;
        if (!mTimers.empty() && mTimers.begin()->first.first < wake)
            wake = mTimers.begin()->first.first;
        // A post, a new timer or a spurious wake all lead back to the top, where the time and both
        // queues are looked at afresh.
        mChanged.wait_until(lock, wake);
    }
}

bool RunLoop_t::ServeOne(Clock_t::time_point deadline)
{
    Task_t task;
    if (!TakeTask(task, deadline, true))
        return false;
    RunTask(task);
    return true;
}

void RunLoop_t::ServePending()
{
    // Fixing the count first lets the call return even if a task keeps posting itself: three
    // messages and one due timer allow at most four tasks.
    std::size_t pending = 0;
    {
        const std::lock_guard lock(mMutex);
        const Clock_t::time_point now = Clock_t::now();
        pending = mMessages.size();
        for (auto timer = mTimers.begin(); timer != mTimers.end() && timer->first.first <= now;
             ++timer)
            ++pending;
    }
    Task_t task;
    // The exchange hands over a temporary, so a task's captures are destroyed before the next task
    // is taken.
    for (std::size_t i = 0; i < pending && TakeTask(task, Clock_t::now(), false); ++i)
        RunTask(std::exchange(task, nullptr));
}

void RunLoop_t::RunUntil(Clock_t::time_point deadline)
{
    while (Clock_t::now() < deadline)
        ServeOne(deadline);
}

void RunLoop_t::Close()
{
    // Swapped out and destroyed after the unlock, because a dropped task's destructor may post to
    // this loop and would otherwise lock mMutex twice.
    std::deque<Task_t> messages;
    std::map<TimerKey_t, Timer_t> timers;
    {
        const std::lock_guard lock(mMutex);
        mClosed = true;
        messages.swap(mMessages);
        timers.swap(mTimers);
        mTimerDue.clear();
    }
    mRoom.notify_all();
    mChanged.notify_all();
}

void ProcessMessageWithNoWait()
{
    RunLoop_t::Current()->ServePending();
}

void ProcessMessageWithInfiniteWait()
{
    RunLoop_t::Current()->ServeOne(RunLoop_t::Clock_t::now() + win::gcDurationInfinite.Steady());
}

void ProcessMessageUntil(RunLoop_t::Clock_t::time_point deadline)
{
    // Unlike ServeOne, a deadline already past serves nothing, not even work that is ready.
    if (RunLoop_t::Clock_t::now() < deadline)
        RunLoop_t::Current()->ServeOne(deadline);
}
} // namespace thr
