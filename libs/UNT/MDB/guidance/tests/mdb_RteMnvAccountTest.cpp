#include "UNT/MDB/guidance/mdb_RteMnvAccount.h"

#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/graph/mdb_RteUtil.h"
#include "UNT/MDB/guidance/mdb_RteMnvAdjust.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// The cost model of a car with the default category speeds (speeds: decimetres per second per
// category, or the defaults).
struct MnvAccModel_t
{
    explicit MnvAccModel_t(std::uint16_t walking = 0)
    {
        MDB_init_route_config(&cfg);
        cost.cfg = &cfg;
        for (std::uint32_t c = 0; c < 8; ++c)
        {
            const std::uint32_t dms = walking ? walking : cfg.speed[c];
            cost.speed_ms[c] = static_cast<std::uint16_t>((dms + 5) / 10);
            cost.time_factor[c] = static_cast<std::uint16_t>(10240 / dms);
        }
        sw = rte_mnv_switches(&cfg);
        sw.speed_limit = 0;
    }
    MDB_rte_cfg_type cfg{};
    RTE_cost_search_type cost{};
    rte_mnv_switches_type sw{};
};
} // namespace

TEST(RteMnvAccount, LinkTimesFromClassHistoryAndPostedSpeeds)
{
    MnvAccModel_t m;
    const rte_mnv_speed_type cat3{3, 2, 0, 0}, hist50{3, 2, 0, 50}, cat5{5, 0, 0, 0};
    const struct
    {
        const char* name;
        rte_mnv_speed_type speed;
        std::uint8_t speed_limit;
        std::uint32_t extra;
        double metres_per_second;
    } cases[] = {
        // Category 3 runs at 35 mph.
        {"class speed", cat3, 0, 0, 35 * 0.44704},
        {"historical 50 mph", hist50, 0, 0, 50 * 0.44704},
        // The host's own time replaces the historical speed.
        {"historical with a host time", hist50, 0, 9, 35 * 0.44704},
        // Category 5 at 58 mph is faster than its posted 90 km/h.
        {"class faster than the limit", cat5, 1, 0, 90 / 3.6},
        {"class slower than the limit", cat3, 1, 0, 35 * 0.44704},
    };
    for (const auto& c : cases)
    {
        m.sw.speed_limit = c.speed_limit;
        const std::uint32_t t = rte_mnv_link_seconds(&m.sw, &m.cost, 1000, c.speed, 0, c.extra);
        EXPECT_NEAR(1000 / c.metres_per_second, t, 1.5) << c.name;
    }
    // On foot, links of guidance class 11 or 13 go at the category's default speed.
    MnvAccModel_t walk(13);
    walk.sw.vehicle = 4;
    EXPECT_NEAR(1000 / 1.3, rte_mnv_link_seconds(&walk.sw, &walk.cost, 1000, cat3, 0, 0), 10);
    EXPECT_NEAR(1000 / (35 * 0.44704),
                rte_mnv_link_seconds(&walk.sw, &walk.cost, 1000, cat3, gcRteNodeGuidanceClass, 0),
                1.5);
    // No cost model: no time.
    EXPECT_EQ(0u, rte_mnv_link_seconds(&m.sw, nullptr, 1000, cat3, 0, 0));
}

