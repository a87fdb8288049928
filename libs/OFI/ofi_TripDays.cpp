/*
 * Keeps the days of a trip consecutive while days are added, removed or dated anew, and adds
 * waypoints to a day's route. A trip folder holds hub and travel-day folders, which hold the day
 * lists; a change to one day runs on through the later days of its folder and of the later
 * folders. Number, date, name and route key of a shifted day change together. Days that move up
 * are walked from the last back, days that move down from the first on, so that the name a day
 * takes has already been given up.
 */
#include "OFI/ofi_TripDays.h"

#include "ADV/adv_RouteRegeneration.h"
#include "ART/art_DirectRouter.h"
#include "ART/art_RouteAborted.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_TimeSpan.h"
#include "ODB/core/odb_Name.h"
#include "ODB/database/odb_Database.h"
#include "ODB/routes/odb_Path.h"
#include "ODB/routes/odb_Route.h"
#include "ODB/routes/odb_RouteId.h"
#include "OFI/ofi_Database.h"
#include "OFI/ofi_DayRoutes.h"
#include "OFI/ofi_Folder.h"
#include "OFI/ofi_ItemId.h"
#include "OFI/ofi_List.h"
#include "OFI/ofi_TripDayList.h"
#include "OFI/ofi_TripHooks.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

