// Removing, renaming and updating the items of an adventure, removing many at once and
// merging another database in. A missing item is no error for the caller: its operation
// writes one log line and returns.

#include "ADV/adv_Adventure.h"

#include "ADV/adv_Exception.h"
#include "ADV/adv_RouteRegeneration.h"
#include "ART/art_RouteAborted.h"
#include "ODB/core/odb_Key.h"
#include "ODB/operations/odb_Merge.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_PathNames.h"
#include "WIN/win_WPath.h"
#include "XIF/xif_Geotagging.h"

#include <exception>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace adv
{
namespace
{
// Runs the change; a missing key writes the line.
template <class Change> void OrLogMissing(const wchar_t* line, Change change)
{
    // Only odb::KeyNotFound_t is caught here. Whatever else the change throws passes to the
    // caller, which is how a taken name gets out of RenameNamed.
    try
    {
        change();
    }
    catch (const odb::KeyNotFound_t&)
    {
        win::Log(line);
    }
}

// The same, and a taken new key changes nothing and writes nothing.
template <class Change> void RenameOrLogMissing(const wchar_t* line, Change change)
{
    try
    {
        change();
    }
    catch (const odb::KeyNotFound_t&)
    {
        // The missing old key is still logged; only the clash with an existing new key ends
        // without a trace, so a caller that must know whether the rename happened has to look the
        // key up.
        win::Log(line);
    }
    catch (const odb::KeyExists_t&)
    {
    }
}

// The waypoint of the name, whatever its type.
odb::WaypointId_t Named(const std::wstring& name)
{
    // The key carries UserWaypoint even when a photo, annotation or video is meant. RenameNamed
    // and UpdateNamed therefore go on with the key found in the database, not with this one.
    return odb::WaypointId_t(odb::Name_t(name), odb::WaypointType_t::UserWaypoint);
}
} // namespace

void Adventure_t::RemoveWaypoint(const odb::WaypointId_t& id)
{
    if (!mDatabase.wpt_erase(id))
        win::Log(L"Error: Attempted to remove nonexistant waypoint");
}

void Adventure_t::RenameWaypoint(const odb::WaypointId_t& oldId, const odb::WaypointId_t& newId)
{
    RenameOrLogMissing(L"Error: Attempted to rename nonexistant waypoint",
                       [&] { mDatabase.wpt_change_key(oldId, newId); });
}

// Stores the new record and, when the position differs from the stored one, computes the routes
// through this waypoint again. A change of text alone leaves the routes untouched.
void Adventure_t::UpdateWaypoint(const odb::WaypointId_t& id, const odb::Waypoint_t& waypoint)
{
    const auto stored = mDatabase.wpt_find(id);
    if (stored == mDatabase.wpt_end())
    {
        win::Log(L"Error: Attempted to update nonexistant waypoint");
        return;
    }
    // Compared before the update, because stored points at the database's own record, which the
    // update is about to replace.
    const bool moved = !(stored->second.Position() == waypoint.Position());
    OrLogMissing(L"Error: Attempted to update nonexistant waypoint",
                 [&] { mDatabase.wpt_update(odb::WaypointId_t(id), waypoint, true); });
    // The update has to be done by now: the routers below read positions from mDatabase and would
    // otherwise rebuild the routes through the old place.
    if (!moved)
        return;
    try
    {
        // Given a waypoint id, rte_find yields route ids; given a route id, as in the loop, it
        // yields an iterator to the entry.
        for (const odb::RouteId_t& routeId : mDatabase.rte_find(id))
        {
            // Each route is looked up anew, since UpdateRoute changes the database between turns.
            // An id that no longer has an entry is skipped.
            const auto entry = mDatabase.rte_find(routeId);
            if (entry == mDatabase.rte_end())
                continue;
            // The router works on a copy, so a regeneration that throws art::RouteAborted_t leaves
            // the stored route as it was. Of three routes with the second aborted, the first is
            // stored new and the second and third keep their old course.
            odb::Route_t route(entry->second);
            MakeRouter(route, mDatabase)->regenerate();
            // UpdateRoute takes its id as a non-const reference, which the const loop variable
            // cannot bind to.
            odb::RouteId_t key(routeId);
            // Source and target are the same database here, so UpdateRoute's search for absent
            // waypoints adds nothing and only the route is stored.
            UpdateRoute(key, route, mDatabase);
        }
    }
    catch (const art::RouteAborted_t&)
    {
        // The rest of the routes stay as they are; the waypoint's change stays.
    }
}

// Stores the route under an existing id, first bringing in from source the waypoints it passes
// that the adventure lacks. The id is a non-const reference, so a caller hands in a key of its
// own, as UpdateWaypoint does.
void Adventure_t::UpdateRoute(odb::RouteId_t& id, const odb::Route_t& route,
                              const odb::Database_t& source)
{
    for (auto via = route.via_begin(); via != route.via_end(); ++via)
    {
        // A waypoint the adventure already holds wins over the one in source. For a route over A,
        // B and C with B held, A and C are copied and B keeps the adventure's record.
        if (mDatabase.wpt_find(via->WaypointId()) != mDatabase.wpt_end())
            continue;
        // A waypoint found in neither database is passed over without a log line, and the route is
        // still stored.
        const auto entry = source.wpt_find(via->WaypointId());
        if (entry != source.wpt_end())
            mDatabase.wpt_insert(via->WaypointId(), entry->second);
    }
    OrLogMissing(L"Error: Attempted to update nonexistant route",
                 [&] { mDatabase.rte_update(id, route); });
}

void Adventure_t::RemovePhoto(const std::wstring& name)
{
    // The type of the waypoint found is not checked; only the log line sets this apart from
    // RemoveAnnotation and RemoveVideo.
    if (!mDatabase.wpt_erase(Named(name)))
        win::Log(L"Error: Attempted to remove nonexistant photo waypoint");
}

void Adventure_t::RemoveAnnotation(const std::wstring& name)
{
    if (!mDatabase.wpt_erase(Named(name)))
        win::Log(L"Error: Attempted to remove nonexistant annotation waypoint");
}

void Adventure_t::RemoveVideo(const std::wstring& name)
{
    if (!mDatabase.wpt_erase(Named(name)))
        win::Log(L"Error: Attempted to remove nonexistant video waypoint");
}

namespace
{
// Renames the waypoint of the name, keeping the type of its stored key; a taken new name
// passes odb::KeyExists_t on.
void RenameNamed(odb::Database_t& database, const std::wstring& oldName,
                 const std::wstring& newName, const wchar_t* line)
{
    // The lookup throws odb::KeyNotFound_t itself, so that a name not found and a key refused by
    // wpt_change_key end in the same catch and the same line.
    OrLogMissing(line,
                 [&]
                 {
                     const auto stored = database.wpt_find(Named(oldName));
                     if (stored == database.wpt_end())
                         throw odb::KeyNotFound_t(oldName, __FILE__, __LINE__);
                     // Copied out of the entry, because the change of key below acts on that very
                     // entry. The new key takes its type from here, so a photo "A" renamed to "B"
                     // stays a photo.
                     const odb::WaypointId_t key = stored->first;
                     database.wpt_change_key(
                         key, odb::WaypointId_t(odb::Name_t(newName), key.Type().Value()));
                 });
}

// A copy of the record of the waypoint of the name changed and stored (recorded).
template <class Change>
void UpdateNamed(odb::Database_t& database, const std::wstring& name, const wchar_t* line,
                 Change change)
{
    OrLogMissing(line,
                 [&]
                 {
                     const auto stored = database.wpt_find(Named(name));
                     if (stored == database.wpt_end())
                         throw odb::KeyNotFound_t(name, __FILE__, __LINE__);
                     const odb::WaypointId_t key = stored->first;
                     // The change runs on this copy and wpt_update comes last, so a change that
                     // throws leaves the stored record as it was.
                     odb::Waypoint_t record(stored->second);
                     change(record);
                     database.wpt_update(key, record, true);
                 });
}
} // namespace

// Unlike RenameWaypoint, which swallows a taken new key, this and the two renames below let
// odb::KeyExists_t reach the caller.
void Adventure_t::RenamePhoto(const std::wstring& oldName, const std::wstring& newName)
{
    RenameNamed(mDatabase, oldName, newName,
                L"Error: Attempted to rename nonexistant photo waypoint");
}

void Adventure_t::RenameAnnotation(const std::wstring& oldName, const std::wstring& newName)
{
    RenameNamed(mDatabase, oldName, newName,
                L"Error: Attempted to rename nonexistant annotation waypoint");
}

void Adventure_t::RenameVideo(const std::wstring& oldName, const std::wstring& newName)
{
    RenameNamed(mDatabase, oldName, newName,
                L"Error: Attempted to rename nonexistant video waypoint");
}

// Brings the image into the photos folder where it can, then points the record at it and sets its
// description and capture time, all within one UpdateNamed.
void Adventure_t::UpdatePhoto(const std::wstring& name, const std::wstring& photoPath,
                              const std::wstring& description)
{
    UpdateNamed(mDatabase, name, L"Error: Attempted to update nonexistant photo waypoint",
                [&](odb::Waypoint_t& record)
                {
                    // Another photo waypoint's image of the same name (two cameras'
                    // IMG_0001.JPG) is never replaced: only the waypoint's own file is.
                    const std::wstring ownFile =
                        mPhotosFolderPath +
                        win::WPath_t(win::NormalizePath(photoPath)).BaseExtension();
                    std::wstring destination = photoPath;
                    try
                    {
                        // If the record already points at IMG_0001.JPG in the photos folder and
                        // photoPath is an IMG_0001.JPG elsewhere, the new image goes over the
                        // waypoint's own file. If the record points at any other path,
                        // NewPhotoDestination chooses the place.
                        destination = win::NormalizePath(record.PhotoPath()) == ownFile
                                          ? ownFile
                                          : NewPhotoDestination(photoPath);
                        // A photo that already lies at its destination is not copied onto itself.
                        if (win::NormalizePath(photoPath) != destination)
                            destination = CopyIntoPhotosFolder(photoPath, destination);
                    }
                    catch (const std::exception&)
                    {
                        // The assignment above may have changed destination before the copy
                        // failed, so it is set back. The update goes on with the photo where the
                        // caller has it.
                        destination = photoPath;
                    }
                    record.ResetPhotoImage(destination);
                    record.PhotoPath(destination);
                    // The description first: its setter would date a photo without a
                    // capture time with now.
                    record.Description(description);
                    record.CreationTime(xif::GetPhotoCreationTime(destination));
                });
}

void Adventure_t::UpdateAnnotation(const std::wstring& name, const std::wstring& description)
{
    UpdateNamed(mDatabase, name, L"Error: Attempted to update nonexistant annotation waypoint",
                [&](odb::Waypoint_t& record) { record.Description(description); });
}

void Adventure_t::UpdateVideo(const std::wstring& name, const std::wstring& videoUrl,
                              const std::wstring& description)
{
    UpdateNamed(mDatabase, name, L"Error: Attempted to update nonexistant video waypoint",
                [&](odb::Waypoint_t& record)
                {
                    record.Description(description);
                    record.VideoUrl(videoUrl);
                });
}

void Adventure_t::RemoveTrack(const odb::TrackId_t& id)
{
    // Checked before anything is erased, and thrown rather than logged: the metadata names the
    // main track by this id, and CanPlay looks it up.
    if (id == mMetadata.MainTrackId())
        throw CannotRemoveMainTrack_t(__FILE__, __LINE__, std::wstring());
    if (!mDatabase.trk_erase(id))
        win::Log(L"Error: Attempted to remove nonexistant track");
}

void Adventure_t::RenameTrack(const odb::TrackId_t& oldId, const odb::TrackId_t& newId)
{
    RenameOrLogMissing(L"Error: Attempted to rename nonexistant track",
                       [&] { mDatabase.trk_change_key(oldId, newId); });
}

void Adventure_t::UpdateTrack(const odb::TrackId_t& id, const odb::Track_t& track)
{
    OrLogMissing(L"Error: Attempted to update nonexistant track",
                 [&] { mDatabase.trk_update(id, track); });
}

void Adventure_t::RemoveRoute(const odb::RouteId_t& id)
{
    if (!mDatabase.rte_erase(id))
        win::Log(L"Error: Attempted to remove nonexistant route");
}

// The new key is non-const, unlike in the other renames, so a caller needs a named key rather than
// a temporary.
void Adventure_t::RenameRoute(const odb::RouteId_t& oldId, odb::RouteId_t& newId)
{
    RenameOrLogMissing(L"Error: Attempted to rename nonexistant route",
                       [&] { mDatabase.rte_change_key(oldId, newId); });
}

void Adventure_t::RemoveKmlOverlayData(const odb::KmlOverlayDataId_t& id)
{
    if (!mDatabase.kovl_erase(id))
        win::Log(L"Error: Attempted to remove nonexistant kml overlay");
}

void Adventure_t::RenameKmlOverlayData(const odb::KmlOverlayDataId_t& oldId,
                                       const odb::KmlOverlayDataId_t& newId)
{
    RenameOrLogMissing(L"Error: Attempted to rename nonexistant kml overlay",
                       [&] { mDatabase.kovl_change_key(oldId, newId); });
}

void Adventure_t::UpdateKmlOverlayData(const odb::KmlOverlayDataId_t& id,
                                       const odb::KmlOverlayData_t& data)
{
    OrLogMissing(L"Error: Attempted to update nonexistant kml overlay",
                 [&] { mDatabase.kovl_update(id, data, true); });
}

void Adventure_t::RemoveJnxOverlayData(const odb::JnxOverlayDataId_t& id)
{
    if (!mDatabase.jovl_erase(id, true))
        win::Log(L"Error: Attempted to remove nonexistant corvaine imagery");
}

void Adventure_t::RenameJnxOverlayData(const odb::JnxOverlayDataId_t& oldId,
                                       const odb::JnxOverlayDataId_t& newId)
{
    RenameOrLogMissing(L"Error: Attempted to rename nonexistant corvaine imagery",
                       [&] { mDatabase.jovl_change_key(oldId, newId); });
}

void Adventure_t::UpdateJnxOverlayData(const odb::JnxOverlayDataId_t& id,
                                       const odb::JnxOverlayData_t& data)
{
    OrLogMissing(L"Error: Attempted to update nonexistant corvaine imagery",
                 [&] { mDatabase.jovl_update(id, data, true); });
}

bool Adventure_t::Remove(const odb::Database_t::WaypointIds_t& waypoints,
                         const odb::Database_t::RouteIds_t& routes,
                         const odb::Database_t::TrackIds_t& tracks,
                         const odb::Database_t::KmlOverlayIds_t& kmlOverlays,
                         const odb::Database_t::JnxOverlayIds_t& jnxOverlays)
{
    // No line is logged for missing items, unlike in the single removals; the result of bulk_erase
    // goes back to the caller as it is.
    return mDatabase.bulk_erase(waypoints, routes, tracks, kmlOverlays, jnxOverlays);
}

// Works in three steps: waypoints the adventure lacks or holds differently are inserted one by
// one, the copy is changed to match the keys they were given, and then MergeDatabase brings in the
// rest.
void Adventure_t::Merge(const odb::Database_t& database)
{
    // Before anything comes in: a step that fails leaves what came before it.
    Dirty(true);
    odb::Database_t copy(database);
    // The keys are gathered first because the loop below updates records in the copy, which should
    // not happen while iterating over it.
    std::vector<odb::WaypointId_t> incoming;
    for (auto entry = copy.wpt_begin(); entry != copy.wpt_end(); ++entry)
        incoming.push_back(entry->first);
    // Incoming key to the key the adventure gave it, in incoming key order.
    std::map<odb::WaypointId_t, odb::WaypointId_t> renamed;
    for (const odb::WaypointId_t& key : incoming)
    {
        // Taken by value, since the copy's record under this key may be overwritten further down.
        const odb::Waypoint_t record = copy.wpt_find(key)->second;
        const auto held = mDatabase.wpt_find(key);
        if (held != mDatabase.wpt_end() && held->second.FuzzyEquals(record))
            continue;
        // A new name is free in the copy too, so that no key change below meets one of it.
        const auto [shapedKey, shaped] = ShapedWaypoint(key, record);
        const odb::WaypointId_t added = InsertWaypoint(shapedKey, shaped, &copy);
        // The merge below then meets the package's copy of the photo, dated from it.
        if (added.Type().IsGeotaggedPhoto())
            copy.wpt_update(key, mDatabase.wpt_find(added)->second, false);
        if (added.Name() != key.Name())
            renamed.emplace(key, added);
    }
    // Done after the loop, which still finds records by their incoming keys. If an incoming "Camp"
    // was added as "Camp2" because a different "Camp" was held, the copy now says "Camp2" too, and
    // the merge does not set it against the held "Camp".
    for (const auto& [from, to] : renamed)
        copy.wpt_change_key(from, to);
    odb::MergeDatabase(copy, mDatabase, false);
    MoveOverlayFiles();
}
} // namespace adv
