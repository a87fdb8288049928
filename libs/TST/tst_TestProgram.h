#pragma once
// What the main of every test program sets up before the first test and undoes after the last,
// so that the tests leave the home and the temporary folder of whoever runs them as they were.

#include <sys/types.h>

#include <filesystem>

namespace tst
{
// Made in main right after GoogleTest has read its flags, before the program starts a thread:
// the process's own mount namespace where it can be had (OwnMountNamespace), and one private
// folder in the temporary folder (mode 0700; as root open to the ordinary user's group, for the
// bodies of AsOrdinaryUser) holding the tests' home and temporary folder, which HOME,
// XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_DATA_HOME and TMPDIR name from then on: the settings, the
// caches and every scratch folder of the run lie in it. Listing the tests makes nothing; a
// death test's child, run anew, keeps what its parent made. Throws std::runtime_error when the
// folder cannot be made.
class TestProgram_t
{
public:
    TestProgram_t();
    TestProgram_t(const TestProgram_t&) = delete;
    TestProgram_t& operator=(const TestProgram_t&) = delete;

    // Removes the private folder with everything in it (only in the process that made it) and
    // answers the tests' status, or 1, naming the folder, when it cannot be removed. Called
    // after the tests, once what ran them (a QApplication) is gone.
    int Ended(int status) const;

private:
    std::filesystem::path mFolder;
    pid_t mMaker = 0;
};
} // namespace tst
