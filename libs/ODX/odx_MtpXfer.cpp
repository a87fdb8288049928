/*
 * Serves a storage's files over MTP and gives its objects local paths in a mirror tree below the
 * temporary folder. A relative path becomes a mirror path, then a key into the map of known
 * objects, whose entry supplies the handle for the controller. Folders are listed when a path
 * first needs them, and the folders found are then made in the mirror. Creating, sending and
 * removing act on the device first and on the mirror second. Const methods change the map too, so
 * a loop over it has to find its place again after a scan.
 */
#include "ODX/odx_MtpXfer.h"

#include "FIL/fil_Exception.h"
#include "FIL/fil_File.h"
#include "GLO/glo_Case.h"
#include "MTP/mtp_CachedReadFile.h"
#include "MTP/mtp_CardMedia.h"
#include "ODX/odx_DeviceXfer.h"
#include "ODX/odx_Drives.h"
#include "ODX/odx_Exception.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_PathContainment.h"
#include "WIN/win_PathNames.h"
#include "WIN/win_RegularFile.h"
#include "WIN/win_SpecialFolders.h"
#include "WIN/win_WPath.h"

#include <algorithm>
#include <functional>
#include <set>

namespace odx
{
namespace
{
// These fill a level of the mirror path when the device's own name leaves nothing usable, so that
// no level is empty.
const std::wstring scProductStandIn = L"MTP device";
const std::wstring scDriveStandIn = L"MTP drive";
// Folders a recursive search does not list from the device (lower-case parts of a path).
const std::wstring scUnlistedFolders[] = {L"help", L".trash", L".spotlight"};

// A change to the mirror; its file errors become CommunicationsError_t.
void InMirror(const std::function<void()>& change)
{
    // Exceptions of other types pass through unchanged.
    try
    {
        change();
    }
    catch (const win::FileError_t& error)
    {
        throw CommunicationsError_t(__FILE__, __LINE__, win::FailureCause(error));
    }
    catch (const glo::FileError_t& error)
    {
        throw CommunicationsError_t(__FILE__, __LINE__, error.Reason());
    }
}

std::wstring Lower(const std::wstring& text)
{
    return glo::tolowerstr(text, win::gcEncodingUtf8);
}

// The lower-cased extension with its dot; empty when the name has none.
std::wstring LowerExtension(const std::wstring& name)
{
    // The last dot counts: track.old.GPX gives .gpx, and a name whose one dot comes first is all
    // extension.
    const std::size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? std::wstring() : Lower(name.substr(dot));
}

bool HasPrefix(const std::wstring& key, const std::wstring& prefix)
{
    // The comparison stops at the end of the key, so a key shorter than the prefix is unequal and
    // no error.
    return key.compare(0, prefix.size(), prefix) == 0;
}

const thr::CancelRequested_t& NeverCancelled()
{
    static const thr::CancelRequestedFunctor_t never(nullptr);
    return never;
}
} // namespace

std::wstring MirrorName(const std::wstring& name, const std::wstring& standIn)
{
    std::wstring clean = win::RemoveInvalidFilenameCharacters(name, {});
    std::erase(clean, L'\0');
    return clean.empty() || clean == L"." || clean == L".." ? standIn : clean;
}

bool LiesInsideTempFolder(const std::wstring& path)
{
    return win::LiesStrictlyInside(win::AppTempPath(), path);
}

MtpXfer_t::MtpXfer_t(const std::wstring& deviceKey, const std::wstring& displayName,
                     const mtp::Object_t& storage)
    : mDisplayName(displayName), mDeviceKey(deviceKey), mStorage(storage)
{
    // The cleaned name and parent path are the root of the mirror paths and keys, so they are set
    // before the scan fills the map. The levels are temporary folder, device key, product name and
    // storage name.
    mStorage.name = MirrorName(mStorage.name, L"Storage " + mStorage.keyText);
    mStorage.parentPath =
        win::NormalizePath(win::AppTempPath() + MirrorName(deviceKey, scDriveStandIn) + L"/" +
                           MirrorName(displayName, scProductStandIn));
    mVolumePrefix = win::NormalizePath(mStorage.parentPath + L"/" + mStorage.name + L"/");
    // A mirror left under the same path goes first, else its old files would lie among the folders
    // made now.
    RemoveFileSystem();
    mtp::Controller().ScanFileSystem(mDeviceKey, mStorage, mFileSystem);
    MirrorBelow(mStorage.FileSystemKey());
}

const mtp::Object_t* MtpXfer_t::Lookup(const std::wstring& path) const
{
    // AbsolutePath lists the folders on the way, so null means that a scan did not turn the object
    // up either. The pointer goes into the map and ends with its entry.
    const auto found = mFileSystem.find(mtp::PathToKey(AbsolutePath(path)));
    return found == mFileSystem.end() ? nullptr : &found->second;
}

mtp::ObjectId_t MtpXfer_t::ObjectId(const std::wstring& path) const
{
    const mtp::Object_t* object = Lookup(path);
    if (object == nullptr)
        throw CommunicationsError_t(__FILE__, __LINE__, std::wstring());
    return {mDeviceKey, object->keyText};
}

std::wstring MtpXfer_t::AbsolutePath(const std::wstring& path) const
{
    // The scan must come before the look-up, else an object in an unlisted folder keeps the
    // caller's spelling. If the device has Orvelt/GPX, then orvelt/gpx/ becomes the path ending in
    // Orvelt/GPX/, with its final slash kept.
    std::wstring absolute = JoinedBelowRoot(mVolumePrefix, path, mDisplayName);
    ScanFileSystem(absolute);
    // A known object is named as the device spells it: that is the name in the mirror.
    const auto found = mFileSystem.find(mtp::PathToKey(absolute));
    if (found != mFileSystem.end() && !found->second.isStorage)
        absolute = found->second.Path() + (absolute.ends_with(L'/') ? L"/" : L"");
    return absolute;
}

void MtpXfer_t::CreateDirectory(const std::wstring& path) const
{
    const std::wstring absolute = AbsolutePath(path);
    const std::wstring folder = absolute.ends_with(L'/') ? absolute : absolute + L"/";
    // The device comes first: if the controller throws, the mirror gains no folder that the device
    // lacks. File errors of both calls are converted.
    InMirror(
        [&]
        {
            mtp::Controller().CreateFolder(mDeviceKey, mFileSystem, mStorage, folder);
            win::CreateDirectoryEx(absolute);
        });
}

std::wstring MtpXfer_t::DisplayName() const
{
    return mDisplayName;
}

bool MtpXfer_t::FileExists(const std::wstring& path) const
{
    // A folder counts as well; IsDirectory tells the two apart, but throws for an object that is
    // not there.
    return Lookup(path) != nullptr;
}

bool MtpXfer_t::FileExists(const std::wstring& path, const thr::CancelRequested_t&) const
{
    return FileExists(path);
}

bool MtpXfer_t::IsDirectory(const std::wstring& path) const
{
    const mtp::Object_t* object = Lookup(path);
    if (object == nullptr)
        throw CommunicationsError_t(__FILE__, __LINE__, std::wstring());
    return object->IsFolder();
}

std::uint64_t MtpXfer_t::FileSize(const std::wstring& path) const
{
    return mtp::Controller().ObjectSize(ObjectId(path));
}

std::uint64_t MtpXfer_t::DirectorySize(const std::wstring& path) const
{
    return FileSize(path);
}

void MtpXfer_t::FindFiles(const std::wstring& pattern, std::vector<std::wstring>& found) const
{
    Find(pattern, NeverCancelled(), false, found);
}

void MtpXfer_t::RecursiveFindFiles(const std::wstring& pattern,
                                   std::vector<std::wstring>& found) const
{
    Find(pattern, NeverCancelled(), true, found);
}

void MtpXfer_t::RecursiveFindFiles(const std::wstring& pattern,
                                   const thr::CancelRequested_t& cancel,
                                   std::vector<std::wstring>& found) const
{
    Find(pattern, cancel, true, found);
}

void MtpXfer_t::Find(const std::wstring& pattern, const thr::CancelRequested_t& cancel,
                     bool recurse, std::vector<std::wstring>& found) const
{
    const std::wstring key = mtp::PathToKey(AbsolutePath(pattern));
    const std::size_t star = key.find(L'*');
    // Without a star the pattern is a single path and is returned in the caller's spelling.
    if (star == std::wstring::npos)
    {
        if (FileExists(pattern))
            found.push_back(pattern);
        return;
    }
    std::wstring folderKey = key.substr(0, star);
    if (folderKey.ends_with(L'/'))
        folderKey.pop_back();
    std::wstring extension = key.substr(star + 1);
    if (extension == L".*")
        extension.clear();
    // The folder's own entries must be in the map before the walk. A folder the device does not
    // have gives no results and no error.
    ScanFileSystem(folderKey);
    if (!mFileSystem.contains(folderKey))
        return;
    // The slash keeps neighbours out: orvelt/gpx2/a.gpx does not start with orvelt/gpx/. As the
    // map is sorted, the keys with this prefix lie together and the loop can stop at the first
    // other one.
    const std::wstring below = folderKey + L"/";
    const std::wstring prefixKey = mtp::PathToKey(mVolumePrefix) + L"/";
    // The folders this search listed, by handle: one that a device lists in two places is
    // listed once.
    std::set<std::wstring> listedHandles;
    for (auto entry = mFileSystem.lower_bound(below);
         entry != mFileSystem.end() && HasPrefix(entry->first, below); ++entry)
    {
        // A cancelled search ends without an exception and leaves what it has found so far in the
        // result.
        if (recurse && cancel())
            return;
        const mtp::Object_t& object = entry->second;
        if (object.IsFolder())
        {
            // A folder listed earlier needs no scan, since its children are in the map and the
            // loop reaches them anyway. The checks on name, depth and handle therefore apply just
            // to folders still to be listed.
            if (!recurse || !object.FolderNeedsScanned())
                continue;
            // Only the part below the storage root counts: the mirror's own folders may
            // carry any name.
            const std::wstring inside =
                entry->first.substr(std::min(prefixKey.size(), entry->first.size()));
            // The words are sought anywhere in the path below the storage root, so a folder named
            // helpfiles is passed over like help.
            bool listed = true;
            for (const std::wstring& unlisted : scUnlistedFolders)
                listed = listed && inside.find(unlisted) == std::wstring::npos;
            // Its children lie one level deeper than itself, as on a volume.
            const auto depth =
                std::count(entry->first.begin() + static_cast<std::ptrdiff_t>(below.size()),
                           entry->first.end(), L'/') +
                1;
            // Below the searched folder, a has depth 1 and a/b has depth 2; at the limit a folder
            // is no longer listed. The handle test also inserts, so it comes last: a folder
            // refused for its depth is not noted as met and can still be listed in a higher place.
            if (listed &&
                (depth >= static_cast<std::ptrdiff_t>(DeviceXfer_t::gcRecursiveFindDepth) ||
                 !listedHandles.insert(object.keyText).second))
            {
                win::Log(L"MTP folder not searched, too deep or met before: " + object.Path());
                listed = false;
            }
            if (listed)
            {
                // The children's keys begin with this folder's key and sort after it, so the same
                // loop still comes to them. The key is copied and looked up again because the scan
                // works on the map being walked.
                const std::wstring current = entry->first;
                ScanFileSystem(object.Path());
                entry = mFileSystem.find(current);
            }
            continue;
        }
        // Entries of deeper folders may be in the map from earlier scans; a further slash in the
        // key gives them away.
        if (!recurse && entry->first.find(L'/', below.size()) != std::wstring::npos)
            continue;
        // The wanted extension was cut from a key and is in lower case, so the object's own name
        // is lowered to match.
        if (!extension.empty() && LowerExtension(object.name) != extension)
            continue;
        found.push_back(RelativePath(object.Path()));
    }
}

std::uint64_t MtpXfer_t::FreeSpace() const
{
    return mtp::Controller().BytesAvailable(mDeviceKey, mStorage.keyText);
}

std::uint64_t MtpXfer_t::FreeSpace(const std::wstring& path) const
{
    // A file at the path is counted as free because a send would replace it: 100 MB free and an
    // old file of 30 MB give 130 MB. A folder or an unknown path adds nothing.
    std::uint64_t space = FreeSpace();
    if (path.empty())
        return space;
    const mtp::Object_t* object = Lookup(path);
    if (object != nullptr && !object->IsFolder())
        space += mtp::Controller().ObjectSize({mDeviceKey, object->keyText});
    return space;
}

glo::SmartPtr_t<dsk::Media_t> MtpXfer_t::MediaPointer(const std::wstring& path, bool,
                                                      const std::wstring&,
                                                      const thr::CancelRequested_t&) const
{
    const std::wstring absolute = AbsolutePath(path);
    const mtp::Object_t* object = Lookup(absolute);
    // As on a volume, only a file is an image.
    if (object == nullptr || object->IsFolder())
        throw CommunicationsError_t(__FILE__, __LINE__, std::wstring());
    return glo::SmartPtr_t<dsk::Media_t>(
        new mtp::CardMedia_t(mtp::Controller(), {mDeviceKey, object->keyText}, absolute));
}

glo::Time_t MtpXfer_t::ModificationDate(const std::wstring& path) const
{
    const glo::Optional_t<glo::Time_t> time = mtp::Controller().ModificationDate(ObjectId(path));
    // An unknown date becomes time 0, which normally compares as older than a real file's date;
    // the photo transfer counts on this to send again.
    return time.IsKnown() ? time.Value() : glo::Time_t(0);
}

bool MtpXfer_t::ModificationDate(const std::wstring& path, const glo::Time_t& time) const
{
    return mtp::Controller().ModificationDate(ObjectId(path), time);
}

glo::Time_t MtpXfer_t::CreationDate(const std::wstring& path) const
{
    const glo::Optional_t<glo::Time_t> time = mtp::Controller().CreationDate(ObjectId(path));
    return time.IsKnown() ? time.Value() : glo::Time_t(0);
}

bool MtpXfer_t::CreationDate(const std::wstring&, const glo::Time_t&) const
{
    return false;
}

void MtpXfer_t::ReceiveFile(const std::wstring& devicePath, const std::wstring& localPath,
                            XferProgress_t&, thr::CancelRequested_t&) const
{
    // The local folders have to be there before the controller writes the file.
    win::EnsureValidPath(localPath);
    // Stays empty when AbsolutePath itself throws, and then no entry is erased. The storage's
    // entry is spared because the other paths hang below it. An erased object is asked for again
    // at its next look-up.
    std::wstring key;
    try
    {
        key = mtp::PathToKey(AbsolutePath(devicePath));
        mtp::Controller().ReceiveFile(ObjectId(devicePath), localPath);
    }
    catch (...)
    {
        // Only this object is forgotten: the others stay reachable.
        if (!key.empty() && key != mStorage.FileSystemKey())
            mFileSystem.erase(key);
        throw;
    }
}

void MtpXfer_t::ReceiveFileIfNeeded(const std::wstring& path, XferProgress_t& progress,
                                    thr::CancelRequested_t& cancel) const
{
    // The file is fetched at each call, even if the mirror has a copy; the one mirror path gives
    // both source and target.
    ReceiveFile(RelativePath(path), path, progress, cancel);
}

win::Descriptor_t MtpXfer_t::OpenFileForReading(const std::wstring& path, XferProgress_t& progress,
                                                thr::CancelRequested_t& cancel) const
{
    // The descriptor reads the mirror's copy just received, so later changes on the device do not
    // show in it.
    const std::wstring absolute = AbsolutePath(path);
    ReceiveFileIfNeeded(absolute, progress, cancel);
    std::uint64_t size = 0;
    win::Descriptor_t file(win::OpenRegularFile(absolute, size));
    if (file.Get() < 0)
        throw CommunicationsError_t(__FILE__, __LINE__, L"Not a file: " + absolute);
    return file;
}

std::wstring MtpXfer_t::RelativePath(const std::wstring& absolute) const
{
    const std::wstring prefix = win::NormalizePath(mVolumePrefix);
    const std::wstring normal = win::NormalizePath(absolute);
    // Both paths are normalised so that the prefix length fits. With the prefix /tmp/m/Card/, the
    // path /tmp/m/Card/Orvelt/a.gpx gives Orvelt/a.gpx; a path outside the storage comes back
    // whole.
    if (!StartsWithNoCase(normal, prefix))
        return normal;
    ScanFileSystem(normal);
    return normal.substr(prefix.size());
}

void MtpXfer_t::RemoveFile(const std::wstring& path) const
{
    // The path is resolved while the object is still known, to get the name used in the mirror. If
    // the device refuses the removal, the mirror is left as it was.
    const std::wstring absolute = AbsolutePath(path);
    mtp::Controller().RemoveObject(mDeviceKey, mFileSystem, absolute);
    InMirror([&] { win::RemoveFile(absolute); });
}

void MtpXfer_t::RemoveFolder(const std::wstring& path) const
{
    const std::wstring absolute = AbsolutePath(path);
    mtp::Controller().RemoveObject(mDeviceKey, mFileSystem, absolute);
    InMirror([&] { win::RemoveFolder(absolute); });
}

void MtpXfer_t::RemoveFolderAndContents(const std::wstring& path) const
{
    RemoveFolderAndContents(path, NeverCancelled());
}

void MtpXfer_t::RemoveFolderAndContents(const std::wstring& path,
                                        const thr::CancelRequested_t& cancel) const
{
    std::vector<std::wstring> entries;
    GetFilesAndDirectories(path, cancel, true, true, entries);
    // The list names a folder before its contents, so going backwards empties each folder before
    // its own turn: Orvelt/GPX/a.gpx, then Orvelt/GPX, then Orvelt.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
    {
        if (IsDirectory(*entry))
            RemoveFolder(*entry);
        else
            RemoveFile(*entry);
    }
    // The path itself is not in the list. If it names a file, the list was empty and this is the
    // one removal.
    if (IsDirectory(path))
        RemoveFolder(path);
    else
        RemoveFile(path);
}

void MtpXfer_t::RemoveAllPublicContent(const thr::CancelRequested_t& cancel) const
{
    std::vector<std::wstring> entries;
    GetFilesAndDirectories(mStorage.Path(), cancel, false, true, entries);
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        RemoveFile(*entry);
}

void MtpXfer_t::SendFile(fil::File_t& source, const std::wstring& path, XferProgress_t& progress,
                         thr::CancelRequested_t&) const
{
    // Just the folders are added to the mirror here, not the content; reading the file back means
    // receiving it from the device.
    const std::wstring absolute = AbsolutePath(path);
    mtp::Controller().SendFile(mDeviceKey, mFileSystem, mStorage, source.Name(), absolute,
                               progress);
    // The folders the send made on the device.
    InMirror([&] { win::EnsureValidPath(win::WPath_t(absolute).Folder()); });
}

glo::SmartPtr_t<fil::FileIntf_t> MtpXfer_t::OpenReadOnlyFile(const std::wstring& path) const
{
    const std::wstring absolute = AbsolutePath(path);
    // An unknown object, unavailable media and a communications error all give an empty pointer,
    // so callers must test for it; other exceptions pass on. The cached file is given the mirror
    // path, which the device manager's look-up turns into the object.
    if (Lookup(absolute) == nullptr)
        return glo::SmartPtr_t<fil::FileIntf_t>();
    try
    {
        return glo::SmartPtr_t<fil::FileIntf_t>(
            new mtp::CachedReadFile_t(absolute, gcReadCachePages));
    }
    catch (const fil::MediaUnavailable_t&)
    {
        return glo::SmartPtr_t<fil::FileIntf_t>();
    }
    catch (const glo::CommunicationsError_t&)
    {
        return glo::SmartPtr_t<fil::FileIntf_t>();
    }
}

std::uint64_t MtpXfer_t::TotalDiskSpace() const
{
    return mtp::Controller().TotalDiskSpace(mDeviceKey, mStorage.keyText);
}

void MtpXfer_t::ScanFileSystem()
{
    // Mirror and map describe the same objects and are emptied together before the new scan.
    // Pointers from earlier look-ups end here.
    RemoveFileSystem();
    mFileSystem.clear();
    mtp::Controller().ScanFileSystem(mDeviceKey, mStorage, mFileSystem);
    MirrorBelow(mStorage.FileSystemKey());
}

void MtpXfer_t::ScanFileSystem(const std::wstring& path) const
{
    const std::wstring key = mtp::PathToKey(path);
    const auto found = mFileSystem.find(key);
    // A known file or a folder already listed needs nothing, which keeps the many calls from the
    // path methods cheap.
    if (found != mFileSystem.end() && !found->second.FolderNeedsScanned())
        return;
    const std::wstring storageKey = mStorage.FileSystemKey();
    // An unknown path outside this storage is ignored. The added slash keeps a storage named card
    // from claiming paths of card2.
    if (found == mFileSystem.end() && !(key == storageKey || HasPrefix(key, storageKey + L"/")))
        return;
    // The folders on the way that are not listed yet: the scan adds entries below them only.
    std::vector<std::wstring> unlisted;
    // With the storage key s and the path s/a/b/c, the loop checks s, s/a and s/a/b; the full key
    // has no slash behind it and is added after the loop.
    for (std::size_t end = storageKey.size(); end != std::wstring::npos;
         end = key.find(L'/', end + 1))
    {
        const std::wstring folder = key.substr(0, end);
        const auto entry = mFileSystem.find(folder);
        if (entry == mFileSystem.end() || entry->second.FolderNeedsScanned())
            unlisted.push_back(folder);
    }
    if (key.size() > storageKey.size())
        unlisted.push_back(key);
    mtp::Controller().ScanFileSystemAt(mDeviceKey, mStorage, path, mFileSystem);
    // Each folder that the scan has listed gets its direct children mirrored. Deeper levels need
    // no walk from here, since they have their own place in the list.
    for (const std::wstring& folder : unlisted)
        if (const auto entry = mFileSystem.find(folder);
            entry != mFileSystem.end() && !entry->second.FolderNeedsScanned())
            MirrorBelow(folder, false);
}

// Makes folders from the known objects and fetches no files. The device is not asked, so the scan
// has to come first. A file stands for its parent folder, and without deep the entries below a
// subfolder are left out.
void MtpXfer_t::MirrorBelow(const std::wstring& folderKey, bool deep) const
{
    const std::wstring below = folderKey + L"/";
    InMirror(
        [&]
        {
            // Files share their folder: each folder is made once.
            std::wstring made;
            for (auto entry = mFileSystem.lower_bound(below);
                 entry != mFileSystem.end() && HasPrefix(entry->first, below); ++entry)
            {
                if (!deep && entry->first.find(L'/', below.size()) != std::wstring::npos)
                    continue;
                const mtp::Object_t& object = entry->second;
                std::wstring folder =
                    (object.IsFolder() ? object.Path() : object.parentPath) + L"/";
                if (folder != made)
                    win::EnsureValidPath(folder);
                made = std::move(folder);
            }
        });
}

void MtpXfer_t::GetFilesAndDirectories(const std::wstring& path,
                                       const thr::CancelRequested_t& cancel,
                                       bool includeVendorListed, bool recurse,
                                       std::vector<std::wstring>& found) const
{
    // The result is in key order, a folder before its contents, which the removal in reverse order
    // depends on. Unlike Find, this reports folders too and applies neither the name list nor the
    // depth limit.
    const std::wstring key = mtp::PathToKey(AbsolutePath(path));
    ScanFileSystem(key);
    if (!mFileSystem.contains(key))
        return;
    const std::wstring below = key + L"/";
    const std::wstring prefix = win::NormalizePath(mVolumePrefix);
    for (auto entry = mFileSystem.lower_bound(below);
         entry != mFileSystem.end() && HasPrefix(entry->first, below); ++entry)
    {
        if (cancel())
            return;
        const mtp::Object_t& object = entry->second;
        // Leaving the object out here also means that this call does not list it if it is a
        // folder.
        if (object.vendorListed && !includeVendorListed)
            continue;
        const std::wstring mirror = object.Path();
        // The prefix is cut off here because RelativePath would scan, and so list each folder even
        // without recurse.
        found.push_back(StartsWithNoCase(mirror, prefix) ? mirror.substr(prefix.size()) : mirror);
        if (recurse && object.FolderNeedsScanned())
        {
            // As in Find, the walk is taken up again by key after the scan, and the new children
            // follow behind it.
            const std::wstring current = entry->first;
            ScanFileSystem(mirror);
            entry = mFileSystem.find(current);
        }
    }
}

void MtpXfer_t::RemoveFileSystem() const
{
    // Deletes the local mirror only; the device and the map stay as they are. The names in the
    // path come from the device, so the place is checked before a whole tree goes. Failures are
    // swallowed because the manager's destructor calls this, and what is left is tried again when
    // the storage is next opened.
    const std::wstring folder = mStorage.Path() + L"/";
    try
    {
        if (LiesInsideTempFolder(folder))
            win::RemoveFolderAndContents(folder);
        else
            win::Log(L"Mirror folder not removed, it lies outside the temporary folder: " + folder);
    }
    catch (const glo::Exception_t&)
    {
    }
}

mtp::ObjectId_t MtpXfer_t::MtpFileId(const std::wstring& path) const
{
    // Takes a full mirror path and, unlike ObjectId, does not scan. The device manager calls
    // FileExists first, which lists the folders on the way.
    const auto found = mFileSystem.find(mtp::PathToKey(path));
    if (found == mFileSystem.end())
        throw CommunicationsError_t(__FILE__, __LINE__, std::wstring());
    return {mDeviceKey, found->second.keyText};
}

std::wstring MtpXfer_t::OrveltDeviceXmlPath() const
{
    return gcOrveltDeviceXmlRelativePath;
}
} // namespace odx
