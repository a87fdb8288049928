/*
 * Collects what lies near a position into a queue of result objects, taken from the point,
 * crossing, line and area lists of the nearest search. FindNear sorts the lines by class: certain
 * roads are left out once a crossing is known, and of the land and the depth contours just the
 * nearest one each is kept. Areas serve it as a fallback for an empty queue, whereas FindInArea
 * queues points and areas and looks at no lines. Results stand in the queue in the order of these
 * steps.
 */
#include "MAP/map_FindNear.h"

#include "MAP/map_FeatureTypes.h"
#include "MAP/map_MapAddressNearestResult.h"
#include "MAP/map_MapIntersectionNearestResult.h"
#include "MAP/map_MapPointNearestResult.h"
#include "MAP/map_MapShapeNearestResult.h"

#include "GEO/geo_Line.h"
#include "GEO/geo_Vector.h"

#include <memory>

namespace map
{
namespace
{
constexpr unsigned short gcFindNearPoints = 25;

// Queues the result; the queue owns it from then on.
void Queue(NearestResultQueue_t& queue, std::unique_ptr<NearestResultIntf_t> result)
{
    // The push comes before the release: if it throws, the unique_ptr still owns the result and
    // frees it.
    queue.push_back(result.get());
    result.release();
}

void QueuePoints(const Nearest_t& nearest, NearestResultQueue_t& queue,
                 const mpl::Filter_t& pointFilter)
{
    for (const Nearest_t::NearestPoint_t& record :
         nearest.NearestPointList(pointFilter, std::wstring(), gcFindNearPoints))
        if (record.feature.map.IsKnown())
            Queue(queue, std::make_unique<MapPointNearestResult_t>(
                             record.feature.map.Value(), record.name, record.point, record.height,
                             record.depth, record.feature.identifier, nearest.Access()));
}

void QueueAreas(const Nearest_t& nearest, const geo::Position_t& position,
                NearestResultQueue_t& queue, const mpl::Filter_t& areaFilter)
{
    // Records without a known map are passed over, as the result is built from the map's value.
    for (const Nearest_t::NearestArea_t& record : nearest.NearestAreaList(areaFilter))
        if (record.feature.map.IsKnown())
            Queue(queue, std::make_unique<MapAreaNearestResult_t>(
                             record.feature.map.Value(), record.name, record.area, position,
                             record.height, record.depth, record.feature.identifier));
}

// The roads of the line classes 1 to 6 and 8 to 11, which a crossing already names.
bool IsCrossingRoad(std::uint32_t lineClass)
{
    // Class 7 lies in the gap, so such a line is kept even beside a crossing.
    return (lineClass >= 1 && lineClass <= 6) || (lineClass >= 8 && lineClass <= 11);
}

bool IsDepthContour(std::uint32_t lineClass)
{
    return lineClass == MapLines_t::MinorDepthContour ||
           lineClass == MapLines_t::IntermediateDepthContour ||
           lineClass == MapLines_t::MajorDepthContour ||
           lineClass == MapLines_t::MarineDepthContour;
}

bool IsLandContour(std::uint32_t lineClass)
{
    // Relies on the three enumerators being consecutive, 21 to 23.
    return lineClass >= MapLines_t::MinorContour && lineClass <= MapLines_t::MajorContour;
}

double MetresBetween(const geo::Position_t& a, const geo::Position_t& b)
{
    return geo::Vector_t(geo::Line_t(a, b)).Distance();
}

std::unique_ptr<MapLineNearestResult_t> LineResult(const Nearest_t::NearestLine_t& record)
{
    return std::make_unique<MapLineNearestResult_t>(
        record.feature.map.Value(), record.name, record.line, record.nearestPosition, record.height,
        record.depth, record.feature.identifier);
}

// Keeps the record in the holder when the holder is empty or the record lies strictly
// nearer to the position than the held result.
void KeepNearer(std::unique_ptr<MapLineNearestResult_t>& held,
                const Nearest_t::NearestLine_t& record, const geo::Position_t& position)
{
    // The null test has to come first, since the held result is read next. With a result at 80 m
    // held, a record at 60 m replaces it, while another at 80 m leaves the earlier one in place.
    if (held != nullptr && !(MetresBetween(record.nearestPosition, position) <
                             MetresBetween(held->NearestPosition().Value(), position)))
        return;
    held = LineResult(record);
}
} // namespace

void FindNear(Nearest_t& nearest, const geo::Position_t& position, NearestResultQueue_t& queue,
              const mpl::Filter_t& areaFilter, const mpl::Filter_t& lineFilter,
              const mpl::Filter_t& pointFilter)
{
    QueuePoints(nearest, queue, pointFilter);

    // Asked before the lines, because a known crossing decides which roads the loop drops.
    const glo::Optional_t<Nearest_t::NearestIntersection_t> crossing =
        nearest.NearestIntersection();
    if (crossing.IsKnown())
        Queue(queue, std::make_unique<MapIntersectionNearestResult_t>(
                         crossing.Value().roadNames, crossing.Value().position,
                         crossing.Value().feature.identifier));

    std::unique_ptr<MapLineNearestResult_t> landContour;
    std::unique_ptr<MapLineNearestResult_t> depthContour;
    for (const Nearest_t::NearestLine_t& record : nearest.NearestLineList(true, lineFilter))
    {
        if (!record.feature.map.IsKnown())
            continue;
        const std::uint32_t lineClass =
            MapLines().Lookup(record.feature.type, record.feature.subtype);
        // Stands before the address test, so a road with an address is dropped too when a crossing
        // is known.
        if (crossing.IsKnown() && IsCrossingRoad(lineClass))
            continue;
        if (record.hasAddress)
            Queue(queue, std::make_unique<MapAddressNearestResult_t>(
                             record.feature.map.Value(), record.name, record.address.Value(),
                             record.nearestLine, record.line, record.feature.identifier,
                             nearest.Access()));
        else if (IsDepthContour(lineClass))
        {
            // A depth contour without a known depth is dropped here; it does not fall through to
            // the plain lines below.
            if (record.depth.IsKnown())
                KeepNearer(depthContour, record, position);
        }
        else if (IsLandContour(lineClass))
            KeepNearer(landContour, record, position);
        else
            Queue(queue, LineResult(record));
    }
    // The contours wait until the loop is done, since a later record may be nearer; they therefore
    // follow the other lines in the queue.
    if (landContour != nullptr)
        Queue(queue, std::move(landContour));
    if (depthContour != nullptr)
        Queue(queue, std::move(depthContour));

    // Counting what was queued before the call.
    if (queue.empty())
        QueueAreas(nearest, position, queue, areaFilter);
}

// The line filter has no name because no lines are searched. Areas are queued even when points
// were found.
void FindInArea(Nearest_t& nearest, const geo::Position_t& position, NearestResultQueue_t& queue,
                const mpl::Filter_t& areaFilter, const mpl::Filter_t&,
                const mpl::Filter_t& pointFilter)
{
    QueuePoints(nearest, queue, pointFilter);
    QueueAreas(nearest, position, queue, areaFilter);
}
} // namespace map
