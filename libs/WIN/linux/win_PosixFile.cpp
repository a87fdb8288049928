#include "WIN/linux/win_PosixFile.h"

#include "GLO/glo_String.h"
#include "WIN/win_FileException.h"

#include <cerrno>
#include <filesystem>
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
    throw FileError_t(file, line, path);
}

bool LiesInside(const std::wstring& folder, const std::wstring& path)
{
    std::error_code error;
    const std::filesystem::path base = std::filesystem::weakly_canonical(Utf8(folder), error);
    if (error)
        return false;
    const std::filesystem::path full = std::filesystem::weakly_canonical(Utf8(path), error);
    if (error)
        return false;
    const std::filesystem::path relative = full.lexically_relative(base);
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace win::detail
