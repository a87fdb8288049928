/*
 * Clips one polygon against another with a sweep and returns the resulting area as triangle
 * strips. StripSweep_t supplies the reactions to a vertex on a row and to a crossing of two edges,
 * and ClipSweep_t supplies the sweep around them. Strips under construction hang from the edges:
 * out[BELOW] is the strip reaching a row from below, out[ABOVE] the one going on upward, and the
 * two edges bordering a strip point to the same node. Build, Sweep and Output must run in that
 * order, as Output reads the nodes gathered before. The caller owns the result and releases it
 * with gpc_free_tristrip.
 */
#include "GLO/glo_TriangleStrip.h"

#include "GLO/glo_ClipSweep.h"

namespace glo
{
namespace
{
using namespace detail;

// Grows strips: every strip collects a left and a right vertex list, which interleave into
// the strip's triangles. The lists are built newest first.
class StripSweep_t final : public ClipSweep_t
{
public:
    using ClipSweep_t::ClipSweep_t;

    // Strips of more than 2 vertices, in creation order, into result.
    void Output(gpc_tristrip& result) const;

private:
    void StartRow() override {}
    void RowVertex(edge_shape& edge, int vertexClass, double yb) override;
    void Crossing(edge_shape& e0, edge_shape& e1, int vertexClass, double ix, double iy) override;
    bool EndsBundleWalk(const edge_shape& edge) const override
    {
        return edge.bundle[ABOVE][CLIP] || edge.bundle[ABOVE][SUBJ] ||
               edge.bundle_state[ABOVE] == BUNDLE_HEAD;
    }

    void new_tristrip(edge_shape* edge, double x, double y);
    void add_vertex(edge_shape* edge, int where, int side, double x, double y);
    // Ends the strips of the neighbours beside a crossing at its height and opens a new strip
    // on the left neighbour.
    void OpenBeside(edge_shape* prevEdge, edge_shape* nextEdge, double px, double nx, double iy);
    // When the last class was 10, the strip of cf is closed at this row and a new one begun.
    void RestartCurrentStrip(double yb);
    // Exact comparison: an edge at the very x of the current one would only repeat its point, so
    // callers then leave the vertex out. With no current edge the answer is true.
    bool DiffersFromCurrent(double x) const { return !mCf || x != mCf->x_bottom; }
    p_shape* CurrentAbove() const { return mCf ? mCf->out[ABOVE] : nullptr; }

