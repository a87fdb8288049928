/*
 * Checks the route cost model against costs worked out by hand: weighted road costs, avoided links
 * and areas, turns, junctions, traffic controls, track distance and climbing. Most tests build a
 * fresh search object, change a few configuration fields and call one cost function directly, so
 * no route is calculated. Where the model needs shape points or road shapes, a test plugs in small
 * callbacks; two later tests build a routing graph and a map tile in memory and read those
 * instead. The last test has no expected numbers and compares two ways of computing the same
 * distance.
 */
#include "UNT/MDB/route/mdb_RteCost.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/route/mdb_RteNodeAccess.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "UNT/MDB/graph/tests/mdb_NodTestGraph.h"
#include "UNT/MDB/search/tests/mdb_NrstTestSupport.h"
#include "mapwriter/mdbw_Nod.h"
#include "mapwriter/mdbw_NodAdj.h"
#include "mapwriter/mdbw_NodLinks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace
{
// A search over the default configuration with neutral weights: every road preference 128
// (P = 2 L), no per-class or flag weights, fastest routes.
struct RteCostTestSearch_t
{
    // The work area w points at this cfg, so the two have to live together: a copy of the struct
    // would still read the configuration of the object it was copied from.
    MDB_rte_cfg_type cfg{};
    RTE_cost_search_type w{};
    MDB_rte_nod_wa_type nod{};

    RteCostTestSearch_t()
    {
        // The defaults come first and the neutral values after them, since the initialiser would
        // otherwise overwrite what is set here.
        MDB_init_route_config(&cfg);
        std::fill(std::begin(cfg.link_avoid), std::end(cfg.link_avoid), 0);
        cfg.calc_mode = 1;
        w.cfg = &cfg;
        for (int c = 0; c < 8; ++c)
        {
            // Eight speed categories rise in even steps, from 5 for category 0 to 40 for category
            // 7. The time factors fall accordingly in whole numbers: 10240 / 50 = 204 for category
            // 0, 10240 / 200 = 51 for category 3.
            w.speed_ms[c] = static_cast<std::uint16_t>(5 * (c + 1));
            w.time_factor[c] = static_cast<std::uint16_t>(10240 / (50 * (c + 1)));
        }
        rte_fuel_get_average_rates_for_speed_cats(w.avg_fuel_rate_mph, cfg.fuel_consumptions, 1);
        rte_fuel_get_average_rates_for_speed_cats(w.avg_fuel_rate_kph, cfg.fuel_consumptions, 0);
        // An avoided link lifts a cheaper road to this preference, so 128 makes the lifted weight
        // 2 L as well.
        w.avg_class_pref = 128;
        // Avoid-list entries carry a map id and count only where it equals this one; the tests use
        // 77 for entries that should apply and 78 for one that should not.
        nod.map_id = 77;
    }
};

// Shape-point index of the test nodes 10 to 19: the node id less 10.
int RteCostTestIndices(void*, MDB_rte_nod_wa_type*, std::uint32_t, std::uint32_t a, std::uint32_t b,
                       std::uint16_t* ia, std::uint16_t* ib)
{
    // 0xFFFF marks a node that is not on the link. The callback still returns 0 then, because a
    // missing node is an answer and not a read error.
    const auto idx = [](std::uint32_t n)
    { return n >= 10 && n <= 19 ? static_cast<std::uint16_t>(n - 10) : std::uint16_t{0xFFFF}; };
    *ia = idx(a);
    *ib = idx(b);
    return 0;
}

// Flags, attributes and bearing stay zero, so a test sees only the terms whose bits it sets
// itself. The distance of 100 is what the dynamic cost test expects to get back as the length.
MDB_adj_node_info_type RteCostTestAdj(std::uint32_t link, std::uint32_t to)
{
    MDB_adj_node_info_type a{};
    a.link_ref = link;
    a.node_id = to;
    a.dist = 100;
    return a;
}
} // namespace

// Up to 128 the weight is L x p / 64, so 64 leaves 800 as it is and 128 doubles it. The scale
// starts afresh above that: 129 gives 900 and 255 gives 7200, both matching L + L x (p - 127) /
// 16. Nine times 0x40000000 no longer fits 32 bits and stops at RTE_COST_MAX, while a forbidden
// input stays forbidden and does not turn into a merely large cost.
TEST(RteCost, PreferenceWeightsAndTheirSaturation)
{
    EXPECT_EQ(rte_cost_weight(0, 800), 0u);
    EXPECT_EQ(rte_cost_weight(64, 800), 800u);
    EXPECT_EQ(rte_cost_weight(128, 800), 1600u);
    EXPECT_EQ(rte_cost_weight(129, 800), 900u);
    EXPECT_EQ(rte_cost_weight(255, 800), 7200u);
    EXPECT_EQ(rte_cost_weight(255, 0x40000000u), RTE_COST_MAX);
    EXPECT_EQ(rte_cost_weight(128, RTE_COST_FORBIDDEN), RTE_COST_FORBIDDEN);
}

