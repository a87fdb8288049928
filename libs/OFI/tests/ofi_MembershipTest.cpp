// Records joining and leaving lists: what may be listed, what is recorded and notified, trip
// days and their routes, the routes of a list losing waypoints, and the set forms.
#include "OFI/ofi_Database.h"

#include "ODB/core/odb_Key.h"
#include "ODB/database/odb_UndoActions.h"
#include "OFI/ofi_Error.h"
#include "OFI/ofi_TripDayList.h"
#include "OFI/ofi_TripHooks.h"
#include "OFI/ofi_UndoActions.h"
#include "OFI/tests/ofi_TestLibrary.h"
#include "TDB/tdb_ProductDir.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using namespace ofi;
using namespace ofi::test;
using Events_t = std::vector<std::wstring>;
using Lists_t = std::set<std::int32_t>;

// Gives the tests a library over a filled geographic and one empty list. The constructor adds that
// list before it attaches the observer, so a test starts with no events heard, no transaction
// starts counted and nothing to undo. A test then changes the library and reads three traces: the
// lists, the newest entry of the undo journal, and the events, which Heard() hands out and
// empties. ViaRemovalTest puts routes of its own on top.
class MembershipTest : public ::testing::Test, protected FilledGeographic_t
{
protected:
    MembershipTest()
    {
        list = AddNamedList(library, L"Hike");
        Settle(library);
        library.Attach(observer);
    }
    // The observer is declared after the library and is destroyed before it; detaching here, while
    // both still exist, keeps the library from holding a dead observer.
    ~MembershipTest() override { library.Detach(observer); }

    // The notifications since the last call.
    Events_t Heard()
    {
        Events_t heard;
        // The swap leaves the observer's own vector empty, which is why a bare Heard() serves to
        // drop the events of a test's setup.
        heard.swap(observer.events);
        return heard;
    }

    std::int32_t AddDay()
    {
        return library.AddList(
            TripDayList_t(odb::Name_t(L"Day 1"), odb::Name_t(L"Alps"), 1, {}, 1));
    }
    const TripDayList_t& Day(std::int32_t id) const
    {
        return dynamic_cast<const TripDayList_t&>(*library.GetList(id));
    }

    Database_t library{geographic};
    ListObserver_t observer;
    std::int32_t list = 0;
};

TEST_F(MembershipTest, UserWaypointsAndType18AreListedOthersIgnored)
{
    for (const std::int32_t type : {14, 15, 16, 17, 18, 19, 20})
    {
        const odb::WaypointId_t id =
            Key(L"T" + std::to_wstring(type), static_cast<odb::WaypointType_t::Type_t>(type));
        library.AddWaypointToList(id, list);
        EXPECT_TRUE(library.KeyIsInList(id, list)) << type;
    }
    library.AddWaypointToList(Key(L"T1", odb::WaypointType_t::Airport), list);
    // This waypoint does not exist, yet nothing is thrown, because the type rules it out before
    // the library asks for the key. With a listable type the same name throws, as the next test
    // shows.
    library.AddWaypointToList(Key(L"Nowhere", odb::WaypointType_t::Airport), list);
    EXPECT_FALSE(library.KeyIsInList(Key(L"T1"), list));
    EXPECT_FALSE(library.KeyIsInList(Key(L"Nowhere"), list));
}

TEST_F(MembershipTest, RefusalsComeBeforeAnyChange)
{
    try
    {
        // The missing key is refused even though the target is gcAllData, to which an existing
        // waypoint is added without effect or error further down.
        library.AddWaypointToList(Key(L"Nowhere"), gcAllData);
        ADD_FAILURE();
    }
    catch (const odb::KeyNotFound_t& e)
    {
        EXPECT_EQ(e.Reason(), L"Waypoint: Nowhere does not exist.");
    }
    try
    {
        library.AddRouteToList(Named(L"AB"), 42);
        ADD_FAILURE();
    }
    catch (const KeyDoesNotExistError_t& e)
    {
        EXPECT_EQ(e.Reason(), L"Nonexistent list ID");
    }
    EXPECT_THROW(library.AddTrackToList(TrackKey(L"Run"), list), odb::KeyNotFound_t);
    library.AddWaypointToList(Key(L"A"), gcAllData);
    // Zero starts means that the checks run before a transaction is opened, so a refused call
    // leaves no marker in the journal.
    EXPECT_EQ(observer.starts, 0);
    EXPECT_TRUE(library.IsUndoEmpty());
    EXPECT_TRUE(Heard().empty());
}

