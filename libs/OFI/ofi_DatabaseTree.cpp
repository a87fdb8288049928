// The growing side of the library tree: new lists and folders, lists and folders put back by
// undo, unique names, paths, renames and the criteria of smart lists as a whole.
#include "OFI/ofi_Database.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_NoCaseCompare.h"
#include "GLO/glo_TimeSpan.h"
#include "OFI/ofi_DeviceAdventureList.h"
#include "OFI/ofi_Error.h"
#include "OFI/ofi_ListDataCriteria.h"
#include "OFI/ofi_ListDateCriteria.h"
#include "OFI/ofi_ListNameCriteria.h"
#include "OFI/ofi_TreeActions.h"
#include "OFI/ofi_TripDayList.h"
#include "OFI/ofi_UserSmartList.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

#include <boost/algorithm/string/trim.hpp>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ofi
{
namespace
{
// The span of "Recently Downloaded": one week.
constexpr double gcRecentDownloadsSpan = 7.0 * 24 * 60 * 60;

std::wstring OfiText(const wchar_t* key)
{
    return win::WResourceString_t(win::ResourceId_t(key, L"OFI"), __FILE__, __LINE__).Str();
}

// "My Collection" or "Unlisted Data" in any case, looked up afresh for every check so that the
// names follow the current localization. Callers pass names as they are stored, trimmed.
bool IsReservedName(const std::wstring& name)
{
    // The whole name has to match, so "my collection" is reserved while "My Collection 2" is not.
    const glo::WNoCaseEqualTo_t equal(win::SystemEncoding());
    return equal(name, OfiText(L"Unlisted Data")) || equal(name, OfiText(L"My Collection"));
}

std::wstring Numbered(const std::wstring& name, std::uint64_t number)
{
    // The number goes behind the name as given, even one that already ends in a number: "Hikes 2"
    // with 2 becomes "Hikes 2 2".
    return name + L" " + std::to_wstring(number);
}

// The name, else the name numbered from `first`, the first candidate `free` accepts; the
// unsigned counter gives up when it reaches its largest value, with the last candidate built.
template <class Free>
std::wstring FirstFree(const std::wstring& name, std::uint32_t first, Free free)
{
    // Candidates are built from the original name, not from the previous candidate. With `first`
    // at 2 and both "Hikes" and "Hikes 2" taken, the third try is "Hikes 3". `free` runs once per
    // candidate, which suits the names of one folder; TakenNumbers_t serves the whole library.
    std::wstring candidate = name;
    for (std::uint32_t number = first;
         !free(candidate) && number != std::numeric_limits<std::uint32_t>::max(); ++number)
        candidate = Numbered(name, number);
    return candidate;
}

// The name with the root's own name and the separator after it removed from its front.
std::wstring BelowRoot(const std::wstring& path)
{
    // ItemsWithPath starts among the root's children, so the root's name must not be part of what
    // it gets. "My Collection/Trips" becomes "Trips", the root's name alone becomes empty, and
    // "Trips/Alps" comes back as it is.
    const std::wstring root = MyCollectionName();
    if (path.compare(0, root.size(), root) != 0)
        return path;
    return path.size() > root.size() ? path.substr(root.size() + 1) : std::wstring();
}

// Numbers a name library-wide as ListNameId and FolderNameExists judge one candidate (taken
// when its trimmed form is one of the names exactly, or "My Collection" in any case), in one
// pass over the names instead of one pass per candidate: a trimmed candidate is the name's
// left-trimmed prefix and the number, so the names of that form give the numbers taken. Of
// `count` names at most `count` numbers are taken, so the first free one lies within
// `count` + 1 of the first.
class TakenNumbers_t
{
public:
    // Only the front of the prefix is trimmed, because blanks between the name and its number are
    // inside the candidate and survive trimming. " Hikes" gives the prefix "Hikes ". An empty name
    // gives an empty prefix, as the candidate " 1" is stored as "1".
    TakenNumbers_t(const std::wstring& name, std::uint64_t first, std::size_t count)
        : mName(name), mTrimmed(boost::algorithm::trim_copy(name)),
          mPrefix(boost::algorithm::trim_left_copy(name + L" ")), mFirst(first),
          mTaken(count + 2, false)
    {
    }

    // Has to be called for all the names in question before FirstFree is asked. With the name
    // "Hikes" and numbering from 1, adding "Hikes 3" marks slot 2.
    void Add(const std::wstring& taken)
    {
        if (taken == mTrimmed)
            mNameTaken = true;
        // Names that are no longer than the prefix, begin differently or go on with a zero cannot
        // equal a candidate, so "Hikes 03" takes no number.
        if (taken.size() <= mPrefix.size() || taken.compare(0, mPrefix.size(), mPrefix) != 0 ||
            taken[mPrefix.size()] == L'0')
            return;
        // A candidate's number has no leading zero; numbers past the range cannot be first.
        std::uint64_t number = 0;
        for (std::size_t at = mPrefix.size(); at < taken.size(); ++at)
        {
            if (taken[at] < L'0' || taken[at] > L'9')
                return;
            number = number * 10 + static_cast<std::uint64_t>(taken[at] - L'0');
            // Testing after each digit also keeps a long row of digits from overflowing the
            // number. With three names and numbering from 1 there are five slots, so reading stops
            // as soon as the value reaches 6.
            if (number >= mFirst + mTaken.size())
                return;
        }
        // With numbering from 2, "Hikes 1" is passed over. The subtraction is unsigned and would
        // wrap to a huge slot without this test.
        if (number >= mFirst)
            mTaken[number - mFirst] = true;
    }

    // The name when free, else the name with the first free number; the counter gives up
    // before `end`, with the last candidate built.
    std::wstring FirstFree(std::uint64_t end) const
    {
        const glo::WNoCaseEqualTo_t equal(win::SystemEncoding());
        const std::wstring root = MyCollectionName();
        const auto reserved = [&](const std::wstring& candidate)
        { return equal(boost::algorithm::trim_copy(candidate), root); };
        // The name is returned exactly as given, untrimmed, although it was judged by its trimmed
        // form.
        if (!mNameTaken && !reserved(mName))
            return mName;
        // With "Hikes", "Hikes 1" and "Hikes 3" taken and numbering from 1, slot 0 is marked and
        // slot 1 is not, so the result is "Hikes 2". A slot beyond the table counts as free. The
        // last number before `end` is returned even if taken, so a caller that must have a free
        // name checks again.
        for (std::uint64_t number = mFirst;; ++number)
        {
            const bool last = number + 1 >= end;
            const std::size_t slot = number - mFirst;
            if (!last && slot < mTaken.size() && mTaken[slot])
                continue;
            std::wstring candidate = Numbered(mName, number);
            if (last || !reserved(candidate))
                return candidate;
        }
    }

private:
    // Candidates are built from this untrimmed form, while `mTrimmed` is what stored names are
    // compared with.
    std::wstring mName;
    std::wstring mTrimmed;
    std::wstring mPrefix;
    std::uint64_t mFirst;
    bool mNameTaken = false;
    // Slot n stands for the number `mFirst` + n.
    std::vector<bool> mTaken;
};

// Null for a list without criteria. The pointer is borrowed from the ListPtr_t, which goes on
// owning the list.
UserSmartList_t* AsSmartList(const ListPtr_t& list)
{
    return list->IsSmartList() ? dynamic_cast<UserSmartList_t*>(list.Get()) : nullptr;
}

// The name of the folder or list; null when the library lacks it.
const std::wstring* NameOf(const ItemId_t& item, const Database_t::FolderTable_t& folders,
                           const Database_t::ListTable_t& lists)
{
    // Folders and lists are numbered separately, so id 4 may be one of each and the kind of the
    // item picks the table. The result points into that table and lasts only as long as the entry
    // does.
    if (item.IsFolder())
    {
        const auto found = folders.find(item.Id());
        return found == folders.end() ? nullptr : &found->second.Name().Str();
    }
    if (item.IsList())
    {
        const auto found = lists.find(item.Id());
        return found == lists.end() ? nullptr : &found->second->Name().Str();
    }
    return nullptr;
}
} // namespace

std::int32_t Database_t::NewListId() const
{
    // One past the largest id, 0 for an empty library. Gaps are not filled: 0, 1, 5 gives 6. Once
    // list 5 is removed the next id is 2, so the highest ids can come back for other lists.
    return mLists.empty() ? 0 : mLists.rbegin()->first + 1;
}

std::int32_t Database_t::NewFolderId() const
{
    // Relies on at least one folder being there, since the last element of an empty table does not
    // exist. The root fills that need, and RemoveFolder refuses to remove it.
    return mFolders.rbegin()->first + 1;
}

void Database_t::Record(const jnl::Action_t& action)
{
    // Without a journal that is recording, the step is dropped and cannot be undone; callers need
    // not test for it.
    if (jnl::Journal_t* journal = mGeographic->recording_journal())
        journal->push(action);
}

void Database_t::InsertBeforeUnlisted(const ItemId_t& item)
{
    Folder_t& root = mFolders.at(gcAllData);
    const auto count = static_cast<std::int32_t>(root.Children().size());
    // Takes for granted that a known unlisted data list is the root's last child, as the move
    // methods arrange. With four children the new item goes to index 3 and that list moves to 4.
    root.AddChildAtIndex(item, count > 0 && mUnlistedDataList.IsKnown() ? count - 1 : count);
}

void Database_t::AppendListToRoot(std::int32_t id, const ListPtr_t& list)
{
    // Does not check the id; callers make sure it is free. The parent is set before the list is
    // entered, so the list is complete when the library gets it.
    StartTransaction();
    list->ParentFolderId(gcAllData);
    EnterList(id, list);
    mFolders.at(gcAllData).AddChild(ItemId_t::List(id));
    Record(AddList_t(*this, id));
    mBroadcaster.ListAdded(id);
}

// Lists.

ListPtr_t Database_t::CreateNewList(const std::wstring& name, List_t::ListType_t type)
{
    const odb::Name_t listName(name);
    // Only makes the object: it has no id, no parent folder and no place in the library until a
    // caller enters it.
    switch (type)
    {
    case List_t::eUserSmartList:
        return ListPtr_t(new UserSmartList_t(listName, type, {}, true));
    // Both criteria have to match, as the last argument asks for all of them: dated within the
    // past week, and raster imagery.
    case List_t::eRecentDownloads:
        return ListPtr_t(new UserSmartList_t(
            listName, type,
            {ListCriteriaPtr_t(new ListRelDateCriteria_t(glo::TimeSpan_t(gcRecentDownloadsSpan),
                                                         ListCriteria_t::eDays, *this)),
             ListCriteriaPtr_t(new ListDataTypeCriteria_t(eRasterImageryData))},
            true));
    case List_t::eUnlistedData:
        return ListPtr_t(new UserSmartList_t(
            listName, type, {ListCriteriaPtr_t(new ListUnlistedCriteria_t(*this))}, true));
    // The day starts out blank; AddList fills in trip name, date, number and profile from the
    // caller's list.
    case List_t::eTripDay:
        return ListPtr_t(new TripDayList_t(listName, odb::Name_t(), 0, {},
                                           TripDayList_t::gcDefaultRouteProfile));
    default:
        return ListPtr_t(new List_t(listName, type));
    }
}

std::int32_t Database_t::AddList(const List_t& list)
{
    // A second unlisted data list is no error for the caller, who gets the id of the existing one
    // and cannot tell the difference from the result.
    if (mUnlistedDataList.IsKnown() && list.ListType() == List_t::eUnlistedData)
    {
        win::Log(L"WARNING: tried to add a second unlisted data list!");
        return mUnlistedDataList.Value();
    }
    // The unlisted data list has to be let through, since it bears one of the reserved names
    // itself.
    if (IsReservedName(list.Name().Str()) && list.ListType() != List_t::eUnlistedData)
        throw NameExistsError_t(__FILE__, __LINE__,
                                L"Tried to add a list named Unlisted Data or My Collection");
    const std::int32_t id = NewListId();
    StartTransaction();
    // The caller's list serves as a pattern only. Name and type are taken over, but not its parent
    // folder, and a smart list gets the starting criteria of its type instead of the ones it came
    // with.
    const ListPtr_t made = CreateNewList(list.Name().Str(), list.ListType());
    const auto* day = dynamic_cast<const TripDayList_t*>(&list);
    // Both casts must succeed. A list that merely has the trip day type, without being a
    // TripDayList_t, leaves the new day with its blank values.
    if (auto* madeDay = dynamic_cast<TripDayList_t*>(made.Get()); madeDay && day)
    {
        madeDay->TripName(day->TripName());
        madeDay->Date(day->Date());
        madeDay->DayNumber(day->DayNumber());
        madeDay->RouteProfile(day->RouteProfile());
    }
    EnterList(id, made);
    InsertBeforeUnlisted(ItemId_t::List(id));
    Record(AddList_t(*this, id));
    mBroadcaster.ListAdded(id);
    return id;
}

std::int32_t Database_t::AddUniqueNewList()
{
    return AddList(List_t(odb::Name_t(UniqueNewListName()), List_t::ePlain));
}

std::int32_t Database_t::AddUniqueNewList(const std::wstring& name)
{
    return AddList(List_t(odb::Name_t(UniqueNewListName(name)), List_t::ePlain));
}

void Database_t::AddUniquelyNamedDumbListWithId(std::int32_t id, const std::wstring& name)
{
    if (ListExists(id))
        throw KeyExistsError_t(__FILE__, __LINE__, L"List ID already exists.");
    AppendListToRoot(id, CreateNewList(UniqueNewListName(name), List_t::ePlain));
}

std::int32_t Database_t::AddUniqueNewDeviceAdventureList(const std::wstring& name,
                                                         const adv::Adventure_t& adventure)
{
    const std::wstring unique = UniqueNewListName(name);
    // The numbering can give up with a name that is still taken, so the result is checked once
    // more before anything is added.
    if (ListNameExists(unique))
        throw NameExistsError_t(__FILE__, __LINE__, L"List name already exists.");
    const std::int32_t id = NewListId();
    AppendListToRoot(id, ListPtr_t(new DeviceAdventureList_t(odb::Name_t(unique), adventure)));
    return id;
}

void Database_t::AddUniquelyNamedDeviceAdventureListWithId(std::int32_t id,
                                                           const std::wstring& name,
                                                           const adv::Adventure_t& adventure)
{
    if (ListExists(id))
        throw KeyExistsError_t(__FILE__, __LINE__, L"List ID already exists.");
    AppendListToRoot(
        id, ListPtr_t(new DeviceAdventureList_t(odb::Name_t(UniqueNewListName(name)), adventure)));
}

void Database_t::AddListWithIdAndKeys(std::int32_t id, const List_t& list, std::int32_t index,
                                      const WaypointIds_t& waypoints, const RouteIds_t& routes,
                                      const TrackIds_t& tracks, const KmlOverlayIds_t& kml,
                                      const JnxOverlayIds_t& jnx)
{
    if (IsReservedName(list.Name().Str()) && list.ListType() != List_t::eUnlistedData)
        throw NameExistsError_t(__FILE__, __LINE__,
                                L"Tried to add a list named Unlisted Data or My Collection");
    if (ListExists(id))
        throw KeyExistsError_t(__FILE__, __LINE__, L"List ID already exists.");
    // The list carries its own parent id, and that folder must be back before the list. All the
    // checks come ahead of the transaction, so a refusal leaves the library untouched.
    const std::int32_t parent = list.ParentFolderId();
    if (!FolderExists(parent))
        throw KeyDoesNotExistError_t(__FILE__, __LINE__,
                                     L"Tried to add a list to an unknown parent ID.");
    StartTransaction();
    ListPtr_t copy;
    // The real class decides how to copy, because a plain List_t made from name and type would
    // lose the day's data or the adventure. Criteria are not carried over here; lists with
    // criteria come back through AddUserSmartListWithIdAndCriteria.
    if (const auto* day = dynamic_cast<const TripDayList_t*>(&list))
        copy = ListPtr_t(new TripDayList_t(*day));
    else if (const auto* device = dynamic_cast<const DeviceAdventureList_t*>(&list))
        copy = ListPtr_t(new DeviceAdventureList_t(*device));
    else
        copy = ListPtr_t(new List_t(list.Name(), list.ListType()));
    // The plain List_t built just above knows no parent, so it is set here for all three kinds.
    copy->ParentFolderId(parent);
    EnterList(id, copy);
    mFolders.at(parent).AddChildAtIndex(ItemId_t::List(id), index);
    // The list is entered, placed and announced before its items follow, since they are added by
    // its id and record steps of their own.
    Record(AddList_t(*this, id));
    mBroadcaster.ListAdded(id);
    // The recorded forms store each record for the smart lists to examine at completion.
    for (const odb::WaypointId_t& item : waypoints)
        AddWaypointToList(item, id);
    for (const odb::RouteId_t& item : routes)
        AddRouteToList(item, id);
    for (const odb::TrackId_t& item : tracks)
        AddTrackToList(item, id);
    for (const odb::KmlOverlayDataId_t& item : kml)
        AddKmlOverlayDataToList(item, id);
    for (const odb::JnxOverlayDataId_t& item : jnx)
        AddJnxOverlayDataToList(item, id);
}

void Database_t::AddUserSmartListWithIdAndCriteria(std::int32_t id, List_t::ListType_t type,
                                                   const odb::Name_t& name, std::int32_t parent,
                                                   std::int32_t index,
                                                   const ListCriterias_t& criteria, bool matchAll)
{
    if (IsReservedName(name.Str()) && type != List_t::eUnlistedData)
        throw NameExistsError_t(__FILE__, __LINE__,
                                L"Tried to add a list named Unlisted Data or My Collection");
    if (ListExists(id))
        throw KeyExistsError_t(__FILE__, __LINE__, L"List ID already exists.");
    if (!FolderExists(parent))
        throw KeyDoesNotExistError_t(__FILE__, __LINE__,
                                     L"Tried to add a smart list to an unknown parent ID.");
    StartTransaction();
    const ListPtr_t list(new UserSmartList_t(name, type, criteria, matchAll));
    list->ParentFolderId(parent);
    EnterList(id, list);
    mFolders.at(parent).AddChildAtIndex(ItemId_t::List(id), index);
    // No items are handed in. Marking the list as due has its content worked out from the criteria
    // when the transaction completes.
    mSmartListsDue.insert(id);
    Record(AddList_t(*this, id));
    mBroadcaster.ListAdded(id);
}

const ListCriterias_t& Database_t::GetListCriterias(std::int32_t list) const
{
    const auto found = mLists.find(list);
    if (found == mLists.end())
        throw KeyDoesNotExistError_t(__FILE__, __LINE__, L"List does not exist.");
    const UserSmartList_t* smart = AsSmartList(found->second);
    // Stricter than UpdateListCriterias: the recent downloads and unlisted data lists are
    // UserSmartList_t objects too, but their criteria are not given out here.
    if (found->second->ListType() != List_t::eUserSmartList || smart == nullptr)
        throw WrongListType_t(__FILE__, __LINE__, L"List was not a user smart list.");
    return smart->Criteria();
}

void Database_t::UpdateListCriterias(std::int32_t list, const ListCriterias_t& criteria,
                                     const glo::Optional_t<bool>& matchAll)
{
    const auto found = mLists.find(list);
    if (found == mLists.end())
        throw KeyDoesNotExistError_t(__FILE__, __LINE__, L"List does not exist.");
    UserSmartList_t* smart = AsSmartList(found->second);
    if (smart == nullptr)
        throw WrongListType_t(__FILE__, __LINE__, L"List was not a user smart list.");
    StartTransaction();
    // The old criteria and match mode are recorded before either is changed; afterwards they would
    // be gone.
    Record(UpdateListCriterias_t(*this, list, smart->Criteria(), smart->MatchAll()));
    if (matchAll.IsKnown())
        smart->MatchAll(matchAll.Value());
    // GetListCriterias hands out a reference to these very criteria, so a caller may pass them
    // straight back to change only the match mode. Assigning them to themselves is then skipped.
    if (&criteria != &smart->Criteria())
        smart->Criteria(criteria);
    // The items are not worked out again at once. The list waits among those due, so several
    // changes in one transaction cost one examination.
    mSmartListsDue.insert(list);
}

// Folders.

const Folder_t& Database_t::RootFolder() const
{
    const auto found = mFolders.find(gcAllData);
    if (found == mFolders.end())
        throw KeyDoesNotExistError_t(__FILE__, __LINE__, L"Root folder does not exist.");
    return found->second;
}

std::int32_t Database_t::AddFolder(const Folder_t& folder)
{
    if (IsReservedName(folder.Name().Str()))
        throw NameExistsError_t(__FILE__, __LINE__,
                                L"Tried to add a folder named Unlisted Data or My Collection");
    const std::int32_t id = NewFolderId();
    StartTransaction();
    // The table gets its own copy, and `added` refers to that copy, so the parent set next does
    // not touch the caller's folder.
    Folder_t& added = mFolders.emplace(id, folder).first->second;
    // It goes into the root, whatever parent the caller's folder names.
    added.ParentFolderId(gcAllData);
    InsertBeforeUnlisted(ItemId_t::Folder(id));
    mBroadcaster.FolderAdded(id);
    Record(AddFolder_t(*this, id));
    return id;
}

void Database_t::AddFolder(std::int32_t id, const Folder_t& folder, std::int32_t index)
{
    // Unlike the other form, this one keeps the given id, parent and index, as putting a folder
    // back requires. The parent must exist already, so nested folders have to come back from the
    // outside in. Neither the name nor the path is checked.
    const std::int32_t parent = folder.ParentFolderId();
    if (!FolderExists(parent))
        throw KeyDoesNotExistError_t(__FILE__, __LINE__,
                                     L"Tried to add a folder to an unknown parent ID.");
    if (FolderExists(id))
        throw KeyExistsError_t(__FILE__, __LINE__, L"Folder ID already exists.");
    StartTransaction();
    mFolders.emplace(id, folder);
    mFolders.at(parent).AddChildAtIndex(ItemId_t::Folder(id), index);
    mBroadcaster.FolderAdded(id);
    Record(AddFolder_t(*this, id));
}

std::int32_t Database_t::AddUniqueNewFolder()
{
    return AddFolder(Folder_t(odb::Name_t(UniqueNewFolderName()), Folder_t::eFolder));
}

std::int32_t Database_t::AddUniqueNewFolder(const std::wstring& name)
{
    return AddFolder(Folder_t(odb::Name_t(UniqueNewFolderName(name)), Folder_t::eFolder));
}

// Unique names.

std::wstring Database_t::UniqueNewListName() const
{
    return UniqueNewListName(OfiText(L"New List"));
}

std::wstring Database_t::UniqueNewListName(const std::wstring& name) const
{
    // Numbering starts at 1 here, so new lists are called "New List", "New List 1", "New List 2".
    // UniqueListName starts at 2, for a list whose name clashes with that of an earlier one.
    TakenNumbers_t taken(name, 1, mLists.size());
    for (const auto& [id, list] : mLists)
        taken.Add(list->Name().Str());
    return taken.FirstFree(std::numeric_limits<std::uint32_t>::max());
}

std::wstring Database_t::UniqueNewFolderName() const
{
    return UniqueNewFolderName(OfiText(L"New Folder"));
}

std::wstring Database_t::UniqueNewFolderName(const std::wstring& name) const
{
    // The root is among the folders counted and added, so the table has a slot more than the
    // visible folders call for, which does no harm.
    TakenNumbers_t taken(name, 1, mFolders.size());
    for (const auto& [id, folder] : mFolders)
        taken.Add(folder.Name().Str());
    return taken.FirstFree(std::numeric_limits<std::uint32_t>::max());
}

std::wstring Database_t::UniqueNewFolderName(const std::wstring& name, std::int32_t parent) const
{
    // Only the children of `parent` matter, so the same name may occur elsewhere in the library. A
    // parent that does not exist has no children and the name comes back unchanged.
    if (!FolderNameExistsInFolder(name, parent))
        return name;
    // The counter wraps to 1: a folder has fewer children than numbers.
    for (std::uint32_t number = 1;;
         number = number == std::numeric_limits<std::uint32_t>::max() ? 1 : number + 1)
    {
        const std::wstring candidate = Numbered(name, number);
        if (!FolderNameExistsInFolder(candidate, parent))
            return candidate;
    }
}

void Database_t::UniqueListName(std::wstring& name) const
{
    // The list to be renamed is itself in the table, so its current name always counts as taken
    // and it gets a numbered one: "Hikes" turns into "Hikes 2" even if no other list is called
    // that. Callers ask only once they know of a clash. The new name replaces the argument.
    TakenNumbers_t taken(name, 2, mLists.size());
    for (const auto& [id, list] : mLists)
        taken.Add(list->Name().Str());
    name = taken.FirstFree(std::numeric_limits<std::int64_t>::max());
}

void Database_t::UniqueListName(std::wstring& name, std::int32_t folder) const
{
    // Judges the candidates against one folder only, by asking ListNameExistsInFolder for each of
    // them, so a name used in another folder remains free.
    name = FirstFree(name, 2,
                     [&](const std::wstring& candidate)
                     { return !ListNameExistsInFolder(candidate, folder); });
}

void Database_t::UniqueFolderName(std::wstring& name) const
{
    TakenNumbers_t taken(name, 2, mFolders.size());
    for (const auto& [id, folder] : mFolders)
        taken.Add(folder.Name().Str());
    name = taken.FirstFree(std::numeric_limits<std::uint32_t>::max());
}

// Folder names.

bool Database_t::FolderNameExists(const std::wstring& name) const
{
    // The argument is trimmed to match names as they are stored. Ordinary folder names are
    // compared exactly, so "trips" does not find "Trips", but the root's name is found in any
    // case.
    const std::wstring trimmed = boost::algorithm::trim_copy(name);
    if (glo::WNoCaseEqualTo_t(win::SystemEncoding())(trimmed, MyCollectionName()))
        return true;
    for (const auto& [id, folder] : mFolders)
        if (folder.Name().Str() == trimmed)
            return true;
    return false;
}

Database_t::FolderIds_t Database_t::FolderNameId(const std::wstring& name) const
{
    const std::wstring trimmed = boost::algorithm::trim_copy(name);
    FolderIds_t ids;
    for (const auto& [id, folder] : mFolders)
        if (folder.Name().Str() == trimmed)
            ids.insert(id);
    return ids;
}

glo::Optional_t<std::int32_t> Database_t::FolderNameIdInFolder(const std::wstring& name,
                                                               std::int32_t parent) const
{
    // Gives the first folder of that name in the order of the children; lists are passed over. The
    // name is compared as given, without trimming, and an unknown parent answers the same as a
    // missing name.
    const auto found = mFolders.find(parent);
    if (found == mFolders.end())
        return {};
    for (const ItemId_t& child : found->second.Children())
    {
        if (!child.IsFolder())
            continue;
        const auto folder = mFolders.find(child.Id());
        if (folder != mFolders.end() && folder->second.Name().Str() == name)
            return child.Id();
    }
    return {};
}

bool Database_t::FolderNameExistsInFolder(const std::wstring& name, std::int32_t parent) const
{
    return FolderNameIdInFolder(name, parent).IsKnown();
}

bool Database_t::FolderExists(std::int32_t folder) const
{
    return mFolders.count(folder) != 0;
}

// Paths.

std::wstring Database_t::GetFolderPath(std::int32_t folder) const
{
    const auto found = mFolders.find(folder);
    // The exception differs from the KeyDoesNotExistError_t thrown elsewhere for an unknown
    // folder, so a handler for that type alone may miss it.
    if (found == mFolders.end())
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"Tried to get nonexistent folder ID.");
    if (folder == gcAllData)
        return found->second.Name().Str();
    std::vector<std::int32_t> ancestors;
    GetAncestors(ItemId_t::Folder(folder), ancestors);
    std::wstring path;
    // The ancestors come with the nearest first, so they are walked backwards to build the path
    // from the top. A "/" inside a name is not escaped: folder "b" in "a" and a single folder
    // "a/b" end up with the same path.
    for (auto above = ancestors.rbegin(); above != ancestors.rend(); ++above)
        path += GetFolder(*above).Name().Str() + L"/";
    return path + found->second.Name().Str();
}

