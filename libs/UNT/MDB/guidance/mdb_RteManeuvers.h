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
#include "UNT/MDB/route/mdb_RteRestrApply.h"
#include "UNT/MDB/route/mdb_RteSearchMem.h"

#include <cstdint>

// What the maneuver generation takes from the routing work area besides its configuration,
// statistics and route map cache (RTE_wa_type::maneuvers, filled by the route driver).
struct RTE_maneuver_host_type
{
    // The scratch buffer that becomes the maneuver work area (gcRteManeuverWaSize bytes at
    // least, aligned for it).
    void* scratch;
    std::uint32_t scratch_size;
    // The open basemap's work area and cache index (-1: none), and whether the start goal lies
    // on it.
    MDB_work_area_tag_type* basemap;
    std::int16_t basemap_idx;
    std::uint8_t start_in_basemap;
    // The search's time factors, category speeds, fuel rates and turn costs (null: the node
    // costs are not recomputed and the links get no time or fuel).
    const RTE_cost_search_type* cost;
    // Environmental zones are looked up with it (null: not looked up).
    const RTE_restr_search_type* restr;
    // The junction-view file callback and its data (null: no junction views).
    mdb_jcv_file_cb_type jcv_cb;
    void* jcv_data;
    // The link callback and its data (null: none) and the line scratch it is given.
    RTE_mnv_link_cb_type link_cb;
    void* link_data;
    MDB_uline_type* line;
    // U-turns over a short link may be announced; traffic lights and elevations are read.
    std::uint8_t u_turn_on, traffic_light_on, elevation_on;
};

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