TEST_F(MembershipTest, EachKindIsRecordedMarkedAndNotified)
{
    // Five calls without a TransactionComplete() between them form one undo step: the observer
    // hears five starts, but the single Undo() below empties the list.
    library.AddWaypointToList(Key(L"A"), list);
    library.AddRouteToList(Named(L"AB"), list);
    library.AddTrackToList(TrackKey(L"Walk"), list);
    library.AddKmlOverlayDataToList(Kml(L"Map"), list);
    library.AddJnxOverlayDataToList(Jnx(L"Raster"), list);
    EXPECT_EQ(Heard(), (Events_t{L"WaypointAdded A 0", L"RouteAdded AB 0", L"TrackAdded Walk 0",
                                 L"KmlOverlayDataAdded Map 0", L"JnxOverlayDataAdded Raster 0"}));
    EXPECT_EQ(geographic.Changes().to_ulong(), 0b11000111u);
    const auto* last = dynamic_cast<const AddJnxOverlayDataToList_t*>(library.UndoJournal().back());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->List(), list);
    EXPECT_EQ(last->ItemId().Name(), L"Raster");
    library.TransactionComplete();
    // Every change tells the observers; the journal holds one start marker.
    EXPECT_EQ(observer.starts, 5);

    library.Undo();
    EXPECT_TRUE(library.IsEmpty(list));
    library.Redo();
    Lists_t holders;
    library.GetListsWithKovlId(Kml(L"Map"), holders);
    library.GetListsWithJovlId(Jnx(L"Raster"), holders);
    library.GetListsWithTrkId(TrackKey(L"Walk"), holders);
    EXPECT_EQ(holders, (Lists_t{list}));
}

TEST_F(MembershipTest, AddingTwiceRecordsAndNotifiesOnce)
{
    library.AddWaypointToList(Key(L"A"), list);
    const jnl::Action_t* recorded = library.UndoJournal().back();
    ASSERT_NE(nullptr, dynamic_cast<const AddWaypointToList_t*>(recorded));
    // Names match without regard to case, so a is the A already listed and the journal gets
    // neither an action nor a marker.
    library.AddWaypointToList(Key(L"a"), list);
    EXPECT_EQ(library.UndoJournal().back(), recorded);
    EXPECT_EQ(Heard(), (Events_t{L"WaypointAdded A 0"}));
}

TEST_F(MembershipTest, RemovingANonMemberRecordsAndNotifiesNothing)
{
    library.AddWaypointToList(Key(L"A"), list);
    library.TransactionComplete();
    Heard();
    const jnl::Action_t* before = library.UndoJournal().back();
    // Four removals with nothing to do: B and AB exist but are not listed, list 42 does not exist,
    // and neither does the waypoint Nowhere. Adding with such a list or key throws; removing
    // returns quietly.
    library.RemoveWaypointFromList(Key(L"B"), list);
    library.RemoveRouteFromList(Named(L"AB"), list);
    library.RemoveWaypointFromList(Key(L"A"), 42);
    library.RemoveWaypointFromList(Key(L"Nowhere"), list);
    EXPECT_EQ(library.UndoJournal().back(), before);
    EXPECT_TRUE(Heard().empty());

    // Undone, the removal of a member puts back just that member.
    library.RemoveWaypointFromList(Key(L"A"), list);
    library.TransactionComplete();
    library.Undo();
    EXPECT_TRUE(library.KeyIsInList(Key(L"A"), list));
    EXPECT_FALSE(library.KeyIsInList(Key(L"B"), list));
}

// A day without a route takes the first one added; a later one is just a member. So AB stays the
// day's route while CD comes and goes, and removing AB, here spelled ab, leaves the day with none.
TEST_F(MembershipTest, TheFirstRouteOfATripDayBecomesItsRoute)
{
    const std::int32_t day = AddDay();
    library.AddRouteToList(Named(L"AB"), day);
    library.AddRouteToList(Named(L"CD"), day);
    EXPECT_EQ(Day(day).RouteId().Value().Name(), L"AB");
    library.RemoveRouteFromList(Named(L"CD"), day);
    EXPECT_EQ(Day(day).RouteId().Value().Name(), L"AB");
    library.TransactionComplete();
    library.RemoveRouteFromList(Named(L"ab"), day);
    EXPECT_FALSE(Day(day).RouteId().IsKnown());

    // Undoing the removal adds the route back, which makes it the day's route again.
    library.TransactionComplete();
    library.Undo();
    ASSERT_TRUE(Day(day).RouteId().IsKnown());
    EXPECT_TRUE(SameKey(Day(day).RouteId().Value(), Named(L"AB")));
}