std::vector<ItemId_t> Database_t::ItemsWithPath(const std::wstring& path) const
{
    // From the root down, the folders whose paths begin the path, each with the place where
    // the rest of the path begins there: a level looks only at the children of the folders
    // found on the level above. A name may hold "/", so the folders of one level may reach
    // different places; every level takes a "/" of the path, so the walk ends within the
    // path's length whatever the tree.
    std::vector<ItemId_t> found;
    // For "a/b/c" with folders "a" and "a/b" in the root, the walk goes on in "a" at position 2
    // and in "a/b" at position 4. A child "b/c" of the first and a child "c" of the second are
    // both found.
    std::vector<std::pair<std::int32_t, std::size_t>> pending{{gcAllData, 0}};
    while (!pending.empty())
    {
        const auto [folder, at] = pending.back();
        pending.pop_back();
        for (const ItemId_t& child : mFolders.at(folder).Children())
        {
            ++mTreeSteps;
            const std::wstring* name = NameOf(child, mFolders, mLists);
            // `at` never passes the end of the path, which would make compare throw: it starts at
            // 0 and later stands just behind a "/". A name longer than the rest of the path fails
            // to match, so `end` stays within the path too.
            if (name == nullptr || path.compare(at, name->size(), *name) != 0)
                continue;
            const std::size_t end = at + name->size();
            // Only children are reported, so the root itself is never in the result, not even for
            // an empty path. FoldersOfSamePath therefore treats it as a special case.
            if (end == path.size())
                found.push_back(child);
            else if (child.IsFolder() && path[end] == L'/')
                pending.emplace_back(child.Id(), end + 1);
        }
    }
    return found;
}

