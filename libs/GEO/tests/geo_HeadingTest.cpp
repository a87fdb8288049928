/*
 * Checks the five kinds of heading, which turn the bearing of a leg into a number or a text. Each
 * kind works on the true bearing: the magnetic kinds subtract a variation, the grid kind subtracts
 * the convergence of its grid, and the cardinal kind snaps to a compass point. The result is
 * wrapped into one turn before it is written out. Two small grids defined here stand in for real
 * ones, one to record what it was asked and one to throw.
 */
#include "GEO/geo_AutoMagHeading.h"
#include "GEO/geo_CardinalHeading.h"
#include "GEO/geo_GridHeading.h"
#include "GEO/geo_LatLon.h"
#include "GEO/geo_TrueHeading.h"
#include "GEO/geo_UserMagHeading.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A heading depends on the bearing and, for some kinds, on the start, so the length of 1000 m is
// arbitrary.
geo::Vector_t Leg(double bearing, double lat = 0, double lon = 0)
{
    geo::Position_t start;
    start.LatDegrees(lat);
    start.LonDegrees(lon);
    return geo::Vector_t(start, 1000, bearing);
}

// A grid whose convergence is fixed; it notes where and on which datum it was asked.
class FixedConvergenceGrid_t : public geo::LatLonDegrees_t
{
public:
    explicit FixedConvergenceGrid_t(double degrees) : mDegrees(degrees) {}

    double Convergence(const geo::Position_t& position, const geo::Datum_t& datum) const override
    {
        mPosition = position;
        mDatum = datum.Id();
        return mDegrees;
    }

    // Convergence is const in the interface, so the notes it leaves have to be mutable.
    mutable geo::Position_t mPosition;
    mutable geo::Datums_t mDatum = geo::eWGS84;

private:
    double mDegrees;
};

// Lets a test see whether a failure inside a grid reaches the caller of the heading.
class ThrowingGrid_t : public geo::LatLonDegrees_t
{
public:
    double Convergence(const geo::Position_t&, const geo::Datum_t&) const override
    {
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"");
    }
};

TEST(Heading, CorrectedValuesStayWithinAFullTurn)
{
    const struct
    {
        double bearing;
        double variation;
        double expected;
    } cases[] = {
        {5, 10, 355}, {0, 0.00005, 0}, {0, 0.0002, 359.9998}, {0, -0.000005, 0},
        {359, -1, 0}, {10, -360, 10},  {180, 540, 0},
    };
    // The result is bearing minus variation, wrapped: 5 - 10 = -5 gives 355, 359 + 1 = 360 gives 0
    // and 180 - 540 = -360 gives 0. Differences such as -0.00005 and 0.000005 are taken as 0,
    // while -0.0002 is kept as 359.9998.
    for (const auto& c : cases)
        EXPECT_NEAR(geo::UserMagHeading_t(c.variation).Value(Leg(c.bearing)), c.expected, 1e-9)
            << c.bearing << ' ' << c.variation;
}

TEST(Heading, AutomaticVariationIsTakenAtTheLegsStart)
{
    const geo::AutoMagHeading_t heading;
    for (const double bearing : {0.0, 5.0, 200.0})
    {
        const geo::Vector_t leg = Leg(bearing, 42.5, -72.5);
        // Adding 360 before the remainder keeps the expected value from going negative, for
        // instance at bearing 0 with an east variation.
        const double expected = std::fmod(bearing - geo::AutoMagVar(leg.Start()) + 360, 360);
        EXPECT_NEAR(heading.Value(leg), expected, 1e-9) << bearing;
    }
    // East variation at 45 degrees north, 90 east: a northward leg reads west of north.
    ASSERT_GT(geo::AutoMagVar(Leg(0, 45, 90).Start()), 0);
    EXPECT_GT(heading.Value(Leg(0, 45, 90)), 350);
}

TEST(Heading, GridHeadingSubtractsTheGridsConvergence)
{
    const FixedConvergenceGrid_t grid(3.5);
    const geo::Datum_t potsdam(static_cast<geo::Datums_t>(99), geo::gcWGS84Spheroid, 1, 2, 3);
    geo::GridHeading_t heading(potsdam, grid);
    const geo::Vector_t leg = Leg(2, 52, 13);
    // 2 - 3.5 = -1.5, which wraps to 358.5.
    EXPECT_DOUBLE_EQ(heading.Value(leg), 358.5);
    // The notes can be read from the local object because the heading asks that very grid and not
    // a copy. A grid must therefore outlive the heading's use of it.
    EXPECT_EQ(grid.mPosition, leg.Start());
    EXPECT_EQ(grid.mDatum, 99);

    // The lat/lon grids have no convergence: the bearing comes out as it is.
    heading.Grid(geo::LatLonDegMins());
    heading.Datum(geo::WGS84());
    EXPECT_EQ(heading.Datum().Id(), geo::eWGS84);
    EXPECT_DOUBLE_EQ(heading.Value(Leg(359.5)), 359.5);
    // The narrow texts hold the degree sign as the single byte B0. A hex escape runs on through
    // following hex digits, so the space after it matters.
    EXPECT_EQ(heading.AsEnuString(Leg(12.34), 1), "12.3\xB0 grid");

    const ThrowingGrid_t broken;
    heading.Grid(broken);
    // The grid's exception passes through both the number and the text; no substitute value is
    // returned.
    EXPECT_THROW(heading.Value(leg), glo::OutOfRange_t);
    EXPECT_THROW(heading.AsString(leg, 0), glo::OutOfRange_t);
}

