#include "UNT/MDB/route/mdb_RteDriver.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "mdb_RteCalcTestHost.h"
#include "mdb_RteExpandTestHarness.h"
#include "mdb_RteSearchTestHarness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>

namespace
{
// A graph of one block from positions in metres and links.
SearchTestGraph_t DriverFixture(const std::vector<std::pair<double, double>>& metres,
                                const std::vector<SearchTestLink_t>& links)
{
    SearchTestGraph_t g;
    for (const auto& [lat, lon] : metres)
        g.posn.emplace_back(SearchTestMetres(lat), SearchTestMetres(lon));
    g.block.assign(metres.size(), 0);
    g.links = links;
    SearchTestWrite(g);
    return g;
}

// The maneuver builder's stand-in: the test maps carry routing graphs only, which the real one
// cannot open. It checks what the driver hands it and scribbles over the free memory, which
// must hold nothing of the route or the map cache.
struct DriverManeuvers_t
{
    static int Run(RTE_route_state_type* st, MDB_rte_type* route, const MDB_rte_goal_type*,
                   const MDB_rte_goal_type*, std::uint32_t meeting, std::uint8_t* first_free,
                   std::uint8_t* free_end)
    {
        ++calls;
        last_meeting = meeting;
        EXPECT_EQ(first_free, reinterpret_cast<std::uint8_t*>(route->nodes + route->node_count));
        EXPECT_LE(first_free, free_end);
        if (first_free < free_end)
            std::memset(first_free, 0xA5, static_cast<std::size_t>(free_end - first_free));
        maps_found =
            RTE_get_map_cache_idx(&st->maps, route->node_count != 0 ? route->nodes[0].map_id
                                                                    : st->ends[0].map_id) >= 0;
        return 0;
    }
    static inline int calls = 0;
    static inline std::uint32_t last_meeting = 0;
    static inline bool maps_found = false;
};

// MDB_find_route over one test graph in a block of its own.
class DriverRun_t
{
public:
    explicit DriverRun_t(SearchTestGraph_t& g, std::uint32_t block_bytes = 4u << 20)
        : h(g), mBlock(block_bytes / 8 + 1), mSaved(mdb_seams())
    {
        mdb_seams().route_maneuvers = DriverManeuvers_t::Run;
    }
    ~DriverRun_t() { mdb_seams() = mSaved; }
    int Find(const MDB_rte_goal_type& s, const MDB_rte_goal_type& d, const MDB_rte_cfg_type* cfg,
             std::uint32_t bytes = 0)
    {
        stats = MDB_rte_stats_type{};
        return MDB_find_route(h.Nod(), &s, h.Nod(), &d, nullptr, Block(),
                              bytes != 0 ? bytes : Bytes(), cfg, &stats, nullptr, nullptr,
                              progress ? &DriverRun_t::Progress : nullptr, this, nullptr, nullptr,
                              nullptr, nullptr, money, nullptr, nullptr, nullptr, nullptr, 0,
                              nullptr, nullptr, nullptr);
    }
    // The route record at the block's start.
    const MDB_rte_type* Route() const
    {
        return reinterpret_cast<const MDB_rte_type*>(mBlock.data());
    }
    std::vector<std::uint32_t> Nodes() const
    {
        std::vector<std::uint32_t> out;
        for (std::uint32_t i = 0; i < Route()->node_count; ++i)
            out.push_back(h.Index(mdb_rte_node_ofs(&Route()->nodes[i])));
        return out;
    }
    void* Block() { return mBlock.data(); }
    std::uint32_t Bytes() const { return static_cast<std::uint32_t>(mBlock.size() * 8 - 8); }

