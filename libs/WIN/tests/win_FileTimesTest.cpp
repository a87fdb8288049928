/*
 * Checks that a write time set on a file is read back unchanged, can be cloned to another file,
 * and decides which file of a list counts as most recently edited.
 */
#include "WIN/win_FileTimes.h"

#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>

namespace
{
using win::test::ScratchFolder_t;

TEST(FileTimes, WriteTimeStampsAreReadBackAndCloned)
{
    ScratchFolder_t scratch;
    const std::wstring a = scratch.Write("a", "x");
    const std::wstring b = scratch.Write("b", "x");
    const glo::Time_t stamp(2016, 5, 4, 3, 2, 1);
    EXPECT_TRUE(win::SetFileWriteTimeStamp(a, stamp));
    EXPECT_EQ(stamp, win::FileModificationDate(a));
    EXPECT_TRUE(win::CloneTimeStamps(a, b));
    EXPECT_EQ(stamp, win::FileModificationDate(b));

    // A missing file has the zero time when read, while setting or cloning its time returns false.
    EXPECT_EQ(glo::Time_t(0L), win::FileModificationDate(scratch.W("missing")));
    EXPECT_FALSE(win::CloneTimeStamps(scratch.W("missing"), b));
    EXPECT_FALSE(win::SetFileWriteTimeStamp(scratch.W("missing"), stamp));
}

TEST(FileTimes, MostRecentlyEditedFileTakesTheLastOfTheLatest)
{
    ScratchFolder_t scratch;
    const std::wstring a = scratch.Write("a", "x");
    const std::wstring b = scratch.Write("b", "x");
    const std::wstring c = scratch.Write("c", "x");
    // a and b share the latest time, so only their place in the list can decide between them.
    win::SetFileWriteTimeStamp(a, glo::Time_t(2020, 1, 1));
    win::SetFileWriteTimeStamp(b, glo::Time_t(2020, 1, 1));
    win::SetFileWriteTimeStamp(c, glo::Time_t(2019, 1, 1));

    EXPECT_EQ(L"", win::MostRecentlyEditedFile({}));
    EXPECT_EQ(L"", win::MostRecentlyEditedFile({scratch.W("missing")}));
    // The later of the tied entries wins: b here, and a when the list is reversed. Missing files
    // are passed over.
    EXPECT_EQ(b, win::MostRecentlyEditedFile({a, b, c, scratch.W("missing")}));
    EXPECT_EQ(a, win::MostRecentlyEditedFile({c, b, a}));
}
} // namespace
