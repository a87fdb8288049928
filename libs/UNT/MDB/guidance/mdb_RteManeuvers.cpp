#include "UNT/MDB/guidance/mdb_RteManeuvers.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteElev.h"
#include "UNT/MDB/guidance/mdb_RteGuidanceSeg.h"
#include "UNT/MDB/guidance/mdb_RteMnvCleanup.h"
#include "UNT/MDB/route/mdb_RteRestrSpeed.h"
#include "UNT/MDB/route/mdb_RteRouteState.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace
{
constexpr std::uint32_t kMnvNone = 0xFFFFFF;
constexpr std::uint32_t kMnvAllOnes = 0xFFFFFFFFu;
// The walk back to a split further back stays within this length (semicircle units) and
// passes at most this many junctions.
constexpr std::uint32_t kMnvSplitReach = 427999;
constexpr std::uint32_t kMnvSplitSteps = 64;

std::uint8_t MnvDir(const MDB_rte_node_id_type& n)
{
    return static_cast<std::uint8_t>(n.flags >> 6 & 1);
}

// One link of the route at a node, as its header and extended routing information give it.
struct MnvLink_t
{
    // 24-bit id (all ones: none) and its map.
    std::uint32_t link = kMnvAllOnes;
    std::uint32_t map_id = 0;
    std::uint32_t label = kMnvAllOnes;
    std::uint8_t dir = 0;
    std::uint8_t road_class = 0, speed_class = 0, kind = 0;
    // Extended routing bytes 14 (toll), 15, 11 (extra attribute) and 13; both ends of the link
    // are routing nodes.
    std::uint8_t toll = 0, byte15 = 0, extra = 0, byte13 = 0, whole = 0;
    // Guidance attributes (mask 81) at the start and the end of the route's stretch of it, and
    // a road sign on that stretch.
    std::uint8_t attr_start = 0, attr_end = 0, sign = 0;
};

// The node records while the walk runs: the records walked and a window of those ahead in one
// stretch (what the route record shows: nodes, node_count), free room, the records further
// ahead, free room, and the natural-guidance records, which the route record does not show
// meanwhile. Records are inserted and removed only around the walk's node, so the moves stay
// within the window; room is what the contiguous buffer would have, and moves between the two
// free stretches keep that true.
struct MnvLayout_t
{
    std::uint8_t* rest = nullptr;
    std::uint32_t rest_count = 0;
    std::uint8_t* ng_low = nullptr;
    std::uint32_t ng_count = 0;
    bool active = false;
};

struct MnvWalk_t
{
    RTE_wa_type* wa;
    const RTE_maneuver_host_type* host;
    const MDB_rte_cfg_type* cfg;
    rte_maneuver_wa_type* mw;
    rte_mnv_wa_type* mwa;
    MDB_rte_type* route;
    const MDB_rte_goal_type* start;
    const MDB_rte_goal_type* end;
    void* heap_end;
    std::uint32_t meeting;
    bool ng, jcv;
    std::uint32_t jump_counter = 0;
    std::uint8_t setup_angle = 0, run_arrival = 0;
    // The current node's incoming link, its outgoing link and the outgoing link's header.
    MnvLink_t in, out;
    MDB_ulnk_hdr_type out_hdr{};
    // The node before: its maneuver, angle, link part and topology.
    rte_mnv_prev_type prev{};
    rte_topology_type prev_topo{};
    // Roundabout nodes with branches on the right and on the left since the ring was entered.
    std::uint8_t right = 0, left = 0;
    std::uint8_t lane_countdown = 0;
    MnvLayout_t layout;
};

// Records kept ahead of the walk's node in the window, and how many join it at a time.
constexpr std::uint32_t kMnvAhead = 72;
constexpr std::uint32_t kMnvChunk = 512;

std::uint8_t* MnvViewEnd(const MnvWalk_t& w)
{
    return reinterpret_cast<std::uint8_t*>(w.route->nodes + w.route->node_count);
}

std::uint64_t MnvGap1(const MnvWalk_t& w)
{
    return static_cast<std::uint64_t>(w.layout.rest - MnvViewEnd(w));
}

std::uint64_t MnvGap2(const MnvWalk_t& w)
{
    return static_cast<std::uint64_t>(
        w.layout.ng_low - (w.layout.rest + std::uint64_t{w.layout.rest_count} * gcMdbRteNodeSize));
}

// Moves the records further ahead by delta bytes (a multiple of 8 within the free room).
void MnvMoveRest(MnvWalk_t& w, std::int64_t delta)
{
    MnvLayout_t& l = w.layout;
    std::memmove(l.rest + delta, l.rest, std::size_t{l.rest_count} * gcMdbRteNodeSize);
    l.rest += delta;
}

// Starts the layout: every record beyond the first window goes to the top of the buffer.
void MnvLayoutBegin(MnvWalk_t& w)
{
    MnvLayout_t& l = w.layout;
    MDB_rte_type* route = w.route;
    l.ng_low = static_cast<std::uint8_t*>(w.heap_end);
    l.ng_count = 0;
    l.active = true;
    const std::uint32_t keep = std::min(route->node_count, kMnvAhead + 1);
    l.rest_count = route->node_count - keep;
    const std::uint64_t bytes = std::uint64_t{l.rest_count} * gcMdbRteNodeSize;
    const auto top = reinterpret_cast<std::uintptr_t>(l.ng_low) - bytes;
    auto* rest = reinterpret_cast<std::uint8_t*>(top & ~std::uintptr_t{7});
    route->node_count = keep;
    if (rest < MnvViewEnd(w))
        rest = MnvViewEnd(w);
    std::memmove(rest, MnvViewEnd(w), bytes);
    l.rest = rest;
    route->mnv_count = 0;
    route->mnvs = reinterpret_cast<MDB_rte_mnv_type*>(l.ng_low);
}

// Ends it: the records further ahead (left over when the walk stopped) join the window again
// and the natural-guidance records show.
void MnvLayoutEnd(MnvWalk_t& w)
{
    MnvLayout_t& l = w.layout;
    if (!l.active)
        return;
    std::memmove(MnvViewEnd(w), l.rest, std::size_t{l.rest_count} * gcMdbRteNodeSize);
    w.route->node_count += l.rest_count;
    l.rest_count = 0;
    w.route->mnv_count = l.ng_count;
    w.route->mnvs = reinterpret_cast<MDB_rte_mnv_type*>(l.ng_low);
    l.active = false;
}

// Keeps kMnvAhead records ahead of node i in the window while there are more.
void MnvRefill(MnvWalk_t& w, std::uint32_t i)
{
    MnvLayout_t& l = w.layout;
    if (l.rest_count == 0 || std::uint64_t{w.route->node_count} > std::uint64_t{i} + kMnvAhead)
        return;
    const std::uint32_t n = std::min(l.rest_count, kMnvChunk);
    std::memmove(MnvViewEnd(w), l.rest, std::size_t{n} * gcMdbRteNodeSize);
    w.route->node_count += n;
    l.rest += std::size_t{n} * gcMdbRteNodeSize;
    l.rest_count -= n;
    if (l.rest_count == 0)
        l.rest = l.ng_low;
}

// Where an insertion in the window may reach: room for one record whenever the buffer has it
// (the free room behind the records further ahead comes forward).
void* MnvInsertEnd(MnvWalk_t& w)
{
    MnvLayout_t& l = w.layout;
    if (!l.active)
        return w.heap_end;
    if (l.rest_count == 0)
        l.rest = l.ng_low;
    else if (MnvGap1(w) < gcMdbRteNodeSize)
    {
        const std::uint64_t gap2 = MnvGap2(w) & ~std::uint64_t{7};
        const std::uint64_t need = (gcMdbRteNodeSize - MnvGap1(w) + 7) & ~std::uint64_t{7};
        const std::uint64_t move = std::min(gap2, std::max(need, gap2 / 2 & ~std::uint64_t{7}));
        if (move != 0)
            MnvMoveRest(w, static_cast<std::int64_t>(move));
    }
    return l.rest;
}

// Pushes a natural-guidance record when one more node record and one more record would still
// fit below it; false otherwise (the room behind the window goes back when needed).
bool MnvNgPush(MnvWalk_t& w, const MDB_rte_natural_guidance_route_info_type& record)
{
    MnvLayout_t& l = w.layout;
    if (l.rest_count == 0)
        l.rest = l.ng_low;
    if (MnvGap1(w) + MnvGap2(w) < gcMdbRteNodeSize + 2 * gcMdbRteMnvSize)
        return false;
    if (l.rest_count != 0 && MnvGap2(w) < gcMdbRteMnvSize)
    {
        const std::uint64_t need = (gcMdbRteMnvSize - MnvGap2(w) + 7) & ~std::uint64_t{7};
        const std::uint64_t gap1 = MnvGap1(w) & ~std::uint64_t{7};
        const std::uint64_t move = std::min(gap1, std::max(need, gap1 / 2 & ~std::uint64_t{7}));
        MnvMoveRest(w, -static_cast<std::int64_t>(move));
        if (MnvGap2(w) < gcMdbRteMnvSize)
            return false;
    }
    l.ng_low -= gcMdbRteMnvSize;
    std::memcpy(l.ng_low, &record, gcMdbRteMnvSize);
    ++l.ng_count;
    if (l.rest_count == 0)
        l.rest = l.ng_low;
    return true;
}

MDB_rte_natural_guidance_route_info_type MnvNgTop(const MnvWalk_t& w)
{
    MDB_rte_natural_guidance_route_info_type r{};
    std::memcpy(&r, w.layout.ng_low, gcMdbRteMnvSize);
    return r;
}

void MnvNgSetTop(MnvWalk_t& w, const MDB_rte_natural_guidance_route_info_type& r)
{
    std::memcpy(w.layout.ng_low, &r, gcMdbRteMnvSize);
}

void MnvNgPop(MnvWalk_t& w)
{
    w.layout.ng_low += gcMdbRteMnvSize;
    --w.layout.ng_count;
    if (w.layout.rest_count == 0)
        w.layout.rest = w.layout.ng_low;
}

bool MnvInBasemap(const MnvWalk_t& w, std::uint32_t map_id)
{
    return w.host->basemap_idx >= 0 && w.wa->map_cache &&
           RTE_get_map_cache_idx(w.wa->map_cache, map_id) == w.host->basemap_idx;
}

bool MnvDriveLeft(const MnvWalk_t& w)
{
    return w.mwa->nod && (w.mwa->nod->nod.flags >> 8 & 1);
}

// Reads a link of the current map into out (header into hdr).
int MnvReadLink(MnvWalk_t& w, std::uint32_t link, std::uint8_t dir, MDB_ulnk_hdr_type* hdr,
                MnvLink_t* out)
{
    *out = {};
    out->link = link;
    out->map_id = w.mwa->map_id;
    out->dir = dir;
    if (link == kMnvNone || !w.mwa->map)
        return link == kMnvNone || w.mwa->map ? MDB_STATUS_SUCCESS : MDB_STATUS_FAILURE;
    *hdr = {};
    hdr->link_id = link;
    int status = MDB_get_lnk_hdr(w.mwa->map, hdr, 0);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_lnk_rte_info_ex_wa_t ex{};
    std::uint8_t kind = 0, whole = 0;
    ex.road_kind = &kind;
    ex.both_ends = &whole;
    if ((status = MDB_get_lnk_rte_info_ex(w.mwa->map, hdr, &ex)) != MDB_STATUS_SUCCESS)
        return status;
    out->label = hdr->labels[0].label;
    out->road_class = ex.road_class;
    out->speed_class = ex.speed_class;
    out->kind = w.mwa->cfg.vehicle == 4 && kind == gcRteLinkRoundabout ? 0 : kind;
    // Extended routing bytes 11, 13, 14 and 15 (the record's field order, docs/routing.md).
    out->extra = ex.flag_w12;
    out->byte13 = ex.special_road;
    out->toll = ex.flag_w7;
    out->byte15 = ex.flag_w24;
    out->whole = whole;
    if (w.mwa->cfg.rush_hour != 0)
    {
        std::uint8_t first = 0, second = 0;
        if ((status = MDB_get_lnk_rush_hour_info(w.mwa->map, hdr, &first, &second)) !=
            MDB_STATUS_SUCCESS)
            return status;
        out->speed_class = w.mwa->cfg.rush_hour == 2 ? second : first;
    }
    return MDB_STATUS_SUCCESS;
}

// A bearing at a route node, in the node's own map; nothing found counts as 0.
int MnvBearing(MnvWalk_t& w, std::uint32_t index, std::uint8_t outgoing, std::uint8_t* bearing)
{
    *bearing = 0;
    int status = open_maneuver_map(w.mwa, w.route->nodes[index].map_id);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    status = get_outgoing_bearing(w.mwa, w.route, index, outgoing, bearing, w.end, w.start);
    if (status == MDB_STATUS_NOTHING ||
        (status == MDB_STATUS_FAILURE && outgoing && index + 1 == w.route->node_count))
        return MDB_STATUS_SUCCESS;
    return status;
}

// Set-up step 4: a node alone in its map between two other maps is duplicated; the first copy
// carries no link part.
int MnvLoneNodes(MnvWalk_t& w)
{
    MDB_rte_type* r = w.route;
    for (std::uint32_t i = 2; i < r->node_count; ++i)
    {
        if (r->nodes[i - 2].map_id == r->nodes[i - 1].map_id ||
            r->nodes[i].map_id == r->nodes[i - 1].map_id)
            continue;
        const int status = rte_insert_node_record(r, i - 1, w.heap_end);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        MDB_rte_node_id_type& first = r->nodes[i - 1];
        first.length = first.time = first.fuel = 0;
        first.speed_cat = first.speed_lmt = first.unit_mph = first.hist_speed = 0;
        first.hist_delta = 0;
    }
    return MDB_STATUS_SUCCESS;
}

// Walk step 7: the roundabout node after node i along its ring link counts its branches.
int MnvRoundabout(MnvWalk_t& w, std::uint32_t i)
{
    MDB_rte_type* r = w.route;
    if (i + 1 >= r->node_count || r->nodes[i + 1].map_id != r->nodes[i].map_id)
        return MDB_STATUS_SUCCESS;
    rte_mnv_wa_type* mwa = w.mwa;
    int status = get_maneuver_adj(mwa, mdb_rte_node_ofs(&r->nodes[i + 1]));
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t count = mwa->adj_cnt;
    std::uint8_t kinds[gcRteMnvMaxAdjs] = {}, standard[gcRteMnvMaxAdjs] = {};
    std::uint16_t bits[gcRteMnvMaxAdjs] = {};
    const std::uint32_t mask = mwa->nod->nod.ext_value26;
    // The adjacency list is copied: reading the branches' links may not disturb it.
    MDB_adj_node_info_type adjs[gcRteMnvMaxAdjs];
    std::copy(mwa->adjs, mwa->adjs + count, adjs);
    for (std::uint32_t j = 0; j < count; ++j)
    {
        const MDB_adj_node_info_type& a = adjs[j];
        const std::uint32_t b =
            ((a.adj_flags >> 17 & 0x3FF) | std::uint32_t{a.link_attr2} << 10) & mask;
        bits[j] = static_cast<std::uint16_t>(b);
        standard[j] = b == (mask & 0xFDF1) || b == (mask & 0xFDF5);
        if ((a.link_ref & 0xFFFFFF) == w.out.link)
            kinds[j] = w.out.kind;
        else if (mwa->map && a.node_id != kMnvAllOnes)
        {
            // A branch whose link cannot be read counts as an ordinary link.
            MDB_ulnk_hdr_type h{};
            h.link_id = a.link_ref;
            std::uint8_t road_class = 0, speed = 0, kind = 0;
            if (MDB_get_lnk_hdr(mwa->map, &h, 0) == MDB_STATUS_SUCCESS &&
                MDB_get_lnk_rte_info(mwa->map, &h, &road_class, &speed, &kind, nullptr, nullptr) ==
                    MDB_STATUS_SUCCESS)
                kinds[j] = kind;
        }
    }
    const rte_roundabout_node_type node{adjs,       count,     kinds,
                                        standard,   bits,      static_cast<std::uint16_t>(mask),
                                        w.out.link, w.out.dir, 1};
    std::uint8_t right = 0, left = 0;
    rte_roundabout_sides(&node, mwa->cfg.vehicle, w.cfg->strict_mode, MnvDriveLeft(w), &right,
                         &left);
    w.right = static_cast<std::uint8_t>(std::min(w.right + right, 255));
    w.left = static_cast<std::uint8_t>(std::min(w.left + left, 255));
    return MDB_STATUS_SUCCESS;
}

// Walk step 12: a keep at node *index whose fork splits further back moves to that split.
int MnvSplitBack(MnvWalk_t& w, std::uint32_t* index, std::uint8_t kind)
{
    MDB_rte_type* route = w.route;
    rte_mnv_wa_type* mwa = w.mwa;
    const std::uint32_t i = *index;
    std::uint32_t cur = mdb_rte_node_ofs(&route->nodes[i]);
    std::uint32_t link = mdb_rte_node_link_id(&route->nodes[i - 1]);
    std::uint8_t dir = MnvDir(route->nodes[i - 1]);
    std::uint32_t r = i - 1;
    std::uint32_t sum = 0, part = 0;
    for (std::uint32_t step = 0; step < kMnvSplitSteps; ++step)
    {
        int status = get_maneuver_adj(mwa, cur);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const MDB_adj_node_info_type* back = nullptr;
        for (std::uint32_t j = 0; j < mwa->adj_cnt && !back; ++j)
            if ((mwa->adjs[j].link_ref & 0xFFFFFF) == link &&
                (mwa->adjs[j].adj_flags >> 2 & 1) != dir)
                back = &mwa->adjs[j];
        if (!back || back->node_id == kMnvAllOnes)
            return MDB_STATUS_SUCCESS;
        sum += back->raw_dist;
        part += back->raw_dist;
        if (sum > kMnvSplitReach)
            return MDB_STATUS_SUCCESS;
        const std::uint32_t x = back->node_id & 0xFFFFFF;
        const MDB_rte_node_id_type& rn = route->nodes[r];
        const bool route_node = x == mdb_rte_node_ofs(&rn);
        _guidance_link_info_type in_info{link, w.in.label, dir, w.in.kind, 0, 0};
        _guidance_link_info_type out_info = in_info;
        if (route_node)
        {
            // A route node with a turn of its own ends the walk.
            if (rte_mnv_kind(rn.spare_a) != gcRteTurnNone)
                return MDB_STATUS_SUCCESS;
            in_info.link = r > 0 ? mdb_rte_node_link_id(&route->nodes[r - 1])
                                 : (w.start ? w.start->link_id & 0xFFFFFF : kMnvAllOnes);
            in_info.dir =
                r > 0 ? MnvDir(route->nodes[r - 1])
                      : static_cast<std::uint8_t>(w.start && x == (w.start->node2 & 0xFFFFFF));
        }
        rte_topology_type t;
        scposn_type at{};
        if ((status = get_maneuver_topology(mwa, x, nullptr, 0, &at, 0, &in_info, &out_info, &t,
                                            nullptr, nullptr)) != MDB_STATUS_SUCCESS)
            return status;
        if (t.ahead_cnt >= 2 && !t.alone)
        {
            const std::uint8_t k = rte_split_keep(kind, &t);
            const MDB_rte_node_id_type* before =
                route_node ? (r > 0 ? &route->nodes[r - 1] : nullptr) : &rn;
            if (k == gcRteTurnNone || (before && rte_mnv_is_jump(before->spare_a)))
                return MDB_STATUS_SUCCESS;
            if (route_node)
            {
                route->nodes[r].spare_a = k;
                return MDB_STATUS_SUCCESS;
            }
            // A record for the split after route node r.
            const MDB_adj_node_info_type* on = nullptr;
            for (std::uint32_t j = 0; j < mwa->adj_cnt && !on; ++j)
                if ((mwa->adjs[j].link_ref & 0xFFFFFF) == link &&
                    (mwa->adjs[j].adj_flags >> 2 & 1) == dir)
                    on = &mwa->adjs[j];
            const std::uint8_t arrival =
                t.has_incoming ? static_cast<std::uint8_t>(t.incoming.bearing - 128) : 0;
            std::uint32_t flags = std::uint32_t{dir} << 6;
            if (t.has_straightest)
                flags |= static_cast<std::uint8_t>(t.straightest.bearing - arrival) >> 2;
            if (on)
                flags |= (on->link_attr >> 5 & 1u) << 8 | (on->link_attr2 >> 7 & 1u) << 19;
            std::int16_t elev = gcRteElevUnknown;
            if (mwa->cfg.elevations)
            {
                status = MDB_get_node_elev(mwa->nod, x, mwa->cfg.elev_kind, &elev, nullptr, nullptr,
                                           nullptr);
                if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_NOTHING)
                    return status;
                if (status == MDB_STATUS_NOTHING)
                    elev = gcRteElevUnknown;
            }
            if ((status = rte_insert_node_record(route, r, MnvInsertEnd(w))) != MDB_STATUS_SUCCESS)
                return status;
            MDB_rte_node_id_type& owner = route->nodes[r];
            MDB_rte_node_id_type& add = route->nodes[r + 1];
            part = std::min(part, owner.length);
            const std::uint32_t total = owner.length;
            const std::uint32_t extra =
                total == 0
                    ? 0
                    : static_cast<std::uint32_t>(std::uint64_t{owner.hist_delta} * part / total);
            owner.length = total - part;
            owner.hist_delta -= extra;
            owner.flags &= ~gcRteNodeWholeLink;
            mdb_rte_node_set_ofs(&add, x);
            add.length = part;
            add.hist_delta = extra;
            add.time = add.fuel = 0;
            add.flags = flags;
            add.spare_a = k;
            add.posn = at;
            if (mwa->cfg.elevations)
                add.elev = static_cast<std::uint16_t>(elev);
            ++*index;
            return MDB_STATUS_SUCCESS;
        }
        if (route_node)
        {
            if (r == 0)
                return MDB_STATUS_SUCCESS;
            link = mdb_rte_node_link_id(&route->nodes[r - 1]);
            dir = MnvDir(route->nodes[r - 1]);
            --r;
            part = 0;
        }
        cur = x;
    }
    return MDB_STATUS_SUCCESS;
}

