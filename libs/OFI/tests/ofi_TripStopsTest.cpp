// The stops of a trip day: places of lodging offered for the rest of their hub through the
// question box, plain waypoints, whole adventures added and removed again, and every stop
// action as one undo step.
#include "OFI/ofi_TripStops.h"

#include "ADV/adv_Adventure.h"
#include "GUI/gui_AlertPresenter.h"
#include "MPL/databases/mpl_StandardStrategy.h"
#include "ODB/maps/odb_MapIds.h"
#include "ODB/tracks/odb_Trackpoint.h"
#include "OFI/ofi_DayRoutes.h"
#include "OFI/ofi_Folder.h"
#include "OFI/ofi_TripDayList.h"
#include "OFI/ofi_TripDays.h"
#include "OFI/ofi_TripHooks.h"
#include "OFI/tests/ofi_TestLibrary.h"
#include "OFI/tests/ofi_TreeSnapshot.h"
#include "TDB/tdb_ProductDir.h"
#include "TUI/tui_MessageBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace ofi;
using namespace ofi::test;
using odb::test::Arc;

// Answers the timed boxes (the question box's) with the slot given, the alerts (notices)
// with OK, and keeps the texts shown.
class ScriptedPresenter_t : public gui::AlertPresenterIntf_t
{
public:
    int RunAlert(const gui::AlertContent_t& content) override
    {
        notices.push_back(content.text);
        return 1;
    }
    // The time limit is ignored and the answer comes at once, so no test waits for a box.
    int RunTimed(const gui::AlertContent_t& content, double) override
    {
        questions.push_back(content.text);
        return slot;
    }

    // 0 the default button (Yes), 1 the alternate (No).
    int slot = 0;
    // Both lists grow over the whole test. A test that counts questions per case has to clear them
    // in between.
    std::vector<std::wstring> questions;
    std::vector<std::wstring> notices;
};

// A trip of four days: three in a hub and the fourth in a travel folder. This allows a lodging to
// be tried on a day with others after it, on the last day of the hub and outside a hub.
class TripStopsTest : public ::testing::Test, protected FilledGeographic_t
{
protected:
    TripStopsTest()
    {
        mpl::RegisterStandardStrategies();
        // No maps: the router keeps straight legs.
        tdb::ProductDir_t::AllowNoMap(true);
        // The directory is shared by the tests of the process, so the product is added once only.
        if (tdb::ProductDir().Products().count(0) == 0)
            tdb::ProductDir().AddProduct(tdb::Family_t(), tdb::NoMapProduct());
        InstallTripDayHooks();
        // The presenter is a member and thus ready before this body runs. Only its address is
        // handed over, so the destructor has to take it back before the member goes away.
        gui::SetAlertPresenter(&presenter);
        // Two different feature classes, both of which have to be recognised as lodging.
        Lodging(L"Inn", 43);
        Lodging(L"Hut", 268);
        trip = AddNamedFolder(library, L"Alps", gcAllData, Folder_t::eTrip);
        hub = AddNamedFolder(library, L"Hub", trip, Folder_t::eHub);
        travel = AddNamedFolder(library, L"Travel", trip, Folder_t::eTravelDay);
        day1 = Day(hub, 1);
        day2 = Day(hub, 2);
        day3 = Day(hub, 3);
        day4 = Day(travel, 4);
        // Leaves nothing to undo, so that an Undo in a test takes back the test's own step and not
        // this set-up.
        Settle(library);
    }
    ~TripStopsTest() override
    {
        gui::SetAlertPresenter(nullptr);
        SetRemoveTripDayListHelperHook(nullptr);
        SetAddStandardWaypointToDayHook(nullptr);
    }

    // What makes the waypoint a lodging is the feature class in its destination map ids; the name
    // and position play no part.
    void Lodging(const wchar_t* name, unsigned short featureClass)
    {
        odb::Waypoint_t waypoint(At(500, 500));
        waypoint.DestinationMapIds(odb::MapIds_t(featureClass, 0, 1, 2, 3, odb::ExtFeatureId_t()));
        geographic.wpt_insert(Key(name), waypoint);
    }

    std::int32_t Day(std::int32_t folder, std::uint32_t number)
    {
        const std::int32_t id = library.AddList(TripDayList_t(odb::Name_t(TripDayName(number, {})),
                                                              odb::Name_t(L"Alps"), number, {}, 6));
        library.MoveListToIndexInFolder(id, folder, -1);
        return id;
    }