bool Database_t::ListPathExists(const std::wstring& path, std::int32_t list) const
{
    // The list asking is left out, otherwise a list would clash with its own present path.
    for (const ItemId_t& item : ItemsWithPath(BelowRoot(path)))
        if (item.IsList() && item.Id() != list)
            return true;
    return false;
}

Database_t::FolderIds_t Database_t::FoldersWithPath(const std::wstring& path) const
{
    FolderIds_t ids;
    for (const ItemId_t& item : ItemsWithPath(BelowRoot(path)))
        if (item.IsFolder())
            ids.insert(item.Id());
    return ids;
}

bool Database_t::FolderPathExists(const std::wstring& path, std::int32_t folder) const
{
    const FolderIds_t ids = FoldersWithPath(path);
    // Two or more folders on the path surely include another one; a single one counts only if it
    // is not the folder asking.
    return ids.size() > 1 || (ids.size() == 1 && *ids.begin() != folder);
}

Database_t::FolderIds_t Database_t::FoldersOfSamePath(std::int32_t folder) const
{
    if (folder == gcAllData)
        return {gcAllData};
    // The names from the root down to the folder, then, level by level from the root, the
    // child folders of each name of the folders found on the level above.
    std::vector<std::int32_t> chain;
    GetAncestors(ItemId_t::Folder(folder), chain);
    std::reverse(chain.begin(), chain.end());
    chain.push_back(folder);
    // The walk starts with the root as the only folder, so the chain's first name is looked for
    // among the root's children. With two "Trips" there, the first step gives both and the next
    // one the "Alps" in either. The folder itself is among the result.
    FolderIds_t level{gcAllData};
    for (const std::int32_t step : chain)
    {
        const std::wstring& name = mFolders.at(step).Name().Str();
        FolderIds_t below;
        for (const std::int32_t above : level)
            for (const ItemId_t& child : mFolders.at(above).Children())
            {
                ++mTreeSteps;
                if (!child.IsFolder())
                    continue;
                const auto found = mFolders.find(child.Id());
                // Names are compared whole, step by step, so a folder called "a/b" is not taken
                // for "b" in "a", although their written paths are equal.
                if (found != mFolders.end() && found->second.Name().Str() == name)
                    below.insert(child.Id());
            }
        level.swap(below);
    }
    return level;
}

