/*
 * Reads nodes, their adjacencies and their links from a map, going to the file only when the
 * search's caches cannot answer. A node is looked for first in the adjacency cache, which holds
 * node and block together, then in a most-recently-used list of nodes, and last in the file. The
 * cached paths use a null search or a null cache member as a sign to skip that layer. A node must
 * be read before its adjacency list, since the list reader needs both the node record and its
 * block. The lookups along a link and the segment walk are built on these two reads.
 */
#include "UNT/MDB/route/mdb_RteNodeAccess.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteNod.h"

#include <algorithm>

namespace
{
// All ones stands for no block and for no link, and is also what the link lookup returns on
// failure.
constexpr std::uint32_t kNodeAccessNone = 0xFFFFFFFFu;

_MDB_rte_adj_link_cache_type* NodeAccessCache(const RTE_node_access_type* search)
{
    return search != nullptr ? search->cache : nullptr;
}

// The node and its block, read through the search's caches.
int NodeAccessRead(const RTE_node_access_type* search, MDB_rte_nod_wa_type* wa,
                   std::uint32_t node_id, MDB_rte_node_block_type* block,
                   MDB_rte_node_info_type* node)
{
    *node = {};
    // The id is the input of the read and has to be set after the record is cleared.
    node->node_id = node_id;
    return RTE_get_node_info(wa, block, node, search);
}

// The node straight from the file.
int NodeAccessReadFile(const RTE_node_access_type* search, MDB_rte_nod_wa_type* wa,
                       MDB_rte_node_block_type* block, MDB_rte_node_info_type* node)
{
    *block = {};
    // Format 1 yields node and block in one call. Format 2 goes in steps: block id, block header,
    // then the node decoded from that block, so a failure at any step ends the read.
    if (!mdb_rte_is_frmt2(&wa->nod))
        return mdb_rte_get_node_info_frmt1(wa, NodeAccessCache(search), block, node);
    block->blk_id = MDB_rte_get_node_blk_id(wa, node->node_id, 0);
    block->map_id = wa->map_id;
    if (block->blk_id == kNodeAccessNone)
        return MDB_STATUS_FAILURE;
    const int status = MDB_rte_get_node_block_header(wa, block, NodeAccessCache(search));
    return status != MDB_STATUS_SUCCESS
               ? status
               : mdb_rte_get_node_info_frmt2(&wa->nod, block, node, wa->rsltn);
}

// The node through the search's most-recently-used node cache and its block through the block
// cache.
int NodeAccessCachedRead(MDB_rte_nod_wa_type* wa, MDB_rte_node_block_type* block,
                         MDB_rte_node_info_type* node, const RTE_node_access_type* search)
{
    node->map_id = wa->map_id;
    RTE_node_cache_type* cache = search != nullptr ? search->nodes : nullptr;
    // A room of 0 turns this cache off: the scan below finds nothing, and nothing is stored after
    // the read.
    const std::uint32_t room =
        cache != nullptr && cache->node_entries != nullptr ? cache->n_node_entries : 0;
    std::uint32_t used = 0;
    // Used entries are packed at the front and a map id of 0 marks the first free one, so the scan
    // can stop there. When nothing matches, used ends as the number of entries in use.
    for (; used < room && cache->node_entries[used].map_id != 0; ++used)
    {
        const MDB_rte_node_info_type& e = cache->node_entries[used];
        if (e.node_id != node->node_id || e.map_id != wa->map_id)
            continue;
        *node = e;
        ++cache->node_hits;
        // The hit moves to the front and the entries before it shift back by one. With A B C D and
        // a hit on C, used is 2: A and B move to places 1 and 2, then C goes to place 0, giving C
        // A B D. The ranges overlap, so the copy must run backward, and the node has to be copied
        // out first because its slot is overwritten.
        std::copy_backward(cache->node_entries, cache->node_entries + used,
                           cache->node_entries + used + 1);
        cache->node_entries[0] = *node;
        *block = {};
        // This cache keeps nodes without their blocks, so even a hit has to fetch the block header
        // by the stored id, and that fetch can fail.
        block->blk_id = node->blk_id;
        block->map_id = wa->map_id;
        return MDB_rte_get_node_block_header(wa, block, NodeAccessCache(search));
    }
    const int status = NodeAccessReadFile(search, wa, block, node);
    node->map_id = wa->map_id;
    // A map with id 0 is never stored, because its entry would look free and hide everything
    // behind it.
    if (status != MDB_STATUS_SUCCESS || room == 0 || wa->map_id == 0)
        return status;
    // While there is space all entries shift; when full, the last one drops out. With room for 4,
    // 2 used entries give keep 2, and 4 used give keep 3, so the oldest is overwritten.
    const std::uint32_t keep = used < room ? used : room - 1;
    std::copy_backward(cache->node_entries, cache->node_entries + keep,
                       cache->node_entries + keep + 1);
    cache->node_entries[0] = *node;
    // Only reads that end up stored count as misses; failed reads and reads with the cache off do
    // not.
    ++cache->node_misses;
    return status;
}
} // namespace

