/*
 * Checks that database changes can be undone and redone through journals, and that discarding
 * erase actions deletes the right files and no others. Most tests follow one path: change an
 * UndoHost_t's database, close the transaction, call Undo() or Redo(), then compare records, saved
 * bytes or the events an observer heard. The cleanup tests instead clear the journal, because side
 * files are deleted when an erase can no longer be undone. Two test observers misbehave or record
 * during an erase, to pin the order in which the database changes its table, records the action
 * and notifies. The overlay workspace is shared by the whole process, so tests that use it set up
 * their own files first.
 */
#include "ODB/database/odb_UndoActions.h"

#include "BIN/bin_stringstream.h"
#include "GLO/glo_String.h"
#include "JNL/jnl_Journal.h"
#include "JNL/jnl_UndoJournal.h"
#include "ODB/core/odb_DatabaseInfo.h"
#include "ODB/database/odb_Database.h"
#include "ODB/database/tests/odb_TestDatabase.h"
#include "ODB/database/tests/odb_TestOverlays.h"
#include "ODB/database/tests/odb_TestTables.h"
#include "ODB/workspace/odb_GeotaggedPhotos.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>
#include <string_view>

namespace odb
{
namespace
{
using test::At;
using test::Key;
using test::SavedBytes;
using Events_t = std::vector<std::wstring>;
using Bytes_t = std::vector<unsigned char>;

using test::UndoHost_t;

// The position is fixed, so two of these differ in their description alone, and a test can tell
// from it which version of a record is stored.
Waypoint_t Described(const std::wstring& description)
{
    Waypoint_t wpt(At(100, 200));
    wpt.Description(description);
    return wpt;
}

// Plays a journal back with recording off and gives what observers heard: the actions in
// it, newest first.
Events_t Replayed(Database_t& db, jnl::Journal_t& journal)
{
    // Attached for the playback alone, so the result holds nothing from the caller's set-up.
    test::RecordingObserver_t observer;
    db.attach(observer);
    // Remembered and put back after the playback, so the caller's later changes are recorded where
    // they were before.
    jnl::Journal_t* recording = db.recording_journal();
    // With recording on, the playback would add its reverse actions to whichever journal db was
    // recording into, perhaps the very one being played.
    db.record_to(nullptr);
    db.playback_from(journal);
    db.record_to(recording);
    // The observer is a local object, so it has to be detached before the function returns.
    db.broadcaster().Detach(&observer);
    return observer.Changes();
}

// Follows one record through undo, redo and a second undo, checking at each stage both the table
// and what the journals hold.
TEST(UndoActions, UndoingInsertAndUpdateRestoresTheTableAndRecordsTheRedo)
{
    UndoHost_t host;
    // Keep gets a transaction of its own, closed before Camp is touched, so the undo has a
    // boundary at which it must stop.
    host.db.wpt_insert(Key(L"Keep"), Described(L"kept"));
    host.db.transaction_complete();
    host.db.wpt_insert(Key(L"Camp"), Described(L"first"));
    // The last argument asks for the update to be journaled; with false it would be left out and
    // could not be undone.
    host.db.wpt_update(Key(L"Camp"), Described(L"second"), true);
    host.db.transaction_complete();

    test::RecordingObserver_t observer;
    host.db.attach(observer);
    host.Undo();
    host.db.broadcaster().Detach(&observer);
    // One transaction for observers.
    EXPECT_EQ(Events_t({L"start_transaction", L"wpt_update Camp", L"start_transaction",
                        L"wpt_erase Camp", L"transaction_complete 1"}),
              observer.events);
    // Two waypoints were stored and one transaction was undone, so one is left, and the next line
    // shows that it is Keep.
    EXPECT_EQ(1u, host.db.wpt_size());
    EXPECT_EQ(L"kept", host.db.wpt_begin()->second.Description());
    // The undo has to close what it recorded, or Redo() would have no whole transaction to play.
    EXPECT_TRUE(host.redo.HasCompleteTransaction());

    // The redo journal holds StartTransaction, WptUpdate, WptErase, TransactionComplete:
    // played back, the erase is undone first, then the update, then the transaction closes.
    Database_t& db = host.db;
    host.Redo();
    // Playback takes the actions out of the journal, and this journal held one transaction.
    EXPECT_TRUE(host.redo.empty());
    auto camp = db.wpt_find(Key(L"Camp"));
    // Has to stop the test here, since the next line reads through the iterator.
    ASSERT_NE(db.wpt_end(), camp);
    EXPECT_EQ(L"second", camp->second.Description());

    // The redo was recorded in turn as insert and update: undoing it again removes Camp.
    EXPECT_EQ(Events_t({L"wpt_update Camp", L"wpt_erase Camp", L"transaction_complete 1"}),
              Replayed(db, host.undo));
    // Only the newest transaction, the one the redo recorded, was played; the older one that
    // inserted Keep remains in the journal.
    EXPECT_EQ(db.wpt_end(), db.wpt_find(Key(L"Camp")));
}

// Looks inside the redo journal by replaying it with recording off, where the previous test went
// through Redo().
TEST(UndoActions, TheRedoJournalHoldsUpdateThenErase)
{
    UndoHost_t host;
    host.db.wpt_insert(Key(L"Camp"), Described(L"first"));
    host.db.wpt_update(Key(L"Camp"), Described(L"second"), true);
    host.db.transaction_complete();
    host.Undo();
    // back() is the newest action. The completion must be the last thing recorded, as playback
    // starts from that end.
    ASSERT_NE(nullptr, dynamic_cast<const TransactionComplete_t*>(host.redo.back()));
    // Newest first: the erase's undo inserts, the update's undo updates, the start closes.
    EXPECT_EQ(Events_t({L"wpt_insert Camp", L"wpt_update Camp", L"transaction_complete 1"}),
              Replayed(host.db, host.redo));
    EXPECT_TRUE(host.redo.empty());
    // The insert brings Camp back with the description "first", the one it had when erased, and
    // the update then puts "second" on it.
    EXPECT_EQ(L"second", host.db.wpt_find(Key(L"Camp"))->second.Description());
}

// The transaction renames A to B, erases Gone and updates B. The undo runs the other way, so Gone
// returns before B becomes A again.
TEST(UndoActions, KeyChangesAndErasesAreUndoneAndRedone)
{
    UndoHost_t host;
    Database_t& db = host.db;
    db.wpt_insert(Key(L"A"), Described(L"a"));
    db.wpt_insert(Key(L"Gone"), Described(L"gone"));
    db.transaction_complete();
    db.wpt_change_key(Key(L"A"), Key(L"B"));
    db.wpt_erase(Key(L"Gone"));
    // The false keeps this update out of the journal, while it still changes the stored record.
    db.wpt_update(Key(L"B"), Described(L"b"), false);
    db.transaction_complete();

    host.Undo();
    // The update was not journaled, so it stays.
    ASSERT_NE(db.wpt_end(), db.wpt_find(Key(L"A")));
    // The undone key change moves the record as it stands, so the description written under B is
    // now found under A.
    EXPECT_EQ(L"b", db.wpt_find(Key(L"A"))->second.Description());
    EXPECT_EQ(db.wpt_end(), db.wpt_find(Key(L"B")));
    EXPECT_NE(db.wpt_end(), db.wpt_find(Key(L"Gone")));

    host.Redo();
    EXPECT_NE(db.wpt_end(), db.wpt_find(Key(L"B")));
    EXPECT_EQ(db.wpt_end(), db.wpt_find(Key(L"A")));
    EXPECT_EQ(db.wpt_end(), db.wpt_find(Key(L"Gone")));
}

// A scope collects the changes made while it lives. At its end they go to the journal that was
// recording before, unless rollback() has already reversed them.
TEST(UndoActions, AnOperationScopeBecomesOneTransactionOrIsRolledBack)
{
    UndoHost_t host;
    Database_t& db = host.db;
    {
        // The inner block matters: the scope must have ended before host.undo is examined.
        jnl::UndoJournal_t scope(db);
        db.wpt_insert(Key(L"A"), Described(L"a"));
        db.wpt_insert(Key(L"B"), Described(L"b"));
        db.transaction_complete();
    }
    EXPECT_TRUE(host.undo.HasCompleteTransaction());
    {
        jnl::UndoJournal_t scope(db);
        db.wpt_erase(Key(L"A"));
        // Reverses the erase at once, so A is stored again without any call to Undo().
        scope.rollback();
    }
    EXPECT_NE(db.wpt_end(), db.wpt_find(Key(L"A")));
    // Recording has to return to the host's journal after a rolled-back scope too, or later
    // changes would be lost to undo.
    EXPECT_EQ(&host.undo, db.recording_journal());

    // One call removes both A and B, which shows that they form one transaction and that the
    // rolled-back scope left none of its own on top.
    host.Undo();
    EXPECT_TRUE(db.wpt_empty());
    host.Redo();
    EXPECT_EQ(2u, db.wpt_size());
}

// A PNG image of one pixel.
constexpr std::string_view
    scPixel("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01"
            "\x00\x00\x00\x01\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41"
            "\x54\x78\xda\x63\x64\x60\xf8\x5f\x0f\x00\x02\x87\x01\x80\xeb\x47\xba\x92\x00\x00"
            "\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
            70);

// Waypoints with a photo in the geotagged-photos folder of the tests' one workspace, a
// thumbnail file and a geocache log file, read from a database file so that they name their
// side files.
class WptEraseCleanup : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so photos deleted by one test are written
    // again for the next.
    WptEraseCleanup()
    {
        // Comes first because it sets the workspace, and the photo folder asked for below belongs
        // to that workspace.
        test::OverlayWorkspace();
        // An empty name gives the photo folder itself, which has to exist before files can be
        // written into it.
        std::filesystem::create_directories(Photo(""));
        for (const char* name : {"shared.png", "own.png"})
            std::ofstream(Photo(name), std::ios::binary) << scPixel;
    }
    // A test may have deleted a photo already; remove() then just returns false.
    ~WptEraseCleanup() override
    {
        for (const char* name : {"shared.png", "own.png"})
            std::filesystem::remove(Photo(name));
    }

