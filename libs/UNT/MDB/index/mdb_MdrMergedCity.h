#pragma once
// The merged list of cities and postcode finders: a city search and a postcode-finder search
// run side by side and are presented as one list in name order, so that typing into one field
// finds a town or a postcode alike; on a tie the town comes first (forward). Statuses as in
// mdb_MdrSpell.h.

#include "UNT/MDB/index/mdb_MdrCityFind.h"
#include "UNT/MDB/index/mdb_MdrPcodeFind.h"

#include <cstdint>

struct MDB_mdr_merged_city_sws_type
{
    std::uint8_t caller[20];
    // The caller sets both states up as for their own searches (name buffers, options).
    MDB_mdr_city_sws_type city;
    MDB_mdr_pcode_fndr_sws_type fndr;
    std::uint8_t cities_exhausted;
    std::uint8_t fndrs_exhausted;
    std::uint8_t forward;
    // The current entry is the finder's (its name in the finder's buffer), else the city's.
    std::uint8_t fndr_current;
};

[[nodiscard]] int MDB_mdr_splfnd_nrst_merged_city(MDB_mdr_work_area_type* wa, const char* typed,
                                                  MDB_mdr_merged_city_sws_type* state,
                                                  std::uint32_t options);
[[nodiscard]] int MDB_mdr_splfnd_nxt_merged_city(MDB_mdr_work_area_type* wa,
                                                 MDB_mdr_merged_city_sws_type* state);
[[nodiscard]] int MDB_mdr_splfnd_prev_merged_city(MDB_mdr_work_area_type* wa,
                                                  MDB_mdr_merged_city_sws_type* state);
