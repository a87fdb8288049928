/*
 * Exercises the open list of the route search, a treap that orders labels by segment key and keeps
 * the one of least priority at its root. Labels and their closed parents come from one block heap
 * and refer to each other by offsets from its base. Some tests drive the treap directly; others go
 * through the layer above it, which settles duplicates, releases waiting jump labels and frees
 * what is left. There the heap's free blocks, olist_cnt and the parent's children have to agree
 * with what the treap holds.
 */
#include "UNT/MDB/route/mdb_RteOpenList.h"

#include "UNT/MDB/graph/mdb_RteConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace
{
struct OpenListFixture_t
{
    OpenListFixture_t()
    {
        // The buffer gets its full size before the search memory is laid out in it; resizing it
        // later could move it and leave the work area pointing at freed memory.
        buffer.resize(4000 * RTE_BLOCK_SIZE);
        EXPECT_EQ(
            rte_init_search_mem(&wa, buffer.data(), static_cast<std::uint32_t>(buffer.size())), 0);
    }
    std::uint8_t* Base() { return wa.heap.buffer; }
    // Gives a closed entry for labels to hang from. Its node id becomes the middle part of their
    // keys: a label at node 8 reached from node 1 over adjacency 3 has the key {8, 1, 3}.
    RTE_clist_entry_tag* Parent(std::uint32_t node)
    {
        RTE_clist_entry_tag* p = rte_alloc_closed_entry(&wa);
        p->base.node_id = node;
        p->base.set_list_state(RTE_LIST_CLOSED);
        return p;
    }
    // Takes a heap block and fills in a label, but neither inserts it nor links it to its parent;
    // that is left to the test. olist_cnt goes up here already, so it also counts labels that are
    // not in the treap yet.
    RTE_olist_entry_tag* Label(std::uint32_t node, RTE_clist_entry_tag* parent, std::uint32_t adj,
                               std::uint32_t cost, std::uint32_t estimate = 0,
                               std::uint32_t flags = 0)
    {
        auto* e = static_cast<RTE_olist_entry_tag*>(mdb_blk_heap_alloc(&wa.heap));
        // Clears the whole entry first, so that its tree and sibling links start at 0, which
        // stands for no entry.
        std::memset(e, 0, RTE_OLIST_ENTRY_SIZE);
        e->base.node_id = node;
        e->base.parent = rte_entry_offset(Base(), parent);
        e->base.set_adj_id(adj);
        e->base.cost = cost;
        e->estimate = estimate;
        e->flags = flags;
        ++wa.fwd.olist_cnt;
        return e;
    }
    // Checks key order, priority order and parent links; returns the entry count.
    std::uint32_t Check(const RTE_open_list_trp* list, std::uint32_t off, std::uint32_t parent)
    {
        if (off == 0)
            return 0;
        auto* e = static_cast<RTE_olist_entry_tag*>(rte_entry_at(Base(), off));
        // The root is checked against parent 0, every other entry against the offset it was
        // reached from.
        EXPECT_EQ(e->trp_parent, parent);
        for (std::uint32_t child : {e->trp_left, e->trp_right})
        {
            if (child == 0)
                continue;
            auto* c = static_cast<RTE_olist_entry_tag*>(rte_entry_at(Base(), child));
            // A child may equal its parent in priority but not in key: the left child's key must
            // be smaller and the right child's greater.
            EXPECT_GE(rte_olist_priority(c), rte_olist_priority(e));
            const int order =
                rte_seg_id_compare(rte_olist_key(Base(), c), rte_olist_key(Base(), e));
            EXPECT_EQ(order, child == e->trp_left ? -1 : 1);
        }
        return 1 + Check(list, e->trp_left, off) + Check(list, e->trp_right, off);
    }
    std::vector<std::uint8_t> buffer;
    RTE_wa_type wa{};
};
} // namespace

