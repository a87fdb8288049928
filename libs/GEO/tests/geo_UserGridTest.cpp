/*
 * Checks a grid whose central meridian, scale and false origin are given to the constructor: text
 * both ways, refused text and coordinates, and a longitude difference across 180 degrees.
 */
#include "GEO/geo_UserGrid.h"

#include "GEO/tests/geo_GridTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using geo::test::At;
using geo::test::ParseMessage;

// Built on the first call and shared after that. The constructor takes the meridian in degrees,
// while CentralMeridian gives it in radians.
const geo::UserGrid_t& Taiwan()
{
    static const geo::UserGrid_t grid(geo::eTaiwanGrid, 121.0, 0.9999, 250000.0, 0.0);
    return grid;
}

TEST(UserGrid, FormatsAndReadsEastingAndNorthing)
{
    EXPECT_EQ(At(0.0, 121.0).Descriptor(geo::WGS84(), Taiwan()), L"250000 0");
    EXPECT_EQ(Taiwan().GridType(), geo::eTaiwanGrid);
    EXPECT_DOUBLE_EQ(Taiwan().CentralMeridian() * 57.29577951308238, 121.0);

    const auto p = At(25.04, 121.56);
    const std::wstring text = p.Descriptor(geo::WGS84(), Taiwan());
    const geo::Position_t back(geo::PosDescriptor_t(text), geo::WGS84(), Taiwan());
    EXPECT_LT(geo::Semidiff_t(p, back).Value() * 0.009330691929342794, 0.75) << text;

    // Fractions of a metre count: 12.2 m over scale 0.9999 and 110574 m per degree is about
    // 0.00011 degrees north.
    const geo::Position_t fraction(geo::PosDescriptor_t(L"250000.7 12.2"), geo::WGS84(), Taiwan());
    EXPECT_NEAR(fraction.LatDegrees(), 12.2 / 0.9999 / 110574.0, 1e-7);
    EXPECT_NEAR(fraction.LonDegrees(), 121.0 + 0.7 / 0.9999 / 111320.0, 1e-7);
}

TEST(UserGrid, RefusesBadTextWithTheMessage)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* message;
    };
    // Zero passes as positive, and text after the northing is ignored.
    const Case cases[] = {
        {L"", L"Invalid or missing easting."},
        {L"east 0", L"Invalid or missing easting."},
        {L"-1 0", L"The easting must be positive."},
        {L"250000", L"Invalid or missing northing."},
        {L"250000 -1", L"The northing must be positive."},
        {L"250000 100 extra", L"parsed"},
        {L"0 0", L"parsed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMessage(Taiwan(), c.text), c.message) << c.text;
    for (const wchar_t* text : {L"1e300 1e300", L"250000 1e300"})
        EXPECT_THROW(Taiwan().DescToPos(geo::PosDescriptor_t(text), {}, geo::WGS84()),
                     glo::OutOfRange_t)
            << text;
}

TEST(UserGrid, RefusesNegativeCoordinates)
{
    // The false northing puts northing 0 between the two latitudes: on the meridian, 46.9 gives
    // about 16 km and 46.7 about -6 km.
    const geo::UserGrid_t irish(geo::eIrishTMGrid, -8.0, 0.99982, 600000.0, -5179198.0);
    EXPECT_NO_THROW(At(46.9, -8.0).Descriptor(geo::WGS84(), irish));
    EXPECT_THROW(At(46.7, -8.0).Descriptor(geo::WGS84(), irish), glo::OutOfRange_t);
    EXPECT_THROW(At(0.0, 110.0).Descriptor(geo::WGS84(), Taiwan()), glo::OutOfRange_t);
    // NaN is neither below nor above zero, so a test for less than zero alone would let this grid
    // through.
    const geo::UserGrid_t broken(geo::eUserGrid, 0.0, 1.0, std::nan(""), 0.0);
    EXPECT_THROW(At(0.0, 0.0).Descriptor(geo::WGS84(), broken), glo::OutOfRange_t);
}

// Longitude -179 is 8 degrees east of a central meridian at 173.
TEST(UserGrid, WrapsTheLongitudeDifference)
{
    const geo::UserGrid_t grid(geo::eNewZealandTMGrid, 173.0, 0.9996, 1600000.0, 10000000.0);
    const geo::UserGrid_t greenwich(geo::eUserGrid, 0.0, 0.9996, 1600000.0, 10000000.0);
    const auto p = At(-41.0, -179.0);
    // The raw difference -179 - 173 is -352 and adding 360 gives 8, so both grids must write the
    // same text.
    EXPECT_EQ(p.Descriptor(geo::WGS84(), grid), At(-41.0, 8.0).Descriptor(geo::WGS84(), greenwich));
    const geo::Position_t back(geo::PosDescriptor_t(p.Descriptor(geo::WGS84(), grid)), geo::WGS84(),
                               grid);
    EXPECT_NEAR(back.LonDegrees(), -179.0, 1e-5);
    EXPECT_NEAR(grid.Convergence(p, geo::WGS84()),
                geo::UtmBase_t::UtmConvergence(8.0 / 57.29577951308238, -41.0 / 57.29577951308238,
                                               geo::gcWGS84Spheroid),
                1e-6);
    // South of the equator a point east of the meridian has negative convergence, here near -8
    // times the sine of 41 degrees, about -5.2.
    EXPECT_GT(grid.Convergence(p, geo::WGS84()), -8.0);
    EXPECT_LT(grid.Convergence(p, geo::WGS84()), 0.0);
}
} // namespace
