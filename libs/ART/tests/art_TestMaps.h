#pragma once
// Maps of the tests: writer-made road networks of routable maps in one bundle product, opened
// through a map cache, and engine routes over them written by hand.
//
// A map is one tile: a NET road per link (its label, its line type, its link kind and its
// routing record naming the link's two routing nodes) and a NOD subfile holding the routing
// graph (one format-2 block) with the road data. Positions are given in 24-bit map units.

#include "MPL/factory/mpl_MapCaching.h"
#include "MPL/factory/mpl_MapFactory.h"
#include "MPL/factory/mpl_MapReference.h"
#include "TST/tst_ScratchFolder.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/graph/mdb_RteRecords.h"
#include "UNT/MDB/guidance/mdb_RteGuidanceRecords.h"
#include "UNT/MDB/guidance/mdb_RteManeuvers.h"
#include "UNT/MDB/route/mdb_RteMapCache.h"

#include "mapwriter/mdbw_Dem.h"
#include "mapwriter/mdbw_NodGraph.h"
#include "mapwriter/mdbw_NrstTile.h"
#include "mapwriter/mdbw_Subfile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace artt
{
struct TestNode_t
{
    std::int32_t lon = 0, lat = 0;
};

struct TestLink_t
{
    std::uint32_t from = 0, to = 0;
    // Empty: an unnamed road.
    std::string label;
    // 8 and 9 are ramps.
    std::uint8_t type = 4;
    // The link kind of the routing record: 2 roundabout, 3 ramp, 4 ferry.
    std::uint8_t kind = 0;
    // Road-sign blocks of the routing record (bodies, mdbw_RoadSign.h): the sign list of the
    // link as a way out, the sign texts of the link as an approach; empty: none.
    mdbw::Bytes_t signList, signTexts;
};

// One map's nodes and links, its number in the product and its map id.
struct TestMapSpec_t
{
    std::vector<TestNode_t> nodes;
    std::vector<TestLink_t> links;
    std::uint32_t number = 1;
    std::uint32_t mapId = 0x100;
    // Texts put into the label area before the roads' names (for road signs).
    std::vector<std::string> labels;
    // Points and areas beside the roads.
    std::vector<mdbw::NrstPoint_t> points;
    std::vector<mdbw::NrstShape_t> areas;
};

// A coverage polygon of the base map: a square of 0x40 units from its south-west corner,
// labelled with the map number.
struct TestCoverage_t
{
    std::uint32_t number = 0;
    std::int32_t lon = 0, lat = 0;
};

// What the writer gave one map.
struct TestMapIds_t
{
    std::uint32_t mapId = 0;
    // By link of the description: its NET road and its line; by node: its routing node.
    std::vector<std::uint32_t> links, lines, nodes;
    // The label offsets of the description's extra labels.
    std::vector<std::uint32_t> labels;
};

// The tile of a map, for the caller to add to before it is written; ids of its links and
// nodes in `ids`.
mdbw::Tile_t TestTile(const TestMapSpec_t& spec, TestMapIds_t& ids);

// A bundle product of test maps in a scratch folder, with its map factory and a map cache
// holding a reference to every map.
class TestProduct_t
{
public:
    // A product and family of its own for each object of the process. With coverage
    // polygons its base map (0 to 0x1000 both ways) holds them, with the DEM when it has
    // layers, and is opened by the factory, its bounding polygons loaded. The product's routing
    // level is the one given (0: none, as the writer's bundle products have).
    explicit TestProduct_t(const std::vector<TestCoverage_t>& coverage = {},
                           const mdbw::DemValues_t& baseDem = {}, std::uint8_t routingLevel = 0);
    ~TestProduct_t();

    // Writes the map's tile (TestTile, then `edit` when given) and enters its reference.
    const TestMapIds_t& AddMap(const TestMapSpec_t& spec,
                               void (*edit)(mdbw::Tile_t&, const TestMapIds_t&) = nullptr);

    mpl::MapCaching_t& Cache() { return *mCache; }
    mpl::MapFactory_t& Factory() { return *mFactory; }
    // Holds the map of number n in "product/<n, eight digits>/".
    tst::ScratchFolder_t& Folder() { return mFolder; }
    std::uint32_t ProductId() const { return mProductId; }
    const mpl::MapReference_t& Reference(std::uint32_t mapId) const;
    const mpl::Map_t& Map(std::uint32_t mapId) const { return Reference(mapId).Map(); }
    const TestMapIds_t& Ids(std::uint32_t mapId) const { return mIds.at(mapId); }

private:
    std::uint32_t mProductId;
    tst::ScratchFolder_t mFolder;
    std::unique_ptr<mpl::MapFactory_t> mFactory;
    std::unique_ptr<mpl::MapCaching_t> mCache;
    std::map<std::uint32_t, TestMapIds_t> mIds;
};

// An engine route written by hand into a buffer of its own: node records, map-jump records.
class TestRoute_t
{
public:
    // One record: map, link (0xFFFFFF none), node (0xFFFFFF none), maneuver byte, length in
    // metres, time in seconds, flag word and position.
    struct Record_t
    {
        std::uint32_t mapId = 0, link = 0xFFFFFF, node = 0xFFFFFF;
        std::uint8_t maneuver = 0;
        std::uint32_t length = 0, time = 0, flags = 0;
        scposn_type posn{};
    };

    // spare: room for further records (and natural-guidance records) up to HeapEnd.
    TestRoute_t(const std::vector<Record_t>& records,
                const std::vector<MDB_rte_jump_type>& jumps = {}, std::uint32_t startTime = 0,
                std::size_t spare = 0);

    void* HeapEnd() { return mNodes.data() + mNodes.size(); }

    MDB_rte_type route{};

private:
    std::vector<MDB_rte_node_id_type> mNodes;
    std::vector<MDB_rte_map_change_type> mJumps;
};

// A goal at `posn` on link k of the map, toFirst and toSecond semicircle units from the ends
// of the link (its from and to nodes).
MDB_rte_goal_type TestGoal(const TestMapIds_t& ids, const TestMapSpec_t& spec, std::uint32_t k,
                           std::uint32_t toFirst, std::uint32_t toSecond, scposn_type posn);

// The map's routing graph on its own NOD handles (art::OpenRteNodWorkArea).
MDB_rte_nod_wa_type TestGraph(const mpl::Map_t& map);

// The bearing byte from node a to node b of the map as the routing graph stores it.
std::uint8_t TestBearing(const TestMapSpec_t& spec, std::uint32_t a, std::uint32_t b);

// The route search's map list entry of a routable map (its routing graph flagged).
inline MDB_rte_map_info_type TestRouteMapInfo(const mpl::Map_t& map)
{
    MDB_rte_map_info_type info{};
    const MDB_work_area_tag_type& wa = map.WorkArea();
    info.user_hndl = wa.id.user_hndl;
    std::memcpy(info.name, wa.id.map_name, sizeof info.name - 1);
    info.info.map_id = map.Id();
    // Bit 14: the map has a routing graph.
    info.info.flags = 1u << 14;
    info.info.bbox = wa.id.bbox;
    return info;
}

// A map list of one map for the route search: the entry that `context` points at (an
// MDB_rte_map_info_type), then the end.
inline int TestOneMapList(std::uint8_t first, MDB_rte_map_info_type* map, const MDB_bbox_type*,
                          const MDB_bbox_type*, MDB_rte_cfg_type*, void* context)
{
    if (first == 0)
        return 1;
    *map = *static_cast<const MDB_rte_map_info_type*>(context);
    return 0;
}

// The routing engine's maneuver generation over maps of a product: a route map cache of their
// routing graphs, the engine's default configuration (vehicle class 0), the cost model and the
// routing work area with its maneuver host and scratch buffer.
class TestManeuvers_t
{
public:
    TestManeuvers_t(const TestProduct_t& product, const std::vector<std::uint32_t>& mapIds);
    TestManeuvers_t(const TestManeuvers_t&) = delete;
    TestManeuvers_t& operator=(const TestManeuvers_t&) = delete;

    // RTE_get_route_maneuvers on the route, the way the route search hands it over.
    int Complete(TestRoute_t& route, const MDB_rte_goal_type& start, const MDB_rte_goal_type& end);
    // The route map cache holding the maps' routing graphs.
    const RTE_map_cache_type& MapCache() const { return mCache; }

    MDB_rte_cfg_type cfg{};

private:
    std::deque<MDB_rte_nod_wa_type> mGraphs;
    RTE_cost_search_type mCost{};
    RTE_maneuver_host_type mHost{};
    RTE_wa_type mWa{};
    std::vector<std::uint64_t> mBlock = std::vector<std::uint64_t>(64 * 1024 / 8);
    mdb_blk_heap_wa_type mHeap{};
    RTE_map_cache_type mCache{};
    std::unique_ptr<std::max_align_t[]> mScratch;
};
} // namespace artt
