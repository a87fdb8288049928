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

#include "DOC/doc_Info.h"
#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_PairSet.h"
#include "GLO/glo_RefCounter.h"
#include "GLO/glo_Time.h"
#include "JNL/jnl_Action.h"
#include "JNL/jnl_Journal.h"
#include "JNL/jnl_Superjournal.h"
#include "JNL/jnl_UndoJournal.h"
#include "ODB/database/odb_Database.h"
#include "ODB/database/odb_Observer.h"
#include "OFI/ofi_Broadcaster.h"
#include "OFI/ofi_Folder.h"
#include "OFI/ofi_ItemId.h"
#include "OFI/ofi_KeyTables.h"
#include "OFI/ofi_List.h"
#include "OFI/ofi_ListCriteria.h"
#include "OFI/ofi_ListCriteriaCounts.h"
#include "OFI/ofi_OdbKeys.h"
#include "OFI/ofi_OrderedItems.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace adv
{
class Adventure_t;
}

namespace ofi
{
class TripDayList_t;
class UserSmartList_t;

class Database_t : public jnl::SuperjournalDbIntf_t,
                   public odb::StdObserver_t,
                   public glo::RefCounter_t
{
public:
    using ListTable_t = std::map<std::int32_t, ListPtr_t>;
    using FolderTable_t = std::map<std::int32_t, Folder_t>;
    using ListIds_t = std::set<std::int32_t>;
    using FolderIds_t = std::set<std::int32_t>;

    // Owns a new empty geographic database named and limited by the waypoint preferences.
    Database_t();
    // Borrows the database, which must outlive the library.
    explicit Database_t(odb::Database_t& geographic);
    // Takes the database out of the holder, which is left empty.
    explicit Database_t(glo::AutoPtr<odb::Database_t>& geographic);
    // Not copyable: a copy would share the list objects, which the source's name index,
    // criteria and undo actions refer to.
    Database_t(const Database_t&) = delete;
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
    // The list as a trip day; null for an unknown id, -1 too, and a list of another type.
    const TripDayList_t* FindTripDay(std::int32_t list) const;
    TripDayList_t* FindTripDay(std::int32_t list);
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
    // The steps the tree's paths and path checks have taken since the library was made: a
    // parent reached from its child, or a child looked at from its folder. What those cost,
    // counted rather than timed.
    std::uint64_t TreeSteps() const { return mTreeSteps; }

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
    // Empties the tree, lists and key tables, forgets what the transaction kept for the smart
    // lists, the smart lists due, the via-only sets and the purged lists, and enters the root
    // folder.
    void ResetListData();

    // The list data file (ofi_DatabaseFile.cpp; layout in docs/library.md).
    //
    // Writes the folders, the lists and the list-to-item key tables as records after the
    // header the output has written.
    void WriteListTablesToStream(doc::Output_t& out) const;
    // Replaces the tree, the lists and the key tables by the file's, reading every data
    // version up to the current one (the caller has checked the header). Afterwards every
    // folder and list is listed once, by its parent, below the root; of the key tables only
    // the list-to-item ones are filled, and the caller refills the item-to-list ones from them
    // (RebuildKeyListTables). A criterion the reader does not take (a code or value out of
    // range, a rating outside gcLowestRating to gcHighestRating among them) stays in its list
    // as a ListUnreadCriteria_t, which wants nothing and is written back as it was read (with
    // those after it when its criteria type is unknown), and a smart list of more than
    // gcMaxListCriteria criteria is left out whole; each is told to glo::ReportError and the
    // rest of the file is read. Throws odb::BadStream_t for a damaged record or a parent
    // cycle; the tables then hold what was read so far.
    void ReadListTablesFromStream(doc::Input_t& in);
    // Takes out of the children, and of the children of the folders among them at any depth,
    // the folders and lists the library does not hold.
    void RemoveNonexistantChildItems(OrderedItems_t& children);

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

    // The tree: creating, adding, naming (ofi_DatabaseTree.cpp).
    //
    // Every change opens a list transaction itself, pushes its undo action on the recording
    // journal when there is one and notifies; a refusal comes before anything changes. The
    // reserved names are "My Collection" and "Unlisted Data" in any letter case, untrimmed;
    // the unlisted-data list, while its id is known, stays the root's last child. New ids:
    // the largest list id plus 1 (0 for the first list), the largest folder id plus 1 (0 for
    // the first folder).

    // An empty list of the type, not yet in the library: a smart list for types 3 (no
    // criteria), 5 (one week and raster imagery) and 8 (the unlisted criterion), all
    // matching all criteria; an empty trip day for type 9; a plain list otherwise.
    ListPtr_t CreateNewList(const std::wstring& name, List_t::ListType_t type);
    // A new empty list of the given list's name and type in the root (a trip day keeps its
    // trip name, date, day number and route profile; criteria and adventures are not taken);
    // its id. A second unlisted-data list is only logged: the existing id. Throws
    // ofi::NameExistsError_t for a reserved name unless the type is 8.
    std::int32_t AddList(const List_t& list);
    // A plain list named UniqueNewListName() or UniqueNewListName(name).
    std::int32_t AddUniqueNewList();
    std::int32_t AddUniqueNewList(const std::wstring& name);
    // A plain list under the id, appended to the root, its name made unique when taken.
    // Throws ofi::KeyExistsError_t for an id in use.
    void AddUniquelyNamedDumbListWithId(std::int32_t id, const std::wstring& name);
    // A device adventure list holding a copy of the adventure, appended to the root and named
    // UniqueNewListName(name); its id. Throws ofi::NameExistsError_t when that is still taken.
    std::int32_t AddUniqueNewDeviceAdventureList(const std::wstring& name,
                                                 const adv::Adventure_t& adventure);
    // The same under the id, named as AddUniquelyNamedDumbListWithId names. Throws
    // ofi::KeyExistsError_t for an id in use.
    void AddUniquelyNamedDeviceAdventureListWithId(std::int32_t id, const std::wstring& name,
                                                   const adv::Adventure_t& adventure);
    // Puts a removed list back under its id into its recorded parent at the index (negative:
    // the end) and adds the contents with the recorded membership forms. A trip day comes
    // back whole, a device adventure list with a copy of its adventure, others as plain
    // lists of their type. Throws ofi::NameExistsError_t, ofi::KeyExistsError_t and
    // ofi::KeyDoesNotExistError_t (unknown parent) before any change; a content id the
    // geographic database lacks throws as AddWaypointToList and its siblings do.
    void AddListWithIdAndKeys(std::int32_t id, const List_t& list, std::int32_t index,
                              const WaypointIds_t& waypoints, const RouteIds_t& routes,
                              const TrackIds_t& tracks, const KmlOverlayIds_t& kml,
                              const JnxOverlayIds_t& jnx);
    // Puts a removed smart list back under its id into the parent at the index, due for a
    // refresh. Throws as AddListWithIdAndKeys.
    void AddUserSmartListWithIdAndCriteria(std::int32_t id, List_t::ListType_t type,
                                           const odb::Name_t& name, std::int32_t parent,
                                           std::int32_t index, const ListCriterias_t& criteria,
                                           bool matchAll);
    // The criteria of a list of type 3. Throws ofi::KeyDoesNotExistError_t and
    // ofi::WrongListType_t.
    const ListCriterias_t& GetListCriterias(std::int32_t list) const;
    // Replaces the criteria of a smart list (types 3, 5, 8) and, when given, its match-all
    // flag; the list is due for a refresh. Throws ofi::KeyDoesNotExistError_t and
    // ofi::WrongListType_t.
    void UpdateListCriterias(std::int32_t list, const ListCriterias_t& criteria,
                             const glo::Optional_t<bool>& matchAll);
    // Throws ofi::KeyDoesNotExistError_t when the root is missing.
    const Folder_t& RootFolder() const;
    // A copy of the folder in the root, its parent set to the root; its id. Throws
    // ofi::NameExistsError_t for a reserved name.
    std::int32_t AddFolder(const Folder_t& folder);
    // Puts a removed folder back under its id into its recorded parent at the index. Throws
    // ofi::KeyDoesNotExistError_t for an unknown parent and ofi::KeyExistsError_t for an id
    // in use.
    void AddFolder(std::int32_t id, const Folder_t& folder, std::int32_t index);
    // A folder of type 0 named UniqueNewFolderName() or UniqueNewFolderName(name).
    std::int32_t AddUniqueNewFolder();
    std::int32_t AddUniqueNewFolder(const std::wstring& name);

    // Unique names: the name itself when free, else the name, a space and the first free
    // number. New names count from 1 ("New List 1"), names made unique for a move or a
    // clean-up from 2 ("Alps 2"). Free means: no list of that trimmed name in the library
    // and not "My Collection" (lists); FolderNameExists false (folders); no child folder, or
    // child list, of exactly that name (the forms with a folder).
    std::wstring UniqueNewListName() const;
    std::wstring UniqueNewListName(const std::wstring& name) const;
    std::wstring UniqueNewFolderName() const;
    std::wstring UniqueNewFolderName(const std::wstring& name) const;
    std::wstring UniqueNewFolderName(const std::wstring& name, std::int32_t parent) const;
    void UniqueListName(std::wstring& name) const;
    void UniqueListName(std::wstring& name, std::int32_t folder) const;
    void UniqueFolderName(std::wstring& name) const;

    // The trimmed name is "My Collection" in any case or names a folder exactly.
    bool FolderNameExists(const std::wstring& name) const;
    // The folders named exactly the trimmed name.
    FolderIds_t FolderNameId(const std::wstring& name) const;
    // The first child folder of the parent named exactly the name; unknown when none or
    // when the parent does not exist.
    glo::Optional_t<std::int32_t> FolderNameIdInFolder(const std::wstring& name,
                                                       std::int32_t parent) const;
    bool FolderNameExistsInFolder(const std::wstring& name, std::int32_t parent) const;
    bool FolderExists(std::int32_t folder) const;

    // Paths: the names of the folders below the root, outermost first, each followed by "/",
    // then the item's name; the root's own path is "My Collection". Throws glo::OutOfRange_t
    // for an unknown folder.
    std::wstring GetFolderPath(std::int32_t folder) const;
    // Another list (folder) than the one given has the path; a leading "My Collection" and
    // the character after it are ignored.
    bool ListPathExists(const std::wstring& path, std::int32_t list) const;
    bool FolderPathExists(const std::wstring& path, std::int32_t folder) const;
    // The folders that have the path (ignored as above). These look at the children of the
    // folders along the path only, however many folders bear its names.
    FolderIds_t FoldersWithPath(const std::wstring& path) const;
    // The folder may bear the name below the parent path: no other folder has that path, or
    // none of the lists below the folder would take the path of another list. Below the
    // folder, paths are compared by their names from the root down, so a walk looks at the
    // folders concerned once each, however deep.
    bool FolderPathIsValidHelper(std::int32_t folder, const std::wstring& name,
                                 const std::wstring& parentPath) const;
    // Renames every list, in id order, whose path another list has too (UniqueListName).
    void CleanUpPathConflicts();

    // Renames the list and sets the type when given (else imported and read lists become
    // plain). Throws ofi::NameExistsError_t for a reserved name or a path another list has
    // (ListOfPathExists: a rename looks at the lists of the name and at the smart lists, not
    // at the whole library), ofi::KeyDoesNotExistError_t for an unknown list; the
    // unlisted-data list is only logged.
    void RenameList(std::int32_t list, const std::wstring& name,
                    const glo::Optional_t<List_t::ListType_t>& type);
    // The rename of undo and redo: no path check, so that undoing the repair of a clash
    // brings the clash back instead of failing halfway.
    void UndoRenameList(std::int32_t list, const std::wstring& name,
                        const glo::Optional_t<List_t::ListType_t>& type);
    // Renames the folder. The routes of a trip folder's lists named "<old name> - ..." are
    // renamed "<new name> - ..." in the trip routes' database (the application data store's
    // geographic database), unless that name is taken there; the short form renames them in
    // this library's own. Throws ofi::KeyDoesNotExistError_t for an unknown folder,
    // ofi::NameExistsError_t for a reserved name or when a list below would take the path of
    // another list.
    void RenameFolder(std::int32_t folder, const std::wstring& name);
    void RenameFolder(std::int32_t folder, const std::wstring& name, odb::Database_t& tripRoutes);
    // Throws ofi::KeyDoesNotExistError_t "Nonexistent folder".
    Folder_t& FolderForRename(std::int32_t folder);
    // The reserved-name check (ofi::NameExistsError_t) and the name change in a transaction.
    void RenameFolderHelper(Folder_t& folder, const std::wstring& name);
    // The rename of undo and redo: no path check, no route renaming.
    void UndoRenameFolder(std::int32_t folder, const std::wstring& name);

    // Moving and removing (ofi_DatabaseMoves.cpp).
    //
    // An index counts positions in the destination as they were before the moved item left
    // its old place; negative means the end. Into the root the unlisted-data list stays last.

    // The list may move there without a rename (false for an unknown list). Throws
    // glo::OutOfRange_t for an unknown destination.
    bool ListMoveIsValid(std::int32_t list, std::int32_t destination) const;
    bool FolderMoveIsValid(std::int32_t folder, std::int32_t destination) const;
    // Moves, renaming first (UniqueListName, UniqueFolderName) when the path would clash;
    // the item keeps its id. Moving the unlisted-data list anywhere but to the end of the
    // root is only logged. Throws ofi::KeyDoesNotExistError_t for an unknown item or
    // destination and ofi::FolderHierarchyError_t for a folder moved into itself or below.
    void MoveListToIndexInFolder(std::int32_t list, std::int32_t destination, std::int32_t index);
    void MoveFolderToIndexInFolder(std::int32_t folder, std::int32_t destination,
                                   std::int32_t index);
    // Takes the item out of its recorded parent's children only; its former index, -1 when
    // the parent does not exist or did not hold it.
    std::int32_t RemoveListFromParent(std::int32_t id, const List_t& list);
    std::int32_t RemoveFolderFromParent(std::int32_t id, const Folder_t& folder);
    // Throws ofi::KeyDoesNotExistError_t for an unknown folder.
    const OrderedItems_t& OrderedChildren(std::int32_t folder) const;
    // False for an unknown folder.
    bool FolderHasChildren(std::int32_t folder) const;
    // Adds the folders below the folder at any depth; nothing for an unknown folder.
    void GetFolderFolderDescendants(std::int32_t folder, FolderIds_t& folders) const;
    // The folder is among the item's ancestors (never the root). Throws as GetAncestors.
    bool ItemIsDescendantOfFolder(const ItemId_t& item, std::int32_t folder) const;
    // Fills the sets (emptied first) with what the list holds and no other list holds (smart
    // lists count, the built-in list does not), or, for a folder, with what lists below it
    // hold and no list outside it; whether any set is not empty. An unknown id: false, the
    // sets untouched.
    bool ListUniqueItems(std::int32_t list, WaypointIds_t& waypoints, RouteIds_t& routes,
                         TrackIds_t& tracks, KmlOverlayIds_t& kml, JnxOverlayIds_t& jnx) const;
    bool FolderUniqueItems(std::int32_t folder, WaypointIds_t& waypoints, RouteIds_t& routes,
                           TrackIds_t& tracks, KmlOverlayIds_t& kml, JnxOverlayIds_t& jnx) const;
    bool ListHasUniqueItems(std::int32_t list) const;
    bool FolderHasUniqueItems(std::int32_t folder) const;
    // Removes the list; with erase, its unique items leave the geographic database too. A
    // trip day is first prepared by the trip planner (RemoveTripDayListHelper) and its
    // waypoints of type 19 are erased whatever erase says, unless a route held by another trip
    // day passes through them (where the next day starts). An unknown list is ignored, the
    // unlisted-data list only logged.
    void RemoveList(std::int32_t list, bool erase);
    // The removal without the trip planner's preparation.
    void RemoveListHelper(std::int32_t list, bool erase);
    // The undo of a list addition: RemoveListHelper(list, false).
    void UndoAddList(std::int32_t list);
    // Removes the folder with everything below it (sub-folders, then lists, each recorded);
    // with erase, its unique items leave the geographic database. An unknown folder is
    // ignored, the root only logged.
    void RemoveFolder(std::int32_t folder, bool erase);
    // Set or clear the open flag and mark the library dirty; nothing recorded or notified.
    // Throws ofi::KeyDoesNotExistError_t for an unknown folder.
    void OpenFolder(std::int32_t folder);
    void CloseFolder(std::int32_t folder);

    // Following the geographic database (ofi_DatabaseFollow.cpp).
    //
    // The library's handlers of its geographic database's notifications. Each passes the
    // notification on to the library's observers (visits, ground overlays and the record
    // tables; vehicles, maps, route 0 and volumes are not passed on) and keeps the key tables
    // in step: a key change moves the record's pairs, an erase takes them out, recording each
    // lost membership first when a journal records (of waypoints, those that may be listed:
    // user types and 18), a clear empties the kind and forgets its kept records. Inserted and
    // updated records are kept for the smart lists, which judge them as the geographic
    // database holds them when the transaction completes.
    void visit_clear() override;
    void visit_insert(const std::int64_t& key, const odb::GeocacheVisit_t& visit) override;
    void visit_update(const std::int64_t& key, const odb::GeocacheVisit_t& visit) override;
    void visit_erase(const std::int64_t& key) override;
    void govl_clear() override;
    void govl_erase(const odb::KmlGroundOverlayId_t& key) override;
    void govl_update(const odb::KmlGroundOverlayId_t& key,
                     const odb::KmlGroundOverlay_t& overlay) override;
    void kovl_change_key(const odb::KmlOverlayDataId_t& oldKey,
                         const odb::KmlOverlayDataId_t& newKey) override;
    void kovl_clear() override;
    void kovl_erase(const odb::KmlOverlayDataId_t& key) override;
    void kovl_insert(const odb::KmlOverlayDataId_t& key, const odb::KmlOverlayData_t& data,
                     const odb::GroundOverlayMap_t& groundOverlays) override;
    void kovl_update(const odb::KmlOverlayDataId_t& key,
                     const odb::KmlOverlayData_t& data) override;
    void jovl_change_key(const odb::JnxOverlayDataId_t& oldKey,
                         const odb::JnxOverlayDataId_t& newKey) override;
    void jovl_clear() override;
    void jovl_erase(const odb::JnxOverlayDataId_t& key) override;
    void jovl_insert(const odb::JnxOverlayDataId_t& key,
                     const odb::JnxOverlayData_t& data) override;
    void jovl_update(const odb::JnxOverlayDataId_t& key,
                     const odb::JnxOverlayData_t& data) override;
    // A trip day's route follows its key (a day whose route is another route keeps that).
    void rte_change_key(const odb::RouteId_t& oldKey, const odb::RouteId_t& newKey) override;
    void rte_clear() override;
    // A trip day whose route it was forgets its route.
    void rte_erase(const odb::RouteId_t& key) override;
    void rte_insert(const odb::RouteId_t& key, const odb::Route_t& route) override;
    void rte_update(const odb::RouteId_t& key, const odb::Route_t& route) override;
    void trk_append(const odb::TrackId_t& key, const odb::Trackpoint_t& point) override;
    void trk_change_key(const odb::TrackId_t& oldKey, const odb::TrackId_t& newKey) override;
    void trk_clear() override;
    void trk_erase(const odb::TrackId_t& key) override;
    void trk_insert(const odb::TrackId_t& key, const odb::Track_t& track) override;
    void trk_remove_endpoint(const odb::TrackId_t& key) override;
    void trk_update(const odb::TrackId_t& key, const odb::Track_t& track) override;
    void wpt_change_key(const odb::WaypointId_t& oldKey, const odb::WaypointId_t& newKey) override;
    void wpt_clear() override;
    void wpt_erase(const odb::WaypointId_t& key) override;
    void wpt_insert(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint) override;
    void wpt_update(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint) override;
    // Also clears the redo journal (not during a playback).
    void start_transaction() override;
    // Unless the library is notifying: marks it dirty, refreshes the smart lists due, lets
    // every smart list judge the records kept during the transaction that the geographic
    // database still holds (the unlisted-data list last), forgets them also when that throws,
    // and passes the completion on. What the smart lists change is never recorded.
    void transaction_complete(const odb::TableChanges_t& changes) override;
    // The erase handlers of every record of the sets, their own notifications held back, then
    // one bulk_erase to the observers.
    void bulk_erase(const std::set<odb::WaypointId_t>& waypoints,
                    const std::set<odb::RouteId_t>& routes, const std::set<odb::TrackId_t>& tracks,
                    const std::set<odb::KmlOverlayDataId_t>& kmlOverlays,
                    const std::set<odb::JnxOverlayDataId_t>& jnxOverlays,
                    const std::set<odb::KmlGroundOverlayId_t>& groundOverlays) override;

    // Smart lists (types 3, 5 and 8). A list of these types that is not a smart list object
    // throws ofi::WrongListType_t wherever one is judged.
    //
    // Empties the list and fills it, unrecorded, with what its criteria want of the whole
    // geographic database (routes, waypoints, tracks, KML and JNX overlays). Throws
    // ofi::KeyDoesNotExistError_t for an unknown list and ofi::WrongListType_t "List was not a
    // user smart list." for a list of another type.
    void RefreshUserSmartList(const std::int32_t& list);
    // Each smart list in id order, the unlisted-data list last.
    void RefreshAllUserSmartLists();
    // Takes out, unrecorded and in one BulkRemove, what the list holds that its criteria no
    // longer want or the geographic database no longer holds; whether anything went. The
    // criteria's data is not refreshed first.
    bool RemoveUnwantedFromSmartList(const std::int32_t& list, const UserSmartList_t& smart);
    // The same for every list of type 3 or 5 (the unlisted-data list is left alone), each
    // criteria's data refreshed first.
    bool RemoveUnwantedFromAllSmartLists();
    // Every smart list, the unlisted-data list last, judges the records kept during the
    // transaction that the geographic database still holds, as it holds them now: wanted
    // ones join, unwanted ones leave, unrecorded.
    void UpdateSmartListsForUpdatedKeys();
    // Whether the list would hold the record: true for other lists; a smart list's criteria
    // decide, their data refreshed first. An unknown list throws as GetList.
    bool ListWants(const std::int32_t& list, const odb::WaypointId_t& id,
                   const odb::Waypoint_t& waypoint);
    bool ListWants(const std::int32_t& list, const odb::RouteId_t& id, const odb::Route_t& route);
    bool ListWants(const std::int32_t& list, const odb::TrackId_t& id, const odb::Track_t& track);
    bool ListWants(const std::int32_t& list, const odb::KmlOverlayDataId_t& id,
                   const odb::KmlOverlayData_t& data);
    bool ListWants(const std::int32_t& list, const odb::JnxOverlayDataId_t& id,
                   const odb::JnxOverlayData_t& data);

    // Imports, merges and special lists (ofi_DatabaseImports.cpp).
    //
    // Reads the geographic database file at the path into a new list of type 1 named after
    // the file (made unique), removing the lists of type 1 first when asked, and completes the
    // transaction. The file is read through the descriptor that was checked
    // (doc::ReadDocumentFile). Never throws for the file: a missing file, one that cannot be
    // opened (no regular file, a link, unreadable, larger than doc::gcMaxDocumentFileBytes), a
    // damaged one and exhausted memory are told to the user (gui::Tell); a damaged file
    // imports nothing.
    void ImportFile(const std::wstring& path, bool removeExisting);
    // Merges the source into a list of the type: "Recently Read from <name>" for type 2, the
    // one list of type 6 (made when missing), else the name; new lists made unique. With
    // removeExisting the lists of the type go first (their records stay). Completes the
    // transaction; the list's id. The source is re-keyed to the keys its records took.
    std::int32_t ImportDatabase(odb::Database_t& source, List_t::ListType_t type,
                                const std::wstring& name, bool removeExisting);
    // Merges the source into the geographic database and, unless the list is -1, adds every
    // record of the source to the list, recorded (a record the merge did not bring in is
    // logged and skipped); completes the transaction when asked and clears the redo journal.
    // An empty source changes nothing. The source is re-keyed to the keys its records took.
    void MergeDatabaseToList(odb::Database_t& source, const std::int32_t& list, bool complete);
    // Merges a library with its lists: its trip folders and lists matched here by path (made
    // in the root when none matches, a smart list with its criteria bound to this library; a
    // trip day of a trip folder goes to the matched trip folder), its records merged, each
    // added to the lists here that match the lists that hold it there. The source is re-keyed
    // and its transaction completed.
    void MergeDatabaseAndListsByName(Database_t& source, bool complete);
    // A new empty "Recently Imported Photos" list, the earlier one (if any) removed.
    std::int32_t CreateRecentPhotosList();
    // The list of type 5, made when missing (filled when the caller's transaction completes).
    std::int32_t GetRecentDownloadsList();
    // The one unlisted-data list, made when missing; named "Unlisted Data", refreshed and
    // moved to the end of the root the first time; later calls only answer.
    std::int32_t GetUnlistedDataList();
    ListIds_t FindListsOfType(List_t::ListType_t type) const;
    // Fills the target (emptied first, without journal or notification) with copies of what
    // the list holds, the via waypoints of its routes (placeholders of symbol 18 at the leg's
    // first point for those the geographic database lacks) and every geocache visit. The
    // first call for a list purges the ids the geographic database lacks from all lists,
    // unrecorded and unannounced. Notifications are held back and the journal detached for
    // the purge, restored on every way out.
    void GetListDatabase(const std::int32_t& list, odb::Database_t& target);
    // The databases of every list below the folder, merged into the target (emptied first):
    // records shared by lists appear once. Nothing for an unknown folder.
    void GetFolderDatabase(const std::int32_t& folder, odb::Database_t& target);
    // The trip folders, the most recently modified first; of several modified in the same
    // second the lowest id first.
    std::vector<std::int32_t> GetRecentTrips() const;
    // Trip-day fields, each in a list transaction; the caller completes it. Nothing for an id
    // that names no trip day. All but the route id record their inverse; none notifies.
    void UpdateTripDayListTripName(const std::int32_t& list, const odb::Name_t& name);
    void UpdateTripDayListRouteId(const std::int32_t& list, const odb::RouteId_t& route);
    void UpdateTripDayListDayNum(const std::int32_t& list, const std::uint32_t& day);
    void UpdateTripDayListDate(const std::int32_t& list, const glo::Optional_t<glo::Time_t>& date);
    // The first device adventure list whose adventure id is the id, byte for byte; list is
    // set only when found.
    bool AdventureWithGuidExistsOnDevice(const std::string& id, std::int32_t& list) const;

private:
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
    // The tree's bookkeeping.
    // Every list enters and leaves the list table through these (a list under the id is
    // replaced), and a list in the table is renamed through NameList.
    void EnterList(std::int32_t id, const ListPtr_t& list);
    void DropList(std::int32_t id);
    void NameList(std::int32_t id, const odb::Name_t& name);
    void RenameList(std::int32_t list, const std::wstring& name,
                    const glo::Optional_t<List_t::ListType_t>& type, bool checkPath);
    // The folders and lists whose path, below the root, is the text.
    std::vector<ItemId_t> ItemsWithPath(const std::wstring& path) const;
    // The folders of the folder's path: the same names from each up to the root, the folder
    // among them (the root's path is its own).
    FolderIds_t FoldersOfSamePath(std::int32_t folder) const;
    // Another list than the one given bears the name in a folder of the folder's path: the
    // lists of that name are looked at, not the whole library, and the folders of the path
    // only when one of them is another list.
    bool ListOfPathExists(std::int32_t folder, const std::wstring& name, std::int32_t list) const;
    std::int32_t NewListId() const;
    std::int32_t NewFolderId() const;
    // Onto the recording journal, when there is one.
    void Record(const jnl::Action_t& action);
    // Into the root's children, before the unlisted-data list while its id is known.
    void InsertBeforeUnlisted(const ItemId_t& item);
    // Enters the list into the table and appends it to the root; recorded and notified.
    void AppendListToRoot(std::int32_t id, const ListPtr_t& list);
    // Places a moved item into the destination by the index rules; the position it takes.
    std::int32_t PlaceMoved(const ItemId_t& item, std::int32_t destination, std::int32_t index,
                            std::int32_t formerParent, std::int32_t formerIndex);
    // Renames the routes held by the lists below the folder from "<old name> - ..." to
    // "<new name> - ..." in the database, each unless its new name is taken there.
    void RenameTripRoutes(std::int32_t folder, const std::wstring& oldName,
                          const std::wstring& newName, odb::Database_t& tripRoutes);
    // A route that another trip day than the day holds passes through the waypoint.
    bool AnotherDayRoutesThrough(const odb::WaypointId_t& id, std::int32_t day) const;
    // The items the set of lists holds that no list outside it holds.
    bool UniqueItemsOf(const ListIds_t& lists, WaypointIds_t& waypoints, RouteIds_t& routes,
                       TrackIds_t& tracks, KmlOverlayIds_t& kml, JnxOverlayIds_t& jnx) const;

    // After reading: refuses a parent cycle, lists each folder and list once, by the first
    // folder that lists it, and puts what no folder lists into the root.
    void ValidateTree();
    // The smart-list side (ofi_DatabaseFollow.cpp): whether the list would hold the record,
    // and the ids of the lists whose type passes, ascending.
    template <class Id, class Item>
    bool Wanted(const std::int32_t& list, const Id& id, const Item& record);
    std::vector<std::int32_t> ListIdsOf(bool (*ofType)(List_t::ListType_t)) const;
    // The existing lists in the order smart lists are judged: the unlisted-data list after
    // every other, which may take what it would want.
    std::vector<std::int32_t> UnlistedLast(std::vector<std::int32_t> lists) const;
    // Empties the records kept for the smart lists.
    void ForgetUpdatedRecords();

    // Keeps the record's id for the smart lists when the geographic database holds it.
    void StoreUpdated(const odb::WaypointId_t& id);
    void StoreUpdated(const odb::RouteId_t& id);
    void StoreUpdated(const odb::TrackId_t& id);
    void StoreUpdated(const odb::KmlOverlayDataId_t& id);
    void StoreUpdated(const odb::JnxOverlayDataId_t& id);
    template <class Id> void StoreUpdatedOfKind(const Id& id);
    // The records of the kind kept during the transaction.
    WaypointIds_t& Kept(const odb::WaypointId_t&) { return mUpdatedWaypoints; }
    RouteIds_t& Kept(const odb::RouteId_t&) { return mUpdatedRoutes; }
    TrackIds_t& Kept(const odb::TrackId_t&) { return mUpdatedTracks; }
    KmlOverlayIds_t& Kept(const odb::KmlOverlayDataId_t&) { return mUpdatedKmlOverlays; }
    JnxOverlayIds_t& Kept(const odb::JnxOverlayDataId_t&) { return mUpdatedJnxOverlays; }
    void MarkViaOnlyStale(std::int32_t list);
    // The list's route becomes the day's route when the list is a trip day without one.
    void TakeAsDayRoute(const odb::RouteId_t& id, std::int32_t list);
    // Forgets the day's route when the list is a trip day whose route it is.
    void ForgetDayRoute(const odb::RouteId_t& id, std::int32_t list);

    // Key tables that lag behind their twins are rebuilt by the next reader; so are the
    // via-only sets.
    mutable std::map<std::int32_t, UpdatedWptSet_t> mViaOnly;
    bool mDirty = false;
    mutable std::uint64_t mTreeSteps = 0;
    // The ids of the records inserted, updated or put into lists during the current
    // geographic transaction, for the smart lists, which judge the records as the geographic
    // database holds them when the transaction completes.
    WaypointIds_t mUpdatedWaypoints;
    RouteIds_t mUpdatedRoutes;
    TrackIds_t mUpdatedTracks;
    KmlOverlayIds_t mUpdatedKmlOverlays;
    JnxOverlayIds_t mUpdatedJnxOverlays;
    // The lists whose dangling item ids were purged once.
    ListIds_t mPurgedLists;
    glo::AutoPtr<odb::Database_t> mOwnedGeographic;
    odb::Database_t* mGeographic;
    mutable Broadcaster_t mBroadcaster;
    // The smart lists due for a refresh at the end of the transaction.
    ListIds_t mSmartListsDue;
    ListTable_t mLists;
    // The lists that are smart list objects, which a rename tells, and the (name, id) of every
    // list, which finds the lists of a name at once; kept by EnterList, DropList and
    // NameList.
    ListIds_t mSmartLists;
    glo::PairSet_t<std::wstring, std::int32_t> mListNames;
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

// The header of list data files: the geographic database files' with the type "DifO".
const doc::Info_t& GetListInfo();

// Takes the waypoints out of the routes, each route (which must exist, a fatal assertion) in
// id order: every run of consecutive vias in the set is erased through an automatic router
// over the thread's map factory, which routes the leg over the gap again; a run that reaches
// the route's end is erased through a direct router, which only rebuilds the end. A route
// left without vias is erased, any other written back.
void RemoveWptsFromRtes(odb::Database_t& geographic, const WaypointIds_t& waypoints,
                        const RouteIds_t& routes);

// Waypoints of a user type and of type 18; map points, airports and the like never join a
// list.
bool IsListable(const odb::WaypointId_t& id);

// The text of the root folder and the built-in list, "My Collection".
std::wstring MyCollectionName();
} // namespace ofi
