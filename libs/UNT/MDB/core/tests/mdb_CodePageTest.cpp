/*
 * Checks conversion of labels between byte code pages and the system text, which is wide with four
 * bytes a character. Both conversions work in place in one buffer, so its capacity limits what is
 * read as well as what is written. Two helpers wrap the calls and return plain strings, which lets
 * the tests compare round trips, cuts and invalid input directly. The last test covers the
 * byte-level helpers for length, lead bytes, copying and termination.
 */
#include "UNT/MDB/core/mdb_CodePage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// A label converted in a buffer of the capacity, read back as wide text.
std::wstring CodePageTestToWide(const std::string& bytes, std::uint32_t capacity,
                                std::uint16_t codePage)
{
    // The filler is not zero, so a missing wide terminator would show up as extra characters in
    // the result.
    std::vector<char> buffer(capacity, '\x7F');
    std::memcpy(buffer.data(), bytes.c_str(), std::min<std::size_t>(bytes.size() + 1, capacity));
    EXPECT_EQ(1, mdb_cnvt_str_to_sys_frmt(buffer.data(), capacity, codePage));
    std::wstring wide;
    for (std::size_t at = 0; at + 4 <= capacity; at += 4)
    {
        wchar_t c;
        std::memcpy(&c, buffer.data() + at, 4);
        if (c == 0)
            break;
        wide += c;
    }
    return wide;
}

std::string CodePageTestFromWide(const std::wstring& wide, std::uint32_t capacity,
                                 std::uint16_t codePage)
{
    // The buffer holds the whole wide text even when the capacity passed on is smaller. The
    // conversion may then use only the part inside the capacity: with 4, just the first wide
    // character of "abcdef".
    std::vector<char> buffer(std::max<std::size_t>(capacity, (wide.size() + 1) * 4), '\0');
    std::memcpy(buffer.data(), wide.c_str(), (wide.size() + 1) * 4);
    EXPECT_EQ(1, mdb_cnvt_str_from_sys_frmt(buffer.data(), capacity, codePage));
    // The rest of the capacity after the terminator must be zeroed, with no remains of the wide
    // text.
    for (std::size_t at = std::strlen(buffer.data()); at < capacity; ++at)
        EXPECT_EQ('\0', buffer[at]);
    return std::string(buffer.data());
}
} // namespace

TEST(EngineCodePages, LabelsInSingleDoubleByteAndUtf8CodePagesRoundTripThroughWideText)
{
    struct Case_t
    {
        std::uint16_t codePage;
        std::string bytes;
        std::wstring wide;
    };
    const Case_t cases[] = {
        {1252,
         "Stra\xDF"
         "e Z\xFCrich \x80",
         L"Stra\u00DFe Z\u00FCrich \u20AC"},
        {932, "\x93\x8C\x8B\x9E 1", L"\u6771\u4EAC 1"},
        {65001,
         "K\xC3\xB8"
         "benhavn \xF0\x9F\x97\xBA",
         L"K\u00F8benhavn \U0001F5FA"},
        {1251, "\xCC\xEE\xF1\xEA\xE2\xE0", L"\u041C\u043E\u0441\u043A\u0432\u0430"},
        // A code page no table knows reads as 1252.
        {4711, "caf\xE9", L"caf\u00E9"},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.codePage);
        EXPECT_EQ(c.wide, CodePageTestToWide(c.bytes, 128, c.codePage));
        EXPECT_EQ(c.bytes, CodePageTestFromWide(c.wide, 128, c.codePage));
        // The index counts characters, not bytes: in the 932 case index 1 is the pair 8B 9E. An
        // index past the end gives a zero character.
        EXPECT_EQ(c.wide[1], mdb_get_chr(c.bytes.c_str(), 1, c.codePage));
        EXPECT_EQ(L'\0', mdb_get_chr(c.bytes.c_str(), 1000, c.codePage));
    }
}

