// The questions of odb_RouteUtilities.h that read a database: the positions of the route's
// via points come from the database's waypoints.

#include "ODB/routes/odb_RouteUtilities.h"

#include "GEO/geo_GreatCircle.h"
#include "ODB/database/odb_Database.h"
#include "ODB/database/odb_DatabaseWaypointPosition.h"

#include <cmath>
#include <limits>
#include <vector>

namespace odb
{
namespace
{
// Every route point with its position.
struct Located_t
{
    // Points into the route given to LocatedPoints, so it is usable only as long as that route
    // exists and keeps its points.
    Route_t::const_iterator point;
    geo::Position_t position;
};

// Looks the positions up once, so that the leg walks below can use both ends of a leg without
// asking the database again. A waypoint key the database lacks makes the resolver throw
// odb::KeyNotFound_t.
std::vector<Located_t> LocatedPoints(const Route_t& route, const Database_t& database)
{
    const DatabaseWaypointPosition_t resolver(database);
    std::vector<Located_t> points;
    for (auto it = route.begin(); !it.Equals(route.end()); ++it)
        points.push_back({it, it->Position(resolver)});
    return points;
}

// The leg of point i: to the next point, or to itself for the last.
geo::Line_t Leg(const std::vector<Located_t>& points, std::size_t i)
{
    // Three points give the legs 0-1, 1-2 and 2-2. The last has no length, and it keeps the index
    // in range for a route of a single point too.
    const std::size_t next = i + 1 < points.size() ? i + 1 : i;
    return geo::Line_t(points[i].position, points[next].position);
}

struct Projection_t
{
    double distance = 0;
    geo::Line_t::Relation_t relation = geo::Line_t::Before;
};

// The foot of the projection is dropped. The callers take the absolute value of the distance, and
// they use it only when the relation is Within.
Projection_t Project(const geo::Line_t& leg, const geo::Position_t& position)
{
    Projection_t projection;
    geo::Position_t foot;
    leg.Project(position, projection.distance, foot, projection.relation);
    return projection;
}

// Starts as a box of no size at the centre and grows by the radius. It also covers corners outside
// the circle, so it serves to rule paths out, not to prove that they are near.
geo::Box_t QueryBox(const geo::Circle_t& circle)
{
    geo::Box_t box(circle.Centre(), circle.Centre());
    box.Expand(circle.Radius(), circle.Radius());
    return box;
}

// The nearest point of the leg paths of [first, last) to the centre, then the route's end:
// the last via point within the radius and nearer still. Iterates route points or via points.
template <class It>
bool ProjectOnPaths(const geo::Circle_t& circle, const Database_t& database, const Route_t& route,
                    It first, const It& last, const It& lastPoint, geo::Position_t& position,
                    It& found, geo::Polyline_t::const_iterator& where)
{
    // Without via points there is no last segment to read further down; the output arguments stay
    // as the caller set them.
    if (route.via_size() == 0)
        return false;
    // The end iterator stands for nothing found, and the return value is derived from it.
    found = last;
    const geo::Box_t query = QueryBox(circle);
    double best = std::numeric_limits<double>::max();
    for (; !(first == last); ++first)
    {
        const Path_t& path = first->Path();
        // A cheap test first: the polyline is projected on only when its box meets the query box.
        if (!path.Box().Overlaps(query))
            continue;
        geo::Position_t projected;
        geo::Polyline_t::const_iterator segment;
        double distance = 0;
        if (path.Polyline().ProjectedPosition(circle.Centre(), projected, segment, distance) &&
            distance < best && segment != path.Polyline().end())
        {
            best = distance;
            found = first;
            where = segment;
            position = projected;
        }
    }
    // The end is looked up even when a leg was found, so a last via point missing from the
    // database throws odb::KeyNotFound_t in either case.
    const geo::Position_t end =
        DatabaseWaypointPosition_t(database).Position(route.Segments().back().via.WaypointId());
    const double distance = geo::Distance(end, circle.Centre());
    // The factor turns the radius from semicircles into metres, the unit of the distance. The
    // comparison is strict, so when the end is exactly as far away as the best leg, the leg and
    // its segment stay.
    if (distance < best && distance < circle.Radius().Value() * geo::gcMetresPerSemicircle)
    {
        // For the route's end, where is the end iterator of a polyline, so callers must check it
        // before they dereference it.
        found = lastPoint;
        where = lastPoint->Path().Polyline().end();
        position = end;
    }
    return !(found == last);
}
} // namespace

// Measures against the straight lines between route points, not the stored paths. The result is
// the via point that precedes the best line, or via_end when the position projects within none of
// them.
Route_t::const_via_iterator ClosestLeg(const geo::Position_t& position, const Database_t& database,
                                       const Route_t& route)
{
    const std::vector<Located_t> points = LocatedPoints(route, database);
    const Located_t* best = nullptr;
    double bestDistance = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const Projection_t projection = Project(Leg(points, i), position);
        const double distance = std::fabs(projection.distance);
        // On a tie the later leg wins: with distances of 50, 20 and 20 the third is taken.
        if (projection.relation == geo::Line_t::Within && (!best || distance <= bestDistance))
        {
            best = &points[i];
            bestDistance = distance;
        }
    }
    // The iterator comes from the route itself, so it outlives the local vector.
    return best ? Route_t::PreceedingVia(best->point) : route.via_end();
}

