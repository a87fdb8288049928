/*
 * Pins down the bit layout and the byte accounting of a buffer that packs fields of any width into
 * a vector the caller owns. Each append writes straight through to that vector and returns how
 * many bytes it newly started, so the tests check both after each step. Steps within a test build
 * on the bits left by earlier ones, so their order matters.
 */
#include "UTL/utl_bit_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using BitBufferBytes_t = std::vector<std::uint8_t>;

TEST(BitBuffer, PacksFieldsLeastSignificantBitFirst)
{
    BitBufferBytes_t bytes;
    utl::bit_buffer bits(bytes);
    EXPECT_EQ(bits.append_value(0x5, 3), 1u);
    // The fourth bit still fits the byte begun above, so no byte is added: 101 plus 1 shifted by 3
    // gives 0x0D.
    EXPECT_EQ(bits.append_value(0x1, 1), 0u);
    EXPECT_EQ(bytes, BitBufferBytes_t{0x0D});

    // A field across bytes continues in bit 0 of the next one; only the low bits count.
    EXPECT_EQ(bits.append_value(0xFFFFFABCu, 12), 1u);
    // Four bits were free: the low digit C of 0xABC fills them, and 0xAB goes into the next byte.
    EXPECT_EQ(bytes, (BitBufferBytes_t{0xCD, 0xAB}));
    EXPECT_EQ(bits.bit_count(), 16u);
    EXPECT_EQ(bits.append_value(0x7, 0), 0u);
    EXPECT_EQ(bits.pad_to_byte(), 0u);
    EXPECT_EQ(bits.bit_count(), 16u);
}

TEST(BitBuffer, ReverseModeFillsEachByteFromItsTopBit)
{
    BitBufferBytes_t bytes;
    utl::bit_buffer bits(bytes);
    bits.reverse_append_value(0x5, 3);
    bits.reverse_append_value(0x1, 1);
    EXPECT_EQ(bytes, BitBufferBytes_t{0xB0});

    BitBufferBytes_t msb;
    utl::bit_buffer first(msb);
    first.msb_first(true);
    first.append_value(0x2AB, 10);
    // 0x2AB is 10 1010 1011; its top eight bits make 0xAA, and the last two lead the second byte.
    EXPECT_EQ(msb, (BitBufferBytes_t{0xAA, 0xC0}));
    EXPECT_EQ(first.bit_count(), 10u);
}

TEST(BitBuffer, FieldsWiderThan32BitsCarryZerosAbove)
{
    BitBufferBytes_t bytes;
    utl::bit_buffer bits(bytes);
    EXPECT_EQ(bits.append_value(0xFFFFFFFFu, 40), 5u);
    EXPECT_EQ(bytes, (BitBufferBytes_t{0xFF, 0xFF, 0xFF, 0xFF, 0x00}));
    BitBufferBytes_t reversed;
    utl::bit_buffer back(reversed);
    back.reverse_append_value(0xFFFFFFFFu, 40);
    // The eight zero bits above the value come first here, but last in the other order.
    EXPECT_EQ(reversed, (BitBufferBytes_t{0x00, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(BitBuffer, AppendsBehindBytesAlreadyInTheVector)
{
    BitBufferBytes_t bytes{0x11};
    utl::bit_buffer bits(bytes);
    bits.append_value(1, 1);
    bits.pad_to_byte();
    EXPECT_EQ(bytes, (BitBufferBytes_t{0x11, 0x01}));
    // The count covers appended and padding bits, not the byte that was there before.
    EXPECT_EQ(bits.bit_count(), 8u);
}

TEST(BitBuffer, SizeOnlyCountsWithoutStoring)
{
    BitBufferBytes_t bytes;
    utl::bit_buffer bits(bytes);
    bits.size_only(true);
    EXPECT_EQ(bits.append_value(0x1FF, 9), 2u);
    EXPECT_EQ(bits.append_value(0x7, 7), 0u);
    EXPECT_EQ(bits.append_value(0x1, 1), 1u);
    EXPECT_EQ(bits.bit_count(), 17u);
    EXPECT_TRUE(bytes.empty());
}

TEST(BitBuffer, ClearLeadBytesDropsWrittenBytes)
{
    BitBufferBytes_t bytes;
    utl::bit_buffer bits(bytes);
    bits.append_value(0x030201, 24);
    bits.append_value(0x1, 3);
    bits.clear_lead_bytes(2);
    EXPECT_EQ(bytes, (BitBufferBytes_t{0x03, 0x01}));
    // 24 + 3 bits less two dropped bytes leaves 11.
    EXPECT_EQ(bits.bit_count(), 11u);
    // The partial byte goes on filling.
    bits.append_value(0x1, 5);
    EXPECT_EQ(bytes, (BitBufferBytes_t{0x03, 0x09}));

    // Exactly every whole byte with no partial one empties it; the next append starts afresh.
    bits.clear_lead_bytes(2);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(bits.bit_count(), 0u);
    EXPECT_EQ(bits.append_value(0x3, 2), 1u);
    EXPECT_EQ(bytes, BitBufferBytes_t{0x03});

    // More than it holds empties it too.
    bits.clear_lead_bytes(5);
    EXPECT_TRUE(bytes.empty());
    // A result of 1 shows that the position within the byte was reset too; the two bits used
    // before would otherwise leave room.
    EXPECT_EQ(bits.append_value(0x1, 1), 1u);
}
