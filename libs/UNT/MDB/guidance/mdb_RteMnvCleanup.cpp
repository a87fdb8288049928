/*
 * Passes that walk a finished route and rewrite it in place: joining records that need no
 * announcement, tidying lane states, and turning pairs of close maneuvers into one. The maneuver
 * byte is spare_a and the lane state two bits of flags. Most passes compare a node with its
 * neighbour and clear the kind of the one that is absorbed, so a later step sees it as having no
 * turn. Passes that read map data return the first failing status, and nodes changed before that
 * stay changed.
 */
#include "UNT/MDB/guidance/mdb_RteMnvCleanup.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteUtil.h"
#include "UNT/MDB/guidance/mdb_RteJcv.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::uint32_t kMnvCleanNone = 0xFFFFFF;

std::uint8_t MnvCleanLane(const MDB_rte_node_id_type& n)
{
    return static_cast<std::uint8_t>((n.flags & gcRteNodeLaneMask) >> gcRteNodeLaneShift);
}

void MnvCleanSetLane(MDB_rte_node_id_type& n, std::uint8_t state)
{
    // The state must be 0-3; a larger value would spill into the flags above the field.
    n.flags = (n.flags & ~gcRteNodeLaneMask) | std::uint32_t{state} << gcRteNodeLaneShift;
}

std::uint32_t MnvCleanSum(std::uint32_t a, std::uint32_t b)
{
    // Stops at the largest value instead of wrapping, so a huge total can't pass for a short one
    // in the length tests.
    const std::uint64_t s = std::uint64_t{a} + b;
    return s > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(s);
}

bool MnvCleanIn(std::uint8_t v, unsigned lo, unsigned hi)
{
    return v >= lo && v <= hi;
}

// The node's turn angle in 256ths of a circle.
std::uint8_t MnvCleanAngle(const MDB_rte_node_id_type& n)
{
    // Six stored bits give steps of 4: a stored 16 becomes 64, a quarter circle to the right.
    return static_cast<std::uint8_t>((n.flags & gcRteNodeAngleMask) << 2);
}

bool MnvCleanDriveLeft(const rte_mnv_wa_type* mwa)
{
    // Depends on the map opened last, so callers open the node's map right before asking. With no
    // map data, driving on the right is assumed.
    return mwa->nod && (mwa->nod->nod.flags >> 8 & 1);
}

// The bearing at route node index (departure or arrival) in its own map; *found is false when no
// adjacency or goal gives it.
int MnvCleanBearing(const rte_mnv_pass_type* p, const MDB_rte_type* route, std::uint32_t index,
                    std::uint8_t outgoing, std::uint8_t* bearing, bool* found)
{
    *found = false;
    // The map of this node stays open afterwards. Callers that need another node's map must open
    // it again.
    int status = open_maneuver_map(p->mwa, route->nodes[index].map_id);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    status = get_outgoing_bearing(p->mwa, route, index, outgoing, bearing, p->end, p->start);
    // A missing bearing is no error: the status is success and *found stays false, so the caller
    // can skip the node.
    if (status == MDB_STATUS_NOTHING)
        return MDB_STATUS_SUCCESS;
    if (status == MDB_STATUS_SUCCESS)
        *found = true;
    return status;
}

// Whether the extended routing byte 13 of node index's link is set.
int MnvCleanByte13(const rte_mnv_pass_type* p, const MDB_rte_type* route, std::uint32_t index,
                   bool* set)
{
    *set = false;
    const MDB_rte_node_id_type& n = route->nodes[index];
    int status = open_maneuver_map(p->mwa, n.map_id);
    // Without a map the status is still success and *set stays false.
    if (status != MDB_STATUS_SUCCESS || !p->mwa->map)
        return status;
    *p->link = {};
    p->link->link_id = mdb_rte_node_link_id(&n);
    if ((status = MDB_get_lnk_hdr(p->mwa->map, p->link, 0)) != MDB_STATUS_SUCCESS)
        return status;
    MDB_lnk_rte_info_ex_wa_t ex{};
    if ((status = MDB_get_lnk_rte_info_ex(p->mwa->map, p->link, &ex)) != MDB_STATUS_SUCCESS)
        return status;
    *set = ex.special_road != 0;
    return MDB_STATUS_SUCCESS;
}

