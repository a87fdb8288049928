/*
 * Keeps an instant as whole seconds since 1970-01-01 UTC in a 32-bit integer that stays between 0
 * and its maximum, and converts it to and from calendar fields in UTC or the local zone.
 * Construction goes through Clamp, which pulls values into that range, while adding a span throws
 * when the sum leaves it. Changing one field breaks the instant down, replaces the field and
 * builds a new instant. Text for the user comes from ICU, and StrUtc writes a fixed form that does
 * not depend on the locale.
 */
#include "GLO/glo_Time.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "GLO/glo_TimeSpan.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

namespace glo
{
namespace
{
// The greatest 32-bit value, reached at 2038-01-19T03:14:07Z.
constexpr std::int64_t gcLastSecond = std::numeric_limits<std::int32_t>::max();
constexpr double gcSecondsPerDay = 86400.0;

// Saturates instead of failing: a time before 1970 becomes 0, as does the -1 with which the C
// library reports an error.
std::int32_t Clamp(std::int64_t seconds)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(seconds, 0, gcLastSecond));
}

std::tm UtcFields(std::int32_t seconds)
{
    const std::time_t t = seconds;
    std::tm fields{};
    gmtime_r(&t, &fields);
    return fields;
}

std::tm LocalFields(std::int32_t seconds)
{
    // localtime_r need not read the TZ setting itself, so tzset is called first to pick up a
    // changed zone.
    tzset();
    const std::time_t t = seconds;
    std::tm fields{};
    localtime_r(&t, &fields);
    return fields;
}

std::int32_t FromUtc(std::tm fields)
{
    // timegm ignores the local zone and carries fields that are out of range: 32 January is read
    // as 1 February.
    return Clamp(timegm(&fields));
}

// The daylight-saving flag of the fields picks the earlier or later reading of an hour that
// occurs twice; when the wall-clock time lies in the other period than the flag says, the
// C library decides, so that the result shows the wall-clock time that was asked for.
std::int32_t FromLocal(std::tm fields)
{
    tzset();
    // mktime rewrites the fields it is given. The first attempt works on a copy so that the second
    // still has the time asked for.
    std::tm normalised = fields;
    std::time_t t = std::mktime(&normalised);
    // Noon on 1 July with the daylight-saving flag set, moved to January, would be read as 11:00
    // standard time; the flags then differ, and the second attempt gives 12:00.
    if (fields.tm_isdst >= 0 && normalised.tm_isdst != fields.tm_isdst)
    {
        fields.tm_isdst = -1;
        t = std::mktime(&fields);
    }
    return Clamp(t);
}

// Translates calendar numbers to those of std::tm, where years count from 1900 and months from 0.
// Ranges are not checked here; the later conversion carries any excess.
std::tm Fields(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
               std::uint16_t minute, std::uint16_t second)
{
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // A negative flag leaves it to mktime to find out whether daylight saving applies.
    fields.tm_isdst = -1;
    return fields;
}

icu::DateFormat::EStyle Style(unsigned flag)
{
    if (flag == 0)
        return icu::DateFormat::kNone;
    // Any flag other than 0 and 1 selects the long style.
    return flag == 1 ? icu::DateFormat::kShort : icu::DateFormat::kLong;
}

// The instant in the user's locale as seen in a zone of the given offset from GMT.
std::wstring Format(std::int32_t seconds, unsigned dateFlag, unsigned timeFlag,
                    std::int32_t offsetSeconds)
{
    // With neither date nor time wanted there is nothing to show, and no formatter is created.
    if (dateFlag == 0 && timeFlag == 0)
        return std::wstring();
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(
        Style(dateFlag), Style(timeFlag), icu::Locale::getDefault()));
    if (!format)
        throw Exception_t(__FILE__, __LINE__, std::wstring(L"No date format for the user's locale"),
                          std::string(), false);
    // The formatter takes ownership of the zone, so it must not be deleted here. The zone wants
    // milliseconds and has no daylight-saving rules; the offset must stay below a day, which also
    // keeps the product within 32 bits.
    format->adoptTimeZone(
        new icu::SimpleTimeZone(offsetSeconds * 1000, icu::UnicodeString(u"GMT")));
    icu::UnicodeString text;
    // ICU counts in milliseconds since 1970.
    format->format(static_cast<UDate>(seconds) * 1000.0, text);
    std::string utf8;
    return wstring(text.toUTF8String(utf8), win::gcEncodingUtf8);
}
} // namespace

Time_t::Time_t() : mSeconds(Clamp(std::time(nullptr))) {}

Time_t::Time_t(long seconds) : mSeconds(Clamp(seconds)) {}

// A date alone means noon UTC, which falls on the same calendar day in zones from twelve hours
// behind UTC to just under twelve ahead.
Time_t::Time_t(std::uint16_t year, std::uint16_t month, std::uint16_t day)
    : mSeconds(FromUtc(Fields(year, month, day, 12, 0, 0)))
{
}

