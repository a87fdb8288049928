/*
 * Builds small maps, products and engine routes for tests out of plain descriptions. A map
 * description becomes a tile with roads, lines, labels and a routing graph, and the ids handed out
 * on the way are kept so that routes and goals can refer to them. A product writes its base map to
 * a folder, registers itself and then takes further maps into its cache. The maneuver helper opens
 * the graphs of chosen maps, puts them in an engine map cache and completes a route over them.
 * Maps therefore have to be added to the product before the maneuver helper is made.
 */
#include "art_TestMaps.h"

#include "ART/art_RouteWorkArea.h"

#include "MPL/databases/mpl_CoverageStrategy.h"
#include "MPL/databases/mpl_StandardStrategy.h"
#include "MPL/databases/tests/mpl_MapsDatabaseFixture.h"
#include "MPL/host/mpl_HostFiles.h"

#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_Nod.h"
#include "mapwriter/mdbw_NodAdj.h"
#include "mapwriter/mdbw_NodLinks.h"
#include "mapwriter/mdbw_NrstTile.h"
#include "mapwriter/mdbw_Subdivision.h"
#include "mapwriter/mdbw_Tile.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace artt
{
namespace
{
// The graph of the map: one block, a link record and two adjacencies per link.
mdbw::Subfile_t TestGraphSubfile(const TestMapSpec_t& spec, const std::vector<std::uint32_t>& links,
                                 mdbw::NodGraphLayout_t& layout)
{
    // The links argument holds the road ids of the tile's first pass, in the order of spec.links.
    // The layout is filled here and supplies the node ids for the second pass.
    mdbw::NodGraph_t g;
    mdbw::NodBlock2_t b;
    b.flags = 8u << 2;
    for (const TestNode_t& n : spec.nodes)
    {
        mdbw::NodNode2_t node;
        // Descriptions use 24-bit map units and the graph uses 32-bit ones, hence the factor 256:
        // 0x800 becomes 0x80000.
        node.lat = n.lat * 256;
        node.lon = n.lon * 256;
        b.nodes.push_back(node);
    }
    std::vector<mdbw::NodLink2_t> records(spec.links.size());
    std::vector<mdbw::NodAdjLink_t> adj;
    for (std::uint32_t k = 0; k < spec.links.size(); ++k)
    {
        // Record k belongs to link k, and the adjacency below names it by that index in one byte.
        // A description must therefore stay within 256 links.
        records[k].ref = links[k];
        records[k].head = 4 | 2 << 4;
        adj.push_back(
            {0, spec.links[k].from, 0, spec.links[k].to, static_cast<std::uint8_t>(k), 0});
    }
    mdbw::NodPutLinks2(b, records, false);
    mdbw::NodPutLinkTypes(b, {{3, 0}}, 2);
    g.blocks2 = {b};
    mdbw::NodAdjLists(g, adj, true, &layout);
    return mdbw::NodGraphSubfile(g);
}

// The tile with the graph's node ids and its graph as the NOD subfile (none yet when graph is
// null).
mdbw::Tile_t TestTileWith(const TestMapSpec_t& spec, const mdbw::NodGraphLayout_t& layout,
                          const mdbw::Subfile_t* graph, TestMapIds_t& ids)
{
    // TestTile runs this function twice with the same ids, so without clearing, the second pass
    // would append to the first.
    ids.links.clear();
    ids.lines.clear();
    ids.labels.clear();
    mdbw::LabelArea_t labels;
    for (const std::string& text : spec.labels)
        ids.labels.push_back(labels.Add(mdbw::EightBitLabel(text)));
    mdbw::NetRoads_t roads(0);
    // One leading byte puts the first routing record at offset 1, so no road ends up with a
    // routing pointer of 0.
    mdbw::Bytes_t data = {0};
    mdbw::NrstCell_t cell;
    // The cell reaches 0x1000 to either side of 0x800, from -0x800 to 0x1800, in the same units as
    // the nodes of the description.
    cell.lon = cell.lat = 0x800;
    cell.half_width = cell.half_height = 0x1000;
    for (const TestLink_t& l : spec.links)
    {
        mdbw::NodRoad_t record;
        record.road_class = 2;
        record.speed_class = 4;
        // In the first pass the layout is still empty and 0 stands in; the second pass has the
        // real id of the link's first node.
        record.first_node = layout.node_ids.empty() ? 0 : layout.node_ids.at(0).at(l.from);
        record.nodes = {true, true};
        // A block is announced only when it has content, so a link without signs gets neither.
        record.with_blocks[0] = !l.signList.empty();
        record.with_blocks[1] = !l.signTexts.empty();
        record.blocks[0] = l.signList;
        record.blocks[1] = l.signTexts;
        mdbw::NetRoad_t road;
        road.labels = {{l.label.empty() ? 0 : labels.Add(mdbw::EightBitLabel(l.label))}};
        road.length = 4;
        road.rte_size_code = 2;
        // The size before the record is appended is the offset at which it will start, so this
        // must come before the insert below.
        road.rte_pointer = static_cast<std::uint32_t>(data.size());
        road.road_kind = l.kind;
        const mdbw::Bytes_t bytes = mdbw::NodRoadRecord(record);
        data.insert(data.end(), bytes.begin(), bytes.end());
        // Lines are numbered in the order they enter the cell: the first is 0x20001, the second
        // 0x20002. The count has to be read before the line is pushed below.
        const std::uint32_t line = 0x20001 + static_cast<std::uint32_t>(cell.lines.size());
        road.lines = {{line}};
        const std::uint32_t id = roads.Add(road);
        ids.links.push_back(id);
        ids.lines.push_back(line);
        const TestNode_t& a = spec.nodes.at(l.from);
        const TestNode_t& b = spec.nodes.at(l.to);
        // The map line refers to its road: the id is marked with bit 23 and takes the place of a
        // text label.
        cell.lines.push_back({l.type, 0x800000 | id, {{a.lon, a.lat}, {b.lon, b.lat}}});
    }
    cell.points = spec.points;
    cell.areas = spec.areas;
    mdbw::TileValues_t v = mdbw::NrstTileValues({cell});
    // Both subfiles are requested here because the steps below fill them.
    v.net = true;
    v.nod = true;
    v.map_id = spec.mapId;
    mdbw::Tile_t tile = mdbw::MakeTile(v);
    mdbw::PutNetRoads(tile.Get("NET"), roads);
    // NET flags bit 0: the link kind is in the routing record's pointer flags.
    tile.Get("NET").Put32(63, 1);
    std::vector<std::pair<std::uint32_t, std::uint8_t>> table;
    for (const std::uint32_t id : ids.links)
        table.emplace_back(id, 0);
    mdbw::PutNetRoadTable(tile.Get("NET"), table);
    // Written after the loop, since the roads add their own labels to the same area.
    mdbw::PutLabelArea(tile.Get("LBL"), labels, 9);
    if (graph != nullptr)
        tile.Get("NOD") = *graph;
    // This has to follow the assignment of the graph, which replaces the whole subfile and would
    // drop road data written earlier.
    mdbw::PutNodRoadData(tile.Get("NOD"), data);
    return tile;
}
// The base map of a product without coverage: an id and nothing else set.
mdbw::Tile_t PlainBaseMap()
{
    mdbw::TileValues_t base;
    base.map_id = 1;
    return mdbw::MakeTile(base);
}

// Level 1 (22 bits) above level 0 (24 bits), whose one subdivision holds the coverage
// squares.
mdbw::Tile_t CoverageBaseMap(const std::vector<TestCoverage_t>& coverage)
{
    mdbw::LabelArea_t labels;
    std::vector<mdbw::SubdivSpec_t> s(2);
    s[0] = {1, 0, 0x800, 0x800, 0x200, 0x200, {}, 0};
    s[1] = {0, 1, 0x800, 0x800, 0x800, 0x800, {}, 0};
    constexpr auto kCoverage = static_cast<std::uint8_t>(mpl::gcCoverageAreaType);
    // Three steps draw the square from its first corner: 0x40 east, 0x40 north, 0x40 back west.
    // The closing side is not stored.
    const mdbw::Bytes_t square = mdbw::EncodeDeltas({{0x40, 0}, {0, 0x40}, {-0x40, 0}});
    // This is a reference into the subdivision, so the squares must be in place before
    // PutSubdivisions takes the list below.
    mdbw::Bytes_t& records = s[1].sections[3];
    for (const TestCoverage_t& c : coverage)
    {
        // The square's label is the map number as decimal text, so map 12 is labelled "12".
        const std::uint32_t label = labels.Add(mdbw::EightBitLabel(std::to_string(c.number)));
        // Positions are stored relative to the subdivision's centre at 0x800: a square at
        // longitude 0x840 gets the offset 0x40.
        const mdbw::Bytes_t record =
            mdbw::ShapeRecord(kCoverage, label, static_cast<std::int16_t>(c.lon - 0x800),
                              static_cast<std::int16_t>(c.lat - 0x800), square);
        records.insert(records.end(), record.begin(), record.end());
    }
    mdbw::TileValues_t v;
    v.map_id = 1;
    // The bounds 0 to 0x1000 are the centre 0x800 with 0x800 to either side, the extent of the
    // level 0 subdivision.
    v.north = 0x1000;
    v.south = 0;
    v.east = 0x1000;
    v.west = 0;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    v.type_lists[1] = {mpl::gcCoverageAreaType, 0, 0};
    mdbw::Tile_t tile = mdbw::MakeTile(v);
    mdbw::PutLabelArea(tile.Get("LBL"), labels, 9);
    return tile;
}
} // namespace

// Returns the tile and overwrites ids. Links and lines are indexed like spec.links, nodes like
// spec.nodes and labels like spec.labels.
mdbw::Tile_t TestTile(const TestMapSpec_t& spec, TestMapIds_t& ids)
{
    // Road ids first (record sizes do not depend on node ids), then the graph over them, then
    // the records with the graph's node ids.
    mdbw::NodGraphLayout_t layout;
    (void)TestTileWith(spec, layout, nullptr, ids);
    // Needs the road ids of the first pass and fills the layout that the next line reads, so the
    // three calls cannot change places.
    const mdbw::Subfile_t graph = TestGraphSubfile(spec, ids.links, layout);
    mdbw::Tile_t tile = TestTileWith(spec, layout, &graph, ids);
    ids.mapId = spec.mapId;
    ids.nodes = layout.node_ids.at(0);
    return tile;
}

// Opens the routing graph of a loaded map into a work area that starts zeroed.
MDB_rte_nod_wa_type TestGraph(const mpl::Map_t& map)
{
    MDB_rte_nod_wa_type graph{};
    art::OpenRteNodWorkArea(map, graph, false);
    return graph;
}
} // namespace artt

