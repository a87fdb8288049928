/*
 * Does great-circle geometry with unit vectors from the earth's centre. The constructor finds the
 * end point from a start, bearing and distance; Project and GreatCircle then work from mStart and
 * mEnd alone. A line is treated as the plane through both points and the centre, whose unit
 * normal, the pole, gives side and order along the line.
 */
#include "GEO/geo_Line.h"

#include "GEO/geo_GreatCircle.h"
#include "GEO/geo_Polyline.h"
#include "GEO/geo_Vector.h"
#include "GEO/geo_VectorMath.h"

#include <cmath>

namespace geo
{
namespace
{
// 18 km of arc on the sphere (18000 / 6378137 rad), its cosine and its sine.
constexpr double scGreatCircleStep = 0.0028221406971973163;
constexpr double scGreatCircleStepCos = 0.9999960177635856;
constexpr double scGreatCircleStepSin = 0.002822136951052505;
} // namespace

Line_t::Line_t(const Vector_t& vector) : mStart(vector.Start())
{
    const glo::Vector3_t a = mStart.Cartesian();
    glo::Vector3_t north;
    glo::Vector3_t east;
    NorthEast(a, north, east);
    const double theta = vector.Bearing() / gcDegreesPerRadian;
    const glo::Vector3_t departure = north * std::cos(theta) + east * std::sin(theta);
    double delta = vector.Distance() / gcEarthRadius;
    glo::Vector3_t p;
    // The second pass takes the arc corrected once for the flattening.
    for (int pass = 0; pass < 2; ++pass)
    {
        p = a * std::cos(delta) + departure * std::sin(delta);
        delta -= Perturbation(a.z, p.z, delta);
    }
    mEnd = Position_t(p);
}

void Line_t::Project(const Position_t& p, double& distance, Position_t& projected,
                     Relation_t& relation) const
{
    const glo::Vector3_t a = mStart.Cartesian();
    const glo::Vector3_t b = mEnd.Cartesian();
    const glo::Vector3_t point = p.Cartesian();
    glo::Vector3_t pole = Cross(a, b);
    // The length is the sine of the angle between the ends. Near 0 they coincide or lie opposite
    // each other and fix no plane, so a substitute is chosen below.
    const double m = Length(pole);
    if (m > gcNearZero)
    {
        pole /= m;
    }
    else if (std::sqrt(a.x * a.x + a.y * a.y) < gcNearZero)
    {
        // No direction of its own: the meridian through the start.
        pole = {0, a.z, 0};
    }
    else
    {
        // This is the cross product of the start with the north axis, so the line is taken as
        // heading north along its meridian.
        pole = {a.y, -a.x, 0};
        pole /= Length(pole);
    }
    const double s = Dot(point, pole);
    const double c = Length(Cross(point, pole));
    // The distance is signed: positive on the side the pole points to, negative on the other.
    distance = std::atan2(s, c) * gcEarthRadius;
    glo::Vector3_t foot = point - pole * s;
    // The point lies at the pole of the circle, where every point of the line is equally far and
    // dividing by c would fail; the start is taken.
    if (c < gcNearZero)
        foot = a;
    else
        foot /= c;
    // Compares the turning direction with the line's own. On the far side of the circle both tests
    // can hold, and then Before wins; a foot exactly on an end counts as Within.
    if (Dot(Cross(foot, a), pole) > 0)
        relation = Before;
    else if (Dot(Cross(foot, b), pole) < 0)
        relation = After;
    else
        relation = Within;
    projected = Position_t(foot);
}

Polyline_t Line_t::GreatCircle() const
{
    Polyline_t result;
    result.push_back(mStart);
    if (mStart == mEnd)
        return result;
    glo::Vector3_t u = mStart.Cartesian();
    const glo::Vector3_t b = mEnd.Cartesian();
    for (;;)
    {
        // The sine of the arc still to go, compared with the step.
        const double s = Length(Cross(u, b));
        // Leaving here also keeps s above 0 for the divisions below. A 100 km line takes five
        // steps, leaves 10 km and yields seven points with both ends.
        if (s <= scGreatCircleStep)
            break;
        glo::Vector3_t north;
        glo::Vector3_t east;
        NorthEast(u, north, east);
        // The part of b at right angles to u has length s, so dividing by s gives a unit vector
        // towards the end. It is recomputed at each step because the bearing changes along the
        // way.
        const glo::Vector3_t direction = north * (Dot(north, b) / s) + east * (Dot(east, b) / s);
        u = u * scGreatCircleStepCos + direction * scGreatCircleStepSin;
        result.push_back(Position_t(u));
    }
    result.push_back(mEnd);
    return result;
}
} // namespace geo
