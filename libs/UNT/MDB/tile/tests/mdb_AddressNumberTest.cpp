/*
 * Checks that address texts decode into an ordered list of candidate readings, and that a number
 * with its format turns back into display text. The helpers split or pack the format byte, so the
 * tables can state kind and class separately. Candidates are compared by index, so their order
 * counts as well as their content. Further tests hold both directions to the caller's buffer size
 * and interpolate a house number along a range.
 */
#include "UNT/MDB/tile/mdb_AddressNumber.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct AdrNumberCandidate_t
{
    std::uint8_t kind;
    std::uint8_t cls;
    std::int32_t value;
};

// The local buffer has four entries, so a capacity above 4 would let the decoder write past it.
// The longest list in the table has three candidates, so the default cuts none of them.
std::vector<AdrNumberCandidate_t> AdrNumberDecode(const char* text, std::uint32_t capacity = 4)
{
    mdb_adr_fmt_nmbr_type out[4] = {};
    const std::uint32_t n = mdb_decode_address_number(text, out, capacity);
    std::vector<AdrNumberCandidate_t> result;
    for (std::uint32_t i = 0; i < n; ++i)
        result.push_back(
            {mdb_adr_fmt_kind(out[i].format), mdb_adr_fmt_class(out[i].format), out[i].value});
    return result;
}

std::string AdrNumberShow(std::int32_t value, std::uint8_t kind, std::uint8_t cls,
                          std::int32_t second = 0, std::uint8_t second_format = 0,
                          const char* suffix = nullptr)
{
    // 160 bytes leave room for the 151 characters at which the suffixed form is cut, so that test
    // measures the builder's own limit and not the end of this buffer.
    char text[160];
    MDB_bld_adr_nmbr_str_ex(text, sizeof text, value, mdb_adr_fmt(kind, cls), second, second_format,
                            suffix);
    return text;
}
} // namespace

TEST(AddressNumberTest, DecodesTypedNumbersIntoCandidatesInOrder)
{
    struct Case_t
    {
        const char* text;
        std::vector<AdrNumberCandidate_t> expected;
    };
    // Two numbers are packed as first * 10^width + second: 12-05 gives 1205, 12005 and 120005 for
    // widths 2 to 4 (kinds 11 to 13), while 12-123 needs three digits and starts at kind 12.
    // Letters count in base 26 from A = 0: ABC is 0 * 676 + 1 * 26 + 2 = 28, so ABC-7 is 28 * 1000
    // + 7. A letter between numbers gives (12 * 26 + 0) * 1000 + 34 = 312034 for 12A34.
    const Case_t cases[] = {
        {"0123", {{0, 0, 123}, {14, 0, 123}}},
        {"N12", {{2, 5, 12}, {5, 0, 12}}},
        {"B12", {{1, 1, 12}}},
        // Two of the three significant digits of 045; the widths start at 3 all the same.
        {"N12W045", {{8, 0, 12045}, {9, 0, 120045}, {10, 0, 1200045}}},
        {"S3E12345", {{10, 3, 312345}}},
        {"12-05", {{11, 0, 1205}, {12, 0, 12005}, {13, 0, 120005}}},
        {"12-123", {{12, 0, 12123}, {13, 0, 120123}}},
        {"", {{0, 0, 0}}},
        {nullptr, {{0, 0, 0}}},
        {"ABC", {{16, 2, 28000}, {16, 3, 28000}}},
        {"AB12", {{16, 0, 1012}, {16, 1, 1012}}},
        {"AB-12", {{16, 1, 1012}, {16, 0, 1012}}},
        {"ABC-7", {{16, 3, 28007}, {16, 2, 28007}}},
        {"12E", {{6, 0, 12}}},
        // A letter between numbers: kind 15, and kind 7 for a compass letter (after 6).
        {"12A34", {{15, 0, 312034}}},
        {"12N045", {{15, 0, 12000 * 26 + 13000 + 45}, {7, 0, 12045}}},
        // Lower-case letters and blanks are skipped.
        {" 4 2 b", {{0, 0, 42}}},
        // A trailing letter after the second number fits no shape.
        {"12A34B", {{0, 0, 12}}},
    };
    for (const Case_t& c : cases)
    {
        const std::vector<AdrNumberCandidate_t> got = AdrNumberDecode(c.text);
        // The fatal check on the size must come first, because the loop below indexes the expected
        // list by the decoded one's length.
        ASSERT_EQ(got.size(), c.expected.size()) << (c.text ? c.text : "<null>");
        for (std::size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_EQ(got[i].kind, c.expected[i].kind) << c.text << " #" << i;
            EXPECT_EQ(got[i].cls, c.expected[i].cls) << c.text << " #" << i;
            EXPECT_EQ(got[i].value, c.expected[i].value) << c.text << " #" << i;
        }
    }
}

