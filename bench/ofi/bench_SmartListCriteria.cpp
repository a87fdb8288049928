// The smart-list criteria asked whether they want every record of a library, beside a
// hand-written loop applying the same tests inline to the same records (the reference), at
// 10,000 and 100,000 waypoints (with a tenth as many routes and tracks): each of the twelve
// criteria alone, and one smart list of all twelve matching all or any of them. The loop
// looks up what the criteria ask of other tables in sets it made beforehand: the listed
// records, and the geocache codes whose latest visit is a find.

#include "GLO/glo_Time.h"
#include "GLO/glo_TimeSpan.h"
#include "ODB/database/odb_Database.h"
#include "ODB/geocaches/odb_GeocacheData.h"
#include "ODB/geocaches/odb_GeocacheNames.h"
#include "ODB/geocaches/odb_GeocacheVisit.h"
#include "OFI/ofi_Database.h"
#include "OFI/ofi_List.h"
#include "OFI/ofi_ListCriteriaFactories.h"
#include "OFI/ofi_ListDataCriteria.h"
#include "OFI/ofi_ListDateCriteria.h"
#include "OFI/ofi_ListGeoCriteria.h"
#include "OFI/ofi_ListNameCriteria.h"
#include "OFI/ofi_UserSmartList.h"
#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// Compares the library's criteria objects with the same tests written as plain code, over
// identical records. CriteriaData_t builds the records, the twelve criteria and the lookup sets
// once per size, and the benchmarks then only read them. Pass walks the database for both sides,
// so that they differ only in the predicates handed to it: Wants on one side, the switches of
// Inline_t on the other. A criterion is known by its index from 0 to 11, which the names, the
// vector of criteria and the switches must all use in the same order.
constexpr long scCriteriaDay = 86400;
constexpr int scCriteria = 12;
// The position in this array is the criterion's index. A new or moved entry needs the same change
// in the vector of criteria and in the cases of Inline_t, or a pair of benchmarks would compare
// different tests under one name.
const char* const scCriterionNames[scCriteria] = {
    "DateCreated", "DataType", "Size", "Terrain",  "Difficulty",  "Symbol",
    "ListName",    "Status",   "Type", "Unlisted", "Awesomeness", "DateModified"};

