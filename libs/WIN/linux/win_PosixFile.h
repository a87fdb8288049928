#pragma once
// What the file functions share on POSIX: UTF-8 paths, status queries and the mapping of a
// failed call to the platform's file exceptions.

#include "GLO/glo_String.h"
#include "WIN/win_FileException.h"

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

// What refused the action on the path with the error, as seen now: for EACCES the first
// folder on the way to the path that may not be passed; for EACCES and EPERM the item's
// immutable or append-only flag, owner and mode (a folder at the path that may not be opened
// named as such) and its folder's sticky bit, flags, owner and mode; for ENOTDIR the file that
// stands where a folder was wanted; ENOENT a missing folder or item.
FileRefusal_t SeenRefusal(FileAction_t action, int error, const std::wstring& path);
// As SeenRefusal for the entry `name` (one name) of the open folder, which was passed;
// `path` names the entry.
FileRefusal_t SeenRefusalAt(FileAction_t action, int error, int folder, const std::string& name,
                            const std::wstring& path);

// EROFS throws win::FileWriteProtectError_t, ENOSPC and EDQUOT win::DiskFullError_t, ELOOP (a
// link met where none is followed) win::LinkRefused_t, every other error (EACCES and EPERM
// included) win::FileError_t; all name the path, keep the error number and record the
// action, the last with what refused it (SeenRefusal, or as given).
[[noreturn]] void ThrowFileError(const char* file, std::uint16_t line, int error,
                                 const std::wstring& path,
                                 FileAction_t action = FileAction_t::eNotRecorded);
[[noreturn]] void ThrowFileError(const char* file, std::uint16_t line, int error,
                                 const std::wstring& path, const FileRefusal_t& refusal);
} // namespace win::detail
