/*
 * Runs the closed list of the route search over a small heap, building labels by hand and checking
 * treap shape, key lookup, pruning, closing and path reversal. A label takes its place in a bucket
 * from its key (node, parent's node, adjacency) and its height there from its list state and
 * live-child count. The fixture owns the memory that both directions share, so freeing labels of
 * one direction can make room for the other. A label must be allocated, given its fields and
 * linked to its parent before it is filed, since the key is read through the parent.
 */
#include "UNT/MDB/route/mdb_RteClosedList.h"

#include "UNT/MDB/graph/mdb_RteConfig.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace
{
// Rebuilds a label's key from its current fields. The previous node comes from the parent label,
// so the same label answers to another key once its parent is changed or cut; without a parent it
// is RTE_NO_NODE.
RTE_seg_id_type ClosedTestKey(const std::uint8_t* base, const RTE_clist_entry_tag* e)
{
    const auto* p = static_cast<const RTE_list_entry_base_tag*>(
        rte_entry_at(const_cast<std::uint8_t*>(base), e->base.parent));
    return {e->base.node_id, p == nullptr ? RTE_NO_NODE : p->node_id, e->base.adj_id()};
}

// A search work area with four buckets for each direction. The work area points into this object's
// own arrays and buffer, so a fixture must stay where it was built for as long as its labels are
// used.
struct ClosedListFixture_t
{
    // The block count sizes the whole buffer. The label index and the heap's bitmap take their
    // share of it, so fewer blocks than asked for are left for labels; tests that fill the heap
    // therefore allocate until null and do not count.
    explicit ClosedListFixture_t(std::uint32_t blocks = 200)
    {
        buffer.resize(blocks * RTE_BLOCK_SIZE);
        EXPECT_EQ(
            rte_init_search_mem(&wa, buffer.data(), static_cast<std::uint32_t>(buffer.size())), 0);
        for (auto& b : buckets)
            RTE_closed_list_init(&b, &wa);
        wa.fwd.clist = buckets;
        // Four buckets, chosen by the low two bits of the node id: nodes 0, 4, 8 and 12 share
        // bucket 0. Tests pick node numbers by this to put labels in one treap or keep them apart.
        wa.fwd.clist_mask = 3;
        for (auto& b : revBuckets)
            RTE_closed_list_init(&b, &wa);
        wa.rev.clist = revBuckets;
        wa.rev.clist_mask = 3;
        // The scratch buckets are attached but not initialised; a test that files labels in them
        // has to initialise them first.
        wa.clist_scratch = scratch;
        RTE_open_list_init(&wa.rev.olist, Base());
        // Node ids carry the map in the bits from 24 up, so 0x01000001 and 0x02000005 lie in
        // different maps while small ids such as 5 are all in map 0.
        wa.node_id_shift = 24;
        RTE_open_list_init(&wa.fwd.olist, Base());
    }
    std::uint8_t* Base() { return wa.heap.buffer; }
    // Makes a label and links it below its parent, but does not file it in a bucket. The child
    // count is stored as given and linking does not change it, so a test can claim seven live
    // children with one linked, or one with none.
    RTE_clist_entry_tag* Label(std::uint32_t node, RTE_clist_entry_tag* parent, std::uint32_t adj,
                               std::uint32_t listState, std::uint32_t childCnt)
    {
        RTE_clist_entry_tag* e = rte_alloc_closed_entry(&wa);
        e->base.node_id = node;
        e->base.parent = rte_entry_offset(Base(), parent);
        e->base.set_adj_id(adj);
        // The low three bits hold the live-child count and the list state starts at bit 3: a
        // closed label with two children is 1 << 3 | 2 = 10. A count above 7 would spill into the
        // state.
        e->base.state = static_cast<std::uint16_t>(listState << 3 | childCnt);
        rte_link_child(Base(), &e->base);
        return e;
    }
    // The forward bucket's treap root, which is the label with the highest priority there; null
    // when the bucket is empty.
    RTE_clist_entry_tag* Root(std::uint32_t node)
    {
        return static_cast<RTE_clist_entry_tag*>(rte_entry_at(Base(), buckets[node & 3].root));
    }
    std::vector<std::uint8_t> buffer;
    RTE_wa_type wa{};
    RTE_closed_list_trp buckets[4], revBuckets[4], scratch[4];
};

// A search tree in one direction: a chain from the anchor to an open label through a
// checkpoint, an interior branch, a label whose only child is a checkpoint, and a solution.
struct FrontierTree_t
{
    // Builds the tree in the given direction. The nodes are distinct, so adjacency 0 throughout
    // still gives distinct keys.
    FrontierTree_t(ClosedListFixture_t& f, RTE_srch_wa_type* s)
    {
        auto add = [&](std::uint32_t node, RTE_clist_entry_tag* parent, std::uint32_t state)
        {
            // A live-child count of 1 is given to leaves such as 9 and 13 too. Dead-end pruning
            // looks for a count of zero and finds nothing here, which leaves these branches to the
            // frontier pruning.
            RTE_clist_entry_tag* e = f.Label(node, parent, 0, state, 1);
            EXPECT_EQ(rte_clist_add_entry(&f.wa, s, e), e);
            return e;
        };
        anchor = add(1, nullptr, RTE_LIST_ANCHOR);
        c1 = add(2, anchor, RTE_LIST_CLOSED);
        cp = add(3, c1, RTE_LIST_CHECKPOINT);
        x = add(5, cp, RTE_LIST_CLOSED);
        d = add(7, anchor, RTE_LIST_CLOSED);
        e = add(9, d, RTE_LIST_CLOSED);
        sol = add(10, anchor, RTE_LIST_SOLUTION);
        d2 = add(11, anchor, RTE_LIST_CLOSED);
        cp2 = add(13, d2, RTE_LIST_CHECKPOINT);
        // An open label takes a whole block, where two closed ones share one. It comes straight
        // from the heap here, so it is cleared and added to olist_cnt by hand;
        // rte_alloc_olist_entry does that counting itself.
        open = static_cast<RTE_olist_entry_tag*>(mdb_blk_heap_alloc(&f.wa.heap));
        std::memset(open, 0, RTE_OLIST_ENTRY_SIZE);
        open->base.node_id = 6;
        // The open label makes 5, 3, 2 and 1 the path that must survive: pruning follows the
        // parents up from here.
        open->base.parent = rte_entry_offset(f.Base(), x);
        ++s->olist_cnt;
        EXPECT_EQ(RTE_olist_add_entry(&f.wa, s, open), open);
    }
    RTE_clist_entry_tag *anchor, *c1, *cp, *x, *d, *e, *sol, *d2, *cp2;
    RTE_olist_entry_tag* open;
};
} // namespace

