/*
 * Prices speed changes and delays for the route search by stepping through the configuration's
 * tables one second at a time. A category, sub-limit and unit become a doubled speed, the doubled
 * speed becomes a table row, and the row with an acceleration column gives a rate. The two
 * rte_fuel_get_cost functions put both links in travel order, ask the memo and run a simulation on
 * a miss; the one for delays uses get_cost_to_accelerate for its second half. The memo hanging off
 * the search is the state written here, and it may be null.
 */
#include "UNT/MDB/route/mdb_RteFuel.h"

#include "UNT/MDB/graph/mdb_RteDtm.h"

#include <algorithm>

namespace
{
// One unit's part of the consumption and accelerations tables.
struct RteFuelPart_t
{
    // Row by row, cols entries each: the steady column holds the rate at constant speed, columns
    // below it slow down, columns above it speed up.
    const std::uint32_t* rates;
    // Two column numbers per speed row, acceleration at 2 * idx and deceleration at 2 * idx + 1.
    const std::uint8_t* accels;
    std::uint32_t cols, steady, max_idx;
    const std::uint8_t* start;
    const std::uint8_t* base;
    const std::uint8_t* cat_speed;
};

RteFuelPart_t RteFuelPart(const RTE_cost_search_type* w, std::uint8_t unit_mph)
{
    const MDB_rte_cfg_type* cfg = w->cfg;
    if (unit_mph != 0)
        return {cfg->fuel_consumptions, cfg->fuel_accelerations, gcMdbFuelMphCols,
                gcMdbFuelMphSteady,     gcMdbFuelMphRows - 1,    RTE_fuel_mph_start_indices,
                RTE_speed_base_mph,     w->cat_speed_mph};
    // The km/h rates follow the last mph rate, and the km/h column pairs follow two bytes for each
    // mph row, so the mph dimensions fix both offsets.
    return {cfg->fuel_consumptions + gcMdbFuelMphRows * gcMdbFuelMphCols,
            cfg->fuel_accelerations + 2 * gcMdbFuelMphRows,
            gcMdbFuelKphCols,
            gcMdbFuelKphSteady,
            gcMdbFuelKphRows - 1,
            RTE_fuel_kph_start_indices,
            RTE_speed_base_kph,
            w->cat_speed_kph};
}

std::uint32_t RteFuelRate(const RteFuelPart_t& p, std::uint32_t row, std::uint32_t column)
{
    return p.rates[row * p.cols + column];
}

// The acceleration and deceleration columns at a speed index, kept on their side of the steady
// column and inside the row, so that a host's table cannot stall the simulations.
std::uint32_t RteFuelAccelColumn(const RteFuelPart_t& p, std::uint32_t idx)
{
    // At least one column above steady makes the doubled speed grow every second, which is what
    // ends the loop in get_cost_to_accelerate.
    return std::clamp<std::uint32_t>(p.accels[2 * idx], p.steady + 1, p.cols - 1);
}
std::uint32_t RteFuelDecelColumn(const RteFuelPart_t& p, std::uint32_t idx)
{
    // With a steady column of 5, a table byte of 9 becomes 4, so a simulated second still loses
    // one half unit of speed.
    return std::min<std::uint32_t>(p.accels[2 * idx + 1], p.steady - 1);
}

// Speed index of a doubled speed.
std::uint32_t RteFuelSpeedIdx(const RteFuelPart_t& p, std::uint32_t doubled)
{
    // Halves with rounding up, then rounds to the nearest multiple of 5, one row per 5 units:
    // doubled 93 gives 47 and row 9, doubled 96 gives 48 and row 10. Speeds beyond the table share
    // its last row.
    return std::min((((doubled + 1) / 2) + 2) / 5, p.max_idx);
}

// Whole speed of (category, sub-limit) in the part's unit; 0 for an unknown category.
std::uint32_t RteFuelSpeed(const RteFuelPart_t& p, std::uint8_t category, std::uint8_t sub_limit)
{
    if (category > 7)
        return 0;
    // Sub-limit 7 and above means no finer class is given, so the category's own speed from the
    // search is used.
    if (sub_limit >= 7)
        return p.cat_speed[category];
    return p.base[category] + 5u * sub_limit;
}

// The doubled speed of (category, sub-limit, unit) in the working unit (km/h when mixed).
std::uint32_t RteFuelDoubled(const RTE_cost_search_type* w, std::uint8_t category,
                             std::uint8_t sub_limit, std::uint8_t unit_mph, bool in_kph)
{
    // The speed is read in the link's own unit first; only the result is converted.
    const std::uint32_t s = RteFuelSpeed(RteFuelPart(w, unit_mph), category, sub_limit);
    // 3296 / 1024 is twice 1.609375, so doubling and conversion happen in one step and the half
    // km/h survives: 60 mph gives 193, that is 96.5 km/h.
    return in_kph && unit_mph != 0 ? s * 3296 / 1024 : 2 * s;
}

// Rank of a speed class for the comparison of the decelerate-accelerate rule.
std::uint32_t RteFuelClassRank(std::uint8_t category, std::uint8_t sub_limit)
{
    // Eight ranks per category keep categories apart: (3, 2) ranks 26 and (4, 0) ranks 32. A class
    // without a finer sub-limit ranks as the lowest of its category.
    return category * 8u + (sub_limit >= 7 ? 0u : sub_limit);
}
// The memo key of a simulation: the two speed classes in travel order, and the delay or, for a
// plain acceleration, bit 62; 0 never occurs.
std::uint64_t RteFuelMemoKey(std::uint8_t cat_a, std::uint8_t limit_a, std::uint8_t unit_a,
                             std::uint8_t cat_b, std::uint8_t limit_b, std::uint8_t unit_b,
                             std::uint32_t delay, bool accelerate_only)
{
    // One byte per link: category in the high four bits, sub-limit in the next three, unit in the
    // lowest. Categories from 8 and sub-limits from 7 are folded together because the simulations
    // treat them alike. Category 3, sub-limit 2 in mph gives 48 + 4 + 1 = 53.
    const auto side = [](std::uint8_t cat, std::uint8_t limit, std::uint8_t unit)
    {
        return static_cast<std::uint64_t>(std::min<std::uint8_t>(cat, 8)) << 4 |
               std::min<std::uint8_t>(limit, 7) << 1 | (unit != 0 ? 1u : 0u);
    };
    // Bit 63 keeps the key apart from the zero of an empty slot. The links take bits 40 to 47 and
    // 32 to 39, leaving the low 32 bits to the whole delay, so different inputs cannot share a key
    // by overlap.
    return 1ull << 63 | (accelerate_only ? 1ull << 62 : 0) | side(cat_a, limit_a, unit_a) << 40 |
           side(cat_b, limit_b, unit_b) << 32 | delay;
}

// Returns the one slot the key can live in, or null without a memo. On a miss the slot already
// carries the new key but still the old value, so the caller must store its result before anything
// else looks the key up. The simulations themselves do not use the memo, which keeps the slot the
// caller's own meanwhile.
std::uint32_t* RteFuelMemoFind(const RTE_cost_search_type* w, std::uint64_t key, bool* hit)
{
    RTE_fuel_memo_type* memo = w->fuel_memo;
    *hit = false;
    if (memo == nullptr)
        return nullptr;
    const std::uint64_t h = (key ^ (key >> 29)) * 0x9E3779B97F4A7C15ull;
    // The top 12 bits of the hash give 0 to 4095, one for each slot.
    const std::uint32_t slot = static_cast<std::uint32_t>(h >> 52) % RTE_fuel_memo_type::kSlots;
    *hit = memo->keys[slot] == key;
    // Whatever key was here is displaced; a collision costs a new simulation, not a wrong result,
    // since the full key is compared.
    memo->keys[slot] = key;
    return &memo->values[slot];
}

std::uint32_t RteFuelDecelerateAccelerate(const RTE_cost_search_type* w, std::uint8_t cat_a,
                                          std::uint8_t limit_a, std::uint8_t unit_a,
                                          std::uint8_t cat_b, std::uint8_t limit_b,
                                          std::uint8_t unit_b, std::uint32_t delay);
} // namespace

