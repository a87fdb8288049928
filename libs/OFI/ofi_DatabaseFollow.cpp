// The library following its geographic database: the key tables kept in step with key
// changes, erases and clears, the records kept for the smart lists, the notifications passed
// on, and the smart lists brought up to date when a transaction completes.
#include "OFI/ofi_Database.h"

#include "ODB/routes/odb_Route.h"
#include "OFI/ofi_Error.h"
#include "OFI/ofi_Guards.h"
#include "OFI/ofi_TripDayList.h"
#include "OFI/ofi_UndoActions.h"
#include "OFI/ofi_UserSmartList.h"

#include <algorithm>
#include <set>
#include <type_traits>
#include <vector>

namespace ofi
{
namespace
{
// Moves the old key's pairs to the new key, list ids ascending; the lists.
template <class Id>
std::vector<std::int32_t> MoveItem(KeyTables_t<Id>& tables, const Id& oldKey, const Id& newKey)
{
    // TakeItem empties the old key's entry before anything goes in under the new one, so the lists
    // are held in a vector of their own. A key in lists 7 and 3 leaves with no pairs, the new key
    // gains both, and the result is {3, 7}.
    std::vector<std::int32_t> lists = tables.TakeItem(oldKey);
    // Callers act list by list on the result, so sorting gives their steps one fixed order
    // whatever order the table handed out.
    std::sort(lists.begin(), lists.end());
    for (const std::int32_t list : lists)
        tables.InsertItem(newKey, list);
    return lists;
}

// The record is kept under its new key when the geographic database holds it there.
template <class Id, class Stored>
void MoveKept(std::set<Id>& kept, const Id& oldKey, const Id& newKey, const Stored& stored)
{
    // Erasing comes before inserting: if old and new key are equal, the record is still kept
    // afterwards. With the two steps swapped it would be dropped. A null record leaves no key at
    // all, old or new.
    kept.erase(oldKey);
    if (stored != nullptr)
        kept.insert(newKey);
}

// Puts one lost pair of record and list on the journal as an Action. The caller names the Action
// type and the compiler deduces Id, as in PushLost<RemoveRouteFromList_t>(...). While no journal
// is recording the pointer is null and the loss goes unrecorded.
template <class Action, class Id>
void PushLost(odb::Database_t& geographic, Database_t& library, const Id& id, std::int32_t list)
{
    if (jnl::Journal_t* journal = geographic.recording_journal())
        journal->push(Action(library, id, list));
}

// One lookup of this shape exists for each of the five kinds of record, so that Judge and the
// collect step of RemoveUnwantedFromSmartList can take it as an argument. The pointer refers to
// the entry inside the database and holds only as long as that entry does; null means the key is
// not there.
const odb::Route_t* StoredRoute(const odb::Database_t& db, const odb::RouteId_t& id)
{
    const auto found = db.rte_find(id);
    return found == db.rte_end() ? nullptr : &found->second;
}

const odb::Track_t* StoredTrack(const odb::Database_t& db, const odb::TrackId_t& id)
{
    const auto found = db.trk_find(id);
    return found == db.trk_end() ? nullptr : &found->second;
}

const odb::Waypoint_t* StoredWaypoint(const odb::Database_t& db, const odb::WaypointId_t& id)
{
    const auto found = db.wpt_find(id);
    return found == db.wpt_end() ? nullptr : &found->second;
}

const odb::KmlOverlayData_t* StoredKml(const odb::Database_t& db, const odb::KmlOverlayDataId_t& id)
{
    const auto found = db.kovl_find(id);
    return found == db.kovl_end() ? nullptr : &found->second;
}

const odb::JnxOverlayData_t* StoredJnx(const odb::Database_t& db, const odb::JnxOverlayDataId_t& id)
{
    const auto found = db.jovl_find(id);
    return found == db.jovl_end() ? nullptr : &found->second;
}

// The list types whose members are decided by a UserSmartList_t. It is a plain function so that
// its address can be given to ListIdsOf.
bool IsSmartType(List_t::ListType_t type)
{
    return type == List_t::eUserSmartList || type == List_t::eRecentDownloads ||
           type == List_t::eUnlistedData;
}

// The smart list of a list of type 3, 5 or 8; null for other types. A list of those types of
// another class (read from an old data file) throws ofi::WrongListType_t.
UserSmartList_t* SmartListOf(const ListPtr_t& list)
{
    // The type is tested before the class: a list of another type is an ordinary answer of null,
    // while a smart type on the wrong class is an error. Callers that picked their ids with
    // IsSmartType may therefore use the result without a null test.
    if (!IsSmartType(list->ListType()))
        return nullptr;
    auto* smart = dynamic_cast<UserSmartList_t*>(list.Get());
    if (smart == nullptr)
        throw WrongListType_t(__FILE__, __LINE__, L"List was not a user smart list.");
    return smart;
}

// Lets the smart list judge the kept records of one kind as the geographic database holds
// them now, after every change the transaction made: wanted ones join, others leave; records
// it no longer holds are passed over.
template <class Id, class Stored, class Add, class Remove, class Held>
void Judge(const odb::Database_t& geographic, const UserSmartList_t& smart,
           const std::set<Id>& kept, Stored stored, Held held, Add add, Remove remove)
{
    // The adds and removes keep their records too, under keys kept already: nothing is
    // inserted into the set walked.
    for (const Id& id : kept)
    {
        // The record is looked up afresh because a key can stay in the kept set although its
        // record has since gone from the database.
        const auto* record = stored(geographic, id);
        if (record == nullptr)
            continue;
        // Only a difference between wish and membership leads to a call. With A and B kept, the
        // list holding B and the smart list wanting only A, A is added and B removed; a record
        // both wanted and held is left alone.
        const bool wanted = smart.Wants(id, *record);
        const bool holds = held(id);
        if (wanted && !holds)
            add(id);
        else if (!wanted && holds)
            remove(id);
    }
}
} // namespace

// Notifications passed on only.

void Database_t::visit_clear()
{
    // Visits and ground overlays touch no key table and no set of kept records in these methods,
    // so relaying is the whole of the work.
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.visit_clear(); });
}

