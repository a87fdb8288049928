// The growing side of the tree: new lists and folders and their ids and places, reserved
// names, unique names, paths, renames (trip routes included), lists put back with their ids,
// the criteria of smart lists, and device adventure lists.
#include "OFI/ofi_Database.h"

#include "ADV/adv_Adventure.h"
#include "OFI/ofi_DeviceAdventureList.h"
#include "OFI/ofi_Error.h"
#include "OFI/ofi_ListDateCriteria.h"
#include "OFI/ofi_ListNameCriteria.h"
#include "OFI/ofi_TreeActions.h"
#include "OFI/ofi_TripDayList.h"
#include "OFI/ofi_UserSmartList.h"
#include "OFI/tests/ofi_TestLibrary.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{
using namespace ofi;
using namespace ofi::test;
using Events_t = std::vector<std::wstring>;
using Children_t = std::vector<std::wstring>;

// The geographic database comes in through a base class, so it is built before the library member
// that refers to it and outlives it.
class TreeTest : public ::testing::Test, protected FilledGeographic_t
{
protected:
    TreeTest() { library.Attach(observer); }
    // The observer is declared after the library and is destroyed first, so it has to be detached
    // here, while both still exist.
    ~TreeTest() override { library.Detach(observer); }

    // Swapping with an empty vector hands the events over and clears the observer, so each call
    // returns what came since the call before. Tests call it without using the result to drop the
    // events of their setup.
    Events_t Heard()
    {
        Events_t heard;
        heard.swap(observer.events);
        return heard;
    }

    // "l0", "f1", ... in child order.
    Children_t ChildrenOf(std::int32_t folder) const
    {
        Children_t children;
        for (const ItemId_t& child : library.OrderedChildren(folder))
            children.push_back((child.IsFolder() ? L"f" : L"l") + std::to_wstring(child.Id()));
        return children;
    }

    // The unlisted-data list, known to the library as the special lists make it known.
    std::int32_t AddUnlisted() { return library.GetUnlistedDataList(); }

    std::wstring NameOf(std::int32_t list) const { return library.GetList(list)->Name().Str(); }

    Database_t library{geographic};
    ListObserver_t observer;
};

// The reason of the library error the call throws, or "" when it throws none.
std::wstring Refusal(const std::function<void()>& call)
{
    // The two library error classes are turned into text, so one comparison covers both the
    // refusal and its wording. An exception of another type passes through and fails the test.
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
        // The prefix tells this class from Error_t, whose reason is returned bare.
        return L"OutOfRange: " + e.Reason();
    }
    return L"";
}

// Lists and folders count separately, so both kinds start at 0. Adding a list as 7 moves the next
// id to 8 and the gap from 2 to 6 is not filled; with 8 removed, 7 is the largest again and 8 is
// given out a second time.
TEST_F(TreeTest, NewIdsAreOneAboveTheLargestInUse)
{
    EXPECT_EQ(AddNamedList(library, L"First"), 0);
    EXPECT_EQ(AddNamedFolder(library, L"First"), 0);
    EXPECT_EQ(AddNamedFolder(library, L"Second"), 1);
    EXPECT_EQ(library.AddUniqueNewList(), 1);
    library.AddUniquelyNamedDumbListWithId(7, L"Seventh");
    EXPECT_EQ(library.AddUniqueNewList(L"Next"), 8);
    EXPECT_EQ(NameOf(8), L"Next");
    library.RemoveList(8, false);
    EXPECT_EQ(library.AddUniqueNewList(), 8) << "the largest id is free again";
    // List 1, added without a name above, already holds "New List", so this one gets the first
    // number.
    EXPECT_EQ(library.GetList(8)->Name().Str(), L"New List 1");
    EXPECT_EQ(library.RootFolder().Name().Str(), L"My Collection");
}

TEST_F(TreeTest, CreateNewListMakesTheClassOfEachType)
{
    // A device adventure type also gives a plain List_t here, since this call is handed no
    // adventure to put into the derived class.
    for (const List_t::ListType_t type :
         {List_t::ePlain, List_t::eImported, List_t::eReadFromSource, List_t::eRecentPhotos,
          List_t::eSingleImport, List_t::eDeviceAdventure})
    {
        const ListPtr_t made = library.CreateNewList(L"L", type);
        const List_t& list = *made;
        // typeid on a reference compares the exact class; a dynamic_cast to List_t would accept
        // the derived list classes as well.
        EXPECT_EQ(typeid(list), typeid(List_t)) << type;
        EXPECT_EQ(list.ListType(), type);
        EXPECT_EQ(list.ParentFolderId(), gcAllData);
    }
    const ListPtr_t made[] = {library.CreateNewList(L"S", List_t::eUserSmartList),
                              library.CreateNewList(L"S", List_t::eRecentDownloads),
                              library.CreateNewList(L"S", List_t::eUnlistedData),
                              library.CreateNewList(L"Day", List_t::eTripDay)};
    // A reference cast throws std::bad_cast on the wrong class, so the cast itself is the test of
    // the class made for each type.
    const auto& user = dynamic_cast<const UserSmartList_t&>(*made[0]);
    EXPECT_TRUE(user.Criteria().empty());
    EXPECT_TRUE(user.MatchAll());

    const auto& downloads = dynamic_cast<const UserSmartList_t&>(*made[1]);
    EXPECT_TRUE(downloads.MatchAll());
    ASSERT_EQ(downloads.Criteria().size(), 2u);
    const auto& week = dynamic_cast<const ListRelDateCriteria_t&>(*downloads.Criteria()[0]);
    EXPECT_EQ(week.DateValueForCurrentUnits(), 7) << "seven days";
    EXPECT_EQ(downloads.Criteria()[1]->CriteriaType(), eUserDataType);
    // The second criterion is compared through its written form, two 32-bit integers, 1 and then
    // 7.
    EXPECT_EQ(Written(*downloads.Criteria()[1], 180), Join({I32(1), I32(7)}));

    const auto& unlisted = dynamic_cast<const UserSmartList_t&>(*made[2]);
    ASSERT_EQ(unlisted.Criteria().size(), 1u);
    EXPECT_EQ(unlisted.Criteria()[0]->CriteriaType(), eUnlisted);
    EXPECT_TRUE(unlisted.MatchAll());

    const auto& day = dynamic_cast<const TripDayList_t&>(*made[3]);
    EXPECT_EQ(day.TripName().Str(), L"");
    EXPECT_EQ(day.DayNumber(), 0u);
    EXPECT_FALSE(day.Date().IsKnown());
    EXPECT_FALSE(day.RouteId().IsKnown());
    EXPECT_EQ(day.RouteProfile(), 1);
    EXPECT_EQ(library.ListCount(), 0u) << "made, not added";
}

