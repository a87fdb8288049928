/*
 * Converts positions, angles, times and dates between the engine's integer units and radians,
 * clock fields or calendar fields. Each public converter reads its direction code, casts the two
 * untyped pointers to match and leaves the arithmetic to the helpers in the unnamed namespace. The
 * angle converters share one truncating and wrapping step towards semicircles, while dates count
 * days in four-year cycles from 1990. UTL_cnvt_tbl collects the converters behind one function
 * type. No state is kept between calls.
 */
#include "UNT/MDB/core/mdb_Conversions.h"

#include "GEO/geo_MapEngineTypes.h"
#include "GEO/geo_Semicircle.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr float gcCnvtRadiansPerSemicircleF = static_cast<float>(geo::gcRadiansPerSemicircle);
constexpr float gcCnvtSemicirclesPerRadianF = static_cast<float>(geo::gcSemicirclesPerRadian);
constexpr float gcCnvtPiF = static_cast<float>(geo::gcPi);
constexpr float gcCnvtTwoPiF = static_cast<float>(geo::gcTwoPi);
constexpr std::int32_t gcCnvtMaxSpan = 117964799;  // 32767:59:59
constexpr std::int32_t gcCnvtMinSpan = -117964800; // -32768:00:00
constexpr std::int32_t gcCnvtSecondsPerDay = 86400;
// 1461 days of 86,400 seconds: three years of 365 days and one of 366.
constexpr std::uint32_t gcCnvtSecondsPer4Years = 126230400;
// Days before each month of a common year; the leap day is added or taken out by the callers.
constexpr std::uint16_t gcCnvtDaysBefore[] = {0,   31,  59,  90,  120, 151,
                                              181, 212, 243, 273, 304, 334};

// Truncated toward zero and wrapped into 32 bits.
std::int32_t CnvtToSemicircles(double value)
{
    // Casting a NaN or an infinity to an integer would be undefined.
    if (!std::isfinite(value))
        return 0;
    // The remainder lies within one turn either side of 0, so the cast to 64 bits is defined and
    // the unsigned cast does the wrapping: 3,000,000,000 becomes -1,294,967,296, and exactly 2^31
    // becomes -2^31.
    const double turns = std::fmod(std::trunc(value), 4294967296.0);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(turns)));
}

// Moves the lower end of the range to the upper: -2^31 semicircles gives -pi, returned as +pi. One
// added turn is enough because 32-bit semicircles never reach below -pi.
template <typename Real_t> Real_t CnvtWrap(Real_t radians, Real_t pi, Real_t twoPi)
{
    return radians <= -pi ? radians + twoPi : radians;
}

bool CnvtIsLeap4(std::uint32_t year)
{
    return year % 4 == 0;
}

// The hours are stored in 16 bits, so the caller must first bring the seconds into the span limits
// or into one day.
void CnvtSecondsToTime(time_type* time, std::int32_t seconds)
{
    // Floor division: the sign goes to the hours, minutes and seconds stay 0 to 59.
    std::int32_t hours = seconds / 3600;
    std::int32_t rest = seconds % 3600;
    if (rest < 0)
    {
        rest += 3600;
        --hours;
    }
    time->hours = static_cast<std::int16_t>(hours);
    time->minutes = static_cast<std::uint8_t>(rest / 60);
    time->seconds = static_cast<std::uint8_t>(rest % 60);
}

std::uint32_t CnvtDateToSeconds(const date_type* date)
{
    if (date->year == 1989 && date->month == 12 && date->day == 31)
        return 0;
    if (date->year < 1990 || date->month < 1 || date->month > 12)
        return 0;
    // Whole cycles are multiplied out, so the loop below runs at most three times.
    const std::uint32_t cycles = (date->year - 1990u) / 4;
    std::uint32_t days = 1461 * cycles;
    for (std::uint32_t year = 1990 + 4 * cycles; year < date->year; ++year)
        days += CnvtIsLeap4(year) ? 366 : 365;
    days += gcCnvtDaysBefore[date->month - 1];
    if (CnvtIsLeap4(date->year) && date->month > 2)
        ++days;
    // The day of the month is added without subtracting 1, which makes 1 January 1990 day 1 and
    // leaves day 0 for 31 December 1989.
    days += date->day;
    return days * static_cast<std::uint32_t>(gcCnvtSecondsPerDay);
}

