/*
 * Builds the record of names, version and build facts that the whole program shares.
 * CreateAppMetaData fills a container from the information dictionary and the compiled-in texts,
 * deriving the build type from the version text, and AppMetaData() freezes one container for the
 * life of the process. A container handed in through SetAppMetaDataContainer is used only when it
 * arrives before that first call. The formatting methods then decide by build type how much detail
 * to show, while the test-release flag is read afresh through an installable reader.
 */
#include "WIN/win_AppMetaData.h"

#include "WIN/win_AppInfo.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_NoCaseCompare.h"
#include "GLO/glo_String.h"

#include <atomic>

namespace win
{
namespace
{
// The build facts; the official builds are made by the user "sqa".
constexpr char cBuildDate[] = __DATE__;
// Both texts are fixed when this source file is compiled, so rebuilding other files alone leaves
// them unchanged.
constexpr char cBuildTime[] = __TIME__;
constexpr char cBuildUserId[] = "sqa";

const std::wstring gcInternal = L"Internal";
const std::wstring gcAlpha = L"Alpha";
const std::wstring gcBeta = L"Beta";
const std::wstring gcRelease = L"Release";

// Null until a reader is installed; atomic, so installing one may overlap with a read on another
// thread.
std::atomic<UserDefaultFlagReader_t> gUserDefaultFlagReader{nullptr};

bool TestReleaseBuild()
{
    // Loaded once, so that the null test and the call use the same pointer.
    const UserDefaultFlagReader_t reader = gUserDefaultFlagReader.load();
    return reader && reader("AppTestReleaseBuild");
}

std::wstring Entry(const StringTable_t& info, const wchar_t* key)
{
    // A missing key gives the empty text, so callers can't tell it from an empty entry.
    const auto found = info.find(key);
    return found == info.end() ? std::wstring() : found->second;
}

std::unique_ptr<AppMetaDataContainer_t>& Holder()
{
    // Constructed on first use, so that a record can be handed in even while other files' statics
    // are being initialised.
    static std::unique_ptr<AppMetaDataContainer_t> holder;
    return holder;
}

std::wstring& Identifier()
{
    static std::wstring identifier;
    return identifier;
}
} // namespace

AppMetaData_t::AppMetaData_t(std::unique_ptr<const AppMetaDataContainer_t> container)
    : mData(std::move(container))
{
}

std::wstring AppMetaData_t::FormattedVersion() const
{
    const Version_t& v = Version();
    std::wstring text = std::to_wstring(v.Major()) + L'.' + std::to_wstring(v.Minor()) + L'.' +
                        std::to_wstring(v.Build());
    if (BuildType() != gcRelease)
        text += L'.' + std::to_wstring(v.Revision()) + L' ' + BuildType();
    return text;
}

glo::Optional_t<std::wstring> AppMetaData_t::FormattedDateTime() const
{
    if (BuildType() == gcInternal || BuildType() == gcAlpha)
        return BuildDate() + L' ' + BuildTime();
    return glo::Optional_t<std::wstring>();
}

glo::Optional_t<std::wstring> AppMetaData_t::FormattedUserId() const
{
    if (BuildType() == gcInternal)
        return L'(' + BuildUserId() + L')';
    return glo::Optional_t<std::wstring>();
}

glo::Optional_t<std::wstring> AppMetaData_t::Revision() const
{
    if (BuildType() == gcInternal || BuildType() == gcAlpha || BuildType() == gcBeta)
        return mData->mRevision;
    return glo::Optional_t<std::wstring>();
}

bool AppMetaData_t::IsBeta() const
{
    return BuildType() == gcBeta;
}

bool AppMetaData_t::IsRelease() const
{
    return IsReleaseBuildType(BuildType()) && glo::WNoCaseEqualTo_t()(BuildUserId(), L"SQA");
}

bool AppMetaData_t::IsReleaseBuildType(const std::wstring& type)
{
    return type == gcRelease || IsTestReleaseBuildType(type);
}

bool IsTestReleaseBuildType(const std::wstring&)
{
    return TestReleaseBuild();
}

void SetUserDefaultFlagReader(UserDefaultFlagReader_t reader)
{
    gUserDefaultFlagReader.store(reader);
}

std::unique_ptr<AppMetaDataContainer_t> CreateAppMetaData()
{
    return CreateAppMetaData(AppInfo());
}

std::unique_ptr<AppMetaDataContainer_t> CreateAppMetaData(const StringTable_t& info)
{
    auto data = std::make_unique<AppMetaDataContainer_t>();
    data->mBuildDate = glo::wstring(cBuildDate, gcEncodingAscii);
    data->mBuildTime = glo::wstring(cBuildTime, gcEncodingAscii);
    // The flag is sampled here once, whereas IsReleaseBuildType asks for it at every call.
    data->mBuildUserId = TestReleaseBuild() ? L"SQA" : glo::wstring(cBuildUserId, gcEncodingAscii);
    data->mProductName = Entry(info, gcInfoProductName);
    data->mInternalName = Entry(info, gcInfoInternalName);

    const std::wstring version = Entry(info, gcInfoVersion);
    data->mVersion = StringToVersion(version);
    const std::size_t blank = version.find(L' ');
    if (blank != std::wstring::npos)
        data->mBuildType = version.substr(blank + 1, version.find(L' ', blank + 1) - blank - 1);
    if (data->mBuildType != gcInternal && data->mBuildType != gcAlpha && data->mBuildType != gcBeta)
    {
        // Only a version text without a blank may become a release; a trailing blank fails here
        // too, although the word after it is empty.
        glo::Assert(data->mBuildType.empty() && blank == std::wstring::npos, __FILE__, __LINE__);
        data->mBuildType = gcRelease;
    }

    data->mPartNumber = Entry(info, gcInfoPartNumber);
    data->mCopyright = Entry(info, gcInfoCopyright);
    return data;
}

void SetAppMetaDataContainer(AppMetaDataContainer_t* container)
{
    Holder().reset(container);
}

const AppMetaData_t& AppMetaData()
{
    // The static's initialiser runs once, even with concurrent first calls. A container handed in
    // later stays in the holder and is not looked at.
    static const AppMetaData_t instance(Holder() ? std::move(Holder()) : CreateAppMetaData());
    return instance;
}

const std::wstring& MainBundleIdentifier()
{
    std::wstring& identifier = Identifier();
    // Empty means "not read yet": without an entry in the dictionary the search is repeated at
    // each call.
    if (identifier.empty())
        identifier = Entry(AppInfo(), gcInfoIdentifier);
    return identifier;
}

void MainBundleIdentifier(const std::wstring& identifier)
{
    MainBundleIdentifier();
    // Assigns to the same string that the reading overload returns by reference, so references
    // obtained earlier show the new text too.
    Identifier() = identifier;
}
} // namespace win
