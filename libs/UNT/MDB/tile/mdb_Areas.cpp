/*
 * Walks the areas of the search level one per call and reads single areas by id. MDB_get_1st_area
 * prepares the filter and resets the search, and must come before MDB_get_nxt_area, which
 * continues from search.area_cursor. That cursor has the layout of an area id and is the whole
 * position of the walk: a zero subdivision asks for the next one, and a zero number asks for the
 * start of a section. In each subdivision the basic polygon section comes first and the extended
 * areas follow.
 */
#include "UNT/MDB/tile/mdb_Areas.h"

#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_Aux.h"
#include "UNT/MDB/tile/mdb_FeatureTypes.h"
#include "UNT/MDB/tile/mdb_Subdivision.h"
#include "UNT/MDB/tile/mdb_TypeFilter.h"

namespace
{
// Region filter entries the area cache keeps.
constexpr std::uint16_t gcAreasRegionCapacity = 64;

int AreasRead(MDB_work_area_tag_type* wa, mdb_ual_type_tag* a, std::uint16_t cap,
              MDB_aux_info_tag_type* aux)
{
    // Clears what an earlier read left in the record but keeps its id, which the code below still
    // needs.
    MDB_init_area(a, a->id);
    if (aux)
        *aux = {};
    if (a->id & gcMdbAreaExtended)
        return mdb_aux_get_common(wa, &wa->aux.areas, a, cap, aux, &wa->aux.area_extra, 0);
    const int status = mdb_get_basic_ual(wa, static_cast<std::uint16_t>(a->id >> 16),
                                         MDB_SECTION_AREAS, a->id & 0xFFF, cap, a);
    if (status == MDB_STATUS_SUCCESS || status == MDB_STATUS_LIMIT)
        a->label &= 0x3FFFFF;
    return status;
}

// The next area of the walk; the area filter is the active filter.
int AreasNext(MDB_work_area_tag_type* wa, mdb_ual_type_tag* a, std::uint16_t cap,
              MDB_aux_info_tag_type* aux)
{
    MDB_search_state_type& s = wa->search;
    const bool single = s.single_subdiv != 0;
    for (;;)
    {
        std::uint32_t cursor = s.area_cursor;
        auto subdiv = static_cast<std::uint16_t>(cursor >> 16);
        const std::uint32_t number = cursor & 0xFFF;
        // Inside a section the step is just the next number. Otherwise a section is entered, after
        // fetching a new subdivision if the last one is done.
        if (subdiv != 0 && number != 0)
            cursor = (cursor & ~0xFFFu) | ((number + 1) & 0xFFF);
        else
        {
            if (subdiv == 0)
            {
                if (single)
                    return MDB_STATUS_NOTHING;
                const int status = mdb_get_nxt_rgn(wa, s.rsltn_level);
                if (status != MDB_STATUS_SUCCESS)
                    return status;
                subdiv = wa->tre.subdiv_number;
                // The mask drops the extended bit, so a new subdivision begins with its basic
                // section.
                cursor = (static_cast<std::uint32_t>(subdiv) << 16) | (cursor & 0x7000);
            }
            const int status = mdb_load_subdiv(wa, subdiv);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            // Without a polygon section the walk goes on to the extended areas; none in the map
            // or the subdivision ends it.
            if ((cursor & gcMdbAreaExtended) == 0 &&
                wa->subdiv.sections[MDB_SECTION_AREAS].length == 0)
                cursor |= gcMdbAreaExtended;
            if ((cursor & gcMdbAreaExtended) != 0 &&
                (!(wa->tre.ext_ofs_flags & 1) || !wa->subdiv.aux.loaded ||
                 wa->subdiv.aux.length[MDB_AUX_AREAS] == 0))
            {
                // Zeroes the subdivision part, so the next round fetches another one. A
                // single-subdivision search has no other to go to and ends here.
                s.area_cursor = cursor & 0x7000;
                if (single)
                    return MDB_STATUS_NOTHING;
                continue;
            }
            cursor |= 1;
        }
        // Stored before the read, so that a later call goes on behind this record whatever the
        // read returns.
        s.area_cursor = cursor;
        // The 12-bit number has wrapped from 0xFFF to 0. In subdivision 5 the basic cursor
        // 0x00050000 becomes 0x00058000, the start of the extended areas; an extended one leaves
        // the subdivision.
        if ((cursor & 0xFFF) == 0)
        {
            s.area_cursor = (cursor & gcMdbAreaExtended)
                                ? cursor & 0x7000
                                : (cursor & 0xFFFF7000u) | gcMdbAreaExtended;
            continue;
        }
        a->id = cursor;
        const int status = AreasRead(wa, a, cap, aux);
        // Whether the section has ended is settled before the status is looked at. A last record
        // that is skipped or outside the window therefore still moves the walk on.
        const MDB_rgn_section_type& sec = wa->subdiv.sections[MDB_SECTION_AREAS];
        if (cursor & gcMdbAreaExtended)
        {
            // After the last extended area the subdivision is done.
            if (mdb_aux_section_done(&wa->aux.areas))
                s.area_cursor = cursor & 0x7000;
        }
        else if (wa->tre.subdiv_number == (cursor >> 16) &&
                 sec.next_offset >= sec.start + sec.length)
            s.area_cursor = (cursor & 0xFFFF7000u) | gcMdbAreaExtended;
        // Not the end of the walk here: this record gave nothing, so the next one is tried.
        if (status == MDB_STATUS_NOTHING)
            continue;
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // A search of a single subdivision returns its areas without the window test.
        if (single || mdb_bbox_in_search_bbox(&a->box, &s.srch_bbox))
            return MDB_STATUS_SUCCESS;
    }
}
} // namespace

