// Trip days: added after, before and at the end, removed and re-dated, with every later day
// renumbered and renamed; dates across a change of daylight saving; the basic stop.
#include "OFI/ofi_TripDays.h"

#include "MPL/databases/mpl_StandardStrategy.h"
#include "OFI/ofi_DayRoutes.h"
#include "OFI/ofi_Folder.h"
#include "OFI/ofi_TripDayList.h"
#include "OFI/ofi_TripHooks.h"
#include "OFI/tests/ofi_TestLibrary.h"
#include "TDB/tdb_ProductDir.h"
#include "TST/tst_TimeZone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using namespace ofi;
using namespace ofi::test;

// One trip with two hubs, so that the tests can check that day numbers run on from one hub into
// the next.
class TripDaysTest : public ::testing::Test, protected FilledGeographic_t
{
protected:
    TripDaysTest()
    {
        mpl::RegisterStandardStrategies();
        tdb::ProductDir_t::AllowNoMap(true);
        // The product directory outlives the single test, so the product is added only if an
        // earlier test has not done so.
        if (tdb::ProductDir().Products().count(0) == 0)
            tdb::ProductDir().AddProduct(tdb::Family_t(), tdb::NoMapProduct());
        // The hooks are set outside the fixture and would stay in place after it, which is why the
        // destructor sets them back to null.
        InstallTripDayHooks();
        // The trip comes first because its id is the parent of the hubs. The order of the hubs
        // matters as well: days of hub 2 are numbered after those of hub 1.
        trip = AddNamedFolder(library, L"Alps", gcAllData, Folder_t::eTrip);
        hub1 = AddNamedFolder(library, L"Hub 1", trip, Folder_t::eHub);
        hub2 = AddNamedFolder(library, L"Hub 2", trip, Folder_t::eHub);
    }
    ~TripDaysTest() override
    {
        SetRemoveTripDayListHelperHook(nullptr);
        SetAddStandardWaypointToDayHook(nullptr);
    }

    // Local times of the tests are UTC unless a test pins another zone.
    tst::PinnedTimeZone_t zone{"UTC0"};

    // Builds a day as the library would keep it, its name made from number and date by
    // TripDayName. The caller must pass numbers that continue the trip, as nothing is renumbered
    // here.
    std::int32_t Day(std::int32_t folder, std::uint32_t number,
                     const glo::Optional_t<glo::Time_t>& date = {})
    {
        const std::int32_t id = library.AddList(TripDayList_t(
            odb::Name_t(TripDayName(number, date)), odb::Name_t(L"Alps"), number, date, 6));
        // The list must have been added first, since the move works on its id. Index -1 puts it
        // behind the days already in the folder.
        library.MoveListToIndexInFolder(id, folder, -1);
        return id;
    }

    // "name:number" of the folder's days, in order.
    std::vector<std::wstring> Days(std::int32_t folder) const
    {
        // Name and number are both shown, so a day that was renumbered but not renamed, or the
        // reverse, is noticed.
        std::vector<std::wstring> days;
        for (const std::int32_t list : library.GetFolder(folder).ChildListIds())
        {
            // The cast to a reference throws std::bad_cast for a list that is no trip day. The
            // folder asked for must therefore hold trip days only; the plain list in the first
            // test is added after the last call for its hub.
            const auto& day = dynamic_cast<const TripDayList_t&>(*library.GetList(list));
            days.push_back(day.Name().Str() + L":" + std::to_wstring(day.DayNumber()));
        }
        return days;
    }

    using Names_t = std::vector<std::wstring>;

    Database_t library{geographic};
    std::int32_t trip = 0;
    std::int32_t hub1 = 0;
    std::int32_t hub2 = 0;
};

