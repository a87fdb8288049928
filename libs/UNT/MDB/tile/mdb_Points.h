#pragma once
// RGN points: the basic (8-byte) and information (8- or 9-byte) point records of a
// subdivision, the walk over the points of the search level in the search window through the
// point filter, the reading of one point by its id, and the exit roads of a highway. After a
// subdivision's basic and information points the walk reads its extended points (mdb_Aux.h).
// Statuses: 0, 1 bad data or argument, 3 no (more) points or filtered out; host read statuses
// pass through.

#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/tile/mdb_ClassFields.h"
#include "UNT/MDB/tile/mdb_LocalFields.h"

#include <cstdint>

// Point id: bits 16-31 subdivision, bit 15 extended, bits 12-14 kept for the cursor, bits
// 0-11 the number within the subdivision (from 1).
constexpr std::uint32_t gcMdbPntExtended = 0x8000;

struct MDB_upnt_type
{
    std::uint16_t type;
    std::uint8_t subtype;
    std::uint32_t id;
    // 22 bits; -1 for none.
    std::int32_t label;
    // Latitude 0xBFFFFFFF: not read.
    std::int32_t lat, lon;
    MDB_lcl_field_type lcl;
    // Offset into the LBL point-information table; -1 for none.
    std::int32_t info_offset;
    // Filled by the extended readers: ext_word is the RGN position of an extended-information
    // point's class fields; saved_type and saved_subtype keep the stored type of a point whose
    // local type field replaced it.
    std::uint32_t ext_word;
    std::uint16_t saved_type;
    std::uint8_t saved_subtype;
    std::int16_t ext_value1;
    std::uint16_t ext_value2;
    std::uint8_t ext_byte;
};

// The exit roads of highway `highway` (from 1).
struct MDB_ex_rd_type
{
    std::uint32_t highway;
    std::int32_t road_label;
    std::int32_t first_exit;
    std::int16_t exit_count;
};

void MDB_init_pnt(MDB_upnt_type* point, std::uint32_t id);

[[nodiscard]] int MDB_get_1st_pnt(MDB_work_area_tag_type* work_area, MDB_upnt_type* point,
                                  MDB_aux_info_tag_type* aux);
[[nodiscard]] int MDB_get_nxt_pnt(MDB_work_area_tag_type* work_area, MDB_upnt_type* point,
                                  MDB_aux_info_tag_type* aux);
// Reads the point of point->id (through the active filter only while a walk runs).
[[nodiscard]] int MDB_get_pnt(MDB_work_area_tag_type* work_area, MDB_upnt_type* point,
                              MDB_aux_info_tag_type* aux);
// The same, the record being at section_offset of its section (bytes from its start).
[[nodiscard]] int MDB_get_pnt_at_offset(MDB_work_area_tag_type* work_area, MDB_upnt_type* point,
                                        MDB_aux_info_tag_type* aux, std::uint32_t section_offset);

// 3 when the highway index lies outside the table (label and first exit -1).
[[nodiscard]] int MDB_get_road_exit_list(MDB_work_area_tag_type* work_area, MDB_ex_rd_type* exits);
