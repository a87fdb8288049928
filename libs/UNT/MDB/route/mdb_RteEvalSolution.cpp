#include "UNT/MDB/route/mdb_RteEvalSolution.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteNod.h"
#include "UNT/MDB/route/mdb_RteClosedList.h"
#include "UNT/MDB/route/mdb_RteDetour.h"
#include "UNT/MDB/route/mdb_RteNodeAccess.h"
#include "UNT/MDB/route/mdb_RteRestrPath.h"
#include "UNT/MDB/route/mdb_RteRestrSpeed.h"
#include "UNT/MDB/route/mdb_RteStepCost.h"

#include <algorithm>

namespace
{
constexpr std::uint8_t kEvalTruck = 6;
constexpr std::uint8_t kEvalRoundabout = 12;
constexpr std::uint8_t kEvalProgressSolution = 3;
// The extended information's mark of a junction with traffic lights (ext_byte2 bit 1).
constexpr std::uint8_t kEvalControlled = 0x02;
constexpr std::uint32_t kEvalHalfSteps = 30;
constexpr std::uint32_t kEvalShortLink = 30;
constexpr std::uint32_t kEvalAdjs = 30;

std::uint32_t EvalShift(const RTE_wa_type* wa)
{
    return wa->node_id_shift != 0 ? wa->node_id_shift : 24;
}

const RTE_list_entry_base_tag* EvalParent(const RTE_wa_type* wa, const RTE_list_entry_base_tag* e)
{
    return static_cast<const RTE_list_entry_base_tag*>(rte_entry_at(wa->heap.buffer, e->parent));
}

std::uint32_t EvalParentNode(const RTE_wa_type* wa, const RTE_list_entry_base_tag* e)
{
    const RTE_list_entry_base_tag* p = EvalParent(wa, e);
    return p != nullptr ? p->node_id : RTE_NO_NODE;
}

// The link of a label as its key names it: none when the parent lies in another map (the
// closed list keeps such labels without their link).
std::uint32_t EvalKeyAdj(const RTE_wa_type* wa, const RTE_list_entry_base_tag* e)
{
    const std::uint32_t parent = EvalParentNode(wa, e);
    if (parent == RTE_NO_NODE || !rte_same_map(parent, e->node_id, EvalShift(wa)))
        return RTE_NO_ADJ;
    return e->adj_id();
}

bool EvalSeed(const RTE_list_entry_base_tag* e)
{
    return (e->state & RTE_STATE_PRE_ORIGIN) != 0;
}

// Both halves are the seeds of the one link that both end points lie on, hanging from their
// anchors at the link's same other node: the route would leave over the link and come back
// over it, a U-turn at the meeting.
bool EvalEndLinkUTurn(const RTE_wa_type* wa, const RTE_list_entry_base_tag* f,
                      const RTE_list_entry_base_tag* r)
{
    const RTE_list_entry_base_tag* fa = EvalParent(wa, f);
    const RTE_list_entry_base_tag* ra = EvalParent(wa, r);
    const MDB_rte_goal_type* gf = wa->rev.goal;
    const MDB_rte_goal_type* gr = wa->fwd.goal;
    const auto anchor = [](const RTE_list_entry_base_tag* a)
    { return a != nullptr && a->list_state() == RTE_LIST_ANCHOR && a->node_id != RTE_NO_NODE; };
    return anchor(fa) && anchor(ra) && fa->node_id == ra->node_id && gf != nullptr &&
           gr != nullptr && gf->map_id == gr->map_id && gf->link_id == gr->link_id;
}

bool EvalFrontier(const RTE_list_entry_base_tag* e)
{
    return (e->state & 0x80u) != 0;
}

// Whether the label has at least n ancestors.
bool EvalHasAncestors(const RTE_wa_type* wa, const RTE_list_entry_base_tag* e, std::uint32_t n)
{
    for (std::uint32_t i = 0; i < n; ++i)
    {
        e = EvalParent(wa, e);
        if (e == nullptr)
            return false;
    }
    return true;
}

MDB_rte_nod_wa_type* EvalMap(RTE_wa_type* wa, std::uint32_t node_id)
{
    return RTE_get_map(wa, static_cast<std::int16_t>(rte_node_map(node_id, EvalShift(wa))), true);
}

std::uint8_t EvalLinkClass(const MDB_adj_node_info_type* a)
{
    return static_cast<std::uint8_t>(a->link_attr >> 10 & 0x1F);
}
std::uint8_t EvalRoadClass(const MDB_adj_node_info_type* a)
{
    return static_cast<std::uint8_t>(a->adj_flags >> 28 & 7);
}
std::uint8_t EvalDir(const MDB_adj_node_info_type* a)
{
    return static_cast<std::uint8_t>(a->adj_flags >> 2 & 1);
}

std::uint32_t EvalAdd(std::uint64_t a, std::uint64_t b)
{
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(a + b, RTE_COST_MAX));
}

