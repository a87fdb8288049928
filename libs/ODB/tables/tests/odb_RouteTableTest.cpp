/*
 * Exercises the route table through Database_t: storing, renaming and searching routes, the index
 * from waypoints to routes, the route 0 entry, and undo. Tests that check notifications call Heard
 * once to drop what the setup caused, run the step, then compare the next Heard with an exact
 * list. Tests that need undo work on the database of an UndoHost_t instead of the fixture's, and
 * there transaction_complete marks the end of what one Undo or Redo covers.
 */
#include "GLO/glo_Exception.h"
#include "ODB/core/tests/odb_TestDocument.h"
#include "ODB/database/odb_Database.h"
#include "ODB/database/tests/odb_TestTables.h"
#include "ODB/routes/odb_InvalidRoute.h"

#include <gtest/gtest.h>

namespace odb
{
namespace
{
using test::At;
using test::Key;
using test::Named;
using test::Names;
using test::Through;
using Events_t = std::vector<std::wstring>;

// Gives a test a database filled by AddRow and an observer that records its changes. The observer
// is attached after AddRow, so those insertions are not recorded. Members are destroyed in reverse
// order, which means observer goes before db; the destructor therefore detaches it while both
// still exist.
class RouteTable : public ::testing::Test
{
protected:
    RouteTable()
    {
        test::AddRow(db);
        db.attach(observer);
    }
    ~RouteTable() override { db.broadcaster().Detach(&observer); }

    // The notifications since the last call, start_transaction left out.
    Events_t Heard()
    {
        // Changes is read before the events are cleared, as it reports from them. With nothing
        // changed since the last call the result is empty, and that is how the tests show that a
        // call did nothing.
        Events_t heard = observer.Changes();
        observer.events.clear();
        return heard;
    }

