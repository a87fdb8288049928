/*
 * Hands out the usage settings, the analytics key, the database path and the privacy statement's
 * address. The address is put together on each call; the other functions keep their object in a
 * local static, so callers share one instance and its first construction is thread-safe.
 */
#include "USG/usg_Settings.h"

#include "WIN/win_Locale.h"
#include "WIN/win_SpecialFolders.h"

namespace usg
{
namespace
{
// Names both the settings sub-key and the cache folder, so a change here moves the database as
// well.
const wchar_t* const cRootKey = L"Analytics";
const wchar_t* const gcAllowAppAnalytics = L"AllowAppAnalytics";
const wchar_t* const gcPrivacyPolicyDefaultPrefix = L"https://www.orvelt.example/";
const wchar_t* const gcPrivacyPolicyPath =
    L"/site/products/home/products-and-applications-privacy-statement";
} // namespace

win::RegValue_t<bool>& AppAnalyticsReg()
{
    static win::RegValue_t<bool> value(win::SettingsKey(), gcAllowAppAnalytics, false);
    return value;
}

win::RegValue_t<std::wstring>& AppAnalyticsAppVersion()
{
    static win::RegValue_t<std::wstring> value(win::SettingsKey(), L"AppAnalyticsAppVersion",
                                               std::wstring());
    return value;
}

win::RegValue_t<bool>& AppAnalyticsPromptUser()
{
    static win::RegValue_t<bool> value(win::SettingsKey(), L"AppAnalyticsPrompt", true);
    return value;
}

win::RegValue_t<std::wstring>& AppAnalyticsMuidReg()
{
    static win::RegValue_t<std::wstring> value(win::SharedSettingsKey(), L"AppAnalyticsMuid",
                                               std::wstring());
    return value;
}

win::RegValue_t<std::wstring>& PrivacyPolicyUrlPrefixReg()
{
    static win::RegValue_t<std::wstring> value(win::SettingsKey(), L"PrivacyPolicyUrlPrefix",
                                               std::wstring(gcPrivacyPolicyDefaultPrefix));
    return value;
}

const win::RegKey_t& AnalyticsKey()
{
    static const win::RegKey_t key(win::SettingsKey(), cRootKey);
    return key;
}

void DeleteAnalyticsKey()
{
    static const win::RegKey_t settings(win::SettingsKey(), std::wstring());
    settings.DeleteSubKey(gcAllowAppAnalytics);
}

const std::wstring& DatabaseFilePath()
{
    // The file name is added without a separator, so the folder path has to end in one.
    static const std::wstring path = win::ApplicationCachePath(cRootKey) + L"AppUsage.db";
    return path;
}

std::wstring LocalizedPrivacyPolicyUrl()
{
    // The fixed path brings its own leading slash, so the language identifier is added bare.
    return PrivacyPolicyUrlPrefixReg().Get() + win::AppWinDotNetLangID() + gcPrivacyPolicyPath;
}
} // namespace usg
