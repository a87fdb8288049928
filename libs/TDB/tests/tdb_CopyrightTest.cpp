#include "TDB/tdb_Copyright.h"
#include "TDB/tdb_Exception.h"
#include "TDB/tdb_RegionNames.h"
#include "TDB/tdb_Signature.h"

#include "tdb_TdbBuilder.h"

#include "BIN/bin_stringstream.h"
#include "WIN/win_Encoding.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using tdb::test::TdbBuilder;

// Reads one record of the file with the reader, texts in code page 1252; the text of the
// bad-installation exception, or "read".
template <class Reader_t> std::wstring ReadOneRecordInto(Reader_t& reader, const TdbBuilder& file)
{
    bin::stringstream in(file.Bytes());
    // Must come before the read, because the encoding decides how the text bytes become wide
    // characters.
    in.encodingg(win::gcEncodingWindowsLatin1);
    try
    {
        reader.Read(in);
    }
    catch (const tdb::BadProductInstallation_t& e)
    {
        return e.Reason();
    }
    return L"read";
}

std::vector<std::wstring> CopyrightTexts(const tdb::Copyright_t& copyrights)
{
    std::vector<std::wstring> texts;
    for (const auto& entry : copyrights.Entries())
        texts.push_back(entry.mText);
    return texts;
}

TEST(Copyright, FlagWordsDecodeIntoTheEntryFields)
{
    tst::LeBytes_t body;
    // 0x0A000304 has bits 2, 8 and 9 set and 0x0A in its top byte, which comes out as the value
    // 1.0. 0x00000101 has bits 0 and 8. The third entry repeats "Shown" with other flags and must
    // be dropped whole.
    body.U32(0x0A000304).CText("Shown").U32(0x00000101).CText("Hidden").U32(0x0200).CText("Shown");
    tdb::Copyright_t copyrights;
    ASSERT_EQ(ReadOneRecordInto(copyrights, TdbBuilder().Record('D', body)), L"read");
    ASSERT_EQ(copyrights.Entries().size(), 2u);
    // The key is made from the text alone and still finds the entry with its other flags, so
    // entries are told apart by text only.
    const auto& shown = *copyrights.Entries().find(tdb::Copyright_t::CopyrightInfo_t(L"Shown"));
    EXPECT_TRUE(shown.mFlagBits2And9);
    EXPECT_FALSE(shown.mFlagBits1And9);
    EXPECT_FALSE(shown.mFlagBit11);
    EXPECT_FALSE(shown.mFlagBit10);
    EXPECT_FALSE(shown.mFlagBit0);
    EXPECT_TRUE(shown.mFlagBit8) << "the first occurrence of a text holds";
    EXPECT_FLOAT_EQ(shown.mValue, 1.0f);
    EXPECT_TRUE(shown.IsShown());
    EXPECT_FALSE(copyrights.Entries().begin()->IsShown()) << "Hidden: bit 0 set";

    tdb::Copyright_t shownOnly;
    // Copies just the texts of the shown entries. The source had mFlagBits1And9 off, the copy has
    // it on, because it is made anew from the text and gets the default flags.
    shownOnly.AddShownCopyrights(copyrights);
    EXPECT_EQ(CopyrightTexts(shownOnly), std::vector<std::wstring>{L"Shown"});
    EXPECT_TRUE(shownOnly.Entries().begin()->mFlagBits1And9) << "flags of a text alone";
}

TEST(Copyright, PlainRecordsAreOrderedByTextAndMendTheLegacyLines)
{
    tst::LeBytes_t body;
    body.CText("Orvelt 2005")
        .CText("Orvelt 2004")
        .CText("COPYRIGHT 1995-1999 ORVELT LTD. OR ITS SUBSIDIARIES");
    tdb::Copyright_t copyrights;
    ASSERT_EQ(ReadOneRecordInto(copyrights, TdbBuilder().Record('C', body)), L"read");
    EXPECT_EQ(CopyrightTexts(copyrights), (std::vector<std::wstring>{L"Orvelt 2004", L"Orvelt 2005",
                                                                     tdb::DefaultCopyrightText()}));
    const auto& entry = *copyrights.Entries().begin();
    EXPECT_TRUE(entry.mFlagBits2And9) << "a text naming the maker";
    EXPECT_TRUE(entry.mFlagBits1And9);
    EXPECT_TRUE(entry.mFlagBit8);
    EXPECT_FALSE(entry.mFlagBit0);
    // The maker's name is matched with its letter case, so "orvelt" doesn't set the flag.
    EXPECT_FALSE(tdb::Copyright_t::CopyrightInfo_t(L"orvelt").mFlagBits2And9);

    tdb::Copyright_t shorter;
    shorter.AddCopyright(L"AB");
    shorter.AddCopyright(L"A");
    shorter.AddCopyright(L"A");
    // A text sorts before a longer one that begins with it, and the second "A" adds no entry.
    EXPECT_EQ(CopyrightTexts(shorter), (std::vector<std::wstring>{L"A", L"AB"}));
}