void Database_t::visit_insert(const std::int64_t& key, const odb::GeocacheVisit_t& visit)
{
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.visit_insert(key, visit); });
}

void Database_t::visit_update(const std::int64_t& key, const odb::GeocacheVisit_t& visit)
{
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.visit_update(key, visit); });
}

void Database_t::visit_erase(const std::int64_t& key)
{
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.visit_erase(key); });
}

void Database_t::govl_clear()
{
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.govl_clear(); });
}

void Database_t::govl_erase(const odb::KmlGroundOverlayId_t& key)
{
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.govl_erase(key); });
}

void Database_t::govl_update(const odb::KmlGroundOverlayId_t& key,
                             const odb::KmlGroundOverlay_t& overlay)
{
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.govl_update(key, overlay); });
}

// KML overlays.

void Database_t::kovl_change_key(const odb::KmlOverlayDataId_t& oldKeyArg,
                                 const odb::KmlOverlayDataId_t& newKeyArg)
{
    // The arguments are references and may point into a container that is changed further down,
    // for example the set of kept keys. The copies stay valid through all the steps.
    const odb::KmlOverlayDataId_t oldKey(oldKeyArg), newKey(newKeyArg);
    // The table moves before the observers are told, so an observer that asks for the lists of the
    // new key finds them. The returned list ids are not needed here, as overlays have no part in
    // via waypoints or trip days.
    MoveItem(mKovlKeys, oldKey, newKey);
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.kovl_change_key(oldKey, newKey); });
    // A record whose key changed is judged again when the transaction completes, even if nothing
    // else about it changed.
    MoveKept(mUpdatedKmlOverlays, oldKey, newKey, StoredKml(*mGeographic, newKey));
}

void Database_t::kovl_clear()
{
    // Pairs and kept keys go before the relay, so observers meet a library that already holds no
    // KML overlay in any list.
    mKovlKeys.ClearItems();
    mUpdatedKmlOverlays.clear();
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.kovl_clear(); });
}

void Database_t::kovl_erase(const odb::KmlOverlayDataId_t& keyArg)
{
    // The key is copied since the reference may belong to an entry that goes away during the
    // erase.
    const odb::KmlOverlayDataId_t key(keyArg);
    // TakeItem removes the pairs and returns the lists that held the key, the only place where
    // that knowledge is left. Each of them is then journaled as a removal from that list.
    for (const std::int32_t list : mKovlKeys.TakeItem(key))
        PushLost<RemoveKmlOverlayDataFromList_t>(*mGeographic, *this, key, list);
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.kovl_erase(key); });
    // An overlay inserted and erased within one transaction drops out here and is not judged at
    // completion.
    mUpdatedKmlOverlays.erase(key);
}

