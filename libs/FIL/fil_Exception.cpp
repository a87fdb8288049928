/*
 * Builds the file exceptions and maps system error numbers to their types.
 */
#include "FIL/fil_Exception.h"

#include <cerrno>

namespace fil
{
FileError_t::FileError_t(const char* file, std::uint16_t line, const std::wstring& path)
    : glo::Exception_t(file, line, path, std::string(), false), mPath(path)
{
}

MediaUnavailable_t::MediaUnavailable_t(const char* file, std::uint16_t line,
                                       const std::wstring& message)
    : glo::Exception_t(file, line, message, std::string(), false)
{
}

// The caller passes the error number in, so it is captured before other calls can change errno.
// ENOENT, for example, matches neither test and ends as FileNotFound_t.
void ThrowOpenError(const char* file, std::uint16_t line, const std::wstring& path, int error)
{
    if (error == EROFS)
        throw FileWriteProtectError_t(file, line, path);
    if (error == EACCES)
        throw FilePermissionError_t(file, line, path);
    throw FileNotFound_t(file, line, path);
}

BadFilePosition_t BadPosition(const char* file, std::uint16_t line, const std::wstring& path,
                              std::uint64_t position)
{
    // Returned rather than thrown, so the throw stays visible at the call site.
    BadFilePosition_t e(file, line, path);
    e.Position(position);
    return e;
}
} // namespace fil
