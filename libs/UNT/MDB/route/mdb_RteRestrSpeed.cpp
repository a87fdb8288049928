/*
 * Turns restriction records into speeds and zone marks for a link. Speeds are compared as a
 * category and sub limit pair where the lower pair wins, and {7, 7} is the starting value that
 * real speeds replace. RTE_find_speed_restr goes through link, block and NOD records in that
 * order, and a level that settles the administrative speed or the zone keeps later levels from
 * changing it. RTE_check_goal_restrictions does similar work for both ends of a goal and stores
 * the outcome in the goal's flags. rte_fuel_get_turn_traversal_costs lowers both links to their
 * restricted speeds before it prices the turn.
 */
#include "UNT/MDB/route/mdb_RteRestrSpeed.h"

#include "UNT/MDB/core/mdb_FlatDistance.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteDtm.h"
#include "UNT/MDB/graph/mdb_RteNod.h"
#include "UNT/MDB/graph/mdb_RteUtil.h"
#include "UNT/MDB/route/mdb_RteCost.h"
#include "UNT/MDB/route/mdb_RteNodeAccess.h"
#include "UNT/MDB/route/mdb_RteRestrApply.h"
#include "UNT/MDB/search/mdb_NrstNodes.h"

#include <algorithm>

namespace
{
// A zero speed is not converted but gets the pair {7, 6}. That is just below the {7, 7} start, so
// such a record still replaces the start value, while any lower category beats it.
void RestrSpeedPair(std::uint16_t speed, std::uint8_t mph, RTE_restr_speed_type* out)
{
    out->unit_mph = mph;
    if (speed == 0)
    {
        out->category = 7;
        out->sub_limit = 6;
        return;
    }
    rte_convert_speed_to_spd_cat_lmt(speed, mph != 0, &out->category, &out->sub_limit);
}
} // namespace

// Category decides first, sub limit only on a tie: (3, 5) is lower than (4, 0). Equal pairs are
// not lower, so the first of several equal records is kept. The unit takes no part.
bool rte_restr_speed_lower(std::uint8_t cat_a, std::uint8_t sub_a, std::uint8_t cat_b,
                           std::uint8_t sub_b)
{
    return cat_a < cat_b || (cat_a == cat_b && sub_a < sub_b);
}

// Returns 1 when the record gives a speed and 0 when it does not apply; on 0 the caller's speed is
// left untouched.
int cnvrt_speed(const MDB_rte_restriction_type* x, const MDB_rte_cfg_type* cfg,
                MDB_rte_nod_wa_type* nod_wa, RTE_restr_speed_type* speed, std::uint8_t force)
{
    if (!rte_restr_access_holds(cfg, nod_wa->nod.ext_value26, x->access))
        return 0;
    if (x->kind == 8)
    {
        // Sub-codes 0 and 8 always count. Sub-codes 1, 4 and 5 count only with force or a modifier
        // list, and the rest give no speed.
        const std::uint32_t n = x->sub & 0xF;
        if (n != 0 && n != 8 && !((n == 1 || n == 4 || n == 5) && (force || x->dtm_pos != 0)))
            return 0;
        // Bits 4 to 8 hold the speed in steps of 5 and bit 9 the unit. A sub of 0x2A0 gives 10 * 5
        // = 50 with the mph bit set and sub-code 0.
        RestrSpeedPair(static_cast<std::uint16_t>((x->sub >> 4 & 0x1F) * 5),
                       static_cast<std::uint8_t>(x->sub >> 9 & 1), speed);
        return 1;
    }
    if (x->kind == 17 && cfg->truck && (x->sub & 0xF0) == 0x90)
    {
        MDB_rte_transport_type t{};
        // A value of zero or one that does not fit 16 bits is refused, because the cast below
        // would cut it to a wrong speed. Read failures also count as no speed here.
        if (MDB_rte_get_transport_info(nod_wa->nod.nod_file, x, &t) != MDB_STATUS_SUCCESS ||
            t.value == 0 || t.value > 0xFFFF)
            return 0;
        RestrSpeedPair(static_cast<std::uint16_t>(t.value), t.metric == 0 ? 1 : 0, speed);
        return 1;
    }
    return 0;
}

// Gives a kind 19 record's speed in the unit the caller wants, so that it can be compared with the
// best one so far. fetch_admin_speed stores the winner afterwards.
int cnvrt_admin_speed(const MDB_rte_restriction_type* x, const MDB_rte_cfg_type* cfg,
                      const MDB_rte_nod_wa_type* nod_wa, RTE_restr_speed_type* speed,
                      std::uint8_t wanted_mph)
{
    if (x->kind != 19 || !rte_restr_access_holds(cfg, nod_wa->nod.ext_value26, x->access))
        return 0;
    const std::uint32_t q = x->speed_code & 0x1F;
    speed->unit_mph = wanted_mph;
    // No speed in the code gives {7, 7}, which is not lower than the start value, yet returns 1.
    // The record thus counts as found without lowering anything.
    if (q == 0)
    {
        speed->category = 7;
        speed->sub_limit = 7;
        return 1;
    }
    // 100 km/h becomes 62 mph and 60 mph becomes 96 km/h, both rounded down. The first product
    // needs 64 bits, since v can reach 155; the mask in the second loses nothing, as 155 mph gives
    // 249.
    std::uint32_t v = q * 5;
    const bool in_mph = (x->speed_code >> 5 & 1) != 0;
    if (wanted_mph && !in_mph)
        v = static_cast<std::uint32_t>(std::uint64_t{v} * 166794847 >> 28);
    else if (!wanted_mph && in_mph)
        v = (v * 1648 / 1024) & 0xFF;
    rte_convert_speed_to_spd_cat_lmt(static_cast<std::uint16_t>(v), wanted_mph != 0,
                                     &speed->category, &speed->sub_limit);
    return 1;
}

