/*
 * Prices one step of the route search: the extension of an open label over one adjacency, in
 * either search direction. The result is a new total cost or a reject reason, together with the
 * estimated far end, its elevation and a track cost. The main routine works in metres, seconds or
 * fuel depending on calc_mode, and keeps two running amounts. One is the link sum, which preferred
 * links and trails may discount; the other is a signed penalty added after those discounts.
 * Categories and class-change costs come from small helpers that must treat a label and an
 * adjacency alike, since their results are compared with each other.
 */
#include "UNT/MDB/route/mdb_RteStepCost.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteDtm.h"
#include "UNT/MDB/graph/mdb_RteElev.h"
#include "UNT/MDB/route/mdb_RteLearned.h"

#include <algorithm>

// Shares of the link cost in 256ths, by speed category. In length mode a class 0 link of category
// 0 costs 51/256 more, so a cost of 1000 gains 199.
const std::uint16_t s_shortest_rte_cost_factors[8] = {51, 51, 12, 0, 0, 0, 0, 0};
// Also 256ths: category 0 adds four times the link cost, category 3 adds half of it, and
// categories 5 to 7 add nothing.
const std::uint16_t s_truck_spd_cat_cost_factors[8] = {1024, 768, 384, 128, 64, 0, 0, 0};
// Indexed by road class, which can reach 7 although the table has six entries, so the reader has
// to check the index first.
const std::uint16_t s_truck_rte_lvl_cost_factors[6] = {460, 307, 153, 0, 0, 0};

namespace
{
constexpr std::uint8_t kStepPedestrian = 4, kStepBicycle = 5, kStepTruck = 6;
constexpr std::uint8_t kStepRoundabout = 12;
constexpr std::int16_t kStepNoElev = static_cast<std::int16_t>(0x8000);
constexpr std::uint64_t kStepMax = RTE_COST_MAX;

std::uint8_t StepRoadClass(const MDB_adj_node_info_type* a)
{
    // The class takes bits 28 to 30. The mask keeps out bit 31, which separately says that the
    // straightness factor applies.
    return static_cast<std::uint8_t>(a->adj_flags >> 28 & 7);
}
std::uint8_t StepLinkClass(const MDB_adj_node_info_type* a)
{
    return static_cast<std::uint8_t>(a->link_attr >> 10 & 0x1F);
}
bool StepIsBaseMap(const MDB_rte_nod_wa_type* nod)
{
    return nod != nullptr && (nod->nod.flags >> 22 & 1) != 0;
}
bool StepByteIn(std::uint8_t v, std::uint8_t lo, std::uint8_t hi)
{
    return v >= lo && v <= hi;
}

// Seconds x 1024 per 512 m from a speed value, or from the category's base and sub-limit.
std::uint32_t StepTimeFactorOfLimit(std::uint8_t c, std::uint8_t sub, std::uint8_t unit,
                                    std::uint16_t value)
{
    // The quotient is 10240 over a speed in tenths of a metre per second. An explicit value takes
    // precedence over category and sub-limit.
    if (value != 0)
        return 10240 / value;
    // Without a usable sub-limit the result is the slowest factor, the same as for a speed of 1.
    // The test on c also keeps the table index below within 0 to 7.
    if (sub >= 7 || c > 7)
        return 10240;
    if (c == 7 && sub == 6)
        return 28;
    // Each sub-limit step adds 5 mph or km/h to the category's base. The multipliers convert to
    // tenths of a metre per second: 100 km/h gives 285000 >> 10 = 278, and so a factor of 10240 /
    // 278 = 36.
    const std::uint32_t x = unit != 0 ? (RTE_speed_base_mph[c] + 5u * sub) * 4580 >> 10
                                      : (RTE_speed_base_kph[c] + 5u * sub) * 2850 >> 10;
    // A speed that rounds down to 0 would divide by zero, so 1 is the least divisor.
    return 10240 / std::max<std::uint32_t>(x, 1);
}

std::uint64_t StepCap(std::uint64_t v)
{
    // Products are formed in 64 bits and capped here before they are narrowed to 32, so a huge
    // penalty saturates instead of wrapping to a cheap one.
    return std::min(v, kStepMax);
}

// The steady fuel rate of (c, sub, unit).
std::uint64_t StepRate(const RTE_expand_search_type* x, std::uint8_t c, std::uint8_t sub,
                       std::uint8_t unit)
{
    return RTE_fuel_get_consumption_rate(x->cost, c, sub, unit);
}

// Cost of the traffic control at the node: control 1 is priced as a light, any other nonzero
// control as a sign. The classes passed are those of the label's road and of the new link in
// search order; the last argument tells the callee that the search runs in reverse.
std::uint32_t StepControlCost(const RTE_expand_search_type* x, const RTE_step_ctx_type* c,
                              const MDB_adj_node_info_type* adj, std::uint8_t ctrl)
{
    if (x->traffic_ctrl_on == 0 || ctrl == 0)
        return 0;
    const std::uint8_t in = rte_oflag_road_class(c->e->flags);
    const std::uint8_t out = StepRoadClass(adj);
    const std::uint8_t rev = c->forward ? 0 : 1;
    return ctrl == 1 ? rte_get_traffic_light_cost(x->cost, c->nod, ctrl, in, out, c->node_max_class,
                                                  c->heading_in, adj->bearing, rev)
                     : rte_get_traffic_sign_cost(x->cost, c->nod, ctrl, in, out, c->node_max_class,
                                                 c->heading_in, adj->bearing, rev);
}
} // namespace

