/*
 * Checks a time held as whole seconds since 1970 in a signed 32-bit range: construction,
 * arithmetic, calendar fields in UTC and local time, and localized text. Constructors and setters
 * clamp to the range, while += and -= throw and leave the time as it was. Tests of local time use
 * the LocalTime fixture, which sets the process-wide time zone and ICU locale and puts both back.
 */
#include "GLO/glo_Time.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_TimeSpan.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace
{
// The last second the count can hold, 2038-01-19T03:14:07Z.
constexpr std::int32_t gcLast = std::numeric_limits<std::int32_t>::max();

// Central European time with its daylight-saving rules, written out so that no zone
// database is needed: CEST from the last Sunday of March 02:00 to the last Sunday of
// October 03:00.
const char gcBerlin[] = "CET-1CEST,M3.5.0,M10.5.0/3";

// Runs a test in a given time zone and an English locale, and restores both.
class LocalTime : public testing::Test
{
protected:
    void SetUp() override
    {
        // The value is copied into a string because a later setenv may invalidate the pointer from
        // getenv.
        if (const char* tz = std::getenv("TZ"))
            mOldTz = tz;
        mOldLocale = icu::Locale::getDefault();
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale::getUS(), status);
        Zone(gcBerlin);
    }

    void TearDown() override
    {
        if (mOldTz)
            setenv("TZ", mOldTz->c_str(), 1);
        else
            unsetenv("TZ");
        // The C library caches the zone, so it has to read the restored variable again.
        tzset();
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(mOldLocale, status);
    }

    // Just the variable changes, with no tzset, so the calls under test have to notice the new
    // zone themselves.
    static void Zone(const char* tz) { setenv("TZ", tz, 1); }

private:
    // Empty if TZ was not set. TearDown must then remove the variable, since an empty TZ is not
    // the same as none.
    std::optional<std::string> mOldTz;
    icu::Locale mOldLocale;
};
} // namespace

TEST(Time, ConstructionClampsToTheRangeOfTheCount)
{
    // A date without a clock time means noon: the third row is 43200 seconds, or 12 hours, later
    // than the fourth, which asks for midnight.
    const struct
    {
        glo::Time_t time;
        std::int32_t seconds;
    } cases[] = {
        {glo::Time_t(-5L), 0},
        {glo::Time_t(5000000000L), gcLast},
        {glo::Time_t(1989, 12, 31), 631108800},
        {glo::Time_t(1989, 12, 31, 0, 0, 0), 631065600},
        {glo::Time_t(1969, 12, 31, 23, 59, 59), 0},
        {glo::Time_t(2038, 1, 19, 3, 14, 7), gcLast},
        {glo::Time_t(2038, 1, 19, 3, 14, 8), gcLast},
        {glo::Time_t(2100, 1, 1), gcLast},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.time.Get(), c.seconds) << c.seconds;
}

TEST(Time, AddsSpansRoundedHalfAwayFromZero)
{
    glo::Time_t time(100L);
    // 1.5 rounds to 2 and -1.5 to -2, so adding both leads back to 100.
    time += glo::TimeSpan_t(1.5);
    EXPECT_EQ(time.Get(), 102);
    time += glo::TimeSpan_t(-1.5);
    EXPECT_EQ(time.Get(), 100);
    time -= glo::TimeSpan_t(0.4);
    EXPECT_EQ(time.Get(), 100);
    // Reaching exactly 0 is still within the range.
    time -= glo::TimeSpan_t(100.0);
    EXPECT_EQ(time.Get(), 0);
}

TEST(Time, ArithmeticLeavingTheRangeThrowsAndKeepsTheTime)
{
    // The span is rounded before the range is checked: from 0, -0.5 becomes -1 and is too early,
    // and from gcLast - 1, 1.5 becomes 2 and is too late. NaN and 1e300 fit no integer at all.
    const struct
    {
        std::int32_t start;
        double added;
    } cases[] = {
        {5, -10.0}, {0, -0.5}, {gcLast, 1.0}, {gcLast - 1, 1.5}, {0, 1e300}, {0, std::nan("")},
    };
    for (const auto& c : cases)
    {
        glo::Time_t time(static_cast<long>(c.start));
        EXPECT_THROW(time += glo::TimeSpan_t(c.added), glo::OutOfRange_t) << c.added;
        EXPECT_EQ(time.Get(), c.start) << c.added;
    }
    glo::Time_t five(5L);
    EXPECT_THROW(five -= glo::TimeSpan_t(10.0), glo::OutOfRange_t);
    EXPECT_EQ(five.Get(), 5);
}

TEST(Time, DifferencesAndComparisons)
{
    const glo::Time_t early(40L), late(100L);
    EXPECT_EQ((late - early).Seconds(), 60.0);
    EXPECT_EQ((early - late).Seconds(), -60.0);
    EXPECT_TRUE(early < late);
    EXPECT_FALSE(late < early);
    EXPECT_FALSE(early < glo::Time_t(40L));
    EXPECT_TRUE(early == glo::Time_t(40L));
    EXPECT_FALSE(early == late);
}

