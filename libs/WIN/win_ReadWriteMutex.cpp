/*
 * Takes the lock on construction and releases it on destruction, in the mode the flag records.
 */
#include "WIN/win_ReadWriteMutex.h"

namespace win
{
SmartReadWriteMutex_t::SmartReadWriteMutex_t(ReadWriteMutex_t& mutex, bool writing)
    : mMutex(&mutex), mWriting(writing)
{
    if (mWriting)
        mMutex->AcquireWrite();
    else
        mMutex->AcquireRead();
}

SmartReadWriteMutex_t::~SmartReadWriteMutex_t()
{
    if (mWriting)
        mMutex->ReleaseWrite();
    else
        mMutex->ReleaseRead();
}

void SmartReadWriteMutex_t::Promote()
{
    if (mWriting)
        return;
    // The shared lock must go first: locking exclusively while holding it is undefined and may
    // deadlock.
    mMutex->ReleaseRead();
    mMutex->AcquireWrite();
    mWriting = true;
}
} // namespace win
