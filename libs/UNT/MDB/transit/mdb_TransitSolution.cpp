#include "UNT/MDB/transit/mdb_TransitSolution.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteNod.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
constexpr std::uint32_t kSolNone = gcMdbMultiNone;
// Rides read for one boarding, and for one ride of the re-timing.
constexpr std::uint32_t kSolBoardingRides = 30;
constexpr std::uint32_t kSolValidateRides = 20;
// A boarding this close to midnight also looks at the next day's rides.
constexpr std::uint32_t kSolNextDayMinutes = 60;
constexpr std::uint16_t kSolAllModes = (1u << gcRteMultimodalModes) - 1;

std::uint8_t* SolAlign(std::uint8_t* p)
{
    return reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(p) + 7) & ~7ull);
}

std::uint32_t SolMinuteOfDay(const time_type& t)
{
    return static_cast<std::uint32_t>(std::max<int>(t.hours, 0)) * 60 + t.minutes +
           (t.seconds != 0 ? 1 : 0);
}

// Whether a node is a station entrance or access point, or a stop.
bool SolStation(const _MDB_rte_multi_sol_node_type& n)
{
    return n.road_node == kSolNone && (n.flags & gcRteMultiSolStation);
}
bool SolStop(const _MDB_rte_multi_sol_node_type& n)
{
    return n.road_node == kSolNone && n.transit_id != kSolNone && !(n.flags & gcRteMultiSolStation);
}

std::uint32_t SolChainLength(const _rte_multi_entry_type* e)
{
    std::uint32_t n = 0;
    for (; e; e = e->pred)
        ++n;
    return n;
}

bool SolOnChain(const _rte_multi_entry_type* const heads[2], const void* block)
{
    for (int c = 0; c < 2; ++c)
        for (const _rte_multi_entry_type* e = heads[c]; e; e = e->pred)
            if (e == block)
                return true;
    return false;
}

// What the writer keeps of the workspace, which the solution overwrites.
struct SolWriter_t
{
    const _MDB_rte_multi_config_type* cfg;
    RTE_map_cache_type* cache;
    std::uint8_t shift;
    bool arrive_by;
    // Depart-at: the departure; arrive-by: the arrival.
    date_type date;
    time_type time;
    // The entries of the path searched from the origin (A) and from the destination (B),
    // from the meeting to their seeds.
    _rte_multi_entry_type* heads[2];
    std::uint32_t lengths[2];
};

// A node of the entry, its step not yet set: ids by kind, map, link or line, flags, mode.
void SolFromEntry(const SolWriter_t& w, const _rte_multi_entry_type* e,
                  _MDB_rte_multi_sol_node_type* n)
{
    const std::uint32_t kind = rte_multi_get_flag(e, gcRteMultiKind);
    const std::uint32_t node = w.shift >= 32 ? e->node_key : e->node_key & ((1u << w.shift) - 1);
    const auto idx = static_cast<std::int16_t>(w.shift >= 32 ? 0 : e->node_key >> w.shift);
    n->road_node = kind == RTE_MULTIMODAL_ROAD ? node : kSolNone;
    n->transit_id = kind == RTE_MULTIMODAL_ROAD ? kSolNone : node;
    const _MDB_rte_map_nod_info_type* record = rte_get_map_cache_node(w.cache, idx);
    n->map_id = record ? record->map_id : kSolNone;
    n->via_id = e->via_id;
    n->mode = static_cast<std::uint8_t>(rte_multi_get_flag(e, gcRteMultiMode));
    n->link_type = static_cast<std::uint8_t>(rte_multi_get_flag(e, gcRteMultiLinkType));
    n->flags =
        (rte_multi_get_flag(e, gcRteMultiLinkSide) ? gcRteMultiSolSide : 0) |
        (rte_multi_get_flag(e, gcRteMultiLastDeparture) ? gcRteMultiSolLastRide : 0) |
        (kind == RTE_MULTIMODAL_ENTRANCE || kind == RTE_MULTIMODAL_ACCESS ? gcRteMultiSolStation
                                                                          : 0);
}

