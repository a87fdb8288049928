// Route nodes and goals of a leg over a writer-made map: goals at the leg's ends, nodes at
// routing nodes with their attribute bits and ids, map-jump goals taking the route's map-jump
// records in turn, off-road records, and copies of a node list.
#include "ART/art_NodeList.h"

#include "art_TestMaps.h"

#include "MPL/core/mpl_Exception.h"
#include "UNT/MDB/core/mdb_ObjectId.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Three nodes along a road running east: MAIN ST from node 0 to node 1, OAK AVE from node 1 to
// node 2.
struct NodeListMap_t
{
    NodeListMap_t() : product()
    {
        spec.nodes = {{0x800, 0x800}, {0x840, 0x800}, {0x880, 0x800}};
        spec.links = {{0, 1, "MAIN ST", 4, 0, {}, {}}, {1, 2, "OAK AVE", 6, 0, {}, {}}};
        ids = product.AddMap(spec);
        graph = artt::TestGraph(Map());
    }
    const mpl::Map_t& Map() const { return product.Map(spec.mapId); }
    const mpl::MapReference_t& Reference() const { return product.Reference(spec.mapId); }
    // The record at node n leaving along link k.
    MDB_rte_node_id_type Record(std::uint32_t n, std::uint32_t k, std::uint8_t maneuver = 2,
                                std::uint32_t flags = 0, std::uint32_t metres = 50) const
    {
        artt::TestRoute_t r({{spec.mapId, ids.links[k], ids.nodes[n], maneuver, metres, 7, flags}});
        return r.route.nodes[0];
    }

    artt::TestProduct_t product;
    artt::TestMapSpec_t spec;
    artt::TestMapIds_t ids;
    MDB_rte_nod_wa_type graph{};
    MDB_rte_node_block_type block{};
};
} // namespace

TEST(NodeList, AStartGoalTakesTheFarEndOfItsLinkAndItsDistance)
{
    NodeListMap_t m;
    const MDB_rte_goal_type goal =
        artt::TestGoal(m.ids, m.spec, 0, 100, 200, {0x800 * 256, 0x810 * 256});
    art::NodeList_t list;
    // The route leaves towards the link's second end: the goal stands for its first end.
    list.AddGoal(goal, goal.node2, true, m.Map(), glo::TimeSpan_t(12));
    // It leaves towards the first end: the second end, and the point one further on.
    list.AddGoal(goal, goal.node1, false, m.Map(), glo::TimeSpan_t(0));
    ASSERT_EQ(list.Size(), 2u);
    const auto& leaving = dynamic_cast<const art::Goal_t&>(list[0]);
    const auto& reaching = dynamic_cast<const art::Goal_t&>(list[1]);
    EXPECT_EQ(leaving.NodeId(), goal.node1);
    EXPECT_EQ(leaving.SublinkLength(), 200u);
    EXPECT_EQ(leaving.PointIndex(), 1);
    EXPECT_FALSE(leaving.FirstEnd());
    EXPECT_EQ(leaving.Maneuver().Turn(), art::Maneuver_t::JoinRoad);
    EXPECT_DOUBLE_EQ(leaving.TravelTime(), 12.0);
    EXPECT_EQ(reaching.NodeId(), goal.node2);
    EXPECT_EQ(reaching.SublinkLength(), 100u);
    EXPECT_EQ(reaching.PointIndex(), 0);
    EXPECT_EQ(reaching.Maneuver().Turn(), art::Maneuver_t::LeaveRoad);
    EXPECT_EQ(reaching.AlongLinkDistance(), 100u);
    EXPECT_EQ(leaving.Label(), reaching.Label());
    EXPECT_FALSE(leaving.Label().empty());
    EXPECT_EQ(leaving.OmapLinkId(), goal.link_id);
    EXPECT_EQ(leaving.Position().Lon().Value(), 0x810 * 256);
}

TEST(NodeList, ANodeReadsItsPlaceFromTheMapAndItsLengthInSemicircleUnits)
{
    NodeListMap_t m;
    art::NodeList_t list;
    list.AddNode(m.Record(1, 1, 2, 0, 1000), m.ids.links[1], m.Reference(), m.graph, m.block);
    const auto& node = dynamic_cast<const art::Node_t&>(list.FrontNode());
    EXPECT_EQ(node.NodeId(), m.ids.nodes[1]);
    EXPECT_EQ(node.LinkId(), m.ids.links[1]);
    EXPECT_EQ(node.MapId(), m.spec.mapId);
    EXPECT_EQ(node.Position().Lat().Value(), 0x800 * 256);
    EXPECT_EQ(node.Position().Lon().Value(), 0x840 * 256);
    EXPECT_EQ(node.LinkType(), 6);
    EXPECT_FALSE(node.Label().empty());
    EXPECT_EQ(node.SublinkLength(), 107173u);
    EXPECT_DOUBLE_EQ(node.TravelTime(), 7.0);
    EXPECT_EQ(node.AlongLinkDistance(), 0u);
    // Its place on its own link is the link's first point.
    const mpl::Link_t link(m.Reference(), m.ids.links[1], 24, mpl::Link_t::Forward);
    EXPECT_TRUE(node.PointOn(link) == link.begin());
}

