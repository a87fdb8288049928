// The results near a position: what FindNear and FindInArea queue, in which order, and what
// each kind of result answers.
#include "map_TestNearest.h"

#include "MAP/map_FindNear.h"
#include "MAP/map_MapAddressNearestResult.h"
#include "MAP/map_MapIntersectionNearestResult.h"
#include "MAP/map_MapPointNearestResult.h"
#include "MAP/map_MapShapeNearestResult.h"
#include "MAP/map_SymbolTables.h"

#include "MAT/mat_Units.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using map::Nearest_t;
using map::NearestResultQueue_t;
using map::test::FakeNearestAccess_t;
using map::test::FakeNearestMap_t;
using map::test::NearestAt;

class FindNear : public ::testing::Test
{
protected:
    FindNear()
    {
        map::test::NearestTestTree();
        mat::Units().DepthUnitsType(mat::DepthUnitsMeters);
        mat::Units().ElevUnitsType(mat::ElevationUnitsMeters);
    }

    Nearest_t Search(FakeNearestMap_t& script)
    {
        return Nearest_t(geo::Circle_t(NearestAt(0, 0), geo::Semidiff_t(1000)),
                         {Nearest_t::MapInfo_t(access.Add(script), true, true, true)}, 24, access);
    }
    NearestResultQueue_t& Near(FakeNearestMap_t& script)
    {
        Nearest_t nearest = Search(script);
        map::FindNear(nearest, NearestAt(0, 0), queue, mpl::Filter_t(), mpl::Filter_t(),
                      mpl::Filter_t());
        return queue;
    }
    std::vector<std::wstring> Names() const
    {
        std::vector<std::wstring> names;
        for (const map::NearestResultIntf_t* result : queue)
            names.push_back(result->Name());
        return names;
    }
    template <class Result_t> const Result_t* At(std::size_t i) const
    {
        return dynamic_cast<const Result_t*>(queue.at(i));
    }

    FakeNearestAccess_t access;
    NearestResultQueue_t queue;
};

// One line of each class, at increasing distances.
void AddLines(FakeNearestMap_t& s, const std::vector<std::pair<std::uint16_t, std::wstring>>& lines)
{
    std::uint32_t id = 10;
    for (const auto& [type, label] : lines)
    {
        s.lineRecords.push_back(map::test::LineRecord(id, id));
        s.lines[id] = map::test::LineOf(id, type);
        s.labels[id] = label;
        ++id;
    }
}

// Types 0x01 and 0x0a are roads of classes 1 and 9; 0x00, 0x07 and 0x0d are classes 0, 7
// and 12.
TEST_F(FindNear, ACrossingStandsForItsRoadsButNotForOtherLines)
{
    FakeNearestMap_t s;
    s.points = {{map::test::NearestPointOf(50, 0x2e), 3}};
    s.labels = {{50, L"CAFE"}, {1, L"MAIN ST"}, {2, L"OAK AVE"}};
    s.crossing = map::test::Crossing(5, {map::test::Road(1, map::test::gcLinesNone, {10, 0}),
                                         map::test::Road(2, {0, 10}, {0, -10})});
    AddLines(
        s,
        {{0x01, L"MAIN"}, {0x0a, L"NINE"}, {0x00, L"ZERO"}, {0x07, L"SEVEN"}, {0x0d, L"TWELVE"}});
    s.areas = {map::test::NearestArea(70, 0x03, 0)};
    Near(s);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"CAFE", L"MAIN ST and OAK AVE", L"ZERO",
                                                  L"SEVEN", L"TWELVE"}));

    const auto* crossing = At<map::MapIntersectionNearestResult_t>(1);
    ASSERT_NE(nullptr, crossing);
    EXPECT_FALSE(crossing->HasProperties());
    EXPECT_FALSE(crossing->HasImage());
    EXPECT_EQ(0xFFFFFFFFu, crossing->FeatureId());
    EXPECT_EQ(15, crossing->OmapId().bytes[8]);
    EXPECT_FALSE(crossing->Depth().IsKnown());
    EXPECT_DEATH(crossing->DisplayProperties(), "");
    EXPECT_DEATH(crossing->Image(), "");
    EXPECT_DEATH(crossing->Street(), "");

    const auto* seven = At<map::MapLineNearestResult_t>(3);
    ASSERT_NE(nullptr, seven);
    EXPECT_EQ(13u, seven->FeatureId());
    EXPECT_EQ(0x07, seven->Type());
    EXPECT_EQ(13, seven->NearestPosition().Value().Lat().Value());
    EXPECT_FALSE(seven->HasImage());
    EXPECT_FALSE(seven->HasExtendedInfo());
}

