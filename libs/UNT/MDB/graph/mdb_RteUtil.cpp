/*
 * Arithmetic for the routing graph: speed codes to and from speeds, length-weighted speed
 * averages, position estimates, approximate distances and coarse regions. A speed code is a
 * category that selects a base speed plus a step of 5 units, with step 7 set aside for "no
 * explicit limit". Angles are 32-bit integers in which 2^31 is 180 degrees, and sines and cosines
 * are fractions scaled by 2^31. The only state is the factor filled by rte_init_position_factor,
 * which must run before rte_estimate_position uses it.
 */
#include "UNT/MDB/graph/mdb_RteUtil.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr std::uint8_t kRteUtilMphBase[8] = {0, 5, 20, 30, 40, 55, 65, 80};
constexpr std::uint8_t kRteUtilKmhBase[8] = {0, 10, 30, 50, 70, 90, 100, 130};
// The highest speed of each category but the last.
constexpr std::uint16_t kRteUtilMphTop[7] = {5, 20, 30, 40, 54, 64, 80};
constexpr std::uint16_t kRteUtilKmhTop[7] = {10, 30, 50, 70, 90, 100, 130};
constexpr std::int64_t kRteUtilOne = std::int64_t{1} << 31;

std::int32_t RteUtilFraction(double value)
{
    // The clamp matters at 1.0, which scales to 2^31, one more than an int32 holds.
    const double scaled = std::round(value * static_cast<double>(kRteUtilOne));
    return static_cast<std::int32_t>(std::clamp(scaled, -2147483647.0, 2147483647.0));
}

// (x * f) >> 31.
std::int64_t RteUtilMul(std::int64_t x, std::int64_t f)
{
    return (x * f) >> 31;
}
} // namespace

void rte_init_position_factor(RTE_position_factor_type* factor, std::int32_t lat)
{
    const double radians = static_cast<double>(lat) * std::numbers::pi / 2147483648.0;
    // Never 0, so that the inverse stays finite near the poles.
    factor->cos_lat = std::max(RteUtilFraction(std::cos(radians)), std::int32_t{1});
    // 2^62 divided by a cosine scaled by 2^31 leaves the secant at the same scale; the cap at 32
    // bits holds it just under 2.0.
    const std::uint64_t sec =
        (std::uint64_t{1} << 62) / static_cast<std::uint64_t>(factor->cos_lat);
    factor->sec_lat = static_cast<std::uint32_t>(std::min<std::uint64_t>(sec, 0xFFFFFFFFu));
    // One quadrant in 17 entries: entry 0 is due north (east part 0, north part 1) and entry 16
    // due east.
    for (int i = 0; i < 17; ++i)
    {
        const double angle = (90.0 - 5.625 * i) * std::numbers::pi / 180.0;
        factor->dir_tbl[i][0] = RteUtilFraction(std::cos(angle));
        factor->dir_tbl[i][1] = RteUtilFraction(std::sin(angle));
    }
}

// The result is in mph: category 3, step 2 gives 30 + 10 = 40. Step 7, and step 6 of category 7,
// fall back to the category's base speed.
void rte_convert_spd_cat_lmt_to_speed(std::uint8_t category, std::uint8_t step, std::uint8_t* speed)
{
    category &= 7;
    step &= 7;
    if (step == 7 || (category == 7 && step == 6))
        *speed = kRteUtilMphBase[category];
    else
        *speed = static_cast<std::uint8_t>(kRteUtilMphBase[category] + 5 * step);
}

std::uint16_t rte_convert_speed_to_spd_cat_lmt(std::uint16_t speed, bool mph,
                                               std::uint8_t* category, std::uint8_t* step)
{
    // The highest codable speeds are 80 + 25 mph and 130 + 25 km/h. Above them the code is held at
    // category 7, step 5, and the speed itself is returned; otherwise the return value is 0.
    if (speed > (mph ? 105 : 155))
    {
        *category = 7;
        *step = 5;
        return speed;
    }
    const std::uint16_t* top = mph ? kRteUtilMphTop : kRteUtilKmhTop;
    std::uint8_t c = 0;
    // A speed equal to a top stays in the lower category: 30 km/h becomes category 1, step (30 -
    // 10) / 5 = 4, not category 2, step 0. The remainder of the division is dropped.
    while (c < 7 && speed > top[c])
        ++c;
    const std::uint8_t base = (mph ? kRteUtilMphBase : kRteUtilKmhBase)[c];
    *category = c;
    *step = static_cast<std::uint8_t>((speed - base) / 5);
    return 0;
}