namespace artt
{
TestProduct_t::TestProduct_t(const std::vector<TestCoverage_t>& coverage,
                             const mdbw::DemValues_t& baseDem, std::uint8_t routingLevel)
{
    // The directory keeps a product for the process: each object takes a family of its own.
    static std::uint32_t made = 0;
    // The counter goes into the upper half of the id: the first object gets 0x02000001, the second
    // 0x02010001.
    mProductId = 0x02000001 + (made++ << 16);
    // The base map is on disk before the product is registered and the factory switches to it.
    const mdbw::Tile_t base = coverage.empty() ? PlainBaseMap() : CoverageBaseMap(coverage);
    std::map<std::string, mdbw::Bytes_t> files = base.SeparateFiles("00000000");
    if (!baseDem.layers.empty())
        mdbw::AddDemFile(files, "00000000", baseDem);
    for (const auto& [name, bytes] : files)
        mFolder.Write("base/" + name, std::string(bytes.begin(), bytes.end()));
    mpl::RegisterStandardStrategies();
    mpl::InstallHostFileHooks();
    mplt::AddBundleProduct(mProductId, mpl::gcBundleFileSystem, mFolder.W("product"),
                           mFolder.W("base"), routingLevel);
    mFactory = std::make_unique<mpl::MapFactory_t>(mpl::UniqueMapFactory());
    mFactory->ChangeProduct(mProductId);
    // Only a product with coverage squares opens its base map, at the centre of the squares'
    // range, and builds the bounding polygons from it.
    if (!coverage.empty())
    {
        const geo::Position_t centre = scposn_type{0x800 * 256, 0x800 * 256};
        mFactory->OpenBaseMap(centre, 24, std::wstring());
        mFactory->InitBoundingPolys(mFactory->BaseMap().Extents());
    }
    mCache = std::make_unique<mpl::MapCaching_t>(*mFactory, 16);
}

TestProduct_t::~TestProduct_t()
{
    // The cache was built on the factory, so it has to go first.
    mCache.reset();
    mFactory.reset();
}

// Builds the map, writes its files into the product folder and puts a reference to it in the
// cache. The edit callback, which may be null, sees the finished tile and its ids before the files
// are written, so its changes reach the disk.
const TestMapIds_t& TestProduct_t::AddMap(const TestMapSpec_t& spec,
                                          void (*edit)(mdbw::Tile_t&, const TestMapIds_t&))
{
    TestMapIds_t ids;
    mdbw::Tile_t tile = TestTile(spec, ids);
    if (edit != nullptr)
        edit(tile, ids);
    char image[16];
    // The folder is named by the map number in decimal with at least eight digits, so number 1
    // gives "00000001". A 32-bit number has at most ten digits and fits the buffer.
    std::snprintf(image, sizeof image, "%08u", spec.number);
    for (const auto& [name, bytes] : tile.SeparateFiles(image))
        mFolder.Write("product/" + std::string(image) + "/" + name,
                      std::string(bytes.begin(), bytes.end()));
    mdb_ual_type_tag coverage{};
    coverage.box = {0x2000000, 0x2000000, -0x2000000, -0x2000000};
    glo::AutoPtr<mpl::MapReference_t> reference(new mpl::MapReference_t(
        *mCache, tdb::ProductDir().FindProduct(mProductId), spec.number, coverage, 24));
    mCache->Insert(reference, true);
    // The ids are kept by map id, not by number, so a second map with the same map id replaces the
    // ids of the first.
    return mIds[spec.mapId] = ids;
}

// Looks in the cache and throws std::invalid_argument when the map id is not there, so the
// returned reference names a cached map.
const mpl::MapReference_t& TestProduct_t::Reference(std::uint32_t mapId) const
{
    const auto found = mCache->find_map(mapId);
    if (found == mCache->end())
        throw std::invalid_argument("no such test map");
    return **found;
}

// The node array has one entry more than the records plus the spare ones asked for, zeroed until
// something writes to them. The jump array also gets one extra, so its pointer stays valid storage
// when there are no jumps.
TestRoute_t::TestRoute_t(const std::vector<Record_t>& records,
                         const std::vector<MDB_rte_jump_type>& jumps, std::uint32_t startTime,
                         std::size_t spare)
    : mNodes(records.size() + 1 + spare), mJumps(jumps.size() + 1)
{
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        const Record_t& r = records[i];
        MDB_rte_node_id_type& n = mNodes[i];
        n.map_id = r.mapId;
        mdb_rte_node_set_link_id(&n, r.link);
        mdb_rte_node_set_ofs(&n, r.node);
        n.spare_a = r.maneuver;
        n.length = r.length;
        n.time = r.time;
        n.flags = r.flags;
        n.posn = r.posn;
        n.elev = 0x8000;
    }
    for (std::size_t i = 0; i < jumps.size(); ++i)
        std::memcpy(&mJumps[i], &jumps[i], sizeof(MDB_rte_jump_type));
    // Only the given records count as route nodes; the extra entries lie behind them unannounced.
    route.node_count = static_cast<std::uint32_t>(records.size());
    // The route borrows the storage of the vectors, so they must not be resized while it is in
    // use.
    route.nodes = mNodes.data();
    route.map_change_count = static_cast<std::uint16_t>(jumps.size());
    route.map_changes = mJumps.data();
    route.first_time = startTime;
}

