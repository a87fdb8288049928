#include "ddf_TestSupport.h"
#include "ddf_TestTrees.h"

#include "SNR/impl/RSD/ddf_formats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace ddftest;

namespace
{
const DDF_scalar_serializer_info_type gcVint16Info = {16, 0, 0};
const DDF_serializer_type gcVint16 = {&DDF_vint_serializer_functions, &gcVint16Info};
const DDF_scalar_serializer_info_type gcSigned32Info = {32, 0, 1};
const DDF_serializer_type gcSigned32 = {&DDF_bit_serializer_functions, &gcSigned32Info};
const DDF_scalar_serializer_info_type gcZigzag8Info = {64, 1, 0};
const DDF_serializer_type gcZigzag64 = {&DDF_vint_serializer_functions, &gcZigzag8Info};
const DDF_extended_serializer_info_type gcExtendedInfo = {&gcU16, 2, 2};
const DDF_serializer_type gcExtended = {&DDF_extended_serializer_functions, &gcExtendedInfo};
const std::uint8_t gcVenumInfo[8] = {};
const DDF_serializer_type gcVenum = {&DDF_venum_serializer_functions, gcVenumInfo};
} // namespace

TEST(DdfVint, EncodesSevenBitGroupsLowFirst)
{
    struct Case_t
    {
        std::uint32_t value;
        Bytes_t bytes;
    };
    for (const Case_t& c :
         {Case_t{0, {0x00}}, Case_t{127, {0x7F}}, Case_t{128, {0x80, 0x01}},
          Case_t{300, {0xAC, 0x02}}, Case_t{0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}}})
    {
        EXPECT_EQ(Encode(common_uvint32_serializer, &c.value, 4), c.bytes) << c.value;
        std::uint32_t back = 1;
        std::uint32_t read = 0;
        EXPECT_EQ(Decode(common_uvint32_serializer, c.bytes, &back, 4, &read), 0u);
        EXPECT_EQ(back, c.value);
        EXPECT_EQ(read, c.bytes.size());
    }
}

TEST(DdfVint, RejectsOverlongAndCutValues)
{
    struct Case_t
    {
        const DDF_serializer_type* serializer;
        Bytes_t bytes;
    };
    for (const Case_t& c : {
             Case_t{&common_uvint32_serializer, {0xFF, 0xFF, 0xFF, 0xFF, 0x10}}, // bit 4 of unit 5
             Case_t{&common_uvint32_serializer, {0xFF, 0xFF, 0xFF, 0xFF, 0x8F, 0x00}},
             Case_t{&common_uvint32_serializer, {0x80, 0x80}}, // data ends inside
             Case_t{&common_uvint32_serializer, {}},
             Case_t{&gcVint16, {0xFF, 0xFF, 0x04}}, // 17 bits
         })
    {
        std::uint32_t value = 0;
        std::uint32_t read = 9;
        EXPECT_EQ(Decode(*c.serializer, c.bytes, &value, 4, &read), 1u) << c.bytes.size();
        EXPECT_EQ(read, 0u);
    }
    const std::uint32_t value = 300;
    std::uint8_t one[1];
    std::uint32_t written = 9;
    EXPECT_EQ(DDF_serialize(ddf_get_format_handle(&common_uvint32_serializer), &value, 4, one, 1,
                            &written),
              1u);
    EXPECT_EQ(written, 0u);
}

TEST(DdfVint, ZigzagMapsSignedValuesBothWays)
{
    struct Case_t
    {
        std::int32_t value;
        std::uint32_t encoded;
    };
    for (const Case_t& c :
         {Case_t{0, 0}, Case_t{-1, 1}, Case_t{1, 2}, Case_t{-2, 3}, Case_t{INT32_MIN, 0xFFFFFFFF},
          Case_t{1 << 30, 0x80000000u}, Case_t{INT32_MAX, 0xFFFFFFFE}})
    {
        EXPECT_EQ(zigzag_encode(&c.value, 4), c.encoded) << c.value;
        std::int32_t back = 0;
        const Bytes_t bytes = Encode(gcZigzag32, &c.value, 4);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(Decode(gcZigzag32, bytes, &back, 4), 0u);
        EXPECT_EQ(back, c.value);
    }
    const std::int64_t wide = INT64_MIN;
    std::int64_t back = 0;
    EXPECT_EQ(Decode(gcZigzag64, Encode(gcZigzag64, &wide, 8), &back, 8), 0u);
    EXPECT_EQ(back, wide);
    std::int16_t odd = -1;
    EXPECT_EQ(zigzag_encode(&odd, 2), 0u);
}

TEST(DdfScalar, IntegerViewRanges)
{
    std::int32_t record = 0;
    std::int64_t value = 0;
    // A zigzag vint refuses a negative value, a signed bit field takes the smallest int32.
    EXPECT_EQ(ddf_int_val_set(ddf_get_format_handle(&gcZigzag32), &record, 4, -1), 1u);
    EXPECT_EQ(ddf_int_val_set(ddf_get_format_handle(&gcSigned32), &record, 4, INT32_MIN), 0u);
    EXPECT_EQ(ddf_int_val_get(ddf_get_format_handle(&gcSigned32), &record, 4, &value), 0u);
    EXPECT_EQ(value, INT32_MIN);
    EXPECT_EQ(ddf_int_val_set(ddf_get_format_handle(&gcU32), &record, 4, -1), 1u);
    EXPECT_EQ(ddf_int_val_set(ddf_get_format_handle(&gcU32), &record, 4, 0x100000000), 1u);
    std::uint64_t wide = 0;
    EXPECT_EQ(ddf_int_val_get(ddf_get_format_handle(&gcU32), &wide, 8, &value), 3u);
    EXPECT_EQ(ddf_int_val_set(ddf_get_format_handle(&gcVenum), &record, 4, 7), 0u);
}