    SearchTestHarness_t h;
    MDB_rte_stats_type stats{};
    MDB_rte_monetary_cost_wa_t* money = nullptr;
    std::function<int(std::uint8_t kind, std::uint8_t percent)> progress;

private:
    static int Progress(std::uint8_t kind, const MDB_rte_node_id_type*, const MDB_rte_node_id_type*,
                        std::uint8_t percent, void* context)
    {
        return static_cast<DriverRun_t*>(context)->progress(kind, percent);
    }
    std::vector<std::uint64_t> mBlock;
    MDB_seams_type mSaved;
};

// The configuration of the driver tests: the plain mode with the defaults' caches.
MDB_rte_cfg_type DriverCfg()
{
    MDB_rte_cfg_type cfg{};
    SearchTestPlain(&cfg);
    return cfg;
}

// Each node's link whose two route nodes are one adjacency apart (not merged) reads at the
// node its bit 13 names, towards the other.
bool DriverLinksReadable(DriverRun_t& r)
{
    const MDB_rte_type* route = r.Route();
    const auto read = [&](std::uint32_t from, std::uint32_t to, std::uint32_t link)
    {
        MDB_adj_node_info_type adj{};
        return RTE_get_node_adjacency(nullptr, r.h.Nod(), from, to, link, false, &adj) == 0;
    };
    for (std::uint32_t i = 0; i + 1 < route->node_count; ++i)
    {
        const MDB_rte_node_id_type& n = route->nodes[i];
        const std::uint32_t link = mdb_rte_node_link_id(&n);
        const std::uint32_t a = mdb_rte_node_ofs(&n), b = mdb_rte_node_ofs(&route->nodes[i + 1]);
        if (link == 0xFFFFFF || !(read(a, b, link) || read(b, a, link)))
            continue;
        if ((n.flags >> 13 & 1) != 0 ? !read(b, a, link) : !read(a, b, link))
            return false;
    }
    return true;
}
} // namespace

TEST(RteDriver, ArgumentsAndTheBlockAreCheckedBeforeAnythingIsTouched)
{
    SearchTestGraph_t g = DriverFixture({{0, 0}, {0, 300}, {0, 600}}, {{0, 1}, {1, 2}});
    DriverRun_t r(g);
    const MDB_rte_cfg_type cfg = DriverCfg();
    const MDB_rte_goal_type s = r.h.Goal(0, 0.5, true), d = r.h.Goal(1, 0.5, false);
    // An end point that cannot be left gives 3 with the block and the statistics untouched.
    MDB_rte_goal_type stuck = d;
    stuck.node1 = stuck.node2 = 0xFFFFFFFFu;
    std::memset(r.Block(), 0x5A, r.Bytes());
    r.stats.olist_peak = 77;
    EXPECT_EQ(MDB_find_route(r.h.Nod(), &s, r.h.Nod(), &stuck, nullptr, r.Block(), r.Bytes(), &cfg,
                             &r.stats, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0,
                             nullptr, nullptr, nullptr),
              3);
    EXPECT_EQ(static_cast<const std::uint8_t*>(r.Block())[100], 0x5A);
    EXPECT_EQ(r.stats.olist_peak, 77u);
    // Log switches without the log's detail, a null end point.
    MDB_rte_cfg_type logs = cfg;
    logs.log_nodes = 1;
    EXPECT_EQ(r.Find(s, d, &logs), 1);
    EXPECT_EQ(MDB_find_route(r.h.Nod(), nullptr, r.h.Nod(), &d, nullptr, r.Block(), r.Bytes(), &cfg,
                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                             nullptr, nullptr),
              1);
    // A configuration the search cannot take.
    MDB_rte_cfg_type bad = cfg;
    bad.clist_hash_bits = 9;
    EXPECT_EQ(r.Find(s, d, &bad), 1);
    // A block one byte smaller than the routing state.
    EXPECT_EQ(r.Find(s, d, &cfg, sizeof(RTE_route_state_type) - 1), 2);
    EXPECT_EQ(r.Find(s, d, &cfg, sizeof(RTE_route_state_type)), 2) << "no room for the heap";
    EXPECT_EQ(r.Find(s, d, &cfg), 0);
}

