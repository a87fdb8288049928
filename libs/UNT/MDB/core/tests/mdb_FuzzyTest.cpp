/*
 * Checks the text helpers for inexact name matching: stripping separators, a bounded edit
 * distance, a search that tolerates errors, splitting into tokens and trimming blanks. Stripping
 * and trimming rewrite the caller's buffer, so those tests work on a copy of the case text. Apart
 * from the search, which returns a pointer to the match or null, the helpers return 0 on success
 * and 1 when a required pointer is null.
 */
#include "UNT/MDB/core/mdb_Fuzzy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

TEST(Fuzzy, StripsSeparatorsInPlace)
{
    for (const auto& [text, stripped] :
         std::vector<std::pair<std::string, std::string>>{{"St. John's", "StJohns"},
                                                          {"A-B (C) #1 & \"D\"", "ABC1D"},
                                                          {"", ""},
                                                          {" .-", ""},
                                                          {"Main,St;", "Main,St;"}})
    {
        // The text shrinks inside the buffer while the std::string keeps its old size, so the
        // comparison must go through c_str() and stop at the new terminator.
        std::string buffer = text;
        EXPECT_EQ(mdb_fzy_strip_whitespace(buffer.data()), 0);
        EXPECT_STREQ(buffer.c_str(), stripped.c_str()) << text;
    }
}

TEST(Fuzzy, EditDistanceStopsAboveTheLimit)
{
    // Beyond the limit the distance only says "too far": abcd and wxyz differ in 4 places but give
    // 2, the limit of 1 plus 1. Within the limit it is exact: flaw becomes lawn by dropping f and
    // adding n, 2 edits. The unstripped "St. John's" is 3 edits from "StJohns": the dot, the blank
    // and the apostrophe. The inputs are literals, so stripping must not write to them.
    struct Case_t
    {
        const char* a;
        bool strip_a;
        const char* b;
        bool strip_b;
        std::size_t limit;
        std::size_t distance;
    };
    for (const Case_t& c : std::vector<Case_t>{
             {"flaw", false, "lawn", false, 5, 2},
             {"lawn", false, "flaw", false, 5, 2},
             {"abc", false, "abcdef", false, 2, 3}, // lengths alone: limit + 1
             {"", false, "abcdef", false, 2, 6},    // an empty side: the other's length
             {"kitten", false, "sitting", false, 10, 3},
             {"St. John's", true, "StJohns", false, 0, 0},
             {"St. John's", false, "StJohns", false, 9, 3},
             {"abcd", false, "wxyz", false, 1, 2}, // the column past the limit ends it
             {"Abc", false, "abc", false, 3, 1}})
    {
        // 99 is no case's answer, so a distance that was not written shows up.
        std::size_t distance = 99;
        ASSERT_EQ(mdb_fzy_get_edit_distance(c.a, c.strip_a, c.b, c.strip_b, c.limit, &distance), 0);
        EXPECT_EQ(distance, c.distance) << c.a << " / " << c.b;
    }
    std::size_t distance = 0;
    EXPECT_EQ(mdb_fzy_get_edit_distance(nullptr, false, "a", false, 1, &distance), 1);
}

TEST(Fuzzy, EditDistanceOfLongTextsIsNotCutTo8Bits)
{
    // A stripped text longer than any fixed work buffer, and lengths above 255.
    std::string long_text(400, 'x');
    // Every fourth byte becomes a separator: 100 of the 400 go and 300 remain. Kept in 8 bits,
    // that distance would read 300 - 256 = 44.
    for (std::size_t i = 0; i < long_text.size(); i += 4)
        long_text[i] = '-';
    std::size_t distance = 0;
    ASSERT_EQ(mdb_fzy_get_edit_distance(long_text.c_str(), true, "", false, 1000, &distance), 0);
    EXPECT_EQ(distance, 300u);
    const std::string a(300, 'a');
    const std::string b = a + "b";
    ASSERT_EQ(mdb_fzy_get_edit_distance(a.c_str(), false, b.c_str(), false, 2, &distance), 0);
    EXPECT_EQ(distance, 1u);
    const std::string c(300, 'c');
    // All 300 bytes differ and the limit is 300 too, so a distance equal to the limit is still
    // reported exactly.
    ASSERT_EQ(mdb_fzy_get_edit_distance(a.c_str(), false, c.c_str(), false, 300, &distance), 0);
    EXPECT_EQ(distance, 300u);
}

