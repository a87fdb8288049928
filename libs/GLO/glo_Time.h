#pragma once
// A point in time: whole seconds since 1970-01-01 00:00:00 UTC as a signed 32-bit count that
// never leaves [0, 2^31 - 1] (the last second is 2038-01-19 03:14:07 UTC).

#include "GLO/glo_Optional.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <type_traits>

namespace glo
{
class TimeSpan_t;

class Time_t
{
public:
    // How the date and the time appear in the localized text forms: 0 leaves the part out,
    // 1 is the locale's short style, 2 and above its long style.
    using DateFormatFlag_t = unsigned;
    using TimeFormatFlag_t = unsigned;

    // The current time.
    Time_t();
    // Constructors, builders, setters and midnights never throw: a result before 1970
    // becomes 0, one beyond the last second becomes the last second.
    explicit Time_t(long seconds);
    // 12:00:00 UTC of the day; months count from 1.
    Time_t(std::uint16_t year, std::uint16_t month, std::uint16_t day);
    Time_t(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
           std::uint16_t minute, std::uint16_t second);
    // From broken-down UTC fields.
    explicit Time_t(const std::tm& utc);

    // From local wall-clock fields; the C library decides whether daylight saving applies.
    static Time_t MakeLocalTime(std::uint16_t year, std::uint16_t month, std::uint16_t day);
    static Time_t MakeLocalTime(std::uint16_t year, std::uint16_t month, std::uint16_t day,
                                std::uint16_t hour, std::uint16_t minute, std::uint16_t second);
    static Time_t MakeLocalTime(const std::tm& local);

    std::int32_t Get() const { return mSeconds; }

    std::tm Utc() const;
    std::tm Local() const;

    std::uint16_t YearLocal() const;
    std::uint16_t MonthLocal() const;
    std::uint16_t DayLocal() const;
    std::uint16_t HourLocal() const;
    std::uint16_t MinuteLocal() const;
    std::uint16_t SecondLocal() const;
    std::uint16_t YearUtc() const;
    std::uint16_t MonthUtc() const;
    std::uint16_t DayUtc() const;
    std::uint16_t HourUtc() const;
    std::uint16_t MinuteUtc() const;
    std::uint16_t SecondUtc() const;

    // Each returns a new time with one field replaced; out-of-range values roll over
    // (month 13 is January of the next year).
    Time_t YearLocal(int year) const;
    Time_t MonthLocal(int month) const;
    Time_t DayLocal(int day) const;
    Time_t HourLocal(int hour) const;
    Time_t MinuteLocal(int minute) const;
    Time_t SecondLocal(int second) const;
    Time_t YearUtc(int year) const;
    Time_t MonthUtc(int month) const;
    Time_t DayUtc(int day) const;
    Time_t HourUtc(int hour) const;
    Time_t MinuteUtc(int minute) const;
    Time_t SecondUtc(int second) const;

    Time_t GetMidnightLocal() const;
    Time_t GetMidnightUtc() const;
    bool DaysEqualLocal(const Time_t& other) const;

    // The span is rounded to whole seconds, halves away from zero. A result before 1970 or
    // beyond the last second throws OutOfRange_t and leaves the time unchanged.
    Time_t& operator+=(const TimeSpan_t& span);
    Time_t& operator-=(const TimeSpan_t& span);

    bool less_than(const Time_t& other) const;

    // «YYYY-MM-DDThh:mm:ssZ».
    std::wstring StrUtc() const;
    // Localized texts in the user's locale (ICU date formats).
    std::wstring ToStringLocal(DateFormatFlag_t dateFlag, TimeFormatFlag_t timeFlag) const;
    std::wstring ToStringUtc(DateFormatFlag_t dateFlag, TimeFormatFlag_t timeFlag) const;
    // The time as seen in a zone of the given offset from GMT (whole seconds).
    std::wstring ToStringOffset(DateFormatFlag_t dateFlag, TimeFormatFlag_t timeFlag,
                                const TimeSpan_t& offset) const;
    // The fields shown as they stand (read as UTC, so fields before 1970 show 1970-01-01).
    static std::wstring ToString(const std::tm& fields, DateFormatFlag_t dateFlag,
                                 TimeFormatFlag_t timeFlag);

private:
    std::int32_t mSeconds = 0;
};

// First minus second.
TimeSpan_t operator-(const Time_t& first, const Time_t& second);
bool operator<(const Time_t& left, const Time_t& right);
bool operator==(const Time_t& left, const Time_t& right);

template <> struct OptionalStoresInternally<Time_t> : std::true_type
{
};
} // namespace glo