Time_t::Time_t(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
               std::uint16_t minute, std::uint16_t second)
    : mSeconds(FromUtc(Fields(year, month, day, hour, minute, second)))
{
}

Time_t::Time_t(const std::tm& utc) : mSeconds(FromUtc(utc)) {}

// A date alone means noon here too, but by the local clock.
Time_t Time_t::MakeLocalTime(std::uint16_t year, std::uint16_t month, std::uint16_t day)
{
    return MakeLocalTime(year, month, day, 12, 0, 0);
}

Time_t Time_t::MakeLocalTime(std::uint16_t year, std::uint16_t month, std::uint16_t day,
                             std::uint16_t hour, std::uint16_t minute, std::uint16_t second)
{
    return MakeLocalTime(Fields(year, month, day, hour, minute, second));
}

Time_t Time_t::MakeLocalTime(const std::tm& local)
{
    return Time_t(FromLocal(local));
}

std::tm Time_t::Utc() const
{
    return UtcFields(mSeconds);
}

std::tm Time_t::Local() const
{
    return LocalFields(mSeconds);
}

// This getter and those below break the instant down anew on each call; to read several fields,
// calling Local() or Utc() once is cheaper and gives a consistent set.
std::uint16_t Time_t::YearLocal() const
{
    return static_cast<std::uint16_t>(Local().tm_year + 1900);
}
std::uint16_t Time_t::MonthLocal() const
{
    return static_cast<std::uint16_t>(Local().tm_mon + 1);
}
std::uint16_t Time_t::DayLocal() const
{
    return static_cast<std::uint16_t>(Local().tm_mday);
}
std::uint16_t Time_t::HourLocal() const
{
    return static_cast<std::uint16_t>(Local().tm_hour);
}
std::uint16_t Time_t::MinuteLocal() const
{
    return static_cast<std::uint16_t>(Local().tm_min);
}
std::uint16_t Time_t::SecondLocal() const
{
    return static_cast<std::uint16_t>(Local().tm_sec);
}
std::uint16_t Time_t::YearUtc() const
{
    return static_cast<std::uint16_t>(Utc().tm_year + 1900);
}
std::uint16_t Time_t::MonthUtc() const
{
    return static_cast<std::uint16_t>(Utc().tm_mon + 1);
}
std::uint16_t Time_t::DayUtc() const
{
    return static_cast<std::uint16_t>(Utc().tm_mday);
}
std::uint16_t Time_t::HourUtc() const
{
    return static_cast<std::uint16_t>(Utc().tm_hour);
}
std::uint16_t Time_t::MinuteUtc() const
{
    return static_cast<std::uint16_t>(Utc().tm_min);
}
std::uint16_t Time_t::SecondUtc() const
{
    return static_cast<std::uint16_t>(Utc().tm_sec);
}

namespace
{
// The fields keep the daylight-saving flag of the original time, which FromLocal uses to tell
// apart the two readings of a repeated hour.
Time_t WithLocal(const Time_t& time, int std::tm::*field, int value)
{
    std::tm fields = time.Local();
    fields.*field = value;
    return Time_t::MakeLocalTime(fields);
}

// The other fields stay as they are and an impossible date is carried over: 31 January 2023 with
// the month set to 2 becomes 3 March 2023.
Time_t WithUtc(const Time_t& time, int std::tm::*field, int value)
{
    std::tm fields = time.Utc();
    fields.*field = value;
    return Time_t(fields);
}
} // namespace

// The overloads with an argument leave this object alone and return a changed copy. Values outside
// the usual range are allowed, within the limits of Clamp: day 0 is the last day of the month
// before, hour 24 midnight of the next day.
Time_t Time_t::YearLocal(int year) const
{
    return WithLocal(*this, &std::tm::tm_year, year - 1900);
}
Time_t Time_t::MonthLocal(int month) const
{
    return WithLocal(*this, &std::tm::tm_mon, month - 1);
}
Time_t Time_t::DayLocal(int day) const
{
    return WithLocal(*this, &std::tm::tm_mday, day);
}
Time_t Time_t::HourLocal(int hour) const
{
    return WithLocal(*this, &std::tm::tm_hour, hour);
}
Time_t Time_t::MinuteLocal(int minute) const
{
    return WithLocal(*this, &std::tm::tm_min, minute);
}
Time_t Time_t::SecondLocal(int second) const
{
    return WithLocal(*this, &std::tm::tm_sec, second);
}
Time_t Time_t::YearUtc(int year) const
{
    return WithUtc(*this, &std::tm::tm_year, year - 1900);
}
Time_t Time_t::MonthUtc(int month) const
{
    return WithUtc(*this, &std::tm::tm_mon, month - 1);
}
Time_t Time_t::DayUtc(int day) const
{
    return WithUtc(*this, &std::tm::tm_mday, day);
}
Time_t Time_t::HourUtc(int hour) const
{
    return WithUtc(*this, &std::tm::tm_hour, hour);
}
Time_t Time_t::MinuteUtc(int minute) const
{
    return WithUtc(*this, &std::tm::tm_min, minute);
}
Time_t Time_t::SecondUtc(int second) const
{
    return WithUtc(*this, &std::tm::tm_sec, second);
}

