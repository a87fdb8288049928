/*
 * Checks how a route search that reaches a tile's border node carries on in a neighbouring tile,
 * and how a tile is found by its map id. SetUp puts T0 in the map cache; the lookups under test
 * then consult that cache and, if need be, the FindMaps callback, which opens further tiles. The
 * call counter shows when the callback ran, and the host's count of open files shows that tiles
 * not kept were closed again. The tests expect status 3 where nothing is found.
 */
#include "UNT/MDB/mdb_RteMultiMap.h"

#include "UNT/MDB/mdb_RteNod.h"
#include "UNT/MDB/mdb_RteUtil.h"

#include "mapwriter/mdbw_NodAdj.h"
#include "mapwriter/mdbw_NodLinks.h"
#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

#include <memory>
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
    mdbw::NodBlock2_t b;
    b.flags = 8u << 2;
    for (const int lat : {0, 0x40, 0x80})
    {
        mdbw::NodNode2_t n;
        // The last node lands on 0x80 << 8 = 0x8000, exactly the border latitude; the border entry
        // below relies on this match.
        n.lat = lat << 8;
        b.nodes.push_back(n);
    }
    std::vector<mdbw::NodLink2_t> links(2);
    links[0].ref = 1000;
    links[1].ref = 1001;
    mdbw::NodPutLinks2(b, links, false);
    mdbw::NodPutLinkTypes(b, {{3, 0}}, 2);
    g.blocks2 = {b};
    mdbw::NodAdjLists(g, {{0, 0, 0, 1, 0, 2}, {0, 1, 0, 2, 1, 0}}, true, layout);
    // NodAdjLists has to run first, because it fills the layout from which this entry takes its
    // node id.
    g.edges = {{kMultiMapBorder.lat, kMultiMapBorder.lon, layout->node_ids[0][2]}};
    return mdbw::NodGraphSubfile(g).Bytes(0);
}

