#pragma once
// What application the program is: names, version, part number and build facts, built once
// from the application's information dictionary (win::AppInfo) and texts compiled in.

#include "WIN/win_StringTable.h"
#include "WIN/win_Version.h"

#include "GLO/glo_Optional.h"

#include <memory>
#include <string>

namespace win
{
struct AppMetaDataContainer_t
{
    std::wstring mProductName;
    std::wstring mInternalName;
    Version_t mVersion;
    std::wstring mPartNumber;
    std::wstring mBetaEmail;
    std::wstring mBuildDate;
    std::wstring mBuildTime;
    std::wstring mBuildUserId;
    std::wstring mClassNameGuid;
    // "Internal", "Alpha", "Beta" or "Release".
    std::wstring mBuildType;
    std::wstring mCopyright;
    std::wstring mRevision;
    bool mHasLocalModifications = false;
};

class AppMetaData_t
{
public:
    explicit AppMetaData_t(std::unique_ptr<const AppMetaDataContainer_t> container);

    const std::wstring& ProductName() const { return mData->mProductName; }
    const std::wstring& InternalName() const { return mData->mInternalName; }
    const Version_t& Version() const { return mData->mVersion; }
    const std::wstring& PartNumber() const { return mData->mPartNumber; }
    const std::wstring& BetaEmail() const { return mData->mBetaEmail; }
    const std::wstring& BuildDate() const { return mData->mBuildDate; }
    const std::wstring& BuildTime() const { return mData->mBuildTime; }
    const std::wstring& BuildUserId() const { return mData->mBuildUserId; }
    const std::wstring& ClassNameGuid() const { return mData->mClassNameGuid; }
    const std::wstring& BuildType() const { return mData->mBuildType; }
    const std::wstring& Copyright() const { return mData->mCopyright; }
    const bool& HasLocalModifications() const { return mData->mHasLocalModifications; }

    // «2.3.0» for a release, «2.3.0.7 Beta» otherwise.
    std::wstring FormattedVersion() const;
    // Build date and time of internal and alpha builds.
    glo::Optional_t<std::wstring> FormattedDateTime() const;
    // «(user)» of internal builds.
    glo::Optional_t<std::wstring> FormattedUserId() const;
    // Known for internal, alpha and beta builds.
    glo::Optional_t<std::wstring> Revision() const;

    bool IsBeta() const;
    // A release build type built by the user "SQA" (any case); with the user default
    // "AppTestReleaseBuild" set, every build.
    bool IsRelease() const;
    // "Release", or any type while "AppTestReleaseBuild" is set.
    static bool IsReleaseBuildType(const std::wstring& type);

private:
    std::unique_ptr<const AppMetaDataContainer_t> mData;
};

// The user default "AppTestReleaseBuild" (false when unset); the type is not looked at.
bool IsTestReleaseBuildType(const std::wstring& type);

// Reads a boolean user default by key. The settings store installs its reader at start-up;
// until then every user default reads as unset.
using UserDefaultFlagReader_t = bool (*)(const std::string& key);
void SetUserDefaultFlagReader(UserDefaultFlagReader_t reader);

// Filled from win::AppInfo().
std::unique_ptr<AppMetaDataContainer_t> CreateAppMetaData();
// Filled from the given information dictionary. A version text with a second blank-separated
// word other than "Internal", "Alpha" or "Beta" halts through glo::Assert.
std::unique_ptr<AppMetaDataContainer_t> CreateAppMetaData(const StringTable_t& info);

// Hands in the record that the first call of AppMetaData() takes instead of creating one;
// one handed in earlier and not yet taken is freed. Takes ownership.
void SetAppMetaDataContainer(AppMetaDataContainer_t* container);
// The process-wide metadata, built on the first call.
const AppMetaData_t& AppMetaData();

// The application's identifier («com.orvelt.Kelvane»), read once from win::AppInfo(). The
// first call must not race with another.
const std::wstring& MainBundleIdentifier();
// Replaces the identifier that later calls return.
void MainBundleIdentifier(const std::wstring& identifier);
} // namespace win
