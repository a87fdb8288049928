#pragma once
// NET road links: the link header (classic road records and format-2 link records) with its
// label slots, per-label values and label-info byte; the lines of a link at the current level
// in either direction; the label, net and line ids of a link; the sorted road table, the
// link-block location table and the 5-byte records of the NET second table. Every count taken
// from a record is checked against the NET sections before it is used. Statuses: 0, 1 bad data
// or argument, 2 the caller's buffer is too small, 3 no such link, slot, line or record; host
// read statuses pass through. Nothing here throws.

#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/tile/mdb_AddressTypes.h"

struct MDB_uline_type;

#include <cstdint>

// A label slot of a link: label id (22 bits) and net id, all ones when absent.
struct MDB_ulnk_lbl_type
{
    std::uint32_t label;
    std::uint32_t net_id;
};

// The unpacked header of one link (the caller sets link_id).
struct MDB_ulnk_hdr_type
{
    std::uint32_t link_id;
    MDB_ulnk_lbl_type labels[4];
    // The record's 24-bit length shifted left by 8.
    std::uint32_t road_length;
    std::uint8_t road_flag1, road_flag2, adr_flag, road_flag3, rte_rec_flag;
    std::uint8_t highest_level;
    // Low 3 bits the label index code; 0xF0 when the record has no label-info byte.
    std::uint8_t label_info;
    std::uint8_t reversed;
    std::uint16_t line_count, line_index;
    // File offsets of the current level's first line reference and of the address data.
    std::uint32_t line_tbl_offset, adr_offset;
    MDB_bbox_type box;
    // Per label: the 4-bit value (a compass direction code) and the 2-, 4- or 6-bit value
    // (the label's language).
    std::uint8_t nibbles[4];
    std::uint8_t values[4];
    // Bits of each per-label value (0: none).
    std::uint8_t value_width;
    std::uint8_t special_road;
    // Format 2: the guidance size code and the routing class byte (1 or 2; 0 unless the NET
    // flags word has bit 15).
    std::uint8_t guidance_size;
    std::uint8_t rte_class;
    // Format 2: file offset of the guidance data.
    std::uint32_t guidance_offset;
    std::uint8_t road_flag4;
    // Format 2: the link's index in its link block (0xFFFF) and the block (all ones) until
    // looked up; the 24-bit format-2 reference (all ones when absent).
    std::uint16_t link_index;
    std::uint32_t link_block;
    std::uint32_t frmt2_ref;
    // Format 2: file offsets of the two optional blocks (their length prefix); 0 when absent.
    std::uint32_t opt_offsets[2];
    // Classic address data: the sides are listed right side first, an address flags byte
    // follows the ranges, and the address byte (high nibble the label mask of every range,
    // bit 3 a link reference after the data).
    std::uint8_t adr_sides_reversed;
    std::uint8_t adr_flags_byte;
    std::uint8_t adr_byte;
};

// One entry of the sorted road table.
struct mdb_lnk_loc_type
{
    std::uint32_t label_slot;
    std::uint32_t link_id;
    // All ones when absent.
    std::uint32_t city;
    std::uint32_t postcode;
};

// Label flags of mdb_lnk2lbl_id: bit 3 asks for the road's local names.
constexpr std::uint16_t gcMdbLnkLocalNames = 0x8;
// The slot argument asking for all four labels.
constexpr std::uint8_t gcMdbLnkAllSlots = 4;

// Reads the record of header->link_id. reversed walks the lines from the last. With a line and
// a non-zero point cap (classic) the box is computed from the link's lowest lines and widened
// to the grid of the current level; else it is the world (format 2: the map's box).
[[nodiscard]] int MDB_get_lnk_hdr(MDB_work_area_tag_type* work_area, MDB_ulnk_hdr_type* header,
                                  std::uint8_t reversed, MDB_uline_type* line = nullptr,
                                  std::uint16_t point_cap = 0);

