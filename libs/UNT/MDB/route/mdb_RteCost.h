#pragma once
// The cost model of the route search: the avoidance cost of a link (road preferences, tolls,
// unpaved and marked links, avoided links and areas, the host's dynamic costs, round-trip
// shaping), turns, busy junctions, traffic controls, distance from a reference track and
// climbing. Costs are u32 in the unit of the cost kind (0 metres, 1 seconds, 2 fuel); all ones
// forbids a link, is never scaled or added to, and no sum or product reaches it by overflow:
// every result saturates at RTE_COST_MAX.

#include "UNT/MDB/graph/mdb_NetLines.h"
#include "UNT/MDB/route/mdb_RteFuel.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include <cstdint>

inline constexpr std::uint32_t RTE_COST_FORBIDDEN = 0xFFFFFFFFu;
inline constexpr std::uint32_t RTE_COST_MAX = 0xFFFFFFFEu;

// One entry of the configuration's avoid list (avoid_list, avoid_list_count), which the search
// never writes. In its own copy (RTE_cost_search_type::avoid_links) the search fills the
// shape-point indices (0xFFFF until known) and may exchange the nodes so that idx1 <= idx2.
struct MDB_rte_avoid_link_type
{
    std::uint32_t map_id;
    std::uint32_t link;
    std::uint32_t node1, node2;
    std::uint32_t cost;   // all ones forbids
    std::uint32_t length; // metres from node1; 0: the whole stretch to node2
    std::uint16_t idx1, idx2;
};

// The map readers of the avoidance tests, over the search's avoidance map work area, its road
// header record and its line scratch: the context of rte_cost_map_node_indices and
// rte_cost_map_shape_hits_box (RTE_cost_search_type::map_ctx).
struct RTE_cost_map_type
{
    MDB_work_area_tag_type* map;
    MDB_ulnk_hdr_type* link_hdr;
    MDB_uline_type* line;
};
// Shape-point indices of the nodes along the link, read from the road on the map of the NOD
// work area (opened in the map work area when it holds another): 0xFFFF for a node not given.
int rte_cost_map_node_indices(void* context, MDB_rte_nod_wa_type* nod, std::uint32_t link,
                              std::uint32_t node_a, std::uint32_t node_b, std::uint16_t* idx_a,
                              std::uint16_t* idx_b);
// Whether the road of the link between two positions meets the box: 1 when a segment between
// consecutive shape points of that stretch does, or when the map or the road cannot be read.
int rte_cost_map_shape_hits_box(void* context, MDB_rte_nod_wa_type* nod, std::uint32_t link,
                                const scposn_type* from, const scposn_type* to,
                                const MDB_bbox_type* box);

// P(w, L): the value L weighted by a preference byte (128 doubles it, 255 makes it 9 L).
std::uint32_t rte_cost_weight(std::uint8_t w, std::uint32_t value);
// The link time factor (seconds x 1024 per 512 m) of a speed class and speed value (0.1 m/s,
// 0 none), and the seconds over a distance in metres.
std::uint32_t rte_cost_time_factor(const RTE_cost_search_type* w, std::uint8_t category,
                                   std::uint8_t sub_limit, std::uint8_t unit_mph,
                                   std::uint16_t speed_value);
std::uint32_t rte_cost_seconds(std::uint32_t time_factor, std::uint32_t metres);

std::uint32_t RTE_get_avoidance_cost(const RTE_cost_search_type* w,
                                     const MDB_rte_node_info_type* node_info,
                                     const MDB_adj_node_info_type* adjacency, std::uint32_t L,
                                     std::uint8_t adj_category, std::uint8_t label_category,
                                     std::uint8_t reverse, MDB_rte_nod_wa_type* nod_wa,
                                     scposn_type* far_position);
// Copies the configuration's avoid list into room (capacity entries) as the search's own
// (w->avoid_links); 2 when room is too small, the search then keeping none.
[[nodiscard]] int rte_cost_take_avoid_list(RTE_cost_search_type* w, MDB_rte_avoid_link_type* room,
                                           std::uint16_t capacity);
// Avoided links and areas and the host's costs of one adjacency; far_position may be replaced
// by the far node's exact position.
std::uint32_t rte_get_avoid_cost(const RTE_cost_search_type* w, MDB_rte_nod_wa_type* nod_wa,
                                 std::uint32_t node_id, const MDB_adj_node_info_type* adjacency,
                                 const scposn_type* node_position, scposn_type* far_position,
                                 std::uint8_t forward);
