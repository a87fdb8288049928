/*
 * Carves one caller-supplied buffer into the memory of a two-directional transit search, fills in
 * its settings and puts the first entries on its open lists. The steps run in the order allocate,
 * map cache, workspace, lists: the first parks the block's limits in the cache header for the
 * second, and the third swaps target maps that the second has set. Both directions draw their
 * entries from one block heap, which also takes the maps added during the search. When that heap
 * runs dry, dead ends are pruned before an allocation is given up, and the entry helpers keep the
 * child counts and the prune start that this works with.
 */
#include "UNT/MDB/transit/mdb_TransitWorkspace.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteUtil.h"
#include "UNT/MDB/route/mdb_RteNodeAccess.h"
#include "UNT/MDB/transit/mdb_TransitExpand.h"
#include "UNT/MDB/transit/mdb_TransitSearch.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
// Rounds up to a multiple of 8, so 13 becomes 16 and 16 stays 16. Each part's size passes through
// here, which keeps the start of the next part aligned.
constexpr std::uint32_t WsAlign(std::uint64_t n)
{
    return static_cast<std::uint32_t>((n + 7) & ~std::uint64_t{7});
}

// Where the parts of the caller's memory lie, as offsets from its first aligned byte.
struct WsLayout_t
{
    // Each of these parts ends where the next begins; block is also the length of the fixed front.
    std::uint32_t found_was, blk_entries, link_entries, block;
    // Within the block: the map records, the slot table.
    std::uint32_t records, slots;
};

// Lays the fixed parts out from the bottom and the map parts down from the top; what lies between
// is left for entries and open slots. False for zero maps or when the parts do not fit, and the
// offsets are then not all set.
bool WsLayout(const _MDB_rte_multi_config_type* cfg, std::uint32_t size, WsLayout_t* l)
{
    const std::uint32_t maps = cfg->max_maps;
    std::uint64_t at = WsAlign(sizeof(_rte_multimodal_ws_type));
    l->found_was = static_cast<std::uint32_t>(at);
    at += WsAlign(std::uint64_t{cfg->max_nod_work_areas} * sizeof(MDB_rte_nod_wa_type));
    l->blk_entries = static_cast<std::uint32_t>(at);
    at += WsAlign(std::uint64_t{cfg->link_cache_small} * sizeof(MDB_rte_node_block_type));
    l->link_entries = static_cast<std::uint32_t>(at);
    at += WsAlign(std::uint64_t{cfg->link_cache_large} * sizeof(MDB_rte_link_info_frmt2_type));
    l->block = static_cast<std::uint32_t>(at);
    const std::uint64_t records = WsAlign(std::uint64_t{maps} * sizeof(_MDB_rte_map_nod_info_type));
    const std::uint64_t table = 4ull * maps;
    // The slot table sits where the map cache puts it: the top of the block, 8-byte aligned.
    if (maps == 0 || at + records + WsAlign(table) > size)
        return false;
    // The table is placed by rounding down from the top. With a block of 1000 bytes and 3 maps the
    // table takes 12 bytes and starts at 988 / 8 * 8 = 984, leaving 4 bytes unused at the end; the
    // map records end at 984.
    const std::uint64_t block_size = (size - at) / 8 * 8;
    l->slots = static_cast<std::uint32_t>((block_size - table) / 8 * 8);
    l->records = static_cast<std::uint32_t>(l->slots - records);
    return true;
}

// Minutes of the day, a started minute counting as the next one.
std::uint32_t WsMinuteOfDay(const time_type& t)
{
    // Negative hours count as 0. 10:00:10 gives 601, and 23:59:30 gives 1440, one past the last
    // minute of the day, so callers needing a minute within the day must reduce it.
    return static_cast<std::uint32_t>(std::max<int>(t.hours, 0)) * 60 + t.minutes +
           (t.seconds != 0 ? 1 : 0);
}

// Whether a lies before b.
bool WsBefore(const date_type& ad, const time_type& at, const date_type& bd, const time_type& bt)
{
    // A result of 0 is taken as the earlier date and 1 as the same date, where the minutes decide.
    // Times that round up to the same minute are not before each other.
    const int c = mdb_cmp_dates(&ad, &bd);
    return c == 0 || (c == 1 && WsMinuteOfDay(at) < WsMinuteOfDay(bt));
}

scposn_type WsPos(const MDB_rte_goal_type* p)
{
    return p->posn;
}
} // namespace

