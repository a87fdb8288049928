/*
 * Works out what a finished route costs, in two stages. rte_mnv_recompute runs per node: it finds
 * the links the route arrives and leaves by, then adds climb, turn, node and light times to the
 * node and the cost-kind results to the route's first_time_cost. rte_mnv_account then makes one
 * pass over the nodes, turning lengths into metres, adding link time and fuel and summing the
 * totals. The order matters: the totals start from first_time_cost, and the accounting overwrites
 * the speed bytes that the recomputation reads. Both stages change the nodes in place by adding,
 * so a second run would count twice.
 */
#include "UNT/MDB/guidance/mdb_RteMnvAccount.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/graph/mdb_RteDtm.h"
#include "UNT/MDB/graph/mdb_RteElev.h"
#include "UNT/MDB/graph/mdb_RteNod.h"
#include "UNT/MDB/graph/mdb_RteUtil.h"
#include "UNT/MDB/guidance/mdb_RteMnvAdjust.h"
#include "UNT/MDB/route/mdb_RteFuel.h"

#include <algorithm>
#include <cstring>

namespace
{
// Top of the 32-bit range, used both as the saturation value of sums and as the mark for an
// unknown time or a missing node.
constexpr std::uint32_t kMnvAccAllOnes = 0xFFFFFFFFu;

// Clamps instead of wrapping, so an overflowing sum stays huge rather than turning into a small,
// believable value.
std::uint32_t MnvAccSat(std::uint64_t v)
{
    return v >= kMnvAccAllOnes ? kMnvAccAllOnes : static_cast<std::uint32_t>(v);
}

// The sum is formed in 64 bits; in 32 bits it would wrap before the clamp could see it.
std::uint32_t MnvAccAdd(std::uint32_t a, std::uint32_t b)
{
    return MnvAccSat(std::uint64_t{a} + b);
}

// x / 1024 to whole seconds: ((x / 512) + 1) / 2.
std::uint32_t MnvAccRound(std::uint64_t x)
{
    return MnvAccSat((x / 512 + 1) / 2);
}

// Seconds over metres at a speed in decimetres per second (0: none).
std::uint32_t MnvAccAtSpeed(std::uint32_t metres, std::uint32_t dms)
{
    // 10240 is 10 decimetres per metre times the 1024 that MnvAccRound divides out. Example: 100 m
    // at 250 dm/s gives 1024000 / 250 = 4096, which rounds to 4 seconds.
    return dms == 0 ? 0 : MnvAccRound(std::uint64_t{metres} * 10240 / dms);
}

std::uint32_t MnvAccClass(const RTE_cost_search_type* cost, std::uint32_t metres, std::uint8_t cat)
{
    // The factors are seconds per metre in 1024ths. A category above 7 must not index the table;
    // its factor of 1 makes the time almost nothing, 1 second for 1000 m.
    const std::uint32_t factor = cat > 7 ? 1 : cost->time_factor[cat];
    return MnvAccRound(std::uint64_t{metres} * factor);
}

// Takes a copy, which lets the accounting go on using the speed after it has overwritten the
// node's bytes.
rte_mnv_speed_type MnvAccSpeed(const MDB_rte_node_id_type& n)
{
    return {n.speed_cat, n.speed_lmt, n.unit_mph, n.hist_speed};
}

// The goal's speed-limit bits towards its first (end 0) or second end.
rte_mnv_speed_type MnvAccGoalSpeed(const MDB_rte_goal_type* g, int end)
{
    // Each end has seven bits: category in the low three, step in the next three, then the mph
    // bit. The historical speed is set to 0, meaning none.
    const std::uint32_t f = end == 0 ? g->flags >> 12 : g->flags >> 19;
    return {static_cast<std::uint8_t>(f & 7), static_cast<std::uint8_t>(f >> 3 & 7),
            static_cast<std::uint8_t>(f >> 6 & 1), 0};
}

// Direction bit of the node's link, compared with bit 2 of an adjacency's flags to tell the two
// directions of one link apart.
std::uint8_t MnvAccDir(const MDB_rte_node_id_type& n)
{
    return static_cast<std::uint8_t>(n.flags >> 6 & 1);
}

std::uint8_t MnvAccRoadClass(const MDB_adj_node_info_type& a)
{
    return static_cast<std::uint8_t>(a.adj_flags >> 28 & 7);
}

// The climb's seconds over a rise in metres (none when falling or unknown).
std::uint32_t MnvAccClimb(std::int16_t from, std::int16_t to)
{
    // An unknown elevation has to be caught before the subtraction, or the marker value would
    // count as a real height.
    if (from == gcRteElevUnknown || to == gcRteElevUnknown || to <= from)
        return 0;
    // 2.7 seconds per metre of rise, rounded to the nearest second: 1 m gives 3200 / 1000 = 3, and
    // 10 m gives 27500 / 1000 = 27.
    return static_cast<std::uint32_t>((std::int32_t{to} - from) * 2700 + 500) / 1000;
}

// The elevation of a node of the current map (unknown when the map has none).
int MnvAccElev(rte_mnv_wa_type* mwa, std::uint32_t node, std::uint8_t kind, std::int16_t* elev)
{
    *elev = gcRteElevUnknown;
    // Callers mask the id to 24 bits, so a missing node arrives here as 0xFFFFFF.
    if (node == kMnvAccAllOnes || node == 0xFFFFFF)
        return MDB_STATUS_SUCCESS;
    const int status = MDB_get_node_elev(mwa->nod, node, kind, elev, nullptr, nullptr, nullptr);
    // A map without elevation data is no error: the height stays unknown and MnvAccClimb then
    // gives 0.
    if (status == MDB_STATUS_NOTHING)
    {
        *elev = gcRteElevUnknown;
        return MDB_STATUS_SUCCESS;
    }
    return status;
}

// The host's extra time of node index's link part.
int MnvAccCallback(const rte_mnv_account_type* a, MDB_rte_type* route, std::uint32_t i,
                   std::uint32_t metres, std::uint32_t* extra)
{
    *extra = 0;
    MDB_rte_node_id_type& n = route->nodes[i];
    const std::uint32_t link = mdb_rte_node_link_id(&n);
    if (!a->link_cb || !a->mwa || !a->link || link == 0xFFFFFF)
        return MDB_STATUS_SUCCESS;
    // The node's own map has to be current before its link is read, since consecutive nodes may
    // lie in different maps.
    int status = open_maneuver_map(a->mwa, n.map_id);
    if (status != MDB_STATUS_SUCCESS || !a->mwa->map)
        return status;
    *a->link = {};
    // The header reader finds the link by this id, so it is set after the scratch header is
    // cleared and before the call.
    a->link->link_id = link;
    if ((status = MDB_get_lnk_hdr(a->mwa->map, a->link, 0)) != MDB_STATUS_SUCCESS)
        return status;
    std::uint8_t road_class = 0, speed = 0;
    if ((status = MDB_get_lnk_rte_info(a->mwa->map, a->link, &road_class, &speed, nullptr, nullptr,
                                       nullptr)) != MDB_STATUS_SUCCESS)
        return status;
    // Valid only because the caller skips the last node. The n.time handed to the host does not
    // yet contain the link's own seconds.
    const MDB_rte_node_id_type& next = route->nodes[i + 1];
    *extra = a->link_cb(a->mwa->map, a->mwa->nod, a->link, n.time, mdb_rte_node_ofs(&n),
                        mdb_rte_node_ofs(&next), &n.posn, &next.posn, &route->nodes[0].posn,
                        a->line, metres, road_class, a->link_data);
    return MDB_STATUS_SUCCESS;
}
} // namespace

