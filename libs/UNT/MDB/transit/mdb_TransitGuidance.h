#pragma once
// The guidance of a transit journey (docs/transit.md), edited in place in its solution: every
// transit node gets the step code of what happens there, every run of road nodes becomes an
// engine route whose maneuvers are copied back, and road nodes where nothing happens are merged
// away. Statuses: 0 success; 1 an access bearing not found or a road node given as goal of a
// transit node; 2 a buffer too small; 3 a link not among its node's adjacencies; the readers'
// statuses pass through. A solution whose guidance failed must not be used. Nothing here
// allocates beyond what the nearest-road search does, or throws.

#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/guidance/mdb_RteManeuvers.h"
#include "UNT/MDB/route/mdb_RteSearchMem.h"
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/transit/mdb_TransitSolution.h"

#include <cstdint>

// Step codes of transit nodes (side bits 0-3).
enum : std::uint8_t
{
    RTE_MULTI_STEP_STAY = 0,
    RTE_MULTI_STEP_ENTER = 2,
    RTE_MULTI_STEP_LEAVE = 3,
    RTE_MULTI_STEP_BOARD = 4,
    RTE_MULTI_STEP_ALIGHT = 5,
    RTE_MULTI_STEP_TRANSFER = 6,
    RTE_MULTI_STEP_WALK_FROM_STOP = 8,
};
// The maneuver kind bits of a transit node: all set.
constexpr std::uint8_t gcRteMultiTransitManeuver = 31;
// A wait at a stop this long is a transfer even on one line.
constexpr std::uint32_t gcRteMultiTransferWait = 300;

namespace rte_multi_guidance_detail
{
constexpr std::uint32_t Align(std::uint64_t n)
{
    return static_cast<std::uint32_t>((n + 7) & ~std::uint64_t{7});
}
} // namespace rte_multi_guidance_detail

// The bytes of the buffer the guidance of a solution of node_count nodes needs, 8-byte aligned:
// a map work area, a routing work area, a line scratch, the maneuver scratch of the walking
// legs and one engine route node per node. Room beyond it is free memory for the maneuvers of
// the walking legs (the nodes and records they add).
constexpr std::uint64_t rte_multimodal_guidance_bytes(std::uint32_t node_count)
{
    using rte_multi_guidance_detail::Align;
    return std::uint64_t{Align(sizeof(MDB_work_area_tag_type))} + Align(sizeof(RTE_wa_type)) +
           Align(sizeof(MDB_uline_type)) + Align(gcRteManeuverWaSize) +
           std::uint64_t{node_count} * sizeof(MDB_rte_node_id_type);
}

// The guidance of one solution (cfg: the routing configuration; multi_cfg: the transit one,
// whose departure is read). origin and destination are the journey's two route goals. The
// buffer (8-byte aligned) holds rte_multimodal_guidance_bytes of the node count; the map cache
// is the search's. A walking leg of one road node takes the turn of its own angle; longer legs
// get theirs from the maneuver generation, in the buffer up to its end.
[[nodiscard]] int
RTE_get_multimodal_guidance(RTE_map_cache_type* map_cache, const _MDB_multi_nod_wa_type* transit,
                            MDB_rte_multi_sol_type* solution, const MDB_rte_goal_type* origin,
                            const MDB_rte_goal_type* destination, const MDB_rte_cfg_type* cfg,
                            const _MDB_rte_multi_config_type* multi_cfg, void* buffer,
                            std::uint32_t size);

// The route goal at a road node of the solution, on the link of its step (nod: the routing
// graph of the node's map, map: that map open). 1 for a transit node.
[[nodiscard]] int create_goal(MDB_rte_nod_wa_type* nod, MDB_work_area_tag_type* map,
                              const _MDB_rte_multi_sol_node_type* node, MDB_uline_type* line,
                              MDB_rte_goal_type* goal);

// One engine route node of a road node with its turn angle (flag bits 0-5, angle / 4): from the
// previous node (null: none) into the next one (null: none); goal is the journey's origin for
// its first node, its destination for its last, else null. map opens a map for an access
// bearing's fallback.
[[nodiscard]] int create_rte_node(RTE_wa_type* wa, const _MDB_multi_nod_wa_type* transit,
                                  const _MDB_rte_multi_sol_node_type* node,
                                  const _MDB_rte_multi_sol_node_type* prev,
                                  const _MDB_rte_multi_sol_node_type* next,
                                  MDB_rte_node_id_type* out, const MDB_rte_goal_type* goal,
                                  MDB_work_area_tag_type* map, MDB_uline_type* line);

// The bearing at the road node of the way to (direction 1) or from (direction 0) a station
// entrance or access point (its number in the node's map).
[[nodiscard]] int get_access_bearing(RTE_wa_type* wa, MDB_rte_nod_wa_type* nod,
                                     const _MDB_multi_nod_wa_type* transit, std::uint32_t node,
                                     std::uint32_t access, std::uint8_t direction,
                                     std::uint8_t* bearing, MDB_work_area_tag_type* map,
                                     MDB_uline_type* line);

// The turn angle at a node of a cached map from the incoming link (side: its direction bit)
// into the outgoing one; a given bearing is taken as it is, a link of -1 counts as bearing 0.
[[nodiscard]] int get_turn_angle(RTE_wa_type* wa, std::uint32_t map_id, std::uint32_t in_link,
                                 std::uint8_t in_side, std::uint32_t node, std::uint32_t out_link,
                                 std::uint8_t out_side, const std::uint8_t* in_bearing,
                                 const std::uint8_t* out_bearing, std::uint8_t* angle);
