#include "TST/tst_TestProgram.h"

#include "TST/tst_Mount.h"
#include "TST/tst_Refusals.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tst
{
namespace fs = std::filesystem;

namespace
{
// The folder, and the process that made it.
fs::path gFolder;
pid_t gMaker = 0;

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

void Point(const char* variable, const fs::path& folder)
{
    ::setenv(variable, folder.c_str(), 1);
}

// What a failed test may have left in the way of the removal: folders closed to their owner
// and immutable files.
void OpenUp(const fs::path& folder)
{
    std::error_code error;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
    {
        SetImmutable(it->path(), false);
        if (it->symlink_status().type() == fs::file_type::directory)
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
}

// At the exit of the process that made it, after the destructors of the static objects made
// since its call (atexit's order), which may still write settings.
void Remove()
{
    if (::getpid() != gMaker)
        return;
    std::error_code error;
    fs::remove_all(gFolder, error);
    if (error)
    {
        OpenUp(gFolder);
        error.clear();
        fs::remove_all(gFolder, error);
    }
    if (!error)
        return;
    std::fprintf(stderr, "The tests' private folder %s could not be removed: %s\n", gFolder.c_str(),
                 error.message().c_str());
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
}
} // namespace

void SetUpTestProgram()
{
    if (GTEST_FLAG_GET(list_tests))
        return;
    OwnMountNamespace();
    if (!GTEST_FLAG_GET(internal_run_death_test).empty())
        return;
    try
    {
        std::string pattern = (fs::temp_directory_path() / "kelvane-tests-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            Fail(pattern, "made");
        gFolder = pattern;
        gMaker = ::getpid();
        std::atexit(Remove);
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
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "The tests cannot run: %s\n", e.what());
        std::exit(1);
    }
}
} // namespace tst
