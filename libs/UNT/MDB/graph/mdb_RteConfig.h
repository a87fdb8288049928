#pragma once
// The route configuration: every preference and tuning value of one route calculation, its
// initialisers for vehicles, pedestrians and activities, the transit configuration, the
// default speed table and the default fuel tables. In memory the record is native; its log form
// (mdb_rte_log_cfg) is the fixed 524-byte layout of docs/routing.md, written field by field.
// Nothing here allocates or fails.

#include "UNT/MDB/core/mdb_Calendar.h"

#include "GEO/geo_MapEngineTypes.h"

#include <array>
#include <cstdint>

// Bytes of the configuration's log form.
constexpr std::uint32_t gcMdbRteCfgLogSize = 524;
// Fuel tables: 23 mph rows of 29 columns, then 33 km/h rows of 41 columns (u32 rates); and
// one (acceleration, deceleration) column pair per speed index, mph first.
constexpr std::uint32_t gcMdbFuelMphRows = 23, gcMdbFuelMphCols = 29, gcMdbFuelMphSteady = 10;
constexpr std::uint32_t gcMdbFuelKphRows = 33, gcMdbFuelKphCols = 41, gcMdbFuelKphSteady = 12;
constexpr std::uint32_t gcMdbFuelRates =
    gcMdbFuelMphRows * gcMdbFuelMphCols + gcMdbFuelKphRows * gcMdbFuelKphCols;
constexpr std::uint32_t gcMdbFuelAccels = 2 * (gcMdbFuelMphRows + gcMdbFuelKphRows);

struct MDB_rte_cfg_type
{
    std::uint8_t avoid_carpool, strict_mode, use_bmap_jumps, block_kind20;
    std::uint8_t toll_factor, unpaved_factor, allow_u_turns, calc_mode;
    std::uint8_t shortest_penalties, time_windows_off, mnv_opt_a, mnv_opt_b;
    std::uint8_t vehicle, vehicle_sub;
    std::uint32_t timed_dir_cost, seasonal_cost, restr_cost, class_change_cost;
    std::uint32_t access_cost_any;
    std::uint32_t access_cost[12];
    std::uint32_t near_dest_cost2, near_dest_dist, flagged_link_factor;
    const date_type* date;
    const time_type* time;
    const time_type* sunrise;
    const time_type* sunset;
    const date_type* learned_date;
    const time_type* learned_time;
    std::uint16_t speed[8];
    std::uint16_t user_speed[8];
    std::uint16_t extra_iter_limit;
    std::uint8_t max_level, dir_switch, heur_speed, max_solutions, edge_search_min_lvl;
    std::uint8_t bmap_jump_slots, bmap_jump_min_b;
    std::uint16_t bmap_jump_min_a;
    std::uint32_t edge_search_radius;
    std::uint8_t bmap_cost_factor, bmap_jump_pct_a, bmap_jump_pct_b, heap_low_pct, gen_modulo;
    std::uint8_t blk_cache_size, link_cache_size, node_cache_size;
    std::uint32_t trail_area_size, traffic_mem_max;
    std::uint8_t clist_hash_bits, node_id_shift, find_maps_max;
    std::uint16_t max_maps, max_mem_maps;
    std::uint8_t road_class_pref[4];
    const void* trail_db;
    std::uint8_t trail_divisor, mixed_maps, quiet_progress;
    std::uint16_t category_drop_cost;
    std::uint8_t solutions_raised, dyn_cost_flag, node_cost_min_cat;
    std::uint32_t node_cost_unit, turn_cost_unit;
    const std::uint8_t* host_option_ptr;
    std::uint32_t start_zone_dist;
    const void* avoid_list;
    std::uint16_t avoid_list_count, avoid_area_count;
    std::uint32_t avoid_area_cost;
    const MDB_bbox_type* avoid_areas;
    // Log byte 244; its meaning is open, its default is kept.
    std::uint8_t reserved_244;
    std::uint8_t rush_hour_sel;
    std::uint32_t track_limit;
    const scposn_type* track_first;
    const scposn_type* track_last;
    std::uint8_t lvl_slack;
    std::uint8_t ped_flags[4];
    std::uint8_t allow_seasonal, mnv_opt_c, turn_side_rule, no_route_compaction, use_g2s;
    std::uint32_t min_distance, max_distance;
    std::uint8_t no_detour_retry, mnv_opt_d, mnv_opt_e, mnv_opt_f;
    const std::uint32_t* fuel_consumptions;
    const std::uint8_t* fuel_accelerations;
    std::uint32_t fuel_factor;
    std::uint8_t truck, truck_reduced_rules, trailers;
    std::uint16_t truck_height, truck_weight, truck_axle_weight, truck_length, truck_width;
    std::uint8_t hazmat, ignore_transport_12_15;
    std::uint32_t transport10_cost, truck_restr_cost, truck_restr_cost2;
    std::uint8_t hist_traffic, hist_traffic_b, hist_traffic_a;
    std::uint8_t elevation_mode, node_elev_kind, mnv_opt_g;
    std::int16_t elev_change_min;
    std::uint32_t elev_cost;
    std::uint8_t elev_factor[3];
    std::uint8_t log_detail, log_nodes;
    std::uint8_t log_extra[4];
    std::uint8_t use_speed_corr, use_pref_links, learned_min_count;
    const std::uint32_t* learned_since;
    std::uint8_t mnv_opt_h, mnv_opt_i, mnv_opt_j;
    std::uint8_t link_avoid[20];
    std::uint8_t use_partitions, partition_slots, lvl_penalty, max_fallback_cat;
    std::uint8_t class_drop_penalty, class_drop_floor;
    std::uint8_t use_dyn_blocks, mnv_opt_k;
    std::uint32_t dyn_block_cost;
    std::uint8_t traffic_speeds, light_cost;
    std::uint16_t light_class_factor;
    std::uint8_t junction_cost;
    std::uint16_t sign_class_factor;
    std::uint8_t sign3_cost;
    std::uint16_t sign3_class_factor;
    std::uint32_t gate_cost[4];
    std::uint8_t use_fee_factors;
    std::uint8_t fee_factor[8];
    std::uint8_t detour_rule;
    std::uint8_t detour_kinds[15];
    std::uint8_t detour_speed_rule;
    std::uint16_t detour_mph;
    std::uint8_t detour_walk_km, env_zone_rule;
    std::uint32_t env_zone_cost;
    std::uint8_t group_rule;
    std::uint32_t group_cost, group_entry_cost;
    std::uint8_t mnv_opt_l, unpaved_prohibit;
    std::uint32_t marker_link_factor;
    // Log bytes 496, 500, 504 and 512; their meaning is open, their defaults are kept.
    std::uint32_t reserved_496, reserved_500;
    std::uint16_t reserved_504;
    std::uint8_t reserved_512;
    std::uint32_t round_trip_cost;
    std::uint16_t round_trip_scale;
    // Set by a host for route preferences of curvy roads. The search does not read it and the
    // log form has no byte for it.
    std::uint8_t curvy_roads;
};

