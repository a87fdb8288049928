#pragma once
// Moving single files between the computer and a device's file interface. A file moved
// between a local copy and the device keeps the device file's modification time: an upload
// stamps the local file, and a download is skipped while the local file bears that time.

#include "ODX/odx_DeviceXferIntf.h"

#include <string>

namespace tui
{
class MessageBoxIntf_t;
}

namespace odx
{
// Sends the local file to the device path when it fits (otherwise tells the user and throws
// glo::ExitThread_t), then stamps the local file with the device file's time.
void SendFileStamped(const DeviceXferIntf_t& xfer, const std::wstring& localPath,
                     const std::wstring& devicePath, thr::CancelRequested_t& cancel,
                     XferProgress_t& progress, tui::MessageBoxIntf_t& messageBox);
// Receives the device file unless the local file bears exactly its time; the local file then
// bears it.
void ReceiveFileStamped(const DeviceXferIntf_t& xfer, const std::wstring& devicePath,
                        const std::wstring& localPath, thr::CancelRequested_t& cancel,
                        XferProgress_t& progress);

// SendFileStamped for one photo; every failure becomes CommunicationsError_t (the file
// error's reason, else an empty one).
void SendPhotoFile(const DeviceXferIntf_t& xfer, const std::wstring& localPath,
                   const std::wstring& devicePath, thr::CancelRequested_t& cancel,
                   XferProgress_t& progress, tui::MessageBoxIntf_t& messageBox);

// The card id file: the id in UTF-8 and one 0 byte. A file without a 0 byte, or one that
// cannot be read or is over 4 KiB (not copied), gives empty text.
std::wstring ReadCardIdFile(const DeviceXferIntf_t& xfer, const std::wstring& devicePath);
// Failures are swallowed.
void SendCardIdFile(const DeviceXferIntf_t& xfer, const std::wstring& cardId,
                    const std::wstring& devicePath);
} // namespace odx
