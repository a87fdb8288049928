#pragma once
// Turn kinds of route nodes: the plain kind of a turn angle, the junction's topology record and
// the decision procedure that combines link kinds, angle, classes, names and topology into a
// turn kind (the values of the maneuver byte's bits 0-4, docs/routing.md). Angles are bytes,
// 256 to the circle, clockwise: 1..127 right, 128 back, 129..255 left. Link kinds: 2
// roundabout, 3 ramp, 4 ferry, anything else an ordinary link. Nothing here allocates.

#include "UNT/MDB/graph/mdb_LinkRoute.h"

#include <cstdint>

struct MDB_rte_cfg_type;
struct MDB_work_area_tag_type;

// Turn kinds this file produces.
constexpr std::uint8_t gcRteTurnNone = 0;
constexpr std::uint8_t gcRteTurnUTurn = 4;
constexpr std::uint8_t gcRteTurnStraight = 8;
constexpr std::uint8_t gcRteTurnRamp = 10;
constexpr std::uint8_t gcRteTurnRampEnd = 11;
constexpr std::uint8_t gcRteTurnFerryBoard = 12;
constexpr std::uint8_t gcRteTurnFerryLeave = 13;
constexpr std::uint8_t gcRteTurnRoundaboutEnter = 14;
constexpr std::uint8_t gcRteTurnRoundaboutExitRight = 15;
constexpr std::uint8_t gcRteTurnRoundaboutExitLeft = 16;
constexpr std::uint8_t gcRteTurnMapJumpEnd = 21;
constexpr std::uint8_t gcRteTurnKeepLeft = 24;
constexpr std::uint8_t gcRteTurnKeepRight = 25;
constexpr std::uint8_t gcRteLinkRoundabout = 2, gcRteLinkRamp = 3, gcRteLinkFerry = 4;
// An unknown elevation.
constexpr std::int16_t gcRteElevUnknown = static_cast<std::int16_t>(0x8000);

// The maneuver switches of the route configuration (taken from its maneuver options, the
// assignment in docs/routing.md).
struct rte_mnv_switches_type
{
    // 4: pedestrian (closed links count as open).
    std::uint8_t vehicle;
    // Quiet turns on a road without other branches.
    std::uint8_t follow_road;
    // A forced maneuver that comes out as no turn stays no turn.
    std::uint8_t no_forced_straight;
    // Every kind-7 restriction forces a maneuver, whatever its value.
    std::uint8_t kind7;
    // Spans of kind-18 restrictions are read.
    std::uint8_t map_maneuvers;
    // 0 or 1: which restriction kinds carry lane checks.
    std::uint8_t dialect;
    std::uint8_t natural_guidance;
    std::int16_t elev_threshold;
    // Lane information, and the reduction of its runs after the walk.
    std::uint8_t lanes, lanes_reduce;
    // A keep may follow a ramp end; a straight is announced onto a toll road; turn times are
    // added; posted limits bound the link times; fuel takes the class speed.
    std::uint8_t keep_after_ramp, toll_straight, turn_time, speed_limit, class_speed;
    // Nodes where nothing happens are merged; U-turns over a short link are announced.
    std::uint8_t merge, u_turn;
    // 0 off, 1 the first rush-hour speed class of a link, 2 the second.
    std::uint8_t rush_hour;
    // Bits of the node offset in a node id (the meeting node is compared in them).
    std::uint8_t node_bits;
    // Node elevations are read (and which kind).
    std::uint8_t elevations, elev_kind;
    // Radius in metres of the nearest-road search into the basemap at a map jump.
    std::uint32_t basemap_radius;
};
[[nodiscard]] rte_mnv_switches_type rte_mnv_switches(const MDB_rte_cfg_type* cfg);

// The junction around a route node (zeroed, then filled by the topology builder).
struct rte_topology_type
{
    // The open branch closest to straight ahead, other than the incoming one.
    MDB_adj_node_info_type straightest;
    MDB_adj_node_info_type incoming;
    std::uint32_t node;
    // Far node and link of the competing branch closest to straight ahead; all ones none.
    std::uint32_t closest_node, closest_link;
    std::uint8_t has_incoming, has_straightest;
    // The outgoing link is the only open branch besides the incoming one.
    std::uint8_t alone;
    std::uint8_t out_is_straightest, out_left_of_straightest, out_right_of_straightest;
    std::uint8_t all_ramps;
    std::uint8_t ties;
    std::uint8_t max_speed, max_class, max_class_near, min_class;
    std::uint8_t adj_cnt, open_cnt, branch_cnt;
    std::uint8_t ahead_cnt, ahead_near_cnt, ahead_wide_cnt;
    std::uint8_t left_cnt, right_cnt, overlap_cnt;
    std::uint8_t left_ramps, left_roundabouts, right_roundabouts, right_ramps;
    std::uint8_t ramp_cnt, overlap_ramps;
    std::uint8_t competing_cnt, competing_ramps, competing_std;
    std::uint8_t same_name_cnt;
    std::uint8_t min_dev;
    // Restrictions at the node: kind 7 forces, kind 16 suppresses, kind 0 with value bit 0
    // marks a map maneuver, kind 18 a map-supplied span.
    std::uint8_t forced, suppressed, map_flag;
    std::uint8_t span, span_kind;
    std::uint32_t span_end;
};

// The topology record before the builder fills it.
void rte_topology_init(rte_topology_type* topo, std::uint32_t node);

// 0 within +-15, 1 16..31, 2 32..96, 3 97..127, 4 128, 5 129..159, 6 160..224, 7 225..240.
[[nodiscard]] std::uint8_t rte_get_turn_maneuver(std::uint8_t angle);

// The turn kind at a node. in_attr / out_attr: the guidance attributes at the end of the
// incoming and the start of the outgoing link; map (or null) serves the one read the procedure
// may need, the guidance attributes of the closest competing branch's link (without it they
// count as set). drive_left: the map drives on the left; both_extra: both links carry the
// extended attribute byte 13.
[[nodiscard]] std::uint8_t
rte_get_maneuver_type(const rte_mnv_switches_type* cfg, MDB_work_area_tag_type* map,
                      std::uint8_t angle, std::uint8_t in_kind, std::uint8_t out_kind,
                      std::uint32_t in_name, std::uint32_t out_name, std::uint8_t in_speed,
                      std::uint8_t out_speed, std::uint8_t in_class, std::uint8_t out_class,
                      std::uint8_t in_attr, std::uint8_t out_attr, const rte_topology_type* topo,
                      std::uint8_t in_basemap, std::uint8_t prev_kind, std::uint32_t prev_length,
                      std::uint8_t drive_left, std::uint8_t both_extra);

// 1 when exactly one of the elevations is unknown, 0 when both are, else whether they differ
// by at least the threshold.
[[nodiscard]] std::uint8_t compare_elevations(std::int16_t a, std::int16_t b,
                                              const rte_mnv_switches_type* cfg);
