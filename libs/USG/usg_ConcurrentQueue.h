#pragma once
// A first-in, first-out queue shared by producers and one consumer. The consumer reads the
// front entry, works on it and only then removes it, so that size() counts the entry in
// progress and a wait for an empty queue ends when the last entry has been dealt with.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

namespace usg
{
template <class T> class ConcurrentQueue_t
{
public:
    // Appends at the back and wakes one waiting consumer.
    void push(const T& entry)
    {
        {
            const std::lock_guard lock(mLock);
            mEntries.push_back(entry);
        }
        mPushed.notify_one();
    }

    // Waits while the queue is empty, then copies the front entry, which stays queued.
    void wait_and_get(T& entry)
    {
        std::unique_lock lock(mLock);
        mPushed.wait(lock, [this] { return !mEntries.empty(); });
        entry = mEntries.front();
    }

    // As wait_and_get, then removes the front entry.
    void wait_and_pop(T& entry)
    {
        bool drained = false;
        {
            std::unique_lock lock(mLock);
            mPushed.wait(lock, [this] { return !mEntries.empty(); });
            entry = mEntries.front();
            mEntries.pop_front();
            drained = mEntries.empty();
        }
        if (drained)
            mDrained.notify_all();
    }

    std::size_t size() const
    {
        const std::lock_guard lock(mLock);
        return mEntries.size();
    }

    // Waits until the queue is empty or the deadline has passed; true when it is empty.
    bool wait_until_empty(std::chrono::steady_clock::time_point deadline) const
    {
        std::unique_lock lock(mLock);
        return mDrained.wait_until(lock, deadline, [this] { return mEntries.empty(); });
    }

private:
    std::deque<T> mEntries;
    mutable std::mutex mLock;
    std::condition_variable mPushed;
    mutable std::condition_variable mDrained;
};
} // namespace usg
