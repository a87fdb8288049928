/*
 * Reads candidate lines one at a time, tests them against an optional filter, measures them from
 * the position and sorts them by insertion into the caller's records. Once the array is full, its
 * largest distance shrinks the search box in the work area, so the rest of the walk runs in a
 * smaller box. That box is shared state, saved on entry and written back when the walk ends. The
 * line buffer is reused by later reads, so the winning line is read again by feature id before
 * returning. The unfiltered and routable-line entry points are thin callers of this one search.
 */
#include "UNT/MDB/search/mdb_NrstLines.h"

#include "UNT/MDB/core/mdb_Box.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_NetLines.h"
#include "UNT/MDB/search/mdb_NearestAddr.h"
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include <cstdlib>

namespace
{
void NrstLinesClear(MDB_nrst_linfo_type* record)
{
    *record = {};
    record->line_id = record->lnk_id = record->lbl_offset = 0xFFFFFFFF;
    record->dist = gcMdbNoDistance;
}

// The filter's test of one line: 0 keep, 3 pass over, other statuses end the search.
int NrstLinesKeep(MDB_work_area_tag_type* wa, const MDB_uline_type& line,
                  const mdb_dsrd_id_info_type* filter)
{
    // Mode 0 needs no test, because the walk itself delivers the routable lines around the
    // descriptor.
    if (!filter || filter->mode == gcMdbNrstNetLines)
        return MDB_STATUS_SUCCESS;
    switch (filter->mode)
    {
    case gcMdbNrstOfLink:
        return line.link_id == filter->id ? MDB_STATUS_SUCCESS : MDB_STATUS_NOTHING;
    case gcMdbNrstOfLabel:
    {
        if (line.link_id == 0xFFFFFFFF)
            return MDB_STATUS_NOTHING;
        // Starts as all ones so that a slot the lookup leaves alone holds no label id. A lookup
        // that finds nothing runs through the same comparison and ends as pass over.
        std::uint32_t labels[gcMdbLnkAllSlots] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
        const int status =
            mdb_lnk2lbl_id(wa, line.link_id, 0xFFFFFFFF, gcMdbLnkAllSlots, labels, nullptr);
        if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_NOTHING)
            return status;
        for (const std::uint32_t label : labels)
            if (label == filter->id)
                return MDB_STATUS_SUCCESS;
        return MDB_STATUS_NOTHING;
    }
    case gcMdbNrstWithAddress:
    {
        if (line.link_id == 0xFFFFFFFF)
            return MDB_STATUS_NOTHING;
        MDB_ulnk_hdr_type header{};
        header.link_id = line.link_id;
        const int status = MDB_get_lnk_hdr(wa, &header, 0);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        return header.adr_flag != 0 ? MDB_STATUS_SUCCESS : MDB_STATUS_NOTHING;
    }
    // An unknown mode surfaces here once a first line has been read; the walk treats it like modes
    // 1 to 3.
    default:
        return MDB_STATUS_FAILURE;
    }
}

// The iteration of the filter's lines.
struct NrstLinesWalk_t
{
    MDB_work_area_tag_type* wa;
    const mdb_dsrd_id_info_type* filter;
    // Its splits block belongs to this walk and is freed by the destructor, so a second copy of a
    // walk would free it twice.
    MDB_netline_ws_type state{};
    bool first = true;

    int Next(MDB_uline_type* line, std::uint16_t rsltn)
    {
        const bool net = filter && filter->mode == gcMdbNrstNetLines;
        const bool start = first;
        // Cleared before the read, so a failed first read is not started over by a further call.
        first = false;
        if (!net)
            return start ? MDB_get_1st_line(wa, line, rsltn, nullptr)
                         : MDB_get_nxt_line(wa, line, rsltn, nullptr);
        if (!filter->descriptor)
            return MDB_STATUS_FAILURE;
        if (start)
        {
            state = {};
            state.last_point.lat = static_cast<std::int32_t>(0xBFFFFFFF);
            return MDB_get_1st_net_line(wa, line, rsltn, filter->descriptor, &state);
        }
        return MDB_get_nxt_net_line(wa, line, rsltn, filter->descriptor, &state);
    }
    ~NrstLinesWalk_t()
    {
        std::free(state.splits);
        state.splits = nullptr;
    }
};
} // namespace

MDB_q31_type mdb_nrst_cosine(std::int32_t latitude)
{
    const MDB_q31_type c = mdb_fxd_cos_s32(latitude);
    return c == 0 ? 1 : c;
}

int MDB_set_srch_prg_cb(MDB_work_area_tag_type* wa, MDB_srch_prg_cb_type callback, void* user)
{
    wa->search.progress = callback;
    wa->search.progress_user = user;
    return MDB_STATUS_SUCCESS;
}

bool mdb_srch_prg_continue(MDB_work_area_tag_type* wa)
{
    return !wa->search.progress || wa->search.progress(0, 0, wa->search.progress_user) != 0;
}

