#pragma once
// Store files that cannot be read, set aside beside themselves instead of being written over,
// so that the user, or a later build, may still read them.

#include <cstddef>
#include <string>

namespace ofi
{
// Of the files set aside for one store file, how many stay: the oldest ones, which hold the
// data from before the failures began, and the newest.
inline constexpr std::size_t gcKeptUnreadable = 3;

// Moves the file, never over another, to its path followed by ".unreadable-" and the local
// date and time ("AllData.odb.unreadable-2026-12-30-151900", "-2" and on added when that is
// taken), and returns the new path. Of the files set aside for the path before, ordered by
// their names, the oldest gcKeptUnreadable - 1 stay and the others go, so that a store that
// keeps failing cannot fill its folder. A link is moved, not what it names. Throws
// win::FileError_t when the file cannot be moved.
std::wstring SetAsideUnreadable(const std::wstring& path);
} // namespace ofi
