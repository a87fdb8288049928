#pragma once
// Type-ahead over the streets of the search index, in the whole street table or inside one
// city, state or country: the nearest street body to a typed text, steps to the next and
// previous run of equal full names (each run returned once, with its length), and steps from
// one street body to the next. Statuses as in mdb_MdrSpell.h.

#include "UNT/MDB/index/mdb_MdrLloc.h"
#include "UNT/MDB/index/mdb_MdrSpell.h"

#include <cstdint>

// Owner kinds.
constexpr std::int32_t gcMdrOwnerCity = 1;
constexpr std::int32_t gcMdrOwnerState = 9;
constexpr std::int32_t gcMdrOwnerCountry = 10;

// Argument options of MDB_mdr_splfnd_nrst_street (bit 0: MDB_MDR_SPL_INCREMENTAL).
constexpr std::uint32_t MDB_MDR_SPL_BODY_NAME = 0x2;
constexpr std::uint32_t MDB_MDR_SPL_IGNORE_DELIMS = 0x4;

struct MDB_mdr_street_sws_type
{
    MDB_mdr_splfnd_hdr_type hdr;
    // Record number (in the level's table) of the first record of the current run.
    std::int32_t rnum;
    // Label of the exact-name comparison; -1: taken from the first street found.
    std::int32_t street_lbl;
    std::int32_t run_length;
    std::int32_t cur_map;
    // Map record numbers to keep (only without an owner); count 0 keeps all.
    const std::uint32_t* maps;
    std::int32_t map_count;
    // City, state or country record number; 0 or -1 for none.
    std::int32_t owner;
    std::int32_t range_first, range_last;
    std::int32_t range_copy[2];
    std::int32_t owner_kind;
    std::uint8_t level;
    std::uint8_t block_mode;
    MDB_mdr_city_lloc_blk_info_type block;
    // Interchangeable delimiter characters (zero-terminated), or null.
    const char* delims;
};

[[nodiscard]] int MDB_mdr_splfnd_nrst_street(MDB_mdr_work_area_type* wa, const char* typed,
                                             MDB_mdr_street_sws_type* state, std::uint32_t options);
[[nodiscard]] int MDB_mdr_splfnd_nxt_street(MDB_mdr_work_area_type* wa,
                                            MDB_mdr_street_sws_type* state);
[[nodiscard]] int MDB_mdr_splfnd_prev_street(MDB_mdr_work_area_type* wa,
                                             MDB_mdr_street_sws_type* state);
[[nodiscard]] int MDB_mdr_splfnd_nxt_body(MDB_mdr_work_area_type* wa,
                                          MDB_mdr_street_sws_type* state);
[[nodiscard]] int MDB_mdr_splfnd_prev_body(MDB_mdr_work_area_type* wa,
                                           MDB_mdr_street_sws_type* state);

// The level that an owner selects, with the owner dropped to -1 where its level tables are
// missing (country and state) and block mode for a city whose street locations are blocked.
// 1 for an owner kind other than 1, 9 and 10.
[[nodiscard]] int mdb_mdr_street_owner_level(MDB_mdr_work_area_type* wa, std::int32_t* owner,
                                             std::int32_t kind, std::uint8_t* level,
                                             std::uint8_t* block_mode,
                                             MDB_mdr_city_lloc_blk_info_type* block);
// The searched slice (0-based) of a level and owner; 3 when empty.
[[nodiscard]] int mdb_mdr_street_slice(MDB_mdr_work_area_type* wa, std::int32_t owner,
                                       std::uint8_t level, std::uint8_t block_mode,
                                       const MDB_mdr_city_lloc_blk_info_type* block,
                                       std::int32_t* first, std::int32_t* last);
// Reads record position + 1 of the level and its label (kind 8 body with the leading part
// removed, or kind 2 full) in the index's code page.
[[nodiscard]] int mdb_mdr_street_read(MDB_mdr_work_area_type* wa, std::uint8_t level,
                                      std::uint8_t block_mode,
                                      const MDB_mdr_city_lloc_blk_info_type* block,
                                      std::int32_t position, bool body,
                                      MDB_mdr_ustreet_type* street, char* name, std::uint16_t size);
