/*
 * Describes what a route meets at one node: the link it arrives by, the link it leaves by, how the
 * other branches lie around them, and which restrictions, landmarks and map jumps apply. The
 * maneuver work area is shared by nearly all of it and holds one open map and one node with its
 * adjacencies. open_maneuver_map must select the map first; get_maneuver_adj then loads a node,
 * and a call for another node replaces it. Bearings are bytes with 256 units to the circle, so
 * differences are cast back to eight bits to wrap, and 64 is a right angle.
 */
#include "UNT/MDB/guidance/mdb_RteTopology.h"

#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteElev.h"
#include "UNT/MDB/graph/mdb_RteRestr.h"
#include "UNT/MDB/guidance/mdb_RteGuidanceSeg.h"
#include "UNT/MDB/route/mdb_RteEdge.h"
#include "UNT/MDB/route/mdb_RteNrstNode.h"
#include "UNT/MDB/route/mdb_RteRestrApply.h"
#include "UNT/MDB/search/mdb_NrstNodes.h"
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::uint32_t kTopoNone = 0xFFFFFFFFu;
// Link-level restriction kinds the scan decodes: 0, 6, 7, 12, 13, 16, 18, 21, 25, 26, 27.
constexpr std::uint32_t kTopoRestrKinds = 1u << 0 | 1u << 6 | 1u << 7 | 1u << 12 | 1u << 13 |
                                          1u << 16 | 1u << 18 | 1u << 21 | 1u << 25 | 1u << 26 |
                                          1u << 27;

// An angle folded into 0..128.
std::uint8_t TopoFold(std::uint8_t a)
{
    // The side is lost on purpose: 240 (16 units to the left) and 16 (16 to the right) both give
    // 16.
    return static_cast<std::uint8_t>(a > 128 ? 256 - a : a);
}

bool TopoClosed(const MDB_adj_node_info_type& a)
{
    return (a.adj_flags >> 1 & 1) != 0;
}

bool TopoPairMark(const MDB_adj_node_info_type& a)
{
    return (a.link_attr2 >> 15 & 1) != 0;
}

// The bit is seen from the node that owns the adjacency. The link a route leaves by therefore
// carries the route's own direction bit, and the link it arrived by carries the opposite one.
std::uint8_t TopoDir(const MDB_adj_node_info_type& a)
{
    return static_cast<std::uint8_t>(a.adj_flags >> 2 & 1);
}

std::uint8_t TopoSpeed(const MDB_adj_node_info_type& a)
{
    return static_cast<std::uint8_t>(a.adj_flags >> 14 & 7);
}

std::uint8_t TopoClass(const MDB_adj_node_info_type& a)
{
    return static_cast<std::uint8_t>(a.adj_flags >> 28 & 7);
}

// Whether a restriction's link sequence starts with the incoming link at the node and goes on
// along the route's next nodes and links.
bool TopoRestrOnRoute(const MDB_rte_restriction_type& r, std::uint32_t node,
                      const MDB_adj_node_info_type& in, const MDB_rte_type* route,
                      std::uint32_t index)
{
    // The record's nodes[1] is route node index, so nodes[k] is compared with route node index + k
    // - 1. With index 10, nodes[2] must be route node 11 and links[1] the link leaving route node
    // 10. A sequence that runs past the end of the route does not match, and one of two nodes
    // needs the incoming link alone. Route nodes hold 24-bit offsets, hence the masks.
    const std::uint32_t n = std::min<std::uint32_t>(r.node_count, gcMdbRestrMaxNodes);
    if (n < 2 || r.nodes[0] != in.node_id || r.nodes[1] != node || r.links[0] != in.link_ref)
        return false;
    for (std::uint32_t k = 2; k < n; ++k)
    {
        const std::uint32_t at = index + k - 1;
        if (at >= route->node_count)
            return false;
        if ((r.nodes[k] & 0xFFFFFF) != mdb_rte_node_ofs(&route->nodes[at]) ||
            (r.links[k - 1] & 0xFFFFFF) != mdb_rte_node_link_id(&route->nodes[at - 1]))
            return false;
    }
    return true;
}

// Whether a restriction's links hold the incoming link at the node: the pair (node, the
// incoming link's far node), or the reverse pair when the record holds both ways.
bool TopoLaneLink(const MDB_rte_restriction_type& r, std::uint32_t node,
                  const MDB_adj_node_info_type& in)
{
    const std::uint32_t n = std::min<std::uint32_t>(r.node_count, gcMdbRestrMaxNodes);
    for (std::uint32_t k = 0; k + 1 < n; ++k)
        if (r.links[k] == in.link_ref &&
            ((r.nodes[k] == node && r.nodes[k + 1] == in.node_id) ||
             (r.both_directions && r.nodes[k] == in.node_id && r.nodes[k + 1] == node)))
            return true;
    return false;
}

// Whether a restriction's two links are the incoming and the outgoing link (either order when
// it holds both ways).
bool TopoRestrPair(const MDB_rte_restriction_type& r, std::uint32_t in, std::uint32_t out)
{
    // Two links need three nodes; a shorter record has no second link to compare.
    if (r.node_count < 3)
        return false;
    return (r.links[0] == in && r.links[1] == out) ||
           (r.both_directions && r.links[0] == out && r.links[1] == in);
}

// A kind-27 landmark of the node into the landmark list, with its preposition in the engine's
// language. A landmark without a preposition in that language (3) or without one at all (1)
// is passed over; a failed read ends the scan.
int TopoLandmark(rte_mnv_wa_type* mwa, const MDB_rte_restriction_type& r)
{
    MDB_rte_natural_guidance_preposition_type p{};
    const int status = mdb_rte_get_natural_guidance_preposition(&mwa->map->ng_prep, r.landmark_type,
                                                                MDB_get_language(), &p);
    if (status == MDB_STATUS_NOTHING || status == MDB_STATUS_FAILURE)
        return MDB_STATUS_SUCCESS;
    if (status != MDB_STATUS_SUCCESS)
        return status;
    rte_landmark_list_type& l = mwa->landmarks;
    // Once the list is full, further landmarks are dropped and the scan goes on without an error.
    if (l.count < gcRteLandmarkRoom)
        l.entries[l.count++] = rte_landmark_entry(&r, &p, mwa->node_id);
    return MDB_STATUS_SUCCESS;
}

