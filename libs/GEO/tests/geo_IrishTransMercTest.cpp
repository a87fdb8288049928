/*
 * Takes positions through a lettered square grid and back on one datum, then feeds the reader
 * faulty text and compares the message of each refusal. The accepted form is a two-letter square
 * followed by an easting and a northing below 100000.
 */
#include "GEO/geo_IrishTransMerc.h"

#include "GEO/tests/geo_GridTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using geo::test::At;
using geo::test::ParseMessage;

const geo::IrishTransMerc_t theIrishTransMerc;

const geo::Datum_t& Ireland1965()
{
    return geo::test::Predefined(52);
}

TEST(IrishTransMerc, WritesISquareAndFiveDigits)
{
    const auto dublin = At(53.35, -6.26);
    const std::wstring text = dublin.Descriptor(Ireland1965(), theIrishTransMerc);
    EXPECT_EQ(text.substr(0, 3), L"IO ") << text;
    // The reader stops after the northing, so the added word must change nothing.
    const geo::Position_t back(geo::PosDescriptor_t(text + L" extra"), Ireland1965(),
                               theIrishTransMerc);
    EXPECT_EQ(back.Descriptor(Ireland1965(), theIrishTransMerc), text);
    // Rounding to whole metres leaves up to 0.5 m on each axis, about 0.71 m on the diagonal,
    // which stays under 0.75.
    EXPECT_LT(geo::Semidiff_t(dublin, back).Value() * 0.009330691929342794, 0.75);

    // Small values show the padding: 12 and 34 must come back with their leading zeros.
    const geo::Position_t corner(geo::PosDescriptor_t(L"IV 00012 00034"), Ireland1965(),
                                 theIrishTransMerc);
    EXPECT_EQ(corner.Descriptor(Ireland1965(), theIrishTransMerc), L"IV 00012 00034");
    EXPECT_THROW(At(53.0, -20.0).Descriptor(Ireland1965(), theIrishTransMerc), glo::OutOfRange_t);
    EXPECT_THROW(At(60.0, -8.0).Descriptor(Ireland1965(), theIrishTransMerc), glo::OutOfRange_t);
    EXPECT_EQ(theIrishTransMerc.GridType(), geo::eIrishTransMercGrid);
}

TEST(IrishTransMerc, RefusesBadTextWithTheMessage)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* message;
    };
    // Where two parts are wrong the earlier one is reported: "IO 100000 -1" names the easting. The
    // last row is accepted, so unpadded numbers are valid input.
    const Case cases[] = {
        {L"", L"Invalid or missing zone."},
        {L"IOO 1 1", L"The zone must be 2 characters."},
        {L"iO 1 1", L"The first zone letter must be \"I\"."},
        {L"IO", L"Invalid or missing easting."},
        {L"IO -1 1", L"The easting must be positive."},
        {L"IO 100000 -1", L"The easting must be less than 100000."},
        {L"IO 1", L"Invalid or missing northing."},
        {L"IO 1 -1", L"The northing must be positive."},
        {L"IO 1 100000", L"The northing must be less than 100000."},
        {L"II 1 1", L"The second zone letter is invalid."},
        {L"IO 1 1", L"parsed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMessage(theIrishTransMerc, c.text, Ireland1965()), c.message) << c.text;
}
} // namespace
