/*
 * Checks the guidance pass over the nodes of a multimodal journey: step codes, turn angles, access
 * bearings, the buffer check and the merging of road nodes. Small helpers build the nodes by hand,
 * and GuideRun hands them to RTE_get_multimodal_guidance, which writes its results into the same
 * nodes and can lower their count. The angle tests call get_turn_angle and get_access_bearing
 * directly on a small net of streets. Bearings are bytes with 256 to the full circle, clockwise
 * from north, so east is 64, south 128, west 192, and differences wrap.
 */
#include "UNT/MDB/transit/mdb_TransitGuidance.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/guidance/mdb_RteManeuverType.h"

#include "mdb_TransitNet.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr std::uint32_t kGuideTestNone = gcMdbMultiNone;

// Buffers of 8-byte words.
struct GuideBuffer_t
{
    // Storage is rounded up to whole words while size keeps the exact byte count: 17 bytes take 3
    // words, yet 17 is what the callee is told. The words give the buffer 8-byte alignment.
    explicit GuideBuffer_t(std::uint64_t bytes) : words((bytes + 7) / 8), size(bytes) {}
    void* Data() { return words.data(); }
    std::vector<std::uint64_t> words;
    std::uint64_t size;
};

// An empty map cache over a small block.
struct GuideCache_t
{
    GuideCache_t() { EXPECT_EQ(rte_init_map_cache(&cache, block, sizeof block, nullptr, 4, 4), 0); }
    alignas(8) std::uint8_t block[512] = {};
    RTE_map_cache_type cache{};
};

// Stops 1-3 of map 7; strands A (1, 2) and B (2, 3) of one line and C (2, 3) of another.
struct GuideLines_t
{
    GuideLines_t()
    {
        mdbw::MmrBuilder_t b;
        for (std::int32_t i = 0; i < 3; ++i)
            b.AddStop({0x200, i * gcTransitNetStep, 0, 0x10u * (i + 1), 0});
        // The map's stops are given as an extent in bytes, so the factor 3 has to match the number
        // of stops added in the loop.
        b.AddMap({gcTransitNetMap, 0, 3u * b.StopRecSize(), 0, 0});
        const std::uint32_t one = b.AddLine({});
        const std::uint32_t two = b.AddLine({});
        a = b.AddStrand(one, {1, 2});
        s_b = b.AddStrand(one, {2, 3});
        c = b.AddStrand(two, {2, 3});
        bytes = b.Build();
        // The file is opened on the memory of the member bytes. The destructor body closes the
        // work area before any member is destroyed, so that memory is still there at the close.
        wa.file = mdbw::OpenMemoryFile(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 64);
        EXPECT_EQ(MDB_open_multimodal_wa(&wa), 0);
    }
    ~GuideLines_t() { (void)MDB_close_multimodal_wa(&wa); }
    mdbw::Bytes_t bytes;
    _MDB_multi_nod_wa_type wa{};
    // Strand numbers as returned by the builder; the tests put them in via_id to say which strand
    // is ridden from a stop.
    std::uint32_t a = 0, s_b = 0, c = 0;
};

// A node with no road node and a stop as its transit_id. The via is the strand ridden onwards, or
// kGuideTestNone where nothing is ridden from here; wait is in seconds, and what is not set stays
// zero.
_MDB_rte_multi_sol_node_type GuideStop(std::uint32_t stop, std::uint32_t via,
                                       std::uint32_t wait = 0)
{
    _MDB_rte_multi_sol_node_type n{};
    n.road_node = kGuideTestNone;
    n.transit_id = stop;
    n.via_id = via;
    n.map_id = gcTransitNetMap;
    n.wait = wait;
    return n;
}

// A stop node turned into a station by its flag. The low four bits of side later receive the step
// code, so a test passes a known side in the high bits, as in 0x30.
_MDB_rte_multi_sol_node_type GuideStation(std::uint32_t id, std::uint32_t via,
                                          std::uint8_t side = 0)
{
    _MDB_rte_multi_sol_node_type n = GuideStop(id, via);
    n.flags = gcRteMultiSolStation;
    n.side = side;
    return n;
}

