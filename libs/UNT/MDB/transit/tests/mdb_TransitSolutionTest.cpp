#include "UNT/MDB/transit/mdb_TransitSolution.h"

#include "UNT/MDB/core/mdb_Status.h"

#include "mdb_TransitNet.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
const MDB_rte_multi_sol_type& SolOf(const TransitRun_t& run)
{
    return *static_cast<const MDB_rte_multi_sol_type*>(run.req.solution);
}

std::vector<_MDB_rte_multi_sol_node_type> SolNodes(const TransitRun_t& run)
{
    const MDB_rte_multi_sol_type& sol = SolOf(run);
    return {sol.nodes, sol.nodes + sol.node_count};
}

// Minutes of a node's date and time after Monday 2024-01-01 00:00 (-1: cleared).
int SolMinute(const date_type& d, const time_type& t)
{
    if (d.year == 0)
        return -1;
    return (d.day - 1) * 1440 + t.hours * 60 + t.minutes;
}

constexpr std::uint32_t kNone = gcMdbMultiNone;

TEST(TransitSolution, TheRideBetweenTwoWalksWithItsDepartures)
{
    // Depart 08:00 (search test): entrance 1 at 67 s, stop 1 at 187 s (08:04), the 08:10 ride
    // to stop 2 (667 s), the 08:12 ride on to stop 3 (787 s), access point 2 (837 s), R4 at
    // 844 s, where the walking side's seed meets it; 45 s on to the destination.
    TransitStreets_t streets(TransitRow(), kTransitRowLinks, kTransitRowStations);
    TransitRun_t run(streets, streets.At(0, 1), streets.At(3, 9), TransitRowLine());
    ASSERT_EQ(run.Calc(), 0);
    const MDB_rte_multi_sol_type& sol = SolOf(run);
    EXPECT_EQ(static_cast<const void*>(sol.nodes), static_cast<const void*>(&sol + 1));
    EXPECT_EQ(sol.total_time, 889u);
    EXPECT_EQ(sol.first_time, 67u);
    EXPECT_EQ(sol.first_walk, 71u);
    EXPECT_EQ(sol.estimated_times, 0);
    EXPECT_EQ(SolMinute(sol.date, sol.time), 8 * 60 + 14);
    const std::vector<_MDB_rte_multi_sol_node_type> n = SolNodes(run);
    // The meeting node R4 is written once and carries the walking side's step.
    ASSERT_EQ(n.size(), 6u);
    struct Row_t
    {
        std::uint32_t road, transit, step, wait;
        bool station;
        int minute, next;
    };
    const Row_t want[] = {
        {kNone, 1, 120, 0, true, -1, -1},
        {kNone, 1, 480, 360, false, 8 * 60 + 10, 8 * 60 + 20},
        {kNone, 2, 120, 0, false, 8 * 60 + 12, 8 * 60 + 22},
        {kNone, 3, 50, 0, false, -1, -1},
        {kNone, 2, 7, 0, true, -1, -1},
        {streets.Id(4), kNone, 45, 0, false, -1, -1},
    };
    for (std::size_t i = 0; i < n.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(n[i].road_node, want[i].road);
        EXPECT_EQ(n[i].transit_id, want[i].transit);
        EXPECT_EQ(n[i].step_time, want[i].step);
        EXPECT_EQ(n[i].wait, want[i].wait);
        EXPECT_EQ((n[i].flags & gcRteMultiSolStation) != 0, want[i].station);
        EXPECT_EQ(SolMinute(n[i].date, n[i].time), want[i].minute);
        EXPECT_EQ(SolMinute(n[i].next_date, n[i].next_time), want[i].next);
        EXPECT_EQ(n[i].map_id, gcTransitNetMap);
        EXPECT_EQ(n[i].flags & 0x3F, 0u);
        EXPECT_EQ(n[i].maneuver, 0);
    }
    // Each node holds the step leaving it: the rides their strand, the last the street link
    // to the destination (its side seen from the origin: the walk runs towards R4's far end).
    EXPECT_EQ(n[1].via_id, n[2].via_id);
    EXPECT_EQ(n[1].mode, 3);
    EXPECT_EQ(n[0].via_id, kNone) << "entrance 1 to stop 1";
    EXPECT_EQ(n[5].via_id, 1003u);
    EXPECT_EQ(n[5].mode, gcRteMultimodalWalkMode);
    // The memory behind the solution is the caller's.
    EXPECT_EQ(run.req.free_mem, static_cast<const void*>(SolOf(run).nodes + SolOf(run).node_count));
    EXPECT_GT(run.req.free_mem_size, 100000u);
}

