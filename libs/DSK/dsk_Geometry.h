#pragma once
// The geometry of an image (sectors per track, heads, cylinders) and the geometries the
// planning walks through: from (1, 1, 1), cylinders grow to 1024, then sectors per track double
// up to 32 and then heads up to 256, each doubling restarting at 513 cylinders.

#include <cstdint>

namespace dsk
{
class Geometry_t
{
public:
    // (1, 1, 1).
    Geometry_t() = default;
    // Sectors per track or heads of 0 is a programming error (glo::Assert_t).
    Geometry_t(std::uint8_t sectorsPerTrack, std::uint16_t heads, std::uint16_t cylinders);

    std::uint8_t SectorsPerTrack() const { return mSectorsPerTrack; }
    std::uint16_t Heads() const { return mHeads; }
    std::uint16_t Cylinders() const { return mCylinders; }
    // Sectors per cylinder and in all, on their true values (no 16-bit product).
    std::uint32_t SectorsPerCylinder() const { return std::uint32_t{mSectorsPerTrack} * mHeads; }
    std::uint64_t Sectors() const { return std::uint64_t{SectorsPerCylinder()} * mCylinders; }

    // One step up or down the walk; glo::OutOfRange_t beyond (32, 256, 1024) or below (1, 1, 1).
    Geometry_t& operator++();
    Geometry_t& operator--();

    bool operator==(const Geometry_t&) const = default;

private:
    std::uint8_t mSectorsPerTrack = 1;
    std::uint16_t mHeads = 1;
    std::uint16_t mCylinders = 1;
};

// Largest image: 2^23 sectors (4 GiB).
inline constexpr std::uint32_t gcMaxDiskSectors = 8388608;

// The first geometry of the table (512 KiB to 4 GiB) with at least the given sectors; none is
// a programming error (glo::Assert_t).
Geometry_t BestGeometry(std::uint32_t sectors);
// The geometry of the walk with the most sectors not above bytes / 512; glo::OutOfRange_t
// below 512 bytes.
Geometry_t LargestGeometryFittingIn(std::uint32_t bytes);
} // namespace dsk
