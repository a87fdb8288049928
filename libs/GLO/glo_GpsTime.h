#pragma once
// Device time: an unsigned 32-bit count of seconds since the device epoch,
// 1989-12-31 00:00:00 UTC, as devices and their files keep it.

#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"

#include <cstdint>

namespace glo
{
// The device epoch, 631,065,600 seconds after 1970.
const Time_t& GpsEpoch();

class GpsTime_t
{
public:
    // Counts that mean "unknown".
    static constexpr std::uint32_t gcUnknownZero = 0;
    static constexpr std::uint32_t gcUnknownHalf = 0x7FFFFFFF;
    static constexpr std::uint32_t gcUnknownAll = 0xFFFFFFFF;

    // A stored count, as read from a device or a file.
    explicit GpsTime_t(std::uint32_t count = gcUnknownZero) : mCount(count) {}
    // Throws OutOfRange_t for a time before the epoch.
    explicit GpsTime_t(const Time_t& time);

    std::uint32_t Count() const { return mCount; }

    // Unknown for the three unknown counts and for counts beyond the last Time_t
    // (1,516,418,047 is 2038-01-19 03:14:07 UTC).
    operator Optional_t<Time_t>() const;

    // The count as one unsigned 32-bit little-endian word of a binary stream (bin::istream,
    // bin::ostream); a short read fails the stream and keeps the count. Templates, because
    // the binary streams build on this library.
    template <class IStream> IStream& Read(IStream& in)
    {
        in >> mCount;
        return in;
    }
    template <class OStream> OStream& Write(OStream& out) const
    {
        out << mCount;
        return out;
    }

private:
    std::uint32_t mCount;
};
} // namespace glo
