/*
 * Builds small routing graphs by hand, runs one label expansion on each and checks which
 * neighbours get an open label, at what cost, and which are logged as rejected. A test seeds a
 * closed parent first, then an open label arriving from it, since the open label stores the
 * parent's heap offset. Settings are changed between building the harness and expanding, because
 * building fills the configuration with its defaults. Log records reach the harness through one
 * static pointer that its destructor clears, so harnesses are used one at a time.
 */
#include "UNT/MDB/route/mdb_RteExpand.h"

#include "mdb_RteExpandTestHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
// A chain A - B - C eastwards.
ExpandTestHarness_t Chain()
{
    // Returned as an unnamed temporary so that it is built in the caller's variable. The harness
    // holds pointers to its own members and can be neither copied nor moved.
    return ExpandTestHarness_t({{0, 0}, {0, ExpandTestMetres(400)}, {0, ExpandTestMetres(800)}},
                               {{{{0, 1}}}, {{{1, 2}}}});
}

// OpenLabels drops the map index in the top byte of the id, so the comparison is with Node, not
// Id, and cannot tell two maps apart.
bool HasOpenLabelAt(ExpandTestHarness_t& h, std::uint32_t node)
{
    const auto labels = h.OpenLabels(&h.Wa().fwd);
    return std::any_of(labels.begin(), labels.end(),
                       [&](const auto& l) { return l.first == h.Node(node); });
}
} // namespace

TEST(RteExpand, TheBackAdjacencyIsAUTurnUnlessUTurnsAreAllowed)
{
    // A road from A east to B that ends there, two-way or one-way; allowed U-turns still leave
    // the one-way street's back adjacency against its direction.
    for (const std::uint8_t head : {0x23, 0x2B})
        for (const std::uint8_t allowed : {0, 1})
        {
            // Head 0x23 is speed class 3 and road class 2; 0x2B adds bit 3, which makes the link
            // one-way from A to B.
            ExpandTestHarness_t h({{0, 0}, {0, ExpandTestMetres(500)}}, {{{{0, 1}}, head}});
            ASSERT_EQ(h.Status(), 0);
            h.cfg.allow_u_turns = allowed;
            RTE_clist_entry_tag* a = h.Closed(0, nullptr, RTE_NO_ADJ, 0);
            ASSERT_NE(h.Open(0, 1, a, 100), nullptr);
            ASSERT_EQ(rte_olist_expand_root(&h.x, &h.Wa().fwd), 0);
            const bool one_way = head == 0x2B;
            EXPECT_EQ(HasOpenLabelAt(h, 0), allowed != 0 && !one_way);
            // With U-turns barred, the one-way street also logs the U-turn reason alone. With
            // U-turns allowed on the two-way road, nothing is logged.
            std::vector<std::pair<std::uint8_t, std::uint32_t>> expected;
            if (allowed == 0)
                expected.emplace_back(RTE_REJECT_U_TURN, h.Node(0));
            else if (one_way)
                expected.emplace_back(RTE_REJECT_ONE_WAY, h.Node(0));
            EXPECT_EQ(h.logged, expected) << int{head} << int{allowed};
            // The expanded label is closed.
            const RTE_seg_id_type key{h.Id(1), h.Id(0), h.Link(0)};
            EXPECT_NE(RTE_clist_find_seg(&h.Wa(), &h.Wa().fwd, key), nullptr);
        }
}

