// Trips and hubs: making a trip, hubs with travel and return days split at the daily travel
// time, later hubs going on from the last one, places of lodging, spare days, flying hubs,
// removal and the questions about hubs; each action one undo step. Routes come from a router
// with one degree an hour along the equator; the daily travel time is four hours.
#include "OFI/ofi_Trips.h"

#include "GLO/glo_Exception.h"
#include "GUI/gui_AlertPresenter.h"
#include "MPL/databases/mpl_StandardStrategy.h"
#include "ODB/core/odb_ExtFeatureId.h"
#include "ODB/database/tests/odb_TestRoutes.h"
#include "ODB/maps/odb_MapIds.h"
#include "OFI/ofi_DayRoutes.h"
#include "OFI/ofi_Folder.h"
#include "OFI/ofi_TripData.h"
#include "OFI/ofi_TripDayList.h"
#include "OFI/ofi_TripDays.h"
#include "OFI/ofi_TripHooks.h"
#include "OFI/tests/ofi_TestLibrary.h"
#include "OFI/tests/ofi_TestRouter.h"
#include "OFI/tests/ofi_TreeSnapshot.h"
#include "TDB/tdb_ProductDir.h"
#include "TST/tst_TimeZone.h"
#include "USG/tests/usg_TestDatabase.h"
#include "USG/usg_AppUsageReportController.h"
#include "USG/usg_Settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace ofi;
using namespace ofi::test;
using Texts_t = std::vector<std::wstring>;

// At one degree an hour this is about four degrees of longitude a day, so the expected ends of day
// lie near 4 and 8 on the way from 0 to 10.
const glo::TimeSpan_t gcFourHours(4 * 3600.0);

// Answers the boxes in turn (1 the default button: OK or Yes; 0 the other: No), then with
// the default, and keeps their texts.
class Answerer_t : public gui::AlertPresenterIntf_t
{
public:
    // The text is kept before an answer is chosen, so a test can check which boxes came up even
    // when it queued no answers.
    int RunAlert(const gui::AlertContent_t& content) override
    {
        texts.push_back(content.text);
        if (answers.empty())
            return 1;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // A timed box takes nothing from the queue, so it cannot shift the answers meant for the boxes
    // that follow.
    int RunTimed(const gui::AlertContent_t& content, double) override
    {
        texts.push_back(content.text);
        return 0;
    }

    std::deque<int> answers;
    Texts_t texts;
};

// The geographic data comes from a base class and is therefore built before the library member
// that refers to it. Each test gets its own waypoints, library and answerer, while the hooks and
// the alert presenter are global and have to be taken back at the end.
class TripsTest : public usg::test::UsageDatabaseTest, protected FilledGeographic_t
{
protected:
    TripsTest()
    {
        mpl::RegisterStandardStrategies();
        tdb::ProductDir_t::AllowNoMap(true);
        // The product directory outlives a single test, so the product is added only when no
        // earlier test has done so.
        if (tdb::ProductDir().Products().count(0) == 0)
            tdb::ProductDir().AddProduct(tdb::Family_t(), tdb::NoMapProduct());
        InstallTripDayHooks();
        // The presenter is a global pointer to a member of this fixture; the destructor clears it
        // before the member goes.
        gui::SetAlertPresenter(&answerer);
        // Both switches are on before a test acts, because the tests count on finding their events
        // through Usage().
        usg::AppUsageReportController()->SetAllowAppAnalytics(true);
        usg::AppAnalyticsReg().Set(true);
        // The second number is the longitude and, at one degree an hour, also the hours from Home:
        // X is ten hours away, and Y five hours beyond X. Changing one of these moves the day
        // splits expected in many tests. Inn alone carries a feature class, which the lodging test
        // needs.
        Place(L"Home", 0);
        Place(L"Near", 3);
        Place(L"Inn", 5, 43);
        Place(L"X", 10);
        Place(L"Y", 15);
        Settle(library);
    }
    ~TripsTest() override
    {
        // Without these resets, a later test in the same process could reach an answerer that is
        // already destroyed, or hooks it did not install.
        gui::SetAlertPresenter(nullptr);
        SetRemoveTripDayListHelperHook(nullptr);
        SetAddStandardWaypointToDayHook(nullptr);
    }

    // Local times of the tests are UTC unless a test pins another zone.
    tst::PinnedTimeZone_t zone{"UTC0"};

    // A user waypoint on the equator.
    void Place(const std::wstring& name, double east, std::uint16_t featureClass = 0)
    {
        // Only the longitude is set; the latitude keeps its default.
        geo::Position_t position;
        position.LonDegrees(east);
        odb::Waypoint_t waypoint(position);
        // A point picked from a map: its map ids carry the feature class.
        if (featureClass != 0)
            waypoint.DestinationMapIds(odb::MapIds_t(featureClass, 0, 0x100, odb::MapIds_t::gcNone,
                                                     7, odb::ExtFeatureId_t()));
        geographic.wpt_insert(Key(name), waypoint);
    }

