#include "UNT/MDB/guidance/mdb_RteMnvAdjust.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
rte_topology_type MnvAdjTopo()
{
    rte_topology_type t;
    rte_topology_init(&t, 1);
    return t;
}

// A node arriving on an unnamed road that carries guidance attributes.
rte_mnv_node_facts_type MnvAdjFacts(std::uint8_t angle)
{
    rte_mnv_node_facts_type f{};
    f.angle = angle;
    f.in_attr = 0x01;
    f.in_name = 0;
    f.out_name = 0x22;
    return f;
}
} // namespace

TEST(RteMnvAdjust, RoundaboutExitNumbers)
{
    const struct
    {
        std::uint8_t kind, right, left, maneuver;
    } cases[] = {
        // Five exits counted on the left: far kind, exit 5.
        {16, 0, 5, 19},
        {16, 0, 8, 19 | 3 << 6},
        // More than eight: a plain turn.
        {16, 0, 9, 6},
        {15, 9, 0, 2},
        // Exits only on the other side turn the kind over.
        {15, 0, 2, 16 | 1 << 6},
        {16, 3, 0, 15 | 2 << 6},
        {15, 1, 0, 15},
        {15, 4, 1, 15 | 3 << 6},
        {15, 5, 0, 18},
        {15, 0, 0, 15},
        // Other kinds keep their byte and the counts.
        {2, 3, 4, 2},
    };
    for (const auto& c : cases)
    {
        std::uint8_t right = c.right, left = c.left;
        EXPECT_EQ(c.maneuver, rte_roundabout_exit(c.kind, &right, &left))
            << int(c.kind) << " " << int(c.right) << " " << int(c.left);
        const bool exit = c.kind == 15 || c.kind == 16;
        EXPECT_EQ(exit ? 0 : c.right, right);
        EXPECT_EQ(exit ? 0 : c.left, left);
    }
    // The bit that hides the road's name stays.
    std::uint8_t right = 2, left = 0;
    EXPECT_EQ(15 | 0x20 | 1 << 6, rte_roundabout_exit(15 | 0x20, &right, &left));
}

