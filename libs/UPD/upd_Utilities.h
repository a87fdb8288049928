#pragma once
// Where the update servlets live, the local update files, part-number variants, the
// update-check rule, the removal of left-over update files and the download-time estimate.
//
// The local files lie in the folder "Orvelt Software Updates" of the application's private
// temporary folder (win::AppTempPath()), never in a shared one.

#include "GLO/glo_Time.h"

#include <cstdint>
#include <string>
#include <vector>

namespace upd
{
// Each read afresh under the maker's local-machine key, and only when that key exists; the
// default when the key or the value is missing.
// "UpdateUrlPath", default "support/": the prefix of every servlet path, with its "/".
std::wstring FilePath();
// "UpdatePCUpdateServletName", default "PCSoftwareUpdate.jsp".
std::wstring PCUpdateServletName();
// "BrackwindServletName", default "BKSoftwareUpdate.jsp".
std::wstring BrackwindServletName();
// "MarineUpdaterServletName", default "unitSoftwareUpdate.jsp".
std::wstring MarineUpdaterServletName();

// The local paths. The folders on the way are made when missing, and each path operation
// throws upd::UpdateFailure_t when they cannot be made, or for a name that is not a plain
// file name (one with a "/", "." or "..").
// The update folder + name.
std::wstring LocalSoftwareUpdatePath(const std::wstring& name);
// The update folder + product name + ".exe"; computed once.
const std::wstring& LocalSoftwareUpdatePath();
// The update folder + product name + ".udr", the saved update answer; computed once.
const std::wstring& LocalSoftwareUpdateResponsePath();
// The update folder + product name + "/".
std::wstring LocalFirmwareFolder();
// The firmware folder + name.
std::wstring LocalFirmwareUpdatePath(const std::wstring& name);
// The firmware folder + name + ".udr".
std::wstring LocalFirmwareUpdateResponsePath(const std::wstring& name);
// The update folder + "Update.RGN"; computed once.
const std::wstring& LocalFirmwareUpdatePath();

// The part number without its last suffix-length characters, followed by the suffix; a
// suffix longer than the part number is appended to the whole part number.
std::wstring AdjustPartNumber(const std::wstring& partNumber, const std::wstring& suffix);
// The operating-system variants of a part number. Linux has none: the part number alone
// (docs/update.md).
std::vector<std::wstring> OSPartNumbers(const std::wstring& partNumber);

// True when "LastCheckForUpdate" of upd::Registry() is unknown or lies at least one day
// (86,400 seconds) before now; false for a time in the future.
bool IsTimeForSoftwareUpdate();
bool IsTimeForSoftwareUpdate(const glo::Time_t& now);

// The time the download of that many kilobytes takes at 32,768 bytes a second (fast) or
// 4,608, as the long duration text of the "GLO" string table.
std::wstring GetEstimatedDownloadTimeString(std::uint32_t kiloBytes, bool fast);

// Starts nothing on this platform; 0.
int StartInstaller(const std::wstring& path);

// Each removes the file at the path when one is there and never throws.
void RemoveOldSoftwareUpdate(const std::wstring& path);
void RemoveOldSoftwareUpdateResponse(const std::wstring& path);
void RemoveOldFirmwareUpdateFile(const std::wstring& path);
// The same for LocalSoftwareUpdatePath() and LocalSoftwareUpdateResponsePath(); the
// upd::UpdateFailure_t of the path reaches the caller.
void RemoveOldSoftwareUpdate();
void RemoveOldSoftwareUpdateResponse();
// The same for LocalFirmwareUpdatePath(); never throws.
void RemoveOldFirmwareUpdate();
} // namespace upd
