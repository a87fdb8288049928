// The routing engine's host callbacks against a small builder: the map list over a product's
// coverage polygons, the maps around a position, the junction-view file and the progress.
#include "ART/art_AutoRouteBuilder.h"

#include "ART/art_CalcRoute.h"
#include "ART/art_RouteConfig.h"
#include "UNT/MDB/core/mdb_CallbackException.h"

#include "art_TestLegs.h"
#include "art_TestMaps.h"

#include "THR/thr_CancelRequested.h"
#include "UNT/MDB/graph/mdb_RteNod.h"
#include "UNT/MDB/route/mdb_RteDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// The routing service: the progress reports.
class RecordingService_t : public art::AutoRouterImplIntf_t
{
public:
    void SegmentChanged(const std::wstring& text) override { segments.push_back(text); }
    void ProgressChanged(const unsigned& percent) override { progress.push_back(percent); }
    void Cancel() override {}
    void Push(thr::Stack_t&) const override {}
    void Pop(thr::Stack_t&) override {}

    std::vector<std::wstring> segments;
    std::vector<unsigned> progress;
};

// A product of two routable maps (a seven-digit number whose first file name has 11
// characters, and one whose first file name has 12) and a coverage polygon of a third without
// maps; a builder over it.
class EngineCallbacks : public ::testing::Test
{
protected:
    EngineCallbacks()
        : product({{1234567, 0x800, 0x7E0}, {22, 0x860, 0x7E0}, {33, 0x800, 0x7E0}}),
          builder(service, product.Factory(), product.Cache(), product.ProductId())
    {
        first = artt::RoadSpec({{"A"}}, 1234567, 0x100);
        second = artt::RoadSpec({{"B"}}, 22, 0x200);
        for (artt::TestNode_t& node : second.nodes)
            node.lon += 0x60;
        product.AddMap(first);
        product.AddMap(second);
        // Names listed before the maps' own: 11 and 12 characters (the engine opens names of
        // 10 at most, so the maps are opened already).
        product.Folder().Write("product/01234567/0000000000A.TRE", "");
        product.Folder().Write("product/00000022/000000000ABC.TRE", "");
        builder.CreateAvailableMapsList(tdb::ProductDir().FindProduct(product.ProductId()));
    }

    // The progress of a route of three vias.
    void StartProgress()
    {
        route.push_back(odb::RouteWaypoint_t(
                            odb::WaypointId_t(odb::Name_t(L"A"), odb::WaypointType_t::UserWaypoint),
                            odb::Path_t()),
                        odb::Path_t());
        route.push_back(odb::RouteWaypoint_t(
                            odb::WaypointId_t(odb::Name_t(L"B"), odb::WaypointType_t::UserWaypoint),
                            odb::Path_t()),
                        odb::Path_t());
        route.push_back(odb::RouteWaypoint_t(
                            odb::WaypointId_t(odb::Name_t(L"C"), odb::WaypointType_t::UserWaypoint),
                            odb::Path_t()),
                        odb::Path_t());
        builder.StartProgress(glo::AutoPtr<art::AutoRouteBuilder_t::Progress_t>(
            new art::AutoRouteBuilder_t::Progress_t(service, cancel, route, route.via_begin(),
                                                    route.via_end())));
    }

    // The map list to its end over the box, with the configuration given.
    std::vector<MDB_rte_map_info_type> Maps(const MDB_bbox_type& box, MDB_rte_cfg_type* cfg)
    {
        std::vector<MDB_rte_map_info_type> maps(1);
        EXPECT_EQ(
            art::AutoRouteBuilder_t::RouteMapsCallback(1, &maps[0], &box, nullptr, cfg, &builder),
            0);
        MDB_rte_map_info_type map{};
        while (art::AutoRouteBuilder_t::RouteMapsCallback(0, &map, &box, nullptr, cfg, &builder) ==
               0)
            maps.push_back(map);
        return maps;
    }

