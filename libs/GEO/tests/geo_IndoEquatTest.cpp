/*
 * Writes WGS84 positions as easting and northing text, reads the text back, and probes the edges
 * where a coordinate would fall below zero or run towards the pole.
 */
#include "GEO/geo_IndoEquat.h"

#include "GEO/tests/geo_GridTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using geo::test::At;

const geo::IndoEquat_t theIndoEquatLCO;

TEST(IndoEquat, OriginRoundTripAndWesternLimit)
{
    EXPECT_EQ(At(0.0, 110.0).Descriptor(geo::WGS84(), theIndoEquatLCO), L"3900000 900000");
    const auto p = At(-6.2, 106.8);
    const std::wstring text = p.Descriptor(geo::WGS84(), theIndoEquatLCO);
    const geo::Position_t back(geo::PosDescriptor_t(text), geo::WGS84(), theIndoEquatLCO);
    EXPECT_LT(geo::Semidiff_t(p, back).Value() * 0.009330691929342794, 1.0) << text;
    // The origin at 110 E has easting 3900000, and a degree of the equator is about 111319 m
    // before scaling. So 35 degrees west take some 3896000 m and fit, while 35.2 degrees take some
    // 3918000 m and fall below 0.
    EXPECT_NO_THROW(At(0.0, 75.0).Descriptor(geo::WGS84(), theIndoEquatLCO));
    EXPECT_THROW(At(0.0, 74.8).Descriptor(geo::WGS84(), theIndoEquatLCO), glo::OutOfRange_t);
    EXPECT_THROW(At(-9.0, 110.0).Descriptor(geo::WGS84(), theIndoEquatLCO), glo::OutOfRange_t);
    EXPECT_EQ(theIndoEquatLCO.GridType(), geo::eIndoEquatGrid);
    EXPECT_EQ(theIndoEquatLCO.Convergence(At(5.0, 95.0), geo::WGS84()), 0.0);
    // Northings far north approach the pole; none gives a value that is not finite.
    const geo::Position_t far(geo::PosDescriptor_t(L"3900000 1e300"), geo::WGS84(),
                              theIndoEquatLCO);
    EXPECT_NEAR(far.LatDegrees(), 90.0, 1e-6);
}
} // namespace
