#include "TST/tst_TestProgram.h"

#include "TST/tst_ForkedBody.h"
#include "TST/tst_LeftFolders.h"
#include "TST/tst_Mount.h"
#include "TST/tst_Refusals.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tst
{
namespace fs = std::filesystem;

namespace
{
// The folder, the process that made it and the lock it holds on it (HoldFolderLock), which a
// death test's child, started anew, shares, finding the folder by this variable.
fs::path gFolder;
pid_t gMaker = 0;
int gLock = -1;
constexpr char gcLockedFolder[] = "KELVANE_TESTS_LOCKED_FOLDER";

void Fail(const fs::path& folder, const char* what)
{
    throw std::runtime_error("the tests' private folder " + folder.string() + " cannot be " + what +
                             ": " + std::strerror(errno));
}

void Make(const fs::path& folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0)
        Fail(folder, "made");
}

// As root, the bodies of AsOrdinaryUser, which run in the ordinary user's group, pass through
// the folder to the scratch folders their tests open to them (and with the mode's write bit
// make their own temporary folders in it, as in /tmp); nobody else comes in.
void ShareWithTheOrdinaryGroup(const fs::path& folder, mode_t mode)
{
    if (::chown(folder.c_str(), 0, gcOrdinaryUserId) != 0 || ::chmod(folder.c_str(), mode) != 0)
        Fail(folder, "opened to the ordinary user's group");
}

// The language every test program runs in, whatever its runner's: no language of a user's
// (English texts, as the application gives them without one) in UTF-8, a locale every system
// has. A row that wants another sets it.
constexpr char gcLanguage[] = "C.UTF-8";

void SpeakTheProgramsLanguage()
{
    std::vector<std::string> settings = {"LANGUAGE"};
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (std::string_view name(*variable); name.starts_with("LC_"))
            settings.emplace_back(name.substr(0, name.find('=')));
    for (const std::string& name : settings)
        ::unsetenv(name.c_str());
    ::setenv("LANG", gcLanguage, 1);
}

void Point(const char* variable, const fs::path& folder)
{
    ::setenv(variable, folder.c_str(), 1);
}

// Removes the folder with everything in it; false, saying so, when that failed.
bool RemoveAll(const fs::path& folder)
{
    const std::error_code error = RemoveTree(folder);
    if (!error)
        return true;
    std::fprintf(stderr, "The tests' private folder %s could not be removed: %s\n", folder.c_str(),
                 error.message().c_str());
    return false;
}

// At the exit of the process that made it, after the destructors of the static objects made
// since its call (atexit's order), which may still write settings.
void Remove()
{
    if (::getpid() != gMaker || RemoveAll(gFolder))
        return;
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
}

// A signal that ends the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT) removes the folder too. The
// handler may interrupt any thread anywhere, where nothing but the calls safe in a handler may
// run: it starts the test program anew in the same process, with what it was made for named in
// the environment below, and that ends what the program left running, removes the folder and
// ends by the same signal. The program's lines and environment are made beforehand, one for each
// signal.
constexpr int gcEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr char gcEndedBy[] = "KELVANE_TESTS_ENDED_BY";
constexpr char gcFolderToRemove[] = "KELVANE_TESTS_FOLDER";
// Set where the folder lies in the mount namespace of the program's own, in which mounts of a
// test the signal cut short may still stand in it.
constexpr char gcOwnMounts[] = "KELVANE_TESTS_OWN_MOUNTS";
constexpr char gcProgram[] = "/proc/self/exe";

struct Restart_t
{
    int signal = 0;
    std::vector<std::string> environment;
    std::vector<char*> pointers;
};
std::vector<Restart_t> gRestarts;
char gProgramName[] = "kelvane-tests-removal";
char* gArguments[] = {gProgramName, nullptr};

// The signal's own end, which a handler, running with the signal blocked, lets come at once,
// without the core of a dump (SIGQUIT), which would show the handler, not the tests.
void DieBy(int signal)
{
    const rlimit noCore = {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::signal(signal, SIG_DFL);
    sigset_t blocked;
    ::sigemptyset(&blocked);
    ::sigaddset(&blocked, signal);
    ::sigprocmask(SIG_UNBLOCK, &blocked, nullptr);
    ::raise(signal);
}

void EndBySignal(int signal)
{
    if (::getpid() == gMaker)
        for (Restart_t& restart : gRestarts)
            if (restart.signal == signal)
            {
                // The program started anew keeps the folder's lock while it removes the folder.
                ::fcntl(gLock, F_SETFD, 0);
                ::execve(gcProgram, gArguments, restart.pointers.data());
            }
    // A process forked from the maker, or a start that failed.
    DieBy(signal);
}

// In a test program started anew for a death test (a fresh process among them), which the
// terminal's quit key reaches with the program: SIGQUIT ends it without the core of a dump too.
void QuitWithoutCore()
{
    struct sigaction before = {};
    if (::sigaction(SIGQUIT, nullptr, &before) != 0 || before.sa_handler == SIG_IGN)
        return;
    struct sigaction action = {};
    action.sa_handler = DieBy;
    ::sigfillset(&action.sa_mask);
    ::sigaction(SIGQUIT, &action, nullptr);
}

void RemoveOnSignals(bool ownMounts)
{
    // A process forked from the maker that sets up a folder of its own restarts for that one.
    gRestarts.clear();
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable)
        environment.emplace_back(*variable);
    environment.push_back(std::string(gcFolderToRemove) + "=" + gFolder.string());
    if (ownMounts)
        environment.push_back(std::string(gcOwnMounts) + "=1");
    for (const int signal : gcEndingSignals)
    {
        struct sigaction before = {};
        // A signal the program was started to ignore stays ignored.
        if (::sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN)
            continue;
        Restart_t& restart = gRestarts.emplace_back();
        restart.signal = signal;
        restart.environment = environment;
        restart.environment.push_back(std::string(gcEndedBy) + "=" + std::to_string(signal));
    }
    for (Restart_t& restart : gRestarts)
    {
        for (std::string& variable : restart.environment)
            restart.pointers.push_back(variable.data());
        restart.pointers.push_back(nullptr);
        struct sigaction action = {};
        action.sa_handler = EndBySignal;
        ::sigfillset(&action.sa_mask);
        ::sigaction(restart.signal, &action, nullptr);
    }
}

// The mount points below the folder, deepest first, from the mount table (whose fifth field
// is the mount point, with a space, a tab, a line break and a backslash written as \ooo).
std::vector<std::string> MountsBelow(const fs::path& folder)
{
    std::vector<std::string> points;
    std::ifstream table("/proc/self/mountinfo");
    // The table names the points as the system resolves them.
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(folder, error);
    const std::string prefix = (error ? folder : resolved).string() + "/";
    for (std::string line; std::getline(table, line);)
    {
        std::istringstream fields(line);
        std::string field;
        for (int i = 0; i < 5 && fields >> field; ++i)
        {
        }
        std::string point;
        for (std::size_t i = 0; i < field.size(); ++i)
            if (field[i] == '\\' && i + 3 < field.size())
            {
                point += static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8));
                i += 3;
            }
            else
                point += field[i];
        if (point.rfind(prefix, 0) == 0)
            points.push_back(point);
    }
    std::sort(points.begin(), points.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    return points;
}

