/*
 * Checks the conversion between wide and narrow text for UTF-8, ASCII and several Windows code
 * pages. Good text must survive both directions, characters the target cannot hold are replaced,
 * and malformed input gives an empty text instead of a partial one. The helper CodePage turns a
 * code page number into the encoding value that the conversions take.
 */
#include "GLO/glo_String.h"

#include <gtest/gtest.h>

namespace
{
win::StringEncoding_t CodePage(std::uint16_t codePage)
{
    return win::EncodingOfWindowsCodePage(codePage);
}
} // namespace

TEST(String, ConvertsBothWaysThroughCodePages)
{
    // Each row is converted in both directions, so only texts without loss belong here. Code page
    // 932 needs two bytes for each of its two characters.
    const struct
    {
        win::StringEncoding_t encoding;
        std::wstring wide;
        std::string narrow;
    } cases[] = {
        {win::Utf8Encoding(), L"caf\u00e9 \U0001F600", "caf\xc3\xa9 \xf0\x9f\x98\x80"},
        {win::Utf8Encoding(), L"plain \x01\x7f", "plain \x01\x7f"},
        {win::AsciiEncoding(), L"plain", "plain"},
        {CodePage(1252), L"\u20ac \u00e9", "\x80 \xe9"},
        {CodePage(1251), L"\u041c\u0438\u0440", "\xcc\xe8\xf0"},
        {CodePage(1253), L"\u03a9", "\xd9"},
        {CodePage(932), L"\u65e5\u672c", "\x93\xfa\x96\x7b"},
        {CodePage(874), L"\u0e01", "\xa1"},
        {win::Utf8Encoding(), L"", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.wide);
        EXPECT_EQ(glo::string(c.wide, c.encoding), c.narrow);
        EXPECT_EQ(glo::wstring(c.narrow, c.encoding), c.wide);
        EXPECT_EQ(glo::wstring(c.narrow.c_str(), c.encoding, true), c.wide);
    }
}

TEST(String, ReplacesWhatTheEncodingCannotHold)
{
    // An accented letter falls back to its base letter, while the euro sign has none and becomes
    // "?".
    EXPECT_EQ(glo::string(L"caf\u00e9 \u20ac", win::AsciiEncoding()), "cafe ?");
    // Code page 1252 holds U+0160 as byte 0x8A, so this letter is kept and not reduced to S.
    EXPECT_EQ(glo::string(L"\u0160koda \u65e5", CodePage(1252)), "\x8akoda ?");
    EXPECT_EQ(glo::string(L"\u0141\u00f3d\u017a", CodePage(1251)), "?odz");
}

TEST(String, InvalidInputGivesAnEmptyText)
{
    // 0xC3 must be followed by a continuation byte, and "(" is not one. The next line ends in the
    // middle of a three-byte sequence.
    EXPECT_EQ(glo::wstring(std::string("ab\xc3("), win::Utf8Encoding()), L"");
    EXPECT_EQ(glo::wstring(std::string("ab\xe2\x82"), win::Utf8Encoding()), L"");
    EXPECT_EQ(glo::wstring(std::string("ab\x81"), CodePage(1252)), L"");
    EXPECT_EQ(glo::wstring(std::string("ab\x80"), win::AsciiEncoding()), L"");
    // A lone surrogate is no character, and 0x110000 is one past the last code point.
    EXPECT_EQ(glo::string(std::wstring(L"a") + static_cast<wchar_t>(0xD800), win::Utf8Encoding()),
              "");
    EXPECT_EQ(glo::string(std::wstring(L"a") + static_cast<wchar_t>(0x110000), win::Utf8Encoding()),
              "");
    EXPECT_EQ(glo::string(L"a", 0x12345678u), "");
    EXPECT_EQ(glo::wstring("a", 0x12345678u, false), L"");
    EXPECT_EQ(glo::wstring(nullptr, win::Utf8Encoding(), false), L"");
    EXPECT_EQ(glo::string(static_cast<const wchar_t*>(nullptr), win::Utf8Encoding()), "");
}

TEST(String, StopsAtTheFirstNul)
{
    // The explicit length 5 keeps the NUL and "cd" in the string; without it the literal would
    // already end at "ab".
    EXPECT_EQ(glo::string(std::wstring(L"ab\0cd", 5), win::Utf8Encoding()), "ab");
    EXPECT_EQ(glo::wstring(std::string("ab\0cd", 5), win::Utf8Encoding()), L"ab");
}

TEST(String, ConvertsTextsLongerThanOneBuffer)
{
    const std::wstring wide(5000, L'\u00e9');
    const std::string narrow = glo::string(wide, win::Utf8Encoding());
    // U+00E9 takes two bytes in UTF-8, so 5000 characters make 10000 bytes.
    EXPECT_EQ(narrow.size(), 10000u);
    EXPECT_EQ(glo::wstring(narrow, win::Utf8Encoding()), wide);
}

TEST(String, Utf8KeepsEveryCharacterAndRefusesInvalidText)
{
    const std::wstring wide = L"caf\u00e9 \u65e5 \U0001F600";
    EXPECT_EQ(glo::Utf8(wide), "caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80");
    EXPECT_EQ(glo::FromUtf8(glo::Utf8(wide)), wide);
    EXPECT_EQ(glo::Utf8(std::wstring(L"a") + static_cast<wchar_t>(0xDC00)), "");
    // C0 AF is an overlong form of "/", which UTF-8 forbids.
    EXPECT_EQ(glo::FromUtf8("a\xc0\xaf"), L"");
}