// Observers hear of an unrecorded change as of a recorded one; just the journal is bypassed. The
// geographic must point at the library's undo journal again after the call, also when it throws,
// or later changes could not be undone.
TEST_F(MembershipTest, TheFormsThatRecordNothingKeepTheJournalAlsoAfterAFailure)
{
    library.AddWaypointToList(Key(L"A"), list);
    const jnl::Action_t* before = library.UndoJournal().back();
    Heard();
    library.RemoveWaypointFromListNoRecord(Key(L"A"), list);
    library.AddRouteToListNoRecord(Named(L"AB"), list);
    EXPECT_EQ(library.UndoJournal().back(), before);
    EXPECT_EQ(Heard(), (Events_t{L"WaypointRemoved A 0", L"RouteAdded AB 0"}));
    EXPECT_EQ(geographic.recording_journal(), &library.UndoJournal());
    EXPECT_THROW(library.AddWaypointToListNoRecord(Key(L"Nowhere"), list), odb::KeyNotFound_t);
    EXPECT_THROW(library.AddTrackToListNoRecord(TrackKey(L"Walk"), 42), KeyDoesNotExistError_t);
    EXPECT_EQ(geographic.recording_journal(), &library.UndoJournal());
}

TEST_F(MembershipTest, OneStartMarkerForRepeatedTransactionStarts)
{
    library.StartTransaction();
    const jnl::Action_t* marker = library.UndoJournal().back();
    ASSERT_NE(nullptr, dynamic_cast<const odb::StartTransaction_t*>(marker));
    // A marker already at the back is reused, but the observers are told of both starts.
    library.StartTransaction();
    EXPECT_EQ(library.UndoJournal().back(), marker);
    EXPECT_EQ(observer.starts, 2);
}

// An observer may ask for a transaction while it is being notified; the request is ignored. A
// start that got through would raise observer.starts to 2, and an end marker would replace the
// addition at the back of the journal.
TEST_F(MembershipTest, NothingStartsFromInsideANotification)
{
    class Nested_t : public Observer_t
    {
    public:
        explicit Nested_t(Database_t& library) : mLibrary(library) {}
        void WaypointAdded(const odb::WaypointId_t&, std::int32_t) override
        {
            mLibrary.StartTransaction();
            mLibrary.TransactionComplete();
        }

    private:
        Database_t& mLibrary;
    } nested(library);
    library.Attach(nested);
    library.AddWaypointToList(Key(L"A"), list);
    library.Detach(nested);
    EXPECT_EQ(observer.starts, 1);
    EXPECT_NE(nullptr, dynamic_cast<const AddWaypointToList_t*>(library.UndoJournal().back()))
        << "neither a start nor an end marker";
}

// The notification comes after the change, so the exception reaches the caller with A already in
// the list. The in-progress state must end on the way out too, since transactions asked for during
// a notification are ignored.
TEST_F(MembershipTest, AThrowingObserverLeavesTheChangeMade)
{
    class Thrower_t : public Observer_t
    {
    public:
        void WaypointAdded(const odb::WaypointId_t&, std::int32_t) override
        {
            throw std::runtime_error("observer");
        }
    } thrower;
    library.Attach(thrower);
    EXPECT_THROW(library.AddWaypointToList(Key(L"A"), list), std::runtime_error);
    library.Detach(thrower);
    EXPECT_TRUE(library.KeyIsInList(Key(L"A"), list));
    EXPECT_FALSE(library.IsNotifyInProgress());
    library.AddWaypointToList(Key(L"B"), list);
    EXPECT_TRUE(library.KeyIsInList(Key(L"B"), list));
}