// The entrance side an entry recorded goes to the nearest entrance or access node at or before
// it in the order its direction searched (walking from the meeting, the first one met at or
// after it); of two entries before one node the later one counts.
struct SolSide_t
{
    std::uint8_t pending = 0;

    void Visit(const _rte_multi_entry_type* e, _MDB_rte_multi_sol_node_type* n)
    {
        if (!pending && rte_multi_get_flag(e, gcRteMultiEntranceSideKnown))
            pending = static_cast<std::uint8_t>(
                gcRteMultiSolSideKnown |
                (rte_multi_get_flag(e, gcRteMultiEntranceSide) ? gcRteMultiSolSideBit : 0));
        if (pending && (n->flags & gcRteMultiSolStation))
        {
            n->side = pending;
            pending = 0;
        }
    }
};

// The time of a node: depart-at, minutes after the departure; arrive-by, before the arrival.
void SolTime(const SolWriter_t& w, std::uint32_t seconds, _MDB_rte_multi_sol_node_type* n)
{
    n->date = w.date;
    n->time = w.time;
    const auto minutes = static_cast<std::int32_t>((seconds + 59) / 60);
    mdb_offset_date_time_signed(&n->date, &n->time, w.arrive_by ? -minutes : minutes);
}

void SolWriteNodes(const SolWriter_t& w, _MDB_rte_multi_sol_node_type* nodes)
{
    const _rte_multi_entry_type* a_meet = w.heads[0];
    const _rte_multi_entry_type* b_meet = w.heads[1];
    const std::uint32_t na = w.lengths[0];
    // The part searched from the origin, each node with the step that reached it at first.
    SolSide_t side;
    std::uint32_t i = na;
    for (const _rte_multi_entry_type *e = a_meet, *succ = nullptr; e; succ = e, e = e->pred)
    {
        _MDB_rte_multi_sol_node_type* n = new (&nodes[--i]) _MDB_rte_multi_sol_node_type{};
        SolFromEntry(w, e, n);
        n->step_time = succ ? succ->elapsed - e->elapsed : 0;
        n->step_walk = succ ? succ->walk_dist - e->walk_dist : 0;
        SolTime(w, w.arrive_by ? a_meet->elapsed - e->elapsed + b_meet->elapsed : e->elapsed, n);
        if (w.arrive_by)
            n->flags |= gcRteMultiSolOriginSide;
        side.Visit(e, n);
    }
    // Each node takes the step that leaves it.
    for (std::uint32_t k = 0; k + 1 < na; ++k)
    {
        nodes[k].via_id = nodes[k + 1].via_id;
        nodes[k].mode = nodes[k + 1].mode;
        nodes[k].flags = (nodes[k].flags & (gcRteMultiSolStation | gcRteMultiSolOriginSide)) |
                         (nodes[k + 1].flags & ~(gcRteMultiSolStation | gcRteMultiSolOriginSide));
    }
    // The part searched from the destination, from the meeting node on, whose entries hold the
    // step that leaves them; their link sides are seen from the other end.
    SolSide_t back;
    i = na - 1;
    for (const _rte_multi_entry_type* e = b_meet; e; e = e->pred, ++i)
    {
        _MDB_rte_multi_sol_node_type* n = &nodes[i];
        const date_type date = n->date;
        const time_type time = n->time;
        const std::uint8_t kept_side = n->side;
        if (e != b_meet)
            n = new (n) _MDB_rte_multi_sol_node_type{};
        SolFromEntry(w, e, n);
        n->flags ^= gcRteMultiSolSide;
        n->step_time = e->pred ? e->elapsed - e->pred->elapsed : e->elapsed;
        n->step_walk = e->pred ? e->walk_dist - e->pred->walk_dist : e->walk_dist;
        if (e == b_meet)
        {
            n->date = date;
            n->time = time;
            n->side = kept_side;
            n->wait = 0;
        }
        else if (w.arrive_by)
            SolTime(w, e->elapsed, n);
        else
        {
            n->date = nodes[i - 1].date;
            n->time = nodes[i - 1].time;
            mdb_offset_date_time(&n->date, &n->time, (nodes[i - 1].step_time + 59) / 60);
        }
        back.Visit(e, n);
    }
}

