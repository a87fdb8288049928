/*
 * Finds the areas that contain a position, or the areas nearest to it, by running the area readers
 * and testing each delivered outline. The containing searches temporarily shrink the work area's
 * search box to the position itself, while the search by distance keeps the caller's box and ranks
 * what it delivers. The single-area and background searches are both built on the general one.
 * Box, level, filter and settings live in the shared work area, so whatever a search changes there
 * is put back before it returns.
 */
#include "UNT/MDB/search/mdb_NrstAreas.h"

#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/search/mdb_NrstLines.h"
#include "UNT/MDB/tile/mdb_Areas.h"
#include "UNT/MDB/tile/mdb_PntInPolygon.h"

#include <memory>
#include <new>

namespace
{
constexpr std::uint8_t gcNrstAreasFinestBits = 24;
constexpr std::uint16_t gcNrstAreasBackground[] = {75, 141};

bool NrstAreasInside(const MDB_bbox_type& box, const scposn_type* position)
{
    std::uint8_t inside = 0;
    MDB_pnt_in_bbx(&box, position, &inside);
    return inside != 0;
}

// Replaces the search box by the position's own degenerate box.
void NrstAreasPointBox(MDB_work_area_tag_type* wa, const scposn_type* position)
{
    wa->search.srch_bbox.outer = {position->lat, position->lon, position->lat, position->lon};
}

// Class 255 marks an entry without an area; all zeros alone would not show that.
void NrstAreasEmptyAux(MDB_aux_info_tag_type* aux)
{
    *aux = {};
    aux->cls = 255;
}

// The least distance from the position to the ring's edges, the closing edge first.
std::uint32_t NrstAreasEdgeDistance(const mdb_ual_type_tag& a, const scposn_type* position,
                                    MDB_q31_type cosine)
{
    // q trails one point behind i and starts at the last point, so four points give the edges 3-0,
    // 0-1, 1-2 and 2-3. The walk stops early at distance 0, which cannot be beaten.
    const scposn_type* items = a.points.items;
    const std::uint32_t count = a.points.count;
    std::uint32_t best = gcMdbNoDistance;
    if (count == 0)
        return best;
    const scposn_type* q = &items[count - 1];
    for (std::uint32_t i = 0; i < count && best != 0; q = &items[i++])
    {
        scposn_type nearest{};
        const std::uint32_t d = mdb_nearest_segpnt(q, &items[i], position, &nearest, cosine);
        if (d < best)
            best = d;
    }
    return best;
}

// Reads areas until one contains the position or the reader stops with another status. On success
// a and aux describe the containing area, because the loop ends right after reading it. The first
// flag chooses between starting the reader and carrying on from where the previous call left it.
int NrstAreasContaining(MDB_work_area_tag_type* wa, const scposn_type* position,
                        mdb_ual_type_tag* a, std::uint16_t rsltn, MDB_aux_info_tag_type* aux,
                        bool first)
{
    if (!wa || !position || !a)
        return MDB_STATUS_FAILURE;
    const MDB_dbl_bbox_type saved = wa->search.srch_bbox;
    NrstAreasPointBox(wa, position);
    int status = MDB_STATUS_NOTHING;
    // Tested against the saved box, since the one in the work area is already the position's own.
    // A position outside the caller's box finds nothing and no area is read.
    if (NrstAreasInside(saved.outer, position))
    {
        for (bool start = first;; start = false)
        {
            if (!first)
                (void)mdb_srch_prg_continue(wa);
            status =
                start ? MDB_get_1st_area(wa, a, rsltn, aux) : MDB_get_nxt_area(wa, a, rsltn, aux);
            if (status != MDB_STATUS_SUCCESS || MDB_pnt_in_polygon(&a->points, a->box, position))
                break;
        }
    }
    wa->search.srch_bbox = saved;
    return status;
}

// A place in the ranking; an id of all ones means it is still free.
struct NrstAreasCandidate_t
{
    std::uint32_t id = 0xFFFFFFFF;
    std::uint32_t dist = 0x7FFFFFFF;
    MDB_aux_info_tag_type aux{};
};
} // namespace