TEST(RteMnvAdjust, TurnsOverAShortUnnamedLinkFoldIntoOne)
{
    const rte_topology_type topo = MnvAdjTopo();
    const struct
    {
        const char* name;
        std::uint8_t prev, cur, prev_angle, cur_angle;
        std::uint8_t prev_after, cur_after, folded;
    } cases[] = {
        {"two right turns 40 and 60", 2, 2, 40, 60, 2 | 0x20, 0, 1},
        {"right turns 40 and 90", 2, 2, 40, 90, 2, 2, 0},
        {"two left turns 200 and 192", 6, 6, 200, 192, 6 | 0x20, 0, 1},
        {"bear right then right", 1, 2, 20, 60, 2 | 0x20, 0, 1},
        {"right then left", 2, 6, 40, 200, 2, 6, 0},
        // A straight before gives way to this node's turn.
        {"straight then right", 8, 2, 0, 60, 0x20, 2, 0},
        {"straight then nothing", 8, 0, 0, 0, 8, 0, 0},
        // Onto a road after a ramp's end: the ramp end takes the turn.
        {"keep right then ramp end", 25, 11, 10, 10, 2 | 0x20, 0, 1},
        {"keep left then ramp end", 24, 11, 250, 10, 6 | 0x20, 0, 1},
        {"ramp end then right", 11, 2, 10, 60, 0x20, 2, 1},
        {"ramp end then straight", 11, 8, 10, 0, 0x20, 8, 1},
        // A roundabout exit swallows the turn after it.
        {"exit then right", 15 | 1 << 6, 2, 60, 60, 15 | 1 << 6 | 0x20, 0, 1},
        {"left then ramp", 6, 10, 200, 10, 6 | 0x20, 0, 1},
        {"bear left then ramp", 7, 10 | 0x80, 230, 10, 10 | 0x40 | 0x80, 0, 1},
        {"left then enter", 6, 14, 200, 60, 14 | 0x20, 0, 1},
        {"no turn before", 0, 2, 0, 60, 0, 2, 0},
        {"after entering", 14, 2, 0, 60, 14, 2, 0},
    };
    for (const auto& c : cases)
    {
        rte_mnv_node_facts_type f = MnvAdjFacts(c.cur_angle);
        const rte_mnv_prev_type p{c.prev, c.prev_angle, 20, &topo, 0};
        std::uint8_t prev = c.prev, cur = c.cur, folded = 9;
        rte_mnv_fold(&prev, &cur, &f, &p, &folded);
        EXPECT_EQ(c.prev_after, prev) << c.name;
        EXPECT_EQ(c.cur_after, cur) << c.name;
        EXPECT_EQ(c.folded, folded) << c.name;
    }
    // What stops a fold: a named road, no guidance attributes, the first node, a jump before.
    for (int k = 0; k < 4; ++k)
    {
        rte_mnv_node_facts_type f = MnvAdjFacts(60);
        std::uint8_t prev = 2, cur = 2, folded = 9;
        if (k == 0)
            f.in_name = 0x33;
        else if (k == 1)
            f.in_attr = 0;
        else if (k == 2)
            f.first = 1;
        else
            prev = 21;
        const std::uint8_t before = prev;
        const rte_mnv_prev_type p{prev, 40, 20, &topo, 0};
        rte_mnv_fold(&prev, &cur, &f, &p, &folded);
        EXPECT_EQ(before, prev) << k;
        EXPECT_EQ(2, cur) << k;
        EXPECT_EQ(0, folded) << k;
    }
    // A named ramp still folds.
    rte_mnv_node_facts_type ramp = MnvAdjFacts(60);
    ramp.in_name = 0x33;
    ramp.in_kind = gcRteLinkRamp;
    std::uint8_t prev = 2, cur = 2, folded = 0;
    const rte_mnv_prev_type p{2, 40, 20, &topo, 0};
    rte_mnv_fold(&prev, &cur, &ramp, &p, &folded);
    EXPECT_EQ(1, folded);
}

