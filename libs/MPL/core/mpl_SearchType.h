#pragma once
// The mode word of a spell-find search, passed to the map engine as given: its low two bits
// choose how the typed text places the search (3: entries that start with the text).

#include <cstdint>

namespace mpl
{
using SearchType_t = std::uint32_t;

inline constexpr SearchType_t gcSearchModeMask = 0x3;
inline constexpr SearchType_t gcSearchPrefix = 0x3;
} // namespace mpl
