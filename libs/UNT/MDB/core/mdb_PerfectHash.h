#pragma once
// Minimal perfect hash tables stored in map files: a key of bytes hashes to a dense index
// below the table's key count through a first-level table (and, for two kinds, a second
// one) of 1- to 4-byte entries read from the file. Kinds: 1 (every key gives 0), 2 (the
// 256-bit checksum), 3 and 4 (the lookup2 hash with one or two table levels). Statuses: 0
// success, 1 failure, 3 the key is not in the table, or a host status.

#include "UNT/MDB/core/mdb_Hooks.h"

#include <cstdint>

struct MDB_mph_table_type
{
    std::uint32_t size;   // bytes
    std::uint32_t width;  // bytes of an entry (1-4)
    std::uint32_t offset; // in the file
};

struct MDB_mph_wa_type
{
    MDB_file_hndl_type file;
    std::uint8_t kind;
    std::uint32_t seed;
    std::uint32_t range;
    std::uint32_t first_count; // first-level entries (a power of two)
    std::uint32_t key_count;
    std::uint32_t shift; // kinds 3 and 4; 0 otherwise
    MDB_mph_table_type second, first;
};

constexpr std::uint32_t gcMdbMphHeaderSize = 41;

void MDB_mph_init_wa(MDB_mph_wa_type* work_area);
// Reads the packed header at header_offset (stored_length of its bytes; the rest read as 0).
// 1 for a version other than 1, a kind outside 1 to 4, a range above 2^31 for kinds 3 and 4,
// or a table that does not lie inside the file.
[[nodiscard]] int MDB_mph_open_wa(MDB_file_hndl_type file, std::uint32_t header_offset,
                                  std::uint16_t version, std::uint16_t stored_length,
                                  MDB_mph_wa_type* work_area);
[[nodiscard]] int MDB_mph_get_index(const MDB_mph_wa_type* work_area, const void* key,
                                    std::uint32_t length, std::uint32_t* index);
// The shift of kinds 3 and 4 for a range: 33 - c, c the least count with 2^(c-1) >= range.
[[nodiscard]] int MDB_mph_get_a_value(std::uint8_t kind, std::uint32_t range, std::uint32_t* shift);
// Adds the bytes to an eight-word state (Bob Jenkins' 256-bit checksum).
void MDB_mph_checksum(const void* bytes, std::uint32_t length, std::uint32_t state[8]);
// Bob Jenkins' lookup2 hash.
std::uint32_t MDB_mph_lookup(const void* bytes, std::uint32_t length, std::uint32_t initial);
