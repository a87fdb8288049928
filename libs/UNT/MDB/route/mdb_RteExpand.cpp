/*
 * Expands the root label E of one direction's open list: E's node and adjacencies are read, each
 * adjacency chosen for expansion yields at most one new label, and E then moves to the closed
 * list. One ExpNode_t carries what is known of E through the stages, one ExpAdj_t what is known of
 * a single adjacency, while the adjacencies and their data sit in two parallel arrays of the
 * search context. Stage order matters: the arrays are sorted before pointers into them are taken,
 * and adjacencies across a map edge are appended behind the node's own. Reader and step failures
 * noted as deferred still let E be closed, whereas an End answer returns at once.
 */
#include "UNT/MDB/route/mdb_RteExpand.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteAdj.h"
#include "UNT/MDB/graph/mdb_RteNod.h"
#include "UNT/MDB/route/mdb_RteClosedList.h"
#include "UNT/MDB/route/mdb_RteDetour.h"
#include "UNT/MDB/route/mdb_RteMapCache.h"
#include "UNT/MDB/route/mdb_RteNodeAccess.h"
#include "UNT/MDB/route/mdb_RteRestrPath.h"
#include "UNT/MDB/route/mdb_RteStepCost.h"
#include "UNT/MDB/route/mdb_RteStraight.h"

#include <algorithm>
#include <cstring>

namespace
{
// Values of cfg->vehicle that have rules of their own here. The zone rule in ExpFilter compares
// with plain numbers instead.
constexpr std::uint8_t kExpPedestrian = 4, kExpBicycle = 5, kExpTruck = 6;
// Bit of node_flags. Only a node that has it is looked up in its parent's map for the arrival, or
// asked for adjacencies of a neighbouring map.
constexpr std::uint8_t kExpEdgeNode = 0x08;
// The extended information's mark of a junction with traffic lights (ext_byte2 bit 1).
constexpr std::uint8_t kExpControlled = 0x02;
// Serves twice, in the unit of an adjacency's dist: an arrival over a shorter link cancels the
// node's controls, and a label over a shorter link is marked RTE_OFLAG_SHORT_LINK.
constexpr std::uint32_t kExpShortLink = 30;
constexpr std::uint8_t kExpRoundabout = 12;
constexpr std::uint8_t kExpProgressNew = 0, kExpProgressEdge = 4, kExpProgressEdgeNone = 5,
                       kExpProgressDyn = 10;

std::uint8_t ExpRoadClass(const MDB_adj_node_info_type* a)
{
    // Bits 28 to 30, so the result is 0 to 7: flags of 0x30000000 give 3.
    return static_cast<std::uint8_t>(a->adj_flags >> 28 & 7);
}
std::uint8_t ExpLevel(const MDB_adj_node_info_type* a)
{
    return static_cast<std::uint8_t>(a->adj_flags >> 11 & 7);
}
std::uint8_t ExpClass(const MDB_adj_node_info_type* a)
{
    // The larger of the two counts, so level 2 with road class 4 gives 4. The result stays within
    // three bits, which lets ExpNewLabel put it in the low bits of a label's flags, below the
    // speed category at bit 5.
    return std::max(ExpLevel(a), ExpRoadClass(a));
}
std::uint8_t ExpLinkClass(const MDB_adj_node_info_type* a)
{
    // Bits 10 to 14 give 0 to 31, while ExpFilter's table of avoided link classes covers only 0 to
    // 14.
    return static_cast<std::uint8_t>(a->link_attr >> 10 & 0x1F);
}
std::uint32_t ExpLinkId(const MDB_adj_node_info_type* a)
{
    // RTE_NO_ADJ is both the mask of the id bits and the answer for no link, so the result
    // compares directly with a label's adj_id().
    return a->link_ref == 0xFFFFFFFFu ? RTE_NO_ADJ : a->link_ref & RTE_NO_ADJ;
}
std::uint32_t ExpShift(const RTE_expand_search_type* x)
{
    // A search-wide id is the map index above the shift and the map's own node id below it. With
    // the default of 24, node 5 of map 2 is 0x02000005.
    return x->wa->node_id_shift != 0 ? x->wa->node_id_shift : 24;
}

void ExpLogReject(const RTE_expand_search_type* x, const MDB_adj_node_info_type* adj,
                  std::uint8_t reason)
{
    // Needs a log, its callback and the rejection bit. The callback's result is ignored, so
    // logging cannot stop a search.
    const MDB_route_log_wa_type* log = x->wa->log;
    if (log == nullptr || log->log == nullptr || (log->enabled & RTE_LOG_REJECTIONS) == 0)
        return;
    std::uint8_t rec[gcMdbAdjLogSize];
    mdb_rte_log_adj(adj, rec);
    (void)log->log(reason, rec, gcMdbAdjLogSize);
}

void ExpLogCut(const RTE_expand_search_type* x, std::uint32_t node_id)
{
    const MDB_route_log_wa_type* log = x->wa->log;
    if (log == nullptr || log->log == nullptr || (log->enabled & RTE_LOG_REJECTIONS) == 0)
        return;
    // The id is written lowest byte first whatever the machine's byte order: 0x02000005 becomes 05
    // 00 00 02.
    const std::uint8_t rec[4] = {
        static_cast<std::uint8_t>(node_id), static_cast<std::uint8_t>(node_id >> 8),
        static_cast<std::uint8_t>(node_id >> 16), static_cast<std::uint8_t>(node_id >> 24)};
    (void)log->log(RTE_LOG_ADJS_CUT, rec, sizeof rec);
}

int ExpProgress(const RTE_expand_search_type* x, std::uint8_t kind, std::uint32_t node_id,
                const std::uint32_t* node_id2)
{
    // Without a callback, or with quiet progress, the answer is 0, which callers read as go on.
    // Any other value ends the expansion.
    if (x->progress_cb == nullptr || x->cfg->quiet_progress != 0)
        return 0;
    return rte_update_progress(x->progress_cb, x->cb_data, x->progress, kind, x->wa->map_cache,
                               static_cast<std::uint8_t>(ExpShift(x)), node_id, node_id2);
}

void ExpFree(RTE_wa_type* wa, RTE_srch_wa_type* s, RTE_olist_entry_tag* n)
{
    // The label must already be out of the open list and out of its parent's child chain, because
    // its memory goes straight back to the heap and other labels refer to it by offset.
    --s->olist_cnt;
    mdb_blk_heap_free(&wa->heap, n);
}

// The settled label of a key in the direction's closed list or, in gap re-search mode, in the
// snapshot of the direction searched again.
RTE_clist_entry_tag* ExpSettled(RTE_expand_search_type* x, RTE_srch_wa_type* s,
                                const RTE_seg_id_type& key)
{
    // The direction's own closed list comes first; the snapshot is asked only when that has
    // nothing and a gap is being searched again.
    RTE_clist_entry_tag* found = RTE_clist_find_seg(x->wa, s, key);
    if (found != nullptr || x->gap_srch == nullptr)
        return found;
    RTE_seg_id_type k = key;
    // The snapshot holds segments as its own direction travels them. The other direction crosses
    // the same link the opposite way, so a label at node 7 coming from 3 is looked up as one at 3
    // coming from 7.
    if (x->gap_srch != s)
        std::swap(k.node_id, k.prev_node_id);
    return RTE_clist_find_seg_in_lists(x->wa, x->gap_srch, x->gap_srch->clist_prev, k);
}

// The fixed scratch of one node's turn restrictions.
struct ExpRestr_t
{
    // One slot per adjacency. A slot of extra holds a cost to add, or RTE_COST_FORBIDDEN for a
    // turn that may not be made; zero means no restriction.
    std::uint32_t extra[RTE_EXPAND_MAX_ADJS];
    std::uint8_t zone[RTE_EXPAND_MAX_ADJS], group[RTE_EXPAND_MAX_ADJS], kind30[RTE_EXPAND_MAX_ADJS];
};
} // namespace

