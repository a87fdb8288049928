/*
 * Checks the cost of a single search step, and the class penalty and truck helpers beside it,
 * against figures worked out from the test's own settings. StepTest_t builds one valid straight-on
 * step; a test changes a field or two and runs Step again, so a difference between two costs shows
 * what that field alone is worth. Most expectations are therefore relative to an earlier cost and
 * not fixed numbers. The order of the calls matters: a baseline has to be taken before the flag,
 * limit or trail under test is set. The trail test also needs a scratch database, opened through a
 * registry scope.
 */
#include "UNT/MDB/route/mdb_RteStepCost.h"

#include "TST/tst_ScratchFolder.h"
#include "UNT/MDB/sql/tests/mdb_SqlTestDb.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace
{
// One step from E at node 1 (arrived heading east) over an adjacency to node 2, with the
// search records the step reads and nothing else.
struct StepTest_t
{
    // The search records point at other members of the same object, so a copied StepTest_t would
    // still read and change the original's records. Build one per test and alter it in place.
    StepTest_t()
    {
        MDB_init_route_config(&cfg);
        cfg.vehicle = 0;
        cfg.calc_mode = 1;
        cfg.node_cost_unit = 0;
        for (int c = 0; c < 8; ++c)
        {
            // Adding 5 before dividing by 10 rounds to the nearest whole number: 134 gives 13 and
            // 135 gives 14.
            cost.speed_ms[c] = static_cast<std::uint16_t>((cfg.speed[c] + 5) / 10);
            // The speeds must already be filled in here, since a zero would divide by zero. The
            // division drops the remainder: a speed of 300 gives 34.
            cost.time_factor[c] = static_cast<std::uint16_t>(10240 / cfg.speed[c]);
        }
        cost.cfg = &cfg;
        cost.cos_lat = 0x7FFFFFFF;
        restr.cfg = &cfg;
        restr.cost = &cost;
        rte_init_position_factor(&factor, 0);
        x.wa = &wa;
        x.cfg = &cfg;
        x.cost = &cost;
        x.restr = &restr;
        x.factor = &factor;
        x.bmap_idx = -1;
        nod.map_id = 100;
        node.node_id = 1;
        node.lat = 100;
        node.lon = 100;
        e.base.node_id = 1;
        e.base.cost = 1000;
        e.base.elev = static_cast<std::int16_t>(0x8000);
        e.flags = 2 | 3u << 5 | 7u << 12; // road class 2, speed class 3, no sub-limit
        back.node_id = 0;
        back.link_ref = 5;
        back.bearing = 192; // the arrival heads east (64)
        back.link_attr = 7;
        adj.node_id = 2;
        adj.link_ref = 1;
        adj.dist = 1000;
        // The speed class starts at bit 14 and the road class at bit 28: 3 and 2, the same classes
        // as in E's flags.
        adj.adj_flags = 3u << 14 | 2u << 28;
        adj.link_attr = 7;
        adj.bearing = 64;
        adj.straight_bearing = 64;
        c.e = &e;
        c.nod = &nod;
        c.node = &node;
        c.forward = true;
        c.back = &back;
        c.arrival_known = true;
        c.heading_in = 64;
        c.own = &adj;
        c.own_count = 2;
    }
    // The pointers set up by the constructor are read afresh on each call, so a changed field
    // takes effect without rebuilding anything. The result starts zeroed, so nothing carries over
    // from the call before.
    RTE_step_out_type Step()
    {
        RTE_step_out_type out{};
        rte_step_cost(&x, &wa.fwd, &c, &adj, &data, &out);
        return out;
    }
    // The link time in seconds of the adjacency's speed class (no sub-limit).
    std::uint32_t L() const { return rte_cost_seconds(cost.time_factor[3], adj.dist); }

    MDB_rte_cfg_type cfg{};
    RTE_cost_search_type cost{};
    RTE_restr_search_type restr{};
    RTE_position_factor_type factor{};
    RTE_wa_type wa{};
    RTE_expand_search_type x{};
    MDB_rte_nod_wa_type nod{};
    MDB_rte_node_info_type node{};
    RTE_olist_entry_tag e{};
    MDB_adj_node_info_type back{}, adj{};
    RTE_expand_adj_type data{};
    RTE_step_ctx_type c{};
};
} // namespace

