#include "OCS/ocs_Registry.h"

#include "GLO/glo_String.h"
#include "OCS/tests/ocs_TestSupport.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_RegistryUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// An application of the build type, built by the official build user for a release.
win::AppMetaData_t Application(const wchar_t* type)
{
    auto data = std::make_unique<win::AppMetaDataContainer_t>();
    data->mBuildType = type;
    data->mBuildUserId = L"SQA";
    data->mProductName = L"Kelvane";
    return win::AppMetaData_t(std::move(data));
}

// Each test keeps to a key of its own: the settings store lives as long as the process.
win::RegKey_t Key(const std::wstring& name)
{
    win::test::TestTree();
    return win::RegKey_t(win::SettingsKey(), L"OcsRegistryTest" + name);
}

void Store(const win::RegKey_t& key, const std::wstring& name, const std::wstring& value)
{
    win::RegistryUtils::SetRegistryValue(key.Hive(), key.Path(), name, value);
}

TEST(Registry, DefaultsFollowTheKindOfBuild)
{
    using Getter_t = std::wstring (ocs::Registry_t::*)() const;
    const std::wstring release = L"https://adventures.orvelt.example";
    const std::wstring test = L"https://adventures-test.orvelt.example";
    const std::wstring production = L"https://ruz.orvelt.example/RUZ/RUZServlet";
    const std::wstring staging = L"https://ruz-staging.orvelt.example/RUZ/RUZServlet";
    const struct
    {
        const char* what;
        Getter_t getter;
        std::wstring release;
        std::wstring beta;
        std::wstring other;
    } cases[] = {
        {"RasterDownloadURL", &ocs::Registry_t::RasterDownloadURL, production, production, staging},
        {"AdventuresURL", &ocs::Registry_t::AdventuresURL,
         release + L"/ocs-adventures/protected/create",
         release + L"/ocs-adventures/protected/create", test + L"/ocs-adventures/protected/create"},
        {"AdventuresAuthURL", &ocs::Registry_t::AdventuresAuthURL,
         release + L"/ocs-file-share/protected/request_credentials",
         release + L"/ocs-file-share/protected/request_credentials",
         test + L"/ocs-file-share/protected/request_credentials"},
        {"AdventuresFileUploadURL", &ocs::Registry_t::AdventuresFileUploadURL,
         release + L"/ocs-file-share/protected/upload",
         release + L"/ocs-file-share/protected/upload", test + L"/ocs-file-share/protected/upload"},
        {"AdventuresSearchURL", &ocs::Registry_t::AdventuresSearchURL,
         release + L"/ocs-adventures/search", release + L"/ocs-adventures/search",
         test + L"/ocs-adventures/search"},
        {"AdventuresDownloadURL", &ocs::Registry_t::AdventuresDownloadURL,
         L"https://objects.orvelt.example/adventures-production/adventures",
         L"https://objects.orvelt.example/adventures-production/adventures",
         L"https://objects.orvelt.example/adventures-staging/adventures"},
        {"AdventuresValidateTokensURL", &ocs::Registry_t::AdventuresValidateTokensURL,
         release + L"/ocs-file-share/protected/fileUpload.jsp",
         release + L"/ocs-file-share/protected/fileUpload.jsp",
         test + L"/ocs-file-share/protected/fileUpload.jsp"},
        {"OcsFileShareListURL", &ocs::Registry_t::OcsFileShareListURL,
         release + L"/ocs-file-share/protected/list", release + L"/ocs-file-share/protected/list",
         test + L"/ocs-file-share/protected/list"},
        {"OcsFileShareDeleteURL", &ocs::Registry_t::OcsFileShareDeleteURL,
         release + L"/ocs-file-share/protected/delete",
         release + L"/ocs-file-share/protected/delete", test + L"/ocs-file-share/protected/delete"},
        {"OcsFileShareUploadURL", &ocs::Registry_t::OcsFileShareUploadURL,
         release + L"/ocs-file-share/protected/upload",
         release + L"/ocs-file-share/protected/upload", test + L"/ocs-file-share/protected/upload"},
        {"OcsFileShareDownloadURL", &ocs::Registry_t::OcsFileShareDownloadURL,
         release + L"/ocs-file-share/protected/download",
         release + L"/ocs-file-share/protected/download",
         test + L"/ocs-file-share/protected/download"},
        {"OcsTidewickURL", &ocs::Registry_t::OcsTidewickURL, production, staging,
         L"https://ruz-internal.orvelt.example/RUZ/RUZServlet"},
        {"OcsFlightStatusURL", &ocs::Registry_t::OcsFlightStatusURL, staging, staging, production},
        {"AccountHomePageURL", &ocs::Registry_t::AccountHomePageURL, L"https://my.orvelt.example/",
         L"https://my.orvelt.example/", L"https://my.orvelt.example/"},
        {"TidewickHomePageURL", &ocs::Registry_t::TidewickHomePageURL,
         L"https://tidewick.orvelt.example", L"https://tidewick.orvelt.example",
         L"https://tidewick.orvelt.example"},
    };
    const win::RegKey_t key = Key(L"Defaults");
    const ocs::Registry_t releaseBuild(key, Application(L"Release"));
    const ocs::Registry_t betaBuild(key, Application(L"Beta"));
    const ocs::Registry_t otherBuild(key, Application(L"Internal"));
    for (const auto& c : cases)
    {
        EXPECT_EQ((releaseBuild.*c.getter)(), c.release) << c.what;
        EXPECT_EQ((betaBuild.*c.getter)(), c.beta) << c.what;
        EXPECT_EQ((otherBuild.*c.getter)(), c.other) << c.what;
    }
}

