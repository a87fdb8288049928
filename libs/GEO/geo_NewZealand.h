#pragma once
// The New Zealand map grid: easting and northing in whole metres from complex polynomials on
// the International spheroid's axis (the datum's spheroid is not used). Values below 0 or of
// 10000000 or more are refused with glo::OutOfRange_t. The inverse takes one Newton step, so a
// parsed text formats back only to within that step's accuracy.

#include "GEO/geo_Zoneless.h"

#include <complex>

namespace geo
{
class NewZealand_t : public Zoneless_t
{
public:
    static constexpr double mcFalseEasting = 2510000.0;
    static constexpr double mcFalseNorthing = 6023150.0;
    static constexpr double mcSemiMajorAxis = 6378388.0;
    static constexpr double mcLatScale = 2.062648062;
    // Degrees.
    static constexpr double mcLat0 = -41.0;
    static constexpr double mcLon0 = 173.0;

    Grids_t GridType() const override { return eNewZealandGrid; }
    // The transverse Mercator convergence about 173 degrees, at the WGS 84 position.
    double Convergence(const Position_t& position, const Datum_t& datum) const override;
    FloatPosition_t ToLatLon(const Spheroid_t& spheroid, double easting,
                             double northing) const override;
    void FromLatLon(const FloatPosition_t& position, const Spheroid_t& spheroid,
                    unsigned int& easting, unsigned int& northing) const override;
};
} // namespace geo