// Arrive-by: the last boarding takes the ride the departure times chose for it, and the
// journey's total and time move with it.
void SolRetimeBoarding(const _MDB_rte_multi_config_type* cfg, MDB_rte_multi_sol_type* sol,
                       const _RTE_multimodal_adj_type& ride)
{
    _MDB_rte_multi_sol_node_type* nodes = sol->nodes;
    std::uint32_t k = sol->node_count;
    for (std::uint32_t i = 0; i + 1 < sol->node_count; ++i)
        if (SolStop(nodes[i]) && SolStop(nodes[i + 1]) && nodes[i].via_id != kSolNone)
            k = i;
    if (k == sol->node_count)
        return;
    const std::int64_t old_step = nodes[k].step_time;
    const std::int64_t new_step = std::int64_t{ride.travel} + ride.wait;
    nodes[k + 1].step_time += cfg->station_exit_time;
    nodes[k].step_time = static_cast<std::uint32_t>(new_step);
    const std::int64_t total = std::max<std::int64_t>(
        0, std::int64_t{sol->total_time} - (old_step - cfg->station_exit_time) + new_step);
    const std::int64_t change = total - sol->total_time;
    sol->total_time = static_cast<std::uint32_t>(std::min<std::int64_t>(total, UINT32_MAX));
    mdb_offset_date_time_signed(&sol->date, &sol->time, static_cast<std::int32_t>(change / 60));
}

