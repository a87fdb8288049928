#include "UNT/MDB/mdb_RteEvalSolution.h"

#include "UNT/MDB/mdb_RteExpand.h"

#include "mdb_RteSearchTestHarness.h"

#include <gtest/gtest.h>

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
