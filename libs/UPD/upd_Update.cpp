#include "UPD/upd_Update.h"

#include "UPD/upd_Exception.h"

#include "WIN/win_AppMetaData.h"
#include "WIN/win_DiskSpace.h"

#include <algorithm>

namespace upd
{
namespace
{
win::Version_t MakeVersion(const updpc2::Version_t& version)
{
    return win::Version_t(std::to_wstring(version.VersionMajor.Value()) + L"." +
                          std::to_wstring(version.VersionMinor.Value()) + L"." +
                          std::to_wstring(version.BuildMajor.Value()) + L"." +
                          std::to_wstring(version.BuildMinor.Value()));
}

bool MayInstall(const UpdateFile_t& file)
{
    const win::AppMetaData_t& application = win::AppMetaData();
    const bool buildTypeAccepted =
        file.BuildType() == L"Release" || (!application.IsRelease() && file.BuildType() == L"Beta");
    return buildTypeAccepted && application.Version().LessThan(file.Version());
}
} // namespace

UpdateFile_t::UpdateFile_t(const updpc2::Update_t& update)
    : mAdditionalInfo(OptionalText(update.AdditionalInfo)), mVersion(MakeVersion(update.Version)),
      mChangeDescriptionFile(update.ChangeDescriptionFile.Value()),
      mSize(update.UpdateFile.Size.Value()), mLocation(update.UpdateFile.Location.Value()),
      mBuildType(update.Version.BuildType.Value())
{
}

updpc2::Update_t UpdateFile_t::Xml() const
{
    updpc2::Version_t version;
    version.VersionMajor = UnsignedShort_t(mVersion.Major());
    version.VersionMinor = UnsignedShort_t(mVersion.Minor());
    version.BuildMajor = UnsignedShort_t(mVersion.Build());
    version.BuildMinor = UnsignedShort_t(mVersion.Revision());
    version.BuildType = updpc2::BuildType_t(mBuildType);
    return updpc2::Update_t(
        OptionalValue<String_t>(mAdditionalInfo), version, String_t(mChangeDescriptionFile),
        updpc2::DownloadFile_t(String_t(mLocation), updpc2::KiloBytes_t(mSize)));
}

bool UpdateFile_t::CompareUpdateVersions_t::operator()(const UpdateFile_t& first,
                                                       const UpdateFile_t& second) const
{
    return first.Version().LessThan(second.Version());
}

UpdateFilesList_t::UpdateFilesList_t(const xml::Vector_t<updpc2::Update_t>& updates)
{
    Set(updates);
}

void UpdateFilesList_t::Set(const xml::Vector_t<updpc2::Update_t>& updates)
{
    std::vector<UpdateFile_t> acceptable;
    for (const updpc2::Update_t& update : updates)
    {
        UpdateFile_t file(update);
        if (MayInstall(file))
            acceptable.push_back(file);
    }
    if (acceptable.empty())
        return;
    std::stable_sort(acceptable.begin(), acceptable.end(), UpdateFile_t::CompareUpdateVersions_t());
    mFiles.push_back(acceptable.back());
    mTotalSize += acceptable.back().Size();
}

xml::Vector_t<updpc2::Update_t> UpdateFilesList_t::Xml() const
{
    xml::Vector_t<updpc2::Update_t> updates;
    for (const UpdateFile_t& file : mFiles)
        updates.push_back(file.Xml());
    return updates;
}

Update_t::Update_t(const updpc2::Response_t& response)
    : Update_t(response, win::AppMetaData().PartNumber())
{
}

Update_t::Update_t(const updpc2::Response_t& response, const std::wstring& partNumber)
{
    if (!response.Update.empty())
        mVersion = MakeVersion(response.Update.front().Version);
    const std::wstring& requested = response.RequestedPartNumber.Value();
    if (requested != partNumber)
        throw InvalidResponse_t(__FILE__, __LINE__, requested, std::string(), std::string());
    mPartNumber = requested;
    mProductName = win::AppMetaData().ProductName();
    mAdditionalInfo = OptionalText(response.AdditionalInfo);
    mUpdates.Set(response.Update);
}

std::wstring Update_t::ProductUpdatesSizeString() const
{
    return win::FileSizeString(std::uint64_t{ProductUpdatesSize()} * 1024U);
}

void Update_t::Write(xml::OStream_t& out) const
{
    const updpc2::Response_t response(updpc2::PartNumber_t(mPartNumber),
                                      OptionalValue<String_t>(mAdditionalInfo), mUpdates.Xml());
    const updpc2::Responses_t document({response}, updpc2::gSchemaLocation,
                                       xml::OptXercesString_t());
    document.Write(out);
}
} // namespace upd
