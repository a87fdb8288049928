/*
 * Turns a position into the end point of a route: the road link near it, the routing nodes on both
 * sides and the directions in which the link may be left. A search with a growing radius gives up
 * to four candidate lines, and the first one that keeps an open direction fills the goal record.
 * For each candidate the link's lines are joined into one shape, which gives the distance along
 * the link and the node pair; access, heading and guidance then close directions before distances
 * and snapping are settled. If no candidate passes, the tests are relaxed step by step. The search
 * box and resolution level are restored.
 */
#include "UNT/MDB/search/mdb_NrstNodes.h"

#include "UNT/MDB/core/mdb_Math.h"
#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/graph/mdb_RteAdjList.h"
#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/search/mdb_LinkXref.h"
#include "UNT/MDB/search/mdb_NrstLines.h"
#include "UNT/MDB/tile/mdb_DeltaStream.h"
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr std::uint32_t gcNrstNodesNone = 0xFFFFFFFF;
// Distance units in one metre; the distances below are in this unit.
constexpr std::uint32_t gcNrstNodesPerMetre = 107;
// 400 m: 400 * 107 = 42800.
constexpr std::uint32_t gcNrstNodesFirstRadius = 42800;
// 10 m: a candidate on the preferred street counts as this much nearer.
constexpr std::uint32_t gcNrstNodesPreferBonus = 1070;
// About 3.6 m (383 / 107): a node this close along the link takes the place of the point.
constexpr std::uint32_t gcNrstNodesSnap = 383;
constexpr std::uint16_t gcNrstNodesCandidates = 4;
constexpr std::uint8_t gcNrstNodesFinestBits = 24;
constexpr std::uint8_t gcNrstNodesGuidanceBackward = 0x20;
// The map drives on the left (NOD flags bit 8).
constexpr std::uint32_t gcNrstNodesDriveSide = 1u << 8;
// The routing attributes in the goal's flag word, as the end point record keeps them
// (docs/routing.md): link kind, road class, the special-road marker and the speed category
// towards either node.
constexpr int gcNrstNodesKindShift = 3;
// The fields take 3 bits each and must not overlap. Kind 2, class 3 and speed 5 give 0x10 + 0xC0 +
// 0x5000 + 0x280000 = 0x2850D0.
constexpr int gcNrstNodesClassShift = 6;
constexpr std::uint32_t gcNrstNodesSpecialRoad = 1u << 11;
constexpr int gcNrstNodesSpeedShift1 = 12;
constexpr int gcNrstNodesSpeedShift2 = 19;
// The access classes a closed connection must be closed for.
constexpr std::uint8_t gcNrstNodesAccessClasses[] = {0, 3, 6, 8};

MDB_q31_type NrstNodesCosine(const scposn_type& a, const scposn_type& b)
{
    // Both latitudes are halved before the addition, because the sum of two full 32-bit latitudes
    // could overflow.
    const MDB_q31_type c = mdb_fxd_cos_s32((a.lat >> 1) + (b.lat >> 1));
    return c == 0 ? 1 : c;
}

bool NrstNodesSame(const scposn_type& a, const scposn_type& b)
{
    return a.lat == b.lat && a.lon == b.lon;
}

// The points of every line of the link in order (a point shared by two lines once), each with
// its routing-node mark in latitude bit 0 as the line readers deliver it, and the index of each
// line's first point. Both lists are heap blocks that grow by doubling; a growth that fails is
// status 2.
struct NrstNodesShape
{
    MDB_posn_list_type points{};
    std::uint32_t* line_starts = nullptr;
    // Entries in use and entries allocated in line_starts.
    std::uint32_t lines = 0, line_room = 0;

    NrstNodesShape() = default;
    ~NrstNodesShape()
    {
        mdb_posn_list_free(&points);
        std::free(line_starts);
    }
    // Not copyable, because the destructor frees both blocks and a copy would free them again.
    NrstNodesShape(const NrstNodesShape&) = delete;
    NrstNodesShape& operator=(const NrstNodesShape&) = delete;

    std::uint32_t Count() const { return points.count; }
    // Point i without its mark.
    scposn_type At(std::uint32_t i) const
    {
        // Bit 0 is a mark and not part of the latitude; comparing or measuring raw items would
        // make equal points differ.
        scposn_type p = points.items[i];
        p.lat &= ~1;
        return p;
    }
    bool Marked(std::uint32_t i) const { return (points.items[i].lat & 1) != 0; }
};

// Registers a new line at the current end of the points, so it has to run before the line's points
// are appended.
int NrstNodesAddLine(NrstNodesShape* shape)
{
    if (shape->lines == shape->line_room)
    {
        const std::uint32_t room = shape->line_room ? shape->line_room * 2 : 8;
        // The room goes 8, 16, 32 and so on; the comparison catches a doubling that wraps around.
        // When growing fails the old block stays in the shape and is freed with it.
        void* grown = room > shape->line_room
                          ? std::realloc(shape->line_starts, sizeof(std::uint32_t) * room)
                          : nullptr;
        if (!grown)
            return MDB_STATUS_LIMIT;
        shape->line_starts = static_cast<std::uint32_t*>(grown);
        shape->line_room = room;
    }
    shape->line_starts[shape->lines++] = shape->points.count;
    return MDB_STATUS_SUCCESS;
}

