#include "UNT/MDB/route/mdb_RteEvalSolution.h"

#include "UNT/MDB/route/mdb_RteExpand.h"

#include "mdb_RteSearchTestHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{
// A diamond 0-1-3 and 0-2-3 (mirror images, so both ways around cost the same), a road on
// from 3 to 4 and one back from 0 to 5.
SearchTestGraph_t EvalDiamond()
{
    SearchTestGraph_t g;
    for (const auto& [lat, lon] : std::vector<std::pair<double, double>>{
             {0, 0}, {300, 300}, {-300, 300}, {0, 600}, {0, 900}, {0, -300}})
        g.posn.emplace_back(SearchTestMetres(lat), SearchTestMetres(lon));
    g.block.assign(g.posn.size(), 0);
    g.links = {{0, 1}, {0, 2}, {1, 3}, {2, 3}, {3, 4}, {5, 0}};
    SearchTestWrite(g);
    return g;
}

// The diamond seeded from node 0 (the start, at the end of link 5-0) to node 3 (the
// destination, at the start of link 3-4), the reverse side expanded until it has settled node 0
// both ways round.
struct EvalDiamond_t
{
    EvalDiamond_t() : g(EvalDiamond()), h(g) {}
    int Prepare()
    {
        int st = h.Seed(h.Goal(5, 1, true), h.Goal(4, 0, false));
        for (int i = 0; st == 0 && h.Settled(&h.Wa().rev, 0).size() < 2 && i < 20; ++i)
            st = rte_olist_expand_root(&h.x, &h.Wa().rev);
        return st;
    }
    // The forward side's open seed at node 0.
    RTE_olist_entry_tag* E()
    {
        RTE_olist_entry_tag* e = RTE_open_list_root(&h.Wa().fwd.olist);
        return e != nullptr && e->base.node_id == h.Id(0) ? e : nullptr;
    }
    SearchTestGraph_t g;
    SearchTestHarness_t h;
};
} // namespace

TEST(RteEvalSolution, EqualCandidatesAreCountedAndMarkedAndTheFirstIsKept)
{
    EvalDiamond_t d;
    ASSERT_EQ(d.Prepare(), 0);
    const std::vector<RTE_clist_entry_tag*> xs = d.h.Settled(&d.h.Wa().rev, 0);
    ASSERT_EQ(xs.size(), 2u);
    ASSERT_EQ(xs[0]->base.cost, xs[1]->base.cost) << "both ways round cost the same";
    RTE_olist_entry_tag* e = d.E();
    ASSERT_NE(e, nullptr);
    RTE_wa_type& w = d.h.Wa();
    ASSERT_EQ(rte_eval_solution(&w, e, true), 0);
    EXPECT_EQ(w.sol_cnt, 2);
    EXPECT_EQ(w.best_cost, e->base.cost + xs[0]->base.cost);
    EXPECT_EQ(w.sol_node, d.h.Id(0));
    const auto* first_parent = static_cast<const RTE_list_entry_base_tag*>(
        rte_entry_at(w.heap.buffer, xs[0]->base.parent));
    EXPECT_EQ(w.sol_next_node, first_parent->node_id) << "the equal second does not replace it";
    EXPECT_EQ(w.sol_prev_node, d.h.Id(5));
    for (RTE_clist_entry_tag* x : d.h.Settled(&w.rev, 0))
        EXPECT_EQ(x->base.list_state(), RTE_LIST_SOLUTION);

    // With one solution allowed the second candidate is not looked at.
    EvalDiamond_t one;
    one.h.cfg.max_solutions = 1;
    ASSERT_EQ(one.Prepare(), 0);
    ASSERT_EQ(rte_eval_solution(&one.h.Wa(), one.E(), true), 0);
    EXPECT_EQ(one.h.Wa().sol_cnt, 1);
    std::vector<std::uint32_t> states;
    for (RTE_clist_entry_tag* x : one.h.Settled(&one.h.Wa().rev, 0))
        states.push_back(x->base.list_state());
    std::sort(states.begin(), states.end());
    EXPECT_EQ(states, (std::vector<std::uint32_t>{RTE_LIST_CLOSED, RTE_LIST_SOLUTION}));
}