TEST(RteExpand, ASettledLabelOfTheSameKeyIsKeptOrReplaced)
{
    // The cost of the step from B to C, from an expansion without a settled label.
    std::uint32_t step = 0;
    {
        // The inner scope destroys this harness before the next is built; only the measured cost
        // outlives it.
        ExpandTestHarness_t h = Chain();
        ASSERT_EQ(h.Status(), 0);
        RTE_clist_entry_tag* a = h.Closed(0, nullptr, RTE_NO_ADJ, 0);
        ASSERT_NE(h.Open(0, 1, a, 100), nullptr);
        ASSERT_EQ(rte_olist_expand_root(&h.x, &h.Wa().fwd), 0);
        const auto labels = h.OpenLabels(&h.Wa().fwd);
        ASSERT_EQ(labels.size(), 1u);
        // The label's whole cost at C, including the 100 the label at B already carried, hence the
        // check that it exceeds 100.
        step = labels[0].second;
        ASSERT_GT(step, 100u);
    }
    // The first round is a tie with the new label, the second makes the settled one dearer by 50,
    // so it has to give way.
    for (const std::uint32_t settled : {step, step + 50})
    {
        ExpandTestHarness_t h = Chain();
        ASSERT_EQ(h.Status(), 0);
        RTE_clist_entry_tag* a = h.Closed(0, nullptr, RTE_NO_ADJ, 0);
        // The settled label (C, B, link 1) hangs below a seed at B.
        RTE_clist_entry_tag* seed = h.Closed(1, nullptr, RTE_NO_ADJ, 0);
        RTE_clist_entry_tag* x = h.Closed(2, seed, h.Link(1), settled);
        // Closed marks its label as having one live child, which is right for the seed but not for
        // this label, so the low three bits are cleared.
        x->base.state &= ~7u;
        ASSERT_NE(h.Open(0, 1, a, 100), nullptr);
        ASSERT_EQ(rte_olist_expand_root(&h.x, &h.Wa().fwd), 0);
        EXPECT_FALSE(HasOpenLabelAt(h, 2)) << "never on the open list";
        const RTE_seg_id_type key{h.Id(2), h.Id(1), h.Link(1)};
        const RTE_clist_entry_tag* found = RTE_clist_find_seg(&h.Wa(), &h.Wa().fwd, key);
        ASSERT_NE(found, nullptr);
        // Both rounds end at the same cost: the tie leaves it alone, the other lowers it from step
        // + 50 to step.
        EXPECT_EQ(found->base.cost, step) << settled;
        const auto* parent =
            static_cast<const RTE_list_entry_base_tag*>(rte_entry_at(h.Base(), found->base.parent));
        ASSERT_NE(parent, nullptr);
        // Equal: the seed's child stays; cheaper: the expanded label's closed copy is the parent.
        EXPECT_EQ(parent->cost, settled == step ? 0u : 100u);
    }
}

