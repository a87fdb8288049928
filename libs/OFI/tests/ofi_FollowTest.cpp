// The library following its geographic database: key changes, erases and their undo, trip
// days losing routes, the one bulk notification, and the smart lists judging what a
// transaction changed.
#include "OFI/ofi_Database.h"

#include "ODB/database/odb_UndoActions.h"
#include "OFI/ofi_Error.h"
#include "OFI/ofi_ListDataCriteria.h"
#include "OFI/ofi_TripDayList.h"
#include "OFI/ofi_UndoActions.h"
#include "OFI/ofi_UserSmartList.h"
#include "OFI/tests/ofi_TestLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using namespace ofi;
using namespace ofi::test;
using Events_t = std::vector<std::wstring>;

// The library notifications and the geographic ones passed on.
class FollowObserver_t : public ListObserver_t
{
public:
    void wpt_change_key(const odb::WaypointId_t& oldKey, const odb::WaypointId_t& newKey) override
    {
        events.push_back(L"wpt_change_key " + oldKey.Name() + L" " + newKey.Name());
    }
    void wpt_erase(const odb::WaypointId_t& key) override
    {
        events.push_back(L"wpt_erase " + key.Name());
    }
    void rte_erase(const odb::RouteId_t& key) override
    {
        events.push_back(L"rte_erase " + key.Name());
    }
    // Only the number of routes is kept, which tells one call for two routes from two calls for
    // one each.
    void bulk_erase(const std::set<odb::WaypointId_t>&, const std::set<odb::RouteId_t>& routes,
                    const std::set<odb::TrackId_t>&, const std::set<odb::KmlOverlayDataId_t>&,
                    const std::set<odb::JnxOverlayDataId_t>&,
                    const std::set<odb::KmlGroundOverlayId_t>&) override
    {
        events.push_back(L"bulk_erase " + std::to_wstring(routes.size()));
    }
    void transaction_complete(const odb::TableChanges_t&) override
    {
        events.push_back(L"transaction_complete");
    }
};

// Throws on the bulk notifications.
class ThrowingObserver_t : public Observer_t
{
public:
    void bulk_erase(const std::set<odb::WaypointId_t>&, const std::set<odb::RouteId_t>&,
                    const std::set<odb::TrackId_t>&, const std::set<odb::KmlOverlayDataId_t>&,
                    const std::set<odb::JnxOverlayDataId_t>&,
                    const std::set<odb::KmlGroundOverlayId_t>&) override
    {
        throw std::runtime_error("observer");
    }
    void BulkRemove(const std::set<odb::WaypointId_t>&, const std::set<odb::RouteId_t>&,
                    const std::set<odb::TrackId_t>&, const std::set<odb::KmlOverlayDataId_t>&,
                    const std::set<odb::JnxOverlayDataId_t>&, const std::int32_t&) override
    {
        throw std::runtime_error("observer");
    }
};

// A smart list of type 3 wanting waypoints of the symbol, or of any other symbol.
ListCriterias_t SymbolIs(odb::Symbol_t symbol, Comparison_t comparison = eIs)
{
    return {ListCriteriaPtr_t(new ListWptSymbolCriteria_t(symbol, comparison))};
}

// The geographic database is a base class, so it is built before the library that refers to it and
// destroyed after it. Waypoint A starts in two lists, Hike and Alps, so that a change which
// reaches only one of them shows.
class FollowTest : public ::testing::Test, protected FilledGeographic_t
{
protected:
    FollowTest()
    {
        hike = AddNamedList(library, L"Hike");
        alps = AddNamedList(library, L"Alps");
        library.AddWaypointToList(Key(L"A"), hike);
        library.AddWaypointToList(Key(L"A"), alps);
        Settle(library);
        library.Attach(observer);
    }
    // The observer is declared after the library and so destroyed first; it has to be detached
    // before that.
    ~FollowTest() override { library.Detach(observer); }

