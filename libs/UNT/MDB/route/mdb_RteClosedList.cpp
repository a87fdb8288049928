/*
 * Keeps the settled labels of both search directions in treap buckets chosen by node, with an
 * index beside them for lookups, and frees memory when the shared heap runs short. An open label
 * is closed by copying it into a closed entry, which is then filed, replaces a dearer label of the
 * same key, or is dropped. Allocation falls back on defragmenting, on dropping dead ends and last
 * on pruning labels off the frontier's chains. Labels refer to each other by heap offset, and a
 * label's key includes its parent's node, so a changed parent also changes the key that a search
 * needs.
 */
#include "UNT/MDB/route/mdb_RteClosedList.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/route/mdb_RteClistIndex.h"
#include "UNT/MDB/route/mdb_RteMapCache.h"
#include "UNT/MDB/route/mdb_RteNodeAccess.h"
#include "UNT/MDB/route/mdb_RteProgress.h"
#include "UNT/MDB/route/mdb_RteTreap.h"

#include <algorithm>
#include <cstring>

namespace
{
std::uint8_t* ClistBase(const RTE_closed_list_trp* bucket)
{
    return bucket->owner->heap.buffer;
}

// The bucket's heap order as a function object, so that the treap's loops inline it.
struct ClistHigher_t
{
    // Among closed labels the one with fewer children ranks higher, so a childless one comes up to
    // the root, where rte_clist_prune_deadends looks for it. In the other states the child count
    // plays no part.
    bool operator()(const RTE_clist_entry_tag* a, const RTE_clist_entry_tag* b) const
    {
        const std::uint32_t sa = a->base.list_state(), sb = b->base.list_state();
        if (sa != sb)
            return sa < sb;
        return sa == RTE_LIST_CLOSED && a->base.child_cnt() < b->base.child_cnt();
    }
};
constexpr ClistHigher_t ClistHigher{};

// Takes the entry out of the bucket when it is filed there under its present key.
void ClistTakeOut(RTE_closed_list_trp* bucket, RTE_clist_entry_tag* entry)
{
    const RTE_seg_id_type key = rte_treap::KeyOf(ClistBase(bucket), &entry->base);
    if (RTE_closed_list_search(bucket, key, UTL_TRP_EQ) == entry)
        RTE_closed_list_remove(bucket, entry);
}

// The same for the direction's closed list.
void ClistTakeOut(RTE_wa_type* wa, RTE_srch_wa_type* s, RTE_clist_entry_tag* entry)
{
    if (RTE_clist_find_seg(wa, s, rte_treap::KeyOf(wa->heap.buffer, &entry->base)) == entry)
        rte_clist_remove_entry(wa, s, entry);
}

// Clears the parent of every label still below an entry that goes.
void ClistOrphanChildren(std::uint8_t* base, const RTE_list_entry_base_tag* entry)
{
    for (std::uint32_t c = entry->first_child; c != 0;)
    {
        auto* child = rte_treap::At<RTE_list_entry_base_tag>(base, c);
        c = child->next_sibling;
        child->parent = 0;
    }
}

// The seed bit of a label's state.
constexpr std::uint16_t gcClistSeedBit = 1u << 8;
} // namespace

bool rte_clist_higher(const RTE_clist_entry_tag* a, const RTE_clist_entry_tag* b)
{
    return ClistHigher(a, b);
}

// The owner gives the heap base that turns the bucket's offsets into entries, so it has to be set
// before any other call on the bucket.
void RTE_closed_list_init(RTE_closed_list_trp* bucket, RTE_wa_type* owner)
{
    bucket->owner = owner;
    bucket->root = 0;
}

bool RTE_closed_list_is_empty(const RTE_closed_list_trp* bucket)
{
    return bucket->root == 0;
}

// Returns the entry itself when it went in, or the label that has the key already. Callers compare
// the result with what they passed to learn whether it was filed.
RTE_clist_entry_tag* RTE_closed_list_insert(RTE_closed_list_trp* bucket, RTE_clist_entry_tag* entry)
{
    return rte_treap::Insert(ClistBase(bucket), &bucket->root, entry, ClistHigher);
}

RTE_clist_entry_tag* RTE_closed_list_search(const RTE_closed_list_trp* bucket,
                                            const RTE_seg_id_type& key, std::uint8_t mode)
{
    return rte_treap::Search<RTE_clist_entry_tag>(ClistBase(bucket), bucket->root, key, mode);
}

RTE_clist_entry_tag* RTE_closed_list_search_least(const RTE_closed_list_trp* bucket)
{
    return rte_treap::Leftmost(ClistBase(bucket),
                               rte_treap::At<RTE_clist_entry_tag>(ClistBase(bucket), bucket->root));
}

void RTE_closed_list_remove(RTE_closed_list_trp* bucket, RTE_clist_entry_tag* entry)
{
    rte_treap::Remove(ClistBase(bucket), &bucket->root, entry, ClistHigher);
}

// Restores the heap order after a label's rank has risen without a change of key, as when it loses
// a child. A label whose rank falls is removed and inserted again instead, as
// rte_clist_mark_solution does.
RTE_clist_entry_tag* RTE_closed_list_propagate(RTE_closed_list_trp* bucket,
                                               RTE_clist_entry_tag* entry)
{
    rte_treap::Propagate(ClistBase(bucket), &bucket->root, entry, ClistHigher);
    return entry;
}

void RTE_closed_list_init_iter(RTE_closed_list_iter* it, const RTE_closed_list_trp* list)
{
    it->list = list;
    it->cur = nullptr;
}

void RTE_closed_list_start_iter_least(RTE_closed_list_iter* it)
{
    it->cur = RTE_closed_list_search_least(it->list);
}

void RTE_closed_list_start_iter_node(RTE_closed_list_iter* it, RTE_clist_entry_tag* entry)
{
    it->cur = entry;
}

RTE_clist_entry_tag* RTE_closed_list_get_iter(const RTE_closed_list_iter* it)
{
    return it->cur;
}

