#pragma once
// Type-ahead over the cities of the search index: the nearest city to a typed text, and steps
// to the next and previous distinct city that passes the search's filters (map list, language,
// cities with streets, mark bit, area). One city stands in the table once per member map (and
// name language); each such group of exact matches is returned once, with its size. Statuses
// as in mdb_MdrSpell.h.

#include "UNT/MDB/index/mdb_MdrRecords.h"
#include "UNT/MDB/index/mdb_MdrSpell.h"

#include <cstdint>

// Area filter kinds.
enum MDB_mdr_city_area_kind_type : std::uint8_t
{
    MDB_MDR_CITY_AREA_NONE = 0,
    MDB_MDR_CITY_AREA_CNTRY_NAME = 1,
    MDB_MDR_CITY_AREA_CNTRY_NAME2 = 2,
    MDB_MDR_CITY_AREA_STATE_NUM = 3,
    MDB_MDR_CITY_AREA_CNTRY_NUM = 4,
    MDB_MDR_CITY_AREA_STATE_NAME = 5,
};

// Area filter: kinds 1, 2 and 5 take texts (country name in text3, state name in text2),
// kinds 3 and 4 numbers (state in value1, country in value2).
struct MDB_mdr_city_area_type
{
    std::uint8_t kind;
    std::uint32_t value1;
    std::uint32_t value2;
    const char* text2;
    const char* text3;
};

// Range kinds of a search within a state's or a country's cities.
constexpr std::int32_t gcMdrCityRangeState = 9;
constexpr std::int32_t gcMdrCityRangeCountry = 10;

struct MDB_mdr_city_sws_type
{
    MDB_mdr_splfnd_hdr_type hdr;
    MDB_mdr_ucity_type city;
    // First record of the current group of exact matches (1-based); -1 before a success.
    std::int32_t rnum;
    std::int32_t primary_rnum;
    char* state_lbl;
    std::uint16_t state_lbl_size;
    char* cntry_lbl;
    std::uint16_t cntry_lbl_size;
    const std::uint32_t* maps;
    std::int32_t map_count;
    std::int32_t exact_matches;
    MDB_mdr_city_area_type area;
    // The state or country spell record whose cities are searched; -1 for the whole table.
    std::int32_t range_owner;
    std::int32_t range_kind;
    std::int32_t range_first, range_last, range_position;
};

[[nodiscard]] int MDB_mdr_splfnd_nrst_city(MDB_mdr_work_area_type* wa, const char* typed,
                                           MDB_mdr_city_sws_type* state, std::uint32_t options);
[[nodiscard]] int MDB_mdr_splfnd_nxt_city(MDB_mdr_work_area_type* wa, MDB_mdr_city_sws_type* state);
[[nodiscard]] int MDB_mdr_splfnd_prev_city(MDB_mdr_work_area_type* wa,
                                           MDB_mdr_city_sws_type* state);
// The group of records that are the same city as record rnum: its first record and size.
[[nodiscard]] int MDB_mdr_find_exact_city_matches(MDB_mdr_work_area_type* wa, std::uint32_t rnum,
                                                  std::uint32_t* first, std::uint32_t* count);
// The owner's slice (1-based positions) of the state city table or country city table; owner
// 0xFFFFFFFF gives both all ones.
[[nodiscard]] int mdb_mdr_get_state_city_range(MDB_mdr_work_area_type* wa, std::uint32_t owner,
                                               std::int32_t* first, std::int32_t* last);
[[nodiscard]] int mdb_mdr_get_cntry_city_range(MDB_mdr_work_area_type* wa, std::uint32_t owner,
                                               std::int32_t* first, std::int32_t* last);
