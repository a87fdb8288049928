/*
 * Keeps the decoded adjacency lists and node records of one route calculation in flat vectors,
 * found through one open-addressed table. A store first makes room, by doubling the table or
 * emptying the whole cache, and only then probes for its slot; a look-up probes and returns a
 * pointer into the vectors. Slots hold an index plus one, so growing vectors leave the table
 * valid, but a returned pointer lasts only until the next store. Single records are never removed,
 * which keeps the probe chains unbroken.
 */
#include "UNT/MDB/route/mdb_RteAdjCache.h"

#include <algorithm>
#include <new>

namespace
{
// The first table; it doubles up to twice the records' bounds.
constexpr std::uint32_t kAdjCacheFirstSlots = 1024;
// Lists and node records together reach at most 2 * 16384 = 32768, so 65536 slots keep half the
// table empty even when both are full.
constexpr std::uint32_t kAdjCacheMaxSlots = 4 * gcRteAdjCacheLists;
// A list is never longer than its position counter can number.
constexpr std::uint32_t kAdjCacheMaxCount = 255;

// The slot of a key, or the empty slot where it would go. The home slot is the node's.
std::uint32_t AdjCacheProbe(const std::vector<RTE_adj_cache_slot_type>& slots,
                            const RTE_adj_cache_slot_type& key)
{
    // The mask needs a power-of-two size above zero. With half the slots empty the loop must meet
    // the key or an empty slot, so callers rule out an empty table or make room first.
    const auto mask = static_cast<std::uint32_t>(slots.size() - 1);
    std::uint32_t i =
        static_cast<std::uint32_t>(
            (std::uint64_t{key.map_id} << 32 | key.node_id) * 0x9E3779B97F4A7C15ull >> 32) &
        mask;
    for (;; i = (i + 1) & mask)
    {
        const RTE_adj_cache_slot_type& slot = slots[i];
        if (slot.at == 0 || (slot.node_id == key.node_id && slot.map_id == key.map_id &&
                             slot.is_node == key.is_node && slot.min_level == key.min_level &&
                             slot.keep == key.keep))
            return i;
    }
}

void AdjCacheFlush(RTE_adj_cache_type* cache)
{
    std::fill(cache->slots.begin(), cache->slots.end(), RTE_adj_cache_slot_type{});
    cache->lists.clear();
    cache->adjs.clear();
    cache->nodes.clear();
    ++cache->flushes;
}

// Out of the system's memory: nothing is kept.
void AdjCacheDrop(RTE_adj_cache_type* cache)
{
    // With no slots AdjCacheAt answers 0 for any key, so a store broken off halfway leaves no slot
    // pointing at adjacencies that were not appended. The next store starts again from the first
    // table size.
    cache->slots.clear();
    cache->lists.clear();
    cache->adjs.clear();
    cache->nodes.clear();
}

// Room for one more record (and count more adjacencies): a larger table while the bounds
// allow, else an empty cache.
void AdjCacheMakeRoom(RTE_adj_cache_type* cache, std::uint32_t count)
{
    if (cache->adjs.size() + count > gcRteAdjCacheAdjs ||
        cache->lists.size() + 1 > gcRteAdjCacheLists ||
        cache->nodes.size() + 1 > gcRteAdjCacheLists)
    {
        // A bound can only be passed when records are held, so a table exists and returning
        // without growth still leaves slots to probe.
        AdjCacheFlush(cache);
        return;
    }
    // Both kinds of record count here: 1024 slots take 512 of them, and the 513th gives 2 * 513 =
    // 1026, which doubles the table.
    if (2 * (cache->lists.size() + cache->nodes.size() + 1) <= cache->slots.size())
        return;
    const std::size_t grown =
        cache->slots.empty() ? kAdjCacheFirstSlots
                             : std::min<std::size_t>(2 * cache->slots.size(), kAdjCacheMaxSlots);
    std::vector<RTE_adj_cache_slot_type> table(grown);
    // The wider mask changes the home slots, so the used slots are placed anew; the indices they
    // carry stay as they are.
    for (const RTE_adj_cache_slot_type& slot : cache->slots)
        if (slot.at != 0)
            table[AdjCacheProbe(table, slot)] = slot;
    cache->slots.swap(table);
}

// The index of the record a key names, or 0 when none.
std::uint32_t AdjCacheAt(const RTE_adj_cache_type* cache, const RTE_adj_cache_slot_type& key)
{
    if (key.map_id == 0 || cache->slots.empty())
        return 0;
    return cache->slots[AdjCacheProbe(cache->slots, key)].at;
}
} // namespace

