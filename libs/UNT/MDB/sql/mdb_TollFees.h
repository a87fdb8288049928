#pragma once
// The fee of a toll whose price depends on the day and time, from the toll-fee databases
// (class 12) of the calling thread's registry (mdb_SqlLookup.h). Each database covers a box for
// a period of validity; of those that cover the position and the moment of travel, the most
// recently made one (the lower index of two made at the same moment) answers. Only the map
// library's trail manager registers files in this program, so until a caller registers toll-fee
// databases every look-up answers 0 with the outputs untouched. Nothing here throws.

#include "GEO/geo_MapEngineTypes.h"

#include <cstdint>

struct MDB_rte_cfg_type;

// 0: every database considered; fee and currency of the chosen database, untouched when none
// covers the position and moment. 1: no date or time of travel, or unreadable metadata.
// 3: a schema version other than 1 or incomplete coverage data, or the chosen database has no
// fee for the toll then (fee 0xFFFFFFFF, currency 0).
[[nodiscard]] int MDB_dtf_get_fee(const MDB_rte_cfg_type* configuration, std::uint32_t toll_id,
                                  const scposn_type* position, std::uint32_t* fee,
                                  std::uint16_t* currency);