// Every fourth waypoint a geocache with data, every tenth in the list "Hike", every twentieth
// found; creation times spread over the last 30 days.
struct CriteriaData_t
{
    explicit CriteriaData_t(int waypoints)
        : geographic(odb::Name_t(L"Bench"), 32), library(geographic),
          hike(library.AddList(ofi::List_t(odb::Name_t(L"Hike"), ofi::List_t::ePlain)))
    {
        const glo::Time_t now;
        for (int i = 0; i < waypoints; ++i)
        {
            const bool cache = i % 4 == 0;
            const odb::WaypointId_t id(odb::Name_t(L"W" + std::to_wstring(i)),
                                       cache ? odb::WaypointType_t::Geocache
                                             : odb::WaypointType_t::UserWaypoint);
            odb::Waypoint_t waypoint{geo::Position_t(geo::Semicircle_t(i), geo::Semicircle_t(i))};
            // Ages run from one minute to 29 days and a minute. Against a span of seven days,
            // remainders 0 to 6 qualify and 7 does not: its age is 604,860 seconds, the span
            // 604,800. The extra minute keeps remainder 7 off the exact limit, where the outcome
            // would depend on the clock. Remainder 6 stays inside for almost another day, far
            // longer than the setup takes.
            waypoint.CreationTime(glo::Time_t(now.Get() - (i % 30) * scCriteriaDay - 60));
            waypoint.Symbol(i % 3 == 0 ? 44 : 141);
            if (cache)
            {
                odb::GeocacheData_t data;
                // The scores cycle with different periods so that the criteria pick different
                // geocaches. W32 gets terrain 2.5, difficulty 2.0 and awesomeness 2, so it meets
                // the terrain and difficulty tests but not the awesomeness test. A remainder of 0
                // gives a score of 0, which the inline tests treat as not rated.
                data.Terrain(static_cast<float>(i % 9) * 0.5f);
                data.Difficulty(static_cast<float>(i % 7) * 0.5f);
                data.Awesomeness(static_cast<float>(i % 5));
                data.Container(i % 8 == 0 ? L"Small" : L"Regular");
                data.CacheType(i % 12 == 0 ? L"Traditional Cache" : L"Multi-cache");
                waypoint.GeocacheData(data);
            }
            geographic.wpt_insert(id, waypoint);
            // Multiples of 20 are also multiples of 4, so each visit belongs to a geocache; the
            // visit carries the waypoint's name as its code, which is how the two are matched
            // later.
            if (i % 20 == 0)
                geographic.visit_insert(i, odb::GeocacheVisit_t(id.Name(),
                                                                odb::GeocacheVisit_t::eFound, now,
                                                                L"", {}, {}, {}, false, {}));
            if (i % 10 == 0)
                library.AddWaypointToList(id, hike);
        }
        for (int r = 0; r < waypoints / 10; ++r)
        {
            odb::Route_t route;
            // Route r runs from waypoint 2r to 2r + 1. With 10,000 waypoints the last route, R999,
            // uses W1998 and W1999, so the waypoints named by the routes all exist.
            for (int v = 0; v < 2; ++v)
                route.push_back(odb::RouteWaypoint_t(Waypoint(r * 2 + v), odb::Path_t()),
                                odb::Path_t());
            geographic.rte_insert_noAutoname(
                odb::RouteId_t(odb::Name_t(L"R" + std::to_wstring(r)), false), route);
            odb::Track_t track;
            track.push_back(odb::Trackpoint_t(
                geo::Position_t(), glo::Time_t(now.Get() - (r % 30) * scCriteriaDay - 60), {}, {},
                {}, {}, {}, {}, {}, {}, {}, {}, {}));
            geographic.trk_insert(
                odb::TrackId_t(odb::Name_t(L"T" + std::to_wstring(r)), odb::TrackType_t::UserTrack),
                track);
            if (r % 10 == 0)
                library.AddRouteToList(
                    odb::RouteId_t(odb::Name_t(L"R" + std::to_wstring(r)), false), hike);
        }
        library.TransactionComplete();

        const glo::TimeSpan_t week(7.0 * scCriteriaDay);
        // The order is that of scCriterionNames; the benchmarks pick a criterion by its position
        // here.
        criteria = {
            ofi::ListCriteriaPtr_t(
                new ofi::ListRelDateCriteria_t(week, ofi::ListCriteria_t::eDays, library)),
            ofi::CreateListCriteriaForUserDataType(ofi::eWaypointData),
            ofi::ListCriteriaPtr_t(new ofi::ListGeoSizeCriteria_t(odb::SizeSmall, ofi::eIs)),
            ofi::ListCriteriaPtr_t(new ofi::ListGeoTerrainCriteria_t(2.5f, ofi::eIs)),
            ofi::ListCriteriaPtr_t(new ofi::ListGeoDifficultyCriteria_t(2.0f, ofi::eIsAtLeast)),
            ofi::ListCriteriaPtr_t(new ofi::ListWptSymbolCriteria_t(44, ofi::eIs)),
            ofi::ListCriteriaPtr_t(new ofi::ListNameCriteria_t(odb::Name_t(L"Hike"), library)),
            ofi::ListCriteriaPtr_t(
                new ofi::ListGeoStatusCriteria_t(ofi::eFound, ofi::eIs, library)),
            ofi::ListCriteriaPtr_t(new ofi::ListGeoTypeCriteria_t(odb::TypeTraditional, ofi::eIs)),
            ofi::ListCriteriaPtr_t(new ofi::ListUnlistedCriteria_t(library)),
            ofi::ListCriteriaPtr_t(
                new ofi::ListGeoAwesomenessCriteria_t(3.0f, ofi::eIsGreaterThan)),
            ofi::CreateListCriteriaForRelativeDate(ofi::eDateModified, ofi::eThisWeek, library,
                                                   ofi::ListCriteria_t::eWeeks, week)};
        // Done once, after the records and the list are in place. The timed passes hold the
        // criteria as const and call only Wants.
        for (const ofi::ListCriteriaPtr_t& criterion : criteria)
            criterion->UpdateSmartListContents();
        ofi::RouteIds_t routes;
        ofi::TrackIds_t tracks;
        ofi::KmlOverlayIds_t kml;
        ofi::JnxOverlayIds_t jnx;
        // The overlay sets are there only because the call fills all five kinds; the inline tests
        // use the waypoints and routes.
        library.GetListContents(hike, routes, hikeWaypoints, tracks, kml, jnx);
        hikeRoutes = routes;
        // "Hike" is the only list added to this library, so its waypoints are also all the listed
        // ones.
        listed = hikeWaypoints;
        std::map<std::wstring, odb::Database_t::visit_const_iterator> latest;
        for (auto visit = geographic.visit_begin(); visit != geographic.visit_end(); ++visit)
        {
            if (visit->second.VisitType() == odb::GeocacheVisit_t::eOther)
                continue;
            const auto [entry, added] = latest.emplace(visit->second.Code(), visit);
            // The first visit met for a code stays unless a later one has a strictly greater time.
            // For times 10, 30 and 30 the second visit is kept, since the third is not later than
            // it.
            if (!added && entry->second->second.Time() < visit->second.Time())
                entry->second = visit;
        }
        // Finds are picked only after the whole walk, because a find met early can still be
        // replaced by a later visit of another type.
        for (const auto& [code, visit] : latest)
            if (visit->second.VisitType() == odb::GeocacheVisit_t::eFound)
                foundCodes.insert(code);
    }

