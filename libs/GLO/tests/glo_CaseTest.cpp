/*
 * Checks case mapping of wide and narrow strings, single characters and ranges. Whole strings may
 * change length, whereas a character or range has a fixed size and takes only what fits. Input
 * that cannot be decoded must come back as it was.
 */
#include "GLO/glo_Case.h"

#include <gtest/gtest.h>

namespace
{
TEST(Case, WideTextMapsWithFullUnicodeRulesAndNoLanguageRules)
{
    struct Case_t
    {
        std::wstring text;
        std::wstring lower;
        std::wstring upper;
    };
    const Case_t cases[] = {
        {L"Stra\u00dfe", L"stra\u00dfe", L"STRASSE"},
        {L"\u00c9t\u00e9", L"\u00e9t\u00e9", L"\u00c9T\u00c9"},
        {L"Istanbul", L"istanbul", L"ISTANBUL"},
        {L"\U00010400\U00010428", L"\U00010428\U00010428", L"\U00010400\U00010400"},
        {L"\u03a3\u039f\u03a3", L"\u03c3\u03bf\u03c2", L"\u03a3\u039f\u03a3"},
        {L"", L"", L""},
        {L"@AZ[`az{ 09~\t\x7f", L"@az[`az{ 09~\t\x7f", L"@AZ[`AZ{ 09~\t\x7F"},
    };
    for (const Case_t& c : cases)
    {
        EXPECT_EQ(glo::tolowerstr(c.text, win::gcEncodingUtf8), c.lower) << c.text;
        EXPECT_EQ(glo::toupperstr(c.text, win::gcEncodingUtf8), c.upper) << c.text;
    }
}

TEST(Case, TextThatIsNoUnicodeComesBackUnchanged)
{
    const std::wstring surrogate(1, static_cast<wchar_t>(0xD800));
    // One lone surrogate keeps the whole text from being mapped, including the valid "Ab" before
    // it.
    const std::wstring text = L"Ab" + surrogate;
    EXPECT_EQ(glo::toupperstr(text, win::gcEncodingUtf8), text);
    EXPECT_EQ(glo::tolowerstr(text, win::gcEncodingUtf8), text);
    EXPECT_EQ(glo::tolowerstr(std::string("A\xff"), win::gcEncodingUtf8), "A\xff");
}

TEST(Case, NarrowTextIsMappedInItsEncoding)
{
    EXPECT_EQ(glo::toupperstr(std::string("caf\xc3\xa9"), win::gcEncodingUtf8), "CAF\xc3\x89");
    EXPECT_EQ(glo::toupperstr(std::string("caf\xe9"), win::gcEncodingWindowsLatin1), "CAF\xc9");
    // The literal is split because "e" is a hexadecimal digit and would otherwise join the escape
    // \x9f.
    EXPECT_EQ(glo::toupperstr(std::string("stra\xc3\x9f"
                                          "e"),
                              win::gcEncodingUtf8),
              "STRASSE");
    EXPECT_EQ(glo::tolowerstr(std::string("\xd0\x96"), win::gcEncodingUtf8), "\xd0\xb6");
}

TEST(Case, SingleCharacters)
{
    EXPECT_EQ(glo::to_upper(L'\u00e9', win::gcEncodingUtf8), L'\u00c9');
    EXPECT_EQ(glo::to_lower(L'\u00c9', win::gcEncodingUtf8), L'\u00e9');
    // The full mapping is "SS"; only its first character fits.
    EXPECT_EQ(glo::to_upper(L'\u00df', win::gcEncodingUtf8), L'S');
    EXPECT_EQ(glo::to_upper(L'\U00010428', win::gcEncodingUtf8), L'\U00010400');
    EXPECT_EQ(glo::to_upper('a', win::gcEncodingAscii), 'A');
    EXPECT_EQ(glo::to_lower('\xc9', win::gcEncodingWindowsLatin1), '\xe9');
    // In UTF-8 this byte merely begins a sequence, so alone it is no character.
    EXPECT_EQ(glo::to_lower('\xc9', win::gcEncodingUtf8), '\xc9');
}

TEST(Case, RangeIsLowerCasedInPlaceWithinItsLength)
{
    std::wstring text = L"AB\u0130CD";
    // The range ends after the third character, so "CD" must stay upper-case.
    glo::to_lower(text.begin(), text.begin() + 3, win::gcEncodingUtf8);
    // U+0130 lower-cases to two characters: only the first fits the range.
    EXPECT_EQ(text, L"abiCD");

    char narrow[] = "HeLLo";
    glo::to_lower(narrow, narrow + 5, win::gcEncodingAscii);
    EXPECT_STREQ(narrow, "hello");
}
} // namespace
