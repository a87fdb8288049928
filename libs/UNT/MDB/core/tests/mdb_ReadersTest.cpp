#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/core/mdb_FileBuffer.h"
#include "UNT/MDB/core/tests/mdb_ReadsPastEnd.h"

#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace
{
using Bytes_t = std::vector<std::uint8_t>;

// An engine file over bytes, in pages of page bytes, closed at the end of the test.
class ReadersFile_t
{
public:
    explicit ReadersFile_t(Bytes_t bytes, std::uint32_t page = 4096) : mBytes(std::move(bytes))
    {
        mFile =
            mdbw::OpenMemoryFile(mBytes.data(), static_cast<std::uint32_t>(mBytes.size()), page);
    }
    ~ReadersFile_t() { mdb_fclose(&mFile); }
    ReadersFile_t(const ReadersFile_t&) = delete;
    ReadersFile_t& operator=(const ReadersFile_t&) = delete;

    MDB_file_hndl_type Get() const { return mFile; }

private:
    Bytes_t mBytes;
    MDB_file_hndl_type mFile = nullptr;
};

Bytes_t ReadersCounting(unsigned n)
{
    Bytes_t bytes(n);
    for (unsigned i = 0; i < n; ++i)
        bytes[i] = static_cast<std::uint8_t>(i + 1);
    return bytes;
}

struct ReadersVarSizeCase_t
{
    Bytes_t bytes;
    std::uint32_t value;
};

// Worked by hand from the encoding: the low bits of the first byte give the length.
const ReadersVarSizeCase_t gcReadersVarSizes[] = {
    {{0x03}, 1},                    // xxxxxxx1: bits 1-7
    {{0x06, 0x01}, 65},             // xxxxxx10: 1 + (1 << 6)
    {{0x04, 0x10, 0x00}, 512},      // xxxxx100: 0 + (0x0010 << 5)
    {{0x00, 0x01, 0x00, 0x00}, 32}, // xxxxx000: 0 + (0x000001 << 5)
    {{0xFF}, 127},
    {{0x08, 0x00, 0x00, 0x80}, 0x10000001},
};
} // namespace

TEST(Readers, VarSizeNumbersDecodeAlikeInEveryReader)
{
    for (const ReadersVarSizeCase_t& c : gcReadersVarSizes)
    {
        Bytes_t bytes = c.bytes;
        bytes.push_back(0xEE);
        const ReadersFile_t file(bytes);
        SCOPED_TRACE(c.value);

        std::uint8_t buffer[8];
        mdb_fbuf_type fbuf;
        ASSERT_EQ(0, mdb_fbuf_init(&fbuf, file.Get(), 0, buffer, sizeof buffer));
        std::uint32_t value = 0;
        std::uint8_t length = 0;
        ASSERT_EQ(0, mdb_fbuf_get_var_sz_fld(&fbuf, &value, &length));
        EXPECT_EQ(c.value, value);
        EXPECT_EQ(c.bytes.size(), length);

        std::uint32_t offset = 0;
        ASSERT_EQ(0, mdb_get_var_fld_size(file.Get(), &offset, &value));
        EXPECT_EQ(c.value, value);
        EXPECT_EQ(c.bytes.size(), offset);

        mdb_fbitbuf_tag_type bits;
        ASSERT_EQ(0, mdb_fbitbuf_init(file.Get(), 0, 0, &bits));
        ASSERT_EQ(0, mdb_fbitbuf_get_var_sz(&bits, &value));
        EXPECT_EQ(c.value, value);
        ASSERT_EQ(0, mdb_fbitbuf_init(file.Get(), 0, 0, &bits));
        ASSERT_EQ(0, mdb_fbitbuf_get_var_fld_size(&bits, &value));
        EXPECT_EQ(c.value, value);
        std::uint32_t next = 0;
        ASSERT_EQ(0, mdb_fbitbuf_get_bits(&bits, &next, 8));
        EXPECT_EQ(0xEEu, next);

        // Backwards: the first byte at the highest offset, the others below it in order.
        Bytes_t reversed(c.bytes.rbegin(), c.bytes.rend());
        const ReadersFile_t back(reversed);
        ASSERT_EQ(0, mdb_fbitbuf_rev_init(
                         back.Get(), static_cast<std::uint32_t>(reversed.size() - 1), 0, &bits));
        ASSERT_EQ(0, mdb_fbitbuf_rev_get_var_sz(&bits, &value));
        EXPECT_EQ(c.value, value);
    }
}

