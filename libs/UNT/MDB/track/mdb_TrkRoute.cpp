// The track conversion's driver: the set-up of the buffer, the scan for the start of a matched
// section, the off-road runs between sections and the finished route at the buffer's start.

#include "UNT/MDB/track/mdb_TrkRoute.h"

#include "UNT/MDB/core/mdb_FlatDistance.h"
#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/core/mdb_Math.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/graph/mdb_RteNod.h"
#include "UNT/MDB/route/mdb_RteCalc.h"
#include "UNT/MDB/route/mdb_RteDriver.h"
#include "UNT/MDB/route/mdb_RteRestrSpeed.h"
#include "UNT/MDB/tile/mdb_NearestSeg.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"
#include "UNT/MDB/tile/mdb_PntInPolygon.h"
#include "UNT/MDB/track/mdb_TrkAlts.h"
#include "UNT/MDB/track/mdb_TrkPath.h"

#include <cstring>
#include <utility>

namespace
{

constexpr std::uint32_t kTrkCountMask = 0x7FFFFFFF;
constexpr std::uint32_t kTrkNone = 0xFFFFFFFF;
// The internal "nothing found" status.
constexpr std::uint32_t kTrkNothing = 3;
// Marks in the low bits of a latitude.
constexpr std::int32_t kTrkMarkRun = 4;
constexpr std::int32_t kTrkMarkStart = 8;
constexpr std::int32_t kTrkMarkRunEnd = 16;
constexpr std::uint32_t kTrkRoutingGraph = 1u << 14;
// Skipping a target: near a junction on a short pair, or on a ramp or roundabout.
constexpr std::uint32_t kTrkSkipPair = 2142;
constexpr std::uint32_t kTrkSkipNode = 383;
// Gaps that switch sparse_mode on, and that lift the skipping for the next step.
constexpr std::uint32_t kTrkSparseGap = 5350;
constexpr std::uint32_t kTrkLongGap = 200000;
// A start record this near an end node hands its direction to the leg search.
constexpr std::uint32_t kTrkStartNearNode = 127;
// Sections shorter than this are checked for U-turn runs; tiny turns are shorter than 10 m.
constexpr std::uint32_t kTrkShortSection = 20;
constexpr std::uint32_t kTrkTinyTurn = 10;
constexpr std::uint8_t kTrkTurnMask = 31;
constexpr std::uint8_t kTrkUTurn = 4;

std::uint8_t* TrkAlign(std::uint8_t* p)
{
    return p + (8 - reinterpret_cast<std::uintptr_t>(p) % 8) % 8;
}

// Equal but for the low eight bits of each coordinate.
bool TrkSamePosition(const scposn_type& a, const scposn_type& b)
{
    return ((a.lat ^ b.lat) & ~0xFF) == 0 && ((a.lon ^ b.lon) & ~0xFF) == 0;
}

std::int32_t TrkMid(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>((std::int64_t{a} + b) / 2);
}

std::uint8_t TrkKind(const MDB_rte_node_id_type& n)
{
    return n.spare_a & kTrkTurnMask;
}

// The state of one conversion kept in the caller's frame.
struct TrkConversion
{
    MDB_rte_srch_wa_type* req;
    trk_wa_t* wa;
    const scposn_type* points;
    std::uint32_t count;
    std::uint32_t scale;
    std::uint32_t status;
    // The pending off-road run.
    std::uint32_t run_first, run_last;
    // The coordinate mask of the following.
    std::uint32_t mask;
    // The map record last fetched for a leg's ends.
    MDB_rte_map_info_type leg_map;
    // Where the route's first kept section joins the roads and its last one leaves them.
    bool on_road;
    MDB_rte_goal_type joins, leaves;
};

scposn_type TrkMasked(const TrkConversion& c, const scposn_type& p)
{
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(p.lat) & c.mask),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(p.lon) & c.mask)};
}

bool TrkSameMasked(const TrkConversion& c, std::uint32_t a, std::uint32_t b)
{
    return TrkMasked(c, c.points[a]) == TrkMasked(c, c.points[b]);
}

scposn_type TrkMaskedMid(const TrkConversion& c, std::uint32_t a, std::uint32_t b)
{
    const scposn_type x = TrkMasked(c, c.points[a]), y = TrkMasked(c, c.points[b]);
    return {TrkMid(x.lat, y.lat), TrkMid(x.lon, y.lon)};
}

// The progress callback's answer as the new status (the status kept without a callback).
void TrkProgress(TrkConversion& c, std::uint32_t index)
{
    if (c.req->progress_cb == nullptr)
        return;
    const auto percent = static_cast<std::uint8_t>(std::uint64_t{index} * c.scale / c.count);
    c.status = c.req->progress_cb(7, nullptr, nullptr, percent, c.req->progress_ctx) == 0 ? 1 : 0;
}

