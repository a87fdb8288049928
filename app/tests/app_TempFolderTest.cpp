#include "app_TempFolder.h"

#include "app_Fakes.h"

#include "GLO/glo_String.h"
#include "TST/tst_FreshProcess.h"
#include "TST/tst_OtherUsersFolder.h"
#include "TST/tst_Refusals.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace app::test
{
namespace
{
namespace fs = std::filesystem;

// The box's text for the folder at that path, as the start meets it.
std::wstring Told(const fs::path& path)
{
    try
    {
        win::EnsurePrivateFolder(win::WidePath(path));
    }
    catch (const win::PrivateFolderRefused_t& refused)
    {
        return TempFolderRefusedText(refused);
    }
    return std::wstring();
}

// Another user's folder: one given to the ordinary user where the tests run as root, else
// the root folder, which is root's.
fs::path TheirFolder(const tst::ScratchFolder_t& scratch)
{
    if (::geteuid() != 0)
        return "/";
    fs::create_directory(scratch.Path("theirs"));
    if (::chown(scratch.Path("theirs").c_str(), tst::gcOrdinaryUserId, tst::gcOrdinaryUserId) != 0)
        return fs::path();
    return scratch.Path("theirs");
}

TEST(TempFolder, AFolderThatCannotBeUsedIsToldWithItsNameAndWhy)
{
    const tst::ScratchFolder_t scratch;
    const fs::path theirs = TheirFolder(scratch);
    ASSERT_FALSE(theirs.empty());
    fs::create_directory(scratch.Path("target"));
    fs::create_directory_symlink(scratch.Path("target"), scratch.Path("link"));
    scratch.Write("file", "");
    const struct
    {
        fs::path path;
        std::wstring why;
    } rows[] = {
        {theirs, win::WidePath(theirs) + L" belongs to another user."},
        {scratch.Path("link"),
         scratch.W("link") + L" is a link, which is neither followed nor replaced."},
        {scratch.Path("file"), scratch.W("file") + L" is a file, not a folder."},
        {scratch.Path("gone/Kelvane-0"), L"The folder " + scratch.W("gone") + L" does not exist."},
        // TMPDIR naming a regular file.
        {scratch.Path("file/Kelvane-0"), scratch.W("file") + L" is a file, not a folder."},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(Told(row.path), L"Kelvane cannot start: its temporary folder " +
                                      win::WidePath(row.path) + L" cannot be used. " + row.why +
                                      L"\n\nKelvane builds the POI file there. Set TMPDIR to a "
                                      L"folder you may write, then start Kelvane again.");
    }
    EXPECT_TRUE(fs::is_empty(scratch.Path("target")));
    if (::geteuid() == 0)
    {
        EXPECT_TRUE(fs::is_empty(theirs));
    }
}

// The folder above refuses a new name by its mode, for whoever runs the tests (as root, the
// ordinary user the check runs as).
TEST(TempFolder, AFolderThatMayNotBeWrittenIsNamedAsTheOneAtFault)
{
    if (const std::string why = tst::WhyTheOrdinaryUserCannotReachTheTemporaryFolder();
        !why.empty())
        GTEST_SKIP() << why;
    const tst::ScratchFolder_t scratch;
    fs::permissions(scratch.Path(), fs::perms::owner_all | fs::perms::others_exec);
    fs::create_directory(scratch.Path("closed"));
    fs::permissions(scratch.Path("closed"), fs::perms::owner_read | fs::perms::owner_exec |
                                                fs::perms::others_read | fs::perms::others_exec);
    const std::wstring closed = scratch.W("closed/Kelvane-0");
    tst::AsOrdinaryUser(
        [&]
        {
            EXPECT_EQ(Told(scratch.Path("closed/Kelvane-0")),
                      L"Kelvane cannot start: its temporary folder " + closed +
                          L" cannot be used. You may not write in the folder " +
                          scratch.W("closed") +
                          L" (Permission denied).\n\nKelvane builds the POI file there. Set "
                          L"TMPDIR to a folder you may write, then start Kelvane again.");
        });
    EXPECT_FALSE(fs::exists(scratch.Path("closed/Kelvane-0")));
}

TEST(TempFolder, AnImmutableFolderAboveIsToldAsSuch)
{
    const tst::ScratchFolder_t scratch;
    fs::create_directory(scratch.Path("locked"));
    const tst::Immutable_t locked(scratch.Path("locked"));
    if (!locked.Held())
        GTEST_SKIP() << locked.WhyNotHeld();
    EXPECT_TRUE(Told(scratch.Path("locked/Kelvane-0"))
                    .starts_with(L"Kelvane cannot start: its temporary folder " +
                                 scratch.W("locked/Kelvane-0") + L" cannot be used. The folder " +
                                 scratch.W("locked") +
                                 L" is marked immutable: nothing in it may be added, removed or "
                                 L"renamed.\n\n"));
}

// The user Kelvane starts as in the tests below: the ordinary user where the tests run as
// root.
unsigned StartingUser()
{
    return ::geteuid() == 0 ? tst::gcOrdinaryUserId : ::geteuid();
}

std::string UsualName()
{
    return "Kelvane-" + std::to_string(StartingUser());
}

// The folders of the running user's own in the temporary folder that stand in for the usual
// one.
std::vector<fs::path> StandIns(const fs::path& temp)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(temp))
    {
        struct stat status = {};
        if (entry.path().filename().string().starts_with(UsualName() + "-") &&
            ::lstat(entry.path().c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
            status.st_uid == ::geteuid())
            found.push_back(entry.path());
    }
    return found;
}

// Names a stand-in could have, taken first, sorting before any that mkdtemp gives: a link, a
// file and, where the tests run as root, root's folder. None is taken for a stand-in.
void PlantDecoys(const tst::ScratchFolder_t& temp)
{
    fs::create_directory_symlink(temp.Path("target"), temp.Path(UsualName() + "-000000"));
    temp.Write(UsualName() + "-000001", "decoy");
    if (::geteuid() == 0)
        fs::create_directory(temp.Path(UsualName() + "-000002"));
}

void ExpectDecoysAsPlanted(const tst::ScratchFolder_t& temp)
{
    EXPECT_TRUE(fs::is_symlink(temp.Path(UsualName() + "-000000")));
    EXPECT_EQ(temp.Read(UsualName() + "-000001"), "decoy");
    if (::geteuid() == 0)
    {
        EXPECT_TRUE(fs::is_empty(temp.Path(UsualName() + "-000002")));
    }
}

// What another user (root, where the tests run as root) has put at the usual name.
enum class Planted_t
{
    eTheirFolder,
    eLink,
    eFile
};

// Each start in a process of its own, as the starting user, with a shared temporary folder
// (sticky and open to all, as /tmp is) of the test's own.
TEST(TempFolder, WhatStandsAtTheUsualNameIsLeftAndOneFolderNoOneCouldForeseeServesEachStart)
{
    if (const std::string why = tst::WhyTheOrdinaryUserCannotReachTheTemporaryFolder();
        !why.empty())
        GTEST_SKIP() << why;
    for (const Planted_t planted : {Planted_t::eTheirFolder, Planted_t::eLink, Planted_t::eFile})
    {
        SCOPED_TRACE(static_cast<int>(planted));
        tst::InFreshProcess(
            [planted]
            {
                const tst::ScratchFolder_t temp;
                fs::permissions(temp.Path(), fs::perms::all | fs::perms::sticky_bit);
                fs::create_directory(temp.Path("target"));
                fs::permissions(temp.Path("target"), fs::perms::all);
                ASSERT_EQ(0, ::setenv("TMPDIR", temp.Path().c_str(), 1));
                // An ordinary user cannot give a folder away: it meets one of the machine's in
                // a user namespace, where it has an id of its own.
                std::optional<tst::OtherUsersFolder_t> inside;
                if (planted == Planted_t::eTheirFolder && ::geteuid() != 0)
                {
                    inside.emplace();
                    if (!inside->Entered())
                        GTEST_SKIP() << "no user namespace can be had here, and an ordinary "
                                        "user cannot make a folder that is another user's";
                }
                const fs::path usual = temp.Path(UsualName());
                if (inside)
                {
                    ASSERT_TRUE(inside->Bind(usual));
                }
                else if (planted == Planted_t::eTheirFolder)
                {
                    fs::create_directory(usual);
                    fs::permissions(usual, fs::perms::owner_all);
                }
                else if (planted == Planted_t::eLink)
                {
                    fs::create_directory_symlink(temp.Path("target"), usual);
                }
                else
                {
                    temp.Write(UsualName(), "theirs");
                }
                PlantDecoys(temp);
                for (int start = 0; start < 2; ++start)
                {
                    tst::AsOrdinaryUser(
                        [&]
                        {
                            FakeDialogs_t dialogs;
                            const std::optional<std::wstring> folder = UsableTempFolder(dialogs);
                            EXPECT_TRUE(dialogs.mTold.empty());
                            // The first start's folder is taken again: there is one.
                            const std::vector<fs::path> standIns = StandIns(temp.Path());
                            ASSERT_EQ(1u, standIns.size());
                            EXPECT_EQ(win::WidePath(standIns.front()) + L"/", folder.value_or(L""));
                            EXPECT_EQ(UsualName().size() + 7,
                                      standIns.front().filename().string().size());
                            struct stat status = {};
                            ASSERT_EQ(0, ::lstat(standIns.front().c_str(), &status));
                            EXPECT_TRUE(S_ISDIR(status.st_mode));
                            EXPECT_EQ(::geteuid(), status.st_uid);
                            EXPECT_EQ(0700u, status.st_mode & 07777);
                        });
                }
                EXPECT_TRUE(fs::is_empty(temp.Path("target")));
                ExpectDecoysAsPlanted(temp);
                if (planted == Planted_t::eLink)
                {
                    EXPECT_TRUE(fs::is_symlink(usual));
                }
                if (planted == Planted_t::eFile)
                {
                    EXPECT_EQ(temp.Read(UsualName()), "theirs");
                }
                if (planted == Planted_t::eTheirFolder && !inside)
                {
                    EXPECT_TRUE(fs::is_empty(usual));
                }
            });
    }
}

// The usual name is taken and the temporary folder takes no name beside it: its mode refuses
// the starting user (root's folder for the ordinary user, a folder of mode 0555 for its owner).
TEST(TempFolder, ATemporaryFolderThatTakesNoFolderAtAllIsToldWithAdviceThatCanBeFollowed)
{
    if (const std::string why = tst::WhyTheOrdinaryUserCannotReachTheTemporaryFolder();
        !why.empty())
        GTEST_SKIP() << why;
    tst::InFreshProcess(
        []
        {
            const tst::ScratchFolder_t temp;
            temp.Write(UsualName(), "theirs");
            fs::permissions(temp.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                             fs::perms::others_read | fs::perms::others_exec);
            ASSERT_EQ(0, ::setenv("TMPDIR", temp.Path().c_str(), 1));
            tst::AsOrdinaryUser(
                [&]
                {
                    FakeDialogs_t dialogs;
                    EXPECT_FALSE(UsableTempFolder(dialogs).has_value());
                    EXPECT_EQ(dialogs.mTold,
                              std::vector<std::wstring>{
                                  L"Kelvane cannot start: its temporary folder " +
                                  temp.W(UsualName()) +
                                  L"/ cannot be used. You may not write in the folder " +
                                  win::WidePath(temp.Path()) +
                                  L" (Permission denied).\n\nKelvane builds the POI file there. "
                                  L"Set TMPDIR to a folder you may write, then start Kelvane "
                                  L"again."});
                });
            fs::permissions(temp.Path(), fs::perms::owner_all);
            EXPECT_EQ(1, std::distance(fs::directory_iterator(temp.Path()), {}));
        });
}

TEST(TempFolder, AUsableFolderIsTakenWithoutABox)
{
    FakeDialogs_t dialogs;
    EXPECT_EQ(win::AppTempPath(), UsableTempFolder(dialogs).value_or(L""));
    EXPECT_TRUE(dialogs.mTold.empty());
}
} // namespace
} // namespace app::test
