#pragma once
// The bloom filters of a map set's search index: three filters (kinds 0, 1 and 2), each an
// array of 4-bit cells, two a byte, the cell of an even index in the high nibble. Nothing here
// throws; the table belongs to one search at a time.

#include <cstdint>

// Where a filter lies in its file.
struct MDB_blm_dscr_type
{
    std::uint32_t offset;
    std::uint32_t size;      // bytes
    std::uint32_t hash_bits; // the low 5 bits choose the cell mask
};

// The part of a search-index work area that the filters use: the loaded filters (null until
// loaded; plain heap blocks) and their descriptors, by kind.
struct MDB_blm_tbl_type
{
    std::uint8_t* filter[3];
    MDB_blm_dscr_type dscr[3];
};

// Frees the loaded filter of the kind (other kinds: nothing).
void MDB_blm_close_filter(MDB_blm_tbl_type* table, std::uint8_t kind);

// The djb2 hash of a NUL-terminated text: 5381, then hash * 33 + byte for each byte.
std::uint32_t MDB_blm_get_hash_code(const char* text);