TEST(EngineCodePages, ConversionsCutAtWholeCharactersWithinTheCapacity)
{
    // To wide: capacity / 4 - 1 characters.
    EXPECT_EQ(L"abc", CodePageTestToWide("abcdef", 16, 1252));
    // 7 / 4 - 1 is 0, so there is room for the terminator alone.
    EXPECT_EQ(L"", CodePageTestToWide("abcdef", 7, 1252));
    // From wide: the wide text the buffer holds, then at most capacity - 1 bytes, never half a
    // character.
    EXPECT_EQ("a", CodePageTestFromWide(L"abcdef", 4, 1252));
    EXPECT_EQ("\x93\x8C\x8B\x9E", CodePageTestFromWide(L"\u6771\u4EAC", 12, 932));
    // 8 bytes hold both wide characters, but each needs 4 bytes in UTF-8 and only 7 are available
    // beside the terminator, so the second is dropped whole.
    EXPECT_EQ("\xF0\x9F\x97\xBA", CodePageTestFromWide(L"\U0001F5FA\U0001F5FA", 8, 65001));
    EXPECT_EQ("\xF0\x9F\x97\xBA", CodePageTestFromWide(L"\U0001F5FA", 5, 65001));
    // Characters the code page lacks become their base letter or '?'.
    EXPECT_EQ("c?", CodePageTestFromWide(L"\u0107\u6771", 16, 1252));
    // Bytes invalid in the code page give an empty text, not garbage.
    EXPECT_EQ(L"", CodePageTestToWide("ab\xFF\xFF", 64, 65001));
    EXPECT_EQ(L"", CodePageTestToWide("a\x81", 64, 1252)); // a byte 1252 leaves undefined
    // Cut at the capacity in a single-byte and a multi-byte code page alike.
    EXPECT_EQ(L"\u00E9\u00E9", CodePageTestToWide("\xE9\xE9\xE9", 12, 1252));
    // 12 / 4 - 1 is 2, counted in characters: four source bytes are used here, but two in the
    // single-byte case above.
    EXPECT_EQ(L"\u6771\u4EAC", CodePageTestToWide("\x93\x8C\x8B\x9E\x93\x8C", 12, 932));
}

TEST(EngineCodePages, SystemTextIsWideAndItsHelpersWorkOnBytes)
{
    EXPECT_EQ(65003, mdb_get_inv_cpage());
    EXPECT_EQ(4u, mdb_get_sys_char_wdth());
    EXPECT_EQ(1200, mdb_syc_cp());

    // Text already in the system code page is left alone.
    const wchar_t wide[] = L"xy";
    char buffer[16];
    std::memcpy(buffer, wide, sizeof wide);
    mdb_cnvt_str_to_sys_frmt(buffer, sizeof buffer, 1200);
    EXPECT_EQ(0, std::memcmp(buffer, wide, sizeof wide));
    // The length is in bytes, so two wide characters give 8, and the 932 text below gives 5 for
    // its four characters.
    EXPECT_EQ(8u, mdb_strlen_cp(buffer, 1200));
    EXPECT_EQ(L'y', mdb_get_chr(buffer, 1, 1200));
    EXPECT_EQ(5u, mdb_strlen_cp("a\x93\x8C"
                                "bc",
                                932));

    // These are the first and last values of the two lead-byte ranges of 932; the loop below takes
    // their outer neighbours.
    for (const std::uint8_t lead : {0x81, 0x9F, 0xE0, 0xFC})
        EXPECT_TRUE(mdb_is_lead_byte(932, lead)) << int{lead};
    for (const std::uint8_t single : {0x80, 0xA0, 0xDF, 0xFD})
        EXPECT_FALSE(mdb_is_lead_byte(932, single)) << int{single};
    EXPECT_TRUE(mdb_is_lead_byte(949, 0xFE));
    EXPECT_FALSE(mdb_is_lead_byte(949, 0xFF));
    EXPECT_FALSE(mdb_is_lead_byte(1252, 0x81));

    char copy[6];
    std::memset(copy, 'z', sizeof copy);
    // The size includes the terminator, which is written even when the source is too long, unlike
    // with strncpy.
    mdb_sys_strncpy(copy, "abcdefgh", 6);
    EXPECT_STREQ("abcde", copy);
    mdb_sys_strncpy(copy, "ab", 6);
    EXPECT_STREQ("ab", copy);
    // With a size of 1 only the first byte counts. It holds 'a' until mdb_sys_null_term overwrites
    // it.
    EXPECT_FALSE(mdb_sys_is_strn_null_term(copy, 1));
    mdb_sys_null_term(copy, 1);
    EXPECT_TRUE(mdb_sys_is_strn_null_term(copy, 1));

    char* allocation = nullptr;
    char* text = nullptr;
    // A size of 6 keeps four characters here, against five in mdb_sys_strncpy. The text pointer
    // aliases the allocation, so only the allocation is freed.
    ASSERT_EQ(1, mdb_setup_str_cnv_buf("abcdefgh", &allocation, 6, &text));
    EXPECT_EQ(allocation, text);
    EXPECT_STREQ("abcd", text);
    std::free(allocation);
    // A null source succeeds and sets both pointers to null, which also clears the ones left
    // dangling by the free above.
    ASSERT_EQ(1, mdb_setup_str_cnv_buf(nullptr, &allocation, 6, &text));
    EXPECT_EQ(nullptr, allocation);
    EXPECT_EQ(nullptr, text);
}
