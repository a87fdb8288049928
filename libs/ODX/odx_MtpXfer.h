#pragma once
// File access on one storage of an MTP device through a local mirror folder. The storage's
// objects are known by their mirror paths (the volume prefix followed by the device path)
// in a map keyed by the lower-cased path, filled one folder at a time as paths are used.
// Each operation is one operation of mtp::Controller() plus the matching change in the
// mirror: folders made, received files written, removed files deleted. Files reach the
// mirror only when received; the scan of an internal storage fetches the description file.
//
// The mirror folder is <app temp>/<device key>/<product name>/<storage description>/, each
// component cleaned of the characters file names cannot hold; an empty, "." or ".." name
// gets a stand-in. Device paths are resolved below the volume prefix: one whose ".." would
// leave it is refused with odx::CommunicationsError_t. Paths of known objects come back
// spelled as on the device, so the mirror files they name exist on this case-sensitive
// file system. One thread at a time; the map is not locked.

#include "MTP/mtp_Controller.h"
#include "MTP/mtp_Object.h"
#include "ODX/odx_DeviceXferIntf.h"

#include <cstdint>
#include <string>
#include <vector>

namespace odx
{
// The name as a mirror path component: without the characters <>?*:"/\| and NUL; the
// stand-in when nothing usable is left ("", "." or "..").
std::wstring MirrorName(const std::wstring& name, const std::wstring& standIn);
// True when the path lies below the application's temporary folder (not the folder itself)
// once links and ".." are resolved: the only places mirror folders are deleted from.
bool LiesInsideTempFolder(const std::wstring& path);

class MtpXfer_t : public DeviceXferIntf_t
{
public:
    static constexpr std::size_t gcReadCachePages = 12;

    // Deletes the storage's old mirror folder, then lists the storage's root (on an internal
    // storage also the description file, fetched into the mirror).
    MtpXfer_t(const std::wstring& deviceKey, const std::wstring& displayName,
              const mtp::Object_t& storage);
    // Copies the known objects; nothing is scanned.
    MtpXfer_t(const MtpXfer_t& other) = default;
    MtpXfer_t& operator=(const MtpXfer_t&) = delete;

    // Scans the folders on the way to the path.
    std::wstring AbsolutePath(const std::wstring& path) const override;
    // The folder chain on the device and in the mirror.
    void CreateDirectory(const std::wstring& path) const override;
    std::wstring DisplayName() const override;
    // Files and folders, letter case ignored.
    bool FileExists(const std::wstring& path) const override;
    bool FileExists(const std::wstring& path, const thr::CancelRequested_t& cancel) const override;
    // These throw CommunicationsError_t (empty reason) for a path not on the storage.
    bool IsDirectory(const std::wstring& path) const override;
    std::uint64_t FileSize(const std::wstring& path) const override;
    // The size the device gives the folder's own object.
    std::uint64_t DirectorySize(const std::wstring& path) const override;
    // A pattern is a folder, "/*" and an optional extension with its dot (".*": any), or a
    // plain file path (given back as written when it exists). Only the folder itself is
    // listed; a missing folder gives nothing.
    void FindFiles(const std::wstring& pattern, std::vector<std::wstring>& found) const override;
    // mtp::Exception_t when the device is not open.
    std::uint64_t FreeSpace() const override;
    // Counting the size of the file at the path.
    std::uint64_t FreeSpace(const std::wstring& path) const override;
    // A read-only medium reading the object straight from the device (mtp::CardMedia_t);
    // CommunicationsError_t for a path that is no file of the storage. The flag, text and
    // cancel test are not used.
    glo::SmartPtr_t<dsk::Media_t> MediaPointer(const std::wstring& path, bool readOnly,
                                               const std::wstring& text,
                                               const thr::CancelRequested_t& cancel) const override;
    // 0 when the device gives none.
    glo::Time_t ModificationDate(const std::wstring& path) const override;
    bool ModificationDate(const std::wstring& path, const glo::Time_t& time) const override;
    // The capture date; 0 when the device gives none.
    glo::Time_t CreationDate(const std::wstring& path) const override;
    // False: the device keeps its own.
    bool CreationDate(const std::wstring& path, const glo::Time_t& time) const override;
    // A failure forgets the object that could not be received and passes on.
    void ReceiveFile(const std::wstring& devicePath, const std::wstring& localPath,
                     XferProgress_t& progress, thr::CancelRequested_t& cancel) const override;
    // Fetches the object into its mirror path, every time.
    void ReceiveFileIfNeeded(const std::wstring& path, XferProgress_t& progress,
                             thr::CancelRequested_t& cancel) const override;
    // The object fetched into its mirror path, then opened there as a regular file.
    win::Descriptor_t OpenFileForReading(const std::wstring& path, XferProgress_t& progress,
                                         thr::CancelRequested_t& cancel) const override;
    void RecursiveFindFiles(const std::wstring& pattern,
                            std::vector<std::wstring>& found) const override;
    // As FindFiles, through the sub-folders; folders named like "Help", ".Trashes" or
    // ".Spotlight-V100" are not listed from the device, nor are folders 50 levels below the
    // pattern's or met before under another path (logged). A cancel keeps what was found.
    void RecursiveFindFiles(const std::wstring& pattern, const thr::CancelRequested_t& cancel,
                            std::vector<std::wstring>& found) const override;
    // Below the volume prefix (letter case ignored); any other path normalised, unchanged.
    std::wstring RelativePath(const std::wstring& absolute) const override;
    void RemoveFile(const std::wstring& path) const override;
    void RemoveFolderAndContents(const std::wstring& path) const override;
    // Replaces an object at the path and makes missing folders. The cancel test is not
    // consulted.
    void SendFile(fil::File_t& source, const std::wstring& path, XferProgress_t& progress,
                  thr::CancelRequested_t& cancel) const override;
    // Through the storage registry (odx_MtpDeviceManager.h); null when the object is unknown
    // or the device unavailable.
    glo::SmartPtr_t<fil::FileIntf_t> OpenReadOnlyFile(const std::wstring& path) const override;

