#pragma once
// The UTM grid: "10 T 578815 4983437", zone number, band letter, easting and northing in whole
// metres. Text is read as the zone number (so "10T" works), the letter as a word taken as
// written, then the easting and northing as decimal numbers; text after them is ignored.
// Positions beyond 84 degrees north or 80 south are refused with glo::OutOfRange_t (see
// geo_UtmGridBase.h for the exact limits).

#include "GEO/geo_Grid.h"
#include "GEO/geo_UtmGridBase.h"

namespace geo
{
class Utm_t : public UtmGridBase_t, public Grid_t
{
public:
    using UtmGridBase_t::AddGridLines;
    // Easting lines labelled "10 578000", northing lines "10 T 4984000".
    void AddGridLines(wchar_t letter, unsigned int zone, unsigned int spacing, int minEasting,
                      int maxEasting, int minNorthing, int maxNorthing, const Box_t& cell,
                      const Datum_t& datum, GridLines_t& lines) const override;

    DescriptorWithAlt_t PosToDesc(const Position_t& position,
                                  const glo::Optional_t<double>& altitude,
                                  const Datum_t& datum) const override;
    PositionWithAlt_t DescToPos(const PosDescriptor_t& text,
                                const glo::Optional_t<double>& altitude,
                                const Datum_t& datum) const override;
    Grids_t GridType() const override { return eUtmGrid; }
    // From the WGS 84 position itself, on the datum's spheroid.
    double Convergence(const Position_t& position, const Datum_t& datum) const override;
    bool SupportsGridLines() const override { return true; }
    GridLines_t GridLines(const Box_t& box, const Semidiff_t& extent,
                          const Datum_t& datum) const override;
};

const Utm_t& Utm();
} // namespace geo
