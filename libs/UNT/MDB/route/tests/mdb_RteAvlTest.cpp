/*
 * Tests a balanced tree that holds at most one entry per heap block, ordered by block number. The
 * tests build an AvlTestHeap_t, whose buffer holds both the heap's blocks and the tree's entries,
 * and pass in slots as pointers into that buffer. Tree links are byte offsets from the buffer's
 * start with 0 for none, so the tests use no slot of block 0. Keys() walks the tree from its root,
 * checking order and balances on the way.
 */
#include "UNT/MDB/route/mdb_RteAvl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
constexpr std::uint32_t kAvlTestBlock = 64;
constexpr std::uint32_t kAvlTestSlot = 16;

// A block heap of 300 blocks of four 16-byte slots.
struct AvlTestHeap_t
{
    AvlTestHeap_t()
    {
        // Sized once, before a pointer is taken: a later resize could move the storage and leave
        // the results of Slot() dangling. The new bytes are zero, so no slot starts with links.
        buffer.resize(300 * kAvlTestBlock);
        EXPECT_EQ(mdb_create_blk_heap(&heap, buffer.data(),
                                      static_cast<std::uint32_t>(buffer.size()), kAvlTestBlock),
                  0);
        RTE_free_entry_init(&tree, &heap);
    }
    _RTE_free_entry_t* Slot(std::uint32_t block, std::uint32_t slot)
    {
        return reinterpret_cast<_RTE_free_entry_t*>(buffer.data() + block * kAvlTestBlock +
                                                    slot * kAvlTestSlot);
    }
    // Checks order and balances; returns the height.
    int Check(std::uint32_t at, std::uint32_t low, std::uint32_t high,
              std::vector<std::uint32_t>* keys)
    {
        if (at == 0)
            return 0;
        const auto* e = reinterpret_cast<const _RTE_free_entry_t*>(buffer.data() + at);
        // Slot(5, 2) lies at 5 * 64 + 2 * 16 = 352, and 352 / 64 gives 5 again: the slot within
        // the block drops out of the key.
        const std::uint32_t key = at / kAvlTestBlock;
        EXPECT_GE(key, low);
        EXPECT_LE(key, high);
        // The bounds exclude the key itself, so a second entry of the same block fails the range
        // checks above.
        const int l = Check(e->left, low, key - 1, keys);
        keys->push_back(key);
        const int r = Check(e->right, key + 1, high, keys);
        // Right height minus left: an entry with a single right child has balance 1.
        EXPECT_EQ(e->balance, r - l) << "block " << key;
        EXPECT_LE(std::abs(r - l), 1);
        return 1 + std::max(l, r);
    }
    std::vector<std::uint32_t> Keys()
    {
        std::vector<std::uint32_t> keys;
        Check(tree.root, 0, 0xFFFFFFFFu, &keys);
        return keys;
    }

    std::vector<std::uint8_t> buffer;
    mdb_blk_heap_wa_type heap{};
    RTE_free_entry_avl tree{};
};

TEST(RteAvlTest, RandomInsertsAndRemovesStayBalancedAndOrdered)
{
    AvlTestHeap_t t;
    std::mt19937 rng(5);
    std::vector<std::uint32_t> blocks;
    for (std::uint32_t b = 1; b < 300; ++b)
        blocks.push_back(b);
    std::shuffle(blocks.begin(), blocks.end(), rng);
    for (std::uint32_t b : blocks)
        ASSERT_EQ(RTE_free_entry_insert(&t.tree, t.Slot(b, b % 4)), t.Slot(b, b % 4));
    std::vector<std::uint32_t> keys = t.Keys();
    ASSERT_EQ(keys.size(), 299u);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    // Block b went in with slot b % 4, hence slot 1 for block 1 and slot 3 for block 299.
    EXPECT_EQ(RTE_free_entry_search_least(&t.tree), t.Slot(1, 1));
    EXPECT_EQ(RTE_free_entry_search_greatest(&t.tree), t.Slot(299, 3));

    std::shuffle(blocks.begin(), blocks.end(), rng);
    for (std::size_t i = 0; i < blocks.size(); ++i)
    {
        const std::uint32_t b = blocks[i];
        // Any slot of the block finds the block's entry.
        ASSERT_EQ(RTE_free_entry_remove(&t.tree, t.Slot(b, 0)), t.Slot(b, b % 4));
        EXPECT_EQ(RTE_free_entry_remove(&t.tree, t.Slot(b, 0)), nullptr);
        // The full walk runs only on every 37th removal; after the first one 298 keys remain.
        if (i % 37 == 0)
        {
            EXPECT_EQ(t.Keys().size(), blocks.size() - i - 1);
        }
    }
    EXPECT_TRUE(RTE_free_entry_is_empty(&t.tree));
    EXPECT_EQ(RTE_free_entry_search_least(&t.tree), nullptr);
}

