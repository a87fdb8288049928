/*
 * Checks percent-encoding of URI text and its reverse. Both work on the UTF-8 bytes of a
 * character, so U+00E9 becomes %C3%A9 and comes back as one character. Text without escapes passes
 * through decoding, apart from a leading file scheme, which is removed to leave a path.
 */
#include "GLO/glo_Uri.h"

#include <gtest/gtest.h>

namespace
{
struct UriCase_t
{
    std::wstring text;
    std::wstring expected;
};

TEST(Uri, EncodeEscapesUtf8BytesAfterTheScheme)
{
    // The scheme is kept up to "://" and escaping starts behind it. There "=", "&", "+", ";" and
    // "," are escaped, while "?", "#", ":" and "@" stay.
    const UriCase_t cases[] = {
        {L"a b", L"a%20b"},
        {L"~/x-y_z.txt", L"~/x-y_z.txt"},
        {L"file:///a b/\u00e9", L"file:///a%20b/%C3%A9"},
        {L"http://h/?q=1&r=a+b;c,d", L"http://h/?q%3D1%26r%3Da%2Bb%3Bc%2Cd"},
        {L"100%^", L"100%25%5E"},
        {L"#[x]:@?", L"#[x]:@?"},
        {L"\U0001F600", L"%F0%9F%98%80"},
        {L"a\tb\"<>", L"a%09b%22%3C%3E"},
        {L"x://a://b c", L"x://a://b%20c"},
        {L"", L""},
    };
    for (const UriCase_t& c : cases)
        EXPECT_EQ(glo::EncodeUri(c.text), c.expected) << c.text;
}

TEST(Uri, DecodeReadsEscapesAsUtf8Bytes)
{
    // "+" is not read as a space. In "%%41" the first "%" stays and reading goes on at the next
    // character, so %41 still becomes A.
    const UriCase_t cases[] = {
        {L"%41%4a", L"AJ"},
        {L"abc%4", L"abc%4"},
        {L"file://%2Fx", L"/x"},
        {L"file:///Volumes/X/a%20b", L"/Volumes/X/a b"},
        {L"http://h/a%20b", L"http://h/a b"},
        {L"a+b", L"a+b"},
        {L"/a/%C3%A9t%C3%A9", L"/a/\u00e9t\u00e9"},
        {L"%F0%9F%98%80", L"\U0001F600"},
        // Raw characters outside ASCII survive decoding.
        {L"file:///M\u00fcnchen/%C3%A9 \u00e9\U0001F600", L"/M\u00fcnchen/\u00e9 \u00e9\U0001F600"},
        // A "%" that starts no escape stays as it is.
        {L"50%off", L"50%off"},
        {L"%zz%4g%", L"%zz%4g%"},
        {L"%%41", L"%A"},
        // An escaped NUL ends the text.
        {L"a%00b", L"a"},
        // Escapes that give no valid UTF-8 give an empty text.
        {L"%C3", L""},
        {L"%FF%FE", L""},
        {L"", L""},
    };
    for (const UriCase_t& c : cases)
        EXPECT_EQ(glo::DecodeUri(c.text), c.expected) << c.text;
}

TEST(Uri, DecodeUndoesEncode)
{
    for (const std::wstring text : {L"/a b/\u00e9%&=+;/\U0001F600.gpx", L"~x y"})
        EXPECT_EQ(glo::DecodeUri(glo::EncodeUri(text)), text);
    EXPECT_EQ(glo::DecodeUri(glo::EncodeUri(L"file:///a b")), L"/a b");
}
} // namespace