    std::int32_t Trip(bool roundTrip, const glo::Optional_t<glo::Time_t>& start = {},
                      std::uint32_t days = 10)
    {
        // The new trip is settled at once, so that an undo step measured afterwards holds only the
        // action under test and not the making of the trip.
        const std::int32_t trip = CreateTrip(library, L"Lake", days, gcFourHours, roundTrip, start);
        Settle(library);
        return trip;
    }

    // "<type> <name>" of the trip's folders.
    Texts_t Folders(std::int32_t trip) const
    {
        // The number in front is the raw folder type: 2 is a hub and 3 a travel folder, so "3 Home
        // To X" is the way there and "2 X" the stay.
        Texts_t folders;
        for (const std::int32_t id : library.GetFolder(trip).ChildFolderIds())
        {
            const Folder_t& folder = library.GetFolder(id);
            folders.push_back(std::to_wstring(folder.FolderType()) + L" " + folder.Name().Str());
        }
        return folders;
    }

    std::int32_t Folder(std::int32_t trip, std::size_t index) const
    {
        // An index past the last folder throws and fails the test, so a missing folder cannot lead
        // to reading another one.
        return library.GetFolder(trip).ChildFolderIds().at(index);
    }

    const TripDayList_t& DayOf(std::int32_t list) const
    {
        // The cast to a reference throws if the list is not a trip day, so the helpers built on it
        // also check the kind of the list.
        return dynamic_cast<const TripDayList_t&>(*library.GetList(list));
    }

    // "<number> <name>" of the folder's days.
    Texts_t Days(std::int32_t folder) const
    {
        Texts_t days;
        for (const std::int32_t list : library.GetFolder(folder).ChildListIds())
            days.push_back(std::to_wstring(DayOf(list).DayNumber()) + L" " +
                           DayOf(list).Name().Str());
        return days;
    }

    // The stops of each day of the folder, comma-separated; an end of day as "@<degrees east>".
    Texts_t Stops(std::int32_t folder) const
    {
        // A day without a route still gives an entry, an empty one, so positions in the result
        // match the days of the folder. Three days with a route on the first alone give {"Home,X",
        // "", ""}.
        Texts_t stops;
        for (const std::int32_t list : library.GetFolder(folder).ChildListIds())
        {
            std::wostringstream out;
            const auto id = GetRouteIdForDay(library, list);
            if (id.IsKnown())
            {
                const odb::Route_t& route = geographic.rte_find(id.Value())->second;
                for (auto via = route.via_begin(); via != route.via_end(); ++via)
                {
                    if (via != route.via_begin())
                        out << L",";
                    const odb::WaypointId_t& waypoint = via->WaypointId();
                    // Ends of day are told apart by their waypoint type and shown by position, as
                    // their names depend on the base map. The longitude is rounded to a tenth:
                    // 4.06 becomes 40.6, then 41, and is written as @4.1.
                    if (waypoint.Type().Value() != odb::WaypointType_t::Reserved19)
                        out << waypoint.Name();
                    else
                        out << L"@"
                            << std::round(
                                   geographic.wpt_find(waypoint)->second.Position().LonDegrees() *
                                   10) /
                                   10;
                }
            }
            stops.push_back(out.str());
        }
        return stops;
    }

    const odb::Route_t& RouteOf(std::int32_t list) const
    {
        // Use this only for a day that has a route. The result refers to the stored route itself,
        // so copy it before making changes.
        return geographic.rte_find(GetRouteIdForDay(library, list).Value())->second;
    }

    // The action is one undo step: undone, the library is as before; redone, as after.
    void ExpectOneUndoStep(const std::function<void()>& action)
    {
        // Snapshots are compared instead of single fields, so a change left behind anywhere the
        // snapshot covers is noticed. Settle the library before calling this; changes still open
        // from the setup would be undone together with the action.
        const std::wstring before = Snapshot(library);
        action();
        const std::wstring after = Snapshot(library);
        // Closes the step, so that the one Undo below has to take back the whole action. An action
        // that closed a step of its own midway would be only partly undone and fail the first
        // comparison.
        library.TransactionComplete();
        library.Undo();
        EXPECT_EQ(Snapshot(library), before);
        // Redo also leaves the action done, so the test can go on checking its results.
        library.Redo();
        EXPECT_EQ(Snapshot(library), after);
        library.ClearUndoJournal();
    }

