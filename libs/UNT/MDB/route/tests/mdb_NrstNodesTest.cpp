#include "UNT/MDB/search/mdb_NrstNodes.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/search/mdb_NrstLines.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include "UNT/MDB/search/tests/mdb_NrstTestSupport.h"
#include "mapwriter/mdbw_Nod.h"
#include "mdb_RteRestrTestJunction.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace
{
using mdbt::NrstAt;

constexpr std::uint32_t gcNodesTestNone = 0xFFFFFFFF;
// Latitudes (24-bit units) of the two west-east roads; B lies 8 units (about 19 m) north of A.
constexpr std::int32_t gcNodesTestLatA = 0x1000;
constexpr std::int32_t gcNodesTestLatB = 0x1008;
constexpr std::int32_t gcNodesTestWest = 0x1000;
constexpr std::int32_t gcNodesTestEast = 0x1100;

struct NodesTestState
{
    // Restriction checks (one per candidate tried with both nodes).
    int checks = 0;
    // Nodes whose connections are all closed.
    std::set<std::uint32_t> closed;
    // The routing graph that opening the map's graph gives (null: an empty one).
    MDB_rte_nod_wa_type* graph = nullptr;
    // Each road end's other end and whether it is the road's west end; other nodes pair by
    // parity (even west).
    std::map<std::uint32_t, std::pair<std::uint32_t, bool>> ends;
    // Outer radii of the searches, seen through the progress callback.
    std::set<std::int32_t> radii;
    const scposn_type* centre = nullptr;
    MDB_work_area_tag_type* wa = nullptr;
};
NodesTestState* gNodesTestState = nullptr;

// Roads A (label 0x21, nodes 100 west and 101 east) and B (label 0x22, nodes 200 and 201), each
// one line of 0x100 units with routing nodes at its two ends; first_a and first_b name other
// west ends.
mdbw::Tile_t NodesTestTile(std::uint32_t links[2], std::uint32_t first_a = 100,
                           std::uint32_t first_b = 200)
{
    mdbw::Bytes_t data = {0};
    std::uint32_t pointers[2] = {};
    for (std::uint32_t k = 0; k < 2; ++k)
    {
        mdbw::NodRoad_t r;
        r.road_class = 2;
        r.speed_class = 4;
        r.first_node = k == 0 ? first_a : first_b;
        r.nodes = {true, true};
        pointers[k] = static_cast<std::uint32_t>(data.size());
        const mdbw::Bytes_t bytes = mdbw::NodRoadRecord(r);
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    mdbw::NetRoads_t roads(0);
    for (std::uint32_t k = 0; k < 2; ++k)
    {
        mdbw::NetRoad_t road;
        road.labels = {{0x21 + k}};
        road.length = 4;
        road.lines = {{0x20001 + k}};
        road.rte_size_code = 1;
        road.rte_pointer = pointers[k];
        links[k] = roads.Add(road);
    }
    mdbw::NrstCell_t c;
    c.lon = c.lat = 0x1080;
    c.lines = {{6,
                0x800000 | links[0],
                {{gcNodesTestWest, gcNodesTestLatA}, {gcNodesTestEast, gcNodesTestLatA}}},
               {6,
                0x800000 | links[1],
                {{gcNodesTestWest, gcNodesTestLatB}, {gcNodesTestEast, gcNodesTestLatB}}}};
    mdbw::TileValues_t v = mdbw::NrstTileValues({c});
    v.net = true;
    v.nod = true;
    mdbw::Tile_t tile = mdbw::MakeTile(v);
    mdbw::PutNetRoads(tile.Get("NET"), roads);
    mdbw::PutNetRoadTable(tile.Get("NET"), {{links[0], 0}, {links[1], 0}});
    mdbw::PutNodRoadData(tile.Get("NOD"), data);
    return tile;
}

// Each node connects to its road's other end (bearing seen from the node: 64 east, 192 west;
// the west end's connection runs along the link).
int NodesTestAdjacency(MDB_rte_nod_wa_type*, std::uint32_t node, MDB_adj_node_info_type* adj,
                       std::uint8_t, std::uint16_t* count, void*, std::uint32_t, std::uint8_t)
{
    const auto end = gNodesTestState->ends.find(node);
    const bool known = end != gNodesTestState->ends.end();
    const bool west = known ? end->second.second : node % 2 == 0;
    adj[0] = {};
    adj[0].node_id = known ? end->second.first : west ? node + 1 : node - 1;
    adj[0].bearing = west ? 64 : 192;
    adj[0].adj_flags = west ? 4 : 0;
    adj[0].adj_bits = gNodesTestState->closed.count(node) ? 0x149 : 0;
    *count = 1;
    return 0;
}

std::uint8_t NodesTestProgress(std::uint8_t, std::uint8_t, void*)
{
    const NodesTestState& s = *gNodesTestState;
    gNodesTestState->radii.insert(s.wa->search.srch_bbox.outer.north - s.centre->lat);
    return 1;
}

class NrstNodes : public ::testing::Test
{
protected:
    NrstNodes() : mTile(std::make_unique<mdbt::OpenedTile_t>(NodesTestTile(mLinks), false))
    {
        EXPECT_EQ(mTile->Open(), 0);
        gNodesTestState = &mState;
        mState.wa = Wa();
        mSaved = mdb_seams();
        mdb_seams().open_rte_nod_work_area = [](MDB_work_area_tag_type*, MDB_rte_nod_wa_type* graph)
        {
            if (gNodesTestState->graph)
                *graph = *gNodesTestState->graph;
            return 0;
        };
        mdb_seams().get_node_adj_list = NodesTestAdjacency;
        mdb_seams().check_goal_restrictions =
            [](MDB_rte_nod_wa_type*, MDB_rte_goal_type*, const MDB_rte_start_info_type*)
        {
            ++gNodesTestState->checks;
            return 0;
        };
        MDB_init_route_config(&mCfg);
        mStart.radius = 100;
        mStart.guidance = gcNodesTestNone;
        mStart.cfg = &mCfg;
    }
    ~NrstNodes() override
    {
        mdb_seams() = mSaved;
        gNodesTestState = nullptr;
    }
    MDB_work_area_tag_type* Wa() { return mTile->Wa(); }
    // Places the start at (lon, lat) semicircles from road A's west end.
    int Place(std::int32_t dlon, std::int32_t dlat)
    {
        mStart.posn = NrstAt(gcNodesTestWest, gcNodesTestLatA);
        mStart.posn.lon += dlon;
        mStart.posn.lat += dlat;
        mdbt::NrstLine_t l;
        mLinfo = {};
        mGoal = {};
        return MDB_get_nrst_nodes(Wa(), &mStart, &l.line, 100, &mLinfo, &mGoal);
    }

    std::uint32_t mLinks[2] = {};
    std::unique_ptr<mdbt::OpenedTile_t> mTile;
    MDB_seams_type mSaved{};
    NodesTestState mState;
    MDB_rte_cfg_type mCfg{};
    MDB_rte_start_info_type mStart{};
    MDB_nrst_linfo_type mLinfo{};
    MDB_rte_goal_type mGoal{};
};
} // namespace

TEST(NrstNodesAngle, HeadingsClockwiseFromNorth)
{
    struct Row_t
    {
        scposn_type to;
        std::uint8_t angle;
    };
    const scposn_type from{0, 0};
    const std::vector<Row_t> rows = {{{1000, 0}, 0},    {{0, 1000}, 64},    {{-1000, 0}, 128},
                                     {{0, -1000}, 192}, {{1000, 1000}, 32}, {{0, 0}, 0}};
    for (const Row_t& row : rows)
        EXPECT_EQ(mdb_rte_calc_seg_angle(&from, &row.to), row.angle)
            << row.to.lat << "," << row.to.lon;
}

TEST_F(NrstNodes, PointBetweenNodesGetsBothWithDistancesAndHeadings)
{
    // 4 m east of node 100 and 1 m north of road A: not snapped.
    ASSERT_EQ(Place(428, 107), 0);
    EXPECT_EQ(mGoal.link_id, mLinks[0]);
    EXPECT_EQ(mGoal.node1, 100u);
    EXPECT_EQ(mGoal.node2, 101u);
    EXPECT_EQ(mGoal.seg_idx, 0);
    EXPECT_EQ(mGoal.seg_end, 1);
    EXPECT_EQ(mGoal.flags & 0x406, 0x6u);
    // The link's road class (2) and speed category (4, towards either node) where the end
    // point record keeps them; link kind 0.
    EXPECT_EQ(mGoal.flags >> 3 & 0x3F, 2u << 3);
    EXPECT_EQ(mGoal.flags >> 12 & 7, 4u);
    EXPECT_EQ(mGoal.flags >> 19 & 7, 4u);
    EXPECT_EQ(mGoal.posn.lat, gcNodesTestLatA * 256);
    // Fixed-point projections and lengths scaled by the cosine of the latitude (just below 1)
    // lose a few units.
    EXPECT_NEAR(mGoal.posn.lon, gcNodesTestWest * 256 + 428, 2);
    EXPECT_NEAR(mGoal.dist1, 428, 4);
    EXPECT_EQ(mGoal.link_dist, mGoal.dist1);
    EXPECT_NEAR(mGoal.dist1 + mGoal.dist2, 0x100 * 256, 2);
    // The stored bearing from each node toward the other, turned round.
    EXPECT_EQ(mGoal.brg1, 192);
    EXPECT_EQ(mGoal.brg2, 64);
    EXPECT_EQ(mGoal.road_type, 6);
    EXPECT_EQ(mGoal.dist, 107u);
    EXPECT_EQ(mGoal.cand_dist, 107u);
    EXPECT_EQ(mGoal.map_id, Wa()->id.map_id);
    EXPECT_EQ(mGoal.line_id, mLinfo.line_id);
    EXPECT_EQ(mLinfo.lnk_id, mLinks[0]);
    EXPECT_EQ(mState.checks, 1);
    MDB_ulnk_hdr_type h{};
    h.link_id = mLinks[0];
    ASSERT_EQ(MDB_get_lnk_hdr(Wa(), &h, 0), 0);
    EXPECT_EQ(mGoal.label, h.labels[0].label);
}

TEST_F(NrstNodes, LinkOfManyLinesIsMeasuredAlongAllOfThem)
{
    // One road of twelve lines of 0x10 units each, end to end eastwards from road A's west end,
    // with routing nodes 300 and 301 at its two ends.
    constexpr std::uint32_t kLines = 12;
    mdbw::NodRoad_t r;
    r.road_class = 2;
    r.speed_class = 4;
    r.first_node = 300;
    r.nodes = {true, true};
    mdbw::NetRoads_t roads(0);
    mdbw::NetRoad_t road;
    road.labels = {{0x21}};
    road.length = 4;
    road.lines = {{}};
    road.rte_size_code = 1;
    road.rte_pointer = 1;
    for (std::uint32_t k = 0; k < kLines; ++k)
        road.lines[0].push_back(0x20001 + k);
    const std::uint32_t link = roads.Add(road);
    mdbw::NrstCell_t c;
    c.lon = c.lat = 0x1080;
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(kLines); ++k)
        c.lines.push_back({6,
                           0x800000 | link,
                           {{gcNodesTestWest + 0x10 * k, gcNodesTestLatA},
                            {gcNodesTestWest + 0x10 * (k + 1), gcNodesTestLatA}}});
    mdbw::TileValues_t v = mdbw::NrstTileValues({c});
    v.net = true;
    v.nod = true;
    mdbw::Tile_t tile = mdbw::MakeTile(v);
    mdbw::PutNetRoads(tile.Get("NET"), roads);
    mdbw::PutNetRoadTable(tile.Get("NET"), {{link, 0}});
    mdbw::Bytes_t data = {0};
    const mdbw::Bytes_t bytes = mdbw::NodRoadRecord(r);
    data.insert(data.end(), bytes.begin(), bytes.end());
    mdbw::PutNodRoadData(tile.Get("NOD"), data);
    mTile = std::make_unique<mdbt::OpenedTile_t>(tile, false);
    ASSERT_EQ(mTile->Open(), 0);
    mState.wa = Wa();
    mState.ends = {{300, {301, true}}, {301, {300, false}}};
    mStart.no_snap = 1;

    // On the eleventh line, half way along it.
    ASSERT_EQ(Place(0xA8 * 256, 0), 0);
    EXPECT_EQ(mGoal.link_id, link);
    EXPECT_EQ(mGoal.node1, 300u);
    EXPECT_EQ(mGoal.node2, 301u);
    EXPECT_EQ(mGoal.shape_seg, 10);
    EXPECT_NEAR(mGoal.link_dist, 0xA8 * 256, 2 * kLines);
    EXPECT_NEAR(mGoal.dist1 + mGoal.dist2, 0xC0 * 256, 2 * kLines);
}