// The transit search's configuration (docs/transit.md gives its order and defaults); fields
// without a name of their own keep their defaults.
struct MDB_rte_avoid_link_type;
struct MDB_rte_multi_config_type
{
    // Miles per hour: estimates of walking and of transit entries; the retry floor of the
    // walking estimate; the number of attempts.
    std::uint8_t estimate_speed_walk, estimate_speed_transit, estimate_speed_floor, max_attempts;
    time_type depart_time;
    date_type depart_date;
    const MDB_rte_avoid_link_type* avoid_list;
    std::uint16_t avoid_count;
    // Bits of the node number in an entry's node key (the map's cache index above them).
    std::uint8_t map_shift;
    // 0 or 2: the lists also compare predecessors.
    std::uint8_t list_key_mode;
    std::uint8_t favour_transit;
    // Per mode 0-10: 255 forbids it, else a surcharge of travel x weight / 128.
    std::uint8_t mode_weight[11];
    // 0: the mode counts as its substitute.
    std::uint8_t mode_enabled[11];
    // Miles per hour (mode 1 walking).
    std::uint8_t mode_speed[11];
    std::uint16_t max_walk_only_expansions, max_transit_expansions;
    std::uint8_t max_meetings;
    // Caps (seconds, all ones none) on the extra time of marked adjacencies.
    std::uint32_t cap_a, cap_b, cap_c, cap_d;
    // Seconds.
    std::uint32_t station_entry_time, station_exit_time;
    std::uint32_t transfer_time_same_system, transfer_time_other_system;
    std::uint32_t min_stop_step_time;
    std::uint32_t turn_cost_param;
    std::uint32_t first_access_cost;
    std::uint32_t same_line_stop_time;
    std::uint32_t word_m, word_n;
    std::uint8_t transit_map_walk_weight;
    // Metres.
    std::uint32_t max_walk;
    std::uint32_t word_w;
    std::uint8_t max_transfers;
    std::uint8_t estimate_factor;
    // The latest arrival (after the departure: arrive-by).
    date_type arrive_date;
    time_type arrive_time;
    std::uint8_t substitute_4, substitute_7, substitute_8;
    std::uint8_t link_cache_large, link_cache_small, max_maps, max_nod_work_areas;
};
using _MDB_rte_multi_config_type = MDB_rte_multi_config_type;

// Default speed of each speed category in mph.
extern const std::uint32_t MDB_rte_dflt_speeds_mph[8];
// The built-in fuel tables (layout above; docs/routing.md gives the rule of the columns other
// than steady driving).
extern const std::array<std::uint32_t, gcMdbFuelRates> MDB_rte_fuel_default_consumptions_table;
extern const std::array<std::uint8_t, gcMdbFuelAccels> MDB_rte_fuel_default_accelerations_table;

void MDB_init_route_config(MDB_rte_cfg_type* cfg);
void MDB_init_route_config_max_distance(MDB_rte_cfg_type* cfg, std::uint32_t distance);
void MDB_init_route_config_ped(MDB_rte_cfg_type* cfg);
// Pedestrian defaults tuned by the ratio b / a of the two distances (0 when a is 0).
void MDB_init_route_config_ped_dist(MDB_rte_cfg_type* cfg, std::uint32_t a, std::uint32_t b);
void MDB_init_route_config_activity(MDB_rte_cfg_type* cfg, std::uint8_t activity,
                                    std::uint8_t sub_kind);
// Transit defaults departing at the date and time, rounded up to a whole minute.
void MDB_rte_multi_init_config(MDB_rte_multi_config_type* cfg, date_type date, time_type time);

// The 524-byte log form: little-endian, each pointer field 0 when null and 1 when set.
void mdb_rte_log_cfg(const MDB_rte_cfg_type* cfg, std::uint8_t out[gcMdbRteCfgLogSize]);
