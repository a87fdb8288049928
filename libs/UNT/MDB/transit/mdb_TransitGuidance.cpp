/*
 * Turns the solved nodes of a multimodal journey into guidance, rewriting the solution in place.
 * Consecutive road nodes are gathered into an engine route; the next transit node, or the
 * journey's end, closes that leg, has its maneuvers generated and copies them back. Transit nodes
 * get a step code from their neighbours instead. Merging runs last because it removes nodes, and
 * both the legs and the step codes rely on the original indices. The map work area, line and
 * scratch memory live in the caller's buffer and are shared by all legs, so one leg must be
 * finished before the next begins.
 */
#include "UNT/MDB/transit/mdb_TransitGuidance.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteAdjList.h"
#include "UNT/MDB/guidance/mdb_RteManeuverType.h"
#include "UNT/MDB/route/mdb_RteNodeAccess.h"
#include "UNT/MDB/route/mdb_RteNrstNode.h"
#include "UNT/MDB/search/mdb_NrstNodes.h"
#include "UNT/MDB/transit/mdb_TransitRoad.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
constexpr std::uint32_t kGuideNone = gcMdbMultiNone;
// The meeting value of a route that no two-sided search met on.
constexpr std::uint32_t kGuideAllOnes = 0xFFFFFFFFu;
// Size of the adjacency arrays below. MDB_STATUS_LIMIT is accepted there alongside success, so a
// link may be searched for among at most 30 entries.
constexpr std::uint32_t kGuideAdjs = 30;
constexpr std::uint16_t kGuideGoalPoints = 257;
constexpr std::uint16_t kGuideAccessPoints = 256;
constexpr std::uint8_t kGuidePedestrian = 4;
constexpr std::uint32_t kGuideUnitsPerMetre = 107;
// The low five bits of maneuver. Zero here is what lets GuideMerge drop a road node, so these bits
// must be cleared wherever no instruction applies.
constexpr std::uint8_t kGuideKindBits = 0x1F;
// The side field is shared: the low four bits hold the step code and the upper four belong to the
// side, so neither may be written without keeping the other.
constexpr std::uint8_t kGuideStepBits = 0x0F;
// Angles are stored in quarter resolution: a full circle of 256 is divided by 4 to fit six bits,
// and multiplied by 4 when read back. An angle of 66 is stored as 16 and returns as 64.
constexpr std::uint32_t kGuideAngleBits = 0x3F;
// Flags bits 0-6 (the angle and the side) that a folded node hands on.
constexpr std::uint32_t kGuideAngleAndSide = 0x7F;

// A node without a road node is a transit node, and the station flag alone tells a station from a
// stop. Exactly one of GuideStop and GuideStation therefore holds for a transit node, and neither
// for a road node.
bool GuideStop(const _MDB_rte_multi_sol_node_type& n)
{
    return n.road_node == kGuideNone && !(n.flags & gcRteMultiSolStation);
}
bool GuideStation(const _MDB_rte_multi_sol_node_type& n)
{
    return n.road_node == kGuideNone && (n.flags & gcRteMultiSolStation);
}
// Reads the side from flags, not from the side field, and normalises it to 0 or 1 so that callers
// can compare it or flip it with ^ 1.
std::uint8_t GuideSide(const _MDB_rte_multi_sol_node_type& n)
{
    return (n.flags & gcRteMultiSolSide) ? 1 : 0;
}
// Rebuilds the id that create_rte_node split into 16 low and 8 high bits: 0x012345 is kept as
// 0x2345 and 0x01. Only ids that fit in 24 bits compare equal to the solution's road_node again.
std::uint32_t GuideNodeId(const MDB_rte_node_id_type& n)
{
    return n.node_ofs_lo | std::uint32_t{n.node_ofs_hi} << 16;
}

// Replaces the step code and keeps the upper bits. The code is not masked, so it must fit in four
// bits.
void GuideSetStep(_MDB_rte_multi_sol_node_type* n, std::uint8_t code)
{
    n->side = static_cast<std::uint8_t>((n->side & ~kGuideStepBits) | code);
}

