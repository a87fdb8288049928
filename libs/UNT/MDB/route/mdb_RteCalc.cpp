/*
 * Runs a route request through repeated driver calls until one gives a route or no retry is left.
 * MDB_calc_route sets the request up, rte_calc_prepare adjusts the configuration, and
 * rte_calc_attempts loops over CalcAttempt, choosing the next change from the status it got. Every
 * retry works by editing the shared configuration in place, so a later attempt sees all earlier
 * changes. Search memory, base-map work area and finished route share the caller's one buffer,
 * which fixes the order of closing the maps and moving the route.
 */
#include "UNT/MDB/route/mdb_RteCalc.h"

#include "UNT/MDB/core/mdb_Math.h"
#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteNod.h"
#include "UNT/MDB/graph/mdb_RteUtil.h"
#include "UNT/MDB/route/mdb_RteInit.h"
#include "UNT/MDB/tile/mdb_Lines.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
constexpr std::uint8_t kCalcPedestrian = 4, kCalcBicycle = 5;
// As a cost this value forbids the item, and relax_avoids replaces it by a finite cost. In
// max_distance it marks that no distance is set, which the base-map retries and the fallback
// require.
constexpr std::uint32_t kCalcNone = 0xFFFFFFFFu;
// Log kinds of the entry.
constexpr std::uint8_t kCalcLogBegin = 0, kCalcLogEnd = 1, kCalcLogTime = 2, kCalcLogDate = 3,
                       kCalcLogCfg = 4, kCalcLogRequest = 5, kCalcLogNode = 22;

// Little-endian writers of the log forms.
struct CalcOut_t
{
    std::uint8_t* out;
    // Keeps the low 8 bits of v. The wider writers are built on this one, so the byte order does
    // not depend on the host: U32 of 0x12345678 writes 78 56 34 12.
    void U8(std::uint32_t at, std::uint32_t v) { out[at] = static_cast<std::uint8_t>(v); }
    void U16(std::uint32_t at, std::uint32_t v)
    {
        U8(at, v);
        U8(at + 1, v >> 8);
    }
    void U32(std::uint32_t at, std::uint32_t v)
    {
        U16(at, v);
        U16(at + 2, v >> 16);
    }
    // Records presence alone, because an address changes from run to run and would not fit four
    // bytes on a 64-bit build.
    void Ptr(std::uint32_t at, const void* p) { U32(at, p != nullptr ? 1 : 0); }
    void Fn(std::uint32_t at, bool set) { U32(at, set ? 1 : 0); }
    // Latitude first, then longitude. The casts keep the two's complement bits, so -1 is written
    // as FF FF FF FF.
    void Posn(std::uint32_t at, const scposn_type& p)
    {
        U32(at, static_cast<std::uint32_t>(p.lat));
        U32(at + 4, static_cast<std::uint32_t>(p.lon));
    }
};

// Without a writer the answer is 0, the same as an accepted record, so callers carry on through
// their sequence.
int CalcLog(const MDB_rte_srch_wa_type* req, std::uint8_t kind, const void* data,
            std::uint32_t length)
{
    return req->log_cb != nullptr ? req->log_cb(kind, data, length) : 0;
}

// Exactly 255 prohibits. 254 does not, which is why the relaxation ladder moves a class from 255
// to 254.
bool CalcProhibited(const MDB_rte_cfg_type* cfg, int c)
{
    return cfg->road_class_pref[c] == 255;
}

// The road category of an end point (0, 1, 2 or 3).
std::uint8_t CalcEndCategory(const MDB_rte_goal_type* g, const MDB_rte_nod_wa_type* nod)
{
    // Bits 6 to 8 of the flags hold a value from 0 to 7: 0 gives category 0, 1 and 2 give 1, the
    // rest 2. With flags 0xC0 the value is 3 and the category 2.
    const std::uint32_t c = g->flags >> 6 & 7;
    std::uint8_t k = c == 0 ? 0 : c <= 2 ? 1 : 2;
    // Overrides the value above: bit 11 of the goal, or value 4 on a node whose flag bit 16 is
    // clear, gives category 3.
    if ((g->flags >> 11 & 1) != 0 || (c == 4 && (nod->nod.flags >> 16 & 1) == 0))
        k = 3;
    return k;
}

// The route record a driver call left at the start of its memory.
MDB_rte_type* CalcRouteAt(void* memory)
{
    auto* p = static_cast<std::uint8_t*>(memory);
    // Rounds up to a multiple of 8. An address with remainder 5 moves on by 3; the outer modulo
    // keeps an aligned address where it is instead of adding 8.
    return reinterpret_cast<MDB_rte_type*>(p + (8 - reinterpret_cast<std::uintptr_t>(p) % 8) % 8);
}