    static odb::WaypointId_t Waypoint(int i)
    {
        // Must choose the type by the same rule as the constructor's loop. The type is part of the
        // id, so a route naming W4 as a user waypoint would not refer to the geocache W4.
        return odb::WaypointId_t(odb::Name_t(L"W" + std::to_wstring(i)),
                                 i % 4 == 0 ? odb::WaypointType_t::Geocache
                                            : odb::WaypointType_t::UserWaypoint);
    }

    // The order of the first three members matters: they are initialized in this order, the
    // library from the database and the list id from the library. Destruction runs backwards, so
    // the criteria, some of which were given the library, go before it.
    odb::Database_t geographic;
    ofi::Database_t library;
    std::int32_t hike;
    std::vector<ofi::ListCriteriaPtr_t> criteria;
    ofi::WaypointIds_t hikeWaypoints;
    ofi::RouteIds_t hikeRoutes;
    // What a hand-written loop would keep: the listed waypoints, and the codes whose latest
    // visit (not of type other; the smaller key of equal times) is a find.
    ofi::WaypointIds_t listed;
    std::set<std::wstring> foundCodes;
};

CriteriaData_t& DataOf(std::int64_t waypoints)
{
    // Benchmarks of one size share one fixture. They take it as const, so nothing has to be
    // restored between them.
    static std::map<std::int64_t, std::unique_ptr<CriteriaData_t>> made;
    auto& data = made[waypoints];
    if (!data)
        data = std::make_unique<CriteriaData_t>(static_cast<int>(waypoints));
    return *data;
}

// Asks the predicates about every waypoint, route and track; the number wanted.
template <class Waypoints, class Routes, class Tracks>
std::size_t Pass(const odb::Database_t& db, Waypoints waypoint, Routes route, Tracks track)
{
    // The count is returned so that the callers can hand it to DoNotOptimize; without a use of the
    // result the compiler could drop the tests.
    std::size_t wanted = 0;
    for (auto entry = db.wpt_begin(); entry != db.wpt_end(); ++entry)
        wanted += waypoint(entry->first, entry->second) ? 1 : 0;
    for (auto entry = db.rte_begin(); entry != db.rte_end(); ++entry)
        wanted += route(entry->first, entry->second) ? 1 : 0;
    for (auto entry = db.trk_begin(); entry != db.trk_end(); ++entry)
        wanted += track(entry->first, entry->second) ? 1 : 0;
    return wanted;
}

std::size_t CriterionPass(const CriteriaData_t& data, const ofi::ListCriteria_t& criterion)
{
    // The three lambdas read alike, but each is called with another kind of id and record and so
    // reaches the Wants for that kind.
    return Pass(
        data.geographic,
        [&](const auto& id, const auto& record) { return criterion.Wants(id, record); },
        [&](const auto& id, const auto& record) { return criterion.Wants(id, record); },
        [&](const auto& id, const auto& record) { return criterion.Wants(id, record); });
}

// The tests of each criterion written out, with the current time taken once per pass.
struct Inline_t
{
    const CriteriaData_t& data;
    glo::Time_t now;