std::uint32_t rte_multimodal_seconds(std::uint32_t metres, std::uint32_t speed)
{
    // The factor is fixed at 100 here, so a change to the workspace's distance_factor does not
    // alter these times.
    return rte_multimodal_walk_seconds(metres, speed, 100);
}

std::uint32_t rte_multimodal_estimate(const _rte_multimodal_ws_type* ws, const scposn_type* from,
                                      const scposn_type* to, std::uint32_t speed)
{
    // A speed of 0 yields an estimate of 0 instead of entering the time calculation.
    if (speed == 0)
        return 0;
    return rte_multimodal_seconds(rte_octagonal_distance(ws->factor.cos_lat, from, to), speed);
}

// Tells whether a marked step may be used and at what extra time. Bits 4-5 hold a class, and class
// 0 passes free of charge. Otherwise bits 1 to 3 each name a cap and the smallest counts: flags
// 0x16 is class 1 with bits 1 and 2, so caps a = 60 and d = 120 give an extra of 60.
bool rte_multimodal_marks_extra(const _MDB_rte_multi_config_type* cfg, std::uint16_t flags,
                                std::uint32_t* extra)
{
    *extra = 0;
    const std::uint32_t cls = flags >> 4 & 3u;
    if (cls == 0)
        return true;
    std::uint32_t least = gcMdbMultiNone;
    if (flags & 4)
        least = std::min(least, cfg->cap_d);
    if (flags & 8)
        least = std::min(least, cfg->cap_c);
    if (flags & 2)
        least = std::min(least, cls == 1 ? cfg->cap_a : cls == 2 ? cfg->cap_b : gcMdbMultiNone);
    // A cap set to gcMdbMultiNone never lowers the minimum, so it bars the step just as a missing
    // bit does. extra is still 0 on this return.
    if (least == gcMdbMultiNone)
        return false;
    *extra = least;
    return true;
}

// Lowers the prune start to this entry's block number and never raises it. With blocks of 48
// bytes, an entry 480 bytes into the heap is block 10. Null and addresses outside the heap are
// ignored, so callers can pass a predecessor unchecked.
void rte_multimodal_touch(_rte_multimodal_ws_type* ws, const _rte_multi_entry_type* entry)
{
    const auto* at = reinterpret_cast<const std::uint8_t*>(entry);
    if (!entry || at < ws->heap.buffer || at >= ws->heap.buffer + ws->heap.buffer_size)
        return;
    ws->prune_from = std::min<std::uint32_t>(
        ws->prune_from, static_cast<std::uint32_t>((at - ws->heap.buffer) / ws->heap.block_size));
}

// Limits only arrive-by searches: the departure moved on by the given time must not pass the
// arrival. Whole minutes count, so 119 seconds from 10:00 is 10:01 and still fits an arrival at
// 10:01.
bool rte_multimodal_in_window(const _rte_multimodal_ws_type* ws, std::uint32_t seconds)
{
    if (!ws->arrive_by)
        return true;
    const _MDB_rte_multi_config_type* cfg = ws->config;
    date_type d = cfg->depart_date;
    time_type t = cfg->depart_time;
    mdb_offset_date_time(&d, &t, seconds / 60);
    return !WsBefore(cfg->arrive_date, cfg->arrive_time, d, t);
}

// Gives an entry's block back and takes it off its predecessor's count of open children. The entry
// must already be out of its list, since this function does not unlink it.
void rte_multimodal_release(_rte_multimodal_ws_type* ws, _rte_multi_entry_type* entry)
{
    if (_rte_multi_entry_type* pred = entry->pred)
    {
        const std::uint32_t c = rte_multi_get_flag(pred, gcRteMultiOpenChildren);
        // A saturated count no longer tells the real number, so lowering it could reach 0 while
        // children remain. A count of 0 is left alone because it would wrap.
        if (c >= 1 && c < gcRteMultiChildrenSaturated)
            rte_multi_set_flag(pred, gcRteMultiOpenChildren, c - 1);
        // The predecessor may have just lost its last open child, so the next pruning has to look
        // at its block again.
        rte_multimodal_touch(ws, pred);
    }
    mdb_blk_heap_free(&ws->heap, entry);
}