int MDB_get_1st_nrst_area(MDB_work_area_tag_type* wa, const scposn_type* position,
                          mdb_ual_type_tag* a, std::uint16_t rsltn, MDB_aux_info_tag_type* aux)
{
    return NrstAreasContaining(wa, position, a, rsltn, aux, true);
}

// Continues the search begun by MDB_get_1st_nrst_area. The box is narrowed anew on each call
// because the previous call gave the caller's box back.
int MDB_get_nxt_nrst_area(MDB_work_area_tag_type* wa, const scposn_type* position,
                          mdb_ual_type_tag* a, std::uint16_t rsltn, MDB_aux_info_tag_type* aux)
{
    return NrstAreasContaining(wa, position, a, rsltn, aux, false);
}

int MDB_get_nrst_areas(MDB_work_area_tag_type* wa, const scposn_type* position, mdb_ual_type_tag* a,
                       std::uint16_t rsltn, std::uint32_t* ids, MDB_aux_info_tag_type* aux,
                       std::uint16_t count)
{
    if (!wa || !position || !a)
        return MDB_STATUS_FAILURE;
    // Ranking needs ids for its output, so without them the flag is dropped and the search is for
    // containing areas.
    const bool nearest = (rsltn & gcMdbNrstAreasByDistance) != 0 && ids != nullptr;
    const auto cap = static_cast<std::uint16_t>(rsltn & ~gcMdbNrstAreasByDistance);
    const MDB_dbl_bbox_type saved = wa->search.srch_bbox;
    std::unique_ptr<NrstAreasCandidate_t[]> candidates;
    MDB_q31_type cosine = 1;
    if (nearest)
    {
        // Both this failure and the outside test below return before the search box is touched, so
        // neither has anything to restore.
        candidates.reset(new (std::nothrow) NrstAreasCandidate_t[count]);
        if (!candidates)
            return MDB_STATUS_LIMIT;
        for (std::uint16_t k = 0; k < count; ++k)
            NrstAreasEmptyAux(&candidates[k].aux);
        cosine = mdb_nrst_cosine(position->lat);
    }
    else
    {
        if (!NrstAreasInside(saved.outer, position))
            return MDB_STATUS_NOTHING;
        NrstAreasPointBox(wa, position);
    }

    int result = MDB_STATUS_NOTHING;
    int failure = MDB_STATUS_SUCCESS;
    std::uint16_t stored = 0;
    // The ranking has to read on to the end, since a later area may be nearer; the containing
    // search can stop once count areas are stored.
    for (bool first = true; nearest || stored < count; first = false)
    {
        if (!mdb_srch_prg_continue(wa))
            break;
        // When ranking, aux[0] is only a landing place for each read and gets its final value
        // after the loop. Otherwise a rejected area's data stays in the next free slot until
        // another read or the final clearing replaces it.
        MDB_aux_info_tag_type* slot = aux ? &aux[nearest ? 0 : stored] : nullptr;
        const int status =
            first ? MDB_get_1st_area(wa, a, cap, slot) : MDB_get_nxt_area(wa, a, cap, slot);
        if (status != MDB_STATUS_SUCCESS)
        {
            // A file error is not "found" nor "nothing": it is returned as it is.
            if (status != MDB_STATUS_NOTHING)
                failure = status;
            break;
        }
        // After the loop a holds the last area read, which when ranking need not be the nearest
        // one.
        const bool inside = MDB_pnt_in_polygon(&a->points, a->box, position) != 0;
        if (!nearest)
        {
            if (!inside)
                continue;
            if (ids)
                ids[stored] = a->id;
            ++stored;
            result = MDB_STATUS_SUCCESS;
            continue;
        }
        result = MDB_STATUS_SUCCESS;
        const std::uint32_t dist = inside ? 0 : NrstAreasEdgeDistance(*a, position, cosine);
        std::uint16_t at = 0;
        // Equal distances keep their reading order, because the new area goes behind them. With
        // distances 0 and 40 stored, a new 20 lands at index 1 and the 40 moves to index 2.
        while (at < count && candidates[at].id != 0xFFFFFFFF && candidates[at].dist <= dist)
            ++at;
        if (at >= count)
            continue;
        // Shifted from the back so that no entry is overwritten before it is copied; the last one
        // drops out when the list is full.
        for (std::uint16_t k = static_cast<std::uint16_t>(count - 1); k > at; --k)
            candidates[k] = candidates[k - 1];
        candidates[at].id = a->id;
        candidates[at].dist = dist;
        if (slot)
            candidates[at].aux = *slot;
        else
            NrstAreasEmptyAux(&candidates[at].aux);
    }
    if (nearest)
        for (std::uint16_t k = 0; k < count; ++k)
        {
            ids[k] = candidates[k].id;
            if (aux)
                aux[k] = candidates[k].aux;
        }
    else
        for (std::uint16_t k = stored; k < count; ++k)
        {
            if (ids)
                ids[k] = 0xFFFFFFFF;
            if (aux)
                NrstAreasEmptyAux(&aux[k]);
        }
    wa->search.srch_bbox = saved;
    // A reader's error outranks areas already found, though these have been handed over above. A
    // stop by the progress callback keeps the result reached so far.
    return failure != MDB_STATUS_SUCCESS ? failure : result;
}

