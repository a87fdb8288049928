// Whole databases into and out of the library: files imported as lists, databases merged
// into a list, a second library merged list by list, the special lists the library makes
// for itself, the databases of a list and of a folder, the recent trips, the trip-day
// fields and the device adventure lists.
#include "OFI/ofi_Database.h"

#include "ADV/adv_Adventure.h"
#include "DOC/doc_DocumentFile.h"
#include "DOC/doc_Input.h"
#include "GEO/geo_Polyline.h"
#include "GEO/geo_Position.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_Time.h"
#include "GUI/gui_Alert.h"
#include "ODB/core/odb_Key.h"
#include "ODB/operations/odb_Merge.h"
#include "ODB/routes/odb_InvalidRoute.h"
#include "ODB/routes/odb_Route.h"
#include "ODB/routes/odb_RouteWaypoint.h"
#include "ODB/settings/odb_Registry.h"
#include "OFI/ofi_DeviceAdventureList.h"
#include "OFI/ofi_Guards.h"
#include "OFI/ofi_ListCriteriaRecord.h"
#include "OFI/ofi_TripDayActions.h"
#include "OFI/ofi_TripDayList.h"
#include "OFI/ofi_UserSmartList.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace ofi
{
namespace
{
// The text is looked up by a key that is itself the English wording. The section defaults to the
// library's own; ImportFile names another one for its out-of-memory notice.
std::wstring Text(const wchar_t* key, const wchar_t* section = L"OFI")
{
    return win::WResourceString_t(win::ResourceId_t(key, section), __FILE__, __LINE__).Str();
}

// The notice with the path for %1$@.
void TellWithPath(const wchar_t* key, const std::wstring& path)
{
    const win::WResourceString_t format(win::ResourceId_t(key, L"OFI"), __FILE__, __LINE__);
    gui::Tell(format.Replace({path}, __FILE__, __LINE__));
}

// A new empty geographic database named and limited by the waypoint preferences.
odb::Database_t NewDatabase()
{
    // The preferences are read on each call, so a database made later follows a name or length
    // limit changed in between.
    return odb::Database_t(odb::Name_t(odb::Registry().WaypointPreferences().Name()),
                           odb::Registry().WaypointPreferences().WptNameLength());
}

// The recorded add of one record to the list; a record the geographic database lacks is
// logged after the prefix and skipped.
template <class Add> void AddOrLog(const wchar_t* prefix, Add add)
{
    // Only KeyNotFound_t is caught, so one absent record does not stop a merge of many, while any
    // other failure still reaches the caller.
    try
    {
        add();
    }
    catch (const odb::KeyNotFound_t& e)
    {
        win::Log(prefix + e.Reason());
    }
}

// A stand-in for a route's via waypoint that the geographic database lacks: at the first
// point of the leg's path.
odb::Waypoint_t Placeholder(const odb::RouteWaypoint_t& via)
{
    const geo::Polyline_t& path = via.Path().Polyline();
    const geo::Position_t at = path.empty() ? geo::Position_t() : *path.begin();
    return odb::Waypoint_t(at, std::wstring(), glo::Optional_t<double>(), 0, 18);
}
} // namespace

// Imports.

void Database_t::ImportFile(const std::wstring& path, bool removeExisting)
{
    // Checked first so that a path with nothing behind it gets its own notice instead of the one
    // for a file that cannot be opened.
    if (!win::FileExists(path))
    {
        TellWithPath(L"%1$@ could not be found.", path);
        return;
    }
    // Only a regular file is read, never through a link, and from the descriptor checked.
    bool opened = false;
    try
    {
        // The file is read into a database of its own. If reading fails halfway, that database is
        // simply dropped and the library has taken in nothing of it.
        odb::Database_t source = NewDatabase();
        doc::ReadDocumentFile(path,
                              [&](doc::Input_t& in)
                              {
                                  // The flag turns true only if the callback runs with a good
                                  // stream. It then separates the two notices below: false means
                                  // the file was not opened, true together with an exception means
                                  // its content could not be read.
                                  opened = !in.Stream().fail();
                                  if (opened)
                                      source.read(in);
                              });
        if (opened)
        {
            // The list is named after the last part of the path: "/maps/alps.gpx" gives
            // "alps.gpx". A path without a slash is used whole.
            const std::size_t slash = path.rfind(L'/');
            const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
            ImportDatabase(source, List_t::eImported, name, removeExisting);
        }
    }
    catch (const std::bad_alloc&)
    {
        // Returning here keeps the user from getting a second notice if memory ran out before the
        // file was opened.
        gui::Tell(Text(L"Out of memory.", L"CRL_Common"));
        return;
    }
    catch (const glo::Exception_t&)
    {
        // A failure before opening is left to the test after the handlers, so that each failed
        // import is told once.
        if (opened)
            TellWithPath(L"%1$@ corrupt and could not be imported.", path);
    }
    if (!opened)
        TellWithPath(L"%1$@ could not be opened.", path);
}

std::int32_t Database_t::ImportDatabase(odb::Database_t& source, List_t::ListType_t type,
                                        const std::wstring& nameArg, bool removeExisting)
{
    // FindListsOfType returns a set of its own, so lists can be removed from the library while it
    // is walked. The removal also comes before the search for a shared list below, which then
    // finds none and a new list is made.
    if (removeExisting)
        for (const std::int32_t list : FindListsOfType(type))
            RemoveList(list, false);
    std::wstring name = nameArg;
    // Stays unknown unless an existing list is to be reused, and so decides below whether a list
    // is added.
    glo::Optional_t<std::int32_t> taken;
    if (type == List_t::eReadFromSource)
    {
        const win::WResourceString_t format(win::ResourceId_t(L"Recently Read from %1$@", L"OFI"),
                                            __FILE__, __LINE__);
        // Only the list's name is wrapped, so nameArg "Oregon" becomes "Recently Read from
        // Oregon", in the wording of the user's language.
        name = format.Replace({nameArg}, __FILE__, __LINE__);
    }
    else if (type == List_t::eSingleImport)
    {
        // Single imports share one list: the first found is used again, and its name stays as it
        // was whatever nameArg says.
        const ListIds_t shared = FindListsOfType(type);
        if (!shared.empty())
            taken = *shared.begin();
    }
    if (!taken.IsKnown())
    {
        // UniqueListName changes the name in place, so it has to run before the list is built from
        // it.
        UniqueListName(name);
        taken = AddList(List_t(odb::Name_t(name), type));
    }
    // The merge completes the transaction itself, so the caller gets back the id of a list whose
    // records have already been added.
    MergeDatabaseToList(source, taken.Value(), true);
    return taken.Value();
}

void Database_t::MergeDatabaseToList(odb::Database_t& source, const std::int32_t& list,
                                     bool complete)
{
    // An empty source ends the call before anything else, so neither a completion nor the clearing
    // of the redo journal takes place.
    if (source.empty())
        return;
    // The source's records take on the keys they received in the geographic database. The loops
    // below depend on that, as they use the source's keys to name records here; the caller's
    // database is changed by it.
    odb::MergeDatabaseRekeyingSource(source, *mGeographic, false);
    // For gcAllData the merge alone is enough, since it puts the records in the geographic
    // database and no list has to gain a pair.
    if (list != gcAllData)
    {
        for (auto entry = source.wpt_begin(); entry != source.wpt_end(); ++entry)
            AddOrLog(L"wpt missing on merge to OFI list: ",
                     [&] { AddWaypointToList(entry->first, list); });
        for (auto entry = source.rte_begin(); entry != source.rte_end(); ++entry)
            AddOrLog(L"rte missing on merge OFI list: ",
                     [&] { AddRouteToList(entry->first, list); });
        for (auto entry = source.trk_begin(); entry != source.trk_end(); ++entry)
            AddOrLog(L"trk missing on merge OFI list: ",
                     [&] { AddTrackToList(entry->first, list); });
        for (auto entry = source.kovl_begin(); entry != source.kovl_end(); ++entry)
            AddOrLog(L"kovl missing on merge OFI list: ",
                     [&] { AddKmlOverlayDataToList(entry->first, list); });
        for (auto entry = source.jovl_begin(); entry != source.jovl_end(); ++entry)
            AddOrLog(L"jovl missing on merge OFI list: ",
                     [&] { AddJnxOverlayDataToList(entry->first, list); });
    }
    // A caller that merges several sources can pass false and complete the transaction once at the
    // end.
    if (complete)
        mGeographic->transaction_complete();
    ClearRedoJournal();
}

void Database_t::MergeDatabaseAndListsByName(Database_t& source, bool complete)
{
    // Works in three stages: folders and lists of the source are matched to ones here or created,
    // the records are merged, and then each record joins the counterparts of the lists that held
    // it. The two maps made in the first stage lead from source ids to ids here.
    odb::Database_t& sourceData = source.AllData();
    if (sourceData.empty())
        return;
    // Trip folders, matched by path; other folders are not carried over.
    std::map<std::int32_t, std::int32_t> folders;
    for (const auto& [id, folder] : source.mFolders)
    {
        if (folder.FolderType() != Folder_t::eTrip)
            continue;
        // The name only finds candidates and the full path decides, since folders under different
        // parents may share a name. The first candidate with the same path wins.
        const std::wstring path = source.GetFolderPath(id);
        for (const std::int32_t candidate : FolderNameId(folder.Name().Str()))
            if (GetFolderPath(candidate) == path)
            {
                folders.emplace(id, candidate);
                break;
            }
        // Without a match a folder of the same name and type is created. After the loop every trip
        // folder of the source has an entry in the map.
        if (folders.count(id) == 0)
            folders.emplace(id, AddFolder(Folder_t(folder.Name(), folder.FolderType())));
    }
    // Lists, matched by path; a new trip day goes to the trip folder matched for its own.
    std::map<std::int32_t, std::int32_t> lists;
    for (const auto& [id, list] : source.mLists)
    {
        // The source path is compared with that of each list of the same name here. gcAllData is
        // passed over as a candidate, so no list of the source is mapped onto it.
        const std::wstring path = source.GetListPath(id);
        for (const std::int32_t candidate : ListNameId(list->Name().Str()))
            if (candidate != gcAllData && GetListPath(candidate) == path)
            {
                lists.emplace(id, candidate);
                break;
            }
        // A matched list keeps its own settings; the copying of criteria, folder and trip name
        // below is for newly added lists only.
        if (lists.count(id) != 0)
            continue;
        const std::int32_t added = AddList(*list);
        lists.emplace(id, added);
        // A smart list keeps its rules, bound to this library; the unlisted-data list is the
        // one of this library.
        const auto* smart = dynamic_cast<const UserSmartList_t*>(list.Get());
        if (smart != nullptr && list->ListType() != List_t::eUnlistedData)
        {
            // Each criterion is made anew for this library, as one taken over directly would go on
            // referring to the source. The new list gets them together with the rule whether all
            // must match.
            ListCriterias_t criteria;
            for (const ListCriteriaPtr_t& criterion : smart->Criteria())
                criteria.push_back(ListCriteriaFor(*criterion, *this));
            UpdateListCriterias(added, criteria, smart->MatchAll());
        }
        // Only a trip day whose parent folder exists in the source has a place to be carried over;
        // any other new list stays where AddList put it.
        if (list->ListType() != List_t::eTripDay || !source.FolderExists(list->ParentFolderId()))
            continue;
        std::int32_t trip = list->ParentFolderId();
        const Folder_t::FolderType_t type = source.GetFolder(trip).FolderType();
        // A hub or travel day folder can stand between the day and its trip, and only trip folders
        // are in the map. With trip 10 holding hub 11 and the day in 11, the search goes up one
        // level and looks for 10.
        if (type == Folder_t::eHub || type == Folder_t::eTravelDay)
            trip = source.GetFolder(trip).ParentFolderId();
        const auto mapped = folders.find(trip);
        // The parent found may still be no trip folder, in which case the day stays where it is.
        if (mapped == folders.end())
            continue;
        MoveListToIndexInFolder(added, mapped->second, -1);
        // A trip day stores its trip's name itself, so it is set from the folder the day has just
        // moved to.
        UpdateTripDayListTripName(added, GetFolder(mapped->second).Name());
    }
    // The source follows the keys its records take here, and so do its key tables.
    odb::MergeDatabaseRekeyingSource(sourceData, *mGeographic, false);
    // Completing the source's transaction lets its lists settle after the key changes, before they
    // are asked below which of them hold each record.
    source.TransactionComplete();
    const auto here = [&](std::int32_t sourceList)
    {
        // Every list of the source got an entry in the loop above, by match or by creation. A
        // holder without one breaks that rule, and the assertion stops before end() is
        // dereferenced.
        const auto found = lists.find(sourceList);
        glo::Assert(found != lists.end(), __FILE__, __LINE__);
        return found->second;
    };
    for (auto entry = sourceData.wpt_begin(); entry != sourceData.wpt_end(); ++entry)
    {
        // The source tells which of its lists hold the record under the new key, and each is
        // translated by here(). A waypoint in source lists 2 and 5, mapped to 12 and 5, joins
        // lists 12 and 5 of this library.
        ListIds_t holders;
        source.GetListsWithWptId(entry->first, holders);
        for (const std::int32_t list : holders)
            AddWaypointToList(entry->first, here(list));
    }
    for (auto entry = sourceData.rte_begin(); entry != sourceData.rte_end(); ++entry)
    {
        ListIds_t holders;
        source.GetListsWithRteId(entry->first, holders);
        // A route that cannot be found is logged for this list and the loop goes on with the next
        // one.
        for (const std::int32_t list : holders)
            AddOrLog(L"rte missing on merge OFI list: ",
                     [&] { AddRouteToList(entry->first, here(list)); });
    }
    for (auto entry = sourceData.trk_begin(); entry != sourceData.trk_end(); ++entry)
    {
        ListIds_t holders;
        source.GetListsWithTrkId(entry->first, holders);
        for (const std::int32_t list : holders)
            AddTrackToList(entry->first, here(list));
    }
    for (auto entry = sourceData.kovl_begin(); entry != sourceData.kovl_end(); ++entry)
    {
        ListIds_t holders;
        source.GetListsWithKovlId(entry->first, holders);
        for (const std::int32_t list : holders)
            AddKmlOverlayDataToList(entry->first, here(list));
    }
    for (auto entry = sourceData.jovl_begin(); entry != sourceData.jovl_end(); ++entry)
    {
        ListIds_t holders;
        source.GetListsWithJovlId(entry->first, holders);
        for (const std::int32_t list : holders)
            AddJnxOverlayDataToList(entry->first, here(list));
    }
    // The completion waits until all pairs are in, so the smart lists judge the records with their
    // final membership.
    if (complete)
        TransactionComplete();
    ClearRedoJournal();
}

// Special lists.

Database_t::ListIds_t Database_t::FindListsOfType(List_t::ListType_t type) const
{
    ListIds_t ids;
    for (const auto& [id, list] : mLists)
        if (list->ListType() == type)
            ids.insert(id);
    return ids;
}

std::int32_t Database_t::CreateRecentPhotosList()
{
    // The earlier list goes first, which also frees its name; UniqueListName would otherwise have
    // to choose a different one for the new list.
    const ListIds_t earlier = FindListsOfType(List_t::eRecentPhotos);
    if (!earlier.empty())
        RemoveList(*earlier.begin(), false);
    std::wstring name = Text(L"Recently Imported Photos");
    UniqueListName(name);
    return AddList(List_t(odb::Name_t(name), List_t::eRecentPhotos));
}

std::int32_t Database_t::GetRecentDownloadsList()
{
    // Unlike the photo list, an existing one is returned as it is, with its members and its name.
    const ListIds_t existing = FindListsOfType(List_t::eRecentDownloads);
    if (!existing.empty())
        return *existing.begin();
    std::wstring name = Text(L"Recently Downloaded");
    UniqueListName(name);
    const std::int32_t id = AddList(List_t(odb::Name_t(name), List_t::eRecentDownloads));
    // The new list is only marked as due here. It is filled from its rules when the next
    // transaction completes, so a caller sees it unfilled until then.
    mSmartListsDue.insert(id);
    return id;
}

std::int32_t Database_t::GetUnlistedDataList()
{
    // Once the id is known the call ends here, so the naming, refreshing and moving below happen
    // only the first time.
    if (mUnlistedDataList.IsKnown())
        return mUnlistedDataList.Value();
    const std::wstring name = Text(L"Unlisted Data");
    for (const std::int32_t id : FindListsOfType(List_t::eUnlistedData))
    {
        mUnlistedDataList = id;
        // A list that came with the data may bear its name in another language or wording, so it
        // is given the current text.
        if (mLists.at(id)->Name().Str() != name)
            NameList(id, odb::Name_t(name));
        RefreshUserSmartList(id);
    }
    if (!mUnlistedDataList.IsKnown())
    {
        std::wstring unique = name;
        UniqueListName(unique);
        const std::int32_t id = AddList(List_t(odb::Name_t(unique), List_t::eUnlistedData));
        // The id is stored before the transaction completes. A call to this method during the
        // completion then finds the id and does not create a second list.
        mUnlistedDataList = id;
        mSmartListsDue.insert(id);
        // The list was marked as due just above, so completing now lets it be filled without
        // waiting for another change.
        TransactionComplete();
    }
    const std::int32_t id = mUnlistedDataList.Value();
    MoveListToIndexInFolder(id, gcAllData, -1);
    return id;
}

// Databases of a list and of a folder.

void Database_t::GetListDatabase(const std::int32_t& list, odb::Database_t& target)
{
    // Membership is read straight from the key tables, so they must be current before the first
    // lookup.
    RebuildListKeyTablesIfNeeded();
    target.fast_clear();
    const odb::Database_t& db = *mGeographic;
    // held lists what the tables claim, missing gathers the ids for which there is no usable
    // record. The latter are removed from the tables at the end, after all five kinds have been
    // copied.
    OdbKeys_t held, missing;
    mWptKeys.ItemsOf(list, held.mWaypoints);
    mRteKeys.ItemsOf(list, held.mRoutes);
    mTrkKeys.ItemsOf(list, held.mTracks);
    mKovlKeys.ItemsOf(list, held.mKmlOverlays);
    mJovlKeys.ItemsOf(list, held.mJnxOverlays);
    for (const odb::WaypointId_t& id : held.mWaypoints)
    {
        // Listed waypoints are copied before the routes, so a via waypoint that is also in the
        // list is found in the target already and not inserted twice.
        const auto found = db.wpt_find(id);
        if (found == db.wpt_end())
            missing.mWaypoints.insert(id);
        else if (target.wpt_find(id) == target.wpt_end())
            target.wpt_insert(id, found->second);
    }
    WaypointIds_t viaOnly;
    for (const odb::RouteId_t& id : held.mRoutes)
    {
        const auto found = db.rte_find(id);
        if (found == db.rte_end())
        {
            missing.mRoutes.insert(id);
            continue;
        }
        const odb::Route_t& route = found->second;
        for (auto via = route.via_begin(); via != route.via_end(); ++via)
        {
            const odb::WaypointId_t& key = via->WaypointId();
            if (target.wpt_find(key) == target.wpt_end())
            {
                const auto stored = db.wpt_find(key);
                target.wpt_insert(key, stored != db.wpt_end() ? stored->second : Placeholder(*via));
            }
            // Every via goes into the set, including one that the list also holds directly.
            viaOnly.insert(key);
        }
        if (target.rte_find(id) != target.rte_end())
            continue;
        try
        {
            // A route the target rejects, for an absent key or as invalid, is treated like one
            // without a record: it joins the missing ids and leaves the lists below, while the
            // other routes are still copied.
            target.rte_insert_noAutoname(id, route);
        }
        catch (const odb::KeyNotFound_t&)
        {
            missing.mRoutes.insert(id);
        }
        catch (const odb::InvalidRoute_t&)
        {
            missing.mRoutes.insert(id);
        }
    }
    // What was gathered on the way is stored as the list's via set and counts as current until
    // MarkViaOnlyStale is called. The route and waypoint erases below can already cause that for a
    // list that held a missing id.
    UpdatedWptSet_t& vias = mViaOnly[list];
    vias.mWaypoints = viaOnly;
    vias.mStale = false;
    for (const odb::TrackId_t& id : held.mTracks)
    {
        const auto found = db.trk_find(id);
        if (found == db.trk_end())
            missing.mTracks.insert(id);
        else if (target.trk_find(id) == target.trk_end())
            target.trk_insert(id, found->second);
    }
    for (const odb::KmlOverlayDataId_t& id : held.mKmlOverlays)
    {
        // An overlay is inserted together with its ground overlays, which are collected from the
        // geographic database for it.
        const auto found = db.kovl_find(id);
        if (found == db.kovl_end())
            missing.mKmlOverlays.insert(id);
        else if (target.kovl_find(id) == target.kovl_end())
            target.kovl_insert(id, found->second, db.GovlsFromKovl(found->second));
    }
    for (const odb::JnxOverlayDataId_t& id : held.mJnxOverlays)
    {
        const auto found = db.jovl_find(id);
        if (found == db.jovl_end())
            missing.mJnxOverlays.insert(id);
        else if (target.jovl_find(id) == target.jovl_end())
            target.jovl_insert(id, found->second);
    }
    // All visits are copied, not just those that concern records of this list.
    for (auto visit = db.visit_begin(); visit != db.visit_end(); ++visit)
        target.visit_insert(visit->first, visit->second);
    {
        // The dangling ids leave every list once per list, unrecorded and unannounced.
        const detail::NotificationsHeld_t held(mBroadcaster);
        // The purge runs once for each list; later calls for the same list still build the target
        // but leave dangling ids in the tables.
        if (mPurgedLists.count(list) == 0)
        {
            // The erase methods that normally answer changes of the geographic database are called
            // directly, since these records are not usable there and only pairs have to go. With
            // the journal detached their removals leave no undo steps.
            const detail::JournalDetached_t detached(*mGeographic);
            for (const odb::WaypointId_t& id : missing.mWaypoints)
                wpt_erase(id);
            for (const odb::RouteId_t& id : missing.mRoutes)
                rte_erase(id);
            for (const odb::TrackId_t& id : missing.mTracks)
                trk_erase(id);
            for (const odb::KmlOverlayDataId_t& id : missing.mKmlOverlays)
                kovl_erase(id);
            for (const odb::JnxOverlayDataId_t& id : missing.mJnxOverlays)
                jovl_erase(id);
            mPurgedLists.insert(list);
        }
        target.stk_clear();
    }
}

void Database_t::GetFolderDatabase(const std::int32_t& folder, odb::Database_t& target)
{
    target.fast_clear();
    ListIds_t lists;
    GetFolderListDescendants(folder, lists);
    for (const std::int32_t list : lists)
    {
        // Each list is built in a database of its own because GetListDatabase empties its target
        // first. Passing the folder's target directly would leave only the last list's records in
        // it.
        odb::Database_t listData = NewDatabase();
        GetListDatabase(list, listData);
        odb::MergeDatabase(listData, target, true);
    }
}

std::vector<std::int32_t> Database_t::GetRecentTrips() const
{
    // Keyed by modified time and id: trips of the same second all stay, by id.
    std::vector<std::pair<glo::Time_t, std::int32_t>> trips;
    for (const auto& [id, folder] : mFolders)
        if (folder.FolderType() == Folder_t::eTrip)
            trips.emplace_back(folder.ModifiedTime(), id);
    // Later times sort first, and the stable sort leaves equal times in the order they were
    // gathered. Trips 3, 5 and 7 with times 100, 200 and 100 come out as 5, 3, 7.
    std::stable_sort(trips.begin(), trips.end(),
                     [](const auto& a, const auto& b) { return b.first < a.first; });
    std::vector<std::int32_t> ids;
    for (const auto& [time, id] : trips)
        ids.push_back(id);
    return ids;
}

// Trip-day fields.

void Database_t::UpdateTripDayListTripName(const std::int32_t& list, const odb::Name_t& name)
{
    // An id that belongs to no trip day is ignored without an error and without starting a
    // transaction, so callers need not check the type first.
    TripDayList_t* day = FindTripDay(list);
    if (day == nullptr)
        return;
    StartTransaction();
    // The old name is copied before it is overwritten, because the recorded action needs it to put
    // the name back.
    const odb::Name_t old = day->TripName();
    day->TripName(name);
    Record(UpdateTripDayListTripName_t(*this, list, old));
}

void Database_t::UpdateTripDayListRouteId(const std::int32_t& list, const odb::RouteId_t& route)
{
    TripDayList_t* day = FindTripDay(list);
    if (day == nullptr)
        return;
    StartTransaction();
    // Sets the field without recording an action of its own. rte_change_key uses it to let the day
    // follow a route whose key is changing.
    day->RouteId(route);
}

void Database_t::UpdateTripDayListDayNum(const std::int32_t& list, const std::uint32_t& number)
{
    TripDayList_t* day = FindTripDay(list);
    if (day == nullptr)
        return;
    StartTransaction();
    // The previous number is read before the setter runs; the action recorded afterwards carries
    // it.
    const std::uint32_t old = day->DayNumber();
    day->DayNumber(number);
    Record(UpdateTripDayListDayNum_t(*this, list, old));
}

void Database_t::UpdateTripDayListDate(const std::int32_t& list,
                                       const glo::Optional_t<glo::Time_t>& date)
{
    TripDayList_t* day = FindTripDay(list);
    if (day == nullptr)
        return;
    StartTransaction();
    // The date is optional: an unknown one clears the day's date, and an old value that was
    // unknown is recorded as such.
    const glo::Optional_t<glo::Time_t> old = day->Date();
    day->Date(date);
    Record(UpdateTripDayListDate_t(*this, list, old));
}

bool Database_t::AdventureWithGuidExistsOnDevice(const std::string& id, std::int32_t& list) const
{
    // Searches the lists in order and stops at the first whose adventure has the id. The output
    // argument is written only when true is returned; on false it keeps the value the caller gave
    // it.
    for (const auto& [listId, item] : mLists)
    {
        if (item->ListType() != List_t::eDeviceAdventure)
            continue;
        // A list of the type that is no device adventure list (old data) is passed over.
        const auto* device = dynamic_cast<const DeviceAdventureList_t*>(item.Get());
        if (device != nullptr && device->Adventure().Id() == id)
        {
            list = listId;
            return true;
        }
    }
    return false;
}
} // namespace ofi
