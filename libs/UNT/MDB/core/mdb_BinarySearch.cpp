/*
 * Finds the lowest set bit without a loop, by a multiplication and a table filled at compile time.
 */
#include "UNT/MDB/core/mdb_BinarySearch.h"

#include <array>
#include <cstddef>

namespace
{
constexpr std::uint32_t gcBsfMultiplier = 0x450FBAF;

// The top 6 bits of 2^k * multiplier give k; every other entry is 32.
constexpr std::array<std::uint8_t, 64> BsfTable()
{
    std::array<std::uint8_t, 64> table{};
    for (std::uint8_t& entry : table)
        entry = 32;
    for (std::uint32_t k = 0; k < 32; ++k)
        table[((std::uint32_t{1} << k) * gcBsfMultiplier) >> 26] = static_cast<std::uint8_t>(k);
    return table;
}

constexpr std::array<std::uint8_t, 64> gcBsfTable = BsfTable();
static_assert(gcBsfTable[0] == 32, "zero must find no bit");
} // namespace

std::uint32_t mdb_bsf(std::uint32_t word)
{
    // The and keeps the lowest set bit alone: 12 gives 4, whose entry is 2. Zero gives index 0,
    // whose entry is 32.
    return gcBsfTable[((word & (0u - word)) * gcBsfMultiplier) >> 26];
}