// Takes a block, prunes once if there is none, and tries again. Null comes with the pruning's own
// error, or with the limit status when pruning freed nothing; status is set on each path.
_rte_multi_entry_type* rte_multimodal_alloc_entry(_rte_multimodal_ws_type* ws, int* status)
{
    void* block = mdb_blk_heap_alloc(&ws->heap);
    if (!block)
    {
        if ((*status = rte_multi_prune_dead_end(ws->map_cache, &ws->heap, ws)) !=
            MDB_STATUS_SUCCESS)
            return nullptr;
        block = mdb_blk_heap_alloc(&ws->heap);
        if (!block)
        {
            *status = MDB_STATUS_LIMIT;
            return nullptr;
        }
    }
    *status = MDB_STATUS_SUCCESS;
    // Value-initialising clears what an earlier entry left in a reused block, so callers set just
    // the fields they need.
    return new (block) _rte_multi_entry_type{};
}

// Offers an entry to the open list of direction d and returns 0 when it is not taken. The callers
// below do not touch the entry again after a 0.
int rte_multimodal_offer(_rte_multimodal_ws_type* ws, std::uint8_t d, _rte_multi_entry_type* entry)
{
    rte_multimodal_lists_type* lists = &ws->dirs[d].lists;
    // A replaced open entry lowers its predecessor's count of children.
    const _rte_multi_entry_type* old = RTE_multi_open_list_search(&lists->open, entry, 1);
    // The predecessor is read before the insertion, because the insertion may replace the old
    // entry and its fields cannot be relied on afterwards.
    const _rte_multi_entry_type* old_pred = old ? old->pred : nullptr;
    const int kept = rte_multimodal_insert_open_entry(lists, entry);
    if (kept && old)
        rte_multimodal_touch(ws, old_pred);
    return kept;
}

// Moves an entry from the open to the closed list, or frees it. The entry may be gone on return,
// so callers must not use it afterwards.
void rte_multimodal_close_entry(_rte_multimodal_ws_type* ws, std::uint8_t d,
                                _rte_multi_entry_type* entry)
{
    rte_multimodal_lists_type* lists = &ws->dirs[d].lists;
    RTE_multi_open_list_remove(&lists->open, entry);
    // Short means under a sixteenth of the blocks are free, so below 100 of 1600. An entry without
    // open children is then dropped rather than kept closed. A heap of fewer than 16 blocks never
    // counts as short, as the division gives 0.
    const bool short_of_memory = ws->heap.free_blocks < ws->heap.total_blocks / 16;
    if (short_of_memory && rte_multi_get_flag(entry, gcRteMultiOpenChildren) == 0)
    {
        rte_multimodal_release(ws, entry);
        return;
    }
    rte_multi_set_flag(entry, gcRteMultiClosed, 1);
    entry->estimate = 0;
    // Getting back another entry means this one was not taken into the list, so its block is
    // returned.
    if (RTE_multi_closed_list_insert(&lists->closed, entry) != entry)
    {
        rte_multimodal_release(ws, entry);
        return;
    }
    rte_multimodal_touch(ws, entry);
}

