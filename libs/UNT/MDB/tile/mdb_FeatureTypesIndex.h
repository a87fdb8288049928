#pragma once
// The point-type index (PTI) of a map: per subdivision, records sorted by type (their low 8
// bits first) that name runs of points of one type and subtype, so that a point walk finds
// the points of the wanted types without decoding every point. Where the index lies and how
// wide its fields are: docs/map-engine.md.

#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>

// True when the map has a usable point-type index.
bool mdb_pti_exists(const MDB_work_area_tag_type* work_area);
void mdb_pti_reset_sws(MDB_pti_sws_type* state);
// The next run of points of the subdivision of *first_id whose type the filter admits: the
// ids of its first and last point (subdivision bits kept, bit 15 for extended types) and the
// first point's record offset in its section. Scans the records (fewer than 10, or an
// exclusive filter) or searches them by filter element; 3 when no run is left.
[[nodiscard]] int mdb_pti_get_next_point_range(MDB_work_area_tag_type* work_area,
                                               const mpl::Filter_t* filter, MDB_pti_sws_type* state,
                                               std::uint32_t* first_id, std::uint32_t* last_id,
                                               std::uint32_t* offset);
// The point types (with subtype masks, merged into the sorted table of *count entries) of the
// subdivisions of the search level that meet the box; out_box becomes the union of the
// boxes of those that contributed. 3 when the map has no index.
[[nodiscard]] int MDB_pti_get_types_in_bbox(MDB_work_area_tag_type* work_area, std::uint16_t* types,
                                            std::uint32_t* masks, std::uint16_t capacity,
                                            std::uint16_t* count, const MDB_bbox_type* box,
                                            MDB_bbox_type* out_box);
