#pragma once
// The private folders of test programs that ended without removing them: a program killed by
// SIGKILL (CTest's time limit ends a test so), or by a crash. Each program holds a lock on its
// folder for its life; a folder whose lock nobody holds is left by a program that is gone, and
// the next program's start removes it.

#include <filesystem>

namespace tst
{
// Takes the lock of the program's private folder, just made: the file "lock" in it, locked
// (flock, shared) before it takes that name, so that no folder is ever seen with its lock free
// while its program runs. The lock is held as long as a process holds the descriptor answered:
// the process and what it forks, which keep the folder while they run; the descriptor closes
// on exec. Throws std::runtime_error where it cannot be had.
int HoldFolderLock(const std::filesystem::path& folder);
// The same lock shared by another program working in the folder (a death test's child, which
// GoogleTest starts anew) for its life; nothing where the lock cannot be had.
void ShareFolderLock(const std::filesystem::path& folder);

// Removes from the temporary folder the private folders (kelvane-tests-XXXXXX) of the running
// user's programs that are gone: real folders of that user (never a link) whose lock is there
// and held by no process. A folder without a lock (one just being made, or one of a program that
// holds none) and any other user's are left alone. Each is removed without following a link,
// without crossing into a mount and without recursion, opening its closed folders and clearing
// its immutable and append-only flags on the way; one call removes at most 100,000 names, the
// next start goes on. What cannot be removed is named on standard error and stays.
void RemoveLeftFolders(const std::filesystem::path& temporary);
} // namespace tst
