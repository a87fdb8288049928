#include "UNT/MDB/route/mdb_RteNrstNode.h"

#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/search/mdb_NrstNodes.h"

#include <cstring>

namespace
{
constexpr std::uint32_t kNrstNodeNone = 0xFFFFFFFFu;
// The road types a search may jump onto from another map.
constexpr std::uint16_t kNrstNodeJumpTypes[] = {1,  2,  3,  4,  5,  8,  9,  11,
                                                12, 13, 14, 15, 16, 17, 18, 19};
constexpr std::uint32_t kNrstNodeRoadTypes = 25;
// The line limit of the nearest-nodes search as the route search asks it.
constexpr std::uint16_t kNrstNodeLineLimit = 0x101;
} // namespace

int RTE_open_series_map(const MDB_rte_nod_wa_type* wa, MDB_work_area_tag_type* map)
{
    if (wa == nullptr || map == nullptr)
        return MDB_STATUS_FAILURE;
    const bool open = MDB_fopen_chk(map->tre.tre_file);
    if (!open || map->id.map_id != wa->map_id)
    {
        if (open)
            (void)MDB_close(map);
        char name[sizeof wa->name + 1] = {};
        std::memcpy(name, wa->name, sizeof wa->name);
        const int status = MDB_open(map, name, nullptr, wa->user_handle);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    (void)MDB_set_rsltn(map, 24, 0);
    return MDB_STATUS_SUCCESS;
}

int rte_find_nrst_node(const MDB_rte_cfg_type* cfg, MDB_uline_type* line,
                       MDB_work_area_tag_type* map, const scposn_type* position,
                       MDB_rte_goal_type* goal, bool forward, std::uint8_t heading,
                       bool heading_valid, std::uint32_t radius, bool all_roads,
                       bool keep_direction)
{
    // The record has no direction of travel yet: the nearest-nodes search reads none.
    (void)forward;
    if (line == nullptr || map == nullptr || goal == nullptr)
        return MDB_STATUS_FAILURE;
    goal->node1 = goal->node2 = kNrstNodeNone;
    const mpl::Filter_t saved = map->line_filter;
    map->line_filter.clear();
    map->line_filter.make_inclusive();
    if (all_roads)
        for (std::uint32_t i = 0; i < kNrstNodeRoadTypes; ++i)
            map->line_filter.insert(MDB_get_rd_line_typs()[i]);
    else
        for (const std::uint16_t type : kNrstNodeJumpTypes)
            map->line_filter.insert(type);
    MDB_rte_start_info_type start{};
    start.posn = *position;
    start.radius = radius;
    start.heading = heading;
    start.heading_test = heading_valid ? 1 : 0;
    start.guidance = kNrstNodeNone;
    start.cfg = cfg;
    MDB_nrst_linfo_type linfo{};
    const int status = MDB_get_nrst_nodes(map, &start, line, kNrstNodeLineLimit, &linfo, goal);
    map->line_filter = saved;
    if (status != MDB_STATUS_SUCCESS)
    {
        goal->node1 = goal->node2 = kNrstNodeNone;
        return status;
    }
    if (keep_direction && (goal->flags & gcMdbGoalToNode1) == 0)
        goal->node1 = kNrstNodeNone;
    if (keep_direction && (goal->flags & gcMdbGoalToNode2) == 0)
        goal->node2 = kNrstNodeNone;
    return MDB_STATUS_SUCCESS;
}
