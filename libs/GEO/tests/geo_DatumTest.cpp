/*
 * Pins the datum table and the arithmetic that moves positions between WGS84 and a local datum.
 * Positions are in radians and are changed in place, together with an optional height, so a test
 * that converts there and back feeds the result of the first call to the second. Heights move only
 * for a datum built with the ellipsoidal flag, and datums other than WGS84 itself also bring
 * latitude and longitude back into range. The remaining tests cover the pieces around this: radii
 * of curvature, local axes, the mean sea level table and the conversion to semicircles.
 */
#include "GEO/geo_Datum.h"

#include "GEO/geo_Semicircle.h"
#include "GLO/glo_Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr double cRadiansPerDegree = geo::gcRadiansPerDegree;

geo::FloatPosition_t Degrees(double lat, double lon)
{
    return {lat * cRadiansPerDegree, lon * cRadiansPerDegree};
}

// The set is searched by identifier alone, so the rest of the key is filler. A missing id is
// reported as a failure but the end iterator is still dereferenced, so pass only ids the table
// holds.
const geo::Datum_t& Predefined(std::int32_t id)
{
    const auto& set = geo::PredefinedDatums();
    const auto it =
        set.find(geo::Datum_t(static_cast<geo::Datums_t>(id), geo::gcWGS84Spheroid, 0, 0, 0));
    EXPECT_NE(it, set.end()) << id;
    return *it;
}

TEST(Datum, PredefinedTableHasEveryIdentifierButTheUserDatum)
{
    const auto& set = geo::PredefinedDatums();
    // Identifiers run from 0 to 131, which is 132 values less the user datum's 127.
    ASSERT_EQ(set.size(), 131u);
    EXPECT_EQ(&set, &geo::PredefinedDatums());
    std::int32_t expected = 0;
    for (const auto& datum : set)
    {
        // The set iterates in ascending id order, so a plain counter can follow it if it steps
        // over 127, from 126 straight to 128.
        if (expected == 127)
            ++expected;
        EXPECT_EQ(datum.Id(), expected);
        EXPECT_FALSE(datum.EllipsoidalHeights());
        ++expected;
    }

    const auto& osgb = Predefined(95);
    EXPECT_EQ(osgb.Spheroid().a, geo::gcAiry.a);
    EXPECT_EQ(osgb.Spheroid().f, 1.0 / 299.3249646);
    EXPECT_EQ(osgb.Dx(), -375);
    EXPECT_EQ(osgb.Dy(), 111);
    EXPECT_EQ(osgb.Dz(), -431);
    // These entries have no centre offset, yet 130 and 131 still differ from WGS84 through their
    // ellipsoids, as checked below.
    for (const std::int32_t id : {39, 124, 129, 130, 131})
    {
        const auto& d = Predefined(id);
        EXPECT_EQ(d.Dx(), 0);
        EXPECT_EQ(d.Dy(), 0);
        EXPECT_EQ(d.Dz(), 0);
    }
    EXPECT_EQ(Predefined(39).Spheroid().a, geo::gcWGS84Spheroid.a);
    EXPECT_EQ(Predefined(130).Spheroid().a, geo::gcKrassovsky.a);
    EXPECT_EQ(Predefined(131).Spheroid().f, geo::gcXian1980.f);
    EXPECT_EQ(Predefined(123).Dz(), -5);
    // The user datum is built by the caller and must not turn up in the shared table.
    EXPECT_EQ(set.count(geo::Datum_t(geo::eUserDefinedDatum, geo::gcWGS84Spheroid, 0, 0, 0)), 0u);
}

TEST(Datum, Wgs84IsNeverShifted)
{
    EXPECT_EQ(geo::gcWGS84Spheroid.f, 0.0033528106647474805);
    const auto& wgs84 = geo::WGS84();
    EXPECT_EQ(wgs84.Id(), geo::eWGS84);
    // Longitude 7.0 lies beyond pi on purpose: it comes back as 7.0, so the WGS84 datum returns
    // the position without even normalising it.
    geo::FloatPosition_t p{0.5, 7.0};
    glo::Optional_t<double> height;
    height.Value(12.5);
    wgs84.ConvertFromWGS84(p, height);
    wgs84.ConvertToWGS84(p, height);
    EXPECT_EQ(p.lat, 0.5);
    EXPECT_EQ(p.lon, 7.0);
    EXPECT_EQ(height.Value(), 12.5);
}

