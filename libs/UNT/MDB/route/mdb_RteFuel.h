#pragma once
// The fuel model of the route search: consumption rates by speed, the average rate of each
// speed category, and the fuel of speeding up, slowing down and idling, simulated second by
// second over the configuration's consumption and accelerations tables (layout in
// mdb_RteConfig.h). Speeds are simulated doubled, so that one second adds a column's
// acceleration (in half units per second). Nothing here fails or allocates.

#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/route/mdb_RteDynSpeed.h"

#include <cstdint>

// Host hook of round-trip shaping: a value for the far position of a link.
using RTE_round_trip_cb_type = std::uint32_t (*)(const scposn_type* position, void* context);

// Shape-point indices of two nodes along a link (0xFFFF: not given); status 0 when done.
using RTE_node_indices_cb_type = int (*)(void* context, MDB_rte_nod_wa_type* nod,
                                         std::uint32_t link, std::uint32_t node_a,
                                         std::uint32_t node_b, std::uint16_t* idx_a,
                                         std::uint16_t* idx_b);

// Whether a link's road between two positions meets a box (1 hit, 0 none); a road that cannot
// be read counts as a hit.
using RTE_shape_hits_box_cb_type = int (*)(void* context, MDB_rte_nod_wa_type* nod,
                                           std::uint32_t link, const scposn_type* from,
                                           const scposn_type* to, const MDB_bbox_type* box);

struct RTE_node_access_type;
struct MDB_rte_avoid_link_type;

// Remembered results of the fuel simulations of one search (direct-mapped): the steps of a
// search price the same few speed classes and delays again and again. Cleared (zeroed) by the
// search driver whenever the tables or the category speeds change.
struct RTE_fuel_memo_type
{
    static constexpr std::uint32_t kSlots = 4096;
    std::uint64_t keys[kSlots]; // 0: empty
    std::uint32_t values[kSlots];
};

struct RTE_track_index_type;

// What the cost and fuel models use of the search, filled by the search driver.
struct RTE_cost_search_type
{
    const MDB_rte_cfg_type* cfg;
    std::uint16_t speed_ms[8];
    std::uint16_t time_factor[8];
    std::uint8_t cat_speed_mph[8], cat_speed_kph[8];
    std::uint32_t avg_fuel_rate_mph[8], avg_fuel_rate_kph[8];
    // Integer mean of the four road_class_pref bytes.
    std::uint8_t avg_class_pref;
    std::uint8_t traffic_ctrl_on;
    std::int32_t cos_lat;
    // The base map's routing graph in base-map mode, else null.
    const MDB_rte_nod_wa_type* bmap_nod;
    // Round-trip shaping, active when the callback is set and the switch is on.
    RTE_round_trip_cb_type round_trip_cb;
    void* round_trip_ctx;
    std::uint8_t round_trip_on;
    // The host's dynamic costs; a second (dynamic-speed) callback replaces them in modes 1, 2.
    RTE_dyn_cost_cb_type dyn_cost_cb;
    void* dyn_cost_ctx;
    std::uint8_t has_dyn_cost2;
    const scposn_type* start_posn;
    // Null: every fuel simulation runs in full.
    RTE_fuel_memo_type* fuel_memo;
    // Node readers (caches may be null) and the map readers of the avoidance tests.
    const RTE_node_access_type* access;
    RTE_node_indices_cb_type node_indices;
    RTE_shape_hits_box_cb_type shape_hits_box;
    void* map_ctx;
    // The search's own copy of the configuration's avoid list, taken at search start
    // (rte_cost_take_avoid_list), where the search keeps the shape-point indices it finds. Null:
    // the configuration's list is only read, its indices found again at each look-up.
    MDB_rte_avoid_link_type* avoid_links;
    std::uint16_t avoid_link_count;
    // The boxes of the configuration's reference track (rte_make_track_index); null: each
    // look-up measures every segment.
    RTE_track_index_type* track_index;
};

// Rows of each unit part of the consumption table where each speed category starts.
inline constexpr std::uint8_t RTE_fuel_mph_start_indices[8] = {0, 1, 4, 6, 8, 11, 13, 16};
inline constexpr std::uint8_t RTE_fuel_kph_start_indices[8] = {0, 2, 6, 10, 14, 18, 20, 26};

// Steady rate of (category, sub-limit, unit): 0 for category 8 and above, the category's
// average for a sub-limit above 6.
std::uint32_t RTE_fuel_get_consumption_rate(const RTE_cost_search_type* w, std::uint8_t category,
                                            std::uint8_t sub_limit, std::uint8_t unit_mph);
// Integer mean of the steady rates over each category's rows (category 7: six rows).
void rte_fuel_get_average_rates_for_speed_cats(std::uint32_t rates_out[8],
                                               const std::uint32_t* consumption_table,
                                               std::uint8_t unit_mph);

std::int32_t MDB_rte_fuel_get_acceleration_from_idx(std::uint8_t column, std::uint8_t unit_mph);
std::uint8_t MDB_rte_fuel_get_acceleration_idx(std::int32_t acceleration, std::uint8_t unit_mph);

void get_speed_cat_lmt_from_speed_idx(std::uint8_t unit_mph, std::uint32_t index,
                                      std::uint8_t* category_out, std::uint8_t* sub_limit_out);
void convert_speed_cat_lmt_from_mph_to_kph(const RTE_cost_search_type* w, std::uint8_t category,
                                           std::uint8_t sub_limit, std::uint8_t* category_out,
                                           std::uint8_t* sub_limit_out);

// Fuel to accelerate from one speed to the other, and the seconds it takes when asked.
std::uint32_t get_cost_to_accelerate(const RTE_cost_search_type* w, std::uint8_t cat_from,
                                     std::uint8_t limit_from, std::uint8_t unit_from,
                                     std::uint8_t cat_to, std::uint8_t limit_to,
                                     std::uint8_t unit_to, std::uint32_t* seconds_out);
// From link A to link B forwards, from B to A in the reverse search.
std::uint32_t rte_fuel_get_cost_to_accelerate(const RTE_cost_search_type* w, std::uint8_t cat_a,
                                              std::uint8_t limit_a, std::uint8_t unit_a,
                                              std::uint8_t cat_b, std::uint8_t limit_b,
                                              std::uint8_t unit_b, std::uint8_t reverse);
// Fuel of a delay between the link travelled before and the one after (A then B forwards):
// slowing down, idling and speeding up again, less the steady fuel over the seconds of speeding
// up; never below 0.
std::uint32_t rte_fuel_get_cost_to_decelerate_accelerate(const RTE_cost_search_type* w,
                                                         std::uint8_t cat_a, std::uint8_t limit_a,
                                                         std::uint8_t unit_a, std::uint8_t cat_b,
                                                         std::uint8_t limit_b, std::uint8_t unit_b,
                                                         std::uint8_t reverse, std::uint32_t delay);
