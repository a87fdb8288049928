/*
 * Pins down the raw Base64 functions, which append to their output, and the framed ones, which add
 * a header line and a "====" trailer. Sizes around 57 bytes matter throughout, because 57 bytes
 * are 19 groups of three and fill one line of 76 characters. Decoding tables list the text, the
 * bytes expected even after a failure, and the returned flag.
 */
#include "GLO/glo_Base64.h"

#include <gtest/gtest.h>

namespace
{
std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Reproducible bytes that wrap modulo 256: at i = 37, 259 is stored as 3.
std::vector<std::uint8_t> Counting(std::size_t n)
{
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    return bytes;
}

TEST(Base64, RawEncodingPadsTheLastGroup)
{
    // The last row yields the sextets 63, 63, 59 and 61, which reaches the "/" end of the
    // alphabet.
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "YWJj"}, {"ab", "YWI="}, {"a", "YQ=="}, {"", ""}, {"\xff\xfe\xfd", "//79"}};
    for (const auto& [bytes, expected] : cases)
    {
        std::string out = "keep:";
        glo::Base64EncodeRaw(Bytes(bytes), out, true);
        EXPECT_EQ(out, "keep:" + expected);
    }
}

TEST(Base64, LineBreaksFollowEvery76CharactersOfFullGroups)
{
    std::string out;
    glo::Base64EncodeRaw(Counting(57), out, true);
    // 76 characters and a line break, which follows a full line even when no data comes after it.
    ASSERT_EQ(out.size(), 77u);
    EXPECT_EQ(out.back(), '\n');

    out.clear();
    glo::Base64EncodeRaw(Counting(58), out, true);
    // The 58th byte opens a padded group: 76 + 1 + 4 = 81, with "==" at 79 and 80.
    EXPECT_EQ(out.size(), 81u);
    EXPECT_EQ(out[76], '\n');
    EXPECT_EQ(out.substr(79), "==");

    out.clear();
    glo::Base64EncodeRaw(Counting(58), out, false);
    EXPECT_EQ(out.find('\n'), std::string::npos);
}

TEST(Base64, RawDecodingStopsAtPaddingOrAForeignCharacter)
{
    struct Case_t
    {
        std::string text;
        std::string bytes;
        bool ok;
    };
    // A lone "Y" carries 6 bits, too few for a byte, yet is no error. A foreign character fails
    // and drops its unfinished group, while the groups before it stay. A line break counts as
    // foreign here.
    const Case_t cases[] = {
        {"YWJj", "abc", true},        {"YWI", "ab", true}, {"YWI=", "ab", true},
        {"YQ==", "a", true},          {"Y", "", true},     {"YW*j", "", false},
        {"YWJjYW*j", "abc", false},   {"", "", true},      {"YWJj=YWJj", "abc", true},
        {"YWJj\nYWJj", "abc", false},
    };
    for (const Case_t& c : cases)
    {
        std::vector<std::uint8_t> out = Bytes("<");
        EXPECT_EQ(glo::Base64DecodeRaw(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, Bytes("<" + c.bytes)) << c.text;
    }
}

TEST(Base64, FramedEncodingRoundTrips)
{
    for (std::size_t n : {0u, 1u, 2u, 3u, 56u, 57u, 58u, 114u, 1000u})
    {
        SCOPED_TRACE(n);
        std::string framed = "old";
        glo::Base64Encode(Counting(n), framed, "");
        // An empty name is replaced by this default, and the earlier content "old" is gone.
        EXPECT_EQ(framed.rfind("begin-base64 644 data.xml.gz\n", 0), 0u);
        EXPECT_EQ(framed.substr(framed.size() - 5), "\n====");
        std::vector<std::uint8_t> decoded;
        EXPECT_TRUE(glo::Base64Decode(framed, decoded)) << n;
        EXPECT_EQ(decoded, Counting(n)) << n;
    }
}

TEST(Base64, FramedEncodingShape)
{
    std::string framed;
    glo::Base64Encode(Bytes("abc"), framed, "r.bin");
    EXPECT_EQ(framed, "begin-base64 644 r.bin\nYWJj\n====");
    glo::Base64Encode(Counting(57), framed, "x");
    // The full line brings its own break and the trailer adds another, hence exactly one empty
    // line before "====".
    EXPECT_EQ(framed.substr(framed.size() - 6), "\n\n====");
    EXPECT_NE(framed[framed.size() - 7], '\n');
}

TEST(Base64, DecodeToleratesOtherLineEndsAndAMissingFrame)
{
    struct Case_t
    {
        std::string text;
        std::string bytes;
        bool ok;
    };
    // Groups may be split across line ends, and a header line without data is valid. After a
    // foreign character the framed decoder reports failure.
    const Case_t cases[] = {
        {"begin-base64 644 a\r\nYW\r\nJj\r\n====\r\n", "abc", true},
        {"YWJj", "abc", true},
        {"YWJj\n====", "abc", true},
        {"begin-base64 644 a", "", true},
        {"YWJj\nbegin-base64 644 a", "abc", true},
        {"begin-base64 644 a\nYW*j\n====", "", false},
    };
    for (const Case_t& c : cases)
    {
        std::vector<std::uint8_t> out;
        EXPECT_EQ(glo::Base64Decode(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, Bytes(c.bytes)) << c.text;
    }
}
} // namespace
