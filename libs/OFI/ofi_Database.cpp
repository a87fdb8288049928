#include "OFI/ofi_Database.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_NoCaseCompare.h"
#include "GLO/glo_ReportError.h"
#include "ODB/database/odb_UndoActions.h"
#include "ODB/settings/odb_Registry.h"
#include "OFI/ofi_Error.h"
#include "OFI/ofi_TripDayList.h"
#include "OFI/ofi_UserSmartList.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

#include <boost/algorithm/string/trim.hpp>

#include <algorithm>

namespace ofi
{
namespace
{
// Makes the database record into the journal again, and clears the playback flag, on every
// way out of a playback.
class Playback_t
{
public:
    Playback_t(bool& flag, odb::Database_t& geographic, jnl::Journal_t* after)
        : mFlag(flag), mSaver(geographic, after)
    {
        mFlag = true;
    }
    ~Playback_t() { mFlag = false; }
    Playback_t(const Playback_t&) = delete;
    Playback_t& operator=(const Playback_t&) = delete;

private:
    bool& mFlag;
    const jnl::Database_t::Saver_t mSaver;
};

Folder_t NewRootFolder()
{
    return Folder_t(odb::Name_t(MyCollectionName()), gcAllData, Folder_t::eFolder);
}

bool IsGeocacheCriterion(const ListCriteria_t& criterion)
{
    return dynamic_cast<const ListGeoCriteriaBase_t*>(&criterion) != nullptr;
}

// The counter of a criterion, or null when its type has none.
std::int32_t* CounterOf(ListCriteriaCounts_t& counts, ListCriteriaType_t type, bool geocache)
{
    if (geocache)
    {
        switch (type)
        {
        case eGeocacheDifficulty:
            return &counts.mGeocacheDifficulty;
        case eGeocacheSize:
            return &counts.mGeocacheSize;
        case eGeocacheStatus:
            return &counts.mGeocacheStatus;
        case eGeocacheTerrain:
            return &counts.mGeocacheTerrain;
        case eGeocacheType:
            return &counts.mGeocacheType;
        case eGeocacheAwesomeness:
            return &counts.mGeocacheAwesomeness;
        default:
            return nullptr;
        }
    }
    switch (type)
    {
    case eUserDataType:
        return &counts.mUserDataType;
    case eListName:
        return &counts.mListName;
    case eDateCreated:
        return &counts.mRelativeDate;
    case eDateModified:
        return &counts.mAbsoluteDate;
    case eWaypointSymbol:
        return &counts.mWaypointSymbol;
    default:
        return nullptr;
    }
}
} // namespace

std::wstring MyCollectionName()
{
    return win::WResourceString_t(win::ResourceId_t(L"My Collection", L"OFI"), __FILE__, __LINE__)
        .Str();
}

Database_t::Database_t()
    : mOwnedGeographic(
          new odb::Database_t(odb::Name_t(odb::Registry().WaypointPreferences().Name()),
                              odb::Registry().WaypointPreferences().WptNameLength())),
      mGeographic(mOwnedGeographic.get())
{
    Construct();
}

Database_t::Database_t(odb::Database_t& geographic) : mGeographic(&geographic)
{
    Construct();
}

Database_t::Database_t(glo::AutoPtr<odb::Database_t>& geographic)
    : mOwnedGeographic(geographic.Take()), mGeographic(mOwnedGeographic.get())
{
    Construct();
}

void Database_t::Construct()
{
    mFolders.emplace(gcAllData, NewRootFolder());
    mUndoJournal.reset(new jnl::UndoJournal_t(*mGeographic));
    mGeographic->attach(*this);
}

Database_t::~Database_t()
{
    try
    {
        if (!jnl::Superjournal().IsShuttingDown())
            jnl::Superjournal().RemoveDb(this);
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
    }
    try
    {
        if (mOwnedGeographic.get() == nullptr)
            mGeographic->broadcaster().Detach(this);
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
    }
    mUndoJournal.reset();
    mOwnedGeographic.reset();
}

void Database_t::Attach(odb::Observer_t& observer)
{
    mBroadcaster.Attach(&observer);
}

void Database_t::Detach(odb::Observer_t& observer)
{
    mBroadcaster.Detach(&observer);
}

// Journals.

jnl::Journal_t& Database_t::UndoJournal()
{
    return *mUndoJournal;
}

jnl::Journal_t& Database_t::RedoJournal()
{
    return mRedoJournal;
}

bool Database_t::IsUndoEmpty() const
{
    return mUndoJournal->empty();
}

bool Database_t::IsRedoEmpty() const
{
    return mRedoJournal.empty();
}

void Database_t::ClearUndoJournal()
{
    mUndoJournal->clear();
}

void Database_t::ClearRedoJournal()
{
    if (!mPlayingBack)
        mRedoJournal.clear();
}

void Database_t::JournalingEnabled(bool enabled)
{
    mJournaling = enabled;
    mGeographic->record_to(enabled ? mUndoJournal.get() : nullptr);
}

void Database_t::Undo()
{
    jnl::Journal_t& undo = UndoJournal();
    if (undo.empty() || !mJournaling)
        return;
    const Playback_t playback(mPlayingBack, *mGeographic, mUndoJournal.get());
    mGeographic->record_to(&mRedoJournal);
    mGeographic->playback_from(undo);
}

void Database_t::Redo()
{
    if (mRedoJournal.empty() || !mJournaling)
        return;
    const Playback_t playback(mPlayingBack, *mGeographic, mUndoJournal.get());
    mGeographic->record_to(mUndoJournal.get());
    mGeographic->playback_from(mRedoJournal);
}

void Database_t::StartTransaction()
{
    if (mBroadcaster.IsNotifyInProgress())
        return;
    mBroadcaster.Relay([](odb::Observer_t& observer) { observer.start_transaction(); });
    ClearRedoJournal();
    jnl::Journal_t* journal = mGeographic->recording_journal();
    if (journal != nullptr && (journal->empty() || journal->back()->StartPlayback()))
        journal->push(odb::StartTransaction_t(*mGeographic));
}

void Database_t::TransactionComplete()
{
    RebuildListKeyTablesIfNeeded();
    if (!mBroadcaster.IsNotifyInProgress())
        mGeographic->transaction_complete();
}

void Database_t::RollbackTransaction()
{
    mUndoJournal->rollback();
}

void Database_t::Clear()
{
    mGeographic->broadcaster().Detach(this);
    mGeographic->fast_clear();
    ResetListData();
    ClearUndoJournal();
    ClearRedoJournal();
}

// Queries.

bool Database_t::KeyIsInList(const odb::RouteId_t& id, const std::int32_t& list) const
{
    return mRteKeys.Contains(id, list);
}

bool Database_t::KeyIsInList(const odb::WaypointId_t& id, const std::int32_t& list) const
{
    return mWptKeys.Contains(id, list);
}

bool Database_t::KeyIsInList(const odb::TrackId_t& id, const std::int32_t& list) const
{
    return mTrkKeys.Contains(id, list);
}

bool Database_t::KeyIsInList(const odb::KmlOverlayDataId_t& id, const std::int32_t& list) const
{
    return mKovlKeys.Contains(id, list);
}

bool Database_t::KeyIsInList(const odb::JnxOverlayDataId_t& id, const std::int32_t& list) const
{
    return mJovlKeys.Contains(id, list);
}

bool Database_t::KeyIsInFolder(const odb::WaypointId_t& id, const std::int32_t& folder) const
{
    ListIds_t lists;
    GetFolderListDescendants(folder, lists);
    return std::any_of(lists.begin(), lists.end(),
                       [&](std::int32_t list) { return KeyIsInList(id, list); });
}

void Database_t::GetFolderListDescendants(const std::int32_t& folder, ListIds_t& lists) const
{
    // A folder met twice (a damaged tree) is walked once.
    std::set<std::int32_t> visited;
    std::vector<std::int32_t> pending{folder};
    while (!pending.empty())
    {
        const std::int32_t id = pending.back();
        pending.pop_back();
        const auto found = mFolders.find(id);
        if (found == mFolders.end() || !visited.insert(id).second)
            continue;
        for (const ItemId_t& child : found->second.Children())
        {
            if (child.IsList())
                lists.insert(child.Id());
            else if (child.IsFolder())
                pending.push_back(child.Id());
        }
    }
}

bool Database_t::ListExists(const std::int32_t& list) const
{
    return mLists.count(list) != 0;
}

Database_t::ListIds_t Database_t::ListNameId(const std::wstring& name) const
{
    const std::wstring trimmed = boost::algorithm::trim_copy(name);
    if (glo::WNoCaseEqualTo_t(win::SystemEncoding())(trimmed, MyCollectionName()))
        return ListIds_t{gcAllData};
    ListIds_t ids;
    for (const auto& [id, list] : mLists)
        if (list->Name().Str() == trimmed)
            ids.insert(id);
    return ids;
}

bool Database_t::ListNameExists(const std::wstring& name) const
{
    return !ListNameId(name).empty();
}

glo::Optional_t<std::int32_t> Database_t::ListNameIdInFolder(const std::wstring& name,
                                                             const std::int32_t& folder) const
{
    const auto found = mFolders.find(folder);
    if (found == mFolders.end())
        return {};
    for (const ItemId_t& child : found->second.Children())
    {
        if (!child.IsList())
            continue;
        const auto list = mLists.find(child.Id());
        if (list != mLists.end() && list->second->Name().Str() == name)
            return child.Id();
    }
    return {};
}

bool Database_t::ListNameExistsInFolder(const std::wstring& name, const std::int32_t& folder) const
{
    return ListNameIdInFolder(name, folder).IsKnown();
}

const Folder_t& Database_t::GetFolder(const std::int32_t& folder) const
{
    const auto found = mFolders.find(folder);
    if (found == mFolders.end())
        throw KeyDoesNotExistError_t(__FILE__, __LINE__, L"Tried to get nonexistent folder ID.");
    return found->second;
}

const ListPtr_t& Database_t::GetList(const std::int32_t& list) const
{
    if (list == gcAllData)
    {
        static const ListPtr_t theAllCollection(
            new List_t(odb::Name_t(MyCollectionName()), List_t::ePlain));
        return theAllCollection;
    }
    const auto found = mLists.find(list);
    if (found == mLists.end())
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"Tried to get nonexistent list ID.");
    return found->second;
}

