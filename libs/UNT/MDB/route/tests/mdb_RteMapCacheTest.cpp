#include "UNT/MDB/route/mdb_RteMapCache.h"

#include "UNT/MDB/graph/mdb_RteNod.h"
#include "UNT/MDB/route/mdb_RteClosedList.h"
#include "UNT/MDB/route/mdb_RteProgress.h"

#include "mapwriter/mdbw_NodGraph.h"
#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Maps "M0" to "M<n-1>" with one-node NOD files served from memory, and a search block whose
// lower 16 KB are the block heap.
class MapCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::map<std::string, mdbw::Bytes_t> files;
        const mdbw::NodGraph_t g = mdbw::NodGraphBlocks({{0x1000000, 0x2000000}}, 1, 0);
        const mdbw::Bytes_t nod = mdbw::NodGraphSubfile(g).Bytes(0);
        for (int i = 0; i < 24; ++i)
            files["M" + std::to_string(i) + ".NOD"] = nod;
        mHost = std::make_unique<mdbw::TileHost_t>(files, false);
        mBlock.resize(64 * 1024 / 8);
        ASSERT_EQ(mdb_create_blk_heap(&mHeap, mBlock.data(), 16 * 1024, 64), 0);
    }
    void TearDown() override
    {
        RTE_cleanup_work_area(&mCache, nullptr, 0);
        for (MDB_rte_nod_wa_type& wa : mWas)
            (void)MDB_close_rte_nod_work_area(&wa);
    }

    void Init(std::int16_t max_maps, std::int16_t max_mem)
    {
        if (mCache.block != nullptr)
            RTE_cleanup_work_area(&mCache, nullptr, 0);
        ASSERT_EQ(rte_init_map_cache(&mCache, mBlock.data(), 64 * 1024, &mHeap, max_maps, max_mem),
                  0);
        mCfg.max_maps = static_cast<std::uint16_t>(max_maps);
        mCfg.node_id_shift = 24;
        mWas.resize(24);
    }

    // Map i opened with its own handles, to be closed by the cache.
    MDB_rte_nod_wa_type* Open(int i)
    {
        MDB_rte_nod_wa_type& wa = mWas[static_cast<std::size_t>(i)];
        wa = MDB_rte_nod_wa_type{};
        const std::string name = "M" + std::to_string(i);
        std::snprintf(wa.name, sizeof wa.name, "%s", name.c_str());
        wa.user_handle = mHost->Handle();
        wa.map_id = 100 + static_cast<std::uint32_t>(i);
        wa.series = 1;
        EXPECT_EQ(MDB_open_nod_file(&wa.nod, name.c_str(), wa.user_handle, nullptr, 0), 0);
        wa.flags = 3;
        return &wa;
    }

    int Add(int i, bool in_mem, std::int16_t* idx = nullptr)
    {
        std::int16_t out = -1;
        const int status = RTE_add_map(&mCache, &mCfg, Open(i), &out, in_mem);
        if (idx != nullptr)
            *idx = out;
        return status;
    }

    std::unique_ptr<mdbw::TileHost_t> mHost;
    std::vector<std::uint64_t> mBlock;
    mdb_blk_heap_wa_type mHeap{};
    RTE_map_cache_type mCache{};
    MDB_rte_cfg_type mCfg{};
    std::vector<MDB_rte_nod_wa_type> mWas;
};