// Shape-point indices of the nodes along the link; an absent node (all ones) gets the index
// that makes the interval cover both segments beside the other. Status 0 when done.
int get_node_indices(const RTE_cost_search_type* w, MDB_rte_nod_wa_type* nod_wa, std::uint32_t link,
                     std::uint32_t node_a, std::uint32_t node_b, std::uint16_t* idx_a_out,
                     std::uint16_t* idx_b_out);
// 1 when the segment touches the box (inside_out: either end lies in it).
int does_seg_cross_box(const scposn_type* p1, const scposn_type* p2, const MDB_bbox_type* box,
                       std::uint8_t* inside_out);
std::uint32_t rte_get_multimodal_avoid_cost(std::uint32_t from_node,
                                            const MDB_adj_node_info_type* adjacency,
                                            const MDB_rte_avoid_link_type* entries,
                                            std::uint32_t count);

// A is the arriving link and B the leaving one in the forward search; speed classes
// (cat, limit, unit), road categories, the arriving heading and leaving bearing.
std::uint32_t RTE_get_turn_cost(const RTE_cost_search_type* w, const MDB_rte_nod_wa_type* nod_wa,
                                std::uint8_t cost_kind, std::uint8_t cat_a, std::uint8_t cat_b,
                                std::uint8_t limit_a, std::uint8_t limit_b, std::uint8_t unit_a,
                                std::uint8_t unit_b, std::uint8_t category_a,
                                std::uint8_t category_b, std::uint8_t heading_in,
                                std::uint8_t bearing_out, std::uint8_t oneway_a,
                                std::uint8_t oneway_b, std::uint8_t arrival_roundabout,
                                std::uint8_t leaving_roundabout, std::uint8_t reverse,
                                std::uint8_t adjacency_count, std::uint8_t* u_turn_out);
std::uint32_t rte_get_node_traversal_cost(
    const RTE_cost_search_type* w, const MDB_adj_node_info_type* adjacencies, std::uint32_t count,
    std::uint8_t cost_kind, std::uint8_t heading_a, std::uint8_t heading_b, std::uint8_t class_fwd,
    std::uint8_t class_rev, std::uint8_t cat_a, std::uint8_t limit_a, std::uint8_t unit_a,
    std::uint8_t cat_b, std::uint8_t limit_b, std::uint8_t unit_b, std::uint8_t reverse);
std::uint32_t rte_get_ped_turn_cost(const MDB_adj_node_info_type* adjacency_in,
                                    const MDB_adj_node_info_type* adjacency_out,
                                    std::uint32_t cost);
std::uint32_t rte_get_traffic_light_cost(const RTE_cost_search_type* w,
                                         const MDB_rte_nod_wa_type* nod_wa,
                                         std::uint8_t control_kind, std::uint8_t class_in,
                                         std::uint8_t class_out, std::uint8_t class_max,
                                         std::uint8_t heading_in, std::uint8_t bearing_out,
                                         std::uint8_t reverse);
std::uint32_t rte_get_traffic_sign_cost(const RTE_cost_search_type* w,
                                        const MDB_rte_nod_wa_type* nod_wa,
                                        std::uint8_t control_kind, std::uint8_t class_in,
                                        std::uint8_t class_out, std::uint8_t class_max,
                                        std::uint8_t heading_in, std::uint8_t bearing_out,
                                        std::uint8_t reverse);
// Metres from the position to the nearest segment of the reference track (0 without one).
// With the search's track index, only the runs of segments whose box can hold a nearer point
// than the nearest found so far are measured; the answer is the same.
std::uint32_t rte_get_trk_cost(const RTE_cost_search_type* w, const scposn_type* position);
// The track of the configuration in runs of segments, each with its box, made once for a
// search; null without a track or when the memory for it is not to be had.
RTE_track_index_type* rte_make_track_index(const MDB_rte_cfg_type* cfg);
void rte_free_track_index(RTE_track_index_type* index);
std::uint32_t RTE_get_elevation_cost(const RTE_cost_search_type* w, std::int32_t elevation_from,
                                     std::int32_t elevation_to, std::uint32_t length,
                                     std::uint8_t category, std::uint8_t sub_limit,
                                     std::uint8_t unit_mph, std::uint16_t speed_value);
