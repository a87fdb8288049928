/*
 * Puts waypoints and whole adventures into the route of a trip day and takes adventures out again.
 * A waypoint is first checked for being a place of lodging; if so, the user may spread it over the
 * remaining days of the hub, and otherwise it becomes one ordinary stop. An adventure becomes a
 * start marker, shaping points along its thinned track and an end marker, stored as waypoints
 * before the route refers to them. Removal finds the marker pair again through the adventure id
 * that both markers carry.
 */
#include "OFI/ofi_TripStops.h"

#include "ADV/adv_Adventure.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_TimeSpan.h"
#include "GUI/gui_Alert.h"
#include "ODB/core/odb_Name.h"
#include "ODB/database/odb_Database.h"
#include "ODB/routes/odb_Path.h"
#include "ODB/tracks/odb_Track.h"
#include "ODB/waypoints/odb_AdventureMetadata.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointType.h"
#include "OFI/ofi_Database.h"
#include "OFI/ofi_DayRoutes.h"
#include "OFI/ofi_Folder.h"
#include "OFI/ofi_ItemId.h"
#include "OFI/ofi_TripDayList.h"
#include "OFI/ofi_TripDays.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"
#include "TUI/tui_MessageBox.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ofi
{
namespace
{
// The most points an adventure brings into a day, and the tolerance its thinning starts at.
constexpr unsigned scAdventurePointCount = 100;
constexpr double scAdventureThinningTolerance = 10.0;
constexpr odb::Symbol_t scShapingSymbol = 18;
constexpr odb::Symbol_t scMarkerSymbol = 141;
// The direct route profile: the legs of an adventure follow its track.
constexpr std::int32_t scDirectProfile = 6;

// Turns a list id into its trip day and asserts that it is one. Some callers drop the result and
// use it purely as a precondition check before they change anything.
const TripDayList_t& StopDay(const Database_t& library, std::int32_t list)
{
    const TripDayList_t* day = library.FindTripDay(list);
    glo::Assert(day != nullptr, __FILE__, __LINE__);
    return *day;
}

bool IsPlaceOfLodging(const odb::Database_t& geographic, const odb::WaypointId_t& id)
{
    const auto stored = geographic.wpt_find(id);
    // An id without a stored waypoint counts as no lodging.
    if (stored == geographic.wpt_end())
        return false;
    return IsLodgingClass(stored->second.FeatureClass());
}

void AssertWaypointExists(const Database_t& library, const odb::WaypointId_t& id)
{
    const odb::Database_t& geographic = library.AllData();
    glo::Assert(geographic.wpt_find(id) != geographic.wpt_end(), __FILE__, __LINE__);
}

// The day's route as stored; null when it has none or its id names no route.
const odb::Route_t* DayRouteOf(const Database_t& library, const TripDayList_t& day)
{
    if (!day.RouteId().IsKnown())
        return nullptr;
    const odb::Database_t& geographic = library.AllData();
    const auto stored = geographic.rte_find(day.RouteId().Value());
    return stored == geographic.rte_end() ? nullptr : &stored->second;
}

// The waypoints of the day's itinerary stops, in order.
std::vector<odb::WaypointId_t> ItineraryStops(const Database_t& library, const TripDayList_t& day)
{
    std::vector<odb::WaypointId_t> stops;
    const odb::Route_t* route = DayRouteOf(library, day);
    if (route == nullptr)
        return stops;
    // The itinerary yields positions among the route's vias, and a position beyond the last via is
    // skipped. An empty result can mean that there is no route or that the route has no itinerary
    // stops.
    for (const unsigned position : day.Itinerary(library.AllData()).second)
        if (position < route->via_size())
            stops.push_back(route->Via(position)->WaypointId());
    return stops;
}

// Some day of the hub already stops at the waypoint or at another place of lodging.
bool HubHasLodgingOrStop(const Database_t& library, const std::vector<std::int32_t>& days,
                         const odb::WaypointId_t& id)
{
    // The day being added to is among these days, so lodging already on that day also stops the
    // offer.
    for (const std::int32_t list : days)
        for (const odb::WaypointId_t& stop : ItineraryStops(library, StopDay(library, list)))
            if (stop == id || IsPlaceOfLodging(library.AllData(), stop))
                return true;
    return false;
}

// The adventure id of the via's waypoint, when that carries adventure data.
const std::string* AdventureIdOf(const odb::Database_t& database, const odb::RouteWaypoint_t& via)
{
    // Null covers both an unknown waypoint and one without adventure data. The pointer refers to
    // text inside the stored waypoint, so it is good only while that waypoint stays in place.
    const auto stored = database.wpt_find(via.WaypointId());
    if (stored == database.wpt_end() || !stored->second.AdventureMetadata().IsKnown())
        return nullptr;
    return &stored->second.AdventureMetadata().Value().Id();
}

bool IsMarkerOf(const odb::Database_t& database, const odb::RouteWaypoint_t& via,
                const std::string& adventure)
{
    // Both type and id must match: the type tells a marker from other waypoints, the id tells one
    // adventure from another.
    if (via.WaypointId().Type().Value() != odb::WaypointType_t::AdventurePoint)
        return false;
    const std::string* id = AdventureIdOf(database, via);
    return id != nullptr && *id == adventure;
}

// The main track thinned to the points that become stops; empty when there is nothing to
// add or the track could not be read or thinned (then the user has been told).
odb::Track_t AdventurePoints(const adv::Adventure_t& adventure)
{
    const odb::Database_t& own = adventure.Database();
    try
    {
        const auto main = own.trk_find(adventure.MainTrackId());
        if (main == own.trk_end() || main->second.empty())
            return odb::Track_t();
        // The thinning works on a copy, so the adventure's own track keeps all its points.
        odb::Track_t track = main->second;
        thr::Progress_t progress(static_cast<std::uint32_t>(track.size()));
        const thr::CancelRequestedFunctor_t cancel(nullptr);
        // The filter gets the last point itself rather than the past-the-end position. Stepping
        // back is valid because an empty track has already returned.
        auto last = track.end();
        --last;
        track.DouglasFilter(track.begin(), last, scAdventurePointCount, progress, cancel,
                            scAdventureThinningTolerance);
        return track;
    }
    catch (const glo::Exception_t&)
    {
        const win::WResourceString_t notice(
            win::ResourceId_t(L"The adventure \"%1$@\" could not be imported into the trip "
                              L"planner. ",
                              L"CRL_Common"),
            __FILE__, __LINE__);
        gui::Tell(notice.Replace(adventure.Title(), __FILE__, __LINE__));
        // The empty track makes AddAdventure return before it stores any waypoint.
        return odb::Track_t();
    }
}

void AddAdventure(Database_t& library, const adv::Adventure_t& adventure, std::int32_t day,
                  const glo::Optional_t<unsigned long>& index)
{
    StopDay(library, day);
    const odb::Track_t points = AdventurePoints(adventure);
    if (points.empty())
        return;
    const std::size_t count = points.size();
    glo::Optional_t<glo::TimeSpan_t> layover;
    // The duration is shared out among the points between the two markers: 7200 seconds over 26
    // points gives each of the 24 inner points 300 seconds. With fewer than three points there is
    // no inner point to carry it, and the divisor would be zero or wrap around.
    if (adventure.Duration().IsKnown() && count >= 3)
        layover = glo::TimeSpan_t(adventure.Duration().Value().Seconds() /
                                  static_cast<double>(count - 2));
    const std::wstring title = adventure.Title();
    const odb::AdventureMetadata_t data(adventure.Id(), title, adventure.Description(),
                                        adventure.Type(), adventure.Difficulty());
    const win::WResourceString_t startName(win::ResourceId_t(L"%1$@ (Start)", L"CRL_Common"),
                                           __FILE__, __LINE__);
    const win::WResourceString_t endName(win::ResourceId_t(L"%1$@ (End)", L"CRL_Common"), __FILE__,
                                         __LINE__);

    odb::Database_t& geographic = library.AllData();
    std::vector<odb::RouteWaypoint_t> vias;
    vias.reserve(count);
    std::size_t n = 0;
    for (auto point = points.begin(); point != points.end(); ++point, ++n)
    {
        const bool first = n == 0;
        // A track of a single point yields just a start marker, since first is tested before the
        // end name is chosen.
        const bool marker = first || n + 1 == count;
        odb::Waypoint_t waypoint(point->Position());
        waypoint.Symbol(scShapingSymbol);
        waypoint.UpdateTimeStamp();
        std::wstring name = title;
        odb::WaypointType_t::Type_t type = odb::WaypointType_t::MapPoint;
        glo::Optional_t<std::int32_t> profile(scDirectProfile);
        if (marker)
        {
            name = (first ? startName : endName).Replace(title, __FILE__, __LINE__);
            type = odb::WaypointType_t::AdventurePoint;
            waypoint.Symbol(scMarkerSymbol);
            waypoint.AdventureMetadata(data);
            if (first)
                waypoint.Description(adventure.Description());
            else
                profile.MakeUnknown();
        }
        odb::WaypointId_t key(odb::Name_t(name), type);
        // The inner points all share the title as their name, so the key must be made unique
        // before the insert. The via below has to be built from this final key to refer to the
        // stored waypoint.
        geographic.wpt_unique_key(key);
        geographic.wpt_insert(key, waypoint);

        odb::RouteWaypoint_t via(key, odb::Path_t());
        via.ProfileId(profile);
        via.ViaType(marker ? odb::RouteWaypoint_t::ViaPoint : odb::RouteWaypoint_t::ShapingPoint);
        // Either the inner points or the markers get a layover, not both. With a shared-out
        // duration the markers get none; without one, which includes a known duration on fewer
        // than three points, each marker gets the 30-minute default.
        if (!marker && layover.IsKnown())
            via.Layover(layover);
        else if (marker && !layover.IsKnown())
            via.Layover(cDefaultLayoverDuration);
        vias.push_back(via);
    }
    AddRouteWaypointsToDay(library, vias, day, index, false);
}
} // namespace

bool IsLodgingClass(std::uint16_t featureClass)
{
    return featureClass == 43 || featureClass == 268;
}

// False means that nothing was added and the caller still has to add the waypoint itself; true
// means that the chosen day and the later days of the hub are done. All the checks and the
// question come before the first change, so a refusal leaves the trip as it was.
bool AddLodgingWaypointToDay(Database_t& library, const odb::WaypointId_t& id, std::int32_t day,
                             unsigned long index, const glo::Optional_t<std::int32_t>& profile,
                             tui::MessageBoxIntf_t& box)
{
    const TripDayList_t& list = StopDay(library, day);
    AssertWaypointExists(library, id);
    const std::int32_t hubId = list.ParentFolderId();
    // The test for gcAllData comes first so that the folder lookup is made just for a real parent
    // folder.
    if (hubId == gcAllData || library.GetFolder(hubId).FolderType() != Folder_t::eHub)
        return false;
    std::vector<std::int32_t> days;
    for (const std::int32_t child : library.GetFolder(hubId).ChildListIds())
        if (library.FindTripDay(child) != nullptr)
            days.push_back(child);
    // The order of the child lists is taken as the order of the days. On the last day there are no
    // remaining days to offer, so the question is not asked.
    if (days.empty() || days.back() == day || HubHasLodgingOrStop(library, days, id))
        return false;

    const std::wstring question =
        win::WResourceString_t(
            win::ResourceId_t(L"The waypoint you created is a place of lodging.", L"OFI"), __FILE__,
            __LINE__)
            .Str() +
        L" " +
        win::WResourceString_t(win::ResourceId_t(L"Do you wish to add this point to all of the "
                                                 L"remaining days in this destination?",
                                                 L"OFI"),
                               __FILE__, __LINE__)
            .Str();
    if (box.Ask(question, gcYesNoQuestion) != gcYes)
        return false;

    AddStandardWaypointToDay(library, id, day, index, profile, false);
    glo::Assert(DayRouteOf(library, StopDay(library, day)) != nullptr, __FILE__, __LINE__);
    // The stops are read again after the insertion. If the lodging is not the last stop, it is
    // appended once more so that the day also ends there: inserting H before A and B gives H, A, B
    // and then H, A, B, H. When H is the sole stop or already the last, no second one is added.
    const std::vector<odb::WaypointId_t> stops = ItineraryStops(library, StopDay(library, day));
    if (stops.size() >= 2 && stops.back() != id)
        PlannerAddStandardWaypointToDay(library, id, day, profile, odb::RouteWaypoint_t::ViaPoint,
                                        true);
    bool later = false;
    // The flag turns true after the chosen day has been passed, so that day and the earlier ones
    // are left alone. A later day with a route gets the lodging in front and, unless it is the
    // hub's last day, at the end too: C becomes H, C, H, while D on the last day becomes H, D. A
    // day without a route gets it once.
    for (const std::int32_t next : days)
    {
        if (later)
        {
            if (DayRouteOf(library, StopDay(library, next)) != nullptr)
            {
                AddStandardWaypointToDay(library, id, next, 0ul, profile, true);
                if (next != days.back())
                    PlannerAddStandardWaypointToDay(library, id, next, profile,
                                                    odb::RouteWaypoint_t::ViaPoint, true);
            }
            else
                PlannerAddStandardWaypointToDay(library, id, next, profile,
                                                odb::RouteWaypoint_t::ViaPoint, true);
        }
        later = later || next == day;
    }
    return true;
}

void AddWaypointToDay(Database_t& library, const odb::WaypointId_t& id, std::int32_t day,
                      unsigned long index, const glo::Optional_t<std::int32_t>& profile,
                      tui::MessageBoxIntf_t& box)
{
    StopDay(library, day);
    AssertWaypointExists(library, id);
    // The lodging offer must run first, and the ordinary stop is added only when it returns false;
    // otherwise the waypoint would enter the day twice.
    if (IsPlaceOfLodging(library.AllData(), id) &&
        AddLodgingWaypointToDay(library, id, day, index, profile, box))
        return;
    AddStandardWaypointToDay(library, id, day, index, profile, false);
}

void AddWaypointToDay(Database_t& library, const odb::WaypointId_t& id, std::int32_t day,
                      const glo::Optional_t<std::int32_t>& profile,
                      odb::RouteWaypoint_t::Type_t viaType, tui::MessageBoxIntf_t& box)
{
    const TripDayList_t& list = StopDay(library, day);
    AssertWaypointExists(library, id);
    if (IsPlaceOfLodging(library.AllData(), id))
    {
        // The itinerary size is one past the last index, so with three stops the lodging is
        // offered at index 3. The caller's via type is used only by the ordinary append below, not
        // by the lodging path.
        const unsigned long pastLast = list.Itinerary(library.AllData()).second.size();
        if (AddLodgingWaypointToDay(library, id, day, pastLast, profile, box))
            return;
    }
    PlannerAddStandardWaypointToDay(library, id, day, profile, viaType, false);
}

void AddAdventureToDay(Database_t& library, const adv::Adventure_t& adventure, std::int32_t day)
{
    AddAdventure(library, adventure, day, {});
}

void AddAdventureToDay(Database_t& library, const adv::Adventure_t& adventure, std::int32_t day,
                       int index)
{
    // A negative index becomes the largest unsigned long, a position beyond any real stop, whereas
    // the overload without an index passes on an unknown one.
    AddAdventure(
        library, adventure, day,
        glo::Optional_t<unsigned long>(index < 0 ? ULONG_MAX : static_cast<unsigned long>(index)));
}

void RemoveAdventureFromDay(Database_t& library, odb::Route_t::via_iterator via,
                            const odb::RouteId_t& id, odb::Route_t& route, std::int32_t day,
                            odb::Database_t& database, bool recalculate)
{
    if (via == route.via_end())
        return;
    // Copied now because the via is gone from the route by the time the list needs the id.
    const odb::WaypointId_t given = via->WaypointId();
    // The past-the-end position stands for "not found yet" in both markers.
    odb::Route_t::via_iterator start = route.via_end();
    odb::Route_t::via_iterator end = route.via_end();
    std::vector<odb::Route_t::via_iterator> shaping;
    if (const std::string* adventure = AdventureIdOf(database, *via))
    {
        // The markers of one adventure pair up in route order (it may have been added more
        // than once); the pair the via belongs to goes.
        const std::string adventureId = *adventure;
        // With markers S1, E1, S2, E2 and E2 given, S1 and E1 pair up without containing the via,
        // so the search starts afresh; S2 then becomes the start and E2 the end. The loop stops as
        // soon as an end is set.
        for (auto at = route.via_begin(); at != route.via_end() && end == route.via_end(); ++at)
        {
            if (IsMarkerOf(database, *at, adventureId))
            {
                if (start == route.via_end())
                    start = at;
                else if (start == via || at == via)
                    end = at;
                else
                {
                    start = route.via_end();
                    // Points gathered for the finished pair belong to another copy of the
                    // adventure and must stay in the route.
                    shaping.clear();
                }
            }
            else if (start != route.via_end() &&
                     at->ViaType() == odb::RouteWaypoint_t::ShapingPoint)
                shaping.push_back(at);
        }
    }
    // Reached by a waypoint without adventure data and by a marker with no partner: just that one
    // via is removed.
    if (end == route.via_end())
    {
        RemoveWaypointFromRoute(via, id, route, database, recalculate);
        library.RemoveWaypointFromList(given, day);
        return;
    }
    // Both markers leave the day list: the via given may be either of them.
    const odb::WaypointId_t startId = start->WaypointId();
    const odb::WaypointId_t endId = end->WaypointId();
    // The gathered positions are used after earlier erasures, so this order relies on an erase
    // leaving the positions of the other vias valid. The end marker is kept for last because its
    // removal also finishes the route.
    route.erase(start);
    for (const odb::Route_t::via_iterator& point : shaping)
        route.erase(point);
    // The last erase empties, rebuilds or leaves the route as a single removal would.
    RemoveWaypointFromRoute(end, id, route, database, recalculate);
    library.RemoveWaypointFromList(startId, day);
    library.RemoveWaypointFromList(endId, day);
}
} // namespace ofi