    artt::TestProduct_t product;
    RecordingService_t service;
    art::AutoRouteBuilder_t builder;
    artt::TestMapSpec_t first, second;
    thr::CancelRequestedFunctor_t cancel{nullptr};
    odb::Route_t route;
};

TEST_F(EngineCallbacks, TheMapListGivesTheBaseMapThenTheOverlappingMapsThatOpen)
{
    ASSERT_EQ(builder.AvailableMaps().size(), 3u);
    MDB_rte_cfg_type cfg{};
    const MDB_bbox_type everywhere{0x1000 * 256, 0x1000 * 256, 0, 0};
    const std::vector<MDB_rte_map_info_type> maps = Maps(everywhere, &cfg);
    // Map 33 has no files: skipped.
    ASSERT_EQ(maps.size(), 3u);
    EXPECT_EQ(maps[0].is_base_map, 1);
    EXPECT_EQ(maps[0].user_hndl, &product.Factory().BaseMap().UserHandle());
    EXPECT_EQ(maps[0].info.map_id, 1u);
    EXPECT_EQ(cfg.max_mem_maps, 40);
    // The seven-digit number found its map under eight digits; the twelve-character name is
    // cut to eleven.
    EXPECT_EQ(maps[1].is_base_map, 0);
    EXPECT_STREQ(maps[1].name, "0000000000A");
    EXPECT_EQ(maps[1].info.map_id, 0x100u);
    EXPECT_EQ(maps[1].user_hndl, &product.Map(0x100).UserHandle());
    EXPECT_STREQ(maps[2].name, "000000000AB");
    EXPECT_EQ(maps[2].info.map_id, 0x200u);
    // Three maps in the list and the base map.
    EXPECT_EQ(cfg.max_maps, 4);

    // A box that meets only the second map's polygon; no configuration.
    const MDB_bbox_type east{0x7F0 * 256, 0x870 * 256, 0x7E8 * 256, 0x868 * 256};
    const std::vector<MDB_rte_map_info_type> near = Maps(east, nullptr);
    ASSERT_EQ(near.size(), 2u);
    EXPECT_EQ(near[1].info.map_id, 0x200u);
}

TEST_F(EngineCallbacks, MapFileNamesStayInsideTheProductFolder)
{
    for (const char* name : {"ABCDEFGH", "SUB/MAP", "..MAP", "MAP.."})
        EXPECT_TRUE(art::InsideProductFolder(name)) << name;
    for (const char* name :
         {"", "/etc/map", "\\map", "C:map", "..", "../map", "a/../map", "a\\..\\map", "map/.."})
        EXPECT_FALSE(art::InsideProductFolder(name)) << name;
}

TEST_F(EngineCallbacks, FindMapsSkipsTheMapsTheEngineHoldsAndFillsAtMostTheRoom)
{
    const scposn_type at{0x800 * 256, 0x830 * 256};
    MDB_rte_nod_wa_type areas[3]{};
    const artt::TestManeuvers_t none(product, {});
    EXPECT_EQ(art::AutoRouteBuilder_t::FindMapsCallback(&at, &none.MapCache(), areas, 0, 0,
                                                        &product.Cache()),
              0);

    // Both maps are in the map cache, taken without further tests in map-number order; map 33
    // does not open.
    ASSERT_EQ(art::AutoRouteBuilder_t::FindMapsCallback(&at, &none.MapCache(), areas, 1, 0,
                                                        &product.Cache()),
              1);
    EXPECT_EQ(areas[0].map_id, 0x200u);
    EXPECT_EQ(areas[1].map_id, 0u);
    (void)MDB_close_rte_nod_work_area(&areas[0]);

    const artt::TestManeuvers_t holding(product, {0x200});
    areas[0] = MDB_rte_nod_wa_type{};
    ASSERT_EQ(art::AutoRouteBuilder_t::FindMapsCallback(&at, &holding.MapCache(), areas, 3, 0,
                                                        &product.Cache()),
              1);
    EXPECT_EQ(areas[0].map_id, 0x100u);
    EXPECT_EQ(areas[0].user_handle, &product.Map(0x100).UserHandle());
    (void)MDB_close_rte_nod_work_area(&areas[0]);
    // Nothing was kept for the calculation to rethrow.
    EXPECT_NO_THROW(mdb::RethrowCallbackException());
}

