/*
 * Exercises two kinds of conic grid, one built from a single origin latitude and one that also
 * takes two parallels. Positions go out as text and come back, while other tests call the
 * projection pair ToLatLon and FromLatLon directly to reach fractions of a metre that text can't
 * show. The three grids are constants shared by all the tests, so no test depends on the order in
 * which they run.
 */
#include "GEO/geo_LambertConical.h"
#include "GEO/geo_TwoParallelLambertConicConformal.h"

#include "GEO/tests/geo_GridTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using geo::test::At;
using geo::test::ParseMessage;

const geo::LambertConical_t theIndiaZoneIIA(geo::eIndiaZoneIIAGrid, 26.0, 74.0, 2743196.4, 914398.8,
                                            0.998786408);
const geo::LambertConical_t theIndoSouthLCO(geo::eIndoSouthGrid, -8.0, 110.0, 550000.0, 400000.0,
                                            0.9997);
const geo::TwoParallelLambertConicConformal_t theIcelandicGrid(geo::eIcelandicGrid, 65.0, -19.0,
                                                               64.25, 65.75, 500000.0, 500000.0);

TEST(LambertConical, FormatsTheOriginAndReadsItBack)
{
    // The origin gets the false easting and northing given to the constructor, rounded to the
    // nearest metre: 2743196.4 becomes 2743196 and 914398.8 becomes 914399.
    EXPECT_EQ(At(26.0, 74.0).Descriptor(geo::WGS84(), theIndiaZoneIIA), L"2743196 914399");
    EXPECT_EQ(At(-8.0, 110.0).Descriptor(geo::WGS84(), theIndoSouthLCO), L"550000 400000");
    EXPECT_EQ(At(65.0, -19.0).Descriptor(geo::WGS84(), theIcelandicGrid), L"500000 500000");
    for (const geo::Grid_t* grid : {static_cast<const geo::Grid_t*>(&theIndiaZoneIIA),
                                    static_cast<const geo::Grid_t*>(&theIndoSouthLCO)})
    {
        // Each grid needs a point inside its own area, so the point is picked by the grid's
        // address.
        const auto p = grid == &theIndiaZoneIIA ? At(28.6, 77.2) : At(-6.2, 106.8);
        const std::wstring text = p.Descriptor(geo::WGS84(), *grid);
        const geo::Position_t back(geo::PosDescriptor_t(text), geo::WGS84(), *grid);
        EXPECT_LT(geo::Semidiff_t(p, back).Value() * 0.009330691929342794, 1.0) << text;
    }
    EXPECT_EQ(theIcelandicGrid.GridType(), geo::eIcelandicGrid);
    EXPECT_EQ(theIndoSouthLCO.GridType(), geo::eIndoSouthGrid);
    // Dividing by 57.29577951308238 turns degrees into radians.
    EXPECT_NEAR(theIcelandicGrid.sin_lato(), std::sin(65.0 / 57.29577951308238), 1e-15);
    EXPECT_NEAR(theIcelandicGrid.cos_lat_p2(), std::cos(65.75 / 57.29577951308238), 1e-15);
}

TEST(LambertConical, RefusesPositionsWestOrSouthOfTheFalseOrigin)
{
    // Each point lies further from its origin than the false offset reaches. For the second, 6
    // degrees of longitude at 8 S are about 661 km, more than the 550 km of easting; for the
    // third, 5 degrees south are about 557 km, more than the 500 km of northing.
    EXPECT_THROW(At(26.0, 40.0).Descriptor(geo::WGS84(), theIndiaZoneIIA), glo::OutOfRange_t);
    EXPECT_THROW(At(-8.0, 104.0).Descriptor(geo::WGS84(), theIndoSouthLCO), glo::OutOfRange_t);
    EXPECT_THROW(At(60.0, -19.0).Descriptor(geo::WGS84(), theIcelandicGrid), glo::OutOfRange_t);
    EXPECT_EQ(ParseMessage(theIcelandicGrid, L"-1 0"), L"The easting must be positive.");
}

// The two-parallel grid writes a value just below 0 as 0 and refuses 999999.5.
TEST(LambertConical, TwoParallelsRoundAtTheEdges)
{
    const auto& s = geo::gcWGS84Spheroid;
    // Starting from 1 makes the expected 0 prove that the call wrote the easting.
    unsigned int easting = 1;
    unsigned int northing = 1;
    // The inverse projection builds a position at a chosen fraction, and the forward one must
    // round it before checking the range: -0.4 gives 0, but -0.6 gives -1 and is refused. At the
    // top 999999.4 gives 999999, and 999999.6 would need a seventh digit.
    theIcelandicGrid.FromLatLon(theIcelandicGrid.ToLatLon(s, -0.4, 500000.0), s, easting, northing);
    EXPECT_EQ(easting, 0u);
    EXPECT_EQ(northing, 500000u);
    EXPECT_THROW(theIcelandicGrid.FromLatLon(theIcelandicGrid.ToLatLon(s, -0.6, 500000.0), s,
                                             easting, northing),
                 glo::OutOfRange_t);
    theIcelandicGrid.FromLatLon(theIcelandicGrid.ToLatLon(s, 999999.4, 500000.0), s, easting,
                                northing);
    EXPECT_EQ(easting, 999999u);
    EXPECT_THROW(theIcelandicGrid.FromLatLon(theIcelandicGrid.ToLatLon(s, 999999.6, 500000.0), s,
                                             easting, northing),
                 glo::OutOfRange_t);
}

TEST(LambertConical, ConvergenceFollowsTheSineOfTheOrigin)
{
    // The angle is the longitude difference from the origin times the sine of the origin latitude,
    // whatever the point's own latitude: (84 - 74) * sin 26 is about 4.38 degrees.
    EXPECT_NEAR(theIndiaZoneIIA.Convergence(At(20.0, 84.0), geo::WGS84()),
                10.0 * std::sin(26.0 / 57.29577951308238), 1e-6);
    // West of a southern origin both factors are negative, so the result is positive, about 1.39
    // degrees.
    EXPECT_NEAR(theIndoSouthLCO.Convergence(At(-7.0, 100.0), geo::WGS84()),
                -10.0 * std::sin(-8.0 / 57.29577951308238), 1e-6);
    EXPECT_NEAR(theIcelandicGrid.Convergence(At(64.0, -14.0), geo::WGS84()),
                5.0 * std::sin(65.0 / 57.29577951308238), 1e-6);
}

// Text far outside the cone gives no position.
TEST(LambertConical, RefusesTextThatProjectsNowhere)
{
    // These numbers are finite and parse, so the refusal has to come from the projection. The last
    // text keeps the origin's easting, which leaves the northing alone to cause it.
    for (const wchar_t* text : {L"0 1e300", L"1e300 1e300", L"2743196 3e7"})
        EXPECT_THROW(theIndiaZoneIIA.DescToPos(geo::PosDescriptor_t(text), {}, geo::WGS84()),
                     glo::OutOfRange_t)
            << text;
    for (const wchar_t* text : {L"0 1e300", L"1e300 0"})
        EXPECT_THROW(theIcelandicGrid.DescToPos(geo::PosDescriptor_t(text), {}, geo::WGS84()),
                     glo::OutOfRange_t)
            << text;
}
} // namespace