bool MnvCleanSkip(const MDB_rte_node_id_type& n)
{
    // Presets and map jumps must keep their bytes, and a node without a link has nothing to
    // measure or look up.
    return rte_mnv_is_preset(n.spare_a) || rte_mnv_is_jump(n.spare_a) ||
           mdb_rte_node_link_id(&n) == kMnvCleanNone;
}

// Node n may join the record before it (see rte_mnv_can_merge).
bool MnvCleanMergeable(const rte_mnv_switches_type* sw, const MDB_rte_node_id_type& p,
                       const MDB_rte_node_id_type& n, bool preset_named)
{
    if (!sw->merge)
        return false;
    // A preset that names its road has something to announce, so it stays a record of its own when
    // the caller asks for that.
    if (preset_named && rte_mnv_is_preset(n.spare_a) && !(n.spare_a & gcRteMnvNoName))
        return false;
    // Joining must lose nothing: both records have to lie on the same link with the same speed
    // category and elevation, and the later one must carry no turn, lane state or junction view
    // flag.
    return mdb_rte_node_link_id(&n) == mdb_rte_node_link_id(&p) &&
           mdb_rte_node_link_id(&n) != kMnvCleanNone && n.map_id == p.map_id &&
           n.speed_cat == p.speed_cat && rte_mnv_kind(n.spare_a) == gcRteTurnNone &&
           !rte_mnv_is_jump(p.spare_a) && MnvCleanLane(n) == 0 && !(n.flags & gcRteNodeHasJcv) &&
           compare_elevations(static_cast<std::int16_t>(p.elev), static_cast<std::int16_t>(n.elev),
                              sw) == 0;
}

// Adds node n's link part to p's.
void MnvCleanJoin(MDB_rte_node_id_type& p, const MDB_rte_node_id_type& n)
{
    // The average takes both lengths, so it must be computed before p.length grows below.
    if (p.hist_speed != 0 || n.hist_speed != 0)
        p.hist_speed = rte_get_average_hist_speed(p.hist_speed, p.length, n.hist_speed, n.length);
    p.length = MnvCleanSum(p.length, n.length);
    p.hist_delta = MnvCleanSum(p.hist_delta, n.hist_delta);
    p.time = MnvCleanSum(p.time, n.time);
    p.fuel = MnvCleanSum(p.fuel, n.fuel);
}

// The speed class of a link of the basemap.
int MnvCleanBasemapSpeed(const rte_mnv_basemap_pass_type* p, std::uint32_t link,
                         std::uint8_t* speed)
{
    *speed = 0;
    *p->link = {};
    p->link->link_id = link;
    int status = MDB_get_lnk_hdr(p->basemap, p->link, 0);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint8_t road_class = 0;
    return MDB_get_lnk_rte_info(p->basemap, p->link, &road_class, speed, nullptr, nullptr, nullptr);
}
} // namespace

bool rte_mnv_can_merge(const rte_mnv_switches_type* sw, const MDB_rte_type* route, std::uint32_t i,
                       bool preset_named)
{
    // The route's first and last nodes stay, whatever they hold.
    if (i == 0 || i + 1 >= route->node_count)
        return false;
    return MnvCleanMergeable(sw, route->nodes[i - 1], route->nodes[i], preset_named);
}

void rte_mnv_merge(MDB_rte_type* route, std::uint32_t i)
{
    // Does no checks of its own; i must have passed rte_mnv_can_merge. The parts are added first,
    // because removing the record destroys node i.
    MnvCleanJoin(route->nodes[i - 1], route->nodes[i]);
    (void)rte_remove_node_record(route, i);
}

