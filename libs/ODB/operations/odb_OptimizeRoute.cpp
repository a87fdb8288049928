/*
 * Rebuilds a stored route by a greedy nearest-neighbour walk and writes it back under its key.
 * Positions come from the database's waypoints; the vias not yet visited shrink by one per round
 * while the ordered list grows, and the new legs are then built from neighbouring pairs of that
 * list.
 */
#include "ODB/operations/odb_OptimizeRoute.h"

#include "GEO/geo_Line.h"
#include "GEO/geo_Vector.h"
#include "ODB/database/odb_Database.h"
#include "ODB/database/odb_DatabaseWaypointPosition.h"

#include <iterator>
#include <list>
#include <vector>

namespace odb
{
namespace
{
bool SameWaypointName(const WaypointId_t& a, const WaypointId_t& b)
{
    return !(a < b) && !(b < a);
}
} // namespace

void OptimizeRoute(RouteId_t key, Database_t& database, bool keepEnd)
{
    const auto entry = database.rte_find(key);
    if (entry == database.rte_end())
        throw KeyNotFound_t(key.String(), __FILE__, __LINE__);
    // A copy that stays untouched to the end: start and last refer into it while a second copy is
    // cleared and refilled.
    const Route_t old(entry->second);
    const DatabaseWaypointPosition_t positions(database);

    const RouteWaypoint_t& start = old.via_front();
    std::vector<RouteWaypoint_t> ordered{start};
    std::list<RouteWaypoint_t> remaining;
    auto last = old.via_end();
    --last;
    // The first via matches its own name here, so it is not queued again after seeding the ordered
    // list.
    for (auto via = old.via_begin(); via != old.via_end(); ++via)
        if (!(keepEnd && via == last) && !SameWaypointName(via->WaypointId(), start.WaypointId()))
            remaining.push_back(*via);

    geo::Position_t current = positions.Position(start.WaypointId());
    while (!remaining.empty())
    {
        auto nearest = remaining.begin();
        double best = 0.0;
        for (auto candidate = remaining.begin(); candidate != remaining.end(); ++candidate)
        {
            const double distance =
                geo::Vector_t(geo::Line_t(current, positions.Position(candidate->WaypointId())))
                    .Distance();
            // The first candidate is taken unconditionally, so the initial 0.0 is never compared;
            // the strict less-than keeps the earlier via on a tie.
            if (candidate == remaining.begin() || distance < best)
            {
                nearest = candidate;
                best = distance;
            }
        }
        current = positions.Position(nearest->WaypointId());
        ordered.push_back(*nearest);
        remaining.erase(nearest);
    }
    if (keepEnd)
        ordered.push_back(*last);

    Route_t route(old);
    route.clear();
    route.push_back(ordered.front(), Path_t());
    for (auto via = std::next(ordered.begin()); via != ordered.end(); ++via)
        route.push_back(*via, Path_t(std::prev(via)->WaypointId(), via->WaypointId(), database));
    // A via from mid-route can end up last, where no leg follows it.
    Route_t::via_iterator end = route.via_end();
    --end;
    end->ViaType(RouteWaypoint_t::ViaPoint);
    end->Path(Path_t());
    route.UpdateRouteStats();
    database.rte_update(key, route);
}
} // namespace odb