    bool Within(const glo::Optional_t<glo::Time_t>& time, long span) const
    {
        // An unknown time fails, and so does one in the future; both ends of the span count. With
        // now at 1,000,000 and a span of 604,800, the times 395,200 and 1,000,000 pass, while
        // 395,199 and 1,000,001 fail.
        return time.IsKnown() && !(now < time.Value()) && time.Value().Get() + span >= now.Get();
    }
    bool Before(const glo::Optional_t<glo::Time_t>& time, long span) const
    {
        // Differs from Within only at the upper end: a time equal to now fails here.
        return time.IsKnown() && time.Value() < now && time.Value().Get() + span >= now.Get();
    }
    static const odb::GeocacheData_t* Cache(const odb::WaypointId_t& id, const odb::Waypoint_t& w)
    {
        // Null for any id that is not a geocache, so the tests on geocache data must check the
        // pointer first.
        return id.Type().IsGeocache() ? w.GeocacheData() : nullptr;
    }

    bool Waypoint(int criterion, const odb::WaypointId_t& id, const odb::Waypoint_t& w) const
    {
        const odb::GeocacheData_t* cache = Cache(id, w);
        // The cases are the indices of scCriterionNames. InlinePass gives a compile-time constant,
        // which lets the compiler reduce the switch to one case once inlined; BM_InlineSmartList
        // runs through the indices in a loop.
        switch (criterion)
        {
        case 0:
            return Within(w.CreationTime(), 7 * scCriteriaDay);
        case 1:
            return id.Type().IsUser();
        case 2:
            return cache != nullptr && !cache->Container().empty() &&
                   odb::GeocacheContainerSizeForString(cache->Container()) == odb::SizeSmall;
        case 3:
            // Zero means no rating. The fixture's ratings are 0.5 apart, so the tolerance of 0.1
            // accepts 2.5 and neither 2.0 nor 3.0.
            return cache != nullptr && cache->Terrain() != 0.0f &&
                   std::fabs(2.5f - cache->Terrain()) <= 0.1f;
        case 4:
            return cache != nullptr && cache->Difficulty() != 0.0f && cache->Difficulty() >= 2.0f;
        case 5:
            return w.Symbol() == 44;
        case 6:
            return data.hikeWaypoints.count(id) != 0;
        case 7:
            return cache != nullptr && data.foundCodes.count(id.Name()) != 0;
        case 8:
            return cache != nullptr && !cache->CacheType().empty() &&
                   odb::GeocacheTypeForString(cache->CacheType()) == odb::TypeTraditional;
        case 9:
            return data.listed.count(id) == 0;
        case 10:
            // The limit itself does not count: of the scores 0 to 4 only 4 passes.
            return cache != nullptr && cache->Awesomeness() != 0.0f && cache->Awesomeness() > 3.0f;
        default:
            return Before(w.ModificationTime(), 7 * scCriteriaDay);
        }
    }
    bool Route(int criterion, const odb::RouteId_t& id, const odb::Route_t& route) const
    {
        switch (criterion)
        {
        case 0:
        case 11:
        {
            const bool dated = criterion == 0;
            const auto& first = route.via_front();
            // Needs a route with at least one via point, since the index is the size less one; the
            // fixture's routes have two.
            const auto& last = *route.Via(route.via_size() - 1);
            if (dated ? Within(first.DepartureTime(), 7 * scCriteriaDay) ||
                            Within(last.ArrivalTime(), 7 * scCriteriaDay)
                      : Before(first.DepartureTime(), 7 * scCriteriaDay) ||
                            Before(last.ArrivalTime(), 7 * scCriteriaDay))
                return true;
            // When neither end of the route has a fitting time, its first waypoint decides by its
            // own date. R3 starts at W6, which is six days and a minute old and so lies within
            // seven days. A waypoint not found in the database means no match.
            const auto w = data.geographic.wpt_find(first.WaypointId());
            return w != data.geographic.wpt_end() && Waypoint(criterion, w->first, w->second);
        }
        case 6:
            return data.hikeRoutes.count(id) != 0;
        case 9:
            return data.hikeRoutes.count(id) == 0;
        // The remaining criteria ask about properties of waypoints and geocaches, which a route
        // does not have.
        default:
            return false;
        }
    }
    bool Track(int criterion, const odb::Track_t& track) const
    {
        switch (criterion)
        {
        case 0:
            // The emptiness check must come first, as begin of an empty track has no point to
            // read.
            return !track.empty() && Within(track.begin()->Time(), 7 * scCriteriaDay);
        case 11:
            return !track.empty() && Before(track.begin()->Time(), 7 * scCriteriaDay);
        // No track is put into a list here, so each one is unlisted, and the list name criterion
        // falls to the default.
        case 9:
            return true;
        default:
            return false;
        }
    }
};