// GoogleTest captures a standard stream (the standard error of a death test, a fresh process's
// among them) in a file of /tmp of this name, whatever TMPDIR says, and removes it once the
// capture is read: a signal in between leaves it there. The program started anew still holds it
// as that stream, and removes it by its name where that still names the same file. The name is
// taken from the link's last part: in a mount namespace made inside a chroot the link reads as
// the path outside it.
constexpr char gcCaptureFolder[] = "/tmp";
constexpr char gcCaptureName[] = "gtest_captured_stream.";
// The characters mkstemp puts after it.
constexpr std::size_t gcCaptureSuffix = 6;

void RemoveCaptureFiles()
{
    std::error_code error;
    for (fs::directory_iterator it("/proc/self/fd", error), end; !error && it != end;
         it.increment(error))
    {
        std::error_code unread;
        const std::string name = fs::read_symlink(it->path(), unread).filename().string();
        if (unread || !name.starts_with(gcCaptureName) ||
            name.size() != sizeof gcCaptureName - 1 + gcCaptureSuffix)
            continue;
        const fs::path file = fs::path(gcCaptureFolder) / name;
        struct stat held = {};
        struct stat named = {};
        if (::stat(it->path().c_str(), &held) == 0 && ::lstat(file.c_str(), &named) == 0 &&
            S_ISREG(named.st_mode) && named.st_dev == held.st_dev && named.st_ino == held.st_ino &&
            named.st_uid == ::geteuid())
            ::unlink(file.c_str());
    }
}