void rte_expand_access(const RTE_expand_search_type* x, const RTE_srch_wa_type* s,
                       const RTE_olist_entry_tag* e, const MDB_rte_nod_wa_type* nod,
                       const scposn_type* node_posn, const MDB_adj_node_info_type* adj,
                       RTE_expand_adj_type* data)
{
    // Only classifies the adjacency; whether a forbidden one is dropped is up to ExpFilter. The
    // mask comes from the record of the map that holds the adjacency, which for an appended one is
    // not the map of E's node.
    const MDB_rte_cfg_type* cfg = x->cfg;
    const std::uint16_t mask = nod->nod.ext_value26;
    const std::uint16_t w = rte_adj_access_word(adj);
    data->access = RTE_ACCESS_OPEN;
    data->penalty = 0;
    data->truck_exception = 0;
    // With avoid_carpool at 0, a word whose masked bits equal one of the two patterns leaves the
    // link open although the vehicle's own flag is set. The patterns differ in bit 2 alone, so
    // that bit does not matter.
    if (mdb_is_access_flag_set(cfg->vehicle, w, mask) != 0 &&
        !(cfg->avoid_carpool == 0 &&
          ((w & mask) == (mask & 0xFDF5) || (w & mask) == (mask & 0xFDF1))))
    {
        // The penalty is the lowest access cost among the vehicle kinds the link does let through.
        // If it admits two kinds that cost 500 and 200, the penalty is 200; if it admits none, or
        // only kinds with a forbidden cost, the link is forbidden.
        std::uint32_t least = RTE_COST_FORBIDDEN;
        for (std::uint8_t i = 0; i < 12; ++i)
            if (mdb_is_access_flag_set(i, w, mask) == 0)
                least = std::min(least, cfg->access_cost[i]);
        data->access = least == RTE_COST_FORBIDDEN ? RTE_ACCESS_FORBIDDEN : RTE_ACCESS_PENALISED;
        data->penalty = least;
        // A truck may still use some forbidden links close to the destination. The distance is
        // measured from the expanded node, not from the link's far end, and truck_exception
        // records that the link is open for this reason only.
        if (data->access == RTE_ACCESS_FORBIDDEN && cfg->vehicle == kExpTruck &&
            nod->min_safe_truck_level != 1 && (w & 0x40) != 0 && (w & 0x100) == 0 &&
            rte_octagonal_distance(x->cos_lat, node_posn, &x->dest_posn) < cfg->near_dest_dist)
        {
            data->access = RTE_ACCESS_OPEN;
            data->penalty = 0;
            data->truck_exception = 1;
        }
    }
    if (cfg->vehicle == kExpTruck && cfg->group_rule != 0)
    {
        // With the group rule on, a marked link is open to a truck whatever its access word said.
        const bool marked = (adj->adj_bits & 1) != 0;
        const bool e_marked = (e->flags & RTE_OFLAG_GROUP_MARK) != 0;
        if (marked)
        {
            data->access = RTE_ACCESS_OPEN;
            data->penalty = 0;
        }
        const bool forward = s == &x->wa->fwd;
        // The entry cost is due where the vehicle drives from an unmarked link onto a marked one.
        // The reverse search meets that place from the other end, with E marked and the adjacency
        // not, so its test is mirrored. The cost replaces an earlier penalty and is not added to
        // it.
        if (data->access != RTE_ACCESS_FORBIDDEN &&
            ((forward && marked && !e_marked) || (!forward && !marked && e_marked)))
        {
            data->access = RTE_ACCESS_PENALISED;
            data->penalty = cfg->group_entry_cost;
        }
    }
}