void Database_t::kovl_insert(const odb::KmlOverlayDataId_t& key, const odb::KmlOverlayData_t& data,
                             const odb::GroundOverlayMap_t& groundOverlays)
{
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.kovl_insert(key, data, groundOverlays); });
    // Keeping the key only marks the overlay for judging. It joins the smart lists that want it in
    // transaction_complete, when all changes of the transaction are in place.
    mUpdatedKmlOverlays.insert(key);
}

void Database_t::kovl_update(const odb::KmlOverlayDataId_t& key, const odb::KmlOverlayData_t& data)
{
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.kovl_update(key, data); });
    // An update can make the overlay fit a smart list or stop fitting one, so it is kept just like
    // a new one. The pairs in the key table stay as they are because the key is the same.
    mUpdatedKmlOverlays.insert(key);
}

// JNX overlays.

void Database_t::jovl_change_key(const odb::JnxOverlayDataId_t& oldKeyArg,
                                 const odb::JnxOverlayDataId_t& newKeyArg)
{
    const odb::JnxOverlayDataId_t oldKey(oldKeyArg), newKey(newKeyArg);
    // Same order as for KML overlays: pairs first, then the observers, then the kept key.
    MoveItem(mJovlKeys, oldKey, newKey);
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.jovl_change_key(oldKey, newKey); });
    MoveKept(mUpdatedJnxOverlays, oldKey, newKey, StoredJnx(*mGeographic, newKey));
}

void Database_t::jovl_clear()
{
    mJovlKeys.ClearItems();
    mUpdatedJnxOverlays.clear();
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.jovl_clear(); });
}

void Database_t::jovl_erase(const odb::JnxOverlayDataId_t& keyArg)
{
    const odb::JnxOverlayDataId_t key(keyArg);
    // The loop runs over the returned ids, not over the table, which no longer knows the key at
    // this point.
    for (const std::int32_t list : mJovlKeys.TakeItem(key))
        PushLost<RemoveJnxOverlayDataFromList_t>(*mGeographic, *this, key, list);
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.jovl_erase(key); });
    mUpdatedJnxOverlays.erase(key);
}

void Database_t::jovl_insert(const odb::JnxOverlayDataId_t& key, const odb::JnxOverlayData_t& data)
{
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.jovl_insert(key, data); });
    mUpdatedJnxOverlays.insert(key);
}

void Database_t::jovl_update(const odb::JnxOverlayDataId_t& key, const odb::JnxOverlayData_t& data)
{
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.jovl_update(key, data); });
    mUpdatedJnxOverlays.insert(key);
}

// Routes.

void Database_t::rte_change_key(const odb::RouteId_t& oldKeyArg, const odb::RouteId_t& newKeyArg)
{
    // Copies are needed here above all because oldKey is compared with the day's route inside the
    // loop, after the tables have already moved on.
    const odb::RouteId_t oldKey(oldKeyArg), newKey(newKeyArg);
    for (const std::int32_t list : MoveItem(mRteKeys, oldKey, newKey))
    {
        // Only the day whose route this is follows the new key: a day holding the route
        // beside its own keeps its own.
        const TripDayList_t* day = FindTripDay(list);
        // A day with no known route takes the new key too. For a day whose route is R1 and which
        // also holds R2, a change of R2 to R3 moves the pair but leaves the day at R1; a change of
        // R1 to R4 sets the day to R4.
        if (day != nullptr &&
            (!day->RouteId().IsKnown() || SameKey(day->RouteId().Value(), oldKey)))
            UpdateTripDayListRouteId(list, newKey);
        // The set of via waypoints that GetListDatabase stores for the list was gathered from its
        // routes, so a change among those routes makes it out of date.
        MarkViaOnlyStale(list);
    }
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.rte_change_key(oldKey, newKey); });
    MoveKept(mUpdatedRoutes, oldKey, newKey, StoredRoute(*mGeographic, newKey));
}

void Database_t::rte_clear()
{
    mRteKeys.ClearItems();
    mUpdatedRoutes.clear();
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.rte_clear(); });
}