Time_t Time_t::GetMidnightLocal() const
{
    std::tm fields = Local();
    fields.tm_hour = 0;
    fields.tm_min = 0;
    fields.tm_sec = 0;
    // Local days can last 23 or 25 hours, so midnight is found through the fields, not by
    // arithmetic on seconds. If the clock changed since midnight, the flag no longer fits and
    // FromLocal tries again without it.
    return MakeLocalTime(fields);
}

Time_t Time_t::GetMidnightUtc() const
{
    // UTC days all have 86400 seconds here and mSeconds is not negative, so the remainder is the
    // time of day: 90000 - 3600 = 86400.
    return Time_t(mSeconds - mSeconds % static_cast<std::int32_t>(gcSecondsPerDay));
}

bool Time_t::DaysEqualLocal(const Time_t& other) const
{
    const std::tm mine = Local();
    const std::tm theirs = other.Local();
    // Year and day of the year together identify the date, so the month need not be compared.
    return mine.tm_year == theirs.tm_year && mine.tm_yday == theirs.tm_yday;
}

Time_t& Time_t::operator+=(const TimeSpan_t& span)
{
    const double seconds = span.Seconds();
    // Rounds to the nearest second, halves away from zero: 1.5 adds 2 and -1.5 takes away 2.
    const double sum = mSeconds + std::trunc(seconds >= 0.0 ? seconds + 0.5 : seconds - 0.5);
    // Written so that a NaN span fails as well.
    if (!(sum >= 0.0 && sum <= static_cast<double>(gcLastSecond)))
        throw OutOfRange_t(__FILE__, __LINE__, std::wstring());
    // The range was tested on the double because converting one that does not fit is undefined. A
    // throw happens before this assignment and leaves the time unchanged.
    mSeconds = static_cast<std::int32_t>(sum);
    return *this;
}

Time_t& Time_t::operator-=(const TimeSpan_t& span)
{
    // Rounding is symmetric about zero, so subtracting a span undoes adding it.
    return *this += TimeSpan_t(-span.Seconds());
}

bool Time_t::less_than(const Time_t& other) const
{
    return (*this - other).Seconds() < 0.0;
}

std::wstring Time_t::StrUtc() const
{
    const std::tm f = Utc();
    wchar_t text[32];
    // Years run from 1970 to 2038, so the text has 20 characters and fits; 0 gives
    // "1970-01-01T00:00:00Z".
    std::swprintf(text, sizeof text / sizeof text[0], L"%04d-%02d-%02dT%02d:%02d:%02dZ",
                  f.tm_year + 1900, f.tm_mon + 1, f.tm_mday, f.tm_hour, f.tm_min, f.tm_sec);
    return text;
}

std::wstring Time_t::ToStringLocal(DateFormatFlag_t dateFlag, TimeFormatFlag_t timeFlag) const
{
    return ToString(Local(), dateFlag, timeFlag);
}

std::wstring Time_t::ToStringUtc(DateFormatFlag_t dateFlag, TimeFormatFlag_t timeFlag) const
{
    return ToString(Utc(), dateFlag, timeFlag);
}

std::wstring Time_t::ToStringOffset(DateFormatFlag_t dateFlag, TimeFormatFlag_t timeFlag,
                                    const TimeSpan_t& offset) const
{
    // No zone lies a day or more from GMT; the bound also keeps a NaN out of the conversion.
    const double seconds =
        std::clamp(offset.Seconds(), -gcSecondsPerDay + 1.0, gcSecondsPerDay - 1.0);
    // std::clamp hands a NaN back unchanged, so it is replaced here by offset 0, which is GMT. The
    // cast drops fractions of a second.
    return Format(mSeconds, dateFlag, timeFlag,
                  std::isnan(seconds) ? 0 : static_cast<std::int32_t>(seconds));
}

std::wstring Time_t::ToString(const std::tm& fields, DateFormatFlag_t dateFlag,
                              TimeFormatFlag_t timeFlag)
{
    // Reads the fields as if they were UTC and formats with offset 0, so the clock time in them is
    // shown without a further zone shift, even when they came from Local().
    return Format(FromUtc(fields), dateFlag, timeFlag, 0);
}

TimeSpan_t operator-(const Time_t& first, const Time_t& second)
{
    // Negative when first is the earlier one. A double holds the difference of two 32-bit values
    // exactly.
    return TimeSpan_t(static_cast<double>(first.Get()) - static_cast<double>(second.Get()));
}

bool operator<(const Time_t& left, const Time_t& right)
{
    return left.less_than(right);
}

bool operator==(const Time_t& left, const Time_t& right)
{
    // Equal means that neither is earlier, so both comparisons rest on less_than.
    return !left.less_than(right) && !right.less_than(left);
}
} // namespace glo
