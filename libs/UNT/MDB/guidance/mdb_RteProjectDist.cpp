/*
 * Places a position on its nearest road, then walks from node to node along the straight-on link
 * until the asked distance is used up. MDB_project_dist_along_road settles the one permitted
 * direction and takes off the distance to the first node. Only if metres remain does it open a
 * routing graph and hand the walk to ProjectDistFollow. The walk state holds the current link, the
 * nodes behind and ahead of it and the metres left, and its first three values become the result.
 */
#include "UNT/MDB/guidance/mdb_RteProjectDist.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteNod.h"
#include "UNT/MDB/route/mdb_RteStraight.h"

#include <algorithm>

namespace
{
constexpr std::uint32_t kProjectDistNone = 0xFFFFFFFFu;
constexpr std::uint8_t kProjectDistAdjs = 30;
// A last continuation this short (metres) is not taken.
constexpr std::uint32_t kProjectDistShortest = 30;
// Distance units of a goal record per metre.
constexpr std::uint32_t kProjectDistUnits = 107;

struct ProjectDistWalk_t
{
    // remain counts the metres still to go beyond node next, so 0 means that the target lies on
    // link itself.
    std::uint32_t link, prev, next, remain;
};

// Moves the walk along the straight-on continuation at its next node while distance remains.
// A continuation of length 0 would not bring the end nearer and a ring of straight-on links
// would be followed round and round: both end the walk, and so does the step cap.
int ProjectDistFollow(MDB_work_area_tag_type* map, MDB_rte_nod_wa_type* graph,
                      ProjectDistWalk_t* walk)
{
    MDB_adj_node_info_type adjs[kProjectDistAdjs];
    const std::uint32_t first = walk->next;
    for (std::uint32_t step = 0; walk->remain > 0 && step < gcMdbProjectDistMaxSteps; ++step)
    {
        std::uint16_t count = 0;
        const int status = mdb_seams().get_node_adj_list(graph, walk->next, adjs, kProjectDistAdjs,
                                                         &count, nullptr, kProjectDistNone, 0);
        // A limit status only says that the node has more adjacencies than fit; the first 30 are
        // still used.
        if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_LIMIT)
            return status;
        count = std::min<std::uint16_t>(count, kProjectDistAdjs);
        std::uint32_t incoming = count;
        // Node and link must both match, because two links may join the same pair of nodes.
        for (std::uint32_t i = 0; i < count && incoming == count; ++i)
            if (adjs[i].node_id == walk->prev && adjs[i].link_ref == walk->link)
                incoming = i;
        if (incoming == count)
            return MDB_STATUS_SUCCESS;
        MDB_ulnk_hdr_type scratch{};
        scratch.link_id = kProjectDistNone;
        std::uint32_t straight = 0;
        if (!MDB_find_straight_adj(map, adjs, count, &scratch, incoming, &straight, 0))
            return MDB_STATUS_SUCCESS;
        const std::uint32_t length = adjs[straight].dist;
        // With 25 m left, a link of 28 m is refused and the walk stays on the current link; one of
        // 40 m is taken and ends it.
        if (length == 0 || (length >= walk->remain && length <= kProjectDistShortest))
            return MDB_STATUS_SUCCESS;
        walk->prev = walk->next;
        walk->next = adjs[straight].node_id;
        walk->link = adjs[straight].link_ref;
        walk->remain = length >= walk->remain ? 0 : walk->remain - length;
        if (walk->next == first)
            break;
    }
    return MDB_STATUS_SUCCESS;
}
} // namespace

int MDB_project_dist_along_road(MDB_work_area_tag_type* map, std::uint32_t distance,
                                MDB_rte_start_info_type* start, MDB_uline_type* line,
                                std::uint16_t nrst_flags, std::uint32_t* link_ref,
                                std::uint32_t* from_node, std::uint32_t* to_node)
{
    if (map == nullptr || start == nullptr || line == nullptr || link_ref == nullptr ||
        from_node == nullptr || to_node == nullptr)
        return MDB_STATUS_FAILURE;
    MDB_nrst_linfo_type linfo{};
    MDB_rte_goal_type goal{};
    int status = MDB_get_nrst_nodes(map, start, line, nrst_flags, &linfo, &goal);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const bool to1 = (goal.flags & gcMdbGoalToNode1) != 0;
    if (to1 == ((goal.flags & gcMdbGoalToNode2) != 0))
        return MDB_STATUS_NOTHING;
    // Goal distances are divided down to whole metres: 1070 units are 10 m, so a distance of 50
    // leaves 40 to walk.
    const std::uint32_t towards = (to1 ? goal.dist1 : goal.dist2) / kProjectDistUnits;
    ProjectDistWalk_t walk{goal.link_id, to1 ? goal.node2 : goal.node1,
                           to1 ? goal.node1 : goal.node2,
                           distance > towards ? distance - towards : 0};
    if (walk.remain > 0)
    {
        MDB_rte_nod_wa_type graph{};
        status = mdb_seams().open_rte_nod_work_area(map, &graph);
        if (status == MDB_STATUS_SUCCESS)
            status = ProjectDistFollow(map, &graph, &walk);
        (void)MDB_close_rte_nod_work_area(&graph);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    *link_ref = walk.link;
    *from_node = walk.prev;
    *to_node = walk.next;
    return MDB_STATUS_SUCCESS;
}
