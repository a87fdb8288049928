/*
 * Tests the three latitude and longitude notations: degrees, degrees with minutes, and degrees
 * with minutes and seconds. Formatting differs between them, while the parsing tables run through
 * the degrees and minutes grid alone and still cover input in the other forms. Parsing works in
 * steps on one string: trailing hemisphere letters move to the front, then a coordinate is cut off
 * the start and converted to degrees. The last tests cover grid lines over a box and what the base
 * class does for a grid that does not offer them.
 */
#include "GEO/geo_LatLon.h"
#include "GEO/tests/geo_TestPosition.h"

#include "GLO/glo_Exception.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using geo::test::At;

// Looks up the table's own entry by datum type. The spheroid and zero shifts of the key only fill
// the constructor; the entry found has its own values, as the shifted text expected further down
// shows. The type has to be in the table, since the result is dereferenced at once.
const geo::Datum_t& LatLonOsgb()
{
    return *geo::PredefinedDatums().find(
        geo::Datum_t(geo::eOrdnanceSurveyGreatBritain, geo::gcWGS84Spheroid, 0, 0, 0));
}

TEST(LatLon, FormatsEachNotation)
{
    struct Case
    {
        const geo::LatLon_t& grid;
        double degrees;
        bool latitude;
        const wchar_t* expected;
    };
    // Zero takes the letters S and W, because N and E need a value above 0. Rounding has to carry:
    // 45.99999999 becomes 46 00.000 and not 45 60.000. For 45.0842222 the fraction gives 5.05333
    // minutes, and 0.05333 of a minute gives 3.2 seconds.
    const Case cases[] = {
        {geo::LatLonDegrees(), 0.0, true, L"S0.00000"},
        {geo::LatLonDegrees(), 0.0, false, L"W0.00000"},
        {geo::LatLonDegrees(), 45.508333, true, L"N45.50833"},
        {geo::LatLonDegMins(), 45.0875, true, L"N45 05.250"},
        {geo::LatLonDegMins(), 8.0, false, L"E8 00.000"},
        {geo::LatLonDegMins(), 45.99999999, true, L"N46 00.000"},
        {geo::LatLonDegMins(), -122.25416666, false, L"W122 15.250"},
        {geo::LatLonDMS(), 45.99999999, true, L"N46 00 00.0"},
        {geo::LatLonDMS(), 45.0842222, true, L"N45 05 03.2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.latitude ? c.grid.LatToAscii(c.degrees) : c.grid.LonToAscii(c.degrees),
                  c.expected)
            << c.degrees;
}

TEST(LatLon, ParsesEveryForm)
{
    struct Case
    {
        const wchar_t* text;
        double lat;
        double lon;
    };
    // Without letters the first number is the latitude; with letters the order is free. A comma
    // may stand for the decimal point. Minutes are not held below 60, so "N45 75" reads as 45 +
    // 75/60 = 46.25, and "N45 30 36" as 45 + 0.5 + 0.01 = 45.51. The limits 90 and 180 themselves
    // are valid.
    const Case cases[] = {
        {L"N45 30.5 W122 15.25", 45.508333, -122.254167},
        {L"45 30.5N 122 15.25W", 45.508333, -122.254167},
        {L"W122 15.25 N45 30.5", 45.508333, -122.254167},
        {L"  S10 E20  ", -10.0, 20.0},
        {L"45.5 -122.25", 45.5, -122.25},
        {L"N45,5 W122,25", 45.5, -122.25},
        {L"N45.5 W122.25", 45.5, -122.25},
        {L"N45° 30 W122° 15", 45.5, -122.25},
        {L"N45 75 E0", 46.25, 0.0},
        {L"N45 30 36 E1", 45.51, 1.0},
        {L"N90 W180", 90.0, -180.0},
    };
    for (const auto& c : cases)
    {
        const auto p =
            geo::LatLonDegMins().DescToPos(geo::PosDescriptor_t(c.text), {}, geo::WGS84());
        EXPECT_NEAR(p.Position().LatDegrees(), c.lat, 1e-6) << c.text;
        EXPECT_NEAR(geo::Position_t(p).LonDegrees(), c.lon, 1e-6) << c.text;
    }
}

TEST(LatLon, RefusesBadTextWithTheMessage)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* message;
    };
    // Text without letters may hold just two numbers, so "45 30 -122 15" is refused although it
    // looks like degrees and minutes. A fraction must be the last part of its coordinate, as
    // "N45.5 30" shows. The degree sign needs a blank after it before the minutes. An overflowing
    // 1e400 counts as invalid, not as out of range.
    const Case cases[] = {
        {L"", L"Missing lat or lon."},
        {L"45 30 -122 15", L"Missing lat or lon."},
        {L"45.5", L"Missing lat or lon."},
        {L"- 5", L"Invalid lat or lon."},
        {L"N45° 30' W122", L"Invalid lat or lon."},
        {L"N45°30 W122", L"Latitude out of range."},
        {L"N45.5 30 W122", L"Unrecognized input at end."},
        {L"N45 1 2 3 W122", L"Unrecognized input at end."},
        {L"N45 W122 E5", L"Unrecognized input at end."},
        {L"N91 W10", L"Latitude out of range."},
        {L"N45 W181", L"Longitude out of range."},
        {L"N45 N46", L"Missing longitude."},
        {L"N45", L"Missing longitude."},
        {L"W45", L"Missing latitude."},
        {L"N", L"Missing lat or lon."},
        {L"N1e400 W10", L"Invalid lat or lon."},
        {L"1e400 10", L"Invalid lat or lon."},
        {L"N45-3 W10", L"Invalid lat or lon."},
    };
    for (const auto& c : cases)
    {
        // The message has to be compared, which a plain check for the exception type would not do.
        // The failure line is reached only if the text was accepted.
        try
        {
            geo::LatLonDegMins().DescToPos(geo::PosDescriptor_t(c.text), {}, geo::WGS84());
            ADD_FAILURE() << c.text;
        }
        catch (const glo::InvalidInput_t& e)
        {
            EXPECT_EQ(e.Message(), c.message) << c.text;
        }
    }
}