bool Database_t::ListOfPathExists(std::int32_t folder, const std::wstring& name,
                                  std::int32_t list) const
{
    // The folders of the path are looked for only when another list bears the name.
    std::vector<std::int32_t> parents;
    // The name index gives the lists of exactly this name without a pass over the library, and the
    // common case of an unused name ends early. The list asking is left out, so it may keep its
    // own name.
    const auto [first, last] = mListNames.equal_range(name);
    for (auto entry = first; entry != last; ++entry)
        if (entry->second != list)
            parents.push_back(mLists.at(entry->second)->ParentFolderId());
    if (parents.empty())
        return false;
    // The folder itself belongs to this set, so a list of the same name right beside this one is
    // found as well as one in another folder of equal path.
    const FolderIds_t same = FoldersOfSamePath(folder);
    return std::any_of(parents.begin(), parents.end(),
                       [&](std::int32_t parent) { return same.count(parent) != 0; });
}

bool Database_t::FolderPathIsValidHelper(std::int32_t folder, const std::wstring& name,
                                         const std::wstring& parentPath) const
{
    // The folders that would share a path with one of ours, walked level by level without
    // recursion and without building paths: the folders below ours of one name get the paths
    // of the children of that name of the folders of the path above. Ours of one path are
    // walked together, so each folder of the library is looked at once at most.
    struct Level_t
    {
        // Ours, and the folders that have the path ours would get, ours among them or not.
        std::vector<std::int32_t> ours;
        FolderIds_t others;
    };
    // The path searched for is the one the folder would have after the move or rename. Nothing has
    // changed yet, so the folder can turn up among the others itself, namely when its path would
    // stay the same.
    std::vector<Level_t> pending{{{folder}, FoldersWithPath(parentPath + L"/" + name)}};
    FolderIds_t walked{folder};
    while (!pending.empty())
    {
        const Level_t level = std::move(pending.back());
        pending.pop_back();
        // A folder of ours whose path no other folder has keeps its lists' paths to itself.
        std::vector<std::int32_t> clashing;
        // Two folders on a path always mean a clash for ours; a single one only if it is a
        // different folder. If folder 3 is to take the path of folder 8, the others are {8} and
        // folder 3 clashes; with {3} it meets only itself.
        for (const std::int32_t ours : level.ours)
            if (level.others.size() > 1 ||
                (level.others.size() == 1 && *level.others.begin() != ours))
                clashing.push_back(ours);
        if (clashing.empty())
            continue;
        std::map<std::wstring, ListIds_t> otherLists;
        std::map<std::wstring, FolderIds_t> otherFolders;
        for (const std::int32_t other : level.others)
            for (const ItemId_t& child : mFolders.at(other).Children())
            {
                ++mTreeSteps;
                // List and folder ids are separate, so finding the number in a table proves
                // nothing until the kind of the child agrees. Children the library has no entry
                // for are passed over.
                if (const auto list = mLists.find(child.Id());
                    child.IsList() && list != mLists.end())
                    otherLists[list->second->Name().Str()].insert(child.Id());
                else if (const auto sub = mFolders.find(child.Id());
                         child.IsFolder() && sub != mFolders.end())
                    otherFolders[sub->second.Name().Str()].insert(child.Id());
            }
        std::map<std::wstring, std::vector<std::int32_t>> ourFolders;
        for (const std::int32_t ours : clashing)
            for (const ItemId_t& child : mFolders.at(ours).Children())
            {
                ++mTreeSteps;
                if (const auto list = mLists.find(child.Id());
                    child.IsList() && list != mLists.end())
                {
                    const auto same = otherLists.find(list->second->Name().Str());
                    // Where one of ours is also among the others, its lists appear on both sides.
                    // A list that meets only itself is no conflict, so it takes a second list of
                    // the name, or a different one, to refuse.
                    if (same != otherLists.end() &&
                        (same->second.size() > 1 || *same->second.begin() != child.Id()))
                        return false;
                }
                else if (const auto sub = mFolders.find(child.Id());
                         child.IsFolder() && sub != mFolders.end() &&
                         walked.insert(child.Id()).second)
                    ourFolders[sub->second.Name().Str()].push_back(child.Id());
            }
        // A sub-folder goes on to the next round only if the other side has one of the same name.
        // Without a counterpart nothing below it can share a path with the folders compared.
        for (auto& [subName, subs] : ourFolders)
        {
            const auto same = otherFolders.find(subName);
            if (same != otherFolders.end())
                pending.push_back({std::move(subs), same->second});
        }
    }
    // Shared folder paths alone are accepted; only two lists on one path make the change invalid.
    return true;
}

