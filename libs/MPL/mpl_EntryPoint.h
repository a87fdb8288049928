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

// "<number> <street>[ <rest>]" as "<street> <number>[ <rest>]", the lengths in characters.
// The result has the text's length; lengths that do not fit the text are cut to it, and an
// empty number or street leaves the text as it is.
std::string NumberAfterStreet(const std::string& text, std::size_t numberLength,
                              std::size_t streetLength);
} // namespace mpl
