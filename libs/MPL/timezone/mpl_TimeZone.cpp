/*
 * Answers what offset from UTC holds at a position and instant, and what daylight saving adds. The
 * public queries all end in Answer, which asks the calling thread's time-zone map first, opening
 * it on the first request. When the map gives no zone, the thread's strategy decides between an
 * exception and the computer's own zone, which System splits into standard offset and daylight
 * amount. Callers must look at fromSystem, since an answer from the computer carries no period;
 * Applies hides that difference for the offset queries.
 */
#include "MPL/timezone/mpl_TimeZone.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/factory/mpl_MapFactory.h"
#include "MPL/map/mpl_Map.h"
#include "MPL/timezone/mpl_TimeZoneMap.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_ReportError.h"
#include "WIN/win_CriticalSection.h"
#include "WIN/win_SpecialFolders.h"

#include <cstdint>
#include <limits>

namespace mpl
{
namespace
{
// The null test matters because localtime_r fails when the year does not fit the tm fields, and
// the offsets read later would then come from an empty structure.
std::tm ZoneLocalTm(std::time_t instant)
{
    std::tm broken{};
    if (localtime_r(&instant, &broken) == nullptr)
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"Local time of the instant");
    return broken;
}

// The range is tested while the value is still a double, because converting an out-of-range double
// to int is undefined.
int ZoneSeconds(double seconds)
{
    if (seconds < std::numeric_limits<std::int32_t>::min() ||
        seconds > std::numeric_limits<std::int32_t>::max())
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"Time-zone offset");
    return static_cast<int>(seconds);
}
} // namespace

// With one hour of daylight time on a standard offset of 3600, tm_gmtoff is 7200. Reading the wall
// clock as standard time gives the instant plus 3600, so dstOffset becomes 3600 and utcOffset 7200
// - 3600 = 3600.
void TimeZone_t::System(long time, int& utcOffset, int& dstOffset) const
{
    // Both parts as they were at the instant, not now: a zone whose standard offset has
    // changed since splits an older instant by the rules of its own time. The instant's local
    // form gives its whole offset and whether daylight time applied; its wall-clock time read
    // as standard time lies the daylight-saving amount later. The local form keeps its
    // daylight flag, so the hour repeated when summer time ends is read right.
    const auto instant = static_cast<std::time_t>(time);
    const std::tm local = ZoneLocalTm(instant);
    dstOffset = 0;
    if (local.tm_isdst > 0)
    {
        std::tm standard = local;
        standard.tm_isdst = 0;
        const std::time_t later = std::mktime(&standard);
        if (later == static_cast<std::time_t>(-1))
            throw glo::OutOfRange_t(__FILE__, __LINE__, L"Standard time of the instant");
        dstOffset = ZoneSeconds(std::difftime(later, instant));
    }
    utcOffset = ZoneSeconds(static_cast<double>(local.tm_gmtoff) - dstOffset);
}

// Defined here, where TimeZoneMap_t is a complete type; the header only declares it, and the
// unique_ptr member needs the full type to destroy the map.
TimeZone_t::State_t::State_t() = default;
TimeZone_t::State_t::~State_t() = default;

TimeZone_t::Answer_t TimeZone_t::Answer(const geo::Position_t& position, long time) const
{
    State_t& state = mStates.GetInstance();
    // Only an exception sets failedToOpen. A map that was made but is not open is made again at
    // the next request.
    if (!state.failedToOpen && (!state.map || !state.map->IsOpen()))
    {
        try
        {
            state.map = std::make_unique<TimeZoneMap_t>(
                MapFactory().OpenTimeZoneMap(win::AppResourcePathNonLocalized(L"omaptz.img")));
        }
        catch (...)
        {
            // Once per thread: the thread answers from the computer's zone from now on.
            glo::ReportCaughtException(__FILE__, __LINE__);
            state.failedToOpen = true;
        }
    }
    ZoneAnswer_t zone;
    // Find works in engine seconds, so the instant is converted on the way in and the period on
    // the way out. A period of 0 stays 0, which keeps "no period" recognisable to the callers.
    if (state.map && state.map->IsOpen() && state.map->Find(position, EngineTimeOf(time), zone))
    {
        Answer_t answer;
        answer.utcOffset = zone.utcOffset;
        answer.dstOffset = zone.dstOffset;
        answer.dstStart = static_cast<long>(UnixTimeOf(zone.dstStart));
        answer.dstEnd = static_cast<long>(UnixTimeOf(zone.dstEnd));
        return answer;
    }
    // Reached both when the map could not be opened and when it has no zone for this position and
    // time; the strategy treats the two alike.
    if (state.strategy == ThrowMapException)
        throw MapException_t(__FILE__, __LINE__, L"");
    Answer_t answer;
    answer.fromSystem = true;
    System(time, answer.utcOffset, answer.dstOffset);
    return answer;
}

