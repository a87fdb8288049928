/*
 * Finds the point of a road link's geometry nearest to a position by measuring its segments in
 * turn and keeping the best in one record. The two link functions share LinkXrefWalk, which
 * switches the work area to the finest resolution, steps through the lines and passes them to
 * LinkXrefMeasure with a node count and a first-segment flag that carry over from line to line.
 * MDB_xref_line starts from a feature id and works at the resolution already set, using
 * LinkXrefLine on that line or on the lines of its link. One-way directions are worked out last,
 * from the winning segment.
 */
#include "UNT/MDB/search/mdb_LinkXref.h"

#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

namespace
{
constexpr std::uint16_t gcLinkXrefNodeMarks = 0x8000;
constexpr std::uint8_t gcLinkXrefFinestBits = 24;

// Cosine of the position's latitude, with 0 replaced by 1 so that the measuring and direction
// calls are not handed a zero scale.
MDB_q31_type LinkXrefCosine(const scposn_type* position)
{
    const MDB_q31_type c = mdb_fxd_cos_s32(position->lat);
    return c == 0 ? 1 : c;
}

bool LinkXrefSame(const scposn_type& a, const scposn_type& b)
{
    return a.lat == b.lat && a.lon == b.lon;
}

// Measures every segment of one line of the link, storing improvements.
void LinkXrefMeasure(const MDB_uline_type& line, std::uint32_t ordinal, const scposn_type* position,
                     MDB_q31_type cosine, bool aseg, MDB_nrst_linfo_type* record,
                     MDB_nrst_aseg_type* stretch, std::int16_t* nodes, bool* linkStart)
{
    scposn_type* points = line.ual.points.items;
    const std::uint32_t count = line.ual.points.count;
    // Bit i tells whether point i carried the node mark in the lowest bit of its latitude. The
    // marks are collected before measuring because the same pass clears them from the coordinates.
    std::uint32_t marks = 0;
    if (aseg)
        for (std::uint32_t i = 0; i < count; ++i)
        {
            // The shift is held at 31, since shifting a 32-bit value by 32 or more is undefined;
            // marked() does not report that shared top bit.
            marks |= static_cast<std::uint32_t>(points[i].lat & 1) << (i < 31 ? i : 31);
            points[i].lat &= ~1;
        }
    const auto marked = [&](std::uint32_t i) { return i < 31 && (marks >> i & 1) != 0; };
    for (std::uint32_t i = 0; i + 1 < count; ++i)
    {
        // The flag belongs to the whole link, so the first segment of a later line is not the
        // link's start and a mark there counts as a node.
        const bool firstOfLink = *linkStart;
        *linkStart = false;
        // Counting comes before measuring, so a node at the start of the winning segment is
        // included. With marks on points 0 and 2 of the link's first line, a hit on segment 2
        // stores node_seg 1.
        if (aseg && marked(i) && !firstOfLink)
            ++*nodes;
        scposn_type nearest{};
        const std::uint32_t dist =
            mdb_nearest_segpnt(&points[i], &points[i + 1], position, &nearest, cosine);
        // Ties differ by caller: with aseg an equal distance replaces the record, without it the
        // earlier segment stays.
        if (aseg ? dist > record->dist : dist >= record->dist)
            continue;
        record->line_id = ordinal;
        record->type = line.ual.type;
        // For a one-way line gcMdbDirNone is a placeholder that LinkXrefWalk turns into a
        // direction code once the nearest segment is final.
        record->dir = line.one_way ? gcMdbDirNone : gcMdbDirTwoWay;
        record->seg_start = points[i];
        record->seg_end = points[i + 1];
        record->seg_idx = static_cast<std::uint16_t>(i);
        record->dist = dist;
        record->nrst_posn = nearest;
        record->end_code = gcMdbEndInside;
        // The end codes speak of this line's ends, not the link's. With both ends of a two-point
        // line at the same spot, the first end wins.
        if (i == 0 && LinkXrefSame(nearest, points[0]))
            record->end_code = gcMdbEndFirst;
        else if (i + 2 == count && LinkXrefSame(nearest, points[i + 1]))
            record->end_code = gcMdbEndLast;
        if (stretch)
        {
            stretch->node_seg = *nodes;
            stretch->node_code = 1;
            // The start is tested before the end, and the link's first point counts as a node even
            // without a mark.
            if (LinkXrefSame(nearest, points[i]) && (firstOfLink || marked(i)))
                stretch->node_code = 0;
            else if (LinkXrefSame(nearest, points[i + 1]) && marked(i + 1))
                stretch->node_code = 2;
        }
    }
}

// Shared body of the two link functions. It has a single exit, so the remembered resolution level
// is put back on failures too.
int LinkXrefWalk(MDB_work_area_tag_type* wa, const scposn_type* position, MDB_uline_type* line,
                 std::uint16_t rsltn, MDB_nrst_linfo_type* record, bool aseg,
                 MDB_nrst_aseg_type* stretch)
{
    const std::uint8_t remembered = wa->search.rsltn_level;
    (void)MDB_set_rsltn(wa, gcLinkXrefFinestBits, 0);
    const MDB_q31_type cosine = LinkXrefCosine(position);
    MDB_ulnk_hdr_type header{};
    header.link_id = record->lnk_id;
    int status = MDB_get_lnk_hdr(wa, &header, 0);
    if (status == MDB_STATUS_SUCCESS)
    {
        // Set after the header has been read, so that a failed header read leaves the caller's
        // distance alone.
        record->dist = gcMdbNoDistance;
        // Bit 15 of the cap asks for node marks. It is stripped without aseg because
        // LinkXrefMeasure then leaves the latitudes as read: 0x8010 becomes 0x0010.
        const std::uint16_t cap = aseg ? static_cast<std::uint16_t>(rsltn | gcLinkXrefNodeMarks)
                                       : static_cast<std::uint16_t>(rsltn & ~gcLinkXrefNodeMarks);
        std::int16_t nodes = 0;
        bool linkStart = true;
        // Skipped lines still advance the ordinal, as continue runs the loop's step. A caller
        // walking the link again can therefore find the line by counting.
        std::uint32_t ordinal = 0;
        for (status = MDB_get_lnk_1st_line(wa, &header, line, cap); status == MDB_STATUS_SUCCESS;
             status = MDB_get_lnk_next_line(wa, &header, line, cap), ++ordinal)
        {
            if (line->ual.points.count < 2)
            {
                if (aseg)
                {
                    status = MDB_STATUS_FAILURE;
                    break;
                }
                continue;
            }
            LinkXrefMeasure(*line, ordinal, position, cosine, aseg, record, stretch, &nodes,
                            &linkStart);
        }
    }
    if (record->dir == gcMdbDirNone)
        record->dir = mdb_seg_dir_code(&record->seg_start, &record->seg_end, cosine);
    wa->search.rsltn_level = remembered;
    return status == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : status;
}

// The high 16 bits of a line id are its subdivision, and a level owns one consecutive run of them.
// Id 0x00120003 lies in subdivision 18, which belongs to a level starting at 10 with 9
// subdivisions (10 to 18).
bool LinkXrefAtCurrentLevel(const MDB_work_area_tag_type* wa, std::uint32_t line_id)
{
    const std::uint32_t subdivision = line_id >> 16;
    const std::uint8_t level = wa->search.rsltn_level;
    if (level >= gcMdbLevelCount)
        return false;
    const std::uint32_t first = wa->tre.level_first_subdiv[level];
    return subdivision >= first && subdivision < first + wa->tre.level_subdiv_count[level];
}

// Measures one line into a record shared by several calls. `any` stands in for a starting
// distance: the first segment measured is taken whatever its distance, later ones must be strictly
// nearer. Here line_id receives the feature id, not an ordinal.
void LinkXrefLine(const MDB_uline_type& line, const scposn_type* position, MDB_q31_type cosine,
                  MDB_nrst_linfo_type* record, bool* any)
{
    const scposn_type* points = line.ual.points.items;
    const std::uint32_t count = line.ual.points.count;
    for (std::uint32_t i = 0; i + 1 < count; ++i)
    {
        scposn_type nearest{};
        const std::uint32_t dist =
            mdb_nearest_segpnt(&points[i], &points[i + 1], position, &nearest, cosine);
        if (*any && dist >= record->dist)
            continue;
        *any = true;
        record->line_id = line.ual.id;
        record->type = line.ual.type;
        record->subtype = line.ual.subtype;
        record->dir = line.one_way ? gcMdbDirNone : gcMdbDirTwoWay;
        record->seg_start = points[i];
        record->seg_end = points[i + 1];
        record->seg_idx = static_cast<std::uint16_t>(i);
        record->dist = dist;
        record->nrst_posn = nearest;
        record->end_code = gcMdbEndInside;
        if (i == 0 && LinkXrefSame(nearest, points[0]))
            record->end_code = gcMdbEndFirst;
        else if (i + 2 == count && LinkXrefSame(nearest, points[i + 1]))
            record->end_code = gcMdbEndLast;
    }
}
} // namespace