TEST(RteOpenList, TreapKeepsKeyAndPriorityOrderThroughInsertsAndRemoves)
{
    OpenListFixture_t f;
    RTE_open_list_trp* list = &f.wa.fwd.olist;
    RTE_clist_entry_tag* parents[3] = {f.Parent(7), f.Parent(9), nullptr};
    // The fixed seed lets a failure be repeated with the same program.
    std::mt19937 rng(5);
    std::vector<RTE_olist_entry_tag*> in;
    for (std::uint32_t i = 0; i < 600; ++i)
    {
        // 200 nodes, 3 parents and 4 adjacencies allow 2400 keys, so some of the 600 labels may
        // share one. About a quarter get the unbounded estimate.
        RTE_olist_entry_tag* e = f.Label(rng() % 200, parents[rng() % 3], rng() % 4, rng() % 50,
                                         rng() % 4 == 0 ? 0xFFFFFFFFu : rng() % 50);
        // Insert gives back the entry it was passed only if that one now stands in the list; a
        // label turned away is not expected in the later counts.
        if (RTE_open_list_insert(list, e) == e)
            in.push_back(e);
    }
    EXPECT_EQ(f.Check(list, list->root, 0), in.size());
    std::shuffle(in.begin(), in.end(), rng);
    for (std::size_t i = 0; i < in.size() / 2; ++i)
        RTE_open_list_remove(list, in[i]);
    in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(in.size() / 2));
    EXPECT_EQ(f.Check(list, list->root, 0), in.size());

    // In-order iteration visits every entry once, in key order, starting at the least key.
    std::sort(
        in.begin(), in.end(),
        [&](auto* a, auto* b)
        { return rte_seg_id_compare(rte_olist_key(f.Base(), a), rte_olist_key(f.Base(), b)) < 0; });
    RTE_open_list_iter it;
    RTE_open_list_init_iter(&it, list);
    RTE_open_list_start_iter_least(&it);
    for (RTE_olist_entry_tag* want : in)
    {
        ASSERT_EQ(RTE_open_list_get_iter(&it), want);
        RTE_open_list_incr_iter(&it);
    }
    // Stepping past the greatest key leaves the iterator at null, which is how loops over the list
    // end.
    EXPECT_EQ(RTE_open_list_get_iter(&it), nullptr);
    for (RTE_olist_entry_tag* e : in)
        RTE_open_list_remove(list, e);
    EXPECT_TRUE(RTE_open_list_is_empty(list));
}

TEST(RteOpenList, EqualPriorityStaysBelowAndUnboundedEstimateGoesLast)
{
    OpenListFixture_t f;
    RTE_open_list_trp* list = &f.wa.fwd.olist;
    // Both labels have priority 15, as 10 + 5 and as 5 + 10. The one inserted first stays at the
    // root, even though the other is cheaper so far.
    RTE_olist_entry_tag* first = f.Label(5, nullptr, RTE_NO_ADJ, 10, 5);
    RTE_olist_entry_tag* later = f.Label(6, nullptr, RTE_NO_ADJ, 5, 10);
    RTE_open_list_insert(list, first);
    RTE_open_list_insert(list, later);
    EXPECT_EQ(RTE_open_list_root(list), first);

    // cost + 0xFFFFFFFF would wrap to cost - 1 and jump to the front.
    RTE_olist_entry_tag* unbounded = f.Label(4, nullptr, RTE_NO_ADJ, 3, 0xFFFFFFFFu);
    EXPECT_EQ(rte_olist_priority(unbounded), 0xFFFFFFFFu);
    RTE_open_list_insert(list, unbounded);
    EXPECT_EQ(RTE_open_list_root(list), first);
    // Taking the root away brings up the next best priority: first the other 15, then the
    // unbounded label, although its cost of 3 is the lowest of all.
    RTE_open_list_remove(list, first);
    EXPECT_EQ(RTE_open_list_root(list), later);
    RTE_open_list_remove(list, later);
    EXPECT_EQ(RTE_open_list_root(list), unbounded);

    // Without an estimate the priority is the cost alone.
    unbounded->flags |= RTE_OFLAG_NO_ESTIMATE;
    // The flag changed the priority of a label that still stands in the treap, so the list is not
    // used after this.
    EXPECT_EQ(rte_olist_priority(unbounded), 3u);
}