// The map with the id open in the map work area (found in the map list unless it is the map
// last fetched): 0, 3 when no routable map has that id, or the failing open's status.
int TrkOpenMap(TrkConversion& c, std::uint32_t map_id)
{
    MDB_rte_srch_wa_type* req = c.req;
    if (c.leg_map.info.map_id != map_id)
    {
        const MDB_bbox_type world{0x40000000, 0x7FFFFFFF, -0x40000000,
                                  static_cast<std::int32_t>(0x80000000u)};
        bool found = false;
        MDB_rte_map_info_type m{};
        for (std::uint8_t first = 1;
             !found &&
             req->route_maps_cb(first, &m, &world, &world, req->cfg, req->route_maps_ctx) == 0;
             first = 0)
            found = m.info.map_id == map_id && (m.info.flags & kTrkRoutingGraph) != 0;
        if (!found)
            return static_cast<int>(kTrkNothing);
        c.leg_map = m;
    }
    MDB_work_area_tag_type* ma = c.wa->map_area;
    if (ma->id.map_id == map_id && MDB_fopen_chk(ma->tre.tre_file))
        return 0;
    if (ma->id.map_id != 0)
        (void)MDB_close(ma);
    return MDB_open(ma, c.leg_map.name, nullptr, c.leg_map.user_hndl);
}

// The routing graph of the map in a route-node work area, opened unless it holds it.
int TrkOpenGraph(TrkConversion& c, std::uint32_t map_id, MDB_rte_nod_wa_type* nod)
{
    // The section's end closes the work areas but leaves their map ids.
    if (nod->map_id == map_id && map_id != 0 && MDB_fopen_chk(nod->nod.nod_file))
        return 0;
    (void)MDB_close_rte_nod_work_area(nod);
    if (const int st = TrkOpenMap(c, map_id); st != 0)
        return st;
    return MDB_open_rte_nod_work_area(c.wa->map_area, nod, true, false);
}

// The leg configuration: the engine's defaults for a short leg between two track positions.
void TrkLegConfig(const TrkConversion& c, const scposn_type* from, const scposn_type* to,
                  MDB_rte_cfg_type* cfg)
{
    MDB_init_route_config(cfg);
    if (c.req->cfg != nullptr)
    {
        cfg->vehicle = c.req->cfg->vehicle;
        std::memcpy(cfg->user_speed, c.req->cfg->user_speed, sizeof cfg->user_speed);
    }
    cfg->track_limit = 20;
    cfg->max_distance = 4 * c.req->start_info.radius;
    cfg->track_first = from;
    cfg->track_last = to;
    cfg->quiet_progress = 1;
    const MDB_rte_goal_type& s = c.req->start_goal;
    if (s.dist1 <= kTrkStartNearNode && s.dist1 < s.dist2)
        cfg->host_option_ptr = &s.brg1;
    else if (s.dist2 <= kTrkStartNearNode && s.dist2 < s.dist1)
        cfg->host_option_ptr = &s.brg2;
}

// Whether the sparse mode's leg searches check the turn restrictions at their ends: not for
// vehicle kinds 4 and 5.
bool TrkChecksRestrictions(const TrkConversion& c)
{
    const std::uint8_t vehicle = c.req->cfg != nullptr ? c.req->cfg->vehicle : 0;
    return vehicle != 4 && vehicle != 5;
}

// One section's following: the heads, the free node space and the step state.
struct TrkSection
{
    std::uint8_t* fp;
    std::uint32_t fb;
    // The top of the free space, where leg routes are parked.
    std::uint8_t* top;
    trk_path_head_t* old_set;
    trk_path_head_t* new_set;
    std::uint32_t old_mask, new_mask;
    std::uint32_t u;
    // The last used point of the last completed step.
    std::uint32_t u_done;
    bool long_gap;
    bool sparse_switched;
};

// The candidates at a target of the following: the remembered coverage map alone while the
// track point lies in its polygon, else every map.
int TrkTargetCandidates(TrkConversion& c, TrkSection& s, const scposn_type& target, std::uint32_t p,
                        std::uint8_t direction)
{
    trk_wa_t* wa = c.wa;
    wa->alt_cnt = 0;
    if (wa->cov_rec->count != 0)
    {
        MDB_posn_list_type poly{wa->cov_rec->points, wa->cov_rec->count, wa->cov_rec->count};
        if (MDB_pnt_in_polygon(&poly, wa->cov_rec->box, &c.points[p]) != 0)
        {
            wa->srch_start = MDB_rte_start_info_type{};
            wa->srch_start.posn = target;
            wa->srch_start.radius = c.req->start_info.radius;
            wa->srch_start.guidance = kTrkNone;
            wa->srch_start.cfg = c.req->cfg;
            const int st = find_nrst_node_segs(wa, &wa->cov_map, 0, 0, 0);
            if (st != 0 || wa->alt_cnt != 0)
                return st;
        }
    }
    return find_nrst_road_alternatives(wa, &target, s.fp, s.fb, direction, 0);
}

// Whether a target is passed over: a candidate on a ramp or roundabout, or near a junction on
// a short pair.
bool TrkSkipTarget(const trk_wa_t* wa, std::uint32_t pair_length)
{
    for (std::uint32_t k = 0; k < wa->alt_cnt; ++k)
    {
        const MDB_rte_goal_type& g = wa->alts[k].goal;
        if (g.road_type == 8 || g.road_type == 9 || g.road_type == 12)
            return true;
        if (pair_length <= kTrkSkipPair && ((g.node1 != kTrkNone && g.dist1 <= kTrkSkipNode) ||
                                            (g.node2 != kTrkNone && g.dist2 <= kTrkSkipNode)))
            return true;
    }
    return false;
}

