/*
 * Registers maps under small indices, hands out their work areas and recycles the memory and open
 * files of those used longest ago. The public adds end in MapCacheAdd, which finds or creates the
 * record, obtains a work area, fills the slot and brings auto-close maps under the open-file
 * limit. Fetches go through rte_get_map, which moves the record to the front and rebuilds a
 * missing work area from it. Records, slots and the counters open_cnt, mem_cnt and mem_free are
 * shared by these paths and must change together. rte_init_map_cache has to succeed before any
 * other call.
 */
#include "UNT/MDB/route/mdb_RteMapCache.h"

#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteNod.h"
#include "UNT/MDB/route/mdb_RteClosedList.h"
#include "UNT/MDB/route/mdb_RteSearchMem.h"
#include "UNT/MDB/route/mdb_RteStepCost.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
// Tells the two kinds of slot apart: 0x80000002 means caller_was[2], while 0x00004000 is a work
// area 16,384 bytes into the block. Carved offsets must therefore stay below 2^31.
constexpr std::uint32_t kMapCacheCallerBit = 0x80000000u;
// Carved work areas are aligned for their pointers.
constexpr std::uint32_t kMapCacheWaSize = (sizeof(MDB_rte_nod_wa_type) + 7) & ~7u;

std::uint32_t* MapCacheSlots(const RTE_map_cache_type* cache)
{
    return reinterpret_cast<std::uint32_t*>(cache->block + cache->maps);
}

_MDB_rte_map_nod_info_type* MapCacheRecord(const RTE_map_cache_type* cache, std::uint32_t offset)
{
    return offset == 0 ? nullptr
                       : reinterpret_cast<_MDB_rte_map_nod_info_type*>(cache->block + offset);
}

std::uint32_t MapCacheOffset(const RTE_map_cache_type* cache, const void* p)
{
    return static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(p) - cache->block);
}

// Tests against the indices handed out so far, not the table size. After initialisation map_cnt
// only grows, so an index stays valid even when its work area has been given away.
bool MapCacheIndexValid(const RTE_map_cache_type* cache, std::int16_t idx)
{
    return idx >= 0 && idx < cache->map_cnt;
}

bool MapCacheFileOpen(const MDB_rte_nod_wa_type* wa)
{
    return MDB_fopen_chk(wa->nod.nod_file);
}

bool MapCacheAutoClose(std::uint8_t flags)
{
    return (flags & 3) == 3;
}

// Encodes wa by where it lies: an address in the block below the slot table becomes an offset,
// anything else an index into caller_was. Null empties the slot but leaves a caller_was entry in
// place, so the same work area finds its old entry again.
void MapCacheSetSlot(RTE_map_cache_type* cache, std::int16_t idx, MDB_rte_nod_wa_type* wa)
{
    std::uint32_t& slot = MapCacheSlots(cache)[idx];
    if (wa == nullptr)
    {
        slot = 0;
        return;
    }
    const auto* p = reinterpret_cast<const std::uint8_t*>(wa);
    if (p >= cache->block && p < cache->block + cache->maps)
    {
        slot = MapCacheOffset(cache, wa);
        return;
    }
    for (std::uint32_t i = 0; i < cache->caller_cnt; ++i)
        if (cache->caller_was[i] == wa)
        {
            slot = kMapCacheCallerBit | i;
            return;
        }
    // Room is not checked here: MapCacheAdd has already refused a new caller work area when
    // caller_was is full.
    cache->caller_was[cache->caller_cnt] = wa;
    slot = kMapCacheCallerBit | cache->caller_cnt++;
}

// Leaves open_cnt to the callers.
void MapCacheCloseFiles(MDB_rte_nod_wa_type* wa)
{
    for (MDB_file_hndl_type* file : {&wa->nod.nod_file, &wa->nod.nod_file2})
        if (MDB_fopen_chk(*file))
            (void)mdb_fclose(file);
}

