#pragma once
// A GPX 1.1 document held as its bound tree (gpx11::gpxType). A document built from a tree
// is for reading: SendToDatabase adds its records to a database (every top-level waypoint,
// then the routes, then the tracks, then the sailing-race starting lines), as often as
// asked. A document built for writing gets its tree from GetFromDatabase, which is then
// written with WriteFile.
//
// The records themselves pass through the per-record mappings below. GetFromDatabase,
// SendToDatabase and WriteFile throw Exception_t (gcOutOfMemoryMessage) when the XML runtime
// runs out of memory.

#include "GPXEX/gpxex_Constants.h"
#include "GPXEX/gpxex_Document.h"
#include "GPXEX/gpxex_StreamedRecords.h"
#include "XML/xml_Lib.h"
#include "XML/xml_XercesFwd.h"

#include "GLO/glo_AutoPtr.h"
#include "ODB/routes/odb_Route.h"
#include "ODB/routes/odb_RouteId.h"
#include "ODB/tracks/odb_Track.h"
#include "ODB/tracks/odb_TrackId.h"
#include "ODB/waypoints/odb_WaypointId.h"

#include <iosfwd>
#include <map>
#include <memory>
#include <vector>

namespace gpx11
{
class gpxType;
class rteType;
class trkType;
class wptType;
} // namespace gpx11

namespace gpxtrkx
{
class TrackStatsExtension_t;
} // namespace gpxtrkx

namespace odb
{
class Track_t;
class Trackpoint_t;
class Waypoint_t;
} // namespace odb

namespace gpxex
{
class Document11_t : public Document_t
{
public:
    // Extension elements to add to the extensions of the record of that id, each the root of
    // its DOM document. The document object owns the DOM documents: the extension writers
    // take out and release the ones they use, the destructor releases the rest.
    using WaypointDocuments_t = std::multimap<odb::WaypointId_t, xercesc::DOMDocument*>;
    using RouteDocuments_t = std::multimap<odb::RouteId_t, xercesc::DOMDocument*>;
    using TrackDocuments_t = std::multimap<odb::TrackId_t, xercesc::DOMDocument*>;

    // Where a tree for writing holds the track points: in its trkseg, or only in the database
    // (which must then stay as it is until WriteFile), WriteFile writing them in their place
    // as it goes, so that no tree or DOM of all points is built.
    enum class WrittenPoints_t
    {
        InTree,
        Streamed
    };

    // For writing: no tree until GetFromDatabase.
    explicit Document11_t(WriteExtensionMode_t mode,
                          WrittenPoints_t points = WrittenPoints_t::InTree);
    Document11_t(const WaypointDocuments_t& waypointDocuments,
                 const RouteDocuments_t& routeDocuments, const TrackDocuments_t& trackDocuments,
                 WriteExtensionMode_t mode, WrittenPoints_t points = WrittenPoints_t::InTree);
    // For reading: takes the tree out of the holder, which is left empty; mode Both.
    explicit Document11_t(glo::AutoPtr<gpx11::gpxType>& tree);
    // The same for a tree without the points of its wpt, rte and trkseg: their records, read
    // apart (gpxex_PointStream.h), stand for them. The first SendToDatabase frees each record
    // once it has stored it, so that no record is held twice: such a document (the factory's
    // reads into a database make one) is sent once; a second SendToDatabase halts.
    Document11_t(glo::AutoPtr<gpx11::gpxType>& tree, StreamedRecords_t records);
    ~Document11_t() override;

    // A new tree: creator, metadata (the maker's link, the database's bounds when it has
    // extents, the time), then the user waypoints, the routes and the tracks in key order.
    // The extensions of the tree share one document (SharedExtensionsDocument_t).
    void GetFromDatabase(const odb::Database_t& database,
                         const thr::CancelRequested_t& cancel) override;
    void SendToDatabase(odb::Database_t& database,
                        const thr::CancelRequested_t& cancel) const override;
    // UTF-8.
    win::StringEncoding_t Encoding() const override;

    // The tree; halts when the document has none.
    gpx11::gpxType& Gpx() const;
    WriteExtensionMode_t Mode() const { return mMode; }

