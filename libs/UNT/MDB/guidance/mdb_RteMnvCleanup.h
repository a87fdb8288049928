#pragma once
// Passes of the maneuver generation over a whole route: merging nodes where nothing happens,
// the reduction of lane-information runs, and after the accounting (link parts in metres) the
// clean-up passes: U-turns and slight turns over short links, dual-carriageway jogs, keeps just
// before a turn, and turns onto and off fast roads of the basemap. Statuses as the readers give
// them; a bearing that cannot be found passes the node over.

#include "UNT/MDB/guidance/mdb_RteMnvAdjust.h"
#include "UNT/MDB/guidance/mdb_RteTopology.h"

#include <cstdint>

// Whether node index (0 < index < count - 1) may be merged into the node before: it goes on on
// the same link with the same speed category, has no turn kind, lane state or junction view,
// its elevation does not differ and the node before is no jump. preset_named: a preset node
// whose bit 5 is clear is never merged (the pass after the lane reduction).
[[nodiscard]] bool rte_mnv_can_merge(const rte_mnv_switches_type* sw, const MDB_rte_type* route,
                                     std::uint32_t index, bool preset_named);
// Merges node index into the node before: lengths, link_extra, times and fuel add up, the
// historical speeds are averaged by length; the node and its natural-guidance records go.
void rte_mnv_merge(MDB_rte_type* route, std::uint32_t index);
// The merge pass over the whole route (after the lane reduction).
void rte_mnv_merge_pass(const rte_mnv_switches_type* sw, MDB_rte_type* route);

// Reduces the runs of lane states 1 and 2 without a turn kind (docs/routing.md).
void rte_mnv_lane_runs(MDB_rte_type* route);

// What the clean-up passes read: the maneuver work area (maps and bearings), the route's goals,
// a link header scratch and the search's U-turn enable.
struct rte_mnv_pass_type
{
    rte_mnv_wa_type* mwa;
    const MDB_rte_goal_type* start;
    const MDB_rte_goal_type* end;
    MDB_ulnk_hdr_type* link;
    std::uint8_t u_turn_on;
};
// U-turns over a short link (1) and slight turns over a short link (2).
[[nodiscard]] int rte_mnv_uturn_pass(const rte_mnv_pass_type* p, MDB_rte_type* route);
[[nodiscard]] int rte_mnv_slight_turn_pass(const rte_mnv_pass_type* p, MDB_rte_type* route);
// Dual-carriageway jogs (3) and keeps just before a turn (4).
void rte_mnv_jog_pass(MDB_rte_type* route);
void rte_mnv_keeps_before_turn(MDB_rte_type* route);

// The basemap-turn pass: basemap: the open basemap's work area and map id; start_in_basemap:
// the start goal lies on it.
struct rte_mnv_basemap_pass_type
{
    MDB_work_area_tag_type* basemap;
    std::uint32_t basemap_id;
    const MDB_rte_goal_type* start;
    std::uint8_t start_in_basemap;
    MDB_ulnk_hdr_type* link;
};
[[nodiscard]] int rte_mnv_basemap_pass(const rte_mnv_basemap_pass_type* p, MDB_rte_type* route);
