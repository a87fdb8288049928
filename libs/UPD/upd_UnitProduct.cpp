#include "UPD/upd_UnitProduct.h"

#include "GLO/glo_Assert.h"

#include <cstdint>

namespace upd
{
namespace
{
void CheckTransferType(const std::wstring& transferType)
{
    glo::Assert(TransferTypeRule_t::Accepts(transferType), __FILE__, __LINE__);
}

std::wstring PartNumberOf(unsigned short productId)
{
    std::wstring digits = std::to_wstring(productId);
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), L'0');
    return L"006-B" + digits + L"-00";
}
} // namespace

UnitRegion_t::UnitRegion_t(unsigned char id, unsigned short versionMajor,
                           unsigned short versionMinor)
    : mId(id), mVersionMajor(versionMajor), mVersionMinor(versionMinor), mBuildType(L"Release")
{
}

win::Version_t UnitRegion_t::Version() const
{
    return win::Version_t(std::to_wstring(mVersionMajor) + L"." + std::to_wstring(mVersionMinor));
}

std::wstring UnitRegion_t::VersionString() const
{
    return Version().DeviceString();
}

updunit3::Region_t UnitRegion_t::CreateRegion() const
{
    updunit3::Region_t region;
    region.RegionId = updunit3::RegionId_t(static_cast<std::int8_t>(mId));
    region.Version.VersionMajor = UnsignedShort_t(mVersionMajor);
    region.Version.VersionMinor = UnsignedShort_t(mVersionMinor);
    region.Version.BuildType = updunit3::BuildType_t(mBuildType);
    return region;
}

UnitProduct_t::UnitProduct_t(const std::wstring& unitAlias, const std::wstring& productName,
                             unsigned short productId, const std::wstring& transferType)
    : UnitProduct_t(unitAlias, productName, PartNumberOf(productId), transferType)
{
}

UnitProduct_t::UnitProduct_t(const std::wstring& unitAlias, const std::wstring& productName,
                             const std::wstring& partNumber, const std::wstring& transferType)
    : mUnitAlias(unitAlias), mProductName(productName), mTransferType(transferType),
      mPartNumber(partNumber)
{
    CheckTransferType(transferType);
}

std::wstring UnitProduct_t::CreatePartNumber(unsigned short productId) const
{
    return PartNumberOf(productId);
}

void UnitProduct_t::AddRegion(const UnitRegion_t& region)
{
    mRegions.push_back(region);
}

const std::wstring& UnitProduct_t::PartNumber() const
{
    glo::Assert(!mPartNumber.empty(), __FILE__, __LINE__);
    return mPartNumber;
}

std::wstring UnitProduct_t::ProductVersionString() const
{
    for (const UnitRegion_t& region : mRegions)
        if (region.Id() == gcProductVersionRegion)
            return region.VersionString();
    return std::wstring();
}

updunit3::Request_t UnitProduct_t::CreateRequest() const
{
    xml::Vector_t<updunit3::Region_t> regions;
    for (const UnitRegion_t& region : mRegions)
        regions.push_back(region.CreateRegion());
    return updunit3::Request_t(updunit3::PartNumber_t(PartNumber()),
                               updunit3::TransferType_t(L"Card"), regions);
}
} // namespace upd
