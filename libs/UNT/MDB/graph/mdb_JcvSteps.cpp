// The steps of a junction-view path through the routing graph, and the path that follows a
// route from a node.
#include "UNT/MDB/graph/mdb_Jcv.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/core/mdb_Status.h"

#include <algorithm>

namespace
{
// The graph and map id are replaced together and only after success, so a failed callback leaves
// the old pair intact. The state keeps the pointer between calls, so the graph must stay valid
// while the path is being read.
int JcvStepsGraph(mdb_jcv_adj_read_state_type* state, std::uint32_t map_id)
{
    MDB_rte_nod_wa_type* graph = nullptr;
    const int status = state->rte_data(map_id, state->user, &graph);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (!graph)
        return MDB_STATUS_FAILURE;
    state->graph = graph;
    state->map_id = map_id;
    return MDB_STATUS_SUCCESS;
}

// Reads the node and, unless it leaves the map (its next step is then an explicit
// continuation), its adjacencies.
int JcvStepsNode(mdb_jcv_adj_read_state_type* state, std::uint32_t node)
{
    // Everything known about the previous node is cleared first; otherwise a failed read would
    // leave its adjacencies to be indexed by the next step.
    state->node = {};
    state->node.offset = node;
    state->block = {};
    state->adj_count = 0;
    int status = mdb_seams().get_node_info(state->graph, &state->block, &state->node);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    state->continuation = state->node.flags >> 3 & 1;
    if (state->continuation)
        return MDB_STATUS_SUCCESS;
    std::uint32_t count = 0;
    status = mdb_seams().rte_get_node_adj_list(state->graph, &state->node, &state->block,
                                               state->adjacencies, gcMdbJcvAdjCapacity, &count);
    // The count is cut to the array's capacity, so that an index checked against adj_count stays
    // inside adjacencies.
    state->adj_count = std::min(count, gcMdbJcvAdjCapacity);
    return status;
}

// Reads n bits of the step data; a read past the step data's end is a format error.
int JcvStepsBits(mdb_jcv_reader_type* reader, const mdb_jcv_adj_read_state_type* state,
                 std::uint32_t* value, std::uint32_t n)
{
    // The reader knows the end of the file but not that of the steps, so the crossing is found
    // after the read and value may already be written when this fails.
    const int status = mdb_jcv_reader_get(reader, value, n);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return reader->bit > state->end_bit ? MDB_STATUS_FAILURE : MDB_STATUS_SUCCESS;
}
} // namespace

int mdb_jcv_path_adj_read_init(MDB_jcv_wa_type* work_area, const MDB_jcv_map_wa_type* map,
                               const mdb_jcv_path_info_type* path,
                               mdb_jcv_rte_data_cb_type rte_data, void* user,
                               mdb_jcv_adj_read_state_type* state)
{
    // A path without steps is reported before the state is touched, so the state must not be read
    // after MDB_STATUS_NOTHING.
    if (path->step_count == 0)
        return MDB_STATUS_NOTHING;
    if (!rte_data)
        return MDB_STATUS_FAILURE;
    *state = {};
    state->file = work_area->file;
    state->file_size = work_area->file_size;
    state->bit = path->steps_bit;
    state->end_bit = path->steps_end_bit;
    state->steps_left = path->step_count;
    state->last_by_index = path->header >> 1 & 1;
    state->rte_data = rte_data;
    state->user = user;
    // The graph has to be there first, since the entry node is read from it. With the node's
    // adjacencies loaded, the first call for a step can decode its index at once.
    const int status = JcvStepsGraph(state, map->map_id);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return JcvStepsNode(state, path->entry_node);
}

