#pragma once
// The settings of the geographic database library: the waypoint preferences under
// "Waypoint", the moving-speed threshold and the track segment handling, both under the
// application settings key. Every value exists in the settings after construction.

#include "ODB/settings/odb_WaypointPreferences.h"
#include "WIN/win_RegKey.h"
#include "WIN/win_RegValue.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace odb
{
// How the segments of a GPX track become tracks.
enum SegmentHandling_t : std::int32_t
{
    // Joined into one track.
    eJoinSegments = 0,
    // One track per segment.
    eSplitSegments = 1,
    // One track that keeps its segments and is never defragmented.
    eKeepSegments = 2
};

class Registry_t
{
public:
    // The values below the given application key.
    explicit Registry_t(const win::RegKey_t& appKey);

    WaypointPreferences_t& WaypointPreferences() { return mWaypointPreferences; }
    // Metres per second below which track time counts as stopped: the stored text read whole
    // as a decimal number in the "C" locale, else 0.25. Worked out on the first call (from any
    // thread) and kept: a later change of the setting counts from the next start.
    double MovingSpeedThreshold() const;
    SegmentHandling_t SegmentHandling() const { return mSegmentHandling.Get(); }
    // Stores the value.
    void SegmentHandling(SegmentHandling_t handling)
    {
        mSegmentHandling.Set(handling);
        mSegmentHandling.Flush();
    }

private:
    win::RegKey_t mWaypointKey;
    WaypointPreferences_t mWaypointPreferences;
    win::RegValue_t<std::wstring> mMovingSpeedThreshold;
    win::RegValue_t<SegmentHandling_t> mSegmentHandling;
    mutable std::once_flag mThresholdOnce;
    mutable double mThreshold = 0;
};

// The process-wide settings on win::SettingsKey(), built on the first call from any thread.
Registry_t& Registry();
} // namespace odb