TEST(Readers, SmallVarSizeFieldsGiveValueFlagsAndWidth)
{
    struct Case_t
    {
        Bytes_t bytes;
        std::uint16_t value, flags;
        std::uint8_t width;
    };
    const Case_t cases[] = {
        {{0x5A}, 11, 1, 2},
        {{0x01, 0x2A}, 42, 0, 6},
        // 0xFF: flags 0x3F; word 0x3A5F: value 0x3A5, flags + (0xF << 6).
        {{0xFF, 0x5F, 0x3A}, 0x3A5, 0x3FF, 10},
    };
    for (const Case_t& c : cases)
    {
        const ReadersFile_t file(c.bytes);
        std::uint16_t value = 0, flags = 0;
        std::uint8_t width = 0;
        std::uint32_t offset = 0;
        ASSERT_EQ(0, mdb_get_sm_var_sz_fld(file.Get(), &offset, &value, &flags, &width));
        EXPECT_EQ(c.value, value);
        EXPECT_EQ(c.flags, flags);
        EXPECT_EQ(c.width, width);
        EXPECT_EQ(c.bytes.size(), offset);

        std::uint8_t buffer[4];
        mdb_fbuf_type fbuf;
        ASSERT_EQ(0, mdb_fbuf_init(&fbuf, file.Get(), 0, buffer, sizeof buffer));
        ASSERT_EQ(0, mdb_fbuf_get_sm_var_sz_fld(&fbuf, &value, nullptr, &width));
        EXPECT_EQ(c.value, value);

        mdb_fbitbuf_tag_type bits;
        ASSERT_EQ(0, mdb_fbitbuf_init(file.Get(), 0, 0, &bits));
        ASSERT_EQ(0, mdb_fbitbuf_get_sm_var_sz(&bits, &value, &flags, &width));
        EXPECT_EQ(c.flags, flags);
    }
    const ReadersFile_t file({0x5A});
    std::uint16_t value = 0;
    EXPECT_EQ(1, mdb_get_sm_var_sz_fld(file.Get(), nullptr, &value, nullptr, nullptr));
}

TEST(Readers, ByteReaderRefillsFromTheEndAndSeeksInsideTheLastRefill)
{
    mdbw::TileHost_t host({{"f", ReadersCounting(10)}}, false);
    MDB_file_hndl_type file = nullptr;
    ASSERT_EQ(0, mdb_fopen(host.Handle(), &file, "f"));

    std::uint8_t buffer[4];
    mdb_fbuf_type fbuf;
    ASSERT_EQ(0, mdb_fbuf_init(&fbuf, file, 2, buffer, sizeof buffer));
    std::uint8_t got[5];
    ASSERT_EQ(0, mdb_fbuf_fetch(&fbuf, got, 5, nullptr));
    EXPECT_EQ((Bytes_t{3, 4, 5, 6, 7}), Bytes_t(got, got + 5));
    const std::uint64_t reads = host.Reads();

    // Byte 6 lies in the last refill (bytes 6 to 9): no read.
    EXPECT_EQ(0, mdb_fbuf_seek(&fbuf, 6));
    ASSERT_EQ(0, mdb_fbuf_fetch(&fbuf, got, 1, nullptr));
    EXPECT_EQ(7, got[0]);
    EXPECT_EQ(reads, host.Reads());
    // The refill near the end takes only the bytes left.
    EXPECT_EQ(0, mdb_fbuf_seek(&fbuf, 0));
    ASSERT_EQ(0, mdb_fbuf_fetch(&fbuf, got, 2, nullptr));
    EXPECT_EQ(1, got[0]);
    // Reading past the end fails.
    EXPECT_EQ(0, mdb_fbuf_seek(&fbuf, 9));
    EXPECT_NE(0, mdb_fbuf_fetch(&fbuf, got, 2, nullptr));
    mdb_fclose(&file);

    MDB_file_hndl_type closed = nullptr;
    EXPECT_EQ(1, mdb_fbuf_init(&fbuf, closed, 0, buffer, sizeof buffer));
}