// Keeps the record's own unit, and callers then use that unit to compare the next record. Starting
// in km/h, a 30 mph record is compared as 48 and stored as 30 mph; a following 40 km/h record is
// then compared as 24 mph.
void fetch_admin_speed(const MDB_rte_restriction_type* x, RTE_restr_speed_type* speed)
{
    RestrSpeedPair(static_cast<std::uint16_t>((x->speed_code & 0x1F) * 5),
                   static_cast<std::uint8_t>(x->speed_code >> 5 & 1), speed);
}

namespace
{
constexpr std::uint32_t kRestrSpeedAdjs = 30;

// Accepts two-node records on this link that run from the node to the adjacency, or the other way
// if they hold in both directions. The far end is compared by principal_node, not by node_id.
bool RestrSpeedOnLink(const MDB_rte_restriction_type* r, std::uint32_t node,
                      const MDB_adj_node_info_type* a)
{
    if (r->node_count != 2 || r->links[0] != a->link_ref)
        return false;
    return (r->nodes[0] == node && r->nodes[1] == a->principal_node) ||
           (r->both_directions && r->nodes[0] == a->principal_node && r->nodes[1] == node);
}

// One level's records for one adjacency (level 1 block, 2 NOD).
int RestrSpeedLevel(MDB_rte_nod_wa_type* nod_wa, const RTE_restr_search_type* w,
                    const MDB_rte_cfg_type* cfg, const MDB_rte_node_info_type* node_info,
                    const MDB_rte_node_block_type* block, std::uint8_t windowed,
                    const MDB_adj_node_info_type* a, RTE_restr_speed_type* admin,
                    std::uint8_t* admin_found, std::uint8_t* zone, int level)
{
    // An administrative speed or zone settled by an earlier level is not looked for again, so the
    // nearer level wins. When both are settled no record is read.
    const bool want_admin = *admin_found != 1, want_zone = *zone == 0;
    if (!want_admin && !want_zone)
        return MDB_STATUS_SUCCESS;
    const scposn_type position{node_info->lat, node_info->lon};
    bool found = false;
    // The zone is gathered in a local and published only after the whole level was read, so an
    // error leaves the caller's zone as it was.
    std::uint8_t level_zone = *zone;
    MDB_rte_hl_restr_iter_type cursor{};
    MDB_rte_restriction_type r{};
    int status = level == 1 ? MDB_rte_get_first_block_level_restr(nod_wa, block, &cursor, &r)
                            : MDB_rte_get_first_nod_level_restr(nod_wa, block, &cursor, &r);
    for (; status == MDB_STATUS_SUCCESS;
         status = level == 1 ? MDB_rte_get_next_block_level_restr(nod_wa, &cursor, &r)
                             : MDB_rte_get_next_nod_level_restr(nod_wa, &cursor, &r))
    {
        if (!((r.kind == 19 && want_admin) || (r.kind == 28 && want_zone)))
            continue;
        // Without a configuration no record is filtered or checked for its time. Zone records then
        // all count, while administrative speeds are ignored because their conversion needs the
        // configuration.
        if (cfg != nullptr)
        {
            if (rte_adj_disqualifies_restriction(&nod_wa->nod, cfg, &r, a))
                continue;
            bool holds = false;
            if ((status = rte_restr_in_force(w, cfg, nod_wa, &r, &position, windowed, &holds)) !=
                MDB_STATUS_SUCCESS)
                return status;
            if (!holds)
                continue;
        }
        if (r.kind == 28)
        {
            // A NOD record always gives zone 1; a block record gives 1 if bit 4 of its sub is set
            // and 2 if not. The last record of the level decides.
            level_zone = level == 2 || (r.sub >> 4 & 1) ? 1 : 2;
            continue;
        }
        RTE_restr_speed_type s{};
        // The comparison runs in the unit of the best speed so far, which may change each time a
        // record wins.
        if (cfg != nullptr && cnvrt_admin_speed(&r, cfg, nod_wa, &s, admin->unit_mph))
        {
            found = true;
            if (rte_restr_speed_lower(s.category, s.sub_limit, admin->category, admin->sub_limit))
                fetch_admin_speed(&r, admin);
        }
    }
    // MDB_STATUS_NOTHING is the normal end of the records; any other status is a failed read and
    // leaves before the results are published.
    if (status != MDB_STATUS_NOTHING)
        return status;
    // Set even if no record lowered the speed, so one applicable record here is enough to shut out
    // the next level.
    if (found)
        *admin_found = 1;
    *zone = level_zone;
    return MDB_STATUS_SUCCESS;
}

// Works on a copy of the administrative speed and writes it back only on success, because
// RestrSpeedLevel changes the speed while it is still reading.
int RestrSpeedLevelOut(MDB_rte_nod_wa_type* nod_wa, const RTE_restr_search_type* w,
                       const MDB_rte_cfg_type* cfg, const MDB_rte_node_info_type* node_info,
                       const MDB_rte_node_block_type* block, std::uint8_t windowed,
                       const MDB_adj_node_info_type* a, std::uint8_t* admin_cat,
                       std::uint8_t* admin_sub, std::uint8_t* admin_unit, std::uint8_t* admin_found,
                       std::uint8_t* zone, int level)
{
    RTE_restr_speed_type admin{*admin_cat, *admin_sub, *admin_unit};
    const int status = RestrSpeedLevel(nod_wa, w, cfg, node_info, block, windowed, a, &admin,
                                       admin_found, zone, level);
    if (status == MDB_STATUS_SUCCESS)
    {
        *admin_cat = admin.category;
        *admin_sub = admin.sub_limit;
        *admin_unit = admin.unit_mph;
    }
    return status;
}
} // namespace

// Moves a kind 8 speed of sub-code 0 half way up to the road's own category, if the road is at
// least category 4 and the record is below it. Other records stay as they are.
void rte_restr_kind8_raise(const MDB_rte_restriction_type* r, std::uint8_t road,
                           RTE_restr_speed_type* s)
{
    if (r->kind != 8 || (r->sub & 0xF) != 0 || road < 4 || s->category >= road)
        return;
    // The mean is rounded down. Category 3 on road category 6 becomes 4, and a sub limit of 5
    // becomes 2. Category 5 on road 6 stays 5, and then the sub limit is kept too; a sub limit of
    // 7 is never halved.
    const std::uint8_t raised = static_cast<std::uint8_t>((s->category + road) / 2);
    if (raised > s->category && s->sub_limit != 7)
        s->sub_limit = static_cast<std::uint8_t>(s->sub_limit / 2);
    s->category = raised;
}

