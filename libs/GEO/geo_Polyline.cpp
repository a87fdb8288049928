/*
 * Builds ordered vertex lists from boxes, circles and other lists, and measures them: length,
 * enclosed area and the nearest vertex or point. The searches walk the vertices in order,
 * projecting the query point onto each segment they test and comparing the foot or the segment's
 * ends with the best distance so far. Distances are in metres, while coordinates and circle radii
 * are held in semicircles and converted here.
 */
#include "GEO/geo_Polyline.h"

#include "GEO/geo_GreatCircle.h"
#include "GEO/geo_Line.h"
#include "GEO/geo_PolylineWithAlt.h"
#include "GEO/geo_Vector.h"

#include "GLO/glo_Assert.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace geo
{
Polyline_t::Polyline_t(const Box_t& box)
{
    const Position_t nw(box.North(), box.West());
    push_back(nw);
    push_back(Position_t(box.South(), box.West()));
    push_back(Position_t(box.South(), box.East()));
    push_back(Position_t(box.North(), box.East()));
    push_back(nw);
}

Polyline_t::Polyline_t(const Circle_t& circle, unsigned long count, double startBearing,
                       double endBearing)
{
    // The step divides by count - 1, which would be zero for a single point.
    glo::Assert(count >= 2, __FILE__, __LINE__);
    if (circle.Radius().Value() == 0)
        return;
    const double radius = circle.Radius().Value() * gcMetresPerSemicircle;
    Vector_t v(circle.Centre(), radius, startBearing);
    // The end bearing normalised as the vector normalises its own.
    double end = Vector_t(circle.Centre(), radius, endBearing).Bearing();
    // Makes the sweep run clockwise and above zero: 350 to 10 becomes 350 to 370, a sweep of 20
    // degrees, and equal bearings become a full 360.
    if (v.Bearing() >= end)
        end += 360;
    // Fixed before the loop, because v's bearing is changed and normalised again at every point. A
    // full ring with count 5 steps by 90 degrees.
    const double step = (end - v.Bearing()) / static_cast<double>(count - 1);
    for (unsigned long i = 0; i < count; ++i)
    {
        push_back(Line_t(v).End());
        v.Bearing(v.Bearing() + step);
    }
}

Polyline_t::Polyline_t(const PolylineWithAlt_t& polyline)
{
    for (const PositionWithAlt_t& position : polyline)
        push_back(position.Position());
}

void Polyline_t::insert(const_iterator position, const_iterator first, const_iterator last)
{
    mVertices.insert(position, first, last);
}

// A call from a constructor of this class runs this version even while a derived object is being
// built; operator+= reaches the derived override.
void Polyline_t::push_back(const Position_t& position)
{
    mVertices.push_back(position);
}

Polyline_t& Polyline_t::operator+=(const Polyline_t& other)
{
    // Indexes, since other may be this polyline.
    const std::size_t count = other.mVertices.size();
    // The count was taken before the loop, so appending a polyline to itself ends after the
    // original vertices instead of chasing its growing end.
    for (std::size_t i = 0; i < count; ++i)
        push_back(other.mVertices[i]);
    return *this;
}

void Polyline_t::reverse()
{
    std::reverse(mVertices.begin(), mVertices.end());
}

double Polyline_t::length() const
{
    // Fewer than two vertices give 0.
    double sum = 0;
    for (std::size_t i = 1; i < mVertices.size(); ++i)
        sum += Distance(mVertices[i - 1], mVertices[i]);
    return sum;
}

double Polyline_t::Area() const
{
    if (mVertices.empty())
        return 0;
    const std::size_t n = mVertices.size();
    // Doubles, since the product of two semicircle values overflows 32 bits.
    auto lat = [this](std::size_t i) { return double(mVertices[i].Lat().Value()); };
    auto lon = [this](std::size_t i) { return double(mVertices[i].Lon().Value()); };
    double sum = 0;
    // The shoelace sum, twice the signed area in square semicircles. The corners (0,0), (0,2),
    // (2,2), (2,0) give 0 + 4 + 4 + 0 = 8, so an area of 4.
    for (std::size_t i = 1; i < n; ++i)
        sum += lat(i) * lon(i - 1) - lon(i) * lat(i - 1);
    // Closes the ring. If the outline already repeats its first position this term is 0, so open
    // and closed outlines give the same area.
    sum += lon(n - 1) * lat(0) - lon(0) * lat(n - 1);
    const auto [minLat, maxLat] = std::minmax_element(mVertices.begin(), mVertices.end(),
                                                      [](const Position_t& a, const Position_t& b)
                                                      { return a.Lat() < b.Lat(); });
    // Added in 64 bits: two latitudes of 2^30 would overflow 32.
    const std::int32_t middle = static_cast<std::int32_t>(
        (std::int64_t(minLat->Lat().Value()) + maxLat->Lat().Value()) / 2);
    // The cosine shrinks the east-west extent at the middle latitude, and fabs makes the direction
    // of the ring irrelevant.
    return std::fabs(sum * 0.5 * std::cos(middle / gcSemicirclesPerRadian) * gcMetresPerSemicircle *
                     gcMetresPerSemicircle);
}

Polyline_t::const_iterator Polyline_t::ClosestPoint(const Circle_t& circle) const
{
    const Position_t& centre = circle.Centre();
    Box_t circleBox(centre, centre);
    circleBox.InitBox(centre, circle.Radius(), circle.Radius());
    // Compares bounding boxes first, to avoid projecting onto every segment of a polyline that is
    // nowhere near.
    if (mVertices.empty() || !Box_t(*this).Overlaps(circleBox))
        return end();
    const double radius = circle.Radius().Value() * gcMetresPerSemicircle;
    double best = std::numeric_limits<double>::max();
    const_iterator result = end();
    for (const_iterator v = begin(); v != end(); ++v)
    {
        const double d = Distance(*v, centre);
        // A vertex inside the circle is nearer than any outside, so its segment needs no
        // projection; the next vertex gets its own turn.
        if (d <= radius && d < best)
        {
            result = v;
            best = d;
            continue;
        }
        const const_iterator next = v + 1;
        if (next == end())
            continue;
        double crossTrack = 0;
        Position_t foot;
        Line_t::Relation_t relation = Line_t::Before;
        Line_t(*v, *next).Project(centre, crossTrack, foot, relation);
        // The foot must fall between the segment's ends; otherwise only the line's extension meets
        // the circle.
        if (relation != Line_t::Within || std::fabs(crossTrack) > radius)
            continue;
        // The segment passes through the circle: its nearer end counts.
        if (d <= best)
        {
            result = v;
            best = d;
        }
        const double dNext = Distance(*next, centre);
        // Here best may exceed the radius, as both ends can lie outside the circle; a later vertex
        // inside it still wins.
        if (dNext < best)
        {
            result = next;
            best = dNext;
        }
    }
    return result;
}

bool Polyline_t::ProjectedPosition(const Position_t& p, Position_t& projected,
                                   const_iterator& where, double& distance) const
{
    if (mVertices.empty())
        return false;
    // Set only after the empty check, which leaves the caller's values untouched.
    distance = std::numeric_limits<double>::max();
    // Each pass tries the segment's foot and its first vertex, both of which belong before v. A
    // single vertex skips the loop and is handled after it.
    for (const_iterator v = begin() + 1; v != end(); ++v)
    {
        double crossTrack = 0;
        Position_t foot;
        Line_t::Relation_t relation = Line_t::Before;
        Line_t(*(v - 1), *v).Project(p, crossTrack, foot, relation);
        // The cross-track distance is signed, so its size is compared. Ties keep the earlier find.
        if (relation == Line_t::Within && std::fabs(crossTrack) < distance)
        {
            distance = std::fabs(crossTrack);
            projected = foot;
            where = v;
        }
        const double d = Distance(p, *(v - 1));
        if (d < distance)
        {
            distance = d;
            projected = *(v - 1);
            where = v;
        }
    }
    // The last vertex starts no segment, so the loop never tested it. On a closed outline the
    // first vertex wins the tie, and where is then not end().
    const double d = Distance(p, mVertices.back());
    if (d < distance)
    {
        distance = d;
        projected = mVertices.back();
        where = end();
    }
    return true;
}
} // namespace geo
