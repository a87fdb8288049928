/*
 * Manages the search's memory inside one caller-supplied buffer: the closed list's index lies at
 * the front and a block heap fills the rest. Closed entries share blocks, and a tree of partly
 * free blocks, whose nodes are kept in the free slots themselves, tells where the next entry can
 * go. Entries refer to each other by offset from the heap's start, with 0 for none, so moving an
 * entry means rewriting the offsets that name it. That is what lets blocks be packed and emptied.
 * rte_init_search_mem has to succeed before the other heap functions are used. The remaining
 * functions write entries to the log as fixed byte records.
 */
#include "UNT/MDB/route/mdb_RteSearchMem.h"

#include <cstddef>
#include <cstring>

// Orders by node, then previous node, then adjacency, so (5, 1, 9) comes before (5, 2, 0).
// Comparing instead of subtracting keeps the result right for ids that differ by more than a
// signed range.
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

void rte_child_cnt_incr(RTE_list_entry_base_tag* e)
{
    // The count shares the state word with other fields, so going past 7 would carry into them. It
    // therefore stops at 7, which means seven or more.
    if (e->child_cnt() < 7)
        ++e->state;
}

void rte_child_cnt_decr(RTE_list_entry_base_tag* e)
{
    const std::uint32_t n = e->child_cnt();
    // A count of 7 is never lowered, because the true number is no longer known: after nine
    // increments and nine decrements it still reads 7. A count of 0 is left alone so that no
    // borrow runs into the rest of the word.
    if (n >= 1 && n <= 6)
        --e->state;
}

int rte_init_search_mem(RTE_wa_type* wa, void* buffer, std::uint32_t size)
{
    // The index size depends on the whole buffer, and the heap receives what remains behind it.
    const std::uint32_t index = buffer != nullptr ? rte_clist_index_bytes(size) : 0;
    const int status = mdb_create_blk_heap(
        &wa->heap, buffer != nullptr ? static_cast<std::uint8_t*>(buffer) + index : nullptr,
        size - index, RTE_BLOCK_SIZE);
    if (status != 0)
        return status;
    rte_clist_index_init(&wa->clist_index, buffer, index, wa->heap.buffer_size);
    RTE_free_entry_init(&wa->free_slots, &wa->heap);
    wa->olist_entry_size = RTE_OLIST_ENTRY_SIZE;
    wa->clist_entry_size = RTE_CLIST_ENTRY_SIZE;
    wa->clist_per_block = RTE_CLIST_PER_BLOCK;
    // Sets aside a share of the blocks for closed entries, expressed in entries. If a block held 8
    // of them, 240 free blocks would give 240 * 8 / 24 = 80.
    wa->clist_reserve = wa->heap.free_blocks * RTE_CLIST_PER_BLOCK / (RTE_CLIST_PER_BLOCK + 16);
    wa->fwd.olist = {wa->heap.buffer, 0};
    wa->rev.olist = {wa->heap.buffer, 0};
    return 0;
}

// Returns a zeroed entry that is in no list yet, or null when a new block is needed and the heap
// has none.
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
            // The caller gets slot 0 of the new block; slot 1 holds the tree node for the whole
            // block, and used = 1 marks slot 0 as taken.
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
    // The slot may still hold a tree node or an old entry, so it is wiped before use.
    std::memset(slot, 0, RTE_CLIST_ENTRY_SIZE);
    return static_cast<RTE_clist_entry_tag*>(slot);
}

// The entry must already be out of every list and tree, since a tree node is written over its
// first bytes.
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
    std::memset(node, 0, sizeof(*node));
    // The insert returns the block's existing node if it has one; getting our own node back means
    // this is the first free slot of the block.
    _RTE_free_entry_t* held = RTE_free_entry_insert(&wa->free_slots, node);
    if (held == node)
    {
        // All slots but this one are in use. With 4 per block and slot 2 freed, the mask is 1111
        // without 0100, that is 1011.
        node->used = ((1u << RTE_CLIST_PER_BLOCK) - 1) & ~(1u << slot);
        return;
    }
    held->used &= ~(1u << slot);
    if ((held->used & 0xFFu) == 0)
    {
        // The node lies within the block that is about to be freed, so it must leave the tree
        // first.
        RTE_free_entry_remove(&wa->free_slots, held);
        mdb_blk_heap_free(&wa->heap, wa->heap.buffer + blockStart);
    }
}

