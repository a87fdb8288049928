#include "fit-decoder/fit_Unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(FitUnicode, Utf8ToUtf16DropsBrokenSequences)
{
    struct Case
    {
        std::string utf8;
        std::wstring utf16;
    };
    const Case cases[] = {
        {"a\xC3\xA9", L"a\xE9"},
        {"\xF0\x9F\x98\x80", {wchar_t(0xD83D), wchar_t(0xDE00)}},
        {"\xC0\x80", L""},           // overlong lead bytes
        {"\xC3\x41z", L"z"},         // broken sequence takes the 41 with it
        {"\xED\xA0\x80", L""},       // encoded surrogate
        {"\xE0\x80\x80x", L"x"},     // overlong three bytes
        {"\xF4\x90\x80\x80x", L"x"}, // above U+10FFFF
        {"\x80y", L"y"},             // continuation byte first
        {"\xF5y", L"y"},
        {"y\xE2\x82", L"y"}, // cut off by the end
        {"\xE2\x82\xAC", L"\x20AC"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(fit::Unicode::Encode_UTF8ToBase(c.utf8), c.utf16);
    }
}

TEST(FitUnicode, Utf16ToUtf8DropsBrokenSurrogates)
{
    struct Case
    {
        std::wstring utf16;
        std::string utf8;
    };
    const Case cases[] = {
        {{wchar_t(0xD83D), wchar_t(0xDE00)}, "\xF0\x9F\x98\x80"},
        {{wchar_t(0xDE00), L'a'}, "a"},       // low surrogate alone
        {{wchar_t(0xD83D), L'A', L'b'}, "b"}, // high surrogate without low
        {{L'a', wchar_t(0xD83D)}, "a"},       // high surrogate last
        {{wchar_t(0x100E9)}, "\xC3\xA9"},     // counts by its low 16 bits
        {L"\x7F\x80\x7FF\x800", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(fit::Unicode::Encode_BaseToUTF8(c.utf16), c.utf8);
    }
}

TEST(FitUnicode, OtherEncodingsAndUnknownOnes)
{
    std::wstring wide = L"old";
    EXPECT_EQ(fit::ConvertStringEncoding(wide, fit::gcUtf32Encoding, "\xF0\x9F\x98\x80", 0), 1);
    EXPECT_EQ(wide, std::wstring(1, wchar_t(0x1F600)));
    EXPECT_EQ(fit::ConvertStringEncoding(wide, 7, "abc", fit::gcUtf8Encoding), 1);
    EXPECT_EQ(wide, L"");
    std::string narrow = "old";
    EXPECT_EQ(fit::ConvertStringEncoding(narrow, fit::gcUtf8Encoding, L"ab", 9), 1);
    EXPECT_EQ(narrow, "");
    fit::ConvertStringEncoding(narrow, fit::gcUtf8Encoding,
                               std::wstring{wchar_t(0x1F600), wchar_t(0xD800)},
                               fit::gcUtf32Encoding);
    EXPECT_EQ(narrow, "\xF0\x9F\x98\x80");
    EXPECT_EQ(fit::Unicode::Copy_StdToUTF8("\xFF"), "\xFF");
}
} // namespace
