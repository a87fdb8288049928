/*
 * Tests a grid whose coordinates are two time differences, each belonging to a secondary station
 * of a chain. Positions are turned into differences and written after the chain number and station
 * letters; reading checks that prefix against the grid and then iterates back to a position. Pairs
 * that belong to no position have to be refused. The chain and station tables and the heading
 * calculation on this grid are tested as well.
 */
#include "GEO/geo_LoranTD.h"

#include "GEO/geo_GridHeading.h"
#include "GEO/geo_Line.h"
#include "GEO/geo_Vector.h"
#include "GEO/tests/geo_GridTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace
{
using geo::test::At;
using geo::test::ParseMessage;

// The offsets are added to the first and second time difference. The setter gets back the grid's
// own chain and stations, so the tests run on the state it leaves behind.
geo::LoranTD_t Chain9960(double firstOffset = 0.0, double secondOffset = 0.0)
{
    geo::LoranTD_t grid(geo::eLoranChain9960, geo::eLoranStationW, geo::eLoranStationX, firstOffset,
                        secondOffset);
    grid.SetLoranParameters(grid.Chain(), grid.FirstStation(), grid.SecondStation());
    return grid;
}

TEST(LoranTD, RoundTripOnChain9960)
{
    const geo::LoranTD_t grid = Chain9960();
    for (const auto& p : {At(41.0, -71.0), At(43.5, -66.0), At(38.0, -74.0)})
    {
        const std::wstring text = p.Descriptor(geo::WGS84(), grid);
        EXPECT_EQ(text.substr(0, 9), L"9960 W X ") << text;
        const geo::Position_t back(geo::PosDescriptor_t(text), geo::WGS84(), grid);
        // A tenth of a microsecond is some 30 m along the baselines, more across them.
        EXPECT_LT(geo::Semidiff_t(p, back).Value() * 0.009330691929342794, 200.0) << text;
        // The position may be off by many metres, but writing it again must give the same digits.
        EXPECT_EQ(back.Descriptor(geo::WGS84(), grid), text);
    }
    EXPECT_EQ(grid.GridType(), geo::eLoranTDGrid);
    EXPECT_EQ(grid.Convergence(At(41.0, -71.0), geo::WGS84()), 0.0);
}

TEST(LoranTD, AtTheMasterTheFirstDifferenceIsTheBaselineAndDelay)
{
    // At the master the path to the master has no length, so what remains of the first difference
    // is the path along the baseline, the delay and the offset.
    const geo::LoranTD_t grid = Chain9960(5.0, -3.0);
    const geo::FloatPosition_t master{42.714088 * 3.14159265358979 / 180.0,
                                      -76.825919 * 3.14159265358979 / 180.0};
    const geo::FloatPosition_t w{46.807585 * 3.14159265358979 / 180.0,
                                 -67.926989 * 3.14159265358979 / 180.0};
    double td1 = 0.0;
    double td2 = 0.0;
    grid.FromLatLon(master, geo::gcWGS84Spheroid, td1, td2);
    // The Earth radius at the master's latitude, about 6376 km, turns the distance in metres into
    // an angle in radians.
    const double radius = 6378137.0 * (1.0 - 0.0033471899950706582 * std::cos(2.0 * master.lat));
    const double t1 =
        geo::Vector_t(geo::Line_t(master.RadToSemi(), w.RadToSemi())).Distance() / radius;
    // The factor 21282.339 turns radians into the unit of the time differences. It cancels for the
    // delay, so the sum is t1 * 21282.339 + 13797.20 + 5.
    EXPECT_NEAR(td1, (t1 + 13797.20 / 21282.339000000004) * 21282.339000000004 + 5.0, 1e-6);
}

TEST(LoranTD, RefusesBadTextWithTheMessage)
{
    const geo::LoranTD_t grid = Chain9960();
    struct Case
    {
        const wchar_t* text;
        const wchar_t* message;
    };
    // The prefix must name this grid's own chain and stations, in the grid's order and in
    // capitals: swapped or lower-case letters are refused. Checks run from left to right, so
    // missing numbers show up only behind a valid prefix.
    const Case cases[] = {
        {L"", L"Invalid or missing LoranTD chain."},
        {L"9970 W X 13000 27000", L"Invalid or missing LoranTD chain."},
        {L"9960", L"Invalid or missing LoranTD station."},
        {L"9960 X W 13000 27000", L"Invalid or missing LoranTD station."},
        {L"9960 w x 13000 27000", L"Invalid or missing LoranTD station."},
        {L"9960 W X", L"Invalid or missing easting."},
        {L"9960 W X -1 27000", L"The easting must be positive."},
        {L"9960 W X 13000", L"Invalid or missing northing."},
        {L"9960 W X 13000 -1", L"The northing must be positive."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMessage(grid, c.text), c.message) << c.text;
}

// Time differences of no position (here the sign of the pair turned) are refused, not read
// as the last step of the iteration.
TEST(LoranTD, RefusesTimeDifferencesOfNoPosition)
{
    const geo::LoranTD_t grid = Chain9960();
    const std::wstring text = At(41.0, -71.0).Descriptor(geo::WGS84(), grid);
    // The first nine characters are the prefix "9960 W X ", and the two numbers follow.
    std::wistringstream in(text.substr(9));
    double td1 = 0.0;
    double td2 = 0.0;
    in >> td1 >> td2;
    EXPECT_THROW(grid.ToLatLon(geo::gcWGS84Spheroid, -td1, -td2), glo::OutOfRange_t);
    EXPECT_THROW(grid.ToLatLon(geo::gcWGS84Spheroid, 1.0, 90000.0), glo::OutOfRange_t);
}

TEST(LoranTD, TablesAndStationValidation)
{
    EXPECT_EQ(geo::ChainNumbers().size(), 30u);
    // The 30 chains have the values 0 to 29, so 30 is the first without an entry.
    EXPECT_EQ(geo::LoranTD_t::ChainNumber(static_cast<geo::LoranChainType_t>(0)), 5543);
    EXPECT_EQ(geo::LoranTD_t::ChainNumber(static_cast<geo::LoranChainType_t>(29)), 9990);
    EXPECT_THROW(geo::LoranTD_t::ChainNumber(static_cast<geo::LoranChainType_t>(30)),
                 geo::ChainNumberNotFound_t);
    EXPECT_THROW(geo::LoranTD_t::StationName(static_cast<geo::LoranStationType_t>(5)),
                 geo::StationNameNotFound_t);
    EXPECT_EQ(geo::ChainNames().at(static_cast<geo::LoranChainType_t>(0)), L"GRI_5543");
    EXPECT_EQ(geo::StationNames().at(geo::eLoranStationZ), L"Z");

    const auto chain5543 = static_cast<geo::LoranChainType_t>(0);
    geo::LoranStationType_t first = geo::eLoranStationV;
    geo::LoranStationType_t second = geo::eLoranStationY;
    // Both stations are passed by reference. A pair the chain lacks returns false and is replaced
    // by one it has, here W and X; the second call then returns true and leaves them alone.
    EXPECT_FALSE(geo::GEO_vldt_scndry_td_stns(chain5543, first, second));
    EXPECT_EQ(first, geo::eLoranStationW);
    EXPECT_EQ(second, geo::eLoranStationX);
    EXPECT_TRUE(geo::GEO_vldt_scndry_td_stns(chain5543, first, second));
    EXPECT_EQ(first, geo::eLoranStationW);
    EXPECT_EQ(second, geo::eLoranStationX);
    EXPECT_FALSE(geo::LoranTD_t::SecondaryStationExists(chain5543, geo::eLoranStationV));
}

TEST(LoranTD, GridHeadingGivesTheTrueBearing)
{
    const geo::LoranTD_t grid = Chain9960();
    const geo::GridHeading_t heading(geo::WGS84(), grid);
    // The result has to lie in [0, 360), so -10 must come out as 350, and 360 and -0.0 as 0.
    for (const double bearing : {270.0, -10.0, 360.0, -0.0})
    {
        const double value = heading.Value(geo::Vector_t(At(41.0, -71.0), 1000.0, bearing));
        EXPECT_GE(value, 0.0) << bearing;
        EXPECT_LT(value, 360.0) << bearing;
        // Taking the remainder compares directions and not numbers: 350 against -10 differs by
        // 360, which counts as 0.
        EXPECT_NEAR(std::remainder(value - bearing, 360.0), 0.0, 1e-6) << bearing;
    }
}
} // namespace
