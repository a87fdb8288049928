#pragma once
// The British national grid: "TQ 30000 80000", the 500 km and 100 km square letters, then the
// easting and northing inside the 100 km square in 5 digits with leading zeros. Transverse
// Mercator on the datum's spheroid (the Ordnance Survey datum belongs to it); positions west or
// south of the false origin, more than 999999 m east or 1500 km or more north of it are
// refused with glo::OutOfRange_t.

#include "GEO/geo_Grid.h"
#include "GEO/geo_UtmBase.h"

#include <string>
#include <string_view>

namespace geo
{
class BritNational_t : public Grid_t, private UtmBase_t
{
public:
    static constexpr double mcLon0 = -0.034906585039886556;
    static constexpr double mcK0 = 0.9996012717;
    static constexpr double mcFalseEasting = 400000.0;
    static constexpr double mcFalseNorthing = 5527064.0;
    static constexpr unsigned int mcMajorGridSize = 500000;
    static constexpr unsigned int mcMinorGridSize = 100000;
    static constexpr unsigned int mcEastGridSize = 5;
    static constexpr unsigned int mcNorthGridSize = 5;
    // Squares by row from the south, five to a row from the west; there is no I.
    static constexpr std::wstring_view GridLetters = L"VWXYZQRSTULMNOPFGHJKABCDE";

    DescriptorWithAlt_t PosToDesc(const Position_t& position,
                                  const glo::Optional_t<double>& altitude,
                                  const Datum_t& datum) const override;
    // The two letters as one word (the first one of H, J, N, O, S and T), the easting and the
    // northing; text after them is ignored.
    PositionWithAlt_t DescToPos(const PosDescriptor_t& text,
                                const glo::Optional_t<double>& altitude,
                                const Datum_t& datum) const override;
    Grids_t GridType() const override { return eBritNationalGrid; }
    // From the WGS 84 position itself, on the datum's spheroid.
    double Convergence(const Position_t& position, const Datum_t& datum) const override;

    // Radians of a square and the metres inside it; throws glo::InvalidInput_t for metres of
    // 100000 or more and for letters outside the table.
    FloatPosition_t ToLatLon(const Spheroid_t& spheroid, const std::wstring& zone, double easting,
                             double northing) const;
    void FromLatLon(const FloatPosition_t& position, const Spheroid_t& spheroid, std::wstring& zone,
                    unsigned int& easting, unsigned int& northing) const;
};
} // namespace geo
