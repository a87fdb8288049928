#pragma once
// The Indonesian equatorial grid: a Mercator projection with scale 0.997 about 110 degrees
// east, easting and northing in whole metres from 3900000 900000. Values below 0 are refused
// with glo::OutOfRange_t.

#include "GEO/geo_Zoneless.h"

namespace geo
{
class IndoEquat_t : public Zoneless_t
{
public:
    // Degrees.
    static constexpr double mcLon0 = 110.0;
    static constexpr double mcFalseEasting = 3900000.0;
    static constexpr double mcFalseNorthing = 900000.0;
    static constexpr double mcK0 = 0.997;

    Grids_t GridType() const override { return eIndoEquatGrid; }
    // Grid north is true north: 0.
    double Convergence(const Position_t&, const Datum_t&) const override { return 0.0; }
    FloatPosition_t ToLatLon(const Spheroid_t& spheroid, double easting,
                             double northing) const override;
    void FromLatLon(const FloatPosition_t& position, const Spheroid_t& spheroid,
                    unsigned int& easting, unsigned int& northing) const override;
};
} // namespace geo
