#include "UPD/upd_UnitFirmwareUpdate.h"

#include "UPD/upd_Exception.h"
#include "UPD/upd_ServerSession.h"

#include "NET/net_CommonUtilities.h"
#include "NET/net_Utilities.h"
#include "WIN/win_DiskSpace.h"
#include "WIN/win_WPath.h"

#include <algorithm>
#include <array>

namespace upd
{
namespace
{
constexpr std::size_t gcMaxExtensionLength = 8;

// Percent-decoded, the line breaks of a text of several lines kept; as received when it does
// not decode, so that a malformed escape never cuts it.
glo::Optional_t<std::wstring> Decoded(const xml::Optional_t<updunit3::NonEmptyString_t>& value)
{
    if (!value.IsKnown())
        return glo::Optional_t<std::wstring>();
    const std::wstring& text = value.Value().Value();
    const std::wstring decoded = net::UriDecodeParam(text, net::Controls_t::eLineBreaksKept);
    return decoded.empty() && !text.empty() ? text : decoded;
}

std::wstring Shortened(std::wstring description)
{
    for (const wchar_t* marker :
         std::array{L"(Brackwind)", L"(for Brackwind)", L"(region file only)", L"(ocd only)"})
    {
        const std::size_t at = description.find(marker);
        if (at != std::wstring::npos)
            description.erase(at);
    }
    return description;
}

// The extension, "." included, of the file an address names; empty for an address without
// one, or with one that is not one to eight ASCII letters or digits.
std::wstring Extension(const std::wstring& location)
{
    std::wstring host;
    std::wstring path;
    std::wstring file;
    std::wstring query;
    if (!net::CrackUrl(location, host, path, file, query))
        return std::wstring();
    const std::wstring extension = win::WPath_t(file).Extension();
    const bool plain = extension.size() >= 2 && extension.size() <= gcMaxExtensionLength + 1 &&
                       std::all_of(extension.begin() + 1, extension.end(),
                                   [](wchar_t c) {
                                       return (c >= L'0' && c <= L'9') ||
                                              (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
                                   });
    return plain ? extension : std::wstring();
}
} // namespace

UnitRegionUpdate_t::UnitRegionUpdate_t(const updunit3::Update_t& update)
    : mRegion(static_cast<unsigned char>(update.RequestedRegionId.Value()),
              update.Version.VersionMajor.Value(), update.Version.VersionMinor.Value()),
      mAdditionalInfo(OptionalText(update.AdditionalInfo)),
      mChangeDescription(Decoded(update.ChangeDescription)), mNotes(Decoded(update.Notes)),
      mSize(update.UpdateFile.Size.Value()), mChecksum(OptionalText(update.UpdateFile.MD5Sum)),
      mLocation(update.UpdateFile.Location.Value()),
      mDescription(Shortened(update.Description.Value()))
{
}

updunit3::Update_t UnitRegionUpdate_t::Xml() const
{
    updunit3::Version_t version;
    version.VersionMajor = UnsignedShort_t(mRegion.VersionMajor());
    version.VersionMinor = UnsignedShort_t(mRegion.VersionMinor());
    version.BuildType = updunit3::BuildType_t(mRegion.BuildType());
    return updunit3::Update_t(updunit3::NonEmptyString_t(mDescription),
                              updunit3::RegionId_t(static_cast<std::int8_t>(mRegion.Id())),
                              OptionalValue<String_t>(mAdditionalInfo), version,
                              OptionalValue<updunit3::NonEmptyString_t>(mChangeDescription),
                              OptionalValue<updunit3::NonEmptyString_t>(mNotes),
                              updunit3::DownloadFile_t(String_t(mLocation),
                                                       updunit3::KiloBytes_t(mSize),
                                                       OptionalValue<String_t>(mChecksum)));
}

UnitFirmwareUpdate_t::UnitFirmwareUpdate_t(const updunit3::Response_t& response,
                                           const std::vector<UnitProduct_t>& products)
    : mPartNumber(response.RequestedPartNumber.Value()),
      mLicenseLocation(response.LicenseLocation.Value()),
      mAdditionalInfo(OptionalText(response.AdditionalInfo)), mVersionString(L"0.0"), mTotalSize(0)
{
    const auto product = std::find_if(products.begin(), products.end(),
                                      [&](const UnitProduct_t& candidate)
                                      { return candidate.PartNumber() == mPartNumber; });
    if (product == products.end())
        throw InvalidResponse_t(__FILE__, __LINE__, mPartNumber, std::string(), std::string());
    mProductName = product->ProductName();
    for (const updunit3::Update_t& update : response.Update)
    {
        mRegionUpdates.emplace_back(update);
        const UnitRegion_t& region = mRegionUpdates.back().Region();
        mTotalSize += mRegionUpdates.back().Size();
        if (region.Id() == gcProductVersionRegion)
            mVersionString = region.VersionString();
    }
}

std::wstring UnitFirmwareUpdate_t::ProductUpdatesSizeString() const
{
    return win::FileSizeString(std::uint64_t{mTotalSize} * 1024U);
}

void UnitFirmwareUpdate_t::MakeRegionPathsRelative(const std::wstring& folder)
{
    // Part numbers hold no "/" and no ".": the paths stay in the folder.
    if (!PartNumberRule_t::Accepts(mPartNumber))
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    std::wstring prefix = folder;
    if (!prefix.empty() && prefix.back() != L'/')
        prefix += L'/';
    for (UnitRegionUpdate_t& update : mRegionUpdates)
        update.Location(prefix + mPartNumber + Extension(update.Location()));
}

void UnitFirmwareUpdate_t::Write(xml::OStream_t& out) const
{
    xml::Vector_t<updunit3::Update_t> updates;
    for (const UnitRegionUpdate_t& update : mRegionUpdates)
        updates.push_back(update.Xml());
    const updunit3::Response_t response(updunit3::PartNumber_t(mPartNumber),
                                        String_t(mLicenseLocation),
                                        OptionalValue<String_t>(mAdditionalInfo), updates);
    const updunit3::Responses_t document({response}, updunit3::gSchemaLocation,
                                         xml::OptXercesString_t());
    document.Write(out);
}

std::vector<UnitFirmwareUpdate_t> GetFirmwareUpdates(ServerSession_t& session,
                                                     const std::vector<UnitProduct_t>& products,
                                                     const thr::CancelRequested_t& cancel)
{
    xml::Vector_t<updunit3::Request_t> requests;
    for (const UnitProduct_t& product : products)
    {
        if (product.RegionList().empty())
            throw glo::OutOfRange_t(__FILE__, __LINE__,
                                    L"The product " + product.PartNumber() + L" has no region");
        const UnitRegion_t& first = product.RegionList().front();
        const UnitRegion_t region(first.Id(), first.VersionMajor(), first.VersionMinor());
        requests.emplace_back(updunit3::PartNumber_t(product.PartNumber()),
                              updunit3::TransferType_t(product.TransferType()),
                              xml::Vector_t<updunit3::Region_t>{region.CreateRegion()});
    }
    const updunit3::Responses_t answer = session.PostUpdateRequestsNoProgress(
        updunit3::Requests_t(requests, xml::OptXercesString_t(), xml::OptXercesString_t()), cancel);
    std::vector<UnitFirmwareUpdate_t> updates;
    for (const updunit3::Response_t& response : answer.Response)
        updates.emplace_back(response, products);
    return updates;
}
} // namespace upd
