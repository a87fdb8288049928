// Which files of a folder are sources.

#include "POI/poi_SourceFiles.h"
#include "TST/tst_Refusals.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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
// What the user may not list or reach is named with its reason, the rest is listed. The bits
// refuse the owner too, so that the body is refused whoever runs the tests; as root it runs
// as the ordinary user, whom the bits stop as well.
TEST(SourceFiles, AFolderThatCannotBeListedAndAFileThatCannotBeReachedAreNamed)
{
    namespace fs = std::filesystem;
    if (const std::string why = tst::WhyTheOrdinaryUserCannotReachTheTemporaryFolder();
        !why.empty())
        GTEST_SKIP() << why;
    const tst::ScratchFolder_t folder;
    folder.Write("open/a.csv", "");
    folder.Write("closed/b.csv", "");
    folder.Write("blind/c.csv", "");
    const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(folder.Path(), open);
    fs::permissions(folder.Path("open"), open);
    fs::permissions(folder.Path("open/a.csv"), fs::perms::all);
    // Entered, not listed; listed, not entered.
    fs::permissions(folder.Path("closed"),
                    fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(folder.Path("blind"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::wstring root = win::WidePath(folder.Path());
    tst::AsOrdinaryUser(
        [&]
        {
            const SourceFiles_t sources = ListSourceFiles(root);
            EXPECT_EQ(sources.mFiles, std::vector<std::wstring>{root + L"/open/a.csv"});
            EXPECT_EQ(sources.mLeftOut,
                      (std::vector<std::wstring>{
                          root + L"/blind/c.csv: the file cannot be reached (permission denied)",
                          root + L"/closed: the folder cannot be listed (permission denied)"}));
            // The source folder itself may be entered but not listed.
            EXPECT_EQ(ListSourceFiles(root + L"/closed").mLeftOut,
                      std::vector<std::wstring>{
                          root + L"/closed: the folder cannot be listed (permission denied)"});
        });
    // Open again, so that the owner can remove the folder.
    fs::permissions(folder.Path("closed"), open);
    fs::permissions(folder.Path("blind"), open);
}
} // namespace
