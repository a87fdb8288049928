#pragma once
// Routing information of road links from their classic routing records in the NOD road-data
// section: road and speed class, road kind, whether both ends are routing nodes, the segment
// attributes of the guidance data, rush-hour categories, and the routing nodes along a link
// (the node bitmap of the record, later nodes through the routing graph's adjacency lists).
// Links without a routing record take default classes from their first line's type. Every
// count read from a record (segment points, bitmap bytes, guidance entries) is checked against
// the section, and every result against the caller's buffer. Statuses: 0, 1 bad data or
// argument, 2 the caller's array is too small, 3 none; host read statuses pass through.

#include "GEO/geo_MapEngineTypes.h"
#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include <cstdint>

struct MDB_uline_type;

// The routing graph of one map open for routing. The first four fields serve the link readers
// (the map it belongs to, the block table's offset, the block-offset shift and the classic entry
// size); the rest is the routing work area proper (mdb_RteNod.h).
struct MDB_rte_nod_wa_type
{
    MDB_work_area_tag_type* work_area;
    std::uint32_t table_offset = 0;
    std::uint8_t block_shift = 0;
    std::uint16_t record_size = 0;
    // The map's base name, copied at open.
    char name[11] = {};
    MDB_user_hndl_type_struct* user_handle = nullptr;
    // The NOD file state, opened for this work area or copied from the map's.
    MDB_nod_wa_type nod{};
    // Stamped into every block and link record read through this work area.
    std::uint32_t map_id = 0;
    MDB_bbox_type bbox{};
    std::uint16_t series = 0;
    std::uint16_t family = 0;
    // Significant bits to which node positions are rounded (0: none).
    std::uint8_t rsltn = 0;
    // Bit 0: the route map cache may close it; bit 1: it opened its own NOD handles; bit 2: it
    // lives in the search memory block.
    std::uint8_t flags = 0;
    std::uint8_t min_safe_truck_level = 0;
};

// One adjacency of a node as its adjacency list decodes (mdb_RteAdj.h); 48 bytes, the same
// layout in memory as in the log.
struct MDB_adj_node_info_type
{
    // The node at the other end (all ones: none).
    std::uint32_t node_id = 0xFFFFFFFFu;
    std::uint32_t link_ref = 0xFFFFFFFFu;
    // Length in metres and in map units.
    std::uint32_t dist = 0;
    std::uint32_t raw_dist = 0;
    // Bit 0/1 one-way forward/backward, 2 forward, 3-4 link flags 2, 5 not principal, 6,
    // 11-13 level, 14-16 speed class, 17-26 link word bits 0-9, 27, 28-30 road class, 31 the
    // straight-line fields were given or computed.
    std::uint32_t adj_flags = 0;
    // The node of the list's most recent principal adjacency.
    std::uint32_t principal_node = 0xFFFFFFFFu;
    std::uint32_t prfrd_mask = 0;
    std::uint8_t link_ndx = 0;
    // 1/256 turn, clockwise from north.
    std::uint8_t bearing = 0;
    std::uint8_t straight_bearing = 0;
    // Straight-line length x 256 / road length; 0xff: straight or not given.
    std::uint8_t straightness = 0xFF;
    std::uint16_t link_attr = 0;
    // Bit 0 shape flag, bit 1 internal node reference, bits 2-3 01 while the bearing is pending.
    std::uint8_t adj_flags2 = 0;
    std::uint8_t link_flags4 = 0;
    std::uint16_t link_attr2 = 0;
    // 64: none.
    std::uint8_t link_type = 64;
    std::uint16_t adj_word = 0;
    std::uint8_t list_pos = 0;
    std::uint8_t principal_ndx = 0;
    std::uint16_t adj_bits = 0;
};

// A node of the routing graph. The first four fields serve the link readers (its offset as input,
// its block and its index in the block, and its flags); the node readers (mdb_RteNod.h) fill the
// rest from node_id.
struct MDB_rte_node_info_type
{
    std::uint32_t offset;
    std::uint32_t block_index;
    std::uint16_t index;
    std::uint32_t flags;
    std::uint32_t node_id = 0;
    // Full precision, then rounded to the work area's rsltn bits.
    std::int32_t lat = 0, lon = 0;
    std::int32_t rounded_lat = 0, rounded_lon = 0;
    // The block the node is coded against.
    std::uint32_t blk_id = 0;
    // Format 2: bits 3-7 of the first byte in place (bit 4 restriction records follow the
    // adjacency list, bit 7 extended information follows); format 1: bits 0-4 of its flags byte.
    std::uint8_t node_flags = 0;
    // Format 1: the node's first byte (distance to its block).
    std::uint8_t fmt1_blk_dist = 0;
    // Bytes of the node's fixed part; its adjacency list follows (format 1: 0 = none).
    std::uint8_t rec_len = 0;
    // The map the node was read from (stamped by the route search's node cache; 0 unknown).
    std::uint32_t map_id = 0;
};

