/*
 * Checks the two-letter squares and five-digit metres of the British grid in both directions. Text
 * is parsed and written back in the Ordnance Survey datum, bad text is matched against its exact
 * message, and the projection is compared with the PROJ library. The tests share one constant grid
 * object.
 */
#include "GEO/geo_BritNational.h"

#include "GEO/tests/geo_GridTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
using geo::test::At;
using geo::test::ParseMessage;

const geo::BritNational_t theBritNational;

const geo::Datum_t& Osgb()
{
    return geo::test::Predefined(geo::eOrdnanceSurveyGreatBritain);
}

TEST(BritNational, WritesSquaresAndFiveDigits)
{
    // Leading zeros must survive, since each number is written with five digits. SV is the square
    // at the grid's false origin.
    const geo::Position_t origin(geo::PosDescriptor_t(L"SV 01234 00056"), Osgb(), theBritNational);
    EXPECT_EQ(origin.Descriptor(Osgb(), theBritNational), L"SV 01234 00056");
    EXPECT_EQ(At(51.5, -0.1).Descriptor(Osgb(), theBritNational).substr(0, 3), L"TQ ");
    EXPECT_EQ(theBritNational.GridType(), geo::eBritNationalGrid);

    // Text after the northing is ignored and does not come back when the position is written.
    const auto p =
        geo::Position_t(geo::PosDescriptor_t(L"TQ 30000 80000 extra"), Osgb(), theBritNational);
    EXPECT_EQ(p.Descriptor(Osgb(), theBritNational), L"TQ 30000 80000");
}

TEST(BritNational, RefusesPositionsOutsideTheGrid)
{
    const auto& airy = geo::gcAiry;
    std::wstring zone;
    unsigned int easting = 0;
    unsigned int northing = 0;
    // TZ 99999 is the last whole metre to the east: 500000 + 400000 + 99999 = 999999. The position
    // goes through latitude and longitude and must come back without slipping over the edge.
    theBritNational.FromLatLon(theBritNational.ToLatLon(airy, L"TZ", 99999.0, 0.0), airy, zone,
                               easting, northing);
    EXPECT_EQ(zone + L" " + std::to_wstring(easting), L"TZ 99999");
    // CV lies north of the H squares, beyond the rows the grid writes; the HZ case below stays
    // inside.
    EXPECT_THROW(theBritNational.FromLatLon(theBritNational.ToLatLon(airy, L"CV", 0.0, 0.0), airy,
                                            zone, easting, northing),
                 glo::OutOfRange_t);
    EXPECT_NO_THROW(theBritNational.FromLatLon(theBritNational.ToLatLon(airy, L"HZ", 0.0, 99999.0),
                                               airy, zone, easting, northing));
    // The first position lies west of the false origin and the second about 100 km south of it, so
    // one coordinate is negative in each.
    EXPECT_THROW(At(50.0, -10.0).Descriptor(Osgb(), theBritNational), glo::OutOfRange_t);
    EXPECT_THROW(At(49.0, -2.0).Descriptor(Osgb(), theBritNational), glo::OutOfRange_t);
}

TEST(BritNational, RefusesBadTextWithTheMessage)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* message;
    };
    // Some rows fix the order of the checks. In "TQ 100000 -1" the negative northing is reported
    // and not the oversized easting, so ranges are tested after both numbers have been read. The
    // last row is valid text, for which ParseMessage gives "parsed".
    const Case cases[] = {
        {L"", L"Invalid or missing zone."},
        {L"TQX 1 1", L"The zone must be 2 characters."},
        {L"tq 30000 80000", L"The first zone letter must be H, J, N, O, S or T."},
        {L"AQ 1 1", L"The first zone letter must be H, J, N, O, S or T."},
        {L"TQ", L"Invalid or missing easting."},
        {L"TQ -1 100000", L"The easting must be positive."},
        {L"TQ 1", L"Invalid or missing northing."},
        {L"TQ 100000 -1", L"The northing must be positive."},
        {L"SV 100000 0", L"The easting must be less than 100000."},
        {L"SV 0 100000", L"The northing must be less than 100000."},
        {L"TI 1 1", L"The second zone letter is invalid."},
        {L"Tq 1 1", L"The second zone letter is invalid."},
        {L"TQ 1 1", L"parsed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMessage(theBritNational, c.text, Osgb()), c.message) << c.text;
}

// Grid metres from the square letters and the metres inside the square.
double Full(const std::wstring& zone, unsigned int metres, bool east)
{
    // The shifts by 3 columns and 4 rows bring S to 0, 0. For TQ with 30000 inside the square the
    // easting is 500000 + 0 + 30000 = 530000.
    const auto first = geo::BritNational_t::GridLetters.find(zone[0]);
    const auto second = geo::BritNational_t::GridLetters.find(zone[1]);
    if (east)
        return (first % 5 + 3) % 5 * 500000.0 + second % 5 * 100000.0 + metres;
    return (first / 5 + 4) % 5 * 500000.0 + second / 5 * 100000.0 + metres;
}

TEST(BritNational, AgreesWithProjOnTheDatumShiftedPosition)
{
    // Only the ellipsoid is given here, no datum shift. PositionInDatum makes the shift
    // beforehand, so both sides project the same shifted coordinates.
    const geo::test::Proj_t proj("+proj=tmerc +lat_0=0 +lon_0=-2 +k=0.9996012717 +x_0=400000 "
                                 "+y_0=-5527064 +a=6377563.396 +rf=299.3249646");
    ASSERT_TRUE(proj.Valid());
    // A fixed seed repeats the same positions from run to run, and the ranges below stay within
    // the grid.
    std::mt19937 random(9);
    std::uniform_real_distribution<double> lat(50.0, 58.5);
    std::uniform_real_distribution<double> lon(-6.0, 1.5);
    for (int i = 0; i < 200; ++i)
    {
        const auto p = At(lat(random), lon(random));
        glo::Optional_t<double> altitude;
        const geo::FloatPosition_t shifted = geo::PositionInDatum(p, altitude, Osgb());
        std::wstring zone;
        unsigned int easting = 0;
        unsigned int northing = 0;
        theBritNational.FromLatLon(shifted, geo::gcAiry, zone, easting, northing);
        const PJ_XY theirs =
            proj.Forward(shifted.lat * 57.29577951308238, shifted.lon * 57.29577951308238);
        // FromLatLon returns whole metres while PROJ keeps fractions, hence the tolerance of one
        // metre.
        EXPECT_NEAR(Full(zone, easting, true), theirs.x, 1.0) << zone;
        EXPECT_NEAR(Full(zone, northing, false), theirs.y, 1.0) << zone;
    }
}
} // namespace
