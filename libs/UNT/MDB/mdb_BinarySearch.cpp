#include "UNT/MDB/mdb_BinarySearch.h"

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

std::int32_t SearchMiddle(std::int32_t low, std::int32_t high)
{
    return static_cast<std::int32_t>(low + (std::int64_t{high} - low) / 2);
}
} // namespace

std::uint32_t mdb_binary_search(mdb_bscf_type compare, void* context, std::int32_t first,
                                std::int32_t last, std::int32_t* position)
{
    std::int64_t low = first;
    std::int64_t high = last;
    std::int32_t probe = first;
    mdb_bscf_rslt_type said = MDB_BSCF_BEFORE;
    while (low <= high)
    {
        probe = SearchMiddle(static_cast<std::int32_t>(low), static_cast<std::int32_t>(high));
        said = compare(context, probe);
        if (said == MDB_BSCF_MATCH)
            break;
        if (said == MDB_BSCF_AFTER)
            low = std::int64_t{probe} + 1;
        else if (said == MDB_BSCF_BEFORE)
            high = std::int64_t{probe} - 1;
        else
            break;
    }
    if (low > high || said != MDB_BSCF_MATCH)
    {
        *position = said == MDB_BSCF_AFTER ? probe + 1 : probe;
        return 0;
    }
    // The last match, right of the probe, and the first, left of it.
    std::int32_t lastMatch = probe;
    for (std::int64_t l = std::int64_t{probe} + 1, h = last; l <= h;)
    {
        const std::int32_t m =
            SearchMiddle(static_cast<std::int32_t>(l), static_cast<std::int32_t>(h));
        if (compare(context, m) == MDB_BSCF_MATCH)
        {
            lastMatch = m;
            l = std::int64_t{m} + 1;
        }
        else
        {
            h = std::int64_t{m} - 1;
        }
    }
    std::int32_t firstMatch = probe;
    for (std::int64_t l = first, h = std::int64_t{probe} - 1; l <= h;)
    {
        const std::int32_t m =
            SearchMiddle(static_cast<std::int32_t>(l), static_cast<std::int32_t>(h));
        if (compare(context, m) == MDB_BSCF_MATCH)
        {
            firstMatch = m;
            h = std::int64_t{m} - 1;
        }
        else
        {
            l = std::int64_t{m} + 1;
        }
    }
    *position = firstMatch;
    return static_cast<std::uint32_t>(lastMatch - firstMatch + 1);
}

std::uint32_t mdb_bsf(std::uint32_t word)
{
    return gcBsfTable[((word & (0u - word)) * gcBsfMultiplier) >> 26];
}
