#pragma once
// The records of the points of a GPX 1.1 file mapped while the file is parsed
// (gpxex_PointStream.h), each kind in document order: the top-level waypoints, the route
// points of each rte and the track points of each trkseg. A mapping that throws ends the
// records there: its error is raised where the tree's read would have raised it, once the
// records before it are stored.

#include "GPXEX/gpxex_Document.h"

#include "ODB/tracks/odb_Trackpoint.h"

#include <deque>
#include <exception>
#include <memory>

namespace gpxx3
{
class RoutePointExtension_t;
} // namespace gpxx3

namespace trpx1
{
class ViaPointExtension_t;
} // namespace trpx1

namespace vptmx1
{
class ViaPointTransportationModeExtension_t;
} // namespace vptmx1

namespace gpxex
{
// What one rtept gives its route before the database is asked: its waypoint (OdbWaypoint)
// and the extensions that ReadRoute reads, found (FindExtension) but not yet applied.
struct RoutePointRecord_t
{
    explicit RoutePointRecord_t(WaypointRecord_t waypoint);
    RoutePointRecord_t(RoutePointRecord_t&&) noexcept;
    RoutePointRecord_t& operator=(RoutePointRecord_t&&) noexcept;
    ~RoutePointRecord_t();

    WaypointRecord_t waypoint;
    // Whether the rtept has extensions at all.
    bool extensions = false;
    std::unique_ptr<gpxx3::RoutePointExtension_t> routePoint;
    std::unique_ptr<trpx1::ViaPointExtension_t> viaPoint;
    bool shapingPoint = false;
    std::unique_ptr<vptmx1::ViaPointTransportationModeExtension_t> transportationMode;
};

// The records of one sequence, and what mapping the element after the last of them threw.
template <class Record_t> struct Streamed_t
{
    std::deque<Record_t> records;
    std::exception_ptr error;
};
using StreamedWaypoints_t = Streamed_t<WaypointRecord_t>;
using StreamedRoute_t = Streamed_t<RoutePointRecord_t>;
using StreamedSegment_t = Streamed_t<odb::Trackpoint_t>;

// By trkseg. (Deques: their records never move once read.)
using StreamedTrack_t = std::deque<StreamedSegment_t>;

struct StreamedRecords_t
{
    StreamedWaypoints_t waypoints;
    // By rte.
    std::deque<StreamedRoute_t> routes;
    // By trk.
    std::deque<StreamedTrack_t> tracks;
};

// Gives each record in order to store, which returns false to stop there, and frees it once
// stored; then throws the sequence's error. False when stopped.
template <class Record_t, class Store_t>
bool StoreEach(Streamed_t<Record_t>& streamed, const Store_t& store)
{
    for (; !streamed.records.empty(); streamed.records.pop_front())
        if (!store(streamed.records.front()))
            return false;
    if (streamed.error)
        std::rethrow_exception(streamed.error);
    return true;
}
} // namespace gpxex
