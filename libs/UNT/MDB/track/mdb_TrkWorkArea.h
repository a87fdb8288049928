#pragma once
// The records of the track-to-route conversion (mdb_TrkRoute.h): its work area at the start of
// the request's buffer, the road candidates near a track position, and the path store's heads,
// nodes and free-node tree (mdb_TrkPath.h). Path nodes live in the buffer behind the route's
// nodes; a node's link to its older node is a 32-bit offset from the work area's start, so
// that a path node has the 48 bytes of a route node and becomes one in place.

#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/graph/mdb_RteRecords.h"
#include "UNT/MDB/search/mdb_NrstNodes.h"
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_NearestSeg.h"
#include "UNT/MDB/track/mdb_TrkRoute.h"

#include <cstddef>
#include <cstdint>

struct MDB_rte_srch_wa_type;

// Hypotheses followed at once (path heads per set, road candidates per search).
constexpr std::uint32_t gcTrkHeads = 6;
// Points read per line, polygon or link piece.
constexpr std::uint16_t gcTrkLinePoints = 257;
// Distance units per metre.
constexpr std::uint32_t gcTrkUnitsPerMetre = 107;
// A 24-bit link or node id that names none (an off-road node, a position).
constexpr std::uint32_t gcTrkNone24 = 0xFFFFFF;
// Turn kinds the conversion writes besides straight (0) and U-turn (4).
constexpr std::uint8_t gcTrkTurnStart = 22;
constexpr std::uint8_t gcTrkTurnArrival = 23;
// The elevation of the nodes the path store makes itself: unknown.
constexpr std::int16_t gcTrkNoElevation = -0x8000;
// Depth of the free-node tree's walks (direction bits and the in-order stack).
constexpr std::uint32_t gcTrkTreeDepth = 64;

// One path node: the 48 bytes of a route node, its fields in another order.
struct _trk_path_node_id
{
    std::uint32_t map_id;
    std::uint16_t link_id_lo;
    std::uint8_t link_id_hi;
    std::uint8_t maneuver;
    std::uint16_t node_id_lo;
    std::uint8_t node_id_hi;
    // How many newer nodes point at this one.
    std::uint8_t refs;
    std::uint32_t flags, length, time, fuel;
    scposn_type posn;
    std::int16_t elev;
    std::uint8_t spare[2];
    std::uint32_t link_extra;
    // The older node's offset from the work area (0: none); while a path is written, the
    // node's sequence number (1 the newest, 0 off the path).
    std::uint32_t older;
};
static_assert(sizeof(_trk_path_node_id) == gcMdbRteNodeSize);
static_assert(offsetof(_trk_path_node_id, older) == 44);

// A released path node as a node of the free-node tree (ordered by address).
struct _trk_path_free_node
{
    _trk_path_free_node* lower;
    _trk_path_free_node* higher;
    // 1, 2, ... in address order, written by the compaction's walk.
    std::uint32_t rank;
    // -1: the lower side is the deeper one; 0 balanced; +1 the higher side.
    std::int8_t bal;
};
static_assert(sizeof(_trk_path_free_node) <= gcMdbRteNodeSize);

struct trk_free_avl_avl
{
    _trk_path_free_node* root;
};

// The stack of the tree's in-order walk.
struct trk_free_avl_stack
{
    std::uint32_t top;
    _trk_path_free_node* entries[gcTrkTreeDepth];
};

// Where one hypothesis ends, what it cost and its newest node.
struct trk_path_head_t
{
    MDB_rte_goal_type end_goal;
    // The road position where the head's path starts: the section's first candidate it came
    // from.
    MDB_rte_goal_type first_goal;
    std::uint16_t map_code, map_num;
    // Metres; all ones: unusable.
    std::uint32_t cost;
    _trk_path_node_id* newest;
    // Set while the head's successors are searched; still set after a step: none won.
    std::uint8_t pending;
};

// A road near a searched position: the end point on it with the map it lies in.
struct trk_alt_t
{
    MDB_rte_goal_type goal;
    std::uint16_t map_code, map_num;
    // Its map had coverage at the searched position; it is a base map.
    std::uint8_t coverage;
    std::uint8_t base_map;
};

// The remembered coverage polygon: its box and points (count 0: none).
struct trk_cov_rec_t
{
    MDB_bbox_type box;
    std::uint32_t count;
    scposn_type points[gcTrkLinePoints];
};

