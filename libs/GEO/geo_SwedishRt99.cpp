/*
 * Formats and parses RT99 text around the user grid's projection, which the constructor sets up
 * with fixed parameters. The text has the northing first while Project and Unproject take the
 * easting first, so the two values change places in both directions.
 */
#include "GEO/geo_SwedishRt99.h"

#include "GEO/geo_GridText.h"

#include <sstream>

namespace geo
{
SwedishRt99_t::SwedishRt99_t() : UserGrid_t(eSwedishRT99Grid, 15.0, 0.9996, 500000.0, 0.0) {}

DescriptorWithAlt_t SwedishRt99_t::PosToDesc(const Position_t& position,
                                             const glo::Optional_t<double>& altitude,
                                             const Datum_t& datum) const
{
    unsigned int easting = 0;
    unsigned int northing = 0;
    // Must run before the text is built, as it fills easting and northing by reference.
    const glo::Optional_t<double> converted = Project(position, altitude, datum, easting, northing);
    return {PosDescriptor_t(std::to_wstring(northing) + L" " + std::to_wstring(easting)),
            converted};
}

PositionWithAlt_t SwedishRt99_t::DescToPos(const PosDescriptor_t& text,
                                           const glo::Optional_t<double>& altitude,
                                           const Datum_t& datum) const
{
    std::wistringstream in(text.Text());
    double northing = 0.0;
    double easting = 0.0;
    ReadNorthingEasting(in, northing, easting);
    return Unproject(easting, northing, altitude, datum);
}
} // namespace geo
