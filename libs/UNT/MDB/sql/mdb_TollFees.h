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

// The toll-fee databases as one route calculation reads them: on the first look-up each
// database of the registry has its connection borrowed and its metadata read, kept for the
// later look-ups until the work area is closed. Each answer is MDB_dtf_get_fee's for the same
// arguments, as long as the registry and the databases stay as they were.
struct MDB_dtf_db_list_type;
struct MDB_dtf_wa_type
{
    MDB_dtf_db_list_type* list; // null until the first look-up
};

void MDB_dtf_init_wa(MDB_dtf_wa_type* wa);
[[nodiscard]] int MDB_dtf_get_wa_fee(MDB_dtf_wa_type* wa, const MDB_rte_cfg_type* configuration,
                                     std::uint32_t toll_id, const scposn_type* position,
                                     std::uint32_t* fee, std::uint16_t* currency);
// Gives the connections back; the work area may be used again.
void MDB_dtf_close_wa(MDB_dtf_wa_type* wa);
