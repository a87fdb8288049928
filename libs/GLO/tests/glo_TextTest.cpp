/*
 * Checks the basic text helpers: trimming, cutting to a byte length, substrings without spaces,
 * splitting, replacing and edit distance. Many rows use U+1F600, which takes four bytes in UTF-8,
 * to show that the helpers work on whole characters and not on bytes.
 */
#include "GLO/glo_Text.h"

#include <gtest/gtest.h>

namespace
{
TEST(Text, TrimWhiteSpaceRemovesOnlyTheFourCharacters)
{
    EXPECT_EQ(glo::TrimWhiteSpace(L" \t a b \r\n"), L"a b");
    EXPECT_EQ(glo::TrimWhiteSpace(L"   "), L"");
    // The no-break space is not among the trimmed characters, although SubStrNoSpaces does skip
    // it.
    EXPECT_EQ(glo::TrimWhiteSpace(L"\u00a0x\u00a0"), L"\u00a0x\u00a0");
    EXPECT_EQ(glo::Trim(L"xxaxbxx", L"x"), L"axb");
    EXPECT_EQ(glo::Trim(L"\U0001F600a\U0001F600", L"\U0001F600"), L"a");
}

TEST(Text, TrimToByteLengthNeverSplitsACharacter)
{
    struct Case_t
    {
        std::wstring text;
        win::StringEncoding_t encoding;
        std::size_t maxBytes;
        std::wstring expected;
    };
    // U+00E9 takes two bytes in UTF-8 but one in Latin 1. A limit of 2 therefore drops it after
    // "a" in the first row and keeps it in the third.
    const Case_t cases[] = {
        {L"a\u00e9", win::gcEncodingUtf8, 2, L"a"},
        {L"a\u00e9", win::gcEncodingUtf8, 3, L"a\u00e9"},
        {L"a\u00e9", win::gcEncodingWindowsLatin1, 2, L"a\u00e9"},
        {L"\U0001F600x", win::gcEncodingUtf8, 3, L""},
        {L"\U0001F600x", win::gcEncodingUtf8, 4, L"\U0001F600"},
        {L"abc", win::gcEncodingUtf8, 0, L""},
    };
    for (const Case_t& c : cases)
        EXPECT_EQ(glo::TrimToByteLength(c.text, c.encoding, c.maxBytes), c.expected) << c.maxBytes;
    EXPECT_EQ(glo::SizeInBytes(L"a\u00e9\U0001F600", win::gcEncodingUtf8), 7u);
}

TEST(Text, SubStrNoSpacesSkipsWhiteSpaceUpToTheCount)
{
    // The count covers kept characters only: a, b and c make 3, and the two spaces between them
    // are free.
    EXPECT_EQ(glo::SubStrNoSpaces(L"a b\u00a0c d", 0, 3, win::gcEncodingUtf8), L"abc");
    // The start index does count spaces, so 2 is the "b". A count beyond the end takes what is
    // left.
    EXPECT_EQ(glo::SubStrNoSpaces(L"a b c", 2, 10, win::gcEncodingUtf8), L"bc");
    EXPECT_EQ(glo::SubStrNoSpaces(L"abc", 5, 2, win::gcEncodingUtf8), L"");
}

TEST(Text, BothTokenizersGiveTheSameTokens)
{
    struct Case_t
    {
        std::wstring text;
        std::wstring delimiters;
        std::vector<std::wstring> tokens;
    };
    // Empty tokens are dropped, so ",a,,b," gives two. Every character of the delimiters separates
    // by itself, and with no delimiters the text stays whole.
    const Case_t cases[] = {
        {L",a,,b,", L",", {L"a", L"b"}},
        {L",,,", L",", {}},
        {L"", L",", {}},
        {L"a b", L"", {L"a b"}},
        {L"1.2;3", L".;", {L"1", L"2", L"3"}},
        {L"\u00e9\U0001F600x\U0001F600\u00df", L"\U0001F600", {L"\u00e9", L"x", L"\u00df"}},
    };
    for (const Case_t& c : cases)
    {
        EXPECT_EQ(glo::StrTokenize(c.text, c.delimiters), c.tokens) << c.text;
        EXPECT_EQ(glo::StrMultiDelimiterTokenize(c.text, c.delimiters), c.tokens) << c.text;
    }
}

TEST(Text, StrReplaceOccurrencesNeverSearchesInsertedText)
{
    EXPECT_EQ(glo::StrReplaceOccurrences(L"aaa", L"a", L"aa"), L"aaaaaa");
    // Matches do not overlap: the search goes on behind the first "aa" and finds just one more.
    EXPECT_EQ(glo::StrReplaceOccurrences(L"aaaa", L"aa", L"b"), L"bb");
    EXPECT_EQ(glo::StrReplaceOccurrences(L"x\U0001F600y", L"\U0001F600", L"\u00e9"), L"x\u00e9y");
    // An empty search text matches nothing and leaves the text as it is.
    EXPECT_EQ(glo::StrReplaceOccurrences(L"abc", L"", L"x"), L"abc");
    EXPECT_EQ(glo::StrReplaceOccurrences(L"a-b-c", L"-", L""), L"abc");
}

TEST(Text, LevenshteinDistance)
{
    struct Case_t
    {
        std::wstring a;
        std::wstring b;
        std::size_t distance;
    };
    // "flaw" becomes "lawn" by removing f and adding n, hence 2. Upper and lower case count as
    // different.
    const Case_t cases[] = {
        {L"flaw", L"lawn", 2},      {L"", L"abc", 3},    {L"abc", L"", 3},
        {L"kitten", L"sitting", 3}, {L"abc", L"ABC", 3}, {L"same", L"same", 0},
        {L"\U0001F600a", L"a", 1},
    };
    for (const Case_t& c : cases)
        EXPECT_EQ(glo::LevenshteinDistance(c.a, c.b), c.distance) << c.a << L" / " << c.b;
}
} // namespace
