#include "DSK/dsk_Geometry.h"

#include "GLO/glo_Assert.h"

#include <array>

namespace dsk
{
namespace
{
constexpr std::uint16_t gcGeometryTopCylinders = 1024;
constexpr std::uint16_t gcGeometryRestartCylinders = 513;
constexpr std::uint8_t gcGeometryTopSectorsPerTrack = 32;
constexpr std::uint16_t gcGeometryTopHeads = 256;
} // namespace

Geometry_t::Geometry_t(std::uint8_t sectorsPerTrack, std::uint16_t heads, std::uint16_t cylinders)
    : mSectorsPerTrack(sectorsPerTrack), mHeads(heads), mCylinders(cylinders)
{
    glo::Assert(sectorsPerTrack != 0 && heads != 0, __FILE__, __LINE__);
}

Geometry_t& Geometry_t::operator++()
{
    if (mCylinders < gcGeometryTopCylinders)
        ++mCylinders;
    else if (mSectorsPerTrack < gcGeometryTopSectorsPerTrack)
    {
        mSectorsPerTrack = static_cast<std::uint8_t>(mSectorsPerTrack * 2);
        mCylinders = gcGeometryRestartCylinders;
    }
    else if (mHeads < gcGeometryTopHeads)
    {
        mHeads = static_cast<std::uint16_t>(mHeads * 2);
        mCylinders = gcGeometryRestartCylinders;
    }
    else
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"No larger disk geometry");
    return *this;
}

Geometry_t& Geometry_t::operator--()
{
    if (mCylinders >= 2)
        --mCylinders;
    else if (mSectorsPerTrack >= 2)
    {
        mSectorsPerTrack = static_cast<std::uint8_t>(mSectorsPerTrack / 2);
        mCylinders = gcGeometryTopCylinders;
    }
    else if (mHeads >= 2)
    {
        mHeads = static_cast<std::uint16_t>(mHeads / 2);
        mCylinders = gcGeometryTopCylinders;
    }
    else
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"No smaller disk geometry");
    return *this;
}

Geometry_t BestGeometry(std::uint32_t sectors)
{
    static const std::array<Geometry_t, 18> table = {
        Geometry_t(4, 16, 16),    Geometry_t(4, 16, 32),     Geometry_t(8, 16, 24),
        Geometry_t(8, 16, 32),    Geometry_t(16, 16, 20),    Geometry_t(16, 16, 24),
        Geometry_t(16, 16, 28),   Geometry_t(16, 16, 32),    Geometry_t(32, 16, 32),
        Geometry_t(32, 16, 64),   Geometry_t(32, 16, 128),   Geometry_t(32, 16, 256),
        Geometry_t(32, 16, 512),  Geometry_t(32, 16, 1024),  Geometry_t(32, 32, 1024),
        Geometry_t(32, 64, 1024), Geometry_t(32, 128, 1024), Geometry_t(32, 256, 1024)};
    for (const Geometry_t& geometry : table)
    {
        if (geometry.Sectors() >= sectors)
            return geometry;
    }
    throw glo::Assert_t(__FILE__, __LINE__);
}

Geometry_t LargestGeometryFittingIn(std::uint32_t bytes)
{
    const std::uint64_t wanted = bytes / 512;
    Geometry_t geometry;
    if (bytes >= 1024)
    {
        while (geometry.Sectors() < wanted)
            ++geometry;
    }
    if (geometry.Sectors() > wanted)
        --geometry;
    return geometry;
}
} // namespace dsk
