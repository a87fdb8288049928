#pragma once
// Where a route point finds the position of the waypoint it names.

#include "GEO/geo_Position.h"

namespace odb
{
class WaypointId_t;

class RoutePointPositionIntf_t
{
public:
    virtual ~RoutePointPositionIntf_t() = default;
    virtual const geo::Position_t& Position(const WaypointId_t& key) const = 0;
};
} // namespace odb
