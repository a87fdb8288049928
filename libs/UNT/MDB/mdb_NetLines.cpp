/*
 * Gathers the points of links and net lines and keeps split entries in step with a point list. For
 * a link, the points of its lowest-level lines are joined into one run, numbered by their marks
 * and looked up by number; the sublink and block functions both take that path. The split
 * functions share an array of segment, fraction and code: inserting turns fractional splits into
 * real points and renumbers the entries, and stamping then reads those entries as point indexes.
 * The net line walk keeps its state, including an allocated split buffer, in the caller's
 * workspace between calls.
 */
#include "UNT/MDB/mdb_NetLines.h"

#include "UNT/MDB/mdb_Box.h"
#include "UNT/MDB/mdb_FlatDistance.h"
#include "UNT/MDB/mdb_Lines.h"
#include "UNT/MDB/mdb_Status.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr std::int32_t gcNetLinesUnset = static_cast<std::int32_t>(0xBFFFFFFF);

// Only the latitude is tested, so a position counts as unset whatever its longitude holds.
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
    bool marked;
};

// The points of a link at the lowest level with their segment-point marks, a line's first
// point dropped when it repeats the previous line's last (its mark carried over).
int NetLinesLinkPoints(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint16_t cap,
                       std::uint32_t link_id, std::vector<NetLinesPoint_t>* out)
{
    // The header read picks its line group by this level, so it must be switched before that call.
    // The loop leaves by break rather than return, so the caller's level is put back on failure
    // too.
    const std::uint8_t level = wa->search.rsltn_level;
    wa->search.rsltn_level = wa->tre.min_level;
    MDB_ulnk_hdr_type h{};
    h.link_id = link_id;
    int status = MDB_get_lnk_hdr(wa, &h, 0);
    for (std::uint16_t l = 0; status == MDB_STATUS_SUCCESS; ++l)
    {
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
            // The mark is taken out of bit 0 before the comparison; otherwise a joint marked in
            // only one of the two lines would not be seen as the same point.
            point.position.lat &= ~1;
            if (i == 0 && !out->empty() && out->back().position.lat == point.position.lat &&
                out->back().position.lon == point.position.lon)
            {
                point.marked = point.marked || out->back().marked;
                // The joint takes the place of the earlier point, so it is named by the line that
                // starts there, with point index 0, and not by the end of the line before.
                out->back() = point;
                continue;
            }
            out->push_back(point);
        }
    }
    wa->search.rsltn_level = level;
    // NOTHING is the normal end of the lines. A link that is not found ends the same way, so the
    // caller gets success with an empty list, and its number lookup then fails.
    return status == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : status;
}

// The segment point number of each point (the link's last point is the final one).
std::vector<std::uint32_t> NetLinesNumbers(const std::vector<NetLinesPoint_t>& points)
{
    // Points after a marked one share its number until the next mark. For five points with only
    // index 2 marked the numbers are 0, 0, 1, 1, 2. A mark on the first point adds nothing, since
    // counting starts at index 1.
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
    // With numbers 0, 0, 1, 1, 2, asking for 1 gives index 2, the marked point itself and not the
    // one that shares its number; asking for 3 gives -1.
    for (std::size_t i = 0; i < points.size(); ++i)
        if (numbers[i] == n && (i == 0 || points[i].marked || i + 1 == points.size()))
            return static_cast<long>(i);
    return -1;
}
} // namespace

std::uint8_t mdb_split_fraction(const scposn_type* a, const scposn_type* b,
                                const scposn_type* split)
{
    // Each distance counts as at least 1, so the division below cannot be by zero even when all
    // three positions coincide.
    const std::uint32_t d1 = std::max<std::uint32_t>(MDB_flat_dist(a, split), 1);
    const std::uint32_t d2 = std::max<std::uint32_t>(MDB_flat_dist(split, b), 1);
    const float f = static_cast<float>(d1) / (static_cast<float>(d1) + static_cast<float>(d2));
    // Distances 100 and 300 give 0.25 * 255 + 0.5 = 64.25, so 64. The lower limit of 1 matters
    // because fraction 0 means a split that sits exactly on a point.
    const auto value = static_cast<unsigned>(f * 255.0f + 0.5f);
    return static_cast<std::uint8_t>(std::clamp(value, 1u, 255u));
}