// The step starts from the current entry's links, so that entry must still be in the list. Past
// the last label the cursor stays null.
void RTE_closed_list_incr_iter(RTE_closed_list_iter* it)
{
    if (it->cur != nullptr)
        it->cur = rte_treap::Next(ClistBase(it->list), it->cur);
}

// The mask picks the bucket from the node's low bits: with a mask of 255, node 1000 goes to bucket
// 232. A node's labels therefore share one bucket.
RTE_closed_list_trp* rte_clist_bucket(RTE_srch_wa_type* s, std::uint32_t nodeId)
{
    return &s->clist[nodeId & s->clist_mask];
}

// When the key is taken, the present label comes back and the new entry stays unfiled and in the
// caller's hands. The key is read through the parent, so the parent must be set before this call.
RTE_clist_entry_tag* rte_clist_add_entry(RTE_wa_type* wa, RTE_srch_wa_type* s,
                                         RTE_clist_entry_tag* entry)
{
    if (RTE_clist_entry_tag* present =
            rte_clist_index_find(wa, s, rte_treap::KeyOf(wa->heap.buffer, &entry->base)))
        return present;
    RTE_clist_entry_tag* filed =
        RTE_closed_list_insert(rte_clist_bucket(s, entry->base.node_id), entry);
    // After the treap, not before: when the index grows it files what it finds in the buckets and
    // does not add this label separately.
    if (filed == entry)
        rte_clist_index_add(wa, s, entry);
    return filed;
}

RTE_clist_entry_tag* RTE_clist_find_seg(RTE_wa_type* wa, RTE_srch_wa_type* s,
                                        const RTE_seg_id_type& key)
{
    return rte_clist_index_find(wa, s, key);
}

RTE_clist_entry_tag* RTE_clist_find_seg_in_lists(RTE_wa_type* wa, RTE_srch_wa_type* s,
                                                 RTE_closed_list_trp* buckets,
                                                 const RTE_seg_id_type& key)
{
    if (buckets == nullptr)
        return nullptr;
    // The index covers the direction's current buckets; any other bucket array is searched through
    // its treap.
    if (buckets == s->clist)
        return rte_clist_index_find(wa, s, key);
    return RTE_closed_list_search(&buckets[key.node_id & s->clist_mask], key, UTL_TRP_EQ);
}

RTE_clist_entry_tag* rte_clist_find_first_node(RTE_wa_type* wa, RTE_srch_wa_type* s,
                                               std::uint32_t nodeId)
{
    return rte_clist_index_next(wa, s, nodeId, nullptr);
}

RTE_clist_entry_tag* rte_clist_find_next_node(RTE_wa_type* wa, RTE_srch_wa_type* s,
                                              std::uint32_t nodeId, RTE_clist_entry_tag* label)
{
    return rte_clist_index_next(wa, s, nodeId, label);
}

// Takes the label out of both structures but does not free it, and leaves parent, siblings and
// children as they are for the caller to settle.
void rte_clist_remove_entry(RTE_wa_type* wa, RTE_srch_wa_type* s, RTE_clist_entry_tag* entry)
{
    rte_clist_index_remove(wa, s, entry);
    RTE_closed_list_remove(rte_clist_bucket(s, entry->base.node_id), entry);
    entry->trp_left = entry->trp_right = entry->trp_parent = 0;
}

// The key and the entry's place stay the same, so the index needs no change and the bucket
// functions are enough.
void rte_clist_mark_solution(RTE_wa_type*, RTE_srch_wa_type* s, RTE_clist_entry_tag* entry)
{
    entry->base.set_list_state(RTE_LIST_SOLUTION);
    // A later state sorts lower: take it out and put it back to restore the heap order.
    RTE_closed_list_trp* bucket = rte_clist_bucket(s, entry->base.node_id);
    RTE_closed_list_remove(bucket, entry);
    RTE_closed_list_insert(bucket, entry);
}

// Reads nothing of the entry but its parent offset, so a copy of a label that is already freed
// will do.
void rte_update_parent_child_cnt(RTE_wa_type* wa, RTE_srch_wa_type* s,
                                 const RTE_list_entry_base_tag* entry)
{
    auto* parent = rte_treap::At<RTE_clist_entry_tag>(wa->heap.buffer, entry->parent);
    if (parent == nullptr)
        return;
    rte_child_cnt_decr(&parent->base);
    // An open parent is in no bucket, so there is nothing to sift.
    if (parent->base.list_state() != RTE_LIST_OPEN && s->clist != nullptr)
        RTE_closed_list_propagate(rte_clist_bucket(s, parent->base.node_id), parent);
}

// Returns whether anything went, not how many. With all 0 it stops after one label, so that an
// allocation can be tried again at once. Dropping a label may leave its parent childless; the
// parent then rises in its own bucket and goes in this pass if that bucket is still to come or is
// the current one.
int rte_clist_prune_deadends(RTE_wa_type* wa, RTE_srch_wa_type* s, int all)
{
    std::uint8_t* base = wa->heap.buffer;
    int removed = 0;
    if (s->clist == nullptr)
        return 0;
    for (std::uint32_t b = 0; b <= s->clist_mask; ++b)
    {
        for (;;)
        {
            auto* root = rte_treap::At<RTE_clist_entry_tag>(base, s->clist[b].root);
            // If the root is no dead end, no other closed label of this bucket is one, by the heap
            // order.
            if (root == nullptr || root->base.list_state() != RTE_LIST_CLOSED ||
                root->base.child_cnt() != 0)
                break;
            rte_clist_remove_entry(wa, s, root);
            rte_unlink_child(base, &root->base);
            // A child count of 0 does not empty the child chain, so labels still linked here lose
            // their offset to the entry about to be freed.
            for (std::uint32_t c = root->base.first_child; c != 0;)
            {
                auto* child = rte_treap::At<RTE_list_entry_base_tag>(base, c);
                c = child->next_sibling;
                child->parent = 0;
                child->next_sibling = 0;
            }
            // Has to come before the entry is freed, as the parent offset is read from it.
            rte_update_parent_child_cnt(wa, s, &root->base);
            rte_free_closed_entry(wa, root);
            removed = 1;
            if (all == 0)
                return removed;
        }
    }
    return removed;
}

