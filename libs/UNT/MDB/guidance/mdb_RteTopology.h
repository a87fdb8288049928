#pragma once
// The maneuver work area of the route walk (the current map, the cached node with its
// adjacencies, the landmark list) and the junction topology of a route node: the node's
// adjacencies, the restrictions that apply to the route through it, and the branches around
// the outgoing link. Statuses: 0 success; 1 bad data or an unknown map; 2 no room; others as
// the readers give them.

#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/graph/mdb_RteRestr.h"
#include "UNT/MDB/guidance/mdb_NatGuid.h"
#include "UNT/MDB/guidance/mdb_RteGuidanceRecords.h"
#include "UNT/MDB/guidance/mdb_RteManeuverType.h"
#include "UNT/MDB/route/mdb_RteMapCache.h"
#include "UNT/MDB/route/mdb_RteNodeAccess.h"

#include <cstdint>

// Adjacencies read at one node.
constexpr std::uint32_t gcRteMnvMaxAdjs = 30;

struct rte_mnv_wa_type
{
    rte_mnv_switches_type cfg;
    // Date and time for restrictions with date/time modifiers (null: such a restriction does
    // not apply).
    const MDB_rte_cfg_type* rte_cfg;
    RTE_map_cache_type* cache;
    // The basemap's work area and cache index (-1: none); never closed here.
    MDB_work_area_tag_type* basemap;
    std::int16_t basemap_idx;
    // Where other maps are opened.
    MDB_work_area_tag_type* own;
    // The current map: its id (0 none), work area and NOD work area.
    std::uint32_t map_id;
    MDB_work_area_tag_type* map;
    MDB_rte_nod_wa_type* nod;
    // The cached node (all ones: none) and its adjacencies.
    std::uint32_t node_id;
    MDB_rte_node_info_type node;
    MDB_rte_node_block_type block;
    MDB_adj_node_info_type adjs[gcRteMnvMaxAdjs];
    std::uint32_t adj_cnt;
    // Where the node's restriction offsets start (0: none).
    std::uint32_t restr_pos;
    std::uint8_t adjs_loaded;
    // The route-information code of a kind-21 restriction at the node (2 or 3; 0 none), set by
    // the topology scan.
    std::uint8_t route_code;
    // A lane check applies at the node (kinds 12/13 in dialect 0, 25/26 in dialect 1), and the
    // nodes its countdown still runs after it; set by the topology scan.
    std::uint8_t lane_check, lane_countdown;
    rte_landmark_list_type landmarks;
};

// An empty work area over a route map cache.
void rte_mnv_wa_init(rte_mnv_wa_type* mwa, RTE_map_cache_type* cache, MDB_work_area_tag_type* own,
                     MDB_work_area_tag_type* basemap, std::int16_t basemap_idx);

// Makes map_id the current map: nothing when it already is; otherwise closes the current map
// (never the basemap), takes the basemap work area for the basemap's index or opens the map in
// `own`, and takes its NOD work area from the cache. 1 when the cache does not know the map.
[[nodiscard]] int open_maneuver_map(rte_mnv_wa_type* mwa, std::uint32_t map_id);
// The node (of the current map) and its adjacencies, read once per node.
[[nodiscard]] int get_maneuver_adj(rte_mnv_wa_type* mwa, std::uint32_t node_id);

// One of the two links of the route at a node.
struct _guidance_link_info_type
{
    std::uint32_t link;
    std::uint32_t label;
    // Direction bit of the link at the node (selects its adjacency).
    std::uint8_t dir;
    std::uint8_t kind;
    std::uint8_t attr;
    std::uint8_t extra;
};

// The topology of `node`, route node `index` (route: its nodes after it; null skips the
// restriction scan). angle: the turn angle, used when the incoming adjacency is missing.
// out_in_single / out_out_single: exactly one adjacency has the incoming / outgoing link.
[[nodiscard]] int get_maneuver_topology(rte_mnv_wa_type* mwa, std::uint32_t node,
                                        const MDB_rte_type* route, std::uint32_t index,
                                        scposn_type* out_position, std::uint8_t angle,
                                        const _guidance_link_info_type* in,
                                        const _guidance_link_info_type* out,
                                        rte_topology_type* topo, std::uint8_t* out_in_single,
                                        std::uint8_t* out_out_single);

// The branch passes of the topology over a node's adjacencies (in_idx / out_idx: the incoming
// and the outgoing adjacency, -1 when absent; arrival: the direction of travel on arrival);
// kinds[i] is the link kind of adjacency i (the incoming and the outgoing link's included),
// names[i] its name and access[i] whether it has the standard access pattern. dual_t: the node
// is a dual-carriageway T.
void rte_topology_branches(const rte_mnv_switches_type* cfg, const MDB_adj_node_info_type* adjs,
                           std::uint32_t count, int in_idx, int out_idx, std::uint8_t arrival,
                           const std::uint8_t* kinds, const std::uint8_t* access,
                           const std::uint32_t* names, std::uint32_t in_name,
                           std::uint32_t out_name, std::uint8_t dual_t, rte_topology_type* topo);

// 1 when the node of the adjacencies is a T junction on a dual carriageway: two perpendicular
// branches and a straight continuation of guidance segments. seg[i]: adjacency i is a
// guidance segment; in_is_seg is cleared when the incoming adjacency is one; *found / *index:
// the straight continuation.
[[nodiscard]] std::uint8_t
is_qualified_for_doubly_digitized_t_junc(const MDB_adj_node_info_type* adjs, std::uint32_t count,
                                         const std::uint8_t* seg, std::uint32_t in_index,
                                         std::uint8_t vehicle, std::uint8_t* in_is_seg,
                                         std::uint8_t* found, std::uint32_t* index);

