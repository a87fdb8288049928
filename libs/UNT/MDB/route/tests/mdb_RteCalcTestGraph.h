#pragma once
// The road network of a road-map host as the engine decodes it, for measuring route
// calculations: every map's routing graph read back through the adjacency reader, the copies of
// a border node joined into the description's one node, each adjacency weighed as the plain
// search weighs it (seconds at the configured speeds, or metres in the distance mode), and
// Boost.Graph's Dijkstra over it with the path it finds.

#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/graph/mdb_RteUtil.h"
#include "UNT/MDB/route/mdb_RteCost.h"
#include "UNT/MDB/route/mdb_RteDriver.h"
#include "UNT/MDB/route/mdb_RteNodeAccess.h"

#include "mapwriter/mdbw_RoadHost.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <cstdint>
#include <limits>
#include <new>
#include <random>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

// A square of t x t tiles (map ids from 0x4000, one series, no base map) of k x k nodes each,
// 0x40 map units apart (about 153 m north to south) from longitude 0x1000 and the given
// latitude, every node moved by up to 8 units either way; links to the east and north with
// random speed classes 1-6, one in eight one-way (either way). A link between two tiles lies in
// its west or south node's tile, whose neighbour's node becomes a border node of both. The link
// west of a tile's south-west corner is left out, so that no node lies in three tiles (a border
// node goes on into one neighbouring tile only).
inline mdbw::RoadNet_t CalcTestGrid(std::uint32_t t, std::uint32_t k, std::int32_t lat,
                                    std::uint32_t seed)
{
    mdbw::RoadNet_t net;
    net.tiles.clear();
    for (std::uint32_t i = 0; i < t * t; ++i)
        net.tiles.push_back({0x4000 + i});
    net.block_nodes = 100;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> jitter(-8, 8), speed(1, 6), one_way(0, 15);
    const std::uint32_t side = t * k;
    for (std::uint32_t r = 0; r < side; ++r)
        for (std::uint32_t c = 0; c < side; ++c)
            net.nodes.push_back({static_cast<std::int32_t>(0x1000 + c * 0x40) + jitter(rng),
                                 lat + static_cast<std::int32_t>(r * 0x40) + jitter(rng),
                                 r / k * t + c / k});
    const auto link = [&](std::uint32_t a, std::uint32_t b)
    {
        mdbw::RoadLink_t l(a, b);
        l.speed_class = static_cast<std::uint8_t>(speed(rng));
        const int w = one_way(rng);
        if (w < 2)
        {
            l.one_way = true;
            if (w == 1)
                std::swap(l.from, l.to);
            l.tile = static_cast<int>(net.nodes[a].tile);
        }
        net.links.push_back(l);
    };
    for (std::uint32_t r = 0; r < side; ++r)
        for (std::uint32_t c = 0; c < side; ++c)
        {
            if (c + 1 < side && !(r % k == 0 && r != 0 && (c + 1) % k == 0))
                link(r * side + c, r * side + c + 1);
            if (r + 1 < side)
                link(r * side + c, (r + 1) * side + c);
        }
    return net;
}

// One adjacency a vehicle may travel: description node indexes, the link's NET id, metres and
// the plain search's cost.
struct CalcGraphEdge_t
{
    std::uint32_t from = 0, to = 0, link = 0, metres = 0, cost = 0;
};

class CalcTestGraph_t
{
public:
    static constexpr std::uint64_t kNone = std::numeric_limits<std::uint64_t>::max();