int SolWrite(_RTE_multimodal_wa_type* request, _rte_multimodal_ws_type* ws,
             const _rte_multi_entry_type* timed, const _rte_multi_entry_type* other, bool arrive_by)
{
    // Everything the writer needs of the workspace is taken before the solution covers it.
    request->transit_wa = ws->transit;
    SolWriter_t w{};
    w.cfg = ws->config;
    w.cache = ws->map_cache;
    w.shift = w.cfg->map_shift;
    w.arrive_by = arrive_by;
    w.date = arrive_by ? w.cfg->arrive_date : w.cfg->depart_date;
    w.time = arrive_by ? w.cfg->arrive_time : w.cfg->depart_time;
    // The entries are the search's own blocks, which the writer moves about.
    auto* a = const_cast<_rte_multi_entry_type*>(arrive_by ? other : timed);
    auto* b = const_cast<_rte_multi_entry_type*>(arrive_by ? timed : other);
    w.heads[0] = a;
    w.heads[1] = b;
    w.lengths[0] = SolChainLength(a);
    w.lengths[1] = SolChainLength(b);
    const mdb_blk_heap_wa_type heap = ws->heap;
    const std::uint32_t total_time = std::uint32_t{timed->elapsed} + other->elapsed;
    const std::uint32_t total_walk = std::uint32_t{timed->walk_dist} + other->walk_dist;
    const auto transfers =
        static_cast<std::uint8_t>(rte_multi_get_flag(timed, gcRteMultiTransfers));
    const std::uint8_t estimated = request->transit_wa.sched_off == 0 ? 1 : 0;
    const std::uint32_t count = w.lengths[0] + w.lengths[1] - 1;

    // The map cache's header, the solution and its nodes from the workspace's start; beside
    // them a block above the nodes for every entry of the path.
    auto* start = reinterpret_cast<std::uint8_t*>(ws);
    std::uint8_t* const heap_end = heap.buffer + heap.buffer_size;
    // The workspace starts 8-byte aligned: the header moves to its first byte.
    std::uint8_t* sol_at = SolAlign(start + sizeof(RTE_map_cache_type));
    auto* nodes_at = SolAlign(sol_at + sizeof(MDB_rte_multi_sol_type));
    const std::uint64_t nodes_end = reinterpret_cast<std::uintptr_t>(nodes_at) +
                                    std::uint64_t{count} * sizeof(_MDB_rte_multi_sol_node_type);
    if (nodes_end > reinterpret_cast<std::uintptr_t>(heap_end))
        return MDB_STATUS_LIMIT;
    const std::uint64_t above =
        nodes_end <= reinterpret_cast<std::uintptr_t>(heap.buffer)
            ? 0
            : (nodes_end - reinterpret_cast<std::uintptr_t>(heap.buffer) + heap.block_size - 1) /
                  heap.block_size;
    if (above + count > heap.total_blocks)
        return MDB_STATUS_LIMIT;
    std::uint8_t* write = start;
    auto free = static_cast<std::uint32_t>(heap_end - start);
    int status = move_map_cache(&write, &free, &w.cache);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    request->route_map_cache = w.cache;
    // The entries that lie where the nodes go move to free blocks above them.
    std::uint32_t slot = heap.total_blocks;
    for (int c = 0; c < 2; ++c)
        for (_rte_multi_entry_type** link = &w.heads[c]; *link; link = &(*link)->pred)
        {
            _rte_multi_entry_type* e = *link;
            if (reinterpret_cast<std::uintptr_t>(e) >= nodes_end)
                continue;
            std::uint8_t* to = nullptr;
            while (slot > above && !to)
            {
                std::uint8_t* block = heap.buffer + std::size_t{--slot} * heap.block_size;
                if (!SolOnChain(w.heads, block))
                    to = block;
            }
            if (!to)
                return MDB_STATUS_LIMIT;
            swap_entries(link, &e, reinterpret_cast<_rte_multi_entry_type*>(to));
        }
    auto* sol = new (sol_at) MDB_rte_multi_sol_type{};
    sol->nodes = reinterpret_cast<_MDB_rte_multi_sol_node_type*>(nodes_at);
    SolWriteNodes(w, sol->nodes);
    const _rte_multi_entry_type* seed = w.heads[0];
    while (seed->pred)
        seed = seed->pred;
    sol->total_time = total_time;
    sol->total_walk = total_walk;
    sol->first_walk = seed->walk_dist;
    sol->first_time = seed->elapsed;
    sol->estimated_times = estimated;
    sol->transfers = transfers;
    sol->node_count = count;
    sol->date = w.date;
    sol->time = w.time;
    if (!arrive_by)
        mdb_offset_date_time(&sol->date, &sol->time, total_time / 60);
    if (!estimated)
    {
        _RTE_multimodal_adj_type ride{};
        (void)rte_multimodal_get_departure_times(w.cfg, &request->transit_wa, sol->nodes, count,
                                                 arrive_by ? &ride : nullptr);
        if (arrive_by && ride.node_id != kSolNone)
            SolRetimeBoarding(w.cfg, sol, ride);
    }
    request->solution_count = 1;
    request->solution = sol;
    std::uint8_t* after = SolAlign(reinterpret_cast<std::uint8_t*>(sol->nodes + count));
    std::uint8_t* free_end = w.cache->block + w.cache->mem_wa_low;
    request->free_mem = after;
    request->free_mem_size = free_end > after ? static_cast<std::uint32_t>(free_end - after) : 0;
    return MDB_STATUS_SUCCESS;
}
} // namespace

int move_map_cache(std::uint8_t** write, std::uint32_t* free, RTE_map_cache_type** cache)
{
    std::uint8_t* at = SolAlign(*write);
    const std::uint64_t need = static_cast<std::uint64_t>(at - *write) + sizeof(RTE_map_cache_type);
    if (need > *free)
        return MDB_STATUS_LIMIT;
    // The two may overlap: the header lies in the memory it moves to the front of.
    std::memmove(at, *cache, sizeof(RTE_map_cache_type));
    *cache = reinterpret_cast<RTE_map_cache_type*>(at);
    // Its heap and the host's work areas were the search's: no map is carved from them again.
    (*cache)->heap = nullptr;
    (*cache)->found_was = nullptr;
    *write = at + sizeof(RTE_map_cache_type);
    *free -= static_cast<std::uint32_t>(need);
    return MDB_STATUS_SUCCESS;
}

