#pragma once
// Lambert conformal conic grids with two standard parallels (Hungary, Iceland): easting and
// northing in whole metres, each from 0 to 999999 (a value just below 0, above -0.5, is
// written 0); others are refused with glo::OutOfRange_t.

#include "GEO/geo_Zoneless.h"

#include <cmath>

namespace geo
{
class TwoParallelLambertConicConformal_t : public Zoneless_t
{
public:
    // Angles in degrees, metres.
    TwoParallelLambertConicConformal_t(const Grids_t& id, double latitudeOfOrigin,
                                       double centralMeridian, double firstParallel,
                                       double secondParallel, double falseEasting,
                                       double falseNorthing);

    Grids_t GridType() const override { return mId; }
    // (longitude - central meridian) x sin(latitude of origin), in degrees, at the WGS 84
    // longitude.
    double Convergence(const Position_t& position, const Datum_t& datum) const override;
    FloatPosition_t ToLatLon(const Spheroid_t& spheroid, double easting,
                             double northing) const override;
    void FromLatLon(const FloatPosition_t& position, const Spheroid_t& spheroid,
                    unsigned int& easting, unsigned int& northing) const override;

    double cos_lat_p1() const { return std::cos(mFirstParallel); }
    double sin_lat_p1() const { return std::sin(mFirstParallel); }
    double cos_lat_p2() const { return std::cos(mSecondParallel); }
    double sin_lat_p2() const { return std::sin(mSecondParallel); }
    double sin_lato() const { return std::sin(mLatitudeOfOrigin); }

private:
    struct Cone_t
    {
        double n;
        double aF;
        double rho0;
    };
    Cone_t Cone(const Spheroid_t& spheroid) const;

    Grids_t mId;
    double mLatitudeOfOrigin;
    double mCentralMeridian;
    double mFirstParallel;
    double mSecondParallel;
    double mFalseEasting;
    double mFalseNorthing;
};
} // namespace geo