// Rewrites the entries for the same points in reverse order. A code belongs to the stretch that
// ends at its split, so on reversal positions and codes shift by one entry against each other.
// With 5 points, {1, 51, A} and {4, 0, B} become {2, 204, B} and {4, 0, A}.
int mdb_split_mirror(MDB_2d_split_type* splits, std::uint8_t count, std::uint32_t points)
{
    if (count == 0)
        return MDB_STATUS_SUCCESS;
    if (!splits || points < 2)
        return MDB_STATUS_FAILURE;
    // A nonzero fraction lies between its segment's point and the next, so that next point must
    // exist; this also keeps points - 2 - segment from going below zero.
    for (std::uint8_t i = 0; i < count; ++i)
        if (splits[i].segment >= points ||
            (splits[i].fraction != 0 && splits[i].segment + 1u >= points))
            return MDB_STATUS_FAILURE;
    // The results overwrite the array from the front while the sources are taken from the back, so
    // a copy is needed.
    MDB_2d_split_type copy[gcMdbSplitCapacity];
    std::copy(splits, splits + count, copy);
    for (unsigned j = 0; j + 1u < count; ++j)
    {
        const MDB_2d_split_type& from = copy[count - 2 - j];
        splits[j].fraction =
            from.fraction == 0 ? 0 : static_cast<std::uint8_t>(255 - from.fraction);
        splits[j].segment = static_cast<std::uint16_t>(
            from.fraction == 0 ? points - 1 - from.segment : points - 2 - from.segment);
        splits[j].code = copy[count - 1 - j].code;
    }
    // The reversed list ends on the last point with the code of the old first stretch; the old
    // last entry passes on its code but not its position.
    splits[count - 1] = {static_cast<std::uint16_t>(points - 1), 0, copy[0].code};
    return MDB_STATUS_SUCCESS;
}

// To be called after a point was added at the end, with the new count. A final split that sat on
// the old last point moves to the new one, so with 6 points segment 4 becomes 5; an entry with a
// fraction or elsewhere is left alone.
void mdb_split_appended(MDB_2d_split_type* splits, std::uint8_t count, std::uint32_t points)
{
    if (!splits || count == 0 || points < 2)
        return;
    MDB_2d_split_type& last = splits[count - 1];
    if (last.fraction == 0 && last.segment == points - 2)
        last.segment = static_cast<std::uint16_t>(points - 1);
}

