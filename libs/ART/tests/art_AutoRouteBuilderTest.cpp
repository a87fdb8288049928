// One calculation of the route builder over writer-made maps on the test's own thread: a leg on
// a road map becomes route nodes with road paths, vias off the maps keep straight legs, an
// unknown product is a cancellation, and the route nodes of a hand-made engine leg.
#include "ART/art_AutoRouteBuilder.h"

#include "ART/art_CalcRoute.h"

#include "art_TestLegs.h"

#include "MPL/factory/mpl_MapReference.h"
#include "ODB/database/tests/odb_TestRoutes.h"
#include "THR/thr_CancelRequested.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The builder's reports; a completed route is kept.
class BuilderReports_t : public art::AutoRouterImplIntf_t
{
public:
    void Cancel() override {}
    void Push(thr::Stack_t&) const override {}
    void Pop(thr::Stack_t&) override {}
    void SegmentChanged(const std::wstring& text) override { segments.push_back(text); }
    void ProgressChanged(const unsigned& percent) override { progress.push_back(percent); }
    void RouteCompleted(void* const& route, void* const& waypoints) override
    {
        completed.reset(static_cast<odb::Route_t*>(route));
        copies.reset(static_cast<art::RouteWaypoints_t*>(waypoints));
    }
    void RouteCancelled(const std::wstring& reason) override { cancelled.push_back(reason); }

    std::vector<std::wstring> segments, cancelled;
    std::vector<unsigned> progress;
    std::unique_ptr<odb::Route_t> completed;
    std::unique_ptr<art::RouteWaypoints_t> copies;
};

// A cancellation test that answers yes once set.
class FlagCancel_t : public thr::CancelRequested_t
{
public:
    void Clear() override { set = false; }
    glo::AutoPtr<thr::CancelRequested_t> Clone() override { return Copy(); }
    glo::AutoPtr<thr::CancelRequested_t> Clone() const override { return Copy(); }
    void Set() override { set = true; }
    int Wait(win::Duration_t) const override { return 1; }
    int Wait(const std::vector<int>&, win::Duration_t) const override { return 1; }
    bool operator()() const override { return set; }

    bool set = false;

private:
    glo::AutoPtr<thr::CancelRequested_t> Copy() const
    {
        auto* copy = new FlagCancel_t;
        copy->set = set;
        return glo::AutoPtr<thr::CancelRequested_t>(copy);
    }
};

// 24-bit map units as a position.
geo::Position_t At24(std::int32_t lat, std::int32_t lon)
{
    return geo::Position_t(geo::Semicircle_t(lat * 256), geo::Semicircle_t(lon * 256));
}

// A product whose base map covers map 1 (one road, lon 0x800 to 0x840 at lat 0x800).
class AutoRouteBuilderTest : public ::testing::Test
{
protected:
    explicit AutoRouteBuilderTest(std::uint8_t routingLevel = 0)
        : product({{1, 0x800, 0x7E0}}, {}, routingLevel), spec(artt::RoadSpec({{"MAIN ST"}}))
    {
        product.AddMap(spec);
    }

    // A route over vias at the positions, with copies of their waypoints; the builder owns the
    // route, `route` points to it.
    // With firstLeg, the first via's path runs through those points.
    std::unique_ptr<art::AutoRouteBuilder_t>
    Builder(const std::vector<geo::Position_t>& vias, std::uint32_t productId, std::size_t from = 0,
            const std::vector<geo::Position_t>& firstLeg = std::vector<geo::Position_t>())
    {
        route = new odb::Route_t;
        auto* waypoints = new art::RouteWaypoints_t;
        for (std::size_t i = 0; i < vias.size(); ++i)
        {
            const odb::WaypointId_t id =
                odb::test::Key(std::wstring(1, static_cast<wchar_t>(L'A' + i)));
            waypoints->emplace(id, odb::Waypoint_t(vias[i]));
            const odb::Path_t straight = i == 0 ? odb::Path_t() : odb::Path_t(vias[i - 1], vias[i]);
            if (i == 0)
                route->push_front(odb::RouteWaypoint_t(id, odb::Path_t()));
            else
                route->push_back(odb::RouteWaypoint_t(id, odb::Path_t()), straight);
        }
        if (!firstLeg.empty())
            route->via_begin()->Path(
                odb::Path_t(vias[0], vias[1], geo::Polyline_t(firstLeg.begin(), firstLeg.end())));
        auto* preferences = new art::LegPreferences_t;
        preferences->route.UseAutoroute(true);
        return std::make_unique<art::AutoRouteBuilder_t>(
            service, product.Factory(), product.Cache(), glo::AutoPtr<odb::Route_t>(route),
            glo::AutoPtr<art::RouteWaypoints_t>(waypoints), route->Via(from), route->via_end(),
            glo::AutoPtr<art::LegPreferences_t>(preferences), glo::Optional_t<odb::RouteTrail_t>(),
            productId);
    }

