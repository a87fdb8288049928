#include "UNT/MDB/guidance/mdb_RteGuidanceRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
TEST(RteJumpRecord, BearingChangesWithin31UnitsAreStoredAsZero)
{
    const struct
    {
        std::uint8_t change;
        std::uint32_t flags;
    } cases[] = {{0, 0}, {31, 0}, {32, 8}, {128, 32}, {224, 56}, {225, 0}, {255, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.flags, rte_jump_bearing_flags(c.change)) << int(c.change);
}

MDB_rte_natural_guidance_node_type GrLandmark(std::uint32_t distance, std::uint16_t flags)
{
    MDB_rte_natural_guidance_node_type e{};
    e.ref_id = distance ^ flags;
    e.distance = distance;
    e.ng_flags = flags;
    return e;
}

TEST(RteLandmarks, OrderHoldsForDistancesFarApart)
{
    const auto near = GrLandmark(1, 0), far = GrLandmark(0x80000000u, 0);
    EXPECT_LT(compare_landmarks(&near, &far), 0);
    EXPECT_GT(compare_landmarks(&far, &near), 0);
    EXPECT_EQ(0, compare_landmarks(&far, &far));
    // Without a distance the preposition priority orders them.
    const auto low = GrLandmark(0, 2), high = GrLandmark(50, 9);
    EXPECT_LT(compare_landmarks(&low, &high), 0);
}

TEST(RteLandmarks, NearLandmarksAreDroppedOnFastRoadsAndTheRestSorted)
{
    struct Case_t
    {
        std::uint8_t hist_speed, speed_cat;
        std::vector<std::uint32_t> kept;
    } cases[] = {
        {25, 7, {0x7FFFFFFF, 40, 0xFFFFFFFF}},
        {50, 0, {0x7FFFFFFF, 0xFFFFFFFF}},
        // Without a historical speed the speed category decides.
        {0, 2, {0x7FFFFFFF, 40, 0xFFFFFFFF}},
        {0, 3, {0x7FFFFFFF, 0xFFFFFFFF}},
    };
    for (const Case_t& c : cases)
    {
        rte_landmark_list_type list{};
        list.hist_speed = c.hist_speed;
        list.speed_cat = c.speed_cat;
        const MDB_rte_natural_guidance_node_type in[] = {
            GrLandmark(0xFFFFFFFF, 0), GrLandmark(40, 0),     GrLandmark(20, 0),
            GrLandmark(300, 0x40),     GrLandmark(300, 0x30), GrLandmark(0x7FFFFFFF, 0x10),
        };
        std::memcpy(list.entries, in, sizeof in);
        list.count = 6;
        rte_filter_landmarks(&list);
        std::vector<std::uint32_t> kept;
        for (std::uint8_t i = 0; i < list.count; ++i)
            kept.push_back(list.entries[i].distance);
        std::sort(kept.begin(), kept.end());
        std::vector<std::uint32_t> want = c.kept;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(want, kept) << int(c.hist_speed) << " " << int(c.speed_cat);
        for (std::uint8_t i = 1; i < list.count; ++i)
            EXPECT_LE(list.entries[i - 1].distance, list.entries[i].distance);
    }
}

TEST(RteLandmarks, ARecordTakesTheFarthestLandmarksItHasRoomFor)
{
    rte_landmark_list_type list{};
    list.hist_speed = 25;
    list.node_index = 4;
    const MDB_rte_natural_guidance_node_type in[] = {GrLandmark(300, 0), GrLandmark(50, 0),
                                                     GrLandmark(20, 0), GrLandmark(900, 0)};
    std::memcpy(list.entries, in, sizeof in);
    list.count = 4;
    MDB_rte_natural_guidance_route_info_type rec{};
    rec.entry_cnt = 2;
    rec.entries[0].ng_kind = 3;
    // A crossing cue last: dropped to make room.
    rec.entries[1].ng_kind = 6;
    rte_ng_add_landmarks(&list, &rec);
    ASSERT_EQ(4, rec.entry_cnt);
    EXPECT_EQ(3, rec.entries[0].ng_kind);
    EXPECT_EQ(900u, rec.entries[1].distance);
    EXPECT_EQ(300u, rec.entries[2].distance);
    EXPECT_EQ(50u, rec.entries[3].distance);
    EXPECT_EQ(4u, rec.entries[3].node);
    // The landmark at 20 is too near on this road and left out.
    EXPECT_EQ(3, list.count);
}

// A route buffer: the header apart, node records from the start of `room` bytes.
struct GrRoute_t
{
    explicit GrRoute_t(std::uint32_t nodes, std::uint32_t spare_records)
        : bytes((nodes + spare_records) * gcMdbRteNodeSize)
    {
        route.nodes = reinterpret_cast<MDB_rte_node_id_type*>(bytes.data());
        route.node_count = nodes;
        for (std::uint32_t i = 0; i < nodes; ++i)
        {
            MDB_rte_node_id_type& n = route.nodes[i];
            n.map_id = 9;
            mdb_rte_node_set_ofs(&n, 100 + i);
            mdb_rte_node_set_link_id(&n, 200 + i);
            n.flags = 0x40;
            n.length = 1000;
            n.hist_delta = 50;
            n.speed_cat = 3;
            n.elev = 12;
        }
    }
    const void* End() const { return bytes.data() + bytes.size(); }
    std::vector<std::uint8_t> bytes;
    MDB_rte_type route{};
};

TEST(RteNodeRecords, ExpansionInsertsTheRoutingNodeBetweenRouteNodes)
{
    GrRoute_t r(3, 1);
    MDB_adj_node_info_type adj{};
    // The far node is the next route node: nothing to insert, even without room.
    adj.node_id = 101;
    GrRoute_t full(3, 0);
    EXPECT_EQ(0, rte_expand_forward(&full.route, 0, &adj, full.End()));
    EXPECT_EQ(3u, full.route.node_count);

    adj.node_id = 555;
    adj.raw_dist = 400;
    adj.link_attr = 1 << 5 | 11 << 10;
    adj.link_attr2 = 1 << 7;
    ASSERT_EQ(0, rte_expand_forward(&r.route, 0, &adj, r.End()));
    ASSERT_EQ(4u, r.route.node_count);
    const MDB_rte_node_id_type& cur = r.route.nodes[0];
    const MDB_rte_node_id_type& add = r.route.nodes[1];
    EXPECT_EQ(555u, mdb_rte_node_ofs(&add));
    EXPECT_EQ(200u, mdb_rte_node_link_id(&add));
    EXPECT_EQ(9u, add.map_id);
    EXPECT_EQ(1u << 8 | 0x40 | 1u << 16 | 1u << 19, add.flags);
    EXPECT_EQ(400u, cur.length);
    EXPECT_EQ(600u, add.length);
    EXPECT_EQ(20u, cur.hist_delta);
    EXPECT_EQ(30u, add.hist_delta);
    EXPECT_EQ(3, add.speed_cat);
    EXPECT_EQ(12, add.elev);
    EXPECT_EQ(101u, mdb_rte_node_ofs(&r.route.nodes[2]));

    // No room left: status 2 and the buffer as it was.
    const std::vector<std::uint8_t> before = r.bytes;
    adj.node_id = 556;
    EXPECT_EQ(2, rte_expand_forward(&r.route, 2, &adj, r.End()));
    EXPECT_EQ(4u, r.route.node_count);
    EXPECT_EQ(before, r.bytes);
    EXPECT_EQ(1, rte_insert_node_record(&r.route, 4, r.End()));
}

TEST(RteNodeRecords, NaturalGuidanceRecordsStackDownKeepingRoomForNodes)
{
    // Two nodes and room for two more records of either kind, 68 bytes apart: the first push
    // leaves the room a node and a record need, the second would not.
    std::vector<std::uint8_t> bytes(2 * gcMdbRteNodeSize + gcMdbRteNodeSize + 2 * gcMdbRteMnvSize);
    MDB_rte_type route{};
    route.nodes = reinterpret_cast<MDB_rte_node_id_type*>(bytes.data());
    route.node_count = 2;
    MDB_rte_natural_guidance_route_info_type rec{};
    rec.node_index = 1;
    rec.entry_cnt = 1;
    rec.entries[0] = GrLandmark(40, 3);
    const void* end = bytes.data() + bytes.size();
    ASSERT_EQ(0, rte_push_ng_record(&route, &rec, end));
    EXPECT_EQ(1u, route.mnv_count);
    EXPECT_EQ(1, rte_get_ng_record(&route, 0).node_index);
    EXPECT_EQ(40u, rte_get_ng_record(&route, 0).entries[0].distance);
    const std::vector<std::uint8_t> before = bytes;
    EXPECT_EQ(2, rte_push_ng_record(&route, &rec, end));
    EXPECT_EQ(1u, route.mnv_count);
    EXPECT_EQ(before, bytes);
    // Node records may grow up to the lowest natural-guidance record, never past it.
    EXPECT_EQ(0, rte_insert_node_record(&route, 0, end));
    EXPECT_EQ(0, rte_insert_node_record(&route, 0, end));
    EXPECT_EQ(2, rte_insert_node_record(&route, 0, end));
    EXPECT_EQ(4u, route.node_count);
    EXPECT_EQ(40u, rte_get_ng_record(&route, 0).entries[0].distance);
}

TEST(RteNodeRecords, NaturalGuidanceRecordsFollowTheirNodes)
{
    GrRoute_t r(4, 12);
    for (const std::uint16_t node : {0, 2, 3})
    {
        MDB_rte_natural_guidance_route_info_type g{};
        g.node_index = node;
        ASSERT_EQ(0, rte_push_ng_record(&r.route, &g, r.End()));
    }
    const auto indices = [&]
    {
        std::vector<int> out;
        for (std::uint32_t k = 0; k < r.route.mnv_count; ++k)
            out.push_back(rte_get_ng_record(&r.route, k).node_index);
        return out;
    };
    // A record inserted after node 1 moves the records of nodes 2 and 3 with their nodes.
    ASSERT_EQ(0, rte_insert_node_record(&r.route, 1, r.End()));
    EXPECT_EQ((std::vector<int>{4, 3, 0}), indices());
    // Removing node 3 (once node 2) drops its record; the one after it follows its node down.
    ASSERT_EQ(0, rte_remove_node_record(&r.route, 3));
    EXPECT_EQ((std::vector<int>{3, 0}), indices());
    EXPECT_EQ(4u, r.route.node_count);
    EXPECT_EQ(103u, mdb_rte_node_ofs(&r.route.nodes[3]));
    EXPECT_EQ(1, rte_remove_node_record(&r.route, 4));
}
} // namespace