namespace
{
// Marks the top of a kept chain that does not end right below an anchor; release_clist_entries
// stops there.
constexpr std::uint16_t kClistFrontierBit = 1u << 7;
// The most labels kept above one frontier label.
constexpr std::uint32_t kClistFrontierWalk = 31;

// Searches the treap, not the index, so it also works on the scratch buckets and while the index
// is cleared.
bool ClistHolds(const RTE_closed_list_trp* bucket, const std::uint8_t* base,
                const RTE_clist_entry_tag* e)
{
    return RTE_closed_list_search(bucket, rte_treap::KeyOf(base, &e->base), UTL_TRP_EQ) == e;
}

// Keeps the chain of closed labels above one frontier label.
void ClistKeepChain(RTE_wa_type* wa, RTE_srch_wa_type* s, RTE_list_entry_base_tag* frontier)
{
    std::uint8_t* base = wa->heap.buffer;
    RTE_list_entry_base_tag* top = frontier;
    RTE_clist_entry_tag* prev = nullptr;
    bool prevInScratch = false;
    auto* at = rte_treap::At<RTE_clist_entry_tag>(base, frontier->parent);
    for (std::uint32_t step = 0; at != nullptr && step < kClistFrontierWalk; ++step)
    {
        RTE_closed_list_trp* own = rte_clist_bucket(s, at->base.node_id);
        RTE_closed_list_trp* scratch = &wa->clist_scratch[at->base.node_id & s->clist_mask];
        if (ClistHolds(own, base, at))
        {
            RTE_closed_list_remove(own, at);
            RTE_closed_list_insert(scratch, at);
            prevInScratch = false;
        }
        else if (ClistHolds(scratch, base, at))
        {
            // This label and the one below it were both kept by earlier climbs, so the one below
            // is not the top of a chain and loses the mark.
            if (prevInScratch && prev != nullptr)
                prev->base.state &= static_cast<std::uint16_t>(~kClistFrontierBit);
            prevInScratch = true;
        }
        else
        {
            break;
        }
        top = &at->base;
        prev = at;
        at = rte_treap::At<RTE_clist_entry_tag>(base, at->base.parent);
    }
    // A top right below an anchor has its whole path. Any other top is marked, and when nothing
    // above could be kept that is the frontier label itself.
    const auto* above = rte_treap::At<RTE_list_entry_base_tag>(base, top->parent);
    if (above == nullptr || above->list_state() != RTE_LIST_ANCHOR)
        top->state |= kClistFrontierBit;
}

// Clears the parent of a child of a dropped label; its key changes, so it is filed again: an
// open child in the open list, a closed one in the scratch buckets when it is kept there, else
// in the bucket being emptied (none while the whole list is released: it goes with its own
// bucket). A child whose new key is taken goes.
void ClistOrphan(RTE_wa_type* wa, RTE_srch_wa_type* s, RTE_closed_list_trp* emptied,
                 RTE_list_entry_base_tag* child)
{
    std::uint8_t* base = wa->heap.buffer;
    child->next_sibling = 0;
    if (child->list_state() == RTE_LIST_OPEN)
    {
        auto* open = reinterpret_cast<RTE_olist_entry_tag*>(child);
        // Taken out while its old parent still gives the old key; under the new key the search
        // would miss it.
        RTE_open_list_remove(&s->olist, open);
        child->parent = 0;
        // Without a parent, two labels of one node can end up with the same key; the one already
        // in the list stays.
        if (RTE_open_list_insert(&s->olist, open) != open)
        {
            --s->olist_cnt;
            mdb_blk_heap_free(&wa->heap, open);
        }
        return;
    }
    auto* closed = reinterpret_cast<RTE_clist_entry_tag*>(child);
    RTE_closed_list_trp* scratch = &wa->clist_scratch[child->node_id & s->clist_mask];
    const bool kept = ClistHolds(scratch, base, closed);
    // The list is being released whole, so this child will be met in its own bucket and needs no
    // filing.
    if (!kept && emptied == nullptr)
    {
        child->parent = 0;
        return;
    }
    // Decided before the parent is cleared, since the lookup uses the old key.
    RTE_closed_list_trp* from = kept ? scratch : rte_clist_bucket(s, child->node_id);
    const bool found = kept || ClistHolds(from, base, closed);
    if (found)
        RTE_closed_list_remove(from, closed);
    child->parent = 0;
    // A child that is not in scratch goes into the bucket being emptied, whatever its node, so
    // that the loop in rte_clist_prune_frontier still reaches it there.
    if (!found || RTE_closed_list_insert(kept ? scratch : emptied, closed) != closed)
        rte_free_closed_entry(wa, closed);
}

// Drops a label taken out of the bucket being emptied (none: the list is released whole); its
// children lose their parent.
void ClistDrop(RTE_wa_type* wa, RTE_srch_wa_type* s, RTE_closed_list_trp* emptied,
               RTE_clist_entry_tag* r)
{
    std::uint8_t* base = wa->heap.buffer;
    rte_unlink_child(base, &r->base);
    for (std::uint32_t c = r->base.first_child; c != 0;)
    {
        auto* child = rte_treap::At<RTE_list_entry_base_tag>(base, c);
        // Read first, because ClistOrphan clears the sibling link and may free the child.
        c = child->next_sibling;
        ClistOrphan(wa, s, emptied, child);
    }
    rte_free_closed_entry(wa, r);
}

bool ClistHasCheckpointChild(std::uint8_t* base, const RTE_clist_entry_tag* e)
{
    for (std::uint32_t c = e->base.first_child; c != 0;)
    {
        const auto* child = rte_treap::At<RTE_list_entry_base_tag>(base, c);
        if (child->list_state() == RTE_LIST_CHECKPOINT)
            return true;
        c = child->next_sibling;
    }
    return false;
}
} // namespace