// Category goes to bits 0 to 2, sub limit to bits 3 to 5 and the mph flag to bit 6: {4, 2, mph}
// gives 0x54. Bit 7 of the old value is kept, so the target byte must be initialised.
void rte_restr_pack_speed(const RTE_restr_speed_type* s, std::uint8_t* out)
{
    *out = static_cast<std::uint8_t>((*out & 0x80) | (s->category & 7) | (s->sub_limit & 7) << 3 |
                                     (s->unit_mph ? 0x40 : 0));
}

// Tracks three speeds at once: applied is what the adjacency is set to, reported is the lowest
// sub-code 0 speed before raising, and admin is the administrative one. The adjacency is changed
// during the walk, so an error later on can leave it already lowered.
int RTE_find_speed_restr(MDB_rte_nod_wa_type* nod_wa, const RTE_restr_search_type* w,
                         const MDB_rte_cfg_type* cfg, const MDB_rte_node_info_type* node_info,
                         const MDB_rte_node_block_type* block, std::uint32_t list_pos,
                         std::uint8_t windowed, std::uint8_t allow_raise, std::uint8_t apply_admin,
                         MDB_adj_node_info_type* a, std::uint8_t* speed_out,
                         std::uint8_t* admin_out)
{
    RTE_restr_speed_type applied{7, 7, 0}, reported{7, 7, 0}, admin{7, 7, 0};
    std::uint8_t admin_found = 0, zone = 0;
    // Taken once before the loop, so that all records are raised against the same road category
    // even after one of them has changed the adjacency.
    const std::uint8_t road = static_cast<std::uint8_t>(a->adj_flags >> 14 & 7);
    const scposn_type position{node_info->lat, node_info->lon};
    // Preset to the end-of-list status, so a node without link records passes the check after the
    // loop and goes on to the block and NOD levels.
    int status = MDB_STATUS_NOTHING;
    if ((node_info->node_flags >> 4 & 1) && list_pos != 0)
    {
        MDB_rte_link_restr_iter_type cursor{};
        MDB_rte_restriction_type r{};
        _MDB_rte_adj_link_cache_type* cache = w && w->access ? w->access->cache : nullptr;
        status = MDB_rte_get_first_link_level_restr(nod_wa, list_pos, block, &cursor, &r, cache,
                                                    gcMdbRestrAllKinds);
        for (; status == MDB_STATUS_SUCCESS;
             status = MDB_rte_get_next_link_level_restr(nod_wa, &cursor, &r, gcMdbRestrAllKinds))
        {
            if (!(r.kind == 8 || r.kind == 19 || (r.kind == 17 && (r.sub & 0xF0) == 0x90)) ||
                !RestrSpeedOnLink(&r, node_info->node_id, a) ||
                rte_ignore_restriction(cfg, &r, nullptr, a, &nod_wa->nod,
                                       w ? &w->dest_posn : nullptr))
                continue;
            bool holds = false;
            if ((status = rte_restr_in_force(w, cfg, nod_wa, &r, &position, windowed, &holds)) !=
                MDB_STATUS_SUCCESS)
                return status;
            if (!holds)
                continue;
            RTE_restr_speed_type s{};
            if (cnvrt_speed(&r, cfg, nod_wa, &s, 0))
            {
                // A kind 17 speed is treated like sub-code 8: it applies to the adjacency without
                // allow_raise and never enters the reported speed.
                const std::uint32_t n = r.kind == 8 ? r.sub & 0xF : 8;
                RTE_restr_speed_type raised = s;
                rte_restr_kind8_raise(&r, road, &raised);
                // allow_raise decides whether sub-code 0 speeds may change the adjacency.
                // MDB_get_speed_lmt_info passes 0 and just gets them reported; the turn costs pass
                // 1 and have them applied.
                if (rte_restr_speed_lower(raised.category, raised.sub_limit, applied.category,
                                          applied.sub_limit) &&
                    (n != 0 || allow_raise))
                {
                    rte_restr_set_adj_speed(a, raised.category, raised.sub_limit, raised.unit_mph);
                    applied = raised;
                }
                if (n == 0 && rte_restr_speed_lower(s.category, s.sub_limit, reported.category,
                                                    reported.sub_limit))
                    reported = s;
            }
            // The variable can be reused because the two conversions accept different kinds, so at
            // most one of them fills it for a given record.
            if (cnvrt_admin_speed(&r, cfg, nod_wa, &s, admin.unit_mph))
            {
                admin_found = 1;
                if (rte_restr_speed_lower(s.category, s.sub_limit, admin.category, admin.sub_limit))
                    fetch_admin_speed(&r, &admin);
            }
        }
    }
    if (status != MDB_STATUS_NOTHING)
        return status;
    // Block-level records are read only when mdb_rte_is_frmt2 holds; the NOD level below is read
    // in either case.
    if (mdb_rte_is_frmt2(&nod_wa->nod) &&
        (status = RestrSpeedLevel(nod_wa, w, cfg, node_info, block, windowed, a, &admin,
                                  &admin_found, &zone, 1)) != MDB_STATUS_SUCCESS)
        return status;
    if ((status = RestrSpeedLevel(nod_wa, w, cfg, node_info, block, windowed, a, &admin,
                                  &admin_found, &zone, 2)) != MDB_STATUS_SUCCESS)
        return status;
    if (speed_out)
        rte_restr_pack_speed(&reported, speed_out);
    if (admin_out)
        rte_restr_pack_speed(&admin, admin_out);
    // A sub limit of 7 covers the untouched start value, which must not be applied. The comparison
    // uses the adjacency's present speed, which link records may have lowered already, so this
    // step can only lower it further.
    if (apply_admin && admin.sub_limit != 7 &&
        rte_restr_speed_lower(admin.category, admin.sub_limit,
                              static_cast<std::uint8_t>(a->adj_flags >> 14 & 7), a->link_attr & 7))
        rte_restr_set_adj_speed(a, admin.category, admin.sub_limit, admin.unit_mph);
    return MDB_STATUS_SUCCESS;
}

