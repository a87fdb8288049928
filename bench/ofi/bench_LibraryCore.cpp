// The library's key tables beside a bare pair of std::multimaps holding the same pairs (the
// floor), at 20,000 and 200,000 membership pairs in 200 lists:
// - adding the pairs with AddWaypointToList (recorded, notified), against inserting them into
//   the two multimaps;
// - 1,000,000 KeyIsInList and GetListsWithWptId calls and the contents of every list, against
//   the same look-ups on the multimaps;
// - the latency of TransactionComplete after a one-record change in the full library;
// - removing one whole list of 20,000 and 200,000 waypoints with BulkRemove (recorded, one
//   notification), against erasing the same pairs from the two multimaps: each from the
//   waypoint's entries, then the list's entries at once.

#include "ODB/database/odb_Database.h"
#include "OFI/ofi_Database.h"
#include "OFI/ofi_List.h"
#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// Compares the library's membership tables with two plain multimaps, one per direction, for
// adding, looking up and removing pairs, and times completing a transaction on its own. Pairs_t
// defines the waypoints and which lists each belongs to, and both sides take their pairs from it
// in the same order. FilledLibrary gives a library with the lists but no pairs; AddAll puts the
// pairs in, timed in one benchmark and as preparation in others. Removal uses a different layout,
// WholeList_t, where a single list holds all waypoints. Set-up and tear-down are mostly kept out
// of the timing by pausing it.
constexpr std::int32_t scLists = 200;
// Each waypoint is in this many lists.
constexpr std::int32_t scListsPerWaypoint = 4;
constexpr int scLookups = 1000000;

odb::WaypointId_t LibraryCoreWaypoint(std::int64_t i)
{
    return odb::WaypointId_t(odb::Name_t(L"W" + std::to_wstring(i)),
                             odb::WaypointType_t::UserWaypoint);
}

// The pairs: waypoint i in lists i, i + 1, ... (modulo the list count).
struct Pairs_t
{
    // The argument counts pairs, not waypoints: 20,000 pairs make 5,000 waypoints of four lists
    // each.
    explicit Pairs_t(std::int64_t count) : waypoints(count / scListsPerWaypoint)
    {
        for (std::int64_t w = 0; w < waypoints; ++w)
            ids.push_back(LibraryCoreWaypoint(w));
        geographic = std::make_unique<odb::Database_t>(odb::Name_t(L"Bench"), 32);
        for (const odb::WaypointId_t& id : ids)
            geographic->wpt_insert(id, odb::Waypoint_t(geo::Position_t()));
        geographic->transaction_complete();
    }
    // The list of waypoint w for k from 0 to 3, in steps of 37 that wrap at 200: waypoint 190 is
    // in lists 190, 27, 64 and 101. The steps reach only 111, less than 200, so the four lists
    // differ and no pair occurs twice. With 5,000 waypoints each list gets 100.
    std::int32_t ListOf(std::int64_t w, std::int32_t k) const
    {
        return static_cast<std::int32_t>((w + k * 37) % scLists);
    }

    std::int64_t waypoints;
    std::vector<odb::WaypointId_t> ids;
    std::unique_ptr<odb::Database_t> geographic;
};

// Built on first use and kept for the rest of the process, so later benchmarks of the same count
// share it. The reference stays good when other counts are added, since the map holds pointers.
const Pairs_t& PairsOf(std::int64_t count)
{
    static std::map<std::int64_t, std::unique_ptr<Pairs_t>> made;
    auto& pairs = made[count];
    if (!pairs)
        pairs = std::make_unique<Pairs_t>(count);
    return *pairs;
}

// A library over the pairs' database with the 200 lists, each pair added.
std::unique_ptr<ofi::Database_t> FilledLibrary(const Pairs_t& pairs)
{
    auto library = std::make_unique<ofi::Database_t>(*pairs.geographic);
    // The ids AddList returns are not kept: ListOf and the look-ups use 0 to 199 directly, and so
    // rely on a new library numbering its lists in that order.
    for (std::int32_t l = 0; l < scLists; ++l)
        library->AddList(ofi::List_t(odb::Name_t(L"L" + std::to_wstring(l)), ofi::List_t::ePlain));
    // Completing and clearing here keeps the making of the lists out of the undo journal that the
    // timed work starts with.
    library->TransactionComplete();
    library->ClearUndoJournal();
    return library;
}

void AddAll(ofi::Database_t& library, const Pairs_t& pairs)
{
    for (std::int64_t w = 0; w < pairs.waypoints; ++w)
        for (std::int32_t k = 0; k < scListsPerWaypoint; ++k)
            library.AddWaypointToList(pairs.ids[static_cast<std::size_t>(w)], pairs.ListOf(w, k));
}

