#pragma once
// Maps for the tests of the maneuver generation: a writer-made tile (NET roads with their
// names, classic routing records with road and speed class and the link kind) and a format-2
// routing graph over the same links, served by one in-memory host, so that the route map cache
// opens the tile for link headers and the graph for nodes and adjacencies; routes over them
// with their goals; and a routing work area with the maneuver host record and scratch buffer.

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/guidance/mdb_RteManeuvers.h"

#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_Nod.h"
#include "mapwriter/mdbw_NodAdj.h"
#include "mapwriter/mdbw_NodLinks.h"
#include "mapwriter/mdbw_NodRestr.h"
#include "mapwriter/mdbw_NrstTile.h"
#include "mapwriter/mdbw_TileHost.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A node in 24-bit map units.
struct MnvTestNode_t
{
    std::int32_t lon = 0, lat = 0;
};

struct MnvTestLink_t
{
    std::uint32_t from = 0, to = 0;
    std::uint8_t road_class = 2, speed_class = 4;
    // 2 roundabout, 3 ramp, 4 ferry.
    std::uint8_t kind = 0;
    std::uint32_t label = 0x10;
    // Extended routing byte 13 (the header's special-road flag).
    bool special = false;
    // The road of an earlier link that this link continues (-1: a road of its own), so that one
    // link passes several routing nodes.
    int road = -1;
};

class MnvTestMap_t;

// The maps whose tiles reach their routing graph through the engine's table (node_lists).
inline std::map<std::uint32_t, MnvTestMap_t*>& MnvTestGraphs()
{
    static std::map<std::uint32_t, MnvTestMap_t*> graphs;
    return graphs;
}

// One map: nodes and links as given, link k of the graph is road k of the tile. node_lists:
// the tile's routing records list their two routing nodes (readers that walk a road's nodes
// need the routing-graph entry of the engine's table, MnvTestGraphSeam_t).
class MnvTestMap_t
{
public:
    // Link-level restriction records of the graph's last node, made from the stored references
    // of all nodes (and the links' indexes in the block, which are the links' own).
    using Restrictions_t =
        std::function<std::vector<mdbw::Bytes_t>(const std::vector<std::uint16_t>& refs)>;

    MnvTestMap_t(const std::vector<MnvTestNode_t>& nodes, const std::vector<MnvTestLink_t>& links,
                 std::uint32_t map_id = 7, std::uint16_t family = 1, std::uint16_t series = 1,
                 bool drive_left = false, bool node_lists = false,
                 const Restrictions_t& restrictions = {})
        : mNodes(nodes), mLinks(links)
    {
        // Road ids first (record sizes do not depend on the node ids), then the graph, then
        // the records with the graph's node ids.
        mdbw::Tile_t tile = Tile(map_id, node_lists);
        mdbw::Bytes_t graph = Graph(drive_left, restrictions, {});
        // The restrictions name nodes by their stored references, which depend on the records.
        std::vector<std::uint16_t> refs;
        for (int round = 0; restrictions && round < 4; ++round)
        {
            std::vector<std::uint16_t> next;
            for (std::uint32_t k = 0; k < mNodes.size(); ++k)
                next.push_back(static_cast<std::uint16_t>(
                    0x8000 | (mLayout.block_ids.at(0) - mLayout.node_ids.at(0).at(k))));
            if (next == refs)
                break;
            refs = next;
            graph = Graph(drive_left, restrictions, refs);
        }
        tile = Tile(map_id, node_lists);
        std::map<std::string, mdbw::Bytes_t> files = tile.SeparateFiles(kBase);
        files["G.NOD"] = graph;
        mHost = std::make_unique<mdbw::TileHost_t>(files, false);
        mWa.map_id = map_id;
        mWa.family = family;
        mWa.series = series;
        if (MDB_open_nod_file(&mWa.nod, "G", mHost->Handle(), nullptr, 0) != 0)
            throw std::runtime_error("graph not opened");
        mWa.flags = 2;
        mWa.nod.ext_value26 = 0x3FF;
        std::strcpy(mWa.name, kBase);
        mWa.user_handle = mHost->Handle();
        MnvTestGraphs()[map_id] = this;
    }
    ~MnvTestMap_t()
    {
        MnvTestGraphs().erase(mWa.map_id);
        (void)MDB_close_rte_nod_work_area(&mWa);
    }
    MnvTestMap_t(const MnvTestMap_t&) = delete;
    MnvTestMap_t& operator=(const MnvTestMap_t&) = delete;