TEST_F(NrstNodes, PointNearANodeIsMovedOntoItUnlessSnappingIsOff)
{
    ASSERT_EQ(Place(214, 0), 0);
    EXPECT_EQ(mGoal.node1, 100u);
    EXPECT_EQ(mGoal.node2, gcNodesTestNone);
    EXPECT_EQ(mGoal.flags & 0x406, 0x402u);
    EXPECT_EQ(mGoal.posn.lon, gcNodesTestWest * 256);
    EXPECT_EQ(mGoal.dist1, 0u);

    // Near the east end the point moves onto node 101.
    ASSERT_EQ(Place(0x100 * 256 - 300, 0), 0);
    EXPECT_EQ(mGoal.node1, gcNodesTestNone);
    EXPECT_EQ(mGoal.node2, 101u);
    EXPECT_EQ(mGoal.flags & 0x406, 0x404u);
    EXPECT_EQ(mGoal.posn.lon, gcNodesTestEast * 256);

    mStart.no_snap = 1;
    ASSERT_EQ(Place(214, 0), 0);
    EXPECT_EQ(mGoal.flags & 0x406, 0x6u);
    EXPECT_NEAR(mGoal.dist1, 214, 4);
}

TEST_F(NrstNodes, RadiusGrowsFromAbout400MetresToTheLimit)
{
    struct Row_t
    {
        std::uint32_t metres;
        std::int32_t dlat;
        int status;
        std::set<std::int32_t> radii;
    };
    // Road B lies 8 units north of A; these points lie far south of both.
    const std::vector<Row_t> rows = {
        {5, -2000, 3, {535}},
        {2000, -300000, 3, {42800, 214000}},
        {2000, -100000, 0, {42800, 214000}},
        {100, -5000, 0, {10700}},
    };
    for (const Row_t& row : rows)
    {
        mState.radii.clear();
        mStart.radius = row.metres;
        mState.centre = &mStart.posn;
        ASSERT_EQ(MDB_set_srch_prg_cb(Wa(), NodesTestProgress, nullptr), 0);
        EXPECT_EQ(Place(0x80 * 256, row.dlat), row.status) << row.metres << " " << row.dlat;
        EXPECT_EQ(mState.radii, row.radii) << row.metres << " " << row.dlat;
        if (row.status == 0)
        {
            EXPECT_EQ(mGoal.link_id, mLinks[0]);
        }
    }
    ASSERT_EQ(MDB_set_srch_prg_cb(Wa(), nullptr, nullptr), 0);
}

