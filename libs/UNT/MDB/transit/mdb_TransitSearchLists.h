#pragma once
// The lists of the transit journey search. Each search direction keeps its states (entries) in
// an open list and a closed list. The open list is a binary heap by priority (cost + estimate,
// then cost, then insertion order: the cheapest entry first) beside an AVL tree by entry key
// that finds a state already open; the closed list is an AVL tree by the same key whose
// balance factor lives in the entry's estimate field. Entries are blocks of the search's block
// heap; the lists only link them and never allocate (the heap's slot array is the caller's).

#include "UNT/MDB/core/mdb_BlockHeap.h"
#include "UNT/MDB/route/mdb_RteAvl.h"

#include <cstdint>

// One search state.
struct _rte_multi_entry_type
{
    // The node within its map in the low map_shift bits, the map's cache index above them.
    std::uint32_t node_key;
    // The link, line or access record by which the node was reached.
    std::uint32_t via_id;
    std::uint32_t flags;
    std::uint16_t cost;
    // Seconds from the search's start (arrive-by: before the arrival time).
    std::uint16_t elapsed;
    // Metres walked.
    std::uint16_t walk_dist;
    // Open: estimated seconds to the other end. Closed: the AVL balance (-1, 0, +1).
    std::uint16_t estimate;
    // Open: the insertion number, which orders equal priorities.
    std::uint32_t open_seq;
    _rte_multi_entry_type* pred;
    _rte_multi_entry_type* left;
    _rte_multi_entry_type* right;
    // Open: the entry's slot in the open list's heap, and its balance in the key tree.
    std::uint32_t open_slot;
    std::int32_t open_balance;
};

// Fields of an entry's flags: the lowest bit and the width.
struct rte_multi_flag_field_type
{
    std::uint8_t shift;
    std::uint8_t width;
};
constexpr rte_multi_flag_field_type gcRteMultiClosed{0, 1};
// 0 station entrance, 1 access node, 2 transit stop, 3 road node.
constexpr rte_multi_flag_field_type gcRteMultiKind{2, 2};
constexpr rte_multi_flag_field_type gcRteMultiUsedTransit{4, 1};
constexpr rte_multi_flag_field_type gcRteMultiLinkSide{5, 1};
// Entries made from this one still open or closed; 31: saturated, no longer counted.
constexpr rte_multi_flag_field_type gcRteMultiOpenChildren{6, 5};
constexpr rte_multi_flag_field_type gcRteMultiEntranceSide{11, 1};
constexpr rte_multi_flag_field_type gcRteMultiEntranceSideKnown{12, 1};
constexpr rte_multi_flag_field_type gcRteMultiLinkType{13, 3};
constexpr rte_multi_flag_field_type gcRteMultiMode{16, 5};
constexpr rte_multi_flag_field_type gcRteMultiWaited{21, 1};
constexpr rte_multi_flag_field_type gcRteMultiTransfers{22, 8};
constexpr rte_multi_flag_field_type gcRteMultiLastDeparture{30, 1};
constexpr rte_multi_flag_field_type gcRteMultiDayEnd{31, 1};
constexpr std::uint32_t gcRteMultiChildrenSaturated = 31;

constexpr std::uint32_t rte_multi_get_flag(const _rte_multi_entry_type* e,
                                           rte_multi_flag_field_type f)
{
    return e->flags >> f.shift & ((1u << f.width) - 1u);
}
constexpr void rte_multi_set_flag(_rte_multi_entry_type* e, rte_multi_flag_field_type f,
                                  std::uint32_t value)
{
    const std::uint32_t mask = ((1u << f.width) - 1u) << f.shift;
    e->flags = (e->flags & ~mask) | (value << f.shift & mask);
}

struct RTE_multi_open_list_trp
{
    // Keys also compare the predecessors' nodes.
    std::uint8_t compare_pred;
    // Kept for the search; the list does not read it.
    std::uint8_t key_mode;
    // The key tree.
    _rte_multi_entry_type* root;
    // The heap: count entries, slot i at slots[i * step], each no dearer than those of slots
    // 2i + 1 and 2i + 2, so that slot 0 holds the cheapest. With step -1 the slots run down from
    // slots, so that two lists can fill one array from its two ends.
    _rte_multi_entry_type** slots;
    std::int32_t step;
    std::uint32_t count;
    // The insertion number of the next entry.
    std::uint32_t next_seq;
};

struct RTE_multi_closed_list_avl
{
    std::uint8_t compare_pred;
    std::uint8_t key_mode;
    _rte_multi_entry_type* root;
};

// The order of keys: node_key, via_id, kind, then (compare_pred) the predecessor, none first,
// by its node_key. <0, 0, >0.
int rte_multi_entry_compare(std::uint8_t compare_pred, const _rte_multi_entry_type* a,
                            const _rte_multi_entry_type* b);
// Whether a stands before b in the open list's heap: a lesser cost + estimate, or an equal sum
// and a lesser cost, or both equal and an earlier insertion.
bool rte_multi_entry_cheaper(const _rte_multi_entry_type* a, const _rte_multi_entry_type* b);

// Empties the list (its slots stay).
RTE_multi_open_list_trp* RTE_multi_open_list_init(RTE_multi_open_list_trp* list);
// Empties the list and gives it its heap's slots (slot 0 at slots, step 1 or -1). The slots
// must have room for every entry the list holds at once: a search's two directions share an
// array with a slot for each block of their entry heap.
void rte_multimodal_olist_init(RTE_multi_open_list_trp* list, _rte_multi_entry_type** slots,
                               std::int32_t step, std::uint8_t compare_pred, std::uint8_t key_mode);
