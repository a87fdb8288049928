#pragma once
// Time-zone maps: the LBL time-zone section, and the record offset that a time-zone area's
// extra data holds (docs/map-engine.md, "Time zones"). Statuses: 0; 1 bad data or argument;
// 3 the map has no time-zone section; host read statuses pass through.

#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/tile/mdb_Lines.h"

#include <cstdint>

// The offset, within the time-zone section, of the record of a time-zone area: 1 when the
// area has no extra data, the width of the offset (RGN flags bits 8-9, plus 1) is above 2,
// or the offset lies at or past the end of the section.
[[nodiscard]] int MDB_get_tz_rec_offset(MDB_work_area_tag_type* work_area,
                                        const mdb_ual_type_tag* area, std::uint32_t* offset);

// Reads the whole time-zone section (its length is work_area->lbl.tz_tbl.size) into the
// buffer; 1 when it is longer than the capacity.
[[nodiscard]] int MDB_read_tz_section(MDB_work_area_tag_type* work_area, std::uint8_t* buffer,
                                      std::uint32_t capacity);