namespace
{
// What the stages of one expansion share about the expanded label E and its node.
struct ExpNode_t
{
    RTE_wa_type* wa;
    const MDB_rte_cfg_type* cfg;
    // Start of the label heap. Parents, children and the jump list are stored as offsets from
    // here, not as pointers.
    std::uint8_t* base;
    bool forward;
    std::uint8_t side;
    std::uint32_t shift;
    RTE_olist_entry_tag* e;
    // The level searched from the node, and the cost bound below which a label that goes down
    // a level is kept (all ones: no bound).
    std::uint8_t lvl;
    std::uint64_t descent;
    std::int16_t map_idx;
    bool fast_bmap;
    MDB_rte_nod_wa_type* nod;
    MDB_rte_node_block_type block;
    MDB_rte_node_info_type info;
    scposn_type node_posn;
    // A failed read does not end the expansion: it empties the adjacency list, becomes the
    // deferred status, and E is still closed.
    int read_status;
    // The node's own adjacencies (count), and with those across a map edge (total).
    std::uint32_t count, list_end, total;
    MDB_rte_node_ext_info_type ext;
    // The adjacency E arrived by, and what is known of the arrival.
    const MDB_adj_node_info_type* back;
    // A copy of its own, because this adjacency belongs to the parent's map and is not in the
    // search's array. In that case back stays null although arrival_known is true.
    MDB_adj_node_info_type parent_adj;
    bool arrival_known, crossed_edge, to_jumps;
    // Direction of travel into the node in 1/256 turn. It is 0 when the arrival is unknown, so
    // arrival_known has to be checked before it is used as a direction.
    std::uint8_t heading_in;
    std::uint16_t arrival_access;
    // The adjacencies expanded, [first, last).
    std::uint32_t first, last;
    std::uint8_t node_max_class, max_class, cat_e;
    // The first reader's or step's failure, given back once E is closed.
    int deferred;
};

// What the stages of one adjacency's step share.
struct ExpAdj_t
{
    // Index into both the adjacencies and their data. A slot at or beyond the node's own count was
    // appended from the neighbouring map.
    std::uint32_t slot;
    MDB_adj_node_info_type* adj;
    RTE_expand_adj_type* data;
    bool appended;
    MDB_rte_nod_wa_type* anod;
    std::uint32_t lf;
    bool exempt;
    std::uint8_t lclass;
    bool zone_vehicle;
    std::uint32_t target;
    RTE_seg_id_type key;
    // Only a pointer into a closed list; ExpOverSettled must look it up again after allocating a
    // closed entry.
    RTE_clist_entry_tag* settled;
    // Belongs to this step until ExpFile hands it to a list, so a stage that drops the adjacency
    // has to free the label first.
    RTE_olist_entry_tag* n;
    RTE_step_out_type step;
};

// A stage's answer: go on with the next stage, drop the adjacency (the next one follows), or
// end the expansion with a status.
struct ExpNext_t
{
    enum Kind_t : std::uint8_t
    {
        GoOn,
        Drop,
        End
    } kind;
    // Read only with End, where 0 is possible too: a label beyond the track limit is closed
    // unexpanded and the expansion ends without an error.
    int status;
};
constexpr ExpNext_t kExpGoOn{ExpNext_t::GoOn, 0}, kExpDrop{ExpNext_t::Drop, 0};
constexpr ExpNext_t ExpEnd(int status)
{
    return {ExpNext_t::End, status};
}

// Stage 1: the node of the open list's root E, its level and its record.
ExpNext_t ExpNode(RTE_expand_search_type* x, RTE_srch_wa_type* s, ExpNode_t& n)
{
    const MDB_rte_cfg_type* cfg = n.cfg;
    RTE_olist_entry_tag* e = n.e = RTE_open_list_root(&s->olist);
    if (e == nullptr)
        return ExpEnd(MDB_STATUS_NOTHING);
    n.wa->pref.pref_done = 0;
    e->rte_lvl = rte_routing_level_controller_get_routing_level_for_node(&s->lvl_ctrl, e);
    // e->rte_lvl keeps the controller's level while lvl may be lowered below. ExpEstimate
    // recognises a descent by the two being different.
    n.lvl = std::min(e->rte_lvl, cfg->max_level);
    n.descent = 0xFFFFFFFFu;
    // Slow vehicles, and settings that exclude category 2 or 3, search one level below the top.
    // The bound leaves some slack over E's own cost plus estimate: with 10000 and lvl_slack 10 it
    // is 10000 + 1000 + 1 = 11001. A slack of 0 is taken as 1, which avoids a division by zero.
    if ((cfg->vehicle == kExpPedestrian || cfg->vehicle == kExpBicycle ||
         cfg->road_class_pref[2] == 255 || cfg->road_class_pref[3] == 255) &&
        n.lvl == cfg->max_level && n.lvl > 0)
    {
        const std::uint64_t f = std::uint64_t{e->base.cost} + e->estimate;
        n.descent = f + f / std::max<std::uint8_t>(cfg->lvl_slack, 1) + 1;
        --n.lvl;
    }
    s->max_rte_lvl = std::max(s->max_rte_lvl, n.lvl);
    n.map_idx = static_cast<std::int16_t>(rte_node_map(e->base.node_id, n.shift));
    // Set for a label with speed category 5 or more that stands in the base map; it lifts the
    // U-turn ban in ExpFilter.
    n.fast_bmap = rte_oflag_speed_cat(e->flags) > 4 && x->bmap_idx >= 0 && n.map_idx == x->bmap_idx;
    n.nod = RTE_get_map(n.wa, n.map_idx, true);
    // This returns with E still in the open list, unlike a failed node read, which is deferred
    // until E is closed.
    if (n.nod == nullptr)
        return ExpEnd(MDB_STATUS_FAILURE);

    n.info.node_id = rte_node_in_map(e->base.node_id, n.shift);
    n.read_status = RTE_get_node_info(n.nod, &n.block, &n.info, n.wa->node_access);
    n.node_posn = scposn_type{n.info.lat, n.info.lon};
    // A node whose track cost exceeds the limit is settled without being expanded. Closing it is
    // essential, since E would otherwise be the root again at the next call.
    if (n.read_status == MDB_STATUS_SUCCESS && cfg->track_first != nullptr &&
        cfg->track_limit != 0 && rte_get_trk_cost(x->cost, &n.node_posn) > cfg->track_limit)
    {
        e->base.set_list_state(RTE_LIST_CLOSED);
        return ExpEnd(rte_clist_close_root(n.wa, s, e));
    }
    return kExpGoOn;
}

// The node's adjacencies (a cut list keeps what fits), avoid-detour roads first, each in its
// order, with their speeds.
void ExpAdjacencies(RTE_expand_search_type* x, ExpNode_t& n)
{
    const MDB_rte_cfg_type* cfg = n.cfg;
    n.count = n.list_end = 0;
    if (n.read_status == MDB_STATUS_SUCCESS)
    {
        // The own adjacencies have a smaller claim on the array than its full size; ExpAcrossEdge
        // gets the slots that remain up to RTE_EXPAND_MAX_ADJS.
        n.read_status =
            RTE_get_node_adj_list(n.nod, n.wa->node_access, &n.info, &n.block, n.lvl, x->adjs,
                                  RTE_EXPAND_OWN_ADJS, &n.count, &n.list_end, nullptr, nullptr, 0);
        // An overfull node is not a failure: the cut is logged and the expansion goes on with the
        // adjacencies that fit.
        if (n.read_status == MDB_STATUS_LIMIT)
        {
            ExpLogCut(x, n.e->base.node_id);
            n.count = RTE_EXPAND_OWN_ADJS;
            n.read_status = MDB_STATUS_SUCCESS;
        }
        else if (n.read_status == MDB_STATUS_NOTHING)
            n.read_status = MDB_STATUS_SUCCESS;
        // Must follow the adjacency read, because it takes the list_end that read has set.
        if (n.read_status == MDB_STATUS_SUCCESS && x->traffic_ctrl_on != 0)
            (void)MDB_rte_get_node_ext_info_frmt2(n.nod, n.info.node_id, &n.block, &n.info, &n.ext,
                                                  &n.list_end);
    }
    if (n.read_status != MDB_STATUS_SUCCESS)
        n.count = 0;
    for (std::uint32_t i = 0; i < n.count; ++i)
    {
        // The array is reused from node to node, so the previous expansion's data has to be
        // cleared first.
        x->adj_data[i] = RTE_expand_adj_type{};
        x->adj_data[i].detour = RTE_is_adj_avoid_detour(x, &x->adjs[i]);
    }
    for (std::uint32_t i = 0; i < n.count; ++i)
    {
        if (x->adj_data[i].detour != 0)
            continue;
        for (std::uint32_t k = i + 1; k < n.count; ++k)
            if (x->adj_data[k].detour != 0)
            {
                // Both arrays are swapped together, since a slot of one describes the same slot of
                // the other. This must be finished before ExpArrival keeps a pointer into the
                // adjacencies.
                std::swap(x->adjs[i], x->adjs[k]);
                std::swap(x->adj_data[i], x->adj_data[k]);
                break;
            }
    }
    if (n.read_status == MDB_STATUS_SUCCESS)
        rte_assign_adj_speeds_from_speed_cat_lmt(x->adjs, n.count, cfg->speed);
}

// The arrival: the adjacency back along E's link, or across a map edge the parent's adjacency
// along it; the heading and the access word E arrived with.
void ExpArrival(RTE_expand_search_type* x, ExpNode_t& n)
{
    RTE_olist_entry_tag* e = n.e;
    n.back = nullptr;
    const std::uint8_t e_dir = (e->flags & RTE_OFLAG_LINK_DIR) != 0 ? 1 : 0;
    // The way back is the same link seen from its other end, so its id must match and its
    // direction bit must differ from E's. The bit also tells apart the two entries of a link that
    // begins and ends at this node.
    for (std::uint32_t i = 0; i < n.count && n.back == nullptr; ++i)
        if (ExpLinkId(&x->adjs[i]) == e->base.adj_id() &&
            ((x->adjs[i].adj_flags >> 2) & 1) != e_dir)
            n.back = &x->adjs[i];
    n.arrival_known = n.back != nullptr;
    // The adjacency back points to where the path came from, so half a turn (128) is taken off:
    // bearing 200 gives heading 72, and bearing 40 wraps round to 168.
    n.heading_in = n.back != nullptr ? static_cast<std::uint8_t>(n.back->bearing - 128) : 0;
    n.arrival_access = n.back != nullptr ? rte_adj_access_word(n.back) : 0;
    const auto* parent =
        static_cast<const RTE_list_entry_base_tag*>(rte_entry_at(n.base, e->base.parent));
    // A seed at a node of its end point hangs from an anchor without a node: it arrived over no
    // map edge.
    n.crossed_edge = parent != nullptr && parent->node_id != RTE_NO_NODE &&
                     !rte_same_map(parent->node_id, e->base.node_id, n.shift);
    // E stands at the copy of a border node in the new map, and its link may not be listed there.
    // The parent's map is then asked for the same link in the same direction.
    if (!n.arrival_known && n.crossed_edge && (n.info.node_flags & kExpEdgeNode) != 0)
    {
        const auto pidx = static_cast<std::int16_t>(rte_node_map(parent->node_id, n.shift));
        MDB_rte_nod_wa_type* pnod = RTE_get_map(n.wa, pidx, true);
        if (pnod != nullptr &&
            RTE_get_node_adjacency_along_link(n.wa->node_access, pnod,
                                              rte_node_in_map(parent->node_id, n.shift),
                                              e->base.adj_id(), e_dir, &n.parent_adj) == 0)
        {
            n.arrival_known = true;
            // This adjacency already points along the travel, so its bearing is used without the
            // half turn applied above.
            n.heading_in = n.parent_adj.bearing;
            n.arrival_access = rte_adj_access_word(&n.parent_adj);
        }
    }
}

// The node of map `nod` (search-wide id, map index `idx`) at a position among a node's
// adjacencies there; all ones when none leads there.
std::uint32_t ExpNodeAt(const RTE_expand_search_type* x, MDB_rte_nod_wa_type* nod, std::int16_t idx,
                        std::uint32_t shift, const MDB_adj_node_info_type* adjs,
                        std::uint32_t count, const scposn_type& at)
{
    for (std::uint32_t i = 0; i < count; ++i)
    {
        if (adjs[i].node_id == RTE_NO_NODE)
            continue;
        MDB_rte_node_block_type block{};
        MDB_rte_node_info_type far{};
        far.node_id = adjs[i].node_id;
        // Ids of two maps cannot be compared, so the node is recognised by exactly equal
        // coordinates. A far node that cannot be read is passed over, and the first match wins.
        if (RTE_get_node_info(nod, &block, &far, x->wa->node_access) == MDB_STATUS_SUCCESS &&
            far.lat == at.lat && far.lon == at.lon)
            return adjs[i].node_id | static_cast<std::uint32_t>(idx) << shift;
    }
    return RTE_NO_NODE;
}

// The position of a search-wide node.
bool ExpPositionOf(RTE_wa_type* wa, std::uint32_t id, std::uint32_t shift, scposn_type* at)
{
    MDB_rte_nod_wa_type* nod =
        RTE_get_map(wa, static_cast<std::int16_t>(rte_node_map(id, shift)), true);
    MDB_rte_node_block_type block{};
    MDB_rte_node_info_type info{};
    info.node_id = rte_node_in_map(id, shift);
    // On failure the position is left as it was and the answer is false, which the caller takes as
    // the node having no name in the other map.
    if (nod == nullptr ||
        RTE_get_node_info(nod, &block, &info, wa->node_access) != MDB_STATUS_SUCCESS)
        return false;
    *at = {info.lat, info.lon};
    return true;
}

// A turn over a border node whose two copies the path joins: E stands at the copy in its own
// map, its parent at the copy in the map the path came from. A turn restriction of either map
// is judged on the three nodes of the turn named in that map (the node before the edge named
// in E's map by its position, or each adjacency's far end named in the parent's map), when
// that map holds the links; a restricted turn forbids the adjacency, a costed one adds its cost.
int ExpBansAcrossEdge(RTE_expand_search_type* x, const ExpNode_t& n, std::uint32_t* extra)
{
    RTE_wa_type* wa = n.wa;
    const auto* parent =
        static_cast<const RTE_list_entry_base_tag*>(rte_entry_at(n.base, n.e->base.parent));
    const auto* before =
        parent != nullptr
            ? static_cast<const RTE_list_entry_base_tag*>(rte_entry_at(n.base, parent->parent))
            : nullptr;
    // Without a node before the parent in the parent's own map there is no complete turn to judge,
    // and the adjacencies keep the restrictions already found.
    if (x->restr == nullptr || before == nullptr || before->node_id == RTE_NO_NODE ||
        !rte_same_map(before->node_id, parent->node_id, n.shift))
        return MDB_STATUS_SUCCESS;
    const auto pidx = static_cast<std::int16_t>(rte_node_map(parent->node_id, n.shift));
    MDB_rte_nod_wa_type* pnod = RTE_get_map(wa, pidx, true);
    if (pnod == nullptr)
        return MDB_STATUS_SUCCESS;
    MDB_rte_node_block_type pblock{};
    MDB_rte_node_info_type pinfo{};
    pinfo.node_id = rte_node_in_map(parent->node_id, n.shift);
    int st = RTE_get_node_info(pnod, &pblock, &pinfo, wa->node_access);
    if (st != MDB_STATUS_SUCCESS)
        return st;
    // Bit 4 of node_flags tells whether a copy of the node carries restrictions. If neither copy
    // does, the far ends need not be read at all.
    const bool own_bans = (n.info.node_flags >> 4 & 1) != 0;
    const bool parent_bans = (pinfo.node_flags >> 4 & 1) != 0;
    if (!own_bans && !parent_bans)
        return MDB_STATUS_SUCCESS;
    // A separate array is needed because the search's own still holds the adjacencies of E's node.
    // A cut list is accepted; a far end missing from it just has no name in the parent's map.
    MDB_adj_node_info_type padjs[RTE_EXPAND_MAX_ADJS];
    RTE_node_adjs_type read{};
    if (parent_bans)
    {
        st = RTE_get_node_with_adjs(wa->node_access, pnod, pinfo.node_id, padjs,
                                    RTE_EXPAND_MAX_ADJS, nullptr, nullptr, &read);
        if (st != MDB_STATUS_SUCCESS && st != MDB_STATUS_LIMIT)
            return st;
    }
    // The node before the edge named in E's map.
    std::uint32_t before_own = RTE_NO_NODE;
    scposn_type at{};
    // Worked out once, as the node before the edge is the same for all adjacencies.
    if (own_bans && ExpPositionOf(wa, before->node_id, n.shift, &at))
        before_own = ExpNodeAt(x, n.nod, n.map_idx, n.shift, x->adjs, n.count, at);
    const std::uint32_t own_id = n.e->base.node_id;
    for (std::uint32_t j = 0; j < n.count; ++j)
    {
        const MDB_adj_node_info_type& a = x->adjs[j];
        if (a.node_id == RTE_NO_NODE || extra[j] == RTE_COST_FORBIDDEN)
            continue;
        const std::uint32_t far = a.node_id | static_cast<std::uint32_t>(n.map_idx) << n.shift;
        std::uint32_t far_parent = RTE_NO_NODE;
        if (parent_bans && ExpPositionOf(wa, far, n.shift, &at))
            far_parent = ExpNodeAt(x, pnod, pidx, n.shift, padjs, read.count, at);
        // The same turn named once per map. If the path ran 10, 11 in one map and continues 21, 22
        // in the next, with 11 and 21 being the border node, the windows are 10, 11, (22 as named
        // there) and (10 as named here), 21, 22.
        const std::uint32_t windows[2][3] = {{before->node_id, parent->node_id, far_parent},
                                             {before_own, own_id, far}};
        for (const auto& w : windows)
        {
            // A window with an unnamed end cannot be judged, and one that leads back to its first
            // node is left to the U-turn filter.
            if (w[0] == RTE_NO_NODE || w[2] == RTE_NO_NODE || w[0] == w[2])
                continue;
            // In the order of travel.
            const std::uint32_t ids[3] = {n.forward ? w[0] : w[2], w[1], n.forward ? w[2] : w[0]};
            std::uint8_t restricted = 0;
            std::uint32_t cost = 0;
            st = rte_is_path_restricted(x->restr, ids, 0, 0, 2, 1, &restricted, &cost, nullptr);
            if (st != MDB_STATUS_SUCCESS)
                return st;
            if (restricted != 0)
                extra[j] = RTE_COST_FORBIDDEN;
            else
                extra[j] = std::max(extra[j], cost);
            // The larger cost is kept and not the sum, so a restriction stored in both maps counts
            // once: 40 from one and 60 from the other give 60. Once a window forbids the turn, the
            // second cannot change that.
            if (extra[j] == RTE_COST_FORBIDDEN)
                break;
        }
    }
    return MDB_STATUS_SUCCESS;
}

// Turn restrictions (the level controller learns from the node), dynamic speeds and node
// controls of the adjacencies.
ExpNext_t ExpRestrictions(RTE_expand_search_type* x, RTE_srch_wa_type* s, ExpNode_t& n)
{
    const MDB_rte_cfg_type* cfg = n.cfg;
    ExpRestr_t restr{};
    if (n.count > 0)
    {
        // When E came over a map edge there may be no adjacency back, and the node before is
        // passed as RTE_NO_NODE; ExpBansAcrossEdge then judges the turn over the edge.
        int st = rte_apply_turn_restrictions(
            x->restr, n.e, n.nod, x->adjs, n.count, &n.info, &n.block,
            n.back != nullptr ? n.back->node_id : RTE_NO_NODE, n.list_end, restr.extra, 1,
            restr.zone, restr.group, restr.kind30);
        if (st != MDB_STATUS_SUCCESS)
            return ExpEnd(st);
        if (n.crossed_edge && (st = ExpBansAcrossEdge(x, n, restr.extra)) != MDB_STATUS_SUCCESS)
            return ExpEnd(st);
    }
    for (std::uint32_t i = 0; i < n.count; ++i)
    {
        x->adj_data[i].extra = restr.extra[i];
        x->adj_data[i].zone = restr.zone[i];
        x->adj_data[i].group = restr.group[i];
        x->adj_data[i].kind30 = restr.kind30[i];
    }
    // Told about the node even when it has no adjacencies, and before the ones across a map edge
    // are appended.
    rte_routing_level_controller_notify_of_closing_node(&s->lvl_ctrl, n.e, &n.info, x->adjs,
                                                        n.count);

    if (x->dyn != nullptr && x->dyn->callback != nullptr &&
        (cfg->calc_mode == 1 || cfg->calc_mode == 2))
        for (std::uint32_t i = 0; i < n.count; ++i)
        {
            std::uint32_t dyn_cost = 0;
            bool changed = false;
            (void)rte_apply_dynamic_speed_to_adj(x->dyn, n.nod, n.info.node_id, nullptr, nullptr,
                                                 n.forward ? 0 : 1, &x->adjs[i], &dyn_cost,
                                                 &changed);
            // Keeps just the fact that the speed changed; it makes ExpFile send a second progress
            // report for the label.
            x->adj_data[i].dyn = changed ? 1 : 0;
        }
    // The control applies to all of the node's own adjacencies unless the path arrived over a link
    // shorter than 30: a link of 29 cancels it, one of 30 does not. With no adjacency back it
    // applies.
    if (x->traffic_ctrl_on != 0 && (n.ext.ext_byte2 & kExpControlled) != 0 &&
        !(n.back != nullptr && n.back->dist < kExpShortLink))
        for (std::uint32_t i = 0; i < n.count; ++i)
            x->adj_data[i].ctrl = 1;
    return kExpGoOn;
}

// The continuation across a map edge: the adjacencies of the neighbouring map appended after
// the node's own, unless a jump to the base map would leave a turn behind.
ExpNext_t ExpAcrossEdge(RTE_expand_search_type* x, ExpNode_t& n)
{
    RTE_olist_entry_tag* e = n.e;
    const std::uint32_t count = n.count;
    x->own_cnt = count;
    n.total = count;
    n.to_jumps = false;
    x->appended_idx = -1;
    // Not tried when E itself has just crossed an edge, since the continuation would lead straight
    // back to the map it came from.
    if (n.read_status == MDB_STATUS_SUCCESS && (n.info.node_flags & kExpEdgeNode) != 0 &&
        !n.crossed_edge && x->multi != nullptr)
    {
        std::uint32_t added = 0;
        std::int16_t nidx = -1;
        const int st = rte_get_multi_map_adjacency(x->multi, n.side, &x->adjs[count],
                                                   RTE_EXPAND_MAX_ADJS - count, &n.info,
                                                   rte_oflag_road_class(e->flags), n.lvl, n.map_idx,
                                                   &added, &nidx, n.heading_in, n.arrival_known);
        if (st == MDB_STATUS_SUCCESS && added > 0)
        {
            x->appended_idx = nidx;
            n.to_jumps = x->bmap_idx >= 0 && nidx == x->bmap_idx;
            bool drop = false;
            // A jump to the base map is given up when another own adjacency shares the arriving
            // link's id or leads on within 32/256 turn (45 degrees) of straight ahead. The
            // difference wraps: heading 250 and bearing 10 give 16, which counts as straight.
            // Without an adjacency back the jump is kept.
            if (n.to_jumps && n.back != nullptr)
                for (std::uint32_t i = 0; i < count && !drop; ++i)
                {
                    const MDB_adj_node_info_type& a = x->adjs[i];
                    if (&a == n.back)
                        continue;
                    const std::uint8_t turn = static_cast<std::uint8_t>(a.bearing - n.heading_in);
                    drop = turn <= 32 || turn >= 224 || ExpLinkId(&a) == ExpLinkId(n.back);
                }
            if (!drop)
            {
                for (std::uint32_t i = count; i < count + added; ++i)
                {
                    MDB_adj_node_info_type& a = x->adjs[i];
                    // Crossing the edge is no turn and no new road, so the appended adjacency
                    // takes over the heading and access word of the arrival.
                    a.bearing = n.heading_in;
                    // The access word is stored in two pieces: its low ten bits at bit 17 of
                    // adj_flags, its upper six in the low bits of link_attr2. For 0xFC01 these are
                    // 1 and 0x3F.
                    a.adj_flags = (a.adj_flags & ~(0x3FFu << 17)) |
                                  std::uint32_t{n.arrival_access & 0x3FFu} << 17;
                    a.link_attr2 = static_cast<std::uint16_t>((a.link_attr2 & ~0x3Fu) |
                                                              (n.arrival_access >> 10 & 0x3F));
                    // ExpAdjacencies has prepared data for the own slots only. No turn
                    // restrictions were read for these, so the group mark is carried on from E.
                    x->adj_data[i] = RTE_expand_adj_type{};
                    x->adj_data[i].group = (e->flags & RTE_OFLAG_RESTR_GROUP) != 0 ? 1 : 0;
                    x->adj_data[i].detour = RTE_is_adj_avoid_detour(x, &a);
                }
                n.total = count + added;
            }
            // The first appended node is reported even when the jump was given up and the
            // adjacencies stay out of the expansion.
            const std::uint32_t other = x->adjs[count].node_id | static_cast<std::uint32_t>(nidx)
                                                                     << n.shift;
            const int p = ExpProgress(x, kExpProgressEdge, e->base.node_id, &other);
            if (p != 0)
                return ExpEnd(p);
        }
        else if (ExpProgress(x, kExpProgressEdgeNone, e->base.node_id, nullptr) != 0)
            return ExpEnd(1);
    }
    x->adj_cnt = n.total;
    return kExpGoOn;
}

// Which adjacencies are expanded: following the start road one only, else all; and the class
// offered along the path.
void ExpRange(RTE_expand_search_type* x, ExpNode_t& n)
{
    n.first = 0;
    n.last = n.total;
    if (n.forward && x->follow_dist > 0)
    {
        std::uint32_t chosen = RTE_EXPAND_MAX_ADJS;
        // A continuation across the edge is preferred, then the node's single adjacency, and only
        // then is the straightest one looked for.
        if (n.total > n.count)
            chosen = n.count;
        else if (n.count == 1)
            chosen = 0;
        else if (x->follow_wa != nullptr && n.count > 0)
        {
            std::uint32_t out = 0;
            const std::uint32_t incoming =
                n.back != nullptr ? static_cast<std::uint32_t>(n.back - x->adjs) : 0xFFFFFFFFu;
            if (MDB_find_straight_adj(x->follow_wa, x->adjs, n.count, x->follow_scratch, incoming,
                                      &out, 0) != 0 &&
                out < n.count)
                chosen = out;
        }
        // With no clear way on, following the start road ends for good and all adjacencies are
        // expanded.
        if (chosen == RTE_EXPAND_MAX_ADJS)
            x->follow_dist = 0;
        else
        {
            n.first = chosen;
            n.last = chosen + 1;
        }
    }
    n.node_max_class = 0;
    // Runs over all adjacencies, including those left out when a single one is followed, because
    // the class describes the node and not the choice.
    for (std::uint32_t i = 0; i < n.total; ++i)
        n.node_max_class = std::max(n.node_max_class, ExpClass(&x->adjs[i]));
    n.max_class = std::max(rte_oflag_max_class(n.e->flags), n.node_max_class);
    n.cat_e = rte_label_category(n.nod, n.e);
    n.deferred = n.read_status;
}

// Stage 2: the filters of one adjacency, and the settled label of its key.
ExpNext_t ExpFilter(RTE_expand_search_type* x, RTE_srch_wa_type* s, const ExpNode_t& n, ExpAdj_t& a)
{
    const MDB_rte_cfg_type* cfg = n.cfg;
    RTE_olist_entry_tag* e = n.e;
    MDB_adj_node_info_type* adj = a.adj;
    RTE_expand_adj_type* data = a.data;
    a.appended = a.slot >= n.count;
    a.anod = a.appended ? RTE_get_map(n.wa, x->appended_idx, true) : n.nod;
    if (a.anod == nullptr)
        return ExpEnd(MDB_STATUS_FAILURE);
    a.lf = adj->adj_flags;
    // An exempt link passes most of the avoidance settings below, but not access, one-way, zone or
    // turn rules.
    a.exempt = (adj->link_attr2 & 0x1000) != 0;
    a.lclass = ExpLinkClass(adj);
    const std::uint32_t lf = a.lf;
    const bool exempt = a.exempt;
    const std::uint8_t lclass = a.lclass;

    // Compares pointers: back points into the same array, so this is exactly the adjacency E
    // arrived by.
    if (adj == n.back && cfg->allow_u_turns == 0 && !n.fast_bmap)
    {
        ExpLogReject(x, adj, RTE_REJECT_U_TURN);
        return kExpDrop;
    }
    if (adj->node_id == RTE_NO_NODE)
    {
        ExpLogReject(x, adj, RTE_REJECT_NO_NODE);
        return kExpDrop;
    }
    // Turns forbidden by ExpRestrictions end here, without a log entry.
    if (data->extra == RTE_COST_FORBIDDEN)
        return kExpDrop;
    // Base-map links are usable only until the direction has taken an ordinary link; ExpEstimate
    // sets the bar when that happens.
    if (cfg->use_bmap_jumps != 0 && (a.anod->nod.flags >> 22 & 1) != 0 &&
        (adj->link_attr & 0x80) != 0 && s->bmap_links_barred != 0)
    {
        ExpLogReject(x, adj, RTE_REJECT_BMAP_LINK);
        return kExpDrop;
    }
    // Has to run before the access test below, and before the step cost and ExpEstimate, which
    // work with the access it stores.
    rte_expand_access(x, s, e, a.anod, &n.node_posn, adj, data);
    // The value 255 excludes a kind of link. Classes 0 to 14 use entries 1 to 15 (class 11 reads
    // entry 12) and the two bits at bit 3 use entries 16 to 19; larger classes are not looked up,
    // so they cannot run into those entries. The test of entry 0 holds for exempt links as well.
    if ((lclass <= 14 && cfg->link_avoid[1 + lclass] == 255 && !exempt) ||
        (cfg->link_avoid[0] == 255 && (adj->link_attr2 & 0x40) != 0) ||
        (cfg->link_avoid[16 + (lf >> 3 & 3)] == 255 && !exempt) ||
        (cfg->link_avoid[19] == 255 && (adj->link_attr & 0x10) != 0 && !exempt))
        return kExpDrop;
    const std::uint8_t cat_a = rte_adj_category(a.anod, adj);
    // Only a change into an excluded category is refused. A path already on such a road may
    // continue on it, and so can reach its end.
    if (cat_a != n.cat_e && cfg->road_class_pref[cat_a] == 255 && !exempt)
    {
        ExpLogReject(x, adj, RTE_REJECT_CATEGORY);
        return kExpDrop;
    }
    // Forbidden links are let through until the direction has met a usable one, so that a search
    // starting among closed roads can get out of them.
    if (s->usable_seen != 0 && data->access == RTE_ACCESS_FORBIDDEN)
    {
        ExpLogReject(x, adj, RTE_REJECT_ACCESS);
        return kExpDrop;
    }
    a.zone_vehicle = cfg->vehicle == 0 || cfg->vehicle == 6 || cfg->vehicle == 10;
    // A zone link can be entered only from a label already marked as in the zone. ExpNewLabel
    // derives that mark from the link just taken, so a path that leaves the zone cannot come back
    // into it.
    if (a.zone_vehicle && (e->flags & RTE_OFLAG_ACCESS_ZONE) == 0 && (lf >> 24 & 1) != 0)
        return kExpDrop;
    if (cfg->toll_factor == 255 && (lf >> 27 & 1) != 0 && !exempt)
    {
        ExpLogReject(x, adj, RTE_REJECT_TOLL);
        return kExpDrop;
    }
    if (cfg->strict_mode != 0 && (lclass == 11 || lclass == 13) && !exempt)
    {
        ExpLogReject(x, adj, RTE_REJECT_FERRY);
        return kExpDrop;
    }
    if ((adj->link_attr & 0x8000) != 0 && cfg->flagged_link_factor == 255)
        return kExpDrop;
    // Bit 1 closes the link to the forward search and bit 0 to the reverse one, which walks links
    // against the travel. Pedestrians ignore both.
    if (cfg->vehicle != kExpPedestrian &&
        ((n.forward && (lf & 2) != 0) || (!n.forward && (lf & 1) != 0)))
    {
        ExpLogReject(x, adj, RTE_REJECT_ONE_WAY);
        return kExpDrop;
    }
    a.target = adj->node_id | static_cast<std::uint32_t>(a.appended ? x->appended_idx : n.map_idx)
                                  << n.shift;
    // Labels are settled per node, previous node and link, not per node alone, so a node reached
    // by two roads can have two labels with different turns ahead.
    a.key = RTE_seg_id_type{a.target, e->base.node_id, ExpLinkId(adj)};
    a.settled = ExpSettled(x, s, a.key);
    // A settled label that costs no more than E itself cannot be improved by going on from E, so
    // no step cost is worked out. With E at 450 and the settled label at 500 the step goes on, and
    // ExpOverSettled compares the real costs. In a gap re-search a settled key is final.
    if (a.settled != nullptr && (a.settled->base.cost <= e->base.cost || x->gap_srch != nullptr))
        return kExpDrop;
    if (rte_detour_depth(&e->base) != 0 && data->detour != 0)
    {
        std::uint8_t avoidable = 0;
        scposn_type far{};
        // The far end is estimated from bearing and length, which spares reading its node.
        rte_estimate_position(x->factor, &n.node_posn, adj->straight_bearing, adj->dist, &far);
        const int st = rte_is_avoidable_detour(
            x, n.side, e, adj, a.appended ? x->appended_idx : n.map_idx, &far, &avoidable);
        if (st != MDB_STATUS_SUCCESS)
            return ExpEnd(st);
        if (avoidable != 0)
            return kExpDrop;
    }
    return kExpGoOn;
}

// Stage 3: the step cost, into a new label.
ExpNext_t ExpStep(RTE_expand_search_type* x, RTE_srch_wa_type* s, ExpNode_t& n, ExpAdj_t& a)
{
    a.n = rte_alloc_olist_entry(n.wa, s);
    // Running out of labels ends the expansion; it is not treated as a dropped adjacency.
    if (a.n == nullptr)
        return ExpEnd(MDB_STATUS_LIMIT);
    RTE_step_ctx_type c{};
    c.e = n.e;
    c.nod = n.nod;
    c.adj_nod = a.anod;
    c.node = &n.info;
    c.forward = n.forward;
    c.appended = a.appended;
    c.back = n.back;
    c.heading_in = n.heading_in;
    c.edge_node = (n.info.node_flags & kExpEdgeNode) != 0;
    c.fast_bmap_label = n.fast_bmap;
    c.node_max_class = n.node_max_class;
    c.own = x->adjs;
    c.own_count = n.count;
    c.slot = a.slot;
    c.arrival_known = n.arrival_known;
    a.step = RTE_step_out_type{};
    rte_step_cost(x, s, &c, a.adj, a.data, &a.step);
    // Only the first failure is kept. It does not reject the adjacency by itself: a step that is
    // still taken goes on to become a label.
    if (a.step.status != 0 && n.deferred == 0)
        n.deferred = a.step.status;
    if (a.step.reject != RTE_STEP_TAKEN)
    {
        // RTE_STEP_DROPPED is a silent rejection; any other reject value is passed on as the
        // reason in the log.
        if (a.step.reject != RTE_STEP_DROPPED)
            ExpLogReject(x, a.adj, a.step.reject);
        ExpFree(n.wa, s, a.n);
        return kExpDrop;
    }
    return kExpGoOn;
}

// Stage 4: the new label's key, state and flags.
void ExpNewLabel(RTE_expand_search_type* x, const ExpNode_t& n, ExpAdj_t& a)
{
    const MDB_rte_cfg_type* cfg = n.cfg;
    RTE_olist_entry_tag* e = n.e;
    RTE_olist_entry_tag* label = a.n;
    const MDB_adj_node_info_type* adj = a.adj;
    const RTE_expand_adj_type* data = a.data;
    const std::uint32_t lf = a.lf;
    label->base.node_id = a.target;
    // Only the new label points to E so far. E's child count is raised once the label is filed, so
    // until then ExpFree is enough to discard it.
    label->base.parent = rte_entry_offset(n.base, e);
    label->base.adj_word = ExpLinkId(adj);
    label->base.cost = a.step.cost;
    label->base.elev = a.step.elev;
    // A generation counter in bits 12 to 15 of the state: with a modulo of 4 it runs 0, 1, 2, 3,
    // 0. Labels of generation 0 become checkpoints when closed. The limit of 15 keeps the value in
    // its four bits.
    const std::uint32_t gen = std::min<std::uint32_t>(
        ((e->base.state >> 12 & 0xFu) + 1) % std::max<std::uint8_t>(cfg->gen_modulo, 1), 15);
    // Bit 6 marks the reverse search, bits 9 to 11 hold the level searched and bits 12 to 15 the
    // generation.
    label->base.state = static_cast<std::uint16_t>((n.forward ? 0 : 1u << 6) |
                                                   std::uint32_t{n.lvl} << 9 | gen << 12);
    std::uint32_t flags = ExpClass(adj);
    if (n.forward)
        flags |= RTE_OFLAG_FORWARD;
    if (a.step.preferred != 0)
        flags |= RTE_OFLAG_PREFERRED;
    if (data->detour != 0)
        flags |= RTE_OFLAG_AVOID_DETOUR;
    if ((adj->link_attr & 0x20) != 0)
        flags |= RTE_OFLAG_CAT3;
    if (a.lclass == 8)
        flags |= RTE_OFLAG_KIND8;
    if (data->group != 0)
        flags |= RTE_OFLAG_RESTR_GROUP;
    // An appended adjacency continues E's road over the edge, so it keeps E's mark instead of
    // reading its own bit.
    if (a.appended ? (e->flags & RTE_OFLAG_GROUP_MARK) != 0 : (adj->adj_bits & 1) != 0)
        flags |= RTE_OFLAG_GROUP_MARK;
    std::uint8_t speed_cat = static_cast<std::uint8_t>(lf >> 14 & 7);
    std::uint8_t sub = static_cast<std::uint8_t>(adj->link_attr & 7);
    bool mph = (adj->link_attr & 8) != 0;
    // Along base-map links the speed category, sub-limit and unit are handed down from E, so a run
    // of them keeps the values of the last ordinary link.
    if ((adj->link_attr & 0x80) != 0 && (a.anod->nod.flags >> 22 & 1) != 0)
    {
        speed_cat = rte_oflag_speed_cat(e->flags);
        sub = rte_oflag_sub_limit(e->flags);
        mph = (e->flags & RTE_OFLAG_UNIT_MPH) != 0;
    }
    flags |=
        std::uint32_t{speed_cat} << 5 | std::uint32_t{sub} << 12 | (mph ? RTE_OFLAG_UNIT_MPH : 0u);
    // The direction bit that ExpArrival compares when this label is expanded in its turn.
    if ((lf & 4) != 0)
        flags |= RTE_OFLAG_LINK_DIR;
    if (data->zone == 1)
        flags |= RTE_OFLAG_ZONE_MARK;
    if (a.zone_vehicle && (lf >> 24 & 1) != 0)
        flags |= RTE_OFLAG_ACCESS_ZONE;
    flags |= std::uint32_t{n.max_class} << 19;
    // A truck of length 1500 or more raises the limit: 1500 / 50 gives the usual 30, and 1800
    // gives 36.
    std::uint32_t short_len = kExpShortLink;
    if (cfg->truck != 0 && cfg->truck_length >= 1500)
        short_len = cfg->truck_length / 50u;
    // Links of a roundabout, and those leaving one, are not marked however short they are.
    if (adj->dist < short_len && a.lclass != kExpRoundabout &&
        !(n.back != nullptr && ExpLinkClass(n.back) == kExpRoundabout))
        flags |= RTE_OFLAG_SHORT_LINK;
    label->flags = flags;
    rte_set_avoid_detour_depth(x, e, label, e->base.adj_id());
}

// Stage 5.1: a new label over a settled label it improves replaces that one in the closed
// list.
ExpNext_t ExpOverSettled(RTE_expand_search_type* x, RTE_srch_wa_type* s, const ExpNode_t& n,
                         ExpAdj_t& a)
{
    if (a.settled == nullptr)
        return kExpGoOn;
    RTE_wa_type* wa = n.wa;
    // At equal cost the settled label stays, which avoids replacing labels without gain.
    if (a.n->base.cost >= a.settled->base.cost)
    {
        ExpFree(wa, s, a.n);
        return kExpDrop;
    }
    RTE_clist_entry_tag* closed = rte_alloc_closed_entry_aggressively(wa);
    // Allocating a closed entry may alter the closed lists, so the settled label found by
    // ExpFilter is looked up afresh and may be gone.
    a.settled = ExpSettled(x, s, a.key);
    if (a.settled != nullptr)
    {
        // Lack of an entry matters only while there is still a settled label to replace.
        if (closed == nullptr)
        {
            ExpFree(wa, s, a.n);
            return ExpEnd(MDB_STATUS_LIMIT);
        }
        closed->base = a.n->base;
        // The copy starts without children or siblings; it is linked under E only after the
        // replacement has succeeded.
        closed->base.first_child = closed->base.next_sibling = 0;
        closed->base.set_list_state(a.n->base.state >> 12 == 0 ? RTE_LIST_CHECKPOINT
                                                               : RTE_LIST_CLOSED);
        ExpFree(wa, s, a.n);
        closed = rte_replace_closed_entry(wa, s, a.settled, closed);
        if (closed != nullptr)
        {
            rte_link_child(n.base, &closed->base);
            rte_child_cnt_incr(&n.e->base);
        }
        // The improved label goes directly into the closed list and does not pass through the open
        // one, so there is nothing left to file.
        return kExpDrop;
    }
    // The settled label has vanished, so the unused entry is given back and the new label is filed
    // like any other.
    if (closed != nullptr)
        rte_free_closed_entry(wa, closed);
    return kExpGoOn;
}

// The new label's estimate, its turn, what it tells the search (usable roads, base-map links,
// the start road followed), and whether it goes down a level too far.
ExpNext_t ExpEstimate(RTE_expand_search_type* x, RTE_srch_wa_type* s, const ExpNode_t& n,
                      ExpAdj_t& a)
{
    const MDB_rte_cfg_type* cfg = n.cfg;
    RTE_wa_type* wa = n.wa;
    RTE_olist_entry_tag* e = n.e;
    RTE_olist_entry_tag* label = a.n;
    const MDB_adj_node_info_type* adj = a.adj;
    const std::uint32_t oct = rte_octagonal_distance(
        x->cos_lat, &a.step.far, s->goal != nullptr ? &s->goal->posn : &x->dest_posn);
    std::uint64_t h = std::uint64_t{oct} + a.step.track;
    // With a trail in use the estimate is zero, so such labels are ordered by cost alone.
    if (x->trail != nullptr && cfg->trail_db != nullptr && cfg->trail_divisor != 0)
        h = 0;
    else if (cfg->calc_mode == 2)
        h *= cfg->fuel_factor;
    else if (cfg->calc_mode == 1)
    {
        // The factor is in 1/1024 and the result is rounded to the nearest: a distance of 3 with
        // factor 512 gives (1536 + 512) / 1024 = 2.
        h = (h * x->est_time_factor + 512) / 1024;
        // The larger of two estimates is the tighter one. This second source is asked only when
        // E's level is above 0.
        if (wa->use_ppd_heuristic != 0 && e->rte_lvl > 0)
            h = std::max<std::uint64_t>(
                h, MDB_ppd_heuristic(&a.step.far, n.forward ? 0 : 1, &wa->ppd, nullptr));
    }
    // The sum is kept in 64 bits and capped, so a long distance cannot wrap round to a small
    // estimate.
    label->estimate = static_cast<std::uint32_t>(std::min<std::uint64_t>(h, 0xFFFFFFFFu));
    if (!a.appended)
        label->in_turn = static_cast<std::uint8_t>(n.forward ? adj->bearing - n.heading_in
                                                             : n.heading_in - adj->bearing);
    else
        label->in_turn = e->in_turn;
    if (!n.arrival_known && !a.appended)
        label->in_turn = 0;
    // The first usable link switches the direction over, and the adjacencies that follow at this
    // same node are already held to it by ExpFilter. Links taken before are marked, for ExpClose
    // to sort out. Appended adjacencies do not count, as their access was copied from the arrival.
    if (s->usable_seen == 0 && !a.appended)
    {
        if (a.data->access != RTE_ACCESS_FORBIDDEN)
            s->usable_seen = 1;
        else
        {
            label->flags |= RTE_OFLAG_NO_ESTIMATE;
            s->unusable_pending = 1;
        }
    }
    if (cfg->use_bmap_jumps != 0 &&
        !((adj->link_attr & 0x80) != 0 && (a.anod->nod.flags >> 22 & 1) != 0))
        s->bmap_links_barred = 1;
    if (n.forward && x->follow_dist > 0)
    {
        // Takes off no more than what is left, because the distance is unsigned: with 100 left, a
        // link of 130 gives 0 and ends the following.
        x->follow_dist -= std::min(adj->dist, x->follow_dist);
        if (wa->stats != nullptr)
        {
            wa->stats->follow_map_id = a.anod->map_id;
            wa->stats->follow_link = adj->link_ref;
            wa->stats->follow_node_from = n.info.node_id;
            wa->stats->follow_node_to = adj->node_id;
        }
        if (x->follow_node_cnt < RTE_FOLLOW_NODES)
            x->follow_nodes[x->follow_node_cnt++] = e->base.node_id;
        const MDB_rte_goal_type* goal = s->goal;
        // Reaching either end node of the goal's link stops the following and discards the nodes
        // gathered for it.
        if (goal != nullptr && goal->map_id == a.anod->map_id &&
            (adj->node_id == goal->node1 || adj->node_id == goal->node2))
        {
            x->follow_dist = 0;
            x->follow_node_cnt = 0;
        }
    }
    // Applies only after a descent, to links below E's level. With the bound of 11001, a label
    // whose cost and estimate add up to 11001 stays and one of 11002 goes.
    if (e->rte_lvl != n.lvl && ExpClass(adj) < e->rte_lvl &&
        n.descent < std::uint64_t{label->estimate} + label->base.cost)
    {
        ExpFree(wa, s, label);
        return kExpDrop;
    }
    return kExpGoOn;
}

// Stages 5.2 and 5.3: the new label joins the jump list (towards the base map) or the open
// list.
ExpNext_t ExpFile(RTE_expand_search_type* x, RTE_srch_wa_type* s, const ExpNode_t& n, ExpAdj_t& a)
{
    RTE_wa_type* wa = n.wa;
    RTE_olist_entry_tag* e = n.e;
    RTE_olist_entry_tag* label = a.n;
    // Jumps to the base map are held back until the list is full. They are not in the open list
    // yet, so the link to the parent and the child count are made here.
    if (n.to_jumps && a.appended && s->jumps_released == 0 && s->jump_list != nullptr)
    {
        rte_link_child(n.base, &label->base);
        rte_child_cnt_incr(&e->base);
        s->jump_list[s->jump_cnt++] = rte_entry_offset(n.base, label);
        if (s->jump_cnt >= n.cfg->bmap_jump_slots)
        {
            const int st = rte_add_bmap_jumps_to_open_list(wa, s);
            if (st != MDB_STATUS_SUCCESS)
                return ExpEnd(st);
        }
        return kExpGoOn;
    }
    RTE_olist_entry_tag* in = RTE_olist_add_entry(wa, s, label);
    // Any other answer than the label itself means the new one was not filed. It is freed, and E's
    // child count stays as it was.
    if (in != label)
    {
        ExpFree(wa, s, label);
        return kExpGoOn;
    }
    rte_child_cnt_incr(&e->base);
    // Keeps the lowest priority among the filed labels on avoid-detour roads.
    if (a.data->detour != 0)
        x->detour_best_f = std::min(x->detour_best_f, rte_olist_priority(label));
    int p = ExpProgress(x, kExpProgressNew, label->base.node_id, &e->base.node_id);
    if (p == 0 && a.data->dyn != 0)
        p = ExpProgress(x, kExpProgressDyn, label->base.node_id, &e->base.node_id);
    // A callback that stops the search does so after the label is filed, so the lists stay
    // consistent.
    return p != 0 ? ExpEnd(p) : kExpGoOn;
}

// One adjacency's step, stage by stage.
ExpNext_t ExpAdjacency(RTE_expand_search_type* x, RTE_srch_wa_type* s, ExpNode_t& n,
                       std::uint32_t j)
{
    ExpAdj_t a{};
    a.slot = j;
    a.adj = &x->adjs[j];
    a.data = &x->adj_data[j];
    ExpNext_t next = ExpFilter(x, s, n, a);
    if (next.kind == ExpNext_t::GoOn)
        next = ExpStep(x, s, n, a);
    if (next.kind != ExpNext_t::GoOn)
        return next;
    // From here on a label exists. The stages below free it themselves when they drop the
    // adjacency, so nothing is left to release at the end.
    ExpNewLabel(x, n, a);
    next = ExpOverSettled(x, s, n, a);
    if (next.kind == ExpNext_t::GoOn)
        next = ExpEstimate(x, s, n, a);
    if (next.kind == ExpNext_t::GoOn)
        next = ExpFile(x, s, n, a);
    return next;
}

// Stage 6: closing E. The side's best estimate and stall count; once a usable road is seen,
// the labels filed without an estimate leave the open list (all but the new root go unless the
// vehicle may use closed links, the others are filed again).
int ExpClose(RTE_expand_search_type* x, RTE_srch_wa_type* s, const ExpNode_t& n)
{
    const MDB_rte_cfg_type* cfg = n.cfg;
    RTE_wa_type* wa = n.wa;
    RTE_olist_entry_tag* e = n.e;
    std::uint64_t own = rte_octagonal_distance(x->cos_lat, &n.node_posn,
                                               s->goal != nullptr ? &s->goal->posn : &x->dest_posn);
    if (cfg->calc_mode == 2)
        own *= cfg->fuel_factor;
    else if (cfg->calc_mode == 1)
        own = (own * x->est_time_factor + 512) / 1024;
    // The counter restarts when this node's estimate beats the side's best one and otherwise grows
    // up to 255, where it stays instead of wrapping to 0.
    if (own < s->best_est)
    {
        s->best_est = static_cast<std::uint32_t>(own);
        s->stall_cnt = 0;
    }
    else if (s->stall_cnt < 255)
        ++s->stall_cnt;
    // Has to be set before the move to the closed list; generation 0 makes the label a checkpoint.
    e->base.set_list_state((e->base.state >> 12) == 0 ? RTE_LIST_CHECKPOINT : RTE_LIST_CLOSED);
    const int closed = rte_clist_close_root(wa, s, e);
    if (closed != MDB_STATUS_SUCCESS)
        return closed;
    if (s->usable_seen != 0 && s->unusable_pending != 0)
    {
        s->unusable_pending = 0;
        RTE_olist_entry_tag* root = RTE_open_list_root(&s->olist);
        // The root is treated first and kept even when the other marked labels are dropped.
        if (root != nullptr && (root->flags & RTE_OFLAG_NO_ESTIMATE) != 0)
        {
            RTE_open_list_remove(&s->olist, root);
            // The label's place was found while it carried the flag, so it must be out of the list
            // when the flag changes. The tree links are cleared before it is inserted again.
            root->flags &= ~RTE_OFLAG_NO_ESTIMATE;
            root->trp_parent = root->trp_left = root->trp_right = 0;
            (void)RTE_open_list_insert(&s->olist, root);
        }
        // The remainder keeps the index within the twelve access costs.
        const bool drop = cfg->access_cost[cfg->vehicle % 12] == RTE_COST_FORBIDDEN;
        for (bool again = true; again;)
        {
            again = false;
            RTE_open_list_iter it{};
            RTE_open_list_init_iter(&it, &s->olist);
            RTE_open_list_start_iter_least(&it);
            for (RTE_olist_entry_tag* label; (label = RTE_open_list_get_iter(&it)) != nullptr;
                 RTE_open_list_incr_iter(&it))
            {
                if ((label->flags & RTE_OFLAG_NO_ESTIMATE) == 0)
                    continue;
                RTE_open_list_remove(&s->olist, label);
                if (drop)
                {
                    // The parent's count and chain must be put right before the memory is freed,
                    // or the parent would still refer to the label.
                    if (auto* p = static_cast<RTE_list_entry_base_tag*>(
                            rte_entry_at(n.base, label->base.parent)))
                        rte_child_cnt_decr(p);
                    rte_unlink_child(n.base, &label->base);
                    ExpFree(wa, s, label);
                }
                else
                {
                    label->flags &= ~RTE_OFLAG_NO_ESTIMATE;
                    label->trp_parent = label->trp_left = label->trp_right = 0;
                    (void)RTE_open_list_insert(&s->olist, label);
                }
                // Removing or inserting changes the list under the iterator, so the scan starts
                // over after each hit. It comes to an end because a pass with a hit leaves one
                // marked label fewer.
                again = true;
                break;
            }
        }
    }
    return n.deferred;
}
} // namespace