TEST_F(TreeTest, AddListTakesNameAndTypeOnlyAndRecordsThenNotifies)
{
    // One criterion and a false match-all flag are the opposite of what a newly made smart list
    // has, so the checks below can tell a dropped value from a copied one.
    const UserSmartList_t smart(odb::Name_t(L"Smart"), List_t::eUserSmartList,
                                {ListCriteriaPtr_t(new ListUnlistedCriteria_t(library))}, false);
    const std::int32_t id = library.AddList(smart);
    EXPECT_TRUE(dynamic_cast<const UserSmartList_t&>(*library.GetList(id)).Criteria().empty());
    EXPECT_TRUE(library.GetUserSmartListMatchAllCriteria(id));
    // The newest change is the last journal entry. The pointer cast gives null for another kind of
    // action, which the assertion stops before the entry is used.
    const auto* added = dynamic_cast<const AddList_t*>(library.UndoJournal().back());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->List(), id);

    // The values differ from those of a newly made trip day (empty trip, day 0, no date, profile
    // 1), so each match below proves that the field was carried over.
    TripDayList_t given(odb::Name_t(L"Day 2"), odb::Name_t(L"Alps"), 2, glo::Time_t(86400L), 4);
    given.RouteId(Named(L"AB"));
    const auto& day = dynamic_cast<const TripDayList_t&>(*library.GetList(library.AddList(given)));
    EXPECT_EQ(day.TripName().Str(), L"Alps");
    EXPECT_EQ(day.DayNumber(), 2u);
    EXPECT_TRUE(day.Date().Equal(glo::Time_t(86400L)));
    EXPECT_EQ(day.RouteProfile(), 4);
    EXPECT_FALSE(day.RouteId().IsKnown()) << "the route id is not taken";

    // A type-7 list made this way stays plain.
    const std::int32_t device =
        library.AddList(List_t(odb::Name_t(L"Dev"), List_t::eDeviceAdventure));
    const List_t& plain = *library.GetList(device);
    EXPECT_EQ(typeid(plain), typeid(List_t));
    // Three additions give ids 0, 1 and 2 and one event each, in the order of the calls.
    EXPECT_EQ(Heard(), (Events_t{L"ListAdded 0", L"ListAdded 1", L"ListAdded 2"}));
}

// Traced by id: l0, then the unlisted list as l1. The next list and the folder each go in before
// it, giving l0 l2 f0 l1, while the call that is given an id appends, so l9 ends up behind the
// unlisted list.
TEST_F(TreeTest, TheUnlistedListStaysLastForAddListAndAddFolderOnly)
{
    const std::int32_t first = AddNamedList(library, L"First");
    const std::int32_t unlisted = AddUnlisted();
    const std::int32_t list = AddNamedList(library, L"Before");
    const std::int32_t folder = AddNamedFolder(library, L"Folder");
    library.AddUniquelyNamedDumbListWithId(9, L"After");
    EXPECT_EQ(
        ChildrenOf(gcAllData),
        (Children_t{L"l" + std::to_wstring(first), L"l" + std::to_wstring(list),
                    L"f" + std::to_wstring(folder), L"l" + std::to_wstring(unlisted), L"l9"}));

    // With an empty root the first list goes to index 0 even while the id is known.
    Database_t empty(geographic);
    // The order matters: asking for the list makes its id known, and the reset then empties the
    // root. The next addition finds a known id but no child to be placed in front of.
    empty.GetUnlistedDataList();
    empty.ResetListData();
    const std::int32_t only = empty.AddList(List_t(odb::Name_t(L"Only"), List_t::ePlain));
    EXPECT_EQ(empty.OrderedChildren(gcAllData).size(), 1u);
    EXPECT_EQ(empty.OrderedChildren(gcAllData)[0], ItemId_t::List(only));
}

TEST_F(TreeTest, ASecondUnlistedListIsOnlyLogged)
{
    const std::int32_t unlisted = AddUnlisted();
    // Undo records and events of the setup are dropped here, so that the empty journal and the
    // empty event list below speak of the second addition alone.
    Settle(library);
    Heard();
    // The call reports the id of the list already there, so a caller gets a usable id although
    // neither the new name nor a new list was taken.
    EXPECT_EQ(library.AddList(List_t(odb::Name_t(L"Other"), List_t::eUnlistedData)), unlisted);
    EXPECT_EQ(library.ListCount(), 1u);
    EXPECT_TRUE(library.IsUndoEmpty());
    EXPECT_TRUE(Heard().empty());
}

TEST_F(TreeTest, ReservedNamesAreRefusedInAnyCase)
{
    const std::int32_t folder = AddNamedFolder(library, L"Trips");
    const std::int32_t list = AddNamedList(library, L"Hike");
    const std::wstring addList = L"Tried to add a list named Unlisted Data or My Collection";
    // Each row pairs a call with the reason it must give. The lambdas capture by reference and run
    // in the loop below, after the journal has been settled.
    const struct
    {
        std::function<void()> call;
        std::wstring refusal;
    } cases[] = {
        {[&] { library.AddList(List_t(odb::Name_t(L"my collection"), List_t::ePlain)); }, addList},
        {[&] { library.AddList(List_t(odb::Name_t(L"UNLISTED data"), List_t::eUserSmartList)); },
         addList},
        {[&] { library.AddFolder(Folder_t(odb::Name_t(L"Unlisted Data"), Folder_t::eTrip)); },
         L"Tried to add a folder named Unlisted Data or My Collection"},
        {[&]
         {
             // Putting a list back under a given id goes through the same name rule and gives the
             // same reason as a plain addition.
             library.AddListWithIdAndKeys(5, List_t(odb::Name_t(L"My Collection"), List_t::ePlain),
                                          -1, {}, {}, {}, {}, {});
         },
         addList},
        {[&]
         {
             library.AddUserSmartListWithIdAndCriteria(
                 5, List_t::eUserSmartList, odb::Name_t(L"My collection"), gcAllData, -1, {}, true);
         },
         addList},
        {[&] { library.RenameList(list, L"Unlisted Data", {}); },
         L"Tried to rename a list to Unlisted Data or My Collection"},
        {[&] { library.RenameList(list, L" my collection", {}); },
         L"Tried to rename a list to Unlisted Data or My Collection"},
        {[&] { library.RenameFolder(folder, L"MY COLLECTION"); },
         L"Tried to rename a folder to Unlisted Data or My Collection"},
        {[&] { library.RenameFolder(folder, L"Unlisted Data "); },
         L"Tried to rename a folder to Unlisted Data or My Collection"},
    };
    Settle(library);
    // The renames with a blank before or after the name are refused too, so a reserved name is
    // matched after trimming as well as without regard to case.
    for (const auto& c : cases)
        EXPECT_EQ(Refusal(c.call), c.refusal);
    // A refusal has to come before any change: no undo record, no new list, and still two folders,
    // the root and "Trips".
    EXPECT_TRUE(library.IsUndoEmpty());
    EXPECT_EQ(library.ListCount(), 1u);
    EXPECT_EQ(library.FolderCount(), 2u);

    // The unlisted-data list itself may bear the name, before its id is known.
    const std::int32_t unlisted =
        library.AddList(List_t(odb::Name_t(L"my collection"), List_t::eUnlistedData));
    EXPECT_EQ(library.GetList(unlisted)->ListType(), List_t::eUnlistedData);
}

