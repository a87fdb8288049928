#pragma once
// The days of a trip: trip-day lists in hub and travel folders, numbered over the whole trip
// and named by their dates or numbers. Adding, inserting, removing and re-dating days keeps
// the numbers, names, dates and route keys of every later day in step. Dates stay local
// midnights: a shift moves by calendar days in local time.

#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"
#include "GLO/glo_TimeSpan.h"
#include "ODB/routes/odb_Route.h"
#include "ODB/routes/odb_RouteWaypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"

#include <cstdint>
#include <string>

namespace ofi
{
class Database_t;

// The layover of a new stop of via type 0: 30 minutes.
inline const glo::TimeSpan_t cDefaultLayoverDuration(1800.0);

// The day's short date when it has one, else "Day <number>".
std::wstring TripDayName(std::uint32_t number, const glo::Optional_t<glo::Time_t>& date);

// Appends count days to the folder after its last day, shifting the days of the later hubs
// of the trip; nothing when the folder holds no day.
void AddDays(Database_t& library, std::int32_t trip, std::int32_t folder, std::uint32_t count);
// The new day's id; -1 when the day is no trip day. Open a transaction they leave open.
std::int32_t AddDayAfterDay(Database_t& library, std::int32_t trip, std::int32_t folder,
                            std::int32_t day);
std::int32_t AddDayBeforeDay(Database_t& library, std::int32_t trip, std::int32_t folder,
                             std::int32_t day);
// Removes the day (keeping its items) and a hub or travel folder left empty.
void RemoveDayFromHub(Database_t& library, std::int32_t folder, std::int32_t day);
// Before a trip day is removed: frees its name and renumbers the days after it. Installed
// behind ofi::RemoveTripDayListHelper.
void PlannerRemoveTripDayListHelper(Database_t& library, std::int32_t day);
// Dates the whole trip from the day given that date, renaming every day and day route.
void SetListDateAndPropagate(Database_t& library, std::int32_t day, const glo::Time_t& date,
                             std::int32_t trip);

// The basic stop: appended to the day's route (a stop of via type 0 with a 30-minute
// layover), through the hand-over-aware append unless plainAppend. Installed behind
// ofi::AddStandardWaypointToDay.
void PlannerAddStandardWaypointToDay(Database_t& library, const odb::WaypointId_t& id,
                                     std::int32_t day, const glo::Optional_t<std::int32_t>& profile,
                                     odb::RouteWaypoint_t::Type_t viaType, bool plainAppend);
// Before the stop of that itinerary index when the day has a route, else the basic stop.
void AddStandardWaypointToDay(Database_t& library, const odb::WaypointId_t& id, std::int32_t day,
                              unsigned long index, const glo::Optional_t<std::int32_t>& profile,
                              bool plainAppend);

// The via is an adventure's start marker (type 20, with adventure data in the library's
// geographic database) and a later via of the route is a marker of the same adventure.
bool IsStartOfCompleteAdventure(const Database_t& library, odb::Route_t::const_via_iterator via,
                                const odb::Route_t& route);

// Installs the library's hooks for trip-day removal and for waypoints dropped onto a day.
void InstallTripDayHooks();
} // namespace ofi