// A goal on link k, with its distances to the link's from node and to node. The link distance
// repeats the first of the two. An index outside the description throws std::out_of_range.
MDB_rte_goal_type TestGoal(const TestMapIds_t& ids, const TestMapSpec_t& spec, std::uint32_t k,
                           std::uint32_t toFirst, std::uint32_t toSecond, scposn_type posn)
{
    MDB_rte_goal_type g{};
    g.posn = posn;
    g.node1 = ids.nodes.at(spec.links.at(k).from);
    g.node2 = ids.nodes.at(spec.links.at(k).to);
    g.dist1 = toFirst;
    g.dist2 = toSecond;
    g.road_type = spec.links.at(k).type;
    g.link_id = ids.links.at(k);
    g.line_id = ids.lines.at(k);
    g.link_dist = toFirst;
    g.map_id = ids.mapId;
    return g;
}
} // namespace artt

namespace artt
{
// Scales the two nodes by 256 just as the graph builder does, so the bearing is computed from the
// same coordinates as the graph's.
std::uint8_t TestBearing(const TestMapSpec_t& spec, std::uint32_t a, std::uint32_t b)
{
    mdbw::NodNode2_t from, to;
    from.lat = spec.nodes.at(a).lat * 256;
    from.lon = spec.nodes.at(a).lon * 256;
    to.lat = spec.nodes.at(b).lat * 256;
    to.lon = spec.nodes.at(b).lon * 256;
    return mdbw::NodAdjSeqBearing(from, to);
}

// The scratch area is allocated in units of max_align_t to suit any alignment. The division drops
// the remainder and the added units cover it: 100 bytes at 16 per unit give 6 + 2 units, or 128
// bytes.
TestManeuvers_t::TestManeuvers_t(const TestProduct_t& product,
                                 const std::vector<std::uint32_t>& mapIds)
    : mScratch(
          std::make_unique<std::max_align_t[]>(gcRteManeuverWaSize / sizeof(std::max_align_t) + 2))
{
    // The defaults go in first and would overwrite the map limit if the two lines were swapped.
    MDB_init_route_config(&cfg);
    cfg.max_maps = 8;
    // The heap must exist before the cache, which is given its address; if the heap fails, the
    // cache is not tried.
    if (mdb_create_blk_heap(&mHeap, mBlock.data(), 16 * 1024, 64) != 0 ||
        rte_init_map_cache(&mCache, mBlock.data(), 64 * 1024, &mHeap, 8, 2) != 0)
        throw std::runtime_error("map cache");
    for (const std::uint32_t id : mapIds)
    {
        // The graph is kept in the object because the cache is given its address.
        MDB_rte_nod_wa_type& graph = mGraphs.emplace_back(TestGraph(product.Map(id)));
        // Every vehicle class has the standard access pattern.
        graph.nod.ext_value26 = 0x3FF;
        std::int16_t index = -1;
        if (RTE_add_map(&mCache, &cfg, &graph, &index, false) != 0)
            throw std::runtime_error("map not cached");
    }
    for (std::uint32_t c = 0; c < 8; ++c)
    {
        // A class without a speed counts as 100, which keeps the division below away from zero. It
        // then gets a speed of (100 + 5) / 10 = 10 and a time factor of 10240 / 100 = 102.
        const std::uint32_t dms = cfg.speed[c] != 0 ? cfg.speed[c] : 100;
        mCost.speed_ms[c] = static_cast<std::uint16_t>((dms + 5) / 10);
        mCost.time_factor[c] = static_cast<std::uint16_t>(10240 / dms);
    }
    mCost.cfg = &cfg;
    mHost.scratch = mScratch.get();
    mHost.scratch_size = gcRteManeuverWaSize;
    mHost.basemap_idx = -1;
    mHost.cost = &mCost;
    // The work area points at members of this object, so the object has to stay where it is while
    // the engine uses them.
    mWa.cfg = &cfg;
    mWa.map_cache = &mCache;
    mWa.maneuvers = &mHost;
}

// Hands the engine the route together with the end of its node storage, and returns the engine's
// result code unchanged for the caller to check.
int TestManeuvers_t::Complete(TestRoute_t& route, const MDB_rte_goal_type& start,
                              const MDB_rte_goal_type& end)
{
    return RTE_get_route_maneuvers(&mWa, &route.route, &start, &end, 0xFFFFFFFFu, route.HeapEnd());
}
} // namespace artt
