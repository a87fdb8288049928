#include "UNT/MDB/route/mdb_RteMultiMap.h"

#include "UNT/MDB/graph/mdb_RteNod.h"
#include "UNT/MDB/graph/mdb_RteUtil.h"
#include "UNT/MDB/graph/tests/mdb_NodTestGraph.h"
#include "UNT/MDB/sidefiles/mdb_Mmr.h"

#include "mapwriter/mdbw_NodAdj.h"
#include "mapwriter/mdbw_NodLinks.h"
#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// The shared border position: node 2 of every tile.
constexpr scposn_type kMultiMapBorder{0x8000, 0};

// Three nodes northwards (links 0 to 1 at level 2, 1 to 2 at level 0) with node 2 listed in
// the border table.
mdbw::Bytes_t MultiMapTile(mdbw::NodGraphLayout_t* layout)
{
    mdbw::NodGraph_t g;
    g.blocks2 = {NodThreeNodeBlock()};
    mdbw::NodAdjLists(g, {{0, 0, 0, 1, 0, 2}, {0, 1, 0, 2, 1, 0}}, true, layout);
    g.edges = {{kMultiMapBorder.lat, kMultiMapBorder.lon, layout->node_ids[0][2]}};
    return mdbw::NodGraphSubfile(g).Bytes(0);
}

// Tiles "T0" to "T2" of series 1 and "T3" of series 2; the host opens T1 to T3 on request
// (whatever the series asked) and counts the opens.
class MultiMapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const mdbw::Bytes_t nod = MultiMapTile(&mLayout);
        std::map<std::string, mdbw::Bytes_t> files;
        for (int i = 0; i < 4; ++i)
            files["T" + std::to_string(i) + ".NOD"] = nod;
        mHost = std::make_unique<mdbw::TileHost_t>(files, false);
        mBlock.resize(64 * 1024 / 8);
        ASSERT_EQ(mdb_create_blk_heap(&mHeap, mBlock.data(), 16 * 1024, 64), 0);
        ASSERT_EQ(rte_init_map_cache(&mCache, mBlock.data(), 64 * 1024, &mHeap, 48, 16), 0);
        mCache.found_was = mFound;
        MDB_init_route_config(&mCfg);
        rte_init_position_factor(&mFactor, 0);
        Open(0, &mStart);
        ASSERT_EQ(RTE_add_map(&mCache, &mCfg, &mStart, &mStartIdx, false), 0);
        mSearch = {};
        mSearch.cache = &mCache;
        mSearch.cfg = &mCfg;
        mSearch.find_maps_cb = &MultiMapTest::FindMaps;
        mSearch.find_maps_context = this;
        mSearch.stats = &mStats;
        mSearch.factor = &mFactor;
        mSearch.base_idx = -1;
        gMultiMapTest = this;
    }
    void TearDown() override
    {
        RTE_cleanup_work_area(&mCache, nullptr, 0);
        (void)MDB_close_rte_nod_work_area(&mStart);
        (void)MDB_close_rte_nod_work_area(&mBase);
        ::operator delete(mSeriesWa);
        gMultiMapTest = nullptr;
    }

    // The continuation of the border node reached at an arrival level by the forward side.
    int Cross(std::uint8_t arrival_level, std::uint32_t* count, std::int16_t* idx)
    {
        MDB_rte_node_info_type node{};
        node.lat = kMultiMapBorder.lat;
        node.lon = kMultiMapBorder.lon;
        return rte_get_multi_map_adjacency(&mSearch, 0, mAdjs, 4, &node, arrival_level, 0,
                                           mStartIdx, count, idx, 0, false);
    }

    // The search of another map's nearest road: node 0 of the maps listed in mRoads.
    static int NrstNode(RTE_multi_map_type*, MDB_rte_nod_wa_type* map, const scposn_type*,
                        std::uint32_t radius, bool all_roads, bool, std::uint8_t, bool,
                        MDB_rte_goal_type* goal)
    {
        MultiMapTest* self = gMultiMapTest;
        self->mRadius = radius;
        self->mAllRoads = all_roads;
        goal->node1 = goal->node2 = 0xFFFFFFFF;
        if (!self->mRoads.count(map->map_id))
            return 3;
        goal->node1 = self->mLayout.node_ids[0][0];
        return 0;
    }

    // Turns the changes of series on (with a series map work area never opened here).
    void AllowSeriesChanges()
    {
        mSeriesWa =
            static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type)));
        mSearch.series_wa = mSeriesWa;
        mSearch.nrst_node = &MultiMapTest::NrstNode;
    }

    void Open(int i, MDB_rte_nod_wa_type* wa)
    {
        *wa = MDB_rte_nod_wa_type{};
        const std::string name = "T" + std::to_string(i);
        std::snprintf(wa->name, sizeof wa->name, "%s", name.c_str());
        wa->user_handle = mHost->Handle();
        wa->map_id = 200 + static_cast<std::uint32_t>(i);
        wa->series = i == 3 ? 2 : 1;
        wa->bbox = mBoxes[i];
        ASSERT_EQ(MDB_open_nod_file(&wa->nod, name.c_str(), wa->user_handle, nullptr, 0), 0);
        wa->flags = 3;
    }

    // Opens the tiles the cache does not know, of the series asked, up to the room.
    static int FindMaps(const scposn_type*, const RTE_map_cache_type* cache,
                        MDB_rte_nod_wa_type* found, int room, std::uint16_t series, void* context)
    {
        auto* self = static_cast<MultiMapTest*>(context);
        ++self->mCalls;
        int n = 0;
        for (int i = 1; i < 4 && n < room; ++i)
        {
            (void)series;
            if (RTE_get_map_cache_idx(cache, 200 + static_cast<std::uint32_t>(i)) >= 0 ||
                self->mHide[i])
                continue;
            self->Open(i, &found[n++]);
        }
        return n;
    }

    mdbw::NodGraphLayout_t mLayout;
    std::unique_ptr<mdbw::TileHost_t> mHost;
    std::vector<std::uint64_t> mBlock;
    mdb_blk_heap_wa_type mHeap{};
    RTE_map_cache_type mCache{};
    MDB_rte_nod_wa_type mFound[4]{};
    MDB_rte_cfg_type mCfg{};
    RTE_position_factor_type mFactor{};
    MDB_rte_stats_type mStats{};
    MDB_rte_nod_wa_type mStart{};
    std::int16_t mStartIdx = -1;
    RTE_multi_map_type mSearch{};
    int mCalls = 0;
    bool mHide[4] = {};
    // Every tile around the border position by default.
    MDB_bbox_type mBoxes[4] = {{0x10000, 0x100, -0x100, -0x100},
                               {0x10000, 0x100, -0x100, -0x100},
                               {0x10000, 0x100, -0x100, -0x100},
                               {0x10000, 0x100, -0x100, -0x100}};
    MDB_adj_node_info_type mAdjs[4]{};
    MDB_rte_nod_wa_type mBase{};
    MDB_work_area_tag_type* mSeriesWa = nullptr;
    std::set<std::uint32_t> mRoads;
    std::uint32_t mRadius = 0;
    bool mAllRoads = false;
    static MultiMapTest* gMultiMapTest;
};
MultiMapTest* MultiMapTest::gMultiMapTest = nullptr;

