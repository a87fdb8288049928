#pragma once
// Learned-route discounts of the route search: an adjacency that covers road the user has
// driven before (learned segments in the direction's cache, mdb_PreferredLinks.h) loses a
// share of its cost for each learned segment it covers. The adjacency is cut into a share list
// once per expansion: segment ids with their share of the adjacency (fractions of 0xFFFF) in
// segment-id mode, the link's sections with their share in percent in node mode. Statuses: 0
// done (a learned segment found); 1 failure; 2 the share list was cut at its capacity; 3
// nothing found. Nothing here allocates or throws.

#include "UNT/MDB/mdb_PreferredLinks.h"
#include "UNT/MDB/mdb_RteNodeAccess.h"

#include <cstdint>

struct MDB_rte_nod_wa_type;
struct MDB_rte_node_info_type;
struct MDB_adj_node_info_type;

// Adjacency slots of one expansion and entries of one share list.
inline constexpr std::uint32_t RTE_PREF_SLOTS = 30;
inline constexpr std::uint32_t RTE_PREF_LIST_MAX = 50;

struct RTE_pref_ssid_share_type
{
    std::uint32_t low_ssid, high_ssid_dir;
    // The segment's share of the adjacency, a fraction of 0xFFFF.
    std::uint16_t share;
};

// One adjacency slot's share list.
struct RTE_pref_share_list_type
{
    RTE_pref_ssid_share_type ssids[RTE_PREF_LIST_MAX];
    // Node mode: the sections, with their storage.
    RTE_seg_list_type secs;
    RTE_seg_type sec_store[RTE_PREF_LIST_MAX];
    std::uint8_t count;
    // The link had more sections (or segment ids) than the list holds: the part beyond keeps
    // its full cost.
    std::uint8_t cut;
};

struct RTE_pref_state_type;
// Fills a slot's list in segment-id mode: 0, 3 nothing to list, 2 cut at the capacity, or a
// failure.
using RTE_pref_ssid_builder_type = int (*)(RTE_pref_state_type* state, MDB_rte_nod_wa_type* nod,
                                           const MDB_rte_node_info_type* node,
                                           const MDB_adj_node_info_type* adj,
                                           RTE_pref_share_list_type* list);

// What the discounts read of the routing state.
struct RTE_pref_state_type
{
    // The learned-route work area: statistics, filter and the segment-id flag.
    const MDB_pref_link_wa_type* links;
    // Bit s: the list of slot s is built for this expansion (the expansion clears it).
    std::uint32_t pref_done;
    // RTE_PREF_SLOTS lists, the driver's.
    RTE_pref_share_list_type* lists;
    // Node access of the search, for the sections of a link in node mode.
    const RTE_node_access_type* access;
    // The segment-id lookup of the search in segment-id mode (null: none, no discount).
    RTE_pref_ssid_builder_type build_ssids;
};

// The discount of one share c for a learned segment with route count r and travel-count sum t
// (t > 0): with a route selector c loses (75c + 50) / 100; otherwise c loses its part by how
// often the segment was driven against the window's most driven one. The share kept.
std::uint32_t rte_pref_discounted_share(const MDB_pref_link_wa_type* links, std::uint32_t c,
                                        std::uint32_t routes, std::uint32_t travel);
// Takes the learned shares off the adjacency's cost (slot below RTE_PREF_SLOTS); *applied is
// set when a route selector's discount was taken. The status of the last cache look-up, or of
// a list build that gave nothing.
[[nodiscard]] int
rte_apply_preferred_link_cost(RTE_pref_state_type* state, MDB_rte_nod_wa_type* nod,
                              const MDB_preferred_link_cache_type* cache,
                              const MDB_rte_node_info_type* node, const MDB_adj_node_info_type* adj,
                              std::uint32_t slot, std::uint32_t* cost, std::uint8_t* applied);