void rte_mnv_merge_pass(const rte_mnv_switches_type* sw, MDB_rte_type* route)
{
    const std::uint32_t count = route->node_count;
    if (count < 3 || !sw->merge)
        return;
    // One pass: every node joins the last record kept or is kept after it. The natural-guidance
    // records, in node order from the top of the stack, follow their nodes or go with them.
    MDB_rte_node_id_type* nodes = route->nodes;
    // kept is both the number of records kept and the next free place. Example: of nodes 0-4 only
    // node 2 joins; node 3 moves to place 2, node 4 to place 3, and the count becomes 4.
    std::uint32_t kept = 1;
    std::uint32_t k = route->mnv_count;
    for (std::uint32_t i = 1; i < count; ++i)
    {
        // The comparison is with the last record kept, not with node i - 1, so a run of several
        // nodes collapses into one.
        const bool join = i + 1 < count && MnvCleanMergeable(sw, nodes[kept - 1], nodes[i], true);
        while (k > 0)
        {
            MDB_rte_natural_guidance_route_info_type r{};
            std::memcpy(&r, route->mnvs + (k - 1), gcMdbRteMnvSize);
            // The records are sorted with the lowest node index at the highest position, so k only
            // moves down and the whole pass stays linear. A record of a later node waits for its
            // turn.
            if (r.node_index > i)
                break;
            if (r.node_index == i && join)
            {
                // The records below it move up by one.
                std::memmove(route->mnvs + 1, route->mnvs, std::size_t{k - 1} * gcMdbRteMnvSize);
                // The stack's top moves up with the shifted records. The next unread one is then
                // at k - 2, which the decrement of k below accounts for.
                ++route->mnvs;
                --route->mnv_count;
            }
            else if (r.node_index == i)
            {
                // The node lands at place kept, so its record must be renumbered before kept
                // advances.
                r.node_index = static_cast<std::uint16_t>(kept);
                std::memcpy(route->mnvs + (k - 1), &r, gcMdbRteMnvSize);
            }
            --k;
        }
        if (join)
        {
            MnvCleanJoin(nodes[kept - 1], nodes[i]);
            continue;
        }
        if (kept != i)
            nodes[kept] = nodes[i];
        ++kept;
    }
    route->node_count = kept;
}

// A run is a node in state 1 and the 2s after it; a 3 stands next to a run. Runs without a turn
// are cleared, runs with one get a 3 in front. Example: 0,1,2,0 becomes 3,1,2,0 if either run node
// has a turn, otherwise 0,0,0,0.
void rte_mnv_lane_runs(MDB_rte_type* route)
{
    MDB_rte_node_id_type* nodes = route->nodes;
    const std::uint32_t count = route->node_count;
    for (std::uint32_t i = 0; i < count;)
    {
        if (MnvCleanLane(nodes[i]) != 1)
        {
            ++i;
            continue;
        }
        std::uint32_t j = i + 1;
        while (j < count && MnvCleanLane(nodes[j]) == 2)
            ++j;
        bool turn = false;
        for (std::uint32_t k = i; k < j; ++k)
            turn = turn || rte_mnv_kind(nodes[k].spare_a) != gcRteTurnNone;
        const std::uint8_t before = i > 0 ? MnvCleanLane(nodes[i - 1]) : 0;
        if (turn)
        {
            // Only an empty state is overwritten, so the end of an earlier run is not lost.
            if (i > 0 && before == 0)
                MnvCleanSetLane(nodes[i - 1], 3);
        }
        else
        {
            // The earlier run touching this one was kept and now needs its closing 3. Example:
            // 1,2,1,2 with a turn only in the first run becomes 1,2,3,0.
            if (before == 1 || before == 2)
                MnvCleanSetLane(nodes[i], 3);
            else
            {
                MnvCleanSetLane(nodes[i], 0);
                const std::uint8_t two_before = i > 1 ? MnvCleanLane(nodes[i - 2]) : 0;
                // A 3 in front goes too, unless a 1 or 2 precedes it: then it closes an earlier
                // run and must stay.
                if (i > 0 && before == 3 && (two_before == 0 || two_before == 3))
                    MnvCleanSetLane(nodes[i - 1], 0);
            }
            for (std::uint32_t k = i + 1; k < j; ++k)
                MnvCleanSetLane(nodes[k], 0);
            // The 3 that closed this run has lost its purpose. If a run with a turn follows, its
            // own step finds 0 here and sets the 3 again.
            if (j < count && MnvCleanLane(nodes[j]) == 3)
                MnvCleanSetLane(nodes[j], 0);
        }
        i = j;
    }
}

