#pragma once
// The test program started anew for tests of its own that wait to be ended, as the tests of what
// ends a test program start it.

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace tst::test
{
// The program started, with what it printed up to its line "ready", by the first word of each
// line.
struct Waiting_t
{
    pid_t pid = -1;
    std::map<std::string, std::string> told;

    std::filesystem::path Told(const char* what) const
    {
        return told.contains(what) ? told.at(what) : "";
    }
};

// Starts this program for the tests the filter names (disabled ones too), with the signals that
// end a test program at their default actions but the one it is started to ignore (0: none), and
// waits for its line "ready". `before` runs in the new process before the program starts, with
// only the calls that are safe after a fork.
inline Waiting_t StartWaiting(const std::string& tests, int ignored = 0,
                              const std::function<void()>& before = {})
{
    Waiting_t waiting;
    int ends[2];
    if (::pipe(ends) != 0)
        return waiting;
    const std::string filter = "--gtest_filter=" + tests;
    waiting.pid = ::fork();
    if (waiting.pid == 0)
    {
        ::dup2(ends[1], STDOUT_FILENO);
        ::close(ends[0]);
        ::close(ends[1]);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            ::signal(signal, signal == ignored ? SIG_IGN : SIG_DFL);
        if (before)
            before();
        // Named so too, as GoogleTest starts a fresh process by the program's name.
        ::execl("/proc/self/exe", "/proc/self/exe", "--gtest_also_run_disabled_tests",
                filter.c_str(), nullptr);
        std::_Exit(127);
    }
    ::close(ends[1]);
    FILE* printed = ::fdopen(ends[0], "r");
    char* line = nullptr;
    std::size_t size = 0;
    while (printed != nullptr && ::getline(&line, &size, printed) > 0)
    {
        std::string_view text(line);
        if (text.ends_with('\n'))
            text.remove_suffix(1);
        if (text == "ready")
            break;
        const std::size_t space = text.find(' ');
        if (space != std::string_view::npos)
            waiting.told[std::string(text.substr(0, space))] = text.substr(space + 1);
    }
    std::free(line);
    if (printed != nullptr)
        std::fclose(printed);
    return waiting;
}

// Waits for the process and answers the signal that ended it, 0 where none did.
inline int SignalThatEnded(pid_t process)
{
    int status = 0;
    if (::waitpid(process, &status, 0) != process || !WIFSIGNALED(status))
        return 0;
    return WTERMSIG(status);
}
} // namespace tst::test