void Database_t::rte_erase(const odb::RouteId_t& keyArg)
{
    const odb::RouteId_t key(keyArg);
    // The result is kept in a variable because it is walked twice, once for the journal and once
    // for the trip days.
    std::vector<std::int32_t> lists = mRteKeys.TakeItem(key);
    for (const std::int32_t list : lists)
    {
        // The removal is journaled for each list before ForgetDayRoute touches the trip day, so
        // the two loops must stay in this order for the journal to keep its sequence.
        PushLost<RemoveRouteFromList_t>(*mGeographic, *this, key, list);
        MarkViaOnlyStale(list);
    }
    // Sorted so that the trip days are handled by ascending list id. The lookup in mLists guards
    // the call, since a pair in the key table may name a list that no longer exists.
    std::sort(lists.begin(), lists.end());
    // A day forgets its route only when the erased route is that route, as a removal from the
    // list does; a day's other routes may go without it.
    for (const std::int32_t list : lists)
        if (mLists.count(list) != 0)
            ForgetDayRoute(key, list);
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.rte_erase(key); });
    mUpdatedRoutes.erase(key);
}

void Database_t::rte_insert(const odb::RouteId_t& key, const odb::Route_t& route)
{
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.rte_insert(key, route); });
    // The new route is in no list yet as far as this method is concerned, so no via set is marked
    // stale; only the judging at completion is prepared.
    mUpdatedRoutes.insert(key);
}

void Database_t::rte_update(const odb::RouteId_t& key, const odb::Route_t& route)
{
    // An update may change which waypoints the route passes, so each list holding it must have its
    // via set gathered again. ListsOf only reads the table, where TakeItem would remove the pairs.
    ListIds_t lists;
    mRteKeys.ListsOf(key, lists);
    for (const std::int32_t list : lists)
        MarkViaOnlyStale(list);
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.rte_update(key, route); });
    mUpdatedRoutes.insert(key);
}

// Tracks.

void Database_t::trk_append(const odb::TrackId_t& key, const odb::Trackpoint_t& point)
{
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.trk_append(key, point); });
    // Adding a point changes the track, and with it possibly the answer of a smart list, so an
    // append counts as an update. Many appends to one track still leave a single key in the set.
    mUpdatedTracks.insert(key);
}

void Database_t::trk_change_key(const odb::TrackId_t& oldKeyArg, const odb::TrackId_t& newKeyArg)
{
    const odb::TrackId_t oldKey(oldKeyArg), newKey(newKeyArg);
    // Tracks have neither via sets nor a tie to trip days here, so the lists returned are dropped.
    MoveItem(mTrkKeys, oldKey, newKey);
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.trk_change_key(oldKey, newKey); });
    MoveKept(mUpdatedTracks, oldKey, newKey, StoredTrack(*mGeographic, newKey));
}

void Database_t::trk_clear()
{
    mTrkKeys.ClearItems();
    mUpdatedTracks.clear();
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.trk_clear(); });
}

void Database_t::trk_erase(const odb::TrackId_t& keyArg)
{
    const odb::TrackId_t key(keyArg);
    // The journal entries are made before the observers hear of the erase, so the loss is recorded
    // even if an observer goes on to change something itself.
    for (const std::int32_t list : mTrkKeys.TakeItem(key))
        PushLost<RemoveTrackFromList_t>(*mGeographic, *this, key, list);
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.trk_erase(key); });
    mUpdatedTracks.erase(key);
}

void Database_t::trk_insert(const odb::TrackId_t& key, const odb::Track_t& track)
{
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.trk_insert(key, track); });
    mUpdatedTracks.insert(key);
}

void Database_t::trk_remove_endpoint(const odb::TrackId_t& key)
{
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.trk_remove_endpoint(key); });
    // Losing an endpoint changes the track as an append does, so it is judged again at completion.
    mUpdatedTracks.insert(key);
}

void Database_t::trk_update(const odb::TrackId_t& key, const odb::Track_t& track)
{
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.trk_update(key, track); });
    mUpdatedTracks.insert(key);
}

// Waypoints.

