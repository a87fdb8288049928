/*
 * Keeps one atomic function pointer for each planner service and forwards calls through it. While
 * a pointer is null, the forwarder logs the service name and list id; adding then falls back to
 * plain list membership, and preparing a removal does nothing more.
 */
#include "OFI/ofi_TripHooks.h"

#include "OFI/ofi_Database.h"
#include "WIN/win_DebugServer.h"

#include <atomic>
#include <string>

namespace ofi
{
namespace
{
std::atomic<AddStandardWaypointToDayHook_t> gAddStandardWaypointToDay{nullptr};
std::atomic<RemoveTripDayListHelperHook_t> gRemoveTripDayListHelper{nullptr};

void LogNoHook(const char* hook, std::int32_t list)
{
    win::DebugServer().PrintStr(
        ("No trip planner hook " + std::string(hook) + " for list " + std::to_string(list) + "\n")
            .c_str());
}
} // namespace

AddStandardWaypointToDayHook_t SetAddStandardWaypointToDayHook(AddStandardWaypointToDayHook_t hook)
{
    // One atomic exchange both installs the hook and yields the old one, so a caller can put the
    // old one back later.
    return gAddStandardWaypointToDay.exchange(hook);
}

void AddStandardWaypointToDay(Database_t& library, const odb::WaypointId_t& id, std::int32_t list,
                              const glo::Optional_t<std::int32_t>& profile,
                              odb::RouteWaypoint_t::Type_t viaType, bool plainAppend)
{
    // The pointer is loaded once into a local, so a setter running meanwhile cannot make it null
    // between test and call.
    if (const AddStandardWaypointToDayHook_t hook = gAddStandardWaypointToDay.load())
        return hook(library, id, list, profile, viaType, plainAppend);
    LogNoHook("AddStandardWaypointToDay", list);
    library.AddWaypointToList(id, list);
}

RemoveTripDayListHelperHook_t SetRemoveTripDayListHelperHook(RemoveTripDayListHelperHook_t hook)
{
    return gRemoveTripDayListHelper.exchange(hook);
}

void RemoveTripDayListHelper(Database_t& library, std::int32_t list)
{
    if (const RemoveTripDayListHelperHook_t hook = gRemoveTripDayListHelper.load())
        return hook(library, list);
    LogNoHook("RemoveTripDayListHelper", list);
}
} // namespace ofi
