#pragma once
// Waypoint symbol numbers: 0 to 253 are built in, 500 to 563 the user's custom symbols.

#include <cstdint>

namespace odb
{
using Symbol_t = std::int32_t;

// "Flag, Blue", the symbol of a new waypoint.
inline constexpr Symbol_t gcDefaultSymbol = 141;

constexpr bool IsValidSymbol(Symbol_t symbol)
{
    return (symbol >= 0 && symbol <= 253) || (symbol >= 500 && symbol <= 563);
}
} // namespace odb
