#pragma once
// The prefixes and suffixes of one street body: for the group of street records that share the
// body of a given record, the list of distinct prefix codes (or suffix codes) present, one
// record per code in code order, and steps along that list. The state owns its list. Statuses
// as in mdb_MdrSpell.h.

#include "UNT/MDB/index/mdb_MdrLloc.h"

#include <cstdint>
#include <vector>

// Options of the state.
constexpr std::uint32_t MDB_MDR_AFFIX_WRAP = 0x8;
// Keep only the variants whose other affix equals the given street's.
constexpr std::uint32_t MDB_MDR_AFFIX_SAME_OTHER = 0x10000000;

enum MDB_mdr_affix_kind_type : std::uint8_t
{
    MDB_MDR_AFFIX_PREFIX = 0,
    MDB_MDR_AFFIX_SUFFIX = 1,
};

struct MDB_mdr_prefix_suffix_sws_type
{
    char* name;
    std::uint16_t name_size;
    std::uint32_t options;
    // City, state or country record number; 0 or -1 for none.
    std::int32_t owner;
    std::int32_t map_count;
    const std::uint32_t* maps;
    // Record number in the level's table of the current entry.
    std::int32_t rnum;
    // 1-based records of the body group.
    std::int32_t group_first, group_last;
    std::int32_t owner_kind;
    std::uint8_t level;
    std::uint8_t block_mode;
    MDB_mdr_city_lloc_blk_info_type block;
    // One record number per code present, in code order; rebuilt by each first call.
    std::vector<std::int32_t> list;
};

[[nodiscard]] int MDB_mdr_splfnd_first_prefix(MDB_mdr_work_area_type* wa, std::int32_t rnum,
                                              MDB_mdr_prefix_suffix_sws_type* state);
[[nodiscard]] int MDB_mdr_splfnd_first_suffix(MDB_mdr_work_area_type* wa, std::int32_t rnum,
                                              MDB_mdr_prefix_suffix_sws_type* state);
[[nodiscard]] int MDB_mdr_splfnd_nxt_prefix_suffix(MDB_mdr_work_area_type* wa,
                                                   MDB_mdr_prefix_suffix_sws_type* state,
                                                   std::uint8_t kind);
[[nodiscard]] int MDB_mdr_splfnd_prev_prefix_suffix(MDB_mdr_work_area_type* wa,
                                                    MDB_mdr_prefix_suffix_sws_type* state,
                                                    std::uint8_t kind);
[[nodiscard]] int MDB_mdr_splfnd_nxt_prefix(MDB_mdr_work_area_type* wa,
                                            MDB_mdr_prefix_suffix_sws_type* state);
[[nodiscard]] int MDB_mdr_splfnd_prev_prefix(MDB_mdr_work_area_type* wa,
                                             MDB_mdr_prefix_suffix_sws_type* state);
[[nodiscard]] int MDB_mdr_splfnd_nxt_suffix(MDB_mdr_work_area_type* wa,
                                            MDB_mdr_prefix_suffix_sws_type* state);
[[nodiscard]] int MDB_mdr_splfnd_prev_suffix(MDB_mdr_work_area_type* wa,
                                             MDB_mdr_prefix_suffix_sws_type* state);