TEST_F(MembershipTest, BulkRemoveSendsOneNotificationAndRecordsEachRemoval)
{
    const WaypointIds_t three{Key(L"A"), Key(L"B"), Key(L"C")};
    library.AddWptsToList(three, list);
    library.TransactionComplete();
    Heard();
    library.BulkRemove(three, {}, {}, {}, {}, list);
    EXPECT_EQ(Heard(), (Events_t{L"BulkRemove 3 0"}));
    EXPECT_TRUE(library.IsEmpty(list));
    library.TransactionComplete();
    library.Undo();
    // Undo walks the journal from its newest entry: A, B and C were removed in that order, so they
    // return as C, B, A, with an event for each.
    EXPECT_EQ(Heard(),
              (Events_t{L"WaypointAdded C 0", L"WaypointAdded B 0", L"WaypointAdded A 0"}));

    class Thrower_t : public Observer_t
    {
    public:
        void BulkRemove(const WaypointIds_t&, const RouteIds_t&, const TrackIds_t&,
                        const KmlOverlayIds_t&, const JnxOverlayIds_t&,
                        const std::int32_t&) override
        {
            throw std::runtime_error("observer");
        }
    } thrower;
    library.Attach(thrower);
    EXPECT_THROW(library.BulkRemove(three, {}, {}, {}, {}, list), std::runtime_error);
    library.Detach(thrower);
    library.AddWaypointToList(Key(L"A"), list);
    // The fixture's observer was attached first and hears the bulk removal before the thrower
    // throws. The second event shows that single notifications are sent again after the failure.
    EXPECT_EQ(Heard().size(), 2u) << "the bulk removal and the single add after it";
}

TEST_F(MembershipTest, InAnyListTestsLeaveTheUnlistedDataListOut)
{
    const std::int32_t unlisted =
        library.AddList(List_t(odb::Name_t(L"Unlisted Data"), List_t::eUnlistedData));
    library.AddWaypointToList(Key(L"A"), unlisted);
    EXPECT_TRUE(library.WaypointIsInAList(Key(L"A"))) << "no unlisted-data list is set yet";
    // Not a plain query: this call makes the library take the list of that kind as its
    // unlisted-data list, so the order matters. Before it A counts as listed; after it the same
    // membership no longer does.
    EXPECT_EQ(library.GetUnlistedDataList(), unlisted);
    EXPECT_FALSE(library.WaypointIsInAList(Key(L"A")));
    library.AddWaypointToList(Key(L"A"), list);
    EXPECT_TRUE(library.WaypointIsInAList(Key(L"A")));
    EXPECT_FALSE(library.RouteIsInAList(Named(L"AB")));
    EXPECT_FALSE(library.TrackIsInAList(TrackKey(L"Walk")));
    EXPECT_FALSE(library.KmlOverlayDataIsInAList(Kml(L"Map")));
    EXPECT_FALSE(library.JnxOverlayDataIsInAList(Jnx(L"Raster")));

    // Starts with a foreign id to show that the lookup adds to the set without clearing it. It
    // also reports the unlisted-data list, which the in-a-list tests skip.
    Lists_t holders{7};
    library.GetListsWithWptId(Key(L"A"), holders);
    EXPECT_EQ(holders, (Lists_t{list, unlisted, 7}));
}

TEST_F(MembershipTest, CopyListContentsTakesEveryListableItemOfAllData)
{
    const std::int32_t copy = AddNamedList(library, L"Copy");
    library.CopyListContents(gcAllData, list);
    RouteIds_t routes;
    WaypointIds_t waypoints;
    TrackIds_t tracks;
    KmlOverlayIds_t kml;
    JnxOverlayIds_t jnx;
    library.GetListContents(list, routes, waypoints, tracks, kml, jnx);
    EXPECT_EQ(odb::test::Names(routes), (std::set<std::wstring>{L"AB", L"CD"}));
    EXPECT_EQ(waypoints.size(), 6u + 7u) << "A to F and types 14 to 20, not type 1";
    EXPECT_EQ(tracks.size(), 1u);
    EXPECT_EQ(kml.size(), 1u);
    EXPECT_EQ(jnx.size(), 1u);

    Heard();
    // Copying into gcAllData and copying from an unknown list both do nothing, throw nothing and
    // send no event.
    library.CopyListContents(list, gcAllData);
    library.CopyListContents(42, copy);
    EXPECT_TRUE(library.IsEmpty(copy));
    library.CopyListContents(list, copy);
    const Events_t heard = Heard();
    // Two routes, 13 waypoints, and one track, one KML and one JNX overlay make 18 events, as a
    // copy notifies item by item. The copy has id 1 because the fixture's list took 0.
    ASSERT_EQ(heard.size(), 2u + 13u + 3u);
    EXPECT_EQ(heard.front(), L"RouteAdded AB 1") << "routes first";
}