TEST_F(TreeTest, UniqueNamesNumberNewNamesFromOneAndClashesFromTwo)
{
    // The setup leaves holes on purpose for the two ways of numbering: "Alps 1" is free while
    // "Alps" and "Alps 2" are taken, and "Hike 01" sits close to "Hike 1" without being equal to
    // it.
    AddNamedList(library, L"New List");
    AddNamedList(library, L"New List 1");
    AddNamedList(library, L"Alps");
    AddNamedList(library, L"Alps 2");
    AddNamedList(library, L"Hike");
    AddNamedList(library, L"Hike 01");
    const std::int32_t trips = AddNamedFolder(library, L"Trips");
    AddNamedFolder(library, L"New Folder");
    AddNamedFolder(library, L"2014", trips);
    AddNamedFolder(library, L"Elsewhere");
    AddNamedList(library, L"Day", trips);
    // The functions passed in rewrite their argument in place. The helper takes the name by value,
    // lets them work on that copy and returns it, so the result can be compared in one expression.
    const auto unique = [&](std::wstring name, auto make)
    {
        make(name);
        return name;
    };
    EXPECT_EQ(library.UniqueNewListName(), L"New List 2");
    EXPECT_EQ(library.UniqueNewListName(L"Walk"), L"Walk");
    EXPECT_EQ(library.UniqueNewListName(L"Hike"), L"Hike 1") << "Hike 01 is another name";
    // Numbering for a new name starts at 1 and finds "Alps 1" free. The in-place variant below
    // starts at 2, finds "Alps 2" taken and arrives at "Alps 3".
    EXPECT_EQ(library.UniqueNewListName(L"Alps"), L"Alps 1");
    EXPECT_EQ(library.UniqueNewListName(L" Alps"), L" Alps 1") << "built from the untrimmed name";
    // A reserved name counts as taken even though no list bears it, and in any case, unlike the
    // ordinary names.
    EXPECT_EQ(library.UniqueNewListName(L"my collection"), L"my collection 1");
    EXPECT_EQ(unique(L"Alps", [&](std::wstring& n) { library.UniqueListName(n); }), L"Alps 3");
    // With a folder given, only the names in that folder count: "Alps" lies in the root and is
    // free in "Trips", while "Day" lies in "Trips" and is numbered.
    EXPECT_EQ(unique(L"Alps", [&](std::wstring& n) { library.UniqueListName(n, trips); }), L"Alps");
    EXPECT_EQ(unique(L"Day", [&](std::wstring& n) { library.UniqueListName(n, trips); }), L"Day 2");
    EXPECT_EQ(library.UniqueNewFolderName(), L"New Folder 1");
    // Ordinary folder names are compared with case, so "trips" does not clash with "Trips".
    EXPECT_EQ(library.UniqueNewFolderName(L"trips"), L"trips");
    EXPECT_EQ(library.UniqueNewFolderName(L"My Collection"), L"My Collection 1");
    EXPECT_EQ(unique(L"Trips", [&](std::wstring& n) { library.UniqueFolderName(n); }), L"Trips 2");
    // The scope by parent holds for folders as well: "2014" is taken inside "Trips", "Elsewhere"
    // is taken only in the root.
    EXPECT_EQ(library.UniqueNewFolderName(L"2014", trips), L"2014 1");
    EXPECT_EQ(library.UniqueNewFolderName(L"Elsewhere", trips), L"Elsewhere");

    // The adding calls use the numbering from 1: "New List" and "New List 1" exist, so 2 is next,
    // and "Trips" becomes "Trips 1" rather than "Trips 2".
    EXPECT_EQ(NameOf(library.AddUniqueNewList()), L"New List 2");
    EXPECT_EQ(library.GetFolder(library.AddUniqueNewFolder(L"Trips")).Name().Str(), L"Trips 1");
    EXPECT_EQ(library.GetFolder(library.AddUniqueNewFolder()).FolderType(), Folder_t::eFolder);
    library.AddUniquelyNamedDumbListWithId(20, L"Alps");
    // An addition under a given id numbers its name from 1 too, into the hole before "Alps 2".
    EXPECT_EQ(NameOf(20), L"Alps 1");
}

