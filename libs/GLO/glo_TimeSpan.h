#pragma once
// A duration in seconds; fractions and negative values are allowed.

#include "GLO/glo_Optional.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace win
{
class ResourceId_t;
}

namespace glo
{
class TimeSpan_t
{
public:
    static constexpr double mcHoursPerDay = 24.0;
    static constexpr double mcMinutesPerHour = 60.0;
    static constexpr double mcSecondsPerMinute = 60.0;

    // A span split into parts; a negative span has negative parts.
    struct Units_t
    {
        std::int32_t days = 0;
        std::int16_t hours = 0;
        std::int16_t minutes = 0;
        double seconds = 0.0;
    };

    // 0 rounds the seconds to whole seconds, 1 to whole minutes, 2 leaves them.
    using RoundingBehavior_t = unsigned;
    // 0 writes whole days with a day word, 1 folds them into the hours, 2 does neither.
    using DayFlag_t = unsigned;
    // 0 writes whole seconds (rounded), 1 rounds to minutes and writes no seconds,
    // 2 writes the seconds truncated with hundredths (at most .99).
    using SecFlag_t = unsigned;
    // 0 always writes the hours; other values only when hours and unfolded days are not zero.
    using HourFlag_t = unsigned;

    explicit TimeSpan_t(double seconds = 0.0) : mSeconds(seconds) {}

    double Seconds() const { return mSeconds; }
    double Minutes() const { return mSeconds / mcSecondsPerMinute; }

    // Each part truncated toward zero; the seconds keep their fraction.
    Units_t Units() const;
    // Halves round away from zero; a full minute or hour carries upward, a full day only
    // when carryDays is set.
    static void RoundUnits(Units_t& units, RoundingBehavior_t behavior, bool carryDays);

    // Clock-like text, «1 day 2:03:05»; the day words are localized (table "GLO").
    std::wstring Str() const { return Str(0, 0, 0); }
    std::wstring Str(DayFlag_t dayFlag, SecFlag_t secFlag, HourFlag_t hourFlag) const;
    // The same with the English day words.
    std::string NStr(DayFlag_t dayFlag, SecFlag_t secFlag, HourFlag_t hourFlag) const;

    // Localized phrases of the magnitude of the span, «1 h, 5 min». Duration counts any
    // part of a minute as a whole minute; DurationWithRounding rounds to the nearest
    // minute and names the seconds only below half a minute. Spans beyond 2^32 - 1
    // seconds are taken as that.
    std::wstring Duration(bool longForm) const;
    std::wstring DurationWithRounding(bool longForm) const;

    // The phrase of the largest part, its numbers in plain decimal digits: the localized text
    // of idHM with "%1$@" the hours and "%2$@" the minutes when there are hours, else idM
    // with the minutes, else idS with the seconds. Each text must use all its placeholders.
    static std::wstring BuildDurationString(std::uint32_t hours, std::uint32_t minutes,
                                            std::uint32_t seconds, const win::ResourceId_t& idHM,
                                            const win::ResourceId_t& idM,
                                            const win::ResourceId_t& idS);

private:
    double mSeconds;
};

template <> struct OptionalStoresInternally<TimeSpan_t> : std::true_type
{
};
} // namespace glo
