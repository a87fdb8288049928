#pragma once
// A point of a route's chain: a via point or a route node. Each carries the leg path that
// leaves it towards the next route point.

#include "GEO/geo_Position.h"
#include "GLO/glo_TimeSpan.h"
#include "ODB/routes/odb_Maneuver.h"
#include "ODB/routes/odb_Path.h"

#include <string>

namespace odb
{
class RouteNode_t;
class RouteWaypoint_t;
class RoutePointPositionIntf_t;

class RoutePointIntf_t
{
public:
    virtual ~RoutePointIntf_t() = default;

    virtual bool IsRouteNode() const = 0;
    // Each halts (glo::Assert) when asked of the other kind.
    virtual const RouteNode_t& RouteNode() const = 0;
    virtual const RouteWaypoint_t& RouteWaypoint() const = 0;
    virtual Maneuver_t Maneuver() const = 0;
    virtual const Path_t& Path() const = 0;
    virtual void Path(const Path_t& path) = 0;
    // A via point asks the resolver for its waypoint's position (which may throw); a node
    // answers its own.
    virtual geo::Position_t Position(const RoutePointPositionIntf_t& resolver) const = 0;
    // The time of the leg arriving here: a via point's when known, else 0.
    virtual glo::TimeSpan_t TravelTime() const = 0;
    virtual std::wstring TurnDirections() const = 0;
    // Writes the point to the debug log.
    virtual void DebugPrint() const = 0;

protected:
    RoutePointIntf_t() = default;
    RoutePointIntf_t(const RoutePointIntf_t&) = default;
    RoutePointIntf_t& operator=(const RoutePointIntf_t&) = default;
};

// "Lat: " and the latitude, "\tLon: " and the longitude in semicircles, and a line end: the
// positions of the debug dumps.
std::wstring DebugPositionText(const geo::Position_t& position);
} // namespace odb
