// One leg calculated on the maps: the work buffer's growth and fall-back against a scripted
// engine and a refusing allocator, the engine's statuses, and a real leg on a writer-made map.
#include "ART/art_CalcRoute.h"

#include "ART/art_RouteConfig.h"
#include "UNT/MDB/core/mdb_CallbackException.h"

#include "art_TestLegs.h"

#include "MPL/core/mpl_Exception.h"
#include "ODB/tracks/odb_Track.h"
#include "UNT/MDB/route/mdb_RteCalc.h"
#include "UNT/MDB/track/mdb_TrkRoute.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
constexpr std::size_t gcTestMiB = 1048576;

// The scripted engine: the statuses to answer in turn (the last one repeats) and the buffer
// sizes it was run with; status 0 runs the real engine.
struct ScriptedEngine_t
{
    static std::uint32_t Run(MDB_rte_srch_wa_type* request)
    {
        ScriptedEngine_t& e = Instance();
        e.sizes.push_back(request->buffer_size / gcTestMiB);
        e.buffers.push_back(request->buffer);
        const std::uint32_t status =
            e.statuses.at(std::min(e.sizes.size() - 1, e.statuses.size() - 1));
        return status == 0 ? MDB_calc_route(request) : status;
    }
    static ScriptedEngine_t& Instance()
    {
        static ScriptedEngine_t engine;
        return engine;
    }

    std::vector<std::uint32_t> statuses;
    std::vector<std::size_t> sizes;
    std::vector<void*> buffers;
};

// The track engine: records the positions it was given and finds no route.
struct RecordingTrackEngine_t
{
    static std::uint32_t Run(MDB_rte_srch_wa_type* request, const scposn_type* positions,
                             std::uint32_t count)
    {
        Positions().assign(positions, positions + count);
        // No route.
        return request != nullptr ? 7 : 1;
    }
    static std::vector<scposn_type>& Positions()
    {
        static std::vector<scposn_type> positions;
        return positions;
    }
};

// The allocator: refuses sizes above the limit; records what it was asked (in MiB).
struct LimitedAllocator_t
{
    static std::unique_ptr<std::uint8_t[]> Allocate(std::size_t size)
    {
        Instance().asked.push_back(size / gcTestMiB);
        if (size > Instance().limit)
            throw std::bad_alloc();
        return art::CalcBuffer_t::Allocate(size);
    }
    static LimitedAllocator_t& Instance()
    {
        static LimitedAllocator_t allocator;
        return allocator;
    }

    std::size_t limit = 0;
    std::vector<std::size_t> asked;
};

// The map list: the one map of the leg.
struct OneMapList_t
{
    static int Maps(std::uint8_t first, MDB_rte_map_info_type* map, const MDB_bbox_type*,
                    const MDB_bbox_type*, MDB_rte_cfg_type*, void* context)
    {
        auto* list = static_cast<OneMapList_t*>(context);
        if (first == 0)
            return 1;
        *map = list->info;
        return 0;
    }

    explicit OneMapList_t(const mpl::Map_t& m)
    {
        const MDB_work_area_tag_type& wa = m.WorkArea();
        info.user_hndl = wa.id.user_hndl;
        std::memcpy(info.name, wa.id.map_name, sizeof info.name - 1);
        info.info.map_id = m.Id();
        // Bit 14: the map has a routing graph.
        info.info.flags = 1u << 14;
        info.info.bbox = wa.id.bbox;
    }

    MDB_rte_map_info_type info{};
};

