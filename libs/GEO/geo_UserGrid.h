#pragma once
// A transverse Mercator grid with free parameters: the user's own grid and the fixed national
// grids of that form. Eastings and northings below 0 are refused with glo::OutOfRange_t.

#include "GEO/geo_UtmBase.h"
#include "GEO/geo_Zoneless.h"

namespace geo
{
class UserGrid_t : public Zoneless_t, private UtmBase_t
{
public:
    UserGrid_t(const Grids_t& id, double centralMeridianDegrees, double scaleFactor,
               double falseEasting, double falseNorthing);

    Grids_t GridType() const override { return mId; }
    // From the WGS 84 position itself, on the datum's spheroid.
    double Convergence(const Position_t& position, const Datum_t& datum) const override;
    FloatPosition_t ToLatLon(const Spheroid_t& spheroid, double easting,
                             double northing) const override;
    void FromLatLon(const FloatPosition_t& position, const Spheroid_t& spheroid,
                    unsigned int& easting, unsigned int& northing) const override;

    // Radians.
    double CentralMeridian() const { return mCentralMeridian; }
    double ScaleFactor() const { return mScaleFactor; }
    // Metres.
    double FalseEasting() const { return mFalseEasting; }
    double FalseNorthing() const { return mFalseNorthing; }

private:
    double mCentralMeridian;
    double mScaleFactor;
    double mFalseEasting;
    double mFalseNorthing;
    Grids_t mId;
};
} // namespace geo
