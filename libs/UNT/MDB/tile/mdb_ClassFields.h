#pragma once
// Class fields of extended features (a typed block whose meaning depends on the feature's
// group, type and subtype) and the chart metadata records of the LBL subfile.

#include "UNT/MDB/core/mdb_Calendar.h"
#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/tile/mdb_MarineData.h"

#include <cstdint>

// Feature groups of the class table.
constexpr std::uint8_t gcMdbGroupExtAreas = 2;
constexpr std::uint8_t gcMdbGroupExtLines = 12;
constexpr std::uint8_t gcMdbGroupExtPoints = 18;

// A decoded class field: the class and its block, little-endian values at fixed places:
// class 5 u8 at 0; 10 and 12 u32 at 0; 14 the label id u32 at 0; 15 two flags (u8 at 0, 1),
// photo index u32 at 4, u8 at 8, u32 at 12, offset after it u32 at 16; 16 two codes (u8 at 0,
// 1), photo index u32 at 4, five u32 from 8; 18 the country index u32 at 0; 19 the region
// index and eight values u32 from 0, the flag u8 at 36; 20 u16 at 0.
// The marine classes (2, 3 depth or height; 4 colour and line style; 6 recommended route; 7
// light; 8 buoy; 9 isolated danger; 11 chart id; 17 marine route) are decoded into the typed
// members of the union (mdb_Marine.h); their decoders set cls to 1 for a form they do not
// support, 7 for a light, 8 for a buoy and 13 for a depth or height given as a range.
struct MDB_aux_info_tag_type
{
    std::uint8_t cls;
    union
    {
        std::uint8_t block[48];
        MDB_depth_height_data_type depth;
        MDB_color_linestyle_data_type color;
        MDB_rcmnd_route_data_type rcmnd_route;
        MDB_marine_light_data_type light;
        MDB_marine_buoy_data_type buoy;
        MDB_isolated_danger_data_type danger;
        MDB_chart_id_data_type chart;
        MDB_marine_route_data_type route;
    };
    // The RGN position just past the class field's data: the light's sectors and flashes are
    // read only before it.
    std::uint32_t field_end;
};
static_assert(sizeof(MDB_marine_light_data_type) <= 48, "the light fits the class block");

// The class of (group, type, subtype) by the class table; 1 when no row matches.
std::uint8_t mdb_get_class(std::uint8_t group, std::uint16_t type, std::uint8_t subtype);
// Reads the class-field block at *offset (a position in the RGN file), decodes it into info
// when given, and advances *offset past it. Status 1 for classes 15, 16, 19 without data and
// class 20 wider than 2 bytes; the marine classes go to their decoders (mdb_Marine.h), whose
// status is returned.
[[nodiscard]] int mdb_get_class_flds(MDB_work_area_tag_type* work_area, std::uint8_t group,
                                     std::uint16_t type, std::uint8_t subtype,
                                     std::uint32_t* offset, MDB_aux_info_tag_type* info);

struct MDB_chart_meta_tag_type
{
    // Input: the record number, from 1.
    std::uint32_t number;
    std::uint8_t code;
    // 0, 2 or 4 (second code 0, 1, 2); left unchanged by code 3.
    std::uint8_t second_code;
    std::uint32_t name_label, second_label;
    std::int32_t coords[6];
    std::uint32_t value25;
    std::uint32_t third_label, fourth_label;
    date_type first_date, second_date, third_date;
    std::uint8_t value42;
    std::uint32_t value43;
};

// 3 for number 0, a table without record size, or a number beyond the table.
[[nodiscard]] int MDB_get_chart_metadata(MDB_work_area_tag_type* work_area,
                                         MDB_chart_meta_tag_type* record);