void swap_entries(_rte_multi_entry_type** link, _rte_multi_entry_type** moved,
                  _rte_multi_entry_type* to)
{
    std::memcpy(static_cast<void*>(to), *moved, sizeof(_rte_multi_entry_type));
    *link = to;
    *moved = to;
}

int rte_multimodal_process_forward_solution(_RTE_multimodal_wa_type* request,
                                            _rte_multimodal_ws_type* ws,
                                            const _rte_multi_entry_type* timed,
                                            const _rte_multi_entry_type* other)
{
    return SolWrite(request, ws, timed, other, false);
}

int rte_multimodal_process_reverse_solution(_RTE_multimodal_wa_type* request,
                                            _rte_multimodal_ws_type* ws,
                                            const _rte_multi_entry_type* timed,
                                            const _rte_multi_entry_type* other)
{
    return SolWrite(request, ws, timed, other, true);
}

namespace
{
// The timetabled rides from the boarding's stop to the next stop on its strand at its time,
// and, close to midnight, the next day's (their waits grown by the time to midnight); the
// number of the first day's in *today.
int SolBoardingRides(const _MDB_rte_multi_config_type* cfg, const _MDB_multi_nod_wa_type* transit,
                     const _MDB_rte_multi_sol_node_type& n, const _MDB_rte_multi_sol_node_type& x,
                     _RTE_multimodal_adj_type* rides, std::uint32_t* count, std::uint32_t* today)
{
    *count = *today = 0;
    const std::uint32_t m = SolMinuteOfDay(n.time);
    RTE_multimodal_adj_query query{};
    query.mode_mask = kSolAllModes;
    query.want_segments = 1;
    query.want_schedules = 1;
    query.want_target = &x.transit_id;
    query.want_line = &n.via_id;
    query.day = mdb_get_day_of_week(&n.date);
    RTE_multimodal_transfer_ctx ctx{};
    ctx.line = n.via_id;
    ctx.entry_exit_time =
        static_cast<std::uint16_t>((cfg->station_entry_time + cfg->station_exit_time) / 60);
    const RTE_multimodal_adj_source source{transit, 0};
    const RTE_multimodal_node_type at{n.transit_id, n.map_id, RTE_MULTIMODAL_STOP};
    int status = MDB_STATUS_SUCCESS;
    if (m < 1440)
    {
        query.minute = static_cast<std::uint16_t>(m);
        status =
            RTE_get_multimodal_adjs(&source, &at, &query, &ctx, rides, kSolBoardingRides, count);
        if (status == MDB_STATUS_NOTHING || status == MDB_STATUS_LIMIT)
            status = MDB_STATUS_SUCCESS;
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    *today = *count;
    if (m + kSolNextDayMinutes < 1440 || *count >= kSolBoardingRides)
        return MDB_STATUS_SUCCESS;
    query.day = mdb_get_next_day(query.day);
    query.minute = 0;
    std::uint32_t more = 0;
    status = RTE_get_multimodal_adjs(&source, &at, &query, &ctx, rides + *count,
                                     kSolBoardingRides - *count, &more);
    if (status == MDB_STATUS_NOTHING || status == MDB_STATUS_LIMIT)
        status = MDB_STATUS_SUCCESS;
    for (std::uint32_t k = 0; k < more; ++k)
        if (rides[*count + k].day != 0)
        {
            rides[*count] = rides[*count + k];
            rides[*count].wait += (1440 - std::min<std::uint32_t>(m, 1440)) * 60;
            ++*count;
        }
    return status;
}

void SolClearTimes(_MDB_rte_multi_sol_node_type* n)
{
    n->date = n->next_date = {};
    n->time = n->next_time = {};
}
} // namespace

int rte_multimodal_get_departure_times(const _MDB_rte_multi_config_type* cfg,
                                       const _MDB_multi_nod_wa_type* transit,
                                       _MDB_rte_multi_sol_node_type* nodes, std::uint32_t count,
                                       _RTE_multimodal_adj_type* chosen)
{
    if (chosen)
        chosen->node_id = kSolNone;
    int status = MDB_STATUS_SUCCESS;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        _MDB_rte_multi_sol_node_type& n = nodes[i];
        if (i + 1 == count || !SolStop(n) || !SolStop(nodes[i + 1]) || n.via_id == kSolNone)
        {
            SolClearTimes(&n);
            continue;
        }
        if (chosen)
            chosen->node_id = kSolNone;
        _RTE_multimodal_adj_type rides[kSolBoardingRides];
        std::uint32_t found = 0, today = 0;
        if ((status = SolBoardingRides(cfg, transit, n, nodes[i + 1], rides, &found, &today)) !=
            MDB_STATUS_SUCCESS)
            return status;
        const _RTE_multimodal_adj_type* ride = nullptr;
        for (std::uint32_t k = 0; k < found && !ride; ++k)
            if (std::uint64_t{rides[k].travel} + rides[k].wait <= n.step_time)
                ride = &rides[k];
        if (!ride)
            continue;
        n.wait = ride->wait;
        n.time = {0, 0, 0};
        mdb_offset_date_time(&n.date, &n.time,
                             ride->first_departure / 60 +
                                 (ride - rides >= static_cast<std::ptrdiff_t>(today) ? 1440 : 0));
        if (chosen)
            *chosen = *ride;
        n.next_date = n.date;
        n.next_time = n.time;
        mdb_offset_date_time(&n.next_date, &n.next_time, 1);
        date_type next_date = n.next_date;
        time_type next_time = n.next_time;
        // Our choice: the following departure of the same ride, the node's own strand.
        if ((status = RTE_get_multi_adj_next_time(transit, &next_date, &next_time, n.transit_id,
                                                  n.map_id, &nodes[i + 1].transit_id, &n.via_id)) ==
            MDB_STATUS_SUCCESS)
        {
            n.next_date = next_date;
            n.next_time = next_time;
        }
    }
    return status;
}