// The counterpart of GuideStop: here transit_id is none and via is a street link. Walk is in
// metres and time in seconds, both for this step alone.
_MDB_rte_multi_sol_node_type GuideRoad(std::uint32_t node, std::uint32_t via, bool side,
                                       std::uint32_t walk, std::uint32_t time)
{
    _MDB_rte_multi_sol_node_type n{};
    n.road_node = node;
    n.transit_id = kGuideTestNone;
    n.via_id = via;
    n.map_id = gcTransitNetMap;
    n.flags = side ? gcRteMultiSolSide : 0;
    n.step_walk = walk;
    n.step_time = time;
    n.mode = gcRteMultimodalWalkMode;
    return n;
}

// Runs the guidance in place on the caller's nodes. Pass sol to preset the total time or to read
// the totals afterwards; extra shifts the buffer size from the exact need, so -1 makes it one byte
// short.
int GuideRun(std::vector<_MDB_rte_multi_sol_node_type>& nodes, RTE_map_cache_type* cache,
             const _MDB_multi_nod_wa_type* transit, MDB_rte_multi_sol_type* sol = nullptr,
             std::int64_t extra = 0)
{
    MDB_rte_multi_sol_type own{};
    if (!sol)
        sol = &own;
    sol->nodes = nodes.data();
    sol->node_count = static_cast<std::uint32_t>(nodes.size());
    MDB_rte_cfg_type cfg{};
    MDB_init_route_config(&cfg);
    cfg.vehicle = 4;
    _MDB_rte_multi_config_type multi{};
    // The 08:00 departure is the base for the arrival time that the merging test expects.
    MDB_rte_multi_init_config(&multi, {1, 1, 2024}, {8, 0, 0});
    GuideBuffer_t buffer(rte_multimodal_guidance_bytes(sol->node_count) + extra);
    MDB_rte_goal_type origin{}, destination{};
    const int status =
        RTE_get_multimodal_guidance(cache, transit, sol, &origin, &destination, &cfg, &multi,
                                    buffer.Data(), static_cast<std::uint32_t>(buffer.size));
    // Merged nodes leave a shorter list, so the tail is cut off here. This happens whatever the
    // status, which lets a test look at the merges of a run that failed.
    nodes.resize(sol->node_count);
    return status;
}

std::uint8_t GuideStep(const _MDB_rte_multi_sol_node_type& n)
{
    return n.side & 0x0F;
}