TEST(TransitSolution, AnEntranceTakesTheSideItsPathRecorded)
{
    // Entrance 1 entered one way only (direction 1): its seed records the side, the station
    // node gets it; entrance 2 may be passed both ways and stays unknown.
    TransitStreets_t streets(TransitRow(), kTransitRowLinks,
                             {{0, 64, 0x06, 10, 0}, {4, 192, 0x0A, 10, 0}});
    TransitRun_t run(streets, streets.At(0, 1), streets.At(3, 9), TransitRowLine());
    ASSERT_EQ(run.Calc(), 0);
    const std::vector<_MDB_rte_multi_sol_node_type> n = SolNodes(run);
    ASSERT_EQ(n.size(), 6u);
    EXPECT_EQ(n[0].side & (gcRteMultiSolSideKnown | 0x0F), gcRteMultiSolSideKnown);
    EXPECT_EQ(n[4].side, 0);
}

TEST(TransitSolution, AWalkClearsEveryTime)
{
    TransitStreets_t streets(TransitRow(), kTransitRowLinks, kTransitRowStations);
    TransitRun_t run(streets, streets.At(0, 1), streets.At(3, 9), TransitRowLine());
    run.WalkOnly();
    ASSERT_EQ(run.Calc(), 0);
    EXPECT_EQ(SolOf(run).estimated_times, 0) << "on timetabled data";
    EXPECT_EQ(SolOf(run).transfers, 0);
    const std::vector<_MDB_rte_multi_sol_node_type> n = SolNodes(run);
    ASSERT_EQ(n.size(), 3u) << "R1 to R3";
    std::uint32_t total = SolOf(run).first_time;
    for (const _MDB_rte_multi_sol_node_type& node : n)
    {
        EXPECT_NE(node.road_node, kNone);
        EXPECT_EQ(SolMinute(node.date, node.time), -1);
        EXPECT_EQ(SolMinute(node.next_date, node.next_time), -1);
        total += node.step_time;
    }
    EXPECT_EQ(total, SolOf(run).total_time);
}

TEST(TransitSolution, ABoardingWhoseStepNoRideFitsKeepsItsTimes)
{
    TransitStreets_t streets(TransitRow(), kTransitRowLinks, kTransitRowStations);
    TransitRun_t run(streets, streets.At(0, 1), streets.At(3, 9), TransitRowLine());
    ASSERT_EQ(run.Calc(), 0);
    std::vector<_MDB_rte_multi_sol_node_type> n = SolNodes(run);
    // Planned again from the search's times: the first ride needs 480 s from 08:04.
    n[1].date = n[2].date;
    n[1].time = {8, 4, 0};
    n[1].wait = 0;
    n[1].step_time = 479;
    _RTE_multimodal_adj_type chosen{};
    rte_multimodal_get_departure_times(&run.cfg, &run.req.transit_wa, n.data(),
                                       static_cast<std::uint32_t>(n.size()), &chosen);
    EXPECT_EQ(SolMinute(n[1].date, n[1].time), 8 * 60 + 4);
    EXPECT_EQ(n[1].wait, 0u);
    EXPECT_EQ(SolMinute(n[2].date, n[2].time), 8 * 60 + 12) << "the next boarding still fits";
    EXPECT_EQ(chosen.node_id, 3u) << "the last boarding's ride, to stop 3";
    EXPECT_EQ(chosen.first_departure, (8 * 60 + 12) * 60u);
}

