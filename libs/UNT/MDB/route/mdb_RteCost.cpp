/*
 * Prices one step of a route search in integer arithmetic: avoidance, turns, crossings at a node,
 * lights and signs, distance from a track, and climb. RTE_get_avoidance_cost takes the step's base
 * cost, asks rte_get_avoid_cost about avoided links, areas and the host's dynamic cost, and adds
 * surcharges from the configuration. Questions about a link's shape go through the function
 * pointers in RTE_cost_search_type; the two rte_cost_map_ functions answer them from a map. Sums
 * clamp at RTE_COST_MAX, while RTE_COST_FORBIDDEN is a marker that has to be tested before any
 * arithmetic. Take the avoid list and build the track index before the costs that profit from
 * them; both have a slower fallback.
 */
#include "UNT/MDB/route/mdb_RteCost.h"

#include "UNT/MDB/core/mdb_Math.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/graph/mdb_RteDtm.h"
#include "UNT/MDB/graph/mdb_RteUtil.h"
#include "UNT/MDB/route/mdb_RteNodeAccess.h"
#include "UNT/MDB/route/mdb_RteNrstNode.h"
#include "UNT/MDB/search/mdb_NrstXlines.h"
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_NearestSeg.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace
{
// Stands for a shape index not yet known. An avoided-link entry carries it in idx1 and idx2 until
// RteCostLinkApplies looks them up, and a real index must therefore not equal it.
constexpr std::uint16_t kRteCostNoIdx = 0xFFFF;

// Callers form the sum or product in 64 bits first, so the clamp sees the true value and not a
// wrapped one. The result is at most RTE_COST_MAX, which means a forbidden cost passed through
// here loses its meaning; test for it beforehand.
std::uint32_t RteCostSat(std::uint64_t v)
{
    return v > RTE_COST_MAX ? RTE_COST_MAX : static_cast<std::uint32_t>(v);
}

std::uint32_t RteCostAdd(std::uint32_t a, std::uint32_t b)
{
    return RteCostSat(static_cast<std::uint64_t>(a) + b);
}

std::uint32_t RteCostMul(std::uint32_t a, std::uint32_t b)
{
    return RteCostSat(static_cast<std::uint64_t>(a) * b);
}

// A time-like value in the unit of the cost kind; 0 and all ones stay as they are.
std::uint32_t RteCostConvert(const RTE_cost_search_type* w, std::uint8_t cost_kind, std::uint32_t x,
                             std::uint32_t fuel_rate)
{
    if (x == 0 || x == RTE_COST_FORBIDDEN)
        return x;
    // With heur_speed 25, a value of 12 becomes 300 for kind 0; kind 2 scales by the fuel rate
    // instead, and kind 1 keeps 12.
    if (cost_kind == 0)
        return RteCostMul(x, w->cfg->heur_speed);
    if (cost_kind == 2)
        return RteCostMul(x, fuel_rate);
    return x;
}

// Without a node work area the answer is 0, and RTE_get_turn_cost then treats deltas 145 to 223 as
// the turns across oncoming traffic.
std::uint8_t RteCostDrivingSide(const MDB_rte_nod_wa_type* nod_wa)
{
    return nod_wa != nullptr && (nod_wa->nod.flags >> 8 & 1) != 0 ? 1 : 0;
}

std::uint8_t RteCostSpeedCategory(const MDB_adj_node_info_type* adj)
{
    return static_cast<std::uint8_t>(adj->adj_flags >> 14 & 7);
}

// Speed categories from 3 upwards share the fourth preference, so the index stays inside the four
// values used here.
std::uint8_t RteCostPref(const MDB_rte_cfg_type* cfg, std::uint8_t category)
{
    return cfg->road_class_pref[std::min<std::uint8_t>(category, 3)];
}

bool RteCostByteIn(std::uint8_t v, std::uint8_t lo, std::uint8_t hi)
{
    return v >= lo && v <= hi;
}

// The box grown on every side, kept inside the coordinate range.
MDB_bbox_type RteCostGrow(const MDB_bbox_type& box, std::int32_t by)
{
    // The sum is made in 64 bits because a box near the edge of the range would wrap: 2147483000
    // grown by 16384 stops at 2147483647 instead of turning negative.
    const auto grow = [](std::int32_t v, std::int64_t d)
    {
        return static_cast<std::int32_t>(
            std::clamp<std::int64_t>(static_cast<std::int64_t>(v) + d, INT32_MIN, INT32_MAX));
    };
    MDB_bbox_type r = box;
    r.north = grow(box.north, by);
    r.east = grow(box.east, by);
    r.south = grow(box.south, -by);
    r.west = grow(box.west, -by);
    return r;
}

// Cuts an entry's stretch to its length: walks the link from node1 towards node2 and returns
// the node where the length runs out (node1 itself when no step can be read).
std::uint32_t RteCostCutStretch(const RTE_cost_search_type* w, MDB_rte_nod_wa_type* nod_wa,
                                const MDB_rte_avoid_link_type& e)
{
    // Relies on both indices being set already. It is 1 when shape indices rise from node1 to
    // node2, and a neighbour counts as the next step when bit 2 of its flags has the same value.
    const std::uint32_t want_dir = e.idx1 < e.idx2 ? 1 : 0;
    std::uint32_t node = e.node1;
    std::uint32_t left = e.length;
    // A link has fewer shape points than this; the bound keeps a bad graph from looping.
    for (std::uint32_t step = 0; step < 0x10000; ++step)
    {
        MDB_rte_node_info_type info{};
        MDB_rte_node_block_type block{};
        info.node_id = node;
        if (RTE_get_node_info(nod_wa, &block, &info, w->access) != 0)
            return node;
        // Two places are enough because the query is limited to one link, on which a node has a
        // neighbour at either side. Status 2 is accepted like 0, and the entries counted are used.
        MDB_adj_node_info_type adjs[2];
        std::uint32_t count = 0;
        const std::uint32_t link = e.link;
        const int st = RTE_get_node_adj_list(nod_wa, w->access, &info, &block, 0, adjs, 2, &count,
                                             nullptr, nullptr, &link, 1);
        if (st != 0 && st != 2)
            return node;
        const MDB_adj_node_info_type* next = nullptr;
        for (std::uint32_t i = 0; i < count; ++i)
            if ((adjs[i].adj_flags >> 2 & 1) == want_dir)
                next = &adjs[i];
        if (next == nullptr)
            return node;
        // The stretch is cut at whole steps, so it covers at least the wanted length. With length
        // 250 and steps of 100, left goes 250, 150, 50, and the third node is returned, 300 along
        // the link.
        if (next->dist >= left)
            return next->node_id;
        left -= next->dist;
        node = next->node_id;
    }
    return node;
}

// The avoided-link entry's cost when it covers the adjacency from node to far node, else 0
// with applies false.
bool RteCostLinkApplies(const RTE_cost_search_type* w, MDB_rte_nod_wa_type* nod_wa,
                        MDB_rte_avoid_link_type& e, std::uint32_t node_id, std::uint32_t far_id,
                        std::uint32_t link)
{
    // The indices are looked up on first use and written into the entry, so an entry from the
    // search's own list spares later adjacencies the lookup. When this first lookup fails the
    // entry does not apply, its indices stay unset, and the next call tries again.
    if (e.idx1 == kRteCostNoIdx || e.idx2 == kRteCostNoIdx)
    {
        if (get_node_indices(w, nod_wa, e.link, e.node1, e.node2, &e.idx1, &e.idx2) != 0)
            return false;
        // A length limits the entry to a part of the link counted from node1. Neighbouring indices
        // leave no node in between to cut at, so the walk is skipped. For example, indices 4 and
        // 20 become 4 and 9 when the length runs out at the node with index 9.
        if (e.length != 0 && std::max(e.idx1, e.idx2) - std::min(e.idx1, e.idx2) > 1)
        {
            const std::uint32_t end = RteCostCutStretch(w, nod_wa, e);
            std::uint16_t i2 = kRteCostNoIdx;
            if (get_node_indices(w, nod_wa, e.link, e.node1, end, &e.idx1, &i2) != 0)
                return false;
            e.idx2 = i2;
        }
    }
    // An end of the adjacency that is one of the entry's nodes takes the index stored there, which
    // saves a lookup for it.
    std::uint16_t ia = node_id == e.node1 ? e.idx1 : node_id == e.node2 ? e.idx2 : kRteCostNoIdx;
    std::uint16_t ib = far_id == e.node1 ? e.idx1 : far_id == e.node2 ? e.idx2 : kRteCostNoIdx;
    if (ia == kRteCostNoIdx || ib == kRteCostNoIdx)
    {
        // RTE_COST_FORBIDDEN in place of a node id tells the lookup that this end is not wanted,
        // so just the missing index is asked for.
        std::uint16_t ca = kRteCostNoIdx, cb = kRteCostNoIdx;
        if (get_node_indices(w, nod_wa, link, ia == kRteCostNoIdx ? node_id : RTE_COST_FORBIDDEN,
                             ib == kRteCostNoIdx ? far_id : RTE_COST_FORBIDDEN, &ca, &cb) != 0)
            return false;
        if (ia == kRteCostNoIdx)
            ia = ca;
        if (ib == kRteCostNoIdx)
            ib = cb;
    }
    // The overlap test below needs rising indices. The nodes are swapped along with them, because
    // the node comparisons above pair node1 with idx1 and node2 with idx2, and in the search's own
    // list the new order persists for later calls.
    if (e.idx1 > e.idx2)
    {
        std::swap(e.idx1, e.idx2);
        std::swap(e.node1, e.node2);
    }
    if (ia > ib)
        std::swap(ia, ib);
    // Two stretches that merely touch do not overlap. With the entry at 4 to 9, an adjacency from
    // 9 to 12 fails at 9 < 9, while one from 7 to 12 passes both tests.
    return ia < e.idx2 && e.idx1 < ib;
}

// Whether the adjacency enters one of the avoided areas.
bool RteCostAreaHit(const RTE_cost_search_type* w, MDB_rte_nod_wa_type* nod_wa,
                    const MDB_adj_node_info_type* adjacency, const scposn_type* node_position,
                    scposn_type* far_position)
{
    const MDB_rte_cfg_type* cfg = w->cfg;
    bool exact = false;
    for (std::uint32_t i = 0; i < cfg->avoid_area_count; ++i)
    {
        const MDB_bbox_type& box = cfg->avoid_areas[i];
        std::uint8_t inside = 0;
        // A step that starts inside an area is a hit at once, whichever way it leads.
        MDB_pnt_in_bbx(&box, node_position, &inside);
        if (inside != 0)
            return true;
        if (exact)
            continue;
        // The far position handed in can differ from the node's own coordinates, so this cheap
        // test uses a larger box. Just the steps that pass it pay for reading the node and the
        // link's shape.
        const MDB_bbox_type grown = RteCostGrow(box, 0x4000);
        std::uint8_t end_inside = 0;
        if (does_seg_cross_box(node_position, far_position, &grown, &end_inside) == 0)
            continue;
        // The coordinates read from the node replace the caller's far position. The shape test
        // below works with them, and so do the dynamic cost callback and the round-trip callback
        // that run afterwards with the same pointer. If the node cannot be read, the position
        // stays as it was passed.
        MDB_rte_node_info_type far{};
        MDB_rte_node_block_type block{};
        far.node_id = adjacency->node_id;
        if (nod_wa != nullptr && RTE_get_node_info(nod_wa, &block, &far, w->access) == 0)
        {
            *far_position = scposn_type{far.lat, far.lon};
            exact = true;
            std::uint8_t far_inside = 0;
            MDB_pnt_in_bbx(&box, far_position, &far_inside);
            if (far_inside != 0)
                return true;
        }
        // The road's shape decides; one that cannot be read counts as a hit.
        if (w->shape_hits_box == nullptr ||
            w->shape_hits_box(w->map_ctx, nod_wa, adjacency->link_ref, node_position, far_position,
                              &box) != 0)
            return true;
    }
    return false;
}
} // namespace