// The legs from old head h to every candidate; the status of the last failing call.
int TrkLegs(TrkConversion& c, TrkSection& s, std::uint32_t h, const scposn_type* corridor_to,
            const scposn_type* marked)
{
    trk_wa_t* wa = c.wa;
    MDB_rte_srch_wa_type* req = c.req;
    trk_path_head_t& old = s.old_set[h];
    req->start_goal = old.end_goal;
    old.pending = 1;
    int st = TrkOpenGraph(c, old.end_goal.map_id, &req->start_nod_wa);
    if (st != 0)
        return st;
    const std::int32_t cos_lat = mdb_fxd_cos_s32(old.end_goal.posn.lat);
    for (std::uint32_t k = 0; k < wa->alt_cnt; ++k)
    {
        const trk_alt_t alt = wa->alts[k];
        st = TrkOpenGraph(c, alt.goal.map_id, &req->goal_nod_wa);
        if (st == static_cast<int>(kTrkNothing))
            continue;
        if (st != 0)
            return st;
        // The start record may have moved the map area; the start graph keeps its own files.
        MDB_rte_cfg_type cfg{};
        TrkLegConfig(c, &c.points[s.u_done], corridor_to, &cfg);
        req->dest_goal = alt.goal;
        if (wa->sparse_mode != 0 && TrkChecksRestrictions(c))
        {
            wa->srch_start = MDB_rte_start_info_type{};
            wa->srch_start.posn = c.points[s.u_done];
            wa->srch_start.radius = req->start_info.radius;
            wa->srch_start.guidance = kTrkNone;
            wa->srch_start.cfg = req->cfg;
            if (req->dest_goal.node1 != kTrkNone && req->dest_goal.node2 != kTrkNone)
                st = RTE_check_goal_restrictions(&req->goal_nod_wa, &req->dest_goal,
                                                 &wa->srch_start);
            if (st == 0 && k == 0 && req->start_goal.node1 != kTrkNone &&
                req->start_goal.node2 != kTrkNone)
                st = RTE_check_goal_restrictions(&req->start_nod_wa, &req->start_goal,
                                                 &wa->srch_start);
            // A failed check is a failed leg.
            if (st == 2 || st == static_cast<int>(kTrkNothing))
                continue;
            if (st != 0)
                return st;
        }
        for (;;)
        {
            st = MDB_find_route(&req->start_nod_wa, &req->start_goal, &req->goal_nod_wa,
                                &req->dest_goal, nullptr, s.fp, s.fb, &cfg, &req->stats,
                                req->find_maps_cb, req->find_maps_ctx, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, 0, nullptr, nullptr, nullptr);
            if (st == 0)
            {
                auto* leg = reinterpret_cast<MDB_rte_type*>(s.fp);
                const std::uint64_t size = MDB_rte_size(leg);
                std::uint8_t* parked =
                    s.fp + ((static_cast<std::uint64_t>(s.fb) - size) & ~std::uint64_t{7});
                if (size > s.fb)
                    st = 2;
                else
                {
                    mdb_move_rte(parked, leg);
                    leg = reinterpret_cast<MDB_rte_type*>(parked);
                    std::uint32_t room = static_cast<std::uint32_t>(parked - s.fp);
                    const std::uint64_t cost =
                        std::uint64_t{old.cost} + leg->length + alt.goal.dist / gcTrkUnitsPerMetre;
                    trk_path_head_t& nh = s.new_set[k];
                    const bool held = (s.new_mask >> k & 1) != 0;
                    if (!held || cost < nh.cost)
                    {
                        if (held && delete_path(wa, &nh) != 0)
                            st = 1;
                        nh.end_goal = alt.goal;
                        nh.map_code = alt.map_code;
                        nh.map_num = alt.map_num;
                        nh.cost = cost > 0xFFFFFFFE ? 0xFFFFFFFE : static_cast<std::uint32_t>(cost);
                        nh.pending = 0;
                        nh.newest = old.newest;
                        nh.first_goal = old.first_goal;
                        s.new_mask |= 1u << k;
                        if (st == 0)
                            st = create_new_path(wa, &s.fp, &room, &nh, leg, cos_lat, marked);
                        if (st == 0)
                            old.pending = 0;
                        else
                        {
                            // A path left half built is given up with its head.
                            (void)delete_path(wa, &nh);
                            s.new_mask &= ~(1u << k);
                        }
                    }
                    s.fb = static_cast<std::uint32_t>(s.top - s.fp);
                }
            }
            if (st == 2 && wa->free_cnt != 0)
            {
                if (defrag_paths(wa, &s.fp, &s.fb, s.old_set, s.old_mask, s.new_set, s.new_mask) !=
                    0)
                    return 1;
                continue;
            }
            break;
        }
        if (st == 2 || st == static_cast<int>(kTrkNothing))
            continue;
        if (st != 0)
            return st;
    }
    return 0;
}

