#pragma once
// What removing a file surely gives back to its file system. Its blocks count only when
// nothing else keeps them: no other name (a hard link), no open descriptor anywhere (the file
// stays until the last one closes), and no extent it shares with another file (a reflink
// clone, a snapshot). Where any of these cannot be asked, nothing counts.

#include <cstdint>
#include <string>

namespace win::detail
{
// The bytes removing the regular file of that name in the open folder (AT_FDCWD: a path)
// gives back; 0 for anything else, a link included, and when nothing is there.
std::uint64_t FreedByRemovingAt(int folder, const std::string& name);
} // namespace win::detail