    // Fills the day through the lower-level route function and not through AddWaypointToDay, which
    // is what the tests examine.
    void Stops(std::int32_t day, std::initializer_list<const wchar_t*> names)
    {
        std::vector<odb::RouteWaypoint_t> vias;
        for (const wchar_t* name : names)
            vias.emplace_back(Key(name), odb::Path_t());
        AddRouteWaypointsToDay(library, vias, day, {}, true);
    }

    // The waypoint names of the day's route in order; "-" without a route.
    std::wstring Names(std::int32_t day) const
    {
        // A day may have no route id, or an id whose record is not in the database; both read as
        // "-". Otherwise each name is followed by a space, the last one too, and the expected
        // strings have to match that.
        const auto id = GetRouteIdForDay(library, day);
        if (!id.IsKnown() || geographic.rte_find(id.Value()) == geographic.rte_end())
            return L"-";
        std::wstring names;
        const odb::Route_t& route = geographic.rte_find(id.Value())->second;
        for (auto via = route.via_begin(); via != route.via_end(); ++via)
            names += via->WaypointId().Name() + L" ";
        return names;
    }

    // The library snapshot with every route's vias.
    std::wstring State() const
    {
        // The names of the vias are appended route by route, so a change in the order or number of
        // stops shows even if the tree of folders and lists is the same. Layovers and via kinds
        // are not added here.
        std::wstring state = Snapshot(library);
        for (auto route = geographic.rte_begin(); route != geographic.rte_end(); ++route)
        {
            state += route->first.Name() + L":";
            for (auto via = route->second.via_begin(); via != route->second.via_end(); ++via)
                state += L" " + via->WaypointId().Name();
            state += L"\n";
        }
        return state;
    }

    // For days whose route is known to exist: the result of the search is used without comparing
    // it with the end. Names() is the one that copes with a day without a route.
    const odb::Route_t& RouteOf(std::int32_t day) const
    {
        return geographic.rte_find(GetRouteIdForDay(library, day).Value())->second;
    }

    const TripDayList_t& TripDay(std::int32_t day) const
    {
        return dynamic_cast<const TripDayList_t&>(*library.GetList(day));
    }

    ScriptedPresenter_t presenter;
    tui::MessageBox_t box;
    Database_t library{geographic};
    std::int32_t trip = 0;
    std::int32_t hub = 0;
    std::int32_t travel = 0;
    std::int32_t day1 = 0;
    std::int32_t day2 = 0;
    std::int32_t day3 = 0;
    std::int32_t day4 = 0;
};

// No profile given. The by-index and at-end forms of AddWaypointToDay both take it, at different
// places in their argument lists.
const glo::Optional_t<std::int32_t> anyProfile;

TEST_F(TripStopsTest, ALodgingAcceptedGoesToEveryRemainingDayOfTheHub)
{
    Stops(day1, {L"A", L"B"});
    Stops(day2, {L"C"});
    // At the end of the day; day 2 is entered and left there, the hub's last day only
    // entered.
    AddWaypointToDay(library, Key(L"Inn"), day1, anyProfile, odb::RouteWaypoint_t::ViaPoint, box);
    // One question covers the whole hub, not one for each remaining day. The assertion also guards
    // the access to the first text.
    ASSERT_EQ(presenter.questions.size(), 1u);
    EXPECT_EQ(presenter.questions[0],
              L"The waypoint you created is a place of lodging. Do you wish to add this point to "
              L"all of the remaining days in this destination?");
    EXPECT_EQ(Names(day1), L"A B Inn ");
    // Day 2 had a stop of its own, so the lodging stands on both sides of it. Day 3 had no route
    // and gets one with a single via. Day 4 follows by number but is in another folder and stays
    // without a route.
    EXPECT_EQ(Names(day2), L"Inn C Inn ");
    EXPECT_EQ(Names(day3), L"Inn ");
    EXPECT_EQ(Names(day4), L"-");
    // A stop is kept twice, as a via of the route and as a key in the day's list; both must be
    // there.
    for (const std::int32_t day : {day1, day2, day3})
        EXPECT_TRUE(library.KeyIsInList(Key(L"Inn"), day));
}

