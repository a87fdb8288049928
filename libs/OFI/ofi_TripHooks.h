#pragma once
// What the library asks of the trip planner, which lies above it and installs these hooks
// at start-up. Each setter returns the hook it replaces; null restores the library's own
// behaviour.

#include "GLO/glo_Optional.h"
#include "ODB/routes/odb_RouteWaypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"

#include <cstdint>

namespace ofi
{
class Database_t;

// Adds the waypoint to a trip day as a stop of the day's route with the route profile (none:
// the planner's choice) and the via type, and to the list itself; with plainAppend the stop
// is simply appended.
using AddStandardWaypointToDayHook_t = void (*)(Database_t& library, const odb::WaypointId_t& id,
                                                std::int32_t list,
                                                const glo::Optional_t<std::int32_t>& profile,
                                                odb::RouteWaypoint_t::Type_t viaType,
                                                bool plainAppend);
AddStandardWaypointToDayHook_t SetAddStandardWaypointToDayHook(AddStandardWaypointToDayHook_t hook);
// Through the hook; without one the waypoint only joins the list (AddWaypointToList) and a
// line goes to the debug log.
void AddStandardWaypointToDay(Database_t& library, const odb::WaypointId_t& id, std::int32_t list,
                              const glo::Optional_t<std::int32_t>& profile,
                              odb::RouteWaypoint_t::Type_t viaType, bool plainAppend);

// Prepares the removal of a trip day (renames it and renumbers the days after it); does not
// remove it.
using RemoveTripDayListHelperHook_t = void (*)(Database_t& library, std::int32_t list);
RemoveTripDayListHelperHook_t SetRemoveTripDayListHelperHook(RemoveTripDayListHelperHook_t hook);
// Through the hook; without one nothing but a line in the debug log.
void RemoveTripDayListHelper(Database_t& library, std::int32_t list);
} // namespace ofi