TEST_F(TreeTest, FolderNamesAndPaths)
{
    const std::int32_t trips = AddNamedFolder(library, L"Trips");
    const std::int32_t year = AddNamedFolder(library, L"2014", trips);
    const std::int32_t alps = AddNamedList(library, L"Alps", year);
    const std::int32_t home = AddNamedList(library, L"Home");
    const std::int32_t inTrips = AddNamedList(library, L"Alps", trips);

    EXPECT_TRUE(library.FolderNameExists(L"My Collection"));
    // The root's name is matched without regard to case here, other folder names are not; blanks
    // around the name are ignored for both.
    EXPECT_TRUE(library.FolderNameExists(L" my collection "));
    EXPECT_TRUE(library.FolderNameExists(L"Trips "));
    EXPECT_FALSE(library.FolderNameExists(L"trips"));
    EXPECT_EQ(library.FolderNameId(L" 2014"), (Database_t::FolderIds_t{year}));
    EXPECT_EQ(library.FolderNameId(L"My Collection"), (Database_t::FolderIds_t{gcAllData}));
    // The lookup of ids is stricter than the existence test above: the root is found by its exact
    // spelling only.
    EXPECT_TRUE(library.FolderNameId(L"my collection").empty());
    EXPECT_EQ(library.FolderNameIdInFolder(L"2014", trips).Value(), year);
    EXPECT_FALSE(library.FolderNameExistsInFolder(L"2014 ", trips)) << "not trimmed";
    EXPECT_FALSE(library.FolderNameExistsInFolder(L"trips", gcAllData)) << "case-sensitive";
    // An unknown parent gives an unknown result instead of an error, so callers must test IsKnown
    // before taking the value. GetFolderPath below throws for the same id.
    EXPECT_FALSE(library.FolderNameIdInFolder(L"2014", 42).IsKnown());
    EXPECT_FALSE(library.FolderExists(42));

    EXPECT_EQ(library.GetFolderPath(gcAllData), L"My Collection");
    // The root's name appears in the root's own path only; paths of what lies below start at the
    // top-level folder.
    EXPECT_EQ(library.GetFolderPath(trips), L"Trips");
    EXPECT_EQ(library.GetFolderPath(year), L"Trips/2014");
    EXPECT_EQ(library.GetListPath(alps), L"Trips/2014/Alps");
    EXPECT_EQ(library.GetListPath(inTrips), L"Trips/Alps");
    EXPECT_EQ(Refusal([&] { library.GetFolderPath(42); }),
              L"OutOfRange: Tried to get nonexistent folder ID.");

    // The root's own path leads to the top-level items; the given item never counts.
    EXPECT_TRUE(library.ListPathExists(L"My Collection/Home", 99));
    // The second argument is the item to leave out of the search, so an item about to be renamed
    // does not clash with itself. No list has the id 99, so passing it leaves nothing out.
    EXPECT_FALSE(library.ListPathExists(L"My Collection/Home", home));
    // Leaving out the other "Alps" changes nothing, since the list in "2014" still has this path.
    EXPECT_TRUE(library.ListPathExists(L"Trips/2014/Alps", inTrips));
    EXPECT_FALSE(library.ListPathExists(L"Trips/2014/Alps", alps));
    EXPECT_FALSE(library.ListPathExists(L"2014/Alps", 99)) << "whole paths only";
    EXPECT_TRUE(library.FolderPathExists(L"My Collection/Trips", 99));
    EXPECT_FALSE(library.FolderPathExists(L"My Collection/Trips", trips));
    EXPECT_TRUE(library.FolderPathExists(L"Trips/2014", 99));
}

TEST_F(TreeTest, RenamingAListChecksItsPathNotItsName)
{
    const std::int32_t trips = AddNamedFolder(library, L"Trips");
    const std::int32_t alps = AddNamedList(library, L"Alps", trips);
    AddNamedList(library, L"Dolomites", trips);
    AddNamedList(library, L"Home");
    Settle(library);
    Heard();
    // Renaming to the present name is accepted, because the list itself is left out of the clash
    // test, and it still notifies: this is the first of the three events expected below.
    library.RenameList(alps, L"Alps", {});
    for (const wchar_t* clash : {L"Dolomites", L" Dolomites "})
        EXPECT_EQ(Refusal([&] { library.RenameList(alps, clash, {}); }),
                  L"Renamed a List to a name that was already in use.")
            << "judged as stored, trimmed";
    EXPECT_EQ(Refusal([&] { library.RenameList(42, L"Any", {}); }), L"Nonexistent list");
    // "Home" exists in the root, but here the path becomes "Trips/Home", which is free.
    library.RenameList(alps, L"Home", {});
    EXPECT_EQ(library.GetListPath(alps), L"Trips/Home");
    library.RenameList(alps, L"dolomites", {});
    EXPECT_EQ(NameOf(alps), L"dolomites") << "names differing in case are other paths";
    // The refused renames and the unknown id leave no event; the three heard are those of "Alps",
    // "Home" and "dolomites".
    EXPECT_EQ(Heard(), (Events_t{L"ListRenamed 0", L"ListRenamed 0", L"ListRenamed 0"}));
    const auto* renamed = dynamic_cast<const RenameList_t*>(library.UndoJournal().back());
    EXPECT_NE(renamed, nullptr);
    // A folder of the same path holds lists of the same paths.
    const std::int32_t twin = AddNamedFolder(library, L"Trips");
    // "Tatra" is alone in its folder, yet "Trips/Dolomites" already exists through the first
    // folder named "Trips". Paths are compared as text, not by folder id.
    const std::int32_t tatra = AddNamedList(library, L"Tatra", twin);
    EXPECT_EQ(Refusal([&] { library.RenameList(tatra, L"Dolomites", {}); }),
              L"Renamed a List to a name that was already in use.");
}

TEST_F(TreeTest, RenamingRetypesImportsAndLeavesTheUnlistedListAlone)
{
    // An empty given type leaves the choice to the library: the three import types fall back to
    // plain, the others keep theirs. A given type wins over that, as the last row shows.
    const struct
    {
        List_t::ListType_t before;
        glo::Optional_t<List_t::ListType_t> given;
        List_t::ListType_t after;
    } cases[] = {
        {List_t::eImported, {}, List_t::ePlain},
        {List_t::eReadFromSource, {}, List_t::ePlain},
        {List_t::eSingleImport, {}, List_t::ePlain},
        {List_t::eRecentPhotos, {}, List_t::eRecentPhotos},
        {List_t::eUserSmartList, {}, List_t::eUserSmartList},
        {List_t::eReadFromSource, List_t::eImported, List_t::eImported},
    };
    for (const auto& c : cases)
    {
        const std::int32_t id = library.AddList(List_t(odb::Name_t(L"Before"), c.before));
        // All these lists stay in the root, so the id in the new name keeps their paths apart and
        // no rename is refused for a clash.
        library.RenameList(id, L"After " + std::to_wstring(id), c.given);
        EXPECT_EQ(library.GetList(id)->ListType(), c.after) << c.before;
    }

    const std::int32_t unlisted = AddUnlisted();
    Settle(library);
    Heard();
    // This rename returns without an error, so a caller learns of the unchanged name only by
    // reading it back.
    library.RenameList(unlisted, L"Other", {});
    EXPECT_EQ(NameOf(unlisted), L"Unlisted Data");
    EXPECT_TRUE(library.IsUndoEmpty());
    EXPECT_TRUE(Heard().empty());
}

TEST_F(TreeTest, ARenamedListIsToldToTheSmartLists)
{
    const std::int32_t alps = AddNamedList(library, L"Alps");
    const ListCriteriaPtr_t byName(new ListNameCriteria_t(odb::Name_t(L"Alps"), library));
    library.AddUserSmartListWithIdAndCriteria(5, List_t::eUserSmartList, odb::Name_t(L"Smart"),
                                              gcAllData, -1, {byName}, true);
    library.RenameList(alps, L"Dolomites", {});
    // The library was handed a shared pointer, so the criterion held by the test is the one in the
    // smart list and shows the new name directly.
    EXPECT_EQ(byName->ListName(), L"Dolomites");
}