// The computer's daylight amount is already 0 outside daylight time, so it can be added without a
// test. A map answer without a period has start and end 0, and the half-open test then fails for
// every time.
bool TimeZone_t::Applies(const Answer_t& answer, long time) const
{
    if (answer.fromSystem)
        return true;
    return answer.dstStart <= time && time < answer.dstEnd;
}

// The map's dstOffset is handed out even when the instant lies outside the period: a January
// request can return 3600 with a period that starts in March. Callers have to compare the time
// with the period themselves.
void TimeZone_t::GetUtcAndDstInfo(const geo::Position_t& position, long time, int& utcOffset,
                                  int& dstOffset, long& dstStart, long& dstEnd) const
{
    const Answer_t answer = Answer(position, time);
    utcOffset = answer.utcOffset;
    dstOffset = answer.dstOffset;
    if (!answer.fromSystem)
    {
        dstStart = answer.dstStart;
        dstEnd = answer.dstEnd;
    }
}

int TimeZone_t::OffsetFromUtcInSeconds(const geo::Position_t& position, long time) const
{
    const Answer_t answer = Answer(position, time);
    return answer.utcOffset + (Applies(answer, time) ? answer.dstOffset : 0);
}

// A caller should set dstOffset before the call, because it keeps its old value when a map zone's
// daylight time does not apply. The computer's zone does write it, with 0 outside daylight time.
void TimeZone_t::OffsetFromUtcInSeconds(const geo::Position_t& position, long time, int& utcOffset,
                                        int& dstOffset) const
{
    const Answer_t answer = Answer(position, time);
    utcOffset = answer.utcOffset;
    if (Applies(answer, time))
        dstOffset = answer.dstOffset;
}

// The wall time is first read as if it were UTC, then as standard time, and last corrected for
// daylight saving. At UTC-5, noon on 15 July gives 17:00 UTC, which lies in the period, so the
// result is 16:00 UTC. A wall time in the hour repeated at the end of the period is taken as
// standard time.
long TimeZone_t::LocalToUtcTime(const geo::Position_t& position, const std::tm& localTime) const
{
    std::tm copy = localTime;
    const long wall = static_cast<long>(timegm(&copy));
    const Answer_t standard = Answer(position, wall);
    const long u = wall - standard.utcOffset;
    // The first answer's daylight amount belongs to the wall time taken as an instant, which is
    // off by the zone's offset, so the computer's zone is asked again.
    if (standard.fromSystem)
    {
        // The daylight-saving amount of the instant read as standard time.
        const Answer_t at = Answer(position, u);
        return u - at.dstOffset;
    }
    if (standard.dstStart != 0 && standard.dstStart <= u && standard.dstEnd != 0 &&
        u < standard.dstEnd)
        return u - standard.dstOffset;
    return u;
}

// Positive when clocks at the second point are ahead: going from -18000 to 3600 gives 21600.
int TimeZone_t::TimeZoneChangeBetweenPointsInSeconds(const geo::Position_t& position1,
                                                     const geo::Position_t& position2, long time1,
                                                     long time2) const
{
    return OffsetFromUtcInSeconds(position2, time2) - OffsetFromUtcInSeconds(position1, time1);
}

TimeZone_t::MapErrorFallbackStrategy_t TimeZone_t::MapErrorFallbackStrategy() const
{
    return mStates.GetInstance().strategy;
}

// Changes the calling thread's strategy; threads that never set one keep UseSystemTimeZone.
void TimeZone_t::MapErrorFallbackStrategy(MapErrorFallbackStrategy_t strategy)
{
    mStates.GetInstance().strategy = strategy;
}

// The lock comes before the test because the pointer is a plain variable shared by the threads.
// The object is built under that lock at the first call.
TimeZone_t& TimeZone()
{
    static TimeZone_t* zone = nullptr;
    const win::SmartCriticalSection_t lock(glo::SingletonCriticalSection());
    if (zone == nullptr)
    {
        static TimeZone_t theTimeZone;
        zone = &theTimeZone;
    }
    return *zone;
}
} // namespace mpl
