/*
 * Marks a route node when a path stored for its incoming link agrees with the route ahead.
 * rte_match_jcv first brings the map and link lookups in the shared rte_jcv_type up to date, in
 * that order because a map change discards the link, then tries the link's paths until JcvFollows
 * accepts one. The lookups remember misses too, so repeated calls for the same map or link do not
 * search again.
 */
#include "UNT/MDB/guidance/mdb_RteJcv.h"

#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/core/mdb_Status.h"

namespace
{
// The steps a path may take: one per route node at most, and never more than a step count can
// say.
constexpr std::uint32_t kJcvMaxSteps = 64;

std::uint8_t JcvDir(const MDB_rte_node_id_type& n)
{
    return static_cast<std::uint8_t>(n.flags >> 6 & 1);
}

// Whether the path's steps follow the route from node index on.
int JcvFollows(rte_jcv_type* jcv, const MDB_rte_type* route, std::uint32_t index,
               const mdb_jcv_path_info_type& path, bool* follows)
{
    *follows = false;
    mdb_jcv_adj_read_state_type state;
    // Without a reader supplied by the caller, routing records come from jcv_open_nod, which needs
    // the jcv object itself as its context.
    int status = mdb_jcv_path_adj_read_init(jcv->wa, &jcv->map, &path,
                                            jcv->rte_data ? jcv->rte_data : jcv_open_nod,
                                            jcv->rte_data ? jcv->rte_user : jcv, &state);
    if (status != MDB_STATUS_SUCCESS)
        return status == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : status;
    std::uint32_t k = index;
    bool at_end = false;
    for (std::uint32_t n = 0; n < kJcvMaxSteps; ++n)
    {
        mdb_jcv_adj_type a{};
        status = mdb_jcv_path_adj_read_next(&state, &a);
        if (status == MDB_STATUS_NOTHING)
        {
            *follows = true;
            // The path ended with every step in agreement; it may end before the route does.
            return MDB_STATUS_SUCCESS;
        }
        // A step past the one that agreed at the route's last node leaves the route.
        if (status != MDB_STATUS_SUCCESS || at_end)
            return status == MDB_STATUS_SUCCESS ? MDB_STATUS_SUCCESS : status;
        const MDB_rte_node_id_type& node = route->nodes[k];
        const bool has_next = k + 1 < route->node_count;
        const MDB_rte_node_id_type* next = has_next ? &route->nodes[k + 1] : nullptr;
        // The map is compared as well, since an equal node offset in another map is a different
        // node.
        const bool reaches_next = next && a.node != gcMdbJcvNone &&
                                  (a.node & 0xFFFFFF) == mdb_rte_node_ofs(next) &&
                                  a.map_id == next->map_id;
        // A step into another map names no link: it must reach the next route node.
        if (a.link == gcMdbJcvNone ? !reaches_next
                                   : ((a.link & 0xFFFFFF) != mdb_rte_node_link_id(&node) ||
                                      a.direction != JcvDir(node)))
            return MDB_STATUS_SUCCESS;
        // A step that stops short of the next route node keeps k, so the following step must still
        // match the same route link.
        if (reaches_next)
            ++k;
        // Once k is the last route node, one more step may match its outgoing link. With route
        // nodes 0 to 2 and index 0, two steps reach nodes 1 and 2, a third may run along node 2's
        // link, and a fourth rejects the path.
        at_end = k + 1 >= route->node_count && !reaches_next;
    }
    // A path still unfinished after kJcvMaxSteps steps counts as not following.
    return MDB_STATUS_SUCCESS;
}
} // namespace

int update_jcv_map_wa(rte_jcv_type* jcv, std::uint32_t map_id)
{
    if (!jcv || !jcv->wa)
        return MDB_STATUS_FAILURE;
    // Map id 0 is looked up each time, because 0 also marks that no valid lookup is held.
    if (map_id == jcv->map_id && map_id != 0)
        return MDB_STATUS_SUCCESS;
    // The link state is dropped before the search, so no outcome can leave link data of the
    // previous map in use.
    jcv->map_id = map_id;
    jcv->has_map = 0;
    jcv->link_id = gcMdbJcvNone;
    jcv->has_link = 0;
    const int status =
        MDB_jcv_find_jcv_map_wa(map_id, jcv->wa, &jcv->map, jcv->file_cb, jcv->file_user);
    if (status == MDB_STATUS_SUCCESS)
        jcv->has_map = 1;
    else if (status != MDB_STATUS_NOTHING)
    {
        // A real failure forgets the id so that the next call tries again; a map merely not found
        // keeps it, with has_map 0.
        jcv->map_id = 0;
        return status;
    }
    return MDB_STATUS_SUCCESS;
}