TEST_F(MapCacheTest, AddingACachedMapReturnsItsIndex)
{
    Init(48, 16);
    std::int16_t a = -1, b = -1, c = -1;
    ASSERT_EQ(Add(0, true, &a), 0);
    ASSERT_EQ(Add(1, true, &b), 0);
    // The caller's handles passed to the cache.
    EXPECT_FALSE(MDB_fopen_chk(mWas[1].nod.nod_file));
    ASSERT_EQ(Add(0, true, &c), 0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(mCache.map_cnt, 2);
    EXPECT_EQ(mCache.mem_cnt, 2);
    EXPECT_EQ(RTE_get_map_cache_idx(&mCache, 101), 1);
    EXPECT_EQ(RTE_get_map_cache_idx(&mCache, 999), -1);
    MDB_rte_nod_wa_type* wa = rte_get_map(&mCache, 1, true, nullptr);
    ASSERT_NE(wa, nullptr);
    EXPECT_EQ(wa->map_id, 101u);
    EXPECT_EQ(wa->flags, 7);
    EXPECT_TRUE(MDB_fopen_chk(wa->nod.nod_file));
    EXPECT_EQ(rte_get_map(&mCache, 2, true, nullptr), nullptr);
    EXPECT_EQ(rte_get_map(&mCache, -1, true, nullptr), nullptr);
}

TEST_F(MapCacheTest, SeventeenthInMemoryMapTakesTheLeastRecentlyUsedMemory)
{
    Init(48, 16);
    const int before = mdbw::TileHost_t::OpenFiles();
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(Add(i, true), 0) << i;
    // Map 0 was used last: map 1 is the least recently used.
    ASSERT_NE(rte_get_map(&mCache, 0, true, nullptr), nullptr);
    const std::uint32_t low = mCache.mem_wa_low;
    std::int16_t idx = -1;
    ASSERT_EQ(Add(16, true, &idx), 0);
    EXPECT_EQ(idx, 16);
    EXPECT_EQ(mCache.mem_cnt, 16);
    EXPECT_EQ(mCache.mem_wa_low, low);
    EXPECT_EQ(rte_map_cache_slot(&mCache, 1), nullptr);
    EXPECT_EQ(rte_get_map_cache_node(&mCache, 1)->map_id, 101u);
    EXPECT_EQ(mCache.open_cnt, 16);
    EXPECT_EQ(mdbw::TileHost_t::OpenFiles() - before, 2 * 16);

    // Map 1 reopens on its next fetch, in the memory of map 2, now the least recently used.
    MDB_rte_stats_type stats{};
    MDB_rte_nod_wa_type* wa = rte_get_map(&mCache, 1, true, &stats);
    ASSERT_NE(wa, nullptr);
    EXPECT_EQ(wa->map_id, 101u);
    EXPECT_TRUE(MDB_fopen_chk(wa->nod.nod_file));
    EXPECT_EQ(rte_map_cache_slot(&mCache, 2), nullptr);
    EXPECT_EQ(rte_map_cache_loads(&stats), 1u);
    EXPECT_EQ(mCache.open_cnt, 16);
    EXPECT_EQ(mdbw::TileHost_t::OpenFiles() - before, 2 * 16);
    ASSERT_EQ(rte_get_map(&mCache, 1, true, &stats), wa);
    EXPECT_EQ(rte_map_cache_hits(&stats), 1u);

    // Re-adding map 2, whose memory went to map 1, keeps its index.
    ASSERT_EQ(Add(2, true, &idx), 0);
    EXPECT_EQ(idx, 2);
    EXPECT_EQ(mCache.map_cnt, 17);
    ASSERT_NE(rte_map_cache_slot(&mCache, 2), nullptr);
    EXPECT_EQ(rte_map_cache_slot(&mCache, 2)->map_id, 102u);
    EXPECT_EQ(mdbw::TileHost_t::OpenFiles() - before, 2 * 16);
}

TEST_F(MapCacheTest, LimitsOfMapsAndNodeIdBits)
{
    Init(4, 2);
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(Add(i, true), 0) << i;
    // Full: a new map fails even where it could replace one.
    EXPECT_EQ(Add(4, true), 1);
    EXPECT_EQ(Add(5, false), 1);
    EXPECT_EQ(mCache.map_cnt, 4);

    Init(48, 16);
    MDB_rte_nod_wa_type* wa = Open(6);
    wa->nod.value107 = 1u << 24;
    wa->nod.byte34 = 0;
    EXPECT_EQ(RTE_add_map(&mCache, &mCfg, wa, nullptr, true), 1);
    wa->nod.byte34 = 1;
    EXPECT_EQ(RTE_add_map(&mCache, &mCfg, wa, nullptr, true), 0);
}

TEST_F(MapCacheTest, CallerRecordsAndCallerWorkAreas)
{
    Init(48, 8);
    MDB_rte_nod_wa_type* wa = Open(0);
    // No record supplied for a new map.
    EXPECT_EQ(rte_add_map_with_mem(&mCache, wa, nullptr, true, &mHeap, 24, nullptr), 2);
    auto* record = static_cast<_MDB_rte_map_nod_info_type*>(mdb_blk_heap_alloc(&mHeap));
    std::int16_t idx = -1;
    ASSERT_EQ(rte_add_map_with_mem(&mCache, wa, &idx, true, &mHeap, 24, record), 0);
    EXPECT_EQ(idx, 0);
    // The caller's copy keeps its handles.
    EXPECT_TRUE(MDB_fopen_chk(wa->nod.nod_file));
    EXPECT_NE(rte_map_cache_slot(&mCache, 0), wa);
    wa->flags = 0; // the handles are the cache's to close

    // A map added without the in-memory flag is the caller's own work area.
    MDB_rte_nod_wa_type* own = Open(1);
    own->flags = 2;
    ASSERT_EQ(RTE_add_map(&mCache, &mCfg, own, &idx, false), 0);
    EXPECT_EQ(rte_get_map(&mCache, idx, true, nullptr), own);
    EXPECT_EQ(RTE_get_map_cache_idx(&mCache, 101), 1);
    // The cache holds at most eight of the caller's work areas.
    for (int i = 2; i < 10; ++i)
    {
        MDB_rte_nod_wa_type* more = Open(i);
        more->flags = 2;
        EXPECT_EQ(RTE_add_map(&mCache, &mCfg, more, nullptr, false), i < 9 ? 0 : 2) << i;
    }
}

TEST_F(MapCacheTest, CleanupKeepsTheKeepListOpen)
{
    Init(48, 16);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Add(i, true), 0);
    const std::uint32_t keep[] = {101};
    RTE_cleanup_work_area(&mCache, keep, 1);
    EXPECT_EQ(mCache.open_cnt, 1);
    EXPECT_TRUE(MDB_fopen_chk(rte_map_cache_slot(&mCache, 1)->nod.nod_file));
    EXPECT_FALSE(MDB_fopen_chk(rte_map_cache_slot(&mCache, 0)->nod.nod_file));
    EXPECT_FALSE(MDB_fopen_chk(rte_map_cache_slot(&mCache, 2)->nod.nod_file));
    RTE_cleanup_work_area(&mCache, nullptr, 0);
    EXPECT_EQ(rte_map_cache_slot(&mCache, 1), nullptr);
    EXPECT_EQ(mCache.mem_cnt, 0);
    EXPECT_EQ(mCache.mem_wa_low, mCache.maps);
}