TEST_F(TripStopsTest, ALodgingAtAnIndexAlsoEndsTheDay)
{
    Stops(day1, {L"A", L"B"});
    // Index 0 asks for the start of the day only. Since the lodging is accepted for the hub, the
    // day must also finish there, so Hut appears a second time at the end.
    AddWaypointToDay(library, Key(L"Hut"), day1, 0ul, anyProfile, box);
    EXPECT_EQ(Names(day1), L"Hut A B Hut ");
    // Day 2 is neither empty-handed nor doubled: with no stop between arriving and leaving, the
    // two visits become one via.
    EXPECT_EQ(Names(day2), L"Hut ");
}

TEST_F(TripStopsTest, ALodgingThatDoesNotQualifyIsAPlainStop)
{
    struct Case_t
    {
        const char* name;
        // The slot the presenter returns: 0 accepts, 1 declines. Where no question is expected it
        // has no effect.
        int answer;
        std::function<void()> before;
        std::int32_t day;
        std::size_t questions;
    };
    // In the first case the user says no. In the others no question may come up at all: no day of
    // the hub is left, the day is not in a hub, or a later day already has a lodging, be it
    // another one or the same.
    const Case_t cases[] = {
        {"declined", 1, [] {}, day1, 1},
        {"the hub's last day", 0, [] {}, day3, 0},
        {"a day in a travel folder", 0, [] {}, day4, 0},
        {"a hub with a lodging", 0, [this] { Stops(day2, {L"Hut"}); }, day1, 0},
        {"a hub already stopping there", 0,
         [this] {
             Stops(day3, {L"C", L"Inn"});
         },
         day1, 0},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Taken before the case's own set-up. No transaction is completed between that set-up and
        // the action, so the single Undo at the end takes back both and must lead to this state.
        const std::wstring start = State();
        c.before();
        // Recorded after the set-up, since some cases put stops on day 2 or 3 themselves.
        const std::wstring others = Names(day2) + Names(day3);
        presenter.slot = c.answer;
        presenter.questions.clear();
        AddWaypointToDay(library, Key(L"Inn"), c.day, anyProfile, odb::RouteWaypoint_t::ViaPoint,
                         box);
        EXPECT_EQ(presenter.questions.size(), c.questions);
        // When the stop goes to day 2 or 3 itself, their names are bound to change, so the
        // comparison is left out.
        if (c.day != day2 && c.day != day3)
        {
            EXPECT_EQ(Names(day2) + Names(day3), others);
        }
        // The last four characters are the name and its trailing space. However the lodging fails
        // to qualify, it still ends up as the last stop of the day it was meant for.
        EXPECT_EQ(Names(c.day).substr(Names(c.day).size() - 4), L"Inn ");
        library.TransactionComplete();
        library.Undo();
        EXPECT_EQ(State(), start);
    }
}

TEST_F(TripStopsTest, APlainWaypointIsAStopByIndexOrAtTheEnd)
{
    AddWaypointToDay(library, Key(L"A"), day1, anyProfile, odb::RouteWaypoint_t::ViaPoint, box);
    // Index 0 puts B before A, although A was added earlier; the at-end form then places C behind
    // both, giving B A C.
    AddWaypointToDay(library, Key(L"B"), day1, 0ul, glo::Optional_t<std::int32_t>(3), box);
    AddWaypointToDay(library, Key(L"C"), day1, anyProfile, odb::RouteWaypoint_t::ShapingPoint, box);
    EXPECT_EQ(Names(day1), L"B A C ");
    EXPECT_TRUE(presenter.questions.empty());
    EXPECT_EQ(RouteOf(day1).Via(0)->Layover().Value().Seconds(), 1800.0);
    // A shaping point only bends the route: it gets no layover and, unlike a stop, is not entered
    // in the day's list.
    EXPECT_FALSE(RouteOf(day1).Via(2)->Layover().IsKnown());
    EXPECT_FALSE(library.KeyIsInList(Key(L"C"), day1));
}