// The step code of a transit node (the side's bits 0-3).
void GuideStepCode(const _MDB_rte_multi_config_type*, const _MDB_multi_nod_wa_type* transit,
                   _MDB_rte_multi_sol_node_type* nodes, std::uint32_t count, std::uint32_t i)
{
    _MDB_rte_multi_sol_node_type& n = nodes[i];
    // The neighbours are tested with their bounds first, so the first and last nodes count as
    // having no stop on the open side.
    const bool stop_before = i > 0 && GuideStop(nodes[i - 1]);
    const bool stop_after = i + 1 < count && GuideStop(nodes[i + 1]);
    if (GuideStation(n))
    {
        // A stop before takes precedence over a stop after, so a station between two stops is
        // marked as left. A station with no stop on either side keeps the code it had.
        if (stop_before)
        {
            GuideSetStep(&n, RTE_MULTI_STEP_LEAVE);
            // The side bit is flipped only when the upper four bits hold something; a zero there
            // stays zero.
            if (n.side & 0xF0)
                n.side ^= gcRteMultiSolSideBit;
        }
        else if (stop_after)
            GuideSetStep(&n, RTE_MULTI_STEP_ENTER);
        return;
    }
    if (stop_before && stop_after)
    {
        // A stop's via_id names the strand ridden onward from it, so the arriving strand is found
        // on the previous node. An equal strand, or a missing one on either side, counts as
        // staying aboard.
        const std::uint32_t in = nodes[i - 1].via_id, out = n.via_id;
        if (in == out || in == kGuideNone || out == kGuideNone)
        {
            GuideSetStep(&n, RTE_MULTI_STEP_STAY);
            return;
        }
        // With a different strand, a long enough wait settles it as a transfer without any lookup;
        // only shorter waits go on to compare the lines.
        if (n.wait >= gcRteMultiTransferWait)
        {
            GuideSetStep(&n, RTE_MULTI_STEP_TRANSFER);
            return;
        }
        // Another strand after a short wait: staying aboard when it is the same line.
        MDB_multi_strand_type a{}, b{};
        // If the departing strand can't be read, the node keeps its earlier step code. If only the
        // arriving one can't be read, other_line is false and the node becomes a stay.
        if (RTE_get_strand_info(out, transit, &a, nullptr) != MDB_STATUS_SUCCESS)
            return;
        const bool other_line =
            RTE_get_strand_info(in, transit, &b, nullptr) == MDB_STATUS_SUCCESS &&
            a.line_ref != b.line_ref;
        GuideSetStep(&n, other_line ? RTE_MULTI_STEP_TRANSFER : RTE_MULTI_STEP_STAY);
    }
    else if (stop_after)
        GuideSetStep(&n, RTE_MULTI_STEP_BOARD);
    else if (i > 0)
        GuideSetStep(&n, RTE_MULTI_STEP_ALIGHT);
    else
        GuideSetStep(&n, RTE_MULTI_STEP_WALK_FROM_STOP);
}

static_assert(alignof(rte_maneuver_wa_type) <= 8, "the buffer's blocks are 8-byte aligned");

// The parts of the caller's buffer, and the maneuver generation's host record over its scratch.
struct GuideScratch_t
{
    MDB_work_area_tag_type* map;
    RTE_wa_type* wa;
    MDB_uline_type* line;
    // Node array of the engine route, refilled from its first element for each walking leg. It is
    // the last part of the buffer and runs up to end.
    MDB_rte_node_id_type* nodes;
    // One past the buffer's last byte, handed to the maneuver generation together with the route.
    void* end;
    RTE_maneuver_host_type host;
};

// The goal at a road node of the solution, in its map opened for the purpose.
int GuideGoalAt(const GuideScratch_t& s, const _MDB_rte_multi_sol_node_type& n,
                MDB_rte_goal_type* goal)
{
    MDB_rte_nod_wa_type* nod = rte_get_map_by_id(s.wa->map_cache, n.map_id, true, nullptr);
    if (!nod)
        return MDB_STATUS_FAILURE;
    int status = RTE_open_series_map(nod, s.map);
    if (status == MDB_STATUS_SUCCESS)
        status = create_goal(nod, s.map, &n, s.line, goal);
    (void)MDB_close(s.map);
    return status;
}