TEST(LatLon, HugeNumbersNeverBecomeNaN)
{
    // 400 nines exceed the largest double, about 1.8e308. The third text puts them in the place of
    // the minutes, where the degrees alone look harmless.
    const std::wstring digits(400, L'9');
    for (const std::wstring& text :
         {L"N" + digits + L" W10", digits + L" 10", L"N1 " + digits + L" W1"})
        EXPECT_THROW(geo::LatLonDegrees().DescToPos(geo::PosDescriptor_t(text), {}, geo::WGS84()),
                     glo::InvalidInput_t);
    // The inner parentheses keep the comma between the braces from splitting the macro's
    // arguments.
    EXPECT_THROW((geo::FloatPosition_t{std::numeric_limits<double>::infinity(), 0.0}.RadToSemi()),
                 glo::OutOfRange_t);
}

TEST(LatLon, ParserSteps)
{
    std::wstring text = L"45 30.5N 122 15.25W";
    // The string is changed in place. Each letter moves before its own number, and the blank that
    // stood before 122 now follows the W.
    geo::LatLon_t::TrailingToLeadingCardinals(text);
    EXPECT_EQ(text, L"N45 30.5 W 122 15.25");
    // One letter alone is no pair, so the text stays as it is.
    std::wstring single = L"45N";
    geo::LatLon_t::TrailingToLeadingCardinals(single);
    EXPECT_EQ(single, L"45N");

    bool isLatitude = false;
    double degrees = 0.0;
    // The call takes the first coordinate off the string and leaves the rest starting at the next
    // letter, ready for a second call: 45 + 30.5/60 = 45.508333.
    geo::LatLon_t::ExtractLatOrLon(text, isLatitude, degrees);
    EXPECT_TRUE(isLatitude);
    EXPECT_NEAR(degrees, 45.508333, 1e-6);
    EXPECT_EQ(text, L"W 122 15.25");

    EXPECT_DOUBLE_EQ(geo::LatLon_t::StrToDeg(L"-10 30", true), -10.0 + 0.5);
    // The second argument says whether a leading minus is allowed; here it is not.
    EXPECT_THROW(geo::LatLon_t::StrToDeg(L"-10", false), glo::InvalidInput_t);
}

TEST(LatLon, ShowsAPositionInAnyDatumAndReadsItBack)
{
    const auto wgs84 = At(51.5, -1.0);
    // The casts give the braced list a single element type.
    for (const geo::LatLon_t* grid : {static_cast<const geo::LatLon_t*>(&geo::LatLonDegrees()),
                                      static_cast<const geo::LatLon_t*>(&geo::LatLonDegMins()),
                                      static_cast<const geo::LatLon_t*>(&geo::LatLonDMS())})
        for (const geo::Datum_t* datum : {&geo::WGS84(), &LatLonOsgb()})
        {
            const std::wstring text = wgs84.Descriptor(*datum, *grid);
            const geo::Position_t back(geo::PosDescriptor_t(text), *datum, *grid);
            // The coarsest last digit is 0.1 second, about 0.00003 degrees, so 1e-4 leaves room
            // for rounding and for the way through the other datum and back.
            EXPECT_NEAR(back.LatDegrees(), 51.5, 1e-4) << text;
            EXPECT_NEAR(back.LonDegrees(), -1.0, 1e-4) << text;
        }
    EXPECT_EQ(wgs84.Descriptor(LatLonOsgb(), geo::LatLonDegMins()), L"N51 29.973 W0 59.910");
    EXPECT_EQ(geo::LatLonDMS().PosToLatDesc(wgs84, geo::WGS84()), L"N51 30 00.0");
    EXPECT_EQ(geo::LatLonDMS().PosToLonDesc(wgs84, geo::WGS84()), L"W1 00 00.0");

    // The altitude is handed through unchanged, even when the position moves to another datum.
    glo::Optional_t<double> altitude(100.0);
    const auto desc = geo::LatLonDegMins().PosToDesc(wgs84, altitude, LatLonOsgb());
    EXPECT_EQ(desc.second.Value(), 100.0);
    EXPECT_EQ(geo::LatLonDegMins().GridType(), geo::eLatLonDegMinsGrid);
    // Comparing with plain numbers pins the enum values, so a reordered enum fails here.
    EXPECT_EQ(geo::LatLonDegrees().GridType(), 15);
    EXPECT_EQ(geo::LatLonDMS().GridType(), 17);
    EXPECT_EQ(geo::LatLonDMS().Convergence(wgs84, LatLonOsgb()), 0.0);
}

