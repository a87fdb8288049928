/*
 * Finds the crossing nearest to a position by taking the line nearest to it and comparing that
 * line's shape points with the lines inside a shrinking search box. MDB_get_nrst_xlines runs one
 * or two passes of get_nrst_xlines, then fills in the directions of one-way entries. The records
 * and the line buffer carry state between passes: the detailed pass reads its links from the
 * previous result before overwriting it, so neither may be cleared in between. A pass changes the
 * level, line filter and search box of the work area and puts them back before it returns.
 */
#include "UNT/MDB/search/mdb_NrstXlines.h"

#include "UNT/MDB/core/mdb_Box.h"
#include "UNT/MDB/core/mdb_Math.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/search/mdb_NrstLines.h"
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_NearestSeg.h"

#include <algorithm>
#include <vector>

namespace
{
// As a signed value this lies one unit south of the pole at -0x40000000 (2^32 units a turn), so no
// real point carries it.
constexpr std::int32_t gcXlinesNoLat = static_cast<std::int32_t>(0xBFFFFFFF);
constexpr std::uint8_t gcXlinesFinestBits = 24;

// Subtracts without sign so that a step over the 180-degree meridian comes out short instead of
// overflowing: 0x80000100 minus 0x7FFFFF00 gives 512.
std::int32_t XlinesDiff(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

MDB_bbox_type XlinesSegmentBox(const scposn_type& p, const scposn_type& q)
{
    MDB_bbox_type box{};
    box.north = std::max(p.lat, q.lat);
    box.south = std::min(p.lat, q.lat);
    // The short way round the 180-degree meridian.
    if (XlinesDiff(q.lon, p.lon) >= 0)
    {
        box.west = p.lon;
        box.east = q.lon;
    }
    else
    {
        box.west = q.lon;
        box.east = p.lon;
    }
    return box;
}

bool XlinesSame(const scposn_type& p, const scposn_type& q)
{
    return p.lat == q.lat && p.lon == q.lon;
}

// The side of p relative to the line through b0 and b1, in 64 bits.
std::int64_t XlinesSide(const scposn_type& b0, const scposn_type& b1, const scposn_type& p)
{
    // Positive for a point to the right of the direction from b0 to b1: with b running north and p
    // to its east, the first product is positive and the second zero.
    return static_cast<std::int64_t>(XlinesDiff(b1.lat, b0.lat)) * XlinesDiff(p.lon, b0.lon) -
           static_cast<std::int64_t>(XlinesDiff(p.lat, b0.lat)) * XlinesDiff(b1.lon, b0.lon);
}

int XlinesSign(std::int64_t v)
{
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

std::int32_t XlinesRound(std::int32_t v)
{
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(v) + 128u) & ~0xFFu);
}

bool XlinesInBox(const MDB_bbox_type& box, const scposn_type& p)
{
    std::uint8_t inside = 0;
    MDB_pnt_in_bbx(&box, &p, &inside);
    return inside != 0;
}

void XlinesEntry(const MDB_uline_type& line, std::uint16_t index, const scposn_type& crossing,
                 const scposn_type* position, bool detailed, MDB_nrst_xline_type* entry)
{
    const scposn_type* p = line.ual.points.items;
    const std::uint32_t n = line.ual.points.count;
    *entry = {};
    entry->line_id = line.ual.id;
    entry->lnk_id = line.link_id;
    entry->lbl_offset = detailed ? 0xFFFFFFFF : line.ual.label;
    entry->type = line.ual.type;
    entry->pnt_idx = index;
    entry->before.lat = entry->after.lat = gcXlinesNoLat;
    if (index > 0)
        entry->before = p[index - 1];
    if (index + 1u < n)
        entry->after = p[index + 1];
    // A one-way line gets a placeholder here, which MDB_get_nrst_xlines replaces once the crossing
    // is final.
    entry->dir = line.one_way ? gcMdbDirNone : gcMdbDirTwoWay;
    const scposn_type& from = entry->before.lat == gcXlinesNoLat ? crossing : entry->before;
    const scposn_type& to = entry->after.lat == gcXlinesNoLat ? crossing : entry->after;
    entry->side = static_cast<std::uint8_t>(mdb_get_side(&from, &to, position));
}

// Where the candidate meets point j of the nearest line (or, with segments, its segment ending
// at j): the first crossing and the candidate's point index.
bool XlinesMeet(const MDB_uline_type& nearest, std::uint32_t j, const MDB_uline_type& candidate,
                bool segments, scposn_type* at, std::uint16_t* h_index)
{
    const scposn_type* a = nearest.ual.points.items;
    const scposn_type* b = candidate.ual.points.items;
    // The candidate's points are walked in order and the first hit wins. Shared points need their
    // own test because mdb_segx_chk answers 0 for segments with a common end; a failed check also
    // writes the marker latitude to the output, so the position counts only after true.
    for (std::uint32_t h = 0; h < candidate.ual.points.count; ++h)
    {
        if (XlinesSame(b[h], a[j]))
        {
            *at = a[j];
            *h_index = static_cast<std::uint16_t>(h);
            return true;
        }
        if (segments && j >= 1 && h >= 1 && mdb_segx_chk(&a[j - 1], &b[h - 1], at))
        {
            *h_index = static_cast<std::uint16_t>(h);
            return true;
        }
    }
    return false;
}
} // namespace