TEST(RteEvalSolution, PrunedHalvesMustReachThirtyStepsBack)
{
    for (const bool fwd_pruned : {false, true})
    {
        EvalDiamond_t d;
        ASSERT_EQ(d.Prepare(), 0);
        (fwd_pruned ? d.h.Wa().fwd : d.h.Wa().rev).pruned = 1;
        ASSERT_EQ(rte_eval_solution(&d.h.Wa(), d.E(), true), 0);
        EXPECT_EQ(d.h.Wa().sol_cnt, 0) << fwd_pruned;
    }
}

TEST(RteEvalSolution, HalvesOnOneLinkFromOppositeSidesAreAUTurn)
{
    // Start and destination on link 0-1, the destination further along: each side's seed at
    // node 0 arrived over that link from node 1.
    for (const std::uint8_t u_turns : {0, 1})
    {
        SearchTestGraph_t g = EvalDiamond();
        SearchTestHarness_t h(g);
        h.cfg.allow_u_turns = u_turns;
        ASSERT_EQ(h.Seed(h.Goal(0, 0.25, true), h.Goal(0, 0.75, false)), 0);
        RTE_wa_type& w = h.Wa();
        // The reverse side settles its seeds at node 1 and then at node 0.
        for (int i = 0; i < 4 && h.Settled(&w.rev, 0).empty(); ++i)
            ASSERT_EQ(rte_olist_expand_root(&h.x, &w.rev), 0);
        const std::vector<RTE_clist_entry_tag*> xs = h.Settled(&w.rev, 0);
        ASSERT_EQ(xs.size(), 1u);
        RTE_olist_entry_tag* e = RTE_open_list_root(&w.fwd.olist);
        ASSERT_EQ(e->base.node_id, h.Id(0));
        ASSERT_EQ(rte_eval_solution(&w, e, true), 0);
        EXPECT_EQ(w.sol_cnt, u_turns) << int{u_turns};
        if (u_turns != 0)
        {
            EXPECT_EQ(w.best_cost, e->base.cost + xs[0]->base.cost);
        }
    }
}

TEST(RteEvalSolution, TheRestrictionWindowHoldsBothHalvesAroundTheMeeting)
{
    EvalDiamond_t d;
    ASSERT_EQ(d.Prepare(), 0);
    RTE_wa_type& w = d.h.Wa();
    const RTE_clist_entry_tag* x = d.h.Settled(&w.rev, 0)[0];
    std::uint32_t nodes[RTE_SOL_WINDOW_NODES], links[RTE_SOL_WINDOW_NODES - 1];
    std::fill(std::begin(nodes), std::end(nodes), RTE_NO_NODE);
    std::fill(std::begin(links), std::end(links), RTE_NO_NODE);
    std::uint32_t lo = 0, hi = 0;
    ASSERT_EQ(fill_solution_restriction_list(&w, 0, &d.E()->base, nodes, links, &lo), 0);
    ASSERT_EQ(fill_solution_restriction_list(&w, 1, &x->base, nodes, links, &hi), 0);
    // Forward: the seed at 0 below its anchor at 5; reverse: 0, 1 or 2, 3 and the anchor at 4.
    EXPECT_EQ(lo, 29u);
    EXPECT_EQ(hi, 33u);
    EXPECT_EQ(nodes[29], d.h.Id(5));
    EXPECT_EQ(nodes[30], d.h.Id(0));
    EXPECT_EQ(nodes[32], d.h.Id(3));
    EXPECT_EQ(nodes[33], d.h.Id(4));
    EXPECT_EQ(links[29], d.h.Adj(5, 0).link_ref);
    EXPECT_EQ(links[32], d.h.Adj(4, 3).link_ref);
    EXPECT_EQ(links[28], RTE_NO_NODE);
    EXPECT_EQ(links[33], RTE_NO_NODE);
    // A seed restarted from a key has no step below its anchor.
    RTE_olist_entry_tag* seed = nullptr;
    ASSERT_EQ(
        RTE_init_clist_goal_entry(&w, &w.fwd, {d.h.Id(1), d.h.Id(0), x->base.adj_id()}, &seed), 0);
    EXPECT_EQ(fill_solution_restriction_list(&w, 0, &seed->base, nodes, links, &lo), 3);
}

