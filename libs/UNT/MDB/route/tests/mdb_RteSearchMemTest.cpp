/*
 * Checks the memory pool behind the route search, from packed node ids and child counts up to
 * defragmentation and the byte form of logged entries. The pool tests lay a work area over a small
 * buffer, take closed entries two to a block, and then watch two pieces of shared state: the
 * heap's count of free blocks and the tree of free half-block slots. Entries refer to one another
 * by offset from the heap's base, so a test that moves an entry also checks the links that led to
 * it.
 */
#include "UNT/MDB/route/mdb_RteSearchMem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// The work area is set up over the storage of buffer, so buffer must keep its size and outlive any
// use of wa.
struct SearchMemFixture_t
{
    explicit SearchMemFixture_t(std::uint32_t blocks)
    {
        buffer.resize(blocks * RTE_BLOCK_SIZE);
        // EXPECT is used because a fatal ASSERT returns from its function, which a constructor
        // does not allow. A failed setup is therefore reported while the test body still runs.
        EXPECT_EQ(
            rte_init_search_mem(&wa, buffer.data(), static_cast<std::uint32_t>(buffer.size())), 0);
    }
    std::vector<std::uint8_t> buffer;
    RTE_wa_type wa{};
};
} // namespace

TEST(RteSearchMem, NodeIdSplitsMapIndexAndNode)
{
    // The second argument is the number of low bits that hold the node: 0x03123456 >> 24 gives map
    // 3, and the remaining 24 bits give node 0x123456.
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
    // Nine increments go two past the cap of 7. The list state must still read 0 afterwards, so
    // the count may not carry into it.
    for (int i = 0; i < 9; ++i)
        rte_child_cnt_incr(&e);
    EXPECT_EQ(e.child_cnt(), 7u);
    EXPECT_EQ(e.list_state(), 0u);
    // A count of 7 means seven or more, since the true number is lost once it saturates. A
    // decrement therefore leaves it at 7, while 6 still drops to 5.
    rte_child_cnt_decr(&e);
    EXPECT_EQ(e.child_cnt(), 7u);
    e.state = 6;
    rte_child_cnt_decr(&e);
    EXPECT_EQ(e.child_cnt(), 5u);
}

TEST(RteSearchMem, TwoClosedEntriesShareABlockAndAnEmptyBlockGoesBack)
{
    SearchMemFixture_t f(8);
    // Read after setup, because the heap's bitmap takes blocks of its own. Later counts are
    // compared with this value rather than with 8.
    const std::uint32_t freeAtStart = f.wa.heap.free_blocks;
    RTE_clist_entry_tag* a = rte_alloc_closed_entry(&f.wa);
    RTE_clist_entry_tag* b = rte_alloc_closed_entry(&f.wa);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(f.wa.heap.free_blocks, freeAtStart - 1);
    const auto offA = rte_entry_offset(f.wa.heap.buffer, a);
    const auto offB = rte_entry_offset(f.wa.heap.buffer, b);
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
        // Dirtying the entry just handed out makes an overlap visible: a later entry that shared
        // any of its bytes would fail the zero check above.
        std::memset(e, 0xAB, RTE_CLIST_ENTRY_SIZE);
        got.push_back(e);
        // Four blocks of two slots bound the count at 8, which also ends the loop if the allocator
        // never returns null.
        ASSERT_LE(got.size(), 8u);
    }
    EXPECT_EQ(got.size(), 2u * (f.wa.heap.total_blocks - f.wa.heap.bitmap_blocks));
    // The reserve of closed slots: free blocks x 2 / 18.
    const SearchMemFixture_t large(200);
    // The product is taken before the truncating division: 199 usable blocks, for instance, would
    // give 398 / 18 = 22.
    EXPECT_EQ(large.wa.clist_reserve,
              (large.wa.heap.total_blocks - large.wa.heap.bitmap_blocks) * 2 / 18);
    // Free one slot in each of two blocks: the next entry comes from the lower block.
    rte_free_closed_entry(&f.wa, got[3]);
    rte_free_closed_entry(&f.wa, got[0]);
    EXPECT_EQ(rte_alloc_closed_entry(&f.wa), got[0]);
    EXPECT_EQ(rte_alloc_closed_entry(&f.wa), got[3]);
    EXPECT_EQ(rte_alloc_closed_entry(&f.wa), nullptr);
}

