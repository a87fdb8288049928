#pragma once
// Whether a feature-type filter can admit anything the map has at the search level (so that a
// hopeless walk ends at once), through a per-kind cache of the map's type table, and the
// region filter mask that lets a search skip subdivisions of regions the filter cannot use.

#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>

// 1 when the filter can admit a type present at the search level, else 0. The cache is
// rebuilt when it was built for another level; a failure to build it answers 1.
int mdb_filter_in_flist(MDB_work_area_tag_type* work_area, const mpl::Filter_t* filter,
                        const MDB_flist_info_type* basic, const MDB_flist_info_type* extended,
                        std::uint16_t rgn_capacity, MDB_flist_cache_type* cache);

// The region filter mask for the filter from the cache's region filter entries; 0 for no
// restriction.
std::uint32_t mdb_bld_rgn_fltr_mask(const MDB_work_area_tag_type* work_area,
                                    const MDB_flist_cache_type* cache, const mpl::Filter_t* filter);
