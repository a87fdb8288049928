/*
 * Constructs, resets, copies and ends work areas in storage that the caller provides, and clears
 * the smaller state blocks on their own. Construction must come first, since the other calls work
 * on live members such as filters and shared caches. The resets overwrite file handles and heap
 * pointers without closing or freeing them, so whatever is open must be released beforehand.
 */
#include "UNT/MDB/core/mdb_WorkArea.h"

#include "UNT/MDB/core/mdb_Status.h"

#include <cstdlib>
#include <new>

namespace
{
constexpr MDB_bbox_type gcWorkAreaInvalidBox = {static_cast<std::int32_t>(0xBFFFFFFF), 0x7FFFFFFF,
                                                static_cast<std::int32_t>(0xBFFFFFFF), 0x7FFFFFFF};

constexpr std::uint16_t gcWorkAreaRoadTypes[25] = {
    1, 2, 3, 4, 5, 6, 8, 9, 11, 10, 12, 7, 13, 14, 15, 16, 17, 18, 19, 22, 27, 44, 45, 46, 47};

void WorkAreaResetFilter(mpl::Filter_t& filter)
{
    filter.clear();
    filter.make_exclusive();
}
} // namespace

MDB_work_area_tag_type* MDB_create_work_area(MDB_work_area_tag_type* work_area)
{
    if (!work_area)
        return nullptr;
    return new (work_area) MDB_work_area_tag_type();
}

void MDB_init_work_area(MDB_work_area_tag_type* work_area)
{
    // aux_settings is not among the blocks reset here, so the caller's settings carry over to the
    // next map.
    work_area->id = {};
    work_area->tre = {};
    work_area->rgn = {};
    work_area->lbl = {};
    work_area->net = {};
    MDB_init_node_work_area(&work_area->nod_wa);
    MDB_init_srt_work_area(&work_area->srt_wa);
    MDB_init_dem_work_area(&work_area->dem_wa);
    work_area->search = {};
    work_area->subdiv = {};
    work_area->line_checkpoints = {};
    work_area->area_checkpoints = {};
    work_area->road_ref = {};
    work_area->aux = {};
    work_area->ng_prep = {};
    work_area->subdiv_cache.reset();
    work_area->city_names.reset();
    WorkAreaResetFilter(work_area->point_filter);
    WorkAreaResetFilter(work_area->line_filter);
    WorkAreaResetFilter(work_area->area_filter);
}

void MDB_copy_work_area(MDB_work_area_tag_type* destination, const MDB_work_area_tag_type* source)
{
    // Without this test a copy onto itself would drop the work area's own caches below.
    if (destination == source)
        return;
    *destination = *source;
    // The copy decodes into caches of its own: it may outlive the source's open tile.
    destination->subdiv_cache.reset();
    destination->city_names.reset();
}

void MDB_destroy_work_area(MDB_work_area_tag_type* work_area)
{
    // Runs the destructor only; the storage remains the caller's and can be constructed in again.
    if (work_area)
        work_area->~MDB_work_area_tag_type();
}

void mdb_cleanup_flist_cache(MDB_flist_cache_type* cache)
{
    for (unsigned i = 0; i < 3; ++i)
    {
        // Clearing the pointer after the free makes a repeated call harmless, as freeing null does
        // nothing.
        std::free(cache->buffer[i]);
        cache->buffer[i] = nullptr;
        cache->size[i] = 0;
    }
    cache->count = 0;
    cache->rgn_count = 0;
    cache->built = 0;
}

int mdb_reset_srch_wa(MDB_work_area_tag_type* work_area)
{
    // Just the walk state and cursors go back to 0; the search box, filters and callbacks stay, so
    // the same search can start again.
    MDB_search_state_type& s = work_area->search;
    s.walk_byte = 0;
    s.walk_word = 0;
    for (std::uint16_t& walk : s.subdiv_walk)
        walk = 0;
    s.point_cursor = 0;
    s.line_cursor = 0;
    s.area_cursor = 0;
    return MDB_STATUS_SUCCESS;
}

const MDB_bbox_type* MDB_get_invalid_bbox()
{
    return &gcWorkAreaInvalidBox;
}

const std::uint16_t* MDB_get_rd_line_typs()
{
    // The list has no end marker: a caller must stop after 25 entries.
    return gcWorkAreaRoadTypes;
}

void MDB_init_rte_map_info(MDB_rte_map_info_type* info)
{
    *info = {};
}

void MDB_create_rte_map_info(MDB_rte_map_info_type* info)
{
    *info = {};
}

void MDB_copy_rte_map_info(MDB_rte_map_info_type* destination, const MDB_rte_map_info_type* source)
{
    *destination = *source;
}

void MDB_destroy_rte_map_info(MDB_rte_map_info_type*) {}

void MDB_init_node_work_area(MDB_nod_wa_type* nod_wa)
{
    *nod_wa = {};
}

void MDB_copy_node_work_area(MDB_nod_wa_type* destination, const MDB_nod_wa_type* source)
{
    *destination = *source;
}

void MDB_init_dem_work_area(MDB_dem_wa_type* dem_wa)
{
    *dem_wa = {};
}

// Also gives up this work area's share of the byte weights, but does not close srt_file;
// mdb_open_srt_file closes it first.
void MDB_init_srt_work_area(MDB_srt_wa_tag_type* srt_wa)
{
    *srt_wa = {};
}

void MDB_init_flist_cache(MDB_flist_cache_type* cache)
{
    *cache = {};
}

void TRF_init_work_area(TRF_wa_type* trf_wa)
{
    *trf_wa = {};
}
