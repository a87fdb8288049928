#pragma once
// Where a road leads a given distance ahead of a position: the position is placed on its
// nearest road, and the road is followed straight on from node to node in the one direction
// the road may be driven there. Statuses: 0 found; 1 a missing argument; 3 no road, or a road
// that may be left both ways (or neither) at the position; the readers' errors pass on.

#include "UNT/MDB/search/mdb_NrstNodes.h"

#include <cstdint>

// Most continuations the walk takes (links of 10 m make 40 km); a road followed this far ends
// the walk where it stands.
inline constexpr std::uint32_t gcMdbProjectDistMaxSteps = 0x1000;

// The link (link_ref) and its two routing nodes (from_node behind, to_node ahead) reached
// `distance` metres along the road from the start's position. nrst_flags is the line limit of
// the nearest-nodes search. The walk stops early where the road has no clear straight-on
// continuation, before a last continuation of 30 m or less, before a continuation of length 0,
// when it comes back to the first node ahead of the position, and after
// gcMdbProjectDistMaxSteps continuations.
[[nodiscard]] int MDB_project_dist_along_road(MDB_work_area_tag_type* map, std::uint32_t distance,
                                              MDB_rte_start_info_type* start, MDB_uline_type* line,
                                              std::uint16_t nrst_flags, std::uint32_t* link_ref,
                                              std::uint32_t* from_node, std::uint32_t* to_node);
