#pragma once
// Questions about a route held in a database: the nearest leg, via point or route point to a
// position, the distance to the route, its length, time, straight line and statistics; and
// the conversions for routes of older data (a valid routing profile, the map engine's
// vehicle type pair).
//
// Via points find their waypoints' positions in the database: a missing one throws
// odb::KeyNotFound_t, except in CalculateRouteStats, which skips it. The leg of a route point
// is the great circle to the next route point's position; the last point's leg is its own
// position.
//
// The questions that read a database are defined with it (database/odb_RouteInDatabase.cpp),
// so that the route records stay below the database.

#include "GEO/geo_Box.h"
#include "GEO/geo_Line.h"
#include "GEO/geo_Vector.h"
#include "ODB/routes/odb_Route.h"
#include "PRO/pro_ProfileManager.h"

namespace odb
{
class Database_t;

struct RouteStats_t
{
    // Via points counted and route nodes with turn directions.
    std::uint32_t instructionCount = 0;
    // Via points whose waypoint was found.
    std::uint32_t viaCount = 0;
    // Metres along the leg paths leaving the points, the last one excepted.
    glo::Optional_t<double> distance;
    // The route nodes' travel times, the last point excepted.
    glo::Optional_t<glo::TimeSpan_t> time;
    glo::Optional_t<double> averageAltitude;
    glo::Optional_t<double> minimumAltitude;
    glo::Optional_t<double> maximumAltitude;
    // From the first point's position to the last's, when they differ.
    glo::Optional_t<geo::Vector_t> startToEnd;
    glo::Optional_t<double> totalAscent;
    glo::Optional_t<double> totalDescent;
};

// The via point whose leg section has the projection of the position nearest to it (later
// legs win ties); via_end when the position projects onto no leg.
Route_t::const_via_iterator ClosestLeg(const geo::Position_t& position, const Database_t& database,
                                       const Route_t& route);
// Metres to the nearest leg: across it where the position projects onto it, else to its
// nearer end. 0 for an empty route.
double DistanceToClosestLeg(const geo::Position_t& position, const Database_t& database,
                            const Route_t& route);
// The point of the leg paths nearest the circle's centre (paths whose box meets the circle's
// box), or the route's end when its last via point lies within the radius and nearer still:
// the position, the route point whose path holds it and the path vertex after it.
bool ProjectedPosition(const geo::Circle_t& circle, const Database_t& database,
                       const Route_t& route, geo::Position_t& position,
                       Route_t::const_iterator& point, geo::Polyline_t::const_iterator& where);
// The same over the via points' own leg paths.
bool ProjectedViaPosition(const geo::Circle_t& circle, const Database_t& database,
                          const Route_t& route, geo::Position_t& position,
                          Route_t::const_via_iterator& via, geo::Polyline_t::const_iterator& where);
// The route point found by ProjectedPosition, or the next one when strictly nearer the
// centre; end when none.
Route_t::const_iterator ClosestPoint(const geo::Circle_t& circle, const Database_t& database,
                                     const Route_t& route);
// The via point of the route point found by ProjectedPosition, or the next via point when
// strictly nearer the centre; via_end when none.
Route_t::const_via_iterator ClosestViaPoint(const geo::Circle_t& circle, const Database_t& database,
                                            const Route_t& route);
// Metres along every route point's leg path.
double Length(const Route_t& route);
// The route nodes' travel times; unknown when a via point is followed by another via point
// (a leg never routed). 0 for an empty route.
glo::Optional_t<glo::TimeSpan_t> Time(const Route_t& route);
// From the first via point to the last; (0, 0) to (0, 0) without via points.
geo::Line_t StraightLine(const Database_t& database, const Route_t& route);
RouteStats_t CalculateRouteStats(const Route_t::const_iterator& begin,
                                 const Route_t::const_iterator& end, const Database_t& database);
// Gives a route of older data a profile that exists: from its own preferences' vehicle type
// (profile 6 without automatic routing), else the default profile; sets the profile-assigned
// flag. A route whose profile exists is left alone.
void EnsureValidProfile(Route_t& route, int defaultProfile);
// EnsureValidProfile for every route of profile 0, each stored back with rte_update (a
// route may take a new automatic name); whether any route was updated.
bool UpdateLegacyRoutes(Database_t& database, int defaultProfile);
// The map engine's vehicle type and subtype bytes; a type above 17 leaves both unchanged.
void GetMdbVehicleType(RoutePreferencesIntf_t::VehicleType_t vehicleType, std::uint8_t& type,
                       std::uint8_t& subtype);
// Through the route-preference vehicle type; a profile type without one gives 0, 255.
void GetMdbVehicleType(pro::ProfileVehicleType_t vehicleType, std::uint8_t& type,
                       std::uint8_t& subtype);
} // namespace odb