// The link-level restrictions of the node that apply to the route through it; *access gets
// the access value of a kind-6 restriction.
int TopoRestrictions(rte_mnv_wa_type* mwa, const MDB_rte_type* route, std::uint32_t index,
                     const MDB_adj_node_info_type& in, std::uint32_t out_link,
                     std::uint16_t* access, rte_topology_type* t)
{
    MDB_rte_link_restr_iter_type cursor{};
    MDB_rte_restriction_type r{};
    bool lane_seen = false, lane_counted = false;
    int status = MDB_rte_get_first_link_level_restr(mwa->nod, mwa->restr_pos, &mwa->block, &cursor,
                                                    &r, nullptr, kTopoRestrKinds);
    // Each restriction is read once: a node's records are counted.
    for (std::uint32_t n = 0; status == MDB_STATUS_SUCCESS && n < 0x10000; ++n)
    {
        // A restriction that does not hold falls through to the read at the end of the loop body;
        // a continue here would miss that read and look at the same record again.
        bool holds = true;
        if (r.dtm_pos != 0)
        {
            std::uint8_t now = 0;
            const MDB_rte_cfg_type* c = mwa->rte_cfg;
            const scposn_type at{mwa->node.lat, mwa->node.lon};
            // A restriction with a time condition is ignored when the configuration gives no date
            // or time, since it cannot be evaluated.
            if (!c || !c->date || !c->time)
                holds = false;
            else if ((status = rte_restriction_check_date_time_mods(
                          nullptr, &mwa->nod->nod, c->date, c->time, c->sunrise, c->sunset, &at,
                          static_cast<std::uint32_t>(r.dtm_pos), 0, &now)) != MDB_STATUS_SUCCESS)
                return status;
            else
                holds = now != 0;
        }
        // The value is inverted within twelve bits: a sub of 0x00F becomes 0xFF0. A later kind-6
        // record replaces an earlier one.
        if (holds && r.kind == 6)
            *access = static_cast<std::uint16_t>(~r.sub & 0xFFF);
        else if (holds && r.kind == 21)
        {
            // The first code that yields a value stays. Any code but 42 and 20 gives 0, which
            // leaves the field open for the next record.
            if (mwa->cfg.natural_guidance && mwa->route_code == 0 &&
                TopoRestrPair(r, in.link_ref, out_link))
                mwa->route_code = r.code21 == 42 ? 3 : r.code21 == 20 ? 2 : 0;
        }
        else if (holds && (r.kind == 13 || r.kind == 25))
        {
            // The dialect switch picks which of the two kinds counts, so a node that carries both
            // is not evaluated twice. This test looks for the incoming link anywhere in the record
            // and does not ask that the route follows it.
            if (r.kind == (mwa->cfg.dialect ? 25 : 13) && r.node_count != 1 && !lane_seen &&
                TopoLaneLink(r, mwa->node_id, in))
            {
                lane_seen = true;
                mwa->lane_check = 1;
            }
        }
        else if (holds && TopoRestrOnRoute(r, mwa->node_id, in, route, index))
        {
            switch (r.kind)
            {
            case 16:
                t->suppressed = 1;
                break;
            case 7:
                // A record whose sub is 0 forces the maneuver only if the kind7 switch is on; any
                // other sub does so regardless.
                if (r.sub != 0 || mwa->cfg.kind7)
                    t->forced = 1;
                break;
            case 0:
                if (r.sub & 1)
                    t->map_flag = 1;
                break;
            case 27:
                if (mwa->cfg.natural_guidance && mwa->map &&
                    (status = TopoLandmark(mwa, r)) != MDB_STATUS_SUCCESS)
                    return status;
                break;
            case 12:
            case 26:
                if (r.kind == (mwa->cfg.dialect ? 26 : 12) && !lane_counted)
                {
                    lane_counted = true;
                    mwa->lane_check = 1;
                    mwa->lane_countdown =
                        static_cast<std::uint8_t>(r.node_count > 3 ? r.node_count - 3 : 0);
                }
                break;
            case 18:
                // The first matching span wins; later ones at the same node are ignored.
                if (!t->span && mwa->cfg.map_maneuvers)
                {
                    t->span = 1;
                    t->span_kind = static_cast<std::uint8_t>(r.sub >> 4 & 0x3F);
                    // This is the route index of the span's last node but one. With index 10 and 5
                    // nodes, nodes[1] is route node 10 and nodes[4] is route node 13, so the value
                    // is 12.
                    t->span_end = r.node_count + index - 3;
                }
                break;
            default:
                break;
            }
        }
        status = MDB_rte_get_next_link_level_restr(mwa->nod, &cursor, &r, kTopoRestrKinds);
    }
    // Nothing more to read is the normal end of the scan, also for a node whose first read finds
    // no record.
    return status == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : status;
}

// Separates the first two adjacencies with the same bearing by the true angles to their far
// nodes.
void TopoSeparate(rte_mnv_wa_type* mwa)
{
    // Equal bearings would make two branches indistinguishable to the left and right counts. Only
    // the first such pair is treated, and if either far node cannot be read the bearings stay
    // equal.
    for (std::uint32_t i = 0; i < mwa->adj_cnt; ++i)
        for (std::uint32_t j = i + 1; j < mwa->adj_cnt; ++j)
        {
            if (mwa->adjs[i].bearing != mwa->adjs[j].bearing)
                continue;
            MDB_rte_node_info_type far[2]{};
            MDB_rte_node_block_type block{};
            far[0].node_id = mwa->adjs[i].node_id;
            far[1].node_id = mwa->adjs[j].node_id;
            if (RTE_get_node_info(mwa->nod, &block, &far[0], nullptr) != MDB_STATUS_SUCCESS ||
                RTE_get_node_info(mwa->nod, &block, &far[1], nullptr) != MDB_STATUS_SUCCESS)
                return;
            const scposn_type at{mwa->node.lat, mwa->node.lon};
            const scposn_type a{far[0].lat, far[0].lon}, b{far[1].lat, far[1].lon};
            // The first branch is moved one unit away from the second. If both have bearing 64
            // while the true angles are 62 and 66, the difference is 4 and the first becomes 63;
            // with the angles exchanged the difference is 252 and it becomes 65. The change goes
            // into the work area's list, so later readers of this node see it until the node is
            // loaded again.
            const auto diff = static_cast<std::uint8_t>(mdb_rte_calc_seg_angle(&at, &b) -
                                                        mdb_rte_calc_seg_angle(&at, &a));
            mwa->adjs[i].bearing =
                static_cast<std::uint8_t>(mwa->adjs[i].bearing + (diff > 128 ? 1 : 0xFF));
            return;
        }
}
} // namespace

void rte_mnv_wa_init(rte_mnv_wa_type* mwa, RTE_map_cache_type* cache, MDB_work_area_tag_type* own,
                     MDB_work_area_tag_type* basemap, std::int16_t basemap_idx)
{
    *mwa = {};
    // The assignment before this clears the switches and the route configuration too, so a caller
    // has to set them after this call.
    mwa->cache = cache;
    mwa->own = own;
    mwa->basemap = basemap;
    mwa->basemap_idx = basemap_idx;
    // Zero could be a real node id, so the cleared value would not do as a mark for no node
    // loaded.
    mwa->node_id = kTopoNone;
}

int open_maneuver_map(rte_mnv_wa_type* mwa, std::uint32_t map_id)
{
    if (!mwa || !mwa->cache)
        return MDB_STATUS_FAILURE;
    // Id 0 stands for no map open and therefore never takes this shortcut. When it is taken, the
    // loaded node stays valid.
    if (mwa->map_id != 0 && mwa->map_id == map_id)
        return MDB_STATUS_SUCCESS;
    const std::int16_t idx = RTE_get_map_cache_idx(mwa->cache, map_id);
    if (idx < 0)
        return MDB_STATUS_FAILURE;
    // The basemap is opened elsewhere and only borrowed, so it is left open; just the own work
    // area is closed here.
    if (mwa->map && mwa->map != mwa->basemap)
        (void)MDB_close(mwa->map);
    // Everything tied to the old map is dropped before the new one is opened. If a later step
    // fails, no graph or node of the previous map can be taken for the new one.
    mwa->map = nullptr;
    mwa->map_id = 0;
    mwa->nod = nullptr;
    mwa->node_id = kTopoNone;
    MDB_rte_nod_wa_type* nod = rte_get_map(mwa->cache, idx, true, nullptr);
    if (!nod)
        return MDB_STATUS_FAILURE;
    // With neither a basemap match nor an own work area, map stays null and only the routing graph
    // is usable. Code that reads links, landmarks or guidance segments therefore tests map first.
    if (idx == mwa->basemap_idx && mwa->basemap)
        mwa->map = mwa->basemap;
    else if (mwa->own)
    {
        const int status = MDB_open(mwa->own, nod->name, nullptr, nod->user_handle);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        mwa->map = mwa->own;
    }
    if (mwa->map)
        (void)MDB_set_rsltn(mwa->map, 24, 0);
    // These are set last, so that map_id names a map only after every step has succeeded and a
    // failed call is tried again next time.
    mwa->nod = nod;
    mwa->map_id = map_id;
    return MDB_STATUS_SUCCESS;
}

