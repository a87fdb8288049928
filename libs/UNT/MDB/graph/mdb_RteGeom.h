#pragma once
// A road of a format-2 map rebuilt as a line from the routing graph: its routing nodes give the
// points, walked with the link-draw iterator, and the node counts in front of the road record
// (read backward from the byte before it) say which nodes belong to which segment, and the
// huffman-coded shape records after them give the points between the nodes. Statuses: 0
// success; 1 bad data or no huffman table; 3 no such segment, or a coarser level than the
// routing level; any other value is the file layer's, passed on. A road with 2-D splits gives
// its line the split reference (geo_feature_id) of its own count byte.

#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/core/mdb_HuffState.h"
#include "UNT/MDB/graph/mdb_RteNodesAlong.h"
#include "UNT/MDB/tile/mdb_Lines.h"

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

// One shape record being decoded: its bit stream (the pair's value bits, then its bytes), its
// header, the points left in its current run and whether it has ended.
struct MDB_rte_shape_rec_type
{
    mdb_rte_huff_state_type h;
    std::uint8_t flag_mode, backward, node_bit;
    mdb_huff_sign_type sign[2]; // longitude, latitude
    std::uint32_t run_left;
    std::uint8_t ended;
};

// The most results one road's walk gives: a road that goes on beyond them loops (damaged
// adjacencies), and the walk answers 1.
constexpr std::uint32_t gcMdbRteRoadMaxNodes = 0x10000;

// The road-node walk of one road. The caller gives the road (its reference, and its block
// index and link index: all ones to look them up); the first-node call sets up the rest, which
// holds no node of the road: the link-draw iterator (one node ahead of the walk), a backward
// reader over the segments' node counts and one over their shape records (at the next
// segment's record), the current segment's record, the segment index, its shape flag and the
// next one's, the nodes the segment still returns (all ones: to the road's end), the results
// given and the walk's state.
struct MDB_rte_road_nodes_type
{
    std::uint32_t road_ref;
    std::uint32_t blk_ndx;
    std::uint32_t link_ndx;
    MDB_lnk_draw_type draw;
    std::uint8_t draw_ended;
    mdb_fbitbuf_tag_type values;
    mdb_fbitbuf_tag_type shapes;
    MDB_rte_shape_rec_type rec;
    std::uint32_t segments;
    std::uint8_t width;
    std::uint32_t segment;
    std::uint8_t seg_shape, next_shape;
    std::uint32_t seg_left;
    std::uint32_t returned;
    std::uint8_t first;
    std::uint8_t state;
};

// The first node of the road, read in one pass with the road's node counts and shape records:
// a routing node by id, -1 (status 0) for a shape point flagged as a node of the road, and -1
// first when the road begins with shape points; 3 when its link is filtered out. Readers kept
// between calls fetch their bytes again on each call.
[[nodiscard]] int mdb_rte_get_1st_node_frmt2(MDB_work_area_tag_type* work_area,
                                             MDB_rte_road_nodes_type* road, std::uint32_t* node);
// The next node; -1 with status 3 at the road's end. After a failure the walk must be
// started again.
[[nodiscard]] int mdb_rte_get_nxt_node_frmt2(MDB_work_area_tag_type* work_area,
                                             MDB_rte_road_nodes_type* road, std::uint32_t* node);
