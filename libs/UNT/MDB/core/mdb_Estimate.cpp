/*
 * Estimates distances and destination points on semicircle coordinates with fixed-point arithmetic
 * instead of exact spherical formulas. The two position functions share one routine that reduces
 * the heading to a quadrant, looks up its components in a table of 17 bearings and scales them by
 * the distance. That routine calls MDB_util_init first, so callers need not fill the table
 * themselves. The distance functions do not use the table; the one in metres rescales the result
 * of the one in semicircles.
 */
#include "UNT/MDB/core/mdb_Estimate.h"

#include "UNT/MDB/core/mdb_Math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

namespace
{
// A full circle of 2^32 semicircles over gcEstimateCircumference is about 107.17, so position
// moves come out slightly shorter than the distance functions measure them.
constexpr std::int64_t gcEstimateSemicirclesPerMetre = 107;
constexpr std::int64_t gcEstimateCircumference = 40076594;

// Entry i: the east and north components of a heading of i * 5.625 degrees.
struct EstimateBearing_t
{
    MDB_q31_type east;
    MDB_q31_type north;
};

std::array<EstimateBearing_t, 17> gEstimateBearings;
std::once_flag gEstimateBearingsFilled;

// Unsigned addition wraps past the 180 degree meridian without signed overflow, and only the low
// 32 bits of the move count.
std::int32_t EstimateAddWrapped(std::int32_t angle, std::int64_t by)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(angle) +
                                     static_cast<std::uint32_t>(by));
}

// (value * factor) >> 31, modulo a full turn when the product does not fit 64 bits.
std::int64_t EstimateScale(std::int64_t value, std::int64_t factor)
{
    // The product is tried in floating point first, because a signed 64-bit overflow would be
    // undefined. The limit lies a little below 2^63.
    const long double wide = static_cast<long double>(value) * factor;
    if (std::fabs(wide) < 9.0e18L)
        return (value * factor) >> 31;
    return static_cast<std::int64_t>(std::fmod(wide / 2147483648.0L, 4294967296.0L));
}

void EstimatePosition(const scposn_type* start, std::uint8_t heading, std::uint32_t distance,
                      scposn_type* reached, bool onSphere)
{
    MDB_util_init();
    // The heading reduced to its quadrant.
    int reduced = heading;
    // The signs carry the quadrant while reduced holds the angle from the north-south axis, 0 to
    // 64. Heading 100 gives 28 with north at -1.
    int north = 1;
    int east = 1;
    if (heading > 192)
    {
        reduced = 256 - heading;
        east = -1;
    }
    else if (heading > 128)
    {
        reduced = heading - 128;
        north = -1;
        east = -1;
    }
    else if (heading > 64)
    {
        reduced = 128 - heading;
        north = -1;
    }
    // The division drops up to three heading steps: headings 0 to 3 all use entry 0, and 64 uses
    // the last entry, 16.
    const EstimateBearing_t& bearing = gEstimateBearings[static_cast<std::size_t>(reduced / 4)];
    const std::int64_t latMove =
        EstimateScale(distance, bearing.north) * gcEstimateSemicirclesPerMetre * north;
    std::int64_t lonMove =
        EstimateScale(distance, bearing.east) * gcEstimateSemicirclesPerMetre * east;
    if (onSphere)
    {
        const MDB_q31_type cosine = mdb_fxd_cos_s32(start->lat);
        // At a pole every longitude is the same place.
        if (cosine <= 0)
            lonMove = 0;
        else
            lonMove = 2 * EstimateScale(lonMove, ((std::int64_t{1} << 62) / cosine) / 2);
    }
    // 0x40000000 is 90 degrees. The start longitude is read after this write, so reached may be
    // the same object as start.
    reached->lat = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(start->lat + latMove, -0x40000000, 0x40000000));
    reached->lon = EstimateAddWrapped(start->lon, lonMove);
}
} // namespace

void MDB_util_init()
{
    std::call_once(gEstimateBearingsFilled,
                   []
                   {
                       // 5.625 degrees = 2^31 / 32 semicircles.
                       for (std::size_t i = 0; i < gEstimateBearings.size(); ++i)
                       {
                           const auto angle = static_cast<std::int32_t>(i * 0x4000000u);
                           gEstimateBearings[i] = {mdb_fxd_sin_s32(angle), mdb_fxd_cos_s32(angle)};
                       }
                   });
}

std::uint32_t MDB_estimate_distance_sc(const scposn_type* p1, const scposn_type* p2)
{
    // The wrapped difference takes the short way across the 180 degree meridian.
    const auto lonDelta = static_cast<std::int32_t>(static_cast<std::uint32_t>(p1->lon) -
                                                    static_cast<std::uint32_t>(p2->lon));
    const std::int64_t dx =
        std::abs(std::int64_t{mdb_fxd_mul_s32(lonDelta, mdb_fxd_cos_s32(p1->lat))});
    const std::int64_t dy = std::abs(std::int64_t{p1->lat} - p2->lat);
    const std::int64_t larger = std::max(dx, dy);
    const std::int64_t smaller = std::min(dx, dy);
    // The second term wins once the smaller side exceeds a quarter of the larger: 800 and 600 give
    // 800 - 100 + 300 = 1000, while 800 and 100 give 750 and so stay at 800.
    const std::int64_t estimate = std::max(larger, larger - larger / 8 + smaller / 2);
    return static_cast<std::uint32_t>(std::min<std::int64_t>(estimate, 0xFFFFFFFF));
}

std::uint32_t MDB_estimate_distance(const scposn_type* p1, const scposn_type* p2)
{
    const std::uint64_t semicircles = MDB_estimate_distance_sc(p1, p2);
    // Adding 2^31 before the shift rounds to the nearest metre: 53 semicircles give 0 and 54 give
    // 1.
    return static_cast<std::uint32_t>((semicircles * gcEstimateCircumference + (1ULL << 31)) >> 32);
}

void MDB_estimate_position(const scposn_type* start, std::uint8_t heading, std::uint32_t distance,
                           scposn_type* reached)
{
    EstimatePosition(start, heading, distance, reached, true);
}

void MDB_estimate_flat_position(const scposn_type* start, std::uint8_t heading,
                                std::uint32_t distance, scposn_type* reached)
{
    EstimatePosition(start, heading, distance, reached, false);
}
