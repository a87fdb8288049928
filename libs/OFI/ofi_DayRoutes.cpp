#include "OFI/ofi_DayRoutes.h"

#include "ADV/adv_RouteRegeneration.h"
#include "ART/art_DirectRouter.h"
#include "ART/art_RouteAborted.h"
#include "GEO/geo_Position.h"
#include "GLO/glo_Exception.h"
#include "MPL/timezone/mpl_TimeZone.h"
#include "ODB/core/odb_Name.h"
#include "ODB/database/odb_Database.h"
#include "ODB/routes/odb_Path.h"
#include "OFI/ofi_Database.h"
#include "OFI/ofi_Folder.h"
#include "OFI/ofi_List.h"
#include "OFI/ofi_TripDayList.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

#include <ctime>
#include <memory>
#include <string>

namespace ofi
{
namespace
{
using DayRoute_t = std::pair<odb::RouteId_t, odb::Route_t>;

const TripDayList_t& TripDay(const Database_t& library, std::int32_t list)
{
    const TripDayList_t* day = library.FindTripDay(list);
    glo::Assert(day != nullptr, __FILE__, __LINE__);
    return *day;
}

// The day's stored route; with create, a new unnamed-in-database route when it has none.
std::unique_ptr<DayRoute_t> RouteForDay(const Database_t& library, std::int32_t list, bool create)
{
    const TripDayList_t& day = TripDay(library, list);
    const odb::Database_t& geographic = library.AllData();
    if (day.RouteId().IsKnown())
    {
        const auto stored = geographic.rte_find(day.RouteId().Value());
        if (stored != geographic.rte_end())
            return std::make_unique<DayRoute_t>(stored->first, stored->second);
    }
    if (!create)
        return nullptr;
    const win::WResourceString_t format(win::ResourceId_t(L"%1$@ - %2$@", L"CRL_Common"), __FILE__,
                                        __LINE__);
    odb::RouteId_t id(
        odb::Name_t(format.Replace({day.TripName().Str(), day.Name().Str()}, __FILE__, __LINE__)),
        false);
    geographic.rte_unique_key(id);
    auto made = std::make_unique<DayRoute_t>(id, odb::Route_t());
    made->second.ProfileId(day.RouteProfile());
    return made;
}

// The first trip day after the day among its folder's lists, else in the hub and travel
// folders that follow the day's folder in its parent.
glo::Optional_t<std::int32_t> NextDay(const Database_t& library, std::int32_t list)
{
    const std::int32_t folderId = library.GetList(list)->ParentFolderId();
    const Folder_t& folder = library.GetFolder(folderId);
    bool after = false;
    for (const std::int32_t child : folder.ChildListIds())
    {
        if (after && library.FindTripDay(child) != nullptr)
            return glo::Optional_t<std::int32_t>(child);
        after = after || child == list;
    }
    if (folderId == gcAllData)
        return {};
    after = false;
    for (const std::int32_t sibling : library.GetFolder(folder.ParentFolderId()).ChildFolderIds())
    {
        if (after)
        {
            const Folder_t& next = library.GetFolder(sibling);
            if (next.FolderType() != Folder_t::eHub && next.FolderType() != Folder_t::eTravelDay)
                continue;
            for (const std::int32_t child : next.ChildListIds())
                if (library.FindTripDay(child) != nullptr)
                    return glo::Optional_t<std::int32_t>(child);
        }
        after = after || sibling == folderId;
    }
    return {};
}

// Where an append goes: before the day's last via when the next day starts there.
odb::Route_t::via_iterator HandOverPoint(const Database_t& library, std::int32_t list,
                                         odb::Route_t& route)
{
    const std::unique_ptr<DayRoute_t> stored = RouteForDay(library, list, false);
    if (!stored || stored->second.via_size() == 0)
        return route.via_end();
    const glo::Optional_t<std::int32_t> next = NextDay(library, list);
    if (!next.IsKnown())
        return route.via_end();
    const std::unique_ptr<DayRoute_t> nextRoute = RouteForDay(library, next.Value(), false);
    if (!nextRoute || nextRoute->second.via_size() == 0)
        return route.via_end();
    const odb::RouteWaypoint_t last = *route.Via(route.via_size() - 1);
    const odb::Name_t lastName(last.WaypointId().Name());
    if (!lastName.Equals(odb::Name_t(nextRoute->second.via_begin()->WaypointId().Name())))
        return route.via_end();
    if (route.via_size() == 1)
        route.push_back(last, odb::Path_t());
    return route.Via(route.via_size() - 1);
}

// Rebuilds every leg with the router; false when the user cancelled, the route then built as
// far as it got.
bool Rebuild(odb::Route_t& route, odb::Database_t& database)
{
    try
    {
        adv::MakeRouter(route, database)->regenerate();
    }
    catch (const art::RouteAborted_t&)
    {
        return false;
    }
    return true;
}
} // namespace

void RecalcRoute(odb::Route_t& route, odb::Database_t& database)
{
    Rebuild(route, database);
}

void CalcRoute(const odb::WaypointId_t& from, const odb::WaypointId_t& to, std::int32_t profile,
               odb::Route_t& route, odb::Database_t& database)
{
    route.push_front(odb::RouteWaypoint_t(from, odb::Path_t()));
    route.ProfileId(profile);
    // The new last via takes the profile of the via before it, as an append through the
    // router gives it; the router then builds the leg and returns once it is routed.
    odb::RouteWaypoint_t via(to, odb::Path_t());
    const odb::RouteWaypoint_t& before = *route.Via(route.via_size() - 1);
    if (before.ProfileId().IsKnown())
        via.ProfileId(before.ProfileId());
    route.push_back(via, odb::Path_t());
    adv::MakeRouter(route, database)->regenerate();
}

glo::Optional_t<odb::RouteId_t> GetRouteIdForDay(const Database_t& library, std::int32_t day)
{
    const TripDayList_t* list = library.FindTripDay(day);
    return list == nullptr ? glo::Optional_t<odb::RouteId_t>() : list->RouteId();
}

odb::Route_t::via_iterator ViaFromItineraryIndex(unsigned long n, const Itinerary_t& itinerary,
                                                 odb::Route_t& route)
{
    if (n >= itinerary.second.size())
        return route.via_end();
    auto via = route.via_begin();
    for (unsigned step = 0; step < itinerary.second[n] && via != route.via_end(); ++step)
        ++via;
    return via;
}

void AddRouteWaypointsToDay(Database_t& library, const std::vector<odb::RouteWaypoint_t>& vias,
                            std::int32_t day, const glo::Optional_t<unsigned long>& index,
                            bool plainAppend)
{
    if (vias.empty())
        return;
    odb::Database_t& geographic = library.AllData();
    const std::unique_ptr<DayRoute_t> dayRoute = RouteForDay(library, day, true);
    odb::Route_t& route = dayRoute->second;
    const bool isNew = geographic.rte_find(dayRoute->first) == geographic.rte_end();
    if (isNew)
        route.DefaultStartTime(GetDailyStartTime(library, vias.front().WaypointId(), day));

    odb::Route_t::via_iterator at = route.via_end();
    if (index.IsKnown())
        at = ViaFromItineraryIndex(index.Value(), TripDay(library, day).Itinerary(geographic),
                                   route);
    else if (!plainAppend)
        at = HandOverPoint(library, day, route);

    glo::Optional_t<std::int32_t> inherited;
    if (at != route.via_end())
        inherited = at->ProfileId();
    else if (route.via_size() != 0)
        inherited = route.Via(route.via_size() - 1)->ProfileId();

    for (odb::RouteWaypoint_t via : vias)
    {
        if (!via.ProfileId().IsKnown() && inherited.IsKnown())
            via.ProfileId(inherited);
        // The vias sit in a list: the insertion point stays valid.
        route.insert(at, via, odb::Path_t(), true);
        if (via.ViaType() != odb::RouteWaypoint_t::ShapingPoint)
            library.AddWaypointToList(via.WaypointId(), day);
    }
    RecalcRoute(route, geographic);
    route.UpdateAllViaPointTimes();

    odb::RouteId_t id = dayRoute->first;
    if (isNew)
    {
        geographic.rte_insert(id, route);
        library.UpdateTripDayListRouteId(day, id);
        library.AddRouteToList(id, day);
    }
    else
        geographic.rte_update(id, route);
}

glo::Time_t GetDailyStartTime(const Database_t& library, const odb::WaypointId_t& waypoint,
                              std::int32_t day)
{
    const TripDayList_t& list = TripDay(library, day);
    const odb::Database_t& geographic = library.AllData();
    const auto stored = geographic.wpt_find(waypoint);
    glo::Assert(stored != geographic.wpt_end(), __FILE__, __LINE__);
    glo::Time_t base;
    if (list.Date().IsKnown())
        base = list.Date().Value();
    else
        base = base.DayUtc(base.DayUtc() + static_cast<int>(list.DayNumber()));
    // The date is the local calendar date of the day (a dated day keeps its local midnight);
    // 09:00 at the stop is 09:00 UTC less the stop's offset at that hour, not at midnight: on
    // the days the clocks change the two differ. The offset at the hour first guessed with
    // midnight's offset settles it (a change at 09:00 itself aside).
    std::tm fields = base.Local();
    fields.tm_hour = 9;
    fields.tm_min = 0;
    fields.tm_sec = 0;
    fields.tm_isdst = 0;
    const long nineUtc = static_cast<long>(timegm(&fields));
    const mpl::TimeZone_t& zone = mpl::TimeZone();
    const geo::Position_t& at = stored->second.Position();
    const long guess = nineUtc - zone.OffsetFromUtcInSeconds(at, base.Get());
    const long seconds = nineUtc - zone.OffsetFromUtcInSeconds(at, guess);
    return glo::Time_t(seconds < 0 ? 0L : seconds);
}

void RemoveWaypointFromRoute(odb::Route_t::via_iterator via, const odb::RouteId_t& id,
                             odb::Route_t& route, odb::Database_t& database, bool recalculate)
{
    if (via == route.via_end())
        return;
    route.erase(via);
    if (route.via_size() == 0)
    {
        database.rte_erase(id);
        return;
    }
    if (recalculate && Rebuild(route, database))
        database.rte_update_noAutoname(id, route);
}
} // namespace ofi
