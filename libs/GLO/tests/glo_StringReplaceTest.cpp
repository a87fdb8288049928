/*
 * Checks that numbered placeholders such as %1$@ are filled from a list of values, in place or as
 * a copy, in wide and narrow text. Tables of ReplaceCase_t drive the first and last test. The last
 * one expects the process to die on a bad call, so its rows carry no expected text.
 */
#include "GLO/glo_StringReplace.h"

#include <gtest/gtest.h>

namespace
{
struct ReplaceCase_t
{
    std::wstring text;
    std::vector<std::wstring> values;
    std::wstring expected;
};

TEST(StringReplace, FillsNumberedPlaceholders)
{
    // Values go by number, not by position: with "3" and "7", "%2$@ of %1$@" gives "7 of 3". In
    // the third row the value itself looks like a placeholder and must be inserted without being
    // filled again.
    const ReplaceCase_t cases[] = {
        {L"%2$@ of %1$@", {L"3", L"7"}, L"7 of 3"},
        {L"%1$@ %1$@", {L"x"}, L"x x"},
        {L"%1$@ and %1$@", {L"%1$@"}, L"%1$@ and %1$@"},
        {L"\u00e9 %1$@ \U0001F600", {L"\u00df\U00010400"}, L"\u00e9 \u00df\U00010400 \U0001F600"},
        {L"%1$@%2$@%3$@%4$@%5$@%6$@%7$@%8$@%9$@",
         {L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h", L"i"},
         L"abcdefghi"},
        {L"no placeholder", {}, L"no placeholder"},
    };
    for (const ReplaceCase_t& c : cases)
    {
        std::wstring text = c.text;
        glo::StringReplace(text, c.values, __FILE__, __LINE__);
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

TEST(StringReplace, CopyFormsAndNarrowTextBehaveAlike)
{
    const std::string text = "%1$@-%2$@";
    EXPECT_EQ(glo::StringReplaceCopy(text, std::vector<std::string>{"a", "b"}, __FILE__, __LINE__),
              "a-b");
    EXPECT_EQ(text, "%1$@-%2$@");
    EXPECT_EQ(
        glo::StringReplaceCopy(std::wstring(L"[%1$@]"), std::wstring(L"v"), __FILE__, __LINE__),
        L"[v]");
    std::string single = "<%1$@>";
    glo::StringReplace(single, std::string("w"), __FILE__, __LINE__);
    EXPECT_EQ(single, "<w>");
}

TEST(StringReplaceDeathTest, HaltsOnMalformedOrUnmatchedPlaceholders)
{
    // The last two rows are well formed but do not match their values: one asks for a second value
    // that is not there, the other leaves "b" unused.
    const ReplaceCase_t cases[] = {
        {L"%0$@", {L"a"}, L""}, {L"%10$@", {L"a"}, L""}, {L"$@ at the start", {L"a"}, L""},
        {L"x$@", {L"a"}, L""},  {L"%2$@", {L"a"}, L""},  {L"%1$@", {L"a", L"b"}, L""},
    };
    for (const ReplaceCase_t& c : cases)
    {
        std::wstring text = c.text;
        // The message must name the file and line passed in by the caller.
        EXPECT_DEATH(glo::StringReplace(text, c.values, "caller.cpp", 4711),
                     "caller.cpp Line: 4711")
            << c.text;
    }
}
} // namespace
