// Adding hubs to a trip: the travel and return routes cut into days by the day splitter, the
// hub's own days, and flying hubs whose days start and end at airports.
#include "OFI/ofi_Trips.h"

#include "GEO/geo_Box.h"
#include "GEO/geo_Semicircle.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "GUI/gui_Alert.h"
#include "MAP/map_CityName.h"
#include "ODB/core/odb_Name.h"
#include "ODB/database/odb_Database.h"
#include "ODB/routes/odb_Path.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointType.h"
#include "OFI/ofi_Database.h"
#include "OFI/ofi_DayRoutes.h"
#include "OFI/ofi_Folder.h"
#include "OFI/ofi_TripData.h"
#include "OFI/ofi_TripDayList.h"
#include "OFI/ofi_TripDays.h"
#include "OFI/ofi_TripHooks.h"
#include "OFI/ofi_TripStops.h"
#include "USG/usg_AnalyticsCollector.h"
#include "USG/usg_Separator.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ofi
{
namespace
{
using Stops_t = std::vector<std::pair<odb::WaypointId_t, glo::Optional_t<std::int32_t>>>;

// The waypoints the day splitter makes where a day's travel ends.
constexpr odb::WaypointType_t::Type_t gcEndOfDayType = odb::WaypointType_t::Reserved19;
// 200 km around an end of day, where its city name is looked for.
const geo::Semidiff_t gcCityRadius(21434637u);
// The style of a notice.
constexpr std::uint32_t gcNoticeStyle = 0x40;
// Travel and return days of one hub stay below this, so that day numbers cannot overflow.
constexpr double gcMostTravelDays = 1 << 30;
// An airport given only its departure is reached this long before.
const glo::TimeSpan_t gcAirportArrivalLead(5400.0);

std::wstring PlannerText(const wchar_t* text, const wchar_t* table)
{
    return win::WResourceString_t(win::ResourceId_t(text, table), __FILE__, __LINE__).Str();
}

// The trip's last folder, found, when it is a travel folder (a one-way trip's spare days) is
// removed, the trip's folders counted one fewer. The last trip day of what is then the trip's
// last folder, or null when there is none.
const TripDayList_t* DropTravelFolder(Database_t& library, std::int32_t trip, std::int32_t found,
                                      std::int32_t& folderCount)
{
    glo::Optional_t<std::int32_t> from(found);
    if (library.GetFolder(found).FolderType() == Folder_t::eTravelDay)
    {
        library.RemoveFolder(found, false);
        --folderCount;
        const std::vector<std::int32_t> left = library.GetFolder(trip).ChildFolderIds();
        from = left.empty() ? glo::Optional_t<std::int32_t>()
                            : glo::Optional_t<std::int32_t>(left.back());
    }
    if (!from.IsKnown())
        return nullptr;
    const std::vector<std::int32_t> lists = library.GetFolder(from.Value()).ChildListIds();
    return lists.empty() ? nullptr : library.FindTripDay(lists.back());
}

// The next calendar day at the same local time.
glo::Optional_t<glo::Time_t> NextCalendarDay(const glo::Optional_t<glo::Time_t>& date)
{
    if (!date.IsKnown())
        return {};
    return glo::Optional_t<glo::Time_t>(date.Value().DayLocal(date.Value().DayLocal() + 1));
}

// A trip day of the number and date, named after them, at the end of the folder.
std::int32_t AddHubDay(Database_t& library, const odb::Name_t& tripName, std::uint32_t number,
                       const glo::Optional_t<glo::Time_t>& date, std::int32_t profile,
                       std::int32_t folder)
{
    const std::int32_t id = library.AddList(
        TripDayList_t(odb::Name_t(TripDayName(number, date)), tripName, number, date, profile));
    library.MoveListToIndexInFolder(id, folder, -1);
    return id;
}

// A folder of the type named after name, unique among the trip's children, in the root.
std::int32_t AddTripFolder(Database_t& library, const std::wstring& name, std::int32_t trip,
                           Folder_t::FolderType_t type)
{
    return library.AddFolder(Folder_t(odb::Name_t(library.UniqueNewFolderName(name, trip)), type));
}

// A stop at the end of the day's route.
void AddHubStop(Database_t& library, const odb::WaypointId_t& waypoint, std::int32_t day,
                const glo::Optional_t<std::int32_t>& profile = {})
{
    AddStandardWaypointToDay(library, waypoint, day, profile, odb::RouteWaypoint_t::ViaPoint,
                             false);
}

// A new end-of-day waypoint at the position, named after the city there.
odb::WaypointId_t AddEndOfDayWaypoint(odb::Database_t& geographic, const geo::Position_t& position)
{
    std::wstring name = map::BaseMapCityName(geo::Circle_t(position, gcCityRadius));
    if (name.empty())
        name = PlannerText(L"End of Day", L"CRL_Common");
    odb::WaypointId_t key(odb::Name_t(name), gcEndOfDayType);
    geographic.wpt_unique_key(key);
    odb::Waypoint_t waypoint(position);
    waypoint.CreationTime(glo::Time_t());
    geographic.wpt_insert(key, waypoint);
    return key;
}

// The day splitter: walks the route from the point for one daily travel time and returns the
// stops of that day after its start, the vias passed and the point where the day ends. The
// point stays where the next day goes on; the profile follows the vias passed.
Stops_t MakeEndOfDayWaypoints(odb::Database_t& geographic, odb::Route_t& route,
                              odb::Route_t::iterator& point, const glo::TimeSpan_t& daily,
                              glo::Optional_t<std::int32_t>& profile)
{
    Stops_t stops;
    if (route.via_size() == 0)
        return stops;
    const odb::Route_t::iterator end = route.end();
    // The day's start point is already a stop.
    if (point != end && !point->IsRouteNode())
        ++point;
    double travelled = 0;
    bool lastWasVia = false;
    while (point != end && travelled < daily.Seconds())
    {
        lastWasVia = !point->IsRouteNode();
        if (lastWasVia)
        {
            profile = point->RouteWaypoint().ProfileId();
            stops.emplace_back(point->RouteWaypoint().WaypointId(), profile);
        }
        else
            travelled += point->TravelTime().Seconds();
        ++point;
    }
    const bool steppedBack = travelled > daily.Seconds();
    if (steppedBack)
        --point;
    const bool atEnd = point == end;
    if (atEnd)
        --point;
    if ((atEnd || steppedBack) && lastWasVia)
        return stops;
    if (point->IsRouteNode())
        stops.emplace_back(AddEndOfDayWaypoint(geographic, point->RouteNode().Position()), profile);
    else
    {
        profile = point->RouteWaypoint().ProfileId();
        stops.emplace_back(point->RouteWaypoint().WaypointId(), profile);
    }
    return stops;
}

// Adds the splitter's stops to the day; the last one becomes the current point.
void AddBoundaryWaypointsToDay(Database_t& library, const Stops_t& stops, std::int32_t day,
                               glo::Optional_t<odb::WaypointId_t>& current,
                               glo::Optional_t<std::int32_t>& profile)
{
    for (const auto& [waypoint, stopProfile] : stops)
        AddHubStop(library, waypoint, day, stopProfile);
    if (stops.empty())
        return;
    current = stops.back().first;
    profile = stops.back().second;
}

// Where the new hub's travel starts, and where home lies: derived from the trip's last hub or
// travel folder when no start is given.
struct Origin_t
{
    // The start of this travel (S), home (H), the last stop before home (B) and the profile
    // of the travel that left it (P).
    glo::Optional_t<odb::WaypointId_t> start, home, beforeHome;
    glo::Optional_t<std::int32_t> beforeHomeProfile;
};

glo::Optional_t<std::int32_t> ProfileOf(const odb::RouteWaypoint_t& via, const odb::Route_t& route)
{
    return via.ProfileId().IsKnown() ? via.ProfileId()
                                     : glo::Optional_t<std::int32_t>(route.ProfileId());
}

// The via's waypoint, unless it ends a day or is missing.
glo::Optional_t<odb::WaypointId_t> PlannedStop(const odb::Database_t& geographic,
                                               const odb::RouteWaypoint_t& via)
{
    const odb::WaypointId_t& id = via.WaypointId();
    if (id.Type().Value() == gcEndOfDayType || geographic.wpt_find(id) == geographic.wpt_end())
        return {};
    return glo::Optional_t<odb::WaypointId_t>(id);
}

void DeriveFromHub(Database_t& library, std::int32_t folder, bool roundTrip, Origin_t& origin)
{
    const auto itinerary = GetLastItineraryInFolder(library, folder);
    if (!itinerary.IsKnown() || itinerary.Value().second.via_size() == 0)
        return;
    const odb::RouteId_t id = itinerary.Value().first;
    odb::Route_t route = itinerary.Value().second;
    const odb::Route_t::via_iterator last = route.Via(route.via_size() - 1);
    origin.home = last->WaypointId();
    odb::Route_t::via_iterator chosen = last;
    if (roundTrip && route.via_size() > 1)
        chosen = route.Via(route.via_size() - 2);
    origin.beforeHome = chosen->WaypointId();
    origin.start = chosen->WaypointId();
    origin.beforeHomeProfile = ProfileOf(*chosen, route);
    if (chosen == last)
        return;
    // The way home now leaves from the new hub.
    route.erase(last);
    library.AllData().rte_update_noAutoname(id, route);
}

void DeriveFromTravel(const Database_t& library, std::int32_t folder, bool roundTrip,
                      Origin_t& origin)
{
    const odb::Database_t& geographic = library.AllData();
    for (const std::int32_t list : library.GetFolder(folder).ChildListIds())
    {
        const TripDayList_t* day = library.FindTripDay(list);
        if (day == nullptr || !day->RouteId().IsKnown())
            continue;
        const auto stored = geographic.rte_find(day->RouteId().Value());
        if (stored != geographic.rte_end() && stored->second.via_size() != 0)
        {
            const odb::RouteWaypoint_t& first = stored->second.via_front();
            const glo::Optional_t<odb::WaypointId_t> start = PlannedStop(geographic, first);
            if (start.IsKnown())
            {
                origin.start = start;
                if (roundTrip)
                {
                    origin.beforeHome = start;
                    origin.beforeHomeProfile = ProfileOf(first, stored->second);
                }
            }
        }
        break;
    }
    const auto itinerary = GetLastItineraryInFolder(library, folder);
    if (itinerary.IsKnown() && itinerary.Value().second.via_size() != 0)
    {
        const odb::Route_t& route = itinerary.Value().second;
        const glo::Optional_t<odb::WaypointId_t> home =
            PlannedStop(geographic, *route.Via(route.via_size() - 1));
        if (home.IsKnown())
            origin.home = home;
    }
    if (!roundTrip)
        origin.start = origin.home;
}

// The lists of the folder after its last trip day with a route; all of them when none has.
std::vector<std::int32_t> SpareDays(const Database_t& library, std::int32_t folder)
{
    const std::vector<std::int32_t> lists = library.GetFolder(folder).ChildListIds();
    std::size_t used = lists.size();
    while (used > 0)
    {
        const TripDayList_t* day = library.FindTripDay(lists[used - 1]);
        if (day != nullptr && day->RouteId().IsKnown())
            break;
        --used;
    }
    return std::vector<std::int32_t>(lists.begin() + static_cast<std::ptrdiff_t>(used),
                                     lists.end());
}

// The route home through B when the vehicle changes there: from the hub to B with the
// travel's profile, then on to H with P, the profile of the travel that left B.
void RouteHomeThrough(const odb::WaypointId_t& hub, const Origin_t& origin, std::int32_t profile,
                      odb::Route_t& inbound, odb::Database_t& geographic)
{
    const std::int32_t before = origin.beforeHomeProfile.Value();
    CalcRoute(hub, origin.beforeHome.Value(), profile, inbound, geographic);
    odb::Route_t onward;
    CalcRoute(origin.beforeHome.Value(), origin.home.Value(), before, onward, geographic);
    // B's segment gives way to the onward route's, which leaves B for home; the leg into B
    // keeps its path.
    odb::Route_t::iterator intoB = inbound.end();
    --intoB;
    --intoB;
    const odb::Path_t path = intoB->Path();
    inbound.erase(inbound.Via(inbound.via_size() - 1));
    const odb::Route_t::via_iterator b =
        inbound.SegmentsInsert(inbound.via_end(), onward.Segments(), path, true);
    b->ProfileId(glo::Optional_t<std::int32_t>(before));
    inbound.ProfileId(before);
    inbound.UpdateAllViaPointTimes();
}

// The whole days of travel the time takes. Throws glo::OutOfRange_t for more days than a
// trip can number.
std::uint32_t WholeDays(const glo::TimeSpan_t& travel, const glo::TimeSpan_t& daily)
{
    const double days = std::trunc(travel.Seconds() / daily.Seconds());
    if (!(days < gcMostTravelDays))
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"The travel takes too many days.");
    return static_cast<std::uint32_t>(days);
}

void AddAirports(Database_t& library, const std::vector<odb::RouteWaypoint_t>& airports,
                 std::int32_t day)
{
    odb::Database_t& geographic = library.AllData();
    glo::Optional_t<odb::RouteId_t> id;
    for (std::size_t k = 0; k < airports.size(); ++k)
    {
        const odb::RouteWaypoint_t& airport = airports[k];
        if (k == 0 || !airport.WaypointId().equals(airports[k - 1].WaypointId()))
            AddHubStop(library, airport.WaypointId(), day,
                       k + 1 < airports.size() ? odb::Route_t::gcDirectProfileId
                                               : TripDayList_t::gcDefaultRouteProfile);
        if (!id.IsKnown())
            id = GetRouteIdForDay(library, day);
        const auto stored = geographic.rte_find(id.Value());
        glo::Assert(stored != geographic.rte_end(), __FILE__, __LINE__);
        odb::Route_t route = stored->second;
        odb::RouteWaypoint_t& last = *route.Via(route.via_size() - 1);
        if (airport.ArrivalTime().IsKnown())
            last.ArrivalTime(airport.ArrivalTime());
        if (airport.DepartureTime().IsKnown())
        {
            last.DepartureTime(airport.DepartureTime());
            if (!last.ArrivalTime().IsKnown())
            {
                glo::Time_t arrival = airport.DepartureTime().Value();
                arrival -= gcAirportArrivalLead;
                last.ArrivalTime(arrival);
            }
        }
        geographic.rte_update_noAutoname(id.Value(), route);
    }
}

// The user waypoint named "Home", when there is one.
glo::Optional_t<odb::WaypointId_t> HomeWaypoint(const odb::Database_t& geographic)
{
    const auto found = geographic.wpt_find(odb::WaypointId_t(
        odb::Name_t(PlannerText(L"Home", L"OFI")), odb::WaypointType_t::UserWaypoint));
    if (found == geographic.wpt_end() ||
        found->first.Type().Value() != odb::WaypointType_t::UserWaypoint)
        return {};
    return glo::Optional_t<odb::WaypointId_t>(found->first);
}
} // namespace