// The maneuvers of a walking leg (the engine route of the solution nodes first..last, between
// its start and end goals) copied back into its solution nodes: a lone road node takes the turn
// of its own angle, a longer leg the maneuver generation's. The engine route is emptied.
int GuideLegManeuvers(const GuideScratch_t& s, MDB_rte_type* route, const MDB_rte_goal_type* start,
                      const MDB_rte_goal_type* end, _MDB_rte_multi_sol_node_type* nodes,
                      std::uint32_t first, std::uint32_t last)
{
    int status = MDB_STATUS_SUCCESS;
    if (route->node_count == 1)
        route->nodes[0].spare_a = rte_get_turn_maneuver(
            static_cast<std::uint8_t>((route->nodes[0].flags & kGuideAngleBits) * 4));
    else
        status = RTE_get_route_maneuvers(s.wa, route, start, end, kGuideAllOnes, s.end);
    // Walks the route and the solution side by side. k moves on only when the ids match, so the
    // route's nodes must be in solution order; a solution node without a counterpart loses its
    // maneuver kind but keeps its angle.
    std::uint32_t k = 0;
    for (std::uint32_t i = first; i <= last && status == MDB_STATUS_SUCCESS; ++i)
    {
        _MDB_rte_multi_sol_node_type& n = nodes[i];
        if (k < route->node_count && n.road_node == GuideNodeId(route->nodes[k]))
        {
            n.maneuver = route->nodes[k].spare_a;
            n.flags = (n.flags & ~kGuideAngleBits) | (route->nodes[k].flags & kGuideAngleBits);
            ++k;
        }
        else
            n.maneuver = static_cast<std::uint8_t>(n.maneuver & ~kGuideKindBits);
    }
    *route = MDB_rte_type{};
    // Resetting the route also cleared its node pointer. It is set back to the shared array, and
    // the zero node_count tells the main loop that the next road node opens a new leg. This
    // happens on failure too.
    route->nodes = s.nodes;
    return status;
}

// Closes the gap by moving the later nodes down one place. i must be below node_count, or the
// unsigned length wraps. References into the array then show the node that moved in, so values
// must be taken from the removed node beforehand.
void GuideRemove(MDB_rte_multi_sol_type* sol, std::uint32_t i)
{
    std::memmove(sol->nodes + i, sol->nodes + i + 1,
                 (sol->node_count - i - 1) * sizeof(_MDB_rte_multi_sol_node_type));
    --sol->node_count;
}

std::uint32_t GuideAbsDiff(std::uint32_t a, std::uint32_t b)
{
    return a > b ? a - b : b - a;
}

// Road nodes where nothing happens join the node before them; a road node that walks back along
// the link a station was left on is folded into that station.
void GuideMerge(MDB_rte_multi_sol_type* sol)
{
    _MDB_rte_multi_sol_node_type* n = sol->nodes;
    // The bound leaves the last node alone, so nodes[i + 1] exists throughout; GuideLastPair deals
    // with the end. After a removal i stays put, because the following node has moved into that
    // slot and may merge as well.
    for (std::uint32_t i = 1; i + 1 < sol->node_count;)
    {
        _MDB_rte_multi_sol_node_type& p = n[i - 1];
        _MDB_rte_multi_sol_node_type& q = n[i];
        const bool q_road = q.road_node != kGuideNone, p_road = p.road_node != kGuideNone;
        // Both nodes must continue along the same link. Walks of 40 and 25 with no instruction
        // between them become a single walk of 65 on the earlier node.
        if (q_road && p_road && p.via_id == q.via_id && (q.maneuver & kGuideKindBits) == 0)
        {
            p.step_walk += q.step_walk;
            p.step_time += q.step_time;
            GuideRemove(sol, i);
            continue;
        }
        // Applies only to a lone road node between two transit nodes, reached and left on the same
        // link in opposite directions, where the two walks partly cancel.
        if (q_road && !p_road && n[i + 1].road_node == kGuideNone && p.via_id == q.via_id &&
            GuideSide(p) != GuideSide(q))
        {
            // The longer walk decides the direction. With 30 out and 50 back, 20 remain and the
            // station takes over the road node's angle and side. With 50 out and 30 back, 20
            // remain in the station's own direction and the next node's side is flipped instead.
            if (p.step_walk <= q.step_walk)
            {
                p.step_walk = q.step_walk - p.step_walk;
                p.flags = (p.flags & ~kGuideAngleAndSide) | (q.flags & kGuideAngleAndSide);
            }
            else
            {
                p.step_walk -= q.step_walk;
                if (n[i + 1].side & 0xF0)
                    n[i + 1].side ^= gcRteMultiSolSideBit;
            }
            p.step_time = GuideAbsDiff(p.step_time, q.step_time);
            GuideRemove(sol, i);
            continue;
        }
        ++i;
    }
}