// The least recently used map whose memory may be taken: in the search memory, auto-close,
// with its NOD file open. Null when none.
_MDB_rte_map_nod_info_type* MapCacheVictim(const RTE_map_cache_type* cache)
{
    _MDB_rte_map_nod_info_type* victim = nullptr;
    // The list runs from most to least recently used, so each match replaces the one before and
    // the last is the oldest.
    for (_MDB_rte_map_nod_info_type* r = MapCacheRecord(cache, cache->nodes); r != nullptr;
         r = MapCacheRecord(cache, r->next))
    {
        // 7 is auto-close (bits 0 and 1) plus held in the search memory (bit 2); a caller's own
        // work area must not be overwritten for another map.
        if (!MapCacheIndexValid(cache, r->cache_idx) || (r->flags & 7) != 7)
            continue;
        const MDB_rte_nod_wa_type* wa = rte_map_cache_slot(cache, r->cache_idx);
        if (wa != nullptr && MapCacheFileOpen(wa))
            victim = r;
    }
    return victim;
}

void MapCachePushFront(RTE_map_cache_type* cache, _MDB_rte_map_nod_info_type* record)
{
    record->next = cache->nodes;
    cache->nodes = MapCacheOffset(cache, record);
}

void MapCacheUnlink(RTE_map_cache_type* cache, _MDB_rte_map_nod_info_type* record)
{
    const std::uint32_t at = MapCacheOffset(cache, record);
    // link points at the offset that leads to the record, either the head or a predecessor's next,
    // so removing the first record needs no special case.
    for (std::uint32_t* link = &cache->nodes; *link != 0;
         link = &MapCacheRecord(cache, *link)->next)
        if (*link == at)
        {
            *link = record->next;
            record->next = 0;
            return;
        }
}

// A work area below mem_wa_low, shrinking the heap when the gap is too small; null when the
// heap cannot give the bytes.
MDB_rte_nod_wa_type* MapCacheCarve(RTE_map_cache_type* cache, mdb_blk_heap_wa_type* heap)
{
    if (cache->mem_wa_low < kMapCacheWaSize)
        return nullptr;
    // With a work area of 400 bytes, 100 free bytes mean the heap must give up 300 and mem_free
    // ends at 0; with 500 free the heap is untouched and 100 remain. The resize comes before the
    // bookkeeping, so a refusal leaves the cache unchanged.
    if (cache->mem_free < kMapCacheWaSize)
    {
        const std::uint32_t missing = kMapCacheWaSize - cache->mem_free;
        if (heap == nullptr || heap->buffer_size < missing ||
            mdb_resize_heap(heap, heap->buffer_size - missing) != 0)
            return nullptr;
        cache->mem_free = 0;
    }
    else
        cache->mem_free -= kMapCacheWaSize;
    cache->mem_wa_low -= kMapCacheWaSize;
    ++cache->mem_cnt;
    // mem_wa_low starts as a multiple of 8 and drops by multiples of 8, which keeps the object
    // aligned.
    return new (cache->block + cache->mem_wa_low) MDB_rte_nod_wa_type{};
}

// A record from the search heap, freeing closed entries when it is exhausted: dead ends of
// both directions while any are dropped, then (before any solution) the frontier of prune_dir
// or, when that frees nothing, of the other direction.
void* MapCacheSearchRecord(RTE_wa_type* search)
{
    void* record = mdb_blk_heap_alloc(&search->heap);
    while (record == nullptr)
    {
        // Both results are taken before the test, so the reverse side is pruned even when the
        // forward side gave something. The loop ends once neither does.
        const bool forward = rte_clist_prune_deadends(search, &search->fwd, 0) != 0;
        const bool reverse = rte_clist_prune_deadends(search, &search->rev, 0) != 0;
        if (!forward && !reverse)
            break;
        (void)rte_clist_defrag_block(search);
        record = mdb_blk_heap_alloc(&search->heap);
    }
    if (record != nullptr || search->sol_cnt != 0)
        return record;
    bool freed = false;
    for (int side = 0; side < 2 && !freed; ++side)
    {
        // prune_dir flips only after a side that freed nothing, so the next call starts with the
        // side that last helped. From 0: forward frees nothing, prune_dir becomes 1, reverse frees
        // and it stays 1. If both fail, two flips restore it.
        RTE_srch_wa_type* s = search->prune_dir == 0 ? &search->fwd : &search->rev;
        freed = rte_clist_prune_frontier(search, s, 0) != 0;
        if (!freed)
            search->prune_dir ^= 1;
    }
    (void)rte_clist_defrag_block(search);
    return mdb_blk_heap_alloc(&search->heap);
}