void AddHub(Database_t& library, std::int32_t trip, std::int32_t profile,
            const odb::WaypointId_t& hub, const glo::Optional_t<odb::WaypointId_t>& start,
            std::uint32_t days, const glo::Optional_t<std::uint32_t>& firstDay)
{
    const Folder_t& tripFolder = library.GetFolder(trip);
    if (!tripFolder.TripData().IsKnown())
        return;
    const TripData_t record = tripFolder.TripData().Value();
    const glo::TimeSpan_t daily = record.TravelTimePerDay();
    if (!(daily.Seconds() > 0))
        throw glo::InvalidInput_t(L"The daily travel time of the trip is not above zero.", __FILE__,
                                  __LINE__);
    odb::Database_t& geographic = library.AllData();
    const auto hubWaypoint = geographic.wpt_find(hub);
    glo::Assert(hubWaypoint != geographic.wpt_end(), __FILE__, __LINE__);
    const std::uint16_t featureClass = hubWaypoint->second.FeatureClass();
    const odb::Name_t tripName = tripFolder.Name();
    const std::vector<std::int32_t> folders = tripFolder.ChildFolderIds();
    const bool hadFolders = !folders.empty();
    const bool roundTrip = record.RoundTrip();

    // The spare days at the end of a one-way trip go, and come back after the new hub. When
    // they are all of the trip's only hub and no start is given, nothing would be left to go
    // on from: the folders stay and the new hub is numbered afresh.
    std::uint32_t previousLastDay = 0;
    std::size_t spare = 0;
    bool continuing = hadFolders;
    if (hadFolders)
    {
        const std::vector<std::int32_t> lastDays = library.GetFolder(folders.back()).ChildListIds();
        for (auto list = lastDays.rbegin(); list != lastDays.rend(); ++list)
            if (const TripDayList_t* day = library.FindTripDay(*list))
            {
                previousLastDay = day->DayNumber();
                break;
            }
        if (!roundTrip)
        {
            const std::vector<std::int32_t> spareDays = SpareDays(library, folders.back());
            const Folder_t& last = library.GetFolder(folders.back());
            const bool lastGoes =
                spareDays.size() == last.Children().size() &&
                (last.FolderType() == Folder_t::eHub || last.FolderType() == Folder_t::eTravelDay);
            continuing = start.IsKnown() || folders.size() > 1 || !lastGoes;
            if (continuing)
            {
                for (const std::int32_t list : spareDays)
                    RemoveDayFromHub(library, folders.back(), list);
                spare = spareDays.size();
            }
        }
    }

    std::uint32_t first = firstDay.IsKnown() ? firstDay.Value() : 1;
    glo::Optional_t<glo::Time_t> running = record.StartDate();
    std::int32_t folderCount =
        static_cast<std::int32_t>(library.GetFolder(trip).ChildFolderIds().size());

    Origin_t origin;
    if (start.IsKnown() || !continuing)
        origin.home = start;
    else
    {
        const std::int32_t found = GetLastHubOrTravelFolder(library, trip).Value();
        const Folder_t::FolderType_t type = library.GetFolder(found).FolderType();
        try
        {
            if (type == Folder_t::eHub)
                DeriveFromHub(library, found, roundTrip, origin);
            else if (type == Folder_t::eTravelDay)
                DeriveFromTravel(library, found, roundTrip, origin);
        }
        catch (const glo::Exception_t& error)
        {
            win::Log(L"AddHub: the start and home of the trip's last folder are left as far as "
                     L"derived: " +
                     error.Reason());
        }
        if (const TripDayList_t* day = DropTravelFolder(library, trip, found, folderCount))
        {
            first = day->DayNumber() + 1;
            running = NextCalendarDay(day->Date());
        }
    }

    // Without a start to travel from, the hub is made without a travel route.
    const glo::Optional_t<odb::WaypointId_t> travelStart = start.IsKnown() ? start : origin.start;
    const bool vehicleChange = origin.beforeHomeProfile.IsKnown() && origin.beforeHome.IsKnown() &&
                               DifferentVehicleTypes(origin.beforeHomeProfile.Value(), profile);
    std::uint32_t travelDays = 0;
    std::uint32_t returnDays = 0;
    odb::Route_t outbound;
    odb::Route_t inbound;
    if (profile != 0 && travelStart.IsKnown())
    {
        CalcRoute(travelStart.Value(), hub, profile, outbound, geographic);
        travelDays = WholeDays(outbound.TravelTime(), daily);
        if (roundTrip)
        {
            if (!origin.home.IsKnown())
            {
                inbound = outbound;
                inbound.reverse();
                RecalcRoute(inbound, geographic);
            }
            else if (vehicleChange)
                RouteHomeThrough(hub, origin, profile, inbound, geographic);
            else
                CalcRoute(hub, origin.home.Value(), profile, inbound, geographic);
            const std::uint32_t quotient = WholeDays(inbound.TravelTime(), daily);
            if (quotient != 0)
                returnDays = quotient + 1;
            else if (days <= 1 && outbound.TravelTime().Seconds() + inbound.TravelTime().Seconds() >
                                      daily.Seconds())
                returnDays = 1;
        }
    }

    const win::WResourceString_t travelName(win::ResourceId_t(L"%1$@ To %2$@", L"CRL_Common"),
                                            __FILE__, __LINE__);
    std::int32_t travelFolder = -1;
    std::int32_t returnFolder = -1;
    if (travelDays != 0)
    {
        travelFolder = AddTripFolder(
            library,
            travelName.Replace({travelStart.Value().Name(), hub.Name()}, __FILE__, __LINE__), trip,
            Folder_t::eTravelDay);
        library.MoveFolderToIndexInFolder(travelFolder, trip, -1);
    }
    if (returnDays != 0)
    {
        const odb::WaypointId_t& home =
            origin.home.IsKnown() ? origin.home.Value() : travelStart.Value();
        returnFolder = AddTripFolder(
            library, travelName.Replace({hub.Name(), home.Name()}, __FILE__, __LINE__), trip,
            Folder_t::eTravelDay);
        library.MoveFolderToIndexInFolder(returnFolder, trip, -1);
    }

    std::uint32_t hubDays = days;
    if (travelDays + returnDays >= days)
    {
        hubDays = travelDays + returnDays + 1;
        if (!hadFolders)
            gui::Ask(
                PlannerText(L"This trip will take longer than you originally specified. ", L"OFI"),
                gcNoticeStyle);
    }
    const std::int32_t hubFolder = AddTripFolder(library, hub.Name(), trip, Folder_t::eHub);

    bool lodgingEveryDay = false;
    if (hubDays > 1 && IsLodgingClass(featureClass))
        lodgingEveryDay =
            gui::Ask(
                PlannerText(L"The waypoint you created is a place of lodging.", L"OFI") + L" " +
                    PlannerText(L"Do you wish to add this point to all days in this destination?",
                                L"OFI"),
                gcYesNoQuestion) == gcYes;

    glo::Optional_t<odb::WaypointId_t> current = travelStart;
    glo::Optional_t<std::int32_t> currentProfile;
    odb::Route_t::iterator outboundPoint = outbound.begin();
    odb::Route_t::iterator inboundPoint = inbound.begin();
    for (std::uint32_t i = 0; i < hubDays; ++i)
    {
        const std::uint32_t number = first + i;
        const bool travelling = i < travelDays;
        const bool returning = i >= hubDays - returnDays;
        const std::int32_t day =
            AddHubDay(library, tripName, number, running, profile,
                      travelling ? travelFolder : (returning ? returnFolder : hubFolder));
        running = NextCalendarDay(running);
        if (travelling || returning)
        {
            if (current.IsKnown())
                AddHubStop(library, current.Value(), day,
                           travelling ? glo::Optional_t<std::int32_t>() : currentProfile);
            odb::Route_t& route = travelling ? outbound : inbound;
            odb::Route_t::iterator& point = travelling ? outboundPoint : inboundPoint;
            AddBoundaryWaypointsToDay(
                library, MakeEndOfDayWaypoints(geographic, route, point, daily, currentProfile),
                day, current, currentProfile);
        }
        else if (i == travelDays)
        {
            if (current.IsKnown())
                AddHubStop(library, current.Value(), day);
            AddHubStop(library, hub, day);
            current = hub;
            if (roundTrip && returnDays == 0 && hubDays == travelDays + 1)
            {
                if (vehicleChange)
                    AddHubStop(library, origin.beforeHome.Value(), day, origin.beforeHomeProfile);
                if (origin.home.IsKnown())
                    AddHubStop(library, origin.home.Value(), day,
                               vehicleChange ? origin.beforeHomeProfile
                                             : glo::Optional_t<std::int32_t>());
                else if (travelStart.IsKnown())
                    AddHubStop(library, travelStart.Value(), day);
            }
        }
        else if (i == hubDays - 1 && returnDays == 0 && roundTrip)
        {
            AddHubStop(library, hub, day);
            if (travelStart.IsKnown())
                AddHubStop(library, travelStart.Value(), day);
        }
        else if (lodgingEveryDay)
            AddHubStop(library, hub, day);
    }

    std::uint32_t surplus = 0;
    if (!roundTrip && hadFolders)
    {
        if (spare > hubDays)
            surplus = static_cast<std::uint32_t>(spare - hubDays);
        else if (spare < hubDays && previousLastDay <= record.DayCount())
            gui::Ask(PlannerText(L"Adding this hub has made the trip longer than you originally "
                                 L"specified. ",
                                 L"OFI"),
                     gcNoticeStyle);
    }
    library.MoveFolderToIndexInFolder(hubFolder, trip, folderCount + (travelDays != 0 ? 1 : 0));
    if (surplus != 0)
        AddDays(library, trip, hubFolder, surplus);
    usg::AnalyticsCollector().RecordUsageData(L"hub_added", std::to_wstring(profile));
}

