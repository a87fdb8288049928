// The home and temporary folder of a test program's own.
#include "TST/tst_TestProgram.h"

#include "TST/tests/tst_LeftProcess.h"
#include "TST/tst_FreshProcess.h"
#include "TST/tst_Mount.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <langinfo.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace
{
namespace fs = std::filesystem;

fs::path Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? fs::path() : fs::path(value);
}

// Waits for a child and answers its status, -1 when it did not end by itself.
int StatusOf(pid_t child)
{
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Starts a process that runs until it is ended, in the body's session or in a session of its
// own (which no signal to the program's process group reaches), and names it in the file "left"
// of the home, which a fresh process shares with the test that started it.
pid_t LeaveAProcess(bool ownSession)
{
    const pid_t left = tst::test::RunUntilEnded(ownSession);
    std::ofstream(Variable("HOME") / "left") << left;
    return left;
}

// Whether the process named in the file "left" of the home is gone.
bool TheLeftProcessIsGone()
{
    pid_t left = 0;
    std::ifstream(Variable("HOME") / "left") >> left;
    return tst::test::Gone(left);
}

// This program's own folder: every variable names a place in it, and scratch folders are made
// there.
TEST(TestProgram, TheTestsRunInAFolderOfTheirOwn)
{
    const fs::path folder = Variable("HOME").parent_path();
    EXPECT_EQ(folder.filename().string().rfind("kelvane-tests-", 0), 0u) << folder;
    EXPECT_EQ(Variable("HOME"), folder / "home");
    EXPECT_EQ(Variable("XDG_CONFIG_HOME"), folder / "home/.config");
    EXPECT_EQ(Variable("XDG_CACHE_HOME"), folder / "home/.cache");
    EXPECT_EQ(Variable("XDG_DATA_HOME"), folder / "home/.local/share");
    EXPECT_EQ(Variable("TMPDIR"), folder / "tmp");
    const tst::ScratchFolder_t scratch;
    EXPECT_EQ(scratch.Path().parent_path(), folder / "tmp");

    // Private to the user; as root open to the ordinary user's group to pass through, and to
    // make its own temporary folders in the temporary folder.
    const bool root = ::geteuid() == 0;
    const struct
    {
        fs::path path;
        mode_t mode;
    } rows[] = {{folder, root ? 0710u : 0700u},
                {folder / "home", 0700u},
                {folder / "tmp", root ? 01770u : 0700u}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.path);
        struct stat status = {};
        ASSERT_EQ(::lstat(row.path.c_str(), &status), 0);
        EXPECT_TRUE(S_ISDIR(status.st_mode));
        EXPECT_EQ(status.st_mode & 07777, row.mode);
        EXPECT_EQ(status.st_uid, ::geteuid());
        if (root && row.mode != 0700u)
        {
            EXPECT_EQ(status.st_gid, 65534u);
        }
    }
}

// Made anew in a child of the test (a process that is no death test's), the folder stays while
// a process forked from its maker exits, and goes, closed folders and all, when its maker
// exits, with the status the maker gave.
TEST(TestProgram, TheFolderGoesWhenTheProcessThatMadeItExits)
{
    const fs::path outer = Variable("TMPDIR");
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ::close(ends[0]);
        tst::SetUpTestProgram();
        const std::string folder = Variable("HOME").parent_path().string();
        fs::create_directories(Variable("TMPDIR") / "closed/deeper");
        fs::permissions(Variable("TMPDIR") / "closed", fs::perms::none);
        const pid_t forked = ::fork();
        if (forked == 0)
            std::exit(0);
        const bool kept = StatusOf(forked) == 0 && fs::exists(folder);
        const std::string told = (kept ? "kept " : "lost ") + folder;
        if (::write(ends[1], told.data(), told.size()) != static_cast<ssize_t>(told.size()))
            std::_Exit(1);
        std::exit(7);
    }
    ::close(ends[1]);
    std::string told(4096, '\0');
    const ssize_t size = ::read(ends[0], told.data(), told.size());
    ::close(ends[0]);
    told.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    EXPECT_EQ(StatusOf(child), 7);
    ASSERT_EQ(told.rfind("kept ", 0), 0u) << told;
    const fs::path folder = told.substr(5);
    EXPECT_EQ(folder.parent_path(), outer);
    EXPECT_FALSE(fs::exists(folder));
}

