// Trip days: their stream form by version, and the stops of a day's route.
#include "OFI/ofi_TripDayList.h"

#include "OFI/ofi_TripData.h"
#include "OFI/tests/ofi_TestLibrary.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace ofi;
using namespace ofi::test;
using Bytes_t = std::vector<unsigned char>;

// The common subject of both suites in this file: number 1, a date, profile 4 and no route id, so
// a test that needs a route has to set one itself.
TripDayList_t Day()
{
    return TripDayList_t(odb::Name_t(L"Alps - Day 1"), odb::Name_t(L"Alps"), 1,
                         glo::Time_t(1600000000L), 4);
}

TEST(TripDayStream, WrittenByTheTableAndReadBack)
{
    // Fresh from Day() it has no route id, which gives the shorter of the two forms compared
    // below.
    TripDayList_t day = Day();
    // No route: the flag 0, the date, the number and the profile.
    EXPECT_EQ(Written(day, 182), Join({Bytes_t{0}, Bytes_t{1}, I32(1600000000), I32(1), I32(4)}));
    day.RouteId(Named(L"Day 1"));
    // With a route the leading flag is 1 and the route's name and one more byte come before the
    // date. That byte belongs to the route part: version 171, which holds nothing but the route,
    // has it too. The tail from the date flag on is the same as without a route.
    const Bytes_t withRoute =
        Join({Bytes_t{1}, Text("Day 1"), Bytes_t{0}, Bytes_t{1}, I32(1600000000), I32(1), I32(4)});
    EXPECT_EQ(Written(day, 182), withRoute);

    // Day number, date and profile start out different from those in the stream (0, unknown and 1
    // against 1, a date and 4), so the values checked below can only have come from reading.
    TripDayList_t read(odb::Name_t(L"Other"), odb::Name_t(L"Trip"), 0, {}, 1);
    ASSERT_TRUE(ReadFrom(read, withRoute, 182));
    ASSERT_TRUE(read.RouteId().IsKnown());
    EXPECT_EQ(read.RouteId().Value().Name(), L"Day 1");
    EXPECT_EQ(read.Date().Value(), glo::Time_t(1600000000L));
    EXPECT_EQ(read.DayNumber(), 1u);
    EXPECT_EQ(read.RouteProfile(), 4);
    // The trip name is no part of the stream form.
    EXPECT_EQ(read.TripName().Str(), L"Trip");
}

TEST(TripDayStream, DataVersion171HoldsOnlyTheRoute)
{
    // Number 5, date 100 and profile 3 have no counterpart in the 171 stream and must come through
    // both reads untouched.
    TripDayList_t read(odb::Name_t(L"Day"), odb::Name_t(L"Trip"), 5, glo::Time_t(100L), 3);
    ASSERT_TRUE(ReadFrom(read, Join({Bytes_t{1}, Text("R"), Bytes_t{0}}), 171));
    EXPECT_EQ(read.RouteId().Value().Name(), L"R");
    EXPECT_EQ(read.DayNumber(), 5u);
    EXPECT_EQ(read.Date().Value(), glo::Time_t(100L));
    EXPECT_EQ(read.RouteProfile(), 3);

    // A day without a route keeps the route id it had.
    ASSERT_TRUE(ReadFrom(read, Bytes_t{0}, 171));
    EXPECT_EQ(read.RouteId().Value().Name(), L"R");
}

TEST(TripDataStream, WrittenByTheTableUnderBothHeaderVersions)
{
    const TripData_t trip(2, glo::TimeSpan_t(3600.0), false, {});
    // Day count, length and flag: 4 + 8 + 1 = 13 bytes that start the record. The length is a
    // double, low byte first.
    const Bytes_t fields = Join({I32(2), Bytes_t{0, 0, 0, 0, 0, 0x20, 0xAC, 0x40}, Bytes_t{0}});
    EXPECT_EQ(Written(trip, 182), Join({fields, Bytes_t{0}}));
    const Bytes_t old = Written(trip, 182, 101);
    // Under header version 101 the record is 13 + 1 + 4 = 18 bytes, four more than under the
    // default header. Only the size is checked here; the content is checked by reading it back.
    EXPECT_EQ(old.size(), fields.size() + 1 + 4);

    // Each field differs from those of trip, so the comparison of the whole records fails if the
    // read leaves one out.
    TripData_t read(9, glo::TimeSpan_t(1.0), true, glo::Time_t(5L));
    ASSERT_TRUE(ReadFrom(read, old, 182, 101));
    EXPECT_TRUE(read == trip);
    // Cut short: the record stays as it was.
    TripData_t kept(9, glo::TimeSpan_t(1.0), true, glo::Time_t(5L));
    // Two bytes less cut into the last four, so a complete day count of 2 is still in the stream.
    // That kept stays at 9 shows that a failed read hands over nothing, not even fields it could
    // read.
    EXPECT_FALSE(ReadFrom(kept, Bytes_t(old.begin(), old.end() - 2), 182, 101));
    EXPECT_EQ(kept.DayCount(), 9u);
}

