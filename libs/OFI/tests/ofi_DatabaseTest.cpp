// The library's queries, key tables, transactions, undo and redo, and its copies.
#include "OFI/ofi_Database.h"

#include "JNL/jnl_Action.h"
#include "ODB/database/odb_UndoActions.h"
#include "OFI/ofi_Error.h"
#include "OFI/tests/ofi_TestLibrary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
using namespace ofi;
using namespace ofi::test;
using Lists_t = std::set<std::int32_t>;

// Bases are constructed before members and destroyed after them, so the database that library is
// built over is ready before it and outlives it. Each test gets a fresh fixture, so ids and
// journals do not carry over between tests.
class LibraryTest : public ::testing::Test, protected FilledGeographic_t
{
protected:
    // GetListContents fills one set for each kind of object, so all five must be supplied even
    // though just the waypoints are returned. Tests that read a list through this go by its
    // contents rather than by asking about single keys.
    WaypointIds_t WaypointsOf(std::int32_t list) const
    {
        RouteIds_t routes;
        WaypointIds_t waypoints;
        TrackIds_t tracks;
        KmlOverlayIds_t kml;
        JnxOverlayIds_t jnx;
        library.GetListContents(list, routes, waypoints, tracks, kml, jnx);
        return waypoints;
    }

    Database_t library{geographic};
};

TEST_F(LibraryTest, TheBuiltInListIsOneObjectAndNoEntryOfTheListTable)
{
    const ListPtr_t& all = library.GetList(gcAllData);
    EXPECT_EQ(all.Get(), library.GetList(gcAllData).Get());
    // The second library is a temporary that lasts until the end of this statement. Getting the
    // same pointer from it shows that the built-in list is shared between libraries and not made
    // for each one.
    EXPECT_EQ(all.Get(), Database_t(geographic).GetList(gcAllData).Get());
    EXPECT_EQ(all->Name().Str(), L"My Collection");
    EXPECT_EQ(all->ListType(), List_t::ePlain);
    // GetList answers for this id, yet the table does not hold it. Code that walks or checks the
    // table must therefore treat gcAllData separately; asking for its path throws.
    EXPECT_FALSE(library.ListExists(gcAllData));
    EXPECT_TRUE(library.IsEmpty(gcAllData));
    EXPECT_THROW(library.GetListPath(gcAllData), glo::OutOfRange_t);
}

TEST_F(LibraryTest, UnknownIdsAreRefusedWithTheirTexts)
{
    // The exception is caught by hand because its text is compared as well as its type.
    // ADD_FAILURE makes the test fail if the call returns normally.
    try
    {
        library.GetList(3);
        ADD_FAILURE();
    }
    catch (const glo::OutOfRange_t& e)
    {
        EXPECT_EQ(e.Reason(), L"Tried to get nonexistent list ID.");
    }
    try
    {
        // An unknown folder raises a different exception type from an unknown list, so a caller
        // that handles one does not thereby handle the other.
        library.GetFolder(3);
        ADD_FAILURE();
    }
    catch (const KeyDoesNotExistError_t& e)
    {
        EXPECT_EQ(e.Reason(), L"Tried to get nonexistent folder ID.");
    }
    std::vector<std::int32_t> ancestors;
    try
    {
        library.GetAncestors(ItemId_t(7, 0), ancestors);
        ADD_FAILURE();
    }
    catch (const glo::OutOfRange_t& e)
    {
        EXPECT_EQ(e.Reason(), L"Getting ancestors for item that isn't a list or a folder.");
    }
    // These queries take the same unknown id 3 without throwing: a name search finds nothing and
    // the list counts as empty.
    EXPECT_FALSE(library.ListNameIdInFolder(L"Hike", 3).IsKnown());
    EXPECT_TRUE(library.IsEmpty(3));
}

TEST_F(LibraryTest, ListNamesAreExactExceptForMyCollection)
{
    const std::int32_t hike = AddNamedList(library, L"Hike");
    // Differs from the first list by case alone and sits beside it at the top level. Both are kept
    // as separate lists, which the lookups below depend on.
    AddNamedList(library, L"hike");
    const std::int32_t folder = AddNamedFolder(library, L"Trips");
    const std::int32_t inner = AddNamedList(library, L"Hike", folder);
    // The built-in name matches after trimming and without regard to case. Other names are trimmed
    // too, but their case counts: "Hike " finds both lists of that name in different folders,
    // while "HIKE" finds neither those nor "hike".
    EXPECT_EQ(library.ListNameId(L"  my collection "), (Lists_t{gcAllData}));
    EXPECT_EQ(library.ListNameId(L"Hike "), (Lists_t{hike, inner}));
    EXPECT_TRUE(library.ListNameId(L"HIKE").empty());
    EXPECT_EQ(library.ListNameIdInFolder(L"Hike", folder).Value(), inner);
    EXPECT_FALSE(library.ListNameExistsInFolder(L"hike", folder));
    EXPECT_TRUE(library.ListNameExistsInFolder(L"hike", gcAllData));
}