// One attempt: the level window and the fee list restored, the begin and end records, the
// driver.
int CalcAttempt(MDB_rte_srch_wa_type* req, RTE_calc_attempts_type* a, std::uint8_t floor,
                std::uint8_t cap, MDB_rte_nod_wa_type* snod, const MDB_rte_goal_type* s,
                MDB_rte_nod_wa_type* dnod, const MDB_rte_goal_type* d, MDB_work_area_tag_type* base,
                void* memory, std::uint32_t size)
{
    MDB_rte_cfg_type* cfg = req->cfg;
    // Counts fallback calls too. rte_calc_attempts reads it to restrict the detour retry to the
    // first attempt.
    ++req->attempts;
    const std::uint8_t l0 = a->level_ceiling;
    std::uint8_t level = l0;
    // These cases start on a lower level than the ceiling to leave room for a later climb. With a
    // ceiling of 5 and class 2 prohibited the level is 2; with class 3 alone prohibited it is 3.
    // The prohibitions are read afresh here, so a relaxed class widens the window on the next
    // attempt.
    if (cfg->vehicle == kCalcPedestrian || cfg->vehicle == kCalcBicycle || CalcProhibited(cfg, 3) ||
        CalcProhibited(cfg, 2))
    {
        if (CalcProhibited(cfg, 2) && l0 >= 3)
            level = 2;
        else if (l0 >= 4)
            level = 3;
    }
    else if (cfg->toll_factor == 255 && l0 >= 4)
        level = 3;
    // The floor lifts the level and the cap is applied last, so the cap wins. Floor 3 turns a
    // level of 2 into 3; a cap of 0 forces level 0 whatever was chosen above.
    cfg->max_level = std::min(std::max(level, floor), cap);
    // Drops fees a previous attempt added, so that a retry starts from the list as it was before
    // the calculation. base_count and money_total are saved in MDB_calc_route.
    if (req->money_wa != nullptr)
    {
        req->money_wa->count = req->money_wa->base_count;
        req->money_wa->total = a->money_total;
    }
    // The log's answer is ignored: a writer that stops logging does not stop the search.
    if (cfg->log_detail != 0)
        (void)MDB_rte_log_begin_route_calc_detail(req);
    const int status = mdb_seams().calc_route_driver(req, snod, s, dnod, d, base, memory, size);
    if (cfg->log_detail != 0)
        (void)MDB_rte_log_end_route_calc_detail(req);
    return status;
}

// The base-map fallback: from the start's end point on the base map to the destination, the
// other way round, or between both base-map end points.
int CalcFallback(MDB_rte_srch_wa_type* req, RTE_calc_attempts_type* a, MDB_rte_type** route)
{
    MDB_rte_cfg_type* cfg = req->cfg;
    // The fallback needs an open base map, no distance set, no jump block and no truck, and at
    // least one end not yet on the base map. Otherwise it would repeat a search that has already
    // been made.
    if (a->map_wa == nullptr || a->base_info == nullptr || cfg->max_distance != kCalcNone ||
        a->jump_block != 0 || cfg->truck != 0 ||
        (a->base_info->info.map_id == req->start_nod_wa.map_id &&
         a->base_info->info.map_id == req->goal_nod_wa.map_id))
        return MDB_STATUS_NO_ROUTE;
    cfg->start_zone_dist = 0;
    // The scratch objects are carved from the front of the attempt memory, over whatever the
    // failed attempts left there.
    auto* at = static_cast<std::uint8_t*>(a->memory);
    std::uint8_t* end = at + a->memory_size;
    at += (8 - reinterpret_cast<std::uintptr_t>(at) % 8) % 8;
    // The extra 64 bytes cover the padding of the three later alignments, at most 7 bytes each.
    const std::size_t need = sizeof(lcl_work_area_type) + sizeof(MDB_uline_type) +
                             sizeof(MDB_rte_map_info_type) + 3 * sizeof(MDB_rte_goal_type) + 64;
    if (at > end || static_cast<std::size_t>(end - at) < need)
        return MDB_STATUS_NO_MEMORY;
    auto* lcl = new (at) lcl_work_area_type{};
    at += sizeof(lcl_work_area_type);
    at += (8 - reinterpret_cast<std::uintptr_t>(at) % 8) % 8;
    auto* line = new (at) MDB_uline_type{};
    at += sizeof(MDB_uline_type);
    at += (8 - reinterpret_cast<std::uintptr_t>(at) % 8) % 8;
    auto* base = new (at) MDB_rte_map_info_type(*a->base_info);
    at += sizeof(MDB_rte_map_info_type);
    at += (8 - reinterpret_cast<std::uintptr_t>(at) % 8) % 8;
    auto* goals = new (at) MDB_rte_goal_type[2]{};
    at += 2 * sizeof(MDB_rte_goal_type);
    lcl->line = line;
    rte_init_lcl_boxes(req, lcl);
    // Round 0 finds the start on the base map, round 1 the destination. Both share lcl, so each
    // goal is copied out before the next search can replace it. One end not found ends the
    // fallback, since the last attempt needs both.
    for (int k = 0; k < 2; ++k)
    {
        const bool found = find_nrst_nodes(req, lcl, base, 1, a->map_wa, k == 0, true);
        // The nearest-line scratch lives in the block, the points its reads gathered on the heap.
        mdb_free_ual(&line->ual);
        if (!found)
        {
            (void)MDB_close_rte_nod_work_area(&lcl->nod_wa);
            return MDB_STATUS_NO_ROUTE;
        }
        goals[k] = lcl->saved_goal;
    }
    // The driver gets what lies behind the scratch, because it still reads the goals and the node
    // work area placed there.
    void* memory = at;
    const auto size = static_cast<std::uint32_t>(end - at);
    const std::uint32_t bm = a->base_info->info.map_id;
    int status = MDB_STATUS_NO_ROUTE;
    // Moves one end at a time to the base map, the start first, so that the other keeps its exact
    // place. An end already on the base map is not tried again alone.
    if (req->start_map_id != bm)
    {
        status = CalcAttempt(req, a, 0, a->level_ceiling, &lcl->nod_wa, &goals[0],
                             &req->goal_nod_wa, &req->dest_goal, a->map_wa, memory, size);
        if (status == MDB_STATUS_SUCCESS)
        {
            // The request takes over the end that was really used. The copy is needed because
            // goals lies in the search memory.
            req->start_goal = goals[0];
            req->start_map_id = bm;
        }
    }
    if (status != MDB_STATUS_SUCCESS && req->goal_map_id != bm)
    {
        status = CalcAttempt(req, a, 0, a->level_ceiling, &req->start_nod_wa, &req->start_goal,
                             &lcl->nod_wa, &goals[1], a->map_wa, memory, size);
        if (status == MDB_STATUS_SUCCESS)
        {
            req->dest_goal = goals[1];
            req->goal_map_id = bm;
        }
    }
    // Last resort, with both ends on the base map. It runs after any failure above, and its status
    // replaces theirs.
    if (status != MDB_STATUS_SUCCESS)
    {
        status = CalcAttempt(req, a, 0, a->level_ceiling, &lcl->nod_wa, &goals[0], &lcl->nod_wa,
                             &goals[1], a->map_wa, memory, size);
        if (status == MDB_STATUS_SUCCESS)
        {
            req->start_goal = goals[0];
            req->dest_goal = goals[1];
            req->start_map_id = req->goal_map_id = bm;
        }
    }
    (void)MDB_close_rte_nod_work_area(&lcl->nod_wa);
    // This record lies behind the scratch objects, not at the start of the buffer; MDB_calc_route
    // moves it there.
    if (status == MDB_STATUS_SUCCESS)
        *route = CalcRouteAt(memory);
    // Translates the two driver statuses that steer the attempt loop into the ones a caller is
    // given; others pass unchanged.
    return status == MDB_STATUS_LIMIT     ? MDB_STATUS_NO_MEMORY
           : status == MDB_STATUS_NOTHING ? MDB_STATUS_NO_ROUTE
                                          : status;
}
} // namespace

