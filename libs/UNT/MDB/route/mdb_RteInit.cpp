/*
 * Prepares a route search: it gathers the host's maps, finds the nearest road nodes at the start
 * and the destination, opens a base map and decides whether the first attempt goes without it. All
 * large objects are carved from the request's buffer in turn, and what remains serves as scratch.
 * The start must be resolved before the destination, whose map ranking and acceptance depend on
 * the start's series. One map work area is reused for every map, so opening one closes another.
 * The request's start and goal node work areas are left open for the search.
 */
#include "UNT/MDB/route/mdb_RteInit.h"

#include "UNT/MDB/core/mdb_Box.h"
#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/core/mdb_Math.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteNod.h"
#include "UNT/MDB/tile/mdb_Lines.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

// The values are not in ascending order (11 before 10, 7 after 12), so the table cannot be
// searched as a sorted one. InitRoadFilter inserts them one by one.
const std::uint16_t MDB_rd_line_typs[25] = {1,  2,  3,  4,  5,  6,  8,  9,  11, 10, 12, 7, 13,
                                            14, 15, 16, 17, 18, 19, 22, 27, 44, 45, 46, 47};

namespace
{
// Maps without this flag bit are passed over in both enumerations.
constexpr std::uint32_t kInitRoutingGraph = 1u << 14;
// Enumerations of the host's map list taken at most (a host that never ends the list).
constexpr std::uint32_t kInitMaxCalls = 1u << 16;
// The vehicle value for which one-way rules and the heading test are switched off.
constexpr std::uint8_t kInitPedestrian = 4;

// A region of the buffer: 8-byte aligned from at; null when size bytes do not fit before end.
void* InitTake(std::uint8_t** at, std::uint8_t* end, std::size_t size)
{
    // Skips 0 to 7 bytes: an address with remainder 5 moves up by 3.
    std::uint8_t* p = *at + ((8 - reinterpret_cast<std::uintptr_t>(*at) % 8) % 8);
    // The padding alone can pass the end, so that is tested first; the subtraction would otherwise
    // turn into a huge unsigned size. On failure the cursor stays where it was.
    if (p > end || size > static_cast<std::size_t>(end - p))
        return nullptr;
    *at = p + size;
    return p;
}

bool InitInside(const MDB_bbox_type& box, const scposn_type& p)
{
    // Starts at 0, so a test that writes no answer counts as outside.
    std::uint8_t inside = 0;
    (void)MDB_pnt_in_bbx(&box, &p, &inside);
    return inside != 0;
}

bool InitOverlap(const MDB_bbox_type& a, const MDB_bbox_type& b)
{
    std::uint8_t overlap = 0;
    (void)MDB_bbxs_ovrlp(&a, &b, &overlap);
    return overlap != 0;
}

void InitBox(const scposn_type& p, std::uint32_t radius, MDB_bbox_type* box)
{
    MDB_q31_type c = mdb_fxd_cos_s32(p.lat);
    // Keeps a zero cosine, as at a pole, out of the box calculation.
    if (c == 0)
        c = 1;
    // The radius is capped before the cast, since a larger unsigned value would turn negative.
    MDB_calc_srch_bbox(
        &p, static_cast<std::int32_t>(std::min<std::uint64_t>(std::uint64_t{radius}, 0x7FFFFFFF)),
        c, box);
}

// Whether the map work area holds the map with its files open.
bool InitHolds(const MDB_work_area_tag_type* wa, const MDB_rte_map_info_type* m)
{
    return wa->id.map_id == m->info.map_id && MDB_fopen_chk(wa->tre.tre_file);
}

void InitRoadFilter(MDB_work_area_tag_type* wa)
{
    // Cleared first, because the work area may still carry a filter from earlier use; inclusive
    // means only the inserted types pass.
    wa->line_filter.clear();
    wa->line_filter.make_inclusive();
    for (const std::uint16_t t : MDB_rd_line_typs)
        wa->line_filter.insert(t);
}

int InitOpen(MDB_work_area_tag_type* wa, const MDB_rte_map_info_type* m)
{
    // A map that is already open is reused. Otherwise the one held is closed before the new one
    // takes its place, also when the id matches but its file is no longer open.
    if (InitHolds(wa, m))
        return MDB_STATUS_SUCCESS;
    if (wa->id.map_id != 0)
        (void)MDB_close(wa);
    return MDB_open(wa, m->name, nullptr, m->user_hndl);
}

// Whether the detailed maps' boxes join the start's map to the destination's (breadth-first
// over overlapping boxes): 1 when they do.
bool InitBoxesJoin(MDB_rte_srch_wa_type* req, std::uint8_t* at, std::uint8_t* end,
                   std::uint32_t room)
{
    // The cursor is a copy, so this scratch is not taken from the caller's buffer for good.
    auto* boxes = static_cast<MDB_bbox_type*>(InitTake(&at, end, room * sizeof(MDB_bbox_type)));
    auto* reached = static_cast<std::uint8_t*>(InitTake(&at, end, room));
    auto* map =
        static_cast<MDB_rte_map_info_type*>(InitTake(&at, end, sizeof(MDB_rte_map_info_type)));
    if (boxes == nullptr || reached == nullptr || map == nullptr || room == 0)
        return false;
    MDB_bbox_type start_box{}, dest_box{};
    // Built afresh from the request, because find_nrst_nodes replaces the boxes in the local area
    // with tighter ones.
    InitBox(req->start_info.posn, req->start_info.radius * 107, &start_box);
    InitBox(req->goal_posn, req->start_info.radius * 107, &dest_box);
    std::uint32_t n = 0;
    std::int32_t from = -1, dest = -1;
    std::uint8_t first = 1;
    for (std::uint32_t calls = 0; calls < kInitMaxCalls; ++calls, first = 0)
    {
        new (map) MDB_rte_map_info_type{};
        // No configuration is passed this time, unlike in the first enumeration.
        if (req->route_maps_cb(first, map, &start_box, &dest_box, nullptr, req->route_maps_ctx) !=
            0)
            break;
        // Base maps are left out, since the question is whether detailed maps alone can join the
        // ends. Maps beyond the room are ignored.
        if (map->is_base_map != 0 || (map->info.flags & kInitRoutingGraph) == 0 || n >= room)
            continue;
        if (map->info.map_id == req->start_map_id && from < 0)
            from = static_cast<std::int32_t>(n);
        if (map->info.map_id == req->goal_map_id && dest < 0)
            dest = static_cast<std::int32_t>(n);
        boxes[n++] = map->info.bbox;
    }
    // An end that lies on none of the collected maps cannot be joined.
    if (from < 0 || dest < 0)
        return false;
    // The start's box moves to index 0, and the destination's index must follow the swap: with
    // from = 3 and dest = 0 the destination's box is now at 3.
    std::swap(boxes[0], boxes[from]);
    if (dest == 0)
        dest = from;
    else if (dest == from)
        dest = 0;
    const MDB_bbox_type target = boxes[dest];
    std::memset(reached, 0, n);
    reached[0] = 1;
    // Each further pass needs at least one newly reached box and no mark is taken back, so the
    // loop ends after at most n passes that grow.
    for (bool grew = true; grew;)
    {
        grew = false;
        for (std::uint32_t i = 0; i < n; ++i)
        {
            if (reached[i] == 0)
                continue;
            if (InitOverlap(boxes[i], target))
                return true;
            for (std::uint32_t k = 0; k < n; ++k)
                if (reached[k] == 0 && InitOverlap(boxes[i], boxes[k]))
                {
                    reached[k] = 1;
                    grew = true;
                }
        }
    }
    return false;
}
} // namespace