int get_maneuver_adj(rte_mnv_wa_type* mwa, std::uint32_t node_id)
{
    // The node and its adjacencies are cached separately: the same id costs no read, and if only
    // the adjacency read failed, the next call repeats just that. Pointers into adjs see another
    // node's data once this is called with a different id.
    if (!mwa || !mwa->nod)
        return MDB_STATUS_FAILURE;
    if (node_id != mwa->node_id)
    {
        // The id is withdrawn before reading, so a failed read does not leave a half-filled node
        // that a later call would accept as loaded.
        mwa->node_id = kTopoNone;
        mwa->adjs_loaded = 0;
        mwa->node = {};
        mwa->node.node_id = node_id;
        const int status = RTE_get_node_info(mwa->nod, &mwa->block, &mwa->node, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        mwa->node_id = node_id;
    }
    if (!mwa->adjs_loaded)
    {
        std::uint32_t count = 0, end = 0;
        const int status =
            RTE_get_node_adj_list(mwa->nod, nullptr, &mwa->node, &mwa->block, 0, mwa->adjs,
                                  gcRteMnvMaxAdjs, &count, &end, nullptr, nullptr, 1);
        // On a limit status the branches beyond gcRteMnvMaxAdjs are left out and the rest is used.
        if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_LIMIT)
            return status;
        mwa->adj_cnt = std::min(count, gcRteMnvMaxAdjs);
        // The restriction records are read from where the adjacency list ends, which is why the
        // position is known only now. It is 0 when node flag 0x10 is clear, and
        // get_maneuver_topology then skips the scan.
        mwa->restr_pos = (mwa->node.node_flags & 0x10) ? end : 0;
        mwa->adjs_loaded = 1;
    }
    return MDB_STATUS_SUCCESS;
}

// Recognises a road that ends at, or crosses, a road with separate carriageways. It needs exactly
// two branches at about a right angle, exactly one continuation that is a guidance segment, and no
// adjacency beyond those expected. found and index report on the continuation alone, so found can
// be 1 although the result is 0.
std::uint8_t is_qualified_for_doubly_digitized_t_junc(const MDB_adj_node_info_type* adjs,
                                                      std::uint32_t count, const std::uint8_t* seg,
                                                      std::uint32_t in_index, std::uint8_t vehicle,
                                                      std::uint8_t* in_is_seg, std::uint8_t* found,
                                                      std::uint32_t* index)
{
    *found = 0;
    *index = kTopoNone;
    if (!adjs || !seg || in_index >= count)
        return 0;
    const MDB_adj_node_info_type& in = adjs[in_index];
    const bool in_seg = seg[in_index] != 0;
    // The incoming adjacency points back along the road just driven; half a turn gives the
    // direction of travel. Bearing 128 gives arrival 0, and branches at 64 and 192 then both fold
    // to 64 and count as perpendicular.
    const auto arrival = static_cast<std::uint8_t>(in.bearing + 128);
    std::uint32_t perpendicular = 0, continuations = 0;
    bool reverse = false;
    for (std::uint32_t j = 0; j < count; ++j)
    {
        const MDB_adj_node_info_type& a = adjs[j];
        if (j == in_index)
        {
            // An incoming link that is a guidance segment itself counts as the one continuation,
            // so any further segment straight ahead makes the count 2 and found 0.
            if (in_seg)
            {
                *in_is_seg = 0;
                *index = j;
                ++continuations;
            }
            continue;
        }
        // Closed branches are ignored unless they carry the pair mark; for vehicle 4 closure has
        // no effect here.
        if (vehicle != 4 && TopoClosed(a) && !TopoPairMark(a))
            continue;
        const std::uint8_t g = TopoFold(static_cast<std::uint8_t>(a.bearing - arrival));
        if (g >= 49 && g <= 80)
            ++perpendicular;
        // A marked branch within 16 units of straight back, with the incoming link marked as well,
        // is taken as the other carriageway of the incoming road.
        if (g >= 112 && TopoPairMark(a) && TopoPairMark(in))
            reverse = true;
        if (seg[j] && !TopoClosed(a) && g <= 16)
        {
            *index = j;
            ++continuations;
        }
    }
    *found = continuations == 1 ? 1 : 0;
    // Expected are the incoming link, the two perpendicular branches and, unless the incoming link
    // is the segment itself, the segment ahead: 3 or 4. An opposite carriageway adds one, so a
    // segment ahead plus a reverse branch wants 5.
    const std::uint32_t want = (in_seg ? 3u : 4u) + (reverse ? 1u : 0u);
    return perpendicular == 2 && *found && count == want ? 1 : 0;
}

