#pragma once
// Pieces shared by the projected grids: their parse errors, the easting and northing of their
// text, and the road from a grid's latitude and longitude back to a stored WGS 84 position.

#include "GEO/geo_Datum.h"
#include "GEO/geo_PositionWithAlt.h"

#include <cstdint>
#include <istream>
#include <string>

namespace geo
{
// Throws glo::InvalidInput_t with the "GEO" message keyed by its English text.
[[noreturn]] void TextError(const wchar_t* message, const char* file, std::uint16_t line);
// The same with "%1$@" in the localized message replaced by the offending text.
[[noreturn]] void TextError(const wchar_t* message, const std::wstring& value, const char* file,
                            std::uint16_t line);

// Reads the easting, then the northing, as decimal numbers of at least 0 (the messages of the
// easting/northing grids).
void ReadEastingNorthing(std::wistream& text, double& easting, double& northing);

// A position in radians in the datum, stored on WGS 84 with the altitude converted alike.
// Throws glo::OutOfRange_t when a coordinate is not finite (a projection's series taken far
// beyond its range) or the latitude lies beyond 90 degrees.
PositionWithAlt_t PositionFromDatum(FloatPosition_t radians,
                                    const glo::Optional_t<double>& altitude, const Datum_t& datum);
} // namespace geo
