// Erasing and duplicating a selection of records at once.

#include "GLO/glo_Exception.h"
#include "JNL/jnl_Journal.h"
#include "ODB/database/odb_Database.h"
#include "ODB/database/odb_UndoActions.h"
#include "ODB/workspace/odb_GeotaggedPhotos.h"
#include "ODB/workspace/odb_WorkspaceFolders.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_PathNames.h"
#include "WIN/win_WPath.h"

#include <stdexcept>

namespace odb
{
namespace
{
// The photo copied into the geotagged-photos folder under the key's name (a free name when
// that file exists); unknown when the name makes no file name or the copy fails.
glo::Optional_t<std::wstring> CopiedPhoto(const std::wstring& photo, const WaypointId_t& key)
{
    // Exceptions of the two caught types end in an unknown result, so the caller goes on without a
    // copied photo. Other exception types pass through to the caller.
    const std::wstring& folder = GeoTaggedPhotosFilePath();
    try
    {
        // The copy takes its extension from the source photo and the rest of its name from the
        // key.
        const std::wstring name = FileNameOf(key.Name(), win::WPath_t(photo).Extension());
        // The target is settled before anything is created, so a throw here means that no folder
        // is made and no copy is tried.
        const std::wstring target =
            CheckedInside(folder, folder + win::UniqueFileName(name, folder + name, {}));
        win::EnsureValidPath(target);
        if (win::CopyFile(photo, target))
            return target;
    }
    catch (const glo::Exception_t&)
    {
    }
    catch (const std::out_of_range&)
    {
    }
    // Reached when CopyFile returns false as well as after either handler.
    return glo::Optional_t<std::wstring>();
}
} // namespace

// Erases the selection kind by kind and returns true if a waypoint, route, track or overlay went.
// Routes come first because PerformRouteErase is handed toErase, the set that the waypoint loop
// walks last: a waypoint put there by a route erase still goes in the same call. Given keys that
// are not stored are skipped without an error.
bool Database_t::bulk_erase(const WaypointIds_t& waypoints, const RouteIds_t& routes,
                            const TrackIds_t& tracks, const KmlOverlayIds_t& kmlOverlays,
                            const JnxOverlayIds_t& jnxOverlays)
{
    // Holds the undo actions of the single erases until they are moved to the journal together.
    jnl::Journal_t collected;
    // Read once, so that all erases of this call agree on whether to collect. The journal pointer
    // itself is fetched again before each move, since it may have become null by then.
    const bool recording = recording_journal() != nullptr;
    // Each erase runs the change protocol, its undo action going to the collection and its
    // notice to the one bulk notice at the end.
    const auto erase = [&](std::initializer_list<tables> marked, auto change, auto undo)
    {
        return Commit(
            marked, change,
            [&]
            {
                if (recording)
                    collected.push(undo());
            },
            [] {});
    };
    // A copy, because the argument is const and the route erases need a set they can extend.
    WaypointIds_t toErase(waypoints);
    // These sets receive the stored keys of what was really erased. They feed the bulk notice and
    // decide the return value, so a given key without a record never reaches the observers.
    WaypointIds_t erasedWaypoints;
    RouteIds_t erasedRoutes;
    TrackIds_t erasedTracks;
    KmlOverlayIds_t erasedKmlOverlays;
    JnxOverlayIds_t erasedJnxOverlays;
    std::set<KmlGroundOverlayId_t> erasedGroundOverlays;
    try
    {
        for (const RouteId_t& given : routes)
        {
            const rte_const_iterator entry = mRoutes.find(given);
            if (entry == mRoutes.end())
                continue;
            // Key and record are copied before the erase: the table entry is gone afterwards,
            // while the undo action and the result set still need both.
            const RouteId_t key(entry->first);
            const Route_t route(entry->second);
            if (erase(
                    {eRouteTable}, [&] { return PerformRouteErase(key, route, toErase); },
                    [&] { return RteErase_t(*this, key, route); }))
                erasedRoutes.insert(key);
        }
        for (const TrackId_t& given : tracks)
        {
            const trk_const_iterator entry = mTracks.find(given);
            if (entry == mTracks.end())
                continue;
            const TrackId_t key(entry->first);
            const Track_t track(entry->second);
            if (erase(
                    {eTrackTable}, [&] { return PerformTrackErase(key); },
                    [&] { return TrkErase_t(*this, key, track); }))
                erasedTracks.insert(key);
        }
        for (const KmlOverlayDataId_t& given : kmlOverlays)
        {
            const kovl_const_iterator entry = mKmlOverlays.find(given);
            if (entry == mKmlOverlays.end())
                continue;
            const KmlOverlayDataId_t key(entry->first);
            const KmlOverlayData_t data(entry->second);
            // Filled by PerformKovlErase: govls takes the ground overlays the undo action needs,
            // erasedIds the ones that really left their table because no other overlay owns them.
            GroundOverlayMap_t govls;
            GroundOverlayIds_t erasedIds;
            const bool erased = erase(
                {eKmlOverlayTable, eGroundOverlayTable},
                [&] { return PerformKovlErase(key, data, govls, erasedIds) != 0; },
                [&] { return KovlErase_t(*this, key, data, govls); });
            // Done before the result is looked at, so that each ground overlay that was removed
            // appears in the bulk notice.
            erasedGroundOverlays.insert(erasedIds.begin(), erasedIds.end());
            if (erased)
                erasedKmlOverlays.insert(key);
        }
        for (const JnxOverlayDataId_t& given : jnxOverlays)
        {
            const jovl_const_iterator entry = mJnxOverlays.find(given);
            if (entry == mJnxOverlays.end())
                continue;
            const JnxOverlayDataId_t key(entry->first);
            const JnxOverlayData_t data(entry->second);
            // The true makes PerformJovlErase leave the JNX file on disk, so an undone erase still
            // finds it. This holds whether or not a journal is recording.
            if (erase(
                    {eJnxOverlayTable}, [&] { return PerformJovlErase(key, data, true) != 0; },
                    [&] { return JovlErase_t(*this, key, data); }))
                erasedJnxOverlays.insert(key);
        }
        for (const WaypointId_t& given : toErase)
        {
            const wpt_const_iterator entry = mWaypoints.find(given);
            if (entry == mWaypoints.end())
                continue;
            const WaypointId_t key(entry->first);
            const Waypoint_t wpt(entry->second);
            // Must run before the erase, while the waypoint is still stored and mWptToRoute still
            // links it to its routes. Route-only waypoints skip this step.
            if (!key.Type().IsRouteOnly() && mWptToRoute.find(key) != mWptToRoute.end())
                KeepRoutesOfErasedWaypoint(key, wpt);
            erase(
                {eWaypointTable}, [&] { PerformWaypointErase(key); },
                [&] { return WptErase_t(*this, key, wpt); });
            erasedWaypoints.insert(key);
        }
    }
    catch (...)
    {
        // What is erased stays erased: its undo actions must reach the journal.
        if (recording && recording_journal() != nullptr)
            recording_journal()->move(collected);
        throw;
    }
    // If the selection held, say, a single route that is no longer stored, all five sets are
    // empty: the call returns false and observers get no notice.
    const bool erased = !erasedWaypoints.empty() || !erasedRoutes.empty() ||
                        !erasedTracks.empty() || !erasedKmlOverlays.empty() ||
                        !erasedJnxOverlays.empty();
    if (!erased)
        return false;
    // The undo actions after the notice, as for every erase: what observers record meanwhile
    // is undone after the records are back. An observer's exception still leaves them there.
    const auto moveCollected = [&]
    {
        if (recording && recording_journal() != nullptr)
            recording_journal()->move(collected);
    };
    try
    {
        mBroadcaster.bulk_erase(erasedWaypoints, erasedRoutes, erasedTracks, erasedKmlOverlays,
                                erasedJnxOverlays, erasedGroundOverlays);
    }
    catch (...)
    {
        moveCollected();
        throw;
    }
    moveCollected();
    return true;
}

// Copies each selected record under a free key and reports the new keys. Inserts run one at a
// time, so an exception part way leaves the earlier copies stored and their keys in the output
// sets.
void Database_t::bulk_duplicate(const WaypointIds_t& waypoints, const RouteIds_t& routes,
                                const TrackIds_t& tracks, WaypointIds_t& newWaypoints,
                                RouteIds_t& newRoutes, TrackIds_t& newTracks,
                                bool duplicateUserVias)
{
    // The outputs are cleared before the selection is read, so they must not be the same objects
    // as the inputs; the selection would be emptied here.
    newWaypoints.clear();
    newRoutes.clear();
    newTracks.clear();
    for (const WaypointId_t& given : waypoints)
    {
        const wpt_const_iterator entry = mWaypoints.find(given);
        // Geocaches are not duplicated, and neither are keys without a record.
        if (entry == mWaypoints.end() || entry->first.Type().IsGeocache())
            continue;
        // The original's key is the starting point that wpt_unique_key turns into a free one.
        WaypointId_t key(entry->first);
        Waypoint_t copy(entry->second);
        wpt_unique_key(key);
        // Every copy names side files of its own, so erasing either spares the other's.
        copy.Duplicate();
        if (key.Type().IsGeotaggedPhoto())
        {
            // The key must be final here, since the photo file is named after it. If no copy can
            // be made, the duplicate is still inserted and keeps the photo path it has.
            const glo::Optional_t<std::wstring> photo = CopiedPhoto(copy.PhotoPath(), key);
            if (photo.IsKnown())
                copy.ResetPhotoImage(photo.Value());
        }
        newWaypoints.insert(wpt_insert(key, copy)->first);
    }
    for (const RouteId_t& given : routes)
    {
        const rte_const_iterator entry = mRoutes.find(given);
        if (entry == mRoutes.end())
            continue;
        RouteId_t key(entry->first);
        rte_unique_key(key);
        Route_t copy(entry->second);
        // Gives the copied route waypoints of its own. They are inserted before the route, so the
        // route refers to stored waypoints when it goes in.
        for (auto via = copy.via_begin(); via != copy.via_end(); ++via)
        {
            const wpt_const_iterator stored = mWaypoints.find(via->WaypointId());
            // A via skipped here goes on naming the original waypoint, which both routes then
            // share. That is the case for user waypoints unless duplicateUserVias is set.
            if (stored == mWaypoints.end() || (!duplicateUserVias && stored->first.Type().IsUser()))
                continue;
            // Copies are made for each via, not for each waypoint: a route A, B, A with all vias
            // eligible gains three new waypoints, two of them copies of A.
            WaypointId_t viaKey(stored->first);
            Waypoint_t viaCopy(stored->second);
            wpt_unique_key(viaKey);
            viaCopy.Duplicate();
            const WaypointId_t inserted = wpt_insert(viaKey, viaCopy)->first;
            newWaypoints.insert(inserted);
            // Points the via at the key as stored, the same one reported in newWaypoints.
            via->WaypointId(inserted);
        }
        rte_insert(key, copy);
        newRoutes.insert(key);
    }
    for (const TrackId_t& given : tracks)
    {
        const trk_const_iterator entry = mTracks.find(given);
        if (entry == mTracks.end())
            continue;
        TrackId_t key(entry->first);
        trk_unique_key(key);
        Track_t copy(entry->second);
        copy.Duplicate();
        trk_insert(key, copy);
        newTracks.insert(key);
    }
}

// Walks the waypoint table and stops at the first hit, so the cost is highest when there is no
// such photo.
bool Database_t::HasGeoTaggedPhotos() const
{
    for (const auto& [key, wpt] : mWaypoints)
        if (key.Type().IsGeotaggedPhoto())
            return true;
    return false;
}

// False for a route that is not stored. Vias whose waypoint is missing from the table do not
// count.
bool Database_t::RouteContainsUserWaypoints(const RouteId_t& key) const
{
    const rte_const_iterator entry = mRoutes.find(key);
    if (entry == mRoutes.end())
        return false;
    for (auto via = entry->second.via_begin(); via != entry->second.via_end(); ++via)
    {
        const wpt_const_iterator stored = mWaypoints.find(via->WaypointId());
        if (stored != mWaypoints.end() && stored->first.Type().IsUser())
            return true;
    }
    return false;
}
} // namespace odb