// Checks the treap priority in both argument orders, so that a tie shows as false both ways.
TEST(RteClosedList, PriorityOrderPutsDeadEndsFirst)
{
    RTE_clist_entry_tag a{}, b{};
    // The two states and the answer expected for each order. Comparing the raw numbers would not
    // do: checkpoints with no and five children are 16 and 21, yet neither may rank above the
    // other.
    struct
    {
        std::uint16_t a, b;
        bool aFirst, bFirst;
    } const cases[] = {
        {1 << 3 | 0, 1 << 3 | 2, true, false},  // fewer live children first
        {1 << 3 | 6, 2 << 3 | 0, true, false},  // closed before checkpoint
        {2 << 3 | 0, 2 << 3 | 5, false, false}, // checkpoints are equal whatever their children
        {3 << 3 | 0, 4 << 3 | 0, true, false},  // solution before anchor
        {1 << 3 | 3, 1 << 3 | 3, false, false},
    };
    for (const auto& tc : cases)
    {
        a.base.state = tc.a;
        b.base.state = tc.b;
        EXPECT_EQ(rte_clist_higher(&a, &b), tc.aFirst) << tc.a << " " << tc.b;
        EXPECT_EQ(rte_clist_higher(&b, &a), tc.bFirst) << tc.a << " " << tc.b;
    }
}

// All labels here have node 4 and no parent, so the adjacency alone orders them: 2, 5, 9. The
// closed label with adjacency 5 ranks above the two checkpoints and becomes the root, with 2 to
// its left and 9 to its right.
TEST(RteClosedList, InsertOfAPresentKeyReturnsItAndRemoveRotatesTheRightChildOnTies)
{
    ClosedListFixture_t f;
    RTE_clist_entry_tag* mid = f.Label(4, nullptr, 5, RTE_LIST_CLOSED, 0);
    RTE_clist_entry_tag* low = f.Label(4, nullptr, 2, RTE_LIST_CHECKPOINT, 0);
    RTE_clist_entry_tag* high = f.Label(4, nullptr, 9, RTE_LIST_CHECKPOINT, 0);
    for (auto* e : {mid, low, high})
        ASSERT_EQ(rte_clist_add_entry(&f.wa, &f.wa.fwd, e), e);
    // The same key as the checkpoint with adjacency 2, though in a state that would rank higher.
    // The filed label is returned and the tree stays as it was; the caller still owns the new
    // label.
    RTE_clist_entry_tag* again = f.Label(4, nullptr, 2, RTE_LIST_CLOSED, 0);
    EXPECT_EQ(rte_clist_add_entry(&f.wa, &f.wa.fwd, again), low);
    EXPECT_EQ(f.Root(4), mid);
    EXPECT_EQ(mid->trp_left, rte_entry_offset(f.Base(), low));
    EXPECT_EQ(mid->trp_right, rte_entry_offset(f.Base(), high));

    // Both children of the removed root are checkpoints and so tie. The right one is rotated up,
    // which leaves 9 as the root and 2 as its left child.
    rte_clist_remove_entry(&f.wa, &f.wa.fwd, mid);
    EXPECT_EQ(f.Root(4), high);
    EXPECT_EQ(high->trp_left, rte_entry_offset(f.Base(), low));
    EXPECT_EQ(low->trp_parent, rte_entry_offset(f.Base(), high));
}

// Keys compare by node, then previous node, then adjacency, whatever the order of filing or the
// priorities. RTE_NO_NODE sorts after real nodes, so the label without a parent is the last of
// node 8.
TEST(RteClosedList, LabelsOfANodeInKeyOrder)
{
    ClosedListFixture_t f;
    RTE_clist_entry_tag* p0 = f.Label(0, nullptr, 0, RTE_LIST_ANCHOR, 3);
    RTE_clist_entry_tag* p3 = f.Label(3, nullptr, 0, RTE_LIST_ANCHOR, 1);
    RTE_clist_entry_tag* a = f.Label(8, p3, 1, RTE_LIST_CLOSED, 0);
    RTE_clist_entry_tag* zero = f.Label(8, p0, 0, RTE_LIST_CLOSED, 0); // key (8, 0, 0)
    RTE_clist_entry_tag* b = f.Label(8, nullptr, RTE_NO_ADJ, RTE_LIST_CLOSED, 1);
    RTE_clist_entry_tag* other = f.Label(12, p0, 0, RTE_LIST_CLOSED, 0); // same bucket
    for (auto* e : {p0, p3, a, zero, b, other})
        ASSERT_EQ(rte_clist_add_entry(&f.wa, &f.wa.fwd, e), e);
    std::vector<RTE_clist_entry_tag*> got;
    // A null label starts the walk at the node's first one. The walk has to stop at node 12
    // although that label follows in the same bucket.
    for (auto* e = rte_clist_find_next_node(&f.wa, &f.wa.fwd, 8, nullptr); e != nullptr;
         e = rte_clist_find_next_node(&f.wa, &f.wa.fwd, 8, e))
        got.push_back(e);
    // The label reached from node 0 over adjacency 0 comes first: its key is (8, 0, 0).
    EXPECT_EQ(got, (std::vector<RTE_clist_entry_tag*>{zero, a, b}));
    EXPECT_EQ(RTE_clist_find_seg(&f.wa, &f.wa.fwd, {8, 0, 0}), zero);
    // Node 16 falls into bucket 0 too, but no label has it: a shared bucket must not be taken for
    // a match.
    EXPECT_EQ(rte_clist_find_first_node(&f.wa, &f.wa.fwd, 16), nullptr);

    // The bucket in key order, from its least entry and from a given one.
    RTE_closed_list_iter it;
    // The iterator covers a bucket and not a node, so it runs over nodes 0, 8 and 12. Node 3 is
    // absent because it lies in bucket 3.
    RTE_closed_list_init_iter(&it, &f.buckets[0]);
    got.clear();
    for (RTE_closed_list_start_iter_least(&it); RTE_closed_list_get_iter(&it) != nullptr;
         RTE_closed_list_incr_iter(&it))
        got.push_back(RTE_closed_list_get_iter(&it));
    EXPECT_EQ(got, (std::vector<RTE_clist_entry_tag*>{p0, zero, a, b, other}));
    // Starting at a given label makes that label the current one; the first step moves past it,
    // and the step after the greatest key yields null.
    RTE_closed_list_start_iter_node(&it, b);
    RTE_closed_list_incr_iter(&it);
    EXPECT_EQ(RTE_closed_list_get_iter(&it), other);
    RTE_closed_list_incr_iter(&it);
    EXPECT_EQ(RTE_closed_list_get_iter(&it), nullptr);
}

