/*
 * Turns positions into military grid text and back, and draws and labels the grid's lines.
 * PosToDesc moves the position to the datum, projects it and then names the 100 km square;
 * DescToPos runs the other way, rebuilding the full easting and northing from the letters before
 * it unprojects and leaves the datum. In the caps both go through mUps with letters counted from
 * the pole; elsewhere they use the inherited UTM projection, with row letters that repeat every
 * 2000 km. Writing, reading and line labels all take the row shift from GridAdjustment, so they
 * must keep using it together.
 */
#include "GEO/geo_Mgrs.h"

#include "GEO/geo_GridText.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_CharClass.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <sstream>

namespace geo
{
namespace
{
constexpr int scSquare = 100000;
// The same 100 km as a double, so that floor and ceil in AddGridLines see the fraction; integer
// division would round squares west of the centre toward zero.
constexpr double scSquareMetres = 100000.0;
// Both the easting and the northing of the pole, from which the polar columns and rows are
// counted.
constexpr int scPolarOrigin = 2000000;
// Radians per degree as the polar test writes it.
constexpr double scRadiansPerDegree = 0.017453292519943278;

// Takes a wint_t so that the result of peek(), end of text included, can be passed unconverted.
bool IsPolar(std::wint_t letter)
{
    return letter == L'A' || letter == L'B' || letter == L'Y' || letter == L'Z';
}

bool IsLetter(wchar_t c)
{
    return glo::IsAlpha(c, win::gcEncodingUtf8);
}

// Exact comparison of both doubles: a spheroid counts as the same only if its constants are
// identical, not merely close.
bool SameSpheroid(const Spheroid_t& a, const Spheroid_t& b)
{
    return a.a == b.a && a.f == b.f;
}
} // namespace

unsigned int Mgrs_t::GridAdjustment(const Datum_t& datum, unsigned int zone) const
{
    // The NAD27 datums are recognised by their ids, the other shifted ones by their spheroid. Zone
    // 10 on a NAD27 datum gives 5 + 10 = 15.
    const bool nad27 = datum.Id() >= 69 && datum.Id() <= 79;
    const Spheroid_t& spheroid = datum.Spheroid();
    const bool shifted = nad27 || SameSpheroid(spheroid, gcClarke1880) ||
                         SameSpheroid(spheroid, gcBessel1841) ||
                         SameSpheroid(spheroid, gcBessel1841Namibia);
    return (zone % 2 == 0 ? 5 : 0) + (shifted ? 10 : 0);
}

DescriptorWithAlt_t Mgrs_t::PosToDesc(const Position_t& position,
                                      const glo::Optional_t<double>& altitude,
                                      const Datum_t& datum) const
{
    // PositionInDatum works on this copy, and the result carries it in place of the caller's const
    // altitude.
    glo::Optional_t<double> converted(altitude);
    const FloatPosition_t radians = PositionInDatum(position, converted, datum);
    wchar_t letter = 0;
    unsigned int easting = 0;
    unsigned int northing = 0;
    std::wstring text;
    // Both limits belong to the caps: exactly 84 north or 80 south is written in the polar form.
    if (radians.lat >= 84.0 * scRadiansPerDegree || radians.lat <= -80.0 * scRadiansPerDegree)
    {
        mUps.FromLatLon(radians, letter, easting, northing);
        // Row A starts at northing 800000 in the south and 1300000 in the north.
        const wchar_t row = GridLetter(northing / scSquare - (letter <= L'B' ? 7 : 12));
        // The cast comes before the subtraction because easting is unsigned and would wrap west of
        // the pole. Easting 1900000 gives -100000, then 1700000 after the wrap, which is index 17,
        // Z; easting 2000000 gives index 0, A.
        int k = static_cast<int>(easting - easting % scSquare) - scPolarOrigin;
        if (k < 0)
            k += 18 * scSquare;
        const auto column = static_cast<std::size_t>(k / scSquare);
        // Guards the lookup below against an easting more than 18 columns from the pole.
        if (column >= mcColLetters.size())
            glo::Assert_t(__FILE__, __LINE__);
        text = std::wstring(1, letter) + mcColLetters[column] + row;
    }
    else
    {
        unsigned int zone = 0;
        FromLatLon(radians, datum.Spheroid(), letter, zone, easting, northing);
        // Column letters run through three sets of 8, one per zone in turn. Easting 578815 in zone
        // 10 gives 5 + 9 % 3 * 8 = 5, the letter E; in zone 11 it would be 5 + 8 = 13, N.
        const wchar_t column = GridLetter(easting / scSquare + (zone - 1) % 3 * 8);
        // Rows repeat after 20 letters. Northing 4983437 in zone 10 on an unshifted datum gives (5
        // + 49) % 20 + 1 = 15, the letter Q.
        const wchar_t row =
            GridLetter((GridAdjustment(datum, zone) + northing / scSquare) % 20 + 1);
        text = std::to_wstring(zone) + letter + column + row;
    }
    // Only the remainders within the square are written; the letters carry the hundreds of
    // kilometres.
    return {
        PosDescriptor_t(text + FiveDigits(easting % scSquare) + FiveDigits(northing % scSquare)),
        converted};
}

PositionWithAlt_t Mgrs_t::DescToPos(const PosDescriptor_t& text,
                                    const glo::Optional_t<double>& altitude,
                                    const Datum_t& datum) const
{
    std::wistringstream in(text.Text());
    int zone = 0;
    in >> std::ws;
    // A polar reference may come without a zone number.
    if (!IsPolar(in.peek()))
    {
        if (!(in >> zone))
            TextError(L"Invalid or missing zone number.", __FILE__, __LINE__);
        in >> std::ws;
        // Zone 0 passes only before a polar letter. The UTM branch below relies on this: a text
        // without a number, or with 0, can't reach it.
        if (zone < 0 || zone > 60 || (zone == 0 && !IsPolar(in.peek())))
            TextError(L"The zone number must be from 1 to 60.", __FILE__, __LINE__);
    }
    wchar_t letter = 0;
    if (!(in >> letter))
        TextError(L"Invalid or missing zone letter.", __FILE__, __LINE__);
    if (!IsLetter(letter))
        TextError(L"The zone must be a letter.", __FILE__, __LINE__);
    wchar_t column = 0;
    wchar_t row = 0;
    // Formatted extraction skips white space, so "10T EQ" reads like "10TEQ".
    if (!(in >> column >> row))
        TextError(L"Invalid or missing subzone.", __FILE__, __LINE__);
    if (!IsLetter(column) || !IsLetter(row))
        TextError(L"The subzone must be 2 letters.", __FILE__, __LINE__);
    // Text that ends here is the square's south-west corner.
    std::wstring digits;
    in >> digits;
    // The digits are split in the middle, so an odd count would leave no telling where the
    // northing starts. No digits at all is even and gives 0 for both.
    if (digits.size() % 2 != 0)
        TextError(L"The easting and northing must have same number of digits", __FILE__, __LINE__);
    const double e = StringToDouble(digits.substr(0, digits.size() / 2));
    const double n = StringToDouble(digits.substr(digits.size() / 2));

    // Only the bands C to X and the polar letters (the whole alphabet) name a zone.
    const int band = static_cast<int>(GridIndex(letter));
    FloatPosition_t radians;
    if (IsPolar(letter))
    {
        const int k = static_cast<int>(ColIndex(column));
        const bool east = letter == L'B' || letter == L'Z';
        // Undoes the column wrap of PosToDesc. East of the pole columns count up from A at
        // 2000000; west of it they count down from Z, whose square starts at 1900000. The same
        // column letter can occur on both sides, so the zone letter decides.
        const double easting =
            east ? e + k * scSquare + scPolarOrigin
                 : e - scSquare + (k - static_cast<int>(ColIndex(L'Z'))) * scSquare + scPolarOrigin;
        // Rows count from H in the north and N in the south, both at northing 2000000.
        const int reference = static_cast<int>(GridIndex(letter >= L'Y' ? L'H' : L'N'));
        const double northing =
            n + (static_cast<int>(GridIndex(row)) - reference) * scSquare + scPolarOrigin;
        radians = mUps.ToLatLon(letter, easting, northing);
    }
    else
    {
        // The band's southern edge in 100 km, roughly. The estimate lies up to 11 km north of
        // the true edge of bands W and X, whose southernmost squares would be read 2000 km
        // away; one row of slack keeps them, and no band spans 19 rows.
        int base = static_cast<int>((band - static_cast<int>(GridIndex(L'N'))) * 8.8956) - 1;
        // Southern northings count up to 10000000 at the equator. The cast rounds negative values
        // toward zero, so 99 is added, not 100: band M gives -8.8956, then -8 - 1 + 99 = 90, still
        // south of its edge near row 91.
        if (letter < L'N')
            base += 99;
        // The row letter fixes the row only modulo 20, so r starts below the band and climbs by 20
        // until it reaches base. For 10TEQ base is 44 - 1 = 43; r starts at 43 - 3 + 14 - 5 - 20 =
        // 29 and stops at 49, a northing of 4900000 plus the digits.
        int r = base - base % 20 + static_cast<int>(GridIndex(row)) -
                static_cast<int>(GridAdjustment(datum, static_cast<unsigned int>(zone))) - 20;
        do
            r += 20;
        while (r < base);
        // The remainder drops the zone's letter set: E has index 4 and gives 500000, as N with
        // index 12 does in zone 11.
        const double easting = e + (GridIndex(column) % 8 + 1) * scSquare;
        const double northing = n + static_cast<double>(r) * scSquare;
        radians = ToLatLon(datum.Spheroid(), letter, zone, easting, northing);
    }
    return PositionFromDatum(radians, altitude, datum);
}

double Mgrs_t::Convergence(const Position_t& position, const Datum_t& datum) const
{
    // Tested on the latitude as given, before any change of datum.
    const double lat = position.Lat().Value() / gcSemicirclesPerDegree;
    if (lat > mcMinLat && lat < mcMaxLat)
        return mUtm.Convergence(position, datum);
    return mUps.Convergence(position, datum);
}

GridLines_t Mgrs_t::GridLines(const Box_t& box, const Semidiff_t& extent,
                              const Datum_t& datum) const
{
    GridLines_t lines;
    // This is the inherited overload for a whole box; the override below handles a single zone and
    // band.
    AddGridLines(CalculateSpacing(extent), box, datum, lines);
    return lines;
}

void Mgrs_t::AddGridLines(wchar_t letter, unsigned int zone, unsigned int spacing, int minEasting,
                          int maxEasting, int minNorthing, int maxNorthing, const Box_t& cell,
                          const Datum_t& datum, GridLines_t& lines) const
{
    const int step = static_cast<int>(spacing);
    const int centre = static_cast<int>(mcFalseEasting);
    // Columns are counted from the false easting, so they are negative west of the central
    // meridian.
    const auto firstColumn = static_cast<int>(std::floor((minEasting - centre) / scSquareMetres));
    // The last column is the one that starts before maxEasting: a limit 100000 east of the centre
    // gives 1 - 1 = 0, so no square is opened on the limit itself.
    const auto lastColumn = static_cast<int>(std::ceil((maxEasting - centre) / scSquareMetres)) - 1;
    const auto firstRow = static_cast<int>(std::floor(minNorthing / scSquareMetres));
    const auto lastRow = static_cast<int>(std::ceil(maxNorthing / scSquareMetres));
    const unsigned int adjustment = GridAdjustment(datum, zone);
    const std::wstring zoneText = std::to_wstring(zone) + letter + L" ";

    for (int i = firstRow; i <= lastRow; ++i)
    {
        const int fromNorthing = std::max(i * scSquare, minNorthing);
        const int toNorthing = std::min(maxNorthing, i * scSquare + scSquare);
        for (int j = firstColumn; j <= lastColumn; ++j)
        {
            // Column 0 starts at the false easting of 500000, hence the 5, which makes the letters
            // agree with those of PosToDesc.
            const std::wstring square =
                zoneText +
                GridLetter(
                    static_cast<unsigned int>(j + static_cast<int>((zone - 1) % 3 * 8) + 5)) +
                GridLetter((static_cast<unsigned int>(i) + adjustment) % 20 + 1) + L" ";
            const int fromEasting = std::max(centre + j * scSquare, minEasting);
            const int toEasting = std::min(maxEasting, centre + j * scSquare + scSquare);
            for (int e = fromEasting + (centre - fromEasting) % step; e < toEasting; e += step)
                AddEastingLine(letter, zone, static_cast<unsigned int>(e),
                               static_cast<unsigned int>(fromNorthing),
                               static_cast<unsigned int>(toNorthing),
                               square + std::to_wstring(e % scSquare), cell, datum, lines);
            // For a start above 0 this is the first multiple of step at or after it: with step
            // 1000, 4983437 gives 4984000 and 4984000 stays. The end is exclusive, so a line on
            // the edge shared by two squares is left to the upper one.
            for (int n = fromNorthing + step - (fromNorthing - 1) % step - 1; n < toNorthing;
                 n += step)
                AddNorthingLine(letter, zone, static_cast<unsigned int>(n),
                                static_cast<unsigned int>(fromEasting),
                                static_cast<unsigned int>(toEasting),
                                square + std::to_wstring(n % scSquare), cell, datum, lines);
        }
    }
}

double Mgrs_t::StringToDouble(const std::wstring& digits) const
{
    // A digit's place sets its weight whatever the count: "788" is 70000 + 8000 + 800 = 78800.
    double metres = 0.0;
    double unit = 10000.0;
    for (const wchar_t c : digits)
    {
        if (c < L'0' || c > L'9')
            TextError(L"The easting and northing must be numeric values.", __FILE__, __LINE__);
        metres += (c - L'0') * unit;
        unit /= 10.0;
    }
    return metres;
}

unsigned int Mgrs_t::ColIndex(wchar_t letter) const
{
    // Letters missing from mcColLetters, such as D or E, are refused, so the index is 0 to 17.
    const auto index = mcColLetters.find(letter);
    if (index == std::wstring::npos)
        TextError(L"%1$@ is not a valid column letter.", std::wstring(1, letter), __FILE__,
                  __LINE__);
    return static_cast<unsigned int>(index);
}
} // namespace geo