TEST(RteCost, AvoidanceTermsAddUpPerLinkAttribute)
{
    const std::uint32_t L = 800;
    // Each row changes a fresh search and one adjacency, and names the total it expects. The plain
    // road costs 2 L = 1600, and a factor f for toll, unpaved or marked roads adds (f - 1) x L:
    // toll factor 3 gives 1600 + 2 x 800 = 4 L, and factor 1 adds nothing. Stepping down a
    // category adds (100 x 120 + 120) >> 8 = 47, where 100 is 228 - 128, for 1647 in all.
    struct Case_t
    {
        const char* name;
        std::function<void(RteCostTestSearch_t&, MDB_adj_node_info_type&)> set;
        std::uint32_t expected;
    } const cases[] = {
        {"plain", [](auto&, auto&) {}, 2 * L},
        {"road class 255", [](auto& s, auto&) { s.cfg.road_class_pref[1] = 255; }, 9 * L},
        {"down a category", [](auto& s, auto&) { s.cfg.road_class_pref[0] = 228; },
         2 * L + ((100 * 120 + 120) >> 8)},
        {"toll", [](auto& s, auto& a) { s.cfg.toll_factor = 3, a.adj_flags = 1u << 27; }, 4 * L},
        {"toll factor 1", [](auto&, auto& a) { a.adj_flags = 1u << 27; }, 2 * L},
        {"unpaved class 9",
         [](auto& s, auto& a) { s.cfg.unpaved_factor = 2, a.link_attr = 9 << 10; }, 3 * L},
        {"marked", [](auto& s, auto& a) { s.cfg.flagged_link_factor = 4, a.link_attr = 0x8000; },
         5 * L},
        {"flag weights",
         [](auto& s, auto& a)
         {
             // Weights from link_avoid add weight / 64 x L each: 64 adds L and 128 adds 2 L, which
             // with the plain 2 L makes 5 L.
             s.cfg.link_avoid[0] = 64, s.cfg.link_avoid[18] = 128;
             a.link_attr2 = 1 << 6, a.adj_flags = 2 << 3;
         },
         5 * L},
        {"class weight", [](auto& s, auto& a) { s.cfg.link_avoid[6] = 64, a.link_attr = 5 << 10; },
         3 * L},
        {"huge toll saturates",
         [](auto& s, auto& a) { s.cfg.toll_factor = 255, a.adj_flags = 1u << 27; },
         2 * L + 254 * L},
    };
    for (const Case_t& c : cases)
    {
        // Built anew for each row, because the setters write into the configuration and would
        // otherwise leak into the next row.
        RteCostTestSearch_t s;
        MDB_adj_node_info_type adj = RteCostTestAdj(5, 11);
        c.set(s, adj);
        MDB_rte_node_info_type node{};
        // No node block and no far position are passed, so these rows cover just the road's own
        // attributes and not avoided links or areas.
        EXPECT_EQ(RTE_get_avoidance_cost(&s.w, &node, &adj, L, 1, 0, 0, nullptr, nullptr),
                  c.expected)
            << c.name;
    }
}

// A length of 0xF0000000 exceeds 32 bits as soon as it is weighted, and the toll term comes on
// top. The sum has to stop at RTE_COST_MAX: reaching RTE_COST_FORBIDDEN would close a road that is
// only expensive, and wrapping round would make it cheap. A length that is forbidden to begin with
// passes through unchanged.
TEST(RteCost, HugeCostsSaturateInsteadOfBecomingForbidden)
{
    RteCostTestSearch_t s;
    s.cfg.road_class_pref[1] = 255;
    s.cfg.toll_factor = 255;
    MDB_adj_node_info_type adj = RteCostTestAdj(5, 11);
    adj.adj_flags = 1u << 27;
    MDB_rte_node_info_type node{};
    EXPECT_EQ(RTE_get_avoidance_cost(&s.w, &node, &adj, 0xF0000000u, 1, 0, 0, nullptr, nullptr),
              RTE_COST_MAX);
    EXPECT_EQ(
        RTE_get_avoidance_cost(&s.w, &node, &adj, RTE_COST_FORBIDDEN, 1, 0, 0, nullptr, nullptr),
        RTE_COST_FORBIDDEN);
}

