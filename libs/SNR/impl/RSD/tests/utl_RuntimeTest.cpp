/*
 * Tests the runtime helpers under the RSD records: checksums, bit fields, memory handles, variable
 * arrays and file calls. The checksum and bit tests compare against fixed values, zlib or a
 * bit-by-bit calculation. The handle and array tests go through creation, growth, refusal and
 * release, with a replaceable heap check that makes an allocation fail on demand. That check is
 * shared by the whole process, so a test installs it for a short scope and removes it again.
 */
#include "SNR/impl/RSD/tsk_mem.h"
#include "SNR/impl/RSD/ufs_file.h"
#include "SNR/impl/RSD/utl_bits.h"
#include "SNR/impl/RSD/utl_crc.h"
#include "SNR/impl/RSD/utl_varray.h"

#include "FIL/fil_File.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// The tests pass a length of 9, which leaves out the terminating zero.
const char gcCheck[] = "123456789";

// Refuses every block above the limit, as a full heap would.
std::uint64_t sHeapLimit = 0;
// A check function is given nothing but the size, so the limit has to live in a static. A size
// equal to the limit still passes.
bool BelowLimit(std::uint64_t size)
{
    return size <= sHeapLimit;
}

// Installs the limit for the life of the object. The destructor sets the check to null and does
// not restore an earlier one, so two of these must not be nested.
struct HeapLimit_t
{
    explicit HeapLimit_t(std::uint64_t limit)
    {
        // Stored before the check is installed, so that the check cannot run against an old limit.
        sHeapLimit = limit;
        TSK_mem_set_heap_check(BelowLimit);
    }
    ~HeapLimit_t() { TSK_mem_set_heap_check(nullptr); }
};

// Copies the elements out for comparison. It fits only arrays whose elements are four bytes wide,
// and an empty array gives an empty vector.
std::vector<std::uint32_t> Values(const UTL_varray_type& array)
{
    std::uint32_t count = 0;
    UTL_varray_get_count(&array, &count);
    std::vector<std::uint32_t> values(count);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        void* element = nullptr;
        UTL_varray_get_by_index(&array, i, &element);
        std::memcpy(&values[i], element, sizeof(std::uint32_t));
    }
    return values;
}
} // namespace