// A dead end is a closed label with no live children. One call drops one such label and lowers its
// parent's count, which may turn the parent into the next dead end.
TEST(RteClosedList, DeadEndsArePrunedOneAtATimeAndSevenChildrenStay)
{
    ClosedListFixture_t f;
    RTE_clist_entry_tag* anchor = f.Label(1, nullptr, RTE_NO_ADJ, RTE_LIST_ANCHOR, 1);
    RTE_clist_entry_tag* mid = f.Label(2, anchor, 0, RTE_LIST_CLOSED, 1);
    RTE_clist_entry_tag* leaf = f.Label(6, mid, 0, RTE_LIST_CLOSED, 0);
    // Seven is the most the three-bit count can hold, so it may stand for more. It is therefore
    // not lowered when a child goes, and the label cannot become a dead end by counting down.
    RTE_clist_entry_tag* busy = f.Label(5, anchor, 1, RTE_LIST_CLOSED, 7);
    RTE_clist_entry_tag* leaf2 = f.Label(9, busy, 0, RTE_LIST_CLOSED, 0);
    for (auto* e : {anchor, mid, leaf, busy, leaf2})
        ASSERT_EQ(rte_clist_add_entry(&f.wa, &f.wa.fwd, e), e);
    const std::uint32_t freeAtStart = f.wa.heap.free_blocks;

    EXPECT_EQ(rte_clist_prune_deadends(&f.wa, &f.wa.fwd, 0), 1); // leaf2 (bucket 1)
    EXPECT_EQ(busy->base.child_cnt(), 7u);
    EXPECT_EQ(busy->base.first_child, 0u);
    EXPECT_EQ(rte_clist_prune_deadends(&f.wa, &f.wa.fwd, 0), 1); // leaf (bucket 2)
    EXPECT_EQ(mid->base.child_cnt(), 0u);
    // With its count at zero the label has become a dead end, but the call that took its child
    // leaves it in the bucket for a later one.
    EXPECT_EQ(f.Root(2), mid);
    EXPECT_EQ(rte_clist_prune_deadends(&f.wa, &f.wa.fwd, 1), 1); // mid
    EXPECT_EQ(anchor->base.first_child, rte_entry_offset(f.Base(), busy));
    // The anchor has lost its one counted child, yet it is not in the closed state, so nothing is
    // left to drop.
    EXPECT_EQ(rte_clist_prune_deadends(&f.wa, &f.wa.fwd, 1), 0);
    // Two labels fill a block, so the five lie as 1 and 2, 6 and 5, and 9 alone. Dropping 9
    // empties its block; dropping 6 and 2 leaves half-used ones.
    EXPECT_EQ(f.wa.heap.free_blocks, freeAtStart + 1); // only the block of leaf2 is left empty
}

// Changing a label's state changes its priority, so it must be moved within the treap at the same
// time. Without a live child the first label outranks the second; as a solution it ranks below it
// and sinks. The key order is untouched, so it is still the node's first label.
TEST(RteClosedList, MarkingASolutionKeepsTheHeapOrder)
{
    ClosedListFixture_t f;
    RTE_clist_entry_tag* top = f.Label(0, nullptr, 1, RTE_LIST_CLOSED, 0);
    RTE_clist_entry_tag* below = f.Label(0, nullptr, 2, RTE_LIST_CLOSED, 1);
    for (auto* e : {top, below})
        ASSERT_EQ(rte_clist_add_entry(&f.wa, &f.wa.fwd, e), e);
    ASSERT_EQ(f.Root(0), top);
    rte_clist_mark_solution(&f.wa, &f.wa.fwd, top);
    EXPECT_EQ(top->base.list_state(), unsigned{RTE_LIST_SOLUTION});
    EXPECT_EQ(f.Root(0), below);
    EXPECT_EQ(rte_clist_find_first_node(&f.wa, &f.wa.fwd, 0), top);
}

// When no block is free, allocating an open label first tries to gain one: by merging half-used
// blocks, then by dropping dead ends.
TEST(RteClosedList, OpenEntryAllocationDefragmentsAndDropsDeadEnds)
{
    ClosedListFixture_t f(6);
    MDB_rte_stats_type stats{};
    f.wa.stats = &stats;
    std::vector<RTE_clist_entry_tag*> got;
    while (RTE_clist_entry_tag* e = rte_alloc_closed_entry(&f.wa))
        got.push_back(e);
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(rte_alloc_olist_entry(&f.wa, &f.wa.fwd), nullptr);
    // One free slot in each of two blocks: merging them frees a block.
    rte_free_closed_entry(&f.wa, got[0]);
    rte_free_closed_entry(&f.wa, got[3]);
    RTE_olist_entry_tag* o = rte_alloc_olist_entry(&f.wa, &f.wa.rev);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(f.wa.rev.olist_cnt, 1u);
    EXPECT_EQ(stats.olist_peak, 1u);
    // A failed allocation must leave the count alone, or the open list would seem to hold a label
    // that does not exist.
    EXPECT_EQ(rte_alloc_olist_entry(&f.wa, &f.wa.rev), nullptr);
    EXPECT_EQ(f.wa.rev.olist_cnt, 1u);

    // Two dead ends of the forward direction in one block: dropping them frees it.
    for (int i : {1, 2})
    {
        got[i]->base.node_id = static_cast<std::uint32_t>(i);
        got[i]->base.set_list_state(RTE_LIST_CLOSED);
        ASSERT_EQ(rte_clist_add_entry(&f.wa, &f.wa.fwd, got[i]), got[i]);
    }
    // The request is for the reverse direction while the dead ends are filed in the forward one:
    // the heap is shared, so room may come from either.
    EXPECT_NE(rte_alloc_olist_entry(&f.wa, &f.wa.rev), nullptr);
    EXPECT_EQ(f.wa.rev.olist_cnt, 2u);
    EXPECT_EQ(stats.olist_peak, 2u);
}