// On entry the state describes the node that the next step leaves. A call decodes one step, moves
// the bit position on and, unless it was the last step, loads the node it leads to. The result
// starts with no node, no link and direction 1.
int mdb_jcv_path_adj_read_next(mdb_jcv_adj_read_state_type* state, mdb_jcv_adj_type* adjacency)
{
    *adjacency = {state->map_id, gcMdbJcvNone, gcMdbJcvNone, 1};
    if (state->steps_left == 0)
        return MDB_STATUS_NOTHING;
    mdb_jcv_reader_type reader;
    int status = mdb_jcv_reader_init(&reader, state->file, state->file_size, state->bit);
    // The loop repeats only after a continuation into the same map; all other cases return from
    // inside it.
    for (std::uint32_t v = 0; status == MDB_STATUS_SUCCESS;)
    {
        // A skipped continuation may have been the last step, so the count is tested again on each
        // turn.
        if (state->steps_left == 0)
            return MDB_STATUS_NOTHING;
        // An explicit continuation is a 32-bit map id followed by a 24-bit node offset.
        if (state->continuation)
        {
            std::uint32_t map = 0, node = 0;
            status = JcvStepsBits(&reader, state, &map, 32);
            if (status == MDB_STATUS_SUCCESS)
                status = JcvStepsBits(&reader, state, &node, 24);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            // Counting down before loading means that the node behind the last step is not read.
            --state->steps_left;
            state->bit = reader.bit;
            const bool sameMap = map == state->map_id;
            // The graph must be switched before the node is loaded, because the offset belongs to
            // the new map.
            if (!sameMap)
                status = JcvStepsGraph(state, map);
            if (status == MDB_STATUS_SUCCESS && state->steps_left > 0)
                status = JcvStepsNode(state, node);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            // A continuation into the same map is not handed out.
            if (sameMap)
                continue;
            *adjacency = {map, node, gcMdbJcvNone, 1};
            return MDB_STATUS_SUCCESS;
        }
        // The last step may name its link by index instead of by adjacency: eight bits of index,
        // then one of direction. A value of 0x105 is index 5 with direction 1. The result then
        // carries a link but no node.
        if (state->steps_left == 1 && state->last_by_index)
        {
            status = JcvStepsBits(&reader, state, &v, 9);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            const MDB_rte_link_req_type request{state->map_id, &state->node,
                                                static_cast<std::uint8_t>(v & 0xFF)};
            MDB_rte_link_info_frmt2_type info{};
            status = mdb_seams().rte_get_link_info_by_index(state->graph, &request, &state->block,
                                                            &info);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            --state->steps_left;
            state->bit = reader.bit;
            adjacency->link = info.link_ref;
            adjacency->direction = static_cast<std::uint8_t>(v >> 8 & 1);
            return MDB_STATUS_SUCCESS;
        }
        // One adjacency takes no bits; an index at or beyond the count is never used.
        if (state->adj_count == 0)
            return MDB_STATUS_FAILURE;
        std::uint32_t index = 0;
        // The width follows from the greatest possible index, so it depends on the node just
        // loaded. With five adjacencies the greatest index is 4, and the codes 5 to 7 of a 3-bit
        // field have no adjacency and are refused.
        if (state->adj_count > 1)
        {
            status = JcvStepsBits(&reader, state, &index, mdb_jcv_bits(state->adj_count - 1));
            if (status != MDB_STATUS_SUCCESS)
                return status;
            if (index >= state->adj_count)
                return MDB_STATUS_FAILURE;
        }
        // The entry is copied because loading the next node refills the adjacency array.
        const MDB_adj_node_info_type taken = state->adjacencies[index];
        --state->steps_left;
        state->bit = reader.bit;
        *adjacency = {state->map_id, taken.node_id, taken.link_ref,
                      static_cast<std::uint8_t>(taken.adj_flags >> 2 & 1)};
        // When this load fails, the step itself has already been written to *adjacency, but the
        // caller gets the failure.
        if (state->steps_left > 0)
            status = JcvStepsNode(state, taken.node_id);
        return status;
    }
    return status;
}

