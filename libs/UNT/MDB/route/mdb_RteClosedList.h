#pragma once
// A search direction's closed list: buckets chosen by node id, each a treap ordered by label
// key with dead ends (closed, no live children) at the root, then closed labels by their live
// children, then checkpoints, solution labels and seed anchors. The treap's order makes a dead
// end a look at the bucket roots.

#include "UNT/MDB/route/mdb_RteOpenList.h"

// Whether a comes strictly before b in a bucket's heap order.
bool rte_clist_higher(const RTE_clist_entry_tag* a, const RTE_clist_entry_tag* b);

void RTE_closed_list_init(RTE_closed_list_trp* bucket, RTE_wa_type* owner);
bool RTE_closed_list_is_empty(const RTE_closed_list_trp* bucket);
// The entry, or the entry already in the bucket with its key (nothing inserted then).
RTE_clist_entry_tag* RTE_closed_list_insert(RTE_closed_list_trp* bucket,
                                            RTE_clist_entry_tag* entry);
RTE_clist_entry_tag* RTE_closed_list_search(const RTE_closed_list_trp* bucket,
                                            const RTE_seg_id_type& key, std::uint8_t mode);
RTE_clist_entry_tag* RTE_closed_list_search_least(const RTE_closed_list_trp* bucket);
void RTE_closed_list_remove(RTE_closed_list_trp* bucket, RTE_clist_entry_tag* entry);
RTE_clist_entry_tag* RTE_closed_list_propagate(RTE_closed_list_trp* bucket,
                                               RTE_clist_entry_tag* entry);

// In-order iteration over one bucket.
struct RTE_closed_list_iter
{
    const RTE_closed_list_trp* list;
    RTE_clist_entry_tag* cur; // null at the end
};
void RTE_closed_list_init_iter(RTE_closed_list_iter* it, const RTE_closed_list_trp* list);
void RTE_closed_list_start_iter_least(RTE_closed_list_iter* it);
// Starts at the given entry of the bucket.
void RTE_closed_list_start_iter_node(RTE_closed_list_iter* it, RTE_clist_entry_tag* entry);
RTE_clist_entry_tag* RTE_closed_list_get_iter(const RTE_closed_list_iter* it);
void RTE_closed_list_incr_iter(RTE_closed_list_iter* it);

// The bucket of a node in a direction's closed list.
RTE_closed_list_trp* rte_clist_bucket(RTE_srch_wa_type* s, std::uint32_t nodeId);
RTE_clist_entry_tag* rte_clist_add_entry(RTE_wa_type* wa, RTE_srch_wa_type* s,
                                         RTE_clist_entry_tag* entry);
RTE_clist_entry_tag* RTE_clist_find_seg(RTE_wa_type* wa, RTE_srch_wa_type* s,
                                        const RTE_seg_id_type& key);
// The exact search of a key in a bucket array of the direction's size (its closed list, its
// earlier snapshot or the scratch buckets); null without the array.
RTE_clist_entry_tag* RTE_clist_find_seg_in_lists(RTE_wa_type* wa, RTE_srch_wa_type* s,
                                                 RTE_closed_list_trp* buckets,
                                                 const RTE_seg_id_type& key);
// The first label of a node, and the label after a given one (the first with null).
RTE_clist_entry_tag* rte_clist_find_first_node(RTE_wa_type* wa, RTE_srch_wa_type* s,
                                               std::uint32_t nodeId);
RTE_clist_entry_tag* rte_clist_find_next_node(RTE_wa_type* wa, RTE_srch_wa_type* s,
                                              std::uint32_t nodeId, RTE_clist_entry_tag* label);
