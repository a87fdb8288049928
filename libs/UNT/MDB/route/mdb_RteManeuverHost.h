#pragma once
// What the maneuver builder (guidance) takes from a route search besides its configuration,
// statistics and route map cache: the record the route driver fills from its routing state and
// hangs on the search's work area (RTE_wa_type::maneuvers) for one call of the builder.

#include "GEO/geo_MapEngineTypes.h"
#include "UNT/MDB/graph/mdb_Jcv.h"

#include <cstdint>

struct MDB_rte_nod_wa_type;
struct MDB_ulnk_hdr_type;
struct MDB_uline_type;
struct MDB_work_area_tag_type;
struct RTE_cost_search_type;
struct RTE_restr_search_type;

// The host's time of a link part: the map and its routing graph, the link's header, the time
// found so far, the two nodes and their positions, the route's first node's position, a line
// scratch, the part's length in metres and the link's road class. Seconds, or all ones when
// unknown.
using RTE_mnv_link_cb_type = std::uint32_t (*)(
    MDB_work_area_tag_type* map, MDB_rte_nod_wa_type* nod, const MDB_ulnk_hdr_type* link,
    std::uint32_t time, std::uint32_t node_a, std::uint32_t node_b, const scposn_type* position_a,
    const scposn_type* position_b, const scposn_type* first, MDB_uline_type* line,
    std::uint32_t metres, std::uint8_t road_class, void* data);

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
