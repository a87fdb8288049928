#pragma once
// Learned-route discounts of the route search: an adjacency that covers road the user has
// driven before (learned segments in the direction's cache, mdb_PreferredLinks.h) loses a
// share of its cost for each learned segment it covers. The adjacency is cut into a share list
// once per expansion: segment ids with their share of the adjacency (fractions of 0xFFFF) in
// segment-id mode, the link's sections with their share in percent in node mode. Statuses: 0
// done (a learned segment found); 1 failure; 2 the share list was cut at its capacity; 3
// nothing found. Nothing here allocates or throws.

#include "UNT/MDB/route/mdb_RteNodeAccess.h"
#include "UNT/MDB/sql/mdb_PreferredLinks.h"

#include <cstdint>

struct MDB_rte_nod_wa_type;
struct MDB_rte_node_info_type;
struct MDB_adj_node_info_type;
struct MDB_rte_cfg_type;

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

// A read of learned segments into a cache (the store's MDB_find_preferred_ssid_links or
// MDB_find_preferred_node_links).
using RTE_pref_find_type = int (*)(SQL_dbhndl_struct** database,
                                   const MDB_preferred_link_filter_type* filter,
                                   MDB_preferred_link_cache_type* cache,
                                   MDB_pref_link_wa_type* work_area);

// What the learned-route discounts read of the routing state.
struct RTE_pref_state_type
{
    // The learned-route work area: statistics, filter, both directions' caches and the
    // segment-id flag.
    MDB_pref_link_wa_type* links;
    SQL_dbhndl_struct** database;
    // The directions keep tables of their own (their cache records get the loaded box and
    // count).
    std::uint8_t separate_tables;
    // The reference date and time (departure, or learned_date and learned_time).
    const MDB_rte_cfg_type* cfg;
    // The search's start, the cosine of its latitude (Q31) and its estimate factor.
    scposn_type start_posn;
    std::int32_t cos_lat;
    std::uint32_t est_time_factor;
    // The store's reads (MDB_find_preferred_ssid_links, MDB_find_preferred_node_links).
    RTE_pref_find_type find_ssid;
    RTE_pref_find_type find_node;
    // Bit s: the list of slot s is built for this expansion (the expansion clears it).
    std::uint32_t pref_done;
    // RTE_PREF_SLOTS lists, the driver's.
    RTE_pref_share_list_type* lists;
    // Node access of the search, for the sections of a link in node mode.
    const RTE_node_access_type* access;
    // The segment-id lookup of the search in segment-id mode (null: none, no discount).
    RTE_pref_ssid_builder_type build_ssids;
};

// Reloads a direction's learned segments (direction 0 forward, 1 reverse) around a position:
// the cache's search box, the reference time moved on by the estimated travel time to the
// position, the filter for that time, the store's read, sorted. 1 when the reference date or
// time is missing (the box is already the new one); a store status is passed on.
[[nodiscard]] int rte_update_preferred_link_cache(RTE_pref_state_type* state,
                                                  const scposn_type* position,
                                                  MDB_preferred_link_cache_type* cache,
                                                  std::uint8_t direction);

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
