/*
 * Checks how JNX overlay records derive their download state, compare and survive storage, and how
 * single tiles treat their image files. The overlay tests build one filled record with a helper
 * and pass it through test::RoundTrip at chosen data versions. The tile tests work on real JPEG
 * files in a shared workspace folder. Since completing, clipping or clearing a tile can change its
 * file, they read the bytes before the call and compare them with what is on disk afterwards.
 */
#include "ODB/overlays/odb_JnxOverlayData.h"
#include "ODB/overlays/odb_JnxTile.h"

#include "GDI/gdi_CoreGraphicsImage.h"
#include "ODB/core/tests/odb_TestDocument.h"
#include "ODB/database/tests/odb_TestOverlays.h"
#include "ODB/workspace/odb_WorkspaceFolders.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace odb
{
namespace
{
namespace fs = std::filesystem;

// Takes raw semicircles, not degrees, in the order north, east, south, west. Box(1000, 500, 0, 0)
// is therefore the western half of Box(1000, 1000, 0, 0).
geo::Box_t Box(int north, int east, int south, int west)
{
    return geo::Box_t(geo::Position_t(geo::Semicircle_t(north), geo::Semicircle_t(east)),
                      geo::Position_t(geo::Semicircle_t(south), geo::Semicircle_t(west)));
}

JnxOverlayData_t Imported(std::int32_t tiles, std::int32_t finished, std::int32_t failed)
{
    JnxOverlayData_t::ProviderLayers_t layers;
    // Key 5 goes in before key 2, yet the round trip expects the entry of key 2 first, so the
    // order must come from the keys and not from insertion.
    layers[5] = JnxProviderLayer_t{L"a", L"b", L"c", 5};
    layers[2] = JnxProviderLayer_t{L"d", L"e", L"f", 2};
    // The closing 31 differs from the default of 30, so a last number lost in storage would show.
    return JnxOverlayData_t(L"/elsewhere/map.jnx", L"Name", L"Provider", L"four", L"five", 9,
                            Box(100, 100, 0, 0), layers, 1, true, tiles, finished, failed, 31);
}

TEST(JnxOverlayData, DownloadStateFollowsTheTileCounts)
{
    // The state follows from finished plus failed against the total: 8 + 1 of 10 is still running
    // (1), 9 + 1 of 10 is done with a failure (3), 10 + 0 is complete (4). Zero tiles leave
    // nothing to wait for and also give 4.
    const struct
    {
        std::int32_t tiles, finished, failed, state;
    } cases[] = {{10, 8, 1, 1}, {10, 9, 1, 3}, {10, 10, 0, 4}, {0, 0, 0, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(Imported(c.tiles, c.finished, c.failed).DownloadState(), c.state)
            << c.tiles << "/" << c.finished << "/" << c.failed;
    const JnxOverlayData_t empty;
    EXPECT_EQ(empty.DownloadState(), 4);
    EXPECT_EQ(empty.SubscriptionType(), 2);
    EXPECT_EQ(empty.LastNumber(), 30u);
    EXPECT_TRUE(empty.Flag());
}

TEST(JnxOverlayData, EqualByNameTextAlone)
{
    // Path, provider, layers, box and tile counts all differ from the imported record; the shared
    // name text has to be enough.
    JnxOverlayData_t other(L"", L"Name", L"Other", L"", L"", 0, geo::Box_t(), {}, 0, false, 0, 0, 0,
                           0);
    EXPECT_TRUE(Imported(1, 1, 0).equal(other));
}

TEST(JnxOverlayData, DownloadFinishedFlagBeforeVersion135)
{
    // Version 134 keeps a flag instead of the state, so detail is lost: 2 and 4 both come back as
    // 4, and 1 comes back as 0.
    for (const auto& [state, readBack] : {std::pair{2, 4}, std::pair{1, 0}, std::pair{4, 4}})
    {
        JnxOverlayData_t data;
        data.DownloadState(state);
        JnxOverlayData_t read;
        ASSERT_TRUE(test::RoundTrip(data, read, 134));
        EXPECT_EQ(read.DownloadState(), readBack) << state;
    }
}

TEST(JnxOverlayData, RoundTripsAtCurrentAndOldBoxForms)
{
    // The workspace must be set up before JnxFilesPath() is asked for the path stored below.
    test::OverlayWorkspace();
    JnxOverlayData_t data = Imported(10, 8, 1);
    // The ids are given in descending order on purpose: the list must keep its order and not come
    // back sorted.
    data.TileIds({JnxTileId_t("t2"), JnxTileId_t("t1")});
    data.JnxFilePath(JnxFilesPath() + L"map.jnx");
    for (const std::uint16_t version : {143, 144, 182})
    {
        JnxOverlayData_t read;
        ASSERT_TRUE(test::RoundTrip(data, read, version)) << version;
        EXPECT_TRUE(read.Box().Equals(data.Box()));
        ASSERT_EQ(read.TileIds().size(), 2u);
        EXPECT_EQ(read.TileIds()[0].Id(), "t2");
        ASSERT_EQ(read.ProviderLayers().size(), 2u);
        EXPECT_EQ(read.ProviderLayers().begin()->second.text1, L"d");
        EXPECT_EQ(read.DownloadState(), 1);
        EXPECT_EQ(read.JnxFilePath().Value(), JnxFilesPath() + L"map.jnx");
        EXPECT_EQ(read.LastNumber(), 31u);
        EXPECT_EQ(read.FailedTileCount(), 1);
    }
    // The predicate accepts a target whose name text is still empty, as in the default record, so
    // a failed read must not leave the name behind.
    test::ExpectCutBodiesFail<JnxOverlayData_t>(data, JnxOverlayData_t(), 182,
                                                [](const JnxOverlayData_t& target)
                                                { return target.NameText().empty(); });
}

TEST(JnxTileId, StringNamesTheTile)
{
    EXPECT_EQ(JnxTileId_t("abc").String(), L"JNX Tile: abc");
}

class JnxTiles : public ::testing::Test
{
protected:
    JnxTiles() : mWorkspace(test::OverlayWorkspace())
    {
        // std::ofstream, create_symlink and mkfifo do not create missing parent folders, so the
        // tests need this one in place.
        fs::create_directories(mWorkspace / "tiles");
    }

    // A tile of a 64 x 32 JPEG under the workspace covering the box.
    JnxTile_t Tile(const std::string& name, const geo::Box_t& box) const
    {
        test::SaveImage(mWorkspace / "tiles" / name, 64, 32, "JPG");
        // The flag true marks the path as relative to the workspace, where the file was just
        // written. The name is widened byte by byte, which is right for ASCII names only.
        return JnxTile_t(L"tiles/" + std::wstring(name.begin(), name.end()), true, 1.0, 3, "t",
                         box);
    }

    fs::path mWorkspace;
};

TEST_F(JnxTiles, CompletionStoresTheImageWithoutItsMarkerOnce)
{
    JnxTile_t tile = Tile("a.jpg", Box(1000, 1000, 0, 0));
    const std::string plain = test::FileBytes(mWorkspace / "tiles" / "a.jpg");
    // Makes sure the file starts with the two-byte JPEG start marker; otherwise the comparison
    // with substr(2) would prove nothing.
    ASSERT_EQ(plain.substr(0, 2), "\xFF\xD8");
    // Setting state 4 is what triggers the completion: the file is rewritten without its first two
    // bytes.
    tile.DownloadState(4);
    EXPECT_EQ(tile.DownloadState(), 4);
    EXPECT_EQ(test::FileBytes(mWorkspace / "tiles" / "a.jpg"), plain.substr(2));
    // The reported size counts the marker, so it is two bytes more than the file on disk.
    EXPECT_EQ(tile.ImageFileSize(), plain.size());
    // Completing again must not cut two further bytes from a file that has already lost its
    // marker.
    tile.DownloadComplete();
    EXPECT_EQ(test::FileBytes(mWorkspace / "tiles" / "a.jpg"), plain.substr(2));
}

TEST_F(JnxTiles, OneByteImageFailsAndStaysUntouched)
{
    // One byte is shorter than the marker, so there is nothing to strip. The tile ends in state 3
    // although 4 was set.
    std::ofstream(mWorkspace / "tiles" / "one.jpg", std::ios::binary) << 'x';
    JnxTile_t tile(L"tiles/one.jpg", true, 1.0, 0, "", Box(10, 10, 0, 0));
    tile.DownloadState(4);
    EXPECT_EQ(tile.DownloadState(), 3);
    EXPECT_EQ(test::FileBytes(mWorkspace / "tiles" / "one.jpg"), "x");
}

TEST_F(JnxTiles, ClipCropsOnlyWhenTheClipBoxCutsTheImage)
{
    JnxTile_t whole = Tile("w.jpg", Box(1000, 1000, 0, 0));
    const std::string plain = test::FileBytes(mWorkspace / "tiles" / "w.jpg");
    // The clip box encloses the tile on all sides. Comparing bytes also rules out a needless
    // re-encoding, which equal dimensions would not reveal.
    whole.ClipBox(Box(2000, 2000, -10, -10));
    whole.Clip();
    EXPECT_EQ(test::FileBytes(mWorkspace / "tiles" / "w.jpg"), plain);

    JnxTile_t half = Tile("h.jpg", Box(1000, 1000, 0, 0));
    // The clip box ends at east 500 of 1000, so 64 * 500 / 1000 = 32 columns remain and the height
    // stays 32.
    half.ClipBox(Box(1000, 500, 0, 0));
    half.Clip();
    EXPECT_EQ(half.ImageWidth(), 32);
    EXPECT_EQ(half.ImageHeight(), 32);
    EXPECT_TRUE(half.ImageBox().Equals(Box(1000, 500, 0, 0)));
    // Reads the dimensions from the file itself, to show that the image was cropped and not just
    // the tile's own fields.
    EXPECT_EQ(gdi::ImageDimensions(half.ImagePath()).width, 32.0f);
}

TEST_F(JnxTiles, DerivedTileCopiesOrClipsTheSourceImage)
{
    JnxTile_t source = Tile("s.jpg", Box(1000, 1000, 0, 0));
    // Completing the source first means its file has no marker, and the copy below must match it
    // byte for byte in that form.
    source.DownloadState(4);
    const JnxTile_t copy(source, Box(2000, 2000, -5, -5), L"derived/");
    EXPECT_EQ(test::FileBytes(win::FsPath(copy.ImagePath())),
              test::FileBytes(win::FsPath(source.ImagePath())));
    // rfind with position 0 can match only at the start, so this tests for the prefix.
    EXPECT_EQ(copy.RelativeImagePath().rfind(L"derived/", 0), 0u);

    const JnxTile_t east(source, Box(1000, 1000, 0, 500), L"derived/");
    const std::string stored = test::FileBytes(win::FsPath(east.ImagePath()));
    // Without this check an empty file would pass the marker comparison that follows.
    ASSERT_GT(stored.size(), 2u);
    EXPECT_NE(stored.substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(east.ImageWidth(), 32);
    EXPECT_TRUE(east.ImageBox().Equals(Box(1000, 1000, 0, 500)));
}

TEST_F(JnxTiles, RecordFormKeepsOneOfTheTwoPaths)
{
    JnxTile_t absolute(L"/abs/t.jpg", false, 2.5, 4, "text", Box(10, 10, 0, 0));
    JnxTile_t read;
    ASSERT_TRUE(test::RoundTrip(absolute, read, 182));
    EXPECT_TRUE(read.RelativeImagePath().empty());
    EXPECT_EQ(read.ImagePath(), L"/abs/t.jpg");
    EXPECT_EQ(read.TileText(), "text");
    EXPECT_DOUBLE_EQ(read.LevelScale(), 2.5);
    EXPECT_TRUE(read.TileBox().Equals(absolute.TileBox()));
    test::ExpectCutBodiesFail<JnxTile_t>(absolute, JnxTile_t(), 182,
                                         [](const JnxTile_t& target)
                                         { return target.TileText().empty(); });
}

// Only images strictly inside the workspace are deleted.
TEST_F(JnxTiles, ClearImagesDeletesOnlyInsideTheTileRoot)
{
    const fs::path outside = win::test::TestTree().Root() / "elsewhere" / "o.jpg";
    test::SaveImage(outside, 4, 4, "JPG");
    fs::create_symlink(outside, mWorkspace / "tiles" / "link.jpg");
    // The second path begins with the workspace and the third lies in it, yet both lead to the
    // outside image, so comparing path prefixes is not enough. The workspace itself does not count
    // as inside.
    for (const std::wstring& path :
         {win::WidePath(outside),
          win::WidePath(mWorkspace / "tiles" / ".." / ".." / "elsewhere" / "o.jpg"),
          win::WidePath(mWorkspace / "tiles" / "link.jpg"), win::WidePath(mWorkspace)})
    {
        JnxTile_t tile(path, false, 1.0, 0, "", Box(10, 10, 0, 0));
        tile.ClearImages();
        EXPECT_TRUE(fs::exists(outside));
        // The state is reset even when the file is left alone.
        EXPECT_EQ(tile.DownloadState(), 0);
    }
    // The counterpart to the loop, which would also pass if ClearImages() deleted nothing at all.
    JnxTile_t inside = Tile("in.jpg", Box(10, 10, 0, 0));
    inside.ClearImages();
    EXPECT_FALSE(fs::exists(mWorkspace / "tiles" / "in.jpg"));
}

// The record names the image: a path leading out of the workspace is never written, and only
// a regular file is opened.
TEST_F(JnxTiles, ImagesAreWrittenOnlyInsideTheWorkspaceAndReadOnlyFromRegularFiles)
{
    const fs::path outside = win::test::TestTree().Root() / "elsewhere" / "x.jpg";
    test::SaveImage(outside, 64, 32, "JPG");
    const std::string plain = test::FileBytes(outside);
    fs::create_symlink(outside, mWorkspace / "tiles" / "x-link.jpg");
    for (const std::wstring& path :
         {win::WidePath(outside),
          win::WidePath(mWorkspace / "tiles" / ".." / ".." / "elsewhere" / "x.jpg"),
          win::WidePath(mWorkspace / "tiles" / "x-link.jpg")})
    {
        JnxTile_t tile(path, false, 1.0, 0, "", Box(1000, 1000, 0, 0));
        // The clip box cuts the tile, so completing it would call for a changed image; state 3 and
        // unchanged bytes show that nothing was written.
        tile.ClipBox(Box(1000, 500, 0, 0));
        tile.DownloadState(4);
        EXPECT_EQ(tile.DownloadState(), 3);
        EXPECT_EQ(test::FileBytes(outside), plain);
        const JnxTile_t derived(tile, Box(1000, 500, 0, 0), L"../../elsewhere/");
        EXPECT_FALSE(fs::exists(win::FsPath(derived.ImagePath())));
    }
    // Opening a pipe for reading blocks until a writer appears, so a Clip() that opened it would
    // hang the test. Width 0 shows that no image was read.
    ASSERT_EQ(::mkfifo((mWorkspace / "tiles" / "pipe.jpg").c_str(), 0600), 0);
    JnxTile_t pipe(L"tiles/pipe.jpg", true, 1.0, 0, "", Box(1000, 1000, 0, 0));
    pipe.ClipBox(Box(1000, 500, 0, 0));
    pipe.Clip();
    EXPECT_EQ(pipe.ImageWidth(), 0);
    // Nor through a link, even to an image of the workspace.
    Tile("real.jpg", Box(1000, 1000, 0, 0));
    fs::create_symlink(mWorkspace / "tiles" / "real.jpg", mWorkspace / "tiles" / "real-link.jpg");
    JnxTile_t link(L"tiles/real-link.jpg", true, 1.0, 0, "", Box(1000, 1000, 0, 0));
    link.ClipBox(Box(1000, 500, 0, 0));
    link.Clip();
    // Clipping the real file with this box would give a width of 32.
    EXPECT_EQ(link.ImageWidth(), 0);
}
} // namespace
} // namespace odb
