/*
 * Checks the two kinds of text field in a record: one of fixed length, padded with spaces, and one
 * that ends at a NUL or at its capacity. Capacities count bytes, not characters, which matters for
 * text beyond ASCII. A read that runs out of bytes fails the stream and leaves the old text.
 */
#include "IOG/iog_IoString.h"

#include "BIN/bin_stringstream.h"
#include "IOG/tests/iog_TestBytes.h"

#include <gtest/gtest.h>

namespace iog
{
namespace
{
using test::Bytes_t;

std::string Written(const FixedIoString_t& field)
{
    bin::stringstream out;
    field.Write(out);
    return out.str();
}

TEST(FixedIoString, WritesUpperCasedAndPaddedToItsCapacity)
{
    FixedIoString_t field(6);
    field.Str(L"ab1");
    EXPECT_EQ(Written(field), "AB1   ");
    field.Str(L"wegpunkt");
    EXPECT_EQ(Written(field), "WEGPUN");
    // "ä" is two bytes: a cut never splits it, the gap is padded.
    field.Str(L"abcdeä");
    EXPECT_EQ(Written(field), "ABCDE ");
}

TEST(FixedIoString, ReadingDropsNulsThenTrimsSpacesThenUnderscores)
{
    struct Case_t
    {
        std::string bytes;
        std::wstring text;
    };
    // Spaces are trimmed once, before the underscores, so a space uncovered by an underscore
    // stays: "WPT _ " becomes "WPT _" and then "WPT ". The case with a NUL inside gives its
    // length, as the literal would otherwise end there, and "\xC3\xA4" stands apart so that the B
    // is not read as another hex digit.
    const Case_t cases[] = {
        {"WPT_  ", L"WPT"},
        {"WPT _ ", L"WPT "},
        {std::string("A\0B   ", 6), L"AB"},
        {"      ", L""},
        {"__  __", L"__  "},
        {"\xC3\xA4"
         "B   ",
         L"\u00E4B"},
    };
    for (const Case_t& c : cases)
    {
        bin::stringstream in(Bytes_t().Text(c.bytes));
        FixedIoString_t field(6);
        field.Read(in);
        EXPECT_FALSE(in.fail());
        EXPECT_EQ(field.Str(), c.text) << c.bytes;
    }
}

TEST(FixedIoString, TooFewBytesFailAndKeepTheText)
{
    bin::stringstream in(Bytes_t().Text("ABCDE"));
    FixedIoString_t field(6);
    field.Str(L"OLD");
    field.Read(in);
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(field.Str(), L"OLD");
}

TEST(IdentFixedIoString, RemoveSpacesRemovesEverySpace)
{
    IdentFixedIoString_t field(6);
    field.Str(L" a b 1 ");
    field.RemoveSpaces();
    EXPECT_EQ(field.Str(), L"ab1");
}

TEST(IdentVariableIoString, WritesAtMostCapacityMinusOneBytesAndANul)
{
    IdentVariableIoString_t field(64);
    field.Str(std::wstring(70, L'x'));
    bin::stringstream out;
    field.Write(out);
    EXPECT_EQ(out.str(), std::string(63, 'x') + std::string(1, '\0'));

    // Case is kept; a two-byte character at the cut is left out whole.
    IdentVariableIoString_t small(4);
    // The text is four bytes long, but one of the four is reserved for the NUL.
    small.Str(L"abä");
    bin::stringstream cut;
    small.Write(cut);
    EXPECT_EQ(cut.str(), std::string("ab\0", 3));
}

TEST(IdentVariableIoString, ReadsUpToANulOrItsCapacity)
{
    // 64 bytes without a NUL are taken whole; the next field starts right after them.
    bin::stringstream full(Bytes_t().Text(std::string(64, 'y')).U8(7));
    IdentVariableIoString_t field(64);
    field.Read(full);
    EXPECT_EQ(field.Str(), std::wstring(64, L'y'));
    EXPECT_EQ(full.get(), 7);

    bin::stringstream ended(Bytes_t().Sz("Camp_ ").U8(9));
    field.Read(ended);
    EXPECT_EQ(field.Str(), L"Camp");
    EXPECT_EQ(ended.get(), 9);

    bin::stringstream cut(Bytes_t().Text("abc"));
    // The bytes end before either a NUL or the capacity of 64 is reached.
    field.Read(cut);
    EXPECT_TRUE(cut.fail());
    EXPECT_EQ(field.Str(), L"Camp");
}
} // namespace
} // namespace iog
