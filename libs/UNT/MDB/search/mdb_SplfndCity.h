#pragma once
// Type-ahead over the cities of one map: the city records of the LBL subfile, sorted by name
// and within a name by parent, searched for the text typed so far, optionally within a country
// or a state, then stepped forward or backward over the acceptable cities. The search state
// is the caller's. Statuses: 0, 1 a null argument, 3 nothing acceptable (also a map without
// cities, or a points-only search on a map whose cities are not marked as points), 4 stopped
// by the progress callback; host read statuses pass through.

#include "UNT/MDB/core/mdb_BinarySearch.h"
#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/tile/mdb_Points.h"

#include <cstdint>

// Match flags: bits 0-1 the mode (0 by the whole index, 1 after the typed text, 2 before it, 3
// at it); 0x4 the last city of the found name; bits 3-5 value 1 (0x8) wrap within the range,
// value 0 retry a failed forward step backward.
constexpr std::uint32_t gcMdbCityModeMask = 0x3;
constexpr std::uint32_t gcMdbCityLastOfName = 0x4;
constexpr std::uint32_t gcMdbCityWrap = 0x8;
constexpr std::uint16_t gcMdbCitySingleState = 0xFFFF;

struct MDB_city_sws_type
{
    char* name;
    // Collation elements of the typed text (MDB_chr_coll_elem_cnt).
    std::uint8_t typed;
    std::uint16_t name_size;
    std::uint32_t match_flags;
    // 0-based index of the current city: the result.
    std::uint32_t index;
    std::uint32_t city_count;
    std::uint8_t points_only;
    // 0 no states, 0xFFFF a single state, else the number of states from `state` on.
    std::uint16_t state_range;
    // Optional buffer for a city given by a point.
    MDB_upnt_type* point;
    // 1-based current record.
    std::uint32_t record;
    // All ones: none.
    std::uint32_t country;
    std::uint32_t state;
};

// The key of city_bscf and state2_bscf: text null tests the filters only.
struct MDB_city_bscf_key_type
{
    MDB_work_area_tag_type* work_area;
    const char* text;
    std::uint32_t length;
    MDB_city_sws_type* sws;
    int* status;
};

[[nodiscard]] int MDB_splfnd_nrst_city(MDB_work_area_tag_type* work_area, const char* text,
                                       std::uint8_t points_only, std::uint32_t country,
                                       std::uint32_t state, MDB_city_sws_type* sws,
                                       std::uint32_t* count);
[[nodiscard]] int MDB_splfnd_nxt_city(MDB_work_area_tag_type* work_area, MDB_city_sws_type* sws);
[[nodiscard]] int MDB_splfnd_prev_city(MDB_work_area_tag_type* work_area, MDB_city_sws_type* sws);
// 0 and the city's name when record (1-based) passes the filters, 3 when not.
[[nodiscard]] int mdb_get_city_with_idx(MDB_work_area_tag_type* work_area, MDB_city_sws_type* sws,
                                        std::uint32_t record);

mdb_bscf_rslt_type city_bscf(void* key, std::int32_t index);
mdb_bscf_rslt_type state2_bscf(void* key, std::int32_t index);
