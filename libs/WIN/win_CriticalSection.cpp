/*
 * Pairs entering and leaving a mutex, directly or through a scope object.
 */
#include "WIN/win_CriticalSection.h"

#include "WIN/win_Error.h"

namespace win
{
void CriticalSection_t::Enter()
{
    if (!mMutex.Acquire())
        throw Error_t(__FILE__, __LINE__);
}

void CriticalSection_t::Leave()
{
    mMutex.Release();
}

SmartCriticalSection_t::SmartCriticalSection_t(CriticalSection_t& section) : mSection(section)
{
    mSection.Enter();
}

SmartCriticalSection_t::~SmartCriticalSection_t()
{
    // An exception leaving a destructor would end the program, so a failure to leave is swallowed.
    try
    {
        mSection.Leave();
    }
    catch (...)
    {
    }
}
} // namespace win

namespace glo
{
win::CriticalSection_t& SingletonCriticalSection()
{
    static win::DummyCriticalSection_t section;
    return section;
}
} // namespace glo
