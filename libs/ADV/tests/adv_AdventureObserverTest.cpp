// The adventure as observer of its own database: main track, cover photo and waypoint order
// kept current by whoever edits the database, what reaches the adventure's observers, and
// transactions, undo and redo through the collection the metadata actions find it in.
#include "ADV/adv_Actions.h"
#include "ADV/adv_Adventure.h"
#include "ADV/adv_Exception.h"
#include "ADV/adv_Manager.h"
#include "ADV/adv_TrackDistances.h"
#include "ADV/adv_WaypointOrder.h"
#include "ADV/tests/adv_CollectionTestSupport.h"
#include "ADV/tests/adv_PackageTestSupport.h"
#include "GLO/glo_SmartPtr.h"
#include "GLO/glo_String.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace adv::test;
using Events_t = std::vector<std::string>;
using Kind = adv::MetadataType_t;

// Notes the adventure's notices and the database notifications it passes on, in order.
class EventRecorder_t : public adv::Observer_t
{
public:
    // The kind goes in as its number, so the expected lists in the tests depend on the enumerator
    // values of MetadataType_t and must change along with them.
    void MetadataUpdated(const adv::Adventure_t&, adv::MetadataType_t kind) override
    {
        mEvents.push_back("metadata " + std::to_string(static_cast<unsigned>(kind)));
    }
    // Comes when a transaction is completed. Tests that edit the database directly compare their
    // events before TransactionComplete and so expect no "database" entry yet.
    void DatabaseUpdated(const adv::Adventure_t&) override { mEvents.push_back("database"); }
    // Overridden are just the notifications the tests look at. Others, such as a track update or
    // insert, leave no entry, so an expected list says nothing about them.
    void wpt_insert(const odb::WaypointId_t& key, const odb::Waypoint_t&) override
    {
        mEvents.push_back("wpt_insert " + glo::Utf8(key.Name()));
    }
    void wpt_erase(const odb::WaypointId_t& key) override
    {
        mEvents.push_back("wpt_erase " + glo::Utf8(key.Name()));
    }
    void wpt_clear() override { mEvents.push_back("wpt_clear"); }
    // Notes only how many waypoints went. The waypoints' own names come from the single wpt_erase
    // notices that the adventure sends before this one.
    void bulk_erase(const std::set<odb::WaypointId_t>& waypoints, const std::set<odb::RouteId_t>&,
                    const std::set<odb::TrackId_t>&, const std::set<odb::KmlOverlayDataId_t>&,
                    const std::set<odb::JnxOverlayDataId_t>&,
                    const std::set<odb::KmlGroundOverlayId_t>&) override
    {
        mEvents.push_back("bulk_erase " + std::to_string(waypoints.size()));
    }
    void trk_erase(const odb::TrackId_t& key) override
    {
        mEvents.push_back("trk_erase " + glo::Utf8(key.Name()));
    }

    // Grows from the moment of Attach. A test clears it just before the step it examines, or
    // earlier edits would show up in the comparison.
    Events_t mEvents;
};

// An adventure "a" of the collection with main track "T" (three points 100 m apart along the
// equator), journaling, its undo journal empty, and a recorder attached.
class AdventureObserver : public CollectionTest_t
{
protected:
    // The order matters: the journal is cleared after the set-up edits, so the first Undo of a
    // test meets that test's own transaction, and the recorder is attached last, so it hears
    // nothing of the set-up.
    void SetUp() override
    {
        CollectionTest_t::SetUp();
        mAdventure = NewAdventure("a");
        adv::Manager().Add("a", mAdventure);
        mAdventure->ClearUndoJournal();
        mAdventure->Attach(mRecorder);
    }
    // Detaching is needed because members are destroyed in reverse order: mRecorder goes before
    // mAdventure, which would otherwise still have a destroyed observer attached.
    void TearDown() override
    {
        mAdventure->Detach(mRecorder);
        CollectionTest_t::TearDown();
    }

