#pragma once
// Where two streets cross, across the member maps of a map set: every pair of entries of two
// street match lists (mdb_MdrMatch.h) that lie in the same member map is searched on that map
// (narrowed to the chosen area and postcode as the address search over a map set narrows it),
// and the crossings are merged into one list ordered by rank, a crossing listed once. Every
// borrowed map is given back on every path. Statuses as in mdb_Mdr.h; a status of the one-map
// search passes through (results merged so far stay).

#include "UNT/MDB/index/mdb_MdrAdrSearch.h"
#include "UNT/MDB/search/mdb_Intrsctn.h"

#include <cstdint>

// One result: the member map (0 in an unused slot) and its crossing (rank key 255 when
// empty). The reserved word is written 0 and never read.
struct MDB_mdr_iinfo_type
{
    std::uint32_t reserved;
    std::uint32_t map_rnum;
    MDB_iinfo_type iinfo;
};

// 1 when both crossings lie at one position and join the same two street labels, in either
// order.
std::uint8_t do_iinfos_match(const MDB_iinfo_type* a, const MDB_iinfo_type* b);

// map_count is passed on as the one-map search's length (its bit 31 asks for crossings of
// segments too); its low bits count the per-map buffer.
[[nodiscard]] int
MDB_mdr_intrsctn_srch(MDB_mdr_work_area_type* wa, const MDB_mdr_strt_mtch_type* first,
                      std::uint32_t first_count, const MDB_mdr_strt_mtch_type* second,
                      std::uint32_t second_count, const MDB_mdr_area_sel_type* selector,
                      std::uint32_t pcode_rnum, MDB_uline_type* line1, MDB_uline_type* line2,
                      std::uint16_t rsltn, MDB_mdr_iinfo_type* results, std::uint16_t result_count,
                      MDB_iinfo_type* map_results, std::uint32_t map_count, std::uint8_t* cache,
                      std::uint32_t cache_size);
