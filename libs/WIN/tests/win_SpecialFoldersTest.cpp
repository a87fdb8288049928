#include "WIN/win_SpecialFolders.h"
#include "WIN/win_FsPath.h"

#include "TST/tst_Refusals.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_FileException.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>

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
    EXPECT_THROW(win::AppTempPath(), win::PrivateFolderRefused_t);
    EXPECT_EQ(0744u, Mode(Under("elsewhere")));

    fs::remove(path);
    std::ofstream(path) << "file";
    EXPECT_THROW(win::AppTempPath(), win::PrivateFolderRefused_t);
    fs::remove(path);
}

// What EnsurePrivateFolder finds at the name; nothing when it takes the folder.
std::optional<win::PrivateFolderRefused_t> Refusal(const fs::path& path)
{
    try
    {
        win::EnsurePrivateFolder(win::WidePath(path));
    }
    catch (const win::PrivateFolderRefused_t& refused)
    {
        return refused;
    }
    return std::nullopt;
}

TEST(SpecialFolders, APrivateFolderThatCannotServeSaysWhyAndNothingIsWrittenIntoIt)
{
    using Refused_t = win::PrivateFolderRefused_t;
    const tst::ScratchFolder_t scratch;
    fs::create_directory(scratch.Path("theirs"));
    ASSERT_EQ(
        0, ::chown(scratch.Path("theirs").c_str(), tst::gcOrdinaryUserId, tst::gcOrdinaryUserId));
    fs::permissions(scratch.Path("theirs"), fs::perms::all);
    fs::create_directory(scratch.Path("target"));
    fs::permissions(scratch.Path("target"), fs::perms::all);
    fs::create_directory_symlink(scratch.Path("target"), scratch.Path("link"));
    scratch.Write("file", "text");
    fs::create_directory(scratch.Path("locked"));
    const struct
    {
        const char* name;
        Refused_t::Fault_t fault;
        int error;
    } rows[] = {
        {"theirs", Refused_t::eOtherOwner, 0},
        {"link", Refused_t::eLink, 0},
        {"file", Refused_t::eNotFolder, 0},
        {"missing/below", Refused_t::eNotMade, ENOENT},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const auto refused = Refusal(scratch.Path(row.name));
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(row.fault, refused->Fault());
        EXPECT_EQ(row.error, refused->SystemError());
        EXPECT_EQ(win::WidePath(scratch.Path(row.name)), refused->Path());
    }
    // Neither the other user's folder nor the link's target was touched.
    EXPECT_EQ(0777u, Mode(scratch.W("theirs")));
    EXPECT_EQ(0777u, Mode(scratch.W("target")));
    EXPECT_TRUE(fs::is_empty(scratch.Path("target")));

    const tst::Immutable_t locked(scratch.Path("locked"));
    if (!locked.Held())
        GTEST_SKIP() << "the immutable flag cannot be set here: a folder that refuses a new "
                        "name is not tried";
    const auto refused = Refusal(scratch.Path("locked/temp"));
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(Refused_t::eNotMade, refused->Fault());
    EXPECT_EQ(EPERM, refused->SystemError());
}

// As an ordinary user: a folder above that refuses a new name, and another user's private
// folder, which cannot even be opened.
TEST(SpecialFolders, APrivateFolderTheOrdinaryUserCannotHaveIsRefusedSayingWhy)
{
    // Not in the test tree, which is private to the user running the tests.
    const tst::ScratchFolder_t scratch("/tmp");
    fs::create_directory(scratch.Path("shared"));
    fs::create_directory(scratch.Path("private"));
    fs::permissions(scratch.Path(), fs::perms::owner_all | fs::perms::others_exec);
    fs::permissions(scratch.Path("shared"),
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    tst::AsOrdinaryUser(
        [&]
        {
            const struct
            {
                const char* name;
                win::PrivateFolderRefused_t::Fault_t fault;
                int error;
            } rows[] = {
                {"shared/Kelvane-65534", win::PrivateFolderRefused_t::eNotMade, EACCES},
                {"private", win::PrivateFolderRefused_t::eOtherOwner, 0},
            };
            for (const auto& row : rows)
            {
                SCOPED_TRACE(row.name);
                const auto refused = Refusal(scratch.Path(row.name));
                ASSERT_TRUE(refused.has_value());
                EXPECT_EQ(row.fault, refused->Fault());
                EXPECT_EQ(row.error, refused->SystemError());
            }
        });
    EXPECT_FALSE(fs::exists(scratch.Path("shared/Kelvane-65534")));
}

TEST(SpecialFolders, APrivateFolderOfTheUsersOwnIsSetToMode0700)
{
    const tst::ScratchFolder_t scratch;
    for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_exec, fs::perms::all})
    {
        fs::create_directory(scratch.Path("own"));
        fs::permissions(scratch.Path("own"), mode);
        EXPECT_FALSE(Refusal(scratch.Path("own")).has_value());
        EXPECT_EQ(0700u, Mode(scratch.W("own")));
        fs::remove(scratch.Path("own"));
    }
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
