/*
 * Checks calendar arithmetic on month, day and year fields against std::chrono and hand-worked
 * dates. Day numbers count from 1 January of year 1, which is day 1, and conversions are run both
 * ways so an error in one direction cannot hide in the other. Offsets are given in minutes and
 * change the date and time in place, so each call starts from fresh copies. Weekdays run from 1
 * for Sunday to 7 for Saturday, and weeks start on Sunday.
 */
#include "UNT/MDB/core/mdb_Calendar.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{
// Gives the expected day number independently of the tested code: the distance in days from 1
// January of year 1, plus 1 so that this first day is 1 and not 0.
std::uint32_t CalendarTestDays(int year, unsigned month, unsigned day)
{
    using namespace std::chrono;
    const sys_days first{std::chrono::year{1} / January / 1};
    const sys_days date{std::chrono::year{year} / std::chrono::month{month} /
                        std::chrono::day{day}};
    return static_cast<std::uint32_t>((date - first).count() + 1);
}
} // namespace

TEST(EngineCalendar, DayNumbersMatchTheProlepticGregorianCalendarBothWays)
{
    const date_type first{1, 1, 1};
    EXPECT_EQ(1u, mdb_date_to_ad_days(&first));
    EXPECT_EQ(2, mdb_get_day_of_week(&first)); // Monday

    // Every 97th day over 2,500 years, and the days around every century's end.
    for (std::uint32_t n = 1; n < 913000; n += 97)
    {
        date_type date{};
        const std::uint8_t day = mdb_ad_days_to_date(n, &date);
        ASSERT_EQ(date.day, day);
        ASSERT_EQ(CalendarTestDays(date.year, date.month, date.day), n) << n;
        ASSERT_EQ(n, mdb_date_to_ad_days(&date)) << n;
    }
    for (int year = 100; year <= 2400; year += 100)
    {
        // The dates sit next to the century leap rule: the day after 28 February is 1 March in
        // 1900 but 29 February in 2000. The casts are needed because a brace list refuses to
        // narrow an int.
        for (const date_type date : {date_type{2, 28, static_cast<std::uint16_t>(year)},
                                     date_type{12, 31, static_cast<std::uint16_t>(year)},
                                     date_type{1, 1, static_cast<std::uint16_t>(year + 1)}})
        {
            const std::uint32_t n = mdb_date_to_ad_days(&date);
            ASSERT_EQ(CalendarTestDays(date.year, date.month, date.day), n) << year;
            date_type back{};
            // Two routes to the following day must meet: converting n + 1 back to a date, and
            // moving midnight forward by 1440 minutes. A result of 1 from mdb_cmp_dates means
            // equal.
            mdb_ad_days_to_date(n + 1, &back);
            date_type next = date;
            time_type time{0, 0, 0};
            mdb_offset_date_time(&next, &time, 1440);
            EXPECT_EQ(1, mdb_cmp_dates(&back, &next)) << year;
        }
    }

    // A month outside 1-12 is no date.
    const date_type bad{13, 1, 2020};
    // 0 can stand for failure because valid day numbers start at 1.
    EXPECT_EQ(0u, mdb_date_to_ad_days(&bad));
    EXPECT_EQ(0, mdb_get_days_in_month(&bad));
}

