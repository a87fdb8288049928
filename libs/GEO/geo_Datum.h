#pragma once
// Datums: a reference ellipsoid and the offset of its centre from WGS 84, and the abridged
// Molodensky shift between WGS 84 and a datum. Positions are stored on WGS 84; grids move
// them into the selected datum before they format them and back after they parse them.

#include "GEO/geo_Position.h"
#include "GLO/glo_Optional.h"

#include <cstdint>
#include <set>

namespace geo
{
// A reference ellipsoid: the semi-major axis in metres and the flattening itself.
struct Spheroid_t
{
    // The flattening is 1.0 divided by the given inverse flattening.
    constexpr Spheroid_t(double semiMajorAxis, double inverseFlattening)
        : a(semiMajorAxis), f(1.0 / inverseFlattening)
    {
    }

    // e squared: 2f - f^2.
    constexpr double SquaredEccentricity() const { return 2.0 * f - f * f; }

    double a;
    double f;
};

inline constexpr Spheroid_t gcWGS84Spheroid{6378137.0, 298.257223563};
inline constexpr Spheroid_t gcAiry{6377563.396, 299.3249646};
inline constexpr Spheroid_t gcModifiedAiry{6377340.189, 299.3249646};
inline constexpr Spheroid_t gcAustralianNational{6378160.0, 298.25};
inline constexpr Spheroid_t gcBessel1841{6377397.155, 299.1528128};
inline constexpr Spheroid_t gcBessel1841Namibia{6377483.865, 299.1528128};
inline constexpr Spheroid_t gcClarke1866{6378206.4, 294.9786982};
inline constexpr Spheroid_t gcClarke1880{6378249.145, 293.465};
inline constexpr Spheroid_t gcDanish{6377104.0, 300};
inline constexpr Spheroid_t gcEverest{6377276.345, 300.8017};
inline constexpr Spheroid_t gcModifiedEverest{6377304.063, 300.8017};
inline constexpr Spheroid_t gcModifiedFischer{6378155.0, 298.3};
inline constexpr Spheroid_t gcGRS67{6378160.0, 298.2472};
inline constexpr Spheroid_t gcGRS80{6378137.0, 298.257222101};
inline constexpr Spheroid_t gcHelmert1906{6378200.0, 298.3};
inline constexpr Spheroid_t gcHough{6378270.0, 297};
inline constexpr Spheroid_t gcInternational{6378388.0, 297};
inline constexpr Spheroid_t gcKrassovsky{6378245.0, 298.3};
inline constexpr Spheroid_t gcSouthAmerican1969{6378160.0, 298.25};
inline constexpr Spheroid_t gcWGS72{6378135.0, 298.26};
inline constexpr Spheroid_t gcTaiwan{6378155.0, 298.25};
inline constexpr Spheroid_t gcXian1980{6378140.0, 298.25722101};

// The datum identifiers 0 to 131, stored in the settings; the numbers are fixed. The names of
// the others are in DatumDisplayNames().
enum Datums_t : std::int32_t
{
    eOrdnanceSurveyGreatBritain = 95,
    eWGS84 = 124,
    eUserDefinedDatum = 127,
};

// Latitude then longitude in radians, north and east positive.
struct FloatPosition_t
{
    double lat = 0.0;
    double lon = 0.0;

    // Throws glo::OutOfRange_t for a latitude beyond 90 degrees or a value that is not finite.
    Position_t RadToSemi() const;
};

class Datum_t
{
public:
    Datum_t(Datums_t id, const Spheroid_t& spheroid, double dx, double dy, double dz,
            bool ellipsoidalHeights = false)
        : mId(id), mSpheroid(spheroid), mDx(dx), mDy(dy), mDz(dz),
          mEllipsoidalHeights(ellipsoidalHeights)
    {
    }

    Datums_t Id() const { return mId; }
    const Spheroid_t& Spheroid() const { return mSpheroid; }
    double Dx() const { return mDx; }
    double Dy() const { return mDy; }
    double Dz() const { return mDz; }
    bool EllipsoidalHeights() const { return mEllipsoidalHeights; }

    // Move a position (and its height, if known) in place between WGS 84 and this datum. A
    // datum with the identifier of WGS 84 changes nothing; any other result is normalised to
    // a latitude within +-pi/2 and a longitude in [-pi, pi). Heights change only when the
    // ellipsoidal-heights flag is set, by -(da + B sin^2 lat) with B = f da + a df: the
    // system's own rule, not the published one.
    void ConvertFromWGS84(FloatPosition_t& position, glo::Optional_t<double>& height) const;
    void ConvertToWGS84(FloatPosition_t& position, glo::Optional_t<double>& height) const;

    // The rotation from the geocentric axes to the local east, north and up axes (one row
    // each); the cosine of the latitude is kept above a millimetre's worth.
    static void CET(double latitude, double longitude, double (&matrix)[3][3]);
    // The meridian and prime-vertical radii of curvature of the spheroid at sin^2(latitude).
    void Radii(double sinSquaredLatitude, const Spheroid_t& spheroid, double& meridianRadius,
               double& primeVerticalRadius) const;
    // The correction from a WGS 84 ellipsoidal height to a height above mean sea level, from
    // a 10-degree table. The latitude must lie within +-pi/2, the longitude within +-pi.
    static double TrueMSL(double latitude, double longitude);

private:
    void Shift(FloatPosition_t& position, glo::Optional_t<double>& height, const Spheroid_t& source,
               const Spheroid_t& target, double tx, double ty, double tz) const;

    Datums_t mId;
    Spheroid_t mSpheroid;
    double mDx;
    double mDy;
    double mDz;
    bool mEllipsoidalHeights;
};

const Datum_t& WGS84();
// The 131 predefined datums (every identifier but 127), ordered by identifier.
const std::set<Datum_t>& PredefinedDatums();
} // namespace geo

// Datums are the same datum when their identifiers are equal.
template <> struct std::less<geo::Datum_t>
{
    bool operator()(const geo::Datum_t& a, const geo::Datum_t& b) const
    {
        return static_cast<std::int32_t>(a.Id()) < static_cast<std::int32_t>(b.Id());
    }
};
