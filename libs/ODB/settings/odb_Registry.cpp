/*
 * Loads the library's settings and turns the stored speed threshold from text into a number. The
 * constructor ties each value to its key and default, the threshold is parsed once on demand, and
 * Registry hands out the one shared object.
 */
#include "ODB/settings/odb_Registry.h"

#include <charconv>
#include <cmath>

namespace odb
{
namespace
{
constexpr double gcDefaultThreshold = 0.25;

// The whole text as a decimal number; from_chars never looks at the process locale.
double ParseThreshold(const std::wstring& text)
{
    std::string narrow;
    for (const wchar_t c : text)
    {
        // Checked before the cast, which could otherwise cut a wide character down to a digit:
        // 0x0131 would become 0x31, a "1".
        if (c < 0x20 || c > 0x7E)
            return gcDefaultThreshold;
        narrow.push_back(static_cast<char>(c));
    }
    double value = 0;
    const char* end = narrow.data() + narrow.size();
    const auto [last, error] = std::from_chars(narrow.data(), end, value);
    // Text left over after the number, as in "1.5 m", gives the default. from_chars also accepts
    // "inf" and "nan", hence the test for a finite value.
    if (error != std::errc() || last != end || narrow.empty() || !std::isfinite(value))
        return gcDefaultThreshold;
    return value;
}
} // namespace

Registry_t::Registry_t(const win::RegKey_t& appKey)
    : mWaypointKey(appKey, L"Waypoint"), mWaypointPreferences(mWaypointKey),
      mMovingSpeedThreshold(appKey, L"MovingSpeedThreshold", std::wstring(L"0.25")),
      mSegmentHandling(appKey, L"SegmentHandling", eJoinSegments)
{
}

double Registry_t::MovingSpeedThreshold() const
{
    // An exception leaving the lambda would keep the flag unset and reach the caller, so a failed
    // refresh is caught inside.
    std::call_once(mThresholdOnce,
                   [this]
                   {
                       try
                       {
                           mMovingSpeedThreshold.Refresh();
                       }
                       catch (const win::RegException_t&)
                       {
                           // The text read at construction stays.
                       }
                       mThreshold = mMovingSpeedThreshold.IsKnown()
                                        ? ParseThreshold(mMovingSpeedThreshold.Get())
                                        : gcDefaultThreshold;
                   });
    return mThreshold;
}

Registry_t& Registry()
{
    static Registry_t registry(win::SettingsKey());
    return registry;
}
} // namespace odb