    static std::filesystem::path Photo(const char* name)
    {
        return win::FsPath(GeoTaggedPhotosFilePath()) / name;
    }

    // Builds a waypoint in memory, writes it out and returns the copy that was read back. The
    // write creates the thumbnail and log files in mDatabaseFolder, and the copy read back knows
    // their paths, which the tests then check on disk.
    Waypoint_t WithFiles(const std::string& photo) const
    {
        Waypoint_t wpt(At(1, 1));
        // Widens the name character by character, which is right for plain ASCII names like the
        // ones used here.
        wpt.PhotoPath(GeoTaggedPhotosFilePath() + std::wstring(photo.begin(), photo.end()));
        wpt.Thumbnail(Thumbnail_t(wpt.PhotoPath()));
        GeocacheData_t data;
        // One log is enough to give the waypoint a log file.
        data.AddLog(GeocacheData_t::Log_t(L"2024-05-01", L"Found it", {}, {}, {}, L"L1"));
        wpt.GeocacheData(data);

        // The block below ends the output object's life before Buffer() is read, so nothing it
        // does on destruction can come too late.
        bin::stringstream stream;
        {
            doc::Output_t out(stream, DatabaseInfo(), mDatabaseFolder.W());
            wpt.Write(out);
        }
        bin::stringstream back(stream.Buffer());
        doc::Input_t in(back, DatabaseInfo(), mDatabaseFolder.W());
        Waypoint_t read;
        read.Read(in);
        // Reports a read that ran past the end or stopped on bad data, which would otherwise show
        // up later as missing side files.
        EXPECT_FALSE(back.fail());
        return read;
    }