TEST(LatLon, GridLineSpacing)
{
    // A full circle is 2^32 units, so one degree is 2^32 / 360, about 11930465.
    const geo::Semidiff_t oneDegree(11930465);
    EXPECT_NEAR(geo::LatLonDegrees().GridLineDegrees(oneDegree), 1.0, 1e-9);
    // A thousandth of a degree is 0.06 minutes, which snaps to a step of 0.05 minutes, or 1/1200
    // degree.
    EXPECT_NEAR(geo::LatLonDegMins().GridLineDegrees(geo::Semidiff_t(11930465 / 1000)), 1.0 / 1200,
                1e-12);
    EXPECT_EQ(geo::LatLonDMS().GridLineDegrees(geo::Semidiff_t(0)), 0.0);
}

TEST(LatLon, GridLinesOverABox)
{
    const auto& grid = geo::LatLonDegrees();
    const geo::Semidiff_t oneDegree(11930465);

    // The box takes its north-east corner first, then its south-west one. Meridians come before
    // parallels in the result, and each line consists of two points.
    const geo::Box_t box(At(3.0, 12.5), At(0.0, 10.5));
    const auto lines = grid.GridLines(box, oneDegree, geo::WGS84());
    std::vector<std::wstring> labels;
    for (const auto& line : lines)
    {
        EXPECT_EQ(line.first.size(), 2u);
        labels.push_back(line.second);
    }
    // No latitude line on the north edge; the south edge may carry one.
    EXPECT_EQ(labels, (std::vector<std::wstring>{L"E11.00000", L"E12.00000", L"S0.00000",
                                                 L"N1.00000", L"N2.00000"}));

    // Across 180 degrees: the part from -180 to the east edge first, then the western part.
    const geo::Box_t across(At(1.5, -178.5), At(0.5, 177.5));
    labels.clear();
    for (const auto& line : grid.GridLines(across, oneDegree, geo::WGS84()))
        labels.push_back(line.second);
    EXPECT_EQ(labels, (std::vector<std::wstring>{L"W180.00000", L"W179.00000", L"E178.00000",
                                                 L"E179.00000", L"N1.00000"}));

    // A spacing of zero must give an empty result, since a step of zero would never reach the far
    // edge.
    EXPECT_TRUE(grid.GridLines(box, geo::Semidiff_t(0), geo::WGS84()).empty());
    EXPECT_TRUE(grid.SupportsGridLines());
}

// Overrides only what a grid must supply, so that the calls below reach the base class versions of
// the rest.
class NoLinesGrid_t : public geo::Grid_t
{
public:
    geo::DescriptorWithAlt_t PosToDesc(const geo::Position_t&, const glo::Optional_t<double>&,
                                       const geo::Datum_t&) const override
    {
        return {};
    }
    geo::PositionWithAlt_t DescToPos(const geo::PosDescriptor_t&, const glo::Optional_t<double>&,
                                     const geo::Datum_t&) const override
    {
        return {};
    }
    geo::Grids_t GridType() const override { return geo::eUserGrid; }
    double Convergence(const geo::Position_t&, const geo::Datum_t&) const override { return 0.0; }
};

TEST(GridDeathTest, UnsupportedOperationsHalt)
{
    const NoLinesGrid_t grid;
    EXPECT_FALSE(grid.SupportsGridLines());
    // The statement runs in a child process, so the halt does not end the test run. The empty
    // pattern accepts any error output.
    EXPECT_DEATH(grid.GridLines(geo::Box_t(), geo::Semidiff_t(1), geo::WGS84()), "");
    EXPECT_DEATH(grid.PosToLatDesc(geo::Position_t(), geo::WGS84()), "");
    EXPECT_DEATH(grid.PosToLonDesc(geo::Position_t(), geo::WGS84()), "");
}
} // namespace