TEST(RteCost, AvoidedLinksApplyOverTheirShapeIndexInterval)
{
    // Node ids map to shape indices by subtracting 10, so the avoided stretch is 3 to 7 in every
    // row. Road 15-16 covers 5 to 6 and overlaps it; 17-19 covers 7 to 9 and shares only the point
    // 7, which is not enough. The last row leaves the indices at 0xFFFF, so they have to be looked
    // up from nodes 13 and 17.
    struct
    {
        std::uint32_t node, far;
        std::uint16_t idx1, idx2;
        bool applies;
    } const cases[] = {
        {15, 16, 3, 7, true},          // inside
        {17, 19, 3, 7, false},         // touches the end only
        {11, 13, 3, 7, false},         // touches the start only
        {16, 15, 7, 3, true},          // reversed entry and adjacency
        {12, 18, 0xFFFF, 0xFFFF, true} // indices computed from node1, node2 = 13, 17
    };
    // Over the host's list, which stays as it is, and over the search's own copy, which keeps
    // the indices found in ascending order; twice, the second time with what the first kept.
    for (const bool own : {false, true})
        for (const auto& c : cases)
        {
            RteCostTestSearch_t s;
            s.w.node_indices = RteCostTestIndices;
            const MDB_rte_avoid_link_type entry{77, 5, 13, 17, 500, 0, c.idx1, c.idx2};
            s.cfg.avoid_list = &entry;
            s.cfg.avoid_list_count = 1;
            MDB_rte_avoid_link_type copy{};
            if (own)
            {
                // From here the search uses the copy, which therefore has to outlive the cost
                // calls below. A result of 0 means that the whole list fitted.
                ASSERT_EQ(rte_cost_take_avoid_list(&s.w, &copy, 1), 0);
            }
            const MDB_adj_node_info_type adj = RteCostTestAdj(5, c.far);
            scposn_type node_pos{0, 0}, far_pos{0, 100};
            // In the second round the own copy may already hold the indices found in the first,
            // and the answer must not depend on that.
            for (int round = 0; round < 2; ++round)
                EXPECT_EQ(rte_get_avoid_cost(&s.w, &s.nod, c.node, &adj, &node_pos, &far_pos, 1),
                          c.applies ? 500u : 0u)
                    << c.node << "-" << c.far << " " << own << " " << round;
            // The host's entry must come through unchanged even in the rows where indices were
            // computed or put in order.
            EXPECT_EQ(entry.idx1, c.idx1);
            EXPECT_EQ(entry.idx2, c.idx2);
            EXPECT_EQ(entry.node1, 13u);
            if (own)
            {
                // Ascending order holds for the reversed row too, where the host gave 7 and 3.
                EXPECT_LE(copy.idx1, copy.idx2);
            }
        }
    RteCostTestSearch_t small;
    MDB_rte_avoid_link_type two[2] = {};
    small.cfg.avoid_list = two;
    small.cfg.avoid_list_count = 2;
    // Two entries do not fit into room for one. The call then returns a non-zero result and leaves
    // avoid_links null, so no shortened list gets used.
    EXPECT_EQ(rte_cost_take_avoid_list(&small.w, two, 1), 2);
    EXPECT_EQ(small.w.avoid_links, nullptr);

    // A forbidding entry forbids, whatever the weights; another map's entry is not looked at.
    RteCostTestSearch_t s;
    s.w.node_indices = RteCostTestIndices;
    // Both entries cover the road from 15 to 16, but the first belongs to map 78. Had it been
    // used, its cost of 9 would show up in the second sum below.
    MDB_rte_avoid_link_type entries[2] = {{78, 5, 13, 17, 9, 0, 3, 7},
                                          {77, 5, 13, 17, RTE_COST_FORBIDDEN, 0, 3, 7}};
    s.cfg.avoid_list = entries;
    s.cfg.avoid_list_count = 2;
    MDB_rte_node_info_type node{};
    node.node_id = 15;
    MDB_adj_node_info_type adj = RteCostTestAdj(5, 16);
    scposn_type far_pos{0, 100};
    EXPECT_EQ(RTE_get_avoidance_cost(&s.w, &node, &adj, 800, 1, 1, 0, &s.nod, &far_pos),
              RTE_COST_FORBIDDEN);
    // A plain cost raises a cheap road's weight to the average preference.
    entries[1].cost = 100;
    // Preference 0 alone would make the road free. Since an avoided link applies, the weight goes
    // up to avg_class_pref = 128, which gives 1600, and the entry's 100 is added.
    s.cfg.road_class_pref[1] = 0;
    EXPECT_EQ(RTE_get_avoidance_cost(&s.w, &node, &adj, 800, 1, 1, 0, &s.nod, &far_pos),
              1600u + 100u);
    // This variant gets no map id or shape indices and compares end nodes only. Road 13-16 matches
    // neither entry although it lies within 13-17; road 13-17 matches, and the result is the first
    // entry's 9 without the second's 100.
    EXPECT_EQ(rte_get_multimodal_avoid_cost(13, &adj, entries, 2), 0u);
    adj.node_id = 17;
    EXPECT_EQ(rte_get_multimodal_avoid_cost(13, &adj, entries, 2), 9u);
}

TEST(RteCost, AvoidedAreasHitByNodeSegmentOrShape)
{
    // The corners are given as north, east, south, west. The straight line between the nodes is
    // tried first, and only if it crosses the box does the road's shape decide; that is why the
    // second row costs nothing although its shape reader would report a hit. A node inside the box
    // settles it without the shape, as in the first row.
    const MDB_bbox_type box{1000, 1000, -1000, -1000};
    struct
    {
        scposn_type node, far;
        int shape; // what the road's shape says (-1: no shape reader)
        std::uint32_t expected;
    } const cases[] = {
        {{0, 0}, {0, 50000}, 0, 40},             // node inside
        {{50000, -50000}, {50000, 50000}, 1, 0}, // passes well north of the box
        {{0, -50000}, {0, 50000}, 1, 40},        // crosses; the shape meets the box
        {{0, -50000}, {0, 50000}, 0, 0},         // crosses, but the road bends around it
        {{0, -50000}, {0, 50000}, -1, 40},       // a shape that cannot be read is a hit
    };
    for (const auto& c : cases)
    {
        RteCostTestSearch_t s;
        s.cfg.avoid_areas = &box;
        s.cfg.avoid_area_count = 1;
        s.cfg.avoid_area_cost = 40;
        // Static because the callback is a plain function pointer and its lambda cannot capture
        // locals; it is set again for every row.
        static int shape;
        shape = c.shape;
        if (c.shape >= 0)
            s.w.shape_hits_box = [](void*, MDB_rte_nod_wa_type*, std::uint32_t, const scposn_type*,
                                    const scposn_type*, const MDB_bbox_type*) { return shape; };
        const MDB_adj_node_info_type adj = RteCostTestAdj(5, 11);
        scposn_type far = c.far;
        EXPECT_EQ(rte_get_avoid_cost(&s.w, &s.nod, 10, &adj, &c.node, &far, 1), c.expected)
            << c.node.lat << "," << c.node.lon;
    }
}

