// Reads one geographic record from arbitrary bytes: the first byte picks the record reader,
// the second the data version (1.44 to 1.82), the rest is the record's body. Nothing may crash,
// hang or allocate more than the input holds.
#include "fuzz_Target.h"

#include "BIN/bin_stringstream.h"
#include "DOC/doc_Input.h"
#include "ODB/core/odb_Links.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/core/odb_String.h"
#include "ODB/geocaches/odb_GeocacheData.h"
#include "ODB/geocaches/odb_GeocacheVisit.h"
#include "ODB/maps/odb_Map.h"
#include "ODB/maps/odb_MapIds.h"
#include "ODB/maps/odb_Volume.h"
#include "ODB/overlays/odb_JnxTile.h"
#include "ODB/overlays/odb_KmlOverlayData.h"
#include "ODB/routes/odb_Maneuver.h"
#include "ODB/routes/odb_Path.h"
#include "ODB/routes/odb_Route.h"
#include "ODB/routes/odb_RouteId.h"
#include "ODB/settings/odb_RoutePreferences.h"
#include "ODB/tracks/odb_Track.h"
#include "ODB/tracks/odb_TrackId.h"
#include "ODB/waypoints/odb_AdventureMetadata.h"
#include "ODB/waypoints/odb_ContactInfo.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"
#include "ODB/workspace/odb_Thumbnail.h"

#include <cstdint>
#include <vector>

namespace
{
constexpr std::uint16_t gcFirstVersion = odb::gcCurrentLayoutDataVersion;
constexpr std::uint16_t gcVersionCount = odb::gcCurrentDataVersion - gcFirstVersion + 1;

template <class T> void ReadOne(doc::Input_t& in, T target)
{
    target.Read(in);
}

using Reader_t = void (*)(doc::Input_t&);

const Reader_t gcReaders[] = {
    [](doc::Input_t& in) { ReadOne(in, odb::String_t()); },
    [](doc::Input_t& in) { ReadOne(in, odb::OptionalString_t()); },
    [](doc::Input_t& in) { ReadOne(in, odb::Name_t()); },
    [](doc::Input_t& in) { ReadOne(in, odb::Links_t()); },
    [](doc::Input_t& in) { ReadOne(in, odb::ContactInfo_t()); },
    [](doc::Input_t& in)
    { ReadOne(in, odb::WaypointId_t(odb::Name_t(), odb::WaypointType_t::UserWaypoint)); },
    [](doc::Input_t& in) { ReadOne(in, odb::RouteId_t()); },
    [](doc::Input_t& in)
    { ReadOne(in, odb::TrackId_t(odb::Name_t(), odb::TrackType_t::UserTrack)); },
    [](doc::Input_t& in) { ReadOne(in, odb::Path_t()); },
    [](doc::Input_t& in) { ReadOne(in, odb::Maneuver_t()); },
    [](doc::Input_t& in) { ReadOne(in, odb::MapIds_t()); },
    [](doc::Input_t& in) { ReadOne(in, odb::RoutePreferences_t()); },
    [](doc::Input_t& in) { ReadOne(in, odb::Map_t(0, L"", 0, L"", L"")); },
    [](doc::Input_t& in) { ReadOne(in, odb::Volume_t()); },
    [](doc::Input_t& in)
    {
        // Inside the waypoint record, whose texts are UTF-8.
        in.Stream().encodingg(win::Utf8Encoding());
        ReadOne(in, odb::AdventureMetadata_t());
    },
    // A memory document: thumbnails come embedded.
    [](doc::Input_t& in) { ReadOne(in, odb::Waypoint_t()); },
    [](doc::Input_t& in)
    {
        in.Stream().encodingg(win::Utf8Encoding());
        ReadOne(in, odb::Thumbnail_t());
    },
    [](doc::Input_t& in) { ReadOne(in, odb::GeocacheVisit_t()); },
    // Logs inline, as in a memory document.
    [](doc::Input_t& in) { ReadOne(in, odb::GeocacheData_t()); },
    [](doc::Input_t& in)
    {
        odb::GeocacheData_t::Logs_t logs;
        odb::GeocacheData_t::TravelBugs_t bugs;
        odb::GeocacheData_t::ReadLogs(in, logs, bugs);
    },
    [](doc::Input_t& in) { ReadOne(in, odb::Trackpoint_t()); },
    [](doc::Input_t& in) { ReadOne(in, odb::TrackLine_t()); },
    [](doc::Input_t& in) { ReadOne(in, odb::DeviceTrackStats_t()); },
    // Points inline, as in a memory document.
    [](doc::Input_t& in) { ReadOne(in, odb::Track_t()); },
    [](doc::Input_t& in)
    {
        // A segment file: its points take their positions from a line of 150.
        odb::TrackLine_t line;
        line.push_back(odb::TrackLineSegment_t());
        line.mSegments.back().CreatePointBlock();
        for (std::int32_t i = 0; i < 150; ++i)
            line.mSegments.back().mBlocks.back().mPolyline.push_back(
                geo::Position_t(geo::Semicircle_t(i), geo::Semicircle_t(i)));
        odb::Track_t::Chunks_t chunks;
        odb::ReadSegments(in, line, chunks);
    },
    // Via points, nodes, paths, preferences and the named road; the schedule runs after.
    [](doc::Input_t& in) { ReadOne(in, odb::Route_t()); },
    [](doc::Input_t& in) { ReadOne(in, odb::RouteWaypoint_t()); },
    [](doc::Input_t& in) { ReadOne(in, odb::RouteNode_t()); },
    [](doc::Input_t& in) { ReadOne(in, odb::RouteTrail_t()); },
    // The overlay records: 'k' and 'K' bodies, the JNX overlay and its tile.
    [](doc::Input_t& in) { ReadOne(in, odb::KmlGroundOverlay_t()); },
    [](doc::Input_t& in) { ReadOne(in, odb::KmlOverlayData_t()); },
    [](doc::Input_t& in) { ReadOne(in, odb::JnxOverlayData_t()); },
    [](doc::Input_t& in) { ReadOne(in, odb::JnxTile_t()); },
};
constexpr std::size_t gcReaderCount = sizeof gcReaders / sizeof gcReaders[0];
} // namespace

KELVANE_FUZZ_TARGET(OdbRecords, data, size)
{
    if (size < 2)
        return 0;
    const auto version = static_cast<std::uint16_t>(gcFirstVersion + data[1] % gcVersionCount);
    const doc::Info_t info(doc::DocumentType("VtRc"),
                           doc::ApplicationDataVersion_t(doc::Version_t(version)),
                           doc::AppBuildInfo_t(doc::Version_t(100), L"", L"", L""),
                           doc::AppName_t(L"Kelvane"), doc::Version_t(102));
    bin::stringstream body(std::vector<unsigned char>(data + 2, data + size));
    doc::Input_t in(body, info, L"");
    gcReaders[data[0] % gcReaderCount](in);
    return 0;
}
