/*
 * Fills route configurations with their starting values and writes a configuration out as a fixed
 * byte form for the log. The special setups for a single route begin with the general one,
 * directly or through the walking one, and then override fields, so the base call has to come
 * first and a caller's own changes last. The fuel tables are computed from short rows of steady
 * rates, and a route configuration starts out pointing at these shared tables. The multi-mode
 * configuration is a separate struct with its own initializer. The log writer places fields at
 * fixed offsets, independent of the struct's layout in memory.
 */
#include "UNT/MDB/graph/mdb_RteConfig.h"

#include <algorithm>
#include <array>
#include <cstring>

// Indexed by speed category 0 to 7 and rising with it. The configuration does not hold these whole
// mph figures but what RteCfgDefaultSpeed makes of them.
const std::uint32_t MDB_rte_dflt_speeds_mph[8] = {5, 13, 25, 35, 45, 58, 67, 80};

namespace
{
// The largest 32-bit value, used for several costs and for max_distance. Adding even 1 to it in 32
// bits wraps to 0, so a cost has to be compared with it before it goes into a sum.
constexpr std::uint32_t kRteCfgNone = 0xFFFFFFFFu;

// Steady-driving rates per speed index (column 10 of the mph rows, column 12 of the km/h rows).
constexpr std::uint32_t kRteFuelSteadyMph[gcMdbFuelMphRows] = {
    24,  29,  38,  43,  53,  58,  68,  77,  87,  87,  97, 107,
    126, 131, 155, 180, 204, 233, 267, 301, 340, 379, 423};
constexpr std::uint32_t kRteFuelSteadyKph[gcMdbFuelKphRows] = {
    24,  29,  34,  38,  43,  48,  48,  53,  58,  63,  68,  73,  82,  87,  92,  92, 97,
    102, 111, 121, 131, 136, 141, 160, 175, 189, 204, 219, 233, 248, 262, 277, 292};

// Column k of a row stands for an acceleration a = k - steady column; its rate is
// floor(steady x (16 + a) / 16), so that every row rises with the acceleration and the steady
// column keeps its rate. 16 + a stays positive over both parts of the table.
constexpr std::array<std::uint32_t, gcMdbFuelRates> RteFuelConsumptions()
{
    std::array<std::uint32_t, gcMdbFuelRates> t{};
    // One running index lays the rows end to end, mph block first. Row r, column k of the km/h
    // block is therefore at gcMdbFuelMphRows * gcMdbFuelMphCols + r * gcMdbFuelKphCols + k, and
    // readers of the table depend on that order.
    std::uint32_t i = 0;
    // With the steady column at 10, the first row (24) starts at 24 x 6 / 16 = 9 and reaches 24 in
    // column 10. Multiplying before dividing means that only the final rate is rounded down: 29
    // one column below steady gives 29 x 15 / 16 = 27.
    for (std::uint32_t row = 0; row < gcMdbFuelMphRows; ++row)
        for (std::uint32_t k = 0; k < gcMdbFuelMphCols; ++k)
            t[i++] = kRteFuelSteadyMph[row] * (16 + k - gcMdbFuelMphSteady) / 16;
    // The index carries on from the mph block and must not restart. The steady column is 12 here,
    // so column 0 is scaled by 4 / 16 and the first row starts at 6.
    for (std::uint32_t row = 0; row < gcMdbFuelKphRows; ++row)
        for (std::uint32_t k = 0; k < gcMdbFuelKphCols; ++k)
            t[i++] = kRteFuelSteadyKph[row] * (16 + k - gcMdbFuelKphSteady) / 16;
    return t;
}

// Two bytes for each speed row, in the row order of the rates table. The two values change at
// different rows: mph row 9 holds 15 and 8, row 10 holds 13 and 8.
constexpr std::array<std::uint8_t, gcMdbFuelAccels> RteFuelAccelerations()
{
    std::array<std::uint8_t, gcMdbFuelAccels> t{};
    for (std::uint32_t i = 0; i < gcMdbFuelMphRows; ++i)
    {
        t[2 * i] = i <= 9 ? 15 : 13;
        t[2 * i + 1] = i <= 7 ? 6 : 8;
    }
    for (std::uint32_t i = 0; i < gcMdbFuelKphRows; ++i)
    {
        // The km/h pairs follow all the mph pairs; with 23 mph rows, km/h row 0 starts at index
        // 46.
        std::uint8_t* pair = &t[2 * (gcMdbFuelMphRows + i)];
        pair[0] = i <= 16 ? 20 : 17;
        pair[1] = i <= 12 ? 5 : 8;
    }
    return t;
}

// Converts a category's mph into the unit of the speed fields: 4580 / 1024 is about 4.47, the
// factor from mph to tenths of a metre per second. The result is truncated, so category 0 gives 5
// x 4580 / 1024 = 22 and category 7 gives 80 x 4580 / 1024 = 357. The category must be below 8,
// since it indexes the table unchecked.
std::uint16_t RteCfgDefaultSpeed(unsigned category)
{
    return static_cast<std::uint16_t>(MDB_rte_dflt_speeds_mph[category] * 4580 / 1024);
}
} // namespace

