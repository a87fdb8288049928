// Route calculations over written tiles whose host lists every tile, measured against a
// Dijkstra over the adjacencies the engine decodes from the same maps: the cost and the path of
// every route, in the plain time mode and the distance mode, near the equator and at 60
// degrees north.

#include "mdb_RteCalcTestGraph.h"
#include "mdb_RteCalcTestHost.h"
#include "mdb_RteSearchTestHarness.h"

#include "UNT/MDB/graph/mdb_RteRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
// The route's own weight: the ends' shares and every step over the adjacency of its link
// (kNone when a step has no such adjacency or the route does not begin and end at its ends).
std::uint64_t ExactRouteWeight(const CalcHost_t& h, const CalcTestGraph_t& ref,
                               const std::vector<CalcTestGraph_t::End_t>& starts,
                               const std::vector<CalcTestGraph_t::End_t>& dests)
{
    const std::vector<std::uint32_t> nodes = h.Nodes();
    if (nodes.empty())
        return CalcTestGraph_t::kNone;
    const auto share = [](const std::vector<CalcTestGraph_t::End_t>& ends, std::uint32_t node)
    {
        for (const CalcTestGraph_t::End_t& e : ends)
            if (e.node == node)
                return e.weight;
        return CalcTestGraph_t::kNone;
    };
    const std::uint64_t first = share(starts, nodes.front()), last = share(dests, nodes.back());
    if (first == CalcTestGraph_t::kNone || last == CalcTestGraph_t::kNone)
        return CalcTestGraph_t::kNone;
    std::uint64_t sum = first + last;
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
    {
        // The two copies of a border node follow each other where the route changes maps.
        if (nodes[i] == nodes[i + 1])
            continue;
        const CalcGraphEdge_t* e =
            ref.Edge(nodes[i], nodes[i + 1], mdb_rte_node_link_id(&h.req.route->nodes[i]));
        if (e == nullptr)
            return CalcTestGraph_t::kNone;
        sum += e->cost;
    }
    return sum;
}

// The two shares of a link that an end point lies on add up to the link's length as its
// adjacencies give it.
void ExactShares(const CalcHost_t& h, const CalcTestGraph_t& ref, const MDB_rte_goal_type& g)
{
    ASSERT_NE(0xFFFFFFFFu, g.node1);
    ASSERT_NE(0xFFFFFFFFu, g.node2);
    MDB_rte_node_id_type n1{}, n2{};
    n1.map_id = n2.map_id = g.map_id;
    mdb_rte_node_set_ofs(&n1, g.node1);
    mdb_rte_node_set_ofs(&n2, g.node2);
    const CalcGraphEdge_t* e = ref.Edge(h.Node(n1), h.Node(n2), g.link_id);
    if (e == nullptr)
        e = ref.Edge(h.Node(n2), h.Node(n1), g.link_id);
    ASSERT_NE(nullptr, e);
    EXPECT_NEAR(e->metres, rte_units_to_metres(g.dist1) + rte_units_to_metres(g.dist2), 1);
}

// The adjacencies read back from the maps are the description's links, each way it may be
// travelled, with the straight length of its two nodes (the longitude scaled by the cosine of
// the latitude) at the graph's resolution of 256 semicircles.
void ExactDecodedIsWritten(const mdbw::RoadNet_t& net, const CalcHost_t& h,
                           const CalcTestGraph_t& ref)
{
    std::set<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>> want, got;
    std::map<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>, double> metres;
    for (std::size_t i = 0; i < net.links.size(); ++i)
    {
        const mdbw::RoadLink_t& l = net.links[i];
        const std::uint32_t tile =
            l.tile >= 0 ? static_cast<std::uint32_t>(l.tile) : net.nodes[l.from].tile;
        const std::uint32_t link = h.host.Maps()[tile].link_id[i];
        const mdbw::RoadNode_t &a = net.nodes[l.from], &b = net.nodes[l.to];
        const double lat = (a.lat + b.lat) / 2.0 * 3.14159265358979323846 / 8388608.0;
        const double units =
            std::hypot((b.lon - a.lon) * std::cos(lat), double(b.lat) - a.lat) * 256;
        want.emplace(l.from, l.to, link);
        metres[{l.from, l.to, link}] = units * 40076594.0 / 4294967296.0;
        if (!l.one_way)
        {
            want.emplace(l.to, l.from, link);
            metres[{l.to, l.from, link}] = units * 40076594.0 / 4294967296.0;
        }
    }
    for (const CalcGraphEdge_t& e : ref.edges)
    {
        got.emplace(e.from, e.to, e.link);
        const auto m = metres.find({e.from, e.to, e.link});
        if (m != metres.end())
        {
            EXPECT_NEAR(m->second, e.metres, 1.7) << e.from << " to " << e.to;
        }
    }
    EXPECT_EQ(want, got);
}
} // namespace

