/*
 * Tests the old waypoint id: its stored form by version, its ordering, and the making of unique
 * names in the old waypoint table. SampleId and Start describe the same id, once as an object and
 * once as bytes, and have to be changed together. Start stops before the feature class because the
 * versions differ from there on, and each test appends its own ending.
 */
#include "ODB/legacy/odb_WaypointId100to143.h"
#include "ODB/legacy/odb_WaypointTable100to143.h"

#include "ODB/core/tests/odb_TestDocument.h"

#include <gtest/gtest.h>

#include <map>

namespace odb
{
namespace
{
using test::Bytes_t;
using test::LeBytes_t;

// Eight different bytes, so that a swapped or lost one shows. The first is the kind, which Start
// writes from its own parameter.
const ExtFeatureId_t::Bytes_t gcExtBytes = {1, 2, 3, 4, 5, 6, 7, 8};

// The defaults give type value 0 and no country, so tests can vary one field at a time.
WaypointId100to143_t Id(const std::wstring& name, WaypointType_t::Type_t type = {},
                        const std::wstring& country = L"")
{
    WaypointId100to143_t id{Name_t(name)};
    id.type = type;
    id.country = country;
    return id;
}

WaypointId100to143_t SampleId()
{
    WaypointId100to143_t id = Id(L"Camp", WaypointType_t::MapPoint, L"DE");
    // Four different bytes reveal a wrong byte order, which a small number such as 5 would show
    // less plainly.
    id.mapId = 0x01020304;
    id.featureId = 5;
    id.extFeatureId = ExtFeatureId_t(gcExtBytes);
    id.featureClass = 7;
    id.linkId = 9;
    return id;
}

// The fields before the feature class.
LeBytes_t Start(std::uint32_t featureSlot = 5, std::uint8_t kind = 1)
{
    LeBytes_t bytes;
    // The type MapPoint is stored as 8. The name takes five bytes with its end mark, so the type
    // begins at byte 5.
    bytes.CText("Camp").I32(8).CText("DE").U32(0x01020304).U32(featureSlot).U8(kind);
    // Starts at 1 because the kind has already taken the place of byte 0; the default kind 1
    // equals that byte.
    for (std::size_t i = 1; i < gcExtBytes.size(); ++i)
        bytes.U8(gcExtBytes[i]);
    return bytes;
}

void ExpectSameFields(const WaypointId100to143_t& a, const WaypointId100to143_t& b)
{
    EXPECT_EQ(a.name.Str(), b.name.Str());
    EXPECT_TRUE(a.type == b.type);
    EXPECT_EQ(a.country, b.country);
    EXPECT_EQ(a.mapId, b.mapId);
    EXPECT_EQ(a.featureId, b.featureId);
    EXPECT_TRUE(a.extFeatureId == b.extFeatureId);
    EXPECT_EQ(a.featureClass, b.featureClass);
    EXPECT_EQ(a.linkId, b.linkId);
}

TEST(WaypointId100to143Test, GoldenBodiesByVersionReadAndWriteByteForByte)
{
    struct Case_t
    {
        std::uint16_t version;
        Bytes_t bytes;
        std::uint32_t linkId;
    };
    // The feature class takes one byte at version 100 and two from 101 on. The link id follows
    // from 103 on, and earlier bodies read as gcNoId.
    const Case_t cases[] = {
        {100, Start().U8(7).Vector(), WaypointId100to143_t::gcNoId},
        {101, Start().U16(7).Vector(), WaypointId100to143_t::gcNoId},
        {102, Start().U16(7).Vector(), WaypointId100to143_t::gcNoId},
        {103, Start().U16(7).U32(9).Vector(), 9},
        {143, Start().U16(7).U32(9).Vector(), 9},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.version);
        WaypointId100to143_t expected = SampleId();
        expected.linkId = c.linkId;
        // Writing is compared with fixed bytes and not only with the reader, since a mistake
        // shared by both would pass a plain round trip.
        EXPECT_EQ(test::Written(expected, c.version), c.bytes);
        WaypointId100to143_t read{Name_t()};
        ASSERT_TRUE(test::ReadWhole(read, c.bytes, c.version));
        ExpectSameFields(read, expected);
    }
}

TEST(WaypointId100to143Test, RoutingNodesOf102KeepTheLinkIdInTheFeatureSlot)
{
    struct Case_t
    {
        std::uint8_t kind;
        std::uint32_t featureId;
        std::uint32_t linkId;
    };
    // Kinds 31 and 33 take the 1234 in the slot as link id and get no feature id, while kind 13
    // reads the same slot as feature id.
    const Case_t cases[] = {{31, WaypointId100to143_t::gcNoId, 1234},
                            {33, WaypointId100to143_t::gcNoId, 1234},
                            {13, 1234, WaypointId100to143_t::gcNoId}};
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(int{c.kind});
        const Bytes_t bytes = Start(1234, c.kind).U16(7).Vector();
        WaypointId100to143_t read{Name_t()};
        ASSERT_TRUE(test::ReadWhole(read, bytes, 102));
        EXPECT_EQ(read.featureId, c.featureId);
        EXPECT_EQ(read.linkId, c.linkId);
        // The writer has to put the link id back into the feature slot, as version 102 has no
        // separate place for it.
        EXPECT_EQ(test::Written(read, 102), bytes);
    }
}