std::uint8_t mdb_segx_chk(const scposn_type* a_in, const scposn_type* b_in, scposn_type* out)
{
    out->lat = gcXlinesNoLat;
    out->lon = 0;
    const scposn_type a[2] = {{a_in[0].lat & ~1, a_in[0].lon}, {a_in[1].lat & ~1, a_in[1].lon}};
    const scposn_type b[2] = {{b_in[0].lat & ~1, b_in[0].lon}, {b_in[1].lat & ~1, b_in[1].lon}};
    const MDB_bbox_type boxA = XlinesSegmentBox(a[0], a[1]);
    const MDB_bbox_type boxB = XlinesSegmentBox(b[0], b[1]);
    std::uint8_t overlap = 0;
    MDB_bbxs_ovrlp(&boxA, &boxB, &overlap);
    if (!overlap)
        return 0;
    // Segments that touch at an end point do not cross.
    if (XlinesSame(b[0], a[0]) || XlinesSame(b[1], a[0]) || XlinesSame(b[0], a[1]) ||
        XlinesSame(b[1], a[1]))
        return 0;
    const int s0 = XlinesSign(XlinesSide(b[0], b[1], a[0]));
    const int s1 = XlinesSign(XlinesSide(b[0], b[1], a[1]));
    // A single zero passes: an end of one segment resting inside the other is a crossing, as at a
    // T-junction. Two zeros mean that both segments lie on one line.
    if ((s0 == 0 && s1 == 0) || (s0 != 0 && s0 == s1))
        return 0;
    const std::int64_t t0 = XlinesSide(a[0], a[1], b[0]);
    const std::int64_t t1 = XlinesSide(a[0], a[1], b[1]);
    if ((t0 == 0 && t1 == 0) || (t0 != 0 && XlinesSign(t0) == XlinesSign(t1)))
        return 0;
    std::uint64_t u0 = static_cast<std::uint64_t>(t0 < 0 ? -t0 : t0);
    std::uint64_t u1 = static_cast<std::uint64_t>(t1 < 0 ? -t1 : t1);
    // Halving both values keeps their ratio nearly unchanged while the sum comes to fit a positive
    // 32-bit divisor.
    while (u0 + u1 > 0x7FFFFFFFu)
    {
        u0 >>= 1;
        u1 >>= 1;
    }
    const std::uint64_t sum = u0 + u1;
    // The share of b that lies before the crossing, as a 31-bit fraction: side values 3 and -1
    // give 3/4, or 0x60000000. When b[1] lies on the line through a the share is 1, which the
    // format cannot hold, so its largest value stands in.
    const MDB_q31_type r = sum == 0 ? 0
                                    : (u0 >= sum ? 0x7FFFFFFF
                                                 : mdb_fxd_div_s32(static_cast<std::int32_t>(u0),
                                                                   static_cast<std::int32_t>(sum)));
    // The longitude steps the short way from b[0] and is added without sign, so b may straddle the
    // 180-degree meridian.
    out->lon = XlinesRound(static_cast<std::int32_t>(
        static_cast<std::uint32_t>(b[0].lon) +
        static_cast<std::uint32_t>(mdb_fxd_mul_s32(XlinesDiff(b[1].lon, b[0].lon), r))));
    out->lat = XlinesRound(b[0].lat + mdb_fxd_mul_s32(b[1].lat - b[0].lat, r));
    return 1;
}

