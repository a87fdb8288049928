/*
 * Manages the memory of the route search: a block heap over the caller's buffer, closed-list
 * entries cut from its blocks, and the parent and child links between entries. Links are offsets
 * from the heap's buffer, with 0 as the end of a child list. A block with free slots is tracked by
 * one node that lies inside a free slot and holds a bit mask of the slots in use.
 */
#include "UNT/MDB/mdb_RteSearchMem.h"

#include <cstring>

int rte_seg_id_compare(const RTE_seg_id_type& a, const RTE_seg_id_type& b)
{
    if (a.node_id != b.node_id)
        return a.node_id < b.node_id ? -1 : 1;
    if (a.prev_node_id != b.prev_node_id)
        return a.prev_node_id < b.prev_node_id ? -1 : 1;
    if (a.adj_id != b.adj_id)
        return a.adj_id < b.adj_id ? -1 : 1;
    return 0;
}

// The count stops at 7, and rte_child_cnt_decr leaves a 7 alone, because the true number is no
// longer known once the cap is reached.
void rte_child_cnt_incr(RTE_list_entry_base_tag* e)
{
    if (e->child_cnt() < 7)
        ++e->state;
}

void rte_child_cnt_decr(RTE_list_entry_base_tag* e)
{
    const std::uint32_t n = e->child_cnt();
    if (n >= 1 && n <= 6)
        --e->state;
}

int rte_init_search_mem(RTE_wa_type* wa, void* buffer, std::uint32_t size)
{
    const int status = mdb_create_blk_heap(&wa->heap, buffer, size, RTE_BLOCK_SIZE);
    if (status != 0)
        return status;
    // The heap has to exist first: the free-slot list and both open lists are set up on it.
    RTE_free_entry_init(&wa->free_slots, &wa->heap);
    wa->olist_entry_size = RTE_OLIST_ENTRY_SIZE;
    wa->clist_entry_size = RTE_CLIST_ENTRY_SIZE;
    wa->clist_per_block = RTE_CLIST_PER_BLOCK;
    wa->fwd.olist = {wa->heap.buffer, 0};
    wa->rev.olist = {wa->heap.buffer, 0};
    return 0;
}

RTE_clist_entry_tag* rte_alloc_closed_entry(RTE_wa_type* wa)
{
    void* slot = nullptr;
    if (RTE_free_entry_is_empty(&wa->free_slots))
    {
        auto* block = static_cast<std::uint8_t*>(mdb_blk_heap_alloc(&wa->heap));
        if (block == nullptr)
            return nullptr;
        slot = block;
        if (RTE_CLIST_PER_BLOCK > 1)
        {
            // The caller gets slot 0; slot 1 carries the block's free node, whose mask of 1 says
            // that slot 0 is taken.
            auto* node = reinterpret_cast<_RTE_free_entry_t*>(block + RTE_CLIST_ENTRY_SIZE);
            std::memset(node, 0, sizeof(*node));
            node->used = 1;
            RTE_free_entry_insert(&wa->free_slots, node);
        }
    }
    else
    {
        slot = rte_get_first_free_entry(&wa->free_slots, &wa->heap, RTE_CLIST_ENTRY_SIZE,
                                        RTE_CLIST_PER_BLOCK);
    }
    // A reused slot still holds old bytes, such as those of a free node, so it is cleared before
    // it is handed out.
    std::memset(slot, 0, RTE_CLIST_ENTRY_SIZE);
    return static_cast<RTE_clist_entry_tag*>(slot);
}

void rte_free_closed_entry(RTE_wa_type* wa, RTE_clist_entry_tag* entry)
{
    if (RTE_CLIST_PER_BLOCK < 2)
    {
        mdb_blk_heap_free(&wa->heap, entry);
        return;
    }
    const std::uint32_t offset = rte_entry_offset(wa->heap.buffer, entry);
    const std::uint32_t blockStart = offset / RTE_BLOCK_SIZE * RTE_BLOCK_SIZE;
    const std::uint32_t slot = (offset - blockStart) / RTE_CLIST_ENTRY_SIZE;
    auto* node = reinterpret_cast<_RTE_free_entry_t*>(entry);
    // This overwrites the entry, so rte_unlink_child, which reads its parent and sibling, has to
    // run before the free.
    std::memset(node, 0, sizeof(*node));
    _RTE_free_entry_t* held = RTE_free_entry_insert(&wa->free_slots, node);
    if (held == node)
    {
        // The block had no free node until now, so its other slots are all in use. With two slots,
        // freeing slot 1 gives 3 & ~2 = 1.
        node->used = ((1u << RTE_CLIST_PER_BLOCK) - 1) & ~(1u << slot);
        return;
    }
    held->used &= ~(1u << slot);
    if ((held->used & 0xFFu) == 0)
    {
        // The node lies within the block, so it must leave the list before the block goes back to
        // the heap.
        RTE_free_entry_remove(&wa->free_slots, held);
        mdb_blk_heap_free(&wa->heap, wa->heap.buffer + blockStart);
    }
}

void rte_link_child(std::uint8_t* base, RTE_list_entry_base_tag* entry)
{
    auto* parent = static_cast<RTE_list_entry_base_tag*>(rte_entry_at(base, entry->parent));
    // An entry that is its own parent is not linked, which would put it in its own child list.
    if (parent == nullptr || parent == entry)
        return;
    entry->next_sibling = parent->first_child;
    parent->first_child = rte_entry_offset(base, entry);
}

void rte_unlink_child(std::uint8_t* base, RTE_list_entry_base_tag* entry)
{
    auto* parent = static_cast<RTE_list_entry_base_tag*>(rte_entry_at(base, entry->parent));
    if (parent == nullptr)
        return;
    const std::uint32_t self = rte_entry_offset(base, entry);
    // Walking the address of the link rather than the entry lets the first child and a later
    // sibling be cut out by the same assignment. An entry that is not in the list leaves the list
    // as it was.
    std::uint32_t* link = &parent->first_child;
    while (*link != 0 && *link != self)
        link = &static_cast<RTE_list_entry_base_tag*>(rte_entry_at(base, *link))->next_sibling;
    if (*link == self)
        *link = entry->next_sibling;
    entry->next_sibling = 0;
}
