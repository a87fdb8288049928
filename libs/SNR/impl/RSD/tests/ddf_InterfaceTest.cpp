#include "ddf_TestSupport.h"
#include "ddf_TestTrees.h"

#include "SNR/impl/RSD/ddf_pub.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace ddftest;

TEST(DdfInterface, NoFormatFailsEveryCall)
{
    EXPECT_EQ(ddf_get_format_handle(nullptr), gcDdfNoFormat);
    EXPECT_EQ(ddf_get_format_serializer(gcDdfNoFormat), nullptr);
    std::uint32_t record = 0;
    std::uint8_t buffer[8] = {};
    std::uint32_t bytes = 7;
    std::int64_t value = 0;
    EXPECT_EQ(DDF_init(gcDdfNoFormat, &record, 4), 1u);
    EXPECT_EQ(DDF_deinit(gcDdfNoFormat, &record, 4), 1u);
    EXPECT_EQ(DDF_serialize(gcDdfNoFormat, &record, 4, buffer, 8, &bytes), 1u);
    EXPECT_EQ(bytes, 0u);
    EXPECT_EQ(DDF_serialized_size(gcDdfNoFormat, &record, 4, &bytes), 1u);
    EXPECT_EQ(DDF_deserialize(gcDdfNoFormat, buffer, 8, &record, 4, &bytes), 1u);
    EXPECT_EQ(DDF_print(gcDdfNoFormat, &record, 4, "x", DDF_print_console_clbk), 1u);
    EXPECT_EQ(ddf_int_val_get(gcDdfNoFormat, &record, 4, &value), 1u);
    EXPECT_EQ(ddf_int_val_set(gcDdfNoFormat, &record, 4, 1), 1u);

    // A handle maps back to its descriptor and stays the same.
    const DDF_format_hndl_type handle = ddf_get_format_handle(&gcU32);
    EXPECT_EQ(ddf_get_format_serializer(handle), &gcU32);
    EXPECT_EQ(ddf_get_format_handle(&gcU32), handle);
    EXPECT_EQ(ddf_int_val_get(ddf_get_format_handle(&gcF32), &record, 4, &value), 3u);
}

TEST(DdfInterface, ChecksumRecordsNeedFourBytes)
{
    const std::uint32_t value = 0x12345678;
    std::uint8_t buffer[4] = {};
    std::uint32_t written = 9;
    EXPECT_EQ(flex_crc_serialize(&value, buffer, 4, &written), 0u);
    EXPECT_EQ(written, 4u);
    EXPECT_EQ(Bytes_t(buffer, buffer + 4), (Bytes_t{0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(packed_crc_serialize(&value, buffer, 3, &written), 1u);
    EXPECT_EQ(written, 0u);
    std::uint32_t back = 0;
    EXPECT_EQ(packed_crc_deserialize(buffer, 4, &back, &written), 0u);
    EXPECT_EQ(back, value);
}

TEST(DdfInterface, AllocatingFormsHandOverExactlyTheEncoding)
{
    const std::uint32_t before = TSK_mem_count();
    const std::uint32_t value = 300;
    std::uint8_t* buffer = nullptr;
    std::uint32_t size = 0;
    ASSERT_EQ(DDF_serialize_alloc(ddf_get_format_handle(&common_uvint32_serializer), &value, 4,
                                  &buffer, &size),
              0u);
    EXPECT_EQ(Bytes_t(buffer, buffer + size), (Bytes_t{0xAC, 0x02}));
    std::free(buffer);

    TSK_mem_hndl_type handle = 0;
    ASSERT_EQ(flex_crc_serialize_mhndl(&value, &handle, &size), 0u);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(TSK_mem_get_size(handle), 4u);
    TSK_mem_free(&handle);

    // A string record without text cannot be encoded: nothing is left behind.
    const DDF_string_type empty{0};
    buffer = reinterpret_cast<std::uint8_t*>(&size);
    size = 5;
    EXPECT_EQ(DDF_serialize_alloc(ddf_get_format_handle(&gcString), &empty, 4, &buffer, &size), 1u);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(size, 0u);
    handle = 5;
    EXPECT_EQ(DDF_serialize_mhndl(ddf_get_format_handle(&gcString), &empty, 4, &handle, &size), 1u);
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(TSK_mem_count(), before);
}

TEST(DdfInterface, ClearToByteBoundary)
{
    EXPECT_EQ(ddf_bits_to_bytes_round_up(0), 0u);
    EXPECT_EQ(ddf_bits_to_bytes_round_up(1), 1u);
    EXPECT_EQ(ddf_bits_to_bytes_round_up(8), 1u);
    EXPECT_EQ(ddf_bits_to_bytes_round_up(9), 2u);

    std::uint8_t buffer[2] = {0xFF, 0xFF};
    std::uint64_t position = 13;
    EXPECT_EQ(ddf_clear_to_byte_boundary(buffer, 16, &position), 0u);
    EXPECT_EQ(position, 16u);
    EXPECT_EQ(buffer[1], 0x1F);
    EXPECT_EQ(ddf_clear_to_byte_boundary(buffer, 16, &position), 0u);
    EXPECT_EQ(position, 16u);
    EXPECT_EQ(buffer[1], 0x1F);
    position = 13;
    buffer[1] = 0xFF;
    EXPECT_EQ(ddf_clear_to_byte_boundary(buffer, 15, &position), 1u);
    EXPECT_EQ(position, 13u);
    EXPECT_EQ(buffer[1], 0xFF);
}

TEST(DdfInterface, AuxiliaryRecordsOwnTheirHandles)
{
    const std::uint32_t before = TSK_mem_count();
    DDF_buffer_type buffer{};
    ASSERT_EQ(DDF_buffer_init(&buffer, "abc", 3), 0u);
    EXPECT_EQ(DDF_buffer_populate(&buffer, "wxyz", 4), 0u);
    EXPECT_EQ(buffer.length, 4u);
    EXPECT_EQ(TSK_mem_count(), before + 1);
    DDF_deinit(ddf_get_format_handle(&gcBuffer), &buffer, sizeof buffer);

    DDF_n2kstring_type text{7, 0};
    ASSERT_EQ(DDF_n2kstring_ascii_populate(&text, "abc"), 0u);
    ASSERT_EQ(DDF_n2kstring_ascii_populate(&text, "hello"), 0u);
    EXPECT_EQ(text.type, 0u);
    EXPECT_STREQ(static_cast<const char*>(TSK_mem_lock(text.handle)), "hello");
    TSK_mem_free(&text.handle);
    EXPECT_EQ(TSK_mem_count(), before);
}