// Gives mph; 100 km/h becomes 62, rounded down.
void rte_convert_speed(std::uint16_t speed, bool mph, std::uint16_t* out)
{
    *out = mph ? speed : static_cast<std::uint16_t>(std::uint32_t{speed} * 62 / 100);
}

std::uint8_t rte_speed_cat_lmt_to_mph_lmt(const std::uint16_t* speed_ms, std::uint8_t category,
                                          std::uint8_t step, bool mph)
{
    category &= 7;
    // Without an explicit limit the category's own speed is used, turned from m/s into mph by 2291
    // / 1024, about 2.237.
    if ((step & 7) == 7)
        return static_cast<std::uint8_t>(std::uint32_t{speed_ms[category]} * 2291 >> 10);
    if (mph)
        return static_cast<std::uint8_t>(kRteUtilMphBase[category] + 5 * step);
    const auto kmh = static_cast<std::uint8_t>(kRteUtilKmhBase[category] + 5 * step);
    // 159 / 256 is about 0.621, so 60 km/h gives 37 mph.
    return static_cast<std::uint8_t>(std::uint32_t{kmh} * 159 >> 8);
}

// Writes each adjacency's speed to adj_word in tenths of a metre per second. Step 7 takes the
// category's entry from speeds unchanged, or 0 when speeds is null.
void rte_assign_adj_speeds_from_speed_cat_lmt(MDB_adj_node_info_type* adjs, std::uint32_t count,
                                              const std::uint16_t* speeds)
{
    for (std::uint32_t i = 0; i < count; ++i)
    {
        MDB_adj_node_info_type& a = adjs[i];
        const std::uint8_t c = a.adj_flags >> 14 & 7;
        const std::uint8_t step = a.link_attr & 7;
        const bool mph = (a.link_attr & 8) != 0;
        // The constants are the bases of category 7 in the same unit: 80 mph and 130 km/h.
        if (step == 7)
            a.adj_word = speeds ? speeds[c] : 0;
        else if (c == 7 && step == 6)
            a.adj_word = mph ? 357 : 361;
        else
        {
            const std::uint8_t limit =
                static_cast<std::uint8_t>((mph ? kRteUtilMphBase : kRteUtilKmhBase)[c] + 5 * step);
            a.adj_word =
                static_cast<std::uint16_t>(std::uint32_t{limit} * (mph ? 4580 : 2850) >> 10);
        }
    }
}

std::uint8_t rte_get_average_hist_speed(std::uint8_t speed1, std::uint32_t length1,
                                        std::uint8_t speed2, std::uint32_t length2)
{
    // A speed of 0 means unknown, so the other speed stands alone; these tests also keep the
    // divisions below from dividing by 0.
    if (speed1 == 0 && speed2 == 0)
        return 0;
    if (speed1 == 0 || speed1 == speed2)
        return speed2;
    if (speed2 == 0)
        return speed1;
    if (length1 == 0 && length2 == 0)
        return 0;
    // Total length over total time: 1000 at 50 and 1000 at 100 take 20 + 10, giving 2000 / 30 =
    // 66.
    const std::uint64_t time = std::uint64_t{length1 / speed1} + length2 / speed2;
    // Both stretches were too short to count as a whole time unit, so the longer one decides.
    if (time == 0)
        return length1 >= length2 ? speed1 : speed2;
    return static_cast<std::uint8_t>((std::uint64_t{length1} + length2) / time);
}

