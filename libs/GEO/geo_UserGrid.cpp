#include "GEO/geo_UserGrid.h"

#include "GLO/glo_Exception.h"

namespace geo
{
namespace
{
// Whole metres must fit the unsigned text fields.
constexpr double scMaxMetres = 4294967295.0;
} // namespace

UserGrid_t::UserGrid_t(const Grids_t& id, double centralMeridianDegrees, double scaleFactor,
                       double falseEasting, double falseNorthing)
    : mCentralMeridian(centralMeridianDegrees / gcDegreesPerRadian), mScaleFactor(scaleFactor),
      mFalseEasting(falseEasting), mFalseNorthing(falseNorthing), mId(id)
{
}

double UserGrid_t::Convergence(const Position_t& position, const Datum_t& datum) const
{
    return PositionConvergence(position, mCentralMeridian, datum.Spheroid());
}

FloatPosition_t UserGrid_t::ToLatLon(const Spheroid_t& spheroid, double easting,
                                     double northing) const
{
    FloatPosition_t position =
        LatDeltaLon(spheroid, mScaleFactor, easting - mFalseEasting, northing - mFalseNorthing);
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
    const double e = mFalseEasting + x;
    const double n = mFalseNorthing + y;
    // Also refuses the NaN of parameters that are not finite.
    if (!(e >= 0.0 && n >= 0.0 && e < scMaxMetres && n < scMaxMetres))
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    easting = static_cast<unsigned int>(e + 0.5);
    northing = static_cast<unsigned int>(n + 0.5);
}
} // namespace geo
