#include "UNT/MDB/route/mdb_RteSearch.h"

#include "mdb_RteSearchTestHarness.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace
{
// A graph of one block from positions in metres and links.
SearchTestGraph_t SearchFixture(const std::vector<std::pair<double, double>>& metres,
                                const std::vector<SearchTestLink_t>& links,
                                const std::vector<SearchTestBan_t>& bans = {})
{
    SearchTestGraph_t g;
    // Multi-link restrictions, judged where the two searches meet.
    g.nod_flags = bans.empty() ? 0 : 2;
    for (const auto& [lat, lon] : metres)
        g.posn.emplace_back(SearchTestMetres(lat), SearchTestMetres(lon));
    g.block.assign(metres.size(), 0);
    g.links = links;
    g.bans = bans;
    SearchTestWrite(g);
    return g;
}

struct SearchCase_t
{
    std::uint32_t start_link;
    double start_share;
    std::uint32_t dest_link;
    double dest_share;
};

// The search's cost between the two end points and the brute force's over the same graph.
std::pair<std::uint64_t, std::uint64_t> SearchBoth(SearchTestGraph_t& g, const SearchCase_t& c)
{
    SearchTestHarness_t h(g);
    const MDB_rte_goal_type s = h.Goal(c.start_link, c.start_share, true);
    const MDB_rte_goal_type d = h.Goal(c.dest_link, c.dest_share, false);
    const SearchTestCsr_t csr = h.Csr();
    const std::uint64_t ref =
        SearchTestBruteForce(csr, h.Ends(s, c.start_link), h.Ends(d, c.dest_link), g.bans);
    const int st = h.Run(s, d);
    if (st != 0)
        return {0x100000000ull + static_cast<std::uint32_t>(st), ref};
    // The route found costs, walked over its own links, what the search says it costs.
    EXPECT_EQ(h.WalkedCost(csr, h.Ends(s, c.start_link), h.Ends(d, c.dest_link)), h.Wa().best_cost)
        << c.start_link << " -> " << c.dest_link;
    return {h.Wa().best_cost, ref};
}
} // namespace

TEST(RteSearch, FixtureRoutesEqualTheBruteForce)
{
    // A T junction: A-B-C along the road, D off B.
    SearchTestGraph_t t = SearchFixture({{0, 0}, {0, 300}, {0, 600}, {300, 300}},
                                        {{0, 1, 0x23}, {1, 2, 0x23}, {1, 3, 0x14}});
    // A one-way loop of four nodes (clockwise) with a two-way spur at its first node.
    SearchTestGraph_t loop =
        SearchFixture({{0, 0}, {0, 400}, {400, 400}, {400, 0}, {-300, 0}},
                      {{0, 1, 0x2B}, {1, 2, 0x2B}, {2, 3, 0x2B}, {3, 0, 0x2B}, {4, 0, 0x23}});
    for (const auto& [g, c] : std::vector<std::pair<SearchTestGraph_t*, SearchCase_t>>{
             {&t, {0, 0.5, 2, 0.5}},
             {&t, {2, 0.25, 0, 0.75}},
             {&t, {0, 0.2, 1, 0.9}},
             // Against the loop's direction the route goes all the way round.
             {&loop, {1, 0.5, 0, 0.5}},
             {&loop, {0, 0.5, 1, 0.5}},
             {&loop, {4, 0.5, 2, 0.3}},
             {&loop, {2, 0.5, 4, 0.1}},
         })
    {
        const auto [ours, ref] = SearchBoth(*g, c);
        EXPECT_NE(ref, ~0ull);
        EXPECT_EQ(ours, ref) << c.start_link << " -> " << c.dest_link;
    }
}

