/*
 * Holds the open labels of a route search in a treap: key order by segment id, heap order by
 * priority, so the root has the lowest priority value and the leftmost entry the least key.
 * Entries link by offset from one base, 0 meaning none. RTE_olist_add_entry settles duplicates
 * before it inserts, and the release of held-back jump labels goes through it too. Keys and
 * priorities are worked out from the labels on each use, so a linked entry must keep its key, and
 * a lowered priority needs RTE_open_list_propagate.
 */
#include "UNT/MDB/mdb_RteOpenList.h"

namespace
{
RTE_olist_entry_tag* OlistAt(const RTE_open_list_trp* list, std::uint32_t offset)
{
    return static_cast<RTE_olist_entry_tag*>(rte_entry_at(list->base, offset));
}

std::uint32_t OlistOff(const RTE_open_list_trp* list, const RTE_olist_entry_tag* e)
{
    return rte_entry_offset(list->base, e);
}

// Rotates e above its treap parent.
void OlistRotateUp(RTE_open_list_trp* list, RTE_olist_entry_tag* e)
{
    RTE_olist_entry_tag* p = OlistAt(list, e->trp_parent);
    const std::uint32_t eOff = OlistOff(list, e);
    const std::uint32_t pOff = OlistOff(list, p);
    // The subtree of e that lies between the two keys passes to p, so key order holds. e must have
    // a treap parent.
    if (p->trp_left == eOff)
    {
        p->trp_left = e->trp_right;
        if (RTE_olist_entry_tag* moved = OlistAt(list, e->trp_right))
            moved->trp_parent = pOff;
        e->trp_right = pOff;
    }
    else
    {
        p->trp_right = e->trp_left;
        if (RTE_olist_entry_tag* moved = OlistAt(list, e->trp_left))
            moved->trp_parent = pOff;
        e->trp_left = pOff;
    }
    // e takes over p's parent before that field is overwritten; without a grandparent e becomes
    // the root.
    e->trp_parent = p->trp_parent;
    p->trp_parent = eOff;
    if (RTE_olist_entry_tag* g = OlistAt(list, e->trp_parent))
    {
        if (g->trp_left == pOff)
            g->trp_left = eOff;
        else
            g->trp_right = eOff;
    }
    else
    {
        list->root = eOff;
    }
}

RTE_olist_entry_tag* OlistLeftmost(const RTE_open_list_trp* list, RTE_olist_entry_tag* e)
{
    while (e != nullptr && e->trp_left != 0)
        e = OlistAt(list, e->trp_left);
    return e;
}
} // namespace

std::uint32_t rte_olist_priority(const RTE_olist_entry_tag* e)
{
    if ((e->flags & RTE_OFLAG_NO_ESTIMATE) != 0)
        return e->base.cost;
    // The sum is capped instead of wrapping: cost 0xFFFFFFF0 with estimate 0x20 would wrap to 0x10
    // and move to the front, so it counts as 0xFFFFFFFF.
    const std::uint32_t f = e->base.cost + e->estimate;
    return f < e->base.cost ? 0xFFFFFFFFu : f;
}

// The previous node is read through the parent label, so the parent offset must be set before an
// insert and that label must stay alive while the entry is linked. A label without a parent gets
// RTE_NO_NODE.
RTE_seg_id_type rte_olist_key(const std::uint8_t* base, const RTE_olist_entry_tag* e)
{
    const auto* parent =
        e->base.parent == 0
            ? nullptr
            : reinterpret_cast<const RTE_list_entry_base_tag*>(base + e->base.parent);
    return {e->base.node_id, parent == nullptr ? RTE_NO_NODE : parent->node_id, e->base.adj_id()};
}

void RTE_open_list_init(RTE_open_list_trp* list, std::uint8_t* base)
{
    list->base = base;
    list->root = 0;
}

bool RTE_open_list_is_empty(const RTE_open_list_trp* list)
{
    return list->root == 0;
}

RTE_olist_entry_tag* RTE_open_list_root(const RTE_open_list_trp* list)
{
    return OlistAt(list, list->root);
}

RTE_olist_entry_tag* RTE_open_list_insert(RTE_open_list_trp* list, RTE_olist_entry_tag* entry)
{
    entry->trp_parent = entry->trp_left = entry->trp_right = 0;
    const RTE_seg_id_type key = rte_olist_key(list->base, entry);
    const std::uint32_t off = OlistOff(list, entry);
    RTE_olist_entry_tag* at = OlistAt(list, list->root);
    if (at == nullptr)
    {
        list->root = off;
        return entry;
    }
    for (;;)
    {
        const int c = rte_seg_id_compare(key, rte_olist_key(list->base, at));
        // A key already in the list wins: entry stays out, and the caller can tell by the
        // different pointer returned.
        if (c == 0)
            return at;
        // A reference to the child field itself, so storing off in it attaches the entry.
        std::uint32_t& link = c < 0 ? at->trp_left : at->trp_right;
        if (link == 0)
        {
            link = off;
            entry->trp_parent = OlistOff(list, at);
            break;
        }
        at = OlistAt(list, link);
    }
    RTE_open_list_propagate(list, entry);
    return entry;
}

