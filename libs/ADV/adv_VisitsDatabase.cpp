/*
 * Holds the installed hook in an atomic pointer; a lookup loads it once, so the null test and the
 * call see the same hook.
 */
#include "ADV/adv_VisitsDatabase.h"

#include <atomic>

namespace adv
{
namespace
{
std::atomic<VisitsDatabaseHook_t> gVisitsDatabaseHook{nullptr};
} // namespace

VisitsDatabaseHook_t SetVisitsDatabaseHook(VisitsDatabaseHook_t hook)
{
    return gVisitsDatabaseHook.exchange(hook);
}

const odb::Database_t* VisitsDatabase()
{
    const VisitsDatabaseHook_t hook = gVisitsDatabaseHook.load();
    return hook == nullptr ? nullptr : hook();
}
} // namespace adv
