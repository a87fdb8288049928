#include "UNT/MDB/route/mdb_RteFuel.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace
{
// A search over the default tables with every category at its configured mph/km/h speed.
struct RteFuelTestSearch_t
{
    MDB_rte_cfg_type cfg{};
    RTE_cost_search_type w{};

    RteFuelTestSearch_t()
    {
        MDB_init_route_config(&cfg);
        w.cfg = &cfg;
        rte_fuel_get_average_rates_for_speed_cats(w.avg_fuel_rate_mph, cfg.fuel_consumptions, 1);
        rte_fuel_get_average_rates_for_speed_cats(w.avg_fuel_rate_kph, cfg.fuel_consumptions, 0);
    }
};
} // namespace

TEST(RteFuel, RatesReadTheSteadyColumnAndTheCategoryAverages)
{
    RteFuelTestSearch_t s;
    const std::uint32_t mph[8] = {24, 36, 55, 72, 90, 116, 155, 287};
    const std::uint32_t kph[8] = {26, 40, 55, 77, 95, 116, 155, 240};
    for (int c = 0; c < 8; ++c)
    {
        EXPECT_EQ(s.w.avg_fuel_rate_mph[c], mph[c]) << c;
        EXPECT_EQ(s.w.avg_fuel_rate_kph[c], kph[c]) << c;
    }
    EXPECT_EQ(RTE_fuel_get_consumption_rate(&s.w, 3, 2, 1), 87u);
    EXPECT_EQ(RTE_fuel_get_consumption_rate(&s.w, 3, 7, 1), 72u);
    EXPECT_EQ(RTE_fuel_get_consumption_rate(&s.w, 7, 6, 0), 292u);
    EXPECT_EQ(RTE_fuel_get_consumption_rate(&s.w, 0, 8, 1), 24u);
    EXPECT_EQ(RTE_fuel_get_consumption_rate(&s.w, 8, 0, 1), 0u);
}

TEST(RteFuel, SpeedIndicesAndAccelerationColumnsMapBothWays)
{
    struct
    {
        std::uint8_t mph;
        std::uint32_t idx;
        std::uint8_t cat, lmt;
    } const cases[] = {{1, 0, 0, 0},  {1, 3, 1, 2}, {1, 21, 7, 5}, {1, 22, 7, 6},
                       {1, 40, 7, 6}, {0, 5, 1, 3}, {0, 31, 7, 5}, {0, 32, 7, 6}};
    for (const auto& c : cases)
    {
        std::uint8_t cat = 99, lmt = 99;
        get_speed_cat_lmt_from_speed_idx(c.mph, c.idx, &cat, &lmt);
        EXPECT_EQ(cat, c.cat) << c.idx;
        EXPECT_EQ(lmt, c.lmt) << c.idx;
    }
    EXPECT_EQ(MDB_rte_fuel_get_acceleration_idx(-11, 1), 0);
    EXPECT_EQ(MDB_rte_fuel_get_acceleration_idx(18, 1), 28);
    EXPECT_EQ(MDB_rte_fuel_get_acceleration_idx(19, 1), 28);
    EXPECT_EQ(MDB_rte_fuel_get_acceleration_idx(-13, 0), 0);
    EXPECT_EQ(MDB_rte_fuel_get_acceleration_idx(29, 0), 40);
    EXPECT_EQ(MDB_rte_fuel_get_acceleration_from_idx(20, 0), 8);
    EXPECT_EQ(MDB_rte_fuel_get_acceleration_from_idx(6, 1), -4);

    RteFuelTestSearch_t s;
    std::uint8_t cat = 0, lmt = 0;
    convert_speed_cat_lmt_from_mph_to_kph(&s.w, 3, 0, &cat, &lmt); // 30 mph: 48 km/h
    EXPECT_EQ(cat, 3);
    EXPECT_EQ(lmt, 0);
    convert_speed_cat_lmt_from_mph_to_kph(&s.w, 7, 6, &cat, &lmt); // 110 mph: past the table
    EXPECT_EQ(cat, 7);
    EXPECT_EQ(lmt, 6);
}

// Expected figures are summed by hand over the default table, whose non-steady columns are
// steady x (16 + acceleration) / 16: in km/h column 20 (+8) is x 3/2 and column 5 (-7) x 9/16.
TEST(RteFuel, AccelerationIsSimulatedSecondBySecond)
{
    RteFuelTestSearch_t s;
    std::uint32_t seconds = 0;
    EXPECT_EQ(get_cost_to_accelerate(&s.w, 0, 0, 0, 2, 0, 0, &seconds), 451u); // 0 -> 30 km/h
    EXPECT_EQ(seconds, 8u);
    EXPECT_EQ(get_cost_to_accelerate(&s.w, 0, 0, 0, 3, 0, 0, &seconds), 894u); // 0 -> 50 km/h
    EXPECT_EQ(seconds, 13u);
    // Mixed units work in km/h: 0 mph is 0 km/h.
    EXPECT_EQ(get_cost_to_accelerate(&s.w, 0, 0, 1, 3, 0, 0, &seconds), 894u);
    EXPECT_EQ(get_cost_to_accelerate(&s.w, 3, 0, 0, 2, 0, 0, &seconds), 0u);
    EXPECT_EQ(seconds, 0u);
    EXPECT_EQ(rte_fuel_get_cost_to_accelerate(&s.w, 2, 0, 0, 0, 0, 0, 1), 451u);
    EXPECT_EQ(rte_fuel_get_cost_to_accelerate(&s.w, 2, 0, 0, 0, 0, 0, 0), 0u);
}