const std::array<std::uint32_t, gcMdbFuelRates> MDB_rte_fuel_default_consumptions_table =
    RteFuelConsumptions();
const std::array<std::uint8_t, gcMdbFuelAccels> MDB_rte_fuel_default_accelerations_table =
    RteFuelAccelerations();

// Assigns a fresh struct first, so whatever the caller had set is lost, pointers included, and a
// field not named below keeps its initial value. Call it before making any individual settings.
void MDB_init_route_config(MDB_rte_cfg_type* cfg)
{
    *cfg = MDB_rte_cfg_type{};
    cfg->avoid_carpool = 1;
    cfg->use_bmap_jumps = 1;
    cfg->toll_factor = 1;
    cfg->unpaved_factor = 1;
    cfg->calc_mode = 1;
    cfg->shortest_penalties = 1;
    cfg->time_windows_off = 1;
    cfg->mnv_opt_b = 1;
    cfg->vehicle_sub = 255;
    cfg->timed_dir_cost = 30;
    cfg->seasonal_cost = 600;
    cfg->restr_cost = kRteCfgNone;
    cfg->class_change_cost = 2;
    cfg->access_cost_any = kRteCfgNone;
    std::fill(std::begin(cfg->access_cost), std::end(cfg->access_cost), kRteCfgNone);
    cfg->near_dest_cost2 = 300;
    cfg->flagged_link_factor = 3;
    for (unsigned c = 0; c < 8; ++c)
        cfg->speed[c] = cfg->user_speed[c] = RteCfgDefaultSpeed(c);
    cfg->extra_iter_limit = 2000;
    cfg->max_level = 4;
    cfg->dir_switch = 20;
    cfg->heur_speed = 27;
    cfg->max_solutions = 12;
    cfg->edge_search_min_lvl = 2;
    cfg->bmap_jump_slots = 15;
    cfg->bmap_jump_min_b = 250;
    cfg->bmap_jump_min_a = 1024;
    cfg->edge_search_radius = 1000;
    cfg->bmap_cost_factor = 10;
    cfg->bmap_jump_pct_a = 50;
    cfg->bmap_jump_pct_b = 75;
    cfg->heap_low_pct = 75;
    cfg->gen_modulo = 15;
    cfg->blk_cache_size = cfg->link_cache_size = cfg->node_cache_size = 32;
    cfg->trail_area_size = 5120;
    cfg->traffic_mem_max = 1162144;
    cfg->clist_hash_bits = 6;
    cfg->node_id_shift = 24;
    cfg->find_maps_max = 4;
    cfg->max_maps = 48;
    cfg->max_mem_maps = 16;
    std::fill(std::begin(cfg->road_class_pref), std::end(cfg->road_class_pref), 128);
    cfg->trail_divisor = 12;
    cfg->quiet_progress = 1;
    cfg->category_drop_cost = 50;
    cfg->dyn_cost_flag = 1;
    cfg->node_cost_min_cat = 2;
    cfg->node_cost_unit = 4;
    cfg->turn_cost_unit = 3;
    cfg->avoid_area_cost = kRteCfgNone;
    cfg->reserved_244 = 2;
    cfg->lvl_slack = 100;
    cfg->use_g2s = 1;
    cfg->max_distance = kRteCfgNone;
    // Only the addresses are stored: the tables are shared by all configurations and last as long
    // as the program. A caller that substitutes its own tables has to keep them alive while the
    // configuration is in use.
    cfg->fuel_consumptions = MDB_rte_fuel_default_consumptions_table.data();
    cfg->fuel_accelerations = MDB_rte_fuel_default_accelerations_table.data();
    cfg->fuel_factor = 4;
    cfg->truck_restr_cost = kRteCfgNone;
    cfg->truck_restr_cost2 = kRteCfgNone;
    cfg->elev_change_min = 20;
    cfg->elev_cost = 20;
    cfg->elev_factor[1] = 1;
    cfg->elev_factor[2] = 3;
    cfg->use_speed_corr = 1;
    cfg->use_pref_links = 1;
    cfg->learned_min_count = 3;
    cfg->mnv_opt_h = cfg->mnv_opt_i = cfg->mnv_opt_j = 1;
    // This also holds after MDB_init_route_config_ped, which leaves link_avoid alone; only
    // activities 4 and 5 in MDB_init_route_config_activity set the entry back to 0.
    cfg->link_avoid[0] = 255;
    cfg->use_partitions = 1;
    cfg->partition_slots = 16;
    cfg->max_fallback_cat = 7;
    cfg->class_drop_floor = 1;
    cfg->use_dyn_blocks = 1;
    cfg->mnv_opt_k = 1;
    cfg->dyn_block_cost = kRteCfgNone;
    cfg->light_cost = 30;
    cfg->light_class_factor = 64;
    cfg->junction_cost = 40;
    cfg->sign_class_factor = 32;
    cfg->sign3_cost = 10;
    cfg->sign3_class_factor = 64;
    cfg->gate_cost[0] = 1200;
    cfg->gate_cost[1] = 600;
    cfg->gate_cost[2] = 2400;
    cfg->gate_cost[3] = 600;
    std::fill(std::begin(cfg->fee_factor), std::end(cfg->fee_factor), 255);
    cfg->detour_rule = 1;
    cfg->detour_kinds[1] = cfg->detour_kinds[2] = cfg->detour_kinds[3] = 1;
    cfg->detour_mph = 55;
    cfg->detour_walk_km = 6;
    cfg->env_zone_cost = 1800;
    cfg->group_rule = 1;
    cfg->group_cost = 1800;
    cfg->group_entry_cost = 1800;
    cfg->mnv_opt_l = 1;
    cfg->marker_link_factor = 200;
    cfg->reserved_496 = 5000;
    cfg->reserved_500 = 1000;
    cfg->reserved_504 = 2000;
    cfg->reserved_512 = 10;
    cfg->round_trip_cost = 1800;
    cfg->round_trip_scale = 32;
}

