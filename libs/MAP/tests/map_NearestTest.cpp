// The area and point searches over a list of maps.
#include "MAP/map_Nearest.h"

#include "map_TestNearest.h"

#include "MAT/mat_Units.h"
#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>

namespace
{
using map::Nearest_t;
using map::test::FakeNearestAccess_t;
using map::test::FakeNearestMap_t;
using map::test::NearestArea;
using map::test::NearestPointOf;

// Each test fills one or more FakeNearestMap_t scripts with areas, points and labels, runs them
// through Search, and then checks both the results and what the script recorded, such as its
// searches, pass radii and label options.
class NearestSearch : public ::testing::Test
{
protected:
    NearestSearch()
    {
        // The units are set to metres for every test because area and point names contain
        // converted depths and heights, and the expected texts come from the same unit settings.
        win::test::TestTree();
        mat::Units().DepthUnitsType(mat::DepthUnitsMeters);
        mat::Units().ElevUnitsType(mat::ElevationUnitsMeters);
    }

    // Registers each script with the fake access and searches around NearestAt(0, 0). The order of
    // the scripts is the order of the maps, which decides which map wins, and the three flags
    // apply to every map alike. The counters a test reads afterwards are in its own script, so the
    // script has to stay alive for as long as the search is used.
    Nearest_t Search(std::uint32_t radius, std::vector<FakeNearestMap_t*> scripts,
                     bool areas = true, bool lines = true, bool points = true)
    {
        std::vector<Nearest_t::MapInfo_t> maps;
        for (FakeNearestMap_t* script : scripts)
            maps.emplace_back(access.Add(*script), areas, lines, points);
        return Nearest_t(geo::Circle_t(map::test::NearestAt(0, 0), geo::Semidiff_t(radius)), maps,
                         24, access);
    }

    // Builds the expected depth text with the converter, so that no test has to spell out the
    // unit's suffix or number format.
    static std::wstring Depth(double metres, int decimals)
    {
        return mat::Units().DepthConverter().AsString(metres, true, glo::Optional_t<int>(decimals));
    }
    static std::wstring Elevation(double metres, int decimals)
    {
        return mat::Units().ElevationConverter().AsString(metres, true,
                                                          glo::Optional_t<int>(decimals));
    }

    // Reduces a result to its feature indexes in list order. These are the ids the tests give as
    // the first value of each scripted point.
    static std::vector<std::uint32_t> Ids(const std::vector<Nearest_t::NearestPoint_t>& points)
    {
        std::vector<std::uint32_t> ids;
        for (const Nearest_t::NearestPoint_t& p : points)
            ids.push_back(p.feature.index);
        return ids;
    }

    // Shared by all searches of one test and handed to each Nearest_t. As a fixture member it
    // outlives the searches that the test body builds.
    FakeNearestAccess_t access;
};

// A result without a hit is a default record. Its distance is 0, which could also be a real
// distance, so the index 0xFFFFFFFF and the unknown map are what mark it as empty.
TEST_F(NearestSearch, NoMapsOrNoFlagsFindNothing)
{
    FakeNearestMap_t s;
    s.areas = {NearestArea(1, 0x01, 0)};
    s.points = {{NearestPointOf(7, 0x2A), 5}};
    // The first round has no map at all. The second has a map with something to find but all three
    // flags off.
    for (const bool withMap : {false, true})
    {
        const Nearest_t nearest =
            withMap ? Search(1000, {&s}, false, false, false) : Search(1000, {});
        EXPECT_TRUE(nearest.NearestAreaList(mpl::Filter_t()).empty());
        EXPECT_TRUE(nearest.NearestPointList(mpl::Filter_t(), L"", 5).empty());
        const Nearest_t::NearestPoint_t none = nearest.NearestPoint(mpl::Filter_t(), L"");
        EXPECT_TRUE(none.name.empty());
        EXPECT_EQ(none.distance, 0u);
        EXPECT_EQ(none.feature.index, 0xFFFFFFFFu);
        EXPECT_FALSE(none.feature.map.IsKnown());
        EXPECT_EQ(none.feature.identifier.bytes[8], 0xFF);
    }
    // The flags are checked before a map is searched: the scripted area and point were never even
    // asked for.
    EXPECT_EQ(s.searches, 0);
}

// Within a map the layer decides and not the list order, so area 2 beats area 1, which is listed
// first. Between maps the list order decides: the first map has an opaque hit, so the second is
// not searched although its area lies in a layer further forward.
TEST_F(NearestSearch, FirstMapWithAnOpaqueHitWinsInDrawOrder)
{
    // The first map has land (layer 10) listed before a city (layer 9); the second map has
    // the front layer's area (0x81 subtype 5).
    FakeNearestMap_t first, second;
    first.id = 11;
    first.areas = {NearestArea(1, 0x81, 0), NearestArea(2, 0x01, 0)};
    second.id = 12;
    second.areas = {NearestArea(3, 0x81, 5)};
    first.labels = {{1, L"Land"}, {2, L"Town"}};
    const Nearest_t nearest = Search(1000, {&first, &second});
    const std::vector<Nearest_t::NearestArea_t> areas = nearest.NearestAreaList(mpl::Filter_t());
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].name, L"Town");
    EXPECT_EQ(areas[0].feature.index, 2u);
    EXPECT_EQ(areas[0].feature.identifier.bytes[8], 3);
    EXPECT_EQ(access.Id(areas[0].feature.map.Value()), 11u);
    EXPECT_EQ(second.searches, 0);
    // The count of opens is back at 0, so the search has closed the map it opened.
    EXPECT_EQ(first.open, 0);

    // A caller's filter narrows every layer: without the city, land is the front area.
    mpl::Filter_t land(mpl::Filter_t::Inclusive);
    land.insert(0x81);
    const std::vector<Nearest_t::NearestArea_t> narrowed = nearest.NearestAreaList(land);
    ASSERT_FALSE(narrowed.empty());
    EXPECT_EQ(narrowed[0].feature.index, 1u);
    // An exclusive filter halts the program. The death check runs the call in a child process, so
    // the counters in this process stay as they were.
    EXPECT_DEATH(nearest.NearestAreaList(mpl::Filter_t(0x4d, 0x4d, mpl::Filter_t::Exclusive)), "");
}

