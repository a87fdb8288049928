#include "UNT/MDB/core/mdb_LittleEndian.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// A width taken from a file may be larger than the value: the reader stops at the value's
// bytes. The buffers hold exactly those bytes, so that a read past them shows under the
// sanitizers.
TEST(LittleEndian, ReadsTheFirstBytesAndNeverMoreThanTheValueHolds)
{
    const std::vector<std::uint8_t> four{0x78, 0x56, 0x34, 0x12};
    struct Case_t
    {
        std::uint32_t n;
        std::uint32_t value;
    } cases[] = {{0, 0},
                 {1, 0x78},
                 {2, 0x5678},
                 {3, 0x345678},
                 {4, 0x12345678},
                 {5, 0x12345678},
                 {0xFFFFFFFF, 0x12345678}};
    for (const Case_t& c : cases)
        EXPECT_EQ(c.value, mdb_le(four.data(), c.n)) << c.n;

    const std::vector<std::uint8_t> eight{1, 2, 3, 4, 5, 6, 7, 0x80};
    EXPECT_EQ(0x8007060504030201u, mdb_le64(eight.data(), 8));
    EXPECT_EQ(0x8007060504030201u, mdb_le64(eight.data(), 12));
    EXPECT_EQ(0x0504030201u, mdb_le64(eight.data(), 5));
    EXPECT_EQ(0u, mdb_le64(eight.data(), 0));
}
