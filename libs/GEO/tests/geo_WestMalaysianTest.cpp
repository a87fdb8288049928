/*
 * Checks the West Malaysian grid, whose text is two letters, an easting and a northing. The
 * numbers alone fix the position: the letters are required on reading and worked out afresh on
 * writing. The tests cover this, the refused text and a round trip.
 */
#include "GEO/geo_WestMalaysian.h"

#include "GEO/tests/geo_GridTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using geo::test::At;
using geo::test::ParseMessage;

const geo::WestMalaysian_t theWestMalayRSO;

TEST(WestMalaysian, LettersAreCountedNotRead)
{
    const geo::Position_t xy(geo::PosDescriptor_t(L"XY 412345 567890"), geo::WGS84(),
                             theWestMalayRSO);
    const geo::Position_t vv(geo::PosDescriptor_t(L"VV 412345 567890"), geo::WGS84(),
                             theWestMalayRSO);
    EXPECT_EQ(xy, vv);
    // 412345 lies in the first column of 500 km, 567890 in the second row: the first letter of
    // row 1, then row 0 column 4 of the 100 km squares.
    EXPECT_EQ(xy.Descriptor(geo::WGS84(), theWestMalayRSO), L"QZ 412345 567890");
    EXPECT_EQ(theWestMalayRSO.GridType(), geo::eWestMalayRSOGrid);
}

TEST(WestMalaysian, RefusesBadTextWithTheMessage)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* message;
    };
    // Both coordinates must stay below 1000000. As 999999.9 passes, the limit applies to the
    // number as written and not to a value rounded to whole metres.
    const Case cases[] = {
        {L"", L"Invalid or missing zone."},
        {L"XYZ 1 1", L"The zone must be 2 characters."},
        {L"XY", L"Invalid or missing easting."},
        {L"XY -1 1", L"The easting must be positive."},
        {L"XY 1000000 1", L"The easting must be less than 1000000."},
        {L"XY 1", L"Invalid or missing northing."},
        {L"XY 1 -1", L"The northing must be positive."},
        {L"XY 412345 1000000", L"The northing must be less than 1000000."},
        {L"XY 412345 999999.9 rest", L"parsed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMessage(theWestMalayRSO, c.text), c.message) << c.text;
}

TEST(WestMalaysian, RoundTripAndLimits)
{
    const auto p = At(3.14, 101.69);
    const std::wstring text = p.Descriptor(geo::WGS84(), theWestMalayRSO);
    const geo::Position_t back(geo::PosDescriptor_t(text), geo::WGS84(), theWestMalayRSO);
    // The factor turns semicircles into metres. A limit of 1 m leaves room for whole-metre
    // rounding: half a metre on both axes is 0.71 m.
    EXPECT_LT(geo::Semidiff_t(p, back).Value() * 0.009330691929342794, 1.0) << text;
    EXPECT_THROW(At(4.0, 90.0).Descriptor(geo::WGS84(), theWestMalayRSO), glo::OutOfRange_t);
    EXPECT_THROW(At(-10.0, 101.0).Descriptor(geo::WGS84(), theWestMalayRSO), glo::OutOfRange_t);
    // What counts here is that no exception comes; the angle itself is not compared.
    EXPECT_NO_THROW(theWestMalayRSO.Convergence(p, geo::WGS84()));
}
} // namespace