void Database_t::wpt_change_key(const odb::WaypointId_t& oldKeyArg,
                                const odb::WaypointId_t& newKeyArg)
{
    // The listable test looks at the old key, under which the pairs are stored. Relay and MoveKept
    // below run for other waypoints as well, since observers and the smart lists' judging are not
    // tied to that test.
    const odb::WaypointId_t oldKey(oldKeyArg), newKey(newKeyArg);
    // Only the waypoints that may be listed have pairs to follow.
    if (IsListable(oldKey))
        for (const std::int32_t list : MoveItem(mWptKeys, oldKey, newKey))
            MarkViaOnlyStale(list);
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.wpt_change_key(oldKey, newKey); });
    MoveKept(mUpdatedWaypoints, oldKey, newKey, StoredWaypoint(*mGeographic, newKey));
}

void Database_t::wpt_clear()
{
    mWptKeys.ClearItems();
    mUpdatedWaypoints.clear();
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.wpt_clear(); });
}

void Database_t::wpt_erase(const odb::WaypointId_t& keyArg)
{
    const odb::WaypointId_t key(keyArg);
    // A waypoint that may not be listed has no pairs to take, so there is nothing to journal for
    // it, but it is still announced and forgotten like the rest.
    if (IsListable(key))
        for (const std::int32_t list : mWptKeys.TakeItem(key))
        {
            PushLost<RemoveWaypointFromList_t>(*mGeographic, *this, key, list);
            // The waypoint may also be a via of one of the list's routes, so the stored via set is
            // gathered again instead of being patched.
            MarkViaOnlyStale(list);
        }
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.wpt_erase(key); });
    mUpdatedWaypoints.erase(key);
}

void Database_t::wpt_insert(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint)
{
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.wpt_insert(key, waypoint); });
    mUpdatedWaypoints.insert(key);
}

void Database_t::wpt_update(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint)
{
    // No via set is marked stale, unlike in rte_update: those sets hold only waypoint ids, and an
    // update leaves the id as it was.
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.wpt_update(key, waypoint); });
    mUpdatedWaypoints.insert(key);
}

// Transactions.

void Database_t::start_transaction()
{
    mBroadcaster.Relay([](odb::Observer_t& o) { o.start_transaction(); });
    // Steps that were undone before no longer fit the data once a new change begins, so they
    // cannot be redone.
    ClearRedoJournal();
}

void Database_t::transaction_complete(const odb::TableChanges_t& changes)
{
    // A completion that arrives while a notification is still going out does nothing at all. The
    // kept records and the due lists stay in place for the next completion.
    if (mBroadcaster.IsNotifyInProgress())
        return;
    mDirty = true;
    // The kept records go on every way out: a completion that fails must not leave them to
    // the next one, which would judge records that may be gone by then.
    try
    {
        // Lists removed since they were marked due are left out here, because UnlistedLast looks
        // each id up with at(), which throws for an unknown one.
        std::vector<std::int32_t> due;
        for (const std::int32_t list : mSmartListsDue)
            if (mLists.count(list) != 0)
                due.push_back(list);
        // Emptied before the refreshes start, so a list marked due while they run stays marked for
        // the next completion.
        mSmartListsDue.clear();
        // The refresh comes before the judging of single records: it keeps the former members of
        // each refreshed list, and UpdateSmartListsForUpdatedKeys then offers them to the other
        // smart lists.
        for (const std::int32_t list : UnlistedLast(due))
            RefreshUserSmartList(list);
        // The judging asks the key tables whether a list already holds a record, so they have to
        // be current first.
        RebuildListKeyTablesIfNeeded();
        UpdateSmartListsForUpdatedKeys();
    }
    catch (...)
    {
        ForgetUpdatedRecords();
        throw;
    }
    // The sets are emptied before the observers are told. Anything an observer changes in reply is
    // then kept for the next completion; emptying them afterwards would lose it.
    ForgetUpdatedRecords();
    mBroadcaster.Relay([&](odb::Observer_t& o) { o.transaction_complete(changes); });
}

