#pragma once
// The West Malaysian rectified skew orthomorphic grid: "VV 412345 567890", two square letters,
// then the full easting and northing in whole metres, each from 0 to 999999. When reading, the
// letters are only counted; the position comes from the easting and the northing.

#include "GEO/geo_Grid.h"
#include "GEO/geo_RSOFactors.h"

#include <string>

namespace geo
{
class WestMalaysian_t : public Grid_t
{
public:
    // Degrees.
    static constexpr double mcLat0 = 4.0;
    static constexpr double mcLon0 = 105.236442875;
    static constexpr double mcK0 = 0.99984;
    // The skew angle.
    static constexpr double mcSinGamma = -0.6;
    static constexpr double mcCosGamma = 0.8;
    static constexpr double mcTanGamma = -0.75;
    static constexpr double mcXSkewOffset = 482802.7798704;
    static constexpr double mcYSkewOffset = 643737.0398272;
    static constexpr double mcERectOffset = 804671.299784;
    static inline const std::wstring mcGridLetters = L"VWXYZQRSTULMNOPFGHJKABCDE";

    DescriptorWithAlt_t PosToDesc(const Position_t& position,
                                  const glo::Optional_t<double>& altitude,
                                  const Datum_t& datum) const override;
    PositionWithAlt_t DescToPos(const PosDescriptor_t& text,
                                const glo::Optional_t<double>& altitude,
                                const Datum_t& datum) const override;
    Grids_t GridType() const override { return eWestMalayRSOGrid; }
    // Degrees, at the WGS 84 position with the sphere of the datum's spheroid.
    double Convergence(const Position_t& position, const Datum_t& datum) const override;

    // Radians in the grid's datum; the metres are not checked.
    FloatPosition_t ToLatLon(const Spheroid_t& spheroid, double easting, double northing) const;
    // Throws glo::OutOfRange_t outside 0 to 999999 metres.
    void FromLatLon(const FloatPosition_t& position, const Spheroid_t& spheroid, std::wstring& zone,
                    unsigned int& easting, unsigned int& northing) const;

    // The two coordinates on the sphere of the skew projection.
    static double LatComponent(double latitude, const RSOFactors_t& factors,
                               const Spheroid_t& spheroid);
    static double LonComponent(double longitude, const RSOFactors_t& factors);
};
} // namespace geo
