// The line and crossing searches over a list of maps, and the heading measures.
#include "MAP/map_Nearest.h"

#include "map_TestNearest.h"

#include "MAT/mat_Units.h"
#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace
{
using map::Nearest_t;
using map::test::FakeNearestAccess_t;
using map::test::FakeNearestMap_t;
using map::test::NearestAt;

using map::test::Crossing;
using map::test::gcLinesNone;
using map::test::gcLinesNoPoint;
using map::test::LineOf;
using map::test::LineRecord;
using map::test::Road;

// Searches run on scripted maps through `access`. Measurement units are shared settings, so they
// are fixed to metres before the contour names are compared.
class NearestLines : public ::testing::Test
{
protected:
    NearestLines()
    {
        win::test::TestTree();
        mat::Units().DepthUnitsType(mat::DepthUnitsMeters);
        mat::Units().ElevUnitsType(mat::ElevationUnitsMeters);
    }

    // Builds a search around (0, 0) over the scripts, in the order given, which decides whose
    // names come first. `lines` switches the line search on or off for each map. The scripts are
    // passed by pointer and must outlive the search; a test can change one afterwards and the next
    // call sees the change.
    Nearest_t Search(std::uint32_t radius, std::vector<FakeNearestMap_t*> scripts,
                     bool lines = true)
    {
        std::vector<Nearest_t::MapInfo_t> maps;
        for (FakeNearestMap_t* script : scripts)
            maps.emplace_back(access.Add(*script), true, lines, true);
        return Nearest_t(geo::Circle_t(NearestAt(0, 0), geo::Semidiff_t(radius)), maps, 24, access);
    }

    // Reduces the records to their names, in the order found, so one comparison checks both
    // content and order.
    static std::vector<std::wstring> Names(const std::vector<Nearest_t::NearestLine_t>& lines)
    {
        std::vector<std::wstring> names;
        for (const Nearest_t::NearestLine_t& line : lines)
            names.push_back(line.name);
        return names;
    }

    // A member, so that it outlives each search that Search returns on it.
    FakeNearestAccess_t access;
};

TEST_F(NearestLines, FirstOfANameWinsAndFarRecordsAreSkipped)
{
    FakeNearestMap_t first, second;
    // With a radius of 100, record 2 at 900 is too far and record 4 repeats the name Main. The id
    // 0xFFFFFFFF ends the list, so record 5 is not reported although it lies at distance 5.
    first.lineRecords = {LineRecord(1, 10), LineRecord(2, 900),         LineRecord(3, 20),
                         LineRecord(4, 30), LineRecord(0xFFFFFFFFu, 0), LineRecord(5, 5)};
    first.labels = {{1, L"Main"}, {2, L"Far"}, {3, L"Oak"}, {4, L"Main"}, {5, L"Hidden"}};
    // Oak is nearer here, at 1 against 20, but the first map has already given that name, so only
    // Elm is added.
    second.lineRecords = {LineRecord(1, 1), LineRecord(6, 2)};
    second.labels = {{1, L"Oak"}, {6, L"Elm"}};
    second.id = 22;
    const std::vector<Nearest_t::NearestLine_t> lines =
        Search(100, {&first, &second}).NearestLineList(true, mpl::Filter_t());
    // The order is that of maps and records, not of distance: Elm is last at distance 2.
    EXPECT_EQ(Names(lines), (std::vector<std::wstring>{L"Main", L"Oak", L"Elm"}));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].mapId, 22u);
    EXPECT_EQ(lines[2].distance, 2u);
    // Byte 8 of the identifier tells the kinds of result apart in these tests: 13 for a line
    // without an address, 1 for one with an address, 15 for a crossing.
    EXPECT_EQ(lines[0].feature.identifier.bytes[8], 13);
    // Addresses were asked for, but neither map has one scripted.
    EXPECT_FALSE(lines[0].hasAddress);
}

