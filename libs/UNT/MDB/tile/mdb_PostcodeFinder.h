#pragma once
// Postcode finder records of the LBL subfile (LBL 334: section offset, size, flags): per
// postcode area a record of entries, each with a few 6-bit characters, a position and optional
// extended data, read most significant bit first with huffman-coded counts and deltas. The
// stream never reads past the section's end: running out sets the out-of-data flag and leaves
// the fields not yet read 0. Statuses: 0, 1 bad data or argument, 2 no memory; huffman and host
// read statuses pass through.

#include "UNT/MDB/core/mdb_HuffState.h"
#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>

struct MDB_pcode_fndr_ext_info_type
{
    std::int32_t sub_entries;
    std::int32_t offset;
    std::int32_t word;
    std::int32_t value_a;
    std::int32_t value_b;
    std::int32_t lat;
    std::int32_t lon;
};

// Reads entry `wanted` (from 0) of the record at record_offset bytes into the section:
// position (or null), 1-based postcode index, the record's flag, the postcode text with the
// entry's characters (or null) and the extended data (or null).
[[nodiscard]] int MDB_get_pcode_fndr_info(MDB_work_area_tag_type* work_area,
                                          std::uint32_t record_offset, std::uint32_t wanted,
                                          scposn_type* position, std::uint32_t* postcode,
                                          std::uint8_t* flag, char* text, std::uint32_t capacity,
                                          std::uint32_t options, MDB_pcode_fndr_ext_info_type* ext);