// General setup with a distance cap, in which calc_mode, the shortest-route penalties and the
// class change, node and turn costs are all zeroed.
void MDB_init_route_config_max_distance(MDB_rte_cfg_type* cfg, std::uint32_t distance)
{
    // Has to come before the cap is stored, because it sets max_distance to all ones.
    MDB_init_route_config(cfg);
    cfg->max_distance = distance;
    cfg->calc_mode = 0;
    cfg->shortest_penalties = 0;
    cfg->class_change_cost = 0;
    cfg->node_cost_unit = 0;
    cfg->turn_cost_unit = 0;
}

// General setup changed for vehicle 4. All eight categories get the same speed, so the road
// category no longer affects it, and max_level drops from 4 to 0.
void MDB_init_route_config_ped(MDB_rte_cfg_type* cfg)
{
    MDB_init_route_config(cfg);
    cfg->vehicle = 4;
    cfg->road_class_pref[3] = 255;
    // In the unit of RteCfgDefaultSpeed, 13 is about 1.3 metres per second.
    std::fill(std::begin(cfg->speed), std::end(cfg->speed), 13);
    std::fill(std::begin(cfg->user_speed), std::end(cfg->user_speed), 13);
    cfg->max_level = 0;
    cfg->heur_speed = 15;
    cfg->dyn_cost_flag = 0;
    std::fill(std::begin(cfg->ped_flags), std::end(cfg->ped_flags), 1);
    cfg->allow_seasonal = 0;
}