    // The details of the usage events of the name, ";"-separated.
    static std::wstring Usage(const std::string& event)
    {
        // Events pass through a queue before they reach the database, so it is started and given
        // up to ten seconds to drain; reading earlier could miss the latest ones.
        usg::QueryQueueManager().Start();
        EXPECT_TRUE(usg::QueryQueueManager().WaitUntilEmpty(std::chrono::steady_clock::now() +
                                                            std::chrono::seconds(10)));
        // No database file means that nothing has been recorded, which counts as no events and not
        // as an error.
        if (!std::filesystem::exists(File()))
            return L"";
        // Over no rows group_concat yields null, which Scalar reports as "<null>"; the last line
        // turns that into an empty text.
        const std::wstring found = Scalar("select group_concat(event_info, ';') from usage_history "
                                          "where event_name='" +
                                          event + "'");
        return found == L"<null>" ? L"" : found;
    }

    static std::wstring DayName(std::uint32_t number, const glo::Time_t& first, int offset)
    {
        // Number and offset are separate because a day's number need not match its distance from
        // the start: day 7 may fall on the first date. Number 2 with offset 1 from 5 March gives
        // the name of day 2 on 6 March.
        return std::to_wstring(number) + L" " +
               TripDayName(number, first.DayLocal(first.DayLocal() + offset));
    }