    // The host's maps read with the configuration's speeds; `metres`: weighed in metres (the
    // distance mode), else in the plain time mode's seconds.
    CalcTestGraph_t(mdbw::RoadHost_t& host, const MDB_rte_cfg_type& cfg, bool metres)
        : mNodes(Count(host)), mMetres(metres)
    {
        RTE_cost_search_type& cost = mCost;
        MDB_rte_cfg_type defaults{};
        MDB_init_route_config(&defaults);
        for (int c = 0; c < 8; ++c)
        {
            const std::uint16_t v = cfg.speed[c] != 0 ? cfg.speed[c] : defaults.speed[c];
            cost.time_factor[c] = static_cast<std::uint16_t>(v != 0 ? 10240 / v : 0);
        }
        mCfg = cfg;
        cost.cfg = &mCfg;
        auto* wa =
            static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type)));
        MDB_create_work_area(wa);
        for (const mdbw::RoadMap_t& m : host.Maps())
        {
            if (!m.spec.graph || MDB_open(wa, m.spec.name.c_str(), nullptr, host.Handle()) != 0)
                continue;
            MDB_rte_nod_wa_type nod{};
            if (MDB_open_rte_nod_work_area(wa, &nod, true, false) == 0)
                Read(m, &nod);
            (void)MDB_close_rte_nod_work_area(&nod);
            (void)MDB_close(wa);
        }
        MDB_destroy_work_area(wa);
        ::operator delete(wa);
        for (const CalcGraphEdge_t& e : edges)
            boost::add_edge(e.from, e.to, e.cost, mGraph);
        mDist.resize(mNodes + 2);
        mPred.resize(mNodes + 2);
    }

    // An end of a query: a node and the weight of the stretch between it and the end point.
    struct End_t
    {
        std::uint32_t node;
        std::uint64_t weight;
    };
    // The ends of a route request's end point (start or destination) as the engine found it:
    // its usable nodes with their shares of the link, weighed as the search's seeds.
    std::vector<End_t> Ends(const mdbw::RoadHost_t& host, const MDB_rte_goal_type& g) const
    {
        std::vector<End_t> out;
        for (const mdbw::RoadMap_t& m : host.Maps())
            for (std::uint32_t i = 0; m.spec.map_id == g.map_id && i < m.node_id.size(); ++i)
                for (const auto& [bit, node, dist, shift] :
                     {std::tuple{2u, g.node1, g.dist1, 12}, {4u, g.node2, g.dist2, 19}})
                {
                    if ((g.flags & bit) == 0 || m.node_id[i] != node)
                        continue;
                    const std::uint32_t metres = rte_units_to_metres(dist);
                    const std::uint32_t t = rte_cost_time_factor(
                        &mCost, static_cast<std::uint8_t>(g.flags >> shift & 7),
                        static_cast<std::uint8_t>(g.flags >> (shift + 3) & 7),
                        static_cast<std::uint8_t>(g.flags >> (shift + 6) & 1), 0);
                    out.push_back({i, mMetres ? metres : rte_cost_seconds(t, metres)});
                }
        return out;
    }

    // The least weight from any start end to any destination end (kNone: no path); Path()
    // gives its nodes.
    std::uint64_t Query(const std::vector<End_t>& starts, const std::vector<End_t>& dests)
    {
        const auto source = static_cast<std::size_t>(mNodes), sink = source + 1;
        boost::clear_vertex(sink, mGraph);
        boost::clear_out_edges(source, mGraph);
        for (const End_t& e : starts)
            boost::add_edge(source, e.node, e.weight, mGraph);
        for (const End_t& e : dests)
            boost::add_edge(e.node, sink, e.weight, mGraph);
        boost::dijkstra_shortest_paths(mGraph, source,
                                       boost::distance_map(mDist.data())
                                           .predecessor_map(mPred.data())
                                           .distance_inf(kNone)
                                           .distance_zero(std::uint64_t{0}));
        return mDist[sink];
    }
    // The same between two nodes.
    std::uint64_t Query(std::uint32_t a, std::uint32_t b) { return Query({{a, 0}}, {{b, 0}}); }
    std::vector<std::uint32_t> Path() const
    {
        std::vector<std::uint32_t> out;
        const auto source = static_cast<std::size_t>(mNodes), sink = source + 1;
        if (mDist[sink] == kNone)
            return out;
        for (std::size_t v = mPred[sink]; v != source; v = mPred[v])
            out.insert(out.begin(), static_cast<std::uint32_t>(v));
        return out;
    }
    // The adjacency from node a to node b over the link, or none.
    const CalcGraphEdge_t* Edge(std::uint32_t a, std::uint32_t b, std::uint32_t link) const
    {
        for (const CalcGraphEdge_t& e : edges)
            if (e.from == a && e.to == b && e.link == link)
                return &e;
        return nullptr;
    }

    std::vector<CalcGraphEdge_t> edges;

private:
    using Graph_t =
        boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                              boost::property<boost::edge_weight_t, std::uint64_t>>;

    static std::uint32_t Count(const mdbw::RoadHost_t& host)
    {
        return host.Maps().empty() ? 0 : static_cast<std::uint32_t>(host.Maps()[0].node_id.size());
    }

    void Read(const mdbw::RoadMap_t& m, MDB_rte_nod_wa_type* nod)
    {
        std::unordered_map<std::uint32_t, std::uint32_t> index;
        for (std::uint32_t i = 0; i < m.node_id.size(); ++i)
            if (m.node_id[i] != 0xFFFFFFFFu)
                index[m.node_id[i]] = i;
        for (const auto& [id, i] : index)
        {
            MDB_rte_node_block_type block{};
            MDB_rte_node_info_type info{};
            info.node_id = id;
            MDB_adj_node_info_type adjs[30];
            std::uint32_t count = 0;
            if (RTE_get_node_info(nod, &block, &info, nullptr) != 0 ||
                RTE_get_node_adj_list(nod, nullptr, &info, &block, 0, adjs, 30, &count, nullptr,
                                      nullptr, nullptr, 0) != 0)
                continue;
            rte_assign_adj_speeds_from_speed_cat_lmt(adjs, count, mCfg.speed);
            for (std::uint32_t k = 0; k < count; ++k)
            {
                const MDB_adj_node_info_type& a = adjs[k];
                const auto to = index.find(a.node_id);
                if ((a.adj_flags & 2) != 0 || to == index.end())
                    continue;
                const std::uint32_t t = rte_cost_time_factor(
                    &mCost, static_cast<std::uint8_t>(a.adj_flags >> 14 & 7),
                    static_cast<std::uint8_t>(a.link_attr & 7),
                    static_cast<std::uint8_t>(a.link_attr >> 3 & 1), a.adj_word);
                edges.push_back({i, to->second, a.link_ref & 0xFFFFFFu, a.dist,
                                 mMetres ? a.dist : rte_cost_seconds(t, a.dist)});
            }
        }
    }

    std::uint32_t mNodes;
    bool mMetres;
    MDB_rte_cfg_type mCfg{};
    RTE_cost_search_type mCost{};
    // The nodes, a source before the start ends and a sink after the destination's.
    Graph_t mGraph{mNodes + 2};
    std::vector<std::uint64_t> mDist;
    std::vector<std::size_t> mPred;
};
