/*
 * Reads and writes the few values the self-update keeps in the settings store, so that a download
 * finished in one run can be installed in a later one. The user's values share the key from
 * win::SettingsKey(); the texts pass through Text and SetText, while the complete flag is a single
 * binary byte. The download page comes from the local-machine key instead and is not written here.
 */
#include "UPD/linux/upd_AutoUpdateSettings.h"

#include "UPD/upd_UpdatePublicKey.h"
#include "WIN/win_RegException.h"
#include "WIN/win_RegKey.h"
#include "WIN/win_RegValue.h"
#include "WIN/win_RegistryUtils.h"
#include "WIN/win_SpecialFolders.h"

#include <cstdint>

namespace upd
{
namespace
{
constexpr wchar_t gcDefaultDownloadPage[] = L"https://www.orvelt.example/downloads/";
constexpr wchar_t gcDownloadComplete[] = L"UpdateDownloadComplete";
constexpr wchar_t gcDownloadFilename[] = L"UpdateDownloadFilename";
constexpr wchar_t gcVersion[] = L"UpdateVersion";

std::optional<std::wstring> Text(const wchar_t* name)
{
    const win::RegKey_t& key = win::SettingsKey();
    std::wstring text;
    if (!win::RegistryUtils::GetRegistryValue(key.Hive(), key.Path(), name, text))
        return std::nullopt;
    return text;
}

void SetText(const wchar_t* name, const std::wstring& text)
{
    const win::RegKey_t& key = win::SettingsKey();
    win::RegistryUtils::SetRegistryValue(key.Hive(), key.Path(), name, text);
}
} // namespace

std::wstring DownloadPageUrl()
{
    // Without the key the default page is returned before any value is looked up.
    if (win::OrveltLocalMachineKeyExists())
    {
        const win::ConstRegValue_t<std::wstring> value(win::OrveltLocalMachineKey(),
                                                       L"UpdateDownloadPage");
        if (value.IsKnown())
            return value.Get();
    }
    return gcDefaultDownloadPage;
}

const std::string& BuildUpdatePublicKey()
{
    static const std::string key(gcUpdatePublicKey);
    return key;
}

std::wstring DownloadFolder()
{
    return win::ApplicationCachePath(L"SoftwareUpdates");
}

void SetUpdateDownloadComplete(bool complete)
{
    const std::uint8_t value = complete ? 1 : 0;
    win::SettingsKey().SetBinaryValue(gcDownloadComplete, &value, sizeof(value));
}

bool UpdateDownloadComplete()
{
    std::uint8_t value = 0;
    try
    {
        // Exactly one non-zero byte counts as complete; another length or a registry exception
        // reads as false, so a doubtful entry means no finished download.
        return win::SettingsKey().GetBinaryValue(gcDownloadComplete, &value, sizeof(value)) ==
                   sizeof(value) &&
               value != 0;
    }
    catch (const win::RegException_t&)
    {
        return false;
    }
}

void SetUpdateDownloadFilename(const std::wstring& path)
{
    SetText(gcDownloadFilename, path);
}

std::optional<std::wstring> UpdateDownloadFilename()
{
    return Text(gcDownloadFilename);
}

void SetUpdateVersion(const std::wstring& version)
{
    SetText(gcVersion, version);
}

std::optional<std::wstring> UpdateVersion()
{
    return Text(gcVersion);
}

void ClearUpdateDownload()
{
    // UpdateVersion is not removed; the next finished download overwrites it.
    win::SettingsKey().Delete(gcDownloadComplete);
    win::SettingsKey().Delete(gcDownloadFilename);
}
} // namespace upd
