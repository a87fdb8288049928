// Road candidates near a track position: the routable maps around it, the nearest roads of
// each ranked across maps, and the two sightings that confirm the start of a matched section.

#include "UNT/MDB/track/mdb_TrkAlts.h"

#include "UNT/MDB/core/mdb_Box.h"
#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/route/mdb_RteCalc.h"
#include "UNT/MDB/route/mdb_RteInit.h"
#include "UNT/MDB/search/mdb_NrstAreas.h"
#include "UNT/MDB/search/mdb_NrstLines.h"
#include "UNT/MDB/tile/mdb_DeltaStream.h"
#include "UNT/MDB/tile/mdb_FeatureTypes.h"
#include "UNT/MDB/tile/mdb_PntInPolygon.h"

#include <cstring>

namespace
{

// Flag bit in a map record's info.flags; find_nrst_road_alternatives drops records without it.
constexpr std::uint32_t kAltsRoutingGraph = 1u << 14;
constexpr std::uint32_t kAltsNone = 0xFFFFFFFF;
// Line distances of the confirmation: a nearer rival passes over the nearest line within 5 m;
// a line seen again this near or nearer is not remembered anew.
constexpr std::uint32_t kAltsRivalGap = 535;
constexpr std::uint32_t kAltsNear = 536;
// Angles count 256 to the full turn, so 31 is about 44 degrees and the 25 below about 35.
constexpr std::uint8_t kAltsFirstAngle = 31;
constexpr std::uint8_t kAltsSecondAngle = 25;
// The vehicle kind the one-way test leaves alone.
constexpr std::uint8_t kAltsVehicleIgnoringOneWay = 4;

// The code order of cmp_maps: 17, then 22, then the smaller code.
std::uint32_t AltsCodeRank(std::uint16_t code)
{
    // Adding 2 keeps the small codes behind the two preferred ones: code 0 ranks 2, after 17 at
    // rank 0 and 22 at rank 1.
    return code == 17 ? 0 : code == 22 ? 1 : 2u + code;
}

bool AltsSameMap(const trk_alt_t& held, const MDB_rte_map_info_type& map)
{
    return held.map_code == map.info.series && held.map_num == map.info.family;
}

// Whether the map open in the map area lists a clip-region area type (75 or 141); asked once
// per map opened.
bool AltsClipPolygons(trk_wa_t* wa)
{
    MDB_work_area_tag_type* ma = wa->map_area;
    // The held answer counts for one map id; a different map in the map area has its types listed
    // again.
    if (wa->clip_known != 0 && wa->clip_map_id == ma->id.map_id)
        return wa->clip_polys != 0;
    wa->clip_known = 1;
    wa->clip_map_id = ma->id.map_id;
    wa->clip_polys = 0;
    // The filter is emptied so that it cannot hide the clip types from the listing, and put back
    // below because the map area is shared with the searches that follow.
    const mpl::Filter_t saved = ma->area_filter;
    ma->area_filter.clear();
    std::uint16_t types[256];
    std::uint16_t count = 0, regions = 0;
    if (MDB_get_area_flist(ma, types, 256, &count, nullptr, nullptr, 0, &regions) ==
        MDB_STATUS_SUCCESS)
        for (std::uint16_t i = 0; i < count; ++i)
            if (types[i] == 75 || types[i] == 141)
                wa->clip_polys = 1;
    ma->area_filter = saved;
    return wa->clip_polys != 0;
}

enum class AltsConfirm
{
    // Use takes the line on to the node search, Pass tries the next nearest line, and Stop ends
    // the lines of this map.
    Use,
    Pass,
    Stop
};

// The confirmation of a start for the line at index *i (which it may move to the remembered
// line, or replace by the first sighting).
AltsConfirm AltsConfirmLine(trk_wa_t* wa, const MDB_rte_map_info_type& map, std::uint32_t* i,
                            MDB_nrst_linfo_type* line, std::uint8_t d)
{
    const std::uint32_t r = wa->kept_line.line_id;
    // On the first line the search jumps to the remembered road wherever it now ranks. Found in
    // slot 2, it sets the caller's index to 2, so slots 0 and 1 are not tried. The test against
    // kAltsNone keeps an empty slot from matching a cleared memory.
    if (*i == 0 && wa->kept_cnt >= 0)
        for (std::uint32_t j = 0; j < gcTrkHeads; ++j)
            if (wa->nrst_lines[j].line_id == r && r != kAltsNone)
            {
                *i = j;
                *line = wa->nrst_lines[j];
                break;
            }
    // The angle between the line and the track, whichever way the line was drawn, folded to 0..64.
    // A difference of 250 becomes 122 and then 6; a difference of 128, the exact opposite, becomes
    // 0.
    auto a = static_cast<std::uint8_t>(trk_direction(line->seg_end, line->seg_start) - d);
    if (a > 128)
        a = static_cast<std::uint8_t>(a - 128);
    if (a > 64)
        a = static_cast<std::uint8_t>(128 - a);
    // A negative count means that no road is remembered yet. A line close enough in angle is
    // stored as the first sighting and yields no candidate in this call.
    if (wa->kept_cnt < 0)
    {
        if (a <= kAltsFirstAngle)
        {
            wa->kept_cnt = 0;
            wa->kept_line = *line;
            wa->kept_map = map;
            return AltsConfirm::Stop;
        }
        // A badly angled line gives way to the next one if that is hardly farther: distances 200
        // and 700 differ by 500 and pass on, 200 and 800 stop. The unsigned difference relies on
        // the list running from near to far.
        const std::uint32_t next = *i + 1;
        if (next < gcTrkHeads && wa->nrst_lines[next].line_id != kAltsNone &&
            wa->nrst_lines[next].dist - line->dist < kAltsRivalGap)
            return AltsConfirm::Pass;
        return AltsConfirm::Stop;
    }
    // A different road replaces the remembered one and counts as a first sighting again, here
    // without an angle test.
    if (line->line_id != r)
    {
        wa->kept_cnt = 0;
        wa->kept_line = *line;
        wa->kept_map = map;
        return AltsConfirm::Stop;
    }
    ++wa->kept_cnt;
    // While the road comes no farther but is still 536 or more away, the new sighting replaces the
    // held one and confirmation waits for a later position.
    if (line->dist <= wa->kept_line.dist && line->dist >= kAltsNear)
    {
        wa->kept_line = *line;
        return AltsConfirm::Stop;
    }
    if (a > kAltsSecondAngle)
        return AltsConfirm::Stop;
    *line = wa->kept_first_line;
    return AltsConfirm::Use;
}

} // namespace