    odb::Database_t& Database() { return mAdventure->Database(); }
    // One completed transaction of the change.
    template <class Change> void InTransaction(Change change)
    {
        // The change works on the adventure's own database, so the adventure updates main track,
        // cover and order while the change runs, inside the same transaction. That is why one Undo
        // takes back both the edit and its upkeep.
        mAdventure->StartTransaction();
        change(Database());
        mAdventure->TransactionComplete();
    }
    // A geotagged photo with a photo file of its own.
    odb::Waypoint_t PhotoAt(const geo::Position_t& position, const std::string& file)
    {
        odb::Waypoint_t waypoint = WaypointAt(position);
        // The file holds the plain text "jpeg", not a picture. For the cover tests a photo path of
        // this kind is enough.
        waypoint.PhotoPath(mFolder.Write(file, "jpeg"));
        return waypoint;
    }
    // The type is part of the key: a lookup with WaypointKey(name) alone would ask for a different
    // waypoint.
    static odb::WaypointId_t PhotoKey(const std::wstring& name)
    {
        return WaypointKey(name, odb::WaypointType_t::GeotaggedPhoto);
    }
    // Returns a list, not one number, so that a comparison with a one-element list also fails when
    // the waypoint has no item (empty list) or was entered twice (two numbers).
    std::vector<std::uint32_t> OrderOf(const odb::WaypointId_t& key) const
    {
        std::vector<std::uint32_t> numbers;
        for (const adv::WaypointOrderItem_t& item : mAdventure->WaypointOrder())
            if (item.mWptId == key)
                numbers.push_back(item.mOrder);
        return numbers;
    }
    // Where the waypoint at the position lies along the stored track.
    std::uint32_t Placed(const geo::Position_t& at, const std::wstring& track)
    {
        // Reads the track as it is stored at the time of the call and dereferences the search
        // result unchecked. The track must therefore be in the database: take the value before
        // erasing the track, and again after updating it.
        return adv::FindDistanceIntoTrack(WaypointAt(at),
                                          Database().trk_find(TrackKey(track))->second);
    }
    std::string Cover() const
    {
        const auto& cover = mAdventure->CoverPhotoId();
        return cover.IsKnown() ? glo::Utf8(cover.Value().Name()) : "unknown";
    }

    tst::ScratchFolder_t mFolder;
    glo::SmartPtr_t<adv::Adventure_t> mAdventure;
    EventRecorder_t mRecorder;
};

// T has points at 0, 100 and 200 m, so its length is 200. U runs from 300 back to 150 in three
// legs of 50 m, so its length is 150, and the waypoint at 200 lies about 100 m into it instead of
// at the end.
TEST_F(AdventureObserver, AnErasedMainTrackGivesWayToTheNextAndUndoAndRedoBringBothBack)
{
    const odb::WaypointId_t w = WaypointKey(L"W");
    // U runs the other way, 150 m long: the waypoint lies elsewhere along it.
    InTransaction(
        [&](odb::Database_t& db)
        {
            db.trk_insert(TrackKey(L"U"),
                          TrackThrough({At(0, 300), At(0, 250), At(0, 200), At(0, 150)}));
            db.wpt_insert(w, WaypointAt(At(0, 200)));
        });
    ASSERT_EQ(mAdventure->MainTrackId().Name(), L"T");
    // Both expected places are computed while both tracks are stored; once T is erased there is no
    // track left to measure against.
    const std::vector<std::uint32_t> onT = {Placed(At(0, 200), L"T")};
    const std::vector<std::uint32_t> onU = {Placed(At(0, 200), L"U")};
    // Were the two places equal, the later checks would also pass for an order that was never
    // computed again.
    ASSERT_NE(onT, onU);
    EXPECT_EQ(OrderOf(w), onT);

    InTransaction([](odb::Database_t& db) { db.trk_erase(TrackKey(L"T")); });
    // The length and the order describe the new main track, not the one gone.
    EXPECT_EQ(mAdventure->MainTrackId().Name(), L"U");
    EXPECT_EQ(mAdventure->Length(), 150u);
    EXPECT_EQ(OrderOf(w), onU);

    // Twice round: the redo's own upkeep is what the second undo restores.
    for (int round = 0; round < 2; ++round)
    {
        // One Undo must bring back the track, the main track id, the length and the order
        // together. A part left out of the journal would show here as a value of U.
        mAdventure->Undo();
        EXPECT_EQ(mAdventure->MainTrackId().Name(), L"T") << round;
        EXPECT_EQ(mAdventure->Length(), 200u);
        EXPECT_EQ(OrderOf(w), onT);
        mAdventure->Redo();
        EXPECT_EQ(mAdventure->MainTrackId().Name(), L"U") << round;
        EXPECT_EQ(mAdventure->Length(), 150u);
        EXPECT_EQ(OrderOf(w), onU);
    }
}

