// The directions of a leg over writer-made roads and hand-written engine routes: the leading
// stub, join-road texts, the three forms of a turn, ramps and their chains, roundabout exits,
// ferries, map jumps and maps missing from the cache.
#include "ART/art_AutoRoute.h"

#include "ART/art_AutoRoutingMapException.h"

#include "art_TestLegs.h"

#include <gtest/gtest.h>

namespace
{
using artt::TestRoad_t;
using Texts_t = std::vector<std::wstring>;

// Roads that are all plain and named.
std::vector<TestRoad_t> Named(unsigned count)
{
    std::vector<TestRoad_t> roads;
    for (unsigned k = 0; k < count; ++k)
        roads.push_back({"ROAD " + std::to_string(k), 4});
    return roads;
}
} // namespace

TEST(AutoRoute, TheNodeListRunsFromTheStartGoalThroughTheRecordsToTheEndGoal)
{
    artt::TestProduct_t product;
    const artt::TestMapSpec_t spec = artt::RoadSpec(Named(4));
    product.AddMap(spec);
    artt::TestLeg_t leg(product, spec, {{2, 10}, {6, 20}, {8, 30}});
    // The third record repeats node 2 without a link: it takes the link of the node before.
    mdb_rte_node_set_link_id(&leg.route.route.nodes[2], 0xFFFFFF);
    mdb_rte_node_set_ofs(&leg.route.route.nodes[2], leg.ids.nodes[2]);
    const art::AutoRoute_t route = leg.Build(product.Cache());
    const art::NodeList_t& nodes = route.Nodes();
    ASSERT_EQ(nodes.Size(), 5u);
    EXPECT_EQ(nodes[0].Maneuver().Turn(), art::Maneuver_t::JoinRoad);
    EXPECT_EQ(nodes[0].NodeId(), leg.ids.nodes[0]);
    EXPECT_DOUBLE_EQ(nodes[0].TravelTime(), 30.0);
    EXPECT_EQ(nodes[1].NodeId(), leg.ids.nodes[1]);
    EXPECT_EQ(nodes[3].LinkId(), leg.ids.links[2]);
    EXPECT_EQ(nodes[4].Maneuver().Turn(), art::Maneuver_t::LeaveRoad);
    // The last record is not the end link's first end: the goal stands for that end.
    EXPECT_EQ(nodes[4].NodeId(), leg.ids.nodes[3]);
    EXPECT_EQ(route.Vehicle(), 0);
    EXPECT_FALSE(route.FirstLeg());
}

TEST(AutoRoute, ALegWithoutRecordsIsTwoGoalsHeadedStraightFromStartToEnd)
{
    artt::TestProduct_t product;
    const artt::TestMapSpec_t spec = artt::RoadSpec({{"MAIN ST", 4}});
    product.AddMap(spec);
    for (const auto& [vehicle, verb] :
         {std::pair{0, L"drive"}, {4, L"walk"}, {5, L"ride"}, {10, L"ride"}, {11, L"ride"}})
    {
        artt::TestLeg_t leg(product, spec, {});
        leg.end.posn = leg.Posn(1, -0x10);
        const art::AutoRoute_t route =
            leg.Build(product.Cache(), true, static_cast<std::uint8_t>(vehicle));
        ASSERT_EQ(route.Nodes().Size(), 2u);
        // The start goal's adjacent node is its own first end.
        EXPECT_EQ(route.Nodes()[0].NodeId(), leg.ids.nodes[1]);
        const std::wstring label = route.Nodes()[0].Label();
        EXPECT_EQ(artt::Texts(route),
                  (Texts_t{L"Get on " + label + L" and " + verb + L" east", L""}));
    }
}