// Fills the counts of the topology from arrays that run parallel to adjs. It adds to counters and
// keeps running minima and maxima, so t must come fresh from rte_topology_init. Either index may
// be -1 for a link that was not found; without an outgoing one the arrival direction takes its
// place.
void rte_topology_branches(const rte_mnv_switches_type* cfg, const MDB_adj_node_info_type* adjs,
                           std::uint32_t count, int in_idx, int out_idx, std::uint8_t arrival,
                           const std::uint8_t* kinds, const std::uint8_t* access,
                           const std::uint32_t* names, std::uint32_t in_name,
                           std::uint32_t out_name, std::uint8_t dual_t, rte_topology_type* t)
{
    const auto other = [&](std::uint32_t j, bool skip_out)
    { return static_cast<int>(j) != in_idx && !(skip_out && static_cast<int>(j) == out_idx); };
    const bool pedestrian = cfg->vehicle == 4;
    const std::uint8_t in_kind = in_idx >= 0 ? kinds[in_idx] : 0;
    const std::uint8_t out_kind = out_idx >= 0 ? kinds[out_idx] : 0;
    const std::uint8_t out_bearing = out_idx >= 0 ? adjs[out_idx].bearing : arrival;
    // These bounds are the window around the outgoing bearing inside which a branch competes with
    // it: normally less than 32 units to either side, and less than 48 when leaving by a ramp.
    // Leaving a roundabout sets both to 128, which lets in every bearing except the exact opposite
    // of the outgoing one.
    unsigned lo = 32, hi = 224;
    if (in_kind == gcRteLinkRoundabout)
    {
        lo = hi = 128;
        if (out_kind == gcRteLinkRoundabout)
            lo = 32, hi = 224;
    }
    else if (out_kind == gcRteLinkRamp)
        lo = 48, hi = 208;
    const auto competes = [&](const MDB_adj_node_info_type& a)
    {
        // A branch also competes if it lies within 16 units of straight on, however far it is from
        // the outgoing link. With arrival 0 and outgoing 64, a branch at 10 is outside the window
        // (10 - 64 wraps to 202) but still competes.
        const auto d = static_cast<std::uint8_t>(a.bearing - out_bearing);
        const auto e = static_cast<std::uint8_t>(a.bearing - arrival);
        return d < lo || d > hi || e < 17 || e > 239;
    };
    const auto near = [&](const MDB_adj_node_info_type& a)
    {
        // The same test with the window 16 units wider on both sides; it finds branches that just
        // miss competing.
        const auto d = static_cast<std::uint8_t>(a.bearing - out_bearing);
        const auto e = static_cast<std::uint8_t>(a.bearing - arrival);
        return d < lo + 16 || d > hi - 16 || e < 17 || e > 239;
    };
    t->adj_cnt = static_cast<std::uint8_t>(count);
    // First pass: every branch but the incoming one.
    int best = -1;
    std::uint8_t best_dev = 0;
    for (std::uint32_t j = 0; j < count; ++j)
    {
        if (!other(j, false))
            continue;
        const MDB_adj_node_info_type& a = adjs[j];
        // Closed branches are part of this count; open_cnt leaves them out unless the vehicle is
        // 4.
        ++t->branch_cnt;
        const bool open = pedestrian || !TopoClosed(a);
        if (open)
            ++t->open_cnt;
        const std::uint8_t e = TopoFold(static_cast<std::uint8_t>(a.bearing - arrival));
        // Ahead means up to 80 units off the arrival direction. Offsets of 1 to 48 are near and 49
        // to 80 wide, while a branch exactly straight on is in neither. A closed branch with the
        // pair mark is admitted only at a recognised T junction.
        if (e <= 80 && (open || (dual_t && TopoPairMark(a))))
        {
            ++t->ahead_cnt;
            if (e > 0 && e <= 48 && a.bearing != arrival)
                ++t->ahead_near_cnt;
            if (e > 48)
                ++t->ahead_wide_cnt;
        }
        if (!open)
            continue;
        // A smaller deviation starts the tie count anew. Among equals the route's own outgoing
        // branch is preferred, so a tie does not make the route look as if it left the straightest
        // way.
        if (best < 0 || e < best_dev)
        {
            best = static_cast<int>(j);
            best_dev = e;
            t->ties = 0;
        }
        else if (e == best_dev)
        {
            ++t->ties;
            if (static_cast<int>(j) == out_idx)
                best = static_cast<int>(j);
        }
    }
    if (best >= 0)
    {
        t->straightest = adjs[best];
        t->has_straightest = 1;
    }
    if (out_idx >= 0 && t->has_straightest)
    {
        // The flags cover a narrow sector: 225 to 255 is up to 31 units left and 1 to 31 is right.
        // From 32 to 224 none of the three is set.
        const auto d = static_cast<std::uint8_t>(adjs[out_idx].bearing - t->straightest.bearing);
        t->out_is_straightest = d == 0;
        t->out_left_of_straightest = d >= 225;
        t->out_right_of_straightest = d >= 1 && d <= 31;
        // This is an assumption that the second pass withdraws as soon as it meets another open
        // branch. all_ramps likewise starts as true only if the route itself leaves by a ramp.
        t->alone = 1;
        if (out_kind == gcRteLinkRamp)
        {
            t->all_ramps = 1;
            ++t->ramp_cnt;
        }
    }
    // Second pass: the open branches other than the route's two.
    bool any_near = false;
    for (std::uint32_t j = 0; j < count; ++j)
    {
        const MDB_adj_node_info_type& a = adjs[j];
        if (!other(j, true) || (!pedestrian && TopoClosed(a)))
            continue;
        t->alone = 0;
        t->max_speed = std::max(t->max_speed, TopoSpeed(a));
        t->max_class = std::max(t->max_class, TopoClass(a));
        t->min_class = std::min(t->min_class, TopoClass(a));
        if (near(a))
        {
            any_near = true;
            t->max_class_near = std::max(t->max_class_near, TopoClass(a));
        }
        if (!competes(a))
            continue;
        const std::uint8_t kind = kinds[j];
        ++t->competing_cnt;
        if (kind == gcRteLinkRamp)
            ++t->competing_ramps;
        else
            t->all_ramps = 0;
        // Counts competitors with the route's name, but only where the route keeps its name
        // through the node; after a change of name there is nothing to confuse.
        if (in_name == out_name && names[j] == in_name)
            ++t->same_name_cnt;
        if (access[j])
            ++t->competing_std;
        const std::uint8_t dev = TopoFold(static_cast<std::uint8_t>(a.bearing - arrival));
        // Of competitors with the same deviation the first one stays as the closest.
        if (dev < t->min_dev)
        {
            t->min_dev = dev;
            t->closest_node = a.node_id;
            t->closest_link = a.link_ref;
        }
        // Sides are relative to the outgoing link, not to the arrival: with outgoing 64, a branch
        // at 32 gives 224 and is left, one at 90 gives 26 and is right.
        const auto d = static_cast<std::uint8_t>(a.bearing - out_bearing);
        if (d == 0)
        {
            ++t->overlap_cnt;
            t->overlap_ramps += kind == gcRteLinkRamp;
        }
        else if (d >= 128)
        {
            ++t->left_cnt;
            t->left_roundabouts += kind == gcRteLinkRoundabout;
            t->left_ramps += kind == gcRteLinkRamp;
        }
        else
        {
            ++t->right_cnt;
            t->right_roundabouts += kind == gcRteLinkRoundabout;
            t->right_ramps += kind == gcRteLinkRamp;
        }
    }
    if (!t->all_ramps)
        return;
    // Stricter than the pass before: closed branches and those outside the window are looked at
    // too, and a single one that is no ramp, or has no far node, clears the flag. ramp_cnt then
    // holds just the ramps met before it.
    for (std::uint32_t j = 0; j < count && t->all_ramps; ++j)
    {
        if (!other(j, true))
            continue;
        if (adjs[j].node_id == kTopoNone || kinds[j] != gcRteLinkRamp)
            t->all_ramps = 0;
        else
            ++t->ramp_cnt;
    }
    // The third pass adds to the same counters. It runs only if no branch has competed so far,
    // otherwise branches would be counted twice.
    if (!(any_near && t->all_ramps && t->competing_cnt == 0))
        return;
    // Near ramps only: the sides by a second, wider window.
    for (std::uint32_t j = 0; j < count; ++j)
    {
        const MDB_adj_node_info_type& a = adjs[j];
        if (!other(j, true) || (!pedestrian && TopoClosed(a)))
            continue;
        const auto d = static_cast<std::uint8_t>(a.bearing - out_bearing);
        const std::uint8_t e = TopoFold(static_cast<std::uint8_t>(a.bearing - arrival));
        // Up to 48 units around the outgoing link, or 32 around straight on instead of 16. With
        // arrival 0 and outgoing 80, a ramp at 20 did not compete before (196 from the outgoing
        // link, 20 from straight on) but is counted here, on the left.
        if (!(d < 49 || d > 207 || e <= 32))
            continue;
        const bool ramp = kinds[j] == gcRteLinkRamp;
        ++t->competing_cnt;
        t->competing_ramps += ramp;
        if (d == 0)
            ++t->overlap_cnt, t->overlap_ramps += ramp;
        else if (d >= 128)
            ++t->left_cnt, t->left_ramps += ramp;
        else
            ++t->right_cnt, t->right_ramps += ramp;
    }
}

