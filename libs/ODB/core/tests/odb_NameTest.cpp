#include "ODB/core/odb_Name.h"
#include "ODB/core/odb_NameTable.h"
#include "ODB/core/odb_String.h"

#include "DOC/doc_Optional.h"
#include "ODB/core/tests/odb_TestDocument.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <utility>
#include <vector>

namespace
{
using namespace odb::test;

TEST(Name, TrimsAndComparesByUpperCasedKey)
{
    const odb::Name_t home(L"  Home  ");
    EXPECT_EQ(home.Str(), L"Home");
    const odb::Name_t upper(L"HOME");
    EXPECT_TRUE(home.Equals(upper));
    EXPECT_FALSE(home < upper);
    EXPECT_FALSE(upper < home);
    EXPECT_TRUE(odb::Name_t(L"Hom") < home);
    EXPECT_FALSE(home < odb::Name_t(L"Hom"));
    // Tabs, line breaks and the no-break space are white space too.
    EXPECT_EQ(odb::Name_t(L"\t\u00A0Home\r\n").Str(), L"Home");
}

TEST(Name, KeyMayChangeLength)
{
    // Sharp s upper-cases to two letters, under any process locale.
    EXPECT_TRUE(odb::Name_t(L"Straße") == odb::Name_t(L"STRASSE"));
    EXPECT_TRUE(odb::Name_t(L"straße") == odb::Name_t(L"Strasse"));
    EXPECT_FALSE(odb::Name_t(L"Straße") == odb::Name_t(L"Strase"));
    // Ordered by character code: 'S' (0x53) before 'T', whatever the length.
    EXPECT_TRUE(odb::Name_t(L"Straße") < odb::Name_t(L"STRAT"));
}

TEST(Name, StoredBytesByDataVersion)
{
    const odb::Name_t name(L"Zürich");
    const Bytes_t expected = LeBytes_t().CText("Z\xC3\xBCrich").Vector();
    for (const std::uint16_t version : {108, 109, 182})
        EXPECT_EQ(Written(name, version), expected) << version;

    bin::stringstream stream;
    doc::Output_t old(stream, Header(108), L"");
    name.Write(old);
    EXPECT_EQ(stream.encodingp().Value(), win::SystemEncoding());
    doc::Output_t current(stream, Header(109), L"");
    name.Write(current);
    EXPECT_EQ(stream.encodingp().Value(), win::Utf8Encoding());

    EXPECT_EQ(Written(odb::Name_t(L""), 182), Bytes_t{0});
    EXPECT_EQ(Written(odb::String_t(L""), 108), Bytes_t{0});
}

TEST(Name, ReadTrimsAndKeepsTargetOnFailure)
{
    odb::Name_t read(L"Old");
    ASSERT_TRUE(ReadWhole(read, LeBytes_t().CText(" home ").Vector(), 182));
    EXPECT_EQ(read.Str(), L"home");
    EXPECT_TRUE(read == odb::Name_t(L"HOME"));

    // A text that ends before its zero byte.
    odb::Name_t kept(L"Old");
    EXPECT_FALSE(ReadWhole(kept, LeBytes_t().Text("Hom").Vector(), 182));
    EXPECT_EQ(kept.Str(), L"Old");
    EXPECT_TRUE(kept == odb::Name_t(L"OLD"));
}

TEST(Name, CopiesStayApartWhenOneChanges)
{
    odb::Name_t first(L"Home");
    odb::Name_t copy = first;
    first.Str(L"Work");
    EXPECT_EQ(copy.Str(), L"Home");
    EXPECT_TRUE(copy == odb::Name_t(L"HOME"));
    EXPECT_TRUE(odb::Name_t(L"WORK") == first);

    odb::Name_t moved = std::move(copy);
    EXPECT_EQ(moved.Str(), L"Home");
    copy = odb::Name_t(L"Again");
    EXPECT_EQ(moved.Str(), L"Home");

    // An empty or blank name equals the initial one and orders first.
    const odb::Name_t blank(L"  ");
    EXPECT_EQ(blank.Str(), L"");
    EXPECT_TRUE(blank == odb::Name_t());
    EXPECT_TRUE(odb::Name_t() < odb::Name_t(L"A"));
    EXPECT_FALSE(odb::Name_t(L"A") < odb::Name_t());
}

TEST(NameTable, EachStoredTextKeepsItsOwnDisplayAndAFailedReadKeepsTheTarget)
{
    // Three texts, then the same three again, as a second list names them; then a cut text.
    LeBytes_t bytes;
    for (int pass = 0; pass < 2; ++pass)
        bytes.CText(" home ").CText("HOME").CText("Z\xC3\xBCrich");
    bin::stringstream stream(bytes.Text("Cut").Vector());
    doc::Input_t in(stream, Header(182), L"");
    odb::NameTable_t names;
    std::vector<odb::Name_t> read(7, odb::Name_t(L"Old"));
    for (odb::Name_t& name : read)
        name.Read(in, &names);
    EXPECT_TRUE(stream.fail());
    // Texts that give one key are one name, but each shows what was stored.
    for (const std::size_t first : {std::size_t{0}, std::size_t{3}})
    {
        EXPECT_EQ(read[first].Str(), L"home");
        EXPECT_EQ(read[first + 1].Str(), L"HOME");
        EXPECT_TRUE(read[first] == read[first + 1]);
        EXPECT_EQ(read[first + 2].Str(), L"Zürich");
        EXPECT_TRUE(read[first + 2] == odb::Name_t(L"ZÜRICH"));
    }
    EXPECT_EQ(read[6].Str(), L"Old");

    // A name read through the table is a value of its own.
    read[3].Str(L"Away");
    EXPECT_EQ(read[0].Str(), L"home");
}

TEST(OptionalString, PlaceholderOnlyUpToHeaderVersion101)
{
    const odb::OptionalString_t unknown;
    EXPECT_EQ(Written(unknown, 182, 101), (Bytes_t{0, 0}));
    EXPECT_EQ(Written(unknown, 182, 102), (Bytes_t{0}));
    const odb::OptionalString_t known(std::wstring(L"ab"));
    EXPECT_EQ(Written(known, 182, 101), (Bytes_t{1, 'a', 'b', 0}));

    // An unknown double: the flag and 8 bytes of 0.0, then the flag alone.
    for (const auto& [header, size] : {std::pair<std::uint16_t, std::size_t>{101, 9}, {102, 1}})
    {
        bin::stringstream stream;
        doc::Output_t out(stream, Header(182, header), L"");
        out << glo::Optional_t<double>();
        EXPECT_EQ(stream.Buffer().size(), size) << header;
    }

    for (const std::uint16_t header : {101, 102})
    {
        for (const odb::OptionalString_t& value : {unknown, known})
        {
            odb::OptionalString_t read(std::wstring(L"old"));
            ASSERT_TRUE(RoundTrip(value, read, 182, header));
            EXPECT_TRUE(read.Str().Equal(value.Str())) << header;
        }
    }
}

TEST(OptionalString, CutRecordKeepsTarget)
{
    const odb::OptionalString_t old(std::wstring(L"old"));
    ExpectCutBodiesFail<odb::OptionalString_t>(
        odb::OptionalString_t(std::wstring(L"new")), old, 182,
        [](const odb::OptionalString_t& read) { return read.Str().Equal(std::wstring(L"old")); });
}
} // namespace
