/*
 * Walks the lines of a route one call at a time, and turns positions, nodes or segment point
 * numbers on a link into the sublink that such a walk needs. MDB_get_1st_net_line resets the
 * caller's ws and hands over to MDB_get_nxt_net_line, which follows a chain of links, one sublink,
 * or a plain line when there is no link. Progress between calls lives in ws, along with an
 * optional split buffer freed when the walk ends. The sublink builders store indices in the link's
 * own order; the sublink walk maps them to walking order. The mdb_split functions keep the 2-D
 * splits in step while points are reversed, cut and added.
 */
#include "UNT/MDB/graph/mdb_NetLines.h"

#include "UNT/MDB/core/mdb_Box.h"
#include "UNT/MDB/core/mdb_FlatDistance.h"
#include "UNT/MDB/core/mdb_Math.h"
#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_Subdivision.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// Stands for "no position" in a sublink's start and end. Code that clears a sublink has to store
// it, because a zeroed position would count as set.
constexpr std::int32_t gcNetLinesUnset = static_cast<std::int32_t>(0xBFFFFFFF);

bool NetLinesIsSet(const scposn_type& p)
{
    return p.lat != gcNetLinesUnset;
}

// One point of a link's lines in walking order, with its line and index in that line.
struct NetLinesPoint_t
{
    scposn_type position;
    std::uint16_t line;
    std::uint16_t point;
    // Taken from bit 0 of the latitude as read; position itself is stored with that bit cleared.
    bool marked;
};

// The points of a link at the lowest level with their segment-point marks, a line's first
// point dropped when it repeats the previous line's last (its mark carried over).
int NetLinesLinkPoints(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint16_t cap,
                       std::uint32_t link_id, std::vector<NetLinesPoint_t>* out)
{
    // The search level is shared state in wa, so it is lowered for this read and put back at the
    // end. The loop leaves only by its condition or by break, so the restoring line is reached on
    // errors too.
    const std::uint8_t level = wa->search.rsltn_level;
    wa->search.rsltn_level = wa->tre.min_level;
    MDB_ulnk_hdr_type h{};
    h.link_id = link_id;
    int status = MDB_get_lnk_hdr(wa, &h, 0);
    for (std::uint16_t l = 0; status == MDB_STATUS_SUCCESS; ++l)
    {
        // This cap bit makes the reader put the segment-point mark into bit 0 of the latitude,
        // which is split off again below.
        const auto marked_cap = static_cast<std::uint16_t>(cap | gcMdbCapExtraInLat);
        status = l == 0 ? MDB_get_lnk_1st_line(wa, &h, line, marked_cap)
                        : MDB_get_lnk_next_line(wa, &h, line, marked_cap);
        if (status != MDB_STATUS_SUCCESS)
            break;
        const MDB_posn_list_type& p = line->ual.points;
        for (std::uint32_t i = 0; i < p.count; ++i)
        {
            NetLinesPoint_t point{p.items[i], l, static_cast<std::uint16_t>(i),
                                  (p.items[i].lat & 1) != 0};
            // The mark has to go before the comparison below, or the two copies of a joint point
            // could differ in that bit alone and both be kept.
            point.position.lat &= ~1;
            if (i == 0 && !out->empty() && out->back().position.lat == point.position.lat &&
                out->back().position.lon == point.position.lon)
            {
                point.marked = point.marked || out->back().marked;
                out->back() = point;
                continue;
            }
            out->push_back(point);
        }
    }
    wa->search.rsltn_level = level;
    // Running out of lines is how a complete read ends, so that status counts as success here.
    return status == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : status;
}

// The place of a split at its fraction along the segment from a to b.
scposn_type NetLinesSplitPlace(const scposn_type& a, const scposn_type& b, std::uint8_t fraction)
{
    // The difference is taken in 64 bits because two 32-bit coordinates can lie further apart than
    // 32 bits hold. Fraction 255 gives the far end exactly; from 100 to 355, fraction 51 gives 100
    // + 255 * 51 / 255 = 151.
    const auto along = [fraction](std::int32_t from, std::int32_t to)
    { return static_cast<std::int32_t>(from + (std::int64_t{to} - from) * fraction / 255); };
    return {along(a.lat, b.lat), along(a.lon, b.lon)};
}

// The segment point number of each point (the link's last point is the final one).
std::vector<std::uint32_t> NetLinesNumbers(const std::vector<NetLinesPoint_t>& points)
{
    // Unmarked points carry the number of the segment point before them, and the last point gets a
    // new number even without a mark. Five points with only index 2 marked give 0, 0, 1, 1, 2.
    std::vector<std::uint32_t> numbers(points.size(), 0);
    std::uint32_t n = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        if (points[i].marked || i + 1 == points.size())
            ++n;
        numbers[i] = n;
    }
    return numbers;
}

// The index of the point with segment point number n (marked, or the first or last point).
long NetLinesFind(const std::vector<NetLinesPoint_t>& points,
                  const std::vector<std::uint32_t>& numbers, std::uint32_t n)
{
    // Several points can share a number, so the number alone is not enough: only the point that
    // opens the run is the segment point. The result is -1 when the link has no such number.
    for (std::size_t i = 0; i < points.size(); ++i)
        if (numbers[i] == n && (i == 0 || points[i].marked || i + 1 == points.size()))
            return static_cast<long>(i);
    return -1;
}
} // namespace

// Gives the share of the way from a to b at which split lies, scaled to 1..255. Both distances are
// raised to at least 1, so the division is defined even when all three points coincide. Distances
// 30 and 10 give 0.75 * 255 + 0.5 = 191.75, stored as 191.
std::uint8_t mdb_split_fraction(const scposn_type* a, const scposn_type* b,
                                const scposn_type* split)
{
    const std::uint32_t d1 = std::max<std::uint32_t>(MDB_flat_dist(a, split), 1);
    const std::uint32_t d2 = std::max<std::uint32_t>(MDB_flat_dist(split, b), 1);
    const float f = static_cast<float>(d1) / (static_cast<float>(d1) + static_cast<float>(d2));
    const auto value = static_cast<unsigned>(f * 255.0f + 0.5f);
    // Zero is kept out because a fraction of 0 means that the split sits on a point, not inside a
    // segment.
    return static_cast<std::uint8_t>(std::clamp(value, 1u, 255u));
}

