#include "OCS/ocs_Registry.h"

#include "NET/net_Utilities.h"
#include "OCS/ocs_Utilities.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_DebugServer.h"

namespace ocs
{
namespace
{
// The hosts of our service environments.
constexpr wchar_t gcReleaseAdventureHost[] = L"https://adventures.orvelt.example";
constexpr wchar_t gcTestAdventureHost[] = L"https://adventures-test.orvelt.example";
constexpr wchar_t gcProductionRuzHost[] = L"https://ruz.orvelt.example";
constexpr wchar_t gcStagingRuzHost[] = L"https://ruz-staging.orvelt.example";
constexpr wchar_t gcInternalRuzHost[] = L"https://ruz-internal.orvelt.example";
constexpr wchar_t gcProductionBucket[] = L"https://objects.orvelt.example/adventures-production";
constexpr wchar_t gcStagingBucket[] = L"https://objects.orvelt.example/adventures-staging";
// The web sites the login window and the account menu open in the browser.
constexpr wchar_t gcAccountSite[] = L"https://my.orvelt.example";
constexpr wchar_t gcTidewickSite[] = L"https://tidewick.orvelt.example";

constexpr wchar_t gcRuzServlet[] = L"/RUZ/RUZServlet";

enum Build_t
{
    eReleaseBuild,
    eBetaBuild,
    eOtherBuild
};

// What a stored address must be to replace the default.
enum Trust_t
{
    eAnyAddress,
    // The account's credentials go to it (net::MayCarryCredentials).
    eCredentials,
    // Opened in the user's browser (IsWebPageAddress).
    eWebPage
};

struct EndpointSetting_t
{
    const wchar_t* mName;
    const wchar_t* mPath;
    // The hosts of release, beta and other builds.
    const wchar_t* mHosts[3];
    Trust_t mTrust;
};

// In the order of Registry_t::Endpoint_t.
const EndpointSetting_t gcEndpoints[] = {
    {L"RasterDownloadURL",
     gcRuzServlet,
     {gcProductionRuzHost, gcProductionRuzHost, gcStagingRuzHost},
     eAnyAddress},
    {L"AdventureCreateURL",
     L"/ocs-adventures/protected/create",
     {gcReleaseAdventureHost, gcReleaseAdventureHost, gcTestAdventureHost},
     eCredentials},
    {L"AdventureAuthURL",
     L"/ocs-file-share/protected/request_credentials",
     {gcReleaseAdventureHost, gcReleaseAdventureHost, gcTestAdventureHost},
     eCredentials},
    {L"AdventureFileUploadURL",
     L"/ocs-file-share/protected/upload",
     {gcReleaseAdventureHost, gcReleaseAdventureHost, gcTestAdventureHost},
     eCredentials},
    {L"AdventureSearchURL",
     L"/ocs-adventures/search",
     {gcReleaseAdventureHost, gcReleaseAdventureHost, gcTestAdventureHost},
     eAnyAddress},
    {L"AdventureFileDownloadURL",
     L"/adventures",
     {gcProductionBucket, gcProductionBucket, gcStagingBucket},
     eAnyAddress},
    {L"AdventureValidateTokensURL",
     L"/ocs-file-share/protected/fileUpload.jsp",
     {gcReleaseAdventureHost, gcReleaseAdventureHost, gcTestAdventureHost},
     eCredentials},
    {L"OcsFileShareListURL",
     L"/ocs-file-share/protected/list",
     {gcReleaseAdventureHost, gcReleaseAdventureHost, gcTestAdventureHost},
     eCredentials},
    {L"OcsFileShareDeleteURL",
     L"/ocs-file-share/protected/delete",
     {gcReleaseAdventureHost, gcReleaseAdventureHost, gcTestAdventureHost},
     eCredentials},
    {L"OcsFileShareUploadURL",
     L"/ocs-file-share/protected/upload",
     {gcReleaseAdventureHost, gcReleaseAdventureHost, gcTestAdventureHost},
     eCredentials},
    {L"OcsFileShareDownloadURL",
     L"/ocs-file-share/protected/download",
     {gcReleaseAdventureHost, gcReleaseAdventureHost, gcTestAdventureHost},
     eCredentials},
    {L"OcsTidewickURL",
     gcRuzServlet,
     {gcProductionRuzHost, gcStagingRuzHost, gcInternalRuzHost},
     eAnyAddress},
    // Release and beta builds use the staging host, the others production.
    {L"OcsFlightStatusURL",
     gcRuzServlet,
     {gcStagingRuzHost, gcStagingRuzHost, gcProductionRuzHost},
     eAnyAddress},
    {L"AccountHomePageURL", L"/", {gcAccountSite, gcAccountSite, gcAccountSite}, eWebPage},
    {L"TidewickHomePageURL", L"", {gcTidewickSite, gcTidewickSite, gcTidewickSite}, eWebPage},
};

Build_t BuildOf(const win::AppMetaData_t& application)
{
    if (application.IsRelease())
        return eReleaseBuild;
    return application.IsBeta() ? eBetaBuild : eOtherBuild;
}

} // namespace

Registry_t::Registry_t(const win::RegKey_t& key) : Registry_t(key, win::AppMetaData()) {}

Registry_t::Registry_t(const win::RegKey_t& key, const win::AppMetaData_t& application)
    : mProviderId(key, L"ProviderId"), mCloudEnabled(key, L"CloudEnabled", false)
{
    const Build_t build = BuildOf(application);
    for (int i = 0; i < eEndpointCount; ++i)
    {
        const EndpointSetting_t& setting = gcEndpoints[i];
        const std::wstring fallback = std::wstring(setting.mHosts[build]) + setting.mPath;
        const win::ConstRegValue_t<std::wstring> stored(key, setting.mName);
        mEndpoints[i] = stored.IsKnown() ? stored.Get() : fallback;
        if (stored.IsKnown() && setting.mTrust == eWebPage && !IsWebPageAddress(mEndpoints[i]))
        {
            win::DebugServer().PrintStr((L"ocs::Registry_t: the setting " +
                                         std::wstring(setting.mName) + L" is not https; " +
                                         fallback + L" is used instead.\n")
                                            .c_str());
            mEndpoints[i] = fallback;
        }
        if (stored.IsKnown() && setting.mTrust == eCredentials &&
            !net::MayCarryCredentials(mEndpoints[i]))
        {
            // Not the stored text: it may hold a user name and password.
            win::DebugServer().PrintStr((L"ocs::Registry_t: the setting " +
                                         std::wstring(setting.mName) +
                                         L" is neither https nor the loopback address; " +
                                         fallback + L" is used instead.\n")
                                            .c_str());
            mEndpoints[i] = fallback;
        }
    }
}

std::wstring Registry_t::RasterDownloadURL() const
{
    return mEndpoints[eRasterDownload];
}
std::wstring Registry_t::AdventuresURL() const
{
    return mEndpoints[eAdventureCreate];
}
std::wstring Registry_t::AdventuresAuthURL() const
{
    return mEndpoints[eAdventureAuth];
}
std::wstring Registry_t::AdventuresFileUploadURL() const
{
    return mEndpoints[eAdventureFileUpload];
}
std::wstring Registry_t::AdventuresSearchURL() const
{
    return mEndpoints[eAdventureSearch];
}
std::wstring Registry_t::AdventuresDownloadURL() const
{
    return mEndpoints[eAdventureFileDownload];
}
std::wstring Registry_t::AdventuresValidateTokensURL() const
{
    return mEndpoints[eAdventureValidateTokens];
}
std::wstring Registry_t::OcsFileShareListURL() const
{
    return mEndpoints[eFileShareList];
}
std::wstring Registry_t::OcsFileShareDeleteURL() const
{
    return mEndpoints[eFileShareDelete];
}
std::wstring Registry_t::OcsFileShareUploadURL() const
{
    return mEndpoints[eFileShareUpload];
}
std::wstring Registry_t::OcsFileShareDownloadURL() const
{
    return mEndpoints[eFileShareDownload];
}
std::wstring Registry_t::OcsTidewickURL() const
{
    return mEndpoints[eTidewick];
}
std::wstring Registry_t::OcsFlightStatusURL() const
{
    return mEndpoints[eFlightStatus];
}
std::wstring Registry_t::AccountHomePageURL() const
{
    return mEndpoints[eAccountHomePage];
}
std::wstring Registry_t::TidewickHomePageURL() const
{
    return mEndpoints[eTidewickHomePage];
}

bool Registry_t::CloudEnabled() const
{
    return mCloudEnabled.IsKnown() && mCloudEnabled.Get();
}

void Registry_t::CloudEnabled(bool enabled)
{
    mCloudEnabled.Set(enabled);
    mCloudEnabled.Flush();
}

Registry_t& Registry()
{
    static Registry_t registry(win::SettingsKey());
    return registry;
}
} // namespace ocs