namespace
{
// A ladder of two rows and seven columns 300 m apart, split at column 3 into a west and an
// east tile whose border nodes (0,3) and (1,3) lie in both. Each tile also holds the row-0
// link on the other side of (0,3); with `ban` 1 both forbid going straight through (0,3) from
// (0,2) to (0,4), with 2 only the west tile does (the ban's via is each graph's last node).
// Nodes (row, column):
// west 0 (0,0), 1 (0,1), 2 (0,2), 3 (1,0), 4 (1,1), 5 (1,2), 6 (1,3), 7 (0,4), 8 (0,3);
// east 0 (0,4), 1 (0,5), 2 (0,6), 3 (1,3), 4 (1,4), 5 (1,5), 6 (1,6), 7 (0,2), 8 (0,3).
struct EdgeTiles_t
{
    explicit EdgeTiles_t(int ban)
    {
        const auto tile = [&ban](SearchTestGraph_t& g, std::vector<std::pair<int, int>> cells,
                                 std::vector<SearchTestLink_t> links, SearchTestBan_t b)
        {
            for (const auto& [r, c] : cells)
                g.posn.emplace_back(SearchTestMetres(r * 300.0), SearchTestMetres(c * 300.0));
            g.block.assign(g.posn.size(), 0);
            g.links = std::move(links);
            g.border = {8, g.posn[6].second == g.posn[8].second ? 6u : 3u};
            if (ban)
                g.bans = {b};
            g.nod_flags = 2;
            SearchTestWrite(g);
        };
        tile(west, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {0, 4}, {0, 3}},
             {{0, 1},
              {1, 2},
              {2, 8},
              {3, 4},
              {4, 5},
              {5, 6},
              {0, 3},
              {1, 4},
              {2, 5},
              {8, 6},
              {8, 7}},
             {2, 8, 7});
        if (ban == 2)
            ban = 0;
        east.map_id = 8;
        tile(east, {{0, 4}, {0, 5}, {0, 6}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {0, 2}, {0, 3}},
             {{8, 0}, {0, 1}, {1, 2}, {3, 4}, {4, 5}, {5, 6}, {0, 4}, {1, 5}, {2, 6}, {7, 8}},
             {7, 8, 0});
        h = std::make_unique<SearchTestHarness_t>(west);
        h->AddTile(east);
    }
    // From the middle of the west tile's first link to the middle of the east tile's (0,5)-(0,6).
    int Seed() { return h->Seed(h->Goal(0, 0.5, true), h->Goal(2, 0.5, false, 1)); }
    // The search-wide id of a node of a tile (0 west, 1 east).
    std::uint32_t Id(std::size_t tile, std::uint32_t node)
    {
        const std::int16_t idx =
            RTE_get_map_cache_idx(h->Wa().map_cache, tile == 0 ? west.map_id : east.map_id);
        return static_cast<std::uint32_t>(idx) << 24 | (tile == 0 ? west : east).node_id[node];
    }
    // The settled label of a side at a node whose parent stands at another node (ids).
    const RTE_list_entry_base_tag* Label(RTE_srch_wa_type* s, std::uint32_t node,
                                         std::uint32_t parent)
    {
        RTE_wa_type& w = h->Wa();
        for (RTE_clist_entry_tag* c = rte_clist_find_first_node(&w, s, node); c != nullptr;
             c = rte_clist_find_next_node(&w, s, node, c))
        {
            const auto* p = static_cast<const RTE_list_entry_base_tag*>(
                rte_entry_at(w.heap.buffer, c->base.parent));
            if (p != nullptr && p->node_id == parent)
                return &c->base;
        }
        return nullptr;
    }
    // The (row, column) cells of the route, a node doubled at the border once.
    std::vector<std::pair<int, int>> Route()
    {
        RTE_wa_type& w = h->Wa();
        std::vector<std::uint32_t> ids;
        const RTE_clist_entry_tag* f =
            RTE_clist_find_seg(&w, &w.fwd, {w.sol_node, w.sol_prev_node, w.sol_fwd_adj});
        const RTE_clist_entry_tag* r =
            RTE_clist_find_seg(&w, &w.rev, {w.sol_node, w.sol_next_node, w.sol_rev_adj});
        if (f == nullptr || r == nullptr)
            return {};
        const auto parent = [&w](const RTE_list_entry_base_tag* e) {
            return static_cast<const RTE_list_entry_base_tag*>(
                rte_entry_at(w.heap.buffer, e->parent));
        };
        for (const RTE_list_entry_base_tag* e = &f->base; e != nullptr; e = parent(e))
            ids.insert(ids.begin(), e->node_id);
        for (const RTE_list_entry_base_tag* e = parent(&r->base); e != nullptr; e = parent(e))
            ids.push_back(e->node_id);
        std::vector<std::pair<int, int>> cells;
        for (const std::uint32_t id : ids)
        {
            const SearchTestGraph_t& g = (id >> 24) == (Id(0, 0) >> 24) ? west : east;
            for (std::size_t i = 0; i < g.node_id.size(); ++i)
                if (g.node_id[i] == (id & 0xFFFFFF))
                {
                    const std::pair<int, int> cell{
                        static_cast<int>(g.posn[i].first / SearchTestMetres(300.0) + 0.5),
                        static_cast<int>(g.posn[i].second / SearchTestMetres(300.0) + 0.5)};
                    if (cells.empty() || cells.back() != cell)
                        cells.push_back(cell);
                }
        }
        return cells;
    }
    SearchTestGraph_t west, east;
    std::unique_ptr<SearchTestHarness_t> h;
};
} // namespace

