// Trip planning over the library, each beside a reference in the same program:
// - a day inserted before the first day of a trip of 365 and 3,650 days in 10 hubs, every day
//   with its route (AddDayBeforeDay: every later day renumbered, renamed and its route
//   re-keyed), beside the floor: the same day-number updates, list renames, route re-keys and
//   route-id updates and the new day, issued directly on the databases in one transaction;
//   the library notifications of both are counted;
// - GetTripExtensions over 2,000 and 20,000 routes, every other one held by one of 365 and
//   3,650 trip days, beside one pass with a route-id to day map built from a plain copy of the
//   days, making the same documents;
// - the first and the tenth AddAdventureToDay of one 50,000-point adventure into one day: the
//   time, the keys numbered (each numbered key's number is what probing from 1 would cost),
//   and the time spent making keys unique per key; beside the thinning of the track alone.
// Every timed change is undone untimed before the next iteration.

#include "ADV/adv_Adventure.h"
#include "GEO/geo_Position.h"
#include "GEO/geo_Semicircle.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"
#include "GPXEX/gpxex_Constants.h"
#include "GPXEX/gpxex_Document11.h"
#include "GPXEX/gpxex_TripMetaDataExtensionsv1.h"
#include "GPXEX/gpxex_Utilities.h"
#include "MPL/databases/mpl_StandardStrategy.h"
#include "ODB/database/odb_Database.h"
#include "ODB/routes/odb_Path.h"
#include "ODB/routes/odb_Route.h"
#include "ODB/routes/odb_RouteId.h"
#include "ODB/routes/odb_RouteWaypoint.h"
#include "ODB/tracks/odb_Track.h"
#include "ODB/tracks/odb_Trackpoint.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "OFI/ofi_Database.h"
#include "OFI/ofi_Folder.h"
#include "OFI/ofi_List.h"
#include "OFI/ofi_Observer.h"
#include "OFI/ofi_TripDayList.h"
#include "OFI/ofi_TripDays.h"
#include "OFI/ofi_TripExtensions.h"
#include "OFI/ofi_TripStops.h"
#include "TDB/tdb_ProductDir.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"
#include "XML/xml_Lib.h"
#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include <xercesc/dom/DOMDocument.hpp>

namespace
{
constexpr std::int32_t scTripHubs = 10;
constexpr std::int32_t scAdventurePoints = 50000;

odb::WaypointId_t TripWaypoint(const wchar_t* name)
{
    return odb::WaypointId_t(odb::Name_t(name), odb::WaypointType_t::UserWaypoint);
}

geo::Position_t At(int lat, int lon)
{
    return geo::Position_t(geo::Semicircle_t(lat), geo::Semicircle_t(lon));
}

odb::Route_t TwoVias()
{
    odb::Route_t route;
    route.push_back(odb::RouteWaypoint_t(TripWaypoint(L"A"), odb::Path_t()), odb::Path_t());
    route.push_back(odb::RouteWaypoint_t(TripWaypoint(L"B"), odb::Path_t()), odb::Path_t());
    return route;
}

std::unique_ptr<odb::Database_t> TwoWaypoints()
{
    auto geographic = std::make_unique<odb::Database_t>(odb::Name_t(L"Bench"), 32);
    geographic->wpt_insert(TripWaypoint(L"A"), odb::Waypoint_t(geo::Position_t()));
    geographic->wpt_insert(TripWaypoint(L"B"), odb::Waypoint_t(At(0, 10000)));
    geographic->transaction_complete();
    return geographic;
}

// Counts the library notifications of lists, their members and the tree while counting.
class CountingObserver_t : public ofi::Observer_t
{
public:
    void ListAdded(std::int32_t) override { Count(); }
    void ListDeleted(std::int32_t) override { Count(); }
    void ListRenamed(std::int32_t) override { Count(); }
    void ListMovedToFolder(std::int32_t, const std::int32_t&) override { Count(); }
    void RouteAdded(const odb::RouteId_t&, std::int32_t) override { Count(); }
    void RouteRemoved(const odb::RouteId_t&, std::int32_t) override { Count(); }
    void WaypointAdded(const odb::WaypointId_t&, std::int32_t) override { Count(); }
    void WaypointRemoved(const odb::WaypointId_t&, std::int32_t) override { Count(); }

