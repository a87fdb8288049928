/*
 * Checks the polar grid at both caps: fixed texts in both directions, refused text, convergence,
 * and 200 pseudo-random positions against PROJ. The text tests work on WGS84, while the direct
 * projection calls take no spheroid and are compared with PROJ on the International one.
 */
#include "GEO/geo_Ups.h"

#include "GEO/tests/geo_GridTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
using geo::test::At;
using geo::test::ParseMessage;

const geo::Ups_t theUps;

TEST(Ups, FormatsAndReadsThePolarCaps)
{
    struct Case
    {
        double lat;
        double lon;
        const wchar_t* text;
        double backLat;
        double backLon;
    };
    // The poles sit at 2000000 2000000. At 85 north, 45 east the point lies 392789 m from the pole
    // on both axes: 2000000 + 392789 for the easting and 2000000 - 392789 for the northing.
    // Reading these whole metres back gives 84.999997 rather than 85.
    const Case cases[] = {
        {90.0, 0.0, L"Z 2000000 2000000", 90.0, 0.0},
        {-90.0, 0.0, L"B 2000000 2000000", -90.0, 0.0},
        {85.0, 45.0, L"Z 2392789 1607211", 84.999997, 45.0},
        {-85.0, -135.0, L"A 1607211 1607211", -85.0, -135.0},
        {84.0, -30.0, L"Y 1666618 1422566", 84.0, -30.0},
    };
    for (const auto& c : cases)
    {
        const auto p = At(c.lat, c.lon);
        EXPECT_EQ(p.Descriptor(geo::WGS84(), theUps), c.text) << c.lat;
        const geo::Position_t back(geo::PosDescriptor_t(c.text), geo::WGS84(), theUps);
        EXPECT_NEAR(back.LatDegrees(), c.backLat, 1e-5) << c.text;
        // At a pole all longitudes name the same point, so the longitude read back has no value to
        // compare.
        if (std::fabs(c.lat) < 90.0)
        {
            EXPECT_NEAR(back.LonDegrees(), c.backLon, 1e-4) << c.text;
        }
    }
    // A stored 84 degrees lies a hair north of 84 and belongs to UPS; 83.9 and -79.9 do not.
    EXPECT_THROW(At(83.9, 0.0).Descriptor(geo::WGS84(), theUps), glo::OutOfRange_t);
    EXPECT_THROW(At(-79.9, 0.0).Descriptor(geo::WGS84(), theUps), glo::OutOfRange_t);
    EXPECT_EQ(theUps.GridType(), geo::eUpsGrid);
    EXPECT_FALSE(theUps.SupportsGridLines());
}

TEST(Ups, RefusesBadTextWithTheMessage)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* message;
    };
    // Zone, easting and northing are checked in that order and the first failure gives the
    // message. Lower case is refused, and text after the northing is ignored.
    const Case cases[] = {
        {L"", L"Invalid or missing zone."},
        {L"ZZ 1 1", L"The zone must be 1 character."},
        {L"C 2000000 2000000", L"The zone letter must be A, B, Y or Z."},
        {L"z 2000000 2000000", L"The zone letter must be A, B, Y or Z."},
        {L"Z", L"Invalid or missing easting."},
        {L"Z -1 0", L"The easting must be positive."},
        {L"Z 1", L"Invalid or missing northing."},
        {L"Z 1 -1", L"The northing must be positive."},
        {L"Y 1666618 1422566 rest", L"parsed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMessage(theUps, c.text), c.message) << c.text;
}

TEST(Ups, ConvergenceIsTheLongitude)
{
    EXPECT_DOUBLE_EQ(theUps.Convergence(At(85.0, 45.0), geo::WGS84()), 45.0);
    EXPECT_DOUBLE_EQ(theUps.Convergence(At(-85.0, 45.0), geo::WGS84()), -45.0);
    EXPECT_THROW(theUps.Convergence(At(60.0, 45.0), geo::WGS84()), glo::OutOfRange_t);
}

TEST(Ups, AgreesWithProjOnTheInternationalSpheroid)
{
    const geo::test::Proj_t north("+proj=ups +ellps=intl");
    const geo::test::Proj_t south("+proj=ups +south +ellps=intl");
    ASSERT_TRUE(north.Valid() && south.Valid());
    std::mt19937 random(5);
    std::uniform_real_distribution<double> cap(0.0, 10.0);
    std::uniform_real_distribution<double> lon(-180.0, 180.0);
    for (int i = 0; i < 200; ++i)
    {
        const bool isSouth = i % 2 == 1;
        // The factor 0.6 turns 0 to 10 into 0 to 6, so the northern positions run from 84 to 90
        // degrees.
        const double latitude = isSouth ? -80.0 - cap(random) : 84.0 + cap(random) * 0.6;
        const double longitude = lon(random);
        wchar_t letter = 0;
        unsigned int easting = 0;
        unsigned int northing = 0;
        theUps.FromLatLon(
            {latitude * 3.14159265358979 / 180.0, longitude * 3.14159265358979 / 180.0}, letter,
            easting, northing);
        const PJ_XY theirs = (isSouth ? south : north).Forward(latitude, longitude);
        EXPECT_NEAR(easting, theirs.x, 1.0) << latitude << " " << longitude;
        EXPECT_NEAR(northing, theirs.y, 1.0) << latitude << " " << longitude;

        // The inverse starts from PROJ's unrounded coordinates, so an error in the forward step
        // cannot cancel out here.
        const geo::FloatPosition_t back = theUps.ToLatLon(letter, theirs.x, theirs.y);
        const double metresPerRadian = 6378388.0;
        EXPECT_NEAR(back.lat * metresPerRadian, latitude / 57.29577951308238 * metresPerRadian,
                    1.0);
        // The remainder folds a difference near a full turn to near 0, and the cosine shrinks it
        // to ground distance towards the pole.
        EXPECT_NEAR(std::remainder(back.lon - longitude / 57.29577951308238, 6.28318530717958) *
                        std::cos(back.lat) * metresPerRadian,
                    0.0, 1.0)
            << latitude << " " << longitude;
    }
}
} // namespace