// Reads the lines of the link whose header (as read, not yet walked) is given.
int NrstNodesReadShape(MDB_work_area_tag_type* wa, const MDB_ulnk_hdr_type& hdr,
                       MDB_uline_type* line, std::uint16_t rsltn, NrstNodesShape* shape,
                       std::uint16_t* first_type)
{
    // Walking the lines changes the header, so a copy is used and the caller's header stays as
    // read.
    MDB_ulnk_hdr_type h = hdr;
    int status = MDB_STATUS_SUCCESS;
    // The mark in latitude bit 0 is what Marked() tests, so the flag is set whatever resolution
    // flags the caller passed.
    const auto cap = static_cast<std::uint16_t>((rsltn & ~gcMdbCapExtraInLat) | gcMdbCapExtraInLat);
    for (std::uint32_t l = 0; status == MDB_STATUS_SUCCESS; ++l)
    {
        status = l == 0 ? MDB_get_lnk_1st_line(wa, &h, line, cap)
                        : MDB_get_lnk_next_line(wa, &h, line, cap);
        if (status != MDB_STATUS_SUCCESS)
            break;
        if (l == 0 && first_type)
            *first_type = line->ual.type;
        if ((status = NrstNodesAddLine(shape)) != MDB_STATUS_SUCCESS)
            return status;
        const MDB_posn_list_type& p = line->ual.points;
        for (std::uint32_t i = 0; i < p.count; ++i)
        {
            const scposn_type at = p.items[i];
            scposn_type plain = at;
            plain.lat &= ~1;
            const std::uint32_t n = shape->Count();
            // A line that starts where the previous one ended adds no second point. The marks are
            // merged, and the line's start moves back to the shared point: after five points the
            // new start is 5, becomes 4, and the line's next point is stored at index 5.
            if (i == 0 && n != 0 && NrstNodesSame(shape->At(n - 1), plain))
            {
                shape->points.items[n - 1].lat |= at.lat & 1;
                --shape->line_starts[shape->lines - 1];
                continue;
            }
            if ((status = mdb_posn_list_append(&shape->points, at)) != MDB_STATUS_SUCCESS)
                return status;
        }
    }
    // Running out of lines is the normal end. A link without lines therefore gives success with an
    // empty shape, so callers check their indices against the line and point counts.
    return status == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : status;
}

// What one candidate's steps share: the link's shape, read once, and the routing graph, opened
// when a step first needs it.
struct NrstNodesLink_t
{
    NrstNodesShape shape;
    bool shape_read = false;
    bool graph_tried = false;
    // Valid once graph_tried is set; from then on it is the remembered result of opening the
    // graph.
    int graph_status = MDB_STATUS_FAILURE;
    MDB_rte_nod_wa_type graph{};
    // The link's length as its adjacency in the routing graph gives it (0: not read).
    std::uint32_t graph_length = 0;
};

int NrstNodesGraph(MDB_work_area_tag_type* wa, NrstNodesLink_t* link, MDB_rte_nod_wa_type** graph)
{
    // The graph is opened at most once per link record. A failed attempt is not repeated either:
    // later calls get the same status.
    if (!link->graph_tried)
    {
        link->graph_tried = true;
        link->graph_status = mdb_seams().open_rte_nod_work_area(wa, &link->graph);
    }
    *graph = &link->graph;
    return link->graph_status;
}

// The length along the shape from its first point to `to` on the segment from point `seg`;
// each line measured with the cosine of its mean latitude.
std::uint32_t NrstNodesAlong(const NrstNodesShape& shape, std::uint32_t seg, const scposn_type& to)
{
    // Summed in 64 bits and capped at 0xFFFFFFFE on return, so a very long shape neither wraps
    // around nor gives all ones.
    std::uint64_t total = 0;
    std::size_t line = 0;
    MDB_q31_type cosine = 1;
    const auto lineCosine = [&](std::size_t k)
    {
        const std::uint32_t first = shape.line_starts[k];
        // A line ends at the first point of the next line, the last line at the final point of the
        // shape.
        const std::uint32_t last =
            k + 1 < shape.lines ? shape.line_starts[k + 1] : shape.Count() - 1;
        return NrstNodesCosine(shape.At(first), shape.At(last));
    };
    if (shape.lines != 0)
        cosine = lineCosine(0);
    for (std::uint32_t i = 0; i <= seg && i < shape.Count(); ++i)
    {
        // Moves on to the cosine of the line that owns point i. It is a loop because several lines
        // can start at the same index.
        while (line + 1 < shape.lines && shape.line_starts[line + 1] <= i)
            cosine = lineCosine(++line);
        const scposn_type a = shape.At(i);
        // Whole segments up to point `seg`, then the part segment to the target: with seg 2 the
        // sum is 0 to 1, 1 to 2 and 2 to `to`.
        const scposn_type b = i < seg ? shape.At(i + 1) : to;
        total += mdb_seglen(b.lon - a.lon, b.lat - a.lat, cosine);
    }
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(total, 0xFFFFFFFE));
}

