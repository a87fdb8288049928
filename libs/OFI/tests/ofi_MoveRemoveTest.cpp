// The rearranging side of the tree: index rules of moves, the unlisted-data list kept last,
// hierarchy errors, renames before a clashing move, unique items, removals with and without
// erasing, trip days, the tree queries and the open state of folders.
#include "OFI/ofi_Database.h"

#include "OFI/ofi_Error.h"
#include "OFI/ofi_TreeActions.h"
#include "OFI/ofi_TripDayList.h"
#include "OFI/ofi_TripHooks.h"
#include "OFI/tests/ofi_TestLibrary.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace ofi;
using namespace ofi::test;
using Events_t = std::vector<std::wstring>;
using Names_t = std::vector<std::wstring>;

// Checks moves, removals and queries of the folder tree on a library that starts empty, with the
// observer attached from the outset. Setup calls are therefore heard and recorded like the calls
// under test, which is why tests run Settle() and a bare Heard() before they expect an empty undo
// journal or silence. ChildNames() turns a folder's children into names, so that orders can be
// compared at a glance. TripDayRemoveTest builds on it with a recording hook for trip days.
class MoveRemoveTest : public ::testing::Test, protected FilledGeographic_t
{
protected:
    MoveRemoveTest() { library.Attach(observer); }
    ~MoveRemoveTest() override { library.Detach(observer); }

    Events_t Heard()
    {
        Events_t heard;
        heard.swap(observer.events);
        return heard;
    }

    // The names of the folder's children in order.
    Names_t ChildNames(std::int32_t folder) const
    {
        Names_t names;
        // Folders and lists are numbered apart, so folder 0 and list 0 can both exist and the kind
        // decides where an id is looked up.
        for (const ItemId_t& child : library.OrderedChildren(folder))
            names.push_back(child.IsFolder() ? library.GetFolder(child.Id()).Name().Str()
                                             : library.GetList(child.Id())->Name().Str());
        return names;
    }

    // Asking for the unlisted-data list creates it when the library has none yet, at the end of
    // the root.
    std::int32_t AddUnlisted() { return library.GetUnlistedDataList(); }

    Database_t library{geographic};
    ListObserver_t observer;
};

// Runs the call and returns the reason of what it throws, or an empty string when it returns. The
// prefix tells an OutOfRange_t from an Error_t with the same text; an exception of another type
// passes through and fails the test.
std::wstring MoveRefusal(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const Error_t& e)
    {
        return e.Reason();
    }
    catch (const glo::OutOfRange_t& e)
    {
        return L"OutOfRange: " + e.Reason();
    }
    return L"";
}

// The index names a gap in the order a, b, c, d as it stands with the item still in it. For b at
// position 1, index 3 means before d and gives a, c, b, d, while 1 and 2 are the gaps on either
// side of b and change nothing. An index of -1, or 4 for the count of children, means the end.
TEST_F(MoveRemoveTest, AnIndexCountsPositionsBeforeTheItemLeaves)
{
    const struct
    {
        const wchar_t* moved;
        std::int32_t index;
        Names_t after;
    } cases[] = {
        {L"b", 3, {L"a", L"c", L"b", L"d"}}, // one place down: its position + 2
        {L"b", 1, {L"a", L"b", L"c", L"d"}}, // its own position
        {L"b", 2, {L"a", L"b", L"c", L"d"}},  {L"c", 0, {L"c", L"a", L"b", L"d"}},
        {L"a", -1, {L"b", L"c", L"d", L"a"}}, {L"a", 4, {L"b", L"c", L"d", L"a"}},
        {L"d", 0, {L"d", L"a", L"b", L"c"}},
    };
    for (const auto& c : cases)
    {
        Database_t fresh(geographic);
        const std::int32_t folder = AddNamedFolder(fresh, L"F");
        for (const wchar_t* name : {L"a", L"b", L"c", L"d"})
            AddNamedList(fresh, name, folder);
        const std::int32_t moved = *fresh.ListNameId(c.moved).begin();
        fresh.MoveListToIndexInFolder(moved, folder, c.index);
        Names_t after;
        for (const std::int32_t id : fresh.GetFolder(folder).ChildListIds())
            after.push_back(fresh.GetList(id)->Name().Str());
        EXPECT_EQ(after, c.after) << c.moved << " to " << c.index;
        EXPECT_EQ(fresh.GetList(moved)->ParentFolderId(), folder);
    }
}

