/*
 * Exercises the reading, writing and walking of recordings against small files assembled in
 * memory. The fixture writes the bytes to a scratch folder, opens them and hands the library a
 * file handle; tests then move a cursor through the chunks or read and rewrite the header. Failing
 * calls are checked as closely as successful ones, mostly for leaving the cursor or output
 * untouched. The fixture also compares the number of live memory handles before and after each
 * test, so whatever a test obtains it has to release. The callback tables are global, and a test
 * that fills an entry has to clear it again.
 */
#include "SNR/impl/RSD/rsd_data_channel.h"
#include "SNR/impl/RSD/rsd_data_file.h"
#include "SNR/snr_BadRsdFile.h"
#include "SNR/tests/snr_RsdBytes.h"

#include "FIL/fil_File.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

using namespace snrtest;

namespace
{
// Payload of a state 2 chunk: the encoded sonar record followed directly by its single sample,
// which is why sampleCnt is 1.
Bytes_t Column(std::uint32_t channel, std::int32_t depth, std::uint16_t sample)
{
    SonarData_t data;
    data.channelId = channel;
    data.bottomDepth = depth;
    data.sampleCnt = 1;
    return Cat({SonarData(data), Samples({sample})});
}

// Two alternating channels, a gap and an ignored chunk; the last chunk ends at EOF.
struct Recording_t
{
    // chunks[i] is the file offset at which chunk i starts and data[i] is its payload, so the two
    // vectors run in parallel.
    Bytes_t bytes;
    std::vector<std::int64_t> chunks;
    std::vector<Bytes_t> data;
};

Recording_t MakeRecording()
{
    Recording_t r;
    r.bytes = HeaderRegion(FileHeader({{1, 20480, 7, {}}, {2, 0, 9, {}}}));
    // Columns sit at indices 0, 1 and 4. A full walk therefore yields the depths 1000, 2000 and
    // 3000, and the two zero depths never reach the file.
    const struct
    {
        std::uint32_t state;
        std::uint32_t channel;
        std::int32_t depth;
    } chunks[] = {{2, 1, 1000}, {2, 2, 2000}, {3, 1, 0}, {5, 2, 0}, {2, 1, 3000}};
    std::uint32_t sequence = 0;
    for (const auto& c : chunks)
    {
        // Chunks of another state get three bytes that do not form a column, so a reader has to go
        // by the state.
        const Bytes_t data = c.state == 2 ? Column(c.channel, c.depth, 0x0102) : Bytes_t{1, 2, 3};
        ChunkHeader_t header;
        header.state = c.state;
        header.channelId = c.channel;
        header.sequenceCount = sequence++;
        // Taken before the chunk is appended, so the current size is the chunk's start; for the
        // first chunk that is the length of the header region, 20480.
        r.chunks.push_back(static_cast<std::int64_t>(r.bytes.size()));
        r.data.push_back(data);
        r.bytes = Cat({r.bytes, Chunk(header, data)});
    }
    return r;
}

// Returns 1 on a match, not an ordering as memcmp would. The cast requires the element to begin
// with its RSD_data_info_type, as rsd_channel_type does.
std::uint8_t MatchChannel(const RSD_data_info_type* key, const void* element)
{
    const auto* info = static_cast<const RSD_data_info_type*>(element);
    return key->id == info->id && key->channel_id == info->channel_id ? 1 : 0;
}

// Reports 1 and changes neither argument, so the transducer ports already in a header can be
// expected to survive an update.
std::uint8_t KeepProprietary(rsd_channel_information_type*, RSD_prop_channel_information_type*)
{
    return 1;
}

// Holds one scratch folder, file and library handle per test; GoogleTest constructs a new fixture
// for each, so no cursor or handle state carries over.
class RsdDataFile : public ::testing::Test
{
protected:
    // Puts the bytes on disk and points mHandle at them without going through rsd_data_open, so
    // header_size has to be filled in here. A test may call it again to switch to other content.
    void Open(const Bytes_t& bytes)
    {
        mFile.Open(mFolder.Write("r.rsd", std::string(bytes.begin(), bytes.end())),
                   fil::FileIntf_t::eReadWrite, fil::FileIntf_t::eShareNone);
        mHandle.file = &mFile;
        mHandle.header_size = gcRsdHeaderRegionSize;
    }

