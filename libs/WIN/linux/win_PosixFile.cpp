#include "WIN/linux/win_PosixFile.h"

#include "GLO/glo_String.h"
#include "WIN/win_Descriptor.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FsPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

namespace win::detail
{
std::optional<struct stat> Stat(const std::wstring& path)
{
    struct stat status = {};
    if (::stat(Utf8(path).c_str(), &status) != 0)
        return std::nullopt;
    return status;
}

std::optional<struct stat> LinkStat(const std::wstring& path)
{
    struct stat status = {};
    if (::lstat(Utf8(path).c_str(), &status) != 0)
        return std::nullopt;
    return status;
}

std::wstring ErrorText(int error)
{
    return glo::FromUtf8(std::generic_category().message(error));
}

namespace
{
struct Seen_t
{
    bool mExists = false;
    bool mFolder = false;
    bool mImmutable = false;
    bool mAppendOnly = false;
    bool mSticky = false;
    uid_t mOwner = 0;
};

// The item as it stands, without following a link at its name.
Seen_t Look(int at, const std::string& name)
{
    struct statx status = {};
    Seen_t seen;
    if (::statx(at, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_MODE | STATX_UID,
                &status) != 0)
        return seen;
    seen.mExists = true;
    seen.mFolder = S_ISDIR(status.stx_mode);
    seen.mImmutable = (status.stx_attributes & STATX_ATTR_IMMUTABLE) != 0;
    seen.mAppendOnly = (status.stx_attributes & STATX_ATTR_APPEND) != 0;
    seen.mSticky = (status.stx_mode & S_ISVTX) != 0;
    seen.mOwner = status.stx_uid;
    return seen;
}

Seen_t Look(const std::wstring& path)
{
    return Look(AT_FDCWD, Utf8(path));
}

// Whether the item's mode lets the process's effective ids do what is asked (R_OK, W_OK...).
bool ModeAllows(int at, const std::string& name, int what)
{
    return ::faccessat(at, name.c_str(), what, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0;
}

// The flag that keeps the item as it is, where one is set.
RefusalWhy_t FlagOf(const Seen_t& seen)
{
    return seen.mImmutable ? RefusalWhy_t::eImmutable : RefusalWhy_t::eAppendOnly;
}

// An item and the folder holding it, each as a descriptor (or AT_FDCWD) and a name, and the
// item's path as the error names it.
struct Place_t
{
    int mAt;
    std::string mName;
    int mFolderAt;
    std::string mFolderName;
    const std::wstring& mPath;
};

// A refusal by permission: whether the item itself, its folder's sticky bit or its folder
// refused, from the flags, owners and modes as they stand.
FileRefusal_t PermissionRefusal(FileAction_t action, const Place_t& place)
{
    // Where the raise site did not say what it did, the items cannot tell what refused.
    if (action == FileAction_t::eNotRecorded)
        return {action};
    const Seen_t item = Look(place.mAt, place.mName);
    const Seen_t above = Look(place.mFolderAt, place.mFolderName);
    const uid_t me = ::geteuid();
    const bool reads = action == FileAction_t::eRead || action == FileAction_t::eList ||
                       action == FileAction_t::eOpen;
    // Whether the action adds, removes or renames a name in the folder, rather than changing
    // what an existing item holds.
    const bool changesEntry = action == FileAction_t::eRemove || action == FileAction_t::eRename ||
                              action == FileAction_t::eMakeFolder ||
                              (action == FileAction_t::eWrite && !item.mExists);
    if (item.mExists && (item.mImmutable || item.mAppendOnly))
        return {action, RefusedPlace_t::eItself, FlagOf(item)};
    // What cannot even be looked at lies in a folder that may not be passed (which may not be
    // looked into either, for its own entry ".").
    if (!item.mExists &&
        ::faccessat(place.mFolderAt, place.mFolderName.c_str(), X_OK, AT_EACCESS) != 0 &&
        errno == EACCES)
        return {action, RefusedPlace_t::eClosedFolder, RefusalWhy_t::eMode, FolderOf(place.mPath)};
    // A folder that may not be opened is the one named, not what was sought in it.
    if (item.mExists && item.mFolder && reads)
    {
        const RefusalWhy_t why = ModeAllows(place.mAt, place.mName, R_OK) ? RefusalWhy_t::eNotKnown
                                 : item.mOwner != me ? RefusalWhy_t::eOtherOwner
                                                     : RefusalWhy_t::eMode;
        return {action, RefusedPlace_t::eClosedFolder, why, place.mPath};
    }
    if (item.mExists && !changesEntry)
    {
        const int what = action == FileAction_t::eSetMode ? F_OK : reads ? R_OK : W_OK;
        if (action == FileAction_t::eSetMode && item.mOwner != me)
            return {action, RefusedPlace_t::eItself, RefusalWhy_t::eOtherOwner};
        if (!ModeAllows(place.mAt, place.mName, what))
            return {action, RefusedPlace_t::eItself,
                    item.mOwner != me ? RefusalWhy_t::eOtherOwner : RefusalWhy_t::eMode};
        // A creating open of a file in a shared sticky folder that is neither the user's nor
        // the folder owner's is refused whatever the file's mode (fs.protected_regular).
        if (action == FileAction_t::eWrite && above.mSticky && item.mOwner != me &&
            item.mOwner != above.mOwner)
            return {action, RefusedPlace_t::eItself, RefusalWhy_t::eStickyFolder};
        return {action, RefusedPlace_t::eItself, RefusalWhy_t::eNotKnown};
    }
    if (!item.mExists && reads)
        return {action, RefusedPlace_t::eFolder, RefusalWhy_t::eMode};
    if (item.mExists && action != FileAction_t::eMakeFolder && above.mSticky && item.mOwner != me &&
        above.mOwner != me && ModeAllows(place.mFolderAt, place.mFolderName, W_OK | X_OK))
        return {action, RefusedPlace_t::eItself, RefusalWhy_t::eStickyFolder};
    return {action, RefusedPlace_t::eFolder,
            above.mImmutable || above.mAppendOnly ? FlagOf(above) : RefusalWhy_t::eMode};
}

// The first folder on the way to the path, from the top, that the process may not pass
// (search), where one refuses; empty where all may be passed. The path's own item is not
// asked: what refuses there is told from the item. Each folder is reached from the one above
// it, one name at a time.
std::wstring FirstClosedFolderAbove(const std::wstring& path)
{
    std::string way = Utf8(path);
    while (way.size() > 1 && way.ends_with('/'))
        way.pop_back();
    const std::size_t last = way.rfind('/');
    if (last == std::string::npos)
        return std::wstring();
    Descriptor_t folder;
    int at = AT_FDCWD;
    if (way.starts_with('/'))
    {
        folder = Descriptor_t(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        at = folder.Get();
    }
    for (std::size_t start = way.find_first_not_of('/'); at >= 0 && start <= last;)
    {
        const std::size_t end = way.find('/', start);
        const std::string name = way.substr(start, end - start);
        if (::faccessat(at, name.c_str(), X_OK, AT_EACCESS) != 0)
            return errno == EACCES ? glo::FromUtf8(way.substr(0, end)) : std::wstring();
        folder = Descriptor_t(::openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        at = folder.Get();
        start = way.find_first_not_of('/', end);
    }
    return std::wstring();
}

// The nearest item at or above the path that stands and is not a folder.
std::wstring FileInsteadOfFolder(const std::wstring& path)
{
    std::wstring at = path;
    while (at.size() > 1 && at.ends_with(L'/'))
        at.pop_back();
    while (at != L"/" && at != L".")
    {
        const Seen_t seen = Look(at);
        if (seen.mExists && !seen.mFolder)
            return at;
        at = FolderOf(at);
    }
    return std::wstring();
}

// The way to the place is walked where it was reached by its path, not through an open folder.
FileRefusal_t Refusal(FileAction_t action, int error, const Place_t& place, bool byPath)
{
    switch (error)
    {
    case EACCES:
        if (std::wstring closed = byPath ? FirstClosedFolderAbove(place.mPath) : std::wstring();
            !closed.empty())
            return {action, RefusedPlace_t::eClosedFolder, RefusalWhy_t::eMode, std::move(closed)};
        [[fallthrough]];
    case EPERM:
        return PermissionRefusal(action, place);
    case ENOTDIR:
        return {action, RefusedPlace_t::eNotRecorded, RefusalWhy_t::eNotKnown,
                FileInsteadOfFolder(place.mPath)};
    case ENOENT:
        return {action, Look(place.mFolderAt, place.mFolderName).mExists ? RefusedPlace_t::eItself
                                                                         : RefusedPlace_t::eFolder};
    default:
        return {action};
    }
}
} // namespace

FileRefusal_t SeenRefusal(FileAction_t action, int error, const std::wstring& path)
{
    return Refusal(action, error, {AT_FDCWD, Utf8(path), AT_FDCWD, Utf8(FolderOf(path)), path},
                   true);
}

FileRefusal_t SeenRefusalAt(FileAction_t action, int error, int folder, const std::string& name,
                            const std::wstring& path)
{
    return Refusal(action, error, {folder, name, folder, ".", path}, false);
}

void ThrowFileError(const char* file, std::uint16_t line, int error, const std::wstring& path,
                    FileAction_t action)
{
    ThrowFileError(file, line, error, path, SeenRefusal(action, error, path));
}

void ThrowFileError(const char* file, std::uint16_t line, int error, const std::wstring& path,
                    const FileRefusal_t& refusal)
{
    if (error == EROFS)
        throw FileWriteProtectError_t(file, line, path, refusal.mAction);
    if (error == ENOSPC || error == EDQUOT)
        throw DiskFullError_t(file, line, path, error, refusal.mAction);
    if (error == ELOOP)
        throw LinkRefused_t(file, line, path, refusal.mAction);
    throw FileError_t(file, line, path, error, refusal);
}
} // namespace win::detail
