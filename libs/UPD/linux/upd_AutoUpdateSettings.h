#pragma once
// What the self-update keeps between runs: the download page named in its messages, the
// key that update packages are signed with, and the three user defaults of a download.

#include <optional>
#include <string>

namespace upd
{
// The setting "UpdateDownloadPage" of the maker's local-machine key; the neutral default
// when it is missing.
std::wstring DownloadPageUrl();

// The PEM public key (Ed25519) of this build (the CMake cache variable
// KELVANE_UPDATE_PUBLIC_KEY); empty when none was given: then nothing is ever installed.
const std::string& BuildUpdatePublicKey();

// The folder updates are downloaded to (win::ApplicationCachePath("SoftwareUpdates")).
std::wstring DownloadFolder();

// "UpdateDownloadComplete", "UpdateDownloadFilename" and "UpdateVersion" under the user's
// settings key (win::SettingsKey()).
void SetUpdateDownloadComplete(bool complete);
bool UpdateDownloadComplete();
void SetUpdateDownloadFilename(const std::wstring& path);
std::optional<std::wstring> UpdateDownloadFilename();
void SetUpdateVersion(const std::wstring& version);
std::optional<std::wstring> UpdateVersion();
// Removes the complete flag and the file name.
void ClearUpdateDownload();
} // namespace upd