TEST(TransitSolution, ArriveByWritesTheJourneyFromTheOrigin)
{
    TransitStreets_t streets(TransitRow(), kTransitRowLinks, kTransitRowStations);
    TransitRun_t run(streets, streets.At(0, 1), streets.At(3, 9), TransitRowLine());
    run.cfg.arrive_date = {1, 1, 2024};
    run.cfg.arrive_time = {8, 30, 0};
    ASSERT_EQ(run.Calc(), 0);
    const std::vector<_MDB_rte_multi_sol_node_type> n = SolNodes(run);
    ASSERT_EQ(n.size(), 7u);
    EXPECT_EQ(n.front().road_node, streets.Id(0));
    EXPECT_EQ(n.back().road_node, streets.Id(4));
    // The rides: the 08:20 from stop 1 and the 08:22 from stop 2, which reaches stop 3 at
    // 08:24, before the arrival.
    EXPECT_EQ(n[2].transit_id, 1u);
    EXPECT_EQ(SolMinute(n[2].date, n[2].time), 8 * 60 + 20);
    EXPECT_EQ(SolMinute(n[3].date, n[3].time), 8 * 60 + 22);
    std::uint32_t total = SolOf(run).first_time;
    for (const _MDB_rte_multi_sol_node_type& node : n)
        total += node.step_time;
    EXPECT_EQ(total, SolOf(run).total_time) << "the re-timed boarding keeps the sum";
    EXPECT_LE(SolMinute(SolOf(run).date, SolOf(run).time), 8 * 60 + 30);
}

// A walk of n road entries (node numbers 0 to n - 1, 10 s and 1 m apart) met at its last
// node by a seed of the other side.
int SolWriteWalk(TransitRun_t& run, std::uint32_t n, _rte_multimodal_ws_type** ws_out)
{
    _rte_multimodal_ws_type* ws = nullptr;
    int status = rte_multimodal_allocate_workspace(&run.req, &ws);
    if (status == 0)
        status = rte_multimodal_init_map_cache(&run.req, ws);
    *ws_out = ws;
    if (status != 0)
        return status;
    _rte_multi_entry_type* e = nullptr;
    for (std::uint32_t i = 0; i <= n; ++i)
    {
        _rte_multi_entry_type* next = rte_multimodal_alloc_entry(ws, &status);
        if (!next)
            return status;
        next->node_key = i < n ? i : n - 1;
        next->via_id = 1000 + i;
        rte_multi_set_flag(next, gcRteMultiKind, RTE_MULTIMODAL_ROAD);
        rte_multi_set_flag(next, gcRteMultiMode, gcRteMultimodalWalkMode);
        next->elapsed = static_cast<std::uint16_t>(i < n ? 10 * i : 5);
        next->walk_dist = static_cast<std::uint16_t>(i < n ? i : 7);
        next->pred = i < n ? e : nullptr;
        if (i < n)
            e = next;
        else
            return rte_multimodal_process_forward_solution(&run.req, ws, e, next);
    }
    return 1;
}