TEST(RteOpenList, SearchModesAndFirstLabelOfANode)
{
    OpenListFixture_t f;
    RTE_open_list_trp* list = &f.wa.fwd.olist;
    RTE_clist_entry_tag* p = f.Parent(1);
    RTE_olist_entry_tag* a = f.Label(8, p, 3, 1);
    RTE_olist_entry_tag* b = f.Label(8, nullptr, RTE_NO_ADJ, 2);
    RTE_olist_entry_tag* c = f.Label(9, p, 0, 3);
    for (auto* e : {a, b, c})
        RTE_open_list_insert(list, e);
    const RTE_seg_id_type keyA{8, 1, 3};
    // In key order the labels are a {8, 1, 3}, then b, then c {9, 1, 0}: without a parent, b sorts
    // behind the label from node 1. EQ alone wants the exact key, LT and GT a strict neighbour,
    // and EQ joined to one of them falls back to the nearest key on that side. LT with GT finds
    // nothing.
    struct
    {
        RTE_seg_id_type key;
        std::uint8_t mode;
        RTE_olist_entry_tag* want;
    } const cases[] = {
        {keyA, UTL_TRP_EQ, a},
        {keyA, UTL_TRP_LT, nullptr},
        {keyA, UTL_TRP_GT, b},
        {keyA, UTL_TRP_LT | UTL_TRP_GT, nullptr},
        {{8, 1, 4}, UTL_TRP_EQ, nullptr},
        {{8, 1, 4}, UTL_TRP_EQ | UTL_TRP_LT, a},
        {{8, 1, 4}, UTL_TRP_EQ | UTL_TRP_GT, b},
        {{9, 1, 0}, UTL_TRP_GT, nullptr},
    };
    for (const auto& tc : cases)
        EXPECT_EQ(RTE_open_list_search(list, tc.key, tc.mode), tc.want)
            << tc.key.node_id << "/" << tc.key.prev_node_id << "/" << tc.key.adj_id << " mode "
            << int(tc.mode);
    EXPECT_EQ(RTE_open_list_search_least(list), a);
    EXPECT_EQ(rte_olist_find_first_node(&f.wa.fwd, 8), a);
    EXPECT_EQ(rte_olist_find_first_node(&f.wa.fwd, 7), nullptr);

    // A label reached from node 0 over adjacency 0 has the least key of its node: it is the
    // node's first, and a dearer label of that key is turned away by it.
    RTE_clist_entry_tag* zero = f.Parent(0);
    RTE_olist_entry_tag* z = f.Label(9, zero, 0, 4);
    RTE_open_list_insert(list, z);
    EXPECT_EQ(rte_olist_find_first_node(&f.wa.fwd, 9), z);
    EXPECT_EQ(RTE_olist_add_entry(&f.wa, &f.wa.fwd, f.Label(9, zero, 0, 5)), z);
    RTE_open_list_iter it;
    RTE_open_list_init_iter(&it, list);
    RTE_open_list_start_iter_node(&it, 9);
    EXPECT_EQ(RTE_open_list_get_iter(&it), z);
}

