/*
 * Builds the output contours of a polygon clip and holds the functions that copy, compare, query
 * and free polygon sets. gpc_polygon_clip makes a PolygonSweep_t, lets Build read both inputs,
 * runs Sweep, and has Output turn the collected contours into malloc arrays. The sweep's overrides
 * extend linked vertex lists, which edges reach through out[ABOVE] and out[BELOW] and which merges
 * join under one owner node. Within a row, mCf and mPx carry the open contour and the last x from
 * vertex to vertex, so the order of the calls matters. Functions that copy raise a contour count
 * only once the data it covers is in place.
 */
#include "GLO/glo_PolygonClipping.h"

#include "GLO/glo_ClipSweep.h"

#include <malloc.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cstdlib>
#include <new>

namespace glo
{
namespace
{
using namespace detail;

// Grows output contours from the classified vertices and crossings.
class PolygonSweep_t final : public ClipSweep_t
{
public:
    using ClipSweep_t::ClipSweep_t;

    // Contours of more than 2 vertices, newest first, into result.
    void Output(gpc_polygon& result);

private:
    void StartRow() override;
    void RowVertex(edge_shape& edge, int vertexClass, double yb) override;
    void Crossing(edge_shape& e0, edge_shape& e1, int vertexClass, double ix, double iy) override;
    bool EndsBundleWalk(const edge_shape& edge) const override
    {
        return edge.bundle_state[ABOVE] != BUNDLE_TAIL;
    }

    void add_local_min(edge_shape& edge, double x, double y);
    void add_left(p_shape* p, double x, double y);
    void add_right(p_shape* p, double x, double y);
    void merge_left(p_shape* p, p_shape* q);
    void merge_right(p_shape* p, p_shape* q);
    static p_shape* Owner(p_shape* p);
    static void Absorb(p_shape* from, p_shape* to);
    // Emits on the current contour unless the row's last emitted x repeats.
    void add_left_once(double x, double y);
    void add_right_once(double x, double y);