// Walk steps 2 to 5 of a node that is a map jump or follows one (kinds 20 and 21): 1 in *jump
// when the node is one.
int MnvJump(MnvWalk_t& w, std::uint32_t i, bool preset, bool* jump)
{
    MDB_rte_type* route = w.route;
    MDB_rte_node_id_type& n = route->nodes[i];
    *jump = false;
    const bool prev_jump = i > 0 && rte_mnv_kind(route->nodes[i - 1].spare_a) == gcRteTurnMapJump;
    int status = MDB_STATUS_SUCCESS;
    if (prev_jump && !preset)
    {
        std::uint8_t arrival = 0, departure = 0;
        if ((status = MnvBearing(w, i - 1, 0, &arrival)) != MDB_STATUS_SUCCESS ||
            (status = MnvBearing(w, i, 1, &departure)) != MDB_STATUS_SUCCESS)
            return status;
        if ((status = rte_after_map_jump(route, i, w.setup_angle, arrival, departure, w.run_arrival,
                                         &w.jump_counter)) != MDB_STATUS_SUCCESS)
            return status;
        *jump = rte_mnv_is_jump(n.spare_a);
        if (*jump || mdb_rte_node_link_id(&n) != kMnvNone)
            return open_maneuver_map(w.mwa, n.map_id);
    }
    if (mdb_rte_node_link_id(&n) != kMnvNone)
        return MDB_STATUS_SUCCESS;
    if (!(i > 0 && rte_mnv_is_jump(route->nodes[i - 1].spare_a)) &&
        (status = MnvBearing(w, i, 0, &w.run_arrival)) != MDB_STATUS_SUCCESS)
        return status;
    if ((status = open_maneuver_map(w.mwa, n.map_id)) != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t mask =
        w.mwa->cfg.node_bits >= 32 ? kMnvAllOnes : (1u << w.mwa->cfg.node_bits) - 1;
    const rte_map_jump_args_type args{
        w.start,
        w.mwa->cfg.basemap_radius,
        &w.mw->series,
        &w.jump_counter,
        static_cast<std::uint8_t>(w.meeting != kMnvAllOnes &&
                                  mdb_rte_node_ofs(&n) == (w.meeting & mask & kMnvNone)),
        &w.setup_angle};
    if ((status = rte_map_jump(w.mwa, route, i, &args)) != MDB_STATUS_SUCCESS)
        return status;
    *jump = true;
    return open_maneuver_map(w.mwa, n.map_id);
}

// The jump node's position and, for kind 20, the whole-link mark of the node before.
int MnvJumpNode(MnvWalk_t& w, std::uint32_t i)
{
    MDB_rte_node_id_type& n = w.route->nodes[i];
    const int status = get_maneuver_adj(w.mwa, mdb_rte_node_ofs(&n));
    if (status != MDB_STATUS_SUCCESS)
        return status;
    n.posn = {w.mwa->node.lat, w.mwa->node.lon};
    if (rte_mnv_kind(n.spare_a) == gcRteTurnMapJump && i > 0 && w.in.link != kMnvAllOnes)
    {
        std::uint32_t with_in = 0;
        for (std::uint32_t j = 0; j < w.mwa->adj_cnt; ++j)
            with_in += (w.mwa->adjs[j].link_ref & 0xFFFFFF) == w.in.link;
        if (with_in == 1)
            w.route->nodes[i - 1].flags |= gcRteNodeWholeLink;
    }
    return MDB_STATUS_SUCCESS;
}

// The turn angle at node i from its topology and outgoing adjacency (hint: the node's stored
// turn angle, used where the incoming adjacency is missing).
int MnvAngle(MnvWalk_t& w, std::uint32_t i, const rte_topology_type& t, std::uint8_t hint,
             std::uint8_t* angle)
{
    const MDB_rte_node_id_type& n = w.route->nodes[i];
    std::uint8_t out = 0;
    bool have_out = false;
    if (i + 1 == w.route->node_count)
    {
        const int status = get_outgoing_bearing(w.mwa, w.route, i, 1, &out, w.end, w.start);
        if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_FAILURE)
            return status;
        have_out = status == MDB_STATUS_SUCCESS;
    }
    else
        for (std::uint32_t j = 0; j < w.mwa->adj_cnt && !have_out; ++j)
            if ((w.mwa->adjs[j].link_ref & 0xFFFFFF) == mdb_rte_node_link_id(&n) &&
                (w.mwa->adjs[j].adj_flags >> 2 & 1) == MnvDir(n))
            {
                out = w.mwa->adjs[j].bearing;
                have_out = true;
            }
    std::uint8_t arrival = 0;
    bool have_in = false;
    if (t.has_incoming)
    {
        arrival = static_cast<std::uint8_t>(t.incoming.bearing - 128);
        have_in = true;
    }
    else if (i == 0 && w.start)
    {
        const std::uint32_t id = mdb_rte_node_ofs(&n);
        have_in = id == (w.start->node1 & 0xFFFFFF) || id == (w.start->node2 & 0xFFFFFF);
        arrival = id == (w.start->node1 & 0xFFFFFF) ? w.start->brg1 : w.start->brg2;
    }
    *angle = have_in && have_out ? static_cast<std::uint8_t>(out - arrival) : hint;
    return MDB_STATUS_SUCCESS;
}