// Three cases: a map with a record and a work area just reports its index; a map whose work area
// was given away gets a new one under its old record and index; an unknown map gets both. supplied
// replaces the heap as the source of the record, and take_state decides whether wa's NOD state is
// moved or merely copied.
int MapCacheAdd(RTE_map_cache_type* cache, MDB_rte_nod_wa_type* wa, std::int16_t* cache_idx,
                bool in_mem, mdb_blk_heap_wa_type* heap, std::int16_t max_maps,
                std::uint8_t node_id_bits, _MDB_rte_map_nod_info_type* supplied, bool take_state,
                RTE_wa_type* search = nullptr)
{
    _MDB_rte_map_nod_info_type* record = rte_get_map_cache_info(cache, wa->map_id);
    if (record != nullptr && MapCacheIndexValid(cache, record->cache_idx) &&
        rte_map_cache_slot(cache, record->cache_idx) != nullptr)
    {
        if (cache_idx != nullptr)
            *cache_idx = record->cache_idx;
        return MDB_STATUS_SUCCESS;
    }
    // The map limit concerns new maps only, as a known one already has its index. The id count
    // must stay below 1 << node_id_bits: with 20 bits, 1,048,575 ids pass and 1,048,576 do not.
    if ((record == nullptr && cache->map_cnt >= max_maps) || node_id_bits >= 32 ||
        rte_nod_node_ids(wa) >= (std::uint64_t{1} << node_id_bits))
        return MDB_STATUS_FAILURE;
    if (!in_mem && cache->caller_cnt >= gcRteCallerMaps &&
        std::find(cache->caller_was, cache->caller_was + gcRteCallerMaps, wa) ==
            cache->caller_was + gcRteCallerMaps)
        return MDB_STATUS_LIMIT;
    // The record first, so that a failure leaves every cached map as it was.
    _MDB_rte_map_nod_info_type* fresh = nullptr;
    if (record == nullptr)
    {
        fresh = supplied;
        if (fresh == nullptr && heap != nullptr && heap->block_size >= sizeof *fresh)
            fresh = static_cast<_MDB_rte_map_nod_info_type*>(
                search != nullptr ? MapCacheSearchRecord(search) : mdb_blk_heap_alloc(heap));
        if (fresh == nullptr)
            return MDB_STATUS_LIMIT;
    }
    MDB_rte_nod_wa_type* stored = wa;
    if (in_mem)
    {
        // Fresh memory is preferred while fewer than max_mem areas are carved; after that, or when
        // the heap cannot shrink, the oldest eligible map loses its work area.
        stored = cache->mem_cnt < cache->max_mem ? MapCacheCarve(cache, heap) : nullptr;
        if (stored == nullptr)
            stored = replace_map(cache, wa);
        if (stored == nullptr)
        {
            // A supplied record belongs to the caller and does not go back to the heap.
            if (fresh != nullptr && supplied == nullptr)
                mdb_blk_heap_free(heap, fresh);
            return MDB_STATUS_LIMIT;
        }
        *stored = *wa;
        stored->flags |= 4;
        // Clearing the source leaves one owner for the open handles. The lines below still read
        // wa, but its identity fields, not nod.
        if (take_state)
            wa->nod = MDB_nod_wa_type{};
    }
    const std::int16_t idx = record != nullptr ? record->cache_idx : cache->map_cnt;
    if (record == nullptr)
    {
        record = fresh;
        *record = {};
        // rte_open_cache_map rebuilds a work area from these fields once this one is gone.
        record->user_handle = wa->user_handle;
        record->map_id = wa->map_id;
        record->bbox = wa->bbox;
        record->series = wa->series;
        record->family = wa->family;
        record->rsltn = wa->rsltn;
        record->flags = static_cast<std::uint8_t>(wa->flags | (in_mem ? 4 : 0));
        std::memcpy(record->name, wa->name, sizeof record->name);
        record->cache_idx = idx;
        ++cache->map_cnt;
        MapCachePushFront(cache, record);
    }
    // The slot must be filled before rte_add_auto_close_map, which finds the work area through the
    // index.
    MapCacheSetSlot(cache, idx, stored);
    stored->min_safe_truck_level = rte_get_min_safe_truck_route_lvl(stored);
    if (cache_idx != nullptr)
        *cache_idx = idx;
    if (MapCacheAutoClose(stored->flags))
        return rte_add_auto_close_map(cache, idx);
    return MDB_STATUS_SUCCESS;
}
} // namespace