TEST(RteExpand, RejectedAdjacenciesCarryTheirReasons)
{
    // Junction V (node 0) with arms: A (arrival), T (toll), W (one-way towards V), C (road
    // class 4), F (ferry).
    enum
    {
        // The values index the node list in make, so both must keep the same order.
        V,
        A,
        T,
        W,
        C,
        F
    };
    const auto make = []
    {
        // Positions are (latitude, longitude): from V, A lies west, T north, W south, C east and F
        // south-east.
        const std::int32_t m = ExpandTestMetres(300);
        return ExpandTestHarness_t({{0, 0}, {0, -m}, {m, 0}, {-m, 0}, {0, m}, {-m, m}},
                                   {{{{A, V}}},
                                    {{{V, T}}, 0xA3},
                                    {{{W, V}}, 0x2B},
                                    {{{V, C}}, 0x43},
                                    {{{V, F}}, 0x23, 26}});
    };
    struct Case_t
    {
        const char* what;
        std::function<void(ExpandTestHarness_t&)> set;
        std::vector<std::pair<std::uint8_t, int>> expected;
    };
    // The way back to A is rejected in each case. W is refused for its direction until the last
    // case, where reason 17 takes the place of 20. Entry 3 of road_class_pref affects only C,
    // whose head holds road class 4.
    const std::vector<Case_t> cases = {
        {"defaults", [](ExpandTestHarness_t&) {}, {{13, A}, {20, W}}},
        {"tolls prohibited",
         [](ExpandTestHarness_t& h) { h.cfg.toll_factor = 255; },
         {{13, A}, {18, T}, {20, W}}},
        {"category 3 prohibited",
         [](ExpandTestHarness_t& h) { h.cfg.road_class_pref[3] = 255; },
         {{13, A}, {16, C}, {20, W}}},
        {"ferries prohibited",
         [](ExpandTestHarness_t& h) { h.cfg.strict_mode = 1; },
         {{13, A}, {20, W}, {19, F}}},
        {"an avoided area around T",
         [](ExpandTestHarness_t& h)
         {
             // Static because the configuration keeps its address and the expansion reads it after
             // this lambda has returned.
             static MDB_bbox_type box{};
             // The box reaches 50 m each way around T, 300 m north of V, so V and the other arms
             // lie outside it.
             const std::int32_t m = ExpandTestMetres(300), r = ExpandTestMetres(50);
             box.north = m + r;
             box.south = m - r;
             box.east = r;
             box.west = -r;
             h.cfg.avoid_areas = &box;
             h.cfg.avoid_area_count = 1;
             h.cfg.avoid_area_cost = RTE_COST_FORBIDDEN;
         },
         {{13, A}, {20, W}, {21, T}}},
        {"closed to the vehicle after an open link",
         [](ExpandTestHarness_t& h)
         {
             h.cfg.vehicle = 11;
             std::fill(std::begin(h.cfg.access_cost), std::end(h.cfg.access_cost),
                       RTE_COST_FORBIDDEN);
             h.Wa().fwd.usable_seen = 1;
         },
         {{13, A}, {17, T}, {17, W}, {17, C}, {17, F}}},
    };
    for (const Case_t& c : cases)
    {
        ExpandTestHarness_t h = make();
        ASSERT_EQ(h.Status(), 0);
        c.set(h);
        RTE_clist_entry_tag* a = h.Closed(A, nullptr, RTE_NO_ADJ, 0);
        ASSERT_NE(h.Open(A, V, a, 100), nullptr);
        ASSERT_EQ(rte_olist_expand_root(&h.x, &h.Wa().fwd), 0) << c.what;
        std::vector<std::pair<std::uint8_t, std::uint32_t>> expected;
        for (const auto& [reason, node] : c.expected)
            expected.emplace_back(reason, h.Node(static_cast<std::uint32_t>(node)));
        // Sorted on both sides, so the order of the adjacencies does not matter but a repeated or
        // extra record still fails.
        auto got = h.logged;
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected) << c.what;
        // Every arm not rejected has an open label.
        for (const int arm : {T, W, C, F})
        {
            const bool rejected = std::any_of(c.expected.begin(), c.expected.end(),
                                              [&](const auto& r) { return r.second == arm; });
            EXPECT_EQ(HasOpenLabelAt(h, static_cast<std::uint32_t>(arm)), !rejected)
                << c.what << " arm " << arm;
        }
    }
}

TEST(RteExpand, ANodeOfMoreThanThirtyAdjacenciesIsCutAndLogged)
{
    // A hub with 32 spokes; the label arrives over spoke 0.
    std::vector<std::pair<std::int32_t, std::int32_t>> nodes{{0, 0}};
    std::vector<ExpandTestLink_t> links;
    for (std::uint32_t i = 0; i < 32; ++i)
    {
        nodes.emplace_back(ExpandTestMetres(200 + 10 * i), ExpandTestMetres(300));
        // Spoke i is node i + 1, as the hub is node 0; spoke 0 is therefore node 1 below.
        links.push_back({{{i + 1, 0}}});
    }
    ExpandTestHarness_t h(nodes, links);
    ASSERT_EQ(h.Status(), 0);
    RTE_clist_entry_tag* a = h.Closed(1, nullptr, RTE_NO_ADJ, 0);
    ASSERT_NE(h.Open(1, 0, a, 100), nullptr);
    ASSERT_EQ(rte_olist_expand_root(&h.x, &h.Wa().fwd), 0);
    // This record starts with the hub's search-wide id, where the rejection records hold the far
    // node's id within its map.
    const auto cut = std::count(h.logged.begin(), h.logged.end(),
                                std::pair<std::uint8_t, std::uint32_t>{RTE_LOG_ADJS_CUT, h.Id(0)});
    EXPECT_EQ(cut, 1);
    const auto labels = h.OpenLabels(&h.Wa().fwd);
    // Of 30 adjacencies kept, the one back over spoke 0 gives no label, leaving 29; if the cut
    // dropped that one, all 30 give labels.
    EXPECT_GE(labels.size(), 29u);
    EXPECT_LE(labels.size(), 30u);
}

