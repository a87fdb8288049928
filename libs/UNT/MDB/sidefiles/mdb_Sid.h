#pragma once
// SID containers: one block of further map data (point-address data, routing partitions)
// behind a small header with its content type and version, the place of the content's own
// header and three texts (file description, part number, copyright). The host opens a
// product's SID files by handle (mdb_sid_open); users of a container embed its work area at
// the start of their own. Statuses: 0 success, 1 failure, 2 no memory, or a host status.

#include "UNT/MDB/core/mdb_Hooks.h"

#include <cstdint>

struct MDB_sid_wa_type
{
    // Null while closed.
    MDB_file_hndl_type sid_file;
    // The host's handle of the file (0: none).
    MDB_sid_hndl_type sid_hndl;
    // 1: point-address data.
    std::uint16_t content_type;
    std::uint32_t file_description_offset;
    std::uint32_t part_number_offset;
    std::uint8_t content_byte1, content_byte2;
    std::uint8_t content_version;
    std::uint32_t copyright_offset;
    std::uint32_t held_word;
    std::uint16_t held_short;
    std::uint8_t held_byte;
    // File offset of the content's own header.
    std::uint32_t content_header_offset;
};

// Clears the work area (its handle too: MDB_sid_init_hndl).
void MDB_sid_init_wa(MDB_sid_wa_type* work_area);
// Opens the file of the handle through the host and reads its header; on failure the file is
// closed again and the work area cleared.
[[nodiscard]] int MDB_sid_open_wa(MDB_sid_hndl_type sid, MDB_sid_wa_type* work_area);
// Takes an open file into the work area and reads its header (1 on a wrong signature).
[[nodiscard]] int mdb_sid_open_wa(MDB_file_hndl_type file, MDB_sid_wa_type* work_area);
// Reads the packed header of the work area's file into the work area.
[[nodiscard]] int mdb_sid_read_packed_header(MDB_sid_wa_type* work_area);
// Closes the file through the host (its status) and clears the work area.
int MDB_sid_close_wa(MDB_sid_wa_type* work_area);

// A new zero-terminated copy of a header text (the caller frees it with free); null on
// failure. A text that does not lie inside the file gives 1 without allocating.
[[nodiscard]] int MDB_sid_get_file_description_str(MDB_sid_wa_type* work_area, char** text);
[[nodiscard]] int MDB_sid_get_part_number_str(MDB_sid_wa_type* work_area, char** text);
[[nodiscard]] int MDB_sid_get_copyright_str(MDB_sid_wa_type* work_area, char** text);
[[nodiscard]] int mdb_sid_get_header_str(MDB_sid_wa_type* work_area, std::uint32_t offset,
                                         char** text);