    // Hands over the events by swapping them out, so each call tells what came since the one
    // before. Several tests call it just to forget what has happened so far.
    Events_t Heard()
    {
        Events_t heard;
        heard.swap(observer.events);
        return heard;
    }
    std::set<std::wstring> WaypointsOf(std::int32_t list) const
    {
        RouteIds_t routes;
        WaypointIds_t waypoints;
        TrackIds_t tracks;
        KmlOverlayIds_t kml;
        JnxOverlayIds_t jnx;
        library.GetListContents(list, routes, waypoints, tracks, kml, jnx);
        return odb::test::Names(waypoints);
    }
    std::int32_t AddSmart(odb::Symbol_t symbol, Comparison_t comparison = eIs)
    {
        const std::int32_t id =
            library.AddList(List_t(odb::Name_t(L"Smart"), List_t::eUserSmartList));
        library.UpdateListCriterias(id, SymbolIs(symbol, comparison), true);
        Settle(library);
        Heard();
        return id;
    }
    // The first route put into a day becomes the day's own route; one added later is secondary.
    std::int32_t AddDay(const odb::RouteId_t& route)
    {
        const std::int32_t id =
            library.AddList(TripDayList_t(odb::Name_t(L"Day 1"), odb::Name_t(L"Alps"), 1, {}, 1));
        library.AddRouteToList(route, id);
        return id;
    }
    const TripDayList_t& Day(std::int32_t id) const
    {
        return dynamic_cast<const TripDayList_t&>(*library.GetList(id));
    }
    // Starts from a copy of the stored record, so the symbol is the one difference. The key must
    // be in the database.
    odb::Waypoint_t WithSymbol(const odb::WaypointId_t& key, odb::Symbol_t symbol) const
    {
        odb::Waypoint_t waypoint(geographic.wpt_find(key)->second);
        waypoint.Symbol(symbol);
        return waypoint;
    }

    Database_t library{geographic};
    FollowObserver_t observer;
    std::int32_t hike = 0;
    std::int32_t alps = 0;
};

TEST_F(FollowTest, ARenamedWaypointStaysInBothListsUnderItsNewKey)
{
    geographic.wpt_change_key(Key(L"A"), Key(L"Z"));
    library.TransactionComplete();
    EXPECT_EQ(WaypointsOf(hike), (std::set<std::wstring>{L"Z"}));
    EXPECT_EQ(WaypointsOf(alps), (std::set<std::wstring>{L"Z"}));
    const Events_t heard = Heard();
    EXPECT_NE(std::find(heard.begin(), heard.end(), L"wpt_change_key A Z"), heard.end());
}

TEST_F(FollowTest, AnErasedWaypointComesBackIntoBothListsOnUndo)
{
    geographic.wpt_erase(Key(L"A"));
    // The memberships lost were recorded first, the erase last: undo brings the record back
    // before it puts it back into its lists.
    EXPECT_NE(dynamic_cast<const odb::WptErase_t*>(library.UndoJournal().back()), nullptr);
    // Completing closes the transaction, so the one Undo below takes back the erase together with
    // both memberships.
    library.TransactionComplete();
    EXPECT_TRUE(WaypointsOf(hike).empty());
    library.Undo();
    EXPECT_NE(geographic.wpt_find(Key(L"A")), geographic.wpt_end());
    EXPECT_EQ(WaypointsOf(hike), (std::set<std::wstring>{L"A"}));
    EXPECT_EQ(WaypointsOf(alps), (std::set<std::wstring>{L"A"}));
}

TEST_F(FollowTest, AWaypointOfType18FollowsKeyChangesAndErases)
{
    const odb::WaypointId_t map = Key(L"T18", odb::WaypointType_t::Type_t(18));
    const odb::WaypointId_t moved = Key(L"M18", odb::WaypointType_t::Type_t(18));
    library.AddWaypointToList(map, hike);
    Settle(library);
    Heard();
    geographic.wpt_change_key(map, moved);
    // No completion has run since the rename: key changes and erases reach the lists at once.
    EXPECT_EQ(WaypointsOf(hike), (std::set<std::wstring>{L"A", L"M18"}));
    geographic.wpt_erase(moved);
    EXPECT_EQ(WaypointsOf(hike), (std::set<std::wstring>{L"A"}));
    library.TransactionComplete();
    library.Undo();
    // One undo takes back both the erase and the rename, so the list holds T18 again, not M18.
    EXPECT_EQ(WaypointsOf(hike), (std::set<std::wstring>{L"A", L"T18"}));
}

