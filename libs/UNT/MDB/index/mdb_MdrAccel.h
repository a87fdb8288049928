#pragma once
// Accelerator tables of the search index: short sorted lists of fixed-length name prefixes,
// each with the first record number of the target table whose names begin with it. They lie
// in the index's accelerator area (or the spell-find area of a companion feature index), each
// a var-size length and that many bytes, numbered from 1. A table starts with a format word:
// bit 0 a plain table, bit 15 (bit 0 clear) a table blocked by state or country whose second
// word follows; bits 1-2 the record number width - 1, bits 3-7 the entry size - 2, bits 8-11
// the key length - 1. Keys compare under the index's collation at level 0 (bytes without a
// sort table). Statuses as in mdb_Mdr.h.

#include "UNT/MDB/index/mdb_MdrRecords.h"

#include <cstdint>

struct MDB_mdr_splfnd_tbl_type
{
    std::uint32_t start;
    std::uint16_t format;
    std::uint16_t second;
    std::uint32_t count;
    // The caller's upper bound of target record numbers.
    std::uint32_t last_target;
    std::uint32_t bytes;
};

struct MDB_mdr_splfnd_entry_type
{
    std::uint32_t rnum;
    char key[20];
};

struct mdb_mdr_accel_blk_info_type
{
    std::uint32_t format;
    // Added to every record number read from the block.
    std::uint32_t base;
    // Byte offset of the block within the table's entries.
    std::uint32_t start;
    std::uint32_t count;
    std::uint32_t size;
    std::uint32_t last_target;
};

// Owner kinds of the state and country searches.
constexpr std::uint8_t gcMdrAccelState = 9;
constexpr std::uint8_t gcMdrAccelCountry = 10;

// Table number `number` (from 1) of the accelerator area; a format word with neither bit 0
// nor bit 15 is 1.
[[nodiscard]] int mdb_mdr_get_splfnd_tbl(MDB_mdr_work_area_type* wa, std::uint32_t number,
                                         std::uint32_t last_target, MDB_mdr_splfnd_tbl_type* table);
[[nodiscard]] int mdb_fbn_get_splfnd_tbl(MDB_mdr_work_area_type* wa, std::uint32_t number,
                                         std::uint32_t last_target, MDB_mdr_splfnd_tbl_type* table);
[[nodiscard]] int mdb_mdr_get_splfnd_entry(MDB_mdr_work_area_type* wa,
                                           const MDB_mdr_splfnd_tbl_type* table,
                                           MDB_mdr_splfnd_entry_type* entry, std::uint32_t n);
[[nodiscard]] int mdb_fbn_get_splfnd_entry(MDB_mdr_work_area_type* wa,
                                           const MDB_mdr_splfnd_tbl_type* table,
                                           MDB_mdr_splfnd_entry_type* entry, std::uint32_t n);
// The run of target records whose names begin with the key: its first record and its length
// (with count_matches: the number of matching entries). *position (when given) gets the
// entry position (0-based) the search ended on.
[[nodiscard]] int mdb_mdr_accel_srch(MDB_mdr_work_area_type* wa,
                                     const MDB_mdr_splfnd_tbl_type* table, std::uint32_t* first,
                                     std::uint32_t* count, std::uint32_t* position, const char* key,
                                     std::uint32_t key_length, bool count_matches);
[[nodiscard]] int mdb_fbn_accel_srch(MDB_mdr_work_area_type* wa,
                                     const MDB_mdr_splfnd_tbl_type* table, std::uint32_t* first,
                                     std::uint32_t* count, std::uint32_t* position, const char* key,
                                     std::uint32_t key_length, bool count_matches);
// The same within the entries of one state (kind 9) or country (kind 10).
[[nodiscard]] int mdb_mdr_csc_accel_srch(MDB_mdr_work_area_type* wa,
                                         const MDB_mdr_splfnd_tbl_type* table, std::uint32_t* first,
                                         std::uint32_t* count, std::uint32_t* position,
                                         const char* key, std::uint32_t key_length,
                                         std::uint32_t owner, std::uint8_t kind,
                                         bool count_matches);
[[nodiscard]] int mdb_mdr_get_state_lloc_accel_block_info(MDB_mdr_work_area_type* wa,
                                                          std::uint32_t owner, std::uint32_t bytes,
                                                          mdb_mdr_accel_blk_info_type* block);
[[nodiscard]] int mdb_mdr_get_cntry_lloc_accel_block_info(MDB_mdr_work_area_type* wa,
                                                          std::uint32_t owner, std::uint32_t bytes,
                                                          mdb_mdr_accel_blk_info_type* block);
// The owner's entries first .. last (1-based) of a table of entry_count entries.
[[nodiscard]] int mdb_mdr_get_csc_acc_tbl_range(MDB_mdr_work_area_type* wa,
                                                std::uint32_t entry_count, std::uint32_t owner,
                                                std::uint8_t kind, std::uint32_t* first,
                                                std::uint32_t* last);