// The id of a main track that is gone stays as it was when no other track can take its place; only
// the length and the waypoint order become empty. The stored id does not therefore prove that the
// track exists.
TEST_F(AdventureObserver, TheLastTrackErasedKeepsItsIdAndTheNextInsertedBecomesMain)
{
    InTransaction([](odb::Database_t& db)
                  { db.wpt_insert(WaypointKey(L"W"), WaypointAt(At(0, 0))); });
    mRecorder.mEvents.clear();
    // Edited directly and not through InTransaction, so that the events can be compared before the
    // transaction is completed.
    Database().trk_erase(TrackKey(L"T"));
    EXPECT_EQ(mAdventure->MainTrackId().Name(), L"T");
    EXPECT_EQ(mAdventure->Length(), 0u);
    EXPECT_TRUE(mAdventure->WaypointOrder().empty());
    // The adventure brings its own data up to date first and passes the database's notification on
    // afterwards, so an observer of trk_erase already finds the new state. The id did not change,
    // and no notice about it is expected.
    EXPECT_EQ(mRecorder.mEvents, (Events_t{"metadata 16", "trk_erase T"}));
    // Undone, the track comes back as the main track with its values; redone, it goes again.
    mAdventure->TransactionComplete();
    // The TransactionComplete before this ends the erase, which makes it a step of its own for
    // Undo.
    mAdventure->Undo();
    EXPECT_EQ(mAdventure->MainTrackId().Name(), L"T");
    EXPECT_EQ(mAdventure->Length(), 200u);
    EXPECT_EQ(mAdventure->WaypointOrder().size(), 1u);
    mAdventure->Redo();
    EXPECT_EQ(mAdventure->Database().trk_size(), 0u);
    EXPECT_EQ(mAdventure->Length(), 0u);

    // Four points 100 m apart make three gaps, hence length 300. The waypoint W was not touched,
    // yet it is in the order again: the new main track has the order built from the waypoints in
    // the database.
    Database().trk_insert(TrackKey(L"V"), EquatorTrack(4, 100));
    EXPECT_EQ(mAdventure->MainTrackId().Name(), L"V");
    EXPECT_EQ(mAdventure->Length(), 300u);
    EXPECT_EQ(mAdventure->WaypointOrder().size(), 1u);
    // A second track leaves the main track where it is.
    Database().trk_insert(TrackKey(L"X"), EquatorTrack(2, 100));
    EXPECT_EQ(mAdventure->MainTrackId().Name(), L"V");
}

// Renaming must not count as erasing the main track, which would leave the id at T and the length
// at 0. The id follows the key and the length stays at 200.
TEST_F(AdventureObserver, ARenamedMainTrackIsFollowedAndTheUndoRenamesItBack)
{
    InTransaction([](odb::Database_t& db) { db.trk_change_key(TrackKey(L"T"), TrackKey(L"R")); });
    EXPECT_EQ(mAdventure->MainTrackId().Name(), L"R");
    EXPECT_EQ(mAdventure->Length(), 200u);
    mAdventure->Undo();
    EXPECT_EQ(mAdventure->MainTrackId().Name(), L"T");
    EXPECT_EQ(mAdventure->Length(), 200u);
}