// Brings the pieces together for one node: load, find the route's two adjacencies, scan the
// restrictions, then collect kinds, names and segments for rte_topology_branches. The node must
// belong to the map selected by open_maneuver_map. A missing incoming or outgoing adjacency is no
// error, but the results that depend on it stay at their initial values.
int get_maneuver_topology(rte_mnv_wa_type* mwa, std::uint32_t node, const MDB_rte_type* route,
                          std::uint32_t index, scposn_type* out_position, std::uint8_t angle,
                          const _guidance_link_info_type* in, const _guidance_link_info_type* out,
                          rte_topology_type* t, std::uint8_t* out_in_single,
                          std::uint8_t* out_out_single)
{
    if (!mwa || !in || !out || !t)
        return MDB_STATUS_FAILURE;
    rte_topology_init(t, node);
    // These belong to a single node. The scan only ever sets them, so values from the node before
    // would otherwise remain.
    mwa->route_code = mwa->lane_check = mwa->lane_countdown = 0;
    int status = get_maneuver_adj(mwa, node);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (out_position)
        *out_position = {mwa->node.lat, mwa->node.lon};
    const std::uint32_t count = mwa->adj_cnt;
    int in_idx = -1, out_idx = -1;
    for (std::uint32_t j = 0; j < count; ++j)
    {
        const MDB_adj_node_info_type& a = mwa->adjs[j];
        // The direction bit tells two adjacencies on the same link apart, as where a link passes
        // through the node. One adjacency is never given both roles.
        if (in_idx < 0 && a.link_ref == in->link && TopoDir(a) != (in->dir & 1))
            in_idx = static_cast<int>(j);
        else if (out_idx < 0 && a.link_ref == out->link && TopoDir(a) == (out->dir & 1))
            out_idx = static_cast<int>(j);
    }
    std::uint8_t arrival = 0;
    if (in_idx >= 0)
    {
        t->incoming = mwa->adjs[in_idx];
        t->has_incoming = 1;
        arrival = static_cast<std::uint8_t>(mwa->adjs[in_idx].bearing - 128);
    }
    else if (out_idx >= 0)
        arrival = static_cast<std::uint8_t>(mwa->adjs[out_idx].bearing - angle);
    // Stays 0 when the scan does not run, and then adds no access bits below. The scan needs the
    // incoming adjacency and the route, because its records are matched against both.
    std::uint16_t kind6_access = 0;
    if (route && in_idx >= 0 && mwa->restr_pos != 0 && (mwa->node.node_flags & 0x10) &&
        in->kind != 0 &&
        (status = TopoRestrictions(mwa, route, index, mwa->adjs[in_idx], out->link, &kind6_access,
                                   t)) != MDB_STATUS_SUCCESS)
        return status;
    // Must follow the steps above: arrival and t->incoming keep the bearings as they were before
    // this call shifts one, while the branch counts below use the separated ones.
    TopoSeparate(mwa);
    std::uint32_t with_in = 0, with_out = 0;
    // A link on which the route both arrives and could go on appears twice in the list; the single
    // flags are set only when it appears once.
    for (std::uint32_t j = 0; j < count; ++j)
    {
        with_in += mwa->adjs[j].link_ref == in->link;
        with_out += mwa->adjs[j].link_ref == out->link;
    }
    if (out_in_single)
        *out_in_single = with_in == 1;
    if (out_out_single)
        *out_out_single = with_out == 1;
    // Kinds, names, access patterns and guidance segments of every adjacency.
    std::uint8_t kinds[gcRteMnvMaxAdjs] = {}, access[gcRteMnvMaxAdjs] = {},
                 seg[gcRteMnvMaxAdjs] = {};
    std::uint32_t names[gcRteMnvMaxAdjs] = {};
    const std::uint32_t mask = mwa->nod->nod.ext_value26;
    for (std::uint32_t j = 0; j < count; ++j)
    {
        const MDB_adj_node_info_type& a = mwa->adjs[j];
        names[j] = kTopoNone;
        // Bits 17 to 26 of adj_flags form the low ten bits, link_attr2 follows from bit 10, and
        // the node's kind-6 value is added to every branch. Only bits in the graph's mask count.
        // The two accepted patterns differ in bit 2 alone, so that bit may be either way.
        const std::uint32_t bits =
            ((a.adj_flags >> 17 & 0x3FF) | std::uint32_t{a.link_attr2} << 10 | kind6_access) & mask;
        access[j] = bits == (mask & 0xFDF1) || bits == (mask & 0xFDF5);
        // For the route's own links the caller's values are used, which spares a read and works
        // without an open map.
        if (static_cast<int>(j) == in_idx)
        {
            kinds[j] = in->kind;
            names[j] = in->label;
        }
        else if (static_cast<int>(j) == out_idx)
        {
            kinds[j] = out->kind;
            names[j] = out->label;
        }
        else if (mwa->map && a.node_id != kTopoNone)
        {
            // A branch whose link cannot be read counts as an ordinary link.
            MDB_ulnk_hdr_type h{};
            h.link_id = a.link_ref;
            std::uint8_t road_class = 0, speed = 0, kind = 0;
            if (MDB_get_lnk_hdr(mwa->map, &h, 0) == MDB_STATUS_SUCCESS &&
                MDB_get_lnk_rte_info(mwa->map, &h, &road_class, &speed, &kind, nullptr, nullptr) ==
                    MDB_STATUS_SUCCESS)
            {
                kinds[j] = kind;
                names[j] = h.labels[0].label;
            }
        }
        if (mwa->map && a.node_id != kTopoNone)
        {
            std::uint8_t attr = 0;
            // A failed read leaves the segment at 0, so the branch cannot serve as a continuation
            // in the T-junction test.
            if (get_guidance_seg(mwa->map, node, a.node_id, a.link_ref, 1, &attr) ==
                MDB_STATUS_SUCCESS)
                seg[j] = attr & 1;
        }
    }
    std::uint8_t dual_t = 0;
    if (in_idx >= 0 && out_idx >= 0 && mwa->adjs[in_idx].node_id != kTopoNone)
    {
        // The three outputs are needed for the call only; just the result is used afterwards.
        std::uint8_t in_seg = seg[in_idx], found = 0;
        std::uint32_t straight = 0;
        dual_t = is_qualified_for_doubly_digitized_t_junc(
            mwa->adjs, count, seg, static_cast<std::uint32_t>(in_idx), mwa->cfg.vehicle, &in_seg,
            &found, &straight);
    }
    rte_topology_branches(&mwa->cfg, mwa->adjs, count, in_idx, out_idx, arrival, kinds, access,
                          names, in->label, out->label, dual_t, t);
    return MDB_STATUS_SUCCESS;
}

namespace
{
// The adjacency of `link` at node_id (of the current map) whose direction bit is dir.
int TopoAdjOnLink(rte_mnv_wa_type* mwa, std::uint32_t node_id, std::uint32_t link, std::uint8_t dir,
                  MDB_adj_node_info_type* out)
{
    // Loads node_id into the work area, so whatever node was there before is replaced. Links are
    // compared by their low 24 bits, the part a route node holds, and out is left untouched when
    // nothing matches.
    const int status = get_maneuver_adj(mwa, node_id);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    for (std::uint32_t j = 0; j < mwa->adj_cnt; ++j)
        if ((mwa->adjs[j].link_ref & 0xFFFFFF) == (link & 0xFFFFFF) &&
            TopoDir(mwa->adjs[j]) == (dir & 1))
        {
            *out = mwa->adjs[j];
            return MDB_STATUS_SUCCESS;
        }
    return MDB_STATUS_NOTHING;
}

// Same meaning as the bit TopoDir reads, which is why the two can be compared directly.
std::uint8_t TopoNodeDir(const MDB_rte_node_id_type& n)
{
    return static_cast<std::uint8_t>(n.flags >> 6 & 1);
}
} // namespace