TEST(DdfScalar, SignedEightBitFieldFillsItsRecord)
{
    std::uint32_t record = 0;
    EXPECT_EQ(Decode(gcS8, Bytes_t{0xFF}, &record, 4), 0u);
    EXPECT_EQ(record, 0xFFFFFFFFu);
    std::int64_t value = 0;
    EXPECT_EQ(ddf_int_val_get(ddf_get_format_handle(&gcS8), &record, 4, &value), 0u);
    EXPECT_EQ(value, -1);
    // Too little data or a record narrower than the field.
    EXPECT_EQ(Decode(gcU16, Bytes_t{0xFF}, &record, 4), 1u);
    EXPECT_EQ(Decode(gcU16, Bytes_t{0xFF, 0xFF}, &record, 1), 1u);
}

TEST(DdfScalar, FloatIsItsLittleEndianBytes)
{
    const float one = 1.0f;
    EXPECT_EQ(Encode(gcF32, &one, 4), (Bytes_t{0x00, 0x00, 0x80, 0x3F}));
    float back = 0;
    EXPECT_EQ(Decode(gcF32, Bytes_t{0x00, 0x00, 0x80, 0x3F}, &back, 4), 0u);
    EXPECT_EQ(back, 1.0f);
    double wrong = 0;
    EXPECT_EQ(Decode(gcF32, Bytes_t(8, 0), &wrong, 8), 1u);
}

TEST(DdfText, FixedStringPadsToItsWireLength)
{
    char record[9] = "abc";
    EXPECT_EQ(Encode(gcFixed8, record, 9), (Bytes_t{'a', 'b', 'c', 0x20, 0x20, 0x20, 0x20, 0x20}));
    char back[9];
    std::memset(back, 'x', sizeof back);
    EXPECT_EQ(Decode(gcFixed8, Bytes_t{'a', 'b', 'c', 0x20, 0x20, 0x20, 0x20, 0x20}, back, 9), 0u);
    EXPECT_STREQ(back, "abc");
    char tooLong[9];
    std::memcpy(tooLong, "abcdefghi", 9); // no NUL: nine characters
    EXPECT_TRUE(Encode(gcFixed8, tooLong, 9).empty());
    EXPECT_EQ(Decode(gcFixed8, Bytes_t(7, 'a'), back, 9), 1u);
}

TEST(DdfText, StringAndBufferOwnHandles)
{
    const std::uint32_t before = TSK_mem_count();
    DDF_string_type text{0};
    EXPECT_EQ(Decode(gcString, Bytes_t{'h', 'i', 0, 'x'}, &text, 4), 0u);
    EXPECT_STREQ(static_cast<const char*>(TSK_mem_lock(text.handle)), "hi");
    EXPECT_EQ(Encode(gcString, &text, 4), (Bytes_t{'h', 'i', 0}));
    DDF_deinit(ddf_get_format_handle(&gcString), &text, 4);
    EXPECT_EQ(Decode(gcString, Bytes_t{'h', 'i'}, &text, 4), 1u);

    DDF_buffer_type buffer{};
    EXPECT_EQ(Encode(gcBuffer, &buffer, 8), (Bytes_t{0x00}));
    EXPECT_EQ(Decode(gcBuffer, Bytes_t{0x02, 0xAA, 0xBB}, &buffer, 8), 0u);
    EXPECT_EQ(buffer.length, 2u);
    EXPECT_EQ(Encode(gcBuffer, &buffer, 8), (Bytes_t{0x02, 0xAA, 0xBB}));
    DDF_deinit(ddf_get_format_handle(&gcBuffer), &buffer, 8);
    EXPECT_EQ(Decode(gcBuffer, Bytes_t{0x03, 0xAA, 0xBB}, &buffer, 8), 1u);
    const DDF_buffer_type orphan{4, 0};
    EXPECT_TRUE(Encode(gcBuffer, &orphan, 8).empty());
    EXPECT_EQ(TSK_mem_count(), before);
}

TEST(DdfText, ExtendedValueIsAnOptionalTail)
{
    std::uint8_t record[4] = {9, 0, 0, 0};
    EXPECT_EQ(Decode(gcExtended, Bytes_t{0x34, 0x12}, record, 4), 0u);
    EXPECT_EQ(record[0], 1);
    EXPECT_EQ(record[2], 0x34);
    EXPECT_EQ(Encode(gcExtended, record, 4), (Bytes_t{0x34, 0x12}));
    std::uint64_t read = 9;
    EXPECT_EQ(
        DDF_deserialize_ex(ddf_get_format_handle(&gcExtended), nullptr, 0, 0, record, 4, &read),
        0u);
    EXPECT_EQ(record[0], 0);
    EXPECT_EQ(read, 0u);
    std::uint64_t bits = 9;
    EXPECT_EQ(DDF_serialized_size_ex(ddf_get_format_handle(&gcExtended), record, 4, &bits), 0u);
    EXPECT_EQ(bits, 0u);
    EXPECT_EQ(Decode(gcExtended, Bytes_t{0x34, 0x12}, record, 3), 1u);
}
