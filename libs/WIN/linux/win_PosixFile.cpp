#include "WIN/linux/win_PosixFile.h"

#include "GLO/glo_String.h"
#include "WIN/win_FileException.h"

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

void ThrowFileError(const char* file, std::uint16_t line, int error, const std::wstring& path)
{
    if (error == EROFS)
        throw FileWriteProtectError_t(file, line, path);
    if (error == ENOSPC || error == EDQUOT)
        throw DiskFullError_t(file, line, path, error);
    if (error == ELOOP)
        throw LinkRefused_t(file, line, path);
    throw FileError_t(file, line, path, error);
}
} // namespace win::detail