// Finds U-turns spread over two nodes in two ways: by the real bearings where node flag 17 is set,
// or by the turn angles over a short link. The first node takes the U-turn and the second loses
// its kind and name bit.
int rte_mnv_uturn_pass(const rte_mnv_pass_type* p, MDB_rte_type* route)
{
    const rte_mnv_switches_type& sw = p->mwa->cfg;
    if (sw.vehicle == 4)
        return MDB_STATUS_SUCCESS;
    for (std::uint32_t i = 0; i + 1 < route->node_count; ++i)
    {
        MDB_rte_node_id_type& n = route->nodes[i];
        MDB_rte_node_id_type& next = route->nodes[i + 1];
        if (MnvCleanSkip(n) || MnvCleanSkip(next))
            continue;
        int status = MDB_STATUS_SUCCESS;
        if (sw.u_turn && p->u_turn_on && (n.flags & gcRteNodeByte15))
        {
            std::uint8_t a = 0, d = 0;
            bool have_a = false, have_d = false;
            status = MnvCleanBearing(p, route, i, 0, &a, &have_a);
            if (status == MDB_STATUS_SUCCESS)
                status = MnvCleanBearing(p, route, i + 1, 1, &d, &have_d);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            // Arriving at bearing 10 and leaving at 138 differ by 128, exactly a half circle; 16
            // units either way are allowed.
            if (have_a && have_d && MnvCleanIn(static_cast<std::uint8_t>(d - a), 112, 144))
            {
                n.spare_a =
                    static_cast<std::uint8_t>(gcRteTurnUTurn | gcRteMnvNoName |
                                              ((n.flags & gcRteNodeSegBit0) ? 0 : gcRteMnvBit7));
                next.spare_a =
                    static_cast<std::uint8_t>(next.spare_a & ~(gcRteMnvKindMask | gcRteMnvNoName));
                continue;
            }
        }
        // The bearing lookups may have left the next node's map open, and the driving side must
        // come from this node's.
        if ((status = open_maneuver_map(p->mwa, n.map_id)) != MDB_STATUS_SUCCESS)
            return status;
        const std::uint8_t far = MnvCleanDriveLeft(p->mwa) ? gcRteTurnRight : gcRteTurnLeft;
        const auto sum = static_cast<std::uint8_t>(MnvCleanAngle(n) + MnvCleanAngle(next));
        // Two left turns of 192 add up to 384, which wraps to 128 and fits. One of the two must be
        // the turn across oncoming traffic: left when driving on the right. The link's byte is
        // read last, since it needs map access.
        if (n.length > 30 || !MnvCleanIn(sum, 112, 144) ||
            (rte_mnv_kind(n.spare_a) != far && rte_mnv_kind(next.spare_a) != far))
            continue;
        bool byte13 = false;
        if ((status = MnvCleanByte13(p, route, i + 1, &byte13)) != MDB_STATUS_SUCCESS)
            return status;
        if (!byte13)
            continue;
        n.spare_a = gcRteTurnUTurn | gcRteMnvNoName;
        next.spare_a =
            static_cast<std::uint8_t>(next.spare_a & ~(gcRteMnvKindMask | gcRteMnvNoName));
    }
    return MDB_STATUS_SUCCESS;
}

