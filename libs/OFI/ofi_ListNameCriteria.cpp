/*
 * Answers whether a record belongs to a named list, or to no list at all. The named criterion
 * works from a snapshot: UpdateSmartListContents resolves the list and fills one id set per record
 * kind, and the Wants overloads only look in those sets. Membership changes therefore stay unseen
 * until the next refresh, and before the first one nothing is wanted. The unlisted criterion keeps
 * no snapshot and asks the library at each call.
 */
#include "OFI/ofi_ListNameCriteria.h"

#include "OFI/ofi_Database.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

namespace ofi
{
ListNameCriteria_t::ListNameCriteria_t(const odb::Name_t& name, const Database_t& library)
    : mName(name), mLibrary(library)
{
}

bool ListNameCriteria_t::Wants(const odb::RouteId_t& id, const odb::Route_t&) const
{
    return mRoutes.count(id) != 0;
}

bool ListNameCriteria_t::Wants(const odb::WaypointId_t& id, const odb::Waypoint_t&) const
{
    return mWaypoints.count(id) != 0;
}

bool ListNameCriteria_t::Wants(const odb::TrackId_t& id, const odb::Track_t&) const
{
    return mTracks.count(id) != 0;
}

bool ListNameCriteria_t::Wants(const odb::KmlOverlayDataId_t& id,
                               const odb::KmlOverlayData_t&) const
{
    return mKmlOverlays.count(id) != 0;
}

bool ListNameCriteria_t::Wants(const odb::JnxOverlayDataId_t& id,
                               const odb::JnxOverlayData_t&) const
{
    return mJnxOverlays.count(id) != 0;
}

std::wstring ListNameCriteria_t::ListName() const
{
    return mName.Str();
}

void ListNameCriteria_t::UpdateListName(const std::wstring& name)
{
    // Expects the library to have renamed the list already. After "A" becomes "B", no list bears
    // "A", so "B" is taken; while some list still bears "A", the criterion stays with it.
    for (auto list = mLibrary.ListBegin(); list != mLibrary.ListEnd(); ++list)
        if (list->second->Name().Equals(mName))
            return;
    mName = odb::Name_t(name);
    UpdateSmartListContents();
}

void ListNameCriteria_t::UpdateSmartListContents()
{
    auto found = mLibrary.ListEnd();
    // The name goes before the id: if list 7 was renamed from "A" to "B" and a new list 9 is
    // called "A", a criterion for "A" moves to list 9.
    for (auto list = mLibrary.ListBegin(); list != mLibrary.ListEnd(); ++list)
        if (list->second->ListType() != List_t::eUnlistedData && list->second->Name().Equals(mName))
        {
            found = list;
            break;
        }
    if (found == mLibrary.ListEnd())
    {
        // The list may have been renamed: the one of the kept id gives its name.
        for (auto list = mLibrary.ListBegin(); list != mLibrary.ListEnd(); ++list)
            if (list->first == mListId && list->second->ListType() != List_t::eUnlistedData)
            {
                found = list;
                mName = list->second->Name();
                break;
            }
    }
    if (found == mLibrary.ListEnd())
    {
        // Dropping the id and the members makes the criterion want nothing. The name stays, so a
        // later refresh can still resolve a list of that name.
        mListId = -1;
        mWaypoints.clear();
        mRoutes.clear();
        mTracks.clear();
        mKmlOverlays.clear();
        mJnxOverlays.clear();
        return;
    }
    // Kept for the next refresh, which falls back on this id when the name is gone.
    mListId = found->first;
    mLibrary.GetListContents(mListId, mRoutes, mWaypoints, mTracks, mKmlOverlays, mJnxOverlays);
}

void ListNameCriteria_t::Write(doc::Output_t& out) const
{
    out.Stream() << static_cast<std::int32_t>(eListName) << mName.Str() << mListId;
}

bool ListUnlistedCriteria_t::Wants(const odb::RouteId_t& id, const odb::Route_t&) const
{
    return !mLibrary.RouteIsInAList(id);
}

bool ListUnlistedCriteria_t::Wants(const odb::WaypointId_t& id, const odb::Waypoint_t&) const
{
    return !mLibrary.WaypointIsInAList(id);
}

bool ListUnlistedCriteria_t::Wants(const odb::TrackId_t& id, const odb::Track_t&) const
{
    return !mLibrary.TrackIsInAList(id);
}

bool ListUnlistedCriteria_t::Wants(const odb::KmlOverlayDataId_t& id,
                                   const odb::KmlOverlayData_t&) const
{
    return !mLibrary.KmlOverlayDataIsInAList(id);
}

bool ListUnlistedCriteria_t::Wants(const odb::JnxOverlayDataId_t& id,
                                   const odb::JnxOverlayData_t&) const
{
    return !mLibrary.JnxOverlayDataIsInAList(id);
}

std::wstring ListUnlistedCriteria_t::ListName() const
{
    // The static keeps the first text for the rest of the process, so a later change of language
    // does not reach it.
    static const std::wstring name =
        win::WResourceString_t(win::ResourceId_t(L"Unlisted Data", L"OFI"), __FILE__, __LINE__)
            .Str();
    return name;
}

void ListUnlistedCriteria_t::Write(doc::Output_t& out) const
{
    out.Stream() << static_cast<std::int32_t>(eUnlisted);
}
} // namespace ofi
