// The conic, oblique and polynomial grids beside PROJ's projections of the same latitude and
// longitude on the same spheroid: whole metres within 1 m, and PROJ's metres read back within
// 1.5e-6 degrees (under 0.2 m).
#include "GEO/geo_GridTable.h"
#include "GEO/geo_WestMalaysian.h"
#include "GEO/geo_Zoneless.h"

#include "GEO/tests/geo_GridTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace
{
// Bounds are in degrees. The proj text leaves out the ellipsoid, since the test appends the one
// from spheroid; that way both sides compute on the same figure.
struct Case_t
{
    geo::Grids_t grid;
    geo::Spheroid_t spheroid;
    std::string proj;
    double south, north, west, east;
};

// PROJ takes the flattening as its inverse, hence 1 / f, so f must not be zero. The leading space
// lets the result be appended straight to a projection string. std::to_string keeps six decimals,
// which is ample for an axis in metres.
std::string Ellipsoid(const geo::Spheroid_t& s)
{
    return " +a=" + std::to_string(s.a) + " +rf=" + std::to_string(1.0 / s.f);
}

TEST(NationalGridsProj, AgreeWithProjOnTheSameSpheroid)
{
    // Both kinds of conic occur here: the Indian and southern Indonesian ones have a single
    // standard parallel with a scale factor k_0, the Hungarian and Icelandic ones two standard
    // parallels and no scale. The areas stay close to each grid's own country, because the
    // tolerances are meant to hold there and not over the whole globe.
    const Case_t cases[] = {
        {geo::eIndiaZone0Grid, geo::gcEverest,
         "+proj=lcc +lat_1=39.5 +lat_0=39.5 +lon_0=68 +k_0=0.998461539 +x_0=2153866.4 "
         "+y_0=2368292.9",
         35.0, 42.0, 62.0, 75.0},
        {geo::eIndiaZoneIIIBGrid, geo::gcEverest,
         "+proj=lcc +lat_1=19 +lat_0=19 +lon_0=100 +k_0=0.998786408 +x_0=2743196.4 "
         "+y_0=914398.8",
         15.0, 23.0, 95.0, 105.0},
        {geo::eIndoSouthGrid, geo::gcInternational,
         "+proj=lcc +lat_1=-8 +lat_0=-8 +lon_0=110 +k_0=0.9997 +x_0=550000 +y_0=400000", -10.0,
         -5.0, 106.0, 114.0},
        {geo::eHungarianGrid, geo::gcGRS67,
         "+proj=lcc +lat_0=47.14439372 +lon_0=19.04857178 +lat_1=47.81900336 "
         "+lat_2=46.46970425 +x_0=650084.9 +y_0=200029.8",
         45.8, 48.5, 16.0, 22.8},
        {geo::eIcelandicGrid, geo::gcInternational,
         "+proj=lcc +lat_0=65 +lon_0=-19 +lat_1=64.25 +lat_2=65.75 +x_0=500000 +y_0=500000", 63.3,
         66.5, -24.5, -13.5},
        {geo::eSwissCH1903Grid, geo::gcBessel1841,
         "+proj=somerc +lat_0=46.95240556 +lon_0=7.43958333 +k_0=1 +x_0=600000 +y_0=200000", 45.8,
         47.8, 5.9, 10.5},
        {geo::eIndoEquatGrid, geo::gcInternational,
         "+proj=merc +lon_0=110 +k_0=0.997 +x_0=3900000 +y_0=900000", -8.0, 5.0, 95.0, 140.0},
        {geo::eNewZealandGrid, geo::gcInternational,
         "+proj=nzmg +lat_0=-41 +lon_0=173 +x_0=2510000 +y_0=6023150", -47.0, -34.5, 166.5, 178.5},
        // The series stay within a decimetre or two of the double stereographic projection.
        {geo::eDutchGrid, geo::gcBessel1841,
         "+proj=sterea +lat_0=52.156160556 +lon_0=5.387638889 +k=0.9999079 +x_0=155000 "
         "+y_0=463000",
         50.8, 53.5, 3.4, 7.2},
    };
    // The fixed seed makes a failure repeatable. One generator serves all the cases, so adding or
    // reordering a case moves the points of those after it.
    std::mt19937 random(7);
    for (const Case_t& c : cases)
    {
        // The cast is to a reference, so a table entry that is not a Zoneless_t throws
        // std::bad_cast and fails the test instead of yielding a null pointer.
        const auto& grid = dynamic_cast<const geo::Zoneless_t&>(*geo::GridTable().at(c.grid));
        const geo::test::Proj_t proj(c.proj + Ellipsoid(c.spheroid));
        // A projection string that PROJ rejects ends the whole test here, before Forward is called
        // on it; the remaining cases are then not run.
        ASSERT_TRUE(proj.Valid()) << c.proj;
        std::uniform_real_distribution<double> lat(c.south, c.north);
        std::uniform_real_distribution<double> lon(c.west, c.east);
        for (int i = 0; i < 50; ++i)
        {
            const double phi = lat(random);
            const double lambda = lon(random);
            unsigned int easting = 0;
            unsigned int northing = 0;
            // The grids take radians while PROJ is given degrees; 57.29577951308238 is the number
            // of degrees in a radian.
            grid.FromLatLon({phi / 57.29577951308238, lambda / 57.29577951308238}, c.spheroid,
                            easting, northing);
            const PJ_XY expected = proj.Forward(phi, lambda);
            // The grid yields unsigned whole metres and PROJ fractional ones, so part of the 1 m
            // allowance is used up by the missing fraction.
            EXPECT_NEAR(easting, expected.x, 1.0) << c.proj << " " << phi << " " << lambda;
            EXPECT_NEAR(northing, expected.y, 1.0) << c.proj << " " << phi << " " << lambda;
            // PROJ's fractional metres are read back, not the grid's own whole ones. The inverse
            // is thus judged by itself: an error shared by FromLatLon and ToLatLon cannot cancel
            // out, and rounding to whole metres does not eat into the tolerance.
            const geo::FloatPosition_t back = grid.ToLatLon(c.spheroid, expected.x, expected.y);
            EXPECT_NEAR(back.lat * 57.29577951308238, phi, 1.5e-6) << c.proj;
            EXPECT_NEAR(back.lon * 57.29577951308238, lambda, 1.5e-6) << c.proj;
        }
    }
}

TEST(NationalGridsProj, WestMalaysianAgreesWithHotineObliqueMercator)
{
    const geo::WestMalaysian_t grid;
    // The azimuth of the centre line (alpha) and the angle that turns the skewed axes to grid
    // north (gamma) differ by about 0.104 degrees, so both have to be given.
    const geo::test::Proj_t proj("+proj=omerc +lat_0=4 +lonc=102.25 +alpha=323.0257905 "
                                 "+gamma=323.1301023611111 +k=0.99984 +x_0=804671.299784 "
                                 "+y_0=0 +no_uoff" +
                                 Ellipsoid(geo::gcModifiedEverest));
    ASSERT_TRUE(proj.Valid());
    std::mt19937 random(7);
    std::uniform_real_distribution<double> lat(1.2, 6.7);
    std::uniform_real_distribution<double> lon(99.6, 104.6);
    for (int i = 0; i < 50; ++i)
    {
        const double phi = lat(random);
        const double lambda = lon(random);
        // This grid's FromLatLon also has a zone parameter, unlike the zoneless ones above. The
        // test passes a string for it but compares only the metres.
        std::wstring zone;
        unsigned int easting = 0;
        unsigned int northing = 0;
        grid.FromLatLon({phi / 57.29577951308238, lambda / 57.29577951308238},
                        geo::gcModifiedEverest, zone, easting, northing);
        const PJ_XY expected = proj.Forward(phi, lambda);
        EXPECT_NEAR(easting, expected.x, 1.0) << phi << " " << lambda;
        EXPECT_NEAR(northing, expected.y, 1.0) << phi << " " << lambda;
        const geo::FloatPosition_t back =
            grid.ToLatLon(geo::gcModifiedEverest, expected.x, expected.y);
        // 1e-5 degrees is about 1.1 m on the ground, a wider allowance than the 1.5e-6 used for
        // the grids above.
        EXPECT_NEAR(back.lat * 57.29577951308238, phi, 1e-5);
        EXPECT_NEAR(back.lon * 57.29577951308238, lambda, 1e-5);
    }
}
} // namespace
