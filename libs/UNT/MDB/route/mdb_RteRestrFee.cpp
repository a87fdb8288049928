/*
 * Sums the fees that link-level restriction records put on a route into the monetary-cost list the
 * search record points to. The goal function finds the adjacency at an end point of the route and
 * passes it to the per-adjacency function, which walks the node's records and hands each entry in
 * force to one pricing step. That step adds an amount or notes a fee group in the list. Some fees
 * are charged only when their group is already listed, so the order in which links are passed in
 * can change the total. Without a monetary-cost list nothing is read or priced.
 */
#include "UNT/MDB/route/mdb_RteRestrFee.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteDtm.h"
#include "UNT/MDB/sql/mdb_TollFees.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
// Marks a total that can no longer be known; once set, later fees leave it as it is.
constexpr std::uint32_t kRestrFeeUnknown = 0xFFFFFFFFu;
constexpr std::uint16_t kRestrFeeNotCounted = 0xFFFF;

// The sum is formed in 64 bits and capped one below the unknown mark, so a large total cannot turn
// into it: 0xFFFFFFF0 + 0x20 gives 0xFFFFFFFE.
void RestrFeeAdd(MDB_rte_monetary_cost_wa_t* money, std::uint32_t amount)
{
    if (money->total != kRestrFeeUnknown)
        money->total = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(std::uint64_t{money->total} + amount, kRestrFeeUnknown - 1));
}

// 0xFFFF means fees are not counted; a count that climbs to it stays there instead of wrapping to
// 0.
void RestrFeeCount(MDB_rte_monetary_cost_wa_t* money)
{
    if (money->fee_count != kRestrFeeNotCounted)
        ++money->fee_count;
}

// The range must be sorted ascending. The group list is two sorted ranges split at base_count, not
// one, so callers search each separately.
bool RestrFeeFind(const std::uint32_t* from, const std::uint32_t* to, std::uint32_t id)
{
    return std::binary_search(from, to, id);
}

// Inserts a fee group into the list's second range at its sorted place, growing the list by
// 20 entries when it is full.
int RestrFeeInsert(MDB_rte_monetary_cost_wa_t* money, std::uint32_t id)
{
    if (money->capacity <= money->count)
    {
        // Checked before the addition, so the capacity never passes RTE_FEE_GROUPS_MAX.
        if (money->capacity > RTE_FEE_GROUPS_MAX - RTE_FEE_GROUPS_STEP)
            return MDB_STATUS_FAILURE;
        const std::uint32_t capacity = money->capacity + RTE_FEE_GROUPS_STEP;
        auto* items = static_cast<std::uint32_t*>(std::malloc(capacity * sizeof(std::uint32_t)));
        if (items == nullptr)
            return MDB_STATUS_FAILURE;
        if (money->count != 0)
            std::memcpy(items, money->items, money->count * sizeof(std::uint32_t));
        // The old array is released only after the copy, so a failed allocation leaves the list
        // intact. Pointers into items taken before an insert may dangle afterwards.
        std::free(money->items);
        money->items = items;
        money->capacity = capacity;
    }
    std::uint32_t* end = money->items + money->count;
    // Only the range from base_count on is searched for the place, so the first range and
    // base_count stay untouched. The growth above guarantees room for the shift by one.
    std::uint32_t* at = std::upper_bound(money->items + money->base_count, end, id);
    std::memmove(at + 1, at, static_cast<std::size_t>(end - at) * sizeof(std::uint32_t));
    *at = id;
    ++money->count;
    return MDB_STATUS_SUCCESS;
}

// One entry of a fee record in force; done is set when no further entry is read.
int RestrFeeEntry(const RTE_restr_search_type* w, const MDB_rte_restriction_type* r,
                  const MDB_dtm_type* e, const scposn_type* position, bool* done)
{
    MDB_rte_monetary_cost_wa_t* money = w->money;
    // Bits 0-1 of sub choose how the fee works, bits 4-7 its class: sub 0x73 gives mode 3, class
    // 7, a fee priced by lookup.
    const std::uint32_t mode = r->sub & 3, fee_class = r->sub >> 4 & 0xF;
    if (mode == 3)
    {
        if (fee_class == 7)
        {
            std::uint32_t amount = 0;
            std::uint16_t currency = 0;
            const int found =
                w->fee_lookup
                    ? w->fee_lookup(w->fee_context, w->cfg, r->fee_id, position, &amount, &currency)
                    : MDB_dtf_get_fee(w->cfg, r->fee_id, position, &amount, &currency);
            if (found == MDB_STATUS_SUCCESS)
            {
                RestrFeeAdd(money, amount);
                money->currency = currency;
                // The third argument from the end, source, keeps looked-up fees (1), amounts held
                // in the entry (2) and group fees (3) in separate detail slots.
                set_detailed_fee_info(money->details, money->detail_capacity, currency, 1, amount);
            }
            else
                // A fee that cannot be priced leaves the total unknown rather than too low.
                money->total = kRestrFeeUnknown;
            // The fee is counted even when its price was not found, and the lookup's failure is
            // not passed on.
            RestrFeeCount(money);
            *done = true;
            return MDB_STATUS_SUCCESS;
        }
        RestrFeeAdd(money, e->ext2);
        set_detailed_fee_info(money->details, money->detail_capacity, money->currency, 2, e->ext2);
        RestrFeeCount(money);
        return MDB_STATUS_SUCCESS;
    }
    if (!e->has_ext)
        return MDB_STATUS_SUCCESS;
    const bool found =
        RestrFeeFind(money->items, money->items + money->base_count, e->ext1) ||
        RestrFeeFind(money->items + money->base_count, money->items + money->count, e->ext1);
    // Mode 1 charges only if the entry's group is already listed; mode 2 lists the group without
    // charging. Testing for absence first keeps duplicates out of the list.
    if (mode == 1 && found)
    {
        RestrFeeAdd(money, e->ext2);
        RestrFeeCount(money);
        set_detailed_fee_info(money->details, money->detail_capacity, money->currency, 3, e->ext2);
    }
    else if (mode == 2 && !found)
        return RestrFeeInsert(money, e->ext1);
    return MDB_STATUS_SUCCESS;
}

