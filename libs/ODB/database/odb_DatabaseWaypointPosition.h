#pragma once
// The positions of the waypoints of one database, for route points.

#include "ODB/routes/odb_RoutePointPositionIntf.h"

namespace odb
{
class Database_t;

class DatabaseWaypointPosition_t : public RoutePointPositionIntf_t
{
public:
    explicit DatabaseWaypointPosition_t(const Database_t& database) : mDatabase(database) {}

    // Throws odb::KeyNotFound_t for a key the database does not hold.
    const geo::Position_t& Position(const WaypointId_t& key) const override;

private:
    const Database_t& mDatabase;
};
} // namespace odb