// A last walk back along the link of the last transit node is folded into it, and the
// journey's total and its time follow.
void GuideLastPair(MDB_rte_multi_sol_type* sol, const _MDB_rte_multi_config_type* multi_cfg)
{
    if (sol->node_count < 2)
        return;
    // Only a final node that directly follows a transit node on the same link is folded; any other
    // ending is left as it is.
    _MDB_rte_multi_sol_node_type& a = sol->nodes[sol->node_count - 2];
    const _MDB_rte_multi_sol_node_type& b = sol->nodes[sol->node_count - 1];
    if (a.road_node != kGuideNone || a.via_id != b.via_id)
        return;
    // Walking on in the same direction just moves distance and time to the earlier node, so the
    // journey's total and its date and time stay valid and are not touched.
    if (GuideSide(a) == GuideSide(b))
    {
        a.step_walk += b.step_walk;
        a.step_time += b.step_time;
    }
    else
    {
        if (b.step_walk <= a.step_walk)
        {
            a.step_walk -= b.step_walk;
            a.step_time = a.step_time > b.step_time ? a.step_time - b.step_time : 0;
            sol->total_time = sol->total_time > b.step_time ? sol->total_time - b.step_time : 0;
        }
        else
        {
            a.side ^= gcRteMultiSolSideBit;
            a.step_walk = b.step_walk - a.step_walk;
            a.step_time = b.step_time > a.step_time ? b.step_time - a.step_time : 0;
            sol->total_time = sol->total_time > a.step_time ? sol->total_time - a.step_time : 0;
            a.flags = (a.flags & ~gcRteMultiSolSide) | (b.flags & gcRteMultiSolSide);
        }
        // The date and time are derived afresh from the departure rather than adjusted, so
        // total_time must be updated first. The division drops the remainder: a total of 3659
        // offsets the departure by 60.
        sol->date = multi_cfg->depart_date;
        sol->time = multi_cfg->depart_time;
        mdb_offset_date_time(&sol->date, &sol->time, sol->total_time / 60);
    }
    --sol->node_count;
}
} // namespace

// Builds a goal exactly at a road node. The node's coordinates are read from its map, then offered
// as a ready-made candidate on the node's via link, with snapping switched off and the node id
// passed along. map must already be open on the same map as nod.
int create_goal(MDB_rte_nod_wa_type* nod, MDB_work_area_tag_type* map,
                const _MDB_rte_multi_sol_node_type* node, MDB_uline_type* line,
                MDB_rte_goal_type* goal)
{
    if (node->road_node == kGuideNone)
        return MDB_STATUS_FAILURE;
    MDB_rte_node_block_type block{};
    MDB_rte_node_info_type info{};
    info.node_id = node->road_node;
    int status = MDB_get_node_info(nod, &block, &info);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The link's candidate (its first line) with the node on it.
    MDB_nrst_linfo_type linfo{};
    linfo.lnk_id = node->via_id;
    linfo.lbl_offset = kGuideNone;
    linfo.nrst_posn = {info.lat, info.lon};
    MDB_rte_start_info_type start{};
    start.posn = linfo.nrst_posn;
    start.cand = &linfo;
    start.no_snap = 1;
    start.guidance = kGuideNone;
    // This points into the solution node itself, which therefore has to stay valid during the
    // search below.
    start.node = &node->road_node;
    MDB_nrst_linfo_type taken{};
    return MDB_get_nrst_nodes(map, &start, line, kGuideGoalPoints, &taken, goal);
}

