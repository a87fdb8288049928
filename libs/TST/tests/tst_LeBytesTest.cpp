/*
 * Checks the byte builder by comparing hex dumps of its contents with expected text: first a table
 * of independent writes, then patches and cuts on one buffer, where each step builds on the state
 * the previous one left.
 */
#include "TST/tst_LeBytes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using tst::LeBytes_t;

namespace
{
// Two lowercase digits per byte, high half first, without separators.
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes)
    {
        // Where char is signed, 0xA5 would be negative and its shift would index before the
        // digits.
        const auto byte = static_cast<unsigned char>(c);
        out += digits[byte >> 4];
        out += digits[byte & 0xF];
    }
    return out;
}
} // namespace

TEST(LeBytes, WritesEachWidthLeastSignificantByteFirst)
{
    struct Case
    {
        const char* name;
        LeBytes_t bytes;
        const char* hex;
    };
    // Negative values are expected in two's complement: -0x400000 in 24 bits is 0xC00000, hence
    // "0000c0".
    const Case cases[] = {
        {"8-bit", LeBytes_t().U8(0xA5), "a5"},
        {"16-bit", LeBytes_t().U16(0x1234), "3412"},
        {"24-bit", LeBytes_t().U24(0xABCDEF), "efcdab"},
        {"24-bit cuts the top byte", LeBytes_t().U24(0x11223344), "443322"},
        {"32-bit", LeBytes_t().U32(0x01020304), "04030201"},
        {"64-bit", LeBytes_t().U64(0x0102030405060708ull), "0807060504030201"},
        {"negative 16-bit", LeBytes_t().I16(-2), "feff"},
        {"negative 24-bit semicircles", LeBytes_t().I24(-0x400000), "0000c0"},
        {"negative 32-bit", LeBytes_t().I32(-0x40000000), "000000c0"},
        {"negative 64-bit", LeBytes_t().I64(-1), "ffffffffffffffff"},
        {"float", LeBytes_t().F32(1.0f), "0000803f"},
        {"double", LeBytes_t().F64(-2.0), "00000000000000c0"},
        {"text without terminator", LeBytes_t().Text("ab"), "6162"},
        {"zero-terminated text", LeBytes_t().CText("ab"), "616200"},
        {"text padded to its field", LeBytes_t().Text("ab", 4), "61620000"},
        {"text cut to its field", LeBytes_t().Text("abcdef", 3), "616263"},
        {"fill", LeBytes_t().Fill(3, 0xEE), "eeeeee"},
        {"fields in order", LeBytes_t().U8(1).U16(2).Append(LeBytes_t().U8(3)), "01020003"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.hex, Hex(c.bytes.Str())) << c.name;
}

TEST(LeBytes, PatchesAndCutsInPlaceAndRefusesToReachPastTheEnd)
{
    LeBytes_t bytes;
    bytes.U32(0).U32(0);
    // Bytes 4 to 7 first become 44 33 22 11; the last patch then replaces the 11 with 99, so the
    // order counts.
    bytes.PatchU16(1, 0xBEEF).PatchU32(4, 0x11223344).PatchU8(7, 0x99);
    EXPECT_EQ("00efbe0044332299", Hex(bytes.Str()));
    EXPECT_EQ(5u, bytes.Cut(5).Size());
    EXPECT_EQ((std::vector<std::uint8_t>{0x00, 0xEF, 0xBE, 0x00, 0x44}), bytes.Vector());

    // Five bytes are left: four bytes from offset 2 would end at 6, one past the end.
    EXPECT_THROW(bytes.PatchU32(2, 1), std::out_of_range);
    EXPECT_THROW(bytes.Patch(6, 1, 1), std::out_of_range);
    EXPECT_THROW(bytes.Cut(6), std::out_of_range);
    EXPECT_THROW(bytes.Le(1, 9), std::out_of_range);
    EXPECT_EQ("00efbe0044", Hex(bytes.Str())) << "a refused change leaves the bytes alone";
}
