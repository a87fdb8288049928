#pragma once
// The dynamic-speed hook of the route search: before an adjacency is priced the host may close
// it or give it a speed of its own through its second dynamic-cost callback.

#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/graph/mdb_RteRecords.h"

#include <cstdint>

// The record handed to the host's dynamic-cost callbacks.
struct MDB_dyn_cost_data_type
{
    MDB_work_area_tag_type* map_work_area;
    MDB_rte_nod_wa_type* nod;
    std::uint8_t speed_class;
    std::uint8_t zero;
    std::uint8_t direction;
    // 1 when the configuration's dyn_cost_flag is 0.
    std::uint8_t no_dyn_cost;
    std::uint32_t link_ref;
    std::uint32_t time_cost;
    std::uint32_t from_node, to_node;
    std::uint16_t unset1, unset2;
    void* caller1;
    void* caller2;
    const scposn_type* positions;
    std::int32_t cos_lat;
    void* line_scratch;
    void* scratch;
    std::uint32_t length;
    std::uint8_t zeros[8];
    // 0.1 m/s, 0 none.
    std::uint16_t speed;
    // Out: 0 a new speed, 1 closed.
    std::uint8_t verdict;
    std::uint16_t new_speed;
};

using RTE_dyn_cost_cb_type = int (*)(MDB_dyn_cost_data_type* data, void* context);

// What the hook uses of the search.
struct RTE_dyn_speed_type
{
    RTE_dyn_cost_cb_type callback;
    void* context;
    const MDB_rte_cfg_type* cfg;
    // Configured time factor of each speed class (seconds per 512 m, x 1024).
    const std::uint32_t* time_factor;
    MDB_work_area_tag_type* map_work_area;
    const scposn_type* positions;
    std::int32_t cos_lat;
};

// Asks the host about the adjacency (cost in/out, all ones when closed): a closed verdict
// sets the configuration's dyn_block_cost, a new speed goes to adj_word; changed tells whether
// either happened. Always 0.
int rte_apply_dynamic_speed_to_adj(const RTE_dyn_speed_type* search, MDB_rte_nod_wa_type* nod,
                                   std::uint32_t from_node, void* caller1, void* caller2,
                                   std::uint8_t direction, MDB_adj_node_info_type* adj,
                                   std::uint32_t* cost, bool* changed);