const RTE_adj_cache_list_type* rte_adj_cache_find(const RTE_adj_cache_type* cache,
                                                  std::uint32_t map_id,
                                                  const MDB_rte_node_info_type* node,
                                                  std::uint8_t min_level, std::uint8_t keep)
{
    const std::uint32_t at = AdjCacheAt(cache, {map_id, node->node_id, min_level, keep, 0, 0});
    if (at == 0)
        return nullptr;
    const RTE_adj_cache_list_type& l = cache->lists[at - 1];
    if (l.lat != node->lat || l.lon != node->lon || l.blk_id != node->blk_id ||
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
        // Reserved once to the full bound, so that later appends, which AdjCacheMakeRoom keeps
        // within it, do not reallocate.
        if (cache->adjs.capacity() == 0)
            cache->adjs.reserve(gcRteAdjCacheAdjs);
        AdjCacheMakeRoom(cache, count);
        RTE_adj_cache_slot_type key{map_id, node->node_id, min_level, keep, 0, 0};
        // Probed after making room, because growth swaps the table and would leave an earlier slot
        // reference dangling.
        RTE_adj_cache_slot_type& slot = cache->slots[AdjCacheProbe(cache->slots, key)];
        const RTE_adj_cache_list_type l{
            node->lat,          node->lon,
            node->blk_id,       static_cast<std::uint32_t>(cache->adjs.size()),
            list_end,           static_cast<std::uint8_t>(count),
            node->node_flags,   node->rec_len,
            node->fmt1_blk_dist};
        // A list replaced here leaves its old adjacencies in adjs until the next flush, where they
        // still count towards the bound.
        if (slot.at != 0)
            cache->lists[slot.at - 1] = l;
        else
        {
            cache->lists.push_back(l);
            key.at = static_cast<std::uint32_t>(cache->lists.size());
            slot = key;
        }
        cache->adjs.insert(cache->adjs.end(), adjs, adjs + count);
    }
    catch (const std::bad_alloc&)
    {
        AdjCacheDrop(cache);
    }
}

const RTE_adj_cache_node_type* rte_adj_cache_find_node(const RTE_adj_cache_type* cache,
                                                       std::uint32_t map_id, std::uint32_t node_id)
{
    // With is_node 1 the key cannot match a list's key for the same node, although both start
    // probing at the same slot.
    const std::uint32_t at = AdjCacheAt(cache, {map_id, node_id, 0, 0, 1, 0});
    return at != 0 ? &cache->nodes[at - 1] : nullptr;
}

void rte_adj_cache_store_node(RTE_adj_cache_type* cache, const MDB_rte_node_info_type* node,
                              const MDB_rte_node_block_type* block)
{
    if (node->map_id == 0)
        return;
    try
    {
        AdjCacheMakeRoom(cache, 0);
        RTE_adj_cache_slot_type key{node->map_id, node->node_id, 0, 0, 1, 0};
        RTE_adj_cache_slot_type& slot = cache->slots[AdjCacheProbe(cache->slots, key)];
        if (slot.at != 0)
        {
            cache->nodes[slot.at - 1] = {*node, *block};
            return;
        }
        cache->nodes.push_back({*node, *block});
        key.at = static_cast<std::uint32_t>(cache->nodes.size());
        slot = key;
    }
    catch (const std::bad_alloc&)
    {
        AdjCacheDrop(cache);
    }
}
