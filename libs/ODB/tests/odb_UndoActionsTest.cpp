/*
 * Exercises undo and redo of waypoint changes through the journals of UndoHost_t, and the deletion
 * of side files when a journal is cleared. A change is recorded as an action in the recording
 * journal; Undo plays the last transaction back while the redo journal records, and Redo goes the
 * other way. Replayed plays a journal without recording, so a test can read its contents from what
 * observers hear. The fixture WptEraseCleanup adds waypoints with photo, thumbnail and log files,
 * which outlast an erase for as long as the journal can still take it back.
 */
#include "ODB/odb_UndoActions.h"

#include "BIN/bin_stringstream.h"
#include "JNL/jnl_Journal.h"
#include "JNL/jnl_UndoJournal.h"
#include "ODB/odb_Database.h"
#include "ODB/odb_DatabaseInfo.h"
#include "ODB/odb_GeotaggedPhotos.h"
#include "ODB/tests/odb_TestDatabase.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_AppWorkspace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

namespace odb
{
namespace
{
using test::At;
using test::Key;
using Events_t = std::vector<std::wstring>;

using test::UndoHost_t;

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
    test::RecordingObserver_t observer;
    db.attach(observer);
    // The first test plays back host.undo, the journal that is recording at that time. With
    // recording left on, the playback would add actions to the journal it is reading.
    jnl::Journal_t* recording = db.recording_journal();
    db.record_to(nullptr);
    db.playback_from(journal);
    db.record_to(recording);
    // The observer is a local, so it has to be detached before the return or the database would go
    // on notifying a dead object.
    db.broadcaster().Detach(&observer);
    return observer.Changes();
}

TEST(UndoActions, UndoingInsertAndUpdateRestoresTheTableAndRecordsTheRedo)
{
    UndoHost_t host;
    host.db.wpt_insert(Key(L"Keep"), Described(L"kept"));
    host.db.transaction_complete();
    host.db.wpt_insert(Key(L"Camp"), Described(L"first"));
    // The last argument has the update journaled. With false, as in the key change test, Undo
    // would not restore the old description.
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
    EXPECT_EQ(1u, host.db.wpt_size());
    EXPECT_EQ(L"kept", host.db.wpt_begin()->second.Description());
    EXPECT_TRUE(host.redo.HasCompleteTransaction());

    // The redo journal holds StartTransaction, WptUpdate, WptErase, TransactionComplete:
    // played back, the erase is undone first, then the update, then the transaction closes.
    Database_t& db = host.db;
    host.Redo();
    EXPECT_TRUE(host.redo.empty());
    auto camp = db.wpt_find(Key(L"Camp"));
    ASSERT_NE(db.wpt_end(), camp);
    EXPECT_EQ(L"second", camp->second.Description());

    // The redo was recorded in turn as insert and update: undoing it again removes Camp.
    EXPECT_EQ(Events_t({L"wpt_update Camp", L"wpt_erase Camp", L"transaction_complete 1"}),
              Replayed(db, host.undo));
    EXPECT_EQ(db.wpt_end(), db.wpt_find(Key(L"Camp")));
}

TEST(UndoActions, TheRedoJournalHoldsUpdateThenErase)
{
    UndoHost_t host;
    host.db.wpt_insert(Key(L"Camp"), Described(L"first"));
    host.db.wpt_update(Key(L"Camp"), Described(L"second"), true);
    host.db.transaction_complete();
    host.Undo();
    ASSERT_NE(nullptr, dynamic_cast<const TransactionComplete_t*>(host.redo.back()));
    // Newest first: the erase's undo inserts, the update's undo updates, the start closes.
    EXPECT_EQ(Events_t({L"wpt_insert Camp", L"wpt_update Camp", L"transaction_complete 1"}),
              Replayed(host.db, host.redo));
    EXPECT_TRUE(host.redo.empty());
    // Undo first set the description back to first and then erased Camp. The replay therefore
    // inserts Camp as first, and the update makes it second.
    EXPECT_EQ(L"second", host.db.wpt_find(Key(L"Camp"))->second.Description());
}

TEST(UndoActions, KeyChangesAndErasesAreUndoneAndRedone)
{
    UndoHost_t host;
    Database_t& db = host.db;
    db.wpt_insert(Key(L"A"), Described(L"a"));
    db.wpt_insert(Key(L"Gone"), Described(L"gone"));
    db.transaction_complete();
    db.wpt_change_key(Key(L"A"), Key(L"B"));
    db.wpt_erase(Key(L"Gone"));
    // Left out of the journal by false. Undo restores the key but not the contents, so the
    // waypoint is found under A with description b, not a.
    db.wpt_update(Key(L"B"), Described(L"b"), false);
    db.transaction_complete();

    host.Undo();
    // The update was not journaled, so it stays.
    ASSERT_NE(db.wpt_end(), db.wpt_find(Key(L"A")));
    EXPECT_EQ(L"b", db.wpt_find(Key(L"A"))->second.Description());
    EXPECT_EQ(db.wpt_end(), db.wpt_find(Key(L"B")));
    EXPECT_NE(db.wpt_end(), db.wpt_find(Key(L"Gone")));

    host.Redo();
    EXPECT_NE(db.wpt_end(), db.wpt_find(Key(L"B")));
    EXPECT_EQ(db.wpt_end(), db.wpt_find(Key(L"A")));
    EXPECT_EQ(db.wpt_end(), db.wpt_find(Key(L"Gone")));
}

TEST(UndoActions, AnOperationScopeBecomesOneTransactionOrIsRolledBack)
{
    UndoHost_t host;
    Database_t& db = host.db;
    {
        // The scope takes over recording from host.undo until the block ends. By then its two
        // inserts have been handed on as one transaction.
        jnl::UndoJournal_t scope(db);
        db.wpt_insert(Key(L"A"), Described(L"a"));
        db.wpt_insert(Key(L"B"), Described(L"b"));
        db.transaction_complete();
    }
    EXPECT_TRUE(host.undo.HasCompleteTransaction());
    {
        jnl::UndoJournal_t scope(db);
        db.wpt_erase(Key(L"A"));
        // Takes the erase back at once and leaves no step for it in host.undo: the one Undo below
        // already removes both inserts.
        scope.rollback();
    }
    EXPECT_NE(db.wpt_end(), db.wpt_find(Key(L"A")));
    EXPECT_EQ(&host.undo, db.recording_journal());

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

// Waypoints with a photo in the workspace, a thumbnail file and a geocache log file, read
// from a database file so that they name their side files.
class WptEraseCleanup : public ::testing::Test
{
protected:
    // The workspace must point at the scratch folder before a test asks for
    // GeoTaggedPhotosFilePath. Otherwise the photo paths would lead into the default workspace,
    // and the cleanup would delete there.
    WptEraseCleanup()
    {
        win::SetAppWorkspace(mWorkspace.W());
        mWorkspace.Write("GeotaggedPhotos/shared.png", scPixel);
        mWorkspace.Write("GeotaggedPhotos/own.png", scPixel);
    }
    // Runs before the member folders are destroyed, so the workspace setting does not go on naming
    // a folder that is gone.
    ~WptEraseCleanup() override { win::UseDefaultAppWorkspace(); }

    // Returns the waypoint that was read back, not the one built here: writing puts the thumbnail
    // and the log into files, and only the read one has the paths that lead to them.
    Waypoint_t WithFiles(const std::string& photo) const
    {
        Waypoint_t wpt(At(1, 1));
        wpt.PhotoPath(GeoTaggedPhotosFilePath() + std::wstring(photo.begin(), photo.end()));
        wpt.Thumbnail(Thumbnail_t(wpt.PhotoPath()));
        GeocacheData_t data;
        data.AddLog(GeocacheData_t::Log_t(L"2024-05-01", L"Found it", {}, {}, {}, L"L1"));
        wpt.GeocacheData(data);

        bin::stringstream stream;
        {
            doc::Output_t out(stream, DatabaseInfo(), mDatabaseFolder.W());
            wpt.Write(out);
        }
        bin::stringstream back(stream.Buffer());
        doc::Input_t in(back, DatabaseInfo(), mDatabaseFolder.W());
        Waypoint_t read;
        read.Read(in);
        EXPECT_FALSE(back.fail());
        return read;
    }

    static bool Exists(const std::wstring& path) { return std::filesystem::exists(path); }

    tst::ScratchFolder_t mWorkspace;
    tst::ScratchFolder_t mDatabaseFolder;
};

TEST_F(WptEraseCleanup, FilesThatAnotherWaypointNamesStay)
{
    UndoHost_t host;
    Database_t& db = host.db;
    const Waypoint_t shared = WithFiles("shared.png");
    // Without this the test could pass for the wrong reason: files that were never made would also
    // be missing at the end.
    ASSERT_TRUE(Exists(shared.Thumbnail().ImagePath()));
    ASSERT_TRUE(Exists(shared.GeocacheData()->LogsPath()));
    db.wpt_insert(Key(L"Copy1", WaypointType_t::GeotaggedPhoto), shared);
    db.wpt_insert(Key(L"Copy2", WaypointType_t::Geocache), shared);
    db.transaction_complete();

    db.wpt_erase(Key(L"Copy1"));
    db.transaction_complete();
    // Undoing does not delete; clearing the redo journal then finds the files in use again.
    host.Undo();
    host.redo.clear();
    host.undo.clear();
    db.wpt_erase(Key(L"Copy1"));
    db.transaction_complete();
    // Clearing drops the erase for good. Copy2 still names the photo, the thumbnail and the log,
    // so they stay, although its type differs from Copy1's.
    host.undo.clear();
    EXPECT_TRUE(Exists(shared.PhotoPath()));
    EXPECT_TRUE(Exists(shared.Thumbnail().ImagePath()));
    EXPECT_TRUE(Exists(shared.GeocacheData()->LogsPath()));

    // The last waypoint that names them goes: so do they.
    db.wpt_erase(Key(L"Copy2"));
    db.transaction_complete();
    // The erase by itself deletes nothing, since Undo could still bring Copy2 back; the files go
    // when the journal drops the action.
    EXPECT_TRUE(Exists(shared.PhotoPath()));
    host.undo.clear();
    EXPECT_FALSE(Exists(shared.PhotoPath()));
    EXPECT_FALSE(Exists(shared.Thumbnail().ImagePath()));
    EXPECT_FALSE(Exists(shared.GeocacheData()->LogsPath()));
}

TEST_F(WptEraseCleanup, OnlyTheUnsharedFilesGo)
{
    UndoHost_t host;
    Database_t& db = host.db;
    const Waypoint_t original = WithFiles("shared.png");
    // A copy with the same thumbnail and logs but a photo of its own.
    Waypoint_t other(original);
    other.PhotoPath(GeoTaggedPhotosFilePath() + L"own.png");
    db.wpt_insert(Key(L"Original", WaypointType_t::GeotaggedPhoto), original);
    db.wpt_insert(Key(L"Other", WaypointType_t::GeotaggedPhoto), other);
    db.transaction_complete();
    db.wpt_erase(Key(L"Other"));
    db.transaction_complete();
    host.undo.clear();
    // Each file is judged by itself: own.png has no other user and goes, while the thumbnail and
    // log named by the same erased waypoint stay.
    EXPECT_FALSE(Exists(other.PhotoPath()));
    EXPECT_TRUE(Exists(original.PhotoPath()));
    EXPECT_TRUE(Exists(original.Thumbnail().ImagePath()));
    EXPECT_TRUE(Exists(original.GeocacheData()->LogsPath()));
}
} // namespace
} // namespace odb