TEST(AddressNumberTest, DecodingNeverWritesBeyondTheCapacity)
{
    // Without a limit this text has three candidates, so a capacity of 2 really cuts the list, and
    // the return value counts what was written, not what was found.
    EXPECT_EQ(AdrNumberDecode("N12W045", 2).size(), 2u);
    EXPECT_EQ(AdrNumberDecode("0123", 1).size(), 1u);
    mdb_adr_fmt_nmbr_type none{};
    EXPECT_EQ(mdb_decode_address_number("12", &none, 0), 0u);
    // A long run of digits stays defined.
    EXPECT_EQ(AdrNumberDecode("123456789012345678901234567890").size(), 1u);
}

TEST(AddressNumberTest, BuildsDisplayTexts)
{
    EXPECT_EQ(AdrNumberShow(1205, 11, 0), "12-05");
    EXPECT_EQ(AdrNumberShow(7, 14, 0), "007");
    // Kind 14 shows a leading zero that the value itself cannot hold: 123 becomes 0123, and 7 is
    // filled up to three digits.
    EXPECT_EQ(AdrNumberShow(123, 14, 0), "0123");
    EXPECT_EQ(AdrNumberShow(1234, 14, 0), "01234");
    EXPECT_EQ(AdrNumberShow(12, 2, 5), "N12");
    EXPECT_EQ(AdrNumberShow(12, 5, 3), "W12");
    EXPECT_EQ(AdrNumberShow(12, 6, 1), "12W");
    EXPECT_EQ(AdrNumberShow(12045, 7, 0), "12N045");
    EXPECT_EQ(AdrNumberShow(12045, 8, 0), "N12W045");
    // The kind tells where to split the value: kind 9 takes four digits for the second number, so
    // 120045 is 12 and 0045, while kind 8 above takes three from 12045.
    EXPECT_EQ(AdrNumberShow(120045, 9, 0), "N12W0045");
    EXPECT_EQ(AdrNumberShow(312034, 15, 0), "12A34");
    EXPECT_EQ(AdrNumberShow(1012, 16, 1), "AB-12");
    EXPECT_EQ(AdrNumberShow(28007, 16, 2), "ABC7");
    // Number and letter share one value as number * 26 + letter: 3 * 26 + 1 prints as 3B. A second
    // format of kind 5 does not fit here and empties the whole text.
    EXPECT_EQ(AdrNumberShow(12, 17, 0, 3 * 26 + 1, mdb_adr_fmt(17, 3)), "12/3B");
    EXPECT_EQ(AdrNumberShow(12, 17, 0, 4, mdb_adr_fmt(17, 1)), "12/4");
    EXPECT_EQ(AdrNumberShow(12, 17, 0, 4, mdb_adr_fmt(5, 1)), "");
    EXPECT_EQ(AdrNumberShow(12 * 26 + 2, 17, 4), "12C");
    EXPECT_EQ(AdrNumberShow(9, 17, 6, 0, 0, " bis"), "9 bis");
    EXPECT_EQ(AdrNumberShow(9, 18, 0), "");
    // The suffixed form is cut at 151 characters.
    const std::string suffix(400, 'x');
    EXPECT_EQ(AdrNumberShow(9, 17, 6, 0, 0, suffix.c_str()).size(), 151u);
}

TEST(AddressNumberTest, DisplayTextIsCutToTheBuffer)
{
    // The byte starts as x so that the terminator must have been written by the call. With size 3
    // the text keeps two characters and its terminator.
    char one[1] = {'x'};
    MDB_bld_adr_nmbr_str(one, 1, 1234, 0);
    EXPECT_EQ(one[0], '\0');
    char three[3];
    MDB_bld_adr_nmbr_str(three, 3, 1234, 0);
    EXPECT_STREQ(three, "12");
}

TEST(AddressNumberTest, InterpolatesWithTheRangeParityAndDirection)
{
    // The arguments are the two ends, a parity code, the length and the position along it. A
    // descending range counts down, a zero length answers the first number, and parity code 0
    // answers 0. Code 3 lets the even 6 through between odd ends.
    EXPECT_EQ(est_adr(10, 2, 1, 100, 0), 10);
    EXPECT_EQ(est_adr(10, 2, 1, 100, 100), 2);
    EXPECT_EQ(est_adr(1, 11, 2, 100, 40), 5);
    EXPECT_EQ(est_adr(1, 11, 3, 100, 50), 6);
    EXPECT_EQ(est_adr(1, 11, 3, 0, 50), 1);
    EXPECT_EQ(est_adr(1, 11, 0, 100, 50), 0);
}
