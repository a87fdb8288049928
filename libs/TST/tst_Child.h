#pragma once
// A process forked from the test that runs a body beside it, such as another program opening
// a file again and again, until the test is done with it.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace tst
{
// Runs the body in a child forked from the test (which may have threads: the body makes
// system calls only); the child ends when the body returns, or, killed by its id and reaped,
// at the end of the scope, or with the test program should that die first.
class Child_t
{
public:
    template <class Body> explicit Child_t(Body body) : mPid(::fork())
    {
        if (mPid != 0)
            return;
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        body();
        std::_Exit(0);
    }
    ~Child_t()
    {
        if (mPid <= 0)
            return;
        ::kill(mPid, SIGKILL);
        ::waitpid(mPid, nullptr, 0);
    }
    Child_t(const Child_t&) = delete;
    Child_t& operator=(const Child_t&) = delete;

    bool Started() const { return mPid > 0; }

private:
    pid_t mPid;
};
} // namespace tst
