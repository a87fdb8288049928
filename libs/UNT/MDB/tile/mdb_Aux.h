#pragma once
// Extended ("auxiliary") points, lines and areas: the records of a subdivision's extended
// sections (a 6-byte header, for lines and areas a sized geometry stream, then the optional
// label, class fields, local fields and global fields), read for the point, line and area
// walks, and the three filters applied while reading them (building heights, map-function
// switches, the external information of stadium points). Section offsets, the extra-resolution
// streams and the switches follow docs/map-engine.md. Statuses: 0, 1 bad data, 2 a geometry
// that decodes no point, 3 filtered out or beyond the section; host read statuses pass
// through. A failed read leaves the cursors where the record began; a record filtered out is
// passed over.

#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_Points.h"

#include <cstdint>

// Reads the extended line (cursor of the lines) or area (cursor of the areas) numbered by
// feature->id (its subdivision and number; the id's other bits are kept). point_cap: bits
// 0-14 how many positions are kept (0 none, 1 the first only), bit 15 the stream's extra bits
// go into the latitudes' low bits. lcl_mode is passed on to the format-2 geometry reader.
[[nodiscard]] int mdb_aux_get_common(MDB_work_area_tag_type* work_area, MDB_finfo_type* cursor,
                                     mdb_ual_type_tag* feature, std::uint16_t point_cap,
                                     MDB_aux_info_tag_type* aux, MDB_finfo_type* extra,
                                     std::uint8_t lcl_mode);
// Reads the extended point numbered by point->id through the active filter, the map-function
// switches and the closed-point test. A record of type byte 10 heads an LPL group (mdb_Lpl.h)
// whose points take one record number each.
[[nodiscard]] int mdb_aux_get_pnt(MDB_work_area_tag_type* work_area, MDB_upnt_type* point,
                                  MDB_aux_info_tag_type* aux);
// Whether the cursor's subdivision has no extended record left after the ones read.
inline bool mdb_aux_section_done(const MDB_finfo_type* cursor)
{
    return cursor->next_offset >= cursor->length;
}

// With the height filter on, an area with a height local field (and no external-information
// field) passes when its height times the factor of its unit reaches the threshold.
[[nodiscard]] int mdb_filter_building_by_height(MDB_work_area_tag_type* work_area,
                                                const mdb_ual_type_tag* area, bool* passes);
// 1 enabled, 0 disabled by the map-function switches.
int mdb_map_func_is_pnt_enabled(const MDB_work_area_tag_type* work_area, std::uint16_t type);
// A stadium point (type 269, subtype 22) in a map with stadium flags.
bool mdb_pnt_needs_external_info_check(const MDB_work_area_tag_type* work_area,
                                       const MDB_upnt_type* point);
// Passes without a filter or when the filter holds the point's type; a stadium point also
// passes when its external record of kind 3 sets a bit whose stadium type the filter holds.
// A stadium point without an external-information field fails (status 0, not passed).
[[nodiscard]] int mdb_pnt_is_in_filter_with_external_info(MDB_work_area_tag_type* work_area,
                                                          const mpl::Filter_t* filter,
                                                          const MDB_upnt_type* point, bool* passes);

// The SQL point store is not used: no point is enabled through it, none reported closed.
bool MDB_sql_poi_is_enabled();
bool MDB_sql_is_poi_closed(std::uint32_t map_id, std::uint32_t point_id);