// Moves an entry up only, so it suits a new entry or a lowered priority. Equal priorities do not
// rotate.
void RTE_open_list_propagate(RTE_open_list_trp* list, RTE_olist_entry_tag* entry)
{
    const std::uint32_t f = rte_olist_priority(entry);
    while (entry->trp_parent != 0 && f < rte_olist_priority(OlistAt(list, entry->trp_parent)))
        OlistRotateUp(list, entry);
}

// Sinks the entry to a leaf and cuts it off. The child with the lower priority rises each time,
// which keeps the heap order: of 40 and 55, 40 goes up and 55 ends up beneath it. The entry is not
// freed and olist_cnt is left alone.
void RTE_open_list_remove(RTE_open_list_trp* list, RTE_olist_entry_tag* entry)
{
    for (;;)
    {
        RTE_olist_entry_tag* l = OlistAt(list, entry->trp_left);
        RTE_olist_entry_tag* r = OlistAt(list, entry->trp_right);
        if (l == nullptr && r == nullptr)
            break;
        if (l == nullptr)
            OlistRotateUp(list, r);
        else if (r == nullptr || rte_olist_priority(l) < rte_olist_priority(r))
            OlistRotateUp(list, l);
        else
            OlistRotateUp(list, r);
    }
    const std::uint32_t off = OlistOff(list, entry);
    if (RTE_olist_entry_tag* p = OlistAt(list, entry->trp_parent))
    {
        if (p->trp_left == off)
            p->trp_left = 0;
        else
            p->trp_right = 0;
    }
    else
    {
        list->root = 0;
    }
    entry->trp_parent = 0;
}

RTE_olist_entry_tag* RTE_open_list_search(const RTE_open_list_trp* list, const RTE_seg_id_type& key,
                                          std::uint8_t mode)
{
    // These hold the nearest smaller and greater keys passed on the way down. With keys 10, 20 and
    // 30, GT on 20 turns right and gives 30, GT on 15 gives 20, and EQ alone on 15 gives null. If
    // LT and GT are both set, LT decides.
    RTE_olist_entry_tag* below = nullptr;
    RTE_olist_entry_tag* above = nullptr;
    RTE_olist_entry_tag* at = OlistAt(list, list->root);
    while (at != nullptr)
    {
        const int c = rte_seg_id_compare(key, rte_olist_key(list->base, at));
        if (c == 0)
        {
            if ((mode & UTL_TRP_EQ) != 0)
                return at;
            // A neighbour is wanted: it lies in the subtree on its side.
            at = OlistAt(list, (mode & UTL_TRP_LT) != 0 ? at->trp_left : at->trp_right);
            continue;
        }
        if (c < 0)
        {
            above = at;
            at = OlistAt(list, at->trp_left);
        }
        else
        {
            below = at;
            at = OlistAt(list, at->trp_right);
        }
    }
    if ((mode & UTL_TRP_LT) != 0)
        return below;
    if ((mode & UTL_TRP_GT) != 0)
        return above;
    return nullptr;
}

RTE_olist_entry_tag* RTE_open_list_search_least(const RTE_open_list_trp* list)
{
    return OlistLeftmost(list, OlistAt(list, list->root));
}

void RTE_open_list_init_iter(RTE_open_list_iter* it, const RTE_open_list_trp* list)
{
    it->list = list;
    it->cur = nullptr;
}

void RTE_open_list_start_iter_least(RTE_open_list_iter* it)
{
    it->cur = RTE_open_list_search_least(it->list);
}

void RTE_open_list_start_iter_node(RTE_open_list_iter* it, std::uint32_t nodeId)
{
    RTE_olist_entry_tag* e =
        RTE_open_list_search(it->list, {nodeId, 0, 0}, UTL_TRP_EQ | UTL_TRP_GT);
    // The key found may already belong to a later node, which means this node has no entry.
    it->cur = e != nullptr && e->base.node_id == nodeId ? e : nullptr;
}

RTE_olist_entry_tag* RTE_open_list_get_iter(const RTE_open_list_iter* it)
{
    return it->cur;
}