TEST_F(MultiMapTest, BorderNodeContinuesInTheNeighbouringTile)
{
    const int before = mdbw::TileHost_t::OpenFiles();
    MDB_rte_node_info_type node{};
    node.lat = kMultiMapBorder.lat;
    node.lon = kMultiMapBorder.lon;
    MDB_adj_node_info_type adjs[4];
    std::uint32_t count = 0;
    std::int16_t idx = -1;
    ASSERT_EQ(rte_get_multi_map_adjacency(&mSearch, 0, adjs, 4, &node, 0, 0, mStartIdx, &count,
                                          &idx, 0, false),
              0);
    EXPECT_EQ(mCalls, 1);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(idx, 1);
    EXPECT_EQ(rte_map_cache_slot(&mCache, idx)->map_id, 201u);
    EXPECT_EQ(adjs[0].node_id, mLayout.node_ids[0][2]);
    EXPECT_EQ(adjs[0].dist, 0u);
    EXPECT_EQ(adjs[0].link_ndx, 255);
    // Only the tile kept stays open (two handles); the other returned tile was closed.
    EXPECT_EQ(mdbw::TileHost_t::OpenFiles() - before, 2);

    // The same crossing again is served by the cache: no call, no open.
    ASSERT_EQ(rte_get_multi_map_adjacency(&mSearch, 0, adjs, 4, &node, 0, 0, mStartIdx, &count,
                                          &idx, 0, false),
              0);
    EXPECT_EQ(mCalls, 1);
    EXPECT_EQ(idx, 1);
    EXPECT_EQ(mdbw::TileHost_t::OpenFiles() - before, 2);
}

