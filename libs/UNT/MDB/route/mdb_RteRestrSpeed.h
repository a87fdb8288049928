#pragma once
// Speeds and zones that restriction records impose: a posted speed (kind 8, or a truck speed of
// kind 17) and an administrative speed (kind 19), each as a speed category and sub-limit in a
// unit, found for one adjacency of a node at the link, block and NOD levels; and environmental
// zones (kind 28). Statuses: 0 success; 1 bad data or a missing output; 3 (speed of one record)
// not in force; any other value is a reader's, passed on. Nothing here allocates.

#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/graph/mdb_RteDtm.h"
#include "UNT/MDB/graph/mdb_RteRecords.h"
#include "UNT/MDB/graph/mdb_RteRestr.h"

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
// A kind-8 record with sub-code 0 on a road of category 4 or more is taken halfway up to the
// road's category, its sub-limit halved when that raised it.
void rte_restr_kind8_raise(const MDB_rte_restriction_type* restriction, std::uint8_t road_category,
                           RTE_restr_speed_type* speed);
// Packed speed byte: bits 0-2 the category, 3-5 the sub-limit, 6 the unit; bit 7 is kept.
void rte_restr_pack_speed(const RTE_restr_speed_type* speed, std::uint8_t* out);

struct RTE_restr_search_type;

// The speed restrictions of one adjacency at a node: the adjacency takes the lowest speed that
// applies (allow_raise: also a kind-8 record of sub-code 0); speed_out receives the posted
// restriction, admin_out the administrative speed (both packed, may be null); with apply_admin
// the adjacency is also lowered to the administrative speed.
[[nodiscard]] int RTE_find_speed_restr(MDB_rte_nod_wa_type* nod_wa, const RTE_restr_search_type* w,
                                       const MDB_rte_cfg_type* cfg,
                                       const MDB_rte_node_info_type* node_info,
                                       const MDB_rte_node_block_type* block, std::uint32_t list_pos,
                                       std::uint8_t windowed, std::uint8_t allow_raise,
                                       std::uint8_t apply_admin, MDB_adj_node_info_type* adjacency,
                                       std::uint8_t* speed_out, std::uint8_t* admin_out);
// The block-level (format 2 only) and NOD-level administrative speeds and zones of one
// adjacency; the last five are in and out (cfg null: every record holds, no speeds).
[[nodiscard]] int RTE_find_block_restr(MDB_rte_nod_wa_type* nod_wa, const RTE_restr_search_type* w,
                                       const MDB_rte_cfg_type* cfg,
                                       const MDB_rte_node_info_type* node_info,
                                       const MDB_rte_node_block_type* block, std::uint8_t windowed,
                                       const MDB_adj_node_info_type* adjacency,
                                       std::uint8_t* admin_cat, std::uint8_t* admin_sub,
                                       std::uint8_t* admin_unit, std::uint8_t* admin_found,
                                       std::uint8_t* zone);
[[nodiscard]] int RTE_find_nod_restr(MDB_rte_nod_wa_type* nod_wa, const RTE_restr_search_type* w,
                                     const MDB_rte_cfg_type* cfg,
                                     const MDB_rte_node_info_type* node_info,
                                     const MDB_rte_node_block_type* block, std::uint8_t windowed,
                                     const MDB_adj_node_info_type* adjacency,
                                     std::uint8_t* admin_cat, std::uint8_t* admin_sub,
                                     std::uint8_t* admin_unit, std::uint8_t* admin_found,
                                     std::uint8_t* zone);
// The environmental zone of the link from node to other_node (or, with direction, of the
// node's adjacency on the link whose direction bit is *direction): 0 none, 1 inside, 2 outside.
// 1 when the node has no adjacencies.
[[nodiscard]] int rte_find_env_zone_restr(const RTE_restr_search_type* w,
                                          MDB_rte_nod_wa_type* nod_wa, const MDB_rte_cfg_type* cfg,
                                          std::uint32_t node, std::uint32_t other_node,
                                          std::uint32_t link, const std::uint8_t* direction,
                                          std::uint8_t* zone_out);
