/*
 * Offers one adjacency to the host's callback before it is priced, with a travel time estimated
 * from its own speed, or else from its class and step bits. The answer goes back through the
 * caller's cost or adjacency record; a declined call leaves both untouched.
 */
#include "UNT/MDB/route/mdb_RteDynSpeed.h"

#include "UNT/MDB/core/mdb_Status.h"

#include <algorithm>

namespace
{
constexpr std::uint8_t kDynSpeedMphBase[8] = {0, 5, 20, 30, 40, 55, 65, 80};
constexpr std::uint8_t kDynSpeedKmhBase[8] = {0, 10, 30, 50, 70, 90, 100, 130};
constexpr std::uint8_t kDynSpeedPedestrian = 4;

// Seconds per 512 m, x 1024, of the adjacency.
std::uint32_t DynSpeedTimeFactor(const RTE_dyn_speed_type* s, const MDB_adj_node_info_type* adj)
{
    const std::uint8_t c = adj->adj_flags >> 14 & 7;
    const std::uint8_t step = adj->link_attr & 7;
    const bool mph = (adj->link_attr & 8) != 0;
    // These cases use the configured class factor; without a table the factor is 0, and so is the
    // time estimate.
    if ((step == 7 && adj->adj_word == 0) || s->cfg->ped_flags[0] != 0 ||
        s->cfg->vehicle == kDynSpeedPedestrian)
        return s->time_factor != nullptr ? s->time_factor[c] : 0;
    std::uint32_t speed = adj->adj_word;
    if (speed == 0 && step == 7)
        speed = 1;
    else if (speed == 0 && c == 7 && step == 6)
        speed = mph ? 357 : 361;
    else if (speed == 0)
    {
        const auto limit =
            static_cast<std::uint8_t>((mph ? kDynSpeedMphBase : kDynSpeedKmhBase)[c] + 5 * step);
        // Scales to 0.1 m/s: km/h class 3, step 0 gives 50 * 2850 >> 10 = 139, hence factor 73.
        // The floor of 1 keeps a zero limit from dividing by zero.
        speed = std::max<std::uint32_t>(1, std::uint32_t{limit} * (mph ? 4580 : 2850) >> 10);
    }
    return 10240 / speed;
}
} // namespace

int rte_apply_dynamic_speed_to_adj(const RTE_dyn_speed_type* search, MDB_rte_nod_wa_type* nod,
                                   std::uint32_t from_node, void* caller1, void* caller2,
                                   std::uint8_t direction, MDB_adj_node_info_type* adj,
                                   std::uint32_t* cost, bool* changed)
{
    *changed = false;
    if (search == nullptr || search->callback == nullptr || *cost == 0xFFFFFFFFu)
        return MDB_STATUS_SUCCESS;
    const std::uint64_t factor = DynSpeedTimeFactor(search, adj);
    MDB_dyn_cost_data_type data{};
    data.map_work_area = search->map_work_area;
    data.nod = nod;
    data.speed_class = adj->adj_flags >> 14 & 7;
    data.direction = direction;
    data.no_dyn_cost = search->cfg->dyn_cost_flag == 0 ? 1 : 0;
    data.link_ref = adj->link_ref;
    // Rounds to nearest: factor 73 over length 1000 gives 71. The 64-bit product cannot wrap, and
    // the cap stays below the all-ones closed mark.
    data.time_cost = static_cast<std::uint32_t>(
        std::min<std::uint64_t>((factor * adj->dist + 512) / 1024, 0xFFFFFFFEu));
    data.from_node = from_node;
    data.to_node = adj->node_id;
    data.unset1 = data.unset2 = 0xFFFF;
    data.caller1 = caller1;
    data.caller2 = caller2;
    data.positions = search->positions;
    data.cos_lat = search->cos_lat;
    data.length = adj->dist;
    data.speed = adj->adj_word;
    if (search->callback(&data, search->context) != 0)
        return MDB_STATUS_SUCCESS;
    // The record starts zeroed, so a callback that returns 0 without writing anything selects
    // verdict 0 with speed 0. Verdicts above 1 change nothing.
    if (data.verdict == 1)
    {
        *cost = search->cfg->dyn_block_cost;
        *changed = true;
    }
    else if (data.verdict == 0)
    {
        // Cost stays as it was; the new speed counts only once the caller prices the adjacency.
        adj->adj_word = data.new_speed;
        *changed = true;
    }
    return MDB_STATUS_SUCCESS;
}
