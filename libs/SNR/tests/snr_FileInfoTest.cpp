/*
 * Opens complete recordings written to a scratch folder and checks the index, the gains and the
 * cache file that opening leaves behind. A test builds a recording from a list of pings, writes
 * it, opens it and then compares the answers or the cache bytes. Since a cache is named after
 * recording and date, later openings of the same pair in a test read what earlier ones wrote.
 */
#include "SNR/snr_FileInfo.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "SNR/snr_BadRsdFile.h"
#include "SNR/snr_IndexFile.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FileOperations.h"
#include "snr_TestRecording.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace snr
{
namespace
{
using snrtest::Bytes_t;
using snrtest::Ping_t;
using snrtest::Recording_t;

std::string Narrow(const std::wstring& path)
{
    return glo::Utf8(path);
}

// A missing file gives an empty string, so a test that needs the file must check for that.
std::string ReadFile(const std::wstring& path)
{
    std::ifstream in(Narrow(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole content, so a shorter cache leaves no old bytes at its end.
void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    std::ofstream(Narrow(path), std::ios::binary | std::ios::trunc) << bytes;
}

// The program has one cache folder: each test names its recordings and dates apart.
class FileInfoTest : public ::testing::Test
{
protected:
    std::wstring Write(const std::string& name, const Recording_t& recording)
    {
        return Write(name, snrtest::RecordingBytes(recording));
    }
    std::wstring Write(const std::string& name, const Bytes_t& bytes)
    {
        snrtest::WriteFile(folder.Path(name).string(), bytes);
        return folder.W(name);
    }
    // The date must be the one stored in the recording, or the path names a cache that is never
    // written.
    std::wstring Cache(const std::string& name, std::uint32_t date)
    {
        return IndexFilePath(folder.W(name), date);
    }

    tst::ScratchFolder_t folder;
};

TEST_F(FileInfoTest, IndexesAlternatingChannelsInFileOrder)
{
    // The pings alternate between the channels, starting with channel 2, so file order and channel
    // order differ.
    Recording_t recording{snrtest::Channels({1, 2, 3}), {}, 101};
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        recording.pings.push_back(snrtest::Ping(2, i * 1000));
        recording.pings.push_back(snrtest::Ping(1, i * 1000 + 500));
    }
    const Bytes_t bytes = snrtest::RecordingBytes(recording);
    const FileInfo_t info(Write("Alternating.RSD", bytes));
    EXPECT_TRUE(info.ContainsChannel(1));
    EXPECT_FALSE(info.ContainsChannel(3)) << "described, but without chunks";
    EXPECT_EQ(info.ColumnCount(3), 0u);
    EXPECT_EQ(info.ColumnCount(1), 3u);
    EXPECT_EQ(info.ColumnCount(2), 3u);
    // Six chunks of equal size follow the header region of 20,480 bytes, so one chunk is a sixth
    // of the rest.
    const auto chunk = static_cast<std::uint32_t>(bytes.size() - 20480) / 6;
    // A chunk is its header, 100 data bytes and a 12-byte footer. What remains is the header's
    // size, and the indexed offset points just behind it, at the data.
    const std::uint32_t header = chunk - 100 - 12;
    for (std::uint32_t column = 0; column < 3; ++column)
    {
        // Channel 2 has the chunks 0, 2 and 4 of the file, channel 1 the chunks 1, 3 and 5.
        EXPECT_EQ(info.GetOffset(2, column), 20480 + 2 * column * chunk + header);
        EXPECT_EQ(info.GetOffset(1, column), 20480 + (2 * column + 1) * chunk + header);
        EXPECT_EQ(info.Time(column, 1), column * 1000 + 500);
        EXPECT_TRUE(info.IsDataColumn(1, column));
        EXPECT_EQ(info.GetDataSize(1, column), 100u);
    }
    std::list<std::uint32_t> channels;
    info.GetChannels(channels);
    EXPECT_EQ(channels, (std::list<std::uint32_t>{1, 2}));
    EXPECT_EQ(info.RecordingDate().Get(), 101);
    EXPECT_EQ(Cache("Alternating.RSD", 101), SonarIndexPath() + L"Alternating_101");
    EXPECT_TRUE(win::FileExists(Cache("Alternating.RSD", 101)));
}

TEST_F(FileInfoTest, ReadsTheCacheOnTheSecondOpening)
{
    Recording_t recording = snrtest::Pings(4, 102);
    // Millimetres: the index reports 7.25 m.
    recording.pings[1].drawnBottomDepth = 7250;
    const std::wstring path = Write("Twice.RSD", recording);
    const FileInfo_t first(path);
    EXPECT_DOUBLE_EQ(first.GetMaxDepth(), 7.25);
    const std::wstring cache = Cache("Twice.RSD", 102);
    const std::string written = ReadFile(cache);
    ASSERT_FALSE(written.empty());

    // Another depth in the cache proves that it is read; the bytes stay as they are.
    std::string marked = written;
    // The depth takes the 8 bytes behind the version. The length is passed explicitly because the
    // text would otherwise end at its first zero byte.
    marked.replace(4, 8, std::string("\0\0\0\0\0\0\x22\x40", 8)); // 9.0
    WriteBytes(cache, marked);
    const FileInfo_t second(path);
    EXPECT_DOUBLE_EQ(second.GetMaxDepth(), 9.0);
    EXPECT_EQ(ReadFile(cache), marked);
    // The maximum depth takes no part in the comparison: 9.0 and 7.25 still count as the same
    // recording.
    EXPECT_TRUE(second == first);
    for (std::uint32_t column = 0; column < 4; ++column)
        EXPECT_EQ(second.GetOffset(1, column), first.GetOffset(1, column));

    // Version 3, or a cache whose offsets lie outside the recording: indexed again.
    for (const std::string& stale :
         {std::string("\3", 1) + written.substr(1),
          written.substr(0, 21) + std::string("\1\0\0\0\0\0\1\0\0\0\0\0", 12)})
    {
        // The second stale cache keeps a valid 21-byte header and adds one record: channel 1,
        // offset 65,536, time 0. This small recording ends before that offset.
        WriteBytes(cache, stale);
        const FileInfo_t again(path);
        EXPECT_DOUBLE_EQ(again.GetMaxDepth(), 7.25);
        // Indexing again also replaces the stale cache, with the same bytes as the first time.
        EXPECT_EQ(ReadFile(cache), written);
    }
}

TEST_F(FileInfoTest, CachesTheCommonDataSizeWhenAllChunksShareIt)
{
    Recording_t recording = snrtest::Pings(3, 103);
    for (Ping_t& ping : recording.pings)
        ping.dataSize = 1000;
    const FileInfo_t uniform(Write("Uniform.RSD", recording));
    std::string cache = ReadFile(Cache("Uniform.RSD", 103));
    // 4 bytes of version, 8 of depth, 1 flag and 8 for the common size make 21; each record then
    // takes 12 bytes.
    ASSERT_EQ(cache.size(), 21u + 3 * 12);
    // The flag 1, then 1,000 as e8 03 00 00, then the mark that the size is known and three zeros.
    EXPECT_EQ(cache.substr(12, 9), std::string("\1\xe8\3\0\0\1\0\0\0", 9));
    EXPECT_EQ(uniform.GetDataSize(1, 2), 1000u);

    recording.pings[1].dataSize = 1004;
    const FileInfo_t mixed(Write("Mixed.RSD", recording));
    cache = ReadFile(Cache("Mixed.RSD", 103));
    // Without a common size the header ends after the flag, and each record carries 4 more bytes
    // for its own size.
    ASSERT_EQ(cache.size(), 13u + 3 * 16);
    EXPECT_EQ(cache[12], '\0');
    EXPECT_EQ(mixed.GetDataSize(1, 1), 1004u);
    EXPECT_EQ(mixed.GetDataSize(1, 2), 1000u);
}

TEST_F(FileInfoTest, AlignsChannelsAndSkipsOtherStates)
{
    Recording_t recording{snrtest::Channels({1, 2}), {}, 104};
    // The fourth ping has state 3 and becomes a gap marker at 3,000; the others are data.
    for (std::uint32_t i = 0; i < 6; ++i)
        recording.pings.push_back(snrtest::Ping(1, i * 1000, i == 3 ? 3u : 2u));
    // This ping would end channel 1 at 7,000 if it were indexed, and channel 2 would then be
    // padded to match.
    recording.pings.push_back(snrtest::Ping(1, 7000, 1));
    recording.pings.push_back(snrtest::Ping(2, 3000));
    recording.pings.push_back(snrtest::Ping(2, 4500));
    recording.pings.push_back(snrtest::Ping(2, 6000));
    const FileInfo_t info(Write("Aligned.RSD", recording));
    // Channel 1: the marker at 3,000 becomes padding at 2,750 and 3,500, and one padding
    // column at 5,000 follows its end (channel 2 ends at 6,000); state 1 is no column.
    ASSERT_EQ(info.ColumnCount(1), 8u);
    EXPECT_TRUE(info.IsPaddingColumn(1, 3));
    EXPECT_EQ(info.Time(4, 1), 3500u);
    // Padding has no chunk behind it, so its offset is 0.
    EXPECT_EQ(info.GetOffset(1, 3), 0u);
    EXPECT_TRUE(info.IsPaddingColumn(1, 7));
    EXPECT_EQ(info.TotalTime(1), 5000u);
    // Channel 2 starts late: three padding columns at 2,000, 3,000 and 4,000.
    ASSERT_EQ(info.ColumnCount(2), 6u);
    EXPECT_TRUE(info.IsPaddingColumn(2, 0));
    EXPECT_EQ(info.Time(2, 2), 4000u);
    EXPECT_TRUE(info.IsDataColumn(2, 3));
}

TEST_F(FileInfoTest, ADamagedColumnHeaderCostsOnlyItsDepth)
{
    Recording_t recording = snrtest::Pings(4, 105);
    // The damaged ping carries by far the greatest depth. Had it been counted, the maximum would
    // be 90 m instead of 4 m, while the ping still stays a data column.
    recording.pings[1].damaged = true;
    recording.pings[1].drawnBottomDepth = 90000;
    recording.pings[2].drawnBottomDepth = 3000;
    recording.pings[3].drawnBottomDepth = 4000; // the last chunk, ending at the end
    const FileInfo_t info(Write("Damaged.RSD", recording));
    EXPECT_EQ(info.ColumnCount(1), 4u);
    EXPECT_TRUE(info.IsDataColumn(1, 1));
    EXPECT_DOUBLE_EQ(info.GetMaxDepth(), 4.0);
}

TEST_F(FileInfoTest, DamagedRecordingsRaiseAndCacheNothing)
{
    const Bytes_t good = snrtest::RecordingBytes(snrtest::Pings(3, 106));
    Bytes_t middle = good;
    // The three chunks are equally long, so a third of the chunk area leads to the second one; the
    // flipped byte is the second of its header.
    middle[20480 + (good.size() - 20480) / 3 + 1] ^= 0xFF; // the second chunk's header
    // Three bytes are too few for a chunk, and a rest that is no chunk makes the whole recording
    // invalid.
    Bytes_t trailing = snrtest::Cat({good, Bytes_t{1, 2, 3}});
    Bytes_t header = good;
    header[1] ^= 0xFF;
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, Bytes_t>>{
             {"Middle.RSD", middle}, {"Trailing.RSD", trailing}, {"Header.RSD", header}})
    {
        EXPECT_THROW(FileInfo_t(Write(name, bytes)), BadRsdFile_t) << name;
        // No cache may be left after a failed opening, or the next one could accept a partial
        // index.
        EXPECT_FALSE(win::FileExists(Cache(name, 106))) << name;
    }
    EXPECT_THROW(FileInfo_t(folder.W("Missing.RSD")), glo::Exception_t);
}

TEST_F(FileInfoTest, ARecordingWithoutChannelsHasAnEmptyIndex)
{
    const FileInfo_t info(Write("Empty.RSD", Recording_t{{}, {}, 107}));
    // Channel 0 is the answer for an empty index, and queries with it give 0 instead of an
    // exception.
    EXPECT_EQ(info.LongestChannel(), 0u);
    EXPECT_EQ(info.ColumnCount(0), 0u);
    EXPECT_EQ(info.TotalTime(0), 0u);
    EXPECT_EQ(info.GainAmp(1, 0), 0);
    EXPECT_EQ(info.ChannelFrequency(1), 0u);
}

TEST_F(FileInfoTest, AChannelCountBeyondTheDescriptionsIsNotWalked)
{
    // One description, but a count of 2^32 - 1: opening must not try every index.
    using namespace snrtest;
    Channel_t channel;
    channel.gainTable = {4};
    const Bytes_t chunks = PingChunk(Ping(1, 0, 2, 5, 6));
    channel.firstChunkOffset = gcHeaderRegion;
    const Bytes_t information =
        Message({Field(0, Le(0, 2)), Field(1, Le(0, 4)), Field(2, Le(0, 2)), Field(3, Le(111, 4))});
    // The header is put together by hand to carry the false count, and its checksum is computed
    // afterwards, so it matches and the count is the one thing out of order.
    const Bytes_t header =
        WithCrc(Message({Field(0, Le(gcFileMagic, 4)), Field(1, Le(0, 2)),
                         Field(2, Le(0xFFFFFFFF, 4)), Field(3, Le(16, 1)), Field(5, information),
                         Field(6, Cat({Uleb(1), ChannelInformation(channel)}))}));
    const FileInfo_t info(Write("Counted.RSD", Cat({HeaderRegion(header), chunks})));
    EXPECT_EQ(info.ColumnCount(1), 1u);
    EXPECT_EQ(info.GainAmp(1, 0), 4);
    // The count claims a second channel, but without a description its gain is 0.
    EXPECT_EQ(info.GainAmp(2, 0), 0);
}

TEST_F(FileInfoTest, GainsComeFromTheChannelDescriptions)
{
    Recording_t recording = snrtest::Pings(1, 108);
    recording.channels[0].gainTable = {10, -20, 30};
    const FileInfo_t info(Write("Gains.RSD", recording));
    // Gains are signed, and the offset is a position in the channel's table counted from 0.
    EXPECT_EQ(info.GainAmp(1, 1), -20);
    EXPECT_EQ(info.GainAmp(1, 3), 0) << "beyond the table";
    EXPECT_EQ(info.GainAmp(2, 0), 0) << "no description";
}

TEST_F(FileInfoTest, EqualityIgnoresPathsAndResetKeepsWhatItHeld)
{
    const Bytes_t bytes = snrtest::RecordingBytes(snrtest::Pings(3, 109));
    const FileInfo_t a(Write("CopyA.RSD", bytes));
    FileInfo_t b(Write("CopyB.RSD", bytes));
    EXPECT_TRUE(a == b);
    // Same pings but another date, whereas the next recording has the same date and one ping more:
    // either difference is enough.
    const FileInfo_t other(Write("Other.RSD", snrtest::Pings(3, 110)));
    EXPECT_FALSE(a == other);
    const FileInfo_t longer(Write("Longer.RSD", snrtest::Pings(4, 109)));
    EXPECT_FALSE(a == longer);

    // A failed reset must leave the previous recording in place, path included.
    EXPECT_THROW(b.Reset(folder.W("Missing.RSD")), glo::Exception_t);
    EXPECT_EQ(b.FilePath(), folder.W("CopyB.RSD"));
    b.Reset(folder.W("Other.RSD"));
    EXPECT_TRUE(b == other);
    FileInfo_t empty;
    // The death test runs the query in a child process, so this object is unharmed and can still
    // be given a recording below.
    EXPECT_DEATH(empty.LongestChannel(), "") << "a query without a recording";
    empty.Reset(folder.W("CopyA.RSD"));
    EXPECT_TRUE(empty == a);
}
} // namespace
} // namespace snr