// The work area must already stand on the map of route node index. At the two ends of the route,
// where no link record exists on the far side, the bearing comes from the goal.
int get_outgoing_bearing(rte_mnv_wa_type* mwa, const MDB_rte_type* route, std::uint32_t index,
                         std::uint8_t outgoing, std::uint8_t* bearing, const MDB_rte_goal_type* end,
                         const MDB_rte_goal_type* start)
{
    *bearing = 0;
    if (!mwa || !route || index >= route->node_count)
        return MDB_STATUS_FAILURE;
    const MDB_rte_node_id_type& n = route->nodes[index];
    const std::uint32_t id = mdb_rte_node_ofs(&n);
    if (outgoing)
    {
        if (index + 1 == route->node_count)
        {
            // The goal's bearing is turned by half a circle here and used as it is at the start,
            // so that both give the direction of travel: a brg1 of 32 gives 160.
            if (end && id == (end->node1 & 0xFFFFFF))
                *bearing = static_cast<std::uint8_t>(end->brg1 ^ 128);
            else if (end && id == (end->node2 & 0xFFFFFF))
                *bearing = static_cast<std::uint8_t>(end->brg2 ^ 128);
            else
            {
                *bearing = 128;
                return MDB_STATUS_FAILURE;
            }
            return MDB_STATUS_SUCCESS;
        }
        MDB_adj_node_info_type a{};
        const int status = TopoAdjOnLink(mwa, id, mdb_rte_node_link_id(&n), TopoNodeDir(n), &a);
        if (status == MDB_STATUS_SUCCESS)
            *bearing = a.bearing;
        return status;
    }
    if (index == 0)
    {
        if (start && id == (start->node1 & 0xFFFFFF))
            *bearing = start->brg1;
        else if (start && id == (start->node2 & 0xFFFFFF))
            *bearing = start->brg2;
        else
            return MDB_STATUS_FAILURE;
        return MDB_STATUS_SUCCESS;
    }
    // The incoming link at the node, or across a map change the one before it.
    std::uint32_t at = index, from = index - 1;
    // At a map change the node before repeats the place in the other map, so the bearing is
    // measured there, on the link that led to it. This leaves the work area on that other map; the
    // caller has to open its own again before reading further nodes.
    if (route->nodes[from].map_id != n.map_id)
    {
        if (index < 2)
            return MDB_STATUS_NOTHING;
        at = index - 1;
        from = index - 2;
        const int status = open_maneuver_map(mwa, route->nodes[at].map_id);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    const MDB_rte_node_id_type& p = route->nodes[from];
    MDB_adj_node_info_type a{};
    // The incoming link is found at its end by the opposite direction bit, and its bearing points
    // backwards; turning it by 128 gives the direction of arrival.
    const int status =
        TopoAdjOnLink(mwa, mdb_rte_node_ofs(&route->nodes[at]), mdb_rte_node_link_id(&p),
                      static_cast<std::uint8_t>(TopoNodeDir(p) ^ 1), &a);
    if (status == MDB_STATUS_SUCCESS)
        *bearing = static_cast<std::uint8_t>(a.bearing ^ 128);
    return status;
}

// Inserts the next node that lies on a link between two route nodes, after node *index when
// forward, before it otherwise. Going backward, *index moves on with its node, so it still names
// the same one.
int expand_adjacency(rte_mnv_wa_type* mwa, MDB_rte_type* route, std::uint32_t* index,
                     const void* heap_end, std::uint8_t forward)
{
    if (!mwa || !route || !index || *index >= route->node_count)
        return MDB_STATUS_FAILURE;
    const std::uint32_t i = *index;
    const MDB_rte_node_id_type& n = route->nodes[i];
    MDB_adj_node_info_type a{};
    if (forward)
    {
        const int status =
            TopoAdjOnLink(mwa, mdb_rte_node_ofs(&n), mdb_rte_node_link_id(&n), TopoNodeDir(n), &a);
        // The route says that this link is here, so not finding it is a failure and not merely an
        // empty result.
        if (status != MDB_STATUS_SUCCESS)
            return status == MDB_STATUS_NOTHING ? MDB_STATUS_FAILURE : status;
        // A link that leads back to a node it has passed through in this direction short of
        // the next route node is damaged data: expanding it would fill the block with the same
        // nodes. (A turn back along the link runs the other way.)
        const std::uint32_t far = a.node_id & 0xFFFFFF;
        const bool next =
            i + 1 < route->node_count && mdb_rte_node_ofs(&route->nodes[i + 1]) == far;
        // Walks back from node i itself over the nodes on the same map, link and direction. With A
        // and B on one link and i at B, an adjacency leading to A is refused. Reaching the next
        // route node needs no such check.
        for (std::uint32_t k = i + 1; !next && k-- > 0;)
        {
            const MDB_rte_node_id_type& passed = route->nodes[k];
            if (passed.map_id != n.map_id ||
                mdb_rte_node_link_id(&passed) != mdb_rte_node_link_id(&n) ||
                TopoNodeDir(passed) != TopoNodeDir(n))
                break;
            if (mdb_rte_node_ofs(&passed) == far)
                return MDB_STATUS_FAILURE;
        }
        return rte_expand_forward(route, i, &a, heap_end);
    }
    if (i == 0)
        return MDB_STATUS_SUCCESS;
    const MDB_rte_node_id_type& p = route->nodes[i - 1];
    int status = TopoAdjOnLink(mwa, mdb_rte_node_ofs(&n), mdb_rte_node_link_id(&p),
                               static_cast<std::uint8_t>(TopoNodeDir(p) ^ 1), &a);
    if (status != MDB_STATUS_SUCCESS)
        return status == MDB_STATUS_NOTHING ? MDB_STATUS_FAILURE : status;
    // The route already holds the neighbouring node, so there is nothing to insert and *index
    // stays.
    if ((a.node_id & 0xFFFFFF) == mdb_rte_node_ofs(&p))
        return MDB_STATUS_SUCCESS;
    // The node before on the link: node i-1's link part ends there, the new record's reaches
    // node i.
    if ((status = rte_insert_node_record(route, i - 1, heap_end)) != MDB_STATUS_SUCCESS)
        return status;
    // Taken only after the insertion: record i is now the new node, and the former node i stands
    // at i + 1.
    MDB_rte_node_id_type& prev = route->nodes[i - 1];
    MDB_rte_node_id_type& add = route->nodes[i];
    mdb_rte_node_set_ofs(&add, a.node_id & 0xFFFFFF);
    add.spare_a = 0;
    // The new node takes the last piece. With a length of 100 and an adjacency of 30, the node
    // before keeps 70 and the new one gets 30; the minimum keeps the remainder from wrapping below
    // zero.
    const std::uint32_t total = prev.length, part = std::min(a.raw_dist, prev.length);
    prev.length = total - part;
    add.length = part;
    const std::uint32_t extra = prev.hist_delta;
    // hist_delta is shared by length, and the remainder stays with the node before, so the sum is
    // unchanged: 10 over 100 with a part of 30 splits into 7 and 3. The product is formed in 64
    // bits so that it cannot overflow.
    const std::uint32_t last =
        total == 0 ? 0 : static_cast<std::uint32_t>(std::uint64_t{extra} * part / total);
    prev.hist_delta = extra - last;
    add.hist_delta = last;
    // Time and fuel stay whole on the node before, which keeps the route's totals right.
    add.time = add.fuel = 0;
    // Only the direction bit carries over; the low six bits must be clear because the turn angle
    // is OR-ed into them below.
    add.flags = prev.flags & 0x40;
    // Its elevation when the route is costed by elevations (none found: unknown).
    if (mwa->rte_cfg && mwa->rte_cfg->elevation_mode != 0)
    {
        std::int16_t elev = gcRteElevUnknown;
        status = MDB_get_node_elev(mwa->nod, a.node_id, mwa->rte_cfg->node_elev_kind, &elev,
                                   nullptr, nullptr, nullptr);
        if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_NOTHING)
            return status;
        route->nodes[i].elev =
            static_cast<std::uint16_t>(status == MDB_STATUS_SUCCESS ? elev : gcRteElevUnknown);
    }
    // Its turn angle from its own adjacencies on the link: on along it against back along it.
    const std::uint32_t link = mdb_rte_node_link_id(&add);
    const std::uint8_t dir = TopoNodeDir(add);
    // The turn is stored in steps of 4 units, 64 to the circle. With on at 96 and back at 160 the
    // arrival is 32, the turn 64 and the stored value 16. If either adjacency is missing the angle
    // stays 0.
    MDB_adj_node_info_type on{}, back{};
    if (TopoAdjOnLink(mwa, a.node_id, link, dir, &on) == MDB_STATUS_SUCCESS &&
        TopoAdjOnLink(mwa, a.node_id, link, static_cast<std::uint8_t>(dir ^ 1), &back) ==
            MDB_STATUS_SUCCESS)
        route->nodes[i].flags |=
            static_cast<std::uint8_t>(on.bearing - (back.bearing - 128)) >> 2 & 63u;
    *index = i + 1;
    return MDB_STATUS_SUCCESS;
}