TEST_F(LibraryTest, PathsAndAncestorsLeaveTheRootOut)
{
    const std::int32_t trips = AddNamedFolder(library, L"Trips");
    const std::int32_t year = AddNamedFolder(library, L"2014", trips);
    const std::int32_t alps = AddNamedList(library, L"Alps", year);
    const std::int32_t home = AddNamedList(library, L"Home");
    EXPECT_EQ(library.GetListPath(alps), L"Trips/2014/Alps");
    EXPECT_EQ(library.GetListPath(home), L"Home");
    std::vector<std::int32_t> ancestors;
    library.GetAncestors(ItemId_t::Folder(trips), ancestors);
    EXPECT_TRUE(ancestors.empty());
    library.GetAncestors(ItemId_t::List(alps), ancestors);
    // Ancestors run from the nearest folder outwards, so Alps gives 2014 and then Trips. The root
    // is left out, which is why a top-level folder has none.
    EXPECT_EQ(ancestors, (std::vector<std::int32_t>{year, trips}));

    Lists_t below;
    library.GetFolderListDescendants(trips, below);
    EXPECT_EQ(below, (Lists_t{alps}));
    library.GetFolderListDescendants(gcAllData, below);
    EXPECT_EQ(below, (Lists_t{alps, home}));
    // Two folders were added and the root makes the third: the count includes the root although
    // paths and ancestors omit it.
    EXPECT_EQ(library.FolderCount(), 3u);
}

TEST_F(LibraryTest, ModifiedTimesReachTheFolderAndItsAncestorsOnly)
{
    const std::int32_t trips = AddNamedFolder(library, L"Trips");
    const std::int32_t year = AddNamedFolder(library, L"2014", trips);
    const std::int32_t other = AddNamedFolder(library, L"Other");
    const std::int32_t alps = AddNamedList(library, L"Alps", year);
    // Gives the folders a known old time, so that an update shows as a difference without waiting
    // for the clock. The cast is needed because GetFolder hands out a const reference.
    for (const std::int32_t folder : {trips, year, other})
        const_cast<Folder_t&>(library.GetFolder(folder)).ModifiedTime(glo::Time_t(10L));
    library.UpdateModifiedTime(ItemId_t::List(alps));
    EXPECT_NE(library.GetFolder(trips).ModifiedTime(), glo::Time_t(10L));
    EXPECT_NE(library.GetFolder(year).ModifiedTime(), glo::Time_t(10L));
    EXPECT_EQ(library.GetFolder(other).ModifiedTime(), glo::Time_t(10L));
    // Ids that are not in the tables are ignored: no exception, and no entry created. The counts
    // stay at four folders, root included, and one list.
    library.UpdateModifiedTime(ItemId_t::Folder(42));
    library.UpdateModifiedTime(ItemId_t::List(42));
    EXPECT_EQ(library.FolderCount(), 4u);
    EXPECT_EQ(library.ListCount(), 1u);
}

TEST_F(LibraryTest, AStaleTableIsRebuiltByItsNextReader)
{
    const std::int32_t list = AddNamedList(library, L"Hike");
    library.AddWaypointToList(Key(L"A"), list);
    library.AddWaypointToList(Key(L"B"), list);
    // The erase goes straight to the geographic database and no library method is called. The next
    // read of the list must still leave A out and keep B.
    geographic.wpt_erase(Key(L"A"));
    EXPECT_EQ(odb::test::Names(WaypointsOf(list)), (std::set<std::wstring>{L"B"}));
    EXPECT_FALSE(library.IsEmpty(list));
}