// The look-ahead from u: the track points that stay on the link of the new head that fits
// best pass without route searches. u moves to the point before the first that leaves the
// link, turns, is marked or has at most one point after it; the length passed comes back in
// *length. The link's pieces are read once into the free space (those that do not fit are
// left out). 0 or a failing engine call's status.
int TrkLookAhead(TrkConversion& c, TrkSection& s, std::uint32_t* length)
{
    *length = 0;
    trk_wa_t* wa = c.wa;
    const std::uint32_t u = s.u;
    if (u + 1 >= c.count)
        return 0;
    const std::uint8_t d = trk_direction(c.points[u], c.points[u + 1]);
    const trk_path_head_t* best = nullptr;
    std::uint64_t best_sum = 0;
    for (std::uint32_t k = 0; k < gcTrkHeads; ++k)
    {
        if ((s.new_mask >> k & 1) == 0)
            continue;
        const trk_path_head_t& h = s.new_set[k];
        const std::uint8_t a = trk_fold_angle(d, h.end_goal.brg1);
        const std::uint8_t b = trk_fold_angle(d, h.end_goal.brg2);
        const std::uint64_t sum = std::uint64_t{h.cost} + (a < b ? a : b);
        if (best == nullptr || sum < best_sum)
        {
            best = &h;
            best_sum = sum;
        }
    }
    if (best == nullptr)
        return 0;
    if (const int st = TrkOpenMap(c, best->end_goal.map_id); st != 0)
        return st == static_cast<int>(kTrkNothing) ? 0 : st;
    MDB_work_area_tag_type* ma = wa->map_area;
    (void)MDB_set_rsltn(ma, 24, 0);
    MDB_ulnk_hdr_type hdr{};
    hdr.link_id = best->end_goal.link_id;
    if (const int st = MDB_get_lnk_hdr(ma, &hdr, 0); st != 0)
        return st;
    // The pieces: a count then its points, one behind the other.
    std::uint8_t* at = s.fp;
    std::uint8_t* const room_end = s.top;
    std::uint32_t pieces = 0;
    for (std::uint16_t index = 0;; ++index)
    {
        const int st =
            MDB_get_line_from_lnk_feat_ndx(ma, &hdr, index, wa->line_buf, gcTrkLinePoints);
        if (st == static_cast<int>(kTrkNothing))
            break;
        if (st != 0)
            return st;
        const MDB_posn_list_type& pts = wa->line_buf->ual.points;
        const std::size_t bytes = 8 + std::size_t{pts.count} * sizeof(scposn_type);
        if (static_cast<std::size_t>(room_end - at) < bytes || pts.count < 2)
            continue;
        std::memcpy(at, &pts.count, sizeof pts.count);
        std::memcpy(at + 8, pts.items, std::size_t{pts.count} * sizeof(scposn_type));
        at += bytes;
        ++pieces;
    }
    const std::int32_t units =
        static_cast<std::int32_t>(c.req->start_info.radius * gcTrkUnitsPerMetre);
    const auto on_link = [&](const scposn_type& p)
    {
        const MDB_q31_type cosine = mdb_fxd_cos_s32(p.lat);
        std::uint8_t* piece = s.fp;
        for (std::uint32_t k = 0; k < pieces; ++k)
        {
            std::uint32_t n = 0;
            std::memcpy(&n, piece, sizeof n);
            MDB_uline_type view{};
            view.ual.points.items = reinterpret_cast<scposn_type*>(piece + 8);
            view.ual.points.count = view.ual.points.capacity = n;
            MDB_nrst_linfo_type rec{};
            if (MDB_get_nrst_linfo(&p, cosine == 0 ? 1 : cosine, nullptr, &view, &rec) != 0 &&
                rec.dist <= static_cast<std::uint32_t>(units) && rec.end_code == gcMdbEndInside)
                return true;
            piece += 8 + std::size_t{n} * sizeof(scposn_type);
        }
        return false;
    };
    // The next point after q that differs from it (masked), or count.
    const auto next_of = [&c](std::uint32_t q)
    {
        std::uint32_t n = q + 1;
        while (n < c.count && TrkSameMasked(c, n, q))
            ++n;
        return n;
    };
    std::uint32_t prev = u, q = next_of(u);
    std::uint64_t passed = 0;
    while (q < c.count)
    {
        const std::uint32_t next = next_of(q);
        if ((c.points[q].lat & kTrkMarkRun) != 0 || next >= c.count || next_of(next) >= c.count)
            break;
        const std::uint8_t in = trk_direction(c.points[prev], c.points[q]);
        const std::uint8_t out = trk_direction(c.points[q], c.points[next]);
        const auto turn = static_cast<std::uint8_t>(out - in);
        if ((turn >= 16 && turn <= 240) || !on_link(c.points[q]))
            break;
        std::int32_t cosine = mdb_fxd_cos_s32(c.points[q].lat);
        passed += mdb_flat_seglen(c.points[q], c.points[next], cosine == 0 ? 1 : cosine);
        prev = q;
        q = next;
    }
    s.u = q - 1;
    *length = passed > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<std::uint32_t>(passed);
    return 0;
}

