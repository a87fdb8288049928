/*
 * Turns the restriction records of a map into one-way bits, lowered speeds, marks and extra cost
 * on the adjacencies of a route node. The main path is rte_apply_turn_restrictions: it drops a
 * record by configuration first, then tests it against an adjacency by access word, path and time,
 * and lets what remains change the adjacency or its slot in extra. Block-level and NOD-level
 * records come after the link-level ones, because the admin markers and zone array they share let
 * a narrower level shut out a wider one. The predicates, unit conversions and cost table below
 * also serve as separate entry points. Readers answer MDB_STATUS_NOTHING at the end of a list,
 * which is the normal way out of a loop and not an error.
 */
#include "UNT/MDB/route/mdb_RteRestrApply.h"

#include "UNT/MDB/core/mdb_Estimate.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteUtil.h"
#include "UNT/MDB/route/mdb_RteRestrSpeed.h"

#include <algorithm>
#include <array>

namespace
{
// The two words differ in bit 2 alone. rte_restr_access_holds compares a word with both, after
// masking either side.
constexpr std::uint16_t kRestrApplyCarpoolA = 0xFDF5;
constexpr std::uint16_t kRestrApplyCarpoolB = 0xFDF1;
// All ones in 24 bits marks a label without a link; RestrApplyChain_t widens it to 0xFFFFFFFF
// before anyone compares it.
constexpr std::uint32_t kRestrApplyNoLink = 0xFFFFFFu;

// The speed category sits in bits 14 to 16 of adj_flags, the same place rte_restr_set_adj_speed
// and RestrApplyAdmin write it.
std::uint8_t RestrApplyCategory(const MDB_adj_node_info_type* a)
{
    return static_cast<std::uint8_t>(a->adj_flags >> 14 & 7);
}

// May to September, both included. A null date counts as outside the season, so callers need no
// check of their own.
bool RestrApplyInSummer(const date_type* date)
{
    return date != nullptr && date->month >= 5 && date->month <= 9;
}

// A missing position yields the largest distance, so a "closer than" test against it fails. The
// cosine factor, when given, selects the octagonal estimate.
std::uint32_t RestrApplyDistance(const std::int32_t* cos_factor, const scposn_type* destination,
                                 const scposn_type* position)
{
    if (destination == nullptr || position == nullptr)
        return 0xFFFFFFFFu;
    return cos_factor ? rte_octagonal_distance(*cos_factor, destination, position)
                      : MDB_estimate_distance(destination, position);
}

// The record's transport information in truck mode (kind 17); has = false without one.
int RestrApplyTransport(const MDB_rte_cfg_type* cfg, MDB_file_hndl_type nod_file,
                        const MDB_rte_restriction_type* r, MDB_rte_transport_type* t, bool* has)
{
    *has = false;
    // The record is read for trucks and kind 17 alone; in other cases t is left untouched and the
    // caller must go by has.
    if (!cfg->truck || r->kind != 17)
        return MDB_STATUS_SUCCESS;
    const int status = MDB_rte_get_transport_info(nod_file, r, t);
    // A record without transport information is no error. The caller then passes a null t, and
    // rte_config_ignores_restriction drops the kind-17 record for it.
    if (status == MDB_STATUS_NOTHING)
        return MDB_STATUS_SUCCESS;
    *has = status == MDB_STATUS_SUCCESS;
    return status;
}

// Decisions of the truck configuration test before its comparison.
enum class RestrApplyTruck
{
    // The record has no effect on this vehicle.
    Ignore,
    // The record applies as it stands, with no value compared.
    Keep,
    // Compare the vehicle with the record's value, converted as a length.
    Length,
    // Compare the vehicle with the record's value, converted as a weight.
    Weight,
    // Compare the record's value with the configured hazmat class.
    Code,
};

// The configuration's sizes are compared in metric units, so a value not flagged metric is
// converted first.
std::uint32_t RestrApplyLimit(const MDB_rte_transport_type* t, bool weight)
{
    return t->metric ? t->value : rte_restr_us_to_metric(t->value, weight);
}

// Answers 1 when the record can be ignored and 0 when it applies. The first part picks a decision
// from dimension and transport code; the second carries out the comparison, if the decision calls
// for one.
int RestrApplyTruckTest(const MDB_rte_cfg_type* cfg, const MDB_rte_restriction_type* r,
                        const MDB_rte_transport_type* t, const scposn_type* destination)
{
    const scposn_type at{t->end_lat, t->end_lon};
    // The nearness exemption needs bit 8 of the access word, a known destination and a distance
    // strictly below near_dest_dist, measured from the record's end position.
    const bool near = (r->access >> 8 & 1) != 0 && destination != nullptr &&
                      MDB_estimate_distance(&at, destination) < cfg->near_dest_dist;
    const bool with_value = (r->sub >> 8 & 1) != 0;
    const std::uint8_t k = t->dimension, code = t->transport_code;
    RestrApplyTruck d = RestrApplyTruck::Keep;
    std::uint32_t vehicle = 0;
    if (k <= 4)
    {
        // Runs parallel to values: dimensions 1 and 2 are weights, 0, 3 and 4 are lengths. Both
        // tables must keep the same order.
        static constexpr std::uint8_t kWeight[5] = {0, 1, 1, 0, 0};
        const std::uint16_t values[5] = {cfg->truck_height, cfg->truck_weight,
                                         cfg->truck_axle_weight, cfg->truck_length,
                                         cfg->truck_width};
        vehicle = values[k];
        // A pure size limit without a value says nothing that could be compared, so it is ignored.
        d = !with_value  ? RestrApplyTruck::Ignore
            : kWeight[k] ? RestrApplyTruck::Weight
                         : RestrApplyTruck::Length;
    }
    else if (k == 5)
    {
        // The order of the branches matters: codes 9, 11 and 16 settle the hazmat question before
        // the general nearness branch, which is left with codes 10 and 12 to 15.
        vehicle = cfg->truck_weight;
        if (code == 8 && cfg->trailers == 0)
            d = RestrApplyTruck::Ignore;
        else if (code == 9 || code == 11)
            d = cfg->hazmat == 0 || near ? RestrApplyTruck::Ignore : RestrApplyTruck::Keep;
        else if (code >= 12 && code <= 15 && cfg->ignore_transport_12_15 == 1)
            d = RestrApplyTruck::Ignore;
        else if (code == 16)
            d = !with_value || cfg->hazmat == 0 || near ? RestrApplyTruck::Ignore
                                                        : RestrApplyTruck::Code;
        else if (near && code >= 9 && code <= 16)
            d = RestrApplyTruck::Ignore;
        else
            d = with_value ? RestrApplyTruck::Weight : RestrApplyTruck::Keep;
    }
    else if (k <= 8)
    {
        // Dimensions 6 to 8 know just the trailer exemption. A dimension above 8 reaches no
        // branch, so the initial Keep stands and the record applies.
        vehicle = cfg->truck_weight;
        if (code == 8 && cfg->trailers == 0)
            d = RestrApplyTruck::Ignore;
        else
            d = with_value ? RestrApplyTruck::Weight : RestrApplyTruck::Keep;
    }
    // Ignore and Keep are final here; the tests below see only decisions that still need a
    // comparison.
    if (d == RestrApplyTruck::Ignore)
        return 1;
    if (d == RestrApplyTruck::Keep)
        return 0;
    // Code 10 is judged by hazmat class in place of the vehicle's size or weight, so this must
    // come before the limit is compared.
    if (code == 10)
        return cfg->hazmat == 2 || cfg->hazmat == 4 || cfg->hazmat == 5 ? 0 : 1;
    // Value 1 stands for every hazmat load, other values for their own class. With hazmat 2, a
    // record of value 4 is ignored, while one of value 1 or 2 applies.
    if (d == RestrApplyTruck::Code)
        return (t->value == 1 && cfg->hazmat == 0) || (t->value != 1 && t->value != cfg->hazmat);
    // A vehicle value of 0 means unknown and is not excused by the limit. A non-metric length of
    // 1000 becomes 304, so a vehicle of 300 is excused and one of 310 is not; a vehicle exactly at
    // the limit is excused too.
    const std::uint32_t limit = RestrApplyLimit(t, d == RestrApplyTruck::Weight);
    if (vehicle != 0 && limit >= vehicle)
        return 1;
    // Even a vehicle over the limit is let through when the record has a time list and the
    // destination is near.
    return r->dtm_pos != 0 && near ? 1 : 0;
}

// The one-way bits of a kind-3 record on the adjacency; false when the record does not apply so.
bool RestrApplyDirection(const MDB_rte_cfg_type* cfg, const MDB_rte_restriction_type* r,
                         MDB_adj_node_info_type* a)
{
    // On false the caller carries on with the record, and get_restriction_time_cost then prices it
    // as kind 3.
    if (r->kind != 3 || (r->dtm_pos != 0 && cfg->time_windows_off != 0) ||
        (cfg->vehicle == 0 && (r->access >> 7 & 1)))
        return false;
    // All ones replaces a node the record lacks; no 24-bit node offset equals it, so the
    // comparisons below fail for it.
    const std::uint32_t first = r->node_count > 0 ? r->nodes[0] : 0xFFFFFFFFu;
    const std::uint32_t second = r->node_count > 1 ? r->nodes[1] : 0xFFFFFFFFu;
    std::uint32_t b0 = 0, b1 = 0;
    switch (r->sub)
    {
    // For sub 0, bit 0 is set when the adjacency leads to the record's second node and bit 1 when
    // it leads to the first. With nodes 10 and 20, an adjacency to node 20 gets the low bits 01.
    case 0:
        b0 = a->node_id == second;
        b1 = a->node_id == first;
        break;
    // Sub 1 is the mirror image: the same adjacency to node 20 gets 10.
    case 1:
        b0 = a->node_id == first;
        b1 = a->node_id == second;
        break;
    // Both bits stay 0, so this value clears any one-way mark the adjacency had.
    case 2:
        break;
    // Another sub value leaves the bits alone but still counts as handled, so no cost is charged
    // for it.
    default:
        return true;
    }
    // The old pair of bits is replaced, not merged: the last record applied decides.
    a->adj_flags = (a->adj_flags & ~3u) | b0 | b1 << 1;
    return true;
}

// Takes the speed by value, because the kind-8 adjustment must not reach the caller's copy.
void RestrApplySpeed(const MDB_rte_restriction_type* r, RTE_restr_speed_type s,
                     MDB_adj_node_info_type* a)
{
    const std::uint8_t cat = RestrApplyCategory(a);
    rte_restr_kind8_raise(r, cat, &s);
    // A record can only lower the speed; one that is not below the adjacency's present category
    // and sub-limit changes nothing. This makes the outcome independent of equal or higher records
    // that follow.
    if (rte_restr_speed_lower(s.category, s.sub_limit, cat, a->link_attr & 7))
        rte_restr_set_adj_speed(a, s.category, s.sub_limit, s.unit_mph);
}

// Lowers category and sub-limit by an administrative speed; 1 when the record is one.
int RestrApplyAdmin(const MDB_rte_restriction_type* r, const MDB_rte_cfg_type* cfg,
                    const MDB_rte_nod_wa_type* nod_wa, MDB_adj_node_info_type* a)
{
    // The last argument is bit 3 of link_attr, the mph flag, so that the conversion knows the
    // adjacency's unit.
    RTE_restr_speed_type s{};
    if (!cnvrt_admin_speed(r, cfg, nod_wa, &s, static_cast<std::uint8_t>(a->link_attr >> 3 & 1)))
        return 0;
    // Category and sub-limit alone are rewritten here; the unit bit and adj_word keep their
    // values, unlike in rte_restr_set_adj_speed.
    if (rte_restr_speed_lower(s.category, s.sub_limit, RestrApplyCategory(a), a->link_attr & 7))
    {
        a->adj_flags = (a->adj_flags & ~(7u << 14)) | std::uint32_t{s.category} << 14;
        a->link_attr = static_cast<std::uint16_t>((a->link_attr & ~7u) | (s.sub_limit & 7));
    }
    // The answer is 1 even if the speed was not lowered: the record is used up and must neither be
    // priced nor be overruled by a wider level.
    return 1;
}

// The search-wide node before a step of the label chain, with the link that joins them.
struct RestrApplyStep_t
{
    // Search-wide id, with the map id above the node offset.
    std::uint32_t node;
    // The link's id, or 0xFFFFFFFF when it is not known and must be looked up.
    std::uint32_t link;
};

// Walks from E up its label chain, then into the direction's path before its origin.
class RestrApplyChain_t
{
public:
    // The forward flag of E chooses index 0 or 1 of the pre_nodes, pre_links and pre_count arrays.
    RestrApplyChain_t(const RTE_restr_search_type* w, const RTE_olist_entry_tag* e,
                      std::uint32_t arrival_node)
        : mW(w), mDir((e->flags & RTE_OFLAG_FORWARD) ? 0 : 1)
    {
        // Without a work area there is no heap to follow parents in; the walk then has at most the
        // arrival step before it turns to the path before the origin.
        mBase = w->wa ? w->wa->heap.buffer : nullptr;
        mLabel = &e->base;
        // The arrival is a node of E's own map, named within it (its back adjacency's) or
        // search-wide: the steps after it are search-wide parents, and are compared so.
        const std::uint32_t shift = w->wa ? w->wa->node_id_shift : w->cfg->node_id_shift;
        // RTE_NO_NODE is passed on unchanged, which tells Next to take the first node from E's
        // parent.
        mFirst = arrival_node == RTE_NO_NODE ? arrival_node
                                             : rte_node_in_map(arrival_node, shift) |
                                                   rte_node_map(e->base.node_id, shift) << shift;
    }
    // Gives one step per call and false once both the label chain and the path before the origin
    // are used up. The link comes from the current label, the node from its parent, since a label
    // stores the link by which it was reached.
    bool Next(RestrApplyStep_t* step)
    {
        if (mLabel != nullptr)
        {
            const auto* parent = static_cast<const RTE_list_entry_base_tag*>(
                mBase ? rte_entry_at(mBase, mLabel->parent) : nullptr);
            const std::uint32_t adj = mLabel->adj_id();
            // Widened to the 32-bit "unknown" value, which is what RestrApplyPathMatch tests for.
            step->link = adj == kRestrApplyNoLink ? 0xFFFFFFFFu : adj;
            // A given arrival node stands in for the parent's node on the first step, even when E
            // has no parent. A label without a parent is the origin, and from there the path
            // before it takes over.
            if (mFirst != RTE_NO_NODE)
                step->node = mFirst;
            else if (parent != nullptr)
                step->node = parent->node_id;
            else
                return Preorigin(step);
            // The arrival node serves once; later steps must use the parents.
            mFirst = RTE_NO_NODE;
            mLabel = parent;
            return true;
        }
        return Preorigin(step);
    }

private:
    bool Preorigin(RestrApplyStep_t* step)
    {
        // Clearing the label sends all later calls straight here.
        mLabel = nullptr;
        // Covers both a used-up path and a direction that has none.
        if (mPre >= mW->pre_count[mDir] || mW->pre_nodes[mDir] == nullptr)
            return false;
        step->node = mW->pre_nodes[mDir][mPre];
        // Nodes may come without links; the step then reports an unknown link and the matcher
        // checks the adjacency itself.
        step->link = mW->pre_links[mDir] ? mW->pre_links[mDir][mPre] : 0xFFFFFFFFu;
        ++mPre;
        return true;
    }