TEST_F(MembershipTest, DuplicatesJoinTheListUnderTheirNewKeys)
{
    OdbKeys_t keys;
    keys.mWaypoints = {Key(L"A")};
    keys.mTracks = {TrackKey(L"Walk")};
    keys.mKmlOverlays = {Kml(L"Map")};
    const OdbKeys_t copies = library.DuplicateOdbKeysInList(keys, list, false);
    ASSERT_EQ(copies.mWaypoints.size(), 1u);
    ASSERT_EQ(copies.mTracks.size(), 1u);
    EXPECT_TRUE(copies.mKmlOverlays.empty());
    EXPECT_NE(copies.mWaypoints.begin()->Name(), L"A");
    EXPECT_TRUE(library.KeyIsInList(*copies.mWaypoints.begin(), list));
    EXPECT_TRUE(library.KeyIsInList(*copies.mTracks.begin(), list));
    EXPECT_FALSE(library.KeyIsInList(Key(L"A"), list));
}

struct HookCall_t
{
    std::wstring waypoint;
    std::int32_t list;
    bool profileKnown;
    odb::RouteWaypoint_t::Type_t viaType;
    bool plainAppend;
};
std::vector<HookCall_t> gHookCalls;

// Writes the call down and puts nothing into the day, so that the test can tell the hook's work
// from the library's.
void RecordingHook(Database_t&, const odb::WaypointId_t& id, std::int32_t list,
                   const glo::Optional_t<std::int32_t>& profile,
                   odb::RouteWaypoint_t::Type_t viaType, bool plainAppend)
{
    gHookCalls.push_back({id.Name(), list, profile.IsKnown(), viaType, plainAppend});
}

TEST_F(MembershipTest, WaypointsForATripDayGoThroughThePlannersHook)
{
    const std::int32_t day = AddDay();
    gHookCalls.clear();
    // The setter returns the hook it replaces. That one is put back right after the call under
    // test and before the assertions, so a failing ASSERT cannot leave the fake installed.
    const auto before = SetAddStandardWaypointToDayHook(&RecordingHook);
    library.AddWptsToList({Key(L"A"), Key(L"B")}, day);
    SetAddStandardWaypointToDayHook(before);
    ASSERT_EQ(gHookCalls.size(), 2u);
    EXPECT_EQ(gHookCalls[0].waypoint, L"A");
    EXPECT_EQ(gHookCalls[1].list, day);
    EXPECT_FALSE(gHookCalls[1].profileKnown);
    EXPECT_EQ(gHookCalls[1].viaType, odb::RouteWaypoint_t::ViaPoint);
    EXPECT_FALSE(gHookCalls[1].plainAppend);
    EXPECT_TRUE(library.IsEmpty(day)) << "the fake put nothing in";

    // Without a hook the waypoints only join the list.
    library.AddWptsToList({Key(L"A")}, day);
    EXPECT_TRUE(library.KeyIsInList(Key(L"A"), day));
    EXPECT_THROW(library.AddWptsToList({Key(L"A")}, 42), glo::OutOfRange_t);
}

// Routes of vias V1 to V4, 1 km apart on the equator, written with direct legs. No maps are
// installed (only the no-map product), so the automatic router keeps straight legs.
class ViaRemovalTest : public MembershipTest
{
protected:
    // The constructor runs for each test, but the product directory outlives the fixture; hence
    // the look for product 0 before it is added.
    ViaRemovalTest()
    {
        tdb::ProductDir_t::AllowNoMap(true);
        if (tdb::ProductDir().Products().count(0) == 0)
            tdb::ProductDir().AddProduct(tdb::Family_t(), tdb::NoMapProduct());
        for (int i = 1; i <= 4; ++i)
            geographic.wpt_insert(V(i), odb::Waypoint_t(At(0, odb::test::gcKm * (10 + i))));
        geographic.rte_insert_noAutoname(Named(L"Four"),
                                         odb::test::Through(geographic, {V(1), V(2), V(3), V(4)}));
    }

    static odb::WaypointId_t V(int i) { return Key(L"V" + std::to_wstring(i)); }

