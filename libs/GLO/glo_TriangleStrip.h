#pragma once
// The clipper's result as triangle strips: every three consecutive vertices of a strip form one
// triangle of the result region. Arrays are malloc'ed as those of the polygon sets.

#include "GLO/glo_PolygonClipping.h"

#include <cstdint>

namespace glo
{
struct gpc_tristrip
{
    std::int32_t num_strips;
    gpc_vertex_list* strip; // null when num_strips is 0
};

// result = subject op clip as strips of 3 or more vertices; result's previous arrays are not
// freed. Coordinates must be finite (glo::InvalidInput_t otherwise).
void gpc_tristrip_clip(gpc_op op, gpc_polygon* subject, gpc_polygon* clip, gpc_tristrip* result);

// The polygon's area as strips.
void gpc_polygon_to_tristrip(gpc_polygon* polygon, gpc_tristrip* result);

void gpc_free_tristrip(gpc_tristrip* tristrip);
} // namespace glo
