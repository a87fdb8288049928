#pragma once
// Transverse Mercator on a spheroid: the meridian arc, the forward and inverse series, the
// grid convergence, and the 24 letters of UTM bands and MGRS squares. Angles are radians,
// distances metres. Stateless; every transverse Mercator grid builds on it.

#include "GEO/geo_Datum.h"

#include <string>

namespace geo
{
class UtmBase_t
{
public:
    // A to Z without I and O.
    static inline const std::wstring mcZoneLetters = L"ABCDEFGHJKLMNPQRSTUVWXYZ";

    // Metres of meridian arc from the equator to the latitude.
    double MeridionalDistance(const Spheroid_t& spheroid, double latitude) const;
    // The forward projection of a latitude and a longitude difference from the central
    // meridian, with scale k0 on that meridian; the integer form rounds half away from zero.
    void TrueCoords(const Spheroid_t& spheroid, double k0, const FloatPosition_t& position,
                    double& x, double& y) const;
    void TrueCoords(const Spheroid_t& spheroid, double k0, const FloatPosition_t& position, int& x,
                    int& y) const;
    // The inverse: latitude and longitude difference. Nothing is checked; far beyond the
    // series' range the result may not be finite.
    FloatPosition_t LatDeltaLon(const Spheroid_t& spheroid, double k0, double x, double y) const;
    // Degrees; the longitude difference is wrapped first and the spheroid changes nothing.
    static double UtmConvergence(double deltaLon, double latitude, const Spheroid_t& spheroid);
    // The same at a WGS 84 position itself (no datum shift) from a central meridian in radians.
    static double PositionConvergence(const Position_t& position, double centralMeridian,
                                      const Spheroid_t& spheroid);

    // The letter at a 1-based index; throws glo::OutOfRange_t outside 1 to 24.
    wchar_t GridLetter(unsigned int index) const;
    // The 0-based index of a letter; throws glo::InvalidInput_t
    // ("%1$@ is not a valid grid letter.") for I, O, lower case and anything else.
    unsigned int GridIndex(wchar_t letter) const;
};
} // namespace geo