// The routing attributes of the link, in the goal's flag word.
int NrstNodesAttributes(MDB_work_area_tag_type* wa, MDB_ulnk_hdr_type* h,
                        const MDB_rte_cfg_type* cfg, std::uint32_t* flags)
{
    MDB_lnk_rte_info_ex_wa_t a{};
    std::uint8_t kind = 0;
    // The reader delivers the road kind through this pointer, so `kind` has to outlive the call.
    a.road_kind = &kind;
    int status = MDB_get_lnk_rte_info_ex(wa, h, &a);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint8_t speed = a.speed_class;
    // Selection 2 replaces the speed class by the first rush-hour value; other selections keep the
    // one from the route attributes. With a selection set, a failed rush-hour read fails the
    // candidate.
    if (cfg && cfg->rush_hour_sel != 0)
    {
        std::uint8_t first = speed, second = speed;
        if ((status = MDB_get_lnk_rush_hour_info(wa, h, &first, &second)) != MDB_STATUS_SUCCESS)
            return status;
        if (cfg->rush_hour_sel == 2)
            speed = first;
    }
    *flags |= static_cast<std::uint32_t>(kind & 7) << gcNrstNodesKindShift;
    *flags |= static_cast<std::uint32_t>(a.road_class & 7) << gcNrstNodesClassShift;
    *flags |= static_cast<std::uint32_t>(speed & 7) << gcNrstNodesSpeedShift1;
    *flags |= static_cast<std::uint32_t>(speed & 7) << gcNrstNodesSpeedShift2;
    if (a.special_road)
        *flags |= gcNrstNodesSpecialRoad;
    return MDB_STATUS_SUCCESS;
}

// Whether every connection at the node is closed for the access classes 0, 3, 6 and 8.
int NrstNodesAllClosed(MDB_work_area_tag_type* wa, MDB_rte_nod_wa_type* graph, std::uint32_t node,
                       std::uint32_t link_id, bool* closed)
{
    MDB_adj_node_info_type adjs[gcMdbAdjCapacity];
    std::uint16_t count = 0;
    *closed = false;
    const int status =
        mdb_seams().get_node_adj_list(graph, node, adjs, 0, &count, nullptr, link_id, 0);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint16_t mask = wa->nod_wa.ext_value26;
    const auto shut = [&](const MDB_adj_node_info_type& adj)
    {
        // A connection counts as closed only if the flag is set for all four classes; a single
        // open class keeps the node usable.
        return std::all_of(std::begin(gcNrstNodesAccessClasses), std::end(gcNrstNodesAccessClasses),
                           [&](std::uint8_t k)
                           { return mdb_is_access_flag_set(k, adj.adj_bits, mask) != 0; });
    };
    // The count is limited to the array's size before it is used as a bound. A node with no
    // connections is reported as not closed, because all_of over an empty range would otherwise be
    // true.
    const std::uint16_t n = std::min<std::uint16_t>(count, gcMdbAdjCapacity);
    *closed = n != 0 && std::all_of(adjs, adjs + n, shut);
    return MDB_STATUS_SUCCESS;
}

// Applies the turn and access rules of the routing graph to the goal's directions. The restriction
// check needs both nodes; the closure test also works with one. When neither applies, the graph is
// not opened at all.
int NrstNodesAccess(const MDB_rte_start_info_type* start, MDB_work_area_tag_type* wa,
                    NrstNodesLink_t* link, MDB_rte_goal_type* goal)
{
    const bool both = goal->node1 != gcNrstNodesNone && goal->node2 != gcNrstNodesNone;
    if (!both && !start->access_test)
        return MDB_STATUS_SUCCESS;
    MDB_rte_nod_wa_type* graph = nullptr;
    int status = NrstNodesGraph(wa, link, &graph);
    if (status == MDB_STATUS_SUCCESS && both)
        status = mdb_seams().check_goal_restrictions(graph, goal, start);
    // Without a configuration the vehicle is 0, which is one of the three values the closure test
    // runs for.
    const std::uint8_t vehicle = start->cfg ? start->cfg->vehicle : 0;
    if (status != MDB_STATUS_SUCCESS || !start->access_test ||
        (vehicle != 0 && vehicle != 6 && vehicle != 8))
        return status;
    for (const auto& [bit, node] :
         {std::pair{gcMdbGoalToNode2, goal->node2}, std::pair{gcMdbGoalToNode1, goal->node1}})
    {
        // Skips a direction that is already closed; a direction flag is set only where its node
        // exists, so no lookup is made for a missing node.
        if ((goal->flags & bit) == 0)
            continue;
        bool closed = false;
        if ((status = NrstNodesAllClosed(wa, graph, node, goal->link_id, &closed)) !=
            MDB_STATUS_SUCCESS)
            return status;
        // Going towards a node is pointless when nothing can be entered from there.
        if (closed)
            goal->flags &= ~bit;
    }
    return MDB_STATUS_SUCCESS;
}

// The heading test: directions that run against the input heading are dropped.
void NrstNodesHeading(const MDB_rte_start_info_type* start, const MDB_nrst_linfo_type& cand,
                      MDB_rte_goal_type* goal)
{
    // The difference wraps into -128 to 127 units of 1/256 turn: heading 250 against segment angle
    // 10 gives 240, read as -16, so the two are 22.5 degrees apart.
    const auto d = static_cast<std::int8_t>(static_cast<std::uint8_t>(
        start->heading - mdb_rte_calc_seg_angle(&cand.seg_start, &cand.seg_end)));
    const int ad = std::abs(static_cast<int>(d));
    // 32 to 96 units are 45 to 135 degrees.
    const bool across = ad >= 32 && ad <= 96;
    // With both nodes present, a difference up to 48 keeps only the way to node2 and one from 80
    // keeps only the way to node1. From 49 to 79, about 69 to 111 degrees, both are dropped and
    // the candidate is refused. With one node missing, the way to the other is dropped only for a
    // heading across the road.
    if (goal->node2 != gcNrstNodesNone ? ad <= 79 : across)
        goal->flags &= ~gcMdbGoalToNode1;
    if (goal->node1 != gcNrstNodesNone ? ad >= 49 : across)
        goal->flags &= ~gcMdbGoalToNode2;
}