// Results are whole decimetres per second; 0 tells callers that there is no usable limit, and they
// must not divide by it.
std::uint32_t rte_mnv_limit_speed(const RTE_cost_search_type* cost, rte_mnv_speed_type s)
{
    if (s.cat > 7)
        return 0;
    if (s.step == 7)
        return cost ? std::uint32_t{cost->speed_ms[s.cat]} * 10 : 0;
    // This one combination has fixed speeds instead of base plus steps.
    if (s.cat == 7 && s.step == 6)
        return s.mph ? 357 : 361;
    const std::uint32_t base = s.mph ? RTE_speed_base_mph[s.cat] : RTE_speed_base_kph[s.cat];
    // Each step adds 5 to the base, then the scale turns mph or km/h into decimetres per second:
    // 50 km/h gives 50 * 2850 / 1024 = 139, and 60 mph gives 268.
    return (base + 5u * s.step) * (s.mph ? 4580u : 2850u) / 1024;
}

// The extra time is not added to the result; a nonzero value only rules out the historical speed.
// Without a cost model the time is 0.
std::uint32_t rte_mnv_link_seconds(const rte_mnv_switches_type* sw,
                                   const RTE_cost_search_type* cost, std::uint32_t metres,
                                   rte_mnv_speed_type s, std::uint32_t flags, std::uint32_t extra)
{
    if (!cost)
        return 0;
    const std::uint32_t t_class = MnvAccClass(cost, metres, s.cat);
    const std::uint32_t t_limit =
        sw->speed_limit ? MnvAccAtSpeed(metres, rte_mnv_limit_speed(cost, s)) : 0;
    // A historical speed too slow to give a speed in decimetres per second is not used.
    const std::uint32_t hist_dms = std::uint32_t{s.hist} * 4580 / 1024;
    // The historical speed is in mph. With the speed-limit switch on, the slowest of the three
    // times wins; an absent limit gives 0 and so drops out of the maximum. With it off, the
    // historical time stands alone.
    if (s.hist != 0 && hist_dms != 0 && extra == 0)
    {
        const std::uint32_t t_hist = MnvAccAtSpeed(metres, hist_dms);
        return sw->speed_limit ? std::max({t_class, t_limit, t_hist}) : t_hist;
    }
    // For these vehicles a guidance-class link uses the category's default speed and ignores the
    // posted limit. Example: 25 mph is 111 dm/s, the factor is 10240 / 111 = 92, and 1000 m take
    // 90 seconds. With no default speed the factor is 10 seconds per metre.
    if ((sw->vehicle == 4 || sw->vehicle == 5) && (flags & gcRteNodeGuidanceClass))
    {
        const std::uint32_t dflt = s.cat > 7 ? 0 : MDB_rte_dflt_speeds_mph[s.cat] * 4580 / 1024;
        const std::uint32_t factor = dflt == 0 ? 10240 : 10240 / dflt;
        return MnvAccRound(std::uint64_t{metres} * factor);
    }
    return sw->speed_limit ? std::max(t_class, t_limit) : t_class;
}

