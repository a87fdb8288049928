#pragma once
// The library: one geographic database arranged as a tree of folders whose leaves are lists,
// with the key tables that say which list holds which record. The library observes its
// geographic database, tells its own observers of every change, and records its changes as
// undo actions on the geographic database's recording journal between the same transaction
// markers as the geographic changes, so that one undo step takes back both.
//
// Calling order: every changing operation opens a list transaction itself (StartTransaction);
// the caller ends it, once for many operations, with TransactionComplete, which completes the
// geographic database's transaction.
//
// A library and its geographic database are used by one thread at a time; nothing locks.

#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_RefCounter.h"
#include "JNL/jnl_Journal.h"
#include "JNL/jnl_Superjournal.h"
#include "JNL/jnl_UndoJournal.h"
#include "ODB/odb_Database.h"
#include "ODB/odb_Observer.h"
#include "OFI/ofi_Broadcaster.h"
#include "OFI/ofi_Folder.h"
#include "OFI/ofi_ItemId.h"
#include "OFI/ofi_KeyTables.h"
#include "OFI/ofi_List.h"
#include "OFI/ofi_ListCriteriaCounts.h"
#include "OFI/ofi_OdbKeys.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace ofi
{
namespace test
{
class LibraryAccess_t;
}

class Database_t : public jnl::SuperjournalDbIntf_t,
                   public odb::StdObserver_t,
                   public glo::RefCounter_t
{
public:
    using ListTable_t = std::map<std::int32_t, ListPtr_t>;
    using FolderTable_t = std::map<std::int32_t, Folder_t>;
    using ListIds_t = std::set<std::int32_t>;

    // Owns a new empty geographic database named and limited by the waypoint preferences.
    Database_t();
    // Borrows the database, which must outlive the library.
    explicit Database_t(odb::Database_t& geographic);
    // Takes the database out of the holder, which is left empty.
    explicit Database_t(glo::AutoPtr<odb::Database_t>& geographic);
    // The source must own its geographic database (a fatal assertion). The copy owns a copy
    // of it and shares the source's list objects; folders, key tables and flags are copied;
    // it has no observers and empty journals of its own.
    Database_t(const Database_t& other);
    Database_t& operator=(const Database_t&) = delete;
    // Leaves the undo coordinator and the borrowed database; never throws.
    ~Database_t() override;

    void Undo() override;
    void Redo() override;
    void ClearUndoJournal() override;
    // Nothing while a journal is being played back.
    void ClearRedoJournal() override;
    jnl::Journal_t& UndoJournal() override;
    jnl::Journal_t& RedoJournal() override;
    // Detaches the library from its geographic database, empties both and the journals.
    // Whoever refills the geographic database attaches the library again.
    virtual void Clear();
    virtual bool IsUndoEmpty() const;
    virtual bool IsRedoEmpty() const;

    odb::Database_t& AllData() const { return *mGeographic; }
    void Attach(odb::Observer_t& observer);
    void Detach(odb::Observer_t& observer);

    // Membership queries.
    bool KeyIsInList(const odb::RouteId_t& id, const std::int32_t& list) const;
    bool KeyIsInList(const odb::WaypointId_t& id, const std::int32_t& list) const;
    bool KeyIsInList(const odb::TrackId_t& id, const std::int32_t& list) const;
    bool KeyIsInList(const odb::KmlOverlayDataId_t& id, const std::int32_t& list) const;
    bool KeyIsInList(const odb::JnxOverlayDataId_t& id, const std::int32_t& list) const;
    // Some list below the folder, at any depth, holds the waypoint.
    bool KeyIsInFolder(const odb::WaypointId_t& id, const std::int32_t& folder) const;
    // Adds the lists below the folder at any depth; nothing for an unknown folder.
    void GetFolderListDescendants(const std::int32_t& folder, ListIds_t& lists) const;

    // Tree queries.
    // False for -1.
    bool ListExists(const std::int32_t& list) const;
    // The lists named exactly the trimmed name, or {-1} for "My Collection" in any case.
    ListIds_t ListNameId(const std::wstring& name) const;
    bool ListNameExists(const std::wstring& name) const;
    // The first child list of the folder named exactly the name; unknown when none or when
    // the folder does not exist.
    glo::Optional_t<std::int32_t> ListNameIdInFolder(const std::wstring& name,
                                                     const std::int32_t& folder) const;
    bool ListNameExistsInFolder(const std::wstring& name, const std::int32_t& folder) const;
    // Throws ofi::KeyDoesNotExistError_t for an unknown id.
    const Folder_t& GetFolder(const std::int32_t& folder) const;
    // -1 gives the built-in "My Collection" list, the same object on every call; another
    // unknown id throws glo::OutOfRange_t.
    const ListPtr_t& GetList(const std::int32_t& list) const;
    // Appends the item's parent folder, its parent and so on, the root never. Throws for an
    // unknown folder or list, and glo::OutOfRange_t for an item of another kind.
    void GetAncestors(const ItemId_t& item, std::vector<std::int32_t>& ancestors) const;
    // "Trips/2014/Alps"; a list in the root has its bare name. Throws glo::OutOfRange_t for
    // an unknown id, -1 too.
    std::wstring GetListPath(const std::int32_t& list) const;
    // Empties the sets, then fills them with the list's members.
    void GetListContents(const std::int32_t& list, RouteIds_t& routes, WaypointIds_t& waypoints,
                         TrackIds_t& tracks, KmlOverlayIds_t& kml, JnxOverlayIds_t& jnx) const;
    // True for -1 and unknown ids.
    bool IsEmpty(const std::int32_t& list) const;
    // The waypoint is a via point of a route of the list without being a member; false for
    // an unknown list. Throws ofi::KeyDoesNotExistError_t when the list holds a route the
    // geographic database lacks.
    bool WptIsViaOnlyForList(const odb::WaypointId_t& id, const std::int32_t& list) const;
    // The folder has a list below it and the waypoint is via-only for every one.
    bool WptIsViaOnlyForFolder(const odb::WaypointId_t& id, const std::int32_t& folder) const;
    ListTable_t::const_iterator ListBegin() const { return mLists.begin(); }
    ListTable_t::const_iterator ListEnd() const { return mLists.end(); }
    std::size_t ListCount() const { return mLists.size(); }
    // The root included.
    std::size_t FolderCount() const { return mFolders.size(); }
    // Lists of type 3.
    std::size_t UserSmartListCount() const;
    // Counts the criteria of the lists of type 3; returns the number of such lists.
    std::int32_t UserSmartListCounts(ListCriteriaCounts_t& counts) const;
    // A smart list (types 3, 5, 8) that matches all its criteria; false for an unknown id.
    bool GetUserSmartListMatchAllCriteria(const std::int32_t& list) const;
    bool IsNotifyInProgress() const { return mBroadcaster.IsNotifyInProgress(); }
    bool IsDirty() const { return mDirty; }

    // Changes of the library's bookkeeping; none is recorded or notified.
    void IsDirty(bool dirty) { mDirty = dirty; }
    // Stamps the item when it is a folder, and its ancestor folders, with the current time;
    // nothing for an unknown item.
    void UpdateModifiedTime(const ItemId_t& item);
    void MarkUserSmartListClean(const std::int32_t& list);
    // Takes every member out of the list.
    void ClearList(const std::int32_t& list);
    void RebuildListKeyTablesIfNeeded() const;
    void RebuildListRteKeyTable() const;
    void RebuildListTrkKeyTable() const;
    void RebuildListWptKeyTable() const;
    void RebuildListKovlKeyTable() const;
    void RebuildListJovlKeyTable() const;
    // The item-to-list tables anew from the list-to-item tables.
    void RebuildKeyListTables();
    void RebuildViaOnlyTableForList(const std::int32_t& list) const;
    // Empties the tree, lists and key tables and enters the root folder; nothing else changes.
    void ResetListData();

    // Transactions and journals.
    // Opens a list transaction: tells the observers, clears the redo journal and marks the
    // start on the recording journal unless a transaction is open there. Nothing during a
    // notification.
    void StartTransaction();
    // Completes the geographic transaction, except during a notification.
    void TransactionComplete();
    // Undoes what was recorded since the last transaction boundary, recording nothing.
    void RollbackTransaction();
    void JournalingEnabled(bool enabled);

    // Membership. The recorded forms push their undo action on the recording journal when
    // there is one and notify; the NoRecord forms detach the journal for the call.
    //
    // Adding: a waypoint of a type that may not be listed (not a user type, not 18) is
    // ignored. An item the geographic database lacks throws odb::KeyNotFound_t, a list id
    // other than -1 that names no list ofi::KeyDoesNotExistError_t "Nonexistent list ID",
    // both before anything changes; -1 and an item already held change nothing. A route
    // added to a trip day without a route becomes the day's route.
    //
    // Removing: nothing for an unknown list, an item the geographic database lacks or one
    // the list does not hold. Removing a waypoint leaves the list's routes alone; removing
    // the day's route of a trip day forgets it.
    bool KeyExists(const odb::WaypointId_t& id) const;
    bool KeyExists(const odb::RouteId_t& id) const;
    bool KeyExists(const odb::TrackId_t& id) const;
    bool KeyExists(const odb::KmlOverlayDataId_t& id) const;
    bool KeyExists(const odb::JnxOverlayDataId_t& id) const;
    void AddWaypointToList(const odb::WaypointId_t& id, const std::int32_t& list);
    void AddRouteToList(const odb::RouteId_t& id, const std::int32_t& list);
    void AddTrackToList(const odb::TrackId_t& id, const std::int32_t& list);
    void AddKmlOverlayDataToList(const odb::KmlOverlayDataId_t& id, const std::int32_t& list);
    void AddJnxOverlayDataToList(const odb::JnxOverlayDataId_t& id, const std::int32_t& list);
    void AddWaypointToListNoRecord(const odb::WaypointId_t& id, const std::int32_t& list);
    void AddRouteToListNoRecord(const odb::RouteId_t& id, const std::int32_t& list);
    void AddTrackToListNoRecord(const odb::TrackId_t& id, const std::int32_t& list);
    void AddKmlOverlayDataToListNoRecord(const odb::KmlOverlayDataId_t& id,
                                         const std::int32_t& list);
    void AddJnxOverlayDataToListNoRecord(const odb::JnxOverlayDataId_t& id,
                                         const std::int32_t& list);
    void RemoveWaypointFromList(const odb::WaypointId_t& id, const std::int32_t& list);
    void RemoveRouteFromList(const odb::RouteId_t& id, const std::int32_t& list);
    void RemoveTrackFromList(const odb::TrackId_t& id, const std::int32_t& list);
    void RemoveKmlOverlayDataFromList(const odb::KmlOverlayDataId_t& id, const std::int32_t& list);
    void RemoveJnxOverlayDataFromList(const odb::JnxOverlayDataId_t& id, const std::int32_t& list);
    void RemoveWaypointFromListNoRecord(const odb::WaypointId_t& id, const std::int32_t& list);
    void RemoveRouteFromListNoRecord(const odb::RouteId_t& id, const std::int32_t& list);
    void RemoveTrackFromListNoRecord(const odb::TrackId_t& id, const std::int32_t& list);
    void RemoveKmlOverlayDataFromListNoRecord(const odb::KmlOverlayDataId_t& id,
                                              const std::int32_t& list);
    void RemoveJnxOverlayDataFromListNoRecord(const odb::JnxOverlayDataId_t& id,
                                              const std::int32_t& list);
    // The table part of a waypoint removal: transaction, change mark, key pairs; no record,
    // no notification.
    void RemoveWaypointFromListNoRouteCheck(const odb::WaypointId_t& id, const std::int32_t& list);
    // The item's entries for the list leave both key tables; nothing else changes.
    void RemoveWaypointListKeyPairs(const odb::WaypointId_t& id, const std::int32_t& list);
    void RemoveRouteListKeyPairs(const odb::RouteId_t& id, const std::int32_t& list);
    void RemoveTrackListKeyPairs(const odb::TrackId_t& id, const std::int32_t& list);
    void RemoveKmlOverlayDataListKeyPairs(const odb::KmlOverlayDataId_t& id,
                                          const std::int32_t& list);
    void RemoveJnxOverlayDataListKeyPairs(const odb::JnxOverlayDataId_t& id,
                                          const std::int32_t& list);
    // A trip day (the list must exist) forgets its route, in a transaction.
    void ClearTripDayListRouteId(const std::int32_t& list);
    // Takes the waypoint out of the routes of the list that pass through it (see
    // RemoveWptsFromRtes).
    void RemoveWaypointFromRoutesInList(const odb::WaypointId_t& id, const std::int32_t& list);
    void RemoveWptsFromRtesInList(const WaypointIds_t& ids, const std::int32_t& list);
    // The recorded add of each item in set order, stopping at the first exception. A
    // waypoint added to a trip day becomes a stop of the day (AddStandardWaypointToDay).
    void AddWptsToList(const WaypointIds_t& ids, const std::int32_t& list);
    void AddRtesToList(const RouteIds_t& ids, const std::int32_t& list);
    void AddTrksToList(const TrackIds_t& ids, const std::int32_t& list);
    void AddKovlsToList(const KmlOverlayIds_t& ids, const std::int32_t& list);
    void AddJovlsToList(const JnxOverlayIds_t& ids, const std::int32_t& list);
    // Copies the keys' waypoints, routes and tracks under new keys (overlays are not
    // copied) and, unless the list is -1, adds the copies to it; the new keys.
    OdbKeys_t DuplicateOdbKeysInList(const OdbKeys_t& keys, const std::int32_t& list,
                                     bool duplicateUserVias);
    // Adds everything the source holds (from -1: the whole geographic database) to the
    // destination, routes first; nothing into -1.
    void CopyListContents(const std::int32_t& from, const std::int32_t& to);
    // The recorded removes with the single notifications held back, then one BulkRemove.
    void BulkRemove(const WaypointIds_t& waypoints, const RouteIds_t& routes,
                    const TrackIds_t& tracks, const KmlOverlayIds_t& kml,
                    const JnxOverlayIds_t& jnx, const std::int32_t& list);
    // Adds the lists that hold the item to the set, which is not cleared first.
    void GetListsWithWptId(const odb::WaypointId_t& id, ListIds_t& lists) const;
    void GetListsWithRteId(const odb::RouteId_t& id, ListIds_t& lists) const;
    void GetListsWithTrkId(const odb::TrackId_t& id, ListIds_t& lists) const;
    void GetListsWithKovlId(const odb::KmlOverlayDataId_t& id, ListIds_t& lists) const;
    void GetListsWithJovlId(const odb::JnxOverlayDataId_t& id, ListIds_t& lists) const;
    // Some list other than the unlisted-data list holds the item.
    bool WaypointIsInAList(const odb::WaypointId_t& id) const;
    bool RouteIsInAList(const odb::RouteId_t& id) const;
    bool TrackIsInAList(const odb::TrackId_t& id) const;
    bool KmlOverlayDataIsInAList(const odb::KmlOverlayDataId_t& id) const;
    bool JnxOverlayDataIsInAList(const odb::JnxOverlayDataId_t& id) const;

private:
    friend class test::LibraryAccess_t;

    void Construct();
    // The forms shared by the five kinds.
    template <class Id> void AddToList(const Id& id, const std::int32_t& list);
    template <class Id> void RemoveFromList(const Id& id, const std::int32_t& list);
    template <class Id> bool IsInAList(const KeyTables_t<Id>& tables, const Id& id) const;
    void RecordAdded(const odb::WaypointId_t& id, std::int32_t list);
    void RecordAdded(const odb::RouteId_t& id, std::int32_t list);
    void RecordAdded(const odb::TrackId_t& id, std::int32_t list);
    void RecordAdded(const odb::KmlOverlayDataId_t& id, std::int32_t list);
    void RecordAdded(const odb::JnxOverlayDataId_t& id, std::int32_t list);
    void RecordRemoved(const odb::WaypointId_t& id, std::int32_t list);
    void RecordRemoved(const odb::RouteId_t& id, std::int32_t list);
    void RecordRemoved(const odb::TrackId_t& id, std::int32_t list);
    void RecordRemoved(const odb::KmlOverlayDataId_t& id, std::int32_t list);
    void RecordRemoved(const odb::JnxOverlayDataId_t& id, std::int32_t list);
    KeyTables_t<odb::WaypointId_t>& Tables(const odb::WaypointId_t&) { return mWptKeys; }
    KeyTables_t<odb::RouteId_t>& Tables(const odb::RouteId_t&) { return mRteKeys; }
    KeyTables_t<odb::TrackId_t>& Tables(const odb::TrackId_t&) { return mTrkKeys; }
    KeyTables_t<odb::KmlOverlayDataId_t>& Tables(const odb::KmlOverlayDataId_t&)
    {
        return mKovlKeys;
    }
    KeyTables_t<odb::JnxOverlayDataId_t>& Tables(const odb::JnxOverlayDataId_t&)
    {
        return mJovlKeys;
    }
    // Stores a copy of the record unless the transaction stored one for the id already.
    void StoreUpdated(const odb::WaypointId_t& id);
    void StoreUpdated(const odb::RouteId_t& id);
    void StoreUpdated(const odb::TrackId_t& id);
    void StoreUpdated(const odb::KmlOverlayDataId_t& id);
    void StoreUpdated(const odb::JnxOverlayDataId_t& id);
    void MarkViaOnlyStale(std::int32_t list);
    // The list's route becomes the day's route when the list is a trip day without one.
    void TakeAsDayRoute(const odb::RouteId_t& id, std::int32_t list);
    // Forgets the day's route when the list is a trip day whose route it is.
    void ForgetDayRoute(const odb::RouteId_t& id, std::int32_t list);

    // Key tables that lag behind their twins are rebuilt by the next reader; so are the
    // via-only sets.
    mutable std::map<std::int32_t, UpdatedWptSet_t> mViaOnly;
    bool mDirty = false;
    // Copies of the records inserted, updated or put into lists during the current
    // geographic transaction, for the smart lists.
    std::map<odb::WaypointId_t, odb::Waypoint_t> mUpdatedWaypoints;
    std::map<odb::RouteId_t, odb::Route_t> mUpdatedRoutes;
    std::map<odb::TrackId_t, odb::Track_t> mUpdatedTracks;
    std::map<odb::KmlOverlayDataId_t, odb::KmlOverlayData_t> mUpdatedKmlOverlays;
    std::map<odb::JnxOverlayDataId_t, odb::JnxOverlayData_t> mUpdatedJnxOverlays;
    // The lists whose dangling item ids were purged once.
    ListIds_t mPurgedLists;
    glo::AutoPtr<odb::Database_t> mOwnedGeographic;
    odb::Database_t* mGeographic;
    mutable Broadcaster_t mBroadcaster;
    // The smart lists due for a refresh at the end of the transaction.
    ListIds_t mSmartListsDue;
    ListTable_t mLists;
    // Always holds the root folder under -1.
    FolderTable_t mFolders;
    KeyTables_t<odb::KmlOverlayDataId_t> mKovlKeys;
    KeyTables_t<odb::JnxOverlayDataId_t> mJovlKeys;
    KeyTables_t<odb::TrackId_t> mTrkKeys;
    KeyTables_t<odb::RouteId_t> mRteKeys;
    KeyTables_t<odb::WaypointId_t> mWptKeys;
    glo::AutoPtr<jnl::UndoJournal_t> mUndoJournal;
    jnl::Journal_t mRedoJournal;
    bool mPlayingBack = false;
    glo::Optional_t<std::int32_t> mUnlistedDataList;
    bool mJournaling = true;
};

// Takes the waypoints out of the routes, each route (which must exist, a fatal assertion) in
// id order: every run of consecutive vias in the set is erased through an automatic router
// over the thread's map factory, which routes the leg over the gap again; a run that reaches
// the route's end is erased through a direct router, which only rebuilds the end. A route
// left without vias is erased, any other written back.
void RemoveWptsFromRtes(odb::Database_t& geographic, const WaypointIds_t& waypoints,
                        const RouteIds_t& routes);

// The text of the root folder and the built-in list, "My Collection".
std::wstring MyCollectionName();
} // namespace ofi