void Database_t::bulk_erase(const std::set<odb::WaypointId_t>& waypoints,
                            const std::set<odb::RouteId_t>& routes,
                            const std::set<odb::TrackId_t>& tracks,
                            const std::set<odb::KmlOverlayDataId_t>& kmlOverlays,
                            const std::set<odb::JnxOverlayDataId_t>& jnxOverlays,
                            const std::set<odb::KmlGroundOverlayId_t>& groundOverlays)
{
    {
        // Each erase below relays a notification of its own. The guard holds these back until the
        // block ends, and the single bulk_erase after it tells the observers everything at once,
        // so that relay must stay outside the block.
        const detail::NotificationsHeld_t held(mBroadcaster);
        for (const odb::RouteId_t& id : routes)
            rte_erase(id);
        for (const odb::TrackId_t& id : tracks)
            trk_erase(id);
        for (const odb::KmlOverlayDataId_t& id : kmlOverlays)
            kovl_erase(id);
        for (const odb::JnxOverlayDataId_t& id : jnxOverlays)
            jovl_erase(id);
        for (const odb::WaypointId_t& id : waypoints)
            wpt_erase(id);
    }
    // The ground overlay ids are only passed on: they have no key table to follow, so there is no
    // loop for them above.
    mBroadcaster.Relay(
        [&](odb::Observer_t& o)
        { o.bulk_erase(waypoints, routes, tracks, kmlOverlays, jnxOverlays, groundOverlays); });
}

// Smart lists.

void Database_t::RefreshUserSmartList(const std::int32_t& list)
{
    // Rebuilds one smart list from nothing: keep its present members, clear it, then offer it
    // every record of the database. The cost grows with the whole database, whereas
    // UpdateSmartListsForUpdatedKeys looks only at changed records.
    const auto found = mLists.find(list);
    if (found == mLists.end())
        throw KeyDoesNotExistError_t(__FILE__, __LINE__, L"List does not exist.");
    // The list is held here: its criteria may not outlive a removal meanwhile.
    const ListPtr_t held = found->second;
    const UserSmartList_t* smart = SmartListOf(held);
    if (smart == nullptr)
        throw WrongListType_t(__FILE__, __LINE__, L"List was not a user smart list.");
    // What leaves the list is judged again by the other smart lists when the transaction
    // completes: the unlisted-data list takes back what no list holds any more.
    {
        // The members must be read before ClearList, after which nobody could tell what the list
        // held. A track that list 4 held and no longer wants is thus kept, and the later judging
        // can place it elsewhere.
        OdbKeys_t members;
        GetListContents(list, members.mRoutes, members.mWaypoints, members.mTracks,
                        members.mKmlOverlays, members.mJnxOverlays);
        for (const odb::WaypointId_t& id : members.mWaypoints)
            StoreUpdated(id);
        for (const odb::RouteId_t& id : members.mRoutes)
            StoreUpdated(id);
        for (const odb::TrackId_t& id : members.mTracks)
            StoreUpdated(id);
        for (const odb::KmlOverlayDataId_t& id : members.mKmlOverlays)
            StoreUpdated(id);
        for (const odb::JnxOverlayDataId_t& id : members.mJnxOverlays)
            StoreUpdated(id);
    }
    ClearList(list);
    // The smart list brings its own data up to date before it is asked. Each round of Wants in
    // these methods is preceded by such a call.
    smart->UpdateSmartListData();
    const odb::Database_t& db = *mGeographic;
    // The list was just cleared, so records are only added and no test for membership is needed.
    // What goes in follows from the criteria, hence the NoRecord form of the adds.
    for (auto entry = db.rte_begin(); entry != db.rte_end(); ++entry)
        if (smart->Wants(entry->first, entry->second))
            AddRouteToListNoRecord(entry->first, list);
    for (auto entry = db.wpt_begin(); entry != db.wpt_end(); ++entry)
        if (smart->Wants(entry->first, entry->second))
            AddWaypointToListNoRecord(entry->first, list);
    for (auto entry = db.trk_begin(); entry != db.trk_end(); ++entry)
        if (smart->Wants(entry->first, entry->second))
            AddTrackToListNoRecord(entry->first, list);
    for (auto entry = db.kovl_begin(); entry != db.kovl_end(); ++entry)
        if (smart->Wants(entry->first, entry->second))
            AddKmlOverlayDataToListNoRecord(entry->first, list);
    for (auto entry = db.jovl_begin(); entry != db.jovl_end(); ++entry)
        if (smart->Wants(entry->first, entry->second))
            AddJnxOverlayDataToListNoRecord(entry->first, list);
}

void Database_t::RefreshAllUserSmartLists()
{
    // ListIdsOf returns a vector of ids, so the refreshes do not run inside a walk over mLists.
    for (const std::int32_t list : UnlistedLast(ListIdsOf(IsSmartType)))
        RefreshUserSmartList(list);
}

