#pragma once
// The addresses of the connected-services endpoints: settings values directly under the
// settings key, read once when the registry is made, each with a default of our own service
// environments chosen by the kind of build (release and beta builds: the release environment,
// other builds: the test environment). An endpoint that receives the account's credentials is
// taken from the settings only when it is https with a host, or http to 127.0.0.1 or ::1;
// otherwise its default stands and the debug log says so.
#include "WIN/win_RegKey.h"
#include "WIN/win_RegValue.h"

#include <array>
#include <string>

namespace win
{
class AppMetaData_t;
}

namespace ocs
{
class Registry_t
{
public:
    // The kind of build is the application's (win::AppMetaData()) unless given.
    explicit Registry_t(const win::RegKey_t& key);
    Registry_t(const win::RegKey_t& key, const win::AppMetaData_t& application);

    std::wstring RasterDownloadURL() const;
    // Signed-in requests of the adventure service.
    std::wstring AdventuresURL() const;
    // The token address.
    std::wstring AdventuresAuthURL() const;
    std::wstring AdventuresFileUploadURL() const;
    // Anonymous requests of the adventure service.
    std::wstring AdventuresSearchURL() const;
    std::wstring AdventuresDownloadURL() const;
    // The token validation address.
    std::wstring AdventuresValidateTokensURL() const;
    std::wstring OcsFileShareListURL() const;
    std::wstring OcsFileShareDeleteURL() const;
    std::wstring OcsFileShareUploadURL() const;
    std::wstring OcsFileShareDownloadURL() const;
    std::wstring OcsTidewickURL() const;
    std::wstring OcsFlightStatusURL() const;
    // The web pages opened in the user's browser, taken from the settings only when https with
    // a host: the account service's home page, and the marine community service's site (no
    // slash at the end; its pages are paths below it).
    std::wstring AccountHomePageURL() const;
    std::wstring TidewickHomePageURL() const;

    // False until set (written so when the registry finds no value); stored at once.
    bool CloudEnabled() const;
    void CloudEnabled(bool enabled);

private:
    enum Endpoint_t
    {
        eRasterDownload,
        eAdventureCreate,
        eAdventureAuth,
        eAdventureFileUpload,
        eAdventureSearch,
        eAdventureFileDownload,
        eAdventureValidateTokens,
        eFileShareList,
        eFileShareDelete,
        eFileShareUpload,
        eFileShareDownload,
        eTidewick,
        eFlightStatus,
        eAccountHomePage,
        eTidewickHomePage,
        eEndpointCount
    };

    // What each getter returns, fixed when the registry is made.
    std::array<std::wstring, eEndpointCount> mEndpoints;
    // Read only: nothing in the system uses it.
    win::ConstRegValue_t<unsigned short> mProviderId;
    win::RegValue_t<bool> mCloudEnabled;
};

// The registry on win::SettingsKey(), made on first use.
Registry_t& Registry();
} // namespace ocs
