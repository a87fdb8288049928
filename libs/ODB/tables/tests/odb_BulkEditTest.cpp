/*
 * Checks how a database erases and duplicates many items in one call. Most tests start from the
 * small database that Fill builds, whose routes and KML overlays share a via and a ground overlay,
 * so it shows what may go with its owner and what must stay. Effects are read back through an
 * attached observer, the undo journal and the saved bytes of the whole database; equal bytes
 * before and after an undo mean that every table came back. Tests that look at events or at the
 * journal clear them after setup, so that only the call under test is seen. The last two follow
 * files on disk, where a copy must not share or delete what belongs to its original.
 */
#include "BIN/bin_stringstream.h"
#include "ODB/core/odb_DatabaseInfo.h"
#include "ODB/core/tests/odb_TestDocument.h"
#include "ODB/database/odb_Database.h"
#include "ODB/database/odb_UndoActions.h"
#include "ODB/database/tests/odb_TestOverlays.h"
#include "ODB/database/tests/odb_TestTables.h"
#include "ODB/geocaches/odb_GeocacheData.h"
#include "ODB/workspace/odb_GeotaggedPhotos.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace odb
{
namespace
{
using test::Key;
using test::Named;
using test::SavedBytes;

// Also writes down the sets of each bulk_erase notification.
class BulkObserver_t : public test::RecordingObserver_t
{
public:
    // Recorded without any item name, unlike events such as "wpt_insert F", so one call gives one
    // bare entry to count. The sets hold the latest notification only, since each call overwrites
    // them.
    void bulk_erase(const std::set<WaypointId_t>& waypoints, const std::set<RouteId_t>& routes,
                    const std::set<TrackId_t>& tracks,
                    const std::set<KmlOverlayDataId_t>& kmlOverlays,
                    const std::set<JnxOverlayDataId_t>& jnxOverlays,
                    const std::set<KmlGroundOverlayId_t>& groundOverlays) override
    {
        events.push_back(L"bulk_erase");
        erasedWaypoints = test::Names(waypoints);
        erasedRoutes = test::Names(routes);
        erasedTracks = test::Names(tracks);
        erasedKml = test::Names(kmlOverlays);
        erasedJnx = test::Names(jnxOverlays);
        // The other sets are assigned afresh, but this one is filled by insertion and would
        // otherwise keep ids from an earlier call.
        erasedGround.clear();
        for (const KmlGroundOverlayId_t& id : groundOverlays)
            erasedGround.insert(id.Id());
    }

    std::set<std::wstring> erasedWaypoints, erasedRoutes, erasedTracks, erasedKml, erasedJnx;
    std::set<std::string> erasedGround;
};

// Waypoints A to F, Map Point M; routes One (A, M, B) and Two (C, M, D) and Solo (E, F); a
// track, a KML overlay over ground overlays g1 and g2 (g2 also under a second overlay) and a
// JNX overlay.
void Fill(Database_t& db)
{
    test::AddRow(db);
    // M is stored before the routes, which refer to their vias by key.
    db.wpt_insert(Key(L"M", test::gcMapPoint), Waypoint_t(test::At(50, 50)));
    // Only the first pair spells out its type; the element type of the braced list is deduced from
    // it, and the other two convert to it.
    for (const auto& [name, vias] :
         {std::pair<const wchar_t*, std::vector<WaypointId_t>>{
              L"One", {Key(L"A"), Key(L"M", test::gcMapPoint), Key(L"B")}},
          {L"Two", {Key(L"C"), Key(L"M", test::gcMapPoint), Key(L"D")}},
          {L"Solo", {Key(L"E"), Key(L"F")}}})
    {
        Route_t route;
        for (const WaypointId_t& via : vias)
            route.push_back(RouteWaypoint_t(via, Path_t()), Path_t());
        db.rte_insert_noAutoname(Named(name), route);
    }
    db.trk_insert(test::TrackKey(L"Walk"), test::Along({test::At(0, 0), test::At(100, 100)}));
    GroundOverlayMap_t govls{{KmlGroundOverlayId_t("g1"), test::BoxedGroundOverlay()},
                             {KmlGroundOverlayId_t("g2"), test::BoxedGroundOverlay()}};
    // The list of ground overlays goes in with the overlay. Other lists g2 again below, so erasing
    // Map alone may take g1 but must leave g2.
    db.kovl_insert(KmlOverlayDataId_t(Name_t(L"Map")), test::Listing(govls), govls);
    GroundOverlayMap_t shared{{KmlGroundOverlayId_t("g2"), test::BoxedGroundOverlay()}};
    db.kovl_insert(KmlOverlayDataId_t(Name_t(L"Other")), test::Listing(shared), shared);
    db.jovl_insert(JnxOverlayDataId_t(Name_t(L"Raster")), JnxOverlayData_t());
    // Closes the transaction of the setup, so that what a test does next does not join it.
    db.transaction_complete();
}

// Fails its inserts while told to.
class FailingInserts_t : public Database_t
{
public:
    FailingInserts_t() : Database_t(Name_t(L"Edit"), 32) {}
    // Throws before the base class is reached, so a refused waypoint is never stored. The bulk
    // calls run into this because the method is virtual.
    wpt_const_iterator wpt_insert(const WaypointId_t& key, const Waypoint_t& wpt) override
    {
        if (fail)
            throw std::runtime_error("insert refused");
        return Database_t::wpt_insert(key, wpt);
    }
    // Off at first so that Fill can insert its waypoints; a test switches it on just before the
    // call that is to fail.
    bool fail = false;
};
} // namespace

// Runs each case on a fresh database and compares the return value, the undo journal and the
// notification, which must agree on whether anything was erased.
TEST(BulkErase, ErasesWhatIsStoredWithOneNotification)
{
    const struct
    {
        const char* name;
        std::vector<const wchar_t*> waypoints, routes;
        bool kml;
        bool erases;
        // What the notification must report, which can differ from what was asked for: erasing
        // routes One and Two names no waypoint, yet M is reported because its last route is gone.
        std::set<std::wstring> erasedWaypoints;
        std::set<std::string> erasedGround;
        // Whether M is still stored. Erasing One alone keeps it, since Two still runs C, M, D.
        bool mStays;
    } cases[] = {
        {"absent keys only", {L"Nowhere"}, {L"Nothing"}, false, false, {}, {}, true},
        {"a route-only via shared with a route that stays",
         {},
         {L"One"},
         false,
         true,
         {},
         {},
         true},
        {"a route-only via no route uses any more",
         {},
         {L"One", L"Two"},
         false,
         true,
         {L"M"},
         {},
         false},
        {"a KML overlay with its own ground overlays", {}, {}, true, true, {}, {"g1"}, true},
        {"waypoints of a remaining route", {L"E", L"F"}, {}, false, true, {L"E", L"F"}, {}, true},
    };
    for (const auto& c : cases)
    {
        test::UndoHost_t host;
        Fill(host.db);
        // Drops the actions recorded by Fill; the journal must be empty afterwards when a case
        // erases nothing.
        host.undo.clear();
        BulkObserver_t observer;
        // Attached after Fill, so the inserts of the setup are not heard.
        host.db.attach(observer);
        Database_t::WaypointIds_t waypoints;
        for (const wchar_t* name : c.waypoints)
            waypoints.insert(Key(name));
        Database_t::RouteIds_t routes;
        for (const wchar_t* name : c.routes)
            routes.insert(Named(name));
        Database_t::KmlOverlayIds_t kml;
        if (c.kml)
            kml.insert(KmlOverlayDataId_t(Name_t(L"Map")));
        const bool erasing = c.erases;
        EXPECT_EQ(erasing, host.db.bulk_erase(waypoints, routes, {}, kml, {})) << c.name;
        EXPECT_EQ(erasing, !host.undo.empty()) << c.name;
        const auto heard = observer.Changes();
        // Exactly one notification when something was erased and none when all keys were absent.
        EXPECT_EQ(erasing ? 1 : 0, std::count(heard.begin(), heard.end(), L"bulk_erase")) << c.name;
        EXPECT_EQ(c.erasedWaypoints, observer.erasedWaypoints) << c.name;
        EXPECT_EQ(c.erasedGround, observer.erasedGround) << c.name;
        EXPECT_EQ(c.mStays, host.db.wpt_find(Key(L"M")) != host.db.wpt_end()) << c.name;
        // The trailing space matters: it matches single events that carry a name, such as
        // "wpt_erase E", but not the bare "bulk_erase".
        for (const std::wstring& event : heard)
            EXPECT_EQ(std::wstring::npos, event.find(L"_erase ")) << c.name;
    }
}

// Compares the order of the undo events for a small erase, then the saved bytes after one that
// empties the overlay and track tables.
TEST(BulkErase, TheUndoActionsFormOneTransactionAndRestoreEveryTable)
{
    test::UndoHost_t host;
    Fill(host.db);
    host.undo.clear();
    const test::Bytes_t before = SavedBytes(host.db);
    test::RecordingObserver_t observer;
    host.db.attach(observer);
    // Two user waypoints no route uses and a route without route-only vias.
    ASSERT_TRUE(host.db.bulk_erase({Key(L"E"), Key(L"F")}, {Named(L"Solo")}, {}, {}, {}));
    // A call with nothing to erase returns false and must not add to the transaction that the call
    // before it opened.
    ASSERT_TRUE(host.db.bulk_erase({}, {}, {}, {}, {}) == false);
    host.db.transaction_complete();
    ASSERT_NE(nullptr, dynamic_cast<const TransactionComplete_t*>(host.undo.back()));
    // Leaves only the events of the undo for the comparison. The route was erased first, then E,
    // then F, so undoing brings back F, E and then Solo, when its waypoints are there again.
    observer.events.clear();
    host.Undo();
    // Undone newest first, back to the one start marker, which completes the transaction.
    EXPECT_EQ((std::vector<std::wstring>{L"wpt_insert F", L"wpt_insert E", L"rte_insert Solo",
                                         L"transaction_complete 3"}),
              observer.Changes());
    EXPECT_EQ(before, SavedBytes(host.db));

    // Everything at once, then undone: every table as it was.
    host.db.bulk_erase({Key(L"A"), Key(L"C")}, {Named(L"One"), Named(L"Two")},
                       {test::TrackKey(L"Walk")},
                       {KmlOverlayDataId_t(Name_t(L"Map")), KmlOverlayDataId_t(Name_t(L"Other"))},
                       {JnxOverlayDataId_t(Name_t(L"Raster"))});
    host.db.transaction_complete();
    EXPECT_TRUE(host.db.kovl_empty() && host.db.jovl_empty() && host.db.trk_empty());
    // No overlay lists g2 any more once both Map and Other are gone, so it goes too, unlike when
    // Map is erased alone.
    EXPECT_EQ(0u, host.db.govl_size());
    host.Undo();
    EXPECT_EQ(before, SavedBytes(host.db));
}

// A bulk erase that throws halfway is not rolled back by itself; what it had already erased must
// be in the journal, so that a normal undo restores it.
TEST(BulkErase, WhatAnExceptionLeavesErasedCanBeUndone)
{
    FailingInserts_t db;
    jnl::Journal_t undo;
    db.record_to(&undo);
    Fill(db);
    undo.clear();
    const test::Bytes_t before = SavedBytes(db);
    db.fail = true;
    // Solo goes first; erasing A, which route One uses, needs a Map Point copy that fails.
    EXPECT_THROW(db.bulk_erase({Key(L"A")}, {Named(L"Solo")}, {}, {}, {}), std::runtime_error);
    // Shows that the exception came after the route had been erased, so there is something to
    // undo.
    EXPECT_EQ(db.rte_end(), db.rte_find(Named(L"Solo")));
    // Inserts must work again before the playback, which puts erased items back.
    db.fail = false;
    db.transaction_complete();
    jnl::Journal_t redo;
    {
        const jnl::Database_t::Saver_t saver(db, &undo);
        // The playback reads undo, so the actions it causes are recorded in redo instead of the
        // journal being read.
        db.record_to(&redo);
        db.playback_from(undo);
    }
    // Both journals are declared after db and are destroyed before it, so db must stop recording
    // to them first.
    db.record_to(nullptr);
    EXPECT_EQ(before, SavedBytes(db));
}

// Covers how copies are named, which vias a copied route shares with its original, and what the
// last argument changes.
TEST(BulkDuplicate, CopiesGetUniqueKeysAndViaCopies)
{
    Database_t db(Name_t(L"Edit"), 32);
    Fill(db);
    Waypoint_t cache(test::At(5, 5));
    cache.GeocacheData(GeocacheData_t());
    db.wpt_insert(Key(L"GC1", WaypointType_t::Geocache), cache);
    // The result sets start with stale keys to show that a call replaces their content instead of
    // adding to it.
    Database_t::WaypointIds_t waypoints{Key(L"stale")};
    Database_t::RouteIds_t routes{Named(L"stale")};
    Database_t::TrackIds_t tracks{test::TrackKey(L"stale")};

    // The geocache is not duplicated, so all three result sets come back empty.
    db.bulk_duplicate({Key(L"GC1")}, {}, {}, waypoints, routes, tracks, false);
    EXPECT_TRUE(waypoints.empty() && routes.empty() && tracks.empty());

    db.bulk_duplicate({Key(L"A")}, {Named(L"One")}, {test::TrackKey(L"Walk")}, waypoints, routes,
                      tracks, false);
    // M1 appears though only A and route One were asked for: the copied route needs its own copy
    // of its route-only via.
    EXPECT_EQ((std::set<std::wstring>{L"A1", L"M1"}), test::Names(waypoints));
    EXPECT_EQ(1u, routes.size());
    EXPECT_EQ((std::set<std::wstring>{L"Walk 001"}), test::Names(tracks));
    const Route_t& copy = db.rte_find(*routes.begin())->second;
    std::vector<std::wstring> vias;
    for (auto via = copy.via_begin(); via != copy.via_end(); ++via)
        vias.push_back(via->WaypointId().Name());
    // The copied route still runs through A and B themselves, even though A was duplicated in the
    // same call; only M is replaced, by M1.
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"M1", L"B"}), vias);
    // The type is read from the stored key, not from the key used for the lookup, so this shows
    // that the copy of a Map Point is a Map Point.
    EXPECT_EQ(test::gcMapPoint, db.wpt_find(Key(L"M1"))->first.Type().Value());

    // With the last argument true the user waypoints of the route are copied as well, giving E1
    // and F1. The keys of the previous call are gone from the set.
    db.bulk_duplicate({}, {Named(L"Solo")}, {}, waypoints, routes, tracks, true);
    EXPECT_EQ((std::set<std::wstring>{L"E1", L"F1"}), test::Names(waypoints));
    EXPECT_TRUE(db.RouteContainsUserWaypoints(Named(L"Solo")));
    EXPECT_FALSE(db.RouteContainsUserWaypoints(Named(L"Nowhere")));
}