TEST(RteDriver, TheHistoricalTrafficAreaFollowsTheBlockSize)
{
    struct Case_t
    {
        std::uint32_t usable;
        std::uint8_t a, b;
        std::uint32_t size;
        bool on;
    };
    for (const Case_t& c :
         {Case_t{844143, 1, 1, 0, false}, Case_t{844144, 1, 1, 332144, true},
          Case_t{1253744, 1, 0, 332144, true}, Case_t{1253745, 1, 0, 332145, true},
          Case_t{1253745, 0, 1, 332144, true}, Case_t{4000000, 1, 1, 1162144, true},
          Case_t{4000000, 0, 0, 0, false}})
    {
        std::uint8_t a = c.a, b = c.b;
        EXPECT_EQ(rte_hist_traffic_area_size(c.usable, &a, &b, 1162144), c.size) << c.usable;
        EXPECT_EQ(a != 0 || b != 0, c.on) << c.usable;
    }
    // Segment-id mode without the host's files turns the traffic switches off with it: no
    // area is carved.
    SearchTestGraph_t g =
        DriverFixture({{0, 0}, {0, 300}, {0, 600}, {300, 300}}, {{0, 1}, {1, 2}, {1, 3}});
    DriverRun_t r(g, 4u << 20);
    MDB_rte_cfg_type cfg = DriverCfg();
    const date_type date{};
    const time_type time{};
    cfg.date = &date;
    cfg.time = &time;
    cfg.hist_traffic = 1;
    const MDB_rte_goal_type s = r.h.Goal(0, 0.5, true), d = r.h.Goal(1, 0.5, false);
    std::uint32_t tables[2] = {};
    for (const std::uint8_t g2s : {0, 1})
    {
        cfg.use_g2s = g2s;
        ASSERT_EQ(r.Find(s, d, &cfg), 0);
        tables[g2s] = r.stats.table_bytes;
    }
    EXPECT_EQ(tables[0] - tables[1], 1162144u);
}

TEST(RteDriver, DirectRoutesWithoutASearch)
{
    // A one-way road A-B-C (eastwards) and a two-way spur from B north to D and on to E.
    SearchTestGraph_t g = DriverFixture({{0, 0}, {0, 300}, {0, 600}, {300, 300}, {600, 300}},
                                        {{0, 1, 0x2B}, {1, 2, 0x2B}, {1, 3, 0x23}, {3, 4, 0x23}});
    DriverRun_t r(g);
    const MDB_rte_cfg_type cfg = DriverCfg();
    // Ahead on the one-way link: no nodes, the difference of the distances.
    const MDB_rte_goal_type a1 = r.h.Goal(0, 0.2, true), a2 = r.h.Goal(0, 0.7, false);
    ASSERT_EQ(r.Find(a1, a2, &cfg), 0);
    EXPECT_EQ(r.Route()->node_count, 0u);
    EXPECT_NEAR(r.Route()->length, 0.5 * r.h.Adj(0, 1).dist, 1);
    EXPECT_EQ(r.stats.clist_entries, 0u);
    // Behind on it: the search has nowhere to go round.
    EXPECT_EQ(r.Find(r.h.Goal(0, 0.7, true), r.h.Goal(0, 0.2, false), &cfg), 3);
    // Around node D, which has only the spur's two links: one node.
    const MDB_rte_goal_type d1 = r.h.Goal(2, 0.5, true), d2 = r.h.Goal(3, 0.5, false);
    ASSERT_EQ(r.Find(d1, d2, &cfg), 0);
    ASSERT_EQ(r.Route()->node_count, 1u);
    EXPECT_EQ(r.Nodes(), (std::vector<std::uint32_t>{3}));
    EXPECT_EQ(r.stats.clist_entries, 0u);
    EXPECT_NEAR(r.Route()->length, 0.5 * r.h.Adj(1, 3).dist + 0.5 * r.h.Adj(3, 4).dist, 2);
    // Around node B, which has three links: a search.
    ASSERT_EQ(r.Find(r.h.Goal(0, 0.5, true), r.h.Goal(2, 0.5, false), &cfg), 0);
    EXPECT_GT(r.stats.clist_entries, 0u);
    EXPECT_EQ(r.Nodes(), (std::vector<std::uint32_t>{1}));
    // A minimum distance has every request searched.
    MDB_rte_cfg_type min = cfg;
    min.min_distance = 1;
    ASSERT_EQ(r.Find(d1, d2, &min), 0);
    EXPECT_GT(r.stats.clist_entries, 0u);
}