class CalcRoute : public ::testing::Test
{
protected:
    CalcRoute()
        : spec(artt::RoadSpec({{"MAIN ST"}, {"MAIN ST"}, {"MAIN ST"}})), list((Add(), Map()))
    {
        (void)Original();
        art::CalcRouteEngine().calcRoute = &ScriptedEngine_t::Run;
        art::CalcRouteEngine().trackToRoute = &RecordingTrackEngine_t::Run;
        ScriptedEngine_t::Instance() = ScriptedEngine_t();
        LimitedAllocator_t::Instance() = LimitedAllocator_t();
        LimitedAllocator_t::Instance().limit = 64 * gcTestMiB;
        art::CalcRouteBuffer() = art::CalcBuffer_t(&LimitedAllocator_t::Allocate);
    }
    ~CalcRoute() override
    {
        art::CalcRouteEngine() = art::CalcRouteEngine_t{&MDB_calc_route, Original().trackToRoute};
        art::CalcRouteBuffer() = art::CalcBuffer_t();
    }

    void Add() { product.AddMap(spec); }
    const mpl::Map_t& Map() const { return product.Map(spec.mapId); }

    // A leg along the road, with the routing-level byte given.
    art::AutoRoute_t Calculate(std::uint8_t level)
    {
        cfg.max_level = level;
        const geo::Position_t from = scposn_type{0x808 * 256, 0x848 * 256};
        const geo::Position_t to = scposn_type{0x808 * 256, 0x8B8 * 256};
        return art::CalcRoute(Map(), true, from, to, cfg, false, &OneMapList_t::Maps, nullptr,
                              nullptr, product.Cache(), nullptr, &list, 500, nullptr, 0);
    }

    static const art::CalcRouteEngine_t& Original()
    {
        static const art::CalcRouteEngine_t engine = art::CalcRouteEngine();
        return engine;
    }

    art::AutoRoute_t Follow(const odb::Track_t& track)
    {
        return art::CalcRoute(Map(), false, track, cfg, false, &OneMapList_t::Maps, nullptr,
                              nullptr, product.Cache(), nullptr, &list, 500, nullptr, 0);
    }

    void Script(std::vector<std::uint32_t> statuses)
    {
        ScriptedEngine_t::Instance().statuses = std::move(statuses);
    }
    const std::vector<std::size_t>& Runs() const { return ScriptedEngine_t::Instance().sizes; }

    artt::TestProduct_t product;
    artt::TestMapSpec_t spec;
    OneMapList_t list;
    art::RouteConfig_t cfg{art::DefaultRouteConfig()};
};

TEST_F(CalcRoute, ABufferThatIsAlwaysTooSmallGrowsFourTimesThenGivesTheEmptyLeg)
{
    Script({2});
    const art::AutoRoute_t leg = Calculate(4);
    EXPECT_EQ(Runs(), (std::vector<std::size_t>{2, 4, 8, 16}));
    EXPECT_TRUE(leg.Nodes().Empty());
    EXPECT_FALSE(leg.FirstLeg());
    EXPECT_EQ(leg.Vehicle(), 0);

    // Out of search memory grows the same way.
    ScriptedEngine_t::Instance() = ScriptedEngine_t();
    art::CalcRouteBuffer() = art::CalcBuffer_t(&LimitedAllocator_t::Allocate);
    Script({8});
    EXPECT_TRUE(Calculate(4).Nodes().Empty());
    EXPECT_EQ(Runs(), (std::vector<std::size_t>{2, 4, 8, 16}));
}

TEST_F(CalcRoute, LessMemoryThanAskedEndsTheGrowthAfterThatRun)
{
    LimitedAllocator_t::Instance().limit = 4 * gcTestMiB;
    Script({2});
    EXPECT_TRUE(Calculate(4).Nodes().Empty());
    EXPECT_EQ(Runs(), (std::vector<std::size_t>{2, 4, 4}));
    EXPECT_EQ(LimitedAllocator_t::Instance().asked, (std::vector<std::size_t>{2, 4, 8, 4}));
}