// Computes the turn as outgoing minus incoming bearing in 8 bits, where 256 is a full circle.
// Wrapping is intended: from 200 to 10 gives 66, straight on gives 0 and a reversal 128. A bearing
// passed in replaces the lookup of its link; a link id of kGuideNone without a bearing counts as
// 0.
int get_turn_angle(RTE_wa_type* wa, std::uint32_t map_id, std::uint32_t in_link,
                   std::uint8_t in_side, std::uint32_t node, std::uint32_t out_link,
                   std::uint8_t out_side, const std::uint8_t* in_bearing,
                   const std::uint8_t* out_bearing, std::uint8_t* angle)
{
    *angle = 0;
    MDB_adj_node_info_type adjs[kGuideAdjs];
    std::uint32_t count = 0;
    bool read = false;
    // With both bearings supplied, the map isn't needed and isn't touched.
    if (!in_bearing || !out_bearing)
    {
        const std::int16_t idx = RTE_get_map_cache_idx(wa->map_cache, map_id);
        MDB_rte_nod_wa_type* nod = idx >= 0 ? RTE_get_map(wa, idx, true) : nullptr;
        if (!nod)
            return MDB_STATUS_FAILURE;
        MDB_rte_node_block_type block{};
        MDB_rte_node_info_type info{};
        info.node_id = node;
        int status = RTE_get_node_info(nod, &block, &info, nullptr);
        if (status == MDB_STATUS_SUCCESS)
            status = RTE_get_node_adj_list(nod, nullptr, &info, &block, 0, adjs, kGuideAdjs, &count,
                                           nullptr, nullptr, nullptr, 0);
        read = status == MDB_STATUS_SUCCESS || status == MDB_STATUS_LIMIT;
        // A failed read isn't returned at once. It leaves no adjacencies, so a link that has to be
        // looked up then ends in MDB_STATUS_NOTHING.
        if (!read)
            count = 0;
    }
    // The adjacency of a link whose direction bit is (first) or is not (then) side.
    const auto find = [&](std::uint32_t link, std::uint8_t side, bool same)
    {
        for (std::uint32_t k = 0; k < count; ++k)
            if (adjs[k].link_ref == link && ((adjs[k].adj_flags >> 2 & 1u) == side) == same)
                return &adjs[k];
        return static_cast<MDB_adj_node_info_type*>(nullptr);
    };
    std::uint8_t in = 0, out = 0;
    if (in_bearing)
        in = *in_bearing;
    else if (in_link != kGuideNone)
    {
        // Adjacency bearings point away from the node. An entry with the requested direction bit
        // is turned by 128 to become the bearing of arrival; one with the opposite bit is used
        // unchanged. The outgoing link below applies the reverse rule.
        if (const MDB_adj_node_info_type* a = find(in_link, in_side, true))
            in = static_cast<std::uint8_t>(a->bearing + 128);
        else if (const MDB_adj_node_info_type* b = find(in_link, in_side, false))
            in = b->bearing;
        else
            return MDB_STATUS_NOTHING;
    }
    if (out_bearing)
        out = *out_bearing;
    else if (out_link != kGuideNone)
    {
        if (const MDB_adj_node_info_type* a = find(out_link, out_side, true))
            out = a->bearing;
        else if (const MDB_adj_node_info_type* b = find(out_link, out_side, false))
            out = static_cast<std::uint8_t>(b->bearing + 128);
        else
            return MDB_STATUS_NOTHING;
    }
    *angle = static_cast<std::uint8_t>(out - in);
    return MDB_STATUS_SUCCESS;
}