TEST_F(AdventureObserver, AnUpdatedMainTrackPlacesTheWaypointsAgain)
{
    const odb::WaypointId_t w = WaypointKey(L"W");
    InTransaction([&](odb::Database_t& db) { db.wpt_insert(w, WaypointAt(At(0, 200))); });
    const std::uint32_t before = Placed(At(0, 200), L"T");
    mRecorder.mEvents.clear();
    // Five points 60 m apart make four gaps, hence length 240. The waypoint at 200 m was at the
    // last point of the old track and now lies between the points at 180 and 240.
    InTransaction([](odb::Database_t& db) { db.trk_update(TrackKey(L"T"), EquatorTrack(5, 60)); });
    EXPECT_EQ(mAdventure->Length(), 240u);
    // Makes sure the new track really moves the waypoint, since an order left as it was would
    // otherwise pass the next check.
    ASSERT_NE(Placed(At(0, 200), L"T"), before);
    EXPECT_EQ(OrderOf(w), (std::vector<std::uint32_t>{Placed(At(0, 200), L"T")}));
    EXPECT_EQ(mRecorder.mEvents, (Events_t{"metadata 16", "database"}));
    // Another track's update leaves the order alone.
    InTransaction([](odb::Database_t& db) { db.trk_insert(TrackKey(L"O"), EquatorTrack(2, 10)); });
    mRecorder.mEvents.clear();
    InTransaction([](odb::Database_t& db) { db.trk_update(TrackKey(L"O"), EquatorTrack(3, 10)); });
    // The adventure sends no notice of its own here, only the one for the completed transaction:
    // upkeep is done for the main track's update, not for this one.
    EXPECT_EQ(mRecorder.mEvents, (Events_t{"database"}));
}

// P2 is inserted first and becomes the cover; P1, inserted later, does not displace it although
// its name sorts before. When P2 goes, P0 is passed over for lack of a photo and P1 is taken.
TEST_F(AdventureObserver, TheCoverMovesToTheFirstRemainingPhotoAndUndoAndRedoRestoreIt)
{
    InTransaction(
        [&](odb::Database_t& db)
        {
            db.wpt_insert(PhotoKey(L"P2"), PhotoAt(At(0, 100), "p2.jpg"));
            db.wpt_insert(PhotoKey(L"P1"), PhotoAt(At(0, 0), "p1.jpg"));
            // No photo file: never a cover.
            db.wpt_insert(PhotoKey(L"P0"), WaypointAt(At(0, 0)));
        });
    EXPECT_EQ(Cover(), "P2");

    mRecorder.mEvents.clear();
    Database().wpt_erase(PhotoKey(L"P2"));
    mAdventure->TransactionComplete();
    EXPECT_EQ(Cover(), "P1");
    // The order is announced before the cover, both before the erase itself is passed on, and
    // "database" follows from TransactionComplete.
    EXPECT_EQ(mRecorder.mEvents,
              (Events_t{"metadata 16", "metadata 15", "wpt_erase P2", "database"}));

    for (int round = 0; round < 2; ++round)
    {
        mAdventure->Undo();
        EXPECT_EQ(Cover(), "P2") << round;
        mAdventure->Redo();
        EXPECT_EQ(Cover(), "P1") << round;
    }

    // None left with a photo: the cover becomes unknown, announced once.
    mRecorder.mEvents.clear();
    // P0 is still in the database, but a waypoint without a photo does not keep the cover known.
    Database().wpt_erase(PhotoKey(L"P1"));
    EXPECT_EQ(Cover(), "unknown");
    EXPECT_EQ(mRecorder.mEvents, (Events_t{"metadata 16", "metadata 15", "wpt_erase P1"}));
    mAdventure->TransactionComplete();
    mAdventure->Undo();
    EXPECT_EQ(Cover(), "P1");
}

TEST_F(AdventureObserver, RenamedAndUpdatedWaypointsKeepTheirItemAndTheCoverFollowsItsKey)
{
    const odb::WaypointId_t p = PhotoKey(L"P");
    InTransaction([&](odb::Database_t& db) { db.wpt_insert(p, PhotoAt(At(0, 0), "p.jpg")); });
    // The waypoint lies at the start of T, so its place is 0. The next checks make sure that the
    // position it is moved to gives another number.
    EXPECT_EQ(OrderOf(p), (std::vector<std::uint32_t>{0}));
    const std::vector<std::uint32_t> moved = {Placed(At(0, 200), L"T")};
    ASSERT_NE(moved.front(), 0u);
    InTransaction([&](odb::Database_t& db)
                  { db.wpt_update(p, PhotoAt(At(0, 200), "p.jpg"), true); });
    // Exactly one number is expected, so the update must replace the waypoint's item and not add a
    // second one.
    EXPECT_EQ(OrderOf(p), moved);

    const odb::WaypointId_t q = PhotoKey(L"Q");
    InTransaction([&](odb::Database_t& db) { db.wpt_change_key(p, q); });
    EXPECT_TRUE(OrderOf(p).empty());
    EXPECT_EQ(OrderOf(q), moved);
    EXPECT_EQ(Cover(), "Q");
    // Undoes the rename alone, as the move was a transaction of its own: P returns at its moved
    // place, not at 0.
    mAdventure->Undo();
    EXPECT_EQ(OrderOf(p), moved);
    EXPECT_EQ(Cover(), "P");
}

