/*
 * Tests the memory under the route search: node ids that carry a map index, the child counter
 * packed into an entry's state, and closed entries allocated two to a block. The allocation tests
 * compare the heap's free block count and the free slot record before and after each step.
 */
#include "UNT/MDB/mdb_RteSearchMem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
struct SearchMemFixture_t
{
    // The work area uses the buffer's memory, so the vector keeps its size from here on.
    explicit SearchMemFixture_t(std::uint32_t blocks)
    {
        buffer.resize(blocks * RTE_BLOCK_SIZE);
        EXPECT_EQ(
            rte_init_search_mem(&wa, buffer.data(), static_cast<std::uint32_t>(buffer.size())), 0);
    }
    std::vector<std::uint8_t> buffer;
    RTE_wa_type wa{};
};
} // namespace

TEST(RteSearchMem, NodeIdSplitsMapIndexAndNode)
{
    // With 24 node bits, 0x03123456 splits into map 3 and node 0x123456.
    EXPECT_EQ(rte_node_map(0x03123456u, 24), 3u);
    EXPECT_EQ(rte_node_in_map(0x03123456u, 24), 0x123456u);
    EXPECT_TRUE(rte_same_map(0x03000001u, 0x03FFFFFFu, 24));
    EXPECT_FALSE(rte_same_map(0x03000001u, 0x04000001u, 24));
}

TEST(RteSearchMem, ChildCountSaturatesAtSevenAndStopsAtZero)
{
    RTE_list_entry_base_tag e{};
    rte_child_cnt_decr(&e);
    EXPECT_EQ(e.child_cnt(), 0u);
    for (int i = 0; i < 9; ++i)
        rte_child_cnt_incr(&e);
    EXPECT_EQ(e.child_cnt(), 7u);
    EXPECT_EQ(e.list_state(), 0u);
    rte_child_cnt_decr(&e);
    // Nine increments stopped at 7, so the true number is lost; a decrement therefore leaves 7
    // alone, while 6 still drops to 5.
    EXPECT_EQ(e.child_cnt(), 7u);
    e.state = 6;
    rte_child_cnt_decr(&e);
    EXPECT_EQ(e.child_cnt(), 5u);
}

TEST(RteSearchMem, TwoClosedEntriesShareABlockAndAnEmptyBlockGoesBack)
{
    SearchMemFixture_t f(8);
    const std::uint32_t freeAtStart = f.wa.heap.free_blocks;
    RTE_clist_entry_tag* a = rte_alloc_closed_entry(&f.wa);
    RTE_clist_entry_tag* b = rte_alloc_closed_entry(&f.wa);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(f.wa.heap.free_blocks, freeAtStart - 1);
    const auto offA = rte_entry_offset(f.wa.heap.buffer, a);
    const auto offB = rte_entry_offset(f.wa.heap.buffer, b);
    // Dividing an offset by the block size gives the block's index, so equal quotients mean a
    // shared block.
    EXPECT_EQ(offA / RTE_BLOCK_SIZE, offB / RTE_BLOCK_SIZE);
    EXPECT_TRUE(RTE_free_entry_is_empty(&f.wa.free_slots));

    // Freeing one keeps the block; freeing the other beside the free slot releases it.
    rte_free_closed_entry(&f.wa, a);
    EXPECT_EQ(f.wa.heap.free_blocks, freeAtStart - 1);
    EXPECT_FALSE(RTE_free_entry_is_empty(&f.wa.free_slots));
    rte_free_closed_entry(&f.wa, b);
    EXPECT_EQ(f.wa.heap.free_blocks, freeAtStart);
    EXPECT_TRUE(RTE_free_entry_is_empty(&f.wa.free_slots));
}

TEST(RteSearchMem, ClosedEntriesFillTheLowestBlockAndRunOut)
{
    SearchMemFixture_t f(4);
    std::vector<RTE_clist_entry_tag*> got;
    while (RTE_clist_entry_tag* e = rte_alloc_closed_entry(&f.wa))
    {
        for (std::uint32_t i = 0; i < RTE_CLIST_ENTRY_SIZE; ++i)
            ASSERT_EQ(reinterpret_cast<std::uint8_t*>(e)[i], 0);
        // The pattern would trip the zero check above if a slot in use were handed out again.
        std::memset(e, 0xAB, RTE_CLIST_ENTRY_SIZE);
        got.push_back(e);
        // Four blocks of two entries can never give more than 8, so this also ends a loop that
        // would not run out.
        ASSERT_LE(got.size(), 8u);
    }
    // The bitmap's own blocks hold no entries; if it took one block, 6 entries would fit.
    EXPECT_EQ(got.size(), 2u * (4 - f.wa.heap.bitmap_blocks));
    // Free one slot in each of two blocks: the next entry comes from the lower block.
    rte_free_closed_entry(&f.wa, got[3]);
    // got[3] is freed first yet comes back second. Their neighbours got[2] and got[1] stay in use,
    // so neither block goes back to the heap.
    rte_free_closed_entry(&f.wa, got[0]);
    EXPECT_EQ(rte_alloc_closed_entry(&f.wa), got[0]);
    EXPECT_EQ(rte_alloc_closed_entry(&f.wa), got[3]);
    EXPECT_EQ(rte_alloc_closed_entry(&f.wa), nullptr);
}
