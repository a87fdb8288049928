#include "UNT/MDB/route/mdb_RteDetour.h"

#include "UNT/MDB/graph/mdb_RteRecords.h"
#include "UNT/MDB/route/mdb_RteAssemble.h"
#include "UNT/MDB/route/mdb_RteSearch.h"

#include "mdb_RteExpandTestHarness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

TEST(RteDetour, WhichRoadsAreAvoidDetourRoads)
{
    struct Case_t
    {
        std::uint8_t kind, speed_class, sub, mph, vehicle, speed_rule, rule_mph;
        std::uint8_t expected;
    };
    const Case_t cases[] = {
        {1, 6, 1, 1, 0, 0, 0, 1},                            // 70 mph
        {1, 4, 2, 1, 0, 0, 0, 0},                            // 50 mph
        {1, 4, 2, 1, 0, 1, 45, 1},                           // 50 mph with the speed rule at 45
        {1, 4, 2, 1, 0, 1, 55, 0}, {1, 5, 0, 0, 0, 0, 0, 1}, // 90 km/h: 55 mph
        {1, 4, 3, 0, 0, 0, 0, 0},                            // 85 km/h: 52 mph
        {2, 2, 0, 1, 6, 0, 0, 1}, // a truck takes any road of an enabled kind
        {4, 7, 0, 1, 6, 0, 0, 0}, // kind 4 is not enabled
        {3, 3, 7, 1, 0, 0, 0, 1}, // no limit known
    };
    MDB_rte_cfg_type cfg{};
    MDB_init_route_config(&cfg);
    for (const Case_t& c : cases)
    {
        cfg.vehicle = c.vehicle;
        cfg.detour_speed_rule = c.speed_rule;
        cfg.detour_mph = c.rule_mph;
        EXPECT_EQ(RTE_is_avoid_detour(&cfg, c.kind, c.speed_class, c.sub, c.mph), c.expected)
            << int{c.kind} << " " << int{c.speed_class} << "/" << int{c.sub};
    }
    cfg.detour_rule = 0;
    EXPECT_EQ(RTE_is_avoid_detour(&cfg, 1, 6, 1, 1), 0);
}

namespace
{
// No link (the avoid-detour rule's "none").
constexpr std::uint32_t kDetourNoneLink = 0xFFFFFFFFu;

// A motorway D - E - F (link 0) and a side street D - S - E (link 1) half a kilometre north;
// the path left the motorway at D, took the side street and comes back to it at E.
enum
{
    D,
    E,
    F,
    S
};
ExpandTestHarness_t Detour(double de_metres)
{
    const std::int32_t e = ExpandTestMetres(de_metres);
    return ExpandTestHarness_t(
        {{0, 0}, {0, e}, {0, e + ExpandTestMetres(1000)}, {ExpandTestMetres(500), e / 2}},
        {{{{D, E}, {E, F}}, 0x47}, {{{D, S}, {S, E}}, 0x22}});
}

// Labels of the path: a seed before D on the motorway, D, S, and E open with depth 2.
RTE_olist_entry_tag* DetourPath(ExpandTestHarness_t& h)
{
    RTE_clist_entry_tag* seed = h.Closed(S, nullptr, RTE_NO_ADJ, 0);
    RTE_clist_entry_tag* d = h.Closed(D, seed, h.Link(0), 10);
    RTE_clist_entry_tag* s = h.Closed(S, d, h.Link(1), 50);
    rte_set_detour_depth(&s->base, 1);
    RTE_olist_entry_tag* e = h.Open(S, E, s, 100);
    rte_set_detour_depth(&e->base, 2);
    return e;
}
} // namespace

TEST(RteDetour, RejoiningTheRoadSoonAfterLeavingItIsDropped)
{
    for (const double metres : {4000.0, 7000.0})
    {
        ExpandTestHarness_t h = Detour(metres);
        ASSERT_EQ(h.Status(), 0);
        h.cfg.allow_u_turns = 1;
        const RTE_olist_entry_tag* e = DetourPath(h);
        ASSERT_NE(e, nullptr);
        path_node_info_type departure{};
        ASSERT_EQ(get_last_avoid_detour_info(&h.x, 0, &e->base, false, &departure), 0);
        EXPECT_EQ(departure.node_id, h.Node(D));
        EXPECT_EQ(departure.link_id, h.Link(0));
        // The expansion of E drops the step onto the motorway only for the short detour.
        ASSERT_EQ(rte_olist_expand_root(&h.x, &h.Wa().fwd), 0);
        bool to_f = false;
        for (const auto& [node, cost] : h.OpenLabels(&h.Wa().fwd))
            to_f = to_f || node == h.Node(F);
        EXPECT_EQ(to_f, metres > 6000) << metres;
    }
}

