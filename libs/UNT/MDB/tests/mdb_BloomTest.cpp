/*
 * Checks the Bloom filter's string hash against known values, and that closing a filter clears
 * just its own slot.
 */
#include "UNT/MDB/mdb_Bloom.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(EngineBloom, HashIsDjb2OverTheBytes)
{
    EXPECT_EQ(5381u, MDB_blm_get_hash_code(""));
    // 5381 * 33 + 97 = 177670.
    EXPECT_EQ(177670u, MDB_blm_get_hash_code("a"));
    EXPECT_EQ(5381u * 33 * 33 + 'a' * 33 + 'b', MDB_blm_get_hash_code("ab"));
    // Bytes above 0x7F count as unsigned; the hash wraps modulo 2^32.
    EXPECT_EQ(5381u * 33 + 0xE9, MDB_blm_get_hash_code("\xE9"));
    EXPECT_EQ(261238937u, MDB_blm_get_hash_code("hello"));
}

TEST(EngineBloom, ClosingFreesTheLoadedFilterOfItsKindOnly)
{
    MDB_blm_tbl_type table{};
    table.filter[1] = static_cast<std::uint8_t*>(std::malloc(4));
    MDB_blm_close_filter(&table, 3);
    EXPECT_NE(nullptr, table.filter[1]);
    // Slot 0 is null here, so closing a kind without a filter is run too.
    MDB_blm_close_filter(&table, 0);
    MDB_blm_close_filter(&table, 1);
    EXPECT_EQ(nullptr, table.filter[1]);
}