bool trk_alt_behind(const trk_alt_t& held, std::uint32_t dist, const MDB_rte_map_info_type& map,
                    bool cov, bool base)
{
    const std::uint32_t h = held.goal.dist;
    const bool same = AltsSameMap(held, map);
    // The quarter rule with numbers: against a held candidate at 400, one from another covered map
    // ranks behind at 350, since 300 < 350, but not at 290. The product is taken in 64 bits so
    // that three times the distance cannot overflow.
    return (base && held.base_map == 0) || h < dist || (held.coverage != 0 && !cov) ||
           (same && h <= dist) ||
           (held.coverage != 0 && cov && !same && std::uint64_t{h} * 3 / 4 < dist);
}

void trk_clear_kept(trk_wa_t* wa)
{
    // kept_map and the rest of kept_line stay as they were, so a reader must test kept_cnt before
    // using them, as the searches here do.
    wa->kept_off = 0;
    wa->kept_cnt = -1;
    wa->kept_pnt = -1;
    wa->kept_rte_cnt = kAltsNone;
    wa->kept_line.line_id = kAltsNone;
}

int cmp_maps(const void* a, const void* b)
{
    const auto& x = *static_cast<const MDB_rte_map_info_type*>(a);
    const auto& y = *static_cast<const MDB_rte_map_info_type*>(b);
    // The base flag is compared before priority, so a base map of high priority still sorts after
    // an ordinary map of low priority.
    if ((x.is_base_map != 0) != (y.is_base_map != 0))
        return x.is_base_map != 0 ? 1 : -1;
    if (x.info.priority != y.info.priority)
        return x.info.priority > y.info.priority ? -1 : 1;
    const std::uint32_t cx = AltsCodeRank(x.info.series), cy = AltsCodeRank(y.info.series);
    if (cx != cy)
        return cx < cy ? -1 : 1;
    if (x.info.family != y.info.family && x.info.order_key != y.info.order_key)
        return x.info.order_key > y.info.order_key ? -1 : 1;
    // Records that tie keep the order in which the callback delivered them, because the caller's
    // sort is stable.
    return 0;
}