    artt::TestProduct_t product;
    artt::TestMapSpec_t spec;
    BuilderReports_t service;
    FlagCancel_t cancel;
    odb::Route_t* route = nullptr;
};

// The engine as the test scripts it: no route, after noting the start heading it was given.
struct HeadingEngine_t
{
    static std::uint32_t Run(MDB_rte_srch_wa_type* request)
    {
        const std::uint8_t* heading = request->cfg->host_option_ptr;
        Headings().push_back(heading != nullptr ? *heading : -1);
        return MDB_STATUS_NOTHING;
    }
    static std::vector<int>& Headings()
    {
        static std::vector<int> headings;
        return headings;
    }
};

// The range from via B on: the leg before it (A to B) is given, the legs from B are built
// with the scripted engine. B, C and D lie on map 1.
class AutoRouteBuilderLegs : public AutoRouteBuilderTest
{
protected:
    AutoRouteBuilderLegs() : original(art::CalcRouteEngine())
    {
        art::CalcRouteEngine().calcRoute = &HeadingEngine_t::Run;
        HeadingEngine_t::Headings().clear();
    }
    ~AutoRouteBuilderLegs() override { art::CalcRouteEngine() = original; }

    // The heading bytes the engine saw for the legs B to C and C to D when the leg from A to
    // B runs through the given points.
    std::vector<int> Headings(const geo::Position_t& a, const std::vector<geo::Position_t>& through)
    {
        Builder({a, At24(0x800, 0x810), At24(0x800, 0x830), At24(0x808, 0x830)},
                product.ProductId(), 1, through)
            ->Calculate(cancel);
        return HeadingEngine_t::Headings();
    }

    art::CalcRouteEngine_t original;
};
TEST_F(AutoRouteBuilderLegs, EveryLegOnTheMapsRunsTheEngineAndALegWithoutRouteStaysStraight)
{
    product.Cache().Flush();
    // Straight legs of two points give no bearing.
    EXPECT_EQ(Headings(At24(0x800, 0x808), {}), (std::vector<int>{-1, -1}));
    ASSERT_NE(service.completed, nullptr);
    EXPECT_EQ(service.segments.size(), 2u);
    EXPECT_EQ(service.completed->total_size(), 4u);
    EXPECT_EQ(service.completed->Via(1)->Path().Polyline().size(), 2u);
    // The factory had the product already: the base map is in the cache as map 0 all the same.
    EXPECT_NE(product.Cache().find_region(0), product.Cache().end());
    EXPECT_EQ(service.progress.back(), 100u);
}

// The heading of the arrival over the last 10 m of the leg before: none from a leg of two
// points, the earliest point needed for 10 m, and a bearing just west of north as 0.
TEST_F(AutoRouteBuilderLegs, TheArrivalBearingOfTheLegBeforeBecomesTheStartHeading)
{
    const geo::Position_t b = At24(0x800, 0x810);
    const geo::Position_t south = At24(0x7F0, 0x810);
    // 2 m south of B, a point whose bearing to B alone would be north.
    const geo::Position_t near(geo::Semicircle_t(b.Lat().Value() - 214), b.Lon());
    const geo::Position_t west = At24(0x800, 0x800);
    EXPECT_EQ(Headings(west, {west, near}).front(), 64);
    HeadingEngine_t::Headings().clear();
    EXPECT_EQ(Headings(south, {At24(0x7F8, 0x810)}).front(), 0);
    HeadingEngine_t::Headings().clear();
    // 359.9 degrees: 255.93 rounds to 256, kept as 0; 359 degrees gives 255.
    const geo::Position_t drift(geo::Semicircle_t(south.Lat().Value()),
                                geo::Semicircle_t(south.Lon().Value() + 7));
    EXPECT_EQ(Headings(drift, {drift}).front(), 0);
    HeadingEngine_t::Headings().clear();
    const geo::Position_t wider(geo::Semicircle_t(south.Lat().Value()),
                                geo::Semicircle_t(south.Lon().Value() + 72));
    EXPECT_EQ(Headings(wider, {wider}).front(), 255);
}