TEST(RteMnvAdjust, KindsAfterTheDecision)
{
    rte_topology_type t = MnvAdjTopo();
    rte_mnv_node_facts_type f{};
    const rte_mnv_prev_type after_ramp{gcRteTurnRampEnd, 100, 499, nullptr, 0};
    // A map maneuver wins.
    t.map_flag = 1;
    EXPECT_EQ(27, rte_mnv_adjust_kind(2, &t, &f, nullptr, 1));
    t.map_flag = 0;
    // A keep after a ramp's end, away from the ramps, within 499 m.
    t.right_ramps = 1;
    EXPECT_EQ(gcRteTurnKeepLeft, rte_mnv_adjust_kind(0, &t, &f, &after_ramp, 1));
    EXPECT_EQ(0, rte_mnv_adjust_kind(0, &t, &f, &after_ramp, 0));
    rte_mnv_prev_type far = after_ramp;
    far.metres = 500;
    EXPECT_EQ(0, rte_mnv_adjust_kind(0, &t, &f, &far, 1));
    rte_mnv_prev_type left_turn = after_ramp;
    left_turn.angle = 200;
    EXPECT_EQ(0, rte_mnv_adjust_kind(0, &t, &f, &left_turn, 1));
    t.right_ramps = 0;
    t.left_ramps = 1;
    EXPECT_EQ(gcRteTurnKeepRight, rte_mnv_adjust_kind(0, &t, &f, &left_turn, 1));
    t.left_ramps = 0;
    // A ramp: left with branches on neither side and a left angle; an exit from a fast road.
    f.angle = 240;
    EXPECT_EQ(10 | 0x40, rte_mnv_adjust_kind(10, &t, &f, nullptr, 1));
    f.in_speed = 5;
    EXPECT_EQ(10 | 0x40 | 0x80, rte_mnv_adjust_kind(10, &t, &f, nullptr, 1));
    f.angle = 10;
    t.right_cnt = 1;
    EXPECT_EQ(10 | 0x40 | 0x80, rte_mnv_adjust_kind(10, &t, &f, nullptr, 1));
    // Every branch a ramp on the right: the ramp is the leftmost.
    t.right_ramps = 1;
    EXPECT_EQ(10 | 0x40 | 0x80, rte_mnv_adjust_kind(10, &t, &f, nullptr, 1));
    t.left_cnt = 1;
    EXPECT_EQ(10 | 0x80, rte_mnv_adjust_kind(10, &t, &f, nullptr, 1));
    // Straight onto a ramp: announced with bit 7, unless after another maneuver with guidance
    // attributes.
    f.out_kind = gcRteLinkRamp;
    EXPECT_EQ(8 | 0x80, rte_mnv_adjust_kind(8, &t, &f, nullptr, 1));
    f.in_attr = 1;
    const rte_mnv_prev_type turned{2, 60, 50, nullptr, 0};
    EXPECT_EQ(0, rte_mnv_adjust_kind(8, &t, &f, &turned, 1));

    // Attribute and segment changes and the toll road on a node without a turn.
    rte_mnv_node_facts_type g{};
    g.in_extra = 1;
    EXPECT_EQ(26 | 0x40, rte_mnv_attr_kinds(0, &t, &g, 0));
    g.out_extra = 2;
    EXPECT_EQ(26, rte_mnv_attr_kinds(0, &t, &g, 0));
    g.in_extra = g.out_extra = 0;
    g.in_attr = 0x40;
    EXPECT_EQ(28 | 0x40, rte_mnv_attr_kinds(0, &t, &g, 0));
    g.in_attr = 0;
    g.out_attr = 0x40;
    EXPECT_EQ(28, rte_mnv_attr_kinds(0, &t, &g, 0));
    g.out_attr = 0;
    g.out_toll = 1;
    EXPECT_EQ(0, rte_mnv_attr_kinds(0, &t, &g, 0));
    EXPECT_EQ(8, rte_mnv_attr_kinds(0, &t, &g, 1));
    EXPECT_EQ(2, rte_mnv_attr_kinds(2, &t, &g, 1));
    t.suppressed = 1;
    EXPECT_EQ(0, rte_mnv_attr_kinds(0, &t, &g, 1));

    // The previous turn does not name the road when this node goes straight on onto a named one
    // from an unnamed one.
    rte_mnv_node_facts_type h{};
    h.out_name = 0x22;
    h.in_name = 0;
    std::uint8_t prev = 2;
    rte_mnv_name_bit(&prev, 0, &h);
    EXPECT_EQ(2 | 0x20, prev);
    prev = 2;
    h.in_name = 0x11;
    rte_mnv_name_bit(&prev, 0, &h);
    EXPECT_EQ(2, prev);
    h.in_attr = 0x10;
    rte_mnv_name_bit(&prev, 8, &h);
    EXPECT_EQ(2 | 0x20, prev);
    prev = 2;
    rte_mnv_name_bit(&prev, 6, &h);
    EXPECT_EQ(2, prev);
}