// Expects srch_start filled in and alts ranked up to alt_cnt, as find_nrst_road_alternatives
// leaves them. A map that cannot be opened is passed over with 0, so that the other maps still
// contribute; a failing search is returned.
int find_nrst_node_segs(trk_wa_t* wa, const MDB_rte_map_info_type* map, std::uint8_t direction,
                        std::uint8_t confirm, std::uint8_t base_map)
{
    const MDB_rte_srch_wa_type* req = wa->search_wa;
    const std::uint32_t units = req->start_info.radius * gcTrkUnitsPerMetre;
    const scposn_type p = wa->srch_start.posn;
    // A remembered line masks the other maps; a remembered coverage masks the base maps.
    if (confirm != 0 && wa->kept_cnt >= 0 && map->info.map_id != wa->kept_map.info.map_id)
        return 0;
    if (wa->cov_rec->count != 0 && base_map != 0)
        return 0;
    MDB_work_area_tag_type* ma = wa->map_area;
    // A map still open from an earlier call is reused; both its id and its file are checked before
    // the reopening is skipped.
    if (ma->id.map_id != map->info.map_id || !MDB_fopen_chk(ma->tre.tre_file))
    {
        if (ma->id.map_id != 0)
            (void)MDB_close(ma);
        if (MDB_open(ma, map->name, nullptr, map->user_hndl) != MDB_STATUS_SUCCESS)
            return 0;
    }
    (void)MDB_set_rsltn(ma, 24, 0);
    ma->line_filter.clear();
    ma->line_filter.make_inclusive();
    for (const std::uint16_t t : MDB_rd_line_typs)
        ma->line_filter.insert(t);
    MDB_set_srch_bbox(ma, &p, static_cast<std::int32_t>(units), 0);

    // Coverage: a map without clip polygons covers everywhere (and remembers no polygon).
    bool coverage = true, in_coverage = base_map == 0;
    // The two flags differ: coverage says that a clip polygon was found near the position and
    // affects ranking, while in_coverage says that the position lies inside it and governs the
    // confirmation and its reset.
    if (AltsClipPolygons(wa))
    {
        const int st = MDB_get_nrst_clip_poly(ma, &p, &wa->line_buf->ual, gcTrkLinePoints, nullptr);
        if (st != MDB_STATUS_SUCCESS && st != MDB_STATUS_NOTHING)
            return st;
        coverage = st == MDB_STATUS_SUCCESS;
        in_coverage = false;
        const MDB_posn_list_type& poly = wa->line_buf->ual.points;
        if (coverage && base_map == 0 && MDB_pnt_in_polygon(&poly, wa->line_buf->ual.box, &p) != 0)
        {
            in_coverage = true;
            if (poly.count != wa->cov_rec->count && poly.count <= gcTrkLinePoints)
            {
                // The copy has to happen here, since the line search below is handed the same
                // line_buf. A nonzero count makes later calls skip base maps at the top of this
                // function.
                wa->cov_rec->count = poly.count;
                wa->cov_rec->box = wa->line_buf->ual.box;
                std::memcpy(wa->cov_rec->points, poly.items, poly.count * sizeof(scposn_type));
                wa->cov_map = *map;
            }
        }
    }

    int st = mdb_get_nrst_lines(ma, &p, wa->line_buf, gcTrkLinePoints, wa->nrst_lines, gcTrkHeads,
                                nullptr);
    if (st == MDB_STATUS_NOTHING)
    {
        // Emptying the slots keeps lines left by the previous map from being taken for this one's,
        // and lets the reset at the end see that no road was found.
        for (MDB_nrst_linfo_type& l : wa->nrst_lines)
            l.line_id = kAltsNone;
        st = MDB_STATUS_SUCCESS;
    }
    if (st != MDB_STATUS_SUCCESS)
        return st;
    if (confirm != 0)
    {
        wa->srch_start.heading = direction;
        wa->srch_start.heading_test = 1;
    }
    const bool confirming = confirm != 0 && in_coverage && wa->kept_off == 0 && base_map == 0;
    const std::uint8_t vehicle = req->cfg != nullptr ? req->cfg->vehicle : 0;
    for (std::uint32_t i = 0; i < gcTrkHeads; ++i)
    {
        MDB_nrst_linfo_type line = wa->nrst_lines[i];
        if (line.line_id == kAltsNone || line.dist > units)
            break;
        // With the list full, a line that already ranks behind the last candidate ends the loop,
        // as the lines after it are no nearer.
        if (wa->alt_cnt == gcTrkHeads &&
            trk_alt_behind(wa->alts[gcTrkHeads - 1], line.dist, *map, coverage, base_map != 0))
            break;
        if (confirming)
        {
            const AltsConfirm c = AltsConfirmLine(wa, *map, &i, &line, direction);
            if (c == AltsConfirm::Stop)
                break;
            if (c == AltsConfirm::Pass)
                continue;
        }
        // cand points at the local copy, which the confirmation may have changed, and is cleared
        // right after the call so that it does not outlive the loop step.
        wa->srch_start.cand = &line;
        MDB_nrst_linfo_type taken{};
        MDB_rte_goal_type goal{};
        st = MDB_get_nrst_nodes(ma, &wa->srch_start, wa->line_buf, gcTrkLinePoints, &taken, &goal);
        wa->srch_start.cand = nullptr;
        if (st == MDB_STATUS_NOTHING)
            continue;
        if (st != MDB_STATUS_SUCCESS)
            return st;
        // A road position that leaves towards neither node cannot start or end a leg.
        if (!mdb_rte_goal_leavable(&goal))
            continue;
        const std::uint8_t da = trk_fold_angle(direction, goal.brg1);
        const std::uint8_t db = trk_fold_angle(direction, goal.brg2);
        // Drops the candidate when the bearing closer to the track's direction belongs to the end
        // with the lower cost. With da 10, db 100, end_cost1 5 and end_cost2 40 it is dropped;
        // equal angles or equal costs keep it.
        if (wa->sparse_mode == 0 && line.dir >= 1 && line.dir <= 9 &&
            vehicle != kAltsVehicleIgnoringOneWay &&
            ((db < da && goal.end_cost2 < goal.end_cost1) ||
             (da < db && goal.end_cost1 < goal.end_cost2)))
            continue;
        // The goal's own distance decides the final place, not the line distance used for the
        // early exit above.
        std::uint32_t at = 0;
        while (at < wa->alt_cnt &&
               trk_alt_behind(wa->alts[at], goal.dist, *map, coverage, base_map != 0))
            ++at;
        if (at == gcTrkHeads)
            continue;
        // A full list loses its last entry. With six held and a place at 2, keep is 5, entries 2
        // to 4 move to 3 to 5, and the count stays six.
        const std::uint32_t keep = wa->alt_cnt < gcTrkHeads ? wa->alt_cnt : gcTrkHeads - 1;
        std::memmove(&wa->alts[at + 1], &wa->alts[at], (keep - at) * sizeof(trk_alt_t));
        wa->alts[at] = {goal, map->info.series, map->info.family,
                        static_cast<std::uint8_t>(coverage ? 1 : 0),
                        static_cast<std::uint8_t>(base_map != 0 ? 1 : 0)};
        wa->alt_cnt = static_cast<std::uint8_t>(keep + 1);
    }
    // In coverage with no road within the radius, the confirmation starts over.
    if (in_coverage && base_map == 0 &&
        (wa->nrst_lines[0].line_id == kAltsNone || wa->nrst_lines[0].dist > units))
        trk_clear_kept(wa);
    return MDB_STATUS_SUCCESS;
}