// The same product with routing data, for the real engine.
class AutoRouteBuilderRoads : public AutoRouteBuilderTest
{
protected:
    AutoRouteBuilderRoads() : AutoRouteBuilderTest(24) {}
};

TEST_F(AutoRouteBuilderRoads, ALegOnARoadMapBecomesRouteNodesWithTheRoadBetweenThem)
{
    product.Cache().Flush();
    auto builder = Builder({At24(0x800, 0x808), At24(0x800, 0x838)}, product.ProductId());
    builder->Calculate(cancel);
    ASSERT_NE(service.completed, nullptr);
    EXPECT_TRUE(service.cancelled.empty());
    EXPECT_EQ(builder->ViaRegions().size(), 2u);
    EXPECT_EQ(builder->ViaRegions().front().second.Value(), 1u);
    EXPECT_TRUE(builder->ViaRegions().routableLeg);
    ASSERT_EQ(service.segments.size(), 1u);
    EXPECT_EQ(service.progress.back(), 100u);

    std::vector<const odb::RoutePointIntf_t*> points;
    for (auto point = service.completed->begin(); point != service.completed->end(); ++point)
        points.push_back(&*point);
    // Via A, the start and end goals on the one link (map lines), via B.
    ASSERT_EQ(points.size(), 4u);
    for (const std::size_t i : {1u, 2u})
    {
        ASSERT_TRUE(points[i]->IsRouteNode());
        EXPECT_EQ(points[i]->RouteNode().Type().Value(), odb::WaypointType_t::MapLine);
    }
    EXPECT_EQ(points[0]->Path().Polyline().size(), 2u);
    const odb::Path_t& road = points[1]->Path();
    EXPECT_EQ(road.Type(), odb::Path_t::Routed);
    EXPECT_EQ(road.MapId(), spec.mapId);
    // Two nodes on one link: from the start goal along the link to the end goal, the start
    // goal's own link point not repeated.
    const std::vector<geo::Position_t> line(road.Polyline().begin(), road.Polyline().end());
    ASSERT_GE(line.size(), 2u);
    EXPECT_EQ(line.front(), points[1]->Position(*service.copies));
    EXPECT_EQ(line.back(), points[2]->Position(*service.copies));
    for (std::size_t i = 1; i < line.size(); ++i)
        EXPECT_NE(line[i], line[i - 1]) << i;
    const std::vector<geo::Position_t> last(points[2]->Path().Polyline().begin(),
                                            points[2]->Path().Polyline().end());
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last.back(), At24(0x800, 0x838));
}

TEST_F(AutoRouteBuilderTest, ViasOffTheMapsKeepStraightLegsAndTheRouteIsCompleted)
{
    Builder({At24(0x900, 0x900), At24(0x920, 0x900), At24(0x940, 0x900)}, product.ProductId())
        ->Calculate(cancel);
    ASSERT_NE(service.completed, nullptr);
    EXPECT_EQ(service.completed->total_size(), 3u);
    EXPECT_TRUE(service.segments.empty());
}

TEST_F(AutoRouteBuilderLegs, ARangeToTheEndRemovesTheNodesAfterTheLastVia)
{
    auto builder = Builder({At24(0x800, 0x810), At24(0x800, 0x830)}, product.ProductId());
    odb::Route_t::iterator end = route->end();
    route->insert(end, odb::test::Node(1, 1, 5), odb::Path_t(), false);
    ASSERT_EQ(route->total_size(), 3u);
    builder->Calculate(cancel);
    ASSERT_NE(service.completed, nullptr);
    EXPECT_EQ(service.completed->total_size(), 2u);
}

TEST_F(AutoRouteBuilderTest, AProductThatIsNotInstalledIsACancellation)
{
    Builder({At24(0x800, 0x808), At24(0x800, 0x838)}, 0x7FF00001)->Calculate(cancel);
    EXPECT_EQ(service.cancelled, (std::vector<std::wstring>{L"Product doesn't exist"}));
    EXPECT_EQ(service.completed, nullptr);
}

