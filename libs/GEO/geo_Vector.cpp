/*
 * Reduces a line to its start, great-circle distance and initial bearing, and passes the bearing
 * from both constructors and the setter through one normalising step, so that a stored bearing has
 * one form.
 */
#include "GEO/geo_Vector.h"

#include "GEO/geo_GreatCircle.h"
#include "GEO/geo_Line.h"
#include "GEO/geo_VectorMath.h"

#include <cmath>

namespace geo
{
// fmod keeps the sign; the window round 0 is wider on the negative side.
double NormalisedBearing(double bearing)
{
    const double b = std::fmod(bearing, 360.0);
    if ((b > -0.0001 && b < 0.00001) || (b > 359.9999 && b < 360.00001))
        return 0;
    return b < 0 ? b + 360 : b;
}

Vector_t::Vector_t(const Position_t& start, const double& distance, const double& bearing)
    : mStart(start), mDistance(distance), mBearing(NormalisedBearing(bearing))
{
}

Vector_t::Vector_t(const Line_t& line) : mStart(line.Start())
{
    const glo::Vector3_t a = mStart.Cartesian();
    const glo::Vector3_t b = line.End().Cartesian();
    const double s = Length(Cross(a, b));
    const double sigma = std::atan2(s, Dot(a, b));
    mDistance = (sigma + Perturbation(a.z, b.z, sigma)) * gcEarthRadius;
    double y = 0;
    double x = 1;
    // For coincident or opposite ends the cross product vanishes and no direction is defined: y =
    // 0 and x = 1 then give a bearing of 0, and nothing is divided by s.
    if (s > gcNearZero)
    {
        glo::Vector3_t north;
        glo::Vector3_t east;
        NorthEast(a, north, east);
        y = Dot(east, b) / s;
        x = Dot(north, b) / s;
    }
    mBearing = NormalisedBearing(std::atan2(y, x) * gcDegreesPerRadian);
}

void Vector_t::Bearing(const double& bearing)
{
    mBearing = NormalisedBearing(bearing);
}
} // namespace geo