// Positions the byte reader may be moved to by a damaged file: at or past the end, before the
// start. Each fetch there fails without a read past the end, however often it is tried.
TEST(Readers, ByteReaderReadsNothingOutsideTheFile)
{
    mdbw::TileHost_t host({{"f", ReadersCounting(10)}}, false);
    MDB_file_hndl_type file = nullptr;
    ASSERT_EQ(0, mdb_fopen(host.Handle(), &file, "f"));
    const mdbt::ReadsPastEnd_t past;
    std::uint8_t buffer[4];
    for (const std::int32_t at : {10, 11, -1, -5, 0x7FFFFFF0, INT32_MIN})
    {
        mdb_fbuf_type fbuf;
        ASSERT_EQ(0, mdb_fbuf_init(&fbuf, file, 0, buffer, sizeof buffer));
        EXPECT_EQ(0, mdb_fbuf_seek(&fbuf, at));
        std::uint8_t got[2] = {};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(1, mdb_fbuf_fetch(&fbuf, got, 1, nullptr)) << at;
    }
    // The last byte reads; the one after it does not.
    mdb_fbuf_type fbuf;
    ASSERT_EQ(0, mdb_fbuf_init(&fbuf, file, 9, buffer, sizeof buffer));
    std::uint8_t got = 0;
    ASSERT_EQ(0, mdb_fbuf_fetch(&fbuf, &got, 1, nullptr));
    EXPECT_EQ(10, got);
    EXPECT_EQ(1, mdb_fbuf_fetch(&fbuf, &got, 1, nullptr));
    EXPECT_EQ(past.Reads(), 0u);
    mdb_fclose(&file);
}

TEST(Readers, ForwardFetchTakesBitsLowFirstAndCrossesPages)
{
    // Pages of 6 bytes: a word loaded from offset 4 takes 2 bytes of the first page and 2 of
    // the next.
    const ReadersFile_t file(ReadersCounting(16), 6);
    mdb_fbitbuf_tag_type bits;
    std::uint32_t value = 0;
    ASSERT_EQ(0, mdb_fbitbuf_init(file.Get(), 4, 0, &bits));
    ASSERT_EQ(0, mdb_fbitbuf_get_bits(&bits, &value, 32));
    EXPECT_EQ(0x08070605u, value);
    ASSERT_EQ(0, mdb_fbitbuf_get_bits(&bits, &value, 16));
    EXPECT_EQ(0x0A09u, value);

    // A 32-bit fetch with an empty word returns the whole next word.
    ASSERT_EQ(0, mdb_fbitbuf_init(file.Get(), 0, 0, &bits));
    ASSERT_EQ(0, mdb_fbitbuf_fetch(&bits, &value, 32));
    EXPECT_EQ(0x04030201u, value);

    // Bits come least significant first; a fetch straddling a word joins both parts.
    ASSERT_EQ(0, mdb_fbitbuf_init(file.Get(), 0, 4, &bits));
    ASSERT_EQ(0, mdb_fbitbuf_get_bits(&bits, &value, 4));
    EXPECT_EQ(0u, value); // high nibble of 0x01
    ASSERT_EQ(0, mdb_fbitbuf_get_bits(&bits, &value, 20));
    EXPECT_EQ(0x40302u, value);
    ASSERT_EQ(0, mdb_fbitbuf_get_bits(&bits, &value, 16));
    EXPECT_EQ(0x6050u, value);

    // Whole bytes after bits in the word, then straight from the pages.
    ASSERT_EQ(0, mdb_fbitbuf_init(file.Get(), 0, 8, &bits));
    std::uint8_t out[9];
    ASSERT_EQ(0, mdb_fbitbuf_fetch_bytes(&bits, out, sizeof out));
    EXPECT_EQ((Bytes_t{2, 3, 4, 5, 6, 7, 8, 9, 10}), Bytes_t(out, out + 9));
    ASSERT_EQ(0, mdb_fbitbuf_get_bits(&bits, &value, 8));
    EXPECT_EQ(11u, value);
    // A byte taken from the word leaves the rest of the word in place.
    ASSERT_EQ(0, mdb_fbitbuf_fetch_bytes(&bits, out, 1));
    EXPECT_EQ(12, out[0]);
    ASSERT_EQ(0, mdb_fbitbuf_get_bits(&bits, &value, 8));
    EXPECT_EQ(13u, value);

    // The end of the data: a partial last word, then nothing.
    ASSERT_EQ(0, mdb_fbitbuf_init(file.Get(), 14, 0, &bits));
    ASSERT_EQ(0, mdb_fbitbuf_get_bits(&bits, &value, 16));
    EXPECT_EQ(0x100Fu, value);
    EXPECT_EQ(0, mdb_fbitbuf_get_bits(&bits, &value, 16));
    EXPECT_EQ(1, mdb_fbitbuf_get_bits(&bits, &value, 8));
    EXPECT_EQ(1, mdb_fbitbuf_init(file.Get(), 16, 0, &bits));
}