TEST_F(AutoRouteBuilderTest, ACancelledCalculationReportsNothing)
{
    cancel.set = true;
    Builder({At24(0x800, 0x808), At24(0x800, 0x838)}, product.ProductId())->Calculate(cancel);
    EXPECT_EQ(service.completed, nullptr);
    EXPECT_TRUE(service.cancelled.empty());
}

// The nodes of an engine leg over three links written by hand: types 10 for the turns and 12
// for the goals, road paths between them; a cancel between two pairs throws.
TEST(AutoRouteBuilderNodes, EngineNodesBecomeRouteNodesAndACancelBetweenPairsThrows)
{
    artt::TestProduct_t product;
    const artt::TestMapSpec_t spec = artt::RoadSpec({{"A ST"}, {"B ST"}, {"C ST"}});
    product.AddMap(spec);
    artt::TestLeg_t leg(product, spec,
                        {{art::Maneuver_t::TurnRight, 100}, {art::Maneuver_t::TurnLeft, 100}});
    const art::AutoRoute_t calculated = leg.Build(product.Cache(), true);
    ASSERT_GE(calculated.Nodes().Size(), 3u);

    for (const bool cancelled : {false, true})
    {
        BuilderReports_t service;
        FlagCancel_t cancel;
        auto* route = new odb::Route_t;
        auto* waypoints = new art::RouteWaypoints_t;
        const geo::Position_t a = leg.Posn(0, 0), b = leg.Posn(3, 0);
        waypoints->emplace(odb::test::Key(L"A"), odb::Waypoint_t(a));
        waypoints->emplace(odb::test::Key(L"B"), odb::Waypoint_t(b));
        route->push_front(odb::RouteWaypoint_t(odb::test::Key(L"A"), odb::Path_t()));
        route->push_back(odb::RouteWaypoint_t(odb::test::Key(L"B"), odb::Path_t()),
                         odb::Path_t(a, b));
        art::AutoRouteBuilder_t builder(
            service, product.Factory(), product.Cache(), glo::AutoPtr<odb::Route_t>(route),
            glo::AutoPtr<art::RouteWaypoints_t>(waypoints), route->via_begin(), route->via_end(),
            glo::AutoPtr<art::LegPreferences_t>(new art::LegPreferences_t),
            glo::Optional_t<odb::RouteTrail_t>(), product.ProductId());
        builder.StartProgress(glo::AutoPtr<art::AutoRouteBuilder_t::Progress_t>(
            new art::AutoRouteBuilder_t::Progress_t(service, cancel, *route, route->via_begin(),
                                                    route->via_end())));
        odb::Route_t::iterator end = route->begin();
        ++end;
        cancel.set = cancelled;
        if (cancelled)
        {
            EXPECT_THROW(builder.ProcessRoute(cancel, calculated.Nodes(), waypoints->begin(), end),
                         glo::Terminate_t);
            continue;
        }
        const odb::Route_t::iterator last =
            builder.ProcessRoute(cancel, calculated.Nodes(), waypoints->begin(), end);
        EXPECT_EQ(route->total_size(), 2 + calculated.Nodes().Size());
        std::vector<odb::WaypointType_t::Type_t> types;
        std::vector<odb::Path_t::Type_t> paths;
        for (auto point = route->begin(); point != route->end(); ++point)
            if (point->IsRouteNode())
            {
                types.push_back(point->RouteNode().Type().Value());
                paths.push_back(point->Path().Type());
            }
        ASSERT_EQ(types.size(), calculated.Nodes().Size());
        EXPECT_EQ(types.front(), odb::WaypointType_t::MapLine);
        EXPECT_EQ(types.back(), odb::WaypointType_t::MapLine);
        for (std::size_t i = 1; i + 1 < types.size(); ++i)
            EXPECT_EQ(types[i], odb::WaypointType_t::MapIntersection) << i;
        for (std::size_t i = 0; i + 1 < paths.size(); ++i)
            EXPECT_EQ(paths[i], odb::Path_t::Routed) << i;
        EXPECT_TRUE(last->IsRouteNode());
        EXPECT_EQ(last->RouteNode().Type().Value(), odb::WaypointType_t::MapLine);
    }
}
} // namespace