// Merges two nodes at most 99 m apart into one turn towards the driving side, judged by the whole
// change of bearing and not by the single angles.
int rte_mnv_slight_turn_pass(const rte_mnv_pass_type* p, MDB_rte_type* route)
{
    if (p->mwa->cfg.vehicle == 4 || !p->u_turn_on)
        return MDB_STATUS_SUCCESS;
    for (std::uint32_t i = 0; i + 1 < route->node_count; ++i)
    {
        MDB_rte_node_id_type& n = route->nodes[i];
        MDB_rte_node_id_type& next = route->nodes[i + 1];
        const std::uint8_t kind = rte_mnv_kind(n.spare_a);
        if (MnvCleanSkip(n) || MnvCleanSkip(next) || n.length > 99 ||
            !(n.flags & gcRteNodeSegBit4) ||
            !(MnvCleanIn(kind, 1, 8) || kind == gcRteTurnKeepLeft || kind == gcRteTurnKeepRight))
            continue;
        std::uint8_t a = 0, d = 0;
        bool have_a = false, have_d = false;
        int status = MnvCleanBearing(p, route, i, 0, &a, &have_a);
        if (status == MDB_STATUS_SUCCESS)
            status = MnvCleanBearing(p, route, i + 1, 1, &d, &have_d);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (!have_a || !have_d)
            continue;
        // The drive side is read from n's map, which the departure lookup may have replaced.
        if ((status = open_maneuver_map(p->mwa, n.map_id)) != MDB_STATUS_SUCCESS)
            return status;
        const auto change = static_cast<std::uint8_t>(d - a);
        const bool left = MnvCleanDriveLeft(p->mwa);
        // The windows mirror each other: 48-96 is a right turn of 67.5 to 135 degrees, 160-208 the
        // same to the left. Arriving at 240 and leaving at 48 wraps to 64, a right turn.
        if (left && MnvCleanIn(change, 160, 208))
            n.spare_a = gcRteTurnLeft | gcRteMnvNoName;
        else if (!left && MnvCleanIn(change, 48, 96))
            n.spare_a = gcRteTurnRight | gcRteMnvNoName;
        else
            continue;
        next.spare_a = static_cast<std::uint8_t>(next.spare_a & ~gcRteMnvKindMask);
    }
    return MDB_STATUS_SUCCESS;
}

// Turns a short sidestep, a bend one way and straight back, into a single keep on the first node.
void rte_mnv_jog_pass(MDB_rte_type* route)
{
    for (std::uint32_t i = 1; i < route->node_count; ++i)
    {
        MDB_rte_node_id_type& prev = route->nodes[i - 1];
        MDB_rte_node_id_type& n = route->nodes[i];
        // Only the link between the two nodes matters, so n may be without a link of its own,
        // while prev may not.
        if (MnvCleanSkip(prev) || rte_mnv_is_preset(n.spare_a) || rte_mnv_is_jump(n.spare_a) ||
            !(prev.flags & gcRteNodeSegBit0) || prev.length > 30)
            continue;
        const std::uint8_t a = MnvCleanAngle(prev);
        const auto sum = static_cast<std::uint8_t>(a + MnvCleanAngle(n));
        // The two angles must nearly cancel out. Right at 60 and left at 200 add up to 260, which
        // wraps to 4, so the road goes on in its old direction and the pair becomes a keep right.
        if (sum > 15 && sum < 241)
            continue;
        const std::uint8_t P = rte_mnv_kind(prev.spare_a), T = rte_mnv_kind(n.spare_a);
        if ((P == gcRteTurnRight || P == gcRteTurnKeepRight) && T == gcRteTurnLeft &&
            MnvCleanIn(a, 1, 79))
            prev.spare_a = gcRteTurnKeepRight | gcRteMnvNoName;
        else if ((P == gcRteTurnLeft || P == gcRteTurnKeepLeft) && T == gcRteTurnRight && a > 176)
            prev.spare_a = gcRteTurnKeepLeft | gcRteMnvNoName;
        else
            continue;
        n.spare_a = static_cast<std::uint8_t>(n.spare_a & ~gcRteMnvKindMask);
    }
}