TEST(Time, StrUtcIsTheFixedUtcForm)
{
    EXPECT_EQ(glo::Time_t(0L).StrUtc(), L"1970-01-01T00:00:00Z");
    EXPECT_EQ(glo::Time_t(static_cast<long>(gcLast)).StrUtc(), L"2038-01-19T03:14:07Z");
    EXPECT_EQ(glo::Time_t(1989, 12, 31, 8, 5, 9).StrUtc(), L"1989-12-31T08:05:09Z");
}

TEST(Time, UtcFieldsAndSettersRollOverAndClamp)
{
    const glo::Time_t time(2026, 7, 31, 23, 59, 58);
    EXPECT_EQ(time.YearUtc(), 2026);
    EXPECT_EQ(time.MonthUtc(), 7);
    EXPECT_EQ(time.DayUtc(), 31);
    EXPECT_EQ(time.HourUtc(), 23);
    EXPECT_EQ(time.MinuteUtc(), 59);
    EXPECT_EQ(time.SecondUtc(), 58);

    // With an argument these calls return a changed copy. Month 13 is January of the next year.
    EXPECT_EQ(time.MonthUtc(13).StrUtc(), L"2027-01-31T23:59:58Z");
    // September has no 31st, so the day rolls over to 1 October.
    EXPECT_EQ(time.MonthUtc(9).StrUtc(), L"2026-10-01T23:59:58Z");
    EXPECT_EQ(time.SecondUtc(62).StrUtc(), L"2026-08-01T00:00:02Z");
    EXPECT_EQ(time.YearUtc(1960).Get(), 0);
    EXPECT_EQ(time.YearUtc(2040).Get(), gcLast);
    // The setters above have not touched the original.
    EXPECT_EQ(time.StrUtc(), L"2026-07-31T23:59:58Z");
    EXPECT_EQ(time.GetMidnightUtc().StrUtc(), L"2026-07-31T00:00:00Z");
}

TEST_F(LocalTime, WallClockTimesComeOutAsGivenInSummerAndWinter)
{
    // Noon in Berlin is 10:00 UTC in summer (CEST, two hours ahead) and 11:00 UTC in winter (CET,
    // one hour ahead).
    EXPECT_EQ(glo::Time_t::MakeLocalTime(2026, 7, 1, 12, 0, 0).StrUtc(), L"2026-07-01T10:00:00Z");
    EXPECT_EQ(glo::Time_t::MakeLocalTime(2026, 1, 15, 12, 0, 0).StrUtc(), L"2026-01-15T11:00:00Z");
    EXPECT_EQ(glo::Time_t::MakeLocalTime(2026, 7, 1).StrUtc(), L"2026-07-01T10:00:00Z");

    // Fields taken from a winter time, then moved into summer.
    std::tm fields = glo::Time_t::MakeLocalTime(2026, 1, 15, 12, 0, 0).Local();
    // The fields still carry the daylight-saving flag of January. The result must use the summer
    // offset all the same, otherwise it would be 11:00 UTC.
    fields.tm_mon = 6;
    EXPECT_EQ(glo::Time_t::MakeLocalTime(fields).StrUtc(), L"2026-07-15T10:00:00Z");
    EXPECT_EQ(glo::Time_t::MakeLocalTime(1969, 12, 31, 12, 0, 0).Get(), 0);
}

TEST_F(LocalTime, LocalFieldsAndSetters)
{
    const glo::Time_t winter = glo::Time_t::MakeLocalTime(2026, 1, 15, 12, 30, 45);
    EXPECT_EQ(winter.YearLocal(), 2026);
    EXPECT_EQ(winter.MonthLocal(), 1);
    EXPECT_EQ(winter.DayLocal(), 15);
    EXPECT_EQ(winter.HourLocal(), 12);
    EXPECT_EQ(winter.MinuteLocal(), 30);
    EXPECT_EQ(winter.SecondLocal(), 45);
    EXPECT_EQ(winter.HourUtc(), 11);

    // Setting a local field keeps the clock on the wall, not the distance in seconds: 12:30:45
    // stays, and the UTC hour moves from 11 to 10.
    const glo::Time_t summer = winter.MonthLocal(7);
    EXPECT_EQ(summer.HourLocal(), 12);
    EXPECT_EQ(summer.StrUtc(), L"2026-07-15T10:30:45Z");
    EXPECT_EQ(summer.MonthLocal(1), winter);
    EXPECT_EQ(winter.DayLocal(32).StrUtc(), L"2026-02-01T11:30:45Z");
    // Hour -1 is 23:30:45 on the day before, which is 22:30:45 UTC.
    EXPECT_EQ(winter.HourLocal(-1).StrUtc(), L"2026-01-14T22:30:45Z");
    EXPECT_EQ(winter.YearLocal(1969).Get(), 0);

    // 02:30 comes twice on 25 October 2026; a setter keeps the reading the time had.
    const glo::Time_t second(2026, 10, 25, 1, 30, 0);
    EXPECT_EQ(second.HourLocal(), 2);
    EXPECT_EQ(second.MinuteLocal(45).StrUtc(), L"2026-10-25T01:45:00Z");
    const glo::Time_t first(2026, 10, 25, 0, 30, 0);
    EXPECT_EQ(first.HourLocal(), 2);
    EXPECT_EQ(first.MinuteLocal(45).StrUtc(), L"2026-10-25T00:45:00Z");
}

