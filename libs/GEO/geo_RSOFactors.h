#pragma once
// The constants of the conformal sphere that the Swiss and West Malaysian grids project through,
// from a spheroid, a latitude of origin and a scale factor.

#include "GEO/geo_Datum.h"

namespace geo
{
struct RSOFactors_t
{
    // Latitude of origin in degrees.
    RSOFactors_t(const Spheroid_t& spheroid, double latitudeOfOrigin, double scaleFactor);

    // Radians.
    double phi0;
    double k0;
    double alpha;
    double K;
    // The latitude of the origin on the sphere, radians.
    double b0;
    // The sphere's radius times k0, metres.
    double Rk;
};

// Half the log of (1 + x) / (1 - x): the inverse hyperbolic tangent as the grids write it.
double HalfLogRatio(double x);
// The isometric latitude of a latitude in radians with the eccentricity e.
double IsometricLatitude(double latitude, double e);
} // namespace geo