// Builds the workspace inside the request's own memory, so that memory must outlive the search.
// Missing memory or configuration, or too little room, gives the limit status with a null
// workspace.
int rte_multimodal_allocate_workspace(_RTE_multimodal_wa_type* request,
                                      _rte_multimodal_ws_type** ws_out)
{
    *ws_out = nullptr;
    const _MDB_rte_multi_config_type* cfg = request->config;
    if (!request->mem || !cfg)
        return MDB_STATUS_LIMIT;
    auto* base = static_cast<std::uint8_t*>(request->mem);
    // Bytes skipped to reach an 8-byte boundary: an address that is 5 past one loses 3, an aligned
    // one loses 0.
    const std::uint32_t lost =
        static_cast<std::uint32_t>((8 - reinterpret_cast<std::uintptr_t>(base) % 8) % 8);
    WsLayout_t l{};
    if (request->mem_size < lost || !WsLayout(cfg, request->mem_size - lost, &l))
        return MDB_STATUS_LIMIT;
    base += lost;
    // Only the header and the caches are cleared; the block behind them keeps its old content and
    // is set up piece by piece.
    std::memset(base, 0, l.block);
    auto* ws = new (base) _rte_multimodal_ws_type{};
    ws->config = cfg;
    ws->route_cfg = request->route_cfg;
    ws->map_cache = &ws->cache;
    ws->cache.found_was = cfg->max_nod_work_areas != 0
                              ? reinterpret_cast<MDB_rte_nod_wa_type*>(base + l.found_was)
                              : nullptr;
    // With both sizes 0 the link cache pointer stays null, which later code tests before filling
    // in the counts.
    if (cfg->link_cache_small != 0 || cfg->link_cache_large != 0)
    {
        ws->link_cache = &ws->link_cache_hdr;
        ws->link_cache_hdr.blk_entries =
            cfg->link_cache_small != 0
                ? reinterpret_cast<MDB_rte_node_block_type*>(base + l.blk_entries)
                : nullptr;
        ws->link_cache_hdr.link_entries =
            cfg->link_cache_large != 0
                ? reinterpret_cast<MDB_rte_link_info_frmt2_type*>(base + l.link_entries)
                : nullptr;
    }
    std::uint8_t* block = base + l.block;
    ws->map_records = reinterpret_cast<_MDB_rte_map_nod_info_type*>(block + l.records);
    // The heap's blocks, then the open lists' slots, one for every block: direction 0 fills
    // them upwards, direction 1 downwards from the last.
    const std::uint32_t blocks = l.records / gcRteMultiEntryMemory;
    const std::uint32_t heap_size =
        blocks * static_cast<std::uint32_t>(sizeof(_rte_multi_entry_type));
    const int status = mdb_create_blk_heap(
        &ws->heap, block, heap_size, static_cast<std::uint32_t>(sizeof(_rte_multi_entry_type)));
    if (status != MDB_STATUS_SUCCESS)
        return MDB_STATUS_LIMIT;
    auto* slots = reinterpret_cast<_rte_multi_entry_type**>(block + heap_size);
    ws->dirs[0].open_slots = slots;
    ws->dirs[0].open_step = 1;
    // The two lists grow towards each other in one array: with 100 blocks they start at slots 0
    // and 99. They cannot collide as long as each open entry occupies a heap block of its own,
    // since there are as many slots as blocks.
    ws->dirs[1].open_slots = slots + blocks - 1;
    ws->dirs[1].open_step = -1;
    // Where the map cache's block ends: the slots above the records.
    ws->cache.block = block;
    // These two fields only carry the table's end and the records' start to
    // rte_multimodal_init_map_cache, which reads them and then gives them their lasting values.
    ws->cache.mem_free = l.slots + 4u * cfg->max_maps;
    ws->cache.mem_wa_low = l.records;
    *ws_out = ws;
    return MDB_STATUS_SUCCESS;
}

// Gives the cache index of a map, adding the map if it is not there yet, so that a map given twice
// keeps one index and uses up one record.
int rte_multimodal_add_map(_rte_multimodal_ws_type* ws, MDB_rte_nod_wa_type* wa,
                           std::int16_t* cache_idx)
{
    const std::int16_t known = RTE_get_map_cache_idx(ws->map_cache, wa->map_id);
    if (known >= 0)
    {
        *cache_idx = known;
        return MDB_STATUS_SUCCESS;
    }
    const std::uint8_t shift = ws->config->map_shift;
    // Cache indexes must fit above the node bits of a node key.
    const std::uint64_t fit = shift >= 32 ? 1 : std::uint64_t{1} << (32 - shift);
    if (ws->map_count >= ws->config->max_maps || static_cast<std::uint64_t>(ws->map_count) >= fit)
        return MDB_STATUS_LIMIT;
    // Maps the host gives during the search are copied into the search memory.
    const int status = rte_add_map_with_mem(ws->map_cache, wa, cache_idx, true, &ws->heap, shift,
                                            &ws->map_records[ws->map_count]);
    // The count rises only on success, so a failed attempt leaves its record for the next map.
    if (status == MDB_STATUS_SUCCESS)
        ++ws->map_count;
    return status == MDB_STATUS_FAILURE ? MDB_STATUS_LIMIT : status;
}

