/*
 * Checks the CRC-32 and CRC-16 routines against the standard check values for the digits 1 to 9,
 * feeding the running value one byte at a time or a whole buffer.
 */
#include "UTL/utl_Crc.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Single characters, not a string literal, so sizeof gives 9 and no terminating zero enters the
// checksum.
const unsigned char gcCheck[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
}

TEST(Crc, Crc32OfTheCheckTextIsTheStandardValue)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (unsigned char byte : gcCheck)
        crc = utl::Crc_t::UpdateCrc32Byte(crc, byte);
    EXPECT_EQ(utl::Crc_t::CompleteCrc32Byte(crc), 0xCBF43926u);
}

TEST(Crc, Crc16FeedsEveryStrideThByte)
{
    EXPECT_EQ(utl::Crc_t::UpdateCrc16(0, gcCheck, sizeof gcCheck, 1), 0x2189);
    const unsigned char odd[] = {'1', '3', '5', '7', '9'};
    // Stride 2 over nine bytes reads indexes 0, 2, 4, 6 and 8.
    EXPECT_EQ(utl::Crc_t::UpdateCrc16(0, gcCheck, sizeof gcCheck, 2),
              utl::Crc_t::UpdateCrc16(0, odd, sizeof odd, 1));
    EXPECT_EQ(utl::Crc_t::UpdateCrc16(0x1234, gcCheck, 0, 1), 0x1234);

    // X.25: start and final XOR 0xFFFF.
    std::uint16_t x25 = 0xFFFF;
    for (unsigned char byte : gcCheck)
        x25 = utl::Crc_t::UpdateCrc16Byte(x25, byte);
    EXPECT_EQ(x25 ^ 0xFFFF, 0x906E);
}