TEST(Fuzzy, GrepFindsTheFirstPlace)
{
    const char* text = "the main street";
    std::uint32_t errors = 9;
    EXPECT_EQ(mdb_fzy_grep(text, "main", 0, &errors), text + 4);
    EXPECT_EQ(errors, 0u);
    // An empty pattern matches at the start of the text.
    EXPECT_EQ(mdb_fzy_grep(text, "", 2, &errors), text);
    EXPECT_EQ(mdb_fzy_grep(text, "mane", 0, nullptr), nullptr);
    EXPECT_EQ(mdb_fzy_grep(text, "Main", 0, nullptr), nullptr); // case matters
    EXPECT_EQ(mdb_fzy_grep(text, std::string(32, 'a').c_str(), 3, nullptr), nullptr);
    // One replaced byte needs one error.
    EXPECT_EQ(mdb_fzy_grep(text, "maun", 0, nullptr), nullptr);
    // Replacing the u by i gives "main". The result points to the start of the match, not to its
    // end, and errors receives the number of errors needed.
    EXPECT_EQ(mdb_fzy_grep(text, "maun", 1, &errors), text + 4);
    EXPECT_EQ(errors, 1u);
}

TEST(Fuzzy, TokenizesAtBlanksCommasAndSemicolons)
{
    std::string text = "a, b;;c";
    char** tokens = nullptr;
    char** block = nullptr;
    std::uint32_t count = 0;
    // Neighbouring separators count as one, so ", " and ";;" leave no empty tokens between a, b
    // and c.
    ASSERT_EQ(mdb_fzy_tokenize_string(text.data(), &tokens, &block, &count), 0);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(tokens, block);
    EXPECT_STREQ(tokens[0], "a");
    EXPECT_STREQ(tokens[1], "b");
    EXPECT_STREQ(tokens[2], "c");
    // The array of tokens is the block itself, so the tokens must be read before this one free,
    // and tokens must not be freed as well.
    std::free(block);

    std::string empty;
    ASSERT_EQ(mdb_fzy_tokenize_string(empty.data(), &tokens, &block, &count), 0);
    EXPECT_EQ(tokens, nullptr);
    EXPECT_EQ(count, 0u);
    std::string separators = " ,; ";
    ASSERT_EQ(mdb_fzy_tokenize_string(separators.data(), &tokens, &block, &count), 0);
    EXPECT_EQ(count, 0u);
    std::free(block);
    // The caller needs the block to free the result, so a null place for it is refused.
    EXPECT_EQ(mdb_fzy_tokenize_string(text.data(), &tokens, nullptr, &count), 1);
}

TEST(Fuzzy, TrimsBlanksAtBothEnds)
{
    for (const auto& [text, trimmed] : std::vector<std::pair<std::string, std::string>>{
             {"  x  ", "x"}, {"x", "x"}, {"   ", ""}, {"", ""}, {" a b ", "a b"}})
    {
        std::string buffer = text;
        std::size_t length = 99;
        ASSERT_EQ(mdb_fzy_trim_string(buffer.data(), &length), 0);
        EXPECT_STREQ(buffer.c_str(), trimmed.c_str());
        EXPECT_EQ(length, trimmed.size());
    }
    std::string untouched = "  x  ";
    // The length is required. Without it the call fails before it touches the text, as the next
    // line confirms.
    EXPECT_EQ(mdb_fzy_trim_string(untouched.data(), nullptr), 1);
    EXPECT_EQ(untouched, "  x  ");
}
