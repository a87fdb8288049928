/*
 * OpenRegularFile is tried on a regular file, links, a folder, a pipe and missing paths built in a
 * scratch folder. A table gives the expected outcome for each name: a readable descriptor with its
 * size, gcNotRegularFile, or -1 with errno set.
 */
#include "WIN/win_RegularFile.h"

#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>

namespace win
{
namespace
{
namespace fs = std::filesystem;

TEST(RegularFile, OnlyARegularFileNamedWithoutALinkOpens)
{
    const test::ScratchFolder_t folder;
    folder.Write("real/file.txt", "12345");
    fs::create_directory(folder.Path("empty"));
    ASSERT_EQ(0, ::mkfifo(folder.Path("pipe").c_str(), 0600));
    fs::create_symlink(folder.Path("real/file.txt"), folder.Path("link.txt"));
    fs::create_symlink(folder.Path("missing.txt"), folder.Path("dangling.txt"));
    fs::create_directory_symlink(folder.Path("real"), folder.Path("via"));
    // The link points to itself, so resolving a path through it fails with ELOOP.
    fs::create_symlink(folder.Path("loop"), folder.Path("loop"));

    const struct
    {
        const char* name;
        int answer; // 0: a descriptor
        int error;
    } cases[] = {
        {"real/file.txt", 0, 0},
        {"via/file.txt", 0, 0}, // a link further up the path is followed
        {"link.txt", gcNotRegularFile, 0},
        {"dangling.txt", gcNotRegularFile, 0},
        {"via", gcNotRegularFile, 0}, // a link to a folder
        {"empty", gcNotRegularFile, 0},
        {"pipe", gcNotRegularFile, 0}, // refused without waiting for a writer
        {"missing.txt", -1, ENOENT},
        {"loop/file.txt", -1, ELOOP}, // a loop of links is no link at the end
    };
    for (const auto& c : cases)
    {
        // The 99 shows that size is left alone unless a file was opened.
        std::uint64_t size = 99;
        errno = 0;
        const int fd = OpenRegularFile(folder.W(c.name), size);
        // errno is saved at once, before the checks below can make library calls that change it.
        const int error = errno;
        if (c.answer == 0)
        {
            // Stops the test on a failed open, so that read and close do not get a negative
            // descriptor.
            ASSERT_GE(fd, 0) << c.name;
            EXPECT_EQ(5u, size) << c.name;
            // The zeroed buffer is larger than the file, so the five bytes read end in a NUL and
            // compare as text.
            char bytes[8] = {};
            EXPECT_EQ(5, ::read(fd, bytes, sizeof bytes)) << c.name;
            EXPECT_EQ(std::string("12345"), bytes) << c.name;
            ::close(fd);
            continue;
        }
        EXPECT_EQ(c.answer, fd) << c.name;
        EXPECT_EQ(99u, size) << c.name;
        if (c.error != 0)
        {
            EXPECT_EQ(c.error, error) << c.name;
        }
    }
}
} // namespace
} // namespace win
