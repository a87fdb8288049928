#include "UNT/MDB/transit/mdb_TransitSearch.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/transit/mdb_TransitExpand.h"
#include "UNT/MDB/transit/mdb_TransitSolution.h"

#include "mdb_TransitNet.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace
{
constexpr std::uint32_t kRoad = RTE_MULTIMODAL_ROAD;
constexpr std::uint32_t kStop = RTE_MULTIMODAL_STOP;
// A station entrance or access point.
constexpr std::uint32_t kStation = RTE_MULTIMODAL_ENTRANCE;

const MDB_rte_multi_sol_type& TransitSol(const TransitRun_t& run)
{
    return *static_cast<const MDB_rte_multi_sol_type*>(run.req.solution);
}

// The kinds and numbers of a journey's nodes.
std::vector<std::pair<std::uint32_t, std::uint32_t>> TransitPath(const TransitRun_t& run)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> path;
    const MDB_rte_multi_sol_type& sol = TransitSol(run);
    for (std::uint32_t i = 0; i < sol.node_count; ++i)
    {
        const _MDB_rte_multi_sol_node_type& n = sol.nodes[i];
        path.emplace_back(n.road_node != gcMdbMultiNone      ? kRoad
                          : (n.flags & gcRteMultiSolStation) ? kStation
                                                             : kStop,
                          n.road_node != gcMdbMultiNone ? n.road_node : n.transit_id);
    }
    return path;
}

// Whether the journey rides.
bool TransitRides(const TransitRun_t& run)
{
    const MDB_rte_multi_sol_type& sol = TransitSol(run);
    for (std::uint32_t i = 0; i < sol.node_count; ++i)
        if (sol.nodes[i].road_node == gcMdbMultiNone &&
            !(sol.nodes[i].flags & gcRteMultiSolStation))
            return true;
    return false;
}

TEST(TransitSearch, TheRideBetweenTwoWalksBothWays)
{
    TransitStreets_t streets(TransitRow(), kTransitRowLinks, kTransitRowStations);
    // Depart 08:00 from 61 m east of R0 to 61 m west of R4. Walking 10 + 61 m to entrance 1
    // takes 52 s, + 15 s entry; stop 1 is a step of at least 120 s (its 20 m walk costs 14 s
    // more); at 08:04 the 08:10 ride waits 360 s and rides 120 s (+ 120 s for its weight);
    // the 08:12 ride from stop 2 leaves at once; access point 2 takes 30 s + 20 s exit (+ 30);
    // R4 is 10 m on (7 s, + 7). The walk from R4 to the destination costs 45.
    TransitRun_t run(streets, streets.At(0, 1), streets.At(3, 9), TransitRowLine());
    ASSERT_EQ(run.Calc(), 0);
    EXPECT_EQ(run.req.solution_count, 1);
    EXPECT_EQ(run.req.meeting_cost, 67u + 134 + 600 + 240 + 80 + 14 + 45);
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> want{
        {kStation, 1}, {kStop, 1}, {kStop, 2}, {kStop, 3}, {kStation, 2}, {kRoad, streets.Id(4)}};
    EXPECT_EQ(TransitPath(run), want);
    EXPECT_EQ(TransitSol(run).total_time, 844u + 45);
    EXPECT_EQ(TransitSol(run).transfers, 1u);

    // Arriving by 08:30 the timed side starts at the destination: entrance 2 (7 s walk + 20 s
    // exit), stop 3, the 08:22 ride from stop 2 (its wait is the 2 minutes to 08:26), the 08:20
    // ride from stop 1 that reaches stop 2 just in time, access point 1 (30 s + 15 s entry), R0.
    TransitRun_t back(streets, streets.At(0, 1), streets.At(3, 9), TransitRowLine());
    back.cfg.arrive_date = {1, 1, 2024};
    back.cfg.arrive_time = {8, 30, 0};
    ASSERT_EQ(back.Calc(), 0);
    EXPECT_EQ(back.req.meeting_cost, 45u + 34 + 134 + 360 + 240 + 75 + 14 + 45);
    EXPECT_EQ(TransitPath(back),
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{kRoad, streets.Id(0)},
                                                                    {kStation, 1},
                                                                    {kStop, 1},
                                                                    {kStop, 2},
                                                                    {kStop, 3},
                                                                    {kStation, 2},
                                                                    {kRoad, streets.Id(4)}}));
}

