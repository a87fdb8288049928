#include "ODX/odx_DeviceFileXfer.h"
#include "FIL/fil_Exception.h"
#include "FIL/fil_File.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_ReportError.h"
#include "GLO/glo_String.h"
#include "ODX/odx_Exception.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_TransferPhase.h"
#include "TUI/tui_MessageBox.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FileTimes.h"
#include "WIN/win_ResourceString.h"
#include "WIN/win_SmartTempFile.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace odx
{
namespace
{
const std::wstring gcDeviceFileXferTable = L"ODX";
const std::wstring gcCardIdPrefix = L"Id";
// A card id is a GUID and its NUL: a file of more than a few KiB is no id.
constexpr std::uint64_t gcMaxCardIdFileSize = 4096;

std::uint32_t PhaseTotal(std::uint64_t size)
{
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(size, std::numeric_limits<std::uint32_t>::max()));
}
} // namespace

void SendFileStamped(const DeviceXferIntf_t& xfer, const std::wstring& localPath,
                     const std::wstring& devicePath, thr::CancelRequested_t& cancel,
                     XferProgress_t& progress, tui::MessageBoxIntf_t& messageBox)
{
    fil::File_t source(localPath, fil::File_t::eRead, fil::File_t::eShareRead);
    // What removing the old file frees is asked only when the new one does not fit beside it.
    if (source.Size() > xfer.FreeSpace() && source.Size() > xfer.FreeSpace(devicePath))
    {
        const win::WResourceString_t text(
            win::ResourceId_t(L"There is not enough free disk space on %1$@.\nPlease free up "
                              L"some space and try again.",
                              gcDeviceFileXferTable),
            __FILE__, __LINE__);
        messageBox.Ask(text.Replace({xfer.DisplayName()}, __FILE__, __LINE__), tui::gcStyleWarning);
        throw glo::ExitThread_t();
    }
    progress.Phase(thr::TransferPhase_t::eFileCopy, PhaseTotal(source.Size()));
    xfer.SendFile(source, devicePath, progress, cancel);
    source.Close();
    win::SetFileWriteTimeStamp(localPath, xfer.ModificationDate(devicePath));
}

void ReceiveFileStamped(const DeviceXferIntf_t& xfer, const std::wstring& devicePath,
                        const std::wstring& localPath, thr::CancelRequested_t& cancel,
                        XferProgress_t& progress)
{
    const glo::Time_t deviceTime = xfer.ModificationDate(devicePath);
    if (win::FileExists(localPath) && win::FileModificationDate(localPath) == deviceTime)
        return;
    xfer.ReceiveFile(devicePath, localPath, progress, cancel);
    win::SetFileWriteTimeStamp(localPath, deviceTime);
}

void SendPhotoFile(const DeviceXferIntf_t& xfer, const std::wstring& localPath,
                   const std::wstring& devicePath, thr::CancelRequested_t& cancel,
                   XferProgress_t& progress, tui::MessageBoxIntf_t& messageBox)
{
    try
    {
        SendFileStamped(xfer, localPath, devicePath, cancel, progress, messageBox);
    }
    catch (const fil::FileError_t& error)
    {
        throw CommunicationsError_t(__FILE__, __LINE__, error.Reason());
    }
    catch (...)
    {
        throw CommunicationsError_t(__FILE__, __LINE__, std::wstring());
    }
}

std::wstring ReadCardIdFile(const DeviceXferIntf_t& xfer, const std::wstring& devicePath)
{
    try
    {
        // Asked first: a large file is no id and is not copied.
        if (xfer.FileSize(devicePath) > gcMaxCardIdFileSize)
            return std::wstring();
        // Read where it lies: a copy through a temporary file cost two syncs of the
        // computer's disk at every look at a card.
        XferProgress_t progress;
        thr::CancelRequestedFunctor_t never(nullptr);
        fil::File_t file;
        file.Open(xfer.OpenFileForReading(devicePath, progress, never).Release(), devicePath,
                  fil::File_t::eRead);
        if (file.Size() > gcMaxCardIdFileSize)
            return std::wstring();
        std::vector<char> bytes(file.Size());
        if (file.Read(bytes.data(), bytes.size()) != bytes.size())
            return std::wstring();
        const auto end = std::find(bytes.begin(), bytes.end(), '\0');
        if (end == bytes.end())
            return std::wstring();
        return glo::wstring(std::string(bytes.begin(), end), win::gcEncodingUtf8);
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        return std::wstring();
    }
}

void SendCardIdFile(const DeviceXferIntf_t& xfer, const std::wstring& cardId,
                    const std::wstring& devicePath)
{
    try
    {
        const win::SmartTempFile_t temp(gcCardIdPrefix, 0);
        {
            const std::string bytes = glo::string(cardId, win::gcEncodingUtf8);
            fil::File_t file(temp.Path(), fil::File_t::eWrite, fil::File_t::eShareNone);
            file.Write(bytes.c_str(), bytes.size() + 1);
        }
        fil::File_t source(temp.Path(), fil::File_t::eRead, fil::File_t::eShareRead);
        XferProgress_t progress;
        thr::CancelRequestedFunctor_t never(nullptr);
        xfer.SendFile(source, devicePath, progress, never);
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
    }
}
} // namespace odx
