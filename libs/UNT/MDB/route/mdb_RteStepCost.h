#pragma once
// The cost of one step of the route search's expansion: from a label E along one adjacency of
// its node to the new label's node. The far-end position and elevation, the link cost by cost
// kind (metres, seconds or fuel) with the level and class-drop penalties, the access penalty,
// avoidance, class change, turn and traffic control, double turns over short links, node
// traversal, the category, minor-road, length-factor and truck terms, climbing, the track
// distance, learned-route discounts and named trails. Sums are taken in 64 bits; a step whose
// cost would reach all ones (forbidden) is rejected, never entered as a cheap label. Nothing here
// allocates.

#include "UNT/MDB/route/mdb_RteExpandSearch.h"

#include <cstdint>

// Per speed category: the minor-road factor of shortest mode and the trucks' speed-class factor;
// per road class the trucks' level factor (all /256).
extern const std::uint16_t s_shortest_rte_cost_factors[8];
extern const std::uint16_t s_truck_spd_cat_cost_factors[8];
extern const std::uint16_t s_truck_rte_lvl_cost_factors[6];

// The box where a truck on a map without a safe level pays the first truck term four times.
bool rte_truck_term_box(const scposn_type* position);

// The map's least road class that trucks may keep to (NOD flags bits 20-21, 1 read as 0; 1 when
// bit 23 is set); 0 when the map gives none.
std::uint8_t rte_get_min_safe_truck_route_lvl(const MDB_rte_nod_wa_type* nod);

// Road category of an adjacency (0 for road class 0, 1 for 1-2, else 2; 3 with link_attr bit 5
// or for road class 4 on a map without NOD flag bit 16), and of a label (road class and flag
// bit 11).
std::uint8_t rte_adj_category(const MDB_rte_nod_wa_type* nod, const MDB_adj_node_info_type* adj);
std::uint8_t rte_label_category(const MDB_rte_nod_wa_type* nod, const RTE_olist_entry_tag* e);

// Why a step is not taken: the rejection reasons of the route log, and the two silent ones.
enum : std::uint8_t
{
    RTE_STEP_TAKEN = 0,
    // A turn the turn model forbids (U-turn).
    RTE_STEP_TURN = 13,
    RTE_STEP_AVOIDED = 21,
    // A truck's double turn over a short link, or shortest mode's max_distance, or a cost
    // that would reach all ones.
    RTE_STEP_DROPPED = 255,
};

// What the step knows of the expansion beyond the adjacency.
struct RTE_step_ctx_type
{
    const RTE_olist_entry_tag* e;
    // E's map, and the adjacency's map (the neighbour's for appended adjacencies).
    MDB_rte_nod_wa_type* nod;
    MDB_rte_nod_wa_type* adj_nod;
    const MDB_rte_node_info_type* node;
    bool forward;
    bool appended;
    // The arrival (the back adjacency, null when not known) and its heading.
    const MDB_adj_node_info_type* back;
    bool arrival_known;
    std::uint8_t heading_in;
    bool edge_node;
    bool fast_bmap_label;
    // The node's highest class before E's max_class is taken in.
    std::uint8_t node_max_class;
    // Own adjacencies of the node and this one's slot among them.
    const MDB_adj_node_info_type* own;
    std::uint32_t own_count;
    std::uint32_t slot;
};

struct RTE_step_out_type
{
    std::uint32_t cost;
    scposn_type far;
    std::int16_t elev;
    // The track distance at the far end (0 without track matching).
    std::uint32_t track;
    std::uint8_t preferred;
    // RTE_STEP_TAKEN, or why the step is not taken.
    std::uint8_t reject;
    // A failed read of the far node or of a trail (0 none): the expansion ends with it once
    // the adjacency is handled.
    int status;
};

// The class-change penalty of leaving E (its road class, category, kind-8 and bit-11 flags,
// arriving link) over the adjacency in speed category c.
std::uint32_t rte_step_class_change_cost(const RTE_expand_search_type* x,
                                         const MDB_rte_nod_wa_type* nod,
                                         const RTE_olist_entry_tag* e,
                                         const MDB_adj_node_info_type* adj, bool forward,
                                         std::uint8_t c);
// A double turn over a short link: t this turn, p the turn before (1/256 circle). 1 when a truck
// may not take it; otherwise *factor is 15 (3 with U-turns allowed) when the turn costs extra, 0
// when not.
int rte_step_double_turn(const MDB_rte_cfg_type* cfg, const MDB_rte_nod_wa_type* nod,
                         std::uint8_t t, std::uint8_t p, const MDB_adj_node_info_type* back,
                         std::uint32_t* factor);

// The cost of the step into out (its fields are all set).
void rte_step_cost(RTE_expand_search_type* x, RTE_srch_wa_type* s, const RTE_step_ctx_type* c,
                   const MDB_adj_node_info_type* adj, RTE_expand_adj_type* data,
                   RTE_step_out_type* out);