// An adventure of `count` points along the equator, 100 m apart (zigzagging 300 m when
// zigzag), spread over `hours`.
struct AdventureFixture_t
{
    AdventureFixture_t(const char* id, int count, double hours, bool zigzag = false)
    {
        odb::Track_t track;
        for (int n = 0; n < count; ++n)
        {
            // Without zigzag the points lie on one line. With it, odd points are moved 300 m
            // sideways, so neighbours are about 316 m apart instead of 100 m.
            odb::Trackpoint_t point(At(zigzag && n % 2 == 1 ? Arc(300) : 0, Arc(100) * n));
            // With 0 hours the points carry no time at all. Otherwise the multiplication comes
            // before the whole-number division, so the last point lies exactly at the full span:
            // 50 points over 48 hours give 172800 * 49 / 49. A single point divides by 1, not by
            // 0.
            if (hours > 0)
                point.mTime = glo::Time_t(1700000000L + static_cast<long>(hours * 3600) * n /
                                                            (count > 1 ? count - 1 : 1));
            track.push_back(point);
        }
        adventure.Database().trk_insert(TrackKey(L"Main"), track);
        // The track becomes the adventure's route only through this id, which must be the key it
        // was inserted under.
        adventure.MainTrackId(TrackKey(L"Main"));
        adventure.Title(L"Ridge");
        adventure.Description(L"Up and down");
        // This id is what the markers carry in their metadata and by which a start finds its end.
        // The title set above supplies the names of the waypoints.
        adventure.Id(id);
    }
    // The path leads to no file; the track and texts are put in by the constructor above.
    adv::Adventure_t adventure{"ridge", L"/nonexistent/ridge.adb"};
};

TEST_F(TripStopsTest, AnAdventureBecomesMarkersAndShapingPoints)
{
    struct Case_t
    {
        const char* name;
        int points;
        double hours;
        bool zigzag;
        // The exact number of vias, except that 100 is treated as an upper limit.
        std::size_t vias;
        // Of a shaping point, and of the markers; 0 for none.
        double shapingLayover;
        double markerLayover;
    };
    // Fifty points make two markers and 48 shaping points, and 48 hours over 48 shaping points are
    // 3600 seconds each, with none left for the markers. With two points there is no shaping point
    // to hold the time, and without times there is none to share out; in both cases the markers
    // get the default 1800.
    const Case_t cases[] = {
        {"one point", 1, 0, false, 1, 0, 1800},
        {"two points over a day", 2, 24, false, 2, 0, 1800},
        {"fifty points over 48 hours", 50, 48, false, 50, 3600, 0},
        {"thinned to at most 100", 500, 0, true, 100, 0, 1800},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        const AdventureFixture_t made("ridge-1", c.points, c.hours, c.zigzag);
        const std::wstring start = State();
        AddAdventureToDay(library, made.adventure, day1);
        const odb::Route_t& route = RouteOf(day1);
        if (c.vias == 100)
            EXPECT_LE(route.via_size(), c.vias);
        else
            EXPECT_EQ(route.via_size(), c.vias);
        std::size_t n = 0;
        for (auto via = route.via_begin(); via != route.via_end(); ++via, ++n)
        {
            const bool first = n == 0;
            // With a single point the first via is also the last. It must count as the start only,
            // so first is excluded here.
            const bool last = n + 1 == route.via_size() && !first;
            const auto& waypoint = geographic.wpt_find(via->WaypointId())->second;
            // An unknown layover is read as 0, so that the table can use 0 for none.
            const double layover = via->Layover().IsKnown() ? via->Layover().Value().Seconds() : 0;
            if (first || last)
            {
                EXPECT_EQ(via->WaypointId().Name(), first ? L"Ridge (Start)" : L"Ridge (End)");
                EXPECT_EQ(via->WaypointId().Type().Value(), odb::WaypointType_t::AdventurePoint);
                EXPECT_EQ(waypoint.Symbol(), 141);
                ASSERT_TRUE(waypoint.AdventureMetadata().IsKnown());
                EXPECT_EQ(waypoint.AdventureMetadata().Value().Id(), "ridge-1");
                EXPECT_EQ(waypoint.AdventureMetadata().Value().Title(), L"Ridge");
                EXPECT_EQ(waypoint.Description(), first ? L"Up and down" : L"");
                EXPECT_EQ(via->ViaType(), odb::RouteWaypoint_t::ViaPoint);
                // The start marker has a profile and the end marker has none.
                EXPECT_EQ(via->ProfileId().IsKnown(), first);
                EXPECT_EQ(layover, c.markerLayover);
                EXPECT_TRUE(library.KeyIsInList(via->WaypointId(), day1));
            }
            else
            {
                EXPECT_EQ(via->WaypointId().Type().Value(), odb::WaypointType_t::MapPoint);
                EXPECT_EQ(waypoint.Symbol(), 18);
                EXPECT_FALSE(waypoint.AdventureMetadata().IsKnown());
                EXPECT_EQ(via->ViaType(), odb::RouteWaypoint_t::ShapingPoint);
                // The profile that Day() gives to each trip day of this fixture.
                EXPECT_EQ(via->ProfileId().Value(), 6);
                EXPECT_EQ(layover, c.shapingLayover);
            }
        }
        // A single point has a start marker but no end, so it is not a complete adventure.
        EXPECT_EQ(IsStartOfCompleteAdventure(library, route.via_begin(), route), c.points > 1);
        // However many vias the adventure brings, the itinerary shows one stop: shaping points do
        // not count, and the end marker is the second adventure point and is skipped.
        EXPECT_EQ(TripDay(day1).Itinerary(geographic).second, std::vector<unsigned>{0});
        library.TransactionComplete();
        // One step takes back the route, the waypoints and the list entries, which also gives the
        // next case an empty day.
        library.Undo();
        EXPECT_EQ(State(), start);
    }
}

