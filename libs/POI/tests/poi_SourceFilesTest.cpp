// Which files of a folder are sources.

#include "POI/poi_SourceFiles.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using namespace poi;

TEST(SourceFiles, ListsTheFolderAndItsDirectSubFoldersByPathWithoutLeavingIt)
{
    const tst::ScratchFolder_t outside;
    outside.Write("far/x.csv", "");
    outside.Write("y.csv", "");
    const tst::ScratchFolder_t folder;
    folder.Write("b.GPX", "");
    folder.Write("a.csv", "");
    folder.Write("notes.txt", "");
    folder.Write("sub/c.Csv", "");
    folder.Write("sub/deeper/d.csv", "");
    std::filesystem::create_directory(folder.Path("folder.csv"));
    std::filesystem::create_symlink(outside.Path("y.csv"), folder.Path("link.csv"));
    std::filesystem::create_directory_symlink(outside.Path("far"), folder.Path("farlink"));
    std::filesystem::create_directory_symlink(folder.Path(), folder.Path("self"));
    std::filesystem::create_symlink(folder.Path("a.csv"), folder.Path("sub/inside.csv"));

    const std::wstring root = win::WidePath(folder.Path());
    const std::vector<std::wstring> expected = {root + L"/a.csv", root + L"/b.GPX",
                                                root + L"/sub/c.Csv", root + L"/sub/inside.csv"};
    EXPECT_EQ(ListSourceFiles(root).mFiles, expected);
    EXPECT_EQ(ListSourceFiles(root + L"/").mFiles, expected);
    EXPECT_TRUE(ListSourceFiles(root).mLeftOut.empty());

    EXPECT_EQ(ListSourceFiles(root + L"/b.GPX").mFiles,
              std::vector<std::wstring>{root + L"/b.GPX"});
    EXPECT_TRUE(ListSourceFiles(root + L"/notes.txt").mFiles.empty());
    EXPECT_TRUE(ListSourceFiles(root + L"/missing").mFiles.empty());
    EXPECT_TRUE(IsGpxFile(L"x.Gpx"));
    EXPECT_FALSE(IsGpxFile(L"x.gpx.csv"));
}
} // namespace
