/*
 * Checks a filter that keeps names as 4-bit cells, two to a byte. The tests feed names to small
 * filters through process_string_ex or process_string and compare the cells with values worked out
 * from hash. BloomTouched prints every nonzero cell, so comparing its text also shows that nothing
 * else was marked. Two tests first assert that their cells differ, since a collision would upset
 * the expected levels.
 */
#include "MIC/MDR/mdr_Bloom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The 4-bit cell of a filter.
unsigned BloomCell(const mdr::bloom_filter_t& filter, std::uint32_t cell)
{
    // The even cell of a pair is in the high half: cells 4 and 5 are both in byte 2. at() throws
    // for a cell beyond the last byte.
    const std::uint8_t byte = filter.cells().at(cell >> 1);
    return (cell & 1) != 0 ? byte & 0xF : byte >> 4;
}

// The cells that are not zero, as "cell=value" in cell order.
std::string BloomTouched(const mdr::bloom_filter_t& filter)
{
    std::string touched;
    for (std::uint32_t cell = 0; cell <= filter.mask(); ++cell)
        if (BloomCell(filter, cell) != 0)
            touched += std::to_string(cell) + "=" + std::to_string(BloomCell(filter, cell)) + " ";
    return touched;
}

std::string BloomCellText(std::uint32_t cell, unsigned value)
{
    return std::to_string(cell) + "=" + std::to_string(value) + " ";
}
} // namespace

TEST(BloomFilter, SizesFollowTheWidth)
{
    // A width of 0 stands for the default city width, so both filters have 2^23 cells, which take
    // 8388608 / 2 = 4194304 bytes.
    const mdr::bloom_filter_t by_default(0);
    const mdr::bloom_filter_t city(mdr::bloom_filter_t::get_default_city_mask_sz());
    EXPECT_EQ(by_default.mask(), 0x7FFFFFu);
    EXPECT_EQ(by_default.byte_count(), 4194304u);
    EXPECT_EQ(by_default.cells(), city.cells());
    EXPECT_EQ(city.mask(), 0x7FFFFFu);
    const mdr::bloom_filter_t one(1);
    EXPECT_EQ(one.mask(), 1u);
    EXPECT_EQ(one.byte_count(), 1u);
    const mdr::bloom_filter_t state(mdr::bloom_filter_t::get_default_state_mask_sz());
    EXPECT_EQ(state.mask(), 0x1FFFFu);
    EXPECT_EQ(state.byte_count(), 65536u);
    EXPECT_EQ(mdr::bloom_filter_t::get_default_cntry_mask_sz(), 17u);
    try
    {
        mdr::bloom_filter_t too_wide(33);
        FAIL();
    }
    catch (const mdr::Exception_t& e)
    {
        EXPECT_STREQ(e.what(), "Bloom filter bit size is too large");
    }
}

TEST(BloomFilter, HashesBytesWithoutFolding)
{
    const mdr::bloom_filter_t wide(18);
    EXPECT_EQ(wide.hash(""), 5381u & 0x3FFFF);
    EXPECT_EQ(wide.hash("A"), 177638u); // 5381 * 33 + 65, below the mask
    EXPECT_NE(wide.hash("a"), wide.hash("A"));
    // As a signed char 0xC9 would be -55 and give 177518 instead of 177774.
    EXPECT_EQ(wide.hash("\xC9"), (5381u * 33 + 0xC9) & 0x3FFFF); // bytes are unsigned
    const mdr::bloom_filter_t narrow(4);
    EXPECT_EQ(narrow.hash("A"), 177638u & 0xF);
}

TEST(BloomFilter, ChainsTheWordsOfAName)
{
    mdr::bloom_filter_t f(6);
    // Each cell is the hash of a word XORed with the cell before it, so it stands for the whole
    // run of words so far. The last cell is raised to 3, the inner ones to 1.
    const std::uint32_t new_ = f.hash("NEW");
    const std::uint32_t york = f.hash("YORK") ^ new_;
    const std::uint32_t city = f.hash("CITY") ^ york;
    // If two of these fell together among the 64 cells, the shared one would show the higher level
    // and the checks below would fail.
    ASSERT_TRUE(new_ != york && york != city && new_ != city);
    EXPECT_EQ(f.process_string_ex("NEW YORK CITY", ""), 3u);
    EXPECT_EQ(BloomCell(f, new_), 1u);
    EXPECT_EQ(BloomCell(f, york), 1u);
    EXPECT_EQ(BloomCell(f, city), 3u);
    // A name that is a leading run of another lifts the shared cell; never lowered after.
    EXPECT_EQ(f.process_string_ex("NEW YORK", ""), 2u);
    EXPECT_EQ(BloomCell(f, york), 3u);
    mdr::bloom_filter_t reverse(6);
    reverse.process_string_ex("NEW YORK", "");
    reverse.process_string_ex("NEW YORK CITY", "");
    EXPECT_EQ(reverse.cells(), f.cells());
}