struct Multimaps_t
{
    std::multimap<odb::WaypointId_t, std::int32_t> itemToList;
    std::multimap<std::int32_t, odb::WaypointId_t> listToItem;
};

// Walks the pairs in the same order as AddAll, so both sides see the same sequence of insertions.
// Every pair goes into both maps, which must agree for the look-ups in either direction.
void InsertAll(Multimaps_t& maps, const Pairs_t& pairs)
{
    for (std::int64_t w = 0; w < pairs.waypoints; ++w)
        for (std::int32_t k = 0; k < scListsPerWaypoint; ++k)
        {
            const odb::WaypointId_t& id = pairs.ids[static_cast<std::size_t>(w)];
            maps.itemToList.emplace(id, pairs.ListOf(w, k));
            maps.listToItem.emplace(pairs.ListOf(w, k), id);
        }
}

void BM_LibraryAdd(benchmark::State& state)
{
    const Pairs_t& pairs = PairsOf(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        auto library = FilledLibrary(pairs);
        state.ResumeTiming();
        AddAll(*library, pairs);
        state.PauseTiming();
        // Destroyed while the timer is paused; left to the end of the scope, the destruction would
        // count as adding.
        library.reset();
        state.ResumeTiming();
    }
}

void BM_MultimapAdd(benchmark::State& state)
{
    const Pairs_t& pairs = PairsOf(state.range(0));
    for (auto _ : state)
    {
        Multimaps_t maps;
        InsertAll(maps, pairs);
        benchmark::DoNotOptimize(maps.listToItem.size());
        state.PauseTiming();
        // Assigning empty maps frees the nodes while the timer is paused, so only two empty maps
        // are destroyed in timed code.
        maps = Multimaps_t();
        state.ResumeTiming();
    }
}

void BM_LibraryLookups(benchmark::State& state)
{
    const Pairs_t& pairs = PairsOf(state.range(0));
    auto library = FilledLibrary(pairs);
    AddAll(*library, pairs);
    library->TransactionComplete();
    for (auto _ : state)
    {
        std::size_t hits = 0;
        for (int i = 0; i < scLookups; ++i)
        {
            // The index cycles through the waypoints: with 5,000 of them each is asked for 200
            // times. As 5,000 and 50,000 are multiples of 200, i % scLists is the waypoint's own
            // first list, so the membership question is about a pair that was added.
            const auto w = static_cast<std::size_t>(i % pairs.waypoints);
            hits += library->KeyIsInList(pairs.ids[w], i % scLists) ? 1 : 0;
            ofi::Database_t::ListIds_t lists;
            library->GetListsWithWptId(pairs.ids[w], lists);
            hits += lists.size();
        }
        ofi::RouteIds_t routes;
        ofi::WaypointIds_t waypoints;
        ofi::TrackIds_t tracks;
        ofi::KmlOverlayIds_t kml;
        ofi::JnxOverlayIds_t jnx;
        for (std::int32_t l = 0; l < scLists; ++l)
        {
            library->GetListContents(l, routes, waypoints, tracks, kml, jnx);
            hits += waypoints.size();
        }
        benchmark::DoNotOptimize(hits);
    }
}

void BM_MultimapLookups(benchmark::State& state)
{
    const Pairs_t& pairs = PairsOf(state.range(0));
    Multimaps_t maps;
    InsertAll(maps, pairs);
    for (auto _ : state)
    {
        std::size_t hits = 0;
        for (int i = 0; i < scLookups; ++i)
        {
            const odb::WaypointId_t& id = pairs.ids[static_cast<std::size_t>(i % pairs.waypoints)];
            const auto range = maps.itemToList.equal_range(id);
            // Equal keys keep their insertion order in a multimap, so the first list added comes
            // first and the walk stops at its first entry.
            for (auto entry = range.first; entry != range.second; ++entry)
                if (entry->second == i % scLists)
                {
                    ++hits;
                    break;
                }
            // Gathers the lists into a new set per look-up, so the floor also pays for building a
            // result and not just for finding the range.
            std::set<std::int32_t> lists;
            for (auto entry = range.first; entry != range.second; ++entry)
                lists.insert(entry->second);
            hits += lists.size();
        }
        std::set<odb::WaypointId_t> waypoints;
        for (std::int32_t l = 0; l < scLists; ++l)
        {
            waypoints.clear();
            const auto range = maps.listToItem.equal_range(l);
            for (auto entry = range.first; entry != range.second; ++entry)
                waypoints.insert(entry->second);
            hits += waypoints.size();
        }
        // For 20,000 pairs the sum is 5,020,000: one hit and four lists for each of the 1,000,000
        // look-ups, and 20,000 waypoints over all lists.
        benchmark::DoNotOptimize(hits);
    }
}

