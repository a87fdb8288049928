/*
 * Takes a library by const reference and appends its state to one wide stream in three passes:
 * folders by id, lists in the order of the library's own range, then the names of waypoint and
 * route records. The list pass probes with dynamic_cast, so the class of a list shows beside its
 * type number. Members are asked of the library, list by list. Tests can compare the text from
 * before an operation with the text from after it.
 */
#pragma once
// A library written out as text, line by line: every folder with its children, every list
// with the fields of its class (trip-day fields, criteria and match-all flag, the adventure)
// and its members, and the records of the geographic database. Two snapshots are equal when
// the tree, the memberships, the criteria and the geographic records are.

#include "ADV/adv_Adventure.h"
#include "ODB/database/odb_Database.h"
#include "OFI/ofi_Database.h"
#include "OFI/ofi_DeviceAdventureList.h"
#include "OFI/ofi_TripDayList.h"
#include "OFI/ofi_UserSmartList.h"

#include <sstream>
#include <string>

namespace ofi::test
{
// Works for any container whose elements have Name() and keeps its order; an empty one still gives
// "w{}", two names give "w{A,B,}".
template <class Keys> void PutNames(std::wostringstream& out, const wchar_t* kind, const Keys& keys)
{
    out << L" " << kind << L"{";
    for (const auto& key : keys)
        out << key.Name() << L",";
    out << L"}";
}

inline std::wstring Snapshot(const Database_t& library)
{
    std::wostringstream out;
    // Ids are probed from -1 through 999 and gaps are skipped, so folders to be compared need ids
    // in that range.
    for (std::int32_t id = -1; id < 1000; ++id)
    {
        if (!library.FolderExists(id))
            continue;
        const Folder_t& folder = library.GetFolder(id);
        out << L"folder " << id << L" '" << folder.Name().Str() << L"' in "
            << folder.ParentFolderId() << L" type " << folder.FolderType() << L" [";
        // Folders and lists are numbered apart, so the letter tells folder 0 from list 0.
        for (const ItemId_t& child : folder.Children())
            out << (child.IsFolder() ? L"f" : L"l") << child.Id() << L" ";
        out << L"]\n";
    }
    for (auto entry = library.ListBegin(); entry != library.ListEnd(); ++entry)
    {
        const List_t& list = *entry->second;
        out << L"list " << entry->first << L" '" << list.Name().Str() << L"' type "
            << list.ListType() << L" in " << list.ParentFolderId();
        // An unknown date is written as -1 and an unknown route as "-".
        if (const auto* day = dynamic_cast<const TripDayList_t*>(&list))
            out << L" day '" << day->TripName().Str() << L"' " << day->DayNumber() << L" "
                << (day->Date().IsKnown() ? day->Date().Value().Get() : -1) << L" '"
                << (day->RouteId().IsKnown() ? day->RouteId().Value().Name() : L"-") << L"' "
                << day->RouteProfile();
        if (const auto* smart = dynamic_cast<const UserSmartList_t*>(&list))
        {
            out << L" smart " << (smart->MatchAll() ? L"all" : L"any");
            // The address makes this a test of identity: an equal but newly made criterion changes
            // the text.
            for (const ListCriteriaPtr_t& criterion : smart->Criteria())
                out << L" " << criterion->CriteriaType() << L"@" << criterion.Get();
        }
        if (const auto* device = dynamic_cast<const DeviceAdventureList_t*>(&list))
            out << L" adventure " << device->Adventure().Id().c_str() << L" tracks "
                << device->Adventure().Database().trk_size();
        RouteIds_t routes;
        WaypointIds_t waypoints;
        TrackIds_t tracks;
        KmlOverlayIds_t kml;
        JnxOverlayIds_t jnx;
        library.GetListContents(entry->first, routes, waypoints, tracks, kml, jnx);
        PutNames(out, L"w", waypoints);
        PutNames(out, L"r", routes);
        PutNames(out, L"t", tracks);
        PutNames(out, L"k", kml);
        PutNames(out, L"j", jnx);
        out << L"\n";
    }
    const odb::Database_t& db = library.AllData();
    out << L"records";
    for (auto w = db.wpt_begin(); w != db.wpt_end(); ++w)
        out << L" " << w->first.Name();
    for (auto r = db.rte_begin(); r != db.rte_end(); ++r)
        out << L" " << r->first.Name();
    out << L"\n";
    return out.str();
}
} // namespace ofi::test