bool rte_truck_term_box(const scposn_type* position)
{
    // One unsigned comparison tests both ends of a range, because a value below the lower end
    // wraps to a large number. The latitude range includes its upper end, 709266954; the longitude
    // range stops just before 27287700.
    return static_cast<std::uint32_t>(position->lat - 596530426) <= 112736528u &&
           static_cast<std::uint32_t>(position->lon + 132465094) < 159752794u;
}

// Gives 0 to 3. A stored field of 1 reads as 0, so the answer 1 comes from bit 23 alone, which
// also overrides the field. The node must not be null.
std::uint8_t rte_get_min_safe_truck_route_lvl(const MDB_rte_nod_wa_type* nod)
{
    const std::uint32_t f = nod->nod.flags;
    if (f >> 23 & 1)
        return 1;
    const std::uint8_t v = static_cast<std::uint8_t>(f >> 20 & 3);
    return v == 1 ? 0 : v;
}

// Groups a link into four categories: 0 for class 0, 1 for classes 1 and 2, 2 for higher classes,
// and 3 for links with attribute bit 5. Class 4 also falls into 3 unless the node has flag bit 16;
// a null node counts as not having it.
std::uint8_t rte_adj_category(const MDB_rte_nod_wa_type* nod, const MDB_adj_node_info_type* adj)
{
    const std::uint8_t rc = StepRoadClass(adj);
    if ((adj->link_attr & 0x20) != 0 ||
        (rc == 4 && (nod == nullptr || (nod->nod.flags >> 16 & 1) == 0)))
        return 3;
    return rc == 0 ? 0 : rc <= 2 ? 1 : 2;
}

// The label's counterpart of rte_adj_category, reading the road class and the bit 5 attribute from
// the label's flags. Both must apply the same rules, or two links of one kind would look like a
// class change.
std::uint8_t rte_label_category(const MDB_rte_nod_wa_type* nod, const RTE_olist_entry_tag* e)
{
    const std::uint8_t rc = rte_oflag_road_class(e->flags);
    if ((e->flags & RTE_OFLAG_CAT3) != 0 ||
        (rc == 4 && (nod == nullptr || (nod->nod.flags >> 16 & 1) == 0)))
        return 3;
    return rc == 0 ? 0 : rc <= 2 ? 1 : 2;
}

