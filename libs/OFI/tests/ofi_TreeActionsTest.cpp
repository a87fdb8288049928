// Every change of the tree undone and redone in one step: the library written out before the
// change, after it, after Undo and after Redo (ofi_TreeSnapshot.h) must agree; a match-any
// smart list, a device adventure list and a trip day come back as they were.
#include "OFI/ofi_Database.h"

#include "ADV/adv_Adventure.h"
#include "OFI/ofi_ListDataCriteria.h"
#include "OFI/ofi_ListNameCriteria.h"
#include "OFI/ofi_TreeActions.h"
#include "OFI/ofi_TripDayList.h"
#include "OFI/tests/ofi_TestLibrary.h"
#include "OFI/tests/ofi_TreeSnapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
using namespace ofi;
using namespace ofi::test;

// Trips/2014/{Alps, Dolomites}, Trips/Hike (read from a source), a trip folder Tour with a hub
// holding one day, a match-any smart list, a device adventure list, Home, a second Dolomites
// in the root and the unlisted-data list last.
class TreeActionsTest : public ::testing::Test, protected FilledGeographic_t
{
protected:
    TreeActionsTest()
    {
        geographic.rte_insert_noAutoname(Named(L"Tour - Day 1"),
                                         odb::test::Through(geographic, {Key(L"C"), Key(L"D")}));
        geographic.transaction_complete();
        adventure.Database().trk_insert(TrackKey(L"Ridge"),
                                        odb::test::Along({At(0, 0), At(10, 10)}));

        trips = AddNamedFolder(library, L"Trips");
        year = AddNamedFolder(library, L"2014", trips);
        alps = AddNamedList(library, L"Alps", year);
        dolomites = AddNamedList(library, L"Dolomites", year);
        hike = library.AddList(List_t(odb::Name_t(L"Hike"), List_t::eReadFromSource));
        library.MoveListToIndexInFolder(hike, trips, -1);
        library.AddWaypointToList(Key(L"A"), alps);
        library.AddRouteToList(Named(L"AB"), alps);
        library.AddTrackToList(TrackKey(L"Walk"), alps);
        library.AddWaypointToList(Key(L"B"), dolomites);
        library.AddWaypointToList(Key(L"C"), hike);

        tour = AddNamedFolder(library, L"Tour", gcAllData, Folder_t::eTrip);
        hub = AddNamedFolder(library, L"Hub", tour, Folder_t::eHub);
        // The day's list has the name of the route stored above. Day 1, the date 86400 and the
        // profile 3 are the values RemovedListsComeBackOfTheirOwnClass reads back.
        day = library.AddList(TripDayList_t(odb::Name_t(L"Tour - Day 1"), odb::Name_t(L"Tour"), 1,
                                            glo::Time_t(86400L), 3));
        library.MoveListToIndexInFolder(day, hub, -1);
        library.AddRouteToList(Named(L"Tour - Day 1"), day);
        library.AddWaypointToList(Key(L"D"), day);

        any = 10;
        // The final false means that one matching criterion is enough: the list name Alps or track
        // data. Route AB comes in through the name, which later keeps its record from being erased
        // along with Trips.
        library.AddUserSmartListWithIdAndCriteria(
            any, List_t::eUserSmartList, odb::Name_t(L"Any"), gcAllData, -1,
            {ListCriteriaPtr_t(new ListNameCriteria_t(odb::Name_t(L"Alps"), library)),
             ListCriteriaPtr_t(new ListDataTypeCriteria_t(eTrackData))},
            false);
        ridge = library.AddUniqueNewDeviceAdventureList(L"Ridge", adventure);
        home = AddNamedList(library, L"Home");
        library.AddWaypointToList(Key(L"E"), home);
        library.AddKmlOverlayDataToList(Kml(L"Map"), home);
        library.AddJnxOverlayDataToList(Jnx(L"Raster"), home);
        // Shares its name with the list in 2014, so moving that one to the root makes a clash.
        AddNamedList(library, L"Dolomites");
        library.GetUnlistedDataList();
        // Empties the undo journal; the tests take IsUndoEmpty after a single Undo as proof of one
        // step, which leftovers from here would break.
        Settle(library);
    }

    // Declared before library and so destroyed after it, since the library's Ridge list is made
    // from it.
    adv::Adventure_t adventure{"dev-1", L"/nonexistent/dev-1.adb"};
    Database_t library{geographic};
    std::int32_t trips = 0, year = 0, alps = 0, dolomites = 0, hike = 0, tour = 0, hub = 0, day = 0,
                 any = 0, ridge = 0, home = 0;
};