int find_nrst_road_alternatives(trk_wa_t* wa, const scposn_type* position, std::uint8_t* space,
                                std::uint32_t space_bytes, std::uint8_t direction,
                                std::uint8_t confirm)
{
    wa->alt_cnt = 0;
    MDB_rte_srch_wa_type* req = wa->search_wa;
    const std::uint32_t metres = req->start_info.radius;
    MDB_bbox_type box{};
    MDB_calc_srch_bbox(position, static_cast<std::int32_t>(metres * gcTrkUnitsPerMetre),
                       mdb_nrst_cosine(position->lat), &box);
    // Bytes skipped to align the records to 8: an address with remainder 5 skips 3, one with
    // remainder 0 skips none. A space no larger than the padding has room for no record.
    const std::size_t pad = (8 - reinterpret_cast<std::uintptr_t>(space) % 8) % 8;
    const std::size_t room =
        space_bytes > pad ? (space_bytes - pad) / sizeof(MDB_rte_map_info_type) : 0;
    auto* maps = reinterpret_cast<MDB_rte_map_info_type*>(space + pad);
    std::size_t n = 0;
    for (std::uint8_t first = 1;; first = 0)
    {
        // The callback needs a free slot even for the call that ends the list, so four kept maps
        // need room for five records.
        if (n >= room)
            return MDB_STATUS_LIMIT;
        MDB_rte_map_info_type* slot = &maps[n];
        *slot = MDB_rte_map_info_type{};
        if (req->route_maps_cb(first, slot, &box, &box, req->cfg, req->route_maps_ctx) != 0)
            break;
        std::uint8_t overlap = 0;
        (void)MDB_bbxs_ovrlp(&slot->info.bbox, &box, &overlap);
        // A rejected or repeated record does not advance n, so the next call overwrites its slot.
        bool known = false;
        for (std::size_t k = 0; k < n && !known; ++k)
            known = maps[k].info.map_id == slot->info.map_id;
        if ((slot->info.flags & kAltsRoutingGraph) != 0 && overlap != 0 && !known)
            ++n;
    }
    if (n == 0)
        return MDB_STATUS_NOTHING;
    // Insertion sort: stable, and the list is short.
    for (std::size_t i = 1; i < n; ++i)
        for (std::size_t j = i; j > 0 && cmp_maps(&maps[j], &maps[j - 1]) < 0; --j)
        {
            const MDB_rte_map_info_type t = maps[j];
            maps[j] = maps[j - 1];
            maps[j - 1] = t;
        }
    // The whole state is reset because find_nrst_node_segs sets the heading test when confirming
    // and does not clear it; it would otherwise carry over into a later call without confirmation.
    wa->srch_start = MDB_rte_start_info_type{};
    wa->srch_start.posn = *position;
    wa->srch_start.radius = metres;
    wa->srch_start.guidance = kAltsNone;
    wa->srch_start.cfg = req->cfg;
    for (std::size_t k = 0; k < n; ++k)
    {
        // Base maps sort last, so by now the ordinary maps have been searched; one candidate from
        // them, or from an earlier base map, makes the remaining base maps unnecessary.
        if (wa->alt_cnt != 0 && maps[k].is_base_map != 0)
            continue;
        if (const int st = find_nrst_node_segs(wa, &maps[k], direction, confirm,
                                               maps[k].is_base_map != 0 ? 1 : 0);
            st != MDB_STATUS_SUCCESS)
            return st;
    }
    return MDB_STATUS_SUCCESS;
}
