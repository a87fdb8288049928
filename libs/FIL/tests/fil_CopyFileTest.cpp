#include "FIL/fil_CopyFile.h"

#include "FIL/fil_Exception.h"
#include "FIL/fil_File.h"
#include "fil_TestFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using fil::File_t;
using fil::FileIntf_t;

class CopyFile : public testing::Test
{
protected:
    // Copies a file of 2.5 blocks of 1,000 bytes; the copy stops when the cancel test
    // answers true for the given call (counted from 1), never when it is 0.
    std::vector<std::uint32_t> Copy(int cancelAtCall)
    {
        File_t source(mFolder.MakeFile("source.bin", 2500), FileIntf_t::eRead, FileIntf_t::eShareNone);
        File_t target(mFolder.WPath("target.bin"), FileIntf_t::eWrite, FileIntf_t::eShareNone);
        std::vector<std::uint32_t> increments;
        int calls = 0;
        fil::CopyFile(
            source, target, [&](std::uint32_t bytes) { increments.push_back(bytes); },
            [&] { return ++calls == cancelAtCall; }, 1000);
        target.Close();
        return increments;
    }

    TestFolder_t mFolder;
};

TEST_F(CopyFile, CopiesEveryBlockAndReportsEach)
{
    EXPECT_EQ(Copy(0), (std::vector<std::uint32_t>{1000, 1000, 500}));
    EXPECT_EQ(mFolder.Contents("target.bin"), mFolder.Contents("source.bin"));
}

TEST_F(CopyFile, StopsWhenCancelledAndKeepsWhatWasWritten)
{
    EXPECT_TRUE(Copy(1).empty());
    EXPECT_TRUE(mFolder.Contents("target.bin").empty());
    EXPECT_EQ(Copy(3), (std::vector<std::uint32_t>{1000, 1000}));
    EXPECT_EQ(mFolder.Contents("target.bin").size(), 2000u);
}

TEST_F(CopyFile, PassesFailuresOfTheTargetOn)
{
    File_t source(mFolder.MakeFile("source.bin", 10), FileIntf_t::eRead, FileIntf_t::eShareNone);
    File_t target(mFolder.MakeFile("target.bin", 0), FileIntf_t::eRead, FileIntf_t::eShareNone);
    EXPECT_THROW(fil::CopyFile(
                     source, target, [](std::uint32_t) {}, [] { return false; }, 4),
                 fil::FileError_t);
}
} // namespace
