/*
 * Swaps TZ in the process's environment, with a tzset after each change so that the C library
 * takes it up.
 */
#include "TST/tst_TimeZone.h"

#include <cstdlib>
#include <ctime>

namespace tst
{
PinnedTimeZone_t::PinnedTimeZone_t(const char* zone)
{
    // Copied before Pin runs, as setenv may invalidate what getenv returned.
    if (const char* before = std::getenv("TZ"))
        mBefore = before;
    Pin(zone);
}

PinnedTimeZone_t::~PinnedTimeZone_t()
{
    if (mBefore)
        ::setenv("TZ", mBefore->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

void PinnedTimeZone_t::Pin(const char* zone)
{
    ::setenv("TZ", zone, 1);
    ::tzset();
}
} // namespace tst
