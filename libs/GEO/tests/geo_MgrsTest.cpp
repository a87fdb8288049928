/*
 * Tests the military grid and its USNG twin, which write the same text: zone, band letter, two
 * letters for a 100 km square, then easting and northing within it. Since the letters repeat,
 * reading has to find the right 2000 km cycle from the band, and on some datums the row letters
 * are shifted as well. Near the poles the references start with a letter and carry no zone number.
 * UTM text serves as the independent check for many of the results.
 */
#include "GEO/geo_Mgrs.h"

#include "GEO/tests/geo_GridTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace
{
using geo::test::At;
using geo::test::ParseMessage;

const geo::Mgrs_t theMgrs;
const geo::Usng_t theUsng;

// The UTM text of an MGRS reference read back.
std::wstring AsUtm(const std::wstring& text, const geo::Datum_t& datum = geo::WGS84())
{
    // The same datum is used for reading and writing, so no datum shift gets into the comparison.
    return geo::Position_t(geo::PosDescriptor_t(text), datum, theMgrs)
        .Descriptor(datum, geo::Utm());
}

TEST(Mgrs, FormatsPositions)
{
    struct Case
    {
        double lat;
        double lon;
        const wchar_t* text;
    };
    // Longitude 3 E is the middle of zone 31, where the easting is 500000; that is the west edge
    // of a square, so its digits are zeros.
    const Case cases[] = {
        {45.0, -122.0, L"10TEQ7881583437"}, {-33.9, 18.4, L"34HBH5958345888"},
        {51.5, -0.1, L"30UYC0127809417"},   {0.0, 3.0, L"31NEA0000000000"},
        {90.0, 0.0, L"ZAH0000000000"},      {-90.0, 0.0, L"BAN0000000000"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(At(c.lat, c.lon).Descriptor(geo::WGS84(), theMgrs), c.text) << c.lat;
        EXPECT_EQ(At(c.lat, c.lon).Descriptor(geo::WGS84(), theUsng), c.text) << c.lat;
    }
    EXPECT_EQ(theMgrs.GridType(), geo::eMgrsGrid);
    EXPECT_EQ(theUsng.GridType(), geo::eUsngGrid);
}

TEST(Mgrs, ReadsReferencesOfAnyPrecision)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* utm;
    };
    // The digits are split in half and filled up on the right: 788834 gives 78800 and 83400 within
    // the square. Without digits the south-west corner of the square is meant. Blanks between the
    // letters are skipped, and text after the digits is ignored.
    const Case cases[] = {
        {L"10TEQ7881583437", L"10 T 578815 4983437"},
        {L"34HBH5958345888", L"34 H 259583 6245888"},
        {L"31NEA0000000000", L"31 N 500000 0"},
        {L"10TEQ788834", L"10 T 578800 4983400"},
        {L"10TEQ", L"10 T 500000 4900000"},
        {L" 10 T E Q 7881583437 extra", L"10 T 578815 4983437"},
        {L"22XEE9374391135", L"22 X 593743 7991135"},
        {L"38WMR8274497091", L"38 W 482744 7097091"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AsUtm(c.text), c.utm) << c.text;
    // The digits count from the left as parts of 100 km, so "123" is 12300 and a sixth digit adds
    // tenths of a metre. Even 400 nines only approach 100000 and do not overflow.
    EXPECT_DOUBLE_EQ(theMgrs.StringToDouble(L""), 0.0);
    EXPECT_DOUBLE_EQ(theMgrs.StringToDouble(L"123"), 12300.0);
    EXPECT_DOUBLE_EQ(theMgrs.StringToDouble(L"12345"), 12345.0);
    EXPECT_NEAR(theMgrs.StringToDouble(L"123456"), 12345.6, 1e-9);
    EXPECT_NEAR(theMgrs.StringToDouble(std::wstring(400, L'9')), 100000.0, 1e-9);
}

// Most of all just north of the band edges, where the square's row must not be taken from
// the wrong 2000 km cycle.
TEST(Mgrs, ReadsItsTextBack)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> lon(-180.0, 180.0);
    std::uniform_real_distribution<double> above(0.0, 0.2);
    // Bands are 8 degrees high, so -10 to 9 gives their southern edges from 80 S to 72 N, and the
    // point lies at most 0.2 degrees above.
    std::uniform_int_distribution<int> bands(-10, 9);
    // The second datum uses the shifted row letters, so both letterings are read back.
    for (const geo::Datum_t* datum : {&geo::WGS84(), &geo::test::Predefined(72)})
        for (int i = 0; i < 1000; ++i)
        {
            const auto p = At(8.0 * bands(random) + above(random), lon(random));
            const std::wstring text = p.Descriptor(*datum, theMgrs);
            const geo::Position_t back(geo::PosDescriptor_t(text), *datum, theMgrs);
            EXPECT_LT(geo::Semidiff_t(p, back).Value() * 0.009330691929342794, 1.0) << text;
        }
}

// Polar references are written without a zone number and read with or without one.
TEST(Mgrs, PolarReferencesRoundTrip)
{
    // The first entry names the pair type that the braces after it take on.
    for (const auto& [lat, lon] : {std::pair{85.0, 45.0},
                                   {-85.0, -135.0},
                                   {84.0, -30.0},
                                   {-80.0, 100.0},
                                   {89.5, 179.0},
                                   {-88.0, -1.0}})
    {
        const auto p = At(lat, lon);
        const std::wstring text = p.Descriptor(geo::WGS84(), theMgrs);
        EXPECT_NE(std::wstring(L"ABYZ").find(text[0]), std::wstring::npos) << text;
        for (const std::wstring& form : {text, L"0" + text, L"0 " + text})
        {
            const geo::Position_t back(geo::PosDescriptor_t(form), geo::WGS84(), theMgrs);
            EXPECT_LT(geo::Semidiff_t(p, back).Value() * 0.009330691929342794, 1.0) << form;
        }
    }
}