void Database_t::CleanUpPathConflicts()
{
    // Every path once, counted; a rename moves one list from its count to a path of its own.
    std::map<std::wstring, std::size_t> paths;
    for (const auto& [id, list] : mLists)
        ++paths[GetListPath(id)];
    // The ids are gathered beforehand, so the loop holds no iterator into the table while
    // RenameList works on its lists.
    std::vector<std::int32_t> ids;
    for (const auto& [id, list] : mLists)
        ids.push_back(id);
    for (const std::int32_t id : ids)
    {
        const std::wstring path = GetListPath(id);
        // With three lists on one path the count goes 3, 2, 1 as the first two are renamed, so the
        // list with the highest id keeps its name. Reading the count afresh each time is what
        // spares it.
        if (paths[path] < 2)
            continue;
        std::wstring name = mLists.at(id)->Name().Str();
        UniqueListName(name);
        RenameList(id, name, {});
        const std::wstring renamed = GetListPath(id);
        // RenameList quietly leaves the unlisted data list as it is. Its path then has not changed
        // and the counts must stay too.
        if (renamed != path)
        {
            --paths[path];
            ++paths[renamed];
        }
    }
}

// Renames.

void Database_t::RenameList(std::int32_t list, const std::wstring& name,
                            const glo::Optional_t<List_t::ListType_t>& type)
{
    RenameList(list, name, type, true);
}