TEST(EngineCalendar, OffsetsCrossMonthYearAndLeapDayEnds)
{
    struct Case_t
    {
        date_type date;
        time_type time;
        std::int32_t minutes;
        date_type expectedDate;
        std::int16_t hours;
        std::uint8_t mins;
    };
    // For example, -2 * 1440 - 1 from midnight on 1 January 2024 goes back two days to 30
    // December, then one more minute to 23:59 on the 29th.
    const Case_t cases[] = {
        {{1, 31, 2023}, {0, 0, 0}, 1440, {2, 1, 2023}, 0, 0},
        {{12, 31, 2023}, {0, 0, 0}, 1440, {1, 1, 2024}, 0, 0},
        {{12, 31, 2023}, {23, 30, 0}, 45, {1, 1, 2024}, 0, 15},
        {{2, 28, 2024}, {12, 0, 0}, 1440, {2, 29, 2024}, 12, 0},
        {{3, 1, 2024}, {0, 10, 0}, -20, {2, 29, 2024}, 23, 50},
        {{3, 1, 2023}, {0, 10, 0}, -20, {2, 28, 2023}, 23, 50},
        {{3, 1, 1900}, {0, 10, 0}, -20, {2, 28, 1900}, 23, 50},
        {{1, 1, 2024}, {0, 0, 0}, -1, {12, 31, 2023}, 23, 59},
        {{1, 1, 2024}, {0, 0, 0}, -2 * 1440 - 1, {12, 29, 2023}, 23, 59},
        {{6, 15, 2024}, {10, 30, 0}, -30, {6, 15, 2024}, 10, 0},
        {{6, 15, 2024}, {10, 30, 0}, 3 * 1440 + 40, {6, 18, 2024}, 11, 10},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int{c.date.month} << "/" << int{c.date.day} << "/"
                                        << c.date.year << " " << c.minutes);
        date_type date = c.date;
        time_type time = c.time;
        mdb_offset_date_time_signed(&date, &time, c.minutes);
        EXPECT_EQ(1, mdb_cmp_dates(&date, &c.expectedDate));
        EXPECT_EQ(c.hours, time.hours);
        EXPECT_EQ(c.mins, time.minutes);
        // The unsigned variant can only go forward; a negative offset cast to unsigned would
        // become a huge positive one.
        if (c.minutes >= 0)
        {
            date = c.date;
            time = c.time;
            mdb_offset_date_time(&date, &time, static_cast<std::uint32_t>(c.minutes));
            EXPECT_EQ(1, mdb_cmp_dates(&date, &c.expectedDate));
            EXPECT_EQ(c.hours, time.hours);
        }
    }
}

TEST(EngineCalendar, ComparisonsWeeksAndDaysOfTheWeek)
{
    const date_type march2{3, 2, 2024};
    const date_type february10{2, 10, 2024};
    // The result is 2 for a later first date, 1 for equal and 0 for an earlier one. The month
    // outranks the day here, as 2 March follows 10 February, and below the year outranks both.
    EXPECT_EQ(2, mdb_cmp_dates(&march2, &february10));
    EXPECT_EQ(0, mdb_cmp_dates(&february10, &march2));
    EXPECT_EQ(1, mdb_cmp_dates(&march2, &march2));
    const date_type nextYear{1, 1, 2025};
    EXPECT_EQ(0, mdb_cmp_dates(&march2, &nextYear));

    // 1 September 2024 was a Sunday; 1 February 2015 too; 2023 began and ended on Sundays.
    const date_type sep7{9, 7, 2024};
    const date_type sep8{9, 8, 2024};
    EXPECT_EQ(7, mdb_get_day_of_week(&sep7));
    EXPECT_EQ(1, mdb_get_day_of_week(&sep8));
    EXPECT_EQ(1, mdb_get_week_of_month(&sep7));
    EXPECT_EQ(2, mdb_get_week_of_month(&sep8));
    EXPECT_EQ(5, mdb_get_weeks_in_month(&sep8));
    const date_type feb2015{2, 14, 2015};
    // 28 days starting on a Sunday fill exactly four weeks; one day more would open a fifth.
    EXPECT_EQ(4, mdb_get_weeks_in_month(&feb2015));
    const date_type mar2015{3, 1, 2015};
    EXPECT_EQ(5, mdb_get_weeks_in_month(&mar2015)); // Sunday 1 March, 31 days
    const date_type jun2023{6, 15, 2023};
    // 365 days are 52 weeks and one day, so a year that starts on a Sunday touches 53. 15 June is
    // day 166, and 165 / 7 gives 23 full weeks before its own, hence week 24.
    EXPECT_EQ(53, mdb_get_weeks_in_year(&jun2023));
    EXPECT_EQ(24, mdb_get_week_of_year(&jun2023));
    EXPECT_EQ(166, mdb_get_day_of_year(&jun2023));
    EXPECT_EQ(365, mdb_get_days_in_year(&jun2023));
    const date_type feb2000{2, 1, 2000};
    EXPECT_EQ(29, mdb_get_days_in_month(&feb2000));
    EXPECT_EQ(366, mdb_get_days_in_year(&feb2000));

    EXPECT_EQ(1, mdb_get_next_day(7));
    EXPECT_EQ(5, mdb_get_next_day(4));
    // The bit number is 7 minus the weekday, so Sunday takes the highest bit of the seven.
    EXPECT_EQ(6, mdb_dow_t8_to_day_bitmask_bit_num(1));
    EXPECT_EQ(0, mdb_dow_t8_to_day_bitmask_bit_num(7));
}