    // Serializes the tree as UTF-8, indented, with the GPX 1.1 namespace as the default
    // namespace and its published schema location; halts without a tree.
    void WriteFile(std::ostream& stream) const;

    // Reads one top-level wpt into the database: its record (OdbWaypoint,
    // OdbWaypointExtensions) stored as below. Throws glo::OutOfRange_t for a latitude outside
    // -90 to 90 or an Expiration before 1970.
    void ReadUserWaypoint(const gpx11::wptType& wpt, odb::Database_t& database) const;
    // Stores the record of a top-level wpt (SaveWaypointToDB). A photo or video waypoint takes
    // display mode 3 and its thumbnail; a geocache without geocache data becomes a user
    // waypoint.
    void ReadUserWaypoint(WaypointRecord_t record, odb::Database_t& database) const;
    // The key and waypoint of the wpt's GPX 1.1 fields; a time before 1970 is skipped.
    WaypointRecord_t OdbWaypoint(const gpx11::wptType& wpt) const;
    // Completes the record from the first readable "cache" (the key becomes a geocache) with
    // its "opencaching", then from the first readable waypoint extension: v1, else v3, else
    // v2. Throws glo::OutOfRange_t for a logged latitude outside -90 to 90.
    void OdbWaypointExtensions(WaypointRecord_t& record, const gpx11::wptType& wpt) const;

    // Position, altitude, time (a time before 1970 after its zone is dropped) and the sensor
    // values of the first of the v1, v3 and v2 point extensions, with pressures, acceleration
    // samples (the first of equal offsets) and power.
    static odb::Trackpoint_t OdbTrackPt(const gpx11::wptType& trkpt);

    // A new wpt of a record; throws glo::OutOfRange_t for a symbol without a GPX name.
    std::unique_ptr<gpx11::wptType> GpxWaypoint(const WaypointRecord_t& record) const;
    // Sets the wpt's extensions: the waypoint extensions of the write mode, the creation
    // time, then the documents held for the record's key (taken out of the table). Leaves
    // the wpt without extensions when there is none.
    void GpxWaypointExtensions(const WaypointRecord_t& record, gpx11::wptType& wpt);

    // Reads one rte into the database: its rtept as via and shaping points (stored through
    // ReadRouteWaypoint), the route nodes and leg shapes of their "rpt" points, times, stop
    // durations, named road, colour and profile. An rte without rtept stores nothing.
    // Throws glo::OutOfRange_t for a via-point time before 1970 and for a coordinate of an
    // "rpt" that is no position.
    void ReadRoute(const gpx11::rteType& rte, odb::Database_t& database) const;
    // Stores the waypoint of one rtept, or reuses the stored one of that name at exactly that
    // position, with the map ids of its "Subclass"; a new one is a map point shown by its
    // symbol only. Returns the entry that stands for it.
    odb::Database_t::wpt_const_iterator ReadRouteWaypoint(const gpx11::wptType& rtept,
                                                          odb::Database_t& database) const;
    // What the rtept gives its route before the database is asked: its waypoint (OdbWaypoint)
    // and its route point, trip and transportation mode extensions.
    RoutePointRecord_t OdbRoutePoint(const gpx11::wptType& rtept) const;
    // Auto-named (empty name) when the v2 "IsAutoNamed", else the v3 one, says so or the rte
    // has no name.
    odb::RouteId_t OdbRouteId(const gpx11::rteType& rte) const;

    // Fills name, desc, link and one rtept per via point of a stored route.
    void GpxRoute(const odb::RouteId_t& key, const odb::Route_t& route,
                  const odb::Database_t& database, gpx11::rteType& rte) const;
    // Sets the rte's extensions: RouteExtension, the Trip's transportation mode when the
    // profile has a name, then the documents held for the key (taken out of the table).
    void GpxRouteExtensions(const odb::RouteId_t& key, const odb::Route_t& route,
                            gpx11::rteType& rte);
    // The rtept of one via point of the route stored under the key (halts for a route the
    // database does not hold), with its route nodes and their leg shapes as "rpt" points.
    // Throws glo::OutOfRange_t for a symbol without a GPX name.
    std::unique_ptr<gpx11::wptType> GpxRouteWaypoint(const odb::RouteId_t& key,
                                                     const odb::Route_t& route,
                                                     const odb::Route_t::Segment_t& segment,
                                                     const odb::Database_t& database) const;

protected:
    void SendToDatabaseImpl(odb::Database_t& database,
                            const thr::CancelRequested_t& cancel) const override;

private:
    void GetFromDatabaseImpl(const odb::Database_t& database, const thr::CancelRequested_t& cancel);

