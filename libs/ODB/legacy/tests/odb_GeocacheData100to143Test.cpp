/*
 * Checks the old geocache record in three ways: against bodies built by hand, by writing and
 * reading back a filled record, and by converting to and from the current record. FullOldData
 * supplies the filled record, and its cache id GC1 doubles as the mark that a failed or skipped
 * read left the target alone. EmptyBody spells out the stream layout, and the hand-made bodies of
 * the later tests repeat its order, so a layout change must reach all of them.
 */
#include "ODB/legacy/odb_GeocacheData100to143.h"

#include "ODB/core/tests/odb_TestDocument.h"
#include "ODB/geocaches/odb_GeocacheData.h"
#include "ODB/workspace/odb_Thumbnail.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace odb
{
namespace
{
using test::Bytes_t;
using test::LeBytes_t;
using OldData_t = GeocacheData100to143_t;

geo::PositionWithAlt_t AltAt(std::int32_t lat, std::int32_t lon, glo::Optional_t<double> alt = {})
{
    return geo::PositionWithAlt_t(geo::Position_t(geo::Semicircle_t(lat), geo::Semicircle_t(lon)),
                                  alt);
}

// Leaves the container, the country and the log's type and id unset, so one round trip covers
// known and unknown texts alike.
OldData_t FullOldData()
{
    OldData_t data;
    data.cacheName = std::wstring(L"Höhle");
    data.placedBy = std::wstring(L"Ann");
    data.owners = {{L"7", L"Ann"}};
    data.cacheType = std::wstring(L"Traditional");
    data.difficulty = std::wstring(L"2.5");
    data.terrain = std::wstring(L"4");
    data.state = std::wstring(L"Bavaria");
    data.shortDescriptions = {{L"short", false}};
    data.longDescriptions = {{L"<b>long</b>", true}, {L"more", false}};
    data.encodedHints = std::wstring(L"under");
    OldData_t::Log_t log;
    log.date = std::wstring(L"2009-05-01");
    log.finders = {{L"8", L"Bob"}};
    log.texts = {{L"found", L"False"}};
    log.logWpts = {AltAt(10, 20, 300.0), AltAt(-10, -20)};
    // An empty list stands between two filled ones, so the outer and inner counts both matter:
    // three lists, two logs.
    data.logs = {{log}, {}, {log}};
    data.travelBugs = {{{std::wstring(L"Bug"), L"TB1", L"R1"}, {{}, L"TB2", L""}}};
    data.cacheId = L"GC1";
    data.available = L"True";
    data.archived = L"False";
    return data;
}

// Needs at least one finder and one text in each log, since the first of each is read after
// comparing only the counts.
bool SameLog(const OldData_t::Log_t& a, const OldData_t::Log_t& b)
{
    if (a.logWpts.size() != b.logWpts.size())
        return false;
    for (std::size_t i = 0; i < a.logWpts.size(); ++i)
        if (!(a.logWpts[i].Position() == b.logWpts[i].Position()) ||
            !a.logWpts[i].Altitude().Equal(b.logWpts[i].Altitude()))
            return false;
    return a.date.Equal(b.date) && a.type.Equal(b.type) && a.id.Equal(b.id) &&
           a.finders.size() == b.finders.size() && a.finders[0].name == b.finders[0].name &&
           a.texts.size() == b.texts.size() && a.texts[0].encoded == b.texts[0].encoded;
}

void ExpectSame(const OldData_t& a, const OldData_t& b)
{
    EXPECT_TRUE(a.cacheName.Equal(b.cacheName));
    EXPECT_TRUE(a.placedBy.Equal(b.placedBy));
    ASSERT_EQ(a.owners.size(), b.owners.size());
    EXPECT_TRUE(a.cacheType.Equal(b.cacheType));
    EXPECT_TRUE(a.container.Equal(b.container));
    EXPECT_TRUE(a.difficulty.Equal(b.difficulty));
    EXPECT_TRUE(a.terrain.Equal(b.terrain));
    EXPECT_TRUE(a.country.Equal(b.country));
    EXPECT_TRUE(a.state.Equal(b.state));
    // ASSERT_EQ leaves this helper when the counts differ, so the indexed loop below stays within
    // both lists.
    ASSERT_EQ(a.longDescriptions.size(), b.longDescriptions.size());
    for (std::size_t i = 0; i < a.longDescriptions.size(); ++i)
        EXPECT_EQ(a.longDescriptions[i].html, b.longDescriptions[i].html);
    EXPECT_TRUE(a.encodedHints.Equal(b.encodedHints));
    ASSERT_EQ(a.logs.size(), b.logs.size());
    for (std::size_t i = 0; i < a.logs.size(); ++i)
    {
        ASSERT_EQ(a.logs[i].size(), b.logs[i].size());
        for (std::size_t j = 0; j < a.logs[i].size(); ++j)
            EXPECT_TRUE(SameLog(a.logs[i][j], b.logs[i][j]));
    }
    ASSERT_EQ(a.travelBugs.size(), b.travelBugs.size());
    ASSERT_EQ(a.travelBugs[0].size(), b.travelBugs[0].size());
    // The second travel bug was written without a name and must not come back with an empty known
    // one.
    EXPECT_FALSE(b.travelBugs[0][1].name.IsKnown());
    EXPECT_EQ(a.cacheId, b.cacheId);
    EXPECT_EQ(a.archived, b.archived);
}

// The body of an empty record; at header 1.01 an empty text follows every unknown text.
Bytes_t EmptyBody(bool placeholders)
{
    LeBytes_t bytes;
    const auto unknown = [&bytes, placeholders]
    {
        bytes.U8(false);
        if (placeholders)
            bytes.CText("");
    };
    unknown();
    unknown();
    bytes.U32(0);
    // Seven slots for six texts, because the difficulty is stored twice, in slots three and four.
    for (int i = 0; i < 7; ++i)
        unknown();
    bytes.U32(0).U32(0);
    unknown();
    bytes.U32(0).U32(0).CText("").CText("").CText("");
    return bytes.Vector();
}

TEST(GeocacheData100to143Test, EmptyBodyByHeaderVersionAndNoBodyBefore111)
{
    EXPECT_EQ(test::Written(OldData_t(), 111), EmptyBody(false));
    EXPECT_EQ(test::Written(OldData_t(), 143, 101), EmptyBody(true));
    // Starting from a filled record shows that the read clears what the stream does not hold.
    OldData_t read = FullOldData();
    ASSERT_TRUE(test::ReadWhole(read, EmptyBody(true), 111, 101));
    EXPECT_FALSE(read.cacheName.IsKnown());
    EXPECT_TRUE(read.logs.empty());

    EXPECT_TRUE(test::Written(FullOldData(), 110).empty());
    read = FullOldData();
    // Below 1.11 there are no bytes to read, so success here means an untouched record, not an
    // empty one.
    EXPECT_TRUE(test::ReadWhole(read, Bytes_t(), 110));
    EXPECT_EQ(read.cacheId, L"GC1");
}

TEST(GeocacheData100to143Test, FullRecordRoundTrips)
{
    // 1.11 is the first version with a body and 1.43 the last of the old layout.
    for (const std::uint16_t version : {111, 143})
    {
        SCOPED_TRACE(version);
        OldData_t read;
        ASSERT_TRUE(test::RoundTrip(FullOldData(), read, version));
        ExpectSame(FullOldData(), read);
    }
}

TEST(GeocacheData100to143Test, TheSecondDifficultyWins)
{
    LeBytes_t bytes;
    // cacheName and placedBy unknown, no owners, then two more unknown texts; the two difficulties
    // come next.
    bytes.U8(false).U8(false).U32(0).U8(false).U8(false);
    bytes.U8(true).CText("1").U8(true).CText("3.5");
    for (int i = 0; i < 3; ++i)
        bytes.U8(false);
    bytes.U32(0).U32(0).U8(false).U32(0).U32(0).CText("").CText("").CText("");
    OldData_t read;
    ASSERT_TRUE(test::ReadWhole(read, bytes.Vector(), 120));
    EXPECT_EQ(read.difficulty.Value(), L"3.5");
}

TEST(GeocacheData100to143Test, DamagedBodiesLeaveTheRecordUnchanged)
{
    // The check that nothing changed relies on the target starting empty: an assigned record would
    // show the id GC1.
    test::ExpectCutBodiesFail<OldData_t>(FullOldData(), OldData_t(), 120,
                                         [](const OldData_t& data)
                                         { return data.cacheId.empty(); });

    // Counts far beyond the bytes left: the owners, and the logs of the one log list.
    LeBytes_t forgedOwners;
    forgedOwners.U8(false).U8(false).U32(0xFFFFFFFF).Fill(64);
    LeBytes_t forgedLogs;
    forgedLogs.U8(false).U8(false).U32(0);
    for (int i = 0; i < 7; ++i)
        forgedLogs.U8(false);
    // Follows the empty body up to the hints, then claims one log list with 0xFFFFFFFF logs in it.
    forgedLogs.U32(0).U32(0).U8(false).U32(1).U32(0xFFFFFFFF).Fill(64);
    for (const LeBytes_t& bytes : {forgedOwners, forgedLogs})
    {
        OldData_t read = FullOldData();
        EXPECT_FALSE(test::ReadWhole(read, bytes.Vector(), 120));
        EXPECT_EQ(read.cacheId, L"GC1");
    }
}

TEST(GeocacheData100to143Test, ConvertsToAndFromTheCurrentRecord)
{
    GeocacheData_t current;
    current.Name(L"Cave");
    current.Difficulty(GeocacheData_t::gcUnknownRating);
    current.Terrain(3.5f);
    current.CacheId(L"GC2");
    OldData_t old(current);
    EXPECT_TRUE(old.cacheName.Equal(std::wstring(L"Cave")));
    EXPECT_FALSE(old.placedBy.IsKnown());
    EXPECT_FALSE(old.difficulty.IsKnown());
    EXPECT_TRUE(old.terrain.Equal(std::wstring(L"3.5")));
    // Even without logs the conversion makes one empty inner list, which is why the bytes below
    // hold the count 1 before each 0.
    ASSERT_EQ(old.logs.size(), 1U);
    EXPECT_TRUE(old.logs[0].empty());
    ASSERT_EQ(old.travelBugs.size(), 1U);
    // A log list count of 1 and a log count of 0, for logs and again for travel bugs.
    const Bytes_t lists = LeBytes_t().U32(1).U32(0).U32(1).U32(0).Vector();
    const Bytes_t body = test::Written(old, 120);
    EXPECT_NE(std::search(body.begin(), body.end(), lists.begin(), lists.end()), body.end());

    current.Difficulty(2.0f);
    current.Terrain(1.5f);
    EXPECT_TRUE(OldData_t(current).difficulty.Equal(std::wstring(L"2")));
    EXPECT_TRUE(OldData_t(current).terrain.Equal(std::wstring(L"1.5")));

    OldData_t full = FullOldData();
    // Text that is no number turns into the unknown rating instead of failing the conversion.
    full.terrain = std::wstring(L"steep");
    const GeocacheData_t back(full);
    EXPECT_EQ(back.Name(), L"Höhle");
    EXPECT_TRUE(back.Container().empty());
    EXPECT_FLOAT_EQ(back.Difficulty(), 2.5f);
    EXPECT_EQ(back.Terrain(), GeocacheData_t::gcUnknownRating);
    // The inner lists are joined; positions lose their altitudes.
    ASSERT_EQ(back.Logs().size(), 2U);
    // Log 1 comes from the third old list, as the empty second one adds nothing.
    EXPECT_EQ(back.Logs()[1].logWpts.size(), 2U);
    EXPECT_TRUE(back.Logs()[0].logType.empty());
    ASSERT_EQ(back.TravelBugs().size(), 2U);
    EXPECT_EQ(back.TravelBugs()[0].name, L"Bug");
    EXPECT_TRUE(back.TravelBugs()[1].name.empty());
    // FullOldData sets no file name for the logs, so only the form of the result is checked.
    EXPECT_TRUE(IsGuid(back.LogsFileName()));
}
} // namespace
} // namespace odb
