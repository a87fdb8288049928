// UTF-8 checked where it lies, as the platform's converter would take it.

#include "POI/poi_Utf8.h"

#include "GLO/glo_String.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace poi;

// Every row is put to IsUtf8 and to glo::FromUtf8, and both have to agree with the flag, so
// neither can drift from the other. The conversion shows a refusal as an empty result.
TEST(Utf8, TakesWhatThePlatformsConverterTakes)
{
    // Rows sit in pairs around a limit: F4 8F BF BF is U+10FFFF, while F4 90 80 80 would be
    // 0x110000. The last row splits its literal because "\xC3A" would read as one hex escape.
    const struct
    {
        const char* name;
        std::string text;
        bool utf8;
    } cases[] = {
        {"ASCII past a word", "Cafe and more", true},
        {"two bytes", "Caf\xC3\xA9", true},
        {"three bytes", "\xE2\x82\xAC", true},
        {"four bytes", "\xF0\x9F\x99\x82", true},
        {"the last character", "\xF4\x8F\xBF\xBF", true},
        {"a non-character", "\xEF\xBF\xBE", true},
        {"before the surrogates", "\xED\x9F\xBF", true},
        {"a lone continuation byte", "a\x80", false},
        {"overlong two bytes", "\xC0\x80", false},
        {"overlong C1", "\xC1\xBF", false},
        {"overlong three bytes", "\xE0\x80\x80", false},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", false},
        {"a surrogate", "\xED\xA0\x80", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
        {"F5", "\xF5\x80\x80\x80", false},
        {"five bytes", "\xF8\x88\x80\x80\x80", false},
        {"cut after its lead", "abcdefgh\xC3", false},
        {"cut in three", "\xE2\x82", false},
        {"cut in four", "\xF0\x9F\x99", false},
        {"a lead before ASCII",
         "\xC3"
         "A",
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsUtf8(c.text), c.utf8);
        EXPECT_EQ(!glo::FromUtf8(c.text).empty(), c.utf8);
    }
    // The text has 44 characters, so the two bytes added below lie at offsets 44 and 45, past five
    // full words of eight bytes.
    EXPECT_TRUE(IsAscii("plain text, long enough for a word at a time"));
    EXPECT_FALSE(IsAscii("plain text, long enough for a word at a time\xC3\xA9"));
}
} // namespace