// Works in three passes: the chains above open labels and jump labels move to the scratch buckets,
// the rest is taken root by root and kept or dropped, and the scratch roots become the direction's
// list. Mode 0 spares checkpoint labels and their closed parents; mode 1 does not. Returns 1 when
// a label was dropped.
int rte_clist_prune_frontier(RTE_wa_type* wa, RTE_srch_wa_type* s, int mode)
{
    if (s->clist == nullptr || wa->clist_scratch == nullptr)
        return 0;
    std::uint8_t* base = wa->heap.buffer;
    // Scratch uses the same mask as the list, so it must have at least as many buckets.
    for (std::uint32_t b = 0; b <= s->clist_mask; ++b)
        RTE_closed_list_init(&wa->clist_scratch[b], wa);
    // The list is rebuilt in the scratch buckets below, and filed again once it is back.
    rte_clist_index_clear(&wa->clist_index);

    RTE_open_list_iter it;
    RTE_open_list_init_iter(&it, &s->olist);
    for (RTE_open_list_start_iter_least(&it); it.cur != nullptr; RTE_open_list_incr_iter(&it))
        ClistKeepChain(wa, s, &it.cur->base);
    // Jump labels count as frontier too; an empty place in the jump list gives null and is
    // skipped.
    for (std::uint32_t i = 0; i < s->jump_cnt; ++i)
        if (auto* j = rte_treap::At<RTE_list_entry_base_tag>(base, s->jump_list[i]))
            ClistKeepChain(wa, s, j);

    int dropped = 0;
    for (std::uint32_t b = 0; b <= s->clist_mask; ++b)
    {
        RTE_closed_list_trp* bucket = &s->clist[b];
        while (auto* r = rte_treap::At<RTE_clist_entry_tag>(base, bucket->root))
        {
            RTE_closed_list_remove(bucket, r);
            const std::uint32_t state = r->base.list_state();
            // States above checkpoint stay in both modes and checkpoint itself in mode 0; the rest
            // goes unless the next test saves it.
            bool keep = state > RTE_LIST_CHECKPOINT || (state == RTE_LIST_CHECKPOINT && mode == 0);
            if (state == RTE_LIST_CLOSED && mode == 0 && ClistHasCheckpointChild(base, r))
            {
                // The label stays for its checkpoint child but is cut from its parent, which may
                // be dropped. It leaves the parent's child chain first, while the parent offset is
                // still there.
                rte_unlink_child(base, &r->base);
                r->base.parent = 0;
                keep = true;
            }
            // A label whose key is taken in scratch is refused there and dropped like the others.
            if (keep &&
                RTE_closed_list_insert(&wa->clist_scratch[r->base.node_id & s->clist_mask], r) == r)
                continue;
            ClistDrop(wa, s, bucket, r);
            // From here on rte_clist_close_root keeps no childless closed labels, and a release
            // stops at marked tops.
            s->pruned = 1;
            dropped = 1;
        }
    }
    // Copying the roots is enough, because the treap links are heap offsets and both arrays have
    // the same owner.
    for (std::uint32_t b = 0; b <= s->clist_mask; ++b)
        s->clist[b].root = wa->clist_scratch[b].root;
    // Has to follow the copying of the roots, since the index is filled from the list's own
    // buckets.
    rte_clist_index_rebuild(wa);
    return dropped;
}

namespace
{
// One step of the allocation ladder: defragment, else drop a dead end of this direction, else
// of the other. Whether anything was freed.
bool ClistFreeSomething(RTE_wa_type* wa, RTE_srch_wa_type* s)
{
    RTE_srch_wa_type* other = s == &wa->fwd ? &wa->rev : &wa->fwd;
    return rte_clist_defrag_block(wa) == 0 || rte_clist_prune_deadends(wa, s, 0) != 0 ||
           rte_clist_prune_deadends(wa, other, 0) != 0;
}

// Frontier pruning before any solution: direction prune_dir first, then the other (prune_dir
// toggled), mode 0 before mode 1. Whether anything was freed.
bool ClistPruneFrontiers(RTE_wa_type* wa)
{
    if (wa->sol_cnt != 0)
        return false;
    for (int mode : {0, 1})
    {
        for (int side = 0; side < 2; ++side)
        {
            RTE_srch_wa_type* s = wa->prune_dir == 0 ? &wa->fwd : &wa->rev;
            if (rte_clist_prune_frontier(wa, s, mode) != 0)
            {
                // The host may read that labels with checkpoint children went too.
                if (mode == 1 && wa->stats != nullptr)
                    wa->stats->prune_note |= 1u;
                return true;
            }
            // Toggled only after a side that freed nothing, so a side that paid off is tried first
            // again next time. Two fruitless sides bring it back, and mode 1 starts with the same
            // direction as mode 0.
            wa->prune_dir ^= 1;
        }
    }
    return false;
}
} // namespace

// Returns a zeroed entry, or null when each step of the ladder has failed. The steps can free or
// move closed entries, so pointers to labels held across this call may no longer be good.
RTE_olist_entry_tag* rte_alloc_olist_entry(RTE_wa_type* wa, RTE_srch_wa_type* s)
{
    void* block = mdb_blk_heap_alloc(&wa->heap);
    while (block == nullptr && ClistFreeSomething(wa, s))
        block = mdb_blk_heap_alloc(&wa->heap);
    if (block == nullptr && ClistPruneFrontiers(wa))
    {
        // Pruning gives back closed entries, two of which share a block, while an open entry takes
        // a whole one. Defragmenting joins the free halves.
        rte_clist_defrag_block(wa);
        block = mdb_blk_heap_alloc(&wa->heap);
    }
    if (block == nullptr)
        return nullptr;
    ++s->olist_cnt;
    std::memset(block, 0, RTE_OLIST_ENTRY_SIZE);
    if (wa->stats != nullptr)
        wa->stats->olist_peak =
            std::max(wa->stats->olist_peak, wa->fwd.olist_cnt + wa->rev.olist_cnt);
    return static_cast<RTE_olist_entry_tag*>(block);
}

// Leaves out defragmenting, since one free closed entry is enough here. It drops dead ends one by
// one, the reverse direction's only when the forward one has none, and prunes the frontiers once
// at the end.
RTE_clist_entry_tag* rte_alloc_closed_entry_aggressively(RTE_wa_type* wa)
{
    RTE_clist_entry_tag* e = rte_alloc_closed_entry(wa);
    while (e == nullptr && (rte_clist_prune_deadends(wa, &wa->fwd, 0) != 0 ||
                            rte_clist_prune_deadends(wa, &wa->rev, 0) != 0))
        e = rte_alloc_closed_entry(wa);
    if (e == nullptr && ClistPruneFrontiers(wa))
        e = rte_alloc_closed_entry(wa);
    return e;
}

