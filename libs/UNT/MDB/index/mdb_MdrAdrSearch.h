#pragma once
// The address search over a map set: a street match list (mdb_MdrMatch.h) names the street in
// each member map that holds it; each such map is borrowed, the search narrowed to the chosen
// city, state or country and postcode (their index records translated into the map's own
// indexes), the one-map address search run on it, and its results merged into one list
// ordered by search key. Every borrowed map is given back on every path. Statuses as in
// mdb_Mdr.h; a status of the one-map search passes through (results merged so far stay).

#include "UNT/MDB/core/mdb_BinarySearch.h"
#include "UNT/MDB/index/mdb_MdrMatch.h"
#include "UNT/MDB/index/mdb_MdrRecords.h"
#include "UNT/MDB/search/mdb_AddressFilter.h"
#include "UNT/MDB/search/mdb_AdrMatch.h"

#include <cstdint>

struct MDB_uline_type;

// One result: the member map (0 marks an unused slot) and its result. The two reserved words
// are written 0 and never read.
struct MDB_mdr_ainfo_type
{
    std::uint32_t reserved0;
    std::uint32_t map_rnum;
    MDB_ainfo_type ainfo;
    std::uint32_t reserved1;
};

// The chosen area and postcode resolved in the index, ready to be translated per member map.
struct MDB_mdr_area_rslv_type
{
    MDB_mdr_area_sel_type selector;
    // Country: its alpha records sorted by map (malloc; freed by mdb_mdr_area_free).
    MDB_mdr_ucntry_alpha_type* cntry_alpha;
    std::uint32_t cntry_alpha_count;
    // State: its alpha records; city: the records of the same city (1-based first, count).
    std::uint32_t area_first, area_count;
    // The postcode's run of equal records (first 1-based); pcode_given false without one.
    bool pcode_given;
    std::uint32_t pcode_first, pcode_count;
};

// The filter of one member map: its entries (malloc; freed by mdb_mdr_area_map_free), the
// map's postcode index (all ones for none), and whether the map is skipped.
struct MDB_mdr_area_map_type
{
    MDB_csc_type* entries;
    std::uint32_t entry_count;
    std::uint32_t pcode_ndx;
    bool skip;
    // City selector: the map's city index and its mark, and the run of the map's records.
    std::uint32_t city_ndx;
    std::uint8_t city_mark;
    std::uint32_t city_first, city_count;
};

// Resolves the selector (record all ones: none) and the postcode (all ones: none). Status 1:
// a country without alpha records, a postcode record out of range.
[[nodiscard]] int mdb_mdr_area_resolve(MDB_mdr_work_area_type* wa,
                                       const MDB_mdr_area_sel_type* selector,
                                       std::uint32_t pcode_rnum, MDB_mdr_area_rslv_type* area);
void mdb_mdr_area_free(MDB_mdr_area_rslv_type* area);
// Builds the filter entries and the postcode index of one member map. With all_cities, a city
// with several records in the map gives one entry per record; else the first record's.
[[nodiscard]] int mdb_mdr_area_for_map(MDB_mdr_work_area_type* wa,
                                       const MDB_mdr_area_rslv_type* area, std::uint32_t map_rnum,
                                       bool all_cities, MDB_mdr_area_map_type* map);
void mdb_mdr_area_map_free(MDB_mdr_area_map_type* map);
// Rounds done x 100 / total to the nearest percent and asks the index's progress callback;
// 4 when it answers 0, 0 without a callback.
[[nodiscard]] int mdb_mdr_srch_progress(MDB_mdr_work_area_type* wa, std::uint64_t done,
                                        std::uint64_t total);

// The run of postcode records whose text equals record rnum's (first 1-based, count).
[[nodiscard]] int mdb_mdr_find_exact_pcode_matches(MDB_mdr_work_area_type* wa, std::uint32_t rnum,
                                                   std::uint32_t* first, std::uint32_t* count);

// Binary-search callback of mdb_mdr_find_exact_pcode_matches.
mdb_bscf_rslt_type mdb_mdr_exact_pcode_bscf(void* context, std::int32_t index);

// Clears an out list: every slot zero, its number all ones and its key 0x7FFFFFFF.
void mdb_mdr_clear_ainfos(MDB_mdr_ainfo_type* results, std::uint16_t count);

// Per-map results (key order, ending at the first with a negative number) merged into the
// list kept in key order. An unused first slot takes a plain copy; otherwise each result goes
// before the first slot, after the previous one of this map, whose key is not smaller (keys
// compared unsigned), and a result finding none ends the merge.
void mdb_mdr_merge_ainfos(MDB_mdr_ainfo_type* results, std::uint16_t count,
                          const MDB_ainfo_type* map_results, std::uint32_t map_count,
                          std::uint32_t map_rnum);

[[nodiscard]] int MDB_mdr_adr_srch(MDB_mdr_work_area_type* wa,
                                   const MDB_mdr_strt_mtch_type* entries, std::uint32_t entry_count,
                                   const char* number, const MDB_mdr_area_sel_type* selector,
                                   std::uint32_t pcode_rnum, MDB_mdr_ainfo_type* results,
                                   std::uint16_t result_count, MDB_uline_type* line,
                                   std::uint16_t line_count, MDB_ainfo_type* map_results,
                                   std::uint16_t map_count, std::uint8_t full_label,
                                   std::uint32_t* collector, std::uint32_t collector_size);
