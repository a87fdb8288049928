// Day routes: made on the first stop, stops put by index, appended or handed over to the next
// day, inherited profiles, removal, the daily start time in zones east and west of UTC, and
// routes from one waypoint to another.
#include "OFI/ofi_DayRoutes.h"

#include "ADV/adv_RouteRegeneration.h"
#include "ART/art_DirectRouter.h"
#include "ART/art_RouteAborted.h"
#include "MPL/databases/mpl_StandardStrategy.h"
#include "OFI/ofi_Folder.h"
#include "OFI/ofi_TripDayList.h"
#include "OFI/tests/ofi_TestLibrary.h"
#include "OFI/tests/ofi_TestRouter.h"
#include "TDB/tdb_ProductDir.h"
#include "TST/tst_TimeZone.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace ofi;
using namespace ofi::test;

class DayRoutesTest : public ::testing::Test, protected FilledGeographic_t
{
protected:
    DayRoutesTest()
    {
        // As the application does at start-up.
        mpl::RegisterStandardStrategies();
        // No maps: the router keeps straight legs.
        tdb::ProductDir_t::AllowNoMap(true);
        if (tdb::ProductDir().Products().count(0) == 0)
            tdb::ProductDir().AddProduct(tdb::Family_t(), tdb::NoMapProduct());
        trip = AddNamedFolder(library, L"Alps", gcAllData, Folder_t::eTrip);
        day1 = Day(L"Day 1", 1, trip);
        day2 = Day(L"Day 2", 2, trip);
        Settle(library);
    }

    std::int32_t Day(const std::wstring& name, std::uint32_t number, std::int32_t folder)
    {
        const std::int32_t id =
            library.AddList(TripDayList_t(odb::Name_t(name), odb::Name_t(L"Alps"), number, {}, 6));
        library.MoveListToIndexInFolder(id, folder, -1);
        return id;
    }

    static std::vector<odb::RouteWaypoint_t> Vias(std::initializer_list<const wchar_t*> names)
    {
        std::vector<odb::RouteWaypoint_t> vias;
        for (const wchar_t* name : names)
            vias.emplace_back(Key(name), odb::Path_t());
        return vias;
    }

    const odb::Route_t& RouteOf(std::int32_t day) const
    {
        const auto id = GetRouteIdForDay(library, day);
        EXPECT_TRUE(id.IsKnown());
        const auto stored = geographic.rte_find(id.Value());
        EXPECT_NE(stored, geographic.rte_end());
        return stored->second;
    }

    std::wstring Names(std::int32_t day) const { return Names(RouteOf(day)); }

    static std::wstring Names(const odb::Route_t& route)
    {
        std::wstring names;
        for (auto via = route.via_begin(); via != route.via_end(); ++via)
            names += via->WaypointId().Name();
        return names;
    }

    Database_t library{geographic};
    std::int32_t trip = 0;
    std::int32_t day1 = 0;
    std::int32_t day2 = 0;
};

TEST_F(DayRoutesTest, TheFirstStopMakesANamedRouteWithTheDailyStartTime)
{
    const tst::PinnedTimeZone_t zone("UTC0");
    // The name is taken: the day's route is numbered.
    odb::RouteId_t taken(odb::Name_t(L"Alps - Day 1"), false);
    geographic.rte_insert_noAutoname(taken, odb::test::Through(geographic, {Key(L"E")}));
    EXPECT_FALSE(GetRouteIdForDay(library, day1).IsKnown());

    AddRouteWaypointsToDay(library, Vias({L"A"}), day1, {}, false);
    const auto id = GetRouteIdForDay(library, day1);
    ASSERT_TRUE(id.IsKnown());
    EXPECT_NE(id.Value().Name(), L"Alps - Day 1");
    EXPECT_EQ(id.Value().Name().rfind(L"Alps - Day 1", 0), 0u);
    EXPECT_FALSE(id.Value().AutoName());
    EXPECT_TRUE(library.KeyIsInList(id.Value(), day1));
    EXPECT_TRUE(library.KeyIsInList(Key(L"A"), day1));
    const odb::Route_t& route = RouteOf(day1);
    EXPECT_EQ(route.ProfileId(), 6);
    ASSERT_TRUE(route.DefaultStartTime().IsKnown());
    EXPECT_EQ(route.DefaultStartTime().Value().Get(),
              GetDailyStartTime(library, Key(L"A"), day1).Get());
    EXPECT_EQ(route.DefaultStartTime().Value().HourUtc(), 9);
    // A shaping point is no stop of the list.
    std::vector<odb::RouteWaypoint_t> shaping = Vias({L"B"});
    shaping[0].ViaType(odb::RouteWaypoint_t::ShapingPoint);
    AddRouteWaypointsToDay(library, shaping, day1, {}, true);
    EXPECT_EQ(Names(day1), L"AB");
    EXPECT_FALSE(library.KeyIsInList(Key(L"B"), day1));
    // Nothing to add changes nothing.
    AddRouteWaypointsToDay(library, {}, day2, {}, false);
    EXPECT_FALSE(GetRouteIdForDay(library, day2).IsKnown());
}