// Steps in key order, not by priority. It reads the links of the current entry, so that entry must
// not be removed before the step.
void RTE_open_list_incr_iter(RTE_open_list_iter* it)
{
    const RTE_open_list_trp* list = it->list;
    RTE_olist_entry_tag* e = it->cur;
    if (e == nullptr)
        return;
    if (e->trp_right != 0)
    {
        it->cur = OlistLeftmost(list, OlistAt(list, e->trp_right));
        return;
    }
    RTE_olist_entry_tag* p = OlistAt(list, e->trp_parent);
    // Climbs until it arrives from a left child; that ancestor is the successor. Past the greatest
    // key the climb ends in null.
    while (p != nullptr && p->trp_right == OlistOff(list, e))
    {
        e = p;
        p = OlistAt(list, e->trp_parent);
    }
    it->cur = p;
}

RTE_olist_entry_tag* rte_olist_find_first_node(const RTE_srch_wa_type* s, std::uint32_t nodeId)
{
    RTE_olist_entry_tag* e = RTE_open_list_search(&s->olist, {nodeId, 0, 0}, UTL_TRP_GT);
    return e != nullptr && e->base.node_id == nodeId ? e : nullptr;
}

RTE_olist_entry_tag* RTE_olist_add_entry(RTE_wa_type* wa, RTE_srch_wa_type* s,
                                         RTE_olist_entry_tag* entry)
{
    std::uint8_t* base = s->olist.base;
    const RTE_seg_id_type key = rte_olist_key(base, entry);
    RTE_open_list_iter it;
    RTE_open_list_init_iter(&it, &s->olist);
    it.cur = rte_olist_find_first_node(s, entry->base.node_id);
    for (; it.cur != nullptr && it.cur->base.node_id == key.node_id; RTE_open_list_incr_iter(&it))
    {
        RTE_olist_entry_tag* r = it.cur;
        const RTE_seg_id_type rKey = rte_olist_key(base, r);
        // Labels at one node also count as duplicates when they came from different nodes over the
        // same adjacency id in the same direction, such as labels at node 7 from nodes 3 and 4.
        const bool sameLink = key.adj_id != RTE_NO_ADJ && rKey.prev_node_id != key.prev_node_id &&
                              ((r->flags ^ entry->flags) & RTE_OFLAG_LINK_DIR) == 0 &&
                              rKey.adj_id == key.adj_id;
        if (rte_seg_id_compare(rKey, key) != 0 && !sameLink)
            continue;
        // On equal cost the older label stays. The new entry is then neither linked nor freed,
        // which is left to the caller.
        if (r->base.cost <= entry->base.cost)
            return r;
        // The costlier label gives up its place in the list, its share of the parent's child count
        // and its memory. The walk has to stop after this, since the iterator still points at the
        // freed label.
        RTE_open_list_remove(&s->olist, r);
        if (auto* parent =
                static_cast<RTE_list_entry_base_tag*>(rte_entry_at(base, r->base.parent)))
            rte_child_cnt_decr(parent);
        rte_unlink_child(base, &r->base);
        --s->olist_cnt;
        mdb_blk_heap_free(&wa->heap, r);
        break;
    }
    // olist_cnt is not raised here: the jump release below takes refused labels off it, so labels
    // are counted before they are offered.
    rte_link_child(base, &entry->base);
    RTE_open_list_insert(&s->olist, entry);
    return entry;
}

int rte_add_bmap_jumps_to_open_list(RTE_wa_type* wa, RTE_srch_wa_type* s)
{
    std::uint8_t* base = s->olist.base;
    s->jumps_released = 1;
    for (std::uint32_t i = 0; i < s->jump_cnt; ++i)
    {
        auto* label = static_cast<RTE_olist_entry_tag*>(rte_entry_at(base, s->jump_list[i]));
        s->jump_list[i] = 0;
        if (label == nullptr)
            continue;
        // An accepted label is linked to its parent again by RTE_olist_add_entry, so it first
        // leaves the sibling chain; otherwise it would be linked twice.
        rte_unlink_child(base, &label->base);
        if (RTE_olist_add_entry(wa, s, label) == label)
            continue;
        // Another label of equal or lower cost stands, so the refused one gives back its child
        // count, its place in olist_cnt and its memory.
        if (auto* parent =
                static_cast<RTE_list_entry_base_tag*>(rte_entry_at(base, label->base.parent)))
            rte_child_cnt_decr(parent);
        rte_unlink_child(base, &label->base);
        --s->olist_cnt;
        mdb_blk_heap_free(&wa->heap, label);
    }
    s->jump_cnt = 0;
    return 0;
}