TEST(RteCost, HostDynamicCostsAddOrBlock)
{
    RteCostTestSearch_t s;
    // The callback cannot capture, so what it reads and compares has static storage.
    s.cfg.use_dyn_blocks = 1;
    static int answer;
    static const scposn_type start{7, 7};
    static scposn_type node{0, 0}, far{0, 100};
    s.w.start_posn = &start;
    s.w.dyn_cost_cb = [](MDB_dyn_cost_data_type* d, void*)
    {
        EXPECT_EQ(d->link_ref, 5u);
        EXPECT_EQ(d->length, 100u);
        // 100 m of category 3 limited to 50 + 5 x 2 = 60 km/h: 6 s.
        EXPECT_EQ(d->time_cost, 6u);
        EXPECT_EQ(d->caller1, &node);
        EXPECT_EQ(d->caller2, &far);
        EXPECT_EQ(d->positions, &start);
        return answer;
    };
    MDB_adj_node_info_type adj = RteCostTestAdj(5, 11);
    // Bits from 14 up hold the speed category and the low bits of link_attr the speed limit code;
    // together they give the 60 km/h behind the expected time. That time stays 6 in both
    // calculation modes, since the callback checks it on each call.
    adj.adj_flags = 3u << 14;
    adj.link_attr = 2;
    answer = 30;
    EXPECT_EQ(rte_get_avoid_cost(&s.w, &s.nod, 10, &adj, &node, &far, 1), 30u);
    s.cfg.calc_mode = 0; // (30 + 7) / 8 = 4, times heur_speed
    EXPECT_EQ(rte_get_avoid_cost(&s.w, &s.nod, 10, &adj, &node, &far, 1), 4u * s.cfg.heur_speed);
    // A negative answer reports a block and is not added as a cost. What the block is worth comes
    // from dyn_block_cost: 1000 makes the road expensive, RTE_COST_FORBIDDEN closes it.
    answer = -1;
    s.cfg.dyn_block_cost = 1000;
    s.cfg.calc_mode = 1;
    EXPECT_EQ(rte_get_avoid_cost(&s.w, &s.nod, 10, &adj, &node, &far, 1), 1000u);
    s.cfg.dyn_block_cost = RTE_COST_FORBIDDEN;
    EXPECT_EQ(rte_get_avoid_cost(&s.w, &s.nod, 10, &adj, &node, &far, 1), RTE_COST_FORBIDDEN);
    s.w.has_dyn_cost2 = 1; // the dynamic-speed hook replaces these costs
    EXPECT_EQ(rte_get_avoid_cost(&s.w, &s.nod, 10, &adj, &node, &far, 1), 0u);
}

TEST(RteCost, TurnCostsFollowTheAngleTableAndDrivingSide)
{
    // Speed categories 2 and 2 (H = 2), road categories 1, turn_cost_unit 1: twice the base.
    struct
    {
        std::uint8_t delta, side, truck, oneway, ra_in, ra_out;
        std::uint32_t expected;
    } const cases[] = {
        {192, 0, 0, 0, 0, 0, 8},  {192, 1, 0, 0, 0, 0, 4},  {0, 0, 0, 0, 0, 0, 0},
        {250, 0, 0, 0, 1, 0, 1},  {20, 0, 0, 0, 1, 1, 0},   {40, 1, 0, 0, 0, 0, 4},
        {40, 1, 0, 1, 0, 0, 3},   {100, 0, 1, 0, 0, 0, 60}, {100, 1, 0, 0, 0, 0, 20},
        {128, 1, 0, 0, 0, 0, 40}, {150, 0, 0, 0, 0, 0, 20}, {210, 1, 0, 0, 0, 0, 2},
    };
    for (const auto& c : cases)
    {
        RteCostTestSearch_t s;
        s.cfg.turn_cost_unit = 1;
        s.cfg.truck = c.truck;
        // The driving side is read from bit 8 of the node block's flags and not from the
        // configuration.
        s.nod.nod.flags = c.side << 8;
        // The incoming bearing is 10, and the cast lets the outgoing one wrap: 10 + 250 = 260
        // becomes 4. The cost must depend on the difference modulo 256, not on the two raw values.
        EXPECT_EQ(RTE_get_turn_cost(&s.w, &s.nod, 1, 2, 2, 0, 0, 0, 0, 1, 1, 10,
                                    static_cast<std::uint8_t>(10 + c.delta), c.oneway, 0, c.ra_in,
                                    c.ra_out, 0, 4, nullptr),
                  c.expected)
            << int(c.delta) << " side " << int(c.side);
    }

    RteCostTestSearch_t s;
    s.cfg.turn_cost_unit = 1;
    // Across oncoming traffic a turn costs at least 1, even from the slowest roads (H = 0).
    EXPECT_EQ(RTE_get_turn_cost(&s.w, &s.nod, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 192, 0, 0, 0, 0, 0, 3,
                                nullptr),
              1u);
    EXPECT_EQ(RTE_get_turn_cost(&s.w, &s.nod, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 64, 0, 0, 0, 0, 0, 3,
                                nullptr),
              0u);
    std::uint8_t u_turn = 0;
    // Turning back is also reported through the last argument, which may be null as in the other
    // calls. Only that flag is checked here.
    RTE_get_turn_cost(&s.w, &s.nod, 1, 2, 2, 0, 0, 0, 0, 1, 1, 0, 128, 1, 1, 0, 0, 0, 3, &u_turn);
    EXPECT_EQ(u_turn, 1);
    // Fuel: straight on, the speeding up from 30 to 50 km/h remains.
    EXPECT_EQ(
        RTE_get_turn_cost(&s.w, &s.nod, 2, 2, 3, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 3, nullptr),
        76u);
    // A huge unit saturates in the shortest mode.
    s.cfg.turn_cost_unit = 0xFFFFFFFFu;
    EXPECT_EQ(RTE_get_turn_cost(&s.w, &s.nod, 0, 2, 2, 0, 0, 0, 0, 1, 1, 0, 128, 0, 0, 0, 0, 0, 3,
                                nullptr),
              RTE_COST_MAX);
    // The huge unit is still set, so a result of 0 shows that it has no effect for this vehicle in
    // this mode.
    s.cfg.vehicle = 4;
    EXPECT_EQ(RTE_get_turn_cost(&s.w, &s.nod, 1, 2, 2, 0, 0, 0, 0, 1, 1, 0, 128, 0, 0, 0, 0, 0, 3,
                                nullptr),
              0u);
}