TEST(RteEvalSolution, ANodeDoubledAtAMapEdgeStandsOnceInTheWindowInTheMeetingsMap)
{
    EdgeTiles_t t(0);
    ASSERT_EQ(t.Seed(), 0);
    RTE_wa_type& w = t.h->Wa();
    for (int i = 0; i < 200 && RTE_open_list_root(&w.fwd.olist) != nullptr; ++i)
        ASSERT_EQ(rte_olist_expand_root(&t.h->x, &w.fwd), 0);
    for (int i = 0; i < 200 && RTE_open_list_root(&w.rev.olist) != nullptr; ++i)
        ASSERT_EQ(rte_olist_expand_root(&t.h->x, &w.rev), 0);
    std::uint32_t nodes[RTE_SOL_WINDOW_NODES], links[RTE_SOL_WINDOW_NODES - 1];
    const auto fill = [&](std::uint8_t side, const RTE_list_entry_base_tag* e, std::uint32_t* end)
    {
        std::fill(std::begin(nodes), std::end(nodes), RTE_NO_NODE);
        std::fill(std::begin(links), std::end(links), RTE_NO_NODE);
        return fill_solution_restriction_list(&w, side, e, nodes, links, end);
    };
    const auto link = [&](std::size_t tile, std::uint32_t a, std::uint32_t b)
    { return t.h->Adj(a, b, tile).link_ref & RTE_NO_ADJ; };
    std::uint32_t end = 0;

    // Forward at (0,4) east over (0,3) east and west from (0,2) west: (0,2) is named in the east
    // tile, which holds its link to (0,3), and the west copy of (0,3) is gone.
    const RTE_list_entry_base_tag* f = t.Label(&w.fwd, t.Id(1, 0), t.Id(1, 8));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(fill(0, f, &end), 0);
    EXPECT_EQ(nodes[30], t.Id(1, 0));
    EXPECT_EQ(nodes[29], t.Id(1, 8));
    EXPECT_EQ(nodes[28], t.Id(1, 7));
    EXPECT_EQ(nodes[27], t.Id(0, 1));
    EXPECT_EQ(links[29], link(1, 8, 0));
    EXPECT_EQ(links[28], link(1, 7, 8));
    EXPECT_EQ(links[27], link(0, 1, 2));
    // The seed at (0,1) over its anchor (0,0), then nothing.
    EXPECT_EQ(end, 26u);
    EXPECT_EQ(nodes[26], t.Id(0, 0));
    EXPECT_EQ(nodes[25], RTE_NO_NODE);
    EXPECT_EQ(links[25], RTE_NO_NODE);

    // Reverse at (0,2) west from (0,3) both copies and (0,4) east: (0,4) is named in the west.
    const RTE_list_entry_base_tag* r = t.Label(&w.rev, t.Id(0, 2), t.Id(0, 8));
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(fill(1, r, &end), 0);
    EXPECT_EQ(nodes[30], t.Id(0, 2));
    EXPECT_EQ(nodes[31], t.Id(0, 8));
    EXPECT_EQ(nodes[32], t.Id(0, 7));
    EXPECT_EQ(nodes[33], t.Id(1, 1));
    EXPECT_EQ(links[30], link(0, 2, 8));
    EXPECT_EQ(links[31], link(0, 8, 7));
    EXPECT_EQ(links[32], link(1, 0, 1));
    EXPECT_EQ(end, 34u);
    EXPECT_EQ(nodes[34], t.Id(1, 2));
    EXPECT_EQ(nodes[35], RTE_NO_NODE);

    // Over (1,3), whose links on the far side the near tile does not hold, both copies stay.
    const RTE_list_entry_base_tag* g = t.Label(&w.fwd, t.Id(1, 4), t.Id(1, 3));
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(fill(0, g, &end), 0);
    EXPECT_EQ(nodes[29], t.Id(1, 3));
    EXPECT_EQ(nodes[28], t.Id(0, 6));
    EXPECT_EQ(links[28], RTE_NO_NODE);
}

