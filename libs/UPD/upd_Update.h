#pragma once
// The answer of the PC update protocol for one part number, and the newest update file of it
// that this build of the application may install.

#include "UPD/UPDPC2/updpc2_Responses.h"

#include "GLO/glo_Optional.h"
#include "WIN/win_Version.h"

#include <cstdint>
#include <string>
#include <vector>

namespace xml
{
class OStream_t;
}

namespace upd
{
// One offered file, as an Update element gives it.
class UpdateFile_t
{
public:
    explicit UpdateFile_t(const updpc2::Update_t& update);
    // The Update element with the same values; throws glo::OutOfRange_t for a build type
    // that is none of the four.
    updpc2::Update_t Xml() const;

    const glo::Optional_t<std::wstring>& AdditionalInfo() const { return mAdditionalInfo; }
    // VersionMajor, VersionMinor, BuildMajor, BuildMinor.
    const win::Version_t& Version() const { return mVersion; }
    // Shown to the user as an HTML page.
    const std::wstring& ChangeDescriptionFile() const { return mChangeDescriptionFile; }
    // Kilobytes.
    std::uint32_t Size() const { return mSize; }
    // Where the file is downloaded from.
    const std::wstring& Location() const { return mLocation; }
    // "Internal", "Alpha", "Beta" or "Release".
    const std::wstring& BuildType() const { return mBuildType; }

    // Orders files by ascending version.
    struct CompareUpdateVersions_t
    {
        bool operator()(const UpdateFile_t& first, const UpdateFile_t& second) const;
    };

private:
    glo::Optional_t<std::wstring> mAdditionalInfo;
    win::Version_t mVersion;
    std::wstring mChangeDescriptionFile;
    std::uint32_t mSize = 0;
    std::wstring mLocation;
    std::wstring mBuildType;
};

class UpdateFilesList_t
{
public:
    UpdateFilesList_t() = default;
    explicit UpdateFilesList_t(const xml::Vector_t<updpc2::Update_t>& updates);

    // Appends the newest of the updates that the running application may install: a
    // "Release" file, or in a build that is not a release also a "Beta" file, strictly newer
    // than the application (win::AppMetaData()). Of equal highest versions the last in
    // document order is kept. Nothing when there is none.
    void Set(const xml::Vector_t<updpc2::Update_t>& updates);
    // Xml() of every file, in list order.
    xml::Vector_t<updpc2::Update_t> Xml() const;

    const std::vector<UpdateFile_t>& Files() const { return mFiles; }
    // Kilobytes of every file added.
    std::uint32_t TotalSize() const { return mTotalSize; }

private:
    std::vector<UpdateFile_t> mFiles;
    std::uint32_t mTotalSize = 0;
};

class Update_t
{
public:
    // For the running application's part number.
    explicit Update_t(const updpc2::Response_t& response);
    // Throws upd::InvalidResponse_t when the Response answers another part number (compared
    // exactly, letter case included).
    Update_t(const updpc2::Response_t& response, const std::wstring& partNumber);

    // The running application's.
    const std::wstring& ProductName() const { return mProductName; }
    const std::wstring& PartNumber() const { return mPartNumber; }
    // The version of the Response's first Update, whether or not its file was kept;
    // 0.0.0.0 without one.
    const win::Version_t& Version() const { return mVersion; }
    const glo::Optional_t<std::wstring>& AdditionalInfo() const { return mAdditionalInfo; }
    const UpdateFilesList_t& Updates() const { return mUpdates; }
    // Kilobytes.
    std::uint32_t ProductUpdatesSize() const { return mUpdates.TotalSize(); }
    // The size in bytes as a display text.
    std::wstring ProductUpdatesSizeString() const;

    // A PC update answer document with this one Response.
    void Write(xml::OStream_t& out) const;

private:
    std::wstring mProductName;
    std::wstring mPartNumber;
    win::Version_t mVersion;
    glo::Optional_t<std::wstring> mAdditionalInfo;
    UpdateFilesList_t mUpdates;
};
} // namespace upd
