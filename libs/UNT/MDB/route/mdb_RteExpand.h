#pragma once
// The expansion of the best label of one search direction: the open-list root E is read at its
// node (routing level, adjacency list, speeds, turn restrictions, dynamic speeds, traffic
// controls, the continuation across a map edge, the start road), each adjacency passes the
// filters of the configuration or is rejected (reasons 13-21 go to the route log), costs its
// step, and becomes a new label in the open list, in the jump list of the base map, or in the
// place of a settled label it improves; then E is closed. Statuses: 0; 2 no memory for a label;
// a map or adjacency read error, the host's stop code of a progress report, of the jump release
// or of the avoid-detour check. Nothing here allocates but from the search's block heap.

#include "UNT/MDB/route/mdb_RteExpandSearch.h"

#include <cstdint>

// Rejection reasons of the route log (the 48-byte adjacency record, the reason as its kind).
enum : std::uint8_t
{
    RTE_REJECT_U_TURN = 13,
    RTE_REJECT_NO_NODE = 14,
    RTE_REJECT_BMAP_LINK = 15,
    RTE_REJECT_CATEGORY = 16,
    RTE_REJECT_ACCESS = 17,
    RTE_REJECT_TOLL = 18,
    RTE_REJECT_FERRY = 19,
    RTE_REJECT_ONE_WAY = 20,
    RTE_REJECT_AVOIDED = 21,
};
// The route log's record of a node whose adjacency list was cut at the scratch's room: the
// node's search-wide id (4 bytes).
inline constexpr std::uint8_t RTE_LOG_ADJS_CUT = 23;

// The access test of one adjacency (filter 5): how it is open, its penalty, and whether the
// truck exception or the group rule opened it.
void rte_expand_access(const RTE_expand_search_type* x, const RTE_srch_wa_type* s,
                       const RTE_olist_entry_tag* e, const MDB_rte_nod_wa_type* nod,
                       const scposn_type* node_posn, const MDB_adj_node_info_type* adj,
                       RTE_expand_adj_type* data);

[[nodiscard]] int rte_olist_expand_root(RTE_expand_search_type* x, RTE_srch_wa_type* s);