class ItineraryTest : public ::testing::Test
{
protected:
    ItineraryTest()
    {
        odb::test::AddRow(db);
        // All three lie at one position; the tests depend on type and order, not on place. The
        // type is part of the key, so p, q and r below must be made with the same type to name
        // these records.
        for (const wchar_t* name : {L"P", L"Q", L"R"})
            db.wpt_insert(Key(name, odb::WaypointType_t::AdventurePoint),
                          odb::Waypoint_t(At(500, 500)));
    }

    // A route through the vias (name, shaping) stored as the day's route.
    void Route(const std::vector<std::pair<odb::WaypointId_t, bool>>& vias)
    {
        odb::Route_t route;
        for (const auto& [id, shaping] : vias)
        {
            odb::RouteWaypoint_t via(id, odb::Path_t());
            // Set before the via is pushed into the route. A via without this call keeps the
            // default kind, which counts as a stop.
            if (shaping)
                via.ViaType(odb::RouteWaypoint_t::ShapingPoint);
            route.push_back(via, odb::Path_t());
        }
        // The day refers to its route by id alone, so the record must be stored under the very
        // name that is set on the day in the next step.
        db.rte_insert_noAutoname(Named(L"Day"), route);
        day.RouteId(Named(L"Day"));
    }

    // The second half of an itinerary is the zero-based indexes of the vias that count as stops;
    // the first half, the route id, is checked directly in the tests.
    std::vector<unsigned> Stops() const { return day.Itinerary(db).second; }

    odb::Database_t db{odb::Name_t(L"Trip"), 32};
    TripDayList_t day = Day();
    const odb::WaypointId_t a = Key(L"A");
    const odb::WaypointId_t b = Key(L"B");
    const odb::WaypointId_t p = Key(L"P", odb::WaypointType_t::AdventurePoint);
    const odb::WaypointId_t q = Key(L"Q", odb::WaypointType_t::AdventurePoint);
    const odb::WaypointId_t r = Key(L"R", odb::WaypointType_t::AdventurePoint);
};

TEST_F(ItineraryTest, WithoutARouteOrItsRecordThereIsNoItinerary)
{
    EXPECT_EQ(day.Itinerary(db).first.Name(), L"");
    EXPECT_TRUE(Stops().empty());
    // An id is now set, but the database has no record for it. The result must be the same as
    // without an id: an empty name and no stops.
    day.RouteId(Named(L"Gone"));
    EXPECT_EQ(day.Itinerary(db).first.Name(), L"");
    EXPECT_TRUE(Stops().empty());
}

TEST_F(ItineraryTest, AdventurePointsAlternateOverTheWholeRoute)
{
    Route({{a, false}, {p, false}, {q, false}, {b, false}});
    EXPECT_EQ(day.Itinerary(db).first.Name(), L"Day");
    // p at 1 is the first adventure point and counts, q at 2 is the second and is skipped, and the
    // plain waypoints at 0 and 3 count.
    EXPECT_EQ(Stops(), (std::vector<unsigned>{0, 1, 3}));
}

TEST_F(ItineraryTest, TheSecondAdventurePointIsSkippedWhateverLiesBetween)
{
    Route({{p, false}, {a, false}, {q, false}});
    // The plain stop between p and q does not restart the alternation, so q at 2 is still the
    // second adventure point and drops out.
    EXPECT_EQ(Stops(), (std::vector<unsigned>{0, 1}));
}

TEST_F(ItineraryTest, ShapingPointsAreNoStopsButAdventurePointsIgnoreTheirKind)
{
    Route({{a, false}, {b, true}, {p, true}, {q, false}, {r, false}});
    // b at 1 drops out as a shaping point. p at 2 counts although it is one too, being the first
    // adventure point; q at 3 is the second and is skipped; r at 4 is the third and counts again.
    EXPECT_EQ(Stops(), (std::vector<unsigned>{0, 2, 4}));
}
} // namespace
