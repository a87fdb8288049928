/*
 * Holds what the grids share: defaults that throw for operations a grid does not override, the
 * shift of a position into a datum, and the wrapping of longitudes. Two members of Position_t also
 * live here and hand their work to the grid they are given, one reading text and one writing it,
 * both with a default-constructed altitude.
 */
#include "GEO/geo_Grid.h"

#include "GLO/glo_Assert.h"

#include <cmath>

namespace geo
{
std::wstring Grid_t::PosToLatDesc(const Position_t&, const Datum_t&) const
{
    throw glo::Assert_t(__FILE__, __LINE__);
}

std::wstring Grid_t::PosToLonDesc(const Position_t&, const Datum_t&) const
{
    throw glo::Assert_t(__FILE__, __LINE__);
}

GridLines_t Grid_t::GridLines(const Box_t&, const Semidiff_t&, const Datum_t&) const
{
    throw glo::Assert_t(__FILE__, __LINE__);
}

FloatPosition_t PositionInDatum(const Position_t& position, glo::Optional_t<double>& altitude,
                                const Datum_t& datum)
{
    FloatPosition_t radians{position.Lat().Value() / gcSemicirclesPerRadian,
                            position.Lon().Value() / gcSemicirclesPerRadian};
    // Works in place, so the caller's altitude may already have changed when the check below
    // throws.
    datum.ConvertFromWGS84(radians, altitude);
    // A datum with parameters that are not finite (a damaged user datum) moves it nowhere.
    if (!std::isfinite(radians.lat) || !std::isfinite(radians.lon))
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    return radians;
}

// The floor counts the whole turns to take off: 3.5 gives floor(6.64 / 6.28) = 1 and so -2.78,
// while pi itself becomes -pi.
double WrapLongitude(double radians)
{
    return radians - gcTwoPi * std::floor((gcPi + radians) / gcTwoPi);
}

Position_t::Position_t(const PosDescriptor_t& descriptor, const Datum_t& datum, const Grid_t& grid)
    : Position_t(grid.DescToPos(descriptor, glo::Optional_t<double>(), datum))
{
}

std::wstring Position_t::Descriptor(const Datum_t& datum, const Grid_t& grid) const
{
    return grid.PosToDesc(*this, glo::Optional_t<double>(), datum).first.Text();
}
} // namespace geo