namespace
{
TEST(RteJumpRecord, BearingChangesOverAJumpByItsKind)
{
    // Kinds 2 and 4: the set-up's bearing against the arrival before; 1 and 3: the departure
    // against the set-up's bearing.
    EXPECT_EQ(8u, rte_jump_change_flags(2, 100, 68, 0));
    EXPECT_EQ(0u, rte_jump_change_flags(4, 100, 69, 0));
    EXPECT_EQ(8u, rte_jump_change_flags(1, 68, 0, 100));
    EXPECT_EQ(0u, rte_jump_change_flags(3, 100, 0, 69));
    EXPECT_EQ(56u, rte_jump_change_flags(3, 32, 0, 0));
}

// Three nodes P, J (the jump node) and K (kind 21 with the given jump kind), one jump record,
// room for `spare` more records.
struct GrJumps_t
{
    GrJumps_t(std::uint8_t jump_kind, std::uint32_t spare) : bytes((3 + spare) * gcMdbRteNodeSize)
    {
        route.nodes = reinterpret_cast<MDB_rte_node_id_type*>(bytes.data());
        route.node_count = 3;
        for (std::uint32_t i = 0; i < 3; ++i)
        {
            MDB_rte_node_id_type& n = route.nodes[i];
            mdb_rte_node_set_ofs(&n, 10 + i);
            mdb_rte_node_set_link_id(&n, 20 + i);
            n.length = 100 * (i + 1);
            n.time = 10 * (i + 1);
            n.fuel = i + 1;
            n.flags = 0x80 | 0x40;
        }
        route.nodes[2].spare_a = static_cast<std::uint8_t>(21 | jump_kind << 5);
        jump.flags = 16 | 0x40; // 64 units: a right turn
        route.map_changes = reinterpret_cast<MDB_rte_map_change_type*>(&jump);
        route.map_change_count = 1;
    }
    const void* End() const { return bytes.data() + bytes.size(); }
    std::vector<std::uint8_t> bytes;
    MDB_rte_jump_type jump{};
    MDB_rte_type route{};
};

TEST(RteJumpRecord, JumpRecordsBecomeNodes)
{
    // Kinds 2 and 4: J is duplicated; its first copy turns, the second is empty.
    GrJumps_t in(2, 1);
    ASSERT_EQ(0, rte_jumps_to_nodes(&in.route, in.End()));
    ASSERT_EQ(4u, in.route.node_count);
    const MDB_rte_node_id_type* n = in.route.nodes;
    EXPECT_EQ(11u, mdb_rte_node_ofs(&n[1]));
    EXPECT_EQ(2, n[1].spare_a);
    EXPECT_EQ(16u | 0x40u, n[1].flags);
    EXPECT_EQ(0xFFFFFFu, mdb_rte_node_ofs(&n[2]));
    EXPECT_EQ(0xFFFFFFu, mdb_rte_node_link_id(&n[2]));
    EXPECT_EQ(0u, n[2].length + n[2].time + n[2].fuel + n[2].flags);
    EXPECT_EQ(12u, mdb_rte_node_ofs(&n[3]));

    // Kinds 1 and 3: K is duplicated after itself; K takes J's link part, which J gives up.
    GrJumps_t out(3, 1);
    ASSERT_EQ(0, rte_jumps_to_nodes(&out.route, out.End()));
    ASSERT_EQ(4u, out.route.node_count);
    n = out.route.nodes;
    EXPECT_EQ(0xFFFFFFu, mdb_rte_node_link_id(&n[1]));
    EXPECT_EQ(0u, n[1].length + n[1].time + n[1].fuel + n[1].flags);
    EXPECT_EQ(21u, mdb_rte_node_link_id(&n[2]));
    EXPECT_EQ(0xFFFFFFu, mdb_rte_node_ofs(&n[2]));
    EXPECT_EQ(200u, n[2].length);
    EXPECT_EQ(20u, n[2].time);
    EXPECT_EQ(16u | 0x40u, n[2].flags);
    EXPECT_EQ(12u, mdb_rte_node_ofs(&n[3]));
    EXPECT_EQ(2, n[3].spare_a);
    EXPECT_EQ(0x40u, n[3].flags);

    // No room: status 2 and the buffer as it was; no jump record: 1.
    GrJumps_t full(1, 0);
    const std::vector<std::uint8_t> before = full.bytes;
    EXPECT_EQ(2, rte_jumps_to_nodes(&full.route, full.End()));
    EXPECT_EQ(before, full.bytes);
    full.route.map_change_count = 0;
    EXPECT_EQ(1, rte_jumps_to_nodes(&full.route, full.End()));
    // Jump kind 0 needs no record.
    GrJumps_t plain(0, 0);
    EXPECT_EQ(0, rte_jumps_to_nodes(&plain.route, plain.End()));
    EXPECT_EQ(3u, plain.route.node_count);
}
} // namespace