// One candidate: the forward half's label and node before the meeting, the reverse half's
// label and node after it, the arriving links (RTE_NO_ADJ: none) and the cost so far.
struct EvalCand_t
{
    const RTE_list_entry_base_tag* fwd;
    const RTE_list_entry_base_tag* rev;
    std::uint32_t fwd_prev, node, rev_next;
    std::uint32_t fwd_adj, rev_adj;
    std::uint32_t total;
};

// In gap re-search mode: whether E's path runs back over the other half's path (a reversed
// arc of E or of one of its ancestors lies on X's chain). X's chain is moved into the scratch
// buckets for the look-ups and back into the other side's closed list afterwards.
bool EvalOverlaps(RTE_wa_type* wa, RTE_srch_wa_type* o, const RTE_list_entry_base_tag* e,
                  RTE_clist_entry_tag* x)
{
    RTE_closed_list_trp* scratch = wa->clist_scratch;
    if (scratch == nullptr)
        return false;
    for (std::uint32_t i = 0; i <= o->clist_mask; ++i)
        RTE_closed_list_init(&scratch[i], wa);
    std::uint8_t* base = wa->heap.buffer;
    for (RTE_clist_entry_tag* c = x; c != nullptr;
         c = static_cast<RTE_clist_entry_tag*>(rte_entry_at(base, c->base.parent)))
    {
        rte_clist_remove_entry(wa, o, c);
        (void)RTE_closed_list_insert(&scratch[c->base.node_id & o->clist_mask], c);
        if (EvalFrontier(&c->base))
            break;
    }
    bool found = false;
    for (const RTE_list_entry_base_tag* y = e; y != nullptr && !found; y = EvalParent(wa, y))
    {
        const RTE_list_entry_base_tag* p = EvalParent(wa, y);
        if (p == nullptr)
            break;
        const RTE_seg_id_type key{p->node_id, y->node_id, y->adj_id()};
        found = RTE_clist_find_seg_in_lists(wa, o, scratch, key) != nullptr;
        if (EvalFrontier(y))
            break;
    }
    for (RTE_clist_entry_tag* c = x; c != nullptr;
         c = static_cast<RTE_clist_entry_tag*>(rte_entry_at(base, c->base.parent)))
    {
        RTE_closed_list_remove(&scratch[c->base.node_id & o->clist_mask], c);
        (void)rte_clist_add_entry(wa, o, c);
        if (EvalFrontier(&c->base))
            break;
    }
    for (std::uint32_t i = 0; i <= o->clist_mask; ++i)
        RTE_closed_list_init(&scratch[i], wa);
    return found;
}

// The record of a node (search-wide id); 1 when its map is not available.
int EvalNodeInfo(RTE_wa_type* wa, std::uint32_t id, MDB_rte_node_info_type* info)
{
    MDB_rte_nod_wa_type* nod = EvalMap(wa, id);
    if (nod == nullptr)
        return MDB_STATUS_FAILURE;
    MDB_rte_node_block_type block{};
    *info = MDB_rte_node_info_type{};
    info->node_id = rte_node_in_map(id, EvalShift(wa));
    return RTE_get_node_info(nod, &block, info, wa->node_access);
}

// The adjacency of node `from` (search-wide id) in its own map that leads to a node at the
// position of `to`; *found clear when there is none.
int EvalAdjTowards(RTE_wa_type* wa, std::uint32_t from, const MDB_rte_node_info_type& to,
                   MDB_adj_node_info_type* adj, bool* found)
{
    *found = false;
    MDB_rte_nod_wa_type* nod = EvalMap(wa, from);
    if (nod == nullptr)
        return MDB_STATUS_FAILURE;
    MDB_adj_node_info_type adjs[kEvalAdjs];
    RTE_node_adjs_type read{};
    int st = RTE_get_node_with_adjs(wa->node_access, nod, rte_node_in_map(from, EvalShift(wa)),
                                    adjs, kEvalAdjs, nullptr, nullptr, &read);
    if (st == MDB_STATUS_LIMIT)
        st = MDB_STATUS_SUCCESS;
    for (std::uint32_t i = 0; st == MDB_STATUS_SUCCESS && i < read.count && !*found; ++i)
    {
        if (adjs[i].node_id == RTE_NO_NODE)
            continue;
        MDB_rte_node_block_type block{};
        MDB_rte_node_info_type far{};
        far.node_id = adjs[i].node_id;
        st = RTE_get_node_info(nod, &block, &far, wa->node_access);
        if (st == MDB_STATUS_SUCCESS && far.lat == to.lat && far.lon == to.lon)
        {
            *adj = adjs[i];
            *found = true;
        }
    }
    return st;
}