// For the map point M the insert is passed on without any metadata notice. For U the order
// changes, so its notice comes ahead of the insert. No "database" follows, as no transaction is
// completed here.
TEST_F(AdventureObserver, OnlyUserWaypointsGetAnOrderItemButAllReachTheObservers)
{
    mRecorder.mEvents.clear();
    Database().wpt_insert(WaypointKey(L"M", odb::WaypointType_t::MapPoint), WaypointAt(At(0, 0)));
    EXPECT_TRUE(mAdventure->WaypointOrder().empty());
    EXPECT_EQ(mRecorder.mEvents, (Events_t{"wpt_insert M"}));
    Database().wpt_insert(WaypointKey(L"U"), WaypointAt(At(0, 0)));
    EXPECT_EQ(mAdventure->WaypointOrder().size(), 1u);
    EXPECT_EQ(mRecorder.mEvents, (Events_t{"wpt_insert M", "metadata 16", "wpt_insert U"}));
}

TEST_F(AdventureObserver, ABulkEraseReachesTheObserversWaypointByWaypointThenWhole)
{
    const std::vector<odb::WaypointId_t> keys = {WaypointKey(L"A"), WaypointKey(L"B"),
                                                 WaypointKey(L"C")};
    InTransaction(
        [&](odb::Database_t& db)
        {
            db.trk_insert(TrackKey(L"U"), EquatorTrack(2, 50));
            for (const odb::WaypointId_t& key : keys)
                db.wpt_insert(key, WaypointAt(At(0, 10)));
        });
    mRecorder.mEvents.clear();
    // The main track goes in the same erase: the next track takes its place, as for trk_erase.
    Database().bulk_erase({keys.begin(), keys.end()}, {}, {TrackKey(L"T")}, {}, {});
    // For each waypoint the order is announced and then its erase; after A, B and C comes the
    // change of main track with the order placed anew, and last the bulk notification with its
    // count of 3. The erased track gets no trk_erase entry.
    EXPECT_EQ(mRecorder.mEvents,
              (Events_t{"metadata 16", "wpt_erase A", "metadata 16", "wpt_erase B", "metadata 16",
                        "wpt_erase C", "metadata 1", "metadata 16", "bulk_erase 3"}));
    EXPECT_EQ(mAdventure->MainTrackId().Name(), L"U");
    EXPECT_EQ(mAdventure->Length(), 50u);
    mAdventure->TransactionComplete();
    // A single Undo restores the main track and all three waypoints, although the observers were
    // told of them one at a time.
    mAdventure->Undo();
    EXPECT_EQ(mAdventure->MainTrackId().Name(), L"T");
    EXPECT_EQ(mAdventure->WaypointOrder().size(), 3u);
}

// The cover is unknown before and after the clearing, and is announced all the same. An observer
// must not conclude from the notice that the value has changed.
TEST_F(AdventureObserver, ClearingTheWaypointsAlwaysAnnouncesTheCover)
{
    Database().wpt_insert(WaypointKey(L"W"), WaypointAt(At(0, 0)));
    ASSERT_EQ(Cover(), "unknown");
    mRecorder.mEvents.clear();
    Database().ClearRoutesAndWaypoints();
    EXPECT_EQ(mRecorder.mEvents, (Events_t{"metadata 16", "metadata 15", "wpt_clear"}));
    EXPECT_TRUE(mAdventure->WaypointOrder().empty());
}