TEST(AutoRoute, TheLeadingStubDecidesWhereTheFirstInstructionGoes)
{
    artt::TestProduct_t product;
    const artt::TestMapSpec_t spec = artt::RoadSpec(Named(5));
    product.AddMap(spec);
    // The start goal's 100 units and node 1's metre (107 units) fit the 214-unit stub.
    artt::TestLeg_t leg(product, spec, {{2, 1}, {6, 10}, {2, 10}, {0, 10}}, 100);
    const art::AutoRoute_t first = leg.Build(product.Cache(), true);
    const Texts_t texts = artt::Texts(first);
    const std::wstring road2 = first.Nodes()[2].Label(), road3 = first.Nodes()[3].Label();
    // firstLeg: node 0 gets the join-road text of node 2, nodes 1 and 2 nothing, node 3 on.
    EXPECT_EQ(texts, (Texts_t{L"Get on " + road2 + L" and drive east", L"", L"",
                              L"Turn right onto " + road3, L"", L""}));
    // Without it the loop starts at node 2.
    const art::AutoRoute_t plain = leg.Build(product.Cache(), false);
    EXPECT_EQ(artt::Texts(plain), (Texts_t{L"", L"", L"Turn left onto " + road2,
                                           L"Turn right onto " + road3, L"", L""}));
    // A start beyond the stub: node 0's own join-road text through the loop.
    artt::TestLeg_t longer(product, spec, {{2, 1}, {6, 10}, {2, 10}, {0, 10}}, 215);
    const Texts_t own = artt::Texts(longer.Build(product.Cache(), false));
    EXPECT_EQ(own[0], L"Get on " + first.Nodes()[0].Label() + L" and drive east");
    EXPECT_EQ(own[1], L"Turn right onto " + first.Nodes()[1].Label());
    // A leg that the stub swallows whole gets no directions with firstLeg.
    artt::TestLeg_t tiny(product, spec, {{2, 0}, {6, 0}, {2, 0}, {0, 0}}, 0);
    tiny.end.dist1 = 0;
    EXPECT_EQ(artt::Texts(tiny.Build(product.Cache(), true)), Texts_t(6));
}

TEST(AutoRoute, TurnsOntoRampsTakeTheRampFormsUnlessTheNameIsSkipped)
{
    artt::TestProduct_t product;
    // A turn onto an unnamed ramp that leads onto an unnamed road, and onto OAK AVE.
    const artt::TestMapSpec_t plain =
        artt::RoadSpec({{"MAIN ST", 4}, {"", 8}, {"", 4}, {"", 4}}, 1, 0x100);
    const artt::TestMapSpec_t named =
        artt::RoadSpec({{"MAIN ST", 4}, {"", 8}, {"OAK AVE", 4}, {"", 4}}, 2, 0x200);
    product.AddMap(plain);
    product.AddMap(named);
    struct Row_t
    {
        const artt::TestMapSpec_t* map;
        std::uint8_t maneuver;
        std::wstring text;
    };
    const Row_t rows[] = {
        {&plain, 2, L"Turn right onto ramp"},
        {&named, 2, L"Turn right onto Oak Ave ramp"},
        // Skipped: the next link's name in the plain form.
        {&named, 2 | 0x20, L"Turn right onto Oak Ave"},
        {&plain, 2 | 0x20, L"Turn right onto "},
        {&named, 1, L"Bear right onto Oak Ave ramp"},
        {&plain, 3, L"Turn right onto ramp"},
        {&plain, 4, L"Perform a U-Turn back onto ramp"},
        {&plain, 5, L"Turn left onto ramp"},
        {&named, 7, L"Bear left onto Oak Ave ramp"},
        {&plain, 8, L"Continue on ramp"},
        {&plain, 13, L"Get off of ferry onto ramp"},
        {&named, 17 | 0x40, L"Exit onto Oak Ave ramp"},
        {&plain, 17, L"Turn onto ramp"},
        {&plain, 24, L"Keep left onto ramp"},
        {&named, 25, L"Keep right onto Oak Ave ramp"},
        // Ramps by their own bits; the name beyond the chain, unless it is unnamed.
        {&named, 10 | 0xC0, L"Exit left onto ramp onto Oak Ave"},
        {&plain, 10 | 0xC0, L"Exit left onto ramp"},
        {&named, 10 | 0x80, L"Exit right onto ramp onto Oak Ave"},
        {&named, 10 | 0x40, L"Take left ramp onto Oak Ave"},
        {&plain, 10, L"Take right ramp"},
        // Kinds without a text of their own.
        {&named, 0, L""},
        {&named, 11, L""},
        {&named, 26, L""}};
    for (const Row_t& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.map->mapId << " " << int(row.maneuver));
        artt::TestLeg_t leg(product, *row.map, {{row.maneuver, 10}, {0, 10}, {0, 10}});
        const art::AutoRoute_t route = leg.Build(product.Cache());
        EXPECT_EQ(route.Nodes()[1].turnDirections, row.text);
    }
}

