/*
 * Prints, parses and draws latitude/longitude in a chosen datum, while positions themselves are
 * kept on WGS 84. LatLon_t holds the common flow and calls LatToAscii, LonToAscii and
 * GridLineDegrees, which the three derived classes supply for their notation. Reading takes one of
 * two routes, signed numbers or hemisphere letters; in the second, ExtractLatOrLon runs twice on
 * the same string and shortens it each time. Range checks apply to the degrees as typed, before
 * the datum conversion. Bad text ends in Fail, which throws.
 */
#include "GEO/geo_LatLon.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_Text.h"
#include "WIN/win_ResourceString.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <sstream>

namespace geo
{
namespace
{
// Upper case only. In "n45 e10" no letter is recognised, so the text goes the signed route and
// StrToDeg refuses it.
const std::wstring scCardinals = L"NSEW";
const std::wstring scDigits = L"0123456789";

// Callers pass their own __LINE__ so that the exception points at the check that failed. The
// message text doubles as the resource id.
[[noreturn]] void Fail(const wchar_t* message, std::uint16_t line)
{
    throw glo::InvalidInput_t(win::ResourceId_t(message, L"GEO"), __FILE__, line);
}

// Degrees to semicircles, wrapping by a full turn.
Semicircle_t DegreesToSemicircle(double degrees)
{
    // The detour through 64 and then 32 unsigned bits makes the wrap well defined: 180 degrees
    // rounds to 2147483648, which becomes -2147483648, the same meridian as -180.
    return Semicircle_t(static_cast<std::int32_t>(
        static_cast<std::uint32_t>(std::llround(degrees * gcSemicirclesPerDegree))));
}

double SemicircleToDegrees(const Semicircle_t& angle)
{
    return angle.Value() / gcSemicirclesPerDegree;
}

// A point given in the datum, stored on WGS 84.
Position_t ToWGS84(const Semicircle_t& lat, const Semicircle_t& lon, const Datum_t& datum)
{
    FloatPosition_t radians{lat.Value() / gcSemicirclesPerRadian,
                            lon.Value() / gcSemicirclesPerRadian};
    glo::Optional_t<double> height;
    datum.ConvertToWGS84(radians, height);
    return radians.RadToSemi();
}

Polyline_t Line(const Position_t& a, const Position_t& b)
{
    Polyline_t line;
    line.push_back(a);
    line.push_back(b);
    return line;
}

std::wstring DegreesText(double value)
{
    std::wostringstream out;
    // The sign is dropped here because Cardinal expresses it as a letter.
    out << std::fixed << std::setprecision(5) << std::fabs(value);
    return out.str();
}

std::wstring DegMinsText(double value)
{
    // Adds half of the last printed digit, 0.0005 minutes, and then only rounds down. Rounding
    // before the split lets a carry reach the degrees: 9.999995 prints as "10 00.000" and never as
    // "9 60.000".
    const double x = std::fabs(value) + 1.0 / 120000.0;
    const double d = std::floor(x);
    const double minutes = std::floor((x - d) * 60.0 * 1000.0) / 1000.0;
    std::wostringstream out;
    out << std::fixed << std::setprecision(0) << d << L' ' << std::setprecision(3) << std::setw(6)
        << std::setfill(L'0') << minutes;
    return out.str();
}

std::wstring DMSText(double value)
{
    // The same technique with 0.05 seconds, half of the last printed digit: 12.5 gives "12 30
    // 00.0".
    const double x = std::fabs(value) + 1.0 / 72000.0;
    const double d = std::floor(x);
    const double m = std::floor((x - d) * 60.0);
    const double seconds = std::floor(((x - d) * 60.0 - m) * 60.0 * 10.0) / 10.0;
    std::wostringstream out;
    // The width applies to one output only and is set again for the seconds, while the fill
    // character stays, so 7.5 seconds print as "07.5".
    out << std::fixed << std::setprecision(0) << d << L' ' << std::setw(2) << std::setfill(L'0')
        << m << L' ' << std::setprecision(1) << std::setw(4) << seconds;
    return out.str();
}
} // namespace

DescriptorWithAlt_t LatLon_t::PosToDesc(const Position_t& position,
                                        const glo::Optional_t<double>& altitude,
                                        const Datum_t& datum) const
{
    glo::Optional_t<double> converted(altitude);
    const FloatPosition_t radians = PositionInDatum(position, converted, datum);
    return {PosDescriptor_t(LatToAscii(radians.lat * gcDegreesPerRadian) + L" " +
                            LonToAscii(radians.lon * gcDegreesPerRadian)),
            converted};
}

std::wstring LatLon_t::PosToLatDesc(const Position_t& position, const Datum_t& datum) const
{
    glo::Optional_t<double> altitude;
    return LatToAscii(PositionInDatum(position, altitude, datum).lat * gcDegreesPerRadian);
}

std::wstring LatLon_t::PosToLonDesc(const Position_t& position, const Datum_t& datum) const
{
    glo::Optional_t<double> altitude;
    return LonToAscii(PositionInDatum(position, altitude, datum).lon * gcDegreesPerRadian);
}

PositionWithAlt_t LatLon_t::DescToPos(const PosDescriptor_t& text,
                                      const glo::Optional_t<double>& altitude,
                                      const Datum_t& datum) const
{
    std::wstring rest = glo::TrimWhiteSpace(text.Text());
    FloatPosition_t degrees;
    // One letter anywhere is enough to choose the lettered route; signed numbers are accepted only
    // when there is none.
    if (rest.find_first_of(scCardinals) == std::wstring::npos)
        ExtractSignedLatAndLon(rest, degrees);
    else
    {
        bool firstIsLatitude = false;
        double first = 0.0;
        ExtractLatOrLon(rest, firstIsLatitude, first);
        // Names the coordinate that the first one was not. It serves both when nothing follows
        // ("N45") and when the second is of the same kind ("N45 S10").
        const wchar_t* missing = firstIsLatitude ? L"Missing longitude." : L"Missing latitude.";
        if (rest.empty())
            Fail(missing, __LINE__);
        bool secondIsLatitude = false;
        double second = 0.0;
        ExtractLatOrLon(rest, secondIsLatitude, second);
        if (!rest.empty())
            Fail(L"Unrecognized input at end.", __LINE__);
        if (secondIsLatitude == firstIsLatitude)
            Fail(missing, __LINE__);
        // Letters decide which value is which, so "E10 N45" and "N45 E10" give the same position.
        degrees.lat = firstIsLatitude ? first : second;
        degrees.lon = firstIsLatitude ? second : first;
    }
    // Written as a negated range so that a NaN would be refused too; both limits themselves are
    // accepted.
    if (!(degrees.lon >= -180.0 && degrees.lon <= 180.0))
        Fail(L"Longitude out of range.", __LINE__);
    if (!(degrees.lat >= -90.0 && degrees.lat <= 90.0))
        Fail(L"Latitude out of range.", __LINE__);

    FloatPosition_t radians{degrees.lat / gcDegreesPerRadian, degrees.lon / gcDegreesPerRadian};
    glo::Optional_t<double> converted(altitude);
    datum.ConvertToWGS84(radians, converted);
    return PositionWithAlt_t(radians.RadToSemi(), converted);
}

double LatLon_t::StrToDeg(const std::wstring& text, bool allowMinus)
{
    if (text.empty())
        Fail(L"Missing lat or lon.", __LINE__);
    // In lettered text the hemisphere carries the sign, so a minus there, as in "N-45", is an
    // error.
    const std::wstring allowed = allowMinus ? scDigits + L"-" : scDigits;
    const std::wstring degreeSign =
        win::WResourceString_t(win::ResourceId_t(L"°", L"GEO"), __FILE__, __LINE__).Str();

    std::wistringstream words(text);
    std::wstring word;
    double sum = 0.0;
    // The divisor for the current word: 1 for degrees, 60 for minutes, 3600 for seconds. "12 30
    // 36" adds up to 12 + 0.5 + 0.01 = 12.51.
    double unit = 1.0;
    bool last = false;
    for (int k = 0; words >> word; ++k)
    {
        // A decimal fraction closes the number, so "12.5 30" is refused, as is a fourth word.
        if (last || k == 3)
            Fail(L"Unrecognized input at end.", __LINE__);
        // The degree sign is accepted only within the first word, as in "45° 30"; standing alone
        // as a later word it fails the character check below.
        if (k == 0 && !degreeSign.empty())
        {
            const auto sign = word.find(degreeSign);
            if (sign != std::wstring::npos)
                word.erase(sign, degreeSign.size());
        }
        const auto mark = word.find_first_not_of(allowed);
        if (mark != std::wstring::npos)
        {
            if (word[mark] != L'.' && word[mark] != L',')
                Fail(L"Invalid lat or lon.", __LINE__);
            // Only one decimal mark is allowed per word, so "1.2.3" fails here.
            if (word.find_first_not_of(allowed, mark + 1) != std::wstring::npos)
                Fail(L"Invalid lat or lon.", __LINE__);
            // A comma becomes a point, so both spellings reach the stream in the same form.
            word[mark] = L'.';
            last = true;
        }
        std::wistringstream number(word);
        double value = 0.0;
        // Catches words that pass the character check but hold no number, such as a lone "." or a
        // degree sign with nothing before it.
        if (!(number >> value) || !std::isfinite(value))
            Fail(L"Invalid lat or lon.", __LINE__);
        sum += value / unit;
        unit *= 60.0;
    }
    return sum;
}

void LatLon_t::ExtractSignedLatAndLon(std::wstring& text, FloatPosition_t& degrees)
{
    if (text.empty())
        Fail(L"Missing lat or lon.", __LINE__);
    const auto pieces = glo::StrTokenize(text, L" ");
    // Blanks separate the two coordinates here, so each must be a single word of decimal degrees;
    // minutes and seconds need the lettered form.
    if (pieces.size() != 2)
        Fail(L"Missing lat or lon.", __LINE__);
    degrees.lat = StrToDeg(pieces[0], true);
    degrees.lon = StrToDeg(pieces[1], true);
    text.clear();
}

void LatLon_t::ExtractLatOrLon(std::wstring& text, bool& isLatitude, double& degrees)
{
    if (text.empty())
        Fail(L"Missing N, S, E or W.", __LINE__);
    if (text.find_first_of(scCardinals) != 0)
    {
        // Rewrites the whole text at once, so when two trailing letters were given, the next call
        // already finds its letter in front.
        TrailingToLeadingCardinals(text);
        if (text.find_first_of(scCardinals) == std::wstring::npos)
            Fail(L"Missing N, S, E or W.", __LINE__);
    }
    const auto start = text.find_first_not_of(L' ');
    const wchar_t letter = text[start];
    isLatitude = letter == L'N' || letter == L'S';
    const bool positive = letter == L'N' || letter == L'E';
    const auto next = text.find_first_of(scCardinals, start + 1);
    const std::wstring number =
        text.substr(start + 1, next == std::wstring::npos ? std::wstring::npos : next - start - 1);
    degrees = StrToDeg(number, false);
    if (!positive)
        degrees = -degrees;
    // Leaves the text starting at the next letter, or empty if there is none, which is what
    // DescToPos tests between and after its two calls.
    text = next == std::wstring::npos ? std::wstring() : text.substr(next);
}

void LatLon_t::TrailingToLeadingCardinals(std::wstring& text)
{
    const auto first = text.find_first_of(scCardinals);
    const auto last = text.find_last_of(scCardinals);
    if (first == std::wstring::npos || first == last)
        return;
    // Moves each of the two letters in front of its number: "45N 10E" becomes "N45 E 10". The
    // extra blank is harmless because StrToDeg splits on white space.
    text = text.substr(first, 1) + text.substr(0, first) + L" " + text.substr(last, 1) +
           text.substr(first + 1, last - first - 1);
}

GridLines_t LatLon_t::GridLines(const Box_t& box, const Semidiff_t& extent,
                                const Datum_t& datum) const
{
    GridLines_t lines;
    const double step = GridLineDegrees(extent);
    if (!(step > 0.0))
        return lines;
    const auto stepSemi = static_cast<std::uint32_t>(std::llround(step * gcSemicirclesPerDegree));
    // A step that rounds to 0 semicircles would never advance the loops below.
    if (stepSemi == 0)
        return lines;

    const auto longitudePass = [&](const Semicircle_t& west, const Semicircle_t& east)
    {
        // Starts at the first multiple of the step at or east of the west edge: with a step of
        // 0.001, 10.0004 leads to 10.001. Lines therefore stay in place when the box moves.
        Semicircle_t lon = DegreesToSemicircle(std::ceil(SemicircleToDegrees(west) / step) * step);
        const std::uint32_t span = (east - west).Value();
        std::uint64_t stepped = 0;
        // Offsets from the west edge are compared unsigned, so the test also works where lon wraps
        // past 180 degrees. The 64-bit total is a second stop for spans so wide that a wrapped lon
        // would still appear inside.
        while ((lon - west).Value() <= span && stepped < box.Width().Value())
        {
            const Position_t top = ToWGS84(box.North(), lon, datum);
            // Each longitude line is labelled at its north end, and each latitude line further
            // down at its west end, with the text in the datum.
            lines.emplace_back(Line(top, ToWGS84(box.South(), lon, datum)),
                               PosToLonDesc(top, datum));
            // Added as unsigned because signed overflow is undefined; the result wraps to the
            // western side.
            lon = Semicircle_t(
                static_cast<std::int32_t>(static_cast<std::uint32_t>(lon.Value()) + stepSemi));
            stepped += stepSemi;
        }
    };
    if (box.East() >= box.West())
        longitudePass(box.West(), box.East());
    else
    {
        longitudePass(gcMinLon, box.East());
        longitudePass(box.West(), gcMaxLon);
    }

    // Kept in 64 bits so that adding the step near the top of the range cannot overflow before the
    // clamp.
    std::int64_t lat = std::llround(std::ceil(SemicircleToDegrees(box.South()) / step) * step *
                                    gcSemicirclesPerDegree);
    while (lat < box.North().Value())
    {
        const Semicircle_t latitude(static_cast<std::int32_t>(lat));
        const Position_t left = ToWGS84(latitude, box.West(), datum);
        lines.emplace_back(Line(left, ToWGS84(latitude, box.East(), datum)),
                           PosToLatDesc(left, datum));
        lat = std::clamp<std::int64_t>(lat + stepSemi, gcMinLat.Value(), gcMaxLat.Value());
    }
    return lines;
}

std::wstring LatLon_t::Cardinal(double degrees, bool isLatitude)
{
    if (isLatitude)
        return degrees > 0.0 ? L"N" : L"S";
    return degrees > 0.0 ? L"E" : L"W";
}

double LatLon_t::Spacing(const Semidiff_t& extent, double baseStep)
{
    const double a = extent.Value() / gcSemicirclesPerDegree;
    // For an extent of 0.0025 and a base of 0.001 the step is 0.002.
    if (a >= baseStep)
        return baseStep * std::floor(a / baseStep);
    // For an extent of 0.0003 the base 0.001 is halved to 0.0005 and then 0.00025. With an extent
    // of 0 the halving ends when the value underflows to 0, which GridLines takes as no lines.
    double step = baseStep;
    while (step > a)
        step /= 2.0;
    return step;
}

std::wstring LatLonDegrees_t::LatToAscii(const double& degrees) const
{
    return Cardinal(degrees, true) + DegreesText(degrees);
}

std::wstring LatLonDegrees_t::LonToAscii(const double& degrees) const
{
    return Cardinal(degrees, false) + DegreesText(degrees);
}

double LatLonDegrees_t::GridLineDegrees(const Semidiff_t& extent) const
{
    return Spacing(extent, 0.001);
}

std::wstring LatLonDegMins_t::LatToAscii(const double& degrees) const
{
    return Cardinal(degrees, true) + DegMinsText(degrees);
}

std::wstring LatLonDegMins_t::LonToAscii(const double& degrees) const
{
    return Cardinal(degrees, false) + DegMinsText(degrees);
}

double LatLonDegMins_t::GridLineDegrees(const Semidiff_t& extent) const
{
    // A tenth of a minute, so lines fall on round values of this notation.
    return Spacing(extent, 1.0 / 600.0);
}

std::wstring LatLonDMS_t::LatToAscii(const double& degrees) const
{
    return Cardinal(degrees, true) + DMSText(degrees);
}

std::wstring LatLonDMS_t::LonToAscii(const double& degrees) const
{
    return Cardinal(degrees, false) + DMSText(degrees);
}

double LatLonDMS_t::GridLineDegrees(const Semidiff_t& extent) const
{
    // Ten seconds of arc, for the same reason.
    return Spacing(extent, 1.0 / 360.0);
}

const LatLonDegrees_t& LatLonDegrees()
{
    // Created on the first call and kept until the program ends, so callers may hold on to the
    // reference; the two functions below work alike.
    static const LatLonDegrees_t theLatLonDegrees;
    return theLatLonDegrees;
}

const LatLonDegMins_t& LatLonDegMins()
{
    static const LatLonDegMins_t theLatLonDegMins;
    return theLatLonDegMins;
}

const LatLonDMS_t& LatLonDMS()
{
    static const LatLonDMS_t theLatLonDMS;
    return theLatLonDMS;
}
} // namespace geo