// The lane state of node *index (a lane check inserts the routing node before it first).
int MnvLane(MnvWalk_t& w, std::uint32_t* index, std::uint8_t check, std::uint8_t countdown)
{
    MDB_rte_type* route = w.route;
    std::uint32_t i = *index;
    const auto lane = [](const MDB_rte_node_id_type& n)
    { return static_cast<std::uint8_t>((n.flags & gcRteNodeLaneMask) >> gcRteNodeLaneShift); };
    const auto set = [](MDB_rte_node_id_type& n, std::uint8_t s)
    { n.flags = (n.flags & ~gcRteNodeLaneMask) | std::uint32_t{s} << gcRteNodeLaneShift; };
    if (check)
    {
        // The routing node before it on the incoming link, when that link is of its map.
        if (i > 0 && w.in.link != kMnvAllOnes &&
            route->nodes[i - 1].map_id == route->nodes[i].map_id &&
            !rte_mnv_is_jump(route->nodes[i - 1].spare_a))
        {
            const std::uint32_t before = route->node_count;
            int status = expand_adjacency(w.mwa, route, &i, MnvInsertEnd(w), 0);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            if (route->node_count != before)
            {
                MDB_rte_node_id_type& add = route->nodes[i - 1];
                if ((status = get_maneuver_adj(w.mwa, mdb_rte_node_ofs(&add))) !=
                    MDB_STATUS_SUCCESS)
                    return status;
                add.posn = {w.mwa->node.lat, w.mwa->node.lon};
                if (lane(add) == 0)
                    set(add, 3);
                *index = i;
                if ((status = get_maneuver_adj(w.mwa, mdb_rte_node_ofs(&route->nodes[i]))) !=
                    MDB_STATUS_SUCCESS)
                    return status;
            }
        }
        set(route->nodes[i], 1);
        w.lane_countdown = countdown;
        return MDB_STATUS_SUCCESS;
    }
    if (w.lane_countdown > 0)
        set(route->nodes[i], 2);
    else if (i > 0 && (lane(route->nodes[i - 1]) == 1 || lane(route->nodes[i - 1]) == 2))
        set(route->nodes[i], 3);
    return MDB_STATUS_SUCCESS;
}

