#pragma once
// The routing nodes along one road of a format-2 routing graph: the link-draw iterator starts
// at the first node of the road's link and steps from node to node by finding, at each node,
// the forward adjacency of the same road in the node's list (sequential or compact), read by
// short readers that follow that one road only. Statuses: 0 success; 1 bad data, a node or
// block outside its section, a link without a start node; 3 (start) the map's type filter
// excludes the road's link type, (step) the road has ended; any other value is the file
// layer's, passed on. Nothing here allocates.

#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/graph/mdb_RteLink.h"

#include <cstdint>

// The walk along one road; zeroed by the start.
struct MDB_lnk_draw_type
{
    // The adjacency along the road at the current node (node_id all ones: the road ends here).
    MDB_adj_node_info_type adj;
    MDB_nod_wa_type* nod;
    // Set when an adjacency was found at the current node.
    std::uint8_t count_out;
    std::uint32_t want_link_ref;
    // The adjacency must have this link index when has_want_link_ndx is set.
    std::uint8_t want_link_ndx;
    std::uint8_t has_want_link_ndx;
    // link_flags bit 18 (shape records), bit 17 (no node counts), bit 19 (coarser levels).
    std::uint8_t road_flags[3];
    // The byte before the road record in the NET subfile.
    std::uint32_t road_ofs;
    MDB_rte_link_info_frmt2_type link;
    MDB_rte_link_type_rslt_type link_type;
    std::uint8_t cur_link_ndx;
    MDB_rte_node_info_type node;
    MDB_rte_node_block_type block;
    // Bits to which node positions are rounded: the routing level's bits and the map's extra
    // precision.
    std::uint8_t rsltn;
    std::uint8_t has_splits;
    // Where the last shape record read ends.
    std::uint32_t rec_end;
};

// Starts on the first node of link link_index of block block_index and finds its adjacency
// along the road.
[[nodiscard]] int mdb_init_lnk_draw_frmt2(MDB_work_area_tag_type* work_area,
                                          std::uint32_t block_index, std::uint32_t link_index,
                                          MDB_lnk_draw_type* draw);
// Moves to the node at the other end of the current adjacency and finds its adjacency along
// the road; 3 when the road has ended.
[[nodiscard]] int mdb_get_next_lnk_node_frmt2(MDB_lnk_draw_type* draw);

// The road's forward adjacency at draw->node in a sequential list (abs) or a compact one
// (rel): the first forward record of a link whose index is the wanted one or, without one,
// whose link_ref is the road's. Found: draw->adj and count_out 1; else count_out 0 (status 0).
[[nodiscard]] int mdb_rte_get_abs_draw_adj(MDB_lnk_draw_type* draw);
[[nodiscard]] int mdb_rte_get_rel_draw_adj(MDB_lnk_draw_type* draw);