#include <cstddef>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace ofi
{
namespace
{
// Borne by a day that is about to go, so that its own name becomes free for the day after it.
constexpr wchar_t scTempListName[] = L"##TEMPORARY_NAME##";

bool IsHubOrTravel(const Folder_t& folder)
{
    return folder.FolderType() == Folder_t::eHub || folder.FolderType() == Folder_t::eTravelDay;
}

// The date n calendar days on, at the same local time of day (a local midnight stays one
// across a change of daylight saving).
glo::Time_t ShiftDays(const glo::Time_t& date, int n)
{
    std::tm local = date.Local();
    // The day may run past the end of the month, as 31 plus 1 gives 32; MakeLocalTime has to carry
    // it over.
    local.tm_mday += n;
    // The daylight saving flag of the old date may be wrong for the new one; -1 leaves it to be
    // worked out afresh.
    local.tm_isdst = -1;
    return glo::Time_t::MakeLocalTime(local);
}

glo::Optional_t<glo::Time_t> ShiftDays(const glo::Optional_t<glo::Time_t>& date, int n)
{
    return date.IsKnown() ? glo::Optional_t<glo::Time_t>(ShiftDays(date.Value(), n))
                          : glo::Optional_t<glo::Time_t>();
}

// Gives the day's route, when the geographic database holds it, the name: made unique there
// unless its key is the route's own.
void RekeyDayRoute(Database_t& library, std::int32_t list, const odb::Name_t& routeName)
{
    const TripDayList_t& day = *library.FindTripDay(list);
    if (!day.RouteId().IsKnown())
        return;
    odb::Database_t& geographic = library.AllData();
    const odb::RouteId_t old = day.RouteId().Value();
    if (geographic.rte_find(old) == geographic.rte_end())
        return;
    odb::RouteId_t id(routeName, false);
    if (!odb::Name_t(id.Name()).Equals(odb::Name_t(old.Name())))
        geographic.rte_unique_key(id);
    // The route moves to its new key first and the day is pointed at that key next. Without the
    // second step the day would hold an id under which its route can no longer be found.
    geographic.rte_change_key_noAutoname(old, id);
    library.UpdateTripDayListRouteId(list, id);
}

// Renames the day after a change of its number or date, and re-keys its route.
void RenameDay(Database_t& library, std::int32_t list, bool keepTakenName)
{
    const TripDayList_t& day = *library.FindTripDay(list);
    const std::wstring name = TripDayName(day.DayNumber(), day.Date());
    // With keepTakenName a day stays under its present name when a list in the folder already has
    // the wanted one.
    if (name != day.Name().Str() &&
        !(keepTakenName && library.ListNameExistsInFolder(name, day.ParentFolderId())))
        library.RenameList(list, name, List_t::eTripDay);
    // The name is read again from the library, so the route follows the name the list really ended
    // up with, a kept one included.
    RekeyDayRoute(library, list, library.GetList(list)->Name());
}

// Moves a day n places later: day 3 on 10 June with n = 2 becomes day 5 on 12 June. Lists that are
// not trip days are passed over, so callers can hand in every list of a folder.
void IncrementDay(Database_t& library, std::int32_t list, std::uint32_t n)
{
    const TripDayList_t* day = library.FindTripDay(list);
    if (day == nullptr)
        return;
    const glo::Optional_t<glo::Time_t> date = ShiftDays(day->Date(), static_cast<int>(n));
    // Number and date both have to be set before RenameDay, which reads them back from the library
    // to form the name. A day without a date stays without one.
    library.UpdateTripDayListDayNum(list, day->DayNumber() + n);
    if (date.IsKnown())
        library.UpdateTripDayListDate(list, date);
    RenameDay(library, list, false);
}

void DecrementDay(Database_t& library, std::int32_t list)
{
    const TripDayList_t* day = library.FindTripDay(list);
    if (day == nullptr)
        return;
    const glo::Optional_t<glo::Time_t> date = ShiftDays(day->Date(), -1);
    library.UpdateTripDayListDayNum(list, day->DayNumber() - 1);
    if (date.IsKnown())
        library.UpdateTripDayListDate(list, date);
    // Number and date have moved by now even if the new name is taken and the old one is kept.
    RenameDay(library, list, true);
}

void IncrementDaysInHub(Database_t& library, std::int32_t folder, std::uint32_t n)
{
    const std::vector<std::int32_t> lists = library.GetFolder(folder).ChildListIds();
    // From the last back: with n = 1, day 4 becomes day 5 before day 3 becomes day 4 and needs its
    // name.
    for (auto list = lists.rbegin(); list != lists.rend(); ++list)
        IncrementDay(library, *list, n);
}

// The hub and travel folders after the folder in the trip, from the last back.
void IncrementLaterHubs(Database_t& library, std::int32_t trip, std::int32_t folder,
                        std::uint32_t n)
{
    const std::vector<std::int32_t> folders = library.GetFolder(trip).ChildFolderIds();
    // The walk ends on reaching the given folder, so neither it nor the folders before it are
    // touched. Were the folder not in this trip, the hubs and travel days of the whole trip would
    // be shifted.
    for (auto later = folders.rbegin(); later != folders.rend() && *later != folder; ++later)
        if (IsHubOrTravel(library.GetFolder(*later)))
            IncrementDaysInHub(library, *later, n);
}

std::int32_t AddNewDay(Database_t& library, std::int32_t trip, std::int32_t folder,
                       std::uint32_t number, const glo::Optional_t<glo::Time_t>& date,
                       std::int32_t profile, std::int32_t index)
{
    // The name is made unique against the target folder before the list exists. AddList is told
    // neither folder nor index, so the move that follows puts the day in its place.
    std::wstring name = TripDayName(number, date);
    library.UniqueListName(name, folder);
    const std::int32_t id = library.AddList(
        TripDayList_t(odb::Name_t(name), library.GetFolder(trip).Name(), number, date, profile));
    library.MoveListToIndexInFolder(id, folder, index);
    return id;
}

std::int32_t AddDayRelativeToDay(Database_t& library, std::int32_t trip, std::int32_t folder,
                                 std::int32_t day, bool after)
{
    library.StartTransaction();
    // Later folders make room first, and after them the later days of this folder, so the shift
    // runs from the end of the trip towards the given day.
    IncrementLaterHubs(library, trip, folder, 1);
    const std::vector<std::int32_t> lists = library.GetFolder(folder).ChildListIds();
    for (auto list = lists.rbegin(); list != lists.rend(); ++list)
    {
        if (*list == day)
        {
            // The given day moves only when the new one goes before it; the days ahead of it are
            // never reached.
            if (!after)
                IncrementDay(library, *list, 1);
            break;
        }
        IncrementDay(library, *list, 1);
    }
    const TripDayList_t* given = library.FindTripDay(day);
    if (given == nullptr)
        return -1;
    // Read after the shift. Adding before day 3 has already made that day 4, so one less gives the
    // new day number 3; adding after day 3 left it alone, and the new day gets 4. The date follows
    // the same reasoning.
    const std::uint32_t number = after ? given->DayNumber() + 1 : given->DayNumber() - 1;
    const glo::Optional_t<glo::Time_t> date = ShiftDays(given->Date(), after ? 1 : -1);
    // Inserting at the given day's own index puts the new day before it, one further puts it
    // after.
    const std::int32_t position =
        library.GetFolder(folder).ChildItemIndex(ItemId_t::List(day)) + (after ? 1 : 0);
    return AddNewDay(library, trip, folder, number, date, given->RouteProfile(), position);
}

} // namespace

// A known date alone makes the name and the number is ignored; the number shows only in the names
// of undated days.
std::wstring TripDayName(std::uint32_t number, const glo::Optional_t<glo::Time_t>& date)
{
    if (date.IsKnown())
        return date.Value().ToStringLocal(1, 0);
    return win::WResourceString_t(win::ResourceId_t(L"Day %1$@", L"CRL_Common"), __FILE__, __LINE__)
        .Replace(std::to_wstring(number), __FILE__, __LINE__);
}

void AddDays(Database_t& library, std::int32_t trip, std::int32_t folder, std::uint32_t count)
{
    const std::vector<std::int32_t> lists = library.GetFolder(folder).ChildListIds();
    const TripDayList_t* last = nullptr;
    // Looks from the back for the first list that is a trip day, so other lists at the end of the
    // folder do no harm.
    for (auto list = lists.rbegin(); list != lists.rend() && last == nullptr; ++list)
        last = library.FindTripDay(*list);
    // Without a last day nothing is added, so nothing is shifted either.
    if (last == nullptr)
        return;
    // The values are copied out here, and the list is not consulted again once days are being
    // shifted and added.
    const std::uint32_t number = last->DayNumber();
    const glo::Optional_t<glo::Time_t> date = last->Date();
    const std::int32_t profile = last->RouteProfile();
    // With a last day 4 and a count of 2, day 5 in the next folder becomes day 7, which leaves 5
    // and 6 for the new days.
    IncrementLaterHubs(library, trip, folder, count);
    for (std::uint32_t e = 1; e <= count; ++e)
        AddNewDay(library, trip, folder, number + e, ShiftDays(date, static_cast<int>(e)), profile,
                  -1);
}

std::int32_t AddDayAfterDay(Database_t& library, std::int32_t trip, std::int32_t folder,
                            std::int32_t day)
{
    return AddDayRelativeToDay(library, trip, folder, day, true);
}

std::int32_t AddDayBeforeDay(Database_t& library, std::int32_t trip, std::int32_t folder,
                             std::int32_t day)
{
    return AddDayRelativeToDay(library, trip, folder, day, false);
}

void RemoveDayFromHub(Database_t& library, std::int32_t folder, std::int32_t day)
{
    library.RemoveList(day, false);
    // Whether the folder is empty can be asked only after the list is gone. Folders other than
    // hubs and travel days stay even when empty.
    const Folder_t& hub = library.GetFolder(folder);
    if (IsHubOrTravel(hub) && hub.Children().empty())
        library.RemoveFolder(folder, true);
}

// Closes the gap a day leaves by moving the later days of the trip down by one; it does not remove
// the day itself. It does nothing when the id is no trip day, when a list already bears the
// temporary name, or when the day is not in a hub or travel-day folder.
void PlannerRemoveTripDayListHelper(Database_t& library, std::int32_t day)
{
    const TripDayList_t* list = library.FindTripDay(day);
    if (list == nullptr || library.ListNameExists(scTempListName))
        return;
    const std::int32_t folderId = list->ParentFolderId();
    if (folderId == gcAllData)
        return;
    const Folder_t& folder = library.GetFolder(folderId);
    if (!IsHubOrTravel(folder) || folder.ChildItemIndex(ItemId_t::List(day)) < 0)
        return;
    // Frees the day's name. If day 2 kept it, day 3 would find "Day 2" taken on moving down and
    // would stay "Day 3", and so would the days behind it.
    if (list->Name().Str() != scTempListName)
        library.RenameList(day, scTempListName, List_t::eTripDay);
    const std::vector<std::int32_t> lists = library.GetFolder(folderId).ChildListIds();
    bool after = false;
    // In ascending order, each day takes the name its predecessor has just given up. The flag is
    // set after the test, so the day itself is not moved.
    for (const std::int32_t later : lists)
    {
        if (after)
            DecrementDay(library, later);
        after = after || later == day;
    }
    const std::int32_t tripId = folder.ParentFolderId();
    // Later folders are shifted only inside a trip folder; elsewhere the change ends with this
    // folder.
    if (tripId == gcAllData || library.GetFolder(tripId).FolderType() != Folder_t::eTrip)
        return;
    after = false;
    for (const std::int32_t hub : library.GetFolder(tripId).ChildFolderIds())
    {
        if (after && IsHubOrTravel(library.GetFolder(hub)))
            for (const std::int32_t later : library.GetFolder(hub).ChildListIds())
                DecrementDay(library, later);
        after = after || hub == folderId;
    }
}

// Dates the whole trip from one day: the given day gets the date, and the days before and after it
// get the dates around it, one day apart.
void SetListDateAndPropagate(Database_t& library, std::int32_t day, const glo::Time_t& date,
                             std::int32_t trip)
{
    // Counts the items ahead of the day over all folders. Once it is found, each later folder is
    // left at its first item, so the count no longer grows.
    int position = 0;
    bool found = false;
    for (const std::int32_t folder : library.GetFolder(trip).ChildFolderIds())
        for (const ItemId_t& item : library.GetFolder(folder).Children())
        {
            if (item.IsList() && item.Id() == day)
                found = true;
            if (found)
                break;
            ++position;
        }
    // The date of the trip's first day: if two items stand before the day and it is set to 12
    // June, the dates start at 10 June.
    glo::Time_t running = ShiftDays(date, -position);
    library.StartTransaction();
    const win::WResourceString_t format(win::ResourceId_t(L"%1$@ - %2$@", L"CRL_Common"), __FILE__,
                                        __LINE__);
    const std::wstring tripName = library.GetFolder(trip).Name().Str();
    for (const std::int32_t folder : library.GetFolder(trip).ChildFolderIds())
    {
        const std::vector<std::int32_t> lists = library.GetFolder(folder).ChildListIds();
        for (const std::int32_t list : lists)
        {
            if (library.FindTripDay(list) == nullptr)
                continue;
            library.UpdateTripDayListDate(list, running);
            // Later days still hold their old names here. Moving 10, 11 and 12 June on by a day
            // makes the first want the name of the second, so it gets a unique variant for the
            // time being.
            std::wstring name = running.ToStringLocal(1, 0);
            library.UniqueListName(name, folder);
            if (name != library.GetList(list)->Name().Str())
                library.RenameList(list, name, List_t::eTripDay);
            running = ShiftDays(running, 1);
        }
        // By now every day of the folder has left its old name, so a second pass can replace the
        // variants with the plain dates. Route keys wait for this pass because they are built from
        // the final names.
        for (const std::int32_t list : lists)
        {
            const TripDayList_t* tripDay = library.FindTripDay(list);
            if (tripDay == nullptr)
                continue;
            // The date is certain to be known, as the first pass has set it on each trip day.
            const std::wstring name = tripDay->Date().Value().ToStringLocal(1, 0);
            if (name != tripDay->Name().Str())
                library.RenameList(list, name, List_t::eTripDay);
            RekeyDayRoute(library, list,
                          odb::Name_t(format.Replace({tripName, name}, __FILE__, __LINE__)));
        }
    }
}

// Wraps the waypoint in a via with an empty path and leaves its placement to
// AddRouteWaypointsToDay. Only a real via point gets the default layover; a shaping point is given
// none.
void PlannerAddStandardWaypointToDay(Database_t& library, const odb::WaypointId_t& id,
                                     std::int32_t day, const glo::Optional_t<std::int32_t>& profile,
                                     odb::RouteWaypoint_t::Type_t viaType, bool plainAppend)
{
    odb::RouteWaypoint_t via(id, odb::Path_t());
    via.ProfileId(profile);
    via.ViaType(viaType);
    if (viaType == odb::RouteWaypoint_t::ViaPoint)
        via.Layover(cDefaultLayoverDuration);
    AddRouteWaypointsToDay(library, {via}, day, {}, plainAppend);
}

// Adds a waypoint as a stop at a place in the day's itinerary. The index matters only when the day
// has a route, and plainAppend only when it has none.
void AddStandardWaypointToDay(Database_t& library, const odb::WaypointId_t& id, std::int32_t day,
                              unsigned long index, const glo::Optional_t<std::int32_t>& profile,
                              bool plainAppend)
{
    const TripDayList_t* list = library.FindTripDay(day);
    glo::Assert(list != nullptr, __FILE__, __LINE__);
    if (!list->RouteId().IsKnown())
    {
        PlannerAddStandardWaypointToDay(library, id, day, profile, odb::RouteWaypoint_t::ViaPoint,
                                        plainAppend);
        return;
    }
    // The waypoint joins the list before the route is looked up, so it is in the list even if the
    // database does not hold the route.
    library.AddWaypointToList(id, day);
    odb::Database_t& geographic = library.AllData();
    const auto stored = geographic.rte_find(list->RouteId().Value());
    if (stored == geographic.rte_end())
        return;
    odb::RouteId_t routeId = stored->first;
    // The router works on this copy; the stored route stays as it was until rte_update at the end.
    odb::Route_t route = stored->second;
    // The index counts stops, not vias. Shaping points and every second adventure point have no
    // number of their own, so it has to be translated by way of the itinerary.
    const odb::Route_t::via_iterator at =
        ViaFromItineraryIndex(index, list->Itinerary(geographic), route);
    const std::unique_ptr<art::DirectRouter_t> router = adv::MakeRouter(route, geographic);
    const odb::Route_t::via_iterator inserted = router->insert(at, id);
    // The new via's place is kept as a number, which is used to look it up again after the wait;
    // two vias ahead of it give 2.
    std::size_t added = 0;
    for (auto via = route.via_begin(); via != inserted; ++via)
        ++added;
    // The adjoining legs are calculated before the route is stored: a router that went out of
    // scope first would cancel them. A user's cancel keeps them straight.
    try
    {
        router->WaitForRoute();
    }
    catch (const art::RouteAborted_t&)
    {
    }
    // Layover first, then the times, then the store, so that the stored route holds both.
    route.Via(added)->Layover(cDefaultLayoverDuration);
    route.UpdateAllViaPointTimes();
    geographic.rte_update(routeId, route);
}

// True when the via is an adventure marker and a later via of the route is a marker with the same
// adventure id. The closing marker of a pair therefore gives false, as does a marker whose
// waypoint is not in the database or has no adventure data.
bool IsStartOfCompleteAdventure(const Database_t& library, odb::Route_t::const_via_iterator via,
                                const odb::Route_t& route)
{
    const odb::Database_t& geographic = library.AllData();
    // The adventure id of a marker via, when it is one.
    const auto markerId = [&geographic](const odb::RouteWaypoint_t& point) -> const std::string*
    {
        if (point.WaypointId().Type().Value() != odb::WaypointType_t::AdventurePoint)
            return nullptr;
        const auto stored = geographic.wpt_find(point.WaypointId());
        if (stored == geographic.wpt_end() || !stored->second.AdventureMetadata().IsKnown())
            return nullptr;
        return &stored->second.AdventureMetadata().Value().Id();
    };
    if (via == route.via_end())
        return false;
    const std::string* start = markerId(*via);
    if (start == nullptr)
        return false;
    // The search starts one past the via, which would otherwise match itself.
    auto later = via;
    for (++later; later != route.via_end(); ++later)
        if (const std::string* id = markerId(*later); id != nullptr && *id == *start)
            return true;
    return false;
}

// Hands the two planner functions to the hooks, so it has to run before callers can reach them
// that way.
void InstallTripDayHooks()
{
    SetRemoveTripDayListHelperHook(&PlannerRemoveTripDayListHelper);
    SetAddStandardWaypointToDayHook(&PlannerAddStandardWaypointToDay);
}
} // namespace ofi
