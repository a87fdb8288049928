/*
 * Checks how routes and tracks get names: numbered keys, names made unique across two databases,
 * and automatic names built from the end waypoints of a route. GloballyUniqueRteKey and rte_insert
 * write the name into the key they are given, so the tests read the result from that same object.
 * Stored routes matter here because their names count as taken.
 */
#include "ODB/database/odb_Database.h"
#include "ODB/database/tests/odb_TestTables.h"

#include <gtest/gtest.h>

namespace odb
{
namespace
{
using test::At;
using test::Key;
using test::Named;
using test::Through;

TEST(RouteNames, NumberedKeysKeepTheirFlagAndType)
{
    // Route numbers are written without padding, track numbers with at least three digits, so 2
    // becomes "Route 2" but "Track 002".
    const RouteId_t automatic(Name_t(L"Route"), true);
    EXPECT_EQ(L"Route 2", NumberedRteKey(automatic, 2).Name());
    EXPECT_TRUE(NumberedRteKey(automatic, 2).AutoName());
    const TrackId_t sonar(Name_t(L"Track"), TrackType_t::SonarTrack);
    EXPECT_EQ(L"Track 002", NumberedTrkKey(sonar, 2).Name());
    EXPECT_TRUE(NumberedTrkKey(sonar, 2).IsSonar());
}

TEST(RouteNames, UniqueKeysNumberFromTheCallersName)
{
    Database_t first(Name_t(L"One"), 32);
    Database_t second(Name_t(L"Two"), 32);
    test::AddRow(first);
    test::AddRow(second);
    RouteId_t taken = Named(L"TRIP");
    first.rte_insert(taken, Through(first, {Key(L"A")}));
    RouteId_t numbered = Named(L"route 1");
    second.rte_insert(numbered, Through(second, {Key(L"A")}));
    RouteId_t route = Named(L"Route");
    second.rte_insert(route, Through(second, {Key(L"B")}));

    // TRIP in the first database blocks "Trip" despite the letter case. "Route" and "route 1" are
    // both taken in the second, so 2 is the lowest free number. The caller's spelling is kept.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"Trip", L"Trip 1"}, {L"Route", L"Route 2"}, {L"Free", L"Free"}};
    for (const auto& [name, expected] : cases)
    {
        RouteId_t key = Named(name);
        Database_t::GloballyUniqueRteKey(key, {&first, &second});
        EXPECT_EQ(expected, key.Name());
    }
    RouteId_t unnamed(Name_t(L""), false);
    Database_t::GloballyUniqueRteKey(unnamed, {&second, &first});
    EXPECT_EQ(L"1", unnamed.Name());
    EXPECT_FALSE(unnamed.AutoName());
}

TEST(RouteNames, AutomaticNamesJoinTheEndsOrTheirCacheNames)
{
    Database_t db(Name_t(L"Trip"), 32);
    test::AddRow(db);
    Waypoint_t cache(At(5, 5));
    GeocacheData_t data;
    data.Name(L"Hidden Treasure");
    cache.GeocacheData(data);
    db.wpt_insert(Key(L"GC12", WaypointType_t::Geocache), cache);
    const std::wstring longName(32, L'W');
    db.wpt_insert(Key(longName), Waypoint_t(At(6, 6)));

    // A single waypoint serves as both ends. The geocache gives its title instead of its key GC12.
    // The last name has 32 + 5 = 37 characters and is not cut.
    const std::pair<Route_t, std::wstring> cases[] = {
        {Route_t(), L"Empty"},
        {Through(db, {Key(L"X")}), L"X to X"},
        {Through(db, {Key(L"A"), Key(L"B"), Key(L"C")}), L"A to C"},
        {Through(db, {Key(L"A"), Key(L"GC12", WaypointType_t::Geocache)}), L"A to Hidden Treasure"},
        {Through(db, {Key(longName), Key(L"A")}), longName + L" to A"},
    };
    for (const auto& [route, expected] : cases)
    {
        const RouteId_t key = db.MakeAutoName(route, {});
        EXPECT_EQ(expected, key.Name());
        EXPECT_TRUE(key.AutoName());
    }
    // A default key asks rte_insert for an automatic name and receives it.
    RouteId_t taken;
    db.rte_insert(taken, Through(db, {Key(L"A"), Key(L"GC12", WaypointType_t::Geocache)}));
    const Route_t again = Through(db, {Key(L"A"), Key(L"GC12", WaypointType_t::Geocache)});
    EXPECT_EQ(L"A to Hidden Treasure 1", db.MakeAutoName(again, {}).Name());
    // A route keeps its own automatic name.
    EXPECT_EQ(L"A to Hidden Treasure", db.MakeAutoName(again, taken).Name());
}
} // namespace
} // namespace odb