TEST(RteStepCost, StraightOnAndAcrossAMapEdgeNoTurnIsPaid)
{
    StepTest_t t;
    const RTE_step_out_type straight = t.Step();
    ASSERT_EQ(straight.reject, RTE_STEP_TAKEN);
    // Bearings divide the circle into 256 parts: from heading 64 to 128 is 64 parts, a quarter
    // turn.
    t.adj.bearing = 128; // a right turn
    const RTE_step_out_type turn = t.Step();
    ASSERT_EQ(turn.reject, RTE_STEP_TAKEN);
    EXPECT_GT(turn.cost, straight.cost);
    // The appended adjacency of the neighbouring map carries the arriving heading.
    t.c.appended = true;
    t.c.edge_node = true;
    // With the bearing equal to the arriving heading the angle is 0, so the cost must fall back to
    // the straight one.
    t.adj.bearing = t.c.heading_in;
    EXPECT_EQ(t.Step().cost, straight.cost);
}

TEST(RteStepCost, TwoTurnsToOneSideOverAShortLink)
{
    StepTest_t t;
    t.nod.nod.flags = 1u << 8; // the driving-side bit
    t.adj.bearing = 128;       // 64 / 256 after the arrival's 64
    // The turn before E was 64 to the same side as the coming one. It must not matter yet, as the
    // short-link flag is set only after the baselines are taken.
    t.e.in_turn = 64;
    const std::uint32_t single = t.Step().cost;
    t.adj.bearing = 64;
    const std::uint32_t straight = t.Step().cost;
    // Everything but the turn is the same in both steps, so the difference is the price of one
    // turn.
    const std::uint32_t turn = single - straight;
    ASSERT_GT(turn, 0u);
    t.adj.bearing = 128;
    t.e.flags |= RTE_OFLAG_SHORT_LINK;
    struct Case_t
    {
        std::uint8_t truck, u_turns;
        std::uint8_t reject;
        std::uint32_t extra_turns;
    };
    // The extra turns come on top of the one already in the single cost: 15 extra makes the turn
    // count 16 times, and 3 extra, where U-turns are allowed, 4 times. A truck does not get the
    // step at all.
    for (const Case_t& c : {Case_t{0, 0, RTE_STEP_TAKEN, 15}, Case_t{0, 1, RTE_STEP_TAKEN, 3},
                            Case_t{1, 0, RTE_STEP_DROPPED, 0}})
    {
        t.cfg.truck = c.truck;
        t.cfg.allow_u_turns = c.u_turns;
        const RTE_step_out_type out = t.Step();
        EXPECT_EQ(out.reject, c.reject) << int{c.truck} << int{c.u_turns};
        if (c.reject == RTE_STEP_TAKEN)
        {
            EXPECT_EQ(out.cost, single + c.extra_turns * turn) << int{c.u_turns};
        }
    }
    // Turning the other way after the first turn is no double turn.
    t.cfg.truck = 0;
    t.cfg.allow_u_turns = 0;
    // From 64 to 0 is a quarter turn to the left, against an earlier turn to the right. The cost
    // must then be the same with and without the short-link flag.
    t.adj.bearing = 0;
    const std::uint32_t left = t.Step().cost;
    t.e.flags &= ~RTE_OFLAG_SHORT_LINK;
    EXPECT_EQ(t.Step().cost, left);
}

TEST(RteStepCost, ShortestModeStopsAtTheMaximumDistance)
{
    StepTest_t t;
    t.cfg.calc_mode = 0;
    t.cfg.heur_speed = 1;
    // The limit itself is still allowed: E's 1000 and the link's 1000 make 2000, which is dropped
    // at 1999 and taken at 2000.
    t.cfg.max_distance = 1999;
    EXPECT_EQ(t.Step().reject, RTE_STEP_DROPPED) << "1000 + 1000 m";
    t.cfg.max_distance = 2000;
    EXPECT_EQ(t.Step().reject, RTE_STEP_TAKEN);
}

TEST(RteStepCost, ClassChangesPayTheirPenaltyOrHalfOfIt)
{
    StepTest_t t;
    t.cfg.calc_mode = 0;
    t.cfg.class_change_cost = 31;
    // E on road class 3, the adjacency on road class 3 over another link: half the penalty.
    t.e.flags = 3 | 3u << 5;
    // This differs from the adjacency's link reference, 1, which makes it a change of link within
    // one road class.
    t.e.base.adj_word = 5;
    t.adj.adj_flags = 3u << 14 | 3u << 28;
    // The halving comes first and drops the remainder: 31 / 2 is 15, and only then is it
    // multiplied by the speed. Multiplying first would give a different figure.
    EXPECT_EQ(rte_step_class_change_cost(&t.x, &t.nod, &t.e, &t.adj, true, 3),
              31u / 2 * t.cost.speed_ms[3]);
    // Onto road class 2 from road class 3 forwards: the whole penalty.
    t.adj.adj_flags = 3u << 14 | 2u << 28;
    EXPECT_EQ(rte_step_class_change_cost(&t.x, &t.nod, &t.e, &t.adj, true, 3),
              31u * t.cost.speed_ms[3]);
    // In reverse the adjacency's class decides: class 2 pays nothing.
    EXPECT_EQ(rte_step_class_change_cost(&t.x, &t.nod, &t.e, &t.adj, false, 3), 0u);
    // In this mode the penalty is not multiplied by the speed, so the halved 31 is expected as
    // plain 15.
    t.cfg.calc_mode = 1;
    t.adj.adj_flags = 3u << 14 | 3u << 28;
    EXPECT_EQ(rte_step_class_change_cost(&t.x, &t.nod, &t.e, &t.adj, true, 3), 15u);
}