TEST_F(MapCacheTest, CarvingShrinksTheHeapWhenTheGapIsShort)
{
    // The heap reaches up to the work areas' space: the first carve must shrink it.
    ASSERT_EQ(mdb_create_blk_heap(&mHeap, mBlock.data(), 64 * 1024 - 4 * 48 - 8, 64), 0);
    Init(48, 16);
    EXPECT_EQ(mCache.mem_free, 0u);
    const std::uint32_t heap_before = mHeap.buffer_size;
    ASSERT_EQ(Add(0, true), 0);
    EXPECT_LT(mHeap.buffer_size, heap_before);
    EXPECT_LE(mHeap.buffer_size, mCache.mem_wa_low);
    // Heap blocks in use where the next work area would go: the carve fails and map 0, the
    // only victim, gives way.
    void* last = nullptr;
    for (void* b = mdb_blk_heap_alloc(&mHeap); b != nullptr; b = mdb_blk_heap_alloc(&mHeap))
        last = b;
    // With the heap exhausted no record can be had: nothing changes.
    EXPECT_EQ(Add(1, true), 2);
    EXPECT_NE(rte_map_cache_slot(&mCache, 0), nullptr);
    EXPECT_EQ(mCache.map_cnt, 1);
    mdb_blk_heap_free(&mHeap, last);
    std::int16_t idx = -1;
    ASSERT_EQ(Add(2, true, &idx), 0);
    EXPECT_EQ(idx, 1);
    EXPECT_EQ(mCache.mem_cnt, 1);
    EXPECT_EQ(rte_map_cache_slot(&mCache, 0), nullptr);
}
TEST_F(MapCacheTest, SearchShortOfHeapDropsDeadEndsForAMapRecord)
{
    struct Row_t
    {
        std::uint32_t state;
        std::uint8_t sol_cnt;
        int status;
    };
    // Closed labels without children are dead ends; solution labels are not, and after a
    // solution the frontier stays.
    for (const Row_t& row : {Row_t{RTE_LIST_CLOSED, 1, 0}, Row_t{RTE_LIST_SOLUTION, 1, 2}})
    {
        constexpr std::uint32_t kHeap = 40 * RTE_BLOCK_SIZE;
        std::vector<std::uint64_t> buffer((kHeap + 48 * 4 + 8) / 8);
        auto search = std::make_unique<RTE_wa_type>();
        ASSERT_EQ(rte_init_search_mem(search.get(), buffer.data(), kHeap), 0);
        RTE_closed_list_trp fwd[4], rev[4];
        for (std::uint32_t b = 0; b < 4; ++b)
        {
            RTE_closed_list_init(&fwd[b], search.get());
            RTE_closed_list_init(&rev[b], search.get());
        }
        search->fwd.clist = fwd;
        search->rev.clist = rev;
        search->fwd.clist_mask = search->rev.clist_mask = 3;
        search->node_id_shift = 24;
        search->sol_cnt = row.sol_cnt;
        RTE_map_cache_type cache{};
        search->map_cache = &cache;
        // The heap starts after the closed lists' index.
        auto* block = reinterpret_cast<std::uint8_t*>(buffer.data());
        ASSERT_EQ(rte_init_map_cache(
                      &cache, search->heap.buffer,
                      static_cast<std::uint32_t>(buffer.size() * 8 - (search->heap.buffer - block)),
                      &search->heap, 48, 16),
                  0);
        std::uint32_t node = 0;
        while (RTE_clist_entry_tag* e = rte_alloc_closed_entry(search.get()))
        {
            e->base.node_id = ++node;
            e->base.set_list_state(row.state);
            ASSERT_EQ(rte_clist_add_entry(search.get(), &search->fwd, e), e);
        }
        Init(48, 16);
        std::int16_t idx = -1;
        EXPECT_EQ(RTE_add_map(search.get(), &mCfg, Open(0), &idx, false), row.status) << row.state;
        EXPECT_EQ(RTE_get_map(search.get(), 0, false) != nullptr, row.status == 0) << row.state;
        RTE_cleanup_work_area(&cache, nullptr, 0);
    }
}

