/*
 * Fits a projection centred on longitude 0 to a grid with its own central meridian, scale and
 * false origin. TrueCoords and LatDeltaLon work with the longitude's difference from the meridian
 * and with metres from the true origin; the code here takes off or adds the meridian and the false
 * origin around them.
 */
#include "GEO/geo_UserGrid.h"

#include "GEO/geo_GridText.h"

namespace geo
{
UserGrid_t::UserGrid_t(const Grids_t& id, double centralMeridianDegrees, double scaleFactor,
                       double falseEasting, double falseNorthing)
    : mCentralMeridian(centralMeridianDegrees / gcDegreesPerRadian), mScaleFactor(scaleFactor),
      mFalseEasting(falseEasting), mFalseNorthing(falseNorthing), mId(id)
{
}

double UserGrid_t::Convergence(const Position_t& position, const Datum_t& datum) const
{
    // Scale and false origin do not affect the angle, so they are not passed on.
    return PositionConvergence(position, mCentralMeridian, datum.Spheroid());
}

FloatPosition_t UserGrid_t::ToLatLon(const Spheroid_t& spheroid, double easting,
                                     double northing) const
{
    FloatPosition_t position =
        LatDeltaLon(spheroid, mScaleFactor, easting - mFalseEasting, northing - mFalseNorthing);
    // With a meridian of 177 degrees and a difference of 4 the sum is 181, which wraps to -179.
    position.lon = WrapLongitude(position.lon + mCentralMeridian);
    return position;
}

void UserGrid_t::FromLatLon(const FloatPosition_t& position, const Spheroid_t& spheroid,
                            unsigned int& easting, unsigned int& northing) const
{
    double x = 0.0;
    double y = 0.0;
    TrueCoords(spheroid, mScaleFactor,
               {position.lat, WrapLongitude(position.lon - mCentralMeridian)}, x, y);
    // Also refuses the NaN of parameters that are not finite.
    easting = WholeMetres(mFalseEasting + x);
    northing = WholeMetres(mFalseNorthing + y);
}
} // namespace geo
