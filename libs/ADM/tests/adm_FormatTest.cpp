/*
 * Checks the file format byte by byte: fixed-width texts, the built-in descriptor tables, and
 * whole files that the reader must accept, read in part or refuse. Files come from the fixtures or
 * from the real writer, are sometimes damaged at a known offset, and are then read into a card
 * database whose content is checked. A file is a 15-byte header, a list header at offset 15, its
 * tables and records, and a 10-byte footer ending in a sum over the bytes before it. A test that
 * edits an earlier byte therefore calls Resum, so that the sum cannot be the reason for the
 * refusal.
 */
#include "ADM/adm_Descriptor.h"
#include "ADM/adm_Exception.h"
#include "ADM/adm_Fields.h"
#include "ADM/adm_FileRecords.h"
#include "ODB/database/odb_Database.h"
#include "adm_TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <string>

namespace adm
{
namespace
{
using test::AdmBuilder;
using test::MemoryFile_t;

// Pairs of field id and width in bytes, in record order. Id 21 has width 0 and so takes no bytes
// in a record. The damage test below changes the entry of id 22 by its index, 5, so inserting an
// entry before it would break that test.
const test::Fields_t gcUserFields{{0, 1},  {1, 4},  {2, 4},  {20, 8}, {21, 0},
                                  {22, 2}, {23, 1}, {24, 4}, {25, 4}, {26, 4}};

// One user waypoint record of gcUserFields.
AdmBuilder UserRecord(const std::string& name, std::int32_t lat, float depth, std::uint32_t time)
{
    AdmBuilder record;
    // The calls must follow gcUserFields entry by entry: 1 + 4 + 4 + 8 + 0 + 2 + 1 + 4 + 4 + 4 =
    // 32 bytes.
    record.U8(0).I32(lat).I32(-200).Text(name, 8).U16(18).U8(3).F32(depth).F32(gcUnknownFloat);
    record.U32(time);
    return record;
}

// The file has 15 + 22 + 40 + 64 + 10 = 151 bytes: header, list header, ten descriptors, two
// records and footer. Beta's time of 0 stands for an unknown creation time.
std::vector<unsigned char> TwoWaypoints(std::uint32_t version = 100, std::uint8_t kind = 0)
{
    AdmBuilder records;
    records.Append(UserRecord("Alpha", 100, 2.5F, 1000)).Append(UserRecord("Beta", 300, 1, 0));
    return test::WaypointFile(gcUserFields, records, 2, kind, version);
}

std::vector<unsigned char> Bytes(const std::string& text)
{
    // Goes by the string's length, so embedded NULs are kept, provided the caller built the string
    // with an explicit length.
    return {text.begin(), text.end()};
}

TEST(AdmFields, FixedTextsAreExactlyTheirFieldAndNeverSplitACharacter)
{
    const struct
    {
        std::wstring text;
        std::uint16_t size;
        std::string bytes;
    } cases[] = {
        {L"Alpha", 5, "Alpha"},                     // fills the field: no NUL
        {L"Al", 5, std::string("Al\0\0\0", 5)},     // padded
        {L"Caf\u00e9", 5, "Caf\xc3\xa9"},           // width in bytes, not characters
        {L"Caf\u00e9", 4, std::string("Caf\0", 4)}, // the cut keeps whole characters
        {L"x", 0, ""},
    };
    for (const auto& c : cases)
    {
        MemoryFile_t file;
        WriteFixedSizeString(file, c.text, c.size);
        EXPECT_EQ(Bytes(c.bytes), file.Bytes()) << c.size;
        // Writing leaves the position behind the field, so it has to go back before the same bytes
        // can be read.
        file.AbsoluteSeek(0);
        // Width 4 is the one case where characters and bytes differ: the last letter needs two
        // bytes and just one is left, so it is dropped and the byte is padded. In the other cases
        // cutting by characters gives the right text.
        const std::wstring expected = c.size == 4 ? L"Caf" : c.text.substr(0, c.size);
        EXPECT_EQ(expected, ReadFixedSizeString(file, c.size));
    }
    // Three one-byte letters, one two-byte letter and the trailing space, which counts too: 3 + 2
    // + 1.
    EXPECT_EQ(6, TextWidth(L"Caf\u00e9 "));
    // Field widths are 16-bit, so 70000 bytes must throw and not wrap to 4464.
    EXPECT_THROW(TextWidth(std::wstring(70000, L'x')), glo::OutOfRange_t);
}

TEST(AdmFields, ReadTextEndsAtTheFirstNulAndShortReadsAreInvalid)
{
    MemoryFile_t file(Bytes(std::string("Al\0xy", 5)));
    EXPECT_EQ(L"Al", ReadFixedSizeString(file, 5));
    // The whole field is consumed although the text ended at its third byte; otherwise the next
    // field would be read from the wrong place.
    EXPECT_EQ(5U, file.CurrentPosition());
    // Two of the five bytes wanted are left from here.
    file.AbsoluteSeek(3);
    EXPECT_THROW(ReadFixedSizeString(file, 5), InvalidFileFormat_t);
}

TEST(AdmDescriptorTables, BuiltInTablesHaveTheirFieldsInOrderAndCopiesAreIndependent)
{
    const auto ids = [](const DescriptorTable_t& table)
    {
        std::vector<std::uint16_t> result;
        for (const auto& field : table)
            result.push_back(field.Id());
        return result;
    };
    using Ids = std::vector<std::uint16_t>;
    // The order matters as much as the ids, since a record's bytes follow its table. Ids 25 and 26
    // come last, even after 100.
    EXPECT_EQ((Ids{0, 1, 2, 20, 21, 22, 23, 24, 25, 26}),
              ids(GetDescriptorTable(eUserWaypointTable)));
    EXPECT_EQ((Ids{0, 1, 2, 20, 21, 22, 23, 24, 40, 41, 42, 43, 44, 60, 61, 62, 63, 100, 25, 26}),
              ids(GetDescriptorTable(eProximityWaypointTable)));
    EXPECT_EQ((Ids{0, 1, 2, 20, 21, 22, 23, 24, 40, 41, 42, 43, 44, 60, 61, 62, 63, 25, 26}),
              ids(GetDescriptorTable(eRouteWaypointTable)));
    EXPECT_EQ((Ids{200, 201, 202}), ids(GetDescriptorTable(eRouteHeaderTable)));
    EXPECT_EQ((Ids{300, 301, 302, 303, 304}), ids(GetDescriptorTable(eTrackHeaderTable)));
    EXPECT_EQ((Ids{500, 501, 502, 503, 504, 505}), ids(GetDescriptorTable(eTrackPointTable)));
    // Text fields start with width 0, so this is the sum of the fixed ones: 1 + 4 + 4 + 2 + 1 + 4
    // + 4 + 4.
    EXPECT_EQ(24U, GetDescriptorTable(eUserWaypointTable).GetDataSize());
    EXPECT_EQ(21U, GetDescriptorTable(eTrackPointTable).GetDataSize());

    DescriptorTable_t copy = GetDescriptorTable(eRouteHeaderTable);
    // Widening must touch the copy alone. If it reached the built-in table, the text widths of one
    // file would carry over into the next.
    copy.begin()->Widen(L"Route");
    EXPECT_EQ(5, copy.begin()->Size());
    EXPECT_EQ(0, GetDescriptorTable(eRouteHeaderTable).begin()->Size());
}

TEST(AdmFormat, AnEmptyListIsAValidFileWithItsTableAndTextSizesZero)
{
    odb::Database_t db = test::CardDatabase();
    const auto bytes = test::Written(db, &FileWriter_t::WriteUserWaypoints);
    // File header, list header, ten descriptors of 4 bytes, no records, footer: 87 bytes.
    ASSERT_EQ(15U + 22 + 40 + 10, bytes.size());
    MemoryFile_t file(bytes);
    const WptListHeaderRecord_t header(file, 15);
    // The list's size counts its own header and its table, but neither the file header nor the
    // footer.
    EXPECT_EQ(22U + 40, header.mTotalSize);
    EXPECT_EQ(0U, header.mRecordCount);
    const DescriptorTable_t table(file, header.mTableOffset, header.mTableCount);
    // Entries 3 and 4 are ids 20 and 21, the two texts. With no waypoint to widen them they keep
    // width 0.
    EXPECT_EQ(0, std::next(table.begin(), 3)->Size());
    EXPECT_EQ(0, std::next(table.begin(), 4)->Size());
    test::ReadInto(db, bytes);
    EXPECT_TRUE(db.wpt_empty());

    for (const auto write : {&FileWriter_t::WriteRoutes, &FileWriter_t::WriteTracks})
    {
        const auto items = test::Written(db, write);
        MemoryFile_t itemFile(items);
        const ItemListHeaderRecord_t list(itemFile, 15);
        // Routes and tracks follow the same rule: the list fills everything between the 15-byte
        // header and the 10-byte footer.
        EXPECT_EQ(items.size() - 10 - 15, list.mTotalSize);
        EXPECT_NO_THROW(test::ReadInto(db, items));
    }
}

TEST(AdmFormat, ReaderTakesKnownFieldsSkipsUnknownOnesAndDefaultsMissingOnes)
{
    // Each record is 1 + 4 + 4 + 5 + 7 + 2 + 1 + 4 = 28 bytes. Beta is the one checked, because a
    // reader that skipped id 999 by a wrong width would still start Alpha correctly but go astray
    // by the second record.
    AdmBuilder records;
    for (const char* name : {"Alpha", "Beta"})
        records.U8(0).I32(100).I32(-200).Text(name, 5).Text("1234567", 7).U16(18).U8(3).F32(2);
    // No id 26 (creation time); id 999 holds 7 bytes nobody knows.
    const test::Fields_t fields{{0, 1},   {1, 4},  {2, 4},  {20, 5},
                                {999, 7}, {22, 2}, {23, 1}, {24, 4}};
    odb::Database_t db = test::CardDatabase();
    test::ReadInto(db, test::WaypointFile(fields, records, 2));
    ASSERT_EQ(2U, db.wpt_size());
    const auto beta =
        db.wpt_find(odb::WaypointId_t(odb::Name_t(L"Beta"), odb::WaypointType_t::UserWaypoint));
    ASSERT_NE(db.wpt_end(), beta);
    EXPECT_EQ(-200, beta->second.Position().Lon().Value());
    EXPECT_DOUBLE_EQ(2.0, beta->second.Depth().Value());
    EXPECT_FALSE(beta->second.Temperature().IsKnown());
    EXPECT_FALSE(beta->second.CreationTime().IsKnown());
}

// Three stored times mean unknown: 0, 0x7FFFFFFF and 0xFFFFFFFF. For depths just the one marker
// value does, so NaN, negative numbers and zero count as known.
TEST(AdmFormat, UnknownFloatsAndTimesReadAsUnknownAndNanIsKnown)
{
    const struct
    {
        float depth;
        std::uint32_t time;
        bool depthKnown;
        bool timeKnown;
    } cases[] = {
        {gcUnknownFloat, 0, false, false},
        {std::numeric_limits<float>::quiet_NaN(), 0x7FFFFFFF, true, false},
        {-3.5F, 0xFFFFFFFF, true, false},
        {0, 1000, true, true},
    };
    for (const auto& c : cases)
    {
        odb::Database_t db = test::CardDatabase();
        test::ReadInto(db,
                       test::WaypointFile(gcUserFields, UserRecord("A", 0, c.depth, c.time), 1));
        ASSERT_EQ(1U, db.wpt_size());
        const odb::Waypoint_t& waypoint = db.wpt_begin()->second;
        EXPECT_EQ(c.depthKnown, waypoint.Depth().IsKnown()) << c.time;
        EXPECT_EQ(c.timeKnown, waypoint.CreationTime().IsKnown()) << c.time;
    }
    odb::Database_t db = test::CardDatabase();
    test::ReadInto(db, TwoWaypoints());
    // The file holds "Alpha"; finding it as "ALPHA" shows that the look-up ignores case.
    const auto alpha =
        db.wpt_find(odb::WaypointId_t(odb::Name_t(L"ALPHA"), odb::WaypointType_t::UserWaypoint));
    ASSERT_NE(db.wpt_end(), alpha);
    // Stored times count from a later start than glo::Time_t, so the stored 1000 comes back as
    // 631066600.
    EXPECT_EQ(631065600 + 1000, alpha->second.CreationTime().Value().Get());
}

TEST(AdmFormat, VersionsBelow200AreReadAndLaterOnesRefused)
{
    odb::Database_t db = test::CardDatabase();
    test::ReadInto(db, TwoWaypoints(199));
    EXPECT_EQ(2U, db.wpt_size());
    odb::Database_t other = test::CardDatabase();
    EXPECT_THROW(test::ReadInto(other, TwoWaypoints(200)), VersionMismatch_t);
    // A refused file must leave nothing behind in the database.
    EXPECT_TRUE(other.wpt_empty());
}

TEST(AdmFormat, AnyChangedByteBeforeTheFooterIsRefusedButTheFooterSizeIsNotChecked)
{
    const auto sound = TwoWaypoints();
    // Adding 10 to i, instead of subtracting it from the unsigned size, cannot wrap. With 151
    // bytes the loop changes offsets 0 to 140.
    for (std::size_t i = 0; i + 10 < sound.size(); ++i)
    {
        auto bytes = sound;
        // Flipping the lowest bit moves the byte by exactly one, so the sum is off by one
        // whichever byte is hit.
        bytes[i] ^= 0x01;
        odb::Database_t db = test::CardDatabase();
        // The version's second byte makes version 356: refused as a mismatch instead.
        EXPECT_THROW(test::ReadInto(db, bytes), Exception_t) << i;
        EXPECT_TRUE(db.wpt_empty()) << i;
    }
    auto bytes = sound;
    // The footer is a 2-byte marker, a 4-byte size and the 4-byte sum. This changes the low byte
    // of the size, which lies outside the summed range, so no Resum is needed.
    bytes[bytes.size() - 8] = 99;
    odb::Database_t db = test::CardDatabase();
    test::ReadInto(db, bytes);
    EXPECT_EQ(2U, db.wpt_size());
}

TEST(AdmFormat, DamagedStructuresAreInvalidEvenWithTheRightSum)
{
    const std::function<std::vector<unsigned char>()> cases[] = {
        [] { // list marker
            auto bytes = TwoWaypoints();
            bytes[15] = 3;
            test::Resum(bytes);
            return bytes;
        },
        [] { // footer marker
            auto bytes = TwoWaypoints();
            // The sum stops before the footer, so it still holds after this change.
            bytes[bytes.size() - 10] = 2;
            return bytes;
        },
        [] { // footer offset beyond the file
            auto bytes = TwoWaypoints();
            test::PutU32(bytes, 2, 5000);
            test::Resum(bytes);
            return bytes;
        },
        [] { // the symbol (id 22) four bytes wide
            test::Fields_t fields = gcUserFields;
            // The record below writes its symbol in four bytes as well, so table and record agree
            // and the width itself is the only thing to refuse.
            fields[5].second = 4;
            AdmBuilder record;
            record.U8(0).I32(0).I32(0).Text("A", 8).U32(18).U8(3).F32(1).F32(1).U32(0);
            return test::WaypointFile(fields, record, 1);
        },
        [] { // a latitude above 2^30
            // The value still fits a signed 32-bit integer, so it reaches the reader as it stands
            // and must be caught by a range check.
            return test::WaypointFile(gcUserFields, UserRecord("A", (1 << 30) + 1, 1, 0), 1);
        },
        [] { // a record count far beyond the bytes
            auto bytes = TwoWaypoints();
            // Offset 33 is the last field of the list header. The count has to be held against the
            // bytes present: 0xFFFFFFFF records of 32 bytes would also overflow a 32-bit product.
            test::PutU32(bytes, 15 + 18, 0xFFFFFFFF);
            test::Resum(bytes);
            return bytes;
        },
        [] { // a descriptor count far beyond the bytes
            auto bytes = TwoWaypoints();
            // At 4 bytes each, 0x40000000 descriptors make 2^32 bytes, which a 32-bit product
            // would turn into 0 and let pass.
            test::PutU32(bytes, 15 + 10, 0x40000000);
            test::Resum(bytes);
            return bytes;
        },
        [] {
            return std::vector<unsigned char>{0, 0, 5};
        }, // shorter than a header
    };
    int n = 0;
    for (const auto& damaged : cases)
    {
        odb::Database_t db = test::CardDatabase();
        EXPECT_THROW(test::ReadInto(db, damaged()), InvalidFileFormat_t) << n;
        EXPECT_TRUE(db.wpt_empty()) << n++;
    }
}

TEST(AdmFormat, AListKindAbove3ReadsNothing)
{
    odb::Database_t db = test::CardDatabase();
    // Apart from its kind the file is sound, so the reader passes over it without an exception and
    // without taking its records as waypoints.
    EXPECT_NO_THROW(test::ReadInto(db, TwoWaypoints(100, 4)));
    EXPECT_TRUE(db.wpt_empty());
}
} // namespace
} // namespace adm