// Scales a cost by a one-byte weight in which 64 is neutral. A value of 100 becomes 50 at weight
// 32, 100 at 64, 200 at 128 and 900 at 255. Weight 0 gives 0, so as a class preference it makes
// the base cost vanish, and as a surcharge it adds nothing. A forbidden value comes back
// unchanged, even for weight 0.
std::uint32_t rte_cost_weight(std::uint8_t w, std::uint32_t value)
{
    if (value == RTE_COST_FORBIDDEN)
        return value;
    if (w == 0)
        return 0;
    const std::uint64_t l = value;
    if (w <= 128)
        return RteCostSat((w * l * 2) >> 7);
    return RteCostSat(l + (((w - 127u) * l * 8) >> 7));
}

// Gives time per distance in 1/1024 second per metre, the form rte_cost_seconds expects. The speed
// x is in tenths of a metre per second, so the factor is 10240 / x. For example, 50 km/h gives 50
// * 2850 >> 10 = 139, that is 13.9 m/s, and a factor of 73. A category above 7 gives 1 before any
// table is read.
std::uint32_t rte_cost_time_factor(const RTE_cost_search_type* w, std::uint8_t category,
                                   std::uint8_t sub_limit, std::uint8_t unit_mph,
                                   std::uint16_t speed_value)
{
    if (category > 7)
        return 1;
    const MDB_rte_cfg_type* cfg = w->cfg;
    // These cases take the search's prepared table by category and ignore the link's own limit.
    // Since sub-limit 7 without a speed value ends here, the x = 1 case below is reached just for
    // sub-limits above 7.
    if ((sub_limit == 7 && speed_value == 0) || cfg->ped_flags[0] != 0 || cfg->vehicle == 4)
        return w->time_factor[category];
    std::uint32_t x = 0;
    if (speed_value != 0)
        x = speed_value;
    else if (sub_limit >= 7)
        x = 1;
    else if (category == 7 && sub_limit == 6)
        x = unit_mph != 0 ? 357 : 361;
    else if (unit_mph != 0)
        x = (RTE_speed_base_mph[category] + 5u * sub_limit) * 4580 >> 10;
    else
        x = (RTE_speed_base_kph[category] + 5u * sub_limit) * 2850 >> 10;
    // The lower bound of 1 protects the division when the table speed and sub-limit come out as 0.
    return 10240 / std::max<std::uint32_t>(x, 1);
}

// Multiplies and divides by 1024 with rounding to the nearest second: the shift by 9 keeps one
// extra bit, and adding 1 before the last shift rounds it. Factor 73 over 1000 metres gives 73000
// >> 9 = 142, then 143 >> 1 = 71 seconds.
std::uint32_t rte_cost_seconds(std::uint32_t time_factor, std::uint32_t metres)
{
    return RteCostSat(((static_cast<std::uint64_t>(time_factor) * metres >> 9) + 1) >> 1);
}

