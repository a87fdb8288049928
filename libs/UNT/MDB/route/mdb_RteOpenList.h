#pragma once
// A search direction's open list: a treap of open entries ordered by label key, with the least
// priority (cost plus estimate) at the root, so that one tree gives both the label to expand
// next and all labels of a node. Equal priorities are not reordered: the tree's shape decides.

#include "UNT/MDB/route/mdb_RteSearchMem.h"

// The priority of an open entry: cost plus estimate (cost alone without an estimate), held at
// 0xFFFFFFFF so that an unbounded estimate sorts last.
std::uint32_t rte_olist_priority(const RTE_olist_entry_tag* e);
// The key of an entry: its node, its parent's node and its adjacency.
RTE_seg_id_type rte_olist_key(const std::uint8_t* base, const RTE_olist_entry_tag* e);

void RTE_open_list_init(RTE_open_list_trp* list, std::uint8_t* base);
bool RTE_open_list_is_empty(const RTE_open_list_trp* list);
// The entry, or the entry already in the list with its key (nothing inserted then).
RTE_olist_entry_tag* RTE_open_list_insert(RTE_open_list_trp* list, RTE_olist_entry_tag* entry);
void RTE_open_list_remove(RTE_open_list_trp* list, RTE_olist_entry_tag* entry);
RTE_olist_entry_tag* RTE_open_list_search(const RTE_open_list_trp* list, const RTE_seg_id_type& key,
                                          std::uint8_t mode);
// The entry with the least key (the least priority is the root).
RTE_olist_entry_tag* RTE_open_list_search_least(const RTE_open_list_trp* list);
RTE_olist_entry_tag* RTE_open_list_root(const RTE_open_list_trp* list);
// After the entry's priority fell: rotates it up while it is strictly below its treap parent's.
void RTE_open_list_propagate(RTE_open_list_trp* list, RTE_olist_entry_tag* entry);

struct RTE_open_list_iter
{
    const RTE_open_list_trp* list;
    RTE_olist_entry_tag* cur; // null at the end
};
void RTE_open_list_init_iter(RTE_open_list_iter* it, const RTE_open_list_trp* list);
void RTE_open_list_start_iter_least(RTE_open_list_iter* it);
// Starts at the first label of the node (or at the end when it has none).
void RTE_open_list_start_iter_node(RTE_open_list_iter* it, std::uint32_t nodeId);
RTE_olist_entry_tag* RTE_open_list_get_iter(const RTE_open_list_iter* it);
void RTE_open_list_incr_iter(RTE_open_list_iter* it);

// The first open label of a node, or null.
RTE_olist_entry_tag* rte_olist_find_first_node(const RTE_srch_wa_type* s, std::uint32_t nodeId);

// Enters a new label: the label itself when it was inserted, or the present label that stands
// for the same arrival at no higher cost (the caller then frees the new one). A dearer present
// label is removed and its block freed.
RTE_olist_entry_tag* RTE_olist_add_entry(RTE_wa_type* wa, RTE_srch_wa_type* s,
                                         RTE_olist_entry_tag* entry);

// Moves the labels waiting to jump onto the base map into the open list, reporting each one
// entered to the progress callback: 0, or 1 when the host cancels (the labels still waiting
// are then freed).
int rte_add_bmap_jumps_to_open_list(RTE_wa_type* wa, RTE_srch_wa_type* s);

// Removes every open and every waiting label of the direction, freeing their blocks.
void release_olist_entries(RTE_wa_type* wa, RTE_srch_wa_type* s);