namespace
{
// The state word of a slot given back by a release of every entry: list state 7, which no
// entry has, in bytes that a free slot's tree node leaves alone.
constexpr std::uint16_t gcSearchMemReleased = 0xFFFF;
static_assert(offsetof(RTE_list_entry_base_tag, state) >= sizeof(_RTE_free_entry_t));
} // namespace

// Prepares a release of all closed entries: it empties the free-slot tree and puts the released
// mark on each slot that held a node, for rte_release_closed_entry to read.
void rte_start_closed_release(RTE_wa_type* wa)
{
    // The tree is rotated into a list as it is walked (no parent links, no stack).
    std::uint8_t* base = wa->heap.buffer;
    std::uint32_t at = wa->free_slots.root;
    wa->free_slots.root = 0;
    while (at != 0)
    {
        auto* node = reinterpret_cast<_RTE_free_entry_t*>(base + at);
        if (node->left != 0)
        {
            const std::uint32_t left = node->left;
            auto* l = reinterpret_cast<_RTE_free_entry_t*>(base + left);
            // Rotates the left child above the node. If 5 has left child 3, and 3 has right child
            // 4, then 3 moves to the top with 5 on its right and 4 becomes the left child of 5.
            node->left = l->right;
            l->right = at;
            at = left;
            continue;
        }
        // No left child remains, so this node is next in order. The state lies behind the node's
        // bytes, so right can still be read after the write.
        reinterpret_cast<RTE_clist_entry_tag*>(node)->base.state = gcSearchMemReleased;
        at = node->right;
    }
}

// Works by marks instead of the free-slot tree: the block goes back to the heap when the last of
// its slots carries the mark. Links from other entries are not repaired, so it suits only a
// release of the whole list.
void rte_release_closed_entry(RTE_wa_type* wa, RTE_clist_entry_tag* entry)
{
    entry->base.state = gcSearchMemReleased;
    std::uint8_t* block = wa->heap.buffer + rte_entry_offset(wa->heap.buffer, entry) /
                                                RTE_BLOCK_SIZE * RTE_BLOCK_SIZE;
    for (std::uint32_t slot = 0; slot < RTE_CLIST_PER_BLOCK; ++slot)
        if (reinterpret_cast<const RTE_clist_entry_tag*>(block + slot * RTE_CLIST_ENTRY_SIZE)
                ->base.state != gcSearchMemReleased)
            return;
    mdb_blk_heap_free(&wa->heap, block);
}

// Puts the entry at the head of its parent's child list. It must not be in the list already:
// linking the current head again would make it its own sibling. The child count is not changed
// here.
void rte_link_child(std::uint8_t* base, RTE_list_entry_base_tag* entry)
{
    auto* parent = static_cast<RTE_list_entry_base_tag*>(rte_entry_at(base, entry->parent));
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
    // Walks the link fields instead of the entries, so removing the first child needs no special
    // case. An entry that is not in the list leaves the list as it is.
    std::uint32_t* link = &parent->first_child;
    while (*link != 0 && *link != self)
        link = &static_cast<RTE_list_entry_base_tag*>(rte_entry_at(base, *link))->next_sibling;
    if (*link == self)
        *link = entry->next_sibling;
    entry->next_sibling = 0;
}