    std::vector<std::wstring> ViasOf(const std::wstring& route) const
    {
        std::vector<std::wstring> names;
        const odb::Route_t& stored = geographic.rte_find(Named(route))->second;
        for (auto via = stored.via_begin(); via != stored.via_end(); ++via)
            names.push_back(via->WaypointId().Name());
        return names;
    }

    // The first and last positions of the leg that starts at the via.
    std::pair<geo::Position_t, geo::Position_t> Leg(const std::wstring& route, std::size_t via)
    {
        // A via holds the path to the next one, so the last via has none. The ends of an empty
        // polyline must not be read; pass a via that has a successor.
        const geo::Polyline_t& line =
            geographic.rte_find(Named(route))->second.Via(via)->Path().Polyline();
        return {*line.begin(), *std::prev(line.end())};
    }
    geo::Position_t PositionOf(int i) const { return geographic.wpt_find(V(i))->second.Position(); }
};

TEST_F(ViaRemovalTest, AnInnerRunIsRoutedOverAgain)
{
    // V1's leg led to V2 at 12 km; with V2 and V3 gone it must reach V4 at 14 km, or the path
    // would stop short of the next via.
    RemoveWptsFromRtes(geographic, {V(2), V(3)}, {Named(L"Four")});
    EXPECT_EQ(ViasOf(L"Four"), (std::vector<std::wstring>{L"V1", L"V4"}));
    EXPECT_EQ(Leg(L"Four", 0), std::make_pair(PositionOf(1), PositionOf(4)));
}

TEST_F(ViaRemovalTest, ARunAtTheEndLeavesTheStartAndARunAtTheStartTheEnd)
{
    RemoveWptsFromRtes(geographic, {V(3), V(4)}, {Named(L"Four")});
    EXPECT_EQ(ViasOf(L"Four"), (std::vector<std::wstring>{L"V1", L"V2"}));
    EXPECT_EQ(Leg(L"Four", 0), std::make_pair(PositionOf(1), PositionOf(2)));
    // V2 is the last via now, so the leg it had to V3 must be dropped with V3.
    EXPECT_TRUE(geographic.rte_find(Named(L"Four"))->second.Via(1)->Path().Polyline().empty());

    geographic.rte_insert_noAutoname(Named(L"Again"),
                                     odb::test::Through(geographic, {V(1), V(2), V(3), V(4)}));
    RemoveWptsFromRtes(geographic, {V(1), V(2)}, {Named(L"Again")});
    EXPECT_EQ(ViasOf(L"Again"), (std::vector<std::wstring>{L"V3", L"V4"}));
    EXPECT_EQ(Leg(L"Again", 0), std::make_pair(PositionOf(3), PositionOf(4)));
}

TEST_F(ViaRemovalTest, TheRoutesOfAListLoseTheWaypointOthersKeepIt)
{
    geographic.rte_insert_noAutoname(Named(L"Only"), odb::test::Through(geographic, {V(2)}));
    geographic.rte_insert_noAutoname(Named(L"Outside"),
                                     odb::test::Through(geographic, {V(1), V(2)}));
    library.AddRouteToList(Named(L"Four"), list);
    library.AddRouteToList(Named(L"Only"), list);
    library.AddWaypointToList(V(2), list);
    library.RemoveWaypointFromList(V(2), list);
    EXPECT_EQ(ViasOf(L"Four").size(), 4u) << "a removal from the list leaves the routes";

    // Works from the routes the list holds; V2 itself has left the list by now. Outside passes
    // through V2 as well but is not in the list, so it keeps both vias.
    library.RemoveWaypointFromRoutesInList(V(2), list);
    EXPECT_EQ(ViasOf(L"Four"), (std::vector<std::wstring>{L"V1", L"V3", L"V4"}));
    EXPECT_EQ(geographic.rte_find(Named(L"Only")), geographic.rte_end());
    EXPECT_EQ(ViasOf(L"Outside"), (std::vector<std::wstring>{L"V1", L"V2"}));

    // One via is enough to keep a route: Four shrinks to V1 and stays, where Only, left with none,
    // was erased.
    library.RemoveWptsFromRtesInList({V(3), V(4)}, list);
    EXPECT_EQ(ViasOf(L"Four"), (std::vector<std::wstring>{L"V1"}));
}
} // namespace