// Only takes records out and adds none. The caller must have called UpdateSmartListData on the
// smart list before, as RemoveUnwantedFromAllSmartLists does. The result is true if at least one
// record of any kind had to go.
bool Database_t::RemoveUnwantedFromSmartList(const std::int32_t& list, const UserSmartList_t& smart)
{
    RebuildListKeyTablesIfNeeded();
    const odb::Database_t& db = *mGeographic;
    OdbKeys_t unwanted;
    // One generic step serves all five kinds: the key type comes from the set to be filled, the
    // lookup from the last argument. It only gathers keys; removing them waits until all tables
    // have been read, so no table changes while it is being searched.
    const auto collect = [&](const auto& tables, auto& into, auto stored)
    {
        using Id = typename std::decay_t<decltype(into)>::value_type;
        std::set<Id> held;
        tables.ItemsOf(list, held);
        for (const Id& id : held)
        {
            const auto* record = stored(db, id);
            // A key without a record counts as unwanted and is removed. Judge treats the same case
            // differently and passes over it.
            if (record == nullptr || !smart.Wants(id, *record))
                into.insert(id);
        }
    };
    collect(mWptKeys, unwanted.mWaypoints, StoredWaypoint);
    collect(mRteKeys, unwanted.mRoutes, StoredRoute);
    collect(mTrkKeys, unwanted.mTracks, StoredTrack);
    collect(mKovlKeys, unwanted.mKmlOverlays, StoredKml);
    collect(mJovlKeys, unwanted.mJnxOverlays, StoredJnx);
    {
        // The journal is detached only for this block, so the tidying leaves no undo steps behind,
        // and recording resumes when the guard goes.
        const detail::JournalDetached_t detached(*mGeographic);
        BulkRemove(unwanted.mWaypoints, unwanted.mRoutes, unwanted.mTracks, unwanted.mKmlOverlays,
                   unwanted.mJnxOverlays, list);
    }
    return !unwanted.mWaypoints.empty() || !unwanted.mRoutes.empty() || !unwanted.mTracks.empty() ||
           !unwanted.mKmlOverlays.empty() || !unwanted.mJnxOverlays.empty();
}

bool Database_t::RemoveUnwantedFromAllSmartLists()
{
    bool changed = false;
    // The lambda captures nothing, which is what lets it turn into the plain function pointer that
    // ListIdsOf takes. The unlisted-data list is not among the types cleaned.
    const auto cleaned = [](List_t::ListType_t type)
    { return type == List_t::eUserSmartList || type == List_t::eRecentDownloads; };
    for (const std::int32_t list : ListIdsOf(cleaned))
    {
        // The copied pointer keeps the list alive for as long as the raw smart pointer taken from
        // it is used.
        const ListPtr_t held = mLists.at(list);
        const UserSmartList_t* smart = SmartListOf(held);
        smart->UpdateSmartListData();
        // The call stands left of the || on purpose. The other way round, the first list that
        // changed would make the operator skip the call for every list after it.
        changed = RemoveUnwantedFromSmartList(list, *smart) || changed;
    }
    RebuildListKeyTablesIfNeeded();
    return changed;
}