TEST_F(NrstNodes, PreferredStreetEightMetresFartherIsTakenFirst)
{
    // 596 from A, 1452 from B: B lies 856 (8 m) farther.
    ASSERT_EQ(Place(0x80 * 256, 596), 0);
    EXPECT_EQ(mGoal.link_id, mLinks[0]);
    MDB_ulnk_hdr_type h{};
    h.link_id = mLinks[1];
    ASSERT_EQ(MDB_get_lnk_hdr(Wa(), &h, 0), 0);
    mStart.prfrd_label = h.labels[0].label;
    ASSERT_EQ(Place(0x80 * 256, 596), 0);
    EXPECT_EQ(mGoal.link_id, mLinks[1]);
    EXPECT_EQ(mGoal.node1, 200u);
    EXPECT_EQ(mLinfo.lnk_id, mLinks[1]);
    // The lowered distance is what the taken candidate carries.
    EXPECT_EQ(mGoal.dist, 1452u - 1070);
}

TEST_F(NrstNodes, HeadingAcrossEveryRoadIsAcceptedOnlyOnTheLastTry)
{
    struct Row_t
    {
        std::uint8_t heading;
        std::uint32_t flags;
        int checks;
    };
    // Road A runs east (64): heading east leaves toward node 101, west toward node 100; north
    // is across both roads: the tries with the access test and without it refuse both roads,
    // the last try without tests takes road A.
    const std::vector<Row_t> rows = {{64, 0x4, 1}, {192, 0x2, 1}, {0, 0x6, 5}};
    mStart.heading_test = 1;
    mStart.access_test = 1;
    mStart.no_snap = 1;
    for (const Row_t& row : rows)
    {
        mState.checks = 0;
        mStart.heading = row.heading;
        ASSERT_EQ(Place(0x80 * 256, 10), 0) << int(row.heading);
        EXPECT_EQ(mGoal.link_id, mLinks[0]);
        EXPECT_EQ(mGoal.flags & 0x6, row.flags) << int(row.heading);
        EXPECT_EQ(mState.checks, row.checks) << int(row.heading);
        // The input's flags are restored.
        EXPECT_EQ(mStart.heading_test, 1);
        EXPECT_EQ(mStart.access_test, 1);
    }
}