    // The cursor always names channel 1, even when its offset is that of a channel 2 chunk. That
    // suffices because the moves tested here go by file order: the step from chunks[0] lands on
    // chunks[1], which belongs to channel 2.
    rsd_channel_type Cursor(std::int64_t first, std::int64_t current)
    {
        return rsd_channel_type{{1, 1}, 0, first, current};
    }

    void TearDown() override { EXPECT_EQ(TSK_mem_count(), mHandles); }

    // Initialised during construction, before SetUp and the test body, so it is the baseline for
    // the check in TearDown.
    std::uint32_t mHandles = TSK_mem_count();
    tst::ScratchFolder_t mFolder;
    fil::File_t mFile;
    rsd_file_type mHandle{};
};
} // namespace

TEST_F(RsdDataFile, HeaderReadNeedsItsRecordAndMagicOnly)
{
    const Bytes_t header = FileHeader({{5, 20480, 1, {10, -20}}});
    Bytes_t junkAfter = HeaderRegion(header);
    // Overwrites 100 bytes right behind the record, still inside the header region, to show that
    // the reader does not depend on them.
    std::memset(junkAfter.data() + header.size(), 0x5A, 100);
    const struct
    {
        const char* name;
        Bytes_t bytes;
        bool ok;
    } cases[] = {{"junk after the record", junkAfter, true},
                 {"short file", header, true},
                 {"format version 3", FileHeader({}, gcFileMagic, 3), true},
                 {"wrong magic", HeaderRegion(FileHeader({{5, 20480, 1, {1}}}, 0x7C4B26DA)), false},
                 {"record cut short", Bytes_t(header.begin(), header.end() - 1), false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open(c.bytes);
        // An arbitrary position that the read has to restore; a successful call must leave the
        // file at 7 again.
        mFile.AbsoluteSeek(7);
        rsd_file_header_type record{};
        EXPECT_EQ(rsd_data_file_header_read(&mHandle, &record), c.ok);
        if (c.ok)
        {
            EXPECT_EQ(mFile.CurrentPosition(), 7u);
            rsd_file_header_deinit(&record);
        }
        // Also checked after a refused header, where no deinit follows: a failed read must release
        // what it had allocated.
        EXPECT_EQ(TSK_mem_count(), mHandles);
    }
    Open(junkAfter);
    RSD_file_information_type information{};
    EXPECT_TRUE(rsd_data_file_information_get(&mHandle, &information));
}

TEST_F(RsdDataFile, HeaderWriteFillsTheRegionAndRefusesALongerRecord)
{
    const RSD_file_information_type information{1, 2, 3, 4};
    // A channel whose gain table and channel id bring the record to the wanted size.
    auto sized = [&](std::uint32_t wanted, rsd_file_header_type& header)
    {
        // The gain count moves the size in larger steps and the id fills in between. Each id needs
        // one 7-bit group more than the one before: 200 exceeds 127, 20000 exceeds 16383, 3000000
        // exceeds 2097151 and 300000000 exceeds 268435455.
        for (std::uint32_t gains = 5000; gains < 5200; ++gains)
            for (std::uint32_t id : {1u, 200u, 20000u, 3000000u, 300000000u})
            {
                EXPECT_TRUE(rsd_data_file_header_init(&header, &information));
                rsd_channel_information_type channel{};
                channel.data_info = {1, id};
                channel.prop_chan_info.id = 1;
                DPS_rsd_channel_information_init(&channel.prop_chan_info.dps_channel_information);
                UTL_varray_grow(&channel.prop_chan_info.dps_channel_information.gain_table, gains);
                // The inserted entry carries the gain table's handle, so the local channel is not
                // released separately; releasing the header has to cover it.
                UTL_varray_insert(&header.channel_information_array, nullptr, &channel);
                // Set by hand, since the insert is given only the array and cannot know of this
                // count.
                header.channel_count = 1;
                std::uint32_t size = 0;
                rsd_file_header_serialized_size(&header, &size);
                // On a match the header stays initialised and the caller has to release it; every
                // other attempt is released before the next one starts.
                if (size == wanted)
                    return true;
                rsd_file_header_deinit(&header);
            }
        return false;
    };
    // 20480 bytes fill the region exactly, and 20481 is one too many.
    for (const std::uint32_t wanted : {20480u, 20481u})
    {
        SCOPED_TRACE(wanted);
        rsd_file_header_type header{};
        ASSERT_TRUE(sized(wanted, header));
        mFile.Open(mFolder.W("w.rsd"), fil::FileIntf_t::eReadWriteNew, fil::FileIntf_t::eShareNone);
        mHandle.file = &mFile;
        const bool fits = wanted == 20480;
        EXPECT_EQ(rsd_data_file_header_write(&mHandle, &header), fits);
        // The size of 0 shows that an oversized record is refused before anything is written. A
        // fitting one leaves a file as long as the region.
        EXPECT_EQ(mFile.Size(), fits ? 20480u : 0u);
        rsd_file_header_deinit(&header);
        if (fits)
        {
            rsd_file_header_type back{};
            ASSERT_TRUE(rsd_data_file_header_read(&mHandle, &back));
            // The test never sets this maximum, so 16 is supplied by the library, whereas the 4
            // below is the last value of information.
            EXPECT_EQ(back.max_channel_count, 16u);
            EXPECT_EQ(back.file_information.date_time_of_recording, 4u);
            rsd_file_header_deinit(&back);
        }
    }
}

TEST_F(RsdDataFile, ChunkHeaderNearTheEndUsesWhatRemains)
{
    // The file ends right behind a bare chunk header, with no data after it. Reading at 20480 must
    // succeed on those few bytes, while an offset at the end of the file or below zero must fail.
    const Bytes_t bytes = Cat({HeaderRegion(FileHeader({})), ChunkHeader({})});
    Open(bytes);
    rsd_chunk_header_type header{};
    EXPECT_TRUE(get_chunk_header(&mHandle, 20480, &header));
    EXPECT_FALSE(get_chunk_header(&mHandle, static_cast<std::int64_t>(bytes.size()), &header));
    EXPECT_FALSE(get_chunk_header(&mHandle, -1, &header));
}

TEST_F(RsdDataFile, CurrentChunkWalkReturnsEveryColumnUpToTheLast)
{
    const Recording_t r = MakeRecording();
    // The columns of a walk from the first chunk, and where it stopped.
    auto walk = [&](const Bytes_t& bytes, std::vector<std::int32_t>& depths)
    {
        Open(bytes);
        rsd_channel_type cursor = Cursor(20480, 20480);
        rsd_chunk_header_type header{};
        while (get_chunk_header(&mHandle, cursor.current_chunk_offset, &header))
        {
            DPS_rsd_sonar_data_type data{};
            // On success the call itself moves the cursor behind the chunk, so the loop only
            // advances it by hand when no column was returned.
            if (!rsd_data_file_current_chunk_get(&mHandle, &cursor, &data, 96, &header))
            {
                // Gap and ignored chunks carry no column: step over them.
                EXPECT_NE(header.state_data_info.state, 2u);
                std::uint32_t size = 0;
                rsd_chunk_header_serialized_size(&header, &size);
                // The 12 covers what follows the data in a chunk. For the gap chunk with its 3
                // data bytes the step is size + 15, which leads from chunks[2] to chunks[3].
                cursor.current_chunk_offset += size + header.data_size + 12;
                continue;
            }
            depths.push_back(data.bottom_depth);
        }
        return cursor.current_chunk_offset;
    };
    Bytes_t badMagic = r.bytes;
    // Inverting all bits of one byte is certain to change it. The walk then has to stop at
    // chunks[1] with only the first column, instead of searching for a later chunk.
    badMagic[static_cast<std::size_t>(r.chunks[1]) + 2] ^= 0xFF;
    const struct
    {
        const char* name;
        Bytes_t bytes;
        std::vector<std::int32_t> depths;
        std::int64_t end;
    } cases[] = {{"whole", r.bytes, {1000, 2000, 3000}, static_cast<std::int64_t>(r.bytes.size())},
                 {"trailing garbage",
                  Cat({r.bytes, Bytes_t(30, 0x77)}),
                  {1000, 2000, 3000},
                  static_cast<std::int64_t>(r.bytes.size())},
                 {"bad magic mid-file", badMagic, {1000}, r.chunks[1]}};
    for (const auto& c : cases)
    {
        std::vector<std::int32_t> depths;
        EXPECT_EQ(walk(c.bytes, depths), c.end) << c.name;
        EXPECT_EQ(depths, c.depths) << c.name;
    }
    rsd_channel_type cursor{};
    rsd_chunk_header_type header{};

    // One byte short: the last chunk runs past the end and the cursor stays.
    Open(Bytes_t(r.bytes.begin(), r.bytes.end() - 1));
    cursor = Cursor(20480, r.chunks.back());
    // The header itself is complete and still reads; only the chunk behind it is cut, so the
    // refusal has to come from the next call.
    ASSERT_TRUE(get_chunk_header(&mHandle, cursor.current_chunk_offset, &header));
    DPS_rsd_sonar_data_type data{};
    EXPECT_FALSE(rsd_data_file_current_chunk_get(&mHandle, &cursor, &data, 96, &header));
    EXPECT_EQ(cursor.current_chunk_offset, r.chunks.back());

    // Only the header in memory is altered, not the file. A wrong magic number throws where a
    // truncated chunk merely returns false, but in both cases the cursor must not move.
    header.magic_number = 0xB7E9DA87;
    cursor = Cursor(20480, r.chunks[0]);
    EXPECT_THROW(rsd_data_file_current_chunk_get(&mHandle, &cursor, &data, 96, &header),
                 snr::BadRsdFile_t);
    EXPECT_EQ(cursor.current_chunk_offset, r.chunks[0]);
}

TEST_F(RsdDataFile, NextAndPreviousChunkMoves)
{
    Recording_t r = MakeRecording();
    Open(r.bytes);
    // Runs one move with an empty buffer pointer and frees the buffer whatever the result, because
    // a failed move can leave one behind as well. The payload is copied out first, and only on
    // success.
    auto move = [&](auto operation, rsd_channel_type& cursor, Bytes_t* data)
    {
        std::uint8_t* buffer = nullptr;
        std::uint32_t size = 0;
        const bool ok = operation(&mHandle, &cursor, &buffer, &size);
        if (ok && data != nullptr)
            data->assign(buffer, buffer + size);
        std::free(buffer);
        return ok;
    };
    rsd_channel_type cursor = Cursor(20480, r.chunks[0]);
    Bytes_t data;
    ASSERT_TRUE(move(rsd_data_file_next_chunk_get, cursor, &data));
    EXPECT_EQ(cursor.current_chunk_offset, r.chunks[1]);
    EXPECT_EQ(data, r.data[1]);
    ASSERT_TRUE(move(rsd_data_file_prev_chunk_get, cursor, &data));
    EXPECT_EQ(cursor.current_chunk_offset, r.chunks[0]);
    EXPECT_EQ(data, r.data[0]);

    // From the first chunk the footer would lie in the header region.
    EXPECT_FALSE(move(rsd_data_file_prev_chunk_get, cursor, nullptr));
    // The previous chunk lies before the channel's first chunk.
    cursor = Cursor(r.chunks[2], r.chunks[2]);
    // chunks[1] does exist in front of this position, but the cursor's first chunk is chunks[2],
    // and that is the lower limit for moving back.
    EXPECT_FALSE(move(rsd_data_file_prev_chunk_get, cursor, nullptr));
    EXPECT_EQ(cursor.current_chunk_offset, r.chunks[2]);
    // No chunk after the last.
    cursor = Cursor(20480, r.chunks.back());
    EXPECT_FALSE(move(rsd_data_file_next_chunk_get, cursor, nullptr));

    // A wrong data_crc in chunk 1: the cursor stays, the buffer is the caller's.
    ChunkHeader_t bad;
    bad.channelId = 2;
    bad.sequenceCount = 1;
    // Chunk() is not used here, so the data size has to be given by hand to match the payload that
    // stays in the file.
    bad.dataSize = static_cast<std::uint16_t>(r.data[1].size());
    bad.dataCrc = SonarCrc(r.data[1]) ^ 1;
    const Bytes_t badHeader = ChunkHeader(bad);
    // Overwrites the start of chunk 1 in place. The new header has to encode to the same length as
    // the old one, or the payload behind it would no longer line up.
    std::copy(badHeader.begin(), badHeader.end(), r.bytes.begin() + r.chunks[1]);
    Open(r.bytes);
    cursor = Cursor(20480, r.chunks[0]);
    std::uint8_t* buffer = nullptr;
    std::uint32_t size = 0;
    EXPECT_FALSE(rsd_data_file_next_chunk_get(&mHandle, &cursor, &buffer, &size));
    EXPECT_NE(buffer, nullptr);
    std::free(buffer);
    EXPECT_EQ(cursor.current_chunk_offset, r.chunks[0]);
    // A buffer address already given is refused.
    std::uint8_t byte = 0;
    // Points at a local variable, so this buffer must not be passed to free.
    buffer = &byte;
    EXPECT_FALSE(rsd_data_file_next_chunk_get(&mHandle, &cursor, &buffer, &size));
}

TEST_F(RsdDataFile, CallbackRegistryAndIndexedLookups)
{
    EXPECT_EQ(rsd_clbks_get(0), nullptr);
    EXPECT_EQ(rsd_clbks_get(1), nullptr);
    EXPECT_EQ(rsd_clbks_get(2), nullptr);
    // An entry becomes visible through its loaded flag alone: the lookup returns its address even
    // though the entry itself has not been filled in.
    my_data_file_clbk_loaded_tbl[1] = 1;
    EXPECT_EQ(rsd_clbks_get(1), &my_data_file_clbk_tbl[1]);
    EXPECT_EQ(rsd_clbks_get(2), nullptr);
    // The flag is global and has to be cleared, since this test itself expects entry 1 to be
    // absent when it starts.
    my_data_file_clbk_loaded_tbl[1] = 0;

    rsd_file_header_type header{};
    rsd_file_header_init(&header);
    rsd_channel_information_type info{};
    // The values 99 here and 7 further down are markers; finding them unchanged shows that a
    // failed lookup does not write to its output.
    info.first_chunk_offset = 99;
    EXPECT_FALSE(rsd_data_file_channel_info_get_by_index(&header, 0, &info));
    EXPECT_EQ(info.first_chunk_offset, 99);
    rsd_file_header_deinit(&header);
    rsd_channel_type cursor{};
    cursor.reserved = 7;
    EXPECT_FALSE(rsd_data_channel_get_by_index(&mHandle, 0, &cursor));
    EXPECT_EQ(cursor.reserved, 7u);
}

// Adds callbacks for data kind 1, the kind used in the keys of these tests, so that channels can
// be matched and updated.
class RsdChannelTable : public RsdDataFile
{
protected:
    void SetUp() override
    {
        my_data_file_clbk_tbl[1] = {MatchChannel, nullptr, KeepProprietary, nullptr};
        my_data_file_clbk_loaded_tbl[1] = 1;
    }
    void TearDown() override
    {
        // Entry and flag are cleared before the base class runs its handle check, which an
        // override would skip if it did not call it explicitly.
        my_data_file_clbk_tbl[1] = {};
        my_data_file_clbk_loaded_tbl[1] = 0;
        RsdDataFile::TearDown();
    }
};

TEST_F(RsdChannelTable, NewChannelsStopAtTheMaximum)
{
    ASSERT_TRUE(UTL_varray_init(&mHandle.channels, 3, 0, sizeof(rsd_channel_type),
                                channel_element_init, nullptr));
    // Two new channels fit and the third is refused. Asking for channel 1 again still succeeds,
    // because it is found in the table and needs no new entry, so the count stays at 2.
    mHandle.max_channel_count = 2;
    rsd_channel_type cursor{};
    for (std::uint32_t id = 1; id <= 2; ++id)
    {
        const RSD_data_info_type key{1, id};
        EXPECT_TRUE(channel_get(&mHandle, &key, &cursor));
        EXPECT_EQ(cursor.data_info.channel_id, id);
    }
    const RSD_data_info_type third{1, 3};
    EXPECT_FALSE(channel_get(&mHandle, &third, &cursor));
    const RSD_data_info_type first{1, 1};
    EXPECT_TRUE(channel_get(&mHandle, &first, &cursor));
    EXPECT_EQ(mHandle.channel_count, 2u);
    EXPECT_TRUE(rsd_data_close(&mHandle));
}

TEST_F(RsdChannelTable, HeaderUpdateStoresEachCursorInItsOwnEntry)
{
    Open(HeaderRegion(FileHeader({{1, 20480, 7, {}}, {2, 20480, 9, {}}})));
    ASSERT_TRUE(UTL_varray_init(&mHandle.channels, 3, 0, sizeof(rsd_channel_type),
                                channel_element_init, nullptr));
    mHandle.max_channel_count = 16;
    for (std::uint32_t id : {1u, 2u})
    {
        // Gives channel 1 the offset 30001 and channel 2 the offset 30002, both different from the
        // 20480 in the file, so a swapped or skipped entry shows up.
        const rsd_channel_type cursor{{1, id}, 0, 30000 + id, 30000 + id};
        UTL_varray_insert(&mHandle.channels, nullptr, &cursor);
    }
    // The key names channel 1 only, yet the offset of channel 2 is expected in the rewritten
    // header too.
    const RSD_data_info_type changed{1, 1};
    ASSERT_TRUE(rsd_data_file_header_update(&mHandle, &changed));

    rsd_file_header_type header{};
    ASSERT_TRUE(rsd_data_file_header_read(&mHandle, &header));
    ASSERT_EQ(header.channel_count, 2u);
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        rsd_channel_information_type info{};
        ASSERT_TRUE(rsd_data_file_channel_info_get_by_index(&header, i, &info));
        // Taken from the entry and not from i, so the check does not depend on the order of the
        // channels in the header.
        const std::uint32_t id = info.data_info.channel_id;
        EXPECT_EQ(info.first_chunk_offset, 30000 + id);
        EXPECT_EQ(info.prop_chan_info.dps_channel_information.transducer_port, id == 1 ? 7u : 9u);
    }
    rsd_file_header_deinit(&header);
    EXPECT_TRUE(rsd_data_close(&mHandle));
}

