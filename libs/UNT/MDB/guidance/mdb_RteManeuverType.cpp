/*
 * Turns the angle, link kinds, classes, names and junction topology at a route node into one turn
 * kind. The entry procedure derives a set of shared facts from the angle and the two links, runs a
 * chain of rules in which the first match wins, then applies final rules for quiet roads and
 * forced nodes. Because earlier rules narrow what later ones can see, the order of the tests is
 * part of the logic. No state is kept between calls, and the map is read in one place, for a
 * competing branch at a fork. Smaller helpers copy the configuration switches, prepare an empty
 * topology record and compare elevations.
 */
#include "UNT/MDB/guidance/mdb_RteManeuverType.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/guidance/mdb_RteGuidanceSeg.h"

#include <cstdlib>

namespace
{
// Zero and all ones both stand for no name. Two unnamed links compare equal, so equality alone
// does not prove that the road continues.
bool MnvValidName(std::uint32_t name)
{
    return name != 0 && name != 0xFFFFFFFFu;
}

// Both bounds are included and the range does not wrap past 0. Sectors around straight ahead
// therefore need two comparisons, such as angle <= 16 or angle >= 240.
bool MnvWithin(std::uint8_t angle, unsigned lo, unsigned hi)
{
    return angle >= lo && angle <= hi;
}

// The facts about the angle and the two links that the rules keep asking.
struct MnvFacts_t
{
    // h is the plain kind of the angle, 0 to 7; its 0 for straight ahead equals gcRteTurnNone, so
    // a rule returning h there announces nothing.
    std::uint8_t angle, h;
    // same also holds for two unnamed links, while valid_same demands a real name.
    bool same, valid_same, side;
    // k and l4 are the sectors within 16 right and left of straight and l is either; m is within
    // 32. n (32..224) and o (48..208) are turned away from straight; m and n are both true at
    // exactly 32 and 224.
    bool k, l4, l, m, n, o;
    int g;
};

// The guidance attributes (mask 0x10) of the closest competing branch's link; 0x10 when there
// is none or it cannot be read.
std::uint8_t MnvClosestAttrs(MDB_work_area_tag_type* map, const rte_topology_type& t)
{
    // An absent branch or a failed read answers with the bit set, so the failure never reaches the
    // caller as a status.
    if (!map || t.closest_link == 0xFFFFFFFFu || t.closest_node == 0xFFFFFFFFu)
        return 0x10;
    std::uint8_t attr = 0;
    if (get_guidance_seg(map, t.node, t.closest_node, t.closest_link, 0x10, &attr) !=
        MDB_STATUS_SUCCESS)
        return 0x10;
    return attr;
}

// Keep right (right = true) or left at a fork of two roads: the rule shared by both sides,
// none when it does not apply.
int MnvKeep(bool right, const MnvFacts_t& f, const rte_topology_type& t,
            MDB_work_area_tag_type* map, std::uint8_t in_class, std::uint8_t out_class,
            std::uint8_t out_speed, std::uint8_t out_attr, std::uint8_t in_basemap)
{
    // The competitors must lie on the side away from the keep: at least one of them is no ramp,
    // and the keep's own side is empty.
    const std::uint8_t ramps = right ? t.left_ramps : t.right_ramps;
    const std::uint8_t branches = right ? t.left_cnt : t.right_cnt;
    const std::uint8_t other = right ? t.right_cnt : t.left_cnt;
    if (!(ramps < branches && other == 0 && f.side) || f.n)
        return -1;
    // The roads count as distinct, so the fork rule steps aside, when their speed classes are far
    // enough apart. Same name, no same-name branch, speeds 4 and 2: the gap of 2 suffices because
    // one is below 3. Speeds 5 and 3 have the same gap but fail, since both are at least 3 and the
    // gap is not above 2.
    const bool distinct = f.g > 1 && (f.same || f.h != 0 || t.min_dev > 16) &&
                          (!f.same || t.same_name_cnt == 0) &&
                          (out_speed < 3 || t.max_speed < 3 || f.g > 2);
    if (distinct)
        return -1;
    const std::uint8_t keep = right ? gcRteTurnKeepRight : gcRteTurnKeepLeft;
    if (in_basemap)
        return right ? 1 : 7;
    // Read after the cheaper tests, so nodes that fail them cost no map access.
    const std::uint8_t s = MnvClosestAttrs(map, t);
    if (!f.same || (out_speed > 3 && !(s & 0x10)) || (out_attr & 0x10))
        return keep;
    // From here the name continues and the outgoing bit 0x10 is clear. None is 0, a real answer
    // that ends the caller's search, unlike -1.
    if (t.same_name_cnt == 0 ||
        (std::abs(int{out_class} - int{t.max_class_near}) > 1 && in_class == out_class) ||
        (s & 0x10) || f.angle == 0)
        return gcRteTurnNone;
    return t.max_class_near > 0 ? keep : gcRteTurnNone;
}

// Steps 2 to 8 of the decision; the final rules follow in the caller.
std::uint8_t MnvDecide(const rte_mnv_switches_type& cfg, MDB_work_area_tag_type* map,
                       const MnvFacts_t& f, std::uint8_t in_kind, std::uint8_t out_kind,
                       std::uint8_t in_speed, std::uint8_t out_speed, std::uint8_t in_class,
                       std::uint8_t out_class, std::uint8_t in_attr, std::uint8_t out_attr,
                       const rte_topology_type& t, std::uint8_t in_basemap, std::uint8_t prev_kind,
                       std::uint32_t prev_length, std::uint8_t drive_left, std::uint8_t both_extra)
{
    // The first matching rule returns, so each later block may assume that the earlier ones did
    // not apply.
    const std::uint8_t a = f.angle, h = f.h;
    // Ferries and roundabouts.
    if (in_kind == gcRteLinkFerry)
        return out_kind == gcRteLinkFerry ? gcRteTurnNone : gcRteTurnFerryLeave;
    if (out_kind == gcRteLinkFerry)
        return gcRteTurnFerryBoard;
    if (in_kind == gcRteLinkRoundabout)
    {
        if (out_kind == gcRteLinkRoundabout)
            return gcRteTurnNone;
        // Roundabout branches on the right mean the route leaves to the left of them.
        return t.right_roundabouts > 0 ? gcRteTurnRoundaboutExitLeft : gcRteTurnRoundaboutExitRight;
    }
    if (out_kind == gcRteLinkRoundabout)
        return gcRteTurnRoundaboutEnter;
    // A real turn.
    if (MnvWithin(a, 49, 207))
    {
        // The accepted sector lies on the side a U-turn swings to: back and left (128..159) when
        // driving on the right, back and right (97..128) when driving on the left. Exactly back,
        // 128, belongs to both.
        if (f.same && both_extra &&
            ((!drive_left && MnvWithin(a, 128, 159)) || (drive_left && MnvWithin(a, 97, 128))))
            return gcRteTurnUTurn;
        // In the basemap a forced node may be quieted here too; the final rule in the caller then
        // gives it a kind again unless no_forced_straight is set.
        if (cfg.follow_road && f.same && t.alone &&
            ((in_basemap && !MnvWithin(a, 97, 159)) || (!t.forced && !MnvWithin(a, 96, 160))))
            return gcRteTurnNone;
        return h;
    }
    // Ramp to ramp.
    if (in_kind == gcRteLinkRamp && out_kind == gcRteLinkRamp)
    {
        if (t.competing_ramps > 0)
            return t.right_ramps == 0  ? gcRteTurnKeepRight
                   : t.left_ramps == 0 ? gcRteTurnKeepLeft
                                       : gcRteTurnStraight;
        // Another branch is straighter, so a small deviation must still be spoken: angle 10 has h
        // 0 but yields 1, and 250 yields 7.
        if (!t.out_is_straightest)
            return MnvWithin(a, 1, 16) ? 1 : a >= 240 ? 7 : h;
        if (t.ahead_cnt < 2 || t.all_ramps)
            return gcRteTurnNone;
        // All competitors sit on the right and the nearest is within 32, so the route keeps left;
        // the next test mirrors this.
        if (t.competing_cnt == t.right_cnt && t.right_cnt > 0 && t.min_dev < 32)
            return gcRteTurnKeepLeft;
        if (t.competing_cnt == t.left_cnt && t.left_cnt > 0 && t.min_dev < 32)
            return gcRteTurnKeepRight;
        return gcRteTurnStraight;
    }
    // From a ramp onto a road.
    if (in_kind == gcRteLinkRamp)
    {
        if (t.ahead_cnt == 1 && t.adj_cnt > 2 && f.m)
            return gcRteTurnRampEnd;
        const std::uint8_t q = t.competing_cnt;
        if (q > 0 &&
            (t.competing_ramps == 0 || (!t.out_is_straightest && f.m && t.competing_ramps == q)) &&
            (q == t.left_cnt || q == t.right_cnt))
            return q == t.left_cnt ? gcRteTurnKeepRight : gcRteTurnKeepLeft;
        if (t.alone && t.adj_cnt > 2 && t.has_straightest &&
            ((t.straightest.link_attr >> 5 & 1) || (out_speed > 4 && out_class > 2 && f.l)))
            return gcRteTurnRampEnd;
        // Angles 49..207 have already returned, so this catches 32..48 and the next test 208..224.
        if (MnvWithin(a, 32, 127))
            return 2;
        if (MnvWithin(a, 128, 224))
            return 6;
        if (q > 0)
            return gcRteTurnRampEnd;
        if (t.adj_cnt < 3 || (t.ahead_cnt > 1 && f.l))
            return gcRteTurnNone;
        return gcRteTurnRampEnd;
    }
    // From a road onto a ramp.
    if (out_kind == gcRteLinkRamp)
    {
        if (f.n || t.competing_cnt != t.competing_ramps)
        {
            // With side set, a small deviation passes as aligned if nothing ties; otherwise only
            // an exact 0 does.
            const bool aligned = f.side ? ((t.ties == 0 || a == 0) && f.l) : a == 0;
            if (aligned && t.competing_ramps == 0 && t.competing_cnt > 1 && t.left_cnt > 0 &&
                t.right_cnt > 0)
                return gcRteTurnStraight;
            // After the real-turn block, o can be true only at exactly 48 or 208.
            if (!f.o && t.ahead_cnt == 1)
                return gcRteTurnNone;
            if (f.m || (in_speed > 4 && in_class > 2))
                return gcRteTurnRamp;
            return h;
        }
        if (t.ahead_cnt == 1)
            return gcRteTurnNone;
        // Every competitor is a ramp in this part, so no competing ramps means no competitors at
        // all.
        if (t.competing_ramps == 0 && f.l)
            return gcRteTurnStraight;
        if (t.competing_ramps > 0 && t.right_ramps == 0)
            return gcRteTurnKeepRight;
        if (t.competing_ramps > 0 && t.left_ramps == 0)
            return gcRteTurnKeepLeft;
        return gcRteTurnRamp;
    }
    // Road to road within +-48.
    if (t.forced)
    {
        // A forced node going straight keeps away from the side that has branches, ramps being
        // tested before other links. If none of the four tests fits, the shared rules below still
        // run.
        if (h == 0 && t.right_ramps > 0 && t.left_ramps == 0 && t.overlap_ramps == 0)
            return gcRteTurnKeepLeft;
        if (h == 0 && t.left_ramps > 0 && t.right_ramps == 0 && t.overlap_ramps == 0)
            return gcRteTurnKeepRight;
        if (h == 0 && t.right_cnt > 0 && t.left_cnt == 0 && t.overlap_cnt == 0)
            return gcRteTurnKeepLeft;
        if (h == 0 && t.left_cnt > 0 && t.right_cnt == 0 && t.overlap_cnt == 0)
            return gcRteTurnKeepRight;
    }
    else
    {
        if (f.side && !f.n &&
            ((t.competing_cnt == t.competing_ramps && t.competing_ramps > 0) ||
             (t.competing_cnt == t.competing_std && t.competing_std > 0)))
            return gcRteTurnNone;
        // The outgoing class must beat the best competitor by 2, unless that competitor is class
        // 0: against class 1, class 2 fails and class 3 passes; against class 0, even class 0
        // passes.
        if (t.out_is_straightest && (t.ties == 0 || t.max_class < out_class) && f.valid_same &&
            f.m && (in_attr == 0 || out_attr == 0 || f.l || t.adj_cnt > 1) &&
            (t.max_class == 0 || out_class >= t.max_class + 2) &&
            (t.max_class < out_class || (t.max_class == 0 && out_class == 0)))
            return gcRteTurnNone;
        if (t.max_class_near == 0 && t.open_cnt > 1 && f.valid_same && out_class >= 2 && f.m)
            return gcRteTurnNone;
    }
    // At most one side can apply, since each needs branches on the opposite side and none on its
    // own.
    for (const bool right : {true, false})
    {
        const int keep =
            MnvKeep(right, f, t, map, in_class, out_class, out_speed, out_attr, in_basemap);
        if (keep >= 0)
            return static_cast<std::uint8_t>(keep);
    }
    if (!t.out_is_straightest)
    {
        if (t.has_straightest)
            return h != 0 || f.same ? h : MnvWithin(a, 1, 16) ? 1 : a >= 240 ? 7 : 0;
        return f.same && f.m ? gcRteTurnNone : h;
    }
    if (MnvWithin(a, 17, 239) && in_attr != 0 && out_attr != 0)
        return h;
    const std::uint8_t ties = t.ties;
    if (f.same && (ties == 0 || (t.max_class <= out_class && out_speed >= t.max_speed)) && !f.o)
        return gcRteTurnNone;
    if ((ties == 0 || t.competing_cnt == t.competing_ramps) && !f.n)
        return gcRteTurnNone;
    if (cfg.follow_road && t.alone && (!f.o || f.same))
        return gcRteTurnNone;
    // prev_length is in metres: right after a map jump ends, a lone continuation within 16 m stays
    // silent.
    if (t.alone && prev_kind == gcRteTurnMapJumpEnd && prev_length < 16)
        return gcRteTurnNone;
    if (t.right_cnt || t.competing_cnt || t.left_cnt || t.overlap_cnt || ties || out_attr == 0)
        return h;
    return f.m ? gcRteTurnNone : h;
}
} // namespace