const TripDayList_t* Database_t::FindTripDay(std::int32_t list) const
{
    const auto found = mLists.find(list);
    return found == mLists.end() ? nullptr : AsTripDay(*found->second);
}

TripDayList_t* Database_t::FindTripDay(std::int32_t list)
{
    const auto found = mLists.find(list);
    return found == mLists.end() ? nullptr : AsTripDay(*found->second);
}

void Database_t::GetAncestors(const ItemId_t& item, std::vector<std::int32_t>& ancestors) const
{
    std::int32_t parent = gcAllData;
    if (item.IsFolder())
        parent = GetFolder(item.Id()).ParentFolderId();
    else if (item.IsList())
        parent = GetList(item.Id())->ParentFolderId();
    else
        throw glo::OutOfRange_t(__FILE__, __LINE__,
                                L"Getting ancestors for item that isn't a list or a folder.");
    // A parent chain that loops (a damaged tree) ends where it meets itself.
    std::set<std::int32_t> seen;
    while (parent != gcAllData && seen.insert(parent).second)
    {
        ++mTreeSteps;
        ancestors.push_back(parent);
        parent = GetFolder(parent).ParentFolderId();
    }
}

std::wstring Database_t::GetListPath(const std::int32_t& list) const
{
    const auto found = mLists.find(list);
    if (found == mLists.end())
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"Tried to get nonexistent list ID.");
    std::vector<std::int32_t> ancestors;
    GetAncestors(ItemId_t::List(list), ancestors);
    std::wstring path;
    for (auto folder = ancestors.rbegin(); folder != ancestors.rend(); ++folder)
        path += GetFolder(*folder).Name().Str() + L"/";
    return path + found->second->Name().Str();
}