// Does nothing and reports success when the format test fails, leaving all results as the caller
// set them. The zone and found arguments are inputs too: a non-zero zone or a found of 1 switches
// that part of the search off.
int RTE_find_block_restr(MDB_rte_nod_wa_type* nod_wa, const RTE_restr_search_type* w,
                         const MDB_rte_cfg_type* cfg, const MDB_rte_node_info_type* node_info,
                         const MDB_rte_node_block_type* block, std::uint8_t windowed,
                         const MDB_adj_node_info_type* a, std::uint8_t* admin_cat,
                         std::uint8_t* admin_sub, std::uint8_t* admin_unit,
                         std::uint8_t* admin_found, std::uint8_t* zone)
{
    if (!mdb_rte_is_frmt2(&nod_wa->nod))
        return MDB_STATUS_SUCCESS;
    return RestrSpeedLevelOut(nod_wa, w, cfg, node_info, block, windowed, a, admin_cat, admin_sub,
                              admin_unit, admin_found, zone, 1);
}

// Unlike the block variant this has no format test. It is meant to run after it, with the same
// zone and found values, so that block results take precedence.
int RTE_find_nod_restr(MDB_rte_nod_wa_type* nod_wa, const RTE_restr_search_type* w,
                       const MDB_rte_cfg_type* cfg, const MDB_rte_node_info_type* node_info,
                       const MDB_rte_node_block_type* block, std::uint8_t windowed,
                       const MDB_adj_node_info_type* a, std::uint8_t* admin_cat,
                       std::uint8_t* admin_sub, std::uint8_t* admin_unit, std::uint8_t* admin_found,
                       std::uint8_t* zone)
{
    return RestrSpeedLevelOut(nod_wa, w, cfg, node_info, block, windowed, a, admin_cat, admin_sub,
                              admin_unit, admin_found, zone, 2);
}

int rte_find_block_level_env_zone_restr(const RTE_restr_search_type* w, const MDB_rte_cfg_type* cfg,
                                        MDB_rte_nod_wa_type* nod_wa,
                                        const MDB_rte_node_info_type* node_info,
                                        const MDB_rte_node_block_type* block,
                                        const MDB_adj_node_info_type* a, std::uint8_t* zone)
{
    // found starts at 1 to switch the administrative search off, so only the zone is looked for
    // and the three speed values are mere placeholders. The caller's zone must be 0, or no record
    // is read.
    std::uint8_t cat = 7, sub = 7, unit = 0, found = 1;
    return RTE_find_block_restr(nod_wa, w, cfg, node_info, block, 1, a, &cat, &sub, &unit, &found,
                                zone);
}

int rte_find_nod_level_env_zone_restr(const RTE_restr_search_type* w, const MDB_rte_cfg_type* cfg,
                                      MDB_rte_nod_wa_type* nod_wa,
                                      const MDB_rte_node_info_type* node_info,
                                      const MDB_rte_node_block_type* block,
                                      const MDB_adj_node_info_type* a, std::uint8_t* zone)
{
    std::uint8_t cat = 7, sub = 7, unit = 0, found = 1;
    return RTE_find_nod_restr(nod_wa, w, cfg, node_info, block, 1, a, &cat, &sub, &unit, &found,
                              zone);
}

// Gives 0 for no zone, else 1 or 2, from the first level that has one: link, then block, then NOD.
// The search may be null. On an error after the adjacencies were read the result is 0.
int rte_find_env_zone_restr(const RTE_restr_search_type* w, MDB_rte_nod_wa_type* nod_wa,
                            const MDB_rte_cfg_type* cfg, std::uint32_t node,
                            std::uint32_t other_node, std::uint32_t link,
                            const std::uint8_t* direction, std::uint8_t* zone_out)
{
    const RTE_node_access_type* access = w ? w->access : nullptr;
    MDB_adj_node_info_type adjs[kRestrSpeedAdjs];
    RTE_node_adjs_type at{};
    int status =
        RTE_get_node_with_adjs(access, nod_wa, node, adjs, kRestrSpeedAdjs, nullptr, nullptr, &at);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // A node without adjacencies is bad data, whereas a link that is not among them simply has no
    // zone.
    if (at.count == 0)
        return MDB_STATUS_FAILURE;
    *zone_out = 0;
    std::uint32_t k = 0;
    // With a direction the adjacency is found by link and direction alone and other_node is not
    // looked at. Without one, both the link and the far node must match. Either way, k equal to
    // the count means not found.
    if (direction)
        k = RTE_find_adj_along_link(adjs, at.count, link, *direction);
    else
        while (k < at.count && (adjs[k].link_ref != link || adjs[k].node_id != other_node))
            ++k;
    if (k == at.count)
        return MDB_STATUS_SUCCESS;
    const MDB_adj_node_info_type* a = &adjs[k];
    const MDB_rte_node_info_type& info = at.node;
    const MDB_rte_node_block_type& block = at.block;
    const std::uint32_t list_pos = at.list_end;
    // Taken from the adjacency found, because other_node need not name the far end when a
    // direction was given.
    const std::uint32_t other = a->node_id;
    std::uint8_t zone = 0;
    if (info.node_flags >> 4 & 1)
    {
        MDB_rte_link_restr_iter_type cursor{};
        MDB_rte_restriction_type r{};
        _MDB_rte_adj_link_cache_type* cache = access ? access->cache : nullptr;
        status = MDB_rte_get_first_link_level_restr(nod_wa, list_pos, &block, &cursor, &r, cache,
                                                    gcMdbRestrAllKinds);
        // Kind 28 records count for either direction of the link, without a look at the
        // configuration or the modifier list. If several match, the last one decides.
        for (; status == MDB_STATUS_SUCCESS;
             status = MDB_rte_get_next_link_level_restr(nod_wa, &cursor, &r, gcMdbRestrAllKinds))
            if (r.kind == 28 && r.node_count == 2 && r.links[0] == link &&
                ((r.nodes[0] == node && r.nodes[1] == other) ||
                 (r.nodes[0] == other && r.nodes[1] == node)))
                zone = (r.sub >> 4 & 1) ? 1 : 2;
        if (status != MDB_STATUS_NOTHING)
            return status;
    }
    // The wider levels are asked only while no zone is known, the block before the NOD.
    if (zone == 0 && (status = rte_find_block_level_env_zone_restr(w, cfg, nod_wa, &info, &block, a,
                                                                   &zone)) != MDB_STATUS_SUCCESS)
        return status;
    if (zone == 0 && (status = rte_find_nod_level_env_zone_restr(w, cfg, nod_wa, &info, &block, a,
                                                                 &zone)) != MDB_STATUS_SUCCESS)
        return status;
    *zone_out = zone;
    return MDB_STATUS_SUCCESS;
}