    // mtp::Exception_t when the device is not open.
    std::uint64_t TotalDiskSpace() const;
    // Empties the mirror and the map, then lists the root again.
    void ScanFileSystem();
    // Lists the folders on the way to the mirror path that are not listed yet, and makes
    // mirror folders for the entries that listing added (never for the others again).
    void ScanFileSystem(const std::wstring& path) const;
    // The entries below the folder (folders before their contents), relative to the storage
    // root; the maker's private objects only when asked.
    void GetFilesAndDirectories(const std::wstring& path, const thr::CancelRequested_t& cancel,
                                bool includeVendorListed, bool recurse,
                                std::vector<std::wstring>& found) const;
    void RemoveFolder(const std::wstring& path) const;
    // The contents deepest first, then the folder.
    void RemoveFolderAndContents(const std::wstring& path,
                                 const thr::CancelRequested_t& cancel) const;
    // Removes every public object of the storage.
    void RemoveAllPublicContent(const thr::CancelRequested_t& cancel) const;
    // Deletes the storage's mirror folder; errors are ignored.
    void RemoveFileSystem() const;
    // The object of the mirror path, taken as it is; CommunicationsError_t when unknown.
    mtp::ObjectId_t MtpFileId(const std::wstring& path) const;
    std::wstring OrveltDeviceXmlPath() const;

    const mtp::FileSystem_t& FileSystem() const { return mFileSystem; }
    const mtp::Object_t& StorageObject() const { return mStorage; }
    const std::wstring& DeviceKey() const { return mDeviceKey; }
    // The mirror folder of the storage root, ending in "/".
    const std::wstring& VolumePrefix() const { return mVolumePrefix; }

private:
    // The entry of the device path, or null.
    const mtp::Object_t* Lookup(const std::wstring& path) const;
    mtp::ObjectId_t ObjectId(const std::wstring& path) const;
    // Mirror folders for the entries below the folder key (only its direct entries unless
    // deep); nothing is downloaded.
    void MirrorBelow(const std::wstring& folderKey, bool deep = true) const;
    // Files below the pattern's folder, to the given depth (1 or unlimited).
    void Find(const std::wstring& pattern, const thr::CancelRequested_t& cancel, bool recurse,
              std::vector<std::wstring>& found) const;

    std::wstring mDisplayName;
    std::wstring mDeviceKey;
    std::wstring mVolumePrefix;
    mtp::Object_t mStorage;
    mutable mtp::FileSystem_t mFileSystem;
};
} // namespace odx