// Finds the bearing at a road node of the street that leads to an access point. It tries three
// sources in turn: the link between the access point's two road nodes, the matching link at its
// single road node, and finally the nearest road point when that link has no routing node at its
// end.
int get_access_bearing(RTE_wa_type*, MDB_rte_nod_wa_type* nod,
                       const _MDB_multi_nod_wa_type* transit, std::uint32_t node,
                       std::uint32_t access, std::uint8_t direction, std::uint8_t* bearing,
                       MDB_work_area_tag_type* map, MDB_uline_type* line)
{
    *bearing = 0;
    RTE_multimodal_adj_source source{transit, 0};
    source.nod = nod;
    RTE_multimodal_adj_query query{};
    query.mode_mask = (1u << gcRteMultimodalModes) - 1;
    query.want_nod_access = 1;
    const RTE_multimodal_node_type at{access, nod->map_id, RTE_MULTIMODAL_ACCESS};
    _RTE_multimodal_adj_type steps[2];
    std::uint32_t n = 0;
    int status = RTE_get_multimodal_adjs(&source, &at, &query, nullptr, steps, 2, &n);
    // Two entries are all the array holds, so MDB_STATUS_LIMIT still leaves a usable answer.
    // Finding nothing is reported as a failure.
    if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_LIMIT)
        return status == MDB_STATUS_NOTHING ? MDB_STATUS_FAILURE : status;
    if (n == 2)
    {
        // The access point lies on the street between the two road nodes.
        const bool from_first = steps[0].node_id == node;
        MDB_adj_node_info_type adj{};
        // The adjacency is read from the given node towards the other one. Direction 0, coming
        // from the access point, turns it by 128 into a bearing of arrival: 40 becomes 168. If
        // node isn't the first step's node, it is taken to be the second's.
        if ((status = RTE_get_node_adjacency(nullptr, nod,
                                             from_first ? steps[0].node_id : steps[1].node_id,
                                             from_first ? steps[1].node_id : steps[0].node_id,
                                             steps[0].line_id, false, &adj)) != MDB_STATUS_SUCCESS)
            return status;
        *bearing = static_cast<std::uint8_t>(adj.bearing + (direction == 0 ? 128 : 0));
        return MDB_STATUS_SUCCESS;
    }
    if (n != 1)
        return MDB_STATUS_FAILURE;
    // The access joins at the road node: its street link's bearing there.
    MDB_rte_node_block_type block{};
    MDB_rte_node_info_type info{};
    info.node_id = node;
    MDB_adj_node_info_type adjs[kGuideAdjs];
    std::uint32_t count = 0;
    status = RTE_get_node_info(nod, &block, &info, nullptr);
    if (status == MDB_STATUS_SUCCESS)
        status = RTE_get_node_adj_list(nod, nullptr, &info, &block, 0, adjs, kGuideAdjs, &count,
                                       nullptr, nullptr, nullptr, 0);
    if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_LIMIT)
        return status;
    bool found = false, loose_end = false;
    for (std::uint32_t k = 0; k < count; ++k)
    {
        // An entry without a neighbouring node is only remembered, not compared, because it
        // matters solely when no entry matches the link.
        if (adjs[k].node_id == kGuideNone)
        {
            loose_end = true;
            continue;
        }
        if (adjs[k].link_ref != steps[0].line_id)
            continue;
        found = true;
        // A match in direction ends the search. A match on the link alone stores the opposite
        // bearing and goes on looking, so a later exact match can still replace it.
        if ((adjs[k].adj_flags >> 2 & 1u) == (steps[0].flags & 1u))
        {
            *bearing = adjs[k].bearing;
            return MDB_STATUS_SUCCESS;
        }
        *bearing = static_cast<std::uint8_t>(adjs[k].bearing + 128);
    }
    if (found)
        return MDB_STATUS_SUCCESS;
    if (!loose_end)
        return MDB_STATUS_FAILURE;
    // The street link ends without a routing node: its bearing from the nearest road point.
    _RTE_multi_access_node_type point{};
    if (RTE_get_access_info(transit, access, nod->map_id, &point) != MDB_STATUS_SUCCESS &&
        point.access_id == 0)
        return MDB_STATUS_FAILURE;
    if (RTE_open_series_map(nod, map) != MDB_STATUS_SUCCESS)
        return MDB_STATUS_FAILURE;
    MDB_nrst_linfo_type linfo{};
    linfo.lnk_id = steps[0].line_id;
    linfo.lbl_offset = kGuideNone;
    linfo.nrst_posn = {point.lat, point.lon};
    MDB_rte_start_info_type start{};
    start.posn = linfo.nrst_posn;
    start.cand = &linfo;
    start.guidance = kGuideNone;
    MDB_nrst_linfo_type taken{};
    MDB_rte_goal_type goal{};
    status = MDB_get_nrst_nodes(map, &start, line, kGuideAccessPoints, &taken, &goal);
    (void)MDB_close(map);
    if (status != MDB_STATUS_SUCCESS)
        return MDB_STATUS_FAILURE;
    *bearing = goal.node1 == node ? goal.brg1 : goal.brg2;
    return MDB_STATUS_SUCCESS;
}

