/*
 * Checks the New Zealand grid at its origin, through a text round trip and at its limits. The grid
 * is called directly for whole metres and convergence, and through Position_t for parsing and
 * formatting text. Texts are compared as numbers with a small allowance, since reading one back is
 * approximate.
 */
#include "GEO/geo_NewZealand.h"

#include "GEO/tests/geo_GridTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using geo::test::At;

// Shared by the tests; being const, it carries nothing from one to the next.
const geo::NewZealand_t theNewZealand;

TEST(NewZealand, OriginAndTheOneStepRoundTrip)
{
    unsigned int easting = 0;
    unsigned int northing = 0;
    theNewZealand.FromLatLon({-41.0 / 57.29577951308238, 173.0 / 57.29577951308238},
                             geo::gcInternational, easting, northing);
    EXPECT_EQ(easting, 2510000u);
    EXPECT_EQ(northing, 6023150u);
    EXPECT_EQ(theNewZealand.GridType(), geo::eNewZealandGrid);
    // One Newton step: a text near the edge of the country comes back within a few metres.
    for (const wchar_t* text : {L"2667000 6479000", L"2100000 5400000", L"2510000 6023150"})
    {
        // The text is read as WGS84 and written out as WGS84, so a datum shift applied on the way
        // in has to be undone on the way out.
        const geo::Position_t p(geo::PosDescriptor_t(text), geo::WGS84(), theNewZealand);
        std::wistringstream in(p.Descriptor(geo::WGS84(), theNewZealand));
        std::wistringstream original(text);
        double e1 = 0, n1 = 0, e0 = 0, n0 = 0;
        in >> e1 >> n1;
        original >> e0 >> n0;
        EXPECT_NEAR(e1, e0, 2.0) << text;
        EXPECT_NEAR(n1, n0, 2.0) << text;
    }
}

TEST(NewZealand, RefusesValuesOutsideTheGrid)
{
    // Longitude 90 lies 83 degrees west of the origin, and latitude 60 lies 101 degrees north of
    // it.
    EXPECT_THROW(At(-41.0, 90.0).Descriptor(geo::WGS84(), theNewZealand), glo::OutOfRange_t);
    EXPECT_THROW(At(60.0, 173.0).Descriptor(geo::WGS84(), theNewZealand), glo::OutOfRange_t);
    // 1e300 is a finite double but far beyond any unsigned metre count. Each text spoils one
    // coordinate only, so both are checked.
    for (const wchar_t* text : {L"0 1e300", L"1e300 0"})
        EXPECT_THROW(theNewZealand.DescToPos(geo::PosDescriptor_t(text), {}, geo::WGS84()),
                     glo::OutOfRange_t)
            << text;
    EXPECT_NEAR(theNewZealand.Convergence(At(-41.0, 173.0), geo::WGS84()), 0.0, 1e-6);
}
} // namespace