TEST_F(CalcRoute, WithoutRoutingLevelsOneBufferIsHalvedDownToTwoMebibytes)
{
    LimitedAllocator_t::Instance().limit = 16 * gcTestMiB;
    Script({3});
    EXPECT_TRUE(Calculate(0).Nodes().Empty());
    EXPECT_EQ(Runs(), (std::vector<std::size_t>{16}));

    // Not even 2 MiB: the empty leg, and the engine never runs (1 MiB is not tried).
    LimitedAllocator_t::Instance() = LimitedAllocator_t();
    LimitedAllocator_t::Instance().limit = gcTestMiB;
    art::CalcRouteBuffer() = art::CalcBuffer_t(&LimitedAllocator_t::Allocate);
    ScriptedEngine_t::Instance() = ScriptedEngine_t();
    Script({0});
    EXPECT_TRUE(Calculate(0).Nodes().Empty());
    EXPECT_TRUE(Runs().empty());
    EXPECT_EQ(LimitedAllocator_t::Instance().asked,
              (std::vector<std::size_t>{64, 32, 16, 8, 4, 2}));
}

TEST_F(CalcRoute, StatusesOfNoRouteGiveTheEmptyLegAndOthersThrow)
{
    struct Row_t
    {
        std::uint8_t level;
        std::uint32_t status;
        bool throws;
        std::size_t runs;
    };
    const Row_t rows[] = {
        {4, 3, false, 1}, {4, 5, false, 1}, {4, 6, false, 1}, {4, 7, false, 1},
        {4, 1, true, 1},  {4, 4, true, 1},  {4, 9, true, 1},  {0, 2, false, 1},
        {0, 8, false, 1}, {0, 7, false, 1}, {0, 1, true, 1},  {0, 4, true, 1},
    };
    std::uint16_t growingLine = 0, singleLine = 0;
    for (const Row_t& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.level) + " " + std::to_string(row.status));
        ScriptedEngine_t::Instance() = ScriptedEngine_t();
        Script({row.status});
        if (row.throws)
        {
            try
            {
                (void)Calculate(row.level);
                ADD_FAILURE() << "no exception";
            }
            catch (const mpl::MdbException_t& e)
            {
                EXPECT_NE(std::string(e.what()).find("Error code: " + std::to_string(row.status)),
                          std::string::npos);
                (row.level != 0 ? growingLine : singleLine) = e.Line();
            }
        }
        else
            EXPECT_TRUE(Calculate(row.level).Nodes().Empty());
        EXPECT_EQ(Runs().size(), row.runs);
    }
    // The two buffer strategies throw from places of their own.
    EXPECT_NE(growingLine, 0);
    EXPECT_NE(singleLine, 0);
    EXPECT_NE(growingLine, singleLine);
}

TEST_F(CalcRoute, ALegOfTheEngineAndASmallerSecondRequestOnTheSameBuffer)
{
    Script({2, 2, 0});
    const art::AutoRoute_t leg = Calculate(4);
    EXPECT_EQ(Runs(), (std::vector<std::size_t>{2, 4, 8}));
    EXPECT_TRUE(leg.FirstLeg());
    ASSERT_FALSE(leg.Nodes().Empty());
    EXPECT_EQ(leg.Nodes().FrontNode().Maneuver().Turn(), art::Maneuver_t::JoinRoad);
    // The node-id width: the fewest bits, from the product's width (0) up, that hold every
    // node id of the map's routing graph.
    MDB_rte_nod_wa_type graph = artt::TestGraph(Map());
    const std::uint64_t ids = rte_nod_node_ids(&graph);
    ASSERT_GT(ids, 2u);
    EXPECT_GE(std::uint64_t{1} << cfg.node_id_shift, ids);
    EXPECT_LT(std::uint64_t{1} << (cfg.node_id_shift - 1), ids);

    // The second leg asks 2 MiB and runs on the 8 MiB buffer it finds.
    const std::size_t allocations = LimitedAllocator_t::Instance().asked.size();
    ScriptedEngine_t::Instance() = ScriptedEngine_t();
    Script({0});
    EXPECT_FALSE(Calculate(4).Nodes().Empty());
    EXPECT_EQ(Runs(), (std::vector<std::size_t>{2}));
    EXPECT_EQ(LimitedAllocator_t::Instance().asked.size(), allocations);
    EXPECT_EQ(art::CalcRouteBuffer().Size(), 8 * gcTestMiB);
}
TEST_F(CalcRoute, ATrackWithoutLengthGivesTheEmptyLegWithoutRunningTheEngine)
{
    odb::Track_t single, same;
    const geo::Position_t at = scposn_type{0x808 * 256, 0x848 * 256};
    single.push_back(odb::Trackpoint_t(at));
    same.push_back(odb::Trackpoint_t(at));
    same.push_back(odb::Trackpoint_t(at));
    for (const odb::Track_t* track : {&single, &same})
    {
        RecordingTrackEngine_t::Positions().clear();
        EXPECT_TRUE(Follow(*track).Nodes().Empty());
        EXPECT_TRUE(RecordingTrackEngine_t::Positions().empty());
    }
}