    odb::test::FakeProfiles_t profiles;
    SteadyRouting_t routing;
    Answerer_t answerer;
    Database_t library{geographic};
};

// The boxes are compared word for word, including the space at the end. This text is expected for
// the first hub of a trip, the next one for a hub added to a trip that already has some.
const std::wstring gcLonger = L"This trip will take longer than you originally specified. ";
const std::wstring gcMadeLonger =
    L"Adding this hub has made the trip longer than you originally specified. ";

TEST_F(TripsTest, TripsAreUniquelyNamedFoldersWithTheirRecordAndUsage)
{
    const glo::Time_t afternoon(1709652600L); // 5 March 2024, 15:30 UTC
    std::int32_t first = 0;
    ExpectOneUndoStep([&]
                      { first = CreateTrip(library, L"Lake", 5, gcFourHours, true, afternoon); });
    const std::int32_t second = CreateTrip(library, L"Lake", 2, glo::TimeSpan_t(5400.0), false, {});
    const Folder_t a = library.GetFolder(first);
    const Folder_t b = library.GetFolder(second);
    EXPECT_EQ(a.FolderType(), Folder_t::eTrip);
    EXPECT_EQ(b.FolderType(), Folder_t::eTrip);
    EXPECT_EQ(a.ParentFolderId(), gcAllData);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves room for whatever makes the second name unique.
    EXPECT_EQ(a.Name().Str().rfind(L"Trip to Lake", 0), 0u);
    EXPECT_EQ(b.Name().Str().rfind(L"Trip to Lake", 0), 0u);
    EXPECT_NE(a.Name().Str(), b.Name().Str());
    // The trip keeps the start as local midnight; the 15:30 passed in is dropped.
    EXPECT_EQ(a.TripData().Value(), TripData_t(5, gcFourHours, true, afternoon.GetMidnightLocal()));
    EXPECT_FALSE(b.TripData().Value().StartDate().IsKnown());
    // The details are days, hours of travel a day and two flags: 5400 seconds appear as 1.5, and
    // the flags are 1 for the round trip with a start date and 0 for the trip with neither.
    EXPECT_EQ(Usage("trip_created"), L"5|4|1|1|;2|1.5|0|0|");

    // A daily travel time not above zero is refused before anything changes.
    Settle(library);
    const std::wstring before = Snapshot(library);
    // NaN is tried as well because it compares false with everything: a check for "zero or less"
    // would let it through, one for "not above zero" refuses it.
    for (const double seconds : {0.0, -3600.0, std::nan("")})
        EXPECT_THROW(CreateTrip(library, L"Lake", 5, glo::TimeSpan_t(seconds), false, {}),
                     glo::InvalidInput_t);
    // The folder is added directly, past the check in CreateTrip, so that AddHub itself meets a
    // daily travel time of zero.
    Folder_t stalled(odb::Name_t(L"Stalled"), gcAllData, Folder_t::eTrip);
    stalled.TripData(TripData_t(3, glo::TimeSpan_t(0.0), false, {}));
    const std::int32_t trip = library.AddFolder(stalled);
    Settle(library);
    const std::wstring withStalled = Snapshot(library);
    EXPECT_THROW(AddHub(library, trip, 1, Key(L"X"), Key(L"Home"), 3, {}), glo::InvalidInput_t);
    EXPECT_EQ(Snapshot(library), withStalled);
    // Shows that the snapshot does notice an added folder, which gives the equality above its
    // worth.
    EXPECT_NE(before, withStalled);
    // The refused calls must not leave usage events either.
    EXPECT_EQ(Usage("trip_created"), L"5|4|1|1|;2|1.5|0|0|");
}

TEST_F(TripsTest, ARoundTripHubHasItsTravelAndReturnDaysAroundIt)
{
    const glo::Time_t start = glo::Time_t::MakeLocalTime(2024, 3, 5);
    const std::int32_t trip = Trip(true, start, 3);
    // Ten hours each way: two travel days, and a quotient of 2 gives three return days.
    ExpectOneUndoStep([&] { AddHub(library, trip, 1, Key(L"X"), Key(L"Home"), 3, {}); });
    EXPECT_EQ(Folders(trip), (Texts_t{L"3 Home To X", L"2 X", L"3 X To Home"}));
    EXPECT_EQ(Days(Folder(trip, 0)), (Texts_t{DayName(1, start, 0), DayName(2, start, 1)}));
    EXPECT_EQ(Days(Folder(trip, 1)), (Texts_t{DayName(3, start, 2)}));
    EXPECT_EQ(Days(Folder(trip, 2)),
              (Texts_t{DayName(4, start, 3), DayName(5, start, 4), DayName(6, start, 5)}));
    // Each travel day covers about four degrees. The two degrees left after 8.1 are too short for
    // a day of their own and are driven on the first hub day.
    EXPECT_EQ(Stops(Folder(trip, 0)), (Texts_t{L"Home,@4.1", L"@4.1,@8.1"}));
    EXPECT_EQ(Stops(Folder(trip, 1)), (Texts_t{L"@8.1,X"}));
    EXPECT_EQ(Stops(Folder(trip, 2)), (Texts_t{L"X,@5.9", L"@5.9,@1.9", L"@1.9,Home"}));
    // The offset runs on across all three folders, so the six dates must follow one another from 5
    // to 10 March without a gap or a repeat.
    int offset = 0;
    for (const std::int32_t folder : library.GetFolder(trip).ChildFolderIds())
        for (const std::int32_t list : library.GetFolder(folder).ChildListIds())
        {
            EXPECT_EQ(DayOf(list).Date().Value().Get(),
                      start.GetMidnightLocal().DayLocal(5 + offset++).Get());
            EXPECT_EQ(DayOf(list).RouteProfile(), 1);
        }
    // End-of-day waypoints are named from the base map, here none: "End of Day".
    const odb::WaypointId_t end =
        RouteOf(library.GetFolder(Folder(trip, 0)).ChildListIds()[0]).Via(1)->WaypointId();
    // Only the beginning is compared, as the name may go on after it.
    EXPECT_EQ(end.Name().rfind(L"End of Day", 0), 0u);
    EXPECT_TRUE(geographic.wpt_find(end)->second.CreationTime().IsKnown());
    // Three days were asked for and six were made, hence the one notice.
    EXPECT_EQ(answerer.texts, (Texts_t{gcLonger}));
    EXPECT_EQ(Usage("hub_added"), L"1");
}

TEST_F(TripsTest, ReturnDaysFollowTheQuotientRule)
{
    struct Case_t
    {
        std::uint32_t days;
        Texts_t folders;
        Texts_t stops;
        bool notice;
    };
    // Three hours each way: no whole day either way. One requested day with six hours of
    // travel makes a return day; two requested days keep the way home on the last hub day.
    const Case_t cases[] = {
        {1, {L"2 Near", L"3 Near To Home"}, {L"Home,Near", L"Near,Home"}, true},
        {2, {L"2 Near"}, {L"Home,Near", L"Near,Home"}, false},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.days);
        // The answerer serves both cases, so texts of the first would otherwise count for the
        // second.
        answerer.texts.clear();
        const std::int32_t trip = Trip(true);
        AddHub(library, trip, 1, Key(L"Near"), Key(L"Home"), c.days, {});
        EXPECT_EQ(Folders(trip), c.folders);
        Texts_t stops;
        // The days of all folders are joined into one list: both cases have the same stops, and
        // only the folders tell whether the way home got a day of its own.
        for (const std::int32_t folder : library.GetFolder(trip).ChildFolderIds())
            for (const std::wstring& day : Stops(folder))
                stops.push_back(day);
        EXPECT_EQ(stops, c.stops);
        // The notice is expected for two days made where one was asked, although the trip was
        // created with ten.
        EXPECT_EQ(answerer.texts, c.notice ? Texts_t{gcLonger} : Texts_t{});
        library.RemoveFolder(trip, false);
    }
}

