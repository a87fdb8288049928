#pragma once
// The records a route calculation hands across the routing engine's boundary: the end point,
// the route nodes, the route record with its arrays, and the statistics. End points, route
// nodes and statistics hold no pointer and have the same layout in memory as in the log; the
// route record's header is native and has a log form of its own (docs/routing.md).

#include "GEO/geo_MapEngineTypes.h"

#include <cstddef>
#include <cstdint>

// A point on a link of an open map with the link's two end nodes (80 bytes).
struct MDB_rte_goal_type
{
    // The point projected onto the link.
    scposn_type posn;
    // End nodes of the link; all ones: the point cannot leave that way.
    std::uint32_t node1, node2;
    std::uint16_t seg_idx, seg_end;
    // Distances along the link to node1 and node2, in 1/107 m.
    std::uint32_t dist1, dist2;
    std::uint8_t brg1, brg2;
    std::uint8_t end_cost1, end_cost2;
    std::uint32_t flags;
    // The type of the link's first line (a 32-bit field of which the high half stays 0).
    std::uint16_t road_type;
    std::uint8_t road_type_hi[2];
    // The link's first label.
    std::uint32_t label;
    std::uint32_t link_id;
    // The line of the nearest-line candidate the point was placed from.
    std::uint32_t line_id;
    // The ordinal of the nearest line within the link and the nearest segment's index in it.
    std::uint16_t shape_seg, shape_pt;
    // The nearest segment's first point.
    scposn_type ref_posn;
    // Distance along the link from its start to posn, in 1/107 m.
    std::uint32_t link_dist;
    std::uint32_t map_id;
    // The candidate's distance from the requested position.
    std::uint32_t cand_dist;
    // Distance from the requested position to posn, in 1/107 m.
    std::uint32_t dist;
};

// One node of a found route (48 bytes).
struct MDB_rte_node_id_type
{
    std::uint32_t map_id;
    // The link leaving the node, 24 bits (0xFFFFFF: none), and a spare byte.
    std::uint16_t link_id_lo;
    std::uint8_t link_id_hi;
    std::uint8_t spare_a;
    // The node's offset in its map, 24 bits, and a spare byte.
    std::uint16_t node_ofs_lo;
    std::uint8_t node_ofs_hi;
    std::uint8_t spare_b;
    std::uint32_t flags;
    std::uint32_t length, time, fuel;
    std::uint8_t speed_cat, speed_lmt, unit_mph, hist_speed;
    std::uint16_t elev;
    std::uint8_t spare_c[2];
    std::uint32_t hist_delta;
    scposn_type posn;
};

// Where consecutive route nodes change map series or family (filled by guidance).
struct MDB_rte_map_change_type
{
    std::uint8_t bytes[20];
};

// A maneuver record (filled by guidance).
struct MDB_rte_mnv_type
{
    std::uint8_t bytes[68];
};

// The route record: this header, then in one stretch of memory the map changes, the route
// nodes and, after a gap, the maneuvers.
struct MDB_rte_type
{
    std::uint32_t node_count;
    std::uint16_t map_change_count;
    std::uint8_t start_jump, dest_jump;
    std::uint32_t length, time, fuel;
    std::uint32_t first_time_cost, first_length, first_time, first_fuel;
    MDB_rte_map_change_type* map_changes;
    MDB_rte_node_id_type* nodes;
    std::uint8_t flags;
    std::uint32_t mnv_count;
    MDB_rte_mnv_type* mnvs;
};