TEST_F(FollowTest, ATripDayLosesItsRouteOnlyWhenItsOwnRouteIsErased)
{
    const std::int32_t day = AddDay(Named(L"AB"));
    library.AddRouteToList(Named(L"CD"), day);
    Settle(library);
    geographic.rte_erase(Named(L"CD"));
    library.TransactionComplete();
    ASSERT_TRUE(Day(day).RouteId().IsKnown());
    EXPECT_EQ(Day(day).RouteId().Value().Name(), L"AB") << "a secondary route went";
    // Putting CD back adds a route to a day that already has its own, and must not make CD the
    // day's route.
    library.Undo();
    EXPECT_EQ(Day(day).RouteId().Value().Name(), L"AB") << "undo keeps the day's route";

    geographic.rte_erase(Named(L"AB"));
    library.TransactionComplete();
    // CD is still in the day here but does not take the place of AB.
    EXPECT_FALSE(Day(day).RouteId().IsKnown());
    library.Undo();
    // Undo gives AB back its rank, not just its membership, although CD was in the day before it
    // this time.
    ASSERT_TRUE(Day(day).RouteId().IsKnown());
    EXPECT_EQ(Day(day).RouteId().Value().Name(), L"AB");
}

TEST_F(FollowTest, ARenamedRouteStaysTheDayRouteOfItsDayOnly)
{
    const std::int32_t day = AddDay(Named(L"AB"));
    library.AddRouteToList(Named(L"CD"), day);
    Settle(library);
    // Renaming the secondary route must leave the day's own route alone; a handler that set
    // RouteId on any rename in the list would turn AB into DC.
    geographic.rte_change_key_noAutoname(Named(L"CD"), Named(L"DC"));
    EXPECT_EQ(Day(day).RouteId().Value().Name(), L"AB");
    geographic.rte_change_key_noAutoname(Named(L"AB"), Named(L"BA"));
    EXPECT_EQ(Day(day).RouteId().Value().Name(), L"BA");
}

TEST_F(FollowTest, ABulkEraseIsPassedOnOnce)
{
    for (const wchar_t* name : {L"AB", L"CD"})
        library.AddRouteToList(Named(name), hike);
    Settle(library);
    Heard();
    geographic.bulk_erase({}, {Named(L"AB"), Named(L"CD")}, {}, {}, {});
    // The whole list of events is compared: no rte_erase for each route and no removal from Hike
    // comes with it.
    EXPECT_EQ(Heard(), (Events_t{L"bulk_erase 2"}));
    library.TransactionComplete();
    library.Undo();
    EXPECT_TRUE(library.KeyIsInList(Named(L"AB"), hike));
    EXPECT_TRUE(library.KeyIsInList(Named(L"CD"), hike));
}

TEST_F(FollowTest, AnObserverThrowingOnABulkNotificationLeavesTheLibraryNotifyingAndRecording)
{
    ThrowingObserver_t thrower;
    library.AddRouteToList(Named(L"AB"), hike);
    Settle(library);
    Heard();
    library.Attach(thrower);
    // The exception travels out through the geographic database to the caller. Whatever the
    // library switches off for the length of a bulk call has to be on again by then, or the checks
    // at the end fail.
    EXPECT_THROW(geographic.bulk_erase({}, {Named(L"AB")}, {}, {}, {}), std::runtime_error);
    EXPECT_THROW(library.BulkRemove({Key(L"A")}, {}, {}, {}, {}, alps), std::runtime_error);
    // Detached before the add below, and because thrower ends with this test while the library
    // lives on until the fixture goes.
    library.Detach(thrower);
    Heard();
    // Emptied so that the last entry checked below can come only from the add.
    library.UndoJournal().clear();
    library.AddWaypointToList(Key(L"B"), hike);
    EXPECT_EQ(Heard(), (Events_t{L"WaypointAdded B " + std::to_wstring(hike)}));
    EXPECT_NE(dynamic_cast<const AddWaypointToList_t*>(library.UndoJournal().back()), nullptr);
}

TEST_F(FollowTest, AThrowWhileASmartListLosesRecordsLeavesTheJournalRecording)
{
    // The bulk notification of what leaves reaches the observer while the journal is
    // detached.
    const std::int32_t smart = AddSmart(7);
    // A lacks symbol 7, so the list does not want it; it is put in by hand to give the cleaning
    // something to remove.
    library.AddWaypointToListNoRecord(Key(L"A"), smart);
    Settle(library);
    ThrowingObserver_t thrower;
    library.Attach(thrower);
    EXPECT_THROW(library.RemoveUnwantedFromAllSmartLists(), std::runtime_error);
    library.Detach(thrower);
    // The membership is gone even though the observer threw: the removal is not taken back.
    EXPECT_FALSE(library.KeyIsInList(Key(L"A"), smart));
    library.AddWaypointToList(Key(L"B"), hike);
    EXPECT_NE(dynamic_cast<const AddWaypointToList_t*>(library.UndoJournal().back()), nullptr);
}

