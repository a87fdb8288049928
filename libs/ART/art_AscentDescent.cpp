/*
 * Looks up ground elevations and turns them into the ascent and descent of paths. Altitude asks
 * the detailed maps that cover a position and then the base map, and it puts the maps it opens
 * into the caller's cache, so that later samples find them there. One AddAscentDescent samples a
 * path at its own positions; the other handles a whole route and samples the inside of straight
 * legs. Both collect pairs of distance and elevation and pass them to SetAscentDescent.
 */
#include "ART/art_AscentDescent.h"

#include "GEO/geo_AscentDescent.h"
#include "GEO/geo_Line.h"
#include "GEO/geo_Vector.h"
#include "MPL/core/mpl_SpatialAreaIndex.h"
#include "MPL/factory/mpl_MapReference.h"
#include "TDB/tdb_ProductDir.h"
#include "WIN/win_ResourceString.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace art
{
namespace
{
using Samples_t = std::vector<std::pair<double, double>>;

// Sampling of a straight leg: the spacing and shortest sampled stretch, the length from which
// the count is fixed, and that count.
constexpr double gcSampleSpacing = 5;
// From this length on the spacing grows with the leg: 10 km give 100 steps of 100 m.
constexpr double gcFixedCountLength = 500;
constexpr unsigned gcFixedSampleCount = 100;
constexpr std::uint8_t gcAltitudeResolution = 24;

double Length(const geo::Position_t& a, const geo::Position_t& b)
{
    return geo::Vector_t(geo::Line_t(a, b)).Distance();
}

// Writes both values or neither: when no result can be computed, the path keeps what it had.
void SetAscentDescent(odb::Path_t& path, const Samples_t& samples)
{
    double ascent = 0, descent = 0;
    if (!geo::AscentDescent(samples, ascent, descent, false))
        return;
    path.Ascent(ascent);
    path.Descent(descent);
}

// A position without an elevation is left out and not entered as 0, which would look like a deep
// drop. The distances of the other samples are not affected.
void AddSample(Samples_t& samples, double distance, const glo::Optional_t<double>& elevation)
{
    if (elevation.IsKnown())
        samples.emplace_back(distance, elevation.Value());
}

// The leg text of a route point: empty for a route node, the waypoint's name for a via.
std::wstring PointText(const odb::RoutePointIntf_t& point)
{
    return point.IsRouteNode() ? std::wstring() : point.RouteWaypoint().WaypointId().Name();
}

std::wstring LegText(const std::wstring& from, const std::wstring& to)
{
    const win::ResourceId_t id(L"From %1$@ to %2$@", L"ART");
    return win::WResourceString_t(id, __FILE__, __LINE__).Replace({from, to}, __FILE__, __LINE__);
}

// The samples of the straight leg from p to q, reporting the progress of its steps.
Samples_t StraightLegSamples(const geo::Position_t& p, const geo::Position_t& q,
                             const mpl::MapFactory_t& factory, mpl::MapCaching_t& cache,
                             AutoRouteBuilder_t::Progress_t& progress)
{
    Samples_t samples;
    AddSample(samples, 0, Altitude(p, factory, cache));
    const glo::Optional_t<double> end = Altitude(q, factory, cache);
    // Without an elevation at the end the leg has at most one sample, which is too few for a
    // result, so the maps are not asked for the points between.
    if (!end.IsKnown())
        return samples;
    const double d = Length(p, q);
    if (d < gcSampleSpacing)
    {
        samples.emplace_back(d, end.Value());
        return samples;
    }
    // The division rounds down, so steps are never shorter than 5 m: 23 m give 4 steps of 5.75 m.
    // At 500 m both branches give 100, so the count does not jump there.
    const unsigned n =
        d >= gcFixedCountLength ? gcFixedSampleCount : static_cast<unsigned>(d / gcSampleSpacing);
    if (n < 2)
        return samples;
    const double s = d / n;
    const double bearing = geo::Vector_t(geo::Line_t(p, q)).Bearing();
    const auto step = static_cast<unsigned>(s * 100 / n);
    for (unsigned i = 1; i < n; ++i)
    {
        // Each point is computed from p with the same bearing and not from the point before it, so
        // rounding errors do not add up along the leg.
        const geo::Position_t at = geo::Line_t(geo::Vector_t(p, i * s, bearing)).End();
        AddSample(samples, i * s, Altitude(at, factory, cache));
        progress.ReportProgress(progress.legShare * step / 100 / progress.total + progress.base);
    }
    return samples;
}
} // namespace

glo::Optional_t<double> Altitude(const geo::Position_t& position, const mpl::MapFactory_t& factory,
                                 mpl::MapCaching_t& cache)
{
    // The search takes a box, so the position is passed as one without extent.
    const geo::Box_t box(position, position);
    mpl::SpatialAreaIndex_t polygons;
    factory.FindBoundingPolys(box, polygons);
    for (const auto& [number, polygon] : polygons)
    {
        const mpl::MapReference_t* reference = nullptr;
        const auto cached = cache.find_region(number);
        if (cached != cache.end())
            reference = *cached;
        else
        {
            try
            {
                const tdb::Product_t& product = tdb::ProductDir().FindProduct(factory.ProductId());
                glo::AutoPtr<mpl::MapReference_t> made(
                    new mpl::MapReference_t(cache, product, number, polygon, gcAltitudeResolution));
                // The pointer used below comes from the cache, as the local owner ends with this
                // block.
                reference = *cache.Insert(made, false);
            }
            catch (const glo::Exception_t&)
            {
                // A map that does not open has no elevation to give.
                continue;
            }
        }
        const mpl::Map_t& map = reference->Map();
        // The bounding polygon is only a first choice, so the map's own extents are tested too. A
        // base map is passed over here because it is asked last, after every detailed map.
        if (!map.Extents().Overlaps(box) || !map.HaveElevationData() || map.IsBaseMap())
            continue;
        const glo::Optional_t<double> elevation = map.GetDemElevation(position);
        if (elevation.IsKnown())
            return elevation;
    }
    const mpl::Map_t& base = factory.BaseMap();
    if (base.IsOpen())
        return base.GetDemElevation(position);
    return {};
}

// The distance grows at every position, with or without an elevation, so samples after a gap keep
// their true place along the line. An empty polyline gives no samples.
void AddAscentDescent(odb::Path_t& path, const mpl::MapFactory_t& factory, mpl::MapCaching_t& cache)
{
    Samples_t samples;
    double distance = 0;
    const geo::Polyline_t& line = path.Polyline();
    for (auto position = line.begin(); position != line.end(); ++position)
    {
        AddSample(samples, distance, Altitude(*position, factory, cache));
        const auto next = std::next(position);
        if (next != line.end())
            distance += Length(*position, *next);
    }
    SetAscentDescent(path, samples);
}

void AddAscentDescent(odb::Route_t& route, const mpl::MapFactory_t& factory,
                      mpl::MapCaching_t& cache, AutoRouteBuilder_t::Progress_t& progress)
{
    std::wstring previous;
    for (auto point = route.begin(); point != route.end(); ++point)
    {
        const std::wstring text = PointText(*point);
        // The first point has no name before it and reports its own text alone.
        progress.service.SegmentChanged(previous.empty() ? text : LegText(previous, text));
        previous = text;
        odb::Path_t path = point->Path();
        const geo::Polyline_t& line = path.Polyline();
        if (line.size() == 2)
        {
            SetAscentDescent(path, StraightLegSamples(*line.begin(), *std::next(line.begin()),
                                                      factory, cache, progress));
            // The path was changed as a local object, so it has to be stored back in the point.
            point->Path(path);
        }
        // Points whose path is not straight count as done too, so the progress reaches its end.
        // The total must not be 0; with 3 points the base goes 33, 66, 100.
        ++progress.done;
        progress.base = progress.done * 100 / progress.total;
        progress.ReportProgress(progress.base);
    }
}
} // namespace art