TEST_F(MultiMapTest, TwoByTwoTilesContinueInTheOneAcrossTheBorder)
{
    // T0 south-west and T2 north-west of the border position on T0's north edge; T1 south-east
    // and T3 north-east. Every tile's border table lists the position.
    mBoxes[0] = {0x8000, 0x4000, -0x8000, -0x4000};
    mBoxes[1] = {0x8000, 0xC000, -0x8000, 0x4000};
    mBoxes[2] = {0x18000, 0x4000, 0x8000, -0x4000};
    mBoxes[3] = {0x18000, 0xC000, 0x8000, 0x4000};
    RTE_cleanup_work_area(&mCache, nullptr, 0);
    (void)MDB_close_rte_nod_work_area(&mStart);
    ASSERT_EQ(rte_init_map_cache(&mCache, mBlock.data(), 64 * 1024, &mHeap, 48, 16), 0);
    mCache.found_was = mFound;
    Open(0, &mStart);
    ASSERT_EQ(RTE_add_map(&mCache, &mCfg, &mStart, &mStartIdx, false), 0);
    // The east tiles are cached (most recently used first) but do not hold the position.
    MDB_rte_nod_wa_type east[2]{};
    for (int k = 0; k < 2; ++k)
    {
        Open(2 * k + 1, &east[k]);
        east[k].series = 1;
        std::int16_t idx = -1;
        ASSERT_EQ(RTE_add_map(&mCache, &mCfg, &east[k], &idx, true), 0);
    }
    std::uint32_t count = 0;
    std::int16_t idx = -1;
    ASSERT_EQ(Cross(0, &count, &idx), 0);
    EXPECT_EQ(rte_map_cache_slot(&mCache, idx)->map_id, 202u);
    EXPECT_EQ(mCalls, 1);
    // Crossing back from T2 finds T0 in the cache.
    MDB_rte_node_info_type node{};
    node.lat = kMultiMapBorder.lat;
    node.lon = kMultiMapBorder.lon;
    std::int16_t back = -1;
    ASSERT_EQ(rte_get_multi_map_adjacency(&mSearch, 1, mAdjs, 4, &node, 0, 0, idx, &count, &back, 0,
                                          false),
              0);
    EXPECT_EQ(back, mStartIdx);
    EXPECT_EQ(mCalls, 1);
}

TEST_F(MultiMapTest, ATileThatCannotBeKeptIsClosed)
{
    // No memory for another work area and no victim: the tile found cannot join the cache.
    mCache.max_mem = 0;
    const int before = mdbw::TileHost_t::OpenFiles();
    std::uint32_t count = 0;
    std::int16_t idx = -1;
    EXPECT_EQ(Cross(0, &count, &idx), 2);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(mCache.map_cnt, 1);
    EXPECT_EQ(mdbw::TileHost_t::OpenFiles(), before);
}

