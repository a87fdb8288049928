/*
 * Checks how the reader turns ranges of indexed columns into column objects and how it finds a
 * position for a column number. Each test writes a small recording, builds a FileInfo_t from it
 * and hands that to the reader, so column numbers refer to the aligned index with its padding and
 * markers, not to the pings as written. Reads append to the caller's list. A damaged header is
 * reported by an exception when a range is read, but as an unknown position when a position is
 * asked for.
 */
#include "SNR/snr_SonarRecordingReader.h"

#include "SNR/snr_BadRsdFile.h"
#include "SNR/snr_Column.h"
#include "SNR/snr_FileInfo.h"
#include "TST/tst_ScratchFolder.h"
#include "snr_TestRecording.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace snr
{
namespace
{
using snrtest::Ping_t;
using snrtest::Recording_t;

// One above 2^30; used as a latitude that must not result in a position.
constexpr std::int32_t gcBeyondPole = 0x40000001;

std::vector<std::uint32_t> Times(const ColumnList_t& columns)
{
    std::vector<std::uint32_t> times;
    for (const auto& column : columns)
        times.push_back(column->Time());
    return times;
}

// One channel with a gain table: 0, 1,000, 2,000, two markers at 3,000 and 4,000, 6,000. Indexed:
// data at 0, 1,000, 2,000, padding (2,750, 3,500), the second marker, data at 6,000.
Recording_t WithMarkers()
{
    // The pings use their time as latitude too, so a column's position shows which ping it came
    // from. State 3 makes a ping a marker, state 2 a data column.
    Recording_t recording{snrtest::Channels({1}), {}, 201};
    for (std::uint32_t time : {0u, 1000u, 2000u, 3000u, 4000u, 6000u})
        recording.pings.push_back(snrtest::Ping(1, time, time == 3000 || time == 4000 ? 3u : 2u,
                                                static_cast<std::int32_t>(time), 0));
    recording.pings.back().samples = {7, 8, 9};
    recording.pings.back().gain = 2;
    recording.channels[0].gainTable = {10, -20, 30};
    return recording;
}

// The scratch folder belongs to the single test, so recordings of the same name in different tests
// do not meet.
class ReaderTest : public ::testing::Test
{
protected:
    std::wstring Write(const std::string& name, const Recording_t& recording)
    {
        snrtest::WriteFile(folder.Path(name).string(), snrtest::RecordingBytes(recording));
        return folder.W(name);
    }

    tst::ScratchFolder_t folder;
};

TEST_F(ReaderTest, ReadsRangesOfColumns)
{
    const FileInfo_t info(Write("Markers.RSD", WithMarkers()));
    // Six pings give seven columns: the first marker is replaced by two padding columns, stepping
    // by 750 from 2,000. A third at 4,250 would lie past the marker kept at 4,000.
    ASSERT_EQ(info.ColumnCount(1), 7u);
    SonarRecordingReader_t reader(info);
    EXPECT_EQ(&reader.FileInfo(), &info);
    struct Case_t
    {
        unsigned long first, count;
        unsigned channel;
        std::vector<std::uint32_t> times; // padding columns keep the time 0
    };
    // Column numbers: 0 to 2 data, 3 and 4 padding, 5 the marker, 6 data. The count limits the
    // columns looked at, not those returned, so the marker uses up one of the three in {4, 3}.
    const std::vector<Case_t> cases = {
        {7, 1, 1, {}},           // at the count
        {0, 0, 1, {}},           // nothing asked
        {0, 3, 9, {}},           // no such channel
        {0, 2, 1, {0, 1000}},    //
        {2, 3, 1, {2000, 0, 0}}, // padding read from nowhere
        {4, 3, 1, {0, 6000}},    // the marker yields nothing: 3 asked, 2 given
        {6, 100, 1, {6000}},     // stops at the last column
        {0, ~0ul, 1, {0, 1000, 2000, 0, 0, 6000}},
    };
    for (const Case_t& c : cases)
    {
        ColumnList_t columns;
        reader.ReadColumnHeaders(c.first, c.count, c.channel, columns);
        EXPECT_EQ(Times(columns), c.times) << c.first << " " << c.count << " " << c.channel;
    }

    ColumnList_t columns;
    reader.ReadColumnHeaders(3, 1, 1, columns);
    EXPECT_FALSE(columns.front()->Position().IsKnown()) << "padding";
    // The list is not cleared between the calls: [0] is the padding, [1] the header read and [2]
    // the full read of the same column 6.
    reader.ReadColumnHeaders(6, 1, 1, columns);
    reader.ReadColumnsByIndex(6, 1, 1, columns);
    ASSERT_EQ(columns.size(), 3u) << "appended behind";
    EXPECT_EQ(columns[1]->Size(), 0u) << "header only";
    EXPECT_EQ(columns[2]->Size(), 3u);
    EXPECT_EQ(columns[2]->Sample(1), 8u);
    EXPECT_EQ(columns[2]->GainAmp(), 30) << "the gain table's entry for the column's gain byte";
    EXPECT_EQ(columns[2]->Time(), 6000u);
    EXPECT_EQ(columns[2]->Position().Value().Lat().Value(), 6000);
}

TEST_F(ReaderTest, ADamagedHeaderEndsTheRangeAndKeepsWhatCameBefore)
{
    Recording_t recording = snrtest::Pings(4, 202);
    recording.pings[2].damaged = true;
    const FileInfo_t info(Write("Damaged.RSD", recording));
    SonarRecordingReader_t reader(info);
    ColumnList_t columns;
    // Building the FileInfo_t above succeeds in spite of the damage; only reading the header
    // throws. The columns at 0 and 1,000 were appended before that and stay in the list.
    EXPECT_THROW(reader.ReadColumnHeaders(0, 4, 1, columns), BadRsdFile_t);
    EXPECT_EQ(Times(columns), (std::vector<std::uint32_t>{0, 1000}));
}

TEST_F(ReaderTest, PositionsComeFromTheFirstChannelThatHasOne)
{
    const Ping_t none = snrtest::Ping(1, 0);
    const Ping_t second = snrtest::Ping(2, 0, 2, 6, 1);
    Ping_t damaged = snrtest::Ping(1, 0, 2, 5, 1);
    damaged.damaged = true;
    struct Case_t
    {
        const char* name;
        Ping_t first, second;
        std::optional<std::int32_t> latitude;
    };
    // Only a missing position passes the search on to the second channel. A damaged header or an
    // impossible latitude in the first ends it, so the last two cases give nothing although
    // channel 2 offers latitude 6.
    const std::vector<Case_t> cases = {
        {"first wins", snrtest::Ping(1, 0, 2, 5, 1), second, 5},
        {"first has none", none, second, 6},
        {"neither has one", none, snrtest::Ping(2, 0), std::nullopt},
        {"invalid longitude alone", snrtest::Ping(1, 0, 2, 5), snrtest::Ping(2, 0), std::nullopt},
        {"damaged first", damaged, second, std::nullopt},
        {"beyond the pole first", snrtest::Ping(1, 0, 2, gcBeyondPole, 1), second, std::nullopt},
    };
    std::uint32_t date = 210;
    for (const Case_t& c : cases)
    {
        // The file name is reused, so the date has to change with each case: IndexFilePath is
        // formed from name and date, and equal ones would share a cache file.
        const FileInfo_t info(Write(
            "Position.RSD", Recording_t{snrtest::Channels({1, 2}), {c.first, c.second}, ++date}));
        SonarRecordingReader_t reader(info);
        const glo::Optional_t<geo::Position_t> position = reader.Position(0);
        ASSERT_EQ(position.IsKnown(), c.latitude.has_value()) << c.name;
        if (c.latitude.has_value())
        {
            EXPECT_EQ(position.Value().Lat().Value(), *c.latitude) << c.name;
        }
        // Both channels have one column, so 1 is already past the end; that gives an unknown
        // position, not an exception.
        EXPECT_FALSE(reader.Position(1).IsKnown()) << c.name << ": at the count";
        EXPECT_FALSE(reader.Position(5).IsKnown()) << c.name << ": beyond every count";
    }
}

TEST_F(ReaderTest, PaddingInTheFirstChannelDefersToTheSecond)
{
    // Channel 1 starts late: its columns 0 to 2 are padding.
    Recording_t recording{snrtest::Channels({1, 2}), {}, 220};
    for (std::uint32_t time : {3000u, 4500u, 6000u})
        recording.pings.push_back(snrtest::Ping(1, time, 2, 1, 1));
    for (std::uint32_t i = 0; i < 6; ++i)
        recording.pings.push_back(
            snrtest::Ping(2, i * 1000, 2, static_cast<std::int32_t>(100 + i), 1));
    const FileInfo_t info(Write("Late.RSD", recording));
    ASSERT_TRUE(info.IsPaddingColumn(1, 0));
    SonarRecordingReader_t reader(info);
    // Channel 1 has only padding at column 0, so the latitude is that of channel 2's first ping.
    // At column 3 channel 1 has its first data, and its latitude 1 wins over channel 2's 103.
    EXPECT_EQ(reader.Position(0).Value().Lat().Value(), 100);
    EXPECT_EQ(reader.Position(3).Value().Lat().Value(), 1);
}

TEST_F(ReaderTest, AMissingFileReadsNothing)
{
    const std::wstring path = Write("Gone.RSD", snrtest::Pings(3, 230));
    // Has to be built while the file exists, since it is indexed here. The reader is created after
    // the removal and then meets a known index without a file, which must yield empty results and
    // no exception.
    const FileInfo_t info(path);
    std::filesystem::remove(folder.Path("Gone.RSD"));
    SonarRecordingReader_t reader(info);
    ColumnList_t columns;
    reader.ReadColumnHeaders(0, 3, 1, columns);
    reader.ReadColumnsByIndex(0, 3, 1, columns);
    EXPECT_TRUE(columns.empty());
    EXPECT_FALSE(reader.Position(0).IsKnown());
}
} // namespace
} // namespace snr
