/*
 * Checks the routing helpers for speeds, positions, distances, regions and time lookups against
 * worked values. The tests share no state: each sets up its own inputs and outputs. Expected
 * numbers follow integer arithmetic in which fractions drop, so they are compared exactly; only
 * the estimated positions get a tolerance.
 */
#include "UNT/MDB/graph/mdb_RteUtil.h"

#include <gtest/gtest.h>

namespace
{
TEST(RteUtilTest, SpeedToCategoryAndStep)
{
    struct Case
    {
        std::uint16_t speed;
        bool mph;
        std::uint8_t category, step;
        std::uint16_t result;
    };
    // The result is 0 except above the top step, where the speed itself comes back: 105 mph fits
    // category 7 step 5, 110 does not. In km/h a category includes its upper bound: 90 is still 4,
    // 91 opens 5.
    const Case cases[] = {
        {54, true, 4, 2, 0},     {55, true, 5, 0, 0},   {110, true, 7, 5, 110},
        {105, true, 7, 5, 0},    {0, true, 0, 0, 0},    {80, true, 6, 3, 0},
        {90, false, 4, 4, 0},    {91, false, 5, 0, 0},  {155, false, 7, 5, 0},
        {156, false, 7, 5, 156}, {131, false, 7, 0, 0},
    };
    for (const Case& c : cases)
    {
        // 99 is not among the expected values, so an output left unwritten fails the test.
        std::uint8_t category = 99, step = 99;
        EXPECT_EQ(rte_convert_speed_to_spd_cat_lmt(c.speed, c.mph, &category, &step), c.result)
            << c.speed;
        EXPECT_EQ(category, c.category) << c.speed;
        EXPECT_EQ(step, c.step) << c.speed;
    }
}

TEST(RteUtilTest, CategoryToSpeedAndUnits)
{
    std::uint8_t speed = 0;
    rte_convert_spd_cat_lmt_to_speed(4, 2, &speed);
    EXPECT_EQ(speed, 50);
    // Steps 6 and 7 add nothing to the category's base speed, while step 2 adds 10 mph to 40.
    rte_convert_spd_cat_lmt_to_speed(3, 7, &speed);
    EXPECT_EQ(speed, 30);
    rte_convert_spd_cat_lmt_to_speed(7, 6, &speed);
    EXPECT_EQ(speed, 80);
    const std::uint16_t speed_ms[8] = {0, 0, 0, 0, 25, 0, 0, 0};
    // Step 7 takes the category's entry of the table: 25 * 2291 >> 10 is 55. Step 2 ignores the
    // table and gives 50 mph, or from 80 km/h 12720 >> 8, which is 49.
    EXPECT_EQ(rte_speed_cat_lmt_to_mph_lmt(speed_ms, 4, 7, true), 25 * 2291 >> 10);
    EXPECT_EQ(rte_speed_cat_lmt_to_mph_lmt(speed_ms, 4, 2, true), 50);
    EXPECT_EQ(rte_speed_cat_lmt_to_mph_lmt(speed_ms, 4, 2, false), 80 * 159 >> 8);
    std::uint16_t mph = 0;
    rte_convert_speed(100, false, &mph);
    EXPECT_EQ(mph, 62);
    rte_convert_speed(100, true, &mph);
    EXPECT_EQ(mph, 100);
}

TEST(RteUtilTest, AdjacencySpeedsFromSubLimits)
{
    MDB_adj_node_info_type adjs[4];
    adjs[0].adj_flags = 4u << 14; // class 4, 70 + 10 km/h
    adjs[0].link_attr = 2;
    adjs[1].adj_flags = 4u << 14; // class 4, 40 + 10 mph
    adjs[1].link_attr = 2 | 8;
    adjs[2].adj_flags = 3u << 14; // no limit: the configured speed
    adjs[2].link_attr = 7;
    adjs[3].adj_flags = 7u << 14;
    adjs[3].link_attr = 6 | 8;
    const std::uint16_t speeds[8] = {1, 2, 3, 444, 5, 6, 7, 8};
    rte_assign_adj_speeds_from_speed_cat_lmt(adjs, 4, speeds);
    // Stored speeds are tenths of a metre per second: 80 km/h gives 222, 50 mph gives 223. Bit 3
    // of link_attr selects mph, the low three bits hold the step.
    EXPECT_EQ(adjs[0].adj_word, 80u * 2850 >> 10);
    EXPECT_EQ(adjs[1].adj_word, 50u * 4580 >> 10);
    EXPECT_EQ(adjs[2].adj_word, 444);
    // Step 6 takes the base of 80 mph, 80 * 4580 >> 10, and not the table's 8.
    EXPECT_EQ(adjs[3].adj_word, 357);
    rte_assign_adj_speeds_from_speed_cat_lmt(adjs + 2, 1, nullptr);
    EXPECT_EQ(adjs[2].adj_word, 0);
}

TEST(RteUtilTest, AverageHistoricalSpeed)
{
    EXPECT_EQ(rte_get_average_hist_speed(0, 100, 0, 100), 0);
    EXPECT_EQ(rte_get_average_hist_speed(0, 100, 40, 100), 40);
    EXPECT_EQ(rte_get_average_hist_speed(40, 100, 40, 900), 40);
    EXPECT_EQ(rte_get_average_hist_speed(30, 100, 0, 100), 30);
    EXPECT_EQ(rte_get_average_hist_speed(30, 0, 60, 0), 0);
    // 600 m at 10 and 600 m at 30: 1200 / (60 + 20).
    EXPECT_EQ(rte_get_average_hist_speed(10, 600, 30, 600), 15);
    // Both links shorter than their speeds: the travel times truncate to 0, the longer link's
    // speed stands.
    EXPECT_EQ(rte_get_average_hist_speed(50, 20, 90, 40), 90);
    EXPECT_EQ(rte_get_average_hist_speed(50, 40, 90, 20), 50);
}

TEST(RteUtilTest, PositionAlongHeading)
{
    RTE_position_factor_type f;
    rte_init_position_factor(&f, 0x20000000); // 45 degrees north
    const scposn_type from{0x20000000, 1000000};
    scposn_type to{};
    // Headings count 256 to the circle, clockwise from north. A metre is about 107 units of
    // latitude, so the tolerance of 107 is one metre.
    rte_estimate_position(&f, &from, 0, 100, &to);
    EXPECT_EQ(to.lon, from.lon);
    EXPECT_NEAR(to.lat - from.lat, 10700, 107);
    rte_estimate_position(&f, &from, 64, 100, &to);
    EXPECT_EQ(to.lat, from.lat);
    // A metre east spans 1 / cos(45) times the semicircles of a metre north.
    EXPECT_NEAR(to.lon - from.lon, 15132, 200);
    rte_estimate_position(&f, &from, 128, 100, &to);
    EXPECT_EQ(to.lon, from.lon);
    EXPECT_LT(to.lat, from.lat);
    rte_estimate_position(&f, &from, 192, 100, &to);
    EXPECT_EQ(to.lat, from.lat);
    EXPECT_LT(to.lon, from.lon);
    // Back along the reverse heading.
    scposn_type back{};
    // Both moves scale longitude by the same f, so only rounding separates the end from the start.
    rte_estimate_position(&f, &from, 32, 1000, &to);
    rte_estimate_position(&f, &to, 160, 1000, &back);
    EXPECT_NEAR(back.lat, from.lat, 2);
    EXPECT_NEAR(back.lon, from.lon, 2);
}

TEST(RteUtilTest, OctagonalDistance)
{
    RTE_position_factor_type f;
    rte_init_position_factor(&f, 0);
    const scposn_type a{0, 0};
    const scposn_type north{10717, 0}; // about 100 m
    EXPECT_EQ(rte_octagonal_distance(f.cos_lat, &a, &north), 100u);
    // Across the date line the short way round.
    const scposn_type west{0, 2147483647 - 5000}, east{0, -2147483647 - 1 + 5716};
    // The longitudes differ by 10717 once the subtraction wraps at 32 bits.
    EXPECT_EQ(rte_octagonal_distance(f.cos_lat, &west, &east), 100u);
    // Diagonal: 7/8 a + b/2.
    const scposn_type diag{10717, 10717};
    // 87.5 + 50, cut to 137; the true diagonal is about 141.
    EXPECT_EQ(rte_octagonal_distance(f.cos_lat, &a, &diag), 137u);
}

TEST(RteUtilTest, RegionOfPosition)
{
    struct Case
    {
        scposn_type p;
        std::uint8_t region;
    };
    const Case cases[] = {
        {{500000000, -1000000000}, 0}, // North America
        {{600000000, 10000000}, 1},    // Europe
        {{-300000000, 1600000000}, 2}, // Australia
        {{0, 0}, 3},                   // Gulf of Guinea
        {{-600000000, 1600000000}, 3}, // south of Australia's box
        {{150000000, -500000000}, 0},  // corner, inclusive
    };
    for (const Case& c : cases)
        EXPECT_EQ(rte_get_region_from_position(&c.p), c.region) << c.p.lat << "," << c.p.lon;
}

TEST(RteUtilTest, TimeOfDaySearch)
{
    const std::uint16_t times[] = {60, 120, 480, 1000};
    RTE_tod_search_type s{times, 480};
    // The answer tells where the wanted 480 lies as seen from the probed entry: after 120 at index
    // 1, before 1000 at index 3.
    EXPECT_EQ(tod_bscf(&s, 2), MDB_BSCF_MATCH);
    EXPECT_EQ(tod_bscf(&s, 1), MDB_BSCF_AFTER);
    EXPECT_EQ(tod_bscf(&s, 3), MDB_BSCF_BEFORE);
}
} // namespace