TEST_F(TripStopsTest, AnAdventureWithoutAMainTrackAddsNothing)
{
    const std::wstring start = State();
    // No track is inserted and no main track id is set, so there is nothing to make vias from. The
    // call must return without creating an empty route and without a notice.
    const adv::Adventure_t bare{"bare", L"/nonexistent/bare.adb"};
    AddAdventureToDay(library, bare, day1);
    EXPECT_EQ(State(), start);
    EXPECT_TRUE(presenter.notices.empty());
}

TEST_F(TripStopsTest, RemovingAnAdventureTakesItsPairOnly)
{
    const AdventureFixture_t made("ridge-1", 4, 0);
    Stops(day1, {L"A", L"B"});
    // Index 1 puts the first copy between A and B, and the second goes to the end. Both carry the
    // same adventure id, so the id alone does not tell which start belongs to which end.
    AddAdventureToDay(library, made.adventure, day1, 1);
    AddAdventureToDay(library, made.adventure, day1);
    Settle(library);
    // Keys numbered on from the first adventure's.
    EXPECT_EQ(Names(day1), L"A Ridge (Start) Ridge Ridge1 Ridge (End) B Ridge (Start)1 Ridge2 "
                           L"Ridge3 Ridge (End)1 ");
    // The vias are A at 0, the first adventure at 1 to 4, B at 5 and the second at 6 to 9. Of the
    // adventure points at 1, 4, 6 and 9 the first and third count, so each adventure shows its
    // start only.
    EXPECT_EQ(TripDay(day1).Itinerary(geographic).second, (std::vector<unsigned>{0, 1, 5, 6}));

    const odb::RouteId_t id = GetRouteIdForDay(library, day1).Value();
    struct Case_t
    {
        const char* name;
        // Index of the via handed over, counted in the route of ten vias before the removal.
        std::size_t via;
        const wchar_t* left;
    };
    // By its start, by its end; a plain stop alone.
    const Case_t cases[] = {
        {"the second by its start", 6, L"A Ridge (Start) Ridge Ridge1 Ridge (End) B "},
        {"the second by its end", 9, L"A Ridge (Start) Ridge Ridge1 Ridge (End) B "},
        {"the first by its start", 1, L"A B Ridge (Start)1 Ridge2 Ridge3 Ridge (End)1 "},
        {"a plain stop", 5,
         L"A Ridge (Start) Ridge Ridge1 Ridge (End) Ridge (Start)1 Ridge2 "
         L"Ridge3 Ridge (End)1 "},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::wstring start = State();
        // A copy, so that the via passed in belongs to the very route object passed with it.
        // Names() below reads the stored route and so checks that the database was changed as
        // well.
        odb::Route_t route = RouteOf(day1);
        // The key is copied out before the removal, after which the via may no longer be in the
        // route.
        const odb::WaypointId_t given = route.Via(c.via)->WaypointId();
        RemoveAdventureFromDay(library, route.Via(c.via), id, route, day1, geographic, true);
        EXPECT_EQ(Names(day1), c.left);
        EXPECT_FALSE(library.KeyIsInList(given, day1));
        library.TransactionComplete();
        library.Undo();
        EXPECT_EQ(State(), start);
    }
    // Both markers of the pair removed by its end leave the day.
    odb::Route_t route = RouteOf(day1);
    // Each case was undone, so all ten vias are back and 4 is the end marker of the first
    // adventure. Its start must leave the day's list too, while the second start, with its own
    // numbered key, stays.
    RemoveAdventureFromDay(library, route.Via(4), id, route, day1, geographic, true);
    EXPECT_FALSE(
        library.KeyIsInList(Key(L"Ridge (Start)", odb::WaypointType_t::AdventurePoint), day1));
    EXPECT_TRUE(
        library.KeyIsInList(Key(L"Ridge (Start)1", odb::WaypointType_t::AdventurePoint), day1));
}