TEST(Registry, StoredAddressesWinButCredentialsGoOnlyOverHttpsOrToTheLoopback)
{
    const win::RegKey_t key = Key(L"Stored");
    Store(key, L"AdventureSearchURL", L"http://search.orvelt.example/s");
    Store(key, L"AdventureCreateURL", L"https://other.orvelt.example/create");
    Store(key, L"AdventureAuthURL", L"http://evil.example/steal");
    Store(key, L"AdventureValidateTokensURL", L"http://127.0.0.1:8443/validate");
    Store(key, L"OcsFileShareListURL", L"https://user:pw@other.orvelt.example/list");
    Store(key, L"OcsFileShareDeleteURL", L"http://[::1]:8443/delete");
    Store(key, L"RasterDownloadURL", L"");
    for (const wchar_t* type : {L"Release", L"Internal"})
    {
        const ocs::Registry_t registry(key, Application(type));
        EXPECT_EQ(registry.AdventuresSearchURL(), L"http://search.orvelt.example/s");
        EXPECT_EQ(registry.AdventuresURL(), L"https://other.orvelt.example/create");
        EXPECT_EQ(registry.AdventuresValidateTokensURL(), L"http://127.0.0.1:8443/validate");
        EXPECT_EQ(registry.OcsFileShareDeleteURL(), L"http://[::1]:8443/delete");
        EXPECT_EQ(registry.RasterDownloadURL(), L"");
    }
    const ocs::Registry_t registry(key, Application(L"Release"));
    EXPECT_EQ(registry.AdventuresAuthURL(),
              L"https://adventures.orvelt.example/ocs-file-share/protected/request_credentials");
    EXPECT_EQ(registry.OcsFileShareListURL(),
              L"https://adventures.orvelt.example/ocs-file-share/protected/list");
    const std::string log = ocs::test::DebugLog();
    EXPECT_NE(log.find("ocs::Registry_t: the setting AdventureAuthURL is neither https nor the "
                       "loopback address; https://adventures.orvelt.example/ocs-file-share/"
                       "protected/request_credentials is used instead.\n"),
              std::string::npos);
    EXPECT_EQ(log.find("user:pw@other"), std::string::npos);

    // Read once: a change of the settings waits for the next start.
    Store(key, L"AdventureCreateURL", L"https://third.orvelt.example/create");
    EXPECT_EQ(registry.AdventuresURL(), L"https://other.orvelt.example/create");
}

// The browser is given https pages only: no other scheme, not even the loopback address.
TEST(Registry, WebPagesAreTakenFromTheSettingsOnlyWhenHttps)
{
    const win::RegKey_t key = Key(L"WebPages");
    const std::wstring home = L"https://my.orvelt.example/";
    const struct
    {
        std::wstring stored;
        std::wstring taken;
    } cases[] = {
        {L"https://account.orvelt.example/start", L"https://account.orvelt.example/start"},
        {L"HTTPS://account.orvelt.example", L"HTTPS://account.orvelt.example"},
        {L"http://account.orvelt.example/", home},
        {L"http://127.0.0.1:8443/", home},
        {L"file:///etc/passwd", home},
        {L"javascript:alert(1)", home},
        {L"https://user:pw@account.orvelt.example/", home},
        {L"https:///no-host", home},
        {L"", home},
    };
    for (const auto& c : cases)
    {
        Store(key, L"AccountHomePageURL", c.stored);
        EXPECT_EQ(ocs::Registry_t(key, Application(L"Release")).AccountHomePageURL(), c.taken)
            << glo::Utf8(c.stored);
    }
    EXPECT_NE(ocs::test::DebugLog().find("ocs::Registry_t: the setting AccountHomePageURL is not "
                                         "https; https://my.orvelt.example/ is used instead.\n"),
              std::string::npos);
}

TEST(Registry, CloudEnabledIsWrittenFalseAtFirstAndKeepsWhatIsSet)
{
    const win::RegKey_t key = Key(L"Cloud");
    EXPECT_FALSE(key.ValueExists(L"CloudEnabled"));
    ocs::Registry_t registry(key, Application(L"Release"));
    EXPECT_TRUE(key.ValueExists(L"CloudEnabled"));
    EXPECT_FALSE(registry.CloudEnabled());
    registry.CloudEnabled(true);
    EXPECT_TRUE(registry.CloudEnabled());
    EXPECT_TRUE(ocs::Registry_t(key, Application(L"Internal")).CloudEnabled());
    EXPECT_FALSE(key.ValueExists(L"ProviderId"));
}
} // namespace