// Walking setup whose max_level and heur_speed are tuned by the whole-number ratio b / a. The
// smaller the ratio, the higher the level and the lower the heuristic speed, down to level 3 and
// speed 8.
void MDB_init_route_config_ped_dist(MDB_rte_cfg_type* cfg, std::uint32_t a, std::uint32_t b)
{
    struct Row_t
    {
        std::uint32_t threshold;
        std::uint8_t max_level, heur_speed;
    };
    // Thresholds must stay in descending order, because the loop below stops at the first one that
    // the ratio reaches.
    static constexpr Row_t kRows[] = {
        {75, 0, 13}, {60, 1, 12}, {50, 2, 10}, {40, 2, 8}, {30, 3, 8}};
    // A zero a counts as ratio 0 instead of dividing by zero, which selects the last row.
    const std::uint32_t r = a == 0 ? 0 : b / a;
    MDB_init_route_config_ped(cfg);
    // Each threshold that the ratio misses overwrites the row before it, so the last one missed
    // wins. With a = 10 and b = 455 the ratio is 45: it misses 75, 60 and 50, then stops at 40,
    // leaving level 2 and speed 10. From 75 upwards no row applies and the walking setup's 0 and
    // 15 stand.
    for (const Row_t& row : kRows)
    {
        if (r >= row.threshold)
            break;
        cfg->max_level = row.max_level;
        cfg->heur_speed = row.heur_speed;
    }
}

// Picks the base setup by activity, then adjusts the link_avoid entries, and for some activities
// the level and speeds. An activity without a case keeps the general setup and differs only in
// vehicle and vehicle_sub.
void MDB_init_route_config_activity(MDB_rte_cfg_type* cfg, std::uint8_t activity,
                                    std::uint8_t sub_kind)
{
    if (activity == 4)
        MDB_init_route_config_ped(cfg);
    else
        MDB_init_route_config(cfg);
    // Stored after the base setup, which resets both fields; the general one puts 255 in
    // vehicle_sub.
    cfg->vehicle = activity;
    cfg->vehicle_sub = sub_kind;
    std::uint8_t* avoid = cfg->link_avoid;
    switch (activity)
    {
    case 4:
        avoid[0] = 0;
        // Sub-kinds above 2 get no avoidance entries here, just the cleared entry 0.
        if (sub_kind <= 2)
        {
            avoid[2] = 255;
            avoid[3] = 254;
        }
        break;
    case 11:
        cfg->max_level = 3;
        avoid[11] = 255;
        avoid[0] = 255;
        avoid[2] = 254;
        break;
    case 5:
        // Starts at category 1, so category 0 keeps its slower default of 22 while the other seven
        // share 67, about 6.7 metres per second.
        std::fill(cfg->speed + 1, cfg->speed + 8, 67);
        std::fill(cfg->user_speed + 1, cfg->user_speed + 8, 67);
        cfg->max_level = 0;
        avoid[0] = 0;
        avoid[2] = 255;
        // Sub-kinds 0 and 1 differ only in the strength of entry 17, 63 against 15. A sub-kind
        // above 2 keeps just the common settings made above.
        if (sub_kind == 0 || sub_kind == 1)
        {
            avoid[17] = sub_kind == 0 ? 63 : 15;
            avoid[18] = 254;
        }
        else if (sub_kind == 2)
        {
            avoid[16] = 127;
            avoid[3] = 127;
            avoid[11] = 255;
        }
        break;
    default:
        break;
    }
}