// Turns the base cost L of a step into its cost with preferences and avoidances. The avoidance R
// comes first because it influences the preference; the weighted L and the surcharges are then
// gathered in X, and R is added at the end. Without a work area or a far position the avoidance
// lookup is skipped and R stays 0.
std::uint32_t RTE_get_avoidance_cost(const RTE_cost_search_type* w,
                                     const MDB_rte_node_info_type* node_info,
                                     const MDB_adj_node_info_type* adjacency, std::uint32_t L,
                                     std::uint8_t adj_category, std::uint8_t label_category,
                                     std::uint8_t reverse, MDB_rte_nod_wa_type* nod_wa,
                                     scposn_type* far_position)
{
    const MDB_rte_cfg_type* cfg = w->cfg;
    if (L == RTE_COST_FORBIDDEN)
        return RTE_COST_FORBIDDEN;
    std::uint32_t R = 0;
    if (nod_wa != nullptr && far_position != nullptr)
    {
        const scposn_type node_position{node_info->lat, node_info->lon};
        R = rte_get_avoid_cost(w, nod_wa, node_info->node_id, adjacency, &node_position,
                               far_position, reverse == 0 ? 1 : 0);
    }
    std::uint8_t pref = RteCostPref(cfg, adj_category);
    // A step that carries an avoidance cost is priced with at least the average preference.
    // Otherwise the low weight of a favoured road class would offset part of the avoidance.
    if (R != 0 && pref < w->avg_class_pref)
        pref = w->avg_class_pref;
    std::uint32_t X = rte_cost_weight(pref, L);

    // A reverse search reaches the step from its far end, so the label's road and the adjacency's
    // road change places to keep from and to in travel order.
    const std::uint8_t from = RteCostPref(cfg, reverse == 0 ? label_category : adj_category);
    const std::uint8_t to = RteCostPref(cfg, reverse == 0 ? adj_category : label_category);
    // Moving to a road with a lower preference value adds a small fixed amount that does not
    // depend on the length. From 100 to 60 it is (40 * 120 + 120) >> 8 = 19; a difference of 1
    // gives 240 >> 8 = 0.
    if (from > to)
        X = RteCostAdd(X, ((from - to) * 120u + 120u) >> 8);

    const std::uint32_t link_class = adjacency->link_attr >> 10 & 0x1F;
    // The factor counts the plain L that is already in the cost, so a factor of 3 adds 2 * L, and
    // 0 and 1 add nothing. The surcharge is taken from L and not from the weighted X, which keeps
    // it independent of the class preference.
    if (cfg->toll_factor >= 2 && (adjacency->adj_flags >> 27 & 1) != 0)
        X = RteCostAdd(X, RteCostMul(L, cfg->toll_factor - 1u));
    if (cfg->unpaved_factor >= 2 && (link_class == 9 || (adjacency->adj_flags >> 3 & 3) != 0))
        X = RteCostAdd(X, RteCostMul(L, cfg->unpaved_factor - 1u));
    if (cfg->flagged_link_factor >= 2 && (adjacency->link_attr >> 15 & 1) != 0)
        X = RteCostAdd(X, RteCostMul(L, cfg->flagged_link_factor - 1u));
    if ((adjacency->link_attr2 >> 6 & 1) != 0)
        X = RteCostAdd(X, rte_cost_weight(cfg->link_avoid[0], L));
    // The two flag bits select weights 16 to 19. Both bits clear still select weight 16, so that
    // one applies to links without either flag.
    X = RteCostAdd(X, rte_cost_weight(cfg->link_avoid[16 + (adjacency->adj_flags >> 3 & 3)], L));
    // Classes above 14 have no weight of their own (the weights of 16-19 are the link flags').
    if (link_class <= 14)
        X = RteCostAdd(X, rte_cost_weight(cfg->link_avoid[1 + link_class], L));

    if (w->round_trip_cb != nullptr && w->round_trip_on != 0 && far_position != nullptr)
    {
        // s x scale stays below 2^48, so the products fit 64 bits; from Y = 2^32 on, Y^2
        // exceeds the numerator and the term is 0.
        const std::uint64_t s = w->round_trip_cb(far_position, w->round_trip_ctx);
        // Makes a surcharge that falls as the callback's value s grows. With round_trip_cost 400,
        // s * scale = 0 gives Y = 65536 and the full 400; s * scale = 65535 gives F = 65536, Y =
        // 131072 and 400 / 4 = 100.
        const std::uint64_t F = s * cfg->round_trip_scale * 65536u / 65535u;
        const std::uint64_t Y = F + 65536u;
        const std::uint64_t Z =
            Y >= (1ull << 32) ? 0
                              : (static_cast<std::uint64_t>(cfg->round_trip_cost) << 32) / (Y * Y);
        const std::uint32_t z = RteCostSat(Z);
        X = RteCostAdd(X, RteCostConvert(w, cfg->calc_mode, z, w->avg_fuel_rate_mph[0]));
    }
    // The marker is tested once more because RteCostAdd would clamp it to an ordinary large cost
    // and the step would become usable.
    return R == RTE_COST_FORBIDDEN ? RTE_COST_FORBIDDEN : RteCostAdd(X, R);
}

// Adds up what the step costs for an avoided link, an avoided area and the host's dynamic cost,
// and converts the sum to the unit of calc_mode at the end. It reads the map id and work area from
// nod_wa without a null test, so the caller has to pass one, as RTE_get_avoidance_cost makes sure
// of. It can overwrite far_position through the area test.
std::uint32_t rte_get_avoid_cost(const RTE_cost_search_type* w, MDB_rte_nod_wa_type* nod_wa,
                                 std::uint32_t node_id, const MDB_adj_node_info_type* adjacency,
                                 const scposn_type* node_position, scposn_type* far_position,
                                 std::uint8_t forward)
{
    const MDB_rte_cfg_type* cfg = w->cfg;
    std::uint32_t R = 0;
    // The search's own entries keep the indices found; an entry of the host's list is judged
    // on a copy.
    const bool own = w->avoid_links != nullptr;
    const auto* host = static_cast<const MDB_rte_avoid_link_type*>(cfg->avoid_list);
    const std::uint32_t count = own               ? w->avoid_link_count
                                : host != nullptr ? cfg->avoid_list_count
                                                  : 0;
    // The first entry that covers the adjacency decides and later ones are not added, so the order
    // of the list matters when entries overlap.
    for (std::uint32_t i = 0; i < count; ++i)
    {
        MDB_rte_avoid_link_type copy{};
        if (!own)
            copy = host[i];
        MDB_rte_avoid_link_type& e = own ? w->avoid_links[i] : copy;
        if (e.link != adjacency->link_ref || e.map_id != nod_wa->map_id)
            continue;
        if (RteCostLinkApplies(w, nod_wa, e, node_id, adjacency->node_id, adjacency->link_ref))
        {
            R = e.cost;
            break;
        }
    }
    // The area cost is added to the link cost, but a forbidden value on either side makes the sum
    // forbidden; plain addition would lose the marker.
    if (cfg->avoid_area_count != 0 && cfg->avoid_areas != nullptr &&
        RteCostAreaHit(w, nod_wa, adjacency, node_position, far_position))
        R = cfg->avoid_area_cost == RTE_COST_FORBIDDEN || R == RTE_COST_FORBIDDEN
                ? RTE_COST_FORBIDDEN
                : RteCostAdd(R, cfg->avoid_area_cost);

    const std::uint8_t mode = cfg->calc_mode;
    // In the other modes a forbidden R skips the callback below and passes through RteCostConvert
    // unchanged, so the result is the same.
    if (R == RTE_COST_FORBIDDEN && mode == 0)
        return R;
    if (R != RTE_COST_FORBIDDEN && (mode == 0 || w->has_dyn_cost2 == 0) &&
        w->dyn_cost_cb != nullptr && cfg->use_dyn_blocks != 0)
    {
        const std::uint8_t category = RteCostSpeedCategory(adjacency);
        MDB_dyn_cost_data_type d{};
        d.map_work_area = nod_wa->work_area;
        d.nod = nod_wa;
        d.speed_class = category;
        d.direction = forward;
        d.no_dyn_cost = cfg->dyn_cost_flag == 0 ? 1 : 0;
        d.link_ref = adjacency->link_ref;
        // The link's own time factor: its speed class with its sub-limit and unit.
        d.time_cost = rte_cost_seconds(
            rte_cost_time_factor(w, category, static_cast<std::uint8_t>(adjacency->link_attr & 7),
                                 static_cast<std::uint8_t>(adjacency->link_attr >> 3 & 1),
                                 adjacency->adj_word),
            adjacency->dist);
        d.from_node = node_id;
        d.to_node = adjacency->node_id;
        d.unset1 = d.unset2 = kRteCostNoIdx;
        // The host reads the two ends of the step and the search's start.
        d.caller1 = const_cast<scposn_type*>(node_position);
        d.caller2 = far_position;
        d.positions = w->start_posn;
        d.cos_lat = w->cos_lat;
        d.length = adjacency->dist;
        d.speed = adjacency->adj_word;
        std::uint32_t a = static_cast<std::uint32_t>(w->dyn_cost_cb(&d, w->dyn_cost_ctx));
        // A forbidden answer from the callback means a block, and the configuration decides its
        // price. If that price is itself forbidden the step is closed; otherwise the block becomes
        // an ordinary cost.
        if (a == RTE_COST_FORBIDDEN)
            a = cfg->dyn_block_cost;
        if (a == RTE_COST_FORBIDDEN)
            return RTE_COST_FORBIDDEN;
        // Mode 0 takes an eighth of the dynamic cost, rounded up: 20 becomes 27 >> 3 = 3. The
        // 64-bit 7 prevents a wrap for values near the top of the range.
        R = RteCostAdd(R, mode == 0 ? static_cast<std::uint32_t>((a + 7ull) >> 3) : a);
    }
    return RteCostConvert(w, mode, R, RTE_fuel_get_consumption_rate(w, 0, 0, 0));
}