namespace
{
// Lowers the cost and detour depth of every label below the new one, re-sifting open labels.
void ClistPropagateCost(RTE_wa_type* wa, RTE_srch_wa_type* s, RTE_clist_entry_tag* top,
                        std::uint32_t dcost, std::uint8_t ddepth)
{
    std::uint8_t* base = wa->heap.buffer;
    const std::uint32_t topOff = rte_entry_offset(base, top);
    std::uint32_t at = top->base.first_child;
    while (at != 0)
    {
        auto* e = rte_treap::At<RTE_list_entry_base_tag>(base, at);
        e->cost -= dcost;
        const auto depth = static_cast<std::uint8_t>((e->adj_word >> 24) - ddepth);
        // The top eight bits of the word hold the depth; RTE_NO_ADJ serves as the mask that keeps
        // the adjacency below them.
        e->adj_word = (e->adj_word & RTE_NO_ADJ) | std::uint32_t{depth} << 24;
        if (e->list_state() == RTE_LIST_OPEN)
            RTE_open_list_propagate(&s->olist, reinterpret_cast<RTE_olist_entry_tag*>(e));
        else if (e->list_state() == RTE_LIST_SOLUTION)
            propagate_solution_cost(wa, s == &wa->fwd, reinterpret_cast<RTE_clist_entry_tag*>(e),
                                    dcost);
        // Preorder: first child, else the next sibling of the nearest label that has one.
        if (e->first_child != 0)
        {
            at = e->first_child;
            continue;
        }
        // The climb ends at the top, so the top's own siblings are not touched. It relies on the
        // children naming the top as parent, so ClistMoveChildren has to run first.
        while (at != topOff && rte_treap::At<RTE_list_entry_base_tag>(base, at)->next_sibling == 0)
            at = rte_treap::At<RTE_list_entry_base_tag>(base, at)->parent;
        at = at == topOff ? 0 : rte_treap::At<RTE_list_entry_base_tag>(base, at)->next_sibling;
    }
}

// Gives every child of one entry to another.
void ClistMoveChildren(std::uint8_t* base, RTE_list_entry_base_tag* from,
                       RTE_list_entry_base_tag* to, std::uint32_t toOff)
{
    to->first_child = from->first_child;
    from->first_child = 0;
    for (std::uint32_t c = to->first_child; c != 0;)
    {
        auto* child = rte_treap::At<RTE_list_entry_base_tag>(base, c);
        child->parent = toOff;
        c = child->next_sibling;
    }
}
} // namespace

// Puts a cheaper label in the place of a settled one with the same key. An old cost of 900 against
// a new one of 850 takes 50 off each label below. The old entry is freed here, and linking the new
// one below its own parent is left to the caller.
RTE_clist_entry_tag* rte_replace_closed_entry(RTE_wa_type* wa, RTE_srch_wa_type* s,
                                              RTE_clist_entry_tag* old, RTE_clist_entry_tag* repl)
{
    std::uint8_t* base = wa->heap.buffer;
    const std::uint32_t dcost = old->base.cost - repl->base.cost;
    // Eight-bit arithmetic also carries a depth that grows: old 3 and new 5 give 254, and a child
    // at 4 becomes 4 - 254, which is 6 modulo 256.
    const auto ddepth =
        static_cast<std::uint8_t>((old->base.adj_word >> 24) - (repl->base.adj_word >> 24));
    // First, while the old entry's parent still gives its key; this also frees the key for the
    // replacement.
    rte_clist_remove_entry(wa, s, old);
    rte_update_parent_child_cnt(wa, s, &old->base);
    rte_unlink_child(base, &old->base);
    ClistMoveChildren(base, &old->base, &repl->base, rte_entry_offset(base, repl));
    if (old->base.list_state() == RTE_LIST_SOLUTION)
        propagate_solution_cost(wa, s == &wa->fwd, repl, dcost);
    ClistPropagateCost(wa, s, repl, dcost, ddepth);
    // The low three bits of the state hold the child count, which has to match the children just
    // taken over.
    repl->base.state = static_cast<std::uint16_t>((repl->base.state & ~7u) | old->base.child_cnt());
    rte_free_closed_entry(wa, old);
    return rte_clist_add_entry(wa, s, repl);
}

namespace
{
// The end of closing a label: the progress report (kind 1, the label's head and estimate) unless
// the configuration keeps progress quiet, and the count of closed labels. 1 when the host
// cancels.
int ClistClosed(RTE_wa_type* wa, const RTE_list_entry_base_tag& head, std::uint32_t estimate)
{
    int stop = 0;
    // Without a configuration, progress is reported.
    if (wa->progress_cb != nullptr && (wa->cfg == nullptr || wa->cfg->quiet_progress == 0))
        stop = rte_update_progress_with_base_entry(wa->progress_cb, wa->cb_data, wa->progress, 1,
                                                   wa->map_cache, wa->node_id_shift,
                                                   wa->heap.buffer, &head, estimate);
    if (wa->stats != nullptr)
        ++wa->stats->clist_entries;
    return stop;
}
} // namespace