int update_jcv_link_wa(rte_jcv_type* jcv, std::uint32_t link)
{
    if (!jcv || !jcv->wa)
        return MDB_STATUS_FAILURE;
    // Without a map this succeeds with nothing loaded, so callers must test has_link and not just
    // the status.
    if (!jcv->has_map || link == jcv->link_id)
        return MDB_STATUS_SUCCESS;
    jcv->link_id = link;
    jcv->has_link = 0;
    const int status = mdb_jcv_find_info_for_link(jcv->wa, &jcv->map, link, &jcv->link);
    if (status == MDB_STATUS_SUCCESS)
        jcv->has_link = 1;
    else if (status != MDB_STATUS_NOTHING)
    {
        // As with the map, only a failure is retried; a link without data stays remembered.
        jcv->link_id = gcMdbJcvNone;
        return status;
    }
    return MDB_STATUS_SUCCESS;
}

int jcv_open_nod(std::uint32_t map_id, void* ctx, MDB_rte_nod_wa_type** nod_wa)
{
    auto* jcv = static_cast<rte_jcv_type*>(ctx);
    *nod_wa = nullptr;
    if (!jcv)
        return MDB_STATUS_NOTHING;
    const std::int16_t idx = jcv->cache ? RTE_get_map_cache_idx(jcv->cache, map_id) : -1;
    MDB_rte_nod_wa_type* nod = idx >= 0 ? rte_get_map(jcv->cache, idx, true, nullptr) : nullptr;
    if (!nod || !MDB_fopen_chk(nod->nod.nod_file))
    {
        // Records that a path needed a map that could not be opened, which the returned status
        // alone does not tell apart from a null context.
        jcv->missing_map = 1;
        return MDB_STATUS_NOTHING;
    }
    *nod_wa = nod;
    return MDB_STATUS_SUCCESS;
}

int rte_match_jcv(rte_jcv_type* jcv, MDB_rte_type* route, std::uint32_t index,
                  const MDB_rte_goal_type* start)
{
    if (!jcv || !route || index >= route->node_count || (index == 0 && !start))
        return MDB_STATUS_FAILURE;
    MDB_rte_node_id_type& node = route->nodes[index];
    const std::uint32_t id = mdb_rte_node_ofs(&node);
    // The first node has no node before it, so its incoming link and direction come from the start
    // position: the direction is 1 when the route leaves through the link's node2.
    const std::uint32_t in_link =
        index > 0 ? mdb_rte_node_link_id(&route->nodes[index - 1]) : start->link_id;
    const std::uint8_t in_dir = index > 0
                                    ? JcvDir(route->nodes[index - 1])
                                    : static_cast<std::uint8_t>(id == (start->node2 & 0xFFFFFF));
    int status = update_jcv_map_wa(jcv, node.map_id);
    if (status != MDB_STATUS_SUCCESS || !jcv->has_map)
        return status;
    if ((status = update_jcv_link_wa(jcv, in_link)) != MDB_STATUS_SUCCESS || !jcv->has_link)
        return status;
    // The walk gets its own copy, so the cached link information stays unchanged for the next call
    // with the same link.
    mdb_jcv_lnk_info_type link = jcv->link;
    mdb_jcv_path_info_type path{};
    status = mdb_jcv_get_first_path_for_link(&link, &path);
    // The bound ends the walk even if the path list never reports its end.
    for (std::uint32_t n = 0; status == MDB_STATUS_SUCCESS && n < 0x10000; ++n)
    {
        // The path's direction, its excluded bit (the reader's bit 1) and its start node.
        if ((path.entry_node & 0xFFFFFF) == id && path.direction == in_dir &&
            !(path.header >> 1 & 1))
        {
            bool follows = false;
            if ((status = JcvFollows(jcv, route, index, path, &follows)) != MDB_STATUS_SUCCESS)
                return status;
            if (follows)
            {
                // The first path that follows wins. Flags are only added, and a node without a
                // match is left as it was, also with success, so the flag tells whether a match
                // was found.
                node.flags |= gcRteNodeHasJcv | (path.has_secondary ? gcRteNodeJcvSecond : 0u);
                return MDB_STATUS_SUCCESS;
            }
        }
        status = mdb_jcv_get_next_path_for_link(&link, &path);
    }
    return status == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : status;
}
