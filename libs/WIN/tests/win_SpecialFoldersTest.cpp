/*
 * Checks where the application's folders lie and when a private folder is refused. Paths are
 * compared with a test tree whose root stands in for the user's folders. The refusal tests plant
 * something unfit at a name, call EnsurePrivateFolder through one helper, and compare the action,
 * the error number and the sentence for the user. They also look at what was planted, as a refusal
 * must leave it unchanged. Cases that depend on the user's rights are skipped or take another
 * folder.
 */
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

// A failed lstat leaves the struct zeroed, so a missing path gives 0 and fails the comparisons
// with a real mode.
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
    // Both calls must return a reference to the same string, so equal text in two objects isn't
    // enough.
    EXPECT_EQ(&win::AppTempPath(), &win::AppTempPath());
    EXPECT_TRUE(fs::is_directory(win::FsPath(expected)));
    EXPECT_EQ(0700u, Mode(expected));

    fs::remove_all(win::FsPath(expected));
    EXPECT_EQ(expected, win::AppTempPath());
    EXPECT_TRUE(fs::is_directory(win::FsPath(expected)));

    // Opened to 0777 behind the function's back: the next call must tighten an existing folder to
    // 0700 and not only make a missing one.
    fs::permissions(win::FsPath(expected), fs::perms::all);
    win::AppTempPath();
    EXPECT_EQ(0700u, Mode(expected));
}

TEST(SpecialFolders, APlantedLinkOrFileInPlaceOfTheAppTempFolderIsRefused)
{
    TestTree();
    const std::wstring folder = win::AppTempPath();
    // Drops the trailing slash, since a path that ends in one names what a link leads to and not
    // the link.
    const fs::path path = win::FsPath(folder).parent_path();
    fs::create_directory(win::FsPath(Under("elsewhere")));
    // These bits add up to 0744. As that isn't 0700, a mode set through the planted link would
    // show below.
    fs::permissions(win::FsPath(Under("elsewhere")),
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);

    fs::remove_all(path);
    fs::create_directory_symlink(win::FsPath(Under("elsewhere")), path);
    EXPECT_THROW(win::AppTempPath(), win::PrivateFolderRefused_t);
    EXPECT_EQ(0744u, Mode(Under("elsewhere")));

    // Removes the link and not the folder it leads to, which frees the name for a plain file.
    fs::remove(path);
    std::ofstream(path) << "file";
    EXPECT_THROW(win::AppTempPath(), win::PrivateFolderRefused_t);
    // The name is left free, so a later call can make the folder again.
    fs::remove(path);
}

// What EnsurePrivateFolder finds at the name; nothing when it takes the folder.
std::optional<win::PrivateFolderRefused_t> Refusal(const fs::path& path)
{
    // Only this type of refusal becomes a value; any other exception goes on to the test and fails
    // it.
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
    using Action_t = win::FileAction_t;
    const tst::ScratchFolder_t scratch;
    // Another user's folder: one given to the ordinary user where the tests run as root, else
    // the root folder, which is root's.
    fs::path theirs = "/";
    if (::geteuid() == 0)
    {
        theirs = scratch.Path("theirs");
        fs::create_directory(theirs);
        ASSERT_EQ(0, ::chown(theirs.c_str(), tst::gcOrdinaryUserId, tst::gcOrdinaryUserId));
        // Open to everyone, so nothing but the owner can be the reason for the refusal.
        fs::permissions(theirs, fs::perms::all);
    }
    fs::create_directory(scratch.Path("target"));
    fs::permissions(scratch.Path("target"), fs::perms::all);
    fs::create_directory_symlink(scratch.Path("target"), scratch.Path("link"));
    scratch.Write("file", "text");
    // The expected refusal for each path. An error of 0 stands where no system call failed: the
    // folder can be reached, but its owner is wrong.
    const struct
    {
        fs::path path;
        Action_t action;
        int error;
        std::wstring why;
    } rows[] = {
        {theirs, Action_t::eNotRecorded, 0, win::WidePath(theirs) + L" belongs to another user."},
        {scratch.Path("link"), Action_t::eOpen, ELOOP,
         scratch.W("link") + L" is a link, which is neither followed nor replaced."},
        {scratch.Path("file"), Action_t::eOpen, ENOTDIR,
         scratch.W("file") + L" is a file, not a folder."},
        {scratch.Path("missing/below"), Action_t::eMakeFolder, ENOENT,
         L"The folder " + scratch.W("missing") + L" does not exist."},
        // A file where the folder above was wanted, as TMPDIR naming a file gives.
        {scratch.Path("file/below"), Action_t::eMakeFolder, ENOTDIR,
         scratch.W("file") + L" is a file, not a folder."},
        {scratch.Path("file/deeper/below"), Action_t::eMakeFolder, ENOTDIR,
         scratch.W("file") + L" is a file, not a folder."},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.path);
        const auto refused = Refusal(row.path);
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(row.action, refused->Refusal().mAction);
        EXPECT_EQ(row.error, refused->Errno());
        // The path is the one asked for, while the sentence names the part at fault: for
        // "file/deeper/below" the path is all of it, but the sentence speaks of "file".
        EXPECT_EQ(win::WidePath(row.path), refused->Path());
        EXPECT_EQ(row.why, refused->Why());
    }
    // Neither the other user's folder nor the link's target was touched.
    if (::geteuid() == 0)
    {
        EXPECT_EQ(0777u, Mode(scratch.W("theirs")));
    }
    // The mode was 0777 before the link was tried. A change to 0700 would mean that the link had
    // been followed.
    EXPECT_EQ(0777u, Mode(scratch.W("target")));
    EXPECT_TRUE(fs::is_empty(scratch.Path("target")));
}