TEST_F(MoveRemoveTest, IntoTheRootTheUnlistedListStaysLast)
{
    const std::int32_t folder = AddNamedFolder(library, L"F");
    const std::int32_t unlisted = AddUnlisted();
    const std::int32_t list = AddNamedList(library, L"L", folder);
    // With F and the unlisted list in the root, -1 and 2 mean the end and 9 lies beyond it. L
    // lands before the unlisted list for all three; moving it back to F gives the next pass the
    // same start.
    for (const std::int32_t index : {-1, 2, 9})
    {
        library.MoveListToIndexInFolder(list, gcAllData, index);
        EXPECT_EQ(ChildNames(gcAllData), (Names_t{L"F", L"L", L"Unlisted Data"})) << index;
        library.MoveListToIndexInFolder(list, folder, -1);
    }
    library.MoveListToIndexInFolder(list, gcAllData, 0);
    EXPECT_EQ(ChildNames(gcAllData), (Names_t{L"L", L"F", L"Unlisted Data"}));
    const std::int32_t sub = AddNamedFolder(library, L"Sub");
    EXPECT_EQ(ChildNames(gcAllData), (Names_t{L"L", L"F", L"Sub", L"Unlisted Data"}));
    library.MoveFolderToIndexInFolder(sub, folder, -1);
    library.MoveFolderToIndexInFolder(sub, gcAllData, -1);
    EXPECT_EQ(ChildNames(gcAllData), (Names_t{L"L", L"F", L"Sub", L"Unlisted Data"}));

    Settle(library);
    Heard();
    // The unlisted list may be moved to the end of the root, where it already is: that counts as a
    // move and is notified. The -1 in the event is gcAllData, the root's id.
    library.MoveListToIndexInFolder(unlisted, gcAllData, -1);
    EXPECT_EQ(ChildNames(gcAllData).back(), L"Unlisted Data");
    EXPECT_EQ(Heard(), (Events_t{L"ListMovedToFolder " + std::to_wstring(unlisted) + L" -1"}))
        << "accepted, and last again";
    Settle(library);
    // Another index or another folder is refused without an exception, an event or a journal
    // entry. The Settle() before it clears what the accepted move recorded, so the empty journal
    // speaks for these two calls.
    library.MoveListToIndexInFolder(unlisted, gcAllData, 0);
    library.MoveListToIndexInFolder(unlisted, folder, -1);
    EXPECT_EQ(ChildNames(gcAllData).back(), L"Unlisted Data");
    EXPECT_TRUE(Heard().empty());
    EXPECT_TRUE(library.IsUndoEmpty()) << "only logged";
}