TEST(RteSearch, AForbiddenTurnOfAGridIsGoneRound)
{
    // A 3 x 3 grid 300 m apart, the centre (node 8) last; no turn from the west arm (3) over
    // the centre to the north arm (1).
    std::vector<std::pair<double, double>> pos;
    for (const auto& [r, c] :
         {std::pair{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {1, 1}})
        pos.emplace_back(r * 300.0, c * 300.0);
    const std::vector<SearchTestLink_t> links{{0, 1}, {1, 2}, {0, 3}, {2, 4}, {3, 5}, {4, 7},
                                              {5, 6}, {6, 7}, {1, 8}, {3, 8}, {8, 4}, {8, 6}};
    std::vector<SearchTestLink_t> two_way = links;
    for (SearchTestLink_t& l : two_way)
        l.head = 0x23;
    SearchTestGraph_t open = SearchFixture(pos, two_way);
    SearchTestGraph_t banned = SearchFixture(pos, two_way, {{3, 8, 1}});
    // From the west arm's link (3-8) to the north arm's (1-8): straight through the centre
    // unless the turn is banned.
    const SearchCase_t c{9, 0.5, 8, 0.5};
    const auto [free_cost, free_ref] = SearchBoth(open, c);
    const auto [cost, ref] = SearchBoth(banned, c);
    EXPECT_EQ(free_cost, free_ref);
    EXPECT_EQ(cost, ref);
    EXPECT_GT(cost, free_cost) << "the ban makes the route go round";
}

namespace
{
// Boost.Graph's Dijkstra over the CSR, with a source vertex joined to the start ends anew for
// each query; the destination's ends are added to the distances found.
class SearchBoost_t
{
public:
    explicit SearchBoost_t(const SearchTestCsr_t& csr)
        : mN(static_cast<std::uint32_t>(csr.offsets.size() - 1)), mGraph(mN + 1), mDist(mN + 1)
    {
        for (std::uint32_t u = 0; u < mN; ++u)
            for (std::uint32_t k = csr.offsets[u]; k < csr.offsets[u + 1]; ++k)
                boost::add_edge(u, csr.target[k], csr.weight[k], mGraph);
    }
    // Runs from the start ends; Cost then gives the cost to a destination's ends.
    void From(const std::vector<SearchTestEnd_t>& starts)
    {
        boost::clear_out_edges(mN, mGraph);
        for (const SearchTestEnd_t& s : starts)
            boost::add_edge(mN, s.node, s.cost, mGraph);
        boost::dijkstra_shortest_paths(mGraph, mN, boost::distance_map(mDist.data()));
    }
    std::uint64_t Cost(const std::vector<SearchTestEnd_t>& dests) const
    {
        std::uint64_t best = ~0ull;
        for (const SearchTestEnd_t& t : dests)
            if (mDist[t.node] != std::numeric_limits<std::uint64_t>::max())
                best = std::min(best, mDist[t.node] + t.cost);
        return best;
    }

private:
    using Graph_t =
        boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                              boost::property<boost::edge_weight_t, std::uint64_t>>;
    std::uint32_t mN;
    Graph_t mGraph;
    std::vector<std::uint64_t> mDist;
};
} // namespace

TEST(RteSearch, PlainModeCostsOfAGeneratedGridEqualBoostGraphs)
{
    // 25 blocks of 10 x 10 nodes; 20 start points, each with 10 destinations, at the first
    // nodes of links within a block, the destination's link at most six rows and columns
    // from the start's, so that most routes cross block borders and the searches stay small.
    constexpr std::uint32_t kSide = 50;
    SearchTestGraph_t g = SearchTestGrid(kSide, kSide, 7);
    SearchTestHarness_t h(g, 1u << 20);
    const SearchTestCsr_t csr = h.Csr();
    SearchBoost_t boost_ref(csr);
    std::vector<std::uint32_t> inner;
    for (std::uint32_t i = 0; i < g.links.size(); ++i)
        if (g.block[g.links[i].from] == g.block[g.links[i].to])
            inner.push_back(i);
    const auto near = [&](std::uint32_t a, std::uint32_t b)
    {
        const auto row = [&](std::uint32_t l) { return static_cast<int>(g.links[l].from / kSide); };
        const auto col = [&](std::uint32_t l) { return static_cast<int>(g.links[l].from % kSide); };
        return std::abs(row(a) - row(b)) <= 6 && std::abs(col(a) - col(b)) <= 6 && a != b;
    };
    std::mt19937 rng(11);
    std::uniform_int_distribution<std::size_t> pick(0, inner.size() - 1);
    std::uint32_t equal = 0;
    for (int q = 0; q < 20; ++q)
    {
        const std::uint32_t a = inner[pick(rng)];
        const MDB_rte_goal_type s = h.Goal(a, 0, true);
        boost_ref.From(h.Ends(s, a));
        for (int k = 0; k < 10; ++k)
        {
            std::uint32_t b = inner[pick(rng)];
            while (!near(a, b))
                b = inner[pick(rng)];
            const MDB_rte_goal_type d = h.Goal(b, 0, false);
            ASSERT_EQ(h.Run(s, d), 0) << a << " -> " << b;
            const std::uint64_t ref = boost_ref.Cost(h.Ends(d, b));
            const std::uint64_t walked = h.WalkedCost(csr, h.Ends(s, a), h.Ends(d, b));
            EXPECT_EQ(h.Wa().best_cost, ref) << a << " -> " << b;
            EXPECT_EQ(walked, ref) << a << " -> " << b;
            equal += h.Wa().best_cost == ref && walked == ref ? 1 : 0;
        }
    }
    EXPECT_EQ(equal, 200u);
}

TEST(RteSearch, TheDecodedAdjacenciesOfAGeneratedGridAreItsLinks)
{
    // Every link each way it may be travelled (a one-way link from its first node only), over
    // the link record of the node's block (a link between blocks has one in each), with its
    // speed class and its straight length at the graph's resolution of 256 semicircles.
    SearchTestGraph_t g = SearchTestGrid(30, 30, 13);
    SearchTestHarness_t h(g, 1u << 20);
    using Adj_t = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, int>;
    std::set<Adj_t> want, got;
    std::map<std::pair<std::uint32_t, std::uint32_t>, double> metres;
    std::uint32_t ref = 1000;
    for (const SearchTestLink_t& l : g.links)
    {
        const std::uint32_t at_from = ref++;
        const std::uint32_t at_to = g.block[l.from] == g.block[l.to] ? at_from : ref++;
        const int speed = l.head & 7;
        want.emplace(l.from, l.to, at_from, speed);
        if ((l.head & 8) == 0 || g.block[l.from] != g.block[l.to])
            want.emplace(l.to, l.from, at_to, speed);
        const auto& [lat1, lon1] = g.posn[l.from];
        const auto& [lat2, lon2] = g.posn[l.to];
        const double m =
            std::hypot(double(lat2) - lat1, double(lon2) - lon1) * 40076594.0 / 4294967296.0;
        metres[{l.from, l.to}] = metres[{l.to, l.from}] = m;
    }
    std::unordered_map<std::uint32_t, std::uint32_t> index;
    for (std::uint32_t i = 0; i < g.node_id.size(); ++i)
        index[g.node_id[i]] = i;
    for (std::uint32_t i = 0; i < g.node_id.size(); ++i)
    {
        MDB_rte_node_block_type block{};
        MDB_rte_node_info_type info{};
        info.node_id = g.node_id[i];
        MDB_adj_node_info_type adjs[30];
        std::uint32_t count = 0;
        ASSERT_EQ(RTE_get_node_info(h.Nod(), &block, &info, nullptr), 0);
        ASSERT_EQ(RTE_get_node_adj_list(h.Nod(), nullptr, &info, &block, 0, adjs, 30, &count,
                                        nullptr, nullptr, nullptr, 0),
                  0);
        for (std::uint32_t k = 0; k < count; ++k)
        {
            const MDB_adj_node_info_type& a = adjs[k];
            ASSERT_EQ(index.count(a.node_id), 1u);
            const std::uint32_t to = index[a.node_id];
            if ((a.adj_flags & 2) == 0)
                got.emplace(i, to, a.link_ref & RTE_NO_ADJ,
                            static_cast<int>(a.adj_flags >> 14 & 7));
            const double m = metres[{i, to}];
            EXPECT_NEAR(m, a.dist, 1.7) << i << " -> " << to;
        }
    }
    EXPECT_EQ(got, want);
}

namespace
{
// A road of three nodes 300 m apart, A-B-C, and a spur from A.
SearchTestGraph_t SearchLine()
{
    return SearchFixture({{0, 0}, {0, 300}, {0, 600}, {300, 0}},
                         {{0, 1, 0x23}, {1, 2, 0x23}, {3, 0, 0x23}});
}
} // namespace

TEST(RteSearch, ProgressRisesToTheLimitAndIsNotComputedWithoutACallback)
{
    SearchTestGraph_t g = SearchTestGrid(20, 20, 3);
    SearchTestHarness_t h(g, 1u << 20);
    // The estimate gives the first phase its percent.
    h.cfg.heur_speed = 27;
    const MDB_rte_goal_type s = h.Goal(0, 0.5, true), d = h.Goal(700, 0.5, false);
    ASSERT_EQ(h.Run(s, d), 0);
    EXPECT_EQ(h.Wa().progress, 0) << "nothing computed without a callback";
    std::vector<std::pair<std::uint8_t, std::uint8_t>> before, after;
    h.progress = [&](std::uint8_t kind, std::uint8_t percent)
    {
        EXPECT_EQ(kind, RTE_PROGRESS_SEARCH);
        (h.Wa().sol_cnt == 0 ? before : after).emplace_back(kind, percent);
        return 1;
    };
    h.cfg.extra_iter_limit = 4;
    ASSERT_EQ(h.Run(s, d), 0);
    ASSERT_FALSE(before.empty());
    EXPECT_GT(before.back().second, 0);
    for (const auto& [kind, percent] : before)
        EXPECT_LE(percent, 80);
    // After the first solution each of the four extra iterations adds a quarter of the last
    // 20 percent.
    ASSERT_FALSE(after.empty());
    EXPECT_LE(after.size(), 4u);
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].second, 85 + 5 * i);
    // Without extra iterations the first solution ends the search.
    h.cfg.extra_iter_limit = 0;
    after.clear();
    ASSERT_EQ(h.Run(s, d), 0);
    EXPECT_EQ(h.Wa().sol_cnt, 1);
    EXPECT_TRUE(after.empty());
}