// On entry node->node_id must name the wanted node, as both caches and the file reader look it up
// by that field. A hit in the adjacency cache also supplies the block and so needs no further
// read.
int RTE_get_node_info(MDB_rte_nod_wa_type* wa, MDB_rte_node_block_type* block,
                      MDB_rte_node_info_type* node, const RTE_node_access_type* search)
{
    RTE_adj_cache_type* kept = search != nullptr ? search->adjs : nullptr;
    if (kept != nullptr)
    {
        if (const RTE_adj_cache_node_type* hit =
                rte_adj_cache_find_node(kept, wa->map_id, node->node_id))
        {
            ++kept->node_hits;
            *node = hit->node;
            *block = hit->block;
            return MDB_STATUS_SUCCESS;
        }
    }
    const int status = NodeAccessCachedRead(wa, block, node, search);
    // Failed reads are not stored, so the next request for the node tries the file again.
    if (kept != nullptr && status == MDB_STATUS_SUCCESS)
        rte_adj_cache_store_node(kept, node, block);
    return status;
}

int RTE_get_cached_node_blk_by_node(std::uint32_t node_id, std::uint8_t blk_dist,
                                    MDB_rte_nod_wa_type* wa, MDB_rte_node_block_type* block,
                                    const RTE_node_access_type* search)
{
    *block = {};
    block->map_id = wa->map_id;
    // The block distance helps to choose the block, so it has to belong to this node. A node
    // without a block gives MDB_STATUS_FAILURE before any header is read.
    block->blk_id = MDB_rte_get_node_blk_id(wa, node_id, blk_dist);
    if (block->blk_id == kNodeAccessNone)
        return MDB_STATUS_FAILURE;
    return MDB_rte_get_node_block_header(wa, block, NodeAccessCache(search));
}

int RTE_get_node_adj_list(MDB_rte_nod_wa_type* wa, const RTE_node_access_type* search,
                          const MDB_rte_node_info_type* node, MDB_rte_node_block_type* block,
                          std::uint8_t min_level, MDB_adj_node_info_type* adjs,
                          std::uint32_t capacity, std::uint32_t* count, std::uint32_t* end,
                          const std::uint32_t* want_node, const std::uint32_t* want_link,
                          std::uint8_t keep)
{
    // Reads that want one node or one link bypass this cache in both directions. Its key holds
    // only map, node, level and keep, so a filtered list stored under it would later pass for the
    // full one.
    RTE_adj_cache_type* kept =
        search != nullptr && want_node == nullptr && want_link == nullptr ? search->adjs : nullptr;
    if (kept != nullptr)
    {
        const RTE_adj_cache_list_type* hit =
            rte_adj_cache_find(kept, wa->map_id, node, min_level, keep);
        // A list longer than the caller's room is read again, to be cut as the reader cuts it.
        if (hit != nullptr && hit->count <= capacity)
        {
            ++kept->hits;
            // The cached lists share one array; first is where this list starts in it.
            std::copy_n(kept->adjs.data() + hit->first, hit->count, adjs);
            *count = hit->count;
            if (end != nullptr)
                *end = hit->list_end;
            return MDB_STATUS_SUCCESS;
        }
        // A list that was found but is too long for the caller counts as a miss too.
        ++kept->misses;
    }
    MDB_rte_adj_filter_type filter{};
    filter.min_level = min_level;
    filter.keep_low_levels = keep;
    filter.want_node = want_node;
    filter.want_link_ref = want_link;
    // The end is collected locally because the cache stores it even when the caller passes no end
    // pointer.
    std::uint32_t list_end = 0;
    const int status = MDB_rte_get_node_adj_list(wa, NodeAccessCache(search),
                                                 search != nullptr ? search->cfg : nullptr, node,
                                                 block, adjs, capacity, count, &list_end, &filter);
    if (end != nullptr)
        *end = list_end;
    // Only a list read with full success is kept. One that ended with MDB_STATUS_LIMIT is not, so
    // later callers with more room do not get a shortened list.
    if (kept != nullptr && status == MDB_STATUS_SUCCESS)
        rte_adj_cache_store(kept, wa->map_id, node, min_level, keep, adjs, *count, list_end);
    return status;
}

