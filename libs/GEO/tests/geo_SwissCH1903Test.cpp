/*
 * Checks the Swiss grid at its origin in both directions, then through text, refusals and
 * convergence. The direct projection calls take radians and a spheroid, while the text calls take
 * a datum, here the predefined one that Ch1903 looks up.
 */
#include "GEO/geo_SwissCH1903.h"

#include "GEO/tests/geo_GridTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using geo::test::At;

const geo::SwissCH1903_t theSwissCH1903;

const geo::Datum_t& Ch1903()
{
    return geo::test::Predefined(25);
}

TEST(SwissCH1903, OriginBothWays)
{
    unsigned int easting = 0;
    unsigned int northing = 0;
    theSwissCH1903.FromLatLon({46.95240556 / 57.29577951308238, 7.43958333 / 57.29577951308238},
                              geo::gcBessel1841, easting, northing);
    EXPECT_EQ(easting, 600000u);
    EXPECT_EQ(northing, 200000u);
    const auto origin = theSwissCH1903.ToLatLon(geo::gcBessel1841, 600000.0, 200000.0);
    EXPECT_NEAR(origin.lat * 57.29577951308238, 46.95240556, 1e-8);
    EXPECT_NEAR(origin.lon * 57.29577951308238, 7.43958333, 1e-8);
    EXPECT_EQ(theSwissCH1903.GridType(), geo::eSwissCH1903Grid);

    const auto p = At(47.37, 8.54);
    const std::wstring text = p.Descriptor(Ch1903(), theSwissCH1903);
    const geo::Position_t back(geo::PosDescriptor_t(text), Ch1903(), theSwissCH1903);
    EXPECT_LT(geo::Semidiff_t(p, back).Value() * 0.009330691929342794, 1.0) << text;
}

TEST(SwissCH1903, RefusesNegativeValuesAndTextBeyondTheSphere)
{
    // Longitude -1 lies about 642 km west of the origin, whose easting is 600 km, so the easting
    // would be negative.
    EXPECT_THROW(At(46.9, -1.0).Descriptor(Ch1903(), theSwissCH1903), glo::OutOfRange_t);
    // Latitude 44 lies about 328 km south of the origin, whose northing is 200 km.
    EXPECT_THROW(At(44.0, 7.4).Descriptor(Ch1903(), theSwissCH1903), glo::OutOfRange_t);
    for (const wchar_t* text : {L"0 1e300", L"1e300 1e300"})
        EXPECT_THROW(theSwissCH1903.DescToPos(geo::PosDescriptor_t(text), {}, Ch1903()),
                     glo::OutOfRange_t)
            << text;
}

TEST(SwissCH1903, ConvergenceIsZeroOnTheCentralMeridian)
{
    EXPECT_NEAR(theSwissCH1903.Convergence(At(46.0, 7.43958333), Ch1903()), 0.0, 1e-6);
    // 2.56 degrees east times the sine of 46.5 degrees gives about 1.86, inside the bounds.
    const double east = theSwissCH1903.Convergence(At(46.5, 10.0), Ch1903());
    EXPECT_GT(east, 1.7);
    EXPECT_LT(east, 2.0);
}
} // namespace