TEST(TransitGuidance, StepCodesOfTransitNodes)
{
    GuideLines_t lines;
    GuideCache_t cache;
    struct Row_t
    {
        const char* name;
        std::vector<_MDB_rte_multi_sol_node_type> nodes;
        std::vector<std::uint8_t> codes;
    };
    const std::uint32_t a = lines.a, b = lines.s_b, c = lines.c;
    // Along a ride the first stop gets 4 and the last 5. A stop between them gets 0 while the
    // rider stays on the same line with a short wait; a wait of 300 seconds, or another line even
    // after 240, gives 6. An unreadable strand with a wait of 240 is treated as staying on.
    const Row_t rows[] = {
        {"one strand", {GuideStop(1, a), GuideStop(2, a), GuideStop(3, kGuideTestNone)}, {4, 0, 5}},
        {"the same line after 4 minutes",
         {GuideStop(1, a), GuideStop(2, b, 240), GuideStop(3, kGuideTestNone)},
         {4, 0, 5}},
        {"the same line after 5 minutes",
         {GuideStop(1, a), GuideStop(2, b, 300), GuideStop(3, kGuideTestNone)},
         {4, 6, 5}},
        {"another line after 4 minutes",
         {GuideStop(1, a), GuideStop(2, c, 240), GuideStop(3, kGuideTestNone)},
         {4, 6, 5}},
        {"a strand that cannot be read",
         {GuideStop(1, a), GuideStop(2, 0xFFFF, 240), GuideStop(3, kGuideTestNone)},
         {4, 0, 5}},
        {"in and out of stations",
         {GuideStation(1, kGuideTestNone), GuideStop(1, a), GuideStop(2, kGuideTestNone),
          GuideStation(2, 5), GuideStation(3, 6)},
         {2, 4, 5, 3, 0}},
        {"walking from a start stop", {GuideStop(1, kGuideTestNone), GuideStation(2, 5)}, {8, 3}},
    };
    for (const Row_t& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The guidance overwrites its nodes, so each row works on a copy.
        std::vector<_MDB_rte_multi_sol_node_type> nodes = row.nodes;
        ASSERT_EQ(GuideRun(nodes, &cache.cache, &lines.wa), 0);
        ASSERT_EQ(nodes.size(), row.codes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i)
        {
            EXPECT_EQ(GuideStep(nodes[i]), row.codes[i]) << i;
            EXPECT_EQ(nodes[i].maneuver & 0x1F, gcRteMultiTransitManeuver) << i;
        }
    }
    // Leaving a station whose side is known turns the side round.
    std::vector<_MDB_rte_multi_sol_node_type> nodes{GuideStop(1, kGuideTestNone),
                                                    GuideStation(2, 5, 0x30)};
    ASSERT_EQ(GuideRun(nodes, &cache.cache, &lines.wa), 0);
    // The whole byte is compared, not just the step code: the high half goes from 3 to 1 and the
    // low half takes the code for leaving.
    EXPECT_EQ(nodes[1].side, 0x10 | RTE_MULTI_STEP_LEAVE);
}

TEST(TransitGuidance, TheBufferIsCheckedBeforeAnything)
{
    GuideLines_t lines;
    GuideCache_t cache;
    const std::vector<_MDB_rte_multi_sol_node_type> written{GuideStop(1, lines.a),
                                                            GuideStop(2, kGuideTestNone)};
    std::vector<_MDB_rte_multi_sol_node_type> nodes = written;
    EXPECT_EQ(GuideRun(nodes, &cache.cache, &lines.wa, nullptr, 0), 0) << "exactly the size";
    // The first run has written codes into the nodes. Without fresh ones the checks for zero below
    // would see those.
    nodes = written;
    EXPECT_EQ(GuideRun(nodes, &cache.cache, &lines.wa, nullptr, -1), 2);
    EXPECT_EQ(GuideStep(nodes[0]), 0) << "nothing written";
    EXPECT_EQ(nodes[0].maneuver, 0);
}

// An L of streets: R0 - R1 - R2 eastwards (links 1000, 1001), then R3 north of R2 (1002), and
// entrance 1 at R1 on the first link.
std::vector<scposn_type> GuideL()
{
    return {{0, 0},
            {0, gcTransitNetStep},
            {0, 2 * gcTransitNetStep},
            {gcTransitNetStep, 2 * gcTransitNetStep}};
}
// Pairs of indexes into the GuideL nodes. Their order fixes the link ids, so {1, 2} is 1001.
const std::vector<TransitNetLink_t> kGuideLLinks{{0, 1}, {1, 2}, {2, 3}};