    bool counting = false;
    std::int64_t heard = 0;

private:
    void Count() { heard += counting ? 1 : 0; }
};

// A trip "Alps" of `days` days "Day 1" ... in 10 hubs, each day holding its route "Day n".
struct TripData_t
{
    explicit TripData_t(std::int32_t days) : geographic(TwoWaypoints())
    {
        library = std::make_unique<ofi::Database_t>(*geographic);
        trip = library->AddFolder(ofi::Folder_t(odb::Name_t(L"Alps"), ofi::Folder_t::eTrip));
        for (std::int32_t h = 0; h < scTripHubs; ++h)
        {
            const std::int32_t hub = library->AddFolder(
                ofi::Folder_t(odb::Name_t(L"Hub " + std::to_wstring(h)), ofi::Folder_t::eHub));
            library->MoveFolderToIndexInFolder(hub, trip, -1);
            hubs.push_back(hub);
        }
        const odb::Route_t route = TwoVias();
        for (std::int32_t d = 0; d < days; ++d)
        {
            const auto number = static_cast<std::uint32_t>(d + 1);
            const std::wstring name = ofi::TripDayName(number, {});
            const std::int32_t day = library->AddList(
                ofi::TripDayList_t(odb::Name_t(name), odb::Name_t(L"Alps"), number, {}, 6));
            library->MoveListToIndexInFolder(day, hubs[d * scTripHubs / days], -1);
            const odb::RouteId_t id(odb::Name_t(name), false);
            geographic->rte_insert_noAutoname(id, route);
            library->AddRouteToList(id, day);
            order.push_back(day);
        }
        library->TransactionComplete();
        library->ClearUndoJournal();
        library->Attach(observer);
    }
    ~TripData_t() { library->Detach(observer); }

    // Completes the timed change and undoes it, hearing nothing of the undo.
    void Restore()
    {
        observer.counting = false;
        library->TransactionComplete();
        library->Undo();
        library->ClearRedoJournal();
    }

    std::unique_ptr<odb::Database_t> geographic;
    std::unique_ptr<ofi::Database_t> library;
    CountingObserver_t observer;
    std::int32_t trip = 0;
    std::vector<std::int32_t> hubs;
    // The days in trip order.
    std::vector<std::int32_t> order;
};

TripData_t& TripOf(std::int64_t days)
{
    static std::map<std::int64_t, std::unique_ptr<TripData_t>> made;
    auto& trip = made[days];
    if (!trip)
        trip = std::make_unique<TripData_t>(static_cast<std::int32_t>(days));
    return *trip;
}

void ReportNotifications(benchmark::State& state, const TripData_t& trip)
{
    state.counters["notifications"] = benchmark::Counter(static_cast<double>(trip.observer.heard),
                                                         benchmark::Counter::kAvgIterations);
}

void BM_FrontDay_Planner(benchmark::State& state)
{
    TripData_t& trip = TripOf(state.range(0));
    trip.observer.heard = 0;
    for (auto _ : state)
    {
        trip.observer.counting = true;
        ofi::AddDayBeforeDay(*trip.library, trip.trip, trip.hubs.front(), trip.order.front());
        state.PauseTiming();
        trip.Restore();
        state.ResumeTiming();
    }
    ReportNotifications(state, trip);
}

// Every day from the last renumbered, renamed and its route re-keyed, then the new first day.
void BM_FrontDay_Floor(benchmark::State& state)
{
    TripData_t& trip = TripOf(state.range(0));
    ofi::Database_t& library = *trip.library;
    trip.observer.heard = 0;
    for (auto _ : state)
    {
        trip.observer.counting = true;
        library.StartTransaction();
        for (auto day = trip.order.rbegin(); day != trip.order.rend(); ++day)
        {
            const auto& list = dynamic_cast<const ofi::TripDayList_t&>(*library.GetList(*day));
            const std::uint32_t number = list.DayNumber() + 1;
            const std::wstring name = L"Day " + std::to_wstring(number);
            const odb::RouteId_t old = list.RouteId().Value();
            library.UpdateTripDayListDayNum(*day, number);
            library.RenameList(*day, name, ofi::List_t::eTripDay);
            const odb::RouteId_t id(odb::Name_t(name), false);
            trip.geographic->rte_change_key_noAutoname(old, id);
            library.UpdateTripDayListRouteId(*day, id);
        }
        const std::int32_t added = library.AddList(
            ofi::TripDayList_t(odb::Name_t(L"Day 1"), odb::Name_t(L"Alps"), 1, {}, 6));
        library.MoveListToIndexInFolder(added, trip.hubs.front(), 0);
        state.PauseTiming();
        trip.Restore();
        state.ResumeTiming();
    }
    ReportNotifications(state, trip);
}

// `routes` routes "R0" ...; the even ones held by the days in turn, 365 days per 2,000
// routes.
struct ExtensionData_t
{
    struct PlainDay_t
    {
        std::wstring tripName;
        std::uint32_t number;
        glo::Optional_t<glo::Time_t> date;
    };

