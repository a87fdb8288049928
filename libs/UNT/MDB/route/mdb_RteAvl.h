#pragma once
// The ordered set of closed-entry blocks that have a free slot: an AVL tree whose nodes live in
// a free slot of their block, keyed by the block's index in the block heap. Links are 32-bit
// offsets from the heap's buffer (0: none, since block 0 always holds the heap's bitmap), so a
// node is 16 bytes on every build. Nothing here allocates.

#include "UNT/MDB/core/mdb_BlockHeap.h"

#include <cstdint>

struct _RTE_free_entry_t
{
    // Byte 0: the block's used slots (bit i = slot i).
    std::uint32_t used;
    std::uint32_t left, right;
    // -1 left subtree taller, 0 equal, +1 right subtree taller.
    std::int32_t balance;
};
static_assert(sizeof(_RTE_free_entry_t) == 16);

struct RTE_free_entry_avl
{
    mdb_blk_heap_wa_type* heap;
    std::uint32_t root;
};

// Search modes (bits): exact match; greatest entry below the key; least entry above the key.
// With the exact bit and a neighbour bit the exact entry wins when present; below wins over
// above.
enum UTL_avl_search_type : std::uint8_t
{
    UTL_AVL_EXACT = 1,
    UTL_AVL_BELOW = 2,
    UTL_AVL_ABOVE = 4,
};

void RTE_free_entry_init(RTE_free_entry_avl* tree, mdb_blk_heap_wa_type* heap);
bool RTE_free_entry_is_empty(const RTE_free_entry_avl* tree);
// The entry, or the entry already in the tree for its block (nothing inserted then).
_RTE_free_entry_t* RTE_free_entry_insert(RTE_free_entry_avl* tree, _RTE_free_entry_t* entry);
// The removed entry, or null when its block has no entry in the tree.
_RTE_free_entry_t* RTE_free_entry_remove(RTE_free_entry_avl* tree, _RTE_free_entry_t* entry);
_RTE_free_entry_t* RTE_free_entry_search(const RTE_free_entry_avl* tree,
                                         const _RTE_free_entry_t* key, std::uint8_t mode);
_RTE_free_entry_t* RTE_free_entry_search_least(const RTE_free_entry_avl* tree);
_RTE_free_entry_t* RTE_free_entry_search_greatest(const RTE_free_entry_avl* tree);
// One single or double rotation of a subtree whose root's balance is +-2; the new subtree root.
std::uint32_t RTE_free_entry_balance(RTE_free_entry_avl* tree, std::uint32_t root);

// A free slot of the lowest block in the tree (slots of slot_size bytes, slots_per_block of
// them, at most 8): the highest clear slot other than the tree entry's own, which goes last
// (and leaves the tree). Null when the tree is empty.
void* rte_get_first_free_entry(RTE_free_entry_avl* tree, mdb_blk_heap_wa_type* heap,
                               std::uint32_t slot_size, std::uint32_t slots_per_block);