TEST_F(TreeTest, RenamingAFolderChecksTheListPathsBelowIt)
{
    // The paths before the renames are A/Alps, B/Dolomites, B/Sub/Alps, C/Dolomites and
    // D/Sub/Alps. Each rename to "B" below is judged by the list paths it would produce, not by
    // the folder name being taken.
    const std::int32_t a = AddNamedFolder(library, L"A");
    const std::int32_t b = AddNamedFolder(library, L"B");
    const std::int32_t c = AddNamedFolder(library, L"C");
    const std::int32_t d = AddNamedFolder(library, L"D");
    AddNamedList(library, L"Alps", a);
    AddNamedList(library, L"Dolomites", b);
    AddNamedList(library, L"Dolomites", c);
    AddNamedList(library, L"Alps", AddNamedFolder(library, L"Sub", b));
    AddNamedList(library, L"Alps", AddNamedFolder(library, L"Sub", d));
    Settle(library);
    Heard();

    // A/Alps becomes B/Alps, which no other list has, so two sibling folders may share the name.
    library.RenameFolder(a, L"B");
    EXPECT_EQ(library.GetFolder(a).Name().Str(), L"B") << "a sibling's name, other lists";
    const std::wstring clash = L"Renamed a List to a name that was already in use";
    // C/Dolomites would become B/Dolomites, which exists. The next call shows that the new name is
    // trimmed before paths are compared.
    EXPECT_EQ(Refusal([&] { library.RenameFolder(c, L"B"); }), clash);
    EXPECT_EQ(Refusal([&] { library.RenameFolder(c, L" B"); }), clash);
    // D holds no list directly; the clash is between D/Sub/Alps, renamed, and B/Sub/Alps, so the
    // whole subtree has to be walked.
    EXPECT_EQ(Refusal([&] { library.RenameFolder(d, L"B"); }), clash) << "a list in a sub-folder";
    EXPECT_EQ(Refusal([&] { library.RenameFolder(42, L"B"); }), L"Nonexistent folder");
    EXPECT_EQ(library.GetFolder(c).Name().Str(), L"C");
    EXPECT_EQ(Heard(), (Events_t{L"FolderRenamed " + std::to_wstring(a)}));
    EXPECT_NE(dynamic_cast<const RenameFolder_t*>(library.UndoJournal().back()), nullptr);
}

TEST_F(TreeTest, RenamingAFolderChecksAChainAHundredThousandDeepBelowIt)
{
    // Two chains of the same names below "X" and "Y", each ending in a list: renaming "Y" to
    // "X" gives every folder below it the path of one below "X".
    constexpr std::int32_t depth = 100000;
    for (const wchar_t* leaf : {L"Leaf", L"Other"})
    {
        ListRecords_t file;
        file.FolderChain(0, depth, L"X", 0, L"Leaf");
        file.FolderChain(depth, depth, L"Y", 1, leaf);
        file.ReadInto(library);
        const bool clash = std::wstring(leaf) == L"Leaf";
        // The depth doubles as an id: the first chain takes the ids from 0 to depth - 1, so the
        // second chain's top folder "Y" has the id depth.
        EXPECT_EQ(Refusal([&] { library.RenameFolder(depth, L"X"); }),
                  clash ? L"Renamed a List to a name that was already in use" : L"")
            << leaf;
        // Valid in both rounds: after the refusal the folder is still "Y", and after the accepted
        // rename the chains share their folder names but end in different lists.
        EXPECT_TRUE(library.FolderMoveIsValid(depth, gcAllData));
    }
}

// A chain of `depth` folders read from the data file, ids 0 up, each the one child folder of
// the one before and holding a plain list "L" whose id is its folder's; the levels `shared`
// picks are named "New Folder", the others "F<level>".
void ReadChain(Database_t& library, std::int32_t depth, bool (*shared)(std::int32_t))
{
    ListRecords_t file;
    for (std::int32_t level = 0; level < depth; ++level)
    {
        // With two levels in three shared, level 5 is a "New Folder" inside 4 and level 6 is "F6"
        // inside 5. Level 0 has the root as its parent.
        Folder_t folder(odb::Name_t(shared(level) ? L"New Folder" : L"F" + std::to_wstring(level)),
                        level == 0 ? gcAllData : level - 1, Folder_t::eFolder);
        // The link has to be written from both ends, the parent id above and the child entry here.
        // The deepest level gets no child folder, as its id plus one does not exist.
        if (level + 1 < depth)
            folder.AddChild(ItemId_t::Folder(level + 1));
        folder.AddChild(ItemId_t::List(level));
        file.Folder(level, folder);
        file.List(level, L"L", level);
    }
    file.ReadInto(library);
}

TEST_F(TreeTest, PathChecksInAChainAHundredThousandDeepOfOneNameLookAlongThePathOnly)
{
    // Each check looks at a few folders and lists per level of the path; building the path
    // of every folder of the name would take the folders of that name times the depth, which
    // the bound tells at any depth.
    const struct
    {
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        const char* name;
        bool (*shared)(std::int32_t);
        std::int32_t depth;
    } chains[] = {
        {"every level", [](std::int32_t) { return true; }, 100000},
        {"two levels in three", [](std::int32_t level) { return level % 3 != 0; }, 10000},
    };
    for (const auto& chain : chains)
    {
        SCOPED_TRACE(chain.name);
        const std::int32_t depth = chain.depth;
        // For the second chain the bound is 40000 steps. Building the path of each of its 6666
        // folders named "New Folder", on average about 5000 levels deep, would take some 33
        // million.
        const std::uint64_t bound = 4 * static_cast<std::uint64_t>(depth);
        ReadChain(library, depth, chain.shared);
        const std::int32_t deepest = depth - 1;
        // TreeSteps is a running total, so the cost of one call is the difference around it. The
        // call must return normally, or the second reading is not reached.
        const auto cost = [&](const std::function<void()>& check)
        {
            const std::uint64_t before = library.TreeSteps();
            check();
            return library.TreeSteps() - before;
        };
        // These two renames also prepare the move below: in the second chain levels 0 and 9999 are
        // divisible by three and start as "F0" and "F9999". Only once both are "New Folder" would
        // moving the deepest into the root give "New Folder/L" twice.
        EXPECT_LE(cost([&] { library.RenameFolder(0, L"New Folder"); }), bound);
        EXPECT_LE(cost([&] { library.RenameFolder(deepest, L"New Folder"); }), bound);
        EXPECT_EQ(library.GetFolder(deepest).Name().Str(), L"New Folder");
        // Starting from true makes the later EXPECT_FALSE depend on the answer of the call.
        bool valid = true;
        EXPECT_LE(cost([&] { valid = library.FolderMoveIsValid(deepest, gcAllData); }), bound);
        EXPECT_FALSE(valid) << "its list would take the path of the top folder's";

        // A list "L" moved into the deepest folder clashes with the one there and is renamed;
        // renamed back, it would take that one's path.
        const std::int32_t moved = AddNamedList(library, L"L");
        EXPECT_LE(cost([&] { valid = library.ListMoveIsValid(moved, deepest); }), bound);
        EXPECT_FALSE(valid);
        // The move is carried out although the test for it said no: the list is renamed instead,
        // and numbering for such a clash starts at 2, hence "L 2".
        EXPECT_LE(cost([&] { library.MoveListToIndexInFolder(moved, deepest, -1); }), bound);
        EXPECT_EQ(library.GetList(moved)->ParentFolderId(), deepest);
        EXPECT_EQ(NameOf(moved), L"L 2");
        EXPECT_LE(cost(
                      [&]
                      {
                          // Refusal catches the error inside the measured call, so the steps of a
                          // refused rename can be counted too.
                          EXPECT_EQ(Refusal([&] { library.RenameList(moved, L"L", {}); }),
                                    L"Renamed a List to a name that was already in use.");
                      }),
                  bound);
    }
}