// Orders the maps by how good a source of the end point they are, best first, each rule deciding
// only when those before it tie. The position and the preferred series are read from the first
// argument alone, so they have to be the same in all elements, as find_nrst_nodes sets them.
int rte_cmp_maps(const void* pa, const void* pb)
{
    const auto* a = static_cast<const MDB_rte_map_info_type*>(pa);
    const auto* b = static_cast<const MDB_rte_map_info_type*>(pb);
    if ((a->preferred != 0) != (b->preferred != 0))
        return a->preferred != 0 ? -1 : 1;
    // Detailed maps come before base maps.
    if ((a->is_base_map != 0) != (b->is_base_map != 0))
        return a->is_base_map != 0 ? 1 : -1;
    if (a->info.priority != b->info.priority)
        return a->info.priority > b->info.priority ? -1 : 1;
    if (a->info.series != b->info.series)
    {
        if (a->pref_series != nullptr)
        {
            if (a->info.series == *a->pref_series)
                return -1;
            if (b->info.series == *a->pref_series)
                return 1;
        }
        // Series 17 goes ahead of 22, and both ahead of the rest, which then sort ascending:
        // between 30 and 22, 22 wins.
        for (const std::uint16_t s : {std::uint16_t{17}, std::uint16_t{22}})
        {
            if (a->info.series == s)
                return -1;
            if (b->info.series == s)
                return 1;
        }
        return a->info.series < b->info.series ? -1 : 1;
    }
    if (a->info.family != b->info.family)
    {
        // Within a series the higher order key wins, then the higher family number.
        if (a->info.order_key != b->info.order_key)
            return a->info.order_key > b->info.order_key ? -1 : 1;
        return a->info.family > b->info.family ? -1 : 1;
    }
    // Only maps of the same series and family get this far; the one whose box contains the end
    // point leads.
    if (a->sort_posn != nullptr)
    {
        const bool in_a = InitInside(a->info.bbox, *a->sort_posn);
        const bool in_b = InitInside(b->info.bbox, *a->sort_posn);
        if (in_a != in_b)
            return in_a ? -1 : 1;
    }
    return a < b ? -1 : 1;
}

