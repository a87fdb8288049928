/*
 * Finds a via's position by its id in the inherited map, without ever inserting a missing entry.
 */
#include "ART/art_RouteWaypoints.h"

#include "ODB/core/odb_Key.h"

namespace art
{
const geo::Position_t& RouteWaypoints_t::Position(const odb::WaypointId_t& id) const
{
    const auto found = find(id);
    if (found == end())
        throw odb::KeyNotFound_t(id.String(), __FILE__, __LINE__);
    return found->second.Position();
}
} // namespace art
