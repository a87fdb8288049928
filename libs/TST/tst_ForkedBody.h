#pragma once
// A test's body run in another process than the test's own, whose results come back to the
// test as the body recorded them.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace tst
{
// How long a body in another process (RunForked, InFreshProcess, AsOrdinaryUser,
// WhereItMayMount) may run before its process is ended: far more than any body takes, also
// under the sanitizers on two cores.
inline constexpr std::chrono::milliseconds gcBodyTimeLimit = std::chrono::minutes(1);

// Runs the body in a child process forked from the test. The child first runs enter, which
// sets the child up (other ids, other namespaces) and, where that cannot be had, records a
// failure or a skip and answers false, whereupon the body does not run. What enter and the
// body record comes back to the test as it was recorded: failures, fatal or not, fail the test
// and a skip skips it with its reason; passed checks count nothing. The test fails, naming the
// body by who ("the body under the ordinary user's ids"), when the body throws or ends its
// process itself, and when it runs longer than the limit, whereupon its process is ended; either
// way, what it left in the temporary folder is removed. The call returns when the child ends,
// whatever the body left running, and ends what the body left running (EndChildrenSince); the
// child ends with the test's thread should that end first.
void RunForked(const std::function<bool()>& enter, const std::function<void()>& body,
               std::chrono::milliseconds limit, const std::string& who);

// Runs the body; a throw out of it is recorded as a failure naming who ("… threw: <what>").
void RunRecordingThrows(const std::function<void()>& body, const std::string& who);

// How a process ended, by its status as waitpid tells it: "ended itself with status 3", "was
// ended by signal 9 (Killed)".
std::string EndingOf(int status);

// The names in the temporary folder now; and the removal, with everything in them, of the
// names made there since, which a body ended before its end left behind.
std::set<std::filesystem::path> TemporaryNames();
void RemoveTemporaryNamesSince(const std::set<std::filesystem::path>& before);

// The processes this one is the parent of now; and the end (SIGKILL, and the wait for it) of the
// children it has gained since, with the children they leave in turn. A test program takes in
// what its processes leave when they end (SetUpTestProgram), so that what a body left running,
// in a session of its own too, becomes its child once the body's process has ended. A child that
// may not be sent the signal (a program that took other ids) is left alone.
std::set<pid_t> Children();
void EndChildrenSince(const std::set<pid_t>& before);
} // namespace tst