// Converts one road node of the solution into an engine node. Its turn angle depends on what
// surrounds it: a transit neighbour supplies an access bearing, a goal supplies the bearing at the
// journey's first or last node, and otherwise the two links are looked up. prev and next are null
// at the journey's ends.
int create_rte_node(RTE_wa_type* wa, const _MDB_multi_nod_wa_type* transit,
                    const _MDB_rte_multi_sol_node_type* node,
                    const _MDB_rte_multi_sol_node_type* prev,
                    const _MDB_rte_multi_sol_node_type* next, MDB_rte_node_id_type* out,
                    const MDB_rte_goal_type* goal, MDB_work_area_tag_type* map,
                    MDB_uline_type* line)
{
    *out = {};
    out->map_id = node->map_id;
    // Link and node ids are stored in 24 bits, split 16 and 8; higher bits are dropped.
    out->link_id_lo = static_cast<std::uint16_t>(node->via_id);
    out->link_id_hi = static_cast<std::uint8_t>(node->via_id >> 16);
    out->node_ofs_lo = static_cast<std::uint16_t>(node->road_node);
    out->node_ofs_hi = static_cast<std::uint8_t>(node->road_node >> 16);
    out->spare_b = node->mode;
    out->flags = node->flags;
    // A step_walk of 50 becomes a length of 5350.
    out->length = node->step_walk * kGuideUnitsPerMetre;
    out->time = node->step_time;
    out->speed_cat = node->link_type;
    out->speed_lmt = 7;
    out->unit_mph = 0;
    out->hist_speed = 0;

    const std::uint32_t n_id = node->road_node;
    const std::uint8_t n_side = GuideSide(*node);
    const bool at_first_end = goal && n_id == goal->node1;
    std::uint8_t angle = 0;
    int status = MDB_STATUS_SUCCESS;
    MDB_rte_nod_wa_type* nod = rte_get_map_by_id(wa->map_cache, node->map_id, true, nullptr);
    const bool prev_transit = prev && prev->road_node == kGuideNone;
    const bool next_transit = next && next->road_node == kGuideNone;
    // get_turn_angle looks up both links in a single map, so a step across a map border gets no
    // angle. This test has to come before the others.
    if (prev && prev->map_id != node->map_id)
        angle = 0;
    else if ((prev_transit || next_transit) && !nod)
        status = MDB_STATUS_FAILURE;
    else if (prev_transit)
    {
        // Leaving a station onto the street.
        std::uint8_t in = 0;
        status = get_access_bearing(wa, nod, transit, n_id, prev->transit_id, 0, &in, map, line);
        const auto in_side = static_cast<std::uint8_t>(GuideSide(*prev) ^ 1);
        if (status == MDB_STATUS_SUCCESS && (next || !goal))
            status = get_turn_angle(wa, node->map_id, prev->via_id, in_side, n_id, node->via_id,
                                    n_side, &in, nullptr, &angle);
        else if (status == MDB_STATUS_SUCCESS)
        {
            const auto out =
                static_cast<std::uint8_t>((at_first_end ? goal->brg1 : goal->brg2) ^ 128);
            status = get_turn_angle(wa, node->map_id, prev->via_id, in_side, n_id, node->via_id,
                                    n_side, &in, &out, &angle);
        }
    }
    else if (next_transit)
    {
        // Entering a station from the street, or at the journey's start.
        std::uint8_t out = 0;
        status = get_access_bearing(wa, nod, transit, n_id, next->transit_id, 1, &out, map, line);
        if (status == MDB_STATUS_SUCCESS && prev)
            status = get_turn_angle(wa, node->map_id, prev->via_id,
                                    static_cast<std::uint8_t>(GuideSide(*prev) ^ 1), n_id,
                                    node->via_id, n_side, nullptr, &out, &angle);
        else if (status == MDB_STATUS_SUCCESS && goal)
        {
            // The origin lies on this very node, so there is no walk towards it and no incoming
            // bearing to turn from.
            if ((at_first_end && goal->dist1 == 0) || (!at_first_end && goal->dist2 == 0))
                angle = 0;
            else
            {
                const std::uint8_t in = at_first_end ? goal->brg1 : goal->brg2;
                status = get_turn_angle(wa, node->map_id, goal->link_id, at_first_end ? 1 : 0, n_id,
                                        node->via_id, n_side, &in, &out, &angle);
            }
        }
    }
    else if (!prev && goal)
    {
        const std::uint8_t in = at_first_end ? goal->brg1 : goal->brg2;
        status = get_turn_angle(wa, node->map_id, goal->link_id, at_first_end ? 1 : 0, n_id,
                                node->via_id, n_side, &in, nullptr, &angle);
    }
    else if (prev && goal)
    {
        const std::uint8_t out = at_first_end ? goal->brg2 : goal->brg1;
        status = get_turn_angle(wa, node->map_id, prev->via_id,
                                static_cast<std::uint8_t>(GuideSide(*prev) ^ 1), n_id, node->via_id,
                                at_first_end ? 1 : 0, nullptr, &out, &angle);
    }
    else if (prev)
        status = get_turn_angle(wa, node->map_id, prev->via_id,
                                static_cast<std::uint8_t>(GuideSide(*prev) ^ 1), n_id, node->via_id,
                                n_side, nullptr, nullptr, &angle);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // A reversal at a walking journey's end is no instruction.
    if (angle == 128 && wa->cfg && wa->cfg->vehicle == kGuidePedestrian && goal && (!prev || !next))
        angle = 0;
    // Dividing by 4 brings 0 to 255 down to 0 to 63, which fits the six angle bits without
    // disturbing the side and the other flags.
    out->flags = (out->flags & ~kGuideAngleBits) | angle / 4u;
    return MDB_STATUS_SUCCESS;
}

