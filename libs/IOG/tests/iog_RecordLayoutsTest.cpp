/*
 * Pins the byte layout that each waypoint and proximity record writes, and how each one reads a
 * frame back. Most tests build a record, take its body with RecordLayoutsBody, compare it with
 * bytes spelled out through Bytes_t or feed it to a second record with RecordLayoutsAccept.
 * RoundTrip joins these steps, so a field lost on reading shows up as a byte difference. Tests
 * that damage a body index it by fixed offsets, which hold only while the layouts in the golden
 * test hold. The expected literals are the contract: a changed default or code table must show up
 * here.
 */
#include "IOG/iog_D105Records.h"
#include "IOG/iog_D108Records.h"
#include "IOG/iog_D150Records.h"
#include "IOG/iog_MakeWaypoint.h"
#include "IOG/iog_ProximityRecords.h"

#include "IOG/tests/iog_TestBytes.h"
#include "IOL/iol_Exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace iog
{
namespace
{
using test::Bytes_t;
using Data_t = std::vector<unsigned char>;

// Packet id handed to records that are built directly. It does not appear in the expected bodies,
// and RecordLayoutsAccept asks the record for it again, so its value does not affect the
// comparisons.
constexpr std::uint16_t gcPacket = 35;

// Goes through the factory with a default-constructed protocol set, so the records come out as
// MakeWaypoint configures them. Tests that need a particular constructor flag build the class
// directly instead.
std::unique_ptr<Waypoint_t> RecordLayoutsMake(std::uint16_t dataType)
{
    return MakeWaypoint({'A', 100}, {'D', dataType}, ioa::Protocols_t());
}

// Returns only the payload of the produced frame; the packet id is left out of the comparisons.
Data_t RecordLayoutsBody(const Waypoint_t& record)
{
    return record.ProduceFrame().Data();
}

// Wraps the bytes in a frame that carries the record's own packet id, so a failure here comes from
// the body and not from a mismatched id.
void RecordLayoutsAccept(Waypoint_t& record, const Data_t& body)
{
    record.AcceptFrame(iol::Frame_t(record.PacketId(), body));
}

// The record's body read into a new record of the same data type and written again.
Data_t RoundTrip(std::uint16_t dataType, const Waypoint_t& record)
{
    // The copy starts with default fields, so a value that the reader drops comes back as its
    // default and changes the result. A field that the writer itself omits would stay unnoticed,
    // which is why several tests also compare accessors.
    const auto copy = RecordLayoutsMake(dataType);
    RecordLayoutsAccept(*copy, RecordLayoutsBody(record));
    return RecordLayoutsBody(*copy);
}

// The 58 bytes shared by the D100 family: a 6-byte identifier, 12 zero bytes and a 40-byte
// comment, text being padded with spaces. Later offsets build on this sum; the first byte after it
// is number 58.
Bytes_t D100Part()
{
    return Bytes_t().Spaces(6).Zeros(12).Spaces(40);
}

TEST(RecordLayouts, NewRecordsWriteTheirGoldenBytes)
{
    EXPECT_EQ(RecordLayoutsBody(*RecordLayoutsMake(100)), D100Part().Data());
    // The four zeros are the proximity distance. D101 follows them with a one-byte symbol and D102
    // with a two-byte one, both 18 in a new record.
    EXPECT_EQ(RecordLayoutsBody(*RecordLayoutsMake(101)), D100Part().Zeros(4).U8(18).Data());
    EXPECT_EQ(RecordLayoutsBody(*RecordLayoutsMake(102)), D100Part().Zeros(4).U16(18).Data());
    EXPECT_EQ(RecordLayoutsBody(*RecordLayoutsMake(103)), D100Part().U8(0).U8(0).Data());
    EXPECT_EQ(RecordLayoutsBody(*RecordLayoutsMake(104)), D100Part().Zeros(4).U16(18).U8(3).Data());
    EXPECT_EQ(RecordLayoutsBody(*RecordLayoutsMake(105)), Bytes_t().Zeros(8).U16(18).U8(0).Data());
    // The first 14 bytes are the class byte and the 13-byte subclass block, split 4, 2, 1, 4 and
    // 2. The one-byte part therefore sits at offset 7, which the class and subclass test relies
    // on. The two closing zeros are empty strings.
    EXPECT_EQ(RecordLayoutsBody(*RecordLayoutsMake(106)), Bytes_t()
                                                              .U8(0)
                                                              .U32(0xFFFFFFFF)
                                                              .U16(0)
                                                              .U8(0xFF)
                                                              .U32(0xFFFFFFFF)
                                                              .U16(0)
                                                              .Zeros(8)
                                                              .U16(18)
                                                              .U8(0)
                                                              .U8(0)
                                                              .Data());
    EXPECT_EQ(RecordLayoutsBody(*RecordLayoutsMake(107)),
              D100Part().U8(0).U8(0).Zeros(4).U8(0).Data());
    // Offsets used by later tests: 0 is the format byte, 1 the class, 2 the display colour, 3 the
    // attribute, 4 and 5 the symbol (18, low byte first), 6 and 7 the packed feature codes. The
    // last six zeros are empty strings, each just its terminator.
    const Data_t d110 = Bytes_t()
                            .U8(1)
                            .U8(0)
                            .U8(0)
                            .U8(0x80)
                            .U8(0x12)
                            .Zeros(3)
                            .Zeros(4)
                            .Fill(0xFF, 4)
                            .Fill(0xFF, 8)
                            .Zeros(8)
                            .Unknown()
                            .Unknown()
                            .Unknown()
                            .Spaces(4)
                            .Fill(0xFF, 4)
                            .Unknown()
                            .Fill(0xFF, 4)
                            .Zeros(2)
                            .Zeros(6);
    // Checks the expectation itself, so a slip in the long chain above is reported as a wrong size
    // before the byte comparison.
    EXPECT_EQ(d110.size(), 68U);
    EXPECT_EQ(RecordLayoutsBody(*RecordLayoutsMake(110)), d110);
    // The 40 bytes that D108 and D109 have in common after their first eight. They are inserted
    // through a std::string built from iterators, because the block contains zero bytes that would
    // end a C string early.
    const Bytes_t mapPart = Bytes_t()
                                .Zeros(4)
                                .Fill(0xFF, 4)
                                .Fill(0xFF, 8)
                                .Zeros(8)
                                .Unknown()
                                .Unknown()
                                .Unknown()
                                .Spaces(4);
    EXPECT_EQ(RecordLayoutsBody(*RecordLayoutsMake(108)),
              Bytes_t()
                  .U8(0)
                  .U8(255)
                  .U8(0)
                  .U8(0x60)
                  .U16(18)
                  .Zeros(2)
                  .Text(std::string(mapPart.Data().begin(), mapPart.Data().end()))
                  .Zeros(6)
                  .Data());
    EXPECT_EQ(RecordLayoutsBody(*RecordLayoutsMake(109)),
              Bytes_t()
                  .U8(1)
                  .U8(0)
                  .U8(0x1F)
                  .U8(0x70)
                  .U16(18)
                  .Zeros(2)
                  .Text(std::string(mapPart.Data().begin(), mapPart.Data().end()))
                  .Fill(0xFF, 4)
                  .Zeros(6)
                  .Data());
    // The class byte 4 stands at offset 8, after the 6-byte identifier and two more characters.
    // The sum is 6 + 2 + 1 + 10 + 96 = 115.
    const Data_t d150 = Bytes_t().Spaces(6).Spaces(2).U8(4).Zeros(10).Spaces(24 + 2 + 30 + 40);
    EXPECT_EQ(d150.size(), 115U);
    EXPECT_EQ(RecordLayoutsBody(*RecordLayoutsMake(150)), d150);
    // A 123-byte prefix: 58 + 4 + 56 + 2 + 2 + 1. The class code that follows is therefore byte
    // 123, the offset patched in the D151 and D154 tests. Each expected body appends to its own
    // copy of the prefix.
    const Bytes_t d151Part = D100Part().Zeros(4).Spaces(30 + 24 + 2).Zeros(2).Spaces(2).U8(0);
    // The default class code differs within the group: D151 writes 2, the others write 4.
    EXPECT_EQ(RecordLayoutsBody(*RecordLayoutsMake(151)), Bytes_t(d151Part).U8(2).Data());
    EXPECT_EQ(RecordLayoutsBody(*RecordLayoutsMake(152)), Bytes_t(d151Part).U8(4).Data());
    EXPECT_EQ(RecordLayoutsBody(*RecordLayoutsMake(154)), Bytes_t(d151Part).U8(4).U16(18).Data());
    const Data_t d155 = Bytes_t(d151Part).U8(4).U16(18).U8(3);
    EXPECT_EQ(d155.size(), 127U);
    EXPECT_EQ(RecordLayoutsBody(*RecordLayoutsMake(155)), d155);
    EXPECT_EQ(RecordLayoutsBody(*RecordLayoutsMake(400)), D100Part().Zeros(4).Data());
    EXPECT_EQ(RecordLayoutsBody(*RecordLayoutsMake(403)), D100Part().U8(0).U8(0).Zeros(4).Data());
}

TEST(RecordLayouts, ShortPacketsAreRefusedAndTrailingBytesIgnored)
{
    for (const std::uint16_t type :
         {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 150, 151, 152, 154, 155, 400, 403})
    {
        const auto record = RecordLayoutsMake(type);
        const Data_t body = RecordLayoutsBody(*record);
        // One byte less than a new record writes is already too short, also for records that end
        // in a string, where the missing byte is the terminator.
        Data_t shorter(body.begin(), body.end() - 1);
        EXPECT_THROW(RecordLayoutsAccept(*record, shorter), iol::BadFrame_t) << type;
        Data_t longer = body;
        longer.insert(longer.end(), {0x41, 0x42});
        // A separate record takes the longer packet, so the result cannot depend on what the
        // refused read left behind in the first one.
        const auto fresh = RecordLayoutsMake(type);
        EXPECT_NO_THROW(RecordLayoutsAccept(*fresh, longer)) << type;
        // The two extra bytes must not reach any field, so the record still writes the body of a
        // new one.
        EXPECT_EQ(RecordLayoutsBody(*fresh), body) << type;
        EXPECT_THROW(RecordLayoutsAccept(*fresh, Data_t()), iol::BadFrame_t) << type;
    }
}

TEST(RecordLayouts, D100FamilyRoundTripsItsFields)
{
    D104Wpt_t d104(gcPacket, false);
    d104.Ident().Str(L"CAMP 1");
    d104.Latitude(-123456789);
    d104.Longitude(987654321);
    // The unused word is carried through as received and not reset to zero.
    d104.Unused(0xDEADBEEF);
    d104.Comment().Str(L"NEAR THE LAKE");
    d104.Proximity(25.5F);
    d104.Symbol().Value(116);
    d104.Display().Value(2);
    const Data_t body = RecordLayoutsBody(d104);
    // The factory's D104 has to keep the space in "CAMP 1" for this to match, as the directly
    // built one with the flag false does below.
    EXPECT_EQ(RoundTrip(104, d104), body);

    D104Wpt_t back(gcPacket, false);
    RecordLayoutsAccept(back, body);
    EXPECT_EQ(back.Ident().Str(), L"CAMP 1");
    EXPECT_EQ(back.Latitude(), -123456789);
    EXPECT_EQ(back.Unused(), 0xDEADBEEF);
    EXPECT_EQ(back.Comment().Str(), L"NEAR THE LAKE");
    EXPECT_EQ(back.Proximity(), 25.5F);
    // Value takes the program's number and Code gives the device's: symbol 116 is sent as 16402
    // and display 2 as 5. The literals pin the translation tables, which a pure round trip would
    // not, since an error made both ways cancels out.
    EXPECT_EQ(back.Symbol().Code(), 16402U);
    EXPECT_EQ(back.Display().Code(), 5U);

    D107Wpt_t d107(gcPacket, true);
    d107.Ident().Str(L"HOME");
    d107.Symbol().Value(67);
    d107.Display().Value(2);
    d107.Proximity(100);
    d107.Color().Value(13);
    EXPECT_EQ(RoundTrip(107, d107), RecordLayoutsBody(d107));
    // Symbol 67 is sent as 15 in byte 58, right after the shared part. Display at 58 + 1 and the
    // four proximity bytes follow, which puts the colour at byte 64, where value 13 is sent as 3.
    EXPECT_EQ(RecordLayoutsBody(d107)[58], 15);
    EXPECT_EQ(RecordLayoutsBody(d107)[64], 3);

    D403Prx_t d403(19, true);
    d403.Proximity(-1.5F);
    EXPECT_EQ(RoundTrip(403, d403), RecordLayoutsBody(d403));
}

TEST(RecordLayouts, D100IdentifiersLoseTheirSpacesWhereTheRecordSaysSo)
{
    const Data_t body = D100Part().Data();
    Data_t spaced = body;
    // Overwrites the 6 identifier bytes only; the rest stays a valid empty record.
    std::copy_n("AB 1  ", 6, spaced.begin());
    D100Wpt_t removes(gcPacket, true);
    RecordLayoutsAccept(removes, spaced);
    EXPECT_EQ(removes.Ident().Str(), L"AB1");
    // Spaces are taken out on reading, so writing again moves them to the end as padding: "AB 1  "
    // comes back as "AB1   ".
    const Data_t written = RecordLayoutsBody(removes);
    EXPECT_EQ(Data_t(written.begin(), written.begin() + 6), Bytes_t().Text("AB1   ").Data());

    // Extends the 58 bytes to a D104 body: 4 for proximity, 2 for the symbol and 1 for the
    // display. The symbol starts at 62 and the display is byte 64; it is set to 1 here.
    spaced.insert(spaced.end(), 4 + 2 + 1, 0);
    spaced[62] = 18;
    spaced[64] = 1;
    D104Wpt_t keeps(gcPacket, false);
    RecordLayoutsAccept(keeps, spaced);
    // The same bytes read by a D104 built with false keep the inner space.
    EXPECT_EQ(keeps.Ident().Str(), L"AB 1");
}

TEST(RecordLayouts, D101WritesWideSymbolCodesAsWaypoint)
{
    D101Wpt_t d101(gcPacket, true);
    d101.Symbol().Value(500);
    EXPECT_EQ(d101.Symbol().Code(), 7680U);
    // Code 7680 is 0x1E00 and does not fit the single symbol byte. Cutting it would send 0, so the
    // record sends 18, the symbol of a new record, instead.
    EXPECT_EQ(RecordLayoutsBody(d101).back(), 18);
}

TEST(RecordLayouts, D104DisplayZeroIsSymbolAndNameAndTwoFails)
{
    Data_t body = D100Part().Zeros(4).U16(18).U8(0);
    D104Wpt_t d104(gcPacket, false);
    RecordLayoutsAccept(d104, body);
    // The received 0 is replaced by code 3 on reading, so a later write would send 3 and not the
    // original byte.
    EXPECT_EQ(d104.Display().Code(), 3U);
    // The display is the last byte of a D104, hence back().
    body.back() = 2;
    EXPECT_THROW(RecordLayoutsAccept(d104, body), iol::BadFrame_t);
}

TEST(RecordLayouts, D105CutsLongIdentifiersAndD106CarriesItsBlock)
{
    D105Wpt_t d105(gcPacket);
    d105.Ident().Str(std::wstring(70, L'k'));
    const Data_t body = RecordLayoutsBody(d105);
    // Ten fixed bytes, 63 of the 70 characters and the terminator. The cut happens when writing
    // and the result is still a complete string, so the round trip below succeeds.
    EXPECT_EQ(body.size(), 10U + 63 + 1);
    EXPECT_EQ(RoundTrip(105, d105), body);

    D106Wpt_t d106(gcPacket);
    d106.Class(0x93);
    d106.Subclass({1, 2, 0xA5, 4, 5});
    d106.Ident().Str(L"Trailhead");
    // A character outside ASCII checks that the conversion to the device's text and back is
    // symmetrical.
    d106.LinkIdent(L"Link \u00E4");
    EXPECT_EQ(RoundTrip(106, d106), RecordLayoutsBody(d106));
    D106Wpt_t back(gcPacket);
    RecordLayoutsAccept(back, RecordLayoutsBody(d106));
    EXPECT_EQ(back.Subclass().mPart3, 0xA5);
    EXPECT_EQ(back.LinkIdent(), L"Link \u00E4");
}

TEST(RecordLayouts, D106RefusesBadClassAndSubclassBytes)
{
    struct Case_t
    {
        std::uint8_t klass;
        std::uint8_t part3;
        bool accepted;
    };
    // The class byte and the subclass byte are judged together. 0x93 with 0xA5 and 0x81 with 0xA7
    // pass, while class 0 fails with 0xA8 although a new record, class 0 with 0xFF, is readable.
    const Case_t cases[] = {{0x93, 0xA5, true}, {0x84, 0xFF, false}, {0x80, 0xFF, false},
                            {0x81, 0xA7, true}, {0x00, 0xA8, false}, {0x94, 0x00, false}};
    for (const Case_t& c : cases)
    {
        D106Wpt_t source(gcPacket);
        Data_t body = RecordLayoutsBody(source);
        // Byte 0 is the class and byte 7 the third subclass part, after 1 + 4 + 2 bytes.
        body[0] = c.klass;
        body[7] = c.part3;
        D106Wpt_t record(gcPacket);
        // A marker that the empty identifier in the body must replace, which shows whether reading
        // got past the bad bytes.
        record.Ident().Str(L"KEPT");
        if (c.accepted)
        {
            EXPECT_NO_THROW(RecordLayoutsAccept(record, body)) << int{c.klass};
            EXPECT_EQ(record.Class(), c.klass);
        }
        else
        {
            EXPECT_THROW(RecordLayoutsAccept(record, body), iol::BadFrame_t) << int{c.klass};
            // The rest of the record was still read.
            EXPECT_EQ(record.Ident().Str(), L"");
        }
    }
}

TEST(RecordLayouts, D108FamilyRoundTripsItsFields)
{
    // Sets fields of each kind, among them negative numbers, UTF-8 and wide text and the packed
    // feature codes, so that a swapped or shifted field changes the result.
    D110Wpt_t d110(gcPacket);
    d110.Class().Value(odb::WaypointType_t::Poi);
    d110.DisplayColor().Color(17);
    d110.DisplayColor().DisplayMode(2);
    d110.Fields().mSymbol.Value(117);
    d110.Fields().mFeatureClass = 0x123;
    d110.Fields().mFeatureSubclass = 7;
    d110.Fields().mMapId = 42;
    d110.Fields().mFeatureId = 4711;
    d110.Fields().mExtFeatureId =
        odb::ExtFeatureId_t(odb::ExtFeatureId_t::Bytes_t{31, 1, 2, 3, 4, 5, 6, 7});
    d110.Latitude(1 << 29);
    d110.Longitude(-(1 << 30));
    d110.Fields().mAltitude = 1234.5F;
    d110.Fields().mState.Str(L"CO");
    d110.Fields().mIdent = "Gr\xC3\xBCn";
    d110.Fields().mComment = L"Comment";
    d110.Fields().mCity = L"M\u00FCnchen";
    d110.Fields().mCrossroad = L"Main & 1st";
    d110.LegTime(60);
    d110.Temperature(-4);
    d110.Time(1000);
    d110.Categories(0x8001);
    const Data_t body = RecordLayoutsBody(d110);
    EXPECT_EQ(RoundTrip(110, d110), body);
    EXPECT_EQ(body[1], 1);
    // The byte holds the display mode above the lowest five bits and the colour code in those
    // five. Colour 17 has code 16, so mode 2 gives 64 + 16 = 80.
    EXPECT_EQ(body[2], 2 << 5 | 16);
    D110Wpt_t back(gcPacket);
    RecordLayoutsAccept(back, body);
    EXPECT_EQ(back.Fields().mFeatureClass, 0x123);
    EXPECT_EQ(back.Fields().mFeatureSubclass, 7);
    EXPECT_EQ(back.Fields().mIdent, "Gr\xC3\xBCn");
    EXPECT_EQ(back.Fields().mCity, L"M\u00FCnchen");
    EXPECT_EQ(back.Fields().mExtFeatureId, d110.Fields().mExtFeatureId);
    EXPECT_EQ(back.Categories(), 0x8001);

    D109Wpt_t d109(gcPacket);
    d109.Class().Value(odb::WaypointType_t::Airport);
    d109.DisplayColor().Color(0);
    d109.Fields().mFacility = L"Field";
    d109.LegTime(5);
    EXPECT_EQ(RoundTrip(109, d109), RecordLayoutsBody(d109));
    // Airport is sent as class 64, in byte 1 because the format byte comes first.
    EXPECT_EQ(RecordLayoutsBody(d109)[1], 64);

    D108Wpt_t d108(gcPacket);
    d108.Class().Value(odb::WaypointType_t::MapAddress);
    d108.Color().Value(5);
    d108.Fields().mFeatureClass = 200;
    d108.Fields().mFeatureSubclass = 3;
    d108.Fields().mAddress = L"1 Main Street";
    EXPECT_EQ(RoundTrip(108, d108), RecordLayoutsBody(d108));
    // D108 sends the feature class as one byte at offset 6, so 200 appears there unpacked, unlike
    // in D110.
    EXPECT_EQ(RecordLayoutsBody(d108)[6], 200);
}

TEST(RecordLayouts, FeatureCodesPackIntoOneWordAndClampToIt)
{
    struct Case_t
    {
        std::uint16_t featureClass;
        std::uint16_t subclass;
        std::uint16_t packed;
    };
    // The class fills the low 11 bits and the subclass the 5 above. Values that are too large are
    // limited before packing, so they cannot spill into each other: 5000 becomes 2047 (0x07FF),
    // and subclass 40 becomes 31, giving 31 << 11 | 1 = 0xF801.
    const Case_t cases[] = {{2047, 31, 0xFFFF}, {0, 1, 0x0800}, {5000, 0, 0x07FF}, {1, 40, 0xF801}};
    for (const Case_t& c : cases)
    {
        D110Wpt_t d110(gcPacket);
        d110.Fields().mFeatureClass = c.featureClass;
        d110.Fields().mFeatureSubclass = c.subclass;
        const Data_t body = RecordLayoutsBody(d110);
        // Joins bytes 6 and 7 with the low byte first.
        EXPECT_EQ(body[6] | body[7] << 8, c.packed) << c.featureClass << " " << c.subclass;
    }
}

// "ok", "bad frame" or "refused" (glo::CommunicationsError_t other than a bad frame).
std::string Outcome(Waypoint_t& record, const Data_t& body)
{
    try
    {
        RecordLayoutsAccept(record, body);
        return "ok";
    }
    catch (const iol::BadFrame_t&)
    {
        return "bad frame";
    }
    catch (const glo::CommunicationsError_t&)
    {
        return "refused";
    }
}

TEST(RecordLayouts, FormatAndAttributeBytesAreChecked)
{
    struct Case_t
    {
        std::uint16_t type;
        std::size_t offset;
        std::uint8_t byte;
        std::string outcome;
    };
    // D109 accepts attribute 0x7F and refuses 0x80, while D110 accepts 0x80 and refuses 0x81. Byte
    // 0 must be 1 in both. In the last case 0x7F in the display colour byte means mode 3 with
    // colour 31; colour 31 alone is the default 0x1F, so it is the mode that spoils the frame.
    const Case_t cases[] = {
        {109, 3, 0x7F, "ok"},        {109, 3, 0x80, "refused"}, {109, 0, 2, "refused"},
        {110, 3, 0x81, "refused"},   {110, 0, 0, "refused"},    {110, 3, 0x80, "ok"},
        {109, 2, 0x7F, "bad frame"},
    };
    for (const Case_t& c : cases)
    {
        const auto record = RecordLayoutsMake(c.type);
        Data_t body = RecordLayoutsBody(*record);
        body[c.offset] = c.byte;
        EXPECT_EQ(Outcome(*record, body), c.outcome) << c.type << " " << int{c.byte};
    }
    // D108 reads any attribute byte and writes 0x60.
    const auto d108 = RecordLayoutsMake(108);
    Data_t body = RecordLayoutsBody(*d108);
    body[3] = 0xAB;
    RecordLayoutsAccept(*d108, body);
    EXPECT_EQ(RecordLayoutsBody(*d108)[3], 0x60);
}

TEST(RecordLayouts, D150KeepsIdentifierSpacesAndAppliesTheTypeRule)
{
    D150Wpt_t d150(gcPacket);
    d150.Ident().Str(L"A B");
    d150.Class().Value(odb::WaypointType_t::Airport);
    d150.Altitude(1500);
    d150.City().Str(L"DENVER");
    d150.Facility().Str(L"DIA");
    const Data_t body = RecordLayoutsBody(d150);
    EXPECT_EQ(RoundTrip(150, d150), body);
    // The rule runs after every successful read, whether or not bytes follow the record.
    Data_t longer = body;
    longer.push_back(0);
    for (const Data_t& data : {body, longer})
    {
        D150Wpt_t airport(gcPacket);
        RecordLayoutsAccept(airport, data);
        EXPECT_EQ(airport.Ident().Str(), L"A B");
        EXPECT_EQ(airport.Altitude(), 1500);
        EXPECT_EQ(airport.City().Str(), L"DENVER");

        Data_t user = data;
        // Byte 8 is the class; code 4 turns the airport into a user waypoint while its other bytes
        // still hold altitude, city and facility. The reader has to clear these itself.
        user[8] = 4;
        D150Wpt_t waypoint(gcPacket);
        RecordLayoutsAccept(waypoint, user);
        EXPECT_EQ(waypoint.Altitude(), 0);
        EXPECT_EQ(waypoint.City().Str(), L"");
        EXPECT_EQ(waypoint.Facility().Str(), L"");
    }
}

TEST(RecordLayouts, D151GroupClassCodesAndTypeRule)
{
    D151Wpt_t d151(gcPacket, true);
    d151.Ident().Str(L"ABC");
    d151.Class().Value(odb::WaypointType_t::Airport);
    d151.Altitude(-12);
    d151.Facility().Str(L"TOWER");
    d151.UnusedByte(9);
    Data_t body = RecordLayoutsBody(d151);
    EXPECT_EQ(RoundTrip(151, d151), body);

    D151Wpt_t back(gcPacket, true);
    RecordLayoutsAccept(back, body);
    EXPECT_EQ(back.Altitude(), -12);
    EXPECT_EQ(back.Facility().Str(), L"TOWER");
    EXPECT_EQ(back.UnusedByte(), 9);
    // Puts a space inside the stored "ABC", which this record, built with true, removes again on
    // reading.
    std::copy_n("AB C", 4, body.begin());
    RecordLayoutsAccept(back, body);
    EXPECT_EQ(back.Ident().Str(), L"ABC");

    // Code 4, which the other records of the group write by default, lies outside D151's codes.
    // Patching the same body each time keeps the airport fields filled, so the zero altitude below
    // can come only from the type rule.
    body[123] = 4;
    EXPECT_THROW(RecordLayoutsAccept(back, body), iol::BadFrame_t);
    // Code 3 has no row: a user waypoint, so the rule clears the airport fields.
    body[123] = 3;
    RecordLayoutsAccept(back, body);
    EXPECT_EQ(back.Altitude(), 0);
    EXPECT_EQ(back.Facility().Str(), L"");

    D155Wpt_t d155(gcPacket, false);
    d155.Ident().Str(L"AB C");
    d155.Class().Value(odb::WaypointType_t::Vor);
    d155.Symbol().Value(107);
    d155.Display().Value(0);
    d155.Country().Str(L"DE");
    EXPECT_EQ(RoundTrip(155, d155), RecordLayoutsBody(d155));
    D155Wpt_t d155back(gcPacket, false);
    RecordLayoutsAccept(d155back, RecordLayoutsBody(d155));
    // Built with false, D155 keeps the space that the D151 above dropped.
    EXPECT_EQ(d155back.Ident().Str(), L"AB C");
    EXPECT_EQ(d155back.Country().Str(), L"DE");
}

TEST(RecordLayouts, D154UniquenessDependsOnTheClassCode)
{
    for (std::uint8_t code = 0; code <= 9; ++code)
    {
        D154Wpt_t d154(gcPacket, true);
        Data_t body = RecordLayoutsBody(d154);
        body[123] = code;
        RecordLayoutsAccept(d154, body);
        // Codes 5 to 8 lose the guarantee although the record was built with true; 0 to 4 and 9
        // keep it. The class read from the frame decides, so the question makes sense only after a
        // read.
        EXPECT_EQ(d154.IsUniquenessGuaranteed(), code < 5 || code > 8) << int{code};
    }
    EXPECT_TRUE(D152Wpt_t(gcPacket, true).IsUniquenessGuaranteed());
}

TEST(RecordLayouts, D400ReadsSixtyTwoBytesAndIgnoresTwoMore)
{
    D400Prx_t d400(19, true);
    d400.Proximity(30);
    Data_t body = RecordLayoutsBody(d400);
    // ASSERT rather than EXPECT, because the bytes appended next count as trailing only if the
    // record ends at 62, that is 58 + 4.
    ASSERT_EQ(body.size(), 62U);
    body.insert(body.end(), {0xFF, 0xFF});
    D400Prx_t back(19, true);
    RecordLayoutsAccept(back, body);
    // Had the two 0xFF bytes been taken as part of the record, the distance would no longer be 30.
    EXPECT_EQ(back.Proximity(), 30.0F);
}
} // namespace
} // namespace iog