// Subtypes 7 and 10 sit just outside the upper-cased range and pin both of its ends. The first map
// has no opaque hit in the unfiltered search, so its four transparent areas are kept and the
// search goes on to the second map, whose opaque area 30 comes last. That area has no label and no
// values, hence the empty name.
TEST_F(NearestSearch, TransparentAreasFollowMapByMapAndOnlyPublicLandOfSubtypes8And9IsUpperCased)
{
    FakeNearestMap_t first, second;
    for (std::uint8_t subtype = 7; subtype <= 10; ++subtype)
    {
        first.areas.push_back(NearestArea(subtype, 0x93, subtype));
        first.labels[subtype] = L"Block " + std::to_wstring(subtype) + L"a";
    }
    first.areas.push_back(NearestArea(20, 0x81, 4));
    second.areas = {NearestArea(30, 0x4d, 0)};
    const Nearest_t nearest = Search(1000, {&first, &second});

    std::vector<std::wstring> names;
    std::vector<std::uint32_t> ids;
    for (const Nearest_t::NearestArea_t& area : nearest.NearestAreaList(mpl::Filter_t()))
    {
        names.push_back(area.name);
        ids.push_back(area.feature.index);
    }
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{7, 8, 9, 10, 30}));
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Block 7a", L"BLOCK 8A", L"BLOCK 9A", L"Block 10a",
                                                L""}));

    // With a filter the unconditional transparent area (0x81 subtype 4) joins; the draw
    // layers the filter empties find nothing (an empty filter would pass every type).
    mpl::Filter_t filter(mpl::Filter_t::Inclusive);
    filter.insert(0x93);
    ids.clear();
    for (const Nearest_t::NearestArea_t& area : nearest.NearestAreaList(filter))
        ids.push_back(area.feature.index);
    // Area 20 is reported although its type 0x81 is not in the filter, while area 30 drops out
    // because 0x4d is not in it either and its layer is not unconditional.
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{7, 8, 9, 10, 20}));
}

// The map's own draw order has a single layer, 0x93. Area 8 is therefore found as an opaque hit,
// and its name stays "Block" where the standard order would give "BLOCK" for this type and
// subtype. Area 9 belongs to no layer and is not reported.
TEST_F(NearestSearch, CustomDrawOrderGivesTheOpaqueAreaOnlyAndKeepsItsCase)
{
    FakeNearestMap_t s;
    s.areas = {NearestArea(8, 0x93, 8), NearestArea(9, 0x4d, 0)};
    s.labels = {{8, L"Block"}};
    mpl::Filter_t layer(mpl::Filter_t::Inclusive);
    layer.insert(0x93);
    s.customZOrder = std::vector<mpl::Filter_t>{layer};
    const std::vector<Nearest_t::NearestArea_t> areas =
        Search(1000, {&s}).NearestAreaList(mpl::Filter_t());
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].name, L"Block");
}

