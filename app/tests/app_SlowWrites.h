#pragma once
// Writes slowed, for the tests that end the program while it writes a file: the system's write
// is wrapped, in the test program (and, built on its own, in a library preloaded into the
// program), so that each write to a file below the folder first waits for the delay.

#include <chrono>
#include <filesystem>

namespace app::test
{
// From now on each write to a file below the folder waits for the delay first; an empty folder
// ends the slowing. Not while a slowed write runs. Preloaded into the program, the library reads
// the folder and the delay in milliseconds from KELVANE_SLOW_WRITES_BELOW and
// KELVANE_SLOW_WRITES_MS at its load.
void SlowWritesBelow(const std::filesystem::path& folder, std::chrono::milliseconds delay);
// From now on each slowed write, after its delay, fails as on a full disk (ENOSPC).
void FailSlowedWrites();
} // namespace app::test
