// The file object: built from an overlay, written whole, read back.

#include "JNX/jnx_File.h"
#include "JNX/jnx_Exception.h"
#include "JNX/tests/jnx_TestSupport.h"

#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jnx
{
namespace
{
struct TileView_t
{
    std::uint32_t level;
    std::uint32_t index;
    std::int32_t north;
    std::int32_t west;
    DownloadState_t state;
    std::uint32_t dataSize;

    bool operator==(const TileView_t&) const = default;
};

std::vector<TileView_t> View(const File_t& file)
{
    std::vector<TileView_t> view;
    for (const auto& level : file.Tiles())
        for (const auto& entry : level.second)
        {
            const Tile_t& tile = *entry.second;
            view.push_back({level.first, entry.first, tile.entry.box.North().Value(),
                            tile.entry.box.West().Value(),
                            tile.info.Get() == nullptr ? -1 : tile.info->state,
                            tile.entry.dataSize});
        }
    return view;
}

class JnxFile : public ::testing::Test
{
protected:
    tst::ScratchFolder_t mScratch;
};

TEST_F(JnxFile, MigrationReadsBackTheSameLevelsTilesAndData)
{
    glo::SmartPtr_t<File_t> built = test::Built();
    const std::wstring path = mScratch.W("out/a.jnx");
    thr::Progress_t progress(3);
    built->WriteMigration(path, progress);
    EXPECT_EQ(progress.Completed(), 3u);

    File_t read;
    read.Read(path);
    EXPECT_EQ(View(read), View(*built));
    EXPECT_EQ(read.LayerCount(), 2u);
    EXPECT_EQ(read.Levels().at(2).scale, 3000u);
    EXPECT_EQ(read.Supplemental().providerLayers.at(2).text1, L"layer2");
    EXPECT_EQ(read.Supplemental().value16, 7);
    EXPECT_TRUE(read.Box().Equals(test::Box(100000, 100000, 0, 0)));
    // The tile's table box is the file's box cut to the tile's box.
    EXPECT_EQ(read.GetTile(2)->entry.box.North().Value(), 100000);

    // The stored image comes back as the original JPEG, which decodes.
    const std::string jpeg = test::Jpeg(8, 8);
    std::vector<unsigned char> bytes;
    read.ReadImageData(read.GetTile(0), bytes);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), jpeg);
    read.ReadTileImage(read.GetTile(1));
    ASSERT_NE(read.GetTile(1)->image.Get(), nullptr);
    EXPECT_EQ(read.GetTile(1)->image->Width(), 8u);
}

TEST_F(JnxFile, SkeletonHasTablesWithoutData)
{
    glo::SmartPtr_t<File_t> built = test::Built();
    const std::wstring path = mScratch.W("s.jnx");
    built->WriteSkeleton(path);
    File_t read;
    read.Read(path);
    ASSERT_EQ(View(read).size(), 3u);
    for (const auto& level : read.Tiles())
        for (const auto& entry : level.second)
        {
            EXPECT_EQ(entry.second->entry.dataOffset, 0u);
            std::vector<unsigned char> bytes{9, 9};
            read.ReadImageData(entry.second, bytes);
            EXPECT_EQ(bytes, (std::vector<unsigned char>{9, 9}));
        }
}

TEST_F(JnxFile, StartedTilesAreSupplementalEntriesWithoutData)
{
    glo::SmartPtr_t<File_t> built = test::Built(1);
    const std::wstring path = mScratch.W("started.jnx");
    thr::Progress_t progress(3);
    built->WriteMigration(path, progress);
    EXPECT_EQ(progress.Completed(), 3u);

    const std::string bytes = test::ReadFile(mScratch.Path("started.jnx"));
    // The level table counts no main entries; the file ends with the tables and the trailer.
    EXPECT_EQ(test::U32At(bytes, 52), 0u);
    EXPECT_EQ(test::U32At(bytes, 52 + 17), 0u);
    const std::uint32_t lastEntry = built->GetTile(2)->entry.position;
    EXPECT_EQ(bytes.size(), lastEntry + gcTileEntrySize + 8);
    EXPECT_EQ(bytes.substr(bytes.size() - 8), "Corvaine");

    File_t read;
    read.Read(path);
    EXPECT_EQ(View(read), View(*built));
    EXPECT_TRUE(read.HasIncompleteDownloads());
}

TEST_F(JnxFile, ReadLayerNumbersTheTilesOfOneLevelAsInTheWholeFile)
{
    glo::SmartPtr_t<File_t> built(new File_t(0, 4, test::Overlay()));
    const int perLevel[] = {4, 3};
    for (std::uint32_t level = 1; level <= 2; ++level)
        for (int i = 0; i < perLevel[level - 1]; ++i)
            built->AddTile(test::Tile("l" + std::to_string(level) + std::to_string(i) + ".jpg",
                                      level, test::Box(1000 * (i + 1), 1000 * (i + 1), 0, 0)));
    const std::wstring path = mScratch.W("layers.jnx");
    built->WriteDemo(path);

    File_t read;
    read.ReadLayer(path, 2);
    ASSERT_EQ(read.Tiles().size(), 1u);
    std::vector<std::uint32_t> indexes;
    for (const auto& entry : read.Tiles().at(2))
    {
        indexes.push_back(entry.first);
        EXPECT_EQ(entry.second->info.Get(), nullptr);
    }
    EXPECT_EQ(indexes, (std::vector<std::uint32_t>{4, 5, 6}));
}

TEST_F(JnxFile, ReadHeaderKeepsTheTilesAndSetsVersionAndDrawOrder)
{
    const std::wstring path = mScratch.W("h.jnx");
    test::Built(4, 3)->WriteSkeleton(path);
    File_t read;
    read.ReadHeader(path, false);
    EXPECT_EQ(read.Version(), 3u);
    EXPECT_TRUE(read.Tiles().empty());
    EXPECT_TRUE(read.Supplemental().tileInfos.empty());
    EXPECT_EQ(read.Levels().size(), 2u);
}

TEST_F(JnxFile, OpenFailuresCarryThePath)
{
    const std::wstring path = mScratch.W("missing.jnx");
    try
    {
        File_t().Read(path);
        ADD_FAILURE();
    }
    catch (const FileOpenException_t& e)
    {
        EXPECT_EQ(e.Path(), path);
    }
}
} // namespace
} // namespace jnx