TEST_F(CalcRoute, ATrackWithNoisyLowLatitudeBitsRoutesLikeTheCleanedTrack)
{
    // Along the road, every latitude with random bits 0-4; the cleaned track has bits 2-4
    // clear.
    std::mt19937 random(7);
    odb::Track_t noisy, clean;
    std::vector<scposn_type> cleaned;
    for (std::int32_t k = 0; k < 20; ++k)
    {
        const std::int32_t lat =
            0x808 * 256 + static_cast<std::int32_t>(random() % 4) * 32 - 0x2000 * (k % 2);
        const std::int32_t lon = 0x848 * 256 + k * 0x5C * 4;
        const auto noise = static_cast<std::int32_t>(random() & 0x1F);
        noisy.push_back(odb::Trackpoint_t(scposn_type{lat | noise, lon}));
        cleaned.push_back(scposn_type{lat | (noise & 3), lon});
        clean.push_back(odb::Trackpoint_t(cleaned.back()));
    }
    for (const odb::Track_t* track : {&noisy, &clean})
    {
        RecordingTrackEngine_t::Positions().clear();
        EXPECT_TRUE(Follow(*track).Nodes().Empty());
        EXPECT_EQ(RecordingTrackEngine_t::Positions(), cleaned);
    }
}
// An engine whose host callback met an exception: it answers a failure.
std::uint32_t CallbackFailedEngine(MDB_rte_srch_wa_type*)
{
    try
    {
        throw std::runtime_error("map list");
    }
    catch (...)
    {
        mdb::KeepCallbackException();
    }
    return 1;
}

TEST_F(CalcRoute, AnExceptionOfAHostCallbackLeavesTheCalculationOnceTheEngineReturns)
{
    art::CalcRouteEngine().calcRoute = &CallbackFailedEngine;
    EXPECT_THROW((void)Calculate(4), std::runtime_error);
    // Kept no longer: the next calculation runs as usual.
    art::CalcRouteEngine().calcRoute = &ScriptedEngine_t::Run;
    Script({3});
    EXPECT_TRUE(Calculate(4).Nodes().Empty());
}

// The track engine itself, keeping a copy of the route it hands back.
struct KeepingTrackEngine_t
{
    static std::uint32_t Run(MDB_rte_srch_wa_type* request, const scposn_type* positions,
                             std::uint32_t count)
    {
        const std::uint32_t status = MDB_trk_2_arte_opt(request, positions, count, nullptr);
        if (status == 0)
        {
            Route() = *request->route;
            Nodes().assign(request->route->nodes, request->route->nodes + Route().node_count);
        }
        return status;
    }
    static MDB_rte_type& Route()
    {
        static MDB_rte_type route;
        return route;
    }
    static std::vector<MDB_rte_node_id_type>& Nodes()
    {
        static std::vector<MDB_rte_node_id_type> nodes;
        return nodes;
    }
};