void rte_clist_remove_entry(RTE_wa_type* wa, RTE_srch_wa_type* s, RTE_clist_entry_tag* entry);
// Marks a label as on the solution path.
void rte_clist_mark_solution(RTE_wa_type* wa, RTE_srch_wa_type* s, RTE_clist_entry_tag* entry);
// Drops the dead ends at the bucket roots (all clear: stops after the first). 1 when something
// was removed.
int rte_clist_prune_deadends(RTE_wa_type* wa, RTE_srch_wa_type* s, int all);
// Frees memory behind the frontier: keeps the chains from every open or waiting label upwards,
// solution labels and seed anchors, and in mode 0 also checkpoints and labels with a
// checkpoint child; drops the rest. Needs the scratch buckets. 1 when a label was dropped.
int rte_clist_prune_frontier(RTE_wa_type* wa, RTE_srch_wa_type* s, int mode);
// One child fewer for the entry's parent: its live-child count falls (while it is 1 to 6) and it
// is re-sifted in its bucket.
void rte_update_parent_child_cnt(RTE_wa_type* wa, RTE_srch_wa_type* s,
                                 const RTE_list_entry_base_tag* entry);

// A zeroed open entry counted in the direction, or null when no block can be had even after
// defragmenting and dropping dead ends of both directions.
RTE_olist_entry_tag* rte_alloc_olist_entry(RTE_wa_type* wa, RTE_srch_wa_type* s);
// A zeroed closed entry, dropping dead ends of both directions when the heap is exhausted.
RTE_clist_entry_tag* rte_alloc_closed_entry_aggressively(RTE_wa_type* wa);

// Closes the best open label (its list state set by the caller) and reports it to the progress
// callback: 0, 2 when no closed entry can be had, or 1 when the host cancels.
int rte_clist_close_root(RTE_wa_type* wa, RTE_srch_wa_type* s, RTE_olist_entry_tag* label);
// Puts a cheaper label in the place of a settled one with the same key: the subtree follows
// the new label with lowered costs, and solution labels in it (or the replaced label itself)
// are evaluated again. The result of inserting the new label.
RTE_clist_entry_tag* rte_replace_closed_entry(RTE_wa_type* wa, RTE_srch_wa_type* s,
                                              RTE_clist_entry_tag* old, RTE_clist_entry_tag* repl);

// Keeps only the direction's labels on the best solution's path (up to the first frontier mark
// when the direction was pruned) and drops the rest. 1 when the kept path reaches the seed
// anchor (then the direction is no longer marked pruned).
int release_clist_entries(RTE_wa_type* wa, RTE_srch_wa_type* s);

// Empties both directions' lists: every open, waiting and closed label goes back to the heap;
// the free-slot tree and the closed lists' index start empty again.
void rte_release_all_entries(RTE_wa_type* wa);

// Turns the path from the label up to its direction's top into labels of the other direction,
// hung below tail and filed in to's earlier buckets (clist_prev); where the top is a seed
// anchor, a label an earlier pass filed for the same arrival takes the flipped one's place. The
// top is freed. 0 when the path ends where the route needs it: at a node of to's goal link (a
// seed anchor on top), or at a seed label (any other top); else 1.
int rte_flip_reverse_entries(RTE_wa_type* wa, RTE_srch_wa_type* from, RTE_srch_wa_type* to,
                             RTE_clist_entry_tag* tail, RTE_clist_entry_tag* label);

// A solution label whose path became cheaper by dcost: with an arriving adjacency it is reopened
// for a moment and the meeting evaluated again (it falls back to a closed label when that
// accepts no solution); a seed label at the best solution's meeting node lowers best_cost.
void propagate_solution_cost(RTE_wa_type* wa, bool forward, RTE_clist_entry_tag* label,
                             std::uint32_t dcost);

// The bearing (1/256 turn) of the adjacency by which the label's parent arrived (the
// grandparent's when the parent lies in another map); 0 when there is none or it cannot be read.
std::uint8_t get_in_bearing(RTE_wa_type* wa, const RTE_clist_entry_tag* label);
// A temporary open label of the direction standing for the settled label, with the flags and
// turn of its arriving adjacency and no estimate; null when no entry can be had or the
// adjacency cannot be read (nothing is left allocated then).
RTE_olist_entry_tag* convert_clist_to_olist(RTE_wa_type* wa, bool forward,
                                            const RTE_clist_entry_tag* label);