int rte_calc_find_route(MDB_rte_srch_wa_type* req, MDB_rte_nod_wa_type* start_nod,
                        const MDB_rte_goal_type* start, MDB_rte_nod_wa_type* dest_nod,
                        const MDB_rte_goal_type* dest, MDB_work_area_tag_type* base_map,
                        void* memory, std::uint32_t size)
{
    // The statistics, the learned route and the log work area go in by address from the request,
    // so they are shared by successive attempts and not reset here.
    return MDB_find_route(start_nod, start, dest_nod, dest, base_map, memory, size, req->cfg,
                          &req->stats, req->find_maps_cb, req->find_maps_ctx, req->progress_cb,
                          req->progress_ctx, req->dyn_cost_cb, req->dyn_cost_ctx, req->dyn_cost2_cb,
                          req->dyn_cost2_ctx, req->money_wa, req->jcv_cb, req->jcv_ctx,
                          req->g2s_ops.open.callback != nullptr ? &req->g2s_ops : nullptr,
                          &req->learned_route, req->learned_use_route, &req->log_wa,
                          &req->map_file_cbs, req->round_trip_wa);
}

// Call it before filling in fields. It leaves cfg null, and MDB_calc_route answers failure until
// one is set.
void MDB_init_rte_srch_wa(MDB_rte_srch_wa_type* req)
{
    *req = MDB_rte_srch_wa_type{};
}