[[nodiscard]] int RTE_find_env_zone_restr(MDB_rte_nod_wa_type* nod_wa, const MDB_rte_cfg_type* cfg,
                                          std::uint32_t node, std::uint32_t other_node,
                                          std::uint32_t link, std::uint8_t* zone_out);
[[nodiscard]] int rte_find_block_level_env_zone_restr(
    const RTE_restr_search_type* w, const MDB_rte_cfg_type* cfg, MDB_rte_nod_wa_type* nod_wa,
    const MDB_rte_node_info_type* node_info, const MDB_rte_node_block_type* block,
    const MDB_adj_node_info_type* adjacency, std::uint8_t* zone);
[[nodiscard]] int rte_find_nod_level_env_zone_restr(
    const RTE_restr_search_type* w, const MDB_rte_cfg_type* cfg, MDB_rte_nod_wa_type* nod_wa,
    const MDB_rte_node_info_type* node_info, const MDB_rte_node_block_type* block,
    const MDB_adj_node_info_type* adjacency, std::uint8_t* zone);

// The posted speed of a kind-8 record on the adjacency at node_info: 0 with its sub-code, speed
// and unit when it is in force (a record without modifier list only with force; timed_out 1
// when its list put it in force), 3 when not, 1 when an output is missing.
[[nodiscard]] int
RTE_get_speed_restr_typ_lmt_ex(MDB_rte_nod_wa_type* nod_wa, const MDB_rte_node_info_type* node_info,
                               const MDB_rte_restriction_type* restriction,
                               const MDB_adj_node_info_type* adjacency, const MDB_rte_cfg_type* cfg,
                               std::uint8_t* type_out, std::uint8_t* speed_out,
                               std::uint8_t* unit_out, std::uint8_t force, std::uint8_t* timed_out);
[[nodiscard]] int RTE_get_speed_restr_typ_lmt(MDB_rte_nod_wa_type* nod_wa,
                                              const MDB_rte_node_info_type* node_info,
                                              const MDB_rte_restriction_type* restriction,
                                              const MDB_adj_node_info_type* adjacency,
                                              const MDB_rte_cfg_type* cfg, std::uint8_t* type_out,
                                              std::uint8_t* speed_out, std::uint8_t* unit_out);

struct MDB_rte_start_info_type;

// The restrictions of the goal's link at its two nodes, recorded in the goal's flags: one-way
// records clear a node's usable bit (bits 1, 2) when the start information applies them, speed
// records lower the speed class towards each node (bits 12-18, 19-25), a zone sets bit 29, and
// bit 30 tells whether the last holding record was a both-directions one. Of the start
// information, the configuration (null: no link-level record is read), the origin and the
// reverse and apply-one-way flags are read. A modifier list is tested in the window of the
// travel time from the origin the first time it can be, and at the departure instant after
// that. 1 when an argument is missing.
[[nodiscard]] int RTE_check_goal_restrictions(MDB_rte_nod_wa_type* nod_wa, MDB_rte_goal_type* goal,
                                              const MDB_rte_start_info_type* start_info);

// The speed-limit report of a routing adjacency under a configuration, restrictions included
// (an adjacency without a node is reported from the map's link).
[[nodiscard]] int MDB_get_speed_lmt_info(MDB_work_area_tag_type* map, MDB_rte_nod_wa_type* nod_wa,
                                         const MDB_rte_cfg_type* cfg,
                                         const MDB_adj_node_info_type* adjacency,
                                         const MDB_rte_node_block_type* block,
                                         const MDB_rte_node_info_type* node_info,
                                         std::uint32_t link_id, std::uint32_t list_pos,
                                         MDB_speed_lmt_info_type* info);

struct RTE_cost_search_type;

// The fuel of passing the node from link_in (arriving with the direction bit other than
// direction_in) to link_out (leaving with direction_out), both at their restricted speeds: the
// turn's fuel, or the busy junction's when the turn costs none. 1 when an adjacency is missing.
[[nodiscard]] int
rte_fuel_get_turn_traversal_costs(const RTE_cost_search_type* w, MDB_rte_nod_wa_type* nod_wa,
                                  std::uint32_t node, std::uint32_t link_in,
                                  std::uint8_t direction_in, std::uint32_t link_out,
                                  std::uint8_t direction_out, std::uint32_t* cost_out);