// Charges the full class-change cost when the road left in the direction of travel has a class
// above 2 and the two roads differ. Otherwise it charges half when the link id changes between two
// minor roads (class above 2 or the attribute bit), and nothing in the remaining cases. Going from
// class 3 to class 1 costs the full amount, from class 1 to class 3 nothing.
std::uint32_t rte_step_class_change_cost(const RTE_expand_search_type* x,
                                         const MDB_rte_nod_wa_type* nod,
                                         const RTE_olist_entry_tag* e,
                                         const MDB_adj_node_info_type* adj, bool forward,
                                         std::uint8_t c)
{
    const MDB_rte_cfg_type* cfg = x->cfg;
    const std::uint8_t rc_e = rte_oflag_road_class(e->flags);
    const std::uint8_t rc_a = StepRoadClass(adj);
    const bool attr5 = (adj->link_attr & 0x20) != 0;
    const bool e_bit11 = (e->flags & RTE_OFLAG_CAT3) != 0;
    const bool differs = rc_a != rc_e || rte_adj_category(nod, adj) != rte_label_category(nod, e) ||
                         (StepLinkClass(adj) == 8) != ((e->flags & RTE_OFLAG_KIND8) != 0) ||
                         attr5 != e_bit11;
    const std::uint64_t cc = cfg->class_change_cost;
    const std::uint8_t kind = cfg->calc_mode;
    // In the reverse search the label lies after the adjacency on the route, so the adjacency is
    // the road being left. Testing the label in both directions would price the same change
    // differently in the two searches.
    if (differs && ((forward && rc_e > 2) || (!forward && rc_a > 2)))
    {
        // The configured cost is a time. Length mode multiplies it by a speed and fuel mode by a
        // consumption rate, so that it matches the unit of the label's cost.
        if (kind == 0)
            return static_cast<std::uint32_t>(StepCap(cc * x->cost->speed_ms[c & 7]));
        if (kind == 2)
            return static_cast<std::uint32_t>(StepCap(StepRate(x, c, 7, 1) * cc));
        return static_cast<std::uint32_t>(StepCap(cc));
    }
    if ((adj->link_ref & RTE_NO_ADJ) != e->base.adj_id() && (attr5 || rc_a > 2) &&
        (e_bit11 || rc_e > 2))
    {
        const std::uint64_t half = cc / 2;
        if (kind == 0)
            return static_cast<std::uint32_t>(StepCap(half * x->cost->speed_ms[c & 7]));
        if (kind == 2)
            return static_cast<std::uint32_t>(StepCap(StepRate(x, c, 7, 1) * half));
        return static_cast<std::uint32_t>(half);
    }
    return 0;
}

// Detects two turns to the same side that together reverse the direction of travel. Returns 1 if a
// truck must not take the step; for other vehicles it returns 0 and sets the factor by which the
// turn cost is charged again.
int rte_step_double_turn(const MDB_rte_cfg_type* cfg, const MDB_rte_nod_wa_type* nod,
                         std::uint8_t t, std::uint8_t p, const MDB_adj_node_info_type* back,
                         std::uint32_t* factor)
{
    *factor = 0;
    const bool side = nod != nullptr && (nod->nod.flags >> 8 & 1) != 0;
    // Angles are 256ths of a circle and wrap. A sum of up to 32 means that the turns add up to
    // between 112 and 144, around the half circle of 128. Two turns of 64 give 128 - 112 = 16, and
    // two of 192 also give 16 after wrapping.
    const std::uint8_t sum = static_cast<std::uint8_t>(t + p - 112);
    if (cfg->truck != 0)
    {
        // Trucks get a wider window, up to 160 in total, and the test is skipped when U-turns are
        // allowed.
        if (cfg->allow_u_turns != 0 || sum > 48)
            return 0;
        const bool same = side ? StepByteIn(t, 48, 80) && StepByteIn(p, 48, 80)
                               : StepByteIn(t, 160, 224) && StepByteIn(p, 160, 224);
        return same ? 1 : 0;
    }
    if (cfg->turn_side_rule != 0 && back != nullptr && (back->link_attr & 0x100) != 0)
        return 0;
    if (sum > 32)
        return 0;
    const bool same = side ? StepByteIn(t, 44, 84) && StepByteIn(p, 44, 84)
                           : StepByteIn(t, 172, 212) && StepByteIn(p, 172, 212);
    // Other vehicles can still make the double turn, at 15 times the turn cost extra, or 3 times
    // if U-turns are allowed.
    if (same)
        *factor = cfg->allow_u_turns != 0 ? 3 : 15;
    return 0;
}