// A label comes before any value: areas 1 and 2 carry the same depths, yet area 2 is called
// "Shoal". All six areas share one type, so they are hits of the same layer and are reported
// together in list order.
TEST_F(NearestSearch, LabelLessAreasAreNamedByTheirValues)
{
    const auto withAux =
        [](std::uint32_t id, std::uint8_t kind, std::int32_t value, std::uint32_t second)
    {
        mpl::Area_t area = NearestArea(id, 0x4d, 0);
        area.aux.cls = kind;
        area.aux.depth.unit = 3; // tenths of a metre
        area.aux.depth.value = value;
        area.aux.depth.second = second;
        // Kind 11 is named by a chart number, so the value is also stored there as an unsigned
        // number.
        if (kind == 11)
            area.aux.chart.value = static_cast<std::uint32_t>(value);
        return area;
    };
    FakeNearestMap_t s;
    s.areas = {withAux(1, 13, 15, 125), withAux(2, 13, 15, 125), withAux(3, 3, -20, 0),
               withAux(4, 2, 300, 0),   withAux(5, 11, 6, 0),    withAux(6, 4, 10, 0)};
    s.labels = {{2, L"Shoal"}, {906, L"Harbour"}};
    std::vector<std::wstring> names;
    for (const Nearest_t::NearestArea_t& area : Search(1000, {&s}).NearestAreaList(mpl::Filter_t()))
        names.push_back(area.name);
    // The depths are in tenths: kind 13 turns 15 and 125 into the range 1.5 to 12.5, kind 3 turns
    // -20 into -2.0, and kind 2 turns 300 into 30.0 as a maximum. Chart value 6 picks up the label
    // stored under 906. Kind 4 gives no name, but the area is still listed.
    EXPECT_EQ(names, (std::vector<std::wstring>{Depth(1.5, 1) + L" - " + Depth(12.5, 1), L"Shoal",
                                                Depth(-2.0, 1), Depth(30.0, 1) + L" max depth",
                                                L"Chart Harbour", L""}));
}

// The first pass covers 46 or the whole radius if that is smaller, and each further pass doubles
// it up to the radius. For 200 this gives 46, 92, 184 and then 200 instead of 368. A radius of 0
// still makes one pass. The scripts have no points, so the wanted count of 25 never ends a search
// early.
TEST_F(NearestSearch, PassesGrowFromTheFirstRadiusAndExcludeTheCircleSearched)
{
    struct Case_t
    {
        std::uint32_t radius;
        std::vector<std::uint32_t> passes;
    };
    for (const Case_t& c :
         {Case_t{30, {30}}, Case_t{200, {46, 92, 184, 200}}, Case_t{46, {46}}, Case_t{0, {0}}})
    {
        FakeNearestMap_t s;
        Search(c.radius, {&s}).NearestPointList(mpl::Filter_t(), L"", 25);
        EXPECT_EQ(s.searchRadii, c.passes) << c.radius;
        // Each pass after the first leaves out the circle of the pass before it, so there is one
        // exclusion fewer than there are passes: 46, 92 and 184 for a radius of 200.
        EXPECT_EQ(s.exclusions, std::vector<std::uint32_t>(c.passes.begin(), c.passes.end() - 1))
            << c.radius;
    }
}