TEST(Mgrs, RefusesBadTextWithTheMessage)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* message;
    };
    const Case cases[] = {
        {L"", L"Invalid or missing zone number."},
        {L"TEQ", L"Invalid or missing zone number."},
        {L"61TEQ", L"The zone number must be from 1 to 60."},
        {L"0TEQ", L"The zone number must be from 1 to 60."},
        {L"0", L"The zone number must be from 1 to 60."},
        {L"10", L"Invalid or missing zone letter."},
        {L"10 1EQ", L"The zone must be a letter."},
        {L"10T", L"Invalid or missing subzone."},
        {L"10TE", L"Invalid or missing subzone."},
        {L"10TE1", L"The subzone must be 2 letters."},
        {L"10T EQ 78815 83437", L"The easting and northing must have same number of digits"},
        {L"10TEQ12a4", L"The easting and northing must be numeric values."},
        {L"10TIQ11", L"I is not a valid grid letter."},
        {L"10TEq11", L"q is not a valid grid letter."},
        {L"10tAB12341234", L"t is not a valid grid letter."},
        {L"10IAB12341234", L"I is not a valid grid letter."},
        {L"ZDH0000000000", L"D is not a valid column letter."},
        {L"zAH0000000000", L"Invalid or missing zone number."},
        {L"10ZAH0000000000", L"parsed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMessage(theMgrs, c.text), c.message) << c.text;
}

// The same UTM northing takes a row letter 10 letters on, on the NAD27 datums and on the
// Clarke 1880 and Bessel spheroids.
TEST(Mgrs, RowLettersShiftOnOlderDatums)
{
    const auto& nad27 = geo::test::Predefined(72);
    // The result is the row letter's offset: 5 for the even zone and 0 for the odd one, with 10
    // more on the older datums.
    EXPECT_EQ(theMgrs.GridAdjustment(geo::WGS84(), 10), 5u);
    EXPECT_EQ(theMgrs.GridAdjustment(geo::WGS84(), 11), 0u);
    EXPECT_EQ(theMgrs.GridAdjustment(nad27, 10), 15u);
    EXPECT_EQ(theMgrs.GridAdjustment(geo::test::Predefined(0), 11), 10u);
    EXPECT_EQ(theMgrs.GridAdjustment(geo::test::Predefined(13), 11), 10u);
    EXPECT_EQ(theMgrs.GridAdjustment(geo::test::Predefined(111), 11), 10u);
    EXPECT_EQ(theMgrs.GridAdjustment(geo::test::Predefined(95), 11), 0u);

    const auto p = At(45.0, -122.0);
    const std::wstring text = p.Descriptor(nad27, theMgrs);
    const std::wstring utm = p.Descriptor(nad27, geo::Utm());
    // The northing is the number behind the last blank of the UTM text.
    const unsigned int northing = std::stoul(utm.substr(utm.rfind(L' ') + 1));
    // With a two-digit zone the fifth character is the row letter. On WGS84 a northing of 4983437
    // gives 49, plus 5 is 54, and modulo 20 that is 14, the letter Q; on this datum the offset is
    // 15.
    EXPECT_EQ(theMgrs.GridIndex(text[4]), (northing / 100000 + 15) % 20) << text;
    EXPECT_EQ(theMgrs.GridIndex(text[4]),
              (theMgrs.GridIndex(p.Descriptor(geo::WGS84(), theMgrs)[4]) + 10) % 20);
    EXPECT_EQ(AsUtm(text, nad27), utm);
}

TEST(Mgrs, ConvergenceOfUtmOrUps)
{
    // Away from the poles the value is that of UTM. In the polar areas it is the longitude itself,
    // with its sign turned in the south.
    for (const auto& p : {At(45.0, -122.0), At(-33.9, 18.4)})
        EXPECT_DOUBLE_EQ(theMgrs.Convergence(p, geo::WGS84()),
                         geo::Utm().Convergence(p, geo::WGS84()));
    EXPECT_DOUBLE_EQ(theMgrs.Convergence(At(85.0, 45.0), geo::WGS84()), 45.0);
    EXPECT_DOUBLE_EQ(theMgrs.Convergence(At(-85.0, 45.0), geo::WGS84()), -45.0);
}

TEST(Mgrs, GridLinesStayInTheirSquares)
{
    const geo::Box_t box(At(45.05, -121.6), At(44.95, -121.8));
    // Converts 3000 m to semicircle units by dividing by the metres in one unit.
    const geo::Semidiff_t extent(static_cast<unsigned int>(3000 / 0.009330691929342794));
    const auto lines = theUsng.GridLines(box, extent, geo::WGS84());
    std::set<std::wstring> labels;
    for (const auto& [line, label] : lines)
    {
        // A line cut to its square must keep some points; squares it misses should add no entry.
        EXPECT_FALSE(line.empty());
        labels.insert(label);
    }
    // Squares EQ and FQ of zone 10 meet at easting 600000; lines every 5 km.
    EXPECT_TRUE(labels.count(L"10T EQ 95000"));
    // Labels count from the corner of their own square: easting 595000 is "EQ 95000", and 600000
    // is "FQ 0". "EQ 0" would mean easting 500000 or northing 4900000, both outside this box.
    EXPECT_TRUE(labels.count(L"10T FQ 0"));
    EXPECT_TRUE(labels.count(L"10T FQ 5000"));
    EXPECT_FALSE(labels.count(L"10T EQ 0"));
    for (const auto& label : labels)
        EXPECT_TRUE(label.starts_with(L"10T EQ ") || label.starts_with(L"10T FQ ")) << label;
}
} // namespace