TEST_F(CalcRoute, ATrackAlongTheRoadGivesALegOnTheRoadWithTheTotalsOfItsNodes)
{
    art::CalcRouteEngine().trackToRoute = &KeepingTrackEngine_t::Run;
    // 38 m apart, 5 m north of the three links, from the first link's middle part to the
    // last's; it starts and ends off the road.
    odb::Track_t track;
    for (std::int32_t k = 0; k <= 10; ++k)
        track.push_back(odb::Trackpoint_t(scposn_type{0x802 * 256, (0x810 + 0x10 * k) * 256}));
    const art::AutoRoute_t leg =
        art::CalcRoute(Map(), false, track, cfg, false, &OneMapList_t::Maps, nullptr, nullptr,
                       product.Cache(), nullptr, &list, 30, nullptr, 0);
    const std::vector<MDB_rte_node_id_type>& records = KeepingTrackEngine_t::Nodes();
    const art::NodeList_t& nodes = leg.Nodes();
    ASSERT_EQ(nodes.Size(), records.size() + 2);

    // The leg joins the first link where the track first meets it and leaves the last one
    // where the track ends; the off-road nodes of the track's two ends lie between.
    const artt::TestMapIds_t& ids = product.Ids(spec.mapId);
    const art::AbstNode_t& front = nodes.FrontNode();
    EXPECT_EQ(front.Maneuver().Turn(), art::Maneuver_t::JoinRoad);
    EXPECT_EQ(front.LinkId(), ids.links[0]);
    EXPECT_EQ(front.Position().Lat().Value(), 0x800 * 256);
    EXPECT_NEAR(front.Position().Lon().Value(), 0x818 * 256, 256);
    const art::AbstNode_t& back = nodes.BackNode();
    EXPECT_EQ(back.Maneuver().Turn(), art::Maneuver_t::LeaveRoad);
    EXPECT_EQ(back.LinkId(), ids.links[2]);
    EXPECT_NEAR(back.Position().Lon().Value(), 0x8B0 * 256, 256);
    EXPECT_EQ(nodes[1].Position(), track.begin()->Position());
    EXPECT_EQ(nodes[nodes.Size() - 2].Position(), (track.end() - 1)->Position());

    // Every node on the one map; the routing nodes passed are the two junctions in order.
    std::vector<std::uint32_t> passed;
    std::uint64_t metres = 0;
    double seconds = 0;
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        const art::AbstNode_t& node = nodes[i + 1];
        EXPECT_EQ(node.MapId(), spec.mapId) << i;
        if (node.NodeId() != 0xFFFFFFFF)
            passed.push_back(node.NodeId());
        metres += records[i].length;
        seconds += node.TravelTime();
    }
    EXPECT_EQ(passed, (std::vector<std::uint32_t>{ids.nodes[1], ids.nodes[2]}));
    // The distance and time of the leg are those of the nodes kept: the road from the joining
    // point to the leaving one, about 360 m.
    const MDB_rte_type& route = KeepingTrackEngine_t::Route();
    EXPECT_EQ(route.length, metres);
    EXPECT_DOUBLE_EQ(route.time, seconds);
    EXPECT_NEAR(static_cast<double>(route.length), 0x98 * 256 * 0.00933, 15);
}
} // namespace

TEST_F(CalcRoute, ATrackThatMeetsNoRoadGivesTheEmptyLeg)
{
    // 150 m north of the roads with a radius of 30 m: the engine's route is the track's
    // off-road nodes alone, with neither end on a map.
    art::CalcRouteEngine().trackToRoute = &KeepingTrackEngine_t::Run;
    odb::Track_t track;
    for (std::int32_t k = 0; k <= 10; ++k)
        track.push_back(odb::Trackpoint_t(scposn_type{0x840 * 256, (0x810 + 0x10 * k) * 256}));
    const art::AutoRoute_t leg =
        art::CalcRoute(Map(), false, track, cfg, false, &OneMapList_t::Maps, nullptr, nullptr,
                       product.Cache(), nullptr, &list, 30, nullptr, 0);
    ASSERT_FALSE(KeepingTrackEngine_t::Nodes().empty());
    for (const MDB_rte_node_id_type& r : KeepingTrackEngine_t::Nodes())
        EXPECT_EQ(r.map_id, 0u);
    EXPECT_TRUE(leg.Nodes().Empty());
}
