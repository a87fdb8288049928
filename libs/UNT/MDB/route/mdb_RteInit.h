#pragma once
// The set-up of a route calculation: the host lists the maps around the start and the
// destination, the distinct maps with a routing graph are kept, each end point's nearest
// routable road is chosen among them in the map order (priority, series, family, box), a base
// map that can bridge maps is opened, and whether the first attempt searches without it is
// decided (with a test of whether the detailed maps' boxes join the two ends). The map work
// area, the local area and the map list lie in the request's buffer, in this order. Statuses: 0;
// 1 no buffer, no route-maps context or a zero search radius; 2 the buffer cannot hold them;
// 5 no routable node near the start; 6 none near the destination.

#include "UNT/MDB/route/mdb_RteCalc.h"
#include "UNT/MDB/search/mdb_NrstNodes.h"

#include <cstdint>

// The set-up's working record (after the map work area in the request's buffer).
struct lcl_work_area_type
{
    MDB_bbox_type dest_box, start_box;
    MDB_uline_type* line;
    MDB_nrst_linfo_type best, cand;
    MDB_rte_goal_type cand_goal;
    MDB_rte_start_info_type start_info;
    MDB_rte_nod_wa_type nod_wa;
    MDB_rte_goal_type saved_goal;
    std::uint32_t saved_map_id;
};

// The map order: the host's preferred maps first, detailed before base maps, higher priority,
// the series a's pref_series names, then series 17, 22 and the lower number, a higher order key
// and family, the map whose box holds a's sort_posn, and the lower address. -1 or 1.
int rte_cmp_maps(const void* a, const void* b);

// The road line types the nearest-road searches of a route take.
extern const std::uint16_t MDB_rd_line_typs[25];

// The set-up: the base map's record and the map work area holding it (null without one), and
// the three flags. filter may be null (then no map is preferred).
[[nodiscard]] int mdb_init_route_search(
    MDB_rte_srch_wa_type* req, MDB_rte_map_info_type* base_info, MDB_work_area_tag_type** map_wa,
    std::uint8_t* base_open, std::uint8_t* search_without_base, std::uint8_t* jump,
    int (*filter)(const MDB_rte_map_info_type* map, void* context), void* filter_context);

// The nearest routable nodes of one end point among the maps (sorted here): true when found.
// In local mode the end point goes into the local area's routing-graph work area and its saved
// end point only.
bool find_nrst_nodes(MDB_rte_srch_wa_type* req, lcl_work_area_type* lcl,
                     MDB_rte_map_info_type* maps, std::uint32_t count,
                     MDB_work_area_tag_type* map_wa, bool is_start, bool local);

// The search boxes of the local area around the start and the destination.
void rte_init_lcl_boxes(const MDB_rte_srch_wa_type* req, lcl_work_area_type* lcl);