// One matched section from the candidates in alts, started at the pair (first, first + 1):
// its following, its path written, checked and cleaned. The last used point.
std::uint32_t TrkFollow(TrkConversion& c, std::uint32_t first)
{
    trk_wa_t* wa = c.wa;
    MDB_rte_srch_wa_type* req = c.req;
    TrkSection s{};
    s.fp = wa->route_end;
    s.fb = wa->free_bytes;
    s.top = s.fp + s.fb;
    s.old_set = wa->heads[0];
    s.new_set = wa->heads[1];
    s.u = s.u_done = first;
    const std::uint32_t k0 = wa->route->node_count;
    for (std::uint32_t k = 0; k < gcTrkHeads; ++k)
        s.old_set[k] = s.new_set[k] = trk_path_head_t{};
    for (std::uint32_t k = 0; k < wa->alt_cnt; ++k)
    {
        trk_path_head_t& h = s.old_set[k];
        h.end_goal = h.first_goal = wa->alts[k].goal;
        h.map_code = wa->alts[k].map_code;
        h.map_num = wa->alts[k].map_num;
        h.cost = wa->alts[k].goal.dist / gcTrkUnitsPerMetre;
        s.old_mask |= 1u << k;
    }
    for (;;)
    {
        std::uint32_t p = s.u + 1;
        if (p >= c.count)
            break;
        while (p + 1 < c.count && c.points[p + 1] == c.points[p])
        {
            ++p;
            ++s.u;
        }
        scposn_type target{};
        std::uint8_t direction = 0;
        std::uint32_t pair_length = 0, run = 0;
        const scposn_type* marked = nullptr;
        const auto cosine = [&c](std::uint32_t i)
        {
            const std::int32_t v = mdb_fxd_cos_s32(c.points[i].lat);
            return v == 0 ? 1 : v;
        };
        if (p + 1 >= c.count)
        {
            target = TrkMasked(c, c.points[p]);
            direction = trk_direction(c.points[s.u], c.points[p]);
        }
        else if ((c.points[p].lat & kTrkMarkRun) != 0 && p + 2 < c.count)
        {
            marked = &c.points[p + 1];
            if (p + 3 >= c.count)
            {
                target = TrkMasked(c, c.points[p]);
                direction = trk_direction(c.points[s.u], c.points[p]);
            }
            else
            {
                if ((c.points[p + 2].lat & kTrkMarkStart) != 0)
                {
                    const std::uint32_t e = TrkSameMasked(c, p + 2, p + 3) ? 1 : 0;
                    if (p >= 1 + e && TrkSameMasked(c, p + 3 + e, p - 1 - e) && p + 3 + e < c.count)
                        run = 2;
                    else
                    {
                        run = 3;
                        while (p + run < c.count && (c.points[p + run].lat & kTrkMarkRunEnd) == 0)
                            ++run;
                    }
                }
                if (p + run >= c.count)
                {
                    c.status = 1;
                    break;
                }
                target = TrkMaskedMid(c, p, p + run);
                direction = trk_direction(c.points[p], c.points[p + run]);
                pair_length = mdb_flat_seglen(c.points[p], c.points[p + run], cosine(p));
            }
        }
        else
        {
            target = TrkMaskedMid(c, p, p + 1);
            direction = trk_direction(c.points[p], c.points[p + 1]);
            pair_length = mdb_flat_seglen(c.points[p], c.points[p + 1], cosine(p));
        }
        const int found = TrkTargetCandidates(c, s, target, p, direction);
        if (found != 0 && found != static_cast<int>(kTrkNothing))
        {
            // With a progress callback a failed search ends only the section.
            if (req->progress_cb == nullptr)
                c.status = static_cast<std::uint32_t>(found);
            break;
        }
        if (wa->alt_cnt == 0)
            break;
        if ((wa->sparse_mode == 0 || s.sparse_switched) && !s.long_gap &&
            TrkSkipTarget(wa, pair_length))
        {
            s.u = p;
            continue;
        }
        if (s.sparse_switched)
        {
            wa->sparse_mode = 0;
            s.sparse_switched = false;
        }
        const std::uint32_t after = p + run + 1 < c.count ? p + run + 1 : p + run;
        int st = 0;
        for (std::uint32_t h = 0; h < gcTrkHeads; ++h)
        {
            if ((s.old_mask >> h & 1) == 0)
                continue;
            st = TrkLegs(c, s, h, &c.points[after], marked);
            if (req->progress_cb != nullptr)
            {
                c.status = 0;
                TrkProgress(c, s.u);
                st = static_cast<int>(c.status);
            }
            if (st != 0 && (req->progress_cb == nullptr || st == 1))
                break;
        }
        if (st == 2 || st == static_cast<int>(kTrkNothing) || s.new_mask == 0)
            break;
        if (st != 0)
        {
            c.status = static_cast<std::uint32_t>(st);
            break;
        }
        for (std::uint32_t h = 0; h < gcTrkHeads; ++h)
            if ((s.old_mask >> h & 1) != 0 && s.old_set[h].pending != 0 &&
                delete_path(wa, &s.old_set[h]) != 0)
                c.status = 1;
        if (c.status == 0 && wa->fresh_cnt < 2 * wa->free_cnt &&
            defrag_paths(wa, &s.fp, &s.fb, s.old_set, 0, s.new_set, s.new_mask) != 0)
            c.status = 1;
        if (c.status != 0)
            break;
        s.u = p + run;
        std::uint32_t ahead = 0;
        if (const int la = TrkLookAhead(c, s, &ahead); la != 0)
        {
            // The look-ahead is dropped; without a progress callback the failure ends it all.
            s.u = p + run;
            ahead = 0;
            if (req->progress_cb == nullptr)
            {
                c.status = static_cast<std::uint32_t>(la);
                break;
            }
        }
        s.u_done = s.u;
        const std::uint64_t gap = std::uint64_t{pair_length} + ahead;
        if (wa->sparse_mode == 0 && gap > kTrkSparseGap)
        {
            wa->sparse_mode = 1;
            s.sparse_switched = true;
        }
        s.long_gap = gap > kTrkLongGap;
        std::swap(s.old_set, s.new_set);
        s.old_mask = s.new_mask;
        s.new_mask = 0;
        for (std::uint32_t k = 0; k < gcTrkHeads; ++k)
            s.new_set[k] = trk_path_head_t{};
    }
    // The cheapest head of the last completed step, closed and written.
    trk_path_head_t* best = nullptr;
    for (std::uint32_t k = 0; k < gcTrkHeads; ++k)
        if ((s.old_mask >> k & 1) != 0 && (best == nullptr || s.old_set[k].cost < best->cost))
            best = &s.old_set[k];
    MDB_rte_goal_type joins{}, leaves{};
    if (c.status == 0 && best != nullptr && best->newest != nullptr && best->cost != kTrkNone)
    {
        joins = best->first_goal;
        leaves = best->end_goal;
        _trk_path_node_id close{};
        close.map_id = best->end_goal.map_id;
        close.link_id_lo = static_cast<std::uint16_t>(best->end_goal.link_id);
        close.link_id_hi = static_cast<std::uint8_t>(best->end_goal.link_id >> 16);
        close.node_id_lo = 0xFFFF;
        close.node_id_hi = 0xFF;
        close.maneuver = gcTrkTurnArrival;
        close.posn = best->end_goal.posn;
        close.length = MDB_flat_dist(&best->end_goal.posn, &c.points[s.u]) / gcTrkUnitsPerMetre;
        close.elev = gcTrkNoElevation;
        if (trk_path_append(wa, &s.fp, &s.fb, best, close) != 0)
            c.status = 2;
        else
            update_converted_rte(wa, s.fp, best);
    }
    (void)MDB_close_rte_nod_work_area(&req->start_nod_wa);
    (void)MDB_close_rte_nod_work_area(&req->goal_nod_wa);
    if (c.status == 0 && wa->route->node_count > k0)
    {
        if (!trk_section_plausible(wa, k0))
        {
            trk_set_node_count(wa, k0);
            if (s.u >= 1)
                save_off_road_segments(wa, c.points, first + 1, s.u - 1);
        }
        else
        {
            trk_clean_section(wa, k0);
            if (!c.on_road)
                c.joins = joins;
            c.on_road = true;
            c.leaves = leaves;
        }
    }
    wa->cov_rec->count = 0;
    wa->cov_map = MDB_rte_map_info_type{};
    trk_clear_kept(wa);
    return s.u;
}