namespace
{
TEST(RteJumpRecord, TheNodeAfterAJump)
{
    // Jump kind 3 on the node before: the node becomes kind 21 and the record gets the change
    // from the set-up's bearing 10 to the departure 74 (64 units: 16).
    GrJumps_t r(0, 0);
    r.route.nodes[1].spare_a = 20 | 3 << 5;
    r.jump.flags = 0x40 | 5;
    std::uint32_t counter = 0;
    ASSERT_EQ(0, rte_after_map_jump(&r.route, 2, 10, 0, 74, 0, &counter));
    EXPECT_EQ(21 | 3 << 5, r.route.nodes[2].spare_a);
    EXPECT_EQ(0x40u | 16u, r.jump.flags);
    EXPECT_EQ(1u, counter);
    // No record left for another.
    EXPECT_EQ(1, rte_after_map_jump(&r.route, 2, 10, 0, 74, 0, &counter));
    // Jump kind 0 on a known link: kind 0 with the turn angle over the run (right, 64 units).
    GrJumps_t tile(0, 0);
    tile.route.nodes[1].spare_a = 20;
    counter = 0;
    ASSERT_EQ(0, rte_after_map_jump(&tile.route, 2, 0, 0, 80, 16, &counter));
    EXPECT_EQ(0, tile.route.nodes[2].spare_a);
    EXPECT_EQ(16u, tile.route.nodes[2].flags & 63);
    EXPECT_EQ(0u, counter);
    // Without a link of its own the node after a kind-0 jump is kind 21 too.
    mdb_rte_node_set_link_id(&tile.route.nodes[2], 0xFFFFFF);
    ASSERT_EQ(0, rte_after_map_jump(&tile.route, 2, 0, 0, 80, 16, &counter));
    EXPECT_EQ(21, tile.route.nodes[2].spare_a);
}
} // namespace
