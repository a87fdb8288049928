#pragma once
// TRF traffic location tables as the engine opens them: the header, the map table (loaded
// into the work area) and the country records. The record bodies of the file belong to the
// map image builder. Statuses: 0 success, 1 failure, 3 a country index out of range, or a
// host status.

#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>

// One decoded country record. For locations, roads and areas: file offset (the location
// table's offset added), record size and record count.
struct trf_cntry_tbl_rec_type
{
    std::uint16_t index; // set by the caller
    std::uint8_t code1, code2, code3;
    std::uint8_t count; // stored value plus 1
    std::uint8_t byte7;
    // Left-aligned in 32 bits.
    std::uint32_t values[4];
    std::uint32_t loc_offset, road_offset, area_offset;
    std::uint16_t loc_rec_size, road_rec_size, area_rec_size;
    std::uint32_t loc_count, road_count, area_count;
    // Offsets into the info table, as stored.
    std::uint32_t info_offsets[3];
};

// Closes a file already open, clears the work area, opens the file at the host's base path
// (standard_fopen), reads and checks the header and loads the map table. On failure the file
// stays open in the work area until TRF_close or the next TRF_open.
[[nodiscard]] int TRF_open(TRF_wa_type* work_area, const char* name,
                           MDB_user_hndl_type_struct* host);
// Frees the map table and closes the file: the status of the close (1 when none is open).
int TRF_close(TRF_wa_type* work_area);
// Fills the record whose index is set.
[[nodiscard]] int trf_get_cntry_rec(TRF_wa_type* work_area, trf_cntry_tbl_rec_type* record);