std::uint32_t RTE_fuel_get_consumption_rate(const RTE_cost_search_type* w, std::uint8_t category,
                                            std::uint8_t sub_limit, std::uint8_t unit_mph)
{
    if (category > 7)
        return 0;
    // Averages are taken from the search, so they must have been filled for the current tables
    // beforehand.
    if (sub_limit > 6)
        return unit_mph != 0 ? w->avg_fuel_rate_mph[category] : w->avg_fuel_rate_kph[category];
    const RteFuelPart_t p = RteFuelPart(w, unit_mph);
    // Sub-limits count rows from the category's first: mph category 4, sub-limit 2 reads row 8 + 2
    // = 10.
    return RteFuelRate(p, p.start[category] + sub_limit, p.steady);
}

void rte_fuel_get_average_rates_for_speed_cats(std::uint32_t rates_out[8],
                                               const std::uint32_t* consumption_table,
                                               std::uint8_t unit_mph)
{
    const bool mph = unit_mph != 0;
    const std::uint32_t* rates =
        mph ? consumption_table : consumption_table + gcMdbFuelMphRows * gcMdbFuelMphCols;
    const std::uint32_t cols = mph ? gcMdbFuelMphCols : gcMdbFuelKphCols;
    const std::uint32_t steady = mph ? gcMdbFuelMphSteady : gcMdbFuelKphSteady;
    const std::uint8_t* start = mph ? RTE_fuel_mph_start_indices : RTE_fuel_kph_start_indices;
    for (std::uint32_t c = 0; c < 8; ++c)
    {
        const std::uint32_t first = start[c];
        // A category ends where the next one starts, so mph category 2 averages rows 4 and 5. The
        // last has no successor and takes six rows, mph 16 to 21. No category is empty, so the
        // division below has a divisor of at least 1.
        const std::uint32_t end = c < 7 ? start[c + 1] : first + 6;
        std::uint32_t sum = 0;
        for (std::uint32_t row = first; row < end; ++row)
            sum += rates[row * cols + steady];
        rates_out[c] = sum / (end - first);
    }
}