TEST_F(TripDaysTest, AddingAfterAndBeforeRenumbersEveryLaterDayAndRekeysItsRoute)
{
    const std::int32_t day1 = Day(hub1, 1);
    const std::int32_t day2 = Day(hub1, 2);
    const std::int32_t day3 = Day(hub2, 3);
    // Only day 3 gets a route. It lies in the other hub, so its new name proves that the
    // renumbering reaches routes beyond the hub where the day was added.
    AddRouteWaypointsToDay(library, {odb::RouteWaypoint_t(Key(L"A"), odb::Path_t())}, day3, {},
                           true);
    Settle(library);

    // The new day takes number 3 behind day 2, and the old day 3 in hub 2 moves up to 4, with its
    // name.
    const std::int32_t added = AddDayAfterDay(library, trip, hub1, day2);
    EXPECT_EQ(Days(hub1), (Names_t{L"Day 1:1", L"Day 2:2", L"Day 3:3"}));
    EXPECT_EQ(Days(hub2), (Names_t{L"Day 4:4"}));
    EXPECT_EQ(GetRouteIdForDay(library, day3).Value().Name(), L"Day 4");
    // The route's key in the database and the id held by the day have to change together; if only
    // one did, this lookup would find nothing.
    EXPECT_NE(geographic.rte_find(GetRouteIdForDay(library, day3).Value()), geographic.rte_end());
    EXPECT_EQ(dynamic_cast<const TripDayList_t&>(*library.GetList(added)).TripName().Str(),
              L"Alps");

    // Added before the first day, the new one becomes day 1 and all four existing days move up by
    // one, so hub 2 now holds day 5.
    AddDayBeforeDay(library, trip, hub1, day1);
    EXPECT_EQ(Days(hub1), (Names_t{L"Day 1:1", L"Day 2:2", L"Day 3:3", L"Day 4:4"}));
    EXPECT_EQ(Days(hub2), (Names_t{L"Day 5:5"}));
    EXPECT_EQ(AddDayAfterDay(library, trip, hub1, AddNamedList(library, L"Plain", hub1)), -1);
}

TEST_F(TripDaysTest, RemovingRenumbersDownAndAnEmptyHubGoes)
{
    const std::int32_t day1 = Day(hub1, 1);
    Day(hub1, 2);
    const std::int32_t day3 = Day(hub2, 3);
    Settle(library);
    // Day 2 becomes 1 and day 3 becomes 2, across the hub border. The list ids stay the same, so
    // day3 still names the list that is now called Day 2.
    RemoveDayFromHub(library, hub1, day1);
    EXPECT_EQ(Days(hub1), (Names_t{L"Day 1:1"}));
    EXPECT_EQ(Days(hub2), (Names_t{L"Day 2:2"}));
    // This was the only day of hub 2, so the folder itself leaves the trip. Hub 1 still has a day
    // and stays.
    RemoveDayFromHub(library, hub2, day3);
    const std::vector<std::int32_t> hubs = library.GetFolder(trip).ChildFolderIds();
    EXPECT_EQ(hubs, (std::vector<std::int32_t>{hub1}));
}

TEST_F(TripDaysTest, AddDaysWithoutALastDayChangesNothing)
{
    Day(hub2, 1);
    Settle(library);
    // Hub 1 is empty, so there is no day to continue from. The day in hub 2 is not used in its
    // place and keeps its number.
    AddDays(library, trip, hub1, 2);
    EXPECT_TRUE(Days(hub1).empty());
    EXPECT_EQ(Days(hub2), (Names_t{L"Day 1:1"}));
}

TEST_F(TripDaysTest, DatedDaysStayConsecutiveMidnightsAcrossTheAutumnChange)
{
    // Replaces the fixture's UTC. In this zone 27 October 2024 lasts 25 hours: midnight plus 86400
    // seconds is 23:00 of the same day, so dates have to be stepped by calendar day and not by a
    // fixed number of seconds.
    zone.Pin("Europe/Berlin");
    // The clocks go back in the night to 27 October 2024.
    const glo::Time_t first = glo::Time_t::MakeLocalTime(2024, 10, 26).GetMidnightLocal();
    Day(hub1, 1, first);
    const std::int32_t later =
        Day(hub2, 2, glo::Time_t::MakeLocalTime(2024, 10, 27).GetMidnightLocal());
    Settle(library);
    // Hub 1 ends with day 1 on the 26th, so the two new days fall on the 27th and 28th. The day in
    // hub 2 moves from number 2 to 4 and from the 27th to the 29th.
    AddDays(library, trip, hub1, 2);
    // Three lists of hub 1 and then the one of hub 2 give the trip in order: n from 0 to 3 stands
    // for days 1 to 4 on the 26th to the 29th.
    std::vector<std::int32_t> lists = library.GetFolder(hub1).ChildListIds();
    lists.push_back(later);
    std::vector<std::wstring> names;
    for (std::size_t n = 0; n < lists.size(); ++n)
    {
        const auto& day = dynamic_cast<const TripDayList_t&>(*library.GetList(lists[n]));
        SCOPED_TRACE(n);
        EXPECT_EQ(day.DayNumber(), n + 1);
        EXPECT_EQ(day.Date().Value().HourLocal(), 0);
        EXPECT_EQ(day.Date().Value().DayLocal(), 26 + n);
        // The name of a dated day is its local date, so a new date has to bring a new name with
        // it.
        EXPECT_EQ(day.Name().Str(), day.Date().Value().ToStringLocal(1, 0));
    }

    // Re-dated from the third day: the first is two days earlier.
    SetListDateAndPropagate(library, lists[2],
                            glo::Time_t::MakeLocalTime(2024, 10, 28).GetMidnightLocal(), trip);
    // The third day already lies on the 28th, so the others must work out to the dates they had.
    // Going back two days crosses the clock change: 48 hours before midnight of the 28th is 01:00
    // on the 26th, an hour off, which comparing the raw times would show.
    const auto& day1 = dynamic_cast<const TripDayList_t&>(*library.GetList(lists[0]));
    EXPECT_EQ(day1.Date().Value().Get(), first.Get());
    const auto& day4 = dynamic_cast<const TripDayList_t&>(*library.GetList(later));
    EXPECT_EQ(day4.Date().Value().DayLocal(), 29);
    EXPECT_EQ(day4.Date().Value().HourLocal(), 0);
}