// The scan for positions where a road fits; the points it passes belong to the pending run,
// the matched sections it opens are followed.
void TrkStartSearch(TrkConversion& c, bool marked_start)
{
    trk_wa_t* wa = c.wa;
    std::uint32_t x = 0;
    if (!marked_start && c.count > 2 && (c.points[1].lat & kTrkMarkStart) != 0)
        x = 1;
    bool at_first = marked_start;
    for (;;)
    {
        ++x;
        while (x < c.count && TrkSamePosition(c.points[x], c.points[x - 1]))
            ++x;
        if (x >= c.count || c.status != 0)
            return;
        const std::uint8_t d = trk_direction(c.points[x - 1], c.points[x]);
        scposn_type at = c.points[0];
        if (!at_first)
        {
            const scposn_type a = c.points[x - 1], b = c.points[x];
            at = {TrkMid(a.lat & ~0xFF, b.lat & ~0xFF), TrkMid(a.lon & ~0xFF, b.lon & ~0xFF)};
        }
        at_first = false;
        int st = find_nrst_road_alternatives(wa, &at, wa->route_end, wa->free_bytes, d,
                                             wa->sparse_mode == 0 ? 1 : 0);
        if (st == static_cast<int>(kTrkNothing))
            st = 0;
        if (wa->kept_cnt == 0)
        {
            wa->kept_first_line = wa->kept_line;
            wa->kept_pnt = static_cast<std::int32_t>(x - 1);
            wa->kept_rte_cnt = wa->route->node_count;
        }
        if (st != 0 || wa->alt_cnt == 0)
        {
            c.status = static_cast<std::uint32_t>(st);
            c.run_last = x - 1;
            TrkProgress(c, x);
            continue;
        }
        std::uint32_t first = x - 1;
        if (wa->kept_pnt >= 0)
        {
            trk_set_node_count(wa, wa->kept_rte_cnt);
            first = static_cast<std::uint32_t>(wa->kept_pnt);
            c.run_last = first <= 2 ? first : first - 2;
        }
        const std::uint32_t unsaved = wa->route->node_count;
        if (c.run_first < c.run_last)
            save_off_road_segments(wa, c.points, c.run_first, c.run_last);
        trk_clear_kept(wa);
        wa->kept_off = 1;
        wa->free_tree.root = nullptr;
        wa->free_cnt = wa->fresh_cnt = 0;
        c.req->start_goal = c.req->dest_goal = MDB_rte_goal_type{};
        c.req->stats = MDB_rte_stats_type{};
        const std::uint8_t bits = wa->cov_map.coord_bits;
        c.mask = bits == 0 || bits >= 32 ? 0xFFFFFFFF : ~((1u << (32 - bits)) - 1);
        const std::uint32_t before = wa->route->node_count;
        const std::uint32_t last = TrkFollow(c, first);
        if (c.status != 0)
            return;
        // A section that wrote no path leaves its points to the pending off-road run, which
        // goes on.
        if (wa->route->node_count == before)
        {
            trk_set_node_count(wa, unsaved);
            c.run_last = last;
        }
        else
            c.run_first = c.run_last = last + 1;
        x = last + 1;
    }
}

