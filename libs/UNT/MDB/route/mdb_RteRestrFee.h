#pragma once
// The fees of a found route: the fee records (kind 10) of each link at the time of travel,
// summed into the monetary-cost list by currency and source, with fee groups collected once
// per route. Fees that depend on the day and time are priced by the search's fee_lookup (the
// search driver's is rte_toll_fee_lookup over the toll-fee databases read once per call), or,
// without one, by the toll-fee databases (MDB_dtf_get_fee). A fee the fee database cannot
// price makes the total unknown (all ones) and is still counted. Statuses: 0 success; 1 the
// fee-group list cannot grow (it stays as it was) or a missing map; 2 no first allocation of the
// list; any other value is a reader's, passed on. The fee-group list is the one allocation
// (std::malloc; MDB_rte_destroy_monetary_cost_wa frees it).

#include "UNT/MDB/route/mdb_RteRestrApply.h"
#include "UNT/MDB/sql/mdb_TollFees.h"

#include <cstdint>

// Fee groups the list takes at most.
inline constexpr std::uint32_t RTE_FEE_GROUPS_MAX = 1u << 20;
inline constexpr std::uint32_t RTE_FEE_GROUPS_STEP = 20;

// Adds the amount to the detail of (currency, source): the first entry that has them or is free.
void set_detailed_fee_info(MDB_detailed_fee_info_t* details, std::uint32_t detail_capacity,
                           std::uint16_t currency, std::uint8_t source, std::uint32_t amount);

// A fee look-up (RTE_fee_lookup_cb_type) over the toll-fee work area (MDB_dtf_wa_type) that
// the context points to.
[[nodiscard]] int rte_toll_fee_lookup(void* context, const MDB_rte_cfg_type* cfg,
                                      std::uint32_t fee_id, const scposn_type* position,
                                      std::uint32_t* amount, std::uint16_t* currency);

// The fees of the adjacency's link at the node (end_flag: the records must run from the
// adjacency's node to this one).
[[nodiscard]] int RTE_get_money_restrs(MDB_rte_nod_wa_type* nod_wa, const RTE_restr_search_type* w,
                                       const MDB_rte_node_info_type* node_info,
                                       const MDB_rte_node_block_type* block, std::uint32_t list_pos,
                                       const MDB_adj_node_info_type* adjacency,
                                       std::uint8_t end_flag);
// The fees of the partial link between the node and the end point of the forward (end_flag 0)
// or the reverse (1) search.
[[nodiscard]] int RTE_get_goal_money_restrs(const RTE_restr_search_type* w, std::uint32_t node,
                                            std::uint8_t end_flag);