    double mPx = -DBL_MAX;  // the row's last emitted x
    p_shape* mCf = nullptr; // the row's current contour
};

void PolygonSweep_t::StartRow()
{
    // Forgets the row before: -DBL_MAX makes the first x of the new row count as new, and a null
    // mCf keeps a contour left open from picking up its vertices.
    mPx = -DBL_MAX;
    mCf = nullptr;
}

void PolygonSweep_t::add_left_once(double x, double y)
{
    // Edges that meet in one point of a row arrive with the same x, and only the first adds the
    // vertex. Testing x alone is enough because StartRow resets mPx between rows.
    if (x != mPx)
    {
        add_left(mCf, x, y);
        mPx = x;
    }
}

void PolygonSweep_t::add_right_once(double x, double y)
{
    if (x != mPx)
    {
        add_right(mCf, x, y);
        mPx = x;
    }
}

// An edge brings its contour up in out[BELOW] and leaves with the one it borders above in
// out[ABOVE]; mCf hands a contour to a later edge of the row. For example, classes 8 and 4 at
// (0,0) and (2,0), then 2 and 1 at (0,2) and (2,2) with both edges still carrying that contour,
// build the list (2,2), (0,2), (0,0), (2,0) and flag it as an outer contour.
void PolygonSweep_t::RowVertex(edge_shape& edge, int vertexClass, double y)
{
    const double x = edge.x_bottom;
    // References, not copies: after add_local_min has stored a node in edge.out[ABOVE], above
    // already names it, which the assignments to mCf below rely on.
    p_shape*& above = edge.out[ABOVE];
    p_shape*& below = edge.out[BELOW];
    switch (vertexClass)
    {
    case 1:
        add_left_once(x, y);
        merge_right(mCf, below);
        mCf = nullptr;
        break;
    case 2:
        // The contour from below goes on in mCf until a later edge of the row takes it over or
        // closes it.
        add_left(below, x, y);
        mPx = x;
        mCf = below;
        break;
    case 4:
        add_right_once(x, y);
        above = mCf;
        mCf = nullptr;
        break;
    case 5:
        // An edge that merely passes through the row adds no vertex, as the point lies on its
        // straight side; one is due only where the edge starts. The contour moves up in both
        // cases.
        if (edge.bottom.y == y)
            add_right(below, x, y);
        above = below;
        mPx = x;
        break;
    case 6:
        // One point ends a contour and starts another: merge_left flags the old one as a hole,
        // then a new node goes on the edge and into mCf. Class 9 does the same with an outer
        // contour.
        add_right_once(x, y);
        merge_left(mCf, below);
        below = nullptr;
        add_local_min(edge, x, y);
        mCf = above;
        break;
    case 7:
    case 8:
        add_local_min(edge, x, y);
        mPx = x;
        mCf = above;
        break;
    case 9:
        add_left_once(x, y);
        merge_right(mCf, below);
        below = nullptr;
        add_local_min(edge, x, y);
        mCf = above;
        break;
    case 10:
        if (edge.bottom.y == y)
            add_left(below, x, y);
        above = below;
        mPx = x;
        break;
    case 11:
        add_left_once(x, y);
        above = mCf;
        mCf = nullptr;
        break;
    case 13:
        add_right(below, x, y);
        mPx = x;
        mCf = below;
        below = nullptr;
        break;
    case 14:
        add_right_once(x, y);
        merge_left(mCf, below);
        mCf = nullptr;
        below = nullptr;
        break;
    default:
        break;
    }
}

// Joins, hands over or starts contours where two edges meet between rows. p and q are read before
// anything is written, so a case can overwrite both slots freely. Where a contour that a case
// needs is null, it changes nothing and adds no vertex.
void PolygonSweep_t::Crossing(edge_shape& e0, edge_shape& e1, int vertexClass, double ix, double iy)
{
    p_shape* p = e0.out[ABOVE];
    p_shape* q = e1.out[ABOVE];
    switch (vertexClass)
    {
    case 1:
        if (p && q)
        {
            add_left(p, ix, iy);
            merge_right(p, q);
            e0.out[ABOVE] = nullptr;
            e1.out[ABOVE] = nullptr;
        }
        break;
    case 2:
        if (q)
        {
            // A handover: q gets the crossing as a vertex and goes on along e0. e1 must drop it,
            // or both edges would extend it from here.
            add_left(q, ix, iy);
            e0.out[ABOVE] = q;
            e1.out[ABOVE] = nullptr;
        }
        break;
    case 4:
        if (p)
        {
            add_right(p, ix, iy);
            e1.out[ABOVE] = p;
            e0.out[ABOVE] = nullptr;
        }
        break;
    case 6:
        if (p && q)
        {
            add_right(p, ix, iy);
            merge_left(p, q);
            // The joined contour stays behind in mNodes, while a new node starting at the same
            // point replaces it on both edges.
            add_local_min(e0, ix, iy);
            e1.out[ABOVE] = e0.out[ABOVE];
        }
        break;
    case 7:
    case 8:
        add_local_min(e0, ix, iy);
        e1.out[ABOVE] = e0.out[ABOVE];
        break;
    case 9:
        if (p && q)
        {
            add_left(p, ix, iy);
            merge_right(p, q);
            add_local_min(e0, ix, iy);
            e1.out[ABOVE] = e0.out[ABOVE];
        }
        break;
    case 11:
        if (p)
        {
            add_left(p, ix, iy);
            e1.out[ABOVE] = p;
            e0.out[ABOVE] = nullptr;
        }
        break;
    case 13:
        if (q)
        {
            add_right(q, ix, iy);
            e0.out[ABOVE] = q;
            e1.out[ABOVE] = nullptr;
        }
        break;
    case 14:
        if (p && q)
        {
            add_right(p, ix, iy);
            merge_left(p, q);
            e0.out[ABOVE] = nullptr;
            e1.out[ABOVE] = nullptr;
        }
        break;
    default:
        break;
    }
}

void PolygonSweep_t::add_local_min(edge_shape& edge, double x, double y)
{
    p_shape* node = NewNode();
    node->left = NewVertex(x, y, nullptr);
    // One vertex serves as both ends of the list, so add_left and add_right can grow it in either
    // direction from the start.
    node->right = node->left;
    edge.out[ABOVE] = node;
}

// Puts the vertex in front of the list. p may have lost its list in a merge, so the write goes to
// its owner; writing to p itself would lose the vertex.
void PolygonSweep_t::add_left(p_shape* p, double x, double y)
{
    if (!p)
        return;
    p_shape* owner = Owner(p);
    owner->left = NewVertex(x, y, owner->left);
}

void PolygonSweep_t::add_right(p_shape* p, double x, double y)
{
    if (!p)
        return;
    p_shape* owner = Owner(p);
    v_shape* vertex = NewVertex(x, y, nullptr);
    // The old tail must be linked to the new vertex before right moves on, as the list is linked
    // forwards only.
    owner->right->next = vertex;
    owner->right = vertex;
}

// p's vertices go in front of q's; q's contour was closed as a hole.
void PolygonSweep_t::merge_left(p_shape* p, p_shape* q)
{
    if (!p || !q)
        return;
    p_shape* from = Owner(p);
    p_shape* to = Owner(q);
    // The flag is set before the test for one owner, because a contour that closes on itself needs
    // it too. Linking such a list to itself would form a ring, and the loops in Output, which stop
    // at null, would never end.
    to->hole = 1;
    if (from == to)
        return;
    // With p holding A, B and q holding C, D, the list becomes A, B, C, D; the right end of q's
    // owner stays valid.
    from->right->next = to->left;
    to->left = from->left;
    Absorb(from, to);
}

// p's vertices go after q's; q's contour was closed as an outer contour.
void PolygonSweep_t::merge_right(p_shape* p, p_shape* q)
{
    if (!p || !q)
        return;
    p_shape* from = Owner(p);
    p_shape* to = Owner(q);
    to->hole = 0;
    if (from == to)
        return;
    // With p holding A, B and q holding C, D, the list becomes C, D, A, B, so only the right end
    // of q's owner moves.
    to->right->next = from->left;
    to->right = from->right;
    Absorb(from, to);
}

// Owners form a forest: a node that lost its vertex list points towards the node that holds
// it now, so a merge redirects every node of the absorbed contour at once.
p_shape* PolygonSweep_t::Owner(p_shape* p)
{
    // A node that holds its own list is its own owner, which ends the loop. Each step also points
    // the node at its owner's owner, shortening later walks: with a owned by b and b by c,
    // Owner(a) leaves a owned by c directly.
    while (p->owner != p)
    {
        p->owner = p->owner->owner;
        p = p->owner;
    }
    return p;
}

// Both arguments must be results of Owner, and different ones. The left and right of the absorbed
// node go stale here, so it is made inactive for Output to skip.
void PolygonSweep_t::Absorb(p_shape* from, p_shape* to)
{
    from->active = 0;
    from->owner = to;
}

void PolygonSweep_t::Output(gpc_polygon& result)
{
    std::size_t kept = 0;
    for (p_shape& node : mNodes)
    {
        if (!node.active)
            continue;
        int count = 0;
        for (const v_shape* v = node.left; v; v = v->next)
            ++count;
        // From here active holds the vertex count instead of a flag. Contours of 1 or 2 vertices
        // get 0 and drop out, so kept is exactly the number of nodes the second pass writes.
        node.active = count > 2 ? count : 0;
        kept += count > 2;
    }

    MallocPtr_t<std::int32_t> holes(Allocate<std::int32_t>(kept));
    MallocPtr_t<gpc_vertex_list> contours(Allocate<gpc_vertex_list>(kept));
    std::size_t c = 0;
    try
    {
        for (auto node = mNodes.rbegin(); node != mNodes.rend(); ++node)
        {
            if (!node->active)
                continue;
            gpc_vertex_list& contour = contours[c];
            contour.vertex = Allocate<gpc_vertex>(static_cast<std::size_t>(node->active));
            contour.num_vertices = node->active;
            holes[c] = node->hole;
            // Counted right after its vertex array exists, so that the handler below frees the
            // arrays made so far and no others.
            ++c;
            std::int32_t i = contour.num_vertices;
            // Fills the array from its end, so the contour comes out in the reverse of list order:
            // the list A, B, C is stored as C, B, A.
            for (const v_shape* v = node->left; v; v = v->next)
                contour.vertex[--i] = gpc_vertex{v->x, v->y};
        }
    }
    catch (...)
    {
        while (c > 0)
            std::free(contours[--c].vertex);
        throw;
    }
    // Nothing can throw any more, so result changes completely or not at all.
    result.num_contours = static_cast<std::int32_t>(kept);
    result.hole = holes.release();
    result.contour = contours.release();
}

// Room for count elements, growing by doubling so that adding contours one at a time does not
// copy the arrays each time; the array is unchanged when that fails.
template <class T> void Reserve(T*& array, std::size_t count)
{
    // gpc_polygon stores no capacity, so the allocator is asked for the size of the block. This
    // requires an array that came from malloc or realloc.
    if (array != nullptr && malloc_usable_size(array) >= count * sizeof(T))
        return;
    // A fifth element in a full block of four asks for room for eight. On failure realloc keeps
    // the old block, and array still points to it.
    void* grown = std::realloc(array, std::bit_ceil(count) * sizeof(T));
    if (!grown)
        throw std::bad_alloc();
    array = static_cast<T*>(grown);
}

gpc_vertex_list CopyContour(const gpc_vertex_list& contour)
{
    const std::size_t count = static_cast<std::size_t>(std::max(contour.num_vertices, 0));
    gpc_vertex_list copy{static_cast<std::int32_t>(count), Allocate<gpc_vertex>(count)};
    std::copy_n(contour.vertex, count, copy.vertex);
    return copy;
}

// v of a matches w of b within 2^-52.
bool Matches(double v, double w)
{
    // The tolerance is absolute, not relative. For magnitudes of 4 and above, adding 2^-52 is lost
    // in rounding, so there only equal values match.
    return !(v > w + DBL_EPSILON || w - DBL_EPSILON > v);
}

const gpc_polygon gcEmptyPolygon{0, nullptr, nullptr};
} // namespace

void gpc_polygon_clip(gpc_op op, gpc_polygon* subject, gpc_polygon* clip, gpc_polygon* result)
{
    const bool resultIsInput = result == subject || result == clip;
    if (ClipSweep_t::IsTrivial(op, *subject, *clip))
    {
        if (resultIsInput)
            gpc_free_polygon(result);
        *result = gcEmptyPolygon;
        return;
    }
    PolygonSweep_t sweep(op);
    // Must come before the release below, which may free the very arrays Build reads. If Build
    // throws, an input that doubles as the result is still whole.
    sweep.Build(*subject, *clip);
    if (resultIsInput)
        gpc_free_polygon(result);
    // The sweep works without the inputs from here on. If it or Output throws, a result that was
    // an input stays empty.
    sweep.Sweep();
    sweep.Output(*result);
}

void gpc_add_contour(gpc_polygon* polygon, const gpc_vertex_list* contour, int hole)
{
    const std::size_t count = static_cast<std::size_t>(std::max(polygon->num_contours, 0));
    // Copied before the arrays grow, since contour may point into polygon->contour, which realloc
    // can move.
    gpc_vertex_list copy = CopyContour(*contour);
    try
    {
        Reserve(polygon->hole, count + 1);
        // If this fails after the hole array has grown, the polygon keeps its contents, because
        // num_contours has not changed yet.
        Reserve(polygon->contour, count + 1);
    }
    catch (const std::bad_alloc&)
    {
        gpc_free_contour(&copy);
        throw;
    }
    polygon->hole[count] = hole;
    polygon->contour[count] = copy;
    polygon->num_contours = static_cast<std::int32_t>(count + 1);
}

// Leaves the struct itself to the caller and resets it to empty, so a second call finds nothing to
// free.
void gpc_free_polygon(gpc_polygon* polygon)
{
    for (std::int32_t c = 0; c < polygon->num_contours; ++c)
        gpc_free_contour(&polygon->contour[c]);
    std::free(polygon->hole);
    std::free(polygon->contour);
    *polygon = gcEmptyPolygon;
}

void gpc_free_contour(gpc_vertex_list* contour)
{
    std::free(contour->vertex);
    contour->vertex = nullptr;
    contour->num_vertices = 0;
}

void gpc_copy_polygon(gpc_polygon* destination, const gpc_polygon* source)
{
    const std::size_t count = static_cast<std::size_t>(std::max(source->num_contours, 0));
    gpc_polygon copy{0, Allocate<std::int32_t>(count), nullptr};
    try
    {
        copy.contour = Allocate<gpc_vertex_list>(count);
        for (std::size_t c = 0; c < count; ++c)
        {
            copy.hole[c] = source->hole[c];
            copy.contour[c] = CopyContour(source->contour[c]);
            // Counts only finished contours, so that gpc_free_polygon in the handler never reads
            // an entry that was not filled. destination is written after the last step that can
            // throw.
            copy.num_contours = static_cast<std::int32_t>(c + 1);
        }
    }
    catch (...)
    {
        gpc_free_polygon(&copy);
        throw;
    }
    *destination = copy;
}

bool gpc_polygon_equals(const gpc_polygon* a, const gpc_polygon* b)
{
    if (a == b)
        return true;
    if (a->num_contours != b->num_contours)
        return false;
    for (std::int32_t c = 0; c < a->num_contours; ++c)
    {
        const gpc_vertex_list& ca = a->contour[c];
        const gpc_vertex_list& cb = b->contour[c];
        if (ca.num_vertices != cb.num_vertices)
            return false;
        for (std::int32_t v = 0; v < ca.num_vertices; ++v)
        {
            if (!Matches(ca.vertex[v].x, cb.vertex[v].x) ||
                !Matches(ca.vertex[v].y, cb.vertex[v].y))
            {
                return false;
            }
        }
        if (a->hole[c] != b->hole[c])
            return false;
    }
    return true;
}

bool gpc_pnt_in_polygon(const gpc_polygon* polygon, const gpc_vertex* point)
{
    const double px = point->x;
    const double py = point->y;
    // Without holes the first contour around the point settles the answer, which allows the early
    // return below.
    const bool noHoles =
        std::none_of(polygon->hole, polygon->hole + std::max(polygon->num_contours, 0),
                     [](std::int32_t hole) { return hole == 1; });
    bool inside = false;
    for (std::int32_t c = 0; c < polygon->num_contours; ++c)
    {
        const gpc_vertex_list& contour = polygon->contour[c];
        if (contour.num_vertices <= 0)
            continue;
        bool odd = false;
        const gpc_vertex* a = &contour.vertex[contour.num_vertices - 1];
        for (std::int32_t i = 0; i < contour.num_vertices; ++i)
        {
            const gpc_vertex* b = &contour.vertex[i];
            // Picks the sides that cross the horizontal line through the point. Each end is tested
            // the same way, so a vertex on that line is not counted twice, and a horizontal side
            // never passes, which keeps the divisor below from being 0.
            if ((py <= a->y) != (py <= b->y))
            {
                // With both ends on one side of px no division is needed. Otherwise the x of the
                // crossing is computed: for a (0,0), b (4,2) and point (1,1) it is 4 - 1 * -4 / -2
                // = 2, and 1 <= 2 flips odd.
                if ((px <= a->x) == (px <= b->x))
                    odd ^= px <= a->x;
                else
                    odd ^= px <= b->x - (b->y - py) * (a->x - b->x) / (a->y - b->y);
            }
            a = b;
        }
        if (!odd)
            continue;
        const bool hole = polygon->hole[c] == 1;
        // A hole around the point ends the search with false at once. An outer contour alone
        // decides nothing while holes exist, as a later contour may be a hole around the point.
        if (noHoles || hole)
            return !hole;
        inside = true;
    }
    return inside;
}

void gpc_polygon_extents(const gpc_polygon* polygon, gpc_vertex* maximum, gpc_vertex* minimum)
{
    bool first = true;
    for (std::int32_t c = 0; c < polygon->num_contours; ++c)
    {
        const gpc_vertex_list& contour = polygon->contour[c];
        for (std::int32_t i = 0; i < contour.num_vertices; ++i)
        {
            const gpc_vertex& v = contour.vertex[i];
            // The first vertex seeds both results, so minimum never exceeds maximum. That is why
            // one else-if per axis is enough: a value above the maximum cannot also be below the
            // minimum.
            if (first)
            {
                *maximum = v;
                *minimum = v;
                first = false;
            }
            if (v.x > maximum->x)
                maximum->x = v.x;
            else if (v.x < minimum->x)
                minimum->x = v.x;
            if (v.y > maximum->y)
                maximum->y = v.y;
            else if (v.y < minimum->y)
                minimum->y = v.y;
        }
    }
}

std::int32_t gpc_polygon_vertex_count(const gpc_polygon* polygon)
{
    std::int32_t count = 0;
    for (std::int32_t c = 0; c < polygon->num_contours; ++c)
        count += polygon->contour[c].num_vertices;
    return count;
}
} // namespace glo
