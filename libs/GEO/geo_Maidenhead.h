#pragma once
// Maidenhead locators: "JJ00AA", the longitude and latitude field letters (A to R, 20 by 10
// degrees), square digits (2 by 1 degrees) and subsquare letters (A to X, 5 by 2.5 minutes),
// upper case. A locator is read back as the centre of its subsquare; characters after the
// sixth are ignored and the text is not trimmed. The north pole and the 180-degree meridian
// fall into the last field, square and subsquare.

#include "GEO/geo_Grid.h"

namespace geo
{
class Maidenhead_t : public Grid_t
{
public:
    DescriptorWithAlt_t PosToDesc(const Position_t& position,
                                  const glo::Optional_t<double>& altitude,
                                  const Datum_t& datum) const override;
    PositionWithAlt_t DescToPos(const PosDescriptor_t& text,
                                const glo::Optional_t<double>& altitude,
                                const Datum_t& datum) const override;
    Grids_t GridType() const override { return eMaidenheadGrid; }
    double Convergence(const Position_t&, const Datum_t&) const override { return 0.0; }
};
} // namespace geo
