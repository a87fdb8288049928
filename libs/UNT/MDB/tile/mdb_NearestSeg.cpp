/*
 * Finds the point of a polyline closest to a position on a locally flat plane. Both line searches
 * first fill the record's line attributes and the no-distance mark, then walk the segments, skip
 * those whose box misses the search box, and measure the rest through mdb_nearest_segpnt. The
 * winning segment's end points must be stored before the side is worked out, because the side is
 * taken from the record. The bearing search also keeps a second candidate that agrees with the
 * heading. Longitude differences are multiplied by the cosine for measuring and divided by it
 * again when a point is written.
 */
#include "UNT/MDB/tile/mdb_NearestSeg.h"

#include "UNT/MDB/core/mdb_Box.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/tile/mdb_Lines.h"

#include <cstdlib>

namespace
{
// Differences are taken the short way round, so segments may cross 180 degrees.
std::int32_t NearestSegDelta(std::int32_t to, std::int32_t from)
{
    // Unsigned subtraction wraps modulo 2^32 with no signed overflow: from 0x7FFFFFF0 to
    // 0x80000010 it gives 0x20, a small step east instead of nearly a full turn west.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(to) -
                                     static_cast<std::uint32_t>(from));
}

std::uint32_t NearestSegRoot(std::int64_t x, std::int64_t y)
{
    // Each square is at most 2^62, so the sum can reach 2^63. That fits an unsigned 64-bit value
    // but not a signed one, hence the casts before the addition.
    return mdb_fxd_sqrt_u64(static_cast<std::uint64_t>(x * x) + static_cast<std::uint64_t>(y * y));
}

// x / cosine in Q31, saturated symmetrically to +/-(2^31 - 1).
std::int32_t NearestSegUnscale(std::int32_t x, MDB_q31_type cosine)
{
    const std::int32_t q = mdb_fxd_div_s32(x, cosine);
    return q == INT32_MIN ? -INT32_MAX : q;
}

MDB_bbox_type NearestSegBox(const scposn_type& a, const scposn_type& b)
{
    MDB_bbox_type box{};
    box.north = a.lat > b.lat ? a.lat : b.lat;
    box.south = a.lat > b.lat ? b.lat : a.lat;
    // East and west follow the short way round, not the numeric order. A segment from 0x7FFFFFF0
    // to 0x80000010 gets a west edge that is numerically greater than its east edge.
    const bool eastward = NearestSegDelta(b.lon, a.lon) >= 0;
    box.west = eastward ? a.lon : b.lon;
    box.east = eastward ? b.lon : a.lon;
    return box;
}

bool NearestSegOverlaps(const MDB_bbox_type& a, const MDB_bbox_type& b)
{
    // The call's status is dropped; starting from 0, a flag left unwritten counts as no overlap.
    std::uint8_t overlap = 0;
    (void)MDB_bbxs_ovrlp(&a, &b, &overlap);
    return overlap != 0;
}

std::uint8_t NearestSegEndCode(const scposn_type* points, std::uint16_t segment, std::uint16_t last,
                               const scposn_type& nearest)
{
    const scposn_type& a = points[segment];
    const scposn_type& b = points[segment + 1];
    // Exact comparison works because mdb_nearest_segpnt copies an end point unchanged when the
    // projection falls beyond it. On a two-point line segment 0 is also the last, and the first
    // point is tested first.
    if (segment == 0 && nearest.lat == a.lat && nearest.lon == a.lon)
        return gcMdbEndFirst;
    if (segment == last && nearest.lat == b.lat && nearest.lon == b.lon)
        return gcMdbEndLast;
    return gcMdbEndInside;
}

void NearestSegHead(const MDB_uline_type* line, MDB_nrst_linfo_type* record)
{
    // Any real distance beats this mark, and an early return leaves it as the empty result.
    // Segment, side, end code and nearest point are not touched here, so they hold no result when
    // a search returns 0.
    record->dist = gcMdbNoDistance;
    record->line_id = line->ual.id;
    record->lnk_id = line->link_id;
    record->lbl_offset = line->ual.label;
    record->type = line->ual.type;
    record->subtype = line->ual.subtype;
    // A one-way line starts without a direction; MDB_get_nrst_linfo replaces it with a compass
    // code once the nearest segment is known.
    record->dir = line->one_way ? gcMdbDirNone : gcMdbDirTwoWay;
}

