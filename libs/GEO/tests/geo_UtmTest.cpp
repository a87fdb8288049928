/*
 * Checks UTM from its text down to single helpers. Fixed cases pin the text and the refusal
 * messages, while pseudo-random positions with fixed seeds test that text reads back and that both
 * projection directions agree with PROJ to a metre. Later tests cover band and zone rules,
 * convergence and grid lines. The projection, band and zone helpers take radians, while At takes
 * degrees.
 */
#include "GEO/geo_Utm.h"

#include "GEO/geo_Semicircle.h"
#include "GEO/tests/geo_GridTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>

namespace
{
using geo::test::At;
using geo::test::ParseMessage;

constexpr double scDegree = geo::gcRadiansPerDegree;

TEST(Utm, FormatsPositions)
{
    struct Case
    {
        double lat;
        double lon;
        const wchar_t* text;
    };
    // The row at -0.0001 lies about 11 m south of the equator, and southern northings count from
    // 10000000, hence 9999989. Longitude 5 at latitude 60 falls in zone 32 and longitude 10 at
    // latitude 78 in zone 33, where plain six-degree zones would give 31 and 32.
    const Case cases[] = {
        {45.0, -122.0, L"10 T 578815 4983437"}, {0.0, 3.0, L"31 N 500000 0"},
        {-0.0001, 0.0, L"31 M 166021 9999989"}, {51.5, -0.1, L"30 U 701278 5709417"},
        {60.0, 5.0, L"32 V 276980 6658157"},    {78.0, 10.0, L"33 X 384085 8663320"},
        {-79.9, -180.0, L"1 C 441293 1128062"}, {83.9, 179.99, L"60 X 535457 9317850"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(At(c.lat, c.lon).Descriptor(geo::WGS84(), geo::Utm()), c.text) << c.lat;
}

// Whole metres on both axes: a random position comes back within 0.71 m and the series' error.
TEST(Utm, ReadsItsTextBack)
{
    const double metresPerSemicircle = 0.009330691929342794;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> lat(-79.9, 83.9);
    std::uniform_real_distribution<double> lon(-180.0, 180.0);
    for (const geo::Datum_t* datum : {&geo::WGS84(), &geo::test::Predefined(95)})
        for (int i = 0; i < 200; ++i)
        {
            const auto p = At(lat(random), lon(random));
            const std::wstring text = p.Descriptor(*datum, geo::Utm());
            const geo::Position_t back(geo::PosDescriptor_t(text), *datum, geo::Utm());
            EXPECT_LT(geo::Semidiff_t(p, back).Value() * metresPerSemicircle, 0.75) << text;
            // Formatting the position that was read must give the same text, so repeated
            // conversion does not drift.
            EXPECT_EQ(back.Descriptor(*datum, geo::Utm()), text);
        }

    // Zone number and letter may be joined, trailing text is ignored, and the altitude passed in
    // comes back in the result.
    const auto p = geo::Utm().DescToPos(geo::PosDescriptor_t(L"10T 578815 4983437 extra"),
                                        glo::Optional_t<double>(12.0), geo::WGS84());
    EXPECT_LT(geo::Semidiff_t(p.Position(), At(45.0, -122.0)).Value() * metresPerSemicircle, 0.5);
    EXPECT_EQ(p.Altitude().Value(), 12.0);
}

TEST(Utm, AgreesWithProjNearTheCentralMeridian)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> lat(-80.0, 84.0);
    std::uniform_real_distribution<double> offset(-3.0, 3.0);
    std::uniform_int_distribution<int> zones(1, 60);
    const double metresPerDegree = 111320.0;
    for (int i = 0; i < 300; ++i)
    {
        const int zone = zones(random);
        const double latitude = lat(random);
        // Zone 10 has its central meridian at 6 * 10 - 183 = -123; an offset of up to 3 degrees
        // either way covers the zone.
        const double longitude = 6.0 * zone - 183.0 + offset(random);
        const bool south = latitude < 0.0;
        const geo::test::Proj_t proj("+proj=utm +ellps=WGS84 +zone=" + std::to_string(zone) +
                                     (south ? " +south" : ""));
        ASSERT_TRUE(proj.Valid());
        int easting = 0;
        int northing = 0;
        geo::Utm().FromLatLonGivenZone({latitude * scDegree, longitude * scDegree},
                                       geo::gcWGS84Spheroid, static_cast<unsigned int>(zone),
                                       easting, northing, south);
        const PJ_XY theirs = proj.Forward(latitude, longitude);
        EXPECT_NEAR(easting, theirs.x, 1.0) << latitude << " " << longitude;
        EXPECT_NEAR(northing, theirs.y, 1.0) << latitude << " " << longitude;

        // M and N stand in for all bands: the letter has to tell only the hemisphere, since
        // latitudes up to 84 must come back right with N.
        const geo::FloatPosition_t back = geo::Utm().ToLatLon(
            geo::gcWGS84Spheroid, south ? L'M' : L'N', zone, theirs.x, theirs.y);
        EXPECT_NEAR(back.lat / scDegree * metresPerDegree, latitude * metresPerDegree, 1.0);
        EXPECT_NEAR(std::remainder(back.lon / scDegree - longitude, 360.0) * metresPerDegree *
                        std::cos(latitude * scDegree),
                    0.0, 1.0)
            << latitude << " " << longitude;
    }
}
TEST(Utm, RefusesBadTextWithTheMessage)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* message;
    };
    // The parts are checked from left to right and the first failure gives the message. A northing
    // of -0.5 is refused and not rounded to 0, while 0 itself passes. A space before the zone
    // number is allowed, a lower-case letter is not.
    const Case cases[] = {
        {L"", L"Invalid or missing zone number."},
        {L"T 578815 4983437", L"Invalid or missing zone number."},
        {L"61 T 1 1", L"The zone number must be from 1 to 60."},
        {L"0 T 1 1", L"The zone number must be from 1 to 60."},
        {L"10", L"Invalid or missing zone letter."},
        {L"10 TT 1 1", L"The zone letter must be 1 character."},
        {L"10 t 578815 4983437", L"The zone letter must be from C to X."},
        {L"10 Y 1 1", L"The zone letter must be from C to X."},
        {L"10 T", L"Invalid or missing easting."},
        {L"10 T x 1", L"Invalid or missing easting."},
        {L"10 T -1 1", L"The easting must be positive."},
        {L"10 T 1", L"Invalid or missing northing."},
        {L"10 T 1 -0.5", L"The northing must be positive."},
        {L"10T 578815 4983437", L"parsed"},
        {L" 10 T 0 0", L"parsed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMessage(geo::Utm(), c.text), c.message) << c.text;
}

// Far beyond the series the inverse is not finite: refused, never stored as a bogus position.
TEST(Utm, RefusesCoordinatesBeyondTheSeries)
{
    for (const wchar_t* text : {L"10 T 1e300 1e300", L"10 T 500000 1e300"})
        for (const geo::Datum_t* datum : {&geo::WGS84(), &geo::test::Predefined(95)})
            EXPECT_THROW(geo::Utm().DescToPos(geo::PosDescriptor_t(text), {}, *datum),
                         glo::OutOfRange_t)
                << text;
}

TEST(Utm, BandsAndZones)
{
    const auto& utm = geo::Utm();
    struct Band
    {
        double degrees;
        wchar_t letter;
    };
    const Band bands[] = {{-80.0, L'C'}, {-72.0, L'D'}, {-0.0001, L'M'}, {0.0, L'N'},
                          {8.0, L'P'},   {71.99, L'W'}, {72.0, L'X'},    {80.0, L'X'}};
    for (const auto& b : bands)
        EXPECT_EQ(utm.ZoneLetter(b.degrees * scDegree), b.letter) << b.degrees;
    // Latitude 84 exactly is band X; a stored 84 degrees lies a hair beyond and is refused.
    EXPECT_EQ(utm.ZoneLetter(84.0 * 3.14159265358979 / 180.0), L'X');
    EXPECT_THROW(utm.ZoneLetter(84.5 * scDegree), glo::OutOfRange_t);
    EXPECT_THROW(utm.ZoneLetter(-80.01 * scDegree), glo::OutOfRange_t);
    EXPECT_GT(At(84.0, 0.0).LatDegrees(), 84.0);
    EXPECT_THROW(At(84.0, 0.0).Descriptor(geo::WGS84(), utm), glo::OutOfRange_t);
    EXPECT_THROW(At(84.5, 0.0).Descriptor(geo::WGS84(), utm), glo::OutOfRange_t);
    EXPECT_THROW(At(-80.5, 0.0).Descriptor(geo::WGS84(), utm), glo::OutOfRange_t);

    struct Zone
    {
        double degrees;
        wchar_t letter;
        unsigned int zone;
    };
    // Band V starts zone 32 at 3 degrees instead of 6. Band X has no zones 32, 34 and 36: 8.9
    // degrees would be zone 32 by the plain rule but is 31 here, and 9.0 is already 33.
    const Zone zones[] = {{-180.0, L'N', 1}, {179.99, L'N', 60}, {5.0, L'U', 31}, {2.9, L'V', 31},
                          {3.0, L'V', 32},   {8.9, L'X', 31},    {9.0, L'X', 33}, {20.9, L'X', 33},
                          {21.0, L'X', 35},  {32.9, L'X', 35},   {33.0, L'X', 37}};
    for (const auto& z : zones)
        EXPECT_EQ(utm.ZoneNumber(z.degrees * scDegree, z.letter), z.zone) << z.degrees;

    EXPECT_EQ(utm.GridLetter(1), L'A');
    EXPECT_EQ(utm.GridLetter(24), L'Z');
    EXPECT_THROW(utm.GridLetter(0), glo::OutOfRange_t);
    EXPECT_THROW(utm.GridLetter(25), glo::OutOfRange_t);
    // GridLetter counts from 1 but GridIndex from 0: without I, J is the ninth letter and has
    // index 8.
    EXPECT_EQ(utm.GridIndex(L'J'), 8u);
    try
    {
        utm.GridIndex(L'I');
        ADD_FAILURE();
    }
    catch (const glo::InvalidInput_t& e)
    {
        EXPECT_EQ(e.Message(), L"I is not a valid grid letter.");
    }
}

TEST(Utm, ConvergenceAgreesWithProj)
{
    const double positions[][2] = {{45.0, -122.0}, {-33.9, 18.4}, {60.0, 5.0}, {0.0, 3.0}};
    for (const auto& p : positions)
    {
        // Floor, not truncation: -122 / 6 is -20.3, which floors to -21 and gives zone 10. The
        // extra 1 moves longitude 5 at latitude 60 from zone 31 to 32.
        const int zone = static_cast<int>(std::floor(p[1] / 6.0)) + 31 + (p[0] == 60.0 ? 1 : 0);
        // Latitude -33.9 needs no south option, since a false northing shifts the grid without
        // turning it.
        const geo::test::Proj_t proj("+proj=utm +ellps=WGS84 +zone=" + std::to_string(zone));
        const double theirs = proj.Convergence(p[0], p[1]);
        EXPECT_NEAR(geo::Utm().Convergence(At(p[0], p[1]), geo::WGS84()), theirs, 1e-4) << p[0];
    }
    EXPECT_THROW(geo::Utm().Convergence(At(85.0, 0.0), geo::WGS84()), glo::OutOfRange_t);
}

TEST(Utm, GridLineSpacing)
{
    const double metresPerSemicircle = 0.009330691929342794;
    const unsigned int cases[][2] = {{25, 25},   {26, 50},     {50, 100},      {99, 100},
                                     {100, 250}, {3000, 5000}, {60000, 100000}};
    for (const auto& c : cases)
    {
        // Rounded up so that the extent does not fall short of the metres in the table: 50 m is
        // 5358.7 semicircles, so 5359 go in.
        const geo::Semidiff_t extent(
            static_cast<unsigned int>(std::ceil(c[0] / metresPerSemicircle)));
        EXPECT_EQ(geo::Utm_t::CalculateSpacing(extent), c[1]) << c[0];
    }
    EXPECT_EQ(geo::Utm_t::CalculateSpacing(geo::Semidiff_t(0)), 25u);
}

TEST(Utm, GridLinesWalkBandsAndZones)
{
    const geo::Box_t box(At(83.0, 12.0), At(70.0, 0.0));
    geo::GridLines_t lines;
    // The box spans northings 8000000 and 9000000, so it is the spacing of 1000000 that yields no
    // lines, not a lack of multiples.
    geo::Utm().AddGridLines(1000000, box, geo::WGS84(), lines);
    EXPECT_TRUE(lines.empty());

    const geo::Semidiff_t extent(static_cast<unsigned int>(60000 / 0.009330691929342794));
    lines = geo::Utm().GridLines(box, extent, geo::WGS84());
    std::set<std::wstring> cells;
    std::set<std::wstring> northingLabels;
    for (const auto& [line, label] : lines)
    {
        ASSERT_FALSE(line.empty());
        EXPECT_LE(line.size(), 31u);
        // Finds the second space. In 31 X 8000000 it is at index 4, so the cell is 31 X; a label
        // with fewer than two spaces names no cell and is skipped. With no space at all, npos + 1
        // wraps to 0 and the search still ends in npos.
        const auto words = label.find(L' ', label.find(L' ') + 1);
        if (words == std::wstring::npos)
            continue;
        cells.insert(label.substr(0, words));
        EXPECT_TRUE(northingLabels.insert(label).second) << "drawn twice: " << label;
    }
    EXPECT_EQ(cells, (std::set<std::wstring>{L"31 W", L"32 W", L"31 X", L"33 X"}));
    // On a central meridian latitude 72 is near northing 7989000, so 8000000 falls in X and
    // 7900000 in W.
    EXPECT_TRUE(northingLabels.count(L"31 X 8000000"));
    EXPECT_TRUE(northingLabels.count(L"32 W 7900000"));
}
} // namespace