// A block of the routing graph (its least form): where it starts, its entry counts (the first is
// the number of entries), entry bits, layout word and flags, and the further 16-bit value of a
// format-2 block header (present when layout bit 11 is set).
//
// The fields from blk_id on are the block header as the node readers decode it (mdb_RteNod.h).
struct MDB_rte_node_block_type
{
    std::uint32_t offset;
    std::uint16_t counts[2];
    std::uint8_t entry_bits;
    std::uint16_t layout;
    std::uint8_t flags;
    std::uint16_t further_value = 0;
    // Set by the caller before a read.
    std::uint32_t blk_id = 0;
    std::uint32_t map_id = 0;
    // The block's reference position.
    std::int32_t lat = 0, lon = 0;
    // Length of the block's restriction data (24 bits).
    std::uint32_t restr_len = 0;
    std::uint8_t n_links = 0;
    std::uint8_t n_ext_nodes = 0;
    std::uint8_t fmt1_extra = 0;
    std::uint8_t n_link_words = 0;
    std::uint8_t n_link_types = 0;
    std::uint8_t link_flag_mask = 0, link_flag_mask2 = 0, link_flag_mask3 = 0;
    std::uint8_t has_lane_cons = 0;
    std::uint16_t link_rec_bits = 0;
    std::uint16_t blk_flags = 0;
    // Index in the block location table; set only by the by-index read.
    std::uint32_t blk_ndx = 0;
    std::uint32_t link_ref_base = 0;
    std::uint8_t ext_a = 0;
    // Preferred masks: rows, bits per row, and which result bits the row bits fill.
    std::uint8_t prfrd_rows = 0;
    std::uint8_t prfrd_bits = 0;
    std::uint32_t prfrd_mask = 0;
    std::uint8_t ext_b = 0;
    // Length of the block-level restriction data (24 bits).
    std::uint32_t blk_restr_len = 0;
    // Vehicle modifiers: rows, bits per value, classes present, file offset of the values.
    std::uint8_t veh_mod_rows = 0;
    std::uint8_t veh_mod_bits = 0;
    std::uint16_t veh_mod_mask = 0;
    std::uint32_t veh_mod_ofs = 0;
    // Bases of the three node elevation kinds; 0x8000 = absent.
    std::uint16_t elev_base0 = 0x8000, elev_base2 = 0x8000;
    std::int16_t elev_base1 = static_cast<std::int16_t>(0x8000);
    // Activity markers, laid out as the vehicle modifiers.
    std::uint8_t act_rows = 0;
    std::uint8_t act_bits = 0;
    std::uint16_t act_mask = 0;
    std::uint32_t act_ofs = 0;
};

// A link of the routing graph as its link record decodes (mdb_RteLink.h); copied whole into
// and out of the caller's link cache.
struct MDB_rte_link_info_frmt2_type
{
    std::uint32_t map_id = 0;
    // Input: the link's block.
    std::uint32_t blk_id = 0;
    // Its road record lies at the NET road offset + (link_ref << road shift); all ones: none.
    std::uint32_t link_ref = 0xFFFFFFFFu;
    std::uint32_t link_flags = 0;
    // Bits 0-1 from the record's 2-bit field, bits 2-4 from link flag mask 3.
    std::uint32_t link_flags2 = 0;
    // The node at the start of a relatively coded link (decoded only on request).
    std::uint32_t first_node = 0;
    // 0: none.
    std::uint32_t prfrd_mask = 0;
    std::uint16_t link_word = 0;
    // Input: the link's index in its block (255: none).
    std::uint8_t link_ndx = 255;
    // 1-based rows of the block's vehicle modifiers and activity markers, 0: none.
    std::uint8_t veh_mod_ndx = 0;
    std::uint8_t act_ndx = 0;
    std::uint8_t link_flags3 = 0;
    std::uint8_t link_byte = 0;
};

// A link asked for by its index at a node (its least form): the map, the node and the index.
struct MDB_rte_link_req_type
{
    std::uint32_t map_id;
    const MDB_rte_node_info_type* node;
    std::uint8_t link_index;
};

// Adjacencies asked of the routing graph at one time.
constexpr std::uint16_t gcMdbAdjCapacity = 64;

// The routing attributes of a link.
struct MDB_lnk_rte_info_ex_wa_t
{
    std::uint8_t road_class, speed_class;
    std::uint8_t value_w8;
    std::uint8_t guidance_attrs;
    std::uint8_t flag_w11, flag_w13;
    std::uint8_t flag_w26, flag_w27, flag_w28, flag_w30;
    std::uint8_t value_e0;
    std::uint8_t flag_w12, flag_w14;
    std::uint8_t special_road;
    std::uint8_t flag_w7;
    std::uint8_t flag_w24, flag_w21, flag_w22;
    std::uint8_t flag_w20;
    std::uint8_t flag_w29, flag_w23;
    std::uint32_t link_value;
    std::uint8_t link_bytes[4];
    std::uint8_t flag_e2, flag_e3, flag_e4;
    std::uint16_t node_value;
    // Filled when given.
    std::uint8_t* road_kind;
    std::uint8_t* both_ends;
};

