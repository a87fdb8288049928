#include "WIN/win_FileException.h"

#include "GLO/glo_String.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

#include <system_error>
#include <utility>
#include <vector>

namespace win
{
namespace
{
// The values are names and the system's own words.
std::wstring Worded(const wchar_t* text, std::vector<std::wstring> values)
{
    for (std::wstring& value : values)
        value = NameForMessage(value);
    return WResourceString_t(ResourceId_t(text, L"WIN"), __FILE__, __LINE__)
        .Replace(values, __FILE__, __LINE__);
}

std::wstring NameOf(const std::wstring& path)
{
    std::wstring name = path;
    while (name.size() > 1 && name.ends_with(L'/'))
        name.pop_back();
    const std::size_t slash = name.rfind(L'/');
    return slash == std::wstring::npos ? name : name.substr(slash + 1);
}
} // namespace

FileError_t::FileError_t(const char* file, std::uint16_t line, const std::wstring& path, int error)
    : FileError_t(file, line, path, error, FileRefusal_t())
{
}

FileError_t::FileError_t(const char* file, std::uint16_t line, const std::wstring& path, int error,
                         FileRefusal_t refusal)
    : Error_t(file, line, L"Path: " + path), mPath(path), mErrno(error),
      mRefusal(std::move(refusal))
{
}

FileWriteProtectError_t::FileWriteProtectError_t(const char* file, std::uint16_t line,
                                                 const std::wstring& path, FileAction_t action)
    : FileError_t(file, line, path, EROFS, {action})
{
}

DiskFullError_t::DiskFullError_t(const char* file, std::uint16_t line, const std::wstring& path,
                                 int error, FileAction_t action)
    : FileError_t(file, line, path, error, {action})
{
}

LinkRefused_t::LinkRefused_t(const char* file, std::uint16_t line, const std::wstring& path,
                             FileAction_t action)
    : FileError_t(file, line, path, ELOOP, {action})
{
}

FileNameNotUtf8_t::FileNameNotUtf8_t(const char* file, std::uint16_t line,
                                     const std::wstring& shownPath)
    : FileError_t(file, line, shownPath, EILSEQ)
{
}

namespace
{
bool Reads(FileAction_t action)
{
    return action == FileAction_t::eRead || action == FileAction_t::eList ||
           action == FileAction_t::eOpen;
}

// A refusal by permission, or a place the raise site recorded without an error number, in
// the words of what refused.
std::wstring PermissionCause(const FileError_t& error, const std::wstring& system)
{
    const std::wstring& path = error.Path();
    const FileRefusal_t& refusal = error.Refusal();
    const std::wstring folder = refusal.mAt.empty() ? FolderOf(path) : refusal.mAt;
    const bool itself =
        refusal.mPlace == RefusedPlace_t::eItself || refusal.mPlace == RefusedPlace_t::eSource;
    if (refusal.mPlace == RefusedPlace_t::eClosedFolder &&
        refusal.mWhy == RefusalWhy_t::eOtherOwner)
        return Worded(L"You may not read %1$@, which belongs to another user.", {folder});
    if (refusal.mPlace == RefusedPlace_t::eClosedFolder)
        return Worded(L"You may not open the folder %1$@ (%2$@).", {folder, system});
    if (refusal.mWhy == RefusalWhy_t::eStickyFolder)
        return Worded(L"%1$@ belongs to another user: in the shared folder %2$@ only its owner "
                      L"may remove or replace it.",
                      {path, folder});
    if (refusal.mWhy == RefusalWhy_t::eImmutable && itself)
        return Worded(L"%1$@ is marked immutable: it may not be changed, replaced or removed.",
                      {path});
    if (refusal.mWhy == RefusalWhy_t::eImmutable)
        return Worded(L"The folder %1$@ is marked immutable: nothing in it may be added, removed "
                      L"or renamed.",
                      {folder});
    if (refusal.mWhy == RefusalWhy_t::eAppendOnly && itself)
        return Worded(L"%1$@ is marked append-only: it may only be added to, never changed "
                      L"otherwise, replaced or removed.",
                      {path});
    if (refusal.mWhy == RefusalWhy_t::eAppendOnly)
        return Worded(L"The folder %1$@ is marked append-only: nothing in it may be removed or "
                      L"renamed.",
                      {folder});
    if (refusal.mWhy == RefusalWhy_t::eOtherOwner && Reads(refusal.mAction))
        return Worded(L"You may not read %1$@, which belongs to another user.", {path});
    if (refusal.mWhy == RefusalWhy_t::eOtherOwner && refusal.mAction == FileAction_t::eWrite)
        return Worded(L"You may not change %1$@, which belongs to another user.", {path});
    if (refusal.mWhy == RefusalWhy_t::eOtherOwner)
        return Worded(L"%1$@ belongs to another user.", {path});
    if (itself &&
        (refusal.mAction == FileAction_t::eRead || refusal.mPlace == RefusedPlace_t::eSource))
        return Worded(L"You may not read %1$@ (%2$@).", {path, system});
    if (itself && Reads(refusal.mAction))
        return Worded(L"You may not open %1$@ (%2$@).", {path, system});
    if (itself && refusal.mAction == FileAction_t::eSetMode)
        return Worded(L"The access to %1$@ cannot be limited to you (%2$@).", {path, system});
    if (itself)
        return Worded(L"You may not change %1$@ (%2$@).", {path, system});
    if (Reads(refusal.mAction))
        return Worded(L"You may not open the folder %1$@ (%2$@).", {folder, system});
    return Worded(L"You may not write in the folder %1$@ (%2$@).", {folder, system});
}
} // namespace

std::wstring FailureCause(const FileError_t& error)
{
    const std::wstring& path = error.Path();
    const FileRefusal_t& refusal = error.Refusal();
    const std::wstring system = glo::FromUtf8(std::generic_category().message(error.Errno()));
    switch (error.Errno())
    {
    case EROFS:
        return Worded(L"The disk holding %1$@ is write-protected.", {path});
    case ENAMETOOLONG:
        return Worded(L"The name %1$@ is too long for the disk.", {NameOf(path)});
    case ENOSPC:
    case EDQUOT:
        return Worded(L"There is not enough room on the disk for %1$@.", {path});
    case EILSEQ:
        return Worded(L"The name %1$@ is not UTF-8 text; rename it.", {path});
    case ELOOP:
        return Worded(L"%1$@ is a link, which is neither followed nor replaced.", {path});
    case ENOTDIR:
        return refusal.mAt.empty()
                   ? Worded(L"%1$@ cannot be reached: a file stands where a folder is wanted.",
                            {path})
                   : Worded(L"%1$@ is a file, not a folder.", {refusal.mAt});
    case EISDIR:
        return Worded(L"%1$@ is a folder, not a file.", {path});
    default:
        break;
    }
    if (refusal.mPlace == RefusedPlace_t::eNotFile)
        return Worded(L"%1$@ is not a regular file.", {path});
    if (error.Errno() == EACCES || error.Errno() == EPERM ||
        (error.Errno() == 0 && refusal.mWhy != RefusalWhy_t::eNotKnown))
        return PermissionCause(error, system);
    if (error.Errno() == ENOENT && refusal.mPlace == RefusedPlace_t::eFolder)
        return Worded(L"The folder %1$@ does not exist.",
                      {refusal.mAt.empty() ? FolderOf(path) : refusal.mAt});
    if (error.Errno() == 0)
        return Worded(L"The file operation on %1$@ failed.", {path});
    return Worded(L"%1$@: %2$@.", {path, system});
}

std::wstring CauseOf(const glo::Exception_t& error)
{
    if (const auto* file = dynamic_cast<const FileError_t*>(&error))
        return FailureCause(*file);
    return LinesForMessage(error.Reason());
}

FileNotFound_t::FileNotFound_t(const char* file, std::uint16_t line, const std::wstring& path)
    : glo::Exception_t(file, line, path, std::string(), false), mPath(path)
{
}

InsufficientDiskSpace_t::InsufficientDiskSpace_t(const char* file, std::uint16_t line,
                                                 std::uint64_t bytesNeeded)
    : glo::Exception_t(file, line,
                       L"Not enough disk space: " + std::to_wstring(bytesNeeded) + L" bytes needed",
                       std::string(), false),
      mBytesNeeded(bytesNeeded)
{
}
} // namespace win