// Two waypoints must not name the same photo file, and making a copy must not overwrite a file
// that is already in the photo folder.
TEST(BulkDuplicate, APhotoCopyGetsItsOwnPhotoFile)
{
    test::OverlayWorkspace();
    const tst::ScratchFolder_t scratch;
    const std::filesystem::path photo = scratch.Path("photo.jpg");
    test::SaveImage(photo, 64, 48, "JPEG");
    const std::filesystem::path folder = win::FsPath(GeoTaggedPhotosFilePath());
    std::filesystem::create_directories(folder);
    // This folder lies outside the scratch folder, so files left from an earlier run could change
    // the names the copies get.
    std::filesystem::remove(folder / "IMG1.jpg");
    std::filesystem::remove(folder / "IMG2.jpg");
    Database_t db(Name_t(L"Edit"), 32);
    EXPECT_FALSE(db.HasGeoTaggedPhotos());
    Waypoint_t wpt(test::At(1, 1));
    wpt.PhotoPath(win::WidePath(photo));
    db.wpt_insert(Key(L"IMG", WaypointType_t::GeotaggedPhoto), wpt);
    Waypoint_t lost(test::At(2, 2));
    // This file is never created, which makes the copying of its photo fail.
    lost.PhotoPath(win::WidePath(scratch.Path("gone.jpg")));
    db.wpt_insert(Key(L"Lost", WaypointType_t::GeotaggedPhoto), lost);
    EXPECT_TRUE(db.HasGeoTaggedPhotos());
    // A file of the second copy's name is there already and stays.
    std::ofstream(folder / "IMG2.jpg") << "taken";

    Database_t::WaypointIds_t waypoints;
    Database_t::RouteIds_t routes;
    Database_t::TrackIds_t tracks;
    // The first call makes IMG1 and Lost1. The second finds IMG1 taken and makes IMG2, whose
    // natural file name is already in use.
    db.bulk_duplicate({Key(L"IMG"), Key(L"Lost")}, {}, {}, waypoints, routes, tracks, false);
    db.bulk_duplicate({Key(L"IMG")}, {}, {}, waypoints, routes, tracks, false);
    const Waypoint_t& first = db.wpt_find(Key(L"IMG1"))->second;
    const Waypoint_t& second = db.wpt_find(Key(L"IMG2"))->second;
    EXPECT_EQ(win::WidePath(folder / "IMG1.jpg"), first.PhotoPath());
    EXPECT_TRUE(first.HasPhoto());
    EXPECT_TRUE(second.HasPhoto());
    EXPECT_NE(first.PhotoPath(), second.PhotoPath());
    EXPECT_NE(win::WidePath(folder / "IMG2.jpg"), second.PhotoPath());
    // Searching backwards from position 0 can match only at the start, so this tests that the path
    // begins with the photo folder.
    EXPECT_EQ(0u, second.PhotoPath().rfind(win::WidePath(folder), 0));
    EXPECT_EQ(std::filesystem::file_size(photo),
              std::filesystem::file_size(win::FsPath(second.PhotoPath())));
    // Five bytes is the length of "taken": the file that was there first has not been overwritten.
    EXPECT_EQ(5u, std::filesystem::file_size(folder / "IMG2.jpg"));
    // A photo that cannot be copied stays named.
    EXPECT_EQ(lost.PhotoPath(), db.wpt_find(Key(L"Lost1"))->second.PhotoPath());
}

