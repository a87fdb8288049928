/*
 * Works out from which cost onward the search may move to a higher routing level. Each closed node
 * reports its cost, which raises the explored cost of its compass sector around the origin and, if
 * the node leads to a higher level, joins a sorted list for its own level. From the sectors and
 * that list a threshold cost per level is recomputed, and the level query merely compares an
 * entry's cost with these thresholds. The controller must be constructed first, since that selects
 * the tables and resets the shared arrays.
 */
#include "UNT/MDB/route/mdb_RteLevel.h"

#include "GLO/glo_Assert.h"
#include "UNT/MDB/core/mdb_Math.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/route/mdb_RteSearchMem.h"

#include <algorithm>
#include <cstring>

// The indices are the running sums of the counts, 110 + 35 = 145 and 145 + 80 = 225, so each level
// owns its own segment of conn_cost. A changed count needs the later indices and the style's total
// changed too.
const std::uint32_t STANDARD_NEEDED_ROUTING_LEVEL_CONNECTION_COUNTS[RTE_LVL_LEVELS] = {110, 35, 80,
                                                                                       60};
const std::uint32_t STANDARD_NEEDED_ROUTING_LEVEL_CONNECTION_INDICES[RTE_LVL_LEVELS] = {0, 110, 145,
                                                                                        225};
const std::uint32_t AVOID_HIGHWAY_NEEDED_ROUTING_LEVEL_CONNECTION_COUNTS[RTE_LVL_LEVELS] = {
    110, 100, 80, 60};
const std::uint32_t AVOID_HIGHWAY_NEEDED_ROUTING_LEVEL_CONNECTION_INDICES[RTE_LVL_LEVELS] = {
    0, 110, 210, 290};

namespace
{
// The total of each style's capacities.
constexpr std::uint32_t kLvlStandardTotal = 285;
constexpr std::uint32_t kLvlAvoidHighwayTotal = 350;
// The highest level a node can reach.
constexpr std::uint32_t kLvlTop = 4;

std::uint32_t LvlSector(const scposn_type& origin, std::int32_t lat, std::int32_t lon)
{
    // Subtracting as unsigned avoids signed overflow and wraps: from 0x7FFFFFFF to 0x80000001 the
    // difference is 2.
    const auto dlat = static_cast<std::int32_t>(static_cast<std::uint32_t>(lat) -
                                                static_cast<std::uint32_t>(origin.lat));
    const auto dlon = static_cast<std::int32_t>(static_cast<std::uint32_t>(lon) -
                                                static_cast<std::uint32_t>(origin.lon));
    // The bearing from north toward east; its top 5 bits are the sector.
    return static_cast<std::uint32_t>(mdb_fxd_atan2_s32(dlat, dlon)) >> 27;
}

// covered / total as a Q31 fraction saturating at 1, both brought into 31 bits alike.
std::uint64_t LvlFraction(std::uint64_t covered, std::uint64_t total)
{
    // The division takes signed 32-bit operands. A total of 6400000000 is halved twice to
    // 1600000000, and covered with it, so the ratio holds apart from the bits shifted out.
    while (total > 0x7FFFFFFFu)
    {
        covered >>= 1;
        total >>= 1;
    }
    covered = std::min(covered, total);
    return static_cast<std::uint32_t>(
        mdb_fxd_div_s32(static_cast<std::int32_t>(covered), static_cast<std::int32_t>(total)));
}
} // namespace

int rte_routing_level_controller_construct(rte_routing_level_controller_tag* controller,
                                           const scposn_type* origin,
                                           rte_routing_level_switching_style_tag style)
{
    glo::Assert(style == RTE_LVL_STYLE_STANDARD || style == RTE_LVL_STYLE_AVOID_HIGHWAY, __FILE__,
                __LINE__);
    const bool standard = style == RTE_LVL_STYLE_STANDARD;
    controller->cap_tbl = standard ? STANDARD_NEEDED_ROUTING_LEVEL_CONNECTION_COUNTS
                                   : AVOID_HIGHWAY_NEEDED_ROUTING_LEVEL_CONNECTION_COUNTS;
    controller->ofs_tbl = standard ? STANDARD_NEEDED_ROUTING_LEVEL_CONNECTION_INDICES
                                   : AVOID_HIGHWAY_NEEDED_ROUTING_LEVEL_CONNECTION_INDICES;
    std::uint32_t sum = 0;
    for (std::uint32_t l = 0; l < RTE_LVL_LEVELS; ++l)
    {
        // A gap or overlap between segments would let one level's insertions overwrite another's
        // costs.
        glo::Assert(controller->ofs_tbl[l] == sum, __FILE__, __LINE__);
        sum += controller->cap_tbl[l];
    }
    glo::Assert(sum == (standard ? kLvlStandardTotal : kLvlAvoidHighwayTotal) &&
                    sum <= RTE_LVL_CONN_SLOTS,
                __FILE__, __LINE__);
    controller->origin = *origin;
    std::memset(controller->sector_cost, 0, sizeof controller->sector_cost);
    std::memset(controller->conn_cnt, 0, sizeof controller->conn_cnt);
    std::memset(controller->conn_cost, 0, sizeof controller->conn_cost);
    std::fill(std::begin(controller->level_cost), std::end(controller->level_cost),
              RTE_LVL_UNKNOWN);
    return 0;
}

