#include "WIN/win_SpecialFolders.h"
#include "WIN/win_FsPath.h"

#include "WIN/tests/win_TestTree.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_FileException.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace
{
namespace fs = std::filesystem;
using win::test::TestTree;

std::wstring Under(const std::string& relative)
{
    return win::WidePath(TestTree().Root() / relative);
}

mode_t Mode(const std::wstring& path)
{
    struct stat status = {};
    lstat(win::FsPath(path).c_str(), &status);
    return status.st_mode & 07777;
}

TEST(SpecialFolders, TheAppTempFolderIsPrivateAndMadeAgainWhenGone)
{
    TestTree();
    EXPECT_EQ(Under("tmp") + L"/", win::TempPath());
    const std::wstring expected = win::TempPath() + win::AppMetaData().ProductName() + L"-" +
                                  std::to_wstring(geteuid()) + L"/";
    EXPECT_EQ(expected, win::AppTempPath());
    EXPECT_EQ(&win::AppTempPath(), &win::AppTempPath());
    EXPECT_TRUE(fs::is_directory(win::FsPath(expected)));
    EXPECT_EQ(0700u, Mode(expected));

    fs::remove_all(win::FsPath(expected));
    EXPECT_EQ(expected, win::AppTempPath());
    EXPECT_TRUE(fs::is_directory(win::FsPath(expected)));

    fs::permissions(win::FsPath(expected), fs::perms::all);
    win::AppTempPath();
    EXPECT_EQ(0700u, Mode(expected));
}

TEST(SpecialFolders, APlantedLinkOrFileInPlaceOfTheAppTempFolderIsRefused)
{
    TestTree();
    const std::wstring folder = win::AppTempPath();
    const fs::path path = win::FsPath(folder).parent_path();
    fs::create_directory(win::FsPath(Under("elsewhere")));
    fs::permissions(win::FsPath(Under("elsewhere")),
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);

    fs::remove_all(path);
    fs::create_directory_symlink(win::FsPath(Under("elsewhere")), path);
    EXPECT_THROW(win::AppTempPath(), win::FileError_t);
    EXPECT_EQ(0744u, Mode(Under("elsewhere")));

    fs::remove(path);
    std::ofstream(path) << "file";
    EXPECT_THROW(win::AppTempPath(), win::FileError_t);
    fs::remove(path);
}

TEST(SpecialFolders, DataFoldersFollowTheXdgBaseDirectories)
{
    TestTree();
    const std::wstring user = Under("data") + L"/Orvelt/Maps";
    const std::wstring local1 = Under("share1") + L"/Orvelt/Maps";
    const std::wstring local2 = Under("share2") + L"/Orvelt/Maps";
    EXPECT_EQ((std::vector<std::wstring>{user, local1, local2}), win::AllAppSupportPaths(L"Maps"));
    EXPECT_EQ((std::vector<std::wstring>{local1, local2}),
              win::AppSupportPaths(L"Maps", win::gcLocalDomain));
    EXPECT_EQ(user, win::UsersAppSupportPath(L"Maps").Value());
    EXPECT_EQ(local1, win::LocalAppSupportPath(L"Maps").Value());
    EXPECT_FALSE(win::NetworkAppSupportPath(L"Maps").IsKnown());
    EXPECT_EQ(Under("data") + L"/Orvelt", win::UsersAppSupportPath(L"").Value());
    EXPECT_EQ(user + L"/", win::AppDataPath(L"Maps"));
    EXPECT_FALSE(fs::exists(win::FsPath(user)));

    const std::string saved = std::getenv("XDG_DATA_DIRS");
    setenv("XDG_DATA_DIRS", ((TestTree().Root() / "data").string() + ":relative:" + saved).c_str(),
           1);
    EXPECT_EQ((std::vector<std::wstring>{user, local1, local2}), win::AllAppSupportPaths(L"Maps"));
    setenv("XDG_DATA_DIRS", saved.c_str(), 1);
}

TEST(SpecialFolders, CacheAndHomeFolders)
{
    TestTree();
    EXPECT_EQ(Under("cache") + L"/" + win::MainBundleIdentifier() + L"/",
              win::ApplicationCachePath(L""));
    EXPECT_EQ(Under("cache") + L"/" + win::MainBundleIdentifier() + L"/Sonar/",
              win::ApplicationCachePath(L"Sonar"));
    EXPECT_EQ(Under("home") + L"/Documents/", win::UserHomePath(L"Documents"));
    EXPECT_EQ(L'/', win::PosixUserHomePath().Value().back());
    EXPECT_FALSE(win::ApplicationFolder().empty());
    EXPECT_EQ(L"", win::AppResourcePath(L"no such resource.txt"));
    EXPECT_NE(L"", win::AppResourcePath(L"AppInfo.txt"));
}
} // namespace