TEST_F(TripsTest, ALaterHubGoesOnFromTheLastOne)
{
    const glo::Time_t start = glo::Time_t::MakeLocalTime(2024, 3, 5);
    const std::int32_t trip = Trip(false, start);
    AddHub(library, trip, 1, Key(L"X"), Key(L"Home"), 3, {});
    Settle(library);
    // Five hours from X: one travel day from the last via of the last hub.
    ExpectOneUndoStep([&] { AddHub(library, trip, 1, Key(L"Y"), {}, 2, {}); });
    // Five hours hold one full travel day of four; the last hour, from 14.1 to 15, falls on the
    // first day at Y.
    EXPECT_EQ(Folders(trip), (Texts_t{L"3 Home To X", L"2 X", L"3 X To Y", L"2 Y"}));
    EXPECT_EQ(Days(Folder(trip, 2)), (Texts_t{DayName(4, start, 3)}));
    EXPECT_EQ(Days(Folder(trip, 3)), (Texts_t{DayName(5, start, 4)}));
    EXPECT_EQ(Stops(Folder(trip, 2)), (Texts_t{L"X,@14.1"}));
    EXPECT_EQ(Stops(Folder(trip, 3)), (Texts_t{L"@14.1,Y"}));
    // No spare days make up for the new ones.
    EXPECT_EQ(answerer.texts, (Texts_t{gcMadeLonger}));

    // With a start waypoint the days count from the given first day and the trip's start.
    AddHub(library, trip, 0, Key(L"Near"), Key(L"Home"), 1, 7u);
    // The last argument sets the number alone: the day is called 7 but is dated to the trip's
    // first day.
    EXPECT_EQ(Days(Folder(trip, 4)), (Texts_t{DayName(7, start, 0)}));
    EXPECT_EQ(Usage("hub_added"), L"1;1;0");
}

TEST_F(TripsTest, AChangeOfVehicleRoutesHomeThroughTheLastStop)
{
    const std::int32_t trip = Trip(true);
    AddHub(library, trip, 1, Key(L"X"), Key(L"Home"), 3, {});
    Settle(library);
    // The way home of the first hub goes; walking to Y, home leaves from X by car again.
    AddHub(library, trip, 3, Key(L"Y"), {}, 2, {});
    EXPECT_EQ(Folders(trip),
              (Texts_t{L"3 Home To X", L"2 X", L"3 X To Y", L"2 Y", L"3 Y To Home"}));
    // The old way home held days 4 to 6; the new travel day takes number 4 again, so no gap is
    // left.
    EXPECT_EQ(Days(Folder(trip, 2)), (Texts_t{L"4 Day 4"}));
    // Fifteen hours home make three full days and a rest, so four return days: 15 to 10.9, through
    // X at 10 on to 6.9, then 2.9 and Home.
    EXPECT_EQ(Stops(Folder(trip, 4)),
              (Texts_t{L"Y,@10.9", L"@10.9,X,@6.9", L"@6.9,@2.9", L"@2.9,Home"}));
    const odb::Route_t& through = RouteOf(library.GetFolder(Folder(trip, 4)).ChildListIds()[1]);
    // The vehicle changes in the middle of a day: the day keeps profile 3, while the stop at X
    // carries profile 1 for the rest of the way.
    EXPECT_EQ(through.Via(1)->ProfileId().Value(), 1);
    EXPECT_EQ(DayOf(library.GetFolder(Folder(trip, 4)).ChildListIds()[1]).RouteProfile(), 3);
}

TEST_F(TripsTest, WithoutAKnownHomeTheWayBackRetracesTheTravel)
{
    const std::int32_t trip = Trip(true);
    AddHub(library, trip, 1, Key(L"X"), Key(L"Home"), 3, {});
    // The way home now ends at an end of day: home is no longer known.
    const std::int32_t last = library.GetFolder(Folder(trip, 2)).ChildListIds().back();
    // The last day is "@1.9,Home", so its via 1 is Home. It is removed from a copy of the route,
    // which is then stored under the same id.
    const odb::RouteId_t id = GetRouteIdForDay(library, last).Value();
    odb::Route_t route = RouteOf(last);
    RemoveWaypointFromRoute(route.Via(1), id, route, geographic, false);
    geographic.rte_update_noAutoname(id, route);
    Settle(library);
    AddHub(library, trip, 1, Key(L"Y"), {}, 2, {});
    EXPECT_EQ(Folders(trip), (Texts_t{L"3 Home To X", L"2 X", L"3 X To Y", L"2 Y", L"3 Y To X"}));
    // Days 1 to 3 belong to X, 4 is the travel to Y and 5 the stay; the five hours back hold one
    // full day and a rest, which gives days 6 and 7.
    EXPECT_EQ(Days(Folder(trip, 4)), (Texts_t{L"6 Day 6", L"7 Day 7"}));
    EXPECT_EQ(Stops(Folder(trip, 4)), (Texts_t{L"Y,@10.9", L"@10.9,X"}));
}

