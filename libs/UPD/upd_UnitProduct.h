#pragma once
// The device side of the update client: a device product (a device model by its part
// number, with its software regions) and one region with the version installed in it.

#include "UPD/UPDUNIT3/updunit3_Requests.h"

#include "WIN/win_Version.h"

#include <string>
#include <vector>

namespace upd
{
// Its version stands for the software version of the whole product.
inline constexpr unsigned char gcProductVersionRegion = 14;

class UnitRegion_t
{
public:
    // Build type "Release".
    UnitRegion_t(unsigned char id, unsigned short versionMajor, unsigned short versionMinor);

    unsigned char Id() const { return mId; }
    unsigned short VersionMajor() const { return mVersionMajor; }
    unsigned short VersionMinor() const { return mVersionMinor; }
    const std::wstring& BuildType() const { return mBuildType; }
    // major.minor.0.0
    win::Version_t Version() const;
    // The major version, ".", the minor version with at least two digits: 2.60, 3.05, 4.100.
    std::wstring VersionString() const;
    // The Region element; an id above 127 is written as its signed byte (200 as -56).
    updunit3::Region_t CreateRegion() const;

private:
    unsigned char mId;
    unsigned short mVersionMajor;
    unsigned short mVersionMinor;
    std::wstring mBuildType;
};

class UnitProduct_t
{
public:
    // The transfer type must be "Serial", "USB" or "Card" (glo::Assert). The part number is
    // CreatePartNumber(productId).
    UnitProduct_t(const std::wstring& unitAlias, const std::wstring& productName,
                  unsigned short productId, const std::wstring& transferType);
    UnitProduct_t(const std::wstring& unitAlias, const std::wstring& productName,
                  const std::wstring& partNumber, const std::wstring& transferType);

    // "006-B", the id in decimal with at least four digits, "-00": 006-B0042-00. Ids from
    // 10000 on give six characters between the hyphens, which no request accepts.
    std::wstring CreatePartNumber(unsigned short productId) const;
    void AddRegion(const UnitRegion_t& region);

    const std::wstring& UnitAlias() const { return mUnitAlias; }
    const std::wstring& ProductName() const { return mProductName; }
    const std::wstring& TransferType() const { return mTransferType; }
    const std::vector<UnitRegion_t>& RegionList() const { return mRegions; }
    // Must not be empty (glo::Assert).
    const std::wstring& PartNumber() const;
    // VersionString() of the first region gcProductVersionRegion; empty without one.
    std::wstring ProductVersionString() const;
    // A request for every region, in list order, with the transfer type "Card" whatever the
    // product's own. Throws glo::OutOfRange_t for a part number the protocol refuses.
    updunit3::Request_t CreateRequest() const;

private:
    std::wstring mUnitAlias;
    std::wstring mProductName;
    std::wstring mTransferType;
    std::vector<UnitRegion_t> mRegions;
    std::wstring mPartNumber;
};
} // namespace upd