// Tiles "T0" to "T3" of series 1; the host opens T1 to T3 on request and counts the opens.
class MultiMapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const mdbw::Bytes_t nod = MultiMapTile(&mLayout);
        std::map<std::string, mdbw::Bytes_t> files;
        // All four tiles hold the same bytes, so one layout gives the expected node ids for each
        // of them.
        for (int i = 0; i < 4; ++i)
            files["T" + std::to_string(i) + ".NOD"] = nod;
        mHost = std::make_unique<mdbw::TileHost_t>(files, false);
        mdbw::TileHost_t::Install();
        // 8192 elements of eight bytes make the 64 KiB given to the cache. Heap and cache both
        // receive pointers into this vector, so it must not be resized afterwards.
        mBlock.resize(64 * 1024 / 8);
        ASSERT_EQ(mdb_create_blk_heap(&mHeap, mBlock.data(), 16 * 1024, 64), 0);
        ASSERT_EQ(rte_init_map_cache(&mCache, mBlock.data(), 64 * 1024, &mHeap, 48, 16), 0);
        mCache.found_was = mFound;
        MDB_init_route_config(&mCfg);
        rte_init_position_factor(&mFactor, 0);
        Open(0, &mStart);
        ASSERT_EQ(RTE_add_map(&mCache, &mCfg, &mStart, &mStartIdx, false), 0);
        // Built last: it reads the cosine set by rte_init_position_factor and passes this fixture
        // as the context that FindMaps casts back.
        mSearch = {&mCache, &mCfg, &MultiMapTest::FindMaps, this, &mStats, mFactor.cos_lat, -1};
    }
    void TearDown() override
    {
        // gtest runs TearDown before the members are destroyed, so the host and the memory block
        // still exist while the tiles are closed.
        RTE_cleanup_work_area(&mCache, nullptr, 0);
        (void)MDB_close_rte_nod_work_area(&mStart);
    }

    void Open(int i, MDB_rte_nod_wa_type* wa)
    {
        *wa = MDB_rte_nod_wa_type{};
        const std::string name = "T" + std::to_string(i);
        std::snprintf(wa->name, sizeof wa->name, "%s", name.c_str());
        wa->user_handle = mHost->Handle();
        wa->map_id = 200 + static_cast<std::uint32_t>(i);
        // T3 alone is in series 2, which lets a test tell a tile of the wrong series from a
        // missing one.
        wa->series = i == 3 ? 2 : 1;
        wa->bbox = {0x10000, 0x100, -0x100, -0x100};
        // A failed ASSERT_EQ returns from Open only, so the caller carries on; it also requires
        // Open to return void.
        ASSERT_EQ(MDB_open_nod_file(&wa->nod, name.c_str(), wa->user_handle, nullptr, 0), 0);
        wa->flags = 3;
    }

    // Opens the tiles the cache does not know, of the series asked, up to the room.
    static int FindMaps(const scposn_type*, const RTE_map_cache_type* cache,
                        MDB_rte_nod_wa_type* found, int room, std::uint16_t series, void* context)
    {
        auto* self = static_cast<MultiMapTest*>(context);
        // Counts calls, not opened tiles, so a call that finds nothing shows up too.
        ++self->mCalls;
        int n = 0;
        for (int i = 1; i < 4 && n < room; ++i)
        {
            // The comparison pairs T3 with series 2 and the others with the rest: for series 1, T1
            // gives false != false and passes, while T3 gives true != false and is skipped.
            if (RTE_get_map_cache_idx(cache, 200 + static_cast<std::uint32_t>(i)) >= 0 ||
                (i == 3) != (series == 2) || self->mHide[i])
                continue;
            // The opened work area is handed over to the caller, which has to close it if it does
            // not keep it.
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
};

TEST_F(MultiMapTest, BorderNodeContinuesInTheNeighbouringTile)
{
    // Taken after SetUp, so the handles of T0 are part of the baseline.
    const int before = mdbw::TileHost_t::OpenFiles();
    MDB_rte_node_info_type node{};
    node.lat = kMultiMapBorder.lat;
    node.lon = kMultiMapBorder.lon;
    MDB_adj_node_info_type adjs[4];
    std::uint32_t count = 0;
    std::int16_t idx = -1;
    ASSERT_EQ(rte_get_multi_map_adjacency(&mSearch, adjs, 4, &node, 0, mStartIdx, &count, &idx), 0);
    EXPECT_EQ(mCalls, 1);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(idx, 1);
    EXPECT_EQ(rte_map_cache_slot(&mCache, idx)->map_id, 201u);
    EXPECT_EQ(adjs[0].node_id, mLayout.node_ids[0][2]);
    // Both nodes lie at the same position, so the crossing adds no distance.
    EXPECT_EQ(adjs[0].dist, 0u);
    EXPECT_EQ(adjs[0].link_ndx, 255);
    // Only the tile kept stays open (two handles); the other returned tile was closed.
    EXPECT_EQ(mdbw::TileHost_t::OpenFiles() - before, 2);

    // The same crossing again is served by the cache: no call, no open.
    ASSERT_EQ(rte_get_multi_map_adjacency(&mSearch, adjs, 4, &node, 0, mStartIdx, &count, &idx), 0);
    EXPECT_EQ(mCalls, 1);
    EXPECT_EQ(idx, 1);
    EXPECT_EQ(mdbw::TileHost_t::OpenFiles() - before, 2);
}

TEST_F(MultiMapTest, NoContinuation)
{
    MDB_rte_node_info_type node{};
    // One unit off, 0x8001 instead of 0x8000, is enough to miss the border entry.
    node.lat = kMultiMapBorder.lat + 1;
    MDB_adj_node_info_type adjs[4];
    std::uint32_t count = 0;
    std::int16_t idx = -1;
    // No tile lists the position.
    EXPECT_EQ(rte_get_multi_map_adjacency(&mSearch, adjs, 4, &node, 0, mStartIdx, &count, &idx), 3);
    // Tiles of another series are not same-series continuations.
    node.lat = kMultiMapBorder.lat;
    mHide[1] = mHide[2] = true;
    EXPECT_EQ(rte_get_multi_map_adjacency(&mSearch, adjs, 4, &node, 0, mStartIdx, &count, &idx), 3);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(mCache.map_cnt, 1);
    // At the map limit the host is not asked.
    mHide[1] = false;
    // T0 already fills a limit of one. T1 is visible again, so an unchanged call count shows that
    // the limit stopped the search, not a lack of tiles.
    mCfg.max_maps = 1;
    const int calls = mCalls;
    EXPECT_EQ(rte_get_multi_map_adjacency(&mSearch, adjs, 4, &node, 0, mStartIdx, &count, &idx), 3);
    EXPECT_EQ(mCalls, calls);
}
TEST_F(MultiMapTest, TransitFindsAMapById)
{
    const int before = mdbw::TileHost_t::OpenFiles();
    // Matches the four elements of mFound, the array set as the cache's found_was.
    mCache.maps_per_call = 4;
    MDB_rte_nod_wa_type* wa = nullptr;
    // Cached.
    ASSERT_EQ(
        rte_get_matching_map(200, &kMultiMapBorder, &mCache, &MultiMapTest::FindMaps, this, &wa),
        0);
    // A cached map comes back as the cache's own slot, so the test does not close it here, unlike
    // the tile opened below.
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
    // The ids run from 200 to 203, so 299 matches no tile, and whatever the callback opened must
    // be closed again.
    EXPECT_EQ(
        rte_get_matching_map(299, &kMultiMapBorder, &mCache, &MultiMapTest::FindMaps, this, &wa),
        3);
    EXPECT_EQ(mdbw::TileHost_t::OpenFiles() - before, 0);
}
} // namespace
