/*
 * Merges a city search and a postcode-finder search into one name-ordered list that can be walked
 * both ways. Each side keeps its own position and name buffer, and MergedChoose compares the two
 * names to mark which entry is current. A step moves the current side and then chooses again, so
 * the other side waits as the next candidate. When the direction changes, MergedTurn first moves
 * the waiting side across the current entry. The nearest search comes first, since it sets the
 * exhausted, direction and current flags the steps rely on.
 */
#include "UNT/MDB/index/mdb_MdrMergedCity.h"

#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrLabels.h"

#include <cstdio>

namespace
{
constexpr std::uint32_t gcMergedWhole = 0xFFFF;

// A two-bit field of the city options; the value 2 keeps postcode finders out of the list.
std::uint32_t MergedMark(const MDB_mdr_merged_city_sws_type* s)
{
    return s->city.hdr.options >> MDB_MDR_SPL_MARK_SHIFT & 3;
}

// set_cur_match: the side whose name comes first in the direction; the town on a tie forward.
int MergedChoose(MDB_mdr_work_area_type* wa, MDB_mdr_merged_city_sws_type* s)
{
    if (s->cities_exhausted && s->fndrs_exhausted)
        return MDB_STATUS_NOTHING;
    if (s->cities_exhausted || s->fndrs_exhausted)
    {
        // Exactly one side is exhausted here, so the finder is current just when the cities are
        // the ones that ran out.
        s->fndr_current = s->cities_exhausted;
        return MDB_STATUS_SUCCESS;
    }
    const int c =
        mdb_chr_strncmp_lvls(&wa->srt_wa, s->city.hdr.name, s->fndr.hdr.name, gcMergedWhole, 0);
    // A tie gives c = 0: forward the town is chosen, backward the finder, so walking back meets
    // the entries in exact reverse order.
    s->fndr_current = s->forward ? c > 0 : c <= 0;
    return MDB_STATUS_SUCCESS;
}

int MergedCityName(MDB_mdr_work_area_type* wa, MDB_mdr_merged_city_sws_type* s)
{
    return MDB_mdr_get_lbl(wa, &s->city.city, MDB_MDR_LBL_CITY, s->city.hdr.name,
                           s->city.hdr.name_size, MDB_MDR_LBL_INDEX_CODE_PAGE);
}

int MergedFndrName(MDB_mdr_work_area_type* wa, MDB_mdr_merged_city_sws_type* s)
{
    return MDB_mdr_get_lbl(wa, &s->fndr.finder, MDB_MDR_LBL_PCODE_FNDR, s->fndr.hdr.name,
                           s->fndr.hdr.name_size, MDB_MDR_LBL_INDEX_CODE_PAGE);
}

int MergedCityStep(MDB_mdr_work_area_type* wa, MDB_mdr_merged_city_sws_type* s, int direction)
{
    return direction > 0 ? MDB_mdr_splfnd_nxt_city(wa, &s->city)
                         : MDB_mdr_splfnd_prev_city(wa, &s->city);
}

int MergedFndrStep(MDB_mdr_work_area_type* wa, MDB_mdr_merged_city_sws_type* s, int direction)
{
    return direction > 0 ? MDB_mdr_splfnd_nxt_pcode_fndr(wa, &s->fndr)
                         : MDB_mdr_splfnd_prev_pcode_fndr(wa, &s->fndr);
}

// A status of 3 marks the side exhausted; others pass.
int MergedExhaust(int status, std::uint8_t* exhausted)
{
    // Running out on one side is no error for the merged list, so it becomes a flag and a success.
    // Other failures leave the flag as it was.
    if (status == MDB_STATUS_NOTHING)
    {
        *exhausted = 1;
        return MDB_STATUS_SUCCESS;
    }
    if (status == MDB_STATUS_SUCCESS)
        *exhausted = 0;
    return status;
}

// After a move the other way, brings the side that is not current level with the current one.
int MergedTurn(MDB_mdr_work_area_type* wa, MDB_mdr_merged_city_sws_type* s, int direction)
{
    int status = MDB_STATUS_SUCCESS;
    if (!is_pcode_fnd_avail(wa, &s->fndr) || MergedMark(s) == 2)
    {
        s->fndrs_exhausted = 1;
        s->fndr_current = 0;
    }
    else if (!s->fndr_current)
    {
        if (s->fndrs_exhausted)
        {
            // Restarted at the city's name (a failing read leaves the previous text).
            (void)MergedCityName(wa, s);
            char typed[gcMdrLabelBuffer];
            std::snprintf(typed, sizeof typed, "%s", s->city.hdr.name);
            status = MDB_mdr_splfnd_nrst_pcode_fndr(wa, typed, &s->fndr);
        }
        else
            status = MergedFndrStep(wa, s, direction);
        status = MergedExhaust(status, &s->fndrs_exhausted);
    }
    else if (s->cities_exhausted)
    {
        // The city step runs with its mode bits cleared, and they are put back whatever the
        // status. If there is still no city, the side stays exhausted and the turn counts as a
        // success.
        const std::uint32_t options = s->city.hdr.options;
        s->city.hdr.options &= ~MDB_MDR_SPL_MODE_MASK;
        status = MergedCityStep(wa, s, direction);
        s->city.hdr.options = options;
        if (status == MDB_STATUS_SUCCESS)
            s->cities_exhausted = 0;
        else if (status == MDB_STATUS_NOTHING)
            status = MDB_STATUS_SUCCESS;
    }
    else
        status = MergedExhaust(MergedCityStep(wa, s, direction), &s->cities_exhausted);
    s->forward = direction > 0;
    return status;
}

int MergedStep(MDB_mdr_work_area_type* wa, MDB_mdr_merged_city_sws_type* s, int direction)
{
    if (!wa || !s)
        return MDB_STATUS_FAILURE;
    int status = MDB_STATUS_SUCCESS;
    // The turn must come before the current side moves, because it places the waiting side
    // relative to the entry that is still current.
    if ((s->forward != 0) != (direction > 0))
    {
        status = MergedTurn(wa, s, direction);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    if (s->fndr_current && !s->fndrs_exhausted)
    {
        status = MergedExhaust(MergedFndrStep(wa, s, direction), &s->fndrs_exhausted);
        if (status == MDB_STATUS_SUCCESS && !s->cities_exhausted)
        {
            // MergedChoose compares the name buffers, so the waiting side's name is read again
            // before the choice.
            status = MergedCityName(wa, s);
            const bool exact =
                (s->city.hdr.options & MDB_MDR_SPL_MODE_MASK) == MDB_MDR_SPL_MODE_EXACT;
            // In exact mode, once the finders have run out, a city that differs from the finder's
            // name buffer within the finder's typed length ends the list.
            if (status == MDB_STATUS_SUCCESS && s->fndrs_exhausted && exact &&
                mdb_mdr_splfnd_cmp(wa, s->fndr.hdr.name, s->fndr.hdr.typed_len, s->city.hdr.name) !=
                    0)
                return MDB_STATUS_NOTHING;
        }
    }
    else if (!s->fndr_current && !s->cities_exhausted)
    {
        status = MergedExhaust(MergedCityStep(wa, s, direction), &s->cities_exhausted);
        if (status == MDB_STATUS_SUCCESS && !s->fndrs_exhausted && is_pcode_fnd_avail(wa, &s->fndr))
            status = MergedFndrName(wa, s);
    }
    else
        return MDB_STATUS_NOTHING;
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return MergedChoose(wa, s);
}
} // namespace

int MDB_mdr_splfnd_nrst_merged_city(MDB_mdr_work_area_type* wa, const char* typed,
                                    MDB_mdr_merged_city_sws_type* s, std::uint32_t options)
{
    if (!wa || !s || !typed)
        return MDB_STATUS_FAILURE;
    s->cities_exhausted = s->fndrs_exhausted = 0;
    s->forward = 1;
    s->fndr_current = 0;
    // An empty table is never searched and counts as an exhausted side, as does a search that
    // finds nothing.
    int status = MDB_STATUS_NOTHING;
    if (wa->city_tbl.count != 0)
        status = MDB_mdr_splfnd_nrst_city(wa, typed, &s->city, options);
    if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_NOTHING)
        return status;
    s->cities_exhausted = status == MDB_STATUS_NOTHING;
    const bool no_finders = MergedMark(s) == 2;
    status = MDB_STATUS_NOTHING;
    if (wa->pcode_fndr_tbl.count != 0 && !no_finders)
        status = MDB_mdr_splfnd_nrst_pcode_fndr(wa, typed, &s->fndr);
    if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_NOTHING)
        return status;
    s->fndrs_exhausted = status == MDB_STATUS_NOTHING;
    if (!s->cities_exhausted && !s->fndrs_exhausted)
    {
        // A side whose name sorts before the typed text gives way to one that does not.
        const bool city_before =
            mdb_mdr_splfnd_cmp(wa, typed, s->city.hdr.typed_len, s->city.hdr.name) > 0;
        const bool fndr_before =
            mdb_mdr_splfnd_cmp(wa, typed, s->fndr.hdr.typed_len, s->fndr.hdr.name) > 0;
        // When both names sort before the typed text, the later one is kept as the nearer. For
        // typed M, city K and finder L, c is negative and the cities are dropped; on a tie the
        // town stays.
        if (city_before && fndr_before)
        {
            const int c = mdb_chr_strncmp_lvls(&wa->srt_wa, s->city.hdr.name, s->fndr.hdr.name,
                                               gcMergedWhole, 0);
            (c < 0 ? s->cities_exhausted : s->fndrs_exhausted) = 1;
        }
        else if (city_before)
            s->cities_exhausted = 1;
        else if (fndr_before)
            s->fndrs_exhausted = 1;
    }
    return MergedChoose(wa, s);
}

int MDB_mdr_splfnd_nxt_merged_city(MDB_mdr_work_area_type* wa, MDB_mdr_merged_city_sws_type* s)
{
    return MergedStep(wa, s, 1);
}

int MDB_mdr_splfnd_prev_merged_city(MDB_mdr_work_area_type* wa, MDB_mdr_merged_city_sws_type* s)
{
    return MergedStep(wa, s, -1);
}