// The signed distance from the steady column, in half units per second; the column is not
// range-checked.
std::int32_t MDB_rte_fuel_get_acceleration_from_idx(std::uint8_t column, std::uint8_t unit_mph)
{
    return static_cast<std::int32_t>(column) -
           static_cast<std::int32_t>(unit_mph != 0 ? gcMdbFuelMphSteady : gcMdbFuelKphSteady);
}

std::uint8_t MDB_rte_fuel_get_acceleration_idx(std::int32_t acceleration, std::uint8_t unit_mph)
{
    const std::int32_t steady = unit_mph != 0 ? gcMdbFuelMphSteady : gcMdbFuelKphSteady;
    const std::int32_t last = unit_mph != 0 ? gcMdbFuelMphCols - 1 : gcMdbFuelKphCols - 1;
    // Accelerations beyond the table fall on its first or last column, so the way back through
    // MDB_rte_fuel_get_acceleration_from_idx can return a smaller magnitude.
    return static_cast<std::uint8_t>(std::clamp(acceleration + steady, 0, last));
}

void get_speed_cat_lmt_from_speed_idx(std::uint8_t unit_mph, std::uint32_t index,
                                      std::uint8_t* category_out, std::uint8_t* sub_limit_out)
{
    const std::uint8_t* start =
        unit_mph != 0 ? RTE_fuel_mph_start_indices : RTE_fuel_kph_start_indices;
    const std::uint32_t rows = unit_mph != 0 ? gcMdbFuelMphRows : gcMdbFuelKphRows;
    // The last row and everything past it is the top class, category 7 with sub-limit 6.
    if (index >= rows - 1)
    {
        *category_out = 7;
        *sub_limit_out = 6;
        return;
    }
    std::uint8_t c = 7;
    // Stops at category 0 at the latest, because its start is row 0. For km/h index 15 the starts
    // 26, 20 and 18 are too high and 14 fits, giving category 4, sub-limit 1.
    while (start[c] > index)
        --c;
    *category_out = c;
    *sub_limit_out = static_cast<std::uint8_t>(index - start[c]);
}

void convert_speed_cat_lmt_from_mph_to_kph(const RTE_cost_search_type* w, std::uint8_t category,
                                           std::uint8_t sub_limit, std::uint8_t* category_out,
                                           std::uint8_t* sub_limit_out)
{
    const std::uint32_t s = RteFuelSpeed(RteFuelPart(w, 1), category, sub_limit);
    // The same conversion and rounding as in the simulations: 55 mph gives doubled 177, then 89
    // km/h, then index 18, which is category 5, sub-limit 0. An unknown category has speed 0 and
    // ends as category 0, sub-limit 0.
    const std::uint32_t index = std::min<std::uint32_t>(((s * 3296 / 1024 + 1) / 2 + 2) / 5, 32);
    get_speed_cat_lmt_from_speed_idx(0, index, category_out, sub_limit_out);
}