TEST(RteCalcExact, EveryRouteOverEveryTileIsTheShortest)
{
    // 2 x 2 tiles of 6 x 6 nodes: routes between opposite corner tiles cross a tile neither end
    // lies in. 60 degrees north an east-west link is half as long as a north-south one.
    struct Case
    {
        const char* what;
        std::int32_t lat;
        bool metres;
    } const cases[] = {
        {"time, near the equator", 0x1000, false},
        {"distance, near the equator", 0x1000, true},
        {"time, 60 degrees north", 0x2AAAAB, false},
        {"distance, 60 degrees north", 0x2AAAAB, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const mdbw::RoadNet_t net = CalcTestGrid(2, 6, c.lat, 209);
        CalcHost_t h(net);
        h.host.every_map = true;
        SearchTestPlain(&h.cfg);
        if (c.metres)
            h.cfg.calc_mode = 0;
        CalcTestGraph_t ref(h.host, h.cfg, c.metres);
        ExactDecodedIsWritten(net, h, ref);
        std::mt19937 rng(7);
        std::uniform_int_distribution<std::uint32_t> pick(
            0, static_cast<std::uint32_t>(net.nodes.size() - 1));
        std::uniform_int_distribution<std::size_t> pick_link(0, net.links.size() - 1);
        std::uint32_t exact = 0, routes = 0, crossing = 0;
        for (int q = 0; q < 80; ++q)
        {
            // Every other route from a third of the way along a link to another link's middle.
            const mdbw::RoadLink_t &la = net.links[pick_link(rng)], &lb = net.links[pick_link(rng)];
            const bool mid = q % 2 == 1;
            const std::uint32_t a = mid ? la.from : pick(rng), b = mid ? lb.to : pick(rng);
            if (a == b || (mid && (la.from == lb.from || la.to == lb.to)))
                continue;
            ++routes;
            const mdbw::RoadNode_t &na = net.nodes[a], &nb = net.nodes[b];
            const auto along = [&](const mdbw::RoadLink_t& l, std::int32_t num, std::int32_t den)
            {
                const mdbw::RoadNode_t &f = net.nodes[l.from], &t = net.nodes[l.to];
                return CalcAt(f.lon + (t.lon - f.lon) * num / den,
                              f.lat + (t.lat - f.lat) * num / den);
            };
            const std::uint32_t st = mid ? h.Run(along(la, 1, 3), along(lb, 1, 2))
                                         : h.Run(CalcAt(na.lon, na.lat), CalcAt(nb.lon, nb.lat));
            for (const MDB_rte_goal_type* g : {&h.req.start_goal, &h.req.dest_goal})
                if (mid && st == 0)
                    ExactShares(h, ref, *g);
            const auto starts = ref.Ends(h.host, h.req.start_goal);
            const auto dests = ref.Ends(h.host, h.req.dest_goal);
            const std::uint64_t want = ref.Query(starts, dests);
            if (want == CalcTestGraph_t::kNone)
            {
                EXPECT_EQ(7u, st) << a << " to " << b;
                exact += st == 7 ? 1 : 0;
                continue;
            }
            ASSERT_EQ(0u, st) << a << " to " << b;
            crossing += na.tile + nb.tile == 3 && na.tile != nb.tile ? 1 : 0;
            const std::uint64_t walked = ExactRouteWeight(h, ref, starts, dests);
            EXPECT_EQ(want, h.req.stats.best_cost) << a << " to " << b;
            EXPECT_EQ(want, walked) << a << " to " << b;
            if (c.metres)
            {
                EXPECT_EQ(want, h.req.route->length) << a << " to " << b;
            }
            exact += want == h.req.stats.best_cost && want == walked ? 1 : 0;
        }
        EXPECT_EQ(routes, exact);
        EXPECT_LT(0u, crossing);
    }
}
