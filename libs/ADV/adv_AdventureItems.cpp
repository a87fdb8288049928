// The doors through which items enter an adventure's database: tracks, waypoints, photos,
// videos, annotations, routes and overlays, each given the shape the package wants and none
// refused for a taken key.

#include "ADV/adv_Adventure.h"

#include "ADV/adv_AdventureRecipe.h"
#include "ADV/adv_WaypointOrder.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "ODB/core/odb_Key.h"
#include "ODB/operations/odb_OverlayMoves.h"
#include "ODB/symbols/odb_Symbol.h"
#include "ODB/workspace/odb_WorkspaceFolders.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Descriptor.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_PackageFolder.h"
#include "WIN/win_PathContainment.h"
#include "WIN/win_PathNames.h"
#include "WIN/win_RegularFile.h"
#include "WIN/win_SpecialFolders.h"
#include "WIN/win_WPath.h"
#include "XIF/xif_Geotagging.h"

#include <fcntl.h>

#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

namespace adv
{
namespace
{
// Symbols and display modes for the records built here: scScenicArea goes on photos, scInformation
// on annotations and scFlagBlue on videos made from a URL. A video handed over as a finished
// record keeps its own symbol and mode.
constexpr odb::Symbol_t scFlagBlue = 141;
constexpr odb::Symbol_t scScenicArea = 48;
constexpr odb::Symbol_t scInformation = 44;
constexpr odb::DisplayMode_t scSymbolAndName = 1;
constexpr odb::DisplayMode_t scPhotoDisplayMode = 3;

// Inserts under the key, or under the table's unique variant of it when the key is taken;
// the key used.
template <class Key, class Insert, class MakeUnique>
Key InsertUnderUniqueKey(Key key, Insert insert, MakeUnique makeUnique)
{
    // The insert itself is the test for a taken key, so the table is not searched beforehand. Only
    // KeyExists_t leads to the second try; other exceptions leave at once.
    try
    {
        insert(key);
        return key;
    }
    catch (const odb::KeyExists_t&)
    {
    }
    // makeUnique rewrites the local key in place. This second insert stands outside the try, so a
    // KeyExists_t thrown here reaches the caller.
    makeUnique(key);
    insert(key);
    return key;
}

// Built whole, as the record's setters would stamp an unknown creation time with now: an
// item made here has no creation time but its photo's.
odb::Waypoint_t BuiltWaypoint(const geo::Position_t& position, const std::wstring& description,
                              odb::DisplayMode_t mode, odb::Symbol_t symbol)
{
    return odb::Waypoint_t(position, description, glo::Optional_t<double>(), mode, symbol);
}
} // namespace

void Adventure_t::AddTrack(const odb::TrackId_t& trackId, const odb::Track_t& track)
{
    // Duplicate changes the track it is called on and the caller's is const, so it works on a
    // copy. The same copy serves both insert tries.
    odb::Track_t copy(track);
    copy.Duplicate();
    // The key returned is dropped: a caller is not told when the track went in under another name
    // than trackId.
    InsertUnderUniqueKey(
        trackId, [&](const odb::TrackId_t& key) { mDatabase.trk_insert(key, copy); },
        [&](odb::TrackId_t& key) { mDatabase.trk_unique_key(key); });
}

odb::WaypointId_t Adventure_t::InsertWaypoint(odb::WaypointId_t id, const odb::Waypoint_t& waypoint,
                                              const odb::Database_t* incoming)
{
    // The id was taken by value, so renaming it cannot touch the caller's key. The key that ended
    // up in the table comes back as the result.
    return InsertUnderUniqueKey(
        std::move(id), [&](const odb::WaypointId_t& key) { mDatabase.wpt_insert(key, waypoint); },
        [&](odb::WaypointId_t& key)
        {
            // Without an incoming database the new name has to be free only here. With one, the
            // name is sought against both, so that it does not take a name which a waypoint still
            // to come from there already has.
            if (incoming == nullptr)
                mDatabase.wpt_unique_key(key);
            else
                odb::Database_t::GloballyUniqueWptKey(key, {&mDatabase, incoming});
        });
}

std::pair<odb::WaypointId_t, odb::Waypoint_t>
Adventure_t::ShapedWaypoint(const odb::WaypointId_t& id, const odb::Waypoint_t& waypoint) const
{
    // Only the name is carried over from the given key; the record's content decides the type. A
    // user waypoint "Lake" that has a photo thus gets the key "Lake" of type GeotaggedPhoto.
    const odb::Name_t name(id.Name());
    // The video test comes first, so a record with both a video URL and a photo becomes a video.
    // Its record passes through unchanged.
    if (!waypoint.VideoUrl().empty())
        return {odb::WaypointId_t(name, odb::WaypointType_t::Video), waypoint};
    // The photo is rebuilt from position, path and description alone; the symbol, display mode and
    // creation time it came with are replaced. PhotoRecord may also copy the file into the photos
    // folder, although this method is const.
    if (waypoint.HasPhoto())
        return {odb::WaypointId_t(name, odb::WaypointType_t::GeotaggedPhoto),
                PhotoRecord(waypoint.Position(), waypoint.PhotoPath(), waypoint.Description())};
    // Geocaches are ruled out before the annotation question is asked, so they fall through and
    // keep their key and record.
    if (!id.Type().IsGeocache() && id.Type().IsAnnotation())
        return {odb::WaypointId_t(name, odb::WaypointType_t::Annotation),
                AnnotationRecord(waypoint.Position(), waypoint.Description())};
    return {id, waypoint};
}

// The key returned can differ from id in type, through the shaping, and in name, when the key was
// taken. Use it, not id, to find the record afterwards.
odb::WaypointId_t Adventure_t::AddWaypoint(const odb::WaypointId_t& id,
                                           const odb::Waypoint_t& waypoint)
{
    const auto [key, record] = ShapedWaypoint(id, waypoint);
    return InsertWaypoint(key, record);
}

std::wstring Adventure_t::NewPhotoDestination(const std::wstring& photoPath) const
{
    // The photo keeps its own file name: "/card/a.jpg" asks for mPhotosFolderPath + "a.jpg". The
    // folder path and the name are joined without a separator, so mPhotosFolderPath has to end in
    // a slash.
    const std::wstring name = win::WPath_t(win::NormalizePath(photoPath)).BaseExtension();
    return mPhotosFolderPath +
           win::UniqueFileName(name, mPhotosFolderPath + name, gcMaxFileNameByteLength);
}

std::wstring Adventure_t::CopyIntoPhotosFolder(const std::wstring& photoPath,
                                               const std::wstring& destination) const
{
    // A record names the photo, and the package may be published: only a regular file opened
    // without following a link is copied, into the photos folder reached without following one.
    std::uint64_t size = 0;
    // The copy below reads from this descriptor and not from the path again, so the file that was
    // checked is the file that is copied. The size is filled in by the call but not used.
    const win::Descriptor_t source(win::OpenRegularFile(photoPath, size, O_NOFOLLOW));
    // Nothing could be opened under those terms: the original path is returned, and the record
    // will name the photo where it lies.
    if (source.Get() < 0)
        return photoPath;
    try
    {
        // Cuts the trailing slashes: "/p/photos/" becomes "/p/photos". The destination must begin
        // with mPhotosFolderPath, as its first ten characters are cut off in this example, turning
        // "/p/photos/a.jpg" into "/a.jpg" for the copy.
        const std::wstring folder =
            mPhotosFolderPath.substr(0, mPhotosFolderPath.find_last_not_of(L'/') + 1);
        win::EnsureValidPath(folder);
        win::PackageFolder(folder, std::wstring());
        win::CopyIntoPackage(folder, L"/" + destination.substr(mPhotosFolderPath.size()),
                             source.Get(), photoPath);
        return destination;
    }
    catch (const glo::Exception_t& e)
    {
        // A failed copy costs the adventure the file but not the waypoint: the reason is logged
        // and the original path is returned below. Exceptions of other types go on to PhotoRecord.
        win::Log(L"The photo " + photoPath + L" was not copied into the package: " + e.Reason() +
                 L"\n");
    }
    return photoPath;
}

odb::WaypointId_t Adventure_t::AddPhoto(const std::wstring& name, const geo::Position_t& position,
                                        const std::wstring& photoPath,
                                        const std::wstring& description)
{
    // The record is complete, and the photo copied, before the first insert is tried. A taken key
    // therefore changes only the waypoint's name and does not copy the photo again.
    return InsertWaypoint(odb::WaypointId_t(odb::Name_t(name), odb::WaypointType_t::GeotaggedPhoto),
                          PhotoRecord(position, photoPath, description));
}

odb::Waypoint_t Adventure_t::PhotoRecord(const geo::Position_t& position,
                                         const std::wstring& photoPath,
                                         const std::wstring& description) const
{
    odb::Waypoint_t record = BuiltWaypoint(position, description, scPhotoDisplayMode, scScenicArea);
    // Starts as the original path, so an exception from either call in the try leaves a usable
    // value.
    std::wstring destination = photoPath;
    try
    {
        destination = CopyIntoPhotosFolder(photoPath, NewPhotoDestination(photoPath));
    }
    catch (const std::exception&)
    {
        // No free name in the photos folder: the photo stays where it is.
    }
    record.ResetPhotoImage(destination);
    // A photo that is not there is still the one the record names.
    record.PhotoPath(destination);
    // Read from the file the record now names, be it the copy or the original. This replaces the
    // unknown creation time that BuiltWaypoint left.
    record.CreationTime(xif::GetPhotoCreationTime(destination));
    return record;
}

odb::WaypointId_t Adventure_t::AddVideo(const odb::Waypoint_t& waypoint, const std::wstring& name)
{
    // The record goes in as it is; the type Video comes from the key alone.
    return InsertWaypoint(odb::WaypointId_t(odb::Name_t(name), odb::WaypointType_t::Video),
                          waypoint);
}

odb::WaypointId_t Adventure_t::AddVideo(const std::wstring& name, const geo::Position_t& position,
                                        const std::wstring& videoUrl,
                                        const std::wstring& description)
{
    odb::Waypoint_t record = BuiltWaypoint(position, description, scSymbolAndName, scFlagBlue);
    // ShapedWaypoint knows a video by a URL that is not empty, so this field also keeps the record
    // a video when it is later added to another adventure.
    record.VideoUrl(videoUrl);
    return AddVideo(record, name);
}

odb::WaypointId_t Adventure_t::AddAnnotation(const std::wstring& name,
                                             const geo::Position_t& position,
                                             const std::wstring& description)
{
    return InsertWaypoint(odb::WaypointId_t(odb::Name_t(name), odb::WaypointType_t::Annotation),
                          AnnotationRecord(position, description));
}

odb::Waypoint_t Adventure_t::AnnotationRecord(const geo::Position_t& position,
                                              const std::wstring& description)
{
    return BuiltWaypoint(position, description, scSymbolAndName, scInformation);
}

// The constness of the id picks the overload. A const id, such as the key of a map entry, comes
// here: the route is inserted without automatic naming, and a changed key stays in the local copy.
void Adventure_t::AddRoute(const odb::RouteId_t& id, const odb::Route_t& route,
                           const odb::Database_t& source)
{
    odb::RouteId_t key(id);
    AddRouteThroughStaging(key, route, source, false);
}

// For a modifiable id: the route may be named automatically, and id holds the key it was stored
// under on return.
void Adventure_t::AddRoute(odb::RouteId_t& id, const odb::Route_t& route,
                           const odb::Database_t& source)
{
    AddRouteThroughStaging(id, route, source, true);
}

void Adventure_t::AddRouteThroughStaging(odb::RouteId_t& id, const odb::Route_t& route,
                                         const odb::Database_t& source, bool autoName)
{
    // The route is first put together in a database of its own with just the waypoints it passes,
    // then merged as a whole, so its waypoints come along with it.
    odb::Database_t staging = EmptyDatabase();
    for (auto via = route.via_begin(); via != route.via_end(); ++via)
    {
        // Each via point must have its waypoint in the source. A missing one throws here, while
        // the adventure's database is still untouched.
        const auto entry = source.wpt_find(via->WaypointId());
        if (entry == source.wpt_end())
            throw odb::KeyNotFound_t(via->WaypointId().Name(), __FILE__, __LINE__);
        // A route may pass a waypoint twice. For A, B, A the second A is found staged with an
        // equal record and is skipped; a differing record under the same key is refused. That
        // throw lies outside the try below, so it does not lead to the renaming there.
        const auto staged = staging.wpt_find(entry->first);
        if (staged == staging.wpt_end())
            staging.wpt_insert(entry->first, entry->second);
        else if (!(staged->second == entry->second))
            throw odb::KeyExists_t(entry->first, __FILE__, __LINE__);
    }
    try
    {
        if (autoName)
            staging.rte_insert(id, route);
        else
            staging.rte_insert_noAutoname(id, route);
        Merge(staging);
        // With exactly one route in staging, its first entry must be the one inserted above, which
        // is what reading the key back relies on.
        glo::Assert(staging.rte_size() == 1, __FILE__, __LINE__);
        if (autoName)
            id = staging.rte_begin()->first;
    }
    catch (const odb::KeyExists_t&)
    {
        // The key was taken, in staging or in the merge. The route then goes straight into the
        // adventure's database under a unique variant of id, which a caller of the modifiable
        // overload sees.
        mDatabase.rte_unique_key(id);
        mDatabase.rte_insert_noAutoname(id, route);
    }
}

void Adventure_t::AddKmlOverlayData(const odb::KmlOverlayDataId_t& id,
                                    const odb::KmlOverlayData_t& overlay,
                                    const odb::GroundOverlayMap_t& groundOverlays)
{
    InsertUnderUniqueKey(
        id,
        [&](const odb::KmlOverlayDataId_t& key)
        { mDatabase.kovl_insert(key, overlay, groundOverlays); },
        [&](odb::KmlOverlayDataId_t& key) { mDatabase.kovl_unique_key(key); });
    // Under a unique key too: an overlay whose files stay outside the package would miss
    // its archive.
    MoveOverlayFiles();
}

void Adventure_t::AddJnxOverlayData(const odb::JnxOverlayDataId_t& id,
                                    const odb::JnxOverlayData_t& overlay)
{
    InsertUnderUniqueKey(
        id, [&](const odb::JnxOverlayDataId_t& key) { mDatabase.jovl_insert(key, overlay); },
        [&](odb::JnxOverlayDataId_t& key) { mDatabase.jovl_unique_key(key); });
    // Goes over all overlays and not just this one. Files already in their place are skipped
    // there, so calling it after each insertion is harmless.
    MoveOverlayFiles();
}

void Adventure_t::AddRecipeItems(const AdventureRecipe_t& recipe)
{
    const odb::Database_t& source = recipe.Database();
    for (auto entry = source.wpt_begin(); entry != source.wpt_end(); ++entry)
    {
        // The stored key matters for the cover: a recipe's user waypoint with a photo comes back
        // as a geotagged photo and can become the cover.
        const odb::WaypointId_t stored = AddWaypoint(entry->first, entry->second);
        // What the adventure, once it observes its database, does on every insertion.
        if (!mMetadata.CoverPhotoId().IsKnown() && stored.Type().IsGeotaggedPhoto())
        {
            // The test is made on the record as stored. The first photo found becomes the cover,
            // and since the id is then known, later photos leave it alone.
            const auto added = mDatabase.wpt_find(stored);
            if (added != mDatabase.wpt_end() && added->second.HasPhoto())
                CoverPhotoId(stored);
        }
        // Pairs the waypoint with its distance into the main track, which AdvDocument later writes
        // as DistanceFromOrigin. The item has the recipe's key, whose type may differ from the
        // stored one; AdvDocument looks the stored type up.
        mWaypointOrder->insert(
            WaypointOrderItem_t(FindDistanceIntoMainTrack(entry->second), entry->first));
    }
    for (auto entry = source.rte_begin(); entry != source.rte_end(); ++entry)
        AddRoute(entry->first, entry->second, source);
    // The ground overlays live in their own table of the source, so they are collected there and
    // handed over with the overlay that refers to them.
    for (auto entry = source.kovl_begin(); entry != source.kovl_end(); ++entry)
        AddKmlOverlayData(entry->first, entry->second, source.GovlsFromKovl(entry->second));
    for (auto entry = source.jovl_begin(); entry != source.jovl_end(); ++entry)
        AddJnxOverlayData(entry->first, entry->second);
}

namespace
{
// Walks to the path of the package folder without following a link (win::PackageEntry),
// making the folders on the way: the moves below then write there by path.
void ReachWithoutLinks(const std::wstring& root, const std::wstring& path)
{
    win::CreateDirectoryEx(root);
    // The path must begin with root, as only the rest is walked: root "/a/pkg" and path
    // "/a/pkg/x/f.jnx" give "/x/f.jnx".
    win::PackageEntry(root, path.substr(root.size()), true);
}

// The file may be moved into the package: it lies, links resolved, in one of the folders.
bool MayMove(const std::wstring& path, const std::vector<std::wstring>& folders)
{
    // An empty path names no file, so it must not hold back an overlay whose other files may be
    // moved.
    if (path.empty())
        return true;
    for (const std::wstring& folder : folders)
        if (win::LiesStrictlyInside(folder, path))
            return true;
    return false;
}
} // namespace

void Adventure_t::MoveOverlayFiles()
{
    // The package's own folder is in the list so that files already inside it pass the check and
    // are not logged as left outside.
    const std::vector<std::wstring> folders = {odb::KmlFilesPath(), odb::JnxFilesPath(),
                                               win::AppTempPath(), mRootFolderPath};
    const std::wstring jnxFolder =
        win::NormalizePath(mRootFolderPath + L"/" + odb::gcJnxOverlaysFolder + L"/");
    // The ids are gathered first because the loop below updates the table, which should not happen
    // while iterating over it.
    std::vector<odb::JnxOverlayDataId_t> jnxIds;
    for (auto entry = mDatabase.jovl_begin(); entry != mDatabase.jovl_end(); ++entry)
        jnxIds.push_back(entry->first);
    // The try is inside the loop: one overlay that fails is logged, and the others still get their
    // turn.
    for (const odb::JnxOverlayDataId_t& id : jnxIds)
        try
        {
            const odb::JnxOverlayData_t& data = mDatabase.jovl_find(id)->second;
            if (!data.JnxFilePath().IsKnown())
                continue;
            const std::wstring oldPath = win::NormalizePath(data.JnxFilePath().Value());
            if (!MayMove(oldPath, folders))
            {
                win::Log(L"Overlay file left where it is, outside the package: \"" + oldPath +
                         L"\"");
                continue;
            }
            // The file name is built from the overlay's id and the old extension, and the result
            // is checked against jnxFolder before any folder is made or file moved.
            const std::wstring newPath =
                odb::CheckedInside(jnxFolder, odb::JnxFilePath(id, std::wstring(), jnxFolder,
                                                               win::WPath_t(oldPath).Extension()));
            // Already in place from an earlier call.
            if (newPath == oldPath)
                continue;
            ReachWithoutLinks(mRootFolderPath, newPath);
            // The record takes the new path only once the file has been copied; otherwise it goes
            // on naming the old place.
            const auto [copied, moved] = odb::MoveJnx(data, oldPath, newPath);
            if (copied)
                mDatabase.jovl_update(id, moved, true);
        }
        catch (const std::exception&)
        {
            win::Log(L"Overlay file not moved into the package: " + id.Name());
        }

    const std::wstring kmlRoot =
        win::NormalizePath(mRootFolderPath + L"/" + odb::gcKmlOverlaysFolder + L"/");
    std::vector<odb::KmlOverlayDataId_t> kmlIds;
    for (auto entry = mDatabase.kovl_begin(); entry != mDatabase.kovl_end(); ++entry)
        kmlIds.push_back(entry->first);
    for (const odb::KmlOverlayDataId_t& id : kmlIds)
        try
        {
            const odb::KmlOverlayData_t& data = mDatabase.kovl_find(id)->second;
            const odb::GroundOverlayMap_t govls = mDatabase.GovlsFromKovl(data);
            // One file that may not be moved keeps the whole overlay where it is, since its files
            // move together as a folder. The loops run on after the first such file so that each
            // one is logged.
            bool inside = true;
            for (const auto& [gid, govl] : govls)
                for (const std::wstring& file :
                     {win::NormalizePath(govl.FilePath()), win::NormalizePath(govl.ImagePath())})
                    if (!MayMove(file, folders))
                    {
                        win::Log(L"Overlay file left where it is, outside the package: \"" + file +
                                 L"\"");
                        inside = false;
                    }
            if (!inside)
                continue;
            const std::wstring newFolder =
                odb::CheckedInside(kmlRoot, odb::KmlOverlayPath(id, std::wstring(), kmlRoot));
            ReachWithoutLinks(mRootFolderPath, newFolder);
            const odb::MovedKmlOverlay_t result =
                odb::MoveKmlOverlay(data, govls, data.FolderPath(), newFolder);
            if (!result.moved)
                continue;
            // First the overlay's own folder, then the paths of its ground overlays, so that both
            // tables point to the new place.
            mDatabase.kovl_update_path(id, newFolder, true);
            for (const auto& [gid, govl] : result.govls)
            {
                // A ground overlay in the result but no longer in the database has no record to
                // update.
                if (mDatabase.govl_find(gid) == mDatabase.govl_end())
                    continue;
                mDatabase.govl_update_file_path(gid, govl.FilePath(), true);
                mDatabase.govl_update_image_path(gid, govl.ImagePath(), false, true);
            }
        }
        catch (const std::exception&)
        {
            win::Log(L"Overlay files not moved into the package: " + id.Name());
        }
}
} // namespace adv
