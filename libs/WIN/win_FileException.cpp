#include "WIN/win_FileException.h"

#include "GLO/glo_String.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

#include <system_error>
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
    : Error_t(file, line, L"Path: " + path), mPath(path), mErrno(error)
{
}

FileWriteProtectError_t::FileWriteProtectError_t(const char* file, std::uint16_t line,
                                                 const std::wstring& path)
    : FileError_t(file, line, path, EROFS)
{
}

DiskFullError_t::DiskFullError_t(const char* file, std::uint16_t line, const std::wstring& path,
                                 int error)
    : FileError_t(file, line, path, error)
{
}

LinkRefused_t::LinkRefused_t(const char* file, std::uint16_t line, const std::wstring& path)
    : FileError_t(file, line, path, ELOOP)
{
}

FileNameNotUtf8_t::FileNameNotUtf8_t(const char* file, std::uint16_t line,
                                     const std::wstring& shownPath)
    : FileError_t(file, line, shownPath, EILSEQ)
{
}

std::wstring FailureCause(const FileError_t& error)
{
    const std::wstring& path = error.Path();
    switch (error.Errno())
    {
    case 0:
        return Worded(L"The file operation on %1$@ failed.", {path});
    case EACCES:
    case EPERM:
        return Worded(
            L"You may not write in the folder %1$@ (%2$@).",
            {FolderOf(path), glo::FromUtf8(std::generic_category().message(error.Errno()))});
    case EROFS:
        return Worded(L"The disk holding %1$@ is write-protected.", {path});
    case ELOOP:
        return Worded(L"%1$@ is a link, which is neither followed nor replaced.", {path});
    case ENAMETOOLONG:
        return Worded(L"The name %1$@ is too long for the disk.", {NameOf(path)});
    case ENOSPC:
    case EDQUOT:
        return Worded(L"There is not enough room on the disk for %1$@.", {path});
    case EILSEQ:
        return Worded(L"The name %1$@ is not UTF-8 text; rename it.", {path});
    default:
        return Worded(L"%1$@: %2$@.",
                      {path, glo::FromUtf8(std::generic_category().message(error.Errno()))});
    }
}

std::wstring CauseOf(const glo::Exception_t& error)
{
    if (const auto* file = dynamic_cast<const FileError_t*>(&error))
        return FailureCause(*file);
    return NameForMessage(error.Reason());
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