TEST_F(MapCacheTest, ProgressReportsNameTheNodesMaps)
{
    Init(48, 16);
    ASSERT_EQ(Add(0, true), 0);
    ASSERT_EQ(Add(1, true), 0);
    struct Seen
    {
        MDB_rte_node_id_type a, b;
        std::uint8_t kind, percent;
        int answer;
    } seen{};
    const RTE_progress_cb_type cb = [](std::uint8_t kind, const MDB_rte_node_id_type* a,
                                       const MDB_rte_node_id_type* b, std::uint8_t percent,
                                       void* context) -> int
    {
        auto* s = static_cast<Seen*>(context);
        s->a = *a;
        s->b = *b;
        s->kind = kind;
        s->percent = percent;
        return s->answer;
    };
    const std::uint32_t second = 1u << 24 | 0x123456;
    seen.answer = 1;
    EXPECT_EQ(rte_update_progress(cb, &seen, 40, 9, &mCache, 24, 0x000102, &second), 0);
    EXPECT_EQ(seen.kind, 9);
    EXPECT_EQ(seen.percent, 40);
    EXPECT_EQ(seen.a.map_id, 100u);
    EXPECT_EQ(seen.a.node_ofs_lo | seen.a.node_ofs_hi << 16, 0x000102);
    EXPECT_EQ(seen.a.link_id_lo, 0xFFFF);
    EXPECT_EQ(seen.a.link_id_hi, 0xFF);
    EXPECT_EQ(seen.b.map_id, 101u);
    EXPECT_EQ(seen.b.node_ofs_lo | seen.b.node_ofs_hi << 16, 0x123456);
    // No second node, and an offset of all ones: map 0, offset 0xFFFFFF. 0 cancels.
    seen.answer = 0;
    const std::uint32_t none = 1u << 24 | 0xFFFFFF;
    EXPECT_EQ(rte_update_progress(cb, &seen, 0, 0, &mCache, 24, none, nullptr), 1);
    EXPECT_EQ(seen.a.map_id, 0u);
    EXPECT_EQ(seen.a.node_ofs_lo | seen.a.node_ofs_hi << 16, 0xFFFFFF);
    EXPECT_EQ(seen.b.map_id, 0u);
    EXPECT_EQ(rte_update_progress(nullptr, nullptr, 0, 0, &mCache, 24, 0, nullptr), 0);

    // Entries: a closed entry reports its parent's node, with its cost, state and the caller's
    // value for kinds 0 and 1 only; an open entry always adds its flags and estimate.
    alignas(8) std::uint8_t base[256] = {};
    auto* parent = reinterpret_cast<RTE_list_entry_base_tag*>(base + 64);
    auto* closed = reinterpret_cast<RTE_list_entry_base_tag*>(base + 128);
    auto* open = reinterpret_cast<RTE_olist_entry_tag*>(base + 192);
    parent->node_id = 1u << 24 | 7;
    closed->node_id = 5;
    closed->parent = 64;
    closed->cost = 900;
    closed->state = 0x0123;
    open->base = *closed;
    open->flags = 0x18;
    open->estimate = 4000;
    seen.answer = 1;
    struct Row_t
    {
        std::uint8_t kind;
        std::uint32_t time, fuel, length;
    };
    for (const Row_t& row : {Row_t{1, 900, 0x0123, 77}, Row_t{2, 0, 0, 0}})
    {
        EXPECT_EQ(rte_update_progress_with_base_entry(cb, &seen, 10, row.kind, &mCache, 24, base,
                                                      closed, 77),
                  0);
        EXPECT_EQ(seen.a.node_ofs_lo, 5);
        EXPECT_EQ(seen.b.map_id, 101u);
        EXPECT_EQ(seen.b.node_ofs_lo, 7);
        EXPECT_EQ(seen.a.time, row.time) << int(row.kind);
        EXPECT_EQ(seen.a.fuel, row.fuel) << int(row.kind);
        EXPECT_EQ(seen.a.length, row.length) << int(row.kind);
    }
    seen.answer = 0;
    EXPECT_EQ(rte_update_progress_with_olist_entry(cb, &seen, 10, 3, &mCache, 24, base, open), 1);
    EXPECT_EQ(seen.a.flags, 0x18u);
    EXPECT_EQ(seen.a.time, 900u);
    EXPECT_EQ(seen.a.length, 4000u);
    EXPECT_EQ(seen.b.node_ofs_lo, 7);
    // Without a parent the second node is none.
    closed->parent = 0;
    EXPECT_EQ(rte_update_progress_with_base_entry(cb, &seen, 10, 0, &mCache, 24, base, closed, 0),
              1);
    EXPECT_EQ(seen.b.map_id, 0u);
}

TEST(RteEntryChain, EarliestAncestorIsJustBelowTheTop)
{
    alignas(8) std::uint8_t base[256] = {};
    RTE_list_entry_base_tag* e[4];
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        e[i] = reinterpret_cast<RTE_list_entry_base_tag*>(base + 32 + 32 * i);
        e[i]->parent = i == 0 ? 0 : 32 * i;
    }
    EXPECT_EQ(RTE_get_earliest_ancestor(base, e[3]), e[1]);
    EXPECT_EQ(RTE_get_earliest_ancestor(base, e[1]), e[1]);
    EXPECT_EQ(RTE_get_earliest_ancestor(base, e[0]), e[0]);
}
} // namespace