TEST(Readers, PrependPutsBitsBackBeforeTheUnreadBytes)
{
    const ReadersFile_t file(ReadersCounting(12), 6);
    mdb_fbitbuf_tag_type bits;
    std::uint32_t value = 0;
    ASSERT_EQ(0, mdb_fbitbuf_init(file.Get(), 0, 12, &bits));
    // 20 bits of the word are unread: its last two whole bytes go back to the stream.
    ASSERT_EQ(0, mdb_fbitbuf_prepend(&bits, 0xAB, 8));
    ASSERT_EQ(0, mdb_fbitbuf_get_bits(&bits, &value, 8));
    EXPECT_EQ(0xABu, value);
    ASSERT_EQ(0, mdb_fbitbuf_get_bits(&bits, &value, 16));
    EXPECT_EQ(0x0403u, value);
    // Nothing happens for n of 0 or above 32.
    EXPECT_EQ(0, mdb_fbitbuf_prepend(&bits, 0xFF, 0));
    EXPECT_EQ(0, mdb_fbitbuf_prepend(&bits, 0xFF, 33));
    ASSERT_EQ(0, mdb_fbitbuf_get_bits(&bits, &value, 8));
    EXPECT_EQ(5u, value);

    // A word cut by the end of the data: only its bytes from the data go back.
    ASSERT_EQ(0, mdb_fbitbuf_init(file.Get(), 9, 0, &bits));
    ASSERT_EQ(0, mdb_fbitbuf_get_bits(&bits, &value, 8));
    EXPECT_EQ(10u, value);
    ASSERT_EQ(0, mdb_fbitbuf_prepend(&bits, 0xAB, 8));
    ASSERT_EQ(0, mdb_fbitbuf_get_bits(&bits, &value, 24));
    EXPECT_EQ(0x0C0BABu, value);
}

TEST(Readers, MostSignificantFirstAndBackwardReadersTakeTopBitsFirst)
{
    const ReadersFile_t file({0xAB, 0xCD, 0xEF, 0x12, 0x34, 0x56, 0x78}, 3);
    mdb_fbitbuf_tag_type bits;
    std::uint32_t value = 0;
    ASSERT_EQ(0, mdb_fbitbuf_init(file.Get(), 0, 0, &bits));
    mdb_fbitbuf_make_msb_first(&bits);
    ASSERT_EQ(0, mdb_fbitbuf_get_bits_msb(&bits, &value, 4));
    EXPECT_EQ(0xAu, value);
    ASSERT_EQ(0, mdb_fbitbuf_get_bits_msb(&bits, &value, 32));
    EXPECT_EQ(0xBCDEF123u, value);

    // From the last byte down, across the page boundaries at 3 and 6.
    ASSERT_EQ(0, mdb_fbitbuf_rev_init(file.Get(), 6, 4, &bits));
    ASSERT_EQ(0, mdb_fbitbuf_rev_get_bits(&bits, &value, 12));
    EXPECT_EQ(0x856u, value);
    std::uint8_t out[3];
    ASSERT_EQ(0, mdb_fbitbuf_rev_get_bytes(&bits, out, 1));
    EXPECT_EQ(0x34, out[0]);
    ASSERT_EQ(0, mdb_fbitbuf_rev_get_bytes(&bits, out, 2));
    EXPECT_EQ((Bytes_t{0x12, 0xEF}), Bytes_t(out, out + 2));
    ASSERT_EQ(0, mdb_fbitbuf_rev_fetch(&bits, &value, 16));
    EXPECT_EQ(0xCDABu, value);
    // The last word held two bytes: zero bits follow them, then nothing.
    ASSERT_EQ(0, mdb_fbitbuf_rev_get_bits(&bits, &value, 16));
    EXPECT_EQ(0u, value);
    EXPECT_EQ(1, mdb_fbitbuf_rev_get_bits(&bits, &value, 8));
}

