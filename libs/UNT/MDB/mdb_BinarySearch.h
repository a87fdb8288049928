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

// Searches the indices first..last (an empty range when last < first). Returns how many
// entries match, with the first of them at *position; 0 when none matches, with the position
// where the key would be inserted.
[[nodiscard]] std::uint32_t mdb_binary_search(mdb_bscf_type compare, void* context,
                                              std::int32_t first, std::int32_t last,
                                              std::int32_t* position);

// The index of the lowest set bit; 32 for 0.
std::uint32_t mdb_bsf(std::uint32_t word);
