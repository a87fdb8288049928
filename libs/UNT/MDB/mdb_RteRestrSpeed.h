#pragma once
// Speeds that restriction records impose: a posted speed (kind 8, or a truck speed of kind 17)
// and an administrative speed (kind 19), each as a speed category and sub-limit in a unit.
// Nothing here allocates.

#include "UNT/MDB/mdb_RteConfig.h"
#include "UNT/MDB/mdb_RteRestr.h"

#include <cstdint>

// A speed class of a record: category, sub-limit and unit (1 mph).
struct RTE_restr_speed_type
{
    std::uint8_t category, sub_limit, unit_mph;
};

// 1 when the record gives a speed for this vehicle (kind 8 with sub-code 1, 4 or 5 only with
// force or a modifier list); 0 otherwise, and on a read error of the transport information.
int cnvrt_speed(const MDB_rte_restriction_type* restriction, const MDB_rte_cfg_type* cfg,
                MDB_rte_nod_wa_type* nod_wa, RTE_restr_speed_type* speed, std::uint8_t force);
// 1 when the record is an administrative speed for this vehicle, with the pair in the wanted
// unit.
int cnvrt_admin_speed(const MDB_rte_restriction_type* restriction, const MDB_rte_cfg_type* cfg,
                      const MDB_rte_nod_wa_type* nod_wa, RTE_restr_speed_type* speed,
                      std::uint8_t wanted_mph);
// The administrative speed in the record's own unit.
void fetch_admin_speed(const MDB_rte_restriction_type* restriction, RTE_restr_speed_type* speed);
// Whether (category, sub-limit) a comes before b.
bool rte_restr_speed_lower(std::uint8_t cat_a, std::uint8_t sub_a, std::uint8_t cat_b,
                           std::uint8_t sub_b);
