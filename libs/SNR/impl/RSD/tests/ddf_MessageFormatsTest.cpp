#include "ddf_TestSupport.h"
#include "ddf_TestTrees.h"

#include "SNR/impl/RSD/ddf_formats.h"
#include "SNR/impl/RSD/utl_crc.h"
#include "SNR/impl/RSD/utl_varray.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ddftest;

namespace
{
// One mandatory field of id 5: 8 bits, 32 bits, 1 bit or a 9-byte text.
struct One_t
{
    std::uint32_t value;
};
const DDF_scalar_serializer_info_type gcBitInfo = {1, 0, 0};
const DDF_serializer_type gcBit = {&DDF_bit_serializer_functions, &gcBitInfo};
const DDF_flexmsg_field_desc_type gcOne8Field[] = {{5, "v", &gcU8, 0, 0, 0, 0, 1}};
const DDF_flexmsg_field_desc_type gcOne32Field[] = {{5, "v", &gcU32, 0, 0, 0, 0, 4}};
const DDF_flexmsg_field_desc_type gcOneBitField[] = {{5, "v", &gcBit, 0, 0, 0, 0, 1}};
const DDF_flexmsg_serializer_info_type gcOne8Info = {1, gcOne8Field, 0};
const DDF_flexmsg_serializer_info_type gcOne32Info = {1, gcOne32Field, 0};
const DDF_flexmsg_serializer_info_type gcOneBitInfo = {1, gcOneBitField, 0};
const DDF_serializer_type gcOne8 = {&DDF_flexmsg_serializer_functions, &gcOne8Info};
const DDF_serializer_type gcOne32 = {&DDF_flexmsg_serializer_functions, &gcOne32Info};
const DDF_serializer_type gcOneBit = {&DDF_flexmsg_serializer_functions, &gcOneBitInfo};
// Only an optional field: nothing else makes a decode fail.
const DDF_flexmsg_field_desc_type gcOptionalField[] = {{5, "v", &gcU8, 1, 0, 1, 1, 1}};
const DDF_flexmsg_serializer_info_type gcOptionalInfo = {1, gcOptionalField, 0};
const DDF_serializer_type gcOptional = {&DDF_flexmsg_serializer_functions, &gcOptionalInfo};

Flex_t FlexRecord()
{
    Flex_t record{};
    EXPECT_EQ(DDF_init(ddf_get_format_handle(&gcFlex), &record, sizeof record), 0u);
    record.word = 0x01020304;
    return record;
}

void DeinitFlex(Flex_t& record)
{
    DDF_deinit(ddf_get_format_handle(&gcFlex), &record, sizeof record);
}

// A message with the checksum appended over all its bytes.
Bytes_t FormatWithCrc(Bytes_t bytes)
{
    const std::uint32_t crc =
        UTL_calc_crc32(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    return bytes;
}

class LeakCheck : public ::testing::Test
{
protected:
    void TearDown() override { EXPECT_EQ(TSK_mem_count(), mBefore); }
    std::uint32_t mBefore = TSK_mem_count();
};
} // namespace

using DdfFlexmsg = LeakCheck;
using DdfPackedmsg = LeakCheck;
using DdfSwitchedmsg = LeakCheck;
using DdfVarray = LeakCheck;

TEST_F(DdfFlexmsg, TagsCarryIdAndSizeClass)
{
    One_t record{0x7F};
    EXPECT_EQ(Encode(gcOne8, &record, 4), (Bytes_t{0x01, 0x29, 0x7F}));
    record.value = 0x12345678;
    EXPECT_EQ(Encode(gcOne32, &record, 4), (Bytes_t{0x01, 0x2C, 0x78, 0x56, 0x34, 0x12}));
    // A 1-bit value takes a whole byte.
    record.value = 1;
    EXPECT_EQ(Encode(gcOneBit, &record, 4), (Bytes_t{0x01, 0x29, 0x01}));

    std::uint8_t follows = 0;
    EXPECT_EQ(flexmsg_field_tag_calc(5, 9, &follows), (5u << 3) | 7);
    EXPECT_EQ(follows, 1);
    EXPECT_EQ(flexmsg_field_tag_get_id(0x2C), 5u);
    EXPECT_EQ(flexmsg_field_tag_get_size(0x2C), 4u);
}

TEST_F(DdfFlexmsg, LongValuesAndOptionalFieldsRoundTrip)
{
    Flex_t record = FlexRecord();
    ASSERT_EQ(DDF_buffer_populate(&record.blob, "12345678", 8), 0u);
    record.blobPresent = 1;
    const Bytes_t bytes = Encode(gcFlex, &record, sizeof record);
    // count 2; word (id 9, class 4); blob (id 12, class 7, length 9: its vint and 8 bytes).
    EXPECT_EQ(bytes, (Bytes_t{0x02, 0x4C, 0x04, 0x03, 0x02, 0x01, 0x67, 0x09, 0x08, '1', '2', '3',
                              '4', '5', '6', '7', '8'}));
    Flex_t back{};
    std::uint32_t read = 0;
    ASSERT_EQ(Decode(gcFlex, bytes, &back, sizeof back, &read), 0u);
    EXPECT_EQ(read, bytes.size());
    EXPECT_EQ(back.smallPresent, 0);
    EXPECT_EQ(back.blobPresent, 1);
    EXPECT_EQ(back.word, 0x01020304u);
    EXPECT_EQ(std::memcmp(TSK_mem_lock(back.blob.handle), "12345678", 8), 0);
    DeinitFlex(back);
    DeinitFlex(record);
}

TEST_F(DdfFlexmsg, DecodingFailures)
{
    struct Case_t
    {
        const char* what;
        Bytes_t bytes;
        DDF_rcode_t32 rc;
    };
    const Case_t cases[] = {
        {"word twice", {0x02, 0x4C, 1, 2, 3, 4, 0x4C, 1, 2, 3, 4}, 1},
        {"mandatory word missing", {0x01, 0x29, 0x07}, 1},
        {"a value longer than its length", {0x01, 0x4B, 1, 2, 3, 4}, 1},
        {"count above the fields", {0x02, 0x4C, 1, 2, 3, 4}, 1},
        {"a skip of 0xFFFFFFFF bytes", {0x02, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, 1},
        {"a known field's length past the data", {0x01, 0x4F, 0x20, 1, 2, 3, 4}, 1},
        // The blob decodes (a handle) before the word is found missing.
        {"buffer then missing word", {0x01, 0x62, 0x01, 0xAA}, 1},
        {"buffer then duplicate", {0x03, 0x62, 0x01, 0xAA, 0x4C, 1, 2, 3, 4, 0x62, 0x01, 0xAA}, 1},
    };
    for (const Case_t& c : cases)
    {
        Flex_t record{};
        std::uint32_t read = 9;
        EXPECT_EQ(Decode(gcFlex, c.bytes, &record, sizeof record, &read), c.rc) << c.what;
        EXPECT_EQ(read, 0u) << c.what;
        EXPECT_EQ(TSK_mem_count(), mBefore) << c.what;
    }
}

TEST_F(DdfFlexmsg, LengthsPastTheDataFail)
{
    std::uint8_t record[2] = {};
    // An unknown id announcing 0xFFFFFFFF bytes, and one announcing one byte more than remain.
    EXPECT_EQ(
        Decode(gcOptional, Bytes_t{0x01, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, record, 2), 1u);
    EXPECT_EQ(Decode(gcOptional, Bytes_t{0x01, 0x12, 0xEE}, record, 2), 1u);
    EXPECT_EQ(Decode(gcOptional, Bytes_t{0x01, 0x12, 0xEE, 0xEE}, record, 2), 0u);
    EXPECT_EQ(record[0], 0);
}

TEST_F(DdfFlexmsg, UnknownIdsAndShortValuesAreSkippedByLength)
{
    // id 2 (unknown, 3 bytes), then the word declared 6 bytes long but using 4, then id 5.
    const Bytes_t bytes = {0x03, 0x13, 0xEE, 0xEE, 0xEE, 0x4E, 4, 3, 2, 1, 0xDD, 0xDD, 0x29, 0x33};
    Flex_t record{};
    std::uint32_t read = 0;
    ASSERT_EQ(Decode(gcFlex, bytes, &record, sizeof record, &read), 0u);
    EXPECT_EQ(read, bytes.size());
    EXPECT_EQ(record.word, 0x01020304u);
    EXPECT_EQ(record.smallPresent, 1);
    EXPECT_EQ(record.small, 0x33);
    EXPECT_EQ(record.blobPresent, 0);
    DeinitFlex(record);
}

TEST_F(DdfFlexmsg, ChecksumCoversTheMessage)
{
    Flex_t record = FlexRecord();
    const Bytes_t plain = Encode(gcFlex, &record, sizeof record);
    const Bytes_t checked = Encode(gcFlexCrc, &record, sizeof record);
    EXPECT_EQ(checked, FormatWithCrc(plain));
    Flex_t back{};
    ASSERT_EQ(Decode(gcFlexCrc, checked, &back, sizeof back), 0u);
    DeinitFlex(back);

    for (std::size_t i = 0; i < checked.size(); ++i)
    {
        Bytes_t altered = checked;
        altered[i] ^= 0x40;
        EXPECT_NE(Decode(gcFlexCrc, altered, &back, sizeof back), 0u) << i;
    }
    EXPECT_EQ(Decode(gcFlexCrc, Bytes_t(checked.begin(), checked.end() - 1), &back, sizeof back),
              1u);
    // Off a byte boundary, and with fewer than 4 bytes left for the checksum.
    std::uint8_t buffer[16] = {};
    std::uint64_t bits = 0;
    const DDF_format_hndl_type handle = ddf_get_format_handle(&gcFlexCrc);
    EXPECT_EQ(DDF_serialize_ex(handle, &record, sizeof record, buffer, 128, 3, &bits), 1u);
    EXPECT_EQ(bits, 0u);
    EXPECT_EQ(
        DDF_serialize_ex(handle, &record, sizeof record, buffer, 8 * (plain.size() + 3), 0, &bits),
        1u);
    Bytes_t shifted(checked.size() + 1, 0);
    std::memcpy(shifted.data() + 1, checked.data(), checked.size());
    EXPECT_EQ(DDF_deserialize_ex(handle, shifted.data(), 8 * shifted.size(), 4, &back, sizeof back,
                                 &bits),
              1u);
    DeinitFlex(record);
}

TEST_F(DdfFlexmsg, PrintsUnpopulatedFieldsByName)
{
    static std::string sLines;
    sLines.clear();
    const auto printer = [](DDF_printer_output_type kind, std::uint32_t level, const char* name,
                            const char* value) -> DDF_rcode_t32
    {
        sLines += std::to_string(kind) + ":" + std::to_string(level) + ":" + name + "=" +
                  (value ? value : "") + ";";
        return 0;
    };
    Flex_t record = FlexRecord();
    EXPECT_EQ(DDF_print(ddf_get_format_handle(&gcFlex), &record, sizeof record, "msg", printer),
              0u);
    EXPECT_EQ(sLines, "1:0:msg=;0:1:small=UNPOPULATED;0:1:word=16909060;0:1:blob=UNPOPULATED;"
                      "2:0:msg=;");
    DeinitFlex(record);
}

TEST_F(DdfPackedmsg, FieldsBackToBackWithOptionalChecksum)
{
    const Packed_t record{0x11223344, 0x5566};
    const Bytes_t plain = Encode(gcPacked, &record, sizeof record);
    EXPECT_EQ(plain, (Bytes_t{0x44, 0x33, 0x22, 0x11, 0x66, 0x55}));
    EXPECT_EQ(Encode(gcPackedCrc, &record, sizeof record), FormatWithCrc(plain));
    Packed_t back{};
    std::uint32_t read = 0;
    EXPECT_EQ(Decode(gcPackedCrc, FormatWithCrc(plain), &back, sizeof back, &read), 0u);
    EXPECT_EQ(read, 10u);
    EXPECT_EQ(back.b, 0x5566);
    EXPECT_EQ(Decode(gcPackedCrc, plain, &back, sizeof back), 1u);
    EXPECT_EQ(Decode(gcPacked, Bytes_t(plain.begin(), plain.end() - 1), &back, sizeof back), 1u);
    // A record too small for its fields.
    EXPECT_EQ(Decode(gcPacked, plain, &back, 4), 1u);
}

TEST_F(DdfSwitchedmsg, IdSelectsTheMember)
{
    Switched_t record{};
    ASSERT_EQ(DDF_init(ddf_get_format_handle(&gcSwitched), &record, sizeof record), 0u);
    // The default id: the id, padding and the length 0.
    EXPECT_EQ(Encode(gcSwitched, &record, sizeof record), (Bytes_t{0x00, 0x00}));
    record.id = 2;
    record.packed = Packed_t{0x0A0B0C0D, 0x0E0F};
    const Bytes_t bytes = Encode(gcSwitched, &record, sizeof record);
    EXPECT_EQ(bytes, (Bytes_t{0x02, 0x06, 0x0D, 0x0C, 0x0B, 0x0A, 0x0F, 0x0E}));
    Switched_t back{};
    ASSERT_EQ(Decode(gcSwitched, bytes, &back, sizeof back), 0u);
    EXPECT_EQ(back.packed.b, 0x0E0F);

    // An id without a member decodes with the member slots untouched but cannot be encoded.
    back.word = 0xABCD;
    EXPECT_EQ(Decode(gcSwitched, Bytes_t{0x07, 0x01, 0x55}, &back, sizeof back), 0u);
    EXPECT_EQ(back.id, 7u);
    EXPECT_EQ(back.word, 0xABCDu);
    EXPECT_TRUE(Encode(gcSwitched, &back, sizeof back).empty());
    // A length past the data, and an encoding off a byte boundary.
    EXPECT_EQ(Decode(gcSwitched, Bytes_t{0x01, 0x09, 1, 2, 3, 4}, &back, sizeof back), 1u);
    std::uint8_t buffer[8];
    std::uint64_t bits = 0;
    EXPECT_EQ(DDF_serialize_ex(ddf_get_format_handle(&gcSwitched), &record, sizeof record, buffer,
                               64, 1, &bits),
              1u);
}

TEST_F(DdfVarray, CountedElementsRoundTrip)
{
    UTL_varray_type array{};
    const DDF_format_hndl_type handle = ddf_get_format_handle(&gcArrayU32);
    ASSERT_EQ(DDF_init(handle, &array, sizeof array), 0u);
    EXPECT_EQ(Encode(gcArrayU32, &array, sizeof array), (Bytes_t{0x00}));
    DDF_deinit(handle, &array, sizeof array);

    const Bytes_t bytes = {0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0x05, 0x00, 0x00, 0x00};
    ASSERT_EQ(Decode(gcArrayU32, bytes, &array, sizeof array), 0u);
    void* element = nullptr;
    ASSERT_EQ(UTL_varray_get_by_index(&array, 1, &element), 1);
    EXPECT_EQ(*static_cast<std::uint32_t*>(element), 5u);
    EXPECT_EQ(Encode(gcArrayU32, &array, sizeof array), bytes);
    DDF_deinit(handle, &array, sizeof array);
    EXPECT_EQ(DDF_init(handle, &array, 8), 1u);
}

TEST_F(DdfVarray, CountsBeyondTheDataOrTheLimitFailBeforeAllocating)
{
    static std::uint64_t sLargest = 0;
    sLargest = 0;
    TSK_mem_set_heap_check([](std::uint64_t size)
                           { return (sLargest = std::max(sLargest, size)) < (1u << 20); });
    const DDF_varray_serializer_info_type smallMax = {4, &gcU32, 1};
    const DDF_serializer_type limited = {&DDF_varray_serializer_functions, &smallMax};
    const DDF_varray_serializer_info_type wideInfo = {48, &gcU32, 0xFFFFFFFFu};
    const DDF_serializer_type wide = {&DDF_varray_serializer_functions, &wideInfo};
    struct Case_t
    {
        const char* what;
        const DDF_serializer_type* serializer;
        Bytes_t bytes;
    };
    const Case_t cases[] = {
        {"0x30000000 elements in five bytes", &gcArrayU32, {0x80, 0x80, 0x80, 0x80, 0x03}},
        {"0x10000000 elements of 48 bytes", &wide, {0x80, 0x80, 0x80, 0x80, 0x01}},
        {"above the maximum", &limited, {0x02, 1, 0, 0, 0, 2, 0, 0, 0}},
        {"an element cut short", &gcArrayU32, {0x02, 1, 0, 0, 0, 2, 0}},
    };
    for (const Case_t& c : cases)
    {
        UTL_varray_type array{};
        EXPECT_EQ(Decode(*c.serializer, c.bytes, &array, sizeof array), 1u) << c.what;
        EXPECT_EQ(array.handle, 0u) << c.what;
    }
    TSK_mem_set_heap_check(nullptr);
    EXPECT_LT(sLargest, 1u << 20);
}

TEST_F(DdfVarray, AFailedElementReleasesWhatWasDecoded)
{
    // Two flexmsgs with buffers, then a third without its mandatory word.
    const Bytes_t bytes = {0x03, 0x02, 0x4C, 1, 2, 3, 4,    0x62, 0x01, 0xAA,
                           0x02, 0x4C, 1,    2, 3, 4, 0x62, 0x01, 0xBB, 0x00};
    UTL_varray_type array{};
    EXPECT_EQ(Decode(gcArrayFlex, bytes, &array, sizeof array), 1u);
    EXPECT_EQ(array.handle, 0u);
    const Bytes_t good(bytes.begin(), bytes.end() - 1);
    Bytes_t two = good;
    two[0] = 0x02;
    ASSERT_EQ(Decode(gcArrayFlex, two, &array, sizeof array), 0u);
    EXPECT_EQ(Encode(gcArrayFlex, &array, sizeof array), two);
    DDF_deinit(ddf_get_format_handle(&gcArrayFlex), &array, sizeof array);
}