TEST_F(LibraryTest, ClearListEmptiesBothDirectionsAtOnce)
{
    const std::int32_t list = AddNamedList(library, L"Hike");
    const std::int32_t other = AddNamedList(library, L"Other");
    library.AddRouteToList(Named(L"AB"), list);
    library.AddRouteToList(Named(L"AB"), other);
    library.AddWaypointToList(Key(L"C"), list);
    // Membership can be asked from the list or from the key, and both answers must change
    // together. The same route stays in the other list, so clearing removes this list from the
    // route's holders and not the route's whole entry.
    library.ClearList(list);
    EXPECT_FALSE(library.KeyIsInList(Named(L"AB"), list));
    EXPECT_FALSE(library.KeyIsInList(Key(L"C"), list));
    EXPECT_TRUE(library.IsEmpty(list));
    EXPECT_TRUE(library.KeyIsInList(Named(L"AB"), other));
    Lists_t holders;
    library.GetListsWithRteId(Named(L"AB"), holders);
    EXPECT_EQ(holders, (Lists_t{other}));
}

// A waypoint is via-only where a listed route brings it in and it is not listed itself. Route AB
// brings A and B into both lists, but B is also listed directly in Two. So B is via-only for One,
// but neither for Two nor for the folder, where one direct listing in any of its lists is enough
// to end it.
TEST_F(LibraryTest, ViaOnlyWaypointsOfListsAndFolders)
{
    const std::int32_t trips = AddNamedFolder(library, L"Trips");
    const std::int32_t empty = AddNamedFolder(library, L"Empty");
    const std::int32_t one = AddNamedList(library, L"One", trips);
    const std::int32_t two = AddNamedList(library, L"Two", trips);
    library.AddRouteToList(Named(L"AB"), one);
    library.AddRouteToList(Named(L"AB"), two);
    library.AddWaypointToList(Key(L"B"), two);
    EXPECT_TRUE(library.WptIsViaOnlyForList(Key(L"A"), one));
    EXPECT_TRUE(library.WptIsViaOnlyForList(Key(L"B"), one));
    EXPECT_FALSE(library.WptIsViaOnlyForList(Key(L"B"), two));
    // An unknown list gives false rather than an exception, as does a folder without lists below.
    EXPECT_FALSE(library.WptIsViaOnlyForList(Key(L"A"), 99));
    EXPECT_TRUE(library.WptIsViaOnlyForFolder(Key(L"A"), trips));
    EXPECT_FALSE(library.WptIsViaOnlyForFolder(Key(L"B"), trips));
    EXPECT_FALSE(library.WptIsViaOnlyForFolder(Key(L"A"), empty));
    EXPECT_TRUE(library.KeyIsInFolder(Key(L"B"), trips));
    // KeyIsInFolder counts direct membership alone: A reaches the folder through the route, and
    // that is not enough.
    EXPECT_FALSE(library.KeyIsInFolder(Key(L"A"), trips));

    // Membership changes make the sets stale.
    library.AddWaypointToList(Key(L"A"), one);
    // A was via-only for this list a moment ago. The direct listing must override the answer
    // worked out earlier, though the route still uses A.
    EXPECT_FALSE(library.WptIsViaOnlyForList(Key(L"A"), one));
}

TEST_F(LibraryTest, AListedRouteMissingFromTheDatabaseFailsTheViaOnlyRebuild)
{
    const std::int32_t list = AddNamedList(library, L"Hike");
    library.AddRouteToList(Named(L"AB"), list);
    // Erased unheard, as by a library that was not following: the list keeps the id.
    geographic.broadcaster().SetNotifyEnabled(false);
    geographic.rte_erase(Named(L"AB"));
    geographic.broadcaster().SetNotifyEnabled(true);
    try
    {
        // The query names a waypoint, but answering it means looking up every route of the list,
        // so the missing route surfaces here as an exception and not as a false result.
        library.WptIsViaOnlyForList(Key(L"A"), list);
        ADD_FAILURE();
    }
    catch (const KeyDoesNotExistError_t& e)
    {
        EXPECT_EQ(e.Reason(), L"Nonexistent route key");
    }
}

TEST_F(LibraryTest, UndoAndRedoTakeTheGeographicAndListChangesOfATransactionTogether)
{
    const std::int32_t list = AddNamedList(library, L"Hike");
    // Leaves nothing to undo from creating the list. Without that, the single Undo below would not
    // empty the undo journal.
    Settle(library);
    library.StartTransaction();
    geographic.wpt_insert(Key(L"New"), odb::Waypoint_t(At(5, 5)));
    library.AddWaypointToList(Key(L"New"), list);
    library.AddWaypointToList(Key(L"A"), list);
    library.TransactionComplete();
    // A completed transaction ends in a marker at the back of the journal, which separates its
    // actions from those of the next one.
    EXPECT_NE(nullptr,
              dynamic_cast<const odb::TransactionComplete_t*>(library.UndoJournal().back()));

    library.Undo();
    EXPECT_TRUE(library.IsUndoEmpty());
    EXPECT_FALSE(library.IsRedoEmpty());
    EXPECT_FALSE(library.KeyExists(Key(L"New")));
    EXPECT_TRUE(library.IsEmpty(list));
    // After an undo, new changes must be recorded in the undo journal again.
    EXPECT_EQ(geographic.recording_journal(), &library.UndoJournal());

    library.Redo();
    EXPECT_TRUE(library.KeyExists(Key(L"New")));
    EXPECT_TRUE(library.KeyIsInList(Key(L"New"), list));
    EXPECT_TRUE(library.KeyIsInList(Key(L"A"), list));
    EXPECT_TRUE(library.IsRedoEmpty());

    library.Undo();
    EXPECT_FALSE(library.IsRedoEmpty());
    // The redo history goes as soon as the first change is made, before any TransactionComplete.
    library.AddWaypointToList(Key(L"B"), list);
    EXPECT_TRUE(library.IsRedoEmpty()) << "a new transaction drops the redo history";
}