TEST_F(TripsTest, APlaceOfLodgingIsOfferedForEveryDay)
{
    struct Case_t
    {
        int answer;
        Texts_t stops;
    };
    for (const Case_t& c :
         {Case_t{1, {L"Home,Inn", L"Inn", L"Inn"}}, Case_t{0, {L"Home,Inn", L"", L""}}})
    {
        SCOPED_TRACE(c.answer);
        answerer.texts.clear();
        answerer.answers = {c.answer};
        const std::int32_t trip = Trip(false);
        // With 0 as the third argument the way is not split into travel days, so all three days
        // are in the hub's own folder, the first of the trip.
        AddHub(library, trip, 0, Key(L"Inn"), Key(L"Home"), 3, {});
        // A yes puts Inn on the later days as a single stop; a no leaves them without a route. The
        // first day is the same either way.
        EXPECT_EQ(Stops(Folder(trip, 0)), c.stops);
        EXPECT_EQ(answerer.texts,
                  (Texts_t{L"The waypoint you created is a place of lodging. Do you "
                           L"wish to add this point to all days in this destination?"}));
        library.RemoveFolder(trip, false);
    }
}

TEST_F(TripsTest, SpareDaysOfAOneWayTripMoveBehindTheNewHub)
{
    // The first hub fills four of the five days: day 1 leads from Home to X and days 2 to 4 have
    // no route, which makes them spare.
    const std::int32_t trip = Trip(false, {}, 5);
    AddHub(library, trip, 0, Key(L"X"), Key(L"Home"), 4, {});
    // Days 2 to 4 of X are spare: they go, Y takes two and gets the third back.
    AddHub(library, trip, 0, Key(L"Y"), {}, 2, {});
    EXPECT_EQ(Days(Folder(trip, 0)), (Texts_t{L"1 Day 1"}));
    EXPECT_EQ(Days(Folder(trip, 1)), (Texts_t{L"2 Day 2", L"3 Day 3", L"4 Day 4"}));
    // The day given back stands behind the new hub and is empty, so Y has three days although two
    // were asked for.
    EXPECT_EQ(Stops(Folder(trip, 1)), (Texts_t{L"X,Y", L"", L""}));
    EXPECT_TRUE(answerer.texts.empty());
    // Two spare days for three: the trip grows, which is told.
    AddHub(library, trip, 0, Key(L"Near"), {}, 3, {});
    EXPECT_EQ(Days(Folder(trip, 1)), (Texts_t{L"2 Day 2"}));
    EXPECT_EQ(Days(Folder(trip, 2)), (Texts_t{L"3 Day 3", L"4 Day 4", L"5 Day 5"}));
    // Near needs three days where Y had two to spare. That is told even though the days only now
    // reach the five the trip was made with.
    EXPECT_EQ(answerer.texts, (Texts_t{gcMadeLonger}));
}

TEST_F(TripsTest, WithoutAStartTheHubHasNoTravelRoute)
{
    const std::int32_t trip = Trip(true);
    AddHub(library, trip, 1, Key(L"X"), {}, 0, {});
    EXPECT_EQ(Folders(trip), (Texts_t{L"2 X"}));
    // Zero days were asked for, yet a hub gets at least one here, and that one day already counts
    // as longer.
    EXPECT_EQ(Days(Folder(trip, 0)), (Texts_t{L"1 Day 1"}));
    EXPECT_EQ(Stops(Folder(trip, 0)), (Texts_t{L"X"}));
    EXPECT_EQ(answerer.texts, (Texts_t{gcLonger}));
}

TEST_F(TripsTest, AnOnlyHubWithoutRoutedDaysIsKept)
{
    const std::int32_t trip = Trip(false);
    // The hub is built by hand with days that have no route. Its days would look spare, and taking
    // them would leave it empty.
    const std::int32_t away = AddNamedFolder(library, L"Away", trip, Folder_t::eHub);
    for (const std::uint32_t number : {1u, 2u})
        library.MoveListToIndexInFolder(
            library.AddList(TripDayList_t(odb::Name_t(TripDayName(number, {})),
                                          odb::Name_t(L"Lake"), number, {}, 1)),
            away, -1);
    Settle(library);
    AddHub(library, trip, 1, Key(L"Y"), {}, 2, {});
    EXPECT_EQ(Folders(trip), (Texts_t{L"2 Away", L"2 Y"}));
    EXPECT_EQ(Days(away), (Texts_t{L"1 Day 1", L"2 Day 2"}));
    // With no routed day to go on from, the new hub counts from day 1 again and has no travel
    // folder, although a profile is given.
    EXPECT_EQ(Days(Folder(trip, 1)), (Texts_t{L"1 Day 1", L"2 Day 2"}));
    EXPECT_EQ(Stops(Folder(trip, 1)), (Texts_t{L"Y", L""}));
}

