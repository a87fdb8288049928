/*
 * Settles name clashes between a received route waypoint and the stored ones, so that the key
 * always ends up naming a stored waypoint the route can refer to.
 */
#include "IOG/iog_SaveRouteWaypoint.h"

namespace iog
{
namespace
{
using T = odb::WaypointType_t;

// Map point to POI.
bool IsMapType(const T& type)
{
    return type.Value() >= T::MapPoint && type.Value() <= T::Poi;
}
} // namespace

void SaveRouteWaypoint(odb::Database_t& database, odb::WaypointId_t& key,
                       const odb::Waypoint_t& waypoint, bool uniquenessGuaranteed)
{
    const auto entry = database.wpt_find(key);
    if (entry == database.wpt_end())
    {
        database.wpt_insert(key, waypoint);
        return;
    }
    // An equal waypoint is reused, so receiving the same route again adds no duplicates.
    if (entry->second.Equals(waypoint))
        return;
    if (uniquenessGuaranteed && !IsMapType(key.Type()))
    {
        const T stored = entry->first.Type();
        if (!IsMapType(stored) || stored.Value() == T::Poi)
            return;
        // Both keys are copies, so the renaming does not work on references into the entry being
        // changed.
        const odb::WaypointId_t storedKey = entry->first;
        odb::WaypointId_t moved = storedKey;
        database.wpt_unique_key(moved);
        database.wpt_change_key(storedKey, moved);
        // The name is free only after the stored waypoint has moved.
        database.wpt_insert(key, waypoint);
        return;
    }
    // The key is changed in place, which is how the caller learns the new name.
    database.wpt_unique_key(key);
    database.wpt_insert(key, waypoint);
}
} // namespace iog