// Turns the entries round for a line whose points are reversed. An entry's code covers the run
// that ends at it, so the boundaries and the codes are reversed separately. With 5 points, {1,
// 100, A} and {4, 0, B} become {2, 155, B} and {4, 0, A}. The list is left unchanged on failure.
int mdb_split_mirror(MDB_2d_split_type* splits, std::uint8_t count, std::uint32_t points)
{
    if (count == 0)
        return MDB_STATUS_SUCCESS;
    if (!splits || points < 2)
        return MDB_STATUS_FAILURE;
    // A split with a fraction needs a point after its segment's first one, while a split on a
    // point may also name the last point.
    for (std::uint8_t i = 0; i < count; ++i)
        if (splits[i].segment >= points ||
            (splits[i].fraction != 0 && splits[i].segment + 1u >= points))
            return MDB_STATUS_FAILURE;
    MDB_2d_split_type copy[gcMdbSplitCapacity];
    std::copy(splits, splits + count, copy);
    for (unsigned j = 0; j + 1u < count; ++j)
    {
        // The boundary of the last source entry is not carried over: it closes the line, and after
        // the turn its place is taken by the first point, which needs no entry.
        const MDB_2d_split_type& from = copy[count - 2 - j];
        splits[j].fraction =
            from.fraction == 0 ? 0 : static_cast<std::uint8_t>(255 - from.fraction);
        // A split on a point mirrors its point index, one inside a segment mirrors its segment
        // index, and a line has one segment fewer than points. Fraction 255 turns into 0 on point
        // points - 2 - segment, which is the mirror of point segment + 1, so the place is still
        // right.
        splits[j].segment = static_cast<std::uint16_t>(
            from.fraction == 0 ? points - 1 - from.segment : points - 2 - from.segment);
        splits[j].code = copy[count - 1 - j].code;
    }
    splits[count - 1] = {static_cast<std::uint16_t>(points - 1), 0, copy[0].code};
    return MDB_STATUS_SUCCESS;
}

// Call this after a point has been added at the end, with the new point count. The entry that
// closed the line at the old last point moves on to the new one: with 6 points now, an entry at 4
// goes to 5. An entry lying elsewhere is left alone.
void mdb_split_appended(MDB_2d_split_type* splits, std::uint8_t count, std::uint32_t points)
{
    if (!splits || count == 0 || points < 2)
        return;
    MDB_2d_split_type& last = splits[count - 1];
    if (last.fraction == 0 && last.segment == points - 2)
        last.segment = static_cast<std::uint16_t>(points - 1);
}

// Adds one point for each split that has a fraction and renumbers the entries to match. The checks
// come before any change, so a refused call leaves points and splits as they were. Entries must be
// in ascending segment order, since the merge below relies on it.
int mdb_split_insert(MDB_posn_list_type* points, MDB_2d_split_type* splits, std::uint8_t count,
                     std::uint16_t point_cap)
{
    if (!points || (!splits && count != 0))
        return MDB_STATUS_FAILURE;
    // The top bit of the cap is a flag, not part of the size.
    const std::uint32_t cap = point_cap & 0x7FFF;
    const std::uint32_t n = points->count;
    // Counts every split, also those on existing points that add nothing, so the test can refuse a
    // line that would just have fitted.
    if (n + count >= cap)
        return MDB_STATUS_FAILURE;
    for (std::uint8_t i = 0; i < count; ++i)
        if (splits[i].segment >= n || (splits[i].fraction != 0 && splits[i].segment + 1u >= n) ||
            (i != 0 && splits[i].segment < splits[i - 1].segment))
            return MDB_STATUS_FAILURE;
    // Grow by the inserted points, then merge from the back in place.
    std::uint16_t segments[gcMdbSplitCapacity];
    // The old segment indices are kept aside, because both the merge and the renumbering at the
    // end need the values from before the insertion.
    std::uint32_t inserted = 0;
    for (std::uint8_t i = 0; i < count; ++i)
    {
        segments[i] = splits[i].segment;
        inserted += splits[i].fraction != 0;
    }
    for (std::uint32_t k = 0; k < inserted; ++k)
        if (mdb_posn_list_append(points, scposn_type{}) != MDB_STATUS_SUCCESS)
        {
            // Takes back the placeholder points added so far, so the caller still has its line.
            points->count = n;
            return MDB_STATUS_FAILURE;
        }
    // Runs of points between inserted splits move up as blocks, from the back.
    scposn_type* p = points->items;
    std::uint32_t shift = inserted;
    std::uint32_t end = n;
    scposn_type second{};
    // Going backwards keeps source points from being overwritten before they are moved. Points
    // P0..P3 with splits on segments 0 and 2 become P0 S0 P1 P2 S1 P3: P3 moves by two, then P1
    // and P2 by one. Once shift is 0 the points in front are already in place.
    for (int k = count - 1; k >= 0 && shift != 0; --k)
    {
        const MDB_2d_split_type& split = splits[k];
        if (split.fraction == 0)
            continue;
        const std::uint32_t at = segments[k];
        // Splits on the same segment have no points between them, so the segment's far end read
        // for the later split is used again for the earlier one.
        if (at + 1 < end)
            second = p[at + 1];
        std::copy_backward(p + at + 1, p + end, p + end + shift);
        p[at + shift] = NetLinesSplitPlace(p[at], second, split.fraction);
        --shift;
        end = at + 1;
    }
    // The entries name their points: a split's inserted point, or the point it sits on.
    std::uint32_t offset = 0;
    // The offset counts the points inserted up to and including this entry's own. In the example
    // with splits on segments 0 and 2 the entries become 1 and 4. Fractions stay set, so passing
    // the same entries to mdb_split_insert again would insert them twice.
    for (std::uint8_t i = 0; i < count; ++i)
    {
        if (splits[i].fraction != 0)
            ++offset;
        splits[i].segment = static_cast<std::uint16_t>(segments[i] + offset);
    }
    return MDB_STATUS_SUCCESS;
}

// Writes each run's code into the points: the upper part of the code into the low four bits of the
// latitude, the lower four bits into the longitude. Segments must already be point indices, as
// mdb_split_insert leaves them.
void mdb_split_stamp(MDB_posn_list_type* points, const MDB_2d_split_type* splits,
                     std::uint8_t count)
{
    if (!points)
        return;
    // The low bits are cleared first because the codes are OR-ed in. Points after the last entry,
    // and all points when there are no splits, keep zeros there.
    for (std::uint32_t i = 0; i < points->count; ++i)
    {
        points->items[i].lat &= ~0xF;
        points->items[i].lon &= ~0xF;
    }
    std::uint32_t start = 0;
    for (std::uint8_t k = 0; splits && k < count; ++k)
    {
        const std::uint32_t end = std::min<std::uint32_t>(splits[k].segment, points->count - 1);
        // A run goes up to and including its entry's point, and the next one starts right after
        // it: entries at 1 and 4 cover points 0 to 1 and 2 to 4. The count test matters for an
        // empty list, where count - 1 above wraps to a huge value.
        for (std::uint32_t i = start; points->count != 0 && i <= end; ++i)
        {
            points->items[i].lat |= splits[k].code >> 4;
            points->items[i].lon |= splits[k].code & 0xF;
        }
        start = end + 1;
    }
}