int RTE_find_env_zone_restr(MDB_rte_nod_wa_type* nod_wa, const MDB_rte_cfg_type* cfg,
                            std::uint32_t node, std::uint32_t other_node, std::uint32_t link,
                            std::uint8_t* zone_out)
{
    return rte_find_env_zone_restr(nullptr, nod_wa, cfg, node, other_node, link, nullptr, zone_out);
}

// Tells the sub-code, speed and unit of one kind 8 record if it applies to the adjacency now, and
// MDB_STATUS_NOTHING if it does not. The speed is zeroed at the start, while the type and unit are
// written only on success.
int RTE_get_speed_restr_typ_lmt_ex(MDB_rte_nod_wa_type* nod_wa,
                                   const MDB_rte_node_info_type* node_info,
                                   const MDB_rte_restriction_type* r,
                                   const MDB_adj_node_info_type* a, const MDB_rte_cfg_type* cfg,
                                   std::uint8_t* type_out, std::uint8_t* speed_out,
                                   std::uint8_t* unit_out, std::uint8_t force,
                                   std::uint8_t* timed_out)
{
    // With force, records without a modifier list are answered as well. Only timed_out tells them
    // from timed ones, so it is required then.
    if (!type_out || !speed_out || !unit_out || (force && !timed_out))
        return MDB_STATUS_FAILURE;
    *speed_out = 0;
    if (timed_out)
        *timed_out = 0;
    if (r->kind != 8 || !RestrSpeedOnLink(r, node_info->node_id, a) ||
        rte_ignore_restriction(cfg, r, nullptr, a, &nod_wa->nod, nullptr))
        return MDB_STATUS_NOTHING;
    bool timed = false;
    if (r->dtm_pos == 0)
    {
        if (!force)
            return MDB_STATUS_NOTHING;
    }
    else
    {
        std::uint8_t holds = 0;
        const scposn_type position{node_info->lat, node_info->lon};
        // A missing date and a failed check of the modifier list both mean that the record does
        // not apply; the reader's status is not passed on here.
        if (cfg->date == nullptr ||
            rte_restriction_check_date_time_mods(
                nullptr, &nod_wa->nod, cfg->date, cfg->time, cfg->sunrise, cfg->sunset, &position,
                static_cast<std::uint32_t>(r->dtm_pos), 1, &holds) != MDB_STATUS_SUCCESS ||
            !holds)
            return MDB_STATUS_NOTHING;
        timed = true;
    }
    RTE_restr_speed_type s{};
    std::uint8_t speed = 0;
    if (!cnvrt_speed(r, cfg, nod_wa, &s, force))
        return MDB_STATUS_NOTHING;
    // Uses the same raise as RTE_find_speed_restr, so the speed given for a sub-code 0 record is
    // the one after raising and not the figure in the record.
    rte_restr_kind8_raise(r, static_cast<std::uint8_t>(a->adj_flags >> 14 & 7), &s);
    if (MDB_get_speed_lmt(s.category, s.sub_limit, s.unit_mph, &speed) != 0)
        return MDB_STATUS_NOTHING;
    *type_out = static_cast<std::uint8_t>(r->sub & 0xF);
    *speed_out = speed;
    *unit_out = s.unit_mph;
    if (timed_out)
        *timed_out = timed ? 1 : 0;
    return MDB_STATUS_SUCCESS;
}

// Without force only records with a modifier list can succeed, so no separate flag for timed
// records is needed.
int RTE_get_speed_restr_typ_lmt(MDB_rte_nod_wa_type* nod_wa,
                                const MDB_rte_node_info_type* node_info,
                                const MDB_rte_restriction_type* r, const MDB_adj_node_info_type* a,
                                const MDB_rte_cfg_type* cfg, std::uint8_t* type_out,
                                std::uint8_t* speed_out, std::uint8_t* unit_out)
{
    return RTE_get_speed_restr_typ_lmt_ex(nod_wa, node_info, r, a, cfg, type_out, speed_out,
                                          unit_out, 0, nullptr);
}