TEST_F(NearestLines, AddressesTakeThePreferredSideOrTheOtherWithANumber)
{
    struct Case_t
    {
        std::uint8_t side;
        std::int32_t numberA, numberB;
        std::int32_t streetB;
        bool withAddresses;
        std::wstring name;
        bool hasAddress;
    };
    // Side 0 prefers A and side 1 prefers B. A number of 0 means the side has none, so the third
    // row falls back from A to 13 on B. The road's own label is used when addresses aren't asked
    // for, or when the only side with a number has the street label -1.
    const std::vector<Case_t> cases = {{0, 12, 13, 100, true, L"12 Street A", true},
                                       {1, 12, 13, 100, true, L"13 Street B", true},
                                       {0, 0, 13, 100, true, L"13 Street B", true},
                                       {0, 0, 13, 100, false, L"Road label", false},
                                       {0, 0, 13, -1, true, L"Road label", false}};
    for (const Case_t& c : cases)
    {
        FakeNearestMap_t s;
        s.lineRecords = {LineRecord(1, 10, c.side, 77)};
        s.lines = {{1, LineOf(1, 6)}};
        // Zeroed first, so the fields that a case doesn't set hold 0.
        MDB_nrst_adrs_type numbers{};
        numbers.side_a.number = c.numberA;
        numbers.side_a.street_label = 99;
        numbers.side_b.number = c.numberB;
        numbers.side_b.street_label = c.streetB;
        s.addresses = {{1, numbers}};
        s.labels = {{1, L"Road label"}, {99, L"Street A"}, {100, L"Street B"}};
        const std::vector<Nearest_t::NearestLine_t> lines =
            Search(100, {&s}).NearestLineList(c.withAddresses, mpl::Filter_t());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].name, c.name);
        EXPECT_EQ(lines[0].hasAddress, c.hasAddress);
        EXPECT_EQ(lines[0].address.IsKnown(), c.hasAddress);
        EXPECT_EQ(lines[0].feature.identifier.bytes[8], c.hasAddress ? 1 : 13);
        if (c.hasAddress)
        {
            // Drops the two digits and the space: "12 Street A" leaves "Street A".
            EXPECT_EQ(lines[0].street, c.name.substr(3));
        }
    }
}

TEST_F(NearestLines, ALinkedRoadIsMeasuredAgain)
{
    FakeNearestMap_t s;
    s.lineRecords = {LineRecord(1, 50, 0, 77)};
    s.labels = {{1, L"Main"}};
    // The link leads from record 1, at distance 50, to record 9 at distance 7 with a position of
    // its own.
    MDB_nrst_linfo_type linked = LineRecord(9, 7);
    linked.nrst_posn = scposn_type{123, 456};
    s.xref = linked;
    const Nearest_t::NearestLine_t line = Search(100, {&s}).NearestLine(false);
    // Distance and position come from the linked road, while nearestLine keeps the record first
    // found, with its 50.
    EXPECT_EQ(line.distance, 7u);
    EXPECT_EQ(line.nearestPosition.Lat().Value(), 123);
    EXPECT_EQ(line.nearestLine.dist, 50u);
}

TEST_F(NearestLines, ContoursAreNamedByTheirValues)
{
    struct Case_t
    {
        std::uint16_t type;
        std::wstring label;
        glo::Optional_t<double> height, depth;
        std::wstring name;
    };
    // The expected texts go through the same converters as the names, so they follow the units set
    // by the fixture.
    const auto depth = [](double metres)
    {
        return mat::Units().DepthConverter().AsString(metres, true, glo::Optional_t<int>(1)) +
               L" depth";
    };
    const std::wstring height =
        mat::Units().ElevationConverter().AsString(120, true, glo::Optional_t<int>(0)) + L" height";
    const glo::Optional_t<double> none;
    // A known value beats the label, and the label beats the fixed text: 0x23 with the label Ten
    // and a depth of 10 is named by its depth. Type 0x06 is no contour here, so its height doesn't
    // become a name.
    const std::vector<Case_t> cases = {
        {0x23, L"", none, none, L"Depth Contour"}, {0x23, L"Ten", none, none, L"Ten"},
        {0x23, L"Ten", none, 10.0, depth(10.0)},   {0x21, L"", 120.0, none, height},
        {0x21, L"", none, none, L"Contour Line"},  {0x06, L"", 120.0, none, L""}};
    for (const Case_t& c : cases)
    {
        FakeNearestMap_t s;
        s.lineRecords = {LineRecord(1, 10)};
        s.lines = {{1, LineOf(1, c.type)}};
        s.labels = {{1, c.label}};
        // A height or depth is scripted only when the case has one; a line without an entry has no
        // value.
        if (c.height.IsKnown())
            s.heights[1] = c.height.Value();
        if (c.depth.IsKnown())
            s.depths[1] = c.depth.Value();
        const Nearest_t::NearestLine_t line = Search(100, {&s}).NearestLine(true);
        EXPECT_EQ(line.name, c.name) << c.type;
        // The height is reported for type 0x06 too, although its name stays empty.
        EXPECT_EQ(line.height.IsKnown(), c.height.IsKnown());
    }
}

TEST_F(NearestLines, NoLinesGiveTheDefaultRecord)
{
    FakeNearestMap_t s;
    s.lineRecords = {LineRecord(1, 10)};
    // With lines switched off, the result is a default record, so callers can tell it by its
    // unknown map and not by the distance of 0.
    const Nearest_t::NearestLine_t line = Search(100, {&s}, false).NearestLine(true);
    EXPECT_EQ(line.distance, 0u);
    EXPECT_FALSE(line.feature.map.IsKnown());
    // The switched-off map isn't even asked.
    EXPECT_EQ(s.searches, 0);
    EXPECT_FALSE(Search(100, {&s}, false).NearestIntersection().IsKnown());
}

