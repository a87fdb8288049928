/*
 * Swaps the global router factory for one that builds straight routes with evenly spaced points,
 * and puts the earlier factory back on destruction. A build lets the direct router work first,
 * then fills the legs between neighbouring vias, then refreshes times and statistics. Leg ends are
 * read from the waypoint records in the database, so the vias must be stored there beforehand.
 */
#pragma once
// A stand-in for routing over the maps, installed as the planner's router while it lives:
// every leg runs straight and is laid out as route points a tenth of a degree apart, the
// last on the leg's end, each reached in six minutes (one degree an hour).

#include "ADV/adv_RouteRegeneration.h"
#include "ART/art_DirectRouter.h"
#include "GEO/geo_Position.h"
#include "GEO/geo_Semicircle.h"
#include "GLO/glo_TimeSpan.h"
#include "ODB/core/odb_ExtFeatureId.h"
#include "ODB/database/odb_Database.h"
#include "ODB/routes/odb_Maneuver.h"
#include "ODB/routes/odb_Path.h"
#include "ODB/routes/odb_Route.h"
#include "ODB/routes/odb_RouteNode.h"
#include "ODB/waypoints/odb_WaypointType.h"

#include <cmath>
#include <memory>

namespace ofi::test
{
inline constexpr double gcPointsPerDegree = 10.0;
inline constexpr double gcSecondsPerPoint = 360.0;

class SteadyRouter_t : public art::DirectRouter_t
{
public:
    using art::DirectRouter_t::DirectRouter_t;

    void BuildRoute(via_iterator from, via_iterator to) override
    {
        art::DirectRouter_t::BuildRoute(from, to);
        // `to` may be the past-the-end iterator, as regenerate passes it; the last via then has no
        // leg after it, which the inner break catches.
        for (via_iterator via = from; via != to && via != mRoute.via_end(); ++via)
        {
            via_iterator next = via;
            ++next;
            if (next == mRoute.via_end())
                break;
            Lay(via, next);
        }
        mRoute.UpdateAllViaPointTimes();
        mRoute.UpdateRouteStats();
    }
    void regenerate() override { BuildRoute(mRoute.via_begin(), mRoute.via_end()); }

private:
    geo::Position_t At(const via_iterator& via) const
    {
        return mDatabase.wpt_find(via->WaypointId())->second.Position();
    }

    void Lay(const via_iterator& via, const via_iterator& next)
    {
        const geo::Position_t a = At(via);
        const geo::Position_t b = At(next);
        const double lat = b.LatDegrees() - a.LatDegrees();
        const double lon = b.LonDegrees() - a.LonDegrees();
        // Length is plain distance in degrees: 0.3 by 0.4 gives 0.5 and so 5 points. Under 0.05
        // degrees the count rounds to 0, the loop is skipped and nothing is divided by it.
        const int points = static_cast<int>(std::lround(std::hypot(lat, lon) * gcPointsPerDegree));
        odb::Route_t::iterator at = mRoute.begin();
        // Finds the node position of the next via; `next` must belong to mRoute, since the walk
        // ends on a match.
        while (!(at.AtVia() && at.Segment() == next.Segment()))
            ++at;
        geo::Position_t previous = a;
        for (int k = 1; k <= points; ++k)
        {
            geo::Position_t position;
            position.LatDegrees(a.LatDegrees() + lat * k / points);
            position.LonDegrees(a.LonDegrees() + lon * k / points);
            const odb::RouteNode_t node(position, {}, odb::WaypointType_t::MapPoint, 0, 0, 0,
                                        odb::ExtFeatureId_t(), 0,
                                        glo::TimeSpan_t(gcSecondsPerPoint), L"", odb::Maneuver_t());
            mRoute.insert(at, node, odb::Path_t(previous, position), false);
            previous = position;
        }
    }
};

// Installs the stand-in for its lifetime.
class SteadyRouting_t
{
public:
    SteadyRouting_t()
        : mBefore(
              adv::SetRouterFactory([](odb::Route_t& route, odb::Database_t& database)
                                    { return std::make_unique<SteadyRouter_t>(route, database); }))
    {
    }
    ~SteadyRouting_t() { adv::SetRouterFactory(mBefore); }
    SteadyRouting_t(const SteadyRouting_t&) = delete;
    SteadyRouting_t& operator=(const SteadyRouting_t&) = delete;

private:
    // The factory that was in force before; nested instances must end in reverse order for it to
    // come back.
    adv::RouterFactory_t mBefore;
};
} // namespace ofi::test
