#pragma once
// Lambert conformal conic grids with one standard parallel (India, Indonesia): easting and
// northing in whole metres from a false origin. A latitude of origin south of the equator gives
// a cone that opens to the north. Eastings and northings below 0 are refused with
// glo::OutOfRange_t.

#include "GEO/geo_Zoneless.h"

namespace geo
{
class LambertConical_t : public Zoneless_t
{
public:
    // Latitude of origin and central meridian in degrees; metres; the scale at the origin.
    LambertConical_t(const Grids_t& id, const double& latitudeOfOrigin,
                     const double& centralMeridian, const double& falseEasting,
                     const double& falseNorthing, const double& scaleFactor);

    Grids_t GridType() const override { return mId; }
    // (longitude - central meridian) x sin(latitude of origin), in degrees, at the WGS 84
    // longitude.
    double Convergence(const Position_t& position, const Datum_t& datum) const override;
    FloatPosition_t ToLatLon(const Spheroid_t& spheroid, double easting,
                             double northing) const override;
    void FromLatLon(const FloatPosition_t& position, const Spheroid_t& spheroid,
                    unsigned int& easting, unsigned int& northing) const override;

    // The isometric latitude of a latitude in radians with the eccentricity e.
    static double Q(double latitude, double e);
    // The latitude in radians whose exp(-Q) is t: the inverse of Q, iterated from
    // pi/2 - 2 atan(t) until the change is at most 0.5 / a, at most 10 evaluations.
    static double LatitudeOfT(double t, const Spheroid_t& spheroid);

private:
    double mLatitudeOfOrigin;
    double mCentralMeridian;
    double mFalseEasting;
    double mFalseNorthing;
    double mScaleFactor;
    Grids_t mId;
};
} // namespace geo