    edge_shape* mCf = nullptr; // the last edge that opened or carried a strip
    int mLastClass = 0;        // the latest of the classes 10, 11 and 14
};

// The x of an edge at height y.
double XAt(const edge_shape* edge, double y)
{
    // Null gives 0, a value that goes unused because add_vertex and new_tristrip ignore a null
    // edge. An edge from (2, 10) with x_step 0.5 is at 4 when y is 14.
    return edge ? edge->bottom.x + edge->x_step * (y - edge->bottom.y) : 0;
}

edge_shape* PreviousWithStrip(edge_shape* edge)
{
    // The search starts at the neighbour, never at the edge itself, and yields null when no edge
    // on that side carries a strip.
    do
        edge = edge->prev;
    while (edge && !edge->out[ABOVE]);
    return edge;
}

edge_shape* NextWithStrip(edge_shape* edge)
{
    do
        edge = edge->next;
    while (edge && !edge->out[ABOVE]);
    return edge;
}

void StripSweep_t::new_tristrip(edge_shape* edge, double x, double y)
{
    if (!edge)
        return;
    p_shape* strip = NewNode();
    strip->left = NewVertex(x, y, nullptr);
    // Only the edge's pointer is replaced; a strip it carried before stays among the nodes and is
    // still output.
    edge->out[ABOVE] = strip;
}

void StripSweep_t::add_vertex(edge_shape* edge, int where, int side, double x, double y)
{
    // A missing edge or strip is skipped silently, and callers lean on this for absent neighbours
    // and an empty mCf.
    p_shape* strip = edge ? edge->out[where] : nullptr;
    if (!strip)
        return;
    // A reference to the list head, so the new vertex becomes the head in place.
    v_shape*& list = side == LEFT ? strip->left : strip->right;
    list = NewVertex(x, y, list);
    ++strip->active;
}

void StripSweep_t::OpenBeside(edge_shape* prevEdge, edge_shape* nextEdge, double px, double nx,
                              double iy)
{
    // Both vertices belong to the old strip, so they go in before prevEdge gets its new one.
    // nextEdge still points to the old strip afterwards; the caller must move it.
    add_vertex(prevEdge, ABOVE, LEFT, px, iy);
    add_vertex(nextEdge, ABOVE, RIGHT, nx, iy);
    new_tristrip(prevEdge, px, iy);
}

void StripSweep_t::RestartCurrentStrip(double yb)
{
    if (mLastClass != 10 || !mCf)
        return;
    // When the edge starts on this row, class 10 has already added this vertex.
    if (mCf->bottom.y != yb)
        add_vertex(mCf, BELOW, LEFT, mCf->x_bottom, yb);
    new_tristrip(mCf, mCf->x_bottom, yb);
}

void StripSweep_t::RowVertex(edge_shape& edge, int vertexClass, double y)
{
    const double x = edge.x_bottom;
    switch (vertexClass)
    {
    case 1:
        // Class 2 leaves its edge in mCf, so a strip closing to a single point gets that point
        // once.
        if (DiffersFromCurrent(x))
            add_vertex(&edge, BELOW, RIGHT, x, y);
        edge.out[ABOVE] = nullptr;
        mCf = nullptr;
        break;
    case 2:
        add_vertex(&edge, BELOW, LEFT, x, y);
        edge.out[ABOVE] = nullptr;
        mCf = &edge;
        break;
    case 4:
        edge.out[ABOVE] = CurrentAbove();
        if (DiffersFromCurrent(x))
            add_vertex(&edge, ABOVE, RIGHT, x, y);
        mCf = nullptr;
        break;
    case 5:
        edge.out[ABOVE] = CurrentAbove();
        if (mLastClass == 10)
        {
            // After class 10 the strip simply continues, so vertices are needed only where a
            // border starts a new edge. Here the left border did and has its vertex already, so
            // the right one follows.
            if (mCf && mCf->bottom.y == y)
            {
                add_vertex(&edge, BELOW, RIGHT, x, y);
            }
            else if (edge.bottom.y == y)
            {
                // Only the right border bends: the left one gets a vertex at the same height
                // first, to keep the two sides paired.
                if (mCf)
                    add_vertex(mCf, BELOW, LEFT, mCf->x_bottom, y);
                add_vertex(&edge, BELOW, RIGHT, x, y);
            }
        }
        else
        {
            // The strip below ends here and the one opened by mCf gets its right border.
            add_vertex(&edge, BELOW, RIGHT, x, y);
            add_vertex(&edge, ABOVE, RIGHT, x, y);
        }
        mCf = nullptr;
        break;
    case 6:
        add_vertex(&edge, BELOW, LEFT, x, y);
        edge.out[ABOVE] = CurrentAbove();
        // Uses the old mCf, so it must come before the edge takes its place.
        if (DiffersFromCurrent(x))
            add_vertex(mCf, ABOVE, RIGHT, x, y);
        mCf = &edge;
        break;
    case 7:
        // Must precede the read of CurrentAbove, since it may give mCf a new strip.
        RestartCurrentStrip(y);
        edge.out[ABOVE] = CurrentAbove();
        add_vertex(&edge, ABOVE, RIGHT, x, y);
        break;
    case 8:
        new_tristrip(&edge, x, y);
        mCf = &edge;
        break;
    case 9:
        // The point closes the strip on the left of the edge and also starts the next one.
        add_vertex(&edge, BELOW, RIGHT, x, y);
        edge.out[ABOVE] = nullptr;
        new_tristrip(&edge, x, y);
        mCf = &edge;
        break;
    case 10:
        // An edge merely passing through the row needs no vertex; its strip carries on unchanged.
        if (edge.bottom.y == y)
            add_vertex(&edge, BELOW, LEFT, x, y);
        edge.out[ABOVE] = edge.out[BELOW];
        mCf = &edge;
        mLastClass = 10;
        break;
    case 11:
        new_tristrip(&edge, x, y);
        mCf = &edge;
        mLastClass = 11;
        break;
    case 13:
        RestartCurrentStrip(y);
        add_vertex(&edge, BELOW, RIGHT, x, y);
        edge.out[ABOVE] = nullptr;
        break;
    case 14:
        add_vertex(&edge, BELOW, LEFT, x, y);
        edge.out[ABOVE] = nullptr;
        // mCf is kept, so a strip opened earlier in the row still finds its right border; the
        // class makes a following 5 end one strip and continue another.
        mLastClass = 14;
        break;
    default:
        break;
    }
}

void StripSweep_t::Crossing(edge_shape& e0, edge_shape& e1, int vertexClass, double ix, double iy)
{
    // Strips and neighbours are read before the switch, whose cases rewrite out[ABOVE].
    const bool p = e0.out[ABOVE] != nullptr;
    const bool q = e1.out[ABOVE] != nullptr;
    edge_shape* const prevEdge = PreviousWithStrip(&e0);
    edge_shape* const nextEdge = NextWithStrip(&e1);
    const double px = XAt(prevEdge, iy);
    const double nx = XAt(nextEdge, iy);
    const auto outAbove = [](const edge_shape* edge) { return edge ? edge->out[ABOVE] : nullptr; };
    switch (vertexClass)
    {
    case 1:
        if (p && q)
        {
            add_vertex(&e0, ABOVE, LEFT, ix, iy);
            e0.out[ABOVE] = nullptr;
            e1.out[ABOVE] = nullptr;
        }
        break;
    case 2:
        if (q)
        {
            // The strip between e1 and nextEdge gets a vertex on both sides at this height, then
            // passes to e0, its left border from here on. Class 4 is the mirror image with
            // prevEdge.
            add_vertex(&e1, ABOVE, LEFT, ix, iy);
            add_vertex(nextEdge, ABOVE, RIGHT, nx, iy);
            e0.out[ABOVE] = e1.out[ABOVE];
            e1.out[ABOVE] = nullptr;
        }
        break;
    case 4:
        if (p)
        {
            add_vertex(prevEdge, ABOVE, LEFT, px, iy);
            add_vertex(&e0, ABOVE, RIGHT, ix, iy);
            e1.out[ABOVE] = e0.out[ABOVE];
            e0.out[ABOVE] = nullptr;
        }
        break;
    case 6:
        if (!p || !q)
            break;
        // Both strips end at the crossing, and the rest is the same as in class 7.
        add_vertex(&e0, ABOVE, RIGHT, ix, iy);
        add_vertex(&e1, ABOVE, LEFT, ix, iy);
        [[fallthrough]];
    case 7:
        // One strip from prevEdge to nextEdge splits in two: the first runs between prevEdge and
        // e1, the second between e0 and nextEdge.
        OpenBeside(prevEdge, nextEdge, px, nx, iy);
        e1.out[ABOVE] = outAbove(prevEdge);
        add_vertex(&e1, ABOVE, RIGHT, ix, iy);
        new_tristrip(&e0, ix, iy);
        // nextEdge must switch to the new strip before its vertex is added, or the vertex would
        // land on the closed one.
        if (nextEdge)
            nextEdge->out[ABOVE] = e0.out[ABOVE];
        add_vertex(nextEdge, ABOVE, RIGHT, nx, iy);
        break;
    case 8:
        new_tristrip(&e1, ix, iy);
        e0.out[ABOVE] = e1.out[ABOVE];
        break;
    case 9:
        if (p && q)
        {
            // The old strip ends in the crossing point and a new one, shared by both edges, starts
            // from it.
            add_vertex(&e0, ABOVE, LEFT, ix, iy);
            new_tristrip(&e1, ix, iy);
            e0.out[ABOVE] = e1.out[ABOVE];
        }
        break;
    case 11:
        if (p)
        {
            add_vertex(&e0, ABOVE, LEFT, ix, iy);
            add_vertex(nextEdge, ABOVE, RIGHT, nx, iy);
            e1.out[ABOVE] = e0.out[ABOVE];
            e0.out[ABOVE] = nullptr;
        }
        break;
    case 13:
        if (q)
        {
            add_vertex(&e1, ABOVE, RIGHT, ix, iy);
            add_vertex(prevEdge, ABOVE, LEFT, px, iy);
            e0.out[ABOVE] = e1.out[ABOVE];
            e1.out[ABOVE] = nullptr;
        }
        break;
    case 14:
        if (p && q)
        {
            add_vertex(&e0, ABOVE, RIGHT, ix, iy);
            add_vertex(&e1, ABOVE, LEFT, ix, iy);
            // The strips beside the crossing merge: neither edge borders one any more, and a
            // single new strip spans prevEdge to nextEdge.
            e0.out[ABOVE] = nullptr;
            e1.out[ABOVE] = nullptr;
            OpenBeside(prevEdge, nextEdge, px, nx, iy);
            if (nextEdge)
                nextEdge->out[ABOVE] = outAbove(prevEdge);
            add_vertex(nextEdge, ABOVE, RIGHT, nx, iy);
        }
        break;
    default:
        break;
    }
}

void StripSweep_t::Output(gpc_tristrip& result) const
{
    // Two vertices make no triangle. Counting first lets the array be allocated once at its final
    // size.
    std::size_t kept = 0;
    for (const p_shape& strip : mNodes)
        kept += strip.active > 2;
    MallocPtr_t<gpc_vertex_list> strips(Allocate<gpc_vertex_list>(kept));
    std::size_t s = 0;
    std::vector<gpc_vertex> left;
    std::vector<gpc_vertex> right;
    try
    {
        for (const p_shape& strip : mNodes)
        {
            if (strip.active <= 2)
                continue;
            gpc_vertex_list& list = strips[s];
            // active must equal the length of both lists together, because the loop below writes
            // every vertex of them.
            list.vertex = Allocate<gpc_vertex>(static_cast<std::size_t>(strip.active));
            list.num_vertices = strip.active;
            // Counted before the vectors grow, so that the handler also frees this array if
            // push_back throws.
            ++s;
            left.clear();
            right.clear();
            for (const v_shape* v = strip.left; v; v = v->next)
                left.push_back({v->x, v->y});
            for (const v_shape* v = strip.right; v; v = v->next)
                right.push_back({v->x, v->y});
            // Oldest first, left and right taking turns.
            std::int32_t i = 0;
            // Left L1, L2 and right R1, R2 come out as L1, R1, L2, R2; when one list runs out, the
            // rest of the other follows in order.
            while (!left.empty() || !right.empty())
            {
                if (!left.empty())
                {
                    list.vertex[i++] = left.back();
                    left.pop_back();
                }
                if (!right.empty())
                {
                    list.vertex[i++] = right.back();
                    right.pop_back();
                }
            }
        }
    }
    catch (...)
    {
        // Frees the vertex arrays only; the strip array belongs to its smart pointer.
        while (s > 0)
            std::free(strips[--s].vertex);
        throw;
    }
    // Written last, when nothing can throw any more, so a failure leaves result as it was.
    result.num_strips = static_cast<std::int32_t>(kept);
    result.strip = strips.release();
}
} // namespace

void gpc_tristrip_clip(gpc_op op, gpc_polygon* subject, gpc_polygon* clip, gpc_tristrip* result)
{
    // The result is overwritten on either path without being freed, so it must not own strips on
    // entry.
    if (ClipSweep_t::IsTrivial(op, *subject, *clip))
    {
        *result = gpc_tristrip{0, nullptr};
        return;
    }
    StripSweep_t sweep(op);
    sweep.Build(*subject, *clip);
    sweep.Sweep();
    sweep.Output(*result);
}

void gpc_polygon_to_tristrip(gpc_polygon* polygon, gpc_tristrip* result)
{
    // Subtracting an empty polygon leaves the area unchanged, which turns the clipper into a plain
    // converter.
    gpc_polygon empty{0, nullptr, nullptr};
    gpc_tristrip_clip(GPC_DIFF, polygon, &empty, result);
}

void gpc_free_tristrip(gpc_tristrip* tristrip)
{
    for (std::int32_t s = 0; s < tristrip->num_strips; ++s)
        gpc_free_contour(&tristrip->strip[s]);
    // The vertex arrays go first, as they are reached through this one. After the reset below, a
    // second call does nothing.
    std::free(tristrip->strip);
    *tristrip = gpc_tristrip{0, nullptr};
}
} // namespace glo