// Reads the first four bytes of each element, so a sorted record must begin with its id. Comparing
// avoids the wrap of a subtraction: 0xFFFFFFFF minus 1 taken as an int is -2 and would sort the
// larger id first.
int cmp_entry_ids(const void* a, const void* b)
{
    const std::uint32_t x = *static_cast<const std::uint32_t*>(a);
    const std::uint32_t y = *static_cast<const std::uint32_t*>(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

// Takes the first rung that applies and returns, so the order of the tests is the order in which
// wishes are given up. The changes stay in the configuration, and the next call goes on from
// there.
bool relax_avoids(MDB_rte_srch_wa_type* req)
{
    MDB_rte_cfg_type* c = req->cfg;
    std::uint8_t* f = req->relax_flags;
    // Without any avoid area the rung is passed over, as relaxing it would cost an attempt and
    // change nothing.
    if (c->avoid_area_cost == kCalcNone && c->avoid_area_count != 0)
    {
        c->avoid_area_cost = 1800;
        f[0] |= 0x01;
        return true;
    }
    bool any = false;
    for (int k = 0; k < 4; ++k)
        any = any || c->road_class_pref[k] == 255;
    if (any)
    {
        // Maps each class to its flag byte and bit: class 1 sets 0x80 in byte 0, class 3 sets 0x02
        // in byte 1. All prohibited classes are relaxed in one step, each with its own flag.
        static constexpr std::uint8_t kByte[4] = {1, 0, 0, 1}, kBit[4] = {0x01, 0x80, 0x40, 0x02};
        for (int k = 0; k < 4; ++k)
            if (c->road_class_pref[k] == 255)
            {
                c->road_class_pref[k] = 254;
                f[kByte[k]] |= kBit[k];
            }
        return true;
    }
    if (c->strict_mode != 0)
    {
        c->strict_mode = 0;
        // Link kind 14 is relaxed together with strict mode, so it is reported under this flag and
        // not under the one for kinds 1 to 15.
        if (c->link_avoid[14] == 255)
            c->link_avoid[14] = 254;
        f[0] |= 0x08;
        return true;
    }
    if (c->toll_factor == 255)
    {
        // Leaving 255 also removes the level limit that CalcAttempt applies for tolls.
        c->toll_factor = 5;
        f[0] |= 0x10;
        return true;
    }
    if (c->truck != 0 && c->truck_restr_cost == kCalcNone)
    {
        c->truck_restr_cost = 1800;
        f[1] |= 0x04;
        return true;
    }
    if (c->avoid_carpool != 0)
    {
        c->avoid_carpool = 0;
        f[1] |= 0x10;
        return true;
    }
    // Both bounds are included. Every 255 in the range becomes 254 at once, and the result tells
    // whether the rung did anything.
    const auto relax_range = [c](int from, int to)
    {
        bool done = false;
        for (int k = from; k <= to; ++k)
            if (c->link_avoid[k] == 255)
            {
                c->link_avoid[k] = 254;
                done = true;
            }
        return done;
    };
    if (relax_range(1, 15))
    {
        f[1] |= 0x20;
        return true;
    }
    if (relax_range(16, 18))
    {
        f[1] |= 0x40;
        return true;
    }
    if (relax_range(19, 19))
    {
        f[2] |= 0x01;
        return true;
    }
    // The modulo keeps the index inside the twelve costs. The rung rewrites the whole table, not
    // just the blocked entry: for a truck, entries 4, 5 and 9 to 11 end up forbidden, otherwise
    // entry 9 does.
    if (c->access_cost_any == kCalcNone || c->access_cost[c->vehicle % 12] == kCalcNone)
    {
        c->access_cost_any = 600;
        for (int k = 0; k < 4; ++k)
            c->access_cost[k] = 600;
        if (c->truck != 0)
        {
            c->access_cost[4] = c->access_cost[5] = kCalcNone;
            for (int k = 6; k <= 8; ++k)
                c->access_cost[k] = 600;
            for (int k = 9; k <= 11; ++k)
                c->access_cost[k] = kCalcNone;
        }
        else
        {
            for (int k = 4; k <= 8; ++k)
                c->access_cost[k] = 600;
            c->access_cost[9] = kCalcNone;
            c->access_cost[10] = c->access_cost[11] = 600;
        }
        f[0] |= 0x02;
        return true;
    }
    if (c->truck != 0 && c->truck_restr_cost2 == kCalcNone)
    {
        c->truck_restr_cost2 = 3600;
        f[1] |= 0x08;
        return true;
    }
    if (c->allow_u_turns == 0 || c->restr_cost == kCalcNone)
    {
        // The flags are set before the fields change, since they record which of the two was
        // blocking. Both are then relaxed together.
        f[0] |= c->allow_u_turns == 0 ? 0x20 : 0;
        f[0] |= c->restr_cost == kCalcNone ? 0x04 : 0;
        c->restr_cost = 120;
        c->allow_u_turns = 1;
        return true;
    }
    if (c->use_dyn_blocks != 0 && c->dyn_block_cost == kCalcNone)
    {
        c->dyn_block_cost = 1800;
        f[1] |= 0x80;
        return true;
    }
    // Opens entries that are still forbidden, among them those the earlier access rung left
    // closed. It shares that rung's flag.
    bool forbidden = false;
    for (std::uint32_t& v : c->access_cost)
        forbidden = forbidden || v == kCalcNone;
    if (forbidden)
    {
        std::fill(std::begin(c->access_cost), std::end(c->access_cost), 600u);
        f[0] |= 0x02;
        return true;
    }
    // Nothing is left to give up; the attempt loop then turns to the fallback or the base map, or
    // ends.
    return false;
}

void mdb_rte_log_srch_wa(const MDB_rte_srch_wa_type* req, std::uint8_t out[gcMdbRteSrchWaLogSize])
{
    // Clearing first makes the offsets that no line below writes, such as 120 to 127, read as
    // zero.
    std::memset(out, 0, gcMdbRteSrchWaLogSize);
    CalcOut_t w{out};
    const MDB_rte_start_info_type& si = req->start_info;
    w.Posn(0, si.posn);
    w.U32(8, si.radius);
    w.Ptr(12, si.cand);
    w.U32(16, si.prfrd_label);
    w.U8(20, si.no_snap);
    w.U8(21, si.road_side);
    w.U8(22, si.heading);
    w.U8(23, si.heading_test);
    w.U8(24, req->dest_option);
    w.U8(25, req->dest_option_flag);
    w.U8(26, si.apply_one_way);
    w.U8(27, si.access_test);
    w.U32(28, si.guidance);
    w.Ptr(32, si.cfg);
    w.Ptr(36, si.node);
    w.Ptr(40, si.ref_posn);
    w.U32(44, req->start_linfo_map_id);
    w.Posn(48, req->goal_posn);
    w.U32(56, req->goal_aux);
    w.Ptr(60, req->buffer);
    w.U32(64, req->buffer_size);
    w.Ptr(68, req->cfg);
    w.Fn(72, req->route_maps_cb != nullptr);
    w.Ptr(76, req->route_maps_ctx);
    w.Fn(80, req->find_maps_cb != nullptr);
    w.Ptr(84, req->find_maps_ctx);
    w.Fn(88, req->progress_cb != nullptr);
    w.Ptr(92, req->progress_ctx);
    w.Fn(96, req->dyn_cost_cb != nullptr);
    w.Ptr(100, req->dyn_cost_ctx);
    w.Fn(104, req->dyn_cost2_cb != nullptr);
    w.Ptr(108, req->dyn_cost2_ctx);
    w.Fn(112, req->jcv_cb != nullptr);
    w.Ptr(116, req->jcv_ctx);
    w.Fn(128, req->g2s_ops.open.callback != nullptr);
    w.Ptr(132, req->g2s_ops.open.user);
    // Three pairs of 8 bytes: the last one takes offsets 152 and 156, so the next field starts at
    // 160.
    for (std::uint32_t k = 0; k < 3; ++k)
    {
        w.Fn(136 + 8 * k, req->map_file_cbs.cb[k] != nullptr);
        w.Ptr(140 + 8 * k, req->map_file_cbs.ctx[k]);
    }
    w.U8(160, req->dist_tuning);
    w.Ptr(164, req->money_wa);
    w.U32(172, req->learned_route);
    w.U8(176, req->learned_use_route);
    w.Ptr(180, req->round_trip_wa);
    // The routing-graph work areas hold handles: their map ids alone are logged.
    w.U32(184, req->start_nod_wa.map_id);
    w.U32(796, req->goal_nod_wa.map_id);
    mdb_rte_log_goal(&req->start_goal, out + 1408);
    mdb_rte_log_goal(&req->dest_goal, out + 1488);
    std::memcpy(out + 1568, &req->stats, gcMdbRteStatsSize);
    w.Ptr(2264, req->route);
    w.U32(2268, req->route_size);
    w.U32(2272, req->start_map_id);
    w.U32(2276, req->goal_map_id);
    for (std::uint32_t k = 0; k < 3; ++k)
        w.U8(2280 + k, req->relax_flags[k]);
    w.U8(2284, req->attempts);
    w.U32(2292, req->log_wa.enabled);
    w.Fn(2296, req->log_wa.log != nullptr);
    w.Fn(2300, req->log_cb != nullptr);
}

// Each record is sent only while the writer has answered 0; date and time are left out when the
// configuration has none.
int MDB_rte_log_begin_route_calc_detail(const MDB_rte_srch_wa_type* req)
{
    const MDB_rte_cfg_type* cfg = req->cfg;
    if (cfg == nullptr || cfg->log_detail == 0)
        return 1;
    const std::uint8_t zero[4] = {};
    int st = CalcLog(req, kCalcLogBegin, zero, 4);
    if (st == 0 && cfg->date != nullptr)
    {
        const std::uint8_t d[4] = {cfg->date->month, cfg->date->day,
                                   static_cast<std::uint8_t>(cfg->date->year),
                                   static_cast<std::uint8_t>(cfg->date->year >> 8)};
        st = CalcLog(req, kCalcLogDate, d, 4);
    }
    if (st == 0 && cfg->time != nullptr)
    {
        const auto h = static_cast<std::uint16_t>(cfg->time->hours);
        // Hours take two bytes, low byte first, so 13 is written as 0D 00, followed by minutes and
        // seconds.
        const std::uint8_t t[4] = {static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8),
                                   cfg->time->minutes, cfg->time->seconds};
        st = CalcLog(req, kCalcLogTime, t, 4);
    }
    if (st == 0)
    {
        std::uint8_t c[gcMdbRteCfgLogSize];
        mdb_rte_log_cfg(cfg, c);
        st = CalcLog(req, kCalcLogCfg, c, gcMdbRteCfgLogSize);
    }
    if (st == 0)
    {
        // Built on the stack, so the bytes are valid during the writer's call alone; a writer that
        // keeps them must copy them.
        std::uint8_t r[gcMdbRteSrchWaLogSize];
        mdb_rte_log_srch_wa(req, r);
        st = CalcLog(req, kCalcLogRequest, r, gcMdbRteSrchWaLogSize);
    }
    return st;
}

int MDB_rte_log_end_route_calc_detail(const MDB_rte_srch_wa_type* req)
{
    if (req->cfg == nullptr || req->cfg->log_detail == 0)
        return 1;
    const std::uint8_t zero[4] = {};
    return CalcLog(req, kCalcLogEnd, zero, 4);
}

// Needs both goals and both node work areas filled, so it runs after a successful set-up. Tolls
// must already be normalised, because the speed tuning tests for exactly 255.
void rte_calc_prepare(MDB_rte_srch_wa_type* req)
{
    MDB_rte_cfg_type* cfg = req->cfg;
    // 4. The estimate speed by distance and region.
    const scposn_type& a = req->start_goal.posn;
    const scposn_type& b = req->dest_goal.posn;
    // The sum of the latitudes is formed in 64 bits, as two large 32-bit values could overflow.
    const MDB_q31_type cosine =
        mdb_fxd_cos_s32(static_cast<std::int32_t>((std::int64_t{a.lat} + b.lat) / 2));
    // Unsigned subtraction wraps, where a signed one could overflow: from longitude 2147483647 to
    // -2147483648 the difference is 1.
    const std::uint32_t d = mdb_seglen(static_cast<std::int32_t>(static_cast<std::uint32_t>(b.lon) -
                                                                 static_cast<std::uint32_t>(a.lon)),
                                       static_cast<std::int32_t>(static_cast<std::uint32_t>(b.lat) -
                                                                 static_cast<std::uint32_t>(a.lat)),
                                       cosine) /
                            107;
    // Judged on the prohibitions as they stand before the steps below lift any. The first case
    // takes precedence over tolls.
    const bool case_a = cfg->vehicle == kCalcPedestrian || cfg->vehicle == kCalcBicycle ||
                        CalcProhibited(cfg, 3) || CalcProhibited(cfg, 2);
    const bool case_b = !case_a && cfg->toll_factor == 255;
    if (req->dist_tuning != 0 && cfg->calc_mode == 1 && cfg->heur_speed >= 8 && (case_a || case_b))
    {
        struct Row_t
        {
            std::uint32_t base, lo, hi, m;
        };
        const std::uint8_t region = rte_get_region_from_position(&req->start_info.posn);
        static constexpr Row_t kA[4] = {{27, 500000, 1000000, 3},
                                        {25, 250000, 900000, 6},
                                        {27, 500000, 1000000, 3},
                                        {27, 1000000, 3000000, 3}};
        static constexpr Row_t kB[2] = {{27, 600000, 2000000, 7}, {27, 1000000, 3000000, 3}};
        // Regions above 3 share the last row of the first table. In the second, region 1 has its
        // own row and all others use the other.
        const Row_t& r = case_a ? kA[std::min<std::uint8_t>(region, 3)] : kB[region == 1 ? 0 : 1];
        // The speed is base up to lo, falls linearly, and stays at base - m from hi on. In region
        // 1 of the first table, 575000 lies halfway between 250000 and 900000, so 25 loses 3 and
        // becomes 22.
        std::uint32_t h = r.base;
        if (d >= r.hi)
            h -= r.m;
        else if (d > r.lo)
            h -= static_cast<std::uint32_t>(std::uint64_t{r.m} * (d - r.lo) / (r.hi - r.lo));
        cfg->heur_speed = static_cast<std::uint8_t>(h);
    }
    // 5. Road-class preferences of one common value become neutral.
    std::int32_t common = -1;
    // Prohibited classes take no part in the comparison and keep their 255: 3, 3, 255, 3 becomes
    // 0, 0, 255, 0, while 3, 2, 255, 3 stays. If every class is prohibited there is no common
    // value, and all become 0.
    bool one = true;
    for (const std::uint8_t p : cfg->road_class_pref)
        if (p != 255)
        {
            one = one && (common < 0 || common == p);
            common = p;
        }
    if (one)
        for (std::uint8_t& p : cfg->road_class_pref)
            p = common < 0 ? 0 : p == 255 ? 255 : 0;
    // 6. A prohibited major class both ends lie on is allowed.
    const std::uint8_t ks = CalcEndCategory(&req->start_goal, &req->start_nod_wa);
    const std::uint8_t kd = CalcEndCategory(&req->dest_goal, &req->goal_nod_wa);
    // Has to follow the step above. With 3, 3, 3, 255 and both ends in category 3 the result is
    // all 0; lifting first would give 3, 3, 3, 0, which no longer has one common value.
    if (ks >= 2 && kd >= 2)
        for (const std::uint8_t k : {ks, kd})
            if (cfg->road_class_pref[k] == 255)
                cfg->road_class_pref[k] = 0;
    // 7. Unpaved roads.
    if (cfg->unpaved_factor >= 2)
        cfg->unpaved_factor = cfg->unpaved_prohibit != 0 ? 255 : 20;
}

int rte_calc_attempts(MDB_rte_srch_wa_type* req, RTE_calc_attempts_type* a, MDB_rte_type** route)
{
    MDB_rte_cfg_type* cfg = req->cfg;
    const std::uint8_t l0 = a->level_ceiling;
    // Cap drops below the ceiling just for the detour retry, and floor rises when an attempt runs
    // out of memory.
    std::uint8_t floor = 0, cap = l0;
    std::uint32_t tuning = 0;
    bool raised = false;
    bool use_base = a->search_without_base == 0;
    for (;;)
    {
        MDB_work_area_tag_type* base = use_base ? a->map_wa : nullptr;
        const int st =
            CalcAttempt(req, a, floor, cap, &req->start_nod_wa, &req->start_goal, &req->goal_nod_wa,
                        &req->dest_goal, base, a->memory, a->memory_size);
        if (raised && cfg->max_level == l0)
            cfg->solutions_raised = 0;
        const bool class_rule = cfg->vehicle == kCalcPedestrian || cfg->vehicle == kCalcBicycle ||
                                CalcProhibited(cfg, 3) || CalcProhibited(cfg, 2);
        // Nothing found: without the base map, first a lower estimate speed once, then the base
        // map is added; after that wishes are relaxed one by one. With a distance set, neither
        // happens and CalcFallback answers that there is no route.
        if (st == MDB_STATUS_NOTHING)
        {
            if (!use_base && a->map_wa != nullptr && cfg->max_distance == kCalcNone)
            {
                // The counter is shared with the out-of-memory branch, so this retry is skipped
                // once that branch has lowered the speed.
                if (req->dist_tuning != 0 && cfg->calc_mode == 1 && tuning == 0)
                {
                    tuning = 1;
                    if (cfg->heur_speed >= 4)
                        cfg->heur_speed = static_cast<std::uint8_t>(cfg->heur_speed - 3);
                    continue;
                }
                if (a->jump_block != 0)
                    return CalcFallback(req, a, route);
                use_base = true;
                continue;
            }
            if (cfg->max_distance == kCalcNone && relax_avoids(req))
                continue;
            return CalcFallback(req, a, route);
        }
        if (st == MDB_STATUS_SUCCESS)
        {
            MDB_rte_type* r = CalcRouteAt(a->memory);
            // Summed in 64 bits so that the total cannot wrap before it is compared with the
            // limit.
            const std::uint64_t used = std::uint64_t{req->stats.clist_bytes} +
                                       req->stats.olist_bytes + req->stats.table_bytes;
            const std::uint64_t limit = std::min<std::uint64_t>(
                a->memory_size / 2, CalcProhibited(cfg, 3) ? 700000 : 400000);
            // A first route of suspicious length is searched again on level 0, provided the first
            // search was cheap. With ends 20000 apart the retry starts above 50000. The new search
            // reuses the memory, so the first route is lost, and the second is accepted whatever
            // its length.
            if (req->attempts == 1 && req->stats.gap_searches == 0 && used < limit &&
                req->stats.max_level_used > 0 && cfg->no_detour_retry == 0 &&
                std::uint64_t{r->length} > 2ull * a->distance + 10000)
            {
                floor = cap = 0;
                if (cfg->heur_speed >= 5)
                    cfg->heur_speed = static_cast<std::uint8_t>(cfg->heur_speed - 4);
                continue;
            }
            *route = r;
            return MDB_STATUS_SUCCESS;
        }
        if (st == MDB_STATUS_LIMIT)
        {
            // The number of solutions is raised once per calculation, by about half: 5 becomes 5 +
            // 3 = 8, and 255 is the most the field takes.
            if ((cfg->vehicle == kCalcPedestrian || cfg->vehicle == kCalcBicycle) && !raised &&
                cfg->solutions_raised == 0)
            {
                cfg->solutions_raised = 1;
                cfg->max_solutions = static_cast<std::uint8_t>(
                    std::min(255, cfg->max_solutions + (cfg->max_solutions + 1) / 2));
                raised = true;
                continue;
            }
            if (cfg->strict_mode != 0 && cfg->use_partitions != 0)
            {
                cfg->use_partitions = 0;
                continue;
            }
            // Up to four retries with a lower speed. From 27 it goes to 25, 23, 21 and then 16;
            // under the class rule each step takes 5, giving 22, 17, 12 and 7.
            if (req->dist_tuning != 0 && cfg->calc_mode == 1 && tuning <= 3)
            {
                ++tuning;
                if (tuning == 4 || class_rule)
                {
                    if (cfg->heur_speed >= 6)
                        cfg->heur_speed = static_cast<std::uint8_t>(cfg->heur_speed - 5);
                }
                else if (cfg->heur_speed >= 3)
                    cfg->heur_speed = static_cast<std::uint8_t>(cfg->heur_speed - 2);
                continue;
            }
            // Climbs one level above the one that failed, until the ceiling is reached. After a
            // detour retry on level 0, floor and cap both become 1, then 2, and so on.
            if (cfg->max_level < l0)
            {
                floor = static_cast<std::uint8_t>(cfg->max_level + 1);
                cap = std::max(cap, floor);
                continue;
            }
            if (relax_avoids(req))
            {
                if (cfg->toll_factor == 255 && (req->relax_flags[0] & 0x10) != 0)
                    cfg->toll_factor = 0;
                continue;
            }
            // The base map comes last here, after the relaxations, whereas the branch for nothing
            // found adds it before them.
            if (!use_base && a->map_wa != nullptr && a->jump_block == 0)
            {
                use_base = true;
                continue;
            }
            return MDB_STATUS_NO_MEMORY;
        }
        // Any other status, such as a cancel, ends the loop without a retry.
        return st;
    }
}

std::uint32_t MDB_calc_route(MDB_rte_srch_wa_type* req)
{
    MDB_rte_cfg_type* cfg = req->cfg;
    if (cfg == nullptr)
        return MDB_STATUS_FAILURE;
    // 1. Preparation.
    RTE_calc_attempts_type a{};
    a.level_ceiling = cfg->max_level;
    // 0 and 1 stay; everything from 2 up becomes 255, the value all later toll tests look for.
    // This has to come before the set-up and the attempts.
    if (cfg->toll_factor >= 2)
        cfg->toll_factor = 255;
    // Taken before any search can add fees; CalcAttempt returns to this state each time.
    if (req->money_wa != nullptr)
    {
        a.money_total = req->money_wa->total;
        req->money_wa->base_count = req->money_wa->count;
    }
    MDB_rte_map_info_type base_info{};
    MDB_work_area_tag_type* map_wa = nullptr;
    std::uint8_t base_open = 0, without_base = 1, jump = 0;
    int status = mdb_init_route_search(req, &base_info, &map_wa, &base_open, &without_base, &jump,
                                       nullptr, nullptr);
    MDB_rte_type* route = nullptr;
    if (status == MDB_STATUS_SUCCESS)
    {
        a.map_wa = base_open != 0 ? map_wa : nullptr;
        a.base_info = base_open != 0 ? &base_info : nullptr;
        a.search_without_base = without_base;
        a.jump_block = jump != 0 && cfg->use_bmap_jumps != 0 ? 1 : 0;
        auto* memory = static_cast<std::uint8_t*>(req->buffer);
        std::uint32_t size = req->buffer_size;
        // The base map's work area lies in the caller's buffer and stays open during the search,
        // so search memory begins just behind it.
        if (a.map_wa != nullptr)
        {
            const auto skip =
                static_cast<std::uint32_t>(reinterpret_cast<std::uint8_t*>(map_wa + 1) - memory);
            memory += skip;
            size -= skip;
        }
        a.memory = memory;
        a.memory_size = size;
        const scposn_type& p = req->start_goal.posn;
        const scposn_type& q = req->dest_goal.posn;
        a.distance = mdb_seglen(static_cast<std::int32_t>(static_cast<std::uint32_t>(q.lon) -
                                                          static_cast<std::uint32_t>(p.lon)),
                                static_cast<std::int32_t>(static_cast<std::uint32_t>(q.lat) -
                                                          static_cast<std::uint32_t>(p.lat)),
                                mdb_fxd_cos_s32(
                                    static_cast<std::int32_t>((std::int64_t{p.lat} + q.lat) / 2))) /
                     107;
        rte_calc_prepare(req);
        // Cleared once for the whole calculation, not between attempts.
        req->stats = MDB_rte_stats_type{};
        status = rte_calc_attempts(req, &a, &route);
    }
    // 5. Finishing.
    if (status == MDB_STATUS_SUCCESS && route != nullptr)
    {
        req->route = route;
        req->route_size = static_cast<std::uint32_t>(MDB_rte_size(route));
        // Nodes are logged from the finished route alone, and the first nonzero answer of the
        // writer ends the loop.
        if (cfg->log_detail != 0 && cfg->log_nodes != 0)
            for (std::uint32_t i = 0; i < route->node_count; ++i)
            {
                std::uint8_t n[gcMdbRteNodeSize];
                mdb_rte_log_node(&route->nodes[i], n);
                if (CalcLog(req, kCalcLogNode, n, gcMdbRteNodeSize) != 0)
                    break;
            }
    }
    (void)MDB_close_rte_nod_work_area(&req->start_nod_wa);
    (void)MDB_close_rte_nod_work_area(&req->goal_nod_wa);
    // Closing comes before the route is moved, since the move writes to the front of the buffer,
    // where this work area lies. It is done on failure as well.
    if (map_wa != nullptr)
    {
        (void)MDB_close(map_wa);
        MDB_destroy_work_area(map_wa);
    }
    if (status == MDB_STATUS_SUCCESS && route != nullptr)
    {
        // Source and target can overlap, as both lie in the one buffer. The request's pointer set
        // earlier refers to the old place and is replaced.
        MDB_rte_type* at = CalcRouteAt(req->buffer);
        mdb_move_rte(at, route);
        req->route = at;
        MDB_rte_monetary_cost_wa_t* m = req->money_wa;
        // Sorts when the search added fees, and then the whole list, earlier entries included, so
        // that the ids are in order throughout.
        if (m != nullptr && m->count > m->base_count && m->items != nullptr)
            std::qsort(m->items, m->count, sizeof *m->items, cmp_entry_ids);
    }
    return static_cast<std::uint32_t>(status);
}