TEST(RteAvlTest, SecondSlotOfABlockReturnsTheSlotAlreadyThere)
{
    AvlTestHeap_t t;
    RTE_free_entry_insert(&t.tree, t.Slot(5, 2));
    EXPECT_EQ(RTE_free_entry_insert(&t.tree, t.Slot(5, 0)), t.Slot(5, 2));
    EXPECT_EQ(t.Keys().size(), 1u);
}

TEST(RteAvlTest, SearchModes)
{
    AvlTestHeap_t t;
    for (std::uint32_t b : {10u, 20u, 30u, 40u, 50u})
        RTE_free_entry_insert(&t.tree, t.Slot(b, 0));
    struct Case
    {
        std::uint32_t key;
        std::uint8_t mode;
        std::uint32_t block; // 0: none
    };
    const Case cases[] = {
        {30, UTL_AVL_EXACT, 30},
        {31, UTL_AVL_EXACT, 0},
        {30, UTL_AVL_BELOW, 20},
        {30, UTL_AVL_ABOVE, 40},
        {35, UTL_AVL_EXACT | UTL_AVL_BELOW, 30},
        {30, UTL_AVL_EXACT | UTL_AVL_ABOVE, 30},
        {35, UTL_AVL_BELOW | UTL_AVL_ABOVE, 30},
        {10, UTL_AVL_BELOW, 0},
        {50, UTL_AVL_ABOVE, 0},
        {5, UTL_AVL_EXACT | UTL_AVL_ABOVE, 10},
    };
    for (const Case& c : cases)
    {
        // The probe is slot 1 while the entries sit in slot 0, so a match rests on the block
        // alone.
        _RTE_free_entry_t* found = RTE_free_entry_search(&t.tree, t.Slot(c.key, 1), c.mode);
        EXPECT_EQ(found, c.block == 0 ? nullptr : t.Slot(c.block, 0))
            << c.key << " mode " << int{c.mode};
    }
}

TEST(RteAvlTest, FreeSlotsGoHighestFirstAndTheTreeEntryLast)
{
    AvlTestHeap_t t;
    // Block 7: slots 0 and 1 free, the entry in slot 0; block 9: slots 2 and 3 free.
    t.Slot(7, 0)->used = 0b1100;
    // Bit n of the mask stands for slot n; the mask is kept in the slot that serves as the entry.
    t.Slot(9, 3)->used = 0b0011;
    RTE_free_entry_insert(&t.tree, t.Slot(9, 3));
    RTE_free_entry_insert(&t.tree, t.Slot(7, 0));
    // Block 7 is served before block 9 although it was inserted second.
    EXPECT_EQ(rte_get_first_free_entry(&t.tree, &t.heap, kAvlTestSlot, 4), t.Slot(7, 1));
    EXPECT_EQ(rte_get_first_free_entry(&t.tree, &t.heap, kAvlTestSlot, 4), t.Slot(7, 0));
    // Block 7 has left the tree; block 9 follows.
    EXPECT_EQ(rte_get_first_free_entry(&t.tree, &t.heap, kAvlTestSlot, 4), t.Slot(9, 2));
    // Slot 3 is the higher one but holds the entry, so slot 2 went before it.
    EXPECT_EQ(rte_get_first_free_entry(&t.tree, &t.heap, kAvlTestSlot, 4), t.Slot(9, 3));
    EXPECT_EQ(rte_get_first_free_entry(&t.tree, &t.heap, kAvlTestSlot, 4), nullptr);
}
} // namespace
