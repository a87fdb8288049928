#pragma once
// Grids that write a position as an easting and a northing in whole metres, without a zone:
// "250000 0". Text is read as two decimal numbers, each at least 0 (fractions are kept until
// the projection); text after the northing is ignored. The projection is the subclass's.

#include "GEO/geo_Grid.h"

namespace geo
{
class Zoneless_t : public Grid_t
{
public:
    DescriptorWithAlt_t PosToDesc(const Position_t& position,
                                  const glo::Optional_t<double>& altitude,
                                  const Datum_t& datum) const override;
    PositionWithAlt_t DescToPos(const PosDescriptor_t& text,
                                const glo::Optional_t<double>& altitude,
                                const Datum_t& datum) const override;

    // Radians in the grid's datum.
    virtual FloatPosition_t ToLatLon(const Spheroid_t& spheroid, double easting,
                                     double northing) const = 0;
    // Whole metres; throws glo::OutOfRange_t where the grid has no coordinates.
    virtual void FromLatLon(const FloatPosition_t& position, const Spheroid_t& spheroid,
                            unsigned int& easting, unsigned int& northing) const = 0;

protected:
    // The whole metres of a WGS 84 position in the datum; returns the altitude converted alike.
    glo::Optional_t<double> Project(const Position_t& position,
                                    const glo::Optional_t<double>& altitude, const Datum_t& datum,
                                    unsigned int& easting, unsigned int& northing) const;
    // The WGS 84 position of metres in the datum, with the altitude converted alike.
    PositionWithAlt_t Unproject(double easting, double northing,
                                const glo::Optional_t<double>& altitude,
                                const Datum_t& datum) const;
};
} // namespace geo
