#pragma once
// Street locations of the search index: a street record reached from any level (street table,
// city, state or country street-location table) through the reference chain, the slice of a
// level's table that belongs to one city, state or country, the bit-packed per-city block of
// state (or country) street-location record numbers, and the runs of equal names marked in the
// tables. Statuses as in mdb_MdrSpell.h.

#include "UNT/MDB/index/mdb_MdrRecords.h"

#include <cstdint>

// Levels.
constexpr std::uint8_t gcMdrLevelStreet = 0;
constexpr std::uint8_t gcMdrLevelCity = 1;
constexpr std::uint8_t gcMdrLevelState = 2;
constexpr std::uint8_t gcMdrLevelCountry = 3;

struct MDB_mdr_city_lloc_blk_info_type
{
    // Byte offset of the city's entries in the bit-packed city sub-index.
    std::uint32_t start;
    // The city's state (or country) spell record number.
    std::uint32_t owner;
    std::uint32_t bytes;
    std::uint32_t entry_bits;
    std::uint32_t entries;
    // Added to an entry's value: a state (or country) street-location record number.
    std::uint32_t base;
};

// The table of a level (null beyond 3).
const MDB_mdr_tbl_type* mdb_mdr_lloc_tbl(const MDB_mdr_work_area_type* wa, std::uint8_t level);

// Reads record `rnum` of the level and follows the reference chain to the street. In block mode
// at level 1, rnum is a 1-based entry of the block. A reference of 0 gives 3.
[[nodiscard]] int MDB_mdr_get_lloc_rec(MDB_mdr_work_area_type* wa, MDB_mdr_ustreet_type* street,
                                       std::uint32_t rnum, std::uint8_t level,
                                       std::uint8_t block_mode,
                                       const MDB_mdr_city_lloc_blk_info_type* block);
// 0-based bounds of the owner's slice of the level's table (level 0 or others: the street
// table); 3 when empty.
[[nodiscard]] int MDB_mdr_get_csc_lloc_range(MDB_mdr_work_area_type* wa, std::uint32_t owner,
                                             std::uint8_t level, std::int32_t* first,
                                             std::int32_t* last);
[[nodiscard]] int MDB_mdr_get_city_lloc_blk_info(MDB_mdr_work_area_type* wa, std::uint32_t city,
                                                 MDB_mdr_city_lloc_blk_info_type* block);
// The run of equal names that holds record rnum of the level (its first 0-based position and
// its length), by the run-start marks; 1 when the level's table has none.
[[nodiscard]] int mdb_mdr_find_exact_strt_mtch_msb(MDB_mdr_work_area_type* wa, std::uint32_t rnum,
                                                   std::uint8_t level, std::int32_t* first,
                                                   std::uint32_t* count);
// Entry `entry` (1-based) of the street name index: the first street record number of its
// block, and the next entry's (the street count after the last entry); 1 beyond the index.
[[nodiscard]] int mdb_mdr_get_lloc_ndx_lloc_ids(MDB_mdr_work_area_type* wa, std::uint32_t entry,
                                                std::uint32_t* first, std::uint32_t* end);
// The name prefix of an entry of the street name index, terminated (at most 255 bytes).
[[nodiscard]] int mdb_mdr_get_lloc_ndx_key(MDB_mdr_work_area_type* wa, std::uint32_t entry,
                                           char* key, std::uint32_t size);
// The level's accelerator table number; 0 when none.
std::uint32_t mdb_mdr_get_lloc_acc_tbl_num(const MDB_mdr_work_area_type* wa, std::uint8_t level);
// The records of the level (0-based, first to last) that its accelerator gives for the text (of
// `elements` collation elements): the whole street table's accelerator at level 0, the owner's
// block or range of entries at the state (level 2) and country (level 3) levels; one record
// when no entry begins with the text. 3 when the level has no accelerator to use: none, or the
// city level, whose cities have no accelerator blocks (their slice is searched instead).
[[nodiscard]] int mdb_mdr_lloc_accel_range(MDB_mdr_work_area_type* wa, std::uint8_t level,
                                           std::uint32_t owner, const char* text,
                                           std::uint32_t elements, std::int32_t* first,
                                           std::int32_t* last);