// Sets up the cache over the block that the allocation laid out, then enters the two end maps. It
// must run once, after the allocation, because it overwrites the parked limits it starts from.
int rte_multimodal_init_map_cache(_RTE_multimodal_wa_type* request, _rte_multimodal_ws_type* ws)
{
    const _MDB_rte_multi_config_type* cfg = ws->config;
    // The block as the workspace laid it out: the records end where the slots begin.
    std::uint8_t* block = ws->cache.block;
    const std::uint32_t block_size = ws->cache.mem_free;
    const std::uint32_t records = ws->cache.mem_wa_low;
    int status = rte_init_map_cache(&ws->cache, block, block_size, &ws->heap, cfg->max_maps, 8);
    if (status != MDB_STATUS_SUCCESS)
        return MDB_STATUS_LIMIT;
    // At most 4 maps are asked for at a time, and never more than there are work areas to receive
    // them.
    ws->cache.maps_per_call = std::min<std::int16_t>(4, cfg->max_nod_work_areas);
    ws->cache.mem_wa_low = records;
    // The block is already shared out between heap, slots, records and table, so the cache gets no
    // free memory of its own.
    ws->cache.mem_free = 0;
    std::int16_t orig = -1, dest = -1;
    const std::uint8_t shift = cfg->map_shift;
    if ((status = rte_add_map_with_mem(&ws->cache, request->orig_nod, &orig, false, &ws->heap,
                                       shift, &ws->map_records[0])) != MDB_STATUS_SUCCESS)
        return status == MDB_STATUS_FAILURE ? MDB_STATUS_LIMIT : status;
    ws->map_count = 1;
    // Both ends on one map share its index, so a limit of one map is enough for such a search.
    if (request->dest_nod->map_id == request->orig_nod->map_id)
        dest = orig;
    else
    {
        if (ws->map_count >= cfg->max_maps)
            return MDB_STATUS_LIMIT;
        if ((status = rte_add_map_with_mem(&ws->cache, request->dest_nod, &dest, false, &ws->heap,
                                           shift, &ws->map_records[1])) != MDB_STATUS_SUCCESS)
            return status == MDB_STATUS_FAILURE ? MDB_STATUS_LIMIT : status;
        ws->map_count = 2;
    }
    // Set for depart-at, where direction 0 runs towards the destination;
    // rte_multimodal_init_workspace swaps the pair for arrive-by.
    ws->dirs[0].target_map = dest;
    ws->dirs[1].target_map = orig;
    return MDB_STATUS_SUCCESS;
}

// Derives the search's settings from the configuration and the two positions. Call it once, after
// the map cache is set up: a second call in arrive-by mode would swap the target maps back while
// the target positions stay put.
void rte_multimodal_init_workspace(_RTE_multimodal_wa_type* request, _rte_multimodal_ws_type* ws)
{
    const _MDB_rte_multi_config_type* cfg = ws->config;
    // The mode is not given but derived: an arrival later than the departure makes it arrive-by,
    // and an equal or earlier one makes it depart-at.
    ws->arrive_by =
        WsBefore(cfg->depart_date, cfg->depart_time, cfg->arrive_date, cfg->arrive_time) ? 1 : 0;
    if (ws->link_cache)
    {
        ws->link_cache_hdr.n_blk_entries = cfg->link_cache_small;
        ws->link_cache_hdr.n_link_entries = cfg->link_cache_large;
    }
    const scposn_type orig = WsPos(request->orig_pos), dest = WsPos(request->dest_pos);
    // The distance factor is taken at the middle latitude of the two ends. The sum is formed in 64
    // bits because two 32-bit latitudes could overflow.
    rte_init_position_factor(&ws->factor,
                             static_cast<std::int32_t>((std::int64_t{orig.lat} + dest.lat) / 2));
    ws->distance_factor = 100;
    // Multiplying before shifting keeps the fraction until the end: a configured 3 becomes 137400
    // >> 10 = 134. The transit and mode speeds are scaled the same way, so they stay comparable.
    ws->walk_estimate_speed = cfg->estimate_speed_walk * 45800u >> 10;
    ws->transit_estimate_speed = cfg->estimate_speed_transit * 45800u >> 10;
    ws->first_estimate = rte_multimodal_estimate(ws, &orig, &dest, ws->walk_estimate_speed);
    ws->best_estimate = UINT32_MAX;
    // The limit is a multiple of the walking estimate for the whole trip: 600 seconds and a factor
    // of 3 give 1800.
    ws->estimate_limit = ws->first_estimate * cfg->estimate_factor;
    for (std::uint32_t m = 0; m < gcRteMultimodalModes; ++m)
        ws->mode_speeds[m] = {cfg->mode_speed[m] * 45800u >> 10, 100};
    const date_type& date = ws->arrive_by ? cfg->arrive_date : cfg->depart_date;
    const time_type& time = ws->arrive_by ? cfg->arrive_time : cfg->depart_time;
    ws->day = mdb_get_day_of_week(&date);
    ws->start_minute = static_cast<std::uint16_t>(WsMinuteOfDay(time) % 1440);
    // Direction 0 is the timed one and starts at the end whose time is fixed, so in arrive-by mode
    // it heads for the origin.
    ws->dirs[0].target_position = ws->arrive_by ? request->orig_pos : request->dest_pos;
    ws->dirs[1].target_position = ws->arrive_by ? request->dest_pos : request->orig_pos;
    // The map cache step assumed depart-at; without this swap each direction would pair one end's
    // position with the other end's map.
    if (ws->arrive_by)
        std::swap(ws->dirs[0].target_map, ws->dirs[1].target_map);
    ws->percent = 0;
    ws->dirs[0].restricted_ok = ws->dirs[1].restricted_ok = 1;
    // The seeds of the far end are expanded in direction 1; the main loop starts in direction 0.
    ws->current_dir = 1;
    ws->far_end_at_transit = 0;
    ws->transit_requested = 0;
    // Modes 0 and 1 do not count as transit here, and a weight of 255 switches a mode off. One
    // remaining mode is enough.
    for (std::uint32_t m = 2; m < gcRteMultimodalModes; ++m)
        if (cfg->mode_weight[m] != 255)
            ws->transit_requested = 1;
    ws->avoid_list = cfg->avoid_list;
    ws->avoid_count = cfg->avoid_list ? cfg->avoid_count : 0;
    ws->find_maps = request->find_maps;
    ws->find_maps_data = request->find_maps_data;
    ws->prune_from = 0;
}