// Runs in a single pass. For road, road, station, stop, stop, station, road, the first station
// closes a two-node leg, the stops and stations get step codes, and the final road node forms a
// leg of its own. Merging may leave the solution with fewer nodes than it had on entry.
int RTE_get_multimodal_guidance(RTE_map_cache_type* map_cache,
                                const _MDB_multi_nod_wa_type* transit,
                                MDB_rte_multi_sol_type* solution, const MDB_rte_goal_type* origin,
                                const MDB_rte_goal_type* destination, const MDB_rte_cfg_type* cfg,
                                const _MDB_rte_multi_config_type* multi_cfg, void* buffer,
                                std::uint32_t size)
{
    using rte_multi_guidance_detail::Align;
    const std::uint32_t count = solution->node_count;
    // A null, misaligned or too small buffer is turned down before the solution has been changed.
    if (!buffer || reinterpret_cast<std::uintptr_t>(buffer) % 8 != 0 ||
        size < rte_multimodal_guidance_bytes(count))
        return MDB_STATUS_LIMIT;
    auto* at = static_cast<std::uint8_t*>(buffer);
    GuideScratch_t s{};
    s.map = MDB_create_work_area(reinterpret_cast<MDB_work_area_tag_type*>(at));
    at += Align(sizeof(MDB_work_area_tag_type));
    s.wa = new (at) RTE_wa_type{};
    at += Align(sizeof(RTE_wa_type));
    s.line = new (at) MDB_uline_type{};
    MDB_init_line(s.line, 0);
    at += Align(sizeof(MDB_uline_type));
    std::memset(at, 0, gcRteManeuverWaSize);
    s.host.scratch = at;
    s.host.scratch_size = gcRteManeuverWaSize;
    s.host.basemap_idx = -1;
    s.host.line = s.line;
    at += Align(gcRteManeuverWaSize);
    s.nodes = reinterpret_cast<MDB_rte_node_id_type*>(at);
    s.end = static_cast<std::uint8_t*>(buffer) + size;
    s.wa->map_cache = map_cache;
    s.wa->cfg = cfg;
    s.wa->maneuvers = &s.host;
    MDB_rte_type route{};
    route.nodes = s.nodes;

    _MDB_rte_multi_sol_node_type* nodes = solution->nodes;
    int status = MDB_STATUS_SUCCESS;
    MDB_rte_goal_type start{}, end{};
    std::uint32_t leg_first = 0;
    for (std::uint32_t i = 0; i < count && status == MDB_STATUS_SUCCESS; ++i)
    {
        _MDB_rte_multi_sol_node_type& n = nodes[i];
        if (n.road_node == kGuideNone)
        {
            GuideStepCode(multi_cfg, transit, nodes, count, i);
            n.maneuver = static_cast<std::uint8_t>(n.maneuver | gcRteMultiTransitManeuver);
            // A non-empty route means the previous node is a road node, so i - 1 is valid and can
            // serve as the leg's end goal.
            if (route.node_count > 0 &&
                (status = GuideGoalAt(s, nodes[i - 1], &end)) == MDB_STATUS_SUCCESS)
                status = GuideLegManeuvers(s, &route, &start, &end, nodes, leg_first, i - 1);
            continue;
        }
        n.maneuver = static_cast<std::uint8_t>(n.maneuver & ~kGuideKindBits);
        const bool last = i + 1 == count;
        if (route.node_count == 0)
        {
            leg_first = i;
            // A leg at the journey's start uses the caller's origin; a later one starts at its
            // first road node, for which a goal has to be built.
            if (i == 0)
                start = *origin;
            else if ((status = GuideGoalAt(s, n, &start)) != MDB_STATUS_SUCCESS)
                break;
        }
        // The middle nodes have no goal, which is how create_rte_node knows to use their links. In
        // a journey of one node the origin wins here, while the leg's end is still the
        // destination.
        const MDB_rte_goal_type* goal = i == 0 ? origin : last ? destination : nullptr;
        if ((status = create_rte_node(s.wa, transit, &n, i > 0 ? &nodes[i - 1] : nullptr,
                                      last ? nullptr : &nodes[i + 1], &s.nodes[route.node_count],
                                      goal, s.map, s.line)) != MDB_STATUS_SUCCESS)
            break;
        ++route.node_count;
        if (last)
        {
            end = *destination;
            status = GuideLegManeuvers(s, &route, &start, &end, nodes, leg_first, i);
        }
    }
    if (status == MDB_STATUS_SUCCESS)
        RTE_cleanup_work_area(map_cache, nullptr, 0);
    // Runs after a failure as well, so a failed call can still leave the solution shortened.
    GuideMerge(solution);
    GuideLastPair(solution, multi_cfg);
    mdb_free_ual(&s.line->ual);
    MDB_destroy_work_area(s.map);
    // The work area was constructed in the caller's buffer, so its destructor is called by hand
    // and the memory itself stays with the caller.
    s.wa->~RTE_wa_type();
    return status;
}
