#include "UNT/MDB/core/mdb_BlockHeap.h"

#include "UNT/MDB/core/mdb_Status.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace
{
struct HeapTest_t
{
    alignas(8) std::uint8_t buffer[4096];
    mdb_blk_heap_wa_type heap{};

    std::uint32_t Number(const void* block) const
    {
        return static_cast<std::uint32_t>((static_cast<const std::uint8_t*>(block) - buffer) / 16);
    }
};
} // namespace

TEST(EngineBlockHeap, FourKilobytesOfSixteenByteBlocksHoldTheBitmapThenHandOutBlocksLifo)
{
    HeapTest_t t;
    ASSERT_EQ(MDB_STATUS_SUCCESS, mdb_create_blk_heap(&t.heap, t.buffer, 4096, 16));
    EXPECT_EQ(256u, t.heap.total_blocks);
    EXPECT_EQ(2u, t.heap.bitmap_blocks);
    EXPECT_EQ(254u, t.heap.free_blocks);

    void* first = mdb_blk_heap_alloc(&t.heap);
    EXPECT_EQ(2u, t.Number(first));
    void* second = mdb_blk_heap_alloc(&t.heap);
    EXPECT_EQ(3u, t.Number(second));
    std::memset(first, 0xAB, 16); // a caller's data over the links

    mdb_blk_heap_free(&t.heap, first);
    mdb_blk_heap_free(&t.heap, first);         // ignored
    mdb_blk_heap_free(&t.heap, t.buffer);      // a bitmap block: ignored
    mdb_blk_heap_free(&t.heap, t.buffer + 40); // not a block start: ignored
    mdb_blk_heap_free(&t.heap, t.buffer + 4096);
    EXPECT_EQ(253u, t.heap.free_blocks);
    EXPECT_EQ(first, mdb_blk_heap_alloc(&t.heap));

    // Every remaining block once, then none; the fewest-free count records the peak.
    std::set<std::uint32_t> seen{2, 3};
    while (void* block = mdb_blk_heap_alloc(&t.heap))
        EXPECT_TRUE(seen.insert(t.Number(block)).second);
    EXPECT_EQ(256u - 2u, seen.size());
    EXPECT_EQ(0u, t.heap.free_blocks);
    EXPECT_EQ(0u, t.heap.min_free_blocks);
    mdb_blk_heap_free(&t.heap, second);
    EXPECT_EQ(second, mdb_blk_heap_alloc(&t.heap));
}

TEST(EngineBlockHeap, CreationRefusesANullOrTooSmallBufferAndRaisesTheBlockSize)
{
    HeapTest_t t;
    EXPECT_EQ(MDB_STATUS_FAILURE, mdb_create_blk_heap(&t.heap, nullptr, 4096, 16));
    EXPECT_EQ(MDB_STATUS_LIMIT, mdb_create_blk_heap(&t.heap, t.buffer, 31, 16));
    // Sizes that overflow 32 bits when doubled.
    EXPECT_EQ(MDB_STATUS_LIMIT, mdb_create_blk_heap(&t.heap, t.buffer, 4096, 0x80000000u));
    ASSERT_EQ(MDB_STATUS_SUCCESS, mdb_create_blk_heap(&t.heap, t.buffer, 16, 1));
    EXPECT_EQ(8u, t.heap.block_size);
    EXPECT_EQ(1u, t.heap.free_blocks);
    EXPECT_EQ(t.buffer + 8, mdb_blk_heap_alloc(&t.heap));
    EXPECT_EQ(nullptr, mdb_blk_heap_alloc(&t.heap));
}

TEST(EngineBlockHeap, ShrinkingDropsFreeTailBlocksAndRefusesToCutAUsedOne)
{
    HeapTest_t t;
    ASSERT_EQ(MDB_STATUS_SUCCESS, mdb_create_blk_heap(&t.heap, t.buffer, 4096, 16));
    std::vector<void*> blocks;
    for (int i = 0; i < 10; ++i)
        blocks.push_back(mdb_blk_heap_alloc(&t.heap)); // blocks 2 to 11
    mdb_blk_heap_free(&t.heap, blocks[3]);             // block 5 free again

    EXPECT_EQ(MDB_STATUS_FAILURE, mdb_resize_heap(&t.heap, 8192));
    const mdb_blk_heap_wa_type before = t.heap;
    EXPECT_EQ(MDB_STATUS_LIMIT, mdb_resize_heap(&t.heap, 11 * 16)); // block 11 in use
    EXPECT_EQ(MDB_STATUS_LIMIT, mdb_resize_heap(&t.heap, 5 * 16));  // 11 in use > 5 blocks
    EXPECT_EQ(0, std::memcmp(&before, &t.heap, sizeof before));

    ASSERT_EQ(MDB_STATUS_SUCCESS, mdb_resize_heap(&t.heap, 14 * 16));
    EXPECT_EQ(14u, t.heap.total_blocks);
    EXPECT_EQ(3u, t.heap.free_blocks); // 5, 12, 13
    std::set<std::uint32_t> handed;
    while (void* block = mdb_blk_heap_alloc(&t.heap))
        handed.insert(t.Number(block));
    EXPECT_EQ((std::set<std::uint32_t>{5, 12, 13}), handed);
}