TEST_F(AdventureObserver, EveryCompletedTransactionMarksDirtyAndComputesTheBox)
{
    // Reset first, because the edits of the set-up may have left the adventure dirty.
    mAdventure->Dirty(false);
    mRecorder.mEvents.clear();
    // Also one that changed nothing.
    mAdventure->StartTransaction();
    mAdventure->TransactionComplete();
    EXPECT_TRUE(mAdventure->Dirty());
    EXPECT_EQ(mRecorder.mEvents, (Events_t{"database"}));
    ASSERT_TRUE(mAdventure->BoundingBox().IsKnown());
    // Shows that the point lies outside at first, so that finding it inside later proves the box
    // was computed again.
    EXPECT_FALSE(mAdventure->BoundingBox().Value().Contains(At(5000, 0)));

    // The box follows every completed transaction.
    InTransaction([](odb::Database_t& db)
                  { db.wpt_insert(WaypointKey(L"Far"), WaypointAt(At(5000, 0))); });
    EXPECT_TRUE(mAdventure->BoundingBox().Value().Contains(At(5000, 0)));
    InTransaction([](odb::Database_t& db)
                  { db.wpt_update(WaypointKey(L"Far"), WaypointAt(At(9000, 0)), true); });
    ASSERT_TRUE(mAdventure->BoundingBox().IsKnown());
    EXPECT_TRUE(mAdventure->BoundingBox().Value().Contains(At(9000, 0)));
    // With the last waypoint and the last track gone there is nothing to enclose, so the box
    // becomes unknown and does not keep its old extent. The main track id stays.
    InTransaction(
        [](odb::Database_t& db)
        {
            db.wpt_erase(WaypointKey(L"Far"));
            db.trk_erase(TrackKey(L"T"));
        });
    EXPECT_FALSE(mAdventure->BoundingBox().IsKnown());
    EXPECT_EQ(mAdventure->MainTrackId().Name(), L"T");
}

TEST_F(AdventureObserver, ANewEditEmptiesTheRedoJournalButTheUndoItselfDoesNot)
{
    InTransaction([](odb::Database_t& db)
                  { db.wpt_insert(WaypointKey(L"A"), WaypointAt(At(0, 0))); });
    InTransaction([](odb::Database_t& db)
                  { db.wpt_insert(WaypointKey(L"B"), WaypointAt(At(0, 0))); });
    // Undo changes the database too, but while the journal is played back such changes must not
    // empty the redo journal, or the second Undo would lose what the first one left there.
    mAdventure->Undo();
    EXPECT_FALSE(mAdventure->IsRedoEmpty());
    mAdventure->Undo();
    EXPECT_TRUE(mAdventure->IsUndoEmpty());
    EXPECT_EQ(Database().wpt_size(), 0u);
    // Only A returns; B still waits in the redo journal, which is what the insert of C must then
    // discard.
    mAdventure->Redo();
    EXPECT_FALSE(mAdventure->IsRedoEmpty());
    EXPECT_EQ(Database().wpt_size(), 1u);

    InTransaction([](odb::Database_t& db)
                  { db.wpt_insert(WaypointKey(L"C"), WaypointAt(At(0, 0))); });
    EXPECT_TRUE(mAdventure->IsRedoEmpty());
    // Does nothing, so A and C make 2. Had B stayed in the journal, it would come back and make 3.
    mAdventure->Redo();
    EXPECT_EQ(Database().wpt_size(), 2u);
}

TEST_F(AdventureObserver, JournalingOffRecordsNothingAndLeavesUndoAndRedoIdle)
{
    InTransaction([](odb::Database_t& db)
                  { db.wpt_insert(WaypointKey(L"A"), WaypointAt(At(0, 0))); });
    mAdventure->JournalingEnabled(false);
    EXPECT_FALSE(mAdventure->JournalingEnabled());
    EXPECT_EQ(Database().recording_journal(), nullptr);
    // The insert of A is in the undo journal, yet Undo leaves it alone while journaling is off, so
    // the waypoint remains.
    mAdventure->Undo();
    EXPECT_EQ(Database().wpt_size(), 1u);
    mAdventure->Description(L"From the service");
    InTransaction([](odb::Database_t& db) { db.wpt_erase(WaypointKey(L"A")); });

    mAdventure->JournalingEnabled(true);
    // Switching on again records into the same undo journal, which still holds what was recorded
    // before.
    EXPECT_EQ(Database().recording_journal(), &mAdventure->UndoJournal());
    // Only the first insert is there to undo.
    mAdventure->Undo();
    // The erase of A was not recorded, so Undo takes back the insert of a waypoint that has
    // already gone. It must cope with that, and the description set meanwhile stays.
    EXPECT_EQ(Database().wpt_size(), 0u);
    EXPECT_TRUE(mAdventure->IsUndoEmpty());
    EXPECT_EQ(mAdventure->Description(), L"From the service");
}