// In the program started anew by the handler: ends what the program left running (the bodies of
// its tests in other processes, and what they started), removes what it made and ends by the
// signal.
[[noreturn]] void RemoveAndEnd(const char* endedBy)
{
    const int signal = std::atoi(endedBy);
    EndChildrenSince({});
    RemoveCaptureFiles();
    const char* folder = std::getenv(gcFolderToRemove);
    if (folder != nullptr && *folder == '/')
    {
        if (std::getenv(gcOwnMounts) != nullptr)
            for (const std::string& point : MountsBelow(folder))
                ::umount2(point.c_str(), MNT_DETACH);
        RemoveAll(folder);
    }
    std::fflush(stderr);
    DieBy(signal);
    std::_Exit(128 + signal);
}

// The program started anew by the handler does that alone, before its main runs (the mains
// differ in what they ask of their arguments).
struct RemovalAtStart_t
{
    RemovalAtStart_t()
    {
        if (const char* endedBy = std::getenv(gcEndedBy))
            RemoveAndEnd(endedBy);
    }
} gRemovalAtStart;
} // namespace

void SetUpTestProgram()
{
    SpeakTheProgramsLanguage();
    if (GTEST_FLAG_GET(list_tests))
        return;
    const bool ownMounts = OwnMountNamespace();
    if (!GTEST_FLAG_GET(internal_run_death_test).empty())
    {
        if (const char* folder = std::getenv(gcLockedFolder))
            ShareFolderLock(folder);
        QuitWithoutCore();
        return;
    }
    SetUpPrivateFolder(ownMounts);
}

void SetUpPrivateFolder(bool ownMounts)
{
    try
    {
        // A relative TMPDIR is taken from the working folder of the start: every variable names
        // the folder whole, whatever folder a test works in.
        const fs::path temporary = fs::absolute(fs::temp_directory_path());
        RemoveLeftFolders(temporary);
        std::string pattern = (temporary / "kelvane-tests-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            Fail(pattern, "made");
        gFolder = pattern;
        gMaker = ::getpid();
        // What its processes leave running when they end comes to the program, which ends it
        // (EndChildrenSince) instead of leaving it to run on after the test and the program.
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        std::atexit(Remove);
        gLock = HoldFolderLock(gFolder);
        Point(gcLockedFolder, gFolder);
        const fs::path home = gFolder / "home";
        const fs::path temp = gFolder / "tmp";
        Make(home);
        Make(temp);
        if (::geteuid() == 0)
        {
            ShareWithTheOrdinaryGroup(gFolder, 0710);
            ShareWithTheOrdinaryGroup(temp, 01770);
        }
        Point("HOME", home);
        Point("XDG_CONFIG_HOME", home / ".config");
        Point("XDG_CACHE_HOME", home / ".cache");
        Point("XDG_DATA_HOME", home / ".local/share");
        Point("TMPDIR", temp);
        RemoveOnSignals(ownMounts);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "The tests cannot run: %s\n", e.what());
        std::exit(1);
    }
}

void DrawOffScreen()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform == nullptr || *platform == '\0')
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}
} // namespace tst
