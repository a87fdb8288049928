#include "TST/tst_Refusals.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace tst
{
bool SetImmutable(const std::filesystem::path& path, bool on)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    // The caller may ask why it failed.
    const int error = errno;
    ::close(fd);
    errno = error;
    return done;
}

namespace
{
// What the error of SetImmutable says of the flag here.
std::string WhyRefused(const std::filesystem::path& path, int error)
{
    switch (error)
    {
    case EPERM:
        return "the process may not set the immutable flag: it lacks CAP_LINUX_IMMUTABLE";
    case ENOTTY:
    case EOPNOTSUPP:
    case EINVAL:
    case ENOSYS:
        return "the file system keeps no immutable flag";
    default:
        return "the immutable flag cannot be set on " + path.string() + ": " + std::strerror(error);
    }
}
} // namespace

std::string WhyNoImmutableFlag(const std::filesystem::path& path)
{
    return Immutable_t(path).WhyNotHeld();
}

Immutable_t::Immutable_t(std::filesystem::path path)
    : mPath(std::move(path)), mHeld(SetImmutable(mPath, true)),
      mWhyNotHeld(mHeld ? std::string() : WhyRefused(mPath, errno))
{
}

Immutable_t::~Immutable_t()
{
    if (mHeld)
        SetImmutable(mPath, false);
}

bool DropToOrdinaryUser()
{
    if (::geteuid() != 0)
        return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(gcOrdinaryUserId) == 0 &&
           ::setuid(gcOrdinaryUserId) == 0 && ::geteuid() == gcOrdinaryUserId;
}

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