    Database_t db{Name_t(L"Trip"), 32};
    test::RecordingObserver_t observer;
};

TEST_F(RouteTable, InvalidRoutesChangeNothing)
{
    // Node is a map point, a kind of waypoint that is removed together with the last route using
    // it. The end of the test relies on this.
    db.wpt_insert(Key(L"Node", WaypointType_t::MapPoint), Waypoint_t(At(5, 5)));
    Heard();
    RouteId_t key = Named(L"R");
    EXPECT_THROW(db.rte_insert(key, Route_t()), InvalidRoute_t);
    Route_t missing = Through(db, {Key(L"A"), Key(L"B")});
    // Two stored waypoints come before the unknown one, so a check of the first waypoint alone
    // would let this route pass.
    missing.push_back(RouteWaypoint_t(Key(L"Gone"), Path_t()), Path_t());
    try
    {
        // EXPECT_THROW does not give access to the message, hence the try block. FAIL leaves the
        // test if nothing is thrown.
        db.rte_insert(key, missing);
        FAIL();
    }
    catch (const KeyNotFound_t& error)
    {
        EXPECT_EQ(L"Waypoint: Gone does not exist.", error.Reason());
    }
    db.rte_insert(key, Through(db, {Key(L"A"), Key(L"Node")}));
    Heard();
    EXPECT_THROW(db.rte_insert(key, Through(db, {Key(L"A")})), KeyExists_t);
    // An update is checked before the old route goes.
    EXPECT_THROW(db.rte_update(key, Route_t()), InvalidRoute_t);
    // The key exists this time, so the exception comes from the waypoint and not from the route
    // name.
    EXPECT_THROW(db.rte_update(key, missing), KeyNotFound_t);
    EXPECT_EQ(1u, db.rte_size());
    // Had a failed update already taken the old route out, Node would have lost its last route and
    // gone with it. Finding it shows that the old route was left in place.
    EXPECT_NE(db.wpt_end(), db.wpt_find(Key(L"Node")));
    EXPECT_EQ(Events_t(), Heard());
}

TEST_F(RouteTable, AutomaticNamesAreNumberedWhenTaken)
{
    const Events_t expected[] = {
        {L"rte_insert A to C"}, {L"rte_insert A to C 1"}, {L"rte_insert A to C 2"}};
    for (const Events_t& events : expected)
    {
        // The key has to be new in each round. After the insert it holds the name it was given,
        // and a reused key would bring that name along.
        RouteId_t key;
        db.rte_insert(key, Through(db, {Key(L"A"), Key(L"B"), Key(L"C")}));
        EXPECT_TRUE(key.AutoName());
        EXPECT_EQ(events, Heard());
    }
    // A search by waypoint also finds routes that merely pass through it: B is the middle of all
    // three.
    EXPECT_EQ(3u, db.rte_find(Key(L"B")).size());
}

TEST_F(RouteTable, TheWaypointIndexHoldsOneEntryPerWaypointAndRoute)
{
    RouteId_t key = Named(L"Loop");
    db.rte_insert(key, Through(db, {Key(L"A"), Key(L"B"), Key(L"A")}));
    // The route visits A twice but the index lists the pair of A and Loop once. With the entry for
    // B that makes two.
    EXPECT_EQ(1u, db.WptToRouteIndex().count(Key(L"A")));
    EXPECT_EQ(2u, db.WptToRouteIndex().size());
    // The index ignores the letter case of the route name.
    db.InsertIntoWptToRouteTable(Key(L"a"), Named(L"LOOP"));
    EXPECT_EQ(2u, db.WptToRouteIndex().size());
    // Erasing finds the route in another letter case and takes its index entries along. Erasing an
    // unknown route returns false and does not throw.
    EXPECT_TRUE(db.rte_erase(Named(L"loop")));
    EXPECT_TRUE(db.WptToRouteIndex().empty());
    EXPECT_FALSE(db.rte_erase(Named(L"loop")));
}

TEST_F(RouteTable, RouteOnlyWaypointsGoWithTheirLastRoute)
{
    // M1 is used by First alone, M2 by both routes. The update of First therefore ends M1, while
    // M2 lasts until Second is erased too.
    db.wpt_insert(Key(L"M1", WaypointType_t::MapPoint), Waypoint_t(At(10, 0)));
    db.wpt_insert(Key(L"M2", WaypointType_t::MapPoint), Waypoint_t(At(20, 0)));
    RouteId_t first = Named(L"First");
    RouteId_t second = Named(L"Second");
    db.rte_insert(first, Through(db, {Key(L"A"), Key(L"M1", test::gcMapPoint),
                                      Key(L"M2", test::gcMapPoint), Key(L"B")}));
    db.rte_insert(second, Through(db, {Key(L"C"), Key(L"M2", test::gcMapPoint)}));

    // M1 is used by no route any more and goes; the user waypoint B stays.
    db.rte_update(first, Through(db, {Key(L"A"), Key(L"M2", test::gcMapPoint)}));
    EXPECT_EQ(db.wpt_end(), db.wpt_find(Key(L"M1")));
    EXPECT_NE(db.wpt_end(), db.wpt_find(Key(L"B")));
    // M2 is still used by Second.
    db.rte_erase(first);
    EXPECT_NE(db.wpt_end(), db.wpt_find(Key(L"M2")));
    db.rte_erase(second);
    EXPECT_EQ(db.wpt_end(), db.wpt_find(Key(L"M2")));
}

TEST_F(RouteTable, KeyChangesKeepIdenticalNamesAndRenameLetterCase)
{
    RouteId_t key = Named(L"Trip");
    db.rte_insert(key, Through(db, {Key(L"A"), Key(L"B")}));
    Heard();
    RouteId_t same = Named(L"Trip");
    // The new name equals the old one exactly, so this is neither a clash with itself nor a change
    // to report.
    db.rte_change_key(key, same);
    EXPECT_EQ(Events_t(), Heard());
    RouteId_t upper = Named(L"TRIP");
    // TRIP and Trip count as the same name in a lookup, yet the stored spelling has to change. The
    // route must not be taken for a duplicate of itself here.
    db.rte_change_key(key, upper);
    EXPECT_EQ(Events_t({L"rte_change_key Trip TRIP"}), Heard());
    EXPECT_EQ(L"TRIP", db.rte_begin()->first.Name());

    RouteId_t other = Named(L"Other");
    db.rte_insert(other, Through(db, {Key(L"C")}));
    // The name belongs to a different route, so the rename is refused and the route stays under
    // TRIP, as the next rename shows.
    EXPECT_THROW(db.rte_change_key(upper, other), KeyExists_t);
    // Renaming to a default key gives the route its automatic name, made from its ends A and B,
    // and writes that name back into the key.
    RouteId_t automatic;
    db.rte_change_key(upper, automatic);
    EXPECT_EQ(L"A to B", automatic.Name());
    EXPECT_THROW(db.rte_change_key(Named(L"Nowhere"), same), KeyNotFound_t);

    // The renamed route is found under its new key by its legs and by its waypoints.
    const geo::Box_t nearB(At(100, test::Arc(1000) + 100), At(-100, test::Arc(1000) - 100));
    EXPECT_EQ(std::set<std::wstring>({L"A to B"}), Names(db.rte_find(nearB, Filter_t())));
    EXPECT_EQ(std::set<std::wstring>({L"A to B"}), Names(db.rte_find(Key(L"B"))));
    EXPECT_TRUE(db.rte_erase(automatic));
    // The legs have to leave the position index under the new name, or the box would still lead to
    // the erased route.
    EXPECT_TRUE(db.rte_find(nearB, Filter_t()).empty());
}

TEST_F(RouteTable, RouteZeroFollowsItsRouteThroughUpdatesAndRenames)
{
    test::UndoHost_t host;
    test::AddRow(host.db);
    Database_t& edit = host.db;
    RouteId_t key = Named(L"Active");
    edit.rte_insert(key, Through(edit, {Key(L"A"), Key(L"B")}));
    // The second argument is what AlsoSaved returns. It has to survive the rename below, where the
    // entry gets a new route name.
    edit.rt0_insert(Route0_t(key, true));
    // The route and its route 0 entry form one transaction. The update and the rename that follow
    // are two more.
    edit.transaction_complete();

    edit.rte_update(key, Through(edit, {Key(L"A"), Key(L"C")}));
    edit.transaction_complete();
    ASSERT_EQ(1u, edit.rt0().size());
    EXPECT_EQ(L"Active", edit.rt0().front().RouteId().Name());

    RouteId_t renamed = Named(L"Renamed");
    edit.rte_change_key(key, renamed);
    edit.transaction_complete();
    EXPECT_EQ(L"Renamed", edit.rt0().front().RouteId().Name());
    EXPECT_TRUE(edit.rt0().front().AlsoSaved());

    // Undoing the rename has to take the name in route 0 back as well, otherwise the entry would
    // name a route that no longer exists.
    host.Undo();
    EXPECT_EQ(L"Active", edit.rt0().front().RouteId().Name());
    host.Redo();
    EXPECT_EQ(L"Renamed", edit.rt0().front().RouteId().Name());
    // These two undos take back the rename and then the update. The first transaction stays, so
    // the route and its entry are both still there.
    host.Undo();
    host.Undo();
    EXPECT_EQ(L"Active", edit.rt0().front().RouteId().Name());
    EXPECT_EQ(2u, edit.rte_find(key)->second.via_size());

    // Erasing the route clears route 0, and undo does not bring it back.
    edit.rte_erase(key);
    edit.transaction_complete();
    EXPECT_TRUE(edit.rt0().empty());
    host.Undo();
    EXPECT_NE(edit.rte_end(), edit.rte_find(key));
    EXPECT_TRUE(edit.rt0().empty());
}

TEST_F(RouteTable, RouteZeroNamesAStoredRoute)
{
    RouteId_t key = Named(L"R");
    const Route0_t missing(Named(L"Gone"), false);
    try
    {
        db.rt0_insert(missing);
        FAIL();
    }
    catch (const KeyNotFound_t& error)
    {
        EXPECT_EQ(L"Route: Gone does not exist.", error.Reason());
    }
    // R has not been stored at this point and route 0 has no entry, so there is nothing to update.
    EXPECT_THROW(db.rt0_update(Route0_t(key, false)), KeyNotFound_t);
    db.rte_insert(key, Through(db, {Key(L"A")}));
    db.rt0_insert(Route0_t(key, false));
    // Route 0 holds a single entry. A second insert is refused even for the same route; replacing
    // the entry is the task of rt0_update.
    EXPECT_THROW(db.rt0_insert(Route0_t(key, false)), KeyExists_t);
    // The failed update leaves the entry at R.
    EXPECT_THROW(db.rt0_update(missing), KeyNotFound_t);
    EXPECT_EQ(L"R", db.rt0().front().RouteId().Name());
    Heard();
    db.rt0_erase();
    // Erasing an entry that is already gone is silent, so the two calls give one notification.
    db.rt0_erase();
    EXPECT_EQ(Events_t({L"rt0_erase"}), Heard());
}

TEST(RouteZero, UndoAndRedoRestoreTheEntry)
{
    test::UndoHost_t host;
    test::AddRow(host.db);
    RouteId_t key = Named(L"Active");
    // Three transactions follow: the route, its entry, and the erasing of the entry. The first
    // undo brings the entry back with its flag, the second removes it again, and the redo repeats
    // the insert.
    host.db.rte_insert(key, Through(host.db, {Key(L"A")}));
    host.db.transaction_complete();
    host.db.rt0_insert(Route0_t(key, true));
    host.db.transaction_complete();
    host.db.rt0_erase();
    host.db.transaction_complete();
    host.Undo();
    ASSERT_EQ(1u, host.db.rt0().size());
    EXPECT_TRUE(host.db.rt0().front().AlsoSaved());
    host.Undo();
    EXPECT_TRUE(host.db.rt0().empty());
    host.Redo();
    EXPECT_EQ(L"Active", host.db.rt0().front().RouteId().Name());
}

TEST(RouteZero, EntriesRoundTripAndShortRecordsChangeNothing)
{
    const Route0_t entry(RouteId_t(Name_t(L"Active"), true), true);
    const test::Bytes_t bytes = test::Written(entry, 182);
    Route0_t read;
    EXPECT_TRUE(test::ReadWhole(read, bytes, 182));
    EXPECT_EQ(L"Active", read.RouteId().Name());
    EXPECT_TRUE(read.RouteId().AutoName());
    EXPECT_TRUE(read.AlsoSaved());

    Route0_t kept(Named(L"Kept"), false);
    // The record lacks its last byte. Reading reports failure and leaves both the name and the
    // flag of the target as they were, so a partly read record must not reach the object.
    EXPECT_FALSE(test::ReadWhole(kept, test::Bytes_t(bytes.begin(), bytes.end() - 1), 182));
    EXPECT_EQ(L"Kept", kept.RouteId().Name());
    EXPECT_FALSE(kept.AlsoSaved());
}

TEST_F(RouteTable, BoxesFindRoutesByTheirLegs)
{
    const int km = test::Arc(1000);
    db.wpt_insert(Key(L"Up"), Waypoint_t(At(5 * km, 0)));
    db.wpt_insert(Key(L"Far"), Waypoint_t(At(5 * km, 5 * km)));
    RouteId_t north = Named(L"North");
    // North goes 5 km up from A and then 5 km east. East runs along the row from B to F.
    db.rte_insert(north, Through(db, {Key(L"A"), Key(L"Up"), Key(L"Far")}));
    RouteId_t east = Named(L"East");
    db.rte_insert(east, Through(db, {Key(L"B"), Key(L"F")}));

    const auto around = [](int lat, int lon)
    { return geo::Box_t(At(lat + 100, lon + 100), At(lat - 100, lon - 100)); };
    // The first two boxes lie on a leg between two waypoints, so the line counts and not just its
    // points. The third is 2 km east of North's first leg and 3 km south of its second, although
    // the rectangle around the route covers it.
    const std::pair<geo::Box_t, std::set<std::wstring>> cases[] = {
        {around(0, 3 * km), {L"East"}},
        {around(2 * km, 0), {L"North"}},
        // Inside North's box, but beside its legs.
        {around(2 * km, 2 * km), {}},
    };
    for (const auto& [box, expected] : cases)
        EXPECT_EQ(expected, Names(db.rte_find(box, Filter_t())));
}

TEST_F(RouteTable, CirclesMatchOnlyWhereTheCentreProjectsOntoALeg)
{
    RouteId_t key = Named(L"R");
    db.rte_insert(key, Through(db, {Key(L"A"), Key(L"C")}));
    const int km = test::Arc(1000);
    const geo::Semidiff_t radius(test::Arc(300));
    // The centre is 200 m north of the middle of the leg and the radius is 300 m. The next centre,
    // 400 m away, is out of reach.
    EXPECT_EQ(1u, db.rte_find(geo::Circle_t(At(test::Arc(200), km), radius), Filter_t()).size());
    EXPECT_EQ(0u, db.rte_find(geo::Circle_t(At(test::Arc(400), km), radius), Filter_t()).size());
    // Beyond the end point, within the radius of it.
    EXPECT_EQ(
        0u, db.rte_find(geo::Circle_t(At(0, 2 * km + test::Arc(100)), radius), Filter_t()).size());

    // At 60 degrees north a metre east is two semicircles: the leg 200 m east of the centre
    // lies 400 semicircles of arc further than the radius.
    const int north = 715827883;
    db.wpt_insert(Key(L"South end"), Waypoint_t(At(north - km, 0)));
    db.wpt_insert(Key(L"North end"), Waypoint_t(At(north + km, 0)));
    RouteId_t meridian = Named(L"Meridian");
    db.rte_insert(meridian, Through(db, {Key(L"South end"), Key(L"North end")}));
    // The cosine of 60 degrees is one half, so 2 * Arc(200) of longitude measures 200 m on the
    // ground, inside the radius of 300 m. Without that scaling it would count as 400 m and the
    // route would be missed.
    EXPECT_EQ(std::set<std::wstring>({L"Meridian"}),
              Names(db.rte_find(geo::Circle_t(At(north, 2 * test::Arc(200)), radius), Filter_t())));
}

TEST_F(RouteTable, TextSearchLooksAtNamesNotesLinksAndVias)
{
    db.wpt_insert(Key(L"Old MILL"), Waypoint_t(At(0, 50)));
    RouteId_t mill = Named(L"Walk");
    db.rte_insert(mill, Through(db, {Key(L"A"), Key(L"Old MILL"), Key(L"B")}));
    Route_t noted = Through(db, {Key(L"C"), Key(L"D")});
    noted.Notes(L"Bring a lamp");
    RouteId_t night = Named(L"Night");
    db.rte_insert(night, noted);

    // Letter case is ignored and part of a word is enough. "mill" finds Walk by its middle
    // waypoint, "LAMP" finds Night by its notes and "nig" finds it by its own name.
    const std::pair<std::wstring, std::set<std::wstring>> cases[] = {
        {L"", {L"Walk", L"Night"}}, {L"mill", {L"Walk"}}, {L"LAMP", {L"Night"}},
        {L"nig", {L"Night"}},       {L"ferry", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(expected, Names(db.rte_search_for(text, {}))) << text;
    // The box limits the result to routes that reach it. Walk starts there at A, while Night runs
    // from C to D, well to the east.
    const geo::Box_t west(At(10, 10), At(-10, -10));
    EXPECT_EQ(std::set<std::wstring>({L"Walk"}), Names(db.rte_search_for(L"", west)));
}

TEST_F(RouteTable, ClearingRestartsTheNumbersAndTakesRouteOnlyVias)
{
    db.wpt_insert(Key(L"M", WaypointType_t::MapPoint), Waypoint_t(At(10, 0)));
    RouteId_t key(Name_t(L""), false);
    db.rte_unique_key(key);
    EXPECT_EQ(L"1", key.Name());
    db.rte_insert(key, Through(db, {Key(L"A"), Key(L"M", test::gcMapPoint)}));
    db.rt0_insert(Route0_t(key, false));
    RouteId_t next(Name_t(L""), false);
    db.rte_unique_key(next);
    EXPECT_EQ(L"2", next.Name());
    Heard();
    db.rte_clear();
    // Clearing is reported once for all routes, with no rte_erase for R and no rt0_erase, although
    // route 0 is emptied too. M was used by the cleared route alone and is erased with its own
    // notification.
    EXPECT_EQ(Events_t({L"rte_clear", L"wpt_erase M"}), Heard());
    EXPECT_TRUE(db.rt0().empty());
    RouteId_t again(Name_t(L""), false);
    // The numbers had reached 2. Any numbering state kept between calls has to be reset together
    // with the routes.
    db.rte_unique_key(again);
    EXPECT_EQ(L"1", again.Name());
}

// Numbering goes on where it stopped, yet a name freed by an erase, a rename, an automatic
// rename or an undo comes back as a probe from 1 would give it.
TEST(RouteNames, RepeatedNumberingGivesTheKeysOfAFullProbe)
{
    enum Op_t
    {
        eAdd,
        eAuto,
        eErase,
        eRename,
        eReroute,
        eUndo
    };
    // For eAdd, eAuto and eReroute, result is the name expected. For eRename it is the new name to
    // give. Erase and undo do not use it.
    struct Step_t
    {
        Op_t op;
        const wchar_t* name;
        const wchar_t* result;
    };
    // Erasing "ROUTE 1" frees 1, so the next names are 1 and then 3, since 2 is still taken. The
    // rename to Walk frees 2, and undoing "ROUTE 2" frees it again. Walk itself is then taken,
    // which gives "Walk 1". Rerouting "A to C 1" frees that automatic name; the next insert takes
    // it and the one after goes on at 3.
    const Step_t steps[] = {
        {eAdd, L"Route", L"Route"},
        {eAdd, L"route", L"route 1"},
        {eAdd, L"Route", L"Route 2"},
        {eErase, L"ROUTE 1", L""},
        {eAdd, L"Route", L"Route 1"},
        {eAdd, L"Route", L"Route 3"},
        {eRename, L"Route 2", L"Walk"},
        {eAdd, L"ROUTE", L"ROUTE 2"},
        {eUndo, L"", L""},
        {eAdd, L"Route", L"Route 2"},
        {eAdd, L"Walk", L"Walk 1"},
        {eAuto, L"", L"A to C"},
        {eAuto, L"", L"A to C 1"},
        {eAuto, L"", L"A to C 2"},
        {eReroute, L"A to C 1", L"A to D"},
        {eAuto, L"", L"A to C 1"},
        {eAuto, L"", L"A to C 3"},
    };
    test::UndoHost_t host;
    Database_t& db = host.db;
    test::AddRow(db);
    db.transaction_complete();
    const Route_t toC = Through(db, {Key(L"A"), Key(L"B"), Key(L"C")});
    for (const Step_t& step : steps)
    {
        // A failure inside the loop reports the step it belongs to.
        SCOPED_TRACE(std::wstring(step.name) + L" " + step.result);
        RouteId_t key = Named(step.name);
        switch (step.op)
        {
        case eAdd:
            db.rte_unique_key(key);
            EXPECT_EQ(step.result, key.Name());
            db.rte_insert_noAutoname(key, toC);
            break;
        case eAuto:
            // A key from Named has a fixed name. The default key is needed for rte_insert to make
            // an automatic one.
            key = RouteId_t();
            db.rte_insert(key, toC);
            EXPECT_EQ(step.result, key.Name());
            break;
        case eErase:
            EXPECT_TRUE(db.rte_erase(key));
            break;
        case eRename:
            db.rte_change_key_noAutoname(key, Named(step.result));
            break;
        case eReroute:
            // The flag marks the name as automatic, so the new end D renames the route during the
            // update and the key receives "A to D".
            key = RouteId_t(Name_t(step.name), true);
            db.rte_update(key, Through(db, {Key(L"A"), Key(L"D")}));
            EXPECT_EQ(step.result, key.Name());
            break;
        case eUndo:
            host.Undo();
            break;
        }
        // Each step is closed as its own transaction, so eUndo takes back just the step before it.
        db.transaction_complete();
    }
}

TEST_F(RouteTable, ErasingAUsedViaLeavesAMapPointCopy)
{
    RouteId_t key = Named(L"R");
    // B occurs twice, at positions 1 and 3 counted from 0, and each visit gets its own copy.
    db.rte_insert(key, Through(db, {Key(L"A"), Key(L"B"), Key(L"C"), Key(L"B")}));
    Heard();
    db.wpt_erase(Key(L"B"));
    // The order matters: the copies are stored and the route is moved over to them before B goes,
    // so the route does not name a missing waypoint at any time.
    EXPECT_EQ(Events_t({L"wpt_insert B1", L"wpt_insert B2", L"rte_update R", L"wpt_erase B"}),
              Heard());
    const Route_t& route = db.rte_find(key)->second;
    ASSERT_EQ(4u, route.via_size());
    const auto copy = db.wpt_find(route.Via(1)->WaypointId());
    ASSERT_NE(db.wpt_end(), copy);
    EXPECT_EQ(L"B1", copy->first.Name());
    EXPECT_EQ(WaypointType_t::MapPoint, copy->first.Type().Value());
    EXPECT_EQ(18, copy->second.Symbol());
    // The copy takes over B's position, which keeps the course of the route.
    EXPECT_EQ(At(0, test::Arc(1000)), copy->second.Position());
    EXPECT_EQ(L"B2", route.Via(3)->WaypointId().Name());
    EXPECT_EQ(std::set<std::wstring>({L"R"}), Names(db.rte_find(Key(L"B1"))));
    EXPECT_TRUE(db.rte_find(Key(L"B")).empty());
}

TEST_F(RouteTable, RenamingAViaRenamesAutomaticallyNamedRoutesByTheirEnds)
{
    RouteId_t byEnd;
    db.rte_insert(byEnd, Through(db, {Key(L"A"), Key(L"B"), Key(L"C")}));
    Heard();
    // B is not an end, so the route is updated but keeps its name.
    db.wpt_change_key(Key(L"B"), Key(L"Bridge"));
    EXPECT_EQ(Events_t({L"wpt_change_key B Bridge", L"rte_update A to C"}), Heard());
    // C is the end that the name was made from. The route is first updated under its old name and
    // then gets the new key.
    db.wpt_change_key(Key(L"C"), Key(L"Camp"));
    EXPECT_EQ(Events_t({L"wpt_change_key C Camp", L"rte_update A to C",
                        L"rte_change_key A to C A to Camp"}),
              Heard());
    EXPECT_EQ(std::set<std::wstring>({L"A to Camp"}), Names(db.rte_find(Key(L"Camp"))));
    EXPECT_EQ(std::set<std::wstring>({L"A to Camp"}), Names(db.rte_find(Key(L"Bridge"))));
    EXPECT_TRUE(db.rte_find(Key(L"C")).empty());
}

TEST_F(RouteTable, UndoAndRedoRestoreTheRoutesExactly)
{
    test::UndoHost_t host;
    test::AddRow(host.db);
    Database_t& edit = host.db;
    RouteId_t key;
    edit.rte_insert(key, Through(edit, {Key(L"A"), Key(L"B")}));
    edit.transaction_complete();
    // The end changes, and with it the automatic name.
    edit.rte_update(key, Through(edit, {Key(L"A"), Key(L"C")}));
    edit.transaction_complete();
    EXPECT_EQ(L"A to C", key.Name());

    // One undo reverts the waypoints and the name together, as both changed in the same
    // transaction.
    host.Undo();
    ASSERT_EQ(1u, edit.rte_size());
    EXPECT_EQ(L"A to B", edit.rte_begin()->first.Name());
    EXPECT_TRUE(edit.rte_begin()->first.AutoName());
    EXPECT_EQ(L"B", edit.rte_begin()->second.Via(1)->WaypointId().Name());
    host.Redo();
    EXPECT_EQ(L"A to C", edit.rte_begin()->first.Name());
    // The redo had restored the update, so two undos are needed to get back before the insert. The
    // index has to be empty then, not just the table.
    host.Undo();
    host.Undo();
    EXPECT_TRUE(edit.rte_empty());
    EXPECT_TRUE(edit.WptToRouteIndex().empty());
    host.Redo();
    EXPECT_EQ(std::set<std::wstring>({L"A to B"}), Names(edit.rte_find(Key(L"B"))));
}
} // namespace
} // namespace odb