// Copies the host's avoid list into room so that the shape indices found during the search can be
// kept in the entries. The search keeps the pointer and does not own the memory, so room must
// outlive its use. If the list does not fit, avoid_links stays null, and rte_get_avoid_cost goes
// on with the host's list, judging each entry on a fresh copy. Changes to the host's list after
// this call are not seen.
int rte_cost_take_avoid_list(RTE_cost_search_type* w, MDB_rte_avoid_link_type* room,
                             std::uint16_t capacity)
{
    const MDB_rte_cfg_type* cfg = w->cfg;
    const std::uint16_t count = cfg->avoid_list != nullptr ? cfg->avoid_list_count : 0;
    w->avoid_links = nullptr;
    w->avoid_link_count = 0;
    if (count > capacity || (count != 0 && room == nullptr))
        return MDB_STATUS_LIMIT;
    const auto* host = static_cast<const MDB_rte_avoid_link_type*>(cfg->avoid_list);
    std::copy(host, host + count, room);
    w->avoid_links = room;
    w->avoid_link_count = count;
    return MDB_STATUS_SUCCESS;
}

// Asks the node_indices callback for the shape indices of two nodes on a link, where
// RTE_COST_FORBIDDEN means that a node is not wanted. A missing callback or a nonzero status is
// returned with both outputs untouched, which is why an unset avoid entry remains unset after a
// failure.
int get_node_indices(const RTE_cost_search_type* w, MDB_rte_nod_wa_type* nod_wa, std::uint32_t link,
                     std::uint32_t node_a, std::uint32_t node_b, std::uint16_t* idx_a_out,
                     std::uint16_t* idx_b_out)
{
    if (w->node_indices == nullptr)
        return 1;
    std::uint16_t a = kRteCostNoIdx, b = kRteCostNoIdx;
    const int st = w->node_indices(w->map_ctx, nod_wa, link, node_a, node_b, &a, &b);
    if (st != 0)
        return st;
    const bool has_a = node_a != RTE_COST_FORBIDDEN, has_b = node_b != RTE_COST_FORBIDDEN;
    // With a single node given, the outputs bracket it instead of naming it: for index 5 the
    // absent node gets 4 and the given one 6. Index 0 has nothing before it, so the given node
    // keeps 0 and the absent one gets 1.
    if (!has_a && has_b)
    {
        a = b == 0 ? 1 : static_cast<std::uint16_t>(b - 1);
        if (b != 0)
            b = static_cast<std::uint16_t>(b + 1);
    }
    else if (has_a && !has_b)
    {
        b = a == 0 ? 1 : static_cast<std::uint16_t>(a - 1);
        if (a != 0)
            a = static_cast<std::uint16_t>(a + 1);
    }
    *idx_a_out = a;
    *idx_b_out = b;
    return 0;
}

// A node_indices callback that reads the answer from a map, with an RTE_cost_map_type as its
// context. The link header in the context is scratch space overwritten on each lookup, so one
// context must not serve two calls at the same time. An unwanted node leaves its output at the
// unset mark, and the first failing step ends the work with its status.
int rte_cost_map_node_indices(void* context, MDB_rte_nod_wa_type* nod, std::uint32_t link,
                              std::uint32_t node_a, std::uint32_t node_b, std::uint16_t* idx_a,
                              std::uint16_t* idx_b)
{
    const auto* m = static_cast<const RTE_cost_map_type*>(context);
    *idx_a = *idx_b = kRteCostNoIdx;
    if (m == nullptr || m->map == nullptr || m->link_hdr == nullptr)
        return MDB_STATUS_FAILURE;
    int status = RTE_open_series_map(nod, m->map);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *m->link_hdr = {};
    m->link_hdr->link_id = link;
    if ((status = MDB_get_lnk_hdr(m->map, m->link_hdr, 0)) != MDB_STATUS_SUCCESS)
        return status;
    if (node_a != RTE_COST_FORBIDDEN &&
        (status = MDB_get_node_segpoint_idx(m->map, node_a, m->link_hdr, idx_a, nullptr)) !=
            MDB_STATUS_SUCCESS)
        return status;
    if (node_b != RTE_COST_FORBIDDEN)
        status = MDB_get_node_segpoint_idx(m->map, node_b, m->link_hdr, idx_b, nullptr);
    return status;
}

