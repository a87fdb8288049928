/*
 * Checks the waypoint table of Database_t: how keys are made unique and renamed, and how searches
 * by area, text and type find waypoints. The tests fill a small database, change it and compare
 * the returned names or keys with expected sets; one compares random queries with a plain scan
 * over the same points. Names are matched without regard to letter case throughout, while the case
 * and type stored with a key are kept and checked separately. Key-making calls rewrite the key
 * passed in, and the caller must insert it to take the name.
 */
#include "ODB/database/odb_Database.h"
#include "TST/tst_Random.h"

#include "GEO/geo_GreatCircle.h"
#include "GEO/geo_Line.h"
#include "GEO/geo_Vector.h"
#include "ODB/database/odb_DatabaseWaypointPosition.h"
#include "ODB/database/tests/odb_TestDatabase.h"
#include "ODB/database/tests/odb_TestTables.h"
#include "ODB/operations/odb_Merge.h"
#include "ODB/routes/odb_Path.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>

namespace odb
{
namespace
{
using test::At;
using test::Key;
using test::Names;
using Ids_t = Database_t::WaypointIds_t;

using geo::gcMetresPerSemicircle;

TEST(WaypointTable, KeysAreUniqueWithoutRegardToCase)
{
    Database_t db(Name_t(L"Trip"), 32);
    db.wpt_insert(Key(L"Home"), Waypoint_t(At(0, 0)));
    EXPECT_THROW(db.wpt_insert(Key(L"home"), Waypoint_t(At(1, 1))), KeyExists_t);
    WaypointId_t key = Key(L"home", WaypointType_t::Geocache);
    // The spelling and type asked for are kept and only a number is added: home meets Home, so it
    // becomes home1. Below, Home finds both itself and HOME1 taken and gets 2.
    db.wpt_unique_key(key);
    EXPECT_EQ(L"home1", key.Name());
    EXPECT_EQ(WaypointType_t::Geocache, key.Type().Value());
    db.wpt_insert(Key(L"HOME1"), Waypoint_t(At(0, 0)));
    key = Key(L"Home");
    db.wpt_unique_key(key);
    EXPECT_EQ(L"Home2", key.Name());
    // A free name within the limit stays as it is.
    key = Key(L"Away");
    db.wpt_unique_key(key);
    EXPECT_EQ(L"Away", key.Name());
}

TEST(WaypointTable, UniqueKeysKeepToTheSmallestLimit)
{
    Database_t small(Name_t(L"Small"), 6);
    Database_t large(Name_t(L"Large"), 32);
    WaypointId_t key = Key(L"Lighthouse");
    // The limit is six characters. Lighthouse is cut to Lighth, and once that is taken, to five
    // letters plus a digit, giving Light1.
    small.wpt_unique_key(key);
    EXPECT_EQ(L"Lighth", key.Name());
    small.wpt_insert(key, Waypoint_t());
    key = Key(L"Lighthouse");
    small.wpt_unique_key(key);
    EXPECT_EQ(L"Light1", key.Name());
    // A freed number of a cut name comes back, and the numbering then goes on.
    for (const wchar_t* next : {L"Light1", L"Light2"})
    {
        key = Key(L"Lighthouse");
        small.wpt_unique_key(key);
        EXPECT_EQ(next, key.Name());
        small.wpt_insert(key, Waypoint_t());
    }
    small.wpt_erase(Key(L"LIGHT1"));
    // The erased 1 fills first; then 1 and 2 are both in use, so the next is 3.
    for (const wchar_t* next : {L"Light1", L"Light3"})
    {
        key = Key(L"Lighthouse");
        small.wpt_unique_key(key);
        EXPECT_EQ(next, key.Name());
        small.wpt_insert(key, Waypoint_t());
    }
    small.wpt_erase(Key(L"Light1"));
    small.wpt_erase(Key(L"Light2"));
    small.wpt_erase(Key(L"Light3"));
    // All numbers are free again but Lighth is still taken, so numbering restarts at 1 and doesn't
    // go on at 4.
    key = Key(L"Lighthouse");
    small.wpt_unique_key(key);
    EXPECT_EQ(L"Light1", key.Name());

    large.wpt_insert(Key(L"Light1"), Waypoint_t());
    key = Key(L"Lighthouse");
    // The smaller limit of six applies to both databases. Lighth is taken in small and Light1 in
    // large, which leaves Light2 as the first name free in both.
    Database_t::GloballyUniqueWptKey(key, {&large, &small});
    EXPECT_EQ(L"Light2", key.Name());

    // An empty name takes a new key of the first database.
    key = Key(L"");
    Database_t::GloballyUniqueWptKey(key, {&large, &small});
    // Large001, cut to the smaller limit.
    EXPECT_EQ(L"Large0", key.Name());
}

// Numbering a name over and over goes on where it stopped, yet any name freed or taken in
// between gives the key a probe from 1 would give.
TEST(WaypointTable, RepeatedNumberingGivesTheKeysOfAFullProbe)
{
    enum Op_t
    {
        eAdd,
        eInsert,
        eErase,
        eRename,
        eUndo
    };
    // For eAdd the result is the key expected, for eRename it is the new name; the other steps use
    // it only in the trace.
    struct Step_t
    {
        Op_t op;
        const wchar_t* name;
        const wchar_t* result;
    };
    // Dock1 is taken from the start, so the second dock becomes dock2 and the third Dock3. Erasing
    // dock2 gives 2 back before 4 is used, and renaming Dock1 to Pier frees 1. The inserted Dock5
    // is skipped in favour of Dock6, which the undo removes and the next add returns. Pier, itself
    // a renamed entry, then numbers separately as Pier1, and Dock goes on to 7.
    const Step_t steps[] = {
        {eInsert, L"Dock1", L""},  {eAdd, L"Dock", L"Dock"},     {eAdd, L"dock", L"dock2"},
        {eAdd, L"Dock", L"Dock3"}, {eErase, L"dock2", L""},      {eAdd, L"Dock", L"Dock2"},
        {eAdd, L"Dock", L"Dock4"}, {eRename, L"Dock1", L"Pier"}, {eAdd, L"DOCK", L"DOCK1"},
        {eInsert, L"Dock5", L""},  {eAdd, L"Dock", L"Dock6"},    {eUndo, L"", L""},
        {eAdd, L"Dock", L"Dock6"}, {eAdd, L"Pier", L"Pier1"},    {eAdd, L"Dock", L"Dock7"},
    };
    test::UndoHost_t host;
    Database_t& db = host.db;
    for (const Step_t& step : steps)
    {
        SCOPED_TRACE(std::wstring(step.name) + L" " + step.result);
        WaypointId_t key = Key(step.name);
        switch (step.op)
        {
        case eAdd:
            db.wpt_unique_key(key);
            EXPECT_EQ(step.result, key.Name());
            db.wpt_insert(key, Waypoint_t());
            break;
        case eInsert:
            db.wpt_insert(key, Waypoint_t());
            break;
        case eErase:
            EXPECT_TRUE(db.wpt_erase(key));
            break;
        case eRename:
            db.wpt_change_key(key, Key(step.result));
            break;
        case eUndo:
            host.Undo();
            break;
        }
        // Each step is a transaction of its own, so that eUndo takes back just the add before it.
        db.transaction_complete();
    }
}

// A new key, or a new letter case of the same, is what box queries find; the old one is gone.
TEST(WaypointTable, BoxesFindAWaypointUnderItsNewKey)
{
    Database_t db(Name_t(L"Trip"), 32);
    db.wpt_insert(Key(L"Home"), Waypoint_t(At(100, 100)));
    db.wpt_insert(Key(L"Work"), Waypoint_t(At(-100, -100)));
    // The corners are given north-east first, then south-west. Home at (100, 100) lies inside,
    // Work far outside.
    const geo::Box_t nearHome(At(110, 110), At(90, 90));
    db.wpt_change_key(Key(L"Home"), Key(L"Cabin"));
    EXPECT_EQ(std::set<std::wstring>({L"Cabin"}), Names(db.wpt_find(nearHome, Filter_t())));
    db.wpt_change_key(Key(L"Cabin"), Key(L"CABIN"));
    EXPECT_EQ(std::set<std::wstring>({L"CABIN"}), Names(db.wpt_find(nearHome, Filter_t())));
    EXPECT_EQ(db.wpt_end(), db.wpt_find(Key(L"Home")));
    // The stored name is CABIN by now; erasing ignores the case and must clear the entry from the
    // box index as well.
    EXPECT_TRUE(db.wpt_erase(Key(L"Cabin")));
    EXPECT_TRUE(db.wpt_find(nearHome, Filter_t()).empty());
    EXPECT_EQ(std::set<std::wstring>({L"Work"}),
              Names(db.wpt_find(geo::Box_t(At(200, 200), At(-200, -200)), Filter_t())));
}

TEST(WaypointTable, NewWaypointsAreStampedOnInsert)
{
    Database_t db(Name_t(L"Trip"), 32);
    Waypoint_t wpt(At(1, 2));
    ASSERT_FALSE(wpt.CreationTime().IsKnown());
    const auto entry = db.wpt_insert_new(Key(L"New"), wpt);
    // The stamps are on the stored entry that the call returns; the waypoint passed in had no
    // creation time.
    EXPECT_TRUE(entry->second.CreationTime().IsKnown());
    EXPECT_TRUE(entry->second.ModificationTime().IsKnown());
}

TEST(WaypointTable, NumberedKeysLeaveRoomForTheDigits)
{
    const std::wstring name(32, L'x');
    const WaypointId_t key = Key(name + L"yz", WaypointType_t::Video);
    // The name has 34 characters and the limit is 32, so one digit leaves 31 of them and two
    // digits leave 30.
    EXPECT_EQ(std::wstring(31, L'x') + L"7", NumberedWptKey(key, 7, 32).Name());
    EXPECT_EQ(std::wstring(30, L'x') + L"10", NumberedWptKey(key, 10, 32).Name());
    EXPECT_EQ(WaypointType_t::Video, NumberedWptKey(key, 10, 32).Type().Value());
    // Four digits don't fit into three characters. The name is dropped altogether and the number
    // stays whole, so the result is longer than the limit.
    EXPECT_EQ(L"1234", NumberedWptKey(key, 1234, 3).Name());
}

TEST(WaypointTable, NewKeysCountOnFromTheDatabaseName)
{
    Database_t db(Name_t(L"Trip"), 32);
    db.wpt_insert(Key(L"Trip003"), Waypoint_t());
    WaypointId_t key = Key(L"", WaypointType_t::Annotation);
    // Counting starts at 1 and not after the existing Trip003, which is just skipped when its turn
    // comes. Unlike wpt_unique_key, every call moves on even though no key is inserted in between.
    // The name already in the key is replaced, its type kept.
    db.wpt_new_key(key);
    EXPECT_EQ(L"Trip001", key.Name());
    db.wpt_new_key(key);
    EXPECT_EQ(L"Trip002", key.Name());
    db.wpt_new_key(key);
    EXPECT_EQ(L"Trip004", key.Name());
    EXPECT_EQ(WaypointType_t::Annotation, key.Type().Value());

    Database_t import(Name_t(L"Import"), 8);
    import.wpt_new_key(key);
    // Import and three digits would take nine characters, one more than the limit of 8, so the
    // name loses its last letter.
    EXPECT_EQ(L"Impor001", key.Name());
    import.wpt_new_autoroutenode_key(5, key);
    // Here the key may have five characters, two letters and three digits. The number comes from
    // the same count as ordinary new keys, so the next of those is 003.
    EXPECT_EQ(L"Im002", key.Name());
    import.wpt_new_key(key);
    EXPECT_EQ(L"Impor003", key.Name());

    Database_t unnamed(Name_t(L""), 32);
    unnamed.wpt_new_key(key);
    EXPECT_EQ(L"001", key.Name());
}

TEST(WaypointTable, RenamingOnlyTheTypeChangesNothingButAMergeDoes)
{
    Database_t db(Name_t(L"Trip"), 32);
    db.wpt_insert(Key(L"A"), Waypoint_t(At(5, 5)));
    test::RecordingObserver_t observer;
    db.attach(observer);
    // Names are compared with their case but without the type, so this is no change: no event is
    // sent and the stored type stays.
    db.wpt_change_key(Key(L"A"), Key(L"A", WaypointType_t::GeotaggedPhoto));
    EXPECT_TRUE(observer.events.empty());
    EXPECT_EQ(WaypointType_t::UserWaypoint, db.wpt_begin()->first.Type().Value());

    // An equal waypoint of another user type merged in gives the stored key its type.
    Database_t photos(Name_t(L"Photos"), 32);
    photos.wpt_insert(Key(L"A", WaypointType_t::GeotaggedPhoto), Waypoint_t(At(5, 5)));
    // The merge does replace the type. It reports this as a key change from A to A, the first
    // event in the list below.
    MergeDatabase(photos, db, false);
    EXPECT_EQ(WaypointType_t::GeotaggedPhoto, db.wpt_begin()->first.Type().Value());
    // A change of case is a rename too.
    db.wpt_change_key(Key(L"A"), Key(L"a", WaypointType_t::GeotaggedPhoto));
    EXPECT_EQ(L"a", db.wpt_begin()->first.Name());
    db.wpt_change_key_noAutoname(Key(L"a"), Key(L"B"));
    EXPECT_EQ(std::vector<std::wstring>(
                  {L"wpt_change_key A A", L"wpt_change_key A a", L"wpt_change_key a B"}),
              observer.Changes());
    EXPECT_EQ(At(5, 5), db.wpt_find(Key(L"B"))->second.Position());
    db.broadcaster().Detach(&observer);
}

TEST(WaypointTable, UpdatesMoveTheIndexEntryOrChangeInPlace)
{
    Database_t db(Name_t(L"Trip"), 32);
    db.wpt_insert(Key(L"Camp"), Waypoint_t(At(100, 100)));
    const geo::Box_t around(At(200, 200), At(0, 0));

    Waypoint_t described(At(100, 100));
    described.Description(L"by the lake");
    // The position is unchanged, so the entry is edited where it is, and neither the spelling nor
    // the type passed in reaches the stored key.
    auto entry = db.wpt_update(Key(L"CAMP", WaypointType_t::GeotaggedPhoto), described, true);
    // In place: the stored key stays.
    EXPECT_EQ(L"Camp", entry->first.Name());
    EXPECT_EQ(WaypointType_t::UserWaypoint, entry->first.Type().Value());
    EXPECT_EQ(L"by the lake", entry->second.Description());

    // This time the waypoint moves, and its entry takes over the key as passed in, CAMP. The old
    // box must no longer find it and the new one must.
    entry = db.wpt_update(Key(L"CAMP"), Waypoint_t(At(1000, 1000)), true);
    EXPECT_EQ(L"CAMP", entry->first.Name());
    EXPECT_TRUE(db.wpt_find(around, Filter_t()).empty());
    EXPECT_EQ(1u, db.wpt_find(geo::Box_t(At(1001, 1001), At(999, 999)), Filter_t()).size());
}

TEST(WaypointTable, ProximityCirclesReachIntoBoxes)
{
    Database_t db(Name_t(L"Trip"), 32);
    Waypoint_t alarm(At(0, 0));
    alarm.Proximity(100.0);
    db.wpt_insert(Key(L"Alarm"), alarm);
    db.wpt_insert(Key(L"Plain"), Waypoint_t(At(0, 10)));
    // A box 50 m east of both: only the proximity circle reaches it.
    const geo::Box_t east(At(test::Arc(10), test::Arc(60)), At(-test::Arc(10), test::Arc(50)));
    EXPECT_EQ(std::set<std::wstring>({L"Alarm"}), Names(db.wpt_findprox(east, Filter_t())));
    EXPECT_TRUE(db.wpt_find(east, Filter_t()).empty());
    const geo::Box_t far(At(test::Arc(10), test::Arc(160)), At(-test::Arc(10), test::Arc(150)));
    EXPECT_TRUE(db.wpt_findprox(far, Filter_t()).empty());
}

TEST(WaypointTable, RingsKeepTheInnerRadiusOut)
{
    Database_t db(Name_t(L"Trip"), 32);
    for (int metres : {0, 10, 20, 30})
        db.wpt_insert(Key(L"P" + std::to_wstring(metres)), Waypoint_t(At(0, test::Arc(metres))));
    // The radii used, 25 and 15 m, fall midway between waypoints 10 m apart, so rounding cannot
    // change which are inside.
    const auto radius = [](int metres) { return geo::Semidiff_t(test::Arc(metres) + 1u); };
    const geo::Circle_t outer(At(0, 0), radius(25));
    // An empty inner circle means no hole, so P0 at the centre is found too.
    EXPECT_EQ(std::set<std::wstring>({L"P0", L"P10", L"P20"}),
              Names(db.wpt_find(outer, {}, Filter_t())));
    EXPECT_EQ(std::set<std::wstring>({L"P20"}),
              Names(db.wpt_find(outer, geo::Circle_t(At(0, 0), radius(15)), Filter_t())));
    // With the inner circle as large as the outer one, no ring is left.
    EXPECT_TRUE(db.wpt_find(outer, outer, Filter_t()).empty());
}

// Random waypoints around the 180-degree meridian and near the pole, against a scan of them
// all.
TEST(WaypointTable, BoxAndRingQueriesEqualABruteForceScan)
{
    Database_t db(Name_t(L"Random"), 32);
    // A fixed seed gives the same points and queries on every run, so a failure can be repeated.
    tst::Random_t random(4711);
    // One degree in semicircle units, 2^31 / 180 rounded up.
    constexpr int degree = 11930465;
    const auto lon = [&random] { return random(-3 * degree, 3 * degree); };
    const auto lat = [&random] { return random(-2 * degree, 2 * degree); };
    // Stays below 90 degrees, so latitudes remain valid while the meridians lie close together.
    const auto polar = [&random] { return random(86 * degree, 89 * degree); };
    std::vector<std::pair<WaypointId_t, geo::Position_t>> points;
    for (int i = 0; i < 3000; ++i)
    {
        // A third of the points lies around longitude 0, the others around the lowest int, which
        // is the 180-degree meridian. Of these, every second one is near the pole as well.
        const int centreLon = i % 3 == 0 ? 0 : std::numeric_limits<int>::min();
        // The sum is formed in unsigned arithmetic because it has to wrap: one unit west of the
        // lowest int is the highest int, and a signed addition would overflow there.
        const geo::Position_t position =
            At(i % 3 == 2 ? polar() : lat(),
               static_cast<int>(static_cast<unsigned>(centreLon) + static_cast<unsigned>(lon())));
        const WaypointId_t key = Key(L"W" + std::to_wstring(i));
        Waypoint_t wpt(position);
        // Some waypoints get a wide proximity circle. The expected sets go by position alone, so
        // the circle must not bring them into a result.
        if (i % 7 == 0)
            wpt.Proximity(5000.0);
        db.wpt_insert(key, wpt);
        points.push_back({key, position});
    }

    const auto extent = [&random] { return random(1, 2 * degree); };
    for (int query = 0; query < 60; ++query)
    {
        SCOPED_TRACE(query);
        const int centreLon = query % 3 == 0 ? 0 : std::numeric_limits<int>::min();
        const geo::Position_t centre =
            At(query % 3 == 2 ? polar() : lat(),
               static_cast<int>(static_cast<unsigned>(centreLon) + static_cast<unsigned>(lon())));
        // Starts as a single point and grows by separate extents in latitude and longitude. These
        // are at least 1, so the box is never empty.
        geo::Box_t box(centre, centre);
        box.Expand(geo::Semidiff_t(extent()), geo::Semidiff_t(extent()));
        const geo::Circle_t outer(centre, geo::Semidiff_t(extent()));
        // Integer division makes the inner radius 0 for an outer one below 3, and then the scan
        // leaves out nothing at the centre.
        const geo::Circle_t inner(centre, geo::Semidiff_t(outer.Radius().Value() / 3));
        const double outerMetres = outer.Radius().Value() * gcMetresPerSemicircle;
        const double innerMetres = inner.Radius().Value() * gcMetresPerSemicircle;

        Ids_t inBox;
        Ids_t inRing;
        for (const auto& [key, position] : points)
        {
            if (box.Contains(position))
                inBox.insert(key);
            const double metres = geo::Vector_t(geo::Line_t(centre, position)).Distance();
            // The ring includes its inner edge and excludes its outer one: a point exactly at
            // innerMetres counts, one exactly at outerMetres does not.
            if (metres < outerMetres && !(metres < innerMetres))
                inRing.insert(key);
        }
        EXPECT_EQ(inBox, db.wpt_find(box, Filter_t()));
        EXPECT_EQ(inRing, db.wpt_find(outer, inner, Filter_t()));
    }
}

TEST(WaypointTable, TextSearchLooksAtUserAndPoiWaypointsOnly)
{
    Database_t db(Name_t(L"Trip"), 32);
    Waypoint_t described(At(0, 0));
    described.Description(L"Old mill by the river");
    db.wpt_insert(Key(L"Mill"), described);
    Waypoint_t linked(At(0, 1));
    linked.Links(Links_t({L"https://example.org/ferry"}));
    db.wpt_insert(Key(L"Pier", WaypointType_t::Poi), linked);
    db.wpt_insert(Key(L"River crossing", WaypointType_t::MapPoint), Waypoint_t(At(0, 2)));
    Waypoint_t cache(At(0, 3));
    GeocacheData_t data;
    data.Name(L"Hidden Treasure");
    data.EncodedHints(L"under the bridge");
    data.AddLongDescription(GeocacheData_t::Description_t{L"A long walk", false});
    cache.GeocacheData(data);
    db.wpt_insert(Key(L"GC12", WaypointType_t::Geocache), cache);

    const geo::Circle_t circle(At(0, 0), geo::Semidiff_t(test::Arc(1000)));
    // Empty text returns all waypoints of the types searched. Descriptions, links and the name,
    // hints and long description of a geocache are matched in any letter case. The geocache's own
    // key, GC12, is not, so gc12 finds nothing. The map point stays out even for a word of its
    // name, though WaypointsOfType below returns it.
    const std::pair<std::wstring, std::set<std::wstring>> cases[] = {
        {L"", {L"Mill", L"Pier", L"GC12"}}, {L"river", {L"Mill"}}, {L"FERRY", {L"Pier"}},
        {L"treasure", {L"GC12"}},           {L"gc12", {}},         {L"bridge", {L"GC12"}},
        {L"long walk", {L"GC12"}},          {L"crossing", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(expected, Names(db.wpt_search_for(text, circle, {}))) << text;
    EXPECT_EQ(std::set<std::wstring>({L"River crossing"}),
              Names(db.WaypointsOfType(WaypointType_t::MapPoint)));
}

TEST(WaypointTable, ThinnedQueriesReturnASubsetOnlyAboveTheThreshold)
{
    Database_t db(Name_t(L"Trip"), 32);
    // A grid of 20 by 20 waypoints, 10 units apart. Odd numbers are user waypoints, even ones map
    // points.
    for (int i = 0; i < 400; ++i)
        db.wpt_insert(Key(L"W" + std::to_wstring(i),
                          i % 2 ? WaypointType_t::UserWaypoint : WaypointType_t::MapPoint),
                      Waypoint_t(At((i / 20) * 10, (i % 20) * 10)));
    const geo::Box_t box(At(1000, 1000), At(-1, -1));
    bool thinned = false;
    // 400 waypoints with a limit of 400 are not above it, so all come back and the flag stays
    // false.
    EXPECT_EQ(400u, db.wpt_find_distfiltered(box, geo::Semicircle_t(100), 400, thinned).size());
    EXPECT_FALSE(thinned);
    const Ids_t some = db.wpt_find_distfiltered(box, geo::Semicircle_t(100), 10, thinned);
    EXPECT_TRUE(thinned);
    // How many survive depends on how the index groups them, so only the bounds are checked: some,
    // but not all.
    EXPECT_LT(some.size(), 400u);
    EXPECT_FALSE(some.empty());

    // Reset so that the check below proves the second call set the flag itself.
    thinned = false;
    // All four are even and therefore map points. W4 can't slip back in with the thinned rest,
    // which holds user waypoints only.
    const Ids_t priority = {Key(L"W0"), Key(L"W2"), Key(L"W4"), Key(L"W6")};
    const Ids_t first =
        db.wpt_find_distfiltered(box, geo::Semicircle_t(100), 10, priority, 1, thinned, Filter_t());
    EXPECT_TRUE(thinned);
    // Two of the priority keys (the limit and one), then thinned user waypoints only.
    EXPECT_EQ(1u, first.count(Key(L"W0")));
    EXPECT_EQ(1u, first.count(Key(L"W2")));
    EXPECT_EQ(0u, first.count(Key(L"W4")));
    for (const WaypointId_t& key : first)
    {
        // The type is read from the stored key, since the priority keys above were built without
        // one.
        EXPECT_TRUE(priority.count(key) != 0 || db.wpt_find(key)->first.Type().IsUser())
            << key.Name();
    }
}

TEST(WaypointTable, ClearingNonRouteWaypointsErasesThemAll)
{
    Database_t db(Name_t(L"Trip"), 32);
    db.wpt_insert(Key(L"A"), Waypoint_t());
    db.wpt_insert(Key(L"B"), Waypoint_t());
    test::RecordingObserver_t observer;
    db.attach(observer);
    // The database has no routes, so no waypoint is held back, and each erasure is reported singly
    // in key order.
    db.ClearNonRouteWaypoints();
    EXPECT_TRUE(db.wpt_empty());
    EXPECT_EQ(std::vector<std::wstring>({L"wpt_erase A", L"wpt_erase B"}), observer.Changes());
    db.broadcaster().Detach(&observer);
}

TEST(WaypointTable, RoutePointsFindTheirPositionsInTheDatabase)
{
    Database_t db(Name_t(L"Trip"), 32);
    db.wpt_insert(Key(L"From"), Waypoint_t(At(0, 0)));
    db.wpt_insert(Key(L"To"), Waypoint_t(At(test::Arc(1000), 0)));
    const DatabaseWaypointPosition_t positions(db);
    EXPECT_EQ(At(0, 0), positions.Position(Key(L"from")));
    // An unknown name throws instead of yielding some default position.
    EXPECT_THROW(positions.Position(Key(L"Nowhere")), KeyNotFound_t);

    const Path_t path(Key(L"From"), Key(L"To"), db);
    EXPECT_EQ(Path_t::Direct, path.Type());
    // The ends are 1000 m apart along a meridian; 1 percent is allowed for converting metres to
    // semicircles and back.
    EXPECT_NEAR(1000.0, path.Length(), 10.0);
}
} // namespace
} // namespace odb