// Land contours 0x20, depth contours 0x23: the nearest of each (the earlier of equals)
// after every other line, land first; a depth contour without depth gives nothing.
TEST_F(FindNear, OnlyTheNearestContoursComeAndComeLast)
{
    FakeNearestMap_t s;
    AddLines(s, {{0x20, L""}, {0x20, L""}, {0x23, L""}, {0x23, L""}, {0x0d, L"PIER"}});
    s.heights = {{10, 100.0}, {11, 200.0}};
    s.depths = {{13, 5.0}};
    // Contour 10 lies further than contour 11; depth contour 12 has no depth.
    s.lineRecords[0].nrst_posn = scposn_type{300, 0};
    s.lineRecords[1].nrst_posn = scposn_type{100, 0};
    Near(s);
    ASSERT_EQ(3u, queue.size());
    EXPECT_EQ(L"PIER", queue[0]->Name());
    EXPECT_EQ(11u, At<map::MapLineNearestResult_t>(1)->FeatureId());
    EXPECT_EQ(200.0, queue[1]->Elevation().Value());
    EXPECT_EQ(13u, At<map::MapLineNearestResult_t>(2)->FeatureId());
    EXPECT_EQ(5.0, queue[2]->Depth().Value());

    // Equal distances keep the earlier contour.
    FakeNearestMap_t tie;
    AddLines(tie, {{0x20, L""}, {0x20, L""}});
    tie.heights = {{10, 100.0}, {11, 200.0}};
    tie.lineRecords[1].nrst_posn = tie.lineRecords[0].nrst_posn;
    queue.clear();
    Near(tie);
    ASSERT_EQ(1u, queue.size());
    EXPECT_EQ(10u, At<map::MapLineNearestResult_t>(0)->FeatureId());

    FakeNearestMap_t depthless;
    AddLines(depthless, {{0x23, L""}});
    queue.clear();
    Near(depthless);
    EXPECT_TRUE(queue.empty());
}

TEST_F(FindNear, AreasComeOnlyWhenNothingElseIsThereOrWasQueued)
{
    FakeNearestMap_t alone;
    alone.areas = {map::test::NearestArea(70, 0x03, 0)};
    alone.labels = {{70, L"TOWN"}};
    Near(alone);
    ASSERT_EQ(1u, queue.size());
    const auto* area = At<map::MapAreaNearestResult_t>(0);
    ASSERT_NE(nullptr, area);
    EXPECT_EQ(L"TOWN", area->Name());
    EXPECT_EQ(0x03, area->Type());
    EXPECT_EQ(70u, area->FeatureId());
    EXPECT_EQ(NearestAt(0, 0), area->NearestPosition().Value());

    // Something queued before the call keeps the areas out.
    Near(alone);
    EXPECT_EQ(1u, queue.size());

    FakeNearestMap_t withPoint = alone;
    withPoint.points = {{map::test::NearestPointOf(50, 0x2e), 3}};
    queue.clear();
    Near(withPoint);
    ASSERT_EQ(1u, queue.size());
    EXPECT_NE(nullptr, At<map::MapPointNearestResult_t>(0));

    // FindInArea gives the areas after the points, and no lines.
    AddLines(withPoint, {{0x0d, L"PIER"}});
    queue.clear();
    Nearest_t nearest = Search(withPoint);
    map::FindInArea(nearest, NearestAt(0, 0), queue, mpl::Filter_t(), mpl::Filter_t(),
                    mpl::Filter_t());
    ASSERT_EQ(2u, queue.size());
    EXPECT_NE(nullptr, At<map::MapPointNearestResult_t>(0));
    EXPECT_NE(nullptr, At<map::MapAreaNearestResult_t>(1));
}

TEST_F(FindNear, AnAddressIsNamedInFullAndReadsItsPlaceOnce)
{
    FakeNearestMap_t s;
    s.lineRecords = {map::test::LineRecord(1, 10, 0)};
    s.lineRecords[0].nrst_posn = scposn_type{44, 55};
    s.lines = {{1, map::test::LineOf(1, 0x06)}};
    MDB_nrst_adrs_type numbers{};
    numbers.side_a.number = 12;
    numbers.side_a.street_label = 99;
    s.addresses = {{1, numbers}};
    s.labels = {{99, L"MAIN ST"}};
    s.location = {L"-", L"Springfield", L"OR", L"97477", L"USA", L"555-0100"};
    Near(s);
    ASSERT_EQ(1u, queue.size());
    const auto* address = At<map::MapAddressNearestResult_t>(0);
    ASSERT_NE(nullptr, address);
    EXPECT_EQ(L"12 MAIN ST", address->Name());
    EXPECT_TRUE(address->HasProperties());
    EXPECT_TRUE(address->HasExtendedInfo());
    EXPECT_FALSE(address->Depth().IsKnown());
    EXPECT_FALSE(address->Elevation().IsKnown());
    EXPECT_EQ(0xFFFFFFFFu, address->FeatureId());
    EXPECT_EQ(0, address->Type());
    EXPECT_EQ(1, address->OmapId().bytes[8]);
    EXPECT_EQ(geo::Position_t(geo::Semicircle_t(44), geo::Semicircle_t(55)),
              address->NearestPosition().Value());
    EXPECT_DEATH(address->Image(), "");

    EXPECT_EQ(0, s.locationReads);
    s.failLocation = true;
    EXPECT_THROW(address->City(), mpl::MdbException_t);
    s.failLocation = false;
    EXPECT_EQ(L"12 MAIN ST", address->Street());
    EXPECT_EQ(L"Springfield", address->City());
    EXPECT_EQ(L"OR", address->State());
    EXPECT_EQ(L"97477", address->Zip());
    EXPECT_EQ(L"USA", address->Country());
    EXPECT_EQ(L"", address->Phone());
    EXPECT_EQ(2, s.locationReads);
    EXPECT_TRUE(address->PostalCodeIsBeforeCity());
}