TEST(RteOpenList, AddEntryDuplicateRules)
{
    // The label already open reaches node 8 over adjacency 4 at cost 10. A tie goes to it, so a
    // rival needs 9 or less to replace it. A label over another link, or over the same link in the
    // other direction, is no rival and stands beside it even at cost 12.
    struct
    {
        const char* name;
        bool sameParent;
        std::uint32_t newAdj, newCost, newFlags;
        bool kept; // the new label stands in the list afterwards
    } const cases[] = {
        {"same key, same cost", true, 4, 10, 0, false},
        {"same key, dearer", true, 4, 11, 0, false},
        {"same key, cheaper", true, 4, 9, 0, true},
        {"same link and direction, other parent", false, 4, 10, 0, false},
        {"same link and direction, other parent, cheaper", false, 4, 9, 0, true},
        {"same link, opposite direction", false, 4, 12, RTE_OFLAG_LINK_DIR, true},
        {"other link", false, 5, 12, 0, true},
    };
    for (const auto& tc : cases)
    {
        SCOPED_TRACE(tc.name);
        OpenListFixture_t f;
        RTE_srch_wa_type* s = &f.wa.fwd;
        RTE_clist_entry_tag* p1 = f.Parent(1);
        RTE_clist_entry_tag* p2 = f.Parent(2);
        // Counts old and n as children of p1 in advance, because adding a label does not raise the
        // count. It therefore reads 2 below unless a replacement takes one off.
        p1->base.state = 2;
        RTE_olist_entry_tag* old = f.Label(8, p1, 4, 10);
        ASSERT_EQ(RTE_olist_add_entry(&f.wa, s, old), old);
        EXPECT_EQ(p1->base.first_child, rte_entry_offset(f.Base(), old));
        RTE_olist_entry_tag* n =
            f.Label(8, tc.sameParent ? p1 : p2, tc.newAdj, tc.newCost, 0, tc.newFlags);
        // Read after n has its block, so a rise by one can only be the block of the replaced
        // label.
        const std::uint32_t freeBefore = f.wa.heap.free_blocks;
        RTE_olist_entry_tag* got = RTE_olist_add_entry(&f.wa, s, n);
        EXPECT_EQ(got, tc.kept ? n : old);
        // A kept label replaces the old one if they share the key, or the link and direction; a
        // kept label over another link or direction does not.
        const bool replaced = tc.kept && (tc.sameParent || (tc.newAdj == 4 && tc.newFlags == 0));
        EXPECT_EQ(f.wa.heap.free_blocks, freeBefore + (replaced ? 1u : 0u));
        // A label that is turned away keeps its block and its place in olist_cnt, so the count
        // stays at 2. Disposing of it is up to the caller of RTE_olist_add_entry.
        EXPECT_EQ(s->olist_cnt, replaced ? 1u : 2u);
        EXPECT_EQ(p1->base.child_cnt(), replaced ? 1u : 2u);
        RTE_open_list_iter it;
        RTE_open_list_init_iter(&it, &s->olist);
        RTE_open_list_start_iter_node(&it, 8);
        std::uint32_t inList = 0;
        for (; RTE_open_list_get_iter(&it) != nullptr; RTE_open_list_incr_iter(&it))
            ++inList;
        EXPECT_EQ(inList, tc.kept && !replaced ? 2u : 1u);
        if (replaced)
        {
            EXPECT_EQ(rte_entry_at(f.Base(), (tc.sameParent ? p1 : p2)->base.first_child), n);
        }
    }
}