// A node doubled at a map edge stands in a half of the window once in each map, one step
// apart. Outwards from the meeting node, such a pair (the same position in two maps) is named
// in the map nearer the meeting: the node beyond the far copy is looked up among the near
// copy's adjacencies (by its position, since link references are a map's own), and the window
// closes up over the far copy. A far copy at the half's end is simply dropped. A change of map
// that is no doubled node (a jump to another series or to the base map), or whose next node
// the near map does not hold, stays as it is.
int EvalReconcileHalf(RTE_wa_type* wa, std::uint8_t side, std::uint32_t* nodes,
                      std::uint32_t* links, std::uint32_t* end)
{
    const std::uint32_t shift = EvalShift(wa);
    // Slot of step t from the middle outwards, and the link slot of the step from t to t + 1.
    const auto at = [side](std::uint32_t t)
    { return side == 0 ? RTE_SOL_WINDOW_MID - t : RTE_SOL_WINDOW_MID + t; };
    const auto link = [side, &at](std::uint32_t t) { return side == 0 ? at(t + 1) : at(t); };
    std::uint32_t n = side == 0 ? RTE_SOL_WINDOW_MID - *end : *end - RTE_SOL_WINDOW_MID;
    for (std::uint32_t t = 0; t < n; ++t)
    {
        const std::uint32_t near = nodes[at(t)], far = nodes[at(t + 1)];
        if (near == RTE_NO_NODE || far == RTE_NO_NODE || rte_same_map(near, far, shift))
            continue;
        MDB_rte_node_info_type u{}, v{}, w{};
        int st = EvalNodeInfo(wa, near, &u);
        if (st == MDB_STATUS_SUCCESS)
            st = EvalNodeInfo(wa, far, &v);
        if (st == MDB_STATUS_FAILURE)
            continue;
        if (st != MDB_STATUS_SUCCESS)
            return st;
        if (u.lat != v.lat || u.lon != v.lon)
            continue;
        MDB_adj_node_info_type adj{};
        if (t + 1 < n)
        {
            const std::uint32_t beyond = nodes[at(t + 2)];
            if (beyond == RTE_NO_NODE || !rte_same_map(far, beyond, shift))
                continue;
            bool found = false;
            st = EvalNodeInfo(wa, beyond, &w);
            if (st == MDB_STATUS_SUCCESS)
                st = EvalAdjTowards(wa, near, w, &adj, &found);
            if (st == MDB_STATUS_FAILURE || (st == MDB_STATUS_SUCCESS && !found))
                continue;
            if (st != MDB_STATUS_SUCCESS)
                return st;
            nodes[at(t + 2)] = adj.node_id | rte_node_map(near, shift) << shift;
            links[link(t + 1)] =
                adj.link_ref == 0xFFFFFFFFu ? RTE_NO_NODE : adj.link_ref & RTE_NO_ADJ;
        }
        // Close the window up over the far copy.
        for (std::uint32_t s = t + 1; s < n; ++s)
        {
            nodes[at(s)] = nodes[at(s + 1)];
            links[link(s - 1)] = links[link(s)];
        }
        nodes[at(n)] = RTE_NO_NODE;
        links[link(n - 1)] = RTE_NO_NODE;
        --n;
    }
    *end = at(n);
    return MDB_STATUS_SUCCESS;
}

// The turn windows of a double turn over a short link: t the turn at the meeting, p the turn
// at the short link's far end.
bool EvalDoubleTurnWindow(const MDB_rte_cfg_type* cfg, const MDB_rte_nod_wa_type* nod,
                          std::uint8_t t, std::uint8_t p)
{
    const bool right = (nod->nod.flags >> 8 & 1) != 0;
    const std::uint8_t sum = static_cast<std::uint8_t>(t + p - 112);
    const auto in = [](std::uint8_t v, std::uint8_t lo, std::uint8_t hi)
    { return v >= lo && v <= hi; };
    if (cfg->truck != 0)
        return sum <= 48 &&
               (right ? in(t, 48, 80) && in(p, 48, 80) : in(t, 160, 224) && in(p, 160, 224));
    return sum <= 32 &&
           (right ? in(t, 44, 84) && in(p, 44, 84) : in(t, 172, 212) && in(p, 172, 212));
}

