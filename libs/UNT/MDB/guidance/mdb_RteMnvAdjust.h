#pragma once
// What the node walk of the maneuver generation does with the turn kind of one node beyond
// rte_get_maneuver_type: map maneuvers, keeps after a ramp end, the ramp bits, folding into the
// previous node's maneuver, roundabout exit numbers, attribute and segment changes, toll
// announcements and the name bit, the exit sides of a roundabout node and the keep at a split
// further back. Maneuver bytes: bits 0-4 the turn kind, bit 5 the road is not named, bits 6-7
// by kind (docs/routing.md). Nothing here reads a map.

#include "UNT/MDB/graph/mdb_RteUtil.h"
#include "UNT/MDB/guidance/mdb_RteManeuverType.h"

#include <cstdint>

// Turn kinds besides those of mdb_RteManeuverType.h.
constexpr std::uint8_t gcRteTurnRight = 2, gcRteTurnLeft = 6;
constexpr std::uint8_t gcRteTurnBasemap = 17;
constexpr std::uint8_t gcRteTurnRoundaboutExitRightFar = 18;
constexpr std::uint8_t gcRteTurnRoundaboutExitLeftFar = 19;
constexpr std::uint8_t gcRteTurnMapJump = 20;
constexpr std::uint8_t gcRteTurnAttributeChange = 26;
constexpr std::uint8_t gcRteTurnMapManeuver = 27;
constexpr std::uint8_t gcRteTurnSegmentChange = 28;

// The maneuver byte's parts.
constexpr std::uint8_t gcRteMnvKindMask = 0x1F;
constexpr std::uint8_t gcRteMnvNoName = 0x20;
constexpr std::uint8_t gcRteMnvBit6 = 0x40;
constexpr std::uint8_t gcRteMnvBit7 = 0x80;

// Route node flags (the node record's flag word).
constexpr std::uint32_t gcRteNodeAngleMask = 0x3F;
constexpr std::uint32_t gcRteNodeDir = 1u << 6;
constexpr std::uint32_t gcRteNodeWholeLink = 1u << 7;
constexpr std::uint32_t gcRteNodeControlled = 1u << 8;
constexpr std::uint32_t gcRteNodeToll = 1u << 9;
constexpr std::uint32_t gcRteNodeLaneShift = 10;
constexpr std::uint32_t gcRteNodeLaneMask = 3u << gcRteNodeLaneShift;
constexpr std::uint32_t gcRteNodeGuidanceClass = 1u << 16;
constexpr std::uint32_t gcRteNodeByte15 = 1u << 17;
constexpr std::uint32_t gcRteNodeSegBit4 = 1u << 18;
constexpr std::uint32_t gcRteNodeAdjBit = 1u << 19;
constexpr std::uint32_t gcRteNodeSegBit0 = 1u << 21;

inline std::uint8_t rte_mnv_kind(std::uint8_t maneuver)
{
    return maneuver & gcRteMnvKindMask;
}
// A map-jump node (kind 20 or 21).
inline bool rte_mnv_is_jump(std::uint8_t maneuver)
{
    const std::uint8_t k = rte_mnv_kind(maneuver);
    return k == gcRteTurnMapJump || k == gcRteTurnMapJumpEnd;
}
// A preset node: bit 6 with a kind among 0-8, 11, 24 and 25.
inline bool rte_mnv_is_preset(std::uint8_t maneuver)
{
    return (maneuver & gcRteMnvBit6) && (0x30009FFu >> rte_mnv_kind(maneuver) & 1);
}
// Semicircle units (2^32 to the earth's circumference) in metres, rounded.
inline std::uint32_t rte_mnv_metres(std::uint32_t length)
{
    return rte_units_to_metres(length);
}