// Closes an open label and frees it in each outcome, so the caller must not use it afterwards.
// Returns 2 when no closed entry could be had, 1 when the host cancels, else 0.
int rte_clist_close_root(RTE_wa_type* wa, RTE_srch_wa_type* s, RTE_olist_entry_tag* label)
{
    std::uint8_t* base = wa->heap.buffer;
    rte_unlink_child(base, &label->base);
    // Copied because the open entry is given back before the closed one is taken, so that its room
    // can serve the closed entry.
    const RTE_list_entry_base_tag head = label->base;
    const std::uint32_t estimate = label->estimate;
    const std::uint32_t labelOff = rte_entry_offset(base, label);
    RTE_open_list_remove(&s->olist, label);
    --s->olist_cnt;
    mdb_blk_heap_free(&wa->heap, label);

    // In a pruned list a childless closed label is not stored at all. Its parent's count falls
    // instead, which may make the parent a dead end in turn.
    if (head.list_state() == RTE_LIST_CLOSED && head.child_cnt() == 0 && s->pruned != 0)
    {
        rte_update_parent_child_cnt(wa, s, &head);
        return ClistClosed(wa, head, estimate);
    }
    RTE_clist_entry_tag* closed = rte_alloc_closed_entry(wa);
    if (closed == nullptr)
        return 2;
    closed->base = head;
    closed->base.next_sibling = 0;
    const auto* parent = rte_treap::At<RTE_list_entry_base_tag>(base, head.parent);
    // An arrival from another map has no adjacency that could be read in the label's own map. This
    // is settled before filing, as the adjacency is part of the key.
    if (parent != nullptr && !rte_same_map(parent->node_id, head.node_id, wa->node_id_shift))
        closed->base.set_adj_id(RTE_NO_ADJ);
    const std::uint32_t closedOff = rte_entry_offset(base, closed);
    for (std::uint32_t c = closed->base.first_child; c != 0;)
    {
        auto* child = rte_treap::At<RTE_list_entry_base_tag>(base, c);
        // The children still name the freed open entry as their parent and are pointed at the
        // closed one.
        if (child->parent == labelOff)
            child->parent = closedOff;
        c = child->next_sibling;
    }

    // Filed before it is linked below its parent, since a label that loses to the present one must
    // not appear in the parent's chain.
    RTE_clist_entry_tag* present = rte_clist_add_entry(wa, s, closed);
    if (present == closed)
    {
        rte_link_child(base, &closed->base);
        (void)rte_log_clist_record(wa, closed);
        return ClistClosed(wa, head, estimate);
    }
    // Only a dearer label is replaced: 500 gives way to 480, while an equal cost keeps the present
    // label.
    if (present->base.cost > closed->base.cost)
    {
        rte_replace_closed_entry(wa, s, present, closed);
        rte_link_child(base, &closed->base);
        if (rte_log_list_marker(wa, RTE_LOG_CLIST_REPLACED) == 0)
            (void)rte_log_clist_record(wa, closed);
        return ClistClosed(wa, head, estimate);
    }
    // The settled label is at least as cheap: the new one and its open children go.
    if (rte_log_list_marker(wa, RTE_LOG_CLIST_KEPT) == 0)
        (void)rte_log_clist_record(wa, closed);
    for (std::uint32_t c = closed->base.first_child; c != 0;)
    {
        auto* child = rte_treap::At<RTE_olist_entry_tag>(base, c);
        // Read before the child's block is freed.
        c = child->base.next_sibling;
        RTE_open_list_remove(&s->olist, child);
        --s->olist_cnt;
        mdb_blk_heap_free(&wa->heap, child);
    }
    // The closed entry never joined the list, so its parent counts one child fewer. No progress is
    // reported for it.
    rte_update_parent_child_cnt(wa, s, &head);
    rte_free_closed_entry(wa, closed);
    return 0;
}

// Reduces the direction to the path that ends in the solution's label and returns 1 if that path
// reaches an anchor. The path moves to the scratch buckets, the rest is dropped, and the path
// comes back. When the solution's label is not found, the list ends up empty and the result is 0.
int release_clist_entries(RTE_wa_type* wa, RTE_srch_wa_type* s)
{
    if (s->clist == nullptr || wa->clist_scratch == nullptr)
        return 0;
    std::uint8_t* base = wa->heap.buffer;
    for (std::uint32_t b = 0; b <= s->clist_mask; ++b)
        RTE_closed_list_init(&wa->clist_scratch[b], wa);
    const bool forward = s == &wa->fwd;
    const RTE_seg_id_type key{wa->sol_node, forward ? wa->sol_prev_node : wa->sol_next_node,
                              forward ? wa->sol_fwd_adj : wa->sol_rev_adj};
    // Looked up before the index is cleared below, after which nothing would be found.
    RTE_clist_entry_tag* at = RTE_clist_find_seg(wa, s, key);
    // The list is emptied below but for the path moved into the scratch buckets, and filed
    // again once that is back.
    rte_clist_index_clear(&wa->clist_index);
    bool complete = false;
    while (at != nullptr)
    {
        RTE_closed_list_remove(rte_clist_bucket(s, at->base.node_id), at);
        RTE_closed_list_insert(&wa->clist_scratch[at->base.node_id & s->clist_mask], at);
        auto* parent = rte_treap::At<RTE_clist_entry_tag>(base, at->base.parent);
        complete = at->base.list_state() == RTE_LIST_ANCHOR ||
                   (parent != nullptr && parent->base.list_state() == RTE_LIST_ANCHOR);
        // In a pruned list a marked label is the top of what was kept, so its parent is not
        // followed.
        if (s->pruned != 0 && (at->base.state & kClistFrontierBit) != 0)
            break;
        // The next round removes the label from its own bucket, so the climb goes on only to a
        // parent that is really filed there.
        at =
            parent != nullptr && ClistHolds(rte_clist_bucket(s, parent->base.node_id), base, parent)
                ? parent
                : nullptr;
    }
    // No bucket is named to ClistDrop, because children still in the list go when their own bucket
    // is cleared. Path labels are in scratch by now and are filed again there if they lose their
    // parent.
    for (std::uint32_t b = 0; b <= s->clist_mask; ++b)
        rte_treap::Clear<RTE_clist_entry_tag>(
            base, &s->clist[b].root, [&](RTE_clist_entry_tag* r) { ClistDrop(wa, s, nullptr, r); });
    for (std::uint32_t b = 0; b <= s->clist_mask; ++b)
        s->clist[b].root = wa->clist_scratch[b].root;
    rte_clist_index_rebuild(wa);
    // What is left is one unbroken path, so the list no longer counts as pruned.
    if (complete && s->pruned != 0)
        s->pruned = 0;
    return complete ? 1 : 0;
}

