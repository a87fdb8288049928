#include "TST/tst_TestProgram.h"

#include "TST/tst_Mount.h"
#include "TST/tst_Refusals.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tst
{
namespace fs = std::filesystem;

namespace
{
void Fail(const fs::path& folder, const char* what)
{
    throw std::runtime_error("the tests' private folder " + folder.string() + " cannot be " +
                             what + ": " + std::strerror(errno));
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
} // namespace

TestProgram_t::TestProgram_t()
{
    if (GTEST_FLAG_GET(list_tests))
        return;
    OwnMountNamespace();
    if (!GTEST_FLAG_GET(internal_run_death_test).empty())
        return;
    std::string pattern = (fs::temp_directory_path() / "kelvane-tests-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        Fail(pattern, "made");
    mFolder = pattern;
    mMaker = ::getpid();
    const fs::path home = mFolder / "home";
    const fs::path temp = mFolder / "tmp";
    Make(home);
    Make(temp);
    if (::geteuid() == 0)
    {
        ShareWithTheOrdinaryGroup(mFolder, 0710);
        ShareWithTheOrdinaryGroup(temp, 01770);
    }
    Point("HOME", home);
    Point("XDG_CONFIG_HOME", home / ".config");
    Point("XDG_CACHE_HOME", home / ".cache");
    Point("XDG_DATA_HOME", home / ".local/share");
    Point("TMPDIR", temp);
}

int TestProgram_t::Ended(int status) const
{
    // A forked child, or a death test's, ends without removing what its parent still uses.
    if (mFolder.empty() || ::getpid() != mMaker)
        return status;
    std::error_code error;
    fs::remove_all(mFolder, error);
    if (error)
    {
        OpenUp(mFolder);
        error.clear();
        fs::remove_all(mFolder, error);
    }
    if (!error)
        return status;
    std::fprintf(stderr, "The tests' private folder %s could not be removed: %s\n",
                 mFolder.c_str(), error.message().c_str());
    return 1;
}
} // namespace tst
