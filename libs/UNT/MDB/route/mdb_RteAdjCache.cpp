#include "UNT/MDB/route/mdb_RteAdjCache.h"

#include <algorithm>
#include <new>

namespace
{
// The first table; it doubles up to twice the list bound.
constexpr std::uint32_t kAdjCacheFirstSlots = 1024;
constexpr std::uint32_t kAdjCacheMaxSlots = 2 * gcRteAdjCacheLists;
// A list is never longer than its position counter can number.
constexpr std::uint32_t kAdjCacheMaxCount = 255;

std::uint32_t AdjCacheHash(std::uint32_t map_id, std::uint32_t node_id, std::uint8_t min_level,
                           std::uint8_t keep)
{
    std::uint64_t h = (std::uint64_t{map_id} << 32 | node_id) * 0x9E3779B97F4A7C15ull;
    h ^= (std::uint64_t{min_level} << 1 | keep) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<std::uint32_t>(h >> 32);
}

bool AdjCacheSameKey(const RTE_adj_cache_list_type& l, std::uint32_t map_id, std::uint32_t node_id,
                     std::uint8_t min_level, std::uint8_t keep)
{
    return l.map_id == map_id && l.node_id == node_id && l.min_level == min_level && l.keep == keep;
}

// The slot of the key, or the empty slot where it would go.
std::uint32_t AdjCacheProbe(const std::vector<RTE_adj_cache_list_type>& slots, std::uint32_t map_id,
                            std::uint32_t node_id, std::uint8_t min_level, std::uint8_t keep)
{
    const auto mask = static_cast<std::uint32_t>(slots.size() - 1);
    std::uint32_t i = AdjCacheHash(map_id, node_id, min_level, keep) & mask;
    while (slots[i].map_id != 0 && !AdjCacheSameKey(slots[i], map_id, node_id, min_level, keep))
        i = (i + 1) & mask;
    return i;
}

// The node slot of the key, or the empty slot where it would go.
std::uint32_t AdjCacheNodeProbe(const std::vector<RTE_adj_cache_node_slot_type>& slots,
                                std::uint32_t map_id, std::uint32_t node_id)
{
    const auto mask = static_cast<std::uint32_t>(slots.size() - 1);
    std::uint32_t i = AdjCacheHash(map_id, node_id, 0, 0) & mask;
    while (slots[i].at != 0 && !(slots[i].map_id == map_id && slots[i].node_id == node_id))
        i = (i + 1) & mask;
    return i;
}

// Room for one more node record: a larger table while the bound allows, else no records.
void AdjCacheMakeNodeRoom(RTE_adj_cache_type* cache)
{
    if (cache->nodes.size() + 1 > gcRteAdjCacheLists)
    {
        std::fill(cache->node_slots.begin(), cache->node_slots.end(),
                  RTE_adj_cache_node_slot_type{});
        cache->nodes.clear();
        return;
    }
    if (2 * (cache->nodes.size() + 1) <= cache->node_slots.size())
        return;
    const std::size_t grown =
        cache->node_slots.empty()
            ? kAdjCacheFirstSlots
            : std::min<std::size_t>(2 * cache->node_slots.size(), kAdjCacheMaxSlots);
    std::vector<RTE_adj_cache_node_slot_type> slots(grown);
    for (const RTE_adj_cache_node_slot_type& slot : cache->node_slots)
        if (slot.at != 0)
            slots[AdjCacheNodeProbe(slots, slot.map_id, slot.node_id)] = slot;
    cache->node_slots.swap(slots);
}

void AdjCacheFlush(RTE_adj_cache_type* cache)
{
    std::fill(cache->slots.begin(), cache->slots.end(), RTE_adj_cache_list_type{});
    cache->adjs.clear();
    cache->n_lists = 0;
    ++cache->flushes;
}

// Room for one more list of count adjacencies: a larger table while the bound allows, else an
// empty cache.
void AdjCacheMakeRoom(RTE_adj_cache_type* cache, std::uint32_t count)
{
    if (cache->adjs.size() + count > gcRteAdjCacheAdjs || (cache->n_lists + 1 > gcRteAdjCacheLists))
    {
        AdjCacheFlush(cache);
        return;
    }
    if (2 * (cache->n_lists + 1) <= cache->slots.size())
        return;
    const std::size_t grown =
        cache->slots.empty() ? kAdjCacheFirstSlots
                             : std::min<std::size_t>(2 * cache->slots.size(), kAdjCacheMaxSlots);
    std::vector<RTE_adj_cache_list_type> slots(grown);
    for (const RTE_adj_cache_list_type& l : cache->slots)
        if (l.map_id != 0)
            slots[AdjCacheProbe(slots, l.map_id, l.node_id, l.min_level, l.keep)] = l;
    cache->slots.swap(slots);
}
} // namespace