void Database_t::GetListContents(const std::int32_t& list, RouteIds_t& routes,
                                 WaypointIds_t& waypoints, TrackIds_t& tracks, KmlOverlayIds_t& kml,
                                 JnxOverlayIds_t& jnx) const
{
    routes.clear();
    waypoints.clear();
    tracks.clear();
    kml.clear();
    jnx.clear();
    RebuildListKeyTablesIfNeeded();
    mRteKeys.ItemsOf(list, routes);
    mWptKeys.ItemsOf(list, waypoints);
    mTrkKeys.ItemsOf(list, tracks);
    mKovlKeys.ItemsOf(list, kml);
    mJovlKeys.ItemsOf(list, jnx);
}

bool Database_t::IsEmpty(const std::int32_t& list) const
{
    RebuildListKeyTablesIfNeeded();
    return mRteKeys.ListIsEmpty(list) && mWptKeys.ListIsEmpty(list) && mTrkKeys.ListIsEmpty(list) &&
           mKovlKeys.ListIsEmpty(list) && mJovlKeys.ListIsEmpty(list);
}

bool Database_t::WptIsViaOnlyForList(const odb::WaypointId_t& id, const std::int32_t& list) const
{
    UpdatedWptSet_t& entry = mViaOnly[list];
    if (entry.mStale)
        RebuildViaOnlyTableForList(list);
    return entry.mWaypoints.count(id) != 0;
}