TEST(RteDriver, ASearchedRouteIsAssembledCompactedAndReportedAtTheUsersSpeeds)
{
    SearchTestGraph_t g = SearchTestGrid(12, 12, 21);
    DriverRun_t r(g);
    MDB_rte_cfg_type cfg = DriverCfg();
    const MDB_rte_goal_type s = r.h.Goal(5, 0.5, true), d = r.h.Goal(200, 0.5, false);
    ASSERT_EQ(r.Find(s, d, &cfg), 0);
    // The same route as the search on its own finds.
    ASSERT_EQ(r.h.Run(s, d), 0);
    const std::vector<std::uint32_t> path = r.h.Path();
    EXPECT_EQ(r.Nodes(), path);
    EXPECT_EQ(r.stats.best_cost, r.h.Wa().best_cost);
    EXPECT_TRUE(DriverLinksReadable(r));
    // The maneuver builder got the meeting node, the free memory above the nodes and the maps.
    EXPECT_EQ(DriverManeuvers_t::last_meeting, r.h.Wa().sol_node);
    EXPECT_TRUE(DriverManeuvers_t::maps_found);
    // The route's length: both partial links and every node's link.
    std::uint32_t sum = r.Route()->first_length;
    for (std::uint32_t i = 0; i < r.Route()->node_count; ++i)
        sum += r.Route()->nodes[i].length;
    EXPECT_EQ(r.Route()->length, sum);
    // Times at the user's speeds, the search at the configured ones.
    const std::uint32_t first_time = r.Route()->first_time;
    for (std::uint16_t& v : cfg.user_speed)
        v = static_cast<std::uint16_t>(v / 2);
    ASSERT_EQ(r.Find(s, d, &cfg), 0);
    EXPECT_EQ(r.Nodes(), path);
    EXPECT_NEAR(r.Route()->first_time, 2 * first_time, 2);
    // A final progress answer of 0 turns the route into 1.
    r.progress = [](std::uint8_t kind, std::uint8_t percent)
    { return kind == 7 && percent == 100 ? 0 : 1; };
    EXPECT_EQ(r.Find(s, d, &cfg), 1);
}

TEST(RteDriver, NodesOnOneLinkMergeUnlessCompactionIsOff)
{
    // A road of four sections A-B-C-D-E as one link, and a two-way spur from A.
    SearchTestGraph_t g;
    for (const auto& [lat, lon] : std::vector<std::pair<double, double>>{
             {0, 0}, {0, 300}, {0, 600}, {0, 900}, {0, 1200}, {300, 0}})
        g.posn.emplace_back(SearchTestMetres(lat), SearchTestMetres(lon));
    g.block.assign(g.posn.size(), 0);
    g.links = {{5, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 4}};
    mdbw::NodGraphLayout_t layout;
    const std::vector<std::pair<std::int32_t, std::int32_t>> nodes(g.posn.begin(), g.posn.end());
    const ExpandTestLink_t spur{{{5, 0}}};
    const ExpandTestLink_t road{{{0, 1}, {1, 2}, {2, 3}, {3, 4}}};
    g.nod = ExpandTestHarness_t::Graph(nodes, {spur, road}, 0, {}, &layout);
    g.node_id = layout.node_ids[0];
    std::uint32_t lengths[2] = {};
    for (const std::uint8_t off : {1, 0})
    {
        DriverRun_t r(g);
        MDB_rte_cfg_type cfg = DriverCfg();
        cfg.no_route_compaction = off;
        // From the spur to the road's last section: A, B, C and D on the road's link. Whichever
        // node the two searches meet at, a side holds two of them, which merge.
        ASSERT_EQ(r.Find(r.h.Goal(0, 0.5, true), r.h.Goal(4, 0.5, false), &cfg), 0);
        const std::vector<std::uint32_t> n = r.Nodes();
        if (off != 0)
        {
            EXPECT_EQ(n, (std::vector<std::uint32_t>{0, 1, 2, 3}));
        }
        else
        {
            EXPECT_LT(n.size(), 4u);
            ASSERT_FALSE(n.empty());
            EXPECT_EQ(n.front(), 0u);
            EXPECT_EQ(n.back(), 3u);
        }
        for (std::uint32_t i = 0; i + 1 < r.Route()->node_count; ++i)
            lengths[off] += r.Route()->nodes[i].length;
        EXPECT_EQ(r.Route()->length, lengths[off] + r.Route()->first_length +
                                         r.Route()->nodes[r.Route()->node_count - 1].length);
        EXPECT_TRUE(DriverLinksReadable(r));
    }
    EXPECT_EQ(lengths[0], lengths[1]) << "the merged lengths are summed";
}

