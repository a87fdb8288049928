// The home and temporary folder of a test program's own.
#include "TST/tst_TestProgram.h"

#include "TST/tests/tst_LeftProcess.h"
#include "TST/tests/tst_WaitingProgram.h"
#include "TST/tst_ForkedBody.h"
#include "TST/tst_FreshProcess.h"
#include "TST/tst_Mount.h"
#include "TST/tst_Refusals.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <langinfo.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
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
#include <functional>
#include <map>
#include <set>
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

// Ends, in a program of its own, by an abort, having printed its folder, in whose tree a folder
// is closed to its owner and a file immutable where it can be.
TEST(TestProgram, DISABLED_AbortsLeavingItsFolder)
{
    const tst::ScratchFolder_t scratch;
    fs::create_directories(scratch.Path("closed/deeper"));
    std::ofstream(scratch.Path("closed/deeper/pinned")) << "kept";
    const tst::Immutable_t pinned(scratch.Path("closed/deeper/pinned"));
    fs::permissions(scratch.Path("closed"), fs::perms::none);
    std::printf("folder %s\nready\n", Variable("HOME").parent_path().c_str());
    std::fflush(stdout);
    std::abort();
}

using tst::test::SignalThatEnded;
using tst::test::StartWaiting;
using tst::test::Waiting_t;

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
            const Waiting_t waiting = StartWaiting(std::string("TestProgram.") + test);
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
        const Waiting_t waiting = StartWaiting("TestProgram.DISABLED_WaitsForTheSignal", ignored);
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
// A relative TMPDIR is taken from the working folder the program starts in: the program's
// folder is named whole, and a signal that ends the program removes it.
TEST(TestProgram, ARelativeTemporaryFolderIsTakenFromTheWorkingFolder)
{
    const std::string outer = Variable("TMPDIR").string();
    for (const char* relative : {"tmp", "./tmp/"})
    {
        SCOPED_TRACE(relative);
        const tst::ScratchFolder_t scratch;
        fs::create_directory(scratch.Path("tmp"));
        const std::string working = scratch.Path().string();
        ::setenv("TMPDIR", relative, 1);
        const Waiting_t waiting = StartWaiting("TestProgram.DISABLED_WaitsForTheSignal", 0,
                                               [&]
                                               {
                                                   if (::chdir(working.c_str()) != 0)
                                                       std::_Exit(127);
                                               });
        ::setenv("TMPDIR", outer.c_str(), 1);
        ASSERT_GT(waiting.pid, 0);
        const fs::path folder = waiting.Told("folder");
        EXPECT_TRUE(folder.is_absolute()) << folder;
        std::error_code error;
        EXPECT_TRUE(fs::equivalent(folder.parent_path(), scratch.Path("tmp"), error)) << folder;
        ::kill(waiting.pid, SIGINT);
        EXPECT_EQ(SignalThatEnded(waiting.pid), SIGINT);
        EXPECT_TRUE(fs::is_empty(scratch.Path("tmp"), error)) << "the program's folder stays";
    }
}

// The terminal's quit key (SIGQUIT to the program's process group) while a fresh process's body
// runs, with core dumps on, leaves no core in the working folder, of the program or of the fresh
// process: what the dump would show is the removal, not the tests.
TEST(TestProgram, TheQuitKeyLeavesNoCore)
{
    std::string pattern;
    std::getline(std::ifstream("/proc/sys/kernel/core_pattern"), pattern);
    if (pattern.empty() || pattern[0] == '|' || pattern.find('/') != std::string::npos)
        GTEST_SKIP() << "the system writes no core into the working folder (core_pattern "
                     << pattern << ")";
    rlimit core = {};
    if (::getrlimit(RLIMIT_CORE, &core) != 0 || core.rlim_max == 0)
        GTEST_SKIP() << "core dumps may not be turned on here";
    const tst::ScratchFolder_t scratch;
    const std::string working = scratch.Path().string();
    const rlimit on = {core.rlim_max, core.rlim_max};
    const Waiting_t waiting =
        StartWaiting("TestProgram.DISABLED_WaitsForTheSignalInAFreshProcess", 0,
                     [&]
                     {
                         ::setpgid(0, 0);
                         ::setrlimit(RLIMIT_CORE, &on);
                         if (::chdir(working.c_str()) != 0)
                             std::_Exit(127);
                     });
    ASSERT_GT(waiting.pid, 0);
    ::kill(-waiting.pid, SIGQUIT);
    EXPECT_EQ(SignalThatEnded(waiting.pid), SIGQUIT);
    EXPECT_FALSE(fs::exists(waiting.Told("folder")));
    EXPECT_TRUE(tst::test::Gone(std::atoi(waiting.Told("left").c_str())));
    std::string left;
    for (const auto& entry : fs::directory_iterator(scratch.Path()))
        left += entry.path().filename().string() + " ";
    EXPECT_EQ(left, "");
}

// Starts this program for a test that ends at once, as the next test program of a run starts,
// and answers what it printed; `before` runs in the new process before the program starts, with
// only the calls that are safe after a fork.
std::string StartAnother(const std::function<void()>& before = {})
{
    const tst::ScratchFolder_t scratch;
    const std::string output = scratch.Path("printed").string();
    const pid_t another = ::fork();
    if (another == 0)
    {
        const int printed = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (printed < 0 || ::dup2(printed, STDOUT_FILENO) < 0 || ::dup2(printed, STDERR_FILENO) < 0)
            std::_Exit(127);
        if (before)
            before();
        ::execl("/proc/self/exe", "/proc/self/exe", "--gtest_also_run_disabled_tests",
                "--gtest_filter=TestProgram.DISABLED_TellsItsLanguage", nullptr);
        std::_Exit(127);
    }
    EXPECT_EQ(StatusOf(another), 0);
    return scratch.Read("printed");
}

