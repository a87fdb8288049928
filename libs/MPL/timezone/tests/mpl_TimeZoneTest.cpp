// The time zone at a position: from a writer-made time-zone map, with its four recent zones;
// without the map (or a zone), the computer's zone (New York here), or a map exception when
// the thread asks for one.
#include "MPL/timezone/mpl_TimeZone.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/databases/mpl_StandardStrategy.h"
#include "MPL/timezone/mpl_TimeZoneMap.h"

#include "GLO/glo_Exception.h"
#include "TST/tst_ScratchFolder.h"

#include "MPL/databases/tests/mpl_MapsDatabaseFixture.h"
#include "MPL/host/tests/mpl_TestMaps.h"

#include "mapwriter/mdbw_TimeZone.h"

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
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_isdst = -1;
    return t;
}

long ZoneTestUtc(int year, int month, int day, int hour)
{
    std::tm t = ZoneTestTm(year, month, day, hour);
    return static_cast<long>(timegm(&t));
}

class TimeZoneTest : public ::testing::Test
{
protected:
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
    void TearDown() override
    {
        if (mHadTz)
            setenv("TZ", mOldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        mpl::TimeZone().MapErrorFallbackStrategy(mpl::TimeZone_t::UseSystemTimeZone);
    }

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
    EXPECT_EQ(zone.OffsetFromUtcInSeconds(mSomewhere, ZoneTestUtc(2024, 11, 3, 6) + 1800), -18000);
    EXPECT_EQ(zone.TimeZoneChangeBetweenPointsInSeconds(mSomewhere, mSomewhere, january, july),
              3600);

    // The period is the caller's.
    int utc = 1;
    int dst = 2;
    long start = 11;
    long end = 22;
    zone.GetUtcAndDstInfo(mSomewhere, july, utc, dst, start, end);
    EXPECT_EQ(utc, -18000);
    EXPECT_EQ(dst, 3600);
    EXPECT_EQ(start, 11);
    EXPECT_EQ(end, 22);
    dst = 99;
    zone.OffsetFromUtcInSeconds(mSomewhere, january, utc, dst);
    EXPECT_EQ(utc, -18000);
    EXPECT_EQ(dst, 0);

    for (const std::tm& local : {ZoneTestTm(2024, 7, 15, 12), ZoneTestTm(2024, 1, 15, 12),
                                 ZoneTestTm(2024, 11, 3, 0), ZoneTestTm(2024, 3, 10, 4)})
    {
        std::tm copy = local;
        EXPECT_EQ(zone.LocalToUtcTime(mSomewhere, local), static_cast<long>(std::mktime(&copy)))
            << local.tm_mon + 1 << "/" << local.tm_mday;
    }
}

// The computer's zone splits an instant by the rules of its own time: Novosibirsk kept +6 hours
// with an hour of summer time until 2011, +7 hours all year from 2011 to 2014 and again since
// 2016.
TEST_F(TimeZoneTest, TheComputersZoneSplitsAnInstantByItsOwnTime)
{
    setenv("TZ", "Asia/Novosibirsk", 1);
    tzset();
    const struct
    {
        long instant;
        int utc, dst;
    } cases[] = {
        {ZoneTestUtc(2010, 7, 1, 12), 21600, 3600},
        {ZoneTestUtc(2010, 1, 15, 12), 21600, 0},
        {ZoneTestUtc(2012, 7, 1, 12), 25200, 0},
        {ZoneTestUtc(2024, 7, 1, 12), 25200, 0},
    };
    for (const auto& c : cases)
    {
        int utc = 0;
        int dst = 0;
        long start = 0;
        long end = 0;
        mpl::TimeZone().GetUtcAndDstInfo(mSomewhere, c.instant, utc, dst, start, end);
        EXPECT_EQ(utc, c.utc) << c.instant;
        EXPECT_EQ(dst, c.dst) << c.instant;
        EXPECT_EQ(mpl::TimeZone().OffsetFromUtcInSeconds(mSomewhere, c.instant), c.utc + c.dst)
            << c.instant;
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
    std::thread([&] { there = mpl::TimeZone().OffsetFromUtcInSeconds(mSomewhere, 0); }).join();
    EXPECT_EQ(there, -18000);
}

TEST_F(TimeZoneTest, InstantsBeyondTheSystemsCalendarAreOutOfRange)
{
    EXPECT_THROW(mpl::TimeZone().OffsetFromUtcInSeconds(mSomewhere, LONG_MAX), glo::OutOfRange_t);
}

namespace
{
// Zones A to E side by side along the equator, F without a record; positions inside each.
enum ZoneTestZone_t
{
    eZoneA,
    eZoneB,
    eZoneC,
    eZoneD,
    eZoneE,
    eZoneF,
    eZoneOutside,
};

// South-west corners of the zones' squares (0x100 units a side), latitude then longitude.
constexpr std::int16_t gcZoneTestCorners[][2] = {{0, -0x400}, {0, -0x200}, {0, 0},     {0, 0x200},
                                                 {0, 0x400},  {0x400, 0},  {-0x800, 0}};

geo::Position_t ZoneTestAt(ZoneTestZone_t zone)
{
    return geo::Position_t(geo::Semicircle_t((gcZoneTestCorners[zone][0] + 0x80) * 256),
                           geo::Semicircle_t((gcZoneTestCorners[zone][1] + 0x80) * 256));
}

// A: -5 h from the second Sunday of March to the first Sunday of November, 02:00 both; B +1 h;
// C +5:30; D 0 with summer time from 1 to 15 December, 00:00 both; E +2 h.
mdbw::Tile_t ZoneTestTile()
{
    const mdbw::Bytes_t unitedStates =
        mdbw::TimeZoneRule(2u << 4 | 1u << 7 | 2u << 10 | 2u << 16 | 1u << 24, {0x82, 0x20, 0x0A});
    const mdbw::Bytes_t december = mdbw::TimeZoneRule(0, {0x1B, 0xFB});
    const std::vector<mdbw::Bytes_t> records = {
        mdbw::TimeZoneRecord(-300, {unitedStates}), mdbw::TimeZoneRecord(60),
        mdbw::TimeZoneRecord(330), mdbw::TimeZoneRecord(0, {december}), mdbw::TimeZoneRecord(120)};
    mdbw::TimeZoneMap_t map;
    std::uint32_t at = 0;
    for (int zone = eZoneA; zone <= eZoneE; ++zone)
    {
        map.areas.push_back({gcZoneTestCorners[zone][0], gcZoneTestCorners[zone][1], 0x100, at});
        map.section = mdbw::Concat({map.section, records[static_cast<std::size_t>(zone)]});
        at = static_cast<std::uint32_t>(map.section.size());
    }
    // F, and after it a zone over the same square that the search never reaches.
    map.areas.push_back({gcZoneTestCorners[eZoneF][0], gcZoneTestCorners[eZoneF][1], 0x100, {}});
    map.areas.push_back({gcZoneTestCorners[eZoneF][0], gcZoneTestCorners[eZoneF][1], 0x100, 0});
    return mdbw::TimeZoneTile(map);
}
} // namespace

TEST(TimeZoneMap, RecentZonesAnswerWithoutASearchOfTheMap)
{
    const tst::ScratchFolder_t folder;
    mplt::WriteFiles(folder, ZoneTestTile().SeparateFiles("00000001"));
    mpl::TimeZoneMap_t zones(mpl::Map_t(1, mplt::Database(folder), L"00000001", L""));
    const std::int64_t july = mpl::EngineTimeOf(ZoneTestUtc(2024, 7, 15, 12));

    mpl::ZoneAnswer_t answer;
    ASSERT_TRUE(zones.Find(ZoneTestAt(eZoneA), july, answer));
    EXPECT_EQ(answer.utcOffset, -18000);
    EXPECT_EQ(answer.dstOffset, 3600);
    EXPECT_EQ(mpl::UnixTimeOf(answer.dstStart), ZoneTestUtc(2024, 3, 10, 7));
    EXPECT_EQ(mpl::UnixTimeOf(answer.dstEnd), ZoneTestUtc(2024, 11, 3, 6));
    // Each request: the zone asked, its UTC offset, and the map searches made so far. Four
    // zones are kept; the fifth (E) puts out the least recent (A), which then puts out B.
    struct Step_t
    {
        ZoneTestZone_t zone;
        int utcOffset;
        std::size_t searches;
    };
    const Step_t steps[] = {{eZoneA, -18000, 1}, {eZoneB, 3600, 2},   {eZoneA, -18000, 2},
                            {eZoneB, 3600, 2},   {eZoneC, 19800, 3},  {eZoneD, 0, 4},
                            {eZoneE, 7200, 5},   {eZoneA, -18000, 6}, {eZoneE, 7200, 6},
                            {eZoneD, 0, 6}};
    for (const Step_t& step : steps)
    {
        ASSERT_TRUE(zones.Find(ZoneTestAt(step.zone), july, answer)) << step.zone;
        EXPECT_EQ(answer.utcOffset, step.utcOffset) << step.zone;
        EXPECT_EQ(zones.Searches(), step.searches) << step.zone;
    }
    // No zone there answers nothing; an area without a record ends the search.
    EXPECT_FALSE(zones.Find(ZoneTestAt(eZoneOutside), july, answer));
    EXPECT_FALSE(zones.Find(ZoneTestAt(eZoneF), july, answer));
    EXPECT_EQ(zones.Searches(), 8u);
}

TEST_F(TimeZoneTest, TheShippedMapAnswersForItsZonesAndFallsBackElsewhere)
{
    const tst::ScratchFolder_t folder;
    mplt::WriteImageFile(folder.Path("omaptz.img"), ZoneTestTile().SeparateFiles("00000001"));
    const char* old = std::getenv("KELVANE_RESOURCES");
    const std::string resources = old != nullptr ? old : "";
    setenv("KELVANE_RESOURCES", folder.Path().string().c_str(), 1);
    // A thread of its own, whose state opens the map.
    std::thread(
        [&]
        {
            mpl::TimeZone_t& zone = mpl::TimeZone();
            const geo::Position_t a = ZoneTestAt(eZoneA);
            EXPECT_EQ(zone.OffsetFromUtcInSeconds(a, ZoneTestUtc(2024, 7, 15, 12)), -14400);
            EXPECT_EQ(zone.OffsetFromUtcInSeconds(a, ZoneTestUtc(2024, 1, 15, 12)), -18000);
            EXPECT_EQ(zone.OffsetFromUtcInSeconds(ZoneTestAt(eZoneC), 1700000000), 19800);
            EXPECT_EQ(zone.LocalToUtcTime(a, ZoneTestTm(2024, 7, 15, 12)),
                      ZoneTestUtc(2024, 7, 15, 16));
            int utc = 1;
            int dst = 2;
            long start = 11;
            long end = 22;
            zone.GetUtcAndDstInfo(a, ZoneTestUtc(2024, 7, 15, 12), utc, dst, start, end);
            EXPECT_EQ(utc, -18000);
            EXPECT_EQ(dst, 3600);
            EXPECT_EQ(start, ZoneTestUtc(2024, 3, 10, 7));
            EXPECT_EQ(end, ZoneTestUtc(2024, 11, 3, 6));
            // Time 0 is the engine's time 0, the last day of 1989, whose December rule applies.
            zone.GetUtcAndDstInfo(ZoneTestAt(eZoneD), 0, utc, dst, start, end);
            EXPECT_EQ(utc, 0);
            EXPECT_EQ(start, ZoneTestUtc(1989, 12, 1, 0));
            EXPECT_EQ(end, ZoneTestUtc(1989, 12, 14, 23));
            // Outside every zone: the computer's zone, with the caller's period, or an
            // exception when asked.
            start = 11;
            zone.GetUtcAndDstInfo(ZoneTestAt(eZoneOutside), ZoneTestUtc(2024, 1, 15, 12), utc, dst,
                                  start, end);
            EXPECT_EQ(utc, -18000);
            EXPECT_EQ(start, 11);
            zone.MapErrorFallbackStrategy(mpl::TimeZone_t::ThrowMapException);
            EXPECT_THROW(zone.OffsetFromUtcInSeconds(ZoneTestAt(eZoneOutside), 0),
                         mpl::MapException_t);
            EXPECT_EQ(zone.OffsetFromUtcInSeconds(ZoneTestAt(eZoneB), 0), 3600);
        })
        .join();
    if (old != nullptr)
        setenv("KELVANE_RESOURCES", resources.c_str(), 1);
    else
        unsetenv("KELVANE_RESOURCES");
}