// A trip folder "Alps" holds a hub, and the hub holds one day list with the routes, so a rename of
// the trip has to reach its days through a folder in between.
class TripRenameTest : public TreeTest
{
protected:
    TripRenameTest()
    {
        // "Dolomites - Day 2" goes into the database only, not into the day: it occupies the name
        // that "Alps - Day 2" would get when the trip is renamed to "Dolomites".
        for (const wchar_t* name : {L"Alps - Day 1", L"Day 1", L"Alps - Day 2",
                                    L"Dolomites - Day 2", L"Morning Alps - Day 3"})
            geographic.rte_insert_noAutoname(
                Named(name), odb::test::Through(geographic, {Key(L"A"), Key(L"B")}));
        geographic.transaction_complete();
        trip = AddNamedFolder(library, L"Alps", gcAllData, Folder_t::eTrip);
        const std::int32_t hub = AddNamedFolder(library, L"Hub", trip, Folder_t::eHub);
        day = library.AddList(
            TripDayList_t(odb::Name_t(L"Alps - Day 1"), odb::Name_t(L"Alps"), 1, {}, 1));
        // AddList puts a list into the root, so the day has to be moved into the hub afterwards.
        library.MoveListToIndexInFolder(day, hub, -1);
        for (const wchar_t* name :
             {L"Alps - Day 1", L"Day 1", L"Alps - Day 2", L"Morning Alps - Day 3"})
            library.AddRouteToList(Named(name), day);
        // Without this the setup's own changes would still be in the undo journal when a test
        // calls Undo.
        Settle(library);
    }

    // A set makes the comparison independent of the database's order and makes count() answer 0 or
    // 1.
    std::set<std::wstring> Routes(const odb::Database_t& db) const
    {
        std::set<std::wstring> names;
        for (auto route = db.rte_begin(); route != db.rte_end(); ++route)
            names.insert(route->first.Name());
        return names;
    }

    std::int32_t trip = 0;
    std::int32_t day = 0;
};

TEST_F(TripRenameTest, ATripFolderRenamesTheRoutesOfItsDaysUnlessTaken)
{
    // The trip name is replaced wherever it stands: "Alps - Day 1" and "Morning Alps - Day 3"
    // change, "Day 1" does not contain it and stays. "Alps - Day 2" keeps its name because the new
    // one is taken; the rename of the folder still goes through.
    library.RenameFolder(trip, L"Dolomites");
    EXPECT_EQ(Routes(geographic),
              (std::set<std::wstring>{L"AB", L"CD", L"Dolomites - Day 1", L"Day 1", L"Alps - Day 2",
                                      L"Dolomites - Day 2", L"Morning Dolomites - Day 3"}));
    EXPECT_EQ(library.GetFolder(trip).Name().Str(), L"Dolomites");

    // Undone, the routes take their names back with the folder.
    library.TransactionComplete();
    // The transaction is closed first, so one Undo takes back the folder's name and the routes'
    // names together.
    library.Undo();
    EXPECT_EQ(library.GetFolder(trip).Name().Str(), L"Alps");
    EXPECT_EQ(Routes(geographic).count(L"Alps - Day 1"), 1u);
    EXPECT_EQ(Routes(geographic).count(L"Morning Alps - Day 3"), 1u);
}

TEST_F(TripRenameTest, TheRoutesAreRenamedInTheDatabaseGivenAndOnlyForTripFolders)
{
    odb::Database_t store(odb::Name_t(L"Store"), 32);
    FillGeographic(store);
    // The second database gets a route of the same name as the library's own, so it shows which of
    // the two the rename works on.
    store.rte_insert_noAutoname(Named(L"Alps - Day 1"), odb::test::Through(store, {Key(L"A")}));
    library.RenameFolder(trip, L"Dolomites", store);
    EXPECT_EQ(Routes(store).count(L"Dolomites - Day 1"), 1u);
    EXPECT_EQ(Routes(geographic).count(L"Alps - Day 1"), 1u) << "the library's own is untouched";

    // This call restores the folder's name alone; route names come back through the undo of the
    // whole transaction, as in the test above.
    library.UndoRenameFolder(trip, L"Alps");
    EXPECT_EQ(Routes(store).count(L"Dolomites - Day 1"), 1u) << "undo's rename renames no route";

    const std::int32_t plain = AddNamedFolder(library, L"Alps");
    // The day with its matching routes moves into a folder also named "Alps", so the folder type
    // is the one thing left that can keep the routes from being renamed.
    library.MoveListToIndexInFolder(day, plain, -1);
    library.RenameFolder(plain, L"Dolomites");
    EXPECT_EQ(Routes(geographic).count(L"Alps - Day 1"), 1u);
}

