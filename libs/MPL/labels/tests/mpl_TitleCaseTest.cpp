// Title case in its four forms, on the same cases, and what only the narrow form does:
// encodings, byte lengths and texts it must leave alone.
#include "MPL/labels/mpl_TitleCase.h"

#include "GLO/glo_String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
const win::StringEncoding_t gcTitleTest1252 = win::EncodingOfWindowsCodePage(1252);

struct TitleTestCase_t
{
    const wchar_t* input;
    const wchar_t* result;
};

const TitleTestCase_t gcTitleTestCases[] = {
    {L"MAIN ST", L"Main St"},
    {L"LAKE OF THE WOODS", L"Lake of the Woods"},
    {L"THE MCDONALD HOUSE", L"The McDonald House"},
    {L"A ST", L"A St"},
    {L"A AND B", L"A and B"},
    {L"USA BANK", L"USA Bank"},
    {L"MCAS MIRAMAR", L"MCAS Miramar"},
    {L"O'NEIL PARK", L"O'neil Park"},
    {L"1ST AVE", L"1st Ave"},
    {L"rock and roll", L"Rock And Roll"},
    {L"", L""},
    {L" -/ ,", L" -/ ,"},
    {L"AND", L"And"},
    {L"MC", L"Mc"},
    {L"A B", L"A B"},
    {L"\u00C9COLE DE LA GARE", L"\u00C9cole de la Gare"},
    {L"STRA\u00DFE-K\u00D6LN", L"Stra\u00dfe-K\u00f6ln"},
};

std::string TitleTestNarrow(const std::string& text, const win::StringEncoding_t& encoding)
{
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    mpl::TitleCase(buffer.data(), encoding);
    return std::string(buffer.data(), text.size());
}
} // namespace

TEST(TitleCase, EveryFormGivesTheSameTitles)
{
    for (const TitleTestCase_t& c : gcTitleTestCases)
    {
        SCOPED_TRACE(glo::Utf8(c.input));
        std::wstring text = c.input;
        mpl::TitleCase(text, win::Utf8Encoding());
        EXPECT_EQ(c.result, text);

        std::vector<wchar_t> buffer(c.input, c.input + std::wcslen(c.input) + 1);
        mpl::TitleCase(buffer.data(), win::Utf8Encoding());
        EXPECT_EQ(std::wstring(c.result), buffer.data());

        for (const win::StringEncoding_t encoding : {win::Utf8Encoding(), gcTitleTest1252})
        {
            const std::string input = glo::string(c.input, encoding);
            const std::string result = glo::string(c.result, encoding);
            EXPECT_EQ(result, TitleTestNarrow(input, encoding));
            std::string sized = input + '\0';
            mpl::TitleCase(sized.data(), encoding, static_cast<unsigned>(sized.size()));
            EXPECT_EQ(result + '\0', sized);
        }
    }
}

TEST(TitleCase, WideTextsKeepTheirLengthAndWhatUtf16CannotCarry)
{
    // A character beyond the BMP is two UTF-16 units that are no letters: it parts words.
    std::wstring emoji = L"AB\U0001F600CD";
    mpl::TitleCase(emoji, 0);
    EXPECT_EQ(L"Ab\U0001F600Cd", emoji);
    // A surrogate or a value beyond Unicode cannot become UTF-16: nothing changes.
    for (const wchar_t bad : {static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000)})
    {
        std::wstring text = std::wstring(L"MAIN ") + bad + L" ST";
        const std::wstring before = text;
        mpl::TitleCase(text, 0);
        EXPECT_EQ(before, text);
        mpl::TitleCase(text.data(), 0);
        EXPECT_EQ(before, text);
    }
    // The buffer's terminator stays where it was, and what follows it is not touched.
    wchar_t buffer[] = L"MAIN ST\0XY";
    mpl::TitleCase(buffer, 0);
    EXPECT_EQ(0, std::wmemcmp(L"Main St\0XY", buffer, 10));
    mpl::TitleCase(static_cast<wchar_t*>(nullptr), 0);
}

TEST(TitleCase, NarrowTextsKeepTheirBytesAndLeaveWhatTheyCannotConvert)
{
    struct Case_t
    {
        const char* name;
        std::string input;
        win::StringEncoding_t encoding;
        std::string result;
    } cases[] = {
        // Only 1252 and UTF-8 are title-cased.
        {"ASCII", "MAIN ST", win::AsciiEncoding(), "MAIN ST"},
        {"UTF-16", "MAIN ST", win::gcEncodingUtf16, "MAIN ST"},
        {"code page 1250", "MAIN ST", win::EncodingOfWindowsCodePage(1250), "MAIN ST"},
        // U+0130 lowers to one byte: the rest is NUL.
        {"shorter UTF-8", "B\xC4\xB0X", win::Utf8Encoding(), std::string("Bix\0", 4)},
        // U+023A lowers to U+2C65, three bytes: the text ends before the character that no
        // longer fits whole.
        {"longer UTF-8", "B\xC8\xBA", win::Utf8Encoding(), std::string("B\0\0", 3)},
        {"invalid UTF-8", "\xFFMAIN ST", win::Utf8Encoding(), "\xFFMAIN ST"},
        // U+0192 upper case (U+0191) is no 1252 character: the whole text stays.
        {"1252 without the upper case", "\x83OO BAR", gcTitleTest1252, "\x83OO BAR"},
        {"1252 letters",
         "\xC9"
         "COLE \x8AKODA",
         gcTitleTest1252,
         "\xC9"
         "cole \x8Akoda"},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, TitleTestNarrow(c.input, c.encoding));
    }
    char* none = nullptr;
    mpl::TitleCase(none, win::Utf8Encoding());
    mpl::TitleCase(none, win::Utf8Encoding(), 4);
}

TEST(TitleCase, ASizedTextEndsAtItsBuffer)
{
    // No NUL within the capacity: the text is the capacity's bytes and nothing after them is
    // read or written.
    char buffer[] = {'M', 'A', 'I', 'N', ' ', 'S', 'T', 'X', 'Y', '\0'};
    mpl::TitleCase(buffer, win::Utf8Encoding(), 8);
    EXPECT_EQ(std::string("Main StxY"), buffer);
    char utf8[] = "\xC3\x89"
                  "COLE\0DE LA GARE";
    mpl::TitleCase(utf8, win::Utf8Encoding(), sizeof utf8);
    EXPECT_EQ(std::string("\xC3\x89"
                          "cole\0DE LA GARE",
                          sizeof utf8 - 1),
              std::string(utf8, sizeof utf8 - 1));
}
