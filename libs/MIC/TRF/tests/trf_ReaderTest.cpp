#include "MIC/TRF/trf_Reader.h"

#include "MIC/TRF/trf_Assert.h"
#include "MIC/TRF/trf_LabelSet.h"
#include "UTL/utl_bit_buffer.h"

#include "trf_TestFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
using trf::TRF_Reader_t;
using trf_test::TrfFileTest;

// A reader over bits made in memory, and a work area whose info table holds them.
struct ReaderMemory_t
{
    explicit ReaderMemory_t(const trfw::Bytes_t& data) : bytes(data)
    {
        block = {bytes.data(), static_cast<std::uint32_t>(bytes.size())};
        EXPECT_EQ(mdb_fbitbuf_init_custom(nullptr, 0, 0, mdb_fbitbuf_in_mem_rebuf, &block, &reader),
                  0);
        wa.info_tbl_size = static_cast<std::uint32_t>(bytes.size());
        wa.held_word69 = trf::gcWrittenFlags;
    }
    trfw::Bytes_t bytes;
    mdb_fbitbuf_in_mem_user_type block{};
    mdb_fbitbuf_tag_type reader{};
    TRF_wa_type wa{};
};

std::string ReaderMessage(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const trf::Assert_t& e)
    {
        return e.Message();
    }
    return "nothing raised";
}

TEST(TrfWidths, BitsAndBytesOfAValue)
{
    struct Case_t
    {
        std::uint32_t value;
        int bits;
        int bytes;
    };
    for (const Case_t& c : {Case_t{0, 1, 1},
                            {1, 1, 1},
                            {2, 2, 1},
                            {3, 2, 1},
                            {4, 3, 1},
                            {255, 8, 1},
                            {256, 9, 2},
                            {65535, 16, 2},
                            {65536, 17, 3},
                            {0xFFFFFF, 24, 3},
                            {0x1000000, 25, 4},
                            {0xFFFFFFFF, 32, 4}})
    {
        EXPECT_EQ(TRF_Reader_t::GetRequiredBits(c.value), c.bits) << c.value;
        EXPECT_EQ(TRF_Reader_t::GetRequiredBytes(c.value), c.bytes) << c.value;
    }
}

TEST(TrfRecordNumbers, TheirWidthFollowsTheCountAndZeroNeverComesBack)
{
    std::uint32_t number = 0;
    ReaderMemory_t narrow({0x34, 0x12});
    TRF_Reader_t::ReadVariableLengthRecordNum(narrow.reader, 255, number);
    EXPECT_EQ(number, 0x35u);
    ReaderMemory_t wide({0x34, 0x12});
    TRF_Reader_t::ReadVariableLengthRecordNum(wide.reader, 256, number);
    EXPECT_EQ(number, 0x1235u);

    ReaderMemory_t wraps({0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(ReaderMessage(
                  [&]
                  { TRF_Reader_t::ReadVariableLengthRecordNum(wraps.reader, 0x1000000, number); }),
              "Record number out of range");
}

TEST(TrfLabelLists, LanguagesTakeTwiceTheWidthCodeAndEqualLabelsAreShared)
{
    trfw::Bytes_t bytes;
    utl::bit_buffer bits(bytes);
    // Code 0: no language ids; label ids of bits(5) = 3 bits.
    bits.append_value(0, 2);
    bits.append_value(4, 3);
    bits.append_value(0, 1);
    bits.append_value(2, 3);
    bits.append_value(1, 1);
    bits.pad_to_byte();
    // Code 2: 4-bit language ids; label 2 again in language 0, then in language 9.
    bits.append_value(2, 2);
    bits.append_value(0, 4);
    bits.append_value(2, 3);
    bits.append_value(0, 1);
    bits.append_value(9, 4);
    bits.append_value(2, 3);
    bits.append_value(1, 1);
    ReaderMemory_t memory(bytes);
    memory.wa.lbl_tbl_size = 5;
    trf::LabelSet_t set;
    std::vector<trf::InfoRecordBase_t::LabelLang_t*> first, second;
    std::uint8_t code = 9;
    TRF_Reader_t::ReadLabelLangRecords(memory.wa, memory.reader, code, first, set, true,
                                       TRF_Reader_t::ePlainLabel);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->sourceLabelId, 4u);
    EXPECT_EQ(first[0]->languageId, 0);
    EXPECT_EQ(first[1]->sourceLabelId, 2u);
    TRF_Reader_t::ReadLabelLangRecords(memory.wa, memory.reader, code, second, set, false,
                                       TRF_Reader_t::ePlainLabel);
    EXPECT_EQ(code, 2);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0], first[1]);
    EXPECT_EQ(second[1]->languageId, 9);
    EXPECT_EQ(set.size(), 3u);
}

