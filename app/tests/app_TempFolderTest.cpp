#include "app_TempFolder.h"

#include "app_Fakes.h"

#include "GLO/glo_String.h"
#include "TST/tst_Refusals.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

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
    const std::wstring standsInTheWay = L"Remove or rename what stands";
    const std::wstring setTmpdir = L"Set TMPDIR to a folder you may write";
    const struct
    {
        fs::path path;
        std::wstring why;
        std::wstring advice;
    } rows[] = {
        {theirs, win::WidePath(theirs) + L" belongs to another user.", standsInTheWay},
        {scratch.Path("link"),
         scratch.W("link") + L" is a link, which is neither followed nor replaced.",
         standsInTheWay},
        {scratch.Path("file"), scratch.W("file") + L" is a file, not a folder.", standsInTheWay},
        {scratch.Path("gone/Kelvane-0"), L"The folder " + scratch.W("gone") + L" does not exist.",
         setTmpdir},
        // TMPDIR naming a regular file.
        {scratch.Path("file/Kelvane-0"), scratch.W("file") + L" is a file, not a folder.",
         setTmpdir},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.path);
        const std::wstring text = Told(row.path);
        EXPECT_TRUE(text.starts_with(L"Kelvane cannot start: its temporary folder " +
                                     win::WidePath(row.path) + L" cannot be used. " + row.why +
                                     L"\n\nKelvane builds the POI file there. " + row.advice))
            << glo::Utf8(text);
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
    // Reached by the ordinary user, unlike the private test tree.
    const tst::ScratchFolder_t scratch("/tmp");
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
        GTEST_SKIP() << "the immutable flag cannot be set here";
    EXPECT_TRUE(Told(scratch.Path("locked/Kelvane-0"))
                    .starts_with(L"Kelvane cannot start: its temporary folder " +
                                 scratch.W("locked/Kelvane-0") + L" cannot be used. The folder " +
                                 scratch.W("locked") +
                                 L" is marked immutable: nothing in it may be added, removed or "
                                 L"renamed.\n\n"));
}

TEST(TempFolder, AUsableFolderIsTakenWithoutABox)
{
    FakeDialogs_t dialogs;
    EXPECT_EQ(win::AppTempPath(), UsableTempFolder(dialogs).value_or(L""));
    EXPECT_TRUE(dialogs.mTold.empty());
}
} // namespace
} // namespace app::test