TEST(RteCost, BusyJunctionsSlowThroughTraffic)
{
    const auto adj = [](std::uint8_t bearing, std::uint32_t cat, std::uint32_t cls, bool oneway)
    {
        // Packs a crossing road the way the cost function reads it: speed category from bit 14,
        // road class from bit 28, one-way in bit 0.
        MDB_adj_node_info_type a{};
        a.bearing = bearing;
        a.adj_flags = cat << 14 | cls << 28 | (oneway ? 1u : 0u);
        return a;
    };
    RteCostTestSearch_t s;
    s.cfg.node_cost_unit = 10;
    // Straight north through the node, leaving on category 3.
    const auto cost = [&](std::initializer_list<MDB_adj_node_info_type> list)
    {
        // The list's backing array lives until the end of the call expression that made it, so the
        // pointer stays valid throughout this call.
        return rte_get_node_traversal_cost(&s.w, list.begin(),
                                           static_cast<std::uint32_t>(list.size()), 1, 0, 0, 0, 0,
                                           3, 0, 0, 3, 0, 0, 0);
    };
    EXPECT_EQ(cost({adj(10, 3, 0, false)}), 0u);  // not across
    EXPECT_EQ(cost({adj(64, 1, 0, false)}), 0u);  // too slow a road
    // Category 3 x unit 10 = 30, halved to 15; the one-way road halves that again and rounds 7.5
    // up to 8. In the last line the higher class adds 3 x 10, and (30 + 30) / 2 = 30.
    EXPECT_EQ(cost({adj(64, 3, 0, false)}), 15u); // 30, once halved for n = 1
    EXPECT_EQ(cost({adj(64, 3, 0, true)}), 8u);   // and again for one-way
    EXPECT_EQ(cost({adj(64, 3, 0, false), adj(192, 2, 0, true)}), 30u);
    EXPECT_EQ(cost({adj(64, 3, 2, false)}), 30u); // a higher road class: 30 + 3 D, halved
}

TEST(RteCost, PedestrianTurnsAndTrafficControls)
{
    MDB_adj_node_info_type in = RteCostTestAdj(1, 0), out = RteCostTestAdj(2, 0);
    in.bearing = 10;
    // The incoming bearing is 10, so the differences are 95, 96, 161 and 160. Crossing is free
    // from 96 to 160, within 32 of the opposite direction, and costs the full 7 one step outside
    // on either side.
    for (const auto& [b, expected] : {std::pair{105, 7u}, {106, 0u}, {171, 7u}, {170, 0u}})
    {
        out.bearing = static_cast<std::uint8_t>(b);
        EXPECT_EQ(rte_get_ped_turn_cost(&in, &out, 7), expected) << b;
    }
    // Staying on the same link costs nothing, although its difference of 0 lies outside that free
    // range.
    EXPECT_EQ(rte_get_ped_turn_cost(&in, &in, 7), 0u);

    RteCostTestSearch_t s;
    s.w.traffic_ctrl_on = 1;
    // The third argument is the kind of control: 1 is a light and 2 gives no light cost. An
    // outgoing bearing of 192 adds half, with 67.5 cut down to 67.
    EXPECT_EQ(rte_get_traffic_light_cost(&s.w, &s.nod, 1, 1, 2, 3, 0, 0, 0), 45u);
    EXPECT_EQ(rte_get_traffic_light_cost(&s.w, &s.nod, 1, 1, 2, 3, 0, 192, 0), 67u);
    EXPECT_EQ(rte_get_traffic_light_cost(&s.w, &s.nod, 1, 3, 3, 3, 0, 0, 0), 30u);
    EXPECT_EQ(rte_get_traffic_light_cost(&s.w, &s.nod, 2, 1, 2, 3, 0, 0, 0), 0u);
    s.cfg.junction_cost = 20;
    s.cfg.sign_class_factor = 128;
    EXPECT_EQ(rte_get_traffic_sign_cost(&s.w, &s.nod, 2, 2, 1, 3, 0, 0, 1),
              40u); // reverse: class_out
    s.cfg.vehicle = 6;
    // Compared with the results above, this vehicle pays 90 instead of 45 at the light and 120
    // instead of 40 at the sign.
    EXPECT_EQ(rte_get_traffic_light_cost(&s.w, &s.nod, 1, 1, 2, 3, 0, 0, 0), 90u);
    EXPECT_EQ(rte_get_traffic_sign_cost(&s.w, &s.nod, 2, 2, 1, 3, 0, 0, 1), 120u);
    s.w.traffic_ctrl_on = 0;
    EXPECT_EQ(rte_get_traffic_light_cost(&s.w, &s.nod, 1, 1, 2, 3, 0, 0, 0), 0u);
}