void Database_t::UndoRenameList(std::int32_t list, const std::wstring& name,
                                const glo::Optional_t<List_t::ListType_t>& type)
{
    // Putting a name back skips the path check, so a list that shares the path does not stop the
    // undo. The reserved names are refused all the same.
    RenameList(list, name, type, false);
}

void Database_t::RenameList(std::int32_t list, const std::wstring& name,
                            const glo::Optional_t<List_t::ListType_t>& type, bool checkPath)
{
    // The checks judge the name as it is stored, trimmed: " My Collection" is reserved too.
    const std::wstring stored = odb::Name_t(name).Str();
    if (IsReservedName(stored))
        throw NameExistsError_t(__FILE__, __LINE__,
                                L"Tried to rename a list to Unlisted Data or My Collection");
    const auto found = mLists.find(list);
    if (found == mLists.end())
        throw KeyDoesNotExistError_t(__FILE__, __LINE__, L"Nonexistent list");
    const ListPtr_t renamed = found->second;
    if (checkPath && ListOfPathExists(renamed->ParentFolderId(), stored, list))
        throw NameExistsError_t(__FILE__, __LINE__,
                                L"Renamed a List to a name that was already in use.");
    // Nothing is recorded or announced in this case, and the caller gets no exception, so a normal
    // return does not prove that the name has changed.
    if (renamed->ListType() == List_t::eUnlistedData)
    {
        win::Log(L"WARNING: attempted to rename unlisted data list.");
        return;
    }
    // Both are copied before the list changes, as the undo record below needs the former values.
    const std::wstring oldName = renamed->Name().Str();
    const List_t::ListType_t oldType = renamed->ListType();
    // A given type is taken as it is, which lets an undo restore the old one. Without it, renaming
    // a list of one of the three imported kinds turns it into a plain list, while a trip day or a
    // smart list keeps its type.
    if (type.IsKnown())
        renamed->ListType(type.Value());
    else if (oldType == List_t::eImported || oldType == List_t::eReadFromSource ||
             oldType == List_t::eSingleImport)
        renamed->ListType(List_t::ePlain);
    NameList(list, odb::Name_t(stored));
    // All ids in `mSmartLists` must be in `mLists`, because the lookup throws for one that is not,
    // and by then the name has already changed.
    for (const std::int32_t id : mSmartLists)
        if (UserSmartList_t* smart = AsSmartList(mLists.at(id)))
            smart->UpdateSmartListName(renamed->Name().Str());
    StartTransaction();
    Record(RenameList_t(*this, list, oldName, oldType));
    mBroadcaster.ListRenamed(list);
}