int mdb_get_nrst_lines(MDB_work_area_tag_type* wa, const scposn_type* position,
                       MDB_uline_type* line, std::uint16_t rsltn, MDB_nrst_linfo_type* records,
                       std::uint16_t count, const mdb_dsrd_id_info_type* filter)
{
    // Null records are accepted only with count 0, which ends as nothing found further down.
    if (!wa || !position || !line || (!records && count != 0))
        return MDB_STATUS_FAILURE;
    const MDB_q31_type cosine = mdb_nrst_cosine(position->lat);
    const MDB_dbl_bbox_type saved = wa->search.srch_bbox;
    // Done before the box test, so the caller gets unfilled entries even when the position lies
    // outside the box.
    for (std::uint16_t i = 0; i < count; ++i)
        NrstLinesClear(&records[i]);
    std::uint8_t inside = 0;
    MDB_pnt_in_bbx(&saved.outer, position, &inside);
    if (!inside || count == 0)
        return MDB_STATUS_NOTHING;

    NrstLinesWalk_t walk{wa, filter};
    std::uint16_t filled = 0;
    int status = MDB_STATUS_SUCCESS;
    for (;;)
    {
        // Asked before each read, the first one included. Records collected so far stay in the
        // array when the search is stopped.
        if (!mdb_srch_prg_continue(wa))
        {
            wa->search.srch_bbox = saved;
            return MDB_STATUS_STOPPED;
        }
        status = walk.Next(line, rsltn);
        if (status != MDB_STATUS_SUCCESS)
            break;
        const int keep = NrstLinesKeep(wa, *line, filter);
        if (keep == MDB_STATUS_NOTHING)
            continue;
        if (keep != MDB_STATUS_SUCCESS)
        {
            status = keep;
            break;
        }
        MDB_nrst_linfo_type record{};
        if (!MDB_get_nrst_linfo(position, cosine, &wa->search.srch_bbox.outer, line, &record))
            continue;
        std::uint16_t at = 0;
        // Equal distances are stepped over, so ties keep reading order: with 5, 8, 8 stored, a new
        // 8 goes to index 3.
        while (at < filled && records[at].dist <= record.dist)
            ++at;
        if (at >= count)
            continue;
        // Moves the farther records back one place; in a full array the last one drops out. With
        // count 4, all filled and at 1, k runs 3, 2 and then index 1 is free.
        for (std::uint16_t k = filled < count ? filled : count - 1; k > at; --k)
            records[k] = records[k - 1];
        records[at] = record;
        if (filled < count)
            ++filled;
        // The box may shrink only when the array is full: before that a line farther than all the
        // stored ones still has a place.
        if (filled == count)
            MDB_tighten_bbx(&wa->search.srch_bbox.outer, position, cosine,
                            static_cast<std::int32_t>(records[count - 1].dist));
    }
    // Nothing more to read is the normal end of the walk. Other statuses are returned as they are,
    // with the records found up to then.
    if (status == MDB_STATUS_NOTHING && filled > 0)
    {
        status = MDB_STATUS_SUCCESS;
        // The buffer holds the last line read, which need not be the nearest. Lines without a
        // feature id cannot be read again, so the buffer is left alone for them.
        if (records[0].line_id != 0xFFFFFFFF && line->ual.id != records[0].line_id)
        {
            MDB_init_line(line, records[0].line_id);
            status = MDB_get_line(wa, line, rsltn, nullptr);
        }
    }
    wa->search.srch_bbox = saved;
    return status;
}

int MDB_get_nrst_lines(MDB_work_area_tag_type* wa, const scposn_type* position,
                       MDB_uline_type* line, std::uint16_t rsltn, MDB_nrst_linfo_type* records,
                       std::uint16_t count, MDB_nrst_adrs_type* address)
{
    int status = mdb_get_nrst_lines(wa, position, line, rsltn, records, count, nullptr);
    if (status != MDB_STATUS_SUCCESS || !address)
        return status;
    // The array has at least one entry here, since a count of 0 never gives status 0.
    const MDB_nrst_linfo_type first = records[0];
    status = MDB_get_nrst_adr(wa, line, rsltn, &first, address);
    if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_NOTHING)
        return status;
    // The address lookup was handed the line buffer too, so the nearest line is read into it
    // again; this also covers a lookup that found no address.
    MDB_init_line(line, first.line_id);
    return MDB_get_line(wa, line, rsltn, nullptr);
}

int MDB_get_nrst_net_line(MDB_work_area_tag_type* wa, const scposn_type* position,
                          MDB_uline_type* line, std::uint16_t rsltn, MDB_nrst_linfo_type* record,
                          const MDB_lnk_dscrptr_type* descriptor)
{
    const mdb_dsrd_id_info_type filter{gcMdbNrstNetLines, 0xFFFFFFFF, descriptor};
    return mdb_get_nrst_lines(wa, position, line, rsltn, record, 1, &filter);
}