// Makes each fractional split a point of its own and points the entries at the results. Fractions
// are left in the entries, so the same array must not be inserted a second time.
int mdb_split_insert(MDB_posn_list_type* points, MDB_2d_split_type* splits, std::uint8_t count,
                     std::uint16_t point_cap)
{
    if (!points || (!splits && count != 0))
        return MDB_STATUS_FAILURE;
    const std::uint32_t cap = point_cap & 0x7FFF;
    const std::uint32_t n = points->count;
    // Every split is counted here, also those on an existing point that insert nothing, so a list
    // can be refused although the real growth would fit.
    if (n + count >= cap)
        return MDB_STATUS_FAILURE;
    // Segments must not decrease: the merge from the back and the running offset at the end both
    // depend on that order.
    for (std::uint8_t i = 0; i < count; ++i)
        if (splits[i].segment >= n || (splits[i].fraction != 0 && splits[i].segment + 1u >= n) ||
            (i != 0 && splits[i].segment < splits[i - 1].segment))
            return MDB_STATUS_FAILURE;
    // Grow by the inserted points, then merge from the back in place.
    std::uint16_t segments[gcMdbSplitCapacity];
    std::uint32_t inserted = 0;
    for (std::uint8_t i = 0; i < count; ++i)
    {
        segments[i] = splits[i].segment;
        inserted += splits[i].fraction != 0;
    }
    // Room is made with empty points first. If that fails, the old count is restored and the
    // original points have not been moved yet.
    for (std::uint32_t k = 0; k < inserted; ++k)
        if (mdb_posn_list_append(points, scposn_type{}) != MDB_STATUS_SUCCESS)
        {
            points->count = n;
            return MDB_STATUS_FAILURE;
        }
    // Runs of points between inserted splits move up as blocks, from the back.
    scposn_type* p = points->items;
    // The shift is the number of inserted points still to be placed, and end is one past the last
    // original point not yet moved. Once shift is 0 the remaining points are already in place.
    std::uint32_t shift = inserted;
    std::uint32_t end = n;
    scposn_type second{};
    for (int k = count - 1; k >= 0 && shift != 0; --k)
    {
        const MDB_2d_split_type& split = splits[k];
        if (split.fraction == 0)
            continue;
        const std::uint32_t at = segments[k];
        // Several splits may share a segment. After the first of them at + 1 equals end, so the
        // far point found then is kept and the block to move is empty.
        if (at + 1 < end)
            second = p[at + 1];
        // Source and target overlap with the target higher up, so the copy has to run backwards.
        std::copy_backward(p + at + 1, p + end, p + end + shift);
        const scposn_type first = p[at];
        const auto along = [&split](std::int32_t from, std::int32_t to)
        {
            // The difference times the fraction can exceed 32 bits, hence the wider type. From 0
            // to 510 with fraction 51 gives 510 * 51 / 255 = 102.
            const std::int64_t d = std::int64_t{to} - from;
            return static_cast<std::int32_t>(from + d * split.fraction / 255);
        };
        p[at + shift] = {along(first.lat, second.lat), along(first.lon, second.lon)};
        --shift;
        end = at + 1;
    }
    // The entries name their points: a split's inserted point, or the point it sits on.
    std::uint32_t offset = 0;
    // Each entry moves up by the points inserted up to and including its own. Entries {0,
    // fraction}, {1, 0}, {1, fraction} get segments 1, 2 and 3.
    for (std::uint8_t i = 0; i < count; ++i)
    {
        if (splits[i].fraction != 0)
            ++offset;
        splits[i].segment = static_cast<std::uint16_t>(segments[i] + offset);
    }
    return MDB_STATUS_SUCCESS;
}

// Stores each split's code in the low four bits of the coordinates, its high half in the latitude
// and its low half in the longitude: code 0xA3 adds 10 and 3. Segments are read as point indexes
// and fractions ignored, so fractional splits must have been inserted before.
void mdb_split_stamp(MDB_posn_list_type* points, const MDB_2d_split_type* splits,
                     std::uint8_t count)
{
    if (!points)
        return;
    // The low bits are cleared on every point first, since the codes are combined by OR; points
    // after the last split keep zero there.
    for (std::uint32_t i = 0; i < points->count; ++i)
    {
        points->items[i].lat &= ~0xF;
        points->items[i].lon &= ~0xF;
    }
    std::uint32_t start = 0;
    for (std::uint8_t k = 0; splits && k < count; ++k)
    {
        // On an empty list count - 1 wraps to a huge value, and the count test in the loop below
        // keeps any point from being touched.
        const std::uint32_t end = std::min<std::uint32_t>(splits[k].segment, points->count - 1);
        for (std::uint32_t i = start; points->count != 0 && i <= end; ++i)
        {
            points->items[i].lat |= splits[k].code >> 4;
            points->items[i].lon |= splits[k].code & 0xF;
        }
        start = end + 1;
    }
}

