#pragma once
// Whether a position lies inside a ring (one outline, the last point joining the first, no
// holes), by counting the crossings of a ray from the position toward the east. A ring whose
// box spans the 180-degree meridian (east below west) is measured with its longitudes shifted
// so that the box's west edge comes first. A position on an edge or vertex is decided by the
// same comparisons, without a tolerance: an east-facing edge is inside, a west-facing one not.

#include "GEO/geo_MapEngineTypes.h"

#include <cstdint>

struct MDB_posn_list_type;

// 1 when the position lies inside the ring of `points` whose box is `box`; 0 for an empty ring.
std::uint8_t MDB_pnt_in_polygon(const MDB_posn_list_type* points, MDB_bbox_type box,
                                const scposn_type* position);