// A failed reading is not tried again; a point without a record reads nothing.
TEST_F(FindNear, PointsReadTheirAddressOnceWhenTheyHaveARecord)
{
    FakeNearestMap_t s;
    mpl::Point_t shop = map::test::NearestPointOf(50, 0x2e);
    shop.main.info_offset = 8;
    shop.main.lat = 120;
    s.points = {{shop, 3}, {map::test::NearestPointOf(51, 0x2e), 4}};
    s.labels = {{50, L"SHOP"}, {51, L"KIOSK"}};
    s.location = {L"1 Main St", L"Springfield", L"OR", L"97477", L"USA", L"555-0100"};
    s.extendedKind = std::uint8_t{0};
    Near(s);
    ASSERT_EQ(2u, queue.size());
    const auto* withRecord = At<map::MapPointNearestResult_t>(0);
    const auto* without = At<map::MapPointNearestResult_t>(1);
    ASSERT_NE(nullptr, withRecord);
    ASSERT_NE(nullptr, without);
    EXPECT_EQ(120, withRecord->NearestPosition().Value().Lat().Value());
    EXPECT_EQ(50u, withRecord->FeatureId());
    EXPECT_EQ(0x2e, withRecord->Type());
    // Kind 20: the identifier of points 0x29 to 0x32.
    EXPECT_EQ(20, withRecord->OmapId().bytes[8]);
    // The shop's symbol of the default table.
    EXPECT_EQ(map::LookupDefaultSymbolImage(0x2e, 0), withRecord->ImageIndex());
    EXPECT_TRUE(withRecord->HasImage());

    EXPECT_TRUE(withRecord->HasExtendedInfo());
    EXPECT_EQ(L"1 Main St", withRecord->Street());
    EXPECT_EQ(L"555-0100", withRecord->Phone());
    EXPECT_EQ(L"USA", withRecord->Country());
    EXPECT_EQ(1, s.locationReads);

    EXPECT_FALSE(without->HasExtendedInfo());
    EXPECT_EQ(L"", without->Street());
    EXPECT_EQ(L"", without->City());
    EXPECT_EQ(1, s.locationReads);

    FakeNearestMap_t unreadable = s;
    unreadable.extendedKind.MakeUnknown();
    unreadable.locationReads = 0;
    queue.clear();
    Near(unreadable);
    const auto* failed = At<map::MapPointNearestResult_t>(0);
    EXPECT_EQ(L"", failed->Street());
    EXPECT_EQ(L"", failed->Zip());
    EXPECT_EQ(0, unreadable.locationReads);
}

TEST(NearestResults, ACrossingIsNamedByItsRoadsJoinedByAnd)
{
    map::test::NearestTestTree();
    const std::pair<std::vector<std::wstring>, std::wstring> cases[] = {
        {{}, L""},
        {{L"X"}, L"X"},
        {{L"X", L"Y"}, L"X and Y"},
        {{L"X", L"Y", L"Z"}, L"X and Y and Z"}};
    for (const auto& [names, name] : cases)
        EXPECT_EQ(
            name,
            map::MapIntersectionNearestResult_t(names, NearestAt(0, 0), MDB_omap_id_type()).Name());
}

// A point beyond the poles (a position the engine did not read) has no position.
TEST(NearestResults, APointNotReadHasNoPosition)
{
    map::test::NearestTestTree();
    mpl::Point_t point = map::test::NearestPointOf(1, 0x2e);
    point.main.lat = static_cast<std::int32_t>(0xBFFFFFFFu);
    const map::MapPointNearestResult_t result(map::test::OpenNearestTile(), L"P", point, {}, {},
                                              MDB_omap_id_type());
    EXPECT_FALSE(result.NearestPosition().IsKnown());
    EXPECT_FALSE(result.HasExtendedInfo());
}
} // namespace
