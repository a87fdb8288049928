#pragma once
// The feature-type lists of a search index: which point and area types (and subtypes) its
// features have, down to which level, read as the map's own lists are (mdb_FeatureTypes.h)
// from the index's four lists (header 772-803, docs/map-engine.md). Statuses: 0; 1 a bad
// argument or a list entry too short; 2 the table full; 3 the basic list absent; read
// statuses pass through. Nothing here throws.

#include "MPL/filter/mpl_Filter.h"
#include "UNT/MDB/index/mdb_Mdr.h"

#include <cstdint>

// The point (area) types of the index at the level that the filter admits (null: every type),
// sorted by type, with their subtype masks (masks may be null): the basic list, then the
// extended list into the rest of the arrays (an absent extended list counts as empty).
[[nodiscard]] int MDB_mdr_get_pnt_flist(MDB_mdr_work_area_type* wa, std::uint16_t* types,
                                        std::uint16_t capacity, std::uint16_t* count,
                                        std::uint32_t* masks, const mpl::Filter_t* filter,
                                        std::uint8_t level);
[[nodiscard]] int MDB_mdr_get_area_flist(MDB_mdr_work_area_type* wa, std::uint16_t* types,
                                         std::uint16_t capacity, std::uint16_t* count,
                                         std::uint32_t* masks, const mpl::Filter_t* filter,
                                         std::uint8_t level);
