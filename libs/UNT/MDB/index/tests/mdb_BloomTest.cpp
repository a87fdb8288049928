/*
 * Tests the hash, lookup, opening and closing of the index's Bloom filters against a small
 * in-memory file. Because each filter byte equals its own position, an expected value shows
 * directly which byte a lookup read. Lookups run first with an empty filter slot, so they go to
 * the file, and then with the filter loaded.
 */
#include "UNT/MDB/index/mdb_Bloom.h"

#include "UNT/MDB/core/mdb_Status.h"

#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
// A file of 8 bytes of padding, then a filter of 256 bytes whose byte i is i, then 8 bytes.
struct BloomTestFile_t
{
    // The 0xEE padding exposes a lost offset: cell 0 would then give 0xE instead of 0.
    BloomTestFile_t() : bytes(8 + 256 + 8, 0xEE)
    {
        for (int i = 0; i < 256; ++i)
            bytes[8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        file = mdbw::OpenMemoryFile(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 64);
    }
    ~BloomTestFile_t() { static_cast<void>(mdb_fclose(&file)); }
    // A copy would hold the same handle, and both destructors would close it.
    BloomTestFile_t(const BloomTestFile_t&) = delete;
    BloomTestFile_t& operator=(const BloomTestFile_t&) = delete;

    std::vector<std::uint8_t> bytes;
    MDB_file_hndl_type file = nullptr;
};
} // namespace

TEST(EngineBloom, HashIsDjb2OverTheBytes)
{
    // Empty text leaves the starting value 5381 unchanged.
    EXPECT_EQ(5381u, MDB_blm_get_hash_code(""));
    EXPECT_EQ(177670u, MDB_blm_get_hash_code("a"));
    EXPECT_EQ(5381u * 33 * 33 + 'a' * 33 + 'b', MDB_blm_get_hash_code("ab"));
    // Bytes above 0x7F count as unsigned; the hash wraps modulo 2^32.
    EXPECT_EQ(5381u * 33 + 0xE9, MDB_blm_get_hash_code("\xE9"));
    // Five letters are enough to wrap: 5381 * 33^4 already exceeds 2^32.
    EXPECT_EQ(261238937u, MDB_blm_get_hash_code("hello"));
}

TEST(EngineBloom, ClosingFreesTheLoadedFilterOfItsKindOnly)
{
    MDB_blm_tbl_type table{};
    table.filter[1] = static_cast<std::uint8_t*>(std::malloc(4));
    // Kind 3 lies past the last filter and kind 0 has nothing loaded, so neither call may touch
    // the block in slot 1.
    MDB_blm_close_filter(&table, 3);
    EXPECT_NE(nullptr, table.filter[1]);
    MDB_blm_close_filter(&table, 0);
    MDB_blm_close_filter(&table, 1);
    EXPECT_EQ(nullptr, table.filter[1]);
}

TEST(EngineBloom, LookupsGiveTheCellsByteFromMemoryOrFromTheFile)
{
    BloomTestFile_t f;
    MDB_blm_tbl_type table{};
    // 2^(8 + 1) = 512 cells in 256 bytes.
    table.dscr[2] = {8, 256, 8};
    struct Case_t
    {
        std::uint32_t hash;
        std::uint8_t byte;
    };
    const Case_t cases[] = {
        {0x00, 0x0},        // cell 0: byte 0, high nibble
        {0x51, 0x28},       // cell 0x51 (odd): byte 0x28 whole
        {0x50, 0x2},        // cell 0x50 (even): byte 0x28 >> 4
        {0xFFFFFFFF, 0xFF}, // masked to cell 0x1FF: byte 0xFF whole
        {0x12345601, 0x00}, // cell 1: byte 0
    };
    // The unloaded pass has to come first, since opening fills the slot and it stays filled for
    // the rest of the test.
    for (const bool loaded : {false, true})
    {
        if (loaded)
        {
            ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_blm_open_filter(&table, f.file, 2));
        }
        for (const Case_t& c : cases)
            EXPECT_EQ(c.byte, MDB_blm_lookup_hash_code(&table, f.file, c.hash, 2))
                << loaded << " " << c.hash;
    }
    EXPECT_EQ(MDB_STATUS_SUCCESS, MDB_blm_open_filter(&table, f.file, 2)); // already loaded
    MDB_blm_close_filter(&table, 2);
    EXPECT_EQ(nullptr, table.filter[2]);

    // A kind above 2, a cell beyond a shorter filter, and the 23-bit mask of count 0.
    EXPECT_EQ(0, MDB_blm_lookup_hash_code(&table, f.file, 0x51, 3));
    // With 16 bytes, cell 0x41 falls in byte 0x20, past the end, and gives 0; cell 0x1F falls in
    // byte 0x0F, the last one.
    table.dscr[0] = {8, 16, 8};
    EXPECT_EQ(0, MDB_blm_lookup_hash_code(&table, f.file, 0x41, 0));
    EXPECT_EQ(0x0F, MDB_blm_lookup_hash_code(&table, f.file, 0x1F, 0));
    table.dscr[1] = {8, 256, 0};
    EXPECT_EQ(0x01, MDB_blm_lookup_hash_code(&table, f.file, 0x800003, 1)); // cell 3: byte 1
    EXPECT_EQ(0, MDB_blm_lookup_hash_code(&table, f.file, 0x251, 1));       // byte 0x128
    // The same hash under kind 2 is masked to nine bits, 0x251 & 0x1FF = 0x51, and so lands inside
    // the filter again, in byte 0x28.
    EXPECT_EQ(0x28, MDB_blm_lookup_hash_code(&table, f.file, 0x251, 2));
}

TEST(EngineBloom, OpeningRefusesBadKindsSizesAndFiltersTooSmallForTheirCells)
{
    BloomTestFile_t f;
    struct Case_t
    {
        const char* name;
        MDB_blm_dscr_type dscr;
        std::uint8_t kind;
        int status;
    };
    // Each row gives offset, size and bit count. A count of 8 means 512 cells, which need 256
    // bytes, so 255 is one short. The size near 2^32 is ample for its 2^31 cells, so that row must
    // be refused for another reason than the cell count.
    const Case_t cases[] = {
        {"a kind above 2", {8, 256, 8}, 3, MDB_STATUS_FAILURE},
        {"an empty filter", {8, 0, 8}, 0, MDB_STATUS_NOTHING},
        {"more cells than two a byte", {8, 255, 8}, 0, MDB_STATUS_FAILURE},
        {"every hash a cell", {8, 256, 31}, 0, MDB_STATUS_FAILURE},
        {"beyond the file", {200, 256, 8}, 0, MDB_STATUS_FAILURE},
        {"a size near 2^32", {8, 0xFFFFFFF0u, 30}, 0, MDB_STATUS_FAILURE},
        {"fits", {8, 256, 8}, 1, MDB_STATUS_SUCCESS},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new table for each row keeps a filter loaded by one case from affecting the next.
        MDB_blm_tbl_type table{};
        if (c.kind < 3)
            table.dscr[c.kind] = c.dscr;
        EXPECT_EQ(c.status, MDB_blm_open_filter(&table, f.file, c.kind));
        // The slot must be filled exactly when opening succeeds; testing the kind first keeps kind
        // 3 from indexing past the slots.
        EXPECT_EQ(c.status == MDB_STATUS_SUCCESS, c.kind < 3 && table.filter[c.kind] != nullptr);
        if (c.kind < 3)
            MDB_blm_close_filter(&table, c.kind);
    }
}