    MDB_rte_nod_wa_type* Wa() { return &mWa; }
    std::uint32_t MapId() const { return mWa.map_id; }
    std::uint32_t Node(std::uint32_t k) const { return mLayout.node_ids.at(0).at(k); }
    std::uint32_t Link(std::uint32_t k) const { return mIds.at(k); }
    const MnvTestLink_t& LinkSpec(std::uint32_t k) const { return mLinks.at(k); }
    std::size_t LinkCount() const { return mLinks.size(); }
    const MnvTestNode_t& Position(std::uint32_t k) const { return mNodes.at(k); }
    // The bearing from node a to node b as the graph stores it.
    std::uint8_t Bearing(std::uint32_t a, std::uint32_t b) const
    {
        return mdbw::NodAdjSeqBearing(Node2(a), Node2(b));
    }
    mdbw::TileHost_t& Host() { return *mHost; }

private:
    static constexpr const char* kBase = "12345678";

    // The tile: one road per link, its routing record with the classes (and its two nodes), its
    // kind in the pointer flags, its line (type 4, a road a jump may land on) in one subdivision.
    mdbw::Tile_t Tile(std::uint32_t map_id, bool node_lists)
    {
        mIds.clear();
        mdbw::NetRoads_t roads(0);
        mdbw::Bytes_t data = {0};
        mdbw::NrstCell_t cell;
        cell.lon = cell.lat = 0x800;
        cell.half_width = cell.half_height = 0x1000;
        for (std::uint32_t k = 0; k < mLinks.size(); ++k)
        {
            const MnvTestLink_t& l = mLinks[k];
            if (l.road >= 0)
            {
                mIds.push_back(mIds.at(static_cast<std::size_t>(l.road)));
                continue;
            }
            mdbw::NodRoad_t record;
            record.road_class = l.road_class;
            record.speed_class = l.speed_class;
            if (node_lists)
            {
                record.first_node = mLayout.node_ids.empty() ? 0 : Node(l.from);
                record.nodes = {true, true};
            }
            mdbw::NetRoad_t road;
            road.labels = {{l.label}};
            road.length = 4;
            road.special = l.special;
            road.rte_size_code = 2;
            road.rte_pointer = static_cast<std::uint32_t>(data.size());
            road.road_kind = l.kind;
            const mdbw::Bytes_t bytes = mdbw::NodRoadRecord(record);
            data.insert(data.end(), bytes.begin(), bytes.end());
            road.lines = {{0x20001 + static_cast<std::uint32_t>(cell.lines.size())}};
            const std::uint32_t id = roads.Add(road);
            mIds.push_back(id);
            const MnvTestNode_t& a = mNodes.at(l.from);
            const MnvTestNode_t& b = mNodes.at(l.to);
            cell.lines.push_back({4, 0x800000 | id, {{a.lon, a.lat}, {b.lon, b.lat}}});
        }
        mdbw::TileValues_t v = mdbw::NrstTileValues({cell});
        v.net = true;
        v.nod = true;
        v.map_id = map_id;
        mdbw::Tile_t tile = mdbw::MakeTile(v);
        mdbw::PutNetRoads(tile.Get("NET"), roads);
        // NET flags bit 0: the link kind is in the routing record's pointer flags.
        tile.Get("NET").Put32(63, 1);
        std::vector<std::pair<std::uint32_t, std::uint8_t>> table;
        for (std::size_t k = 0; k < mLinks.size(); ++k)
            if (mLinks[k].road < 0)
                table.emplace_back(mIds[k], 0);
        mdbw::PutNetRoadTable(tile.Get("NET"), table);
        mdbw::PutNodRoadData(tile.Get("NOD"), data);
        return tile;
    }

    mdbw::NodNode2_t Node2(std::uint32_t k) const
    {
        mdbw::NodNode2_t n;
        n.lat = mNodes.at(k).lat * 256;
        n.lon = mNodes.at(k).lon * 256;
        return n;
    }

