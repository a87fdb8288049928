#include "UNT/MDB/core/mdb_Box.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr std::int64_t gcBoxNorthPole = 0x40000000;
constexpr std::int64_t gcBoxSouthPole = -0x40000000;
// Every edge of a rough box lies this much beyond the ellipse.
constexpr std::int64_t gcBoxRoughMargin = 512;

// a - b the short way round.
std::int32_t BoxDelta(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

std::int32_t BoxMove(std::int32_t angle, std::int64_t by)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(angle) +
                                     static_cast<std::uint32_t>(by));
}

std::int32_t BoxClampLat(std::int64_t lat)
{
    return static_cast<std::int32_t>(std::clamp(lat, gcBoxSouthPole, gcBoxNorthPole));
}

// West and east edges centred on a longitude; every longitude once the half-width reaches
// half the circle.
void BoxSetLongitudes(MDB_bbox_type* box, std::int32_t centre, std::int64_t halfWidth)
{
    if (halfWidth >= 0x80000000LL)
    {
        box->west = std::numeric_limits<std::int32_t>::min();
        box->east = std::numeric_limits<std::int32_t>::max();
        return;
    }
    box->west = BoxMove(centre, -halfWidth);
    box->east = BoxMove(centre, halfWidth);
}

std::uint32_t BoxLength(std::int64_t a, std::int64_t b)
{
    return mdb_fxd_sqrt_u64(static_cast<std::uint64_t>(a * a) + static_cast<std::uint64_t>(b * b));
}

std::int64_t BoxQ31(std::int64_t value, std::int32_t fraction)
{
    return (value * fraction) >> 31;
}
} // namespace

void MDB_calc_srch_bbox(const scposn_type* position, std::int32_t radius, MDB_q31_type cosine,
                        MDB_bbox_type* box)
{
    box->south = BoxClampLat(std::int64_t{position->lat} - radius);
    box->north = BoxClampLat(std::int64_t{position->lat} + radius);
    // The longitude radius is the radius over the cosine while that stays below 90 degrees;
    // beyond it the circle around the position may reach any longitude.
    if (radius < mdb_fxd_mul_s32(cosine, 0x3FFFFFFF))
        BoxSetLongitudes(box, position->lon, mdb_fxd_div_s32(radius, cosine));
    else
        BoxSetLongitudes(box, position->lon, 0x80000000LL);
}

void MDB_calc_rough_bbox(const scposn_type* p1, const scposn_type* p2, std::int32_t width,
                         MDB_bbox_type* box)
{
    const std::int32_t lonDelta = BoxDelta(p2->lon, p1->lon);
    const std::int32_t west = lonDelta >= 0 ? p1->lon : p2->lon;
    const std::int32_t east = lonDelta >= 0 ? p2->lon : p1->lon;
    const std::int32_t mid = p1->lat / 2 + p2->lat / 2;
    std::int32_t k = mdb_fxd_cos_s32(mid);
    if (k == 0)
        k = 1;
    const std::int64_t dx = mdb_fxd_mul_s32(lonDelta, k);
    const std::int64_t dy = BoxDelta(p2->lat, p1->lat);
    const std::int64_t leg = mdb_seglen(lonDelta, static_cast<std::int32_t>(dy), k);
    if (width <= 0 || leg >= width)
    {
        box->north = std::max(p1->lat, p2->lat);
        box->south = std::min(p1->lat, p2->lat);
        box->west = west;
        box->east = east;
        return;
    }
    std::int64_t across = width / 2;
    std::int64_t along = width / 2;
    if (leg >= 256)
    {
        // The bounding half-extents of the ellipse with foci at the two points and major axis
        // the width.
        const std::int64_t a = width / 2;
        const std::int64_t b = mdb_calc_alen(width, static_cast<std::int32_t>(leg)) / 2;
        const std::int32_t cx =
            mdb_fxd_div_s32(static_cast<std::int32_t>(dx), static_cast<std::int32_t>(leg));
        const std::int32_t cy =
            mdb_fxd_div_s32(static_cast<std::int32_t>(dy), static_cast<std::int32_t>(leg));
        across = BoxLength(BoxQ31(a, cx), BoxQ31(b, cy));
        along = BoxLength(BoxQ31(a, cy), BoxQ31(b, cx));
    }
    box->north = BoxClampLat(std::int64_t{mid} + along + gcBoxRoughMargin);
    box->south = BoxClampLat(std::int64_t{mid} - along - gcBoxRoughMargin);
    const std::int32_t midLon =
        BoxMove(west, (static_cast<std::uint32_t>(east) - static_cast<std::uint32_t>(west)) / 2);
    BoxSetLongitudes(box, midLon,
                     std::int64_t{mdb_fxd_div_s32(static_cast<std::int32_t>(across), k)} +
                         gcBoxRoughMargin);
}

