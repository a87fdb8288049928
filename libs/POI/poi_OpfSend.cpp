#include "POI/poi_OpfSend.h"

#include "BIN/bin_ifstream.h"
#include "FIL/fil_File.h"
#include "GLO/glo_String.h"
#include "ODX/odx_CopyFile.h"
#include "ODX/odx_DeviceXfer.h"
#include "ODX/odx_FileLocationIntf.h"
#include "ODX/odx_Identifiers.h"
#include "ODX/odx_RootIdentity.h"
#include "POI/poi_Exception.h"
#include "POI/poi_Localized.h"
#include "POI/poi_OpfFormat.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_TransferPhase.h"
#include "WIN/win_Descriptor.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FilenamesOnDisk.h"
#include "WIN/win_Guid.h"
#include "WIN/win_PathContainment.h"
#include "WIN/win_PathNames.h"
#include "WIN/win_VolumeEntry.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace poi
{
namespace
{
std::wstring SendFolderOf(const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}
} // namespace

// The folders a removal listed (poi_OpfSend.h), held open; filled by the listing alone, then
// only read, on any thread.
class ListedFolders_t
{
public:
    // A folder held open, and its identity when it was opened.
    struct Folder_t
    {
        win::Descriptor_t descriptor;
        // As the listed files spell it, without a trailing "/"; and its part below the root.
        std::wstring path;
        std::wstring below;
        odx::RootIdentity_t identity;
    };

    // Opens the folder at the path (a link at the root itself followed, as RootIdentityOf
    // does): none held where it cannot be opened.
    explicit ListedFolders_t(std::wstring root) : mRoot(std::move(root)), mMaxFolders(MaxFolders())
    {
        mFolder.descriptor =
            win::Descriptor_t(::open(glo::Utf8(mRoot).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        mFolder.path = mRoot.substr(0, mRoot.find_last_not_of(L'/') + 1);
        if (mFolder.descriptor.Get() >= 0)
            mIdentity = odx::FolderIdentity(mFolder.descriptor.Get());
    }

    const std::wstring& Root() const { return mRoot; }
    // The root folder held; its identity, none where it is not held.
    const Folder_t& RootFolder() const { return mFolder; }
    const std::optional<odx::RootIdentity_t>& Identity() const { return mIdentity; }

    // The folder held that the listed file (an absolute path) lies in; null where none is.
    const Folder_t* FolderOf(const std::wstring& file) const
    {
        const auto found = mFolders.find(SendFolderOf(file));
        return found == mFolders.end() ? nullptr : &found->second;
    }

    // What Hold found of a file.
    enum class Held_t
    {
        eHeld,
        eNotThere,
        eNotHeld
    };
    // Holds the folder of the file, an absolute path and its part below the root, walked to
    // from the root held without links, exactly as spelled: held where the file is in it
    // (anything but a folder), not there where it is not, not held where its folder cannot
    // be opened or as many as MaxFolders gives are held already.
    Held_t Hold(const std::wstring& file, const std::wstring& relative)
    {
        const std::wstring folder = SendFolderOf(file);
        auto found = mFolders.find(folder);
        if (found == mFolders.end())
        {
            if (mFolders.size() >= mMaxFolders || !mIdentity)
                return Held_t::eNotHeld;
            try
            {
                const std::wstring below = SendFolderOf(relative);
                Folder_t held;
                held.descriptor = win::VolumeEntry_t(mFolder.descriptor, mFolder.path, below, false,
                                                     win::Spelling_t::eExact)
                                      .OpenFolder();
                const std::optional<odx::RootIdentity_t> identity =
                    odx::FolderIdentity(held.descriptor.Get());
                if (!identity)
                    return Held_t::eNotHeld;
                held.path = folder;
                held.below = below;
                held.identity = *identity;
                found = mFolders.emplace(folder, std::move(held)).first;
            }
            catch (const win::FileNotFound_t&)
            {
                return Held_t::eNotThere;
            }
            catch (const glo::Exception_t&)
            {
                return Held_t::eNotHeld;
            }
        }
        struct stat status = {};
        if (::fstatat(found->second.descriptor.Get(), NamePart(file).c_str(), &status,
                      AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT ? Held_t::eNotThere : Held_t::eNotHeld;
        return S_ISDIR(status.st_mode) ? Held_t::eNotThere : Held_t::eHeld;
    }

    // The last name of the path, as the disk spells it.
    static std::string NamePart(const std::wstring& path)
    {
        return glo::Utf8(path.substr(path.rfind(L'/') + 1));
    }

    // Folders held at most, besides the root: files in others are listed without a folder, so
    // that a tree of many folders never takes all the descriptors the process may open. 256,
    // and no more than the descriptors the process's limit leaves free now less a margin for
    // the rest of the program and for what the removal opens besides: 64, or half of those
    // free where that is less, so that a low limit still leaves some folders to hold.
    static std::size_t MaxFolders()
    {
        constexpr std::size_t most = 256;
        struct rlimit limit = {};
        if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
            return most;
        // Open now, as the system lists them (this listing's own among them); none where the
        // list cannot be read, when the folders' own opens tell.
        std::size_t open = 0;
        std::error_code error;
        for (std::filesystem::directory_iterator file("/proc/self/fd", error), end;
             !error && file != end; file.increment(error))
            ++open;
        const std::size_t free = limit.rlim_cur > open ? limit.rlim_cur - open : 0;
        return std::min(most, free - std::min<std::size_t>(64, free / 2));
    }

private:
    std::wstring mRoot;
    std::size_t mMaxFolders;
    Folder_t mFolder;
    std::optional<odx::RootIdentity_t> mIdentity;
    std::unordered_map<std::wstring, Folder_t> mFolders;
};

namespace
{
const std::wstring gcOpfExtension = L"opf";
// Files and folders left unsearched, named one by one for each cause; the rest are counted.
constexpr std::size_t gcMaxNamedLeft = 10;

// The path spelled as the disk spells it, as far as it exists: the longest part of it that is
// there, and the rest as given.
std::wstring DiskSpelling(const std::wstring& path, win::FilenamesOnDisk_t& spell)
{
    for (std::wstring there = path; !there.empty();)
    {
        try
        {
            return spell(there) + path.substr(there.size());
        }
        catch (const win::FileNotFound_t&)
        {
        }
        const std::wstring folder = SendFolderOf(there);
        if (folder == there)
            break;
        there = folder;
    }
    return path;
}

std::wstring DiskSpelling(const std::wstring& path)
{
    win::FilenamesOnDisk_t spell;
    return DiskSpelling(path, spell);
}

// The refusal names the work: "... cannot be loaded onto %1$@ yet." or "... removed from".
odx::DeviceXferIntf_t& DeviceFileAccess(odx::Device_t& device, const wchar_t* refusal,
                                        std::uint16_t line)
{
    if (!device.SupportsFileIntf())
        throw Exception_t(__FILE__, line, Localized(refusal, {device.DisplayName()}));
    return device.GetFileXferIntf();
}

// The folders custom POI files may be removed from, spelled as on the disk: the fixed one
// and the description's.
std::vector<std::wstring> PoiFolders(odx::Device_t& device, const odx::DeviceXferIntf_t& xfer)
{
    std::vector<std::wstring> folders = {
        DiskSpelling(xfer.AbsolutePath(odx::CustomPoiFolderPath()))};
    const std::wstring described = device.GetFileLocationIntf().LocationForXfer(
        odx::gcCustomPOI, odx::gcOPF, odx::CustomPoiFolderPath(), odx::gcCustomPoiDefaultName,
        odx::XferDirection_t::eToDevice);
    if (!described.empty())
        folders.push_back(DiskSpelling(xfer.AbsolutePath(SendFolderOf(described))));
    return folders;
}

// The existing files that may be custom POI files, as absolute paths without repeats.
std::vector<std::wstring> RemovalCandidates(odx::Device_t& device,
                                            const odx::DeviceXferIntf_t& xfer)
{
    std::vector<std::wstring> candidates;
    std::unordered_set<std::wstring> seen;
    // Each folder read once, however many files it holds.
    win::FilenamesOnDisk_t spell;
    for (const std::wstring& path : device.CustomPoiLocations())
    {
        // The default entry names a file that may not be there.
        if (!xfer.FileExists(path) || xfer.IsDirectory(path))
            continue;
        const std::wstring absolute = DiskSpelling(xfer.AbsolutePath(path), spell);
        if (seen.insert(absolute).second)
            candidates.push_back(absolute);
    }
    return candidates;
}

bool EndsWithOpf(const std::wstring& path)
{
    if (path.size() < 4)
        return false;
    std::wstring ending = path.substr(path.size() - 4);
    for (wchar_t& c : ending)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return ending == L"." + gcOpfExtension;
}

// The folder on this computer that holds the device's files: a mounted volume's root, or a
// device folder kept on disk; empty for a device reached through a protocol.
std::wstring LocalRoot(const odx::Device_t& device, const odx::DeviceXferIntf_t& xfer)
{
    if (std::wstring root = device.MountedVolumeRoot(); !root.empty())
        return root;
    return xfer.LocalRoot();
}

[[noreturn]] void ThrowNoLongerThere(const odx::Device_t& device, const std::wstring& folder,
                                     std::uint16_t line)
{
    throw Exception_t(
        __FILE__, line,
        Localized(L"The folder %1$@ of %2$@ is no longer there.",
                  {folder.substr(0, folder.find_last_not_of(L'/') + 1), device.DisplayName()}));
}

// Throws unless the device's files are still where they were listed: a mounted volume's root
// a mount point (odx::CheckVolume), a device folder kept on disk a folder, either the folder
// held; and, with a folder held below it, the path of that folder walked to from the root's
// path without links leading to that folder.
void CheckStillThere(const odx::Device_t& device, const ListedFolders_t& folders,
                     const ListedFolders_t::Folder_t* folder = nullptr)
{
    const std::wstring& root = folders.Root();
    // On a volume, the check of the mount compares the identity too.
    const bool mounted = !device.MountedVolumeRoot().empty();
    if (mounted)
        odx::CheckVolume(root, folders.Identity());
    if (!folders.Identity())
        ThrowNoLongerThere(device, root, __LINE__);
    if (!mounted)
        if (const std::optional<odx::RootIdentity_t> now = odx::RootIdentityOf(root);
            !now || !odx::SameRoot(*now, *folders.Identity()))
            ThrowNoLongerThere(device, root, __LINE__);
    if (folder == nullptr)
        return;
    std::optional<odx::RootIdentity_t> now;
    try
    {
        const win::Descriptor_t there =
            win::VolumeEntry_t(root, folder->below, false, win::Spelling_t::eExact).OpenFolder();
        now = odx::FolderIdentity(there.Get());
    }
    catch (const win::FileError_t& error)
    {
        // A link, or no folder, is not the one listed; a walk that failed otherwise (no
        // descriptor left, no access) tells nothing of which folder is there, and says why.
        if (dynamic_cast<const win::LinkRefused_t*>(&error) == nullptr && error.Errno() != ENOTDIR)
            throw Exception_t(__FILE__, __LINE__, win::FailureCause(error));
    }
    catch (const win::FileNotFound_t&)
    {
        // Missing: not the one listed.
    }
    if (!now || !odx::SameRoot(*now, folder->identity))
        ThrowNoLongerThere(device, folder->path, __LINE__);
}

// The line for a file or folder below the POI folders whose name is not UTF-8 text, shown
// with its path; none for a folder the search for custom POI files would not enter, nor for
// a file of another kind.
std::wstring NotUtf8Line(const std::wstring& path, const std::wstring& name)
{
    if (!path.ends_with(L'/'))
        return EndsWithOpf(path)
                   ? Localized(L"%1$@ was left on the device: its name is not UTF-8 text; remove "
                               L"it by hand or rename it.",
                               {path})
                   : std::wstring();
    // A folder listed at depth n is entered while n is below the search's depth.
    if (static_cast<std::size_t>(std::count(name.begin(), name.end(), L'/')) >=
        odx::DeviceXfer_t::gcRecursiveFindDepth)
        return std::wstring();
    return Localized(L"%1$@ may hold custom POI files, which were left on the device: the "
                     L"folder's name is not UTF-8 text, so it was not searched; rename it, or "
                     L"remove them by hand.",
                     {path});
}

// The first few lines, one counting the rest.
std::wstring CappedLines(const std::vector<std::wstring>& lines, const wchar_t* more)
{
    std::wstring text;
    for (std::size_t i = 0; i < lines.size() && i < gcMaxNamedLeft; ++i)
        text += (text.empty() ? L"" : L"\n") + lines[i];
    if (lines.size() > gcMaxNamedLeft)
        text += L"\n" + Localized(more, {LocalizedCount(lines.size() - gcMaxNamedLeft)});
    return text;
}

std::wstring LinkLine(const std::wstring& path)
{
    return Localized(L"%1$@ is a link, which is neither followed nor replaced.", {path});
}

// What below the POI folders no search reaches, so that no removal can take it: the files
// and folders whose names are not UTF-8 text, which no wide path names, the folders below
// them that cannot be read, and the links that stand for a POI folder or a POI file, each
// group told by its first few and counted. The folders are reached from the root held
// without following links.
std::wstring Unsearched(const ListedFolders_t& listed, const odx::DeviceXferIntf_t& xfer,
                        const std::vector<std::wstring>& folders)
{
    std::vector<std::wstring> notUtf8;
    std::vector<std::wstring> unread;
    std::vector<std::wstring> linked;
    std::set<std::wstring> seen;
    const auto link = [&](const std::wstring& path)
    {
        if (seen.insert(path).second)
            linked.push_back(LinkLine(path));
    };
    for (const std::wstring& folder : folders)
    {
        const std::wstring prefix = folder.ends_with(L'/') ? folder : folder + L"/";
        std::vector<std::wstring> names;
        std::vector<std::wstring> shut;
        std::vector<std::wstring> links;
        try
        {
            const win::VolumeEntry_t entry(listed.RootFolder().descriptor, listed.RootFolder().path,
                                           xfer.RelativePath(folder), false);
            if (entry.Kind() == win::EntryKind_t::eLink)
                link(entry.Path());
            if (entry.Kind() != win::EntryKind_t::eFolder)
                continue;
            win::ListFilesBelow(entry.OpenFolder().Get(), odx::DeviceXfer_t::gcRecursiveFindDepth,
                                win::SystemFolderNameIgnores(), &names, &shut, &links);
        }
        catch (const win::LinkRefused_t& error)
        {
            // A folder on the way is a link: named, since no search went past it.
            link(error.Path());
            continue;
        }
        catch (const glo::Exception_t&)
        {
            // Not there, or not reached: the search for the files to remove, which met it
            // first, told it.
            continue;
        }
        for (const std::wstring& name : links)
            if (EndsWithOpf(name))
                link(prefix + name);
        for (const std::wstring& name : names)
        {
            const std::wstring line = NotUtf8Line(prefix + name, name);
            if (!line.empty() && seen.insert(prefix + name).second)
                notUtf8.push_back(line);
        }
        for (const std::wstring& name : shut)
            if (seen.insert(prefix + name).second)
                unread.push_back(Localized(L"%1$@ could not be read: the custom POI files it "
                                           L"may hold were left on the device.",
                                           {prefix + name}));
    }
    std::wstring text;
    for (const std::wstring& group :
         {CappedLines(notUtf8, L"%1$@ more were left, their names not UTF-8 text either."),
          CappedLines(unread, L"%1$@ more folders could not be read either."),
          CappedLines(linked, L"%1$@ more links were left, neither followed nor replaced.")})
        if (!group.empty())
            text += (text.empty() ? L"" : L"\n") + group;
    return text;
}

bool MadeByUs(const std::wstring& path)
{
    try
    {
        return ReadOpfFile(path, true).mHeader.mCreator == gcOpfCreator;
    }
    catch (const glo::Exception_t&)
    {
        // Unreadable or foreign: not ours to delete.
        return false;
    }
}

// Whether the regular file open for reading, which the check takes over, is ours.
bool MadeByUs(win::Descriptor_t file, const std::wstring& path)
{
    try
    {
        bin::ifstream in;
        in.open(file.Release(), path);
        return !in.bad() && ReadOpfFile(in, true).mHeader.mCreator == gcOpfCreator;
    }
    catch (const glo::Exception_t&)
    {
        return false;
    }
}

// The text for a file whose removal failed, on one line: each run of line breaks in the
// reason becomes a space.
std::wstring RemovalFailure(const std::wstring& path, const glo::Exception_t& error)
{
    std::wstring failure = Localized(L"%1$@ could not be removed.", {path});
    bool gap = false;
    for (const wchar_t c : L"\n" + win::CauseOf(error))
    {
        if (c != L'\n')
            failure += c;
        else if (!gap)
            failure += L' ';
        gap = c == L'\n';
    }
    return failure;
}

bool LiesInPoiFolder(const std::vector<std::wstring>& folders, const std::wstring& path)
{
    return std::any_of(folders.begin(), folders.end(),
                       [&path](const std::wstring& folder)
                       { return win::LiesInside(folder, path); });
}

std::wstring OutsideLine(const std::wstring& path)
{
    return Localized(L"%1$@ lies outside the device's POI folder and was not removed.", {path});
}

// On a device reached through a protocol: removes the file when it is ours; the failure
// text, or empty.
std::wstring RemoveIfOurs(odx::DeviceXferIntf_t& xfer, const std::vector<std::wstring>& folders,
                          const std::wstring& path, odx::XferProgress_t& progress,
                          thr::CancelRequested_t& cancel)
{
    if (!LiesInPoiFolder(folders, path))
        return OutsideLine(path);
    xfer.ReceiveFileIfNeeded(path, progress, cancel);
    if (!MadeByUs(path))
        return std::wstring();
    try
    {
        xfer.RemoveFile(path);
    }
    catch (const glo::Exception_t& error)
    {
        return RemovalFailure(path, error);
    }
    return std::wstring();
}

// On a mounted volume or a device folder kept on disk, a listed file whose folder is not held
// stays: its line where it is ours (read from the root held, never removed), else empty.
std::wstring LeftUnheld(const odx::DeviceXferIntf_t& xfer, const ListedFolders_t& listed,
                        const std::vector<std::wstring>& folders, const std::wstring& path)
{
    if (!LiesInPoiFolder(folders, path))
        return OutsideLine(path);
    try
    {
        std::uint64_t size = 0;
        const win::VolumeEntry_t entry(listed.RootFolder().descriptor, listed.RootFolder().path,
                                       xfer.RelativePath(path), false, win::Spelling_t::eExact);
        if (!MadeByUs(entry.OpenFile(size), path))
            return std::wstring();
    }
    catch (const glo::Exception_t&)
    {
        return std::wstring();
    }
    return Localized(L"%1$@ was left on the device: more folders than can be held at once hold "
                     L"custom POI files; run the removal again, or remove it by hand.",
                     {path});
}

RemovalHook_t& RemovalHook()
{
    static RemovalHook_t hook = [](RemovalStep_t, const std::wstring&) {};
    return hook;
}

// Whether the name in the folder held is the file read: the same device and inode.
bool IsFileRead(const ListedFolders_t::Folder_t& held, const std::string& name,
                const struct stat& read)
{
    struct stat now = {};
    return ::fstatat(held.descriptor.Get(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
           now.st_dev == read.st_dev && now.st_ino == read.st_ino;
}

// Removes the file of ours at the entry (its name in the folder held), once more the file
// read: moved first to a name of its own in that folder, compared there, then removed, so that
// a file renamed over the name after the comparison is never taken. Another file found at the
// name of its own goes back to its name, or, where that was taken meanwhile or the file system
// could replace what took it, stays where it is, told by the line returned (else empty). The
// name of its own ends in ".opf", so that a file of ours left there by a stop between the two
// steps is found by the next removal. Throws as the file layer does.
std::wstring RemoveAside(const ListedFolders_t::Folder_t& held, const win::VolumeEntry_t& entry,
                         const std::string& name, const struct stat& read, const std::wstring& path)
{
    const std::wstring aside = L".Kelvane-removing-" + glo::FromUtf8(win::CreateGUID()) + L".opf";
    // Where the file system cannot rename without replacing (EINVAL: some FUSE file systems),
    // the move aside replaces nothing all the same, since no other program knows a name made
    // of a new GUID; the move back could, and is not made.
    bool replacing = false;
    try
    {
        try
        {
            entry.Rename(aside);
        }
        catch (const win::FileError_t& error)
        {
            if (error.Errno() != EINVAL)
                throw;
            replacing = true;
            entry.Rename(aside, true);
        }
    }
    catch (const win::FileNotFound_t&)
    {
        // Gone meanwhile: nothing to remove.
        return std::wstring();
    }
    RemovalHook()(RemovalStep_t::eMovedAside, path);
    const win::VolumeEntry_t moved(held.descriptor, held.path, aside, false,
                                   win::Spelling_t::eExact);
    if (IsFileRead(held, glo::Utf8(aside), read))
    {
        moved.Remove();
        return std::wstring();
    }
    if (!replacing)
    {
        try
        {
            moved.Rename(glo::FromUtf8(name));
            return std::wstring();
        }
        catch (const win::FileError_t& error)
        {
            if (error.Errno() != EEXIST)
                throw;
        }
    }
    return Localized(L"%1$@ was put in place of a file of ours while that was removed, and was "
                     L"left as %2$@, since it could not go back under its name without the risk "
                     L"of taking another file's place; rename it by hand.",
                     {path, moved.Path()});
}

// On a mounted volume or a device folder kept on disk: removes the listed file when it is
// ours, reading and removing it in the folder held that it was listed in, once the device's
// root and that folder are still where they were listed (CheckStillThere throws otherwise),
// and only while the name there is still the file read (RemoveAside); the failure text, or
// empty.
std::wstring RemoveIfOurs(const odx::Device_t& device, const odx::DeviceXferIntf_t& xfer,
                          const ListedFolders_t& listed, const ListedFolders_t::Folder_t& held,
                          const std::vector<std::wstring>& folders, const std::wstring& path)
{
    // Nothing is read or taken from another folder that came to stand at the device's place
    // or at the file's folder's: the removal ends at the first file after it came.
    CheckStillThere(device, listed, &held);
    if (!LiesInPoiFolder(folders, path))
        return OutsideLine(path);
    std::uint64_t size = 0;
    const std::string name = ListedFolders_t::NamePart(path);
    const win::VolumeEntry_t entry(held.descriptor, held.path, path.substr(path.rfind(L'/') + 1),
                                   false, win::Spelling_t::eExact);
    struct stat read = {};
    try
    {
        win::Descriptor_t file = entry.OpenFile(size);
        if (::fstat(file.Get(), &read) != 0 || !MadeByUs(std::move(file), path))
            return std::wstring();
    }
    catch (const glo::Exception_t&)
    {
        // Not a regular file, gone, or unreadable: not ours to delete.
        return std::wstring();
    }
    // Nor from one that came while the file was read.
    CheckStillThere(device, listed, &held);
    if (!IsFileRead(held, name, read))
        return std::wstring();
    RemovalHook()(RemovalStep_t::eChecked, path);
    std::wstring left;
    try
    {
        odx::WriteOnVolume(path, xfer.DisplayName(),
                           [&] { left = RemoveAside(held, entry, name, read, path); });
    }
    catch (const glo::Exception_t& error)
    {
        return RemovalFailure(path, error);
    }
    return left;
}
} // namespace

void SavePoi(const std::wstring& source, const std::wstring& base, const thr::CancelRequested_t&,
             odx::XferProgress_t& progress)
{
    const thr::CancelRequestedFunctor_t own(nullptr);
    odx::CopyFile(source, base + L"." + gcOpfExtension, progress, own);
}

void SendOpfFile(const std::wstring& temp, odx::Device_t& device, const std::wstring& name,
                 odx::XferProgress_t& progress, thr::CancelRequested_t& cancel)
{
    odx::DeviceXferIntf_t& xfer =
        DeviceFileAccess(device, L"Custom POI files cannot be loaded onto %1$@ yet.", __LINE__);
    const std::wstring location = CustomPoiLocation(device, name);
    if (const std::wstring root = device.MountedVolumeRoot(); !root.empty())
    {
        // Nothing is made on a volume that is gone.
        odx::CheckVolume(root);
        const std::wstring absolute = xfer.AbsolutePath(location);
        xfer.CreateDirectory(location);
        odx::CopyFile(temp, DiskSpelling(absolute), progress, cancel, root);
        return;
    }
    fil::File_t source(temp, fil::File_t::eRead, fil::File_t::eShareRead);
    const std::uint64_t size = source.Size();
    if (size >= odx::gcCopyLimit)
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    progress.Phase(thr::TransferPhase_t::eFileCopy, static_cast<std::uint32_t>(size));
    xfer.SendFile(source, location, progress, cancel);
    if (cancel())
    {
        xfer.RemoveFile(location);
        throw glo::Terminate_t(__FILE__, __LINE__);
    }
}

std::wstring RemoveOpfFiles(odx::Device_t& device, odx::XferProgress_t& progress,
                            thr::CancelRequested_t& cancel,
                            const std::optional<PoiListing_t>& listing)
{
    odx::DeviceXferIntf_t& xfer =
        DeviceFileAccess(device, L"Custom POI files cannot be removed from %1$@ yet.", __LINE__);
    // A volume that is gone has nothing removed: that is no success. The device is the folder
    // listed, wherever its path leads later.
    std::optional<PoiListing_t> own;
    if (!listing || (!listing->folders && !LocalRoot(device, xfer).empty()))
        own = CustomPoiFiles(device);
    const PoiListing_t& listed = own ? *own : *listing;
    const ListedFolders_t* held = listed.folders.get();
    if (held != nullptr)
        CheckStillThere(device, *held);
    const std::vector<std::wstring> folders = PoiFolders(device, xfer);
    progress.Phase(thr::TransferPhase_t::eFinalizing,
                   static_cast<std::uint32_t>(listed.files.size()));
    std::vector<std::wstring> unheld;
    std::wstring failures;
    for (const std::wstring& path : listed.files)
    {
        if (cancel())
            throw glo::Terminate_t(__FILE__, __LINE__);
        const ListedFolders_t::Folder_t* folder = held == nullptr ? nullptr : held->FolderOf(path);
        if (held != nullptr && folder == nullptr)
        {
            CheckStillThere(device, *held);
            if (const std::wstring left = LeftUnheld(xfer, *held, folders, path); !left.empty())
                unheld.push_back(left);
        }
        else if (const std::wstring failure =
                     held == nullptr ? RemoveIfOurs(xfer, folders, path, progress, cancel)
                                     : RemoveIfOurs(device, xfer, *held, *folder, folders, path);
                 !failure.empty())
            failures += (failures.empty() ? L"" : L"\n") + failure;
        progress.Increment(1);
    }
    for (const std::wstring& left :
         {CappedLines(unheld, L"%1$@ more were left, in folders that could not be held either."),
          held == nullptr ? std::wstring() : Unsearched(*held, xfer, folders)})
        if (!left.empty())
            failures += (failures.empty() ? L"" : L"\n") + left;
    // A volume that went during the removal took with it what the removal seemed to find or
    // remove: a file missing from it reads as nothing there.
    if (held != nullptr)
        CheckStillThere(device, *held);
    return failures;
}

RemovalHook_t SetRemovalHook(RemovalHook_t hook)
{
    if (!hook)
        hook = [](RemovalStep_t, const std::wstring&) {};
    return std::exchange(RemovalHook(), std::move(hook));
}

PoiListing_t CustomPoiFiles(odx::Device_t& device)
{
    PoiListing_t listing;
    if (!device.SupportsFileIntf())
        return listing;
    const odx::DeviceXferIntf_t& xfer = device.GetFileXferIntf();
    const std::wstring root = LocalRoot(device, xfer);
    if (root.empty())
    {
        listing.files = RemovalCandidates(device, xfer);
        return listing;
    }
    // A volume that is gone would list nothing, as if it held nothing.
    auto folders = std::make_shared<ListedFolders_t>(root);
    CheckStillThere(device, *folders);
    for (std::wstring& file : RemovalCandidates(device, xfer))
        // Listed where the folder held holds it: a file that went, or one whose folder was
        // swapped meanwhile, is not the device's to remove or count.
        if (folders->Hold(file, xfer.RelativePath(file)) != ListedFolders_t::Held_t::eNotThere)
            listing.files.push_back(std::move(file));
    CheckStillThere(device, *folders);
    listing.folders = std::move(folders);
    return listing;
}

std::vector<std::wstring> FilesSeenGone(odx::Device_t& device, const PoiListing_t& listing)
{
    odx::DeviceXferIntf_t& xfer =
        DeviceFileAccess(device, L"Custom POI files cannot be removed from %1$@ yet.", __LINE__);
    const ListedFolders_t* held = listing.folders.get();
    std::vector<std::wstring> gone;
    if (held == nullptr)
    {
        if (const std::wstring root = LocalRoot(device, xfer); !root.empty())
            ThrowNoLongerThere(device, root, __LINE__);
        // The protocol's own record of the device's files, kept as each is removed.
        for (const std::wstring& file : listing.files)
            if (!xfer.FileExists(file))
                gone.push_back(file);
        return gone;
    }
    // The folders held tell what went from them, wherever their paths lead now.
    if (!held->Identity() || !odx::FolderIdentity(held->RootFolder().descriptor.Get()))
        ThrowNoLongerThere(device, held->Root(), __LINE__);
    for (const std::wstring& file : listing.files)
    {
        const ListedFolders_t::Folder_t* folder = held->FolderOf(file);
        struct stat status = {};
        // Gone only where its folder does not hold it: one that cannot be asked tells nothing.
        if (folder != nullptr &&
            ::fstatat(folder->descriptor.Get(), ListedFolders_t::NamePart(file).c_str(), &status,
                      AT_SYMLINK_NOFOLLOW) != 0 &&
            errno == ENOENT)
            gone.push_back(file);
    }
    return gone;
}

std::wstring CustomPoiLocation(odx::Device_t& device, const std::wstring& name)
{
    const std::wstring location = device.CustomPoiLocation(name);
    if (location.empty())
        throw Exception_t(
            __FILE__, __LINE__,
            Localized(L"%1$@ does not name a place for custom POI files.", {device.DisplayName()}));
    return location;
}

bool CheckIfFileExists(const std::wstring& path)
{
    return win::FileExists(path + L"." + gcOpfExtension);
}

bool CheckIfFileExistsOnDevice(const std::wstring& name, const DevicePtr_t& device)
{
    if (device.Get() == nullptr || !device->SupportsFileIntf())
        return false;
    try
    {
        return device->GetFileXferIntf().FileExists(CustomPoiLocation(*device, name));
    }
    catch (const glo::Exception_t&)
    {
        // A location outside the device names no file on it.
        return false;
    }
}
} // namespace poi