TEST_F(TreeTest, ListsComeBackUnderTheirIdsWithTheirContents)
{
    const std::int32_t trips = AddNamedFolder(library, L"Trips");
    const std::int32_t first = AddNamedList(library, L"First", trips);
    Settle(library);
    Heard();
    List_t back(odb::Name_t(L"Back"), List_t::eImported);
    // The folder comes from the list's own parent id, and the 0 passed below is the index in that
    // folder, which puts list 6 before "First".
    back.ParentFolderId(trips);
    library.AddListWithIdAndKeys(6, back, 0, {Key(L"A")}, {Named(L"AB")}, {TrackKey(L"Walk")},
                                 {Kml(L"Map")}, {Jnx(L"Raster")});
    EXPECT_EQ(ChildrenOf(trips), (Children_t{L"l6", L"l" + std::to_wstring(first)}));
    EXPECT_EQ(library.GetList(6)->ListType(), List_t::eImported);
    EXPECT_EQ(library.GetList(6)->ParentFolderId(), trips);
    // The list is announced before its members, so an observer already knows the list when it
    // hears of a waypoint or route in it. The kinds follow in the order of the parameters.
    EXPECT_EQ(Heard(), (Events_t{L"ListAdded 6", L"WaypointAdded A 6", L"RouteAdded AB 6",
                                 L"TrackAdded Walk 6", L"KmlOverlayDataAdded Map 6",
                                 L"JnxOverlayDataAdded Raster 6"}));

    const UserSmartList_t smart(odb::Name_t(L"Smart"), List_t::eUserSmartList, {}, true);
    // An index of -1 appends. Parent id and type are taken from the given list, but not its class,
    // so a smart list needs AddUserSmartListWithIdAndCriteria to come back as one.
    library.AddListWithIdAndKeys(7, smart, -1, {}, {}, {}, {}, {});
    const List_t& plain = *library.GetList(7);
    EXPECT_EQ(typeid(plain), typeid(List_t)) << "a plain list of its type";
    EXPECT_EQ(ChildrenOf(gcAllData).back(), L"l7");

    List_t lost(odb::Name_t(L"Lost"), List_t::ePlain);
    lost.ParentFolderId(42);
    // Id 8 is unused and parent 42 does not exist, so the parent is the sole reason for this
    // refusal; the next one uses a valid parent with a taken id.
    EXPECT_EQ(Refusal([&] { library.AddListWithIdAndKeys(8, lost, 0, {}, {}, {}, {}, {}); }),
              L"Tried to add a list to an unknown parent ID.");
    EXPECT_EQ(Refusal([&] { library.AddListWithIdAndKeys(6, back, 0, {}, {}, {}, {}, {}); }),
              L"List ID already exists.");
    EXPECT_EQ(Refusal(
                  [&]
                  {
                      library.AddUserSmartListWithIdAndCriteria(
                          6, List_t::eUserSmartList, odb::Name_t(L"S"), gcAllData, 0, {}, true);
                  }),
              L"List ID already exists.");
    EXPECT_EQ(Refusal(
                  [&]
                  {
                      library.AddUserSmartListWithIdAndCriteria(8, List_t::eUserSmartList,
                                                                odb::Name_t(L"S"), 42, 0, {}, true);
                  }),
              L"Tried to add a smart list to an unknown parent ID.");
    // Two calls with this id were refused for their parent, and neither left a list behind, so the
    // id can be used right after.
    EXPECT_FALSE(library.ListExists(8));

    // Other smart types than the user's own are accepted here. Index 1 puts the list between 6 and
    // "First", and the false flag is kept, unlike with AddList.
    library.AddUserSmartListWithIdAndCriteria(8, List_t::eRecentDownloads, odb::Name_t(L"Recent"),
                                              trips, 1, {}, false);
    EXPECT_EQ(library.GetList(8)->ParentFolderId(), trips);
    EXPECT_EQ(ChildrenOf(trips)[1], L"l8");
    EXPECT_FALSE(library.GetUserSmartListMatchAllCriteria(8));
}

TEST_F(TreeTest, FoldersGoIntoTheRootOrBackUnderTheirIds)
{
    // The parent id 42 does not exist, yet this form of AddFolder raises no error, because it
    // ignores the parent and uses the root. The form with an id and an index, used below, follows
    // the parent id and refuses an unknown one.
    Folder_t given(odb::Name_t(L"Trip"), 42, Folder_t::eTrip);
    given.TripData(TripData_t());
    const std::int32_t id = library.AddFolder(given);
    EXPECT_EQ(library.GetFolder(id).ParentFolderId(), gcAllData) << "it lies in the root";
    EXPECT_TRUE(library.GetFolder(id).TripData().IsKnown());
    EXPECT_NE(dynamic_cast<const AddFolder_t*>(library.UndoJournal().back()), nullptr);

    Folder_t back(odb::Name_t(L"Back"), id, Folder_t::eHub);
    library.AddFolder(5, back, 0);
    EXPECT_EQ(library.OrderedChildren(id)[0], ItemId_t::Folder(5));
    EXPECT_EQ(Refusal([&] { library.AddFolder(5, back, 0); }), L"Folder ID already exists.");
    back.ParentFolderId(42);
    // Id 6 is free, so the unknown parent alone causes the refusal.
    EXPECT_EQ(Refusal([&] { library.AddFolder(6, back, 0); }),
              L"Tried to add a folder to an unknown parent ID.");
    // The events were not cleared earlier in this test, so the list covers all of it: two
    // additions, and nothing for the two refusals.
    EXPECT_EQ(Heard(), (Events_t{L"FolderAdded 0", L"FolderAdded 5"}));
}

TEST_F(TreeTest, CleanUpPathConflictsRenamesTheFirstOfClashingLists)
{
    // Additions do not check paths: two folders named Trips with a list Alps each, and three
    // lists Trips/Alps.
    const std::int32_t one = AddNamedFolder(library, L"Trips");
    const std::int32_t two = AddNamedFolder(library, L"Trips");
    // Lists put back under an id keep their name even when the path is taken, which is how the
    // clashing state is built.
    const auto putBack = [&](std::int32_t id, std::int32_t folder)
    {
        List_t list(odb::Name_t(L"Alps"), List_t::ePlain);
        list.ParentFolderId(folder);
        library.AddListWithIdAndKeys(id, list, -1, {}, {}, {}, {}, {});
    };
    putBack(0, one);
    putBack(1, two);
    putBack(2, one);
    AddNamedList(library, L"Alps 2");
    AddNamedList(library, L"Other");
    Settle(library);
    Heard();
    library.CleanUpPathConflicts();
    // The first two of the three lists with the path Trips/Alps are renamed and the last keeps its
    // name. Numbering starts at 2 but skips "Alps 2", although that list lies in the root under
    // another path: names count across the whole library here. The result is "Alps 3" and then
    // "Alps 4".
    EXPECT_EQ(NameOf(0), L"Alps 3");
    EXPECT_EQ(NameOf(1), L"Alps 4");
    EXPECT_EQ(NameOf(2), L"Alps");
    EXPECT_EQ(NameOf(3), L"Alps 2");
    EXPECT_EQ(Heard(), (Events_t{L"ListRenamed 0", L"ListRenamed 1"}));
    library.CleanUpPathConflicts();
    EXPECT_EQ(NameOf(2), L"Alps") << "nothing clashes any more";
}

