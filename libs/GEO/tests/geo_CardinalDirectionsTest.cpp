/*
 * Checks how a bearing or a point number becomes one of eight compass points with its texts.
 * Bearings may be negative, beyond a full turn or not finite, whereas a point number outside 0 to
 * 7 throws.
 */
#include "GEO/geo_CardinalDirections.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using Point_t = geo::CardinalDirection_t::CardinalDirections_t;

TEST(CardinalDirections, BearingFallsIntoSectorsShiftedBy23Degrees)
{
    // Adding 23 and dividing by 45 gives the sector: 202 + 23 = 225 is sector 5, SW. Near the wrap
    // a small window decides: 336.99995 + 23 = 359.99995 counts as a full turn and gives N, while
    // 336.9998 stays NW.
    const struct
    {
        double bearing;
        const char* expected;
    } cases[] = {
        {0, "N"},
        {21.9999, "N"},
        {-23, "N"},
        {22, "NE"},
        {90, "E"},
        {180, "S"},
        {202, "SW"},
        {336.9, "NW"},
        {336.9998, "NW"},
        {336.99995, "N"},
        {337, "N"},
        {359, "N"},
        {720, "N"},
        {-100, "W"},
        {-0.0, "N"},
        {std::numeric_limits<double>::quiet_NaN(), "N"},
        {std::numeric_limits<double>::infinity(), "N"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(geo::CardinalDirection_t(c.bearing).EnuAbbreviation(), c.expected) << c.bearing;
}

TEST(CardinalDirections, PointsCarryTheirTexts)
{
    const geo::CardinalDirection_t southeast(Point_t(3));
    EXPECT_EQ(southeast.Point(), geo::CardinalDirection_t::eSoutheast);
    EXPECT_EQ(southeast.EnuAbbreviation(), "SE");
    EXPECT_EQ(southeast.Abbreviation(), L"SE");
    EXPECT_EQ(southeast.Name(), L"Southeast");
    // Equal addresses show that objects with the same point share one stored text.
    EXPECT_EQ(&southeast.Abbreviation(), &geo::CardinalDirection_t(145.0).Abbreviation());

    const char* enu[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    const wchar_t* names[] = {L"North", L"Northeast", L"East", L"Southeast",
                              L"South", L"Southwest", L"West", L"Northwest"};
    for (int p = 0; p < 8; ++p)
    {
        const geo::CardinalDirection_t point{Point_t(p)};
        EXPECT_EQ(point.EnuAbbreviation(), enu[p]);
        EXPECT_EQ(point.Name(), names[p]);
        EXPECT_EQ(geo::CardinalDirection_t(p * 45.0).Point(), p);
    }
}

TEST(CardinalDirections, PointsOutsideTheCompassThrow)
{
    for (const int point : {8, -1})
    {
        try
        {
            geo::CardinalDirection_t{Point_t(point)};
            ADD_FAILURE() << point;
        }
        catch (const geo::CardinalDirectionsAbbreviationNotFound_t& e)
        {
            EXPECT_TRUE(e.Reason().empty());
        }
    }
    // The specific exception can also be caught as glo::OutOfRange_t.
    EXPECT_THROW(geo::CardinalDirection_t{Point_t(8)}, glo::OutOfRange_t);
}
} // namespace