TEST_F(FollowTest, ClearedOrFailedTransactionsLeaveNothingToJudge)
{
    // An update, then a clear of the kind, completes with a smart list to judge; and so does
    // the next transaction.
    const std::int32_t sevens = AddSmart(7);
    // B is noted as changed, then its record goes with the clear before the note is judged. The
    // completion has to cope with a key that is no longer in the database.
    geographic.wpt_update(Key(L"B"), WithSymbol(Key(L"B"), 7), true);
    geographic.ClearRoutesAndWaypoints();
    EXPECT_NO_THROW(library.TransactionComplete());
    EXPECT_TRUE(WaypointsOf(sevens).empty());
    odb::Waypoint_t seven(At(0, 0));
    seven.Symbol(7);
    geographic.wpt_insert(Key(L"S"), seven);
    EXPECT_NO_THROW(library.TransactionComplete());
    EXPECT_EQ(WaypointsOf(sevens), (std::set<std::wstring>{L"S"}));

    // A completion that fails forgets the records of its transaction too.
    const std::int32_t broken = 50;
    // A plain List_t added this way keeps the smart type without being a smart list, so judging a
    // record against it throws. AddList, by contrast, makes a working smart list from the same
    // kind of List_t, as the ones named All show.
    library.AddListWithIdAndKeys(broken, List_t(odb::Name_t(L"Old"), List_t::eUserSmartList), -1,
                                 {}, {}, {}, {}, {});
    geographic.wpt_insert(Key(L"A"), odb::Waypoint_t(At(0, 0)));
    EXPECT_THROW(library.TransactionComplete(), WrongListType_t);
    library.RemoveList(broken, false);
    // A smart list without criteria wants every waypoint, so it would take A if the failed
    // transaction had left it to be judged.
    const std::int32_t all = library.AddList(List_t(odb::Name_t(L"All"), List_t::eUserSmartList));
    library.TransactionComplete();
    EXPECT_TRUE(WaypointsOf(all).empty()) << "nothing kept from the failed transaction";

    // Clearing the library forgets them as well: the records are gone with it, and the next
    // completion judges only what came after.
    geographic.wpt_update(Key(L"A"), WithSymbol(Key(L"A"), 7), true);
    library.Clear();
    geographic.attach(library);
    const std::int32_t again = library.AddList(List_t(odb::Name_t(L"All"), List_t::eUserSmartList));
    geographic.wpt_insert(Key(L"N"), odb::Waypoint_t(At(0, 1)));
    EXPECT_NO_THROW(library.TransactionComplete());
    // The lists made before the clear are gone, and the ids kept in the fixture no longer name
    // them.
    EXPECT_EQ(library.ListCount(), 1u);
    EXPECT_EQ(WaypointsOf(again), (std::set<std::wstring>{L"N"}));
}

TEST_F(FollowTest, TheUnlistedDataListIsJudgedAfterTheOtherSmartLists)
{
    // On a fresh library the unlisted-data list takes the lowest id.
    odb::Database_t fresh(odb::Name_t(L"Fresh"), 32);
    Database_t own(fresh);
    const std::int32_t unlisted = own.GetUnlistedDataList();
    const std::int32_t sevens = own.AddList(List_t(odb::Name_t(L"Sevens"), List_t::eUserSmartList));
    own.UpdateListCriterias(sevens, SymbolIs(7), true);
    own.TransactionComplete();
    // The check needs the ids to run this way. Judged by rising id, S would meet the unlisted-data
    // list while no other list held it, be taken in, and end up in both lists.
    ASSERT_LT(unlisted, sevens);
    odb::Waypoint_t seven(At(0, 0));
    seven.Symbol(7);
    fresh.wpt_insert(Key(L"S"), seven);
    fresh.wpt_insert(Key(L"P"), odb::Waypoint_t(At(0, 1)));
    own.TransactionComplete();
    const auto holders = [&](const wchar_t* name)
    {
        Database_t::ListIds_t lists;
        own.GetListsWithWptId(Key(name), lists);
        return lists;
    };
    EXPECT_EQ(holders(L"S"), (Database_t::ListIds_t{sevens}));
    EXPECT_EQ(holders(L"P"), (Database_t::ListIds_t{unlisted}));

    // The refresh pass likewise.
    fresh.wpt_insert(Key(L"T"), seven);
    own.RefreshAllUserSmartLists();
    EXPECT_EQ(holders(L"T"), (Database_t::ListIds_t{sevens}));
    // The refresh did not complete the transaction that inserted T, so T is judged again here and
    // must stay where it is.
    own.TransactionComplete();
    EXPECT_EQ(holders(L"T"), (Database_t::ListIds_t{sevens}));
}