// Statistics of a route calculation (696 bytes).
struct MDB_rte_stats_type
{
    std::uint32_t olist_peak, olist_bytes, clist_entries;
    std::uint32_t search_counters[2];
    std::uint32_t clist_bytes, table_bytes, maps_used;
    std::uint16_t solutions;
    std::uint8_t spare_a[2];
    std::uint8_t max_level_used;
    std::uint8_t spare_b[3];
    std::uint32_t state_counters[4];
    std::uint32_t words_a[2];
    std::uint32_t mem_maps_used;
    std::uint32_t words_b[10];
    std::uint32_t state_counters2[2];
    std::uint32_t words_c[2];
    std::uint32_t driver_zeroed[2];
    std::uint32_t words_d[3];
    // What following the start road saw at its last step: map, link, node left, node reached.
    std::uint32_t follow_map_id, follow_link, follow_node_from, follow_node_to;
    std::uint32_t gap_searches;
    std::uint32_t prune_note;
    std::uint32_t best_cost;
    // Metres of the route per speed in km/h, 0 to 128.
    std::uint32_t dist_by_speed[129];
    std::uint32_t words_e[2];
};

// Sizes of the records and of the route header in memory, which every size formula uses.
constexpr std::uint32_t gcMdbRteGoalSize = 80;
constexpr std::uint32_t gcMdbRteNodeSize = 48;
constexpr std::uint32_t gcMdbRteMapChangeSize = 20;
constexpr std::uint32_t gcMdbRteMnvSize = 68;
constexpr std::uint32_t gcMdbRteStatsSize = 696;
constexpr std::uint32_t gcMdbRteHdrSize = sizeof(MDB_rte_type);
// Bytes of the route header's log form.
constexpr std::uint32_t gcMdbRteHdrLogSize = 56;

static_assert(sizeof(MDB_rte_goal_type) == gcMdbRteGoalSize);
static_assert(offsetof(MDB_rte_goal_type, link_id) == 44 &&
              offsetof(MDB_rte_goal_type, dist) == 76);
static_assert(sizeof(MDB_rte_node_id_type) == gcMdbRteNodeSize);
static_assert(offsetof(MDB_rte_node_id_type, hist_delta) == 36);
static_assert(sizeof(MDB_rte_map_change_type) == gcMdbRteMapChangeSize);
static_assert(sizeof(MDB_rte_mnv_type) == gcMdbRteMnvSize);
static_assert(sizeof(MDB_rte_stats_type) == gcMdbRteStatsSize);
static_assert(offsetof(MDB_rte_stats_type, state_counters) == 40 &&
              offsetof(MDB_rte_stats_type, words_b) == 68 &&
              offsetof(MDB_rte_stats_type, dist_by_speed) == 172);

// The 24-bit link and node offset of a route node.
std::uint32_t mdb_rte_node_link_id(const MDB_rte_node_id_type* node);
std::uint32_t mdb_rte_node_ofs(const MDB_rte_node_id_type* node);
void mdb_rte_node_set_link_id(MDB_rte_node_id_type* node, std::uint32_t link_id);
void mdb_rte_node_set_ofs(MDB_rte_node_id_type* node, std::uint32_t node_ofs);

// Whether the point can leave its link towards at least one end node.
bool mdb_rte_goal_leavable(const MDB_rte_goal_type* goal);

// Bytes of a route record: header, nodes, map changes, maneuvers and, when there are
// maneuvers, the gap between the end of the nodes and the first of them.
std::uint64_t MDB_rte_size(const MDB_rte_type* route);

// Keeps, between attempts, the closed-label count, the counters copied from the routing state
// with the two words after them, the 56 bytes after mem_maps_used and the last two words;
// zeroes the rest.
void mdb_reset_route_stats_for_new_calculation_attempt(MDB_rte_stats_type* stats);

// Log forms, little-endian at the fixed offsets; pointer fields 0 when null and 1 when set.
void mdb_rte_log_goal(const MDB_rte_goal_type* goal, std::uint8_t out[gcMdbRteGoalSize]);
void mdb_rte_log_node(const MDB_rte_node_id_type* node, std::uint8_t out[gcMdbRteNodeSize]);
void mdb_rte_log_hdr(const MDB_rte_type* route, std::uint8_t out[gcMdbRteHdrLogSize]);
