#include "GLO/glo_HexDump.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace
{
std::wstring Dump(const std::vector<std::uint8_t>& bytes, bool withText)
{
    std::wostringstream out;
    glo::HexValueDump(bytes.begin(), bytes.end(), out, withText);
    return out.str();
}

std::vector<std::uint8_t> Count(std::size_t n)
{
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<std::uint8_t>(i);
    return bytes;
}

TEST(HexDump, LinesOfSixteenBytes)
{
    const std::wstring fullLine = L"0000: 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f   \n";
    EXPECT_EQ(Dump(Count(16), false), fullLine);
    EXPECT_EQ(Dump(Count(17), false), fullLine + L"0010: 10 " + std::wstring(45, L' ') + L"  \n");
    EXPECT_EQ(Dump({}, false), L"");
    EXPECT_EQ(Dump({}, true), L"  \n");
}

TEST(HexDump, TextColumnShowsPrintableCharacters)
{
    const std::vector<std::uint8_t> bytes = {'A', ' ', '$', 0xE9, 0x00, '1', ','};
    EXPECT_EQ(Dump(bytes, true),
              L"0000: 41 20 24 e9 00 31 2c " + std::wstring(27, L' ') + L"  A..\u00e9.1,\n");
    const std::wstring withFullLine = Dump(Count(16), true);
    EXPECT_EQ(withFullLine.substr(withFullLine.size() - 22), L"  ................\n  \n");
}

TEST(HexDump, IndexWrapsAtSixtyFourKilobytes)
{
    const std::wstring dump = Dump(std::vector<std::uint8_t>(65536 + 16, 0xAB), false);
    EXPECT_NE(dump.find(L"fff0: ab"), std::wstring::npos);
    EXPECT_EQ(dump.rfind(L"0000: ab"), dump.size() - 57);
}

TEST(HexDump, TakesCharPointersAndLeavesTheStreamInHex)
{
    const char bytes[] = "\xff\x10";
    std::wostringstream out;
    glo::HexValueDump(bytes, bytes + 2, out, false);
    out << 10;
    EXPECT_EQ(out.str(), L"0000: ff 10 " + std::wstring(42, L' ') + L"  \na");
}
} // namespace