// Steps 12 of a candidate that could improve the best solution: class change, turn and
// traffic light at the meeting node, U-turns and double turns. *reject set when the candidate
// is not taken.
int EvalJoin(RTE_wa_type* wa, const RTE_olist_entry_tag* e, bool forward, const EvalCand_t& c,
             const MDB_adj_node_info_type& af, const MDB_adj_node_info_type& ar, bool in_bmap,
             std::uint32_t* total, bool* reject)
{
    const RTE_expand_search_type* x = wa->search;
    const MDB_rte_cfg_type* cfg = x->cfg;
    const std::uint32_t shift = EvalShift(wa);
    MDB_rte_nod_wa_type* nod = EvalMap(wa, c.node);
    if (nod == nullptr)
        return MDB_STATUS_FAILURE;
    const std::uint32_t node = rte_node_in_map(c.node, shift);
    // Both halves over one link from one far node (two seeds of a link that both end points lie
    // on among them): a U-turn at the meeting, whatever the node's own adjacencies along the
    // link answer.
    const bool same_link = c.fwd_prev == c.rev_next && c.fwd_adj == c.rev_adj && !in_bmap;
    if (cfg->allow_u_turns == 0 && same_link)
    {
        *reject = true;
        return MDB_STATUS_SUCCESS;
    }
    // The two links at the meeting node: back along the forward half, on along the reverse one.
    MDB_adj_node_info_type back{}, out{};
    int st = RTE_get_node_adjacency_along_link(wa->node_access, nod, node, af.link_ref,
                                               static_cast<std::uint8_t>(EvalDir(&af) ^ 1), &back);
    if (st == MDB_STATUS_SUCCESS)
        st = RTE_get_node_adjacency_along_link(wa->node_access, nod, node, ar.link_ref,
                                               static_cast<std::uint8_t>(EvalDir(&ar) ^ 1), &out);
    if (st == MDB_STATUS_NOTHING)
        return MDB_STATUS_SUCCESS;
    if (st != MDB_STATUS_SUCCESS)
        return st;

    // Class change, as the expansion prices it for E onto the other half's link.
    const MDB_adj_node_info_type& other = forward ? out : back;
    std::uint64_t sum = *total;
    sum += rte_step_class_change_cost(x, nod, e, &other, forward,
                                      static_cast<std::uint8_t>(other.adj_flags >> 14 & 7));

    // Turn and traffic light.
    const std::uint8_t heading_in = static_cast<std::uint8_t>(back.bearing - 128);
    const std::uint8_t turn = static_cast<std::uint8_t>(out.bearing - heading_in);
    std::uint64_t T = 0;
    std::uint8_t u_turn = 0;
    if (cfg->turn_cost_unit != 0 && out.bearing != heading_in)
    {
        MDB_rte_node_block_type block{};
        MDB_rte_node_info_type info{};
        info.node_id = node;
        MDB_adj_node_info_type adjs[kEvalAdjs];
        std::uint32_t count = 0, list_end = 0;
        st = RTE_get_node_info(nod, &block, &info, wa->node_access);
        if (st == MDB_STATUS_SUCCESS)
            st = RTE_get_node_adj_list(nod, wa->node_access, &info, &block, 0, adjs, kEvalAdjs,
                                       &count, &list_end, nullptr, nullptr, 0);
        if (st == MDB_STATUS_LIMIT || st == MDB_STATUS_NOTHING)
            st = MDB_STATUS_SUCCESS;
        if (st != MDB_STATUS_SUCCESS)
            return st;
        const auto unit = [](const MDB_adj_node_info_type& a)
        { return static_cast<std::uint8_t>(a.link_attr >> 3 & 1); };
        T = RTE_get_turn_cost(
            x->cost, nod, cfg->calc_mode, static_cast<std::uint8_t>(back.adj_flags >> 14 & 7),
            static_cast<std::uint8_t>(out.adj_flags >> 14 & 7),
            static_cast<std::uint8_t>(back.link_attr & 7),
            static_cast<std::uint8_t>(out.link_attr & 7), unit(back), unit(out),
            rte_adj_category(nod, &back), rte_adj_category(nod, &out), heading_in, out.bearing,
            (back.adj_flags & 3) != 0 ? 1 : 0, (out.adj_flags & 3) != 0 ? 1 : 0,
            EvalLinkClass(&back) == kEvalRoundabout ? 1 : 0,
            EvalLinkClass(&out) == kEvalRoundabout ? 1 : 0, 0, static_cast<std::uint8_t>(count),
            &u_turn);
        if (x->traffic_ctrl_on != 0)
        {
            MDB_rte_node_ext_info_type ext{};
            if (MDB_rte_get_node_ext_info_frmt2(nod, node, &block, &info, &ext, &list_end) ==
                    MDB_STATUS_SUCCESS &&
                (ext.ext_byte2 & kEvalControlled) != 0)
            {
                std::uint8_t max_class = 0;
                for (std::uint32_t i = 0; i < count; ++i)
                    max_class = std::max(max_class, EvalRoadClass(&adjs[i]));
                T += rte_get_traffic_light_cost(x->cost, nod, 1, EvalRoadClass(&back),
                                                EvalRoadClass(&out), max_class, heading_in,
                                                out.bearing, 0);
            }
        }
        T = std::min<std::uint64_t>(T, RTE_COST_MAX);
    }
    sum += cfg->calc_mode == 0 ? T * 5 / 8 : T;

    // U-turns at the meeting.
    if (cfg->allow_u_turns == 0 && u_turn != 0)
    {
        *reject = true;
        return MDB_STATUS_SUCCESS;
    }

    // Double turns over a short link on either side of the meeting node.
    std::uint32_t short_len = kEvalShortLink;
    if (cfg->truck != 0 && cfg->truck_length >= 1500)
        short_len = cfg->truck_length / 50u;
    const bool exempt = cfg->turn_side_rule != 0 && (back.link_attr & 0x100) != 0;
    if (T > 0 && !exempt)
    {
        for (std::uint8_t side = 0; side < 2; ++side)
        {
            const MDB_adj_node_info_type& link = side == 0 ? back : out;
            const RTE_list_entry_base_tag* label = side == 0 ? c.fwd : c.rev;
            if (link.dist >= short_len)
                continue;
            std::uint8_t crosses = 0;
            std::uint8_t p = 0;
            st = list_entry_crosses_roundabout(wa, label, &back, &out, &crosses);
            if (st == MDB_STATUS_SUCCESS)
                st = get_clist_entry_turn_angle(wa, label, side == 0, &p);
            if (st == MDB_STATUS_NOTHING || st == MDB_STATUS_FAILURE)
                continue;
            if (st != MDB_STATUS_SUCCESS)
                return st;
            if (crosses != 0 || !EvalDoubleTurnWindow(cfg, nod, turn, p))
                continue;
            if (cfg->allow_u_turns != 0)
                sum += 3 * T;
            else if (cfg->truck != 0 || cfg->min_distance != 0)
            {
                *reject = true;
                return MDB_STATUS_SUCCESS;
            }
            else
                sum += 15 * T;
        }
    }
    *total = static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, RTE_COST_MAX));
    return MDB_STATUS_SUCCESS;
}
} // namespace

