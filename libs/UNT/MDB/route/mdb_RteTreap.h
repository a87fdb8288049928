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
    for (;;)
    {
        const int c = CompareTo(base, key, &at->base);
        if (c == 0)
            return at;
        std::uint32_t& link = c < 0 ? at->trp_left : at->trp_right;
        if (link == 0)
        {
            link = off;
            entry->trp_parent = rte_entry_offset(base, at);
            break;
        }
        at = At<Entry>(base, link);
    }
    Propagate(base, root, entry, higher);
    return entry;
}

template <class Entry, class Higher>
void Remove(std::uint8_t* base, std::uint32_t* root, Entry* entry, Higher higher)
{
    for (;;)
    {
        Entry* l = At<Entry>(base, entry->trp_left);
        Entry* r = At<Entry>(base, entry->trp_right);
        if (l == nullptr && r == nullptr)
            break;
        RotateUp(base, root, l != nullptr && (r == nullptr || higher(l, r)) ? l : r);
    }
    const std::uint32_t off = rte_entry_offset(base, entry);
    if (Entry* p = At<Entry>(base, entry->trp_parent))
        (p->trp_left == off ? p->trp_left : p->trp_right) = 0;
    else
        *root = 0;
    entry->trp_parent = 0;
}

template <class Entry>
Entry* Search(std::uint8_t* base, std::uint32_t root, const RTE_seg_id_type& key, std::uint8_t mode)
{
    Entry* below = nullptr;
    Entry* above = nullptr;
    for (Entry* at = At<Entry>(base, root); at != nullptr;)
    {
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