TEST(Heading, NumbersAreWrittenAtTheAskedPrecision)
{
    const geo::TrueHeading_t heading;
    // Precision -1 means up to six significant digits without trailing zeros, so 90 stays "90";
    // from 0 upwards it is a fixed number of decimals. The wrap to zero follows the whole degree
    // and not the printed decimals: 359.49 is written as 359.5, but 359.6 rounds to 360 and
    // becomes 0.0.
    const struct
    {
        double bearing;
        int precision;
        const wchar_t* expected;
    } cases[] = {
        {123.456789, -1, L"123.457°"},
        {123.456789, 2, L"123.46°"},
        {123.456789, 0, L"123°"},
        {90, -1, L"90°"},
        {359.49, 1, L"359.5°"},
        {359.6, 1, L"0.0°"},
        {359.6, -1, L"0°"},
        {0.05, 3, L"0.050°"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(heading.ToString(Leg(c.bearing), c.precision), c.expected)
            << c.bearing << ' ' << c.precision;
    // The number itself would be 359.9998; the text shows zero.
    EXPECT_EQ(geo::UserMagHeading_t(0.0002).ToString(Leg(0), 4), L"0.0000°");
}

TEST(Heading, TextsCarryTheKindsSuffix)
{
    const geo::TrueHeading_t trueHeading;
    // The To functions give the number with its degree sign, the As functions add the suffix. The
    // Enu variants return narrow strings, the others wide ones.
    EXPECT_EQ(trueHeading.ToEnuString(Leg(90), 0), "90\xB0");
    EXPECT_EQ(trueHeading.AsEnuString(Leg(90), 0), "90\xB0 true");
    EXPECT_EQ(trueHeading.AsString(Leg(90), 0), L"90° true");
    // A west variation is negative and raises the reading: 90 + 10 = 100.
    EXPECT_EQ(geo::UserMagHeading_t(-10).AsString(Leg(90), 1), L"100.0° mag");
    EXPECT_EQ(geo::UserMagHeading_t(-10).AsEnuString(Leg(90), 1), "100.0\xB0 mag");
}

TEST(Heading, CardinalHeadingSnapsToTheCompassPoint)
{
    const geo::CardinalHeading_t heading;
    // The precision has no effect on a compass point, and all four text functions give the same
    // letter.
    for (const int precision : {-1, 0, 3})
    {
        EXPECT_EQ(heading.AsEnuString(Leg(100), precision), "E");
        EXPECT_EQ(heading.ToEnuString(Leg(100), precision), "E");
        EXPECT_EQ(heading.AsString(Leg(100), precision), L"E");
        EXPECT_EQ(heading.ToString(Leg(100), precision), L"E");
    }
    EXPECT_EQ(heading.Value(Leg(100)), 90);
    // North takes over before the midpoint between 315 and 360: 336.99995 already gives 0,
    // although it lies below 337.5.
    EXPECT_EQ(heading.Value(Leg(336.99995)), 0);
    EXPECT_EQ(heading.Value(Leg(300)), 315);
    EXPECT_EQ(heading.AsEnuString(Leg(200), 2), "S");
}

TEST(Heading, KindsHaveTheirNumbersNamesAndSuffixes)
{
    const geo::AutoMagHeading_t autoMag;
    const geo::GridHeading_t grid(geo::WGS84(), geo::LatLonDegMins());
    const geo::TrueHeading_t trueHeading;
    const geo::UserMagHeading_t userMag(3);
    const geo::CardinalHeading_t cardinal;
    const struct
    {
        // The rows refer to the objects above and call them through the common interface, so those
        // objects have to stay alive for the whole loop.
        const geo::HeadingIntf_t& heading;
        geo::Headings_t type;
        const wchar_t* name;
        const wchar_t* suffix;
        const char* enuSuffix;
    } cases[] = {
        {autoMag, geo::Headings_t(0), L"Automatic Magnetic Variation", L"mag", "mag"},
        {grid, geo::Headings_t(1), L"Grid", L"grid", "grid"},
        {trueHeading, geo::Headings_t(2), L"True", L"true", "true"},
        {userMag, geo::Headings_t(3), L"User Magnetic Variation", L"mag", "mag"},
        {cardinal, geo::Headings_t(4), L"Cardinal Direction", L"", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.heading.HeadingType(), c.type);
        EXPECT_EQ(c.heading.DisplayName(), c.name);
        EXPECT_EQ(c.heading.Suffix(), c.suffix);
        // The suffix is returned by reference to a string that outlives the call, so two calls
        // must yield the same address.
        EXPECT_EQ(&c.heading.Suffix(), &c.heading.Suffix());
        EXPECT_EQ(c.heading.EnuSuffix(), c.enuSuffix);
    }
    // One name for each of the kinds 0 to 4.
    EXPECT_EQ(geo::HeadingDisplayNames().size(), 5u);
}

TEST(Heading, KindWithoutANameThrows)
{
    // These values lie just outside the valid kinds, one on either side.
    for (const int kind : {5, -1})
    {
        try
        {
            geo::HeadingDisplayName(static_cast<geo::Headings_t>(kind));
            // Reached only if no exception came. The try block is spelled out because the
            // exception's content is checked as well as its type.
            ADD_FAILURE() << kind;
        }
        catch (const geo::HeadingNameNotFound_t& e)
        {
            EXPECT_TRUE(e.Reason().empty());
        }
    }
}
} // namespace
