#include "TST/tst_ForkedBody.h"

#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

namespace tst
{
namespace
{
using Result_t = ::testing::TestPartResult;

// The child's results travel through a pipe as records of a type, a line and two texts, each
// text after its length; a last record of the type gcDone says that the body came to its end.
constexpr int gcDone = -1;

void Append(std::string& out, int number)
{
    out.append(reinterpret_cast<const char*>(&number), sizeof number);
}

void Append(std::string& out, const char* text)
{
    const std::string_view view = text == nullptr ? "" : text;
    Append(out, static_cast<int>(view.size()));
    out.append(view);
}

void AppendRecord(std::string& out, int type, const char* file, int line, const char* message)
{
    Append(out, type);
    Append(out, line);
    Append(out, file);
    Append(out, message);
}

// In the child of the parent: runs enter and then the body, catching what they record, and
// answers the records. The child ends with the parent's thread, also after enter took other
// ids, which clears that setting.
std::string RunBody(pid_t parent, const std::function<bool()>& enter,
                    const std::function<void()>& body, const std::string& who)
{
    std::string records;
    ::testing::TestPartResultArray results;
    {
        // This thread's own too: a test that catches its own results (as in
        // EXPECT_NONFATAL_FAILURE) has set one for it, which would take them first.
        const ::testing::ScopedFakeTestPartResultReporter all(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
        const ::testing::ScopedFakeTestPartResultReporter own(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        RunRecordingThrows(
            [&]
            {
                if (!enter())
                    return;
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (::getppid() != parent)
                    std::_Exit(1);
                body();
            },
            who);
    }
    for (int i = 0; i < results.size(); ++i)
    {
        const Result_t& result = results.GetTestPartResult(i);
        if (result.type() != Result_t::kSuccess)
            AppendRecord(records, result.type(), result.file_name(), result.line_number(),
                         result.message());
    }
    Append(records, gcDone);
    return records;
}

void WriteAll(int fd, const std::string& bytes)
{
    for (std::size_t done = 0; done < bytes.size();)
    {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

// Appends what the pipe holds now, without waiting for more; false at its end.
bool ReadWhatIsThere(int fd, std::string& bytes)
{
    char buffer[4096];
    for (;;)
    {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 && errno == EAGAIN;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

// In the parent: everything the child writes, until the pipe is closed or the child has ended
// (told by its process descriptor, where the system gives one) and the pipe holds no more: a
// process the body left running may hold the pipe open. False when the limit passed first.
bool ReadUntilEnd(int fd, int process, std::chrono::milliseconds limit, std::string& bytes)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd wait[] = {{fd, POLLIN, 0}, {process, POLLIN, 0}};
        const int ready = ::poll(wait, process < 0 ? 1 : 2, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        if (wait[0].revents != 0 && !ReadWhatIsThere(fd, bytes))
            return true;
        if (process >= 0 && wait[1].revents != 0)
        {
            // All the child wrote is in the pipe by now.
            ReadWhatIsThere(fd, bytes);
            return true;
        }
    }
}

// Reads the records back from the front of bytes; false at the end or on a cut record.
class Records_t
{
public:
    explicit Records_t(std::string_view bytes) : mBytes(bytes) {}

    bool Number(int& number)
    {
        if (mBytes.size() < sizeof number)
            return false;
        std::memcpy(&number, mBytes.data(), sizeof number);
        mBytes.remove_prefix(sizeof number);
        return true;
    }

    bool Text(std::string& text)
    {
        int size = 0;
        if (!Number(size) || size < 0 || static_cast<std::size_t>(size) > mBytes.size())
            return false;
        text.assign(mBytes.substr(0, static_cast<std::size_t>(size)));
        mBytes.remove_prefix(static_cast<std::size_t>(size));
        return true;
    }

private:
    std::string_view mBytes;
};

// Records the child's results in the test as the body recorded them; answers whether the
// body came to its end.
bool Report(const std::string& bytes)
{
    Records_t records(bytes);
    int type = 0;
    int line = 0;
    std::string file;
    std::string message;
    while (records.Number(type))
    {
        if (type == gcDone)
            return true;
        if (!records.Number(line) || !records.Text(file) || !records.Text(message))
            return false;
        GTEST_MESSAGE_AT_(file.c_str(), line, message.c_str(), static_cast<Result_t::Type>(type));
    }
    return false;
}

// The pipe's ends, closed at the end of the scope.
struct Pipe_t
{
    int ends[2] = {-1, -1};
    ~Pipe_t()
    {
        for (const int end : ends)
            if (end >= 0)
                ::close(end);
    }
    void Close(int which)
    {
        ::close(ends[which]);
        ends[which] = -1;
    }
};
} // namespace

void RunForked(const std::function<bool()>& enter, const std::function<void()>& body,
               std::chrono::milliseconds limit, const std::string& who)
{
    Pipe_t pipe;
    ASSERT_EQ(::pipe2(pipe.ends, O_CLOEXEC), 0) << std::strerror(errno);
    const std::set<std::filesystem::path> names = TemporaryNames();
    const std::set<pid_t> children = Children();
    // What the test printed so far is printed once, not again by the child.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t parent = ::getpid();
    // By hand, not as a death test: the child answers what the body recorded, and no warning
    // about the threads of the test program is given (the child runs only this one).
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            std::_Exit(1);
        pipe.Close(0);
        WriteAll(pipe.ends[1], RunBody(parent, enter, body, who));
        std::fflush(stdout);
        std::fflush(stderr);
        // Not exit(): the child is a copy of the test program, whose handlers are the
        // parent's to run.
        std::_Exit(0);
    }
    pipe.Close(1);
    if (child < 0)
        FAIL() << "no process for " << who << ": " << std::strerror(errno);
    const int process = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    ::fcntl(pipe.ends[0], F_SETFL, O_NONBLOCK);
    std::string bytes;
    const bool ended = ReadUntilEnd(pipe.ends[0], process, limit, bytes);
    if (process >= 0)
        ::close(process);
    if (!ended)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    EndChildrenSince(children);
    if (!ended)
    {
        RemoveTemporaryNamesSince(names);
        ADD_FAILURE() << who << " ran longer than " << limit.count() << " ms and was ended";
        return;
    }
    if (!Report(bytes))
    {
        RemoveTemporaryNamesSince(names);
        ADD_FAILURE() << who << " did not come to its end: its process " << EndingOf(status);
    }
}

void RunRecordingThrows(const std::function<void()>& body, const std::string& who)
{
    try
    {
        body();
    }
    catch (const std::exception& e)
    {
        ADD_FAILURE() << who << " threw: " << e.what();
    }
    catch (...)
    {
        ADD_FAILURE() << who << " threw";
    }
}

std::string EndingOf(int status)
{
    if (WIFSIGNALED(status))
        return "was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
               ::strsignal(WTERMSIG(status)) + ")";
    return "ended itself with status " + std::to_string(WEXITSTATUS(status));
}

std::set<std::filesystem::path> TemporaryNames()
{
    std::set<std::filesystem::path> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(std::filesystem::temp_directory_path(error), error),
         end;
         !error && it != end; it.increment(error))
        names.insert(it->path());
    return names;
}

void RemoveTemporaryNamesSince(const std::set<std::filesystem::path>& before)
{
    for (const std::filesystem::path& name : TemporaryNames())
    {
        if (!before.contains(name))
            RemoveTree(name);
    }
}

std::set<pid_t> Children()
{
    // Each process's parent is the fourth field of its stat line, after the name in parentheses,
    // which may hold any character.
    std::set<pid_t> children;
    const pid_t self = ::getpid();
    std::error_code error;
    for (std::filesystem::directory_iterator it("/proc", error), end; !error && it != end;
         it.increment(error))
    {
        const std::string name = it->path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(it->path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
            continue;
        std::istringstream fields(line.substr(line.rfind(')') + 1));
        std::string state;
        pid_t parent = 0;
        if (fields >> state >> parent && parent == self)
            children.insert(static_cast<pid_t>(std::stol(name)));
    }
    return children;
}

void EndChildrenSince(const std::set<pid_t>& before)
{
    std::set<pid_t> left = before;
    for (;;)
    {
        std::vector<pid_t> ended;
        for (const pid_t child : Children())
        {
            if (left.contains(child))
                continue;
            if (::kill(child, SIGKILL) == 0)
                ended.push_back(child);
            else
                left.insert(child);
        }
        if (ended.empty())
            return;
        // Their own children come to this process as they end, for the next round.
        for (const pid_t child : ended)
            while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR)
            {
            }
    }
}
} // namespace tst