// Frees both directions' labels without mending parent or sibling links, since none of their
// holders stays. The index is emptied last and not rebuilt.
void rte_release_all_entries(RTE_wa_type* wa)
{
    rte_start_closed_release(wa);
    for (RTE_srch_wa_type* s : {&wa->fwd, &wa->rev})
    {
        release_olist_entries(wa, s);
        for (std::uint32_t b = 0; s->clist != nullptr && b <= s->clist_mask; ++b)
            rte_treap::Clear<RTE_clist_entry_tag>(wa->heap.buffer, &s->clist[b].root,
                                                  [wa](RTE_clist_entry_tag* e)
                                                  { rte_release_closed_entry(wa, e); });
    }
    rte_clist_index_clear(&wa->clist_index);
}

// Turns a chain of one direction round and hangs it below tail in the other's clist_prev buckets.
// With tail at node 1 and a chain from label at node 1 over node 2 to a top at node 3, the first
// entry becomes the arrival at 2 and the second the arrival at 3. Three labels make two links, so
// the top is left over and freed. Returns 0 when the chain ends at the goal or at a seed, else 1.
int rte_flip_reverse_entries(RTE_wa_type* wa, RTE_srch_wa_type* from, RTE_srch_wa_type* to,
                             RTE_clist_entry_tag* tail, RTE_clist_entry_tag* label)
{
    std::uint8_t* base = wa->heap.buffer;
    if (from->clist == nullptr || to->clist_prev == nullptr || tail == nullptr || label == nullptr)
        return 1;
    const auto prevBucket = [to](std::uint32_t nodeId)
    { return &to->clist_prev[nodeId & to->clist_mask]; };
    RTE_clist_entry_tag* cur = label;
    while (auto* parent = rte_treap::At<RTE_clist_entry_tag>(base, cur->base.parent))
    {
        // The entry now leads from its parent's node to the tail's.
        ClistTakeOut(wa, from, cur);
        rte_unlink_child(base, &cur->base);
        // Takes the parent's node before the next round changes that one in turn.
        cur->base.node_id = parent->base.node_id;
        cur->base.parent = rte_entry_offset(base, tail);
        rte_link_child(base, &cur->base);
        RTE_clist_entry_tag* present = nullptr;
        // Just the last link, the one below a top anchor, is checked for a label left in
        // clist_prev.
        if (parent->base.list_state() == RTE_LIST_ANCHOR && parent->base.parent == 0)
            present = RTE_closed_list_search(prevBucket(cur->base.node_id),
                                             rte_treap::KeyOf(base, &cur->base), UTL_TRP_EQ);
        if (present != nullptr && present != cur)
        {
            // The label an earlier pass left for this arrival stands for the flipped one.
            auto* presentParent = rte_treap::At<RTE_clist_entry_tag>(base, present->base.parent);
            // Taken out before its parent changes, since the lookup needs the old key.
            ClistTakeOut(prevBucket(present->base.node_id), present);
            rte_unlink_child(base, &present->base);
            // The label's former parent goes as well, unless it is the tail under which the label
            // is hung next.
            if (presentParent != nullptr && presentParent != tail)
            {
                ClistTakeOut(prevBucket(presentParent->base.node_id), presentParent);
                rte_unlink_child(base, &presentParent->base);
                ClistOrphanChildren(base, &presentParent->base);
                rte_free_closed_entry(wa, presentParent);
            }
            // The flipped entry was linked below tail a moment ago and has to leave that chain
            // before it is freed.
            rte_unlink_child(base, &cur->base);
            rte_free_closed_entry(wa, cur);
            present->base.parent = rte_entry_offset(base, tail);
            rte_link_child(base, &present->base);
            RTE_closed_list_insert(prevBucket(present->base.node_id), present);
            tail = present;
        }
        else
        {
            RTE_closed_list_insert(prevBucket(cur->base.node_id), cur);
            tail = cur;
        }
        cur = parent;
    }
    int result = 1;
    if (cur->base.list_state() == RTE_LIST_ANCHOR)
    {
        const std::uint32_t node = rte_node_in_map(cur->base.node_id, wa->node_id_shift);
        // The goal's nodes are compared with the number inside the map, without the map part.
        const bool onGoal =
            to->goal != nullptr && (node == to->goal->node1 || node == to->goal->node2);
        result = onGoal ? 0 : 1;
    }
    else
        result = (tail->base.state & gcClistSeedBit) != 0 ? 0 : 1;
    // The top goes; labels still below it lose their parent.
    ClistTakeOut(wa, from, cur);
    rte_unlink_child(base, &cur->base);
    ClistOrphanChildren(base, &cur->base);
    rte_free_closed_entry(wa, cur);
    return result;
}

namespace
{
// The adjacency by which a label arrived: from its parent's node over its link, read from the
// map of its node. 1 without parent, link, map or adjacency.
int ClistArrivingAdj(RTE_wa_type* wa, const RTE_list_entry_base_tag* label,
                     MDB_adj_node_info_type* adj)
{
    const auto* parent = rte_treap::At<RTE_list_entry_base_tag>(wa->heap.buffer, label->parent);
    if (parent == nullptr || label->adj_id() == RTE_NO_ADJ || wa->map_cache == nullptr)
        return MDB_STATUS_FAILURE;
    const std::uint32_t shift = wa->node_id_shift;
    MDB_rte_nod_wa_type* map =
        rte_get_map(wa->map_cache, static_cast<std::int16_t>(rte_node_map(label->node_id, shift)),
                    true, wa->stats);
    if (map == nullptr)
        return MDB_STATUS_FAILURE;
    return RTE_get_node_adjacency(wa->node_access, map, rte_node_in_map(parent->node_id, shift),
                                  rte_node_in_map(label->node_id, shift), label->adj_id(), false,
                                  adj);
}

// Open-entry flag fields taken from the arriving adjacency.
constexpr std::uint32_t gcClistSpeedCatShift = 5;
constexpr std::uint32_t gcClistAttr5Bit = 1u << 11;
// Three bits wide, 12 to 14, so the field ends right below the unit bit.
constexpr std::uint32_t gcClistLimitShift = 12;
constexpr std::uint32_t gcClistUnitBit = 1u << 15;
constexpr std::uint32_t gcClistKind8Bit = 1u << 16;
// Unlike the others this bit belongs to the label's state, not to the open entry's flags.
constexpr std::uint16_t gcClistReverseBit = 1u << 6;
} // namespace

