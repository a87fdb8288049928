// Making a trip, finding its last hub, removing a hub, and what a hub holds.
#include "OFI/ofi_Trips.h"

#include "GLO/glo_Exception.h"
#include "ODB/core/odb_Name.h"
#include "ODB/database/odb_Database.h"
#include "OFI/ofi_Database.h"
#include "OFI/ofi_Folder.h"
#include "OFI/ofi_ItemId.h"
#include "OFI/ofi_OdbKeys.h"
#include "OFI/ofi_TripData.h"
#include "OFI/ofi_TripDayList.h"
#include "OFI/ofi_TripDays.h"
#include "PRO/pro_ProfileManager.h"
#include "USG/usg_AnalyticsCollector.h"
#include "USG/usg_Separator.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

#include <sstream>
#include <utility>
#include <vector>

namespace ofi
{
// Works in three steps: check the travel time, build the whole folder with its trip record, then
// hand it to the library. The usage record is written last, so it counts trips that were really
// added.
std::int32_t CreateTrip(Database_t& library, const std::wstring& destination,
                        std::uint32_t dayCount, const glo::TimeSpan_t& travelTimePerDay,
                        bool roundTrip, const glo::Optional_t<glo::Time_t>& startDate)
{
    // The test sits before any call that changes the library, so a refused time leaves nothing to
    // take back. Zero is refused like a negative time.
    if (!(travelTimePerDay.Seconds() > 0))
        throw glo::InvalidInput_t(L"The daily travel time of a trip must be above zero.", __FILE__,
                                  __LINE__);
    glo::Optional_t<glo::Time_t> start;
    if (startDate.IsKnown())
        start = startDate.Value().GetMidnightLocal();
    // Made unique in the form a folder keeps its name (trimmed): the trailing blank of the
    // text would otherwise never match the name of an earlier trip.
    const odb::Name_t text(
        win::WResourceString_t(win::ResourceId_t(L"Trip to %1$@ ", L"CRL_Common"), __FILE__,
                               __LINE__)
            .Replace(destination, __FILE__, __LINE__));
    const std::wstring name = library.UniqueNewFolderName(text.Str(), gcAllData);
    Folder_t folder(odb::Name_t(name), gcAllData, Folder_t::eTrip);
    // The record is put on the folder before AddFolder receives it, so the library is handed a
    // complete trip.
    folder.TripData(TripData_t(dayCount, travelTimePerDay, roundTrip, start));
    const std::int32_t id = library.AddFolder(folder);

    // Four fields, each followed by the separator, the last one too: days, hours per day, round
    // trip, start date known. Ten days of 5400 seconds, one way and undated, give 10, 1.5, 0 and
    // 0; dividing by 60.0 keeps the half hour.
    std::wostringstream usage;
    usage << dayCount << usg::gcSeparator << travelTimePerDay.Seconds() / 60.0 / 60
          << usg::gcSeparator << (roundTrip ? L"1" : L"0") << usg::gcSeparator
          << (start.IsKnown() ? L"1" : L"0") << usg::gcSeparator;
    usg::AnalyticsCollector().RecordUsageData(L"trip_created", usage.str());
    return id;
}

glo::Optional_t<std::int32_t> GetLastHubOrTravelFolder(const Database_t& library, std::int32_t trip)
{
    const std::vector<std::int32_t> folders = library.GetFolder(trip).ChildFolderIds();
    if (folders.empty())
        return {};
    // Walked from the back, so the first match is the last hub or travel folder in the order of
    // the child ids.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
    {
        const Folder_t::FolderType_t type = library.GetFolder(*folder).FolderType();
        if (type == Folder_t::eHub || type == Folder_t::eTravelDay)
            return glo::Optional_t<std::int32_t>(*folder);
    }
    return glo::Optional_t<std::int32_t>(folders.front());
}

glo::Optional_t<std::pair<odb::RouteId_t, odb::Route_t>>
GetLastItineraryInFolder(const Database_t& library, std::int32_t folder)
{
    const odb::Database_t& geographic = library.AllData();
    const std::vector<std::int32_t> lists = library.GetFolder(folder).ChildListIds();
    for (auto list = lists.rbegin(); list != lists.rend(); ++list)
    {
        const TripDayList_t* day = library.FindTripDay(*list);
        // Lists that are no trip day, and days without a route, are passed over.
        if (day == nullptr || !day->RouteId().IsKnown())
            continue;
        const auto stored = geographic.rte_find(day->RouteId().Value());
        // The last day with a route id decides alone: when its route is not stored the answer is
        // unknown, and no earlier day is tried.
        if (stored == geographic.rte_end())
            return {};
        return glo::Optional_t<std::pair<odb::RouteId_t, odb::Route_t>>(
            std::make_pair(stored->first, stored->second));
    }
    return {};
}

bool DifferentVehicleTypes(std::int32_t a, std::int32_t b)
{
    const pro::ProfileManager_t& profiles = pro::ProfileManager();
    return profiles.VehicleType(a) != profiles.VehicleType(b);
}

void RemoveHub(Database_t& library, std::int32_t, std::int32_t folder)
{
    // The days are collected before the first removal, because RemoveDayFromHub changes the folder
    // that is being walked. Lists that are no trip day are not collected; they go with the folder.
    std::vector<std::int32_t> days;
    const std::vector<std::int32_t> lists = library.GetFolder(folder).ChildListIds();
    for (auto list = lists.rbegin(); list != lists.rend(); ++list)
        if (library.FindTripDay(*list) != nullptr)
            days.push_back(*list);
    for (const std::int32_t day : days)
        RemoveDayFromHub(library, folder, day);
    if (library.FolderExists(folder))
        library.RemoveFolder(folder, true);
}

bool IsHubEmpty(const Database_t& library, std::int32_t folder)
{
    // Asked first, so that GetFolder is not called for a folder that is gone.
    if (!library.FolderExists(folder))
        return true;
    for (const std::int32_t list : library.GetFolder(folder).ChildListIds())
    {
        const TripDayList_t* day = library.FindTripDay(list);
        if (day != nullptr && day->RouteId().IsKnown())
            return false;
    }
    return true;
}

// A folder without lists counts as unmodified. A day with one route and three waypoints counts as
// modified, and the walk ends at the first such list.
bool HubOrTravelFolderModified(const Database_t& library, std::int32_t folder)
{
    RouteIds_t routes;
    WaypointIds_t waypoints;
    TrackIds_t tracks;
    KmlOverlayIds_t kml;
    JnxOverlayIds_t jnx;
    for (const std::int32_t list : library.GetFolder(folder).ChildListIds())
    {
        library.GetListContents(list, routes, waypoints, tracks, kml, jnx);
        if (routes.size() != 1 || waypoints.size() != 2 || !tracks.empty() || !kml.empty() ||
            !jnx.empty())
            return true;
    }
    return false;
}
} // namespace ofi
