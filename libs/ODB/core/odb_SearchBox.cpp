#include "ODB/core/odb_SearchBox.h"

#include <algorithm>
#include <cmath>

namespace odb
{
namespace
{
constexpr double gcQuarterTurn = 1073741824.0;
constexpr double gcHalfTurn = 2147483648.0;
constexpr double gcEllipsoidMargin = 1.01;
} // namespace

geo::Box_t BoxAround(const geo::Position_t& centre, double radius)
{
    const double arc = std::clamp(radius, 0.0, gcHalfTurn);
    const double lat = std::abs(static_cast<double>(centre.Lat().Value()));
    double lonExtent = gcHalfTurn;
    if (lat + arc < gcQuarterTurn)
    {
        // The cap's widest longitude: asin(sin r / cos lat).
        const double r = arc * geo::gcPi / gcHalfTurn;
        const double phi = lat * geo::gcPi / gcHalfTurn;
        const double widest = std::asin(std::min(1.0, std::sin(r) / std::cos(phi)));
        lonExtent = std::min(gcHalfTurn, std::ceil(widest * gcHalfTurn / geo::gcPi) + 1);
    }
    geo::Box_t box(centre, centre);
    box.Expand(geo::Semidiff_t(static_cast<unsigned>(std::min(std::ceil(arc), gcQuarterTurn))),
               geo::Semidiff_t(static_cast<unsigned>(lonExtent)));
    return box;
}

geo::Box_t MetricSearchBox(const geo::Position_t& centre, double radius)
{
    return BoxAround(centre, radius * gcEllipsoidMargin);
}

geo::Box_t WorldBox()
{
    return geo::Box_t(geo::Position_t(geo::gcMaxLat, geo::gcMaxLon),
                      geo::Position_t(geo::gcMinLat, geo::gcMinLon));
}
} // namespace odb
