#pragma once
// When a restriction record holds, and what it does to the adjacencies of a node: the vehicle
// test on the record's access word, the configuration test (truck dimensions and hazardous
// goods, ignored kinds), the record's transport modifiers and date/time modifier list (a single
// instant, or the window in which the route passes the node), the cost of a holding record, and
// the node application of the route search's expansion: a node's link-level records matched
// backwards through the label chain, then the block- and NOD-level records, then the entries
// into restriction groups and environmental zones. Statuses: 0 success; 1 bad data; any other
// value is a reader's, passed on. Costs are those of mdb_RteCost.h: all ones forbids. Nothing
// here allocates.

#include "UNT/MDB/graph/mdb_RteDtm.h"
#include "UNT/MDB/graph/mdb_RteRestr.h"
#include "UNT/MDB/route/mdb_RteCost.h"
#include "UNT/MDB/route/mdb_RteMapCache.h"
#include "UNT/MDB/route/mdb_RteNodeAccess.h"
#include "UNT/MDB/route/mdb_RteSearchMem.h"

#include <cstdint>

// What the route log receives from the node application: a forbidden adjacency, and a record
// whose path cannot be matched (a both-directions record without exactly two nodes), which is
// passed over.
inline constexpr std::uint8_t RTE_RESTR_LOG_FORBIDDEN = 12;
inline constexpr std::uint8_t RTE_RESTR_LOG_ODD_RECORD = 13;
using RTE_restr_log_cb_type = void (*)(void* context, std::uint8_t what,
                                       const MDB_adj_node_info_type* adjacency,
                                       const MDB_rte_restriction_type* restriction);

// Adjacencies one node application handles at most.
inline constexpr std::uint32_t RTE_RESTR_MAX_ADJS = 128;

// The fee database: the amount and currency of a fee id for the configuration's date, time and
// vehicle at a position; 0 when it was found.
using RTE_fee_lookup_cb_type = int (*)(void* context, const MDB_rte_cfg_type* cfg,
                                       std::uint32_t fee_id, const scposn_type* position,
                                       std::uint32_t* amount, std::uint16_t* currency);

// Flag bits of an open label that the restriction step reads.
inline constexpr std::uint32_t RTE_OFLAG_ZONE_MARK = 1u << 23;
inline constexpr std::uint32_t RTE_OFLAG_RESTR_GROUP = 1u << 24;

// What the restriction code uses of the route search, filled by the search driver. Every
// pointer but cfg may be null outside a search.
struct RTE_restr_search_type
{
    const MDB_rte_cfg_type* cfg;
    // The fuel rates that scale costs in fuel mode (null: costs are kept).
    const RTE_cost_search_type* cost;
    // The labels of both directions.
    RTE_wa_type* wa;
    const RTE_node_access_type* access;
    // The maps of the search (path restrictions and restriction groups).
    RTE_map_cache_type* maps;
    scposn_type start_posn, dest_posn;
    // Cosine of the search's latitude, 31 fraction bits.
    std::int32_t cos_lat;
    // Estimated seconds x 1024 per 512 m of the travel from the start (0: the time does not move).
    std::uint32_t est_time_factor;
    // Each direction's recorded path before its origin (0 forward, 1 reverse), nearest first:
    // search-wide node ids and the link from each node to the one before it (all ones unknown).
    const std::uint32_t* pre_nodes[2];
    const std::uint32_t* pre_links[2];
    std::uint8_t pre_count[2];
    RTE_restr_log_cb_type log_cb;
    void* log_context;
    // Route assembly: the monetary-cost list (null: no fees), the fee database and the end
    // points of the forward and reverse searches.
    MDB_rte_monetary_cost_wa_t* money;
    RTE_fee_lookup_cb_type fee_lookup;
    void* fee_context;
    const MDB_rte_goal_type* goals[2];
};

// The adjacency's own access word: adj_flags bits 17-26, then link_attr2 bits 0-5.
std::uint16_t rte_adj_access_word(const MDB_adj_node_info_type* adjacency);
// G(w): the record's access word leaves the vehicle under the record (the vehicle's bit is
// clear), or is a carpool word while carpool lanes are not avoided.
bool rte_restr_access_holds(const MDB_rte_cfg_type* cfg, std::uint16_t mask, std::uint16_t w);

// 1 when the record does not hold for this vehicle on the adjacency (null: none).
int rte_adj_disqualifies_restriction(const MDB_nod_wa_type* nod, const MDB_rte_cfg_type* cfg,
                                     const MDB_rte_restriction_type* restriction,
                                     const MDB_adj_node_info_type* adjacency);
// 1 when the configuration ignores the record (transport: a kind-17 record's, or null).
int rte_config_ignores_restriction(const MDB_rte_cfg_type* cfg,
                                   const MDB_rte_restriction_type* restriction,
                                   const MDB_rte_transport_type* transport,
                                   const scposn_type* destination);
int rte_ignore_restriction(const MDB_rte_cfg_type* cfg, const MDB_rte_restriction_type* restriction,
                           const MDB_rte_transport_type* transport,
                           const MDB_adj_node_info_type* adjacency, const MDB_nod_wa_type* nod,
                           const scposn_type* destination);
// applies = 1 when the record holds for the configuration; a two-node record is tested on the
// adjacency from its first node to its second (none: status 1).
[[nodiscard]] int RTE_restr_applies_to_cfg(const MDB_rte_cfg_type* cfg, MDB_rte_nod_wa_type* nod_wa,
                                           const MDB_rte_restriction_type* restriction,
                                           const MDB_rte_transport_type* transport,
                                           const scposn_type* position, std::uint8_t* applies);