// A leg counts with its perpendicular distance when the position projects within it, else with the
// distance to its nearer end. An empty route gives 0.
double DistanceToClosestLeg(const geo::Position_t& position, const Database_t& database,
                            const Route_t& route)
{
    const std::vector<Located_t> points = LocatedPoints(route, database);
    double best = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const geo::Line_t leg = Leg(points, i);
        const Projection_t projection = Project(leg, position);
        if (projection.relation == geo::Line_t::Within)
        {
            const double distance = std::fabs(projection.distance);
            // Index 0 seeds the minimum; without that test the initial 0 would beat every real
            // distance.
            if (i == 0 || distance <= best)
                best = distance;
        }
        else
        {
            // Beyond the ends of the leg, a position 300 m from the start and 120 m from the end
            // counts as 120 m.
            const double distance =
                std::min(geo::Distance(position, leg.Start()), geo::Distance(position, leg.End()));
            if (i == 0 || distance < best)
                best = distance;
        }
    }
    return best;
}

bool ProjectedPosition(const geo::Circle_t& circle, const Database_t& database,
                       const Route_t& route, geo::Position_t& position,
                       Route_t::const_iterator& point, geo::Polyline_t::const_iterator& where)
{
    Route_t::const_iterator lastPoint = route.end();
    --lastPoint;
    return ProjectOnPaths(circle, database, route, route.begin(), route.end(), lastPoint, position,
                          point, where);
}

// Walks via points instead of route points, so the path projected on is the one each via point
// holds, and the result is a via iterator.
bool ProjectedViaPosition(const geo::Circle_t& circle, const Database_t& database,
                          const Route_t& route, geo::Position_t& position,
                          Route_t::const_via_iterator& via, geo::Polyline_t::const_iterator& where)
{
    Route_t::const_via_iterator lastVia = route.via_end();
    // The end of an empty sequence must not be decremented. An empty route passes via_end on, and
    // ProjectOnPaths returns false before using it.
    if (route.via_size() != 0)
        --lastVia;
    return ProjectOnPaths(circle, database, route, route.via_begin(), route.via_end(), lastVia,
                          position, via, where);
}

namespace
{
// The route point of ProjectedPosition.
bool ProjectedPoint(const geo::Circle_t& circle, const Database_t& database, const Route_t& route,
                    Route_t::const_iterator& found)
{
    geo::Position_t position;
    geo::Polyline_t::const_iterator where;
    return ProjectedPosition(circle, database, route, position, found, where);
}
} // namespace

// Finds the leg nearest to the centre first and then picks the nearer of its two ends. A point of
// another leg is not considered, even if it lies closer.
Route_t::const_iterator ClosestPoint(const geo::Circle_t& circle, const Database_t& database,
                                     const Route_t& route)
{
    Route_t::const_iterator found = route.end();
    if (!ProjectedPoint(circle, database, route, found))
        return route.end();
    Route_t::const_iterator next = found;
    ++next;
    // The last route point has no successor to compare with.
    if (next.IsEnd())
        return found;
    const DatabaseWaypointPosition_t resolver(database);
    const double toFound = geo::Distance(circle.Centre(), found->Position(resolver));
    const double toNext = geo::Distance(circle.Centre(), next->Position(resolver));
    // With 80 m to the found point and 30 m to the next, the next is returned; a tie keeps the
    // found one.
    return toNext < toFound ? next : found;
}

Route_t::const_via_iterator ClosestViaPoint(const geo::Circle_t& circle, const Database_t& database,
                                            const Route_t& route)
{
    Route_t::const_iterator found = route.end();
    if (!ProjectedPoint(circle, database, route, found))
        return route.via_end();
    // The search ran over route points, so its result may lie between two via points. Stepping
    // back to the preceding one gives the pair to compare by direct distance, not by length along
    // the path.
    const Route_t::const_via_iterator via = Route_t::PreceedingVia(found);
    Route_t::const_via_iterator next = via;
    ++next;
    if (next == route.via_end())
        return via;
    const DatabaseWaypointPosition_t resolver(database);
    const double toVia = geo::Distance(circle.Centre(), via->Position(resolver));
    const double toNext = geo::Distance(circle.Centre(), next->Position(resolver));
    return toNext < toVia ? next : via;
}

