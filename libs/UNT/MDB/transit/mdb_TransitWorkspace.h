#pragma once
// The transit journey search's request, its workspace carved from the caller's memory (map
// cache, link cache, entry heap), the set-up of the map cache and of the workspace from the
// configuration, and the seeds of the four lists. Statuses: 0 success; 2 out of memory or a
// full map cache; 3 nothing found; a reader's status passes through. Nothing here allocates
// outside the caller's memory or throws.

#include "UNT/MDB/core/mdb_Calendar.h"
#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/graph/mdb_RteRecords.h"
#include "UNT/MDB/route/mdb_RteMapCache.h"
#include "UNT/MDB/route/mdb_RteMultiMap.h"
#include "UNT/MDB/transit/mdb_TransitAdj.h"
#include "UNT/MDB/transit/mdb_TransitSearchLists.h"

#include <cstdint>

// Bits of a position's flag word (MDB_rte_goal_type::flags) that the search reads: bits 3-5
// the link's class (4: the seeds cost the routing configuration's class time, indexed by bits
// 12-14 for the first end and 19-21 for the second), bit 26 the position stands for a stop,
// bit 27 links marked restricted stay usable after the first step.
constexpr std::uint32_t gcRteMultiPosStop = 1u << 26;
constexpr std::uint32_t gcRteMultiPosRestrictedOk = 1u << 27;

constexpr std::uint32_t gcRteMultiPedAdjs = 30;
constexpr std::uint32_t gcRteMultiTransitAdjs = 128;
// Entry fields are 16 bits: a value reaching this is refused.
constexpr std::uint32_t gcRteMulti16 = 65536;

// The progress callback: stage (1 an entry expanded, 3 a meeting, 7 the percentage), the entry
// and its predecessor (zeroed when absent), the percentage and the user data; 0 cancels.
using RTE_multimodal_progress_cb = int (*)(std::uint8_t stage, const MDB_rte_node_id_type* entry,
                                           const MDB_rte_node_id_type* pred, std::uint8_t percent,
                                           void* user);
struct _RTE_multimodal_progress_type
{
    RTE_multimodal_progress_cb cb;
    void* user;
    std::uint8_t enabled[8];
};

// The request.
struct _RTE_multimodal_wa_type
{
    void* mem;
    std::uint32_t mem_size;
    MDB_rte_nod_wa_type* orig_nod;
    const MDB_rte_goal_type* orig_pos;
    MDB_rte_nod_wa_type* dest_nod;
    const MDB_rte_goal_type* dest_pos;
    const _MDB_rte_multi_config_type* config;
    // Read: the alternation count (dir_switch) and the class times (speed).
    const MDB_rte_cfg_type* route_cfg;
    RTE_multimodal_open_transit_cb open_transit;
    void* open_transit_data;
    // The host's maps for map matching (null: none).
    RTE_find_maps_cb_type find_maps;
    void* find_maps_data;
    _RTE_multimodal_progress_type progress;
    // Out: the map cache (with a solution; the caller cleans it up), the transit work area
    // (the caller closes it), the solution (MDB_rte_multi_sol_type) with the summed cost of
    // the meeting it was written from, and the memory after the solution.
    RTE_map_cache_type* route_map_cache;
    _MDB_multi_nod_wa_type transit_wa;
    std::uint8_t solution_count;
    void* solution;
    std::uint32_t meeting_cost;
    void* free_mem;
    std::uint32_t free_mem_size;
};

// One search direction.
struct rte_multimodal_dir_type
{
    rte_multimodal_lists_type lists;
    std::uint8_t restricted_ok;
    // The position this direction's estimates head for, and its map's cache index.
    const MDB_rte_goal_type* target_position;
    std::int16_t target_map;
    // The open list's heap slots and their step: the two directions fill one array, with a
    // slot for each block of the entry heap, from its two ends.
    _rte_multi_entry_type** open_slots;
    std::int32_t open_step;
};

struct _rte_multimodal_ws_type
{
    RTE_map_cache_type* map_cache;
    const MDB_rte_cfg_type* route_cfg;
    const _MDB_rte_multi_config_type* config;
    _MDB_multi_nod_wa_type transit;
    mdb_blk_heap_wa_type heap;
    rte_multimodal_dir_type dirs[2];
    std::uint8_t current_dir;
    std::uint32_t best_estimate, first_estimate, estimate_limit;
    // Centimetres per second.
    std::uint32_t walk_estimate_speed, transit_estimate_speed;
    std::uint32_t distance_factor;
    // The search's day of week (1-7) and minute of the day.
    std::uint8_t day;
    std::uint16_t start_minute;
    std::uint8_t arrive_by;
    std::uint8_t percent;
    std::uint8_t transit_requested, far_end_at_transit;
    const MDB_rte_avoid_link_type* avoid_list;
    std::uint16_t avoid_count;
    std::int16_t map_count;
    _MDB_rte_map_nod_info_type* map_records;
    MDB_adj_node_info_type ped_adjs[gcRteMultiPedAdjs];
    _RTE_multimodal_adj_type transit_adjs[gcRteMultiTransitAdjs];
    RTE_multimodal_speed_type mode_speeds[gcRteMultimodalModes];
    // The mean latitude's cosine and its inverse, and the heading table of position estimates.
    RTE_position_factor_type factor;
    RTE_find_maps_cb_type find_maps;
    void* find_maps_data;
    _MDB_rte_adj_link_cache_type* link_cache;
    // The meeting kept so far (never pruned).
    const _rte_multi_entry_type* best[2];
    // Dead-end pruning resumes at this block while nothing before it can have changed; the
    // blocks it has looked at.
    std::uint32_t prune_from;
    std::uint64_t prune_scans;
    // Kept in the caller's memory with the workspace: the map cache and link cache headers.
    RTE_map_cache_type cache;
    _MDB_rte_adj_link_cache_type link_cache_hdr;
};

