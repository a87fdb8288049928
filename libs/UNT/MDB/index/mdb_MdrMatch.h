#pragma once
// Street match lists: the street a user picked in the search index becomes the list of
// (member map, street label in that map) pairs that an address or intersection search runs
// on, with the runs of street records that carry its body and its full name. Statuses as in
// mdb_MdrSpell.h; 2 also when the caller's list is full (the entries written stay valid).

#include "UNT/MDB/index/mdb_MdrLloc.h"

#include <cstdint>

struct MDB_mdr_strt_mtch_type
{
    std::uint32_t map_rnum;
    std::uint32_t street_lbl;
    std::uint8_t exact;
    std::uint8_t full_lbl;
    std::uint8_t name_start;
};

// The caller's choice of area: a record number (0xFFFFFFFF for none) and its kind.
enum MDB_mdr_area_sel_kind_type : std::uint8_t
{
    MDB_MDR_SEL_CITY = 1,
    MDB_MDR_SEL_STATE = 2,
    MDB_MDR_SEL_CNTRY = 3,
};

struct MDB_mdr_area_sel_type
{
    std::uint32_t rnum;
    std::uint8_t kind;
};

// The runs (0-based positions of the level's table) of the records whose body equals the
// record's body, and of those whose full name equals its full name. With both texts given they
// stand for the record.
[[nodiscard]] int mdb_mdr_find_street_matches(MDB_mdr_work_area_type* wa, std::uint32_t rnum,
                                              std::uint8_t level, std::int32_t owner,
                                              std::int32_t* body_first, std::uint32_t* body_count,
                                              std::int32_t* exact_first, std::uint32_t* exact_count,
                                              bool body_without_prefix, const char* body_text,
                                              const char* full_text);
// The longest list MDB_mdr_get_street_mtch_list can build for the record.
[[nodiscard]] int MDB_mdr_get_max_street_mtch_cnt(MDB_mdr_work_area_type* wa, std::uint32_t rnum,
                                                  std::uint32_t unused,
                                                  const MDB_mdr_area_sel_type* selector, bool plain,
                                                  std::uint32_t* count);
[[nodiscard]] int MDB_mdr_get_street_mtch_list(MDB_mdr_work_area_type* wa, std::uint32_t rnum,
                                               MDB_mdr_strt_mtch_type* entries,
                                               std::uint32_t* entry_count, std::uint32_t capacity,
                                               const std::uint32_t* map_filter,
                                               std::uint32_t filter_count, bool exact_only,
                                               const MDB_mdr_area_sel_type* selector,
                                               bool without_prefix, const char* delimiters);
