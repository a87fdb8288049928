#pragma once
// Map information: the summary record of an open map tile that the map library reads (its
// levels, series and family, capability flags, bounds, date) and the map's copyright label
// ids. Least form: the capability bits that the TRE properties word and the NOD subfile give,
// the series byte and family code of TRE offset 67, the levels, date and copyright ids; the
// other capability and content bits, the scale byte and the series code stay 0.
// Statuses: 0, or the host's read status.

#include "UNT/MDB/mdb_WorkArea.h"

#include <cstdint>

struct MDB_map_info_tag_type
{
    std::uint8_t level_count;
    // Display bits of each level with subdivisions that is not inherited, level 0 upwards.
    std::uint8_t level_display_bits[gcMdbLevelCount];
    // Bits 0-4: TRE properties bits 8-12; bit 5: its bit 1.
    std::uint8_t flags_a;
    // Bits 8-15 and 16-23 of the TRE value at offset 67.
    std::uint8_t series;
    std::uint16_t family;
    std::uint8_t scale;
    // The bits of the lowest listed level.
    std::uint8_t resolution;
    std::uint32_t map_id;
    // Capability bits: 5, 6 TRE properties bits 0, 1 (0x20 partial map, 0x40 a background
    // kind); 12, 13, 15 its bits 2, 3, 4 (0x1000 house number after the street, 0x2000
    // postal code before the city, 0x8000 a background kind); 14 routing graph present.
    std::uint32_t flags;
    MDB_bbox_type bbox;
    // (year - 1900) * 16 + month of the TRE creation date.
    std::uint16_t date;
    std::int16_t series_code;
    std::uint32_t elevation;
    std::uint32_t tre_value207;
};

// Fills the record; with n not 0 also up to n copyright label ids of the TRE copyright section,
// each into the low 3 bytes of one slot of ids (the high byte and the slots past the map's
// list are left as they were).
[[nodiscard]] int MDB_get_map_info(MDB_work_area_tag_type* work_area, MDB_map_info_tag_type* record,
                                   std::uint32_t n, std::uint32_t* ids);