// A folder named as a program's, whose lock (where it has one) nobody holds.
void MakeFolder(const fs::path& folder, bool locked)
{
    fs::create_directory(folder);
    if (locked)
        std::ofstream(folder / "lock") << "";
}

// The folder a program lost by an end it could not see (SIGKILL, as CTest's time limit ends a
// test; an abort) goes at the next start of a test program; a running program's stays, and so
// do what is named as a program's folder but is none to remove: another user's, a link to one,
// one without a lock (being made, or an older program's).
TEST(TestProgram, TheNextStartRemovesTheFolderOfAProgramThatIsGone)
{
    const fs::path temporary = Variable("TMPDIR");
    // Each start removes what is left by then: the abort, at once, comes last.
    const Waiting_t running = StartWaiting("TestProgram.DISABLED_WaitsForTheSignal");
    const Waiting_t killed = StartWaiting("TestProgram.DISABLED_WaitsForTheSignal");
    const rlimit noCore = {0, 0};
    const Waiting_t aborted = StartWaiting("TestProgram.DISABLED_AbortsLeavingItsFolder", 0,
                                           [&] { ::setrlimit(RLIMIT_CORE, &noCore); });
    ASSERT_GT(killed.pid, 0);
    ASSERT_GT(aborted.pid, 0);
    ASSERT_GT(running.pid, 0);
    ::kill(killed.pid, SIGKILL);
    EXPECT_EQ(SignalThatEnded(killed.pid), SIGKILL);
    EXPECT_EQ(SignalThatEnded(aborted.pid), SIGABRT);
    for (const Waiting_t* waiting : {&killed, &aborted, &running})
    {
        EXPECT_EQ(waiting->Told("folder").parent_path(), temporary);
        EXPECT_TRUE(fs::is_directory(waiting->Told("folder"))) << waiting->Told("folder");
    }
    const bool root = ::geteuid() == 0;
    const fs::path noLock = temporary / "kelvane-tests-NoLock";
    const fs::path linked = temporary / "kelvane-tests-Linked";
    const fs::path theirs = temporary / "kelvane-tests-Theirs";
    MakeFolder(noLock, false);
    MakeFolder(temporary / "target", true);
    fs::create_directory_symlink(temporary / "target", linked);
    if (root)
    {
        MakeFolder(theirs, true);
        for (const fs::path& path : {theirs, theirs / "lock"})
            ASSERT_EQ(::chown(path.c_str(), tst::gcOrdinaryUserId, tst::gcOrdinaryUserId), 0);
    }

    StartAnother();
    EXPECT_FALSE(fs::exists(killed.Told("folder")));
    EXPECT_FALSE(fs::exists(aborted.Told("folder")));
    EXPECT_TRUE(fs::is_directory(running.Told("folder")));
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(noLock)));
    EXPECT_TRUE(fs::is_symlink(linked));
    EXPECT_TRUE(fs::exists(temporary / "target/lock"));
    EXPECT_EQ(fs::is_directory(fs::symlink_status(theirs)), root);

    ::kill(running.pid, SIGTERM);
    EXPECT_EQ(SignalThatEnded(running.pid), SIGTERM);
    EXPECT_FALSE(fs::exists(running.Told("folder")));
    for (const fs::path& path : {noLock, linked, theirs, temporary / "target"})
        tst::RemoveTree(path);
}

// A program ended by SIGKILL while its fresh process's body runs: its folder stays while a
// process of it runs (the fresh process, and what the body left in a session of its own, which
// an end of the program's process group does not reach), and goes at the next start after they
// have ended.
TEST(TestProgram, AFolderStaysWhileAProcessOfItsProgramRuns)
{
    const std::set<pid_t> children = tst::Children();
    const Waiting_t killed =
        StartWaiting("TestProgram.DISABLED_WaitsForTheSignalInAFreshProcess", 0);
    ASSERT_GT(killed.pid, 0);
    ::kill(killed.pid, SIGKILL);
    EXPECT_EQ(SignalThatEnded(killed.pid), SIGKILL);
    // Left in /tmp by the program, which was killed before it could read it.
    const fs::path captured = "/tmp" / killed.Told("captured").filename();
    StartAnother();
    EXPECT_TRUE(fs::is_directory(killed.Told("folder"))) << "gone while its fresh process ran";
    // The fresh process and what its body left, which came to this program as the program ended.
    tst::EndChildrenSince(children);
    StartAnother();
    EXPECT_FALSE(fs::exists(killed.Told("folder")));
    if (captured.filename().string().starts_with("gtest_captured_stream."))
        fs::remove(captured);
}
// A folder left by a program that is gone which the next start cannot remove (an immutable file
// in it, the start lacking CAP_LINUX_IMMUTABLE) is named, and the program runs on.
TEST(TestProgram, ALeftFolderThatCannotBeRemovedIsNamed)
{
    const fs::path left = Variable("TMPDIR") / "kelvane-tests-Pinned";
    MakeFolder(left, true);
    std::ofstream(left / "pinned") << "kept";
    {
        const tst::Immutable_t pinned(left / "pinned");
        if (!pinned.Held())
        {
            tst::RemoveTree(left);
            GTEST_SKIP() << pinned.WhyNotHeld();
        }
        const std::string told =
            StartAnother([] { ::prctl(PR_CAPBSET_DROP, CAP_LINUX_IMMUTABLE, 0, 0, 0); });
        EXPECT_NE(told.find("The folder " + left.string() +
                            ", which a test program that is gone left, stays: pinned cannot be "
                            "removed: Operation not permitted\n"),
                  std::string::npos)
            << told;
        EXPECT_TRUE(fs::exists(left / "pinned"));
    }
    tst::RemoveTree(left);
}
} // namespace