// Closes or penalises the direction that would leave the point on the wrong side of the road. It
// reads the attributes of the node section seg_idx, so the goal's node pair must be settled first.
int NrstNodesGuidance(const MDB_rte_start_info_type* start, MDB_work_area_tag_type* wa,
                      MDB_ulnk_hdr_type* h, const MDB_nrst_linfo_type& cand,
                      MDB_rte_goal_type* goal)
{
    // A point on the line itself lies on neither side.
    if (cand.dist == 0)
        return MDB_STATUS_SUCCESS;
    std::uint32_t position = 0;
    std::uint8_t size = 0, attrs = 0;
    int status = MDB_get_seg_guidance_offset(wa, h, &position, &size, nullptr);
    // Without guidance data attrs stays 0 and the goal is left as it is.
    if (status == MDB_STATUS_SUCCESS && size != 0)
        status = MDB_get_seg_guidance_attrs(wa, position, size, goal->seg_idx, &attrs);
    if (status != MDB_STATUS_SUCCESS || (attrs & gcNrstNodesGuidanceBackward) == 0)
        return status;
    const std::uint8_t drive = (wa->nod_wa.flags & gcNrstNodesDriveSide) != 0 ? 1 : 0;
    // Which direction is affected depends on the side of the line, the requested road side and the
    // driving side. With drive 0 and road side 0, a point on side 0 affects the way to node1, one
    // on side 1 the way to node2.
    const bool backward = (cand.side == 1 && start->road_side != drive) ||
                          (cand.side == 0 && start->road_side == drive);
    // The guidance value is a cost, limited to 255, so 300 becomes 255. All ones is no cost but
    // closes the direction, which the branches below test on the uncapped value.
    const auto value = static_cast<std::uint8_t>(std::min<std::uint32_t>(start->guidance, 255));
    if (backward)
    {
        if (start->guidance == gcNrstNodesNone)
            goal->flags &= ~gcMdbGoalToNode1;
        else
            goal->end_cost1 = value;
    }
    else if (start->guidance == gcNrstNodesNone)
        goal->flags &= ~gcMdbGoalToNode2;
    else
        goal->end_cost2 = value;
    return MDB_STATUS_SUCCESS;
}

// Headings and distances of the nodes, then the snapping onto a near node.
int NrstNodesAngle(std::uint32_t node, MDB_work_area_tag_type* wa, const MDB_rte_goal_type* goal,
                   MDB_uline_type* line, std::uint16_t rsltn, NrstNodesLink_t* link,
                   std::uint8_t* angle, MDB_rte_aseg_info_tag_type* aseg);

int NrstNodesEnds(const MDB_rte_start_info_type* start, MDB_work_area_tag_type* wa,
                  MDB_uline_type* line, std::uint16_t rsltn, NrstNodesLink_t* link,
                  MDB_rte_goal_type* goal)
{
    scposn_type at1{}, at2{};
    if (goal->node1 != gcNrstNodesNone)
    {
        MDB_rte_aseg_info_tag_type a{};
        const int status =
            NrstNodesAngle(goal->node1, wa, goal, line, rsltn, link, &goal->brg1, &a);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        at1 = a.position;
        // Distances of the nodes count from the start of the link, like link_dist. With the point
        // at 1000, node1 at 300 and node2 at 1500 the shares are 700 and 500. A node on the
        // unexpected side gives 0 instead of wrapping around.
        goal->dist1 = goal->link_dist > a.distance ? goal->link_dist - a.distance : 0;
    }
    if (goal->node2 != gcNrstNodesNone)
    {
        MDB_rte_aseg_info_tag_type a{};
        const int status =
            NrstNodesAngle(goal->node2, wa, goal, line, rsltn, link, &goal->brg2, &a);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        at2 = a.position;
        goal->dist2 = a.distance > goal->link_dist ? a.distance - goal->link_dist : 0;
    }
    // The two shares are measured along the road's shape; the routing graph keeps the link's
    // length at its own resolution. Shared out in proportion to make up that length, the shares
    // cost a route over the link's end what the link's adjacency costs a route through it.
    const std::uint64_t shares = std::uint64_t{goal->dist1} + goal->dist2;
    // The graph length is set by the angle calls above when they find the adjacency, so they must
    // come first. It stays 0 otherwise, and the measured shares are kept.
    if (goal->node1 != gcNrstNodesNone && goal->node2 != gcNrstNodesNone &&
        link->graph_length != 0 && shares != 0)
    {
        // Computed in 64 bits and rounded: shares 700 and 500 with a graph length of 1300 give
        // (910000 + 600) / 1200 = 758. Taking the rest, 542, for node2 keeps the sum exact.
        goal->dist1 = static_cast<std::uint32_t>(
            (std::uint64_t{goal->dist1} * link->graph_length + shares / 2) / shares);
        goal->dist2 = link->graph_length - goal->dist1;
    }
    if (start->no_snap)
        return MDB_STATUS_SUCCESS;
    // Snaps only to a node whose direction is still open. Removing node2 and its flag makes the
    // second test fail, so a point close to both nodes goes to node1.
    if ((goal->flags & gcMdbGoalToNode1) != 0 && goal->dist1 <= gcNrstNodesSnap)
    {
        goal->posn = at1;
        goal->node2 = gcNrstNodesNone;
        goal->dist2 = 0;
        goal->flags &= ~gcMdbGoalToNode2;
        // Set only if the point was moved; a point already at distance 0 is not flagged.
        if (goal->dist1 != 0)
            goal->flags |= gcMdbGoalOnNode;
        goal->dist1 = 0;
    }
    // The same for node2, reached when node1 was too far or its direction closed.
    if ((goal->flags & gcMdbGoalToNode2) != 0 && goal->dist2 <= gcNrstNodesSnap)
    {
        goal->posn = at2;
        goal->node1 = gcNrstNodesNone;
        goal->dist1 = 0;
        goal->flags &= ~gcMdbGoalToNode1;
        if (goal->dist2 != 0)
            goal->flags |= gcMdbGoalOnNode;
        goal->dist2 = 0;
    }
    return MDB_STATUS_SUCCESS;
}