TEST(RteOpenList, ReleasingAFullJumpListDropsDuplicates)
{
    OpenListFixture_t f;
    RTE_srch_wa_type* s = &f.wa.fwd;
    RTE_clist_entry_tag* p = f.Parent(1);
    RTE_olist_entry_tag* present = f.Label(20, p, 0, 1);
    RTE_olist_entry_tag* cheapest = f.Label(21, p, 0, 1);
    ASSERT_EQ(RTE_olist_add_entry(&f.wa, s, present), present);
    ASSERT_EQ(RTE_olist_add_entry(&f.wa, s, cheapest), cheapest);
    p->base.state = 7;
    std::uint32_t jumps[15] = {};
    s->jump_list = jumps;
    for (std::uint32_t i = 0; i < 15; ++i)
    {
        // Two of them are beaten by labels already open.
        const std::uint32_t node = i < 2 ? 20 + i : 100 + i;
        RTE_olist_entry_tag* j = f.Label(node, p, 0, 5);
        // A waiting label has not been through RTE_olist_add_entry, so it must be put into its
        // parent's child chain by hand.
        rte_link_child(f.Base(), &j->base);
        jumps[i] = rte_entry_offset(f.Base(), j);
    }
    s->jump_cnt = 15;
    EXPECT_EQ(rte_add_bmap_jumps_to_open_list(&f.wa, s), 0);
    EXPECT_EQ(s->jump_cnt, 0);
    EXPECT_EQ(s->jumps_released, 1);
    // There were 17 labels, 2 open and 15 waiting. The jumps to nodes 20 and 21 cost 5 against an
    // open label of cost 1 with the same key, so both are dropped and 15 remain.
    EXPECT_EQ(s->olist_cnt, 15u);
    EXPECT_EQ(f.Check(&s->olist, s->olist.root, 0), 15u);
    for (std::uint32_t j : jumps)
        EXPECT_EQ(j, 0u);
    // Walks the sibling chain to see that the dropped labels were unlinked and the others not
    // linked a second time.
    std::uint32_t children = 0;
    for (std::uint32_t c = p->base.first_child; c != 0;
         c = static_cast<RTE_list_entry_base_tag*>(rte_entry_at(f.Base(), c))->next_sibling)
        ++children;
    EXPECT_EQ(children, 15u);
}

// The progress reports received: kind, node offset, cost and estimate of route node 1; the
// report after which the host cancels (0: never).
struct OpenTestReport_t
{
    std::uint8_t kind;
    std::uint32_t node, time, length;
    bool operator==(const OpenTestReport_t&) const = default;
};
// The callback records into these globals, so a test has to clear the list and set the limit
// before it starts a release.
std::vector<OpenTestReport_t> gOpenTestReports;
std::size_t gOpenTestCancelAfter = 0;

int OpenTestProgress(std::uint8_t kind, const MDB_rte_node_id_type* a, const MDB_rte_node_id_type*,
                     std::uint8_t, void*)
{
    gOpenTestReports.push_back(
        {kind, mdb_rte_node_ofs(a), static_cast<std::uint32_t>(a->time), a->length});
    // Returning 0 cancels and 1 carries on. The report has just been added, so the size is at
    // least 1 and a limit of 0 never matches.
    return gOpenTestReports.size() == gOpenTestCancelAfter ? 0 : 1;
}

TEST(RteOpenList, ReleasedJumpLabelsAreReportedUntilTheHostCancels)
{
    for (const bool quiet : {false, true})
    {
        OpenListFixture_t f;
        RTE_srch_wa_type* s = &f.wa.fwd;
        MDB_rte_cfg_type cfg{};
        cfg.quiet_progress = quiet ? 1 : 0;
        f.wa.cfg = &cfg;
        f.wa.node_id_shift = 24;
        f.wa.progress_cb = OpenTestProgress;
        gOpenTestReports.clear();
        gOpenTestCancelAfter = 2;
        RTE_clist_entry_tag* p = f.Parent(1);
        // Read when the parent already has its block, so later differences concern labels alone.
        const std::uint32_t freeAtStart = f.wa.heap.free_blocks;
        std::uint32_t jumps[4] = {};
        s->jump_list = jumps;
        for (std::uint32_t i = 0; i < 4; ++i)
        {
            RTE_olist_entry_tag* j = f.Label(100 + i, p, 0, 10 + i, 3);
            rte_link_child(f.Base(), &j->base);
            rte_child_cnt_incr(&p->base);
            jumps[i] = rte_entry_offset(f.Base(), j);
        }
        s->jump_cnt = 4;
        if (quiet)
        {
            // Quiet progress sends no reports, so the host gets no chance to cancel and all four
            // labels are opened.
            EXPECT_EQ(rte_add_bmap_jumps_to_open_list(&f.wa, s), 0);
            EXPECT_TRUE(gOpenTestReports.empty());
            EXPECT_EQ(s->olist_cnt, 4u);
            continue;
        }
        // The second report cancels: the two labels still waiting go.
        EXPECT_EQ(rte_add_bmap_jumps_to_open_list(&f.wa, s), 1);
        EXPECT_EQ(gOpenTestReports,
                  (std::vector<OpenTestReport_t>{{0, 100, 10, 3}, {0, 101, 11, 3}}));
        EXPECT_EQ(s->jump_cnt, 0);
        // Cancelling does not undo what was released: the two labels already reported stay open,
        // and only the waiting ones are freed. Of four blocks taken, two come back.
        EXPECT_EQ(s->olist_cnt, 2u);
        EXPECT_EQ(f.Check(&s->olist, s->olist.root, 0), 2u);
        EXPECT_EQ(p->base.child_cnt(), 2u);
        EXPECT_EQ(f.wa.heap.free_blocks, freeAtStart - 2);
        for (std::uint32_t j : jumps)
            EXPECT_EQ(j, 0u);
    }
}

