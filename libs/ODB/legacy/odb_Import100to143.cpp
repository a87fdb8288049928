/*
 * Reads the records of an old document into the database. Read100to143 goes through the stream and
 * stores tracks, maps, tiles and overlays at once, but keeps waypoints and routes in their old
 * form, because a clashing waypoint key has to be renamed in the waypoint and in the routes that
 * use it. After the last record it adjusts tiles and overlays by data version, and read then
 * converts the routes and waypoints. A broken rule throws BadStream_t through Require, and records
 * stored up to then stay in the database.
 */
#include "ODB/legacy/odb_Import100to143.h"

#include "BIN/bin_record.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_String.h"
#include "ODB/core/odb_BadStream.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/core/odb_String.h"
#include "ODB/database/odb_Database.h"
#include "ODB/legacy/odb_OldOverlayData.h"
#include "ODB/legacy/odb_Track100to143.h"
#include "ODB/workspace/odb_WorkspaceFolders.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_PathContainment.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace odb
{
namespace
{
constexpr std::uint16_t gcLastOldLayoutVersion = gcCurrentLayoutDataVersion - 1;
constexpr std::uint16_t gcEndMarkerVersion = 129;
constexpr std::uint16_t gcCheckedOverlayVersion = 128;
constexpr std::uint16_t gcTileRelocationVersion = 131;
constexpr std::uint16_t gcKmlBoxVersion = 138;
constexpr std::uint16_t gcDrawOrderVersion = 140;
constexpr std::int32_t gcLowestDrawOrder = 0;
constexpr std::int32_t gcHighestDrawOrder = 100;
constexpr JnxTile_t::DownloadState_t gcDownloadNone = 0;
const std::wstring gcEndOfFileText = L"EndOfFile";

// Callers pass their own __LINE__, so the exception tells which check failed.
void Require(bool condition, std::uint16_t line)
{
    if (!condition)
        throw BadStream_t(__FILE__, line);
}

// Called between reading a record's fields and storing them. A read past the end of the body just
// sets the fail state, so without this check half-read values would get into the tables.
void RequireGood(const doc::Input_t& body, std::uint16_t line)
{
    Require(!body.Stream().fail(), line);
}

// This overload of exists reports errors through its argument instead of throwing, so a path that
// cannot be examined counts as missing.
bool FileExists(const std::wstring& path)
{
    std::error_code error;
    return std::filesystem::exists(win::FsPath(path), error);
}

// A text that may stand as one path component: nothing that leaves or splits the folder.
bool IsSafeComponent(const std::wstring& text)
{
    // The two dots are looked for anywhere in the text, so "a..b" is turned down as well as "..".
    if (text.empty() || text.find(L"..") != std::wstring::npos)
        return false;
    return std::none_of(text.begin(), text.end(),
                        [](wchar_t c)
                        { return c == L'/' || c == L'\\' || (c >= 0 && c < 0x20) || c == 0x7F; });
}

// "OcsOverlays/<folder>/<tile>", when both texts are safe and the result stays under the
// tile root.
glo::Optional_t<std::wstring> RelocatedPath(const std::wstring& folder, const JnxTileId_t& tile)
{
    glo::Optional_t<std::wstring> path;
    const std::wstring name = tile.Name();
    if (!IsSafeComponent(folder) || !IsSafeComponent(name))
        return path;
    const std::wstring relative = std::wstring(gcOcsOverlaysFolder) + L"/" + folder + L"/" + name;
    // The root is joined just for this test; what is returned, and later stored in the tile, is
    // the part below the root. An unknown result means that there is no usable path.
    if (win::LiesStrictlyInside(JnxTile_t::RelativePathRoot(),
                                JnxTile_t::RelativePathRoot() + relative))
        path = relative;
    return path;
}

// The current layout's ground overlay table indexes a ground overlay by its lat/lon box.
bool HasCompleteBox(const KmlGroundOverlay_t& overlay)
{
    return overlay.LatLonBox().IsKnown() && overlay.LatLonBox().Value().IsComplete();
}
} // namespace

// An entry pairs the key as read with the key given instead, so one pair with different names is
// enough.
bool NewWaypointIdsTable_t::HasConvertedPoints() const
{
    return std::any_of(begin(), end(),
                       [](const value_type& entry)
                       { return entry.first.name.Str() != entry.second.name.Str(); });
}

void Import100to143_t::read(doc::Input_t& in)
{
    Read100to143(in);
    Database_t& db = mDatabase;
    // A route keeps a routing node that comes first as a via point: that one stays a waypoint.
    Database_t::WaypointIds_t vias;
    // Routes are converted before the waypoints, because the via points collected here decide
    // which route nodes are stored as waypoints.
    for (const auto& [key, old] : mRoutes)
    {
        const Route_t route(old, *this);
        db.mChanges.set(eRouteTable);
        const auto entry = db.mRoutes.insert(key, route);
        Require(entry.second, __LINE__);
        // Collected from the converted route and not from the old one, since the conversion
        // settles which points are via points.
        for (auto via = entry.first->second.via_begin(); via != entry.first->second.via_end();
             ++via)
            vias.insert(via->WaypointId());
    }
    for (const auto& [id, old] : Waypoints())
    {
        // The old waypoint table holds route nodes beside the real waypoints; a node that no
        // converted route has as a via point is left out.
        if (id.IsRouteNode() && !vias.contains(WaypointId_t(id, old)))
            continue;
        db.mChanges.set(eWaypointTable);
        Require(db.mWaypoints.insert(WaypointId_t(id, old), Waypoint_t(id, old)).second, __LINE__);
    }
    // Indexed in a loop of its own, when both the routes and the waypoints are in their tables.
    for (const auto& [key, old] : mRoutes)
        db.IndexNewRoute(key, db.mRoutes.find(key)->second);
}

void Import100to143_t::Read100to143(doc::Input_t& in)
{
    const std::uint16_t version = DataVersion(in);
    glo::Assert(version <= gcLastOldLayoutVersion, __FILE__, __LINE__);
    bin::istream& stream = in.Stream();
    PendingTable_t pending;
    NewWaypointIdsTable_t newIds;
    mEndSeen = false;
    mAnyRecord = false;
    // A stream of known size ends the loop with 0 bytes left. One of unknown size reports
    // gcNoPosition, keeps the loop going and ends it by a record read that fails, which is
    // accepted in that case alone.
    while (stream.RemainingSize() != 0)
    {
        bin::record_t record(' ');
        stream >> record;
        if (stream.fail())
        {
            // Only a stream of unknown size ends without telling beforehand.
            Require(!stream.bad() && stream.RemainingSize() == bin::ios::gcNoPosition, __LINE__);
            break;
        }
        // The record has been taken from the stream whole, so a body that is read only in part
        // cannot shift the start of the next record.
        doc::Input_t body(record, in.Info(), in.Folder());
        ReadRecord(record.Type(), body, pending, newIds);
    }
    Require(version < gcEndMarkerVersion || mEndSeen, __LINE__);
    // Waypoints that clashed after the last route record still wait here and would be lost without
    // this call.
    if (!pending.empty())
        ConvertBadWaypointIds(pending, newIds);
    // Runs before RelocateTiles, so the image files are looked for under the paths the document
    // gives.
    CountTiles();
    // The equality is meant: this step is for 1.31 alone, the next two for whatever lies below
    // their versions. Thus 131 runs all of them, 139 counts tiles and unifies draw orders, and 141
    // just counts tiles.
    if (version == gcTileRelocationVersion)
        RelocateTiles();
    if (version < gcKmlBoxVersion)
        WidenKmlOverlayBoxes();
    if (version < gcDrawOrderVersion)
        UnifyDrawOrders();
    // An end record or records of unknown type do not set mAnyRecord, so a document made up of
    // nothing else is refused.
    Require(!stream.bad() && mAnyRecord, __LINE__);
}

// The listed types other than X leave the switch by break and set mAnyRecord at the bottom. An
// unlisted type returns without an error, which skips its record.
void Import100to143_t::ReadRecord(char type, doc::Input_t& body, PendingTable_t& pending,
                                  NewWaypointIdsTable_t& newIds)
{
    Database_t& db = mDatabase;
    switch (type)
    {
    case 'W':
    {
        WaypointId100to143_t id{Name_t()};
        Waypoint100to143_t waypoint;
        id.Read(body);
        waypoint.Read(body);
        RequireGood(body, __LINE__);
        wpt_insert_cnvrt(id, waypoint, pending);
        break;
    }
    case 'R':
    {
        RouteId_t key(Name_t(), true);
        Route100to143_t route;
        key.Read(body);
        route.Read(body);
        RequireGood(body, __LINE__);
        rte_insert_cnvrt(pending, newIds, key, route);
        break;
    }
    case 'T':
    {
        TrackId_t key(Name_t(), TrackType_t::Type_t{});
        Track100to143_t old;
        key.Read(body);
        old.Read(body);
        RequireGood(body, __LINE__);
        db.mChanges.set(eTrackTable);
        Require(db.mTracks.insert(key, Track_t(old)).second, __LINE__);
        break;
    }
    case '0':
    {
        Route0_t entry;
        entry.Read(body);
        RequireGood(body, __LINE__);
        db.mChanges.set(eRoute0Table);
        // The database takes one such record, and its route must have been read before it.
        Require(db.mRoute0.empty() && mRoutes.contains(entry.RouteId()), __LINE__);
        db.mRoute0.push_back(entry);
        break;
    }
    case 'L':
    {
        Map_t map(0, std::wstring(), 0, std::wstring(), std::wstring());
        map.Read(body);
        RequireGood(body, __LINE__);
        db.mChanges.set(eMapTable);
        Require(db.mMaps.insert(map).second, __LINE__);
        break;
    }
    case 'V':
    {
        Volume_t volume;
        volume.Read(body);
        RequireGood(body, __LINE__);
        // Replaces the entry already there instead of adding one, so mVolumes must not be empty,
        // and of several V records the last one stays.
        db.mVolumes.front() = volume;
        break;
    }
    case 'X':
    {
        String_t text;
        text.Read(body);
        // With several X records the last one decides, since another text sets the mark back to
        // false.
        mEndSeen = text.Str() == gcEndOfFileText;
        return;
    }
    // G and O hold older shapes, in which the same record type serves for KML and for JNX items
    // and the metadata tells them apart; K, J, k and j have one type for each kind.
    case 'G':
        ReadGroundOverlay(body);
        break;
    case 'O':
        ReadOverlay(body);
        break;
    case 'K':
        ReadCurrentKmlOverlay(body);
        break;
    case 'J':
        ReadCurrentJnxOverlay(body);
        break;
    case 'k':
    {
        KmlGroundOverlayId_t key;
        KmlGroundOverlay_t overlay;
        key.Read(body);
        overlay.Read(body);
        RequireGood(body, __LINE__);
        db.mChanges.set(eGroundOverlayTable);
        // The box is tested first and && stops there, so an overlay with an incomplete box does
        // not reach the table that is indexed by it.
        Require(HasCompleteBox(overlay) && db.mGroundOverlays.insert(key, overlay).second,
                __LINE__);
        break;
    }
    case 'j':
    {
        JnxTileId_t key;
        JnxTile_t tile;
        key.Read(body);
        tile.Read(body);
        RequireGood(body, __LINE__);
        db.mChanges.set(eJnxTileTable);
        Require(db.mJnxTiles.insert(key, tile).second, __LINE__);
        break;
    }
    default:
        return;
    }
    mAnyRecord = true;
}

void Import100to143_t::ReadGroundOverlay(doc::Input_t& body)
{
    Database_t& db = mDatabase;
    OldGroundOverlayId_t id;
    OldGroundOverlay_t old;
    id.Read(body);
    old.Read(body);
    RequireGood(body, __LINE__);
    // Known tile metadata makes the record a JNX tile, which needs no complete box; without it the
    // record is a KML ground overlay.
    if (old.jnxTileMetadata.IsKnown())
    {
        db.mChanges.set(eJnxTileTable);
        Require(db.mJnxTiles.insert(JnxTileId_t(id), JnxTile_t(old)).second, __LINE__);
        return;
    }
    const KmlGroundOverlay_t overlay(old);
    db.mChanges.set(eGroundOverlayTable);
    Require(HasCompleteBox(overlay) &&
                db.mGroundOverlays.insert(KmlGroundOverlayId_t(id), overlay).second,
            __LINE__);
}

void Import100to143_t::ReadOverlay(doc::Input_t& body)
{
    Database_t& db = mDatabase;
    OldOverlayDataId_t id;
    OldOverlayData_t old;
    id.Read(body);
    old.Read(body);
    RequireGood(body, __LINE__);
    // From 1.28 on, the tiles and ground overlays that an overlay names must have been read before
    // it. Below that a missing one is accepted, and a missing tile makes the JNX overlay
    // incomplete.
    const bool checked = DataVersion(body) >= gcCheckedOverlayVersion;
    if (old.jnxMetadata.IsKnown())
    {
        const JnxOverlayDataId_t key(id);
        JnxOverlayData_t data(old);
        // Turns false at the first tile that is missing or has no text, so an overlay without
        // tiles counts as complete.
        bool complete = true;
        for (const JnxTileId_t& tileId : data.TileIds())
        {
            const auto tile = db.mJnxTiles.find(tileId);
            Require(!checked || tile != db.mJnxTiles.end(), __LINE__);
            complete = complete && tile != db.mJnxTiles.end() && !tile->second.TileText().empty();
        }
        data.Flag(complete);
        db.mChanges.set(eJnxOverlayTable);
        Require(db.mJnxOverlays.insert(key, data).second, __LINE__);
        // The index is filled after the insert has succeeded, so an overlay key that comes twice
        // throws before it touches the index.
        for (const JnxTileId_t& tileId : data.TileIds())
            db.mTileIndex.emplace(tileId, key);
        return;
    }
    const KmlOverlayDataId_t key(id);
    const KmlOverlayData_t data(old);
    db.mChanges.set(eKmlOverlayTable);
    Require(db.mKmlOverlays.insert(key, data).second, __LINE__);
    for (const KmlGroundOverlayId_t& gid : data.GroundOverlayIds())
    {
        Require(!checked || db.mGroundOverlays.find(gid) != db.mGroundOverlays.end(), __LINE__);
        db.mGroundOverlayIndex.emplace(gid, key);
    }
}

// Does the work of the KML half of ReadOverlay for the newer record shape, but demands the ground
// overlays at any version, so their records must come first.
void Import100to143_t::ReadCurrentKmlOverlay(doc::Input_t& body)
{
    Database_t& db = mDatabase;
    KmlOverlayDataId_t key{Name_t()};
    KmlOverlayData_t data;
    key.Read(body);
    data.Read(body);
    RequireGood(body, __LINE__);
    db.mChanges.set(eKmlOverlayTable);
    for (const KmlGroundOverlayId_t& gid : data.GroundOverlayIds())
        Require(db.mGroundOverlays.find(gid) != db.mGroundOverlays.end(), __LINE__);
    Require(db.mKmlOverlays.insert(key, data).second, __LINE__);
    for (const KmlGroundOverlayId_t& gid : data.GroundOverlayIds())
        db.mGroundOverlayIndex.emplace(gid, key);
}

// Here too a missing tile throws at any version, unlike in ReadOverlay, so a tile record must come
// before the overlay that names it.
void Import100to143_t::ReadCurrentJnxOverlay(doc::Input_t& body)
{
    Database_t& db = mDatabase;
    JnxOverlayDataId_t key{Name_t()};
    JnxOverlayData_t data;
    key.Read(body);
    data.Read(body);
    RequireGood(body, __LINE__);
    bool complete = true;
    for (const JnxTileId_t& tileId : data.TileIds())
    {
        const auto tile = db.mJnxTiles.find(tileId);
        Require(tile != db.mJnxTiles.end(), __LINE__);
        complete = complete && !tile->second.TileText().empty();
    }
    data.Flag(complete);
    db.mChanges.set(eJnxOverlayTable);
    Require(db.mJnxOverlays.insert(key, data).second, __LINE__);
    for (const JnxTileId_t& tileId : data.TileIds())
        db.mTileIndex.emplace(tileId, key);
}

// A free key is stored at once. A key that the table takes as equal to a stored one, though
// OldStyleEquals tells them apart, waits in pending for a new name. The same key twice, by
// OldStyleEquals or within pending, throws.
void Import100to143_t::wpt_insert_cnvrt(const WaypointId100to143_t& id,
                                        const Waypoint100to143_t& waypoint, PendingTable_t& pending)
{
    const auto stored = Waypoints().find(id);
    if (stored == Waypoints().end())
    {
        Require(Waypoints().emplace(id, waypoint).second, __LINE__);
        return;
    }
    Require(!stored->first.OldStyleEquals(id), __LINE__);
    Require(pending.emplace(id, waypoint).second, __LINE__);
}

void Import100to143_t::rte_insert_cnvrt(PendingTable_t& pending, NewWaypointIdsTable_t& newIds,
                                        RouteId_t& key, Route100to143_t& route)
{
    // Waiting waypoints get their new keys before the route is looked at, so that its via points
    // can be switched to them and then be found in the waypoint table below.
    if (!pending.empty())
        ConvertBadWaypointIds(pending, newIds);
    if (!newIds.empty())
        ConvertRoute(newIds, route);
    // A route whose key is taken gets a new name, whereas a track or map that comes twice is
    // refused.
    if (mRoutes.contains(key))
        rte_unique_key(key);
    Require(!route.viaPoints.empty(), __LINE__);
    for (const RouteWaypoint100to143_t& via : route.viaPoints)
        Require(Waypoints().contains(via.waypointId), __LINE__);
    Require(mRoutes.emplace(key, route).second, __LINE__);
}

void Import100to143_t::ConvertBadWaypointIds(PendingTable_t& pending, NewWaypointIdsTable_t& newIds)
{
    glo::Assert(!pending.empty(), __FILE__, __LINE__);
    while (!pending.empty())
    {
        const auto first = pending.begin();
        // UniqueKey changes a copy, because newIds needs the old key next to the new one.
        WaypointId100to143_t id = first->first;
        UniqueKey(id);
        // A key renamed before stands for a waypoint the document holds twice.
        Require(newIds.emplace(first->first, id).second, __LINE__);
        // Stored before the next pass, so the table already holds this new key when the next one
        // is made. The entry is erased last, as its waypoint is still needed here.
        Require(Waypoints().emplace(id, first->second).second, __LINE__);
        pending.erase(first);
    }
}

void Import100to143_t::ConvertRoute(const NewWaypointIdsTable_t& newIds,
                                    Route100to143_t& route) const
{
    glo::Assert(!newIds.empty(), __FILE__, __LINE__);
    for (RouteWaypoint100to143_t& via : route.viaPoints)
    {
        // Just the route at hand is changed; routes read before the rename are in mRoutes already
        // and keep their via points.
        const auto renamed = newIds.find(via.waypointId);
        if (renamed != newIds.end())
            via.waypointId = renamed->second;
    }
}

void Import100to143_t::rte_unique_key(RouteId_t& key) const
{
    // The name is kept before the loop overwrites key, so suffixes do not pile up: with "Trip" and
    // "Trip-1" taken the result is "Trip-2" and not "Trip-1-2".
    const std::wstring base = key.Name();
    for (std::uint32_t n = 1;; ++n)
    {
        key = RouteId_t(Name_t(base + L"-" + std::to_wstring(n)), false);
        if (!mRoutes.contains(key))
            return;
    }
}

void Import100to143_t::CountTiles()
{
    Database_t& db = mDatabase;
    for (auto tile = db.mJnxTiles.begin(); tile != db.mJnxTiles.end(); ++tile)
    {
        const Database_t::JnxOverlayIds_t owners = db.jovl_find(tile->first);
        // A tile that belongs to no overlay makes the document bad, while an owner that is not in
        // the overlay table is merely skipped below.
        Require(!owners.empty(), __LINE__);
        for (const JnxOverlayDataId_t& owner : owners)
        {
            const auto entry = db.mJnxOverlays.find(owner);
            if (entry == db.mJnxOverlays.end())
                continue;
            JnxOverlayData_t& overlay = db.mJnxOverlays.Modifiable(entry);
            std::int32_t finished = overlay.FinishedTileCount();
            std::int32_t failed = overlay.FailedTileCount();
            const JnxTile_t::DownloadState_t state = tile->second.DownloadState();
            if (state == JnxTile_t::gcDownloadFailed)
                ++failed;
            if (state == JnxTile_t::gcDownloadComplete)
            {
                // A complete state counts only together with an existing image file; otherwise the
                // tile goes back to gcDownloadNone and is not counted as finished.
                if (tile->second.HasImagePath() && FileExists(tile->second.ImagePath()))
                    ++finished;
                else
                {
                    db.mJnxTiles.Modifiable(tile).DownloadState(gcDownloadNone);
                    overlay.DownloadState(gcDownloadNone);
                }
            }
            // The total grows by one whatever the tile's state. Starting from zero, an overlay
            // with one failed tile, one complete tile with its file and one without gets 3 tiles,
            // 1 finished and 1 failed.
            overlay.TileCounts(overlay.TileCount() + 1, finished, failed);
        }
    }
}

// Gives each tile a path below the folder of an overlay that owns it, preferring the first owner
// in whose folder the file exists.
void Import100to143_t::RelocateTiles()
{
    Database_t& db = mDatabase;
    for (auto tile = db.mJnxTiles.begin(); tile != db.mJnxTiles.end(); ++tile)
    {
        const Database_t::JnxOverlayIds_t owners = db.jovl_find(tile->first);
        Require(!owners.empty(), __LINE__);
        glo::Optional_t<std::wstring> found;
        for (const JnxOverlayDataId_t& owner : owners)
        {
            const auto entry = db.mJnxOverlays.find(owner);
            if (entry == db.mJnxOverlays.end())
                continue;
            const glo::Optional_t<std::wstring> path =
                RelocatedPath(entry->second.NameText(), tile->first);
            if (path.IsKnown() && FileExists(JnxTile_t::RelativePathRoot() + path.Value()))
            {
                found = path;
                break;
            }
        }
        // With no file found the first owner's folder is taken, so this owner must be in the
        // table, while the search above passes over owners that are not.
        if (!found.IsKnown())
        {
            const auto first = db.mJnxOverlays.find(*owners.begin());
            Require(first != db.mJnxOverlays.end(), __LINE__);
            found = RelocatedPath(first->second.NameText(), tile->first);
        }
        // Still unknown when a name cannot serve as a folder or file name; the tile then keeps its
        // path.
        if (found.IsKnown())
            db.mJnxTiles.Modifiable(tile).RelativeImagePath(found.Value());
    }
}

void Import100to143_t::WidenKmlOverlayBoxes()
{
    Database_t& db = mDatabase;
    using GroundOverlays_t = std::vector<std::pair<KmlGroundOverlayId_t, KmlGroundOverlay_t>>;
    // New overlays are collected first and swapped in afterwards, because erasing and inserting
    // during the walk would disturb the table being walked.
    std::vector<std::pair<KmlOverlayDataId_t, KmlOverlayData_t>> widened;
    for (const auto& [key, overlay] : db.mKmlOverlays)
    {
        GroundOverlays_t govls;
        geo::Box_t box;
        bool rotated = false;
        for (const KmlGroundOverlayId_t& gid : overlay.GroundOverlayIds())
        {
            const auto govl = db.mGroundOverlays.find(gid);
            Require(govl != db.mGroundOverlays.end(), __LINE__);
            box = box.Union(govl->second.BoundingBox());
            rotated = rotated || govl->second.Rotation() != 0;
            govls.emplace_back(gid, govl->second);
        }
        // An overlay without a rotated part keeps its data as read; the others are rebuilt around
        // the union of their parts' bounding boxes.
        if (rotated)
            widened.emplace_back(key, KmlOverlayData_t(govls, box, overlay.FolderPath()));
    }
    for (const auto& [key, overlay] : widened)
    {
        // Key and ground overlay ids stay the same, so mGroundOverlayIndex needs no change.
        db.mKmlOverlays.erase(key);
        db.mKmlOverlays.insert(key, overlay);
    }
}

void Import100to143_t::UnifyDrawOrders()
{
    Database_t& db = mDatabase;
    // Stands when no ground overlay has a known draw order.
    std::int32_t drawOrder = KmlOverlayData_t::gcDefaultDrawOrder;
    for (const auto& [gid, govl] : db.mGroundOverlays)
        if (govl.DrawOrder().IsKnown())
        {
            // The first known value in table order decides for all ground overlays, brought into 0
            // to 100: 250 becomes 100 and -5 becomes 0.
            drawOrder = std::clamp(govl.DrawOrder().Value(), gcLowestDrawOrder, gcHighestDrawOrder);
            break;
        }
    for (auto govl = db.mGroundOverlays.begin(); govl != db.mGroundOverlays.end(); ++govl)
        db.mGroundOverlays.Modifiable(govl).DrawOrder(drawOrder);
}
} // namespace odb
