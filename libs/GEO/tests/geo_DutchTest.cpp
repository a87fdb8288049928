/*
 * Checks the Dutch grid by its fixed origin, by a trip through text and back, and by its
 * convergence. Latitude and longitude on the Bessel ellipsoid give unsigned whole metres, which is
 * why positions that would need negative coordinates are refused.
 */
#include "GEO/geo_Dutch.h"

#include "GEO/tests/geo_GridTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using geo::test::At;

const geo::Dutch_t theDutchGrid;

TEST(Dutch, OriginBothWays)
{
    // Easting 155000, northing 463000 is the grid's origin. The factor 57.29577951308238 turns
    // radians into degrees.
    const auto origin = theDutchGrid.ToLatLon(geo::gcBessel1841, 155000.0, 463000.0);
    EXPECT_DOUBLE_EQ(origin.lat * 57.29577951308238, 52.156160556);
    EXPECT_DOUBLE_EQ(origin.lon * 57.29577951308238, 5.387638889);
    unsigned int easting = 0;
    unsigned int northing = 0;
    theDutchGrid.FromLatLon(origin, geo::gcBessel1841, easting, northing);
    EXPECT_EQ(easting, 155000u);
    EXPECT_EQ(northing, 463000u);
    const geo::Position_t p(geo::PosDescriptor_t(L"155000 463000"), geo::WGS84(), theDutchGrid);
    EXPECT_EQ(p.Descriptor(geo::WGS84(), theDutchGrid), L"155000 463000");
    EXPECT_EQ(theDutchGrid.GridType(), geo::eDutchGrid);
}

TEST(Dutch, RoundTripAndLimits)
{
    const auto p = At(53.2, 6.56);
    const std::wstring text = p.Descriptor(geo::WGS84(), theDutchGrid);
    const geo::Position_t back(geo::PosDescriptor_t(text), geo::WGS84(), theDutchGrid);
    // One semicircle of arc is 0.00933 m, so the product is in metres; the text holds whole metres
    // and must read back to within one.
    EXPECT_LT(geo::Semidiff_t(p, back).Value() * 0.009330691929342794, 1.0) << text;
    // Far west the series' easting is negative.
    EXPECT_THROW(At(52.0, -5.0).Descriptor(geo::WGS84(), theDutchGrid), glo::OutOfRange_t);
    // The text is well formed and the numbers parse; it is their size that has to be refused.
    EXPECT_THROW(theDutchGrid.DescToPos(geo::PosDescriptor_t(L"1e300 1e300"), {}, geo::WGS84()),
                 glo::OutOfRange_t);
}

TEST(Dutch, ConvergenceIsTheTransverseMercatorOneAboutTheOrigin)
{
    EXPECT_NEAR(theDutchGrid.Convergence(At(52.156160556, 5.387638889), geo::WGS84()), 0.0, 1e-6);
    // The reference takes the longitude relative to the origin, here 7.0 - 5.3876 = 1.6124
    // degrees, with the true latitude.
    EXPECT_NEAR(theDutchGrid.Convergence(At(52.0, 7.0), geo::WGS84()),
                geo::UtmBase_t::UtmConvergence((7.0 - 5.387638889) / 57.29577951308238,
                                               52.0 / 57.29577951308238, geo::gcWGS84Spheroid),
                1e-6);
}
} // namespace