// The facts about one node and its two links that the adjustments read.
struct rte_mnv_node_facts_type
{
    std::uint8_t angle;
    std::uint8_t in_kind, out_kind, in_speed, in_class;
    // Guidance attributes (mask 81) at the end of the incoming and the start of the outgoing
    // link.
    std::uint8_t in_attr, out_attr;
    std::uint32_t in_name, out_name;
    // The extra attribute byte (extended routing byte 11) and the toll byte (14) of both links.
    std::uint8_t in_extra, out_extra, in_toll, out_toll;
    // A road sign stands on the outgoing link's stretch.
    std::uint8_t out_sign;
    std::uint8_t drive_left;
    // The node is the route's first.
    std::uint8_t first;
};

// What the adjustments read of the node before.
struct rte_mnv_prev_type
{
    std::uint8_t maneuver;
    std::uint8_t angle;
    // Its link part in metres.
    std::uint32_t metres;
    // Its topology (null: none) and whether a road sign stands on its outgoing link's stretch.
    const rte_topology_type* topo;
    std::uint8_t out_sign;
};

// Steps 1-4 of the adjustments on the kind rte_get_maneuver_type gave: kind 27 for a map
// maneuver, a keep after a ramp end (keep_after_ramp: the configuration allows it), the ramp's
// left and exit bits, and the straight onto a ramp. Returns the maneuver byte.
[[nodiscard]] std::uint8_t rte_mnv_adjust_kind(std::uint8_t kind, const rte_topology_type* topo,
                                               const rte_mnv_node_facts_type* facts,
                                               const rte_mnv_prev_type* prev,
                                               std::uint8_t keep_after_ramp);

// Folds the node's maneuver (*current) into the previous node's (*previous) where the two
// describe one maneuver over a short link. *folded: the current node's kind moved or was
// dropped.
void rte_mnv_fold(std::uint8_t* previous, std::uint8_t* current,
                  const rte_mnv_node_facts_type* facts, const rte_mnv_prev_type* prev,
                  std::uint8_t* folded);

// The exit number of a roundabout exit (kinds 15 and 16) from the nodes with branches on the
// right and on the left counted since the roundabout was entered; both counts are reset.
// Other kinds pass unchanged.
[[nodiscard]] std::uint8_t rte_roundabout_exit(std::uint8_t maneuver, std::uint8_t* right,
                                               std::uint8_t* left);

// Steps 8 and 9: an attribute change (26), a segment change (28) or, with the toll switch, a
// straight onto a toll road (8) on a node without turn that is not suppressed.
[[nodiscard]] std::uint8_t rte_mnv_attr_kinds(std::uint8_t maneuver, const rte_topology_type* topo,
                                              const rte_mnv_node_facts_type* facts,
                                              std::uint8_t toll_switch);

// Step 10: the previous node's bit 5 when the current node goes straight on a named road while
// the incoming road has no valid name (or guidance attribute bit 4).
void rte_mnv_name_bit(std::uint8_t* previous, std::uint8_t current,
                      const rte_mnv_node_facts_type* facts);

// The sides on which a roundabout node has usable branches, from its adjacencies: the one that
// continues on `link` in direction `dir` (or a roundabout link in its place), the one that came
// in, and every other open branch usable by the vehicle that is not a roundabout link (unless
// last). kinds[i]: the link kind of adjacency i; access[i]: it has the standard access pattern;
// access_bits[i]: its access bits.
struct rte_roundabout_node_type
{
    const MDB_adj_node_info_type* adjs;
    std::uint32_t count;
    const std::uint8_t* kinds;
    const std::uint8_t* standard;
    const std::uint16_t* access_bits;
    std::uint16_t access_mask;
    std::uint32_t link;
    std::uint8_t dir;
    std::uint8_t last;
};
void rte_roundabout_sides(const rte_roundabout_node_type* node, std::uint8_t vehicle,
                          std::uint8_t strict_access, std::uint8_t drive_left, std::uint8_t* right,
                          std::uint8_t* left);

// The kind a junction further back gets for a keep (24 or 25) at the node: 25 for a keep left
// when the junction's ramps lie only on the left, 24 for a keep right with ramps only on the
// right; 0 when the junction does not qualify.
[[nodiscard]] std::uint8_t rte_split_keep(std::uint8_t kind, const rte_topology_type* junction);