// Clearing out first means a failed node read leaves a count of 0. The list is then asked for from
// level 0 with keep set to 1.
int RTE_get_node_with_adjs(const RTE_node_access_type* search, MDB_rte_nod_wa_type* wa,
                           std::uint32_t node_id, MDB_adj_node_info_type* adjs,
                           std::uint32_t capacity, const std::uint32_t* want_node,
                           const std::uint32_t* want_link, RTE_node_adjs_type* out)
{
    *out = {};
    const int status = NodeAccessRead(search, wa, node_id, &out->block, &out->node);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return RTE_get_node_adj_list(wa, search, &out->node, &out->block, 0, adjs, capacity,
                                 &out->count, &out->list_end, want_node, want_link, 1);
}

// Returns count when nothing matches, so the caller must compare the result with count before
// using it as an index.
std::uint32_t RTE_find_adj_along_link(const MDB_adj_node_info_type* adjs, std::uint32_t count,
                                      std::uint32_t link_ref, std::uint8_t dir)
{
    std::uint32_t i = 0;
    // Bit 2 of adj_flags is the direction along the link: flags 5 give 1, flags 3 give 0. A dir
    // other than 0 or 1 matches nothing.
    while (i < count && (adjs[i].link_ref != link_ref || (adjs[i].adj_flags >> 2 & 1) != dir))
        ++i;
    return i;
}

std::uint32_t RTE_get_link_id_from_node(const RTE_node_access_type* search, MDB_rte_nod_wa_type* wa,
                                        std::uint32_t node_id, std::uint8_t link_index,
                                        std::uint8_t blk_dist, bool use_node_block)
{
    // 255 is the index for no link and is answered without reading anything.
    if (link_index == 255)
        return kNodeAccessNone;
    MDB_rte_node_block_type block{};
    block.map_id = wa->map_id;
    // Format 2, or a caller that asks for it, gets the block directly from node id and distance.
    // Otherwise the node itself is read, because that read fills in the block.
    if (use_node_block || mdb_rte_is_frmt2(&wa->nod))
    {
        block.blk_id = MDB_rte_get_node_blk_id(wa, node_id, blk_dist);
        if (block.blk_id == kNodeAccessNone ||
            MDB_rte_get_node_block_header(wa, &block, NodeAccessCache(search)) != 0)
            return kNodeAccessNone;
    }
    else
    {
        MDB_rte_node_info_type node{};
        if (NodeAccessRead(search, wa, node_id, &block, &node) != MDB_STATUS_SUCCESS)
            return kNodeAccessNone;
    }
    MDB_rte_link_info_frmt2_type info{};
    info.map_id = wa->map_id;
    info.blk_id = block.blk_id;
    info.link_ndx = link_index;
    // Map, block and index go in through info, and the link reference comes back in the same
    // record.
    if (MDB_rte_get_link_info_by_index(wa, &info, &block, NodeAccessCache(search), false) !=
        MDB_STATUS_SUCCESS)
        return kNodeAccessNone;
    return info.link_ref;
}

int RTE_get_node_adjacency(const RTE_node_access_type* search, MDB_rte_nod_wa_type* wa,
                           std::uint32_t from, std::uint32_t to, std::uint32_t link, bool by_index,
                           MDB_adj_node_info_type* adj)
{
    MDB_rte_node_block_type block{};
    MDB_rte_node_info_type node{};
    int status = NodeAccessRead(search, wa, from, &block, &node);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (by_index)
    {
        // The caller's number is an index within the node's block, and it is replaced by the link
        // reference that the filter below compares. The node had to be read first, since it
        // supplies the block distance.
        link = RTE_get_link_id_from_node(search, wa, from, static_cast<std::uint8_t>(link),
                                         node.fmt1_blk_dist, false);
        if (link == kNodeAccessNone)
            return MDB_STATUS_FAILURE;
    }
    std::uint32_t count = 0;
    // The filter names both far node and link, so room for one entry is enough. That is why
    // MDB_STATUS_LIMIT is accepted below and the count decides.
    status =
        RTE_get_node_adj_list(wa, search, &node, &block, 0, adj, 1, &count, nullptr, &to, &link, 1);
    if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_LIMIT)
        return status;
    return count == 0 ? MDB_STATUS_NOTHING : MDB_STATUS_SUCCESS;
}