int get_adjacency_between_list_entry_nodes(RTE_wa_type* wa, std::uint32_t from, std::uint32_t to,
                                           std::uint32_t adj_id, MDB_adj_node_info_type* adj)
{
    if (from == RTE_NO_NODE || to == RTE_NO_NODE || (adj_id & RTE_NO_ADJ) == RTE_NO_ADJ)
        return MDB_STATUS_NOTHING;
    const std::uint32_t shift = EvalShift(wa);
    MDB_rte_nod_wa_type* nod = EvalMap(wa, from);
    if (nod == nullptr)
        return MDB_STATUS_FAILURE;
    return RTE_get_node_adjacency(wa->node_access, nod, rte_node_in_map(from, shift),
                                  rte_node_in_map(to, shift), adj_id & RTE_NO_ADJ, false, adj);
}

int get_list_entry_parent_to_grandparent_adjacency(RTE_wa_type* wa,
                                                   const RTE_list_entry_base_tag* e,
                                                   MDB_adj_node_info_type* adj)
{
    const RTE_list_entry_base_tag* p = EvalParent(wa, e);
    if (p == nullptr)
        return MDB_STATUS_NOTHING;
    return get_adjacency_between_list_entry_nodes(wa, p->node_id, EvalParentNode(wa, p),
                                                  EvalKeyAdj(wa, p), adj);
}

int get_clist_entry_turn_angle(RTE_wa_type* wa, const RTE_list_entry_base_tag* e, bool forward,
                               std::uint8_t* angle)
{
    *angle = 0;
    MDB_adj_node_info_type in{}, back{};
    int st = get_adjacency_between_list_entry_nodes(wa, EvalParentNode(wa, e), e->node_id,
                                                    EvalKeyAdj(wa, e), &in);
    if (st == MDB_STATUS_SUCCESS)
        st = get_list_entry_parent_to_grandparent_adjacency(wa, e, &back);
    if (st != MDB_STATUS_SUCCESS)
        return st;
    const auto turn = static_cast<std::uint8_t>(in.bearing - back.bearing - 128);
    *angle = forward ? turn : static_cast<std::uint8_t>(-turn);
    return MDB_STATUS_SUCCESS;
}

int list_entry_crosses_roundabout(RTE_wa_type* wa, const RTE_list_entry_base_tag* e,
                                  const MDB_adj_node_info_type* a, const MDB_adj_node_info_type* b,
                                  std::uint8_t* crosses)
{
    *crosses = 0;
    MDB_adj_node_info_type back{};
    const int st = get_list_entry_parent_to_grandparent_adjacency(wa, e, &back);
    if (st != MDB_STATUS_SUCCESS && st != MDB_STATUS_NOTHING)
        return st;
    if ((st == MDB_STATUS_SUCCESS && EvalLinkClass(&back) == kEvalRoundabout) ||
        (a != nullptr && EvalLinkClass(a) == kEvalRoundabout) ||
        (b != nullptr && EvalLinkClass(b) == kEvalRoundabout))
        *crosses = 1;
    return MDB_STATUS_SUCCESS;
}