TEST_F(LibraryTest, UndoDoesNothingWithJournalingOffOrNothingRecorded)
{
    const std::int32_t list = AddNamedList(library, L"Hike");
    Settle(library);
    library.Undo();
    EXPECT_TRUE(library.IsRedoEmpty());
    library.AddWaypointToList(Key(L"A"), list);
    library.TransactionComplete();
    library.JournalingEnabled(false);
    // Switching journaling off detaches the geographic database too, so its own changes also go
    // unrecorded.
    EXPECT_EQ(geographic.recording_journal(), nullptr);
    library.Undo();
    EXPECT_TRUE(library.KeyIsInList(Key(L"A"), list));
    library.AddWaypointToList(Key(L"B"), list);
    library.JournalingEnabled(true);
    // The last recorded transaction is the one that added A. B was added later but left no record,
    // so undo passes over it and takes A out.
    library.Undo();
    EXPECT_FALSE(library.KeyIsInList(Key(L"A"), list));
    EXPECT_TRUE(library.KeyIsInList(Key(L"B"), list)) << "made while nothing recorded";
}

TEST_F(LibraryTest, RollbackUndoesTheOpenTransactionOnly)
{
    const std::int32_t list = AddNamedList(library, L"Hike");
    library.AddWaypointToList(Key(L"A"), list);
    library.TransactionComplete();
    library.AddWaypointToList(Key(L"B"), list);
    // A belongs to a completed transaction and stays, while B was added after the marker and goes.
    // Unlike Undo, a rollback leaves nothing to redo.
    library.RollbackTransaction();
    EXPECT_TRUE(library.KeyIsInList(Key(L"A"), list));
    EXPECT_FALSE(library.KeyIsInList(Key(L"B"), list));
    EXPECT_EQ(geographic.recording_journal(), &library.UndoJournal());
    EXPECT_TRUE(library.IsRedoEmpty());
}

TEST_F(LibraryTest, ClearEmptiesTheDatabaseTheTreeAndTheJournals)
{
    const std::int32_t list = AddNamedList(library, L"Hike");
    AddNamedFolder(library, L"Trips");
    library.AddWaypointToList(Key(L"A"), list);
    library.TransactionComplete();
    library.Clear();
    EXPECT_TRUE(geographic.empty());
    EXPECT_EQ(library.ListCount(), 0u);
    // The root folder remains, with its name, so the cleared library can be filled again. The list
    // is gone, and asking about its old id gives false instead of throwing.
    EXPECT_EQ(library.FolderCount(), 1u);
    EXPECT_EQ(library.GetFolder(gcAllData).Name().Str(), L"My Collection");
    EXPECT_FALSE(library.KeyIsInList(Key(L"A"), list));
    EXPECT_TRUE(library.IsUndoEmpty());
}

TEST(LibraryOwning, TakesTheDatabaseOutOfTheHolder)
{
    glo::AutoPtr<odb::Database_t> owned(new odb::Database_t(odb::Name_t(L"Data"), 32));
    // The raw pointer is taken before the library is built, because the constructor empties the
    // holder it is given. It serves afterwards to show that the library uses the same database and
    // not a copy.
    odb::Database_t* const geographic = owned.get();
    FillGeographic(*owned);
    Database_t library(owned);
    EXPECT_EQ(owned.get(), nullptr);
    EXPECT_EQ(&library.AllData(), geographic);
    const std::int32_t list = AddNamedList(library, L"Hike");
    library.AddWaypointToList(Key(L"A"), list);
    library.TransactionComplete();
    EXPECT_TRUE(library.KeyIsInList(Key(L"A"), list));
}
} // namespace