// Closing turns an open label into a settled one. If its key is already settled, the cheaper of
// the two stays, and the parent's live-child count and the subtree below must come out right in
// each case.
TEST(RteClosedList, ClosingTheBestLabel)
{
    ClosedListFixture_t f;
    RTE_srch_wa_type* s = &f.wa.fwd;
    auto open =
        [&](std::uint32_t node, RTE_clist_entry_tag* parent, std::uint32_t adj, std::uint32_t cost)
    {
        RTE_olist_entry_tag* o = rte_alloc_olist_entry(&f.wa, s);
        o->base.node_id = node;
        o->base.parent = rte_entry_offset(f.Base(), parent);
        o->base.set_adj_id(adj);
        o->base.cost = cost;
        o->base.set_list_state(RTE_LIST_CLOSED);
        EXPECT_EQ(RTE_olist_add_entry(&f.wa, s, o), o);
        // The caller counts the new child after adding it, because the add may itself lower the
        // parent's count when it replaces a dearer duplicate.
        rte_child_cnt_incr(&parent->base);
        return o;
    };
    RTE_clist_entry_tag* anchor = f.Label(0x01000001, nullptr, RTE_NO_ADJ, RTE_LIST_ANCHOR, 0);
    ASSERT_EQ(rte_clist_add_entry(&f.wa, s, anchor), anchor);

    // A parent in another map: the adjacency is not kept in the key.
    ASSERT_EQ(rte_clist_close_root(&f.wa, s, open(0x02000005, anchor, 7, 10)), 0);
    // The nodes are in maps 2 and 1, so the key holds RTE_NO_ADJ instead of adjacency 7. This is
    // why the later labels over adjacencies 8 and 9 meet this same key.
    RTE_clist_entry_tag* edge = RTE_clist_find_seg(&f.wa, s, {0x02000005, 0x01000001, RTE_NO_ADJ});
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->base.list_state(), unsigned{RTE_LIST_CLOSED});
    EXPECT_EQ(rte_entry_at(f.Base(), anchor->base.first_child), edge);
    EXPECT_EQ(s->olist_cnt, 0u);

    // The same key again at a higher cost: dropped, the parent loses a live child.
    const std::uint32_t cnt = anchor->base.child_cnt();
    ASSERT_EQ(rte_clist_close_root(&f.wa, s, open(0x02000005, anchor, 8, 12)), 0);
    EXPECT_EQ(anchor->base.child_cnt(), cnt);
    EXPECT_EQ(edge->base.cost, 10u);

    // Cheaper: it takes the settled label's place, and the subtree below gets cheaper.
    RTE_olist_entry_tag* below = open(0x02000009, edge, 3, 30);
    // Raised while this is the open list's only entry, so no ordering is disturbed.
    below->estimate = 100;
    ASSERT_EQ(rte_clist_close_root(&f.wa, s, open(0x02000005, anchor, 9, 4)), 0);
    RTE_clist_entry_tag* cheaper =
        RTE_clist_find_seg(&f.wa, s, {0x02000005, 0x01000001, RTE_NO_ADJ});
    ASSERT_NE(cheaper, nullptr);
    EXPECT_EQ(cheaper->base.cost, 4u);
    EXPECT_EQ(cheaper->base.child_cnt(), 1u);
    // The settled cost fell from 10 to 4, and the same 6 comes off the label below: 30 - 6 = 24.
    // Its parent offset must move to the new label as well, since the old one is gone.
    EXPECT_EQ(below->base.cost, 24u);
    EXPECT_EQ(rte_entry_at(f.Base(), below->base.parent), cheaper);
    EXPECT_EQ(rte_entry_at(f.Base(), cheaper->base.first_child), below);
    EXPECT_EQ(rte_entry_at(f.Base(), anchor->base.first_child), cheaper);
    EXPECT_EQ(cheaper->base.next_sibling, 0u);

    // After pruning has started a dead end is not kept.
    s->pruned = 1;
    // Taken before the open label is allocated, so an equal count at the end shows that its block
    // was returned and no closed label was kept.
    const std::uint32_t freeBefore = f.wa.heap.free_blocks;
    RTE_olist_entry_tag* leaf = open(0x02000011, cheaper, 2, 40);
    ASSERT_EQ(cheaper->base.child_cnt(), 2u);
    ASSERT_EQ(rte_clist_close_root(&f.wa, s, leaf), 0);
    EXPECT_EQ(cheaper->base.child_cnt(), 1u);
    EXPECT_EQ(rte_clist_find_first_node(&f.wa, s, 0x02000011), nullptr);
    EXPECT_EQ(f.wa.heap.free_blocks, freeBefore);
}

// Closed labels reported: node offset, cost and estimate of route node 1, the parent's node
// offset; the host's answer.
std::vector<std::array<std::uint32_t, 4>> gClosedTestReports;
// What the progress callback returns; zero cancels the search. It is a global, so a test that
// changes it has to set it back to 1.
int gClosedTestAnswer = 1;

// Records a report of kind 1. The cost arrives in the first node's time field and the estimate in
// its length field; the second node is the parent.
int ClosedTestProgress(std::uint8_t kind, const MDB_rte_node_id_type* a,
                       const MDB_rte_node_id_type* b, std::uint8_t percent, void*)
{
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(percent, 40);
    gClosedTestReports.push_back({mdb_rte_node_ofs(a), a->time, a->length, mdb_rte_node_ofs(b)});
    return gClosedTestAnswer;
}

