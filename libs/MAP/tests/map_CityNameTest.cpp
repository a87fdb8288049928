// The base map's name for a place, and a view's results sorted into areas and points.
#include "map_TestNearest.h"

#include "MAP/map_CityName.h"
#include "MAP/map_MapIntersectionNearestResult.h"
#include "MAP/map_MapShapeNearestResult.h"

#include "WIN/win_DebugServer.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
using map::test::FakeNearestAccess_t;
using map::test::FakeNearestMap_t;
using map::test::NearestAt;

// Reads the whole log again on each call and counts matches that do not overlap. The log keeps
// lines from earlier searches, so callers compare a count from before with one from after.
std::size_t CityLogLines(const std::string& text)
{
    std::ifstream file(win::FsPath(win::DebugServer().Path()));
    std::stringstream log;
    log << file.rdbuf();
    std::size_t count = 0;
    for (auto at = log.str().find(text); at != std::string::npos;
         at = log.str().find(text, at + text.size()))
        ++count;
    return count;
}

class CityName : public ::testing::Test
{
protected:
    CityName()
    {
        map::test::NearestTestTree();
        // A shop and a crossing of two named roads at the centre, which are no city's name.
        mPlace.points = {{map::test::NearestPointOf(50, 0x2e), 3}};
        // The number of a label is the one that a point or area is built with: the point made with
        // 60 is EUGENE and the area made with 70 is SPRINGFIELD. Both labels are present from the
        // start, but no test sees them until it adds the matching item.
        mPlace.labels = {
            {50, L"SHOP"}, {1, L"MAIN ST"}, {2, L"OAK AVE"}, {60, L"EUGENE"}, {70, L"SPRINGFIELD"}};
        mPlace.crossing =
            map::test::Crossing(5, {map::test::Road(1, map::test::gcLinesNone, {10, 0}),
                                    map::test::Road(2, {0, 10}, {0, -10})});
    }

    // Hands over mPlace as it stands at the call, so a test changes the place first and asks
    // afterwards. The search circle has its centre at the position where the shop and the crossing
    // lie.
    std::wstring Name()
    {
        return map::BaseMapCityName(geo::Circle_t(NearestAt(0, 0), geo::Semidiff_t(1000)),
                                    mAccess.Add(mPlace), mAccess);
    }

    FakeNearestAccess_t mAccess;
    FakeNearestMap_t mPlace;
};

// Type 0x05 is taken as a city, unlike the shop's 0x2e in the fixture.
const mpl::Point_t gcCityPoint = map::test::NearestPointOf(60, 0x05);

TEST_F(CityName, TheCityAreaAnswersBeforeEverythingInIt)
{
    mPlace.points.push_back({gcCityPoint, 10});
    // The city point is there too, so SPRINGFIELD shows that the area wins and not merely that it
    // is found.
    mPlace.areas = {map::test::NearestArea(70, 0x03, 0)};
    EXPECT_EQ(L"SPRINGFIELD", Name());
}

TEST_F(CityName, OutsideACityAreaTheCityPointAnswers)
{
    // With only the shop and the crossing in reach the name is empty; neither of them is used as a
    // substitute.
    EXPECT_EQ(L"", Name());
    mPlace.points.push_back({gcCityPoint, 10});
    EXPECT_EQ(L"EUGENE", Name());
    const FakeNearestMap_t& asked = mAccess.Of(mAccess.Add(mPlace));
    EXPECT_TRUE(asked.crossingAt.empty());
}