TEST(Copyright, DamagedRecordsAreBadInstallations)
{
    struct Row_t
    {
        const char* what;
        TdbBuilder file;
        const wchar_t* text;
    };
    // The rows fail at different points: at the type letter, at a text whose closing zero byte is
    // missing, and at a record that ends before its stated length. Each has its own reason text.
    const Row_t rows[] = {
        {"another type", TdbBuilder().Record('R', tst::LeBytes_t()),
         L"Invalid copyright record type"},
        {"flags without text", TdbBuilder().Record('D', tst::LeBytes_t().U32(0x100).Text("No end")),
         L"Error reading copyright string"},
        {"record cut", TdbBuilder().CutRecord('C', tst::LeBytes_t().CText("Cut short"), 4),
         L"Error reading record"},
    };
    for (const Row_t& row : rows)
    {
        tdb::Copyright_t copyrights;
        EXPECT_EQ(ReadOneRecordInto(copyrights, row.file), row.text) << row.what;
    }
}

TEST(RegionNames, TheFirstNameOfAnIndexHoldsAndSubRegionsOrderByBothIndexes)
{
    tdb::RegionNames_t names;
    ASSERT_EQ(ReadOneRecordInto(
                  names, TdbBuilder().Record(
                             'R', tst::LeBytes_t().U8(3).CText("First").U8(3).CText("Second"))),
              L"read");
    EXPECT_EQ(names.Names().at(3), L"First");

    tdb::SubRegionNames_t subNames;
    tst::LeBytes_t body;
    // The pairs are (2,0) C, (1,2) B, (1,255) X and (1,1) A. Ordered by first and then second
    // index they read A, B, X, C; 255 coming after 2 shows that the index is compared unsigned.
    body.U8(2).U8(0).CText("C").U8(1).U8(2).CText("B").U8(1).U8(255).CText("X").U8(1).U8(1).CText(
        "A");
    ASSERT_EQ(ReadOneRecordInto(subNames, TdbBuilder().Record('S', body)), L"read");
    std::wstring order;
    for (const auto& [key, name] : subNames.Names())
        order += name;
    EXPECT_EQ(order, L"ABXC");

    // The same body under the wrong type letter is refused, so the two kinds of name record can't
    // be mixed up.
    EXPECT_EQ(ReadOneRecordInto(names, TdbBuilder().Record('S', body)),
              L"Invalid region name record type");
    EXPECT_EQ(ReadOneRecordInto(subNames, TdbBuilder().Record('R', body)),
              L"Invalid subregion name record type");
}

TEST(Signature, KeepsTheWholeBodyAndNothingChangesOnAFailedStream)
{
    tdb::Signature_t signature;
    ASSERT_EQ(ReadOneRecordInto(signature, TdbBuilder().Record('T', tst::LeBytes_t())), L"read");
    EXPECT_TRUE(signature.Bytes().empty());
    // The length 3 is given because the body holds a zero byte, at which a plain C string would
    // end.
    ASSERT_EQ(ReadOneRecordInto(signature, TdbBuilder().Record('T', tst::LeBytes_t(std::string_view(
                                                                        "\x01\x00\x02", 3)))),
              L"read");
    EXPECT_EQ(signature.Bytes(), (std::vector<std::uint8_t>{1, 0, 2}));
    EXPECT_EQ(ReadOneRecordInto(signature, TdbBuilder().Record('C', tst::LeBytes_t())),
              L"Invalid signature record type");

    tdb::Signature_t kept;
    ASSERT_EQ(ReadOneRecordInto(kept, TdbBuilder().Record('T', tst::LeBytes_t("kept"))), L"read");
    bin::stringstream failed(TdbBuilder().Record('T', tst::LeBytes_t("new")).Bytes());
    // The bytes behind the stream are a valid record, so only the fail state holds the reader
    // back. Four bytes left means "kept" survived; "new" would give three.
    failed.setstate(bin::ios::gcFail);
    kept.Read(failed);
    EXPECT_EQ(kept.Bytes().size(), 4u);
}
} // namespace