TEST(RteStepCost, AStepThatWouldReachForbiddenIsDropped)
{
    StepTest_t t;
    t.cfg.road_class_pref[1] = 254;
    t.adj.dist = 0x7FFFFFFF;
    // This leaves only 0x0FFFFFFF before a 32-bit cost would wrap round to a small, attractive
    // value.
    t.e.base.cost = 0xF0000000u;
    EXPECT_EQ(t.Step().reject, RTE_STEP_DROPPED);
    // The class preference stays as set while cost and length go back to normal, which shows that
    // the size of the sum, not the preference, dropped the step.
    t.e.base.cost = 1000;
    t.adj.dist = 1000;
    EXPECT_EQ(t.Step().reject, RTE_STEP_TAKEN);
}

TEST(RteStepCost, TrucksOnMapsWithoutASafeLevel)
{
    // Both limits probed from outside are inclusive: one unit below latitude 596530426 is out, and
    // so is one unit above longitude 27287699. In those two cases the other coordinate lies well
    // inside, so a single limit decides.
    for (const auto& [lat, lon, inside] : {std::tuple{596530426, -132465094, true},
                                           {596530426 + 112736528, 27287699, true},
                                           {596530426 - 1, 0, false},
                                           {600000000, 27287700, false}})
    {
        const scposn_type p{lat, lon};
        EXPECT_EQ(rte_truck_term_box(&p), inside) << lat << " " << lon;
    }
    MDB_rte_nod_wa_type nod{};
    // The level is read from bits 20 and 21, where 1 counts as 0 while 2 and 3 stand as they are.
    // Bit 23 on top of a 3 brings the level down to 1.
    for (const auto& [flags, level] :
         {std::pair{0u, 0}, {1u << 20, 0}, {2u << 20, 2}, {3u << 20, 3}, {3u << 20 | 1u << 23, 1}})
    {
        nod.nod.flags = flags;
        EXPECT_EQ(rte_get_min_safe_truck_route_lvl(&nod), level) << flags;
    }
}

TEST(RteStepCost, ANamedTrailDividesTheLinkSum)
{
    tst::ScratchFolder_t folder;
    mdbt::SqlTestRegistryScope_t scope;
    scope.Registry().RegisterFileCollection(
        boost::make_shared<mdb::SqlFileCollection_t>(SQL_DB_CLASS_NAMED_TRAILS));
    mdbt::SqlTestExec(folder.Path("t.db"), mdbt::SqlTestMetadata(13, "T") +
                                               mdbt::SqlTestTrailTables() +
                                               mdbt::SqlTestSeg(1, 100, 1, 1, 2, 100, 100));
    scope.Add(folder.Path("t.db"));
    // 1024 words of 4 bytes are the 4096 bytes passed to the open call below. The buffer has to
    // outlive the trail work area.
    std::vector<std::uint32_t> buffer(1024);
    RTE_ptrail_wa_type trail{};
    ASSERT_EQ(RTE_ptrail_open_wa(&trail, buffer.data(), 4096, 1), 0);
    StepTest_t t;
    const std::uint32_t plain = t.Step().cost;
    const int marker = 1;
    t.cfg.trail_db = &marker;
    t.cfg.trail_divisor = 4;
    t.x.trail = &trail;
    const std::uint32_t on_trail = t.Step().cost;
    // Only the link time is divided, and the rest of the step cost stays. With a link time of 41,
    // the trail leaves 41 / 4 = 10 and saves 31.
    EXPECT_EQ(plain - on_trail, t.L() - t.L() / 4);
    t.adj.link_ref = 2; // another link: not on the trail
    EXPECT_EQ(t.Step().cost, plain);
    EXPECT_EQ(RTE_ptrail_close_wa(&trail), 0);
}