// The natural-guidance record of node i, pushed when it has cues or the node landmarks; false
// when nothing was pushed.
bool MnvNgCues(MnvWalk_t& w, std::uint32_t i, const rte_topology_type& t,
               const _guidance_link_info_type& in_info, const _guidance_link_info_type& out_info)
{
    const MDB_rte_node_id_type& n = w.route->nodes[i];
    const MDB_adj_node_info_type* out_adj = nullptr;
    for (std::uint32_t j = 0; j < w.mwa->adj_cnt && !out_adj; ++j)
        if ((w.mwa->adjs[j].link_ref & 0xFFFFFF) == mdb_rte_node_link_id(&n) &&
            (w.mwa->adjs[j].adj_flags >> 2 & 1) == MnvDir(n))
            out_adj = &w.mwa->adjs[j];
    MDB_rte_natural_guidance_route_info_type record{};
    rte_ng_node_cues(&t, &in_info, &out_info, t.has_incoming ? &t.incoming : nullptr, out_adj,
                     n.spare_c[0], w.mwa->route_code, t.branch_cnt == 2, mdb_rte_node_ofs(&n),
                     static_cast<std::uint16_t>(i), &record);
    rte_landmark_list_type& list = w.mwa->landmarks;
    if (record.entry_cnt == 0 && list.count == 0)
        return false;
    if (!MnvNgPush(w, record))
    {
        list = {};
        return false;
    }
    return true;
}