TEST(TrfLabelLists, ALabelBeyondTheTableOrAListPastTheInfoTableIsRefused)
{
    trfw::Bytes_t bytes;
    utl::bit_buffer bits(bytes);
    bits.append_value(0, 2);
    bits.append_value(5, 3);
    bits.append_value(1, 1);
    ReaderMemory_t beyond(bytes);
    beyond.wa.lbl_tbl_size = 5;
    trf::LabelSet_t set;
    std::vector<trf::InfoRecordBase_t::LabelLang_t*> labels;
    std::uint8_t code = 0;
    EXPECT_EQ(ReaderMessage(
                  [&]
                  {
                      TRF_Reader_t::ReadLabelLangRecords(beyond.wa, beyond.reader, code, labels,
                                                         set, true, TRF_Reader_t::ePlainLabel);
                  }),
              "Label ID beyond the label table");

    // Entries without a last bit run on past the one-byte info table.
    ReaderMemory_t endless(trfw::Bytes_t(16, 0));
    endless.wa.lbl_tbl_size = 5;
    endless.wa.info_tbl_size = 1;
    EXPECT_EQ(ReaderMessage(
                  [&]
                  {
                      TRF_Reader_t::ReadLabelLangRecords(endless.wa, endless.reader, code, labels,
                                                         set, true, TRF_Reader_t::ePlainLabel);
                  }),
              "Label list runs past the info table");
}

TEST(TrfMapInfo, ASectionPastTheInfoTableIsRefused)
{
    // Size code 3: records of 4 bytes in an info table of 5.
    ReaderMemory_t memory({0x01, 0x18, 0, 0, 0, 0, 0, 0});
    memory.wa.info_tbl_size = 5;
    std::uint16_t m = 0;
    std::uint8_t extra = 0;
    std::uint32_t size = 0;
    std::vector<trf::InfoRecordBase_t::MapInfo_t> infos;
    EXPECT_EQ(
        ReaderMessage(
            [&]
            { TRF_Reader_t::ReadMapInfoRecords(memory.wa, memory.reader, m, extra, size, infos); }),
        "Map info record runs past the info table");
}

TEST_F(TrfFileTest, HeaderLengthsBelowAndAbove73)
{
    trfw::Bytes_t bytes = trfw::Encode(trf_test::TwoCountries());
    for (std::uint8_t length : {100, 60})
    {
        bytes[0] = length;
        const TRF_wa_type& wa = Open(bytes);
        trf_pckd_trf_hdr_type header;
        std::memset(header.bytes, 0xEE, sizeof header.bytes);
        TRF_Reader_t::ReadHeader(wa, header);
        for (std::uint32_t i = 0; i < trf::gcHeaderSize; ++i)
            EXPECT_EQ(header.bytes[i], i < length ? bytes[i] : 0) << int{length} << " " << i;
    }
}

TEST_F(TrfFileTest, InfoBytesOfMapsCountTheirRangesAndMapZero)
{
    // The map table is replaced in memory: (offset, map id) with an info table of 400 bytes.
    trfw::Bytes_t bytes = trfw::Encode(trf_test::TwoCountries());
    bytes.resize(bytes.size() + 400);
    TRF_wa_type& wa = Open(bytes);
    std::uint8_t* const loaded = wa.map_tbl;
    struct Case_t
    {
        std::vector<std::pair<std::uint16_t, std::uint32_t>> table;
        std::vector<std::uint32_t> asked;
        std::uint32_t expected;
    };
    for (const Case_t& c :
         {Case_t{{{0, 0}, {100, 7}, {250, 9}}, {7}, 250},
          Case_t{{{0, 0}, {100, 7}, {250, 9}}, {7, 9}, 400},
          Case_t{{{0, 0}, {100, 7}, {250, 9}}, {}, 100},
          // Unsorted: a range that runs backwards counts nothing, and the
          // sum never exceeds the table.
          Case_t{{{0, 0}, {300, 7}, {100, 9}}, {7}, 300},
          Case_t{{{0, 0}, {300, 7}, {100, 9}}, {9}, 400}, Case_t{{{0, 5}, {900, 7}}, {7}, 0}})
    {
        trfw::Bytes_t table;
        for (const auto& [offset, id] : c.table)
            for (std::uint32_t v : {std::uint32_t{offset}, std::uint32_t{offset} >> 8, id, id >> 8,
                                    id >> 16, id >> 24})
                table.push_back(static_cast<std::uint8_t>(v));
        wa.map_tbl = table.data();
        wa.map_rec_size = 6;
        wa.map_count = static_cast<std::uint16_t>(c.table.size());
        wa.map_tbl_size = static_cast<std::uint32_t>(table.size());
        wa.info_tbl_offset = 0;
        wa.info_tbl_size = 400;
        EXPECT_EQ(TRF_Reader_t::GetInfoBytesForMapId(wa, c.asked), c.expected);
    }
    wa.map_tbl = loaded;
}
} // namespace
