#include "MIC/mic_IndexBuilder.h"

#include "TST/tst_Refusals.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FileException.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
namespace fs = std::filesystem;

// Makes the file unremovable (immutable, or its folder read-only where that binds); false
// when neither can be had here.
bool PinFile(const fs::path& file, bool pin)
{
    if (tst::SetImmutable(file, pin))
        return true;
    if (::geteuid() == 0)
        return false;
    return ::chmod(file.parent_path().c_str(), pin ? 0500 : 0700) == 0;
}

TEST(BuilderFolder, IsEmptiedAndMadeAnew)
{
    const tst::ScratchFolder_t temp;
    temp.Write("OdxIndexBuilder/old/00000001.MDR", "old");
    const std::wstring folder = mic::PrepareBuilderFolder(temp.W(), L"OdxIndexBuilder");
    EXPECT_EQ(folder, temp.W() + L"OdxIndexBuilder/");
    EXPECT_TRUE(fs::is_directory(temp.Path("OdxIndexBuilder")));
    EXPECT_TRUE(fs::is_empty(temp.Path("OdxIndexBuilder")));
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
    fs::create_directory_symlink(outside.Path("keep"), temp.Path("OdxTrafficBuilder"));

    mic::PrepareBuilderFolder(temp.W(), L"OdxIndexBuilder");
    const std::wstring traffic = mic::PrepareBuilderFolder(temp.W(), L"OdxTrafficBuilder");

    EXPECT_EQ(outside.Read("keep/precious.txt"), "precious");
    EXPECT_TRUE(fs::is_empty(temp.Path("OdxIndexBuilder")));
    EXPECT_EQ(traffic, temp.W() + L"OdxTrafficBuilder/");
    EXPECT_FALSE(fs::is_symlink(temp.Path("OdxTrafficBuilder")));
}

TEST(BuilderFolder, UnremovableFolderSendsTheBuildToTheSecondFolder)
{
    const tst::ScratchFolder_t temp;
    temp.Write("OdxIndexBuilder/stuck/file", "x");
    temp.Write("OdxIndexBuilder2/left", "x");
    const fs::path stuck = temp.Path("OdxIndexBuilder/stuck/file");
    if (!PinFile(stuck, true))
        GTEST_SKIP() << "no way to make a file unremovable here";
    std::wstring folder;
    EXPECT_NO_THROW(folder = mic::PrepareBuilderFolder(temp.W(), L"OdxIndexBuilder"));
    PinFile(stuck, false);
    EXPECT_EQ(folder, temp.W() + L"OdxIndexBuilder2/");
    EXPECT_TRUE(fs::is_empty(temp.Path("OdxIndexBuilder2")));
}

TEST(BuilderFolder, FolderThatCannotBeMadeThrows)
{
    const tst::ScratchFolder_t temp;
    temp.Write("file", "not a folder");
    EXPECT_THROW(mic::PrepareBuilderFolder(temp.W() + L"file/", L"OdxIndexBuilder"),
                 win::FileError_t);
}
} // namespace
