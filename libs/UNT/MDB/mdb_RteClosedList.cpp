/*
 * Holds the closed labels of a route search in hash buckets, each a treap in segment-key order
 * whose heap order follows list state and child count. The node-level calls pick a bucket from the
 * node id and pass on to the bucket-level calls, which run the shared treap code with one ranking
 * function. Links are offsets into the owner's heap buffer, 0 meaning none. Pruning looks at
 * bucket roots only, so a change to a state or child count has to be followed by a reordering of
 * the bucket.
 */
#include "UNT/MDB/mdb_RteClosedList.h"

#include "UNT/MDB/mdb_RteTreap.h"

namespace
{
std::uint8_t* ClistBase(const RTE_closed_list_trp* bucket)
{
    return bucket->owner->heap.buffer;
}

bool ClistHigher(const RTE_clist_entry_tag* a, const RTE_clist_entry_tag* b)
{
    return rte_clist_higher(a, b);
}
} // namespace

// The lower state value ranks higher, whatever the child counts. Counts decide only between two
// CLOSED entries: one with 0 children ranks above one with 2, while two SOLUTION entries rank
// equal.
bool rte_clist_higher(const RTE_clist_entry_tag* a, const RTE_clist_entry_tag* b)
{
    const std::uint32_t sa = a->base.list_state(), sb = b->base.list_state();
    if (sa != sb)
        return sa < sb;
    return sa == RTE_LIST_CLOSED && a->base.child_cnt() < b->base.child_cnt();
}

void RTE_closed_list_init(RTE_closed_list_trp* bucket, RTE_wa_type* owner)
{
    bucket->owner = owner;
    bucket->root = 0;
}

bool RTE_closed_list_is_empty(const RTE_closed_list_trp* bucket)
{
    return bucket->root == 0;
}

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

RTE_clist_entry_tag* RTE_closed_list_propagate(RTE_closed_list_trp* bucket,
                                               RTE_clist_entry_tag* entry)
{
    rte_treap::Propagate(ClistBase(bucket), &bucket->root, entry, ClistHigher);
    return entry;
}

RTE_closed_list_trp* rte_clist_bucket(RTE_srch_wa_type* s, std::uint32_t nodeId)
{
    // The mask keeps the low bits of the id, so different nodes can share a bucket: with a mask of
    // 7, nodes 5 and 13 both land in bucket 5.
    return &s->clist[nodeId & s->clist_mask];
}

RTE_clist_entry_tag* rte_clist_add_entry(RTE_wa_type*, RTE_srch_wa_type* s,
                                         RTE_clist_entry_tag* entry)
{
    return RTE_closed_list_insert(rte_clist_bucket(s, entry->base.node_id), entry);
}

RTE_clist_entry_tag* RTE_clist_find_seg(RTE_wa_type*, RTE_srch_wa_type* s,
                                        const RTE_seg_id_type& key)
{
    return RTE_closed_list_search(rte_clist_bucket(s, key.node_id), key, UTL_TRP_EQ);
}

RTE_clist_entry_tag* rte_clist_find_first_node(RTE_wa_type*, RTE_srch_wa_type* s,
                                               std::uint32_t nodeId)
{
    RTE_clist_entry_tag* e =
        RTE_closed_list_search(rte_clist_bucket(s, nodeId), {nodeId, 0, 0}, UTL_TRP_GT);
    // The next greater key may belong to another node of the same bucket, which counts as not
    // found.
    return e != nullptr && e->base.node_id == nodeId ? e : nullptr;
}

RTE_clist_entry_tag* rte_clist_find_next_node(RTE_wa_type* wa, RTE_srch_wa_type* s,
                                              std::uint32_t nodeId, RTE_clist_entry_tag* label)
{
    if (label == nullptr)
        return rte_clist_find_first_node(wa, s, nodeId);
    // Entries of one node are neighbours in key order, so the first successor with another node id
    // ends the walk. The label must still be in its bucket.
    RTE_clist_entry_tag* e = rte_treap::Next(wa->heap.buffer, label);
    return e != nullptr && e->base.node_id == nodeId ? e : nullptr;
}

void rte_clist_remove_entry(RTE_wa_type*, RTE_srch_wa_type* s, RTE_clist_entry_tag* entry)
{
    RTE_closed_list_remove(rte_clist_bucket(s, entry->base.node_id), entry);
    // The entry is not freed here; clearing its links leaves no stale offsets in it.
    entry->trp_left = entry->trp_right = entry->trp_parent = 0;
}

void rte_clist_mark_solution(RTE_wa_type*, RTE_srch_wa_type* s, RTE_clist_entry_tag* entry)
{
    entry->base.set_list_state(RTE_LIST_SOLUTION);
    // A later state sorts lower: take it out and put it back to restore the heap order.
    RTE_closed_list_trp* bucket = rte_clist_bucket(s, entry->base.node_id);
    RTE_closed_list_remove(bucket, entry);
    RTE_closed_list_insert(bucket, entry);
}

void rte_clist_child_dropped(RTE_wa_type* wa, RTE_srch_wa_type* s, std::uint32_t parentOffset)
{
    auto* parent = rte_treap::At<RTE_clist_entry_tag>(wa->heap.buffer, parentOffset);
    if (parent == nullptr)
        return;
    rte_child_cnt_decr(&parent->base);
    // An OPEN parent is in no bucket, so only its count changes; any other parent moves to its new
    // rank, where pruning can find it.
    if (parent->base.list_state() != RTE_LIST_OPEN)
        RTE_closed_list_propagate(rte_clist_bucket(s, parent->base.node_id), parent);
}

int rte_clist_prune_deadends(RTE_wa_type* wa, RTE_srch_wa_type* s, int all)
{
    std::uint8_t* base = wa->heap.buffer;
    int removed = 0;
    for (std::uint32_t b = 0; b <= s->clist_mask; ++b)
    {
        for (;;)
        {
            // If the root is CLOSED with children, every other CLOSED entry of the bucket has at
            // least as many, so no dead end is left among them.
            auto* root = rte_treap::At<RTE_clist_entry_tag>(base, s->clist[b].root);
            if (root == nullptr || root->base.list_state() != RTE_LIST_CLOSED ||
                root->base.child_cnt() != 0)
                break;
            RTE_closed_list_remove(&s->clist[b], root);
            rte_unlink_child(base, &root->base);
            // Children still on the chain lose their parent offset, which would otherwise lead
            // into the freed block. The next offset is read before it is cleared.
            for (std::uint32_t c = root->base.first_child; c != 0;)
            {
                auto* child = rte_treap::At<RTE_list_entry_base_tag>(base, c);
                c = child->next_sibling;
                child->parent = 0;
                child->next_sibling = 0;
            }
            // Copied out because the entry is freed before its parent is updated. A closed parent
            // that drops to 0 children can become the next root to go.
            const std::uint32_t parent = root->base.parent;
            rte_free_closed_entry(wa, root);
            rte_clist_child_dropped(wa, s, parent);
            removed = 1;
            if (all == 0)
                return removed;
        }
    }
    return removed;
}