// A label is reported and counted when it is inserted or replaces a dearer one, and neither when
// it is dropped. Two of the three closings of node 5, at 30 and 20, therefore count.
TEST(RteClosedList, ClosingReportsTheLabelAndCountsIt)
{
    ClosedListFixture_t f;
    RTE_srch_wa_type* s = &f.wa.fwd;
    MDB_rte_stats_type stats{};
    MDB_rte_cfg_type cfg{};
    f.wa.stats = &stats;
    f.wa.cfg = &cfg;
    f.wa.progress_cb = ClosedTestProgress;
    f.wa.progress = 40;
    gClosedTestReports.clear();
    RTE_clist_entry_tag* anchor = f.Label(3, nullptr, RTE_NO_ADJ, RTE_LIST_ANCHOR, 0);
    ASSERT_EQ(rte_clist_add_entry(&f.wa, s, anchor), anchor);
    auto close = [&](std::uint32_t node, std::uint32_t adj, std::uint32_t cost)
    {
        RTE_olist_entry_tag* o = rte_alloc_olist_entry(&f.wa, s);
        o->base.node_id = node;
        o->base.parent = rte_entry_offset(f.Base(), anchor);
        o->base.set_adj_id(adj);
        o->base.cost = cost;
        o->estimate = 9;
        o->base.set_list_state(RTE_LIST_CLOSED);
        EXPECT_EQ(RTE_olist_add_entry(&f.wa, s, o), o);
        return rte_clist_close_root(&f.wa, s, o);
    };
    EXPECT_EQ(close(5, 1, 30), 0); // inserted
    EXPECT_EQ(close(5, 1, 20), 0); // replaces it
    EXPECT_EQ(close(5, 1, 25), 0); // the settled label is cheaper: nothing reported
    EXPECT_EQ(gClosedTestReports,
              (std::vector<std::array<std::uint32_t, 4>>{{5, 30, 9, 3}, {5, 20, 9, 3}}));
    EXPECT_EQ(stats.clist_entries, 2u);
    // The host cancels: the label is closed all the same.
    gClosedTestAnswer = 0;
    // A cancel is returned as 1 after the label has been filed, so the lists stay consistent for
    // whoever cleans up.
    EXPECT_EQ(close(6, 1, 40), 1);
    EXPECT_NE(rte_clist_find_first_node(&f.wa, s, 6), nullptr);
    gClosedTestAnswer = 1;
    // Quiet progress: counted, not reported.
    cfg.quiet_progress = 1;
    EXPECT_EQ(close(7, 1, 40), 0);
    // Three reports: two for node 5 and the cancelled one for node 6. The count goes on to 4
    // because quiet progress silences the callback but not the statistics.
    EXPECT_EQ(gClosedTestReports.size(), 3u);
    EXPECT_EQ(stats.clist_entries, 4u);
}

// The log records written: kinds, each with its length; the answer the writer gives to the
// markers (kinds 7, 10, 11).
std::vector<std::pair<int, std::uint32_t>> gClosedTestLog;
// The answer for marker records. A non-zero answer to kind 10 or 11 makes the closing leave out
// the kind 9 record that would follow.
int gClosedTestMarkerAnswer = 0;

int ClosedTestLogWriter(std::uint8_t kind, const void*, std::uint32_t length)
{
    gClosedTestLog.emplace_back(kind, length);
    return kind == 7 || kind == 10 || kind == 11 ? gClosedTestMarkerAnswer : 0;
}

// Checks the order and length of the records. Costs 10, 12 and 4 for one key give a first closing,
// a dropped one and a replacement; opening writes kind 6, closing kind 9, with marker 10 or 11
// between them when the key was already settled.
TEST(RteClosedList, ListChangesAreLoggedWhenEntryLoggingIsOn)
{
    using Log_t = std::vector<std::pair<int, std::uint32_t>>;
    struct Case_t
    {
        const char* what;
        std::uint32_t enabled;
        int marker_answer;
        Log_t log;
    };
    // Opening and closing a label, a dearer one (kept: 7, 10), a cheaper one (replacing: 11).
    const Case_t cases[] = {
        {"all written",
         RTE_LOG_ENTRIES,
         0,
         {{6, 52}, {9, 40}, {6, 52}, {10, 4}, {9, 40}, {6, 52}, {11, 4}, {9, 40}}},
        {"a marker answered 1",
         RTE_LOG_ENTRIES,
         1,
         {{6, 52}, {9, 40}, {6, 52}, {10, 4}, {6, 52}, {11, 4}}},
        {"entry logging off", RTE_LOG_REJECTIONS, 0, {}},
    };
    for (const Case_t& c : cases)
    {
        ClosedListFixture_t f;
        const MDB_route_log_wa_type log{c.enabled, ClosedTestLogWriter};
        f.wa.log = &log;
        gClosedTestLog.clear();
        gClosedTestMarkerAnswer = c.marker_answer;
        RTE_srch_wa_type* s = &f.wa.fwd;
        RTE_clist_entry_tag* anchor = f.Label(0x01000001, nullptr, RTE_NO_ADJ, RTE_LIST_ANCHOR, 0);
        ASSERT_EQ(rte_clist_add_entry(&f.wa, s, anchor), anchor);
        // The adjacency and nodes stay the same, so the three labels share one key and only the
        // cost decides what happens.
        for (const std::uint32_t cost : {10u, 12u, 4u})
        {
            RTE_olist_entry_tag* o = rte_alloc_olist_entry(&f.wa, s);
            o->base.node_id = 0x01000005;
            o->base.parent = rte_entry_offset(f.Base(), anchor);
            o->base.set_adj_id(7);
            o->base.cost = cost;
            o->base.set_list_state(RTE_LIST_CLOSED);
            ASSERT_EQ(RTE_olist_add_entry(&f.wa, s, o), o) << c.what;
            rte_child_cnt_incr(&anchor->base);
            ASSERT_EQ(rte_clist_close_root(&f.wa, s, o), 0) << c.what;
        }
        EXPECT_EQ(gClosedTestLog, c.log) << c.what;
        // A new open label dearer than one already open: the present one is kept.
        RTE_olist_entry_tag* first = rte_alloc_olist_entry(&f.wa, s);
        first->base.node_id = 0x01000009;
        first->base.cost = 5;
        ASSERT_EQ(RTE_olist_add_entry(&f.wa, s, first), first);
        RTE_olist_entry_tag* dearer = rte_alloc_olist_entry(&f.wa, s);
        dearer->base.node_id = 0x01000009;
        dearer->base.cost = 6;
        gClosedTestLog.clear();
        EXPECT_EQ(RTE_olist_add_entry(&f.wa, s, dearer), first) << c.what;
        // The same is expected whether markers are answered 0 or 1: unlike kinds 10 and 11, the
        // answer to kind 7 does not suppress the record after it.
        const Log_t kept = c.enabled & RTE_LOG_ENTRIES ? Log_t{{7, 4}, {6, 52}} : Log_t{};
        EXPECT_EQ(gClosedTestLog, kept) << c.what;
        // The add returned the label already open, so this one was not taken over. Its block and
        // its place in olist_cnt are still the caller's to give back.
        mdb_blk_heap_free(&f.wa.heap, dearer);
        --s->olist_cnt;
    }
}