TEST(NodeList, AttributeBitsOfTheExtendedLinkIdExceptOnJumpsAndGoals)
{
    NodeListMap_t m;
    const std::uint32_t link = m.ids.links[0];
    struct Row_t
    {
        std::uint32_t flags;
        std::uint32_t bits;
    };
    const Row_t rows[] = {{1u << 7 | 1u << 6, 1u << 22}, {1u << 7, 1u << 22 | 1u << 23},
                          {1u << 8, 1u << 25},           {1u << 19, 1u << 26},
                          {1u << 9, 1u << 27},           {3u << 10, 3u << 28},
                          {1u << 12, 1u << 30},          {1u << 13 | 1u << 6, 0}};
    for (const Row_t& row : rows)
    {
        SCOPED_TRACE(row.flags);
        for (std::uint8_t kind = 0; kind < 29; ++kind)
        {
            art::NodeList_t list;
            list.AddNode(m.Record(0, 0, kind, row.flags), link, m.Reference(), m.graph, m.block);
            const bool plain = kind >= 20 && kind <= 23;
            EXPECT_EQ(list[0].OmapLinkId(), link | (plain ? 0 : row.bits)) << int(kind);
        }
    }
}

TEST(NodeList, ExtendedFeatureIdsOfNodesAndGoals)
{
    NodeListMap_t m;
    art::NodeList_t list;
    list.AddNode(m.Record(1, 1, 6, 1u << 9 | 2u << 10), m.ids.links[1], m.Reference(), m.graph,
                 m.block);
    const MDB_rte_goal_type goal = artt::TestGoal(m.ids, m.spec, 1, 100, 200, {0, 0});
    list.AddGoal(goal, goal.node1, false, m.Map(), glo::TimeSpan_t(0));
    const MDB_omap_id_type node = list[0].OmapId(), end = list[1].OmapId();
    EXPECT_EQ(node.bytes[8], 31);
    EXPECT_EQ(end.bytes[8], 33);
    MDB_bld_omap_id_input_type unpacked{};
    ASSERT_EQ(MDB_extract_omap_id(&unpacked, &node), 0);
    EXPECT_EQ(unpacked.map_id, m.spec.mapId);
    EXPECT_EQ(unpacked.k31.p, m.ids.links[1]);
    EXPECT_EQ(unpacked.k31.v, static_cast<std::int32_t>(m.ids.nodes[1]));
    EXPECT_EQ(unpacked.k31.q, 6);
    EXPECT_EQ(unpacked.k31.f[6], 1);
    EXPECT_EQ(unpacked.k31.g0, 2);
    ASSERT_EQ(MDB_extract_omap_id(&unpacked, &end), 0);
    EXPECT_EQ(unpacked.k31.v, -1);
    EXPECT_EQ(unpacked.k31.q, 23);
}