// A walk over the segment points of a link (classic).
struct mdb_lnk_node_walk_type
{
    MDB_ulnk_hdr_type header;
    MDB_rte_nod_wa_type graph;
    // Set once the routing graph view is open (needed from the second node on).
    std::uint8_t graph_open;
    std::uint32_t first_node;
    // The last node returned (all ones before the first).
    std::uint32_t last_node;
    std::uint16_t counter;
    std::uint16_t count;
    std::uint8_t bitmap_byte;
    // File position of the next bitmap byte, and the end of the road-data section.
    std::uint32_t position;
    std::uint32_t limit;
};

// Where a routing node lies on its link.
struct MDB_rte_aseg_info_tag_type
{
    std::uint32_t link_id;
    std::uint32_t node_id;
    std::uint32_t reserved;
    std::uint16_t line_index;
    scposn_type position;
    std::uint16_t point_index;
    std::uint16_t segpoint;
    std::uint16_t ordinal;
    std::uint8_t speed_class;
    std::uint32_t distance;
};

// The road kind code of a line type (27: 4, 12: 2, 8 and 9: 3, else 0).
std::uint8_t mdb_road_kind_of_type(std::uint16_t type);
// Default road and speed class of a link without a routing record, by its first line's type.
void mdb_dflt_lnk_classes(std::uint16_t type, std::uint8_t* road_class, std::uint8_t* speed_class);

[[nodiscard]] int MDB_get_lnk_rte_info(MDB_work_area_tag_type* work_area, MDB_ulnk_hdr_type* header,
                                       std::uint8_t* road_class, std::uint8_t* speed_class,
                                       std::uint8_t* road_kind, std::uint8_t* both_ends,
                                       std::uint8_t* special_road);
[[nodiscard]] int MDB_get_lnk_rte_info_ex(MDB_work_area_tag_type* work_area,
                                          MDB_ulnk_hdr_type* header,
                                          MDB_lnk_rte_info_ex_wa_t* attributes);
[[nodiscard]] int MDB_get_lnk_rte_info_ex2(MDB_work_area_tag_type* work_area,
                                           MDB_ulnk_hdr_type* header, std::uint16_t segment,
                                           MDB_lnk_rte_info_ex_wa_t* attributes);
// Where the link's classic routing record lies in the NOD road data, and the end of that
// section; 3 when the link has none.
[[nodiscard]] int mdb_get_lnk_nodes_offset(MDB_work_area_tag_type* work_area,
                                           MDB_ulnk_hdr_type* header, std::uint32_t* offset,
                                           std::uint32_t* limit);
// Where the link's guidance data starts, its size code (0: none) and the second flag.
[[nodiscard]] int MDB_get_seg_guidance_offset(MDB_work_area_tag_type* work_area,
                                              MDB_ulnk_hdr_type* header, std::uint32_t* position,
                                              std::uint8_t* size_code, std::uint8_t* second);
// The guidance attributes of one segment (0 when it has none).
[[nodiscard]] int MDB_get_seg_guidance_attrs(MDB_work_area_tag_type* work_area,
                                             std::uint32_t position, std::uint8_t size_code,
                                             std::uint16_t segment, std::uint8_t* attributes);
[[nodiscard]] int MDB_get_lnk_rush_hour_info(MDB_work_area_tag_type* work_area,
                                             MDB_ulnk_hdr_type* header, std::uint8_t* category1,
                                             std::uint8_t* category2);

// The node at the link's first segment point, then one node per segment point: all ones for a
// segment point that is not a node; 3 after the last.
[[nodiscard]] int mdb_get_1st_lnk_node(MDB_work_area_tag_type* work_area,
                                       const MDB_ulnk_hdr_type* header,
                                       mdb_lnk_node_walk_type* walk, std::uint32_t* node_id);
[[nodiscard]] int mdb_get_nxt_lnk_node(MDB_work_area_tag_type* work_area,
                                       mdb_lnk_node_walk_type* walk, std::uint32_t* node_id);
// The last node at a segment point <= first and the first node at a segment point >= last.
[[nodiscard]] int MDB_get_lnk_seg_nodes(MDB_work_area_tag_type* work_area,
                                        MDB_ulnk_hdr_type* header, std::uint16_t first,
                                        std::uint16_t last, std::uint32_t* before,
                                        std::uint32_t* after);
// The nodes of segment points first..last into nodes (capacity entries).
[[nodiscard]] int MDB_lnk_all_seg_nodes(MDB_work_area_tag_type* work_area, std::uint32_t link_id,
                                        std::uint16_t first, std::uint16_t last,
                                        std::uint32_t* nodes, std::uint16_t* count,
                                        std::uint16_t capacity, bool skip_missing);
// The node's segment point number and its ordinal among the link's nodes.
[[nodiscard]] int MDB_get_node_segpoint_idx(MDB_work_area_tag_type* work_area,
                                            std::uint32_t node_id, MDB_ulnk_hdr_type* header,
                                            std::uint16_t* segpoint, std::uint16_t* ordinal);
// Position and distance along the link of the node of info (link id and node id set).
[[nodiscard]] int MDB_get_node_segpoint(MDB_work_area_tag_type* work_area, MDB_uline_type* line,
                                        std::uint16_t point_cap, MDB_rte_aseg_info_tag_type* info);