void CnvtSecondsToDate(date_type* date, std::uint32_t seconds)
{
    std::uint32_t year = 1990 + 4 * (seconds / gcCnvtSecondsPer4Years);
    std::uint32_t day = (seconds / gcCnvtSecondsPerDay) % 1461;
    // Day 366 of a leap year also enters the loop and leaves it as day 0 of the next year. Day
    // 1096 of the first cycle goes to 731, 366 and then 0 with the year at 1993, which the next
    // test turns into 31 December 1992.
    while (day > 365)
    {
        day -= CnvtIsLeap4(year) ? 366 : 365;
        ++year;
    }
    if (day == 0)
    {
        *date = {12, 31, static_cast<std::uint16_t>(year - 1)};
        return;
    }
    // From 29 February (day 60) on, a leap year is moved back one day to fit the common-year
    // table. Day 61 becomes 60 and is found as 1 March; day 60 becomes 59, found as 28 February
    // and put right below.
    const bool shifted = CnvtIsLeap4(year) && day >= 60;
    if (shifted)
        --day;
    std::uint8_t month = 1;
    while (month < 12 && gcCnvtDaysBefore[month] < day)
        ++month;
    std::uint32_t dayOfMonth = day - gcCnvtDaysBefore[month - 1];
    // 29 February, shifted onto the 28th.
    if (shifted && month == 2 && dayOfMonth == 28)
        dayOfMonth = 29;
    *date = {month, static_cast<std::uint8_t>(dayOfMonth), static_cast<std::uint16_t>(year)};
}
} // namespace

int utl_cnvt_posn(void* target, void* source, std::uint32_t, std::uint32_t direction)
{
    if (direction == 1)
    {
        const auto* position = static_cast<const scposn_type*>(source);
        const double radians[2] = {position->lat * geo::gcRadiansPerSemicircle,
                                   position->lon * geo::gcRadiansPerSemicircle};
        std::memcpy(target, radians, sizeof radians);
        return 1;
    }
    // Both doubles are copied out before the target is written, and memcpy asks no alignment of
    // the caller's buffer.
    double radians[2];
    std::memcpy(radians, source, sizeof radians);
    auto* position = static_cast<scposn_type*>(target);
    position->lat = CnvtToSemicircles(radians[0] * geo::gcSemicirclesPerRadian);
    position->lon = CnvtToSemicircles(radians[1] * geo::gcSemicirclesPerRadian);
    return 1;
}

int utl_cnvt_sc(void* target, void* source, std::uint32_t, std::uint32_t direction)
{
    if (direction == 1)
    {
        *static_cast<std::int32_t*>(target) =
            CnvtToSemicircles(*static_cast<const float*>(source) * gcCnvtSemicirclesPerRadianF);
        return 1;
    }
    // A float holds 24 significant bits, so large semicircle values lose their lowest bits here
    // and do not come back exactly.
    const float radians =
        static_cast<float>(*static_cast<const std::int32_t*>(source)) * gcCnvtRadiansPerSemicircleF;
    *static_cast<float*>(target) = CnvtWrap(radians, gcCnvtPiF, gcCnvtTwoPiF);
    return 1;
}

// The direction is the third argument here and the fourth in the other converters; the shared
// function type does not show the difference.
int utl_cnvt_sc_drad(void* target, void* source, std::uint32_t direction, std::uint32_t)
{
    if (direction == 4)
    {
        *static_cast<std::int32_t*>(target) =
            CnvtToSemicircles(*static_cast<const double*>(source) * geo::gcSemicirclesPerRadian);
        return 1;
    }
    const double radians = *static_cast<const std::int32_t*>(source) * geo::gcRadiansPerSemicircle;
    *static_cast<double*>(target) = CnvtWrap(radians, geo::gcPi, geo::gcTwoPi);
    return 1;
}

int utl_cnvt_time_type(void* time, void* seconds, std::uint32_t timeOfDay, std::uint32_t direction)
{
    auto* t = static_cast<time_type*>(time);
    auto* s = static_cast<std::int32_t*>(seconds);
    if (direction != 1)
    {
        *s =
            static_cast<std::int32_t>(std::int64_t{t->hours} * 3600 + t->minutes * 60 + t->seconds);
        return 1;
    }
    std::int32_t value = *s;
    int result = 1;
    if (timeOfDay == 1)
    {
        // The remainder keeps the sign of the dividend, so -1 stays -1 and becomes 86,399 by the
        // addition below.
        value %= gcCnvtSecondsPerDay;
        if (value < 0)
            value += gcCnvtSecondsPerDay;
    }
    else if (value > gcCnvtMaxSpan || value < gcCnvtMinSpan)
    {
        value = value > gcCnvtMaxSpan ? gcCnvtMaxSpan : gcCnvtMinSpan;
        result = 0;
    }
    CnvtSecondsToTime(t, value);
    return result;
}

int utl_cnvt_date_type(void* date, void* seconds, std::uint32_t, std::uint32_t direction)
{
    auto* d = static_cast<date_type*>(date);
    auto* s = static_cast<std::uint32_t*>(seconds);
    if (direction == 1)
        CnvtSecondsToDate(d, *s);
    else
        *s = CnvtDateToSeconds(d);
    return 1;
}

// The order is fixed: a caller that picks an entry by its index would get another converter if
// entries moved.
const UTL_cnvt_tbl_entry_type UTL_cnvt_tbl[5] = {
    {utl_cnvt_posn, {0, 0, 0}}, {utl_cnvt_time_type, {0, 0, 0}}, {utl_cnvt_date_type, {0, 0, 0}},
    {utl_cnvt_sc, {0, 0, 0}},   {utl_cnvt_sc_drad, {0, 0, 0}},
};
