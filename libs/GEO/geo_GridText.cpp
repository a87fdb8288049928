/*
 * Carries the text and number steps that the projected grids share. The readers each take the next
 * items from the caller's stream, so the order of calls must match the order of the text, and they
 * report bad input through TextError, which does not return. WholeMetres and the digit writers
 * serve the way out to text. PositionFromDatum ends the way in, from radians in a datum to a WGS
 * 84 position.
 */
#include "GEO/geo_GridText.h"

#include "GLO/glo_Exception.h"
#include "WIN/win_ResourceString.h"

#include <cmath>
#include <iomanip>
#include <sstream>

namespace geo
{
void TextError(const wchar_t* message, const char* file, std::uint16_t line)
{
    throw glo::InvalidInput_t(win::ResourceId_t(message, L"GEO"), file, line);
}

void TextError(const wchar_t* message, const std::wstring& value, const char* file,
               std::uint16_t line)
{
    const win::WResourceString_t text(win::ResourceId_t(message, L"GEO"), file, line);
    throw glo::InvalidInput_t(text.Replace(value, file, line), file, line);
}

std::wstring ReadZoneWord(std::wistream& text, std::size_t length, const wchar_t* lengthMessage)
{
    std::wstring zone;
    // Extraction skips leading blanks and stops at the next one: "31U 500000" yields "31U" and
    // leaves the number for ReadMetres.
    if (!(text >> zone))
        TextError(L"Invalid or missing zone.", __FILE__, __LINE__);
    if (zone.size() != length)
        TextError(lengthMessage, __FILE__, __LINE__);
    return zone;
}

double ReadMetres(std::wistream& text, const wchar_t* missing, const wchar_t* negative)
{
    double metres = 0.0;
    if (!(text >> metres))
        TextError(missing, __FILE__, __LINE__);
    if (metres < 0.0)
        TextError(negative, __FILE__, __LINE__);
    return metres;
}

void ReadEastingNorthing(std::wistream& text, double& easting, double& northing)
{
    easting = ReadMetres(text, L"Invalid or missing easting.", L"The easting must be positive.");
    northing = ReadMetres(text, L"Invalid or missing northing.", L"The northing must be positive.");
}

void ReadNorthingEasting(std::wistream& text, double& northing, double& easting)
{
    northing = ReadMetres(text, L"Invalid or missing northing.", L"The northing must be positive.");
    easting = ReadMetres(text, L"Invalid or missing easting.", L"The easting must be positive.");
}

unsigned int WholeMetres(double metres, double limit)
{
    // Written as a negated range test because every comparison with NaN is false, so NaN is
    // refused too.
    if (!(metres >= 0.0 && metres < limit))
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    // The cast drops the fraction: 12.5 becomes 13 and 12.4 becomes 12. Under the default limit
    // the sum still fits 32 bits.
    return static_cast<unsigned int>(metres + 0.5);
}

double Finite(double value)
{
    if (!std::isfinite(value))
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    return value;
}

std::wstring FiveDigits(unsigned int metres)
{
    std::wostringstream text;
    // The width pads but never cuts: 42 gives "00042", and 123456 keeps its six digits.
    text << std::setfill(L'0') << std::setw(5) << metres;
    return text.str();
}

std::wstring PlainDigits(unsigned int metres)
{
    return std::to_wstring(metres);
}

PositionWithAlt_t PositionFromDatum(FloatPosition_t radians,
                                    const glo::Optional_t<double>& altitude, const Datum_t& datum)
{
    if (!std::isfinite(radians.lat) || !std::isfinite(radians.lon))
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    // The conversion changes its arguments, so it gets a copy and the caller's altitude stays as
    // it was.
    glo::Optional_t<double> converted(altitude);
    datum.ConvertToWGS84(radians, converted);
    return PositionWithAlt_t(radians.RadToSemi(), converted);
}
} // namespace geo