namespace
{
// The running state of one goal check.
struct RestrGoalState_t
{
    // Starts as bit 0 of the goal's flags and is replaced by kind 3 records. 0 leaves both ends
    // usable; 1 and 2 each take one end away, depending on the search direction.
    std::uint32_t d;
    RTE_restr_speed_type best[2];
    std::uint8_t zone;
    // These three live for the whole goal check, across both ends and all their records, so an
    // earlier record affects how a later modifier list is judged.
    bool windowed_used;
    bool has_instant;
    int last_instant;
};

// The modifier list of a goal record: windowed the first time the conditions allow it, at the
// departure instant after that.
int RestrGoalInForce(MDB_rte_nod_wa_type* nod_wa, const MDB_rte_goal_type* goal,
                     const MDB_rte_start_info_type* start, const MDB_rte_restriction_type* r,
                     RestrGoalState_t* st, bool* holds)
{
    const MDB_rte_cfg_type* cfg = start->cfg;
    *holds = true;
    if (r->dtm_pos == 0 || cfg->time_windows_off != 0)
        return MDB_STATUS_SUCCESS;
    *holds = false;
    if (cfg->date == nullptr)
        return MDB_STATUS_SUCCESS;
    // A time window can be formed only in a forward search that has both a departure time and a
    // reference position to measure the distance from.
    const bool may_window = !start->reverse && cfg->time != nullptr && start->ref_posn != nullptr;
    std::uint32_t minutes = 0;
    if (may_window)
    {
        // Estimates the travel time from the straight distance. With heur_speed 20, p is 51, and
        // 30000 metres give 1494 seconds, plus 31 for rounding, divided by 60: 25 minutes. A
        // heur_speed of 0 gives 0 minutes and avoids the division.
        const std::uint64_t metres =
            rte_units_to_metres(MDB_flat_dist(&goal->posn, start->ref_posn));
        const std::uint64_t p = cfg->heur_speed ? 10240u / cfg->heur_speed / 10 : 0;
        minutes = static_cast<std::uint32_t>((((metres * p) >> 10) + 31) / 60);
    }
    // The answer holds two 2-bit halves. 15 is the state before the first batch, and if no batch
    // is judged it counts as not holding.
    int answer = 15;
    const int status = mdb_for_each_dtm_batch(
        nod_wa->nod.nod_file, static_cast<std::uint32_t>(r->dtm_pos), 0, gcMdbDtmBatch,
        [&](const MDB_dtm_type* batch, std::uint32_t count)
        {
            // The flag is set with the first batch judged, so later batches of the same list
            // already use the departure instant, as do all later records.
            if (may_window && !st->windowed_used)
            {
                st->windowed_used = true;
                answer = windowed_is_time_restricted(cfg->date, cfg->time, cfg->sunrise,
                                                     cfg->sunset, minutes, batch, count,
                                                     st->has_instant ? st->last_instant : 0);
            }
            else
            {
                // Multiplying by 5 copies a 2-bit result into both halves: 1 becomes 5 and 2
                // becomes 10. The low half of the previous answer is handed in, so the batches of
                // one list are judged as a chain.
                answer = 5 * mdb_is_time_in_dtm_range(cfg->date, cfg->time, cfg->time, cfg->sunrise,
                                                      cfg->sunset, batch, count, answer & 3);
                st->has_instant = true;
                st->last_instant = answer;
            }
            return answer != 10;
        });
    // After a complete walk the record holds if either half is 1. An answer of 5 holds in both
    // halves; 10 and 15 hold in neither.
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *holds = (answer & 3) == 1 || (answer & 12) == 4;
    return MDB_STATUS_SUCCESS;
}

// The speed of a holding record towards one end (0 node1, 1 node2).
void RestrGoalSpeed(const MDB_rte_restriction_type* r, RTE_restr_speed_type s, int side,
                    MDB_rte_goal_type* goal, RestrGoalState_t* st)
{
    // The goal's flags keep a 7-bit speed for node1 from bit 12 and for node2 from bit 19, laid
    // out as in rte_restr_pack_speed. The low three bits are the category used for raising. The
    // speed is passed by value, so raising it for one end does not affect the other.
    const std::uint32_t shift = side == 0 ? 12 : 19;
    rte_restr_kind8_raise(r, static_cast<std::uint8_t>(goal->flags >> shift & 7), &s);
    RTE_restr_speed_type& best = st->best[side];
    // Compared with the best record so far, not with the speed already in the goal, so the first
    // record below {7, 7} replaces the goal's own speed.
    if (!rte_restr_speed_lower(s.category, s.sub_limit, best.category, best.sub_limit))
        return;
    const std::uint32_t bits =
        (s.category & 7u) | (s.sub_limit & 7u) << 3 | (s.unit_mph ? 1u : 0u) << 6;
    goal->flags = (goal->flags & ~(0x7Fu << shift)) | bits << shift;
    best = s;
}
} // namespace