int cmp_xlines(const void* a, const void* b)
{
    const auto* x = static_cast<const MDB_nrst_xline_type*>(a);
    const auto* y = static_cast<const MDB_nrst_xline_type*>(b);
    if (x->type != y->type)
        return x->type < y->type ? -1 : 1;
    if (x->line_id != y->line_id)
        return x->line_id < y->line_id ? -1 : 1;
    return 0;
}

// The pass holds one best point of the nearest line: a nearer meeting restarts the block, and
// further lines meeting at that same point are appended. With the detailed bit, the records and
// the line are input too and must come from a successful pass.
int get_nrst_xlines(MDB_work_area_tag_type* wa, const scposn_type* position, MDB_uline_type* line,
                    MDB_uline_type* candidate, std::uint16_t rsltn, MDB_nrst_xinfo_type* records,
                    std::uint16_t count, std::uint8_t mode)
{
    if (count <= 1)
        return MDB_STATUS_NOTHING;
    if (!wa || !position || !line || !candidate || !records)
        return MDB_STATUS_FAILURE;
    const bool detailed = (mode & gcMdbXlinesDetailed) != 0;
    const bool segments = (mode & gcMdbXlinesSegments) != 0;
    const MDB_q31_type cosine = mdb_nrst_cosine(position->lat);
    const std::uint8_t level = wa->search.rsltn_level;
    const mpl::Filter_t filter = wa->line_filter;
    const MDB_dbl_bbox_type box = wa->search.srch_bbox;
    // Each exit from here on goes through finish, because the pass alters these three fields; a
    // new return must do the same.
    const auto finish = [&](int status)
    {
        wa->search.rsltn_level = level;
        wa->line_filter = filter;
        wa->search.srch_bbox = box;
        return status;
    };

    std::vector<std::uint32_t> links;
    std::uint32_t previousLink = 0xFFFFFFFF;
    if (detailed)
    {
        // Read before head.count is cleared below; the smaller of the two counts keeps the walk
        // inside the caller's block.
        const std::uint16_t had = std::min(records[0].count, count);
        for (std::uint16_t k = 0; k < had; ++k)
            links.push_back(records[k].entry.lnk_id);
        // The caller's line buffer still holds the previous pass's nearest line (entry 0 may
        // have moved in the sort).
        previousLink = line->link_id;
        (void)MDB_set_rsltn(wa, gcXlinesFinestBits, 0);
        wa->line_filter.clear();
        wa->line_filter.make_exclusive();
    }
    MDB_nrst_xinfo_type& head = records[0];
    head.dist = gcMdbNoDistance;
    head.count = 0;

    MDB_nrst_linfo_type nearest{};
    if (mode & gcMdbXlinesGivenLine)
    {
        if (!MDB_get_nrst_linfo(position, cosine, nullptr, line, &nearest))
            return finish(MDB_STATUS_NOTHING);
    }
    else
    {
        const mdb_dsrd_id_info_type ofLink{gcMdbNrstOfLink, previousLink, nullptr};
        const int status = mdb_get_nrst_lines(wa, position, line, rsltn, &nearest, 1,
                                              detailed ? &ofLink : nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return finish(status);
        // The nearest line may reach beyond the caller's box, so the box grows to take it in
        // before the lines around it are read.
        MDB_combine_bbxs(&wa->search.srch_bbox.outer, &wa->search.srch_bbox.outer, &line->ual.box);
    }

    std::uint16_t headIndex = 0;
    int status = MDB_STATUS_SUCCESS;
    for (bool first = true;; first = false)
    {
        if (!mdb_srch_prg_continue(wa))
            return finish(MDB_STATUS_STOPPED);
        status = first ? MDB_get_1st_line(wa, candidate, rsltn, nullptr)
                       : MDB_get_nxt_line(wa, candidate, rsltn, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            break;
        if (candidate->ual.id == line->ual.id)
            continue;
        if (detailed && std::find(links.begin(), links.end(), candidate->link_id) == links.end())
            continue;
        for (std::uint32_t j = 0; j < line->ual.points.count; ++j)
        {
            scposn_type at{};
            std::uint16_t h = 0;
            if (!XlinesMeet(*line, j, *candidate, segments, &at, &h) ||
                !XlinesInBox(wa->search.srch_bbox.outer, at))
                continue;
            const std::uint32_t d = mdb_seglen(XlinesDiff(position->lon, at.lon),
                                               XlinesDiff(position->lat, at.lat), cosine);
            if (d < head.dist)
            {
                MDB_tighten_bbx(&wa->search.srch_bbox.outer, position, cosine,
                                static_cast<std::int32_t>(d + 2));
                head.dist = d;
                head.posn = at;
                headIndex = static_cast<std::uint16_t>(j);
                XlinesEntry(*line, headIndex, at, position, detailed, &records[0].entry);
                // Lines gathered at a farther point are forgotten: with 3 entries at distance 500,
                // a meeting at 300 sets the count back to 1, and the test below adds the current
                // candidate as entry 1.
                head.count = 1;
            }
            // Distance and point index must both agree, so that another point of the line at equal
            // distance does not mix its lines in. Lines beyond the caller's room are dropped.
            if (d == head.dist && j == headIndex && head.count < count)
                XlinesEntry(*candidate, h, at, position, detailed, &records[head.count++].entry);
        }
    }
    if (status != MDB_STATUS_NOTHING)
        return finish(status);
    if (head.count == 0)
        return finish(MDB_STATUS_NOTHING);
    // Two pieces of one road link joined end to end are no crossing: links 7 and 7 leave this at 0
    // and give nothing, links 7 and 9 give 1. A nearest line without a link is let through.
    std::uint16_t others = 0;
    for (std::uint16_t k = 1; k < head.count; ++k)
        if (records[k].entry.lnk_id != records[0].entry.lnk_id)
            ++others;
    if (others == 0 && records[0].entry.lnk_id != 0xFFFFFFFF)
        return finish(MDB_STATUS_NOTHING);
    // The entries are sorted apart from their records because the head fields of record 0 must
    // stay in place. Afterwards entry 0 need not be the nearest line.
    std::vector<MDB_nrst_xline_type> entries;
    for (std::uint16_t k = 0; k < head.count; ++k)
        entries.push_back(records[k].entry);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const MDB_nrst_xline_type& x, const MDB_nrst_xline_type& y)
                     { return cmp_xlines(&x, &y) < 0; });
    for (std::uint16_t k = 0; k < head.count; ++k)
        records[k].entry = entries[k];
    return finish(MDB_STATUS_SUCCESS);
}