// Moves a closed entry to a free slot and redirects the parent's child list, the children, the
// index and the bucket tree. Pointers the caller holds to the old slot are stale afterwards.
void rte_move_closed_entry(RTE_wa_type* wa, RTE_clist_entry_tag* from, RTE_clist_entry_tag* to)
{
    std::uint8_t* base = wa->heap.buffer;
    const std::uint32_t oldOff = rte_entry_offset(base, from);
    const std::uint32_t newOff = rte_entry_offset(base, to);
    // Has to come before the copy, while the old offset is still the one in the sibling chain.
    // Relinking puts the entry at the head, so the order among siblings may change.
    rte_unlink_child(base, &from->base);
    std::memmove(to, from, RTE_CLIST_ENTRY_SIZE);
    rte_clist_index_move(wa, from, to);
    rte_link_child(base, &to->base);
    for (std::uint32_t c = to->base.first_child; c != 0;)
    {
        auto* child = static_cast<RTE_list_entry_base_tag*>(rte_entry_at(base, c));
        child->parent = newOff;
        c = child->next_sibling;
    }
    if (auto* p = static_cast<RTE_clist_entry_tag*>(rte_entry_at(base, to->trp_parent)))
    {
        if (p->trp_left == oldOff)
            p->trp_left = newOff;
        else
            p->trp_right = newOff;
    }
    else
    {
        // Without a tree parent the entry is the root of a bucket. Both directions' tables are
        // tried, and the old offset shows which bucket is meant.
        for (RTE_srch_wa_type* s : {&wa->fwd, &wa->rev})
        {
            if (s->clist == nullptr)
                continue;
            RTE_closed_list_trp& bucket = s->clist[to->base.node_id & s->clist_mask];
            if (bucket.root == oldOff)
            {
                bucket.root = newOff;
                break;
            }
        }
    }
    for (std::uint32_t c : {to->trp_left, to->trp_right})
        if (auto* child = static_cast<RTE_clist_entry_tag*>(rte_entry_at(base, c)))
            child->trp_parent = newOff;
}

// Frees one partly used block by moving its entries into free slots elsewhere. Returns 0 when a
// block was gained and 2 when there was no candidate or no room.
int rte_clist_defrag_block(RTE_wa_type* wa)
{
    _RTE_free_entry_t* node = RTE_free_entry_search_greatest(&wa->free_slots);
    if (node == nullptr)
        return 2;
    // Taken out of the tree first, so that the search for target slots can't choose the block
    // being emptied.
    RTE_free_entry_remove(&wa->free_slots, node);
    std::uint8_t* base = wa->heap.buffer;
    const std::uint32_t blockStart = rte_entry_offset(base, node) / RTE_BLOCK_SIZE * RTE_BLOCK_SIZE;
    std::uint32_t used = node->used & 0xFFu;
    for (std::uint32_t slot = 0; slot < RTE_CLIST_PER_BLOCK; ++slot)
    {
        if ((used >> slot & 1) == 0)
            continue;
        void* to = rte_get_first_free_entry(&wa->free_slots, &wa->heap, RTE_CLIST_ENTRY_SIZE,
                                            RTE_CLIST_PER_BLOCK);
        if (to == nullptr)
        {
            // Slots already moved have their bits cleared, so the block returns to the tree with
            // more free slots than before and remains consistent.
            node->used = used;
            RTE_free_entry_insert(&wa->free_slots, node);
            return 2;
        }
        rte_move_closed_entry(
            wa,
            reinterpret_cast<RTE_clist_entry_tag*>(base + blockStart + slot * RTE_CLIST_ENTRY_SIZE),
            static_cast<RTE_clist_entry_tag*>(to));
        used &= ~(1u << slot);
    }
    mdb_blk_heap_free(&wa->heap, base + blockStart);
    return 0;
}

// Moves the entries of one block into the same slots of another, in one direction only. The target
// must hold no entries, and the source block is not returned to the heap here.
void swap_blocks(RTE_wa_type* wa, std::uint8_t* from, std::uint8_t* to)
{
    // A block without a tree node is full, so all slots count as used unless a node says
    // otherwise.
    std::uint32_t used = (1u << RTE_CLIST_PER_BLOCK) - 1;
    const auto* key = reinterpret_cast<const _RTE_free_entry_t*>(from);
    if (_RTE_free_entry_t* node = RTE_free_entry_search(&wa->free_slots, key, UTL_AVL_EXACT))
    {
        used = node->used & 0xFFu;
        RTE_free_entry_remove(&wa->free_slots, node);
    }
    for (std::uint32_t slot = 0; slot < RTE_CLIST_PER_BLOCK; ++slot)
    {
        auto* dst = reinterpret_cast<RTE_clist_entry_tag*>(to + slot * RTE_CLIST_ENTRY_SIZE);
        if ((used >> slot & 1) != 0)
            rte_move_closed_entry(
                wa, reinterpret_cast<RTE_clist_entry_tag*>(from + slot * RTE_CLIST_ENTRY_SIZE),
                dst);
    }
    // Registers the target's gaps only after the moves. With 4 slots and a mask of 1011, slots 0,
    // 1 and 3 are moved and slot 2 is then freed into the tree.
    for (std::uint32_t slot = 0; slot < RTE_CLIST_PER_BLOCK; ++slot)
        if ((used >> slot & 1) == 0)
            rte_free_closed_entry(
                wa, reinterpret_cast<RTE_clist_entry_tag*>(to + slot * RTE_CLIST_ENTRY_SIZE));
}