// Reads both ends of the goal's segment and applies the records on it to the goal's flags: speeds,
// zone, direction and usable ends. Flags are changed as records are read, so on an error the goal
// may be partly updated. With no configuration the link records are skipped.
int RTE_check_goal_restrictions(MDB_rte_nod_wa_type* nod_wa, MDB_rte_goal_type* goal,
                                const MDB_rte_start_info_type* start)
{
    if (nod_wa == nullptr || goal == nullptr || start == nullptr)
        return MDB_STATUS_FAILURE;
    const MDB_rte_cfg_type* cfg = start->cfg;
    RestrGoalState_t st{goal->flags & 1, {{7, 7, 0}, {7, 7, 0}}, 0, false, false, 0};
    bool at[2] = {false, false};
    MDB_rte_node_info_type info{};
    MDB_rte_node_block_type block{};
    MDB_adj_node_info_type adjs[kRestrSpeedAdjs];
    std::uint32_t count = 0;
    bool read = false;
    for (int i = 0; i < 2; ++i)
    {
        const std::uint32_t x = i == 0 ? goal->node1 : goal->node2;
        const std::uint32_t y = i == 0 ? goal->node2 : goal->node1;
        if (x == RTE_NO_NODE)
            continue;
        // Cleared for each end so nothing of the first node carries over. Both are declared
        // outside the loop because the zone search after it uses the node read last.
        info = {};
        block = {};
        info.node_id = x;
        std::uint32_t list_pos = 0;
        int status = RTE_get_node_info(nod_wa, &block, &info, nullptr);
        if (status == MDB_STATUS_SUCCESS)
            status = RTE_get_node_adj_list(nod_wa, nullptr, &info, &block, 0, adjs, kRestrSpeedAdjs,
                                           &count, &list_pos, y == RTE_NO_NODE ? nullptr : &y,
                                           nullptr, 1);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        read = true;
        // Remembers that the goal lies exactly on this node. Such an end stays usable later even
        // if the link's direction would rule it out.
        if (info.lat == goal->posn.lat && info.lon == goal->posn.lon)
            at[i] = true;
        if (cfg == nullptr || !(info.node_flags >> 4 & 1))
            continue;
        const MDB_adj_node_info_type* last = count > 0 ? &adjs[count - 1] : nullptr;
        MDB_rte_link_restr_iter_type cursor{};
        MDB_rte_restriction_type r{};
        status = MDB_rte_get_first_link_level_restr(nod_wa, list_pos, &block, &cursor, &r, nullptr,
                                                    gcMdbRestrAllKinds);
        for (; status == MDB_STATUS_SUCCESS;
             status = MDB_rte_get_next_link_level_restr(nod_wa, &cursor, &r, gcMdbRestrAllKinds))
        {
            // Records for both directions of the segment pass here; which end they concern is
            // sorted out further down.
            if (r.node_count != 2 || !((r.nodes[0] == goal->node1 && r.nodes[1] == goal->node2) ||
                                       (r.nodes[0] == goal->node2 && r.nodes[1] == goal->node1)))
                continue;
            MDB_rte_transport_type transport{};
            bool has_transport = false;
            if (cfg->truck && r.kind == 17)
            {
                status = MDB_rte_get_transport_info(nod_wa->nod.nod_file, &r, &transport);
                if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_NOTHING)
                    return status;
                has_transport = status == MDB_STATUS_SUCCESS;
            }
            if (rte_ignore_restriction(cfg, &r, has_transport ? &transport : nullptr, last,
                                       &nod_wa->nod, &goal->ref_posn))
                continue;
            bool holds = false;
            if ((status = RestrGoalInForce(nod_wa, goal, start, &r, &st, &holds)) !=
                MDB_STATUS_SUCCESS)
                return status;
            if (!holds)
                continue;
            // Bit 30 is rewritten by each record that holds, so it ends up with the direction flag
            // of the last one.
            goal->flags = (goal->flags & ~(1u << 30)) | std::uint32_t{r.both_directions} << 30;
            if (r.kind == 3 && (r.dtm_pos == 0 || cfg->time_windows_off == 0))
            {
                const bool first_is_1 = r.nodes[0] == goal->node1;
                // Sub 0 follows the record's node order and sub 1 is the opposite; sub 2 clears
                // the direction and other values leave it. A record from node2 to node1 with sub 0
                // gives 2.
                st.d = r.sub == 0   ? (first_is_1 ? 1 : 2)
                       : r.sub == 1 ? (first_is_1 ? 2 : 1)
                       : r.sub == 2 ? 0
                                    : st.d;
            }
            RTE_restr_speed_type s{};
            if (cnvrt_speed(&r, cfg, nod_wa, &s, 0))
            {
                // The speed belongs to the end the record runs towards, which is its second node;
                // a record for both directions sets both ends.
                if (r.both_directions || r.nodes[1] == goal->node1)
                    RestrGoalSpeed(&r, s, 0, goal, &st);
                if (r.both_directions || r.nodes[1] == goal->node2)
                    RestrGoalSpeed(&r, s, 1, goal, &st);
            }
            else if (r.kind == 28)
                st.zone = (r.sub >> 4 & 1) ? 1 : 2;
        }
        if (status != MDB_STATUS_NOTHING)
            return status;
    }
    // Only if the link records gave no zone are the block and then the NOD asked, with the first
    // adjacency of the node read last. found is 1 to leave out administrative speeds.
    if (st.zone == 0 && read && count > 0)
    {
        std::uint8_t cat = 7, sub = 7, unit = 0, found = 1;
        int status = RTE_find_block_restr(nod_wa, nullptr, cfg, &info, &block, 1, &adjs[0], &cat,
                                          &sub, &unit, &found, &st.zone);
        if (status == MDB_STATUS_SUCCESS && st.zone == 0)
            status = RTE_find_nod_restr(nod_wa, nullptr, cfg, &info, &block, 1, &adjs[0], &cat,
                                        &sub, &unit, &found, &st.zone);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    // Only zone 1 is marked on the goal; zone 2 serves to stop the search at the wider levels.
    if (st.zone == 1)
        goal->flags |= 1u << 29;
    if (st.d != 0 && start->apply_one_way)
    {
        // The first usable bit (node1) is bit 1, the second bit 2.
        const bool first = start->reverse ? st.d == 1 : st.d == 2;
        // In a forward search a direction of 2 takes node1 away and 1 takes node2 away; a reverse
        // search swaps them. An end on which the goal itself lies is kept.
        if (first && !at[0])
            goal->flags &= ~(1u << 1);
        else if (!first && !at[1])
            goal->flags &= ~(1u << 2);
    }
    return MDB_STATUS_SUCCESS;
}

namespace
{
// Reverses rte_restr_pack_speed and leaves bit 7 out.
MDB_speed_class_type RestrSpeedUnpack(std::uint8_t packed)
{
    return {static_cast<std::uint8_t>(packed & 7), static_cast<std::uint8_t>(packed >> 3 & 7),
            static_cast<std::uint8_t>(packed >> 6 & 1)};
}

// The speed class of an adjacency, and the road category the turn model uses: its road class,
// at least 3 with the category-3 attribute.
struct RestrTurnSide_t
{
    std::uint8_t cat, limit, unit, category, oneway, roundabout;
};

RestrTurnSide_t RestrTurnSide(const MDB_adj_node_info_type* a)
{
    // The category-3 attribute only lifts lower classes: class 1 becomes 3, while class 5 stays 5.
    const std::uint8_t road_class = static_cast<std::uint8_t>(a->adj_flags >> 28 & 7);
    return {static_cast<std::uint8_t>(a->adj_flags >> 14 & 7),
            static_cast<std::uint8_t>(a->link_attr & 7),
            static_cast<std::uint8_t>(a->link_attr >> 3 & 1),
            static_cast<std::uint8_t>(
                (a->link_attr >> 5 & 1) ? std::max<std::uint8_t>(road_class, 3) : road_class),
            static_cast<std::uint8_t>((a->adj_flags & 3) != 0),
            static_cast<std::uint8_t>((a->link_attr >> 10 & 0x1F) == 12)};
}
} // namespace

