/*
 * Converts between positions and six-character locators, in which longitude and latitude take
 * turns and each pair of characters divides the cell of the pair before. Writing names the cell
 * that holds the position, and reading returns the centre of that cell, so a round trip is exact
 * for the text but not for the position.
 */
#include "GEO/geo_Maidenhead.h"

#include "GEO/tests/geo_GridTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
using geo::test::At;
using geo::test::ParseMessage;

const geo::Maidenhead_t theMaidenhead;

TEST(Maidenhead, WritesFieldSquareAndSubsquare)
{
    struct Case
    {
        double lat;
        double lon;
        const wchar_t* text;
    };
    // For 51.5, -0.1 the longitude counts as 179.9 from the west: 8 fields of 20 degrees give I, 9
    // squares of 2 degrees give 9, and the remaining 1.9 degrees hold 22 steps of 5 minutes, W.
    // The latitude, 141.5 from the south, gives O, 1 and M in the same way.
    const Case cases[] = {
        {0.0, 0.0, L"JJ00AA"},   {89.99, 179.99, L"RR99XX"}, {-90.0, -180.0, L"AA00AA"},
        {51.5, -0.1, L"IO91WM"}, {90.0, 0.0, L"JR09AX"},     {-33.9, 18.4, L"JF96EC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(At(c.lat, c.lon).Descriptor(geo::WGS84(), theMaidenhead), c.text) << c.lat;
    // Latitude 2^30 semicircles lies at the top of field R, never in a field S.
    const geo::Position_t pole(geo::gcMaxLat, geo::Semicircle_t(0));
    EXPECT_EQ(pole.Descriptor(geo::WGS84(), theMaidenhead), L"JR09AX");
    EXPECT_EQ(theMaidenhead.GridType(), geo::eMaidenheadGrid);
    EXPECT_EQ(theMaidenhead.Convergence(pole, geo::WGS84()), 0.0);
}

TEST(Maidenhead, ReadsTheCentreOfTheSubsquare)
{
    // The seventh character is ignored. A subsquare measures 2.5 by 5 minutes, so its centre lies
    // 1/48 and 1/24 of a degree from the corner.
    const geo::Position_t p(geo::PosDescriptor_t(L"JJ00AAB"), geo::WGS84(), theMaidenhead);
    EXPECT_NEAR(p.LatDegrees(), 1.0 / 48.0, 1e-7);
    EXPECT_NEAR(p.LonDegrees(), 1.0 / 24.0, 1e-7);
    for (const wchar_t* text : {L"JR09AX", L"AA00AA", L"RR99XX"})
    {
        const geo::Position_t back(geo::PosDescriptor_t(text), geo::WGS84(), theMaidenhead);
        EXPECT_EQ(back.Descriptor(geo::WGS84(), theMaidenhead), text);
    }

    // The fixed seed makes a failure repeatable.
    std::mt19937 random(4);
    std::uniform_real_distribution<double> lat(-90.0, 90.0);
    std::uniform_real_distribution<double> lon(-180.0, 180.0);
    for (int i = 0; i < 500; ++i)
    {
        const auto q = At(lat(random), lon(random));
        const std::wstring text = q.Descriptor(geo::WGS84(), theMaidenhead);
        const geo::Position_t back(geo::PosDescriptor_t(text), geo::WGS84(), theMaidenhead);
        EXPECT_LE(std::fabs(back.LatDegrees() - q.LatDegrees()), 1.25 / 60.0 + 1e-7) << text;
        EXPECT_LE(std::fabs(back.LonDegrees() - q.LonDegrees()), 2.5 / 60.0 + 1e-7) << text;
    }
}

TEST(Maidenhead, RefusesBadTextWithTheMessage)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* message;
    };
    // Only text that is too short fails on its length: " JJ00AA" has seven characters and is
    // refused for the blank.
    const Case cases[] = {
        {L"JJ00", L"The position must have 6 characters."},
        {L"jj00aa", L"The first letter must be from A to R."},
        {L" JJ00AA", L"The first letter must be from A to R."},
        {L"JS00AA", L"The second letter must be from A to R."},
        {L"JJA0AA", L"The third digit must be from 0 to 9."},
        {L"JJ0AAA", L"The fourth digit must be from 0 to 9."},
        {L"JJ00YA", L"The fifth letter must be from A to X."},
        {L"JJ00Aa", L"The sixth letter must be from A to X."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMessage(theMaidenhead, c.text), c.message) << c.text;
}
} // namespace
