// The shrinking and rearranging side of the library tree: moves between folders and within
// one, removals of lists and folders with the data only they hold, the unique-item queries and
// the open state of folders.
#include "OFI/ofi_Database.h"

#include "OFI/ofi_DeviceAdventureList.h"
#include "OFI/ofi_Error.h"
#include "OFI/ofi_TreeActions.h"
#include "OFI/ofi_TripDayList.h"
#include "OFI/ofi_TripHooks.h"
#include "OFI/ofi_UserSmartList.h"
#include "WIN/win_DebugServer.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ofi
{
namespace
{
// Fills `unique` (emptied first) with the items the lists hold that no list outside them
// holds.
template <class Id>
void UniqueItemsIn(const KeyTables_t<Id>& tables, const std::set<std::int32_t>& lists,
                   std::set<Id>& unique)
{
    unique.clear();
    for (const std::int32_t list : lists)
    {
        // An item held by two of the lists comes up twice and the set keeps it once. With lists
        // {4, 5}, an item held by 4 and 5 counts as unique, while one held by 4 and 9 does not,
        // because list 9 would still hold it.
        const auto items = tables.ListToItem().equal_range(list);
        for (auto item = items.first; item != items.second; ++item)
        {
            const auto holders = tables.ItemToList().equal_range(item->second);
            if (std::all_of(holders.first, holders.second,
                            [&](const auto& holder) { return lists.count(holder.second) != 0; }))
                unique.insert(item->second);
        }
    }
}

// The index that moves an item back to `formerIndex` in its folder. A move within one folder
// counts the index with the item still in its new place, which lies before the old one when it
// moved up.
std::int32_t IndexBack(std::int32_t formerParent, std::int32_t formerIndex,
                       std::int32_t destination, std::int32_t placed)
{
    // Moved up from 5 to 2, an item gets 6 here: on the way back PlaceMoved sees it leave 2, which
    // is below 6, and takes one off, so it lands at 5 again. Moved down from 2 to 5, it gets plain
    // 2, which PlaceMoved leaves alone. Between different folders, and for a former index of -1,
    // the index passes through unchanged.
    return formerParent == destination && formerIndex >= 0 && placed < formerIndex ? formerIndex + 1
                                                                                   : formerIndex;
}
} // namespace

// Moves.

bool Database_t::ListMoveIsValid(std::int32_t list, std::int32_t destination) const
{
    // An unknown list is answered with false, but an unknown destination makes GetFolderPath
    // throw, so callers check the folder first.
    const auto found = mLists.find(list);
    if (found == mLists.end())
        return false;
    const std::wstring destinationPath = GetFolderPath(destination);
    // When both folders have the same path, the list's full path stays what it was and the move
    // can bring no new clash. This covers a plain reordering within one folder.
    if (destinationPath == GetFolderPath(found->second->ParentFolderId()))
        return true;
    return !ListPathExists(destinationPath + L"/" + found->second->Name().Str(), list);
}

// The test reaches below the folder itself: FolderPathIsValidHelper compares the lists at all
// depths under it with those that would share their paths. Two folders on one path are accepted as
// long as no two lists meet there.
bool Database_t::FolderMoveIsValid(std::int32_t folder, std::int32_t destination) const
{
    const auto found = mFolders.find(folder);
    if (found == mFolders.end())
        return false;
    return FolderPathIsValidHelper(folder, found->second.Name().Str(), GetFolderPath(destination));
}

// The item must already be out of its former folder, and `formerIndex` is the place it left.
// `index` is counted as if it were still there. With children A, B, C, moving A to index 2 means
// "before C": after the removal C is at 1, so the index drops to 1 and the order becomes B, A, C.
std::int32_t Database_t::PlaceMoved(const ItemId_t& item, std::int32_t destination,
                                    std::int32_t index, std::int32_t formerParent,
                                    std::int32_t formerIndex)
{
    Folder_t& into = mFolders.at(destination);
    const auto count = static_cast<std::int32_t>(into.Children().size());
    const std::int32_t unlisted =
        destination == gcAllData && mUnlistedDataList.IsKnown()
            ? into.ChildItemIndex(ItemId_t::List(mUnlistedDataList.Value()))
            : -1;
    // In the root, an index that is negative or past the end becomes the place of the unlisted
    // data list, which is thereby pushed back by one and stays last. With three children left and
    // that list at 2, an index of -1 turns into 2. No further step down is due, since the place
    // was read after the removal.
    if (unlisted >= 0 && (index < 0 || index >= count))
        index = unlisted;
    else if (index > 0 && formerParent == destination && formerIndex >= 0 && formerIndex < index)
        --index;
    into.AddChildAtIndex(item, index);
    // The place is read back from the folder instead of returning `index`, because IndexBack needs
    // to know where the item really ended up.
    return into.ChildItemIndex(item);
}

void Database_t::MoveListToIndexInFolder(std::int32_t list, std::int32_t destination,
                                         std::int32_t index)
{
    // The only move the unlisted data list may make is to the root with a negative index, which
    // means the end. Other requests are logged and dropped without an exception.
    if (mUnlistedDataList.IsKnown() && list == mUnlistedDataList.Value() &&
        (destination != gcAllData || index >= 0))
    {
        win::Log(L"WARNING: attempted to move unlisted data list out of last My Collection index.");
        return;
    }
    if (!FolderExists(destination))
        throw KeyDoesNotExistError_t(__FILE__, __LINE__,
                                     L"Tried to add list to nonexistent folder ID.");
    if (!ListExists(list))
        throw KeyDoesNotExistError_t(__FILE__, __LINE__,
                                     L"Tried to add nonexistent list ID to a folder.");
    const ListPtr_t moved = mLists.at(list);
    // A path already in use does not stop the move: the list first takes a name that is free
    // library-wide, "Hikes" becoming "Hikes 2" for instance. RenameList records that as a step of
    // its own ahead of the move.
    if (!ListMoveIsValid(list, destination))
    {
        std::wstring name = moved->Name().Str();
        UniqueListName(name);
        RenameList(list, name, {});
    }
    StartTransaction();
    const std::int32_t formerFolder = moved->ParentFolderId();
    // RemoveListFromParent finds the folder through the list's own parent id, so the list has to
    // be taken out before the new parent is set below. The other way round it would be looked for
    // in the destination and stay listed in the old folder.
    const std::int32_t formerIndex = RemoveListFromParent(list, *moved);
    const std::int32_t placed =
        PlaceMoved(ItemId_t::List(list), destination, index, formerFolder, formerIndex);
    moved->ParentFolderId(destination);
    mBroadcaster.ListMovedToFolder(list, destination);
    // What is recorded is the opposite move, with the former folder and an index already adjusted
    // for the way back.
    Record(MoveListToIndexInFolder_t(*this, list, formerFolder,
                                     IndexBack(formerFolder, formerIndex, destination, placed)));
}

void Database_t::MoveFolderToIndexInFolder(std::int32_t folder, std::int32_t destination,
                                           std::int32_t index)
{
    if (folder == destination)
        throw FolderHierarchyError_t(__FILE__, __LINE__, L"Tried to add a folder to itself.");
    // A folder put under one of its own descendants would form a ring cut off from the root, so
    // the walk below it comes before anything is changed. An unknown folder has no descendants and
    // falls through to the existence checks.
    FolderIds_t below;
    GetFolderFolderDescendants(folder, below);
    if (below.count(destination) != 0)
        throw FolderHierarchyError_t(__FILE__, __LINE__,
                                     L"Tried to add a folder to its own child.");
    if (!FolderExists(destination))
        throw KeyDoesNotExistError_t(__FILE__, __LINE__,
                                     L"Tried to add Folder to nonexistent folder ID.");
    if (!FolderExists(folder))
        throw KeyDoesNotExistError_t(__FILE__, __LINE__,
                                     L"Tried to add nonexistent Folder ID to a folder.");
    // The rename happens while the folder is still in its old place, so RenameFolder checks the
    // new name against the old parent's path. It can still throw there, in which case the move has
    // not begun.
    if (!FolderMoveIsValid(folder, destination))
    {
        std::wstring name = mFolders.at(folder).Name().Str();
        UniqueFolderName(name);
        RenameFolder(folder, name);
    }
    StartTransaction();
    Folder_t& moved = mFolders.at(folder);
    const std::int32_t formerParent = moved.ParentFolderId();
    const std::int32_t formerIndex = RemoveFolderFromParent(folder, moved);
    const std::int32_t placed =
        PlaceMoved(ItemId_t::Folder(folder), destination, index, formerParent, formerIndex);
    moved.ParentFolderId(destination);
    mBroadcaster.FolderMovedToFolder(folder, destination);
    Record(MoveFolderToIndexInFolder_t(*this, folder, formerParent,
                                       IndexBack(formerParent, formerIndex, destination, placed)));
}

// Gives the place the list had, or -1 when its parent folder is missing. The list keeps its parent
// id, which RemoveListHelper still reads afterwards for the undo record.
std::int32_t Database_t::RemoveListFromParent(std::int32_t id, const List_t& list)
{
    const auto parent = mFolders.find(list.ParentFolderId());
    return parent == mFolders.end() ? -1 : parent->second.RemoveChild(ItemId_t::List(id));
}

std::int32_t Database_t::RemoveFolderFromParent(std::int32_t id, const Folder_t& folder)
{
    const auto parent = mFolders.find(folder.ParentFolderId());
    return parent == mFolders.end() ? -1 : parent->second.RemoveChild(ItemId_t::Folder(id));
}

// Queries.

const OrderedItems_t& Database_t::OrderedChildren(std::int32_t folder) const
{
    const auto found = mFolders.find(folder);
    if (found == mFolders.end())
        throw KeyDoesNotExistError_t(__FILE__, __LINE__,
                                     L"Tried to get children for nonexistent folder.");
    return found->second.Children();
}

// An unknown folder simply has no children here, whereas OrderedChildren throws for one.
bool Database_t::FolderHasChildren(std::int32_t folder) const
{
    const auto found = mFolders.find(folder);
    return found != mFolders.end() && !found->second.Children().empty();
}

// Adds to `folders` without emptying it first. The starting folder is not put in unless a damaged
// tree leads back to it, and a child id is reported even when the library has no folder for it.
void Database_t::GetFolderFolderDescendants(std::int32_t folder, FolderIds_t& folders) const
{
    // A folder met twice (a damaged tree) is walked once.
    FolderIds_t visited;
    std::vector<std::int32_t> pending{folder};
    while (!pending.empty())
    {
        const std::int32_t id = pending.back();
        pending.pop_back();
        const auto found = mFolders.find(id);
        if (found == mFolders.end() || !visited.insert(id).second)
            continue;
        for (const std::int32_t child : found->second.ChildFolderIds())
        {
            folders.insert(child);
            pending.push_back(child);
        }
    }
}

// Climbs from the item instead of walking down from the folder, so the cost follows the depth of
// the item and not the size of the subtree. A folder does not count as its own descendant.
bool Database_t::ItemIsDescendantOfFolder(const ItemId_t& item, std::int32_t folder) const
{
    std::vector<std::int32_t> ancestors;
    GetAncestors(item, ancestors);
    return std::find(ancestors.begin(), ancestors.end(), folder) != ancestors.end();
}

bool Database_t::UniqueItemsOf(const ListIds_t& lists, WaypointIds_t& waypoints, RouteIds_t& routes,
                               TrackIds_t& tracks, KmlOverlayIds_t& kml, JnxOverlayIds_t& jnx) const
{
    // UniqueItemsIn reads both directions of the key tables, so stale tables would give wrong
    // answers, and callers would erase data on the strength of them.
    RebuildListKeyTablesIfNeeded();
    UniqueItemsIn(mWptKeys, lists, waypoints);
    UniqueItemsIn(mRteKeys, lists, routes);
    UniqueItemsIn(mTrkKeys, lists, tracks);
    UniqueItemsIn(mKovlKeys, lists, kml);
    UniqueItemsIn(mJovlKeys, lists, jnx);
    return !waypoints.empty() || !routes.empty() || !tracks.empty() || !kml.empty() || !jnx.empty();
}

bool Database_t::ListUniqueItems(std::int32_t list, WaypointIds_t& waypoints, RouteIds_t& routes,
                                 TrackIds_t& tracks, KmlOverlayIds_t& kml,
                                 JnxOverlayIds_t& jnx) const
{
    // For an unknown list the caller's sets are left as they were, not emptied; only the result
    // tells that nothing was looked up. FolderUniqueItems behaves the same way.
    if (!ListExists(list))
        return false;
    return UniqueItemsOf(ListIds_t{list}, waypoints, routes, tracks, kml, jnx);
}

bool Database_t::FolderUniqueItems(std::int32_t folder, WaypointIds_t& waypoints,
                                   RouteIds_t& routes, TrackIds_t& tracks, KmlOverlayIds_t& kml,
                                   JnxOverlayIds_t& jnx) const
{
    if (!FolderExists(folder))
        return false;
    ListIds_t lists;
    // The lists are judged as a group. An item held by two lists of this folder and by no other is
    // unique to the folder, although ListUniqueItems reports it for neither list.
    GetFolderListDescendants(folder, lists);
    return UniqueItemsOf(lists, waypoints, routes, tracks, kml, jnx);
}

bool Database_t::ListHasUniqueItems(std::int32_t list) const
{
    // The found ids are thrown away; only the yes or no counts.
    OdbKeys_t scratch;
    return ListUniqueItems(list, scratch.mWaypoints, scratch.mRoutes, scratch.mTracks,
                           scratch.mKmlOverlays, scratch.mJnxOverlays);
}

bool Database_t::FolderHasUniqueItems(std::int32_t folder) const
{
    OdbKeys_t scratch;
    return FolderUniqueItems(folder, scratch.mWaypoints, scratch.mRoutes, scratch.mTracks,
                             scratch.mKmlOverlays, scratch.mJnxOverlays);
}

// Removals.

void Database_t::RemoveList(std::int32_t list, bool erase)
{
    const auto found = mLists.find(list);
    if (found == mLists.end())
        return;
    if (found->second->ListType() == List_t::eTripDay)
        RemoveTripDayListHelper(*this, list);
    // The list is looked up again inside, so nothing found before the trip day step is relied on
    // after it.
    RemoveListHelper(list, erase);
}

void Database_t::RemoveListHelper(std::int32_t list, bool erase)
{
    const auto found = mLists.find(list);
    if (found == mLists.end())
        return;
    if (mUnlistedDataList.IsKnown() && list == mUnlistedDataList.Value())
    {
        win::Log(L"WARNING: Tried to remove unlisted data list.");
        return;
    }
    StartTransaction();
    const ListPtr_t removed = found->second;
    if (erase)
    {
        OdbKeys_t unique;
        // This comes before the held items are gathered, so that the KeyExists tests below leave
        // the erased ones out of `kept`.
        if (ListUniqueItems(list, unique.mWaypoints, unique.mRoutes, unique.mTracks,
                            unique.mKmlOverlays, unique.mJnxOverlays))
            mGeographic->bulk_erase(unique.mWaypoints, unique.mRoutes, unique.mTracks,
                                    unique.mKmlOverlays, unique.mJnxOverlays);
    }
    // The tables are read directly from here on. Without `erase` no earlier call in this method
    // has brought them up to date.
    RebuildListKeyTablesIfNeeded();
    mSmartListsDue.erase(list);
    mViaOnly.erase(list);

    // What the list still holds and the geographic database still has, in the order tracks,
    // routes, waypoints, overlays; each is examined again by the smart lists at completion.
    // A trip day's waypoints of type 19 leave the geographic database instead.
    const bool tripDay = removed->ListType() == List_t::eTripDay;
    // `held` is what the key tables say, `kept` is the part of it that the geographic database
    // still has. The undo records for trip days and for lists without criteria carry `kept`.
    OdbKeys_t held;
    OdbKeys_t kept;
    mTrkKeys.ItemsOf(list, held.mTracks);
    mRteKeys.ItemsOf(list, held.mRoutes);
    mWptKeys.ItemsOf(list, held.mWaypoints);
    mKovlKeys.ItemsOf(list, held.mKmlOverlays);
    mJovlKeys.ItemsOf(list, held.mJnxOverlays);
    for (const odb::TrackId_t& id : held.mTracks)
        if (KeyExists(id))
        {
            kept.mTracks.insert(id);
            StoreUpdated(id);
        }
    for (const odb::RouteId_t& id : held.mRoutes)
        if (KeyExists(id))
        {
            kept.mRoutes.insert(id);
            StoreUpdated(id);
        }
    for (const odb::WaypointId_t& id : held.mWaypoints)
    {
        const auto stored = mGeographic->wpt_find(id);
        if (stored == mGeographic->wpt_end())
            continue;
        if (tripDay && stored->first.Type().Value() == odb::WaypointType_t::Reserved19 &&
            !AnotherDayRoutesThrough(id, list))
        {
            // The erase gets a copy of the key, because the stored one goes away with its entry.
            mGeographic->wpt_erase(odb::WaypointId_t(stored->first));
            continue;
        }
        kept.mWaypoints.insert(id);
        StoreUpdated(id);
    }
    for (const odb::KmlOverlayDataId_t& id : held.mKmlOverlays)
        if (KeyExists(id))
        {
            kept.mKmlOverlays.insert(id);
            StoreUpdated(id);
        }
    for (const odb::JnxOverlayDataId_t& id : held.mJnxOverlays)
        if (KeyExists(id))
        {
            kept.mJnxOverlays.insert(id);
            StoreUpdated(id);
        }

    const std::int32_t index = RemoveListFromParent(list, *removed);
    // The kind of list decides what the undo needs. A smart list is recorded by its criteria and
    // no items, since its content is worked out again from them; a trip day goes in with its own
    // data and items; the rest as a copy with items.
    const auto* smart =
        removed->IsSmartList() ? dynamic_cast<UserSmartList_t*>(removed.Get()) : nullptr;
    const TripDayList_t* day = AsTripDay(*removed);
    const auto* device = dynamic_cast<DeviceAdventureList_t*>(removed.Get());
    if (smart != nullptr)
        Record(RemoveUserSmartList_t(*this, list, removed->ListType(), removed->Name(),
                                     removed->ParentFolderId(), index, smart->Criteria(),
                                     smart->MatchAll()));
    else if (day != nullptr)
        Record(RemoveTripDayList_t(*this, list, *day, index, kept));
    else
    {
        // A device adventure list keeps a copy of its adventure for the undo.
        ListPtr_t copy(device != nullptr ? new DeviceAdventureList_t(*device)
                                         : new List_t(removed->Name(), removed->ListType()));
        // A copy built from name and type alone has no parent yet, and the recorded index means
        // nothing without the folder it belongs to.
        copy->ParentFolderId(removed->ParentFolderId());
        Record(RemoveList_t(*this, list, copy, index, kept));
    }

    // The list's pairs leave both directions of the key tables, as rebuilding the item-to-list
    // tables from the cleaned list-to-item tables would leave them.
    DropList(list);
    mRteKeys.EraseList(list);
    mTrkKeys.EraseList(list);
    mWptKeys.EraseList(list);
    mKovlKeys.EraseList(list);
    mJovlKeys.EraseList(list);
    // Listeners hear of it last, when neither the library nor the key tables mention the list any
    // more.
    mBroadcaster.ListDeleted(list);
}

bool Database_t::AnotherDayRoutesThrough(const odb::WaypointId_t& id, std::int32_t day) const
{
    // The day being removed is still in the route tables at this point, so it has to be skipped by
    // id; otherwise it would count as the other day and its own waypoints would stay.
    for (const odb::RouteId_t& route : mGeographic->rte_find(id))
    {
        ListIds_t holders;
        mRteKeys.ListsOf(route, holders);
        for (const std::int32_t list : holders)
            if (list != day && FindTripDay(list) != nullptr)
                return true;
    }
    return false;
}

void Database_t::UndoAddList(std::int32_t list)
{
    // Goes straight to the helper, leaving out the trip day step of RemoveList and the erasing of
    // items only this list holds.
    RemoveListHelper(list, false);
}

void Database_t::RemoveFolder(std::int32_t folder, bool erase)
{
    if (folder == gcAllData)
    {
        win::Log(L"WARNING: Tried to remove the root folder.");
        return;
    }
    if (!FolderExists(folder))
        return;
    StartTransaction();
    // Erasing happens once for the whole folder, which also catches items shared by two of its
    // lists. That is why the lists go with `erase` false further down.
    if (erase)
    {
        OdbKeys_t unique;
        if (FolderUniqueItems(folder, unique.mWaypoints, unique.mRoutes, unique.mTracks,
                              unique.mKmlOverlays, unique.mJnxOverlays))
            mGeographic->bulk_erase(unique.mWaypoints, unique.mRoutes, unique.mTracks,
                                    unique.mKmlOverlays, unique.mJnxOverlays);
    }
    // Depth first without recursion, however deep the tree: each folder goes after what lies
    // below it, its sub-folders first, then its lists, each recorded as it goes. A folder met
    // twice (a damaged tree) is removed once.
    struct Pending_t
    {
        std::int32_t folder;
        // Its children when it was entered.
        std::vector<std::int32_t> folders;
        std::vector<std::int32_t> lists;
        // The position in `folders` of the next sub-folder to enter; once it reaches the end, the
        // lists and the folder itself are due.
        std::size_t next = 0;
    };
    std::vector<Pending_t> pending;
    FolderIds_t entered;
    const auto enter = [&](std::int32_t id)
    {
        RebuildListKeyTablesIfNeeded();
        entered.insert(id);
        pending.push_back({id, mFolders.at(id).ChildFolderIds(), mFolders.at(id).ChildListIds()});
    };
    enter(folder);
    // With folder 3 holding sub-folder 7, the records come in this order: the lists of 7, folder
    // 7, the lists of 3, folder 3. Undone from the last to the first, each parent is back before
    // what it contains, as the adding methods demand.
    while (!pending.empty())
    {
        Pending_t& top = pending.back();
        if (top.next < top.folders.size())
        {
            // `next` moves on before the child is entered, because entering appends to `pending`
            // and may reallocate it, which leaves `top` dangling. Nothing may use `top` after that
            // call.
            const std::int32_t child = top.folders[top.next++];
            if (child == gcAllData)
                win::Log(L"WARNING: Tried to remove the root folder.");
            else if (FolderExists(child) && entered.count(child) == 0)
            {
                StartTransaction();
                enter(child);
            }
            continue;
        }
        // The entry is moved out before the pop that destroys it, as its lists and id are needed
        // below.
        const Pending_t done = std::move(top);
        pending.pop_back();
        const std::int32_t id = done.folder;
        for (const std::int32_t child : done.lists)
            RemoveList(child, false);
        // The copy is taken while the folder still stands in the table, since both the removal
        // from its parent and the undo record need its parent id. The sub-folders and lists
        // removed so far have already left it and have records of their own.
        const Folder_t copy = mFolders.at(id);
        const std::int32_t index = RemoveFolderFromParent(id, copy);
        mFolders.erase(id);
        mBroadcaster.FolderDeleted(id);
        Record(RemoveFolder_t(*this, id, copy, index));
    }
}

void Database_t::OpenFolder(std::int32_t folder)
{
    const auto found = mFolders.find(folder);
    if (found == mFolders.end())
        throw KeyDoesNotExistError_t(__FILE__, __LINE__, L"Opened folder does not exist.");
    // The open state is no step for the undo: no transaction is started and nothing is recorded,
    // the library is only marked as changed. CloseFolder is the counterpart.
    found->second.IsOpen(true);
    mDirty = true;
}

void Database_t::CloseFolder(std::int32_t folder)
{
    const auto found = mFolders.find(folder);
    if (found == mFolders.end())
        throw KeyDoesNotExistError_t(__FILE__, __LINE__, L"Closed folder does not exist.");
    found->second.IsOpen(false);
    mDirty = true;
}
} // namespace ofi