// Search memory per entry: its block of the entry heap and its slot in the open lists' array.
constexpr std::uint32_t gcRteMultiEntryMemory =
    sizeof(_rte_multi_entry_type) + sizeof(_rte_multi_entry_type*);

// The memory's fixed parts (workspace, link caches, map slots and records), then the entry
// heap of the rest with the open lists' slots (gcRteMultiEntryMemory an entry). 2 when the fixed
// parts do not fit or the heap holds fewer than two blocks.
[[nodiscard]] int rte_multimodal_allocate_workspace(_RTE_multimodal_wa_type* request,
                                                    _rte_multimodal_ws_type** ws);
// The cache with the origin's map and, when another, the destination's; the directions' target
// maps.
[[nodiscard]] int rte_multimodal_init_map_cache(_RTE_multimodal_wa_type* request,
                                                _rte_multimodal_ws_type* ws);
// Arrive-by mode, speeds, the first estimate and its limit, the directions' targets.
void rte_multimodal_init_workspace(_RTE_multimodal_wa_type* request, _rte_multimodal_ws_type* ws);
// The lists, the road seeds of both ends and the transit seeds at the origin.
[[nodiscard]] int rte_multimodal_init_lists(_RTE_multimodal_wa_type* request,
                                            _rte_multimodal_ws_type* ws);
// One road seed: flag 1 seeds open list 0 from direction 1's target, flag 0 seeds open list 1
// from direction 0's; end 1 or 2 of the position's link.
[[nodiscard]] int init_list_entry(_RTE_multimodal_wa_type* request, _rte_multimodal_ws_type* ws,
                                  std::uint8_t flag, std::uint8_t end);
// The cache index of a map met during the search (added in the search memory when new); 2
// when the cache is full or the index would not fit above the node bits.
[[nodiscard]] int rte_multimodal_add_map(_rte_multimodal_ws_type* ws, MDB_rte_nod_wa_type* wa,
                                         std::int16_t* cache_idx);

// Seconds to walk metres at speed cm/s (0 speed: 0).
std::uint32_t rte_multimodal_seconds(std::uint32_t metres, std::uint32_t speed);
// Seconds at speed cm/s for the octagonal distance between two positions.
std::uint32_t rte_multimodal_estimate(const _rte_multimodal_ws_type* ws, const scposn_type* from,
                                      const scposn_type* to, std::uint32_t speed);
// A zeroed entry from the heap, pruning one dead end when it is exhausted; null with *status
// set (2) when none can be had.
_rte_multi_entry_type* rte_multimodal_alloc_entry(_rte_multimodal_ws_type* ws, int* status);
// The extra time of an adjacency's marks (0 for class 0); false when a marked adjacency has no
// configured cap and may not be used.
bool rte_multimodal_marks_extra(const _MDB_rte_multi_config_type* cfg, std::uint16_t flags,
                                std::uint32_t* extra);
// Offers a new entry to direction d (the insertion rule of the lists), noting for the pruning
// which older entry may have become a dead end; 1 when kept.
int rte_multimodal_offer(_rte_multimodal_ws_type* ws, std::uint8_t d, _rte_multi_entry_type* entry);
// Takes the entry off the direction's open list and closes it, or releases it when memory is
// short and it has no children.
void rte_multimodal_close_entry(_rte_multimodal_ws_type* ws, std::uint8_t d,
                                _rte_multi_entry_type* entry);
// Whether a journey of that many seconds still fits the arrive-by window (always outside
// arrive-by mode).
bool rte_multimodal_in_window(const _rte_multimodal_ws_type* ws, std::uint32_t seconds);
// Frees an entry that has no children, lowering its predecessor's count of children.
void rte_multimodal_release(_rte_multimodal_ws_type* ws, _rte_multi_entry_type* entry);
// Notes that the block of the entry changed in a way that may make it a dead end.
void rte_multimodal_touch(_rte_multimodal_ws_type* ws, const _rte_multi_entry_type* entry);
