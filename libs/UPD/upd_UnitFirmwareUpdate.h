#pragma once
// The unit update answer for one device product (a firmware update made of one region
// update per offered region file), and the query that asks the update server for them.

#include "UPD/UPDUNIT3/updunit3_Responses.h"
#include "UPD/upd_UnitProduct.h"

#include "GLO/glo_Optional.h"

#include <cstdint>
#include <string>
#include <vector>

namespace thr
{
class CancelRequested_t;
}

namespace xml
{
class OStream_t;
}

namespace upd
{
class ServerSession_t;

class UnitRegionUpdate_t
{
public:
    // The change description and the notes are kept percent-decoded ("%20" becomes a
    // blank), as received when they do not decode; the description is cut before the first
    // of the markers "(Brackwind)", "(for Brackwind)", "(region file only)" and "(ocd only)".
    explicit UnitRegionUpdate_t(const updunit3::Update_t& update);
    // Throws glo::OutOfRange_t for an empty description.
    updunit3::Update_t Xml() const;

    // Build type "Release", whatever the answer said.
    const UnitRegion_t& Region() const { return mRegion; }
    const glo::Optional_t<std::wstring>& AdditionalInfo() const { return mAdditionalInfo; }
    const glo::Optional_t<std::wstring>& ChangeDescription() const { return mChangeDescription; }
    const glo::Optional_t<std::wstring>& Notes() const { return mNotes; }
    // Kilobytes.
    std::uint32_t Size() const { return mSize; }
    // The MD5 sum.
    const glo::Optional_t<std::wstring>& Checksum() const { return mChecksum; }
    // The file's address, or its local path after MakeRegionPathsRelative.
    const std::wstring& Location() const { return mLocation; }
    void Location(const std::wstring& location) { mLocation = location; }
    const std::wstring& Description() const { return mDescription; }

private:
    UnitRegion_t mRegion;
    glo::Optional_t<std::wstring> mAdditionalInfo;
    glo::Optional_t<std::wstring> mChangeDescription;
    glo::Optional_t<std::wstring> mNotes;
    std::uint32_t mSize;
    glo::Optional_t<std::wstring> mChecksum;
    std::wstring mLocation;
    std::wstring mDescription;
};

class UnitFirmwareUpdate_t
{
public:
    // For the first product with the Response's part number; throws upd::InvalidResponse_t
    // when there is none.
    UnitFirmwareUpdate_t(const updunit3::Response_t& response,
                         const std::vector<UnitProduct_t>& products);

    const std::wstring& ProductName() const { return mProductName; }
    const std::wstring& PartNumber() const { return mPartNumber; }
    const std::wstring& LicenseLocation() const { return mLicenseLocation; }
    const glo::Optional_t<std::wstring>& AdditionalInfo() const { return mAdditionalInfo; }
    // VersionString() of the last update of region gcProductVersionRegion; "0.0" without one.
    const std::wstring& VersionString() const { return mVersionString; }
    // Kilobytes of all region updates.
    std::uint32_t ProductUpdatesSize() const { return mTotalSize; }
    const std::vector<UnitRegionUpdate_t>& RegionUpdates() const { return mRegionUpdates; }
    // The size in bytes as a display text.
    std::wstring ProductUpdatesSizeString() const;

    // Points every region update at a file in the folder: the part number followed by the
    // extension of the file its address names (".OCD"), or by nothing when that file has
    // no extension of one to eight ASCII letters or digits. A folder without a final "/" is
    // given one. Throws glo::OutOfRange_t for a part number the protocol refuses.
    void MakeRegionPathsRelative(const std::wstring& folder);
    // A unit update answer document with this one Response.
    void Write(xml::OStream_t& out) const;

private:
    std::wstring mProductName;
    std::wstring mPartNumber;
    std::wstring mLicenseLocation;
    glo::Optional_t<std::wstring> mAdditionalInfo;
    std::wstring mVersionString;
    std::uint32_t mTotalSize;
    std::vector<UnitRegionUpdate_t> mRegionUpdates;
};

// Asks the update server for every product, with its part number, its transfer type and its
// first region (build type "Release"); the firmware updates of the answer in its order.
// Every product must have a region, else glo::OutOfRange_t before anything is posted, as for
// a part number or transfer type the protocol refuses. Throws what the post throws, and
// upd::InvalidResponse_t for a Response that names no product.
std::vector<UnitFirmwareUpdate_t> GetFirmwareUpdates(ServerSession_t& session,
                                                     const std::vector<UnitProduct_t>& products,
                                                     const thr::CancelRequested_t& cancel);
} // namespace upd
