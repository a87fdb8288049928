#pragma once
// The bloom filters of a map set's search index: three filters (kinds 0, 1 and 2), each an
// array of 4-bit cells, two a byte, the cell of an even index in the high nibble. A filter is
// read whole into memory, or single bytes are read from its file. Sizes come from the file and
// are checked in 64 bits against the filter and the file before anything is allocated.
// Nothing here throws; the table belongs to one search at a time.

#include "UNT/MDB/core/mdb_Hooks.h"

#include <cstdint>

// Where a filter lies in its file.
struct MDB_blm_dscr_type
{
    std::uint32_t offset;
    std::uint32_t size;      // bytes
    std::uint32_t hash_bits; // the low 5 bits choose the cell mask (below)
};

// The part of a search-index work area that the filters use: the loaded filters (null until
// loaded; plain heap blocks) and their descriptors, by kind.
struct MDB_blm_tbl_type
{
    std::uint8_t* filter[3];
    MDB_blm_dscr_type dscr[3];
};

// Loads the filter of the kind: 0 when loaded or already in memory; 3 when its size is 0; 1
// for a kind above 2, a filter whose cells need more bytes than it has, or one that reaches
// beyond its file; 2 when memory runs out; or the read status.
[[nodiscard]] int MDB_blm_open_filter(MDB_blm_tbl_type* table, MDB_file_hndl_type file,
                                      std::uint8_t kind);
// Frees the loaded filter of the kind (other kinds: nothing).
void MDB_blm_close_filter(MDB_blm_tbl_type* table, std::uint8_t kind);

// The djb2 hash of a NUL-terminated text: 5381, then hash * 33 + byte for each byte.
std::uint32_t MDB_blm_get_hash_code(const char* text);

// The filter byte of the hash's cell: shifted right by 4 for an even cell, whole for an odd
// one (the caller tests the cell's bits). The cell is hash AND mask: 0x7FFFFF for a hash bit
// count of 0, all ones for 31, else 2^(count + 1) - 1. 0 for a cell beyond the filter, a kind
// above 2 or a failed read.
std::uint8_t MDB_blm_lookup_hash_code(MDB_blm_tbl_type* table, MDB_file_hndl_type file,
                                      std::uint32_t hash, std::uint8_t kind);