TEST(TransitSolution, TheSolutionAndItsPathMustFitSideBySide)
{
    TransitStreets_t streets(TransitRow(), kTransitRowLinks);
    // Enough entries that their nodes reach into the heap, whose first entries are theirs.
    std::uint32_t n = 0, heap_at = 0;
    {
        TransitRun_t run(streets, streets.At(0, 1), streets.At(3, 9), {});
        _rte_multimodal_ws_type* ws = nullptr;
        ASSERT_EQ(rte_multimodal_allocate_workspace(&run.req, &ws), 0);
        heap_at =
            static_cast<std::uint32_t>(ws->heap.buffer - static_cast<std::uint8_t*>(run.req.mem));
        n = heap_at / sizeof(_MDB_rte_multi_sol_node_type) + 100;
    }
    const auto block = static_cast<std::uint32_t>(sizeof(_rte_multi_entry_type));
    int first = -1;
    std::uint32_t fits = 0;
    for (std::uint32_t size = heap_at + (n + 4) * block; size < heap_at + 4 * n * block && !fits;
         size += 8 * block)
    {
        TransitRun_t run(streets, streets.At(0, 1), streets.At(3, 9), {}, size);
        _rte_multimodal_ws_type* ws = nullptr;
        const int status = SolWriteWalk(run, n, &ws);
        if (status == MDB_STATUS_LIMIT && ws->heap.free_blocks == 0)
            continue;
        if (first < 0)
            first = status;
        if (status == MDB_STATUS_LIMIT)
        {
            EXPECT_EQ(run.req.solution_count, 0);
            EXPECT_EQ(run.req.solution, nullptr);
            continue;
        }
        ASSERT_EQ(status, 0);
        fits = size;
        // The entries in the nodes' way were moved first: the walk is whole and in order.
        const MDB_rte_multi_sol_type& sol = SolOf(run);
        ASSERT_EQ(sol.node_count, n);
        for (std::uint32_t i = 0; i < n; ++i)
        {
            ASSERT_EQ(sol.nodes[i].road_node, i);
            ASSERT_EQ(sol.nodes[i].step_time, i + 1 < n ? 10u : 5u) << i;
        }
        EXPECT_EQ(sol.nodes[n - 1].via_id, 1000 + n) << "the meeting takes the other side's step";
        EXPECT_EQ(sol.total_time, 10 * (n - 1) + 5);
    }
    EXPECT_EQ(first, MDB_STATUS_LIMIT) << "the least memory holding the path";
    EXPECT_NE(fits, 0u);
}

TEST(TransitSolution, ValidationRetimesWhatTheSearchWrote)
{
    // Leaving at 08:06, stop 1 is reached at 08:10, just as the ride leaves.
    TransitStreets_t streets(TransitRow(), kTransitRowLinks, kTransitRowStations);
    TransitRun_t run(streets, streets.At(0, 1), streets.At(3, 9), TransitRowLine());
    run.cfg.depart_time = {8, 6, 0};
    ASSERT_EQ(run.Calc(), 0);
    const std::vector<_MDB_rte_multi_sol_node_type> written = SolNodes(run);
    ASSERT_EQ(SolMinute(written[1].date, written[1].time), 8 * 60 + 10);
    const RTE_multimodal_validate_wa_type wa = run.ValidateWa(streets);
    // The walk to the first node; the entry is added by the validation.
    const std::uint32_t offset = SolOf(run).first_time - run.cfg.station_entry_time;
    struct Row_t
    {
        const char* name;
        time_type depart;
        int status;
        int ride1, arrival;
    };
    // Every stretch is rounded up to whole minutes: the walk out (102 s) ends at 08:16.
    const Row_t rows[] = {
        {"as written", {8, 6, 0}, 0, 8 * 60 + 10, 8 * 60 + 16},
        {"a minute late misses the ride", {8, 7, 0}, 0, 8 * 60 + 20, 8 * 60 + 26},
        {"after the day's last ride", {17, 55, 0}, 3, 0, 0},
    };
    for (const Row_t& row : rows)
    {
        SCOPED_TRACE(row.name);
        run.cfg.depart_time = row.depart;
        std::vector<_MDB_rte_multi_sol_node_type> n = written;
        time_type t{};
        date_type d{};
        ASSERT_EQ(RTE_multimodal_validate(&wa, n.data(), static_cast<std::uint32_t>(n.size()),
                                          offset, &t, &d),
                  row.status);
        if (row.status != 0)
            continue;
        EXPECT_EQ(SolMinute(n[1].date, n[1].time), row.ride1);
        EXPECT_EQ(SolMinute(d, t), row.arrival);
    }
    std::vector<_MDB_rte_multi_sol_node_type> n = written;
    time_type t{};
    date_type d{};
    EXPECT_EQ(RTE_multimodal_validate(&wa, n.data(), 2, offset, &t, &d), 3) << "too few nodes";
}
} // namespace