TEST(RteCost, TrackDistanceAndClimbing)
{
    RteCostTestSearch_t s;
    s.w.cos_lat = 0x7FFFFFFF;
    // The track runs east along the equator and then north. The first probe lies 65536 units above
    // the middle of the eastward part, which is 1/65536 of a full circle or roughly 611 m; the
    // second lies on the northward part and costs nothing.
    const scposn_type track[3] = {{0, 0}, {0, 1 << 20}, {1 << 20, 1 << 20}};
    const scposn_type near{1 << 16, 1 << 19};
    EXPECT_EQ(rte_get_trk_cost(&s.w, &near), 0u); // no track
    s.cfg.track_first = &track[0];
    // The end pointer is the last point itself, not one past it.
    s.cfg.track_last = &track[2];
    EXPECT_EQ(rte_get_trk_cost(&s.w, &near), 612u); // 65536 semicircles
    const scposn_type on{1 << 19, 1 << 20};
    EXPECT_EQ(rte_get_trk_cost(&s.w, &on), 0u);

    s.cfg.calc_mode = 0;
    s.cfg.elevation_mode = 3;
    s.cfg.elev_cost = 5;
    // Only climbing counts: 10 up x elev_cost 5 = 50, and the same 10 down is free.
    EXPECT_EQ(RTE_get_elevation_cost(&s.w, 100, 110, 200, 3, 0, 0, 0), 50u);
    EXPECT_EQ(RTE_get_elevation_cost(&s.w, 110, 100, 200, 3, 0, 0, 0), 0u);
    s.cfg.elevation_mode = 1;
    s.cfg.vehicle = 4;
    s.cfg.calc_mode = 1;
    EXPECT_EQ(RTE_get_elevation_cost(&s.w, 100, 110, 200, 3, 0, 0, 0), 27u);
    s.cfg.elevation_mode = 2;
    s.cfg.vehicle = 5;
    s.cfg.vehicle_sub = 0;
    s.cfg.calc_mode = 0;
    // In this mode the grade picks a factor for the length. 6 over 100 gives 100 x 3 = 300, while
    // 5 over 100 still gives 100 x 1. A length of 0 has no grade and must yield 0 without dividing
    // by it.
    s.cfg.elev_factor[0] = 1;
    s.cfg.elev_factor[2] = 3;
    EXPECT_EQ(RTE_get_elevation_cost(&s.w, 0, 6, 100, 3, 0, 0, 0), 300u); // grade 6
    EXPECT_EQ(RTE_get_elevation_cost(&s.w, 0, 5, 100, 3, 0, 0, 0), 100u);
    EXPECT_EQ(RTE_get_elevation_cost(&s.w, 0, 5, 0, 3, 0, 0, 0), 0u);
}

TEST(RteCost, AnAvoidedLengthEndsAtTheNodeWhereItRunsOut)
{
    // Link 1000 runs north through nodes 0 to 3, 0x40 << 8 semicircles apart.
    mdbw::NodGraph_t g;
    mdbw::NodBlock2_t b;
    b.flags = 8u << 2;
    for (const int lat : {0, 0x40, 0x80, 0xC0})
    {
        mdbw::NodNode2_t n;
        n.lat = lat << 8;
        b.nodes.push_back(n);
    }
    std::vector<mdbw::NodLink2_t> links(1);
    links[0].ref = 1000;
    mdbw::NodPutLinks2(b, links, false);
    mdbw::NodPutLinkTypes(b, {{3, 0}}, 2);
    g.blocks2 = {b};
    mdbw::NodGraphLayout_t layout;
    mdbw::NodAdjLists(g, {{0, 0, 0, 1, 0, 0}, {0, 1, 0, 2, 0, 0}, {0, 2, 0, 3, 0, 0}}, true,
                      &layout);
    NodTestGraph_t graph(g, 77);
    ASSERT_EQ(graph.OpenStatus(), 0);
    // Node ids in the order they lie along the link, so a position in this vector serves as the
    // shape index. Static because the callback below cannot capture.
    static std::vector<std::uint32_t> ids;
    ids = layout.node_ids[0];
    MDB_adj_node_info_type step{};
    // Reads the length of one step from the graph, so that the avoided length can be given in
    // steps whatever the distance comes to.
    ASSERT_EQ(RTE_get_node_adjacency_along_link(nullptr, graph.Wa(), ids[0], 1000, 1, &step), 0);

    RteCostTestSearch_t s;
    s.w.node_indices = [](void*, MDB_rte_nod_wa_type*, std::uint32_t, std::uint32_t a,
                          std::uint32_t b, std::uint16_t* ia, std::uint16_t* ib)
    {
        const auto idx = [](std::uint32_t n)
        {
            const auto at = std::find(ids.begin(), ids.end(), n);
            return at == ids.end() ? std::uint16_t{0xFFFF}
                                   : static_cast<std::uint16_t>(at - ids.begin());
        };
        *ia = idx(a);
        *ib = idx(b);
        return 0;
    };
    // One and a half steps from node 0 towards node 3: the stretch ends at node 2.
    const MDB_rte_avoid_link_type entry{77,     1000,  ids[0], ids[3], 300, step.dist * 3 / 2,
                                        0xFFFF, 0xFFFF};
    s.cfg.avoid_list = &entry;
    s.cfg.avoid_list_count = 1;
    MDB_rte_avoid_link_type own{};
    ASSERT_EQ(rte_cost_take_avoid_list(&s.w, &own, 1), 0);
    scposn_type node{0, 0}, far{0, 0};
    MDB_adj_node_info_type adj = RteCostTestAdj(1000, ids[2]);
    // Finding where the length runs out means walking the link, so the graph's own node block is
    // passed and not the empty one in s. Step 1-2 lies within the stretch 0 to 2.
    EXPECT_EQ(rte_get_avoid_cost(&s.w, graph.Wa(), ids[1], &adj, &node, &far, 1), 300u);
    EXPECT_EQ(own.idx1, 0);
    EXPECT_EQ(own.idx2, 2);
    // Only the index is shortened; the entry still names the far node it was given.
    EXPECT_EQ(own.node2, ids[3]);
    adj.node_id = ids[3];
    // Step 2-3 only touches the end of the shortened stretch. Had the length been ignored, the
    // stretch would reach index 3 and this step would cost 300.
    EXPECT_EQ(rte_get_avoid_cost(&s.w, graph.Wa(), ids[2], &adj, &node, &far, 1), 0u);
}