std::uint32_t& rte_map_cache_hits(MDB_rte_stats_type* stats)
{
    return stats->words_b[0];
}

std::uint32_t& rte_map_cache_loads(MDB_rte_stats_type* stats)
{
    return stats->words_b[1];
}

int rte_init_map_cache(RTE_map_cache_type* cache, void* block, std::uint32_t block_size,
                       mdb_blk_heap_wa_type* heap, std::int16_t max_maps, std::int16_t max_mem)
{
    *cache = {};
    cache->block = static_cast<std::uint8_t*>(block);
    cache->heap = heap;
    const std::uint32_t heap_end = heap != nullptr ? heap->buffer_size : 0;
    // Example: 1,000 bytes and 5 maps give a 20-byte table; the remaining 980 round down to 976,
    // so the slots take bytes 976 to 995 and the heap may reach up to 976. The test of block_size
    // against table comes first so that the subtraction cannot wrap.
    const std::uint32_t table = 4u * static_cast<std::uint32_t>(max_maps < 0 ? 0 : max_maps);
    // Carved work areas hold pointers: the block must be aligned for them.
    if (max_maps <= 0 || reinterpret_cast<std::uintptr_t>(block) % 8 != 0 || block_size < table ||
        (block_size - table) / 8 * 8 < heap_end)
        return MDB_STATUS_FAILURE;
    cache->maps = (block_size - table) / 8 * 8;
    std::memset(cache->block + cache->maps, 0, table);
    cache->mem_wa_low = cache->maps;
    cache->mem_free = cache->mem_wa_low - heap_end;
    // A gap too small for one work area counts as none, so the first carve then takes its full
    // size from the heap.
    if (cache->mem_free < kMapCacheWaSize)
        cache->mem_free = 0;
    cache->max_maps = max_maps;
    cache->max_mem = max_mem;
    return MDB_STATUS_SUCCESS;
}

int RTE_add_map(RTE_map_cache_type* cache, const MDB_rte_cfg_type* cfg, MDB_rte_nod_wa_type* wa,
                std::int16_t* cache_idx, bool in_mem)
{
    return MapCacheAdd(cache, wa, cache_idx, in_mem, cache->heap,
                       static_cast<std::int16_t>(cfg->max_maps), cfg->node_id_shift, nullptr, true);
}

int RTE_add_map(RTE_wa_type* search, const MDB_rte_cfg_type* cfg, MDB_rte_nod_wa_type* wa,
                std::int16_t* cache_idx, bool in_mem)
{
    if (search->map_cache == nullptr)
        return MDB_STATUS_FAILURE;
    // Passing search makes MapCacheAdd fetch the record through MapCacheSearchRecord; the overload
    // above has no closed lists to prune and fails when the heap is exhausted.
    return MapCacheAdd(search->map_cache, wa, cache_idx, in_mem, &search->heap,
                       static_cast<std::int16_t>(cfg->max_maps), cfg->node_id_shift, nullptr, true,
                       search);
}

int rte_add_map_with_mem(RTE_map_cache_type* cache, MDB_rte_nod_wa_type* wa,
                         std::int16_t* cache_idx, bool in_mem, mdb_blk_heap_wa_type* heap,
                         std::uint8_t node_id_bits, _MDB_rte_map_nod_info_type* record)
{
    if (record == nullptr && rte_get_map_cache_info(cache, wa->map_id) == nullptr)
        return MDB_STATUS_LIMIT;
    // The lower bound keeps offset 0, the end-of-list mark, from naming a record; the upper one
    // keeps the record's start out of the slot table.
    if (record != nullptr &&
        (reinterpret_cast<std::uint8_t*>(record) < cache->block + 8 ||
         reinterpret_cast<std::uint8_t*>(record) >= cache->block + cache->maps))
        return MDB_STATUS_FAILURE;
    return MapCacheAdd(cache, wa, cache_idx, in_mem, heap, cache->max_maps, node_id_bits, record,
                       false);
}

