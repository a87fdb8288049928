#pragma once
// Costs, times and fuel of a route's nodes: the node costs recomputed in the walk of the
// maneuver generation (turn angles, elevations, traffic lights, climbs, turn and node costs)
// and the accounting after it (metres, link times from classes, historical and posted speeds,
// the host's extra times, fuel, the totals and the statistics). Statuses as the readers give
// them.

#include "UNT/MDB/guidance/mdb_RteTopology.h"
#include "UNT/MDB/route/mdb_RteCost.h"
#include "UNT/MDB/route/mdb_RteManeuverHost.h"

#include <cstdint>

// The speed bytes of a link part.
struct rte_mnv_speed_type
{
    std::uint8_t cat, step, mph, hist;
};

// The posted limit of a speed category and step in decimetres per second (0: none); step 7
// takes the category's speed of the search.
[[nodiscard]] std::uint32_t rte_mnv_limit_speed(const RTE_cost_search_type* cost,
                                                rte_mnv_speed_type speed);
// Seconds over a link part of `metres` (flags: the node's flag word; extra: the host's time, 0
// none).
[[nodiscard]] std::uint32_t rte_mnv_link_seconds(const rte_mnv_switches_type* sw,
                                                 const RTE_cost_search_type* cost,
                                                 std::uint32_t metres, rte_mnv_speed_type speed,
                                                 std::uint32_t flags, std::uint32_t extra);
// Fuel over a link part (the consumption rate at the posted limit times the time at it).
[[nodiscard]] std::uint32_t rte_mnv_link_fuel(const rte_mnv_switches_type* sw,
                                              const RTE_cost_search_type* cost,
                                              std::uint32_t metres, rte_mnv_speed_type speed,
                                              std::uint32_t flags);

// What the accounting reads besides the route: the switches, the cost model (null: no times or
// fuel), the statistics (null: none), the host's link callback with its data and line scratch
// (null: none), and the maneuver work area and a link header scratch for the callback's maps.
struct rte_mnv_account_type
{
    const rte_mnv_switches_type* sw;
    const RTE_cost_search_type* cost;
    MDB_rte_stats_type* stats;
    RTE_mnv_link_cb_type link_cb;
    void* link_data;
    MDB_uline_type* line;
    rte_mnv_wa_type* mwa;
    MDB_ulnk_hdr_type* link;
};
// Converts every link part to metres, gives it its time and fuel, writes the host's extra time
// into the speed bytes (0 on the last node) and sums the totals from the start values.
[[nodiscard]] int rte_mnv_account(const rte_mnv_account_type* a, MDB_rte_type* route);

// What the recomputation of a node's costs reads: the maneuver work area (the node's map
// current), the route's goals, the cost model, the link kinds of the node's two links, and the
// host's traffic-light switch.
struct rte_mnv_recompute_type
{
    rte_mnv_wa_type* mwa;
    const MDB_rte_goal_type* start;
    const MDB_rte_goal_type* end;
    const RTE_cost_search_type* cost;
    std::uint8_t in_kind, out_kind;
    std::uint8_t traffic_light_on;
};
// The turn angle, elevation and traffic light of node index, and its climb, turn, node and
// traffic-light costs and times (added to the node's time and the route's turn cost).
[[nodiscard]] int rte_mnv_recompute(const rte_mnv_recompute_type* rc, MDB_rte_type* route,
                                    std::uint32_t index);