TEST(SpecialFolders, APrivateFolderInAnImmutableFolderIsRefusedSayingSo)
{
    const tst::ScratchFolder_t scratch;
    fs::create_directory(scratch.Path("locked"));
    // Declared after the scratch folder and so destroyed before it, since an immutable folder
    // can't be emptied or deleted.
    const tst::Immutable_t locked(scratch.Path("locked"));
    if (!locked.Held())
        GTEST_SKIP() << locked.WhyNotHeld();
    const auto refused = Refusal(scratch.Path("locked/temp"));
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(win::FileAction_t::eMakeFolder, refused->Refusal().mAction);
    // An immutable folder gives EPERM, where missing write permission gives EACCES; the sentence
    // for the user differs accordingly.
    EXPECT_EQ(EPERM, refused->Errno());
    EXPECT_EQ(L"The folder " + scratch.W("locked") +
                  L" is marked immutable: nothing in it may be added, removed or renamed.",
              refused->Why());
}

// Whether the folder is another user's that the running user may not open.
bool ClosedAndTheirs(const fs::path& folder)
{
    // A missing path or a link gives false, as does a folder that the user owns or can read.
    struct stat status = {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid != ::geteuid() && ::access(folder.c_str(), R_OK) != 0;
}

// As an ordinary user: a folder above that refuses a new name (by its mode, which refuses its
// owner too), and another user's private folder, which cannot even be opened.
TEST(SpecialFolders, APrivateFolderTheOrdinaryUserCannotHaveIsRefusedSayingWhy)
{
    if (const std::string why = tst::WhyTheOrdinaryUserCannotReachTheTemporaryFolder();
        !why.empty())
        GTEST_SKIP() << why;
    const tst::ScratchFolder_t scratch;
    fs::create_directory(scratch.Path("shared"));
    fs::create_directory(scratch.Path("private"));
    // Mode 0701: the ordinary user can pass through to the folders inside, but can't list this
    // one.
    fs::permissions(scratch.Path(), fs::perms::owner_all | fs::perms::others_exec);
    // Mode 0505, without a write bit for anybody, so a new name is refused even where the ordinary
    // user owns the folder.
    fs::permissions(scratch.Path("shared"), fs::perms::owner_read | fs::perms::owner_exec |
                                                fs::perms::others_read | fs::perms::others_exec);
    // Root's private folder for the ordinary user the body runs as; where the tests run as an
    // ordinary user already, root's home where it is closed to them.
    const fs::path closed = ::geteuid() == 0 ? scratch.Path("private") : fs::path("/root");
    // Root can read every folder, so the helper says no for root although the folder will belong
    // to someone else once the body runs as the ordinary user. The second condition covers that.
    const bool haveClosed = ClosedAndTheirs(closed) || ::geteuid() == 0;
    tst::AsOrdinaryUser(
        [&]
        {
            const auto shared = Refusal(scratch.Path("shared/Kelvane-65534"));
            ASSERT_TRUE(shared.has_value());
            EXPECT_EQ(win::FileAction_t::eMakeFolder, shared->Refusal().mAction);
            EXPECT_EQ(EACCES, shared->Errno());
            EXPECT_EQ(L"You may not write in the folder " + scratch.W("shared") +
                          L" (Permission denied).",
                      shared->Why());
            // Leaves only this body. The test goes on below and reports the part that was left
            // out.
            if (!haveClosed)
                return;
            const auto theirs = Refusal(closed);
            ASSERT_TRUE(theirs.has_value());
            EXPECT_EQ(win::RefusalWhy_t::eOtherOwner, theirs->Refusal().mWhy);
            // The owner is the reason, not a failed call, so there is no error number even for a
            // folder that can't be opened.
            EXPECT_EQ(0, theirs->Errno());
            EXPECT_EQ(win::WidePath(closed) + L" belongs to another user.", theirs->Why());
        });
    EXPECT_FALSE(fs::exists(scratch.Path("shared/Kelvane-65534")));
    if (!haveClosed)
        GTEST_SKIP() << "no folder of another user closed to this one is here: the refused "
                        "folder above was tried, another user's private folder is not";
}

TEST(SpecialFolders, APrivateFolderOfTheUsersOwnIsSetToMode0700)
{
    const tst::ScratchFolder_t scratch;
    // One mode is too narrow (0500, no writing for the owner) and one too wide (0777); both must
    // end at 0700.
    for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_exec, fs::perms::all})
    {
        fs::create_directory(scratch.Path("own"));
        fs::permissions(scratch.Path("own"), mode);
        EXPECT_FALSE(Refusal(scratch.Path("own")).has_value());
        EXPECT_EQ(0700u, Mode(scratch.W("own")));
        // Removed so that the next round can make the folder anew and give it its own starting
        // mode.
        fs::remove(scratch.Path("own"));
    }
}