TEST(Datum, OrdnanceSurveyShiftsBothWaysAndKeepsHeights)
{
    const auto& osgb = Predefined(95);
    auto p = Degrees(51.5, -1.0);
    glo::Optional_t<double> height;
    height.Value(100.0);
    osgb.ConvertFromWGS84(p, height);
    EXPECT_NEAR(p.lat / cRadiansPerDegree, 51.4995545859, 1e-10);
    EXPECT_NEAR(p.lon / cRadiansPerDegree, -0.9984960014, 1e-10);
    EXPECT_EQ(height.Value(), 100.0);
    osgb.ConvertToWGS84(p, height);
    // The way back starts from the shifted position, so it does not cancel the first shift
    // exactly: 1.9e-8 degrees of latitude, about 2 mm, and 2.7e-7 of longitude, about 2 cm,
    // remain.
    EXPECT_NEAR(p.lat / cRadiansPerDegree, 51.4999999807, 1e-10);
    EXPECT_NEAR(p.lon / cRadiansPerDegree, -1.0000002741, 1e-10);
    EXPECT_EQ(height.Value(), 100.0);

    glo::Optional_t<double> absent;
    // Converting without a height must not make one up.
    osgb.ConvertFromWGS84(p, absent);
    EXPECT_FALSE(absent.IsKnown());
}

TEST(Datum, UserDatumWithEllipsoidalHeightsChangesTheHeight)
{
    // Same ellipsoid and offsets as entry 95, with the last argument asking for ellipsoidal
    // heights. The horizontal results therefore match the previous test and only the height
    // differs.
    const geo::Datum_t user(geo::eUserDefinedDatum, geo::gcAiry, -375, 111, -431, true);
    auto p = Degrees(51.5, -1.0);
    glo::Optional_t<double> height;
    height.Value(100.0);
    user.ConvertFromWGS84(p, height);
    EXPECT_NEAR(p.lat / cRadiansPerDegree, 51.4995545859, 1e-10);
    EXPECT_NEAR(p.lon / cRadiansPerDegree, -0.9984960014, 1e-10);
    // The height grows by 621.503 m, from 100 to 721.503; the way back leaves 9 mm.
    EXPECT_NEAR(height.Value(), 721.503, 1e-3);
    user.ConvertToWGS84(p, height);
    EXPECT_NEAR(height.Value(), 100.009, 1e-3);
}

TEST(Datum, UserDatumEqualToWgs84IsStillNormalised)
{
    for (const bool flag : {false, true})
    {
        const geo::Datum_t user(geo::eUserDefinedDatum, geo::gcWGS84Spheroid, 0, 0, 0, flag);
        geo::FloatPosition_t p{0.3, 7.0};
        glo::Optional_t<double> height;
        height.Value(40.0);
        user.ConvertFromWGS84(p, height);
        EXPECT_DOUBLE_EQ(p.lat, 0.3);
        // Zero offsets on the WGS84 ellipsoid move nothing, but the longitude is still wrapped:
        // 7.0 - 2 pi = 0.7168. Only the WGS84 datum itself skips this step.
        EXPECT_NEAR(p.lon, 7.0 - 6.28318530717958, 1e-12);
        EXPECT_EQ(height.Value(), 40.0);
    }
}