// The next `count` line ids of the link in walking order (classic); the line index moves on.
// 3 when they do not all lie within the current level's lines.
[[nodiscard]] int MDB_get_lnk_lines(MDB_work_area_tag_type* work_area, MDB_ulnk_hdr_type* header,
                                    std::uint32_t* line_ids, std::uint16_t count);
// The first and the next line of the link at the current level (3 after the last). A line
// handed back has its id set to all ones.
[[nodiscard]] int MDB_get_lnk_1st_line(MDB_work_area_tag_type* work_area, MDB_ulnk_hdr_type* header,
                                       MDB_uline_type* line, std::uint16_t point_cap);
[[nodiscard]] int MDB_get_lnk_next_line(MDB_work_area_tag_type* work_area,
                                        MDB_ulnk_hdr_type* header, MDB_uline_type* line,
                                        std::uint16_t point_cap);
// The line at position `index` of the walking order; the line index is kept.
[[nodiscard]] int MDB_get_line_from_lnk_feat_ndx(MDB_work_area_tag_type* work_area,
                                                 MDB_ulnk_hdr_type* header, std::uint16_t index,
                                                 MDB_uline_type* line, std::uint16_t point_cap);
// The position of a line within the link (walking order); 1 when the link has no such line.
[[nodiscard]] int MDB_line_2_lnk_feat_ndx(MDB_work_area_tag_type* work_area,
                                          MDB_ulnk_hdr_type* header, std::uint32_t line_id,
                                          std::uint16_t* index);
// 1 in *has when the link has lines at the current level.
[[nodiscard]] int MDB_lnk_has_geo_at_lvl(MDB_work_area_tag_type* work_area,
                                         MDB_ulnk_hdr_type* header, std::uint8_t* has);

// Makes sure a format-2 header knows its link block, its index in it and its line count.
[[nodiscard]] int mdb_lnk_locate_frmt2(MDB_work_area_tag_type* work_area,
                                       MDB_ulnk_hdr_type* header);

// The link block of the format-2 routing graph that holds the link: the last entry of the
// link-block location table (NET 86) not above the link id.
[[nodiscard]] int mdb_find_link_node_block_ndx(MDB_work_area_tag_type* work_area,
                                               std::uint32_t link_id, std::uint32_t* block_index);
// Entry `number` of the sorted road table; file is the NET file.
[[nodiscard]] int mdb_get_lnk_loc(MDB_work_area_tag_type* work_area, MDB_file_hndl_type file,
                                  std::uint32_t number, mdb_lnk_loc_type* location);
// The net id(s) of a link: with a label id (not all ones) the net id of the slot carrying it;
// else slot 0-3, or all four (net_ids holds four then). Absent ones are all ones (3).
[[nodiscard]] int mdb_lnk2net_id(MDB_work_area_tag_type* work_area, std::uint32_t link_id,
                                 std::uint32_t label_id, std::uint8_t slot, std::uint32_t* net_ids);
// The id of the link's first line at the current level (classic).
[[nodiscard]] int mdb_lnk2line_id(MDB_work_area_tag_type* work_area, std::uint32_t link_id,
                                  std::uint32_t* line_id);
// The label id(s) of a link: with a net id (not all ones) the label carrying it; else slot 0-3,
// or all four (labels holds four then). flags (optional) gets the label flags. A slot or net id
// that is not there gives all ones and 3.
[[nodiscard]] int mdb_lnk2lbl_id(MDB_work_area_tag_type* work_area, std::uint32_t link_id,
                                 std::uint32_t net_id, std::uint8_t slot, std::uint32_t* labels,
                                 std::uint16_t* flags);
// The link id of record `index` of the NET second table (NET header offset 30): the record at
// offset + (index << shift), 5 bytes; 3 for index all ones or a record beyond the table.
[[nodiscard]] int mdb_net2lnk_id(MDB_work_area_tag_type* work_area, std::uint32_t index,
                                 std::uint32_t* link_id);