// Tells whether the record's two nodes match the direction of travel. With end_flag set the link
// is travelled towards the node, so the record must run from the neighbour to it; a
// both-directions record matches either way.
bool RestrFeeOnPath(const MDB_rte_restriction_type* r, std::uint32_t node,
                    const MDB_adj_node_info_type* a, std::uint8_t end_flag)
{
    const std::uint32_t other = a->principal_node;
    const bool out = r->nodes[0] == node && r->nodes[1] == other;
    const bool in = r->nodes[0] == other && r->nodes[1] == node;
    if (r->both_directions)
        return out || in;
    return end_flag ? in : out;
}
} // namespace

// Has the signature of the search record's fee_lookup callback. The cast is unchecked, so
// fee_context must then point to an MDB_dtf_wa_type.
int rte_toll_fee_lookup(void* context, const MDB_rte_cfg_type* cfg, std::uint32_t fee_id,
                        const scposn_type* position, std::uint32_t* amount, std::uint16_t* currency)
{
    return MDB_dtf_get_wa_fee(static_cast<MDB_dtf_wa_type*>(context), cfg, fee_id, position, amount,
                              currency);
}

// Adds the amount to the slot with the same currency and source, or else claims the first blank
// one, where both are 0. Slots must therefore be zeroed before first use. When no slot fits, the
// amount is dropped from the details without an error.
void set_detailed_fee_info(MDB_detailed_fee_info_t* details, std::uint32_t capacity,
                           std::uint16_t currency, std::uint8_t source, std::uint32_t amount)
{
    for (std::uint32_t i = 0; details != nullptr && i < capacity; ++i)
    {
        MDB_detailed_fee_info_t& d = details[i];
        const bool same = d.currency == currency && d.source == source;
        if (!same && !(d.currency == 0 && d.source == 0))
            continue;
        d.amount = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(std::uint64_t{d.amount} + amount, 0xFFFFFFFFu));
        d.currency = currency;
        d.source = source;
        return;
    }
}