// Gives the bearing of the link by which the label's parent was reached, that is, how travel came
// to the start of the label's own link. A result of 0 can also mean that there was no such link.
std::uint8_t get_in_bearing(RTE_wa_type* wa, const RTE_clist_entry_tag* label)
{
    std::uint8_t* base = wa->heap.buffer;
    const auto* entry = rte_treap::At<RTE_list_entry_base_tag>(base, label->base.parent);
    // A label at a map edge has no bearing of its own: its parent's parent arrived by road.
    if (entry != nullptr && !rte_same_map(entry->node_id, label->base.node_id, wa->node_id_shift))
        entry = rte_treap::At<RTE_list_entry_base_tag>(base, entry->parent);
    MDB_adj_node_info_type adj;
    if (entry == nullptr || ClistArrivingAdj(wa, entry, &adj) != MDB_STATUS_SUCCESS)
        return 0;
    return adj.bearing;
}

namespace
{
// Fills the open entry taken for a settled label from its arriving adjacency; false (the entry
// given back) when that cannot be read.
bool ClistReopenInto(RTE_wa_type* wa, bool forward, const RTE_clist_entry_tag* label,
                     RTE_olist_entry_tag* open)
{
    RTE_srch_wa_type* s = forward ? &wa->fwd : &wa->rev;
    open->base = label->base;
    MDB_adj_node_info_type adj;
    if (ClistArrivingAdj(wa, &label->base, &adj) != MDB_STATUS_SUCCESS)
    {
        --s->olist_cnt;
        mdb_blk_heap_free(&wa->heap, open);
        return false;
    }
    const std::uint32_t f = adj.adj_flags;
    const std::uint32_t attr = adj.link_attr;
    // Two three-bit fields of the flags compete and the larger wins: 2 in bits 11 to 13 and 5 in
    // bits 28 to 30 give 5.
    std::uint32_t flags = std::max(f >> 11 & 7u, f >> 28 & 7u);
    if (forward)
        flags |= RTE_OFLAG_FORWARD;
    flags |= (f >> 14 & 7u) << gcClistSpeedCatShift;
    if (f & 0x4u)
        flags |= RTE_OFLAG_LINK_DIR;
    if (attr & 0x20u)
        flags |= gcClistAttr5Bit;
    flags |= (attr & 7u) << gcClistLimitShift;
    if (attr & 0x8u)
        flags |= gcClistUnitBit;
    if ((attr >> 10 & 0x1Fu) == 8)
        flags |= gcClistKind8Bit;
    open->flags = flags;
    if (forward)
        open->base.state = static_cast<std::uint16_t>(open->base.state & ~gcClistReverseBit);
    else
        open->base.state = static_cast<std::uint16_t>(open->base.state | gcClistReverseBit);
    const std::uint8_t in = get_in_bearing(wa, label);
    // The difference wraps at 256, so a bearing of 10 after one of 250 is a turn of 16. The
    // reverse direction swaps the operands, as its links are travelled the other way.
    open->in_turn = static_cast<std::uint8_t>(forward ? adj.bearing - in : in - adj.bearing);
    return true;
}
} // namespace

// Null means that there was no memory or no readable adjacency; in both cases the caller has
// nothing to give back. The settled label is not changed.
RTE_olist_entry_tag* convert_clist_to_olist(RTE_wa_type* wa, bool forward,
                                            const RTE_clist_entry_tag* label)
{
    RTE_olist_entry_tag* open = rte_alloc_olist_entry(wa, forward ? &wa->fwd : &wa->rev);
    return open != nullptr && ClistReopenInto(wa, forward, label, open) ? open : nullptr;
}

// Brings the solution that rests on a label up to date after the label got cheaper by dcost, by
// evaluating it again through a temporary open entry.
void propagate_solution_cost(RTE_wa_type* wa, bool forward, RTE_clist_entry_tag* label,
                             std::uint32_t dcost)
{
    // A label without an adjacency cannot be evaluated again from the map, so at the solution's
    // node the saving is taken off the best cost directly.
    if (label->base.adj_id() == RTE_NO_ADJ)
    {
        if (label->base.node_id == wa->sol_node)
            wa->best_cost -= dcost;
        return;
    }
    if (wa->eval_solution == nullptr)
        return;
    // The subtree being re-costed is walked around this call: the temporary label is taken
    // straight from the heap, since pruning or defragmenting would move or free its entries.
    RTE_srch_wa_type* s = forward ? &wa->fwd : &wa->rev;
    auto* open = static_cast<RTE_olist_entry_tag*>(mdb_blk_heap_alloc(&wa->heap));
    if (open == nullptr)
        return;
    // The heap was called directly, so the count is raised here; the end of this method or a
    // failed ClistReopenInto lowers it again.
    ++s->olist_cnt;
    std::memset(open, 0, RTE_OLIST_ENTRY_SIZE);
    if (!ClistReopenInto(wa, forward, label, open))
        return;
    const std::uint8_t before = wa->sol_cnt;
    // Lowered first so that the test below can tell the outcome: 2 becomes 1, and the solution
    // stands if the evaluation brings the count back to 2.
    if (wa->sol_cnt != 0)
        --wa->sol_cnt;
    if (wa->eval_solution(wa, open, forward) == 0 && wa->sol_cnt != before)
    {
        // No solution through it any more: a settled label again, higher in its bucket.
        RTE_closed_list_trp* bucket = rte_clist_bucket(s, label->base.node_id);
        // A replacement from rte_replace_closed_entry is not in its bucket yet at this point; it
        // gets the new state but must not be sifted. The check comes before the state changes.
        const bool filed = ClistHolds(bucket, wa->heap.buffer, label);
        label->base.set_list_state(RTE_LIST_CLOSED);
        if (filed)
            RTE_closed_list_propagate(bucket, label);
    }
    // The temporary entry was not put in the open list here, so giving back its block and its
    // count is enough.
    --s->olist_cnt;
    mdb_blk_heap_free(&wa->heap, open);
}
