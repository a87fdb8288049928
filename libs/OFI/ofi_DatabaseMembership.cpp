// The membership side of the library: records joining and leaving lists, the routes of a
// list losing waypoints, the set forms, duplicates, copies and bulk removals.
#include "OFI/ofi_Database.h"

#include "ART/art_AutoRouter.h"
#include "ART/art_DirectRouter.h"
#include "GLO/glo_Assert.h"
#include "MPL/factory/mpl_MapFactory.h"
#include "ODB/core/odb_Key.h"
#include "ODB/database/odb_UndoActions.h"
#include "OFI/ofi_Error.h"
#include "OFI/ofi_Guards.h"
#include "OFI/ofi_TripDayList.h"
#include "OFI/ofi_TripHooks.h"
#include "OFI/ofi_UndoActions.h"

#include <type_traits>

namespace ofi
{
namespace
{
const odb::Waypoint_t* Stored(const odb::Database_t& db, const odb::WaypointId_t& id)
{
    const auto found = db.wpt_find(id);
    return found == db.wpt_end() ? nullptr : &found->second;
}

const odb::Route_t* Stored(const odb::Database_t& db, const odb::RouteId_t& id)
{
    const auto found = db.rte_find(id);
    return found == db.rte_end() ? nullptr : &found->second;
}

const odb::Track_t* Stored(const odb::Database_t& db, const odb::TrackId_t& id)
{
    const auto found = db.trk_find(id);
    return found == db.trk_end() ? nullptr : &found->second;
}

const odb::KmlOverlayData_t* Stored(const odb::Database_t& db, const odb::KmlOverlayDataId_t& id)
{
    const auto found = db.kovl_find(id);
    return found == db.kovl_end() ? nullptr : &found->second;
}

const odb::JnxOverlayData_t* Stored(const odb::Database_t& db, const odb::JnxOverlayDataId_t& id)
{
    const auto found = db.jovl_find(id);
    return found == db.jovl_end() ? nullptr : &found->second;
}

odb::tables TableOf(const odb::WaypointId_t&)
{
    return odb::eWaypointTable;
}
odb::tables TableOf(const odb::RouteId_t&)
{
    return odb::eRouteTable;
}
odb::tables TableOf(const odb::TrackId_t&)
{
    return odb::eTrackTable;
}
odb::tables TableOf(const odb::KmlOverlayDataId_t&)
{
    return odb::eKmlOverlayTable;
}
odb::tables TableOf(const odb::JnxOverlayDataId_t&)
{
    return odb::eJnxOverlayTable;
}

void NotifyAdded(Broadcaster_t& b, const odb::WaypointId_t& id, std::int32_t list)
{
    b.WaypointAdded(id, list);
}
void NotifyAdded(Broadcaster_t& b, const odb::RouteId_t& id, std::int32_t list)
{
    b.RouteAdded(id, list);
}
void NotifyAdded(Broadcaster_t& b, const odb::TrackId_t& id, std::int32_t list)
{
    b.TrackAdded(id, list);
}
void NotifyAdded(Broadcaster_t& b, const odb::KmlOverlayDataId_t& id, std::int32_t list)
{
    b.KmlOverlayDataAdded(id, list);
}
void NotifyAdded(Broadcaster_t& b, const odb::JnxOverlayDataId_t& id, std::int32_t list)
{
    b.JnxOverlayDataAdded(id, list);
}
void NotifyRemoved(Broadcaster_t& b, const odb::WaypointId_t& id, std::int32_t list)
{
    b.WaypointRemoved(id, list);
}
void NotifyRemoved(Broadcaster_t& b, const odb::RouteId_t& id, std::int32_t list)
{
    b.RouteRemoved(id, list);
}
void NotifyRemoved(Broadcaster_t& b, const odb::TrackId_t& id, std::int32_t list)
{
    b.TrackRemoved(id, list);
}
void NotifyRemoved(Broadcaster_t& b, const odb::KmlOverlayDataId_t& id, std::int32_t list)
{
    b.KmlOverlayDataRemoved(id, list);
}
void NotifyRemoved(Broadcaster_t& b, const odb::JnxOverlayDataId_t& id, std::int32_t list)
{
    b.JnxOverlayDataRemoved(id, list);
}

template <class Action, class Id>
void Push(odb::Database_t& geographic, Database_t& library, const Id& id, std::int32_t list)
{
    if (jnl::Journal_t* journal = geographic.recording_journal())
        journal->push(Action(library, id, list));
}

// Runs the operation with no journal recording the geographic database, and attaches the
// journal that recorded before on every way out.
template <class Operation> void WithoutJournal(odb::Database_t& geographic, Operation operation)
{
    const detail::JournalDetached_t detached(geographic);
    operation();
}
} // namespace

template <class Id> void Database_t::StoreUpdatedOfKind(const Id& id)
{
    if (Stored(*mGeographic, id) != nullptr)
        Kept(id).insert(id);
}

void Database_t::StoreUpdated(const odb::WaypointId_t& id)
{
    StoreUpdatedOfKind(id);
}

void Database_t::StoreUpdated(const odb::RouteId_t& id)
{
    StoreUpdatedOfKind(id);
}

void Database_t::StoreUpdated(const odb::TrackId_t& id)
{
    StoreUpdatedOfKind(id);
}

void Database_t::StoreUpdated(const odb::KmlOverlayDataId_t& id)
{
    StoreUpdatedOfKind(id);
}

void Database_t::StoreUpdated(const odb::JnxOverlayDataId_t& id)
{
    StoreUpdatedOfKind(id);
}

void Database_t::RecordAdded(const odb::WaypointId_t& id, std::int32_t list)
{
    Push<AddWaypointToList_t>(*mGeographic, *this, id, list);
}
void Database_t::RecordAdded(const odb::RouteId_t& id, std::int32_t list)
{
    Push<AddRouteToList_t>(*mGeographic, *this, id, list);
}
void Database_t::RecordAdded(const odb::TrackId_t& id, std::int32_t list)
{
    Push<AddTrackToList_t>(*mGeographic, *this, id, list);
}
void Database_t::RecordAdded(const odb::KmlOverlayDataId_t& id, std::int32_t list)
{
    Push<AddKmlOverlayDataToList_t>(*mGeographic, *this, id, list);
}
void Database_t::RecordAdded(const odb::JnxOverlayDataId_t& id, std::int32_t list)
{
    Push<AddJnxOverlayDataToList_t>(*mGeographic, *this, id, list);
}
void Database_t::RecordRemoved(const odb::WaypointId_t& id, std::int32_t list)
{
    Push<RemoveWaypointFromList_t>(*mGeographic, *this, id, list);
}
void Database_t::RecordRemoved(const odb::RouteId_t& id, std::int32_t list)
{
    Push<RemoveRouteFromList_t>(*mGeographic, *this, id, list);
}
void Database_t::RecordRemoved(const odb::TrackId_t& id, std::int32_t list)
{
    Push<RemoveTrackFromList_t>(*mGeographic, *this, id, list);
}
void Database_t::RecordRemoved(const odb::KmlOverlayDataId_t& id, std::int32_t list)
{
    Push<RemoveKmlOverlayDataFromList_t>(*mGeographic, *this, id, list);
}
void Database_t::RecordRemoved(const odb::JnxOverlayDataId_t& id, std::int32_t list)
{
    Push<RemoveJnxOverlayDataFromList_t>(*mGeographic, *this, id, list);
}

void Database_t::MarkViaOnlyStale(std::int32_t list)
{
    mViaOnly[list].mStale = true;
}

void Database_t::TakeAsDayRoute(const odb::RouteId_t& id, std::int32_t list)
{
    TripDayList_t* day = AsTripDay(*mLists.at(list));
    if (day != nullptr && !day->RouteId().IsKnown())
        day->RouteId(id);
}

void Database_t::ForgetDayRoute(const odb::RouteId_t& id, std::int32_t list)
{
    const TripDayList_t* day = AsTripDay(*mLists.at(list));
    if (day != nullptr && day->RouteId().IsKnown() && SameKey(day->RouteId().Value(), id))
        ClearTripDayListRouteId(list);
}

template <class Id> void Database_t::AddToList(const Id& id, const std::int32_t& list)
{
    const auto* record = Stored(*mGeographic, id);
    if (record == nullptr)
        throw odb::KeyNotFound_t(id.String(), __FILE__, __LINE__);
    if (mLists.count(list) == 0)
    {
        if (list == gcAllData)
            return;
        throw KeyDoesNotExistError_t(__FILE__, __LINE__, L"Nonexistent list ID");
    }
    KeyTables_t<Id>& tables = Tables(id);
    if (tables.Contains(id, list))
        return;
    StartTransaction();
    mGeographic->TableChanges(TableOf(id));
    tables.Insert(id, list);
    RecordAdded(id, list);
    Kept(id).insert(id);
    if constexpr (std::is_same_v<Id, odb::RouteId_t>)
        TakeAsDayRoute(id, list);
    if constexpr (std::is_same_v<Id, odb::RouteId_t> || std::is_same_v<Id, odb::WaypointId_t>)
        MarkViaOnlyStale(list);
    NotifyAdded(mBroadcaster, id, list);
}

template <class Id> void Database_t::RemoveFromList(const Id& id, const std::int32_t& list)
{
    const auto* record = Stored(*mGeographic, id);
    if (mLists.count(list) == 0 || record == nullptr)
        return;
    KeyTables_t<Id>& tables = Tables(id);
    // An item the list does not hold is left alone: recording its removal would make the
    // undo put it into the list.
    if (!tables.Contains(id, list))
        return;
    StartTransaction();
    if constexpr (std::is_same_v<Id, odb::RouteId_t>)
        ForgetDayRoute(id, list);
    mGeographic->TableChanges(TableOf(id));
    // The caller's id may be a key held in the tables that change now.
    const Id removed(id);
    tables.ErasePair(removed, list);
    if constexpr (std::is_same_v<Id, odb::WaypointId_t>)
        MarkViaOnlyStale(list);
    RecordRemoved(removed, list);
    Kept(removed).insert(removed);
    if constexpr (std::is_same_v<Id, odb::RouteId_t>)
        MarkViaOnlyStale(list);
    NotifyRemoved(mBroadcaster, removed, list);
}

template <class Id> bool Database_t::IsInAList(const KeyTables_t<Id>& tables, const Id& id) const
{
    const auto range = tables.ItemToList().equal_range(id);
    for (auto entry = range.first; entry != range.second; ++entry)
        if (!mUnlistedDataList.IsKnown() || entry->second != mUnlistedDataList.Value())
            return true;
    return false;
}

bool Database_t::KeyExists(const odb::WaypointId_t& id) const
{
    return Stored(*mGeographic, id) != nullptr;
}

bool Database_t::KeyExists(const odb::RouteId_t& id) const
{
    return Stored(*mGeographic, id) != nullptr;
}

bool Database_t::KeyExists(const odb::TrackId_t& id) const
{
    return Stored(*mGeographic, id) != nullptr;
}

bool Database_t::KeyExists(const odb::KmlOverlayDataId_t& id) const
{
    return Stored(*mGeographic, id) != nullptr;
}

bool Database_t::KeyExists(const odb::JnxOverlayDataId_t& id) const
{
    return Stored(*mGeographic, id) != nullptr;
}

void Database_t::AddWaypointToList(const odb::WaypointId_t& id, const std::int32_t& list)
{
    if (IsListable(id))
        AddToList(id, list);
}

void Database_t::AddRouteToList(const odb::RouteId_t& id, const std::int32_t& list)
{
    AddToList(id, list);
}

void Database_t::AddTrackToList(const odb::TrackId_t& id, const std::int32_t& list)
{
    AddToList(id, list);
}

void Database_t::AddKmlOverlayDataToList(const odb::KmlOverlayDataId_t& id,
                                         const std::int32_t& list)
{
    AddToList(id, list);
}

void Database_t::AddJnxOverlayDataToList(const odb::JnxOverlayDataId_t& id,
                                         const std::int32_t& list)
{
    AddToList(id, list);
}

void Database_t::AddWaypointToListNoRecord(const odb::WaypointId_t& id, const std::int32_t& list)
{
    WithoutJournal(*mGeographic, [&] { AddWaypointToList(id, list); });
}

void Database_t::AddRouteToListNoRecord(const odb::RouteId_t& id, const std::int32_t& list)
{
    WithoutJournal(*mGeographic, [&] { AddRouteToList(id, list); });
}

void Database_t::AddTrackToListNoRecord(const odb::TrackId_t& id, const std::int32_t& list)
{
    WithoutJournal(*mGeographic, [&] { AddTrackToList(id, list); });
}

void Database_t::AddKmlOverlayDataToListNoRecord(const odb::KmlOverlayDataId_t& id,
                                                 const std::int32_t& list)
{
    WithoutJournal(*mGeographic, [&] { AddKmlOverlayDataToList(id, list); });
}

void Database_t::AddJnxOverlayDataToListNoRecord(const odb::JnxOverlayDataId_t& id,
                                                 const std::int32_t& list)
{
    WithoutJournal(*mGeographic, [&] { AddJnxOverlayDataToList(id, list); });
}

void Database_t::RemoveWaypointFromList(const odb::WaypointId_t& id, const std::int32_t& list)
{
    RemoveFromList(id, list);
}

void Database_t::RemoveRouteFromList(const odb::RouteId_t& id, const std::int32_t& list)
{
    RemoveFromList(id, list);
}

void Database_t::RemoveTrackFromList(const odb::TrackId_t& id, const std::int32_t& list)
{
    RemoveFromList(id, list);
}

void Database_t::RemoveKmlOverlayDataFromList(const odb::KmlOverlayDataId_t& id,
                                              const std::int32_t& list)
{
    RemoveFromList(id, list);
}

void Database_t::RemoveJnxOverlayDataFromList(const odb::JnxOverlayDataId_t& id,
                                              const std::int32_t& list)
{
    RemoveFromList(id, list);
}

void Database_t::RemoveWaypointFromListNoRecord(const odb::WaypointId_t& id,
                                                const std::int32_t& list)
{
    WithoutJournal(*mGeographic, [&] { RemoveWaypointFromList(id, list); });
}

void Database_t::RemoveRouteFromListNoRecord(const odb::RouteId_t& id, const std::int32_t& list)
{
    WithoutJournal(*mGeographic, [&] { RemoveRouteFromList(id, list); });
}

void Database_t::RemoveTrackFromListNoRecord(const odb::TrackId_t& id, const std::int32_t& list)
{
    WithoutJournal(*mGeographic, [&] { RemoveTrackFromList(id, list); });
}

void Database_t::RemoveKmlOverlayDataFromListNoRecord(const odb::KmlOverlayDataId_t& id,
                                                      const std::int32_t& list)
{
    WithoutJournal(*mGeographic, [&] { RemoveKmlOverlayDataFromList(id, list); });
}

void Database_t::RemoveJnxOverlayDataFromListNoRecord(const odb::JnxOverlayDataId_t& id,
                                                      const std::int32_t& list)
{
    WithoutJournal(*mGeographic, [&] { RemoveJnxOverlayDataFromList(id, list); });
}

void Database_t::RemoveWaypointFromListNoRouteCheck(const odb::WaypointId_t& id,
                                                    const std::int32_t& list)
{
    StartTransaction();
    mGeographic->TableChanges(odb::eWaypointTable);
    const odb::WaypointId_t removed(id);
    RemoveWaypointListKeyPairs(removed, list);
}

void Database_t::RemoveWaypointListKeyPairs(const odb::WaypointId_t& id, const std::int32_t& list)
{
    mWptKeys.ErasePair(id, list);
}

void Database_t::RemoveRouteListKeyPairs(const odb::RouteId_t& id, const std::int32_t& list)
{
    mRteKeys.ErasePair(id, list);
}

void Database_t::RemoveTrackListKeyPairs(const odb::TrackId_t& id, const std::int32_t& list)
{
    mTrkKeys.ErasePair(id, list);
}

void Database_t::RemoveKmlOverlayDataListKeyPairs(const odb::KmlOverlayDataId_t& id,
                                                  const std::int32_t& list)
{
    mKovlKeys.ErasePair(id, list);
}

void Database_t::RemoveJnxOverlayDataListKeyPairs(const odb::JnxOverlayDataId_t& id,
                                                  const std::int32_t& list)
{
    mJovlKeys.ErasePair(id, list);
}

void Database_t::ClearTripDayListRouteId(const std::int32_t& list)
{
    TripDayList_t* day = AsTripDay(*GetList(list));
    if (day == nullptr)
        return;
    StartTransaction();
    day->RouteId(glo::Optional_t<odb::RouteId_t>());
}

void Database_t::RemoveWaypointFromRoutesInList(const odb::WaypointId_t& id,
                                                const std::int32_t& list)
{
    RouteIds_t routes;
    for (const odb::RouteId_t& route : mGeographic->rte_find(id))
        if (KeyIsInList(route, list))
            routes.insert(route);
    if (!routes.empty())
        RemoveWptsFromRtes(*mGeographic, WaypointIds_t{id}, routes);
}

void Database_t::RemoveWptsFromRtesInList(const WaypointIds_t& ids, const std::int32_t& list)
{
    RouteIds_t routes;
    for (const odb::WaypointId_t& id : ids)
        for (const odb::RouteId_t& route : mGeographic->rte_find(id))
            if (KeyIsInList(route, list))
                routes.insert(route);
    RemoveWptsFromRtes(*mGeographic, ids, routes);
}

void Database_t::AddWptsToList(const WaypointIds_t& ids, const std::int32_t& list)
{
    const bool tripDay = GetList(list)->ListType() == List_t::eTripDay;
    for (const odb::WaypointId_t& id : ids)
    {
        if (tripDay)
            AddStandardWaypointToDay(*this, id, list, glo::Optional_t<std::int32_t>(),
                                     odb::RouteWaypoint_t::ViaPoint, false);
        else
            AddWaypointToList(id, list);
    }
}

void Database_t::AddRtesToList(const RouteIds_t& ids, const std::int32_t& list)
{
    for (const odb::RouteId_t& id : ids)
        AddRouteToList(id, list);
}

void Database_t::AddTrksToList(const TrackIds_t& ids, const std::int32_t& list)
{
    for (const odb::TrackId_t& id : ids)
        AddTrackToList(id, list);
}

void Database_t::AddKovlsToList(const KmlOverlayIds_t& ids, const std::int32_t& list)
{
    for (const odb::KmlOverlayDataId_t& id : ids)
        AddKmlOverlayDataToList(id, list);
}

void Database_t::AddJovlsToList(const JnxOverlayIds_t& ids, const std::int32_t& list)
{
    for (const odb::JnxOverlayDataId_t& id : ids)
        AddJnxOverlayDataToList(id, list);
}

OdbKeys_t Database_t::DuplicateOdbKeysInList(const OdbKeys_t& keys, const std::int32_t& list,
                                             bool duplicateUserVias)
{
    OdbKeys_t copies;
    mGeographic->bulk_duplicate(keys.mWaypoints, keys.mRoutes, keys.mTracks, copies.mWaypoints,
                                copies.mRoutes, copies.mTracks, duplicateUserVias);
    if (list != gcAllData)
    {
        AddWptsToList(copies.mWaypoints, list);
        AddRtesToList(copies.mRoutes, list);
        AddTrksToList(copies.mTracks, list);
    }
    return copies;
}

void Database_t::CopyListContents(const std::int32_t& from, const std::int32_t& to)
{
    if (to == gcAllData)
        return;
    OdbKeys_t keys;
    if (from == gcAllData)
    {
        // Only listable waypoints: the others would otherwise reach a trip day as stops.
        for (auto entry = mGeographic->wpt_begin(); entry != mGeographic->wpt_end(); ++entry)
            if (IsListable(entry->first))
                keys.mWaypoints.insert(entry->first);
        for (auto entry = mGeographic->rte_begin(); entry != mGeographic->rte_end(); ++entry)
            keys.mRoutes.insert(entry->first);
        for (auto entry = mGeographic->trk_begin(); entry != mGeographic->trk_end(); ++entry)
            keys.mTracks.insert(entry->first);
        for (auto entry = mGeographic->kovl_begin(); entry != mGeographic->kovl_end(); ++entry)
            keys.mKmlOverlays.insert(entry->first);
        for (auto entry = mGeographic->jovl_begin(); entry != mGeographic->jovl_end(); ++entry)
            keys.mJnxOverlays.insert(entry->first);
    }
    else
    {
        RebuildListKeyTablesIfNeeded();
        mWptKeys.ItemsOf(from, keys.mWaypoints);
        mRteKeys.ItemsOf(from, keys.mRoutes);
        mTrkKeys.ItemsOf(from, keys.mTracks);
        mKovlKeys.ItemsOf(from, keys.mKmlOverlays);
        mJovlKeys.ItemsOf(from, keys.mJnxOverlays);
    }
    // Routes first, so that a trip day takes its route before its stops.
    AddRtesToList(keys.mRoutes, to);
    AddWptsToList(keys.mWaypoints, to);
    AddTrksToList(keys.mTracks, to);
    AddKovlsToList(keys.mKmlOverlays, to);
    AddJovlsToList(keys.mJnxOverlays, to);
}

void Database_t::BulkRemove(const WaypointIds_t& waypoints, const RouteIds_t& routes,
                            const TrackIds_t& tracks, const KmlOverlayIds_t& kml,
                            const JnxOverlayIds_t& jnx, const std::int32_t& list)
{
    {
        const detail::NotificationsHeld_t held(mBroadcaster);
        for (const odb::WaypointId_t& id : waypoints)
            RemoveWaypointFromList(id, list);
        for (const odb::RouteId_t& id : routes)
            RemoveRouteFromList(id, list);
        for (const odb::TrackId_t& id : tracks)
            RemoveTrackFromList(id, list);
        for (const odb::KmlOverlayDataId_t& id : kml)
            RemoveKmlOverlayDataFromList(id, list);
        for (const odb::JnxOverlayDataId_t& id : jnx)
            RemoveJnxOverlayDataFromList(id, list);
    }
    mBroadcaster.BulkRemove(waypoints, routes, tracks, kml, jnx, list);
}

void Database_t::GetListsWithWptId(const odb::WaypointId_t& id, ListIds_t& lists) const
{
    ListIds_t held;
    mWptKeys.ListsOf(id, held);
    for (const std::int32_t list : held)
        if (mLists.count(list) != 0)
            lists.insert(list);
}

void Database_t::GetListsWithRteId(const odb::RouteId_t& id, ListIds_t& lists) const
{
    ListIds_t held;
    mRteKeys.ListsOf(id, held);
    for (const std::int32_t list : held)
        if (mLists.count(list) != 0)
            lists.insert(list);
}

void Database_t::GetListsWithTrkId(const odb::TrackId_t& id, ListIds_t& lists) const
{
    ListIds_t held;
    mTrkKeys.ListsOf(id, held);
    for (const std::int32_t list : held)
        if (mLists.count(list) != 0)
            lists.insert(list);
}

void Database_t::GetListsWithKovlId(const odb::KmlOverlayDataId_t& id, ListIds_t& lists) const
{
    ListIds_t held;
    mKovlKeys.ListsOf(id, held);
    for (const std::int32_t list : held)
        if (mLists.count(list) != 0)
            lists.insert(list);
}

void Database_t::GetListsWithJovlId(const odb::JnxOverlayDataId_t& id, ListIds_t& lists) const
{
    ListIds_t held;
    mJovlKeys.ListsOf(id, held);
    for (const std::int32_t list : held)
        if (mLists.count(list) != 0)
            lists.insert(list);
}

bool Database_t::WaypointIsInAList(const odb::WaypointId_t& id) const
{
    return IsInAList(mWptKeys, id);
}

bool Database_t::RouteIsInAList(const odb::RouteId_t& id) const
{
    return IsInAList(mRteKeys, id);
}

bool Database_t::TrackIsInAList(const odb::TrackId_t& id) const
{
    return IsInAList(mTrkKeys, id);
}

bool Database_t::KmlOverlayDataIsInAList(const odb::KmlOverlayDataId_t& id) const
{
    return IsInAList(mKovlKeys, id);
}

bool Database_t::JnxOverlayDataIsInAList(const odb::JnxOverlayDataId_t& id) const
{
    return IsInAList(mJovlKeys, id);
}

bool IsListable(const odb::WaypointId_t& id)
{
    return id.Type().IsUser() || id.Type().Value() == odb::WaypointType_t::Reserved18;
}

void RemoveWptsFromRtes(odb::Database_t& geographic, const WaypointIds_t& waypoints,
                        const RouteIds_t& routes)
{
    for (const odb::RouteId_t& id : routes)
    {
        const auto stored = geographic.rte_find(id);
        glo::Assert(stored != geographic.rte_end(), __FILE__, __LINE__);
        odb::Route_t route(stored->second);
        const mpl::MapFactory_t factory = mpl::MapFactory();
        art::AutoRouter_t router(route, factory, geographic);
        auto via = route.via_begin();
        while (via != route.via_end())
        {
            if (waypoints.count(via->WaypointId()) == 0)
            {
                ++via;
                continue;
            }
            auto runEnd = via;
            while (runEnd != route.via_end() && waypoints.count(runEnd->WaypointId()) != 0)
                ++runEnd;
            if (runEnd == route.via_end())
            {
                art::DirectRouter_t direct(route, geographic);
                direct.erase(via, runEnd);
                break;
            }
            via = router.erase(via, runEnd);
        }
        odb::RouteId_t key(id);
        if (route.via_size() == 0)
            geographic.rte_erase(key);
        else
            geographic.rte_update(key, route);
    }
}
} // namespace ofi
