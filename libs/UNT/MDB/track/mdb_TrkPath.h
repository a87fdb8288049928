#pragma once
// The track conversion's path store: the hypotheses' paths as chains of path nodes that share
// their older parts (refs counts the newer nodes pointing at a node), nodes taken from the free
// space behind the route's nodes (a free pointer and byte count the caller passes), released
// nodes kept in an address-ordered AVL tree for reuse, the compaction of the node area, the
// building of a path from a leg route and the writing of the chosen path into the route. The
// tree's walks keep their paths in fixed stacks of 64 levels: a tree that would need more (a
// damaged one) gives status 1, never an overrun. Statuses: 0, 1 a damaged tree, 2 no space.
// Nothing here allocates or throws.

#include "UNT/MDB/track/mdb_TrkWorkArea.h"

#include <cstdint>

// A fresh node: the tree's root when it holds one, else one record at the free pointer. The node
// comes back cleared. 2 without space (fresh_cnt still counts the attempt), 1 when the root cannot
// be taken out of the tree.
[[nodiscard]] int alloc_path_node(trk_wa_t* wa, std::uint8_t** free_ptr, std::uint32_t* free_bytes,
                                  _trk_path_node_id** node);

// Releases the nodes of the head's path that no other path uses (from the newest while refs is
// 0, lowering the refs of the first node kept) and clears the head's newest. 1 when the tree is
// damaged.
[[nodiscard]] int delete_path(trk_wa_t* wa, trk_path_head_t* head);

// Compacts the node area from route_end to the free pointer: every pointer to a live node (the
// newest node of the heads of both sets whose mask bit is set, every older link) is lowered by
// the free nodes below it, the free nodes leave the tree and the live nodes close up, each moved
// once. The free pointer and byte count give the space back. 1 when the tree is damaged (the
// area is then not moved).
[[nodiscard]] int defrag_paths(trk_wa_t* wa, std::uint8_t** free_ptr, std::uint32_t* free_bytes,
                               trk_path_head_t* old_set, std::uint32_t old_mask,
                               trk_path_head_t* new_set, std::uint32_t new_mask);

// Extends the head's path (the chain from its newest node, which the caller has set to the path
// of the hypothesis the leg starts from) by the leg route: a joint node at the leg's start
// (request's start_goal; a U-turn when the path reverses by 112 to 144 units there) or a start
// node for an empty path, then the leg's nodes (a straight node on the link of the node before
// merges into it). With a marked position its visit is inserted: arrival, arrival at the mark,
// start, behind the leg node nearest to the track point before the mark (behind the joint for a
// leg without nodes). cos_lat (Q31) is the longitude factor of the joint's directions. An
// allocation status ends the building; the nodes made so far stay.
[[nodiscard]] int create_new_path(trk_wa_t* wa, std::uint8_t** free_ptr, std::uint32_t* free_bytes,
                                  trk_path_head_t* head, MDB_rte_type* leg, std::int32_t cos_lat,
                                  const scposn_type* marked);

// Writes the head's path into the route: the node area up to area_end sorted by sequence (the
// path's nodes in travel order at its front), each path node turned into a route node in place,
// its length and time added to the route's totals.
void update_converted_rte(trk_wa_t* wa, std::uint8_t* area_end, trk_path_head_t* head);

// Takes the node out of the tree: the node, or null when it is not in the tree (or the tree is
// deeper than the stacks).
_trk_path_free_node* trk_free_avl_remove(trk_free_avl_avl* tree, _trk_path_free_node* node);
// Puts a node into the tree: 0, or 1 when the tree is deeper than the stacks.
[[nodiscard]] int trk_free_avl_insert(trk_free_avl_avl* tree, _trk_path_free_node* node);
// The rotation of a subtree whose balance has reached -2 or +2: its new root.
_trk_path_free_node* trk_free_avl_balance(_trk_path_free_node* node);

// Appends a node with the given fields to the head's path (its older link the head's newest
// node, whose refs grows): 0 or the allocation's status.
[[nodiscard]] int trk_path_append(trk_wa_t* wa, std::uint8_t** free_ptr, std::uint32_t* free_bytes,
                                  trk_path_head_t* head, const _trk_path_node_id& fields);

// Path nodes by sequence number, highest first (the writing's order).
int cmp_node_pars(const void* a, const void* b);
