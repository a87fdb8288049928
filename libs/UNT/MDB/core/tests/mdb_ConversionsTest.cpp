/*
 * Checks the routines that convert dates, times, angles, positions and boxes between packed engine
 * values and readable or geodetic ones. Date, time and angle conversions share one four-argument
 * shape: two pointers and two selectors that pick the variant and the direction. Most cases run a
 * conversion one way and then feed its result back, so an error in either direction shows as a
 * mismatch. The rest pin down the edges: values before the first date, spans too long for their
 * field, angles outside the circle and boxes that cannot be represented.
 */
#include "UNT/MDB/core/mdb_Conversions.h"

#include "GEO/geo_MapEngineTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(EngineConversions, DatesAndSecondsFromTheEndOf1989)
{
    // Day 0 is 31 December 1989, so 1 January 1990 is one day, 86400 seconds. The ten years 1990
    // to 1999 hold 3652 days with the leap years 1992 and 1996, which makes 28 February 2000 day
    // 3652 + 31 + 28 = 3711.
    struct Case_t
    {
        date_type date;
        std::uint32_t seconds;
    };
    const Case_t cases[] = {
        {{12, 31, 1989}, 0},
        {{1, 1, 1990}, 86400},
        {{12, 31, 1990}, 365 * 86400},
        {{2, 29, 1992}, (365 + 365 + 31 + 29) * 86400},
        {{3, 1, 1992}, (365 + 365 + 31 + 30) * 86400},
        {{12, 31, 1992}, (365 + 365 + 366) * 86400},
        {{1, 1, 1993}, (365 + 365 + 366 + 1) * 86400},
        {{2, 28, 2000}, 3711 * 86400},
        {{2, 29, 2000}, 3712 * 86400},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.date.year << "-" << int{c.date.month} << "-" << int{c.date.day});
        date_type date = c.date;
        // Starts at 1, not 0, so that the first case, whose answer is 0, shows that the result was
        // really written.
        std::uint32_t seconds = 1;
        ASSERT_EQ(1, utl_cnvt_date_type(&date, &seconds, 0, 0));
        EXPECT_EQ(c.seconds, seconds);
        date_type back{};
        // The last argument picks the direction: 0 turns the date into seconds, 1 turns seconds
        // into the date. The pointers keep their places either way.
        ASSERT_EQ(1, utl_cnvt_date_type(&back, &seconds, 0, 1));
        EXPECT_EQ(c.date.year, back.year);
        EXPECT_EQ(c.date.month, back.month);
        EXPECT_EQ(c.date.day, back.day);
    }

    // Every day for 30 years comes back as itself, the time of day dropped.
    for (std::uint32_t seconds = 86400; seconds < 30u * 366 * 86400; seconds += 86400)
    {
        date_type date{};
        // The extra 4000 seconds are 01:06:40 into the day. They must vanish on the way to a date,
        // so converting back gives midnight again.
        std::uint32_t value = seconds + 4000;
        utl_cnvt_date_type(&date, &value, 0, 1);
        std::uint32_t again = 0;
        utl_cnvt_date_type(&date, &again, 0, 0);
        ASSERT_EQ(seconds, again);
    }

    date_type before{6, 1, 1980};
    std::uint32_t seconds = 99;
    // A date before day 0 has no unsigned count of seconds and gives 0 instead of wrapping to a
    // huge number.
    utl_cnvt_date_type(&before, &seconds, 0, 0);
    EXPECT_EQ(0u, seconds);
}

TEST(EngineConversions, TimesOfDayAndClampedSpans)
{
    // 90061 is 86400 + 3600 + 60 + 1: 01:01:01 as a time of day, 25:01:01 as a span. Negative
    // values round down to the hour, so -1 as a span is hour -1 plus 59:59. Hours are 16 bits, so
    // the longest span is 32768 * 3600 - 1 = 117964799 seconds; beyond either end the result is 0
    // and the time is clamped.
    struct Case_t
    {
        std::int32_t seconds;
        std::uint32_t timeOfDay;
        int result;
        std::int16_t hours;
        std::uint8_t minutes, secs;
    };
    const Case_t cases[] = {
        {90061, 1, 1, 1, 1, 1},
        {90061, 0, 1, 25, 1, 1},
        {-1, 1, 1, 23, 59, 59},
        {-1, 0, 1, -1, 59, 59},
        {117964799, 0, 1, 32767, 59, 59},
        {117964800, 0, 0, 32767, 59, 59},
        {std::numeric_limits<std::int32_t>::min(), 0, 0, -32768, 0, 0},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        time_type time{};
        std::int32_t seconds = c.seconds;
        EXPECT_EQ(c.result, utl_cnvt_time_type(&time, &seconds, c.timeOfDay, 1));
        EXPECT_EQ(c.hours, time.hours);
        EXPECT_EQ(c.minutes, time.minutes);
        EXPECT_EQ(c.secs, time.seconds);
        std::int32_t back = 0;
        EXPECT_EQ(1, utl_cnvt_time_type(&time, &back, 0, 0));
        // Only unclamped spans can return to the same number: a time of day has lost its whole
        // days, and a clamped span its excess.
        if (c.result == 1 && c.timeOfDay == 0)
        {
            EXPECT_EQ(c.seconds, back);
        }
    }
}