void rte_init_lcl_boxes(const MDB_rte_srch_wa_type* req, lcl_work_area_type* lcl)
{
    // The request's radius is in units of 107 of the box radius, which is also the unit of
    // candidate distances; find_nrst_nodes divides by 107 to get back.
    InitBox(req->start_info.posn, req->start_info.radius * 107, &lcl->start_box);
    InitBox(req->goal_posn, req->start_info.radius * 107, &lcl->dest_box);
}

// Tries the maps in ranked order and keeps the best nearest-node result for one end. Each accepted
// map narrows the box and the radius for those after it and reopens the target node work area on
// itself. Returns false when no map gives a candidate or the node work area cannot be switched.
bool find_nrst_nodes(MDB_rte_srch_wa_type* req, lcl_work_area_type* lcl,
                     MDB_rte_map_info_type* maps, std::uint32_t count,
                     MDB_work_area_tag_type* map_wa, bool is_start, bool local)
{
    const MDB_rte_cfg_type* cfg = req->cfg;
    MDB_bbox_type* box = is_start ? &lcl->start_box : &lcl->dest_box;
    MDB_rte_nod_wa_type* target =
        local ? &lcl->nod_wa : (is_start ? &req->start_nod_wa : &req->goal_nod_wa);
    const scposn_type posn = is_start ? req->start_info.posn : req->goal_posn;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        maps[i].sort_posn = is_start ? &req->start_info.posn : &req->goal_posn;
        // The destination prefers the series chosen for the start, so the start's node work area
        // must already be filled in.
        maps[i].pref_series = is_start ? nullptr : &req->start_nod_wa.series;
    }
    std::qsort(maps, count, sizeof *maps, rte_cmp_maps);

    // The start information of this end point.
    MDB_rte_start_info_type& si = lcl->start_info;
    // The start copies the request's information. The destination's is built from zero, marked as
    // reverse and given the start as its reference position.
    if (is_start)
    {
        si = req->start_info;
        si.reverse = 0;
        si.ref_posn = nullptr;
    }
    else
    {
        si = MDB_rte_start_info_type{};
        si.posn = req->goal_posn;
        si.guidance = req->start_info.guidance;
        si.prfrd_label = req->goal_aux;
        si.radius = req->start_info.radius;
        si.heading = req->dest_option;
        si.heading_test = req->dest_option_flag;
        si.reverse = 1;
        si.ref_posn = &req->start_info.posn;
    }
    si.cfg = cfg;
    const std::uint8_t vehicle = cfg != nullptr ? cfg->vehicle : 0;
    si.apply_one_way = vehicle == kInitPedestrian ? 0 : 1;
    if (vehicle == kInitPedestrian)
        si.heading_test = 0;
    si.access_test = vehicle == 0 || vehicle == 6 || vehicle == 8 ? 1 : 0;

    bool found = false, in_clip = false;
    std::uint32_t best = 0xFFFFFFFFu;
    const MDB_rte_map_info_type* best_map = nullptr;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        MDB_rte_map_info_type* m = &maps[i];
        // The box shrinks with each accepted map, so later maps are dropped here unless they reach
        // into the distance already achieved.
        if (!InitOverlap(m->info.bbox, *box))
            continue;
        const bool base = m->is_base_map != 0;
        if (found)
        {
            // With the best at 32100 or less, a base map could not gain the more than 32100
            // demanded below, so it is not opened at all. The next test does the same for a map of
            // another series or family when the end point lies inside the best map.
            if (base && best < 32101)
                continue;
            if (best <= 53500 && InitInside(best_map->info.bbox, posn) &&
                (m->info.series != best_map->info.series ||
                 m->info.family != best_map->info.family))
                continue;
        }
        else if (base)
            si.radius *= 2;
        if (InitOpen(map_wa, m) != MDB_STATUS_SUCCESS)
            continue;
        bool matched = false;
        // When the caller already knows the start's road, only the map it belongs to gets that
        // candidate. Its result is taken whatever its distance, and the loop then ends.
        if (is_start && req->start_info.cand != nullptr &&
            req->start_linfo_map_id == m->info.map_id)
        {
            si.cand = req->start_info.cand;
            matched = true;
        }
        else
            si.cand = nullptr;
        // Set after every open, before the lines of the map are searched.
        InitRoadFilter(map_wa);
        if (MDB_get_nrst_nodes(map_wa, &si, lcl->line, 257, &lcl->cand, &lcl->cand_goal) !=
            MDB_STATUS_SUCCESS)
            continue;
        const std::uint32_t d = lcl->cand_goal.dist;
        // The first result is accepted unconditionally. After that a map must be nearer, and
        // unless it shares the best map's series and family the gain has to be large.
        bool accept = matched || !found;
        if (!accept && d < best)
        {
            const bool same = !base && m->info.series == best_map->info.series &&
                              m->info.family == best_map->info.family;
            const bool in_best = InitInside(best_map->info.bbox, posn);
            if (same)
                accept = true;
            else if (!is_start && in_best && !base &&
                     best_map->info.series == req->start_nod_wa.series)
                accept = false;
            else if (base)
                accept = best - d > 32100 && !in_best && !in_clip;
            else
                accept = !in_best || best - d > 53500;
        }
        if (!accept)
            continue;
        if (local)
            lcl->saved_goal = lcl->cand_goal;
        else
            (is_start ? req->start_goal : req->dest_goal) = lcl->cand_goal;
        lcl->best = lcl->cand;
        best = d;
        InitBox(posn, best, box);
        // Rounds down, so a best distance of 1070 allows a radius of 10 for the maps still to
        // come.
        si.radius = best / 107;
        // Once a detailed map containing the point has been accepted this stays set, and base maps
        // can no longer take over.
        in_clip = in_clip || (!base && InitInside(m->info.bbox, posn));
        // The node work area still belongs to the previously accepted map and must be closed
        // before it is opened on the current one.
        if (MDB_close_rte_nod_work_area(target) != MDB_STATUS_SUCCESS ||
            MDB_open_rte_nod_work_area(map_wa, target, true, false) != MDB_STATUS_SUCCESS)
            return false;
        target->family = m->info.family;
        found = true;
        best_map = m;
        lcl->saved_map_id = m->info.map_id;
        if (matched)
            break;
    }
    return found;
}

