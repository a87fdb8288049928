/*
 * Pins down the index cache format from both sides: the exact bytes for a hand-built index, the
 * round trip through a file, and the files that reading must refuse. One sample index feeds the
 * first three tests, and a single varying data size in it switches between the layout with one
 * shared size and the layout with a size per record. The expected bytes are assembled from
 * little-endian pieces rather than taken from the writer, so a change of format shows up here. The
 * last test covers the cache file's place and name.
 */
#include "SNR/snr_IndexFile.h"

#include "GLO/glo_String.h"
#include "TST/tst_LeBytes.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace snr
{
namespace
{
// Passed to ReadIndexFile as the recording's length, which bounds the offsets and the number of
// records; no recording of this length is written.
constexpr std::uint64_t gcRecordingSize = 100000;

std::string Le32(std::uint32_t value)
{
    return tst::LeBytes_t().U32(value).Str();
}

std::string Le64(double value)
{
    return tst::LeBytes_t().F64(value).Str();
}

// Two channels; one gap marker, padding after the alignment.
FileIndex_t Sample(std::uint32_t oddSize)
{
    // Only one data column takes oddSize: 1000 makes all data sizes equal, 1004 makes them differ.
    FileIndex_t index;
    index.Append(2, FileIndexEntry_t(20500, 0, 1000, DataColumn));
    index.Append(1, FileIndexEntry_t(21600, 0, 1000, DataColumn));
    index.Append(2, FileIndexEntry_t(22700, 100, oddSize, DataColumn));
    index.Append(2, FileIndexEntry_t(23800, 200, 1000, GapColumn));
    index.Append(2, FileIndexEntry_t(24900, 300, 1000, GapColumn));
    index.Append(2, FileIndexEntry_t(26000, 600, 1000, DataColumn));
    index.NoteDrawnBottomDepth(12.5);
    // Has to follow the appends, since it works on the whole channel: channel 2 goes from five
    // entries to eight.
    index.AddFillerColumns();
    return index;
}

TEST(IndexFile, WritesBothLayoutsByteForByte)
{
    // Channel 2 after alignment: the first marker becomes four padding columns (average
    // 200 / 4), the second stays in place.
    struct Record_t
    {
        std::uint32_t channel, offset, time, size;
    };
    // Channel 1 comes first although channel 2 was appended first. Padding has offset 0 and size
    // 0, and its times step by 50 from the data at 100 up to the kept marker at 300.
    const std::vector<Record_t> records = {
        {1, 21600, 0, 1000}, {2, 20500, 0, 1000},   {2, 22700, 100, 1004},
        {2, 0, 150, 0},      {2, 0, 200, 0},        {2, 0, 250, 0},
        {2, 0, 300, 0},      {2, 24900, 300, 1000}, {2, 26000, 600, 1000}};
    // The shared size sits in a 21-byte head, so a record needs 12 bytes. Padding's size 0 does
    // not rule this layout out.
    std::string uniform = Le32(4) + Le64(12.5) + '\1' + Le32(1000) + '\1' + std::string(3, '\0');
    // Here the head ends after 13 bytes, and each record carries its own size, 16 bytes in all.
    std::string mixed = Le32(4) + Le64(12.5) + '\0';
    for (const Record_t& r : records)
    {
        uniform += Le32(r.channel) + Le32(r.offset) + Le32(r.time);
        mixed += Le32(r.channel) + Le32(r.offset) + Le32(r.time) + Le32(r.size);
    }
    EXPECT_EQ(IndexFileBytes(Sample(1000)), uniform);
    EXPECT_EQ(IndexFileBytes(Sample(1004)), mixed);
}

TEST(IndexFile, ReadsBackWhatItWrote)
{
    tst::ScratchFolder_t folder;
    for (std::uint32_t oddSize : {1000u, 1004u})
    {
        const FileIndex_t written = Sample(oddSize);
        WriteIndexFile(folder.W("index"), written);
        FileIndex_t read;
        ASSERT_TRUE(ReadIndexFile(folder.W("index"), gcRecordingSize, read));
        EXPECT_EQ(read.GetMaxDrawnBottomDepth(), 12.5);
        EXPECT_EQ(read.UniformSize(), oddSize == 1000);
        ASSERT_TRUE(read.SameColumns(written));
        for (std::uint32_t column = 0; column < written.ColumnCount(2); ++column)
        {
            EXPECT_EQ(read.GetOffset(2, column), written.GetOffset(2, column));
            EXPECT_EQ(read.Time(column, 2), written.Time(column, 2));
            EXPECT_EQ(read.GetDataSize(2, column), written.GetDataSize(2, column));
            EXPECT_EQ(read.IsPaddingColumn(2, column), written.IsPaddingColumn(2, column));
        }
        // The file has no field for the column type, so a marker with an offset comes back as
        // data, while padding is still told apart.
        EXPECT_FALSE(written.IsDataColumn(2, 6)) << "the marker left in place";
        EXPECT_TRUE(read.IsDataColumn(2, 6)) << "reads back as a data column";
        EXPECT_EQ(IndexFileBytes(read), IndexFileBytes(written));
    }
}

TEST(IndexFile, RefusesFilesThatCannotBelongToTheRecording)
{
    tst::ScratchFolder_t folder;
    const std::string good = IndexFileBytes(Sample(1004));
    const std::string head = Le32(4) + Le64(1.0) + '\0';
    const auto record = [](std::uint32_t offset, std::uint32_t size = 1000)
    { return Le32(1) + Le32(offset) + Le32(0) + Le32(size); };
    // The loop includes its upper limit and so adds one record more than the space behind the
    // header region can hold as chunks.
    std::string tooMany = head;
    for (std::uint64_t i = 0; i <= (gcRecordingSize - gcRsdHeaderRegionSize) / gcMinChunkSize; ++i)
        tooMany += record(30000);
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"another version", Le32(3) + good.substr(4)},
        {"shorter than its head", good.substr(0, 10)},
        {"a partial record", good.substr(0, good.size() - 1)},
        {"an offset in the header region", head + record(gcRsdHeaderRegionSize)},
        {"an offset beyond the recording", head + record(gcRecordingSize + 1)},
        {"a data size no chunk can have", head + record(30000, 65536)},
        {"more records than chunks fit", tooMany},
        {"a negative depth", Le32(4) + Le64(-1.0) + '\0' + record(30000)},
        {"records without any chunk size", Le32(4) + Le64(1.0) + '\1' + Le32(0) +
                                               std::string(4, '\0') + Le32(1) + Le32(30000) +
                                               Le32(0)},
    };
    for (const auto& [name, bytes] : cases)
    {
        folder.Write("index", bytes);
        FileIndex_t index;
        // Channel 9 occurs in none of the files, so finding it afterwards shows that a refused
        // file did not touch the caller's index.
        index.Append(9, FileIndexEntry_t(30000, 0, 1, DataColumn));
        EXPECT_FALSE(ReadIndexFile(folder.W("index"), gcRecordingSize, index)) << name;
        EXPECT_TRUE(index.ContainsChannel(9)) << name << ": left unchanged";
    }
    FileIndex_t index;
    EXPECT_FALSE(ReadIndexFile(folder.W("missing"), gcRecordingSize, index));
    // Both outermost offsets are accepted: one above the header region's size and exactly the
    // recording's size. The third record has offset 0 and size 0, which passes as padding although
    // it lies below the lower bound.
    folder.Write("index", head + record(gcRsdHeaderRegionSize + 1) + record(gcRecordingSize) +
                              Le32(1) + Le32(0) + Le32(5) + Le32(0));
    EXPECT_TRUE(ReadIndexFile(folder.W("index"), gcRecordingSize, index)) << "the bounds";
    EXPECT_EQ(index.ColumnCount(1), 3u);
}

TEST(IndexFile, NamesTheCacheFileAfterTheRecordingAndItsDate)
{
    // Folder and extension are dropped and the date is appended in decimal; the second case uses
    // the largest 32-bit value, which must not turn negative.
    EXPECT_EQ(IndexFilePath(L"/Volumes/CARD/Sonar005.RSD", 123),
              SonarIndexPath() + L"Sonar005_123");
    EXPECT_EQ(IndexFilePath(L"plain", 4294967295u), SonarIndexPath() + L"plain_4294967295");
    const std::wstring cache = glo::FromUtf8(std::getenv("XDG_CACHE_HOME"));
    EXPECT_EQ(SonarIndexPath().substr(0, cache.size()), cache);
    // 12 is the length of the expected ending, both slashes included.
    EXPECT_EQ(SonarIndexPath().substr(SonarIndexPath().size() - 12), L"/SonarIndex/");
}
} // namespace
} // namespace snr
