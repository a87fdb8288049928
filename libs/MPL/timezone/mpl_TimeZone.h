#pragma once
// The time zone at a position: the offset of local standard time from UTC, the daylight-saving
// amount and period, from the time-zone map "omaptz.img" among the application's resources,
// else from the computer's own time zone (docs/map-library.md). One service for the process;
// every thread has its own state: its time-zone map, whether that failed to open, and what to
// do when it answers nothing.

#include "THR/thr_ThreadLocalCache.h"

#include "GEO/geo_Position.h"

#include <ctime>
#include <memory>

namespace mpl
{
class TimeZoneMap_t;

class TimeZone_t
{
public:
    enum MapErrorFallbackStrategy_t
    {
        UseSystemTimeZone = 0,
        ThrowMapException = 1,
    };

    struct State_t
    {
        State_t();
        ~State_t();
        // The time-zone map with its four most recent zone areas.
        std::unique_ptr<TimeZoneMap_t> map;
        bool failedToOpen = false;
        MapErrorFallbackStrategy_t strategy = UseSystemTimeZone;
    };

    // Seconds; the period [dstStart, dstEnd) in seconds since 1970. From the computer's zone
    // the period is left as the caller had it. mpl::MapException_t (empty text) when the map
    // answers nothing under ThrowMapException; glo::OutOfRange_t for an instant the system's
    // time functions cannot convert or an offset beyond 32 bits.
    void GetUtcAndDstInfo(const geo::Position_t& position, long time, int& utcOffset,
                          int& dstOffset, long& dstStart, long& dstEnd) const;
    // The UTC offset, plus the daylight-saving amount when it applies at the instant.
    int OffsetFromUtcInSeconds(const geo::Position_t& position, long time) const;
    // Stores the UTC offset, and the daylight-saving amount only when it applies.
    void OffsetFromUtcInSeconds(const geo::Position_t& position, long time, int& utcOffset,
                                int& dstOffset) const;
    // The instant of a local date and time at the position.
    long LocalToUtcTime(const geo::Position_t& position, const std::tm& localTime) const;
    int TimeZoneChangeBetweenPointsInSeconds(const geo::Position_t& position1,
                                             const geo::Position_t& position2, long time1,
                                             long time2) const;

    MapErrorFallbackStrategy_t MapErrorFallbackStrategy() const;
    void MapErrorFallbackStrategy(MapErrorFallbackStrategy_t strategy);

private:
    // One zone's answer and whether it came from the computer's zone, whose daylight-saving
    // amount is the one at the instant asked.
    struct Answer_t
    {
        int utcOffset = 0;
        int dstOffset = 0;
        long dstStart = 0;
        long dstEnd = 0;
        bool fromSystem = false;
    };
    Answer_t Answer(const geo::Position_t& position, long time) const;
    bool Applies(const Answer_t& answer, long time) const;
    // The computer's standard offset and daylight-saving amount at the instant.
    void System(long time, int& utcOffset, int& dstOffset) const;

    thr::ThreadLocalCache_t<State_t> mStates;
};

TimeZone_t& TimeZone();
} // namespace mpl