TEST(EngineConversions, AnglesBetweenSemicirclesAndRadians)
{
    constexpr double pi = 3.14159265358979;
    // A semicircle unit is pi / 2^31 radians, so 0x40000000 (2^30) is pi / 2 and -0x20000000 is
    // -pi / 4.
    scposn_type position{0x40000000, -0x20000000};
    double radians[2] = {};
    ASSERT_EQ(1, utl_cnvt_posn(radians, &position, 0, 1));
    EXPECT_NEAR(pi / 2, radians[0], 1e-12);
    EXPECT_NEAR(-pi / 4, radians[1], 1e-12);
    scposn_type back{};
    ASSERT_EQ(1, utl_cnvt_posn(&back, radians, 0, 0));
    EXPECT_NEAR(0x40000000, back.lat, 1);
    EXPECT_NEAR(-0x20000000, back.lon, 1);
    // Beyond the range: wrapped round the circle; not finite: 0.
    double far[2] = {3 * pi / 2, std::nan("")};
    ASSERT_EQ(1, utl_cnvt_posn(&back, far, 0, 0));
    // 3 pi / 2 is the same direction as -pi / 2, hence -0x40000000.
    EXPECT_NEAR(-0x40000000, back.lat, 2);
    EXPECT_EQ(0, back.lon);

    // -180 degrees comes back as +pi.
    std::int32_t semicircles = std::numeric_limits<std::int32_t>::min();
    double d = 0;
    ASSERT_EQ(1, utl_cnvt_sc_drad(&d, &semicircles, 0, 0));
    EXPECT_NEAR(pi, d, 1e-12);
    float f = 0;
    ASSERT_EQ(1, utl_cnvt_sc(&f, &semicircles, 0, 0));
    EXPECT_NEAR(pi, f, 1e-6);
    d = -pi / 2;
    // Here the third argument, 4 instead of 0, turns the conversion towards semicircles, while
    // utl_cnvt_sc below does it with the last one.
    ASSERT_EQ(1, utl_cnvt_sc_drad(&semicircles, &d, 4, 0));
    EXPECT_NEAR(-0x40000000, semicircles, 1);
    f = 0.5f;
    ASSERT_EQ(1, utl_cnvt_sc(&semicircles, &f, 0, 1));
    EXPECT_NEAR(341782625, semicircles, 64);

    // The table's order.
    EXPECT_EQ(&utl_cnvt_posn, UTL_cnvt_tbl[0].cnvt);
    EXPECT_EQ(&utl_cnvt_time_type, UTL_cnvt_tbl[1].cnvt);
    EXPECT_EQ(&utl_cnvt_date_type, UTL_cnvt_tbl[2].cnvt);
    EXPECT_EQ(&utl_cnvt_sc, UTL_cnvt_tbl[3].cnvt);
    EXPECT_EQ(&utl_cnvt_sc_drad, UTL_cnvt_tbl[4].cnvt);
}

TEST(EngineConversions, PositionsAndBoxesConvertToAndFromGeodesy)
{
    // The fields run north, east, south, west. West lies 0x100 units short of +180 degrees and
    // east 0x100 past -180, so the box is 0x200 units wide and its east is numerically below its
    // west. Contains must therefore accept -180 itself and refuse longitude 0.
    const MDB_bbox_type box{0x10000000, -0x7FFFFF00, -0x200, 0x7FFFFF00}; // across 180
    const geo::Box_t geoBox = box;
    EXPECT_EQ(0x10000000, geoBox.NE().Lat().Value());
    EXPECT_EQ(-0x7FFFFF00, geoBox.NE().Lon().Value());
    MDB_bbox_type back{};
    back.cvt(geoBox);
    EXPECT_EQ(box, back);

    scposn_type position{};
    position.cvt(geo::Position_t(geo::Semicircle_t(-5), geo::Semicircle_t(7)));
    EXPECT_EQ((scposn_type{-5, 7}), position);
    EXPECT_TRUE(box.Contains({0, std::numeric_limits<std::int32_t>::min()}));
    EXPECT_FALSE(box.Contains({0, 0}));

    EXPECT_THROW(back.cvt(geo::Box_t()), glo::OutOfRange_t);
    // 0xBFFFFFFF is -0x40000001 as a signed value, one unit south of the pole at -0x40000000.
    const MDB_bbox_type invalid{static_cast<std::int32_t>(0xBFFFFFFF), 0x7FFFFFFF,
                                static_cast<std::int32_t>(0xBFFFFFFF), 0x7FFFFFFF};
    EXPECT_THROW(static_cast<void>(static_cast<geo::Box_t>(invalid)), glo::OutOfRange_t);
}
