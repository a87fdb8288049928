#include "UPD/upd_Utilities.h"

#include "UPD/upd_Exception.h"
#include "UPD/upd_Registry.h"

#include "GLO/glo_TimeSpan.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_RegKey.h"
#include "WIN/win_RegValue.h"
#include "WIN/win_SpecialFolders.h"

#include <filesystem>

namespace upd
{
namespace
{
constexpr wchar_t gcUpdateFolderName[] = L"Orvelt Software Updates/";
constexpr double gcFastBytesPerSecond = 32768.0;
constexpr double gcSlowBytesPerSecond = 4608.0;

std::wstring LocalMachineText(const std::wstring& name, const wchar_t* fallback)
{
    if (win::OrveltLocalMachineKeyExists())
    {
        const win::ConstRegValue_t<std::wstring> value(win::OrveltLocalMachineKey(), name);
        if (value.IsKnown())
            return value.Get();
    }
    return fallback;
}

// Makes the folder (its path ends in "/") when missing; a folder that cannot be made, or a
// link in its place, throws upd::UpdateFailure_t.
const std::wstring& MadeFolder(const std::wstring& folder)
{
    std::error_code error;
    if (std::filesystem::is_symlink(win::FsPath(folder.substr(0, folder.size() - 1)), error))
        throw UpdateFailure_t(__FILE__, __LINE__);
    try
    {
        win::CreateDirectoryEx(folder);
    }
    catch (const win::FileError_t&)
    {
        throw UpdateFailure_t(__FILE__, __LINE__);
    }
    return folder;
}

std::wstring UpdateFolder()
{
    std::wstring temp;
    try
    {
        temp = win::AppTempPath();
    }
    catch (const win::FileError_t&)
    {
        throw UpdateFailure_t(__FILE__, __LINE__);
    }
    return MadeFolder(temp + gcUpdateFolderName);
}

// The name joined to the folder; a name that could lead out of it throws.
std::wstring InFolder(const std::wstring& folder, const std::wstring& name)
{
    if (name == L"." || name == L".." || name.find(L'/') != std::wstring::npos ||
        name.find(L'\0') != std::wstring::npos)
        throw UpdateFailure_t(__FILE__, __LINE__);
    return folder + name;
}

void RemoveIfPresent(const std::wstring& path)
{
    try
    {
        win::RemoveFile(path);
    }
    catch (const win::Error_t&)
    {
    }
    catch (const glo::FileError_t&)
    {
    }
}
} // namespace

std::wstring FilePath()
{
    return LocalMachineText(L"UpdateUrlPath", L"support/");
}

std::wstring PCUpdateServletName()
{
    return LocalMachineText(L"UpdatePCUpdateServletName", L"PCSoftwareUpdate.jsp");
}

std::wstring BrackwindServletName()
{
    return LocalMachineText(L"BrackwindServletName", L"BKSoftwareUpdate.jsp");
}

std::wstring MarineUpdaterServletName()
{
    return LocalMachineText(L"MarineUpdaterServletName", L"unitSoftwareUpdate.jsp");
}

std::wstring LocalSoftwareUpdatePath(const std::wstring& name)
{
    return InFolder(UpdateFolder(), name);
}

const std::wstring& LocalSoftwareUpdatePath()
{
    static const std::wstring thePath =
        LocalSoftwareUpdatePath(win::AppMetaData().ProductName() + L".exe");
    return thePath;
}

const std::wstring& LocalSoftwareUpdateResponsePath()
{
    static const std::wstring thePath =
        LocalSoftwareUpdatePath(win::AppMetaData().ProductName() + L".udr");
    return thePath;
}

std::wstring LocalFirmwareFolder()
{
    return MadeFolder(InFolder(UpdateFolder(), win::AppMetaData().ProductName()) + L"/");
}

std::wstring LocalFirmwareUpdatePath(const std::wstring& name)
{
    return InFolder(LocalFirmwareFolder(), name);
}

std::wstring LocalFirmwareUpdateResponsePath(const std::wstring& name)
{
    return InFolder(LocalFirmwareFolder(), name + L".udr");
}

const std::wstring& LocalFirmwareUpdatePath()
{
    static const std::wstring thePath = UpdateFolder() + L"Update.RGN";
    return thePath;
}

std::wstring AdjustPartNumber(const std::wstring& partNumber, const std::wstring& suffix)
{
    if (suffix.size() > partNumber.size())
        return partNumber + suffix;
    return partNumber.substr(0, partNumber.size() - suffix.size()) + suffix;
}

std::vector<std::wstring> OSPartNumbers(const std::wstring& partNumber)
{
    return {partNumber};
}

bool IsTimeForSoftwareUpdate()
{
    return IsTimeForSoftwareUpdate(glo::Time_t());
}

bool IsTimeForSoftwareUpdate(const glo::Time_t& now)
{
    const auto& last = Registry().mLastCheckForUpdate;
    if (!last.IsKnown())
        return true;
    const double elapsed = (now - glo::Time_t(last.Get())).Seconds();
    return elapsed >= glo::TimeSpan_t::mcHoursPerDay * glo::TimeSpan_t::mcMinutesPerHour *
                          glo::TimeSpan_t::mcSecondsPerMinute;
}

std::wstring GetEstimatedDownloadTimeString(std::uint32_t kiloBytes, bool fast)
{
    // 64 bits: 4 GiB and more would wrap in 32.
    const std::uint64_t bytes = std::uint64_t{kiloBytes} * 1024U;
    const double rate = fast ? gcFastBytesPerSecond : gcSlowBytesPerSecond;
    return glo::TimeSpan_t(static_cast<double>(bytes) / rate).Duration(true);
}

int StartInstaller(const std::wstring&)
{
    return 0;
}

void RemoveOldSoftwareUpdate(const std::wstring& path)
{
    RemoveIfPresent(path);
}

void RemoveOldSoftwareUpdateResponse(const std::wstring& path)
{
    RemoveIfPresent(path);
}

void RemoveOldFirmwareUpdateFile(const std::wstring& path)
{
    RemoveIfPresent(path);
}

void RemoveOldSoftwareUpdate()
{
    RemoveIfPresent(LocalSoftwareUpdatePath());
}

void RemoveOldSoftwareUpdateResponse()
{
    RemoveIfPresent(LocalSoftwareUpdateResponsePath());
}

void RemoveOldFirmwareUpdate()
{
    try
    {
        RemoveIfPresent(LocalFirmwareUpdatePath());
    }
    catch (const UpdateFailure_t&)
    {
    }
}
} // namespace upd
