#pragma once
// The Irish grid: "IO 12345 06789", "I" and the 100 km square letter, then the easting and
// northing inside the square in 5 digits with leading zeros. Transverse Mercator on the
// datum's spheroid (Ireland 1965 belongs to it); positions outside the 25 squares are refused
// with glo::OutOfRange_t.

#include "GEO/geo_BritNational.h"

namespace geo
{
class IrishTransMerc_t : public Grid_t, private UtmBase_t
{
public:
    static constexpr double mcLon0 = -0.13962634015954623;
    static constexpr double mcK0 = 1.000035;
    static constexpr double mcFalseEasting = 200000.0;
    static constexpr double mcFalseNorthing = 5679822.0;
    static constexpr unsigned int mcGridSize = 100000;
    static constexpr unsigned int mcEastGridSize = 5;
    static constexpr unsigned int mcNorthGridSize = 5;
    static constexpr std::wstring_view mcGridLetters = BritNational_t::GridLetters;

    DescriptorWithAlt_t PosToDesc(const Position_t& position,
                                  const glo::Optional_t<double>& altitude,
                                  const Datum_t& datum) const override;
    // The zone as one word ("I" and the square letter), the easting and the northing; text
    // after them is ignored.
    PositionWithAlt_t DescToPos(const PosDescriptor_t& text,
                                const glo::Optional_t<double>& altitude,
                                const Datum_t& datum) const override;
    Grids_t GridType() const override { return eIrishTransMercGrid; }
    // From the WGS 84 position itself, on the datum's spheroid.
    double Convergence(const Position_t& position, const Datum_t& datum) const override;

    // Throws glo::InvalidInput_t for a square letter outside the table.
    FloatPosition_t ToLatLon(const Spheroid_t& spheroid, const std::wstring& zone, double easting,
                             double northing) const;
    void FromLatLon(const FloatPosition_t& position, const Spheroid_t& spheroid, std::wstring& zone,
                    unsigned int& easting, unsigned int& northing) const;
};
} // namespace geo