int fill_solution_restriction_list(RTE_wa_type* wa, std::uint8_t side,
                                   const RTE_list_entry_base_tag* entry, std::uint32_t* nodes,
                                   std::uint32_t* links, std::uint32_t* end)
{
    std::uint32_t slot = RTE_SOL_WINDOW_MID;
    nodes[slot] = entry->node_id;
    *end = slot;
    std::uint32_t steps = 0;
    const RTE_list_entry_base_tag* l = entry;
    while (steps < kEvalHalfSteps && !EvalFrontier(l))
    {
        const RTE_list_entry_base_tag* p = EvalParent(wa, l);
        if (p == nullptr)
            break;
        if (EvalSeed(l))
        {
            // A seed restarted from a key: its anchor is the node before it on the route.
            if (steps == 0)
                return MDB_STATUS_NOTHING;
            slot = side == 0 ? slot - 1 : slot + 1;
            nodes[slot] = p->node_id;
            links[side == 0 ? slot : slot - 1] =
                l->adj_id() == RTE_NO_ADJ ? RTE_NO_NODE : l->adj_id();
            break;
        }
        slot = side == 0 ? slot - 1 : slot + 1;
        nodes[slot] = p->node_id;
        links[side == 0 ? slot : slot - 1] = l->adj_id() == RTE_NO_ADJ ? RTE_NO_NODE : l->adj_id();
        ++steps;
        l = p;
    }
    *end = slot;
    return EvalReconcileHalf(wa, side, nodes, links, end);
}