    static bool Exists(const std::wstring& path)
    {
        return std::filesystem::exists(win::FsPath(path));
    }

    // Writes the database into the folder, which makes the side files there its own.
    void WriteIntoFolder(const Database_t& db) const
    {
        // The bytes are thrown away. What counts is that out is given the same folder that
        // WithFiles used, so the database takes over files that already lie there.
        bin::stringstream stream;
        doc::Output_t out(stream, DatabaseInfo(), mDatabaseFolder.W());
        db.write(out);
    }

    // Each test has its own folder, and both WithFiles and WriteIntoFolder use it; the database's
    // claim to the side files depends on that match.
    tst::ScratchFolder_t mDatabaseFolder;
};

// Two waypoints name the same photo, thumbnail and logs. The files must outlive the first erase
// and go after the second, but not before the journal is cleared.
TEST_F(WptEraseCleanup, FilesThatAnotherWaypointNamesStay)
{
    UndoHost_t host;
    Database_t& db = host.db;
    const Waypoint_t shared = WithFiles("shared.png");
    ASSERT_TRUE(Exists(shared.Thumbnail().ImagePath()));
    ASSERT_TRUE(Exists(shared.GeocacheData()->LogsPath()));
    // The copies have different types, so the search for other users of a file has to look beyond
    // waypoints of the erased one's type.
    db.wpt_insert(Key(L"Copy1", WaypointType_t::GeotaggedPhoto), shared);
    db.wpt_insert(Key(L"Copy2", WaypointType_t::Geocache), shared);
    db.transaction_complete();
    WriteIntoFolder(db);

    db.wpt_erase(Key(L"Copy1"));
    db.transaction_complete();
    // Undoing does not delete; clearing the redo journal then finds the files in use again.
    host.Undo();
    host.redo.clear();
    // Drops the transaction that inserted the copies, so the next clear concerns the new erase
    // alone.
    host.undo.clear();
    db.wpt_erase(Key(L"Copy1"));
    db.transaction_complete();
    // Copy1's erase is now final, yet Copy2 still names all three files, so none of them may go.
    host.undo.clear();
    EXPECT_TRUE(Exists(shared.PhotoPath()));
    EXPECT_TRUE(Exists(shared.Thumbnail().ImagePath()));
    EXPECT_TRUE(Exists(shared.GeocacheData()->LogsPath()));

    // The last waypoint that names them goes: so do they.
    db.wpt_erase(Key(L"Copy2"));
    db.transaction_complete();
    // While the erase can still be undone the files must stay, or an undo would bring back a
    // waypoint whose photo is missing.
    EXPECT_TRUE(Exists(shared.PhotoPath()));
    host.undo.clear();
    EXPECT_FALSE(Exists(shared.PhotoPath()));
    EXPECT_FALSE(Exists(shared.Thumbnail().ImagePath()));
    EXPECT_FALSE(Exists(shared.GeocacheData()->LogsPath()));
}

// A database that never was in the folder leaves the files there alone: they are another
// database's.
TEST_F(WptEraseCleanup, FilesOutsideTheDatabasesOwnFolderStay)
{
    // WriteIntoFolder is deliberately not called in this test; that call is the difference from
    // the tests around it.
    UndoHost_t host;
    Database_t& db = host.db;
    const Waypoint_t copied = WithFiles("own.png");
    db.wpt_insert(Key(L"Copied", WaypointType_t::GeotaggedPhoto), copied);
    db.transaction_complete();
    db.wpt_erase(Key(L"Copied"));
    db.transaction_complete();
    host.undo.clear();
    // The photo is not checked here, as it lies in the workspace's photo folder and not in a
    // database folder.
    EXPECT_TRUE(Exists(copied.Thumbnail().ImagePath()));
    EXPECT_TRUE(Exists(copied.GeocacheData()->LogsPath()));
    EXPECT_FALSE(db.OwnsSideFile(copied.Thumbnail().ImagePath()));
}

// Each file is judged by itself: erasing Other removes the photo that it alone names and keeps the
// thumbnail and logs it shares with Original.
TEST_F(WptEraseCleanup, OnlyTheUnsharedFilesGo)
{
    UndoHost_t host;
    Database_t& db = host.db;
    const Waypoint_t original = WithFiles("shared.png");
    // A copy with the same thumbnail and logs but a photo of its own.
    Waypoint_t other(original);
    // Changes the path in the copy alone. The fixture has already written own.png, so there is a
    // real file to delete.
    other.PhotoPath(GeoTaggedPhotosFilePath() + L"own.png");
    db.wpt_insert(Key(L"Original", WaypointType_t::GeotaggedPhoto), original);
    db.wpt_insert(Key(L"Other", WaypointType_t::GeotaggedPhoto), other);
    db.transaction_complete();
    WriteIntoFolder(db);
    db.wpt_erase(Key(L"Other"));
    db.transaction_complete();
    host.undo.clear();
    EXPECT_FALSE(Exists(other.PhotoPath()));
    EXPECT_TRUE(Exists(original.PhotoPath()));
    EXPECT_TRUE(Exists(original.Thumbnail().ImagePath()));
    EXPECT_TRUE(Exists(original.GeocacheData()->LogsPath()));
}

KmlOverlayDataId_t Kml(const std::wstring& name)
{
    return KmlOverlayDataId_t(Name_t(name));
}

JnxOverlayDataId_t Jnx(const std::wstring& name)
{
    return JnxOverlayDataId_t(Name_t(name));
}

// The provider is the one value that varies, so an update is visible in the saved bytes through
// it.
JnxOverlayData_t Raster(const std::wstring& provider)
{
    return JnxOverlayData_t(L"", L"Raster", provider, L"", L"", 0, geo::Box_t(), {}, 0, false, 0, 0,
                            0, 0);
}

// The time tells two versions of a visit apart: visit 3 goes from 100 to 300 when it is updated.
GeocacheVisit_t FoundVisit(const std::wstring& code, long time)
{
    return GeocacheVisit_t(code, GeocacheVisit_t::eFound, glo::Time_t(time), L"", {}, {}, {}, false,
                           {});
}

glo::SmartPtr_t<VehicleIntf_t> Boat(const std::wstring& name)
{
    return glo::SmartPtr_t<VehicleIntf_t>(new Boat_t(name));
}

// Records in every table, committed before the journals start.
void AddBase(Database_t& db)
{
    // The waypoints come first because Through() builds direct paths between stored waypoints. Leg
    // is likewise stored before route zero names it.
    test::AddRow(db);
    db.rte_insert_noAutoname(test::Named(L"Leg"), test::Through(db, {Key(L"A"), Key(L"B")}));
    db.rte_insert_noAutoname(test::Named(L"Spare"), test::Through(db, {Key(L"C"), Key(L"D")}));
    db.rt0_insert(Route0_t(test::Named(L"Leg"), true));
    db.trk_insert(test::TrackKey(L"Walk"), test::Along({At(0, 0), At(100, 100)}));
    db.trk_insert(test::TrackKey(L"Old"), test::Along({At(5, 5)}));
    db.map_insert(Map_t(7, L"Alps", 3, L"Topo", L"Europe"));
    db.jovl_insert(Jnx(L"Raster"), Raster(L"Provider"));
    db.jovl_insert(Jnx(L"Gone"), Raster(L"Other"));
    // Both KML overlays list g1, so erasing Spare map later leaves g1 with another overlay that
    // lists it.
    GroundOverlayMap_t govls{{KmlGroundOverlayId_t("g1"), test::BoxedGroundOverlay(1)}};
    db.kovl_insert(Kml(L"Photo map"), test::Listing(govls), govls);
    db.kovl_insert(Kml(L"Spare map"), test::Listing(govls), govls);
    db.visit_insert(3, FoundVisit(L"GC1", 100));
    db.visit_insert(4, FoundVisit(L"GC2", 200));
    db.vehicle_insert(4, Boat(L"Skiff"));
    db.vehicle_insert(5, Boat(L"Dinghy"));
    db.transaction_complete();
}

// One transaction that inserts, updates, re-keys and erases in every table.
void ChangeEveryTable(Database_t& db)
{
    // The steps depend on their order: B has to become B2 before the route is updated to run
    // through B2, and Leg has to be renamed before route zero names the new key.
    db.wpt_update(Key(L"A"), Described(L"changed"), true);
    db.wpt_insert(Key(L"G"), Waypoint_t(At(7, 7)));
    db.wpt_change_key(Key(L"B"), Key(L"B2"));
    // F lies on none of the routes, so this erase concerns the waypoint table alone.
    db.wpt_erase(Key(L"F"));

    RouteId_t leg = test::Named(L"Leg");
    db.rte_update(leg, test::Through(db, {Key(L"A"), Key(L"C"), Key(L"B2")}));
    RouteId_t renamed = test::Named(L"Leg renamed");
    db.rte_change_key(leg, renamed);
    // The entry now names the renamed route and carries false where the base had true, so both
    // parts of it must be restored by the undo.
    db.rt0_update(Route0_t(renamed, false));
    RouteId_t back = test::Named(L"Back");
    db.rte_insert(back, test::Through(db, {Key(L"D"), Key(L"E")}));
    db.rte_erase(test::Named(L"Spare"));

    db.trk_update(test::TrackKey(L"Walk"), test::Along({At(0, 0), At(200, 200), At(300, 0)}));
    db.trk_change_key(test::TrackKey(L"Walk"), test::TrackKey(L"Hike"));
    db.trk_insert(test::TrackKey(L"Run"), test::Along({At(9, 9)}));
    db.trk_erase(test::TrackKey(L"Old"));

    db.map_insert(Map_t(1, L"Lakes", 3, L"Topo", L""));
    db.map_erase(Map_t(7, L"Alps", 3, L"Topo", L"Europe"));
    Volume_t volume(L"Mine");
    volume.AutomaticLabel(false);
    db.vol_update(volume);

    GroundOverlayMap_t govls{{KmlGroundOverlayId_t("g2"), test::BoxedGroundOverlay(2)}};
    // A copy, so the stored record stays as it is until kovl_update replaces it and the change can
    // be journaled.
    KmlOverlayData_t moved = db.kovl_find(Kml(L"Photo map"))->second;
    moved.FolderPath(L"elsewhere/");
    db.kovl_update(Kml(L"Photo map"), moved, true);
    db.kovl_change_key(Kml(L"Photo map"), Kml(L"Photos"));
    db.kovl_insert(Kml(L"New map"), test::Listing(govls), govls);
    // Its ground overlay g1 is still listed by the overlay that has just been renamed to Photos.
    db.kovl_erase(Kml(L"Spare map"));

    db.jovl_update(Jnx(L"Raster"), Raster(L"Changed"), true);
    db.jovl_change_key(Jnx(L"Raster"), Jnx(L"Tiles"));
    db.jovl_insert(Jnx(L"New"), Raster(L"New"));
    db.jovl_erase(Jnx(L"Gone"), true);

    db.vehicle_update(4, Boat(L"Launch"));
    db.vehicle_insert(6, Boat(L"Kayak"));
    db.vehicle_erase(5);
    db.visit_update(3, FoundVisit(L"GC1", 300));
    db.visit_insert(8, FoundVisit(L"GC3", 400));
    db.visit_erase(4);
    // The one completion for all of the calls above, which makes a single Undo() reverse them
    // together.
    db.transaction_complete();
}

// Compares whole saved files, so a table that is restored only in part fails the test even though
// no table is checked by name.
TEST(UndoActions, AMixedTransactionOverEveryTableUndoesAndRedoesToTheSameFile)
{
    UndoHost_t host;
    Database_t& db = host.db;
    // The base records stay out of the journal, so the undo stops at the base and leaves host.undo
    // empty.
    db.record_to(nullptr);
    AddBase(db);
    db.record_to(&host.undo);
    const Bytes_t before = SavedBytes(db);

    ChangeEveryTable(db);
    const Bytes_t after = SavedBytes(db);
    // Without a difference between the two states, the comparisons below would prove nothing.
    ASSERT_NE(before, after);

    test::RecordingObserver_t observer;
    db.attach(observer);
    host.Undo();
    db.broadcaster().Detach(&observer);
    EXPECT_EQ(before, SavedBytes(db));
    EXPECT_TRUE(host.undo.empty());
    // The undo became one transaction in the redo journal, announced as the core announces
    // every change: each reversing call opens with start_transaction, one completion closes.
    // Every table but the JNX tiles, which no overlay here lists.
    const std::wstring complete = L"transaction_complete " + std::to_wstring(0xFFF & ~(1 << 9));
    // 0xFFF is 4095 and bit 9 is worth 512, so the event looked for is "transaction_complete
    // 3583".
    EXPECT_EQ(1, std::count(observer.events.begin(), observer.events.end(), complete));
    EXPECT_EQ(complete, observer.events.back());
    EXPECT_GT(std::count(observer.events.begin(), observer.events.end(), L"start_transaction"), 1);
    EXPECT_TRUE(host.redo.HasCompleteTransaction());

    host.Redo();
    EXPECT_EQ(after, SavedBytes(db));
    EXPECT_TRUE(host.redo.empty());
    // Undoes what the redo recorded, not the original actions, so the journal filled by a playback
    // is shown to be complete as well.
    host.Undo();
    EXPECT_EQ(before, SavedBytes(db));
}

TEST(UndoActions, TheUndoneKeyChangeRecordsTheReverseKeyChange)
{
    UndoHost_t host;
    host.db.trk_insert(test::TrackKey(L"A"), test::Along({At(0, 0)}));
    host.db.transaction_complete();
    // Removes the insert, so the journal holds the key change alone.
    host.undo.clear();
    host.db.trk_change_key(test::TrackKey(L"A"), test::TrackKey(L"B"));
    host.db.transaction_complete();
    host.Undo();
    EXPECT_EQ(L"A", host.db.trk_begin()->first.Name());
    // The undo renamed B to A and recorded that. Reversing it renames A to B, hence the order in
    // the event. The 4 is bit 2 alone: no other table changed.
    EXPECT_EQ(Events_t({L"trk_change_key A B", L"transaction_complete 4"}),
              Replayed(host.db, host.redo));
}

namespace
{
// Fails on hearing of any erase, as an observer may: its exception reaches the caller once
// the table has changed.
class FailingOnErase_t : public StdObserver_t
{
public:
    // Throws from inside the notification, so whatever the database does after notifying is
    // skipped, unless it is done during unwinding.
    void wpt_erase(const WaypointId_t&) override { Fail(); }
    void rte_erase(const RouteId_t&) override { Fail(); }
    void trk_erase(const TrackId_t&) override { Fail(); }
    void map_erase(const Map_t&) override { Fail(); }
    void bulk_erase(const std::set<WaypointId_t>&, const std::set<RouteId_t>&,
                    const std::set<TrackId_t>&, const std::set<KmlOverlayDataId_t>&,
                    const std::set<JnxOverlayDataId_t>&,
                    const std::set<KmlGroundOverlayId_t>&) override
    {
        Fail();
    }

private:
    static void Fail() { throw std::runtime_error("observer failed"); }
};
} // namespace

// An exception from an observer must not cost the undo: the action has to be in the journal
// although the erase call never returned normally.
TEST(UndoActions, AnEraseWhoseObserverFailsCanStillBeUndone)
{
    const Map_t alps(7, L"Alps", 3, L"Topo", L"Europe");
    // Each case pairs an erase with a check whether the erased record is stored. The check must be
    // false after the erase and true after the undo.
    const struct
    {
        const char* name;
        std::function<void(Database_t&)> erase;
        std::function<bool(const Database_t&)> stored;
    } cases[] = {
        {"waypoint", [](Database_t& db) { db.wpt_erase(Key(L"C")); },
         [](const Database_t& db) { return db.wpt_find(Key(L"C")) != db.wpt_end(); }},
        {"route", [](Database_t& db) { db.rte_erase(test::Named(L"Leg")); },
         [](const Database_t& db) { return db.rte_find(test::Named(L"Leg")) != db.rte_end(); }},
        {"track", [](Database_t& db) { db.trk_erase(test::TrackKey(L"Walk")); },
         [](const Database_t& db) { return db.trk_find(test::TrackKey(L"Walk")) != db.trk_end(); }},
        {"map", [&alps](Database_t& db) { db.map_erase(alps); },
         [](const Database_t& db) { return !db.map_empty(); }},
        {"bulk",
         [](Database_t& db) { db.bulk_erase({Key(L"C")}, {test::Named(L"Leg")}, {}, {}, {}); },
         [](const Database_t& db)
         {
             return db.wpt_find(Key(L"C")) != db.wpt_end() &&
                    db.rte_find(test::Named(L"Leg")) != db.rte_end();
         }},
    };
    // Every case gets a new host, so a failure in one cannot affect the next.
    for (const auto& c : cases)
    {
        UndoHost_t host;
        test::AddRow(host.db);
        // Leg runs from A to B, so the erased waypoint C is on no route and that case tests the
        // waypoint table by itself.
        host.db.rte_insert_noAutoname(test::Named(L"Leg"),
                                      test::Through(host.db, {Key(L"A"), Key(L"B")}));
        host.db.trk_insert(test::TrackKey(L"Walk"), test::Along({At(0, 0), At(100, 100)}));
        host.db.map_insert(alps);
        host.db.transaction_complete();
        FailingOnErase_t observer;
        host.db.attach(observer);
        EXPECT_THROW(c.erase(host.db), std::runtime_error) << c.name;
        // From here on the host can notify without an exception being thrown.
        host.db.broadcaster().Detach(&observer);
        // The exception left the transaction open. It has to be closed before Undo() can take it
        // back as a whole.
        host.db.transaction_complete();
        // The record is gone in spite of the exception, so the undo below has something real to
        // restore.
        EXPECT_FALSE(c.stored(host.db)) << c.name;
        host.Undo();
        EXPECT_TRUE(c.stored(host.db)) << c.name;
    }
}

namespace
{
// An action whose undo notes whether a record is stored by then.
class StoredCheck_t : public jnl::Action_t
{
public:
    // Holds references to the database and the result list, so a clone reports into the same list.
    // Both must exist for as long as the action may be undone.
    StoredCheck_t(const Database_t& db, std::function<bool(const Database_t&)> stored,
                  std::vector<bool>& seen)
        : mDb(db), mStored(std::move(stored)), mSeen(seen)
    {
    }
    // Adds one entry for each undo and changes nothing in the database, so it records nothing for
    // a redo.
    void Undo() const override { mSeen.push_back(mStored(mDb)); }
    jnl::Action_t* Clone() const override { return new StoredCheck_t(*this); }

private:
    const Database_t& mDb;
    std::function<bool(const Database_t&)> mStored;
    std::vector<bool>& mSeen;
};

// Records, while it hears of an erase, an action that checks on undo that the record is back.
class RecordingOnErase_t : public StdObserver_t
{
public:
    // Recording has to be on whenever this observer hears of an erase, because Push() uses the
    // recording journal without asking whether there is one.
    RecordingOnErase_t(Database_t& db, std::vector<bool>& seen) : mDb(db), mSeen(seen) {}
    void wpt_erase(const WaypointId_t& key) override
    {
        // The key is captured by value, since the check runs long after this notification has
        // ended.
        Push([key](const Database_t& db) { return db.wpt_find(key) != db.wpt_end(); });
    }
    void rte_erase(const RouteId_t& key) override
    {
        Push([key](const Database_t& db) { return db.rte_find(key) != db.rte_end(); });
    }
    void trk_erase(const TrackId_t& key) override
    {
        Push([key](const Database_t& db) { return db.trk_find(key) != db.trk_end(); });
    }
    void kovl_erase(const KmlOverlayDataId_t& key) override
    {
        Push([key](const Database_t& db) { return db.kovl_find(key) != db.kovl_end(); });
    }
    void jovl_erase(const JnxOverlayDataId_t& key) override
    {
        Push([key](const Database_t& db) { return db.jovl_find(key) != db.jovl_end(); });
    }
    void bulk_erase(const std::set<WaypointId_t>& waypoints, const std::set<RouteId_t>& routes,
                    const std::set<TrackId_t>&, const std::set<KmlOverlayDataId_t>&,
                    const std::set<JnxOverlayDataId_t>&,
                    const std::set<KmlGroundOverlayId_t>&) override
    {
        // Both sets are copied for the same reason. One action covers the whole bulk erase and is
        // satisfied only when every waypoint and route in them is stored; an empty set counts as
        // satisfied.
        Push(
            [waypoints, routes](const Database_t& db)
            {
                return std::all_of(waypoints.begin(), waypoints.end(),
                                   [&](const WaypointId_t& key)
                                   { return db.wpt_find(key) != db.wpt_end(); }) &&
                       std::all_of(routes.begin(), routes.end(),
                                   [&](const RouteId_t& key)
                                   { return db.rte_find(key) != db.rte_end(); });
            });
    }

private:
    void Push(std::function<bool(const Database_t&)> stored)
    {
        // Asks for the journal at the moment of the notification, so the action lands in the same
        // transaction as the erase.
        mDb.recording_journal()->push(StoredCheck_t(mDb, std::move(stored), mSeen));
    }