// Replacing an open label by a cheaper one lowers the parent's count at once, and the parent must
// then be lifted in its bucket to keep the treap in order.
TEST(RteClosedList, ACheaperOpenDuplicateLiftsTheParentThatBecameADeadEnd)
{
    ClosedListFixture_t f;
    RTE_srch_wa_type* s = &f.wa.fwd;
    // Two settled labels of one bucket with a live child each; the later sits below.
    RTE_clist_entry_tag* first = f.Label(4, nullptr, 1, RTE_LIST_CLOSED, 1);
    RTE_clist_entry_tag* later = f.Label(8, nullptr, 2, RTE_LIST_CLOSED, 1);
    ASSERT_EQ(rte_clist_add_entry(&f.wa, s, first), first);
    ASSERT_EQ(rte_clist_add_entry(&f.wa, s, later), later);
    ASSERT_EQ(f.Root(8), first);
    // Leaves the parent's count alone, so the test sees the state between the add and the caller's
    // own increment. The count of 1 given to the parent stands for the dearer label.
    const auto open = [&](std::uint32_t cost)
    {
        RTE_olist_entry_tag* o = rte_alloc_olist_entry(&f.wa, s);
        o->base.node_id = 9;
        o->base.parent = rte_entry_offset(f.Base(), later);
        o->base.set_adj_id(3);
        o->base.cost = cost;
        return o;
    };
    RTE_olist_entry_tag* dear = open(20);
    ASSERT_EQ(RTE_olist_add_entry(&f.wa, s, dear), dear);
    RTE_olist_entry_tag* cheap = open(10);
    ASSERT_EQ(RTE_olist_add_entry(&f.wa, s, cheap), cheap);
    // The dearer label went: its parent counts no live child until the caller counts the new
    // one, and is the bucket's root meanwhile.
    EXPECT_EQ(later->base.child_cnt(), 0u);
    EXPECT_EQ(f.Root(8), later);
}

// The lookup takes the buckets as an argument and searches no others: a label filed in the scratch
// buckets is not found through the direction's own ones, and null buckets simply yield null.
TEST(RteClosedList, FindSegSearchesTheBucketArrayGiven)
{
    ClosedListFixture_t f;
    RTE_srch_wa_type* s = &f.wa.fwd;
    for (auto& b : f.scratch)
        RTE_closed_list_init(&b, &f.wa);
    RTE_clist_entry_tag* e = f.Label(6, nullptr, 3, RTE_LIST_CLOSED, 0);
    ASSERT_EQ(RTE_closed_list_insert(&f.scratch[6 & 3], e), e);
    const RTE_seg_id_type key{6, RTE_NO_NODE, 3};
    EXPECT_EQ(RTE_clist_find_seg_in_lists(&f.wa, s, f.scratch, key), e);
    EXPECT_EQ(RTE_clist_find_seg_in_lists(&f.wa, s, s->clist, key), nullptr);
    EXPECT_EQ(RTE_clist_find_seg_in_lists(&f.wa, s, nullptr, key), nullptr);
    EXPECT_EQ(RTE_clist_find_seg(&f.wa, s, key), nullptr);
}

