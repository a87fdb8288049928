#include "DSK/dsk_Disk.h"

#include "DSK/dsk_DiskImpl.h"
#include "DSK/dsk_PartNumber.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_ReportError.h"

#include <array>
#include <cstdio>

namespace dsk
{
namespace
{
constexpr std::uint16_t gcDiskMaxVersion = 255 * 100 + 99;
} // namespace

Disk_t::Disk_t(glo::SmartPtr_t<Media_t>& medium, std::size_t cacheBlocks,
               const Geometry_t& geometry, bool demo)
    : mImpl(std::make_unique<DiskImpl_t>(medium, cacheBlocks, geometry, demo))
{
}

Disk_t::Disk_t(glo::SmartPtr_t<Media_t>& medium, std::size_t cacheBlocks)
    : mImpl(std::make_unique<DiskImpl_t>(medium, cacheBlocks))
{
}

Disk_t::Disk_t(const Disk_t& other, glo::SmartPtr_t<Media_t>& medium)
    : mImpl(std::make_unique<DiskImpl_t>(other.Impl(), medium))
{
}

Disk_t::~Disk_t()
{
    if (!mImpl)
        return;
    try
    {
        mImpl->Flush();
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
    }
    // The partitions' caches report what they still cannot write.
    mImpl.reset();
}

DiskImpl_t& Disk_t::Impl() const
{
    glo::Assert(mImpl != nullptr, __FILE__, __LINE__);
    return *mImpl;
}

std::size_t Disk_t::PartitionCount() const
{
    return Impl().FirstSector().mPartitions.size();
}

Partition_t& Disk_t::CreatePartition(const std::wstring& label, const PartitionParams_t& params,
                                     bool rewritable)
{
    return Impl().CreatePartition(label, params, rewritable);
}

Partition_t& Disk_t::GetPartition(std::size_t index)
{
    return Impl().GetPartition(index);
}

const Partition_t& Disk_t::GetPartition(std::size_t index) const
{
    return Impl().GetPartition(index);
}

std::uint64_t Disk_t::Size() const
{
    return Impl().FirstSector().mHeader.mGeometry.Sectors();
}

std::uint64_t Disk_t::UnpartitionedSectors() const
{
    return Impl().UnpartitionedSectors();
}

std::wstring Disk_t::Date() const
{
    const std::tm utc = Impl().FirstSector().mHeader.mTime.Utc();
    return std::to_wstring(utc.tm_mon + 1) + L"/" + std::to_wstring(utc.tm_mday) + L"/" +
           std::to_wstring((utc.tm_year + 1900) % 100);
}

std::wstring Disk_t::Time() const
{
    const std::tm utc = Impl().FirstSector().mHeader.mTime.Utc();
    return std::to_wstring(utc.tm_hour) + L":" + std::to_wstring(utc.tm_min) + L":" +
           std::to_wstring(utc.tm_sec);
}

std::wstring Disk_t::Version() const
{
    const std::uint16_t version = Impl().FirstSector().mHeader.mVersion;
    wchar_t text[16];
    std::swprintf(text, sizeof text / sizeof text[0], L"%u.%02u", unsigned{version / 100u},
                  unsigned{version % 100u});
    return text;
}

void Disk_t::Version(std::uint16_t version)
{
    if (version > gcDiskMaxVersion)
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"Image version above 255.99");
    Impl().FirstSector().mHeader.mVersion = version;
    Impl().HeaderChanged();
}

std::wstring Disk_t::PartNumber() const
{
    return Impl().FirstSector().mHeader.mPartNumber;
}

void Disk_t::PartNumber(const std::wstring& partNumber)
{
    // Packing checks the text before the header takes it.
    std::array<std::uint8_t, gcPackedPartNumberSize> packed{};
    PackString(partNumber, packed.data());
    Impl().FirstSector().mHeader.mPartNumber = partNumber;
    Impl().HeaderChanged();
}

bool Disk_t::IsPreprogrammed() const
{
    return (Impl().FirstSector().mHeader.mFlags & ImageHeader_t::mcRewritable) == 0;
}

bool Disk_t::IsDemo() const
{
    return Impl().FirstSector().mHeader.mDemo;
}

std::wstring Disk_t::Pathname() const
{
    return Impl().Medium()->Name();
}

std::wstring Disk_t::Label() const
{
    return Impl().FirstSector().mBootRecord.mLabel;
}

glo::SmartPtr_t<Media_t> Disk_t::Media() const
{
    return Impl().Medium();
}

void Disk_t::PartitionMagic()
{
    Impl().PartitionMagic();
}

void Disk_t::Flush()
{
    Impl().Flush();
}

void Disk_t::Close()
{
    Impl().Flush();
    mImpl.reset();
}
} // namespace dsk