TEST_F(TripStopsTest, AnAdventureWithoutItsEndLosesOnlyTheVia)
{
    // Three points give a start, one shaping point and an end, so with A in front the vias are A,
    // start, Ridge and end at 0 to 3.
    const AdventureFixture_t made("ridge-1", 3, 0);
    Stops(day1, {L"A"});
    AddAdventureToDay(library, made.adventure, day1);
    const odb::RouteId_t id = GetRouteIdForDay(library, day1).Value();
    odb::Route_t route = RouteOf(day1);
    // The end marker is gone.
    RemoveWaypointFromRoute(route.Via(3), id, route, geographic, true);
    // With no matching end in the route, the extent of the adventure is unknown. Only the given
    // start goes, and the shaping point Ridge stays.
    RemoveAdventureFromDay(library, route.Via(1), id, route, day1, geographic, true);
    EXPECT_EQ(Names(day1), L"A Ridge ");
    // The last via of a day erases its route.
    route = RouteOf(day1);
    // The stored route now holds A and Ridge. Ridge goes first, and the next call takes A, the
    // last via.
    RemoveAdventureFromDay(library, route.Via(1), id, route, day1, geographic, false);
    RemoveAdventureFromDay(library, route.via_begin(), id, route, day1, geographic, false);
    EXPECT_EQ(geographic.rte_find(id), geographic.rte_end());
    // The day has to forget the id along with the record, or it would refer to a route that no
    // longer exists.
    EXPECT_FALSE(GetRouteIdForDay(library, day1).IsKnown());
}

TEST_F(TripStopsTest, EveryStopActionIsOneUndoStep)
{
    Stops(day1, {L"A", L"B"});
    const AdventureFixture_t made("ridge-1", 5, 2);
    // Shared by the two functions of the removal case: its set-up fills this copy, and its action
    // takes the via from it. It is declared outside the table because the lambdas capture it by
    // reference.
    odb::Route_t route;
    struct Case_t
    {
        const char* name;
        std::function<void()> act;
        // Optional. Calling an empty std::function throws, hence the test before the call in the
        // loop.
        std::function<void()> setUp = {};
    };
    const Case_t cases[] = {
        {"a lodging for the hub",
         [&] {
             AddWaypointToDay(library, Key(L"Inn"), day1, anyProfile,
                              odb::RouteWaypoint_t::ViaPoint, box);
         }},
        {"a stop by index",
         [&] { AddWaypointToDay(library, Key(L"C"), day1, 1ul, anyProfile, box); }},
        {"a stop making a route",
         [&] {
             // Day 2 has no route yet, so the new route and its first via have to come and go in
             // the same step.
             AddWaypointToDay(library, Key(L"C"), day2, anyProfile, odb::RouteWaypoint_t::ViaPoint,
                              box);
         }},
        // The library's own road for waypoints dropped onto a day.
        {"a waypoint dropped onto the day", [&] { library.AddWptsToList({Key(L"D")}, day1); }},
        {"an adventure appended", [&] { AddAdventureToDay(library, made.adventure, day1); }},
        {"an adventure by index", [&] { AddAdventureToDay(library, made.adventure, day1, 0); }},
        {"an adventure removed",
         [&]
         {
             // A and B occupy 0 and 1, so via 2 is the start marker of the adventure the set-up
             // appended.
             RemoveAdventureFromDay(library, route.Via(2), GetRouteIdForDay(library, day1).Value(),
                                    route, day1, geographic, true);
         },
         [&]
         {
             AddAdventureToDay(library, made.adventure, day1);
             route = RouteOf(day1);
         }},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.setUp)
            c.setUp();
        // Comes after the set-up, so that the set-up is not part of the step being undone.
        Settle(library);
        const std::wstring before = State();
        c.act();
        library.TransactionComplete();
        const std::wstring after = State();
        // Without this an action that did nothing would pass the comparison after Undo.
        EXPECT_NE(after, before);
        library.Undo();
        EXPECT_EQ(State(), before);
        // The state is back after one Undo and no further step remains, so the action made exactly
        // one.
        EXPECT_TRUE(library.IsUndoEmpty());
        library.Redo();
        EXPECT_EQ(State(), after);
        // Takes the redone action back again, so that the next case does not start with its stops
        // in the day.
        library.Undo();
    }
}
} // namespace
