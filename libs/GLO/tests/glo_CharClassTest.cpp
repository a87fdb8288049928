/*
 * Checks five character predicates against a table of wide characters, then shows for narrow ones
 * that the answer depends on the encoding. The table makes plain that the classes are not those of
 * the C library: a space is not printable, and neither are symbols such as "$" and "+".
 */
#include "GLO/glo_CharClass.h"

#include <gtest/gtest.h>

namespace
{
// Rows fill these fields by position, so reordering the flags would still compile but change what
// each row expects.
struct ClassCase_t
{
    wchar_t c;
    bool printable;
    bool whitespace;
    bool alpha;
    bool numeric;
    bool alphaNumeric;
};

TEST(CharClass, WideCharactersFollowTheUnicodeCategories)
{
    // Punctuation is printable and symbols are not. The combining accent U+0301 counts as
    // alphabetic. The fraction U+00BD is alphanumeric without being alphabetic or numeric, so that
    // class is wider than the other two together. The last two rows are a surrogate and the first
    // value past U+10FFFF, which belong to no class.
    const ClassCase_t cases[] = {
        {L'a', true, false, true, false, true},
        {L'7', true, false, false, true, true},
        {L' ', false, true, false, false, false},
        {L'$', false, false, false, false, false},
        {L'+', false, false, false, false, false},
        {L',', true, false, false, false, false},
        {L'\t', false, true, false, false, false},
        {L'\n', false, true, false, false, false},
        {L'\u0085', false, true, false, false, false},
        {L'\u00a0', false, true, false, false, false},
        {L'\u2028', false, true, false, false, false},
        {L'\u00e9', true, false, true, false, true},
        {L'\u0301', true, false, true, false, true},
        {L'\u0663', true, false, false, true, true},
        {L'\u00bd', true, false, false, false, true},
        {L'\u00bf', true, false, false, false, false},
        {L'\0', false, false, false, false, false},
        {L'\U00020000', true, false, true, false, true},
        {L'\U0001D7D8', true, false, false, true, true},
        {L'\U0001F600', false, false, false, false, false},
        {static_cast<wchar_t>(0xD800), false, false, false, false, false},
        {static_cast<wchar_t>(0x110000), false, false, false, false, false},
    };
    for (const ClassCase_t& c : cases)
    {
        const auto& utf8 = win::gcEncodingUtf8;
        // Shown as a number, since several of the characters cannot be displayed.
        SCOPED_TRACE(static_cast<unsigned>(c.c));
        EXPECT_EQ(glo::IsPrintable(c.c, utf8), c.printable);
        EXPECT_EQ(glo::IsWhitespace(c.c, utf8), c.whitespace);
        EXPECT_EQ(glo::IsAlpha(c.c, utf8), c.alpha);
        EXPECT_EQ(glo::IsNumeric(c.c, utf8), c.numeric);
        EXPECT_EQ(glo::IsAlphaNumeric(c.c, utf8), c.alphaNumeric);
    }
}

TEST(CharClass, NarrowCharactersAreDecodedInTheirEncoding)
{
    EXPECT_TRUE(glo::IsAlpha('\xe9', win::gcEncodingWindowsLatin1));
    // 0xE9 is a letter in Latin-1, an incomplete sequence in UTF-8 and outside ASCII.
    EXPECT_FALSE(glo::IsAlpha('\xe9', win::gcEncodingUtf8));
    EXPECT_FALSE(glo::IsAlpha('\xe9', win::gcEncodingAscii));
    // 0xA0 is the no-break space in Latin-1.
    EXPECT_TRUE(glo::IsWhitespace('\xa0', win::gcEncodingWindowsLatin1));
    EXPECT_TRUE(glo::IsNumeric('5', win::gcEncodingAscii));
    EXPECT_FALSE(glo::IsPrintable('$', win::gcEncodingAscii));
    EXPECT_TRUE(glo::IsAlphaNumeric('z', win::gcEncodingUtf8));
}
} // namespace