// In the child: runs the body under the ordinary user's ids, catching what it records, and
// answers the records.
std::string RunBody(const std::function<void()>& body)
{
    std::string records;
    ::testing::TestPartResultArray results;
    if (!DropToOrdinaryUser())
    {
        AppendRecord(records, Result_t::kFatalFailure, __FILE__, __LINE__,
                     "the ordinary user's ids could not be taken");
        Append(records, gcDone);
        return records;
    }
    {
        // This thread's own too: a test that catches its own results (as in
        // EXPECT_NONFATAL_FAILURE) has set one for it, which would take them first.
        const ::testing::ScopedFakeTestPartResultReporter all(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
        const ::testing::ScopedFakeTestPartResultReporter own(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        try
        {
            body();
        }
        catch (const std::exception& e)
        {
            ADD_FAILURE() << "the body under the ordinary user's ids threw: " << e.what();
        }
        catch (...)
        {
            ADD_FAILURE() << "the body under the ordinary user's ids threw";
        }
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

// In the parent: everything the child writes until it closes the pipe; false when the limit
// passed first.
bool ReadUntilEnd(int fd, std::chrono::milliseconds limit, std::string& bytes)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[4096];
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd wait = {fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return true;
        bytes.append(buffer, static_cast<std::size_t>(n));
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

std::string Ending(int status)
{
    if (WIFSIGNALED(status))
        return "was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
               ::strsignal(WTERMSIG(status)) + ")";
    return "ended itself with status " + std::to_string(WEXITSTATUS(status));
}
} // namespace

void AsOrdinaryUser(const std::function<void()>& body, std::chrono::milliseconds limit)
{
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0) << std::strerror(errno);
    // What the test printed so far is printed once, not again by the child.
    std::fflush(stdout);
    std::fflush(stderr);
    // By hand, not as a death test: the child answers what the body recorded, and no warning
    // about the threads of the test program is given (the child runs only this one).
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close(ends[0]);
        WriteAll(ends[1], RunBody(body));
        std::fflush(stdout);
        std::fflush(stderr);
        // Not exit(): the child is a copy of the test program, whose handlers are the
        // parent's to run.
        std::_Exit(0);
    }
    ::close(ends[1]);
    if (child < 0)
    {
        ::close(ends[0]);
        FAIL() << "no process for the body under the ordinary user's ids: " << std::strerror(errno);
    }
    std::string bytes;
    const bool ended = ReadUntilEnd(ends[0], limit, bytes);
    ::close(ends[0]);
    if (!ended)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    if (!ended)
    {
        ADD_FAILURE() << "the body under the ordinary user's ids ran longer than " << limit.count()
                      << " ms and was ended";
        return;
    }
    if (!Report(bytes))
        ADD_FAILURE() << "the body under the ordinary user's ids did not come to its end: its "
                         "process "
                      << Ending(status);
}

std::string WhyTheOrdinaryUserCannotReach(const std::filesystem::path& folder)
{
    if (::geteuid() != 0)
        return std::string();
    // Each folder on the way, from the top, made before the child is: it only asks.
    std::vector<std::filesystem::path> way;
    const std::filesystem::path whole = std::filesystem::absolute(folder);
    std::filesystem::path step;
    for (const std::filesystem::path& name : whole)
        way.push_back(step /= name);
    // The exit status of the child: 0 where the user passes, else the failed step counted from
    // one (the last for every step past the status's range), or gcNoIds.
    constexpr int gcNoIds = 255;
    const std::size_t last = std::min<std::size_t>(way.size(), gcNoIds - 1);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child == 0)
    {
        if (!DropToOrdinaryUser())
            std::_Exit(gcNoIds);
        for (std::size_t i = 0; i < way.size(); ++i)
            if (::access(way[i].c_str(), X_OK) != 0)
                std::_Exit(static_cast<int>(std::min(i + 1, last)));
        std::_Exit(0);
    }
    if (child < 0)
        return std::string("no process to ask as the ordinary user: ") + std::strerror(errno);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    if (!WIFEXITED(status))
        return "the process that asked as the ordinary user " + Ending(status);
    const int failed = WEXITSTATUS(status);
    if (failed == 0)
        return std::string();
    if (failed == gcNoIds)
        return "the ordinary user's ids could not be taken";
    const std::filesystem::path& refused = way[static_cast<std::size_t>(failed) - 1];
    return "the ordinary user (uid " + std::to_string(gcOrdinaryUserId) +
           ") may not pass through " + refused.string() +
           (refused == whole ? std::string() : " on the way to " + whole.string());
}

std::string WhyTheOrdinaryUserCannotReachTheTemporaryFolder()
{
    return WhyTheOrdinaryUserCannotReach(std::filesystem::temp_directory_path());
}

RefusedWrite_t::RefusedWrite_t(const std::filesystem::path& tree,
                               const std::filesystem::path& folder,
                               const std::filesystem::path& pinned)
    : mTree(tree), mFolder(folder), mPinned(pinned)
{
    namespace fs = std::filesystem;
    const fs::perms all = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec;
    const auto change = [this](const fs::path& changed, fs::perms mode)
    {
        // Through no link: what the tree holds is the test's own.
        if (fs::symlink_status(changed).type() != fs::file_type::directory)
            return;
        mChanged.emplace_back(changed, fs::symlink_status(changed).permissions());
        fs::permissions(changed, mode);
    };
    if (mPinned.Held())
        return;
    if (::geteuid() != 0)
    {
        change(mFolder, all & ~fs::perms::owner_write);
        return;
    }
    change(tree, all);
    for (const auto& entry : fs::recursive_directory_iterator(tree))
        change(entry.path(), all);
    mAsOrdinaryUser = true;
}

RefusedWrite_t::~RefusedWrite_t()
{
    // The deepest first, each as it was.
    std::error_code ignored;
    for (auto it = mChanged.rbegin(); it != mChanged.rend(); ++it)
        std::filesystem::permissions(it->first, it->second, ignored);
}

void RefusedWrite_t::Run(const std::function<void()>& work) const
{
    if (!mAsOrdinaryUser)
    {
        work();
        return;
    }
    if (const std::string why = WhyTheOrdinaryUserCannotReach(mTree); !why.empty())
        GTEST_SKIP() << why;
    tst::AsOrdinaryUser(work);
}
} // namespace tst