// The cases share one library and run in order. Each starts from the fixture's tree because the
// one before it ends with an Undo, so a case that fails to undo can upset later ones too.
TEST_F(TreeActionsTest, EveryChangeUndoesAndRedoesInOneStep)
{
    const struct
    {
        const char* change;
        // Run later, inside the loop; the lambdas capture by reference and so act on the fixture's
        // library.
        std::function<void()> make;
    } cases[] = {
        {"AddList", [&] { library.AddList(List_t(odb::Name_t(L"New"), List_t::ePlain)); }},
        {"AddList of a trip day",
         [&]
         {
             library.AddList(TripDayList_t(odb::Name_t(L"Tour - Day 2"), odb::Name_t(L"Tour"), 2,
                                           glo::Time_t(172800L), 5));
         }},
        {"AddUniqueNewList", [&] { library.AddUniqueNewList(L"Alps"); }},
        {"AddUniquelyNamedDumbListWithId",
         [&] { library.AddUniquelyNamedDumbListWithId(40, L"Alps"); }},
        {"AddUniqueNewDeviceAdventureList",
         [&] { library.AddUniqueNewDeviceAdventureList(L"Ridge", adventure); }},
        {"AddUniquelyNamedDeviceAdventureListWithId",
         [&] { library.AddUniquelyNamedDeviceAdventureListWithId(41, L"Valley", adventure); }},
        {"AddFolder", [&] { library.AddFolder(Folder_t(odb::Name_t(L"New"), Folder_t::eFolder)); }},
        {"AddUniqueNewFolder", [&] { library.AddUniqueNewFolder(L"Trips"); }},
        {"RenameList of a list read from a source",
         [&] { library.RenameList(hike, L"Walks", {}); }},
        {"RenameFolder", [&] { library.RenameFolder(year, L"2015"); }},
        {"RenameFolder of a trip with its routes",
         [&] { library.RenameFolder(tour, L"Grand Tour"); }},
        {"MoveListToIndexInFolder one place down",
         [&] { library.MoveListToIndexInFolder(alps, year, 2); }},
        {"MoveListToIndexInFolder up in its folder",
         [&] { library.MoveListToIndexInFolder(dolomites, year, 0); }},
        {"MoveListToIndexInFolder renaming a clash",
         [&] { library.MoveListToIndexInFolder(dolomites, gcAllData, 1); }},
        {"MoveListToIndexInFolder to the end of the root",
         [&] { library.MoveListToIndexInFolder(alps, gcAllData, -1); }},
        {"MoveFolderToIndexInFolder up in the root",
         [&] { library.MoveFolderToIndexInFolder(tour, gcAllData, 0); }},
        {"MoveFolderToIndexInFolder into another folder",
         [&] { library.MoveFolderToIndexInFolder(year, hub, -1); }},
        {"RemoveList holding every kind", [&] { library.RemoveList(home, false); }},
        {"RemoveList in a folder", [&] { library.RemoveList(alps, false); }},
        {"RemoveList of a device adventure list", [&] { library.RemoveList(ridge, false); }},
        {"RemoveList of a match-any smart list", [&] { library.RemoveList(any, false); }},
        {"RemoveList of a trip day", [&] { library.RemoveList(day, false); }},
        {"RemoveFolder with folders and lists", [&] { library.RemoveFolder(trips, false); }},
        {"RemoveFolder of a trip", [&] { library.RemoveFolder(tour, false); }},
        {"UpdateListCriterias",
         [&]
         {
             // Two criteria become one and match-any becomes match-all, so Undo has to bring back
             // the criteria and the flag together.
             library.UpdateListCriterias(
                 any, {ListCriteriaPtr_t(new ListDataTypeCriteria_t(eRouteData))}, true);
         }},
        {"CleanUpPathConflicts after a clashing list came back",
         [&]
         {
             List_t clash(odb::Name_t(L"Alps"), List_t::ePlain);
             clash.ParentFolderId(year);
             // Puts a second Alps into 2014 under a fixed id, so that two lists have the path
             // Trips/2014/Alps for CleanUpPathConflicts to sort out. Both calls fall in one
             // transaction, and one Undo must take back both.
             library.AddListWithIdAndKeys(42, clash, -1, {Key(L"F")}, {}, {}, {}, {});
             library.CleanUpPathConflicts();
         }},
    };
    for (const auto& c : cases)
    {
        const std::wstring before = Snapshot(library);
        c.make();
        library.TransactionComplete();
        const std::wstring after = Snapshot(library);
        // A change that did nothing would pass the comparisons below trivially.
        EXPECT_NE(after, before) << c.change;
        library.Undo();
        EXPECT_EQ(Snapshot(library), before) << c.change;
        EXPECT_TRUE(library.IsUndoEmpty()) << c.change << ": one step";
        library.Redo();
        EXPECT_EQ(Snapshot(library), after) << c.change;
        EXPECT_TRUE(library.IsRedoEmpty()) << c.change;
        // A redone change must be undoable in turn; this also returns the tree to where the next
        // case starts.
        library.Undo();
        EXPECT_EQ(Snapshot(library), before) << c.change << ": undone again";
        // The last Undo left the change ready to redo; dropping it lets the next case start with
        // both journals empty.
        library.ClearRedoJournal();
    }
}