void Database_t::RenameFolder(std::int32_t folder, const std::wstring& name)
{
    // Trip routes are looked for in the library's own geographic database unless the caller names
    // another one.
    RenameFolder(folder, name, *mGeographic);
}

void Database_t::RenameFolder(std::int32_t folder, const std::wstring& name,
                              odb::Database_t& tripRoutes)
{
    Folder_t& renamed = FolderForRename(folder);
    const std::wstring oldName = renamed.Name().Str();
    // Checked before anything is touched, including the lists at all depths below, whose paths
    // change along with the folder's.
    if (!FolderPathIsValidHelper(folder, odb::Name_t(name).Str(),
                                 GetFolderPath(renamed.ParentFolderId())))
        throw NameExistsError_t(__FILE__, __LINE__,
                                L"Renamed a List to a name that was already in use");
    RenameFolderHelper(renamed, name);
    // Routes of a trip carry the trip's name within their own, so they have to follow. The new
    // name is read back from the folder to get the form in which it is stored.
    if (renamed.FolderType() == Folder_t::eTrip)
        RenameTripRoutes(folder, oldName, renamed.Name().Str(), tripRoutes);
    Record(RenameFolder_t(*this, folder, oldName));
    mBroadcaster.FolderRenamed(folder);
}

Folder_t& Database_t::FolderForRename(std::int32_t folder)
{
    const auto found = mFolders.find(folder);
    if (found == mFolders.end())
        throw KeyDoesNotExistError_t(__FILE__, __LINE__, L"Nonexistent folder");
    // A reference into the library's table, so the renaming methods change the folder in place.
    return found->second;
}