TEST(TransitSearch, WalkingAlongARowAndBack)
{
    // 550 m to R1 (410 s), two links of 612 m (456 s, costing twice that + a tenth), 550 m on:
    // the same both ways, and by the shorter of two equal sides in either direction.
    TransitStreets_t streets(TransitRow(), kTransitRowLinks);
    TransitRun_t there(streets, streets.At(0, 1), streets.At(3, 9), {});
    there.WalkOnly();
    ASSERT_EQ(there.Calc(), 0);
    EXPECT_EQ(there.req.meeting_cost, 410u + 957 + 957 + 410);
    TransitRun_t back(streets, streets.At(3, 9), streets.At(0, 1), {});
    back.WalkOnly();
    ASSERT_EQ(back.Calc(), 0);
    EXPECT_EQ(back.req.meeting_cost, there.req.meeting_cost);
    TransitRun_t by(streets, streets.At(3, 9), streets.At(0, 1), {});
    by.WalkOnly();
    by.cfg.arrive_date = {1, 1, 2024};
    by.cfg.arrive_time = {9, 0, 0};
    ASSERT_EQ(by.Calc(), 0);
    EXPECT_EQ(by.req.meeting_cost, there.req.meeting_cost);
}

TEST(TransitSearch, WithoutTransitData)
{
    TransitStreets_t streets(TransitRow(), kTransitRowLinks);
    TransitRun_t walk(streets, streets.At(0, 1), streets.At(3, 9), {});
    walk.WalkOnly();
    EXPECT_EQ(walk.Calc(), 0);
    TransitRun_t ride(streets, streets.At(0, 1), streets.At(3, 9), {});
    EXPECT_EQ(ride.Calc(), 3) << "transit asked for, none opened";
    EXPECT_EQ(ride.req.solution_count, 0);
}

TEST(TransitSearch, OneLinkAndMapGiveOneCachedMap)
{
    TransitStreets_t streets(TransitRow(), kTransitRowLinks);
    TransitRun_t run(streets, streets.At(1, 2), streets.At(1, 7), {});
    run.WalkOnly();
    ASSERT_EQ(run.Calc(), 0);
    ASSERT_NE(run.req.route_map_cache, nullptr);
    EXPECT_EQ(run.req.route_map_cache->map_cnt, 1);
    // Both seeds stand on the link's ends: the journey is the walk to one of them and on.
    EXPECT_EQ(TransitSol(run).node_count, 1u);
}

TEST(TransitSearch, ArriveByWindows)
{
    TransitStreets_t streets(TransitRow(), kTransitRowLinks, kTransitRowStations);
    struct Row_t
    {
        const char* name;
        bool walk_only;
        time_type arrive;
        int status;
        bool rides;
    };
    // Walking takes 1732 s (29 minutes); the ride's journey 649 s.
    for (const Row_t& row :
         {Row_t{"walk in 35 minutes", true, {8, 35, 0}, 0, false},
          Row_t{"walk in 25 minutes", true, {8, 25, 0}, 3, false},
          Row_t{"the walk is too late, the ride is not", false, {8, 25, 0}, 0, true},
          Row_t{"five minutes for anything", false, {8, 5, 0}, 3, false}})
    {
        SCOPED_TRACE(row.name);
        TransitRun_t run(streets, streets.At(0, 1), streets.At(3, 9), TransitRowLine());
        if (row.walk_only)
            run.WalkOnly();
        run.cfg.arrive_date = {1, 1, 2024};
        run.cfg.arrive_time = row.arrive;
        ASSERT_EQ(run.Calc(), row.status);
        if (row.status == 0)
        {
            EXPECT_EQ(TransitRides(run), row.rides);
        }
    }
}