// Walk step 13: a node with a turn keeps its record with the landmarks gathered for it.
void MnvNgFinish(MnvWalk_t& w, std::uint32_t i, std::uint8_t kind)
{
    rte_landmark_list_type& list = w.mwa->landmarks;
    if (kind == gcRteTurnNone)
    {
        MnvNgPop(w);
        if (list.countdown > 0)
            --list.countdown;
        return;
    }
    MDB_rte_natural_guidance_route_info_type record = MnvNgTop(w);
    record.node_index = static_cast<std::uint16_t>(i);
    if (list.count > 0)
    {
        list.node_index = static_cast<std::uint16_t>(i);
        list.countdown = 0;
        rte_ng_add_landmarks(&list, &record);
    }
    MnvNgSetTop(w, record);
    if (record.entry_cnt == 0)
        MnvNgPop(w);
}

// The whole node walk.
int MnvWalk(MnvWalk_t& w)
{
    MDB_rte_type* route = w.route;
    rte_mnv_wa_type* mwa = w.mwa;
    const rte_mnv_switches_type& sw = mwa->cfg;
    const bool recompute = w.meeting != kMnvAllOnes;
    std::uint32_t read_map = 0, read_link = kMnvAllOnes;
    for (std::uint32_t i = 0; i < route->node_count;)
    {
        MnvRefill(w, i);
        MDB_rte_node_id_type* n = &route->nodes[i];
        const bool last = i + 1 == route->node_count;
        // 1-2: the preset test; the node's map.
        const bool preset = rte_mnv_is_preset(n->spare_a);
        int status = open_maneuver_map(mwa, n->map_id);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const bool own_link = mdb_rte_node_link_id(n) != kMnvNone;
        // 3: map jumps.
        bool jump = false;
        const bool after_kind20 =
            i > 0 && rte_mnv_kind(route->nodes[i - 1].spare_a) == gcRteTurnMapJump;
        if ((!own_link || after_kind20) &&
            (status = MnvJump(w, i, preset, &jump)) != MDB_STATUS_SUCCESS)
            return status;
        n = &route->nodes[i];
        const std::uint8_t jump_kind = rte_mnv_kind(n->spare_a);
        // 4: the outgoing link, read when it or the map changed (a kind-20 node's link lies in
        // the next map; a repeated node takes the link before it).
        const bool link_here = own_link && jump_kind != gcRteTurnMapJump;
        if (link_here)
        {
            const std::uint32_t link = mdb_rte_node_link_id(n);
            if (link != read_link || n->map_id != read_map)
            {
                if ((status = MnvReadLink(w, link, MnvDir(*n), &w.out_hdr, &w.out)) !=
                    MDB_STATUS_SUCCESS)
                    return status;
                read_link = link;
                read_map = n->map_id;
            }
            w.out.dir = MnvDir(*n);
            w.out.attr_start = w.out.attr_end = w.out.sign = 0;
        }
        // 5: the routing node along the outgoing link becomes the next record.
        if (link_here && !last && route->nodes[i + 1].map_id == n->map_id)
        {
            std::uint32_t at = i;
            if ((status = expand_adjacency(mwa, route, &at, MnvInsertEnd(w), 1)) !=
                MDB_STATUS_SUCCESS)
                return status;
            n = &route->nodes[i];
        }
        const bool is_last = i + 1 == route->node_count;
        // 6: costs.
        if (recompute)
        {
            const rte_mnv_recompute_type rc{
                mwa, w.start, w.end, w.host->cost, w.in.kind, w.out.kind, w.host->traffic_light_on};
            if ((status = rte_mnv_recompute(&rc, route, i)) != MDB_STATUS_SUCCESS)
                return status;
        }
        if (jump)
        {
            if ((status = MnvJumpNode(w, i)) != MDB_STATUS_SUCCESS)
                return status;
            w.prev.maneuver = n->spare_a;
            w.prev.angle = static_cast<std::uint8_t>((n->flags & gcRteNodeAngleMask) << 2);
            w.prev.metres = rte_mnv_metres(n->length);
            w.prev.topo = nullptr;
            w.prev.out_sign = 0;
            if (link_here)
                w.in = w.out;
            ++i;
            continue;
        }
        // 7: roundabout exits.
        if (link_here && w.out.kind == gcRteLinkRoundabout && !preset &&
            (status = MnvRoundabout(w, i)) != MDB_STATUS_SUCCESS)
            return status;
        // 8: classification. The last node leaves on the end goal's link.
        if (!link_here)
        {
            w.out = {};
            w.out.link = kMnvAllOnes;
        }
        if (link_here && !is_last && route->nodes[i + 1].map_id == n->map_id && mwa->map)
        {
            std::uint16_t a = 0, b = 0;
            if ((status = is_guidance_seg(mwa->map, &w.out_hdr, mdb_rte_node_ofs(n),
                                          mdb_rte_node_ofs(&route->nodes[i + 1]), 81, &w.out.sign,
                                          &a, &b, &w.out.attr_start, &w.out.attr_end)) !=
                MDB_STATUS_SUCCESS)
                return status;
        }
        // Across a change of map the incoming link is not one of this map's.
        const bool across =
            i > 0 && (route->nodes[i - 1].map_id != n->map_id ||
                      rte_mnv_kind(route->nodes[i - 1].spare_a) == gcRteTurnMapJump);
        _guidance_link_info_type in_info{across ? kMnvAllOnes : w.in.link,
                                         w.in.label,
                                         w.in.dir,
                                         w.in.kind,
                                         w.in.attr_end,
                                         w.in.extra};
        const _guidance_link_info_type out_info{w.out.link, w.out.label,      w.out.dir,
                                                w.out.kind, w.out.attr_start, w.out.extra};
        rte_landmark_list_type& list = mwa->landmarks;
        if (list.countdown == 0)
        {
            list = {};
            list.node_index = static_cast<std::uint16_t>(i);
            list.hist_speed = n->hist_speed;
            list.speed_cat = n->speed_cat;
        }
        const std::uint8_t hint = static_cast<std::uint8_t>((n->flags & gcRteNodeAngleMask) << 2);
        rte_topology_type topo;
        std::uint8_t in_single = 0, out_single = 0;
        if ((status = get_maneuver_topology(mwa, mdb_rte_node_ofs(n), route, i, &n->posn, hint,
                                            &in_info, &out_info, &topo, &in_single, &out_single)) !=
            MDB_STATUS_SUCCESS)
            return status;
        std::uint8_t angle = 0;
        if ((status = MnvAngle(w, i, topo, hint, &angle)) != MDB_STATUS_SUCCESS)
            return status;
        // The topology's lane check of this node (a walk back to a split reads other nodes).
        const std::uint8_t lane_check = mwa->lane_check;
        const std::uint32_t before = route->node_count;
        if (sw.lanes &&
            (status = MnvLane(w, &i, lane_check, mwa->lane_countdown)) != MDB_STATUS_SUCCESS)
            return status;
        n = &route->nodes[i];
        if (route->node_count != before && topo.span)
            ++topo.span_end;
        const bool pushed = w.ng && MnvNgCues(w, i, topo, in_info, out_info);
        if (i > 0 && w.in.whole && in_single && out_single)
            route->nodes[i - 1].flags |= gcRteNodeWholeLink;
        std::uint8_t maneuver = n->spare_a;
        bool fixed = preset;
        if (!preset && topo.span)
        {
            if (topo.span_end >= route->node_count || topo.span_end < i)
                return MDB_STATUS_FAILURE;
            maneuver =
                static_cast<std::uint8_t>((topo.span_kind & gcRteMnvKindMask) | gcRteMnvBit6 |
                                          (topo.span_end > i ? gcRteMnvNoName : 0));
            for (std::uint32_t k = i + 1; k <= topo.span_end; ++k)
                route->nodes[k].spare_a =
                    static_cast<std::uint8_t>(route->nodes[k].spare_a | gcRteMnvBit6 |
                                              (k < topo.span_end ? gcRteMnvNoName : 0));
            fixed = true;
        }
        const bool drive_left = MnvDriveLeft(w);
        rte_mnv_node_facts_type facts{};
        facts.angle = angle;
        facts.in_kind = w.in.kind;
        facts.out_kind = w.out.kind;
        facts.in_speed = w.in.speed_class;
        facts.in_class = w.in.road_class;
        facts.in_attr = w.in.attr_end;
        facts.out_attr = w.out.attr_start;
        facts.in_name = w.in.label;
        facts.out_name = w.out.label;
        facts.in_extra = w.in.extra;
        facts.out_extra = w.out.extra;
        facts.in_toll = w.in.toll;
        facts.out_toll = w.out.toll;
        facts.out_sign = w.out.sign;
        facts.drive_left = drive_left;
        facts.first = i == 0;
        if (!fixed)
        {
            const std::uint8_t kind = rte_get_maneuver_type(
                &sw, mwa->map, angle, w.in.kind, w.out.kind, w.in.label, w.out.label,
                w.in.speed_class, w.out.speed_class, w.in.road_class, w.out.road_class,
                w.in.attr_end, w.out.attr_start, &topo, MnvInBasemap(w, n->map_id),
                rte_mnv_kind(w.prev.maneuver), w.prev.metres, drive_left,
                w.in.byte13 && w.out.byte13);
            maneuver = rte_mnv_adjust_kind(kind, &topo, &facts, i > 0 ? &w.prev : nullptr,
                                           sw.keep_after_ramp);
        }
        // The environmental-zone test.
        if (route->flags == 0 && w.host->restr && w.out.link != kMnvAllOnes && !is_last)
        {
            std::uint8_t zone = 0;
            const std::uint8_t dir = w.out.dir;
            if ((status =
                     rte_find_env_zone_restr(w.host->restr, mwa->nod, w.cfg, mdb_rte_node_ofs(n),
                                             mdb_rte_node_ofs(&route->nodes[i + 1]), w.out.link,
                                             &dir, &zone)) != MDB_STATUS_SUCCESS)
                return status;
            if (zone == 1)
                route->flags = 1;
        }
        // 9: the junction view of the maneuver.
        if (w.jcv && (status = rte_match_jcv(&w.mw->jcv, route, i, w.start)) != MDB_STATUS_SUCCESS)
            return status;
        // 10: adjustments with the node before, flags and kind.
        std::uint8_t folded = 0;
        if (!fixed)
        {
            if (i > 0)
                rte_mnv_fold(&route->nodes[i - 1].spare_a, &maneuver, &facts, &w.prev, &folded);
            maneuver = rte_roundabout_exit(maneuver, &w.right, &w.left);
            maneuver = rte_mnv_attr_kinds(maneuver, &topo, &facts, sw.toll_straight);
            if (i > 0)
                rte_mnv_name_bit(&route->nodes[i - 1].spare_a, maneuver, &facts);
            n->flags |= (w.out.toll ? gcRteNodeToll : 0u) | (w.out.byte15 ? gcRteNodeByte15 : 0u) |
                        (w.out.attr_end & 0x10 ? gcRteNodeSegBit4 : 0u) |
                        (w.out.attr_end & 1 ? gcRteNodeSegBit0 : 0u);
        }
        n->spare_a = maneuver;
        const std::uint8_t kind = rte_mnv_kind(maneuver);
        // 11: merging where nothing happens.
        if (!fixed && rte_mnv_can_merge(&sw, route, i, false))
        {
            if (w.ng && list.count > 0)
            {
                if (list.countdown > 0)
                    --list.countdown;
                else
                    list = {};
            }
            if (pushed)
                MnvNgPop(w);
            rte_mnv_merge(route, i);
            w.prev.metres = rte_mnv_metres(route->nodes[i - 1].length);
            if (link_here)
            {
                w.in = w.out;
                w.in.attr_end = w.out.attr_end;
            }
            if (w.lane_countdown > 0)
                --w.lane_countdown;
            continue;
        }
        // 12: a keep whose fork splits further back.
        if (!fixed && !folded && (kind == gcRteTurnKeepLeft || kind == gcRteTurnKeepRight) &&
            i > 0 && topo.has_incoming && topo.incoming.raw_dist <= kMnvSplitReach &&
            w.in.speed_class >= 3 && w.in.kind != gcRteLinkRoundabout && w.in.kind <= 3)
        {
            const std::uint32_t at = i;
            if ((status = MnvSplitBack(w, &i, kind)) != MDB_STATUS_SUCCESS)
                return status;
            n = &route->nodes[i];
            // This node's record follows it past the record inserted before it.
            if (pushed && i != at)
            {
                MDB_rte_natural_guidance_route_info_type record = MnvNgTop(w);
                record.node_index = static_cast<std::uint16_t>(i);
                MnvNgSetTop(w, record);
            }
        }
        // 13: the natural-guidance record.
        if (pushed)
            MnvNgFinish(w, i, kind);
        // 14: the lane countdown.
        if (!lane_check && w.lane_countdown > 0)
            --w.lane_countdown;
        // 15: the outgoing link becomes the next node's incoming link.
        w.prev.maneuver = n->spare_a;
        w.prev.angle = angle;
        w.prev.metres = rte_mnv_metres(n->length);
        w.prev_topo = topo;
        w.prev.topo = &w.prev_topo;
        w.prev.out_sign = w.out.sign;
        if (link_here)
            w.in = w.out;
        ++i;
    }
    return MDB_STATUS_SUCCESS;
}