int mdb_init_route_search(MDB_rte_srch_wa_type* req, MDB_rte_map_info_type* base_info,
                          MDB_work_area_tag_type** map_wa_out, std::uint8_t* base_open,
                          std::uint8_t* search_without_base, std::uint8_t* jump,
                          int (*filter)(const MDB_rte_map_info_type* map, void* context),
                          void* filter_context)
{
    // 1.-2. The outputs cleared; the request checked.
    *map_wa_out = nullptr;
    *base_info = MDB_rte_map_info_type{};
    *base_open = 0;
    *search_without_base = 1;
    *jump = 0;
    // Results of an earlier run are wiped before the request is checked, so they are gone even
    // when the check fails.
    req->start_goal = req->dest_goal = MDB_rte_goal_type{};
    req->stats = MDB_rte_stats_type{};
    req->route = nullptr;
    req->route_size = req->start_map_id = req->goal_map_id = 0;
    std::memset(req->relax_flags, 0, sizeof req->relax_flags);
    req->attempts = 0;
    if (req->buffer == nullptr || req->route_maps_ctx == nullptr || req->route_maps_cb == nullptr ||
        req->start_info.radius == 0 || req->cfg == nullptr)
        return MDB_STATUS_FAILURE;
    auto* at = static_cast<std::uint8_t*>(req->buffer);
    std::uint8_t* end = at + req->buffer_size;
    // 3. The map work area, 4. the local area.
    auto* wa =
        static_cast<MDB_work_area_tag_type*>(InitTake(&at, end, sizeof(MDB_work_area_tag_type)));
    if (wa == nullptr)
        return MDB_STATUS_LIMIT;
    MDB_create_work_area(wa);
    MDB_init_work_area(wa);
    *map_wa_out = wa;
    int status = MDB_STATUS_SUCCESS;
    auto* lcl = static_cast<lcl_work_area_type*>(InitTake(&at, end, sizeof(lcl_work_area_type)));
    // Taken before the map list, whose length is unknown until the host ends it and which
    // therefore has to come last.
    auto* line = static_cast<MDB_uline_type*>(InitTake(&at, end, sizeof(MDB_uline_type)));
    MDB_rte_cfg_type* cfg = req->cfg;
    std::uint32_t count = 0;
    MDB_rte_map_info_type* maps = nullptr;
    if (lcl == nullptr || line == nullptr)
        status = MDB_STATUS_LIMIT;
    else
    {
        new (lcl) lcl_work_area_type{};
        new (line) MDB_uline_type{};
        lcl->line = line;
        rte_init_lcl_boxes(req, lcl);
        // 5.-6. The host's maps with a routing graph, each once.
        cfg->max_maps = 0;
        cfg->mixed_maps = 0;
        bool have_detail = false;
        std::uint16_t series = 0, family = 0;
        at += (8 - reinterpret_cast<std::uintptr_t>(at) % 8) % 8;
        maps = reinterpret_cast<MDB_rte_map_info_type*>(at);
        // Aligning may step past the end, which counts as no room.
        const std::size_t room =
            at < end ? static_cast<std::size_t>(end - at) / sizeof(MDB_rte_map_info_type) : 0;
        std::uint8_t first = 1;
        for (std::uint32_t calls = 0; calls < kInitMaxCalls; ++calls, first = 0)
        {
            // The next free slot; none left: the list does not fit.
            if (count >= room)
            {
                status = MDB_STATUS_LIMIT;
                break;
            }
            // Constructed anew each time, because a rejected map leaves its data in the same slot.
            MDB_rte_map_info_type* slot = new (&maps[count]) MDB_rte_map_info_type{};
            if (req->route_maps_cb(first, slot, &lcl->start_box, &lcl->dest_box, cfg,
                                   req->route_maps_ctx) != 0)
                break;
            bool repeat = false;
            for (std::uint32_t k = 0; k < count && !repeat; ++k)
                repeat = maps[k].info.map_id == slot->info.map_id;
            if ((slot->info.flags & kInitRoutingGraph) == 0 || repeat)
                continue;
            // Counted before the overlap test below, so maps away from both ends are included;
            // InitBoxesJoin later takes its room from this number.
            ++cfg->max_maps;
            slot->preferred = filter != nullptr && filter(slot, filter_context) != 0 ? 1 : 0;
            if (slot->is_base_map == 0)
            {
                if (!have_detail)
                {
                    have_detail = true;
                    series = slot->info.series;
                    family = slot->info.family;
                }
                else if (slot->info.series != series || slot->info.family != family)
                    cfg->mixed_maps = 1;
            }
            // Only maps near an end are kept; a skipped slot is reused by the next call.
            if (!InitOverlap(slot->info.bbox, lcl->start_box) &&
                !InitOverlap(slot->info.bbox, lcl->dest_box))
                continue;
            slot->sort_posn = nullptr;
            slot->pref_series = nullptr;
            ++count;
        }
        // Releases the slots after the last kept map, making the rest of the buffer available to
        // InitBoxesJoin.
        at = reinterpret_cast<std::uint8_t*>(maps + count);
    }
    // 7. The maps' count within the node ids' map bits.
    const std::uint32_t shift = cfg->node_id_shift != 0 ? cfg->node_id_shift : 24;
    // With the default shift of 24, eight bits remain for the map and the limit is 255. A shift of
    // 32 or more leaves none and must not reach the shift expression.
    const std::uint32_t limit = shift >= 32 ? 0 : (1u << (32 - shift)) - 1;
    cfg->max_maps = static_cast<std::uint16_t>(std::min<std::uint32_t>(cfg->max_maps, limit));
    // 9.-10. Both ends.
    if (status == MDB_STATUS_SUCCESS)
    {
        if (!find_nrst_nodes(req, lcl, maps, count, wa, true, false))
            status = MDB_STATUS_NO_START;
        else
        {
            req->start_map_id = lcl->saved_map_id;
            *jump = (wa->nod_wa.flags >> 22 & 1) != 0 ? 1 : 0;
            if (!find_nrst_nodes(req, lcl, maps, count, wa, false, false))
                status = MDB_STATUS_NO_DEST;
            else
            {
                req->goal_map_id = lcl->saved_map_id;
                if ((wa->nod_wa.flags >> 22 & 1) != 0)
                    *jump = 1;
            }
        }
    }
    // 11. The base map.
    const MDB_rte_map_info_type* chosen = nullptr;
    // Skipped after any failure, which leaves the base map closed and sends the work area into the
    // clean-up below.
    for (std::uint32_t i = 0; status == MDB_STATUS_SUCCESS && i < count; ++i)
    {
        const MDB_rte_map_info_type* m = &maps[i];
        if (m->is_base_map == 0)
            continue;
        if (chosen != nullptr)
        {
            // Smaller means both lower and narrower; the differences are taken in 64 bits because
            // two 32-bit coordinates can lie further apart than 32 bits hold.
            const bool smaller =
                std::int64_t{m->info.bbox.north} - m->info.bbox.south <
                    std::int64_t{chosen->info.bbox.north} - chosen->info.bbox.south &&
                std::int64_t{m->info.bbox.east} - m->info.bbox.west <
                    std::int64_t{chosen->info.bbox.east} - chosen->info.bbox.west;
            // A base map that is not smaller still replaces the chosen one if the start was found
            // on it.
            if (!smaller && m->info.map_id != req->start_goal.map_id)
                continue;
            if (*base_open != 0)
                (void)MDB_close(wa);
            *base_open = 0;
            chosen = nullptr;
        }
        *base_info = *m;
        // Asked before InitOpen, which would make the answer true. A map already held got its road
        // filter in find_nrst_nodes.
        const bool fresh = !InitHolds(wa, m);
        if (InitOpen(wa, m) != MDB_STATUS_SUCCESS)
            continue;
        if (fresh)
            InitRoadFilter(wa);
        *base_open = 1;
        chosen = m;
    }
    // 12. Without a base map the map work area goes.
    if (*base_open == 0)
    {
        if (wa->id.map_id != 0)
            (void)MDB_close(wa);
        MDB_destroy_work_area(wa);
        *map_wa_out = nullptr;
        *base_info = MDB_rte_map_info_type{};
    }
    if (lcl != nullptr)
        (void)MDB_close_rte_nod_work_area(&lcl->nod_wa);
    // The nearest-line scratch lives in the block, the points its reads gathered on the heap.
    if (line != nullptr)
        mdb_free_ual(&line->ual);
    // 13. Whether the first attempt searches without the base map.
    if (status == MDB_STATUS_SUCCESS && *base_open != 0)
    {
        const std::uint32_t bm = base_info->info.map_id;
        const bool jumps = *jump != 0 && cfg->use_bmap_jumps != 0;
        // With an end on the base map itself, only usable jumps make the first attempt include it.
        if (bm == req->start_goal.map_id || bm == req->dest_goal.map_id)
            *search_without_base = jumps ? 0 : 1;
        else if (req->start_goal.map_id != req->dest_goal.map_id)
        {
            *search_without_base = jumps ? 0 : 1;
            // Different maps at the ends: even with jumps, a chain of overlapping detailed maps is
            // reason enough to try without the base map first. Ends on the same detailed map keep
            // the initial 1.
            if (*search_without_base == 0 && InitBoxesJoin(req, at, end, cfg->max_maps))
                *search_without_base = 1;
        }
    }
    return status;
}
