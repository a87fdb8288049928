/*
 * Checks how temporary files are named, made and removed in the application's temp folder. The
 * fixture empties that folder first, so a test can foresee the plain name (folder, prefix, process
 * id, suffix) and plant something there. The files live as long as their objects, which is why the
 * tests keep objects or copies of the paths.
 */
#include "WIN/win_SmartTempFile.h"
#include "WIN/win_FsPath.h"

#include "WIN/tests/win_TestTree.h"
#include "WIN/win_FileException.h"
#include "WIN/win_SpecialFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace
{
namespace fs = std::filesystem;
using win::test::ScratchFolder_t;
using win::test::TestTree;

std::wstring Pid()
{
    return std::to_wstring(getpid());
}

// Looks at the name itself: a link fails the test for a regular file, even where it leads to an
// empty one.
bool IsPrivateEmptyFile(const std::wstring& path)
{
    struct stat status = {};
    return lstat(win::FsPath(path).c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           status.st_size == 0 && (status.st_mode & 07777) == 0600;
}

// Each test starts with an empty application temp folder.
class SmartTempFile : public testing::Test
{
protected:
    // The test tree is set up before the first path is asked for. The second AppTempPath call
    // makes the folder again after its removal.
    SmartTempFile()
    {
        TestTree();
        fs::remove_all(win::FsPath(win::AppTempPath()));
        mFolder = win::AppTempPath();
    }
    std::wstring mFolder;
};

TEST_F(SmartTempFile, NamesArePrefixProcessIdSuffixThenAGuid)
{
    const win::SmartTempFile_t first(L"Poi", 0);
    const win::SmartTempFile_t second(L"Poi", 0);
    EXPECT_EQ(mFolder + L"Poi" + Pid(), first.Path());
    EXPECT_EQ(first.Path(), second.Path().substr(0, first.Path().size()));
    // The first file still holds the plain name, so the second gets 36 more characters, the length
    // of a GUID as text.
    EXPECT_EQ(first.Path().size() + 36, second.Path().size());
    EXPECT_TRUE(IsPrivateEmptyFile(first.Path()));
    EXPECT_TRUE(IsPrivateEmptyFile(second.Path()));

    const win::SmartTempFile_t suffixed(L"gpx", L".gpx", 7);
    EXPECT_EQ(mFolder + L"gpx" + Pid() + L".gpx", suffixed.Path());
    const win::SmartTempFile_t bare(L"", 0);
    EXPECT_EQ(mFolder + Pid(), bare.Path());
}

TEST_F(SmartTempFile, APlantedLinkIsNeitherFollowedNorUsed)
{
    ScratchFolder_t scratch;
    const std::wstring victim = scratch.Write("victim", "precious");
    // The link sits at the very name that the next file with this prefix would take.
    fs::create_symlink(win::FsPath(victim), win::FsPath(mFolder + L"usr" + Pid()));
    const win::SmartTempFile_t file(L"usr", 0);
    EXPECT_NE(mFolder + L"usr" + Pid(), file.Path());
    EXPECT_TRUE(IsPrivateEmptyFile(file.Path()));
    EXPECT_EQ("precious", scratch.Read("victim"));
}

TEST_F(SmartTempFile, NamesThatLeadOutOfTheFolderAreRefused)
{
    EXPECT_THROW(win::SmartTempFile_t(L"../x", 0), win::FileError_t);
    EXPECT_THROW(win::SmartTempFile_t(L"x", L"/", 0), win::FileError_t);
    // The folder's path ends in a slash, so the first parent_path only drops that and the second
    // goes up: "/t/app/" gives "/t/app", then "/t", where "../x" would have landed.
    EXPECT_FALSE(fs::exists(win::FsPath(mFolder).parent_path().parent_path() /
                            ("x" + std::to_string(getpid()))));
}

TEST_F(SmartTempFile, TheLastHolderRemovesTheFile)
{
    glo::SmartPtr_t<win::SmartTempFile_t> first(new win::SmartTempFile_t(L"tmp", 0));
    glo::SmartPtr_t<win::SmartTempFile_t> second(first);
    const std::wstring path = first->Path();
    // One holder is left, so the file must stay.
    first.Set(nullptr);
    EXPECT_TRUE(fs::exists(win::FsPath(path)));
    second.Set(nullptr);
    EXPECT_FALSE(fs::exists(win::FsPath(path)));

    // The unnamed object dies at the end of this statement, and only the copied path remains.
    const std::wstring gone = win::SmartTempFile_t(L"gone", 0).Path();
    EXPECT_FALSE(fs::exists(win::FsPath(gone)));
}

TEST_F(SmartTempFile, ClearingAListRemovesAllItsFiles)
{
    win::SmartTempFileList_t list;
    for (int i = 0; i < 3; ++i)
        list.CreateFile(L"dl", 0);
    // Taken before the clear, which empties the list's own names.
    const std::vector<std::wstring> names = list.Names();
    ASSERT_EQ(3u, names.size());
    EXPECT_EQ(mFolder + L"dl" + Pid(), names[0]);
    for (const std::wstring& name : names)
        EXPECT_TRUE(fs::exists(win::FsPath(name)));
    list.clear();
    EXPECT_TRUE(list.Names().empty());
    for (const std::wstring& name : names)
        EXPECT_FALSE(fs::exists(win::FsPath(name)));
}
} // namespace