TEST(RteMnvAccount, FuelAtThePostedLimitAndWithoutOne)
{
    MnvAccModel_t m;
    // 60 km/h posted: the rate at it times the minute it takes.
    const rte_mnv_speed_type posted{3, 2, 0, 0};
    const std::uint32_t rate = RTE_fuel_get_consumption_rate(&m.cost, 3, 2, 0);
    ASSERT_NE(0u, rate);
    EXPECT_NEAR(rate * 60.0, rte_mnv_link_fuel(&m.sw, &m.cost, 1000, posted, 0), rate * 1.5);
    // Category 0 with step 0 posts no limit at all: the class speed gives the time, and the
    // fuel is finite.
    const rte_mnv_speed_type none{0, 0, 0, 0};
    EXPECT_EQ(0u, rte_mnv_limit_speed(&m.cost, none));
    const std::uint32_t zero_rate = RTE_fuel_get_consumption_rate(&m.cost, 0, 0, 0);
    const std::uint32_t class_time = rte_mnv_link_seconds(&m.sw, &m.cost, 1000, none, 0, 0);
    EXPECT_EQ(zero_rate * class_time, rte_mnv_link_fuel(&m.sw, &m.cost, 1000, none, 0));
    // Guidance classes 11 and 13 burn nothing.
    EXPECT_EQ(0u, rte_mnv_link_fuel(&m.sw, &m.cost, 1000, posted, gcRteNodeGuidanceClass));
    // Limits: mph and km/h bases, the fastest step, the category's own speed at step 7.
    EXPECT_EQ((30u + 10) * 4580 / 1024, rte_mnv_limit_speed(&m.cost, {3, 2, 1, 0}));
    EXPECT_EQ(357u, rte_mnv_limit_speed(&m.cost, {7, 6, 1, 0}));
    EXPECT_EQ(361u, rte_mnv_limit_speed(&m.cost, {7, 6, 0, 0}));
    EXPECT_EQ(m.cost.speed_ms[4] * 10u, rte_mnv_limit_speed(&m.cost, {4, 7, 0, 0}));
}

TEST(RteMnvAccount, TotalsFromTheStartValues)
{
    MnvAccModel_t m;
    std::vector<MDB_rte_node_id_type> nodes(3);
    for (MDB_rte_node_id_type& n : nodes)
    {
        n.length = 107 * 500; // about 500 m
        n.speed_cat = 3;
        n.speed_lmt = 2;
        n.time = 2;
        n.fuel = 1;
    }
    nodes[1].hist_speed = 45;
    MDB_rte_type route{};
    route.nodes = nodes.data();
    route.node_count = 3;
    route.first_length = 7;
    route.first_time = 5;
    route.first_time_cost = 100;
    route.first_fuel = 20;
    MDB_rte_stats_type stats{};
    stats.dist_by_speed[3] = 999;
    const rte_mnv_account_type a{&m.sw,   &m.cost, &stats,  nullptr,
                                 nullptr, nullptr, nullptr, nullptr};
    ASSERT_EQ(0, rte_mnv_account(&a, &route));
    std::uint32_t length = 7, time = 5, fuel = 120;
    for (const MDB_rte_node_id_type& n : nodes)
    {
        EXPECT_EQ(499u, n.length);
        EXPECT_GT(n.time, 2u);
        EXPECT_GT(n.fuel, 1u);
        // The speed bytes hold the host's extra time, none here.
        std::uint32_t extra = 1;
        std::memcpy(&extra, &n.speed_cat, sizeof extra);
        EXPECT_EQ(0u, extra);
        length += n.length;
        time += n.time;
        fuel += n.fuel;
    }
    EXPECT_EQ(length, route.length);
    EXPECT_EQ(time, route.time);
    EXPECT_EQ(fuel, route.fuel);
    // The statistics, cleared first: the historical 45 mph once, the posted limit twice.
    EXPECT_EQ(499u, stats.dist_by_speed[45]);
    std::uint8_t code = 0;
    rte_convert_spd_cat_lmt_to_speed(3, 2, &code);
    EXPECT_EQ(998u, stats.dist_by_speed[code]);
    EXPECT_EQ(0u, stats.dist_by_speed[3]);

    // An empty route keeps the start values.
    MDB_rte_type empty{};
    empty.first_length = 7;
    empty.first_time = 5;
    ASSERT_EQ(0, rte_mnv_account(&a, &empty));
    EXPECT_EQ(7u, empty.length);
    EXPECT_EQ(5u, empty.time);
}