TEST(RteDetour, AGapSeedOffTheRoadTakesItsDepthFromTheRouteBeforeTheGap)
{
    // The route came along the motorway F - E - D and left it at D for the side street; a gap
    // search seeds the forward side at S (its anchor at D). Rebuilt from the route's nodes, the
    // side's previous adjacencies are D and E over the motorway: the seed is one link off the
    // road, which it left at D; with the table left empty the seed is on no detour.
    for (const bool rebuilt : {false, true})
    {
        SCOPED_TRACE(rebuilt);
        ExpandTestHarness_t h = Detour(4000);
        ASSERT_EQ(h.Status(), 0);
        RTE_wa_type& w = h.Wa();
        // The route's nodes in order, each leaving over its link.
        const std::pair<std::uint32_t, std::uint32_t> route[] = {
            {F, h.Link(0)}, {E, h.Link(0)}, {D, h.Link(1)}, {S, RTE_NO_ADJ}};
        RTE_route_node_rec_type* first = nullptr;
        RTE_route_node_rec_type* last = nullptr;
        std::uint32_t at_s = 0;
        for (const auto& [node, link] : route)
        {
            auto* rec = static_cast<RTE_route_node_rec_type*>(mdb_blk_heap_alloc(&w.heap));
            ASSERT_NE(rec, nullptr);
            *rec = RTE_route_node_rec_type{};
            rec->node.map_id = h.Nod()->map_id;
            mdb_rte_node_set_ofs(&rec->node, h.Node(node));
            mdb_rte_node_set_link_id(&rec->node, link);
            const std::uint32_t offset = rte_entry_offset(w.heap.buffer, rec);
            (last != nullptr ? last->next : at_s) = offset;
            if (first == nullptr)
                first = rec;
            last = rec;
            at_s = offset;
        }
        RTE_prev_adj_type table[RTE_PREV_ADJS]{};
        h.x.prev_adjs[0] = table;
        w.search = &h.x;
        if (rebuilt)
        {
            ASSERT_EQ(init_prev_adjs(&w, &h.x, 0, table, first, at_s), 0);
            ASSERT_EQ(h.x.prev_cnt[0], 2);
            EXPECT_EQ(table[0].node_id, h.Node(D));
            EXPECT_EQ(table[0].link_id, h.Link(0));
            EXPECT_EQ(table[0].flags & 1, 1);
            EXPECT_EQ(table[1].node_id, h.Node(E));
            EXPECT_EQ(table[1].map_id, h.Nod()->map_id);
        }
        RTE_olist_entry_tag* seed = nullptr;
        ASSERT_EQ(RTE_init_clist_goal_entry(&w, &w.fwd, {h.Id(S), h.Id(D), h.Link(1)}, &seed), 0);
        EXPECT_EQ(rte_detour_depth(&seed->base), rebuilt ? 1 : 0);
        // Where the path left the road, as the avoid-detour rule finds it from the seed: D on
        // the motorway, before the gap; nothing without the table.
        path_node_info_type departure{};
        ASSERT_EQ(get_last_avoid_detour_info(&h.x, 0, &seed->base, false, &departure), 0);
        EXPECT_EQ(departure.link_id, rebuilt ? h.Link(0) : kDetourNoneLink);
        if (rebuilt)
        {
            EXPECT_EQ(departure.node_id, h.Node(D));
        }
    }
}

TEST(RteDetour, AWalkOverALinkTheVehicleMayNotUseIsNoDetour)
{
    ExpandTestHarness_t h = Detour(4000);
    ASSERT_EQ(h.Status(), 0);
    const RTE_olist_entry_tag* e = DetourPath(h);
    ASSERT_NE(e, nullptr);
    const MDB_adj_node_info_type ef = h.Adj(E, F);
    const scposn_type far{0, ExpandTestMetres(5000)};
    std::uint8_t avoidable = 9;
    ASSERT_EQ(rte_is_avoidable_detour(&h.x, 0, e, &ef, 0, &far, &avoidable), 0);
    EXPECT_EQ(avoidable, 1);
    // Vehicle 11 is closed on every link of a map whose mask does not define it.
    h.cfg.vehicle = 11;
    ASSERT_EQ(rte_is_avoidable_detour(&h.x, 0, e, &ef, 0, &far, &avoidable), 0);
    EXPECT_EQ(avoidable, 0);
    // Rejoining over the label's own link is no detour either.
    h.cfg.vehicle = 0;
    const MDB_adj_node_info_type es = h.Adj(E, S);
    ASSERT_EQ(rte_is_avoidable_detour(&h.x, 0, e, &es, 0, &far, &avoidable), 0);
    EXPECT_EQ(avoidable, 0);
}