int MDB_get_nrst_xlines(MDB_work_area_tag_type* wa, const scposn_type* position,
                        MDB_uline_type* line, MDB_uline_type* candidate, std::uint16_t rsltn,
                        MDB_nrst_xinfo_type* records, std::uint16_t count, std::uint8_t mode)
{
    const bool twoPasses = mode == gcMdbXlinesDetailed;
    int status =
        get_nrst_xlines(wa, position, line, candidate, rsltn, records, count, twoPasses ? 0 : mode);
    if (status == MDB_STATUS_SUCCESS && twoPasses)
    {
        // The finest level is set just to see whether the level field changes, then undone; if it
        // does not change, the second pass is spared.
        const std::uint8_t level = wa->search.rsltn_level;
        (void)MDB_set_rsltn(wa, gcXlinesFinestBits, 0);
        const bool finest = wa->search.rsltn_level == level;
        wa->search.rsltn_level = level;
        // The second pass's status counts: when it finds nothing, the first pass's crossing is not
        // returned either.
        if (!finest && records[0].count > 0 && line->link_id != 0xFFFFFFFF)
            status = get_nrst_xlines(wa, position, line, candidate, rsltn, records, count,
                                     gcMdbXlinesDetailed);
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const MDB_q31_type cosine = mdb_nrst_cosine(position->lat);
    for (std::uint16_t k = 0; k < records[0].count; ++k)
    {
        MDB_nrst_xline_type& e = records[k].entry;
        if (e.dir != gcMdbDirNone)
            continue;
        // A line that starts at the crossing has no point before it, so its direction comes from
        // the segment that leaves the crossing.
        e.dir = e.before.lat != gcXlinesNoLat
                    ? mdb_seg_dir_code(&e.before, &records[0].posn, cosine)
                    : mdb_seg_dir_code(&records[0].posn, &e.after, cosine);
    }
    return MDB_STATUS_SUCCESS;
}