TEST(RteEvalSolution, ATurnBanOverANodeDoubledAtAMapEdgeIsGoneRound)
{
    EdgeTiles_t open(0), banned(1);
    ASSERT_EQ(open.Seed(), 0);
    ASSERT_EQ(open.h->Resume(), 0);
    ASSERT_EQ(banned.Seed(), 0);
    ASSERT_EQ(banned.h->Resume(), 0);
    using Cells_t = std::vector<std::pair<int, int>>;
    EXPECT_EQ(open.Route(), (Cells_t{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}}));
    const Cells_t route = banned.Route();
    ASSERT_FALSE(route.empty());
    const Cells_t banned_turn{{0, 2}, {0, 3}, {0, 4}};
    EXPECT_EQ(std::search(route.begin(), route.end(), banned_turn.begin(), banned_turn.end()),
              route.end())
        << "straight through the banned turn at the border";
    EXPECT_GT(banned.h->Wa().best_cost, open.h->Wa().best_cost);
}

TEST(RteEvalSolution, ATurnBanOverANodeDoubledAtAMapEdgeHoldsOnTheJumpBetweenItsCopies)
{
    // Each side searched on its own, so that no meeting judges the turn: no label goes on from
    // (0,2) over either copy of (0,3) to (0,4), with the ban in both tiles or only in the west
    // one, which the forward side leaves at the border and the reverse side enters.
    for (const int ban : {1, 2})
    {
        SCOPED_TRACE(ban);
        EdgeTiles_t t(ban);
        ASSERT_EQ(t.Seed(), 0);
        RTE_wa_type& w = t.h->Wa();
        for (int i = 0; i < 200 && RTE_open_list_root(&w.fwd.olist) != nullptr; ++i)
            ASSERT_EQ(rte_olist_expand_root(&t.h->x, &w.fwd), 0);
        for (int i = 0; i < 200 && RTE_open_list_root(&w.rev.olist) != nullptr; ++i)
            ASSERT_EQ(rte_olist_expand_root(&t.h->x, &w.rev), 0);
        // A label of a side at the first node whose chain of parents runs over the others.
        const auto chain = [&](RTE_srch_wa_type* s, std::vector<std::uint32_t> ids)
        {
            for (RTE_clist_entry_tag* c = rte_clist_find_first_node(&w, s, ids[0]); c != nullptr;
                 c = rte_clist_find_next_node(&w, s, ids[0], c))
            {
                const RTE_list_entry_base_tag* e = &c->base;
                std::size_t k = 1;
                for (; k < ids.size() && e != nullptr; ++k)
                {
                    e = static_cast<const RTE_list_entry_base_tag*>(
                        rte_entry_at(w.heap.buffer, e->parent));
                    if (e == nullptr || e->node_id != ids[k])
                        break;
                }
                if (k == ids.size())
                    return true;
            }
            return false;
        };
        // Neither side goes straight through over the border, nor within a tile holding the
        // ban; (0,4) east is still reached the way round.
        EXPECT_FALSE(chain(&w.fwd, {t.Id(1, 0), t.Id(1, 8), t.Id(0, 8), t.Id(0, 2)}));
        EXPECT_FALSE(chain(&w.fwd, {t.Id(0, 7), t.Id(0, 8), t.Id(0, 2)}));
        EXPECT_FALSE(chain(&w.rev, {t.Id(0, 2), t.Id(0, 8), t.Id(1, 8), t.Id(1, 0)}));
        if (ban == 1)
        {
            EXPECT_FALSE(chain(&w.rev, {t.Id(1, 7), t.Id(1, 8), t.Id(1, 0)}));
        }
        EXPECT_NE(rte_clist_find_first_node(&w, &w.fwd, t.Id(1, 0)), nullptr);
    }
}

