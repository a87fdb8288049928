#pragma once
// The South African Lo system: "27 Y0012345 X3000000", the zone (the odd central meridian 15 to
// 33 degrees east at or east of the point's whole degree), the westing Y from the central
// meridian (7 characters with leading zeros after any sign) and the southing X from the
// equator. Transverse Mercator with scale 1 on the datum's spheroid; positions north of the
// equator or outside the zones are refused with glo::OutOfRange_t.

#include "GEO/geo_Grid.h"
#include "GEO/geo_UtmBase.h"

namespace geo
{
class SouthAfrican_t : public Grid_t, private UtmBase_t
{
public:
    static constexpr double mcZoneWidth = 0.017453292519943278;
    static constexpr double mcK0 = 1.0;
    static constexpr double mcFalseEasting = 0.0;
    static constexpr double mcFalseNorthing = 0.0;

    DescriptorWithAlt_t PosToDesc(const Position_t& position,
                                  const glo::Optional_t<double>& altitude,
                                  const Datum_t& datum) const override;
    // The zone as an integer (even zones too), then "Y" or "y" and the westing, and "X" or "x"
    // and the southing, each as one word; text after them is ignored.
    PositionWithAlt_t DescToPos(const PosDescriptor_t& text,
                                const glo::Optional_t<double>& altitude,
                                const Datum_t& datum) const override;
    Grids_t GridType() const override { return eSouthAfricanGrid; }
    // From the WGS 84 position itself, on the datum's spheroid; glo::OutOfRange_t outside the
    // zones.
    double Convergence(const Position_t& position, const Datum_t& datum) const override;

    FloatPosition_t ToLatLon(const Spheroid_t& spheroid, int zone, double y, double x) const;
    void FromLatLon(const FloatPosition_t& position, const Spheroid_t& spheroid, int& zone, int& y,
                    unsigned int& x) const;
    // The zone of a longitude in radians, 15 to 33, else glo::OutOfRange_t.
    int Zone(double longitude) const;
    // Radians of the zone's central meridian for any zone 15 to 33, else glo::OutOfRange_t.
    double Lon0(int zone) const;
};
} // namespace geo