geo::Line_t StraightLine(const Database_t& database, const Route_t& route)
{
    // An empty route yields a line of no length at the default position, as front and back need at
    // least one segment.
    if (route.via_size() == 0)
        return geo::Line_t(geo::Position_t(), geo::Position_t());
    const DatabaseWaypointPosition_t resolver(database);
    return geo::Line_t(route.Segments().front().via.Position(resolver),
                       route.Segments().back().via.Position(resolver));
}

// Covers the points of [begin, end) and the paths between them. Values that no point or path
// supplies stay unknown, so an empty range leaves the optional ones unset.
RouteStats_t CalculateRouteStats(const Route_t::const_iterator& begin,
                                 const Route_t::const_iterator& end, const Database_t& database)
{
    RouteStats_t stats;
    glo::Optional_t<geo::Position_t> start;
    glo::Optional_t<geo::Position_t> finish;
    double altitudeSum = 0;
    std::uint32_t altitudeCount = 0;
    for (auto it = begin; !it.Equals(end); ++it)
    {
        auto next = it;
        ++next;
        // Start and finish come from the outermost points alone; if one of these has no known
        // position, no inner point replaces it.
        const bool first = it.Equals(begin);
        const bool last = next.Equals(end);
        glo::Optional_t<geo::Position_t> position;
        glo::Optional_t<double> altitude;
        if (it->IsRouteNode())
        {
            const RouteNode_t& node = it->RouteNode();
            // A route node counts as an instruction only if it has turn directions, whereas a
            // stored waypoint counts without such a test.
            if (!node.TurnDirections().empty())
                ++stats.instructionCount;
            position = node.Position();
            altitude = node.Altitude();
        }
        else
        {
            const auto waypoint = database.wpt_find(it->RouteWaypoint().WaypointId());
            // A missing waypoint is passed over here instead of throwing. It adds no count,
            // position or altitude, but its path is still summed below.
            if (waypoint != database.wpt_end())
            {
                ++stats.instructionCount;
                ++stats.viaCount;
                position = waypoint->second.Position();
                altitude = waypoint->second.Altitude();
            }
        }
        if (first && position.IsKnown())
            start = position;
        if (last && position.IsKnown())
            finish = position;
        if (altitude.IsKnown())
        {
            const double value = altitude.Value();
            // The count is tested first, so the minimum is not read before a first altitude has
            // set it.
            if (altitudeCount == 0 || value < stats.minimumAltitude.Value())
                stats.minimumAltitude = value;
            if (altitudeCount == 0 || value > stats.maximumAltitude.Value())
                stats.maximumAltitude = value;
            altitudeSum += value;
            ++altitudeCount;
        }
        // The path of the last point leads out of the range. For points A, B and C, the paths A-B
        // and B-C are summed.
        if (last)
            continue;
        double seconds = stats.time.IsKnown() ? stats.time.Value().Seconds() : 0;
        // Only route nodes add travel time: a via point, nodes of 60 s and 30 s and a final point
        // give 90 s. Via points alone give a known time of 0.
        if (it->IsRouteNode())
            seconds += it->TravelTime().Seconds();
        stats.time = glo::TimeSpan_t(seconds);
        const Path_t& path = it->Path();
        stats.distance = (stats.distance.IsKnown() ? stats.distance.Value() : 0) + path.Length();
        // One path with a known ascent makes the total known, so the total may cover just some of
        // the paths.
        if (path.Ascent().IsKnown())
            stats.totalAscent = (stats.totalAscent.IsKnown() ? stats.totalAscent.Value() : 0) +
                                path.Ascent().Value();
        if (path.Descent().IsKnown())
            stats.totalDescent = (stats.totalDescent.IsKnown() ? stats.totalDescent.Value() : 0) +
                                 path.Descent().Value();
    }
    // The mean is per point, not weighted by distance: 100, 100 and 400 give 200.
    if (altitudeCount > 0)
        stats.averageAltitude = altitudeSum / altitudeCount;
    // A round trip that ends exactly where it began leaves startToEnd unset, as a line of no
    // length has no direction.
    if (start.IsKnown() && finish.IsKnown() &&
        (start.Value().Lat() != finish.Value().Lat() ||
         start.Value().Lon() != finish.Value().Lon()))
        stats.startToEnd = geo::Vector_t(geo::Line_t(start.Value(), finish.Value()));
    return stats;
}

bool UpdateLegacyRoutes(Database_t& database, int defaultProfile)
{
    // The keys are gathered before the first update, so the walk over the table is finished when
    // its entries start to change.
    std::vector<RouteId_t> legacy;
    for (auto entry = database.rte_begin(); entry != database.rte_end(); ++entry)
        if (entry->second.ProfileId() == 0)
            legacy.push_back(entry->first);
    for (RouteId_t& key : legacy)
    {
        // The profile is set on a copy, and the stored route changes only through rte_update.
        Route_t route(database.rte_find(key)->second);
        EnsureValidProfile(route, defaultProfile);
        database.rte_update(key, route);
    }
    return !legacy.empty();
}
} // namespace odb
