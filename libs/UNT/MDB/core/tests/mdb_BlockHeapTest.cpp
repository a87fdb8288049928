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

TEST(EngineBlockHeap, CreationTouchesOnlyTheBitmapAndBlocksAreTouchedWhenHandedOut)
{
    HeapTest_t t;
    std::memset(t.buffer, 0xCD, sizeof t.buffer);
    ASSERT_EQ(MDB_STATUS_SUCCESS, mdb_create_blk_heap(&t.heap, t.buffer, 4096, 16));
    const auto untouched = [&t](std::size_t from)
    {
        for (std::size_t i = from; i < sizeof t.buffer; ++i)
            if (t.buffer[i] != 0xCD)
                return false;
        return true;
    };
    EXPECT_TRUE(untouched(2 * 16));
    void* block = mdb_blk_heap_alloc(&t.heap);
    EXPECT_EQ(2u, t.Number(block));
    EXPECT_TRUE(untouched(2 * 16)); // handed out as it was
    mdb_blk_heap_free(&t.heap, block);
    EXPECT_TRUE(untouched(3 * 16));
}

// The heap against a list of its free blocks as a plain model keeps them: first the buffer's
// blocks in address order, a freed block put in front, an allocation taken from the front, a
// reservation and a shrink taking their blocks out wherever they are.
TEST(EngineBlockHeap, HandsOutBlocksInTheOrderOfOneFreeListThroughReservationsAndShrinks)
{
    struct Op_t
    {
        char kind; // a: count allocations; f: free a used block; r: reserve; s: shrink
        std::uint32_t first, count;
    };
    const std::vector<std::vector<Op_t>> cases = {
        // Reservations at the low end, the top end and inside the never-used blocks.
        {{'a', 0, 5}, {'r', 7, 3}, {'a', 0, 4}, {'r', 250, 6}, {'r', 100, 10}, {'a', 0, 300}},
        // Freed blocks and used ones inside a reserved range; reservation over the bitmap.
        {{'a', 0, 20},
         {'f', 3, 0},
         {'f', 9, 0},
         {'f', 0, 0},
         {'r', 0, 8},
         {'a', 0, 2},
         {'r', 10, 40},
         {'a', 0, 300}},
        // A shrink with a freed block cut off, then reservations past the end and of nothing.
        {{'a', 0, 3},
         {'f', 2, 0},
         {'s', 4, 0},
         {'a', 0, 1},
         {'f', 0, 0},
         {'r', 2, 100},
         {'a', 0, 3}},
        {{'a', 0, 3},
         {'s', 150, 0},
         {'r', 140, 100},
         {'r', 5, 0},
         {'a', 0, 3},
         {'f', 1, 0},
         {'r', 4, 1},
         {'r', 120, 5},
         {'a', 0, 300}},
        // Everything handed out, then freed in a mixed order and reserved in the middle.
        {{'a', 0, 254},
         {'f', 100, 0},
         {'f', 7, 0},
         {'f', 50, 0},
         {'f', 200, 0},
         {'r', 40, 30},
         {'a', 0, 10}},
    };
    for (std::size_t c = 0; c < cases.size(); ++c)
    {
        SCOPED_TRACE(c);
        HeapTest_t t;
        ASSERT_EQ(MDB_STATUS_SUCCESS, mdb_create_blk_heap(&t.heap, t.buffer, 4096, 16));
        std::vector<std::uint32_t> model, used;
        for (std::uint32_t b = 2; b < 256; ++b)
            model.push_back(b);
        for (const Op_t& op : cases[c])
        {
            if (op.kind == 'a')
                for (std::uint32_t i = 0; i < op.count; ++i)
                {
                    void* block = mdb_blk_heap_alloc(&t.heap);
                    if (model.empty())
                    {
                        EXPECT_EQ(nullptr, block);
                        break;
                    }
                    ASSERT_NE(nullptr, block);
                    EXPECT_EQ(model.front(), t.Number(block));
                    used.push_back(model.front());
                    model.erase(model.begin());
                }
            else if (op.kind == 'f' && !used.empty())
            {
                const std::uint32_t b = used[op.first % used.size()];
                used.erase(used.begin() + op.first % used.size());
                mdb_blk_heap_free(&t.heap, t.buffer + std::size_t{b} * 16);
                model.insert(model.begin(), b);
            }
            else if (op.kind == 'r')
            {
                mdb_blk_heap_reserve(&t.heap, op.first, op.count);
                std::erase_if(model, [&op](std::uint32_t b)
                              { return b >= op.first && b - op.first < op.count; });
            }
            else if (op.kind == 's')
            {
                ASSERT_EQ(MDB_STATUS_SUCCESS, mdb_resize_heap(&t.heap, op.first * 16));
                std::erase_if(model, [&op](std::uint32_t b) { return b >= op.first; });
            }
            EXPECT_EQ(model.size(), t.heap.free_blocks);
        }
    }
}