// Seeds one end node of a position's link: flag picks the side of the search, end picks node 1 or
// 2. A missing node, values too large or an entry not taken still give success, so the other seeds
// go ahead.
int init_list_entry(_RTE_multimodal_wa_type*, _rte_multimodal_ws_type* ws, std::uint8_t flag,
                    std::uint8_t end)
{
    const _MDB_rte_multi_config_type* cfg = ws->config;
    // A flag-1 seed starts at direction 1's target and goes into open list 0.
    const std::uint8_t list = flag ? 0 : 1;
    // A direction starts where the opposite one is heading. For flag 1 in depart-at mode, list 0
    // takes direction 1's target, the origin, as its start and direction 0's target, the
    // destination, as its goal.
    const MDB_rte_goal_type* pos = ws->dirs[list ^ 1].target_position;
    const MDB_rte_goal_type* heads = ws->dirs[list].target_position;
    const std::int16_t map_idx = ws->dirs[list ^ 1].target_map;
    const std::uint32_t node = end == 1 ? pos->node1 : pos->node2;
    const std::uint32_t dist = end == 1 ? pos->dist1 : pos->dist2;
    if (node == gcMdbMultiNone)
        return MDB_STATUS_SUCCESS;
    std::uint32_t walk = 0, time = 0;
    // For this position type the time comes straight from the route configuration's table, indexed
    // by bits 12-14 for end 1 or 19-21 for end 2, and no walk is counted. Without a route
    // configuration it is 0.
    if ((pos->flags >> 3 & 7u) == 4)
        time = ws->route_cfg ? ws->route_cfg->speed[pos->flags >> (end == 1 ? 12 : 19) & 7u] : 0;
    else
    {
        // A stored distance of 5350 gives 50 metres; the division drops the remainder.
        walk = dist / 107;
        time = rte_multimodal_seconds(walk, ws->mode_speeds[gcRteMultimodalWalkMode].speed);
    }
    const scposn_type from = pos->posn, to = heads->posn;
    const std::uint32_t h = rte_multimodal_estimate(ws, &from, &to, ws->walk_estimate_speed);
    // The entry keeps these values in 16 bits, so a seed that is too large is left out rather than
    // stored cut off.
    if (walk >= gcRteMulti16 || time >= gcRteMulti16 || h >= gcRteMulti16)
        return MDB_STATUS_SUCCESS;
    int status = MDB_STATUS_SUCCESS;
    _rte_multi_entry_type* e = rte_multimodal_alloc_entry(ws, &status);
    if (!e)
        return status;
    // The map index sits above the node bits: with a shift of 22, node 5 on map 1 gets key
    // 4194309. Node numbers must stay below the shift's range or they would change the map.
    e->node_key = node | static_cast<std::uint32_t>(map_idx) << cfg->map_shift;
    e->via_id = pos->link_id;
    rte_multi_set_flag(e, gcRteMultiMode, gcRteMultimodalWalkMode);
    rte_multi_set_flag(e, gcRteMultiKind,
                       pos->flags & gcRteMultiPosStop ? RTE_MULTIMODAL_STOP : RTE_MULTIMODAL_ROAD);
    rte_multi_set_flag(e, gcRteMultiLinkSide, end == 2 ? 1 : 0);
    e->walk_dist = static_cast<std::uint16_t>(walk);
    e->cost = e->elapsed = static_cast<std::uint16_t>(time);
    e->estimate = static_cast<std::uint16_t>(h);
    if (!rte_multimodal_offer(ws, list, e))
        return MDB_STATUS_SUCCESS;
    // Seeds of the timed side wait in open list 0, while those of the far side are closed or
    // expanded right here.
    if (flag)
        return MDB_STATUS_SUCCESS;
    // rte_multimodal_init_workspace clears this switch, so it has to be set between that call and
    // the seeding to have an effect.
    if (ws->far_end_at_transit)
    {
        rte_multimodal_close_entry(ws, 1, e);
        return MDB_STATUS_SUCCESS;
    }
    ws->current_dir = 1;
    return rte_expand_multi_open_root(e, cfg, ws, nullptr);
}