TEST(RteExpand, AtAMapEdgeTheRoadGoesOnInTheNextTileWithoutATurn)
{
    // Tile 1: D east to the border node B1; tile 2 (map 8): B2 at the same place east to R.
    const std::int32_t km = ExpandTestMetres(1000);
    ExpandTestHarness_t h({{0, 0}, {0, km}}, {{{{0, 1}}}}, 0, {1});
    ASSERT_EQ(h.Status(), 0);
    mdbw::NodGraphLayout_t layout;
    // Node 0 of this tile is a border node at the position of B1, which is how the two tiles meet.
    // Its layout is kept apart because the harness's Node and Id know the first tile only.
    ASSERT_EQ(h.AddTile(ExpandTestHarness_t::Graph({{0, km}, {0, 2 * km}}, {{{{0, 1}}}}, 0, {0},
                                                   &layout)),
              0);
    // A non-zero unit, so that a turn charged at the border would show in the cost.
    h.cfg.turn_cost_unit = 100;
    RTE_clist_entry_tag* d = h.Closed(0, nullptr, RTE_NO_ADJ, 0);
    ASSERT_NE(h.Open(0, 1, d, 100), nullptr);
    ASSERT_EQ(rte_olist_expand_root(&h.x, &h.Wa().fwd), 0);
    // One label, at B2 in the other map, at E's own cost: no length, no turn.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> labels;
    // Walked here rather than through OpenLabels, which would strip the map index checked below.
    RTE_open_list_iter it{};
    RTE_open_list_init_iter(&it, &h.Wa().fwd.olist);
    RTE_open_list_start_iter_least(&it);
    for (RTE_olist_entry_tag* e; (e = RTE_open_list_get_iter(&it)) != nullptr;
         RTE_open_list_incr_iter(&it))
        labels.emplace_back(e->base.node_id, e->base.cost);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_NE(labels[0].first >> 24, h.Id(0) >> 24) << "in the other map";
    EXPECT_EQ(labels[0].first & 0xFFFFFF, layout.node_ids[0][0]);
    EXPECT_EQ(labels[0].second, 100u);
}

TEST(RteExpand, BaseMapOnlyLinksAreBarredOnceTheSearchLeftThem)
{
    // On a base map (NOD flag bit 22): A east to V, then V north to T over a link of the base
    // map alone.
    const std::int32_t m = ExpandTestMetres(300);
    for (const std::uint8_t barred : {0, 1})
    {
        ExpandTestLink_t only{{{1, 2}}};
        only.base_map_only = true;
        ExpandTestHarness_t h({{0, -m}, {0, 0}, {m, 0}}, {{{{0, 1}}}, only}, 1u << 22);
        ASSERT_EQ(h.Status(), 0);
        // Makes sure the mark written into the graph arrives as bit 7 of the adjacency; without it
        // the unbarred round would pass on an ordinary link.
        ASSERT_EQ(h.Adj(1, 2).link_attr & 0x80, 0x80);
        h.cfg.use_bmap_jumps = 1;
        h.Wa().fwd.bmap_links_barred = barred;
        RTE_clist_entry_tag* a = h.Closed(0, nullptr, RTE_NO_ADJ, 0);
        ASSERT_NE(h.Open(0, 1, a, 100), nullptr);
        ASSERT_EQ(rte_olist_expand_root(&h.x, &h.Wa().fwd), 0);
        EXPECT_EQ(HasOpenLabelAt(h, 2), barred == 0);
        const auto rejected =
            std::count(h.logged.begin(), h.logged.end(),
                       std::pair<std::uint8_t, std::uint32_t>{RTE_REJECT_BMAP_LINK, h.Node(2)});
        // The flag doubles as the expected count: no record when 0, exactly one when 1.
        EXPECT_EQ(rejected, barred);
    }
}