// The count is not an upper limit on the list. The pass to 46 finds point 1 and already meets the
// count of 1, then one more pass to 92 adds point 2 at 60. Point 3 at 150 would need a third pass,
// which is not made.
TEST_F(NearestSearch, OneMorePassFollowsTheCountAndBothPassesPointsAreKept)
{
    FakeNearestMap_t s;
    s.points = {{NearestPointOf(1, 0x2A), 10},
                {NearestPointOf(2, 0x2A), 60},
                {NearestPointOf(3, 0x2A), 150}};
    const std::vector<Nearest_t::NearestPoint_t> points =
        Search(1000, {&s}).NearestPointList(mpl::Filter_t(), L"", 1);
    EXPECT_EQ(Ids(points), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(s.searchRadii, (std::vector<std::uint32_t>{46, 92}));
}

// With a radius of 40 the entry at 500 stops the reading of the first map, so point 3 is lost
// although its distance of 20 is within the radius. The second map is still read and gives point
// 4. The search for a single point ends its list in the same way.
TEST_F(NearestSearch, AnEntryBeyondTheRadiusEndsThatMapsList)
{
    FakeNearestMap_t first, second, again;
    first.pointPasses = {
        {{1, 10, {}, 0, 0, 0, 0}, {2, 500, {}, 0, 0, 0, 0}, {3, 20, {}, 0, 0, 0, 0}}};
    second.pointPasses = {{{4, 30, {}, 0, 0, 0, 0}}};
    again.pointPasses = first.pointPasses;
    EXPECT_EQ(Ids(Search(40, {&first, &second}).NearestPointList(mpl::Filter_t(), L"", 25)),
              (std::vector<std::uint32_t>{1, 4}));
    const Nearest_t::NearestPoint_t point = Search(40, {&again}).NearestPoint(mpl::Filter_t(), L"");
    EXPECT_EQ(point.feature.index, 1u);
    EXPECT_EQ(point.distance, 10u);
}

// A later point at an equal distance does not replace the one already held, so the order of the
// maps settles a tie.
TEST_F(NearestSearch, NearestPointKeepsTheFirstOfEqualDistances)
{
    FakeNearestMap_t first, second;
    first.points = {{NearestPointOf(1, 0x2A), 30}};
    second.points = {{NearestPointOf(2, 0x2A), 30}, {NearestPointOf(3, 0x2A), 31}};
    EXPECT_EQ(Search(100, {&first, &second}).NearestPoint(mpl::Filter_t(), L"").feature.index, 1u);
}

// Doubling 46 reaches 1,543,503,872, and the next step of 3,087,007,744 would exceed the largest
// signed 32-bit value. The last pass is cut to the radius instead, and the radii rise strictly all
// the way.
TEST_F(NearestSearch, RadiiNear2To31GrowWithoutWrappingAndLargerOnesHalt)
{
    FakeNearestMap_t s;
    Search(0x7FFFFFFF, {&s}).NearestPointList(mpl::Filter_t(), L"", 25);
    ASSERT_FALSE(s.searchRadii.empty());
    EXPECT_EQ(s.searchRadii.back(), 0x7FFFFFFFu);
    for (std::size_t i = 1; i < s.searchRadii.size(); ++i)
        EXPECT_GT(s.searchRadii[i], s.searchRadii[i - 1]);
    FakeNearestMap_t big;
    // The search is built outside the death check, which shows that the constructor accepts the
    // radius and the list call is what halts.
    const Nearest_t tooBig = Search(0x80000000u, {&big});
    EXPECT_DEATH(tooBig.NearestPointList(mpl::Filter_t(), L"", 25), "");
}

// Each row gives one point and the name, label options and identifier kind its type and subtype
// should lead to.
TEST_F(NearestSearch, PointsAreNamedAndIdentifiedByTheirClass)
{
    struct Case_t
    {
        std::uint16_t type;
        std::uint8_t subtype;
        glo::Optional_t<double> height, depth;
        std::wstring name;
        std::uint32_t options;
        std::uint8_t idKind;
    };
    const glo::Optional_t<double> none;
    // Types 0x62 and 0x63 replace the label with the depth or elevation, or with an "Invalid" text
    // if it is unknown. Type 0x104 appends a value to the label and prefers the height: with 8.25
    // and 3.5 both known, only 8.25 is shown. The options differ in bit 0x800, which title-cases
    // the label; types 0x20, 0x16 and 0x109 subtype 1 go without it.
    const std::vector<Case_t> cases = {
        {0x20, 0, none, none, L"Exit Label", 0x1000A, 8},
        {0x16, 0, none, none, L"Label", 0x1000A, 18},
        {0x109, 1, none, none, L"Label", 0x1001A, 18},
        {0x109, 2, none, none, L"Label", 0x1080A, 18},
        {0x10b, 0, none, none, L"Label", 0x1080A, 20},
        {0x107, 16, none, none, L"Federal Mineral Lease Block - Label", 0x1080A, 18},
        {0x2A, 0, none, none, L"Label", 0x1080A, 20},
        {0x01, 0, none, none, L"Label", 0x1080A, 5},
        {0x1d, 0, none, none, L"Label", 0x1080A, 32},
        {0x62, 0, none, none, L"Invalid Depth", 0x1080A, 18},
        {0x62, 0, none, 12.5, Depth(12.5, 1), 0x1080A, 18},
        {0x63, 0, 120.0, none, Elevation(120, 0), 0x1080A, 18},
        {0x63, 0, none, none, L"Invalid Elevation", 0x1080A, 18},
        {0x104, 0, 8.25, 3.5, L"Label - " + Elevation(8.25, 1), 0x1080A, 18},
        {0x104, 0, none, 3.5, L"Label - " + Depth(3.5, 1), 0x1080A, 18},
        {0x104, 0, none, none, L"Label", 0x1080A, 18}};
    for (const Case_t& c : cases)
    {
        // A new script for each row keeps the recorded label options to that row. The radius of 40
        // needs a single pass, so exactly one label request is expected.
        FakeNearestMap_t s;
        s.points = {{NearestPointOf(5, c.type, c.subtype), 10}};
        s.labels = {{5, L"Label"}};
        if (c.height.IsKnown())
            s.heights[5] = c.height.Value();
        if (c.depth.IsKnown())
            s.depths[5] = c.depth.Value();
        const std::vector<Nearest_t::NearestPoint_t> points =
            Search(40, {&s}).NearestPointList(mpl::Filter_t(), L"", 25);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0].name, c.name) << c.type;
        EXPECT_EQ(s.pointLabelOptions, std::vector<std::uint32_t>{c.options}) << c.type;
        EXPECT_EQ(points[0].feature.identifier.bytes[8], c.idKind) << c.type;
        EXPECT_EQ(points[0].height.IsKnown(), c.height.IsKnown());
        EXPECT_EQ(points[0].depth.IsKnown(), c.depth.IsKnown());
    }
}