void Database_t::RenameFolderHelper(Folder_t& folder, const std::wstring& name)
{
    // The trimmed form is judged, as that is what gets stored. The refusal comes before the
    // transaction starts, for plain renames and undo alike.
    if (IsReservedName(odb::Name_t(name).Str()))
        throw NameExistsError_t(__FILE__, __LINE__,
                                L"Tried to rename a folder to Unlisted Data or My Collection");
    StartTransaction();
    folder.Name(odb::Name_t(name));
}

void Database_t::UndoRenameFolder(std::int32_t folder, const std::wstring& name)
{
    Folder_t& renamed = FolderForRename(folder);
    const std::wstring oldName = renamed.Name().Str();
    // Only the folder's own name is put back: the path is not checked, and trip routes are not
    // renamed from here.
    RenameFolderHelper(renamed, name);
    Record(RenameFolder_t(*this, folder, oldName));
    mBroadcaster.FolderRenamed(folder);
}

void Database_t::RenameTripRoutes(std::int32_t folder, const std::wstring& oldName,
                                  const std::wstring& newName, odb::Database_t& tripRoutes)
{
    ListIds_t lists;
    GetFolderListDescendants(folder, lists);
    RebuildListKeyTablesIfNeeded();
    RouteIds_t routes;
    // The routes of all the lists are gathered into one set, so a route used on two days of the
    // trip is renamed once.
    for (const std::int32_t list : lists)
        mRteKeys.ItemsOf(list, routes);
    const win::WResourceString_t format(win::ResourceId_t(L"%1$@ - %2$@", L"CRL_Common"), __FILE__,
                                        __LINE__);
    // Filling in an empty second part leaves the trip's share of a route name. With the pattern as
    // written, "Alps" gives "Alps - ", and after a rename to "Tyrol" the route "Alps - Day 1"
    // becomes "Tyrol - Day 1".
    const std::wstring oldPrefix = format.Replace({oldName, L""}, __FILE__, __LINE__);
    const std::wstring newPrefix = format.Replace({newName, L""}, __FILE__, __LINE__);
    for (const odb::RouteId_t& listed : routes)
    {
        const auto stored = tripRoutes.rte_find(listed);
        // The lists may name routes that this database does not have, above all when the caller
        // passed one of its own; these are skipped.
        if (stored == tripRoutes.rte_end())
            continue;
        // A copy, because changing the key below alters the very entry that was found.
        const odb::RouteId_t route = stored->first;
        std::wstring name = route.Name();
        const std::size_t at = name.find(oldPrefix);
        // A route whose name does not contain the old trip name in this form, perhaps because it
        // was named by hand, keeps its name.
        if (at == std::wstring::npos)
            continue;
        name.replace(at, oldPrefix.size(), newPrefix);
        odb::RouteId_t renamed(odb::Name_t(name), false);
        // The key is changed only when the name really differs and no route bears the new one. If
        // "Tyrol - Day 1" exists already, "Alps - Day 1" stays as it is, so two routes never
        // compete for one key.
        if (!odb::Name_t(name).Equals(odb::Name_t(route.Name())) &&
            tripRoutes.rte_find(renamed) == tripRoutes.rte_end())
            tripRoutes.rte_change_key(route, renamed);
    }
}
} // namespace ofi