// The passes after the walk, in their order.
int MnvFinish(MnvWalk_t& w)
{
    MDB_rte_type* route = w.route;
    rte_mnv_wa_type* mwa = w.mwa;
    const rte_mnv_switches_type& sw = mwa->cfg;
    if (sw.lanes && sw.lanes_reduce)
    {
        rte_mnv_lane_runs(route);
        rte_mnv_merge_pass(&sw, route);
    }
    if (route->node_count == 0)
    {
        const rte_mnv_account_type empty{&sw,     w.host->cost, w.wa->stats, nullptr,
                                         nullptr, nullptr,      mwa,         &w.mw->link};
        return rte_mnv_account(&empty, route);
    }
    const rte_mnv_account_type account{
        &sw,          w.host->cost, w.wa->stats, w.host->link_cb, w.host->link_data,
        w.host->line, mwa,          &w.mw->link};
    int status = rte_mnv_account(&account, route);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const rte_mnv_pass_type pass{mwa, w.start, w.end, &w.mw->link, w.host->u_turn_on};
    if ((status = rte_mnv_uturn_pass(&pass, route)) != MDB_STATUS_SUCCESS ||
        (status = rte_mnv_slight_turn_pass(&pass, route)) != MDB_STATUS_SUCCESS)
        return status;
    if (sw.vehicle != 4)
        rte_mnv_jog_pass(route);
    rte_mnv_keeps_before_turn(route);
    // The node map is closed; the basemap stays open.
    if (mwa->map && mwa->map != mwa->basemap)
        (void)MDB_close(mwa->map);
    mwa->map = nullptr;
    mwa->map_id = 0;
    if (route->map_change_count != 0 &&
        (status = rte_jumps_to_nodes(route, w.heap_end)) != MDB_STATUS_SUCCESS)
        return status;
    if (!w.host->basemap || w.host->basemap_idx < 0)
        return MDB_STATUS_SUCCESS;
    const MDB_rte_nod_wa_type* bmap =
        rte_get_map(w.wa->map_cache, w.host->basemap_idx, false, nullptr);
    if (!bmap)
        return MDB_STATUS_FAILURE;
    const rte_mnv_basemap_pass_type basemap{w.host->basemap, bmap->map_id, w.start,
                                            w.host->start_in_basemap, &w.mw->link};
    return rte_mnv_basemap_pass(&basemap, route);
}

