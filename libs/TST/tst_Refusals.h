#pragma once
// Ways for a test to have a write refused also when the tests run as root, whom no folder's
// permissions stop: an immutable file or folder, or the body run under an ordinary user's ids.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace tst
{
// Sets or clears the immutable flag of a file or folder: nothing may then write, rename or
// remove it (or, for a folder, add or remove a name in it), root included. False where the
// file system or the process's rights do not allow it.
bool SetImmutable(const std::filesystem::path& path, bool on);

// A file or folder made immutable for the scope and released at its end, so that a scratch
// folder can still be removed; Held() is false where the flag cannot be had here.
class Immutable_t
{
public:
    explicit Immutable_t(std::filesystem::path path);
    ~Immutable_t();
    Immutable_t(const Immutable_t&) = delete;
    Immutable_t& operator=(const Immutable_t&) = delete;

    bool Held() const { return mHeld; }

private:
    std::filesystem::path mPath;
    bool mHeld;
};

// The ids of the ordinary user the body of AsOrdinaryUser runs as when the tests run as root.
inline constexpr unsigned gcOrdinaryUserId = 65534;

// Gives up root for the ordinary user's group and user ids, with no supplementary groups;
// false when that failed. Does nothing, and is true, when the process is not root.
bool DropToOrdinaryUser();

// Runs the body in a child process forked from the test (GoogleTest's fast death-test style),
// under an ordinary user's ids when the tests run as root, as they are otherwise. The child
// shares what the test made before the call; what the body reaches must be open to that user
// (a scratch folder is private to its maker until the test widens its mode). The test fails,
// showing the body's failures, when the body records one or ends the child itself.
template <class Body> void AsOrdinaryUser(Body body)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            ::testing::TestPartResultArray failures;
            if (!DropToOrdinaryUser())
                std::fprintf(stderr, "the ordinary user's ids could not be taken\n");
            else
            {
                const ::testing::ScopedFakeTestPartResultReporter reporter(
                    ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
                body();
            }
            for (int i = 0; i < failures.size(); ++i)
                std::fprintf(stderr, "%s:%d: %s\n", failures.GetTestPartResult(i).file_name(),
                             failures.GetTestPartResult(i).line_number(),
                             failures.GetTestPartResult(i).summary());
            std::fflush(stderr);
            // Not exit(): the child is a copy of the test program, whose handlers are the
            // parent's to run.
            std::_Exit(failures.size() == 0 && ::geteuid() != 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}
} // namespace tst