TEST_F(DayRoutesTest, IndexPlainAndHandOverAppends)
{
    AddRouteWaypointsToDay(library, Vias({L"B", L"C"}), day2, {}, true);
    // Day 1 holds only the hand-over point: it then starts and ends there.
    AddRouteWaypointsToDay(library, Vias({L"B"}), day1, {}, true);
    AddRouteWaypointsToDay(library, Vias({L"D"}), day1, {}, false);
    EXPECT_EQ(Names(day1), L"BDB");
    AddRouteWaypointsToDay(library, Vias({L"E", L"F"}), day1, {}, false);
    EXPECT_EQ(Names(day1), L"BDEFB");
    // By itinerary index, and past the last stop at the end.
    AddRouteWaypointsToDay(library, Vias({L"A"}), day1, 1ul, false);
    EXPECT_EQ(Names(day1), L"BADEFB");
    AddRouteWaypointsToDay(library, Vias({L"C"}), day1, 99ul, false);
    EXPECT_EQ(Names(day1), L"BADEFBC");
    // Plain appends ignore the hand-over; a next day starting elsewhere is no hand-over.
    AddRouteWaypointsToDay(library, Vias({L"D"}), day2, {}, false);
    EXPECT_EQ(Names(day2), L"BCD");
    AddRouteWaypointsToDay(library, Vias({L"A"}), day1, {}, true);
    EXPECT_EQ(Names(day1), L"BADEFBCA");
}

TEST_F(DayRoutesTest, TheNextDayMayLieInTheFollowingHub)
{
    const std::int32_t hub = AddNamedFolder(library, L"Hub", gcAllData, Folder_t::eHub);
    const std::int32_t later = Day(L"Day 3", 3, hub);
    AddRouteWaypointsToDay(library, Vias({L"C", L"D"}), later, {}, true);
    const std::int32_t last = Day(L"Last", 9, trip);
    AddRouteWaypointsToDay(library, Vias({L"A", L"C"}), last, {}, true);
    // Trips and hubs side by side in the root.
    AddRouteWaypointsToDay(library, Vias({L"B"}), last, {}, false);
    EXPECT_EQ(Names(last), L"ABC");
}

TEST_F(DayRoutesTest, NewViasInheritTheProfileOfTheViaTheyGoBefore)
{
    std::vector<odb::RouteWaypoint_t> flight = Vias({L"A", L"B"});
    flight[1].ProfileId(9);
    AddRouteWaypointsToDay(library, flight, day1, {}, true);
    std::vector<odb::RouteWaypoint_t> added = Vias({L"C", L"D"});
    added[1].ProfileId(3);
    AddRouteWaypointsToDay(library, added, day1, 1ul, false);
    const odb::Route_t& route = RouteOf(day1);
    ASSERT_EQ(Names(day1), L"ACDB");
    EXPECT_EQ(route.Via(1)->ProfileId().Value(), 9);
    EXPECT_EQ(route.Via(2)->ProfileId().Value(), 3);
    // At the end: the last via's profile.
    AddRouteWaypointsToDay(library, Vias({L"E"}), day1, {}, true);
    EXPECT_EQ(RouteOf(day1).Via(4)->ProfileId().Value(), 9);
}

TEST_F(DayRoutesTest, RemovingTheLastViaErasesTheRoute)
{
    AddRouteWaypointsToDay(library, Vias({L"A", L"B"}), day1, {}, true);
    const odb::RouteId_t id = GetRouteIdForDay(library, day1).Value();
    odb::Route_t route = RouteOf(day1);
    RemoveWaypointFromRoute(route.via_end(), id, route, geographic, true);
    EXPECT_EQ(route.via_size(), 2u);
    RemoveWaypointFromRoute(route.via_begin(), id, route, geographic, true);
    EXPECT_EQ(Names(day1), L"B");
    RemoveWaypointFromRoute(route.via_begin(), id, route, geographic, false);
    EXPECT_EQ(geographic.rte_find(id), geographic.rte_end());
}