std::uint8_t
rte_routing_level_controller_get_routing_level_for_node(const rte_routing_level_controller_tag* c,
                                                        const RTE_olist_entry_tag* entry)
{
    // Counts the thresholds reached in a row from level 0 and stops at the first one not reached.
    // With thresholds 500 and 2000, a cost of 500 or 700 gives level 1.
    std::uint8_t level = 0;
    while (level < RTE_LVL_LEVELS && entry->base.cost >= c->level_cost[level])
        ++level;
    return level;
}

void rte_routing_level_controller_notify_of_closing_node(
    rte_routing_level_controller_tag* controller, const RTE_olist_entry_tag* entry,
    const MDB_rte_node_info_type* node, const MDB_adj_node_info_type* adjacencies,
    std::uint32_t count)
{
    const std::uint32_t cost = entry->base.cost;
    const std::uint32_t sector = LvlSector(controller->origin, node->lat, node->lon);
    // A sector's cost only grows. Every level's threshold depends on all sectors, so a rise
    // recomputes them all.
    if (cost > controller->sector_cost[sector])
    {
        controller->sector_cost[sector] = cost;
        for (std::uint32_t l = 0; l < RTE_LVL_LEVELS; ++l)
            routing_level_controller_update_search_radius(controller, l);
    }
    const std::uint32_t own = entry->flags & 7;
    std::uint32_t top = own;
    // Each adjacency carries two three-bit levels, in bits 11 to 13 and 28 to 30; the highest of
    // them counts.
    for (std::uint32_t i = 0; i < count; ++i)
        top =
            std::max({top, adjacencies[i].adj_flags >> 11 & 7, adjacencies[i].adj_flags >> 28 & 7});
    // With top at most 4 and own below top, own is at most 3 past the next check and can index the
    // level tables.
    top = std::min(top, kLvlTop);
    if (top <= own)
        return;
    // A connection from level own upward: a full segment keeps its smallest costs.
    std::uint32_t* costs = controller->conn_cost + controller->ofs_tbl[own];
    std::uint32_t& n = controller->conn_cnt[own];
    const std::uint32_t cap = controller->cap_tbl[own];
    // Costs are held in descending order, so costs[0] is the largest and is the one dropped for a
    // smaller newcomer.
    if (n == cap)
    {
        if (cost >= costs[0])
            return;
        std::memmove(costs, costs + 1, (n - 1) * sizeof *costs);
        --n;
    }
    // An equal cost goes behind its equals: 700 put into 900, 700, 400 lands at index 2.
    std::uint32_t at = 0;
    while (at < n && costs[at] >= cost)
        ++at;
    std::memmove(costs + at + 1, costs + at, (n - at) * sizeof *costs);
    costs[at] = cost;
    ++n;
    // Only this level's list changed, so the other thresholds still hold.
    routing_level_controller_update_search_radius(controller, own);
}

void routing_level_controller_update_search_radius(rte_routing_level_controller_tag* controller,
                                                   std::uint32_t level)
{
    glo::Assert(level < RTE_LVL_LEVELS, __FILE__, __LINE__);
    // Stays unknown if the very first connection fails the test below.
    controller->level_cost[level] = RTE_LVL_UNKNOWN;
    const std::uint32_t n = controller->conn_cnt[level], cap = controller->cap_tbl[level];
    for (std::uint32_t i = 0; i < n; ++i)
    {
        const std::uint32_t k = routing_level_controller_get_connection_cost(controller, level, i);
        // Each sector counts up to k at most. For k = 100, 24 sectors beyond 100 and 8 at 50 cover
        // 2800 of 3200.
        std::uint64_t covered = 0;
        for (std::uint32_t s : controller->sector_cost)
            covered += std::min(s, k);
        // The connections still ahead, scaled up by the part of the area explored so far.
        const std::uint64_t fraction = LvlFraction(covered, 32ull * k);
        // The list descends, so these are the connections costing k or less. With cap 35, 20 of
        // them and half the area covered, the estimate is 40 and k is accepted; 17 would give 34
        // and end the loop. The threshold is thus the last k that passed.
        const std::uint64_t remaining = n - i;
        const std::uint64_t estimate = fraction == 0 ? UINT64_MAX : (remaining << 31) / fraction;
        // The second test demands a third of the capacity actually found, however small the
        // explored fraction; it alone decides when the fraction is 0.
        if (estimate < cap || remaining < cap / 3)
            break;
        controller->level_cost[level] = k;
    }
}

std::uint32_t
routing_level_controller_get_connection_cost(const rte_routing_level_controller_tag* controller,
                                             std::uint32_t level, std::uint32_t index)
{
    // The index is checked against the capacity, not against conn_cnt; slots not yet filled read
    // as the zero set at construction.
    glo::Assert(level < RTE_LVL_LEVELS && index < controller->cap_tbl[level], __FILE__, __LINE__);
    return controller->conn_cost[controller->ofs_tbl[level] + index];
}