// Fills the goal from one candidate; *accepted when a direction remains.
int NrstNodesTry(const MDB_rte_start_info_type* start, MDB_work_area_tag_type* wa,
                 MDB_uline_type* line, std::uint16_t rsltn, const MDB_nrst_linfo_type& cand,
                 MDB_rte_goal_type* goal, bool* accepted)
{
    *accepted = false;
    *goal = {};
    goal->node1 = goal->node2 = gcNrstNodesNone;
    goal->map_id = wa->id.map_id;
    goal->posn = cand.nrst_posn;
    goal->cand_dist = cand.dist;
    goal->line_id = cand.line_id;
    goal->link_id = cand.lnk_id;

    // Where on the link the point lies.
    int status = MDB_STATUS_SUCCESS;
    // A caller that names a node gets the goal placed at that node; otherwise the nearest point is
    // located on the link's own lines.
    if (start->node)
    {
        MDB_rte_aseg_info_tag_type info{};
        info.link_id = cand.lnk_id;
        info.node_id = *start->node;
        if ((status = MDB_get_node_segpoint(wa, line, rsltn, &info)) != MDB_STATUS_SUCCESS)
            return status;
        goal->posn = info.position;
        goal->ref_posn = info.position;
        goal->shape_seg = info.line_index;
        goal->shape_pt = info.point_index;
    }
    else
    {
        // Works on a copy, because the lookup overwrites the record and the candidate's own values
        // are still needed by the heading and guidance tests.
        MDB_nrst_linfo_type xref = cand;
        if ((status = MDB_get_lnk_xref(wa, &cand.nrst_posn, line, rsltn, &xref)) !=
            MDB_STATUS_SUCCESS)
            return status;
        goal->posn = xref.nrst_posn;
        goal->ref_posn = xref.seg_start;
        // After the lookup line_id holds the index of the line within the link, no longer a
        // feature id.
        goal->shape_seg = static_cast<std::uint16_t>(xref.line_id);
        goal->shape_pt = xref.seg_idx;
    }

    MDB_ulnk_hdr_type h{};
    h.link_id = cand.lnk_id;
    if ((status = MDB_get_lnk_hdr(wa, &h, 0)) != MDB_STATUS_SUCCESS)
        return status;
    // The readers below walk their own copies of the header as read.
    const MDB_ulnk_hdr_type hdr = h;
    goal->label = h.labels[0].label;
    if ((status = NrstNodesAttributes(wa, &h, start->cfg, &goal->flags)) != MDB_STATUS_SUCCESS)
        return status;

    // The distance along the link and the routing-node marks before the point.
    NrstNodesLink_t link;
    const NrstNodesShape& shape = link.shape;
    if ((status = NrstNodesReadShape(wa, hdr, line, rsltn, &link.shape, &goal->road_type)) !=
        MDB_STATUS_SUCCESS)
        return status;
    // Lets the angle step use this shape instead of reading the link again.
    link.shape_read = true;
    // The indices come from a different reader than the shape, so both are checked before use.
    if (goal->shape_seg >= shape.lines)
        return MDB_STATUS_FAILURE;
    // From line and point to an index into the joined shape: a line starting at 4 and point 2 give
    // 6.
    const std::uint32_t seg = shape.line_starts[goal->shape_seg] + goal->shape_pt;
    if (seg >= shape.Count())
        return MDB_STATUS_FAILURE;
    goal->link_dist = NrstNodesAlong(shape, seg, goal->posn);
    std::uint32_t marks = 0;
    // Counts the routing nodes passed up to the segment's first point. Point 0 is left out because
    // the node walk delivers the first node without a mark.
    for (std::uint32_t i = 1; i <= seg; ++i)
        marks += shape.Marked(i) ? 1 : 0;

    // The nodes before and after the point.
    mdb_lnk_node_walk_type walk{};
    std::uint32_t node = gcNrstNodesNone;
    std::uint16_t index = 0;
    status = mdb_get_1st_lnk_node(wa, &h, &walk, &node);
    goal->node1 = node;
    // Steps one node per mark and keeps the last one that exists. With nodes A, B, C, D and two
    // marks, node1 becomes C and index 2, and the loop below finds D as node2.
    for (std::uint32_t s = 0; s < marks && status == MDB_STATUS_SUCCESS; ++s)
    {
        status = mdb_get_nxt_lnk_node(wa, &walk, &node);
        if (status == MDB_STATUS_SUCCESS && node != gcNrstNodesNone)
        {
            goal->node1 = node;
            ++index;
        }
    }
    // Empty node entries are passed over until one exists or the walk ends, which leaves node2 at
    // none.
    while (status == MDB_STATUS_SUCCESS && goal->node2 == gcNrstNodesNone)
        if ((status = mdb_get_nxt_lnk_node(wa, &walk, &node)) == MDB_STATUS_SUCCESS)
            goal->node2 = node;
    if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_NOTHING)
        return status;
    goal->seg_idx = index;
    goal->seg_end = static_cast<std::uint16_t>(index + 1);
    if (goal->node1 != gcNrstNodesNone)
        goal->flags |= gcMdbGoalToNode1;
    if (goal->node2 != gcNrstNodesNone)
        goal->flags |= gcMdbGoalToNode2;

    // The tests only remove directions, so they run before the distances. Snapping comes last,
    // because it discards a node and its direction.
    if ((status = NrstNodesAccess(start, wa, &link, goal)) != MDB_STATUS_SUCCESS)
        return status;
    if (start->heading_test)
        NrstNodesHeading(start, cand, goal);
    if ((status = NrstNodesGuidance(start, wa, &h, cand, goal)) != MDB_STATUS_SUCCESS)
        return status;
    // No direction left is not an error: accepted stays false and the caller goes on to the next
    // candidate.
    if ((goal->flags & (gcMdbGoalToNode1 | gcMdbGoalToNode2)) == 0)
        return MDB_STATUS_SUCCESS;
    if ((status = NrstNodesEnds(start, wa, line, rsltn, &link, goal)) != MDB_STATUS_SUCCESS)
        return status;
    *accepted = true;
    return MDB_STATUS_SUCCESS;
}