int rte_eval_solution(RTE_wa_type* wa, RTE_olist_entry_tag* e, bool forward)
{
    RTE_expand_search_type* x = wa->search;
    const MDB_rte_cfg_type* cfg = x->cfg;
    RTE_srch_wa_type* cur = forward ? &wa->fwd : &wa->rev;
    RTE_srch_wa_type* o = forward ? &wa->rev : &wa->fwd;
    const std::uint32_t shift = EvalShift(wa);
    const std::uint32_t node = e->base.node_id;
    const auto e_map = static_cast<std::int16_t>(rte_node_map(node, shift));
    const std::int16_t map_cnt = wa->map_cache != nullptr ? wa->map_cache->map_cnt : 0;

    // Preconditions.
    const bool in_bmap = x->bmap_idx >= 0 && e_map == x->bmap_idx;
    if (in_bmap && map_cnt > 1 && wa->fwd.starts_in_bmap == 0 && wa->rev.starts_in_bmap == 0 &&
        wa->sol_in_bmap + 1u == cfg->max_solutions)
    {
        wa->stop_in_bmap = 1;
        return MDB_STATUS_SUCCESS;
    }
    if (!forward)
        for (std::uint32_t i = 0; i < std::min<std::uint32_t>(x->follow_node_cnt, RTE_FOLLOW_NODES);
             ++i)
            if (x->follow_nodes[i] == node)
                return MDB_STATUS_SUCCESS;
    const std::uint32_t e_parent = EvalParentNode(wa, &e->base);
    if (x->gap_srch != nullptr &&
        RTE_clist_find_seg(wa, o, RTE_seg_id_type{e_parent, node, e->base.adj_id()}) != nullptr)
        return MDB_STATUS_SUCCESS;

    for (RTE_clist_entry_tag* xl = rte_clist_find_first_node(wa, o, node); xl != nullptr;
         xl = rte_clist_find_next_node(wa, o, node, xl))
    {
        // 1. The solution limit; 2. the candidate (a seed anchor is no end of a path).
        if (wa->sol_cnt >= cfg->max_solutions)
            return MDB_STATUS_SUCCESS;
        if (xl->base.list_state() == RTE_LIST_ANCHOR)
            continue;
        EvalCand_t c{};
        c.fwd = forward ? &e->base : &xl->base;
        c.rev = forward ? &xl->base : &e->base;
        c.node = node;
        c.fwd_prev = EvalParentNode(wa, c.fwd);
        c.rev_next = EvalParentNode(wa, c.rev);
        c.fwd_adj = EvalKeyAdj(wa, c.fwd);
        c.rev_adj = EvalKeyAdj(wa, c.rev);
        c.total = EvalAdd(e->base.cost, xl->base.cost);

        // 3. Halves cut off by frontier pruning must reach far enough.
        if ((cur->pruned != 0 && !EvalHasAncestors(wa, &e->base, kEvalHalfSteps)) ||
            (o->pruned != 0 && !EvalHasAncestors(wa, &xl->base, kEvalHalfSteps)))
            continue;
        // 4. Gap re-search: the halves may not overlap.
        if (x->gap_srch != nullptr && EvalOverlaps(wa, o, &e->base, xl))
            continue;

        // 5. Restrictions across the meeting.
        std::uint32_t nodes[RTE_SOL_WINDOW_NODES], links[RTE_SOL_WINDOW_NODES - 1];
        std::fill(std::begin(nodes), std::end(nodes), RTE_NO_NODE);
        std::fill(std::begin(links), std::end(links), RTE_NO_NODE);
        std::uint32_t lo = 0, hi = 0;
        int st = fill_solution_restriction_list(wa, 0, c.fwd, nodes, links, &lo);
        if (st == MDB_STATUS_SUCCESS)
            st = fill_solution_restriction_list(wa, 1, c.rev, nodes, links, &hi);
        if (st == MDB_STATUS_NOTHING)
            continue;
        if (st != MDB_STATUS_SUCCESS)
            return st;
        std::uint32_t restr_cost = 0;
        MDB_rte_nod_wa_type* nod = EvalMap(wa, node);
        if (nod == nullptr)
            return MDB_STATUS_FAILURE;
        // A half has an adjacency at the meeting by its key, or by the window once a node
        // doubled at a map edge was named in the meeting node's map.
        const bool fwd_known =
            c.fwd_adj != RTE_NO_ADJ || links[RTE_SOL_WINDOW_MID - 1] != RTE_NO_NODE;
        const bool rev_known = c.rev_adj != RTE_NO_ADJ || links[RTE_SOL_WINDOW_MID] != RTE_NO_NODE;
        if ((nod->nod.flags >> 1 & 1) != 0 && fwd_known && rev_known && x->restr != nullptr)
        {
            std::uint32_t first = lo;
            while (first < hi && links[first] == RTE_NO_NODE)
                ++first;
            std::uint8_t restricted = 0;
            for (std::uint32_t p = first; p < hi && restricted == 0; ++p)
            {
                if (nodes[p] == RTE_NO_NODE || nodes[p + 1] == RTE_NO_NODE)
                    continue;
                const std::uint32_t to = std::min(p + RTE_RESTR_PATH_MAX - 1, hi);
                st = rte_is_path_restricted(x->restr, nodes, 0, static_cast<std::int8_t>(p),
                                            static_cast<std::int8_t>(to), 1, &restricted,
                                            &restr_cost, &nodes[RTE_SOL_WINDOW_MID]);
                if (st != MDB_STATUS_SUCCESS)
                    return st;
            }
            if (restricted != 0)
                continue;
        }

        // 6. An avoidable detour.
        std::uint8_t avoidable = 0;
        st = rte_is_sol_avoidable_detour(x, forward ? 0 : 1, &e->base,
                                         (e->flags & RTE_OFLAG_AVOID_DETOUR) != 0, &xl->base,
                                         &avoidable);
        if (st != MDB_STATUS_SUCCESS)
            return st;
        if (avoidable != 0)
            continue;

        // 7. Entering an environmental zone at the meeting.
        const bool e_zone = (e->flags & RTE_OFLAG_ZONE_MARK) != 0;
        const std::uint32_t x_parent = EvalParentNode(wa, &xl->base);
        if (cfg->env_zone_rule != 0 && forward != e_zone && x_parent != RTE_NO_NODE &&
            xl->base.adj_id() != RTE_NO_ADJ && x->restr != nullptr &&
            rte_same_map(x_parent, node, shift))
        {
            std::uint8_t zone = 0;
            st = rte_find_env_zone_restr(x->restr, nod, cfg, rte_node_in_map(node, shift),
                                         rte_node_in_map(x_parent, shift), xl->base.adj_id(),
                                         nullptr, &zone);
            if (st != MDB_STATUS_SUCCESS && st != MDB_STATUS_FAILURE)
                return st;
            if (st == MDB_STATUS_SUCCESS && (forward ? zone == 1 : zone != 1))
                c.total = EvalAdd(c.total, cfg->env_zone_cost);
        }

        // 8. Shortest mode's distance limits.
        const std::uint64_t both = std::uint64_t{e->base.cost} + xl->base.cost;
        if (cfg->calc_mode == 0 && ((cfg->min_distance != 0 && cfg->min_distance > both) ||
                                    (cfg->max_distance != 0 && cfg->max_distance < both)))
            continue;

        // 9. Restriction groups crossed at the meeting.
        const bool e_group = (e->flags & RTE_OFLAG_RESTR_GROUP) != 0;
        if (cfg->group_rule != 0 && forward != e_group && x->restr != nullptr)
        {
            const RTE_list_entry_base_tag* seg = &xl->base;
            if (seg->adj_id() == RTE_NO_ADJ)
                seg = EvalParent(wa, seg);
            const std::uint32_t seg_parent = seg != nullptr ? EvalParentNode(wa, seg) : RTE_NO_NODE;
            if (seg != nullptr && seg_parent != RTE_NO_NODE && seg->adj_id() != RTE_NO_ADJ &&
                rte_same_map(seg_parent, seg->node_id, shift))
            {
                std::uint8_t in_group = 0;
                st = rte_is_seg_in_restr_group(
                    x->restr, static_cast<std::int16_t>(rte_node_map(seg->node_id, shift)),
                    rte_node_in_map(seg->node_id, shift), rte_node_in_map(seg_parent, shift),
                    seg->adj_id(), &in_group);
                if (st != MDB_STATUS_SUCCESS)
                    return st;
                if (forward ? in_group != 0 : in_group == 0)
                    c.total = EvalAdd(c.total, rte_restr_scale_cost(x->restr, cfg->group_cost));
            }
        }

        // 10. The arriving adjacencies of both halves at the meeting node.
        MDB_adj_node_info_type af{}, ar{};
        st = get_adjacency_between_list_entry_nodes(wa, c.fwd_prev, node, c.fwd_adj, &af);
        if (st != MDB_STATUS_SUCCESS && st != MDB_STATUS_NOTHING)
            return st;
        const bool have_f = st == MDB_STATUS_SUCCESS;
        st = get_adjacency_between_list_entry_nodes(wa, c.rev_next, node, c.rev_adj, &ar);
        if (st != MDB_STATUS_SUCCESS && st != MDB_STATUS_NOTHING)
            return st;
        const bool have_r = st == MDB_STATUS_SUCCESS;
        const std::uint8_t fwd_dir = have_f ? EvalDir(&af) : 0;
        std::uint8_t rev_dir = have_r ? EvalDir(&ar) : 0;
        if (EvalSeed(c.rev))
            rev_dir ^= 1;

        // 11. Trucks entering a group at the meeting.
        if (cfg->vehicle == kEvalTruck && cfg->group_rule != 0 && x->restr != nullptr)
        {
            const bool f_mark =
                have_f ? (af.adj_bits & 1) != 0 : forward && (e->flags & RTE_OFLAG_GROUP_MARK) != 0;
            const bool r_mark = have_r ? (ar.adj_bits & 1) != 0
                                       : !forward && (e->flags & RTE_OFLAG_GROUP_MARK) != 0;
            if (!f_mark && r_mark)
                c.total = EvalAdd(c.total, rte_restr_scale_cost(x->restr, cfg->group_entry_cost));
        }

        // 12. The join itself, for a candidate that could become the best.
        if (have_f && have_r && (wa->sol_cnt == 0 || c.total < wa->best_cost))
        {
            bool reject = false;
            st = EvalJoin(wa, e, forward, c, af, ar, in_bmap, &c.total, &reject);
            if (st != MDB_STATUS_SUCCESS)
                return st;
            if (reject)
                continue;
        }

        // 13. Two bare seeds meet; with U-turns off, two seeds of the end points' one link
        // meet from its other node (whether or not their adjacencies were read).
        if (EvalSeed(c.fwd) && EvalSeed(c.rev) && c.fwd_adj == RTE_NO_ADJ &&
            c.rev_adj == RTE_NO_ADJ && rte_same_map(c.fwd->node_id, c.rev->node_id, shift))
            continue;
        if (cfg->allow_u_turns == 0 && !in_bmap && EvalEndLinkUTurn(wa, c.fwd, c.rev))
            continue;

        // 14. Accept.
        c.total = EvalAdd(c.total, restr_cost);
        if (wa->sol_cnt == 0 || c.total < wa->best_cost)
        {
            wa->sol_prev_node = c.fwd_prev;
            wa->sol_node = node;
            wa->sol_next_node = c.rev_next;
            wa->best_cost = c.total;
            wa->sol_fwd_adj = c.fwd_adj;
            wa->sol_rev_adj = c.rev_adj;
            wa->sol_fwd_dir = fwd_dir;
            wa->sol_rev_dir = rev_dir;
        }
        rte_clist_mark_solution(wa, o, xl);
        ++wa->sol_cnt;
        if (in_bmap)
            ++wa->sol_in_bmap;
        if (wa->progress_cb != nullptr && cfg->quiet_progress == 0)
        {
            const int p = rte_update_progress(wa->progress_cb, wa->cb_data, wa->progress,
                                              kEvalProgressSolution, wa->map_cache,
                                              static_cast<std::uint8_t>(shift), node, &e_parent);
            if (p != 0)
                return p;
        }
    }
    return MDB_STATUS_SUCCESS;
}