// A shape_hits_box callback that walks the link's drawn line between two positions and tests its
// segments against the box. It answers 1 for a hit and also when the map or line cannot be read,
// so a doubtful link counts as entering the area. The line buffer in the context is overwritten
// during the walk.
int rte_cost_map_shape_hits_box(void* context, MDB_rte_nod_wa_type* nod, std::uint32_t link,
                                const scposn_type* from, const scposn_type* to,
                                const MDB_bbox_type* box)
{
    // The kind of line read for the stretch between a routing node and a position.
    constexpr std::uint16_t kRteCostShapeKind = 259;
    const auto* m = static_cast<const RTE_cost_map_type*>(context);
    if (m == nullptr || m->map == nullptr || m->line == nullptr ||
        RTE_open_series_map(nod, m->map) != MDB_STATUS_SUCCESS)
        return 1;
    const scposn_type ends[2] = {*from, *to};
    MDB_sublink_type sublink{};
    if (MDB_get_sublink(m->map, m->line, kRteCostShapeKind, link, ends, nullptr, &sublink) !=
        MDB_STATUS_SUCCESS)
        return 1;
    const MDB_lnk_dscrptr_type stretch{1, 1, *from, *to, link, &sublink};
    MDB_netline_ws_type walk{};
    int status = MDB_get_1st_net_line(m->map, m->line, kRteCostShapeKind, &stretch, &walk);
    for (; status == MDB_STATUS_SUCCESS;
         status = MDB_get_nxt_net_line(m->map, m->line, kRteCostShapeKind, &stretch, &walk))
    {
        const MDB_posn_list_type& p = m->line->ual.points;
        // Writing the test as i + 1 < count keeps an empty or single-point line from entering the
        // loop; count - 1 would wrap for an unsigned 0.
        for (std::uint32_t i = 0; i + 1 < p.count; ++i)
        {
            std::uint8_t inside = 0;
            if (does_seg_cross_box(&p.items[i], &p.items[i + 1], box, &inside) != 0)
                return 1;
        }
    }
    // These two statuses are the ordinary end of the walk, with no segment found in the box.
    // Another status means the line broke off early, and that counts as a hit.
    return status == MDB_STATUS_LIMIT || status == MDB_STATUS_NOTHING ? 0 : 1;
}

// The ends are tested before the edges because a segment lying wholly inside the box meets none of
// them. inside_out tells the two kinds of hit apart: 1 when an end is inside, 0 when the segment
// merely passes through.
int does_seg_cross_box(const scposn_type* p1, const scposn_type* p2, const MDB_bbox_type* box,
                       std::uint8_t* inside_out)
{
    std::uint8_t in1 = 0, in2 = 0;
    MDB_pnt_in_bbx(box, p1, &in1);
    MDB_pnt_in_bbx(box, p2, &in2);
    *inside_out = (in1 | in2) != 0 ? 1 : 0;
    if (*inside_out != 0)
        return 1;
    const scposn_type seg[2] = {*p1, *p2};
    // The first corner is repeated at the end so that neighbouring pairs give the four edges
    // without wrapping the index.
    const scposn_type corners[5] = {{box->north, box->east},
                                    {box->north, box->west},
                                    {box->south, box->west},
                                    {box->south, box->east},
                                    {box->north, box->east}};
    for (int i = 0; i < 4; ++i)
    {
        scposn_type out{};
        if (mdb_segx_chk(seg, &corners[i], &out) != 0)
            return 1;
    }
    return 0;
}

// Matches an entry by link and by both end nodes in travel order, without shape indices. An entry
// from node 5 to node 8 therefore does not cover 8 to 5, nor a shorter step between them. The
// first match decides, and a null list costs nothing.
std::uint32_t rte_get_multimodal_avoid_cost(std::uint32_t from_node,
                                            const MDB_adj_node_info_type* adjacency,
                                            const MDB_rte_avoid_link_type* entries,
                                            std::uint32_t count)
{
    for (std::uint32_t i = 0; entries != nullptr && i < count; ++i)
        if (entries[i].link == adjacency->link_ref && entries[i].node1 == from_node &&
            entries[i].node2 == adjacency->node_id)
            return entries[i].cost;
    return 0;
}

// Picks a small base value from the turn angle, separately for minor roads, trucks and the driving
// side, then scales it by road category and the configured unit and adjusts it for one-way roads
// and roundabouts. Angles are in 1/256 of a turn. u_turn_out may be null; otherwise it is cleared
// first, so it is defined on each return.
std::uint32_t RTE_get_turn_cost(const RTE_cost_search_type* w, const MDB_rte_nod_wa_type* nod_wa,
                                std::uint8_t cost_kind, std::uint8_t cat_a, std::uint8_t cat_b,
                                std::uint8_t limit_a, std::uint8_t limit_b, std::uint8_t unit_a,
                                std::uint8_t unit_b, std::uint8_t category_a,
                                std::uint8_t category_b, std::uint8_t heading_in,
                                std::uint8_t bearing_out, std::uint8_t oneway_a,
                                std::uint8_t oneway_b, std::uint8_t arrival_roundabout,
                                std::uint8_t leaving_roundabout, std::uint8_t reverse,
                                std::uint8_t adjacency_count, std::uint8_t* u_turn_out)
{
    const MDB_rte_cfg_type* cfg = w->cfg;
    const bool ped = cfg->vehicle == 4;
    if (u_turn_out != nullptr)
        *u_turn_out = 0;
    // For pedestrians a turn costs nothing. They go on past this point just when the U-turn flag
    // has to be worked out, and leave right after it.
    if (ped && (cfg->min_distance == 0 || cfg->allow_u_turns != 0))
        return 0;
    // The byte arithmetic wraps, which gives the angle directly: heading 250 and bearing 58 make
    // 64, a quarter turn. A reverse search has walked the turn backwards, so negation turns 64
    // into 192, the same turn to the other side.
    std::uint8_t delta = static_cast<std::uint8_t>(bearing_out - heading_in);
    if (reverse != 0)
        delta = static_cast<std::uint8_t>(-delta);
    const bool ra_a = arrival_roundabout != 0, ra_b = leaving_roundabout != 0;
    // A U-turn lies within 16 of a half turn, has no roundabout on either side and at least three
    // adjacencies at the node. It also needs both roads to be one-way or a minimum distance to be
    // configured.
    if (u_turn_out != nullptr && RteCostByteIn(delta, 112, 144))
        *u_turn_out = !ra_a && !ra_b && adjacency_count >= 3 &&
                              ((oneway_a != 0 && oneway_b != 0) || cfg->min_distance != 0)
                          ? 1
                          : 0;
    if (ped)
        return 0;

    const std::uint32_t H = std::min((cat_a + cat_b) >> 1, 7);
    const bool minor = H < 3 && category_a == 0 && category_b == 0;
    const bool s1 = RteCostDrivingSide(nod_wa) != 0;
    const bool truck = cfg->truck == 1;
    // Base value for a normal and a minor turn, and whether it crosses oncoming traffic.
    std::uint64_t M = 0;
    bool K = false, scale = true;
    const auto pick = [&](std::uint32_t normal, std::uint32_t small, bool crossing)
    {
        M = minor ? small : normal;
        K = crossing;
    };
    // Within 32 of straight ahead no base value is picked and M stays 0, unless the step enters or
    // leaves a roundabout, which counts like a slight turn.
    if (delta >= 224 || delta <= 32)
    {
        if (ra_a != ra_b)
            pick(1, 1, false);
        else
            scale = false;
    }
    else if (delta <= 48)
        s1 ? pick(2, 2, true) : pick(1, 1, false);
    else if (delta <= 80)
        s1 ? pick(4, 4, true) : pick(2, 2, false);
    else if (delta <= 96)
        s1 ? pick(6, 4, true) : pick(4, 2, false);
    else if (delta <= 111)
        truck ? (s1 ? pick(24, 12, true) : pick(30, 18, false))
              : (s1 ? pick(10, 6, true) : pick(8, 4, false));
    else if (delta <= 144)
        pick(20, 20, false);
    else if (delta <= 159)
        truck ? (s1 ? pick(30, 18, false) : pick(24, 12, true))
              : (s1 ? pick(8, 4, false) : pick(10, 6, true));
    else if (delta <= 175)
        s1 ? pick(4, 2, false) : pick(8, 4, true);
    else if (delta <= 207)
        s1 ? pick(2, 2, false) : pick(4, 4, true);
    else
        s1 ? pick(1, 1, false) : pick(2, 2, true);

    // With a unit of 0 the bare base value from the table is returned, for example 4, and the
    // roundabout and one-way adjustments are skipped too.
    if (scale && cfg->turn_cost_unit != 0)
    {
        const auto cap = [](std::uint64_t v) { return std::min<std::uint64_t>(v, RTE_COST_MAX); };
        // A base of 4 with mean category 4 and unit 5 gives 80. Capping after the multiplications
        // keeps the next product inside 64 bits.
        M = cap(M * H * cfg->turn_cost_unit);
        if (cost_kind == 0)
            M = cap(M * w->speed_ms[H]);
        if (cfg->vehicle == 6)
            M = cap(truck ? M * 3 >> 1 : M * 4);
        // A turn across oncoming traffic costs three quarters when either road is one-way, so 80
        // becomes 60, and at least 1 even when the mean category 0 has made M vanish.
        if (K)
            M = std::max<std::uint64_t>(oneway_a != 0 || oneway_b != 0 ? M * 3 >> 2 : M, 1);
        // Moving on within a roundabout is free except for a truck of vehicle kind 6, which pays
        // half; entering or leaving one halves the turn cost.
        if (ra_a && ra_b)
            M = cfg->vehicle == 6 && truck ? M >> 1 : 0;
        else if (ra_a || ra_b)
            M >>= 1;
        // Turns priced on the work area held in bmap_nod are cheaper: a quarter for the higher
        // categories, else three quarters. Both round up, so a cost of 1 does not drop to 0.
        if (w->bmap_nod != nullptr && w->bmap_nod == nod_wa)
            M = category_a > 3 || category_b > 3 || (category_a >= 3 && category_b >= 3)
                    ? (M + 3) >> 2
                    : (3 * M + 3) >> 2;
        if (category_a == 0 && category_b == 0 && !minor)
            M = cost_kind == 0 ? M >> 2 : 3 * M >> 2;
    }
    const std::uint32_t cost = RteCostSat(M);
    // For fuel, the turn cost is an input to the deceleration and acceleration estimate and not
    // the result itself.
    if (cost_kind == 2)
        return rte_fuel_get_cost_to_decelerate_accelerate(w, cat_a, limit_a, unit_a, cat_b, limit_b,
                                                          unit_b, reverse, cost);
    return cost;
}