namespace
{
// The origin's station entrances on its own link, as entries of the origin's side.
int WsTransitSeeds(_RTE_multimodal_wa_type* request, _rte_multimodal_ws_type* ws)
{
    const _MDB_rte_multi_config_type* cfg = ws->config;
    const MDB_rte_goal_type* orig = request->orig_pos;
    // One end node serves as the zero point for the distances along the link, node 1 if it exists
    // and otherwise node 2.
    const bool first = orig->node1 != gcMdbMultiNone;
    const std::uint32_t end_node = first ? orig->node1 : orig->node2;
    if (end_node == gcMdbMultiNone)
        return MDB_STATUS_SUCCESS;
    const std::uint32_t to_end = (first ? orig->dist1 : orig->dist2) / 107;
    // The origin's map is the target of whichever direction heads for the origin, which depends on
    // the swap made for arrive-by.
    const std::int16_t map_idx = ws->arrive_by ? ws->dirs[0].target_map : ws->dirs[1].target_map;
    MDB_rte_nod_wa_type* nod = rte_get_map(ws->map_cache, map_idx, true, nullptr);
    if (!nod)
        return MDB_STATUS_FAILURE;
    MDB_rte_node_block_type block{};
    MDB_rte_node_info_type road{};
    road.node_id = end_node;
    int status = RTE_get_node_info(nod, &block, &road, nullptr);
    if (status == MDB_STATUS_NOTHING)
        return MDB_STATUS_SUCCESS;
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (!(road.node_flags & 0x80))
        return MDB_STATUS_SUCCESS;
    RTE_multimodal_adj_source source{&ws->transit, ws->factor.cos_lat};
    source.nod = nod;
    source.block = &block;
    source.road = &road;
    source.factor = &ws->factor;
    RTE_multimodal_adj_query query{};
    query.mode_mask = 0xFFFF;
    query.want_entrances = 1;
    query.want_line = &orig->link_id;
    const RTE_multimodal_node_type at{end_node, nod->map_id, RTE_MULTIMODAL_ROAD};
    std::uint32_t n = 0;
    status = RTE_get_multimodal_adjs(&source, &at, &query, nullptr, ws->transit_adjs,
                                     gcRteMultiTransitAdjs, &n);
    if (status == MDB_STATUS_NOTHING)
        return MDB_STATUS_SUCCESS;
    // A full result array is accepted, and the entrances that did fit are used.
    if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_LIMIT)
        return status;
    // Direction 1 starts at the origin in arrive-by mode, so the seeds join its list there and
    // list 0 otherwise.
    const std::uint8_t list = ws->arrive_by ? 1 : 0;
    const scposn_type dest = request->dest_pos->posn;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        const _RTE_multimodal_adj_type& a = ws->transit_adjs[i];
        // Side 0 belongs to node 1 and side 1 to node 2. Entrances given from the other end are
        // skipped, as their distances have a different zero point.
        if (a.side == (first ? 1 : 0))
            continue;
        std::uint32_t extra = 0;
        if (!rte_multimodal_marks_extra(cfg, a.flags, &extra))
            continue;
        // Splits the way into the stretch along the street and the walk off it. With travel 300
        // and walk_b 50 the entrance leaves the street at 250; an origin at 400 walks 150 back
        // plus 50, so 200.
        const std::uint32_t joins = a.travel > a.walk_b ? a.travel - a.walk_b : 0;
        const std::uint32_t street = to_end > joins ? to_end - joins : joins - to_end;
        const std::uint32_t walk = a.walk_b + street;
        const std::uint32_t v =
            rte_multimodal_seconds(walk, ws->mode_speeds[gcRteMultimodalWalkMode].speed);
        std::uint32_t elapsed = 0, favour = 0;
        // Station times depend on the direction of travel, so arrive-by exchanges entry and exit
        // time. A stop takes at least the minimum step time plus its wait: a walk of 40 with
        // minimum 60 and wait 300 gives 360.
        switch (a.kind)
        {
        case RTE_MULTIMODAL_ENTRANCE:
            elapsed = v + (ws->arrive_by ? cfg->station_exit_time : cfg->station_entry_time);
            favour = cfg->station_entry_time / 2;
            break;
        case RTE_MULTIMODAL_STOP:
            elapsed = std::max(cfg->min_stop_step_time, v) + a.wait;
            favour = a.wait / 2;
            break;
        case RTE_MULTIMODAL_ACCESS:
            elapsed = v + (ws->arrive_by ? cfg->station_entry_time : cfg->station_exit_time);
            favour = cfg->station_exit_time / 2;
            break;
        default:
            elapsed = v;
        }
        elapsed += extra;
        // Favouring transit lowers only the cost, while elapsed keeps the real time. The stop with
        // 360 seconds and a wait of 300 costs 210. The cost never exceeds elapsed, so the range
        // check below covers it too.
        const std::uint32_t cost =
            cfg->favour_transit ? (elapsed > favour ? elapsed - favour : 0) : elapsed;
        const scposn_type from{a.lat, a.lon};
        const std::uint32_t h = rte_multimodal_estimate(ws, &from, &dest, ws->walk_estimate_speed);
        if (walk >= gcRteMulti16 || elapsed >= gcRteMulti16 || h >= gcRteMulti16)
            continue;
        _rte_multi_entry_type* e = rte_multimodal_alloc_entry(ws, &status);
        if (!e)
            return status;
        e->node_key = a.node_id | static_cast<std::uint32_t>(map_idx) << cfg->map_shift;
        e->via_id = a.line_id;
        rte_multi_set_flag(e, gcRteMultiMode, a.mode);
        rte_multi_set_flag(e, gcRteMultiKind, a.kind);
        rte_multi_set_flag(e, gcRteMultiLinkSide, a.side);
        rte_multi_set_flag(e, gcRteMultiUsedTransit, 1);
        const std::uint32_t dir = a.flags >> 8 & 3u;
        // A value of 2 leaves the entrance side unknown. Otherwise the low bit is the side as seen
        // walking away from the end node, and it is turned over when the origin lies at or beyond
        // the joining point: value 1 gives side 1 from 100 towards 250, but side 0 from 400.
        if (dir != 2)
        {
            rte_multi_set_flag(e, gcRteMultiEntranceSideKnown, 1);
            rte_multi_set_flag(e, gcRteMultiEntranceSide, to_end < joins ? dir & 1 : ~dir & 1);
        }
        e->walk_dist = static_cast<std::uint16_t>(walk);
        e->elapsed = static_cast<std::uint16_t>(elapsed);
        e->cost = static_cast<std::uint16_t>(cost);
        e->estimate = static_cast<std::uint16_t>(h);
        rte_multimodal_offer(ws, list, e);
    }
    return MDB_STATUS_SUCCESS;
}
} // namespace

