/*
 * Joins the text form of a zoneless grid to the projection that a subclass supplies. Writing
 * shifts the position into the datum and then projects it on the datum's spheroid; reading takes
 * the projection back first and shifts afterwards. The two orders must mirror each other, or a
 * position would not survive a round trip.
 */
#include "GEO/geo_Zoneless.h"

#include "GEO/geo_GridText.h"

#include <sstream>

namespace geo
{
DescriptorWithAlt_t Zoneless_t::PosToDesc(const Position_t& position,
                                          const glo::Optional_t<double>& altitude,
                                          const Datum_t& datum) const
{
    unsigned int easting = 0;
    unsigned int northing = 0;
    const glo::Optional_t<double> converted = Project(position, altitude, datum, easting, northing);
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
    return Unproject(easting, northing, altitude, datum);
}

glo::Optional_t<double> Zoneless_t::Project(const Position_t& position,
                                            const glo::Optional_t<double>& altitude,
                                            const Datum_t& datum, unsigned int& easting,
                                            unsigned int& northing) const
{
    // PositionInDatum converts the altitude in this copy, so the caller's value stays as it was.
    // The copy is returned once FromLatLon has succeeded; if that throws, no altitude comes back.
    glo::Optional_t<double> converted(altitude);
    FromLatLon(PositionInDatum(position, converted, datum), datum.Spheroid(), easting, northing);
    return converted;
}

PositionWithAlt_t Zoneless_t::Unproject(double easting, double northing,
                                        const glo::Optional_t<double>& altitude,
                                        const Datum_t& datum) const
{
    return PositionFromDatum(ToLatLon(datum.Spheroid(), easting, northing), altitude, datum);
}
} // namespace geo