TEST(AutoRoute, ARampChainToTheLastNodeNamesTheLastRamp)
{
    artt::TestProduct_t product;
    const artt::TestMapSpec_t spec = artt::RoadSpec({{"MAIN ST", 4}, {"RAMP A", 8}, {"RAMP B", 9}});
    product.AddMap(spec);
    artt::TestLeg_t leg(product, spec, {{2, 10}, {0, 10}});
    const art::AutoRoute_t route = leg.Build(product.Cache());
    EXPECT_EQ(route.Nodes()[1].turnDirections,
              L"Turn right onto " + route.Nodes()[2].Label() + L" ramp");
    EXPECT_EQ(route.GetNodeStreetName(1, product.Cache()), route.Nodes()[2].Label());
}

TEST(AutoRoute, RoundaboutExitsFerriesAndMapJumps)
{
    artt::TestProduct_t product;
    const artt::TestMapSpec_t spec =
        artt::RoadSpec({{"MAIN ST", 4}, {"RING RD", 4}, {"", 4}, {"QUAY", 4}});
    product.AddMap(spec);
    struct Row_t
    {
        std::uint8_t maneuver;
        std::wstring text;
    };
    const Row_t rows[] = {{15, L"Take the 1st right onto RING RD"},
                          {15 | 3 << 6, L"Take the 4th right onto RING RD"},
                          {16 | 1 << 6, L"Take the 2nd left onto RING RD"},
                          {18, L"Take the 5th right onto RING RD"},
                          {19 | 2 << 6, L"Take the 7th left onto RING RD"},
                          {14, L"Enter roundabout RING RD"},
                          {12, L"Board ferry RING RD"},
                          {23, L"Leave road RING RD"},
                          // A map jump keeps its (empty) text.
                          {20 | 1 << 5, L""},
                          {21 | 2 << 5, L""}};
    for (const Row_t& row : rows)
    {
        SCOPED_TRACE(int(row.maneuver));
        artt::TestLeg_t leg(product, spec, {{row.maneuver, 10}, {0, 10}, {0, 10}});
        const art::AutoRoute_t route = leg.Build(product.Cache());
        std::wstring expected = row.text;
        const std::wstring label = route.Nodes()[1].Label();
        if (const auto at = expected.find(L"RING RD"); at != std::wstring::npos)
            expected.replace(at, 7, label);
        EXPECT_EQ(route.Nodes()[1].turnDirections, expected);
    }
    // An unnamed ferry: nothing in place of the name.
    artt::TestLeg_t ferry(product, spec, {{0, 10}, {12, 10}, {0, 10}});
    EXPECT_EQ(ferry.Build(product.Cache()).Nodes()[2].turnDirections, L"Board ferry ");
}

TEST(AutoRoute, ASkippedNameWithTheNextNodeOnAnotherMapTakesTheNodesOwnRoad)
{
    artt::TestProduct_t product;
    const artt::TestMapSpec_t a = artt::RoadSpec({{"FIRST RD", 4}, {"SECOND RD", 4}}, 1, 0x100);
    const artt::TestMapSpec_t b =
        artt::RoadSpec({{"THIRD RD", 4}, {"FOURTH RD", 4}}, 2, 0x200, 0x900);
    product.AddMap(a);
    const artt::TestMapIds_t& bIds = product.AddMap(b);
    artt::TestLeg_t leg(product, a, {{2 | 0x20, 10}});
    // The route goes on in map b: a record at its node 1, the end goal on its link 1.
    std::vector<artt::TestRoute_t::Record_t> records = {
        {a.mapId, leg.ids.links[1], leg.ids.nodes[1], 2 | 0x20, 10, 1, 0x40},
        {b.mapId, bIds.links[1], bIds.nodes[1], 0, 10, 1, 0x40}};
    artt::TestRoute_t route(records);
    MDB_rte_goal_type end = artt::TestGoal(bIds, b, 1, 1000, 2000, {0x900 * 256, 0x850 * 256});
    std::uint8_t vehicle = 0;
    const art::AutoRoute_t built(false, route.route, vehicle, leg.start, product.Cache(), end);
    ASSERT_EQ(built.Nodes().Size(), 4u);
    EXPECT_EQ(built.Nodes()[1].turnDirections, L"Turn right onto " + built.Nodes()[1].Label());
    EXPECT_EQ(built.Nodes()[2].MapId(), b.mapId);
    EXPECT_EQ(built.Nodes()[3].MapId(), b.mapId);
}