// Turns a path found backwards from the destination into a continuation of the forward one. A
// label moves on to its parent's node and keeps its adjacency, so the link is the same one
// travelled the other way; the results go into the forward direction's clist_prev buckets.
TEST(RteClosedList, FlippingAReversePathHangsItBelowTheTail)
{
    // The reverse path: anchor 0x10 <- 0x11 (adjacency 5) <- 0x12 (adjacency 6); the forward
    // label at 0x12 is the tail.
    struct Case_t
    {
        const char* what;
        std::uint32_t goal_node;
        bool earlier_label;
        int result;
    };
    const Case_t cases[] = {
        {"ends on the goal link", 0x10, false, 0},
        {"ends elsewhere", 0x77, false, 1},
        {"an earlier pass's label takes the place", 0x10, true, 0},
    };
    for (const Case_t& c : cases)
    {
        ClosedListFixture_t f;
        RTE_closed_list_trp prev[4];
        for (auto& b : prev)
            RTE_closed_list_init(&b, &f.wa);
        f.wa.fwd.clist_prev = prev;
        MDB_rte_goal_type goal{};
        // The goal names the node without its map bits, so 0x10 matches the anchor 0x01000010.
        // When the path ends at neither goal node the result is 1, although the labels are moved
        // all the same.
        goal.node1 = c.goal_node;
        goal.node2 = RTE_NO_NODE;
        f.wa.fwd.goal = &goal;
        RTE_srch_wa_type* rev = &f.wa.rev;
        const auto add = [&](RTE_srch_wa_type* s, RTE_clist_entry_tag* e)
        { ASSERT_EQ(rte_clist_add_entry(&f.wa, s, e), e); };
        RTE_clist_entry_tag* anchor = f.Label(0x01000010, nullptr, RTE_NO_ADJ, RTE_LIST_ANCHOR, 1);
        RTE_clist_entry_tag* r1 = f.Label(0x01000011, anchor, 5, RTE_LIST_SOLUTION, 1);
        RTE_clist_entry_tag* r2 = f.Label(0x01000012, r1, 6, RTE_LIST_SOLUTION, 0);
        for (RTE_clist_entry_tag* e : {anchor, r1, r2})
            add(rev, e);
        RTE_clist_entry_tag* tail = f.Label(0x01000012, nullptr, RTE_NO_ADJ, RTE_LIST_SOLUTION, 0);
        add(&f.wa.fwd, tail);
        RTE_clist_entry_tag* earlier = nullptr;
        if (c.earlier_label)
        {
            // This label arrives at 0x10 from 0x11 over adjacency 5, which is the key the flipped
            // r1 will need. The filed one is kept and hung below r2, and its old parent, left
            // without children, is dropped.
            RTE_clist_entry_tag* p = f.Label(0x01000011, nullptr, 9, RTE_LIST_CLOSED, 1);
            earlier = f.Label(0x01000010, p, 5, RTE_LIST_CLOSED, 0);
            // Filed straight into the earlier pass's buckets, since rte_clist_add_entry works on
            // the direction's current ones.
            ASSERT_EQ(RTE_closed_list_insert(&prev[p->base.node_id & 3], p), p);
            ASSERT_EQ(RTE_closed_list_insert(&prev[earlier->base.node_id & 3], earlier), earlier);
        }
        EXPECT_EQ(rte_flip_reverse_entries(&f.wa, rev, &f.wa.fwd, tail, r2), c.result) << c.what;
        // 0x12's label now arrives at 0x11 from the tail, 0x11's at 0x10 from it.
        RTE_clist_entry_tag* first =
            RTE_clist_find_seg_in_lists(&f.wa, &f.wa.fwd, prev, {0x01000011, 0x01000012, 6});
        EXPECT_EQ(first, r2) << c.what;
        EXPECT_EQ(rte_entry_at(f.Base(), r2->base.parent), tail) << c.what;
        RTE_clist_entry_tag* second =
            RTE_clist_find_seg_in_lists(&f.wa, &f.wa.fwd, prev, {0x01000010, 0x01000011, 5});
        EXPECT_EQ(second, c.earlier_label ? earlier : r1) << c.what;
        ASSERT_NE(second, nullptr) << c.what;
        EXPECT_EQ(rte_entry_at(f.Base(), second->base.parent), r2) << c.what;
        // The links have to agree in both directions: a child that names its parent but is missing
        // from its child list would be overlooked by walks down the tree.
        EXPECT_EQ(rte_entry_at(f.Base(), r2->base.first_child), second) << c.what;
        // The reverse list is empty; the earlier pass's parent is gone.
        EXPECT_EQ(rte_clist_find_first_node(&f.wa, rev, 0x01000010), nullptr) << c.what;
        EXPECT_EQ(rte_clist_find_first_node(&f.wa, rev, 0x01000011), nullptr) << c.what;
        EXPECT_EQ(RTE_clist_find_seg_in_lists(&f.wa, &f.wa.fwd, prev, {0x01000011, RTE_NO_NODE, 9}),
                  nullptr)
            << c.what;
    }
    // A top that is no seed anchor: the route needs the last tail to be a seed label.
    for (const bool seed : {true, false})
    {
        ClosedListFixture_t f;
        RTE_closed_list_trp prev[4];
        for (auto& b : prev)
            RTE_closed_list_init(&b, &f.wa);
        f.wa.fwd.clist_prev = prev;
        RTE_clist_entry_tag* tail = f.Label(0x01000012, nullptr, RTE_NO_ADJ, RTE_LIST_CLOSED, 0);
        // Bit 8 of the state marks a seed label. It lies above the child count and the list state,
        // so setting it changes neither.
        if (seed)
            tail->base.state |= 1u << 8;
        RTE_clist_entry_tag* top = f.Label(0x01000013, nullptr, 4, RTE_LIST_CLOSED, 0);
        ASSERT_EQ(rte_clist_add_entry(&f.wa, &f.wa.rev, top), top);
        EXPECT_EQ(rte_flip_reverse_entries(&f.wa, &f.wa.rev, &f.wa.fwd, tail, top), seed ? 0 : 1);
        // The reverse label is taken out of its list whether the result is 0 or 1.
        EXPECT_EQ(rte_clist_find_first_node(&f.wa, &f.wa.rev, 0x01000013), nullptr);
    }
}

// Keeps what the open label and the solution need and drops the other branches. Mode 0 spares
// checkpoints off those paths, mode 1 drops them too; the checkpoint 3 survives both because it
// lies on the open label's path.
TEST(RteClosedList, FrontierPruningModes)
{
    for (const int mode : {0, 1})
    {
        SCOPED_TRACE(mode);
        ClosedListFixture_t f;
        RTE_srch_wa_type* s = &f.wa.fwd;
        FrontierTree_t t(f, s);
        const std::uint32_t freeBefore = f.wa.heap.free_blocks;
        EXPECT_EQ(rte_clist_prune_frontier(&f.wa, s, mode), 1);
        EXPECT_EQ(s->pruned, 1);
        // Labels 7 and 9 were allocated as a pair and share a block, so dropping both frees at
        // least that one.
        EXPECT_GT(f.wa.heap.free_blocks, freeBefore);
        // The chain, the solution and the anchor stay in every mode.
        for (auto* kept : {t.anchor, t.c1, t.cp, t.x, t.sol})
            EXPECT_EQ(RTE_clist_find_seg(&f.wa, s, ClosedTestKey(f.Base(), kept)), kept)
                << kept->base.node_id;
        for (std::uint32_t node : {7u, 9u})
            EXPECT_EQ(rte_clist_find_first_node(&f.wa, s, node), nullptr) << node;
        EXPECT_EQ(rte_entry_at(f.Base(), t.open->base.parent), t.x);
        EXPECT_EQ(rte_olist_find_first_node(s, 6), t.open);
        if (mode == 0)
        {
            // Kept for its checkpoint child, but cut from its parent.
            EXPECT_EQ(RTE_clist_find_seg(&f.wa, s, {11, RTE_NO_NODE, 0}), t.d2);
            EXPECT_EQ(t.d2->base.parent, 0u);
            EXPECT_EQ(RTE_clist_find_seg(&f.wa, s, {13, 11, 0}), t.cp2);
        }
        else
        {
            EXPECT_EQ(rte_clist_find_first_node(&f.wa, s, 11), nullptr);
            EXPECT_EQ(rte_clist_find_first_node(&f.wa, s, 13), nullptr);
        }
    }
}