TEST(TransitGuidance, TurnAnglesAtARoadNode)
{
    TransitStreets_t streets(GuideL(), kGuideLLinks);
    TransitRun_t run(streets, streets.At(0, 1), streets.At(2, 9), {});
    run.WalkOnly();
    // The search runs first because the map cache of its request is what get_turn_angle looks the
    // map up in.
    ASSERT_EQ(run.Calc(), 0);
    RTE_wa_type wa{};
    wa.map_cache = run.req.route_map_cache;
    const std::uint32_t r2 = streets.Id(2);
    struct Row_t
    {
        const char* name;
        std::uint32_t in, out;
        std::uint8_t in_side, out_side;
        const std::uint8_t *in_bearing, *out_bearing;
        int status;
        std::uint8_t angle;
    };
    const std::uint8_t south = 128, east = 64;
    // The angle is the outgoing bearing minus the incoming one, modulo 256. East to north is 0 -
    // 64 = 192, a left turn; east to west is 192 - 64 = 128; a given south with north out is 0 -
    // 128 = 128. With both bearings given, link 1000 passes although it does not touch R2.
    const Row_t rows[] = {
        // Arriving eastwards on 1001 (its adjacency at R2 runs backwards), leaving northwards
        // on 1002 (forwards).
        {"a left turn", 1001, 1002, 0, 1, nullptr, nullptr, 0, 192},
        {"back the way it came", 1001, 1001, 0, 0, nullptr, nullptr, 0, 128},
        {"both direction bits the other way", 1001, 1002, 1, 0, nullptr, nullptr, 0, 192},
        {"an incoming bearing given", 1001, 1002, 0, 1, &south, nullptr, 0, 128},
        {"both given", 1000, 1000, 0, 0, &east, &south, 0, 64},
        {"no incoming link", kGuideTestNone, 1002, 1, 1, nullptr, nullptr, 0, 0},
        {"a link not at the node", 1000, 1002, 1, 1, nullptr, nullptr, 3, 0},
    };
    for (const Row_t& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Starts at a value no row expects, so an angle that was never written cannot pass for the
        // expected 0.
        std::uint8_t angle = 99;
        EXPECT_EQ(get_turn_angle(&wa, gcTransitNetMap, row.in, row.in_side, r2, row.out,
                                 row.out_side, row.in_bearing, row.out_bearing, &angle),
                  row.status);
        if (row.status == 0)
        {
            EXPECT_EQ(angle, row.angle);
        }
    }
    std::uint8_t angle = 0;
    EXPECT_EQ(get_turn_angle(&wa, 99, 1001, 1, r2, 1002, 1, nullptr, nullptr, &angle), 1)
        << "a map not in the cache";
}

TEST(TransitGuidance, AccessBearingsAtTheRoadNode)
{
    // Entrance 1 joins at R1 on the street eastwards (heading 64); entrance 2 joins the street
    // R1-R2 150 m from R1 through its adjacency (flags bit 0).
    TransitStreets_t streets(GuideL(), kGuideLLinks,
                             {{1, 64, 0x0A, 10, 0}, {1, 64, 0x0B, 10, 150}});
    TransitRun_t run(streets, streets.At(0, 1), streets.At(2, 9), TransitRowLine());
    RTE_wa_type wa{};
    _MDB_multi_nod_wa_type transit{};
    ASSERT_EQ(run.OpenTransit(&transit), 0);
    MDB_work_area_tag_type map;
    MDB_create_work_area(&map);
    // One map work area and one line serve all the calls below and are released once at the end.
    MDB_uline_type line{};
    MDB_init_line(&line, 0);
    struct Row_t
    {
        const char* name;
        std::uint32_t node, access;
        std::uint8_t direction;
        std::uint8_t bearing;
    };
    // The bearing is the direction of travel, not the street's own heading. For entrance 2 the
    // traveller goes east from R1 to the door (64), and west both when coming back out to R1 and
    // when going in from R2 (192).
    const Row_t rows[] = {
        {"at the node, coming out", 1, 1, 0, 64},
        {"at the node, going in", 1, 1, 1, 64},
        {"on the street, going in from R1", 1, 2, 1, 64},
        {"on the street, coming out at R1", 1, 2, 0, 192},
        {"on the street, going in from R2", 2, 2, 1, 192},
    };
    for (const Row_t& row : rows)
    {
        SCOPED_TRACE(row.name);
        std::uint8_t bearing = 0;
        ASSERT_EQ(get_access_bearing(&wa, streets.Wa(), &transit, streets.Id(row.node), row.access,
                                     row.direction, &bearing, &map, &line),
                  0);
        EXPECT_EQ(bearing, row.bearing);
    }
    std::uint8_t bearing = 0;
    EXPECT_EQ(
        get_access_bearing(&wa, streets.Wa(), &transit, streets.Id(1), 9, 0, &bearing, &map, &line),
        1)
        << "no such access record";
    mdb_free_ual(&line.ual);
    MDB_destroy_work_area(&map);
    (void)MDB_close_multimodal_wa(&transit);
}