TEST_F(DayRoutesTest, TheDailyStartIsNineOClockLocalAtTheStop)
{
    struct Case_t
    {
        const char* zone;
        long utcOfStart;
        std::uint16_t month, day;
    };
    // 09:00 local: 5 March 2024; in Berlin the days the clocks go back and forward. The days
    // are dated at their local midnight, as the trip planner dates them.
    for (const Case_t& c : {Case_t{"AEST-10", 1709593200L, 3, 5}, Case_t{"MST7", 1709654400L, 3, 5},
                            Case_t{"Europe/Berlin", 1730016000L, 10, 27},
                            Case_t{"Europe/Berlin", 1711868400L, 3, 31}})
    {
        SCOPED_TRACE(c.zone);
        const tst::PinnedTimeZone_t zone(c.zone);
        const std::int32_t dated =
            library.AddList(TripDayList_t(odb::Name_t(L"Dated"), odb::Name_t(L"Alps"), 4,
                                          glo::Time_t::MakeLocalTime(2024, c.month, c.day, 0, 0, 0),
                                          TripDayList_t::gcDefaultRouteProfile));
        EXPECT_EQ(GetDailyStartTime(library, Key(L"A"), dated).Get(), c.utcOfStart);

        // An undated day n: n days from now.
        const glo::Time_t now;
        const glo::Time_t start = GetDailyStartTime(library, Key(L"A"), day2);
        const std::tm expected = now.DayUtc(now.DayUtc() + 2).Local();
        EXPECT_EQ(start.HourLocal(), 9);
        EXPECT_EQ(start.MinuteLocal(), 0);
        EXPECT_EQ(start.DayLocal(), expected.tm_mday);
    }
}

// Builds the legs straight, then reports the user's cancel.
class CancelledRouter_t : public art::DirectRouter_t
{
public:
    using art::DirectRouter_t::DirectRouter_t;
    void regenerate() override
    {
        art::DirectRouter_t::regenerate();
        throw art::RouteAborted_t(__FILE__, __LINE__);
    }
};

TEST_F(DayRoutesTest, CalcRouteRoutesTheLegAndPassesACancelOn)
{
    geo::Position_t east;
    east.LonDegrees(2);
    geographic.wpt_insert(Key(L"East"), odb::Waypoint_t(east));
    {
        const SteadyRouting_t routing;
        odb::Route_t route;
        CalcRoute(Key(L"A"), Key(L"East"), 3, route, geographic);
        ASSERT_EQ(route.via_size(), 2u);
        EXPECT_EQ(route.Via(0)->WaypointId().Name(), L"A");
        EXPECT_EQ(route.Via(1)->WaypointId().Name(), L"East");
        EXPECT_FALSE(route.Via(1)->ProfileId().IsKnown());
        EXPECT_EQ(route.ProfileId(), 3);
        // Two degrees: twenty route points of six minutes.
        EXPECT_EQ(route.total_size(), 22u);
        EXPECT_DOUBLE_EQ(route.TravelTime().Seconds(), 7200.0);

        // The new via takes the profile of the via before it.
        odb::Route_t onward;
        onward.push_back(odb::RouteWaypoint_t(Key(L"B"), odb::Path_t()), odb::Path_t());
        onward.Via(0)->ProfileId(glo::Optional_t<std::int32_t>(9));
        CalcRoute(Key(L"A"), Key(L"East"), 3, onward, geographic);
        EXPECT_EQ(Names(onward), L"ABEast");
        EXPECT_EQ(onward.Via(2)->ProfileId().Value(), 9);
    }
    const adv::RouterFactory_t before =
        adv::SetRouterFactory([](odb::Route_t& route, odb::Database_t& database)
                              { return std::make_unique<CancelledRouter_t>(route, database); });
    odb::Route_t route;
    EXPECT_THROW(CalcRoute(Key(L"A"), Key(L"B"), 1, route, geographic), art::RouteAborted_t);
    // A recalculation keeps the route as far as it was built.
    RecalcRoute(route, geographic);
    EXPECT_EQ(route.via_size(), 2u);
    adv::SetRouterFactory(before);
}
} // namespace