TEST_F(TripDaysTest, TheDroppedWaypointBecomesAStopWithTheDefaultLayover)
{
    const std::int32_t day = Day(hub1, 1);
    Settle(library);
    const glo::Optional_t<std::int32_t> anyProfile;
    // Through the library's hook, as a waypoint dropped onto the day.
    AddStandardWaypointToDay(library, Key(L"A"), day, anyProfile, odb::RouteWaypoint_t::ViaPoint,
                             false);
    // This form takes an index before the profile. Index 0 puts B ahead of A, so the layover of A
    // is looked for at via 1 below.
    AddStandardWaypointToDay(library, Key(L"B"), day, 0ul, anyProfile, false);
    // Looked up only now because the day had no route until the first waypoint was added.
    const odb::Route_t& route = geographic.rte_find(GetRouteIdForDay(library, day).Value())->second;
    ASSERT_EQ(route.via_size(), 2u);
    EXPECT_EQ(route.Via(0)->WaypointId().Name(), L"B");
    // Neither call passes a layover; 1800 seconds, half an hour, is what a stop gets by itself.
    EXPECT_EQ(route.Via(1)->Layover().Value().Seconds(), 1800.0);
    EXPECT_TRUE(library.KeyIsInList(Key(L"B"), day));
}
TEST_F(TripDaysTest, ACompleteAdventureHasALaterMarkerOfTheSameAdventure)
{
    // Stores an adventure point and returns a via for it. The via carries just the key, and the
    // adventure's id is in the metadata of the stored waypoint, so the record must be in the
    // database before the route is examined. A null adventure leaves the metadata out.
    const auto marker = [this](const wchar_t* name, const char* adventure)
    {
        const odb::WaypointId_t id = Key(name, odb::WaypointType_t::AdventurePoint);
        odb::Waypoint_t waypoint(At(0, 0));
        if (adventure != nullptr)
            waypoint.AdventureMetadata(odb::AdventureMetadata_t(adventure, L"", L"", L"", 1));
        geographic.wpt_insert(id, waypoint);
        return odb::RouteWaypoint_t(id, odb::Path_t());
    };
    odb::Route_t route;
    for (const odb::RouteWaypoint_t& via :
         {marker(L"Start", "a1"), odb::RouteWaypoint_t(Key(L"A"), odb::Path_t()),
          marker(L"Other", "b2"), marker(L"End", "a1"), marker(L"Bare", nullptr)})
        route.push_back(via, odb::Path_t());
    const odb::Route_t& stops = route;
    std::vector<bool> starts;
    for (auto via = stops.via_begin(); via != stops.via_end(); ++via)
        starts.push_back(IsStartOfCompleteAdventure(library, via, stops));
    // Start is true because End, further on, has the same id a1. A is a plain waypoint, Other has
    // no partner for b2, End has its partner only before it, and Bare has no metadata to compare.
    EXPECT_EQ(starts, (std::vector<bool>{true, false, false, false, false}));
    // The end position is a permitted argument and gives false, so it has to be recognised before
    // the via is read.
    EXPECT_FALSE(IsStartOfCompleteAdventure(library, stops.via_end(), stops));
}
} // namespace
