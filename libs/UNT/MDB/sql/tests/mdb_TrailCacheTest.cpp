#include "UNT/MDB/sql/mdb_TrailCache.h"

#include "TST/tst_ScratchFolder.h"
#include "mdb_SqlTestDb.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr std::int32_t gcTcSpan = 1 << 19;

class TrailCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mScope.Registry().RegisterFileCollection(
            boost::make_shared<mdb::SqlFileCollection_t>(SQL_DB_CLASS_NAMED_TRAILS));
    }
    void TearDown() override { EXPECT_EQ(RTE_ptrail_close_wa(&mWa), 0); }

    // A trail file holding the segments, opened for trail 1 with a buffer of the size.
    void Open(const std::string& segments, std::uint32_t bufferSize)
    {
        mdbt::SqlTestExec(mFolder.Path("t.db"),
                          mdbt::SqlTestMetadata(13, "T") + mdbt::SqlTestTrailTables() + segments);
        mScope.Add(mFolder.Path("t.db"));
        mBuffer.assign((bufferSize + 3) / 4, 0xEEEEEEEE);
        ASSERT_EQ(RTE_ptrail_open_wa(&mWa, mBuffer.data(), bufferSize, 1), 0);
    }

    // Empties the file behind the cache's back: what is answered afterwards comes from memory.
    void EmptyTheFile() { mdbt::SqlTestExec(mFolder.Path("t.db"), "DELETE FROM trail_segs;"); }

    // The answer for link 1 between nodes 1 and 2 of map 100 at the position.
    int Ask(std::int32_t lat, std::int32_t lon, std::uint32_t link = 1, std::uint32_t a = 1,
            std::uint32_t b = 2)
    {
        std::uint8_t answer = 0xEE;
        const int status = RTE_ptrail_adj_is_ptrail(&mWa, 100, a, b, link, lat, lon, &answer);
        EXPECT_EQ(status, 0);
        return status == 0 ? answer : -status;
    }

    std::uint32_t Arena(std::uint32_t at) const
    {
        std::uint32_t value;
        std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(mBuffer.data()) + at, 4);
        return value;
    }

    tst::ScratchFolder_t mFolder;
    mdbt::SqlTestRegistryScope_t mScope;
    std::vector<std::uint32_t> mBuffer;
    RTE_ptrail_wa_type mWa{};
};

TEST_F(TrailCacheTest, TilesRoundTheirCornersDown)
{
    // Tile edges are both included in a tile's query: the second origin lies above the first
    // tile's north edge.
    Open(mdbt::SqlTestSeg(1, 100, 1, 1, 2, -1, 1000) + mdbt::SqlTestSeg(1, 100, 2, 3, 4, 1, 1000) +
             mdbt::SqlTestSeg(2, 100, 3, 1, 2, -1, 1000),
         4096);
    EXPECT_EQ(Ask(-1, 1000), 1);
    EXPECT_EQ(Arena(RTE_PTRAIL_HEADER_SIZE), static_cast<std::uint32_t>(-gcTcSpan));
    EXPECT_EQ(Ask(-1, 1000, 2, 3, 4), 0);
    EXPECT_EQ(Ask(0, 1000, 2, 3, 4), 1);
    EXPECT_EQ(Ask(0, 1000), 0);
    // The other trail's segment is no part of this one.
    EXPECT_EQ(Ask(-1, 1000, 3), 0);
    // Reversed nodes, another map, another link.
    EXPECT_EQ(Ask(-gcTcSpan, 0, 1, 2, 1), 1);
    std::uint8_t answer = 1;
    EXPECT_EQ(RTE_ptrail_adj_is_ptrail(&mWa, 101, 1, 2, 1, -1, 1000, &answer), 0);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(Ask(-1, 1000, 1, 1, 3), 0);
}

TEST_F(TrailCacheTest, OneQueryServesEveryQuestionInItsTile)
{
    Open(mdbt::SqlTestSeg(1, 100, 1, 1, 2, 100, 100) + mdbt::SqlTestSeg(1, 100, 2, 2, 3, 200, 200),
         4096);
    EXPECT_EQ(Ask(100, 100), 1);
    EmptyTheFile();
    EXPECT_EQ(Ask(gcTcSpan - 1, gcTcSpan - 1, 2, 3, 2), 1);
    EXPECT_EQ(Ask(gcTcSpan, 100), 0);
}