// Charges for the roads that cross the route at a node. It finds the highest category B and class
// A among the crossing adjacencies, prices them against the route's own road, and discounts simple
// junctions. With unit 6, B 4 against 3 and A 2 against 1, v is 24 + 6 + 12 = 42, halved to 21 for
// a single crossing road and to 11 if that is one-way too, before any change for the cost kind.
std::uint32_t rte_get_node_traversal_cost(
    const RTE_cost_search_type* w, const MDB_adj_node_info_type* adjacencies, std::uint32_t count,
    std::uint8_t cost_kind, std::uint8_t heading_a, std::uint8_t heading_b, std::uint8_t class_fwd,
    std::uint8_t class_rev, std::uint8_t cat_a, std::uint8_t limit_a, std::uint8_t unit_a,
    std::uint8_t cat_b, std::uint8_t limit_b, std::uint8_t unit_b, std::uint8_t reverse)
{
    const MDB_rte_cfg_type* cfg = w->cfg;
    // Seen in travel order, a reverse search has its headings swapped and turned by half a circle:
    // 10 and 74 become 202 and 138. The byte cast wraps the sum.
    const std::uint8_t x1 = reverse != 0 ? static_cast<std::uint8_t>(heading_b + 128) : heading_a;
    const std::uint8_t x2 = reverse != 0 ? static_cast<std::uint8_t>(heading_a + 128) : heading_b;
    const std::int64_t c = reverse != 0 ? class_rev : class_fwd;
    // A road counts as crossing when it lies within 16 of a quarter turn to either side of a
    // heading, that is near 64 or 192.
    const auto crosses = [](std::uint8_t d)
    { return RteCostByteIn(d, 48, 80) || RteCostByteIn(d, 176, 208); };
    std::uint32_t n = 0;
    std::int64_t B = static_cast<std::int64_t>(cfg->node_cost_min_cat) - 1, A = 0;
    bool all_oneway = true;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const MDB_adj_node_info_type& adj = adjacencies[i];
        const std::uint8_t b = adj.bearing;
        // Adjacencies lying exactly on either heading belong to the way through and are left out,
        // as are roads below the configured category.
        if (RteCostSpeedCategory(&adj) < cfg->node_cost_min_cat || b == x1 || b == x2 ||
            !(crosses(static_cast<std::uint8_t>(b - x1)) ||
              crosses(static_cast<std::uint8_t>(b - x2))))
            continue;
        ++n;
        B = std::max<std::int64_t>(B, RteCostSpeedCategory(&adj));
        A = std::max<std::int64_t>(A, adj.adj_flags >> 28 & 7);
        all_oneway = all_oneway && (adj.adj_flags & 3) != 0;
    }
    std::int64_t v = 0;
    if (n != 0)
    {
        const std::int64_t D = cfg->node_cost_unit;
        v = D * std::max<std::int64_t>(B, 0);
        if (B > cat_b)
            v += D;
        else if (B < cat_b)
            v = std::max<std::int64_t>(v - D, 0);
        if (A > c)
            v += D * (A - c + 1);
        else if (A < c)
            v = std::max<std::int64_t>(v - D * (c - A), 0);
        if (cost_kind == 0)
            v = std::min<std::int64_t>(v, RTE_COST_MAX) *
                w->speed_ms[std::clamp<std::int64_t>(B, 0, 7)];
        v = std::min<std::int64_t>(v, RTE_COST_MAX);
        // The discounts multiply when several apply. Rounding up keeps a cost of 1 from vanishing.
        if (A == 0 && c == 0 && B <= 2 && cat_b <= 2)
            v = (v + 1) >> 1;
        if (n == 1)
            v = (v + 1) >> 1;
        if (all_oneway)
            v = (v + 1) >> 1;
    }
    const std::uint32_t cost = static_cast<std::uint32_t>(v);
    if (cost_kind != 2)
        return cost;
    // In the fuel case a node without a crossing cost can still demand a change of speed, so the
    // acceleration part is charged even when cost is 0.
    if (cost != 0)
        return rte_fuel_get_cost_to_decelerate_accelerate(w, cat_a, limit_a, unit_a, cat_b, limit_b,
                                                          unit_b, reverse, cost);
    return rte_fuel_get_cost_to_accelerate(w, cat_a, limit_a, unit_a, cat_b, limit_b, unit_b,
                                           reverse);
}

// Staying on the same link is free, and so is a turn of more than 95/256 to either side. The cast
// to a signed byte gives the shorter way round: from bearing 250 to 20 it is 26, not -230.
std::uint32_t rte_get_ped_turn_cost(const MDB_adj_node_info_type* adjacency_in,
                                    const MDB_adj_node_info_type* adjacency_out, std::uint32_t cost)
{
    if (adjacency_in->link_ref == adjacency_out->link_ref)
        return 0;
    const auto d = static_cast<std::int8_t>(adjacency_out->bearing - adjacency_in->bearing);
    return d >= -95 && d <= 95 ? cost : 0;
}