TEST(WaypointId100to143Test, DamagedBodiesLeaveTheIdUnchanged)
{
    const WaypointId100to143_t before = Id(L"Before");
    // Version 103 is the first with a link id, so the cuts also reach that last field.
    test::ExpectCutBodiesFail<WaypointId100to143_t>(SampleId(), before, 103,
                                                    [](const WaypointId100to143_t& id)
                                                    { return id.name.Str() == L"Before"; });

    Bytes_t badType = Start().U16(7).U32(9).Vector();
    // Byte 5 is the low byte of the type, right after "Camp" and its end mark. The 8 there turns
    // into 21, which the reader refuses.
    badType[5] = 21;
    WaypointId100to143_t read = before;
    EXPECT_FALSE(test::ReadWhole(read, badType, 103));
    EXPECT_EQ(read.name.Str(), L"Before");
}

TEST(WaypointId100to143Test, OldOrderTellsApartWhatTheNameOrderJoins)
{
    WaypointId100to143_t mapB = SampleId();
    mapB.mapId += 1;
    WaypointId100to143_t highExt = SampleId();
    highExt.extFeatureId = ExtFeatureId_t(ExtFeatureId_t::Bytes_t{0x80, 0, 0, 0, 0, 0, 0, 0});
    WaypointId100to143_t lowExt = SampleId();
    // As unsigned bytes 0x7F comes before 0x80. Compared as signed ones, 0x80 would be -128 and
    // the order would turn round.
    lowExt.extFeatureId = ExtFeatureId_t(ExtFeatureId_t::Bytes_t{0x7F, 0xFF, 0, 0, 0, 0, 0, 0});
    WaypointId100to143_t link10 = SampleId();
    link10.linkId = 10;

    struct Case_t
    {
        const char* what;
        WaypointId100to143_t less;
        WaypointId100to143_t more;
    };
    // Names ignore case, so "a" comes before "B" although its character code is higher. Countries
    // do not: "DE" comes before "de".
    const Case_t cases[] = {
        {"name before type", Id(L"a", WaypointType_t::Poi), Id(L"B")},
        {"case-equal names by type", Id(L"CAMP"), Id(L"camp", WaypointType_t::MapPoint)},
        {"country exact, upper case first", Id(L"x", {}, L"DE"), Id(L"x", {}, L"de")},
        {"country prefix first", Id(L"x", {}, L"D"), Id(L"x", {}, L"DE")},
        {"map id", SampleId(), mapB},
        {"extended id by unsigned bytes", lowExt, highExt},
        {"link id last", SampleId(), link10},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.less.OldStyleless_than(c.more));
        // Testing both directions shows that exactly one of the two is less, as a std::map needs
        // from its ordering.
        EXPECT_FALSE(c.more.OldStyleless_than(c.less));
        EXPECT_FALSE(c.less.OldStyleEquals(c.more));
    }
    EXPECT_FALSE(SampleId().OldStyleless_than(SampleId()));
    EXPECT_TRUE(SampleId().OldStyleEquals(SampleId()));

    std::map<WaypointId100to143_t, int, OldStyleLessThan_t> byOldOrder;
    byOldOrder.emplace(Id(L"Camp"), 1);
    byOldOrder.emplace(Id(L"CAMP", WaypointType_t::MapPoint), 2);
    // Equal to the first key but for case, so emplace adds nothing and the size stays 2. The
    // second key differs by its type and has an entry of its own.
    byOldOrder.emplace(Id(L"camp"), 3);
    EXPECT_EQ(byOldOrder.size(), 2U);
}

TEST(WaypointId100to143Test, UniqueKeyNumbersNamesAndCountsUnnamedOnes)
{
    WaypointTable100to143_t table;
    for (const wchar_t* name : {L"Camp", L"Camp-1", L"camp-2", L"0001"})
        table.Waypoints().emplace(Id(name), Waypoint100to143_t());

    // Type and country differ from those of the stored "Camp", yet the name still counts as taken.
    // Case is ignored too, so "camp-2" blocks the number 2.
    WaypointId100to143_t camp = Id(L"Camp", WaypointType_t::Poi, L"DE");
    table.UniqueKey(camp);
    EXPECT_EQ(camp.name.Str(), L"Camp-3");
    EXPECT_TRUE(camp.type == WaypointType_t::Poi);
    EXPECT_EQ(camp.country, L"DE");

    // 0001 is taken: the first unnamed key gets 0002, the counter stands at 3.
    WaypointId100to143_t first = Id(L"");
    // A name of blanks counts as unnamed.
    WaypointId100to143_t second = Id(L"  ");
    table.UniqueKey(first);
    // The first key was not put into the table, so only the advanced counter keeps this one from
    // getting 0002 as well.
    table.UniqueKey(second);
    EXPECT_EQ(first.name.Str(), L"0002");
    EXPECT_EQ(second.name.Str(), L"0003");
}
} // namespace
} // namespace odb
