#include "UNT/MDB/mdb_RteSearch.h"

#include "mdb_RteSearchTestHarness.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <gtest/gtest.h>

#include <random>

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
            EXPECT_EQ(h.Wa().best_cost, boost_ref.Cost(h.Ends(d, b))) << a << " -> " << b;
            equal += h.Wa().best_cost == boost_ref.Cost(h.Ends(d, b)) ? 1 : 0;
        }
    }
    EXPECT_EQ(equal, 200u);
}