// rte_get_map reorders the list, so a walk must not fetch maps as it goes. With A, B, C, fetching
// B gives B, A, C, and the record after B is A again.
_MDB_rte_map_nod_info_type* rte_map_cache_next(const RTE_map_cache_type* cache,
                                               const _MDB_rte_map_nod_info_type* record)
{
    return MapCacheRecord(cache, record == nullptr ? cache->nodes : record->next);
}

MDB_rte_nod_wa_type* rte_map_cache_slot(const RTE_map_cache_type* cache, std::int16_t cache_idx)
{
    if (cache_idx < 0 || cache_idx >= cache->max_maps)
        return nullptr;
    const std::uint32_t slot = MapCacheSlots(cache)[cache_idx];
    if (slot == 0)
        return nullptr;
    // The low byte is enough, as caller_was holds 8 entries.
    if (slot & kMapCacheCallerBit)
        return cache->caller_was[slot & 0xFF];
    return reinterpret_cast<MDB_rte_nod_wa_type*>(cache->block + slot);
}

_MDB_rte_map_nod_info_type* rte_get_map_cache_info(const RTE_map_cache_type* cache,
                                                   std::uint32_t map_id)
{
    for (_MDB_rte_map_nod_info_type* r = MapCacheRecord(cache, cache->nodes); r != nullptr;
         r = MapCacheRecord(cache, r->next))
        if (r->map_id == map_id)
            return r;
    return nullptr;
}

_MDB_rte_map_nod_info_type* rte_get_map_cache_node(const RTE_map_cache_type* cache,
                                                   std::int16_t cache_idx)
{
    for (_MDB_rte_map_nod_info_type* r = MapCacheRecord(cache, cache->nodes); r != nullptr;
         r = MapCacheRecord(cache, r->next))
        if (r->cache_idx == cache_idx)
            return r;
    return nullptr;
}

// Example: value107 of 0, section1_size of 4,096 and byte34 of 4 give 256 ids, which MapCacheAdd
// accepts with 9 node-id bits but not with 8.
std::uint64_t rte_nod_node_ids(const MDB_rte_nod_wa_type* wa)
{
    const MDB_nod_wa_type& nod = wa->nod;
    const std::uint64_t section = nod.value107 != 0 ? nod.value107 : nod.section1_size;
    return nod.byte34 >= 32 ? std::uint64_t{1} << 32 : section >> nod.byte34;
}

std::int16_t RTE_get_map_cache_idx(const RTE_map_cache_type* cache, std::uint32_t map_id)
{
    // With no records to search, the work areas in the slots are compared by their own map ids.
    // With records, the index comes back even if the work area is gone, and rte_get_map can then
    // try to rebuild it.
    if (cache->nodes == 0)
    {
        for (std::int16_t i = 0; i < cache->max_maps; ++i)
        {
            const MDB_rte_nod_wa_type* wa = rte_map_cache_slot(cache, i);
            if (wa != nullptr && wa->map_id == map_id)
                return i;
        }
        return -1;
    }
    const _MDB_rte_map_nod_info_type* r = rte_get_map_cache_info(cache, map_id);
    return r != nullptr ? r->cache_idx : -1;
}

MDB_rte_nod_wa_type* rte_get_map(RTE_map_cache_type* cache, std::int16_t cache_idx, bool open_files,
                                 MDB_rte_stats_type* stats)
{
    if (!MapCacheIndexValid(cache, cache_idx))
        return nullptr;
    _MDB_rte_map_nod_info_type* record = rte_get_map_cache_node(cache, cache_idx);
    if (record == nullptr)
        return rte_map_cache_slot(cache, cache_idx);
    // Out of the list, the record cannot be picked as a victim during the fetch. It is pushed back
    // below on success and failure alike, so the index stays known.
    MapCacheUnlink(cache, record);
    MDB_rte_nod_wa_type* wa = rte_map_cache_slot(cache, cache_idx);
    if (wa != nullptr)
    {
        // rte_get_auto_close_map does its own counting, hence the else: the fetch would otherwise
        // count twice.
        if (open_files && MapCacheAutoClose(wa->flags))
            wa = rte_get_auto_close_map(cache, cache_idx, stats);
        else if (stats != nullptr)
            ++rte_map_cache_hits(stats);
    }
    else
    {
        wa = rte_open_cache_map(cache, record, open_files, stats);
        if (wa != nullptr)
            wa->min_safe_truck_level = rte_get_min_safe_truck_route_lvl(wa);
        if (wa != nullptr && stats != nullptr)
            ++rte_map_cache_loads(stats);
    }
    MapCachePushFront(cache, record);
    return wa;
}

