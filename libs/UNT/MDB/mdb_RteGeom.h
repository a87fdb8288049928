#pragma once
// A road of a format-2 map rebuilt as a line from the routing graph: its routing nodes give the
// points, walked with the link-draw iterator, and the node counts in front of the road record
// (read backward from the byte before it) say which nodes belong to which segment, and the
// huffman-coded shape records after them give the points between the nodes. Statuses: 0
// success; 1 bad data or no huffman table; 3 no such segment, or a coarser level than the
// routing level; any other value is the file layer's, passed on. A road with 2-D splits gives
// its line the split reference (geo_feature_id) of its own count byte.

#include "UNT/MDB/mdb_BitBuffer.h"
#include "UNT/MDB/mdb_Lines.h"
#include "UNT/MDB/mdb_RteNodesAlong.h"

#include <cstdint>

// Bit 15 of the point limit: interior node points are marked (latitude bit 0).
constexpr std::uint16_t gcMdbRteGeoNodeMark = 0x8000;
// Steps that stand for "to the end of the road".
constexpr std::uint16_t gcMdbRteGeoUnlimited = 0xFFFF;

// Builds segment work_area->road_ref.feature_index of the road of link road_ref.link_index
// in block road_ref.link_block into the line (its points and box; its id is kept). limit:
// bits 0-14 the most points, bit 15 the node-mark flag; info (MDB_uline_optional_info_type,
// or null) receives one entry per node placed, as far as its block holds them.
[[nodiscard]] int mdb_fetch_link_geo_feature_frmt2(MDB_work_area_tag_type* work_area,
                                                   MDB_uline_type* line, std::uint32_t limit,
                                                   void* info);

// Adds the current node and the next `steps` nodes along the road (fewer at the road's end or
// the point limit) to the line, moving the iterator; last clears the mark of the last point.
[[nodiscard]] int get_node_geometry(MDB_work_area_tag_type* work_area, MDB_lnk_draw_type* draw,
                                    std::uint16_t steps, MDB_uline_type* line, std::uint16_t limit,
                                    std::uint8_t last, MDB_uline_optional_info_type* info);

// Decodes the shape record at the reader (which moves past it) into the points of the current
// segment: the current node, and the shape points and nodes of the next `steps` stretches;
// continuation set when the next segment has a shape record (whose backward run then reaches
// the segment's last node).
[[nodiscard]] int get_adj_rel_shape_type(MDB_work_area_tag_type* work_area, MDB_lnk_draw_type* draw,
                                         mdb_fbitbuf_tag_type* reader, std::uint16_t steps,
                                         std::uint8_t continuation, MDB_uline_type* line,
                                         std::uint16_t limit, std::uint8_t last,
                                         MDB_uline_optional_info_type* info);
// Steps the reader over one shape record.
[[nodiscard]] int skip_shape_rec(MDB_work_area_tag_type* work_area, mdb_fbitbuf_tag_type* reader);

// Nodes of one road a walk can hold.
constexpr std::uint32_t gcMdbRteRoadNodesRoom = 1024;

// The road-node walk: the road (its reference, and its block index and link index: all ones
// to look them up) and its nodes in order: routing nodes by id, -1 for a shape point flagged
// as a node of the road that is no routing node.
struct MDB_rte_road_nodes_type
{
    std::uint32_t road_ref;
    std::uint32_t blk_ndx;
    std::uint32_t link_ndx;
    std::uint32_t nodes[gcMdbRteRoadNodesRoom];
    std::uint32_t count;
    std::uint32_t next;
};

// The first node of the road (a road that begins with shape points begins with -1); 2 when
// the road has more nodes than the walk holds, 3 when its link is filtered out.
[[nodiscard]] int mdb_rte_get_1st_node_frmt2(MDB_work_area_tag_type* work_area,
                                             MDB_rte_road_nodes_type* road, std::uint32_t* node);
// The next node; -1 with status 3 at the road's end.
[[nodiscard]] int mdb_rte_get_nxt_node_frmt2(MDB_work_area_tag_type* work_area,
                                             MDB_rte_road_nodes_type* road, std::uint32_t* node);