TEST(RteSearch, ASolutionBelowBothRootsEndsTheSearchAtOnce)
{
    SearchTestGraph_t g = SearchLine();
    SearchTestHarness_t h(g);
    // Start and destination 30 m either side of B: the seeds at A and C cost more than the
    // solution at B.
    std::uint32_t calls_after = 0;
    h.progress = [&](std::uint8_t, std::uint8_t)
    {
        calls_after += h.Wa().sol_cnt != 0 ? 1 : 0;
        return 1;
    };
    ASSERT_EQ(h.Run(h.Goal(0, 0.9, true), h.Goal(1, 0.1, false)), 0);
    EXPECT_EQ(h.Wa().sol_cnt, 1);
    EXPECT_EQ(calls_after, 0u);
    EXPECT_EQ(h.Path(), (std::vector<std::uint32_t>{1}));
}

TEST(RteSearch, TheSolutionLimitEndsTheSearch)
{
    SearchTestGraph_t g = SearchTestGrid(20, 20, 5);
    SearchTestHarness_t h(g, 1u << 20);
    const MDB_rte_goal_type s = h.Goal(3, 0.5, true), d = h.Goal(600, 0.5, false);
    ASSERT_EQ(h.Run(s, d), 0);
    const std::uint8_t all = h.Wa().sol_cnt;
    ASSERT_GT(all, 3);
    for (const std::uint8_t limit : {1, 3})
    {
        h.cfg.max_solutions = limit;
        ASSERT_EQ(h.Run(s, d), 0);
        EXPECT_EQ(h.Wa().sol_cnt, limit);
        EXPECT_FALSE(RTE_open_list_is_empty(&h.Wa().fwd.olist) &&
                     RTE_open_list_is_empty(&h.Wa().rev.olist));
    }
}