TEST_F(CityName, AFailedSearchIsLoggedAndTheNextOneRuns)
{
    if (!win::DebugServer().Enabled())
        GTEST_SKIP() << "the debug log was made before the setting was on";
    // Neither message contains the other, as one has "find city area." and the other "find area.",
    // so the two counts stay apart.
    const std::string areaLine =
        "BaseMapCityName: MdbException thrown while trying to find city area.";
    const std::string pointLine = "BaseMapCityName: MdbException thrown while trying to find area.";
    mPlace.points.push_back({gcCityPoint, 10});
    mPlace.areas = {map::test::NearestArea(70, 0x03, 0)};

    const std::size_t areaLinesBefore = CityLogLines(areaLine);
    const std::size_t pointLinesBefore = CityLogLines(pointLine);
    // One failure hits the search for the city area. It is logged and the point search still runs,
    // which is why the answer is EUGENE although the area 70 is there.
    mPlace.failAreas = 1;
    EXPECT_EQ(L"EUGENE", Name());
    EXPECT_EQ(areaLinesBefore + 1, CityLogLines(areaLine));
    EXPECT_EQ(pointLinesBefore, CityLogLines(pointLine));

    // Two failures hit both searches, so no name is left. The area line has now been logged twice
    // in all and the point line once.
    mPlace.failAreas = 2;
    EXPECT_EQ(L"", Name());
    EXPECT_EQ(areaLinesBefore + 2, CityLogLines(areaLine));
    EXPECT_EQ(pointLinesBefore + 1, CityLogLines(pointLine));
}

TEST_F(CityName, AMapThatIsNotOpenHasNoName)
{
    // A default-made map stands for one that is not open; the answer is an empty name and not an
    // exception.
    EXPECT_EQ(L"", map::BaseMapCityName(geo::Circle_t(NearestAt(0, 0), geo::Semidiff_t(1000)),
                                        mpl::Map_t(), mAccess));
}

// Queues what the test gives it.
class ScriptedDisplay_t : public map::DisplayIntf_t
{
public:
    // Results go into the queue as raw pointers from new, so whoever empties the queue has to keep
    // or delete each one.
    void NearestResults(const geo::Circle_t& area, const geo::Position_t& centre,
                        map::NearestResultQueue_t& results) const override
    {
        EXPECT_EQ(area.Centre(), centre);
        const mpl::Map_t map = map::test::OpenNearestTile();
        // 0x8e is the last area type that is kept and 0x8f the first that is dropped; 0x93 lies
        // further beyond the limit.
        for (const std::uint16_t type : {0x8e, 0x8f, 0x93})
            results.push_back(new map::MapAreaNearestResult_t(
                map, L"area", map::test::NearestArea(1, type, 0), centre, {}, {}, {}));
        mpl::Point_t point = map::test::NearestPointOf(2, 0x2e);
        results.push_back(new map::MapPointNearestResult_t(map, L"kept", point, {}, {}, {}));
        // As a signed number this is -1073741825, one unit below the -1073741824 semicircles of
        // the south pole. No real latitude has that value, so the point counts as unplaced.
        point.main.lat = static_cast<std::int32_t>(0xBFFFFFFFu);
        results.push_back(new map::MapPointNearestResult_t(map, L"unplaced", point, {}, {}, {}));
        // A line and an intersection are neither areas nor points, so they have no list to go to
        // and are dropped.
        results.push_back(new map::MapLineNearestResult_t(map, L"line", map::test::LineOf(3, 1),
                                                          centre, {}, {}, {}));
        results.push_back(new map::MapIntersectionNearestResult_t({L"X", L"Y"}, centre, {}));
    }
};

TEST(SearchArea, AreasUpTo0x8eAndPlacedPointsAreKeptAndTheRestDeleted)
{
    map::test::NearestTestTree();
    const mpl::Map_t map = map::test::OpenNearestTile();
    // The list starts with one entry to show that new areas are appended and that what the caller
    // already had stays in front.
    std::vector<glo::SmartPtr_t<map::MapAreaNearestResult_t>> areas = {
        glo::SmartPtr_t<map::MapAreaNearestResult_t>(new map::MapAreaNearestResult_t(
            map, L"before", map::test::NearestArea(9, 0x01, 0), NearestAt(0, 0), {}, {}, {}))};
    std::vector<glo::SmartPtr_t<map::MapPointNearestResult_t>> points;
    map::NearestResultsForSearchArea(geo::Circle_t(NearestAt(5, 6), geo::Semidiff_t(100)),
                                     ScriptedDisplay_t(), areas, points);
    // One entry from before plus the 0x8e area make two; of the two points only the placed one is
    // left.
    ASSERT_EQ(2u, areas.size());
    EXPECT_EQ(L"before", areas[0]->Name());
    EXPECT_EQ(0x8e, areas[1]->Type());
    ASSERT_EQ(1u, points.size());
    EXPECT_EQ(L"kept", points[0]->Name());
}
} // namespace