void MDB_combine_bbxs(MDB_bbox_type* out, const MDB_bbox_type* a, const MDB_bbox_type* b)
{
    const std::uint32_t widthA =
        static_cast<std::uint32_t>(a->east) - static_cast<std::uint32_t>(a->west);
    const std::uint32_t widthB =
        static_cast<std::uint32_t>(b->east) - static_cast<std::uint32_t>(b->west);
    const MDB_bbox_type wide = widthA >= widthB ? *a : *b;
    const MDB_bbox_type narrow = widthA >= widthB ? *b : *a;
    // Longitudes in the order that starts at the wide box's west edge and runs east.
    const auto offset = [&wide](std::int32_t lon)
    { return static_cast<std::uint32_t>(lon) - static_cast<std::uint32_t>(wide.west); };
    out->north = std::min(wide.north, narrow.north);
    out->south = std::max(wide.south, narrow.south);
    out->west = offset(narrow.west) > offset(wide.east) ? wide.west : narrow.west;
    out->east = offset(narrow.east) < offset(wide.east) ? narrow.east : wide.east;
}

void MDB_add_bbxs(MDB_bbox_type* out, const MDB_bbox_type* a, const MDB_bbox_type* b)
{
    const MDB_bbox_type first = *a;
    const MDB_bbox_type second = *b;
    out->north = std::max(first.north, second.north);
    out->south = std::min(first.south, second.south);
    out->east = BoxDelta(first.east, second.east) >= 0 ? first.east : second.east;
    out->west = BoxDelta(first.west, second.west) <= 0 ? first.west : second.west;
}

MDB_bbox_type* MDB_update_bbox(MDB_bbox_type* box, const scposn_type* position)
{
    if (box == nullptr || position == nullptr)
        return box;
    const MDB_bbox_type point{position->lat, position->lon, position->lat, position->lon};
    MDB_add_bbxs(box, box, &point);
    return box;
}

void MDB_tighten_bbx(MDB_bbox_type* box, const scposn_type* centre, MDB_q31_type cosine,
                     std::int32_t radius)
{
    if (radius >= mdb_fxd_mul_s32(0x3FFFFFFF, cosine))
        return;
    MDB_bbox_type around;
    around.north = BoxClampLat(std::int64_t{centre->lat} + radius);
    around.south = BoxClampLat(std::int64_t{centre->lat} - radius);
    BoxSetLongitudes(&around, centre->lon, mdb_fxd_div_s32(radius, cosine));
    MDB_combine_bbxs(box, box, &around);
}

int mdb_get_side(const scposn_type* p, const scposn_type* q, const scposn_type* r)
{
    const std::int64_t left = std::int64_t{BoxDelta(q->lat, p->lat)} * BoxDelta(r->lon, p->lon);
    const std::int64_t right = std::int64_t{BoxDelta(r->lat, p->lat)} * BoxDelta(q->lon, p->lon);
    return left >= right ? 1 : 0;
}
