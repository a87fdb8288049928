#pragma once
// Files named by outside input (users' folders, volumes, records) opened for reading only
// when they are regular files, never through a symbolic link: a named pipe, a device node or
// a folder named like one is never opened in a way that could block, and never read; a link
// is refused whatever it points to (a link planted in a shared or removable folder would
// otherwise read any file of the user's).

#include <cstdint>
#include <string>

namespace win
{
// OpenRegularFile's answer when the path names something other than a regular file.
inline constexpr int gcNotRegularFile = -2;

// A descriptor open for reading (close it with ::close) and the file's size when the path
// names a regular file; gcNotRegularFile for anything else, a symbolic link included (the
// link itself, even to a regular file or to nothing: links in the folders above it are
// followed, as every path's are); -1 when it cannot be opened (errno tells why). flags:
// further open(2) flags; O_NOFOLLOW is always among them.
int OpenRegularFile(const char* path, std::uint64_t& size, int flags = 0);
int OpenRegularFile(const std::wstring& path, std::uint64_t& size, int flags = 0);
} // namespace win
