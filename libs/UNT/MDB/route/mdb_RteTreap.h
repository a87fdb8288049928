#pragma once
// The treap shared by the open list and the closed-list buckets: search-tree order by label
// key, heap order by a priority that the list supplies (Higher(a, b): a strictly before b).
// Entries are linked by 32-bit offsets from the heap's buffer (0: none). Nothing allocates.

#include "UNT/MDB/route/mdb_RteSearchMem.h"

namespace rte_treap
{
template <class Entry> Entry* At(std::uint8_t* base, std::uint32_t offset)
{
    return static_cast<Entry*>(rte_entry_at(base, offset));
}

// The key of an entry: its node, its parent's node (none: 0xFFFFFFFF) and its adjacency.
inline RTE_seg_id_type KeyOf(const std::uint8_t* base, const RTE_list_entry_base_tag* e)
{
    const auto* parent = e->parent == 0
                             ? nullptr
                             : reinterpret_cast<const RTE_list_entry_base_tag*>(base + e->parent);
    return {e->node_id, parent == nullptr ? RTE_NO_NODE : parent->node_id, e->adj_id()};
}

// Compares a key with an entry's key, reading the entry's parent only on equal nodes.
inline int CompareTo(const std::uint8_t* base, const RTE_seg_id_type& key,
                     const RTE_list_entry_base_tag* e)
{
    if (key.node_id != e->node_id)
        return key.node_id < e->node_id ? -1 : 1;
    const std::uint32_t prev =
        e->parent == 0
            ? RTE_NO_NODE
            : reinterpret_cast<const RTE_list_entry_base_tag*>(base + e->parent)->node_id;
    if (key.prev_node_id != prev)
        return key.prev_node_id < prev ? -1 : 1;
    const std::uint32_t adj = e->adj_id();
    if (key.adj_id != adj)
        return key.adj_id < adj ? -1 : 1;
    return 0;
}

template <class Entry> void RotateUp(std::uint8_t* base, std::uint32_t* root, Entry* e)
{
    auto* p = At<Entry>(base, e->trp_parent);
    const std::uint32_t eOff = rte_entry_offset(base, e);
    const std::uint32_t pOff = e->trp_parent;
    std::uint32_t& inner = p->trp_left == eOff ? e->trp_right : e->trp_left;
    (p->trp_left == eOff ? p->trp_left : p->trp_right) = inner;
    if (auto* moved = At<Entry>(base, inner))
        moved->trp_parent = pOff;
    inner = pOff;
    e->trp_parent = p->trp_parent;
    p->trp_parent = eOff;
    if (auto* g = At<Entry>(base, e->trp_parent))
        (g->trp_left == pOff ? g->trp_left : g->trp_right) = eOff;
    else
        *root = eOff;
}

template <class Entry, class Higher>
void Propagate(std::uint8_t* base, std::uint32_t* root, Entry* e, Higher higher)
{
    while (e->trp_parent != 0 && higher(e, At<Entry>(base, e->trp_parent)))
        RotateUp(base, root, e);
}

// Inserts as hanging the entry as a leaf and rotating it up past every ancestor of lower
// priority would: the entry takes the place of the highest such ancestor, whose subtree is
// split by the entry's key along the search path, so no entry is rotated.
template <class Entry, class Higher>
Entry* Insert(std::uint8_t* base, std::uint32_t* root, Entry* entry, Higher higher)
{
    entry->trp_parent = entry->trp_left = entry->trp_right = 0;
    const RTE_seg_id_type key = KeyOf(base, &entry->base);
    const std::uint32_t off = rte_entry_offset(base, entry);
    Entry* at = At<Entry>(base, *root);
    if (at == nullptr)
    {
        *root = off;
        return entry;
    }
    int c = 0;
    for (;;)
    {
        c = CompareTo(base, key, &at->base);
        if (c == 0)
            return at;
        const std::uint32_t next = c < 0 ? at->trp_left : at->trp_right;
        if (next == 0)
            break;
        at = At<Entry>(base, next);
    }
    // The highest of the ancestors, from the leaf's parent up, that the entry would pass.
    Entry* top = nullptr;
    for (Entry* x = at; x != nullptr && higher(entry, x); x = At<Entry>(base, x->trp_parent))
        top = x;
    if (top == nullptr)
    {
        (c < 0 ? at->trp_left : at->trp_right) = off;
        entry->trp_parent = rte_entry_offset(base, at);
        return entry;
    }
    const std::uint32_t topOff = rte_entry_offset(base, top);
    entry->trp_parent = top->trp_parent;
    if (Entry* g = At<Entry>(base, top->trp_parent))
        (g->trp_left == topOff ? g->trp_left : g->trp_right) = off;
    else
        *root = off;
    // The path below: entries of lesser keys go down the entry's left spine, greater ones down
    // its right spine, in their order on the path.
    std::uint32_t* lLink = &entry->trp_left;
    std::uint32_t* rLink = &entry->trp_right;
    std::uint32_t lParent = off, rParent = off;
    for (std::uint32_t cur = topOff; cur != 0;)
    {
        Entry* e = At<Entry>(base, cur);
        if (CompareTo(base, key, &e->base) > 0)
        {
            *lLink = cur;
            e->trp_parent = lParent;
            lParent = cur;
            lLink = &e->trp_right;
            cur = e->trp_right;
        }
        else
        {
            *rLink = cur;
            e->trp_parent = rParent;
            rParent = cur;
            rLink = &e->trp_left;
            cur = e->trp_left;
        }
    }
    *lLink = 0;
    *rLink = 0;
    return entry;
}

// Removes the entry as rotating it down would, each time lifting its child of higher priority
// (the right one on a tie), until it is a leaf: that joins its two subtrees along their facing
// spines, so the join relinks the spines' entries once each and rotates nothing.
template <class Entry, class Higher>
void Remove(std::uint8_t* base, std::uint32_t* root, Entry* entry, Higher higher)
{
    const std::uint32_t off = rte_entry_offset(base, entry);
    std::uint32_t parent = entry->trp_parent;
    Entry* p = At<Entry>(base, parent);
    std::uint32_t* link = p == nullptr ? root : p->trp_left == off ? &p->trp_left : &p->trp_right;
    std::uint32_t l = entry->trp_left, r = entry->trp_right;
    while (l != 0 && r != 0)
    {
        Entry* le = At<Entry>(base, l);
        Entry* re = At<Entry>(base, r);
        Entry* up = higher(le, re) ? le : re;
        const std::uint32_t upOff = up == le ? l : r;
        *link = upOff;
        up->trp_parent = parent;
        parent = upOff;
        if (up == le)
        {
            link = &le->trp_right;
            l = le->trp_right;
        }
        else
        {
            link = &re->trp_left;
            r = re->trp_left;
        }
    }
    const std::uint32_t rest = l != 0 ? l : r;
    *link = rest;
    if (Entry* e = At<Entry>(base, rest))
        e->trp_parent = parent;
    entry->trp_parent = entry->trp_left = entry->trp_right = 0;
}

template <class Entry>
Entry* Search(std::uint8_t* base, std::uint32_t root, const RTE_seg_id_type& key, std::uint8_t mode)
{
    Entry* below = nullptr;
    Entry* above = nullptr;
    for (Entry* at = At<Entry>(base, root); at != nullptr;)
    {
        // The walk waits on memory: both children are fetched while this entry is compared.
        __builtin_prefetch(base + at->trp_left);
        __builtin_prefetch(base + at->trp_right);
        const int c = CompareTo(base, key, &at->base);
        if (c < 0)
        {
            above = at;
            at = At<Entry>(base, at->trp_left);
        }
        else if (c > 0)
        {
            below = at;
            at = At<Entry>(base, at->trp_right);
        }
        else if ((mode & UTL_TRP_EQ) != 0)
            return at;
        else
            // On equality a neighbour lies in the subtree on its side.
            at = At<Entry>(base, (mode & UTL_TRP_LT) != 0 ? at->trp_left : at->trp_right);
    }
    if ((mode & UTL_TRP_LT) != 0)
        return below;
    return (mode & UTL_TRP_GT) != 0 ? above : nullptr;
}

// Empties the treap and hands each entry to drop once nothing in the treap leads to it any
// more, after the entries below it: every link is followed down and back up once, where
// removing the root time after time would join two spines each time. Drop may free the entry.
template <class Entry, class Drop> void Clear(std::uint8_t* base, std::uint32_t* root, Drop drop)
{
    Entry* at = At<Entry>(base, *root);
    *root = 0;
    while (at != nullptr)
    {
        std::uint32_t* down = at->trp_left != 0 ? &at->trp_left : &at->trp_right;
        if (*down != 0)
        {
            Entry* child = At<Entry>(base, *down);
            *down = 0;
            at = child;
            continue;
        }
        Entry* up = At<Entry>(base, at->trp_parent);
        at->trp_parent = 0;
        drop(at);
        at = up;
    }
}

template <class Entry> Entry* Leftmost(std::uint8_t* base, Entry* e)
{
    while (e != nullptr && e->trp_left != 0)
        e = At<Entry>(base, e->trp_left);
    return e;
}

// The in-order successor, or null.
template <class Entry> Entry* Next(std::uint8_t* base, Entry* e)
{
    if (e->trp_right != 0)
        return Leftmost(base, At<Entry>(base, e->trp_right));
    Entry* p = At<Entry>(base, e->trp_parent);
    while (p != nullptr && p->trp_right == rte_entry_offset(base, e))
    {
        e = p;
        p = At<Entry>(base, e->trp_parent);
    }
    return p;
}
} // namespace rte_treap