TEST(NodeList, MapJumpGoalsTakeTheJumpRecordsInTurnAndOffRoadNodesKeepTheirPlace)
{
    NodeListMap_t m;
    // Three changes of map of jump kinds 1, 3 and 4 (the kind-21 records of kinds 1 and 3, the
    // kind-20 record of kind 4), each landing at the second point of a line of link 1.
    std::vector<MDB_rte_jump_type> jumps(3);
    for (std::uint32_t j = 0; j < 3; ++j)
    {
        jumps[j].position = {static_cast<std::int32_t>(0x800 * 256 + j),
                             static_cast<std::int32_t>(0x880 * 256)};
        jumps[j].goal_pos_a = m.ids.lines[1];
        jumps[j].goal_seg = static_cast<std::uint16_t>(1);
    }
    const std::uint32_t none = 0xFFFFFF;
    const std::uint32_t map = m.spec.mapId, link = m.ids.links[1];
    const scposn_type own{0x700 * 256, 0x700 * 256};
    artt::TestRoute_t r({{map, link, none, 21 | 1 << 5, 1000, 3, 0, own},
                         {map, link, none, 21 | 3 << 5, 0, 0, 0, own},
                         {map, link, none, 20 | 4 << 5, 0, 0, 0, own},
                         // A fourth jump has no record left; an off-road node of a track.
                         {map, link, none, 20 | 2 << 5, 0, 0, 0, own},
                         {map, link, none, 23, 0, 0, 0, own}},
                        jumps);
    art::NodeList_t list;
    for (std::uint32_t i = 0; i < r.route.node_count; ++i)
        list.AddGoal(r.route.nodes[i], link, m.Map(), r.route);
    ASSERT_EQ(list.Size(), 5u);
    for (std::uint32_t j = 0; j < 3; ++j)
    {
        SCOPED_TRACE(j);
        const auto& g = dynamic_cast<const art::Goal_t&>(list[j]);
        EXPECT_EQ(g.Position().Lat().Value(), jumps[j].position.lat);
        EXPECT_EQ(g.PointIndex(), 1);
        EXPECT_EQ(g.LineIndex(), 0);
        EXPECT_EQ(g.LinkType(), 6);
        EXPECT_EQ(g.NodeId(), 0xFFFFFFFFu);
        EXPECT_FALSE(g.Label().empty());
        EXPECT_TRUE(list[j].Maneuver().IsMapJump());
    }
    EXPECT_EQ(list[0].SublinkLength(), 107173u);
    const mpl::Link_t jumped(m.Reference(), link, 24, mpl::Link_t::Forward);
    EXPECT_TRUE(list[0].PointOn(jumped) == jumped.find(0, 1));
    for (std::uint32_t i = 3; i < 5; ++i)
    {
        const auto& g = dynamic_cast<const art::Goal_t&>(list[i]);
        EXPECT_EQ(g.Position().Lat().Value(), own.lat) << i;
        EXPECT_TRUE(g.Label().empty());
        EXPECT_EQ(g.LinkId(), link);
    }
    // A cleared list hands out the first record again.
    list.ClearNodeList();
    EXPECT_TRUE(list.Empty());
    list.AddGoal(r.route.nodes[1], link, m.Map(), r.route);
    EXPECT_EQ(list[0].Position().Lat().Value(), jumps[0].position.lat);
}

// A map-jump record that puts its goal past the points of its line is a map error, not a halt.
TEST(NodeList, AJumpGoalOutsideItsLinkIsAMapError)
{
    NodeListMap_t m;
    std::vector<MDB_rte_jump_type> jumps(1);
    jumps[0].position = {0x800 * 256, 0x880 * 256};
    jumps[0].goal_pos_a = m.ids.lines[1];
    jumps[0].goal_seg = 99;
    const std::uint32_t link = m.ids.links[1];
    artt::TestRoute_t r({{m.spec.mapId, link, 0xFFFFFF, 21 | 1 << 5, 1000, 3, 0, {0, 0}}}, jumps);
    art::NodeList_t list;
    list.AddGoal(r.route.nodes[0], link, m.Map(), r.route);
    ASSERT_EQ(list.Size(), 1u);
    const mpl::Link_t line(m.Reference(), link, 24, mpl::Link_t::Forward);
    EXPECT_THROW(list[0].PointOn(line), mpl::MapException_t);
}

TEST(NodeList, ACopyOwnsItsNodesAndOutlivesItsSource)
{
    NodeListMap_t m;
    auto list = std::make_unique<art::NodeList_t>();
    const MDB_rte_goal_type goal = artt::TestGoal(m.ids, m.spec, 0, 100, 200, {0, 0});
    list->AddGoal(goal, goal.node2, true, m.Map(), glo::TimeSpan_t(1));
    list->AddNode(m.Record(1, 1), m.ids.links[1], m.Reference(), m.graph, m.block);
    list->AddGoal(goal, goal.node1, false, m.Map(), glo::TimeSpan_t(0));
    (*list)[1].turnDirections = L"Turn right onto Oak Ave";
    art::NodeList_t copy(*list);
    art::NodeList_t assigned;
    assigned.AddGoal(goal, goal.node2, true, m.Map(), glo::TimeSpan_t(1));
    assigned = *list;
    list.reset();
    for (const art::NodeList_t* l : {&copy, &assigned})
    {
        ASSERT_EQ(l->Size(), 3u);
        EXPECT_EQ((*l)[1].turnDirections, L"Turn right onto Oak Ave");
        EXPECT_EQ((*l)[1].NodeId(), m.ids.nodes[1]);
        EXPECT_EQ(l->BackNode().Maneuver().Turn(), art::Maneuver_t::LeaveRoad);
    }
    EXPECT_NE(&copy[1], &assigned[1]);
}

TEST(NodeList, AFailingMapReadAppendsNothing)
{
    NodeListMap_t m;
    art::NodeList_t list;
    // A node that does not lie on the link.
    EXPECT_THROW(list.AddNode(m.Record(2, 0), m.ids.links[0], m.Reference(), m.graph, m.block),
                 mpl::MdbException_t);
    EXPECT_TRUE(list.Empty());
}
