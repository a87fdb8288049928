#include "FIL/fil_CopyFile.h"

#include "FIL/fil_Exception.h"
#include "FIL/fil_File.h"
#include "fil_TestFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Records each increment.
class Steps_t : public thr::Progress_t
{
public:
    Steps_t() : Progress_t(100000, 0) {}
    void Increment(std::uint32_t n) override { steps.push_back(n); }
    std::vector<std::uint32_t> steps;
};

// Answers true at the given call (counted from 1), never when it is 0.
class CancelAt_t : public thr::CancelRequestedFunctor_t
{
public:
    explicit CancelAt_t(int call) : CancelRequestedFunctor_t(nullptr), mCall(call) {}
    bool operator()() const override { return ++mCalls == mCall; }

private:
    int mCall;
    mutable int mCalls = 0;
};

using fil::File_t;
using fil::FileIntf_t;

class CopyFile : public testing::Test
{
protected:
    // Copies a file of 2.5 blocks of 1,000 bytes; the copy stops when the cancel test
    // answers true for the given call (counted from 1), never when it is 0.
    std::vector<std::uint32_t> Copy(int cancelAtCall)
    {
        File_t source(mFolder.MakeFile("source.bin", 2500), FileIntf_t::eRead,
                      FileIntf_t::eShareNone);
        File_t target(mFolder.WPath("target.bin"), FileIntf_t::eWrite, FileIntf_t::eShareNone);
        Steps_t progress;
        fil::CopyFile(source, target, progress, CancelAt_t(cancelAtCall), 1000);
        target.Close();
        return progress.steps;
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
    Steps_t progress;
    EXPECT_THROW(fil::CopyFile(source, target, progress, CancelAt_t(0), 4), fil::FileError_t);
}
} // namespace
