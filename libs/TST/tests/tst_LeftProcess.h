#pragma once
// A process a test's body leaves running, and the look whether it went.

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

namespace tst::test
{
// Forks a process that runs until it is ended, in the caller's session or in a session of its
// own (which no signal to the program's process group reaches).
inline pid_t RunUntilEnded(bool ownSession)
{
    const pid_t left = ::fork();
    if (left == 0)
    {
        if (ownSession)
            ::setsid();
        for (;;)
            ::pause();
    }
    return left;
}

// Whether the process is gone, false where none is named; where it is not, it is ended here, so
// that nothing is left.
inline bool Gone(pid_t left)
{
    if (left <= 0)
        return false;
    if (::kill(left, 0) != 0)
        return true;
    ::kill(left, SIGKILL);
    return false;
}
} // namespace tst::test