struct trk_wa_t
{
    // The line buffer and the coverage record (in the conversion's frame).
    MDB_uline_type* line_buf;
    trk_cov_rec_t* cov_rec;
    MDB_work_area_tag_type* map_area;
    MDB_rte_map_info_type cov_map;
    // The latest nearest-line search, nearest first; line_id all ones ends the list.
    MDB_nrst_linfo_type nrst_lines[gcTrkHeads];
    trk_alt_t alts[gcTrkHeads];
    std::uint8_t alt_cnt;
    // The confirmation of a start: kept_off 1 disables it; kept_cnt -1 nothing remembered;
    // kept_pnt the track point of the first sighting (-1 none) and kept_rte_cnt the route's
    // node count then (all ones none); the first and the latest sighting of the remembered line
    // and the map it was seen in.
    std::uint8_t kept_off;
    std::int16_t kept_cnt;
    std::int32_t kept_pnt;
    std::uint32_t kept_rte_cnt;
    MDB_nrst_linfo_type kept_first_line;
    MDB_nrst_linfo_type kept_line;
    MDB_rte_map_info_type kept_map;
    // The nearest-node search's input and the end point it fills.
    MDB_rte_start_info_type srch_start;
    MDB_rte_goal_type srch_goal;
    MDB_rte_type* route;
    // The end of the route's nodes (always nodes + node_count), the bytes free behind it.
    std::uint8_t* route_end;
    std::uint32_t free_bytes;
    MDB_rte_srch_wa_type* search_wa;
    std::uint8_t sparse_mode;
    // Whether the map open in map_area reports clip polygons (answered once per map opened).
    std::uint32_t clip_map_id;
    std::uint8_t clip_known, clip_polys;
    // The path store.
    trk_free_avl_avl free_tree;
    trk_free_avl_stack free_stack;
    std::uint32_t free_cnt, fresh_cnt;
    trk_path_head_t heads[2][gcTrkHeads];
};

// The node at an offset from the work area, and the offset of a node (null: 0).
inline _trk_path_node_id* trk_node_at(trk_wa_t* wa, std::uint32_t offset)
{
    return offset == 0
               ? nullptr
               : reinterpret_cast<_trk_path_node_id*>(reinterpret_cast<std::uint8_t*>(wa) + offset);
}
inline std::uint32_t trk_node_offset(const trk_wa_t* wa, const _trk_path_node_id* node)
{
    return node == nullptr
               ? 0
               : static_cast<std::uint32_t>(reinterpret_cast<const std::uint8_t*>(node) -
                                            reinterpret_cast<const std::uint8_t*>(wa));
}

// The direction from a to b (mdb_cmpt_angle with the cosine of a's latitude, 1 where it is 0).
std::uint8_t trk_direction(const scposn_type& a, const scposn_type& b);
// The difference of two directions folded to 0..128.
std::uint8_t trk_fold_angle(std::uint8_t a, std::uint8_t b);

// Sets the route's node count; its end follows it and the space behind it comes back.
void trk_set_node_count(trk_wa_t* wa, std::uint32_t count);
// Whether the matched section from node k0 to the route's end is plausible against the
// off-road stretch before it: false for three U-turns in a row in a section of fewer than 20
// nodes, for a section without turns less than half as long as that stretch, and for one with
// two U-turns in a row and an eighth of its length.
bool trk_section_plausible(const trk_wa_t* wa, std::uint32_t k0);
// Tiny turns around a short U-turn made straight, straight pieces merged into the node before
// them on the same link (the route's totals unchanged).
void trk_clean_section(trk_wa_t* wa, std::uint32_t k0);

// Appends an off-road node at the position (link and node none, an arrival, elevation 0):
// 0, or 2 without room for it.
int trk_add_off_road_node(trk_wa_t* wa, const scposn_type& position);
// The points of a run that shape it: keep[i] set for the first, the last and every point the
// farthest-point splitting keeps (deviation in units of 128 semicircles above 5). Fewer than
// three points keep none. The count kept.
std::uint32_t find_max_dev_pnts(const scposn_type* points, std::uint32_t count, std::uint8_t* keep);
// The off-road nodes of the track points first..last (none when first > last or the run has
// fewer than three points); the first node without room ends the run.
void save_off_road_segments(trk_wa_t* wa, const scposn_type* points, std::uint32_t first,
                            std::uint32_t last);