// Starts a walk and returns its first line. The fields set here are written without being read, so
// ws may hold anything before; box_test is not among them and has to be set by the caller for a
// sublink walk. Bit 15 of flags asks for 2-D splits.
int MDB_get_1st_net_line(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint16_t flags,
                         const MDB_lnk_dscrptr_type* d, MDB_netline_ws_type* ws)
{
    if (!wa || !line || !d || !ws)
        return MDB_STATUS_FAILURE;
    ws->first_call = 1;
    ws->links_started = 0;
    ws->last_point = d->start;
    ws->splits = nullptr;
    if (flags & 0x8000)
    {
        // The buffer belongs to ws from here on. MDB_get_nxt_net_line frees it when the walk ends
        // or fails, so it stays allocated as long as calls succeed.
        ws->splits = static_cast<MDB_2d_split_type*>(
            std::calloc(gcMdbSplitCapacity, sizeof(MDB_2d_split_type)));
        if (!ws->splits)
            return MDB_STATUS_FAILURE;
    }
    return MDB_get_nxt_net_line(wa, line, flags, d, ws);
}

namespace
{
// The box of a line's points.
void NetLinesBox(MDB_uline_type* line)
{
    const MDB_posn_list_type& p = line->ual.points;
    // Without points the box keeps its former value.
    if (p.count == 0)
        return;
    line->ual.box = {p.items[0].lat, p.items[0].lon, p.items[0].lat, p.items[0].lon};
    for (std::uint32_t i = 1; i < p.count; ++i)
        MDB_update_bbox(&line->ual.box, &p.items[i]);
}

// Replaces the line's points by the given ones.
int NetLinesSetPoints(MDB_uline_type* line, const std::vector<scposn_type>& points)
{
    // The list is emptied first, so the given points must be a copy and not refer to the line's
    // own storage. A failed append leaves the line with only the points added until then.
    line->ual.points.count = 0;
    for (const scposn_type& p : points)
        if (mdb_posn_list_append(&line->ual.points, p) != MDB_STATUS_SUCCESS)
            return MDB_STATUS_FAILURE;
    return MDB_STATUS_SUCCESS;
}

// The next line of a one-sublink walk over a link.
int NetLinesSublinkLine(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint16_t cap,
                        const MDB_lnk_dscrptr_type* d, MDB_netline_ws_type* ws)
{
    // Reads one whole line of the link and brings it into walking order. It then cuts the end on
    // the walk's last line and the start on its first, and finally adds the splits. The split
    // entries are adjusted at each step, so that they keep naming the right places.
    const MDB_sublink_type& sub = *d->sublink;
    const std::uint8_t level = wa->search.rsltn_level;
    wa->search.rsltn_level = wa->tre.min_level;
    // Returns from here on pass through this helper, since leaving without it would keep the
    // caller's searches at the lowest level.
    const auto restore = [wa, level](int status)
    {
        wa->search.rsltn_level = level;
        return status;
    };
    // Both ends lie on the same segment. start_line is then used up as the marker, and the line
    // has to be taken from end_line.
    const bool degenerate = sub.start_line == 0xFFFF;
    if (ws->first_call)
    {
        // An end that comes before the start in the link's order means the walk runs against it.
        const bool reversed =
            !degenerate && (sub.end_line < sub.start_line ||
                            (sub.end_line == sub.start_line && sub.end_point < sub.start_point));
        ws->header = {};
        ws->header.link_id = d->link_id;
        const int status = MDB_get_lnk_hdr(wa, &ws->header, reversed ? 1 : 0);
        if (status != MDB_STATUS_SUCCESS)
            return restore(status);
        ws->line_count = ws->header.line_count;
        const auto mirror = [&](std::uint16_t index)
        { return static_cast<std::uint16_t>(reversed ? ws->line_count - 1 - index : index); };
        ws->line_index = degenerate ? mirror(sub.end_line) : mirror(sub.start_line);
        // The walk's last line.
        ws->batch[0] = mirror(sub.end_line);
    }
    else if (degenerate || ws->line_index > ws->batch[0])
        return restore(MDB_STATUS_NOTHING);
    const std::uint16_t index = ws->line_index;
    const bool first = ws->first_call != 0;
    ws->first_call = 0;
    int status = MDB_get_line_from_lnk_feat_ndx(wa, &ws->header, index, line, cap);
    if (status != MDB_STATUS_SUCCESS)
        return restore(status);
    ++ws->line_index;
    // A copy is needed, because the line's own list is emptied and refilled once the cuts are
    // done.
    std::vector<scposn_type> points(line->ual.points.items,
                                    line->ual.points.items + line->ual.points.count);
    const bool reversed = ws->header.reversed != 0;
    if (reversed)
        std::reverse(points.begin(), points.end());
    const auto n = static_cast<std::uint32_t>(points.size());
    // The line's 2-D splits (none when they cannot be read), in walking order.
    std::uint8_t splits = 0;
    if (ws->splits && mdb_seams().get_2d_line_splits(wa, line->geo_feature_id, ws->splits,
                                                     &splits) != MDB_STATUS_SUCCESS)
        splits = 0;
    // With no split buffer the count is 0, and mirroring nothing succeeds. Splits that cannot be
    // mirrored are dropped, while the line itself is still returned.
    if (reversed && mdb_split_mirror(ws->splits, splits, n) != MDB_STATUS_SUCCESS)
        splits = 0;
    // Maps a point index of the sublink to its place in walking order, held within the line. With
    // 6 points and a reversed walk, point 4 becomes 1.
    const auto local = [&](std::uint16_t p) -> std::uint32_t
    { return reversed ? (p < n ? n - 1 - p : 0) : std::min<std::uint32_t>(p, n ? n - 1 : 0); };
    if (degenerate)
    {
        // The line lies at one point of the road: it carries the code of the run that point
        // lies in.
        const std::uint32_t at = local(sub.end_point);
        // An entry closes its run, so the first entry at or after the point has the code wanted.
        // If there is none, kept stays 0 and the stamp below only clears the code bits.
        std::uint8_t kept = 0;
        for (std::uint8_t k = 0; k < splits; ++k)
            if (ws->splits[k].segment >= at)
            {
                ws->splits[0] = {0, 0, ws->splits[k].code};
                kept = 1;
                break;
            }
        // None of the road line's own points are used: the result runs from start to end by way of
        // the projections that are set, 2 to 4 points in all.
        points = {d->start};
        if (NetLinesIsSet(sub.start))
            points.push_back(sub.start);
        if (NetLinesIsSet(sub.end))
            points.push_back(sub.end);
        points.push_back(d->end);
        status = NetLinesSetPoints(line, points);
        MDB_calc_rough_bbox(&d->start, &d->end, 0, &line->ual.box);
        if (status == MDB_STATUS_SUCCESS && ws->splits)
        {
            ws->splits[0].segment = static_cast<std::uint16_t>(points.size() - 1);
            mdb_split_stamp(&line->ual.points, ws->splits, kept);
        }
        return restore(status);
    }
    // The end is cut before the start, because dropping points at the front would shift the index
    // that end_point refers to. end_point names the last road point before the end, so with
    // end_point 3 on a forward line, points 0 to 3 stay.
    if (index == ws->batch[0] && n != 0)
    {
        const std::uint32_t keep = std::min(local(sub.end_point) + 1, n);
        // Splits past the kept points go; the run-ending entry moves to the new end. A split
        // inside the segment leaving the last kept point waits for the appended end point.
        std::uint8_t kept = 0;
        // Entries before the last kept point lie wholly on the kept part. The first one beyond
        // them closes the run in which the line is now cut.
        while (kept < splits && ws->splits[kept].segment + 1u < keep)
            ++kept;
        bool waiting = false;
        MDB_2d_split_type split{};
        std::uint8_t following = 0;
        scposn_type place{};
        if (kept < splits)
        {
            split = ws->splits[kept];
            // The entry waits only if its segment really continues in the old line and another run
            // follows it; otherwise its code simply runs to the new end.
            waiting =
                split.segment + 1u == keep && split.fraction != 0 && keep < n && kept + 1u < splits;
            if (waiting)
            {
                following = ws->splits[kept + 1].code;
                // The place has to be worked out now, since points[keep] is gone after the resize.
                place = NetLinesSplitPlace(points[keep - 1], points[keep], split.fraction);
            }
            else
                ws->splits[kept++] = {static_cast<std::uint16_t>(keep - 1), 0, split.code};
        }
        splits = kept;
        points.resize(keep);
        const auto append = [&](const scposn_type& end)
        {
            points.push_back(end);
            const auto m = static_cast<std::uint32_t>(points.size());
            // Only the first appended point takes up the waiting split. If the projection and then
            // the end are appended, the second call finds an entry closing the line and just moves
            // it along.
            if (!waiting)
            {
                mdb_split_appended(ws->splits, splits, m);
                return;
            }
            // The waiting split on the new last segment, then the run that follows it.
            split.segment = static_cast<std::uint16_t>(m - 2);
            // The fraction is measured afresh because the segment now leads to the appended point
            // and no longer to the old road point.
            split.fraction = mdb_split_fraction(&points[m - 2], &end, &place);
            ws->splits[splits++] = split;
            ws->splits[splits++] = {static_cast<std::uint16_t>(m - 1), 0, following};
            waiting = false;
        };
        if (NetLinesIsSet(sub.end))
            append(sub.end);
        append(d->end);
    }
    // start_point names the first road point after the start in walking order, so the point before
    // it is the one that gives way to the start position.
    if (first && n != 0)
    {
        const std::uint32_t start = local(sub.start_point);
        if (start > 1)
        {
            // Splits on dropped segments go; the others move down.
            const std::uint32_t dropped = start - 1;
            std::uint8_t kept = 0;
            // With start 4, three points go: a split on segment 2 disappears and one on segment 5
            // moves to 2. Compacting in place works because kept never runs ahead of k.
            for (std::uint8_t k = 0; k < splits; ++k)
                if (ws->splits[k].segment >= dropped)
                {
                    ws->splits[kept] = ws->splits[k];
                    ws->splits[kept++].segment =
                        static_cast<std::uint16_t>(ws->splits[k].segment - dropped);
                }
            splits = kept;
            points.erase(points.begin(), points.begin() + dropped);
        }
        if (start >= 1)
        {
            // Splits on the shortened first segment: those before the start go, the others
            // are rescaled to what is left of it.
            const std::uint8_t g =
                points.size() > 1 ? mdb_split_fraction(&points[0], &points[1], &d->start) : 0;
            std::uint8_t kept = 0;
            for (std::uint8_t k = 0; k < splits; ++k)
            {
                MDB_2d_split_type split = ws->splits[k];
                if (split.segment == 0 && split.fraction != 0)
                {
                    // This also guards the division below: when g is 255 no fraction is larger, so
                    // 255 - g is never 0 there.
                    if (split.fraction <= g)
                        continue;
                    // Stretches what is left after the start to the full range. With g 100, a
                    // fraction of 200 becomes 100 * 255 / 155 = 164. A result of 0 is raised to 1,
                    // as 0 would put the split on the point.
                    const unsigned f = (split.fraction - g) * 255u / (255u - g);
                    split.fraction = static_cast<std::uint8_t>(std::max(f, 1u));
                }
                ws->splits[kept++] = split;
            }
            splits = kept;
            points.front() = d->start;
        }
        else if (points.front().lat != d->start.lat || points.front().lon != d->start.lon)
        {
            // The start lies before the line's first point and becomes a new first point. Raising
            // each entry by one keeps it at its old place, and the new point joins the first run.
            points.insert(points.begin(), d->start);
            for (std::uint8_t k = 0; k < splits; ++k)
                ++ws->splits[k].segment;
        }
        if (NetLinesIsSet(sub.start))
        {
            // The projection goes between the start position and the road, so every entry moves up
            // once more.
            points.insert(points.begin() + 1, sub.start);
            for (std::uint8_t k = 0; k < splits; ++k)
                ++ws->splits[k].segment;
        }
    }
    status = NetLinesSetPoints(line, points);
    // The box is taken before splits are inserted. They lie between points already covered, so
    // they do not widen it.
    NetLinesBox(line);
    if (status == MDB_STATUS_SUCCESS && ws->splits)
    {
        // A line with more points and splits than the cap ends the split processing; it is
        // returned as it is.
        if (mdb_split_insert(&line->ual.points, ws->splits, splits, cap) != MDB_STATUS_SUCCESS)
        {
            // With the buffer gone, later lines of this walk take the paths without splits.
            std::free(ws->splits);
            ws->splits = nullptr;
        }
        else
            mdb_split_stamp(&line->ual.points, ws->splits, splits);
    }
    line->ual.id = 0xFFFFFFFF;
    return restore(status);
}
// Whether two boxes meet.
bool NetLinesOverlaps(const MDB_bbox_type& a, const MDB_bbox_type& b)
{
    std::uint8_t overlap = 0;
    MDB_bbxs_ovrlp(&a, &b, &overlap);
    return overlap != 0;
}

MDB_q31_type NetLinesCosine(std::int32_t lat)
{
    const MDB_q31_type cosine = mdb_fxd_cos_s32(lat);
    return cosine == 0 ? 1 : cosine;
}

// Opens the next link of a chain: its header (at its highest level when it has no lines at
// the current one) and, for the first and last links, the start and end distances.
int NetLinesOpenChainLink(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint16_t cap,
                          const MDB_lnk_dscrptr_type* d, MDB_netline_ws_type* ws)
{
    if (ws->links_started >= d->link_count)
        return MDB_STATUS_NOTHING;
    // Bits 0 to 21 are the link id and bit 22 the direction: 0x400005 is link 5 walked in reverse.
    const std::uint32_t entry = d->chain[ws->links_started++];
    ws->header = {};
    ws->header.link_id = entry & 0x3FFFFF;
    const std::uint8_t reversed = entry >> 22 & 1;
    int status = MDB_get_lnk_hdr(wa, &ws->header, reversed);
    if (status == MDB_STATUS_SUCCESS && ws->header.line_count == 0)
    {
        // Only the header is read at the other level. The caller's level is back before the status
        // is checked.
        const std::uint8_t level = wa->search.rsltn_level;
        wa->search.rsltn_level = ws->header.highest_level;
        status = MDB_get_lnk_hdr(wa, &ws->header, reversed);
        wa->search.rsltn_level = level;
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Gives the distance from the end at which the walk enters the link. On a reversed link of
    // length 900, a nearest distance of 200 becomes 700; the min keeps the subtraction from
    // wrapping. The line passed in serves as scratch space and is overwritten.
    const auto distance = [&](const scposn_type& position, std::uint32_t* out)
    {
        std::uint32_t nearest = 0, length = 0;
        const int result = mdb_seams().get_distances(wa, ws->header.link_id, &position, line, cap,
                                                     &nearest, &length);
        *out = reversed ? length - std::min(nearest, length) : nearest;
        return result;
    };
    // links_started was already raised above, so 1 means the first link. A chain of one link meets
    // both conditions and gets both distances.
    if (ws->links_started == 1 && (status = distance(d->start, &ws->start_distance)) != 0)
        return status;
    if (ws->links_started == d->link_count && (status = distance(d->end, &ws->end_distance)) != 0)
        return status;
    // The start and end distances count from the beginning of their own link, so walked starts
    // again at 0. The emptied batch forces the new link's line ids to be fetched.
    ws->walked = 0;
    ws->line_index = 0;
    ws->line_count = ws->header.line_count;
    ws->batch_index = ws->batch_size = 0;
    return MDB_STATUS_SUCCESS;
}

// The next line of a chain walk.
int NetLinesChainLine(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint16_t cap,
                      const MDB_lnk_dscrptr_type* d, MDB_netline_ws_type* ws)
{
    // Each pass either opens a link or deals with one line, and the loop goes on until a line
    // meets the search window, the chain ends or a call fails. Unlike the sublink walk, it applies
    // the window without asking box_test.
    for (;;)
    {
        if (ws->links_started == 0 || ws->line_index >= ws->line_count)
        {
            const int status = NetLinesOpenChainLink(wa, line, cap, d, ws);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            continue;
        }
        if (ws->batch_index >= ws->batch_size)
        {
            // Line ids are fetched at most four at a time: a link of 6 lines takes batches of 4
            // and 2.
            const auto n = static_cast<std::uint16_t>(
                std::min<std::uint32_t>(4, ws->line_count - ws->line_index));
            const int status = MDB_get_lnk_lines(wa, &ws->header, ws->batch, n);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            ws->batch_size = n;
            ws->batch_index = 0;
        }
        const std::uint32_t id = ws->batch[ws->batch_index++];
        ++ws->line_index;
        const bool last_line = ws->line_index >= ws->line_count;
        const bool last_link = ws->links_started == d->link_count;
        // A line in the middle of the walk whose subdivision lies outside the window is passed
        // over unread.
        MDB_bbox_type subdivision{};
        // Until the start is cut, and throughout the last link, lines must be read because their
        // lengths count towards the cut. In between, walked is not used, so skipping a line does
        // no harm. The upper 16 bits of the id name the subdivision.
        if (!ws->first_call && !last_link && !last_line &&
            MDB_get_rgn_bbox(wa, &subdivision, static_cast<std::uint16_t>(id >> 16)) ==
                MDB_STATUS_SUCCESS &&
            !NetLinesOverlaps(subdivision, wa->search.srch_bbox.outer))
            continue;
        MDB_init_line(line, id);
        int status = MDB_get_line(wa, line, cap, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        std::vector<scposn_type> points(line->ual.points.items,
                                        line->ual.points.items + line->ual.points.count);
        if (ws->header.reversed)
            std::reverse(points.begin(), points.end());
        if (points.size() < 2)
            continue;
        if (ws->first_call)
        {
            // Cut the start: the segment where the walked distance reaches it.
            const MDB_q31_type cosine = NetLinesCosine(d->start.lat);
            std::size_t i = 0;
            std::uint32_t before = ws->walked;
            for (; i + 1 < points.size(); ++i)
            {
                const std::uint32_t after =
                    before + mdb_flat_seglen(points[i], points[i + 1], cosine);
                // With start distance 250 and segments of 100, the third segment is chosen. On the
                // very last segment of the walk the cut is forced, so that small differences
                // between the two ways of measuring cannot lose the start.
                if (after >= ws->start_distance ||
                    (last_line && last_link && i + 2 == points.size()))
                    break;
                before = after;
            }
            if (i + 1 >= points.size())
            {
                // The line ends before the start.
                ws->walked = before;
                continue;
            }
            points.erase(points.begin(), points.begin() + static_cast<long>(i));
            // Must be computed before points[0] is overwritten, since it measures from the old
            // segment point to the start. On a chain of one link the end cut then carries on from
            // the right distance.
            ws->walked = before + mdb_flat_seglen(points[0], d->start, cosine);
            points[0] = d->start;
            ws->first_call = 0;
        }
        if (last_link)
        {
            // Cut the end at the segment where the walked distance reaches it.
            const MDB_q31_type cosine = NetLinesCosine(d->end.lat);
            for (std::size_t i = 0; i + 1 < points.size(); ++i)
            {
                ws->walked += mdb_flat_seglen(points[i], points[i + 1], cosine);
                // The last segment of the last line is taken even if the distance falls just
                // short, so the line still finishes at the end position.
                if (ws->walked >= ws->end_distance || (last_line && i + 2 == points.size()))
                {
                    points.resize(i + 2);
                    points.back() = d->end;
                    // Marks the link as used up: the next call then tries to open another link,
                    // finds none and reports the end of the walk.
                    ws->line_index = ws->line_count;
                    break;
                }
            }
        }
        status = NetLinesSetPoints(line, points);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        NetLinesBox(line);
        // Set before the window test, so it also follows lines that are read but not returned.
        ws->last_point = points.back();
        if (NetLinesOverlaps(line->ual.box, wa->search.srch_bbox.outer))
            return MDB_STATUS_SUCCESS;
    }
}
} // namespace

int MDB_get_nxt_net_line(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint16_t flags,
                         const MDB_lnk_dscrptr_type* d, MDB_netline_ws_type* ws)
{
    if (!wa || !line || !d || !ws)
        return MDB_STATUS_FAILURE;
    // Clearing the pointer makes it harmless to end a walk twice, for example when the caller asks
    // again after the last line.
    const auto finish = [ws](int status)
    {
        std::free(ws->splits);
        ws->splits = nullptr;
        return status;
    };
    if (d->kind != 1)
    {
        // Chains use no split buffer.
        finish(MDB_STATUS_SUCCESS);
        if (!d->chain)
            return MDB_STATUS_FAILURE;
        return NetLinesChainLine(wa, line, flags, d, ws);
    }
    if (d->link_id != 0xFFFFFFFF)
    {
        if (!d->sublink)
            return finish(MDB_STATUS_FAILURE);
        // With the box test, lines outside the search window are passed over.
        int status = MDB_STATUS_SUCCESS;
        // Bit 15 only asked for splits when the walk began and is taken off here, leaving the
        // plain point cap. The buffer survives a success for the next line; any other status ends
        // the walk and frees it.
        do
            status =
                NetLinesSublinkLine(wa, line, static_cast<std::uint16_t>(flags & 0x7FFF), d, ws);
        while (status == MDB_STATUS_SUCCESS && ws->box_test &&
               !NetLinesOverlaps(line->ual.box, wa->search.srch_bbox.outer));
        return status == MDB_STATUS_SUCCESS ? status : finish(status);
    }
    // Without a link there is just one line, made of the start, the projections that are set, and
    // the end. first_call alone tells whether it has been handed out.
    if (!ws->first_call)
        return finish(MDB_STATUS_NOTHING);
    ws->first_call = 0;
    MDB_init_line(line, 0xFFFFFFFF);
    scposn_type points[4];
    unsigned n = 0;
    points[n++] = d->start;
    if (d->sublink && NetLinesIsSet(d->sublink->start))
        points[n++] = d->sublink->start;
    if (d->sublink && NetLinesIsSet(d->sublink->end))
        points[n++] = d->sublink->end;
    points[n++] = d->end;
    for (unsigned i = 0; i < n; ++i)
        if (mdb_posn_list_append(&line->ual.points, points[i]) != MDB_STATUS_SUCCESS)
            return finish(MDB_STATUS_FAILURE);
    MDB_calc_rough_bbox(&d->start, &d->end, 0, &line->ual.box);
    ws->last_point = d->end;
    return MDB_STATUS_SUCCESS;
}

namespace
{
// The best candidate of one position along a link.
struct NetLinesNearest_t
{
    // The largest value means that no candidate has been found yet, so the first segment looked at
    // is taken.
    std::uint32_t distance = 0xFFFFFFFF;
    // Distance from the beginning of the link to the projection, used to tell which end comes
    // first.
    std::uint32_t along = 0;
    scposn_type projection{};
    // True when the projection is neither of the segment's end points.
    bool inside = false;
    std::uint16_t line = 0;
    // Index of the segment's first point in its line.
    std::uint16_t point = 0;
};
} // namespace

int MDB_get_sublink(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint16_t cap,
                    std::uint32_t link_id, const scposn_type positions[2], const std::uint8_t* mode,
                    MDB_sublink_type* sublink)
{
    // Projects both positions onto every segment of the link at the lowest level and keeps the
    // nearest segment for each. Bit 7 of mode skips the search and takes the whole link, with bit
    // 6 choosing the forward direction.
    if (!wa || !line || !positions || !sublink)
        return MDB_STATUS_FAILURE;
    *sublink = {};
    sublink->start = sublink->end = {gcNetLinesUnset, gcNetLinesUnset};
    const std::uint8_t level = wa->search.rsltn_level;
    wa->search.rsltn_level = wa->tre.min_level;
    MDB_ulnk_hdr_type h{};
    h.link_id = link_id;
    int status = MDB_STATUS_SUCCESS;
    if (mode && (*mode & 0x80))
    {
        // The whole link: its last line (the first of a reversed walk) gives the last point.
        status = MDB_get_lnk_hdr(wa, &h, 1);
        if (status == MDB_STATUS_SUCCESS)
            status = MDB_get_lnk_1st_line(wa, &h, line, cap);
        wa->search.rsltn_level = level;
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const auto last_line = static_cast<std::uint16_t>(h.line_count - 1);
        const auto last_point = static_cast<std::uint16_t>(
            line->ual.points.count == 0 ? 0 : line->ual.points.count - 1);
        const bool forward = (*mode & 0x40) != 0;
        sublink->start_line = forward ? 0 : last_line;
        sublink->start_point = forward ? 0 : last_point;
        sublink->end_line = forward ? last_line : 0;
        sublink->end_point = forward ? last_point : 0;
        sublink->length_level = h.road_length << 4 | (wa->tre.min_level & 0xF);
        MDB_calc_rough_bbox(
            &positions[0], &positions[1],
            static_cast<std::int32_t>(std::min<std::uint32_t>(h.road_length, 0x7FFFFFFF)),
            &sublink->box);
        return MDB_STATUS_SUCCESS;
    }
    NetLinesNearest_t best[2];
    // On a special road (asked by bit 15 of the cap), the start's candidate last replaced on a
    // one-way line of the special kind.
    NetLinesNearest_t replaced;
    std::uint32_t walked = 0;
    // The bit is taken off for reading, so that the latitudes arrive without marks and can be
    // compared exactly below. In this method it only asks for the special road handling.
    const auto line_cap = static_cast<std::uint16_t>(cap & ~gcMdbCapExtraInLat);
    status = MDB_get_lnk_hdr(wa, &h, 0);
    const bool special = (cap & gcMdbCapExtraInLat) && h.special_road;
    for (std::uint16_t l = 0; status == MDB_STATUS_SUCCESS; ++l)
    {
        status = l == 0 ? MDB_get_lnk_1st_line(wa, &h, line, line_cap)
                        : MDB_get_lnk_next_line(wa, &h, line, line_cap);
        if (status != MDB_STATUS_SUCCESS)
            break;
        const MDB_posn_list_type& p = line->ual.points;
        const bool special_line =
            special && line->one_way &&
            (line->ual.type == 12 || (line->ual.type == 72 && line->ual.subtype == 11));
        for (std::uint32_t i = 0; i + 1 < p.count; ++i)
        {
            for (unsigned k = 0; k < 2; ++k)
            {
                MDB_q31_type cosine = mdb_fxd_cos_s32(positions[k].lat);
                if (cosine == 0)
                    cosine = 1;
                scposn_type nearest{};
                const std::uint32_t d = mdb_seams().nearest_segpnt(&p.items[i], &p.items[i + 1],
                                                                   &positions[k], &nearest, cosine);
                // On a tie the later segment wins. A position exactly on a point shared by two
                // segments is therefore filed under the segment that begins there.
                if (d > best[k].distance)
                    continue;
                if (k == 0 && special_line && best[0].distance != 0xFFFFFFFF)
                    replaced = best[0];
                best[k].distance = d;
                best[k].along = walked + MDB_flat_dist(&p.items[i], &nearest);
                best[k].projection = nearest;
                best[k].inside =
                    !(nearest.lat == p.items[i].lat && nearest.lon == p.items[i].lon) &&
                    !(nearest.lat == p.items[i + 1].lat && nearest.lon == p.items[i + 1].lon);
                best[k].line = l;
                best[k].point = static_cast<std::uint16_t>(i);
            }
            walked += MDB_flat_dist(&p.items[i], &p.items[i + 1]);
        }
    }
    wa->search.rsltn_level = level;
    // A full read ends with this status; anything else is an error to pass on.
    if (status != MDB_STATUS_NOTHING)
        return status;
    if (best[0].distance == 0xFFFFFFFF || best[1].distance == 0xFFFFFFFF)
        return MDB_STATUS_FAILURE;
    // Both on a special one-way road with the end before the start: the start goes back to the
    // candidate it replaced, so that it lies on the segment reached first against the travel.
    if (replaced.distance != 0xFFFFFFFF && best[0].distance == 0 && best[1].distance == 0 &&
        best[1].along < best[0].along)
    {
        best[0] = replaced;
        // The value 2 is below the limit of 50 that follows, so neither end stores a projection,
        // however far off the restored candidate was.
        best[0].distance = best[1].distance = 2;
    }
    // Positions well off the road keep their projections.
    if (best[0].distance > 50)
        sublink->start = best[0].projection;
    if (best[1].distance > 50)
        sublink->end = best[1].projection;
    sublink->start_line = best[0].line;
    sublink->start_point = best[0].point;
    sublink->end_line = best[1].line;
    sublink->end_point = best[1].point;
    // Both ends share a segment, so start_line becomes the marker that the sublink walk tests.
    // end_line still tells the line.
    if (best[0].line == best[1].line && best[0].point == best[1].point)
        sublink->start_line = 0xFFFF;
    else
    {
        // The end that comes first along the link must name the point after it, the other the
        // point before it. For a start inside segment 2 and an end inside segment 7 of one line,
        // that gives points 3 and 7; walked the other way, 7 and 3. A projection on a segment end
        // needs no step.
        const bool start_first = best[0].along <= best[1].along;
        NetLinesNearest_t& first = best[start_first ? 0 : 1];
        if (first.inside)
            ++(start_first ? sublink->start_point : sublink->end_point);
    }
    const std::uint32_t length = best[0].along > best[1].along ? best[0].along - best[1].along
                                                               : best[1].along - best[0].along;
    // The length sits above the low four bits, which hold the level: length 300 at level 2 is
    // stored as 300 * 16 + 2 = 4802.
    sublink->length_level = length << 4 | (wa->tre.min_level & 0xF);
    MDB_calc_rough_bbox(&best[0].projection, &best[1].projection,
                        static_cast<std::int32_t>(std::min<std::uint32_t>(length, 0x7FFFFFFF)),
                        &sublink->box);
    return MDB_STATUS_SUCCESS;
}

int MDB_get_sublink_nodes(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint16_t cap,
                          std::uint32_t link_id, const scposn_type positions[2],
                          const std::uint32_t nodes[2], MDB_sublink_type* sublink)
{
    if (!wa || !line || !positions || !nodes || !sublink)
        return MDB_STATUS_FAILURE;
    // A node of 0xFFFFFFFF means that this end is to be found from its position. If that holds for
    // both ends, the result of MDB_get_sublink is final.
    const bool missing[2] = {nodes[0] == 0xFFFFFFFF, nodes[1] == 0xFFFFFFFF};
    if (missing[0] || missing[1])
    {
        const int status = MDB_get_sublink(wa, line, static_cast<std::uint16_t>(cap | 0x8000),
                                           link_id, positions, nullptr, sublink);
        if (status != MDB_STATUS_SUCCESS || (missing[0] && missing[1]))
            return status;
        // A degenerate sublink over less than two points stays as it is.
        if (sublink->start_line == 0xFFFF &&
            std::max(sublink->start_point, sublink->end_point) -
                    std::min(sublink->start_point, sublink->end_point) <
                2)
            return MDB_STATUS_SUCCESS;
    }
    else
    {
        *sublink = {};
        sublink->start = sublink->end = {gcNetLinesUnset, gcNetLinesUnset};
    }
    std::vector<NetLinesPoint_t> points;
    int status = NetLinesLinkPoints(wa, line, cap, link_id, &points);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_ulnk_hdr_type h{};
    h.link_id = link_id;
    const std::uint8_t level = wa->search.rsltn_level;
    wa->search.rsltn_level = wa->tre.min_level;
    // A header of its own is needed for the node walk, because the one used to collect the points
    // is local to NetLinesLinkPoints.
    status = MDB_get_lnk_hdr(wa, &h, 0);
    wa->search.rsltn_level = level;
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The points where the nodes are met: segment point k of the node walk is the k-th
    // segment point of the lines.
    const std::vector<std::uint32_t> numbers = NetLinesNumbers(points);
    long found[2] = {-1, -1};
    mdb_lnk_node_walk_type walk{};
    std::uint32_t node = 0xFFFFFFFF;
    status = mdb_get_1st_lnk_node(wa, &h, &walk, &node);
    // k counts the nodes met from the start of the link and doubles as the segment point number to
    // look up. Once an end is found it is not replaced, so a node met twice is taken at its first
    // place.
    for (std::uint32_t k = 0; status == MDB_STATUS_SUCCESS;
         ++k, status = mdb_get_nxt_lnk_node(wa, &walk, &node))
        for (unsigned e = 0; e < 2; ++e)
            if (!missing[e] && found[e] < 0 && node == nodes[e])
                found[e] = NetLinesFind(points, numbers, k);
    if (status != MDB_STATUS_NOTHING)
        return status;
    for (unsigned e = 0; e < 2; ++e)
        if (!missing[e] && found[e] < 0)
            return MDB_STATUS_FAILURE;
    // The ends taken from positions keep their points.
    const auto index_of = [&](unsigned e) -> long
    {
        if (!missing[e])
            return found[e];
        const std::uint16_t l = e == 0 ? sublink->start_line : sublink->end_line;
        const std::uint16_t p = e == 0 ? sublink->start_point : sublink->end_point;
        for (std::size_t i = 0; i < points.size(); ++i)
            if (points[i].line == l && points[i].point >= p)
                return static_cast<long>(i);
        return static_cast<long>(points.size()) - 1;
    };
    const long a = index_of(0), b = index_of(1);
    std::uint32_t length = 0;
    // Adds up the segments between the two points whichever comes first; equal indices give length
    // 0.
    for (long i = std::min(a, b); i < std::max(a, b); ++i)
        length += MDB_flat_dist(&points[static_cast<std::size_t>(i)].position,
                                &points[static_cast<std::size_t>(i) + 1].position);
    const NetLinesPoint_t& s0 = points[static_cast<std::size_t>(a)];
    const NetLinesPoint_t& e0 = points[static_cast<std::size_t>(b)];
    // Only ends given by a node are overwritten. An end found from a position keeps its line,
    // point and projection.
    if (!missing[0])
    {
        sublink->start_line = s0.line;
        sublink->start_point = s0.point;
    }
    if (!missing[1])
    {
        sublink->end_line = e0.line;
        sublink->end_point = e0.point;
    }
    sublink->length_level = length << 4 | (wa->tre.min_level & 0xF);
    MDB_calc_rough_bbox(&s0.position, &e0.position,
                        static_cast<std::int32_t>(std::min<std::uint32_t>(length, 0x7FFFFFFF)),
                        &sublink->box);
    return MDB_STATUS_SUCCESS;
}

int MDB_get_sublink_aseg_idxs(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint16_t cap,
                              std::uint32_t link_id, std::uint16_t first, std::uint16_t last,
                              scposn_type* first_position, scposn_type* last_position,
                              MDB_sublink_type* sublink)
{
    // The outputs are written only after both numbers have been found, so a failed call leaves
    // them alone. If first is greater than last, the sublink runs against the link's order.
    if (!wa || !line || !first_position || !last_position || !sublink)
        return MDB_STATUS_FAILURE;
    std::vector<NetLinesPoint_t> points;
    const int status = NetLinesLinkPoints(wa, line, cap, link_id, &points);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::vector<std::uint32_t> numbers = NetLinesNumbers(points);
    const long a = NetLinesFind(points, numbers, first);
    const long b = NetLinesFind(points, numbers, last);
    if (a < 0 || b < 0)
        return MDB_STATUS_FAILURE;
    std::uint32_t length = 0;
    for (long i = std::min(a, b); i < std::max(a, b); ++i)
        length += MDB_flat_dist(&points[static_cast<std::size_t>(i)].position,
                                &points[static_cast<std::size_t>(i) + 1].position);
    const NetLinesPoint_t& s = points[static_cast<std::size_t>(a)];
    const NetLinesPoint_t& e = points[static_cast<std::size_t>(b)];
    *first_position = s.position;
    *last_position = e.position;
    *sublink = {};
    sublink->start_line = s.line;
    sublink->start_point = s.point;
    sublink->end_line = e.line;
    sublink->end_point = e.point;
    sublink->length_level = length << 4 | (wa->tre.min_level & 0xF);
    // Both ends are points of the road itself, so there are no projections to keep.
    sublink->start = sublink->end = {gcNetLinesUnset, gcNetLinesUnset};
    MDB_calc_rough_bbox(&s.position, &e.position,
                        static_cast<std::int32_t>(std::min<std::uint32_t>(length, 0x7FFFFFFF)),
                        &sublink->box);
    return MDB_STATUS_SUCCESS;
}

// Returns the points between two segment points in a malloc'd block: a 4-byte count, then 8 bytes
// a point, so 3 points take 28 bytes. The caller releases it with free.
int MDB_get_link_aseg_line(MDB_work_area_tag_type* wa, std::uint32_t link_id, std::uint16_t first,
                           std::uint16_t last, std::uint8_t keep_marks, void** block)
{
    if (!wa || !block)
        return MDB_STATUS_FAILURE;
    // The old block is released even if the call then fails, so *block must come in as null or as
    // a block from malloc. After a failure past this line it is null.
    std::free(*block);
    *block = nullptr;
    if (first == last)
        return MDB_STATUS_FAILURE;
    MDB_uline_type line{};
    MDB_init_line(&line, 0xFFFFFFFF);
    std::vector<NetLinesPoint_t> points;
    const int status = NetLinesLinkPoints(wa, &line, 0x7FFF, link_id, &points);
    // The points were copied out, so the scratch line can go before the status is looked at, and
    // no path leaks it.
    mdb_free_ual(&line.ual);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::vector<std::uint32_t> numbers = NetLinesNumbers(points);
    // The lower number is looked up first, so the block runs in the link's order whichever way
    // round the arguments are given.
    const long a = NetLinesFind(points, numbers, std::min(first, last));
    const long b = NetLinesFind(points, numbers, std::max(first, last));
    if (a < 0 || b < 0)
        return MDB_STATUS_FAILURE;
    const auto count = static_cast<std::uint32_t>(b - a + 1);
    auto* bytes = static_cast<std::uint8_t*>(std::malloc(std::size_t{count} * 8 + 4));
    if (!bytes)
        return MDB_STATUS_FAILURE;
    std::memcpy(bytes, &count, 4);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const NetLinesPoint_t& p = points[static_cast<std::size_t>(a) + i];
        scposn_type position = p.position;
        // Puts back the mark that NetLinesLinkPoints split off, in the same bit 0 of the latitude.
        if (keep_marks && p.marked)
            position.lat |= 1;
        std::memcpy(bytes + 4 + i * 8, &position, 8);
    }
    *block = bytes;
    return MDB_STATUS_SUCCESS;
}