namespace
{
// Whether the path's steps follow the route's links after the node: 0 when every step agrees
// until the path ends, 3 when one disagrees or the route ends first, or a failure. Explicit
// continuations name no link and take none of the route's.
int JcvRouteFollows(mdb_jcv_rte_req_type* request, const MDB_jcv_map_wa_type* map,
                    const mdb_jcv_path_info_type* path)
{
    mdb_jcv_adj_read_state_type state;
    int status = mdb_jcv_path_adj_read_init(request->jcv, map, path, request->rte_data,
                                            request->rte_user, &state);
    // A path without steps asks nothing of the route and so counts as followed.
    if (status == MDB_STATUS_NOTHING)
        return MDB_STATUS_SUCCESS;
    bool first = true;
    while (status == MDB_STATUS_SUCCESS)
    {
        mdb_jcv_adj_type step{};
        status = mdb_jcv_path_adj_read_next(&state, &step);
        if (status == MDB_STATUS_NOTHING)
            return MDB_STATUS_SUCCESS;
        // On a failure, continue leads to the loop test, which ends the loop and returns that
        // status. A continuation step is passed over without asking the route for a link.
        if (status != MDB_STATUS_SUCCESS || step.link == gcMdbJcvNone)
            continue;
        std::uint32_t link = 0;
        // A direction of 0xFF stands for unknown: if the callback leaves it so, links alone are
        // compared.
        std::uint8_t direction = 0xFF;
        const mdb_jcv_route_cbs_type& route = request->route;
        // Each path starts over with first_link, so the route is compared from the same node for
        // every candidate. When the route ends, its MDB_STATUS_NOTHING leaves the loop as the
        // answer that the path does not follow.
        status = first ? route.first_link(request->route_node, route.user, &link, &direction)
                       : route.next_link(request->route_node, route.user, &link, &direction);
        first = false;
        if (status == MDB_STATUS_SUCCESS &&
            (step.link != link || (direction != 0xFF && step.direction != direction)))
            return MDB_STATUS_NOTHING;
    }
    return status;
}
} // namespace

int mdb_jcv_get_path_for_rte_node(mdb_jcv_rte_req_type* request)
{
    const mdb_jcv_route_cbs_type& route = request->route;
    std::uint32_t mapId = 0, linkId = 0, node = 0;
    std::uint8_t direction = 0;
    int status =
        route.node_info(request->route_node, route.user, &mapId, &linkId, &node, &direction);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_jcv_map_wa_type map{};
    status = find_jcv_map_wa(mapId, request->jcv, &map, request->file_cb, request->file_user,
                             request->cfg);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    mdb_jcv_lnk_info_type link{};
    status = mdb_jcv_find_info_for_link(request->jcv, &map, linkId, &link);
    if (status != MDB_STATUS_SUCCESS)
        return status;

    bool found = false;
    int failure = MDB_STATUS_SUCCESS;
    mdb_jcv_path_info_type path{};
    for (status = mdb_jcv_get_first_path_for_link(&link, &path); status == MDB_STATUS_SUCCESS;
         status = mdb_jcv_get_next_path_for_link(&link, &path))
    {
        // These tests need no file access and come before the comparison with the route, which
        // reads graph nodes.
        if (path.entry_node != node || path.direction != direction || path.has_position)
            continue;
        const int follows = JcvRouteFollows(request, &map, &path);
        if (follows == MDB_STATUS_SUCCESS)
        {
            // The most steps win; the first of equal counts stays.
            if (!found || path.step_count > request->path->step_count)
                *request->path = path;
            found = true;
        }
        else if (follows != MDB_STATUS_NOTHING && failure == MDB_STATUS_SUCCESS)
        {
            // One unreadable path does not stop the search. The first failure is remembered and
            // reported only if no other path matches.
            failure = follows;
        }
    }
    // The walk over the paths ends normally with MDB_STATUS_NOTHING. Any other status is returned
    // even if a match was found, and *request->path may have been written by then.
    if (status != MDB_STATUS_NOTHING)
        return status;
    if (found)
        return MDB_STATUS_SUCCESS;
    return failure != MDB_STATUS_SUCCESS ? failure : MDB_STATUS_NOTHING;
}
