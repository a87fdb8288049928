/*
 * Exercises MDB_trk_2_arte_opt, which turns track points into a route, with no routable map
 * around, so that the nodes come from the track alone. The routing tests set up a
 * TrkOffRoadRequest, call the converter and check its return value: 0 for done, 1 when the
 * progress callback stops it, 2 when the buffer is too small. The node tests then read the route,
 * which lies inside the request's own buffer. The last test covers the option and angle helpers by
 * themselves.
 */
#include "UNT/MDB/mdb_TrkRoute.h"

#include "UNT/MDB/mdb_RteCalc.h"
#include "UNT/MDB/mdb_TrkWorkArea.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// A request with no routable maps around and a buffer of the given size.
struct TrkOffRoadRequest
{
    explicit TrkOffRoadRequest(std::uint32_t size = 1 << 20) : buffer(size)
    {
        // The init call comes first so that it cannot overwrite the fields set below. req keeps a
        // raw pointer into the vector's storage, so a copied request would still point at the
        // buffer of the original.
        MDB_init_rte_srch_wa(&req);
        req.buffer = buffer.data();
        req.buffer_size = size;
        req.start_info.radius = 50;
        req.route_maps_cb = [](std::uint8_t, MDB_rte_map_info_type*, const MDB_bbox_type*,
                               const MDB_bbox_type*, MDB_rte_cfg_type*, void*) { return 1; };
    }
    std::vector<std::uint8_t> buffer;
    MDB_rte_srch_wa_type req{};
};

std::vector<scposn_type> TrkNodePositions(const MDB_rte_type* route)
{
    // Plain positions let a test compare a whole route with one expected vector.
    std::vector<scposn_type> out;
    for (std::uint32_t i = 0; i < route->node_count; ++i)
        out.push_back(route->nodes[i].posn);
    return out;
}

TEST(TrkRouteTest, OnePointGivesTwoOffRoadNodes)
{
    TrkOffRoadRequest r;
    const scposn_type p{0x100000, 0x200000};
    ASSERT_EQ(MDB_trk_2_arte_opt(&r.req, &p, 1, nullptr), 0u);
    const MDB_rte_type* route = r.req.route;
    // The route starts at the first byte of the caller's buffer, so it lives no longer than r.
    ASSERT_EQ(static_cast<void*>(const_cast<MDB_rte_type*>(route)), r.buffer.data());
    ASSERT_EQ(route->node_count, 2u);
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        const MDB_rte_node_id_type& n = route->nodes[i];
        EXPECT_EQ(mdb_rte_node_link_id(&n), gcTrkNone24);
        EXPECT_EQ(mdb_rte_node_ofs(&n), gcTrkNone24);
        EXPECT_EQ(n.spare_a, gcTrkTurnArrival);
        EXPECT_EQ(n.posn, p);
        EXPECT_EQ(n.elev, 0);
    }
    EXPECT_EQ(route->length, 0u);
}

TEST(TrkRouteTest, AllOffRoadTrackIsThinned)
{
    // A zigzag whose teeth stand 4 units of 128 off the line are dropped; teeth of 16 are all kept.
    for (const std::int32_t tooth : {4, 16})
    {
        std::vector<scposn_type> track;
        for (std::int32_t i = 0; i < 9; ++i)
            track.push_back({0x100000 + (i % 2) * tooth * 128, 0x200000 + i * 0x4000});
        // The loop makes points 0 to 8, with the even ones on the line; this tenth point is on the
        // line too, so the run 0..8 starts and ends on it.
        track.push_back({0x100000, 0x200000 + 9 * 0x4000});
        TrkOffRoadRequest r;
        ASSERT_EQ(MDB_trk_2_arte_opt(&r.req, track.data(), static_cast<std::uint32_t>(track.size()),
                                     nullptr),
                  0u);
        const std::vector<scposn_type> got = TrkNodePositions(r.req.route);
        // First point, the run from the first to the second-to-last point, the last point.
        std::vector<scposn_type> want{track[0]};
        // With tooth 4 the offset is 512 units and the run shrinks to its two ends, which gives 4
        // nodes; with tooth 16 it is 2048 units and all 9 points stay, which gives 11. Point 0
        // stands twice in both cases.
        if (tooth == 4)
            want.insert(want.end(), {track[0], track[8]});
        else
            want.insert(want.end(), track.begin(), track.end() - 1);
        want.push_back(track.back());
        EXPECT_EQ(got, want) << tooth;
    }
}