TEST_F(TripsTest, DatesStepByCalendarDaysAcrossTheAutumnChange)
{
    // The zone has to be pinned before the start is made, since local midnight depends on it.
    // Clocks there go back on 27 October 2024, so that day has 25 hours.
    zone.Pin("Europe/Berlin");
    const glo::Time_t start = glo::Time_t::MakeLocalTime(2024, 10, 25);
    const std::int32_t trip = Trip(false, start);
    AddHub(library, trip, 0, Key(L"X"), Key(L"Home"), 4, {});
    std::vector<int> days;
    for (const std::int32_t list : library.GetFolder(Folder(trip, 0)).ChildListIds())
    {
        const glo::Time_t date = DayOf(list).Date().Value();
        // Adding 24 hours to midnight of the 27th would give 23:00 on the same day, which fails
        // both this check and the list of days below.
        EXPECT_EQ(date.HourLocal(), 0);
        days.push_back(date.DayLocal());
    }
    EXPECT_EQ(days, (std::vector<int>{25, 26, 27, 28}));
}

TEST_F(TripsTest, FlyingHubsStartAndEndAtTheirAirports)
{
    Place(L"P1", 20);
    Place(L"P2", 30);
    const std::int32_t trip = Trip(false, {}, 3);
    const auto airport = [](const wchar_t* name, glo::Optional_t<glo::Time_t> arrival,
                            glo::Optional_t<glo::Time_t> departure)
    {
        odb::RouteWaypoint_t via(Key(name), odb::Path_t());
        via.ArrivalTime(arrival);
        via.DepartureTime(departure);
        return via;
    };
    const glo::Time_t t(1800000000L);
    const std::vector<odb::RouteWaypoint_t> outbound = {
        airport(L"P1", {}, t), airport(L"P2", glo::Time_t(t.Get() + 7200), {})};
    // The same airport twice adds one stop; the second one's arrival still counts.
    const std::vector<odb::RouteWaypoint_t> inbound = {
        airport(L"P2", {}, glo::Time_t(t.Get() + 86400)),
        airport(L"P2", glo::Time_t(t.Get() + 80000), {}),
        airport(L"P1", glo::Time_t(t.Get() + 93600), {})};
    ExpectOneUndoStep([&] { AddFlyingHub(library, L"Away", trip, outbound, inbound, {}); });
    const std::int32_t away = Folder(trip, 0);
    EXPECT_EQ(Days(away), (Texts_t{L"1 Day 1", L"2 Day 2", L"3 Day 3"}));
    // Home is put before the first airport and after the last; the day between the flights stays
    // without a route.
    EXPECT_EQ(Stops(away), (Texts_t{L"Home,P1,P2", L"", L"P2,P1,Home"}));
    const std::vector<std::int32_t> lists = library.GetFolder(away).ChildListIds();
    const odb::Route_t& there = RouteOf(lists[0]);
    const odb::Route_t& back = RouteOf(lists[2]);
    std::vector<int> profiles;
    for (const odb::Route_t* route : {&there, &back})
        for (auto via = route->via_begin(); via != route->via_end(); ++via)
            profiles.push_back(via->ProfileId().Value());
    // The profile at a stop is that of the leg leaving it: there, 1 from Home, 6 from P1 for the
    // flight and 1 at P2; back, 6 from P2 and 1 from P1 and at Home.
    EXPECT_EQ(profiles, (std::vector<int>{1, 6, 1, 6, 1, 1}));
    EXPECT_EQ(there.Via(1)->DepartureTime().Value().Get(), t.Get());
    // No arrival was given for the first airport; it is set 5400 seconds, an hour and a half,
    // before the departure.
    EXPECT_EQ(there.Via(1)->ArrivalTime().Value().Get(), t.Get() - 5400);
    EXPECT_EQ(there.Via(2)->ArrivalTime().Value().Get(), t.Get() + 7200);
    EXPECT_EQ(back.Via(0)->DepartureTime().Value().Get(), t.Get() + 86400);
    // The single stop at P2 is merged from both entries: the departure comes from the first and
    // the arrival from the second.
    EXPECT_EQ(back.Via(0)->ArrivalTime().Value().Get(), t.Get() + 80000);
    EXPECT_EQ(back.Via(1)->ArrivalTime().Value().Get(), t.Get() + 93600);

    // A later flying hub has two days after the last one, and no home stops.
    AddFlyingHub(library, L"Again", trip, {outbound[0]}, {inbound[2]}, {});
    EXPECT_EQ(Days(Folder(trip, 1)), (Texts_t{L"4 Day 4", L"5 Day 5"}));
    EXPECT_EQ(Stops(Folder(trip, 1)), (Texts_t{L"P1", L"P1"}));
    // The details count the waypoints passed in, there and back, so the doubled P2 is included: 2
    // and 3, though the way back has just two airports.
    EXPECT_EQ(Usage("flying_hub_added"), L"2|3|;1|1|");
}

