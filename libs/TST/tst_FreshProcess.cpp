#include "TST/tst_FreshProcess.h"

#include "TST/tst_ForkedBody.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace tst
{
namespace
{
// What the fresh process tells on its standard error, as lines: a skip's reason after the
// skip line, and, last, the end line with the status the process ends with. A process whose
// last line is not that did not end as its body came to its end.
constexpr int gcSkipped = 77;
constexpr char gcSkipLine[] = "[  SKIPPED ] ";
constexpr char gcEndLine[] = "[ FRESH BODY ENDED ] ";

std::string LimitLine(std::chrono::milliseconds limit)
{
    return "the body in a fresh process ran longer than " + std::to_string(limit.count()) +
           " ms and was ended";
}

// Prints each failure as it is recorded, so that what a body recorded shows also when it
// ends its process itself.
class Printing_t : public ::testing::ScopedFakeTestPartResultReporter
{
public:
    using ::testing::ScopedFakeTestPartResultReporter::ScopedFakeTestPartResultReporter;

    void ReportTestPartResult(const ::testing::TestPartResult& result) override
    {
        if (result.failed())
            std::fprintf(stderr, "%s:%d: %s\n", result.file_name(), result.line_number(),
                         result.summary());
        ::testing::ScopedFakeTestPartResultReporter::ReportTestPartResult(result);
    }
};

// In the fresh process: the descriptor of the pipe whose end tells GoogleTest that the process
// ended (the last field of the flag it was started with), -1 where there is none.
int EndDescriptor()
{
    const std::string flag = GTEST_FLAG_GET(internal_run_death_test);
    const std::size_t bar = flag.rfind('|');
    if (bar == std::string::npos || bar + 1 == flag.size() ||
        flag.find_first_not_of("0123456789", bar + 1) != std::string::npos)
        return -1;
    const int fd = std::atoi(flag.c_str() + bar + 1);
    struct stat status = {};
    return ::fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode) ? fd : -1;
}

// In the fresh process: a process beside it that ends it, saying so on the standard error,
// once it has run for the limit, and itself ends with it. It takes over the pipe whose end
// GoogleTest waits for, which the fresh process then holds at no more (its number names the
// null device there): what the body starts cannot hold it, and the test goes on once the fresh
// process has ended, whatever the body left running. Beside that pipe it holds none of the
// fresh process's descriptors but the standard ones and the fresh process's own.
void Watch(std::chrono::milliseconds limit)
{
    const int self = static_cast<int>(::syscall(SYS_pidfd_open, ::getpid(), 0));
    if (self < 0)
        return;
    const int end = EndDescriptor();
    const int null = end < 0 ? -1 : ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const std::string said = LimitLine(limit) + "\n";
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t watcher = ::fork();
    if (watcher != 0)
    {
        ::close(self);
        if (watcher > 0 && null >= 0)
            ::dup2(null, end);
        if (null >= 0)
            ::close(null);
        return;
    }
    // From here only calls that are safe after a fork of a process that may run threads.
    constexpr int gcSelf = 3;
    constexpr int gcEnd = 4;
    const int selfCopy = ::fcntl(self, F_DUPFD, gcEnd + 1);
    const int endCopy = end < 0 ? -1 : ::fcntl(end, F_DUPFD, gcEnd + 1);
    if (selfCopy < 0 || ::dup2(selfCopy, gcSelf) != gcSelf ||
        (endCopy >= 0 && ::dup2(endCopy, gcEnd) != gcEnd))
        ::_exit(0);
    if (endCopy < 0)
        ::close(gcEnd);
    ::close_range(gcEnd + 1, ~0U, 0);
    pollfd wait = {gcSelf, POLLIN, 0};
    int ready = 0;
    while ((ready = ::poll(&wait, 1, static_cast<int>(limit.count()))) < 0 && errno == EINTR)
    {
    }
    if (ready == 0)
    {
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, said.data(), said.size());
        ::syscall(SYS_pidfd_send_signal, gcSelf, SIGKILL, nullptr, 0);
    }
    ::_exit(0);
}

// In the fresh process: runs the body and ends the process, telling how the body ended.
[[noreturn]] void RunHere(const std::function<void()>& body, std::chrono::milliseconds limit)
{
    Watch(limit);
    ::testing::TestPartResultArray results;
    {
        // This thread's own too, as a test that catches its own results has set one for it.
        const Printing_t all(::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS,
                             &results);
        const Printing_t own(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        RunRecordingThrows(body, "the body in a fresh process");
    }
    bool failed = false;
    const char* skipped = nullptr;
    for (int i = 0; i < results.size(); ++i)
    {
        const ::testing::TestPartResult& result = results.GetTestPartResult(i);
        failed = failed || result.failed();
        if (result.skipped())
            skipped = result.message();
    }
    if (!failed && skipped != nullptr)
        std::fprintf(stderr, "%s%s\n", gcSkipLine, skipped);
    const int status = failed ? 1 : skipped != nullptr ? gcSkipped : 0;
    std::fprintf(stderr, "\n%s%d\n", gcEndLine, status);
    std::exit(status);
}

void Trim(std::string& text)
{
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    text.erase(0, text.find_first_not_of('\n'));
}
} // namespace

void InFreshProcess(const std::function<void()>& body, std::chrono::milliseconds limit)
{
    const std::set<std::filesystem::path> names = TemporaryNames();
    const std::set<pid_t> children = Children();
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int status = -1;
    std::string told;
    // Every end is taken here; the death test itself fails only where it could not be run.
    EXPECT_EXIT(
        RunHere(body, limit),
        [&status](int exitStatus)
        {
            status = exitStatus;
            return true;
        },
        ::testing::Truly(
            [&told](const std::string& error)
            {
                told = error;
                return true;
            }));
    GTEST_FLAG_SET(death_test_style, style);
    // What the body left running, which came to this process as the fresh process ended.
    EndChildrenSince(children);
    if (status == -1)
        return;
    const std::size_t end = told.rfind(gcEndLine);
    const std::string said =
        end == std::string::npos ? std::string() : told.substr(end + sizeof gcEndLine - 1);
    if (end == std::string::npos || !WIFEXITED(status) ||
        said != std::to_string(WEXITSTATUS(status)) + "\n")
    {
        // What a body ended before its end made in the temporary folder goes with it.
        RemoveTemporaryNamesSince(names);
        const bool outlived = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL &&
                              told.find(LimitLine(limit)) != std::string::npos;
        if (outlived)
            told.erase(told.find(LimitLine(limit)), LimitLine(limit).size());
        Trim(told);
        ADD_FAILURE() << (outlived ? LimitLine(limit)
                                   : "the body in a fresh process did not come to its end: its "
                                     "process " +
                                         EndingOf(status))
                      << (told.empty() ? "" : "; it told:\n" + told);
        return;
    }
    told.resize(end);
    if (WEXITSTATUS(status) == gcSkipped)
    {
        const std::size_t line = told.rfind(gcSkipLine);
        std::string reason =
            line == std::string::npos ? told : told.substr(line + sizeof gcSkipLine - 1);
        Trim(reason);
        GTEST_SKIP() << reason;
    }
    Trim(told);
    if (WEXITSTATUS(status) != 0)
        ADD_FAILURE() << "the body in a fresh process recorded failures:\n" << told;
}
} // namespace tst