// Equality ignores the distance: 1 and 2 still compare equal, and a longitude that differs by one
// unit is enough to separate the records.
TEST_F(NearestSearch, PointRecordsAreEqualByNameAndPositionOnly)
{
    Nearest_t::NearestPoint_t a, b;
    a.name = b.name = L"Cafe";
    a.point.main.lat = b.point.main.lat = 5;
    a.distance = 1;
    b.distance = 2;
    EXPECT_TRUE(a == b);
    b.point.main.lon = 1;
    EXPECT_FALSE(a == b);
}

// Both list calls let the engine's exception through to the caller, and the map is closed on the
// way out, so the count of opens returns to 0.
TEST_F(NearestSearch, AnEngineFailureLeavesTheSearchAndItsMap)
{
    FakeNearestMap_t s;
    s.areas = {NearestArea(1, 0x01, 0)};
    s.points = {{NearestPointOf(1, 0x2A), 10}, {NearestPointOf(2, 0x2A), 20}};
    s.failReads = true;
    const Nearest_t nearest = Search(1000, {&s});
    EXPECT_THROW(nearest.NearestAreaList(mpl::Filter_t()), mpl::MdbException_t);
    EXPECT_THROW(nearest.NearestPointList(mpl::Filter_t(), L"", 25), mpl::MdbException_t);
    EXPECT_EQ(s.open, 0);
}

// The real map calls on a written map: the points near the centre and the map's search state
// put back afterwards.
TEST_F(NearestSearch, WrittenMapPointsAndItsSearchStateRestored)
{
    const mpl::Map_t map = map::test::OpenNearestTile();
    // A filter holding just 0x77 is put on the map first, so that a search which left its own
    // filter behind would be noticed at the end.
    mpl::Filter_t before(mpl::Filter_t::Inclusive);
    before.insert(0x77);
    map.ValidPointTypes(before);
    const std::uint8_t resolution = map.Resolution();
    const Nearest_t nearest(geo::Circle_t(geo::Position_t(geo::Semicircle_t(0x1090 * 256),
                                                          geo::Semicircle_t(0x1010 * 256)),
                                          geo::Semidiff_t(0x100 * 256)),
                            {Nearest_t::MapInfo_t(map, false, false, true)}, 24);
    const std::vector<Nearest_t::NearestPoint_t> points =
        nearest.NearestPointList(mpl::Filter_t(), L"", 25);
    ASSERT_EQ(points.size(), 2u);
    // Point labels are title-cased (label option 0x800).
    EXPECT_EQ(points[0].name, L"Cafe");
    EXPECT_EQ(points[1].name, L"Bank");
    EXPECT_LT(points[0].distance, points[1].distance);
    // The name text passes over the nearer "Cafe" and matches "Bank" although the letter case
    // differs.
    EXPECT_EQ(nearest.NearestPoint(mpl::Filter_t(), L"BAN").name, L"Bank");
    EXPECT_TRUE(map.PointTypes().Equals(before));
    EXPECT_EQ(map.Resolution(), resolution);
}
} // namespace