template <int Criterion> std::size_t InlinePass(const CriteriaData_t& data)
{
    // The clock is read here once, so all records of a pass are judged against the same moment.
    const Inline_t tests{data, glo::Time_t()};
    return Pass(
        data.geographic,
        [&](const odb::WaypointId_t& id, const odb::Waypoint_t& w)
        { return tests.Waypoint(Criterion, id, w); },
        [&](const odb::RouteId_t& id, const odb::Route_t& r)
        { return tests.Route(Criterion, id, r); },
        [&](const odb::TrackId_t&, const odb::Track_t& t) { return tests.Track(Criterion, t); });
}

template <int Criterion> void BM_Inline(benchmark::State& state)
{
    const CriteriaData_t& data = DataOf(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(InlinePass<Criterion>(data));
}

template <int Criterion> void BM_Criterion(benchmark::State& state)
{
    const CriteriaData_t& data = DataOf(state.range(0));
    const ofi::ListCriteria_t& criterion = *data.criteria[Criterion];
    for (auto _ : state)
        benchmark::DoNotOptimize(CriterionPass(data, criterion));
}

template <bool MatchAll> void BM_SmartList(benchmark::State& state)
{
    const CriteriaData_t& data = DataOf(state.range(0));
    // Built before the loop, so that only the questions to the list are timed.
    const ofi::UserSmartList_t list(odb::Name_t(L"All"), ofi::List_t::eUserSmartList, data.criteria,
                                    MatchAll);
    for (auto _ : state)
        benchmark::DoNotOptimize(Pass(
            data.geographic,
            [&](const auto& id, const auto& record) { return list.Wants(id, record); },
            [&](const auto& id, const auto& record) { return list.Wants(id, record); },
            [&](const auto& id, const auto& record) { return list.Wants(id, record); }));
}

template <bool MatchAll> void BM_InlineSmartList(benchmark::State& state)
{
    const CriteriaData_t& data = DataOf(state.range(0));
    for (auto _ : state)
    {
        const Inline_t tests{data, glo::Time_t()};
        const auto combined = [&](auto ask)
        {
            for (int c = 0; c < scCriteria; ++c)
                if (ask(c) != MatchAll)
                    return !MatchAll;
            return MatchAll;
        };
        benchmark::DoNotOptimize(Pass(
            data.geographic,
            [&](const odb::WaypointId_t& id, const odb::Waypoint_t& w)
            { return combined([&](int c) { return tests.Waypoint(c, id, w); }); },
            [&](const odb::RouteId_t& id, const odb::Route_t& r)
            { return combined([&](int c) { return tests.Route(c, id, r); }); },
            [&](const odb::TrackId_t&, const odb::Track_t& t)
            { return combined([&](int c) { return tests.Track(c, t); }); }));
    }
}

template <int Criterion> void RegisterCriterion()
{
    const std::string name = scCriterionNames[Criterion];
    benchmark::RegisterBenchmark(("BM_Criterion_" + name).c_str(), BM_Criterion<Criterion>)
        ->Arg(10000)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_Inline_" + name).c_str(), BM_Inline<Criterion>)
        ->Arg(10000)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond);
    // Recursion through the template argument registers each index, as the benchmarks need it as a
    // constant. The check must be if constexpr: a plain if would still instantiate index 12 and
    // those after it without end.
    if constexpr (Criterion + 1 < scCriteria)
        RegisterCriterion<Criterion + 1>();
}
} // namespace

KELVANE_BENCH_MAIN(SmartListCriteria)
{
    // These benchmarks are registered at run time, so this has to happen before
    // RunSpecifiedBenchmarks.
    RegisterCriterion<0>();
    benchmark::RegisterBenchmark("BM_Criterion_AllOfTwelve", BM_SmartList<true>)
        ->Arg(10000)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Inline_AllOfTwelve", BM_InlineSmartList<true>)
        ->Arg(10000)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Criterion_AnyOfTwelve", BM_SmartList<false>)
        ->Arg(10000)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Inline_AnyOfTwelve", BM_InlineSmartList<false>)
        ->Arg(10000)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Times over the same tests written inline:\n");
    // Only the prefixes are given: the two benchmarks of a pair have the same ending and sizes, as
    // in BM_Criterion_Size and BM_Inline_Size.
    reporter.PrintTimeRatios("BM_Criterion_", "BM_Inline_");
    benchmark::Shutdown();
    return 0;
}