int RTE_get_money_restrs(MDB_rte_nod_wa_type* nod_wa, const RTE_restr_search_type* w,
                         const MDB_rte_node_info_type* node_info,
                         const MDB_rte_node_block_type* block, std::uint32_t list_pos,
                         const MDB_adj_node_info_type* a, std::uint8_t end_flag)
{
    MDB_rte_monetary_cost_wa_t* money = w->money;
    if (money == nullptr)
        return MDB_STATUS_SUCCESS;
    // The group list relies on base_count <= count <= capacity; broken counts are refused before
    // any search or insert uses them.
    if (money->base_count > money->count || money->count > money->capacity)
        return MDB_STATUS_FAILURE;
    // The list is allocated on first use and stays with the monetary-cost record after return;
    // nothing here frees it except when growing.
    if (money->items == nullptr)
    {
        money->items =
            static_cast<std::uint32_t*>(std::malloc(RTE_FEE_GROUPS_STEP * sizeof(std::uint32_t)));
        if (money->items == nullptr)
            return MDB_STATUS_LIMIT;
        money->count = money->base_count = 0;
        money->capacity = RTE_FEE_GROUPS_STEP;
    }
    const MDB_rte_cfg_type* cfg = w->cfg;
    const scposn_type position{node_info->lat, node_info->lon};
    MDB_rte_link_restr_iter_type cursor{};
    MDB_rte_restriction_type r{};
    _MDB_rte_adj_link_cache_type* cache = w->access ? w->access->cache : nullptr;
    int status = MDB_rte_get_first_link_level_restr(nod_wa, list_pos, block, &cursor, &r, cache,
                                                    gcMdbRestrAllKinds);
    for (; status == MDB_STATUS_SUCCESS;
         status = MDB_rte_get_next_link_level_restr(nod_wa, &cursor, &r, gcMdbRestrAllKinds))
    {
        const std::uint32_t fee_class = r.sub >> 4 & 0xF;
        // Keeps two-node records of kind 10 with a non-zero mode. A record without a modifier list
        // passes only for class 7, whose price comes from the lookup rather than from an entry.
        if (r.node_count != 2 || r.kind != 10 || cfg->ped_flags[3] != 0 || (r.sub & 3) == 0 ||
            (r.dtm_pos == 0 && fee_class != 7) ||
            rte_ignore_restriction(cfg, &r, nullptr, a, &nod_wa->nod, &w->dest_posn) ||
            !RestrFeeOnPath(&r, node_info->node_id, a, end_flag))
            continue;
        bool last = false;
        if (r.dtm_pos == 0)
        {
            // A class-7 fee without modifier list is one entry in force at all times.
            const MDB_dtm_type always{};
            // The zeroed entry has no extension, so a class-7 record of mode 1 or 2 adds nothing
            // here.
            if ((status = RestrFeeEntry(w, &r, &always, &position, &last)) != MDB_STATUS_SUCCESS)
                return status;
            continue;
        }
        // Entry by entry: each in force adds its fee until one ends the record's fees.
        int fee_status = MDB_STATUS_SUCCESS;
        status = mdb_for_each_dtm_batch(
            nod_wa->nod.nod_file, static_cast<std::uint32_t>(r.dtm_pos), 0, 1,
            [&](const MDB_dtm_type* e, std::uint32_t)
            {
                // With time windows off, each entry counts as in force.
                if (cfg->time_windows_off == 0)
                {
                    const int answer = check_time_restrictions(
                        w, cfg->date, cfg->time, cfg->sunrise, cfg->sunset, &position, 1, e, 1, 15);
                    // Bits 0-1 answer for the first day, bits 2-3 for the second, and 1 in either
                    // is enough. Answer 6 (binary 0110) is excluded on the first day but in force
                    // on the second, so the fee applies.
                    if ((answer & 3) != 1 && (answer & 12) != 4)
                        return true;
                }
                fee_status = RestrFeeEntry(w, &r, e, &position, &last);
                return fee_status == MDB_STATUS_SUCCESS && !last;
            });
        // The callback can only stop the walk, so a failed insert travels out through fee_status;
        // a reader's own failure takes precedence.
        if (status == MDB_STATUS_SUCCESS)
            status = fee_status;
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    // MDB_STATUS_NOTHING is the normal end of the records, not an error.
    return status == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : status;
}

int RTE_get_goal_money_restrs(const RTE_restr_search_type* w, std::uint32_t node,
                              std::uint8_t end_flag)
{
    const MDB_rte_goal_type* g = w->goals[end_flag ? 1 : 0];
    if (g == nullptr)
        return MDB_STATUS_FAILURE;
    std::uint8_t side = 0;
    if (node == g->node1)
    {
        side = 1;
        // A zero distance at this node ends without fees unless bit 10 of the goal's flags is set;
        // flags 0x400 still go on to the records.
        if (g->dist1 == 0 && !(g->flags >> 10 & 1))
            return MDB_STATUS_SUCCESS;
    }
    else if (node == g->node2)
    {
        if (g->dist2 == 0 && !(g->flags >> 10 & 1))
            return MDB_STATUS_SUCCESS;
    }
    else
        return MDB_STATUS_SUCCESS;
    const std::int16_t idx = w->maps ? RTE_get_map_cache_idx(w->maps, g->map_id) : -1;
    MDB_rte_nod_wa_type* wa = idx < 0 ? nullptr : rte_get_map(w->maps, idx, true, nullptr);
    if (wa == nullptr)
        return MDB_STATUS_FAILURE;
    MDB_rte_node_info_type info{};
    MDB_rte_node_block_type block{};
    info.node_id = node;
    int status = RTE_get_node_info(wa, &block, &info, w->access);
    if (status != MDB_STATUS_SUCCESS || !(info.node_flags >> 4 & 1))
        return status == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : status;
    MDB_adj_node_info_type adjs[2];
    std::uint32_t count = 0, list_pos = 0;
    // Only adjacencies over the goal's own link are asked for. Up to two can come back, and bit 2
    // of adj_flags then picks the one for this side: 1 for node1, 0 for node2.
    status = RTE_get_node_adj_list(wa, w->access, &info, &block, 0, adjs, 2, &count, &list_pos,
                                   nullptr, &g->link_id, 1);
    if (status != MDB_STATUS_SUCCESS)
        return status == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : status;
    for (std::uint32_t i = 0; i < count; ++i)
        if ((adjs[i].adj_flags >> 2 & 1) == side)
        {
            status = RTE_get_money_restrs(wa, w, &info, &block, list_pos, &adjs[i], end_flag);
            return status == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : status;
        }
    return MDB_STATUS_SUCCESS;
}