    // The waypoints, routes and tracks of the tree, or of the records read apart, which are
    // freed as they are stored; false when cancelled.
    bool ReadRecords(odb::Database_t& database, const thr::CancelRequested_t& cancel) const;

    // The route of the rtept of the tree, or of its records read apart (freed as stored).
    void ReadRoute(const gpx11::rteType& rte, StreamedRoute_t* streamed,
                   odb::Database_t& database) const;
    // ReadRouteWaypoint of the record.
    odb::Database_t::wpt_const_iterator ReadRouteWaypoint(const RoutePointRecord_t& point,
                                                          odb::Database_t& database) const;

    // The track segments as tracks, by the "SegmentHandling" setting: one track (0, and any
    // value it does not know), one per segment (1), or one that keeps the segments (2). The
    // points are the streamed ones of the trk when there are (freed as stored), else the
    // tree's.
    void ReadTrack(const gpx11::trkType& trk, StreamedTrack_t* streamed,
                   odb::Database_t& database) const;
    // Stores the points, when there are any, as a user track with the trk's name (else
    // "Track"), made unique, its description as notes, its link addresses, its colour (an
    // unknown name reads as White) and device statistics.
    void ProcessTrack(odb::Database_t& database, const gpx11::trkType& trk,
                      odb::Track_t track) const;
    // Every value present in the extension, the others unset; set also when none is present.
    void OdbTrackStatsExtensions(odb::Track_t& track,
                                 const gpxtrkx::TrackStatsExtension_t& statistics) const;

    // Fills name, desc, link and the trkseg of the last trk of the tree: one per segment with
    // setting 2 (none for a track without points), else one; their points are noted as
    // pending instead when they are streamed.
    void GpxTrack(const odb::TrackId_t& key, const odb::Track_t& track, gpx11::trkType& trk);
    // The serialized trkpt of the pending segment's points, as the whole document's serializer
    // writes them: one after the other, each on a line of its own indented for a trkseg.
    void WritePendingPoints(std::size_t index, std::ostream& out) const;
    // Puts the points' marker (gpxex_PointsFormatTarget.h) into each trkseg of the document
    // made of the tree whose points are pending.
    void MarkPendingSegments(xercesc::DOMDocument& dom) const;
    // Sets the trk's extensions: the colour when it is in the table, the device statistics,
    // then the documents held for the key (taken out of the table); none when there is none.
    void GpxTrackExtensions(const odb::TrackId_t& key, const odb::Track_t& track,
                            gpx11::trkType& trk);
    // Sets the trkpt's extensions: the point extensions of the write mode, pressure,
    // acceleration samples and power; none when there is none.
    void GpxTrackPointExtensions(const odb::Trackpoint_t& point, gpx11::wptType& trkpt) const;

    xml::Lib_t mLib;
    glo::AutoPtr<gpx11::gpxType> mGpx;
    // The records of the points read apart, until SendToDatabase takes them; null when the
    // tree holds the points.
    mutable std::unique_ptr<StreamedRecords_t> mStreamed;
    const bool mPointsStreamed = false;
    win::StringEncoding_t mEncoding;
    WaypointDocuments_t mWaypointDocuments;
    RouteDocuments_t mRouteDocuments;
    TrackDocuments_t mTrackDocuments;
    WriteExtensionMode_t mMode;
    WrittenPoints_t mWrittenPoints = WrittenPoints_t::InTree;
    // The points of a trkseg written by WriteFile: count from first, into the trkseg-th trkseg
    // of the trk-th trk.
    struct PendingSegment_t
    {
        std::size_t trk;
        std::size_t trkseg;
        odb::Track_t::const_iterator first;
        std::size_t count;
    };
    std::vector<PendingSegment_t> mPendingSegments;
    // The copy of the database with the sailing races encoded, when the points come from it.
    std::unique_ptr<odb::Database_t> mRaces;
};
} // namespace gpxex