namespace
{
// rte_jump_from_goal with the node that must be an end of the goal link.
int TopoJumpFromGoal(const MDB_rte_goal_type* goal, MDB_rte_type* route, std::uint32_t index,
                     std::uint32_t end_index, MDB_rte_jump_type* jump, std::uint8_t* angle)
{
    // Besides the jump record this changes the route node itself, which gets the goal's link and
    // the distance to the matching end as its length. If the expected node is neither end of the
    // goal link, nothing is written.
    if (!goal || !route || !jump || !angle || index >= route->node_count ||
        end_index >= route->node_count)
        return MDB_STATUS_FAILURE;
    MDB_rte_node_id_type& n = route->nodes[index];
    const std::uint32_t next = mdb_rte_node_ofs(&route->nodes[end_index]);
    const bool first = next == (goal->node1 & 0xFFFFFF);
    const bool second = !first && next == (goal->node2 & 0xFFFFFF);
    if (!first && !second)
        return MDB_STATUS_FAILURE;
    jump->position = goal->posn;
    jump->goal_pos_a = goal->line_id;
    jump->goal_pos_b = goal->shape_seg;
    // Towards node2 the next shape point is the one after shape_pt, towards node1 it is shape_pt
    // itself; flag 0x40 records which way was taken.
    jump->goal_seg = static_cast<std::uint16_t>(goal->shape_pt + (second ? 1 : 0));
    jump->flags = second ? 0x40u : 0u;
    mdb_rte_node_set_link_id(&n, goal->link_id & 0xFFFFFF);
    n.length = first ? goal->dist1 : goal->dist2;
    *angle = static_cast<std::uint8_t>((first ? goal->brg1 : goal->brg2) - 128);
    return MDB_STATUS_SUCCESS;
}

// The nearest routing node of `target` to node `from`'s position in the direction of travel
// given by node `from`'s link `link` with direction bit `dir` at it (turned by flip), and the
// jump values it gives node index with end node end_index.
int TopoJumpSearch(rte_mnv_wa_type* mwa, MDB_work_area_tag_type* target, std::uint32_t radius,
                   MDB_rte_type* route, std::uint32_t index, std::uint32_t from, std::uint32_t link,
                   std::uint8_t dir, std::uint8_t flip, std::uint32_t end_index,
                   MDB_rte_jump_type* jump, std::uint8_t* angle)
{
    const std::uint32_t node = mdb_rte_node_ofs(&route->nodes[from]);
    int status = get_maneuver_adj(mwa, node);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint8_t level = 0;
    if ((status = RTE_get_node_max_rte_lvl(mwa->nod, &mwa->node, &level)) != MDB_STATUS_SUCCESS)
        return status;
    MDB_adj_node_info_type a{};
    // A missing adjacency is not an error: the search is told through found that there is no
    // direction. Otherwise a flip of 128 turns a link that points backwards into the heading.
    const bool found = TopoAdjOnLink(mwa, node, link, dir, &a) == MDB_STATUS_SUCCESS;
    const auto heading = static_cast<std::uint8_t>(a.bearing - flip);
    const scposn_type at{mwa->node.lat, mwa->node.lon};
    MDB_rte_goal_type goal{};
    MDB_uline_type line{};
    MDB_init_line(&line, 0);
    // A node on a higher routing level lands only on roads a search may jump onto.
    status = rte_find_nrst_node(mwa->rte_cfg, &line, target, &at, &goal, true, heading, found,
                                radius, level == 0, false);
    // Freed before the status is looked at, so that the line's memory is released when the search
    // fails as well.
    mdb_free_ual(&line.ual);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return TopoJumpFromGoal(&goal, route, index, end_index, jump, angle);
}
} // namespace

int rte_jump_from_goal(const MDB_rte_goal_type* goal, MDB_rte_type* route, std::uint32_t index,
                       MDB_rte_jump_type* jump, std::uint8_t* angle)
{
    return TopoJumpFromGoal(goal, route, index, index + 1, jump, angle);
}

int setup_to_map_jump(rte_mnv_wa_type* mwa, MDB_work_area_tag_type* target, std::uint32_t radius,
                      MDB_rte_jump_type* jump, MDB_rte_type* route, std::uint32_t index,
                      const MDB_rte_goal_type* start, std::uint8_t* angle)
{
    if (!mwa || !mwa->nod || !target || !route || index + 1 >= route->node_count ||
        (index == 0 && !start))
        return MDB_STATUS_FAILURE;
    // The incoming link with the direction opposite to the route's.
    const MDB_rte_node_id_type& n = route->nodes[index];
    // The first route node has no link before it, so the start goal supplies it; that is why start
    // is required for index 0.
    const std::uint32_t link =
        index > 0 ? mdb_rte_node_link_id(&route->nodes[index - 1]) : start->link_id & 0xFFFFFF;
    // At the start the direction bit follows from the end of the goal link at which the route
    // begins: 0 at node2, 1 otherwise.
    const std::uint8_t dir =
        index > 0 ? static_cast<std::uint8_t>(TopoNodeDir(route->nodes[index - 1]) ^ 1)
                  : static_cast<std::uint8_t>(mdb_rte_node_ofs(&n) != (start->node2 & 0xFFFFFF));
    return TopoJumpSearch(mwa, target, radius, route, index, index, link, dir, 128, index + 1, jump,
                          angle);
}

namespace
{
void TopoCue(MDB_rte_natural_guidance_route_info_type* r, std::uint8_t kind, std::uint8_t code,
             std::uint32_t ref, std::uint32_t node)
{
    // The caller must have left room for one more entry; rte_ng_node_cues empties the record first
    // and adds at most two.
    MDB_rte_natural_guidance_node_type& e = r->entries[r->entry_cnt++];
    e = {};
    e.ref_id = ref;
    e.node = node;
    e.ng_flags = static_cast<std::uint16_t>(code << 9);
    e.ng_kind = kind;
    e.ng_valid = 1;
}

// Guidance class 9, or adjacency flag bits 3-4.
bool TopoClass9(const MDB_adj_node_info_type& a)
{
    return (a.link_attr >> 10 & 31) == 9 || (a.adj_flags >> 3 & 3) != 0;
}
} // namespace

// Gives a node up to two cues, one from each chain of tests. In each chain the first match wins,
// so a traffic light hides a change of road class but may still appear together with a crossing.
void rte_ng_node_cues(const rte_topology_type* t, const _guidance_link_info_type* in,
                      const _guidance_link_info_type* out, const MDB_adj_node_info_type* in_adj,
                      const MDB_adj_node_info_type* out_adj, std::uint8_t traffic_light,
                      std::uint8_t route_code, std::uint8_t plain, std::uint32_t node,
                      std::uint16_t index, MDB_rte_natural_guidance_route_info_type* r)
{
    *r = {};
    r->node_index = index;
    if (!t || !in || !out)
        return;
    if (traffic_light)
        TopoCue(r, 3, 1, kTopoNone, node);
    else if (route_code == 3)
        TopoCue(r, 5, 1, kTopoNone, node);
    else if (route_code == 2)
        TopoCue(r, 4, 1, kTopoNone, node);
    else if (in->extra)
        TopoCue(r, 7, out->extra ? 4 : 3, in->link, node);
    else if (out->extra)
        TopoCue(r, 7, 5, out->link, node);
    else if (in_adj && out_adj && !TopoClass9(*in_adj) && TopoClass9(*out_adj))
        TopoCue(r, 13, 7, out->link, node);
    // ahead_wide_cnt includes the outgoing link, so a value of 2 means two side branches 49 to 80
    // units off the arrival direction, whether or not the route takes one of them.
    const bool crossing = plain && t->ramp_cnt == 0 && t->competing_ramps == 0 && !t->suppressed &&
                          !(in->attr & 0x10) && !(out->attr & 0x10) &&
                          in->kind != gcRteLinkRoundabout && out->kind != gcRteLinkRoundabout &&
                          t->ahead_wide_cnt == 2;
    if (crossing)
        TopoCue(r, 8, 1, kTopoNone, node);
    else if (in->attr & 0x40)
        TopoCue(r, 6, (out->attr & 0x40) ? 6 : 3, in->link, node);
    else if (out->attr & 0x40)
        TopoCue(r, 6, 7, out->link, node);
}

