#include "GLO/glo_GpsTime.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_TimeSpan.h"

#include <limits>

namespace glo
{
const Time_t& GpsEpoch()
{
    static const Time_t epoch(1989, 12, 31, 0, 0, 0);
    return epoch;
}

// The range of Time_t keeps the difference below 2^32.
GpsTime_t::GpsTime_t(const Time_t& time) : mCount(0)
{
    if (time < GpsEpoch())
        throw OutOfRange_t(__FILE__, __LINE__, std::wstring());
    mCount = static_cast<std::uint32_t>(time.Get() - GpsEpoch().Get());
}

GpsTime_t::operator Optional_t<Time_t>() const
{
    if (mCount == gcUnknownZero || mCount == gcUnknownHalf || mCount == gcUnknownAll)
        return Optional_t<Time_t>();
    const std::uint32_t last =
        static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max() - GpsEpoch().Get());
    if (mCount > last)
        return Optional_t<Time_t>();
    Time_t time = GpsEpoch();
    time += TimeSpan_t(mCount);
    return time;
}
} // namespace glo