void TrkStraighten(MDB_rte_node_id_type& n, bool zero)
{
    n.spare_a = 0;
    if (zero)
    {
        n.length = n.time = 0;
        n.speed_cat = n.speed_lmt = n.unit_mph = n.hist_speed = 0;
    }
}

} // namespace

// Sets the route's node count, its end following it and the space behind it given back.
void trk_set_node_count(trk_wa_t* wa, std::uint32_t count)
{
    auto* end = reinterpret_cast<std::uint8_t*>(wa->route->nodes + count);
    wa->free_bytes += static_cast<std::uint32_t>(wa->route_end - end);
    wa->route_end = end;
    wa->route->node_count = count;
}

// The section's validation: false when it is to be replaced by off-road nodes.
bool trk_section_plausible(const trk_wa_t* wa, std::uint32_t k0)
{
    const MDB_rte_node_id_type* n = wa->route->nodes;
    const std::uint32_t end = wa->route->node_count;
    std::uint64_t off = 0;
    for (std::uint32_t i = k0; i >= 2 && mdb_rte_node_link_id(&n[i - 1]) == gcTrkNone24; --i)
        off += MDB_flat_dist(&n[i - 1].posn, &n[i - 2].posn);
    off /= gcTrkUnitsPerMetre;
    std::uint64_t road = 0;
    std::uint32_t turns = 0, run = 0, longest = 0;
    const bool short_section = end - k0 < kTrkShortSection;
    for (std::uint32_t i = k0; i < end; ++i)
    {
        road += n[i].length;
        const std::uint8_t kind = TrkKind(n[i]);
        if (kind != 0 && kind != kTrkUTurn && kind != gcTrkTurnStart && kind != gcTrkTurnArrival)
            ++turns;
        if (short_section)
        {
            run = kind == kTrkUTurn ? run + 1 : 0;
            longest = run > longest ? run : longest;
            if (run == 3)
                return false;
        }
    }
    if (turns == 0 && 2 * road < off)
        return false;
    return !(longest == 2 && off > 8 * road);
}

// Tiny turns around a short U-turn made straight, and straight pieces merged into the node
// before them on the same link.
void trk_clean_section(trk_wa_t* wa, std::uint32_t k0)
{
    MDB_rte_node_id_type* n = wa->route->nodes;
    const std::uint32_t end = wa->route->node_count;
    for (std::uint32_t i = k0; i + 2 < end; ++i)
    {
        MDB_rte_node_id_type &n1 = n[i], &n2 = n[i + 1], &n3 = n[i + 2];
        if (TrkKind(n2) == kTrkUTurn && TrkKind(n1) != 0 && TrkKind(n3) != 0 &&
            n1.spare_a == n3.spare_a && n1.length == n2.length && n1.length < kTrkTinyTurn)
        {
            TrkStraighten(n1, true);
            TrkStraighten(n2, true);
            TrkStraighten(n3, false);
        }
        if (TrkKind(n2) == kTrkUTurn && n2.length < kTrkTinyTurn && TrkKind(n3) == kTrkUTurn)
        {
            TrkStraighten(n2, true);
            TrkStraighten(n3, true);
        }
    }
    std::uint32_t kept = k0 + 1;
    for (std::uint32_t i = k0 + 1; i < end; ++i)
    {
        MDB_rte_node_id_type& last = n[kept - 1];
        const std::uint8_t kind = TrkKind(n[i]);
        const bool plain =
            kind == 0 || (n[i].length == 0 && kind != gcTrkTurnStart && kind != gcTrkTurnArrival);
        if (i > k0 && plain && n[i].map_id == last.map_id &&
            mdb_rte_node_link_id(&n[i]) == mdb_rte_node_link_id(&last))
        {
            last.length += n[i].length;
            last.time += n[i].time;
            last.speed_cat = static_cast<std::uint8_t>(last.speed_cat + n[i].speed_cat);
            continue;
        }
        n[kept++] = n[i];
    }
    if (end > k0)
        trk_set_node_count(wa, kept);
}

MDB_rte_trk_2_arte_opts_type* MDB_trk_2_arte_init_opts(MDB_rte_trk_2_arte_opts_type* options)
{
    if (options != nullptr)
        options->sparse_mode = 0;
    return options;
}