// Fills out for one step. On a reject, cost is not computed, but values found earlier, such as the
// far end, stay in out. A failed elevation or trail lookup is reported in out->status and does not
// stop the pricing. Besides out, the call may set data->ctrl and refill this side's preferred-link
// cache.
void rte_step_cost(RTE_expand_search_type* x, RTE_srch_wa_type* s, const RTE_step_ctx_type* c,
                   const MDB_adj_node_info_type* adj, RTE_expand_adj_type* data,
                   RTE_step_out_type* out)
{
    const MDB_rte_cfg_type* cfg = x->cfg;
    const RTE_olist_entry_tag* e = c->e;
    // Mode 0 costs by length, 1 by time and 2 by fuel; penalties below are converted to suit.
    const std::uint8_t kind = cfg->calc_mode;
    const std::uint8_t veh = cfg->vehicle;
    const bool ped_or_bike = veh == kStepPedestrian || veh == kStepBicycle;
    // The adjacency's attributes are judged at this node, while those of the label are judged at
    // c->nod. The two can differ, so they are not interchangeable in the calls below.
    MDB_rte_nod_wa_type* nod = c->adj_nod != nullptr ? c->adj_nod : c->nod;
    *out = RTE_step_out_type{};
    out->elev = kStepNoElev;

    // 1. Far end, 2. the preferred truck network.
    const scposn_type from{c->node->lat, c->node->lon};
    std::uint32_t straight = adj->dist;
    // For a winding link the straight distance is shorter than the driven one: 1000 with a
    // straightness of 192 gives 750. The link cost further down still uses the full length.
    if (adj->adj_flags >> 31 != 0)
        straight = static_cast<std::uint32_t>(std::uint64_t{adj->dist} * adj->straightness / 256);
    rte_estimate_position(x->factor, &from, adj->straight_bearing, straight, &out->far);
    std::uint8_t truck_pref = 0;
    if (cfg->truck != 0)
        RTE_is_preferred(cfg, adj->prfrd_mask, &truck_pref);

    // 3. Speed class, sub-limit and unit.
    std::uint8_t cat = static_cast<std::uint8_t>(adj->adj_flags >> 14 & 7);
    std::uint8_t sub = static_cast<std::uint8_t>(adj->link_attr & 7);
    std::uint8_t unit = static_cast<std::uint8_t>(adj->link_attr >> 3 & 1);
    std::uint16_t value = adj->adj_word;
    // Such a link on the base map takes its speed data from the label. Clearing value matters,
    // since a nonzero value would override the category just copied.
    if ((adj->link_attr & 0x80) != 0 && StepIsBaseMap(nod))
    {
        cat = rte_oflag_speed_cat(e->flags);
        sub = rte_oflag_sub_limit(e->flags);
        unit = (e->flags & RTE_OFLAG_UNIT_MPH) != 0 ? 1 : 0;
        value = 0;
    }

    // 4. The far node's elevation.
    bool node_failed = false;
    if (x->elev_on != 0)
    {
        const int st = MDB_get_node_elev(nod, adj->node_id, cfg->node_elev_kind, &out->elev,
                                         nullptr, nullptr, nullptr);
        // No elevation data is a normal answer. Any other failure also switches off the unpaved
        // surcharge, preferred links and trail test below.
        if (st != MDB_STATUS_SUCCESS && st != MDB_STATUS_NOTHING)
        {
            node_failed = true;
            out->status = st;
        }
        if (st != MDB_STATUS_SUCCESS)
            out->elev = kStepNoElev;
    }

    // 5. The link cost.
    const std::uint32_t d = adj->dist;
    const std::uint8_t a = StepRoadClass(adj);
    const std::uint8_t link_class = StepLinkClass(adj);
    const bool ferry = link_class == 11 || link_class == 13;
    std::uint64_t L = d;
    std::uint32_t t_sec = 0;
    if (kind == 1)
    {
        bool penalties = true;
        if (ped_or_bike && ferry)
        {
            // Pedestrians and bicycles ride a ferry at its default speed, and the class penalties
            // below do not apply to it.
            t_sec = 10240 / std::max<std::uint32_t>(MDB_rte_dflt_speeds_mph[cat] * 4580 >> 10, 1);
            penalties = false;
        }
        else if (data->dyn != 0)
            t_sec = StepTimeFactorOfLimit(cat, sub, unit, value);
        else if ((sub == 7 && value == 0) || cfg->ped_flags[0] != 0 || veh == kStepPedestrian)
        {
            std::uint8_t cc = cat;
            // A class 0 link without a sub-limit is held to the configured fallback category.
            if (a == 0 && sub == 7)
                cc = std::min(cc, cfg->max_fallback_cat);
            t_sec = x->cost->time_factor[cc & 7];
        }
        else
            t_sec = StepTimeFactorOfLimit(cat, sub, unit, value);
        L = rte_cost_seconds(t_sec, d);
        const std::uint64_t base = L;
        // Both class penalties are computed from base, so they add up without compounding. With a
        // base of 100, two levels below max_level and a penalty of 64, the first adds 100 * 2 * 64
        // / 256 = 50.
        if (penalties && a < cfg->max_level && cfg->lvl_penalty != 0)
            L += base * (cfg->max_level - a) * cfg->lvl_penalty / 256;
        const std::uint8_t mc = rte_oflag_max_class(e->flags);
        if (penalties && a < mc && cfg->class_drop_penalty != 0 && a <= cfg->class_drop_floor)
            L += base * (mc - a) * cfg->class_drop_penalty / 256;
    }
    else if (kind == 2)
    {
        t_sec = rte_cost_time_factor(x->cost, cat, sub, unit, value);
        L = std::uint64_t{rte_cost_seconds(t_sec, d)} * StepRate(x, cat, sub, unit);
        if (link_class == 13)
            L /= 2;
    }
    L = StepCap(L);

    // Penalties collected for after the link sum (signed: the length factor may lower).
    std::int64_t pen = 0;
    // 6. Access.
    if (data->access == RTE_ACCESS_PENALISED)
    {
        const std::uint64_t p = data->penalty;
        pen += static_cast<std::int64_t>(StepCap(kind == 0   ? x->cost->speed_ms[cat] * p
                                                 : kind == 2 ? StepRate(x, cat, sub, unit) * p
                                                             : p));
    }
    // Together with the link itself this makes five times the link cost. It uses L before the base
    // map factor is applied.
    if (data->truck_exception != 0)
        pen += static_cast<std::int64_t>(4 * L);
    // The factor counts in eighths, so 8 leaves the cost unchanged. It is skipped when the search
    // has a single map.
    if (x->bmap_idx >= 0 && x->wa->map_cache != nullptr && x->wa->map_cache->map_cnt > 1 &&
        StepIsBaseMap(c->nod))
        L = StepCap(L * cfg->bmap_cost_factor / 8);

    // 7. Avoidance.
    const std::uint8_t cat_adj = rte_adj_category(nod, adj);
    const std::uint8_t cat_e = rte_label_category(c->nod, e);
    std::uint32_t A = RTE_get_avoidance_cost(x->cost, c->node, adj, static_cast<std::uint32_t>(L),
                                             cat_adj, cat_e, c->forward ? 0 : 1, nod, &out->far);
    // The forbidden value is a marker, not an amount. Adding the surcharge to it would hide it
    // from the check that follows.
    if (A != RTE_COST_FORBIDDEN && cfg->unpaved_prohibit != 0 && !node_failed && data->kind30 == 0)
        A = static_cast<std::uint32_t>(StepCap(
            A +
            std::uint64_t{rte_restr_scale_cost(
                x->restr, static_cast<std::uint32_t>(StepCap(cfg->marker_link_factor * L / 32)))}));
    if (A == RTE_COST_FORBIDDEN)
    {
        out->reject = RTE_STEP_AVOIDED;
        return;
    }
    pen += A;

    // 8. Class change.
    pen += rte_step_class_change_cost(x, nod, e, adj, c->forward, cat);

    // 9. Turn and traffic control.
    if (x->traffic_ctrl_on != 0 && data->ctrl == 0 && rte_oflag_road_class(e->flags) == 0 &&
        c->node_max_class > 0)
        data->ctrl = 2;
    // T stays 0 when no turn or control was charged, and later steps depend on that: the
    // double-turn test needs T above 0, and most node traversal costs need it to be 0.
    std::uint64_t T = 0;
    const bool arrival_known = c->arrival_known;
    const bool back_roundabout = c->back != nullptr && StepLinkClass(c->back) == kStepRoundabout;
    const bool adj_roundabout = link_class == kStepRoundabout;
    if (cfg->turn_cost_unit != 0 && ((!c->appended && arrival_known) || c->edge_node) &&
        adj->bearing != c->heading_in)
    {
        std::uint8_t u_turn = 0;
        const std::uint8_t oneway_e = c->back != nullptr && (c->back->adj_flags & 3) != 0 ? 1 : 0;
        T = StepControlCost(x, c, adj, data->ctrl);
        T += RTE_get_turn_cost(
            x->cost, c->nod, kind, rte_oflag_speed_cat(e->flags), cat,
            rte_oflag_sub_limit(e->flags), sub, (e->flags & RTE_OFLAG_UNIT_MPH) != 0 ? 1 : 0, unit,
            cat_e, cat_adj, c->heading_in, adj->bearing, oneway_e,
            (adj->adj_flags & 3) != 0 ? 1 : 0, back_roundabout ? 1 : 0, adj_roundabout ? 1 : 0,
            c->forward ? 0 : 1, static_cast<std::uint8_t>(c->own_count), &u_turn);
        T = StepCap(T);
        // Trucks are refused a U-turn even if the configuration allows them; for other vehicles,
        // fast base map labels are exempt from the ban.
        if (u_turn != 0 && ((cfg->allow_u_turns == 0 && !c->fast_bmap_label) || cfg->truck != 0))
        {
            out->reject = RTE_STEP_TURN;
            return;
        }
    }

    // 10. Double turn over a short link.
    if (T > 0 && (e->flags & RTE_OFLAG_SHORT_LINK) != 0 && !adj_roundabout)
    {
        std::uint8_t t = static_cast<std::uint8_t>(adj->bearing - c->heading_in);
        // The reverse search walks the turn backwards, which mirrors it: 64 becomes 192. Negating
        // restores the side as seen in the direction of travel.
        if (!c->forward)
            t = static_cast<std::uint8_t>(-t);
        std::uint32_t factor = 0;
        if (rte_step_double_turn(cfg, c->nod, t, e->in_turn, c->back, &factor) != 0)
        {
            out->reject = RTE_STEP_DROPPED;
            return;
        }
        pen += static_cast<std::int64_t>(StepCap(T * factor));
    }

    // 11. Node traversal and lights.
    std::uint64_t traversal = 0;
    if (kind != 0 && cfg->node_cost_unit != 0 && !StepIsBaseMap(c->nod))
    {
        const auto node_cost = [&]
        {
            return rte_get_node_traversal_cost(
                x->cost, c->own, c->own_count, kind, c->heading_in, adj->bearing,
                rte_oflag_road_class(e->flags), a, rte_oflag_speed_cat(e->flags),
                rte_oflag_sub_limit(e->flags), (e->flags & RTE_OFLAG_UNIT_MPH) != 0 ? 1 : 0, cat,
                sub, unit, c->forward ? 0 : 1);
        };
        // A truck staying on a roundabout pays for the node even if a turn was charged. Otherwise
        // the node is priced only when T is 0, so a control already contained in T is not paid
        // twice. A label without parent pays no control here.
        if (cfg->truck != 0 && back_roundabout && adj_roundabout)
            traversal = node_cost();
        else if (!adj_roundabout && !back_roundabout && T == 0)
            traversal = (e->base.parent != 0 ? StepControlCost(x, c, adj, data->ctrl) : 0) +
                        std::uint64_t{node_cost()};
    }

    // 12. Category and class steps.
    const std::uint8_t cat_in = rte_oflag_speed_cat(e->flags);
    const bool both_prohibited = cfg->road_class_pref[2] == 255 && cfg->road_class_pref[3] == 255;
    // A drop must span at least two categories: from 4 to 2 counts, from 4 to 3 does not. Time
    // mode applies this only when both class preferences are 255, and then only for an arrival
    // category above 3.
    if ((kind == 0 || (kind == 1 && both_prohibited)) && !ped_or_bike && cat + 2 <= cat_in)
    {
        if (kind == 0)
            pen += cfg->category_drop_cost;
        else if (cat_in > 3)
            pen += 12 * static_cast<std::int64_t>(
                            rte_cost_seconds(rte_cost_time_factor(x->cost, cat, sub, unit, value),
                                             cfg->category_drop_cost));
    }
    if (kind == 0 && cfg->shortest_penalties != 0 && veh != kStepPedestrian && a == 0)
    {
        // Entering a class 0 road from a higher class adds the turn cost to the penalties, on top
        // of its share in the link sum.
        if (rte_oflag_road_class(e->flags) > 0)
            pen += static_cast<std::int64_t>(T);
        if (cat <= 2)
            pen += static_cast<std::int64_t>(s_shortest_rte_cost_factors[cat] * L / 256);
    }
    // A factor of 128 is neutral and 0 means unused. With L at 1000, 160 adds 250 and 96 subtracts
    // 250, which is why the penalties are signed.
    if (kind == 0 && !ped_or_bike && x->dist_factor[cat] != 0)
        pen +=
            static_cast<std::int64_t>(x->dist_factor[cat] * L / 128) - static_cast<std::int64_t>(L);
    if (veh == kStepTruck && truck_pref == 0 && !ferry)
        pen += static_cast<std::int64_t>((a < 6 ? s_truck_rte_lvl_cost_factors[a] : 0) * L / 256 +
                                         s_truck_spd_cat_cost_factors[cat] * L / 256);
    // In length mode the turn cost enters the link sum at five eighths; T itself keeps its full
    // value for the penalties above.
    const std::uint64_t T_sum = kind == 0 ? T * 5 / 8 : T;

    // 13. Climbing, 14. the track.
    std::uint32_t elev_cost = 0;
    if (e->base.elev != kStepNoElev && out->elev != kStepNoElev && d > 0)
        elev_cost =
            RTE_get_elevation_cost(x->cost, e->base.elev, out->elev, d, cat, sub, unit, value);
    // The track cost is handed back separately and is not part of out->cost.
    if (cfg->track_first != nullptr)
        out->track = rte_get_trk_cost(x->cost, &out->far);

    // 15. The link sum.
    std::uint64_t S1 = std::uint64_t{data->extra} + T_sum + traversal;
    std::uint64_t link = L;
    RTE_pref_state_type* pref = &x->wa->pref;
    const std::uint8_t side = rte_side(x, s);
    bool pref_on_sum = false;
    if (!c->appended && !node_failed && cfg->use_pref_links != 0 && pref->links != nullptr &&
        c->slot < RTE_PREF_SLOTS)
    {
        MDB_preferred_link_cache_type* cache = &pref->links->caches[side];
        const MDB_bbox_type& box = cache->srch_box;
        const bool inside = out->far.lat <= box.north && out->far.lat >= box.south &&
                            out->far.lon <= box.east && out->far.lon >= box.west;
        // The cache holds links around a search box, and is refilled once the far end leaves it.
        if (!inside)
            (void)rte_update_preferred_link_cache(pref, &out->far, cache, side);
        if (cache->count != 0)
        {
            std::uint8_t applied = 0;
            if ((e->flags & RTE_OFLAG_PREFERRED) != 0)
                pref_on_sum = true;
            // If the label already arrived on a preferred link, the adjustment covers turn,
            // traversal and extra costs too; otherwise just the link. In the first case link is
            // set to 0 so that it is not added again to S1.
            std::uint32_t w = static_cast<std::uint32_t>(StepCap(pref_on_sum ? S1 + link : link));
            (void)rte_apply_preferred_link_cost(pref, nod, cache, c->node, adj, c->slot, &w,
                                                &applied);
            out->preferred = applied;
            if (pref_on_sum)
            {
                S1 = w;
                link = 0;
            }
            else
                link = w;
        }
    }
    S1 += link;
    bool on_trail = false;
    if (x->trail != nullptr && cfg->trail_db != nullptr && cfg->trail_divisor != 0 && !node_failed)
    {
        std::uint8_t answer = 0;
        const int st =
            RTE_ptrail_adj_is_ptrail(x->trail, nod->map_id, c->node->node_id, adj->node_id,
                                     adj->link_ref & RTE_NO_ADJ, from.lat, from.lon, &answer);
        if (st != MDB_STATUS_SUCCESS && out->status == 0)
            out->status = st;
        on_trail = st == MDB_STATUS_SUCCESS && answer != 0;
    }
    // On a trail the whole sum is divided and climbing is not charged.
    if (on_trail)
        S1 /= cfg->trail_divisor;
    else
        S1 += elev_cost;
    if (x->traffic_ctrl_on != 0 && c->node_max_class == 0 && c->own_count >= 3 && kind != 0)
    {
        const std::uint8_t turn = static_cast<std::uint8_t>(adj->bearing - c->heading_in);
        const bool straight_on = turn >= 224 || turn <= 32;
        std::uint64_t j = cfg->junction_cost;
        // Going straight on, within 32 either way, costs three quarters; a turn at a three-way
        // node costs seven eighths. A junction cost of 80 becomes 60, 70 or, at larger nodes, 80.
        // The window is symmetric, so the reverse search needs no mirroring here.
        j = straight_on ? j * 3 / 4 : c->own_count == 3 ? j * 7 / 8 : j;
        if (kind == 2)
            j *= StepRate(x, 0, 0, 0);
        S1 += j;
    }

    // 16. The new cost; 17. the truck terms.
    const std::uint64_t first = std::uint64_t{e->base.cost} + S1;
    if (kind == 0 && cfg->max_distance != 0 && first > cfg->max_distance)
    {
        out->reject = RTE_STEP_DROPPED;
        return;
    }
    // The bound keeps the unsigned sum positive as a signed number and leaves room for the
    // penalties.
    std::int64_t total =
        static_cast<std::int64_t>(std::min<std::uint64_t>(first, 1ull << 62)) + pen;
    if (cfg->truck != 0 && !c->appended)
    {
        const std::int64_t m = std::max<std::int64_t>(static_cast<std::int64_t>(S1) + pen, 0);
        // Trucks pay 1/32 of the step, at least 1, unless the adjacency has flag 0x40. A step of
        // 640 adds 20.
        std::int64_t u = (adj->adj_flags & 0x40) != 0 ? 0 : std::max<std::int64_t>(m / 32, 1);
        std::int64_t v = 0;
        if (truck_pref == 0)
        {
            v = m >> x->truck_cost_shift;
            if (v == 0)
                v = 2;
        }
        const std::uint8_t level = c->nod != nullptr ? c->nod->min_safe_truck_level : 0;
        // The stored level is one higher than the real one, with 0 for not set. Unset nodes use 1,
        // or 2 inside the box, where u also counts fourfold.
        int safe = level != 0 ? level - 1 : 1;
        if (level == 0 && rte_truck_term_box(&from))
        {
            safe = 2;
            u *= 4;
        }
        total += u + v;
        if (a < safe)
            total += static_cast<std::int64_t>(L) << (2 * (safe - a) + 3);
    }
    // Length factors can push the total below zero, and a negative value would become huge when
    // cast to unsigned.
    total = std::max<std::int64_t>(total, 0);
    // A total above the maximum drops the step instead of being capped, so labels of different
    // real cost do not end up equal at the limit.
    if (static_cast<std::uint64_t>(total) > kStepMax)
    {
        out->reject = RTE_STEP_DROPPED;
        return;
    }
    out->cost = static_cast<std::uint32_t>(total);
}
