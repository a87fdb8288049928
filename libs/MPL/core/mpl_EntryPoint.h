#pragma once
// The details of a point of interest that the map library hands out: its entry points (where
// the point is entered from the road network), and the street address reordered for maps
// that write the house number after the street.

#include "GEO/geo_Position.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace mpl
{
struct EntryPoint_t
{
    geo::Position_t position;
    // The 22-bit reference value; 0 when the map gives none.
    std::uint32_t reference = 0;
    bool flag = false;
    // 0 to 3.
    std::uint8_t referenceKind = 0;
};

// "<number> <street>[ <rest>]" as "<street> <number>[ <rest>]", the lengths in characters;
// the rest (at most suffixLength characters) is kept only when suffixLength is not 0. The new
// text is written over the old one from its start, so the result has the text's length and
// keeps whatever of the old text lies past the new one. Lengths that do not fit the text are
// cut to it, and an empty number or street leaves the text as it is. Map text and system
// (wide) text alike.
std::string NumberAfterStreet(const std::string& text, std::size_t numberLength,
                              std::size_t suffixLength, std::size_t streetLength);
std::wstring NumberAfterStreet(const std::wstring& text, std::size_t numberLength,
                               std::size_t suffixLength, std::size_t streetLength);

// The engine's system text in a buffer of `size` bytes: wide characters up to a wide NUL or
// the buffer's end.
std::wstring SystemText(const char* buffer, std::size_t size);
// Writes the text's wide characters over the buffer from its start, as many as fit.
void PutSystemText(const std::wstring& text, char* buffer, std::size_t size);
} // namespace mpl
