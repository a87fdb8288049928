#pragma once
// Small functions of the map display: a view scale as the map engine's resolution level with
// the user's detail setting, scale-dependent line and symbol sizes, plane geometry on
// map::Point_t (x = longitude, y = latitude, semicircles) for clipping against boxes and
// regions, and the notation shown beside the map scale.
//
// The numeric and geometric functions are pure and never fail: degenerate input gives the
// documented limits. Those reading the detail setting or the detailed-maps flag read
// map::DisplaySettings().

#include "MAP/map_Point.h"

#include "GLO/glo_Optional.h"

#include <cstdint>
#include <string>
#include <vector>

namespace geo
{
class Box_t;
class Line_t;
class Region_t;
} // namespace geo

namespace map
{
// The projection of a map view (implemented by the view).
class GeoProjectorIntf_t
{
public:
    virtual ~GeoProjectorIntf_t() = default;
    // The view scale.
    virtual double SemicirclesPerPixel() const = 0;
};

// What a map view knows of the maps it shows (implemented by the view).
class ScaleInfoIntf_t
{
public:
    virtual ~ScaleInfoIntf_t() = default;
    // False: no scale notation is shown.
    virtual bool NotationEnabled() const = 0;
    // The finest resolution level the shown maps offer.
    virtual std::uint8_t MaxResolution() const = 0;
};

// The resolution level, 0 to 32 (finer is higher), of a scale in semicircles per pixel:
// ceil(31 - log2(scale) + detail * log2(1.5)), limited to 0 to 32; a scale of 0 or NaN gives
// 32. The detail is the "Detail" display setting; the raw variant takes 0.
std::uint8_t CalculateResolution(const double& scale);
std::uint8_t CalculateResolution(const GeoProjectorIntf_t& projector);
std::uint8_t CalculateRawResolution(const GeoProjectorIntf_t& projector);

// factor / (log_base(scale))^2, limited to at most maximum, then to at least minimum.
float CalculateZoomMultiplier(const double& scale, const double& factor, const double& maximum,
                              const double& minimum, const double& base);
// 3 for a width above 5, else 2 (NaN too).
float MaxPointDiameterForLineWidth(float width);
// The pixels that 100 m cover at the scale (1 for a scale of 0), at most maximum.
float DrawnPointDiameter(const double& scale, float maximum);

// (b - a) x (c - a).
double CrossProd2D(const Point_t& a, const Point_t& b, const Point_t& c);
// Whether segment a-b meets segment c-d. Collinear segments meet only when they overlap by
// more than an end point.
bool SegmentIntersect(const Point_t& a, const Point_t& b, const Point_t& c, const Point_t& d);
// The crossing point of segments a-b and c-d, its bounds included; unknown for parallel
// lines or a crossing outside either segment.
glo::Optional_t<Point_t> IntersectionPoint(const Point_t& a, const Point_t& b, const Point_t& c,
                                           const Point_t& d);
// Whether the segment has an end in the box or crosses one of its edges.
bool SegmentInBox(const geo::Box_t& box, const Point_t& p, const Point_t& q);
bool SegmentInBox(const geo::Box_t& box, const geo::Line_t& line);
// The crossings of segment p-q with the region's contours, contour by contour in vertex
// order. Each contour is taken as it comes: geo::Region_t repeats a contour's first vertex at
// its end, so its closing edge is among the edges.
std::vector<Point_t> IntersectionPoints(const Point_t& p, const Point_t& q,
                                        const geo::Region_t& region);

// "Basic Map Only" when detailed maps are off, "overzoom" when the view is finer than the
// maps' finest level plus one, else empty (also when the notation is disabled); notated tells
// whether a text was given. Texts of string table "MAP" in the user's language.
std::wstring ScaleNotationText(const GeoProjectorIntf_t& projector,
                               const ScaleInfoIntf_t& scaleInfo, bool& notated);
} // namespace map