TEST(Readers, BackwardSkipJumpsOverALengthPrefixedBlock)
{
    // Read from the end: a length (3, var-size 0x07), then three bytes to skip, then 0xEE.
    for (const std::uint32_t page : {2u, 4096u})
    {
        const ReadersFile_t file({0xEE, 1, 2, 3, 0x07}, page);
        mdb_fbitbuf_tag_type bits;
        std::uint32_t value = 0;
        ASSERT_EQ(0, mdb_fbitbuf_rev_init(file.Get(), 4, 0, &bits));
        ASSERT_EQ(0, mdb_fbitbuf_rev_skip_var_sz(&bits));
        ASSERT_EQ(0, mdb_fbitbuf_rev_get_bits(&bits, &value, 8));
        EXPECT_EQ(0xEEu, value);
    }
    const ReadersFile_t file({0xEE, 1, 2, 0x10});
    mdb_fbitbuf_tag_type bits;
    std::uint32_t value = 0;
    ASSERT_EQ(0, mdb_fbitbuf_rev_init(file.Get(), 3, 0, &bits));
    ASSERT_EQ(0, mdb_fbitbuf_rev_skip_sm_var_sz(&bits)); // 0x10: value 2
    ASSERT_EQ(0, mdb_fbitbuf_rev_get_bits(&bits, &value, 8));
    EXPECT_EQ(0xEEu, value);
}

TEST(Readers, MemoryAndMultiReadRebuffersServeTheSameStream)
{
    const Bytes_t bytes = ReadersCounting(40);
    mdb_fbitbuf_in_mem_user_type block{bytes.data(), static_cast<std::uint32_t>(bytes.size())};
    mdb_fbitbuf_tag_type bits;
    std::uint32_t value = 0;
    ASSERT_EQ(0, mdb_fbitbuf_init_custom(nullptr, 14, 0, mdb_fbitbuf_in_mem_rebuf, &block, &bits));
    ASSERT_EQ(0, mdb_fbitbuf_get_bits(&bits, &value, 32));
    EXPECT_EQ(0x1211100Fu, value);
    EXPECT_EQ(1, mdb_fbitbuf_init_custom(nullptr, 40, 0, mdb_fbitbuf_in_mem_rebuf, &block, &bits));

    const ReadersFile_t file(bytes);
    EXPECT_EQ(5u, mdb_fseek(file.Get(), 5, 0));
    mdb_mbitbuf_multi_read_user_type user;
    mdb_init_multi_read_bitbuf_user_hndl(file.Get(), &user);
    EXPECT_EQ(40u, user.file_length);
    EXPECT_EQ(5u, mdb_ftell(file.Get()));
    ASSERT_EQ(0, mdb_fbitbuf_init_custom(file.Get(), 14, 0, mdb_fbitbuf_in_mem_mutli_read_rebuf,
                                         &user, &bits));
    for (std::uint32_t at = 14; at + 4 <= 40; at += 4)
    {
        ASSERT_EQ(0, mdb_fbitbuf_get_bits(&bits, &value, 32));
        EXPECT_EQ((at + 1) | (at + 2) << 8 | (at + 3) << 16 | (at + 4) << 24, value);
    }
}