// The nearest four lines with a radius growing from about 400 m to the input's radius.
int NrstNodesSearch(MDB_work_area_tag_type* wa, const MDB_rte_start_info_type* start,
                    MDB_uline_type* line, std::uint16_t rsltn, MDB_nrst_linfo_type* cands)
{
    const std::uint64_t wanted = static_cast<std::uint64_t>(start->radius) * gcNrstNodesPerMetre;
    // Limited to the signed range, because the box call takes the radius as a signed value.
    const auto most = static_cast<std::uint32_t>(std::min<std::uint64_t>(wanted, 0x7FFFFFFF));
    std::uint32_t r = std::min(most, gcNrstNodesFirstRadius), inner = 0;
    const MDB_dbl_bbox_type saved = wa->search.srch_bbox;
    int status = MDB_STATUS_NOTHING;
    for (;;)
    {
        // Each round passes the previous radius as the inner one. An input of 2000 m is 214000
        // units and gives the radii 42800 and 214000.
        MDB_set_srch_bbox(wa, &start->posn, static_cast<std::int32_t>(r),
                          static_cast<std::int32_t>(inner));
        status = mdb_get_nrst_lines(wa, &start->posn, line, rsltn, cands, gcNrstNodesCandidates,
                                    nullptr);
        // The box reaches farther than r at its corners. A line found there does not count yet,
        // because a nearer one may lie just outside the box; the next round decides.
        if (status == MDB_STATUS_SUCCESS && cands[0].dist > r)
            status = MDB_STATUS_NOTHING;
        if (status != MDB_STATUS_NOTHING || r >= most)
            break;
        inner = r;
        r = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{r} * 5, most));
    }
    wa->search.srch_bbox = saved;
    return status;
}

// Lowers the distance of candidates on the preferred street; sorts when any was.
void NrstNodesPrefer(MDB_work_area_tag_type* wa, std::uint32_t label, MDB_nrst_linfo_type* cands,
                     std::uint16_t count)
{
    std::uint32_t k = 0;
    for (std::uint16_t i = 0; i < count; ++i)
    {
        MDB_ulnk_hdr_type h{};
        h.link_id = cands[i].lnk_id;
        // A candidate whose link or header cannot be had simply gets no bonus; the search goes on.
        if (cands[i].lnk_id == gcNrstNodesNone || MDB_get_lnk_hdr(wa, &h, 0) != MDB_STATUS_SUCCESS)
            continue;
        if (std::none_of(std::begin(h.labels), std::end(h.labels),
                         [&](const MDB_ulnk_lbl_type& l) { return l.label == label; }))
            continue;
        // Held at 0 instead of wrapping around: 5000 becomes 3930, 500 becomes 0.
        std::uint32_t d =
            cands[i].dist > gcNrstNodesPreferBonus - 1 ? cands[i].dist - gcNrstNodesPreferBonus : 0;
        ++k;
        // Raises small results to the running number of the preferred candidate, so that they stay
        // distinct: distances 300 and 900 become 1 and 2 and keep their order, which qsort does
        // not promise for equal keys.
        if (d <= k)
            d = k;
        cands[i].dist = d;
    }
    // The candidates are tried in array order, so changed distances need a new sort to have an
    // effect.
    if (k != 0)
        std::qsort(cands, count, sizeof *cands, cmp_nrst_lines);
}
} // namespace

