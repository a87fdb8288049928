/*
 * Splits a signed number of seconds into days, hours, minutes and seconds and writes them as text
 * in two ways. Clock texts run through MakeClock, which splits, rounds and folds the span, and
 * then ClockText, with the day word put in front by Str or NStr. Duration phrases drop the sign
 * first, round in their own way and end in BuildDurationString, which picks one localized phrase.
 * The two paths share only the saturating conversion Truncate.
 */
#include "GLO/glo_TimeSpan.h"

#include "WIN/win_ResourceString.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace glo
{
namespace
{
constexpr double gcSpanSecondsPerHour =
    TimeSpan_t::mcSecondsPerMinute * TimeSpan_t::mcMinutesPerHour;
constexpr double gcSpanSecondsPerDay = gcSpanSecondsPerHour * TimeSpan_t::mcHoursPerDay;

// Truncated toward zero and saturated; NaN gives 0.
template <typename T> T Truncate(double value)
{
    // NaN would pass through std::clamp unchanged, and converting it to an integer is undefined.
    if (std::isnan(value))
        return 0;
    // Clamping comes before the cast because converting an out-of-range double is undefined. This
    // relies on T having at most 32 bits, so that a double holds its limits exactly; the maximum
    // of a 64-bit type would round up to 2^63.
    return static_cast<T>(std::clamp(std::trunc(value),
                                     static_cast<double>(std::numeric_limits<T>::min()),
                                     static_cast<double>(std::numeric_limits<T>::max())));
}

// The split, rounded and folded as the flags ask; hours are widened so that folded days
// cannot overflow them.
struct Clock_t
{
    std::int64_t days;
    std::int64_t hours;
    std::int64_t minutes;
    double seconds;
};

Clock_t MakeClock(const TimeSpan_t& span, TimeSpan_t::DayFlag_t dayFlag,
                  TimeSpan_t::SecFlag_t secFlag)
{
    TimeSpan_t::Units_t units = span.Units();
    // Flags 0 and 1 mean the same to RoundUnits as here. The carry into days runs only when days
    // are written: 23:59:59.6 becomes 1 day 0:00:00 with dayFlag 0, but 24:00:00 with 1 or 2.
    if (secFlag < 2)
        TimeSpan_t::RoundUnits(units, secFlag, dayFlag == 0);
    Clock_t clock{units.days, units.hours, units.minutes, units.seconds};
    if (dayFlag == 1)
    {
        // 2 days 3 hours become 51 hours.
        clock.hours += clock.days * static_cast<std::int64_t>(TimeSpan_t::mcHoursPerDay);
        clock.days = 0;
    }
    return clock;
}

// Hours, minutes and seconds as the flags ask, without the days.
std::string ClockText(const Clock_t& clock, TimeSpan_t::SecFlag_t secFlag,
                      TimeSpan_t::HourFlag_t hourFlag)
{
    char text[64];
    std::string out;
    // Unfolded days count too, so 1 day and 5 minutes keeps its zero hour, «0:05», even when
    // hourFlag is not 0.
    const bool withHours = hourFlag == 0 || clock.hours + clock.days != 0;
    if (withHours)
    {
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(clock.hours),
                      static_cast<long long>(clock.minutes));
        out = text;
    }
    else
        out = std::to_string(clock.minutes);
    if (secFlag != 1)
    {
        const int whole = Truncate<int>(clock.seconds);
        std::snprintf(text, sizeof text, ":%02d", whole);
        out += text;
        if (secFlag >= 2)
        {
            // .995 and more would round to 100: shown as .99.
            const int hundredths =
                std::min(Truncate<int>(std::round((clock.seconds - whole) * 100.0)), 99);
            // Zero hundredths leave no fraction: 5.25 s ends in «:05.25», 5 s in «:05».
            if (hundredths != 0)
            {
                std::snprintf(text, sizeof text, ".%02d", hundredths);
                out += text;
            }
        }
    }
    return out;
}

bool WritesDays(const Clock_t& clock, TimeSpan_t::DayFlag_t dayFlag)
{
    return dayFlag == 0 && clock.days > 0;
}

// The keys of the duration phrases in table "GLO".
struct DurationTexts_t
{
    win::ResourceId_t hoursAndMinutes;
    win::ResourceId_t minutes;
    win::ResourceId_t seconds;
};

// The keys are built once, on the first call, and live until the program ends, so callers may hold
// the reference.
const DurationTexts_t& Texts(bool longForm)
{
    static const DurationTexts_t longTexts{win::ResourceId_t(L"%1$@ hour(s), %2$@ minutes", L"GLO"),
                                           win::ResourceId_t(L"%1$@ minutes", L"GLO"),
                                           win::ResourceId_t(L"%1$@ seconds", L"GLO")};
    static const DurationTexts_t shortTexts{win::ResourceId_t(L"%1$@ h, %2$@ min", L"GLO"),
                                            win::ResourceId_t(L"%1$@ min", L"GLO"),
                                            win::ResourceId_t(L"%1$@ s", L"GLO")};
    return longForm ? longTexts : shortTexts;
}

// A duration phrase has no sign: the magnitude in whole seconds, at most 2^32 - 1.
struct DurationParts_t
{
    std::uint32_t hours;
    std::uint32_t minutes;
    std::uint32_t seconds;
};

DurationParts_t DurationParts(double seconds)
{
    // The fraction is dropped before any rounding by the callers, so 60.9 s enters as 60.
    const auto whole = Truncate<std::uint32_t>(std::fabs(seconds));
    // 7384 s gives 2 h, 3 min, 4 s.
    return DurationParts_t{whole / 3600, whole % 3600 / 60, whole % 60};
}

// A full hour of minutes carries into the hours.
std::wstring DurationString(DurationParts_t parts, bool longForm)
{
    // Callers add at most one to a value up to 59, so 60 is the only overflow: 3599 s in Duration
    // becomes 60 minutes, then 1 h 0 min.
    if (parts.minutes == 60)
    {
        ++parts.hours;
        parts.minutes = 0;
    }
    const DurationTexts_t& texts = Texts(longForm);
    return TimeSpan_t::BuildDurationString(parts.hours, parts.minutes, parts.seconds,
                                           texts.hoursAndMinutes, texts.minutes, texts.seconds);
}
} // namespace

