#pragma once
// A road of a format-2 map rebuilt as a line from the routing graph: its routing nodes give the
// points, walked with the link-draw iterator, and the node counts in front of the road record
// (read backward from the byte before it) say which nodes belong to which segment. Roads whose
// segments carry shape records are refused (status 1). Statuses: 0 success; 1 bad data or a
// road with shape records; 3 no such segment, or a coarser level than the routing level;
// any other value is the file layer's, passed on.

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