TEST(TransitGuidance, FoldsRunWhenTheWalkFails)
{
    // Road nodes after a station need their map opened for a goal, which these streets do not
    // have: the walk fails, and the merges still run.
    TransitStreets_t streets(GuideL(), kGuideLLinks);
    TransitRun_t run(streets, streets.At(0, 1), streets.At(2, 9), {});
    run.WalkOnly();
    ASSERT_EQ(run.Calc(), 0);
    struct Row_t
    {
        const char* name;
        std::vector<_MDB_rte_multi_sol_node_type> nodes;
        // Expected steps after the merges. Road nodes on one link add up: 10 + 20 = 30 m and 8 +
        // 15 = 23 s. A step back along the station's link leaves the difference: 50 - 10 = 40 m
        // and 40 - 10 = 30 s, or 10 - 4 = 6 m when the station's step is the longer.
        std::vector<std::uint32_t> walks, times;
        // The total changes only where the step back ends the journey: 1000 - 3 = 997, and 998 in
        // the last row.
        std::uint32_t total;
    };
    // The first station's step is 10 m and 10 s; the journey's total 1000 s from 08:00.
    const Row_t rows[] = {
        {"two road nodes on one link join",
         {GuideStation(1, 7), GuideRoad(5, 1001, 0, 10, 8), GuideRoad(6, 1001, 0, 20, 15),
          GuideStation(2, 8)},
         {10, 30, 0},
         {10, 23, 0},
         1000},
        {"back along the link out of a station",
         {GuideStation(1, 1001), GuideRoad(5, 1001, 1, 50, 40), GuideStation(2, 8)},
         {40, 0},
         {30, 0},
         1000},
        {"a last step back, shorter than the station's",
         {GuideStation(1, 1001), GuideRoad(5, 1001, 1, 4, 3)},
         {6},
         {7},
         997},
        {"a last step back, longer than the station's",
         {GuideStation(1, 1001), GuideRoad(5, 1001, 1, 14, 12)},
         {4},
         {2},
         998},
    };
    for (const Row_t& row : rows)
    {
        SCOPED_TRACE(row.name);
        std::vector<_MDB_rte_multi_sol_node_type> nodes = row.nodes;
        // GuideStation leaves the step at zero, so the 10 m and 10 s the merges work against are
        // set here.
        nodes[0].step_walk = 10;
        nodes[0].step_time = 10;
        MDB_rte_multi_sol_type sol{};
        sol.total_time = 1000;
        EXPECT_NE(GuideRun(nodes, run.req.route_map_cache, &run.req.transit_wa, &sol), 0);
        ASSERT_EQ(nodes.size(), row.walks.size());
        for (std::size_t i = 0; i < nodes.size(); ++i)
        {
            EXPECT_EQ(nodes[i].step_walk, row.walks[i]) << i;
            EXPECT_EQ(nodes[i].step_time, row.times[i]) << i;
        }
        EXPECT_EQ(sol.total_time, row.total);
        if (row.total != 1000)
        {
            // Both 997 and 998 seconds are 16 full minutes after 08:00. The time in sol starts at
            // zero, so a match shows it was worked out anew from the departure.
            EXPECT_EQ(sol.time.hours * 60 + sol.time.minutes, 8 * 60 + 16)
                << "the time follows the total";
        }
    }
}
} // namespace