TEST_F(TreeTest, TheCriteriaOfSmartListsAsAWhole)
{
    const ListCriteriaPtr_t week(new ListRelDateCriteria_t(library));
    library.AddUserSmartListWithIdAndCriteria(0, List_t::eUserSmartList, odb::Name_t(L"Smart"),
                                              gcAllData, -1, {week}, true);
    const std::int32_t downloads =
        library.AddList(List_t(odb::Name_t(L"Recently Downloaded"), List_t::eRecentDownloads));
    const std::int32_t unlisted = AddUnlisted();
    const std::int32_t plain = AddNamedList(library, L"Plain");
    Heard();
    ASSERT_EQ(library.GetListCriterias(0).size(), 1u);
    EXPECT_EQ(library.GetListCriterias(0)[0].Get(), week.Get());
    const std::wstring notSmart = L"List was not a user smart list.";
    // Recent downloads and unlisted data are also held as UserSmartList_t, yet reading goes by the
    // list type and refuses them. Updating, below, accepts them and refuses only the plain and the
    // unknown list.
    for (const std::int32_t id : {downloads, unlisted, plain})
        EXPECT_EQ(Refusal([&] { library.GetListCriterias(id); }), notSmart) << id;
    EXPECT_EQ(Refusal([&] { library.GetListCriterias(42); }), L"List does not exist.");
    EXPECT_EQ(Refusal([&] { library.UpdateListCriterias(plain, {}, true); }), notSmart);
    EXPECT_EQ(Refusal([&] { library.UpdateListCriterias(42, {}, true); }), L"List does not exist.");

    const ListCriteriaPtr_t other(new ListUnlistedCriteria_t(library));
    for (const std::int32_t id : {downloads, unlisted})
        library.UpdateListCriterias(id, {other}, false);
    // The reference is kept across the next update and read again after it, so this relies on the
    // criteria being replaced in place and not on a new list object.
    const auto& smart = dynamic_cast<const UserSmartList_t&>(*library.GetList(unlisted));
    ASSERT_EQ(smart.Criteria().size(), 1u);
    EXPECT_EQ(smart.Criteria()[0].Get(), other.Get());
    EXPECT_FALSE(smart.MatchAll());
    // Two empty arguments with different meanings: the first clears the criteria, the second is an
    // unknown flag and leaves match-all as it was.
    library.UpdateListCriterias(unlisted, {}, {});
    EXPECT_FALSE(smart.MatchAll()) << "kept without a flag";
    const auto* recorded = dynamic_cast<const UpdateListCriterias_t*>(library.UndoJournal().back());
    ASSERT_NE(recorded, nullptr);
    // The size is asserted first, because indexing an empty vector would be undefined.
    ASSERT_EQ(recorded->Criteria().size(), 1u);
    EXPECT_EQ(recorded->Criteria()[0].Get(), other.Get()) << "the criteria before";
    EXPECT_TRUE(Heard().empty()) << "criteria changes notify nothing";
}

// A small adventure: one track in its own database, nothing on disk.
class DeviceAdventureTest : public TreeTest
{
protected:
    // Runs after the base fixture, so library and observer are already connected; the adventure's
    // own database is separate from the library's geographic one.
    DeviceAdventureTest()
    {
        adventure.Database().trk_insert(TrackKey(L"Ridge"),
                                        odb::test::Along({At(0, 0), At(10, 10)}));
    }
    adv::Adventure_t adventure{"dev-1", L"/nonexistent/dev-1.adb"};
};

TEST_F(DeviceAdventureTest, TheListOwnsACopyOfTheAdventure)
{
    const DeviceAdventureList_t titled(adventure);
    EXPECT_EQ(titled.Name().Str(), adventure.Title());
    EXPECT_EQ(titled.ListType(), List_t::eDeviceAdventure);
    const DeviceAdventureList_t named(odb::Name_t(L"On the unit"), adventure);
    EXPECT_EQ(named.Name().Str(), L"On the unit");
    // A different address with the same id and track count shows a copy rather than a reference to
    // the fixture's adventure.
    for (const DeviceAdventureList_t* list : {&titled, &named})
    {
        EXPECT_NE(&list->Adventure(), &adventure);
        EXPECT_EQ(list->Adventure().Id(), "dev-1");
        EXPECT_EQ(list->Adventure().Database().trk_size(), 1u);
    }
    // The original now has two tracks and the list still one, so the track database was copied too
    // and not shared.
    adventure.Database().trk_insert(TrackKey(L"Later"), odb::test::Along({At(5, 5)}));
    EXPECT_EQ(named.Adventure().Database().trk_size(), 1u);
    // Copying a list copies its adventure again, so neither list depends on the lifetime of the
    // other.
    const DeviceAdventureList_t copy(named);
    EXPECT_NE(&copy.Adventure(), &named.Adventure());
    EXPECT_EQ(copy.Adventure().Database().trk_size(), 1u);
}

TEST_F(DeviceAdventureTest, DeviceAdventureListsAreAppendedUnderUniqueNames)
{
    AddNamedList(library, L"Ridge");
    const std::int32_t unlisted = AddUnlisted();
    Heard();
    // "Ridge" is held by the plain list, so numbering from 1 gives "Ridge 1" here and "Ridge 2"
    // for the next call; "Valley" is free and stays as given.
    const std::int32_t id = library.AddUniqueNewDeviceAdventureList(L"Ridge", adventure);
    library.AddUniquelyNamedDeviceAdventureListWithId(9, L"Ridge", adventure);
    library.AddUniquelyNamedDeviceAdventureListWithId(10, L"Valley", adventure);
    EXPECT_EQ(NameOf(id), L"Ridge 1");
    EXPECT_EQ(NameOf(9), L"Ridge 2");
    EXPECT_EQ(NameOf(10), L"Valley");
    for (const std::int32_t list : {id, 9, 10})
    {
        const auto& device = dynamic_cast<const DeviceAdventureList_t&>(*library.GetList(list));
        EXPECT_EQ(device.Adventure().Database().trk_size(), 1u);
        EXPECT_EQ(device.ParentFolderId(), gcAllData);
    }
    // Unlike AddList, these calls append behind the unlisted list (l1), in the order they were
    // made.
    EXPECT_EQ(ChildrenOf(gcAllData), (Children_t{L"l0", L"l" + std::to_wstring(unlisted),
                                                 L"l" + std::to_wstring(id), L"l9", L"l10"}));
    EXPECT_EQ(Heard(), (Events_t{L"ListAdded 2", L"ListAdded 9", L"ListAdded 10"}));
    // "X" is unused, so the refusal can come only from id 9, which is taken.
    EXPECT_EQ(
        Refusal([&] { library.AddUniquelyNamedDeviceAdventureListWithId(9, L"X", adventure); }),
        L"List ID already exists.");
    EXPECT_EQ(Refusal([&] { library.AddUniquelyNamedDumbListWithId(9, L"X"); }),
              L"List ID already exists.");
}
} // namespace