bool RTE_multi_open_list_is_empty(const RTE_multi_open_list_trp* list);
// The cheapest entry, or null when the list is empty.
_rte_multi_entry_type* RTE_multi_open_list_cheapest(const RTE_multi_open_list_trp* list);
// The entry, or the open entry with an equal key (nothing inserted then).
_rte_multi_entry_type* RTE_multi_open_list_insert(RTE_multi_open_list_trp* list,
                                                  _rte_multi_entry_type* entry);
// Removes the entry (which the list holds).
void RTE_multi_open_list_remove(RTE_multi_open_list_trp* list, _rte_multi_entry_type* entry);
// Removes old and inserts entry.
_rte_multi_entry_type* rte_multimodal_olist_swap(RTE_multi_open_list_trp* list,
                                                 _rte_multi_entry_type* entry,
                                                 _rte_multi_entry_type* old);
// By the search type bits (UTL_avl_search_type): an equal key (exact), the greatest key below
// the probe's, the least above it. Without the exact bit an equal key counts as below the probe
// for the search above and as above it for the search below. Null when none.
_rte_multi_entry_type* RTE_multi_open_list_search(const RTE_multi_open_list_trp* list,
                                                  const _rte_multi_entry_type* probe,
                                                  std::uint8_t search_type);
// The entry of the least key.
_rte_multi_entry_type* RTE_multi_open_list_search_least(const RTE_multi_open_list_trp* list);

// In key order, each step a search for the next key.
struct RTE_multi_open_list_iter
{
    const RTE_multi_open_list_trp* list;
    _rte_multi_entry_type* cur;
};
void RTE_multi_open_list_init_iter(RTE_multi_open_list_iter* it,
                                   const RTE_multi_open_list_trp* list);
void RTE_multi_open_list_start_iter_least(RTE_multi_open_list_iter* it);
// The current entry, null at the end.
_rte_multi_entry_type* RTE_multi_open_list_get_iter(const RTE_multi_open_list_iter* it);
void RTE_multi_open_list_incr_iter(RTE_multi_open_list_iter* it);

RTE_multi_closed_list_avl* RTE_multi_closed_list_init(RTE_multi_closed_list_avl* list);
void rte_multimodal_clist_init(RTE_multi_closed_list_avl* list, std::uint8_t compare_pred,
                               std::uint8_t key_mode);
bool RTE_multi_closed_list_is_empty(const RTE_multi_closed_list_avl* list);
// The entry (its balance set to 0), or the closed entry with an equal key.
_rte_multi_entry_type* RTE_multi_closed_list_insert(RTE_multi_closed_list_avl* list,
                                                    _rte_multi_entry_type* entry);
// Removes the entry with the probe's key: the removed entry, or null when there is none.
_rte_multi_entry_type* RTE_multi_closed_list_remove(RTE_multi_closed_list_avl* list,
                                                    const _rte_multi_entry_type* probe);
// As RTE_multi_open_list_search.
_rte_multi_entry_type* RTE_multi_closed_list_search(const RTE_multi_closed_list_avl* list,
                                                    const _rte_multi_entry_type* probe,
                                                    std::uint8_t search_type);
_rte_multi_entry_type* RTE_multi_closed_list_search_least(const RTE_multi_closed_list_avl* list);
_rte_multi_entry_type* RTE_multi_closed_list_search_greatest(const RTE_multi_closed_list_avl* list);
// One single or double rotation at a node whose balance is +2 or -2: the subtree's new root.
_rte_multi_entry_type* RTE_multi_closed_list_balance(_rte_multi_entry_type* node);

// Deep enough for an AVL tree of 2^32 entries.
constexpr std::int32_t gcRteMultiClosedIterDepth = 48;
// In key order, along the path from the root kept on a stack.
struct RTE_multi_closed_list_iter
{
    const RTE_multi_closed_list_avl* list;
    // Bit i set when step i of the path went right.
    std::uint64_t path;
    // Entries on the stack - 1; -1 when the iteration has ended.
    std::int32_t depth;
    _rte_multi_entry_type* stack[gcRteMultiClosedIterDepth];
};
// Starts at the entry the search finds (probe null: the least); ended when there is none.
void RTE_multi_closed_list_start_iter(RTE_multi_closed_list_iter* it,
                                      const RTE_multi_closed_list_avl* list,
                                      const _rte_multi_entry_type* probe, std::uint8_t search_type);
_rte_multi_entry_type* RTE_multi_closed_list_get_iter(const RTE_multi_closed_list_iter* it);
void RTE_multi_closed_list_incr_iter(RTE_multi_closed_list_iter* it);

// The closed entry of the least key with the node key, or null.
_rte_multi_entry_type* rte_multimodal_clist_find_first_node(const RTE_multi_closed_list_avl* list,
                                                            std::uint32_t node_key);
// The entry after entry in key order when it has the node key, else null (entry null: the
// first of the node).
_rte_multi_entry_type* rte_multimodal_clist_find_next_node(const RTE_multi_closed_list_avl* list,
                                                           std::uint32_t node_key,
                                                           const _rte_multi_entry_type* entry);

// The two lists of one search direction and the heap their entries come from.
struct rte_multimodal_lists_type
{
    RTE_multi_open_list_trp open;
    RTE_multi_closed_list_avl closed;
    mdb_blk_heap_wa_type* heap;
};
// Offers a new entry to the direction: a state already closed, or open at no greater cost
// (elapsed time deciding equal costs), keeps the present entry and frees the new one (0);
// otherwise the new one goes in (1), replacing and freeing a dearer open one.
int rte_multimodal_insert_open_entry(rte_multimodal_lists_type* lists,
                                     _rte_multi_entry_type* entry);