// Three removals in one transaction must come back with one Undo, and the fields particular to
// each class are then compared with what the fixture put in.
TEST_F(TreeActionsTest, RemovedListsComeBackOfTheirOwnClass)
{
    library.RemoveList(any, false);
    library.RemoveList(ridge, false);
    library.RemoveList(day, false);
    library.TransactionComplete();
    library.Undo();
    EXPECT_FALSE(library.GetUserSmartListMatchAllCriteria(any)) << "still matching any";
    // The cast to a reference throws std::bad_cast if the list came back as another class, which
    // fails the test.
    const auto& device = dynamic_cast<const DeviceAdventureList_t&>(*library.GetList(ridge));
    EXPECT_EQ(device.Adventure().Id(), "dev-1");
    // The restored list refers to an adventure object other than the fixture's, so the two are
    // matched by id and not by address.
    EXPECT_NE(&device.Adventure(), &adventure);
    const auto& restored = dynamic_cast<const TripDayList_t&>(*library.GetList(day));
    EXPECT_EQ(restored.TripName().Str(), L"Tour");
    EXPECT_EQ(restored.DayNumber(), 1u);
    EXPECT_TRUE(restored.Date().Equal(glo::Time_t(86400L)));
    // Stops the test here if no route is known, since the next line reads the value.
    ASSERT_TRUE(restored.RouteId().IsKnown());
    EXPECT_EQ(restored.RouteId().Value().Name(), L"Tour - Day 1");
    EXPECT_EQ(restored.RouteProfile(), 3);
}

TEST_F(TreeActionsTest, ErasedRecordsComeBackWithTheirList)
{
    // With true the records in the list are erased too, unless another list still holds them; the
    // cases above pass false.
    library.RemoveList(home, true);
    library.RemoveFolder(trips, true);
    EXPECT_FALSE(library.KeyExists(Key(L"E")));
    EXPECT_FALSE(library.KeyExists(Key(L"B")));
    EXPECT_TRUE(library.KeyExists(Named(L"AB"))) << "the match-any smart list holds it too";
    library.TransactionComplete();
    library.Undo();
    // Both removals went into one transaction, so a single Undo must restore lists, folders and
    // records.
    EXPECT_TRUE(library.IsUndoEmpty());
    for (const odb::WaypointId_t& id : {Key(L"A"), Key(L"B"), Key(L"C"), Key(L"E")})
        EXPECT_TRUE(library.KeyExists(id)) << id.Name();
    EXPECT_TRUE(library.KeyExists(Named(L"AB")));
    EXPECT_TRUE(library.KeyExists(TrackKey(L"Walk")));
    EXPECT_TRUE(library.KeyExists(Kml(L"Map")));
    EXPECT_TRUE(library.ListExists(home));
    EXPECT_EQ(library.GetListPath(alps), L"Trips/2014/Alps");
}

// Undo is what puts the criteria given to the action into the list, so the clone can be undone
// without a change being made through the library first.
TEST_F(TreeActionsTest, ClonesShareTheirCriteria)
{
    const ListCriteriaPtr_t criterion(new ListDataTypeCriteria_t(eRouteData));
    std::unique_ptr<UpdateListCriterias_t> action(
        new UpdateListCriterias_t(library, any, {criterion}, true));
    const std::unique_ptr<jnl::Action_t> clone(action->Clone());
    const auto& copy = dynamic_cast<const UpdateListCriterias_t&>(*clone);
    // Compares addresses: the clone points to the same criterion object, not to an equal copy.
    EXPECT_EQ(copy.Criteria()[0].Get(), criterion.Get());
    // The clone must go on working after the action it came from is gone.
    action.reset();
    EXPECT_EQ(copy.Criteria()[0]->CriteriaType(), eUserDataType);
    clone->Undo();
    // The fixture made this list match-any, so true shows that the flag was carried over to the
    // clone and applied.
    EXPECT_TRUE(library.GetUserSmartListMatchAllCriteria(any));
    EXPECT_EQ(library.GetListCriterias(any)[0].Get(), criterion.Get());
}
} // namespace