namespace
{
// One road bending north between its routing nodes 100 (west end, segment point 0) and 101
// (east end, segment point 2): (0x1000, 0x1000), (0x1080, 0x1100), (0x1100, 0x1000) as
// (longitude, latitude) in 24-bit units.
mdbw::Tile_t RteCostBendTile(std::uint32_t* link)
{
    return mdbw::NrstOneRoadTile(0x1080, 0x1080,
                                 {{0x1000, 0x1000}, {0x1080, 0x1100}, {0x1100, 0x1000}},
                                 {true, false, true}, link);
}

// A box in 24-bit units.
MDB_bbox_type RteCostBox(std::int32_t north, std::int32_t east, std::int32_t south,
                         std::int32_t west)
{
    // One 24-bit unit is 256 of the 32-bit units that positions use. The order is north, east,
    // south, west.
    return {north * 256, east * 256, south * 256, west * 256};
}
} // namespace

TEST(RteCost, TheMapReadersFindShapeIndicesAndTheRoadsOwnShape)
{
    std::uint32_t link = 0;
    mdbt::OpenedTile_t tile(RteCostBendTile(&link), false);
    ASSERT_EQ(tile.Open(), 0);
    MDB_rte_nod_wa_type nod{};
    nod.map_id = tile.Wa()->id.map_id;
    MDB_ulnk_hdr_type hdr{};
    mdbt::NrstLine_t line;
    // The context only points at the tile, the header and the line buffer, so all three have to
    // stay alive as long as the readers are used.
    RTE_cost_map_type ctx{tile.Wa(), &hdr, &line.line};

    // The road's second node is found over the routing graph: node 100 leads on to 101.
    struct Restore_t
    {
        MDB_seams_type saved = mdb_seams();
        ~Restore_t() { mdb_seams() = saved; }
    } const restore;
    mdb_seams().open_rte_nod_work_area = [](MDB_work_area_tag_type*, MDB_rte_nod_wa_type*)
    { return 0; };
    mdb_seams().get_node_adj_list = [](MDB_rte_nod_wa_type*, std::uint32_t node,
                                       MDB_adj_node_info_type* adj, std::uint8_t,
                                       std::uint16_t* count, void*, std::uint32_t, std::uint8_t)
    {
        adj[0] = {};
        adj[0].node_id = node + 1;
        adj[0].adj_flags = 4;
        *count = 1;
        return 0;
    };

    std::uint16_t a = 0, b = 0;
    // The indices count every point of the segment, so the east end is 2 and not 1: the bend
    // between the routing nodes is point 1.
    ASSERT_EQ(rte_cost_map_node_indices(&ctx, &nod, link, 100, 101, &a, &b), 0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
    // An id that is not on the road gives 0xFFFF for that end alone; the call still succeeds and
    // the other end is still found.
    ASSERT_EQ(rte_cost_map_node_indices(&ctx, &nod, link, RTE_COST_FORBIDDEN, 101, &a, &b), 0);
    EXPECT_EQ(a, 0xFFFF);
    EXPECT_EQ(b, 2);

    const scposn_type west = mdbt::NrstAt(0x1000, 0x1000), east = mdbt::NrstAt(0x1100, 0x1000);
    // Below the bend: the straight line between the ends crosses the box, the road does not.
    const MDB_bbox_type below = RteCostBox(0x1020, 0x1090, 0x0FF0, 0x1070);
    std::uint8_t inside = 0;
    EXPECT_EQ(does_seg_cross_box(&west, &east, &below, &inside), 1);
    EXPECT_EQ(rte_cost_map_shape_hits_box(&ctx, &nod, link, &west, &east, &below), 0);
    // Above the straight line, where the road climbs towards its bend.
    const MDB_bbox_type climb = RteCostBox(0x1050, 0x1030, 0x1030, 0x1010);
    EXPECT_EQ(rte_cost_map_shape_hits_box(&ctx, &nod, link, &west, &east, &climb), 1);
    EXPECT_EQ(does_seg_cross_box(&west, &east, &climb, &inside), 0);
    // A link the map does not have counts as a hit.
    EXPECT_EQ(rte_cost_map_shape_hits_box(&ctx, &nod, link + 77, &west, &east, &below), 1);

    // The cost model over them: the avoided link's indices come from the road, and the area
    // below the bend is not entered.
    RteCostTestSearch_t s;
    s.w.node_indices = rte_cost_map_node_indices;
    s.w.shape_hits_box = rte_cost_map_shape_hits_box;
    s.w.map_ctx = &ctx;
    // The nodes are given from east to west on purpose. In the search's own copy they come out
    // swapped together with their indices, so that node1 = 100 belongs to index 0.
    const MDB_rte_avoid_link_type entry{nod.map_id, link, 101, 100, 500, 0, 0xFFFF, 0xFFFF};
    s.cfg.avoid_list = &entry;
    s.cfg.avoid_list_count = 1;
    s.cfg.avoid_areas = &below;
    s.cfg.avoid_area_count = 1;
    s.cfg.avoid_area_cost = 40;
    MDB_rte_avoid_link_type own{};
    ASSERT_EQ(rte_cost_take_avoid_list(&s.w, &own, 1), 0);
    const MDB_adj_node_info_type adj = RteCostTestAdj(link, 101);
    scposn_type far = east;
    EXPECT_EQ(rte_get_avoid_cost(&s.w, &nod, 100, &adj, &west, &far, 1), 500u);
    EXPECT_EQ(own.idx1, 0);
    EXPECT_EQ(own.idx2, 2);
    EXPECT_EQ(own.node1, 100u);
    s.cfg.avoid_areas = &climb;
    // Both kinds of avoidance add up: 500 for the link and 40 for the area that the road really
    // enters.
    EXPECT_EQ(rte_get_avoid_cost(&s.w, &nod, 100, &adj, &west, &far, 1), 540u);
}

TEST(RteCost, TrackDistanceThroughTheTrackIndexIsTheDistanceOverEverySegment)
{
    struct Case_t
    {
        const char* what;
        std::int32_t lat, lon; // where the track starts
        std::int32_t step;     // the largest step between points
        std::int32_t cosine;
    };
    // Each row strains something different: longitudes that wrap, a cosine close to zero where
    // east-west distance almost vanishes, and steps of up to 0x30000000 units, 67.5 degrees. The
    // cosine is set independently of the track's latitude.
    const Case_t cases[] = {
        {"a city's track", 0x1E000000, 0x08000000, 0x800, 0x5A82799A},
        {"across the date line", 0x10000000, 0x7FFFF000, 0x4000, 0x6ED9EBA1},
        {"near the pole", 0x3F000000, -0x20000000, 0x100000, 40},
        {"the smallest cosines", 0, 0, 0x1000, 3},
        {"steps wider than a run may be", -0x10000000, 0, 0x30000000, 0x7FFFFFFF},
    };
    // The fixed seed gives the same tracks and probes on every run with the same library, so a
    // failure can be repeated.
    std::mt19937 rng(239);
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::uniform_int_distribution<std::int32_t> step(-c.step, c.step);
        std::vector<scposn_type> track{{c.lat, c.lon}};
        for (int i = 0; i < 400; ++i)
        {
            scposn_type p = track.back();
            // Repeats the previous point, which gives a segment of zero length.
            if (i % 50 != 7) // now and then a point twice
            {
                // Latitude is summed in 64 bits and held between the poles at plus and minus 2^30.
                // Longitude is added unsigned instead, because it has to wrap at the date line and
                // signed overflow would be undefined.
                p.lat = static_cast<std::int32_t>(
                    std::clamp<std::int64_t>(std::int64_t{p.lat} + step(rng), -(1 << 30), 1 << 30));
                p.lon = static_cast<std::int32_t>(static_cast<std::uint32_t>(p.lon) +
                                                  static_cast<std::uint32_t>(step(rng)));
            }
            track.push_back(p);
        }
        RteCostTestSearch_t s;
        s.w.cos_lat = c.cosine;
        // Set only once the track is complete, since a growing vector may move its points and
        // leave these pointers dangling.
        s.cfg.track_first = track.data();
        s.cfg.track_last = &track.back();
        RTE_track_index_type* index = rte_make_track_index(&s.cfg);
        ASSERT_NE(nullptr, index);
        // Positions on, near and far from the track, and at its antipode.
        std::uniform_int_distribution<std::size_t> point(0, track.size() - 1);
        // Sixteen steps, capped at 2^30: for the widest row 16 x 0x30000000 would not fit 32 bits.
        const auto reach =
            static_cast<std::int32_t>(std::min<std::int64_t>(16 * std::int64_t{c.step}, 1 << 30));
        std::uniform_int_distribution<std::int32_t> near(-reach, reach);
        std::uniform_int_distribution<std::int32_t> any(INT32_MIN, INT32_MAX);
        for (int q = 0; q < 150; ++q)
        {
            const scposn_type& at = track[point(rng)];
            scposn_type probe = at;
            if (q % 3 == 1)
                probe = {at.lat + near(rng) / 2,
                         static_cast<std::int32_t>(static_cast<std::uint32_t>(at.lon) +
                                                   static_cast<std::uint32_t>(near(rng)))};
            else if (q % 3 == 2)
                probe = {any(rng) / 2, any(rng)};
            // Replaces the first probe by the point opposite on the globe: latitude negated,
            // longitude moved on by half a circle.
            if (q == 0)
                probe = {-at.lat, static_cast<std::int32_t>(static_cast<std::uint32_t>(at.lon) +
                                                            0x80000000u)};
            // The same function runs twice and only the index differs. Without one it goes over
            // every segment, which makes it the reference; the results must be equal, not just
            // close.
            s.w.track_index = nullptr;
            const std::uint32_t every = rte_get_trk_cost(&s.w, &probe);
            s.w.track_index = index;
            EXPECT_EQ(every, rte_get_trk_cost(&s.w, &probe)) << probe.lat << " " << probe.lon;
        }
        // The checks in the loop do not leave the test on failure, so the index is freed on every
        // path that got one.
        rte_free_track_index(index);
    }
}