// A test program started anew for one test (a death test's child) runs in the folder of the
// program that started it, and leaves it to that program.
TEST(TestProgram, AFreshProcessRunsInItsParentsFolder)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // Set here only: the fresh process runs this test anew up to the body, and inherits it.
    ::setenv("KELVANE_PARENTS_HOME", Variable("HOME").c_str(), 0);
    tst::InFreshProcess(
        []
        {
            EXPECT_EQ(Variable("HOME"), Variable("KELVANE_PARENTS_HOME"));
            EXPECT_EQ(Variable("TMPDIR"), Variable("HOME").parent_path() / "tmp");
        });
    ::unsetenv("KELVANE_PARENTS_HOME");
    EXPECT_TRUE(fs::is_directory(Variable("HOME")));
    // The death tests of later tests run in the style they would have met without this one.
    EXPECT_EQ(GTEST_FLAG_GET(death_test_style), style);
}
// Bodies run in a fresh process by the test below, in a program of their own.
TEST(TestProgram, DISABLED_FreshBodyPasses)
{
    tst::InFreshProcess([] { SUCCEED(); });
}

TEST(TestProgram, DISABLED_FreshBodySkips)
{
    tst::InFreshProcess([] { GTEST_SKIP() << "no small volume here"; });
}

TEST(TestProgram, DISABLED_FreshBodyFailsAfterASkipsReason)
{
    tst::InFreshProcess(
        []
        {
            ADD_FAILURE() << "the alert was not shown";
            GTEST_SKIP() << "never a skip after a failure";
        });
}

TEST(TestProgram, DISABLED_FreshBodyExitsWithZero)
{
    tst::InFreshProcess(
        []
        {
            const tst::ScratchFolder_t left;
            std::exit(0);
        });
    std::error_code error;
    EXPECT_TRUE(fs::is_empty(Variable("TMPDIR"), error)) << "the ended body's scratch folder stays";
}

TEST(TestProgram, DISABLED_FreshBodyExitsWithZeroAfterAFailure)
{
    tst::InFreshProcess(
        []
        {
            ADD_FAILURE() << "the alert was not shown";
            std::exit(0);
        });
}

TEST(TestProgram, DISABLED_FreshBodyExitsAsASkipWould)
{
    tst::InFreshProcess([] { std::exit(77); });
}

TEST(TestProgram, DISABLED_FreshBodyHangs)
{
    using namespace std::chrono_literals;
    tst::InFreshProcess(
        []
        {
            const tst::ScratchFolder_t left;
            for (;;)
                ::pause();
        },
        300ms);
    std::error_code error;
    EXPECT_TRUE(fs::is_empty(Variable("TMPDIR"), error)) << "the hung body's scratch folder stays";
}

// Bodies that leave a process running, holding the pipe GoogleTest waits at for the fresh
// process's end, which the test ends once the body has ended.
TEST(TestProgram, DISABLED_FreshBodyLeavesAProcess)
{
    tst::InFreshProcess([] { LeaveAProcess(false); });
    EXPECT_TRUE(TheLeftProcessIsGone()) << "the process the body left stays";
}

TEST(TestProgram, DISABLED_FreshBodyLeavesASession)
{
    tst::InFreshProcess([] { LeaveAProcess(true); });
    EXPECT_TRUE(TheLeftProcessIsGone()) << "the process the body left stays";
}

TEST(TestProgram, DISABLED_FreshBodyHangsLeavingASession)
{
    using namespace std::chrono_literals;
    tst::InFreshProcess(
        []
        {
            LeaveAProcess(true);
            for (;;)
                ::pause();
        },
        300ms);
    EXPECT_TRUE(TheLeftProcessIsGone()) << "the process the body left stays";
}