void rte_estimate_position(const RTE_position_factor_type* factor, const scposn_type* from,
                           std::uint8_t heading, std::uint32_t distance, scposn_type* out)
{
    // A heading has 256 steps to the circle, clockwise from north. It is folded into the first
    // quadrant, 0 to 64, with the signs kept apart: 200 becomes 56 with east negative, and 56 >> 2
    // picks entry 14.
    std::uint8_t angle = heading;
    int north = 1, east = 1;
    if (heading > 192)
    {
        angle = static_cast<std::uint8_t>(256 - heading);
        east = -1;
    }
    else if (heading > 128)
    {
        angle = static_cast<std::uint8_t>(heading - 128);
        north = -1;
        east = -1;
    }
    else if (heading > 64)
    {
        angle = static_cast<std::uint8_t>(128 - heading);
        north = -1;
    }
    const std::int32_t* entry = factor->dir_tbl[angle >> 2];
    // No road is longer than 2^24 m (16,777 km); a longer distance read from a damaged map is
    // held there, where the products below still fit 64 bits.
    const std::int64_t d = std::min<std::uint32_t>(distance, 1u << 24);
    // About 107 position units make one metre of latitude; longitude is stretched further by the
    // secant.
    const std::int64_t dlat = 107 * RteUtilMul(d, entry[1]);
    const std::int64_t dlon =
        2 * RteUtilMul(107 * RteUtilMul(d, entry[0]), std::int64_t{factor->sec_lat >> 1});
    // Unsigned addition wraps without signed overflow, so a longitude can cross the 180-degree
    // line.
    out->lat = static_cast<std::int32_t>(static_cast<std::uint32_t>(from->lat) +
                                         static_cast<std::uint32_t>(north * dlat));
    out->lon = static_cast<std::int32_t>(static_cast<std::uint32_t>(from->lon) +
                                         static_cast<std::uint32_t>(east * dlon));
}

std::uint32_t rte_octagonal_distance(std::int32_t cos_lat, const scposn_type* a,
                                     const scposn_type* b)
{
    // Longitudes wrap: the shorter way round.
    const std::int32_t wrapped = static_cast<std::int32_t>(static_cast<std::uint32_t>(a->lon) -
                                                           static_cast<std::uint32_t>(b->lon));
    // Widened before negating, since the magnitude of -2^31 does not fit an int32.
    const std::uint64_t dlon = wrapped < 0 ? std::uint64_t{0} - std::int64_t{wrapped}
                                           : static_cast<std::uint64_t>(wrapped);
    const std::uint64_t dlat =
        static_cast<std::uint64_t>(std::abs(std::int64_t{a->lat} - std::int64_t{b->lat}));
    const std::uint64_t dx = dlon * static_cast<std::uint64_t>(std::max(cos_lat, 0)) >> 31;
    const std::uint64_t big = std::max(dx, dlat), small = std::min(dx, dlat);
    // Approximates the hypotenuse without a square root: legs of 800 and 800 give max(800, 700 +
    // 400) = 1100, where the true value is about 1131.
    const std::uint64_t d = std::max(big, (7 * big) / 8 + small / 2);
    return rte_units_to_metres(d);
}

// Returns the index of the first box holding the position, edges included, or 3 when none does.
std::uint8_t rte_get_region_from_position(const scposn_type* position)
{
    static constexpr MDB_bbox_type kRteUtilRegions[3] = {
        {1073741824, -500000000, 150000000, -2147483647 - 1},
        {1073741824, 530000000, 400000000, -400000000},
        {-100000000, 2147483647, -570000000, 1300000000},
    };
    for (std::uint8_t r = 0; r < 3; ++r)
    {
        const MDB_bbox_type& b = kRteUtilRegions[r];
        if (position->lat <= b.north && position->lat >= b.south && position->lon >= b.west &&
            position->lon <= b.east)
            return r;
    }
    return 3;
}

// Comparison callback for a binary search over times, which must be in ascending order: an entry
// below the key sends the search to later entries.
mdb_bscf_rslt_type tod_bscf(void* context, std::int32_t index)
{
    const auto* s = static_cast<const RTE_tod_search_type*>(context);
    const std::uint16_t t = s->times[index];
    if (t == s->key)
        return MDB_BSCF_MATCH;
    return t < s->key ? MDB_BSCF_AFTER : MDB_BSCF_BEFORE;
}