// Answers 0 at one stage; counts the meetings and keeps the first one's node.
struct TransitProgress_t
{
    std::uint8_t cancel_at = 0;
    std::uint32_t meetings = 0;
    std::uint32_t first_node = 0;
};

int TransitProgressCb(std::uint8_t stage, const MDB_rte_node_id_type* entry,
                      const MDB_rte_node_id_type*, std::uint8_t, void* user)
{
    auto* p = static_cast<TransitProgress_t*>(user);
    if (stage == 3 && p->meetings++ == 0)
    {
        p->first_node = entry->node_ofs_lo | std::uint32_t{entry->node_ofs_hi} << 16;
    }
    return stage == p->cancel_at ? 0 : 1;
}

TEST(TransitSearch, ProgressAndCancellation)
{
    TransitStreets_t streets(TransitRow(), kTransitRowLinks, kTransitRowStations);
    for (const std::uint8_t stage : {1, 3, 7})
    {
        SCOPED_TRACE(stage);
        TransitProgress_t progress{stage};
        TransitRun_t run(streets, streets.At(0, 1), streets.At(3, 9), TransitRowLine());
        run.req.progress = {&TransitProgressCb, &progress, {1, 1, 1, 1, 1, 1, 1, 1}};
        EXPECT_EQ(run.Calc(), 1);
        EXPECT_EQ(run.req.solution_count, 0);
    }
    TransitProgress_t quiet{3};
    TransitRun_t run(streets, streets.At(0, 1), streets.At(3, 9), TransitRowLine());
    run.req.progress = {&TransitProgressCb, &quiet, {1, 1, 1, 0, 1, 1, 1, 1}};
    EXPECT_EQ(run.Calc(), 0) << "a stage that is not enabled is not asked";
}

TEST(TransitSearch, TheFirstOfEqualMeetingsIsKept)
{
    // A square R0 R1 R2 R3 (links 0-1, 1-2, 3-0, 2-3): from the middle of 0-1 to the middle of
    // 2-3 both sides of the square cost the same.
    const std::vector<scposn_type> nodes{
        {0, 0}, {0, gcTransitNetStep}, {gcTransitNetStep, gcTransitNetStep}, {gcTransitNetStep, 0}};
    TransitStreets_t streets(nodes, {{0, 1}, {1, 2}, {3, 0}, {2, 3}});
    TransitProgress_t progress;
    TransitRun_t run(streets, streets.At(0, 5), streets.At(3, 5), {});
    run.WalkOnly();
    run.req.progress = {&TransitProgressCb, &progress, {0, 0, 0, 1, 0, 0, 0, 0}};
    ASSERT_EQ(run.Calc(), 0);
    ASSERT_GE(progress.meetings, 2u) << "both sides meet";
    const MDB_rte_multi_sol_type& sol = TransitSol(run);
    ASSERT_EQ(sol.node_count, 2u);
    EXPECT_TRUE(sol.nodes[0].road_node == progress.first_node ||
                sol.nodes[1].road_node == progress.first_node)
        << "the side of the first meeting, not of a later one of equal cost";
}