// What the fresh process's body records comes back as it was recorded: a skip as a skip with
// its reason, a failure as a failure, checks that pass as a pass. A body that ends the
// process itself fails, whatever its status, showing what it recorded, and a body that runs
// past the limit is ended, failing, and its scratch folder removed. What a body leaves running,
// in a session of its own too, neither holds the test up nor outlives it.
TEST(TestProgram, AFreshProcessTellsHowItsBodyEnded)
{
    const struct
    {
        const char* test;
        std::vector<const char*> says;
    } rows[] = {
        {"DISABLED_FreshBodyPasses", {"[       OK ] TestProgram.DISABLED_FreshBodyPasses"}},
        {"DISABLED_FreshBodySkips",
         {"[  SKIPPED ] TestProgram.DISABLED_FreshBodySkips", "no small volume here"}},
        {"DISABLED_FreshBodyFailsAfterASkipsReason",
         {"[  FAILED  ] TestProgram.DISABLED_FreshBodyFailsAfterASkipsReason",
          "the alert was not shown"}},
        {"DISABLED_FreshBodyExitsWithZero",
         {"[  FAILED  ] TestProgram.DISABLED_FreshBodyExitsWithZero",
          "the body in a fresh process did not come to its end: its process ended itself with "
          "status 0"}},
        {"DISABLED_FreshBodyExitsWithZeroAfterAFailure",
         {"[  FAILED  ] TestProgram.DISABLED_FreshBodyExitsWithZeroAfterAFailure",
          "ended itself with status 0", "the alert was not shown"}},
        {"DISABLED_FreshBodyExitsAsASkipWould",
         {"[  FAILED  ] TestProgram.DISABLED_FreshBodyExitsAsASkipWould",
          "ended itself with status 77"}},
        {"DISABLED_FreshBodyHangs",
         {"[  FAILED  ] TestProgram.DISABLED_FreshBodyHangs",
          "the body in a fresh process ran longer than 300 ms and was ended"}},
        {"DISABLED_FreshBodyLeavesAProcess",
         {"[       OK ] TestProgram.DISABLED_FreshBodyLeavesAProcess"}},
        {"DISABLED_FreshBodyLeavesASession",
         {"[       OK ] TestProgram.DISABLED_FreshBodyLeavesASession"}},
        {"DISABLED_FreshBodyHangsLeavingASession",
         {"[  FAILED  ] TestProgram.DISABLED_FreshBodyHangsLeavingASession",
          "the body in a fresh process ran longer than 300 ms and was ended"}},
    };
    const tst::ScratchFolder_t scratch;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.test);
        const std::string output = scratch.Path(row.test).string();
        const std::string command =
            "/proc/" + std::to_string(::getpid()) +
            "/exe --gtest_also_run_disabled_tests --gtest_filter=TestProgram." + row.test + " >'" +
            output + "' 2>&1";
        static_cast<void>(std::system(command.c_str()));
        const std::string printed = scratch.Read(row.test);
        for (const char* says : row.says)
            EXPECT_NE(printed.find(says), std::string::npos) << says << "\n" << printed;
        EXPECT_EQ(printed.find(" stays"), std::string::npos) << printed;
    }
}

// Tells, in a program of its own, the language it runs in.
TEST(TestProgram, DISABLED_TellsItsLanguage)
{
    std::string told = "language";
    for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_TIME"})
        told += std::string(" ") + name + "=" + Variable(name).string();
    const char* locale = std::setlocale(LC_ALL, "");
    told += std::string(" codeset ") + (locale == nullptr ? "none" : ::nl_langinfo(CODESET));
    std::printf("%s\n", told.c_str());
}

// A test program runs in its own language, whatever its runner speaks: UTF-8 without a user's
// language, which every system has.
TEST(TestProgram, RunsInItsOwnLanguage)
{
    const tst::ScratchFolder_t scratch;
    const std::string output = scratch.Path("told").string();
    const std::string command =
        "env LANG=de_DE.UTF-8 LANGUAGE=de LC_ALL=de_DE.UTF-8 LC_MESSAGES=de_DE.UTF-8 "
        "LC_TIME=de_DE.UTF-8 /proc/" +
        std::to_string(::getpid()) +
        "/exe --gtest_also_run_disabled_tests --gtest_filter=TestProgram.DISABLED_TellsItsLanguage "
        ">'" +
        output + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const std::string printed = scratch.Read("told");
    EXPECT_NE(printed.find("\nlanguage LANG=C.UTF-8 LANGUAGE= LC_ALL= LC_MESSAGES= LC_TIME= "
                           "codeset UTF-8\n"),
              std::string::npos)
        << printed;
}

// Waits, in a program of its own, for the signal the tests below send, with a folder closed to
// its owner in its tree and, where it can mount, a volume mounted in it.
TEST(TestProgram, DISABLED_WaitsForTheSignal)
{
    const tst::ScratchFolder_t scratch;
    fs::create_directories(scratch.Path("closed/deeper"));
    fs::permissions(scratch.Path("closed"), fs::perms::none);
    const tst::Mount_t tmpfs(scratch.Path("tmpfs"), "mount -t tmpfs -o size=1m tmpfs " +
                                                        tst::Quoted(scratch.Path("tmpfs")));
    std::printf("folder %s\nready\n", Variable("HOME").parent_path().c_str());
    std::fflush(stdout);
    for (;;)
        ::pause();
}