TEST_F(NrstNodes, AccessTestDropsTheDirectionOfAClosedNode)
{
    mStart.access_test = 1;
    mStart.no_snap = 1;
    mCfg.vehicle = 0;
    mState.closed = {101};
    ASSERT_EQ(Place(0x80 * 256, 10), 0);
    EXPECT_EQ(mGoal.flags & 0x6, 0x2u);
    // A vehicle kind outside 0, 6 and 8 is not tested.
    mCfg.vehicle = 2;
    ASSERT_EQ(Place(0x80 * 256, 10), 0);
    EXPECT_EQ(mGoal.flags & 0x6, 0x6u);
    // Both ends closed: the try without the access test takes the road.
    mCfg.vehicle = 0;
    mState.closed = {100, 101, 200, 201};
    ASSERT_EQ(Place(0x80 * 256, 10), 0);
    EXPECT_EQ(mGoal.flags & 0x6, 0x6u);
}

TEST_F(NrstNodes, GivenCandidateIsUsedAloneAndReaderFailuresPassThrough)
{
    MDB_nrst_linfo_type cand{};
    cand.line_id = 0x20002;
    cand.lnk_id = mLinks[1];
    cand.nrst_posn = NrstAt(0x1080, gcNodesTestLatB);
    cand.dist = 50;
    mStart.cand = &cand;
    ASSERT_EQ(Place(0x80 * 256, 0), 0);
    EXPECT_EQ(mGoal.link_id, mLinks[1]);
    EXPECT_EQ(mGoal.dist, 50u);

    mStart.cand = nullptr;
    mdb_seams().check_goal_restrictions = [](MDB_rte_nod_wa_type*, MDB_rte_goal_type*,
                                             const MDB_rte_start_info_type*) { return 1; };
    const std::uint8_t level = Wa()->search.rsltn_level;
    const MDB_dbl_bbox_type box = Wa()->search.srch_bbox;
    EXPECT_EQ(Place(0x80 * 256, 10), 1);
    EXPECT_EQ(Wa()->search.rsltn_level, level);
    EXPECT_EQ(std::memcmp(&Wa()->search.srch_bbox, &box, sizeof box), 0);
}

