#include "WIN/linux/win_PosixFile.h"

#include "GLO/glo_String.h"
#include "WIN/win_FileException.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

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
std::wstring FolderOf(const std::wstring& path)
{
    std::wstring folder = path;
    while (folder.size() > 1 && folder.ends_with(L'/'))
        folder.pop_back();
    const std::size_t slash = folder.rfind(L'/');
    if (slash == std::wstring::npos)
        return L".";
    return slash == 0 ? L"/" : folder.substr(0, slash);
}

struct Seen_t
{
    bool mExists = false;
    bool mFolder = false;
    bool mImmutable = false;
    bool mSticky = false;
    uid_t mOwner = 0;
};

// The item as it stands, without following a link at its name.
Seen_t Look(const std::wstring& path)
{
    struct statx status = {};
    Seen_t seen;
    if (::statx(AT_FDCWD, Utf8(path).c_str(), AT_SYMLINK_NOFOLLOW,
                STATX_TYPE | STATX_MODE | STATX_UID, &status) != 0)
        return seen;
    seen.mExists = true;
    seen.mFolder = S_ISDIR(status.stx_mode);
    seen.mImmutable = (status.stx_attributes & (STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND)) != 0;
    seen.mSticky = (status.stx_mode & S_ISVTX) != 0;
    seen.mOwner = status.stx_uid;
    return seen;
}

// Whether the mode of the item lets the process's effective ids do what is asked (R_OK, W_OK).
bool ModeAllows(const std::wstring& path, int what)
{
    return ::faccessat(AT_FDCWD, Utf8(path).c_str(), what, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0;
}

// A refusal by permission: whether the item itself, its folder's sticky bit or its folder
// refused, from the flags, owners and modes as they stand.
FileRefusal_t PermissionRefusal(FileAction_t action, const std::wstring& path)
{
    const std::wstring folder = FolderOf(path);
    const Seen_t item = Look(path);
    const Seen_t above = Look(folder);
    const uid_t me = ::geteuid();
    const bool changesEntry = action == FileAction_t::eRemove || action == FileAction_t::eRename ||
                              action == FileAction_t::eMakeFolder ||
                              (action == FileAction_t::eWrite && !item.mExists);
    FileRefusal_t refusal{action};
    if (item.mExists && item.mImmutable)
        refusal = {action, RefusedPlace_t::eItself, RefusalWhy_t::eImmutable};
    else if (item.mExists && !changesEntry && item.mOwner != me && action == FileAction_t::eSetMode)
        refusal = {action, RefusedPlace_t::eItself, RefusalWhy_t::eOtherOwner};
    else if (item.mExists && !changesEntry)
    {
        const bool reads = action == FileAction_t::eRead || action == FileAction_t::eList ||
                           (action == FileAction_t::eOpen && item.mFolder);
        if (!ModeAllows(path, reads ? R_OK : W_OK))
            refusal = {action, RefusedPlace_t::eItself,
                       item.mOwner != me ? RefusalWhy_t::eOtherOwner : RefusalWhy_t::eMode};
        else if (action == FileAction_t::eWrite && above.mSticky && item.mOwner != me)
            // A file of another user in a shared sticky folder is not opened for writing by
            // a creating open (fs.protected_regular), whatever its mode.
            refusal = {action, RefusedPlace_t::eItself, RefusalWhy_t::eStickyFolder};
        else
            refusal = {action, RefusedPlace_t::eFolder, RefusalWhy_t::eMode};
    }
    else if (item.mExists && action != FileAction_t::eMakeFolder && above.mSticky &&
             item.mOwner != me && above.mOwner != me)
        refusal = {action, RefusedPlace_t::eItself, RefusalWhy_t::eStickyFolder};
    else
        refusal = {action, RefusedPlace_t::eFolder,
                   above.mImmutable ? RefusalWhy_t::eImmutable : RefusalWhy_t::eMode};
    return refusal;
}

// The nearest item at or above the path that stands and is not a folder.
std::wstring FileInsteadOfFolder(const std::wstring& path)
{
    for (std::wstring at = path; at != L"/" && at != L".";)
    {
        const Seen_t seen = Look(at);
        if (seen.mExists && !seen.mFolder)
            return at;
        at = FolderOf(at);
    }
    return std::wstring();
}
} // namespace

FileRefusal_t SeenRefusal(FileAction_t action, int error, const std::wstring& path)
{
    switch (error)
    {
    case EACCES:
    case EPERM:
        return PermissionRefusal(action, path);
    case ENOTDIR:
        return {action, RefusedPlace_t::eNotFolder, RefusalWhy_t::eNotKnown,
                FileInsteadOfFolder(path)};
    case ELOOP:
        return {action, RefusedPlace_t::eLink};
    case EISDIR:
        return {action, RefusedPlace_t::eNotFile};
    case ENOENT:
        return {action,
                Look(FolderOf(path)).mExists ? RefusedPlace_t::eItself : RefusedPlace_t::eFolder};
    default:
        return {action};
    }
}

void ThrowFileError(const char* file, std::uint16_t line, int error, const std::wstring& path,
                    FileAction_t action)
{
    if (error == EROFS)
        throw FileWriteProtectError_t(file, line, path, action);
    if (error == ENOSPC || error == EDQUOT)
        throw DiskFullError_t(file, line, path, error, action);
    if (error == ELOOP)
        throw LinkRefused_t(file, line, path, action);
    throw FileError_t(file, line, path, error, SeenRefusal(action, error, path));
}
} // namespace win::detail
