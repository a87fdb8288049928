#pragma once
// Route ends on the road network: a route point of one open map placed on the nearest
// acceptable road link, between the routing nodes before and after it, with the directions in
// which a route may leave it (MDB_rte_goal_type). The candidates come from the nearest-lines
// search with a growing radius; a named street asked for is preferred. The routing-node reader
// and the routing restrictions are reached through the engine's function table (mdb_Seams.h).
// Statuses: 0 placed, 2 no memory for a link's shape, 3 no acceptable road, other reader
// statuses unchanged. Nothing here throws.

#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/graph/mdb_RteRecords.h"
#include "UNT/MDB/tile/mdb_NearestSeg.h"

#include <cstdint>

struct MDB_rte_cfg_type;
struct MDB_uline_type;
struct MDB_rte_aseg_info_tag_type;

// Goal flags: the route may leave toward the node before the position, toward the node after
// it; the position was moved onto a node.
constexpr std::uint32_t gcMdbGoalToNode1 = 0x2;
constexpr std::uint32_t gcMdbGoalToNode2 = 0x4;
constexpr std::uint32_t gcMdbGoalOnNode = 0x400;

// The route-point input of the nearest-node search.
struct MDB_rte_start_info_type
{
    scposn_type posn;
    // Search radius in metres.
    std::uint32_t radius;
    // A candidate already chosen (used alone), or null.
    const MDB_nrst_linfo_type* cand;
    // Label id of the preferred street; 0 or all ones for none.
    std::uint32_t prfrd_label;
    std::uint8_t no_snap;
    // The side of the road the point lies on (compared with the map's driving side).
    std::uint8_t road_side;
    // 1/256 turn clockwise from north.
    std::uint8_t heading;
    std::uint8_t heading_test;
    std::uint8_t access_test;
    // Guidance value to apply; all ones for none.
    std::uint32_t guidance;
    // The routing options (vehicle kind, rush-hour mode), or null.
    const MDB_rte_cfg_type* cfg;
    // A node known to lie on the candidate's link, or null.
    const std::uint32_t* node;
    // What the routing restrictions of the goal check read (RTE_check_goal_restrictions): the
    // route's origin (null: unknown), the reverse flag (one-way records are read the other way
    // round) and whether one-way records take a direction away.
    const scposn_type* ref_posn;
    std::uint8_t reverse;
    std::uint8_t apply_one_way;
};

// Places the route point; linfo receives the candidate taken. Without a candidate that passes
// the start's access and heading tests, the access test and then both are left out.
[[nodiscard]] int MDB_get_nrst_nodes(MDB_work_area_tag_type* work_area,
                                     const MDB_rte_start_info_type* start, MDB_uline_type* line,
                                     std::uint16_t rsltn, MDB_nrst_linfo_type* linfo,
                                     MDB_rte_goal_type* goal);
// Tries the candidates in order; the first with a direction left is copied to out.
[[nodiscard]] int nrst_lines_filter_take_one(const MDB_rte_start_info_type* start,
                                             MDB_work_area_tag_type* work_area,
                                             MDB_uline_type* line, std::uint16_t rsltn,
                                             const MDB_nrst_linfo_type* cands, std::uint16_t count,
                                             MDB_rte_goal_type* goal, MDB_nrst_linfo_type* out,
                                             bool* found);
// The heading at a node of the goal's link, looking from the goal's position (1/256 turn);
// aseg receives where the node lies on the link.
[[nodiscard]] int get_node_angle(std::uint32_t node, MDB_work_area_tag_type* work_area,
                                 const MDB_rte_goal_type* goal, MDB_uline_type* line,
                                 std::uint16_t rsltn, std::uint8_t* angle,
                                 MDB_rte_aseg_info_tag_type* aseg);
// Heading from a to b in 1/256 turn clockwise from north; 0 when a equals b.
std::uint8_t mdb_rte_calc_seg_angle(const scposn_type* a, const scposn_type* b);
// Ascending by distance (qsort comparator).
int cmp_nrst_lines(const void* a, const void* b);
