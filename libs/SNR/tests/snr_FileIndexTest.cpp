/*
 * Checks the column index on hand-made entries: how channels are padded so that they line up in
 * time, how a common data size is tracked, and how queries answer or refuse. Most alignment tests
 * write channels as short lists of kind and time, run the filler step once and compare the
 * resulting list.
 */
#include "SNR/snr_FileIndex.h"

#include "GLO/glo_Exception.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace snr
{
namespace
{
// One entry a column: a time, and 'G' for a gap marker, 'P' for padding, 'D' for data.
struct IndexColumn_t
{
    char kind;
    std::uint32_t time;
    bool operator==(const IndexColumn_t& other) const
    {
        return kind == other.kind && time == other.time;
    }
};

std::ostream& operator<<(std::ostream& out, const IndexColumn_t& column)
{
    return out << column.kind << column.time;
}

// The offset is derived from the time and is never 0 for the times used here, so a query's answer
// can be traced to its entry: time 100 lies at 30,100.
FileIndexEntry_t Chunk(char kind, std::uint32_t time, std::uint32_t size = 1000)
{
    return FileIndexEntry_t(30000 + time, time, size, kind == 'G' ? GapColumn : DataColumn);
}

// A channel missing from the index makes at() throw, so the test fails instead of comparing an
// empty list.
std::vector<IndexColumn_t> Columns(const FileIndex_t& index, std::uint32_t channel)
{
    std::vector<IndexColumn_t> columns;
    for (const FileIndexEntry_t& entry : index.Channels().at(channel))
        columns.push_back({entry.Type() == PaddingColumn ? 'P'
                           : entry.Type() == GapColumn   ? 'G'
                                                         : 'D',
                           entry.Time()});
    return columns;
}

// The first list becomes channel 1, the second channel 2. All chunks must be appended before the
// filler step, because the end of one channel is padded by comparing it with the others.
FileIndex_t Aligned(const std::vector<std::vector<IndexColumn_t>>& channels)
{
    FileIndex_t index;
    for (std::uint32_t id = 0; id < channels.size(); ++id)
        for (const IndexColumn_t& column : channels[id])
            index.Append(id + 1, Chunk(column.kind, column.time));
    index.AddFillerColumns();
    return index;
}

struct PaddingCase_t
{
    const char* name;
    std::vector<IndexColumn_t> in;
    std::vector<IndexColumn_t> out;
};

TEST(FileIndex, PadsOneChannelAsTheExamplesShow)
{
    // In the late start, 3,000 ms between first and last ping over 3 entries give a step of 1,000,
    // and 3,000 / 1,000 gives three padding columns. In the filled gap, the marker at 10,000 is
    // the fifth entry, so the step is 10,000 / 5 = 2,000; padding runs from 7,500 + 2,000 up to
    // and including the next ping's time.
    const std::vector<PaddingCase_t> cases = {
        {"late start",
         {{'D', 3000}, {'D', 4500}, {'D', 6000}},
         {{'P', 2000}, {'P', 3000}, {'P', 4000}, {'D', 3000}, {'D', 4500}, {'D', 6000}}},
        {"start not late enough",
         {{'D', 2000}, {'D', 3500}, {'D', 5000}},
         {{'D', 2000}, {'D', 3500}, {'D', 5000}}},
        {"gap filled",
         {{'D', 0}, {'D', 2500}, {'D', 5000}, {'D', 7500}, {'G', 10000}, {'D', 15500}},
         {{'D', 0},
          {'D', 2500},
          {'D', 5000},
          {'D', 7500},
          {'P', 9500},
          {'P', 11500},
          {'P', 13500},
          {'P', 15500},
          {'D', 15500}}},
        {"two markers in a row: the second stays",
         {{'D', 0}, {'D', 1000}, {'D', 2000}, {'G', 3000}, {'G', 4000}, {'D', 6000}},
         {{'D', 0}, {'D', 1000}, {'D', 2000}, {'P', 2750}, {'P', 3500}, {'G', 4000}, {'D', 6000}}},
        {"leading and trailing markers removed",
         {{'G', 0}, {'G', 500}, {'D', 1000}, {'D', 2000}, {'G', 3000}},
         {{'D', 1000}, {'D', 2000}}},
    };
    // With a single channel no other one ends later, so no padding at the end mixes into these
    // results. For the two markers the step is 3,000 / 4 = 750, and a third column at 4,250 would
    // pass the second marker at 4,000.
    for (const PaddingCase_t& c : cases)
        EXPECT_EQ(Columns(Aligned({c.in}), 1), c.out) << c.name;
}

TEST(FileIndex, GapSumsRunOnAcrossChannels)
{
    // Channel 1 leaves a sum of 5,000 over 2 entries, so channel 2's marker averages
    // (5,000 + 2,000) / 5 = 1,400, not its own 2,000 / 3.
    const FileIndex_t index =
        Aligned({{{'D', 0}, {'D', 5000}}, {{'D', 0}, {'D', 1000}, {'G', 2000}, {'D', 6000}}});
    EXPECT_EQ(Columns(index, 2),
              (std::vector<IndexColumn_t>{
                  {'D', 0}, {'D', 1000}, {'P', 2400}, {'P', 3800}, {'P', 5200}, {'D', 6000}}));
}

TEST(FileIndex, PadsTheEndOfChannelsThatStopEarly)
{
    // 27 pings ending at 54,000 have an average step of 2,000. Channel 1 ends 6,000 later, which
    // gives three padding columns.
    std::vector<IndexColumn_t> b;
    for (std::uint32_t time = 0; time <= 50000; time += 2000)
        b.push_back({'D', time});
    b.push_back({'D', 54000});
    ASSERT_EQ(b.size(), 27u);
    const FileIndex_t index = Aligned({{{'D', 0}, {'D', 60000}}, b});
    EXPECT_EQ(index.ColumnCount(1), 2u);
    ASSERT_EQ(index.ColumnCount(2), 30u);
    EXPECT_EQ(Columns(index, 2).back(), (IndexColumn_t{'P', 58000}));
    // The first padding column repeats the time of the last ping; the others follow at 56,000 and
    // 58,000.
    EXPECT_EQ(Columns(index, 2)[27], (IndexColumn_t{'P', 54000}));
    EXPECT_EQ(index.TotalTime(2), 58000u);
}

TEST(FileIndex, DropsChannelsOfGapMarkersOnly)
{
    // Markers at the edges are removed, which empties channel 1; the channel itself must then go
    // too, not stay with 0 columns.
    const FileIndex_t index = Aligned({{{'G', 0}, {'G', 100}}, {{'D', 0}, {'D', 100}}});
    EXPECT_FALSE(index.ContainsChannel(1));
    EXPECT_EQ(index.ColumnCount(1), 0u);
    EXPECT_EQ(index.ColumnCount(2), 2u);
}

TEST(FileIndex, CapsThePaddingOfAHugeTimeJump)
{
    // An average step of 1 ms in front of a start near 2^32 ms would ask for billions.
    const FileIndex_t index = Aligned({{{'D', 0xF0000000}, {'D', 0xF0000002}, {'D', 0xF0000004}}});
    EXPECT_EQ(index.ColumnCount(1), 3u + gcMaxPaddingColumns);
    EXPECT_TRUE(index.IsPaddingColumn(1, 0));
    // The padding stands in front, so the number after the last padding column is the first ping.
    EXPECT_EQ(index.Time(gcMaxPaddingColumns, 1), 0xF0000000u);
}

TEST(FileIndex, KeepsTheCommonDataSizeWhileAllChunksShareIt)
{
    FileIndex_t index;
    EXPECT_TRUE(index.UniformSize());
    EXPECT_FALSE(index.CommonDataSize().IsKnown());
    // Gap markers count towards the common size like pings do.
    index.Append(1, Chunk('D', 0, 1000));
    index.Append(2, Chunk('G', 10, 1000));
    EXPECT_TRUE(index.UniformSize());
    EXPECT_EQ(index.GetDataSize(7, 99), 1000u) << "a common size answers whatever is asked";
    // One different size ends the common size for good: the next chunk is back at 1,000, but the
    // index stays mixed.
    index.Append(1, Chunk('D', 20, 1004));
    index.Append(1, Chunk('D', 30, 1000));
    EXPECT_FALSE(index.UniformSize());
    EXPECT_FALSE(index.CommonDataSize().IsKnown());
    // Sizes are now answered per column, so channel and column matter again.
    EXPECT_EQ(index.GetDataSize(1, 1), 1004u);
    index.AddFillerColumns();
    EXPECT_FALSE(index.UniformSize()) << "padding changes neither";
}

TEST(FileIndex, QueriesRefuseUnknownChannelsAndColumns)
{
    FileIndex_t index;
    index.Append(5, Chunk('D', 0, 10));
    index.Append(5, Chunk('D', 100, 20));
    EXPECT_THROW(index.GetOffset(4, 0), glo::OutOfRange_t);
    // For a column past the end, offset and size queries raise the standard exception, while kind
    // and time queries raise the library's own.
    EXPECT_THROW(index.GetOffset(5, 2), std::out_of_range);
    EXPECT_THROW(index.GetDataSize(4, 0), glo::OutOfRange_t);
    EXPECT_THROW(index.GetDataSize(5, 2), std::out_of_range);
    EXPECT_THROW(index.IsPaddingColumn(5, 2), glo::OutOfRange_t);
    EXPECT_THROW(index.IsDataColumn(5, 2), glo::OutOfRange_t);
    EXPECT_THROW(index.Time(2, 5), glo::OutOfRange_t);
    try
    {
        // Time takes the column before the channel, the reverse of the other queries. Channel 1
        // does not exist here, which is why the swap is noticed.
        index.Time(5, 1); // column and channel swapped
        FAIL();
    }
    catch (const glo::OutOfRange_t& e)
    {
        EXPECT_STREQ(e.what(), "Channel ID does not exist");
    }
    EXPECT_EQ(index.Time(1, 5), 100u);
    // The total time is the last column's time, and an unknown channel gives 0 instead of an
    // exception.
    EXPECT_EQ(index.TotalTime(5), 100u);
    EXPECT_EQ(index.TotalTime(4), 0u);
    EXPECT_EQ(index.GetOffset(5, 1), 30100u);
}

TEST(FileIndex, LongestChannelIsTheLowestOfTheLongest)
{
    FileIndex_t index;
    EXPECT_EQ(index.LongestChannel(), 0u);
    // Channels 7 and 9 tie at 12 columns, and 9 is appended first, so the answer 7 cannot come
    // from the order of insertion.
    const std::vector<std::pair<std::uint32_t, int>> counts = {{3, 10}, {9, 12}, {7, 12}};
    for (const auto& [channel, count] : counts)
        for (int i = 0; i < count; ++i)
            index.Append(channel, Chunk('D', static_cast<std::uint32_t>(i)));
    EXPECT_EQ(index.LongestChannel(), 7u);
    std::list<std::uint32_t> channels = {42};
    index.GetChannels(channels);
    // The channels are appended in ascending order; what the list held before stays in front.
    EXPECT_EQ(channels, (std::list<std::uint32_t>{42, 3, 7, 9}));
}
} // namespace
} // namespace snr