// The bearing at route node `index` of its outgoing link (outgoing set) or the direction of
// travel on arrival (the bearing of the incoming link at the node, flipped). The ends come from
// the goals: 1 when the node is neither end of the goal link (bearing 128 for the last node's
// outgoing side), 3 when no adjacency gives the bearing or the incoming link lies across a map
// change at index 1.
[[nodiscard]] int get_outgoing_bearing(rte_mnv_wa_type* mwa, const MDB_rte_type* route,
                                       std::uint32_t index, std::uint8_t outgoing,
                                       std::uint8_t* bearing, const MDB_rte_goal_type* end,
                                       const MDB_rte_goal_type* start);
// Inserts the routing node along route node *index's outgoing link (forward) after it, or the
// one before it on its incoming link (backward; *index then moves to the current node), unless
// that node is the neighbouring route node. 1 when the node has no adjacency for the link, 2
// when the records would pass heap_end (the buffer is then unchanged).
[[nodiscard]] int expand_adjacency(rte_mnv_wa_type* mwa, MDB_rte_type* route, std::uint32_t* index,
                                   const void* heap_end, std::uint8_t forward);

// What a map jump at route node index takes from the goal found in the next map: the jump
// record's position and link-position values (the goal's line, shape segment and point), the
// node's link, length and angle from the end of the goal link that is the next route node
// (goal_seg + 1 and flag bit 6 towards its second node); the angle output is flipped. 1 when
// the next route node is neither end of the goal link.
[[nodiscard]] int rte_jump_from_goal(const MDB_rte_goal_type* goal, MDB_rte_type* route,
                                     std::uint32_t index, MDB_rte_jump_type* jump,
                                     std::uint8_t* angle);
// Sets up the jump at route node index into the target map: the arrival direction from the
// incoming link (node index-1's, or the start goal's link for node 0), the nearest routing node
// of the target map in that direction within `radius`, then rte_jump_from_goal. The search's
// own statuses pass on (3: no road found).
[[nodiscard]] int setup_to_map_jump(rte_mnv_wa_type* mwa, MDB_work_area_tag_type* target,
                                    std::uint32_t radius, MDB_rte_jump_type* jump,
                                    MDB_rte_type* route, std::uint32_t index,
                                    const MDB_rte_goal_type* start, std::uint8_t* angle);

// The landmark entry of a kind-27 restriction at node with its preposition: the landmark's
// label as its id, its distance (the record's 32-bit value), the preposition's priority in
// flags bits 0-3, bit 4 of the restriction value in bit 6, bit 12 set, and the type from the
// preposition's low two attribute bits.
[[nodiscard]] MDB_rte_natural_guidance_node_type
rte_landmark_entry(const MDB_rte_restriction_type* restriction,
                   const MDB_rte_natural_guidance_preposition_type* preposition,
                   std::uint32_t node);

// The natural-guidance cues of a route node into a fresh record (node_index = index): the
// first from the traffic light, the route-information code of a kind-21 restriction (2 or 3,
// 0 none) or the links' extra attribute and guidance classes; the second at a plain crossing
// (plain: the node's crossing test, dual-carriageway T included) or from guidance attribute
// bit 6 of the links. in_adj / out_adj: the two adjacencies at the node, or null.
void rte_ng_node_cues(const rte_topology_type* topo, const _guidance_link_info_type* in,
                      const _guidance_link_info_type* out, const MDB_adj_node_info_type* in_adj,
                      const MDB_adj_node_info_type* out_adj, std::uint8_t traffic_light,
                      std::uint8_t route_code, std::uint8_t plain, std::uint32_t node,
                      std::uint16_t index, MDB_rte_natural_guidance_route_info_type* record);

// The jump kind from the map of a route node to that of the next one: 1 into the basemap, 2
// out of it, 0 within one family and series; otherwise 4 when the node is marked (flag 0x2000
// or the meeting node), else 3. 1 (status) when the cache does not know a map.
[[nodiscard]] int rte_get_jump_kind(const rte_mnv_wa_type* mwa, std::uint32_t map_id,
                                    std::uint32_t next_map_id, std::uint8_t marked,
                                    std::uint8_t* kind);

// What the map-jump routine of route node index needs besides the route: the start goal, the
// basemap search radius of the configuration, a map work area for maps of another series, the
// jump-record counter, whether the node is the meeting node, and where the bearing found by the
// jump set-up goes (null: nowhere).
struct rte_map_jump_args_type
{
    const MDB_rte_goal_type* start;
    std::uint32_t basemap_radius;
    MDB_work_area_tag_type* series_map;
    std::uint32_t* jump_counter;
    std::uint8_t meeting;
    std::uint8_t* setup_angle;
};

// Route node index has no outgoing link: carries flag bit 8 over the jump; inside one map the
// node must repeat the next one (it takes the link and jump bits of the node before and
// becomes kind 21, else 1); across maps it becomes kind 20 with its jump kind in the maneuver
// byte's bits 5-7 and, for kinds 1-4, the jump record at the counter is set up in the map the
// route continues in (kinds 1 and 3) or, roles exchanged, from the next node back into this
// node's map (kinds 2 and 4).
[[nodiscard]] int rte_map_jump(rte_mnv_wa_type* mwa, MDB_rte_type* route, std::uint32_t index,
                               const rte_map_jump_args_type* args);
