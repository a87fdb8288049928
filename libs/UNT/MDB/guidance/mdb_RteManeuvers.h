#pragma once
// The maneuvers of a found route, completed in place in the route buffer: the turn kind and the
// flags of every node, lone-node copies, the routing nodes along the links, lane and keep
// records and jump nodes, nodes merged where nothing happens, natural-guidance records, and
// times, fuel and totals (docs/routing.md). Statuses: 0 success; 1 the route does not fit its
// goals or maps; 2 no room in the scratch buffer or the route buffer; others as the readers give
// them. Nothing here allocates: the maneuver work area lives in the caller's scratch buffer.

#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/graph/mdb_Jcv.h"
#include "UNT/MDB/guidance/mdb_RteJcv.h"
#include "UNT/MDB/guidance/mdb_RteMnvAccount.h"
#include "UNT/MDB/guidance/mdb_RteTopology.h"
#include "UNT/MDB/route/mdb_RteManeuverHost.h"
#include "UNT/MDB/route/mdb_RteRestrApply.h"
#include "UNT/MDB/route/mdb_RteSearchMem.h"

#include <cstdint>

struct RTE_route_state_type;

// The maneuver work area, laid over the scratch buffer for one call.
struct rte_maneuver_wa_type
{
    // The current node's map and a map of another series.
    MDB_work_area_tag_type map, series;
    rte_mnv_wa_type mnv;
    MDB_jcv_wa_type jcv_wa;
    rte_jcv_type jcv;
    MDB_ulnk_hdr_type link;
};
constexpr std::uint32_t gcRteManeuverWaSize = sizeof(rte_maneuver_wa_type);

// Completes the route found between start and end in place. meeting: all ones, or the node
// where the two searches met (the node costs are then recomputed); heap_end: the end of the
// route buffer, below which the natural-guidance records are stacked.
[[nodiscard]] int RTE_get_route_maneuvers(RTE_wa_type* wa, MDB_rte_type* route,
                                          const MDB_rte_goal_type* start,
                                          const MDB_rte_goal_type* end, std::uint32_t meeting,
                                          void* heap_end);

// The maneuvers of a route that the route driver assembled, built over its routing state (the
// seam route_maneuvers): the host record filled from the state, the builder's scratch taken
// from the top of the free memory [first_free, free_end), the natural-guidance records below
// it, the nodes' lengths in the builder's units. 2 when the free memory cannot hold the
// scratch; otherwise RTE_get_route_maneuvers' status.
[[nodiscard]] int RTE_get_state_maneuvers(RTE_route_state_type* state, MDB_rte_type* route,
                                          const MDB_rte_goal_type* start,
                                          const MDB_rte_goal_type* dest, std::uint32_t meeting,
                                          std::uint8_t* first_free, std::uint8_t* free_end);
