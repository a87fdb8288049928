// AddHub of a one-way trip's first hub on outbound routes of 200 km (2,000 route points) and
// 2,000 km (20,000 route points) at 80 seconds per km, with a daily travel time of 4 hours:
// routing is left out, the router handing over by move a copy of the route made beforehand,
// outside the timing. Beside it, in the same program, one walk over the same route points
// adding up their travel times (the least the day splitter does), one copy of the route, and
// the library changes AddHub makes issued directly: the folders, the day lists, the
// end-of-day waypoints, the stops entering their days and the day routes, all journaled.
// Also RemoveHub of the first hub of a 365-day trip of 10 hubs, with the number of library
// notifications it sends. Every timed change is undone untimed before the next iteration.

#include "ADV/adv_RouteRegeneration.h"
#include "ART/art_DirectRouter.h"
#include "GEO/geo_Position.h"
#include "GLO/glo_TimeSpan.h"
#include "MPL/databases/mpl_StandardStrategy.h"
#include "ODB/core/odb_ExtFeatureId.h"
#include "ODB/database/odb_Database.h"
#include "ODB/routes/odb_Maneuver.h"
#include "ODB/routes/odb_Path.h"
#include "ODB/routes/odb_Route.h"
#include "ODB/routes/odb_RouteNode.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"
#include "OFI/ofi_Database.h"
#include "OFI/ofi_Folder.h"
#include "OFI/ofi_Observer.h"
#include "OFI/ofi_TripDayList.h"
#include "OFI/ofi_TripDays.h"
#include "OFI/ofi_Trips.h"
#include "TDB/tdb_ProductDir.h"
#include "WIN/tests/win_TestTree.h"
#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace
{
constexpr double scHubSecondsPerKm = 80.0;
constexpr double scHubKmPerDegree = 111.195;
const glo::TimeSpan_t scHubDaily(4 * 3600.0);
constexpr std::int32_t scHubTrips = 10;
constexpr std::uint32_t scHubTripDays = 365;

odb::WaypointId_t HubKey(const std::wstring& name)
{
    return odb::WaypointId_t(odb::Name_t(name), odb::WaypointType_t::UserWaypoint);
}

geo::Position_t HubEast(double degrees)
{
    geo::Position_t position;
    position.LonDegrees(degrees);
    return position;
}

// The routes made beforehand for each leg from the start.
std::map<std::wstring, odb::Route_t>& HubAnswers()
{
    static std::map<std::wstring, odb::Route_t> answers;
    return answers;
}

// A copy of an answer for the next routing, made outside the timing and handed over by move.
std::map<std::wstring, odb::Route_t>& FreshAnswers()
{
    static std::map<std::wstring, odb::Route_t> fresh;
    return fresh;
}

void RefreshAnswer(const std::wstring& hub)
{
    FreshAnswers()[hub] = HubAnswers().at(hub);
}

// Straight legs, but a route from "Start" to a waypoint with an answer takes it over, as a
// calculated route replaces the router's route: the fresh copy by move, else a copy.
class AnsweringRouter_t : public art::DirectRouter_t
{
public:
    using art::DirectRouter_t::DirectRouter_t;

    void BuildRoute(via_iterator from, via_iterator to) override
    {
        art::DirectRouter_t::BuildRoute(from, to);
        if (mRoute.via_size() != 2 || mRoute.Via(0)->WaypointId().Name() != L"Start")
            return;
        const auto answer = HubAnswers().find(mRoute.Via(1)->WaypointId().Name());
        if (answer == HubAnswers().end())
            return;
        const std::int32_t profile = mRoute.ProfileId();
        const auto fresh = FreshAnswers().find(answer->first);
        if (fresh != FreshAnswers().end())
        {
            mRoute = std::move(fresh->second);
            FreshAnswers().erase(fresh);
        }
        else
            mRoute = answer->second;
        mRoute.ProfileId(profile);
    }
    void regenerate() override { BuildRoute(mRoute.via_begin(), mRoute.via_end()); }
};

// The outbound route of the km to the hub, cut into evenly timed route points.
odb::Route_t HubOutbound(const std::wstring& hub, double km, std::int64_t points)
{
    odb::Route_t route;
    route.push_back(odb::RouteWaypoint_t(HubKey(L"Start"), odb::Path_t()), odb::Path_t());
    route.push_back(odb::RouteWaypoint_t(HubKey(hub), odb::Path_t()), odb::Path_t());
    auto at = route.begin();
    ++at;
    const double degrees = km / scHubKmPerDegree;
    geo::Position_t previous = HubEast(0);
    for (std::int64_t k = 1; k <= points; ++k)
    {
        const geo::Position_t position = HubEast(degrees * static_cast<double>(k) / points);
        route.insert(at,
                     odb::RouteNode_t(position, {}, odb::WaypointType_t::MapPoint, 0, 0, 0,
                                      odb::ExtFeatureId_t(), 0,
                                      glo::TimeSpan_t(km * scHubSecondsPerKm / points), L"",
                                      odb::Maneuver_t()),
                     odb::Path_t(previous, position), false);
        previous = position;
    }
    route.UpdateAllViaPointTimes();
    route.UpdateRouteStats();
    return route;
}

// Counts the library notifications.
class HubCounter_t : public ofi::Observer_t
{
public:
    void FolderAdded(const std::int32_t&) override { ++heard; }
    void FolderDeleted(const std::int32_t&) override { ++heard; }
    void FolderRenamed(const std::int32_t&) override { ++heard; }
    void FolderMovedToFolder(const std::int32_t&, const std::int32_t&) override { ++heard; }
    void ListMovedToFolder(std::int32_t, const std::int32_t&) override { ++heard; }
    void ListAdded(std::int32_t) override { ++heard; }
    void ListDeleted(std::int32_t) override { ++heard; }
    void ListRenamed(std::int32_t) override { ++heard; }
    void RouteAdded(const odb::RouteId_t&, std::int32_t) override { ++heard; }
    void RouteRemoved(const odb::RouteId_t&, std::int32_t) override { ++heard; }
    void WaypointAdded(const odb::WaypointId_t&, std::int32_t) override { ++heard; }
    void WaypointRemoved(const odb::WaypointId_t&, std::int32_t) override { ++heard; }
    void BulkRemove(const std::set<odb::WaypointId_t>&, const std::set<odb::RouteId_t>&,
                    const std::set<odb::TrackId_t>&, const std::set<odb::KmlOverlayDataId_t>&,
                    const std::set<odb::JnxOverlayDataId_t>&, const std::int32_t&) override
    {
        ++heard;
    }

    std::int64_t heard = 0;
};

// A library with the start, hubs and, per hub, its trip.
struct HubData_t
{
    HubData_t() : geographic(odb::Name_t(L"Bench"), 32), library(geographic)
    {
        geographic.wpt_insert(HubKey(L"Start"), odb::Waypoint_t(HubEast(0)));
        geographic.transaction_complete();
    }

    void Restore()
    {
        library.TransactionComplete();
        library.Undo();
        library.ClearRedoJournal();
    }

    odb::Database_t geographic;
    ofi::Database_t library;
    std::int32_t trip = 0;
    std::int32_t firstHub = 0;
};

struct HubCase_t
{
    double km;
    std::int64_t points;
};

HubCase_t HubCaseOf(std::int64_t points)
{
    return HubCase_t{points == 2000 ? 200.0 : 2000.0, points};
}

HubData_t& AddHubData(std::int64_t points)
{
    static std::map<std::int64_t, std::unique_ptr<HubData_t>> made;
    auto& data = made[points];
    if (!data)
    {
        data = std::make_unique<HubData_t>();
        const HubCase_t c = HubCaseOf(points);
        const std::wstring hub = L"Hub" + std::to_wstring(points);
        data->geographic.wpt_insert(HubKey(hub), odb::Waypoint_t(HubEast(c.km / scHubKmPerDegree)));
        data->geographic.transaction_complete();
        HubAnswers().emplace(hub, HubOutbound(hub, c.km, points));
        data->trip = ofi::CreateTrip(data->library, L"Bench", 60, scHubDaily, false, {});
        data->library.TransactionComplete();
        data->library.ClearUndoJournal();
    }
    return *data;
}

void BM_AddHub(benchmark::State& state)
{
    HubData_t& data = AddHubData(state.range(0));
    const HubCase_t c = HubCaseOf(state.range(0));
    const std::wstring hub = L"Hub" + std::to_wstring(state.range(0));
    // Two hub days beyond the travel days: no notice.
    const auto days =
        static_cast<std::uint32_t>(c.km * scHubSecondsPerKm / scHubDaily.Seconds()) + 2;
    RefreshAnswer(hub);
    for (auto _ : state)
    {
        ofi::AddHub(data.library, data.trip, 1, HubKey(hub), HubKey(L"Start"), days, {});
        state.PauseTiming();
        data.Restore();
        RefreshAnswer(hub);
        state.ResumeTiming();
    }
    FreshAnswers().clear();
    state.counters["travel_days"] = days - 2;
}

// What AddHub leaves in the library, issued directly: the travel and hub folders, a day list
// per day moved into its folder, per travel day an end-of-day waypoint, the day's two stops
// in its list and its two-via route.
void BM_HubDirect(benchmark::State& state)
{
    HubData_t& data = AddHubData(state.range(0));
    const HubCase_t c = HubCaseOf(state.range(0));
    const std::wstring hub = L"Hub" + std::to_wstring(state.range(0));
    const auto travelDays =
        static_cast<std::uint32_t>(c.km * scHubSecondsPerKm / scHubDaily.Seconds()) + 1;
    const std::uint32_t days = travelDays + 2;
    const odb::Name_t tripName = data.library.GetFolder(data.trip).Name();
    odb::Database_t& geographic = data.library.AllData();
    for (auto _ : state)
    {
        const std::int32_t travel = data.library.AddFolder(
            ofi::Folder_t(odb::Name_t(L"Start To " + hub), ofi::Folder_t::eTravelDay));
        data.library.MoveFolderToIndexInFolder(travel, data.trip, -1);
        const std::int32_t stay =
            data.library.AddFolder(ofi::Folder_t(odb::Name_t(hub), ofi::Folder_t::eHub));
        odb::WaypointId_t from = HubKey(L"Start");
        for (std::uint32_t d = 0; d < days; ++d)
        {
            const std::int32_t day = data.library.AddList(ofi::TripDayList_t(
                odb::Name_t(L"Day " + std::to_wstring(d + 1)), tripName, d + 1, {}, 1));
            data.library.MoveListToIndexInFolder(day, d < travelDays ? travel : stay, -1);
            odb::WaypointId_t to = HubKey(hub);
            if (d + 1 < travelDays)
            {
                to = odb::WaypointId_t(odb::Name_t(L"End of Day"),
                                       odb::WaypointType_t::UserWaypoint);
                geographic.wpt_unique_key(to);
                geographic.wpt_insert(to, odb::Waypoint_t(HubEast(d + 1.0)));
            }
            data.library.AddWaypointToList(from, day);
            data.library.AddWaypointToList(to, day);
            odb::Route_t route;
            route.push_back(odb::RouteWaypoint_t(from, odb::Path_t()), odb::Path_t());
            route.push_back(odb::RouteWaypoint_t(to, odb::Path_t()), odb::Path_t());
            odb::RouteId_t key(odb::Name_t(), true);
            geographic.rte_insert(key, route);
            from = to;
        }
        state.PauseTiming();
        data.Restore();
        state.ResumeTiming();
    }
}

// Every route point of the outbound route, its travel time added up.
void BM_HubWalk(benchmark::State& state)
{
    AddHubData(state.range(0));
    const odb::Route_t& route = HubAnswers().at(L"Hub" + std::to_wstring(state.range(0)));
    for (auto _ : state)
    {
        double seconds = 0;
        for (auto point = route.begin(); point != route.end(); ++point)
            if (point->IsRouteNode())
                seconds += point->TravelTime().Seconds();
        benchmark::DoNotOptimize(seconds);
    }
}

// One copy of the outbound route, made and let go: what taking the router's answer costs.
void BM_HubCopy(benchmark::State& state)
{
    AddHubData(state.range(0));
    const odb::Route_t& route = HubAnswers().at(L"Hub" + std::to_wstring(state.range(0)));
    for (auto _ : state)
    {
        const odb::Route_t copy = route;
        benchmark::DoNotOptimize(copy.total_size());
    }
}

// A round trip of 10 hubs, 36 days each and 41 for the last: 365 days.
HubData_t& RemoveHubData()
{
    static std::unique_ptr<HubData_t> data;
    if (!data)
    {
        data = std::make_unique<HubData_t>();
        data->trip = ofi::CreateTrip(data->library, L"Year", scHubTripDays, scHubDaily, true, {});
        const std::uint32_t each = scHubTripDays / scHubTrips;
        for (std::int32_t h = 0; h < scHubTrips; ++h)
        {
            const std::wstring name = L"Stay" + std::to_wstring(h);
            data->geographic.wpt_insert(HubKey(name), odb::Waypoint_t(HubEast(h + 1.0)));
            const std::uint32_t days = h + 1 < scHubTrips ? each : scHubTripDays - each * h;
            ofi::AddHub(data->library, data->trip, 0, HubKey(name), HubKey(L"Start"), days,
                        1 + each * h);
        }
        data->firstHub = data->library.GetFolder(data->trip).ChildFolderIds().front();
        data->library.TransactionComplete();
        data->library.ClearUndoJournal();
    }
    return *data;
}

void BM_RemoveHub(benchmark::State& state)
{
    HubData_t& data = RemoveHubData();
    HubCounter_t counter;
    data.library.Attach(counter);
    std::int64_t heard = 0;
    for (auto _ : state)
    {
        counter.heard = 0;
        ofi::RemoveHub(data.library, data.trip, data.firstHub);
        heard = counter.heard;
        state.PauseTiming();
        data.Restore();
        state.ResumeTiming();
    }
    data.library.Detach(counter);
    state.counters["notifications"] = static_cast<double>(heard);
}

BENCHMARK(BM_AddHub)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HubWalk)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HubCopy)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HubDirect)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoveHub)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(AddHub)
{
    win::test::TestTree();
    mpl::RegisterStandardStrategies();
    tdb::ProductDir_t::AllowNoMap(true);
    if (tdb::ProductDir().Products().count(0) == 0)
        tdb::ProductDir().AddProduct(tdb::Family_t(), tdb::NoMapProduct());
    ofi::InstallTripDayHooks();
    adv::SetRouterFactory([](odb::Route_t& route, odb::Database_t& database)
                          { return std::make_unique<AnsweringRouter_t>(route, database); });
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Times over one walk adding up the travel times of the route points:\n");
    reporter.PrintTimeRatios("BM_AddHub", "BM_HubWalk");
    std::printf("Times over one copy of the outbound route, made and let go:\n");
    reporter.PrintTimeRatios("BM_AddHub", "BM_HubCopy");
    std::printf("Times over the library changes it makes, issued directly:\n");
    reporter.PrintTimeRatios("BM_AddHub", "BM_HubDirect");
    adv::SetRouterFactory({});
    benchmark::Shutdown();
    return 0;
}