TEST(RteOpenList, ReleaseFreesOpenAndWaitingLabels)
{
    OpenListFixture_t f;
    RTE_srch_wa_type* s = &f.wa.fwd;
    RTE_clist_entry_tag* p = f.Parent(1);
    const std::uint32_t freeAtStart = f.wa.heap.free_blocks;
    for (std::uint32_t node : {5u, 6u, 7u})
        ASSERT_NE(RTE_olist_add_entry(&f.wa, s, f.Label(node, p, 0, node)), nullptr);
    std::uint32_t jumps[2] = {};
    s->jump_list = jumps;
    RTE_olist_entry_tag* j = f.Label(9, p, 0, 1);
    rte_link_child(f.Base(), &j->base);
    jumps[0] = rte_entry_offset(f.Base(), j);
    s->jump_cnt = 1;
    // Has to free labels from two places, the three in the treap and the one that so far stands
    // only in the jump list.
    release_olist_entries(&f.wa, s);
    EXPECT_TRUE(RTE_open_list_is_empty(&s->olist));
    EXPECT_EQ(s->olist_cnt, 0u);
    EXPECT_EQ(s->jump_cnt, 0);
    EXPECT_EQ(jumps[0], 0u);
    EXPECT_EQ(p->base.first_child, 0u);
    // All four label blocks are back. The parent keeps its own, which was taken before the first
    // count.
    EXPECT_EQ(f.wa.heap.free_blocks, freeAtStart);
}

TEST(RteOpenList, PropagateLiftsALabelWhoseCostFellOnlyBelowItsParent)
{
    OpenListFixture_t f;
    RTE_open_list_trp* list = &f.wa.fwd.olist;
    RTE_olist_entry_tag* a = f.Label(5, nullptr, RTE_NO_ADJ, 10);
    RTE_olist_entry_tag* b = f.Label(6, nullptr, RTE_NO_ADJ, 20);
    RTE_open_list_insert(list, a);
    RTE_open_list_insert(list, b);
    // The cost is changed in place, which the treap cannot notice, so the propagate call has to
    // follow each time a cost is lowered.
    b->base.cost = 10; // equal: stays below
    RTE_open_list_propagate(list, b);
    EXPECT_EQ(RTE_open_list_root(list), a);
    b->base.cost = 9;
    RTE_open_list_propagate(list, b);
    EXPECT_EQ(RTE_open_list_root(list), b);
    // Lifting b changes the shape of the tree, not its key order: node 5 sorts before node 6, so a
    // becomes the left child and is still the least entry.
    EXPECT_EQ(b->trp_left, rte_entry_offset(f.Base(), a));
    EXPECT_EQ(RTE_open_list_search_least(list), a);
}
