#pragma once
// What removing a file surely gives back to its file system. Its blocks count only when
// nothing else keeps them: no other name (a hard link), no open descriptor anywhere (the file
// stays until the last one closes), no mount that binds it, and no extent it shares with
// another file (a reflink clone, a snapshot). Where any of these cannot be asked, nothing
// counts. Any program may ask, on any thread: nothing a lease's break sends can end it, its
// signal handling is left as it is, and another program's lease seen in the lock table is
// never broken by the question.

#include <cstdint>
#include <string>

namespace win::detail
{
// The bytes removing the regular file of that name in the open folder (AT_FDCWD: a path)
// gives back; 0 for anything else, a link included, and when nothing is there.
std::uint64_t FreedByRemovingAt(int folder, const std::string& name);
} // namespace win::detail