TEST(RteDriver, CallsWithoutAConfigurationRunAtOnce)
{
    SearchTestGraph_t g = SearchTestGrid(10, 10, 13);
    DriverRun_t a(g), b(g);
    const MDB_rte_goal_type s = a.h.Goal(3, 0.5, true), d = a.h.Goal(150, 0.5, false);
    ASSERT_EQ(a.Find(s, d, nullptr), 0);
    const std::vector<std::uint32_t> path = a.Nodes();
    int sa = -1, sb = -1;
    std::thread ta(
        [&]
        {
            for (int i = 0; i < 10 && sa <= 0; ++i)
                sa = a.Find(s, d, nullptr);
        });
    std::thread tb(
        [&]
        {
            for (int i = 0; i < 10 && sb <= 0; ++i)
                sb = b.Find(s, d, nullptr);
        });
    ta.join();
    tb.join();
    EXPECT_EQ(sa, 0);
    EXPECT_EQ(sb, 0);
    EXPECT_EQ(a.Nodes(), path);
    EXPECT_EQ(b.Nodes(), path);
}

TEST(RteDriver, APrunedSearchIsRefinedIntoAWholeRoute)
{
    // Blocks around the size at which frontier pruning begins for this route: a search that
    // runs out before any solution prunes its frontier and goes on; the stretch cut from its
    // kept path is searched again. A search that runs out after its first solution ends with
    // that solution, which may cost more than the large block's. (The closed lists' index takes
    // a ninth of the search memory; the sizes span where pruning begins with either compiler's
    // grid.)
    SearchTestGraph_t g = SearchTestGrid(40, 40, 31);
    const MDB_rte_cfg_type cfg = DriverCfg();
    DriverRun_t big(g);
    const MDB_rte_goal_type s = big.h.Goal(0, 0.5, true), d = big.h.Goal(3000, 0.5, false);
    ASSERT_EQ(big.Find(s, d, &cfg), 0);
    const std::uint32_t cost = big.stats.best_cost;
    std::uint32_t refined = 0;
    for (const std::uint32_t kb : {108u, 152u, 154u, 156u, 158u, 160u, 576u})
    {
        DriverRun_t r(g, kb * 1024 + 512);
        const int st = r.Find(s, d, &cfg);
        EXPECT_TRUE(st == 0 || st == 2) << kb << ": " << st;
        if (st != 0)
            continue;
        EXPECT_GE(r.stats.best_cost, cost) << kb;
        EXPECT_TRUE(DriverLinksReadable(r)) << kb;
        const std::vector<std::uint32_t> n = r.Nodes();
        ASSERT_FALSE(n.empty());
        EXPECT_TRUE(n.front() == g.links[0].from || n.front() == g.links[0].to) << kb;
        EXPECT_TRUE(n.back() == g.links[3000].from || n.back() == g.links[3000].to) << kb;
        // Every step of the route is a road of the graph.
        for (std::size_t k = 0; k + 1 < n.size(); ++k)
        {
            bool linked = false;
            for (const SearchTestLink_t& l : g.links)
                linked = linked || (l.from == n[k] && l.to == n[k + 1]) ||
                         (l.to == n[k] && l.from == n[k + 1]);
            EXPECT_TRUE(linked) << kb << " at " << k;
        }
        if (r.stats.gap_searches != 0 && r.stats.best_cost == cost)
            ++refined;
    }
    EXPECT_GT(refined, 0u) << "a pruned search refined to the large block's cost";
}

