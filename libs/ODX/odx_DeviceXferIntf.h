#pragma once
// File access on a device by device paths: relative to the device's root, or absolute and
// already below it. Implemented for mounted volumes and local folders (odx_DeviceXfer.h) and
// for MTP storages.

#include "GLO/glo_SmartPtr.h"
#include "GLO/glo_Time.h"
#include "WIN/win_Descriptor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dsk
{
class Media_t;
}

namespace fil
{
class File_t;
class FileIntf_t;
} // namespace fil

namespace thr
{
class CancelRequested_t;
template <typename T> class PhasedProgress_t;
enum class TransferPhase_t : std::uint8_t;
} // namespace thr

namespace odx
{
using XferProgress_t = thr::PhasedProgress_t<thr::TransferPhase_t>;

class DeviceXferIntf_t
{
public:
    virtual ~DeviceXferIntf_t() = default;

    virtual std::wstring AbsolutePath(const std::wstring& path) const = 0;
    // The folder on this computer that holds the device's files, for a transfer over the file
    // system; empty for one through a protocol.
    virtual std::wstring LocalRoot() const { return std::wstring(); }
    // Makes the folders the path needs.
    virtual void CreateDirectory(const std::wstring& path) const = 0;
    // The device name used in messages.
    virtual std::wstring DisplayName() const = 0;
    // Files and folders.
    virtual bool FileExists(const std::wstring& path) const = 0;
    virtual bool FileExists(const std::wstring& path,
                            const thr::CancelRequested_t& cancel) const = 0;
    virtual bool IsDirectory(const std::wstring& path) const = 0;
    virtual std::uint64_t FileSize(const std::wstring& path) const = 0;
    // All files below the folder.
    virtual std::uint64_t DirectorySize(const std::wstring& path) const = 0;
    // The files matching the pattern in its folder, appended as device paths.
    virtual void FindFiles(const std::wstring& pattern, std::vector<std::wstring>& found) const = 0;
    virtual std::uint64_t FreeSpace() const = 0;
    // Counting the space of the file at the path as free.
    virtual std::uint64_t FreeSpace(const std::wstring& path) const = 0;
    // A disk-image medium over the file, read-only when the flag is set.
    virtual glo::SmartPtr_t<dsk::Media_t>
    MediaPointer(const std::wstring& path, bool readOnly, const std::wstring& text,
                 const thr::CancelRequested_t& cancel) const = 0;
    virtual glo::Time_t ModificationDate(const std::wstring& path) const = 0;
    virtual bool ModificationDate(const std::wstring& path, const glo::Time_t& time) const = 0;
    virtual glo::Time_t CreationDate(const std::wstring& path) const = 0;
    virtual bool CreationDate(const std::wstring& path, const glo::Time_t& time) const = 0;
    // Copies a device file to a local path.
    virtual void ReceiveFile(const std::wstring& devicePath, const std::wstring& localPath,
                             XferProgress_t& progress, thr::CancelRequested_t& cancel) const = 0;
    // Brings the file within local reach where the device needs that.
    virtual void ReceiveFileIfNeeded(const std::wstring& path, XferProgress_t& progress,
                                     thr::CancelRequested_t& cancel) const = 0;
    // The files matching the pattern below its folder, appended as device paths.
    virtual void RecursiveFindFiles(const std::wstring& pattern,
                                    std::vector<std::wstring>& found) const = 0;
    virtual void RecursiveFindFiles(const std::wstring& pattern,
                                    const thr::CancelRequested_t& cancel,
                                    std::vector<std::wstring>& found) const = 0;
    virtual std::wstring RelativePath(const std::wstring& absolute) const = 0;
    virtual void RemoveFile(const std::wstring& path) const = 0;
    virtual void RemoveFolderAndContents(const std::wstring& path) const = 0;
    // Copies from the source's current position to the device file.
    virtual void SendFile(fil::File_t& source, const std::wstring& path, XferProgress_t& progress,
                          thr::CancelRequested_t& cancel) const = 0;
    // Null when there is no such file.
    virtual glo::SmartPtr_t<fil::FileIntf_t> OpenReadOnlyFile(const std::wstring& path) const = 0;
    // The regular file at the path open for reading, brought within local reach first where
    // the device needs that (as ReceiveFileIfNeeded). Never through a link, never a named
    // pipe or a device node: those and a missing file throw CommunicationsError_t with a
    // text naming the path.
    virtual win::Descriptor_t OpenFileForReading(const std::wstring& path, XferProgress_t& progress,
                                                 thr::CancelRequested_t& cancel) const = 0;
};
} // namespace odx