TEST_F(NrstNodes, DefaultGoalCheckReadsTheRoutingGraph)
{
    // Road A runs from V to C of a routing graph in which V carries a one-way record towards C,
    // road B from A to B of the same graph; the goal check is the engine's own.
    using J = RestrJunction_t;
    J j(
        [](const J::Refs_t& n)
        {
            mdbw::Restr_t r;
            r.kind = 3;
            r.nodes = {n[J::V], n[J::C]};
            r.links = {2};
            return std::vector<mdbw::Bytes_t>{mdbw::LinkRestr(r)};
        });
    ASSERT_EQ(j.Status(), 0);
    const std::uint32_t v = j.Id(J::V), c = j.Id(J::C), a = j.Id(J::A), b = j.Id(J::B);
    mTile.reset();
    mTile = std::make_unique<mdbt::OpenedTile_t>(NodesTestTile(mLinks, v, a), false);
    ASSERT_EQ(mTile->Open(), 0);
    mState.wa = Wa();
    mState.graph = j.Wa();
    mState.ends = {{v, {c, true}}, {c, {v, false}}, {a, {b, true}}, {b, {a, false}}};
    mdb_seams().check_goal_restrictions = mdb_default_seams().check_goal_restrictions;
    mCfg = JunctionTestCfg();
    mStart.no_snap = 1;

    struct Row_t
    {
        std::uint8_t apply_one_way;
        bool v_closed;
        std::uint32_t link, node1, flags;
    };
    // The one-way takes node2 away when applied; with V closed as well no direction is left on
    // road A and road B is taken.
    const std::vector<Row_t> rows = {
        {0, false, mLinks[0], v, 0x6}, {1, false, mLinks[0], v, 0x2}, {1, true, mLinks[1], a, 0x6}};
    for (const Row_t& row : rows)
    {
        mStart.apply_one_way = row.apply_one_way;
        mStart.access_test = row.v_closed ? 1 : 0;
        mState.closed.clear();
        if (row.v_closed)
            mState.closed.insert(v);
        ASSERT_EQ(Place(0x80 * 256, 10), 0) << int(row.apply_one_way) << row.v_closed;
        EXPECT_EQ(mGoal.link_id, row.link) << int(row.apply_one_way) << row.v_closed;
        EXPECT_EQ(mGoal.node1, row.node1) << int(row.apply_one_way) << row.v_closed;
        EXPECT_EQ(mGoal.flags & 0x6, row.flags) << int(row.apply_one_way) << row.v_closed;
    }
}
