/*
 * Turns view scales into resolution levels and drawing sizes, tests and computes segment
 * crossings, and chooses the notation beside the map scale. All level functions end in
 * ResolutionOfScale and differ only in the detail value they pass. The box test builds on
 * SegmentIntersect, which only answers yes or no, while the region crossings build on
 * IntersectionPoint, which computes the place. The two treat touching ends differently, so one
 * cannot simply replace the other.
 */
#include "MAP/map_MapUtilities.h"

#include "GEO/geo_GreatCircle.h"
#include "MAP/map_DisplaySettings.h"

#include "GEO/geo_Box.h"
#include "GEO/geo_Line.h"
#include "GEO/geo_Region.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

#include <algorithm>
#include <cmath>

namespace map
{
namespace
{
// log2(1.5): one step of the detail setting is a factor of 1.5 in scale.
constexpr double gcDetailIncrement = 0.5849625007211562;
constexpr double gcMinusLn2 = -0.6931471805599453;
constexpr double gcFinestResolution = 32.0;

// Dividing the natural logarithm by -ln 2 gives -log2(scale), so halving the scale raises the
// level by one. Scale 5 gives 31 - 2.32 = 28.68, rounded up to 29; with detail 1 it is 29.26,
// rounded up to 30.
std::uint8_t ResolutionOfScale(double scale, int detail)
{
    double level = std::log(scale) / gcMinusLn2 + 32.0 + -1.0 + gcDetailIncrement * detail;
    // Written as a negated comparison so that NaN also becomes 32; a scale of 0 arrives here as
    // plus infinity.
    if (!(level <= gcFinestResolution))
        level = gcFinestResolution;
    level = std::max(level, 0.0);
    return static_cast<std::uint8_t>(static_cast<int>(std::ceil(level)) & 0xFF);
}

// A zero belongs to neither sign, so a point exactly on the line does not count as lying on one
// side.
bool BothNegativeOrBothPositive(double a, double b)
{
    return (a < 0 && b < 0) || (a > 0 && b > 0);
}

bool WithinSegmentRange(double value, double end1, double end2)
{
    return value >= std::min(end1, end2) && value <= std::max(end1, end2);
}

// The crossing lies on the segment in each axis along which the segment extends.
bool CrossingOnSegment(const Point_t& crossing, const Point_t& a, const Point_t& b)
{
    // Along an axis where both ends are equal the range is a single value, which a rounded
    // crossing could miss by a tiny amount, so that axis is not tested.
    if (a.X() != b.X() && !WithinSegmentRange(crossing.X(), a.X(), b.X()))
        return false;
    if (a.Y() != b.Y() && !WithinSegmentRange(crossing.Y(), a.Y(), b.Y()))
        return false;
    return true;
}

// The box of a segment: an edge wholly beside it cannot cross it.
class SegmentExtent_t
{
public:
    SegmentExtent_t(const Point_t& p, const Point_t& q)
        : mMinX(std::min(p.X(), q.X())), mMaxX(std::max(p.X(), q.X())),
          mMinY(std::min(p.Y(), q.Y())), mMaxY(std::max(p.Y(), q.Y()))
    {
    }
    bool Apart(const Point_t& a, const Point_t& b) const
    {
        // The comparisons are strict: an edge that just touches the box is kept for the exact
        // test.
        return std::max(a.X(), b.X()) < mMinX || std::min(a.X(), b.X()) > mMaxX ||
               std::max(a.Y(), b.Y()) < mMinY || std::min(a.Y(), b.Y()) > mMaxY;
    }

private:
    double mMinX;
    double mMaxX;
    double mMinY;
    double mMaxY;
};

const std::wstring& OverzoomText()
{
    // Loaded on the first call and kept for the rest of the run.
    static const std::wstring text =
        win::WResourceString_t(win::ResourceId_t(L"overzoom", L"MAP"), __FILE__, __LINE__).Str();
    return text;
}

// "overzoom" when the view's level is beyond the maps' finest plus one.
std::wstring OverzoomNotation(std::uint8_t viewResolution, const ScaleInfoIntf_t& scaleInfo,
                              bool& notated)
{
    // The sum is an int, so it cannot wrap at 255. With a finest level of 24, view level 25 gives
    // no text and 26 does.
    if (scaleInfo.MaxResolution() + 1 < viewResolution)
    {
        notated = true;
        return OverzoomText();
    }
    return {};
}
} // namespace

std::uint8_t CalculateResolution(const double& scale)
{
    return ResolutionOfScale(scale, DisplaySettings().DetailLevel());
}

std::uint8_t CalculateResolution(const GeoProjectorIntf_t& projector)
{
    return CalculateResolution(projector.SemicirclesPerPixel());
}

std::uint8_t CalculateRawResolution(const GeoProjectorIntf_t& projector)
{
    return ResolutionOfScale(projector.SemicirclesPerPixel(), 0);
}

float CalculateZoomMultiplier(const double& scale, const double& factor, const double& maximum,
                              const double& minimum, const double& base)
{
    const double power = std::log(scale) / std::log(base);
    // With base 2, scale 8 and factor 18 this is 18 / 3^2 = 2. At scale 1 the logarithm is 0, and
    // a positive factor gives infinity, which the next test turns into the maximum.
    double multiplier = factor / (power * power);
    if (!(multiplier <= maximum))
        multiplier = maximum;
    // Applied last, so the minimum wins if the two limits contradict each other.
    if (multiplier < minimum)
        multiplier = minimum;
    return static_cast<float>(multiplier);
}

float MaxPointDiameterForLineWidth(float width)
{
    return width > 5.0f ? 3.0f : 2.0f;
}

float DrawnPointDiameter(const double& scale, float maximum)
{
    float diameter = 1.0f;
    if (scale != 0)
        diameter = static_cast<float>(1.0 / (scale * geo::gcMetresPerSemicircle) * 100.0);
    // A very large scale can round the size down to 0, which is replaced by one pixel before the
    // maximum applies.
    if (diameter == 0)
        diameter = 1.0f;
    return std::min(diameter, maximum);
}

double CrossProd2D(const Point_t& a, const Point_t& b, const Point_t& c)
{
    // Positive when c lies to the left of the direction from a to b, negative to the right, 0 on
    // the line. For a (0,0), b (4,0) and c (1,3) it is 4 * 3 - 0 * 1 = 12.
    return (b.X() - a.X()) * (c.Y() - a.Y()) - (b.Y() - a.Y()) * (c.X() - a.X());
}

bool SegmentIntersect(const Point_t& a, const Point_t& b, const Point_t& c, const Point_t& d)
{
    if (BothNegativeOrBothPositive(CrossProd2D(a, b, c), CrossProd2D(a, b, d)))
        return false;
    const double d3 = CrossProd2D(c, d, a);
    const double d4 = CrossProd2D(c, d, b);
    if (BothNegativeOrBothPositive(d3, d4))
        return false;
    // With a and b strictly on opposite sides of c-d, and c and d not both on one side of a-b, the
    // segments must cross.
    if (d3 != 0 && d4 != 0)
        return true;
    // An end lies on the other segment's line: the extents must overlap by more than a point.
    const bool alongX = a.X() != b.X();
    // The extents are compared in x, or in y when a-b is vertical and has no x extent. On one
    // line, 0 to 4 against 4 to 6 fails because 4 > 4 is false; 0 to 4 against 3 to 6 passes.
    const double a1 = alongX ? a.X() : a.Y();
    const double b1 = alongX ? b.X() : b.Y();
    const double c2 = alongX ? c.X() : c.Y();
    const double d2 = alongX ? d.X() : d.Y();
    return std::max(a1, b1) > std::min(c2, d2) && std::max(c2, d2) > std::min(a1, b1);
}

glo::Optional_t<Point_t> IntersectionPoint(const Point_t& a, const Point_t& b, const Point_t& c,
                                           const Point_t& d)
{
    const double den = (a.X() - b.X()) * (c.Y() - d.Y()) - (a.Y() - b.Y()) * (c.X() - d.X());
    // Zero for parallel or collinear lines and for a segment of no length; leaving here also
    // avoids dividing by zero.
    if (den == 0)
        return {};
    const double t1 = a.X() * b.Y() - b.X() * a.Y();
    const double t2 = c.X() * d.Y() - d.X() * c.Y();
    const Point_t crossing(((c.X() - d.X()) * t1 - (a.X() - b.X()) * t2) / den,
                           (t1 * (c.Y() - d.Y()) - (a.Y() - b.Y()) * t2) / den);
    // The formula crosses the endless lines, so the point must still be checked against both
    // segments. For (0,0)-(4,4) and (0,4)-(4,0), den is -32, t1 is 0 and t2 is -16, giving (2,2).
    if (!CrossingOnSegment(crossing, a, b) || !CrossingOnSegment(crossing, c, d))
        return {};
    return crossing;
}

bool SegmentInBox(const geo::Box_t& box, const Point_t& p, const Point_t& q)
{
    // Tested first because a segment wholly inside the box crosses none of its edges.
    if (box.Contains(static_cast<geo::Position_t>(p)) ||
        box.Contains(static_cast<geo::Position_t>(q)))
        return true;
    const Point_t southWest(box.SW());
    const Point_t northEast(box.NE());
    const Point_t northWest(southWest.X(), northEast.Y());
    const Point_t southEast(northEast.X(), southWest.Y());
    return SegmentIntersect(p, q, southWest, northWest) ||
           SegmentIntersect(p, q, northWest, northEast) ||
           SegmentIntersect(p, q, northEast, southEast) ||
           SegmentIntersect(p, q, southEast, southWest);
}

bool SegmentInBox(const geo::Box_t& box, const geo::Line_t& line)
{
    return SegmentInBox(box, Point_t(line.Start()), Point_t(line.End()));
}

// Bounds count as crossings, so a contour vertex lying on p-q can be returned twice, once for each
// edge that meets there. An edge parallel to p-q adds nothing, nor does a contour with fewer than
// two vertices.
std::vector<Point_t> IntersectionPoints(const Point_t& p, const Point_t& q,
                                        const geo::Region_t& region)
{
    std::vector<Point_t> crossings;
    // The engine's form of the contours holds the same closed vertex lists as the polylines
    // without building a polyline of each.
    const glo::AutoPtr<geo::Region_t::MdbPolylineList_t> contours = region.CreateMdbPolylineList();
    const SegmentExtent_t segment(p, q);
    for (const std::vector<scposn_type>* contour : *contours)
        for (std::size_t i = 1; i < contour->size(); ++i)
        {
            const Point_t from((*contour)[i - 1]);
            const Point_t to((*contour)[i]);
            // A cheap rejection that spares most distant edges the division.
            if (segment.Apart(from, to))
                continue;
            const glo::Optional_t<Point_t> crossing = IntersectionPoint(from, to, p, q);
            if (crossing.IsKnown())
                crossings.push_back(crossing.Value());
        }
    return crossings;
}

std::wstring ScaleNotationText(const GeoProjectorIntf_t& projector,
                               const ScaleInfoIntf_t& scaleInfo, bool& notated)
{
    // Cleared first because the steps below only ever set it to true.
    notated = false;
    if (!scaleInfo.NotationEnabled())
        return {};
    const DisplaySettings_t& settings = DisplaySettings();
    // Checked before the levels, so this text takes precedence over the overzoom one.
    if (!settings.DetailedMaps())
    {
        notated = true;
        return win::WResourceString_t(win::ResourceId_t(L"Basic Map Only", L"MAP"), __FILE__,
                                      __LINE__)
            .Str();
    }
    // With more detail than normal the view's own level, without the detail term, decides.
    const std::uint8_t viewResolution = settings.DetailLevel() > 0
                                            ? CalculateRawResolution(projector)
                                            : CalculateResolution(projector);
    // At scale 5 and detail 1 the raw level 29 is compared, not 30, so maps with a finest level of
    // 28 give no text.
    return OverzoomNotation(viewResolution, scaleInfo, notated);
}
} // namespace map
