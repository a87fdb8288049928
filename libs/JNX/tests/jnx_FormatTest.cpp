// The bytes of a JNX file: hand-made files read, damaged files refused.

#include "JNX/jnx_Exception.h"
#include "JNX/jnx_File.h"
#include "JNX/jnx_FileWriter.h"
#include "JNX/tests/jnx_TestSupport.h"

#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jnx
{
namespace
{
using Bytes_t = tst::LeBytes_t;
using test::Corners;

// A file of one level (id 5) whose tiles are main entries with the given stored data;
// supplemental versions from 8 on add one tile record per tile, numbered from 10.
struct HandMade_t
{
    std::uint32_t version = 3;
    std::uint32_t supplementalVersion = 7;
    std::vector<std::string> data = {"0123456789", "abcdefghij"};
    std::uint32_t tileRecords = 0;

    std::string Bytes(std::uint32_t* tileTableAt = nullptr) const
    {
        Bytes_t b;
        Corners(b.U32(version).U32(0), 100000, 100000, 0, 0).U32(1);
        for (int i = 0; i < 5; ++i)
            b.U32(0);
        if (version >= 4)
            b.U32(30);
        const std::uint32_t levelAt = static_cast<std::uint32_t>(b.Size());
        Level(b, static_cast<std::uint32_t>(data.size()));
        b.U32(supplementalVersion).CText("Alps").CText("Provider").CText("third").U16(7);
        if (supplementalVersion >= 2)
            b.CText("fourth");
        b.U32(1).CText("a").CText("b").CText("c").U32(5);
        std::uint32_t supplementalLevelAt = 0;
        if (supplementalVersion >= 8)
        {
            b.I32(2).U32(1);
            supplementalLevelAt = static_cast<std::uint32_t>(b.Size());
            Level(b, 0);
            b.U32(tileRecords);
            for (std::uint32_t i = 0; i < tileRecords; ++i)
                b.U32(10 + i).I32(4).CText("src").U8(1).U8(1);
        }
        const std::uint32_t tableAt = static_cast<std::uint32_t>(b.Size());
        b.PatchU32(levelAt + 4, tableAt);
        if (supplementalLevelAt != 0)
            b.PatchU32(supplementalLevelAt + 4,
                       tableAt + static_cast<std::uint32_t>(data.size()) * gcTileEntrySize);
        std::uint32_t offset = tableAt + static_cast<std::uint32_t>(data.size()) * gcTileEntrySize;
        for (const std::string& block : data)
        {
            Corners(b, 60000, 60000, 10000, 10000).U16(8).U16(8);
            b.U32(static_cast<std::uint32_t>(block.size())).U32(offset);
            offset += static_cast<std::uint32_t>(block.size());
        }
        for (const std::string& block : data)
            b.Text(block);
        if (tileTableAt != nullptr)
            *tileTableAt = tableAt;
        return b.Text("Corvaine").Str();
    }

    void Level(Bytes_t& b, std::uint32_t count) const
    {
        b.U32(count).U32(0).U32(1000);
        if (version >= 4)
            b.U32(0).CText("");
    }
};

class JnxFormat : public ::testing::Test
{
protected:
    std::wstring Save(const std::string& bytes, const std::string& name = "f.jnx") const
    {
        return mScratch.Write(name, bytes);
    }

    tst::ScratchFolder_t mScratch;
};

std::vector<std::uint32_t> Indexes(const File_t& file)
{
    std::vector<std::uint32_t> indexes;
    for (const auto& level : file.Tiles())
        for (const auto& entry : level.second)
            indexes.push_back(entry.first);
    return indexes;
}

TEST_F(JnxFormat, VersionThreeWithSupplementalSevenReadsAllTilesAsMainEntriesInOrder)
{
    File_t file;
    file.Read(Save(HandMade_t().Bytes()));
    EXPECT_EQ(file.Version(), 3u);
    EXPECT_EQ(file.DrawOrder(), 30u);
    EXPECT_EQ(file.Supplemental().name, L"Alps");
    EXPECT_EQ(file.Supplemental().fourthText, L"fourth");
    EXPECT_EQ(file.Supplemental().subscriptionType, 2);
    ASSERT_EQ(file.Levels().count(5), 1u);
    EXPECT_EQ(Indexes(file), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_FALSE(file.HasIncompleteDownloads());

    // Stored size 10 reads as 12 bytes behind FF D8.
    std::vector<unsigned char> bytes;
    file.ReadImageData(file.GetTile(1), bytes);
    ASSERT_EQ(bytes.size(), 12u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    EXPECT_EQ(std::string(bytes.begin() + 2, bytes.end()), "abcdefghij");
}

TEST_F(JnxFormat, SupplementalVersionOneHasNoFourthText)
{
    HandMade_t made;
    made.supplementalVersion = 1;
    File_t file;
    file.Read(Save(made.Bytes()));
    EXPECT_EQ(file.Supplemental().thirdText, L"third");
    EXPECT_EQ(file.Supplemental().fourthText, L"");
    EXPECT_EQ(file.Supplemental().providerLayers.at(5).text1, L"a");
}

TEST_F(JnxFormat, TileRecordsGiveIndexesAndAShortListCountsOn)
{
    HandMade_t made;
    made.version = 4;
    made.supplementalVersion = 9;
    made.data = {"aa", "bb", "cc"};
    made.tileRecords = 1;
    File_t file;
    file.Read(Save(made.Bytes()));
    // One record (index 10): the two entries after it count on from 1.
    EXPECT_EQ(Indexes(file), (std::vector<std::uint32_t>{1, 2, 10}));
    EXPECT_EQ(file.GetTile(10)->info->source, "src");
    EXPECT_EQ(file.GetTile(1)->info.Get(), nullptr);
}

TEST_F(JnxFormat, TrailerIsRequiredFromVersionThreeOn)
{
    for (const std::uint32_t version : {2u, 3u, 4u})
    {
        HandMade_t made;
        made.version = version;
        std::string bytes = made.Bytes();
        bytes.replace(bytes.size() - 8, 8, "Corvainf");
        File_t file;
        const std::wstring path = Save(bytes);
        if (version < 3)
        {
            EXPECT_NO_THROW(file.Read(path));
            continue;
        }
        try
        {
            file.Read(path);
            ADD_FAILURE() << version;
        }
        catch (const InvalidFileException_t& e)
        {
            EXPECT_EQ(e.Reason(), L"Missing End of File");
            EXPECT_EQ(e.Path(), path);
        }
    }
}

TEST_F(JnxFormat, NewerVersionsAreRefusedAsFutureFiles)
{
    HandMade_t five;
    five.version = 5;
    EXPECT_THROW(File_t().Read(Save(five.Bytes(), "5.jnx")), FutureFileException_t);
    HandMade_t ten;
    ten.supplementalVersion = 10;
    try
    {
        File_t().Read(Save(ten.Bytes(), "10.jnx"));
        ADD_FAILURE();
    }
    catch (const FutureFileException_t& e)
    {
        EXPECT_EQ(e.Reason(), L"Unknown supplemental info version");
        EXPECT_FALSE(e.Path().empty());
    }
}

// One field at a time: counts, offsets, sizes and values the file cannot hold.
TEST_F(JnxFormat, DamagedFieldsAreRefusedAsInvalid)
{
    HandMade_t made;
    std::uint32_t tableAt = 0;
    const std::string good = made.Bytes(&tableAt);
    const std::uint32_t supplementalAt = 48 + 12;
    const std::uint32_t layerCountAt = supplementalAt + 4 + 5 + 9 + 6 + 2 + 7;
    struct Case_t
    {
        const char* what;
        std::uint32_t at;
        std::uint32_t value;
    };
    const Case_t cases[] = {
        {"level count beyond the file", 24, 0x10000000},
        {"level count unlike the layer count", 24, 2},
        {"north beyond the pole", 8, 0x7FFFFFFF},
        {"tile-table offset beyond the file", 48 + 4, 0xFFFFFFF0},
        {"tile count beyond the file", 48, 0x08000000},
        {"supplemental version 0", supplementalAt, 0},
        {"provider layer count beyond the file", layerCountAt, 0x20000000},
        {"tile latitude beyond the pole", tableAt, 0x50000000},
    };
    for (const Case_t& c : cases)
    {
        Bytes_t damaged(good);
        damaged.PatchU32(c.at, c.value);
        EXPECT_THROW(File_t().Read(Save(damaged.Str())), InvalidFileException_t) << c.what;
    }

    // A data block beyond the file is refused when its tile is read.
    Bytes_t damaged(good);
    damaged.PatchU32(tableAt + 24, static_cast<std::uint32_t>(good.size()) - 5);
    File_t file;
    file.Read(Save(damaged.Str()));
    std::vector<unsigned char> bytes{1};
    EXPECT_THROW(file.ReadImageData(file.GetTile(0), bytes), InvalidFileException_t);
    EXPECT_EQ(bytes, std::vector<unsigned char>{1});
}

TEST_F(JnxFormat, EveryTruncationAndByteFlipGivesOnlyJnxExceptions)
{
    HandMade_t made;
    made.version = 4;
    made.supplementalVersion = 9;
    made.tileRecords = 2;
    const std::string good = made.Bytes();
    for (std::size_t length = 0; length + 1 < good.size(); ++length)
        EXPECT_THROW(File_t().Read(Save(good.substr(0, length))), InvalidFileException_t) << length;
    for (std::size_t at = 0; at < good.size(); ++at)
    {
        std::string damaged = good;
        damaged[at] = static_cast<char>(~damaged[at]);
        try
        {
            File_t file;
            file.Read(Save(damaged));
        }
        catch (const Exception_t&)
        {
        }
    }
}

TEST_F(JnxFormat, HeaderAndLevelRecordsGrowFromVersionFour)
{
    for (const std::uint32_t version : {3u, 4u})
    {
        const std::wstring path = mScratch.W("v" + std::to_string(version) + ".jnx");
        test::Built(4, version)->WriteSkeleton(path);
        const std::string bytes =
            test::ReadFile(mScratch.Path("v" + std::to_string(version) + ".jnx"));
        // Two level records, then the supplemental version.
        const std::size_t supplementalAt = version == 3 ? 48 + 2 * 12 : 52 + 2 * 17;
        EXPECT_EQ(test::U32At(bytes, 0), version);
        EXPECT_EQ(test::U32At(bytes, supplementalAt), 9u) << version;
    }
}

TEST(JnxTileInfo, EmptyClipBoxTakesOneByte)
{
    tst::ScratchFolder_t scratch;
    const std::wstring path = scratch.W("record");
    FileWriter_t writer(4, path, FileWriter_t::eWrite);
    TileInfo_t(1, 0, "s", test::Box(10, 10, 0, 0), geo::Box_t()).Write(writer);
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(test::ReadFile(scratch.Path("record")).size(), 4u + 4 + 2 + 19 + 1);
}
} // namespace
} // namespace jnx