namespace
{
// The approach class's distance below the highest class, and the turn angle.
struct RteCostControl_t
{
    std::uint32_t m;
    std::uint8_t delta;
};

// In a reverse search the road travelled first is class_out, so that one is taken as the approach.
// With a highest class of 4 and an approach of 1, m is 3; an approach at or above the highest
// class gives 0 instead of a wrapped difference.
RteCostControl_t RteCostControl(std::uint8_t class_in, std::uint8_t class_out,
                                std::uint8_t class_max, std::uint8_t heading_in,
                                std::uint8_t bearing_out, std::uint8_t reverse)
{
    const std::uint8_t approach = reverse != 0 ? class_out : class_in;
    std::uint8_t delta = static_cast<std::uint8_t>(bearing_out - heading_in);
    if (reverse != 0)
        delta = static_cast<std::uint8_t>(-delta);
    return {class_max > approach ? static_cast<std::uint32_t>(class_max - approach) : 0u, delta};
}
} // namespace

// Prices control kind 1. With light_cost 20, delta 192 and driving side 0 the base becomes 30; m =
// 2 with a class factor of 64 adds 2 * 64 * 30 >> 8 = 15, and vehicle kind 6 doubles the 45 to 90.
std::uint32_t rte_get_traffic_light_cost(const RTE_cost_search_type* w,
                                         const MDB_rte_nod_wa_type* nod_wa,
                                         std::uint8_t control_kind, std::uint8_t class_in,
                                         std::uint8_t class_out, std::uint8_t class_max,
                                         std::uint8_t heading_in, std::uint8_t bearing_out,
                                         std::uint8_t reverse)
{
    const MDB_rte_cfg_type* cfg = w->cfg;
    if (w->traffic_ctrl_on == 0 || cfg->vehicle == 4 || control_kind != 1 || cfg->light_cost == 0)
        return 0;
    const RteCostControl_t k =
        RteCostControl(class_in, class_out, class_max, heading_in, bearing_out, reverse);
    std::uint64_t b = cfg->light_cost;
    const bool s1 = RteCostDrivingSide(nod_wa) != 0;
    if ((s1 && RteCostByteIn(k.delta, 33, 144)) || (!s1 && RteCostByteIn(k.delta, 113, 223)))
        b = b * 3 >> 1;
    std::uint64_t v = std::max<std::uint64_t>(b, 1);
    if (k.m != 0 && cfg->light_class_factor != 0)
        v += (k.m * cfg->light_class_factor * v) >> 8;
    if (cfg->vehicle == 6)
        v *= 2;
    return RteCostSat(v);
}

// Prices control kinds 2 and 3, which differ just in their configured base and class factor; the
// turn angle plays no part. A base of 10 with m = 3 and factor 128 gives 10 + 15 = 25, and vehicle
// kind 6 pays three times that.
std::uint32_t rte_get_traffic_sign_cost(const RTE_cost_search_type* w,
                                        const MDB_rte_nod_wa_type* /*nod_wa*/,
                                        std::uint8_t control_kind, std::uint8_t class_in,
                                        std::uint8_t class_out, std::uint8_t class_max,
                                        std::uint8_t heading_in, std::uint8_t bearing_out,
                                        std::uint8_t reverse)
{
    const MDB_rte_cfg_type* cfg = w->cfg;
    if (w->traffic_ctrl_on == 0 || cfg->vehicle == 4 || (control_kind != 2 && control_kind != 3))
        return 0;
    const std::uint64_t base = control_kind == 2 ? cfg->junction_cost : cfg->sign3_cost;
    const std::uint64_t factor =
        control_kind == 2 ? cfg->sign_class_factor : cfg->sign3_class_factor;
    if (base == 0)
        return 0;
    const RteCostControl_t k =
        RteCostControl(class_in, class_out, class_max, heading_in, bearing_out, reverse);
    std::uint64_t b = base;
    if (k.m != 0 && factor != 0)
        b += (k.m * b * factor) >> 8;
    if (cfg->vehicle == 6)
        b *= 3;
    return RteCostSat(b);
}

namespace
{
// One run of the track's segments: its points' latitudes and their longitudes relative to the
// run's first point. A run too wide for the bounds below is always measured.
struct RteTrackRun_t
{
    std::int32_t lat_lo, lat_hi;
    std::int32_t lon_ref, lon_lo, lon_hi;
    bool always;
};
} // namespace

// Owns the runs array but borrows the track points from the configuration. first and last let
// rte_get_trk_cost notice that another track has been configured. Points changed in place at the
// same address are not noticed, so the index must be rebuilt after such a change.
struct RTE_track_index_type
{
    const scposn_type* first;
    const scposn_type* last;
    std::uint32_t count;
    RteTrackRun_t* runs;
};

namespace
{
// Building and searching both multiply the run number by this to find a run's first point, so the
// two must keep using the same value.
constexpr std::uint32_t kTrackRunSegments = 32;
constexpr std::int64_t kTrackSpan = std::int64_t{1} << 29;

// Subtracting as unsigned gives the short way across the edge of the longitude range: from
// 2147483640 to -2147483640 is 16, where a signed subtraction would overflow.
std::int32_t RteTrackDelta(std::int32_t to, std::int32_t from)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(to) -
                                     static_cast<std::uint32_t>(from));
}

// A distance no segment of the run is nearer than (semicircles as mdb_nearest_segpnt gives
// them). The nearest point of a segment lies between its ends in latitude, and in longitude
// within 2^31 / cosine + 2 of them (the scaling there and back again rounds); the bounds keep
// every difference below 2^31, so that none wraps. 0 when the run or the position is out of
// those bounds.
std::uint32_t RteTrackRunBound(const RteTrackRun_t& run, const scposn_type* position,
                               std::int32_t cosine)
{
    // A bound of 0 cannot exceed the best distance so far, so the run is measured rather than
    // skipped.
    if (run.always || cosine <= 2)
        return 0;
    const std::int64_t lat = position->lat;
    const std::int64_t gap_lat = std::max<std::int64_t>({0, run.lat_lo - lat, lat - run.lat_hi});
    const std::int64_t rel = RteTrackDelta(position->lon, run.lon_ref);
    const std::int64_t gap_lon = std::max<std::int64_t>({0, run.lon_lo - rel, rel - run.lon_hi});
    const std::int64_t slack = (std::int64_t{1} << 31) / cosine + 2;
    // Replacing an oversized gap by 0 merely weakens the bound; it remains a lower limit, so no
    // nearer segment can be missed.
    const std::int64_t dy = gap_lat < 2 * kTrackSpan ? gap_lat : 0;
    const std::int64_t lon = gap_lon < 2 * kTrackSpan && slack < kTrackSpan / 2
                                 ? std::max<std::int64_t>(0, gap_lon - slack)
                                 : 0;
    // The cosine is scaled so that 2^31 means 1. With cosine 2^30 the slack is 4, so a longitude
    // gap of 1004 leaves 1000 and dx = 500; with a latitude gap of 1200 the root is 1300.
    const std::int64_t dx = (lon * cosine) >> 31;
    return mdb_fxd_sqrt_u64(static_cast<std::uint64_t>(dx * dx + dy * dy));
}
} // namespace

