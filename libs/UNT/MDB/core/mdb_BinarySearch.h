#pragma once
// Binary search over a table that a callback compares, and the lowest set bit of a word.
// Nothing here allocates or throws.

#include <cstdint>

// What the compare callback says of the entry at an index. Any other value ends the search as
// not found.
enum mdb_bscf_rslt_type : int
{
    MDB_BSCF_MATCH = 0,
    // The wanted key lies before the entry.
    MDB_BSCF_BEFORE = 1,
    // The wanted key lies after the entry.
    MDB_BSCF_AFTER = 2,
};

using mdb_bscf_type = mdb_bscf_rslt_type (*)(void* context, std::int32_t index);

namespace mdb_detail
{
// The farthest match from a known match towards the bound (direction 1: the bound lies right of
// it; -1: left), matches being contiguous: steps doubling until one does not match, then
// halving what is left, so that a short run costs a few probes whatever the range.
inline std::int32_t RunEnd(mdb_bscf_type compare, void* context, std::int64_t known,
                           std::int64_t bound, int direction)
{
    std::int64_t match = known;
    std::int64_t limit = bound; // the farthest index that may still match
    for (std::int64_t step = 1; (limit - match) * direction >= step; step *= 2)
    {
        const std::int64_t at = match + step * direction;
        if (compare(context, static_cast<std::int32_t>(at)) != MDB_BSCF_MATCH)
        {
            limit = at - direction;
            break;
        }
        match = at;
    }
    while ((limit - match) * direction > 0)
    {
        const std::int64_t at = match + ((limit - match) * direction + 1) / 2 * direction;
        const bool matches = compare(context, static_cast<std::int32_t>(at)) == MDB_BSCF_MATCH;
        match = matches ? at : match;
        limit = matches ? limit : at - direction;
    }
    return static_cast<std::int32_t>(match);
}
} // namespace mdb_detail

// Searches the indices first..last (an empty range when last < first). Returns how many
// entries match, with the first of them at *position; 0 when none matches, with the position
// where the key would be inserted. Defined here so that a caller's compare function can be
// inlined into the search.
[[nodiscard]] inline std::uint32_t mdb_binary_search(mdb_bscf_type compare, void* context,
                                                     std::int32_t first, std::int32_t last,
                                                     std::int32_t* position)
{
    // The entries low .. low + count - 1 are still in question.
    std::int64_t low = first;
    std::int64_t count = std::int64_t{last} - first + 1;
    std::int32_t probe = first;
    mdb_bscf_rslt_type said = MDB_BSCF_BEFORE;
    while (count > 0)
    {
        const std::int64_t half = count >> 1;
        probe = static_cast<std::int32_t>(low + half);
        said = compare(context, probe);
        if (said == MDB_BSCF_AFTER)
        {
            low = std::int64_t{probe} + 1;
            count -= half + 1;
        }
        else if (said == MDB_BSCF_BEFORE)
        {
            count = half;
        }
        else
        {
            break; // a match, or an answer that stops the search
        }
    }
    if (said != MDB_BSCF_MATCH)
    {
        *position = said == MDB_BSCF_AFTER ? probe + 1 : probe;
        return 0;
    }
    const std::int64_t high = low + count - 1;
    // Every match lies within the range the search narrowed to, next to the probe.
    const std::int32_t firstMatch = mdb_detail::RunEnd(compare, context, probe, low, -1);
    const std::int32_t lastMatch = mdb_detail::RunEnd(compare, context, probe, high, 1);
    *position = firstMatch;
    return static_cast<std::uint32_t>(lastMatch - firstMatch + 1);
}

// The index of the lowest set bit; 32 for 0.
std::uint32_t mdb_bsf(std::uint32_t word);
