#pragma once
// The hidden files that replacements are written to before they are renamed over their
// target (win_SafeReplace.h): ".<the target's name>.<8 letters or digits>" in the target's
// folder, the name cut to 200 bytes (before a UTF-8 continuation byte, so that a character is
// kept whole or left out). A writer holds an exclusive flock(2) on its hidden file from the
// moment it stands under its name until it is renamed or removed. A hidden file that no writer
// holds is what a write left that ended without its end (SIGKILL, a crash, a power cut), and
// the next write of that target removes it (win::RemoveLeftoversAt, made here).
//
// flock(2) works on every local file system, FAT and exFAT cards included. Where it is not to
// be had (ENOLCK, EOPNOTSUPP: some network file systems) a writer goes on unlocked and no
// sweep removes what it cannot lock.

#include <string>

namespace win::detail
{
// What every hidden file of the target's name begins with: "." + the name as cut + ".".
std::string HiddenPrefix(const std::string& name);
// A hidden name of the target: the prefix and 8 random letters or digits.
std::string HiddenName(const std::string& prefix);

// Takes the writer's lock on the file just made as `hidden` in the open folder, waiting for a
// sweep that holds it. True when the file then still stands under that name; false when a
// sweep removed it before the lock was had, whereupon the writer starts again under another
// name.
bool HoldAsWriter(int folder, const std::string& hidden, int fd);
} // namespace win::detail
