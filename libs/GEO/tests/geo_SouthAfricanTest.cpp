/*
 * Checks the South African grid in both directions: positions become text with a zone, a Y and an
 * X, and such text becomes positions again. One const grid object serves all the tests, so they do
 * not depend on their order. The first test covers the choice of zone and the writing, the second
 * tolerant reading, and the third the message for each kind of bad text.
 */
#include "GEO/geo_SouthAfrican.h"

#include "GEO/tests/geo_GridTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using geo::test::At;
using geo::test::ParseMessage;

const geo::SouthAfrican_t theSouthAfrican;

TEST(SouthAfrican, OddMeridianZones)
{
    const double degree = 0.017453292519943278;
    // Zone picks the odd meridian whose two-degree band holds the longitude: 16.5 and 17.5 both
    // lie between 16 and 18, so both give 17.
    EXPECT_EQ(theSouthAfrican.Zone(16.5 * degree), 17);
    EXPECT_EQ(theSouthAfrican.Zone(17.5 * degree), 17);
    EXPECT_EQ(theSouthAfrican.Zone(18.5 * degree), 19);
    EXPECT_THROW(theSouthAfrican.Zone(13.5 * degree), glo::OutOfRange_t);
    EXPECT_THROW(theSouthAfrican.Zone(34.5 * degree), glo::OutOfRange_t);
    // Lon0 accepts even zones too, since a text may name one although Zone picks odd ones for
    // these longitudes.
    EXPECT_DOUBLE_EQ(theSouthAfrican.Lon0(16), 16.0 * degree);
    EXPECT_THROW(theSouthAfrican.Lon0(34), glo::OutOfRange_t);

    EXPECT_EQ(At(-30.0, 27.0).Descriptor(geo::WGS84(), theSouthAfrican).substr(0, 12),
              L"27 Y0000000 ");
    // Y grows westwards, so a point east of the meridian gets a minus sign in place of the first
    // digit. The length stays 2 + 1 + 8 + 1 + 8 = 20.
    const std::wstring east = At(-30.0, 27.5).Descriptor(geo::WGS84(), theSouthAfrican);
    EXPECT_EQ(east.substr(0, 5), L"27 Y-") << east;
    EXPECT_EQ(east.size(), 20u) << east;
    const std::wstring west = At(-30.0, 26.2).Descriptor(geo::WGS84(), theSouthAfrican);
    EXPECT_EQ(west.substr(0, 5), L"27 Y0") << west;
    for (const std::wstring& text : {east, west})
    {
        // The round trip compares text rather than coordinates, because the descriptor holds only
        // whole numbers.
        const geo::Position_t back(geo::PosDescriptor_t(text), geo::WGS84(), theSouthAfrican);
        EXPECT_EQ(back.Descriptor(geo::WGS84(), theSouthAfrican), text);
    }
    EXPECT_THROW(At(1.0, 27.0).Descriptor(geo::WGS84(), theSouthAfrican), glo::OutOfRange_t);
    EXPECT_EQ(theSouthAfrican.GridType(), geo::eSouthAfricanGrid);
}

TEST(SouthAfrican, ReadsEvenZonesAndLowerCasePrefixes)
{
    const geo::Position_t p(geo::PosDescriptor_t(L"27 y-12345 X3000000 extra"), geo::WGS84(),
                            theSouthAfrican);
    EXPECT_GT(p.LonDegrees(), 27.0);
    // X counts metres southwards from the equator: 3000000 at about 110,700 per degree is some
    // 27.1 degrees.
    EXPECT_NEAR(p.LatDegrees(), -27.1, 0.1);
    const geo::Position_t even(geo::PosDescriptor_t(L"16 Y0 x3000000"), geo::WGS84(),
                               theSouthAfrican);
    EXPECT_NEAR(even.LonDegrees(), 16.0, 1e-7);
}

TEST(SouthAfrican, RefusesBadTextWithTheMessage)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* message;
    };
    const Case cases[] = {
        {L"", L"Invalid or missing zone."},
        {L"14 Y0 X0", L"The zone must be in the range 15 to 33."},
        {L"34 Y0 X0", L"The zone must be in the range 15 to 33."},
        {L"27", L"Invalid or missing easting."},
        {L"27 -12345 X3000000", L"The easting must begin with a \"Y\"."},
        {L"27 Y X3000000", L"Invalid or missing easting."},
        {L"27 Y12a X3000000", L"Invalid or missing easting."},
        {L"27 Y1000000 X3000000", L"The easting must be in the range -999999 to 999999."},
        {L"27 Y-1000000 X3000000", L"The easting must be in the range -999999 to 999999."},
        {L"27 Y0", L"Invalid or missing northing."},
        {L"27 Y0 3000000", L"The northing must begin with an \"X\"."},
        {L"27 Y0 X", L"Invalid or missing northing."},
        {L"27 Y0 X-1", L"The northing must be positive."},
        {L"27 Y0 X10000000", L"The northing must be less than 9999999."},
        {L"27 Y999999 X3000000", L"parsed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMessage(theSouthAfrican, c.text), c.message) << c.text;
}
} // namespace
