// The database file: write and read of every table as framed records.

#include "BIN/bin_record.h"
#include "BIN/bin_stringstream.h"
#include "DOC/doc_Exception.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Blackbox.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_String.h"
#include "ODB/core/odb_BadStream.h"
#include "ODB/core/odb_DatabaseInfo.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/database/odb_Database.h"
#include "ODB/geocaches/odb_GeocacheData.h"
#include "ODB/legacy/odb_Export100to143.h"
#include "ODB/legacy/odb_Import100to143.h"
#include "ODB/tracks/odb_Track.h"
#include "ODB/workspace/odb_Thumbnail.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_PathContainment.h"
#include "WIN/win_SafeReplace.h"
#include "WIN/win_WPath.h"

#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace odb
{
namespace
{
// The last data version in the old layout. Writing and reading both compare with it, so a version
// goes through the legacy export exactly when it goes through the legacy import.
constexpr std::uint16_t gcOldLayoutVersion = gcCurrentLayoutDataVersion - 1;
// ReadWaypoint repairs waypoints from files up to and including this version.
constexpr std::uint16_t gcWaypointRepairVersion = 159;
constexpr Symbol_t gcFileWaypointSymbol = 18;
// The text of the closing 'X' record. A read accepts a file only if it finds this text, so
// changing it would make existing files unreadable.
const std::string gcEndOfFile = "EndOfFile";

// Writes framed records one after another: each body goes into one buffer, emptied for it,
// through one record context sharing the document's, then out as length, type and body. A
// cancel requested before a record throws glo::Terminate_t.
class RecordWriter_t
{
public:
    RecordWriter_t(doc::Output_t& out, const thr::CancelRequested_t* cancel)
        : mOut(out), mBodyOut(mBody, out.Info(), out.Folder()), mCancel(cancel)
    {
    }

    // The body is built in full before anything reaches the document, because its length goes out
    // first. Since cancel is looked at only between records, the document never ends in the middle
    // of one through a cancel.
    template <class Body> void operator()(char type, Body body)
    {
        if (mCancel != nullptr && (*mCancel)())
            throw glo::Terminate_t(__FILE__, __LINE__);
        // Each body starts as a record of its own does: empty, good, no text encoding.
        mBody.Empty();
        mBody.clear();
        mBody.encodingp(glo::Optional_t<win::StringEncoding_t>());
        body(mBodyOut);
        bin::WriteRecord(mOut.Stream(), type, mBody.Written());
    }

private:
    doc::Output_t& mOut;
    bin::stringstream mBody;
    // Refers to mBody and so must stay declared after it: members are constructed in the order of
    // their declaration.
    doc::Output_t mBodyOut;
    // Null when the write cannot be cancelled, as in Database_t::write.
    const thr::CancelRequested_t* mCancel;
};

// One record per entry, in key order: the key's stream form, then the value's.
template <class Table> void WriteKeyed(RecordWriter_t& write, char type, const Table& table)
{
    for (const auto& [key, value] : table)
        write(type,
              [&](doc::Output_t& body)
              {
                  key.Write(body);
                  value.Write(body);
              });
}

// The record readers call this once, after the last field and before they change a table, so a
// damaged record throws without being stored.
void CheckGood(const bin::istream& stream)
{
    if (stream.fail())
        throw BadStream_t(__FILE__, __LINE__);
}

void MakeSideFolder(const std::wstring& folder)
{
    // A folder that exists already is no error. Any other failure is dropped too and does not stop
    // the write here.
    std::error_code error;
    std::filesystem::create_directories(win::FsPath(folder), error);
}

// Gives the raw integer, not degrees, for the log lines about waypoints that collide.
std::wstring SemicirclesText(const geo::Semicircle_t& value)
{
    return std::to_wstring(static_cast<std::int32_t>(value.Value()));
}

std::uint16_t FileDataVersion(const doc::Info_t& info)
{
    return info.DataVersion().Version().Value();
}
} // namespace

// The version in the document's information picks the layout, so one database can be written for
// older readers as well. The information itself is not written here; Save puts it ahead of the
// records.
doc::Output_t& Database_t::write(doc::Output_t& out) const
{
    if (FileDataVersion(out.Info()) <= gcOldLayoutVersion)
        return Export100to143_t(*this).write(out);
    WriteRecords(out, nullptr);
    return out;
}

// The order of the tables matters to the readers. Routes look up their waypoints, KML overlays
// throw if their ground overlays have not been read, and the 'R' records must come before the '0'
// record that refers to one. A new table has to go after whatever it refers to and before 'X'.
void Database_t::WriteRecords(doc::Output_t& out, const thr::CancelRequested_t* cancel) const
{
    if (!out.Folder().empty())
    {
        // Remembered even though the method is const, because OwnsSideFile judges paths by the
        // folder last read or written.
        mFolder = out.Folder();
        // The folders must be there before the first record, since a waypoint writes its thumbnail
        // file while its record is being written.
        MakeSideFolder(ThumbnailFolder(out.Folder()));
        MakeSideFolder(LogsFolder(out.Folder()));
        MakeSideFolder(SegmentsFolder(out.Folder()));
    }
    // Writing gives thumbnails and logs the paths of this folder.
    mWptFileUse.Forget();
    RecordWriter_t write(out, cancel);
    WriteKeyed(write, 'W', mWaypoints);
    WriteKeyed(write, 'R', mRoutes);
    WriteKeyed(write, 'T', mTracks);
    WriteKeyed(write, 'J', mJnxOverlays);
    WriteKeyed(write, 'k', mGroundOverlays);
    WriteKeyed(write, 'K', mKmlOverlays);
    for (const auto& [key, visit] : mVisits)
        write('C',
              [&](doc::Output_t& body)
              {
                  body.Stream() << key;
                  visit.Write(body);
              });
    // The vehicle supplies its own type letter; read turns a 'B' record into a Boat_t.
    for (const auto& [key, vehicle] : mVehicles)
        write(vehicle->RecordType(),
              [&](doc::Output_t& body)
              {
                  body.Stream() << key;
                  vehicle->Write(body);
              });
    for (const Route0_t& route0 : mRoute0)
        write('0', [&](doc::Output_t& body) { route0.Write(body); });
    for (const Map_t& map : mMaps)
        write('L', [&](doc::Output_t& body) { map.Write(body); });
    // Written even for an empty database, which therefore holds a 'V' and an 'X' record and passes
    // read's check that some data was seen. The list of volumes must never be empty.
    write('V', [&](doc::Output_t& body) { mVolumes.front().Write(body); });
    write('X', [&](doc::Output_t& body) { body.Stream() << gcEndOfFile; });
}

// The whole file is built in memory and only then replaces the one at the path. A cancel or a
// stream error before that point leaves the existing database file as it was, though side files
// may have been written by then.
void Database_t::Save(const std::wstring& path, const thr::CancelRequested_t& cancel) const
{
    const doc::Info_t info = DatabaseInfo();
    const std::wstring folder = win::WPath_t(path).Folder();
    bin::stringstream bytes;
    // The information goes first and outside the records, as a reader needs the version before it
    // can choose a layout.
    bytes << info;
    doc::Output_t out(bytes, info, folder);
    WriteRecords(out, &cancel);
    if (!bytes.good())
        throw win::FileError_t(__FILE__, __LINE__, path);
    // The last point at which a cancel counts: from the replacement on, the save runs to its end.
    if (cancel())
        throw glo::Terminate_t(__FILE__, __LINE__);
    const std::vector<unsigned char>& written = bytes.Buffer();
    win::SafeReplaceBytes(
        path, std::string_view(reinterpret_cast<const char*>(written.data()), written.size()));
    // Must follow the replacement. Until then the file on disk may still name these side files,
    // and a failed save would leave it pointing at deleted ones.
    DeleteDroppedSideFiles(folder);
}

// True only for paths strictly inside one of the three side folders, so the folder itself does not
// count. Before a read or write with a folder has set mFolder, nothing is owned.
bool Database_t::OwnsSideFile(const std::wstring& path) const
{
    if (mFolder.empty() || path.empty())
        return false;
    for (const std::wstring& side :
         {ThumbnailFolder(mFolder), LogsFolder(mFolder), SegmentsFolder(mFolder)})
        if (win::LiesStrictlyInside(side, path))
            return true;
    return false;
}

void Database_t::DeleteDroppedSideFiles(const std::wstring& folder) const
{
    // Only files of this folder's side folders that no stored record names.
    std::set<std::wstring> named;
    for (const auto& [key, track] : mTracks)
        named.insert(track.SegmentFilePath());
    for (const auto& [key, wpt] : mWaypoints)
        named.insert(wpt.Thumbnail().ImagePath());
    // A path survives if a record still names it, for example when one track dropped a segment
    // file that another track uses. It also survives if it lies outside the side folder of the
    // folder just saved to, as after a save to a different place.
    const auto drop = [&](const std::wstring& side, const std::wstring& path)
    {
        if (named.count(path) != 0 || !win::LiesStrictlyInside(side, path))
            return;
        try
        {
            if (win::FileExists(path))
                win::RemoveFile(path);
        }
        catch (const glo::Exception_t&)
        {
            // The save stands; a file left behind is only space.
        }
    };
    const std::wstring segments = SegmentsFolder(folder);
    for (const auto& [key, track] : mTracks)
    {
        for (const std::wstring& path : track.DroppedSegmentFiles())
            drop(segments, path);
        // The lists are emptied whatever became of their files, so a file that could not be
        // removed is not tried again at the next save.
        track.ForgetDroppedSegmentFiles();
    }
    for (const std::wstring& path : mDroppedSideFiles)
        drop(ThumbnailFolder(folder), path);
    mDroppedSideFiles.clear();
}

doc::Output_t& operator<<(doc::Output_t& out, const Database_t& database)
{
    return database.write(out);
}

// Fills the tables record by record until the stream runs out, then checks that the file was
// complete. Records go straight into the tables, so after an exception the database can hold part
// of the file.
void Database_t::read(doc::Input_t& in)
{
    const doc::Info_t current = DatabaseInfo();
    const std::uint16_t version = FileDataVersion(in.Info());
    const std::uint16_t newest = FileDataVersion(current);
    // Tested before the version, because the version number of another kind of document means
    // nothing here.
    if (in.Info().DocumentType() != current.DocumentType())
        throw doc::InvalidVersionException_t(__FILE__, __LINE__, version, newest,
                                             L"not a database document");
    if (version > newest)
        throw doc::InvalidVersionException_t(__FILE__, __LINE__, version, newest,
                                             L"the database is newer than this program");
    // An input without a folder, such as one from memory, leaves the remembered folder alone.
    if (!in.Folder().empty())
        mFolder = in.Folder();
    if (version <= gcOldLayoutVersion)
    {
        Import100to143_t(*this).read(in);
        mVolumes.front().AutoLabel(mMaps);
        return;
    }

    // Set by the closing record. The loop ends on a failed read both at a proper end and in a cut
    // file, and this flag tells the two apart.
    bool ended = false;
    bool sawData = false;
    // One record and one input over it for every record: reading a record resets its body,
    // state, positions and encoding.
    bin::record_t record(' ');
    doc::Input_t body(record, in.Info(), in.Folder());
    for (;;)
    {
        in.Stream() >> record;
        if (in.Stream().fail())
            break;
        bool data = true;
        switch (record.Type())
        {
        case 'W':
            ReadWaypoint(body);
            break;
        case 'R':
            ReadRoute(body);
            break;
        case 'T':
            ReadTrack(body);
            break;
        case 'J':
            ReadJnxOverlay(body);
            break;
        case 'k':
            ReadGroundOverlay(body);
            break;
        case 'K':
            ReadKmlOverlay(body);
            break;
        case 'C':
            ReadVisit(body);
            break;
        case 'B':
            ReadBoat(body);
            break;
        case '0':
            ReadRoute0(body);
            break;
        case 'L':
            ReadMap(body);
            break;
        case 'V':
            ReadVolume(body);
            break;
        case 'X':
        {
            std::string text;
            body.Stream() >> text;
            CheckGood(body.Stream());
            ended = text == gcEndOfFile;
            data = false;
            break;
        }
        default:
            // An unknown type is skipped, not refused. The record's length has already carried the
            // stream past its body, so the next record is read as usual.
            data = false;
            break;
        }
        sawData = sawData || data;
    }
    if (!ended)
        throw BadStream_t(__FILE__, __LINE__);
    // Runs after the loop because it needs both the overlays and their ground overlays.
    if (version < gcDrawOrderDataVersion)
        DrawOrdersFromGroundOverlays();
    mVolumes.front().AutoLabel(mMaps);
    // The fail state is expected here, since running out of records is what ended the loop. Only
    // the bad state, or a file with no data record, is an error.
    if (in.Stream().bad() || !sawData)
        throw BadStream_t(__FILE__, __LINE__);
}

// Settles the key in two steps. A key already taken is made unique first; then the type is
// corrected to agree with the geocache data, which can cause a new clash and so calls for a second
// check before the insert.
void Database_t::ReadWaypoint(doc::Input_t& in)
{
    WaypointId_t key(Name_t(), WaypointType_t::UserWaypoint);
    Waypoint_t wpt;
    key.Read(in);
    wpt.Read(in);
    CheckGood(in.Stream());
    mChanges.set(eWaypointTable);
    // A file lists its waypoints in key order: a key after the last one stored is new without
    // a search.
    const auto stored = [this](const WaypointId_t& id)
    {
        return !mWaypoints.empty() && !(std::prev(mWaypoints.end())->first < id) &&
               mWaypoints.find(id) != mWaypoints.end();
    };
    if (stored(key))
        wpt_unique_key(key);
    WaypointType_t::Type_t type = key.Type().Value();
    const bool geocache = wpt.GeocacheData() != nullptr;
    // Old files can disagree about geocaches. Geocache data wins over the stored type, and a
    // waypoint corrected that way skips the other repairs, including the new thumbnail.
    if (FileDataVersion(in.Info()) <= gcWaypointRepairVersion)
    {
        if (geocache && type != WaypointType_t::Geocache)
            type = WaypointType_t::Geocache;
        else
        {
            if (!geocache && type == WaypointType_t::GeotaggedPhoto)
                type = WaypointType_t::UserWaypoint;
            // A read never deletes: the old file goes with the save that stops naming it.
            const std::wstring old = wpt.RefreshThumbnailKeepingFile();
            if (!old.empty())
                mDroppedSideFiles.push_back(old);
            // Modes 3 and 4 become 0 and 1. The record has changed, so it is stamped as modified.
            if (wpt.DisplayMode() == 3 || wpt.DisplayMode() == 4)
            {
                wpt.DisplayMode(wpt.DisplayMode() - 3);
                wpt.UpdateTimeStamp();
            }
        }
    }
    // Applies to files of every version: a geocache without geocache data is stored as a user
    // waypoint.
    if (type == WaypointType_t::Geocache && !geocache)
        type = WaypointType_t::UserWaypoint;
    if (type != key.Type().Value())
        key = WaypointId_t(Name_t(key.Name()), type);
    // The type is part of the key, so the correction can land on an existing one. A geocache Note
    // without data becomes the user waypoint Note, which may be in the table already. Both
    // positions are logged before the assertion, so that the clash can be traced.
    if (stored(key))
    {
        const Waypoint_t& old = mWaypoints.find(key)->second;
        for (const std::wstring& line :
             {L"Waypoint: " + key.Name() + L", Type: " + key.Type().String() +
                  L", already exists in database",
              L"New Waypoint Position: " + SemicirclesText(wpt.Position().Lat()) + L", " +
                  SemicirclesText(wpt.Position().Lon()),
              L"Old Waypoint Position: " + SemicirclesText(old.Position().Lat()) + L", " +
                  SemicirclesText(old.Position().Lon())})
        {
            glo::Blackbox().Add(glo::Utf8(line));
            win::Log(line);
        }
        glo::Assert(false, __FILE__, __LINE__);
    }
    // The end is given as a hint, which fits a file in key order. The key and the waypoint are
    // moved from and must not be used after this.
    mWaypoints.insert(mWaypoints.end(), std::move(key), std::move(wpt));
}

// Makes each via point of the route refer to a stored waypoint and creates the missing ones. A
// created waypoint takes the first point of the via's path or, if the path is empty, the position
// of the via before it. If the first via has neither, it gets the default position.
void Database_t::ResolveVias(Route_t& route)
{
    geo::Position_t running;
    for (auto via = route.via_begin(); via != route.via_end(); ++via)
    {
        auto stored = mWaypoints.find(via->WaypointId());
        if (stored == mWaypoints.end())
        {
            win::Log(L"missing route via waypoint " + via->WaypointId().Name() +
                     L", attempting recovery...");
            const geo::Polyline_t& points = via->Path().Polyline();
            const Waypoint_t wpt(points.empty() ? running : *points.begin(), std::wstring(),
                                 glo::Optional_t<double>(), 0, gcFileWaypointSymbol);
            stored = wpt_insert(via->WaypointId(), wpt);
        }
        running = stored->second.Position();
        // The id is taken from the table, because the insert may have stored the waypoint under a
        // key other than the one asked for.
        via->WaypointId(stored->first);
    }
}

void Database_t::ReadRoute(doc::Input_t& in)
{
    RouteId_t key(Name_t(), false);
    Route_t route;
    key.Read(in);
    route.Read(in);
    CheckGood(in.Stream());
    mChanges.set(eRouteTable);
    if (mRoutes.find(key) != mRoutes.end())
        rte_unique_key(key);
    glo::Assert(mRoutes.find(key) == mRoutes.end(), __FILE__, __LINE__);
    // The vias are settled before the route is stored, so the table and the index get the final
    // waypoint ids. The index is given the stored route, not the local one.
    ResolveVias(route);
    IndexNewRoute(key, mRoutes.insert(key, route).first->second);
}

// A duplicate name is not an error: the track gets a new key and both are kept. JNX and KML
// overlays are handled in the same way.
void Database_t::ReadTrack(doc::Input_t& in)
{
    TrackId_t key(Name_t(), TrackType_t::Type_t{});
    Track_t track;
    key.Read(in);
    track.Read(in);
    CheckGood(in.Stream());
    mChanges.set(eTrackTable);
    if (mTracks.find(key) != mTracks.end())
        trk_unique_key(key);
    glo::Assert(mTracks.find(key) == mTracks.end(), __FILE__, __LINE__);
    mTracks.insert(key, track);
}

void Database_t::ReadJnxOverlay(doc::Input_t& in)
{
    JnxOverlayDataId_t key{Name_t()};
    JnxOverlayData_t data;
    key.Read(in);
    data.Read(in);
    CheckGood(in.Stream());
    mChanges.set(eJnxOverlayTable);
    if (mJnxOverlays.find(key) != mJnxOverlays.end())
        jovl_unique_key(key);
    glo::Assert(mJnxOverlays.find(key) == mJnxOverlays.end(), __FILE__, __LINE__);
    mJnxOverlays.insert(key, data);
}

void Database_t::ReadGroundOverlay(doc::Input_t& in)
{
    KmlGroundOverlayId_t key;
    KmlGroundOverlay_t overlay;
    key.Read(in);
    overlay.Read(in);
    CheckGood(in.Stream());
    mChanges.set(eGroundOverlayTable);
    // A duplicate fails the read and is not renamed, since KML overlays refer to ground overlays
    // by id and a renamed one would not be found.
    if (!mGroundOverlays.insert(key, overlay).second)
        throw BadStream_t(__FILE__, __LINE__);
}

void Database_t::ReadKmlOverlay(doc::Input_t& in)
{
    KmlOverlayDataId_t key{Name_t()};
    KmlOverlayData_t data;
    key.Read(in);
    data.Read(in);
    CheckGood(in.Stream());
    mChanges.set(eKmlOverlayTable);
    if (mKmlOverlays.find(key) != mKmlOverlays.end())
        kovl_unique_key(key);
    glo::Assert(mKmlOverlays.find(key) == mKmlOverlays.end(), __FILE__, __LINE__);
    // All references are checked before the insert, so an overlay with a missing ground overlay
    // leaves neither an entry nor an index line.
    for (const KmlGroundOverlayId_t& gid : data.GroundOverlayIds())
        if (mGroundOverlays.find(gid) == mGroundOverlays.end())
            throw BadStream_t(__FILE__, __LINE__);
    mKmlOverlays.insert(key, data);
    // Leads from a ground overlay back to its KML overlay. It must use the key as it stands after
    // kovl_unique_key, not the one read from the file.
    for (const KmlGroundOverlayId_t& gid : data.GroundOverlayIds())
        mGroundOverlayIndex.emplace(gid, key);
}

void Database_t::ReadVisit(doc::Input_t& in)
{
    std::int64_t key = 0;
    GeocacheVisit_t visit;
    in.Stream() >> key;
    visit.Read(in);
    CheckGood(in.Stream());
    mChanges.set(eGeocacheVisitTable);
    // Visits are known by number alone, so a repeated number has no name to vary and counts as
    // damage.
    if (mVisits.count(key) != 0)
        throw BadStream_t(__FILE__, __LINE__);
    StoreVisit(key, visit);
}

void Database_t::ReadBoat(doc::Input_t& in)
{
    std::int64_t key = 0;
    glo::SmartPtr_t<VehicleIntf_t> boat(new Boat_t());
    in.Stream() >> key;
    boat->Read(in);
    CheckGood(in.Stream());
    mChanges.set(eVehicleTable);
    if (!mVehicles.emplace(key, std::move(boat)).second)
        throw BadStream_t(__FILE__, __LINE__);
}

void Database_t::ReadRoute0(doc::Input_t& in)
{
    Route0_t route0;
    route0.Read(in);
    CheckGood(in.Stream());
    mChanges.set(eRoute0Table);
    // At most one such record is allowed, and its route must have been read before it.
    if (!mRoute0.empty() || mRoutes.find(route0.RouteId()) == mRoutes.end())
        throw BadStream_t(__FILE__, __LINE__);
    mRoute0.push_back(std::move(route0));
}

void Database_t::ReadMap(doc::Input_t& in)
{
    Map_t map(0, std::wstring(), 0, std::wstring(), std::wstring());
    map.Read(in);
    CheckGood(in.Stream());
    mChanges.set(eMapTable);
    if (!mMaps.insert(std::move(map)).second)
        throw BadStream_t(__FILE__, __LINE__);
}

void Database_t::ReadVolume(doc::Input_t& in)
{
    Volume_t volume;
    volume.Read(in);
    CheckGood(in.Stream());
    // Replaces the volume that is there already, so the list keeps its length and the last 'V'
    // record wins. Labels follow at the end of read, when all the maps are known.
    mVolumes.front() = volume;
}

// Each KML overlay takes the first known draw order among its ground overlays, in the order it
// lists them: with unknown, 5 and 7 it becomes 5. If none is known, its own value stays.
void Database_t::DrawOrdersFromGroundOverlays()
{
    for (auto entry = mKmlOverlays.begin(); entry != mKmlOverlays.end(); ++entry)
        for (const KmlGroundOverlayId_t& gid : entry->second.GroundOverlayIds())
        {
            const auto govl = mGroundOverlays.find(gid);
            if (govl != mGroundOverlays.end() && govl->second.DrawOrder().IsKnown())
            {
                mKmlOverlays.Modifiable(entry).DrawOrder(govl->second.DrawOrder().Value());
                break;
            }
        }
}
} // namespace odb
