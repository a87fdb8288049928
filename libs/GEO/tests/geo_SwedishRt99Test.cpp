/*
 * Formats positions on the Swedish grid, reads the text back and checks the messages for refused
 * text, all through one shared grid object.
 */
#include "GEO/geo_SwedishRt99.h"

#include "GEO/tests/geo_GridTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using geo::test::At;
using geo::test::ParseMessage;

const geo::SwedishRt99_t theSwedishRT99;

TEST(SwedishRt99, NorthingComesFirst)
{
    // On the equator the northing is 0, and at 15 degrees the easting is the false easting alone,
    // so swapped numbers would show.
    EXPECT_EQ(At(0.0, 15.0).Descriptor(geo::WGS84(), theSwedishRT99), L"0 500000");
    const auto& etrs89 = geo::test::Predefined(129);
    const std::wstring text = At(59.33, 18.07).Descriptor(etrs89, theSwedishRT99);
    const geo::Position_t back(geo::PosDescriptor_t(text + L" extra"), etrs89, theSwedishRT99);
    EXPECT_EQ(back.Descriptor(etrs89, theSwedishRT99), text);
    EXPECT_NEAR(back.LatDegrees(), 59.33, 1e-5);
    EXPECT_EQ(theSwedishRT99.GridType(), geo::eSwedishRT99Grid);
    EXPECT_DOUBLE_EQ(theSwedishRT99.FalseEasting(), 500000.0);

    struct Case
    {
        const wchar_t* text;
        const wchar_t* message;
    };
    // The northing is read and checked first, so a lone number lacks its easting.
    const Case cases[] = {
        {L"", L"Invalid or missing northing."},
        {L"-1 500000", L"The northing must be positive."},
        {L"6580822", L"Invalid or missing easting."},
        {L"6580822 -1", L"The easting must be positive."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMessage(theSwedishRT99, c.text), c.message) << c.text;
}
} // namespace
