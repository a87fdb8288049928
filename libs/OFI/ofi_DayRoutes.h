#pragma once
// The route of a trip day: finding or making it, inserting stops at an itinerary position or
// at its end (with care for the point where one day hands over to the next), the daily start
// time of a new day route, and removing a via. Each works on the library's geographic
// database.

#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"
#include "ODB/routes/odb_Route.h"
#include "ODB/routes/odb_RouteId.h"
#include "ODB/routes/odb_RouteWaypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace odb
{
class Database_t;
}

namespace ofi
{
class Database_t;

using Itinerary_t = std::pair<odb::RouteId_t, std::vector<unsigned>>;

// The list's route id; unknown when the list is no trip day or has none.
glo::Optional_t<odb::RouteId_t> GetRouteIdForDay(const Database_t& library, std::int32_t day);

// The via of the n-th stop of the itinerary; the end of the route past the last stop.
odb::Route_t::via_iterator ViaFromItineraryIndex(unsigned long n, const Itinerary_t& itinerary,
                                                 odb::Route_t& route);

// Inserts the vias into the day's route, making the route when the day has none: before the
// stop of that itinerary index; with plainAppend at the end; otherwise at the end, but before
// a last via where the next day starts. Vias without a profile take the one of the via they
// are inserted before (at the end: of the last via). Stops join the day list; the route is
// recalculated.
void AddRouteWaypointsToDay(Database_t& library, const std::vector<odb::RouteWaypoint_t>& vias,
                            std::int32_t day, const glo::Optional_t<unsigned long>& index,
                            bool plainAppend);

// 09:00 local time at the waypoint on the day's date (local calendar date of the stored local
// midnight), also on the days the clocks change; an undated day n is n days from now.
glo::Time_t GetDailyStartTime(const Database_t& library, const odb::WaypointId_t& waypoint,
                              std::int32_t day);

// Rebuilds every leg of the route with the router (adv::MakeRouter); a cancel by the user
// leaves the route as far as it was built.
void RecalcRoute(odb::Route_t& route, odb::Database_t& database);
// The route from one waypoint to the other with the profile: the from waypoint goes in front
// of the route's vias, the route takes the profile, and the to waypoint is appended with the
// profile of the via before it and routed. A cancel passes to the caller
// (art::RouteAborted_t).
void CalcRoute(const odb::WaypointId_t& from, const odb::WaypointId_t& to, std::int32_t profile,
               odb::Route_t& route, odb::Database_t& database);

// Erases the via; a route left without vias is erased from the database, otherwise with
// recalculate it is rebuilt and written back (a cancel leaves it unwritten). Nothing at the
// end position.
void RemoveWaypointFromRoute(odb::Route_t::via_iterator via, const odb::RouteId_t& id,
                             odb::Route_t& route, odb::Database_t& database, bool recalculate);
} // namespace ofi