    explicit ExtensionData_t(std::int32_t routes) : geographic(TwoWaypoints())
    {
        library = std::make_unique<ofi::Database_t>(*geographic);
        const std::int32_t days = routes * 365 / 2000;
        std::vector<std::int32_t> lists;
        for (std::int32_t d = 0; d < days; ++d)
        {
            const auto number = static_cast<std::uint32_t>(d + 1);
            // Every other day dated.
            const glo::Optional_t<glo::Time_t> date =
                d % 2 == 0 ? glo::Optional_t<glo::Time_t>(glo::Time_t(1700000000L + 86400L * d))
                           : glo::Optional_t<glo::Time_t>();
            lists.push_back(
                library->AddList(ofi::TripDayList_t(odb::Name_t(L"Day " + std::to_wstring(number)),
                                                    odb::Name_t(L"Alps"), number, date, 6)));
            plain.emplace(lists.back(), PlainDay_t{L"Alps", number, date});
        }
        const odb::Route_t route = TwoVias();
        for (std::int32_t r = 0; r < routes; ++r)
        {
            const odb::RouteId_t id(odb::Name_t(L"R" + std::to_wstring(r)), false);
            geographic->rte_insert_noAutoname(id, route);
            if (r % 2 == 0)
            {
                const std::int32_t list = lists[static_cast<std::size_t>(r / 2 % days)];
                library->AddRouteToList(id, list);
                held.emplace_back(list, id);
            }
        }
        library->TransactionComplete();
        library->ClearUndoJournal();
    }