// Groups the track into runs with known extents so that distant stretches can be skipped. Null
// means there is no usable track or no memory; the cost function then measures all segments, so a
// failure costs time but not correctness. The caller frees the result with rte_free_track_index.
RTE_track_index_type* rte_make_track_index(const MDB_rte_cfg_type* cfg)
{
    if (cfg->track_first == nullptr || cfg->track_last == nullptr ||
        cfg->track_last <= cfg->track_first)
        return nullptr;
    // track_last points at the last point and not past it, so the difference is the number of
    // segments. 100 points make 99 segments and (99 + 31) / 32 = 4 runs, the last one shorter.
    const auto segments = static_cast<std::uint64_t>(cfg->track_last - cfg->track_first);
    const auto count =
        static_cast<std::uint32_t>((segments + kTrackRunSegments - 1) / kTrackRunSegments);
    auto* index =
        new (std::nothrow) RTE_track_index_type{cfg->track_first, cfg->track_last, count, nullptr};
    if (index == nullptr)
        return nullptr;
    index->runs = new (std::nothrow) RteTrackRun_t[count];
    if (index->runs == nullptr)
    {
        delete index;
        return nullptr;
    }
    for (std::uint32_t r = 0; r < count; ++r)
    {
        const scposn_type* p = cfg->track_first + std::uint64_t{r} * kTrackRunSegments;
        const scposn_type* end = std::min(p + kTrackRunSegments, cfg->track_last);
        RteTrackRun_t& run = index->runs[r];
        run = {p->lat, p->lat, p->lon, 0, 0, false};
        // The end point is included because 32 segments have 33 points; it is also the first point
        // of the following run. Without it the run's last segment could reach outside the stored
        // extent and be skipped wrongly.
        for (const scposn_type* q = p; q <= end; ++q)
        {
            run.lat_lo = std::min(run.lat_lo, q->lat);
            run.lat_hi = std::max(run.lat_hi, q->lat);
            const std::int32_t rel = RteTrackDelta(q->lon, run.lon_ref);
            run.lon_lo = std::min(run.lon_lo, rel);
            run.lon_hi = std::max(run.lon_hi, rel);
        }
        // The spans are compared in 64 bits, since a latitude difference or the negated lowest
        // longitude may not fit 32. Runs marked here get a bound of 0.
        run.always = std::int64_t{run.lat_hi} - run.lat_lo > kTrackSpan ||
                     -std::int64_t{run.lon_lo} > kTrackSpan || run.lon_hi > kTrackSpan;
    }
    return index;
}

// Accepts null, so the result of a failed rte_make_track_index can be passed as it is. The track
// points stay with the configuration.
void rte_free_track_index(RTE_track_index_type* index)
{
    if (index == nullptr)
        return;
    delete[] index->runs;
    delete index;
}

// Gives the distance in metres from the position to the nearest segment of the configured track,
// or 0 without a track. The index affects speed and not the result, because runs are skipped by a
// lower bound on their distance.
std::uint32_t rte_get_trk_cost(const RTE_cost_search_type* w, const scposn_type* position)
{
    const MDB_rte_cfg_type* cfg = w->cfg;
    if (cfg->track_first == nullptr || cfg->track_last == nullptr ||
        cfg->track_last <= cfg->track_first)
        return 0;
    std::uint32_t best = 0xFFFFFFFFu;
    const auto measure = [&](const scposn_type* from, const scposn_type* to)
    {
        for (const scposn_type* p = from; p < to; ++p)
        {
            scposn_type nearest{};
            best = std::min(best, mdb_nearest_segpnt(p, p + 1, position, &nearest, w->cos_lat));
        }
    };
    const RTE_track_index_type* index = w->track_index;
    // An index made for other track pointers would describe the wrong points, so it is ignored and
    // the whole track is measured.
    if (index == nullptr || index->first != cfg->track_first || index->last != cfg->track_last)
        measure(cfg->track_first, cfg->track_last);
    else
        for (std::uint32_t r = 0; r < index->count; ++r)
        {
            // best starts at the largest value, so the first run is measured in any case and gives
            // the later runs something to beat.
            if (RteTrackRunBound(index->runs[r], position, w->cos_lat) > best)
                continue;
            const scposn_type* p = cfg->track_first + std::uint64_t{r} * kTrackRunSegments;
            measure(p, std::min(p + kTrackRunSegments, cfg->track_last));
        }
    return rte_units_to_metres(best);
}

// Prices the height difference of a step in one of three elevation modes: a charge for pedestrian
// climbing, a factor chosen by gradient, or a charge per unit of rise. Depending on calc_mode the
// result is a distance-like value, seconds or fuel; an unknown elevation mode costs nothing.
std::uint32_t RTE_get_elevation_cost(const RTE_cost_search_type* w, std::int32_t elevation_from,
                                     std::int32_t elevation_to, std::uint32_t length,
                                     std::uint8_t category, std::uint8_t sub_limit,
                                     std::uint8_t unit_mph, std::uint16_t speed_value)
{
    const MDB_rte_cfg_type* cfg = w->cfg;
    const std::int64_t r = static_cast<std::int64_t>(elevation_to) - elevation_from;
    const std::uint8_t mode = cfg->calc_mode;
    const bool ped = cfg->vehicle == 4;
    // 2.7 per unit of rise, rounded: a rise of 10 gives 275 / 10 = 27. Level and falling steps
    // give 0.
    const std::uint32_t climb = r > 0 ? RteCostSat(static_cast<std::uint64_t>(r * 27 + 5) / 10) : 0;
    switch (cfg->elevation_mode)
    {
    case 3:
    {
        if (r <= 0)
            return 0;
        // The rise becomes extra length, which calc mode 1 converts to time at the link's speed. A
        // rise of 30 with elev_cost 8 gives 240, and with a time factor of 73 that is 17 seconds.
        const std::uint32_t X = RteCostMul(
            static_cast<std::uint32_t>(std::min<std::int64_t>(r, RTE_COST_MAX)), cfg->elev_cost);
        if (mode != 1)
            return X;
        return rte_cost_seconds(rte_cost_time_factor(w, category, sub_limit, unit_mph, speed_value),
                                X);
    }
    case 1:
        return ped && cfg->vehicle_sub != 2 && mode == 1 ? climb : 0;
    case 2:
    {
        // The gradient in whole percent, truncated towards zero: a rise of 13 over 200 gives 6. A
        // step without length counts as level, which also avoids dividing by 0.
        const std::int64_t g = length == 0 ? 0 : r * 100 / static_cast<std::int64_t>(length);
        const std::uint8_t* f = cfg->elev_factor;
        std::uint8_t factor = f[0];
        if (cfg->vehicle == 5)
        {
            // The steeper limit of vehicle_sub 1 is tested first; in the other order a gradient of
            // 12 would already match g >= 6 and get the milder factor. Gentle and falling steps
            // keep f[0].
            if (cfg->vehicle_sub == 2 && g >= 16)
                factor = f[1];
            else if (cfg->vehicle_sub == 1 && g > 9)
                factor = f[2];
            else if (cfg->vehicle_sub == 1 && g >= 6)
                factor = f[1];
            else if (cfg->vehicle_sub == 0 && g >= 6)
                factor = f[2];
        }
        else if (ped)
        {
            if (cfg->vehicle_sub == 1 && g > 5)
                factor = f[1];
            else if (cfg->vehicle_sub == 0 && g > 2)
                factor = f[2];
        }
        const std::uint32_t X = RteCostMul(length, factor);
        if (mode == 0)
            return X;
        const std::uint32_t t =
            ped ? (category > 7 ? 1u : w->time_factor[category])
                : rte_cost_time_factor(w, category, sub_limit, unit_mph, speed_value);
        std::uint32_t seconds = rte_cost_seconds(t, X);
        // Pedestrian time includes the climb on top of the stretched length, the same amount that
        // elevation mode 1 charges alone.
        if (ped && mode == 1 && cfg->vehicle_sub != 2)
            seconds = RteCostAdd(seconds, climb);
        if (mode == 1)
            return seconds;
        return RteCostMul(seconds, RTE_fuel_get_consumption_rate(w, category, sub_limit, unit_mph));
    }
    default:
        return 0;
    }
}
