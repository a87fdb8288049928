#pragma once
// The read/write mutex (shared for readers, exclusive for writers; not recursive) and its
// scoped holder.

#include <shared_mutex>

namespace win
{
class ReadWriteMutex_t
{
public:
    ReadWriteMutex_t() = default;
    ReadWriteMutex_t(const ReadWriteMutex_t&) = delete;
    ReadWriteMutex_t& operator=(const ReadWriteMutex_t&) = delete;

    void AcquireRead() { mMutex.lock_shared(); }
    bool TryAcquireRead() { return mMutex.try_lock_shared(); }
    void ReleaseRead() { mMutex.unlock_shared(); }
    void AcquireWrite() { mMutex.lock(); }
    bool TryAcquireWrite() { return mMutex.try_lock(); }
    void ReleaseWrite() { mMutex.unlock(); }

private:
    std::shared_mutex mMutex;
};

class SmartReadWriteMutex_t
{
public:
    SmartReadWriteMutex_t(ReadWriteMutex_t& mutex, bool writing);
    ~SmartReadWriteMutex_t();
    SmartReadWriteMutex_t(const SmartReadWriteMutex_t&) = delete;
    SmartReadWriteMutex_t& operator=(const SmartReadWriteMutex_t&) = delete;

    // Trades the read lock for the write lock. Another writer may come in between: the
    // holder must re-read what it read before.
    void Promote();
    bool IsWriting() const { return mWriting; }

private:
    ReadWriteMutex_t* mMutex;
    bool mWriting;
};
} // namespace win