TEST(RteDriver, ARouteOverTwoHundredAndFiftyKilometresHasTheLongTail)
{
    // A ladder of two rows and twelve columns: 30 km apart (330 km end to end), and 3 km.
    for (const double spacing : {30000.0, 3000.0})
    {
        SearchTestGraph_t g;
        for (std::uint32_t r = 0; r < 2; ++r)
            for (std::uint32_t c = 0; c < 12; ++c)
                g.posn.emplace_back(SearchTestMetres(r * spacing), SearchTestMetres(c * spacing));
        g.block.assign(g.posn.size(), 0);
        for (std::uint32_t r = 0; r < 2; ++r)
            for (std::uint32_t c = 0; c + 1 < 12; ++c)
                g.links.push_back({r * 12 + c, r * 12 + c + 1, 0x26});
        for (std::uint32_t c = 0; c < 12; ++c)
            g.links.push_back({c, 12 + c, 0x26});
        SearchTestWrite(g);
        DriverRun_t r(g);
        MDB_rte_cfg_type cfg = DriverCfg();
        cfg.extra_iter_limit = 4;
        std::vector<std::uint8_t> after;
        bool solved = false;
        r.progress = [&](std::uint8_t kind, std::uint8_t percent)
        {
            if (kind == 3)
                solved = true;
            else if (solved && kind == 7 && after.size() < 2)
                after.push_back(percent);
            return 1;
        };
        cfg.quiet_progress = 0;
        ASSERT_EQ(r.Find(r.h.Goal(0, 0.1, true), r.h.Goal(10, 0.9, false), &cfg), 0);
        ASSERT_FALSE(after.empty()) << spacing;
        // Four extra iterations are twenty percent; doubled, each is half as much.
        EXPECT_EQ(after[0], spacing > 10000 ? 82 : 85) << spacing;
    }
}

TEST(RteDriver, TripsOverATJunctionMeetAtTheJunctionWhereverNodeZeroLies)
{
    // West W, junction J, east E and north N: three links from J. The node first in the
    // description gets the routing node id 0 (the first node of the first block).
    enum
    {
        W,
        J,
        E,
        N
    };
    const std::int32_t lonlat[4][2] = {
        {0x1000, 0x1000}, {0x1080, 0x1000}, {0x1100, 0x1000}, {0x1080, 0x1080}};
    // From the middle of W-J to the middle of J-N, and back.
    const scposn_type wj = CalcAt(0x1040, 0x1000), jn = CalcAt(0x1080, 0x1040);
    for (const std::uint32_t zero : {W, J, E, N})
        for (const bool back : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "node 0 at "
                                            << "WJEN"[zero] << (back ? ", back" : ""));
            // Place k of the description holds point order[k]; idx[p] is point p's place.
            std::uint32_t order[4] = {W, J, E, N};
            std::swap(order[0], order[zero]);
            std::uint32_t idx[4];
            mdbw::RoadNet_t net;
            for (std::uint32_t k = 0; k < 4; ++k)
            {
                net.nodes.push_back({lonlat[order[k]][0], lonlat[order[k]][1]});
                idx[order[k]] = k;
            }
            net.links = {{idx[W], idx[J]}, {idx[J], idx[E]}, {idx[J], idx[N]}};
            CalcHost_t h(net);
            ASSERT_EQ(h.host.Maps()[0].node_id[idx[zero]], 0u);
            ASSERT_EQ(h.Run(back ? jn : wj, back ? wj : jn), 0u);
            // The first search finds it, straight over the junction.
            EXPECT_EQ(h.req.attempts, 1u);
            EXPECT_EQ(h.Nodes(), std::vector<std::uint32_t>{idx[J]});
        }
}
