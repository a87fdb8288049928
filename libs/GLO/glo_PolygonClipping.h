#pragma once
// Scan-beam (Vatti) clipping of polygon sets: difference, intersection, exclusive-or and union.
// A polygon set is any number of closed contours, each an outer contour or a hole; contours may
// be concave, self-intersecting and overlapping. The structures are plain and owned by the
// caller; every array in them is allocated with malloc and released with free by the functions
// below. A failed allocation throws std::bad_alloc and leaves no partial array behind.

#include <cstdint>

namespace glo
{
struct gpc_vertex
{
    double x;
    double y;
};

// One closed ring; the first vertex is not repeated at the end.
struct gpc_vertex_list
{
    std::int32_t num_vertices;
    gpc_vertex* vertex; // null when num_vertices is 0
};

// Empty: num_contours 0 and both arrays null.
struct gpc_polygon
{
    std::int32_t num_contours;
    std::int32_t* hole; // per contour: 1 hole, 0 outer contour
    gpc_vertex_list* contour;
};

enum gpc_op : int
{
    GPC_DIFF = 0, // subject minus clip
    GPC_INT = 1,
    GPC_XOR = 2,
    GPC_UNION = 3
};

// result = subject op clip. result may be subject or clip: that input is replaced. An input
// that is not the result is left unchanged; otherwise result's previous arrays are not freed.
// Coordinates must be finite (glo::InvalidInput_t otherwise, with result untouched).
void gpc_polygon_clip(gpc_op op, gpc_polygon* subject, gpc_polygon* clip, gpc_polygon* result);

// Appends a copy of the contour with the given hole flag.
void gpc_add_contour(gpc_polygon* polygon, const gpc_vertex_list* contour, int hole);

void gpc_free_polygon(gpc_polygon* polygon);
void gpc_free_contour(gpc_vertex_list* contour);

// Deep copy; destination's previous arrays are not freed.
void gpc_copy_polygon(gpc_polygon* destination, const gpc_polygon* source);

// Contour by contour in index order, vertices equal within 2^-52 and equal hole flags; a ring
// stored from another starting vertex is not equal.
bool gpc_polygon_equals(const gpc_polygon* a, const gpc_polygon* b);

// Inside some outer contour and inside no hole. For an axis-parallel square the right and top
// sides (top-right corner included) are inside, the left and bottom sides outside.
bool gpc_pnt_in_polygon(const gpc_polygon* polygon, const gpc_vertex* point);

// Greatest and least x and y over all vertices; both are left untouched without vertices.
void gpc_polygon_extents(const gpc_polygon* polygon, gpc_vertex* maximum, gpc_vertex* minimum);

std::int32_t gpc_polygon_vertex_count(const gpc_polygon* polygon);
} // namespace glo