int MDB_get_lnk_xref(MDB_work_area_tag_type* work_area, const scposn_type* position,
                     MDB_uline_type* line, std::uint16_t rsltn, MDB_nrst_linfo_type* record)
{
    return LinkXrefWalk(work_area, position, line, rsltn, record, false, nullptr);
}

int MDB_get_lnk_xref_aseg(MDB_work_area_tag_type* work_area, const scposn_type* position,
                          MDB_uline_type* line, std::uint16_t rsltn, MDB_nrst_linfo_type* record,
                          MDB_nrst_aseg_type* aseg)
{
    return LinkXrefWalk(work_area, position, line, rsltn, record, true, aseg);
}

int MDB_xref_line(MDB_work_area_tag_type* work_area, std::uint32_t line_id,
                  const scposn_type* position, MDB_uline_type* line, std::uint16_t rsltn,
                  MDB_nrst_linfo_type* record)
{
    *record = {};
    line->ual.id = line_id;
    int status = MDB_get_line(work_area, line, rsltn, nullptr);
    // Tested before the read status, so a map of this kind gives failure whatever the read
    // returned.
    if (work_area->net.value67_size != 0)
        return MDB_STATUS_FAILURE;
    const MDB_q31_type cosine = LinkXrefCosine(position);
    bool any = false;
    if (LinkXrefAtCurrentLevel(work_area, line_id))
    {
        // Filled before the status is looked at, so a failed read still returns what `line` holds,
        // beginning with the id set above.
        record->line_id = line->ual.id;
        record->type = line->ual.type;
        record->lnk_id = line->link_id;
        record->lbl_offset = line->ual.label;
        record->dir = line->one_way ? gcMdbDirNone : gcMdbDirTwoWay;
        if (status != MDB_STATUS_SUCCESS)
            return status;
        LinkXrefLine(*line, position, cosine, record, &any);
    }
    else
    {
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (line->link_id == 0xFFFFFFFF)
            return MDB_STATUS_NOTHING;
        MDB_ulnk_hdr_type header{};
        header.link_id = line->link_id;
        if ((status = MDB_get_lnk_hdr(work_area, &header, 0)) != MDB_STATUS_SUCCESS)
            return status;
        if (header.line_count == 0)
            return MDB_STATUS_NOTHING;
        record->lnk_id = line->link_id;
        record->lbl_offset = header.labels[0].label;
        // Line ids are fetched in batches of up to four, 6 lines as 4 and then 2. The same header
        // goes into each fetch and must outlive the loop.
        for (std::uint32_t left = header.line_count; left > 0 && status == MDB_STATUS_SUCCESS;)
        {
            std::uint32_t ids[4];
            const auto take = static_cast<std::uint16_t>(left < 4 ? left : 4);
            if ((status = MDB_get_lnk_lines(work_area, &header, ids, take)) != MDB_STATUS_SUCCESS)
                break;
            left -= take;
            for (std::uint16_t k = 0; k < take && status == MDB_STATUS_SUCCESS; ++k)
            {
                line->ual.id = ids[k];
                if ((status = MDB_get_line(work_area, line, rsltn, nullptr)) != MDB_STATUS_SUCCESS)
                    break;
                LinkXrefLine(*line, position, cosine, record, &any);
            }
        }
        // The loop leaves the last line read in `line`; the nearest one is read again so that
        // `line` and the record agree.
        if (any && status == MDB_STATUS_SUCCESS && line->ual.id != record->line_id)
        {
            line->ual.id = record->line_id;
            status = MDB_get_line(work_area, line, rsltn, nullptr);
        }
    }
    // Without a measured segment the end points are still zero and give no direction, hence the
    // test of `any`.
    if (record->dir == gcMdbDirNone && any)
        record->dir = mdb_seg_dir_code(&record->seg_start, &record->seg_end, cosine);
    return status;
}
