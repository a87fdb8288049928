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

TEST(TempFolder, AFolderThatCannotBeUsedIsToldWithItsNameAndWhy)
{
    const tst::ScratchFolder_t scratch;
    fs::create_directory(scratch.Path("theirs"));
    if (::chown(scratch.Path("theirs").c_str(), tst::gcOrdinaryUserId, tst::gcOrdinaryUserId) != 0)
        GTEST_SKIP() << "only root can give a folder to another user: the refusals are not tried";
    fs::create_directory(scratch.Path("target"));
    fs::create_directory_symlink(scratch.Path("target"), scratch.Path("link"));
    scratch.Write("file", "");
    const struct
    {
        const char* name;
        std::wstring why;
        const wchar_t* advice;
    } rows[] = {
        {"theirs", L"it belongs to another user", L"Remove or rename what stands"},
        {"link", L"a symbolic link stands at its name, and links are not followed",
         L"Remove or rename what stands"},
        {"file", L"a file that is not a folder stands at its name",
         L"Remove or rename what stands"},
        {"gone/Kelvane-0", L"the folder " + scratch.W("gone") + L" does not exist",
         L"Set TMPDIR to a folder you may write"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::wstring text = Told(scratch.Path(row.name));
        EXPECT_TRUE(text.starts_with(L"Kelvane cannot start: its temporary folder " +
                                     win::WidePath(scratch.Path(row.name)) +
                                     L" cannot be used, as " + row.why + L"."))
            << glo::Utf8(text);
        EXPECT_NE(std::wstring::npos, text.find(L"there. " + std::wstring(row.advice)));
    }
    EXPECT_TRUE(fs::is_empty(scratch.Path("theirs")));
    EXPECT_TRUE(fs::is_empty(scratch.Path("target")));
}

TEST(TempFolder, AFolderThatMayNotBeWrittenIsNamedAsTheOneAtFault)
{
    const tst::ScratchFolder_t scratch;
    fs::create_directory(scratch.Path("locked"));
    const tst::Immutable_t locked(scratch.Path("locked"));
    if (!locked.Held())
        GTEST_SKIP() << "the immutable flag cannot be set here: a folder that refuses the "
                        "temporary folder is not tried";
    EXPECT_TRUE(Told(scratch.Path("locked/Kelvane-0"))
                    .starts_with(L"Kelvane cannot start: its temporary folder " +
                                 scratch.W("locked/Kelvane-0") +
                                 L" cannot be used, as it cannot be made in " +
                                 scratch.W("locked") + L", which you may not write."));
}

TEST(TempFolder, AUsableFolderIsTakenWithoutABox)
{
    FakeDialogs_t dialogs;
    EXPECT_EQ(win::AppTempPath(), UsableTempFolder(dialogs).value_or(L""));
    EXPECT_TRUE(dialogs.mTold.empty());
}
} // namespace
} // namespace app::test