    Database_t& mDb;
    std::vector<bool>& mSeen;
};
} // namespace

// Playback runs newest first, so the erase's own action has to lie above anything observers
// recorded while they heard of it. Otherwise their actions would be undone while the record is
// still missing.
TEST(UndoActions, WhatObserversRecordOnAnEraseIsUndoneAfterTheRecordIsBack)
{
    const struct
    {
        const char* name;
        std::function<void(Database_t&)> erase;
    } cases[] = {
        {"waypoint", [](Database_t& db) { db.wpt_erase(Key(L"C")); }},
        {"route", [](Database_t& db) { db.rte_erase(test::Named(L"Leg")); }},
        {"track", [](Database_t& db) { db.trk_erase(test::TrackKey(L"Walk")); }},
        {"kml", [](Database_t& db) { db.kovl_erase(test::K(L"Photos")); }},
        {"jnx", [](Database_t& db) { db.jovl_erase(test::J(L"Alps"), true); }},
        {"bulk",
         [](Database_t& db) { db.bulk_erase({Key(L"C")}, {test::Named(L"Leg")}, {}, {}, {}); }},
    };
    for (const auto& c : cases)
    {
        UndoHost_t host;
        test::AddRow(host.db);
        host.db.rte_insert_noAutoname(test::Named(L"Leg"),
                                      test::Through(host.db, {Key(L"A"), Key(L"B")}));
        host.db.trk_insert(test::TrackKey(L"Walk"), test::Along({At(0, 0), At(100, 100)}));
        host.db.kovl_insert(test::K(L"Photos"), KmlOverlayData_t(), GroundOverlayMap_t());
        host.db.jovl_insert(test::J(L"Alps"), JnxOverlayData_t());
        host.db.transaction_complete();
        std::vector<bool> seen;
        RecordingOnErase_t observer(host.db, seen);
        host.db.attach(observer);
        c.erase(host.db);
        // Detached before the undo, so the observer adds nothing to the journals while they are
        // played.
        host.db.broadcaster().Detach(&observer);
        host.db.transaction_complete();
        host.Undo();
        // Exactly one true is expected. A false would mean the check ran too early, and an empty
        // list that the observer was never told or its action was lost.
        EXPECT_EQ(seen, std::vector<bool>{true}) << c.name;
    }
}

// Uses a broadcaster without a database, so the observer hears the calls made here and no
// start_transaction comes between them.
TEST(Broadcaster, TheEnableFlagSilencesEverySecondaryTableNotification)
{
    Broadcaster_t broadcaster;
    test::RecordingObserver_t observer;
    broadcaster.Attach(&observer);
    const Boat_t boat(L"Skiff");
    // Run twice with the same calls, so the flag is the one difference between silence and the
    // full list.
    const auto notifyAll = [&]
    {
        broadcaster.rt0_insert(Route0_t(test::Named(L"R"), false));
        broadcaster.rt0_erase();
        broadcaster.rt0_clear();
        broadcaster.vol_update(Volume_t(L"V"));
        broadcaster.vol_clear();
        broadcaster.vehicle_insert(1, boat);
        broadcaster.vehicle_update(1, boat);
        broadcaster.vehicle_erase(1);
        broadcaster.vehicle_clear();
    };
    broadcaster.SetNotifyEnabled(false);
    notifyAll();
    EXPECT_TRUE(observer.events.empty());
    broadcaster.SetNotifyEnabled(true);
    notifyAll();
    // Exactly nine events: those suppressed in the first run were dropped, not kept back for
    // later.
    EXPECT_EQ(
        Events_t({L"rt0_insert R", L"rt0_erase", L"rt0_clear", L"vol_update V", L"vol_clear",
                  L"vehicle_insert 1", L"vehicle_update 1", L"vehicle_erase 1", L"vehicle_clear"}),
        observer.events);
    broadcaster.Detach(&observer);
}

// A clear that changes nothing must not even open a transaction, while a clear that does change
// something is announced.
TEST(SecondaryTables, ClearingAnUnchangedVolumeOrAnEmptyRouteZeroIsSilent)
{
    Database_t db(Name_t(L"Maps"), 32);
    db.map_insert(Map_t(1, L"North", 2, L"Topo", L""));
    // Brings the volume to its cleared state before the observer listens, so the same call further
    // down has nothing left to do.
    db.vol_clear();
    db.transaction_complete();
    test::RecordingObserver_t observer;
    db.attach(observer);
    db.vol_clear();
    db.rt0_clear();
    EXPECT_TRUE(observer.events.empty());
    // No volume was ever set, so the label comes from the one map that is stored.
    EXPECT_EQ(L"North", db.vol().Label());

    Volume_t named(L"Mine");
    // Now there is a volume to clear. Each call opens with its own start_transaction, and no
    // completion follows because the test does not ask for one.
    db.vol_update(named);
    db.vol_clear();
    EXPECT_EQ(
        Events_t({L"start_transaction", L"vol_update Mine", L"start_transaction", L"vol_clear"}),
        observer.events);
    db.broadcaster().Detach(&observer);
}

// Erase actions discarded for good delete only files inside the workspace's folders: a
// record that names a file elsewhere, leaves its folder by "..", or reaches out through a
// link, keeps that file. Each table's own file goes as a control.
TEST(EraseCleanup, FilesOutsideTheWorkspaceFoldersStay)
{
    namespace fs = std::filesystem;
    // Also sets the workspace, so it has to come before any record that names a file in these
    // folders is made.
    const fs::path workspace = test::OverlayWorkspace();
    const tst::ScratchFolder_t outside;
    const fs::path photos = workspace / "GeotaggedPhotos";
    const fs::path sonar = workspace / "SonarRecordings";
    const fs::path kml = workspace / "KmlOverlays";
    const fs::path jnx = workspace / "JnxFiles";
    for (const fs::path& folder : {photos, sonar, kml, jnx})
    {
        // The workspace is shared with other tests, so their leftovers are removed. It also makes
        // room for the links, which cannot be created where a file already exists.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    fs::create_directories(outside.Path("linked"));
    const auto write = [](const fs::path& path)
    { std::ofstream(path, std::ios::binary) << scPixel; };
    // The two "up" files lie in the workspace itself, one level above the photo and sonar folders:
    // within the workspace, yet outside the folders whose files may be deleted.
    const std::vector<fs::path> kept = {
        outside.Path("far.png"),        outside.Path("far.rsd"),      outside.Path("linked.png"),
        outside.Path("linked.rsd"),     outside.Path("linked/a.kml"), outside.Path("linked.jnx"),
        outside.Path("linked-img.png"), workspace / "up.png",         workspace / "up.rsd"};
    // One file for each kind of record, lying directly where such files belong. These must be gone
    // at the end.
    const std::vector<fs::path> owned = {photos / "own.png", sonar / "own.rsd", jnx / "own.jnx",
                                         kml / "Own" / "own.png"};
    fs::create_directories(kml / "Own");
    for (const std::vector<fs::path>& files : {kept, owned})
        for (const fs::path& path : files)
            write(path);
    // Each link lies inside a workspace folder and points outside, so a check of the path's text
    // alone would take the target for a workspace file.
    fs::create_symlink(outside.Path("linked.png"), photos / "link.png");
    fs::create_symlink(outside.Path("linked.rsd"), sonar / "link.rsd");
    fs::create_symlink(outside.Path("linked"), kml / "Linked");
    fs::create_symlink(outside.Path("linked.jnx"), jnx / "link.jnx");
    fs::create_symlink(outside.Path("linked-img.png"), kml / "link-img.png");

    struct Case_t
    {
        std::wstring name;
        fs::path photo;
        fs::path sonar;
    };
    // In the "up" case the path starts with the photo folder, but photos/../up.png is
    // workspace/up.png once resolved.
    const std::vector<Case_t> cases = {{L"far", outside.Path("far.png"), outside.Path("far.rsd")},
                                       {L"link", photos / "link.png", sonar / "link.rsd"},
                                       {L"up", photos / ".." / "up.png", sonar / ".." / "up.rsd"},
                                       {L"own", photos / "own.png", sonar / "own.rsd"}};
    UndoHost_t host;
    Database_t& db = host.db;
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        Waypoint_t photo(At(1, static_cast<int>(i)));
        photo.PhotoPath(win::WidePath(cases[i].photo));
        db.wpt_insert(Key(cases[i].name, WaypointType_t::GeotaggedPhoto), photo);
        Track_t track = test::Along({At(2, static_cast<int>(i))});
        track.SonarFileName(win::WidePath(cases[i].sonar));
        db.trk_insert(test::TrackKey(cases[i].name), track);
    }
    // Stores a KML overlay with one ground overlay. The folder and the image are separate
    // arguments because each can lead outside through a link of its own.
    const auto kmlOverlay =
        [&](const std::wstring& name, const fs::path& folder, const fs::path& image)
    {
        const GroundOverlayMap_t govls{
            {KmlGroundOverlayId_t(glo::Utf8(name)),
             KmlGroundOverlay_t(test::BoxedGroundOverlay(), win::WidePath(folder / "a.kml"),
                                win::WidePath(image))}};
        KmlOverlayData_t data = test::Listing(govls);
        data.FolderPath(win::WidePath(folder) + L"/");
        db.kovl_insert(Kml(name), data, govls);
    };
    // The folder is itself a link, so the a.kml named in it is really the one in the outside
    // folder.
    kmlOverlay(L"Linked", kml / "Linked", kml / "link-img.png");
    kmlOverlay(L"Own", kml / "Own", kml / "Own" / "own.png");
    JnxOverlayData_t linkedJnx = Raster(L"Linked");
    linkedJnx.JnxFilePath(win::WidePath(jnx / "link.jnx"));
    db.jovl_insert(Jnx(L"Linked"), linkedJnx);
    JnxOverlayData_t ownJnx = Raster(L"Own");
    ownJnx.JnxFilePath(win::WidePath(jnx / "own.jnx"));
    db.jovl_insert(Jnx(L"Own"), ownJnx);
    db.transaction_complete();

    for (const Case_t& c : cases)
    {
        db.wpt_erase(Key(c.name, WaypointType_t::GeotaggedPhoto));
        db.trk_erase(test::TrackKey(c.name));
    }
    for (const wchar_t* name : {L"Linked", L"Own"})
    {
        db.kovl_erase(Kml(name));
        db.jovl_erase(Jnx(name), true);
    }
    db.transaction_complete();
    // Discards the erases for good. This is the step that deletes files; up to here all of them
    // still exist.
    host.undo.clear();

    // Checks the targets, not the links, so it does not matter here whether a link itself was
    // removed.
    for (const fs::path& path : kept)
        EXPECT_TRUE(fs::exists(path)) << path;
    // Without this half, the test would also pass if clearing the journal deleted nothing at all.
    for (const fs::path& path : owned)
        EXPECT_FALSE(fs::exists(path)) << path;
}
} // namespace
} // namespace odb
