#pragma once
// The Swiss grid CH1903: easting and northing in whole metres from Bern (600000 200000), by a
// conformal sphere and an oblique Mercator projection on it. Values below 0 are refused with
// glo::OutOfRange_t.

#include "GEO/geo_RSOFactors.h"
#include "GEO/geo_Zoneless.h"

namespace geo
{
class SwissCH1903_t : public Zoneless_t
{
public:
    static constexpr double mcK0 = 1.0;
    // Degrees.
    static constexpr double mcLat0 = 46.95240556;
    static constexpr double mcLon0 = 7.43958333;
    static constexpr double mcFalseEasting = 600000.0;
    static constexpr double mcFalseNorthing = 200000.0;

    Grids_t GridType() const override { return eSwissCH1903Grid; }
    // Degrees, at the WGS 84 position with the sphere of the datum's spheroid.
    double Convergence(const Position_t& position, const Datum_t& datum) const override;
    FloatPosition_t ToLatLon(const Spheroid_t& spheroid, double easting,
                             double northing) const override;
    void FromLatLon(const FloatPosition_t& position, const Spheroid_t& spheroid,
                    unsigned int& easting, unsigned int& northing) const override;

    // The latitude on the conformal sphere of a latitude in radians.
    static double LatAposphere(double latitude, const RSOFactors_t& factors,
                               const Spheroid_t& spheroid);
};
} // namespace geo
