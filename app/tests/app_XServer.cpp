#include "app_XServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace app::test
{
namespace
{
// The server's pid, in the environment of what the test starts.
constexpr char gcServerVariable[] = "KELVANE_TEST_X_SERVER";
// How long the server may take to tell its display.
constexpr int gcStartMs = 20000;

std::string OnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
    while (!rest.empty())
    {
        const std::size_t colon = rest.find(':');
        const std::string folder(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        const std::string candidate = folder + "/" + program;
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::string();
}
} // namespace

XServer_t::XServer_t()
    : mSaved{{"DISPLAY", false, {}}, {"QT_QPA_PLATFORM", false, {}}, {gcServerVariable, false, {}}}
{
    if (const char* named = std::getenv(gcServerVariable))
    {
        mPid = static_cast<pid_t>(std::atol(named));
        return;
    }
    const std::string program = OnPath("Xvfb");
    if (program.empty())
    {
        mWhyNot = "no Xvfb on the path: the Debian package xvfb has it (make deps installs it)";
        return;
    }
    int told[2];
    if (::pipe2(told, O_CLOEXEC) != 0)
    {
        mWhyNot = "no pipe for Xvfb's display number";
        return;
    }
    mPid = ::fork();
    if (mPid == 0)
    {
        // Ended by SIGTERM however the test was started (a runner that ignores it).
        for (const int signal : {SIGTERM, SIGINT, SIGHUP})
            ::signal(signal, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        // The write end stays open across exec, as fd 3; nothing else of the test's.
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(told[1], 3);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::close_range(4, ~0U, 0);
        // Reached by its abstract socket alone: nothing of it in /tmp/.X11-unix, which an
        // ordinary user's server would otherwise make there as its own.
        ::execl(program.c_str(), program.c_str(), "-displayfd", "3", "-nolisten", "tcp",
                "-nolisten", "unix", "-screen", "0", "1024x768x24", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(told[1]);
    std::string number;
    pollfd wait = {told[0], POLLIN, 0};
    char c = 0;
    while (mPid > 0 && ::poll(&wait, 1, gcStartMs) == 1 && ::read(told[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(told[0]);
    if (mPid < 0 || number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
    {
        mWhyNot = "Xvfb (" + program + ") did not start";
        if (mPid > 0)
        {
            ::kill(mPid, SIGKILL);
            ::waitpid(mPid, nullptr, 0);
        }
        mPid = -1;
        return;
    }
    mOwn = true;
    for (Saved_t& saved : mSaved)
        if (const char* value = std::getenv(saved.name))
        {
            saved.set = true;
            saved.value = value;
        }
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::setenv(gcServerVariable, std::to_string(mPid).c_str(), 1);
}

XServer_t::~XServer_t()
{
    if (!mOwn)
        return;
    ::kill(mPid, SIGTERM);
    while (::waitpid(mPid, nullptr, 0) < 0 && errno == EINTR)
    {
    }
    for (const Saved_t& saved : mSaved)
        if (saved.set)
            ::setenv(saved.name, saved.value.c_str(), 1);
        else
            ::unsetenv(saved.name);
}

void XServer_t::End() const
{
    if (mPid > 0)
        ::kill(mPid, SIGTERM);
}
} // namespace app::test