const RTE_adj_cache_list_type* rte_adj_cache_find(const RTE_adj_cache_type* cache,
                                                  std::uint32_t map_id,
                                                  const MDB_rte_node_info_type* node,
                                                  std::uint8_t min_level, std::uint8_t keep)
{
    if (map_id == 0 || cache->slots.empty())
        return nullptr;
    const RTE_adj_cache_list_type& l =
        cache->slots[AdjCacheProbe(cache->slots, map_id, node->node_id, min_level, keep)];
    if (l.map_id == 0 || l.lat != node->lat || l.lon != node->lon || l.blk_id != node->blk_id ||
        l.node_flags != node->node_flags || l.rec_len != node->rec_len ||
        l.fmt1_blk_dist != node->fmt1_blk_dist)
        return nullptr;
    return &l;
}

void rte_adj_cache_store(RTE_adj_cache_type* cache, std::uint32_t map_id,
                         const MDB_rte_node_info_type* node, std::uint8_t min_level,
                         std::uint8_t keep, const MDB_adj_node_info_type* adjs, std::uint32_t count,
                         std::uint32_t list_end)
{
    if (map_id == 0 || count > kAdjCacheMaxCount)
        return;
    try
    {
        if (cache->adjs.capacity() == 0)
            cache->adjs.reserve(gcRteAdjCacheAdjs);
        AdjCacheMakeRoom(cache, count);
        const std::uint32_t i = AdjCacheProbe(cache->slots, map_id, node->node_id, min_level, keep);
        RTE_adj_cache_list_type& l = cache->slots[i];
        if (l.map_id == 0)
            ++cache->n_lists;
        l.map_id = map_id;
        l.node_id = node->node_id;
        l.lat = node->lat;
        l.lon = node->lon;
        l.blk_id = node->blk_id;
        l.first = static_cast<std::uint32_t>(cache->adjs.size());
        l.list_end = list_end;
        l.count = static_cast<std::uint8_t>(count);
        l.min_level = min_level;
        l.keep = keep;
        l.node_flags = node->node_flags;
        l.rec_len = node->rec_len;
        l.fmt1_blk_dist = node->fmt1_blk_dist;
        cache->adjs.insert(cache->adjs.end(), adjs, adjs + count);
    }
    catch (const std::bad_alloc&)
    {
        cache->slots.clear();
        cache->adjs.clear();
        cache->n_lists = 0;
    }
}

const RTE_adj_cache_node_type* rte_adj_cache_find_node(const RTE_adj_cache_type* cache,
                                                       std::uint32_t map_id, std::uint32_t node_id)
{
    if (map_id == 0 || cache->node_slots.empty())
        return nullptr;
    const std::uint32_t at =
        cache->node_slots[AdjCacheNodeProbe(cache->node_slots, map_id, node_id)].at;
    return at != 0 ? &cache->nodes[at - 1] : nullptr;
}

void rte_adj_cache_store_node(RTE_adj_cache_type* cache, const MDB_rte_node_info_type* node,
                              const MDB_rte_node_block_type* block)
{
    if (node->map_id == 0)
        return;
    try
    {
        AdjCacheMakeNodeRoom(cache);
        RTE_adj_cache_node_slot_type& slot =
            cache->node_slots[AdjCacheNodeProbe(cache->node_slots, node->map_id, node->node_id)];
        if (slot.at != 0)
        {
            cache->nodes[slot.at - 1] = {*node, *block};
            return;
        }
        cache->nodes.push_back({*node, *block});
        slot = {node->map_id, node->node_id, static_cast<std::uint32_t>(cache->nodes.size())};
    }
    catch (const std::bad_alloc&)
    {
        cache->node_slots.clear();
        cache->nodes.clear();
    }
}
