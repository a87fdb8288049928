#pragma once
// The route map cache: every map a search has touched gets a small cache index (the high bits
// of its node ids) and a record that outlives its NOD work area, so that a map can be reopened.
// Work areas of maps held in the search memory are carved downwards from the top of the
// search's block while the block heap grows from the bottom; at most max_mem of them are
// carved and at most max_mem auto-close maps keep their NOD files open, the least recently
// used giving way first. The slot table, the record list and the carved work areas live in the
// block and refer to each other by 32-bit offsets from the block start, so that their sizes
// are the same on every build. Statuses: 0 success; 1 the cache is full, the map's node ids do
// not fit, or an index is out of range; 2 no memory (no victim, no record); file-layer errors
// pass through.

#include "UNT/MDB/core/mdb_BlockHeap.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/graph/mdb_RteRecords.h"

#include <cstdint>

// One record per map the cache knows, most recently used first.
struct _MDB_rte_map_nod_info_type
{
    // The next (less recently used) record: offset from the block start, 0 none.
    std::uint32_t next;
    MDB_user_hndl_type_struct* user_handle;
    std::uint32_t map_id;
    MDB_bbox_type bbox;
    std::uint16_t series, family;
    std::int16_t cache_idx;
    std::uint8_t rsltn;
    // The work area's flags when added, bit 2 when held in the search memory.
    std::uint8_t flags;
    char name[11];
};

// Work areas the caller keeps (maps added without the in-memory flag) that a cache can hold.
constexpr std::uint32_t gcRteCallerMaps = 8;

struct RTE_map_cache_type
{
    // The search memory block; the offsets below count from its start.
    std::uint8_t* block;
    // max_maps u32 slots: 0 none, bit 31 set an index into caller_was, else the offset of a
    // work area carved from the block.
    std::uint32_t maps;
    std::uint32_t mem_wa_low;
    std::uint32_t nodes;
    MDB_rte_nod_wa_type* found_was;
    std::uint32_t mem_free;
    std::int16_t mem_cnt, map_cnt, open_cnt, max_mem, max_maps, maps_per_call;
    // The heap of list entries at the bottom of the block.
    mdb_blk_heap_wa_type* heap;
    MDB_rte_nod_wa_type* caller_was[gcRteCallerMaps];
    std::uint8_t caller_cnt;
};

// Places the slot table at the top of the block (block_size bytes, starting with the heap's
// buffer, 8-byte aligned) and empties the cache; 1 when the table does not fit above the heap
// or the block is not aligned.
[[nodiscard]] int rte_init_map_cache(RTE_map_cache_type* cache, void* block,
                                     std::uint32_t block_size, mdb_blk_heap_wa_type* heap,
                                     std::int16_t max_maps, std::int16_t max_mem);

// Adds a map (or finds it) with limits from the configuration and a record from the block
// heap; in memory the caller's NOD state passes to the cache (its handles are cleared).
[[nodiscard]] int RTE_add_map(RTE_map_cache_type* cache, const MDB_rte_cfg_type* cfg,
                              MDB_rte_nod_wa_type* wa, std::int16_t* cache_idx, bool in_mem);
struct RTE_wa_type;
// The route search's add to its own cache: when the block heap has no room for the record, the
// closed lists give up dead ends (both directions) and, before any solution, frontier entries.
[[nodiscard]] int RTE_add_map(RTE_wa_type* search, const MDB_rte_cfg_type* cfg,
                              MDB_rte_nod_wa_type* wa, std::int16_t* cache_idx, bool in_mem);
// The same with the cache's own limits, the node-id bits given and the caller's record (which
// must lie in the block); the caller's copy keeps its handles.
[[nodiscard]] int rte_add_map_with_mem(RTE_map_cache_type* cache, MDB_rte_nod_wa_type* wa,
                                       std::int16_t* cache_idx, bool in_mem,
                                       mdb_blk_heap_wa_type* heap, std::uint8_t node_id_bits,
                                       _MDB_rte_map_nod_info_type* record);

// The map of an index, reopened when its work area was given away; the record moves to the
// front. Null when out of range or when no work area can be had. stats may be null.
MDB_rte_nod_wa_type* rte_get_map(RTE_map_cache_type* cache, std::int16_t cache_idx, bool open_files,
                                 MDB_rte_stats_type* stats);
// rte_get_map on the search's cache with its statistics record.
MDB_rte_nod_wa_type* RTE_get_map(RTE_wa_type* search, std::int16_t cache_idx, bool open_files);
MDB_rte_nod_wa_type* rte_get_map_by_id(RTE_map_cache_type* cache, std::uint32_t map_id,
                                       bool open_files, MDB_rte_stats_type* stats);
std::int16_t RTE_get_map_cache_idx(const RTE_map_cache_type* cache, std::uint32_t map_id);
// The node ids a map's routing graph spans: its graph section's bytes over the node shift (the
// format-2 section when the map has one); 2^32, which no node-id width below 32 bits holds,
// for a shift of 32 or more.
std::uint64_t rte_nod_node_ids(const MDB_rte_nod_wa_type* wa);
_MDB_rte_map_nod_info_type* rte_get_map_cache_info(const RTE_map_cache_type* cache,
                                                   std::uint32_t map_id);
_MDB_rte_map_nod_info_type* rte_get_map_cache_node(const RTE_map_cache_type* cache,
                                                   std::int16_t cache_idx);
// The record after `record` in use order (the most recently used for null); null at the end.
_MDB_rte_map_nod_info_type* rte_map_cache_next(const RTE_map_cache_type* cache,
                                               const _MDB_rte_map_nod_info_type* record);
// The work area held in an index's slot (null when none), without touching the record order.
MDB_rte_nod_wa_type* rte_map_cache_slot(const RTE_map_cache_type* cache, std::int16_t cache_idx);

MDB_rte_nod_wa_type* rte_open_cache_map(RTE_map_cache_type* cache,
                                        _MDB_rte_map_nod_info_type* record, bool open_files,
                                        MDB_rte_stats_type* stats);
MDB_rte_nod_wa_type* rte_get_auto_close_map(RTE_map_cache_type* cache, std::int16_t cache_idx,
                                            MDB_rte_stats_type* stats);
[[nodiscard]] int rte_add_auto_close_map(RTE_map_cache_type* cache, std::int16_t cache_idx);
MDB_rte_nod_wa_type* replace_map(RTE_map_cache_type* cache, const MDB_rte_nod_wa_type* wa);

// Closes the maps the cache may close (flags bits 0 and 1) unless their map id is kept; with
// no keep list also gives the carved work areas back.
void RTE_cleanup_work_area(RTE_map_cache_type* cache, const std::uint32_t* keep_map_ids,
                           std::uint32_t keep_count);

// Where the cache counts map fetches in the statistics record.
std::uint32_t& rte_map_cache_hits(MDB_rte_stats_type* stats);
std::uint32_t& rte_map_cache_loads(MDB_rte_stats_type* stats);
