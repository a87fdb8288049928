#pragma once
// Pieces shared by the projected grids: their parse errors, the easting and northing of their
// text, and the road from a grid's latitude and longitude back to a stored WGS 84 position.

#include "GEO/geo_Datum.h"
#include "GEO/geo_Grid.h"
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

// Reads the zone as one word of the given length: "Invalid or missing zone." when there is no
// word, the length message when it has another length.
std::wstring ReadZoneWord(std::wistream& text, std::size_t length, const wchar_t* lengthMessage);
// Reads one decimal number of at least 0, with the message for a missing one and for one below
// 0.
double ReadMetres(std::wistream& text, const wchar_t* missing, const wchar_t* negative);
// Reads the easting, then the northing (the messages of the easting/northing grids).
void ReadEastingNorthing(std::wistream& text, double& easting, double& northing);
// The same in the other order.
void ReadNorthingEasting(std::wistream& text, double& northing, double& easting);

// Metres rounded half up to whole metres; throws glo::OutOfRange_t unless 0 <= metres < limit
// (NaN included). The default limit is what an unsigned field holds.
unsigned int WholeMetres(double metres, double limit = 4294967295.0);
// The value itself; throws glo::OutOfRange_t when it is not finite (an inverse projection
// taken far outside its area).
double Finite(double value);

// Whole metres in 5 digits with leading zeros.
std::wstring FiveDigits(unsigned int metres);

// Whole metres without padding.
std::wstring PlainDigits(unsigned int metres);

// The text of a grid of lettered squares: the square's letters, then the easting and northing
// written by the given function, 5 digits by default ("TQ 30000 80000"), from the grid's
// FromLatLon on the datum's spheroid.
template <class SquareGrid_t>
DescriptorWithAlt_t SquareText(const SquareGrid_t& grid, const Position_t& position,
                               const glo::Optional_t<double>& altitude, const Datum_t& datum,
                               std::wstring (*digits)(unsigned int) = FiveDigits)
{
    glo::Optional_t<double> converted(altitude);
    const FloatPosition_t radians = PositionInDatum(position, converted, datum);
    std::wstring zone;
    unsigned int easting = 0;
    unsigned int northing = 0;
    grid.FromLatLon(radians, datum.Spheroid(), zone, easting, northing);
    return {PosDescriptor_t(zone + L" " + digits(easting) + L" " + digits(northing)), converted};
}

// A position in radians in the datum, stored on WGS 84 with the altitude converted alike.
// Throws glo::OutOfRange_t when a coordinate is not finite (a projection's series taken far
// beyond its range) or the latitude lies beyond 90 degrees.
PositionWithAlt_t PositionFromDatum(FloatPosition_t radians,
                                    const glo::Optional_t<double>& altitude, const Datum_t& datum);
} // namespace geo