TimeSpan_t::Units_t TimeSpan_t::Units() const
{
    // Each part is cut from what the larger ones left, so the sign runs through all of them: -90 s
    // splits into -1 minute and -30 seconds.
    Units_t units;
    units.days = Truncate<std::int32_t>(mSeconds / gcSpanSecondsPerDay);
    double rest = mSeconds - units.days * gcSpanSecondsPerDay;
    units.hours = Truncate<std::int16_t>(rest / gcSpanSecondsPerHour);
    rest -= units.hours * gcSpanSecondsPerHour;
    units.minutes = Truncate<std::int16_t>(rest / mcSecondsPerMinute);
    units.seconds = rest - units.minutes * mcSecondsPerMinute;
    return units;
}

// std::round takes halves away from zero.
void TimeSpan_t::RoundUnits(Units_t& units, RoundingBehavior_t behavior, bool carryDays)
{
    // Carries go from seconds up to days in one pass, so 59:59.6 reaches the hours. Each carry
    // adds one and zeroes the lower part, so the parts must come in below their limits, as Units
    // leaves them for ordinary spans; with behavior 0, 75 seconds would turn into just 1 minute.
    if (behavior == 0)
        units.seconds = std::round(units.seconds);
    else if (behavior == 1)
    {
        units.minutes =
            Truncate<std::int16_t>(std::round(units.minutes + units.seconds / mcSecondsPerMinute));
        units.seconds = 0.0;
    }
    if (units.seconds >= mcSecondsPerMinute)
    {
        ++units.minutes;
        units.seconds = 0.0;
    }
    if (units.minutes >= mcMinutesPerHour)
    {
        ++units.hours;
        units.minutes = 0;
    }
    // For whole hours this is the same as 24 or more.
    if (carryDays && units.hours > mcHoursPerDay - 1.0)
    {
        ++units.days;
        units.hours = 0;
    }
}

std::wstring TimeSpan_t::Str(DayFlag_t dayFlag, SecFlag_t secFlag, HourFlag_t hourFlag) const
{
    const Clock_t clock = MakeClock(*this, dayFlag, secFlag);
    std::wstring out;
    if (WritesDays(clock, dayFlag))
    {
        const win::WResourceString_t word(
            win::ResourceId_t(clock.days == 1 ? L"day" : L"days", L"GLO"), __FILE__, __LINE__);
        out = std::to_wstring(clock.days) + L' ' + word.Str() + L' ';
    }
    const std::string text = ClockText(clock, secFlag, hourFlag);
    // Widening char by char is enough because ClockText writes only ASCII digits, signs, colons
    // and points.
    return out + std::wstring(text.begin(), text.end());
}

std::string TimeSpan_t::NStr(DayFlag_t dayFlag, SecFlag_t secFlag, HourFlag_t hourFlag) const
{
    const Clock_t clock = MakeClock(*this, dayFlag, secFlag);
    std::string out;
    if (WritesDays(clock, dayFlag))
        out = std::to_string(clock.days) + (clock.days == 1 ? " day " : " days ");
    return out + ClockText(clock, secFlag, hourFlag);
}

std::wstring TimeSpan_t::Duration(bool longForm) const
{
    // Any part of a minute counts as a whole minute.
    DurationParts_t parts = DurationParts(mSeconds);
    // The seconds may stay set, since a phrase with minutes or hours ignores them. The seconds
    // phrase is thus left for spans under one second, as 0.
    if (parts.seconds != 0)
        ++parts.minutes;
    return DurationString(parts, longForm);
}

std::wstring TimeSpan_t::DurationWithRounding(bool longForm) const
{
    DurationParts_t parts = DurationParts(mSeconds);
    // 29 s stays «29 s», 30 s becomes 1 min, 89 s is 1 min and 90 s is 2 min.
    if (parts.seconds >= 30)
    {
        ++parts.minutes;
        parts.seconds = 0;
    }
    return DurationString(parts, longForm);
}
std::wstring TimeSpan_t::BuildDurationString(std::uint32_t hours, std::uint32_t minutes,
                                             std::uint32_t seconds, const win::ResourceId_t& idHM,
                                             const win::ResourceId_t& idM,
                                             const win::ResourceId_t& idS)
{
    // Zero minutes are still named beside hours, while the seconds are dropped.
    if (hours != 0)
        return win::WResourceString_t(idHM, __FILE__, __LINE__)
            .Replace({std::to_wstring(hours), std::to_wstring(minutes)}, __FILE__, __LINE__);
    if (minutes != 0)
        return win::WResourceString_t(idM, __FILE__, __LINE__)
            .Replace(std::to_wstring(minutes), __FILE__, __LINE__);
    return win::WResourceString_t(idS, __FILE__, __LINE__)
        .Replace(std::to_wstring(seconds), __FILE__, __LINE__);
}
} // namespace glo