TEST(RteSearch, AReverseSideThatRunsDryGivesNoRouteTheSecondTime)
{
    // The destination lies on a road of its own, apart from the start's grid.
    SearchTestGraph_t g = SearchFixture(
        {{0, 0}, {0, 300}, {300, 0}, {300, 300}, {600, 0}, {600, 300}, {5000, 0}, {5000, 300}},
        {{0, 1}, {0, 2}, {1, 3}, {2, 3}, {2, 4}, {3, 5}, {4, 5}, {6, 7}});
    SearchTestHarness_t h(g);
    h.cfg.dir_switch = 2;
    ASSERT_EQ(h.Run(h.Goal(0, 0.5, true), h.Goal(7, 0.5, false)), 3);
    EXPECT_TRUE(RTE_open_list_is_empty(&h.Wa().rev.olist));
    EXPECT_FALSE(RTE_open_list_is_empty(&h.Wa().fwd.olist)) << "the forward side was not run dry";
}

TEST(RteSearch, ACancelledSearchGoesOnFromItsLists)
{
    SearchTestGraph_t g = SearchTestGrid(20, 20, 9);
    SearchTestHarness_t h(g, 1u << 20);
    const MDB_rte_goal_type s = h.Goal(10, 0.3, true), d = h.Goal(650, 0.6, false);
    ASSERT_EQ(h.Run(s, d), 0);
    const std::uint32_t cost = h.Wa().best_cost;
    std::uint32_t calls = 0;
    h.progress = [&](std::uint8_t, std::uint8_t) { return ++calls == 20 ? 0 : 1; };
    ASSERT_EQ(h.Run(s, d), 1);
    EXPECT_EQ(calls, 20u);
    EXPECT_EQ(h.Wa().sol_cnt, 0);
    ASSERT_EQ(h.Resume(), 0);
    EXPECT_EQ(h.Wa().best_cost, cost);
}