TEST_F(MoveRemoveTest, RefusedMovesChangeNothing)
{
    const std::int32_t top = AddNamedFolder(library, L"Top");
    const std::int32_t middle = AddNamedFolder(library, L"Middle", top);
    const std::int32_t bottom = AddNamedFolder(library, L"Bottom", middle);
    const std::int32_t list = AddNamedList(library, L"L", top);
    Settle(library);
    Heard();
    // The calls are stored as lambdas and run in the loop below, against one unchanged tree of
    // Top, Middle and Bottom. The root cannot go into Top for the same reason as Top cannot go
    // into Bottom: it lies above the target.
    const struct
    {
        std::function<void()> call;
        std::wstring refusal;
    } cases[] = {
        {[&] { library.MoveListToIndexInFolder(list, 42, 0); },
         L"Tried to add list to nonexistent folder ID."},
        {[&] { library.MoveListToIndexInFolder(42, top, 0); },
         L"Tried to add nonexistent list ID to a folder."},
        {[&] { library.MoveFolderToIndexInFolder(top, top, 0); },
         L"Tried to add a folder to itself."},
        {[&] { library.MoveFolderToIndexInFolder(top, bottom, 0); },
         L"Tried to add a folder to its own child."},
        {[&] { library.MoveFolderToIndexInFolder(gcAllData, top, 0); },
         L"Tried to add a folder to its own child."},
        {[&] { library.MoveFolderToIndexInFolder(middle, 42, 0); },
         L"Tried to add Folder to nonexistent folder ID."},
        {[&] { library.MoveFolderToIndexInFolder(42, top, 0); },
         L"Tried to add nonexistent Folder ID to a folder."},
        {[&] { library.ListMoveIsValid(list, 42); },
         L"OutOfRange: Tried to get nonexistent folder ID."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoveRefusal(c.call), c.refusal);
    // The validity tests answer false for an unknown item but throw for an unknown target folder,
    // as the last case of the table shows for lists.
    EXPECT_FALSE(library.ListMoveIsValid(42, top));
    EXPECT_FALSE(library.FolderMoveIsValid(42, top));
    EXPECT_TRUE(library.IsUndoEmpty());
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(library.GetFolder(bottom).ParentFolderId(), middle);
}

TEST_F(MoveRemoveTest, AClashingMoveRenamesFirstInTheSameTransaction)
{
    const std::int32_t from = AddNamedFolder(library, L"From");
    const std::int32_t to = AddNamedFolder(library, L"To");
    const std::int32_t alps = AddNamedList(library, L"Alps", from);
    AddNamedList(library, L"Alps", to);
    AddNamedList(library, L"Alps 2");
    Settle(library);
    Heard();
    // To holds an Alps already, so the move is not valid as it stands; the move itself still goes
    // ahead and gives the list a new name. Alps 2 is taken by a list in the root, outside To, so
    // the next free number is 3.
    EXPECT_FALSE(library.ListMoveIsValid(alps, to));
    library.MoveListToIndexInFolder(alps, to, -1);
    EXPECT_EQ(ChildNames(to), (Names_t{L"Alps", L"Alps 3"})) << "numbered library-wide";
    // The rename comes before the move, so at no point do two lists share one path. Both lie in
    // one transaction, and a single Undo() restores the name and the place.
    EXPECT_EQ(Heard(), (Events_t{L"ListRenamed 0", L"ListMovedToFolder 0 " + std::to_wstring(to)}));
    library.TransactionComplete();
    library.Undo();
    EXPECT_TRUE(library.IsUndoEmpty()) << "one step";
    EXPECT_EQ(ChildNames(from), (Names_t{L"Alps"}));

    // Folders of equal paths: the list may move between them unrenamed.
    const std::int32_t twin = AddNamedFolder(library, L"From");
    // Both folders are called From and lie in the root, so the list's path stays the same and
    // meets no other Alps.
    EXPECT_TRUE(library.ListMoveIsValid(alps, twin));
    library.MoveListToIndexInFolder(alps, twin, 0);
    EXPECT_EQ(ChildNames(twin), (Names_t{L"Alps"}));

    // A folder whose list would clash is renamed from 2.
    const std::int32_t year = AddNamedFolder(library, L"2014", to);
    AddNamedList(library, L"Hike", year);
    const std::int32_t other = AddNamedFolder(library, L"2014");
    AddNamedList(library, L"Hike", other);
    EXPECT_EQ(library.GetList(library.GetFolder(other).ChildListIds()[0])->Name().Str(), L"Hike");
    // To already has a 2014 with a Hike in it, and moving the second 2014 there would make that
    // path twice. Hike keeps its name; the folder becomes 2014 2, which sets the two paths apart.
    EXPECT_FALSE(library.FolderMoveIsValid(other, to));
    Heard();
    library.MoveFolderToIndexInFolder(other, to, -1);
    EXPECT_EQ(ChildNames(to), (Names_t{L"Alps", L"2014", L"2014 2"}));
    EXPECT_EQ(Heard(), (Events_t{L"FolderRenamed " + std::to_wstring(other),
                                 L"FolderMovedToFolder " + std::to_wstring(other) + L" " +
                                     std::to_wstring(to)}));
}

// An item is unique to a list or folder when no list outside it holds the item. A is also in the
// smart list 9 and C also in Outside, so neither is unique to Deep or Outer. B is in Deep and
// Side: not unique to either list, but unique to Outer, which contains both.
TEST_F(MoveRemoveTest, UniqueItemsCountEveryListButTheBuiltInOne)
{
    const std::int32_t outer = AddNamedFolder(library, L"Outer");
    const std::int32_t inner = AddNamedFolder(library, L"Inner", outer);
    const std::int32_t deep = AddNamedList(library, L"Deep", inner);
    const std::int32_t side = AddNamedList(library, L"Side", outer);
    const std::int32_t outside = AddNamedList(library, L"Outside");
    library.AddUserSmartListWithIdAndCriteria(9, List_t::eUserSmartList, odb::Name_t(L"Smart"),
                                              gcAllData, -1, {}, true);
    library.AddWaypointToList(Key(L"A"), deep);
    library.AddWaypointToList(Key(L"B"), deep);
    library.AddWaypointToList(Key(L"B"), side);
    library.AddWaypointToList(Key(L"C"), deep);
    library.AddWaypointToList(Key(L"C"), outside);
    library.AddWaypointToListNoRecord(Key(L"A"), 9);
    library.AddRouteToList(Named(L"AB"), deep);
    library.AddTrackToList(TrackKey(L"Walk"), side);

    // The leftover F must vanish: a successful call replaces what the sets held, whereas a call
    // for an unknown id returns false and leaves them as they were.
    WaypointIds_t waypoints{Key(L"F")};
    RouteIds_t routes;
    TrackIds_t tracks;
    KmlOverlayIds_t kml;
    JnxOverlayIds_t jnx;
    EXPECT_TRUE(library.ListUniqueItems(deep, waypoints, routes, tracks, kml, jnx));
    EXPECT_TRUE(waypoints.empty()) << "A is in the smart list, B and C elsewhere";
    EXPECT_EQ(odb::test::Names(routes), (std::set<std::wstring>{L"AB"}));
    EXPECT_TRUE(library.FolderUniqueItems(outer, waypoints, routes, tracks, kml, jnx));
    EXPECT_EQ(odb::test::Names(waypoints), (std::set<std::wstring>{L"B"}));
    EXPECT_EQ(odb::test::Names(tracks), (std::set<std::wstring>{L"Walk"}));
    EXPECT_FALSE(library.ListHasUniqueItems(outside));
    EXPECT_TRUE(library.FolderHasUniqueItems(inner));
    EXPECT_FALSE(library.ListUniqueItems(42, waypoints, routes, tracks, kml, jnx));
    EXPECT_FALSE(library.FolderUniqueItems(42, waypoints, routes, tracks, kml, jnx));
    EXPECT_EQ(odb::test::Names(waypoints), (std::set<std::wstring>{L"B"})) << "left alone";
}

// Erasing takes an item out of the geographic when no remaining list holds it. A survives through
// the smart list and F through Outside; Walk and E are in no other list and go.
TEST_F(MoveRemoveTest, RemovingWithEraseKeepsWhatOtherListsHold)
{
    const std::int32_t outer = AddNamedFolder(library, L"Outer");
    const std::int32_t deep = AddNamedList(library, L"Deep", AddNamedFolder(library, L"In", outer));
    const std::int32_t outside = AddNamedList(library, L"Outside");
    const std::int32_t hike = AddNamedList(library, L"Hike");
    library.AddUserSmartListWithIdAndCriteria(9, List_t::eUserSmartList, odb::Name_t(L"Smart"),
                                              gcAllData, -1, {}, false);
    library.AddWaypointToList(Key(L"A"), hike);
    library.AddTrackToList(TrackKey(L"Walk"), hike);
    library.AddWaypointToList(Key(L"E"), deep);
    library.AddWaypointToList(Key(L"F"), deep);
    library.AddWaypointToList(Key(L"F"), outside);
    Settle(library);
    // A smart list that wants nothing, holding A until its next judgement.
    library.AddWaypointToListNoRecord(Key(L"A"), 9);
    Heard();

    library.RemoveList(hike, true);
    EXPECT_TRUE(library.KeyExists(Key(L"A"))) << "the smart list holds it too";
    EXPECT_FALSE(library.KeyExists(TrackKey(L"Walk")));
    EXPECT_FALSE(library.ListExists(hike));
    library.RemoveFolder(outer, true);
    EXPECT_FALSE(library.KeyExists(Key(L"E")));
    EXPECT_TRUE(library.KeyExists(Key(L"F")));
    EXPECT_TRUE(library.KeyIsInList(Key(L"F"), outside));
    EXPECT_EQ(library.FolderCount(), 1u);
    EXPECT_EQ(Heard(), (Events_t{L"ListDeleted 2", L"ListDeleted 0", L"FolderDeleted 1",
                                 L"FolderDeleted 0"}))
        << "what lies below goes first";

    Settle(library);
    Heard();
    library.RemoveList(42, true);
    library.RemoveFolder(42, true);
    library.RemoveFolder(gcAllData, false);
    EXPECT_TRUE(Heard().empty());
    EXPECT_TRUE(library.IsUndoEmpty());
    EXPECT_EQ(library.FolderCount(), 1u);
}

TEST_F(MoveRemoveTest, AFolderGoesDepthFirstAndComesBackWhole)
{
    // Outer { Inner { Core, in }, Side, out }: each folder after what lies below it, its
    // folders before its lists.
    const std::int32_t outer = AddNamedFolder(library, L"Outer");
    const std::int32_t inner = AddNamedFolder(library, L"Inner", outer);
    const std::int32_t core = AddNamedFolder(library, L"Core", inner);
    const std::int32_t in = AddNamedList(library, L"In", inner);
    const std::int32_t out = AddNamedList(library, L"Out", outer);
    const std::int32_t side = AddNamedFolder(library, L"Side", outer);
    Settle(library);
    Heard();
    library.RemoveFolder(outer, false);
    const auto deleted = [](const wchar_t* what, std::int32_t id)
    { return std::wstring(what) + L"Deleted " + std::to_wstring(id); };
    // Among siblings the folders go first, so Side is deleted before Out although Out was added
    // earlier.
    EXPECT_EQ(Heard(), (Events_t{deleted(L"Folder", core), deleted(L"List", in),
                                 deleted(L"Folder", inner), deleted(L"Folder", side),
                                 deleted(L"List", out), deleted(L"Folder", outer)}));
    library.TransactionComplete();
    library.Undo();
    // Out is back between Inner and Side, although the three were deleted as Inner, Side, Out:
    // undoing restores the positions, not the order of deletion.
    EXPECT_EQ(ChildNames(outer), (Names_t{L"Inner", L"Out", L"Side"}));
    EXPECT_EQ(ChildNames(inner), (Names_t{L"Core", L"In"}));
}

// A walk that called itself once per level could exhaust the stack at this depth, so removal, undo
// and search must not recurse.
TEST_F(MoveRemoveTest, AChainAHundredThousandDeepFromTheDataFileGoesAndComesBack)
{
    constexpr std::int32_t depth = 100000;
    ListRecords_t file;
    // Builds folders 0 to 99999, each inside the one before, with list 0 in the innermost. The
    // count after the undo is 100001 because it includes the root.
    file.FolderChain(0, depth, L"Top", 0, L"Leaf");
    file.ReadInto(library);
    library.AddWaypointToList(Key(L"A"), 0);
    Settle(library);
    EXPECT_TRUE(library.KeyIsInFolder(Key(L"A"), 0));
    library.RemoveFolder(0, false);
    EXPECT_EQ(library.FolderCount(), 1u);
    EXPECT_FALSE(library.ListExists(0));
    library.TransactionComplete();
    library.Undo();
    EXPECT_EQ(library.FolderCount(), static_cast<std::size_t>(depth) + 1);
    EXPECT_EQ(library.GetList(0)->ParentFolderId(), depth - 1);
    EXPECT_TRUE(library.KeyIsInList(Key(L"A"), 0));
    library.RemoveFolder(0, true);
    EXPECT_FALSE(library.KeyExists(Key(L"A"))) << "only the chain held it";
}

TEST_F(MoveRemoveTest, TheUnlistedListIsNotRemoved)
{
    const std::int32_t unlisted = AddUnlisted();
    Settle(library);
    Heard();
    // Both ways of taking a list out are refused in silence, also with erasing asked for.
    library.RemoveList(unlisted, true);
    library.UndoAddList(unlisted);
    EXPECT_TRUE(library.ListExists(unlisted));
    EXPECT_TRUE(library.IsUndoEmpty());
    EXPECT_TRUE(Heard().empty());
}

// Writes down the trip planner's calls and whether the day was still there.
std::vector<std::wstring> gTripDayCalls;

void RecordRemoveTripDay(Database_t& library, std::int32_t list)
{
    // Looks the list up during the call: the word there in the entry shows that the hook runs
    // before the library takes the day out.
    gTripDayCalls.push_back(std::to_wstring(list) + (library.ListExists(list) ? L" there" : L""));
}

class TripDayRemoveTest : public MoveRemoveTest
{
protected:
    TripDayRemoveTest()
    {
        gTripDayCalls.clear();
        before = SetRemoveTripDayListHelperHook(&RecordRemoveTripDay);
    }
    // The previous hook is put back even when an ASSERT ends the test early, and before the base
    // class destroys the library.
    ~TripDayRemoveTest() override { SetRemoveTripDayListHelperHook(before); }

    std::int32_t AddDay(std::int32_t folder)
    {
        // The name comes from the folder's id: gcAllData is -1 and gives Day 1, folder 0 gives Day
        // 2. AddList() is given no folder, so the day is moved afterwards.
        const std::int32_t day = library.AddList(TripDayList_t(
            odb::Name_t(L"Day " + std::to_wstring(folder + 2)), odb::Name_t(L"Alps"), 1, {}, 1));
        library.MoveListToIndexInFolder(day, folder, -1);
        return day;
    }

    RemoveTripDayListHelperHook_t before = nullptr;
};

TEST_F(TripDayRemoveTest, TheTripPlannerPreparesFirstAndType19WaypointsGoAlways)
{
    const odb::WaypointId_t stop = Key(L"T19", odb::WaypointType_t::Reserved19);
    const std::int32_t day = AddDay(gcAllData);
    library.AddWaypointToList(stop, day);
    library.AddWaypointToList(Key(L"A"), day);
    // False spares A, but the type 19 waypoint of the trip day is erased all the same once the day
    // goes.
    library.RemoveList(day, false);
    EXPECT_EQ(gTripDayCalls, (std::vector<std::wstring>{std::to_wstring(day) + L" there"}));
    EXPECT_FALSE(library.KeyExists(stop));
    EXPECT_TRUE(library.KeyExists(Key(L"A")));

    const std::int32_t trip = AddNamedFolder(library, L"Trip", gcAllData, Folder_t::eTrip);
    const std::int32_t kept = AddDay(trip);
    library.RemoveFolder(trip, false);
    EXPECT_EQ(gTripDayCalls.back(), std::to_wstring(kept) + L" there");

    const std::int32_t undone = AddDay(gcAllData);
    library.UndoAddList(undone);
    EXPECT_EQ(gTripDayCalls.size(), 2u) << "undoing an addition prepares nothing";
    EXPECT_FALSE(library.ListExists(undone));
}

TEST_F(TripDayRemoveTest, AType19WaypointStaysWhileAnotherDaysRouteUsesIt)
{
    const odb::WaypointId_t end = Key(L"T19", odb::WaypointType_t::Reserved19);
    geographic.rte_insert_noAutoname(Named(L"Day 1"),
                                     odb::test::Through(geographic, {Key(L"A"), end}));
    geographic.rte_insert_noAutoname(Named(L"Day 2"),
                                     odb::test::Through(geographic, {end, Key(L"B")}));
    const std::int32_t first = AddDay(gcAllData);
    const std::int32_t second = AddDay(gcAllData);
    library.AddRouteToList(Named(L"Day 1"), first);
    library.AddWaypointToList(end, first);
    library.AddRouteToList(Named(L"Day 2"), second);
    library.AddWaypointToList(end, second);
    Settle(library);
    // Day 1 ends where Day 2 starts, at the type 19 waypoint. It stays as long as another trip day
    // holds a route through it.
    library.RemoveList(first, false);
    EXPECT_TRUE(library.KeyExists(end)) << "the next day starts there";
    EXPECT_TRUE(library.KeyIsInList(end, second));
    EXPECT_EQ(odb::test::Names(geographic.rte_find(end)),
              (std::set<std::wstring>{L"Day 1", L"Day 2"}))
        << "no route took a copy";
    // The route Day 1 still runs through the waypoint, but its day is gone. What counts is a route
    // held by another trip day, not just a route in the geographic.
    library.RemoveList(second, false);
    EXPECT_FALSE(library.KeyExists(end)) << "no other day holds a route through it";
}

TEST_F(MoveRemoveTest, ARemovalLeavesTheKeyTablesAsARebuildWould)
{
    const std::int32_t one = AddNamedList(library, L"One");
    const std::int32_t two = AddNamedList(library, L"Two");
    for (const std::int32_t list : {one, two})
    {
        library.AddWaypointToList(Key(L"A"), list);
        library.AddRouteToList(Named(L"AB"), list);
        library.AddTrackToList(TrackKey(L"Walk"), list);
        library.AddKmlOverlayDataToList(Kml(L"Map"), list);
        library.AddJnxOverlayDataToList(Jnx(L"Raster"), list);
    }
    library.AddWaypointToList(Key(L"B"), one);
    library.RemoveList(one, false);
    // Gathers in one value what the tables say: the lists found for six keys, and the number of
    // items still filed under the removed list. B was in One alone and so must add no list.
    const auto holders = [&]
    {
        Database_t::ListIds_t lists;
        library.GetListsWithWptId(Key(L"A"), lists);
        library.GetListsWithWptId(Key(L"B"), lists);
        library.GetListsWithRteId(Named(L"AB"), lists);
        library.GetListsWithTrkId(TrackKey(L"Walk"), lists);
        library.GetListsWithKovlId(Kml(L"Map"), lists);
        library.GetListsWithJovlId(Jnx(L"Raster"), lists);
        RouteIds_t routes;
        WaypointIds_t waypoints;
        TrackIds_t tracks;
        KmlOverlayIds_t kml;
        JnxOverlayIds_t jnx;
        library.GetListContents(one, routes, waypoints, tracks, kml, jnx);
        return std::make_pair(lists, waypoints.size() + routes.size() + tracks.size());
    };
    const auto after = holders();
    EXPECT_EQ(after.first, (Database_t::ListIds_t{two}));
    EXPECT_EQ(after.second, 0u);
    library.RebuildKeyListTables();
    EXPECT_EQ(holders(), after);
}

TEST_F(MoveRemoveTest, TreeQueries)
{
    const std::int32_t top = AddNamedFolder(library, L"Top");
    const std::int32_t middle = AddNamedFolder(library, L"Middle", top);
    const std::int32_t bottom = AddNamedFolder(library, L"Bottom", middle);
    const std::int32_t empty = AddNamedFolder(library, L"Empty");
    const std::int32_t list = AddNamedList(library, L"L", bottom);
    EXPECT_EQ(MoveRefusal([&] { library.OrderedChildren(42); }),
              L"Tried to get children for nonexistent folder.");
    EXPECT_EQ(library.OrderedChildren(middle).size(), 1u);
    EXPECT_TRUE(library.FolderHasChildren(top));
    EXPECT_FALSE(library.FolderHasChildren(empty));
    EXPECT_FALSE(library.FolderHasChildren(42));
    // The 99 shows that descendants are added to the set without clearing it. An unknown folder
    // adds nothing and does not throw, unlike OrderedChildren().
    Database_t::FolderIds_t below{99};
    library.GetFolderFolderDescendants(top, below);
    EXPECT_EQ(below, (Database_t::FolderIds_t{99, middle, bottom}));
    library.GetFolderFolderDescendants(42, below);
    EXPECT_EQ(below.size(), 3u);
    EXPECT_TRUE(library.ItemIsDescendantOfFolder(ItemId_t::List(list), top));
    EXPECT_TRUE(library.ItemIsDescendantOfFolder(ItemId_t::Folder(bottom), middle));
    // A folder is not its own descendant, and the root is not reported as a container, although
    // the items lie below it.
    EXPECT_FALSE(library.ItemIsDescendantOfFolder(ItemId_t::Folder(top), top));
    EXPECT_FALSE(library.ItemIsDescendantOfFolder(ItemId_t::Folder(empty), top));
    for (const ItemId_t& item : {ItemId_t::List(list), ItemId_t::Folder(top)})
        EXPECT_FALSE(library.ItemIsDescendantOfFolder(item, gcAllData)) << "never the root";
    EXPECT_THROW(library.ItemIsDescendantOfFolder(ItemId_t::List(42), top), glo::OutOfRange_t);
}

TEST_F(MoveRemoveTest, OpeningAndClosingOnlySetTheFlagAndTheDirtyFlag)
{
    const std::int32_t folder = AddNamedFolder(library, L"F");
    Settle(library);
    Heard();
    library.CloseFolder(folder);
    EXPECT_FALSE(library.GetFolder(folder).IsOpen());
    EXPECT_TRUE(library.IsDirty());
    // Cleared so that the check below sees the mark made by OpenFolder(), not the one left by
    // CloseFolder().
    library.IsDirty(false);
    library.OpenFolder(folder);
    EXPECT_TRUE(library.GetFolder(folder).IsOpen());
    EXPECT_TRUE(library.IsDirty());
    EXPECT_TRUE(library.IsUndoEmpty());
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(MoveRefusal([&] { library.OpenFolder(42); }), L"Opened folder does not exist.");
    EXPECT_EQ(MoveRefusal([&] { library.CloseFolder(42); }), L"Closed folder does not exist.");
}
} // namespace