TEST(TransitSearch, MemoryFromTightToAmple)
{
    TransitStreets_t streets(TransitRow(), kTransitRowLinks, kTransitRowStations);
    // The least memory the fixed parts and a two-block heap fit in.
    std::uint32_t least = 0;
    for (std::uint32_t size = 4096; size < (1u << 20) && least == 0; size += 8)
    {
        TransitRun_t run(streets, streets.At(0, 1), streets.At(3, 9), {}, size);
        _rte_multimodal_ws_type* ws = nullptr;
        if (rte_multimodal_allocate_workspace(&run.req, &ws) == 0)
        {
            least = size;
            EXPECT_EQ(ws->heap.total_blocks, 2u);
        }
    }
    ASSERT_NE(least, 0u);
    struct Row_t
    {
        std::uint32_t size;
        int status;
    };
    TransitRun_t ample(streets, streets.At(0, 1), streets.At(3, 9), TransitRowLine());
    ASSERT_EQ(ample.Calc(), 0);

    // Below two blocks; two blocks (one for the bitmap): no room; twelve entries: the dead ends
    // pruned make room for the journey.
    const std::uint32_t entry = gcRteMultiEntryMemory;
    for (const Row_t& row : {Row_t{least - 8, 2}, Row_t{least, 2}, Row_t{least + 10 * entry, 2},
                             Row_t{least + 11 * entry, 0}})
    {
        SCOPED_TRACE(row.size - least);
        TransitRun_t run(streets, streets.At(0, 1), streets.At(3, 9), TransitRowLine(), row.size);
        ASSERT_EQ(run.Calc(), row.status);

        if (row.status == 0)
        {
            EXPECT_EQ(run.req.meeting_cost, ample.req.meeting_cost) << "pruning keeps the journey";
        }
    }
}
TEST(TransitSearch, ALateLineAcrossMidnight)
{
    TransitStreets_t streets(TransitRow(), kTransitRowLinks, kTransitRowStations);
    const date_type monday{1, 1, 2024};
    const std::uint8_t tuesday = mdb_get_next_day(mdb_get_day_of_week(&monday));
    const auto tue = static_cast<std::uint8_t>(1u << (tuesday - 1));
    const auto mon = static_cast<std::uint8_t>(1u << (mdb_get_day_of_week(&monday) - 1));
    struct Row_t
    {
        const char* name;
        time_type depart;
        std::vector<mdbw::MmrInterval_t> at_stop1, at_stop2;
        std::uint32_t elapsed;
    };
    // Stop 1 is reached 187 s after the start (4 minutes on).
    for (const Row_t& row :
         {// At 23:58 stop 1 is reached on Tuesday at 00:02: the 00:10 ride waits 8 minutes, the
          // 00:12 one from stop 2 none.
          Row_t{"reached after midnight",
                {23, 58, 0},
                {{tue, 10, 6, 10}},
                {{tue, 12, 6, 10}},
                187 + 480 + 120 + 120 + 50 + 7},
          // At 23:40 stop 1 is reached at 23:44 after Monday's last ride (23:20): Tuesday's
          // 00:05 ride waits 21 minutes; stop 2 is left at 00:07.
          Row_t{"the next day's first ride",
                {23, 40, 0},
                {{mon, 1380, 3, 10}, {tue, 5, 6, 10}},
                {{mon, 1382, 3, 10}, {tue, 7, 6, 10}},
                187 + 1260 + 120 + 120 + 50 + 7}})
    {
        SCOPED_TRACE(row.name);
        TransitRun_t run(streets, streets.At(0, 1), streets.At(3, 9),
                         TransitRowLine(row.at_stop1, row.at_stop2));
        run.cfg.depart_time = row.depart;
        ASSERT_EQ(run.Calc(), 0);
        EXPECT_EQ(TransitSol(run).total_time, row.elapsed + 45);
        EXPECT_TRUE(TransitRides(run));
    }
}
TEST(TransitSearch, WalkingOnIntoTheNextTile)
{
    // Map 7 holds R0-R2 and map 8 R2-R4 (its own ids), R2 on the border of both.
    std::vector<scposn_type> west, east;
    for (std::int32_t i = 0; i < 3; ++i)
    {
        west.push_back({0, i * gcTransitNetStep});
        east.push_back({0, (i + 2) * gcTransitNetStep});
    }
    TransitStreets_t a(west, {{0, 1}, {1, 2}}, {}, 0, 7, {2});
    TransitStreets_t b(east, {{0, 1}, {1, 2}}, {}, 0, 8, {0});
    TransitRun_t run(a, a.At(0, 1), b.At(1, 9), {});
    run.req.dest_nod = b.Wa();
    run.WalkOnly();
    ASSERT_EQ(run.Calc(), 0);
    EXPECT_EQ(run.req.route_map_cache->map_cnt, 2);
    // As along the row in one map: 550 m, two links of 612 m, 550 m.
    EXPECT_EQ(run.req.meeting_cost, 410u + 957 + 957 + 410);
}
} // namespace