bool Database_t::WptIsViaOnlyForFolder(const odb::WaypointId_t& id,
                                       const std::int32_t& folder) const
{
    ListIds_t lists;
    GetFolderListDescendants(folder, lists);
    return !lists.empty() &&
           std::all_of(lists.begin(), lists.end(),
                       [&](std::int32_t list) { return WptIsViaOnlyForList(id, list); });
}

void Database_t::RebuildViaOnlyTableForList(const std::int32_t& list) const
{
    if (mLists.count(list) == 0)
        return;
    RebuildListKeyTablesIfNeeded();
    WaypointIds_t viaOnly;
    const auto routes = mRteKeys.ListToItem().equal_range(list);
    for (auto entry = routes.first; entry != routes.second; ++entry)
    {
        const auto route = mGeographic->rte_find(entry->second);
        if (route == mGeographic->rte_end())
            throw KeyDoesNotExistError_t(__FILE__, __LINE__, L"Nonexistent route key");
        for (auto via = route->second.via_begin(); via != route->second.via_end(); ++via)
            if (!KeyIsInList(via->WaypointId(), list))
                viaOnly.insert(via->WaypointId());
    }
    UpdatedWptSet_t& stored = mViaOnly[list];
    stored.mWaypoints.swap(viaOnly);
    stored.mStale = false;
}

std::size_t Database_t::UserSmartListCount() const
{
    return static_cast<std::size_t>(std::count_if(
        mLists.begin(), mLists.end(),
        [](const auto& entry) { return entry.second->ListType() == List_t::eUserSmartList; }));
}

std::int32_t Database_t::UserSmartListCounts(ListCriteriaCounts_t& counts) const
{
    counts = ListCriteriaCounts_t();
    std::int32_t lists = 0;
    for (const auto& [id, list] : mLists)
    {
        if (list->ListType() != List_t::eUserSmartList)
            continue;
        ++lists;
        const auto* smart = dynamic_cast<const UserSmartList_t*>(list.Get());
        if (smart == nullptr)
            continue;
        for (const ListCriteriaPtr_t& criterion : smart->Criteria())
        {
            const bool geocache = IsGeocacheCriterion(*criterion);
            if (geocache)
                ++counts.mGeocache;
            if (std::int32_t* counter = CounterOf(counts, criterion->CriteriaType(), geocache))
                ++*counter;
            else
                win::Log(geocache ? L"Unknown user smart list geocaching criteria detected."
                                  : L"Unknown user smart list criteria detected.");
        }
    }
    return lists;
}

