#pragma once
// Sets of record keys of a geographic database, one per kind of listable record.

#include "ODB/overlays/odb_OverlayIds.h"
#include "ODB/routes/odb_RouteId.h"
#include "ODB/tracks/odb_TrackId.h"
#include "ODB/waypoints/odb_WaypointId.h"

#include <set>

namespace ofi
{
using WaypointIds_t = std::set<odb::WaypointId_t>;
using RouteIds_t = std::set<odb::RouteId_t>;
using TrackIds_t = std::set<odb::TrackId_t>;
using KmlOverlayIds_t = std::set<odb::KmlOverlayDataId_t>;
using JnxOverlayIds_t = std::set<odb::JnxOverlayDataId_t>;

struct OdbKeys_t
{
    WaypointIds_t mWaypoints;
    RouteIds_t mRoutes;
    TrackIds_t mTracks;
    KmlOverlayIds_t mKmlOverlays;
    JnxOverlayIds_t mJnxOverlays;
};

// The waypoints a list holds only as via points of its routes; stale until computed.
struct UpdatedWptSet_t
{
    WaypointIds_t mWaypoints;
    bool mStale = true;
};
} // namespace ofi