TEST(SpecialFolders, DataFoldersFollowTheXdgBaseDirectories)
{
    TestTree();
    const std::wstring user = Under("data") + L"/Orvelt/Maps";
    const std::wstring local1 = Under("share1") + L"/Orvelt/Maps";
    const std::wstring local2 = Under("share2") + L"/Orvelt/Maps";
    // The user's folder comes first, then the shared ones in the order of XDG_DATA_DIRS.
    EXPECT_EQ((std::vector<std::wstring>{user, local1, local2}), win::AllAppSupportPaths(L"Maps"));
    EXPECT_EQ((std::vector<std::wstring>{local1, local2}),
              win::AppSupportPaths(L"Maps", win::gcLocalDomain));
    EXPECT_EQ(user, win::UsersAppSupportPath(L"Maps").Value());
    EXPECT_EQ(local1, win::LocalAppSupportPath(L"Maps").Value());
    EXPECT_FALSE(win::NetworkAppSupportPath(L"Maps").IsKnown());
    // An empty name adds nothing, not even a slash at the end, whereas AppDataPath below does end
    // in one.
    EXPECT_EQ(Under("data") + L"/Orvelt", win::UsersAppSupportPath(L"").Value());
    EXPECT_EQ(user + L"/", win::AppDataPath(L"Maps"));
    // Asking for the paths must not create the folder.
    EXPECT_FALSE(fs::exists(win::FsPath(user)));

    // Copied into a string, since setenv may invalidate the pointer that getenv returned.
    const std::string saved = std::getenv("XDG_DATA_DIRS");
    // Puts the user's own data folder and a relative entry in front of the saved list. The result
    // must stay the same three paths: the repeated folder isn't listed twice, and the relative one
    // is ignored.
    setenv("XDG_DATA_DIRS", ((TestTree().Root() / "data").string() + ":relative:" + saved).c_str(),
           1);
    EXPECT_EQ((std::vector<std::wstring>{user, local1, local2}), win::AllAppSupportPaths(L"Maps"));
    // The environment is shared by the whole process, so later tests need the old value back.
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
    // A resource that doesn't exist gives an empty string and no exception.
    EXPECT_EQ(L"", win::AppResourcePath(L"no such resource.txt"));
    EXPECT_NE(L"", win::AppResourcePath(L"AppInfo.txt"));
}
} // namespace
