/*
 * Works on a file or folder through an open descriptor of its parent folder and the entry's name
 * in it, so an operation still reaches the same folder when a path above it is renamed. The
 * constructors open a starting folder, and Walk descends from there one name at a time, refusing
 * links, until mFolder, mName and mPath describe the entry. The methods then use the *at calls
 * relative to mFolder, with mPath spelling the place for errors, and treat the starting folder
 * itself, the root, separately. Two free functions list or measure the whole tree below a
 * descriptor.
 */
#include "WIN/win_VolumeEntry.h"

#include "GLO/glo_String.h"
#include "WIN/linux/win_FreedSpace.h"
#include "WIN/linux/win_PosixFile.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_PathNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iterator>
#include <optional>
#include <utility>

namespace win
{
namespace
{
// O_NOFOLLOW with O_DIRECTORY makes the open fail on a link or a file, so a descent never leaves
// the tree through a link. O_CLOEXEC keeps the descriptor out of programs started later.
constexpr int gcFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// The process's umask is taken off this: with umask 022 a new folder gets 0755.
constexpr mode_t gcNewFolderMode = 0777;

// The names in the open folder, "." and ".." left out, in listing order; none when it
// cannot be listed. Read through a description of its own, so the folder's stays unmoved.
std::vector<std::string> Names(int folder)
{
    std::vector<std::string> names;
    const int own = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0)
        return names;
    DIR* listing = ::fdopendir(own);
    // On success the listing owns the descriptor and closedir closes it; on failure it is still
    // ours to close.
    if (listing == nullptr)
    {
        ::close(own);
        return names;
    }
    while (const dirent* entry = ::readdir(listing))
    {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(listing);
    return names;
}

// Describes the entry itself, so a link shows as a link and not as its target. A failure leaves
// errno set, which OnDisk reads.
std::optional<struct stat> EntryStat(int folder, const std::string& name)
{
    struct stat status = {};
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return status;
}

// The name as the disk spells it: as given when that exists, else the first listed that
// differs only in case, else as given.
std::string OnDisk(int folder, const std::string& name)
{
    // Only a missing name is worth a search. After another error, such as a refused permission,
    // the name stays as given and the caller's own call on it reports the error.
    if (EntryStat(folder, name) || errno != ENOENT)
        return name;
    const std::wstring wanted = glo::FromUtf8(name);
    for (const std::string& candidate : Names(folder))
        if (SameNameBesidesCase(glo::FromUtf8(candidate), wanted))
            return candidate;
    return name;
}

// Throws the error of a failed call on the entry, a link before anything else.
[[noreturn]] void ThrowEntryError(const char* file, std::uint16_t line, int error, int folder,
                                  const std::string& name, const std::wstring& path,
                                  FileAction_t action)
{
    // This lookup can overwrite errno, which is why the caller's error comes in as an argument. A
    // link is looked for first because opening one with gcFolderFlags fails with an error that
    // does not say it was a link.
    const std::optional<struct stat> status = EntryStat(folder, name);
    if (status && S_ISLNK(status->st_mode))
        throw LinkRefused_t(file, line, path, action);
    if (error == ENOENT)
        throw FileNotFound_t(file, line, path);
    detail::ThrowFileError(file, line, error, path,
                           detail::SeenRefusalAt(action, error, folder, name, path));
}

std::wstring Joined(const std::wstring& folder, const std::wstring& name)
{
    // "a" and "a/" both give "a/b" for the name "b". An empty folder gives plain "b", as a slash
    // there would turn a relative path into an absolute one.
    return folder.empty() || folder.ends_with(L'/') ? folder + name : folder + L"/" + name;
}

// Removes the folder's contents, then, with removeFolder, the folder.
void RemoveTree(int parent, const std::string& name, const std::wstring& path, bool removeFolder)
{
    // A link standing in the folder's place fails to open here, so nothing outside the tree is
    // emptied. Each level keeps its descriptor open while the levels below are removed.
    const Descriptor_t folder(::openat(parent, name.c_str(), gcFolderFlags));
    if (folder.Get() < 0)
        ThrowEntryError(__FILE__, __LINE__, errno, parent, name, path, FileAction_t::eList);
    for (const std::string& child : Names(folder.Get()))
    {
        const std::wstring childPath = Joined(path, glo::FromUtf8(child));
        const std::optional<struct stat> status = EntryStat(folder.Get(), child);
        // A link is not a folder to EntryStat, so it is unlinked itself and its target stays. An
        // entry that has vanished meanwhile (ENOENT) counts as removed.
        if (status && S_ISDIR(status->st_mode))
            RemoveTree(folder.Get(), child, childPath, true);
        else if (::unlinkat(folder.Get(), child.c_str(), 0) != 0 && errno != ENOENT)
        {
            // Copied before the calls that build the exception, as they may change errno.
            const int error = errno;
            detail::ThrowFileError(__FILE__, __LINE__, error, childPath,
                                   detail::SeenRefusalAt(FileAction_t::eRemove, error, folder.Get(),
                                                         child, childPath));
        }
    }
    // This comes last because AT_REMOVEDIR takes only an empty folder.
    if (removeFolder && ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
    {
        const int error = errno;
        detail::ThrowFileError(
            __FILE__, __LINE__, error, path,
            detail::SeenRefusalAt(FileAction_t::eRemove, error, parent, name, path));
    }
}

// Collects the regular files below the folder, each path starting with prefix. The folder passed
// first has depth 1, and a sub-folder is entered only while depth is below maximumDepth: 1 lists
// the first folder's own files, 2 adds those one level down. skip holds bare folder names and
// applies at every level. The last three lists may be null when the caller does not want them.
void Search(int folder, const std::wstring& prefix, unsigned maximumDepth,
            const std::set<std::wstring>& skip, unsigned depth, std::vector<std::wstring>& found,
            std::vector<std::wstring>* notUtf8, std::vector<std::wstring>* unreadable,
            std::vector<std::wstring>* links)
{
    std::vector<std::wstring> files;
    // What each sub-folder holds, in the order they are listed; they come first, the last one
    // listed first.
    std::vector<std::vector<std::wstring>> folders;
    for (const std::string& name : Names(folder))
    {
        const std::optional<struct stat> status = EntryStat(folder, name);
        if (!status)
            continue;
        const std::wstring wide = glo::FromUtf8(name);
        if (wide.empty())
        {
            // No wide path names it: told apart from what was found, never entered.
            const bool isFolder = S_ISDIR(status->st_mode);
            if (notUtf8 != nullptr && (isFolder || S_ISREG(status->st_mode)))
                notUtf8->push_back(prefix + PathForMessage(std::filesystem::path(name)) +
                                   (isFolder ? L"/" : L""));
            continue;
        }
        if (S_ISREG(status->st_mode))
            files.push_back(prefix + wide);
        if (S_ISLNK(status->st_mode) && links != nullptr)
            links->push_back(prefix + wide);
        // A link to a folder stops here too, so a link that points back up the tree cannot cause
        // endless recursion.
        if (!S_ISDIR(status->st_mode) || depth >= maximumDepth || skip.count(wide) != 0)
            continue;
        const Descriptor_t below(::openat(folder, name.c_str(), gcFolderFlags));
        if (below.Get() < 0)
        {
            // Nothing in it is listed, which is not that it holds nothing.
            if (unreadable != nullptr && errno != ENOENT)
                unreadable->push_back(prefix + wide + L"/");
            continue;
        }
        // The recursive call fills this new element. The reference stays valid meanwhile, because
        // each call has a folders vector of its own.
        folders.emplace_back();
        Search(below.Get(), prefix + wide + L"/", maximumDepth, skip, depth + 1, folders.back(),
               notUtf8, unreadable, links);
    }
    // found comes in empty: the sub-folders' files, the last listed first, then this one's.
    for (auto inside = folders.rbegin(); inside != folders.rend(); ++inside)
        found.insert(found.end(), std::make_move_iterator(inside->begin()),
                     std::make_move_iterator(inside->end()));
    // With a, f and b listed in that order, where a holds x, b holds y and f is a file, found ends
    // as b/y, a/x, f.
    found.insert(found.end(), std::make_move_iterator(files.begin()),
                 std::make_move_iterator(files.end()));
}
} // namespace

VolumeEntry_t::VolumeEntry_t(const std::wstring& root, const std::wstring& path, bool makeFolders,
                             Spelling_t spelling)
{
    // Splits root after its last slash; what follows is joined to path as it stands. Root
    // "/mnt/vol" with path "/a" opens "/mnt/" and walks "vol/a", while root "/mnt/vol/" with path
    // "a" opens "/mnt/vol/" and walks "a". Links in the opened part are followed, but those in the
    // walked part are refused. Without a slash the current folder is opened and mPath starts
    // empty, so messages keep the relative form.
    const std::size_t slash = root.rfind(L'/');
    const std::wstring folder = slash == std::wstring::npos ? L"." : root.substr(0, slash + 1);
    mFolder = Descriptor_t(::open(glo::Utf8(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (mFolder.Get() < 0)
    {
        if (errno == ENOENT)
            throw FileNotFound_t(__FILE__, __LINE__, folder);
        detail::ThrowFileError(__FILE__, __LINE__, errno, folder, FileAction_t::eOpen);
    }
    mPath = slash == std::wstring::npos ? std::wstring() : folder;
    Walk((slash == std::wstring::npos ? root : root.substr(slash + 1)) + path, makeFolders,
         spelling);
}

// Starts from a folder that is already open. Opening "." gives this entry a descriptor of its own,
// so it does not depend on how long the caller keeps the one passed in.
VolumeEntry_t::VolumeEntry_t(const Descriptor_t& folder, const std::wstring& folderPath,
                             const std::wstring& path, bool makeFolders, Spelling_t spelling)
    : mFolder(::openat(folder.Get(), ".", gcFolderFlags)), mPath(folderPath)
{
    if (mFolder.Get() < 0)
        detail::ThrowFileError(__FILE__, __LINE__, errno, folderPath, FileAction_t::eOpen);
    Walk(path, makeFolders, spelling);
}

// Splits the whole of rest before it touches the disk, so a "." or ".." anywhere in it throws
// before any folder is opened or made. Empty names are dropped: "a//b/" gives a and b. If no names
// are left, mFolder stays the starting folder and mName stays empty.
void VolumeEntry_t::Walk(const std::wstring& rest, bool makeFolders, Spelling_t spelling)
{
    std::vector<std::string> names;
    for (std::size_t start = 0; start < rest.size();)
    {
        const std::size_t end = std::min(rest.find(L'/', start), rest.size());
        const std::wstring name = rest.substr(start, end - start);
        if (name == L"." || name == L"..")
            throw FileError_t(__FILE__, __LINE__, Joined(mPath, rest));
        if (!name.empty())
            names.push_back(glo::Utf8(name));
        start = end + 1;
    }
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        // Each name is looked up in the folder reached so far, so with a spelling other than
        // eExact a difference in case is resolved level by level, and mPath takes the spelling
        // found on the disk.
        const std::string name =
            spelling == Spelling_t::eExact ? names[i] : OnDisk(mFolder.Get(), names[i]);
        mPath = Joined(mPath, glo::FromUtf8(name));
        // The last name is recorded but not opened, as the entry need not exist yet.
        if (i + 1 == names.size())
        {
            mName = name;
            break;
        }
        int next = ::openat(mFolder.Get(), name.c_str(), gcFolderFlags);
        if (next < 0 && errno == ENOENT && makeFolders)
        {
            // EEXIST means that something took the name after the failed open. The second open
            // then decides whether it is a folder that can be entered.
            if (::mkdirat(mFolder.Get(), name.c_str(), gcNewFolderMode) != 0 && errno != EEXIST)
            {
                const int error = errno;
                detail::ThrowFileError(__FILE__, __LINE__, error, mPath,
                                       detail::SeenRefusalAt(FileAction_t::eMakeFolder, error,
                                                             mFolder.Get(), name, mPath));
            }
            next = ::openat(mFolder.Get(), name.c_str(), gcFolderFlags);
        }
        if (next < 0)
            ThrowEntryError(__FILE__, __LINE__, errno, mFolder.Get(), name, mPath,
                            FileAction_t::eOpen);
        mFolder = Descriptor_t(next);
    }
    // Keeps the trailing slash of the request in mPath; mName never has one.
    if (rest.ends_with(L'/') && !mName.empty())
        mPath += L'/';
}

EntryStatus_t VolumeEntry_t::Status() const
{
    struct statx attributes = {};
    // The root has no name to look up: with AT_EMPTY_PATH and an empty name, statx describes
    // mFolder itself.
    const int flags = AT_SYMLINK_NOFOLLOW | (IsRoot() ? AT_EMPTY_PATH : 0);
    EntryStatus_t status;
    if (::statx(mFolder.Get(), mName.c_str(), flags,
                STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_CTIME | STATX_BTIME,
                &attributes) != 0)
    {
        const int error = errno;
        // A missing entry is an answer and not an error: the status goes back as constructed, with
        // nothing filled in.
        if (error == ENOENT)
            return status;
        detail::ThrowFileError(
            __FILE__, __LINE__, error, mPath,
            detail::SeenRefusalAt(FileAction_t::eOpen, error, mFolder.Get(), mName, mPath));
    }
    const mode_t type = attributes.stx_mode & S_IFMT;
    status.kind = type == S_IFREG   ? EntryKind_t::eFile
                  : type == S_IFDIR ? EntryKind_t::eFolder
                  : type == S_IFLNK ? EntryKind_t::eLink
                                    : EntryKind_t::eOther;
    status.size = attributes.stx_size;
    status.modified = glo::Time_t(static_cast<long>(attributes.stx_mtime.tv_sec));
    // Not every file system records a birth time, and the mask tells whether this one did.
    // Otherwise the earlier of the two other times stands in: modified at 100 and changed at 250
    // gives 100.
    status.created = glo::Time_t(static_cast<long>(
        attributes.stx_mask & STATX_BTIME
            ? attributes.stx_btime.tv_sec
            : std::min(attributes.stx_mtime.tv_sec, attributes.stx_ctime.tv_sec)));
    return status;
}

std::uint64_t VolumeEntry_t::Freed() const
{
    return IsRoot() ? 0 : detail::FreedByRemovingAt(mFolder.Get(), mName);
}

// Opens a regular file and nothing else. size is set only on success; every other outcome throws
// and leaves it as it was.
Descriptor_t VolumeEntry_t::OpenFile(std::uint64_t& size, bool writable) const
{
    if (IsRoot())
        throw FileError_t(__FILE__, __LINE__, mPath, 0,
                          {FileAction_t::eOpen, RefusedPlace_t::eNotFile});
    // Without O_NONBLOCK, opening a pipe waits for a writer.
    Descriptor_t file(
        ::openat(mFolder.Get(), mName.c_str(),
                 (writable ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0)
        ThrowEntryError(__FILE__, __LINE__, errno, mFolder.Get(), mName, mPath,
                        writable ? FileAction_t::eWrite : FileAction_t::eRead);
    // Asks the open descriptor and not the name, so the check and the size belong to the very file
    // that is returned, even if the name is given to another file meanwhile.
    struct stat status = {};
    if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0)
        throw FileError_t(__FILE__, __LINE__, mPath, 0,
                          {FileAction_t::eOpen, RefusedPlace_t::eNotFile});
    // A regular file never blocks; reads go on as usual.
    ::fcntl(file.Get(), F_SETFL, ::fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);
    size = static_cast<std::uint64_t>(status.st_size);
    return file;
}

Descriptor_t VolumeEntry_t::OpenFolder() const
{
    // The root through a description of its own.
    Descriptor_t folder(::openat(mFolder.Get(), IsRoot() ? "." : mName.c_str(), gcFolderFlags));
    if (folder.Get() < 0)
        ThrowEntryError(__FILE__, __LINE__, errno, mFolder.Get(), mName, mPath,
                        FileAction_t::eList);
    return folder;
}

// A folder that already exists counts as success, so repeated calls do no harm. Another kind of
// entry under the name throws.
void VolumeEntry_t::MakeFolder() const
{
    if (IsRoot() || ::mkdirat(mFolder.Get(), mName.c_str(), gcNewFolderMode) == 0)
        return;
    // Saved first, since EntryStat may overwrite errno.
    const int error = errno;
    const std::optional<struct stat> status = EntryStat(mFolder.Get(), mName);
    if (error == EEXIST && status && S_ISDIR(status->st_mode))
        return;
    ThrowEntryError(__FILE__, __LINE__, error, mFolder.Get(), mName, mPath,
                    FileAction_t::eMakeFolder);
}

void VolumeEntry_t::Replace(const FileWriter_t& writer, ReplaceMode_t mode) const
{
    if (IsRoot())
        throw FileError_t(__FILE__, __LINE__, mPath, 0,
                          {FileAction_t::eRename, RefusedPlace_t::eNotFile});
    if (Kind() == EntryKind_t::eLink)
        throw LinkRefused_t(__FILE__, __LINE__, mPath, FileAction_t::eRename);
    SafeReplaceAt(mFolder.Get(), mName, mPath, writer, mode);
}

void VolumeEntry_t::RemoveLeftovers() const
{
    if (!IsRoot())
        RemoveLeftoversAt(mFolder.Get(), mName, mPath);
}

bool VolumeEntry_t::Remove() const
{
    if (IsRoot())
        throw FileError_t(__FILE__, __LINE__, mPath, 0,
                          {FileAction_t::eRemove, RefusedPlace_t::eNotFile});
    // Without AT_REMOVEDIR this removes files and links but fails on a folder, even an empty one.
    // A link goes itself, not its target. False means that there was nothing to remove.
    if (::unlinkat(mFolder.Get(), mName.c_str(), 0) == 0)
        return true;
    const int error = errno;
    if (error == ENOENT)
        return false;
    detail::ThrowFileError(
        __FILE__, __LINE__, error, mPath,
        detail::SeenRefusalAt(FileAction_t::eRemove, error, mFolder.Get(), mName, mPath));
}

void VolumeEntry_t::Rename(const std::wstring& name, bool replace) const
{
    const std::string to = glo::Utf8(name);
    // The new name must be a single name: a '/' in it would move the entry to another folder. The
    // object keeps its old mName and mPath after a successful rename, so its later calls still
    // look for the old name.
    if (IsRoot() || to.empty() || to == "." || to == ".." || to.find('/') != std::string::npos)
        throw FileError_t(__FILE__, __LINE__, Joined(mPath, name), 0,
                          FileRefusal_t(FileAction_t::eRename));
    // RENAME_NOREPLACE lets the kernel check and rename in one step, so no file can appear under
    // the new name between the two.
    if (::renameat2(mFolder.Get(), mName.c_str(), mFolder.Get(), to.c_str(),
                    replace ? 0 : RENAME_NOREPLACE) == 0)
        return;
    const int error = errno;
    // EEXIST speaks of the new name, and EINVAL can mean that the file system does not support the
    // flag. Neither is a fault of the entry, so the look for a link in ThrowEntryError is passed
    // over.
    if (error == EEXIST || error == EINVAL)
        throw FileError_t(__FILE__, __LINE__, mPath, error, FileRefusal_t(FileAction_t::eRename));
    ThrowEntryError(__FILE__, __LINE__, error, mFolder.Get(), mName, mPath, FileAction_t::eRename);
}

bool VolumeEntry_t::RemoveWithContents() const
{
    if (IsRoot())
    {
        // The root is emptied but stays, because the system does not remove a folder by the name
        // ".".
        RemoveTree(mFolder.Get(), ".", mPath, false);
        return true;
    }
    const std::optional<struct stat> status = EntryStat(mFolder.Get(), mName);
    if (!status)
        return false;
    if (!S_ISDIR(status->st_mode))
        return Remove();
    RemoveTree(mFolder.Get(), mName, mPath, true);
    return true;
}

bool VolumeEntry_t::SetModified(const glo::Time_t& time) const
{
    // The first element is the access time, which UTIME_OMIT leaves alone. Failure is reported by
    // the result and not by an exception, and for a link its own time changes, not its target's.
    const timespec times[2] = {{0, UTIME_OMIT}, {time.Get(), 0}};
    if (IsRoot())
        return ::futimens(mFolder.Get(), times) == 0;
    return ::utimensat(mFolder.Get(), mName.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// The paths found are relative to folder, as the search starts with an empty prefix. Its depth
// starts at 1, so a maximumDepth of 0 lists the same files as 1.
std::vector<std::wstring> ListFilesBelow(int folder, unsigned maximumDepth,
                                         const std::set<std::wstring>& skip,
                                         std::vector<std::wstring>* notUtf8,
                                         std::vector<std::wstring>* unreadable,
                                         std::vector<std::wstring>* links)
{
    std::vector<std::wstring> found;
    Search(folder, std::wstring(), maximumDepth, skip, 1, found, notUtf8, unreadable, links);
    return found;
}

// Adds up the lengths of the regular files at every depth, not the disk blocks they take. Links
// add nothing, a file with two names in the tree counts twice, and a folder that cannot be opened
// adds 0.
std::uint64_t SizeBelow(int folder)
{
    std::uint64_t total = 0;
    for (const std::string& name : Names(folder))
    {
        const std::optional<struct stat> status = EntryStat(folder, name);
        if (!status)
            continue;
        if (S_ISREG(status->st_mode))
            total += static_cast<std::uint64_t>(status->st_size);
        else if (S_ISDIR(status->st_mode))
        {
            const Descriptor_t below(::openat(folder, name.c_str(), gcFolderFlags));
            if (below.Get() >= 0)
                total += SizeBelow(below.Get());
        }
    }
    return total;
}
} // namespace win