    mdbw::Bytes_t Graph(bool drive_left, const Restrictions_t& restrictions,
                        const std::vector<std::uint16_t>& refs)
    {
        mdbw::NodGraph_t g;
        g.nod_flags = drive_left ? 1u << 8 : 0;
        mdbw::NodBlock2_t b;
        b.flags = 8u << 2;
        for (std::uint32_t k = 0; k < mNodes.size(); ++k)
            b.nodes.push_back(Node2(k));
        std::vector<mdbw::NodLink2_t> records(mLinks.size());
        std::vector<mdbw::NodAdjLink_t> adj;
        for (std::uint32_t k = 0; k < mLinks.size(); ++k)
        {
            records[k].ref = mIds[k];
            records[k].head =
                static_cast<std::uint8_t>(mLinks[k].speed_class | mLinks[k].road_class << 4);
            adj.push_back({0, mLinks[k].from, 0, mLinks[k].to, static_cast<std::uint8_t>(k), 0});
        }
        mdbw::NodPutLinks2(b, records, false);
        mdbw::NodPutLinkTypes(b, {{3, 0}}, 2);
        std::vector<std::uint32_t> offsets;
        mdbw::Bytes_t area;
        if (restrictions && !refs.empty())
            for (const mdbw::Bytes_t& r : restrictions(refs))
            {
                offsets.push_back(static_cast<std::uint32_t>(area.size()));
                area.insert(area.end(), r.begin(), r.end());
            }
        b.restr_width = area.empty() ? 0 : area.size() < 0x100 ? 1 : 2;
        b.restr = area;
        g.blocks2 = {b};
        mdbw::NodAdjLists(g, adj, true, &mLayout);
        if (!offsets.empty())
        {
            mdbw::NodNode2_t& last = g.blocks2[0].nodes.back();
            last.flags |= 0x10;
            const mdbw::Bytes_t list =
                mdbw::RestrOffsets(offsets, static_cast<std::uint32_t>(area.size()));
            last.tail.insert(last.tail.end(), list.begin(), list.end());
            mdbw::NodGraphSection(g, &mLayout, nullptr);
        }
        return mdbw::NodGraphSubfile(g).Bytes(0);
    }

    std::vector<MnvTestNode_t> mNodes;
    std::vector<MnvTestLink_t> mLinks;
    std::vector<std::uint32_t> mIds;
    mdbw::NodGraphLayout_t mLayout;
    std::unique_ptr<mdbw::TileHost_t> mHost;
    MDB_rte_nod_wa_type mWa{};
};

// Gives the tiles of the maps their routing graphs through the engine's table while it lives.
class MnvTestGraphSeam_t
{
public:
    MnvTestGraphSeam_t() : mSaved(mdb_seams())
    {
        mdb_seams().open_rte_nod_work_area =
            [](MDB_work_area_tag_type* map, MDB_rte_nod_wa_type* graph)
        {
            const auto it = MnvTestGraphs().find(map->id.map_id);
            if (it == MnvTestGraphs().end())
                return 1;
            *graph = *it->second->Wa();
            graph->work_area = map;
            return 0;
        };
    }
    ~MnvTestGraphSeam_t() { mdb_seams() = mSaved; }
    MnvTestGraphSeam_t(const MnvTestGraphSeam_t&) = delete;
    MnvTestGraphSeam_t& operator=(const MnvTestGraphSeam_t&) = delete;

private:
    MDB_seams_type mSaved;
};

// A route over a map: the lead-in node (the start goal lies on the link from it to the first
// route node), the route nodes, and the lead-out node (the end goal on the link from the last
// one to it). Each route node gets the link to the next node with its direction, `length`
// semicircle units and the speed bytes of its link.
class MnvTestRoute_t
{
public:
    MnvTestRoute_t(const MnvTestMap_t& map, const std::vector<std::uint32_t>& path,
                   std::uint32_t spare = 16, std::uint32_t length = 10700)
        : mBytes((path.size() + spare) * gcMdbRteNodeSize + 8 * gcMdbRteMnvSize + 64)
    {
        if (path.size() < 3)
            throw std::invalid_argument("a route needs its lead-in and lead-out nodes");
        route.nodes = reinterpret_cast<MDB_rte_node_id_type*>(mBytes.data());
        route.node_count = static_cast<std::uint32_t>(path.size() - 2);
        for (std::uint32_t i = 0; i < route.node_count; ++i)
        {
            MDB_rte_node_id_type& n = route.nodes[i];
            const std::uint32_t a = path[i + 1], b = path[i + 2];
            const std::uint32_t k = Find(map, a, b);
            n.map_id = map.MapId();
            mdb_rte_node_set_ofs(&n, map.Node(a));
            mdb_rte_node_set_link_id(&n, map.Link(k));
            n.flags = map.LinkSpec(k).from == a ? 0x40u : 0u;
            n.length = length;
            n.speed_cat = map.LinkSpec(k).speed_class;
            n.speed_lmt = 2;
            n.unit_mph = 0;
            n.elev = 0x8000;
        }
        Goal(map, path[0], path[1], &start, true);
        Goal(map, path[path.size() - 2], path[path.size() - 1], &end, false);
    }
    void* HeapEnd() { return mBytes.data() + mBytes.size(); }
    // The maneuver kinds of the nodes, and the nodes' map-local ids.
    std::vector<int> Kinds() const
    {
        std::vector<int> out;
        for (std::uint32_t i = 0; i < route.node_count; ++i)
            out.push_back(route.nodes[i].spare_a & 31);
        return out;
    }