void NearestSegStore(const scposn_type* points, std::uint16_t segment, std::uint16_t last,
                     std::uint32_t dist, const scposn_type& nearest, MDB_nrst_linfo_type* record)
{
    record->dist = dist;
    record->nrst_posn = nearest;
    record->seg_start = points[segment];
    record->seg_end = points[segment + 1];
    record->seg_idx = segment;
    record->end_code = NearestSegEndCode(points, segment, last, nearest);
}

// The octant (0 north ... 7 north-west) of a segment by the ratio 2 rule of the bearing test.
std::uint32_t NearestSegOctant(const scposn_type& a, const scposn_type& b, MDB_q31_type cosine)
{
    const std::int32_t dlat = NearestSegDelta(b.lat, a.lat);
    const std::int32_t dlon = NearestSegDelta(b.lon, a.lon);
    // Widened to 64 bits so that doubling below cannot overflow and the absolute value of
    // INT32_MIN exists.
    const std::int64_t dy = std::llabs(dlat);
    const std::int64_t dx = std::llabs(mdb_fxd_mul_s32(dlon, cosine));
    // An axis wins when its part is at least twice the other: dy 10 and dx 4 is north or south, dy
    // 10 and dx 6 is diagonal. A zero-length segment passes this first test and counts as north.
    if (dy >= 2 * dx)
        return dlat >= 0 ? 0 : 4;
    if (dx >= 2 * dy)
        return dlon >= 0 ? 2 : 6;
    // Neither difference can be zero here, since a zero dx or dy satisfies one of the tests above.
    if (dlon > 0)
        return dlat > 0 ? 1 : 3;
    return dlat > 0 ? 7 : 5;
}
} // namespace

std::uint32_t mdb_nearest_segpnt(const scposn_type* a, const scposn_type* b,
                                 const scposn_type* position, scposn_type* nearest,
                                 MDB_q31_type cosine)
{
    const std::int64_t dx = mdb_fxd_mul_s32(NearestSegDelta(b->lon, a->lon), cosine);
    const std::int64_t dy = NearestSegDelta(b->lat, a->lat);
    const std::int64_t length = NearestSegRoot(dx, dy);
    const std::int64_t px = mdb_fxd_mul_s32(NearestSegDelta(position->lon, a->lon), cosine);
    const std::int64_t py = NearestSegDelta(position->lat, a->lat);
    const std::int64_t reach = NearestSegRoot(px, py);

    *nearest = *a;
    // With no length there is nothing to divide by, and a position on a is its own nearest point;
    // both cases keep a.
    if (reach != 0 && length != 0)
    {
        // t is the distance along the segment, not a fraction. With dx 100, dy 0, px 30 and py 40,
        // length is 100 and t is 30. Values of 0 or less keep a, values from length up give b.
        const std::int64_t t = (py * dy + px * dx) / length;
        if (t >= length)
            *nearest = *b;
        else if (t > 0)
        {
            nearest->lat = static_cast<std::int32_t>(a->lat + t * dy / length);
            // This step is in cosine-scaled units and must be divided back before it is added to a
            // longitude. At cosine 0.5 a longitude difference of 200 is measured as 100, so a step
            // of 30 becomes 60.
            const auto across = static_cast<std::int32_t>(t * dx / length);
            nearest->lon = static_cast<std::int32_t>(
                static_cast<std::uint32_t>(a->lon) +
                static_cast<std::uint32_t>(NearestSegUnscale(across, cosine)));
        }
    }
    // Measured to the rounded point just written, so the returned distance belongs to *nearest
    // itself and not to the exact foot of the perpendicular.
    return mdb_seglen(NearestSegDelta(nearest->lon, position->lon),
                      NearestSegDelta(nearest->lat, position->lat), cosine);
}

std::uint8_t mdb_seg_dir_code(const scposn_type* a, const scposn_type* b, MDB_q31_type cosine)
{
    const std::int32_t dlat = NearestSegDelta(b->lat, a->lat);
    const std::int32_t dlon = NearestSegDelta(b->lon, a->lon);
    if (dlat == 0 && dlon == 0)
        return gcMdbDirNone;
    // The compass bearing (clockwise from north) rounded to the nearest of eight octants.
    const std::int32_t east = mdb_fxd_mul_s32(dlon, cosine);
    const auto bearing = static_cast<std::uint32_t>(mdb_fxd_atan2_s32(dlat, east));
    // Adding half an octant before taking the top three bits rounds to the nearest one. Bearing
    // 0xF8000000 wraps to 0x08000000 and gives north, code 2; 0x20000000 gives octant 1, code 3.
    return static_cast<std::uint8_t>(gcMdbDirNorth + ((bearing + 0x10000000u) >> 29));
}