TEST_F(FollowTest, AMatchingUpdateJoinsTheSmartListAtTheEnd)
{
    const std::int32_t smart = AddSmart(7);
    geographic.wpt_update(Key(L"B"), WithSymbol(Key(L"B"), 7), true);
    EXPECT_TRUE(WaypointsOf(smart).empty()) << "judged when the transaction completes";
    library.TransactionComplete();
    EXPECT_EQ(WaypointsOf(smart), (std::set<std::wstring>{L"B"}));
    const Events_t heard = Heard();
    EXPECT_NE(std::find(heard.begin(), heard.end(), L"WaypointAdded B " + std::to_wstring(smart)),
              heard.end());
    // Undo brings the symbol back and the list follows; redo likewise.
    library.Undo();
    // No completion is called after the undo or the redo: the list has been judged by the time
    // they return.
    EXPECT_TRUE(WaypointsOf(smart).empty());
    library.Redo();
    EXPECT_EQ(WaypointsOf(smart), (std::set<std::wstring>{L"B"}));
}

TEST_F(FollowTest, ManyChangesOfARecordInOneTransactionAreJudgedByWhatTheDatabaseHoldsAtTheEnd)
{
    const odb::Symbol_t plain = geographic.wpt_find(Key(L"B"))->second.Symbol();
    ASSERT_NE(plain, 7);
    // The two lists want opposite things, so a surviving waypoint must be in exactly one of them,
    // and one judged by a passing state shows up in the wrong one.
    const std::int32_t sevens = AddSmart(7);
    const std::int32_t others = AddSmart(7, eIsNot);
    const struct
    {
        const char* name;
        // B's symbol before the transaction, then its updates in it.
        odb::Symbol_t from;
        std::vector<odb::Symbol_t> updates;
        // Then erased, or renamed to "Z", in the same transaction.
        bool erased, renamed;
    } cases[] = {
        {"7, then the default", plain, {7, plain}, false, false},
        {"the default, then 7", 7, {plain, 7}, false, false},
        {"a third update", plain, {7, plain, 7}, false, false},
        {"7, then renamed", plain, {7}, false, true},
        {"the default, then erased", 7, {plain}, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The start symbol is set in a transaction of its own, so the undo at the end of a row
        // leaves it in place. The next row sets its own start and does not rely on it.
        geographic.wpt_update(Key(L"B"), WithSymbol(Key(L"B"), c.from), true);
        library.TransactionComplete();
        // In the first row the symbol goes from the default to 7 and back. Judged at each update,
        // B would join sevens and have to leave again; judged at the end, it belongs in others
        // alone.
        for (const odb::Symbol_t symbol : c.updates)
            geographic.wpt_update(Key(L"B"), WithSymbol(Key(L"B"), symbol), true);
        if (c.renamed)
            geographic.wpt_change_key(Key(L"B"), Key(L"Z"));
        if (c.erased)
            geographic.wpt_erase(Key(L"B"));
        library.TransactionComplete();
        const std::wstring name = c.renamed ? L"Z" : L"B";
        // The last update decides, so a row needs at least one. In the renamed row the updates
        // were made under B but the result is looked up under Z; in the erased row both counts
        // must be 0.
        const bool seven = !c.erased && c.updates.back() == 7;
        EXPECT_EQ(WaypointsOf(sevens).count(name), seven ? 1u : 0u);
        EXPECT_EQ(WaypointsOf(others).count(name), !c.erased && !seven ? 1u : 0u);
        // The next row starts from B again.
        library.Undo();
    }
}

TEST_F(FollowTest, WhatAMembershipChangeKeepsIsJudgedAtTheEnd)
{
    const std::int32_t all = library.AddList(List_t(odb::Name_t(L"All"), List_t::eUserSmartList));
    Settle(library);
    // Neither call changes a waypoint record. Putting B into a list, and adding a list that holds
    // C, are enough for the two to be judged, while A, untouched since the list All was made,
    // stays out of it.
    library.AddWaypointToList(Key(L"B"), hike);
    library.AddListWithIdAndKeys(40, List_t(odb::Name_t(L"Back"), List_t::ePlain), -1, {Key(L"C")},
                                 {}, {}, {}, {});
    library.TransactionComplete();
    EXPECT_EQ(WaypointsOf(all), (std::set<std::wstring>{L"B", L"C"}))
        << "an empty smart list wants all but judges only what the transaction kept";
}

TEST_F(FollowTest, ACompletionDuringANotificationDoesNothing)
{
    struct Completer_t : public Observer_t
    {
        // Asks for a completion from inside a notification, while RenameList is still running.
        void ListRenamed(std::int32_t) override { geographic->transaction_complete(); }
        odb::Database_t* geographic = nullptr;
    } completer;
    completer.geographic = &geographic;
    const std::int32_t smart = AddSmart(7);
    geographic.wpt_update(Key(L"B"), WithSymbol(Key(L"B"), 7), true);
    library.Attach(completer);
    library.RenameList(hike, L"Walks", {});
    library.Detach(completer);
    // B is still waiting: the inner call neither judged it nor passed transaction_complete on, and
    // the later completion finds it.
    EXPECT_TRUE(WaypointsOf(smart).empty());
    EXPECT_EQ(Heard(), (Events_t{L"ListRenamed " + std::to_wstring(hike)}));
    library.TransactionComplete();
    EXPECT_EQ(WaypointsOf(smart), (std::set<std::wstring>{L"B"}));
}

TEST_F(FollowTest, RefreshAndCleaningFollowTheListTypes)
{
    const std::int32_t smart = AddSmart(7);
    const std::int32_t unlisted = library.GetUnlistedDataList();
    // A is held by Hike and Alps; B is in neither, so the unlisted-data list has it.
    EXPECT_TRUE(WaypointsOf(unlisted).count(L"B"));
    // Unwanted now: B leaves the smart list but not the unlisted one.
    geographic.wpt_update(Key(L"B"), WithSymbol(Key(L"B"), 7), false);
    library.RefreshUserSmartList(smart);
    EXPECT_EQ(WaypointsOf(smart), (std::set<std::wstring>{L"B"}));
    // A has another symbol and is in lists already, so neither list would take it by itself. The
    // cleaning removes it from the user's smart list and leaves it in the unlisted one. Its result
    // tells whether anything was removed, so the second pass gives false.
    library.AddWaypointToListNoRecord(Key(L"A"), smart);
    library.AddWaypointToListNoRecord(Key(L"A"), unlisted);
    EXPECT_TRUE(library.RemoveUnwantedFromAllSmartLists());
    EXPECT_EQ(WaypointsOf(smart), (std::set<std::wstring>{L"B"}));
    EXPECT_TRUE(WaypointsOf(unlisted).count(L"A"));
    EXPECT_FALSE(library.RemoveUnwantedFromAllSmartLists());

    EXPECT_TRUE(library.ListWants(hike, Key(L"B"), odb::Waypoint_t()));
    // The record passed in is judged, not the stored one: B has symbol 7 in the database, but the
    // default waypoint given here does not.
    EXPECT_FALSE(library.ListWants(smart, Key(L"B"), odb::Waypoint_t()));
    EXPECT_THROW(library.RefreshUserSmartList(hike), WrongListType_t);
    EXPECT_THROW(library.RefreshUserSmartList(99), KeyDoesNotExistError_t);
    // The four are Hike, Alps, Smart and the unlisted-data list.
    EXPECT_EQ(library.ListCount(), 4u) << "no list made for an unknown id";
    // A list of a smart type that is no smart list (old data) is refused, not cast.
    library.AddListWithIdAndKeys(50, List_t(odb::Name_t(L"Old"), List_t::eUserSmartList), -1, {},
                                 {}, {}, {}, {});
    EXPECT_THROW(library.RefreshUserSmartList(50), WrongListType_t);
    EXPECT_THROW(library.ListWants(50, Key(L"B"), odb::Waypoint_t()), WrongListType_t);
}
} // namespace