TEST_F(MultiMapTest, NoContinuation)
{
    MDB_rte_node_info_type node{};
    node.lat = kMultiMapBorder.lat + 1;
    MDB_adj_node_info_type adjs[4];
    std::uint32_t count = 0;
    std::int16_t idx = -1;
    // No tile lists the position.
    EXPECT_EQ(rte_get_multi_map_adjacency(&mSearch, 0, adjs, 4, &node, 0, 0, mStartIdx, &count,
                                          &idx, 0, false),
              3);
    // Tiles of another series are not same-series continuations.
    node.lat = kMultiMapBorder.lat;
    mHide[1] = mHide[2] = true;
    EXPECT_EQ(rte_get_multi_map_adjacency(&mSearch, 0, adjs, 4, &node, 0, 0, mStartIdx, &count,
                                          &idx, 0, false),
              3);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(mCache.map_cnt, 1);
    // A tile holding the side's target, which lies in the base map, is passed over.
    mHide[1] = false;
    mSearch.sides[0].target_in_bmap = true;
    mSearch.sides[0].target = kMultiMapBorder;
    EXPECT_EQ(rte_get_multi_map_adjacency(&mSearch, 0, adjs, 4, &node, 0, 0, mStartIdx, &count,
                                          &idx, 0, false),
              3);
    mSearch.sides[0].target_in_bmap = false;
    // At the map limit the host is not asked.
    mCfg.max_maps = 1;
    const int calls = mCalls;
    EXPECT_EQ(rte_get_multi_map_adjacency(&mSearch, 0, adjs, 4, &node, 0, 0, mStartIdx, &count,
                                          &idx, 0, false),
              3);
    EXPECT_EQ(mCalls, calls);
}
TEST_F(MultiMapTest, AnotherSeriesContinuesAtMostThreeTimesFromLevelZero)
{
    AllowSeriesChanges();
    mHide[1] = mHide[2] = true;
    mRoads = {203};
    std::uint32_t count = 0;
    std::int16_t idx = -1;
    // Found among the maps the host opens, then among the cached maps.
    for (int change = 1; change <= 3; ++change)
    {
        ASSERT_EQ(Cross(0, &count, &idx), 0) << change;
        EXPECT_EQ(rte_map_cache_slot(&mCache, idx)->map_id, 203u);
        ASSERT_EQ(count, 1u);
        EXPECT_EQ(mAdjs[0].node_id, mLayout.node_ids[0][0]);
        EXPECT_EQ(mRadius, 100u);
        EXPECT_TRUE(mAllRoads);
        EXPECT_EQ(mSearch.sides[0].series_changes, change);
    }
    EXPECT_EQ(Cross(0, &count, &idx), 3);
    EXPECT_EQ(count, 0u);
    // Above level 0 there is no limit, and only the jump types are searched.
    ASSERT_EQ(Cross(1, &count, &idx), 0);
    EXPECT_FALSE(mAllRoads);
    EXPECT_EQ(mSearch.sides[0].series_changes, 3);
    // The reverse side has changes of its own.
    EXPECT_EQ(mSearch.sides[1].series_changes, 0);
    // A map without a road near the node continues nothing.
    mRoads.clear();
    EXPECT_EQ(Cross(1, &count, &idx), 3);
}

TEST_F(MultiMapTest, BaseMapBridgesFromItsLevel)
{
    mHide[1] = mHide[2] = mHide[3] = true;
    Open(3, &mBase);
    ASSERT_EQ(RTE_add_map(&mCache, &mCfg, &mBase, &mSearch.base_idx, false), 0);
    mSearch.nrst_node = &MultiMapTest::NrstNode;
    mRoads = {203};
    std::uint32_t count = 0;
    std::int16_t idx = -1;
    // Below the configured level the base map is not asked.
    EXPECT_EQ(Cross(1, &count, &idx), 3);
    ASSERT_EQ(Cross(2, &count, &idx), 0);
    EXPECT_EQ(idx, mSearch.base_idx);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(mRadius, 1000u);
    EXPECT_FALSE(mAllRoads);
    // Switched off for this search.
    mSearch.bmap_barred = true;
    EXPECT_EQ(Cross(2, &count, &idx), 3);
}

TEST_F(MultiMapTest, TransitContinuesInAMapItDoesNotKeep)
{
    const int before = mdbw::TileHost_t::OpenFiles();
    mCache.maps_per_call = 4;
    const MDB_rte_nod_wa_type* here = rte_map_cache_slot(&mCache, mStartIdx);
    MDB_rte_nod_wa_type* wa = nullptr;
    std::uint32_t count = 0;
    // A tile the callback opens: handed back, not cached; the others are closed.
    ASSERT_EQ(
        rte_get_edge_adjacency(&kMultiMapBorder, here, nullptr, &mSearch, &wa, mAdjs, 4, 2, &count),
        0);
    ASSERT_NE(wa, nullptr);
    EXPECT_EQ(wa->map_id, 201u);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(mAdjs[0].node_id, mLayout.node_ids[0][2]);
    EXPECT_EQ(mCache.map_cnt, 1);
    EXPECT_EQ(mdbw::TileHost_t::OpenFiles() - before, 2);
    (void)MDB_close_rte_nod_work_area(wa);
    // At level 0 the map is found but no adjacency is made.
    EXPECT_EQ(
        rte_get_edge_adjacency(&kMultiMapBorder, here, nullptr, &mSearch, &wa, mAdjs, 4, 0, &count),
        2);
    EXPECT_EQ(count, 0u);
    ASSERT_NE(wa, nullptr);
    (void)MDB_close_rte_nod_work_area(wa);

    // A cached tile of the series serves only when the transit data lists it.
    MDB_rte_nod_wa_type t2{};
    Open(2, &t2);
    std::int16_t idx = -1;
    ASSERT_EQ(RTE_add_map(&mCache, &mCfg, &t2, &idx, true), 0);
    mHide[1] = mHide[2] = mHide[3] = true;
    _MDB_multi_nod_wa_type mmr{};
    mmr.map_count = 1;
    mmr.map_cache[0].map_id = 202;
    mSearch.transit = &mmr;
    const int calls = mCalls;
    ASSERT_EQ(
        rte_get_edge_adjacency(&kMultiMapBorder, here, nullptr, &mSearch, &wa, mAdjs, 4, 2, &count),
        0);
    EXPECT_EQ(wa, rte_map_cache_slot(&mCache, idx));
    EXPECT_EQ(mCalls, calls);
    mmr.map_cache[0].map_id = 299;
    EXPECT_EQ(
        rte_get_edge_adjacency(&kMultiMapBorder, here, nullptr, &mSearch, &wa, mAdjs, 4, 2, &count),
        3);
    EXPECT_EQ(wa, nullptr);
    EXPECT_EQ(mCalls, calls + 1);
}