int MnvRun(MnvWalk_t& w)
{
    MDB_rte_type* route = w.route;
    if (route->node_count == 0)
        return MnvFinish(w);
    // 3: the start link is the first node's incoming link.
    int status = open_maneuver_map(w.mwa, w.start->map_id);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_rte_node_id_type& first = route->nodes[0];
    const std::uint32_t id = mdb_rte_node_ofs(&first);
    if (id != (w.start->node1 & 0xFFFFFF) && id != (w.start->node2 & 0xFFFFFF))
        return MDB_STATUS_FAILURE;
    const auto dir = static_cast<std::uint8_t>(id == (w.start->node2 & 0xFFFFFF));
    MDB_ulnk_hdr_type hdr{};
    if ((status = MnvReadLink(w, w.start->link_id & 0xFFFFFF, dir, &hdr, &w.in)) !=
        MDB_STATUS_SUCCESS)
        return status;
    // The last node leaves on the end goal's link, towards the goal point.
    MDB_rte_node_id_type& last = route->nodes[route->node_count - 1];
    mdb_rte_node_set_link_id(&last, w.end->link_id & 0xFFFFFF);
    const std::uint32_t last_id = mdb_rte_node_ofs(&last);
    if (last_id == (w.end->node1 & 0xFFFFFF))
        last.flags |= gcRteNodeDir;
    else if (last_id == (w.end->node2 & 0xFFFFFF))
        last.flags &= ~gcRteNodeDir;
    // 4: lone nodes between two maps.
    if ((status = MnvLoneNodes(w)) != MDB_STATUS_SUCCESS)
        return status;
    MnvLayoutBegin(w);
    status = MnvWalk(w);
    MnvLayoutEnd(w);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return MnvFinish(w);
}
} // namespace