TEST(RteSearch, OutOfMemoryWithoutASolutionGivesTwo)
{
    SearchTestGraph_t g = SearchTestGrid(30, 30, 4);
    SearchTestHarness_t h(g, 8 * 1024);
    EXPECT_EQ(h.Run(h.Goal(0, 0.5, true), h.Goal(1700, 0.5, false)), 2);
}

TEST(RteSearch, ARouteOverTwoTilesCostsWhatItCostsOnOne)
{
    // A ladder of two rows and seven columns 300 m apart; split at column 3 into two tiles
    // whose border nodes (column 3) lie in both.
    const auto ladder = [](std::uint32_t first, std::uint32_t last, bool verticals_at_first)
    {
        SearchTestGraph_t g;
        for (std::uint32_t r = 0; r < 2; ++r)
            for (std::uint32_t c = first; c <= last; ++c)
                g.posn.emplace_back(SearchTestMetres(r * 300.0), SearchTestMetres(c * 300.0));
        const std::uint32_t w = last - first + 1;
        g.block.assign(g.posn.size(), 0);
        for (std::uint32_t r = 0; r < 2; ++r)
            for (std::uint32_t c = 0; c + 1 < w; ++c)
                g.links.push_back({r * w + c, r * w + c + 1, static_cast<std::uint8_t>(0x22 + r)});
        for (std::uint32_t c = verticals_at_first ? 0 : 1; c < w; ++c)
            g.links.push_back({c, w + c, 0x23});
        return g;
    };
    SearchTestGraph_t one = ladder(0, 6, true);
    SearchTestWrite(one);
    SearchTestGraph_t west = ladder(0, 3, true), east = ladder(3, 6, false);
    west.border = {3, 7};
    east.border = {0, 4};
    east.map_id = 8;
    SearchTestWrite(west);
    SearchTestWrite(east);

    // From the middle of the first row's first link to the middle of the second row's last.
    SearchTestHarness_t h1(one);
    ASSERT_EQ(h1.Run(h1.Goal(0, 0.5, true), h1.Goal(11, 0.5, false)), 0);
    SearchTestHarness_t h2(west);
    h2.AddTile(east);
    ASSERT_EQ(h2.Run(h2.Goal(0, 0.5, true), h2.Goal(5, 0.5, false, 1)), 0);
    EXPECT_EQ(h2.Wa().best_cost, h1.Wa().best_cost);
}

TEST(RteSearch, EndsOnOneLinkMeetWithoutAUTurn)
{
    // Start and destination on one link within a block, either way along it: the two seeds
    // that meet at one of its nodes from the other would make a U-turn there, so with U-turns
    // off the route goes round, as the edge-based Dijkstra without U-turns does.
    SearchTestGraph_t g = SearchTestGrid(20, 20, 21);
    SearchTestHarness_t h(g, 1u << 20);
    const SearchTestCsr_t csr = h.Csr();
    std::vector<std::uint32_t> inner;
    for (std::uint32_t i = 0; i < g.links.size(); ++i)
        if (g.block[g.links[i].from] == g.block[g.links[i].to])
            inner.push_back(i);
    std::mt19937 rng(3);
    std::uniform_int_distribution<std::size_t> pick(0, inner.size() - 1);
    for (int q = 0; q < 60; ++q)
    {
        const std::uint32_t l = inner[pick(rng)];
        const double a = q % 2 != 0 ? 0.3 : 0.7, b = 1 - a;
        const MDB_rte_goal_type s = h.Goal(l, a, true), d = h.Goal(l, b, false);
        const std::uint64_t ref = SearchTestBruteForce(csr, h.Ends(s, l), h.Ends(d, l));
        const int st = h.Run(s, d);
        if (ref == ~0ull)
        {
            EXPECT_NE(st, 0) << l;
            continue;
        }
        ASSERT_EQ(st, 0) << l;
        const RTE_wa_type& w = h.Wa();
        EXPECT_FALSE(w.sol_prev_node == w.sol_next_node && w.sol_fwd_adj == w.sol_rev_adj) << l;
        EXPECT_EQ(w.best_cost, ref) << l;
        EXPECT_EQ(h.WalkedCost(csr, h.Ends(s, l), h.Ends(d, l)), ref) << l;
    }
}