// Resets the whole multi-mode configuration, then stores the departure. Date and time arrive by
// value, so the adjustment at the end leaves the caller's copies unchanged.
void MDB_rte_multi_init_config(MDB_rte_multi_config_type* cfg, date_type date, time_type time)
{
    *cfg = MDB_rte_multi_config_type{};
    cfg->estimate_speed_walk = 10;
    cfg->estimate_speed_transit = 17;
    cfg->estimate_speed_floor = 3;
    cfg->max_attempts = 4;
    cfg->map_shift = 30;
    std::fill(std::begin(cfg->mode_weight), std::end(cfg->mode_weight), 128);
    // Turns on the first eight modes only; the speed list below has eleven entries, so a mode past
    // the eighth can have a speed without being enabled here.
    std::fill(cfg->mode_enabled, cfg->mode_enabled + 8, 1);
    const std::uint8_t speeds[11] = {50, 3, 40, 45, 80, 80, 25, 35, 45, 35, 35};
    std::copy(std::begin(speeds), std::end(speeds), cfg->mode_speed);
    cfg->max_walk_only_expansions = cfg->max_transit_expansions = 100;
    cfg->max_meetings = 12;
    cfg->cap_a = 10;
    cfg->cap_b = 5;
    cfg->cap_c = 20;
    cfg->cap_d = 15;
    cfg->station_entry_time = 15;
    cfg->station_exit_time = 20;
    cfg->transfer_time_same_system = 240;
    cfg->transfer_time_other_system = 120;
    cfg->min_stop_step_time = 120;
    cfg->turn_cost_param = 120;
    cfg->first_access_cost = 5;
    cfg->same_line_stop_time = 3;
    cfg->word_m = 180;
    cfg->transit_map_walk_weight = 2;
    cfg->max_walk = 13000;
    cfg->word_w = kRteCfgNone;
    // The stored half-word 524: its low byte and its high byte.
    cfg->max_transfers = 12;
    cfg->estimate_factor = 2;
    cfg->link_cache_large = 5;
    cfg->link_cache_small = 7;
    cfg->max_maps = 8;
    cfg->max_nod_work_areas = 4;
    // A departure with seconds is not kept as given: the seconds are cleared and the time is then
    // offset by 1. The date goes along by pointer so that it can change with the time, which is
    // why both are stored only afterwards. A departure with zero seconds is stored unchanged.
    if (time.seconds != 0)
    {
        time.seconds = 0;
        mdb_offset_date_time(&date, &time, 1);
    }
    cfg->depart_time = time;
    cfg->depart_date = date;
}