    // Borrowed from the caller, as is the heap buffer, and must outlive the walk.
    const RTE_restr_search_type* mW;
    int mDir;
    std::uint8_t* mBase;
    // The next label to step from; null once the walk is past the origin.
    const RTE_list_entry_base_tag* mLabel;
    // The pending arrival node, or RTE_NO_NODE once it has been given out.
    std::uint32_t mFirst;
    // How many nodes before the origin have been given out.
    std::uint32_t mPre = 0;
};

// Whether a one-way record's path runs into the adjacency through E and E's chain.
int RestrApplyPathMatch(const RTE_restr_search_type* w, const RTE_olist_entry_tag* e,
                        MDB_rte_nod_wa_type* nod_wa, const MDB_rte_restriction_type* r,
                        const MDB_adj_node_info_type* a, std::uint32_t arrival_node, bool* matched)
{
    *matched = false;
    const std::uint32_t k = r->node_count;
    const bool forward = (e->flags & RTE_OFLAG_FORWARD) != 0;
    const std::uint32_t shift = w->wa ? w->wa->node_id_shift : w->cfg->node_id_shift;
    // Record position of the j-th node compared, and of the link between it and the one before.
    auto at = [&](std::uint32_t j) { return forward ? k - 1 - j : j; };
    // links[i] joins nodes[i] and nodes[i + 1]. For three nodes a forward search compares nodes 2,
    // 1, 0 over links 1, 0, and a backward search nodes 0, 1, 2 over links 0, 1.
    auto link_at = [&](std::uint32_t j) { return forward ? k - 1 - j : j - 1; };
    // The comparison starts at the adjacency's own node and works back through E. A record without
    // nodes fits any adjacency.
    if (k == 0 || r->nodes[at(0)] != a->principal_node)
    {
        *matched = k == 0;
        return MDB_STATUS_SUCCESS;
    }
    // With a single node the record belongs to the node itself, whatever way the path reached it.
    if (k == 1)
    {
        *matched = true;
        return MDB_STATUS_SUCCESS;
    }
    // The second node must be E's, joined by the link of this adjacency; both are known here
    // without walking the chain.
    if (r->nodes[at(1)] != rte_node_in_map(e->base.node_id, shift) ||
        r->links[link_at(1)] != a->link_ref)
        return MDB_STATUS_SUCCESS;
    // Built afresh for each record and adjacency, as the walk cannot be rewound.
    RestrApplyChain_t chain(w, e, arrival_node);
    for (std::uint32_t j = 2; j < k; ++j)
    {
        RestrApplyStep_t step{};
        // Record nodes are offsets within one map, so a step into another map cannot match even if
        // its offset is equal. A path shorter than the record does not match either.
        if (!chain.Next(&step) || step.node == RTE_NO_NODE ||
            !rte_same_map(step.node, e->base.node_id, shift) ||
            rte_node_in_map(step.node, shift) != r->nodes[at(j)])
            return MDB_STATUS_SUCCESS;
        const std::uint32_t link = r->links[forward ? at(j) : at(j) - 1];
        if (step.link == 0xFFFFFFFFu)
        {
            // The chain does not know the link: the adjacency between the two record nodes on
            // the recorded link must exist.
            MDB_adj_node_info_type found{};
            // The lookup runs in record order, from the lower position to the higher, whichever
            // way the search goes.
            const std::uint32_t from = forward ? r->nodes[at(j)] : r->nodes[at(j - 1)];
            const std::uint32_t to = forward ? r->nodes[at(j - 1)] : r->nodes[at(j)];
            const int status =
                RTE_get_node_adjacency(w->access, nod_wa, from, to, link, false, &found);
            // A missing adjacency means the path is a different one; other failures go back to the
            // caller.
            if (status == MDB_STATUS_NOTHING)
                return MDB_STATUS_SUCCESS;
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        else if (step.link != link)
            return MDB_STATUS_SUCCESS;
    }
    *matched = true;
    return MDB_STATUS_SUCCESS;
}

void RestrApplyLog(const RTE_restr_search_type* w, std::uint8_t what,
                   const MDB_adj_node_info_type* a, const MDB_rte_restriction_type* r)
{
    // Logging is optional, so a search without a callback passes through here at no further cost.
    if (w->log_cb)
        w->log_cb(w->log_context, what, a, r);
}

// The block- or NOD-level records over the adjacencies (level 1 block, 2 NOD).
int RestrApplyHighLevel(const RTE_restr_search_type* w, MDB_adj_node_info_type* adjs,
                        std::uint32_t count, const MDB_rte_node_info_type* node_info,
                        const MDB_rte_node_block_type* block, MDB_rte_nod_wa_type* nod_wa,
                        std::uint8_t* admin_markers, std::uint8_t* zone, int level)
{
    // The found array has a fixed size, so a larger count is refused before anything is written.
    if (count > RTE_RESTR_MAX_ADJS)
        return MDB_STATUS_FAILURE;
    const MDB_rte_cfg_type* cfg = w->cfg;
    const scposn_type position{node_info->lat, node_info->lon};
    // Marks the adjacencies that got an administrative speed in this call. They join admin_markers
    // only after the loop.
    std::array<std::uint8_t, RTE_RESTR_MAX_ADJS> found{};
    MDB_rte_hl_restr_iter_type cursor{};
    MDB_rte_restriction_type r{};
    // Both levels share one loop; the level given must pick the same pair of first and next
    // functions.
    int status = level == 1 ? MDB_rte_get_first_block_level_restr(nod_wa, block, &cursor, &r)
                            : MDB_rte_get_first_nod_level_restr(nod_wa, block, &cursor, &r);
    for (; status == MDB_STATUS_SUCCESS;
         status = level == 1 ? MDB_rte_get_next_block_level_restr(nod_wa, &cursor, &r)
                             : MDB_rte_get_next_nod_level_restr(nod_wa, &cursor, &r))
    {
        // Only administrative speeds (19) and zones (28) have an effect at these levels.
        if (r.kind != 19 && r.kind != 28)
            continue;
        for (std::uint32_t p = 0; p < count; ++p)
        {
            MDB_adj_node_info_type* a = &adjs[p];
            // The first fitting record wins: a zone already set, or a speed already taken at this
            // level or a narrower one, is not replaced.
            if ((r.kind == 28 && zone[p] != 0) ||
                (r.kind == 19 && (admin_markers[p] != 0 || found[p] != 0)) ||
                rte_adj_disqualifies_restriction(&nod_wa->nod, cfg, &r, a))
                continue;
            bool holds = false;
            // Time lists are checked with the travel window here, whatever the caller of the turn
            // test asked for.
            if ((status = rte_restr_in_force(w, w->cfg, nod_wa, &r, &position, 1, &holds)) !=
                MDB_STATUS_SUCCESS)
                return status;
            if (!holds)
                continue;
            if (r.kind == 19)
                found[p] = static_cast<std::uint8_t>(RestrApplyAdmin(&r, cfg, nod_wa, a));
            else
                zone[p] = level == 2 || (r.sub >> 4 & 1) ? 1 : 2;
        }
    }
    // The loop also ends on a read error, in which case admin_markers is left unmerged.
    if (status != MDB_STATUS_NOTHING)
        return status;
    // Merged with or, so that marks of narrower levels survive and the next level sees them all.
    for (std::uint32_t p = 0; p < count; ++p)
        admin_markers[p] |= found[p];
    return MDB_STATUS_SUCCESS;
}
} // namespace

int rte_restr_in_force(const RTE_restr_search_type* w, const MDB_rte_cfg_type* cfg,
                       MDB_rte_nod_wa_type* nod_wa, const MDB_rte_restriction_type* r,
                       const scposn_type* position, std::uint8_t windowed, bool* holds)
{
    *holds = true;
    // A record without a time list, or a configuration that switches time windows off, goes
    // straight to the transport modifiers.
    if (r->dtm_pos != 0 && cfg->time_windows_off == 0)
    {
        // Must start at 0, because the check writes only a positive answer.
        std::uint8_t in_force = 0;
        // A timed record cannot be judged without a date and counts as not in force.
        if (cfg->date == nullptr)
        {
            *holds = false;
            return MDB_STATUS_SUCCESS;
        }
        const int status = rte_restriction_check_date_time_mods(
            w, &nod_wa->nod, cfg->date, cfg->time, cfg->sunrise, cfg->sunset, position,
            static_cast<std::uint32_t>(r->dtm_pos), windowed, &in_force);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (!in_force)
        {
            *holds = false;
            return MDB_STATUS_SUCCESS;
        }
    }
    // Time and transport modifiers must both agree; this last call settles holds.
    return rte_restr_trans_mods_hold(nod_wa->nod.nod_file, r, cfg, holds);
}

void rte_restr_set_adj_speed(MDB_adj_node_info_type* a, std::uint8_t category,
                             std::uint8_t sub_limit, std::uint8_t unit_mph)
{
    category &= 7;
    a->adj_flags = (a->adj_flags & ~(7u << 14)) | std::uint32_t{category} << 14;
    // Replaces the low four bits: three for the sub-limit and bit 3 for the mph unit.
    a->link_attr =
        static_cast<std::uint16_t>((a->link_attr & ~0xFu) | (sub_limit & 7) | (unit_mph ? 8u : 0u));
    // The speed is the category's base plus 5 per sub-limit step. The two factors bring both units
    // to one scale: 50 mph gives 50 * 4580 >> 10 = 223 and 80 km/h gives 80 * 2850 >> 10 = 222.
    const std::uint32_t base = (unit_mph ? RTE_speed_base_mph : RTE_speed_base_kph)[category];
    a->adj_word =
        static_cast<std::uint16_t>((base + 5u * sub_limit) * (unit_mph ? 4580u : 2850u) >> 10);
}

std::uint16_t rte_adj_access_word(const MDB_adj_node_info_type* a)
{
    // Joins ten bits of adj_flags (17 to 26) with the low six of link_attr2, placed at bits 10 to
    // 15, to form a word comparable with a record's access word.
    return static_cast<std::uint16_t>((a->adj_flags >> 17 & 0x3FF) | (a->link_attr2 & 0x3F) << 10);
}

// True when the vehicle's flag is not set in the word under the mask or, with avoid_carpool 0,
// when the word equals a carpool pattern. Masking both sides keeps bits the map does not use out
// of the comparison.
bool rte_restr_access_holds(const MDB_rte_cfg_type* cfg, std::uint16_t mask, std::uint16_t w)
{
    const std::uint16_t m = w & mask;
    const bool carpool = m == (mask & kRestrApplyCarpoolA) || m == (mask & kRestrApplyCarpoolB);
    return !mdb_is_access_flag_set(cfg->vehicle, w, mask) || (cfg->avoid_carpool == 0 && carpool);
}

int rte_adj_disqualifies_restriction(const MDB_nod_wa_type* nod, const MDB_rte_cfg_type* cfg,
                                     const MDB_rte_restriction_type* r,
                                     const MDB_adj_node_info_type* a)
{
    const std::uint16_t mask = nod->ext_value26;
    // Without an adjacency the word is 0, and the tests below rest on the record alone.
    const std::uint16_t x = a ? rte_adj_access_word(a) : 0;
    if (r->kind == 6)
    {
        // Kind 6 stores its access the other way round: the low 12 bits are inverted and the
        // adjacency's own bits added. An access of 0x0FF contributes 0xF00.
        if (rte_restr_access_holds(cfg, mask, static_cast<std::uint16_t>((~r->access & 0xFFF) | x)))
            return 1;
    }
    else if (!rte_restr_access_holds(cfg, mask, r->access) &&
             (a == nullptr || rte_restr_access_holds(cfg, mask, x)))
        return 1;
    // What follows concerns administrative speeds without nodes, which pick their roads by
    // attributes in place of a path.
    if (r->kind != 19 || r->node_count != 0)
        return 0;
    // Administrative-speed road selection.
    const std::uint32_t s = r->sub, c = a ? a->link_attr : 0, e = a ? a->link_attr2 : 0;
    const bool s5 = s >> 5 & 1, s6 = s >> 6 & 1, s7 = s >> 7 & 1, s8 = s >> 8 & 1;
    const bool c5 = c >> 5 & 1, c9 = c >> 9 & 1;
    // With this flag the record chooses by bit 5 of link_attr: adjacencies that have it need sub
    // bit 7, the others sub bit 8. Without the flag the record must carry both bits to apply.
    if (nod->flags >> 16 & 1)
    {
        if ((c5 && !s7) || (!s8 && !c5))
            return 1;
    }
    else if (!(s7 && s8))
        return 1;
    // The same scheme for bit 9 of link_attr, with sub bit 6 for adjacencies that have it and sub
    // bit 5 for those that do not.
    if (nod->flags >> 24 & 1)
    {
        if ((!s5 && !c9) || (c9 && !s6))
            return 1;
    }
    else if (!(s5 && s6))
        return 1;
    // m selects a group of values of k, the five bits from bit 10 of link_attr. With no adjacency
    // k is 0, which belongs to no group, so the record is disqualified.
    const std::uint32_t m = s >> 9 & 3, k = c >> 10 & 0x1F;
    const bool e15 = e >> 15 & 1;
    switch (m)
    {
    case 0:
        return k == 1 ? 0 : 1;
    case 1:
        // Cases 1 and 2 share k values 2 and 3 and are told apart by bit 15 of link_attr2.
        return (k == 2 || k == 3) && e15 ? 0 : 1;
    case 2:
        return (k == 2 || k == 3) && !e15 ? 0 : 1;
    default:
        // Accepts 4 to 10 and 12; 11 is left out on purpose of the test, so the range must not be
        // simplified.
        return k >= 4 && k <= 12 && k != 11 ? 0 : 1;
    }
}

int rte_config_ignores_restriction(const MDB_rte_cfg_type* cfg, const MDB_rte_restriction_type* r,
                                   const MDB_rte_transport_type* t, const scposn_type* destination)
{
    // These tests depend on the record and configuration but on no adjacency, which lets
    // rte_apply_turn_restrictions run them once per record, outside its inner loop.
    switch (r->kind)
    {
    case 7:
    case 12:
    case 13:
    case 16:
    case 18:
    case 25:
    case 26:
    case 27:
        return 1;
    default:
        break;
    }
    // A kind-1 record counts only with an odd sub value; an even one is ignored.
    const bool kind1_taken = r->kind == 1 && (r->sub & 1);
    if (r->kind == 1 && !kind1_taken)
        return 1;
    if (!kind1_taken)
    {
        // Once fee factors are in use, the flag no longer drops these records, since
        // get_restriction_time_cost prices kind 10 by its fee class.
        if ((r->kind == 10 || (r->kind == 4 && r->sub == 10)) && cfg->ped_flags[3] &&
            !cfg->use_fee_factors)
            return 1;
        if ((r->kind == 8 && cfg->ped_flags[1]) || (r->kind == 9 && cfg->ped_flags[2]))
            return 1;
    }
    if (cfg->truck && cfg->truck_reduced_rules)
    {
        static constexpr std::uint8_t kCodes21[] = {20, 27, 28, 29, 33, 42};
        // Under the reduced truck rules only the listed codes of kind 21 survive.
        if (r->kind == 21 &&
            std::find(std::begin(kCodes21), std::end(kCodes21), r->code21) == std::end(kCodes21))
            return 1;
        // The high nibble of sub is the value on which get_restriction_time_cost chooses the
        // kind-17 cost.
        if (r->kind == 17 && (r->sub & 0xF0) == 0x90)
            return 1;
        if (t != nullptr)
        {
            const std::uint8_t code = t->transport_code;
            if (r->kind == 10 && !((code >= 17 && code <= 21) || code == 23))
                return 1;
            // Under the reduced rules these codes are dropped for whatever kind carries them,
            // before the truck test could keep them.
            if (code == 9 || code == 10 || code == 11 || code == 16)
                return 1;
        }
    }
    if (r->kind != 17)
        return 0;
    // A kind-17 record means nothing for other vehicles, nor without its transport information.
    if (!cfg->truck || t == nullptr)
        return 1;
    return RestrApplyTruckTest(cfg, r, t, destination);
}

int rte_ignore_restriction(const MDB_rte_cfg_type* cfg, const MDB_rte_restriction_type* r,
                           const MDB_rte_transport_type* t, const MDB_adj_node_info_type* a,
                           const MDB_nod_wa_type* nod, const scposn_type* destination)
{
    // Either test suffices to ignore the record; t and destination matter to the second one alone.
    if (rte_adj_disqualifies_restriction(nod, cfg, r, a))
        return 1;
    return rte_config_ignores_restriction(cfg, r, t, destination);
}

int RTE_restr_applies_to_cfg(const MDB_rte_cfg_type* cfg, MDB_rte_nod_wa_type* nod_wa,
                             const MDB_rte_restriction_type* r, const MDB_rte_transport_type* t,
                             const scposn_type* position, std::uint8_t* applies)
{
    *applies = 0;
    // The position serves as the destination here, so the nearness exemptions are measured to it.
    // An ignored record is a success with applies at 0.
    if (rte_config_ignores_restriction(cfg, r, t, position))
        return MDB_STATUS_SUCCESS;
    // A two-node record names one link, so its adjacency can be looked up and its attributes
    // tested; other records are judged without an adjacency.
    if (r->node_count == 2)
    {
        MDB_adj_node_info_type a{};
        const int status = RTE_get_node_adjacency(nullptr, nod_wa, r->nodes[0], r->nodes[1],
                                                  r->links[0], false, &a);
        // The record's own link must exist, so a missing one is a failure here, whereas in
        // RestrApplyPathMatch it only means no match.
        if (status == MDB_STATUS_NOTHING)
            return MDB_STATUS_FAILURE;
        if (status != MDB_STATUS_SUCCESS)
            return status;
        *applies = rte_adj_disqualifies_restriction(&nod_wa->nod, cfg, r, &a) ? 0 : 1;
        return MDB_STATUS_SUCCESS;
    }
    *applies = rte_adj_disqualifies_restriction(&nod_wa->nod, cfg, r, nullptr) ? 0 : 1;
    return MDB_STATUS_SUCCESS;
}

std::uint32_t rte_restr_us_to_metric(std::uint32_t value, bool weight)
{
    // Short tons to tonnes, or feet to metres, in the value's own scale. The fraction is cut off:
    // a weight of 80 gives 72 and a length of 13 gives 3.
    const float factor = weight ? 0.9072f : 0.3048f;
    return static_cast<std::uint32_t>(static_cast<float>(value) * factor);
}

// Answers all ones when the modifier is met and 0 when it is not.
void get_trans_mod_cost(const mdb_rte_trans_mod_type_tag* m, const MDB_rte_cfg_type* cfg,
                        std::uint32_t* triggered)
{
    std::uint32_t v = m->value;
    // Bit 3 marks US units. Only sizes (types 0 and 4) and weight (type 1) are converted; trailer
    // counts and hazmat classes have no unit.
    if (m->flags >> 3 & 1)
    {
        if (m->type == 0 || m->type == 4)
            v = rte_restr_us_to_metric(v, false);
        else if (m->type == 1)
            v = rte_restr_us_to_metric(v, true);
    }
    // A modifier of an unknown type counts as met, so it does not switch its record off.
    bool on = true;
    switch (m->type)
    {
    // Reaching the value is enough: a US value of 400 becomes 121, and a height of 121 meets it.
    // RestrApplyTruckTest treats equality the other way, as still within the limit.
    case 0:
        on = cfg->truck_height >= v;
        break;
    case 1:
        on = cfg->truck_weight >= v;
        break;
    case 2:
        on = cfg->trailers >= v;
        break;
    // Value 1 is met by any hazmat load, and configured class 1 meets any value. The reduced truck
    // rules switch this type off.
    case 3:
        on = cfg->truck_reduced_rules == 0 &&
             ((v == 1 && cfg->hazmat != 0) || v == cfg->hazmat || cfg->hazmat == 1);
        break;
    case 4:
        on = cfg->truck_length >= v;
        break;
    default:
        break;
    }
    *triggered = on ? 0xFFFFFFFFu : 0;
}

int rte_restr_trans_mods_hold(MDB_file_hndl_type nod_file, const MDB_rte_restriction_type* r,
                              const MDB_rte_cfg_type* cfg, bool* holds)
{
    *holds = true;
    // Zero or a negative position means no list, and the record holds unconditionally.
    if (r->trans_mod_pos <= 0)
        return MDB_STATUS_SUCCESS;
    std::uint32_t pos = static_cast<std::uint32_t>(r->trans_mod_pos);
    // A list ends at its flagged modifier; a list that never ends stops at the reader's error.
    for (;;)
    {
        // The reader takes the position by address, so each turn of the loop reads from where it
        // left pos.
        mdb_rte_trans_mod_type_tag m{};
        const int status = MDB_rte_get_trans_mod(&pos, nod_file, &m);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        std::uint32_t triggered = 0;
        get_trans_mod_cost(&m, cfg, &triggered);
        // All modifiers must be met; the first that is not ends the walk.
        if (triggered == 0)
        {
            *holds = false;
            return MDB_STATUS_SUCCESS;
        }
        if (m.flags >> 4 & 1)
            return MDB_STATUS_SUCCESS;
    }
}

std::uint32_t rte_restr_travel_minutes(const RTE_restr_search_type* w, const scposn_type* position)
{
    // With no search or position the travel time is 0, so time checks use the departure time.
    if (w == nullptr || position == nullptr)
        return 0;
    const std::uint64_t d = rte_octagonal_distance(w->cos_lat, &w->start_posn, position);
    // Divides by 1024 with rounding, then by 60 with rounding. A product of 1000000 gives 977 and
    // then 16 minutes. The 64-bit distance keeps the product from wrapping at 32 bits.
    return static_cast<std::uint32_t>(((d * w->est_time_factor / 512 + 1) / 2 + 30) / 60);
}

int windowed_is_time_restricted(const date_type* date, const time_type* time,
                                const time_type* sunrise, const time_type* sunset,
                                std::uint32_t minutes, const MDB_dtm_type* entries,
                                std::uint32_t count, int prior)
{
    // The window runs from about 0.7 to 1.6 times the estimated travel time. For 100 minutes it
    // starts 69 minutes after departure and lasts another 89.
    date_type start_date = *date, end_date;
    time_type start = *time, end;
    mdb_offset_date_time(&start_date, &start, minutes * 2867 >> 12);
    end_date = start_date;
    end = start;
    // Capped at one day, so the window touches two calendar days at most and comparing the day
    // numbers is enough.
    mdb_offset_date_time(&end_date, &end, std::min<std::uint32_t>(minutes * 3686 >> 12, 1440));
    // Within one day a single two-bit answer covers both halves: times 5 copies it, so 2 becomes
    // 10 (binary 1010).
    if (start_date.day == end_date.day)
        return 5 * mdb_is_time_in_dtm_range(&start_date, &start, &end, sunrise, sunset, entries,
                                            count, prior & 3);
    // A window over midnight is split, because each range check works on one date: up to 24:00 on
    // the first day, from 0:00 on the second.
    const time_type midnight_end{24, 0, 0}, midnight{0, 0, 0};
    const int r1 = mdb_is_time_in_dtm_range(&start_date, &start, &midnight_end, sunrise, sunset,
                                            entries, count, prior & 3);
    // The second day's running answer lives in bits 2 and 3 of prior and must not mix with the
    // first day's.
    const int r2 = mdb_is_time_in_dtm_range(&end_date, &midnight, &end, sunrise, sunset, entries,
                                            count, prior >> 2 & 3);
    // Answers 1 and 2 pack into 1 | 2 << 2 = 9.
    return r1 | r2 << 2;
}

int check_time_restrictions(const RTE_restr_search_type* w, const date_type* date,
                            const time_type* time, const time_type* sunrise,
                            const time_type* sunset, const scposn_type* position,
                            std::uint8_t windowed, const MDB_dtm_type* entries, std::uint32_t count,
                            int prior)
{
    // Without a time only the date can be checked.
    if (time == nullptr)
        return 5 * mdb_is_time_in_dtm_range(date, nullptr, nullptr, sunrise, sunset, entries, count,
                                            prior & 3);
    // Both halves 0 is neither of the answers the caller acts on.
    if (date == nullptr)
        return 0;
    const std::uint32_t m = rte_restr_travel_minutes(w, position);
    if (windowed)
        return windowed_is_time_restricted(date, time, sunrise, sunset, m, entries, count, prior);
    // Without a window the estimated arrival is checked as a single instant, start and end being
    // equal.
    date_type d = *date;
    time_type t = *time;
    mdb_offset_date_time(&d, &t, m);
    return 5 * mdb_is_time_in_dtm_range(&d, &t, &t, sunrise, sunset, entries, count, prior & 3);
}

int rte_restriction_check_date_time_mods(const RTE_restr_search_type* w, MDB_nod_wa_type* nod,
                                         const date_type* date, const time_type* time,
                                         const time_type* sunrise, const time_type* sunset,
                                         const scposn_type* position, std::uint32_t dtm_pos,
                                         std::uint8_t windowed, std::uint8_t* holds)
{
    // Both halves start at 3. The answer is fed back as prior for each batch, so a list longer
    // than one batch is judged as a whole.
    int answer = 15;
    const int status = mdb_for_each_dtm_batch(nod->nod_file, dtm_pos, 0, gcMdbDtmBatch,
                                              [&](const MDB_dtm_type* batch, std::uint32_t count)
                                              {
                                                  answer = check_time_restrictions(
                                                      w, date, time, sunrise, sunset, position,
                                                      windowed, batch, count, answer);
                                                  // 10 is the answer 2 in both halves, the one value
                                                  // for which the callback returns false.
                                                  return answer != 10;
                                              });
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // One day with answer 1 is enough. holds is written only in this case, so the caller must set
    // it to 0 beforehand.
    if ((answer & 3) == 1 || (answer & 12) == 4)
        *holds = 1;
    return MDB_STATUS_SUCCESS;
}

void RTE_is_preferred(const MDB_rte_cfg_type* cfg, std::uint32_t bits, std::uint8_t* preferred)
{
    *preferred = 0;
    // Preferred roads matter to trucks under the full rules only.
    if (!cfg->truck || cfg->truck_reduced_rules != 0 || bits == 0)
        return;
    // The low three bits suit any truck, the higher ones depend on the hazmat class. With bit 5
    // alone, class 4 is preferred and class 3 is not.
    const std::uint8_t h = cfg->hazmat;
    *preferred =
        (bits & 7) != 0 || ((bits >> 3 & 1) && h != 0) || ((bits >> 4 & 1) && h != 0 && h != 8) ||
        ((bits >> 5 & 1) && (h == 1 || h == 2 || h == 4 || h == 5)) ||
        ((bits >> 6 & 1) && (h == 1 || h == 11)) || ((bits >> 8 & 1) && (h == 1 || h == 8));
}

std::uint32_t get_restriction_time_cost(const MDB_rte_cfg_type* cfg, const std::int32_t* cos_factor,
                                        const scposn_type* destination,
                                        const MDB_rte_restriction_type* r,
                                        const MDB_rte_transport_type* t,
                                        const MDB_adj_node_info_type* a,
                                        const scposn_type* node_position, std::uint8_t windowed,
                                        std::uint8_t* zone)
{
    const bool listed = r->dtm_pos != 0;
    // Guards the table of 12 costs against a larger vehicle number.
    const std::uint32_t vehicle_cost = cfg->vehicle < 12 ? cfg->access_cost[cfg->vehicle] : 0;
    switch (r->kind)
    {
    case 0:
        // Factors 0 and 1 are free and 255 forbids; between them a factor of 10 costs 400.
        return cfg->toll_factor < 2      ? 0
               : cfg->toll_factor == 255 ? RTE_COST_FORBIDDEN
                                         : cfg->toll_factor * 40u;
    case 1:
        return r->sub != 0 ? 900 : 0;
    case 2:
        // Sub values above 3 share the last gate cost, which also keeps the index in range.
        return cfg->gate_cost[std::min<std::uint32_t>(r->sub, 3)];
    case 3:
        // rte_apply_turn_restrictions comes here with kind 3 only after RestrApplyDirection has
        // declined the record.
        return listed ? cfg->timed_dir_cost : RTE_COST_FORBIDDEN;
    case 4:
        if (r->sub == 10)
            return cfg->toll_factor < 2 || cfg->vehicle == 1 || cfg->vehicle == 4 ||
                           cfg->vehicle == 5 || cfg->vehicle == 9
                       ? 0
                       : cfg->restr_cost;
        return cfg->vehicle == 3 || cfg->avoid_carpool == 0 ? 0 : cfg->restr_cost;
    case 5:
        return listed ? cfg->seasonal_cost : cfg->restr_cost;
    case 6:
    {
        const bool seasonal = (r->sub & 1) != 0;
        // The destination rule for vehicle 6 is passed over when windowed is 1. An unknown
        // destination or node gives the largest distance.
        if (cfg->vehicle == 6 && windowed != 1 &&
            RestrApplyDistance(cos_factor, destination, node_position) < cfg->near_dest_dist)
        {
            if (cfg->allow_seasonal == 0 && seasonal)
            {
                if (cfg->date == nullptr)
                    return cfg->time_windows_off ? cfg->access_cost[6] : 0;
                return RestrApplyInSummer(cfg->date) ? 0 : cfg->access_cost[6];
            }
            // The same word rte_adj_disqualifies_restriction builds for kind 6, so both judge the
            // access alike.
            const std::uint32_t b =
                (~std::uint32_t{r->access} & 0xFFF) | (a ? rte_adj_access_word(a) : 0u);
            // Bit 6 without bit 8 takes the special destination cost, both bits the ordinary
            // access cost, and no bit 6 nothing.
            if ((b & 0x140) == 0x40)
                return cfg->near_dest_cost2;
            return (b >> 6 & 1) ? cfg->access_cost[6] : 0;
        }
        // The order decides: permission for seasonal roads beats a time list, which in turn beats
        // the summer months.
        if (cfg->allow_seasonal && seasonal)
            return 0;
        if (listed)
            return cfg->seasonal_cost;
        if (seasonal && RestrApplyInSummer(cfg->date))
            return 0;
        return vehicle_cost;
    }
    case 10:
    {
        if (!cfg->use_fee_factors || r->fee_class < 1 || r->fee_class > 8)
            return 0;
        const std::uint8_t f = cfg->fee_factor[r->fee_class - 1];
        if (f < 2)
            return 0;
        if (f == 255)
            return RTE_COST_FORBIDDEN;
        // Charged by length: a factor of 3 over a raw_dist of 500 adds 1000. The 64-bit product is
        // capped so that a long link cannot wrap round.
        return static_cast<std::uint32_t>(
            std::min<std::uint64_t>(std::uint64_t{f - 1u} * (a ? a->raw_dist : 0u), RTE_COST_MAX));
    }
    case 17:
        // Nibbles 9 and 11 to 15 fall to the default and cost nothing.
        switch (r->sub >> 4 & 0xF)
        {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
            return cfg->truck_restr_cost2;
        case 5:
            return t && t->transport_code >= 12 && t->transport_code <= 15 ? 5000
                                                                           : cfg->truck_restr_cost;
        case 6:
        case 7:
        case 8:
            return cfg->truck_restr_cost;
        case 10:
            return cfg->transport10_cost;
        default:
            return 0;
        }
    case 20:
        return cfg->block_kind20 ? RTE_COST_FORBIDDEN : 0;
    case 28:
        // A zone record has no cost of its own; it leaves a mark that rte_apply_turn_restrictions
        // prices after all levels have run.
        if (zone)
            *zone = (r->sub >> 4 & 1) ? 1 : 2;
        return 0;
    default:
        return 0;
    }
}

std::uint32_t rte_restr_scale_cost(const RTE_restr_search_type* w, std::uint32_t cost)
{
    // The forbidden value is a marker and must pass unscaled, or later comparisons with it would
    // fail.
    if (cost == 0 || cost == RTE_COST_FORBIDDEN)
        return cost;
    std::uint64_t factor = 1;
    switch (w->cfg->calc_mode)
    {
    case 0:
        factor = w->cfg->heur_speed;
        break;
    case 2:
        // Without a cost object the factor stays 1.
        if (w->cost)
            factor = RTE_fuel_get_consumption_rate(w->cost, 0, 8, 1);
        break;
    default:
        break;
    }
    // The product is formed in 64 bits and capped before it is narrowed.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(cost * factor, RTE_COST_MAX));
}

int rte_apply_turn_restrictions(const RTE_restr_search_type* w, const RTE_olist_entry_tag* e,
                                MDB_rte_nod_wa_type* nod_wa, MDB_adj_node_info_type* adjs,
                                std::uint32_t count, const MDB_rte_node_info_type* node_info,
                                const MDB_rte_node_block_type* block, std::uint32_t arrival_node,
                                std::uint32_t list_pos, std::uint32_t* extra, std::uint8_t windowed,
                                std::uint8_t* zone, std::uint8_t* group_marks, std::uint8_t* kind30)
{
    // This early way out skips the block-level and NOD-level records as well, and leaves extra and
    // zone untouched.
    if (list_pos == 0 || !(node_info->node_flags >> 4 & 1))
        return MDB_STATUS_SUCCESS;
    if (count > RTE_RESTR_MAX_ADJS)
        return MDB_STATUS_FAILURE;
    const MDB_rte_cfg_type* cfg = w->cfg;
    const std::uint32_t shift = w->wa ? w->wa->node_id_shift : cfg->node_id_shift;
    const std::uint32_t e_node = rte_node_in_map(e->base.node_id, shift);
    const scposn_type position{node_info->lat, node_info->lon};
    // admin starts empty for each node and is handed on to the wider levels below.
    std::array<std::uint8_t, RTE_RESTR_MAX_ADJS> admin{}, own30{};
    // A caller that does not want the kind-30 marks still needs them kept for the loop, where they
    // let only the first such record count.
    if (kind30 == nullptr)
        kind30 = own30.data();
    MDB_rte_link_restr_iter_type cursor{};
    MDB_rte_restriction_type r{};
    _MDB_rte_adj_link_cache_type* cache = w->access ? w->access->cache : nullptr;
    int status = MDB_rte_get_first_link_level_restr(nod_wa, list_pos, block, &cursor, &r, cache,
                                                    gcMdbRestrTurnKinds);
    for (; status == MDB_STATUS_SUCCESS;
         status = MDB_rte_get_next_link_level_restr(nod_wa, &cursor, &r, gcMdbRestrTurnKinds))
    {
        // The shift is held below 32 and the kind tested separately; otherwise kind 33 would pass
        // as kind 1.
        const bool in_mask = (gcMdbRestrTurnKinds >> (r.kind & 31) & 1) != 0 && r.kind < 32;
        if (!in_mask && r.kind == 21)
            continue;
        MDB_rte_transport_type transport{};
        bool has_transport = false;
        if ((status = RestrApplyTransport(cfg, nod_wa->nod.nod_file, &r, &transport,
                                          &has_transport)) != MDB_STATUS_SUCCESS)
            return status;
        const MDB_rte_transport_type* t = has_transport ? &transport : nullptr;
        if (rte_config_ignores_restriction(cfg, &r, t, &w->dest_posn))
            continue;
        for (std::uint32_t p = 0; p < count; ++p)
        {
            MDB_adj_node_info_type* a = &adjs[p];
            // An adjacency without a node is skipped, so its slots in extra and zone see no
            // link-level record.
            if (a->node_id == RTE_NO_NODE || (r.kind == 30 && kind30[p] != 0) ||
                rte_adj_disqualifies_restriction(&nod_wa->nod, cfg, &r, a))
                continue;
            bool matched = false;
            if (r.both_directions)
            {
                if (r.node_count != 2)
                {
                    // Its path cannot be matched: it is passed over, not the whole node.
                    RestrApplyLog(w, RTE_RESTR_LOG_ODD_RECORD, a, &r);
                    break;
                }
                // Either order of the two nodes fits, but the link must be the record's own, since
                // two nodes can be joined by several links.
                matched = (a->principal_node == r.nodes[0] || a->principal_node == r.nodes[1]) &&
                          (e_node == r.nodes[0] || e_node == r.nodes[1]) &&
                          a->link_ref == r.links[0];
            }
            else if ((status = RestrApplyPathMatch(w, e, nod_wa, &r, a, arrival_node, &matched)) !=
                     MDB_STATUS_SUCCESS)
                return status;
            if (!matched)
                continue;
            // Records outside the mask get this far so that an odd two-way one is logged, but they
            // change nothing.
            if (!in_mask)
                continue;
            bool holds = false;
            if ((status = rte_restr_in_force(w, w->cfg, nod_wa, &r, &position, windowed, &holds)) !=
                MDB_STATUS_SUCCESS)
                return status;
            // A record turned into one-way bits is finished; going on would charge for it as well.
            if (!holds || RestrApplyDirection(cfg, &r, a))
                continue;
            RTE_restr_speed_type speed{};
            if (cnvrt_speed(&r, cfg, nod_wa, &speed, 0))
            {
                RestrApplySpeed(&r, speed, a);
                continue;
            }
            // The mark keeps block-level and NOD-level speeds from replacing this narrower one.
            if (RestrApplyAdmin(&r, cfg, nod_wa, a))
            {
                admin[p] = 1;
                continue;
            }
            // Also sets zone[p] when the record is of kind 28.
            const std::uint32_t c = rte_restr_scale_cost(
                w, get_restriction_time_cost(cfg, &w->cos_lat, &w->dest_posn, &r, t, a, &position,
                                             windowed, &zone[p]));
            // Under group_rule a group record adds no cost of its own unless it forbids; the group
            // is charged once, after the loop.
            if (r.group_flag && group_marks)
                group_marks[p] = 1;
            if (r.kind == 30)
                kind30[p] = 1;
            // Costs of several records combine by maximum, not by sum, and start from what extra
            // already holds, so the caller must initialise it.
            if (c == RTE_COST_FORBIDDEN)
            {
                extra[p] = RTE_COST_FORBIDDEN;
                RestrApplyLog(w, RTE_RESTR_LOG_FORBIDDEN, a, &r);
            }
            else if (!(cfg->group_rule && r.group_flag))
                extra[p] = std::max(extra[p], c);
        }
    }
    if (status != MDB_STATUS_NOTHING)
        return status;
    // Block level comes before NOD level so that its speeds and zones take precedence.
    if (mdb_rte_is_frmt2(&nod_wa->nod) &&
        (status = rte_apply_block_restrictions(w, adjs, count, node_info, block, nod_wa,
                                               admin.data(), zone)) != MDB_STATUS_SUCCESS)
        return status;
    if ((status = rte_apply_nod_restrictions(w, adjs, count, node_info, block, nod_wa, admin.data(),
                                             zone)) != MDB_STATUS_SUCCESS)
        return status;
    const bool forward = (e->flags & RTE_OFLAG_FORWARD) != 0;
    if (group_marks && cfg->group_rule)
    {
        // A forward search pays on entering the group. A backward one walks the route from its
        // end, so the same entry shows as E inside and the adjacency outside.
        const bool e_in = (e->flags & RTE_OFLAG_RESTR_GROUP) != 0;
        const std::uint32_t c = rte_restr_scale_cost(w, cfg->group_cost);
        for (std::uint32_t p = 0; p < count; ++p)
            if (forward ? group_marks[p] && !e_in : !group_marks[p] && e_in)
                extra[p] = std::max(extra[p], c);
    }
    if (cfg->env_zone_rule)
    {
        // Same directions as for the group, but only zone value 1 counts. The cost is added to the
        // others, and a forbidden adjacency is left out so that its marker survives.
        const bool e_in = (e->flags & RTE_OFLAG_ZONE_MARK) != 0;
        const std::uint32_t c = rte_restr_scale_cost(w, cfg->env_zone_cost);
        for (std::uint32_t p = 0; p < count; ++p)
            if (extra[p] != RTE_COST_FORBIDDEN &&
                (forward ? zone[p] == 1 && !e_in : zone[p] != 1 && e_in))
                extra[p] = static_cast<std::uint32_t>(
                    std::min<std::uint64_t>(std::uint64_t{extra[p]} + c, RTE_COST_MAX));
    }
    return MDB_STATUS_SUCCESS;
}

int rte_is_turn_restricted(const RTE_restr_search_type* w, const RTE_olist_entry_tag* e,
                           MDB_rte_nod_wa_type* nod_wa, MDB_adj_node_info_type* adjacency,
                           const MDB_rte_node_info_type* node_info,
                           const MDB_rte_node_block_type* block, std::uint32_t arrival_node,
                           std::uint32_t list_pos, std::uint32_t* extra, std::uint8_t windowed)
{
    // The zone mark lives only for this call, and with null group marks no group cost is charged.
    // extra points to a single value.
    std::uint8_t zone = 0;
    return rte_apply_turn_restrictions(w, e, nod_wa, adjacency, 1, node_info, block, arrival_node,
                                       list_pos, extra, windowed, &zone, nullptr, nullptr);
}

int rte_apply_block_restrictions(const RTE_restr_search_type* w, MDB_adj_node_info_type* adjs,
                                 std::uint32_t count, const MDB_rte_node_info_type* node_info,
                                 const MDB_rte_node_block_type* block, MDB_rte_nod_wa_type* nod_wa,
                                 std::uint8_t* admin_markers, std::uint8_t* zone)
{
    return RestrApplyHighLevel(w, adjs, count, node_info, block, nod_wa, admin_markers, zone, 1);
}

int rte_apply_nod_restrictions(const RTE_restr_search_type* w, MDB_adj_node_info_type* adjs,
                               std::uint32_t count, const MDB_rte_node_info_type* node_info,
                               const MDB_rte_node_block_type* block, MDB_rte_nod_wa_type* nod_wa,
                               std::uint8_t* admin_markers, std::uint8_t* zone)
{
    // At level 2 each zone record that applies gives mark 1, but only where link and block level
    // have left none.
    return RestrApplyHighLevel(w, adjs, count, node_info, block, nod_wa, admin_markers, zone, 2);
}