int RTE_get_node_adjacency_along_link(const RTE_node_access_type* search, MDB_rte_nod_wa_type* wa,
                                      std::uint32_t node_id, std::uint32_t link_ref,
                                      std::uint8_t dir, MDB_adj_node_info_type* adj)
{
    // Two places, so that the link can be returned once for each direction; the direction bit then
    // picks between them.
    MDB_adj_node_info_type found[2];
    RTE_node_adjs_type read{};
    const int status =
        RTE_get_node_with_adjs(search, wa, node_id, found, 2, nullptr, &link_ref, &read);
    if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_LIMIT)
        return status;
    const std::uint32_t along =
        RTE_find_adj_along_link(found, read.count, link_ref, static_cast<std::uint8_t>(dir & 1));
    // No entry in the wanted direction leaves *adj untouched.
    if (along == read.count)
        return MDB_STATUS_NOTHING;
    *adj = found[along];
    return MDB_STATUS_SUCCESS;
}

// Splits one adjacency into the node-to-node steps it covers, by following its link in its
// direction until its far node is reached. If the far node is the start node, the list stays empty
// and the result is success.
int rte_get_segs_for_adjacency(const RTE_node_access_type* search, MDB_rte_nod_wa_type* wa,
                               const MDB_rte_node_info_type* node,
                               const MDB_adj_node_info_type* adj, RTE_seg_list_type* list)
{
    list->link_ref = adj->link_ref;
    list->map_id = wa->map_id;
    list->count = 0;
    const std::uint8_t dir = adj->adj_flags >> 2 & 1;
    std::uint32_t at = node->node_id;
    while (at != adj->node_id)
    {
        // A walk of exactly capacity steps still succeeds, as the far node is tested before the
        // room. The limit also ends a walk that never meets the far node; the segments stored so
        // far remain in the list.
        if (list->count >= list->capacity)
            return MDB_STATUS_LIMIT;
        MDB_adj_node_info_type next{};
        const int status =
            RTE_get_node_adjacency_along_link(search, wa, at, adj->link_ref, dir, &next);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        RTE_seg_type& seg = list->segs[list->count++];
        seg.node = at;
        seg.next = next.node_id;
        // The step's share of the whole length, rounded down: 250 of 1000 gives 25, and three
        // equal thirds give 33 each, 99 in all. The product is formed in 64 bits so that long
        // distances do not overflow, and a zero length gives 0 instead of a division by zero.
        seg.percent = adj->dist == 0
                          ? 0
                          : static_cast<std::uint8_t>(std::uint64_t{next.dist} * 100 / adj->dist);
        at = next.node_id;
    }
    return MDB_STATUS_SUCCESS;
}

int rte_get_ssids_for_adjacency(MDB_g2s_wa_type* g2s, const MDB_g2s_opener_type* opener,
                                MDB_rte_nod_wa_type* wa, const MDB_rte_node_info_type* node,
                                const MDB_adj_node_info_type* adj, bool orientation,
                                MDB_g2s_ssid_list_type* list)
{
    // The same direction bit as in the link search, here tested in place by its value 4.
    const bool forward = (adj->adj_flags & 4) != 0;
    std::uint32_t block = node->blk_id;
    // The lookup needs the block of the node where the link direction starts: the near node going
    // forward, the far node in reverse. Only the reverse case needs another read, and it goes past
    // the search's caches.
    if (!forward)
    {
        MDB_rte_node_block_type far_block{};
        MDB_rte_node_info_type far{};
        far.node_id = adj->node_id;
        const int status = MDB_get_node_info(wa, &far_block, &far);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        block = far.blk_id;
    }
    if (block == kNodeAccessNone)
        return MDB_STATUS_FAILURE;
    const int status =
        MDB_g2s_get_ssids_for_adjacency(g2s, opener, wa->map_id, adj->link_ref, forward,
                                        orientation, node->node_id, adj->node_id, block, list);
    // The count is cleared so that a caller treating this status as an empty result does not see
    // entries from an earlier call; the status itself is still passed on.
    if (status == MDB_STATUS_NOTHING)
        list->count = 0;
    return status;
}
