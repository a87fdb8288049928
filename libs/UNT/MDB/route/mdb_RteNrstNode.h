#pragma once
// The nearest routing nodes of a position in a map other than the one the search is in: the
// map is opened in the search's series map work area and the engine's nearest-nodes search
// runs over its roads (all routable road types, or only those a search may jump onto).
// Statuses: 0 found; 1 a missing argument; 3 no road qualified; the readers' errors pass on.

#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/graph/mdb_RteRecords.h"

#include <cstdint>

struct MDB_rte_cfg_type;
struct MDB_uline_type;

// Opens the routing graph's map in the map work area (unless it holds that map already) and
// sets the work area to resolution 24.
[[nodiscard]] int RTE_open_series_map(const MDB_rte_nod_wa_type* wa, MDB_work_area_tag_type* map);

// The goal record of the nearest road to the position within radius metres. The work area's
// line type filter is replaced for the search and restored after it. With keep_direction a
// node the route may not leave towards (goal flags bit 1 for node1, bit 2 for node2) becomes
// all ones. Without a hit both nodes are all ones.
[[nodiscard]] int rte_find_nrst_node(const MDB_rte_cfg_type* cfg, MDB_uline_type* line,
                                     MDB_work_area_tag_type* map, const scposn_type* position,
                                     MDB_rte_goal_type* goal, bool forward, std::uint8_t heading,
                                     bool heading_valid, std::uint32_t radius, bool all_roads,
                                     bool keep_direction);