MDB_rte_nod_wa_type* RTE_get_map(RTE_wa_type* search, std::int16_t cache_idx, bool open_files)
{
    return search->map_cache != nullptr
               ? rte_get_map(search->map_cache, cache_idx, open_files, search->stats)
               : nullptr;
}

MDB_rte_nod_wa_type* rte_get_map_by_id(RTE_map_cache_type* cache, std::uint32_t map_id,
                                       bool open_files, MDB_rte_stats_type* stats)
{
    const _MDB_rte_map_nod_info_type* r = rte_get_map_cache_info(cache, map_id);
    return r != nullptr ? rte_get_map(cache, r->cache_idx, open_files, stats) : nullptr;
}

// Moves one carved work area from the least recently used eligible map to this one, so mem_cnt
// stays the same. open_files matters just while the map still has a work area; a rebuilt one gets
// its NOD file opened either way.
MDB_rte_nod_wa_type* rte_open_cache_map(RTE_map_cache_type* cache,
                                        _MDB_rte_map_nod_info_type* record, bool open_files,
                                        MDB_rte_stats_type* stats)
{
    MDB_rte_nod_wa_type* own = rte_map_cache_slot(cache, record->cache_idx);
    if (own != nullptr)
        return open_files && MapCacheAutoClose(own->flags)
                   ? rte_get_auto_close_map(cache, record->cache_idx, stats)
                   : own;
    _MDB_rte_map_nod_info_type* victim = MapCacheVictim(cache);
    if (victim == nullptr)
        return nullptr;
    MDB_rte_nod_wa_type* wa = rte_map_cache_slot(cache, victim->cache_idx);
    MapCacheSetSlot(cache, victim->cache_idx, nullptr);
    // The files must be closed before the area is cleared, as their handles live inside it.
    // MapCacheVictim returns maps whose NOD file is open, so open_cnt drops by one, which makes
    // room for the opening below.
    MapCacheCloseFiles(wa);
    --cache->open_cnt;
    *wa = MDB_rte_nod_wa_type{};
    std::memcpy(wa->name, record->name, sizeof wa->name);
    wa->user_handle = record->user_handle;
    wa->map_id = record->map_id;
    wa->bbox = record->bbox;
    wa->series = record->series;
    wa->family = record->family;
    wa->rsltn = record->rsltn;
    wa->flags = record->flags;
    MapCacheSetSlot(cache, record->cache_idx, wa);
    if (rte_add_auto_close_map(cache, record->cache_idx) != MDB_STATUS_SUCCESS)
    {
        MapCacheSetSlot(cache, record->cache_idx, nullptr);
        return nullptr;
    }
    return wa;
}

MDB_rte_nod_wa_type* rte_get_auto_close_map(RTE_map_cache_type* cache, std::int16_t cache_idx,
                                            MDB_rte_stats_type* stats)
{
    MDB_rte_nod_wa_type* wa = rte_map_cache_slot(cache, cache_idx);
    if (wa == nullptr)
        return nullptr;
    if (MapCacheFileOpen(wa))
    {
        if (stats != nullptr)
            ++rte_map_cache_hits(stats);
        return wa;
    }
    if (rte_add_auto_close_map(cache, cache_idx) != MDB_STATUS_SUCCESS)
        return nullptr;
    if (stats != nullptr)
        ++rte_map_cache_loads(stats);
    return wa;
}

