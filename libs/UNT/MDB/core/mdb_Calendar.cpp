#include "UNT/MDB/core/mdb_Calendar.h"

#include <array>
#include <cstddef>

namespace
{
constexpr std::array<std::uint16_t, 13> gcCalendarDaysBefore{0,   31,  59,  90,  120, 151, 181,
                                                             212, 243, 273, 304, 334, 365};
constexpr std::array<std::uint16_t, 13> gcCalendarLeapDaysBefore{0,   31,  60,  91,  121, 152, 182,
                                                                 213, 244, 274, 305, 335, 366};
constexpr std::int64_t gcCalendarMinutesPerDay = 1440;

bool CalendarIsLeap(std::uint32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool CalendarIsDate(const date_type* date)
{
    return date->month >= 1 && date->month <= 12 && date->year >= 1;
}

const std::array<std::uint16_t, 13>& CalendarDaysBefore(std::uint32_t year)
{
    return CalendarIsLeap(year) ? gcCalendarLeapDaysBefore : gcCalendarDaysBefore;
}

// The weekday index of a day number: 0 Sunday ... 6 Saturday.
std::uint32_t CalendarWeekday(std::uint32_t days)
{
    return days % 7;
}

date_type CalendarFirstOfMonth(const date_type* date)
{
    return {date->month, 1, date->year};
}

// Moves a date by whole days and sets the time from the minutes left (0 to 1439).
void CalendarSet(date_type* date, time_type* time, std::int64_t totalMinutes)
{
    std::int64_t days = totalMinutes / gcCalendarMinutesPerDay;
    std::int64_t rest = totalMinutes % gcCalendarMinutesPerDay;
    if (rest < 0)
    {
        rest += gcCalendarMinutesPerDay;
        --days;
    }
    if (days != 0)
    {
        const std::int64_t moved = std::int64_t{mdb_date_to_ad_days(date)} + days;
        if (moved >= 1 && moved <= 0xFFFFFFFF)
            mdb_ad_days_to_date(static_cast<std::uint32_t>(moved), date);
    }
    time->hours = static_cast<std::int16_t>(rest / 60);
    time->minutes = static_cast<std::uint8_t>(rest % 60);
}

std::int64_t CalendarTotal(const time_type* time, std::int64_t minutes)
{
    return minutes + time->minutes + std::int64_t{time->hours} * 60;
}
} // namespace

std::uint32_t mdb_date_to_ad_days(const date_type* date)
{
    if (!CalendarIsDate(date))
        return 0;
    const std::uint32_t y = date->year - 1u;
    return y * 365 + y / 4 - y / 100 + y / 400 + CalendarDaysBefore(date->year)[date->month - 1u] +
           date->day;
}

std::uint8_t mdb_ad_days_to_date(std::uint32_t days, date_type* date)
{
    std::uint32_t n = days == 0 ? 0 : days - 1;
    const std::uint32_t cycles400 = n / 146097;
    n %= 146097;
    // The last day of a 400-year cycle belongs to its fourth century.
    const std::uint32_t cycles100 = n / 36524 == 4 ? 3 : n / 36524;
    n -= cycles100 * 36524;
    const std::uint32_t cycles4 = n / 1461;
    n %= 1461;
    // The last day of a 4-year cycle belongs to its fourth year.
    const std::uint32_t years = n / 365 == 4 ? 3 : n / 365;
    n -= years * 365;
    const std::uint32_t year = cycles400 * 400 + cycles100 * 100 + cycles4 * 4 + years + 1;
    const std::array<std::uint16_t, 13>& before = CalendarDaysBefore(year);
    std::size_t month = 1;
    while (month < 12 && before[month] <= n)
        ++month;
    date->year = static_cast<std::uint16_t>(year);
    date->month = static_cast<std::uint8_t>(month);
    date->day = static_cast<std::uint8_t>(n - before[month - 1] + 1);
    return date->day;
}

std::uint8_t mdb_get_day_of_week(const date_type* date)
{
    if (!CalendarIsDate(date))
        return 0;
    return static_cast<std::uint8_t>(CalendarWeekday(mdb_date_to_ad_days(date)) + 1);
}

std::uint8_t mdb_get_next_day(std::uint8_t dayOfWeek)
{
    return dayOfWeek >= 7 ? 1 : static_cast<std::uint8_t>(dayOfWeek + 1);
}

std::uint16_t mdb_get_day_of_year(const date_type* date)
{
    if (!CalendarIsDate(date))
        return 0;
    return static_cast<std::uint16_t>(CalendarDaysBefore(date->year)[date->month - 1u] + date->day);
}

std::uint8_t mdb_get_days_in_month(const date_type* date)
{
    if (!CalendarIsDate(date))
        return 0;
    const std::array<std::uint16_t, 13>& before = CalendarDaysBefore(date->year);
    return static_cast<std::uint8_t>(before[date->month] - before[date->month - 1u]);
}

std::uint16_t mdb_get_days_in_year(const date_type* date)
{
    if (!CalendarIsDate(date))
        return 0;
    return CalendarIsLeap(date->year) ? 366 : 365;
}

std::uint8_t mdb_get_week_of_month(const date_type* date)
{
    if (!CalendarIsDate(date))
        return 0;
    const date_type first = CalendarFirstOfMonth(date);
    return static_cast<std::uint8_t>(
        (CalendarWeekday(mdb_date_to_ad_days(&first)) + date->day - 1) / 7 + 1);
}

std::uint8_t mdb_get_week_of_year(const date_type* date)
{
    if (!CalendarIsDate(date))
        return 0;
    const date_type first{1, 1, date->year};
    return static_cast<std::uint8_t>(
        (CalendarWeekday(mdb_date_to_ad_days(&first)) + mdb_get_day_of_year(date) - 1) / 7 + 1);
}

std::uint8_t mdb_get_weeks_in_month(const date_type* date)
{
    if (!CalendarIsDate(date))
        return 0;
    const date_type first = CalendarFirstOfMonth(date);
    return static_cast<std::uint8_t>(
        (mdb_get_days_in_month(date) + CalendarWeekday(mdb_date_to_ad_days(&first)) - 1) / 7 + 1);
}

std::uint8_t mdb_get_weeks_in_year(const date_type* date)
{
    if (!CalendarIsDate(date))
        return 0;
    const date_type last{12, 31, date->year};
    return mdb_get_week_of_year(&last);
}

void mdb_offset_date_time(date_type* date, time_type* time, std::uint32_t minutes)
{
    if (CalendarIsDate(date))
        CalendarSet(date, time, CalendarTotal(time, minutes));
}

void mdb_offset_date_time_signed(date_type* date, time_type* time, std::int32_t minutes)
{
    if (!CalendarIsDate(date))
        return;
    const std::int64_t total = CalendarTotal(time, minutes);
    if (minutes >= 0 || total < 0)
    {
        CalendarSet(date, time, total);
        return;
    }
    time->hours = static_cast<std::int16_t>(total / 60);
    time->minutes = static_cast<std::uint8_t>(total % 60);
}

int mdb_cmp_dates(const date_type* a, const date_type* b)
{
    const auto key = [](const date_type* d)
    { return (std::uint32_t{d->year} << 16) | (std::uint32_t{d->month} << 8) | d->day; };
    return key(a) < key(b) ? 0 : key(a) == key(b) ? 1 : 2;
}