void AddFlyingHub(Database_t& library, const std::wstring& name, std::int32_t trip,
                  const std::vector<odb::RouteWaypoint_t>& outbound,
                  const std::vector<odb::RouteWaypoint_t>& inbound,
                  const glo::Optional_t<glo::Time_t>& date)
{
    const Folder_t& tripFolder = library.GetFolder(trip);
    glo::Assert(tripFolder.TripData().IsKnown(), __FILE__, __LINE__);
    const odb::Name_t tripName = tripFolder.Name();
    std::uint32_t dayCount = tripFolder.TripData().Value().DayCount();
    glo::Optional_t<glo::Time_t> running = date;
    std::uint32_t offset = 0;
    bool firstHub = true;
    const std::vector<std::int32_t> folders = tripFolder.ChildFolderIds();
    std::int32_t folderCount = static_cast<std::int32_t>(folders.size());
    if (!folders.empty())
    {
        if (const TripDayList_t* day = DropTravelFolder(
                library, trip, GetLastHubOrTravelFolder(library, trip).Value(), folderCount))
        {
            running = NextCalendarDay(day->Date());
            offset = day->DayNumber();
        }
        dayCount = 2;
        firstHub = false;
    }
    const std::int32_t hubFolder = AddTripFolder(library, name, trip, Folder_t::eHub);
    const glo::Optional_t<odb::WaypointId_t> home = HomeWaypoint(library.AllData());
    const glo::Optional_t<std::int32_t> driving(TripDayList_t::gcDefaultRouteProfile);
    for (std::uint32_t i = 1; i <= dayCount; ++i)
    {
        const std::int32_t day = AddHubDay(library, tripName, offset + i, running,
                                           TripDayList_t::gcDefaultRouteProfile, hubFolder);
        running = NextCalendarDay(running);
        if (i == 1)
        {
            if (home.IsKnown() && firstHub)
                AddHubStop(library, home.Value(), day, driving);
            AddAirports(library, outbound, day);
        }
        if (i == dayCount)
        {
            AddAirports(library, inbound, day);
            if (firstHub && !inbound.empty() && home.IsKnown())
                AddHubStop(library, home.Value(), day, driving);
        }
    }
    library.MoveFolderToIndexInFolder(hubFolder, trip, folderCount);
    usg::AnalyticsCollector().RecordUsageData(
        L"flying_hub_added", std::to_wstring(outbound.size()) + usg::gcSeparator +
                                 std::to_wstring(inbound.size()) + usg::gcSeparator);
}
} // namespace ofi