int MDB_get_nrst_area(MDB_work_area_tag_type* wa, const scposn_type* position, mdb_ual_type_tag* a,
                      std::uint16_t rsltn, MDB_aux_info_tag_type* aux)
{
    // With a null ids and a count of 1 the loop ends on the first containing area, so a still
    // holds it on return.
    return MDB_get_nrst_areas(wa, position, a, rsltn, nullptr, aux, 1);
}

int MDB_get_nrst_clip_poly(MDB_work_area_tag_type* wa, const scposn_type* position,
                           mdb_ual_type_tag* a, std::uint16_t rsltn, MDB_aux_info_tag_type* aux)
{
    if (!wa || !position || !a)
        return MDB_STATUS_FAILURE;
    // These four are copied because each is changed below; they are put back whatever the search
    // returns.
    const std::uint8_t level = wa->search.rsltn_level;
    const MDB_dbl_bbox_type box = wa->search.srch_bbox;
    const mpl::Filter_t filter = wa->area_filter;
    const MDB_aux_settings_type settings = wa->aux_settings;

    const std::uint8_t bits = MDB_set_rsltn(wa, gcNrstAreasFinestBits, 0);
    // One unit at the selected resolution: 24 bits give 1 << 8 = 256. The limits keep the shift
    // valid and the radius positive, as 1 << 31 would not fit the signed type.
    const std::int32_t radius =
        bits >= 2 && bits < 32 ? static_cast<std::int32_t>(1u << (32 - bits)) : 1;
    // The box is centred on the position, so the inside test of MDB_get_nrst_areas does not depend
    // on the caller's box.
    MDB_set_srch_bbox(wa, position, radius, 0);
    wa->area_filter.clear();
    wa->area_filter.make_inclusive();
    for (const std::uint16_t type : gcNrstAreasBackground)
        wa->area_filter.insert(type);
    wa->aux_settings.height_filter = 0;
    const int status = MDB_get_nrst_areas(
        wa, position, a, static_cast<std::uint16_t>(rsltn & 0x7FFF), nullptr, aux, 1);

    wa->search.rsltn_level = level;
    wa->search.srch_bbox = box;
    wa->area_filter = filter;
    wa->aux_settings = settings;
    return status;
}