namespace
{
// Writes little-endian fields into a log form.
class RteCfgLog_t
{
public:
    explicit RteCfgLog_t(std::uint8_t* out) : mOut(out) {}
    void U8(std::uint32_t at, std::uint8_t v) { mOut[at] = v; }
    // Takes the value apart by shifts, so the byte order is the same on any host. Bits above 16
    // are dropped; 1024 is written as 00 04.
    void U16(std::uint32_t at, std::uint32_t v)
    {
        for (unsigned i = 0; i < 2; ++i)
            mOut[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    void U32(std::uint32_t at, std::uint32_t v)
    {
        for (unsigned i = 0; i < 4; ++i)
            mOut[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    // A pointer field: 1 when set, never an address.
    void Ptr(std::uint32_t at, const void* p) { U32(at, p ? 1 : 0); }
    // Copies byte arrays as they are; wider elements have to go through U16 or U32 to get a
    // defined byte order.
    void Bytes(std::uint32_t at, const std::uint8_t* v, std::uint32_t n)
    {
        std::memcpy(mOut + at, v, n);
    }

private:
    std::uint8_t* mOut;
};
} // namespace

// Writes the form at offsets that are part of its format: moving or inserting a struct member
// changes nothing here, but a new field needs a free offset of its own. The last field ends at
// byte 522, so the form must be at least that long.
void mdb_rte_log_cfg(const MDB_rte_cfg_type* c, std::uint8_t out[gcMdbRteCfgLogSize])
{
    // The offsets leave gaps, such as bytes 14, 15 and 161, that nothing below writes. Without the
    // clearing they would keep the buffer's old contents, and equal configurations could give
    // different forms.
    std::memset(out, 0, gcMdbRteCfgLogSize);
    RteCfgLog_t w(out);
    // The order of this list is the byte order in the form: vehicle lands at byte 12 and
    // vehicle_sub at 13.
    const std::uint8_t head[14] = {c->avoid_carpool,    c->strict_mode, c->use_bmap_jumps,
                                   c->block_kind20,     c->toll_factor, c->unpaved_factor,
                                   c->allow_u_turns,    c->calc_mode,   c->shortest_penalties,
                                   c->time_windows_off, c->mnv_opt_a,   c->mnv_opt_b,
                                   c->vehicle,          c->vehicle_sub};
    w.Bytes(0, head, sizeof head);
    w.U32(16, c->timed_dir_cost);
    w.U32(20, c->seasonal_cost);
    w.U32(24, c->restr_cost);
    w.U32(28, c->class_change_cost);
    w.U32(32, c->access_cost_any);
    // Twelve costs fill bytes 36 to 83, directly up to the next field at 84.
    for (unsigned i = 0; i < 12; ++i)
        w.U32(36 + 4 * i, c->access_cost[i]);
    w.U32(84, c->near_dest_cost2);
    w.U32(88, c->near_dest_dist);
    w.U32(92, c->flagged_link_factor);
    w.Ptr(96, c->date);
    w.Ptr(100, c->time);
    w.Ptr(104, c->sunrise);
    w.Ptr(108, c->sunset);
    w.Ptr(112, c->learned_date);
    w.Ptr(116, c->learned_time);
    // Two separate runs filled together: speed takes bytes 120 to 135 and user_speed 136 to 151.
    for (unsigned i = 0; i < 8; ++i)
    {
        w.U16(120 + 2 * i, c->speed[i]);
        w.U16(136 + 2 * i, c->user_speed[i]);
    }
    w.U16(152, c->extra_iter_limit);
    w.U8(154, c->max_level);
    w.U8(155, c->dir_switch);
    w.U8(156, c->heur_speed);
    w.U8(157, c->max_solutions);
    w.U8(158, c->edge_search_min_lvl);
    w.U8(159, c->bmap_jump_slots);
    w.U8(160, c->bmap_jump_min_b);
    w.U16(162, c->bmap_jump_min_a);
    w.U32(164, c->edge_search_radius);
    w.U8(168, c->bmap_cost_factor);
    w.U8(169, c->bmap_jump_pct_a);
    w.U8(170, c->bmap_jump_pct_b);
    w.U8(171, c->heap_low_pct);
    w.U8(172, c->gen_modulo);
    w.U8(173, c->blk_cache_size);
    w.U8(174, c->link_cache_size);
    w.U8(175, c->node_cache_size);
    w.U32(176, c->trail_area_size);
    w.U32(180, c->traffic_mem_max);
    w.U8(184, c->clist_hash_bits);
    w.U8(185, c->node_id_shift);
    w.U8(186, c->find_maps_max);
    w.U16(188, c->max_maps);
    w.U16(190, c->max_mem_maps);
    w.Bytes(192, c->road_class_pref, 4);
    w.Ptr(196, c->trail_db);
    w.U8(200, c->trail_divisor);
    w.U8(201, c->mixed_maps);
    w.U8(202, c->quiet_progress);
    w.U16(204, c->category_drop_cost);
    w.U8(206, c->solutions_raised);
    w.U8(207, c->dyn_cost_flag);
    w.U8(208, c->node_cost_min_cat);
    w.U32(212, c->node_cost_unit);
    w.U32(216, c->turn_cost_unit);
    w.Ptr(220, c->host_option_ptr);
    w.U32(224, c->start_zone_dist);
    w.Ptr(228, c->avoid_list);
    w.U16(232, c->avoid_list_count);
    w.U16(234, c->avoid_area_count);
    w.U32(236, c->avoid_area_cost);
    w.Ptr(240, c->avoid_areas);
    w.U8(244, c->reserved_244);
    w.U8(245, c->rush_hour_sel);
    w.U32(248, c->track_limit);
    w.Ptr(252, c->track_first);
    w.Ptr(256, c->track_last);
    w.U8(260, c->lvl_slack);
    w.Bytes(261, c->ped_flags, 4);
    w.U8(265, c->allow_seasonal);
    w.U8(266, c->mnv_opt_c);
    w.U8(267, c->turn_side_rule);
    w.U8(268, c->no_route_compaction);
    w.U8(269, c->use_g2s);
    w.U32(272, c->min_distance);
    w.U32(276, c->max_distance);
    w.U8(280, c->no_detour_retry);
    w.U8(281, c->mnv_opt_d);
    w.U8(282, c->mnv_opt_e);
    w.U8(283, c->mnv_opt_f);
    w.Ptr(284, c->fuel_consumptions);
    w.Ptr(288, c->fuel_accelerations);
    w.U32(292, c->fuel_factor);
    w.U8(296, c->truck);
    w.U8(297, c->truck_reduced_rules);
    w.U8(298, c->trailers);
    w.U16(300, c->truck_height);
    w.U16(302, c->truck_weight);
    w.U16(304, c->truck_axle_weight);
    w.U16(306, c->truck_length);
    w.U16(308, c->truck_width);
    w.U8(310, c->hazmat);
    w.U8(311, c->ignore_transport_12_15);
    w.U32(312, c->transport10_cost);
    w.U32(316, c->truck_restr_cost);
    w.U32(320, c->truck_restr_cost2);
    w.U8(324, c->hist_traffic);
    w.U8(325, c->hist_traffic_b);
    w.U8(326, c->hist_traffic_a);
    w.U8(328, c->elevation_mode);
    w.U8(329, c->node_elev_kind);
    w.U8(330, c->mnv_opt_g);
    // Only the low 16 bits are kept; the default of 20 appears as bytes 14 00 in hexadecimal.
    w.U16(332, static_cast<std::uint16_t>(c->elev_change_min));
    w.U32(336, c->elev_cost);
    w.Bytes(340, c->elev_factor, 3);
    w.U8(344, c->log_detail);
    w.U8(345, c->log_nodes);
    w.Bytes(346, c->log_extra, 4);
    w.U8(350, c->use_speed_corr);
    w.U8(352, c->use_pref_links);
    w.U8(353, c->learned_min_count);
    w.Ptr(356, c->learned_since);
    w.U8(360, c->mnv_opt_h);
    w.U8(361, c->mnv_opt_i);
    w.U8(362, c->mnv_opt_j);
    w.Bytes(363, c->link_avoid, 20);
    w.U8(383, c->use_partitions);
    w.U8(384, c->partition_slots);
    w.U8(385, c->lvl_penalty);
    w.U8(386, c->max_fallback_cat);
    w.U8(387, c->class_drop_penalty);
    w.U8(388, c->class_drop_floor);
    w.U8(392, c->use_dyn_blocks);
    w.U8(393, c->mnv_opt_k);
    w.U32(396, c->dyn_block_cost);
    w.U8(400, c->traffic_speeds);
    w.U8(402, c->light_cost);
    w.U16(404, c->light_class_factor);
    w.U8(406, c->junction_cost);
    w.U16(408, c->sign_class_factor);
    w.U8(410, c->sign3_cost);
    w.U16(412, c->sign3_class_factor);
    for (unsigned i = 0; i < 4; ++i)
        w.U32(416 + 4 * i, c->gate_cost[i]);
    w.U8(432, c->use_fee_factors);
    w.Bytes(433, c->fee_factor, 8);
    w.U8(442, c->detour_rule);
    w.Bytes(443, c->detour_kinds, 15);
    w.U8(458, c->detour_speed_rule);
    w.U16(460, c->detour_mph);
    w.U8(462, c->detour_walk_km);
    w.U8(464, c->env_zone_rule);
    w.U32(468, c->env_zone_cost);
    w.U8(472, c->group_rule);
    w.U32(476, c->group_cost);
    w.U32(480, c->group_entry_cost);
    w.U8(484, c->mnv_opt_l);
    w.U8(488, c->unpaved_prohibit);
    w.U32(492, c->marker_link_factor);
    w.U32(496, c->reserved_496);
    w.U32(500, c->reserved_500);
    w.U16(504, c->reserved_504);
    w.U8(512, c->reserved_512);
    w.U32(516, c->round_trip_cost);
    w.U16(520, c->round_trip_scale);
}