TEST(Crc, CheckValuesOfBothCrcs)
{
    EXPECT_EQ(UTL_calc_crc32(gcCheck, 9, 0), 0xD202D277u);
    // With no data the seed of 0 passes straight to the final step, which inverts it to all ones.
    EXPECT_EQ(UTL_calc_crc32(gcCheck, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(UTL_calc_crc16(gcCheck, 9, 0), 0xCE3C);
    EXPECT_EQ(UTL_calc_crc16(gcCheck, 9, 0xFFFF), 0xD64E);
    // Chained accumulation over parts equals one pass.
    EXPECT_EQ(UTL_complete_crc32(
                  UTL_accumulate_crc32(gcCheck + 4, 5, UTL_accumulate_crc32(gcCheck, 4, 0))),
              0xD202D277u);
}

TEST(Crc, Crc32SeededWithZeroAgreesWithZlib)
{
    std::vector<unsigned char> data(1000);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 131 + 7);
    // zlib inverts the seed it is given, so its 0xFFFFFFFF starts the calculation from 0, just as
    // a seed of 0 does here. Passing 0 to both would give different results.
    for (const std::uint32_t length : {1u, 3u, 255u, 1000u})
        EXPECT_EQ(UTL_calc_crc32(data.data(), length, 0), crc32(0xFFFFFFFFul, data.data(), length))
            << length;
}

TEST(Bits, PackAndUnpackFieldsAcrossBytes)
{
    unsigned char buffer[2] = {0, 0};
    // Bit 0 is the lowest bit of the first byte. The value 5 is 101 in binary, so from offset 6 it
    // sets bit 6 (0x40 in the first byte), clears bit 7 and sets bit 8 (0x01 in the second). Read
    // as signed, the top bit of the three counts as -4, which gives -4 + 1 = -3.
    UTL_pack_bits(5, buffer, 6, 3);
    EXPECT_EQ(buffer[0], 0x40);
    EXPECT_EQ(buffer[1], 0x01);
    EXPECT_EQ(UTL_unpack_signed_bits(buffer, 6, 3), -3);
    EXPECT_EQ(UTL_unpack_unsigned_bits(buffer, 6, 3), 5u);

    // The bits around a field keep their values; a width of 0 writes nothing.
    unsigned char ones[3] = {0xFF, 0xFF, 0xFF};
    // Clears bits 3 to 15: the low three bits of the first byte stay, the second byte is emptied
    // and the third is not touched.
    UTL_pack_bits(0, ones, 3, 13);
    EXPECT_EQ(ones[0], 0x07);
    EXPECT_EQ(ones[1], 0x00);
    EXPECT_EQ(ones[2], 0xFF);
    UTL_pack_bits(0, ones, 20, 0);
    EXPECT_EQ(ones[2], 0xFF);

    unsigned char word[4] = {};
    UTL_pack_bits(0x12345678, word, 0, 32);
    std::uint32_t back = 0;
    std::memcpy(&back, word, 4);
    EXPECT_EQ(back, 0x12345678u);

    // Unaligned source and destination: 20 bits from offset 5 of one buffer to offset 11 of
    // another, bit by bit the same.
    const unsigned char source[4] = {0xA5, 0x3C, 0x96, 0x0F};
    unsigned char middle[4] = {};
    UTL_unpack_bits_ptr(source, middle, 5, 20, sizeof middle);
    unsigned char target[5] = {0x55, 0x55, 0x55, 0x55, 0x55};
    UTL_pack_bits_ptr(middle, target, 11, 20);
    for (unsigned k = 0; k < 40; ++k)
    {
        const int got = (target[k / 8] >> (k % 8)) & 1;
        // Bit 5 of the source lands on bit 11 of the target, so target bit k comes from source bit
        // k - 6. Bits 11 to 30 are the 20 copied ones, and the others must still show the 0x55
        // pattern.
        const int want = (k >= 11 && k < 31) ? (source[(k - 6) / 8] >> ((k - 6) % 8)) & 1
                                             : (0x55 >> (k % 8)) & 1;
        EXPECT_EQ(got, want) << k;
    }

    unsigned char zeroed[2] = {0xFF, 0xFF};
    // Unpacking clears the rest of the destination, so a width of 0 leaves it all zero, whereas
    // packing 0 bits changes nothing.
    UTL_unpack_bits_ptr(source, zeroed, 0, 0, sizeof zeroed);
    EXPECT_EQ(zeroed[0] | zeroed[1], 0);
}

TEST(Bits, SignExtensionFillsTheBytesAboveASetSignBit)
{
    unsigned char negative[4] = {0x80, 0, 0, 0};
    // The last argument is the position of the sign bit. Bit 7 is set in 0x80, so the three bytes
    // above become 0xFF and the whole reads as -128. In 0x40 it is clear and they stay 0.
    UTL_sign_extnd_ex(negative, 4, 7);
    EXPECT_EQ(std::vector<unsigned char>(negative, negative + 4),
              (std::vector<unsigned char>{0x80, 0xFF, 0xFF, 0xFF}));
    unsigned char positive[4] = {0x40, 0, 0, 0};
    UTL_sign_extnd_ex(positive, 4, 7);
    EXPECT_EQ(positive[1], 0);
    EXPECT_EQ(UTL_unpack_signed_bits(negative, 0, 32), -128);
}

TEST(MemoryHandles, LifecycleAndRefusals)
{
    const std::uint32_t before = TSK_mem_count();
    TSK_mem_hndl_type zero = 0;
    TSK_mem_free(&zero);
    EXPECT_EQ(zero, 0u);
    EXPECT_EQ(TSK_mem_lock(0), nullptr);
    EXPECT_EQ(TSK_mem_get_size(0), 0u);
    EXPECT_EQ(TSK_mem_reallocate(0, 4, 3), 0);

    TSK_mem_hndl_type handle = 0;
    ASSERT_NE(TSK_mem_allocate(4, 3, &handle), 0u);
    std::memcpy(TSK_mem_lock(handle), "abcd", 4);
    ASSERT_EQ(TSK_mem_reallocate(handle, 6, 3), 1);
    EXPECT_EQ(TSK_mem_get_size(handle), 6u);
    // Locks again instead of reusing the earlier pointer, as growing may have moved the block.
    // Only the first four bytes are compared, since the two new ones have no defined value.
    EXPECT_EQ(std::memcmp(TSK_mem_lock(handle), "abcd", 4), 0);
    {
        // A refused growth keeps the old block and its size.
        const HeapLimit_t limit(16);
        EXPECT_EQ(TSK_mem_reallocate(handle, 17, 3), 0);
        EXPECT_EQ(TSK_mem_get_size(handle), 6u);
        ASSERT_NE(TSK_mem_lock(handle), nullptr);
        EXPECT_EQ(std::memcmp(TSK_mem_lock(handle), "abcd", 4), 0);
        // Starts at a value other than 0 to show that a refused allocation clears the caller's
        // handle.
        TSK_mem_hndl_type refused = 99;
        EXPECT_EQ(TSK_mem_allocate(17, 3, &refused), 0u);
        EXPECT_EQ(refused, 0u);
    }
    TSK_mem_free(&handle);
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(TSK_mem_count(), before);
}

TEST(Varray, InsertsPlaceElementsAfterTheirAnchor)
{
    const std::uint32_t a = 1, b = 2, x = 9;
    struct Case_t
    {
        int anchor; // -1: null
        std::vector<std::uint32_t> expected;
    };
    // A null anchor inserts at the front, which is why b goes in before a to give {1, 2}. With
    // anchor 0 the 9 follows the 1, giving {1, 9, 2}.
    for (const Case_t& c : {Case_t{-1, {9, 1, 2}}, Case_t{0, {1, 9, 2}}, Case_t{1, {1, 2, 9}}})
    {
        UTL_varray_type array{};
        ASSERT_EQ(UTL_varray_init(&array, 3, 0, 4, nullptr, nullptr), 1);
        void* raw = nullptr;
        EXPECT_EQ(UTL_varray_get_raw_pointer(&array, &raw), 0);
        UTL_varray_insert(&array, nullptr, &b);
        UTL_varray_insert(&array, nullptr, &a);
        void* anchor = nullptr;
        // Looked up after the two inserts, because an insert may move the storage and leave an
        // older pointer dangling.
        if (c.anchor >= 0)
            UTL_varray_get_by_index(&array, static_cast<std::uint32_t>(c.anchor), &anchor);
        EXPECT_EQ(UTL_varray_insert(&array, anchor, &x), 1);
        EXPECT_EQ(Values(array), c.expected) << c.anchor;
        // Index 3 is one past the last of three elements. The lookup fails and must leave the
        // caller's pointer as it was.
        void* element = &raw;
        EXPECT_EQ(UTL_varray_get_by_index(&array, 3, &element), 0);
        EXPECT_EQ(element, &raw);
        UTL_varray_free(&array);
        EXPECT_EQ(array.handle, 0u);
    }
}

TEST(Varray, CreationRefusalsAndSearch)
{
    UTL_varray_type array{nullptr, 77};
    EXPECT_EQ(UTL_varray_init(nullptr, 3, 1, 4, nullptr, nullptr), 0);
    EXPECT_EQ(UTL_varray_init(&array, 3, 1, 0, nullptr, nullptr), 0);
    // 0x40000000 elements of 4 bytes come to 2^32, which no longer fits a 32-bit size and would
    // wrap to 0. The 77 shows that a refused init does not touch the array.
    EXPECT_EQ(UTL_varray_init(&array, 3, 0x40000000, 4, nullptr, nullptr), 0);
    EXPECT_EQ(array.handle, 77u);

    // The initialiser prepares each element; search finds the first match.
    ASSERT_EQ(UTL_varray_init(
                  &array, 3, 3, 4, [](void* e) { std::memset(e, 0x11, 4); }, nullptr),
              1);
    EXPECT_EQ(Values(array), (std::vector<std::uint32_t>(3, 0x11111111u)));
    const auto isTarget = [](void* user, const void* e) -> std::uint8_t
    { return std::memcmp(e, user, 4) == 0; };
    std::uint32_t wanted = 0x11111111u;
    void* found = nullptr;
    // Three elements match, and the result has to be the one at the start of the storage.
    EXPECT_EQ(UTL_varray_search(&array, isTarget, &wanted, &found), 1);
    void* first = nullptr;
    UTL_varray_get_raw_pointer(&array, &first);
    EXPECT_EQ(found, first);
    wanted = 5;
    EXPECT_EQ(UTL_varray_search(&array, isTarget, &wanted, nullptr), 0);
    EXPECT_EQ(UTL_varray_search(&array, nullptr, &wanted, nullptr), 0);
    UTL_varray_free(&array);
}

TEST(Varray, ARefusedGrowthLeavesTheArrayReadable)
{
    UTL_varray_type array{};
    ASSERT_EQ(UTL_varray_init(&array, 3, 2, 4, nullptr, nullptr), 1);
    const std::uint32_t value = 0xCAFEF00D;
    UTL_varray_insert(&array, nullptr, &value);
    {
        // The limit is the present size of the block, so it cannot be made any larger while this
        // scope lasts.
        const HeapLimit_t limit(TSK_mem_get_size(array.handle));
        EXPECT_EQ(UTL_varray_grow(&array, 1), 0);
    }
    EXPECT_EQ(Values(array), (std::vector<std::uint32_t>{0xCAFEF00D, 0, 0}));
    // 3 + 0xFFFFFFFF wraps to 2 in 32 bits, so the overflow must be caught before it passes for a
    // small array. The next call shows that the array can still grow.
    EXPECT_EQ(UTL_varray_grow(&array, 0xFFFFFFFFu), 0);
    EXPECT_EQ(UTL_varray_grow(&array, 1), 1);
    EXPECT_EQ(Values(array), (std::vector<std::uint32_t>{0xCAFEF00D, 0, 0, 0}));
    UTL_varray_free(&array);
}

TEST(Files, CallsForwardToTheFile)
{
    // Declared before the file, and so destroyed after it: the file is closed before the folder
    // goes.
    const tst::ScratchFolder_t folder;
    const std::wstring path = win::WidePath(folder.Path("data.bin"));
    fil::File_t file(path, fil::FileIntf_t::eReadWriteNew, fil::FileIntf_t::eShareRead);
    EXPECT_EQ(UFS_write(file, "0123456789", 10), 10);
    EXPECT_EQ(UFS_lseek(file, 0, 2), 10);
    // With 2 as the last argument the distance counts back from the end, 10 - 3 = 7. With 1 it
    // counts forward from the current position, 2 + 3 = 5, and without it from the start.
    EXPECT_EQ(UFS_lseek(file, 3, 2), 7);
    EXPECT_EQ(UFS_lseek(file, 2), 2);
    EXPECT_EQ(UFS_lseek(file, 3, 1), 5);
    EXPECT_EQ(UFS_tell(file), 5);
    char text[8] = {};
    // Asks for 8 bytes at position 5 of 10 and gets the 5 that are left; a short read is not an
    // error.
    EXPECT_EQ(UFS_read(file, text, 8), 5);
    EXPECT_EQ(std::string(text, 5), "56789");
}