rte_mnv_switches_type rte_mnv_switches(const MDB_rte_cfg_type* cfg)
{
    rte_mnv_switches_type s{};
    // Without a configuration every switch is off, merging included, whereas a configuration with
    // no_route_compaction at 0 turns merging on.
    if (!cfg)
        return s;
    s.vehicle = cfg->vehicle;
    s.follow_road = cfg->mnv_opt_c;
    s.no_forced_straight = cfg->mnv_opt_d;
    s.kind7 = cfg->mnv_opt_e;
    s.map_maneuvers = cfg->mnv_opt_f;
    s.dialect = cfg->mnv_opt_g != 0 ? 1 : 0;
    s.natural_guidance = cfg->mnv_opt_h;
    s.elev_threshold = cfg->elev_change_min;
    s.lanes = cfg->mnv_opt_a;
    s.lanes_reduce = cfg->mnv_opt_b;
    s.keep_after_ramp = cfg->mnv_opt_i;
    s.toll_straight = cfg->mnv_opt_j;
    s.turn_time = cfg->mnv_opt_k;
    s.speed_limit = cfg->mnv_opt_l;
    s.class_speed = cfg->ped_flags[0];
    s.merge = cfg->no_route_compaction == 0 ? 1 : 0;
    s.u_turn = cfg->allow_u_turns;
    // Selector values other than 0 and 1 collapse to the second rush-hour class.
    s.rush_hour = cfg->rush_hour_sel == 0 ? 0 : cfg->rush_hour_sel == 1 ? 1 : 2;
    s.node_bits = cfg->node_id_shift;
    s.elevations = cfg->elevation_mode != 0 ? 1 : 0;
    s.elev_kind = cfg->node_elev_kind;
    s.basemap_radius = cfg->edge_search_radius;
    return s;
}