// The angle of the segment from a to b in 1/256 turn; equal points have no direction and give 0.
std::uint8_t mdb_rte_calc_seg_angle(const scposn_type* a, const scposn_type* b)
{
    if (NrstNodesSame(*a, *b))
        return 0;
    const MDB_q31_type cosine = NrstNodesCosine(*a, *b);
    // Subtracted as unsigned and read back as signed, so a segment across the 180 degree meridian
    // gets its short difference.
    const auto dlon = static_cast<std::int64_t>(static_cast<std::int32_t>(
        static_cast<std::uint32_t>(b->lon) - static_cast<std::uint32_t>(a->lon)));
    const auto dlat = static_cast<std::int32_t>(static_cast<std::uint32_t>(b->lat) -
                                                static_cast<std::uint32_t>(a->lat));
    // Shrinks the longitude difference by the cosine, a fraction of 2^31, so both differences have
    // the same scale.
    const auto x = static_cast<std::int32_t>((dlon * cosine) >> 31);
    const auto turn = static_cast<std::uint32_t>(mdb_fxd_atan2_s32(x, dlat));
    // Round the angle (2^32 a turn) to 1/256 turn.
    const auto east = static_cast<std::uint8_t>((turn + (1u << 23)) >> 24);
    // Reverses the sense of rotation and shifts zero by a quarter turn, wrapping at 256: 100 gives
    // -36, stored as 220.
    return static_cast<std::uint8_t>(64 - east);
}

int cmp_nrst_lines(const void* a, const void* b)
{
    // Compared rather than subtracted, because the difference of two unsigned distances need not
    // fit the int result.
    const std::uint32_t x = static_cast<const MDB_nrst_linfo_type*>(a)->dist;
    const std::uint32_t y = static_cast<const MDB_nrst_linfo_type*>(b)->dist;
    return x < y ? -1 : x > y ? 1 : 0;
}

namespace
{
// Finds where the node lies on the link and the heading at it, from the graph's adjacency when
// both nodes are known and otherwise from the link's shape. Also notes the adjacency's length in
// the link record for the scaling of the node distances.
int NrstNodesAngle(std::uint32_t node, MDB_work_area_tag_type* wa, const MDB_rte_goal_type* goal,
                   MDB_uline_type* line, std::uint16_t rsltn, NrstNodesLink_t* link,
                   std::uint8_t* angle, MDB_rte_aseg_info_tag_type* aseg)
{
    *angle = 0;
    *aseg = {};
    aseg->link_id = goal->link_id;
    aseg->node_id = node;
    int status = MDB_get_node_segpoint(wa, line, rsltn, aseg);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t other = node == goal->node1 ? goal->node2 : goal->node1;
    if (goal->node1 != gcNrstNodesNone && goal->node2 != gcNrstNodesNone)
    {
        MDB_rte_nod_wa_type* graph = nullptr;
        MDB_adj_node_info_type adjs[gcMdbAdjCapacity];
        std::uint16_t count = 0;
        status = NrstNodesGraph(wa, link, &graph);
        if (status == MDB_STATUS_SUCCESS)
            status = mdb_seams().get_node_adj_list(graph, node, adjs, 0, &count, nullptr,
                                                   goal->link_id, 0);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const std::uint16_t n = std::min<std::uint16_t>(count, gcMdbAdjCapacity);
        const auto match =
            std::find_if(adjs, adjs + n,
                         [&](const MDB_adj_node_info_type& adj) { return adj.node_id == other; });
        // The stored bearing is turned by half a turn, with wrap-around: 40 becomes 168 and 200
        // becomes 72. If no adjacency leads to the other node, the shape decides below.
        if (match != adjs + n)
        {
            *angle = static_cast<std::uint8_t>(match->bearing - 128);
            link->graph_length = match->raw_dist;
            return MDB_STATUS_SUCCESS;
        }
    }
    // With the goal on the node there is no stretch between them to take a direction from, so the
    // angle stays 0.
    if (NrstNodesSame(aseg->position, goal->posn))
        return MDB_STATUS_SUCCESS;
    // Happens when the call came through get_node_angle, which starts with an empty link record.
    if (!link->shape_read)
    {
        MDB_ulnk_hdr_type h{};
        h.link_id = goal->link_id;
        if ((status = MDB_get_lnk_hdr(wa, &h, 0)) != MDB_STATUS_SUCCESS ||
            (status = NrstNodesReadShape(wa, h, line, rsltn, &link->shape, nullptr)) !=
                MDB_STATUS_SUCCESS)
            return status;
        link->shape_read = true;
    }
    const NrstNodesShape& shape = link->shape;
    if (aseg->line_index >= shape.lines)
        return MDB_STATUS_FAILURE;
    const std::uint32_t at = shape.line_starts[aseg->line_index] + aseg->point_index;
    const std::uint32_t seg =
        goal->shape_seg < shape.lines ? shape.line_starts[goal->shape_seg] + goal->shape_pt : 0;
    if (at >= shape.Count())
        return MDB_STATUS_FAILURE;
    // Step from the node toward the goal, past points equal to the node's.
    const bool forward = at <= seg;
    for (std::uint32_t i = at; forward ? i + 1 < shape.Count() : i > 0;)
    {
        i = forward ? i + 1 : i - 1;
        const scposn_type p = shape.At(i);
        // Measured from the neighbouring point to the node, that is, the direction of arrival. If
        // all points up to the end are equal to the node's, the angle stays 0.
        if (!NrstNodesSame(p, aseg->position))
        {
            *angle = mdb_rte_calc_seg_angle(&p, &aseg->position);
            break;
        }
    }
    return MDB_STATUS_SUCCESS;
}

} // namespace