// Sets up the lists of both directions and seeds them. The workspace's transit data must be filled
// in beforehand, or the station entrances on the origin's link are not seeded.
int rte_multimodal_init_lists(_RTE_multimodal_wa_type* request, _rte_multimodal_ws_type* ws)
{
    const std::uint8_t mode = ws->config->list_key_mode;
    // Mode 2 turns both settings on, mode 0 only the predecessor comparison, and other modes
    // neither. Open and closed lists get the same pair so that they agree on which entries are
    // equal.
    const std::uint8_t compare_pred = mode == 0 || mode == 2 ? 1 : 0;
    const std::uint8_t key_mode = mode == 2 ? 1 : 0;
    for (rte_multimodal_dir_type& d : ws->dirs)
    {
        rte_multimodal_olist_init(&d.lists.open, d.open_slots, d.open_step, compare_pred, key_mode);
        rte_multimodal_clist_init(&d.lists.closed, compare_pred, key_mode);
        d.lists.heap = &ws->heap;
    }
    // Pairs of flag and end. The far side comes last because its seeds may be expanded at once,
    // which then happens with list 0 already seeded.
    const std::uint8_t seeds[4][2] = {{1, 1}, {1, 2}, {0, 1}, {0, 2}};
    for (const auto& s : seeds)
    {
        const int status = init_list_entry(request, ws, s[0], s[1]);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    if (!ws->transit_requested || !ws->transit.file ||
        (request->orig_pos->flags & gcRteMultiPosStop))
        return MDB_STATUS_SUCCESS;
    return WsTransitSeeds(request, ws);
}