int RTE_get_route_maneuvers(RTE_wa_type* wa, MDB_rte_type* route, const MDB_rte_goal_type* start,
                            const MDB_rte_goal_type* end, std::uint32_t meeting, void* heap_end)
{
    if (!wa || !wa->cfg || !route || !heap_end || (route->node_count != 0 && !route->nodes))
        return MDB_STATUS_FAILURE;
    auto* const top = static_cast<std::uint8_t*>(heap_end);
    if (route->node_count != 0)
    {
        const auto* nodes = reinterpret_cast<const std::uint8_t*>(route->nodes);
        if (top < nodes || std::uint64_t{route->node_count} * gcMdbRteNodeSize >
                               static_cast<std::uint64_t>(top - nodes))
            return MDB_STATUS_FAILURE;
        if (!start || !end)
            return MDB_STATUS_FAILURE;
    }
    // 1: maneuver bytes and positions cleared, no natural-guidance records yet.
    for (std::uint32_t i = 0; i < route->node_count; ++i)
    {
        route->nodes[i].spare_a = 0;
        route->nodes[i].posn = {};
    }
    route->mnv_count = 0;
    route->mnvs = reinterpret_cast<MDB_rte_mnv_type*>(top);
    // 2: the maneuver work area in the scratch buffer.
    const RTE_maneuver_host_type none{};
    const RTE_maneuver_host_type* host = wa->maneuvers ? wa->maneuvers : &none;
    void* scratch = host->scratch;
    std::size_t space = host->scratch_size;
    if (!scratch ||
        !std::align(alignof(rte_maneuver_wa_type), sizeof(rte_maneuver_wa_type), scratch, space))
        return MDB_STATUS_LIMIT;
    auto* mw = static_cast<rte_maneuver_wa_type*>(scratch);
    MDB_create_work_area(&mw->map);
    MDB_create_work_area(&mw->series);
    MDB_init_work_area(&mw->map);
    MDB_init_work_area(&mw->series);
    rte_mnv_wa_init(&mw->mnv, wa->map_cache, &mw->map, host->basemap, host->basemap_idx);
    mw->mnv.cfg = rte_mnv_switches(wa->cfg);
    mw->mnv.rte_cfg = wa->cfg;
    mw->jcv_wa = {};
    mw->jcv = {};
    mw->link = {};
    MnvWalk_t w{};
    w.wa = wa;
    w.host = host;
    w.cfg = wa->cfg;
    w.mw = mw;
    w.mwa = &mw->mnv;
    w.route = route;
    w.start = start;
    w.end = end;
    w.heap_end = heap_end;
    w.meeting = meeting;
    w.jcv = host->jcv_cb != nullptr;
    if (w.jcv)
    {
        mw->jcv.wa = &mw->jcv_wa;
        mw->jcv.file_cb = host->jcv_cb;
        mw->jcv.file_user = host->jcv_data;
        mw->jcv.cache = wa->map_cache;
        mw->jcv.link_id = gcMdbJcvNone;
    }
    // Natural guidance needs room for two more node records and one record above the nodes.
    if (route->node_count != 0)
    {
        const auto* nodes_end = reinterpret_cast<const std::uint8_t*>(route->nodes) +
                                std::uint64_t{route->node_count} * gcMdbRteNodeSize;
        w.ng = w.mwa->cfg.natural_guidance && static_cast<std::uint64_t>(top - nodes_end) >=
                                                  2 * gcMdbRteNodeSize + gcMdbRteMnvSize;
    }
    w.mwa->cfg.natural_guidance = w.ng ? 1 : 0;
    const int status = MnvRun(w);
    if (w.mwa->map && w.mwa->map != w.mwa->basemap)
        (void)MDB_close(w.mwa->map);
    (void)MDB_close(&mw->series);
    if (w.jcv)
        (void)MDB_jcv_close_wa(&mw->jcv_wa);
    MDB_destroy_work_area(&mw->series);
    MDB_destroy_work_area(&mw->map);
    return status;
}

int RTE_get_state_maneuvers(RTE_route_state_type* st, MDB_rte_type* route,
                            const MDB_rte_goal_type* start, const MDB_rte_goal_type* dest,
                            std::uint32_t meeting, std::uint8_t* first_free, std::uint8_t* free_end)
{
    RTE_maneuver_host_type& h = st->mnv_host;
    h = RTE_maneuver_host_type{};
    const std::size_t need = sizeof(rte_maneuver_wa_type) + alignof(rte_maneuver_wa_type);
    if (free_end < first_free || static_cast<std::size_t>(free_end - first_free) < need)
        return MDB_STATUS_LIMIT;
    auto* scratch = free_end - need;
    scratch -= reinterpret_cast<std::uintptr_t>(scratch) % alignof(rte_maneuver_wa_type);
    h.scratch = scratch;
    h.scratch_size = static_cast<std::uint32_t>(free_end - scratch);
    h.basemap = st->bmap_wa;
    h.basemap_idx = st->x.bmap_idx;
    h.start_in_basemap = st->bmap_wa != nullptr && start->map_id == st->bmap_nod.map_id ? 1 : 0;
    h.cost = &st->cost;
    h.restr = &st->restr;
    h.jcv_cb = st->jcv_cb;
    h.jcv_data = st->jcv_ctx;
    h.line = st->line;
    h.u_turn_on = st->wa.cfg->allow_u_turns;
    h.traffic_light_on = st->x.traffic_ctrl_on;
    h.elevation_on = st->x.elev_on;
    st->wa.maneuvers = &h;
    // The builder reads the nodes' lengths in 2^-32 of the earth's circumference and converts
    // them to metres itself: the assembly's metres are given back in those units. The last
    // node keeps the time and fuel of the destination's partial link (its speed category 8
    // adds next to nothing there).
    for (std::uint32_t i = 0; i < route->node_count; ++i)
        route->nodes[i].length = rte_metres_to_units(route->nodes[i].length);
    return RTE_get_route_maneuvers(&st->wa, route, start, dest, meeting, scratch);
}