// Opens the map's NOD file within the max_mem limit and counts it. Unlike in replace_map, the
// victim loses its files but not its work area. With max_mem 3 and 3 open, one is closed (2), this
// one is opened and the count is 3 again.
int rte_add_auto_close_map(RTE_map_cache_type* cache, std::int16_t cache_idx)
{
    MDB_rte_nod_wa_type* wa = rte_map_cache_slot(cache, cache_idx);
    if (!MapCacheIndexValid(cache, cache_idx) || wa == nullptr)
        return MDB_STATUS_FAILURE;
    if (!MapCacheFileOpen(wa) && cache->open_cnt > 0 && cache->open_cnt >= cache->max_mem)
    {
        _MDB_rte_map_nod_info_type* victim = MapCacheVictim(cache);
        if (victim == nullptr || victim->cache_idx == cache_idx)
            return MDB_STATUS_LIMIT;
        MapCacheCloseFiles(rte_map_cache_slot(cache, victim->cache_idx));
        --cache->open_cnt;
    }
    if (!MapCacheFileOpen(wa))
    {
        const std::uint8_t flags = wa->flags;
        // The zeroed twelfth byte terminates a name that fills all 11 characters.
        char name[12] = {};
        std::memcpy(name, wa->name, sizeof wa->name);
        const int status = MDB_open_nod_file(&wa->nod, name, wa->user_handle, nullptr, 0);
        wa->flags = flags;
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    // A file already open on entry is counted too, so call this once for a newly stored work area,
    // or after its file was closed.
    if (cache->open_cnt < cache->max_mem)
        ++cache->open_cnt;
    return MDB_STATUS_SUCCESS;
}

// The victim keeps its record and index, so it can be rebuilt later. The caller has to put the
// returned area into a slot.
MDB_rte_nod_wa_type* replace_map(RTE_map_cache_type* cache, const MDB_rte_nod_wa_type* wa)
{
    _MDB_rte_map_nod_info_type* victim = MapCacheVictim(cache);
    if (victim == nullptr)
        return nullptr;
    MDB_rte_nod_wa_type* reused = rte_map_cache_slot(cache, victim->cache_idx);
    MapCacheSetSlot(cache, victim->cache_idx, nullptr);
    // Tested before closing, since afterwards the file no longer reads as open.
    if (MapCacheFileOpen(reused))
        --cache->open_cnt;
    MapCacheCloseFiles(reused);
    *reused = *wa;
    return reused;
}

void RTE_cleanup_work_area(RTE_map_cache_type* cache, const std::uint32_t* keep_map_ids,
                           std::uint32_t keep_count)
{
    for (std::int16_t i = 0; i < cache->map_cnt && i < cache->max_maps; ++i)
    {
        MDB_rte_nod_wa_type* wa = rte_map_cache_slot(cache, i);
        if (wa == nullptr || (wa->flags & 3) != 3)
            continue;
        bool keep = false;
        // A null list keeps nothing. A non-null list with keep_count 0 closes the same maps, but
        // the function then returns before the carved memory is released.
        for (std::uint32_t k = 0; keep_map_ids != nullptr && k < keep_count; ++k)
            keep = keep || keep_map_ids[k] == wa->map_id;
        if (keep)
            continue;
        if (MapCacheFileOpen(wa) && cache->open_cnt > 0)
            --cache->open_cnt;
        (void)MDB_close_rte_nod_work_area(wa);
    }
    if (keep_map_ids != nullptr)
        return;
    // The carved work areas go back to the block.
    for (std::int16_t i = 0; i < cache->max_maps; ++i)
    {
        // Caller work areas stay in their slots, as their memory does not come from the block.
        const std::uint32_t slot = MapCacheSlots(cache)[i];
        if (slot != 0 && (slot & kMapCacheCallerBit) == 0)
            MapCacheSlots(cache)[i] = 0;
    }
    // The heap is not grown back; the bytes it gave up become free gap. With the table at 10,000,
    // a heap shrunk to 9,200 leaves 800 bytes, enough for two 400-byte areas without another
    // resize. Records and map_cnt remain, so a map added again gets its old index.
    const std::uint32_t heap_end = cache->heap != nullptr ? cache->heap->buffer_size : 0;
    cache->mem_wa_low = cache->maps;
    cache->mem_free = cache->mem_wa_low > heap_end ? cache->mem_wa_low - heap_end : 0;
    cache->mem_cnt = 0;
}