namespace
{
// A map jump that leaves the map (kind 20) is crossed by a straight path, and its node is a map
// line.
TEST(AutoRouteBuilderNodes, AMapJumpIsCrossedStraight)
{
    artt::TestProduct_t product;
    const artt::TestMapSpec_t spec = artt::RoadSpec({{"A ST"}, {"B ST"}, {"C ST"}, {"D ST"}});
    product.AddMap(spec);
    artt::TestLeg_t leg(product, spec,
                        {{art::Maneuver_t::TurnRight, 100}, {20 | 1 << 5, 100}, {0, 100}});
    const art::AutoRoute_t calculated = leg.Build(product.Cache(), true);
    ASSERT_EQ(calculated.Nodes().Size(), 5u);
    ASSERT_EQ(calculated.Nodes()[2].Maneuver().Byte().Turn(), 20);

    BuilderReports_t service;
    FlagCancel_t cancel;
    auto* route = new odb::Route_t;
    auto* waypoints = new art::RouteWaypoints_t;
    const geo::Position_t a = leg.Posn(0, 0), b = leg.Posn(4, 0);
    waypoints->emplace(odb::test::Key(L"A"), odb::Waypoint_t(a));
    waypoints->emplace(odb::test::Key(L"B"), odb::Waypoint_t(b));
    route->push_front(odb::RouteWaypoint_t(odb::test::Key(L"A"), odb::Path_t()));
    route->push_back(odb::RouteWaypoint_t(odb::test::Key(L"B"), odb::Path_t()), odb::Path_t(a, b));
    art::AutoRouteBuilder_t builder(
        service, product.Factory(), product.Cache(), glo::AutoPtr<odb::Route_t>(route),
        glo::AutoPtr<art::RouteWaypoints_t>(waypoints), route->via_begin(), route->via_end(),
        glo::AutoPtr<art::LegPreferences_t>(new art::LegPreferences_t),
        glo::Optional_t<odb::RouteTrail_t>(), product.ProductId());
    builder.StartProgress(
        glo::AutoPtr<art::AutoRouteBuilder_t::Progress_t>(new art::AutoRouteBuilder_t::Progress_t(
            service, cancel, *route, route->via_begin(), route->via_end())));
    odb::Route_t::iterator end = route->begin();
    ++end;
    builder.ProcessRoute(cancel, calculated.Nodes(), waypoints->begin(), end);

    std::vector<const odb::RoutePointIntf_t*> nodes;
    for (auto point = route->begin(); point != route->end(); ++point)
        if (point->IsRouteNode())
            nodes.push_back(&*point);
    ASSERT_EQ(nodes.size(), 5u);
    EXPECT_EQ(nodes[2]->RouteNode().Type().Value(), odb::WaypointType_t::MapLine);
    EXPECT_EQ(nodes[1]->RouteNode().Type().Value(), odb::WaypointType_t::MapIntersection);
    // Across the jump: from the jump's node straight to the next one.
    const odb::Path_t& across = nodes[2]->Path();
    EXPECT_NE(across.Type(), odb::Path_t::Routed);
    ASSERT_EQ(across.Polyline().size(), 2u);
    EXPECT_EQ(*std::prev(across.Polyline().end()), calculated.Nodes()[3].Position());
    EXPECT_EQ(nodes[1]->Path().Type(), odb::Path_t::Routed);
    EXPECT_EQ(nodes[3]->Path().Type(), odb::Path_t::Routed);
}
} // namespace

namespace
{
// Progress in steps of 1 % reaches the service in steps of 3 %, and 100 % always, once.
TEST(AutoRouteBuilderProgress, SmallStepsAreThinnedAndTheEndIsAlwaysReported)
{
    BuilderReports_t service;
    FlagCancel_t cancel;
    odb::Route_t route;
    route.push_front(odb::RouteWaypoint_t(odb::test::Key(L"A"), odb::Path_t()));
    route.push_back(odb::RouteWaypoint_t(odb::test::Key(L"B"), odb::Path_t()), odb::Path_t());
    art::AutoRouteBuilder_t::Progress_t progress(service, cancel, route, route.via_begin(),
                                                 route.via_end());
    for (unsigned percent = 1; percent <= 100; ++percent)
        progress.ReportProgress(percent);
    progress.ReportProgress(120);
    std::vector<unsigned> expected;
    for (unsigned percent = 3; percent < 100; percent += 3)
        expected.push_back(percent);
    expected.push_back(100);
    EXPECT_EQ(service.progress, expected);
}
} // namespace