bool Database_t::GetUserSmartListMatchAllCriteria(const std::int32_t& list) const
{
    const auto found = mLists.find(list);
    if (found == mLists.end() || !found->second->IsSmartList())
        return false;
    const auto* smart = dynamic_cast<const UserSmartList_t*>(found->second.Get());
    return smart != nullptr && smart->MatchAll();
}

// Bookkeeping.

void Database_t::UpdateModifiedTime(const ItemId_t& item)
{
    if ((item.IsFolder() && mFolders.count(item.Id()) == 0) ||
        (item.IsList() && mLists.count(item.Id()) == 0) || (!item.IsFolder() && !item.IsList()))
        return;
    const glo::Time_t now;
    if (item.IsFolder())
        mFolders.at(item.Id()).ModifiedTime(now);
    std::vector<std::int32_t> ancestors;
    GetAncestors(item, ancestors);
    for (const std::int32_t folder : ancestors)
        mFolders.at(folder).ModifiedTime(now);
}

void Database_t::EnterList(std::int32_t id, const ListPtr_t& list)
{
    DropList(id);
    mLists.emplace(id, list);
    if (dynamic_cast<const UserSmartList_t*>(list.Get()) != nullptr)
        mSmartLists.insert(id);
    glo::InsertPair(mListNames, list->Name().Str(), id);
}

void Database_t::DropList(std::int32_t id)
{
    const auto found = mLists.find(id);
    if (found == mLists.end())
        return;
    glo::ErasePair(mListNames, found->second->Name().Str(), id);
    mSmartLists.erase(id);
    mLists.erase(found);
}

void Database_t::NameList(std::int32_t id, const odb::Name_t& name)
{
    const ListPtr_t& list = mLists.at(id);
    glo::ErasePair(mListNames, list->Name().Str(), id);
    list->Name(name);
    glo::InsertPair(mListNames, list->Name().Str(), id);
}

void Database_t::MarkUserSmartListClean(const std::int32_t& list)
{
    mSmartListsDue.erase(list);
}

void Database_t::ClearList(const std::int32_t& list)
{
    // Both directions lose the list's pairs, as a rebuild of the item-to-list tables from the
    // cleaned list-to-item tables would leave them.
    RebuildListKeyTablesIfNeeded();
    mRteKeys.EraseList(list);
    mTrkKeys.EraseList(list);
    mWptKeys.EraseList(list);
    mKovlKeys.EraseList(list);
    mJovlKeys.EraseList(list);
}

void Database_t::RebuildListKeyTablesIfNeeded() const
{
    mWptKeys.RebuildIfStale();
    mRteKeys.RebuildIfStale();
    mTrkKeys.RebuildIfStale();
    mKovlKeys.RebuildIfStale();
    mJovlKeys.RebuildIfStale();
}

void Database_t::RebuildListRteKeyTable() const
{
    mRteKeys.RebuildListToItem();
}

void Database_t::RebuildListTrkKeyTable() const
{
    mTrkKeys.RebuildListToItem();
}

void Database_t::RebuildListWptKeyTable() const
{
    mWptKeys.RebuildListToItem();
}

void Database_t::RebuildListKovlKeyTable() const
{
    mKovlKeys.RebuildListToItem();
}

void Database_t::RebuildListJovlKeyTable() const
{
    mJovlKeys.RebuildListToItem();
}

void Database_t::RebuildKeyListTables()
{
    RebuildListKeyTablesIfNeeded();
    mRteKeys.RebuildItemToList();
    mTrkKeys.RebuildItemToList();
    mWptKeys.RebuildItemToList();
    mKovlKeys.RebuildItemToList();
    mJovlKeys.RebuildItemToList();
}

void Database_t::ResetListData()
{
    mRteKeys.Clear();
    mTrkKeys.Clear();
    mWptKeys.Clear();
    mKovlKeys.Clear();
    mJovlKeys.Clear();
    mLists.clear();
    mSmartLists.clear();
    mListNames.clear();
    mFolders.clear();
    mFolders.emplace(gcAllData, NewRootFolder());
    ForgetUpdatedRecords();
    mSmartListsDue.clear();
    mViaOnly.clear();
    mPurgedLists.clear();
}
} // namespace ofi