TEST_F(AdventureObserver, AThrowingUndoLeavesRecordingOnTheUndoJournalAndPlaybackOver)
{
    mAdventure->StartTransaction();
    // Undo plays the newest entry first: the insert of A is taken back, then the action for "gone"
    // fails because the collection has no adventure of that key. The push must come before the
    // insert for the failure to fall in the middle of the playback.
    mAdventure->UndoJournal().push(adv::AddedAdventure_t("gone"));
    Database().wpt_insert(WaypointKey(L"A"), WaypointAt(At(0, 0)));
    mAdventure->TransactionComplete();

    EXPECT_THROW(mAdventure->Undo(), adv::KeyNotFound_t);
    EXPECT_EQ(Database().wpt_size(), 0u);
    EXPECT_EQ(Database().recording_journal(), &mAdventure->UndoJournal());
    // What was undone before the exception has been recorded for redo.
    ASSERT_FALSE(mAdventure->IsRedoEmpty());
    // Not playing back any more: a new edit records for undo and empties the redo journal.
    mAdventure->UndoJournal().clear();
    // Were the adventure still marked as playing back, this insert would leave the redo journal as
    // it is and the next two checks would fail.
    Database().wpt_insert(WaypointKey(L"B"), WaypointAt(At(0, 0)));
    EXPECT_TRUE(mAdventure->IsRedoEmpty());
    EXPECT_FALSE(mAdventure->IsUndoEmpty());
}

TEST_F(AdventureObserver, ARolledBackTransactionGoesToNoJournal)
{
    InTransaction([](odb::Database_t& db)
                  { db.wpt_insert(WaypointKey(L"A"), WaypointAt(At(0, 0))); });
    mAdventure->StartTransaction();
    Database().wpt_insert(WaypointKey(L"B"), WaypointAt(At(0, 0)));
    mAdventure->RollbackTransaction();
    // The rollback removes B without writing the removal to the redo journal, as an Undo would.
    EXPECT_EQ(Database().wpt_size(), 1u);
    EXPECT_TRUE(mAdventure->IsRedoEmpty());
    mAdventure->TransactionComplete();
    // Reaches the insert of A directly: the rolled back transaction must not stand in the undo
    // journal as a step before it.
    mAdventure->Undo();
    EXPECT_EQ(Database().wpt_size(), 0u);
}

TEST(AdventureAccessors, StoredValuesAreReturnedAsTheyStand)
{
    const PackageFolder_t package;
    package.Write("metadata.adv", MinimalDocument("g1", "N", "Gone"));
    // The database is empty while the metadata file names "Gone" as main track, so the id can come
    // only from the file.
    WriteDatabaseFile(*EmptyDatabase(), package.Path("data.odb"));
    adv::Adventure_t adventure(package.Root());
    // A main track the database lacks: the stored id, no length.
    EXPECT_EQ(adventure.MainTrackId().Name(), L"Gone");
    EXPECT_EQ(adventure.Length(), 0u);
    EXPECT_FALSE(adventure.Dirty());

    // The id is held apart from the place on disk: changing it moves neither the folder nor the
    // path of the metadata file.
    adventure.Id("other");
    EXPECT_EQ(adventure.Id(), "other");
    EXPECT_EQ(adventure.RootFolderPath(), package.Root());
    EXPECT_EQ(adventure.AdvFilePath(), package.Root() + L"metadata.adv");

    adventure.StartTransaction();
    adventure.TransactionComplete();
    EXPECT_TRUE(adventure.Dirty());
    // Completing a transaction computes the box, but an empty database has no position to put into
    // it.
    EXPECT_FALSE(adventure.BoundingBox().IsKnown());

    // The metadata file read again over what the adventure holds.
    package.Write("metadata.adv", MinimalDocument("g1", "Renamed", "Gone"));
    adventure.ReadAdvFile(adventure.AdvFilePath());
    EXPECT_EQ(adventure.Title(), L"Renamed");
}
} // namespace