MDB_rte_natural_guidance_node_type
rte_landmark_entry(const MDB_rte_restriction_type* r,
                   const MDB_rte_natural_guidance_preposition_type* p, std::uint32_t node)
{
    MDB_rte_natural_guidance_node_type e{};
    e.ref_id = static_cast<std::uint32_t>(r->landmark_label);
    e.node = node;
    e.distance = r->landmark_word;
    // The low four bits come from the preposition, bit 4 of sub moves to bit 6, and bit 12 is set
    // in each entry. A prep_aux of 5 and a sub of 0x10 give 0x1045.
    e.ng_flags = static_cast<std::uint16_t>((p->prep_aux & 15) | (r->sub >> 4 & 1) << 6 | 1u << 12);
    mdb_set_landmark_type(&e.ng_kind, p->prep_aux & 3);
    return e;
}

int rte_get_jump_kind(const rte_mnv_wa_type* mwa, std::uint32_t map_id, std::uint32_t next_map_id,
                      std::uint8_t marked, std::uint8_t* kind)
{
    *kind = 0;
    if (!mwa || !mwa->cache)
        return MDB_STATUS_FAILURE;
    const _MDB_rte_map_nod_info_type* a = rte_get_map_cache_info(mwa->cache, map_id);
    const _MDB_rte_map_nod_info_type* b = rte_get_map_cache_info(mwa->cache, next_map_id);
    if (!a || !b)
        return MDB_STATUS_FAILURE;
    // The order matters: a change to the basemap gives 1 before the other tests are made. The
    // basemap tests need a valid index, as a negative one means that there is none.
    if (mwa->basemap_idx >= 0 && b->cache_idx == mwa->basemap_idx)
        *kind = 1;
    else if (mwa->basemap_idx >= 0 && a->cache_idx == mwa->basemap_idx)
        *kind = 2;
    else if (a->family == b->family && a->series == b->series)
        *kind = 0;
    else
        *kind = marked ? 4 : 3;
    return MDB_STATUS_SUCCESS;
}

// Handles one route node that has no link of its own. The counter names the slot in map_changes
// for the current jump: the node before the jump fills the slot, and the node where the jump ends
// moves the counter on. The nodes must therefore be passed in route order.
int rte_map_jump(rte_mnv_wa_type* mwa, MDB_rte_type* route, std::uint32_t index,
                 const rte_map_jump_args_type* args)
{
    if (!mwa || !route || !args || !args->jump_counter || index >= route->node_count)
        return MDB_STATUS_FAILURE;
    MDB_rte_node_id_type* nodes = route->nodes;
    MDB_rte_node_id_type& n = nodes[index];
    // Controlled access carries over the jump.
    if ((index == 0 && args->start && (args->start->flags >> 11 & 1)) ||
        (index > 0 && (nodes[index - 1].flags & 0x100)))
        n.flags |= 0x100;
    const bool last = index + 1 >= route->node_count;
    if (last || n.map_id == nodes[index + 1].map_id)
    {
        // Inside one map a node without link repeats the next one.
        if (index == 0 || index + 2 >= route->node_count ||
            mdb_rte_node_ofs(&n) != mdb_rte_node_ofs(&nodes[index + 1]))
            return MDB_STATUS_FAILURE;
        const MDB_rte_node_id_type& prev = nodes[index - 1];
        mdb_rte_node_set_link_id(&n, mdb_rte_node_link_id(&prev));
        // The top three bits hold the jump kind of the node before. Kind 0 filled no slot, so the
        // counter moves only when they are not 0.
        const std::uint8_t jump_bits = prev.spare_a & 0xE0;
        n.spare_a = static_cast<std::uint8_t>(gcRteTurnMapJumpEnd | jump_bits);
        if (jump_bits)
            ++*args->jump_counter;
        return MDB_STATUS_SUCCESS;
    }
    std::uint8_t kind = 0;
    const std::uint8_t marked = (n.flags & 0x2000) || args->meeting ? 1 : 0;
    int status = rte_get_jump_kind(mwa, n.map_id, nodes[index + 1].map_id, marked, &kind);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The kind goes into the three bits above the turn kind: kind 3 gives 20 | 96 = 116. A change
    // within one family and series ends here, without a jump record.
    n.spare_a = static_cast<std::uint8_t>(20 | kind << 5);
    if (kind == 0)
        return MDB_STATUS_SUCCESS;
    // Checked before any search, so that neither the route node nor memory beyond the list is
    // written when no slot is left.
    if (*args->jump_counter >= route->map_change_count || !route->map_changes)
        return MDB_STATUS_FAILURE;
    MDB_rte_jump_type jump{};
    std::uint8_t angle = 0;
    // Kinds 1 and 3 search from this node forward into the next map; 2 and 4 search from the next
    // node back into this one.
    if (kind == 1 || kind == 3)
    {
        MDB_work_area_tag_type* target = mwa->basemap;
        std::uint32_t radius = args->basemap_radius;
        if (kind == 3)
        {
            const std::int16_t idx = RTE_get_map_cache_idx(mwa->cache, nodes[index + 1].map_id);
            MDB_rte_nod_wa_type* next =
                idx >= 0 ? rte_get_map(mwa->cache, idx, true, nullptr) : nullptr;
            if (!next || !args->series_map)
                return MDB_STATUS_FAILURE;
            if ((status = RTE_open_series_map(next, args->series_map)) != MDB_STATUS_SUCCESS)
                return status;
            target = args->series_map;
            radius = 100;
        }
        if (!target)
            return MDB_STATUS_FAILURE;
        status = setup_to_map_jump(mwa, target, radius, &jump, route, index, args->start, &angle);
    }
    else
    {
        // Roles exchanged: from the next node, along its own link, back into this node's map,
        // whose goal must end at this node.
        MDB_work_area_tag_type* target = kind == 2 ? mwa->basemap : mwa->map;
        const std::int16_t idx = RTE_get_map_cache_idx(mwa->cache, nodes[index + 1].map_id);
        MDB_rte_nod_wa_type* next =
            idx >= 0 ? rte_get_map(mwa->cache, idx, true, nullptr) : nullptr;
        if (!target || !next)
            return MDB_STATUS_FAILURE;
        // TopoJumpSearch reads through mwa->nod, so the next map's graph is lent to it for the
        // call. The node id is cleared both times because the same id names a different node in
        // the other graph.
        MDB_rte_nod_wa_type* here = mwa->nod;
        mwa->nod = next;
        mwa->node_id = kTopoNone;
        const MDB_rte_node_id_type& after = nodes[index + 1];
        status = TopoJumpSearch(mwa, target, kind == 2 ? args->basemap_radius : 100, route, index,
                                index + 1, mdb_rte_node_link_id(&after), TopoNodeDir(after), 128,
                                index, &jump, &angle);
        // Restored before the status is tested, so a failed search also leaves the work area on
        // this node's graph.
        mwa->nod = here;
        mwa->node_id = kTopoNone;
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The counter is left alone here; it moves on when the node that ends the jump is handled.
    std::memcpy(&route->map_changes[*args->jump_counter], &jump, sizeof jump);
    if (args->setup_angle)
        *args->setup_angle = angle;
    return MDB_STATUS_SUCCESS;
}