// The thumbnail and the logs of a waypoint read from disk live in files of their own. Editing and
// then erasing a duplicate must leave those of the original in place.
TEST(BulkDuplicate, ErasingACopyLeavesTheOriginalsSideFiles)
{
    const tst::ScratchFolder_t scratch;
    const std::wstring folder = win::WidePath(scratch.Path()) + L"/";
    const std::filesystem::path image = scratch.Path("image.png");
    test::SaveImage(image, 40, 40);
    Waypoint_t wpt(test::At(1, 1));
    wpt.Thumbnail(Thumbnail_t(win::WidePath(image)));
    GeocacheData_t data;
    data.AddLog(GeocacheData_t::Log_t(L"2024-05-01", L"Found it", {}, {}, {}, L"L1"));
    wpt.GeocacheData(data);
    const std::wstring path = folder + L"db.odb";
    {
        Database_t db(Name_t(L"Edit"), 32);
        db.wpt_insert(Key(L"P"), wpt);
        doc::Output_t out(DatabaseInfo(), path);
        out << db;
    }
    test::UndoHost_t host;
    {
        doc::Input_t in(path);
        host.db.read(in);
    }
    const Waypoint_t& original = host.db.wpt_find(Key(L"P"))->second;
    // Both paths are kept as strings of their own, to be checked after the database has changed.
    const std::wstring thumbnail = original.Thumbnail().ImagePath();
    const std::wstring logs = original.GeocacheData()->LogsPath();
    // Stops here if the side files were never written, so that a failure at the end means they
    // were deleted.
    ASSERT_TRUE(std::filesystem::exists(win::FsPath(thumbnail)));
    ASSERT_TRUE(std::filesystem::exists(win::FsPath(logs)));

    Database_t::WaypointIds_t waypoints;
    Database_t::RouteIds_t routes;
    Database_t::TrackIds_t tracks;
    host.db.bulk_duplicate({Key(L"P")}, {}, {}, waypoints, routes, tracks, false);
    host.db.transaction_complete();
    // Editing the copy replaces its thumbnail and geocache data, deleting its own files.
    Waypoint_t edited(host.db.wpt_find(Key(L"P1"))->second);
    edited.Thumbnail(Thumbnail_t());
    edited.GeocacheData(GeocacheData_t());
    host.db.wpt_update(Key(L"P1"), edited, true);
    host.db.wpt_erase(Key(L"P1"));
    host.db.transaction_complete();
    // Drops the recorded actions for the copy too, so the checks below run after the journal has
    // let go of its earlier states.
    host.undo.clear();
    EXPECT_TRUE(std::filesystem::exists(win::FsPath(thumbnail)));
    EXPECT_TRUE(std::filesystem::exists(win::FsPath(logs)));
}
} // namespace odb
