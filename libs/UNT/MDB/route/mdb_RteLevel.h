#pragma once
// The routing-level controller of one search side: it watches how far the side has spread in
// each of 32 direction sectors around its origin and at which costs it met roads of higher
// routing levels, and from that derives per level the cost from which a node counts one level
// higher, so that the expansion leaves the minor roads once the side has gone far enough.
// Costs are the search's own units. Nothing here allocates or reads files; a bad style or an
// inconsistent table is a programming error (glo::Assert_t).

#include "GEO/geo_MapEngineTypes.h"

#include <cstdint>

struct RTE_olist_entry_tag;
struct MDB_rte_node_info_type;
struct MDB_adj_node_info_type;

enum rte_routing_level_switching_style_tag : std::uint8_t
{
    // Every activity that may use major highways.
    RTE_LVL_STYLE_STANDARD = 0,
    // Pedestrians, bicycles and routes that prohibit major highways or interstates: more
    // connections are needed before leaving level 1.
    RTE_LVL_STYLE_AVOID_HIGHWAY = 1,
};

inline constexpr std::uint32_t RTE_LVL_SECTORS = 32;
inline constexpr std::uint32_t RTE_LVL_LEVELS = 4;
inline constexpr std::uint32_t RTE_LVL_CONN_SLOTS = 350;
// A threshold not yet known.
inline constexpr std::uint32_t RTE_LVL_UNKNOWN = 0xFFFFFFFFu;

// Capacities of each level's connection costs and where each level's segment starts.
extern const std::uint32_t STANDARD_NEEDED_ROUTING_LEVEL_CONNECTION_COUNTS[RTE_LVL_LEVELS];
extern const std::uint32_t STANDARD_NEEDED_ROUTING_LEVEL_CONNECTION_INDICES[RTE_LVL_LEVELS];
extern const std::uint32_t AVOID_HIGHWAY_NEEDED_ROUTING_LEVEL_CONNECTION_COUNTS[RTE_LVL_LEVELS];
extern const std::uint32_t AVOID_HIGHWAY_NEEDED_ROUTING_LEVEL_CONNECTION_INDICES[RTE_LVL_LEVELS];

struct rte_routing_level_controller_tag
{
    scposn_type origin;
    // Highest cost closed so far in each 11.25-degree sector (sector 0 starts at north and
    // turns east; negative angles from sector 16 on).
    std::uint32_t sector_cost[RTE_LVL_SECTORS];
    std::uint32_t conn_cnt[RTE_LVL_LEVELS];
    // One segment per level, each sorted descending.
    std::uint32_t conn_cost[RTE_LVL_CONN_SLOTS];
    // From this cost on a node counts one level higher; RTE_LVL_UNKNOWN while not known.
    std::uint32_t level_cost[RTE_LVL_LEVELS];
    const std::uint32_t* cap_tbl;
    const std::uint32_t* ofs_tbl;
};

// Sets the controller up for the side starting at origin; always 0.
int rte_routing_level_controller_construct(rte_routing_level_controller_tag* controller,
                                           const scposn_type* origin,
                                           rte_routing_level_switching_style_tag style);
// The number of thresholds, from level 0 up, that the entry's cost has reached (0-4).
std::uint8_t
rte_routing_level_controller_get_routing_level_for_node(const rte_routing_level_controller_tag* c,
                                                        const RTE_olist_entry_tag* entry);
// Learns from the label being closed (its cost and the road_class bits of its flags), its
// node's position and the node's adjacencies.
void rte_routing_level_controller_notify_of_closing_node(
    rte_routing_level_controller_tag* controller, const RTE_olist_entry_tag* entry,
    const MDB_rte_node_info_type* node, const MDB_adj_node_info_type* adjacencies,
    std::uint32_t count);
// Recomputes the threshold of one level (0-3).
void routing_level_controller_update_search_radius(rte_routing_level_controller_tag* controller,
                                                   std::uint32_t level);
// The i-th kept connection cost of a level, largest first.
std::uint32_t
routing_level_controller_get_connection_cost(const rte_routing_level_controller_tag* controller,
                                             std::uint32_t level, std::uint32_t index);