TEST(RteMnvAdjust, SidesOfARoundaboutNode)
{
    // The ring continues east (64); it came in from the west. Branches by bearing.
    const auto adj =
        [](std::uint8_t bearing, std::uint32_t link, std::uint8_t dir, std::uint32_t flags = 0)
    {
        MDB_adj_node_info_type a{};
        a.bearing = bearing;
        a.link_ref = link;
        a.node_id = 50 + link;
        a.adj_flags = std::uint32_t{dir} << 2 | flags;
        return a;
    };
    struct Case_t
    {
        const char* name;
        MDB_adj_node_info_type branch;
        std::uint8_t kind, vehicle, drive_left, last;
        std::uint16_t bits;
        std::uint8_t right, left;
    } cases[] = {
        {"south-east", adj(120, 7, 1), 0, 0, 0, 1, 0, 1, 0},
        {"north", adj(0, 7, 1), 0, 0, 0, 1, 0, 0, 1},
        {"straight across, driving right", adj(190, 7, 1), 0, 0, 0, 1, 0, 1, 0},
        {"straight across, driving left", adj(190, 7, 1), 0, 0, 1, 1, 0, 0, 1},
        {"closed", adj(120, 7, 1, 2), 0, 0, 0, 1, 0, 0, 0},
        {"closed, on foot", adj(120, 7, 1, 2), 0, 4, 0, 1, 0, 1, 0},
        {"another ring link before the last node", adj(120, 7, 1), 2, 0, 0, 0, 0, 0, 0},
        {"denied to every car class", adj(120, 7, 1), 0, 0, 0, 1, 0x149, 0, 0},
        {"denied to one car class", adj(120, 7, 1), 0, 0, 0, 1, 0x009, 1, 0},
    };
    for (const Case_t& c : cases)
    {
        const MDB_adj_node_info_type adjs[] = {adj(192, 3, 0), adj(64, 3, 1), c.branch};
        const std::uint8_t kinds[] = {2, 2, c.kind}, standard[] = {0, 0, 0};
        const std::uint16_t bits[] = {0, 0, c.bits};
        const rte_roundabout_node_type node{adjs, 3, kinds, standard, bits, 0x3FF, 3, 1, c.last};
        std::uint8_t right = 9, left = 9;
        rte_roundabout_sides(&node, c.vehicle, 1, c.drive_left, &right, &left);
        EXPECT_EQ(c.right, right) << c.name;
        EXPECT_EQ(c.left, left) << c.name;
    }
    // The ring goes on on another link: that one takes the continuing role.
    const MDB_adj_node_info_type adjs[] = {adj(192, 3, 0), adj(64, 4, 1), adj(0, 7, 1)};
    const std::uint8_t kinds[] = {2, 2, 0}, standard[] = {0, 0, 0};
    const std::uint16_t bits[] = {0, 0, 0};
    const rte_roundabout_node_type node{adjs, 3, kinds, standard, bits, 0x3FF, 3, 1, 1};
    std::uint8_t right = 9, left = 9;
    rte_roundabout_sides(&node, 0, 1, 0, &right, &left);
    EXPECT_EQ(0, right);
    EXPECT_EQ(1, left);
}

TEST(RteMnvAdjust, AKeepMovesToASplitWithRampsOnOneSide)
{
    rte_topology_type j = MnvAdjTopo();
    j.left_ramps = j.left_cnt = 1;
    j.max_speed = j.max_class = 3;
    EXPECT_EQ(gcRteTurnKeepRight, rte_split_keep(gcRteTurnKeepLeft, &j));
    EXPECT_EQ(0, rte_split_keep(gcRteTurnKeepRight, &j));
    rte_topology_type r = j;
    std::swap(r.left_ramps, r.right_ramps);
    std::swap(r.left_cnt, r.right_cnt);
    EXPECT_EQ(gcRteTurnKeepLeft, rte_split_keep(gcRteTurnKeepRight, &r));
    // A road among the ramps, ramps on both sides, overlapping ramps or a slow junction.
    for (int k = 0; k < 4; ++k)
    {
        rte_topology_type x = j;
        if (k == 0)
            x.left_cnt = 2;
        else if (k == 1)
            x.right_ramps = x.right_cnt = 1;
        else if (k == 2)
            x.overlap_ramps = 1;
        else
            x.max_speed = 2;
        EXPECT_EQ(0, rte_split_keep(gcRteTurnKeepLeft, &x)) << k;
    }
}
