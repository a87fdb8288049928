#include "GEO/geo_Zoneless.h"

#include "GEO/geo_GridText.h"

#include <sstream>

namespace geo
{
DescriptorWithAlt_t Zoneless_t::PosToDesc(const Position_t& position,
                                          const glo::Optional_t<double>& altitude,
                                          const Datum_t& datum) const
{
    glo::Optional_t<double> converted(altitude);
    const FloatPosition_t radians = PositionInDatum(position, converted, datum);
    unsigned int easting = 0;
    unsigned int northing = 0;
    FromLatLon(radians, datum.Spheroid(), easting, northing);
    return {PosDescriptor_t(std::to_wstring(easting) + L" " + std::to_wstring(northing)),
            converted};
}

PositionWithAlt_t Zoneless_t::DescToPos(const PosDescriptor_t& text,
                                        const glo::Optional_t<double>& altitude,
                                        const Datum_t& datum) const
{
    std::wistringstream in(text.Text());
    double easting = 0.0;
    double northing = 0.0;
    ReadEastingNorthing(in, easting, northing);
    return PositionFromDatum(ToLatLon(datum.Spheroid(), easting, northing), altitude, datum);
}
} // namespace geo
