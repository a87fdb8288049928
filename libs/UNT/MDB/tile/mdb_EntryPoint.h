#pragma once
// Entry points of a point of interest: the blocks of entries that its point information names
// (a flags byte, fixed 6- or 9-byte entries, an optional variable part with codes, values,
// option blocks, extra coordinate precision and sub-records), walked entry by entry. The first
// block's flags are the point information's second-block byte; its position is the
// second-block position, in RGN when bit 3 of the second byte is set (bits 0-2 the bit phase),
// else in LBL. Statuses: 0, 1 a missing argument or bad data, 3 no (more) entries; host read
// statuses pass through.

#include "UNT/MDB/tile/mdb_PointInfo.h"

#include <cstdint>

struct MDB_entry_pnt_sws_type
{
    const MDB_upinfo_tag_type* pinfo;
    std::uint8_t at_entry_start;
    std::uint32_t entries_left;
    std::uint32_t fixed_byte, fixed_bit;
    std::uint32_t var_byte, var_bit;
    std::uint8_t block_flags;
    std::uint32_t entry_number;
    std::uint32_t next_byte, next_bit;
    // The entry (or sub-record) handed out.
    std::int32_t lat, lon;
    std::uint32_t out_number;
    std::uint32_t label;
    std::uint8_t code;
    std::uint8_t sub_kind;
    std::uint8_t flag;
    std::uint8_t label_kind;
    std::uint16_t value16;
    std::uint8_t value8;
    std::uint32_t value32;
};

[[nodiscard]] int MDB_get_1st_entry_point(MDB_work_area_tag_type* work_area,
                                          MDB_entry_pnt_sws_type* walker);
[[nodiscard]] int MDB_get_nxt_entry_point(MDB_work_area_tag_type* work_area,
                                          MDB_entry_pnt_sws_type* walker);