TEST_F(NearestLines, ACrossingNamesEachRoadOnceAndTheLastMapWins)
{
    FakeNearestMap_t first, second, far;
    // Roads 1 and 3 are both labelled X, as when one street runs through the crossing, so three
    // roads give two names.
    first.crossing = Crossing(5, {Road(1, gcLinesNone, {10, 0}), Road(2, {0, 10}, {0, -10}),
                                  Road(3, {-10, 0}, gcLinesNone)});
    first.labels = {{1, L"X"}, {2, L"Y"}, {3, L"X"}};
    const glo::Optional_t<Nearest_t::NearestIntersection_t> found =
        Search(100, {&first}).NearestIntersection();
    ASSERT_TRUE(found.IsKnown());
    const Nearest_t::NearestIntersection_t& x = found.Value();
    EXPECT_EQ(x.roadNames, (std::vector<std::wstring>{L"X", L"Y"}));
    EXPECT_EQ(x.name, L"X and Y");
    EXPECT_EQ(x.distance, 5u);
    EXPECT_EQ(x.feature.index, 1u);
    EXPECT_EQ(x.feature.identifier.bytes[8], 15);
    ASSERT_TRUE(x.firstRoadEnd.IsKnown());
    // Road 1 has no neighbour in its first place and one in its second, which gives true. Road 4
    // below has them the other way round and gives false.
    EXPECT_TRUE(x.firstRoadEnd.Value());

    // The first road ends at the crossing; a second map's crossing replaces the first's,
    // and one beyond the radius is no crossing.
    second.crossing = Crossing(7, {Road(4, {10, 0}, gcLinesNone)});
    second.labels = {{4, L"Z"}};
    far.crossing = Crossing(101, {Road(5, gcLinesNone, {10, 0})});
    far.labels = {{5, L"Far"}};
    // The second map's crossing wins at distance 7 over the first map's at 5. The third is last in
    // the list, but at 101 it is just outside the radius of 100.
    const glo::Optional_t<Nearest_t::NearestIntersection_t> last =
        Search(100, {&first, &second, &far}).NearestIntersection();
    ASSERT_TRUE(last.IsKnown());
    EXPECT_EQ(last.Value().name, L"Z");
    EXPECT_FALSE(last.Value().firstRoadEnd.Value());
}

TEST_F(NearestLines, TheHeadingChoosesTheRoadLeavingRightAndSkipsEmptyLabels)
{
    FakeNearestMap_t s;
    // Travelling north on road 1; road 2 (no label) and road 3 leave east, road 4 west.
    s.crossing = Crossing(150, {Road(1, {-10, 0}, {10, 0}), Road(2, {0, 10}, gcLinesNone),
                                Road(4, {0, -10}, gcLinesNone), Road(3, {0, 10}, gcLinesNone)});
    s.labels = {{1, L"Main"}, {3, L"East"}, {4, L"West"}};
    Nearest_t::NearestLine_t travelled;
    // The id is the only thing set: it marks road 1 as the one travelled, so that it isn't chosen
    // as the road to turn into.
    travelled.nearestLine.line_id = 1;
    const Nearest_t nearest = Search(100, {&s});
    const geo::Position_t at = NearestAt(5, 5);
    // The crossing lies at 150, beyond the radius of 100, but this overload accepts up to twice
    // the radius.
    const glo::Optional_t<Nearest_t::NearestIntersection_t> found =
        nearest.NearestIntersection(travelled, at, 0.0);
    ASSERT_TRUE(found.IsKnown());
    EXPECT_EQ(found.Value().roadNames.front(), L"East");
    // The index is the id of the road named first, as with road 1 in the test above.
    EXPECT_EQ(found.Value().feature.index, 3u);
    // Road 2 can't be chosen without a label, but it still has its entry among the four.
    EXPECT_EQ(found.Value().roadNames.size(), 4u);
    // The map is asked about the position passed in, not the centre of the circle. The count is
    // taken before the later calls add more.
    ASSERT_EQ(s.crossingAt.size(), 1u);
    EXPECT_EQ(s.crossingAt[0].Lat().Value(), 5);

    // Heading south: the west road leaves to the right.
    EXPECT_EQ(nearest.NearestIntersection(travelled, at, 180.0).Value().roadNames.front(), L"West");

    // Beyond twice the radius, or with only the travelled road named: nothing.
    s.crossing[0].dist = 201;
    EXPECT_FALSE(nearest.NearestIntersection(travelled, at, 0.0).IsKnown());
    // Back within reach, so that the labels alone decide the next result.
    s.crossing[0].dist = 0;
    s.labels = {{1, L"Main"}};
    EXPECT_FALSE(nearest.NearestIntersection(travelled, at, 0.0).IsKnown());
}