std::uint32_t get_cost_to_accelerate(const RTE_cost_search_type* w, std::uint8_t cat_from,
                                     std::uint8_t limit_from, std::uint8_t unit_from,
                                     std::uint8_t cat_to, std::uint8_t limit_to,
                                     std::uint8_t unit_to, std::uint32_t* seconds_out)
{
    // With different units both speeds and the table are taken in km/h; otherwise the links'
    // common unit is kept and nothing is converted.
    const bool mixed = (unit_from != 0) != (unit_to != 0);
    const RteFuelPart_t p = RteFuelPart(w, mixed ? 0 : unit_from);
    std::uint32_t l = RteFuelDoubled(w, cat_from, limit_from, unit_from, mixed);
    const std::uint32_t m = RteFuelDoubled(w, cat_to, limit_to, unit_to, mixed);
    std::uint32_t i = RteFuelSpeedIdx(p, l);
    std::uint32_t a = RteFuelAccelColumn(p, i);
    std::uint32_t r = RteFuelRate(p, i, a);
    std::uint32_t fuel = 0, seconds = 0;
    // Each pass is one second. From doubled 60 to 70 with a column four above steady the speed
    // runs 64, 68, 72, so three seconds are counted; the overshoot is accepted. A target no higher
    // than the start costs no fuel and no time.
    while (l < m)
    {
        l += a - p.steady;
        i = RteFuelSpeedIdx(p, l);
        // Once the target is reached the last sample is the steady rate, so the final second ends
        // in cruising rather than in acceleration.
        a = l < m ? RteFuelAccelColumn(p, i) : p.steady;
        const std::uint32_t next = RteFuelRate(p, i, a);
        // A second costs the mean of the rates at its two ends, rounded down.
        fuel += (r + next) >> 1;
        ++seconds;
        r = next;
    }
    if (seconds_out != nullptr)
        *seconds_out = seconds;
    return fuel;
}

std::uint32_t rte_fuel_get_cost_to_accelerate(const RTE_cost_search_type* w, std::uint8_t cat_a,
                                              std::uint8_t limit_a, std::uint8_t unit_a,
                                              std::uint8_t cat_b, std::uint8_t limit_b,
                                              std::uint8_t unit_b, std::uint8_t reverse)
{
    // The reverse search meets the links in the opposite order. Swapping before the key is built
    // lets both directions share memo entries.
    if (reverse != 0)
    {
        std::swap(cat_a, cat_b);
        std::swap(limit_a, limit_b);
        std::swap(unit_a, unit_b);
    }
    bool hit = false;
    std::uint32_t* slot = RteFuelMemoFind(
        w, RteFuelMemoKey(cat_a, limit_a, unit_a, cat_b, limit_b, unit_b, 0, true), &hit);
    if (hit)
        return *slot;
    const std::uint32_t fuel =
        get_cost_to_accelerate(w, cat_a, limit_a, unit_a, cat_b, limit_b, unit_b, nullptr);
    if (slot != nullptr)
        *slot = fuel;
    return fuel;
}

std::uint32_t rte_fuel_get_cost_to_decelerate_accelerate(const RTE_cost_search_type* w,
                                                         std::uint8_t cat_a, std::uint8_t limit_a,
                                                         std::uint8_t unit_a, std::uint8_t cat_b,
                                                         std::uint8_t limit_b, std::uint8_t unit_b,
                                                         std::uint8_t reverse, std::uint32_t delay)
{
    // The swap puts the link travelled first into a, as the simulation and the memo key expect.
    if (reverse != 0)
    {
        std::swap(cat_a, cat_b);
        std::swap(limit_a, limit_b);
        std::swap(unit_a, unit_b);
    }
    bool hit = false;
    std::uint32_t* slot = RteFuelMemoFind(
        w, RteFuelMemoKey(cat_a, limit_a, unit_a, cat_b, limit_b, unit_b, delay, false), &hit);
    if (hit)
        return *slot;
    const std::uint32_t fuel =
        RteFuelDecelerateAccelerate(w, cat_a, limit_a, unit_a, cat_b, limit_b, unit_b, delay);
    if (slot != nullptr)
        *slot = fuel;
    return fuel;
}

