/*
 * Exercises the database as a whole: its queries, the notices it sends to observers, the journal
 * it records to and plays back, clearing, copying and failing calls. Most tests attach a
 * RecordingObserver_t, make changes, and compare the recorded event strings in order, so an extra
 * or missing notice fails them too. Journals and observers are declared after their database and
 * so destroyed before it: journal actions refer to the database, and observers are detached by
 * hand before they go out of scope.
 */
#include "ODB/database/odb_Database.h"

#include "JNL/jnl_Journal.h"
#include "ODB/database/odb_UndoActions.h"
#include "ODB/database/tests/odb_TestDatabase.h"
#include "ODB/settings/odb_Registry.h"
#include "WIN/win_RegKey.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace odb
{
namespace
{
using test::At;
using test::Key;
using Events_t = std::vector<std::wstring>;

TEST(Database, AFreshDatabaseIsEmpty)
{
    const Database_t db(Name_t(L"Trip"), 32);
    EXPECT_TRUE(db.empty());
    EXPECT_TRUE(db.wpt_UserEmpty());
    EXPECT_TRUE(db.prx_empty());
    EXPECT_TRUE(db.Extents().IsEmpty());
    EXPECT_TRUE(db.vol().Label().empty());
    EXPECT_TRUE(db.vol().AutomaticLabel());
    EXPECT_FALSE(db.BuiltStackDist().IsKnown());
    EXPECT_TRUE(db.Changes().none());
    EXPECT_EQ(nullptr, db.recording_journal());
}

TEST(Database, QueriesOverTheWholeTable)
{
    Database_t db(Name_t(L"Trip"), 32);
    // A map point fills the table but does not count as a user waypoint, which is why empty() and
    // wpt_UserEmpty() differ until Gate is added.
    db.wpt_insert(Key(L"Mill", WaypointType_t::MapPoint), Waypoint_t(At(10, 20)));
    EXPECT_FALSE(db.empty());
    EXPECT_TRUE(db.wpt_UserEmpty());
    Waypoint_t near(At(-30, 40));
    near.Proximity(100.0);
    db.wpt_insert(Key(L"Gate"), near);
    EXPECT_FALSE(db.wpt_UserEmpty());
    EXPECT_FALSE(db.prx_empty());
    // The positions only, not the proximity circles.
    const geo::Box_t extents = db.Extents();
    // The corners mix both points: the larger values, 10 and 40, come from Mill and Gate, the
    // smaller ones, -30 and 20, from Gate and Mill.
    EXPECT_EQ(At(10, 40), extents.NE());
    EXPECT_EQ(At(-30, 20), extents.SW());
}

TEST(Database, ChangesAreBracketedByOneMarkerPairInTheJournal)
{
    Database_t db(Name_t(L"Trip"), 32);
    jnl::Journal_t journal;
    db.record_to(&journal);
    test::RecordingObserver_t observer;
    db.attach(observer);

    db.wpt_insert(Key(L"A"), Waypoint_t(At(1, 1)));
    db.wpt_insert(Key(L"B"), Waypoint_t(At(2, 2)));
    EXPECT_TRUE(db.Changes().test(eWaypointTable));
    db.transaction_complete();
    EXPECT_TRUE(db.Changes().none());
    // Observers hear start_transaction before each insert, although the journal gets one opening
    // marker only. The number after transaction_complete is the change set as an integer: the
    // waypoint table is bit 0, so it reads 1.
    EXPECT_EQ(Events_t({L"start_transaction", L"wpt_insert A", L"start_transaction",
                        L"wpt_insert B", L"transaction_complete 1"}),
              observer.events);
    ASSERT_NE(nullptr, dynamic_cast<const TransactionComplete_t*>(journal.back()));
    EXPECT_TRUE(journal.HasCompleteTransaction());

    // A second close adds no marker.
    db.transaction_complete();
    EXPECT_TRUE(journal.HasCompleteTransaction());

    // Played back without recording: the inserts are undone newest first, and the opening
    // marker (the only one) closes the playback with transaction_complete.
    observer.events.clear();
    // An undo runs ordinary operations, which record their inverse. Without this call the erasures
    // would go into the very journal that is being emptied.
    db.record_to(nullptr);
    db.playback_from(journal);
    EXPECT_TRUE(journal.empty());
    // The closing marker starts the playback and undoes nothing. The erasures set the waypoint bit
    // again, hence the 1. Changes() gives the events without the start_transaction notices.
    EXPECT_EQ(Events_t({L"wpt_erase B", L"wpt_erase A", L"transaction_complete 1"}),
              observer.Changes());
    EXPECT_TRUE(db.wpt_empty());
    db.broadcaster().Detach(&observer);
}

TEST(Database, CompletingWithAnEmptyJournalOnlyNotifies)
{
    Database_t db(Name_t(L"Trip"), 32);
    jnl::Journal_t journal;
    db.record_to(&journal);
    test::RecordingObserver_t observer;
    db.attach(observer);
    // Marks a table as changed without pushing any action, so the journal has no opening marker to
    // close. The volume table is bit 5, which gives the 32 expected below.
    db.TableChanges(eVolumeTable);
    db.transaction_complete();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Events_t({L"transaction_complete 32"}), observer.events);
    db.broadcaster().Detach(&observer);
}

TEST(Database, UndoingAMarkerOnlyTransactionCompletesOnce)
{
    Database_t db(Name_t(L"Trip"), 32);
    jnl::Journal_t journal;
    // The markers are pushed by hand, with no change between them. Only the undo of the opening
    // marker calls transaction_complete, so one event is expected, and its 0 says that no table
    // changed.
    journal.push(StartTransaction_t(db));
    journal.push(TransactionComplete_t());
    test::RecordingObserver_t observer;
    db.attach(observer);
    db.playback_from(journal);
    EXPECT_EQ(Events_t({L"transaction_complete 0"}), observer.events);
    EXPECT_TRUE(journal.empty());
    db.broadcaster().Detach(&observer);
}

// Attaches a second observer while it is being notified.
class AttachingObserver_t : public test::RecordingObserver_t
{
public:
    // A const database is enough, since attach can be called on one.
    AttachingObserver_t(const Database_t& db, Observer_t& late) : mDb(db), mLate(late) {}
    // Each insert sends this notice, so a test using this class with a second insert would attach
    // mLate again.
    void start_transaction() override
    {
        RecordingObserver_t::start_transaction();
        mDb.attach(mLate);
    }

private:
    const Database_t& mDb;
    Observer_t& mLate;
};

TEST(Database, AnObserverAttachedDuringANotificationHearsOnlyLaterOnes)
{
    Database_t db(Name_t(L"Trip"), 32);
    test::RecordingObserver_t late;
    AttachingObserver_t first(db, late);
    db.attach(first);
    db.wpt_insert(Key(L"A"), Waypoint_t(At(1, 1)));
    // The late observer joins during start_transaction and misses that notice, but it hears
    // wpt_insert, the next one of the same insert.
    EXPECT_EQ(Events_t({L"wpt_insert A"}), late.events);
    db.broadcaster().Detach(&first);
    db.broadcaster().Detach(&late);
}

// Fails on inserts only, so the other notices still go through while it is attached.
class ThrowingObserver_t : public StdObserver_t
{
public:
    void wpt_insert(const WaypointId_t&, const Waypoint_t&) override
    {
        throw std::runtime_error("observer failed");
    }
};

TEST(Database, AnObserversExceptionReachesTheCallerAndTheChangeStays)
{
    Database_t db(Name_t(L"Trip"), 32);
    ThrowingObserver_t thrower;
    db.attach(thrower);
    EXPECT_THROW(db.wpt_insert(Key(L"A"), Waypoint_t(At(1, 1))), std::runtime_error);
    // The record is stored before observers are told, so the exception does not take the insert
    // back.
    EXPECT_NE(db.wpt_end(), db.wpt_find(Key(L"A")));
    // The notification ended: the next one runs.
    db.broadcaster().Detach(&thrower);
    test::RecordingObserver_t observer;
    db.attach(observer);
    db.wpt_erase(Key(L"A"));
    EXPECT_EQ(Events_t({L"wpt_erase A"}), observer.Changes());
    db.broadcaster().Detach(&observer);
}

TEST(Database, ClearingNotifiesEachNonEmptyTableAndEmptiesTheJournal)
{
    Database_t db(Name_t(L"Trip"), 32);
    jnl::Journal_t journal;
    db.record_to(&journal);
    db.wpt_insert(Key(L"A"), Waypoint_t(At(1, 1)));
    WaypointId_t key(Key(L""));
    // The generated name is the database name plus a three-digit counter. The key is never
    // inserted; the call only advances the counter, so that the restart after clear() can be seen.
    db.wpt_new_key(key);
    EXPECT_EQ(L"Trip001", key.Name());
    test::RecordingObserver_t observer;
    db.attach(observer);

    db.clear();
    EXPECT_EQ(Events_t({L"start_transaction", L"wpt_clear"}), observer.events);
    // The insert of A was recorded earlier, so an empty journal shows that clear() drops the
    // history and cannot be undone from it.
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(db.wpt_empty());
    db.wpt_new_key(key);
    EXPECT_EQ(L"Trip001", key.Name());

    // Empty tables notify nothing.
    observer.events.clear();
    db.clear();
    // Not even start_transaction is sent when there is nothing to clear.
    EXPECT_TRUE(observer.events.empty());
    db.broadcaster().Detach(&observer);
}

TEST(Database, FastClearNotifiesAndRecordsNothingAndKeepsTheCounter)
{
    Database_t db(Name_t(L"Trip"), 32);
    jnl::Journal_t journal;
    db.record_to(&journal);
    Waypoint_t photo(At(0, 0));
    db.wpt_insert(Key(L"P1", WaypointType_t::GeotaggedPhoto), photo);
    db.wpt_insert(Key(L"P2", WaypointType_t::GeotaggedPhoto), Waypoint_t(At(10, 0)));
    // The photos lie 10 apart, well within 1000, so they form a stack. The assertion after this
    // makes sure that there is one for fast_clear to remove.
    db.WptStackDist(geo::Semicircle_t(1000));
    ASSERT_NE(db.stk_begin(), db.stk_end());
    WaypointId_t key(Key(L""));
    db.wpt_new_key(key);
    test::RecordingObserver_t observer;
    db.attach(observer);

    db.fast_clear();
    EXPECT_TRUE(observer.events.empty());
    // Both inserts had been recorded, so fast_clear empties the journal as well as adding nothing
    // to it.
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(db.wpt_empty());
    EXPECT_EQ(db.stk_begin(), db.stk_end());
    EXPECT_FALSE(db.BuiltStackDist().IsKnown());
    db.wpt_new_key(key);
    // The counter stood at 1 and goes on to 2, whereas clear() would have started it again at 001.
    EXPECT_EQ(L"Trip002", key.Name());
    db.broadcaster().Detach(&observer);
}

TEST(Database, ACopyHasTheRecordsButNoStacksObserversOrJournal)
{
    // The short limit of 6 shows how generated names are cut: Trip plus three digits would need 7
    // characters, so the base shrinks to Tri.
    Database_t db(Name_t(L"Trip"), 6);
    jnl::Journal_t journal;
    db.record_to(&journal);
    test::RecordingObserver_t observer;
    db.attach(observer);
    db.wpt_insert(Key(L"P1", WaypointType_t::GeotaggedPhoto), Waypoint_t(At(0, 0)));
    db.wpt_insert(Key(L"P2", WaypointType_t::GeotaggedPhoto), Waypoint_t(At(10, 0)));
    db.WptStackDist(geo::Semicircle_t(1000));
    WaypointId_t key(Key(L""));
    db.wpt_new_key(key);
    db.wpt_new_key(key);
    EXPECT_EQ(L"Tri002", key.Name());
    // Forgets the events of the original, so that the later check for none covers only what is
    // done to the copy.
    observer.events.clear();

    Database_t copy(db);
    EXPECT_EQ(2u, copy.wpt_size());
    EXPECT_EQ(6u, copy.MaxWaypointNameLength());
    EXPECT_EQ(L"Trip", copy.Name().Str());
    EXPECT_EQ(copy.stk_begin(), copy.stk_end());
    EXPECT_FALSE(copy.BuiltStackDist().IsKnown());
    for (auto entry = copy.wpt_begin(); entry != copy.wpt_end(); ++entry)
        EXPECT_FALSE(entry->second.StackId().IsKnown());
    EXPECT_EQ(nullptr, copy.recording_journal());
    copy.wpt_new_key(key);
    // The original had reached 002; the copy counts from the start again.
    EXPECT_EQ(L"Tri001", key.Name());
    copy.wpt_erase(Key(L"P1"));
    EXPECT_TRUE(observer.events.empty());
    // The stacked types came along.
    copy.WptStackDist(geo::Semicircle_t(2000));
    // P1 was erased from the copy, and P2 alone makes no stack. The video inserted next lies 5
    // from P2, within 2000, and the insert itself forms the stack without another WptStackDist
    // call.
    EXPECT_EQ(copy.stk_end(), copy.stk_begin());
    copy.wpt_insert(Key(L"P3", WaypointType_t::Video), Waypoint_t(At(5, 0)));
    EXPECT_NE(copy.stk_end(), copy.stk_begin());
    db.broadcaster().Detach(&observer);
}

TEST(Database, FailedCallsChangeNotifyAndRecordNothing)
{
    Database_t db(Name_t(L"Trip"), 32);
    db.wpt_insert(Key(L"Home"), Waypoint_t(At(1, 1)));
    db.wpt_insert(Key(L"Work"), Waypoint_t(At(2, 2)));
    // Closes the setup transaction, so that Changes() is empty beforehand and the check at the end
    // sees only the failed calls.
    db.transaction_complete();
    jnl::Journal_t journal;
    db.record_to(&journal);
    test::RecordingObserver_t observer;
    db.attach(observer);

    // Names are compared without regard to case: home collides with Home here, and WORK with Work
    // below.
    EXPECT_THROW(db.wpt_insert(Key(L"home"), Waypoint_t(At(3, 3))), KeyExists_t);
    EXPECT_THROW(db.wpt_update(Key(L"Away"), Waypoint_t(At(3, 3)), true), KeyNotFound_t);
    EXPECT_THROW(db.wpt_change_key(Key(L"Home"), Key(L"WORK")), KeyExists_t);
    EXPECT_THROW(db.wpt_change_key(Key(L"Away"), Key(L"Far")), KeyNotFound_t);
    // The inner radius of 11 exceeds the outer one of 10, a ring that both searches reject.
    const geo::Circle_t outer(At(0, 0), geo::Semidiff_t(10u));
    const geo::Circle_t inner(At(0, 0), geo::Semidiff_t(11u));
    EXPECT_THROW(db.wpt_find(outer, inner, Filter_t()), glo::OutOfRange_t);
    EXPECT_THROW(db.wpt_search_for(L"", outer, inner), glo::OutOfRange_t);
    // A missing map point is no error for wpt_update, which returns the end iterator, while the
    // missing user waypoint above throws. Erasing a missing key just returns false.
    EXPECT_EQ(db.wpt_end(),
              db.wpt_update(Key(L"Away", WaypointType_t::MapPoint), Waypoint_t(At(3, 3)), true));
    EXPECT_FALSE(db.wpt_erase(Key(L"Away")));

    EXPECT_TRUE(observer.events.empty());
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(db.Changes().none());
    EXPECT_EQ(At(1, 1), db.wpt_find(Key(L"Home"))->second.Position());
    db.broadcaster().Detach(&observer);
}

// The POI builder's road: a database named from the settings takes every point of a file
// under a unique key, in one transaction.
TEST(Database, PointsWithDuplicateNamesEnterADatabaseMadeFromTheSettings)
{
    const win::RegKey_t app(win::SettingsKey(), L"OdbEndToEndTest");
    // Removes what an interrupted earlier run may have left, before the values are written.
    win::SettingsKey().DeleteSubKey(L"OdbEndToEndTest");
    {
        win::RegValue_t<std::wstring> name(win::RegKey_t(app, L"Waypoint"), L"Name");
        name.Set(L"Cameras");
        name.Flush();
        win::RegValue_t<unsigned> length(win::RegKey_t(app, L"Waypoint"), L"Waypoint Name Length");
        // A length of 1 is not taken over: the preferences yield 32, as checked on the database
        // below.
        length.Set(1);
        length.Flush();
    }
    Registry_t registry(app);
    const WaypointPreferences_t& preferences = registry.WaypointPreferences();
    Database_t db(Name_t(preferences.Name()), preferences.WptNameLength());
    EXPECT_EQ(32u, db.MaxWaypointNameLength());
    test::RecordingObserver_t observer;
    db.attach(observer);

    // The names cover a text of 36 characters, over the limit of 32, an empty name, and two
    // spellings that differ only in case and so compete for the same keys.
    const std::wstring names[] = {L"Speed Camera 50 km/h on the old road", L"Red light", L"",
                                  L"RED LIGHT"};
    for (int point = 0; point < 1000; ++point)
    {
        WaypointId_t key(Key(names[point % 4]));
        // Has to come before the insert, which throws KeyExists_t for a name already taken.
        db.wpt_unique_key(key);
        db.wpt_insert(key, Waypoint_t(At(point * 1000, -point * 1000)));
    }
    db.transaction_complete();

    EXPECT_EQ(1000u, db.wpt_size());
    std::size_t inserts = 0;
    std::size_t completions = 0;
    for (const std::wstring& event : observer.events)
    {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test; the bool adds 0 or 1.
        inserts += event.rfind(L"wpt_insert ", 0) == 0;
        completions += event.rfind(L"transaction_complete", 0) == 0;
    }
    EXPECT_EQ(1000u, inserts);
    EXPECT_EQ(1u, completions);
    for (auto entry = db.wpt_begin(); entry != db.wpt_end(); ++entry)
        EXPECT_LE(entry->first.Name().size(), 32u) << entry->first.Name();
    // Cut to 32 characters the name would end in a space, which is dropped, leaving 31.
    EXPECT_NE(db.wpt_end(), db.wpt_find(Key(L"Speed Camera 50 km/h on the old")));
    // Each name comes up 250 times. The first point keeps the plain name and the last gets 249; to
    // fit in 32 the base is cut to 29 characters before the three digits.
    EXPECT_NE(db.wpt_end(), db.wpt_find(Key(L"Speed Camera 50 km/h on the o249")));
    // Both spellings together give 500 points: one plain name, then numbers up to 499.
    EXPECT_NE(db.wpt_end(), db.wpt_find(Key(L"Red light499")));
    // Empty names take the database name from the settings, and each of the 250 is numbered, so
    // the last is 250 and not 249.
    EXPECT_NE(db.wpt_end(), db.wpt_find(Key(L"Cameras250")));
    db.broadcaster().Detach(&observer);
    // Failed EXPECT checks do not leave the test, so the settings key is removed after them as
    // well.
    win::SettingsKey().DeleteSubKey(L"OdbEndToEndTest");
}
} // namespace
} // namespace odb
