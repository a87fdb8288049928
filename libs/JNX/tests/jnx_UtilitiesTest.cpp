// Import, export, queries and compaction of JNX overlays.

#include "JNX/jnx_Utilities.h"
#include "JNX/jnx_DrawingResources.h"
#include "JNX/jnx_Exception.h"
#include "JNX/jnx_File.h"
#include "JNX/tests/jnx_TestSupport.h"

#include "GLO/glo_String.h"
#include "ODB/database/odb_Database.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace jnx
{
namespace
{
namespace fs = std::filesystem;

// Removes what a test left in the workspace of the process (tile folders, a link), which no
// later test may meet.
void EmptyWorkspace(const fs::path& workspace)
{
    for (const auto& entry : fs::directory_iterator(workspace))
        fs::remove_all(entry.path());
}

class JnxImport : public ::testing::Test
{
protected:
    JnxImport() : mWorkspace(test::Workspace()), mFolder(mScratch.W("JnxFiles/"))
    {
        EmptyWorkspace(mWorkspace);
        mSource = mScratch.W("src/Alps.jnx");
        glo::SmartPtr_t<File_t> file = test::Built();
        file->GetTile(1)->info->state = gcDownloadFailed;
        file->WriteDemo(mSource);
    }
    ~JnxImport() override { EmptyWorkspace(mWorkspace); }

    fs::path mWorkspace;
    tst::ScratchFolder_t mScratch;
    std::wstring mFolder;
    std::wstring mSource;
    odb::Database_t mDatabase{odb::Name_t(L"db"), 30};
};

TEST_F(JnxImport, CopiesTheFileAndInsertsAnOverlayWithItsCounts)
{
    const std::wstring local = mFolder + L"Alps.jnx";
    const auto key = ImportJnxFile(mSource, mDatabase, local, glo::Optional_t<std::wstring>());
    ASSERT_TRUE(key.IsKnown());
    EXPECT_EQ(key.Value().Name(), L"Alps");
    EXPECT_EQ(test::ReadFile(mScratch.Path("JnxFiles/Alps.jnx")),
              test::ReadFile(mScratch.Path("src/Alps.jnx")));
    const odb::JnxOverlayData_t& overlay = mDatabase.jovl_find(key.Value())->second;
    EXPECT_EQ(overlay.JnxFilePath().Value(), local);
    EXPECT_EQ(overlay.NameText(), L"Alps");
    EXPECT_EQ(overlay.ProviderName(), L"Provider");
    EXPECT_EQ(overlay.FifthText(), L"fourth");
    EXPECT_EQ(overlay.TileCount(), 3);
    EXPECT_EQ(overlay.FinishedTileCount(), 2);
    EXPECT_EQ(overlay.FailedTileCount(), 1);
    EXPECT_EQ(overlay.LastNumber(), 30u);
    EXPECT_EQ(overlay.ProviderLayers().size(), 2u);
}

TEST_F(JnxImport, AnExistingLocalCopyIsUsedOnlyWhenItHoldsTheSameBytes)
{
    const std::wstring local = mFolder + L"Alps.jnx";
    fs::create_directories(mScratch.Path("JnxFiles"));
    fs::copy_file(mScratch.Path("src/Alps.jnx"), mScratch.Path("JnxFiles/Alps.jnx"));
    const auto same = ImportJnxFile(mSource, mDatabase, local, std::wstring(L"Same"));
    ASSERT_TRUE(same.IsKnown());
    EXPECT_EQ(mDatabase.jovl_find(same.Value())->second.JnxFilePath().Value(), local);

    // Another file of the name: the copy goes beside it.
    test::WriteFile(mScratch.Path("JnxFiles/Alps.jnx"), "other bytes");
    const auto other = ImportJnxFile(mSource, mDatabase, local, std::wstring(L"Other"));
    ASSERT_TRUE(other.IsKnown());
    const std::wstring copy = mDatabase.jovl_find(other.Value())->second.JnxFilePath().Value();
    EXPECT_NE(copy, local);
    EXPECT_EQ(copy.substr(0, mFolder.size()), mFolder);
    EXPECT_EQ(test::ReadFile(mScratch.Path("JnxFiles/Alps.jnx")), "other bytes");
    EXPECT_EQ(test::ReadFile(fs::path(glo::Utf8(copy))),
              test::ReadFile(mScratch.Path("src/Alps.jnx")));

    // The source as its own local copy.
    EXPECT_TRUE(ImportJnxFile(mSource, mDatabase, mSource, std::wstring(L"Itself")).IsKnown());
}

TEST_F(JnxImport, KeysAreMadeUniqueOnlyForDisplayNames)
{
    const std::wstring local = mFolder + L"Alps.jnx";
    ASSERT_TRUE(ImportJnxFile(mSource, mDatabase, local, std::wstring(L"Alps")).IsKnown());
    const auto second = ImportJnxFile(mSource, mDatabase, local, std::wstring(L"Alps"));
    ASSERT_TRUE(second.IsKnown());
    EXPECT_EQ(second.Value().Name(), L"Alps 1");
    EXPECT_FALSE(
        ImportJnxFile(mSource, mDatabase, local, glo::Optional_t<std::wstring>()).IsKnown());
    EXPECT_EQ(mDatabase.jovl_size(), 2u);
}

TEST_F(JnxImport, UnreadableFilesImportNothing)
{
    std::string bytes = test::ReadFile(mScratch.Path("src/Alps.jnx"));
    std::string five = bytes;
    five[0] = 5;
    std::string noTrailer = bytes.substr(0, bytes.size() - 8);
    for (const std::string& damaged : {five, noTrailer})
    {
        const std::wstring path = mScratch.Write("bad/Bad.jnx", damaged);
        EXPECT_FALSE(
            ImportJnxFile(path, mDatabase, mFolder + L"Bad.jnx", std::wstring(L"Bad")).IsKnown());
    }
    EXPECT_EQ(mDatabase.jovl_size(), 0u);
    EXPECT_FALSE(fs::exists(mScratch.Path("JnxFiles/Bad.jnx")));
}

TEST_F(JnxImport, PathsAreNamedAfterOneSafeComponentInTheFolder)
{
    EXPECT_EQ(ImportJnxFilePath(mSource, L"/data/JnxFiles/"), L"/data/JnxFiles/Alps.jnx");
    EXPECT_EQ(ImportJnxFilePath(mScratch.W("missing.jnx"), mFolder), L"");

    const std::pair<const wchar_t*, const wchar_t*> names[] = {
        {L"../x", L"x.jnx"}, {L"a/b\\c", L"abc.jnx"}, {L"..", L""}, {L".hidden", L"hidden.jnx"}};
    for (const auto& [name, expected] : names)
    {
        glo::SmartPtr_t<File_t> file(new File_t(0, 4, test::Overlay(name)));
        for (const odb::JnxTile_t& tile : test::Tiles())
            file->AddTile(tile);
        const std::wstring path = mScratch.W("named.jnx");
        file->WriteSkeleton(path);
        const std::wstring wanted = *expected == 0 ? L"" : mFolder + expected;
        EXPECT_EQ(ImportJnxFilePath(path, mFolder), wanted) << glo::Utf8(name);
    }
    EXPECT_EQ(JnxFileExportPath(odb::JnxOverlayDataId_t(odb::Name_t(L"../../etc/x")), mFolder),
              mFolder + L"etcx.jnx");
}

TEST_F(JnxImport, QueriesReadTheOverlaysFile)
{
    odb::JnxOverlayData_t overlay = test::Overlay();
    overlay.JnxFilePath(mSource);
    unsigned int version = 0;
    EXPECT_TRUE(JnxFileVersion(overlay, version));
    EXPECT_EQ(version, 4u);
    EXPECT_TRUE(HasUnsupportedFileVersion(overlay, {3}));
    EXPECT_FALSE(HasUnsupportedFileVersion(overlay, {3, 4}));
    EXPECT_TRUE(HasUnsupportedFileVersion(overlay, {}));
    EXPECT_TRUE(HasFailedDownloads(overlay));

    overlay.JnxFilePath(mScratch.W("missing.jnx"));
    version = 7;
    EXPECT_FALSE(JnxFileVersion(overlay, version));
    EXPECT_EQ(version, 7u);
    EXPECT_TRUE(HasFailedDownloads(overlay));
    EXPECT_TRUE(HasUnsupportedFileVersion(overlay, {3, 4}));
}

TEST_F(JnxImport, ExportCopiesTheFileAndChecksTheCopy)
{
    odb::JnxOverlayData_t overlay = test::Overlay();
    WriteJnxFile(overlay, mScratch.W("out/none.jnx"));
    EXPECT_FALSE(fs::exists(mScratch.Path("out/none.jnx")));

    overlay.JnxFilePath(mSource);
    WriteJnxFile(overlay, mScratch.W("out/x.jnx"));
    EXPECT_EQ(test::ReadFile(mScratch.Path("out/x.jnx")),
              test::ReadFile(mScratch.Path("src/Alps.jnx")));

    overlay.JnxFilePath(mScratch.Write("junk.jnx", "junk"));
    EXPECT_THROW(WriteJnxFile(overlay, mScratch.W("out/y.jnx")), InvalidFileException_t);
}

// The phases of a compaction, each named by a text.
class Phases_t : public thr::PhasedProgressBase_t<std::wstring>
{
public:
    Phases_t() : PhasedProgressBase_t(0, std::wstring(), 0) {}
};

// Overlays of the older storage, their tiles image files under the workspace.
class JnxCompaction : public ::testing::Test
{
protected:
    JnxCompaction() : mWorkspace(test::Workspace()), mFolder(mScratch.W("JnxFiles/"))
    {
        EmptyWorkspace(mWorkspace);
    }

    ~JnxCompaction() override
    {
        SetSpaceCheck(SpaceCheck_t());
        EmptyWorkspace(mWorkspace);
    }

    // An overlay whose tiles lie in tiles/<name>/.
    void AddLegacy(const std::string& name, bool withTiles = true)
    {
        const std::wstring wide(name.begin(), name.end());
        odb::JnxOverlayData_t overlay = test::Overlay(wide);
        const odb::JnxOverlayDataId_t key{odb::Name_t(wide)};
        odb::JnxOverlayData_t::TileIds_t ids;
        if (withTiles)
        {
            const auto tiles = test::Tiles();
            for (std::size_t i = 0; i < tiles.size(); ++i)
            {
                const odb::JnxTileId_t id(name + std::to_string(i));
                const odb::JnxTile_t tile = test::Tile(name + "/" + std::to_string(i) + ".jpg",
                                                       tiles[i].LevelNumber(), tiles[i].TileBox());
                mDatabase.jdt_insert(id, tile, key);
                ids.push_back(id);
            }
        }
        overlay.TileIds(ids);
        mDatabase.jovl_insert(key, overlay);
    }

    const odb::JnxOverlayData_t& Stored(const std::string& name) const
    {
        return mDatabase
            .jovl_find(odb::JnxOverlayDataId_t(odb::Name_t(std::wstring(name.begin(), name.end()))))
            ->second;
    }

    fs::path mWorkspace;
    tst::ScratchFolder_t mScratch;
    std::wstring mFolder;
    odb::Database_t mDatabase{odb::Name_t(L"db"), 30};
    Phases_t mPhases;
    thr::Progress_t mOverall;
};

TEST_F(JnxCompaction, WritesOneFilePerOverlayAndRemovesTheTileFolders)
{
    AddLegacy("Alps");
    AddLegacy("Empty", false);
    AddLegacy("Rockies");
    EXPECT_TRUE(LegacyFilesFound(mDatabase));

    EXPECT_FALSE(CompactJnxData(mDatabase, mFolder, mPhases, mOverall));
    EXPECT_EQ(mOverall.Completed(), 3u);
    for (const char* name : {"Alps", "Rockies"})
    {
        const odb::JnxOverlayData_t& overlay = Stored(name);
        ASSERT_TRUE(overlay.JnxFilePath().IsKnown()) << name;
        EXPECT_TRUE(overlay.TileIds().empty());
        File_t file;
        file.Read(overlay.JnxFilePath().Value());
        EXPECT_EQ(file.LayerCount(), 2u);
        EXPECT_FALSE(file.HasIncompleteDownloads());
        EXPECT_FALSE(fs::exists(mWorkspace / "tiles" / name)) << name;
    }
    EXPECT_FALSE(Stored("Empty").JnxFilePath().IsKnown());
    EXPECT_TRUE(fs::exists(mWorkspace / "tiles"));
    EXPECT_TRUE(LegacyFilesFound(mDatabase));
}

TEST_F(JnxCompaction, AnExistingTargetIsOnlyLinked)
{
    AddLegacy("Alps");
    test::WriteFile(mScratch.Path("JnxFiles/Alps.jnx"), "kept");
    EXPECT_TRUE(CompactJnxData(mDatabase, mFolder, mPhases, mOverall));
    EXPECT_EQ(Stored("Alps").JnxFilePath().Value(), mFolder + L"Alps.jnx");
    EXPECT_EQ(test::ReadFile(mScratch.Path("JnxFiles/Alps.jnx")), "kept");
    EXPECT_FALSE(fs::exists(mWorkspace / "tiles" / "Alps"));
}

TEST_F(JnxCompaction, TooLittleSpaceStopsWithTheBytesNeeded)
{
    AddLegacy("Alps");
    std::uint64_t expected = 1000;
    odb::Database_t::JnxTileMap_t tiles;
    mDatabase.JdtsFromJovl(Stored("Alps"), tiles);
    for (const auto& tile : tiles)
        expected += tile.second.ImageFileSize() + 232;
    SetSpaceCheck([](std::uint64_t, const std::wstring&) { return false; });
    try
    {
        CompactJnxData(mDatabase, mFolder, mPhases, mOverall);
        ADD_FAILURE();
    }
    catch (const win::InsufficientDiskSpace_t& e)
    {
        EXPECT_EQ(e.BytesNeeded(), expected);
    }
    EXPECT_FALSE(Stored("Alps").JnxFilePath().IsKnown());
    EXPECT_TRUE(fs::exists(mWorkspace / "tiles" / "Alps"));
}

// The tile folder is the tiles' own only while it holds nothing else.
TEST_F(JnxCompaction, AFolderHoldingAnythingButTheTilesStays)
{
    AddLegacy("Alps");
    test::WriteFile(mWorkspace / "tiles" / "Alps" / "notes.txt", "mine");
    EXPECT_TRUE(CompactJnxData(mDatabase, mFolder, mPhases, mOverall));
    EXPECT_TRUE(Stored("Alps").JnxFilePath().IsKnown());
    EXPECT_EQ(test::ReadFile(mWorkspace / "tiles" / "Alps" / "notes.txt"), "mine");
}

TEST_F(JnxCompaction, NeverRemovesAFolderOutsideTheTileFolders)
{
    // A tile in the workspace root, and one whose folder is reached through a link out of it.
    const fs::path outside = mScratch.Path("outside");
    fs::create_directories(outside);
    fs::create_symlink(outside, mWorkspace / "link");
    const struct
    {
        const char* name;
        fs::path image;
    } cases[] = {{"Root", mWorkspace / "root.jpg"}, {"Linked", mWorkspace / "link" / "l.jpg"}};
    for (const auto& c : cases)
    {
        test::WriteFile(c.image, test::Jpeg(8, 8));
        odb::JnxTile_t tile(win::WidePath(c.image), false, 1.5, 1, "s",
                            test::Box(1000, 1000, 0, 0));
        tile.DownloadState(4);
        const std::wstring wide(c.name, c.name + std::char_traits<char>::length(c.name));
        const odb::JnxOverlayDataId_t key{odb::Name_t(wide)};
        mDatabase.jdt_insert(odb::JnxTileId_t(c.name), tile, key);
        odb::JnxOverlayData_t overlay = test::Overlay(wide);
        overlay.TileIds({odb::JnxTileId_t(c.name)});
        mDatabase.jovl_insert(key, overlay);
    }
    EXPECT_TRUE(CompactJnxData(mDatabase, mFolder, mPhases, mOverall));
    EXPECT_TRUE(fs::exists(mWorkspace / "root.jpg"));
    EXPECT_TRUE(fs::exists(outside / "l.jpg"));
    fs::remove(mWorkspace / "link");
}

TEST(JnxDrawingResources, AreMadeOnceInTheOverlayColours)
{
    EXPECT_EQ(OverlayPen().Get(), OverlayPen().Get());
    EXPECT_EQ(OverlayPen()->GetWidth(), 2.0f);
    EXPECT_EQ(OverlayPen()->GetColor().GetValue(), 0x96000000u);
    EXPECT_EQ(InProcessBrush()->GetColor().GetValue(), 0x8080C0FFu);
    EXPECT_EQ(CoverageBrush()->GetColor().GetValue(), 0x204A0000u);
    ASSERT_NE(CorvaineIcon().Get(), nullptr);
    // The resource's own image, not the transparent stand-in of a missing one.
    EXPECT_EQ(CorvaineIcon()->Image().pixelColor(1, 1).alpha(), 255);
}
} // namespace
} // namespace jnx
