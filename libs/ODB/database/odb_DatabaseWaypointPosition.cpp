/*
 * Answers a route point's request for a position by looking its waypoint key up in the database on
 * every call, with nothing cached here.
 */
#include "ODB/database/odb_DatabaseWaypointPosition.h"

#include "ODB/database/odb_Database.h"

namespace odb
{
const geo::Position_t& DatabaseWaypointPosition_t::Position(const WaypointId_t& key) const
{
    const auto entry = mDatabase.wpt_find(key);
    if (entry == mDatabase.wpt_end())
        throw KeyNotFound_t(key.String(), __FILE__, __LINE__);
    return entry->second.Position();
}
} // namespace odb
