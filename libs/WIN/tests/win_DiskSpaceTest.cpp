#include "WIN/win_DiskSpace.h"

#include "WIN/tests/win_TestTree.h"
#include "WIN/win_FileException.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
namespace fs = std::filesystem;
using win::test::ScratchFolder_t;

TEST(DiskSpace, SizesOfFilesAndTrees)
{
    ScratchFolder_t scratch;
    const std::wstring file = scratch.Write("tree/a", std::string(1000, 'a'));
    scratch.Write("tree/sub/b", std::string(24, 'b'));
    scratch.Write("outside", std::string(5000, 'c'));
    fs::create_symlink(scratch.Path("outside"), scratch.Path("tree/link"));
    EXPECT_EQ(1000u, win::FileSize(file));
    EXPECT_EQ(0u, win::FileSize(scratch.W("missing")));
    EXPECT_EQ(1024u + fs::read_symlink(scratch.Path("tree/link")).string().size(),
              win::DirectorySize(scratch.W("tree")));
    EXPECT_EQ(0u, win::DirectorySize(scratch.W("missing")));
}

TEST(DiskSpace, FreeSpaceOfAMissingFileIsItsFolders)
{
    ScratchFolder_t scratch;
    const std::uint64_t capacity = win::GetDiskCapacity(scratch.W());
    EXPECT_GT(capacity, 0u);
    EXPECT_EQ(capacity, win::GetDiskCapacity(scratch.W("new.txt")));
    EXPECT_LE(win::GetFreeDiskSpacePath(scratch.W("new.txt")), capacity);
    EXPECT_LE(win::GetUsedDiskSpace(scratch.W()), capacity);
    try
    {
        win::GetFreeDiskSpace(scratch.W("missing/new.txt"));
        ADD_FAILURE();
    }
    catch (const win::FileNotFound_t& e)
    {
        EXPECT_EQ(scratch.W("missing"), e.Path());
    }
}

TEST(DiskSpace, SufficientSpaceOnVolume)
{
    ScratchFolder_t scratch;
    const std::wstring file = scratch.Write("file", std::string(4096, 'x'));
    EXPECT_TRUE(win::SufficientSpaceOnVolume(4096, file));
    EXPECT_TRUE(win::SufficientSpaceOnVolume(0, scratch.W("new")));
    EXPECT_FALSE(win::SufficientSpaceOnVolume(UINT64_MAX, file));
    EXPECT_FALSE(win::SufficientSpaceOnVolume(1, scratch.W("missing/new")));
}

TEST(DiskSpace, SizeTextsInDecimalUnits)
{
    struct Case_t
    {
        std::uint64_t bytes;
        const wchar_t* text;
    };
    for (const Case_t& c : {Case_t{0, L"0 KB"}, Case_t{499, L"0 KB"}, Case_t{500, L"1 KB"},
                            Case_t{999'499, L"999 KB"}, Case_t{1'500'000, L"1.50 MB"},
                            Case_t{10'000'000, L"10.0 MB"}, Case_t{999'999'499, L"1000.0 MB"},
                            Case_t{2'250'000'000, L"2.25 GB"}, Case_t{12'340'000'000, L"12.3 GB"}})
        EXPECT_EQ(c.text, win::FileSizeString(c.bytes)) << c.bytes;
}

TEST(DiskSpace, SizeTextsInBinaryUnits)
{
    struct Case_t
    {
        std::uint64_t bytes;
        const wchar_t* text;
    };
    for (const Case_t& c : {Case_t{2048, L"2 KB"}, Case_t{1'048'576, L"1.00 MB"},
                            Case_t{1'023'999'999, L"976.6 MB"}, Case_t{1'024'000'000, L"1.0 GB"}})
        EXPECT_EQ(c.text, win::SizeStrForBytes(c.bytes)) << c.bytes;
}
} // namespace