// A limit in US units (feet x 10 or hundredweight-like tons) converted to metric, truncated.
std::uint32_t rte_restr_us_to_metric(std::uint32_t value, bool weight);
// triggered = all ones when the modifier's condition holds for the vehicle, else 0.
void get_trans_mod_cost(const mdb_rte_trans_mod_type_tag* modifier, const MDB_rte_cfg_type* cfg,
                        std::uint32_t* triggered);
// holds = whether every transport modifier of the record read holds (true without a list).
[[nodiscard]] int rte_restr_trans_mods_hold(MDB_file_hndl_type nod_file,
                                            const MDB_rte_restriction_type* restriction,
                                            const MDB_rte_cfg_type* cfg, bool* holds);

// Whether a record is in force at the position: its modifier list unless time windows are off
// (never without a date), then its transport modifiers. w may be null.
[[nodiscard]] int rte_restr_in_force(const RTE_restr_search_type* w, const MDB_rte_cfg_type* cfg,
                                     MDB_rte_nod_wa_type* nod_wa,
                                     const MDB_rte_restriction_type* restriction,
                                     const scposn_type* position, std::uint8_t windowed,
                                     bool* holds);
// Gives the adjacency a speed class and the matching speed in 0.1 m/s.
void rte_restr_set_adj_speed(MDB_adj_node_info_type* adjacency, std::uint8_t category,
                             std::uint8_t sub_limit, std::uint8_t unit_mph);

// Minutes of travel from the search's start to the position (0 without a search or position).
std::uint32_t rte_restr_travel_minutes(const RTE_restr_search_type* w, const scposn_type* position);
// Answers in two 2-bit fields (first day, second day): 1 in force, 2 excluded, 0 no match.
int check_time_restrictions(const RTE_restr_search_type* w, const date_type* date,
                            const time_type* time, const time_type* sunrise,
                            const time_type* sunset, const scposn_type* position,
                            std::uint8_t windowed, const MDB_dtm_type* entries, std::uint32_t count,
                            int prior);
int windowed_is_time_restricted(const date_type* date, const time_type* time,
                                const time_type* sunrise, const time_type* sunset,
                                std::uint32_t minutes, const MDB_dtm_type* entries,
                                std::uint32_t count, int prior);
// Sets holds to 1 (never clears it) when the list at dtm_pos puts the record in force.
[[nodiscard]] int rte_restriction_check_date_time_mods(
    const RTE_restr_search_type* w, MDB_nod_wa_type* nod, const date_type* date,
    const time_type* time, const time_type* sunrise, const time_type* sunset,
    const scposn_type* position, std::uint32_t dtm_pos, std::uint8_t windowed, std::uint8_t* holds);

// Whether a link's preference bits put it on the preferred truck network.
void RTE_is_preferred(const MDB_rte_cfg_type* cfg, std::uint32_t preference_bits,
                      std::uint8_t* preferred);

// The cost of a holding record; zone (may be null) is set by a kind-28 record.
std::uint32_t get_restriction_time_cost(const MDB_rte_cfg_type* cfg, const std::int32_t* cos_factor,
                                        const scposn_type* destination,
                                        const MDB_rte_restriction_type* restriction,
                                        const MDB_rte_transport_type* transport,
                                        const MDB_adj_node_info_type* adjacency,
                                        const scposn_type* node_position, std::uint8_t windowed,
                                        std::uint8_t* zone);
// A configured cost in the unit of the cost kind (0 and all ones are kept).
std::uint32_t rte_restr_scale_cost(const RTE_restr_search_type* w, std::uint32_t cost);

// The node application: for each adjacency of E's node (read from the NOD work area of E's
// map) extra = 0, a cost, or all ones (forbidden); speeds and one-way bits may change. zone,
// group_marks and kind30 (each count bytes, the last two may be null) receive the markers.
[[nodiscard]] int
rte_apply_turn_restrictions(const RTE_restr_search_type* w, const RTE_olist_entry_tag* e,
                            MDB_rte_nod_wa_type* nod_wa, MDB_adj_node_info_type* adjacencies,
                            std::uint32_t count, const MDB_rte_node_info_type* node_info,
                            const MDB_rte_node_block_type* block, std::uint32_t arrival_node,
                            std::uint32_t list_pos, std::uint32_t* extra, std::uint8_t windowed,
                            std::uint8_t* zone, std::uint8_t* group_marks, std::uint8_t* kind30);
// The same for one adjacency without markers.
[[nodiscard]] int rte_is_turn_restricted(const RTE_restr_search_type* w,
                                         const RTE_olist_entry_tag* e, MDB_rte_nod_wa_type* nod_wa,
                                         MDB_adj_node_info_type* adjacency,
                                         const MDB_rte_node_info_type* node_info,
                                         const MDB_rte_node_block_type* block,
                                         std::uint32_t arrival_node, std::uint32_t list_pos,
                                         std::uint32_t* extra, std::uint8_t windowed);
// The block-level (format 2) and NOD-level records: administrative speeds and zones.
[[nodiscard]] int
rte_apply_block_restrictions(const RTE_restr_search_type* w, MDB_adj_node_info_type* adjacencies,
                             std::uint32_t count, const MDB_rte_node_info_type* node_info,
                             const MDB_rte_node_block_type* block, MDB_rte_nod_wa_type* nod_wa,
                             std::uint8_t* admin_markers, std::uint8_t* zone);
[[nodiscard]] int
rte_apply_nod_restrictions(const RTE_restr_search_type* w, MDB_adj_node_info_type* adjacencies,
                           std::uint32_t count, const MDB_rte_node_info_type* node_info,
                           const MDB_rte_node_block_type* block, MDB_rte_nod_wa_type* nod_wa,
                           std::uint8_t* admin_markers, std::uint8_t* zone);
