#pragma once
// The stops of a trip day beyond the basic stop: a waypoint of any kind (a place of lodging
// offered for the remaining days of its hub), a whole adventure as a start marker, shaping
// points and an end marker, and the removal of an adventure again. Each joins the
// transaction the library has open, so that one action is one undo step.
//
// The waypoint must exist in the library's geographic database and the list must be a trip
// day (checked with glo::Assert).

#include "GLO/glo_Optional.h"
#include "ODB/routes/odb_Route.h"
#include "ODB/routes/odb_RouteId.h"
#include "ODB/routes/odb_RouteWaypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"

#include <cstdint>

namespace adv
{
class Adventure_t;
}

namespace odb
{
class Database_t;
}

namespace tui
{
class MessageBoxIntf_t;
}

namespace ofi
{
class Database_t;

// The style of a Yes/No question with the question mark, and the answer Yes.
inline constexpr std::uint32_t gcYesNoQuestion = 0x24;
inline constexpr int gcYes = 6;

// Places of lodging are waypoints of map feature class 43 or 268.
bool IsLodgingClass(std::uint16_t featureClass);

// Offers a place of lodging for every remaining day of the day's hub (a Yes/No question on
// the box) and, on Yes, adds it at the itinerary index of the day, at the end of the day when
// the day has other stops, and at both ends of every later day of the hub (only the start of
// the hub's last day). False, with nothing added, when the day is in no hub or is its last
// day, when a day of the hub already stops at the waypoint or at another lodging, or when
// the answer is not Yes.
bool AddLodgingWaypointToDay(Database_t& library, const odb::WaypointId_t& id, std::int32_t day,
                             unsigned long index, const glo::Optional_t<std::int32_t>& profile,
                             tui::MessageBoxIntf_t& box);

// A stop before that itinerary index (past the last stop: at the end); a place of lodging is
// offered for the rest of the hub first.
void AddWaypointToDay(Database_t& library, const odb::WaypointId_t& id, std::int32_t day,
                      unsigned long index, const glo::Optional_t<std::int32_t>& profile,
                      tui::MessageBoxIntf_t& box);
// A stop of the via type at the end of the day, before the point where the next day starts;
// a place of lodging is offered for the rest of the hub first, placed after the last stop.
void AddWaypointToDay(Database_t& library, const odb::WaypointId_t& id, std::int32_t day,
                      const glo::Optional_t<std::int32_t>& profile,
                      odb::RouteWaypoint_t::Type_t viaType, tui::MessageBoxIntf_t& box);

// The adventure's main track, thinned to at most 100 points, as new waypoints of the
// geographic database: a start marker, shaping points and an end marker (type 20, symbol 141,
// carrying the adventure's data; the shaping points type 8, symbol 18), all added to the day
// in one go. The adventure's duration is spread over the shaping points as layovers; without
// one the markers get the default layover. A main track that cannot be read or thinned is
// reported with a notice (gui::Tell) and nothing is added; without one, or without points,
// nothing happens either. The first form appends (before the point where the next day
// starts), the second inserts before that itinerary index (negative or past the last stop:
// at the end).
void AddAdventureToDay(Database_t& library, const adv::Adventure_t& adventure, std::int32_t day);
void AddAdventureToDay(Database_t& library, const adv::Adventure_t& adventure, std::int32_t day,
                       int index);

// Removes the via from the route and the day. A via of an adventure marker takes the whole
// adventure with it: both markers and the shaping points between them leave the route, the
// markers' waypoints leave the day list. The route is then treated as RemoveWaypointFromRoute
// treats it: erased when left without vias; otherwise, with recalculate, rebuilt and written
// back (a cancel leaves it unwritten), else left to the caller. Nothing at the end position.
void RemoveAdventureFromDay(Database_t& library, odb::Route_t::via_iterator via,
                            const odb::RouteId_t& id, odb::Route_t& route, std::int32_t day,
                            odb::Database_t& database, bool recalculate);
} // namespace ofi