TEST(RteSearchMem, GivingEveryClosedEntryBackReturnsTheirBlocks)
{
    // Two rounds over one heap: entries are taken, a few freed one by one (their blocks keep a
    // free slot in the tree), then all but one given back at once.
    SearchMemFixture_t f(64);
    const std::uint32_t freeAtStart = f.wa.heap.free_blocks;
    for (int round = 0; round < 2; ++round)
    {
        std::vector<RTE_clist_entry_tag*> got;
        // An odd number leaves entry 40 alone in its block, with a free slot beside it.
        for (int i = 0; i < 41; ++i)
            got.push_back(rte_alloc_closed_entry(&f.wa));
        ASSERT_EQ(got.back(), got[40]);
        // Entries 10 and 11 are mates, so their block goes back at once. Entries 3 and 24 each
        // leave a half-used block, which the bulk release below has to cope with.
        for (const int i : {3, 10, 11, 24})
        {
            rte_free_closed_entry(&f.wa, got[static_cast<std::size_t>(i)]);
            got[static_cast<std::size_t>(i)] = nullptr;
        }
        ASSERT_FALSE(RTE_free_entry_is_empty(&f.wa.free_slots));
        RTE_clist_entry_tag* kept = got[30];
        // Has to run once before the batch of releases. Afterwards the tree is empty and only the
        // block of the kept entry is still out.
        rte_start_closed_release(&f.wa);
        for (RTE_clist_entry_tag* e : got)
            if (e != nullptr && e != kept)
                rte_release_closed_entry(&f.wa, e);
        EXPECT_TRUE(RTE_free_entry_is_empty(&f.wa.free_slots));
        EXPECT_EQ(f.wa.heap.free_blocks, freeAtStart - 1) << round;
        rte_free_closed_entry(&f.wa, kept);
        EXPECT_EQ(f.wa.heap.free_blocks, freeAtStart - 1) << round; // its slot's mate is lost
        // The tree is cleared before the block goes straight back to the heap; otherwise the next
        // round could be given a slot inside a free block. Entry 30 is the first of its pair, so
        // its address is also that of the block.
        f.wa.free_slots.root = 0;
        mdb_blk_heap_free(&f.wa.heap, kept);
        EXPECT_EQ(f.wa.heap.free_blocks, freeAtStart) << round;
    }
}

TEST(RteSearchMem, DefragmentationMovesTheHighestEntryAndRepairsEveryLink)
{
    for (const bool bucketRoot : {true, false})
    {
        SCOPED_TRACE(bucketRoot ? "bucket root" : "treap child");
        SearchMemFixture_t f(12);
        std::uint8_t* base = f.wa.heap.buffer;
        RTE_closed_list_trp fwdBuckets[4] = {}, revBuckets[4] = {};
        f.wa.fwd.clist = fwdBuckets;
        f.wa.rev.clist = revBuckets;
        // Four buckets give mask 3, so node id 6 falls in bucket 6 & 3 = 2, the one filled in
        // below.
        f.wa.fwd.clist_mask = f.wa.rev.clist_mask = 3;
        RTE_clist_entry_tag* e[6];
        for (auto*& slot : e)
            slot = rte_alloc_closed_entry(&f.wa);
        auto off = [&](const void* p) { return rte_entry_offset(base, p); };
        RTE_clist_entry_tag *a = e[0], *c = e[2], *d = e[3], *moving = e[4];
        moving->base.node_id = 6;
        fwdBuckets[2].root = off(a); // same bucket in the other direction: left alone
        // a has children d and the moving entry; the moving entry has an open child.
        d->base.parent = moving->base.parent = off(a);
        // The parent offset must be set first, as the call receives only the child. Each new child
        // goes to the front of the list, so the moving entry ends up as a's first child, ahead of
        // d.
        rte_link_child(base, &d->base);
        rte_link_child(base, &moving->base);
        auto* open = static_cast<RTE_olist_entry_tag*>(mdb_blk_heap_alloc(&f.wa.heap));
        // This block comes straight from the heap, not through the closed entry allocator that
        // hands out zeroed entries, so its links are cleared here.
        std::memset(open, 0, RTE_OLIST_ENTRY_SIZE);
        open->base.parent = off(moving);
        rte_link_child(base, &open->base);
        moving->trp_left = off(c);
        c->trp_parent = off(moving);
        if (bucketRoot)
        {
            revBuckets[2].root = off(moving);
        }
        else
        {
            d->trp_right = off(moving);
            moving->trp_parent = off(d);
        }
        const std::uint32_t freeBefore = f.wa.heap.free_blocks;
        // Leaves one free slot in the first block and one in the third. Defragmentation can then
        // move e[4] into the place of e[1] and give the third block back.
        rte_free_closed_entry(&f.wa, e[1]);
        rte_free_closed_entry(&f.wa, e[5]);

        ASSERT_EQ(rte_clist_defrag_block(&f.wa), 0);
        EXPECT_EQ(f.wa.heap.free_blocks, freeBefore + 1);
        auto* moved = e[1];
        EXPECT_EQ(moved->base.node_id, 6u);
        EXPECT_EQ(fwdBuckets[2].root, off(a));
        EXPECT_EQ(revBuckets[2].root, bucketRoot ? off(moved) : 0u);
        EXPECT_EQ(d->trp_right, bucketRoot ? 0u : off(moved));
        EXPECT_EQ(c->trp_parent, off(moved));
        EXPECT_EQ(open->base.parent, off(moved));
        EXPECT_EQ(moved->base.first_child, off(open));
        std::vector<std::uint32_t> children;
        for (std::uint32_t k = a->base.first_child; k != 0;
             k = static_cast<RTE_list_entry_base_tag*>(rte_entry_at(base, k))->next_sibling)
            children.push_back(k);
        EXPECT_EQ(children, (std::vector<std::uint32_t>{off(moved), off(d)}));
        // Every remaining block is full: nothing more to do.
        EXPECT_EQ(rte_clist_defrag_block(&f.wa), 2);
    }
}

