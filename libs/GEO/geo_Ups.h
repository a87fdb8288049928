#pragma once
// Universal Polar Stereographic: "Z 2392789 1607211", the zone letter (A or B south, Y or Z
// north, for the western and eastern halves), then easting and northing in whole metres from a
// false origin of 2000000 at the pole. The projection is a fixed polynomial in the colatitude
// on the International 1924 spheroid, whatever the datum. Only the caps are covered: latitudes
// from 84 degrees north and from 80 degrees south (compared in degrees, so a position stored
// at 84 degrees belongs here); between them glo::OutOfRange_t.

#include "GEO/geo_Grid.h"

namespace geo
{
class Ups_t : public Grid_t
{
public:
    DescriptorWithAlt_t PosToDesc(const Position_t& position,
                                  const glo::Optional_t<double>& altitude,
                                  const Datum_t& datum) const override;
    // The letter as a one-character word taken as written, then the easting and northing as
    // decimal numbers; text after them is ignored.
    PositionWithAlt_t DescToPos(const PosDescriptor_t& text,
                                const glo::Optional_t<double>& altitude,
                                const Datum_t& datum) const override;
    Grids_t GridType() const override { return eUpsGrid; }
    // The WGS 84 longitude in degrees, negated in the south.
    double Convergence(const Position_t& position, const Datum_t& datum) const override;

    // Radians in; whole metres out, rounded half away from zero.
    void FromLatLon(const FloatPosition_t& position, wchar_t& letter, unsigned int& easting,
                    unsigned int& northing) const;
    // Radians; the longitude may lie beyond pi.
    FloatPosition_t ToLatLon(wchar_t letter, double easting, double northing) const;
};
} // namespace geo
