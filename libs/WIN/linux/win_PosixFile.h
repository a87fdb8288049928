#pragma once
// What the file functions share on POSIX: UTF-8 paths, status queries, the mapping of a
// failed call to the platform's file exceptions, and copying a file through a temporary
// name in the target's folder.

#include "GLO/glo_String.h"

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

namespace win::detail
{
// Paths are UTF-8.
using glo::Utf8;

// Follows symbolic links; nothing when the item cannot be reached.
std::optional<struct stat> Stat(const std::wstring& path);
// Does not follow a final symbolic link.
std::optional<struct stat> LinkStat(const std::wstring& path);

// The system's description of an errno value.
std::wstring ErrorText(int error);

// EROFS throws win::FileWriteProtectError_t, every other error (EACCES and EPERM
// included) win::FileError_t; both name the path.
[[noreturn]] void ThrowFileError(const char* file, std::uint16_t line, int error,
                                 const std::wstring& path);

// True when the path, with its symbolic links and "..", lies in the folder or is the folder.
bool LiesInside(const std::wstring& folder, const std::wstring& path);

// Copies the file's bytes, permissions and modification time into a new file of a free name
// in the target's folder, flushes it to disk and renames it over the target. The target is
// either the old file or the complete copy, never a part of either. Returns 0 or the errno
// value of the failed step; the temporary file does not outlive the call.
int CopyThroughTemporary(const std::wstring& source, const std::wstring& target);
} // namespace win::detail