// One waypoint joins one list, then the transaction completes; the next iteration takes it out
// again without recording, so every iteration changes one pair.
void BM_TransactionComplete(benchmark::State& state)
{
    const Pairs_t& pairs = PairsOf(state.range(0));
    auto library = FilledLibrary(pairs);
    AddAll(*library, pairs);
    library->TransactionComplete();
    const odb::WaypointId_t& id = pairs.ids.front();
    // Waypoint 0 is in lists 0, 37, 74 and 111, so list 199 gives a pair that AddAll has not made.
    const std::int32_t list = scLists - 1;
    library->RemoveWaypointFromListNoRecord(id, list);
    for (auto _ : state)
    {
        // The change itself is made with the timer paused; only its completion is timed.
        state.PauseTiming();
        library->AddWaypointToList(id, list);
        state.ResumeTiming();
        library->TransactionComplete();
        state.PauseTiming();
        library->RemoveWaypointFromListNoRecord(id, list);
        // Without this the journal would gather a transaction per iteration, and later iterations
        // would not start from the same state as the first.
        library->ClearUndoJournal();
        state.ResumeTiming();
    }
}

// One list holding every waypoint of the pairs' database.
struct WholeList_t
{
    // Multiplied because Pairs_t divides by four: 20,000 becomes 80,000 pairs and again 20,000
    // waypoints. Its ListOf is not used here, since all waypoints go into the one list.
    explicit WholeList_t(std::int64_t count) : pairs(count * scListsPerWaypoint)
    {
        library = std::make_unique<ofi::Database_t>(*pairs.geographic);
        list = library->AddList(ofi::List_t(odb::Name_t(L"All"), ofi::List_t::ePlain));
        for (const odb::WaypointId_t& id : pairs.ids)
            waypoints.insert(waypoints.end(), id);
        Fill();
    }
    // Expects an empty list: called on construction and again after each removal. It adds without
    // recording and then clears the journal, so neither the refill nor the removal before it stays
    // there to be undone.
    void Fill()
    {
        for (const odb::WaypointId_t& id : waypoints)
            library->AddWaypointToListNoRecord(id, list);
        library->TransactionComplete();
        library->ClearUndoJournal();
    }

    // Declared before the library, and so destroyed after it: the library is made over the
    // database that the pairs own.
    Pairs_t pairs;
    std::unique_ptr<ofi::Database_t> library;
    std::int32_t list = 0;
    ofi::WaypointIds_t waypoints;
};

void BM_LibraryRemove(benchmark::State& state)
{
    WholeList_t whole(state.range(0));
    for (auto _ : state)
    {
        whole.library->BulkRemove(whole.waypoints, {}, {}, {}, {}, whole.list);
        state.PauseTiming();
        // Marks the run as failed if anything stayed in the list, so a removal that did only part
        // of the work is not reported as a fast one.
        if (!whole.library->IsEmpty(whole.list))
            state.SkipWithError("the list kept waypoints");
        whole.library->TransactionComplete();
        whole.Fill();
        state.ResumeTiming();
    }
}

void BM_MultimapRemove(benchmark::State& state)
{
    const std::int32_t list = 0;
    // Only its set of waypoints is used here, so both removals go through the same keys in the
    // same order.
    WholeList_t whole(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        Multimaps_t maps;
        for (const odb::WaypointId_t& id : whole.waypoints)
        {
            maps.itemToList.emplace(id, list);
            maps.listToItem.emplace(list, id);
        }
        state.ResumeTiming();
        for (const odb::WaypointId_t& id : whole.waypoints)
        {
            // Erasing from a multimap leaves other iterators valid, so last holds throughout, and
            // erase returns the next entry to go on from. Each waypoint has one entry here; the
            // walk still compares the list, as it would have to if there were more.
            const auto [first, last] = maps.itemToList.equal_range(id);
            for (auto entry = first; entry != last;)
                entry = entry->second == list ? maps.itemToList.erase(entry) : std::next(entry);
        }
        maps.listToItem.erase(list);
        benchmark::DoNotOptimize(maps.itemToList.size());
        state.PauseTiming();
        maps = Multimaps_t();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_LibraryAdd)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultimapAdd)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryLookups)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultimapLookups)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransactionComplete)->Arg(20000)->Arg(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibraryRemove)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultimapRemove)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(LibraryCore)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Times over the bare multimaps holding the same pairs:\n");
    // The two prefixes pair Add, Lookups and Remove with their baselines. BM_TransactionComplete
    // has neither prefix and no multimap counterpart, so it stands as a plain latency.
    reporter.PrintTimeRatios("BM_Library", "BM_Multimap");
    benchmark::Shutdown();
    return 0;
}