TEST(RteSearchSeeds, ASeedCostsItsShareOfTheLinkInTheCostKind)
{
    SearchTestGraph_t g = EvalDiamond();
    SearchTestHarness_t h(g);
    // Link 0-1 is 424 m; the start lies a quarter along it.
    MDB_rte_goal_type start = h.Goal(0, 0.25, true);
    const MDB_rte_goal_type dest = h.Goal(4, 0.5, false);
    const std::uint32_t len = h.Adj(0, 1).dist;
    ASSERT_NEAR(len, 424, 2);
    start.end_cost2 = 3;
    // Limit code 7: the time factor of the speed class.
    start.flags |= 7u << 15 | 7u << 22;
    struct Case_t
    {
        std::uint8_t kind;
        std::uint32_t node;
        std::uint32_t cost;
    };
    const std::uint32_t t = h.cost.time_factor[start.flags >> 12 & 7];
    for (const Case_t& c : {Case_t{0, 0, (len + 2) / 4}, Case_t{0, 1, len * 3 / 4 + 3 * 27},
                            Case_t{1, 0, rte_cost_seconds(t, (len + 2) / 4)}})
    {
        h.cfg.calc_mode = c.kind;
        h.cfg.heur_speed = 27;
        ASSERT_EQ(h.Seed(start, dest), 0);
        RTE_wa_type& w = h.Wa();
        release_olist_entries(&w, &w.fwd);
        RTE_olist_entry_tag* o = nullptr;
        ASSERT_EQ(RTE_init_goal_entry(&w, &w.fwd, g.node_id[c.node], &o), 0);
        EXPECT_NEAR(o->base.cost, c.cost, 1) << int{c.kind} << " at " << c.node;
        // The anchor at the link's other end, the seed's adjacency the link.
        const auto* a = static_cast<const RTE_list_entry_base_tag*>(
            rte_entry_at(w.heap.buffer, o->base.parent));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->node_id, h.Id(c.node == 0 ? 1 : 0));
        EXPECT_EQ(a->list_state(), RTE_LIST_ANCHOR);
        EXPECT_EQ(o->base.adj_id(), h.Adj(0, 1).link_ref);
        EXPECT_NE(o->flags & RTE_OFLAG_SEED_LABEL, 0u);
        EXPECT_EQ((o->flags & RTE_OFLAG_LINK_DIR) != 0, c.node == 1);
        // The estimate: the octagonal distance to the destination, scaled in kind 1.
        const scposn_type at{g.posn[c.node].first, g.posn[c.node].second};
        const std::uint32_t oct = rte_octagonal_distance(0x7FFFFFFF, &at, &dest.posn);
        EXPECT_EQ(o->estimate,
                  c.kind == 0 ? oct : (std::uint64_t{oct} * h.x.est_time_factor / 512 + 1) / 2);
    }
    // A node off the link seeds nothing.
    RTE_olist_entry_tag* o = nullptr;
    EXPECT_EQ(RTE_init_goal_entry(&h.Wa(), &h.Wa().fwd, g.node_id[3], &o), 1);
    EXPECT_EQ(o, nullptr);
}