void rte_topology_init(rte_topology_type* topo, std::uint32_t node)
{
    *topo = {};
    topo->node = node;
    // All ones marks no competing branch, the value MnvClosestAttrs tests for. The minima below
    // start high so that branches can lower them; 128 is half a circle, the largest possible
    // deviation.
    topo->closest_node = topo->closest_link = 0xFFFFFFFFu;
    topo->min_class = 5;
    topo->min_dev = 128;
}

std::uint8_t rte_get_turn_maneuver(std::uint8_t angle)
{
    // The sectors mirror each other, kind k on the right matching 8 - k on the left: 20 gives 1,
    // and 236, which is 20 to the left, gives 7.
    if (angle <= 15 || angle >= 241)
        return 0;
    if (angle <= 31)
        return 1;
    if (angle <= 96)
        return 2;
    if (angle <= 127)
        return 3;
    if (angle == 128)
        return 4;
    if (angle <= 159)
        return 5;
    if (angle <= 224)
        return 6;
    return 7;
}

std::uint8_t rte_get_maneuver_type(const rte_mnv_switches_type* cfg, MDB_work_area_tag_type* map,
                                   std::uint8_t angle, std::uint8_t in_kind, std::uint8_t out_kind,
                                   std::uint32_t in_name, std::uint32_t out_name,
                                   std::uint8_t in_speed, std::uint8_t out_speed,
                                   std::uint8_t in_class, std::uint8_t out_class,
                                   std::uint8_t in_attr, std::uint8_t out_attr,
                                   const rte_topology_type* topo, std::uint8_t in_basemap,
                                   std::uint8_t prev_kind, std::uint32_t prev_length,
                                   std::uint8_t drive_left, std::uint8_t both_extra)
{
    if (!cfg || !topo)
        return gcRteTurnNone;
    const rte_topology_type& t = *topo;
    // A suppressing restriction silences the node whatever else holds.
    if (t.suppressed)
        return gcRteTurnNone;
    MnvFacts_t f{};
    f.angle = angle;
    f.h = rte_get_turn_maneuver(angle);
    f.same = in_name == out_name;
    f.valid_same = f.same && MnvValidName(in_name);
    f.side = t.out_is_straightest || t.out_left_of_straightest || t.out_right_of_straightest;
    // Widened to int so that a lower outgoing speed class gives a negative difference instead of
    // wrapping.
    f.g = std::abs(int{out_speed} - int{t.max_speed});
    f.k = angle <= 16;
    f.l4 = angle >= 240;
    f.l = f.k || f.l4;
    f.m = angle <= 32 || angle >= 224;
    f.n = MnvWithin(angle, 32, 224);
    f.o = MnvWithin(angle, 48, 208);
    std::uint8_t kind =
        MnvDecide(*cfg, map, f, in_kind, out_kind, in_speed, out_speed, in_class, out_class,
                  in_attr, out_attr, t, in_basemap, prev_kind, prev_length, drive_left, both_extra);
    // Final rules.
    if (cfg->follow_road && kind != gcRteTurnNone && kind != gcRteTurnUTurn &&
        kind != gcRteTurnFerryBoard && kind != gcRteTurnFerryLeave && t.branch_cnt == 1 &&
        !t.forced)
        kind = gcRteTurnNone;
    // A forced node must say something: angle 40 gives 2, angle 5 gives straight (8). This also
    // overrides a none from staying on a ferry or a ring.
    if (t.forced && kind == gcRteTurnNone && !cfg->no_forced_straight)
        kind = f.h != 0 ? f.h : gcRteTurnStraight;
    return kind;
}

std::uint8_t compare_elevations(std::int16_t a, std::int16_t b, const rte_mnv_switches_type* cfg)
{
    const bool unknown_a = a == gcRteElevUnknown, unknown_b = b == gcRteElevUnknown;
    if (unknown_a || unknown_b)
        return unknown_a != unknown_b ? 1 : 0;
    // A threshold of 0, also used without a configuration, makes any two known elevations count as
    // different, equal ones included.
    const int threshold = cfg ? cfg->elev_threshold : 0;
    return std::abs(int{b} - int{a}) >= threshold ? 1 : 0;
}