TEST(RteFuel, DelaysSlowDownIdleAndSpeedUpLessTheSteadyFuel)
{
    RteFuelTestSearch_t s;
    // 20 s between two 50 km/h links: 15 s down (372), 13 s up (894), no idling, less 13 s at 68.
    EXPECT_EQ(rte_fuel_get_cost_to_decelerate_accelerate(&s.w, 3, 0, 0, 3, 0, 0, 0, 20), 382u);
    // 15 + 13 seconds use a delay of 28 up; each second beyond idles at 24.
    EXPECT_EQ(rte_fuel_get_cost_to_decelerate_accelerate(&s.w, 3, 0, 0, 3, 0, 0, 0, 28), 382u);
    EXPECT_EQ(rte_fuel_get_cost_to_decelerate_accelerate(&s.w, 3, 0, 0, 3, 0, 0, 0, 29), 406u);
    // No delay onto a faster link: 30 -> 50 km/h in 5 s (416) less 5 s at 68.
    EXPECT_EQ(rte_fuel_get_cost_to_decelerate_accelerate(&s.w, 2, 0, 0, 3, 0, 0, 0, 0), 76u);
    EXPECT_EQ(rte_fuel_get_cost_to_decelerate_accelerate(&s.w, 3, 0, 0, 2, 0, 0, 1, 0), 76u);
    // 20 s at 10 km/h: 3 s down (47), 3 s up (128), 14 s idling at 24, less 3 s at 34.
    EXPECT_EQ(rte_fuel_get_cost_to_decelerate_accelerate(&s.w, 1, 0, 0, 1, 0, 0, 0, 20), 409u);
    // Onto a slower link without delay nothing is spent.
    EXPECT_EQ(rte_fuel_get_cost_to_decelerate_accelerate(&s.w, 3, 0, 0, 2, 0, 0, 0, 0), 0u);
}

TEST(RteFuel, TablesThatBreakTheRulesCannotStallTheSimulation)
{
    RteFuelTestSearch_t s;
    std::array<std::uint8_t, gcMdbFuelAccels> flat{};
    flat.fill(gcMdbFuelKphSteady); // no acceleration and no deceleration anywhere
    s.cfg.fuel_accelerations = flat.data();
    std::uint32_t seconds = 0;
    get_cost_to_accelerate(&s.w, 0, 0, 0, 7, 6, 0, &seconds);
    EXPECT_EQ(seconds, 320u); // half a km/h per second up to 160 km/h
    EXPECT_LT(rte_fuel_get_cost_to_decelerate_accelerate(&s.w, 7, 6, 0, 7, 6, 0, 0, 1000),
              0xFFFFFFFFu);
}

TEST(RteFuel, RememberedSimulationsGiveTheSameFuel)
{
    RteFuelTestSearch_t plain, memo;
    for (std::uint8_t c = 0; c < 8; ++c)
        plain.w.cat_speed_kph[c] = memo.w.cat_speed_kph[c] = static_cast<std::uint8_t>(15 * c);
    auto slots = std::make_unique<RTE_fuel_memo_type>();
    *slots = {};
    memo.w.fuel_memo = slots.get();
    // Every pair of classes twice over (the second round from the memo), mixed units, with
    // and without a delay, in both directions.
    for (int round = 0; round < 2; ++round)
        for (std::uint8_t a = 0; a < 64; a += 3)
            for (std::uint8_t b = 0; b < 64; b += 5)
                for (std::uint32_t delay : {0u, 7u, 40u})
                {
                    const auto ca = static_cast<std::uint8_t>(a / 8),
                               la = static_cast<std::uint8_t>(a % 8);
                    const auto cb = static_cast<std::uint8_t>(b / 8),
                               lb = static_cast<std::uint8_t>(b % 8);
                    const std::uint8_t ua = a % 2, rev = b % 2;
                    EXPECT_EQ(rte_fuel_get_cost_to_decelerate_accelerate(&memo.w, ca, la, ua, cb,
                                                                         lb, 0, rev, delay),
                              rte_fuel_get_cost_to_decelerate_accelerate(&plain.w, ca, la, ua, cb,
                                                                         lb, 0, rev, delay));
                    EXPECT_EQ(
                        rte_fuel_get_cost_to_accelerate(&memo.w, ca, la, ua, cb, lb, 0, rev),
                        rte_fuel_get_cost_to_accelerate(&plain.w, ca, la, ua, cb, lb, 0, rev));
                }
}
