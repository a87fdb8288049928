#pragma once
// Writes and reads slowed, for the tests that end the program while it writes a file or builds
// one: the system's write and read are wrapped in the test program, so that each write to a
// file below the folder, or each read of one, first waits for the delay.

#include <chrono>
#include <filesystem>

namespace app::test
{
// From now on each write to a file below the folder waits for the delay first; an empty folder
// ends the slowing. On one thread at a time.
void SlowWritesBelow(const std::filesystem::path& folder, std::chrono::milliseconds delay);
// From now on each slowed write, after its delay, fails as on a full disk (ENOSPC).
void FailSlowedWrites();
// The same for each read of a file below the folder (a build's sources).
void SlowReadsBelow(const std::filesystem::path& folder, std::chrono::milliseconds delay);
} // namespace app::test