TEST(TransitSearch, WalkingJourneysBetweenNodesAreTheShortest)
{
    // A 10 x 10 street grid about 153 m apart, each node moved by up to 8 x 256 semicircles;
    // journeys from node to node (each end point leaves by its node alone) with every transit
    // mode forbidden and no turn costs equal Boost.Graph's Dijkstra over the routing graph's
    // adjacencies at the walking cost of a link: its seconds t at the walking speed, t again at
    // the walking weight of 128, and a tenth.
    constexpr std::uint32_t kSide = 10;
    std::mt19937 rng(29);
    std::uniform_int_distribution<std::int32_t> jitter(-8, 8);
    std::vector<scposn_type> nodes;
    std::vector<TransitNetLink_t> links;
    for (std::uint32_t r = 0; r < kSide; ++r)
        for (std::uint32_t c = 0; c < kSide; ++c)
            nodes.push_back({static_cast<std::int32_t>(r) * 0x4000 + jitter(rng) * 256,
                             static_cast<std::int32_t>(c) * 0x4000 + jitter(rng) * 256});
    for (std::uint32_t r = 0; r < kSide; ++r)
        for (std::uint32_t c = 0; c < kSide; ++c)
        {
            if (c + 1 < kSide)
                links.push_back({r * kSide + c, r * kSide + c + 1});
            if (r + 1 < kSide)
                links.push_back({r * kSide + c, (r + 1) * kSide + c});
        }
    TransitStreets_t streets(nodes, links);
    using Graph_t =
        boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                              boost::property<boost::edge_weight_t, std::uint64_t>>;
    Graph_t graph(nodes.size());
    std::map<std::uint32_t, std::uint32_t> index;
    for (std::uint32_t i = 0; i < nodes.size(); ++i)
        index[streets.Id(i)] = i;
    _MDB_rte_multi_config_type defaults{};
    MDB_rte_multi_init_config(&defaults, {1, 1, 2024}, {8, 0, 0});
    const std::uint64_t speed = defaults.mode_speed[gcRteMultimodalWalkMode] * 45800u >> 10;
    for (std::uint32_t i = 0; i < nodes.size(); ++i)
    {
        MDB_adj_node_info_type adjs[8];
        std::uint32_t n = 0;
        ASSERT_EQ(
            MDB_get_node_adj_list(streets.Wa(), streets.Id(i), adjs, 8, &n, nullptr, nullptr, 0),
            0);
        for (std::uint32_t k = 0; k < n; ++k)
        {
            const std::uint64_t t = (200ull * adjs[k].dist | 1) / (2 * speed);
            boost::add_edge(i, index.at(adjs[k].node_id), 2 * t + t / 10, graph);
        }
    }
    // An end point at a link's first node that leaves by that node only.
    const auto at_node = [&](std::uint32_t node)
    {
        for (std::uint32_t l = 0; l < links.size(); ++l)
            if (links[l].from == node)
            {
                MDB_rte_goal_type g = streets.At(l, 0);
                g.node2 = gcMdbMultiNone;
                g.dist2 = 0;
                return g;
            }
        return streets.At(0, 0);
    };
    std::vector<std::uint64_t> dist(nodes.size());
    std::uniform_int_distribution<std::uint32_t> pick(0, kSide * (kSide - 1) - 1);
    for (int q = 0; q < 12; ++q)
    {
        // Nodes with a link to the east or north, from which an end point is made.
        const std::uint32_t a = pick(rng), b = pick(rng);
        if (a == b)
            continue;
        boost::dijkstra_shortest_paths(graph, a, boost::distance_map(dist.data()));
        TransitRun_t run(streets, at_node(a), at_node(b), {});
        run.WalkOnly();
        run.cfg.turn_cost_param = 0;
        run.cfg.max_walk = 60000;
        ASSERT_EQ(run.Calc(), 0) << a << " -> " << b;
        EXPECT_EQ(run.req.meeting_cost, dist[b]) << a << " -> " << b;
    }
}