std::uint8_t mdb_cmpt_angle(std::int32_t dlon, std::int32_t dlat, std::int32_t cos_lat)
{
    const auto theta =
        static_cast<std::uint32_t>(mdb_fxd_atan2_s32(mdb_fxd_mul_s32(cos_lat, dlon), dlat));
    return static_cast<std::uint8_t>(64 - (((theta >> 23) + 1) >> 1));
}

std::uint8_t trk_direction(const scposn_type& a, const scposn_type& b)
{
    std::int32_t c = mdb_fxd_cos_s32(a.lat);
    if (c == 0)
        c = 1;
    return mdb_cmpt_angle(static_cast<std::int32_t>(static_cast<std::uint32_t>(b.lon) -
                                                    static_cast<std::uint32_t>(a.lon)),
                          static_cast<std::int32_t>(static_cast<std::uint32_t>(b.lat) -
                                                    static_cast<std::uint32_t>(a.lat)),
                          c);
}

std::uint8_t trk_fold_angle(std::uint8_t a, std::uint8_t b)
{
    const auto d = static_cast<std::uint8_t>(a - b);
    return d > 128 ? static_cast<std::uint8_t>(256 - d) : d;
}

std::uint32_t MDB_trk_2_arte_opt(MDB_rte_srch_wa_type* req, const scposn_type* positions,
                                 std::uint32_t count_and_scale,
                                 const MDB_rte_trk_2_arte_opts_type* options)
{
    if (req == nullptr || positions == nullptr || (count_and_scale & kTrkCountMask) == 0 ||
        req->buffer == nullptr)
        return 1;
    auto* base = static_cast<std::uint8_t*>(req->buffer);
    std::uint8_t* const end = base + req->buffer_size;
    std::uint8_t* at = TrkAlign(base);
    auto* wa = reinterpret_cast<trk_wa_t*>(at);
    at = TrkAlign(at + sizeof(trk_wa_t));
    auto* map_area = reinterpret_cast<MDB_work_area_tag_type*>(at);
    at = TrkAlign(at + sizeof(MDB_work_area_tag_type));
    if (at > end || static_cast<std::size_t>(end - at) < gcMdbRteHdrSize)
        return 2;
    std::memset(wa, 0, sizeof(trk_wa_t));
    wa->search_wa = req;
    wa->sparse_mode = options != nullptr ? options->sparse_mode : 0;
    MDB_create_work_area(map_area);
    MDB_init_work_area(map_area);
    wa->map_area = map_area;
    wa->route = reinterpret_cast<MDB_rte_type*>(at);
    std::memset(wa->route, 0, gcMdbRteHdrSize);
    wa->route_end = at + gcMdbRteHdrSize;
    wa->route->nodes = reinterpret_cast<MDB_rte_node_id_type*>(wa->route_end);
    wa->free_bytes = static_cast<std::uint32_t>(end - wa->route_end);

    MDB_uline_type line{};
    MDB_init_line(&line, 0);
    trk_cov_rec_t cov{};
    wa->line_buf = &line;
    wa->cov_rec = &cov;

    TrkConversion c{};
    c.req = req;
    c.wa = wa;
    c.points = positions;
    c.count = count_and_scale & kTrkCountMask;
    c.scale = (count_and_scale & gcTrkProgressQuarter) != 0 ? 25 : 100;
    c.mask = 0xFFFFFFFF;
    const bool marked_start = (positions[0].lat & kTrkMarkStart) != 0;
    trk_clear_kept(wa);
    wa->kept_off = marked_start ? 1 : 0;
    if (!marked_start)
        (void)trk_add_off_road_node(wa, positions[0]);
    TrkStartSearch(c, marked_start);
    if (c.status == kTrkNothing)
        c.status = 0;
    mdb_free_ual(&line.ual);

    if (c.run_first < c.run_last)
        save_off_road_segments(wa, positions, c.run_first, c.run_last);
    (void)MDB_close(map_area);
    MDB_destroy_work_area(map_area);
    if (c.status != 0)
        return c.status;
    (void)trk_add_off_road_node(wa, positions[c.count - 1]);
    // The totals count the nodes kept, not those of dropped sections or cleaned pieces.
    wa->route->length = wa->route->time = 0;
    for (std::uint32_t i = 0; i < wa->route->node_count; ++i)
    {
        wa->route->length += wa->route->nodes[i].length;
        wa->route->time += wa->route->nodes[i].time;
    }
    const std::uint32_t nodes = wa->route->node_count;
    const std::size_t bytes = gcMdbRteHdrSize + std::size_t{nodes} * gcMdbRteNodeSize;
    auto* route = reinterpret_cast<MDB_rte_type*>(TrkAlign(base));
    std::memmove(static_cast<void*>(route), wa->route, bytes);
    route->nodes = reinterpret_cast<MDB_rte_node_id_type*>(reinterpret_cast<std::uint8_t*>(route) +
                                                           gcMdbRteHdrSize);
    req->route = route;
    req->route_size = static_cast<std::uint32_t>(bytes);
    // The route's ends on the roads for the caller, in place of the last leg's; none (zero)
    // when the whole track runs off-road.
    req->start_goal = c.on_road ? c.joins : MDB_rte_goal_type{};
    req->dest_goal = c.on_road ? c.leaves : MDB_rte_goal_type{};
    return 0;
}
