#pragma once
// Type-ahead over the postcode finders of the search index (the postcode areas a user picks by
// typing their code): the nearest finder to a typed text and steps to the next and previous
// one, without filters, within the whole table or a state's or country's finders. Statuses as
// in mdb_MdrSpell.h. Layout choices: docs/map-engine.md ("Features, finders, countries and
// Japanese addresses across a map set").

#include "UNT/MDB/index/mdb_MdrRecords.h"
#include "UNT/MDB/index/mdb_MdrSpell.h"

#include <cstdint>

// Range kinds of a search within a state's or a country's finders.
constexpr std::int32_t gcMdrFndrRangeState = 9;
constexpr std::int32_t gcMdrFndrRangeCountry = 10;

struct MDB_mdr_pcode_fndr_sws_type
{
    MDB_mdr_splfnd_hdr_type hdr;
    // 1-based number of the current finder; 0 before a success.
    std::int32_t rnum;
    MDB_mdr_upcode_fndr_type finder;
    // Kept for the caller; the search does not filter by it.
    const std::uint32_t* maps;
    std::int32_t map_count;
    // Finders whose name equals the typed text.
    std::int32_t equal_entries;
    // A state or country spell record: -1 the whole table with the narrowing pass; another
    // value without a range kind the whole table without it.
    std::int32_t range_owner;
    std::int32_t range_kind;
    // Positions (1-based) in the state's or country's finder list.
    std::int32_t range_first, range_last, range_position;
};

[[nodiscard]] int MDB_mdr_splfnd_nrst_pcode_fndr(MDB_mdr_work_area_type* wa, const char* typed,
                                                 MDB_mdr_pcode_fndr_sws_type* state);
[[nodiscard]] int MDB_mdr_splfnd_nxt_pcode_fndr(MDB_mdr_work_area_type* wa,
                                                MDB_mdr_pcode_fndr_sws_type* state);
[[nodiscard]] int MDB_mdr_splfnd_prev_pcode_fndr(MDB_mdr_work_area_type* wa,
                                                 MDB_mdr_pcode_fndr_sws_type* state);
// The owner's slice (1-based positions) of the country's or state's finder list; 3 when the
// owner has none.
[[nodiscard]] int mdb_mdr_get_cntry_pcode_fndr_range(MDB_mdr_work_area_type* wa,
                                                     std::uint32_t owner, std::int32_t* first,
                                                     std::int32_t* last);
[[nodiscard]] int mdb_mdr_get_state_pcode_fndr_range(MDB_mdr_work_area_type* wa,
                                                     std::uint32_t owner, std::int32_t* first,
                                                     std::int32_t* last);
// Whether the search has finders: its owner's range exists, or without a range kind the table
// is not empty.
bool is_pcode_fnd_avail(MDB_mdr_work_area_type* wa, const MDB_mdr_pcode_fndr_sws_type* state);