TEST_F(EngineCallbacks, AMissingJunctionViewFileIsStatusThree)
{
    MDB_jcv_wa_type jcv{};
    EXPECT_EQ(art::AutoRouteBuilder_t::JcvMapsCallback(&jcv, 0, &builder), 3);
    EXPECT_EQ(art::AutoRouteBuilder_t::JcvMapsCallback(&jcv, 1, &builder), 3);
    EXPECT_EQ(jcv.file, nullptr);
}

TEST_F(EngineCallbacks, ProgressReportsTheSearchWithinTheLegShareAndAlwaysAnswersCancel)
{
    StartProgress();
    // Two legs: the search of the first runs from 0 to 35 %.
    EXPECT_EQ(art::AutoRouteBuilder_t::ProgressCallback(7, nullptr, nullptr, 50, &builder), 1);
    EXPECT_EQ(service.progress, (std::vector<unsigned>{17}));
    EXPECT_EQ(art::AutoRouteBuilder_t::ProgressCallback(3, nullptr, nullptr, 100, &builder), 1);
    EXPECT_EQ(service.progress, (std::vector<unsigned>{17}));

    cancel.Set();
    EXPECT_EQ(art::AutoRouteBuilder_t::ProgressCallback(7, nullptr, nullptr, 100, &builder), 0);
    EXPECT_EQ(art::AutoRouteBuilder_t::ProgressCallback(2, nullptr, nullptr, 0, &builder), 0);
    EXPECT_EQ(service.progress, (std::vector<unsigned>{17}));
}
TEST(EngineCallbacksLeg, ALegCalculatedOverTheCallbacksOpensItsMapThroughTheBuilder)
{
    artt::TestProduct_t product({{1, 0x800, 0x7E0}});
    const artt::TestMapSpec_t spec = artt::RoadSpec({{"A"}, {"A"}});
    product.AddMap(spec);
    RecordingService_t service;
    art::AutoRouteBuilder_t builder(service, product.Factory(), product.Cache(),
                                    product.ProductId());
    builder.CreateAvailableMapsList(tdb::ProductDir().FindProduct(product.ProductId()));
    thr::CancelRequestedFunctor_t cancel(nullptr);
    odb::Route_t route;
    for (const wchar_t* name : {L"A", L"B"})
        route.push_back(odb::RouteWaypoint_t(
                            odb::WaypointId_t(odb::Name_t(name), odb::WaypointType_t::UserWaypoint),
                            odb::Path_t()),
                        odb::Path_t());
    builder.StartProgress(
        glo::AutoPtr<art::AutoRouteBuilder_t::Progress_t>(new art::AutoRouteBuilder_t::Progress_t(
            service, cancel, route, route.via_begin(), route.via_end())));

    art::RouteConfig_t cfg(art::DefaultRouteConfig());
    const geo::Position_t from = scposn_type{0x800 * 256 + 0x80, 0x808 * 256};
    const geo::Position_t to = scposn_type{0x800 * 256 + 0x80, 0x878 * 256};
    const art::AutoRoute_t leg = art::CalcRoute(
        product.Map(spec.mapId), true, from, to, cfg, false,
        &art::AutoRouteBuilder_t::RouteMapsCallback, &art::AutoRouteBuilder_t::FindMapsCallback,
        &art::AutoRouteBuilder_t::JcvMapsCallback, product.Cache(),
        &art::AutoRouteBuilder_t::ProgressCallback, &builder, 500, nullptr, 0);
    ASSERT_FALSE(leg.Nodes().Empty());
    EXPECT_EQ(leg.Nodes().FrontNode().Maneuver().Turn(), art::Maneuver_t::JoinRoad);
}
} // namespace
