/*
 * Tests how the working folder of a builder is prepared, on real scratch folders. They check that
 * old content goes, that symbolic links are removed without touching what they point to, that a
 * second folder takes over when the first cannot be emptied, and that an impossible location
 * throws. The fallback test runs once per way of pinning a file, and skips where the system cannot
 * pin it.
 */
#include "MIC/mic_IndexBuilder.h"

#include "TST/tst_Refusals.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FileException.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
namespace fs = std::filesystem;

TEST(BuilderFolder, IsEmptiedAndMadeAnew)
{
    const tst::ScratchFolder_t temp;
    // Nested, so that emptying has to go down into subfolders.
    temp.Write("OdxIndexBuilder/old/00000001.MDR", "old");
    const std::wstring folder = mic::PrepareBuilderFolder(temp.W(), L"OdxIndexBuilder");
    EXPECT_EQ(folder, temp.W() + L"OdxIndexBuilder/");
    EXPECT_TRUE(fs::is_directory(temp.Path("OdxIndexBuilder")));
    EXPECT_TRUE(fs::is_empty(temp.Path("OdxIndexBuilder")));
    // Owner only: any group or other bit left by the process's umask would fail the comparison.
    EXPECT_EQ(fs::status(temp.Path("OdxIndexBuilder")).permissions() & fs::perms::all,
              fs::perms::owner_all);
}

TEST(BuilderFolder, PlantedLinksLeaveTheirTargetsAlone)
{
    const tst::ScratchFolder_t temp;
    const tst::ScratchFolder_t outside;
    outside.Write("keep/precious.txt", "precious");
    fs::create_directories(temp.Path("OdxIndexBuilder"));
    fs::create_directory_symlink(outside.Path("keep"), temp.Path("OdxIndexBuilder/link"));
    // Here the builder folder itself is the link, where the one above lies inside a real folder.
    fs::create_directory_symlink(outside.Path("keep"), temp.Path("OdxTrafficBuilder"));

    mic::PrepareBuilderFolder(temp.W(), L"OdxIndexBuilder");
    const std::wstring traffic = mic::PrepareBuilderFolder(temp.W(), L"OdxTrafficBuilder");

    EXPECT_EQ(outside.Read("keep/precious.txt"), "precious");
    EXPECT_TRUE(fs::is_empty(temp.Path("OdxIndexBuilder")));
    EXPECT_EQ(traffic, temp.W() + L"OdxTrafficBuilder/");
    // The link must have been replaced by a real folder; otherwise the build would write into the
    // outside folder.
    EXPECT_FALSE(fs::is_symlink(temp.Path("OdxTrafficBuilder")));
}

// The ways a file of the first folder is made unremovable: the immutable flag, which binds
// root too where the file system and the process's rights allow it, and a folder whose bits
// refuse its owner too, which binds every user but root, so that as root the build runs as
// the ordinary user.
enum class Pin_t
{
    eImmutableFlag,
    eFolderBits
};

class UnremovableBuilderFolder : public ::testing::TestWithParam<Pin_t>
{
};

TEST_P(UnremovableBuilderFolder, SendsTheBuildToTheSecondFolder)
{
    const tst::ScratchFolder_t temp;
    temp.Write("OdxIndexBuilder/stuck/file", "x");
    temp.Write("OdxIndexBuilder2/left", "x");
    const fs::path stuck = temp.Path("OdxIndexBuilder/stuck");
    // Shared by both pins, since it has to run while the pin holds and, for the folder bits, as
    // another user.
    const auto prepare = [&]
    {
        std::wstring folder;
        EXPECT_NO_THROW(folder = mic::PrepareBuilderFolder(temp.W(), L"OdxIndexBuilder"));
        EXPECT_EQ(folder, temp.W() + L"OdxIndexBuilder2/");
        EXPECT_TRUE(fs::is_empty(temp.Path("OdxIndexBuilder2")));
        // Shows that the file really withstood removal, so the second folder was not chosen for
        // some other reason.
        EXPECT_TRUE(fs::exists(stuck / "file"));
    };
    if (GetParam() == Pin_t::eImmutableFlag)
    {
        // Lives to the end of this block, so the preparation runs inside it.
        const tst::Immutable_t pinned(stuck / "file");
        if (!pinned.Held())
            GTEST_SKIP() << pinned.WhyNotHeld();
        prepare();
        return;
    }
    // Asked before any permission changes, so a skip leaves the folder as it was.
    if (const std::string why = tst::WhyTheOrdinaryUserCannotReachTheTemporaryFolder();
        !why.empty())
        GTEST_SKIP() << why;
    // Open to whoever the build runs as, but for the folder holding the file.
    for (const char* folder : {"", "OdxIndexBuilder", "OdxIndexBuilder2"})
        fs::permissions(temp.Path(folder), fs::perms::all);
    // Without the write bit the entries of a folder cannot be removed, while read and execute
    // still let the existence check reach the file.
    fs::permissions(stuck, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read |
                               fs::perms::others_exec);
    tst::AsOrdinaryUser(prepare);
    // Given back so that the scratch folder can be deleted afterwards.
    fs::permissions(stuck, fs::perms::owner_all);
}

INSTANTIATE_TEST_SUITE_P(Pins, UnremovableBuilderFolder,
                         ::testing::Values(Pin_t::eImmutableFlag, Pin_t::eFolderBits),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, hence
                             // plain words.
                             return info.param == Pin_t::eImmutableFlag ? "ImmutableFlag"
                                                                        : "FolderBits";
                         });

TEST(BuilderFolder, FolderThatCannotBeMadeThrows)
{
    const tst::ScratchFolder_t temp;
    temp.Write("file", "not a folder");
    // The parent is a regular file, so no folder can be created beneath it.
    EXPECT_THROW(mic::PrepareBuilderFolder(temp.W() + L"file/", L"OdxIndexBuilder"),
                 win::FileError_t);
}
} // namespace
