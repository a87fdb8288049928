#pragma once
// Trips laid out in the library: a trip folder (type 1, with its trip record) whose child
// folders are hubs (type 2: a destination of some days) and travel folders (type 3: the
// days on the road to the next hub, or home), each holding one trip day per day, numbered
// over the whole trip. These operations make a trip, add a hub with its travel and return
// days or a flying hub with its airports, remove a hub, and answer questions about hubs.
//
// Each works inside the library's open transaction and leaves it open: the caller completes
// it, so that one planner action is one undo step.

#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"
#include "GLO/glo_TimeSpan.h"
#include "ODB/routes/odb_Route.h"
#include "ODB/routes/odb_RouteId.h"
#include "ODB/routes/odb_RouteWaypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ofi
{
class Database_t;

// A new trip folder in the root, named "Trip to <destination> " made unique, with the trip
// record (a known start date becomes its local midnight); its id. A daily travel time that
// is not above zero throws glo::InvalidInput_t before anything changes.
std::int32_t CreateTrip(Database_t& library, const std::wstring& destination,
                        std::uint32_t dayCount, const glo::TimeSpan_t& travelTimePerDay,
                        bool roundTrip, const glo::Optional_t<glo::Time_t>& startDate);

// Adds a hub of the waypoint to the trip, reached from the start waypoint (else from where
// the trip's last hub or travel folder ends) by a route of the profile (0: no travel route)
// cut into travel days, and for a round trip followed by the days back home. The hub has the
// requested days, or more when the travel needs them. Nothing happens to a folder without a
// trip record; a trip record whose daily travel time is not above zero throws
// glo::InvalidInput_t before anything changes.
void AddHub(Database_t& library, std::int32_t trip, std::int32_t profile,
            const odb::WaypointId_t& hub, const glo::Optional_t<odb::WaypointId_t>& start,
            std::uint32_t days, const glo::Optional_t<std::uint32_t>& firstDay);

// A hub of the name whose first day starts with the outbound airports and whose last day ends
// with the return airports; the first hub of a trip takes the trip's planned days and starts
// and ends at the "Home" waypoint, a later one has two days. The trip must carry a trip
// record (glo::Assert).
void AddFlyingHub(Database_t& library, const std::wstring& name, std::int32_t trip,
                  const std::vector<odb::RouteWaypoint_t>& outbound,
                  const std::vector<odb::RouteWaypoint_t>& inbound,
                  const glo::Optional_t<glo::Time_t>& date);

// The trip's last hub or travel folder; when no child folder is one, the first child folder;
// unknown only for a trip without child folders.
glo::Optional_t<std::int32_t> GetLastHubOrTravelFolder(const Database_t& library,
                                                       std::int32_t trip);

// The route of the folder's last trip day that has a route id, when the geographic database
// holds it.
glo::Optional_t<std::pair<odb::RouteId_t, odb::Route_t>>
GetLastItineraryInFolder(const Database_t& library, std::int32_t folder);

// The two route profiles travel by different vehicle types.
bool DifferentVehicleTypes(std::int32_t a, std::int32_t b);

// Removes the folder's trip days from the last to the first, renumbering the later days of
// the trip once per day, then the folder itself when it is still there. The trip is not used.
void RemoveHub(Database_t& library, std::int32_t trip, std::int32_t folder);

// No trip day of the folder has a route id; true for a folder that does not exist.
bool IsHubEmpty(const Database_t& library, std::int32_t folder);

// Some list of the folder holds something else than exactly one route and two waypoints.
bool HubOrTravelFolderModified(const Database_t& library, std::int32_t folder);
} // namespace ofi