namespace
{
// Splits the delay into k seconds of slowing down, g seconds of speeding up and an idle rest, then
// takes off what cruising on the after-link would have burnt during the g seconds.
std::uint32_t RteFuelDecelerateAccelerate(const RTE_cost_search_type* w, std::uint8_t cat_a,
                                          std::uint8_t limit_a, std::uint8_t unit_a,
                                          std::uint8_t cat_b, std::uint8_t limit_b,
                                          std::uint8_t unit_b, std::uint32_t delay)
{
    // a: the link before the delay, b: the link after it.
    const RteFuelPart_t p = RteFuelPart(w, unit_a);
    // Slowing down runs in the before-link's unit even when the units differ; signed, because a
    // step may pass below zero.
    std::int32_t x = static_cast<std::int32_t>(2 * RteFuelSpeed(p, cat_a, limit_a));
    std::uint32_t idx = RteFuelSpeedIdx(p, static_cast<std::uint32_t>(x));
    std::uint64_t fuel_dec = 0;
    std::uint32_t k = 0;
    if (delay > 0 && x > 0)
    {
        std::uint32_t d = RteFuelDecelColumn(p, idx);
        std::uint32_t r = RteFuelRate(p, idx, d);
        // Ends when the delay is used up or the vehicle stands. So k stays below a non-zero delay
        // only with the speed at 0, which is why idling can later be priced at row 0.
        while (k < delay)
        {
            const std::int32_t next_x =
                x + static_cast<std::int32_t>(d) - static_cast<std::int32_t>(p.steady);
            ++k;
            x = std::max(next_x, 0);
            idx = RteFuelSpeedIdx(p, static_cast<std::uint32_t>(x));
            d = RteFuelDecelColumn(p, idx);
            const std::uint32_t next_r = RteFuelRate(p, idx, d);
            fuel_dec += (r + next_r) >> 1;
            r = next_r;
            if (next_x <= 0)
                break;
        }
    }
    // The speed reached, against the after-link's, both in km/h when the units differ.
    std::uint8_t reached_cat = 0, reached_lmt = 0;
    // The simulated speed is rounded to its table row and from there to a class, so speeding up
    // starts from a multiple of 5, not from x.
    get_speed_cat_lmt_from_speed_idx(unit_a, idx, &reached_cat, &reached_lmt);
    std::uint8_t cmp_cat = reached_cat, cmp_lmt = reached_lmt, after_cat = cat_b,
                 after_lmt = limit_b;
    if ((unit_a != 0) != (unit_b != 0))
    {
        if (unit_a != 0)
            convert_speed_cat_lmt_from_mph_to_kph(w, reached_cat, reached_lmt, &cmp_cat, &cmp_lmt);
        else
            convert_speed_cat_lmt_from_mph_to_kph(w, cat_b, limit_b, &after_cat, &after_lmt);
    }
    std::uint64_t fuel_acc = 0, fuel_cruise = 0;
    std::uint32_t g = 0;
    // Without a higher class ahead nothing is added for speeding up, and g stays 0.
    if (RteFuelClassRank(cmp_cat, cmp_lmt) < RteFuelClassRank(after_cat, after_lmt))
    {
        fuel_acc =
            get_cost_to_accelerate(w, reached_cat, reached_lmt, unit_a, cat_b, limit_b, unit_b, &g);
        fuel_cruise =
            static_cast<std::uint64_t>(RTE_fuel_get_consumption_rate(w, cat_b, limit_b, unit_b)) *
            g;
    }
    std::uint64_t idling = 0;
    // Summed in 64 bits, and subtracted only when a rest remains: a delay of 30 with k = 8 and g =
    // 10 leaves 12 idle seconds. A longer manoeuvre than the delay is priced in full without
    // idling.
    if (static_cast<std::uint64_t>(k) + g < delay)
        idling = static_cast<std::uint64_t>(delay - k - g) * RteFuelRate(p, 0, p.steady);
    const std::uint64_t spent = fuel_dec + fuel_acc + idling;
    if (spent <= fuel_cruise)
        return 0;
    // Capped one below the largest 32-bit value, so 0xFFFFFFFF is not returned as a cost.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(spent - fuel_cruise, 0xFFFFFFFEu));
}
} // namespace