// Stand-alone form of the step: the goal must already hold its link, node pair, position and shape
// indices. Nothing is kept between calls, so the graph and shape are read anew when needed.
int get_node_angle(std::uint32_t node, MDB_work_area_tag_type* wa, const MDB_rte_goal_type* goal,
                   MDB_uline_type* line, std::uint16_t rsltn, std::uint8_t* angle,
                   MDB_rte_aseg_info_tag_type* aseg)
{
    NrstNodesLink_t link;
    return NrstNodesAngle(node, wa, goal, line, rsltn, &link, angle, aseg);
}

int nrst_lines_filter_take_one(const MDB_rte_start_info_type* start, MDB_work_area_tag_type* wa,
                               MDB_uline_type* line, std::uint16_t rsltn,
                               const MDB_nrst_linfo_type* cands, std::uint16_t count,
                               MDB_rte_goal_type* goal, MDB_nrst_linfo_type* out, bool* found)
{
    *found = false;
    // The candidates are expected in order of preference, since the first accepted one wins. A
    // read error ends the loop instead of moving on to the next.
    for (std::uint16_t i = 0; i < count; ++i)
    {
        bool accepted = false;
        // Each try overwrites the goal, so after a fruitless run it holds the remains of the last
        // refused candidate and is valid only with found set.
        const int status = NrstNodesTry(start, wa, line, rsltn, cands[i], goal, &accepted);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (accepted)
        {
            *out = cands[i];
            *found = true;
            return MDB_STATUS_SUCCESS;
        }
    }
    return MDB_STATUS_SUCCESS;
}

int MDB_get_nrst_nodes(MDB_work_area_tag_type* wa, const MDB_rte_start_info_type* start,
                       MDB_uline_type* line, std::uint16_t rsltn, MDB_nrst_linfo_type* linfo,
                       MDB_rte_goal_type* goal)
{
    if (!wa || !start || !line || !linfo || !goal)
        return MDB_STATUS_FAILURE;
    // Saved because the finest level is set for the whole call; the exit at the end writes it back
    // for errors as well.
    const std::uint8_t level = wa->search.rsltn_level;
    (void)MDB_set_rsltn(wa, gcNrstNodesFinestBits, 0);
    MDB_nrst_linfo_type cands[gcNrstNodesCandidates] = {};
    int status = MDB_STATUS_SUCCESS;
    // A candidate given by the caller replaces the search, so position and radius are not used to
    // find lines.
    if (start->cand)
        cands[0] = *start->cand;
    else
        status = NrstNodesSearch(wa, start, line, rsltn, cands);
    std::uint16_t count = 0;
    // Entries the search could not fill have a line id of all ones, which ends the count.
    while (status == MDB_STATUS_SUCCESS && count < gcNrstNodesCandidates &&
           cands[count].line_id != gcNrstNodesNone)
        ++count;
    // A preferred street can only change the order, so a single candidate is left as it is; label
    // 0 and all ones mean no preference.
    if (status == MDB_STATUS_SUCCESS && count >= 2 && start->prfrd_label != 0 &&
        start->prfrd_label != gcNrstNodesNone)
        NrstNodesPrefer(wa, start->prfrd_label, cands, count);
    if (status == MDB_STATUS_SUCCESS && count == 0)
        status = MDB_STATUS_NOTHING;

    bool found = false;
    if (status == MDB_STATUS_SUCCESS)
    {
        // The strict tests go through all candidates first, so a farther line that passes wins
        // over a nearer one that needs relaxed tests.
        status =
            nrst_lines_filter_take_one(start, wa, line, rsltn, cands, count, goal, linfo, &found);
        // The relaxed tries take a copy of the caller's start record.
        MDB_rte_start_info_type relaxed = *start;
        relaxed.access_test = 0;
        // Repeated only if the test was on; without it the result would be the same as before.
        if (status == MDB_STATUS_SUCCESS && !found && start->access_test)
            status = nrst_lines_filter_take_one(&relaxed, wa, line, rsltn, cands, count, goal,
                                                linfo, &found);
        // The access test stays off in this last round, so only guidance and the goal restrictions
        // can still close a direction.
        relaxed.heading_test = 0;
        if (status == MDB_STATUS_SUCCESS && !found && start->heading_test)
            status = nrst_lines_filter_take_one(&relaxed, wa, line, rsltn, cands, count, goal,
                                                linfo, &found);
        if (status == MDB_STATUS_SUCCESS && !found)
            status = MDB_STATUS_NOTHING;
        // The distance of the chosen candidate, including the bonus if it lies on the preferred
        // street.
        if (found)
            goal->dist = linfo->dist;
    }
    wa->search.rsltn_level = level;
    return status;
}
