#pragma once
// Calendar arithmetic of the engine's routing time rules: Gregorian dates from year 1, day
// numbers (1 January of year 1 is day 1, a Monday), days of the week (1 Sunday ... 7 Saturday)
// and weeks that start on Sunday, the first (partial) week of a month or year being week 1.
// Dates come from map files: a month outside 1-12 or year 0 is no date; the functions give 0
// for it and the offsets leave it unchanged. Nothing here allocates or throws.

#include <cstdint>

struct date_type
{
    std::uint8_t month; // 1-12
    std::uint8_t day;   // 1-31
    std::uint16_t year; // Gregorian, from 1
};

// A time of day or a span: hours may run past 23 or below 0. The calendar ignores seconds.
struct time_type
{
    std::int16_t hours;
    std::uint8_t minutes;
    std::uint8_t seconds;
};

// Bit of a day of the week in a day-of-week mask: Sunday bit 6 ... Saturday bit 0.
constexpr int mdb_dow_t8_to_day_bitmask_bit_num(int dayOfWeek)
{
    return 7 - dayOfWeek;
}

// Days from the start of year 1: 1 January of year 1 is day 1.
std::uint32_t mdb_date_to_ad_days(const date_type* date);
// The date of a day number (from 1); returns its day of the month.
std::uint8_t mdb_ad_days_to_date(std::uint32_t days, date_type* date);

std::uint8_t mdb_get_day_of_week(const date_type* date);
// The day of the week after the given one: 7 is followed by 1.
std::uint8_t mdb_get_next_day(std::uint8_t dayOfWeek);
std::uint16_t mdb_get_day_of_year(const date_type* date);
std::uint8_t mdb_get_days_in_month(const date_type* date);
std::uint16_t mdb_get_days_in_year(const date_type* date);
std::uint8_t mdb_get_week_of_month(const date_type* date);
std::uint8_t mdb_get_week_of_year(const date_type* date);
// The number of weeks the month, or the year (the week of 31 December), touches.
std::uint8_t mdb_get_weeks_in_month(const date_type* date);
std::uint8_t mdb_get_weeks_in_year(const date_type* date);

// Moves a date and time forward by the minutes.
void mdb_offset_date_time(date_type* date, time_type* time, std::uint32_t minutes);
// Moves a date and time forward or back. A negative offset whose total stays non-negative only
// sets the hours and minutes from it.
void mdb_offset_date_time_signed(date_type* date, time_type* time, std::int32_t minutes);

// 0 when a is earlier than b, 1 when equal, 2 when later (by year, month, then day).
int mdb_cmp_dates(const date_type* a, const date_type* b);
