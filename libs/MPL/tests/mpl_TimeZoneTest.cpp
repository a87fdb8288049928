// The time zone at a position without the time-zone map: the computer's zone (New York here),
// or a map exception when the thread asks for one.
#include "MPL/mpl_TimeZone.h"

#include "MPL/mpl_Exception.h"
#include "MPL/mpl_StandardStrategy.h"

#include "GLO/glo_Exception.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

namespace
{
std::tm ZoneTestTm(int year, int month, int day, int hour)
{
    // std::tm counts years from 1900 and months from 0. The -1 leaves it to mktime to find out
    // whether summer time applies.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_isdst = -1;
    return t;
}

// timegm reads the fields as UTC whatever TZ says, so the instants do not depend on the zone under
// test.
long ZoneTestUtc(int year, int month, int day, int hour)
{
    std::tm t = ZoneTestTm(year, month, day, hour);
    return static_cast<long>(timegm(&t));
}

class TimeZoneTest : public ::testing::Test
{
protected:
    // The old value is copied because setenv may invalidate the pointer from getenv. Without tzset
    // the C library could go on using the previous zone.
    void SetUp() override
    {
        const char* old = std::getenv("TZ");
        mHadTz = old != nullptr;
        if (mHadTz)
            mOldTz = old;
        setenv("TZ", "America/New_York", 1);
        tzset();
        mpl::RegisterStandardStrategies();
    }
    // An unset TZ is not the same as an empty one, hence the flag. The fallback is reset because
    // it belongs to the thread, which later tests share.
    void TearDown() override
    {
        if (mHadTz)
            setenv("TZ", mOldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        mpl::TimeZone().MapErrorFallbackStrategy(mpl::TimeZone_t::UseSystemTimeZone);
    }

    // 2^31 semicircles are 180 degrees, so this is 39.375 north, 73.125 west.
    const geo::Position_t mSomewhere{geo::Semicircle_t(0x1C000000), geo::Semicircle_t(-0x34000000)};

private:
    bool mHadTz = false;
    std::string mOldTz;
};
} // namespace

TEST_F(TimeZoneTest, WithoutTheMapTheComputersZoneAnswersWithSummerTime)
{
    mpl::TimeZone_t& zone = mpl::TimeZone();
    const long july = ZoneTestUtc(2024, 7, 15, 12);
    const long january = ZoneTestUtc(2024, 1, 15, 12);
    EXPECT_EQ(zone.OffsetFromUtcInSeconds(mSomewhere, july), -14400);
    EXPECT_EQ(zone.OffsetFromUtcInSeconds(mSomewhere, january), -18000);
    // The hour repeated when summer time ends, once in each.
    EXPECT_EQ(zone.OffsetFromUtcInSeconds(mSomewhere, ZoneTestUtc(2024, 11, 3, 5) + 1800), -14400);
    // 5:30 and 6:30 UTC are both 1:30 local time, first at four hours behind and then at five.
    EXPECT_EQ(zone.OffsetFromUtcInSeconds(mSomewhere, ZoneTestUtc(2024, 11, 3, 6) + 1800), -18000);
    EXPECT_EQ(zone.TimeZoneChangeBetweenPointsInSeconds(mSomewhere, mSomewhere, january, july),
              3600);

    // The period is the caller's.
    int utc = 1;
    int dst = 2;
    long start = 11;
    long end = 22;
    // The first value is the standard offset even in July, with summer time apart: -18000 + 3600 =
    // -14400.
    zone.GetUtcAndDstInfo(mSomewhere, july, utc, dst, start, end);
    EXPECT_EQ(utc, -18000);
    EXPECT_EQ(dst, 3600);
    EXPECT_EQ(start, 11);
    EXPECT_EQ(end, 22);
    // A value no answer would give, so the 0 below must have been written.
    dst = 99;
    zone.OffsetFromUtcInSeconds(mSomewhere, january, utc, dst);
    EXPECT_EQ(utc, -18000);
    EXPECT_EQ(dst, 0);

    // The two days of change are tried outside the repeated and the skipped hour, where local time
    // is unambiguous.
    for (const std::tm& local : {ZoneTestTm(2024, 7, 15, 12), ZoneTestTm(2024, 1, 15, 12),
                                 ZoneTestTm(2024, 11, 3, 0), ZoneTestTm(2024, 3, 10, 4)})
    {
        // mktime normalises its argument, so it gets a copy.
        std::tm copy = local;
        EXPECT_EQ(zone.LocalToUtcTime(mSomewhere, local), static_cast<long>(std::mktime(&copy)))
            << local.tm_mon + 1 << "/" << local.tm_mday;
    }
}

TEST_F(TimeZoneTest, AThreadMayAskForAnExceptionInstead)
{
    mpl::TimeZone_t& zone = mpl::TimeZone();
    zone.MapErrorFallbackStrategy(mpl::TimeZone_t::ThrowMapException);
    EXPECT_EQ(zone.MapErrorFallbackStrategy(), mpl::TimeZone_t::ThrowMapException);
    EXPECT_THROW(zone.OffsetFromUtcInSeconds(mSomewhere, ZoneTestUtc(2024, 7, 15, 12)),
                 mpl::MapException_t);
    EXPECT_THROW(zone.OffsetFromUtcInSeconds(mSomewhere, 0), mpl::MapException_t);
    // Other threads keep their own choice.
    int there = 0;
    // The new thread starts with the default fallback. Instant 0 falls in January 1970, in
    // standard time.
    std::thread([&] { there = mpl::TimeZone().OffsetFromUtcInSeconds(mSomewhere, 0); }).join();
    EXPECT_EQ(there, -18000);
}

TEST_F(TimeZoneTest, InstantsBeyondTheSystemsCalendarAreOutOfRange)
{
    // With a 64-bit long this year is too large for the int in std::tm.
    EXPECT_THROW(mpl::TimeZone().OffsetFromUtcInSeconds(mSomewhere, LONG_MAX), glo::OutOfRange_t);
}
