#pragma once
// RGN areas: the basic polygon records of a subdivision's polygon section read into the
// record shared with lines (7-bit types, label bits 22 and 23 dropped), the walk over the
// areas of the search level in the search window through the area filter, and the reading of
// one area by its id; after the basic areas the walk reads the extended ones (mdb_Aux.h).
// Statuses as for lines.

#include "UNT/MDB/tile/mdb_Lines.h"

#include <cstdint>

// Area id: bits 16-31 subdivision, bit 15 extended, bits 0-11 the number within the section.
constexpr std::uint32_t gcMdbAreaExtended = 0x8000;

void MDB_init_area(mdb_ual_type_tag* area, std::uint32_t id);

[[nodiscard]] int MDB_get_1st_area(MDB_work_area_tag_type* work_area, mdb_ual_type_tag* area,
                                   std::uint16_t point_cap, MDB_aux_info_tag_type* aux);
[[nodiscard]] int MDB_get_nxt_area(MDB_work_area_tag_type* work_area, mdb_ual_type_tag* area,
                                   std::uint16_t point_cap, MDB_aux_info_tag_type* aux);
// Reads the area of area->id; the walk's cursor is left alone.
[[nodiscard]] int MDB_get_area(MDB_work_area_tag_type* work_area, mdb_ual_type_tag* area,
                               std::uint16_t point_cap, MDB_aux_info_tag_type* aux);
