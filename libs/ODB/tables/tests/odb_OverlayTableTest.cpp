/*
 * Exercises the KML, ground overlay and JNX tables of a database through its public calls and
 * checks stored data, search results and observer events. Ground overlays and tiles can be shared,
 * so many tests follow one from its first owner to its last and watch the index that links ids to
 * owners. The fixture supplies an observed database, and tests clear the recorded events once
 * their setup is done. The last test needs journals and uses an undo host instead, replaying a
 * chain of changes backwards and forwards.
 */
#include "GEO/geo_Semicircle.h"
#include "GLO/glo_Exception.h"
#include "ODB/core/odb_SearchBox.h"
#include "ODB/database/odb_Database.h"
#include "ODB/database/tests/odb_TestDatabase.h"
#include "ODB/database/tests/odb_TestOverlays.h"
#include "ODB/database/tests/odb_TestTables.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace odb
{
namespace
{
using test::At;
using test::J;
using test::K;
using test::Names;
using test::RecordingObserver_t;
using test::UndoHost_t;
using Opt = glo::Optional_t<double>;
using Strings = std::vector<std::wstring>;

using geo::gcSemicirclesPerDegree;

// The arguments run north, east, south, west, and the two corners are built from the first and the
// second pair. The casts cut off fractions of a semicircle.
geo::Box_t Degrees(double north, double east, double south, double west)
{
    return geo::Box_t(At(static_cast<int>(north * gcSemicirclesPerDegree),
                         static_cast<int>(east * gcSemicirclesPerDegree)),
                      At(static_cast<int>(south * gcSemicirclesPerDegree),
                         static_cast<int>(west * gcSemicirclesPerDegree)));
}

// A ground overlay covering the box in degrees, drawn at the overlays' default order.
KmlGroundOverlay_t Govl(double north, double east, double south, double west)
{
    // DegreesBox_t takes north, south, east, west, unlike the argument order of this function, so
    // the values are reordered here. Passing them straight through would swap east and south.
    KmlGroundOverlay_t govl({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                            DegreesBox_t(Opt(north), Opt(south), Opt(east), Opt(west), Opt()));
    govl.DrawOrder(KmlOverlayData_t::gcDefaultDrawOrder);
    return govl;
}

KmlGroundOverlayId_t G(const std::string& id)
{
    return KmlGroundOverlayId_t(id);
}

// A KML overlay over the box listing the ground overlays of the map.
KmlOverlayData_t Kovl(const GroundOverlayMap_t& govls, const geo::Box_t& box)
{
    KmlOverlayData_t data = test::Listing(govls);
    data.Box(box);
    return data;
}

// The tile ids are only listed in the overlay data. Nothing is stored for them, so a test that
// needs the tiles inserts them with jdt_insert.
JnxOverlayData_t Jovl(const geo::Box_t& box, std::initializer_list<const char*> tiles = {})
{
    JnxOverlayData_t data;
    data.Box(box);
    JnxOverlayData_t::TileIds_t ids;
    for (const char* tile : tiles)
        ids.emplace_back(tile);
    data.TileIds(ids);
    return data;
}

std::set<std::wstring> GovlNames(const Database_t& db)
{
    std::set<std::wstring> names;
    for (auto entry = db.govl_begin(); entry != db.govl_end(); ++entry)
        names.insert(entry->first.Name());
    return names;
}

// The ground-overlay index as "gid>overlay" texts.
std::multiset<std::wstring> Index(const Database_t& db)
{
    // A multiset keeps duplicates, so a pair filed twice shows up as two texts instead of being
    // merged into one.
    std::multiset<std::wstring> index;
    for (const auto& [gid, owner] : db.GroundOverlayIndex())
        index.insert(gid.Name() + L">" + owner.Name());
    return index;
}

const geo::Box_t gcArea = Degrees(10, 10, 0, 0);

// The observer is attached before a test body runs, so the inserts of the setup are recorded too.
// Tests that compare events clear them first.
class OverlayTables : public ::testing::Test
{
protected:
    OverlayTables() { db.attach(observer); }

    Database_t db{Name_t(L"Overlays"), 32};
    RecordingObserver_t observer;
};

TEST_F(OverlayTables, SharedGroundOverlayStaysUntilItsLastOwnerGoes)
{
    db.kovl_insert(K(L"A"),
                   Kovl({{G("g1"), Govl(5, 5, 0, 0)}, {G("g2"), Govl(6, 6, 1, 1)}}, gcArea),
                   {{G("g1"), Govl(5, 5, 0, 0)}, {G("g2"), Govl(6, 6, 1, 1)}});
    // The second owner's copy of g2 is ignored: the stored one stays.
    db.kovl_insert(K(L"B"), Kovl({{G("g2"), Govl(9, 9, 8, 8)}}, gcArea),
                   {{G("g2"), Govl(9, 9, 8, 8)}});
    // North is 6 for the stored g2 and 9 for the ignored copy, so the edge tells which of them was
    // kept.
    EXPECT_EQ(db.govl_find(G("g2"))->second.BoundingBox().North(),
              Govl(6, 6, 1, 1).BoundingBox().North());
    // The index has one entry for each pair of ground overlay and owner, so g2 appears twice
    // although it is stored once.
    EXPECT_EQ(Index(db), (std::multiset<std::wstring>{L"g1>A", L"g2>A", L"g2>B"}));
    EXPECT_EQ(Names(db.kovl_find(G("g2"))), (std::set<std::wstring>{L"A", L"B"}));

    observer.events.clear();
    // The key is found without regard to letter case, and the event carries the stored spelling A.
    // Only g1 goes with it, because B still lists g2.
    EXPECT_TRUE(db.kovl_erase(K(L"a")));
    EXPECT_EQ(observer.Changes(), (Strings{L"govl_erase g1", L"kovl_erase A"}));
    EXPECT_EQ(GovlNames(db), (std::set<std::wstring>{L"g2"}));

    observer.events.clear();
    EXPECT_TRUE(db.kovl_erase(K(L"B")));
    // With the last owner gone g2 is erased too, and its event comes before that of the owner.
    EXPECT_EQ(observer.Changes(), (Strings{L"govl_erase g2", L"kovl_erase B"}));
    EXPECT_EQ(db.govl_size(), 0u);
    EXPECT_TRUE(db.GroundOverlayIndex().empty());
}

TEST_F(OverlayTables, ErasingMissingOverlaysReturnsFalseAndNotifiesNothing)
{
    EXPECT_FALSE(db.kovl_erase(K(L"none")));
    EXPECT_FALSE(db.jovl_erase(J(L"none"), true));
    EXPECT_TRUE(observer.events.empty());
}

TEST_F(OverlayTables, KeyChecksThrowBeforeAnyChange)
{
    db.kovl_insert(K(L"Alps"), Kovl({}, gcArea), {});
    db.jovl_insert(J(L"Alps"), Jovl(gcArea));
    observer.events.clear();
    // Returns the reason of the exception, or a fixed text if none came, so a call that
    // unexpectedly succeeds shows up as a plain text mismatch.
    const auto message = [](auto call)
    {
        try
        {
            call();
        }
        catch (const glo::Exception_t& error)
        {
            return error.Reason();
        }
        return std::wstring(L"no exception");
    };
    // The message repeats the key as the caller spelled it, ALPS, not the stored Alps.
    EXPECT_EQ(message([&] { db.kovl_insert(K(L"ALPS"), Kovl({}, gcArea), {}); }),
              L"KML overlay: ALPS already exists.");
    EXPECT_EQ(message([&] { db.kovl_update(K(L"X"), Kovl({}, gcArea), true); }),
              L"KML overlay: X does not exist.");
    EXPECT_EQ(message([&] { db.kovl_update_path(K(L"X"), L"/p", true); }),
              L"KML overlay: X does not exist.");
    EXPECT_EQ(message([&] { db.govl_update(G("g"), Govl(1, 1, 0, 0), true); }),
              L"KML ground overlay: g does not exist.");
    EXPECT_EQ(message([&] { db.jovl_insert(J(L"alps"), Jovl(gcArea)); }),
              L"KML overlay: alps already exists.");
    EXPECT_EQ(message([&] { db.jovl_update(J(L"X"), Jovl(gcArea), true); }),
              L"KML overlay: X does not exist.");
    EXPECT_EQ(message([&] { db.jovl_update_path(J(L"X"), L"/p"); }),
              L"KML overlay: X does not exist.");
    EXPECT_EQ(message([&] { db.jovl_update_with_compact_version(J(L"X"), Jovl(gcArea)); }),
              L"KML overlay: X does not exist.");
    // A ground overlay without a complete lat/lon box cannot be filed.
    EXPECT_THROW(db.kovl_insert(K(L"New"), Kovl({{G("g"), KmlGroundOverlay_t()}}, gcArea),
                                {{G("g"), KmlGroundOverlay_t()}}),
                 glo::OutOfRange_t);
    // This also covers the insert of New: its ground overlay is refused before anything is stored
    // or announced, so the single KML overlay left is Alps.
    EXPECT_TRUE(observer.events.empty());
    EXPECT_EQ(db.kovl_size(), 1u);
    EXPECT_EQ(db.govl_size(), 0u);
}

TEST_F(OverlayTables, RenamesMoveTheIndexAndAllowCaseOnlyChanges)
{
    db.kovl_insert(K(L"Alps"), Kovl({{G("g"), Govl(1, 1, 0, 0)}}, gcArea),
                   {{G("g"), Govl(1, 1, 0, 0)}});
    db.kovl_insert(K(L"Dolomites"), Kovl({}, gcArea), {});
    db.jovl_insert(J(L"Alps"), Jovl(gcArea));
    db.jovl_insert(J(L"Dolomites"), Jovl(gcArea));
    observer.events.clear();

    // Renaming to the identical key is accepted and does nothing, not even notify.
    db.kovl_change_key(K(L"Alps"), K(L"Alps"));
    db.jovl_change_key(J(L"Alps"), J(L"Alps"));
    EXPECT_TRUE(observer.events.empty());
    // The name differs from the stored Dolomites in letter case only, which counts as taken.
    EXPECT_THROW(db.kovl_change_key(K(L"Alps"), K(L"dolomites")), KeyExists_t);
    EXPECT_THROW(db.jovl_change_key(J(L"Alps"), J(L"dolomites")), KeyExists_t);
    EXPECT_THROW(db.kovl_change_key(K(L"None"), K(L"Other")), KeyNotFound_t);
    EXPECT_THROW(db.jovl_change_key(J(L"None"), J(L"Other")), KeyNotFound_t);

    // Old and new key are equal when letter case is ignored, so a simple check for a taken key
    // would find the overlay itself and refuse the change.
    db.kovl_change_key(K(L"Alps"), K(L"ALPS"));
    db.jovl_change_key(J(L"Alps"), J(L"ALPS"));
    EXPECT_EQ(db.kovl_find(K(L"alps"))->first.Name(), L"ALPS");
    EXPECT_EQ(db.jovl_find(J(L"alps"))->first.Name(), L"ALPS");
    db.kovl_change_key(K(L"ALPS"), K(L"Ortler"));
    // The index names owners, so a rename has to move its entries as well. Otherwise g would still
    // point to ALPS.
    EXPECT_EQ(Index(db), (std::multiset<std::wstring>{L"g>Ortler"}));
    // Only the three renames that took effect are recorded: the identical and the refused ones
    // left no trace.
    EXPECT_EQ(observer.Changes(),
              (Strings{L"kovl_change_key Alps ALPS", L"jovl_change_key Alps ALPS",
                       L"kovl_change_key ALPS Ortler"}));
}

TEST_F(OverlayTables, NewAndUniqueKeys)
{
    db.kovl_insert(K(L"1"), Kovl({}, gcArea), {});
    db.kovl_insert(K(L"2"), Kovl({}, gcArea), {});
    KmlOverlayDataId_t id;
    db.kovl_new_key(id);
    EXPECT_EQ(id.Name(), L"3");
    // The id 3 was handed out but never inserted, and the next call still moves on to 4. Repeated
    // calls therefore give different ids without an insert in between.
    db.kovl_new_key(id);
    EXPECT_EQ(id.Name(), L"4");

    Database_t second(Name_t(L"Second"), 32);
    second.kovl_insert(K(L"Alps"), Kovl({}, gcArea), {});
    second.jovl_insert(J(L"Alps"), Jovl(gcArea));
    KmlOverlayDataId_t alps = K(L"Alps");
    // Alps is taken in the second database only, so a number is added. Once the first one holds
    // Alps 1, the search goes on to Alps 2: a name must be free in both.
    Database_t::GloballyUniqueKovlKey(alps, {&db, &second});
    EXPECT_EQ(alps.Name(), L"Alps 1");
    db.kovl_insert(K(L"Alps 1"), Kovl({}, gcArea), {});
    alps = K(L"Alps");
    Database_t::GloballyUniqueKovlKey(alps, {&db, &second});
    EXPECT_EQ(alps.Name(), L"Alps 2");

    JnxOverlayDataId_t jnx = J(L"alps");
    // Letter case is ignored when looking for a clash with Alps, but the result keeps the caller's
    // spelling.
    Database_t::GloballyUniqueJovlKey(jnx, {&db, &second});
    EXPECT_EQ(jnx.Name(), L"alps 1");
    JnxOverlayDataId_t unnamed;
    // An id without a name becomes a plain number instead of a name with a number behind it.
    second.jovl_unique_key(unnamed);
    EXPECT_EQ(unnamed.Name(), L"1");

    // Clearing resets the counter.
    db.kovl_clear();
    // The overlays 1 and 2 are gone as well, so starting over at 1 cannot hit a taken key.
    db.kovl_new_key(id);
    EXPECT_EQ(id.Name(), L"1");
}

TEST_F(OverlayTables, NewDrawOrderReachesEveryListedGroundOverlayWithoutTheirFlag)
{
    db.kovl_insert(K(L"A"),
                   Kovl({{G("g1"), Govl(1, 1, 0, 0)}, {G("g2"), Govl(2, 2, 1, 1)}}, gcArea),
                   {{G("g1"), Govl(1, 1, 0, 0)}, {G("g2"), Govl(2, 2, 1, 1)}});
    // Closes the transaction of the insert, so the one checked below holds nothing but the new
    // draw order.
    db.transaction_complete();
    observer.events.clear();
    KmlOverlayData_t data = db.kovl_find(K(L"A"))->second;
    // Only the overlay data is changed here. That g1 and g2 take the order 35 is the work of
    // kovl_update, which announces them before the overlay itself.
    data.DrawOrder(35);
    db.kovl_update(K(L"A"), data, true);
    db.transaction_complete();
    EXPECT_EQ(observer.Changes(), (Strings{L"govl_update g1", L"govl_update g2", L"kovl_update A",
                                           L"transaction_complete 64"}));
    for (const char* gid : {"g1", "g2"})
        EXPECT_EQ(db.govl_find(G(gid))->second.DrawOrder().Value(), 35);
}

TEST_F(OverlayTables, BoxSearchNeedsAGroundOverlayInTheBoxAndFollowsUpdates)
{
    // The overlay spans both areas; its ground overlay covers 0 to 5 degrees only.
    db.kovl_insert(K(L"A"), Kovl({{G("g"), Govl(5, 5, 0, 0)}}, Degrees(5, 5, 0, 0)),
                   {{G("g"), Govl(5, 5, 0, 0)}});
    db.kovl_insert(K(L"Wide"), Kovl({{G("g"), Govl(5, 5, 0, 0)}}, Degrees(20, 20, 0, 0)),
                   {{G("g"), Govl(5, 5, 0, 0)}});
    EXPECT_EQ(Names(db.kovl_find(Degrees(2, 2, 1, 1))), (std::set<std::wstring>{L"A", L"Wide"}));
    // Wide's box meets this area, its ground overlay does not.
    EXPECT_TRUE(db.kovl_find(Degrees(20, 20, 15, 15)).empty());

    KmlOverlayData_t moved = db.kovl_find(K(L"A"))->second;
    moved.Box(Degrees(40, 40, 30, 30));
    db.kovl_update(K(L"A"), moved, true);
    // Both overlays list g, so this single update moves the ground overlay for Wide too, whose own
    // box stays at 0 to 20 degrees.
    db.govl_update(G("g"), Govl(40, 40, 30, 30), true);
    // Here g lies in the area but Wide's box does not, so only A is found.
    EXPECT_EQ(Names(db.kovl_find(Degrees(35, 35, 34, 34))), (std::set<std::wstring>{L"A"}));
    // Now it is the other way round: Wide's box meets the area, but g has moved to 30 to 40
    // degrees. An overlay is found only if both its box and a ground overlay meet the area.
    EXPECT_EQ(Names(db.kovl_find(Degrees(2, 2, 1, 1))), std::set<std::wstring>{});
}

TEST_F(OverlayTables, EmptyBoxesAreFiledOutsideTheWorld)
{
    // The ground overlay has a proper box inside the world, so it is the empty box of the overlay
    // that keeps it out of the results.
    db.kovl_insert(K(L"Empty"), Kovl({{G("g"), Govl(5, 5, 0, 0)}}, geo::Box_t()),
                   {{G("g"), Govl(5, 5, 0, 0)}});
    db.jovl_insert(J(L"Empty"), Jovl(geo::Box_t()));
    EXPECT_TRUE(db.kovl_find(WorldBox()).empty());
    EXPECT_TRUE(db.jovl_find(WorldBox()).empty());
    EXPECT_TRUE(db.kovl_search_for(L"", {}).empty());
    // Filed anew once the box is known, and taken out again from where it was filed.
    db.jovl_update(J(L"Empty"), Jovl(gcArea), true);
    EXPECT_EQ(Names(db.jovl_find(WorldBox())), (std::set<std::wstring>{L"Empty"}));
    EXPECT_TRUE(db.jovl_erase(J(L"Empty"), true));
    EXPECT_TRUE(db.jovl_find(WorldBox()).empty());
}

TEST_F(OverlayTables, TextSearchTakesNamesAndStoredGroundOverlayIds)
{
    db.kovl_insert(K(L"Satellite North"), Kovl({{G("a"), Govl(5, 5, 0, 0)}}, gcArea),
                   {{G("a"), Govl(5, 5, 0, 0)}});
    db.kovl_insert(K(L"Topo"), Kovl({{G("sat_tile_04"), Govl(5, 5, 0, 0)}}, gcArea),
                   {{G("sat_tile_04"), Govl(5, 5, 0, 0)}});
    db.kovl_insert(K(L"Other"), Kovl({{G("b"), Govl(5, 5, 0, 0)}}, gcArea),
                   {{G("b"), Govl(5, 5, 0, 0)}});
    // Satellite North matches by its name, ignoring letter case, and Topo by the id sat_tile_04 of
    // its ground overlay. Other matches by neither.
    EXPECT_EQ(Names(db.kovl_search_for(L"sat", {})),
              (std::set<std::wstring>{L"Satellite North", L"Topo"}));
    // Empty text matches all names, so the box alone narrows the result: with 20 to 30 degrees,
    // nothing of the 0 to 10 degree area is left.
    EXPECT_EQ(db.kovl_search_for(L"", {}).size(), 3u);
    EXPECT_TRUE(db.kovl_search_for(L"", Degrees(30, 30, 20, 20)).empty());

    db.jdt_insert(JnxTileId_t("sat_7"), JnxTile_t(L"t.jpg", true, 1, 1, "t", gcArea), J(L"Raster"));
    db.jovl_insert(J(L"Raster"), Jovl(gcArea, {"sat_7"}));
    // The overlay lists sat_8, but no such tile is stored, so the id does not count for the search
    // below.
    db.jovl_insert(J(L"Missing tile"), Jovl(gcArea, {"sat_8"}));
    EXPECT_EQ(Names(db.jovl_search_for(L"SAT", {})), (std::set<std::wstring>{L"Raster"}));
}

TEST_F(OverlayTables, CompactionDropsOnlyUnsharedTilesWithoutATransaction)
{
    const geo::Box_t tileBox = Degrees(1, 1, 0, 0);
    db.jovl_insert(J(L"A"), Jovl(gcArea, {"t1", "t2"}));
    db.jovl_insert(J(L"B"), Jovl(gcArea, {"t2"}));
    db.jdt_insert(JnxTileId_t("t1"), JnxTile_t(L"t1.jpg", true, 1, 1, "t", tileBox), J(L"A"));
    db.jdt_insert(JnxTileId_t("t2"), JnxTile_t(L"t2.jpg", true, 1, 1, "t", tileBox), J(L"A"));
    // The tile t2 is inserted a second time to give it B as another owner, which must keep it
    // alive when A drops its tiles.
    db.jdt_insert(JnxTileId_t("t2"), JnxTile_t(L"t2.jpg", true, 1, 1, "t", tileBox), J(L"B"));
    Database_t::JnxTileMap_t tiles;
    db.JdtsFromJovl(db.jovl_find(J(L"A"))->second, tiles);
    EXPECT_EQ(tiles.size(), 2u);
    observer.events.clear();

    // The compact data lists no tiles and refers to a file instead, so A gives up both t1 and t2.
    JnxOverlayData_t compact = Jovl(gcArea);
    compact.JnxFilePath(std::wstring(L"/ws/JnxFiles/A.jnx"));
    db.jovl_update_with_compact_version(J(L"A"), compact);
    // The complete event list is compared, which shows that neither the dropped tile nor a
    // completed transaction is announced.
    EXPECT_EQ(observer.events, (Strings{L"jovl_update A"}));
    // Tile t1 had A as its only owner and is gone. Tile t2 stays, and the look-up by tile now
    // names B alone.
    EXPECT_EQ(db.jdt_size(), 1u);
    EXPECT_NE(db.jdt_find(JnxTileId_t("t2")), db.jdt_end());
    EXPECT_EQ(Names(db.jovl_find(JnxTileId_t("t2"))), (std::set<std::wstring>{L"B"}));
    EXPECT_TRUE(db.JnxFileIsUsed(L"/ws/JnxFiles/A.jnx"));
    // File paths are compared with letter case, unlike overlay names.
    EXPECT_FALSE(db.JnxFileIsUsed(L"/ws/JnxFiles/a.jnx"));
    // The data lists t1, which the compaction has removed, and a listed tile that is not stored
    // makes the call throw.
    EXPECT_THROW(db.JdtsFromJovl(Jovl(gcArea, {"t1"}), tiles), KeyNotFound_t);
}

TEST_F(OverlayTables, ClearsCopiesAndExtentsTakeTheOverlays)
{
    db.kovl_insert(K(L"A"), Kovl({{G("g"), Govl(5, 5, 0, 0)}}, Degrees(5, 5, 0, 0)),
                   {{G("g"), Govl(5, 5, 0, 0)}});
    db.jovl_insert(J(L"B"), Jovl(Degrees(20, 20, 15, 15)));
    EXPECT_FALSE(db.empty());
    // The extents join both kinds of overlay: 0 to 5 degrees from the KML one and 15 to 20 from
    // the JNX one give 0 to 20.
    EXPECT_TRUE(db.Extents().Equals(Degrees(20, 20, 0, 0)));

    const Database_t copy(db);
    EXPECT_EQ(copy.kovl_size(), 1u);
    EXPECT_EQ(copy.jovl_size(), 1u);
    // Search by area and the ground overlay index must work in the copy, not just the plain
    // tables.
    EXPECT_EQ(Names(copy.kovl_find(Degrees(2, 2, 1, 1))), (std::set<std::wstring>{L"A"}));
    EXPECT_EQ(Index(copy), (std::multiset<std::wstring>{L"g>A"}));

    observer.events.clear();
    db.clear();
    // Ground overlays are cleared before the overlays that own them, the same order as when a
    // single overlay is erased.
    EXPECT_EQ(observer.Changes(), (Strings{L"govl_clear", L"kovl_clear", L"jovl_clear"}));
    EXPECT_TRUE(db.empty());
    EXPECT_EQ(db.govl_size(), 0u);
}

TEST_F(OverlayTables, PhotoUseCountsGeotaggedPhotosOnly)
{
    Waypoint_t photo(At(0, 0));
    photo.PhotoPath(L"/photos/a.jpg");
    db.wpt_insert(test::Key(L"user"), photo);
    // The waypoint has the photo path but not the type GeotaggedPhoto, so it does not count as a
    // use. The same data inserted with that type does.
    EXPECT_FALSE(db.GeoTaggedPhotoIsUsed(L"/photos/a.jpg"));
    db.wpt_insert(test::Key(L"photo", WaypointType_t::GeotaggedPhoto), photo);
    EXPECT_TRUE(db.GeoTaggedPhotoIsUsed(L"/photos/a.jpg"));
    EXPECT_FALSE(db.GeoTaggedPhotoIsUsed(L""));
}

// Every overlay change undone and redone through the journals restores the tables.
TEST(OverlayUndo, EachChangeUndoesAndRedoes)
{
    UndoHost_t host;
    Database_t& db = host.db;
    // The tables as text: overlays with their boxes' north edges and folders, ground
    // overlays with their draw orders, and the index.
    const auto state = [&db]
    {
        std::wstring text;
        for (auto e = db.kovl_begin(); e != db.kovl_end(); ++e)
            text += L"K" + e->first.Name() + L":" + e->second.FolderPath() + L";";
        for (auto e = db.govl_begin(); e != db.govl_end(); ++e)
            text += L"G" + e->first.Name() + L":" + std::to_wstring(e->second.DrawOrder().Value()) +
                    L";";
        for (const std::wstring& entry : Index(db))
            text += L"I" + entry + L";";
        for (auto e = db.jovl_begin(); e != db.jovl_end(); ++e)
            text += L"J" + e->first.Name() + L":" +
                    (e->second.JnxFilePath().IsKnown() ? e->second.JnxFilePath().Value() : L"-") +
                    L";";
        return text;
    };
    // The first entry is the state of the empty database, so states[i] is the state after step i.
    std::vector<std::wstring> states{state()};
    // Completing the transaction makes each step one unit of undo, however many tables it touches.
    // The loops below rely on one Undo or Redo for each recorded state.
    const auto step = [&](auto change)
    {
        change();
        db.transaction_complete();
        states.push_back(state());
    };
    step(
        [&]
        {
            db.kovl_insert(K(L"A"), Kovl({{G("g"), Govl(1, 1, 0, 0)}}, gcArea),
                           {{G("g"), Govl(1, 1, 0, 0)}});
        });
    step(
        [&]
        {
            // The ground overlay g exists already, so this step adds only the overlay and the
            // index entry g>B.
            db.kovl_insert(K(L"B"), Kovl({{G("g"), Govl(1, 1, 0, 0)}}, gcArea),
                           {{G("g"), Govl(1, 1, 0, 0)}});
        });
    step(
        [&]
        {
            KmlOverlayData_t data = db.kovl_find(K(L"A"))->second;
            data.FolderPath(L"/A/");
            // The new draw order passes on to g, so undoing this step has to restore two tables.
            data.DrawOrder(3);
            db.kovl_update(K(L"A"), data, true);
        });
    step([&] { db.kovl_change_key(K(L"A"), K(L"C")); });
    // C, the renamed A, still lists g, so erasing B leaves the ground overlay in place. The next
    // step erases its last owner and g with it.
    step([&] { db.kovl_erase(K(L"B")); });
    step([&] { db.kovl_erase(K(L"C")); });
    step([&] { db.jovl_insert(J(L"J"), Jovl(gcArea)); });
    step(
        [&]
        {
            JnxOverlayData_t data = Jovl(Degrees(3, 3, 2, 2));
            // The file path makes the update show in the state text, which does not contain the
            // changed box.
            data.JnxFilePath(std::wstring(L"/x.jnx"));
            db.jovl_update(J(L"J"), data, true);
        });
    step([&] { db.jovl_change_key(J(L"J"), J(L"K")); });
    step([&] { db.jovl_erase(J(L"K"), true); });

    // Ten steps give eleven states. The first Undo, with i at 10, must lead to states[9], and the
    // last one to the empty database in states[0].
    for (std::size_t i = states.size() - 1; i > 0; --i)
    {
        host.Undo();
        EXPECT_EQ(state(), states[i - 1]) << "undo of step " << i;
    }
    // Starting from the empty database again, redo number i must reach states[i], the ground
    // overlays and the index included.
    for (std::size_t i = 1; i < states.size(); ++i)
    {
        host.Redo();
        EXPECT_EQ(state(), states[i]) << "redo of step " << i;
    }
}
} // namespace
} // namespace odb