TEST_F(MultiMapTest, TransitAsksForMapsByRoomAndFindsAnotherSeries)
{
    mCache.maps_per_call = 4;
    const MDB_rte_nod_wa_type* here = rte_map_cache_slot(&mCache, mStartIdx);
    mHide[1] = mHide[2] = true;
    mSearch.nrst_node = &MultiMapTest::NrstNode;
    mRoads = {203};
    MDB_rte_nod_wa_type* wa = nullptr;
    std::uint32_t count = 0;
    ASSERT_EQ(
        rte_get_edge_adjacency(&kMultiMapBorder, here, nullptr, &mSearch, &wa, mAdjs, 4, 2, &count),
        0);
    ASSERT_NE(wa, nullptr);
    EXPECT_EQ(wa->map_id, 203u);
    EXPECT_EQ(mRadius, 100u);
    EXPECT_FALSE(mAllRoads);
    (void)MDB_close_rte_nod_work_area(wa);

    // A full cache asks for maps only without a configuration, as many as its memory holds.
    mCache.max_maps = mCache.map_cnt;
    const int calls = mCalls;
    EXPECT_EQ(
        rte_get_edge_adjacency(&kMultiMapBorder, here, nullptr, &mSearch, &wa, mAdjs, 4, 2, &count),
        3);
    EXPECT_EQ(mCalls, calls);
    mSearch.cfg = nullptr;
    ASSERT_EQ(
        rte_get_edge_adjacency(&kMultiMapBorder, here, nullptr, &mSearch, &wa, mAdjs, 4, 2, &count),
        0);
    EXPECT_EQ(mCalls, calls + 1);
    (void)MDB_close_rte_nod_work_area(wa);
    mCache.mem_free = 0;
    EXPECT_EQ(
        rte_get_edge_adjacency(&kMultiMapBorder, here, nullptr, &mSearch, &wa, mAdjs, 4, 2, &count),
        3);
    EXPECT_EQ(mCalls, calls + 1);
    mSearch.cfg = &mCfg;
}

TEST_F(MultiMapTest, TransitFindsAMapById)
{
    const int before = mdbw::TileHost_t::OpenFiles();
    mCache.maps_per_call = 4;
    MDB_rte_nod_wa_type* wa = nullptr;
    // Cached.
    ASSERT_EQ(
        rte_get_matching_map(200, &kMultiMapBorder, &mCache, &MultiMapTest::FindMaps, this, &wa),
        0);
    EXPECT_EQ(wa, rte_map_cache_slot(&mCache, mStartIdx));
    EXPECT_EQ(mCalls, 0);
    // Opened by the callback: the other tiles it opened are closed again.
    ASSERT_EQ(
        rte_get_matching_map(202, &kMultiMapBorder, &mCache, &MultiMapTest::FindMaps, this, &wa),
        0);
    ASSERT_NE(wa, nullptr);
    EXPECT_EQ(wa->map_id, 202u);
    EXPECT_EQ(mdbw::TileHost_t::OpenFiles() - before, 2);
    (void)MDB_close_rte_nod_work_area(wa);
    EXPECT_EQ(
        rte_get_matching_map(299, &kMultiMapBorder, &mCache, &MultiMapTest::FindMaps, this, &wa),
        3);
    EXPECT_EQ(mdbw::TileHost_t::OpenFiles() - before, 0);
}
} // namespace