// Drops a keep that merely prepares a turn to the same side at most 60 length units ahead.
void rte_mnv_keeps_before_turn(MDB_rte_type* route)
{
    for (std::uint32_t i = 1; i < route->node_count; ++i)
    {
        const std::uint8_t kind = rte_mnv_kind(route->nodes[i].spare_a);
        if (kind != gcRteTurnRight && kind != gcRteTurnLeft)
            continue;
        const std::uint8_t keep = kind == gcRteTurnRight ? gcRteTurnKeepRight : gcRteTurnKeepLeft;
        std::uint32_t sum = 0;
        // Walks back from the turn to node 0 at most. With lengths 25 and 30 the second node back
        // is at 55 and still checked; the limit is tested before the node is looked at.
        for (std::uint32_t k = i; k-- > 0;)
        {
            MDB_rte_node_id_type& n = route->nodes[k];
            sum = MnvCleanSum(sum, n.length);
            if (sum > 60)
                break;
            const std::uint8_t other = rte_mnv_kind(n.spare_a);
            if (other == gcRteTurnNone)
                continue;
            // Only the nearest maneuver counts. Any other kind ends the search and shields the
            // keeps behind it.
            if (other == keep)
                n.spare_a = 0;
            break;
        }
    }
}

// Replaces plain turns on the basemap by kind 17 where the incoming or, failing that, the outgoing
// road has a speed class above 4. No other map is touched.
int rte_mnv_basemap_pass(const rte_mnv_basemap_pass_type* p, MDB_rte_type* route)
{
    if (!p->basemap)
        return MDB_STATUS_SUCCESS;
    for (std::uint32_t i = 0; i < route->node_count; ++i)
    {
        MDB_rte_node_id_type& n = route->nodes[i];
        const std::uint8_t kind = rte_mnv_kind(n.spare_a);
        if (n.map_id != p->basemap_id || !(kind == 2 || kind == 3 || kind == 5 || kind == 6))
            continue;
        std::uint8_t in_speed = 0, out_speed = 0;
        bool in_known = false;
        int status = MDB_STATUS_SUCCESS;
        if (i == 0)
        {
            const std::uint32_t id = mdb_rte_node_ofs(&n);
            if (p->start && p->start_in_basemap &&
                (id == (p->start->node1 & 0xFFFFFF) || id == (p->start->node2 & 0xFFFFFF)))
            {
                // At the first node no link precedes, so the incoming speed comes from the start's
                // link. Its flags hold one three-bit class for each end, at bit 12 for node1 and
                // bit 19 for node2.
                const std::uint32_t bits = id == (p->start->node1 & 0xFFFFFF)
                                               ? p->start->flags >> 12
                                               : p->start->flags >> 19;
                in_speed = static_cast<std::uint8_t>(bits & 7);
                in_known = true;
            }
        }
        else if (route->nodes[i - 1].map_id == p->basemap_id &&
                 mdb_rte_node_link_id(&route->nodes[i - 1]) != kMnvCleanNone)
        {
            if ((status = MnvCleanBasemapSpeed(p, mdb_rte_node_link_id(&route->nodes[i - 1]),
                                               &in_speed)) != MDB_STATUS_SUCCESS)
                return status;
            in_known = true;
        }
        // Class 5 gives 17 alone, class 6 or 7 adds bit 6. The name bit is dropped in both cases.
        if (in_known && in_speed > 4)
        {
            n.spare_a =
                static_cast<std::uint8_t>(gcRteTurnBasemap | (in_speed > 5 ? gcRteMnvBit6 : 0));
            continue;
        }
        // Reached when the incoming road is slow or unknown, for example when the previous node
        // lies in another map. The outgoing road needs a link to be looked up, and it doesn't set
        // bit 6.
        if (mdb_rte_node_link_id(&n) == kMnvCleanNone)
            continue;
        if ((status = MnvCleanBasemapSpeed(p, mdb_rte_node_link_id(&n), &out_speed)) !=
            MDB_STATUS_SUCCESS)
            return status;
        if (out_speed > 4)
            n.spare_a = gcRteTurnBasemap;
    }
    return MDB_STATUS_SUCCESS;
}