// The same in a fresh process's body, whose standard error GoogleTest captures into a file of
// /tmp meanwhile, having left a process in a session of its own.
TEST(TestProgram, DISABLED_WaitsForTheSignalInAFreshProcess)
{
    tst::InFreshProcess(
        []
        {
            const pid_t left = LeaveAProcess(true);
            std::error_code error;
            const fs::path captured = fs::read_symlink("/proc/self/fd/2", error);
            std::printf("folder %s\ncaptured %s\nleft %d\nready\n",
                        Variable("HOME").parent_path().c_str(), captured.c_str(), left);
            std::fflush(stdout);
            for (;;)
                ::pause();
        });
}

// This program started for one of the tests above, the signals that end a test program at their
// default actions but the one it is started to ignore, with what it printed up to "ready" by the
// first word of each line.
struct Waiting_t
{
    pid_t pid = -1;
    std::map<std::string, std::string> told;
};

Waiting_t StartWaiting(const char* test, int ignored)
{
    Waiting_t waiting;
    int ends[2];
    if (::pipe(ends) != 0)
        return waiting;
    const std::string filter = std::string("--gtest_filter=TestProgram.") + test;
    waiting.pid = ::fork();
    if (waiting.pid == 0)
    {
        ::dup2(ends[1], STDOUT_FILENO);
        ::close(ends[0]);
        ::close(ends[1]);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            ::signal(signal, signal == ignored ? SIG_IGN : SIG_DFL);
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

// Whether the signal is among those the process ignores, as the system tells.
bool Ignores(pid_t process, int signal)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("SigIgn:"))
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0;
    return false;
}

// A SIGINT, SIGTERM, SIGHUP or SIGQUIT that ends a test program removes its folder, and the
// program ends by that signal; while a fresh process's body runs, the file of /tmp GoogleTest
// captures the body's standard error into goes too, and so does what the body left running.
TEST(TestProgram, ASignalThatEndsTheProgramRemovesItsFolder)
{
    for (const char* test :
         {"DISABLED_WaitsForTheSignal", "DISABLED_WaitsForTheSignalInAFreshProcess"})
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        {
            SCOPED_TRACE(std::string(test) + ", signal " + std::to_string(signal));
            const Waiting_t waiting = StartWaiting(test, 0);
            ASSERT_GT(waiting.pid, 0);
            const fs::path folder =
                waiting.told.contains("folder") ? waiting.told.at("folder") : "";
            EXPECT_TRUE(fs::is_directory(folder)) << folder;
            const bool fresh = waiting.told.contains("captured");
            EXPECT_EQ(fresh, std::string_view(test).ends_with("FreshProcess"));
            // By its name in /tmp: inside a chroot the link the body read it by may spell the
            // path outside.
            const fs::path captured =
                fresh ? "/tmp" / fs::path(waiting.told.at("captured")).filename() : "";
            if (fresh)
            {
                EXPECT_TRUE(captured.filename().string().starts_with("gtest_captured_stream."))
                    << captured;
                EXPECT_TRUE(fs::is_regular_file(captured)) << captured;
            }
            ::kill(waiting.pid, signal);
            int status = 0;
            ASSERT_EQ(::waitpid(waiting.pid, &status, 0), waiting.pid);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
            EXPECT_FALSE(WIFSIGNALED(status) && WCOREDUMP(status));
            EXPECT_FALSE(folder.empty() || fs::exists(folder)) << folder;
            if (fresh)
            {
                EXPECT_FALSE(fs::exists(captured)) << captured;
                EXPECT_TRUE(tst::test::Gone(std::atoi(waiting.told.at("left").c_str())))
                    << "the process the body left stays";
            }
        }
}

// A signal the program was started to ignore stays ignored, and another that ends it still
// removes its folder.
TEST(TestProgram, ASignalIgnoredAtTheStartStaysIgnored)
{
    for (const int ignored : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
    {
        SCOPED_TRACE(ignored);
        const int ending = ignored == SIGTERM ? SIGINT : SIGTERM;
        const Waiting_t waiting = StartWaiting("DISABLED_WaitsForTheSignal", ignored);
        ASSERT_GT(waiting.pid, 0);
        const fs::path folder = waiting.told.contains("folder") ? waiting.told.at("folder") : "";
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
        EXPECT_TRUE(Ignores(waiting.pid, ignored));
        EXPECT_FALSE(Ignores(waiting.pid, ending));
        ::kill(waiting.pid, ignored);
        ::kill(waiting.pid, ending);
        int status = 0;
        ASSERT_EQ(::waitpid(waiting.pid, &status, 0), waiting.pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == ending) << status;
        EXPECT_FALSE(folder.empty() || fs::exists(folder)) << folder;
    }
}
} // namespace
