#include "UNT/MDB/core/mdb_Estimate.h"

#include "UNT/MDB/core/mdb_Math.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

TEST(EngineEstimates, DistanceIsTheLargerOfTheLongSideAndSevenEighthsPlusHalfTheShort)
{
    // 4 apart in latitude, 3 in corrected longitude: 7/8 * 4 + 3/2 = 5.
    const scposn_type a{0, 0};
    const scposn_type b{4, 3};
    EXPECT_EQ(5u, MDB_estimate_distance_sc(&a, &b));
    // One side only: the side itself.
    const scposn_type c{1000, 0};
    EXPECT_EQ(1000u, MDB_estimate_distance_sc(&a, &c));

    // One degree of latitude, in metres.
    const scposn_type degree{11930465, 0};
    EXPECT_EQ(111324u, MDB_estimate_distance(&a, &degree));
    // Pole to pole stays within 32 bits.
    const scposn_type south{-0x40000000, 0};
    const scposn_type north{0x40000000, std::numeric_limits<std::int32_t>::min()};
    EXPECT_EQ(0x80000000u, MDB_estimate_distance_sc(&south, &north));
}

TEST(EngineEstimates, PositionsMoveByQuadrantAndWidenLongitudeAwayFromTheEquator)
{
    const scposn_type equator{0, 0};
    scposn_type reached{};
    struct Case_t
    {
        std::uint8_t heading;
        int north, east;
    };
    const Case_t cases[] = {{0, 1, 0}, {64, 0, 1}, {128, -1, 0}, {192, 0, -1}};
    for (const Case_t& c : cases)
    {
        MDB_estimate_position(&equator, c.heading, 1000, &reached);
        EXPECT_NEAR(c.north * 107000, reached.lat, 200) << int{c.heading};
        EXPECT_NEAR(c.east * 107000, reached.lon, 200) << int{c.heading};
    }
    // 45 degrees: both components.
    MDB_estimate_position(&equator, 224, 1000, &reached);
    EXPECT_NEAR(75660, reached.lat, 200);
    EXPECT_NEAR(-75660, reached.lon, 200);

    // At 60 degrees a metre east is twice the longitude; the flat form does not correct.
    const scposn_type sixty{0x2AAAAAAB, 0};
    MDB_estimate_position(&sixty, 64, 1000, &reached);
    EXPECT_NEAR(2 * 107000, reached.lon, 400);
    MDB_estimate_flat_position(&sixty, 64, 1000, &reached);
    EXPECT_NEAR(107000, reached.lon, 200);

    // Latitudes stop at the pole, where the longitude stays.
    const scposn_type pole{0x40000000, 12345};
    MDB_estimate_position(&pole, 64, 1000, &reached);
    EXPECT_EQ(12345, reached.lon);
    MDB_estimate_position(&pole, 0, 1000, &reached);
    EXPECT_EQ(0x40000000, reached.lat);
    // Very far at a high latitude: the longitude wraps, nothing overflows.
    const scposn_type high{0x3F000000, 0};
    MDB_estimate_position(&high, 64, std::numeric_limits<std::uint32_t>::max(), &reached);
    EXPECT_EQ(0x3F000000, reached.lat);
}

TEST(EngineEstimates, BearingTableFilledOnceFromSeveralThreadsGivesOneAnswer)
{
    const scposn_type start{100000, 100000};
    std::vector<scposn_type> results(8);
    std::vector<std::thread> threads;
    for (scposn_type& result : results)
        threads.emplace_back([&start, &result]
                             { MDB_estimate_position(&start, 37, 5000, &result); });
    for (std::thread& t : threads)
        t.join();
    MDB_util_init();
    scposn_type again{};
    MDB_estimate_position(&start, 37, 5000, &again);
    for (const scposn_type& result : results)
    {
        EXPECT_EQ(again.lat, result.lat);
        EXPECT_EQ(again.lon, result.lon);
    }
}