    std::unique_ptr<odb::Database_t> geographic;
    std::unique_ptr<ofi::Database_t> library;
    // The plain copy: the days by list id, and which day holds which route.
    std::map<std::int32_t, PlainDay_t> plain;
    std::vector<std::pair<std::int32_t, odb::RouteId_t>> held;
};

ExtensionData_t& ExtensionsOf(std::int64_t routes)
{
    static std::map<std::int64_t, std::unique_ptr<ExtensionData_t>> made;
    auto& data = made[routes];
    if (!data)
        data = std::make_unique<ExtensionData_t>(static_cast<std::int32_t>(routes));
    return *data;
}

void Release(gpxex::Document11_t::RouteDocuments_t& documents)
{
    for (auto& [id, document] : documents)
        document->release();
    documents.clear();
}

void BM_TripExtensions_Planner(benchmark::State& state)
{
    const xml::Lib_t lib;
    ExtensionData_t& data = ExtensionsOf(state.range(0));
    gpxex::Document11_t::RouteDocuments_t documents;
    for (auto _ : state)
    {
        ofi::GetTripExtensions(*data.geographic, *data.library, documents);
        state.PauseTiming();
        Release(documents);
        state.ResumeTiming();
    }
}

void BM_TripExtensions_Map(benchmark::State& state)
{
    const xml::Lib_t lib;
    ExtensionData_t& data = ExtensionsOf(state.range(0));
    gpxex::Document11_t::RouteDocuments_t documents;
    for (auto _ : state)
    {
        // Each route is held by one day.
        std::map<odb::RouteId_t, const ExtensionData_t::PlainDay_t*> dayOfRoute;
        for (const auto& [list, route] : data.held)
            dayOfRoute.emplace(route, &data.plain.find(list)->second);
        const xml_schema::namespace_infomap map = gpxex::PrefixMap(L"tmd", gpxex::gcTmdx1Namespace);
        for (auto route = data.geographic->rte_begin(); route != data.geographic->rte_end();
             ++route)
        {
            const auto found = dayOfRoute.find(route->first);
            if (found == dayOfRoute.end())
                continue;
            tmdx1::TripMetaDataExtension_t extension(found->second->tripName);
            extension.DayNumber(found->second->number);
            if (found->second->date.IsKnown())
                extension.Date(gpxex::DateTimeConvert(found->second->date.Value()));
            documents.emplace(route->first, tmdx1::TripMetaData(extension, map, 0).release());
        }
        state.PauseTiming();
        Release(documents);
        state.ResumeTiming();
    }
}

// The geographic database of the adventure benchmark, timing and counting its unique keys.
class KeyTimingDatabase_t : public odb::Database_t
{
public:
    KeyTimingDatabase_t() : odb::Database_t(odb::Name_t(L"Bench"), 32) {}

    void wpt_unique_key(odb::WaypointId_t& key) const override
    {
        const auto start = std::chrono::steady_clock::now();
        const std::wstring base = key.Name();
        odb::Database_t::wpt_unique_key(key);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++keys;
        // A numbered key's number: the probes a numbering from 1 makes for it.
        if (key.Name() != base)
            fromOne +=
                std::stoll(key.Name().substr(key.Name().find_last_not_of(L"0123456789") + 1));
    }

    mutable double seconds = 0;
    mutable std::int64_t keys = 0;
    mutable std::int64_t fromOne = 0;
};

// 50,000 points about 1 m apart along the equator over 10 hours, winding 1 km to either side
// ten times.
odb::Track_t AdventureTrack()
{
    odb::Track_t track;
    for (std::int32_t n = 0; n < scAdventurePoints; ++n)
    {
        const double phase = 2 * std::numbers::pi * n / (scAdventurePoints / 10);
        odb::Trackpoint_t point(At(static_cast<int>(107000 * std::sin(phase)), 100 * n));
        point.mTime = glo::Time_t(1700000000L + 36000L * n / scAdventurePoints);
        track.push_back(point);
    }
    return track;
}

// One day of a trip holding `before` copies of the adventure of that track.
struct AdventureData_t
{
    explicit AdventureData_t(std::int64_t before)
    {
        mpl::RegisterStandardStrategies();
        // No maps: the router keeps straight legs.
        tdb::ProductDir_t::AllowNoMap(true);
        if (tdb::ProductDir().Products().count(0) == 0)
            tdb::ProductDir().AddProduct(tdb::Family_t(), tdb::NoMapProduct());
        const odb::TrackId_t main(odb::Name_t(L"Main"), odb::TrackType_t::UserTrack);
        adventure.Database().trk_insert(main, AdventureTrack());
        adventure.MainTrackId(main);
        adventure.Title(L"Ridge");
        geographic.wpt_insert(TripWaypoint(L"A"), odb::Waypoint_t(geo::Position_t()));
        geographic.transaction_complete();
        library = std::make_unique<ofi::Database_t>(geographic);
        const std::int32_t trip =
            library->AddFolder(ofi::Folder_t(odb::Name_t(L"Alps"), ofi::Folder_t::eTrip));
        const std::int32_t hub =
            library->AddFolder(ofi::Folder_t(odb::Name_t(L"Hub"), ofi::Folder_t::eHub));
        library->MoveFolderToIndexInFolder(hub, trip, -1);
        day = library->AddList(
            ofi::TripDayList_t(odb::Name_t(L"Day 1"), odb::Name_t(L"Alps"), 1, {}, 6));
        library->MoveListToIndexInFolder(day, hub, -1);
        for (std::int64_t n = 0; n < before; ++n)
            ofi::AddAdventureToDay(*library, adventure, day);
        library->TransactionComplete();
        library->ClearUndoJournal();
    }

