/*
 * Checks the RSD record serialisers against fixed byte strings, in both directions. Hex constants
 * hold the expected bytes, small builders fill records with the matching values, and the tests
 * serialise, compare, deserialise and look at the fields again. Other tests damage or rebuild the
 * same bytes to see what a deserialiser refuses, skips or normalises. The last test takes the
 * generic route and runs a table of record types through the DDF calls by handle. The fixture
 * compares the count of live memory handles before and after a test, so a record that has gained
 * an array must be deinitialised before its test ends.
 */
#include "SNR/impl/RSD/rsd_records.h"
#include "SNR/impl/RSD/utl_varray.h"
#include "SNR/tests/snr_RsdBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

using namespace snrtest;

namespace
{
// Reads two hex digits at a time, so "64 00" gives the bytes 0x64 and 0x00. Spaces may stand
// between bytes but must not split a pair, since the digits are taken by position. Text that does
// not start with a hex digit makes std::stoul throw.
Bytes_t Hex(const std::string& text)
{
    Bytes_t out;
    for (std::size_t i = 0; i < text.size();)
    {
        if (text[i] == ' ')
        {
            ++i;
            continue;
        }
        out.push_back(static_cast<std::uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

// The worked examples.
const Bytes_t gcFooter100 = Hex("f98eacbc 64000000 e5355fc8");
const Bytes_t gcEmptyHeader = Hex("06 04d9264b7c 0a0000 1400000000 1910 2f11 04 020000 0c00000000 "
                                  "120000 1c00000000 3100 f157a28f");
// Must stay in step with OneChannelHeader, which builds the record that serialises to these 94
// bytes.
const Bytes_t gcOneChannelHeader =
    Hex("06 04d9264b7c 0a0000 1401000000 1910 2f11 04 020201 0c11000000 123300 1c00ca9a3b "
        "3735 01 03 03 010105 0f08 0050000000000000 1723 0121 04 0101 0f0b 03 0102 0bc09a0c "
        "1380ea30 1103 1f0d 030a000000ecffffff1e000000 30bbc64c");
const Bytes_t gcChunkHeader = Hex("06 0486dae9b7 0f07 02 0102 0b 010101 1407000000 1c00000000 "
                                  "222c01 2ce8030000 a2e673b5");
// Two builders have to produce these 44 bytes: ExampleSonarData through the library, and the
// SonarData_t filled in by the test writer's own test. A changed value has to be changed in both
// places and here.
const Bytes_t gcSonarData = Hex("0c 0103 0bf2c001 13c0bb01 1ae807 23c8dc03 2907 3100 3c00040000 "
                                "4101 4c00000080 5415cd5b07 5c0000ac41");

DPS_rsd_sonar_data_type ExampleSonarData()
{
    // The braces zero the record, so a field that is not set below goes into the bytes as zero and
    // not as stack garbage.
    DPS_rsd_sonar_data_type data{};
    data.channel_id = 3;
    data.bottom_depth = 12345;
    data.drawn_bottom_depth = 12000;
    data.first_sample_depth = 500;
    data.last_sample_depth = 30500;
    data.gain = 7;
    data.sample_cnt = 1024;
    data.shade_avail = 1;
    data.scposn_lat = gcNoPosition;
    data.scposn_lon = 123456789;
    data.water_temperature = 21.5f;
    return data;
}

// The one-channel header of the examples; the caller deinitialises it.
void OneChannelHeader(rsd_file_header_type& header)
{
    // A failing ASSERT returns from this helper alone, which is why the helper returns void and
    // hands the header out by reference. The calling test is marked as failed but runs on.
    ASSERT_EQ(rsd_file_header_init(&header), 0u);
    header.magic_number = 0x7C4B26D9;
    header.channel_count = 1;
    header.max_channel_count = 16;
    // The last of the four values is the one read back as date_time_of_recording.
    header.file_information = {0x0102, 0x11, 0x33, 1000000000};
    rsd_channel_information_type channel{};
    channel.data_info = {1, 5};
    channel.first_chunk_offset = 20480;
    channel.prop_chan_info.id = 1;
    auto& dps = channel.prop_chan_info.dps_channel_information;
    // Has to come before the grow below, which works on the gain_table inside this record.
    ASSERT_EQ(DPS_rsd_channel_information_init(&dps), 0u);
    dps.transducer_port = 1;
    dps.transducer_freq = {2, 200000, 800000};
    dps.channel_capabilities = 3;
    // Growing adds the three elements first; their values are then copied in through the pointers
    // that the index lookup returns.
    ASSERT_TRUE(UTL_varray_grow(&dps.gain_table, 3));
    const std::int32_t gains[] = {10, -20, 30};
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        void* element = nullptr;
        UTL_varray_get_by_index(&dps.gain_table, i, &element);
        std::memcpy(element, &gains[i], 4);
    }
    // The local channel is not deinitialised here. Its gain table passes to the element stored in
    // the header, and the caller's rsd_file_header_deinit releases it. Releasing it here as well
    // would leave the header with a dead handle.
    UTL_varray_insert(&header.channel_information_array, nullptr, &channel);
}

// Runs one of the typed serialize_alloc functions and returns its output as a vector. A refusal
// comes back as an empty vector, which is how a test checks that a record cannot be serialised.
// Record_t is deduced from both arguments, so the record's type must match the function exactly: a
// double passed for a float function would not compile.
template <class Record_t>
Bytes_t Serialize(DDF_rcode_t32 (*serialize)(const Record_t*, std::uint8_t**, std::uint32_t*),
                  const Record_t& record)
{
    std::uint8_t* buffer = nullptr;
    std::uint32_t size = 0;
    if (serialize(&record, &buffer, &size) != 0)
        return {};
    Bytes_t out(buffer, buffer + size);
    // The buffer belongs to the caller and comes from the C heap, not from the TSK_mem table, so
    // the fixture's handle count would not notice if it were kept.
    std::free(buffer);
    return out;
}

// GoogleTest builds a new fixture object for each test, so the starting count is taken afresh
// before the test body runs. The count covers the whole process: handles left by an earlier test
// are part of the starting value and do not fail a later one.
class RsdRecords : public ::testing::Test
{
protected:
    // Compares for equality, so a handle released once too often shows up just as a leaked one
    // does.
    void TearDown() override { EXPECT_EQ(TSK_mem_count(), mHandles); }

    std::uint32_t mHandles = TSK_mem_count();
};
} // namespace

TEST_F(RsdRecords, WorkedExamplesSerializeToTheirBytesAndBack)
{
    // Numbers are stored with the least significant byte first: 0xBCAC8EF9 appears as f9 8e ac bc
    // and 100 as 64 00 00 00. The remaining four of the 12 bytes are added by the serialiser and
    // have no field in the record.
    rsd_chunk_footer_type footer{0xBCAC8EF9, 100};
    EXPECT_EQ(Serialize(rsd_chunk_footer_serialize_alloc, footer), gcFooter100);
    rsd_chunk_footer_type footerBack{};
    std::uint32_t read = 0;
    ASSERT_EQ(rsd_chunk_footer_deserialize(gcFooter100.data(), 12, &footerBack, &read), 0u);
    EXPECT_EQ(read, 12u);
    EXPECT_EQ(footerBack.chunk_size, 100u);

    rsd_file_header_type empty{};
    const RSD_file_information_type zero{};
    ASSERT_EQ(rsd_file_header_init(&empty), 0u);
    empty.magic_number = 0x7C4B26D9;
    empty.max_channel_count = 16;
    // Replaces whatever the init call stored here, so the expected bytes depend on zeros set in
    // this test and not on the defaults of the library.
    empty.file_information = zero;
    EXPECT_EQ(Serialize(rsd_file_header_serialize_alloc, empty), gcEmptyHeader);
    rsd_file_header_deinit(&empty);

    rsd_file_header_type one{};
    OneChannelHeader(one);
    EXPECT_EQ(Serialize(rsd_file_header_serialize_alloc, one), gcOneChannelHeader);
    // The size query has to agree with the length of the real output, because callers allocate
    // their buffer from it.
    std::uint32_t size = 0;
    ASSERT_EQ(rsd_file_header_serialized_size(&one, &size), 0u);
    EXPECT_EQ(size, 94u);
    rsd_file_header_deinit(&one);

    rsd_file_header_type back{};
    // The target is zeroed but not initialised: deserialising sets up the arrays itself. After a
    // success the record owns them, hence the deinit further down.
    ASSERT_EQ(rsd_file_header_deserialize(gcOneChannelHeader.data(), 94, &back, &read), 0u);
    EXPECT_EQ(read, 94u);
    EXPECT_EQ(back.file_information.date_time_of_recording, 1000000000u);
    rsd_channel_information_type* channel = nullptr;
    // Yields a pointer into the array's own storage. It is not to be freed, and it is good only
    // until the array changes or the header is deinitialised.
    ASSERT_TRUE(UTL_varray_get_by_index(&back.channel_information_array, 0,
                                        reinterpret_cast<void**>(&channel)));
    EXPECT_EQ(channel->data_info.channel_id, 5u);
    EXPECT_EQ(channel->first_chunk_offset, 20480);
    EXPECT_EQ(channel->prop_chan_info.dps_channel_information.transducer_freq.end_freq, 800000u);
    // Serialising the record that was read back also covers the fields that have no check of their
    // own above.
    EXPECT_EQ(Serialize(rsd_file_header_serialize_alloc, back), gcOneChannelHeader);
    rsd_file_header_deinit(&back);

    // The inner braces are the state (2) and then the data info, whose id and channel_id are both
    // 1. The 300 is data_size. No deinit follows, as this record owns no handles.
    rsd_chunk_header_type chunk{0xB7E9DA86, {2, {1, 1}}, 7, 0, 300, 1000};
    EXPECT_EQ(Serialize(rsd_chunk_header_serialize_alloc, chunk), gcChunkHeader);
    rsd_chunk_header_type chunkBack{};
    ASSERT_EQ(rsd_chunk_header_deserialize(gcChunkHeader.data(), 37, &chunkBack, &read), 0u);
    EXPECT_EQ(chunkBack.data_size, 300u);
    EXPECT_EQ(chunkBack.state_data_info.data_info.channel_id, 1u);

    const DPS_rsd_sonar_data_type data = ExampleSonarData();
    EXPECT_EQ(Serialize(DPS_rsd_sonar_data_serialize_alloc, data), gcSonarData);
    DPS_rsd_sonar_data_type dataBack{};
    ASSERT_EQ(DPS_rsd_sonar_data_deserialize(gcSonarData.data(), 44, &dataBack, &read), 0u);
    EXPECT_EQ(read, 44u);
    // Compares the whole record at once, so a field added to the type is covered without a new
    // line here.
    EXPECT_EQ(std::memcmp(&dataBack, &data, sizeof data), 0);
}

// Holds the byte builders of the test helpers to the same constants as the library. Tests that
// feed on those builders therefore use the format that the library reads and writes, and a change
// of format has to reach the constants, the library and the builders together.
TEST_F(RsdRecords, TheTestWriterAgreesWithTheExamples)
{
    EXPECT_EQ(Footer(100), gcFooter100);
    EXPECT_EQ(ChunkHeader({gcChunkMagic, 2, 1, 7, 0, 300, 1000}), gcChunkHeader);
    SonarData_t d;
    d.channelId = 3;
    d.bottomDepth = 12345;
    d.drawnBottomDepth = 12000;
    d.firstSampleDepth = 500;
    d.lastSampleDepth = 30500;
    d.gain = 7;
    d.sampleCnt = 1024;
    d.shadeAvail = 1;
    d.lat = gcNoPosition;
    d.lon = 123456789;
    d.waterTemperature = 21.5f;
    EXPECT_EQ(SonarData(d), gcSonarData);
    // A default-made description has to mean the same as the empty header built by hand above: the
    // same magic number, no channels and a maximum of 16.
    EXPECT_EQ(FileHeader({}), gcEmptyHeader);
}

// Flips the lowest bit of one byte at a time and expects a refusal for each position. The last
// four bytes are left out, so the 12-byte footer is tried at positions 0 to 7 and the 94-byte
// header at 0 to 89.
TEST_F(RsdRecords, AnyChangedByteBeforeTheTrailerFailsAndLeavesNothingOwned)
{
    struct Case_t
    {
        const char* name;
        const Bytes_t* bytes;
    };
    // The cases hold the addresses of the constants, and the branches below choose the
    // deserialiser by comparing those addresses. A new case must point at the constant itself, and
    // one of another record type needs its own branch, or it is read as a file header.
    for (const Case_t& c : {Case_t{"footer", &gcFooter100}, Case_t{"empty header", &gcEmptyHeader},
                            Case_t{"one-channel header", &gcOneChannelHeader},
                            Case_t{"chunk header", &gcChunkHeader}})
        for (std::size_t i = 0; i + 4 < c.bytes->size(); ++i)
        {
            Bytes_t damaged = *c.bytes;
            damaged[i] ^= 0x01;
            const auto size = static_cast<std::uint32_t>(damaged.size());
            DDF_rcode_t32 rc = 0;
            if (c.bytes == &gcFooter100)
            {
                rsd_chunk_footer_type record{};
                rc = rsd_chunk_footer_deserialize(damaged.data(), size, &record, nullptr);
            }
            else if (c.bytes == &gcChunkHeader)
            {
                rsd_chunk_header_type record{};
                rc = rsd_chunk_header_deserialize(damaged.data(), size, &record, nullptr);
            }
            else
            {
                rsd_file_header_type record{};
                rc = rsd_file_header_deserialize(damaged.data(), size, &record, nullptr);
                // Runs only when damage went unnoticed. Without it the accepted record would keep
                // its handles, and the count would then fail for the later positions too.
                if (rc == 0)
                    rsd_file_header_deinit(&record);
            }
            EXPECT_NE(rc, 0u) << c.name << " byte " << i;
            // Checked inside the loop, so a handle left behind by a failed read is reported with
            // the position that caused it and not just once at the end of the test.
            EXPECT_EQ(TSK_mem_count(), mHandles) << c.name << " byte " << i;
        }
}

TEST_F(RsdRecords, FileHeaderSkipsAnUnknownIdButNeedsEveryField)
{
    // Drops the leading field count and the four CRC bytes, because both have to be made anew once
    // a field is added or removed.
    const Bytes_t body(gcEmptyHeader.begin() + 1, gcEmptyHeader.end() - 4);
    for (const Bytes_t& extra : {Bytes_t{}, Bytes_t{0xAB}, Bytes_t(20, 0x55)})
    {
        // The header has six fields, so the count becomes 7 with the extra one. The contents tried
        // are empty, one byte and 20 bytes long, as a reader that skips by length must cope with
        // each. Serialising again gives the plain header, so the unknown field is not carried
        // along.
        const Bytes_t withId4 = WithCrc(Cat({Uleb(7), body, Field(4, extra)}));
        rsd_file_header_type record{};
        ASSERT_EQ(rsd_file_header_deserialize(
                      withId4.data(), static_cast<std::uint32_t>(withId4.size()), &record, nullptr),
                  0u);
        EXPECT_EQ(Serialize(rsd_file_header_serialize_alloc, record), gcEmptyHeader);
        rsd_file_header_deinit(&record);
    }
    // Without format_version (the bytes 0a 00 00 after the magic number).
    Bytes_t without(gcEmptyHeader.begin() + 1, gcEmptyHeader.end() - 4);
    // The count byte is already gone, so the magic number's field takes positions 0 to 4 and the
    // three bytes to remove are 5, 6 and 7.
    without.erase(without.begin() + 5, without.begin() + 8);
    // The count is lowered to 5 and the CRC made to fit, which leaves the missing field as the
    // reason for the refusal.
    const Bytes_t missing = WithCrc(Cat({Uleb(5), without}));
    rsd_file_header_type record{};
    EXPECT_NE(rsd_file_header_deserialize(
                  missing.data(), static_cast<std::uint32_t>(missing.size()), &record, nullptr),
              0u);
}

TEST_F(RsdRecords, SonarDataFieldEncodings)
{
    struct Case_t
    {
        std::int32_t bottomDepth;
        Bytes_t content;
    };
    // Signed depths are folded so that small negative numbers stay short: n becomes 2n, or -2n - 1
    // when negative. Thus 1 gives 2, -1 gives 1 and -1500 gives 2999. That is then written in
    // groups of seven bits, low group first: 2999 = 23 * 128 + 55, so 55 with the top bit set
    // (0xb7) and then 23 (0x17).
    for (const Case_t& c : {Case_t{-1, {0x01}}, Case_t{1, {0x02}}, Case_t{-1500, {0xb7, 0x17}}})
    {
        DPS_rsd_sonar_data_type data = ExampleSonarData();
        data.bottom_depth = c.bottomDepth;
        const Bytes_t bytes = Serialize(DPS_rsd_sonar_data_serialize_alloc, data);
        const Bytes_t expected = Cat({Field(1, c.content)});
        // The search returns the first match, so the encoded field must begin exactly at the
        // fourth byte. A match further on, or none, fails.
        EXPECT_TRUE(std::search(bytes.begin(), bytes.end(), expected.begin(), expected.end()) ==
                    bytes.begin() + 3)
            << c.bottomDepth;
        DPS_rsd_sonar_data_type back{};
        ASSERT_EQ(DPS_rsd_sonar_data_deserialize(
                      bytes.data(), static_cast<std::uint32_t>(bytes.size()), &back, nullptr),
                  0u);
        EXPECT_EQ(back.bottom_depth, c.bottomDepth);
    }

    DPS_rsd_sonar_data_type data = ExampleSonarData();
    // The flag is normalised on writing: 0xFF gives the same bytes as the 1 in the example, and
    // reading them gives 1, not 0xFF.
    data.shade_avail = 0xFF;
    const Bytes_t bytes = Serialize(DPS_rsd_sonar_data_serialize_alloc, data);
    EXPECT_EQ(bytes, gcSonarData);
    DPS_rsd_sonar_data_type back{};
    ASSERT_EQ(DPS_rsd_sonar_data_deserialize(bytes.data(), 44, &back, nullptr), 0u);
    EXPECT_EQ(back.shade_avail, 1u);
    EXPECT_EQ(back.scposn_lat, gcNoPosition);
}

TEST_F(RsdRecords, DataInfoSelectors)
{
    // With id 0 there is no channel to store, so the 77 is left out of the bytes.
    RSD_data_info_type none{0, 77};
    EXPECT_EQ(Serialize(RSD_data_info_serialize_alloc, none), (Bytes_t{0x00, 0x00}));
    // The 42 is a marker. It is still there after the read, which shows that id 0 leaves
    // channel_id alone and does not clear it.
    RSD_data_info_type back{0, 42};
    const Bytes_t empty{0x00, 0x00};
    ASSERT_EQ(RSD_data_info_deserialize(empty.data(), 2, &back, nullptr), 0u);
    EXPECT_EQ(back.channel_id, 42u);

    // Writing and reading treat an unknown id differently. Serialising refuses it, but
    // deserialising accepts it and uses the length byte to pass over the content: one byte of id,
    // one of length and three of data make the 5 bytes read.
    RSD_data_info_type two{2, 5};
    EXPECT_TRUE(Serialize(RSD_data_info_serialize_alloc, two).empty());
    const Bytes_t skipped{0x02, 0x03, 0xAA, 0xBB, 0xCC};
    std::uint32_t read = 0;
    ASSERT_EQ(RSD_data_info_deserialize(skipped.data(), 5, &back, &read), 0u);
    EXPECT_EQ(read, 5u);
    EXPECT_EQ(back.id, 2u);
}

TEST_F(RsdRecords, GainTablesAndSingleValues)
{
    UTL_varray_type table{};
    ASSERT_EQ(DPS_gain_table_init(&table), 0u);
    EXPECT_EQ(Serialize(DPS_gain_table_serialize_alloc, table), (Bytes_t{0x00}));
    ASSERT_TRUE(UTL_varray_grow(&table, 2));
    const std::int32_t gains[] = {-1, 5};
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        void* element = nullptr;
        UTL_varray_get_by_index(&table, i, &element);
        std::memcpy(element, &gains[i], 4);
    }
    // One count byte is followed by four bytes for each gain, so two gains take 1 + 2 * 4 = 9
    // bytes. Unlike the depths above, the gains are stored at full width: -1 is four bytes of ff.
    EXPECT_EQ(Serialize(DPS_gain_table_serialize_alloc, table),
              (Bytes_t{0x02, 0xff, 0xff, 0xff, 0xff, 0x05, 0x00, 0x00, 0x00}));
    DPS_gain_table_deinit(&table);

    // Single values are written bare, with no count or length in front of them.
    const std::uint8_t angle = 0x2A;
    EXPECT_EQ(Serialize(DPS_beam_angle_serialize_alloc, angle), (Bytes_t{0x2A}));
    const float keel = 1.5f; // 0x3FC00000
    EXPECT_EQ(Serialize(DPS_keel_offset_serialize_alloc, keel), (Bytes_t{0x00, 0x00, 0xC0, 0x3F}));
}

namespace
{
// Every record type by name, its handle, its descriptor and its record size.
struct Type_t
{
    const char* name;
    DDF_format_hndl_type (*handle)();
    const DDF_serializer_type* serializer;
    // Passed to the DDF calls as the record length, so it must be the size of the type that the
    // descriptor was made for.
    std::uint32_t size;
};

// Builds all four members from one name. RSD_TYPE(RSD_state, std::uint32_t) gives "RSD_state",
// RSD_state_get_ddf_hndl, &RSD_state_serializer and 4. The compiler does not check TYPE against
// the descriptor, so a wrong type shows up only when the test runs.
#define RSD_TYPE(NAME, TYPE)                                                                       \
    Type_t                                                                                         \
    {                                                                                              \
#NAME, NAME##_get_ddf_hndl, &NAME##_serializer, sizeof(TYPE)                               \
    }
const Type_t gcTypes[] = {RSD_TYPE(rsd_file_header, rsd_file_header_type),
                          RSD_TYPE(rsd_channel_information, rsd_channel_information_type),
                          RSD_TYPE(rsd_chunk_header, rsd_chunk_header_type),
                          RSD_TYPE(rsd_chunk_footer, rsd_chunk_footer_type),
                          RSD_TYPE(RSD_file_information, RSD_file_information_type),
                          RSD_TYPE(RSD_data_info, RSD_data_info_type),
                          RSD_TYPE(RSD_state, std::uint32_t),
                          RSD_TYPE(RSD_data_id, std::uint32_t),
                          RSD_TYPE(RSD_state_data_info, RSD_state_data_info_type),
                          RSD_TYPE(RSD_prop_channel_information, RSD_prop_channel_information_type),
                          RSD_TYPE(DPS_rsd_sonar_data, DPS_rsd_sonar_data_type),
                          RSD_TYPE(DPS_rsd_channel_information, DPS_rsd_channel_information_type),
                          RSD_TYPE(DPS_system_alarm, std::uint32_t),
                          RSD_TYPE(DPS_beam_angle, std::uint8_t),
                          RSD_TYPE(DPS_bottom_search, std::uint32_t),
                          RSD_TYPE(DPS_capabilities, std::uint32_t),
                          RSD_TYPE(DPS_channel_enable, std::uint32_t),
                          RSD_TYPE(DPS_channel_availability, std::uint32_t),
                          RSD_TYPE(DPS_channel_id, std::uint32_t),
                          RSD_TYPE(DPS_color_limit, std::uint32_t),
                          RSD_TYPE(DPS_depth_mm, std::int32_t),
                          RSD_TYPE(DPS_echo_stretch, std::int32_t),
                          RSD_TYPE(DPS_edge, std::uint32_t),
                          RSD_TYPE(DPS_filter_detect_width, std::int32_t),
                          RSD_TYPE(DPS_frequency, std::uint32_t),
                          RSD_TYPE(DPS_auto_gain_sensitivity, std::uint32_t),
                          RSD_TYPE(DPS_gain_mode, std::uint32_t),
                          RSD_TYPE(DPS_gain_table, UTL_varray_type),
                          RSD_TYPE(DPS_generation, std::uint32_t),
                          RSD_TYPE(DPS_impedance, std::uint32_t),
                          RSD_TYPE(DPS_interference, std::uint32_t),
                          RSD_TYPE(DPS_keel_offset, float),
                          RSD_TYPE(DPS_noise_reject, std::uint32_t),
                          RSD_TYPE(DPS_noise_reject_enable, std::uint32_t),
                          RSD_TYPE(DPS_power, std::uint32_t),
                          RSD_TYPE(DPS_range_mode, std::uint32_t),
                          RSD_TYPE(DPS_range_index_mode, std::uint32_t),
                          RSD_TYPE(DPS_range_tbl_index, std::uint8_t),
                          RSD_TYPE(DPS_sample_status, std::uint32_t),
                          RSD_TYPE(DPS_scroll_rate, std::uint32_t),
                          RSD_TYPE(DPS_scroll_rate_mode, std::uint32_t),
                          RSD_TYPE(DPS_shift_mode, std::uint32_t),
                          RSD_TYPE(DPS_smoothing, std::uint32_t),
                          RSD_TYPE(DPS_surface_clutter, std::uint32_t),
                          RSD_TYPE(DPS_transmit_enable, std::uint32_t),
                          RSD_TYPE(DPS_transmit_mode, std::uint32_t),
                          RSD_TYPE(DPS_transmit_power, std::uint32_t),
                          RSD_TYPE(DPS_transmit_power_watts, std::uint32_t),
                          RSD_TYPE(DPS_transmit_rate, std::int32_t),
                          RSD_TYPE(DPS_transmit_freq, DPS_transmit_freq_type),
                          RSD_TYPE(DPS_man_xdcr_mode, std::uint32_t),
                          RSD_TYPE(DPS_man_xdcr_allowed, std::uint32_t),
                          RSD_TYPE(DPS_man_xdcr_xmit_support, std::uint32_t),
                          RSD_TYPE(DPS_xdcr_port, std::uint32_t),
                          RSD_TYPE(DPS_man_xdcr_config, DPS_man_xdcr_config_type),
                          RSD_TYPE(DPS_tvg_mode, std::uint32_t),
                          RSD_TYPE(DPS_water_speed_cal, float),
                          RSD_TYPE(DPS_water_temp_offset, float)};
#undef RSD_TYPE
} // namespace

// Initialises a record, serialises it, reads the bytes into a second record and serialises that
// one too. The two byte strings are compared instead of the records, whose padding and array
// handles may differ.
TEST_F(RsdRecords, EveryTypeRoundTripsThroughItsOwnDescriptor)
{
    // Makes adding or dropping a table row a deliberate act, as this number has to change with it.
    static_assert(std::size(gcTypes) == 58);
    for (const Type_t& type : gcTypes)
    {
        SCOPED_TRACE(type.name);
        EXPECT_EQ(type.handle(), ddf_get_format_handle(type.serializer));
        // One pair of buffers serves every type, so they are aligned for 8-byte members. The check
        // below stops a record of more than 256 bytes before anything is written past the end.
        alignas(8) std::uint8_t record[256];
        alignas(8) std::uint8_t back[256] = {};
        ASSERT_LE(type.size, sizeof record);
        // Fills the record with a pattern that is not zero, so a field that init fails to set is
        // not mistaken for one set to zero.
        std::memset(record, 0xA5, sizeof record);
        ASSERT_EQ(DDF_init(type.handle(), record, type.size), 0u);
        std::uint32_t size = 0;
        ASSERT_EQ(DDF_serialized_size(type.handle(), record, type.size, &size), 0u);
        Bytes_t bytes(size);
        std::uint32_t written = 0;
        ASSERT_EQ(DDF_serialize(type.handle(), record, type.size, bytes.data(), size, &written),
                  0u);
        EXPECT_EQ(written, size);
        std::uint32_t read = 0;
        ASSERT_EQ(DDF_deserialize(type.handle(), bytes.data(), size, back, type.size, &read), 0u);
        EXPECT_EQ(read, size);
        Bytes_t again(size);
        ASSERT_EQ(DDF_serialize(type.handle(), back, type.size, again.data(), size, nullptr), 0u);
        EXPECT_EQ(again, bytes);
        // Both records need this, since reading gives the second one arrays of its own.
        DDF_deinit(type.handle(), record, type.size);
        DDF_deinit(type.handle(), back, type.size);
    }
}
