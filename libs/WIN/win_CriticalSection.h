#pragma once
// Critical sections: a recursive mutex behind an interface that can lock nothing.

#include "GLO/glo_NonCopyable.h"
#include "WIN/win_Mutex.h"

namespace win
{
class CriticalSection_t : private glo::NonCopyable_t
{
public:
    CriticalSection_t() = default;
    virtual ~CriticalSection_t() = default;

    // Throws win::Error_t when the mutex cannot be acquired.
    virtual void Enter();
    virtual void Leave();

private:
    Mutex_t mMutex;
};

// Enter and Leave do nothing: it guards the construction of lazy process-wide values, which
// the language already makes thread-safe.
class DummyCriticalSection_t : public CriticalSection_t
{
public:
    void Enter() override {}
    void Leave() override {}
};

// Inside the critical section for its lifetime.
class SmartCriticalSection_t : private glo::NonCopyable_t
{
public:
    explicit SmartCriticalSection_t(CriticalSection_t& section);
    ~SmartCriticalSection_t();

private:
    CriticalSection_t& mSection;
};
} // namespace win

namespace glo
{
// The process-wide critical section taken around the construction of lazy singletons; it
// excludes nothing.
win::CriticalSection_t& SingletonCriticalSection();
} // namespace glo