TEST(TrkRouteTest, ShortRunsGiveNoNodes)
{
    // Two points: the run 0..0 has one point; three points: 0..1 has two.
    for (std::uint32_t n : {2u, 3u})
    {
        std::vector<scposn_type> track;
        for (std::uint32_t i = 0; i < n; ++i)
            track.push_back({0x100000 + static_cast<std::int32_t>(i) * 0x8000, 0x200000});
        TrkOffRoadRequest r;
        ASSERT_EQ(MDB_trk_2_arte_opt(&r.req, track.data(), n, nullptr), 0u);
        // For three points the middle one appears nowhere in the route.
        const std::vector<scposn_type> want{track.front(), track.back()};
        EXPECT_EQ(TrkNodePositions(r.req.route), want);
    }
}

TEST(TrkRouteTest, NearEqualPointsAreOneInTheStartSearch)
{
    // Points equal but for the low eight bits add no point to the run.
    const std::vector<scposn_type> track{{0x100000, 0x200000},
                                         {0x1000FF, 0x2000FF},
                                         {0x180000, 0x200000},
                                         {0x1800FF, 0x200010},
                                         {0x200000, 0x200000}};
    TrkOffRoadRequest r;
    std::vector<std::uint8_t> percents;
    // The callback captures nothing, so it reaches the vector through the context pointer.
    r.req.progress_ctx = &percents;
    r.req.progress_cb = [](std::uint8_t kind, const MDB_rte_node_id_type*,
                           const MDB_rte_node_id_type*, std::uint8_t percent, void* ctx)
    {
        EXPECT_EQ(kind, 7);
        static_cast<std::vector<std::uint8_t>*>(ctx)->push_back(percent);
        return 1;
    };
    ASSERT_EQ(MDB_trk_2_arte_opt(&r.req, track.data(), 5, nullptr), 0u);
    // Searched at 2 and 4 only.
    EXPECT_EQ(percents, (std::vector<std::uint8_t>{40, 80}));
}

TEST(TrkRouteTest, ProgressScaleAndCancel)
{
    std::vector<scposn_type> track;
    for (std::int32_t i = 0; i < 40; ++i)
        track.push_back({0x100000 + i * 0x1000, 0x200000});
    TrkOffRoadRequest r;
    std::vector<std::uint8_t> percents;
    r.req.progress_ctx = &percents;
    r.req.progress_cb = [](std::uint8_t, const MDB_rte_node_id_type*, const MDB_rte_node_id_type*,
                           std::uint8_t percent, void* ctx)
    {
        static_cast<std::vector<std::uint8_t>*>(ctx)->push_back(percent);
        return 1;
    };
    // The flag travels in the same argument as the point count and scales the progress to a
    // quarter, hence the limit of 25 below.
    ASSERT_EQ(MDB_trk_2_arte_opt(&r.req, track.data(), 40 | gcTrkProgressQuarter, nullptr), 0u);
    ASSERT_FALSE(percents.empty());
    for (std::uint8_t p : percents)
        EXPECT_LE(p, 25);
    // A callback that returns 0 stops the conversion, which then returns 1. The same request and
    // buffer serve for this second run.
    r.req.progress_cb = [](std::uint8_t, const MDB_rte_node_id_type*, const MDB_rte_node_id_type*,
                           std::uint8_t, void*) { return 0; };
    EXPECT_EQ(MDB_trk_2_arte_opt(&r.req, track.data(), 40, nullptr), 1u);
}

TEST(TrkRouteTest, SmallBufferGivesTwoAtOnce)
{
    // Room for the work area and 64 bytes more is too little even for a single point, and the
    // route pointer stays null.
    TrkOffRoadRequest r(sizeof(trk_wa_t) + 64);
    const scposn_type p{0, 0};
    EXPECT_EQ(MDB_trk_2_arte_opt(&r.req, &p, 1, nullptr), 2u);
    EXPECT_EQ(r.req.route, nullptr);
}

TEST(TrkRouteTest, OptionsAndAngles)
{
    // Starting from 1 shows that the init call really resets the field.
    MDB_rte_trk_2_arte_opts_type o{1};
    EXPECT_EQ(MDB_trk_2_arte_init_opts(&o), &o);
    EXPECT_EQ(o.sparse_mode, 0);
    // Angles count 256 to a full turn, so the four axis directions lie 64 apart.
    constexpr std::int32_t one = 0x7FFFFFFF;
    EXPECT_EQ(mdb_cmpt_angle(0, 1000, one), 0);
    EXPECT_EQ(mdb_cmpt_angle(1000, 0, one), 64);
    EXPECT_EQ(mdb_cmpt_angle(0, -1000, one), 128);
    EXPECT_EQ(mdb_cmpt_angle(-1000, 0, one), 192);
    // The plain difference of 250 and 10 is 240; folded to the shorter way round it is 256 - 240 =
    // 16. A half turn, 128, is the largest result and stays as it is.
    EXPECT_EQ(trk_fold_angle(10, 250), 16);
    EXPECT_EQ(trk_fold_angle(0, 128), 128);
}

} // namespace
