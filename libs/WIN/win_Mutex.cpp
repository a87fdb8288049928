/*
 * Wraps a recursive pthread mutex and a guard that holds it for a scope. Each successful Acquire
 * needs its own Release by the same thread; SmartMutex_t pairs them through its constructor and
 * destructor.
 */
#include "WIN/win_Mutex.h"

#include "GLO/glo_Assert.h"
#include "WIN/win_Error.h"

namespace win
{
Mutex_t::Mutex_t()
{
    pthread_mutexattr_t attributes;
    if (const int rc = pthread_mutexattr_init(&attributes); rc != 0)
        throw Error_t(__FILE__, __LINE__, static_cast<unsigned long>(rc));
    int rc = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    if (rc == 0)
        rc = pthread_mutex_init(&mMutex, &attributes);
    // Reached on success and failure alike, so the attributes are released before a throw; an
    // initialised mutex no longer depends on them.
    pthread_mutexattr_destroy(&attributes);
    if (rc != 0)
        throw Error_t(__FILE__, __LINE__, static_cast<unsigned long>(rc));
}

Mutex_t::~Mutex_t()
{
    // Destroying a locked mutex is undefined: wait for the holder, then let go.
    if (Acquire())
        Release();
    pthread_mutex_destroy(&mMutex);
}

bool Mutex_t::Acquire()
{
    return pthread_mutex_lock(&mMutex) == 0;
}

void Mutex_t::Release()
{
    pthread_mutex_unlock(&mMutex);
}

SmartMutex_t::SmartMutex_t(Mutex_t& mutex) : mMutex(mutex)
{
    glo::Assert(mMutex.Acquire(), __FILE__, __LINE__);
}

SmartMutex_t::~SmartMutex_t()
{
    mMutex.Release();
}
} // namespace win