int MDB_get_speed_lmt_info(MDB_work_area_tag_type* map, MDB_rte_nod_wa_type* nod_wa,
                           const MDB_rte_cfg_type* cfg, const MDB_adj_node_info_type* a,
                           const MDB_rte_node_block_type* block,
                           const MDB_rte_node_info_type* node_info, std::uint32_t link_id,
                           std::uint32_t list_pos, MDB_speed_lmt_info_type* info)
{
    // An adjacency without a node has no records to look up, so the answer comes from the link in
    // the map alone.
    if (a->node_id == RTE_NO_NODE)
        return MDB_get_link_speed_lmt_info(map, link_id, info);
    const MDB_speed_class_type none{gcMdbSpeedUnknownCategory, gcMdbSpeedNoSubLimit, 0};
    MDB_speed_class_type r = none, m = none;
    // When none of the three tests points to records, the search is skipped and both record speeds
    // stay at the unknown value.
    if ((node_info->node_flags >> 4 & 1) || block->blk_restr_len != 0 ||
        nod_wa->nod.ext_value18 != 0)
    {
        // RTE_find_speed_restr may write to the adjacency it gets, and the link's own speed is
        // read from the original further down, so it works on a copy.
        MDB_adj_node_info_type copy = *a;
        std::uint8_t restr = 0, admin = 0;
        const int status = RTE_find_speed_restr(nod_wa, nullptr, cfg, node_info, block, list_pos, 0,
                                                0, 0, &copy, &restr, &admin);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        r = RestrSpeedUnpack(restr);
        m = RestrSpeedUnpack(admin);
    }
    MDB_speed_class_type link{static_cast<std::uint8_t>(a->adj_flags >> 14 & 7),
                              static_cast<std::uint8_t>(a->link_attr & 7),
                              static_cast<std::uint8_t>(a->link_attr >> 3 & 1)};
    // Drops the sub limit of the link only; speeds that came from records keep theirs.
    if (cfg->ped_flags[0])
        link.sub_limit = gcMdbSpeedNoSubLimit;
    return get_speed_lmt_info(&link, &r, &m, info);
}

// Prices the turn at a node from one directed link to another. A link missing at the node is an
// error. The cost is written only after all the reads have succeeded.
int rte_fuel_get_turn_traversal_costs(const RTE_cost_search_type* w, MDB_rte_nod_wa_type* nod_wa,
                                      std::uint32_t node, std::uint32_t link_in,
                                      std::uint8_t direction_in, std::uint32_t link_out,
                                      std::uint8_t direction_out, std::uint32_t* cost_out)
{
    const RTE_node_access_type* access = w->access;
    MDB_adj_node_info_type adjs[kRestrSpeedAdjs];
    RTE_node_adjs_type at{};
    int status =
        RTE_get_node_with_adjs(access, nod_wa, node, adjs, kRestrSpeedAdjs, nullptr, nullptr, &at);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t count = at.count;
    const std::uint32_t k_out = RTE_find_adj_along_link(adjs, count, link_out, direction_out);
    // Seen from this node the arriving link leads backwards, so its direction bit is flipped: 0 is
    // looked up as 1.
    const std::uint32_t k_back = RTE_find_adj_along_link(
        adjs, count, link_in, static_cast<std::uint8_t>((direction_in & 1) ^ 1));
    if (k_out == count || k_back == count)
        return MDB_STATUS_FAILURE;
    // Points into the adjacency array, so lowering its speed also changes what the traversal cost
    // below sees for this link.
    MDB_adj_node_info_type* out = &adjs[k_out];
    const MDB_adj_node_info_type* back = &adjs[k_back];
    // Both links are taken at their restricted speeds, posted speeds of sub-code 0 included.
    if ((status = RTE_find_speed_restr(nod_wa, nullptr, w->cfg, &at.node, &at.block, at.list_end, 0,
                                       1, 0, out, nullptr, nullptr)) != MDB_STATUS_SUCCESS)
        return status;
    // The arriving adjacency at its far node, towards this node.
    MDB_adj_node_info_type in[2];
    RTE_node_adjs_type far{};
    // The filter on node and link should leave exactly one adjacency. Room for two lets a second
    // match show up in the count and be refused.
    status = RTE_get_node_with_adjs(access, nod_wa, back->node_id, in, 2, &node, &link_in, &far);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (far.count != 1)
        return MDB_STATUS_FAILURE;
    if ((status = RTE_find_speed_restr(nod_wa, nullptr, w->cfg, &far.node, &far.block, far.list_end,
                                       0, 1, 0, &in[0], nullptr, nullptr)) != MDB_STATUS_SUCCESS)
        return status;
    const RestrTurnSide_t a = RestrTurnSide(&in[0]), b = RestrTurnSide(out);
    // Bearings are one byte for a full circle, so adding 128 turns the direction back into the
    // direction of arrival. The cast wraps as needed: 200 becomes 72.
    const std::uint8_t heading = static_cast<std::uint8_t>(back->bearing + 128);
    *cost_out =
        RTE_get_turn_cost(w, nod_wa, 2, a.cat, b.cat, a.limit, b.limit, a.unit, b.unit, a.category,
                          b.category, heading, out->bearing, a.oneway, b.oneway, a.roundabout,
                          b.roundabout, 0, static_cast<std::uint8_t>(count), nullptr);
    // A turn cost of zero is replaced by the cost of crossing the node, worked out from all its
    // adjacencies and the same restricted speeds.
    if (*cost_out == 0)
        *cost_out =
            rte_get_node_traversal_cost(w, adjs, count, 2, heading, out->bearing,
                                        static_cast<std::uint8_t>(in[0].adj_flags >> 28 & 7),
                                        static_cast<std::uint8_t>(out->adj_flags >> 28 & 7), a.cat,
                                        a.limit, a.unit, b.cat, b.limit, b.unit, 0);
    return MDB_STATUS_SUCCESS;
}