TEST_F(RsdDataFile, OpenNeedsTheDataKindsCallbacksForItsChannels)
{
    Open(HeaderRegion(FileHeader({})));
    // Opening without registered callbacks succeeds as long as the header lists no channels. With
    // one channel of kind 1, as below, it has to fail.
    EXPECT_TRUE(rsd_data_open("ignored", &mHandle));
    EXPECT_EQ(mHandle.header_size, 20480u);
    EXPECT_EQ(mHandle.channel_count, 0u);
    EXPECT_TRUE(rsd_data_close(&mHandle));

    Open(HeaderRegion(FileHeader({{1, 20480, 7, {3}}})));
    EXPECT_FALSE(rsd_data_open("ignored", &mHandle));
    // Closing must also succeed after a failed open, so that whatever the open had set up by then
    // is released.
    EXPECT_TRUE(rsd_data_close(&mHandle));
}

TEST_F(RsdDataFile, OpenSizesTheChannelTableFromTheChannelsReallyThere)
{
    // A header claiming 50 million channels (a 2 GB table) while carrying none.
    Open(HeaderRegion(FileHeader({}, gcFileMagic, 0, 0, 50'000'000)));
    ASSERT_TRUE(rsd_data_open("ignored", &mHandle));
    EXPECT_EQ(mHandle.channel_count, 0u);
    // Starts at 1 so that the expected 0 can only come from the call.
    std::uint32_t entries = 1;
    UTL_varray_get_count(&mHandle.channels, &entries);
    EXPECT_EQ(entries, 0u);
    EXPECT_TRUE(rsd_data_close(&mHandle));
}