TEST_F(TripsTest, RemovingAHubRenumbersTheLaterDays)
{
    const std::int32_t trip = Trip(true);
    AddHub(library, trip, 0, Key(L"X"), Key(L"Home"), 3, {});
    // The next hub leaves from X, whose last day then no longer leads home.
    AddHub(library, trip, 0, Key(L"Y"), {}, 2, {});
    const std::int32_t x = Folder(trip, 0);
    const std::int32_t y = Folder(trip, 1);
    // The middle day never had a route, and the last one keeps X as its only stop once the way
    // home is taken off.
    EXPECT_EQ(Stops(x), (Texts_t{L"Home,X", L"", L"X"}));
    EXPECT_EQ(Stops(y), (Texts_t{L"X,Y", L"Y,X"}));
    EXPECT_EQ(Days(y), (Texts_t{L"4 Day 4", L"5 Day 5"}));
    Settle(library);
    ExpectOneUndoStep([&] { RemoveHub(library, trip, x); });
    EXPECT_FALSE(library.FolderExists(x));
    // Removing the three days of X moves the numbers of Y down by three, from 4 and 5 to 1 and 2.
    EXPECT_EQ(Days(y), (Texts_t{L"1 Day 1", L"2 Day 2"}));
}

TEST_F(TripsTest, HubsAreEmptyOrModifiedByWhatTheirDaysHold)
{
    const std::int32_t trip = Trip(false);
    AddHub(library, trip, 1, Key(L"X"), Key(L"Home"), 3, {});
    const std::int32_t travel = Folder(trip, 0);
    const std::int32_t hub = Folder(trip, 1);
    const std::int32_t bare = AddNamedFolder(library, L"Bare", trip, Folder_t::eHub);
    const std::int32_t day =
        library.AddList(TripDayList_t(odb::Name_t(L"Day 9"), odb::Name_t(L"Lake"), 9, {}, 1));
    library.MoveListToIndexInFolder(day, bare, -1);

    EXPECT_FALSE(IsHubEmpty(library, hub));
    EXPECT_TRUE(IsHubEmpty(library, bare));
    // An id with no folder behind it counts as empty and is not an error.
    EXPECT_TRUE(IsHubEmpty(library, 999));
    EXPECT_FALSE(HubOrTravelFolderModified(library, travel));
    EXPECT_FALSE(HubOrTravelFolderModified(library, AddNamedFolder(library, L"None", trip)));
    // Empty and modified do not exclude each other: this hub has no stops, yet its hand-made day
    // without a route counts as a change. The folder without any days, checked just before, does
    // not.
    EXPECT_TRUE(HubOrTravelFolderModified(library, bare));
    library.AddWaypointToList(Key(L"Near"), library.GetFolder(travel).ChildListIds()[0]);
    EXPECT_TRUE(HubOrTravelFolderModified(library, travel));
}

TEST_F(TripsTest, TheLastHubOrTravelFolderAndItsLastRoute)
{
    const std::int32_t trip = Trip(false);
    EXPECT_FALSE(GetLastHubOrTravelFolder(library, trip).IsKnown());
    const std::int32_t plain = AddNamedFolder(library, L"Plain", trip);
    AddNamedFolder(library, L"Other", trip);
    // With neither a hub nor a travel folder in the trip the answer is the first folder, not the
    // last.
    EXPECT_EQ(GetLastHubOrTravelFolder(library, trip).Value(), plain);
    AddHub(library, trip, 0, Key(L"X"), Key(L"Home"), 2, {});
    const std::int32_t hub = Folder(trip, 2);
    AddNamedFolder(library, L"Last", trip);
    // The plain folder added behind the hub is passed over.
    EXPECT_EQ(GetLastHubOrTravelFolder(library, trip).Value(), hub);
    const auto last = GetLastItineraryInFolder(library, hub);
    ASSERT_TRUE(last.IsKnown());
    // Day 2 of the hub has no route, so the search goes back to day 1, whose two stops are Home
    // and X.
    EXPECT_EQ(last.Value().second.via_size(), 2u);
    EXPECT_FALSE(GetLastItineraryInFolder(library, plain).IsKnown());
    EXPECT_TRUE(DifferentVehicleTypes(1, 3));
    EXPECT_FALSE(DifferentVehicleTypes(1, 1));
}
} // namespace
