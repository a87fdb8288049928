#pragma once
// The recursive mutex under every lock of the code base.

#include "GLO/glo_NonCopyable.h"

#include <pthread.h>

namespace win
{
// The thread that holds it may acquire it again and must release it as often.
class Mutex_t : private glo::NonCopyable_t
{
public:
    // Throws win::Error_t when the system cannot make the mutex.
    Mutex_t();
    // Waits until no other thread holds the mutex.
    ~Mutex_t();

    // True when the mutex is now held.
    bool Acquire();
    void Release();

private:
    pthread_mutex_t mMutex;
};

// Holds the mutex for its lifetime; failing to acquire it is a programming error.
class SmartMutex_t : private glo::NonCopyable_t
{
public:
    explicit SmartMutex_t(Mutex_t& mutex);
    ~SmartMutex_t();

private:
    Mutex_t& mMutex;
};
} // namespace win