// The last resort of an open-label allocation, after merging and dead ends. It begins with the
// direction in prune_dir and goes on to the other when that frees nothing.
TEST(RteClosedList, OutOfHeapPrunesTheFrontierOfPruneDirFirstThenTheOther)
{
    ClosedListFixture_t f(40);
    // Forward: nothing behind its frontier to drop. Reverse: an interior branch.
    RTE_clist_entry_tag* anchor = f.Label(1, nullptr, RTE_NO_ADJ, RTE_LIST_ANCHOR, 1);
    ASSERT_EQ(rte_clist_add_entry(&f.wa, &f.wa.fwd, anchor), anchor);
    RTE_olist_entry_tag* o = rte_alloc_olist_entry(&f.wa, &f.wa.fwd);
    o->base.node_id = 2;
    o->base.parent = rte_entry_offset(f.Base(), anchor);
    ASSERT_EQ(RTE_olist_add_entry(&f.wa, &f.wa.fwd, o), o);
    FrontierTree_t t(f, &f.wa.rev);
    while (mdb_blk_heap_alloc(&f.wa.heap) != nullptr)
    {
    }
    // Zero starts with the forward direction. That one has just an anchor and an open label below
    // it, so the reverse one is pruned and prune_dir ends at 1.
    f.wa.prune_dir = 0;
    rte_alloc_olist_entry(&f.wa, &f.wa.fwd);
    EXPECT_EQ(f.wa.fwd.pruned, 0);
    EXPECT_EQ(f.wa.rev.pruned, 1);
    EXPECT_EQ(f.wa.prune_dir, 1);
    EXPECT_EQ(rte_clist_find_first_node(&f.wa, &f.wa.rev, 7), nullptr);
    // Mode 0 sufficed: the label kept for its checkpoint child is still there.
    EXPECT_EQ(rte_clist_find_first_node(&f.wa, &f.wa.rev, 11), t.d2);

    // With a solution accepted the frontier is left alone.
    ClosedListFixture_t g(40);
    FrontierTree_t u(g, &g.wa.fwd);
    while (mdb_blk_heap_alloc(&g.wa.heap) != nullptr)
    {
    }
    // The branch 7 and 9 could still be freed here, but an accepted solution rules frontier
    // pruning out and the allocation fails instead.
    g.wa.sol_cnt = 1;
    EXPECT_EQ(rte_alloc_olist_entry(&g.wa, &g.wa.fwd), nullptr);
    EXPECT_EQ(g.wa.fwd.pruned, 0);

    // Only checkpoints behind the frontier: mode 0 frees nothing, mode 1 drops them and notes it.
    ClosedListFixture_t h(40);
    MDB_rte_stats_type stats{};
    h.wa.stats = &stats;
    RTE_clist_entry_tag* top = h.Label(1, nullptr, RTE_NO_ADJ, RTE_LIST_ANCHOR, 3);
    // Closed labels are placed two to a block. Filling the anchor's block makes the two
    // checkpoints share the next one, so that dropping both frees the whole block an open label
    // needs.
    ASSERT_NE(rte_alloc_closed_entry(&h.wa), nullptr); // the rest of the anchor's block
    // Two checkpoints that share a block.
    RTE_clist_entry_tag* cp = h.Label(2, top, 0, RTE_LIST_CHECKPOINT, 0);
    RTE_clist_entry_tag* cp2 = h.Label(6, top, 0, RTE_LIST_CHECKPOINT, 0);
    for (auto* e : {top, cp, cp2})
        ASSERT_EQ(rte_clist_add_entry(&h.wa, &h.wa.fwd, e), e);
    RTE_olist_entry_tag* leaf = rte_alloc_olist_entry(&h.wa, &h.wa.fwd);
    leaf->base.node_id = 4;
    leaf->base.parent = rte_entry_offset(h.Base(), top);
    ASSERT_EQ(RTE_olist_add_entry(&h.wa, &h.wa.fwd, leaf), leaf);
    while (mdb_blk_heap_alloc(&h.wa.heap) != nullptr)
    {
    }
    EXPECT_NE(rte_alloc_olist_entry(&h.wa, &h.wa.fwd), nullptr);
    EXPECT_EQ(rte_clist_find_first_node(&h.wa, &h.wa.fwd, 2), nullptr);
    EXPECT_EQ(rte_clist_find_first_node(&h.wa, &h.wa.fwd, 6), nullptr);
    EXPECT_EQ(stats.prune_note, 1u);
}

// Reduces a direction to the path of the accepted solution, found by its key and followed up
// through the parents.
TEST(RteClosedList, ReleaseKeepsOnlyTheBestPath)
{
    ClosedListFixture_t f;
    RTE_srch_wa_type* s = &f.wa.fwd;
    FrontierTree_t t(f, s);
    // The open labels go first, since one of them hangs below node 5, where the kept path ends.
    release_olist_entries(&f.wa, s);
    // Node 5 reached from node 3 over adjacency 0 is the key the path is traced from: 5, 3, 2, 1.
    // Label 10 is dropped although it is marked as a solution, because it is not on this path.
    f.wa.sol_node = 5;
    f.wa.sol_prev_node = 3;
    f.wa.sol_fwd_adj = 0;
    s->pruned = 1;
    EXPECT_EQ(release_clist_entries(&f.wa, s), 1);
    EXPECT_EQ(s->pruned, 0);
    for (auto* kept : {t.anchor, t.c1, t.cp, t.x})
        EXPECT_EQ(RTE_clist_find_seg(&f.wa, s, ClosedTestKey(f.Base(), kept)), kept)
            << kept->base.node_id;
    for (std::uint32_t node : {7u, 9u, 10u, 11u, 13u})
        EXPECT_EQ(rte_clist_find_first_node(&f.wa, s, node), nullptr) << node;
    // The anchor began with four children: 2, 7, 10 and 11. With the others unlinked, 2 must be
    // both the first and the last in the list, or a walk over it would reach freed labels.
    EXPECT_EQ(t.anchor->base.first_child, rte_entry_offset(f.Base(), t.c1));
    EXPECT_EQ(t.c1->base.next_sibling, 0u);
}
