#pragma once
// The country/state/city restriction of a directory search: seven words, the low byte of the
// first the kind, the others its record numbers. All zeros: no restriction. Kinds: 1 a city
// (its record in word 1), 3 a state (word 1), 4 a country (word 2).

#include <array>
#include <cstdint>

namespace mpl
{
struct CscFilterInfo_t
{
    static constexpr std::uint8_t gcNone = 0;
    static constexpr std::uint8_t gcCity = 1;
    static constexpr std::uint8_t gcStateNumber = 3;
    static constexpr std::uint8_t gcCountryNumber = 4;

    std::uint8_t Kind() const { return static_cast<std::uint8_t>(words[0] & 0xFF); }

    std::array<std::uint32_t, 7> words{};
};
} // namespace mpl