std::uint8_t MDB_get_nrst_linfo(const scposn_type* position, MDB_q31_type cosine,
                                const MDB_bbox_type* box, const MDB_uline_type* line,
                                MDB_nrst_linfo_type* record)
{
    NearestSegHead(line, record);
    const auto count = static_cast<std::uint16_t>(line->ual.points.count);
    // Must come before count - 2, which would wrap for shorter lines and send the loop far past
    // the points.
    if (count < 2)
        return 0;
    const scposn_type* points = line->ual.points.items;
    const auto last = static_cast<std::uint16_t>(count - 2);
    for (std::uint16_t i = 0; i <= last; ++i)
    {
        if (box != nullptr && !NearestSegOverlaps(NearestSegBox(points[i], points[i + 1]), *box))
            continue;
        scposn_type nearest{};
        const std::uint32_t dist =
            mdb_nearest_segpnt(&points[i], &points[i + 1], position, &nearest, cosine);
        if (dist < record->dist)
            NearestSegStore(points, i, last, dist, nearest, record);
    }
    if (record->dist == gcMdbNoDistance)
        return 0;
    if (line->one_way)
        record->dir = mdb_seg_dir_code(&record->seg_start, &record->seg_end, cosine);
    record->side =
        static_cast<std::uint8_t>(mdb_get_side(&record->seg_start, &record->seg_end, position));
    return 1;
}

std::uint8_t MDB_get_nrst_linfo_brg_lmt(const scposn_type* position, std::uint32_t bearing,
                                        MDB_q31_type cosine, std::int32_t radius,
                                        const MDB_uline_type* line, MDB_nrst_linfo_type* record,
                                        std::uint32_t limit)
{
    MDB_bbox_type search{};
    MDB_calc_srch_bbox(position, radius, cosine, &search);
    NearestSegHead(line, record);
    const auto count = static_cast<std::uint16_t>(line->ual.points.count);
    if (count < 2)
        return 0;
    const scposn_type* points = line->ual.points.items;
    const auto last = static_cast<std::uint16_t>(count - 2);

    // nearestAll takes the closest segment within the radius whatever its heading; agreeing is
    // filled for one-way lines alone.
    struct Best
    {
        std::uint32_t dist = gcMdbNoDistance;
        std::uint16_t segment = 0;
        scposn_type nearest{};
    } nearestAll, agreeing;
    for (std::uint16_t i = 0; i <= last; ++i)
    {
        if (!NearestSegOverlaps(NearestSegBox(points[i], points[i + 1]), search))
            continue;
        scposn_type nearest{};
        const std::uint32_t dist =
            mdb_nearest_segpnt(&points[i], &points[i + 1], position, &nearest, cosine);
        if (static_cast<std::int32_t>(dist) > radius)
            continue;
        if (dist < nearestAll.dist)
            nearestAll = {dist, i, nearest};
        if (!line->one_way || dist >= agreeing.dist)
            continue;
        const std::uint32_t octant = NearestSegOctant(points[i], points[i + 1], cosine);
        // The wrapped difference is the signed turn from the segment's octant to the bearing:
        // 0xF0000000 against north gives -0x10000000, 22.5 degrees and not 337.5.
        const auto g = static_cast<std::int32_t>(bearing - (octant << 29));
        // Setting the low bit keeps INT32_MIN from being negated, which would overflow; an even
        // negative difference thereby counts one unit less, -4 as 3.
        const std::uint32_t magnitude =
            g < 0 ? static_cast<std::uint32_t>(-(g | 1)) : static_cast<std::uint32_t>(g);
        if (magnitude < limit)
            agreeing = {dist, i, nearest};
    }
    // Heading outranks distance: an agreeing segment at 50 is chosen over an opposing one at 10.
    const Best& chosen = agreeing.dist != gcMdbNoDistance ? agreeing : nearestAll;
    if (chosen.dist == gcMdbNoDistance)
        return 0;
    NearestSegStore(points, chosen.segment, last, chosen.dist, chosen.nearest, record);
    record->side =
        static_cast<std::uint8_t>(mdb_get_side(&record->seg_start, &record->seg_end, position));
    return 1;
}

std::uint8_t MDB_get_nrst_linfo_brg(const scposn_type* position, std::uint32_t bearing,
                                    MDB_q31_type cosine, std::int32_t radius,
                                    const MDB_uline_type* line, MDB_nrst_linfo_type* record)
{
    // 0x60000000 is three eighths of the 2^32 full turn.
    return MDB_get_nrst_linfo_brg_lmt(position, bearing, cosine, radius, line, record, 0x60000000);
}