void MDB_init_area(mdb_ual_type_tag* a, std::uint32_t id)
{
    mdb_init_ual(a, id, gcMdbUalArea);
}

int MDB_get_1st_area(MDB_work_area_tag_type* wa, mdb_ual_type_tag* a, std::uint16_t cap,
                     MDB_aux_info_tag_type* aux)
{
    if (!wa || !a)
        return MDB_STATUS_FAILURE;
    MDB_search_state_type& s = wa->search;
    // Checked before the search is reset, so a filter that matches nothing in the map ends the
    // call with the old search state still in place.
    if (!mdb_filter_in_flist(wa, &wa->area_filter, &wa->tre.area_types, &wa->tre.ext_area_types,
                             gcAreasRegionCapacity, &s.area_flist_cache))
        return MDB_STATUS_NOTHING;
    // Held in a local and stored after the reset, which therefore cannot lose it.
    const std::uint32_t mask = mdb_bld_rgn_fltr_mask(wa, &s.area_flist_cache, &wa->area_filter);
    int status = mdb_reset_srch_wa(wa);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    s.region_mask = mask;
    status = mdb_start_single_subdiv(wa, &s.area_cursor);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return MDB_get_nxt_area(wa, a, cap, aux);
}

int MDB_get_nxt_area(MDB_work_area_tag_type* wa, mdb_ual_type_tag* a, std::uint16_t cap,
                     MDB_aux_info_tag_type* aux)
{
    if (!wa || !a)
        return MDB_STATUS_FAILURE;
    // Set for the length of this call and cleared again on every outcome, so the area filter does
    // not reach other reads in the same work area.
    wa->search.active_filter = &wa->area_filter;
    const int status = AreasNext(wa, a, cap, aux);
    wa->search.active_filter = nullptr;
    return status;
}

int MDB_get_area(MDB_work_area_tag_type* wa, mdb_ual_type_tag* a, std::uint16_t cap,
                 MDB_aux_info_tag_type* aux)
{
    if (!wa || !a)
        return MDB_STATUS_FAILURE;
    // An area asked for by its id is read with no active filter.
    wa->search.active_filter = nullptr;
    return AreasRead(wa, a, cap, aux);
}