// Sets up the workspace and fetches the first line. The split buffer is allocated only with flag
// 0x8000 and belongs to the workspace; its pointer is overwritten here, so an earlier walk on the
// same workspace must have ended first.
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
        ws->splits = static_cast<MDB_2d_split_type*>(
            std::calloc(gcMdbSplitCapacity, sizeof(MDB_2d_split_type)));
        if (!ws->splits)
            return MDB_STATUS_FAILURE;
    }
    return MDB_get_nxt_net_line(wa, line, flags, d, ws);
}

int MDB_get_nxt_net_line(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint16_t,
                         const MDB_lnk_dscrptr_type* d, MDB_netline_ws_type* ws)
{
    if (!wa || !line || !d || !ws)
        return MDB_STATUS_FAILURE;
    // Every end of the walk passes through here, normal or failed, so the buffer is released once
    // and the pointer cleared. A successful call leaves it allocated, so a caller must go on until
    // another status comes back.
    const auto finish = [ws](int status)
    {
        std::free(ws->splits);
        ws->splits = nullptr;
        return status;
    };
    // Only the one-sublink descriptor without a link is walked here.
    if (d->kind != 1 || d->link_id != 0xFFFFFFFF)
        return finish(MDB_STATUS_FAILURE);
    // The descriptor gives a single line, so the second call reports the end.
    if (!ws->first_call)
        return finish(MDB_STATUS_NOTHING);
    ws->first_call = 0;
    MDB_init_line(line, 0xFFFFFFFF);
    // Four is the most that can be added: the two ends and up to two set sublink positions between
    // them.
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

// Locates two segment points of a link by number and describes the stretch between them. The
// outputs are written only after both are found, so a failure leaves them as they were, though the
// line may have been used.
int MDB_get_sublink_aseg_idxs(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint16_t cap,
                              std::uint32_t link_id, std::uint16_t first, std::uint16_t last,
                              scposn_type* first_position, scposn_type* last_position,
                              MDB_sublink_type* sublink)
{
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
    // The length is summed from the lower index to the higher, so it is the same in both
    // directions, while start and end below keep the caller's order.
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
    // The length sits above the low four bits, which hold the level: length 100 at level 2 gives
    // 1602.
    sublink->length_level = length << 4 | (wa->tre.min_level & 0xF);
    // Both ends lie on segment points, so the extra positions are marked unset; the net line walk
    // leaves such positions out.
    sublink->start = sublink->end = {gcNetLinesUnset, gcNetLinesUnset};
    MDB_calc_rough_bbox(&s.position, &e.position,
                        static_cast<std::int32_t>(std::min<std::uint32_t>(length, 0x7FFFFFFF)),
                        &sublink->box);
    return MDB_STATUS_SUCCESS;
}

// Returns the stretch between two segment points as an allocated block: a 4-byte count, then 8
// bytes per point, so 3 points take 28 bytes. The caller owns the block. On entry the pointer must
// be null or a block from malloc, because it is freed first.
int MDB_get_link_aseg_line(MDB_work_area_tag_type* wa, std::uint32_t link_id, std::uint16_t first,
                           std::uint16_t last, std::uint8_t keep_marks, void** block)
{
    if (!wa || !block)
        return MDB_STATUS_FAILURE;
    std::free(*block);
    *block = nullptr;
    if (first == last)
        return MDB_STATUS_FAILURE;
    MDB_uline_type line{};
    MDB_init_line(&line, 0xFFFFFFFF);
    std::vector<NetLinesPoint_t> points;
    const int status = NetLinesLinkPoints(wa, &line, 0x7FFF, link_id, &points);
    // Released before the status check, so that a failed walk does not leak the line's points.
    mdb_free_ual(&line.ual);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::vector<std::uint32_t> numbers = NetLinesNumbers(points);
    // The lower number is looked up first, so the points run in the link's own direction whichever
    // way round the numbers were given.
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
        // Puts back into bit 0 the mark that was removed while the points were gathered.
        if (keep_marks && p.marked)
            position.lat |= 1;
        std::memcpy(bytes + 4 + i * 8, &position, 8);
    }
    *block = bytes;
    return MDB_STATUS_SUCCESS;
}