TEST(RteDetour, DepthCountsTheLinksSinceTheRoadWasLeft)
{
    RTE_olist_entry_tag parent{}, child{};
    RTE_expand_search_type x{};
    // The parent is on the road and was reached over a link: its child off the road is 1 deep.
    parent.flags = RTE_OFLAG_AVOID_DETOUR;
    rte_set_avoid_detour_depth(&x, &parent, &child, 7);
    EXPECT_EQ(rte_detour_depth(&child.base), 1);
    rte_set_avoid_detour_depth(&x, &parent, &child, RTE_NO_ADJ);
    EXPECT_EQ(rte_detour_depth(&child.base), 0) << "a seed without a link";
    parent.flags = 0;
    rte_set_detour_depth(&parent.base, 254);
    rte_set_avoid_detour_depth(&x, &parent, &child, 7);
    EXPECT_EQ(rte_detour_depth(&child.base), 255);
    rte_set_detour_depth(&parent.base, 255);
    rte_set_avoid_detour_depth(&x, &parent, &child, 7);
    EXPECT_EQ(rte_detour_depth(&child.base), 255) << "held, never wrapped to 0";
    child.flags = RTE_OFLAG_AVOID_DETOUR;
    rte_set_avoid_detour_depth(&x, &parent, &child, 7);
    EXPECT_EQ(rte_detour_depth(&child.base), 0) << "back on the road";
}

TEST(RteDetour, AWalkFollowsTheRoadIntoTheNextTileWhenItContinuesThere)
{
    // Tile 1: the motorway from D east to the border node B1 (and, in the second case, a road
    // from Y that also ends at B1). Tile 2 (map 8): the motorway from B2 at the same place on
    // to the rejoin point R.
    const std::int32_t km = ExpandTestMetres(1000);
    for (const bool two : {false, true})
    {
        std::vector<std::pair<std::int32_t, std::int32_t>> nodes{{0, 0}, {0, 3 * km}};
        std::vector<ExpandTestLink_t> links{{{{0, 1}}, 0x47}};
        if (two)
        {
            nodes.emplace_back(km, 3 * km);
            links.push_back({{{2, 1}}, 0x47});
        }
        ExpandTestHarness_t h(nodes, links, 0, {1});
        ASSERT_EQ(h.Status(), 0);
        mdbw::NodGraphLayout_t layout;
        const mdbw::NodGraph_t tile2 = ExpandTestHarness_t::Graph(
            {{0, 3 * km}, {0, 4 * km}}, {{{{0, 1}}, 0x47}}, 0, {0}, &layout);
        ASSERT_EQ(h.AddTile(tile2), 0);
        path_node_info_type rejoin{layout.node_ids[0][1], 1000, 8, {0, 4 * km}};
        path_node_info_type departure{h.Node(0), 1000, 7, {0, 0}};
        std::uint8_t avoidable = 9;
        ASSERT_EQ(search_avoid_detour_path(&h.x, h.Tile(), &rejoin, &departure, 0, 999, &avoidable),
                  0);
        EXPECT_EQ(avoidable, two ? 0 : 1) << "3 km of road back to the departure";
    }
}

TEST(RteDetour, AMeetingOnTheRoadSoonAfterLeavingItIsRefused)
{
    for (const double metres : {4000.0, 7000.0})
    {
        ExpandTestHarness_t h = Detour(metres);
        ASSERT_EQ(h.Status(), 0);
        const RTE_olist_entry_tag* e = DetourPath(h);
        ASSERT_NE(e, nullptr);
        // The reverse search came from F along the motorway to E.
        RTE_clist_entry_tag* f = h.Closed(F, nullptr, RTE_NO_ADJ, 0, &h.Wa().rev);
        const RTE_clist_entry_tag* meeting = h.Closed(E, f, h.Link(0), 60, &h.Wa().rev);
        std::uint8_t avoidable = 9;
        ASSERT_EQ(rte_is_sol_avoidable_detour(&h.x, 0, &e->base, false, &meeting->base, &avoidable),
                  0);
        EXPECT_EQ(avoidable, metres < 6000 ? 1 : 0) << metres;
    }
}
