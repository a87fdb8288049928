#pragma once
// The summary of an open map tile that the map library asks for: capability and content
// flags, levels and resolution, scale, date, copyright label ids, family and series codes; the
// nearest-search test for point types; the capability switches that are constant here; and the
// engine's internal date and time conversions (seconds from 1989-12-31 00:00:00). Statuses: 0
// success or the status of the read that failed. Nothing allocates or throws.

#include "UNT/MDB/core/mdb_Calendar.h"
#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/tile/mdb_Aux.h"

#include <cstdint>

struct MDB_map_info_tag_type
{
    std::uint8_t level_count;
    // Display bits of each level with subdivisions that is not inherited, from level 0 up.
    std::uint8_t level_display_bits[gcMdbLevelCount];
    // Bits 0-4: TRE properties bits 8-12; bit 5: its bit 1.
    std::uint8_t flags_a;
    std::uint8_t series;
    std::uint16_t family;
    std::uint8_t scale;
    std::uint8_t resolution;
    std::uint32_t map_id;
    std::uint32_t flags;
    MDB_bbox_type bbox;
    // (year - 1900) x 16 + month.
    std::uint16_t date;
    std::int16_t series_code;
    // Bits 0-23: the smallest DEM latitude step over the listed levels (0xFFFFFF with a DEM
    // but no layer, 0 without a DEM); bits 24-31: content flags.
    std::uint32_t elevation;
    std::uint32_t tre_value207;
};

// Fills the record and up to capacity copyright label ids (3 bytes each, the top byte of each
// word left as it was).
[[nodiscard]] int MDB_get_map_info(MDB_work_area_tag_type* work_area, MDB_map_info_tag_type* info,
                                   std::uint32_t capacity, std::uint32_t* copyrights);
// Family code, level list, resolution and series code only.
[[nodiscard]] int MDB_get_map_fam_ser_rsltn(MDB_work_area_tag_type* work_area,
                                            MDB_map_info_tag_type* info);
// Whether one of the point types occurs in the map's point lists at the search level.
bool is_nrst_srch_pssbl(MDB_work_area_tag_type* work_area, const std::uint16_t* types,
                        std::uint32_t count);

// Premium 3-D models and phonetic label data are not used.
bool MDB_premium_3d_mdl_supported();
bool MDB_phonetics_royalty_supported();

void mdb_cnvt_date_from_internal(std::uint32_t internal, date_type* date);
void mdb_cnvt_date_to_internal(const date_type* date, std::uint32_t* internal);
// A time of day.
void mdb_cnvt_time_from_internal(std::uint32_t internal, time_type* time);