TEST(Datum, ResultsAreNormalised)
{
    const auto& gda = Predefined(39);
    // Longitudes lie in [-pi, pi), so pi itself has to come out as -pi.
    geo::FloatPosition_t p{0.0, 3.14159265358979};
    glo::Optional_t<double> height;
    gda.ConvertToWGS84(p, height);
    EXPECT_EQ(p.lon, -3.14159265358979);

    // Beyond the poles the latitude is reflected and the longitude turns by half a turn.
    struct Case
    {
        double lat;
        double expectedLat;
    };
    // Latitude 1.6 is past the pole at 1.5708 and becomes pi - 1.6 = 1.5416, while longitude 0.5
    // becomes 0.5 - pi = -2.6416.
    const Case cases[] = {{1.6, 3.14159265358979 - 1.6}, {-1.6, -3.14159265358979 + 1.6}};
    for (const auto& c : cases)
    {
        geo::FloatPosition_t q{c.lat, 0.5};
        gda.ConvertFromWGS84(q, height);
        EXPECT_NEAR(q.lat, c.expectedLat, 1e-12) << c.lat;
        EXPECT_NEAR(q.lon, 0.5 - 3.14159265358979, 1e-12) << c.lat;
    }

    // At the poles the clamped cosine keeps the longitude change finite.
    const auto& osgb = Predefined(95);
    for (const double lat : {1.570796326794895, -1.570796326794895})
    {
        geo::FloatPosition_t q{lat, 0.0};
        osgb.ConvertFromWGS84(q, height);
        EXPECT_TRUE(std::isfinite(q.lat));
        EXPECT_TRUE(std::isfinite(q.lon));
        EXPECT_GE(q.lon, -3.14159265358979);
        EXPECT_LT(q.lon, 3.14159265358979);
    }
}

TEST(Datum, RadiiAndLocalAxes)
{
    double m = 0.0;
    double n = 0.0;
    // The first argument is the sine of the latitude. At the equator the prime vertical radius n
    // equals the semi-major axis, and the meridian radius m is smaller by the factor 1 - e
    // squared.
    geo::WGS84().Radii(0.0, geo::gcWGS84Spheroid, m, n);
    EXPECT_NEAR(n, 6378137.0, 1e-6);
    EXPECT_NEAR(m, 6335439.327, 1e-3);
    // A sine of 1 is the pole, where the two radii of curvature are equal.
    geo::WGS84().Radii(1.0, geo::gcWGS84Spheroid, m, n);
    EXPECT_NEAR(m, n, 1e-6);

    double axes[3][3];
    geo::Datum_t::CET(0.0, 0.0, axes);
    // The rows are east, north and up in earth-centred axes: at latitude 0, longitude 0 they point
    // along y, z and x.
    const double expected[3][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
    // Adding 1 to both sides turns the relative comparison into an absolute one of about 1e-15;
    // otherwise a rounding residue such as 6e-17 would not match an expected 0.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_DOUBLE_EQ(axes[r][c] + 1.0, expected[r][c] + 1.0) << r << c;
    // So close to the pole the true cosine is about 1e-15; the entry shows the lower bound that
    // replaces it.
    geo::Datum_t::CET(1.570796326794895, 0.0, axes);
    EXPECT_EQ(axes[1][2], 1.567855942887398e-10);
}

TEST(Datum, TrueMslInterpolatesTheTable)
{
    struct Case
    {
        double latDegrees;
        double lonDegrees;
        double expected;
    };
    // The south pole must give 30 at all three longitudes, and the fractional -48.75 at 45 north,
    // 5 east shows that values are blended and not just looked up.
    const Case cases[] = {
        {0, 0, -18},  {-90, -180, 30}, {-90, 0, 30},  {-90, 170, 30},
        {90, 0, -13}, {45, 5, -48.75}, {0, 175, -27},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(geo::Datum_t::TrueMSL(c.latDegrees * cRadiansPerDegree,
                                          c.lonDegrees * cRadiansPerDegree),
                    c.expected, 1e-9)
            << c.latDegrees << " " << c.lonDegrees;
}

TEST(Datum, RadToSemiRefusesLatitudesBeyondThePoles)
{
    // One semicircle unit is 180 / 2^31 degrees, about 8.4e-8, so the rounding stays well inside
    // the tolerance.
    const auto position = geo::FloatPosition_t{0.5, -1.0}.RadToSemi();
    EXPECT_NEAR(position.LatDegrees(), 0.5 / cRadiansPerDegree, 1e-6);
    // Latitude 1.6 is refused here, whereas a datum conversion would reflect it over the pole.
    EXPECT_THROW((geo::FloatPosition_t{1.6, 0.0}.RadToSemi()), glo::OutOfRange_t);
    // NaN fails every ordered comparison, so a check written only as "greater than the limit"
    // would let it through to the integer conversion.
    EXPECT_THROW((geo::FloatPosition_t{std::numeric_limits<double>::quiet_NaN(), 0.0}.RadToSemi()),
                 glo::OutOfRange_t);
}
} // namespace