TEST_F(TrailCacheTest, TheOldestOfThreeTilesMakesRoomAndTheRestStayPacked)
{
    std::string segments;
    for (int tile = 0; tile < 4; ++tile)
        segments += mdbt::SqlTestSeg(1, 100, 1, 1, 2, 100, tile * gcTcSpan + 100);
    Open(segments, RTE_PTRAIL_HEADER_SIZE + 3 * (RTE_PTRAIL_TILE_HEAD_SIZE + 16));
    const auto at = [](int tile) { return tile * gcTcSpan + 5; };
    EXPECT_EQ(Ask(5, at(0)), 1);
    EXPECT_EQ(Ask(5, at(1)), 1);
    EXPECT_EQ(Ask(5, at(2)), 1);
    EXPECT_EQ(Ask(5, at(0)), 1);
    EXPECT_EQ(Ask(5, at(3)), 1);
    EmptyTheFile();
    EXPECT_EQ(Ask(5, at(0)), 1);
    EXPECT_EQ(Ask(5, at(2)), 1);
    EXPECT_EQ(Ask(5, at(3)), 1);
    // Tiles 0, 2 and 3 lie packed in that order behind the header.
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(mBuffer.data())[8], 3);
    for (std::uint32_t index = 0; index < 3; ++index)
    {
        const std::uint32_t tile = Arena(12 + 4 * index);
        EXPECT_EQ(tile, RTE_PTRAIL_HEADER_SIZE + index * 36) << index;
        EXPECT_EQ(Arena(tile + 4), static_cast<std::uint32_t>(at(index == 0 ? 0 : index + 1) - 5));
        EXPECT_EQ(Arena(tile + 16), tile + 20) << index;
    }
    // The evicted tile is fetched again, from the emptied file.
    EXPECT_EQ(Ask(5, at(1)), 0);
}

TEST_F(TrailCacheTest, ATileKeepsTheRecordsThatFit)
{
    Open(mdbt::SqlTestSeg(1, 100, 3, 1, 2, 10, 10) + mdbt::SqlTestSeg(1, 100, 1, 1, 2, 10, 10) +
             mdbt::SqlTestSeg(1, 100, 2, 1, 2, 10, 10),
         RTE_PTRAIL_HEADER_SIZE + RTE_PTRAIL_TILE_HEAD_SIZE + 2 * 16 + 15);
    EXPECT_EQ(Ask(10, 10, 1), 1);
    EXPECT_EQ(Ask(10, 10, 2), 1);
    EXPECT_EQ(Ask(10, 10, 3), 0);
}

TEST_F(TrailCacheTest, TheLastTileBeforeTheMeridianReachesIt)
{
    Open(mdbt::SqlTestSeg(1, 100, 1, 1, 2, 10, 2147483000) +
             mdbt::SqlTestSeg(1, 100, 2, 1, 2, 10, -2147483647 - 1),
         4096);
    EXPECT_EQ(Ask(10, 2147483647), 1);
    EXPECT_EQ(Ask(10, -2147483647 - 1, 2), 1);
}

TEST_F(TrailCacheTest, AHeaderOnlyBufferHasNoRoomForATile)
{
    Open(mdbt::SqlTestSeg(1, 100, 1, 1, 2, 10, 10), RTE_PTRAIL_HEADER_SIZE);
    std::uint8_t answer = 1;
    EXPECT_EQ(RTE_ptrail_adj_is_ptrail(&mWa, 100, 1, 2, 1, 10, 10, &answer), 1);
    EXPECT_EQ(answer, 0);
}

TEST_F(TrailCacheTest, OpeningNeedsATrailABufferAndTrailFiles)
{
    std::uint32_t buffer[300];
    EXPECT_EQ(RTE_ptrail_open_wa(&mWa, buffer, sizeof buffer, 0), 1);
    EXPECT_EQ(mWa.trails.count, 0);
    EXPECT_EQ(RTE_ptrail_open_wa(&mWa, nullptr, 2000, 1), 1);
    EXPECT_EQ(RTE_ptrail_open_wa(&mWa, buffer, RTE_PTRAIL_HEADER_SIZE - 1, 1), 1);
    EXPECT_EQ(RTE_ptrail_open_wa(&mWa, buffer, RTE_PTRAIL_HEADER_SIZE, 1), 3);
}

TEST_F(TrailCacheTest, TheTileQueryNeedsAnOpenSlotAndRecords)
{
    Open(mdbt::SqlTestSeg(1, 100, 1, 1, 2, 10, 10) + mdbt::SqlTestSeg(1, 100, 2, 1, 2, 20, 20),
         4096);
    const MDB_bbox_type box{100, 100, 0, 0};
    MDB_trail_adj_type records[2] = {};
    std::uint32_t count = 9;
    ASSERT_EQ(MDB_find_trail_adjs(&mWa.trails, &box, 1, records, 2, &count), 0);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(records[1].link_id, 2u);
    EXPECT_EQ(records[1].org_node_id, 1u);
    EXPECT_EQ(MDB_find_trail_adjs(&mWa.trails, &box, 1u << 24 | 1, records, 2, &count), 1);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(MDB_find_trail_adjs(&mWa.trails, &box, 1, nullptr, 2, &count), 1);
}
} // namespace