TEST(RteSearchMem, DefragmentationWithoutRoomLeavesThePool)
{
    SearchMemFixture_t f(8);
    RTE_clist_entry_tag* a = rte_alloc_closed_entry(&f.wa);
    ASSERT_NE(a, nullptr);
    const std::uint32_t freeBefore = f.wa.heap.free_blocks;
    // The only free slot is the entry's own mate, so no other block can take the entry in.
    EXPECT_EQ(rte_clist_defrag_block(&f.wa), 2);
    EXPECT_EQ(f.wa.heap.free_blocks, freeBefore);
    EXPECT_FALSE(RTE_free_entry_is_empty(&f.wa.free_slots));
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(rte_alloc_closed_entry(&f.wa)),
              reinterpret_cast<std::uint8_t*>(a) + RTE_CLIST_ENTRY_SIZE);
}

TEST(RteSearchMem, SwappingABlockRepointsItsEntriesAndReleasesItsFreeSlot)
{
    SearchMemFixture_t f(8);
    std::uint8_t* base = f.wa.heap.buffer;
    RTE_clist_entry_tag* parent = rte_alloc_closed_entry(&f.wa);
    RTE_clist_entry_tag* child = rte_alloc_closed_entry(&f.wa);
    RTE_clist_entry_tag* other = rte_alloc_closed_entry(&f.wa); // second block, slot 0
    child->base.parent = rte_entry_offset(base, other);
    rte_link_child(base, &child->base);
    // The treap link is set in both directions, because moving parent must also correct the left
    // link that other holds to it.
    other->trp_left = rte_entry_offset(base, parent);
    parent->trp_parent = rte_entry_offset(base, other);
    rte_free_closed_entry(&f.wa, child);
    // Block of parent now has slot 1 free; move it onto a fresh block.
    auto* to = static_cast<std::uint8_t*>(mdb_blk_heap_alloc(&f.wa.heap));
    swap_blocks(&f.wa, reinterpret_cast<std::uint8_t*>(parent), to);
    EXPECT_EQ(other->trp_left, rte_entry_offset(base, to));
    // The destination's unused slot stands for its block; the source block is out of the pool.
    const auto* atTo = RTE_free_entry_search(
        &f.wa.free_slots, reinterpret_cast<const _RTE_free_entry_t*>(to), UTL_AVL_EXACT);
    ASSERT_NE(atTo, nullptr);
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(atTo), to + RTE_CLIST_ENTRY_SIZE);
    EXPECT_EQ(atTo->used & 0xFFu, 1u);
    // Had the old slot stayed in the tree, a later allocation could hand out half of a block that
    // has left the pool.
    EXPECT_EQ(RTE_free_entry_search(&f.wa.free_slots,
                                    reinterpret_cast<const _RTE_free_entry_t*>(parent),
                                    UTL_AVL_EXACT),
              nullptr);
}

TEST(RteSearchMem, LogFormsAreLittleEndianAtFixedOffsets)
{
    RTE_olist_entry_tag o{};
    o.base.node_id = 0x01020304;
    o.base.set_adj_id(0xABCDEF);
    // The adjacency id fills the low 24 bits, so the top byte is set separately to show that the
    // whole word is logged.
    o.base.adj_word |= 0x7F000000u;
    o.base.elev = -0x8000;
    o.trp_right = 0x11223344;
    o.in_turn = 0x55;
    o.rte_lvl = 0x66;
    // Set to a non-zero value to show that the last two logged bytes are written as zero whatever
    // the entry holds.
    o.spare[0] = 0x77;
    std::uint8_t out[RTE_OLIST_ENTRY_SIZE];
    rte_log_olist_entry(&o, out);
    const std::uint8_t head[] = {4, 3, 2, 1, 0xEF, 0xCD, 0xAB, 0x7F};
    EXPECT_EQ(std::memcmp(out, head, sizeof head), 0);
    // An elevation of -0x8000 has the 16-bit pattern 0x8000, logged low byte first as 00 80.
    EXPECT_EQ(out[26], 0x00);
    EXPECT_EQ(out[27], 0x80);
    const std::uint8_t tail[] = {0x44, 0x33, 0x22, 0x11, 0x55, 0x66, 0, 0};
    EXPECT_EQ(std::memcmp(out + 44, tail, sizeof tail), 0);

    RTE_clist_entry_tag c{};
    c.base.cost = 9;
    c.trp_parent = 0x0A0B0C0D;
    std::uint8_t cout[RTE_CLIST_ENTRY_SIZE];
    rte_log_clist_entry(&c, cout);
    EXPECT_EQ(cout[8], 9);
    const std::uint8_t parent[] = {0x0D, 0x0C, 0x0B, 0x0A};
    EXPECT_EQ(std::memcmp(cout + 36, parent, sizeof parent), 0);
}