TEST(NearestHeading, CrossingDeltasByNeighbourDirection)
{
    const geo::Position_t crossing = NearestAt(0, 0);
    struct Case_t
    {
        const char* where;
        geo::Position_t neighbour;
        double delta;
    };
    // In radians, 0.261799 is 15 degrees and 1.570796 is 90. A neighbour square to the heading
    // gives 0 and one along it 90 degrees, with 15 degrees taken off for east and south. So east
    // ranks below west at heading 0, in line with East being chosen over West in the test above.
    // NearestAt takes latitude first.
    const std::vector<Case_t> cases = {
        {"east", NearestAt(0, 1000), -0.261799},
        {"west", NearestAt(0, -1000), 0.0},
        {"north", NearestAt(1000, 0), 1.570796326794895},
        {"south", NearestAt(-1000, 0), 1.570796326794895 - 0.261799}};
    for (const Case_t& c : cases)
        EXPECT_NEAR(map::CalculateXRoadDelta(0.0, c.neighbour, crossing), c.delta, 1e-6) << c.where;
}

TEST(NearestHeading, BearingsWrapIn32Bits)
{
    // Bearings use the whole 32-bit range as one circle, so 0x40000000 is 90 degrees and west
    // comes out as its negative.
    const std::int32_t quarter = 0x40000000;
    EXPECT_NEAR(map::LineBearing(NearestAt(0, 0), NearestAt(1000, 0)), 0, 4);
    EXPECT_NEAR(map::LineBearing(NearestAt(0, 0), NearestAt(0, 1000)), quarter, 4);
    EXPECT_NEAR(map::LineBearing(NearestAt(0, 0), NearestAt(0, -1000)), -quarter, 4);
    // Across the antimeridian the difference of longitudes wraps: still east.
    EXPECT_NEAR(map::LineBearing(NearestAt(0, 0x7FFFFFF0), NearestAt(0, -0x7FFFFFF0)), quarter, 4);
    // At the pole the sum of latitudes wraps and the cosine is 0: no east component.
    EXPECT_EQ(map::LineBearing(NearestAt(quarter, 0), NearestAt(quarter, 100)), 0);
}

// The real map calls on two opens of a written map: each road name once, from the first map,
// and the crossing of the two roads.
TEST(NearestLinesWritten, SameNamedRoadsOfTwoMapsAndTheirCrossing)
{
    // Both opens read the same tile, so each road turns up twice and only the first map's record
    // may stay.
    const mpl::Map_t first = map::test::OpenNearestTile();
    const mpl::Map_t second = map::test::OpenNearestTile();
    // The crossing lies at 0x1080 * 256 both ways, so the centre is 512 units off in latitude and
    // 1024 in longitude, well within the radius of 65536.
    const geo::Position_t centre(geo::Semicircle_t(0x1082 * 256), geo::Semicircle_t(0x1084 * 256));
    const Nearest_t nearest(geo::Circle_t(centre, geo::Semidiff_t(0x100 * 256)),
                            {Nearest_t::MapInfo_t(first, false, true, false),
                             Nearest_t::MapInfo_t(second, false, true, false)},
                            24);
    const std::vector<Nearest_t::NearestLine_t> lines =
        nearest.NearestLineList(false, mpl::Filter_t());
    std::vector<std::wstring> names;
    for (const Nearest_t::NearestLine_t& line : lines)
    {
        names.push_back(line.name);
        // Comparing addresses tells the two opens apart, which their equal contents could not.
        EXPECT_EQ(&line.feature.map.Value().WorkArea(), &first.WorkArea());
    }
    // Sorted because the test doesn't rely on the order of the records in the tile.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Main St", L"Oak Ave"}));

    const glo::Optional_t<Nearest_t::NearestIntersection_t> crossing =
        nearest.NearestIntersection();
    ASSERT_TRUE(crossing.IsKnown());
    EXPECT_EQ(crossing.Value().roadNames.size(), 2u);
    // Built from the names as returned, so either order of the two roads passes.
    EXPECT_EQ(crossing.Value().name,
              crossing.Value().roadNames[0] + L" and " + crossing.Value().roadNames[1]);
    EXPECT_EQ(crossing.Value().position.Lat().Value(), 0x1080 * 256);
    EXPECT_EQ(crossing.Value().position.Lon().Value(), 0x1080 * 256);
}
} // namespace
