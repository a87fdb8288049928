#pragma once
// The Swedish RT99 grid (SWEREF 99 TM): "6580822 674032", the northing first, then the easting,
// in whole metres; the projection is that of the user grid with 15 degrees, scale 0.9996 and a
// false easting of 500000.

#include "GEO/geo_UserGrid.h"

namespace geo
{
class SwedishRt99_t : public UserGrid_t
{
public:
    SwedishRt99_t();

    DescriptorWithAlt_t PosToDesc(const Position_t& position,
                                  const glo::Optional_t<double>& altitude,
                                  const Datum_t& datum) const override;
    // The northing, then the easting; text after them is ignored.
    PositionWithAlt_t DescToPos(const PosDescriptor_t& text,
                                const glo::Optional_t<double>& altitude,
                                const Datum_t& datum) const override;
};
} // namespace geo
