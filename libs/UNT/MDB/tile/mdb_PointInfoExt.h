#pragma once
// Extended point data: the point information that some extended points carry in their own
// record in RGN (a bit stream at the point's class-field position) instead of in the LBL
// point-information table, with the readers it shares with LPL groups: phone formats, the unit
// part of an address line, the opening-hours block and the extended flags. No field is read
// past the record's end and every text stays inside its buffer. Statuses: 0, 1 a missing
// argument or bad data, 2 no memory or a text that does not fit, 3 nothing; host read statuses
// pass through.

#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/tile/mdb_PointInfo.h"

#include <cstdint>

// Fills info from the point's extended record (point->ext_word, an RGN file position; 0: none,
// status 3).
[[nodiscard]] int mdb_get_embedded_epnt_info(MDB_work_area_tag_type* work_area,
                                             const MDB_upnt_type* point, MDB_upinfo_tag_type* info,
                                             std::uint32_t options);
// Reads a phone-format field and writes the formatted phone number (151 bytes, system text).
[[nodiscard]] int mdb_get_phone_format(MDB_work_area_tag_type* work_area,
                                       mdb_fbitbuf_tag_type* reader, const char* phone,
                                       char* formatted);
// Applies a format pattern to a phone number (map code page) into output (capacity bytes).
void mdb_apply_phone_pattern(const char* pattern, const char* phone, char* output,
                             std::uint32_t capacity, std::uint16_t code_page);
// Cuts the line (capacity bytes) at its unit part and writes that part (designator and the
// rest) into unit (unit_size bytes).
[[nodiscard]] int mdb_split_epnt_addr(MDB_work_area_tag_type* work_area, char* line,
                                      std::uint32_t capacity, char* unit, std::uint32_t unit_size);
// end: the record's end (a file position); flags: the point-information flags word.
[[nodiscard]] int mdb_read_opening_dtm_offsets(mdb_fbitbuf_tag_type* reader, std::uint32_t end,
                                               std::uint32_t flags, std::uint32_t* position,
                                               std::uint32_t* phase);
[[nodiscard]] int mdb_read_pinfo_ext_flags(mdb_fbitbuf_tag_type* reader, std::uint32_t end,
                                           std::uint32_t flags, std::uint32_t* ext_flags);