namespace
{
// The maps the re-timing has open: the routing graph and the transit data of one map.
struct SolValidateMaps_t
{
    const RTE_multimodal_validate_wa_type* wa;
    std::uint32_t map_id = kSolNone;
    MDB_rte_nod_wa_type nod{};
    bool nod_open = false;
    _MDB_multi_nod_wa_type transit{};

    ~SolValidateMaps_t() { Close(); }
    void Close()
    {
        (void)MDB_close_multimodal_wa(&transit);
        if (nod_open)
            (void)MDB_close_rte_nod_work_area(&nod);
        nod_open = false;
        map_id = kSolNone;
    }
    int Open(std::uint32_t id)
    {
        if (id == map_id)
            return MDB_STATUS_SUCCESS;
        Close();
        if (!wa->open_nod || !wa->open_transit ||
            wa->open_nod(id, &nod, wa->open_nod_data) != MDB_STATUS_SUCCESS)
            return MDB_STATUS_NOTHING;
        nod_open = true;
        std::uint8_t opened = 0;
        if (wa->open_transit(nullptr, &nod, &transit, 1, &opened, wa->open_transit_data) !=
                MDB_STATUS_SUCCESS ||
            !opened || !transit.file)
            return MDB_STATUS_NOTHING;
        map_id = id;
        return MDB_STATUS_SUCCESS;
    }
};

// One ride of the re-timing: the ride of the node's strand to the next stop with the least
// travel and wait at the date and time, which move on past it.
int SolValidateRide(SolValidateMaps_t* maps, _MDB_rte_multi_sol_node_type* n,
                    const _MDB_rte_multi_sol_node_type& x, date_type* date, time_type* time)
{
    const _MDB_rte_multi_config_type* cfg = maps->wa->config;
    int status = maps->Open(n->map_id);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    RTE_multimodal_adj_query query{};
    query.mode_mask = kSolAllModes;
    query.want_segments = 1;
    query.want_schedules = maps->transit.sched_off != 0;
    query.want_target = &x.transit_id;
    query.day = mdb_get_day_of_week(date);
    query.minute = static_cast<std::uint16_t>(SolMinuteOfDay(*time));
    RTE_multimodal_transfer_ctx ctx{};
    ctx.line = n->via_id;
    ctx.entry_exit_time =
        static_cast<std::uint16_t>((cfg->station_entry_time + cfg->station_exit_time) / 60);
    ctx.entry_time = static_cast<std::uint16_t>(cfg->station_entry_time / 60);
    for (std::uint32_t m = 0; m < gcRteMultimodalModes; ++m)
        ctx.speeds[m] = {gcRteMultimodalStandardMph[m] * 45800 / 1024, 100};
    const RTE_multimodal_adj_source source{&maps->transit, 0};
    const RTE_multimodal_node_type at{n->transit_id, n->map_id, RTE_MULTIMODAL_STOP};
    _RTE_multimodal_adj_type rides[kSolValidateRides];
    std::uint32_t found = 0;
    status = RTE_get_multimodal_adjs(&source, &at, &query, &ctx, rides, kSolValidateRides, &found);
    if (status == MDB_STATUS_LIMIT)
        status = MDB_STATUS_SUCCESS;
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const _RTE_multimodal_adj_type* best = nullptr;
    for (std::uint32_t k = 0; k < found; ++k)
        if (rides[k].line_id == n->via_id &&
            (!best || std::uint64_t{rides[k].travel} + rides[k].wait <
                          std::uint64_t{best->travel} + best->wait))
            best = &rides[k];
    if (!best)
        return MDB_STATUS_NOTHING;
    n->date = *date;
    n->time = *time;
    mdb_offset_date_time(&n->date, &n->time, (best->wait + 59) / 60);
    mdb_offset_date_time(date, time, (best->travel + best->wait + 59) / 60);
    return MDB_STATUS_SUCCESS;
}
} // namespace