namespace
{
// Writes the lowest byte first whatever the host's byte order: 0x1234 in 2 bytes becomes 34 12.
// Returns the next free position, so calls can be chained.
std::uint8_t* SearchMemPut(std::uint8_t* out, std::uint32_t v, std::uint32_t bytes)
{
    for (std::uint32_t i = 0; i < bytes; ++i)
        *out++ = static_cast<std::uint8_t>(v >> (8 * i));
    return out;
}

// Produces 28 bytes: six words, the state and the elevation in 2 bytes each.
std::uint8_t* SearchMemPutHead(std::uint8_t* out, const RTE_list_entry_base_tag& h)
{
    for (std::uint32_t v : {h.node_id, h.adj_word, h.cost, h.parent, h.first_child, h.next_sibling})
        out = SearchMemPut(out, v, 4);
    out = SearchMemPut(out, h.state, 2);
    return SearchMemPut(out, static_cast<std::uint16_t>(h.elev), 2);
}
} // namespace

// Fills 52 bytes: the 28 of the head, five words, two single bytes and two zero bytes. Writing
// field by field keeps padding and undefined memory out of the record.
void rte_log_olist_entry(const RTE_olist_entry_tag* e, std::uint8_t out[RTE_OLIST_ENTRY_SIZE])
{
    std::uint8_t* p = SearchMemPutHead(out, e->base);
    for (std::uint32_t v : {e->flags, e->estimate, e->trp_parent, e->trp_left, e->trp_right})
        p = SearchMemPut(p, v, 4);
    p = SearchMemPut(p, e->in_turn, 1);
    p = SearchMemPut(p, e->rte_lvl, 1);
    SearchMemPut(p, 0, 2);
}

// Fills 40 bytes, the head and three words. The order is left, right, parent, whereas the open
// record puts the parent first.
void rte_log_clist_entry(const RTE_clist_entry_tag* e, std::uint8_t out[RTE_CLIST_ENTRY_SIZE])
{
    std::uint8_t* p = SearchMemPutHead(out, e->base);
    for (std::uint32_t v : {e->trp_left, e->trp_right, e->trp_parent})
        p = SearchMemPut(p, v, 4);
}

namespace
{
bool SearchMemLogging(const RTE_wa_type* wa)
{
    return wa->log != nullptr && wa->log->log != nullptr &&
           (wa->log->enabled & RTE_LOG_ENTRIES) != 0;
}

// Returns 1 when nothing is logged, otherwise whatever the log function answers.
int SearchMemLog(const RTE_wa_type* wa, std::uint8_t kind, const void* data, std::uint32_t length)
{
    if (!SearchMemLogging(wa))
        return 1;
    return wa->log->log(kind, data, length);
}
} // namespace

// Records are laid out only for a log that takes them: the search logs every entry it files.
int rte_log_olist_record(const RTE_wa_type* wa, const RTE_olist_entry_tag* e)
{
    if (!SearchMemLogging(wa))
        return 1;
    std::uint8_t out[RTE_OLIST_ENTRY_SIZE];
    rte_log_olist_entry(e, out);
    return SearchMemLog(wa, RTE_LOG_OLIST_ENTRY, out, sizeof out);
}

int rte_log_clist_record(const RTE_wa_type* wa, const RTE_clist_entry_tag* e)
{
    if (!SearchMemLogging(wa))
        return 1;
    std::uint8_t out[RTE_CLIST_ENTRY_SIZE];
    rte_log_clist_entry(e, out);
    return SearchMemLog(wa, RTE_LOG_CLIST_ENTRY, out, sizeof out);
}

// The record's kind carries the message; the four zero bytes are just a fixed payload.
int rte_log_list_marker(const RTE_wa_type* wa, std::uint8_t kind)
{
    const std::uint8_t zero[4] = {};
    return SearchMemLog(wa, kind, zero, sizeof zero);
}