TEST(AutoRoute, AMapMissingFromTheCacheThrowsAndLeavesNothingBehind)
{
    artt::TestProduct_t product;
    const artt::TestMapSpec_t spec = artt::RoadSpec(Named(3));
    product.AddMap(spec);
    artt::TestLeg_t leg(product, spec, {{2, 10}, {0, 10}});
    leg.route.route.nodes[1].map_id = 0x999;
    EXPECT_THROW(leg.Build(product.Cache()), art::AutoRoutingMapException_t);
    artt::TestLeg_t start(product, spec, {{2, 10}, {0, 10}});
    start.start.map_id = 0x999;
    EXPECT_THROW(start.Build(product.Cache()), art::AutoRoutingMapException_t);
    artt::TestLeg_t end(product, spec, {{2, 10}, {0, 10}});
    end.end.map_id = 0x999;
    EXPECT_THROW(end.Build(product.Cache()), art::AutoRoutingMapException_t);
}

TEST(AutoRoute, ARouteCompletedByTheManeuverGenerationTurnsAtItsCorners)
{
    artt::TestProduct_t product;
    // East, north, east again.
    artt::TestMapSpec_t spec;
    spec.nodes = {{0x800, 0x800}, {0x840, 0x800}, {0x840, 0x840}, {0x880, 0x840}};
    for (std::uint32_t k = 0; k < 3; ++k)
        spec.links.push_back({k, k + 1, "ROAD " + std::to_string(k), 4, 0, {}, {}});
    const artt::TestMapIds_t ids = product.AddMap(spec);

    // The route as the search hands it over: each node leaves towards its link's second node,
    // lengths in semicircle units, the links' speed bytes.
    artt::TestRoute_t route({{spec.mapId, ids.links[1], ids.nodes[1], 0, 10700, 0, 0x40},
                             {spec.mapId, ids.links[2], ids.nodes[2], 0, 10700, 0, 0x40}},
                            {}, 0, 16);
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        route.route.nodes[i].speed_cat = 4;
        route.route.nodes[i].speed_lmt = 2;
    }
    const auto goal = [&](std::uint32_t k, scposn_type posn)
    {
        MDB_rte_goal_type g = artt::TestGoal(ids, spec, k, 5350, 5350, posn);
        g.brg1 = artt::TestBearing(spec, spec.links[k].to, spec.links[k].from);
        g.brg2 = artt::TestBearing(spec, spec.links[k].from, spec.links[k].to);
        g.flags = 4u << 12 | 2u << 15 | 4u << 19 | 2u << 22 | 2u << 8;
        return g;
    };
    MDB_rte_goal_type start = goal(0, {0x800 * 256, 0x820 * 256});
    MDB_rte_goal_type end = goal(2, {0x840 * 256, 0x860 * 256});
    artt::TestManeuvers_t engine(product, {spec.mapId});
    ASSERT_EQ(engine.Complete(route, start, end), 0);
    ASSERT_EQ(route.route.node_count, 2u);

    std::uint8_t vehicle = 0;
    const art::AutoRoute_t leg(true, route.route, vehicle, start, product.Cache(), end);
    const art::NodeList_t& nodes = leg.Nodes();
    ASSERT_EQ(nodes.Size(), 4u);
    EXPECT_EQ(nodes[1].Maneuver().Turn(), art::Maneuver_t::TurnLeft);
    EXPECT_EQ(nodes[2].Maneuver().Turn(), art::Maneuver_t::TurnRight);
    // The engine left whole metres (10700 units are 99.8 m, so 100 m), read back in units.
    EXPECT_EQ(route.route.nodes[0].length, 100u);
    EXPECT_EQ(nodes[1].SublinkLength(), 10717u);
    EXPECT_EQ(artt::Texts(leg), (Texts_t{L"Get on " + nodes[0].Label() + L" and drive east",
                                         L"Turn left onto " + nodes[1].Label(),
                                         L"Turn right onto " + nodes[2].Label(), L""}));
}