// The time here is worked out separately from rte_mnv_link_seconds, so historical speeds and the
// host's extra time do not affect fuel. Seconds are whole, so a very short part can use no fuel.
std::uint32_t rte_mnv_link_fuel(const rte_mnv_switches_type* sw, const RTE_cost_search_type* cost,
                                std::uint32_t metres, rte_mnv_speed_type s, std::uint32_t flags)
{
    if (!cost || (flags & gcRteNodeGuidanceClass))
        return 0;
    const std::uint32_t rate = RTE_fuel_get_consumption_rate(cost, s.cat, s.step, s.mph);
    const std::uint32_t limit = rte_mnv_limit_speed(cost, s);
    // A posted limit of 0 (category 0, step 0) gives no time at the limit: the class speed
    // stands in, as it does for step 7.
    const std::uint32_t seconds = s.step == 7 || sw->class_speed || sw->vehicle == 4 || limit == 0
                                      ? MnvAccClass(cost, metres, s.cat)
                                      : MnvAccAtSpeed(metres, limit);
    return MnvAccSat(std::uint64_t{rate} * seconds);
}

int rte_mnv_account(const rte_mnv_account_type* a, MDB_rte_type* route)
{
    if (!a || !a->sw || !route)
        return MDB_STATUS_FAILURE;
    // Totals start from the route's own start values. first_time_cost goes into the fuel total,
    // not the time, so the nodes must have been recomputed before this.
    route->time = route->first_time;
    route->length = route->first_length;
    route->fuel = MnvAccAdd(route->first_time_cost, route->first_fuel);
    if (a->stats)
        std::fill(std::begin(a->stats->dist_by_speed), std::end(a->stats->dist_by_speed), 0u);
    bool unknown = false;
    for (std::uint32_t i = 0; i < route->node_count; ++i)
    {
        MDB_rte_node_id_type& n = route->nodes[i];
        const bool last = i + 1 == route->node_count;
        // The length is converted in place, and the metres are what the callback, time, fuel and
        // statistics work with.
        const std::uint32_t metres = rte_mnv_metres(n.length);
        n.length = metres;
        // Must be read before the memcpy below replaces these bytes.
        const rte_mnv_speed_type speed = MnvAccSpeed(n);
        std::uint32_t extra = 0;
        if (!last)
        {
            // The host is asked first because its answer affects the link time. A failure returns
            // at once and leaves the route partly converted.
            const int status = MnvAccCallback(a, route, i, metres, &extra);
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        n.time =
            MnvAccAdd(n.time, rte_mnv_link_seconds(a->sw, a->cost, metres, speed, n.flags, extra));
        n.fuel = MnvAccAdd(n.fuel, rte_mnv_link_fuel(a->sw, a->cost, metres, speed, n.flags));
        // The speed bytes give way to the host's extra time.
        std::memcpy(&n.speed_cat, &extra, sizeof extra);
        // One link of unknown time makes the whole route time unknown; length, fuel and the node
        // times are still summed normally.
        unknown = unknown || extra == kMnvAccAllOnes;
        route->time = MnvAccAdd(route->time, n.time);
        route->length = MnvAccAdd(route->length, n.length);
        route->fuel = MnvAccAdd(route->fuel, n.fuel);
        if (a->stats)
        {
            std::uint8_t code = speed.hist;
            if (code == 0)
                rte_convert_spd_cat_lmt_to_speed(speed.cat, speed.step, &code);
            // Speeds of 128 and above share the last slot.
            std::uint32_t& slot = a->stats->dist_by_speed[std::min<std::uint32_t>(code, 128)];
            slot = MnvAccAdd(slot, metres);
        }
    }
    if (unknown)
        route->time = kMnvAccAllOnes;
    return MDB_STATUS_SUCCESS;
}

// Call it in route order: with elevations on, the climb to node i reads the elevation stored for
// node i - 1. A link that matches no adjacency is not an error; its side just stays unknown.
int rte_mnv_recompute(const rte_mnv_recompute_type* rc, MDB_rte_type* route, std::uint32_t i)
{
    if (!rc || !rc->mwa || !route || i >= route->node_count)
        return MDB_STATUS_FAILURE;
    rte_mnv_wa_type* mwa = rc->mwa;
    MDB_rte_node_id_type& n = route->nodes[i];
    const bool first = i == 0, last = i + 1 == route->node_count;
    const std::uint32_t id = mdb_rte_node_ofs(&n);
    int status = get_maneuver_adj(mwa, id);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t count = mwa->adj_cnt;
    // -1 means not found; the first matching adjacency is kept.
    int out = -1, in = -1;
    std::uint8_t max_class = 0;
    for (std::uint32_t j = 0; j < count; ++j)
    {
        const MDB_adj_node_info_type& a = mwa->adjs[j];
        const std::uint8_t dir = a.adj_flags >> 2 & 1;
        // The highest class around the node, over both class fields of every adjacency; only the
        // traffic-light cost uses it.
        max_class = std::max<std::uint8_t>(
            max_class,
            static_cast<std::uint8_t>(std::max(a.adj_flags >> 28 & 7, a.adj_flags >> 11 & 7)));
        // The outgoing link must match in id and direction, as the id alone could also match the
        // same link seen the other way.
        if (!last && out < 0 && (a.link_ref & 0xFFFFFF) == mdb_rte_node_link_id(&n) &&
            dir == MnvAccDir(n))
            out = static_cast<int>(j);
        // Seen from this node, the link just travelled points backwards, so its direction bit must
        // differ from that of the previous node.
        if (!first && in < 0 &&
            (a.link_ref & 0xFFFFFF) == mdb_rte_node_link_id(&route->nodes[i - 1]) &&
            dir != MnvAccDir(route->nodes[i - 1]))
            in = static_cast<int>(j);
    }
    // The incoming side: the start goal for the first node, else the adjacency back.
    bool in_known = false, out_known = false;
    // Bearings are bytes with 256 units to the circle, so their sums and differences wrap
    // correctly by themselves.
    std::uint8_t arrival = 0, departure = 0, in_class = 0, out_class = 0;
    rte_mnv_speed_type in_speed{}, out_speed = MnvAccSpeed(n);
    int start_end = -1, end_end = -1;
    if (first && rc->start)
    {
        // Which end of the start link the route begins at; -1 when the node is neither, which
        // leaves the incoming side unknown.
        start_end = id == (rc->start->node1 & 0xFFFFFF)   ? 0
                    : id == (rc->start->node2 & 0xFFFFFF) ? 1
                                                          : -1;
        if (start_end >= 0)
        {
            arrival = start_end == 0 ? rc->start->brg1 : rc->start->brg2;
            in_speed = MnvAccGoalSpeed(rc->start, start_end);
            in_class = static_cast<std::uint8_t>(rc->start->flags >> 6 & 7);
            in_known = true;
        }
    }
    else if (in >= 0)
    {
        // The adjacency's bearing points away from the node, so half a circle turns it into the
        // direction of arrival: 200 becomes 72.
        arrival = static_cast<std::uint8_t>(mwa->adjs[in].bearing ^ 128);
        in_speed = MnvAccSpeed(route->nodes[i - 1]);
        in_class = MnvAccRoadClass(mwa->adjs[in]);
        in_known = true;
    }
    if (last && rc->end)
    {
        end_end = id == (rc->end->node1 & 0xFFFFFF)   ? 0
                  : id == (rc->end->node2 & 0xFFFFFF) ? 1
                                                      : -1;
        if (end_end >= 0)
        {
            // Goal bearings serve as they are for arriving at an end; leaving from that end needs
            // the opposite direction.
            departure =
                static_cast<std::uint8_t>((end_end == 0 ? rc->end->brg1 : rc->end->brg2) - 128);
            out_speed = MnvAccGoalSpeed(rc->end, end_end);
            out_class = static_cast<std::uint8_t>(rc->end->flags >> 6 & 7);
            out_known = true;
        }
    }
    else if (out >= 0)
    {
        departure = mwa->adjs[out].bearing;
        out_class = MnvAccRoadClass(mwa->adjs[out]);
        out_known = true;
    }
    // 0 means straight on. Arriving at 72 and leaving at 136 gives 64, a quarter of a circle.
    const auto angle = static_cast<std::uint8_t>(departure - arrival);
    // Elevation and traffic light from the node's extended information.
    std::uint32_t climb = 0;
    std::uint8_t light = 0;
    // The traffic light comes from the same record as the elevation, so with elevations off no
    // light is found and no light time is added.
    if (mwa->cfg.elevations)
    {
        std::uint32_t adj_end = 0;
        // The extended information follows the adjacencies, so the read position has to be moved
        // past them first.
        if ((status = mdb_move_past_adjacencies(mwa->nod, &mwa->block, &mwa->node, &adj_end)) !=
            MDB_STATUS_SUCCESS)
            return status;
        MDB_rte_node_ext_info_type ext{};
        ext.want_elev = 1;
        ext.elev_kind = mwa->cfg.elev_kind;
        status =
            MDB_rte_get_node_ext_info_frmt2(mwa->nod, id, &mwa->block, &mwa->node, &ext, &adj_end);
        if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_NOTHING)
            return status;
        n.elev = static_cast<std::uint16_t>(ext.elev);
        const std::uint32_t word = std::uint32_t{ext.ext_flags} |
                                   std::uint32_t{ext.ext_byte1} << 8 |
                                   std::uint32_t{ext.ext_byte2} << 16;
        light = (word >> 7 & 1) && (word >> 15 & 1) && (word >> 17 & 7) ? 1 : 0;
        if (light && (mwa->cfg.natural_guidance || rc->traffic_light_on))
            n.spare_c[0] = 1;
        const auto elev = static_cast<std::int16_t>(n.elev);
        // Climbs: from the node before (the start link's other end, in the part of the start
        // link the route uses) and, after the last node, to the end link's other end.
        if (first && start_end >= 0)
        {
            std::int16_t from = gcRteElevUnknown;
            const std::uint32_t other = start_end == 0 ? rc->start->node2 : rc->start->node1;
            if ((status = MnvAccElev(mwa, other & 0xFFFFFF, mwa->cfg.elev_kind, &from)) !=
                MDB_STATUS_SUCCESS)
                return status;
            // Only the share of the start link in use counts. Example: a 10 m rise is 27 seconds;
            // with dist1 30 and dist2 70, starting at node1 gives 27 * 30 / 100 = 8. The zero
            // check avoids dividing by an empty link.
            const std::uint64_t used = start_end == 0 ? rc->start->dist1 : rc->start->dist2;
            const std::uint64_t whole = std::uint64_t{rc->start->dist1} + rc->start->dist2;
            climb =
                whole == 0 ? 0 : static_cast<std::uint32_t>(MnvAccClimb(from, elev) * used / whole);
        }
        else if (!first)
            climb = MnvAccClimb(static_cast<std::int16_t>(route->nodes[i - 1].elev), elev);
        if (last && end_end >= 0)
        {
            std::int16_t to = gcRteElevUnknown;
            const std::uint32_t other = end_end == 0 ? rc->end->node2 : rc->end->node1;
            if ((status = MnvAccElev(mwa, other & 0xFFFFFF, mwa->cfg.elev_kind, &to)) !=
                MDB_STATUS_SUCCESS)
                return status;
            // Added rather than assigned, because the last node already holds the climb that leads
            // to it.
            climb += MnvAccClimb(elev, to);
        }
    }
    // The turn angle where both neighbours lie in the node's map.
    const bool own_map = (first || route->nodes[i - 1].map_id == n.map_id) &&
                         (last || route->nodes[i + 1].map_id == n.map_id);
    // The angle is stored in 64 steps per circle, so 64 becomes 16. The last node gets it
    // whichever map the node before is in; where the condition fails, the old angle bits stay.
    if (in_known && out_known && (last || own_map))
        n.flags = (n.flags & ~gcRteNodeAngleMask) | angle >> 2;
    std::uint32_t time = climb;
    // Turn and node costs need a known arrival; without one the node gains only its climb. For the
    // first node a known arrival also means that rc->start is set, which the next lines rely on.
    if (in_known && rc->cost)
    {
        const std::uint32_t in_link =
            first ? rc->start->link_id & 0xFFFFFF : mdb_rte_node_link_id(&route->nodes[i - 1]);
        const std::uint8_t oneway_in = in >= 0 && (mwa->adjs[in].adj_flags & 3) != 0;
        const std::uint8_t oneway_out = out >= 0 && (mwa->adjs[out].adj_flags & 3) != 0;
        const auto turn = [&](std::uint8_t kind)
        {
            return RTE_get_turn_cost(
                rc->cost, mwa->nod, kind, in_speed.cat, out_speed.cat, in_speed.step,
                out_speed.step, in_speed.mph, out_speed.mph, in_class, out_class, arrival,
                departure, oneway_in, oneway_out, rc->in_kind == gcRteLinkRoundabout,
                rc->out_kind == gcRteLinkRoundabout, 0, static_cast<std::uint8_t>(count), nullptr);
        };
        const auto node_cost = [&](std::uint8_t kind)
        {
            return rte_get_node_traversal_cost(rc->cost, mwa->adjs, count, kind, arrival, departure,
                                               in_class, out_class, in_speed.cat, in_speed.step,
                                               in_speed.mph, out_speed.cat, out_speed.step,
                                               out_speed.mph, 0);
        };
        // Kind 2 results are gathered in the route's cost, whatever the angle and the turn_time
        // setting; kind 1 results below are the seconds added to this node.
        route->first_time_cost =
            MnvAccAdd(route->first_time_cost, MnvAccAdd(turn(2), node_cost(2)));
        // Staying on the same link or going straight on costs no turn time, though the node's own
        // traversal time is still added.
        if (in_link != mdb_rte_node_link_id(&n) && angle != 0 && mwa->cfg.turn_time)
            time = MnvAccAdd(time, turn(1));
        time = MnvAccAdd(time, node_cost(1));
        // Needs the host's switch and a nonzero configured light cost as well as the light itself.
        if (light && rc->traffic_light_on && rc->cost->cfg && rc->cost->cfg->light_cost != 0)
            time = MnvAccAdd(time,
                             rte_get_traffic_light_cost(rc->cost, mwa->nod, 1, in_class, out_class,
                                                        max_class, arrival, departure, 0));
    }
    n.time = MnvAccAdd(n.time, time);
    return MDB_STATUS_SUCCESS;
}