int rte_olist_expand_root(RTE_expand_search_type* x, RTE_srch_wa_type* s)
{
    ExpNode_t n{};
    n.wa = x->wa;
    n.cfg = x->cfg;
    n.base = n.wa->heap.buffer;
    // The direction follows from the address: s is taken as the reverse search unless it is the
    // work area's own forward one.
    n.forward = s == &n.wa->fwd;
    n.side = n.forward ? 0 : 1;
    n.shift = ExpShift(x);
    ExpNext_t next = ExpNode(x, s, n);
    if (next.kind != ExpNext_t::GoOn)
        return next.status;
    ExpAdjacencies(x, n);
    // Must come after the sorting in ExpAdjacencies, as it keeps a pointer into the array, and
    // before the restrictions, which need the node the path came from.
    ExpArrival(x, n);
    next = ExpRestrictions(x, s, n);
    if (next.kind == ExpNext_t::GoOn)
        next = ExpAcrossEdge(x, n);
    if (next.kind != ExpNext_t::GoOn)
        return next.status;
    ExpRange(x, n);
    for (std::uint32_t j = n.first; j < n.last; ++j)
    {
        next = ExpAdjacency(x, s, n, j);
        // Ending here leaves E unclosed, while labels already filed from it stay in their lists.
        if (next.kind == ExpNext_t::End)
            return next.status;
    }
    return ExpClose(x, s, n);
}