void Database_t::UpdateSmartListsForUpdatedKeys()
{
    // The unlisted-data list comes last so that it judges after the other smart lists have taken
    // or dropped their records in this same pass. A new waypoint that list 4 wants is already in
    // list 4 when the unlisted-data list is asked about it.
    for (const std::int32_t list : UnlistedLast(ListIdsOf(IsSmartType)))
    {
        const ListPtr_t held = mLists.at(list);
        // The ids were picked by IsSmartType, so SmartListOf gives a smart list or throws, but not
        // null.
        const UserSmartList_t& smart = *SmartListOf(held);
        smart.UpdateSmartListData();
        // Judge gets the membership test, the add and the remove as lambdas bound to the current
        // list. The same pattern follows for each kind, differing in the kept set, the lookup and
        // the pair of NoRecord calls.
        Judge(
            *mGeographic, smart, mUpdatedWaypoints, StoredWaypoint,
            [&](const auto& id) { return KeyIsInList(id, list); },
            [&](const auto& id) { AddWaypointToListNoRecord(id, list); },
            [&](const auto& id) { RemoveWaypointFromListNoRecord(id, list); });
        Judge(
            *mGeographic, smart, mUpdatedRoutes, StoredRoute,
            [&](const auto& id) { return KeyIsInList(id, list); },
            [&](const auto& id) { AddRouteToListNoRecord(id, list); },
            [&](const auto& id) { RemoveRouteFromListNoRecord(id, list); });
        Judge(
            *mGeographic, smart, mUpdatedTracks, StoredTrack,
            [&](const auto& id) { return KeyIsInList(id, list); },
            [&](const auto& id) { AddTrackToListNoRecord(id, list); },
            [&](const auto& id) { RemoveTrackFromListNoRecord(id, list); });
        Judge(
            *mGeographic, smart, mUpdatedKmlOverlays, StoredKml,
            [&](const auto& id) { return KeyIsInList(id, list); },
            [&](const auto& id) { AddKmlOverlayDataToListNoRecord(id, list); },
            [&](const auto& id) { RemoveKmlOverlayDataFromListNoRecord(id, list); });
        Judge(
            *mGeographic, smart, mUpdatedJnxOverlays, StoredJnx,
            [&](const auto& id) { return KeyIsInList(id, list); },
            [&](const auto& id) { AddJnxOverlayDataToListNoRecord(id, list); },
            [&](const auto& id) { RemoveJnxOverlayDataFromListNoRecord(id, list); });
    }
}

template <class Id, class Item>
bool Database_t::Wanted(const std::int32_t& list, const Id& id, const Item& record)
{
    // A list that is not smart has no criteria and so accepts every record. For a smart one its
    // data is brought up to date on each call, which a caller asking about many records pays for
    // each time.
    const ListPtr_t held = GetList(list);
    const UserSmartList_t* smart = SmartListOf(held);
    if (smart == nullptr)
        return true;
    smart->UpdateSmartListData();
    return smart->Wants(id, record);
}

// The ListWants overloads are thin wrappers that instantiate Wanted here, next to the template's
// definition.
bool Database_t::ListWants(const std::int32_t& list, const odb::WaypointId_t& id,
                           const odb::Waypoint_t& waypoint)
{
    return Wanted(list, id, waypoint);
}

bool Database_t::ListWants(const std::int32_t& list, const odb::RouteId_t& id,
                           const odb::Route_t& route)
{
    return Wanted(list, id, route);
}

bool Database_t::ListWants(const std::int32_t& list, const odb::TrackId_t& id,
                           const odb::Track_t& track)
{
    return Wanted(list, id, track);
}

bool Database_t::ListWants(const std::int32_t& list, const odb::KmlOverlayDataId_t& id,
                           const odb::KmlOverlayData_t& data)
{
    return Wanted(list, id, data);
}

bool Database_t::ListWants(const std::int32_t& list, const odb::JnxOverlayDataId_t& id,
                           const odb::JnxOverlayData_t& data)
{
    return Wanted(list, id, data);
}

std::vector<std::int32_t> Database_t::UnlistedLast(std::vector<std::int32_t> lists) const
{
    // A stable partition moves the unlisted-data lists to the end and leaves the order otherwise
    // alone: {2, 9, 4} with 9 unlisted becomes {2, 4, 9}. Every id must belong to an existing
    // list, as at() throws otherwise.
    std::stable_partition(lists.begin(), lists.end(),
                          [&](std::int32_t list)
                          { return mLists.at(list)->ListType() != List_t::eUnlistedData; });
    return lists;
}

void Database_t::ForgetUpdatedRecords()
{
    // Called on both ways out of transaction_complete. The lists due for a refresh are not touched
    // here; they are emptied there before the refreshes start.
    mUpdatedWaypoints.clear();
    mUpdatedRoutes.clear();
    mUpdatedTracks.clear();
    mUpdatedKmlOverlays.clear();
    mUpdatedJnxOverlays.clear();
}

// The ids are copied out, so a caller may add to or remove from mLists while it walks the result.
std::vector<std::int32_t> Database_t::ListIdsOf(bool (*ofType)(List_t::ListType_t)) const
{
    std::vector<std::int32_t> ids;
    for (const auto& [id, list] : mLists)
        if (ofType(list->ListType()))
            ids.push_back(id);
    return ids;
}
} // namespace ofi
