/*
 * Checks the three-degree zones of the Gauss-Krueger grid and the messages for unreadable text. A
 * position's longitude selects the zone, which is written first, before easting and northing, and
 * is needed again to read the text back. Zones outside 0 to 5 are refused both when formatting and
 * when parsing.
 */
#include "GEO/geo_GaussKrueger.h"

#include "GEO/tests/geo_GridTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using geo::test::At;
using geo::test::ParseMessage;

const geo::GaussKrueger_t theGaussKrueger;

TEST(GaussKrueger, ZonesOfThreeDegrees)
{
    const double degree = 0.017453292519943278;
    // The zone is the longitude divided by 3 and rounded: 1.4 / 3 = 0.47 gives 0 and 1.6 / 3 =
    // 0.53 gives 1. At 17.0 the quotient 5.67 gives 6, and at -2.0 it gives -1, both out of range.
    EXPECT_EQ(theGaussKrueger.Zone(1.4 * degree), 0);
    EXPECT_EQ(theGaussKrueger.Zone(1.6 * degree), 1);
    EXPECT_EQ(theGaussKrueger.Zone(16.4 * degree), 5);
    EXPECT_THROW(theGaussKrueger.Zone(17.0 * degree), glo::OutOfRange_t);
    EXPECT_THROW(theGaussKrueger.Zone(-2.0 * degree), glo::OutOfRange_t);
    EXPECT_THROW(theGaussKrueger.Lon0(6), glo::OutOfRange_t);

    const auto& potsdam = geo::test::Predefined(99);
    const auto berlin = At(52.5, 13.4);
    const std::wstring text = berlin.Descriptor(potsdam, theGaussKrueger);
    // Longitude 13.4 / 3 = 4.47 falls in zone 4.
    EXPECT_EQ(text.substr(0, 2), L"4 ") << text;
    const geo::Position_t back(geo::PosDescriptor_t(text), potsdam, theGaussKrueger);
    EXPECT_EQ(back.Descriptor(potsdam, theGaussKrueger), text);
    // Longitude 3 is the central meridian of zone 1, so the easting is exactly the false easting
    // of 500000 and the northing at the equator is 0. Just south of it the northing would be
    // negative, which is refused.
    EXPECT_EQ(At(0.0, 3.0).Descriptor(geo::WGS84(), theGaussKrueger), L"1 500000 0");
    EXPECT_THROW(At(52.5, 17.0).Descriptor(potsdam, theGaussKrueger), glo::OutOfRange_t);
    EXPECT_THROW(At(-0.01, 3.0).Descriptor(geo::WGS84(), theGaussKrueger), glo::OutOfRange_t);
    EXPECT_THROW(theGaussKrueger.Convergence(At(52.5, 17.0), potsdam), glo::OutOfRange_t);
    EXPECT_EQ(theGaussKrueger.GridType(), geo::eGaussKruegerGrid);
}

TEST(GaussKrueger, RefusesBadTextWithTheMessage)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* message;
    };
    // Fields are read from left to right and the first bad one decides the message, so "3 -1 0"
    // complains about the easting. Text after the northing is ignored.
    const Case cases[] = {
        {L"", L"Invalid or missing zone."},
        {L"x 500000 5000000", L"Invalid or missing zone."},
        {L"6 500000 5000000", L"The zone must be in the range 0 to 5."},
        {L"-1 500000 5000000", L"The zone must be in the range 0 to 5."},
        {L"3", L"Invalid or missing easting."},
        {L"3 -1 0", L"The easting must be positive."},
        {L"3 500000", L"Invalid or missing northing."},
        {L"3 500000 -1", L"The northing must be positive."},
        {L"3 500000 5000000 extra", L"parsed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMessage(theGaussKrueger, c.text), c.message) << c.text;
    // These values pass the parser's sign checks and fail later, as out of range and not as
    // invalid input.
    EXPECT_THROW(
        theGaussKrueger.DescToPos(geo::PosDescriptor_t(L"3 1e300 1e300"), {}, geo::WGS84()),
        glo::OutOfRange_t);
}
} // namespace