TEST_F(LocalTime, MidnightAndDaysFollowTheLocalCalendar)
{
    // Daylight saving starts at 02:00 on 29 March 2026: midnight was still standard time.
    EXPECT_EQ(glo::Time_t::MakeLocalTime(2026, 3, 29, 12, 0, 0).GetMidnightLocal().StrUtc(),
              L"2026-03-28T23:00:00Z");
    EXPECT_EQ(glo::Time_t::MakeLocalTime(2026, 7, 1, 0, 0, 1).GetMidnightLocal().StrUtc(),
              L"2026-06-30T22:00:00Z");

    const glo::Time_t lastSecond = glo::Time_t::MakeLocalTime(2026, 7, 1, 23, 59, 59);
    const glo::Time_t nextDay = glo::Time_t::MakeLocalTime(2026, 7, 2, 0, 0, 0);
    EXPECT_FALSE(lastSecond.DaysEqualLocal(nextDay));
    EXPECT_TRUE(lastSecond.DaysEqualLocal(glo::Time_t::MakeLocalTime(2026, 7, 1, 0, 0, 0)));
    // The same two instants fall on one UTC day.
    EXPECT_EQ(lastSecond.DayUtc(), nextDay.DayUtc());
}

TEST_F(LocalTime, AChangeOfTimeZoneAppliesAtTheNextCall)
{
    const glo::Time_t noon(2026, 1, 15, 12, 0, 0);
    EXPECT_EQ(noon.HourLocal(), 13);
    // In a POSIX zone text a positive number lies west of Greenwich, so EST5 is five hours behind
    // UTC and noon becomes 7.
    Zone("EST5");
    EXPECT_EQ(noon.HourLocal(), 7);
    Zone("UTC0");
    EXPECT_EQ(noon.HourLocal(), 12);
}

TEST_F(LocalTime, LocalizedTextsFollowTheLocaleAndTheStyles)
{
    // In Berlin this is already 00:30 on 2 July, so the local date below differs from the UTC
    // date.
    const glo::Time_t time(2026, 7, 1, 22, 30, 0);
    // The first number picks the form of the date and the second that of the time; 0 leaves the
    // part out, and two zeros give an empty text.
    EXPECT_EQ(time.ToStringUtc(1, 0), L"7/1/26");
    EXPECT_EQ(time.ToStringUtc(2, 0), L"July 1, 2026");
    EXPECT_EQ(time.ToStringUtc(7, 0), L"July 1, 2026");
    EXPECT_EQ(time.ToStringLocal(1, 0), L"7/2/26");
    EXPECT_EQ(time.ToStringUtc(0, 0), L"");

    const std::wstring utc = time.ToStringUtc(0, 1);
    // Just the digits are searched for, because the space ICU puts before AM or PM differs between
    // its versions.
    EXPECT_NE(utc.find(L"10:30"), std::wstring::npos) << utc;
    const std::wstring local = time.ToStringLocal(0, 1);
    EXPECT_NE(local.find(L"12:30"), std::wstring::npos) << local;
    // Three hours back from 22:30 is 19:30, shown as 7:30, and the extra 0.9 seconds must not
    // change the minute.
    const std::wstring east = time.ToStringOffset(1, 1, glo::TimeSpan_t(-3.0 * 3600 + 0.9));
    EXPECT_NE(east.find(L"7/1/26"), std::wstring::npos) << east;
    EXPECT_NE(east.find(L"7:30"), std::wstring::npos) << east;

    std::tm before1970{};
    // tm_year counts from 1900, so this is 5 January 1960. It is clamped to the start of 1970.
    before1970.tm_year = 60;
    before1970.tm_mday = 5;
    EXPECT_EQ(glo::Time_t::ToString(before1970, 1, 0), L"1/1/70");

    UErrorCode status = U_ZERO_ERROR;
    // The locale is read on each call, so a time made earlier follows the change. TearDown
    // restores it.
    icu::Locale::setDefault(icu::Locale::getGermany(), status);
    EXPECT_EQ(time.ToStringUtc(2, 0), L"1. Juli 2026");
}
