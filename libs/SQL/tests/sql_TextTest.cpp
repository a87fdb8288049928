/*
 * Checks that sql::WideToSql and sql::SqlToWide undo each other for valid text and how both treat
 * zeros, null pointers and invalid values.
 */
#include "SQL/sql_Text.h"

#include <gtest/gtest.h>

namespace
{
TEST(SqlText, CharactersBeyondTheBasicPlaneTravelAsSurrogatePairs)
{
    const std::wstring text = L"a\u00e9\u20ac\U0001F600z";
    const std::u16string units = sql::WideToSql(text);
    // 0x1F600 - 0x10000 is 0xF600; its upper ten bits give 0xD83D, its lower ten 0xDE00.
    EXPECT_EQ(units, u"a\u00e9\u20ac\xD83D\xDE00z");
    EXPECT_EQ(sql::SqlToWide(units), text);
}

TEST(SqlText, StopsAtTheFirstZeroAndTakesNullPointers)
{
    // The explicit length keeps the zero and "cd" in the input; a plain literal would already end
    // at "ab".
    EXPECT_EQ(sql::WideToSql(std::wstring(L"ab\0cd", 5)), u"ab");
    EXPECT_EQ(sql::SqlToWide(std::u16string(u"ab\0cd", 5)), L"ab");
    EXPECT_TRUE(sql::WideToSql(static_cast<const wchar_t*>(nullptr)).empty());
    EXPECT_TRUE(sql::SqlToWide(static_cast<const char16_t*>(nullptr)).empty());
}

TEST(SqlText, InvalidValuesBecomeTheReplacementCharacter)
{
    const std::wstring invalid{wchar_t(0xD800), L'x', wchar_t(0x110000)};
    EXPECT_EQ(sql::WideToSql(invalid), u"\xFFFDx\xFFFD");
    // A lone high surrogate, a lone low one, and a high one at the end.
    const std::u16string lone{char16_t(0xD83D), u'x', char16_t(0xDE00), char16_t(0xD83D)};
    EXPECT_EQ(sql::SqlToWide(lone), L"\uFFFDx\uFFFD\uFFFD");
}
} // namespace
