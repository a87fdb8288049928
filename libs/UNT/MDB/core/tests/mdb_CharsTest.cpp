/*
 * Checks that character classes and upper case depend on the Unicode code point, and that the
 * iterator and string calls return zero or null and leave their text alone.
 */
#include "UNT/MDB/core/mdb_Chars.h"

#include <gtest/gtest.h>

TEST(EngineChars, ClassesAndUpperCaseFollowUnicodeBeyondTheBasicPlane)
{
    struct Case_t
    {
        std::uint32_t chr;
        bool alpha, digit, alnum;
        std::uint32_t upper;
    };
    // Values past 0x10FFFF are not Unicode code points: they belong to no class and come back from
    // the upper-case call unchanged.
    const Case_t cases[] = {
        {'a', true, false, true, 'A'},
        {'7', false, true, true, '7'},
        {' ', false, false, false, ' '},
        {0x00DF, true, false, true, 'S'},      // sharp s: the first of "SS"
        {0x0663, false, true, true, 0x0663},   // Arabic-Indic three
        {0x6771, true, false, true, 0x6771},   // CJK ideograph
        {0x10428, true, false, true, 0x10400}, // Deseret small long i, above the BMP
        {0x1D7CE, false, true, true, 0x1D7CE}, // mathematical bold zero
        {0x110000, false, false, false, 0x110000},
        {0xFFFFFFFF, false, false, false, 0xFFFFFFFF},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.chr);
        // The code page argument does not limit the answer: the Arabic-Indic digit counts as a
        // digit under 1252, which has no such character.
        EXPECT_EQ(c.alpha, UNI_isalpha_cp(c.chr, 1252));
        EXPECT_EQ(c.digit, UNI_isdigit_cp(c.chr, 1252));
        EXPECT_EQ(c.alnum, UNI_isalnum_cp(c.chr, 65001));
        EXPECT_EQ(c.upper, UNI_toupper_cp(c.chr, 1252));
        EXPECT_EQ(c.chr < 0x80, UNI_isascii_cp(c.chr));
    }
}

TEST(EngineChars, IteratorAndStringOperationsDoNothing)
{
    char text[] = "abc";
    UNI_chr_iterator_type iterator{text, 1252};
    EXPECT_EQ(0, UNI_chr_iterator_cp_set_begin(&iterator, text, 1252));
    EXPECT_EQ(0, UNI_chr_iterator_cp_next(&iterator));
    EXPECT_EQ(0u, UNI_chr_iterator_cp_get(&iterator));
    EXPECT_EQ(nullptr, UNI_chr_iterator_cp_get_addr(&iterator));
    EXPECT_EQ(0, UNI_chr_iterator_cp_is_valid_chr(&iterator));
    EXPECT_EQ(0, UNI_chr_iterator_cp_erase(&iterator));
    EXPECT_EQ(0, UNI_chr_byte_count(text, 1252));
    EXPECT_EQ(0, UNI_str_toupper_cp(text, sizeof text, 1252));
    // Even the upper-case call must leave the text as it was, so callers cannot rely on it to
    // convert anything.
    EXPECT_STREQ("abc", text);
}
