#pragma once
// Links of the routing graph: the bit-packed format-2 link records of a node block (decoded in
// full or in the short form the restriction checks need) and the 5-byte format-1 records,
// served by index through the caller's link cache; the link types of a format-2 block with
// their four-entry cache in the NOD file state; the per-activity flags of a road; the link of
// a road of the network data; and the two small records the network data keeps in front of a
// road record (its node counts and the 2-D splits of a line). Every index and count read from
// the file is checked against its block or table before use. Statuses: 0 success; 1 not
// applicable, out of range or bad data; 3 (link activities) no format-2 routing data; any
// other value is the file layer's, passed on.

#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/graph/mdb_NetLines.h"
#include "UNT/MDB/graph/mdb_RteNod.h"

#include <cstdint>

// The link type of a range of links of a block: type (0xffff: none), first link, end link.
struct MDB_rte_link_type_rslt_type
{
    std::uint16_t link_type = 0xFFFF;
    std::uint8_t first = 0, end = 0;
};

// Slots of the per-activity flags, and the slots each vehicle class owns.
constexpr std::uint32_t gcMdbRteActivitySlots = 11;
constexpr std::uint32_t gcMdbRteVehicleClasses = 12;
inline constexpr std::uint8_t MDB_rte_vehicle_subtype_count[gcMdbRteVehicleClasses] = {
    0, 0, 0, 0, 3, 3, 0, 0, 0, 0, 3, 2};

// Per-activity flags of a road: 1 where the vehicle (or the activity) is allowed.
struct _MDB_rte_link_activity_info_type
{
    std::uint8_t veh_allowed[gcMdbRteActivitySlots];
    std::uint8_t act_allowed[gcMdbRteActivitySlots];
};

// Room the caller gives MDB_get_2d_line_splits.
constexpr std::uint32_t gcMdbMaxLineSplits = 255;

// Decodes link info->link_ndx of a format-2 block: every field with full, the start node of a
// relative link with want_node.
[[nodiscard]] int mdb_get_link_info_frmt2(MDB_nod_wa_type* nod, const MDB_rte_node_block_type* blk,
                                          MDB_rte_link_info_frmt2_type* info, bool full,
                                          bool want_node);
// The link info->link_ndx of block info->blk_id in either format, through the caller's cache
// (either may be null); short_form asks for the short decode when there is no cache.
[[nodiscard]] int MDB_rte_get_link_info_by_index(MDB_rte_nod_wa_type* wa,
                                                 MDB_rte_link_info_frmt2_type* info,
                                                 const MDB_rte_node_block_type* blk,
                                                 _MDB_rte_adj_link_cache_type* cache,
                                                 bool short_form);

// The link type of a link of a format-2 block, through the NOD file state's cache.
[[nodiscard]] int mdb_find_link_type_frmt2(MDB_nod_wa_type* nod, const MDB_rte_node_block_type* blk,
                                           std::uint32_t link_ndx,
                                           MDB_rte_link_type_rslt_type* result);
// Entry `entry` of the block's link-type table with its range.
[[nodiscard]] int mdb_rte_get_link_type_frmt2(MDB_nod_wa_type* nod,
                                              const MDB_rte_node_block_type* blk,
                                              std::uint32_t entry,
                                              MDB_rte_link_type_rslt_type* result);

// The per-activity flags of the road road_ref; 3 when the map has no format-2 routing data.
[[nodiscard]] int MDB_rte_get_link_activities(MDB_work_area_tag_type* work_area,
                                              std::uint32_t road_ref,
                                              _MDB_rte_link_activity_info_type* info);

// The link of block blk_ndx that carries road road_ref, and (when seg_count is given) the
// number of the road's segments.
[[nodiscard]] int mdb_get_lnk_node_info_frmt2(MDB_work_area_tag_type* work_area,
                                              std::uint32_t road_ref, std::uint32_t blk_ndx,
                                              std::uint16_t* link_ndx, std::uint16_t* seg_count);

// The node counts in front of a road record, from a backward reader standing on them: count - 1
// values (one per segment after the first) into values (room for 255) when given.
[[nodiscard]] int mdb_rte_get_adj_cnts(mdb_fbitbuf_tag_type* reader, std::uint16_t* values,
                                       std::uint8_t* width_less_one, std::uint8_t* count,
                                       std::uint8_t* width);

// The 2-D splits of a line from its split reference (bits 0-26 the offset before the road data,
// bit 27 two-byte point indexes); all ones: none (count 0).
[[nodiscard]] int MDB_get_2d_line_splits(MDB_work_area_tag_type* work_area, std::uint32_t split_ref,
                                         MDB_2d_split_type* splits, std::uint8_t* count);
