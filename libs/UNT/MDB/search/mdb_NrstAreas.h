#pragma once
// The areas of one open map that contain a position, one at a time or as a list, the areas
// nearest to it by edge distance, and the background area under a position. Every function
// puts back the search box it changes. Statuses: 0 found, 3 none (also for a position outside
// the search box), 4 stopped by the progress callback (first and next only when a read was
// cut short), other reader statuses unchanged. Nothing here throws.

#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/tile/mdb_ClassFields.h"

#include <cstdint>

struct mdb_ual_type_tag;

// Bit 15 of the resolution argument of MDB_get_nrst_areas: the nearest-by-distance mode.
constexpr std::uint16_t gcMdbNrstAreasByDistance = 0x8000;

// The first and the next area that contains the position (the area walk of the work area).
[[nodiscard]] int MDB_get_1st_nrst_area(MDB_work_area_tag_type* work_area,
                                        const scposn_type* position, mdb_ual_type_tag* area,
                                        std::uint16_t rsltn, MDB_aux_info_tag_type* aux);
[[nodiscard]] int MDB_get_nxt_nrst_area(MDB_work_area_tag_type* work_area,
                                        const scposn_type* position, mdb_ual_type_tag* area,
                                        std::uint16_t rsltn, MDB_aux_info_tag_type* aux);

// Up to `count` areas into `ids` and `aux` (either may be null): the containing areas, or with
// bit 15 of rsltn and ids given the nearest areas by edge distance (0 inside), ties in reading
// order. Empty slots have id all ones and an aux record whose first byte is 255. 0 when an area
// was processed, 3 when none, 2 when the candidate list of the nearest mode cannot be allocated;
// a failed read returns its status.
[[nodiscard]] int MDB_get_nrst_areas(MDB_work_area_tag_type* work_area, const scposn_type* position,
                                     mdb_ual_type_tag* area, std::uint16_t rsltn,
                                     std::uint32_t* ids, MDB_aux_info_tag_type* aux,
                                     std::uint16_t count);
// One area that contains the position.
[[nodiscard]] int MDB_get_nrst_area(MDB_work_area_tag_type* work_area, const scposn_type* position,
                                    mdb_ual_type_tag* area, std::uint16_t rsltn,
                                    MDB_aux_info_tag_type* aux);
// The background area (types 75 and 141) under the position at the most detailed level.
[[nodiscard]] int MDB_get_nrst_clip_poly(MDB_work_area_tag_type* work_area,
                                         const scposn_type* position, mdb_ual_type_tag* area,
                                         std::uint16_t rsltn, MDB_aux_info_tag_type* aux);