TEST(BloomFilter, CutsAtEveryDelimiter)
{
    struct Case_t
    {
        const char* text;
        std::uint32_t words;
        // Cells in chain order: level 1 for all but the last, which is level 3.
        std::vector<std::vector<std::string>> chain;
    };
    // The count includes empty pieces, but those neither mark a cell nor enter the chain: "A, B"
    // counts the piece between comma and space, yet marks two cells. The last case has no chain,
    // so only its count is checked: seven delimiters, eight words.
    for (const Case_t& c : std::vector<Case_t>{
             {"A, B", 3, {{"A"}, {"A", "B"}}},
             {",A", 2, {{"A"}}},
             {"MAIN ST.", 3, {{"MAIN"}, {"MAIN", "ST"}}}, // trailing delimiter: no extra cell
             {"", 1, {{}}},                               // cell 0 at level 3
             {"A-B'C/D.E&F\\G\"H", 8, {}}})
    {
        mdr::bloom_filter_t f(6);
        EXPECT_EQ(f.process_string_ex(c.text, ""), c.words) << c.text;
        if (c.chain.empty())
            continue;
        std::map<std::uint32_t, unsigned> expected;
        for (std::size_t i = 0; i < c.chain.size(); ++i)
        {
            // Starting from 0 makes the empty text name cell 0 itself, not the cell of hash("").
            std::uint32_t cell = 0;
            for (const std::string& word : c.chain[i])
                cell ^= f.hash(word);
            const unsigned level = i + 1 == c.chain.size() ? 3 : 1;
            expected[cell] = std::max(expected[cell], level);
        }
        std::string text;
        for (const auto& [cell, level] : expected)
            text += BloomCellText(cell, level);
        EXPECT_EQ(BloomTouched(f), text) << c.text;
    }
}

TEST(BloomFilter, MarksTheCountryOfAWholeName)
{
    mdr::bloom_filter_t f(5);
    f.process_string_ex("PARIS", "FRANCE");
    const std::uint32_t name = f.hash("PARIS");
    // The country is chained on the finished name like one more word, but its cell gets 4 and the
    // name's own cell stays at 3.
    const std::uint32_t country = f.hash("FRANCE") ^ name;
    ASSERT_NE(name, country);
    EXPECT_EQ(BloomTouched(f), name < country ? BloomCellText(name, 3) + BloomCellText(country, 4)
                                              : BloomCellText(country, 4) + BloomCellText(name, 3));
    mdr::bloom_filter_t none(5);
    none.process_string_ex("PARIS", "");
    EXPECT_EQ(BloomTouched(none), BloomCellText(name, 3));
    // Cell 32 is the first outside a five-bit filter. The country mark reports it with an
    // exception, while set_hash_bits below drops the same cell silently.
    try
    {
        none.set_country_match_bit(32);
        FAIL();
    }
    catch (const mdr::Exception_t& e)
    {
        EXPECT_STREQ(e.what(), "Failed to set hash bit for: 08x20");
    }
    none.set_hash_bits(32, 3); // outside: ignored
    EXPECT_EQ(BloomTouched(none), BloomCellText(name, 3));
}

TEST(BloomFilter, EntersTheJoinedFormOfAName)
{
    mdr::bloom_filter_t f(6);
    // The result is the word count of the split form, SAINT and DENIS, not the sum of both passes,
    // which would be 3.
    EXPECT_EQ(f.process_string("SAINT-DENIS", ""), 2u);
    mdr::bloom_filter_t parts(6);
    parts.process_string_ex("SAINTDENIS", "");
    parts.process_string_ex("SAINT-DENIS", "");
    EXPECT_EQ(f.cells(), parts.cells());
    // Without hyphen or apostrophe both passes mark the same cells.
    mdr::bloom_filter_t twice(6);
    mdr::bloom_filter_t once(6);
    twice.process_string("OAK PARK", "USA");
    once.process_string_ex("OAK PARK", "USA");
    EXPECT_EQ(twice.cells(), once.cells());
}

TEST(BloomFilter, WritesExactlyItsCells)
{
    mdr::bloom_filter_t f(4);
    std::ostringstream untouched;
    EXPECT_EQ(f.to_file(untouched), 8u);
    EXPECT_EQ(untouched.str(), std::string(8, '\0'));
    // Cell 5 (odd: low nibble of byte 2) and cell 6 (even: high nibble of byte 3).
    f.set_hash_bits(5, 1);
    f.set_hash_bits(6, 3);
    // The country mark is the bit of value 4, added to the level already there: 3 | 4 = 7, hence
    // the byte 0x70 below.
    f.set_country_match_bit(6);
    std::uint32_t byte = 0;
    std::uint32_t shift = 9;
    EXPECT_TRUE(f.get_byte_shift_numbers(6, byte, shift));
    EXPECT_EQ(byte, 3u);
    EXPECT_EQ(shift, 4u);
    EXPECT_FALSE(f.get_byte_shift_numbers(16, byte, shift));
    EXPECT_EQ(shift, 4u);
    std::ostringstream one;
    f.to_file(one);
    EXPECT_EQ(one.str(), std::string("\0\0\x01\x70\0\0\0\0", 8));
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(f.to_file(file), 8u);
    EXPECT_EQ(std::ftell(file), 8);
    std::fclose(file);
    EXPECT_THROW(f.to_file(static_cast<std::FILE*>(nullptr)), mdr::Exception_t);
}

TEST(BloomFilter, KnowsCountryAbbreviations)
{
    const mdr::bloom_filter_t f(1);
    EXPECT_TRUE(f.check_country_abbrev("GERMANY", "DEU"));
    EXPECT_TRUE(f.check_country_abbrev("WALES", "GBR"));
    // The literal is split because an A right after the last escape would be read as one more hex
    // digit of it.
    EXPECT_TRUE(f.check_country_abbrev("ESPA\xEF\xBF\xBD"
                                       "A",
                                       "ESP"));
    EXPECT_FALSE(f.check_country_abbrev("GERMANY", "DEV"));
    EXPECT_FALSE(f.check_country_abbrev("Germany", "DEU"));
    EXPECT_FALSE(f.check_country_abbrev("ESPANA", "ESP"));
}