    // The goal on the link between a and b: at its middle; node1 and node2 are the link's
    // ends in its own order. into: the route arrives at b (the start), else leaves a (the end).
    static void Goal(const MnvTestMap_t& map, std::uint32_t a, std::uint32_t b,
                     MDB_rte_goal_type* g, bool into)
    {
        const std::uint32_t k = Find(map, a, b);
        const MnvTestLink_t& l = map.LinkSpec(k);
        *g = {};
        g->map_id = map.MapId();
        g->link_id = map.Link(k);
        g->node1 = map.Node(l.from);
        g->node2 = map.Node(l.to);
        // The bearing byte at each end: the direction of travel arriving there along the link.
        g->brg1 = map.Bearing(l.to, l.from);
        g->brg2 = map.Bearing(l.from, l.to);
        g->dist1 = g->dist2 = 5350;
        const MnvTestNode_t& p = map.Position(into ? b : a);
        g->posn = {p.lat * 256, p.lon * 256};
        // Speed category and step towards each end, km/h; the road class.
        g->flags = std::uint32_t{l.speed_class} << 12 | 2u << 15 |
                   std::uint32_t{l.speed_class} << 19 | 2u << 22 | std::uint32_t{l.road_class} << 8;
    }

    MDB_rte_type route{};
    MDB_rte_goal_type start{}, end{};

private:
    static std::uint32_t Find(const MnvTestMap_t& map, std::uint32_t a, std::uint32_t b)
    {
        for (std::uint32_t k = 0; k < map.LinkCount(); ++k)
            if ((map.LinkSpec(k).from == a && map.LinkSpec(k).to == b) ||
                (map.LinkSpec(k).from == b && map.LinkSpec(k).to == a))
                return k;
        throw std::invalid_argument("no link between the nodes");
    }

    std::vector<std::uint8_t> mBytes;
};

// A route map cache of the maps, the configuration, the cost model and the routing work area
// with its maneuver host record and scratch buffer.
class MnvTestSearch_t
{
public:
    explicit MnvTestSearch_t(const std::vector<MnvTestMap_t*>& maps)
    {
        MDB_init_route_config(&cfg);
        cfg.vehicle = 0;
        cfg.max_maps = 8;
        cfg.node_id_shift = 24;
        if (mdb_create_blk_heap(&mHeap, mBlock.data(), 16 * 1024, 64) != 0 ||
            rte_init_map_cache(&mCache, mBlock.data(), 64 * 1024, &mHeap, 8, 2) != 0)
            throw std::runtime_error("map cache");
        for (MnvTestMap_t* m : maps)
        {
            std::int16_t index = -1;
            if (RTE_add_map(&mCache, &cfg, m->Wa(), &index, false) != 0)
                throw std::runtime_error("map not cached");
            mIndex.push_back(index);
        }
        for (std::uint32_t c = 0; c < 8; ++c)
        {
            const std::uint32_t dms = cfg.speed[c] != 0 ? cfg.speed[c] : 100;
            cost.speed_ms[c] = static_cast<std::uint16_t>((dms + 5) / 10);
            cost.time_factor[c] = static_cast<std::uint16_t>(10240 / dms);
        }
        cost.cfg = &cfg;
        host.scratch = mScratch.get();
        host.scratch_size = gcRteManeuverWaSize;
        host.basemap_idx = -1;
        host.cost = &cost;
        wa.cfg = &cfg;
        wa.map_cache = &mCache;
        wa.maneuvers = &host;
    }
    std::int16_t Index(std::size_t k) const { return mIndex.at(k); }
    RTE_map_cache_type* Cache() { return &mCache; }
    void* Scratch() { return mScratch.get(); }

    int Run(MnvTestRoute_t& r, std::uint32_t meeting = 0xFFFFFFFFu)
    {
        return RTE_get_route_maneuvers(&wa, &r.route, &r.start, &r.end, meeting, r.HeapEnd());
    }

    MDB_rte_cfg_type cfg{};
    RTE_cost_search_type cost{};
    RTE_maneuver_host_type host{};
    RTE_wa_type wa{};

private:
    std::vector<std::uint64_t> mBlock = std::vector<std::uint64_t>(64 * 1024 / 8);
    mdb_blk_heap_wa_type mHeap{};
    RTE_map_cache_type mCache{};
    std::vector<std::int16_t> mIndex;
    std::unique_ptr<std::max_align_t[]> mScratch =
        std::make_unique<std::max_align_t[]>(gcRteManeuverWaSize / sizeof(std::max_align_t) + 2);
};