    KeyTimingDatabase_t geographic;
    adv::Adventure_t adventure{"ridge", L"/nonexistent/ridge.adb"};
    std::unique_ptr<ofi::Database_t> library;
    std::int32_t day = 0;
};

void BM_AdventureAdd(benchmark::State& state)
{
    AdventureData_t data(state.range(0));
    double seconds = 0;
    std::int64_t keys = 0;
    std::int64_t fromOne = 0;
    for (auto _ : state)
    {
        data.geographic.seconds = 0;
        data.geographic.keys = 0;
        data.geographic.fromOne = 0;
        ofi::AddAdventureToDay(*data.library, data.adventure, data.day);
        state.PauseTiming();
        seconds += data.geographic.seconds;
        keys += data.geographic.keys;
        fromOne += data.geographic.fromOne;
        data.library->TransactionComplete();
        data.library->Undo();
        data.library->ClearRedoJournal();
        state.ResumeTiming();
    }
    const auto perAdd = [&state](double value)
    { return benchmark::Counter(value, benchmark::Counter::kAvgIterations); };
    state.counters["keys"] = perAdd(static_cast<double>(keys));
    state.counters["probes_from_1"] = perAdd(static_cast<double>(fromOne));
    state.counters["us_per_key"] = keys == 0 ? 0.0 : seconds * 1e6 / static_cast<double>(keys);
}

// The thinning alone, as the planner thins the adventure's track.
void BM_AdventureThinning(benchmark::State& state)
{
    const odb::Track_t track = AdventureTrack();
    for (auto _ : state)
    {
        odb::Track_t thinned = track;
        thr::Progress_t progress(static_cast<std::uint32_t>(thinned.size()));
        const thr::CancelRequestedFunctor_t cancel(nullptr);
        auto last = thinned.end();
        --last;
        thinned.DouglasFilter(thinned.begin(), last, 100, progress, cancel, 10.0);
        benchmark::DoNotOptimize(thinned.size());
    }
}

BENCHMARK(BM_FrontDay_Planner)->Arg(365)->Arg(3650)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrontDay_Floor)->Arg(365)->Arg(3650)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TripExtensions_Planner)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TripExtensions_Map)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
// The first and the tenth copy of the adventure in the day.
BENCHMARK(BM_AdventureAdd)->Arg(0)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdventureThinning)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(TripDays)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Times over the same changes issued directly on the databases:\n");
    reporter.PrintTimeRatios("_Planner", "_Floor");
    std::printf("Times over one pass with a route-id to day map:\n");
    reporter.PrintTimeRatios("_Planner", "_Map");
    std::printf("The tenth adventure over the first:\n");
    reporter.PrintTimeRatios("BM_AdventureAdd/9", "BM_AdventureAdd/0");
    std::printf("The first and the tenth adventure over the thinning of its track alone:\n");
    reporter.PrintTimeRatios("BM_AdventureAdd/0", "BM_AdventureThinning");
    reporter.PrintTimeRatios("BM_AdventureAdd/9", "BM_AdventureThinning");
    benchmark::Shutdown();
    return 0;
}
