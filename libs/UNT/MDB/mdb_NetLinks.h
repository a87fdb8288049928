#pragma once
// NET road links in the classic record format: the link header with its label slots, their
// per-label values and the label-info byte, the label and net ids of a link, and the link id
// of a 5-byte record of the NET second table. The lines of a link, its box and the format-2
// link records are not read here. Statuses: 0, 1 bad data or argument, 3 no such link, slot or
// record; host read statuses pass through. Nothing here throws or allocates.

#include "UNT/MDB/mdb_WorkArea.h"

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
};

// The address header of a link as the search code reads it (its least form: the next link).
struct mdb_uadr_hdr_type
{
    // The road's next link; all ones when there is none.
    std::uint32_t next_link;
};

// Label flags of mdb_lnk2lbl_id: bit 3 asks for the road's local names.
constexpr std::uint16_t gcMdbLnkLocalNames = 0x8;
// The slot argument asking for all four labels.
constexpr std::uint8_t gcMdbLnkAllSlots = 4;

// Reads the classic record of header->link_id; the box is the world. A map with format-2 link
// records gives 1.
[[nodiscard]] int MDB_get_lnk_hdr(MDB_work_area_tag_type* work_area, MDB_ulnk_hdr_type* header,
                                  std::uint8_t reversed);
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