int RTE_multimodal_validate(const RTE_multimodal_validate_wa_type* wa,
                            _MDB_rte_multi_sol_node_type* nodes, std::uint32_t count,
                            std::uint32_t offset, time_type* time, date_type* date)
{
    if (count < 3 || !wa->config)
        return MDB_STATUS_NOTHING;
    const _MDB_rte_multi_config_type* cfg = wa->config;
    date_type d = cfg->depart_date;
    time_type t = cfg->depart_time;
    std::uint64_t running = offset;
    if (SolStop(nodes[0]) && SolStop(nodes[1]))
    {
        mdb_offset_date_time(
            &d, &t, static_cast<std::uint32_t>((offset + cfg->station_entry_time + 59) / 60));
        running = 0;
    }
    else if (SolStation(nodes[0]) && SolStop(nodes[1]))
        running = std::uint64_t{offset} + cfg->station_entry_time;
    SolValidateMaps_t maps{wa};
    for (std::uint32_t i = 0; i < count; ++i)
    {
        _MDB_rte_multi_sol_node_type& n = nodes[i];
        const bool to_stop = i + 1 < count && SolStop(nodes[i + 1]);
        if (SolStation(n) && to_stop)
        {
            mdb_offset_date_time(&d, &t,
                                 static_cast<std::uint32_t>((running + n.step_time + 59) / 60));
            running = 0;
        }
        else if (SolStop(n) && to_stop)
        {
            const int status = SolValidateRide(&maps, &n, nodes[i + 1], &d, &t);
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        else
            running += n.step_time;
    }
    mdb_offset_date_time(&d, &t, static_cast<std::uint32_t>((running + 59) / 60));
    *time = t;
    *date = d;
    return MDB_STATUS_SUCCESS;
}
