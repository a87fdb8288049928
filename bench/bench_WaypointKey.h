// The key of a benchmark database's n-th user waypoint, named "W<n>".
#pragma once

#include "ODB/waypoints/odb_WaypointId.h"

#include <string>

namespace bench
{
inline odb::WaypointId_t Key(int n)
{
    return odb::WaypointId_t(odb::Name_t(L"W" + std::to_wstring(n)),
                             odb::WaypointType_t::UserWaypoint);
}
} // namespace bench
