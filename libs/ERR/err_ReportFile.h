#pragma once
// Report files and their folders are the user's alone: they hold what the user typed (e-mail
// address, description) and the crash record (waypoint names, positions, the bound values of
// a failed statement).

#include <string>
#include <string_view>

namespace err
{
// Makes the folder and every missing parent with mode 0700; folders already there keep their
// mode. The folder itself must not be a symbolic link. Throws win::FileError_t naming the
// folder on the way that could not be made, with the error number of the refusal (EEXIST where
// a file or a link stands at the folder's own name; win::FileWriteProtectError_t on a
// read-only volume).
void MakePrivateFolder(const std::wstring& folder);

// Replaces the file with the bytes, mode 0600, through win::SafeReplaceBytes: a symbolic
// link at the path is refused, never followed. Throws as it does.
void WritePrivateFile(const std::wstring& path, std::string_view bytes);
} // namespace err
