#include "GLO/glo_ClipSweep.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <queue>
#include <utility>

namespace glo::detail
{
namespace
{
// Two edges coincide, or two crossing edges are parallel, within this tolerance.
constexpr double gcEpsilon = DBL_EPSILON;

// Horizontal edge states: 0 none, 1 bottom horizontal, 2 top horizontal. The column is
// 2 * (exists - 1) + parity, exists being 1 above only, 2 below only, 3 both.
constexpr int gcNextHorizontalState[3][6] = {
    {1, 2, 2, 1, 0, 0},
    {0, 0, 0, 0, 2, 2},
    {0, 0, 0, 0, 1, 1},
};

// Boxes that only touch overlap; an empty box overlaps nothing.
bool Overlap(const Box_t& a, const Box_t& b)
{
    return !(a.max_x < b.min_x || a.min_x > b.max_x || a.max_y < b.min_y || a.min_y > b.max_y);
}

// The boxes of one list that are open at the sweep's x: by lower y edge, and by upper x edge
// to close them.
class OpenBoxes_t
{
public:
    explicit OpenBoxes_t(const std::vector<Box_t>& boxes) : mBoxes(boxes)
    {
        for (const Box_t& box : boxes)
        {
            // Rounded up, so that no height is underestimated.
            if (box.min_x <= box.max_x)
                mTallest = std::max(mTallest, std::nextafter(box.max_y - box.min_y, HUGE_VAL));
        }
    }

    void Open(std::size_t index)
    {
        mClosing.push({mBoxes[index].max_x, mByMinY.emplace(mBoxes[index].min_y, index)});
    }

    void CloseBefore(double x)
    {
        while (!mClosing.empty() && mClosing.top().first < x)
        {
            mByMinY.erase(mClosing.top().second);
            mClosing.pop();
        }
    }

    // Calls found(index) for each open box that overlaps the given one.
    template <class Found> void Overlapping(const Box_t& box, Found&& found) const
    {
        // A box reaching the given one in y starts at most the tallest height below it.
        for (auto open = mByMinY.lower_bound(box.min_y - mTallest);
             open != mByMinY.end() && open->first <= box.max_y; ++open)
        {
            if (Overlap(mBoxes[open->second], box))
                found(open->second);
        }
    }

private:
    using ByMinY_t = std::multimap<double, std::size_t>;
    using Closing_t = std::pair<double, ByMinY_t::iterator>;
    struct Later_t
    {
        bool operator()(const Closing_t& a, const Closing_t& b) const { return a.first > b.first; }
    };

    const std::vector<Box_t>& mBoxes;
    double mTallest = 0;
    ByMinY_t mByMinY;
    std::priority_queue<Closing_t, std::vector<Closing_t>, Later_t> mClosing;
};

std::vector<Box_t> create_contour_bboxes(const gpc_polygon& polygon)
{
    std::vector<Box_t> boxes(static_cast<std::size_t>(polygon.num_contours));
    for (std::int32_t c = 0; c < polygon.num_contours; ++c)
    {
        Box_t& box = boxes[static_cast<std::size_t>(c)];
        const gpc_vertex_list& contour = polygon.contour[c];
        for (std::int32_t v = 0; v < contour.num_vertices; ++v)
        {
            box.min_x = std::min(box.min_x, contour.vertex[v].x);
            box.min_y = std::min(box.min_y, contour.vertex[v].y);
            box.max_x = std::max(box.max_x, contour.vertex[v].x);
            box.max_y = std::max(box.max_y, contour.vertex[v].y);
        }
    }
    return boxes;
}

// Contours whose box overlaps no contour of the other polygon drop out: those of the clip,
// and for intersection those of the subject too.
void minimax_test(gpc_op op, const gpc_polygon& subject, const gpc_polygon& clip,
                  std::vector<bool>& subjectContributes, std::vector<bool>& clipContributes)
{
    const std::vector<Box_t> subjectBoxes = create_contour_bboxes(subject);
    const std::vector<Box_t> clipBoxes = create_contour_bboxes(clip);
    std::vector<bool> subjectOverlaps(subjectBoxes.size(), false);
    std::vector<bool> clipOverlaps(clipBoxes.size(), false);
    MarkOverlaps(subjectBoxes, clipBoxes, subjectOverlaps, clipOverlaps);
    for (std::size_t c = 0; c < clipBoxes.size(); ++c)
    {
        if (!clipOverlaps[c])
            clipContributes[c] = false;
    }
    if (op == GPC_INT)
    {
        for (std::size_t s = 0; s < subjectBoxes.size(); ++s)
        {
            if (!subjectOverlaps[s])
                subjectContributes[s] = false;
        }
    }
}

// A vertex whose two neighbours share its y never becomes part of an edge.
bool IsOptimal(const gpc_vertex_list& contour, std::int32_t i)
{
    const std::int32_t n = contour.num_vertices;
    const double y = contour.vertex[i].y;
    return contour.vertex[(i + n - 1) % n].y != y || contour.vertex[(i + 1) % n].y != y;
}

std::size_t count_optimal_vertices(const gpc_polygon& polygon,
                                   const std::vector<bool>& contributing)
{
    std::size_t count = 0;
    for (std::int32_t c = 0; c < polygon.num_contours; ++c)
    {
        if (!contributing[static_cast<std::size_t>(c)])
            continue;
        for (std::int32_t i = 0; i < polygon.contour[c].num_vertices; ++i)
            count += IsOptimal(polygon.contour[c], i);
    }
    return count;
}

void CheckFinite(const gpc_polygon& polygon)
{
    for (std::int32_t c = 0; c < polygon.num_contours; ++c)
    {
        for (std::int32_t i = 0; i < polygon.contour[c].num_vertices; ++i)
        {
            const gpc_vertex& v = polygon.contour[c].vertex[i];
            if (!std::isfinite(v.x) || !std::isfinite(v.y))
                throw InvalidInput_t(L"polygon vertex is not finite", __FILE__, __LINE__);
        }
    }
}

std::vector<bool> Contributing(const gpc_polygon& polygon)
{
    std::vector<bool> contributing(static_cast<std::size_t>(std::max(polygon.num_contours, 0)));
    for (std::int32_t c = 0; c < polygon.num_contours; ++c)
        contributing[static_cast<std::size_t>(c)] = polygon.contour[c].num_vertices > 0;
    return contributing;
}

// How the quadrant flags of the two polygons combine into the result.
int Combine(gpc_op op, int clipInside, int subjectInside)
{
    switch (op)
    {
    case GPC_XOR:
        return clipInside != subjectInside;
    case GPC_UNION:
        return clipInside || subjectInside;
    default:
        return clipInside && subjectInside;
    }
}
} // namespace

void MarkOverlaps(const std::vector<Box_t>& a, const std::vector<Box_t>& b,
                  std::vector<bool>& aOverlaps, std::vector<bool>& bOverlaps)
{
    struct Start_t
    {
        double x;
        int list;
        std::size_t index;
    };
    std::vector<Start_t> starts;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (a[i].min_x <= a[i].max_x)
            starts.push_back({a[i].min_x, 0, i});
    }
    for (std::size_t i = 0; i < b.size(); ++i)
    {
        if (b[i].min_x <= b[i].max_x)
            starts.push_back({b[i].min_x, 1, i});
    }
    std::sort(starts.begin(), starts.end(),
              [](const Start_t& s, const Start_t& t) { return s.x < t.x; });
    const std::vector<Box_t>* boxes[2] = {&a, &b};
    std::vector<bool>* flags[2] = {&aOverlaps, &bOverlaps};
    OpenBoxes_t open[2] = {OpenBoxes_t(a), OpenBoxes_t(b)};
    // Each overlapping pair is met when the box that starts later (or second) opens.
    for (const Start_t& start : starts)
    {
        const int other = 1 - start.list;
        open[other].CloseBefore(start.x);
        open[other].Overlapping((*boxes[start.list])[start.index],
                                [&](std::size_t found)
                                {
                                    (*flags[start.list])[start.index] = true;
                                    (*flags[other])[found] = true;
                                });
        open[start.list].Open(start.index);
    }
}

ClipSweep_t::ClipSweep_t(gpc_op op) : mOp(op) {}

bool ClipSweep_t::IsTrivial(gpc_op op, const gpc_polygon& subject, const gpc_polygon& clip)
{
    const bool noSubject = subject.num_contours <= 0;
    const bool noClip = clip.num_contours <= 0;
    return (noSubject && noClip) || (noSubject && (op == GPC_DIFF || op == GPC_INT)) ||
           (noClip && op == GPC_INT);
}

void ClipSweep_t::Build(const gpc_polygon& subject, const gpc_polygon& clip)
{
    CheckFinite(subject);
    CheckFinite(clip);
    std::vector<bool> subjectContributes = Contributing(subject);
    std::vector<bool> clipContributes = Contributing(clip);
    if ((mOp == GPC_DIFF || mOp == GPC_INT) && subject.num_contours > 0 && clip.num_contours > 0)
        minimax_test(mOp, subject, clip, subjectContributes, clipContributes);

    // Every optimal vertex starts at most one edge: the edges never move once built.
    const std::size_t optimal = count_optimal_vertices(subject, subjectContributes) +
                                count_optimal_vertices(clip, clipContributes);
    mScanbeams.reserve(optimal);
    mEdges.reserve(optimal);
    build_lmt(subject, SUBJ, subjectContributes);
    build_lmt(clip, CLIP, clipContributes);
    sort_lmt();

    mParity[CLIP] = (mOp == GPC_DIFF && subject.num_contours > 0) ? RIGHT : LEFT;
    mParity[SUBJ] = LEFT;
}

void ClipSweep_t::build_lmt(const gpc_polygon& polygon, int kind,
                            const std::vector<bool>& contributing)
{
    std::vector<gpc_vertex> ring;
    for (std::int32_t c = 0; c < polygon.num_contours; ++c)
    {
        if (!contributing[static_cast<std::size_t>(c)])
            continue;
        ring.clear();
        const gpc_vertex_list& contour = polygon.contour[c];
        for (std::int32_t i = 0; i < contour.num_vertices; ++i)
        {
            if (IsOptimal(contour, i))
            {
                ring.push_back(contour.vertex[i]);
                mScanbeams.push_back(contour.vertex[i].y);
            }
        }
        const std::size_t n = ring.size();
        const auto next = [n](std::size_t i) { return (i + 1) % n; };
        const auto previous = [n](std::size_t i) { return (i + n - 1) % n; };

        // A bound runs upwards from a local minimum, forwards along the ring or backwards.
        const auto addBound = [&](std::size_t min, auto step)
        {
            edge_shape* lower = nullptr;
            edge_shape* first = nullptr;
            std::size_t v = min;
            do
            {
                const std::size_t w = step(v);
                Assert(mEdges.size() < mEdges.capacity(), __FILE__, __LINE__);
                edge_shape& e = mEdges.emplace_back();
                e.bottom = ring[v];
                e.top = ring[w];
                e.x_bottom = e.bottom.x;
                e.x_step = (e.top.x - e.bottom.x) / (e.top.y - e.bottom.y);
                e.kind = kind;
                e.bundle_side[CLIP] = (mOp == GPC_DIFF) ? RIGHT : LEFT;
                e.bundle_side[SUBJ] = LEFT;
                e.lower = lower;
                if (lower)
                    lower->upper = &e;
                else
                    first = &e;
                lower = &e;
                v = w;
            } while (ring[step(v)].y > ring[v].y);
            mLmt[first->bottom.y].push_back(first);
        };
        for (std::size_t i = 0; i < n; ++i)
        {
            if (ring[previous(i)].y >= ring[i].y && ring[next(i)].y > ring[i].y)
                addBound(i, next);
        }
        for (std::size_t i = 0; i < n; ++i)
        {
            if (ring[previous(i)].y > ring[i].y && ring[next(i)].y >= ring[i].y)
                addBound(i, previous);
        }
    }
}

void ClipSweep_t::sort_lmt()
{
    for (auto& [y, bounds] : mLmt)
    {
        std::stable_sort(bounds.begin(), bounds.end(),
                         [](const edge_shape* a, const edge_shape* b) {
                             return a->bottom.x < b->bottom.x ||
                                    (a->bottom.x == b->bottom.x && a->x_step < b->x_step);
                         });
    }
}

void ClipSweep_t::add_edge_to_aet(edge_shape* edge, edge_shape* after)
{
    edge_shape* prev = after;
    edge_shape* at = after ? after->next : mAet;
    while (at && !(edge->x_bottom < at->x_bottom ||
                   (edge->x_bottom == at->x_bottom && edge->x_step < at->x_step)))
    {
        prev = at;
        at = at->next;
    }
    edge->prev = prev;
    edge->next = at;
    if (at)
        at->prev = edge;
    if (prev)
        prev->next = edge;
    else
        mAet = edge;
}

p_shape* ClipSweep_t::NewNode()
{
    p_shape& node = mNodes.emplace_back();
    node.active = 1;
    node.owner = &node;
    return &node;
}

v_shape* ClipSweep_t::NewVertex(double x, double y, v_shape* next)
{
    return &mVertices.emplace_back(v_shape{x, y, next});
}

void ClipSweep_t::Sweep()
{
    if (mLmt.empty() || mScanbeams.empty())
        return;
    std::sort(mScanbeams.begin(), mScanbeams.end());
    mScanbeams.erase(std::unique(mScanbeams.begin(), mScanbeams.end()), mScanbeams.end());

    auto minimum = mLmt.begin();
    for (std::size_t k = 0; k < mScanbeams.size(); ++k)
    {
        mYb = mScanbeams[k];
        const bool last = k + 1 == mScanbeams.size();
        const double yt = last ? mYb : mScanbeams[k + 1];

        if (minimum != mLmt.end() && minimum->first == mYb)
        {
            // The bounds come in the AET's order: each one's place lies after the last one's.
            edge_shape* after = nullptr;
            for (edge_shape* bound : minimum->second)
            {
                add_edge_to_aet(bound, after);
                after = bound;
            }
            ++minimum;
        }
        bundle_above();
        classify_row();
        remove_ended_edges(yt);
        if (last)
            break;
        build_intersection_table(yt - mYb);
        process_crossings();
        prepare_next_scanbeam(yt);
    }
}

void ClipSweep_t::bundle_above()
{
    edge_shape* e0 = mAet;
    for (edge_shape* edge = mAet; edge; edge = edge->next)
    {
        const int own = edge->kind;
        const int other = 1 - own;
        edge->bundle[ABOVE][own] = edge->top.y != mYb;
        edge->bundle[ABOVE][other] = 0;
        edge->bundle_state[ABOVE] = UNBUNDLED;
        if (edge == mAet || !edge->bundle[ABOVE][own])
            continue;
        if (std::fabs(e0->x_bottom - edge->x_bottom) <= gcEpsilon &&
            std::fabs(e0->x_step - edge->x_step) <= gcEpsilon && e0->top.y != mYb)
        {
            edge->bundle[ABOVE][own] ^= e0->bundle[ABOVE][own];
            edge->bundle[ABOVE][other] = e0->bundle[ABOVE][other];
            edge->bundle_state[ABOVE] = BUNDLE_HEAD;
            e0->bundle[ABOVE][CLIP] = 0;
            e0->bundle[ABOVE][SUBJ] = 0;
            e0->bundle_state[ABOVE] = BUNDLE_TAIL;
        }
        e0 = edge;
    }
}

void ClipSweep_t::classify_row()
{
    StartRow();
    int horizontal[2] = {0, 0};
    for (edge_shape* edge = mAet; edge; edge = edge->next)
    {
        const int(&ba)[2] = edge->bundle[ABOVE];
        const int(&bb)[2] = edge->bundle[BELOW];
        const int exists[2] = {ba[CLIP] + (bb[CLIP] << 1), ba[SUBJ] + (bb[SUBJ] << 1)};
        if (!exists[CLIP] && !exists[SUBJ])
            continue;
        edge->bundle_side[CLIP] = mParity[CLIP];
        edge->bundle_side[SUBJ] = mParity[SUBJ];

        const int* p = mParity;
        const int h[2] = {horizontal[CLIP] != 0, horizontal[SUBJ] != 0};
        bool contributing = false;
        switch (mOp)
        {
        case GPC_XOR:
            contributing = exists[CLIP] || exists[SUBJ];
            break;
        case GPC_UNION:
            contributing = (exists[CLIP] && (!p[SUBJ] || h[SUBJ])) ||
                           (exists[SUBJ] && (!p[CLIP] || h[CLIP])) ||
                           (exists[CLIP] && exists[SUBJ] && p[CLIP] == p[SUBJ]);
            break;
        default:
            contributing = (exists[CLIP] && (p[SUBJ] || h[SUBJ])) ||
                           (exists[SUBJ] && (p[CLIP] || h[CLIP])) ||
                           (exists[CLIP] && exists[SUBJ] && p[CLIP] == p[SUBJ]);
            break;
        }
        const int br = Combine(mOp, p[CLIP], p[SUBJ]);
        const int bl = Combine(mOp, p[CLIP] ^ ba[CLIP], p[SUBJ] ^ ba[SUBJ]);
        const int tr = Combine(mOp, p[CLIP] ^ h[CLIP], p[SUBJ] ^ h[SUBJ]);
        const int tl = Combine(mOp, p[CLIP] ^ h[CLIP] ^ bb[CLIP], p[SUBJ] ^ h[SUBJ] ^ bb[SUBJ]);

        mParity[CLIP] ^= ba[CLIP];
        mParity[SUBJ] ^= ba[SUBJ];
        for (const int kind : {CLIP, SUBJ})
        {
            if (exists[kind])
            {
                horizontal[kind] =
                    gcNextHorizontalState[horizontal[kind]][2 * (exists[kind] - 1) + mParity[kind]];
            }
        }
        if (contributing)
            RowVertex(*edge, VertexClass(tr, tl, br, bl), mYb);
    }
}

void ClipSweep_t::remove_ended_edges(double yt)
{
    for (edge_shape* edge = mAet; edge; edge = edge->next)
    {
        if (edge->top.y == mYb)
        {
            edge_shape* prev = edge->prev;
            edge_shape* next = edge->next;
            if (prev)
                prev->next = next;
            else
                mAet = next;
            if (next)
                next->prev = prev;
            // A bundle head that ends hands its output to the tail beside it.
            if (edge->bundle_state[BELOW] == BUNDLE_HEAD && prev &&
                prev->bundle_state[BELOW] == BUNDLE_TAIL)
            {
                prev->out[BELOW] = edge->out[BELOW];
                prev->bundle_state[BELOW] = UNBUNDLED;
                if (prev->prev && prev->prev->bundle_state[BELOW] == BUNDLE_TAIL)
                    prev->bundle_state[BELOW] = BUNDLE_HEAD;
            }
        }
        else if (edge->top.y == yt)
        {
            edge->x_top = edge->top.x;
        }
        else
        {
            edge->x_top = edge->bottom.x + edge->x_step * (yt - edge->bottom.y);
        }
    }
}

void ClipSweep_t::build_intersection_table(double dy)
{
    mCrossings.clear();
    mSorted.clear();
    std::size_t active = 0;
    for (const edge_shape* edge = mAet; edge; edge = edge->next)
        ++active;
    mSorted.reserve(active); // the walk below holds links into it
    int rightmost = -1;
    for (edge_shape* edge = mAet; edge; edge = edge->next)
    {
        if (edge->bundle_state[ABOVE] != BUNDLE_HEAD && !edge->bundle[ABOVE][CLIP] &&
            !edge->bundle[ABOVE][SUBJ])
        {
            continue;
        }
        // Walk the sorted edges from the right while the new edge crosses them.
        int* link = &rightmost;
        while (*link >= 0)
        {
            const SortedEdge_t& s = mSorted[static_cast<std::size_t>(*link)];
            const double den = (s.x_top - s.x_bottom) - (edge->x_top - edge->x_bottom);
            if (edge->x_top >= s.x_top || edge->x_step == s.x_step || std::fabs(den) <= gcEpsilon)
                break;
            const double r = (edge->x_bottom - s.x_bottom) / den;
            mCrossings.push_back({s.edge, edge, s.x_bottom + r * (s.x_top - s.x_bottom), r * dy});
            link = &mSorted[static_cast<std::size_t>(*link)].prev;
        }
        mSorted.push_back({edge, edge->x_bottom, edge->x_top, edge->x_step, *link});
        *link = static_cast<int>(mSorted.size() - 1);
    }
    std::stable_sort(mCrossings.begin(), mCrossings.end(),
                     [](const Crossing_t& a, const Crossing_t& b) { return a.y < b.y; });
}

void ClipSweep_t::process_crossings()
{
    for (const Crossing_t& crossing : mCrossings)
    {
        edge_shape* e0 = crossing.e0;
        edge_shape* e1 = crossing.e1;
        const int(&ba0)[2] = e0->bundle[ABOVE];
        const int(&ba1)[2] = e1->bundle[ABOVE];
        if ((ba0[CLIP] || ba0[SUBJ]) && (ba1[CLIP] || ba1[SUBJ]))
        {
            int in[2];
            for (const int kind : {CLIP, SUBJ})
            {
                in[kind] =
                    (ba0[kind] && !e0->bundle_side[kind]) || (ba1[kind] && e1->bundle_side[kind]) ||
                    (!ba0[kind] && !ba1[kind] && e0->bundle_side[kind] && e1->bundle_side[kind]);
            }
            const int tr = Combine(mOp, in[CLIP], in[SUBJ]);
            const int tl = Combine(mOp, in[CLIP] ^ ba1[CLIP], in[SUBJ] ^ ba1[SUBJ]);
            const int br = Combine(mOp, in[CLIP] ^ ba0[CLIP], in[SUBJ] ^ ba0[SUBJ]);
            const int bl =
                Combine(mOp, in[CLIP] ^ ba1[CLIP] ^ ba0[CLIP], in[SUBJ] ^ ba1[SUBJ] ^ ba0[SUBJ]);
            Crossing(*e0, *e1, VertexClass(tr, tl, br, bl), crossing.x, crossing.y + mYb);
        }
        for (const int kind : {CLIP, SUBJ})
        {
            if (ba0[kind])
                e1->bundle_side[kind] = !e1->bundle_side[kind];
            if (ba1[kind])
                e0->bundle_side[kind] = !e0->bundle_side[kind];
        }
        swap_in_aet(e0, e1);
    }
}

// e0 with the edges of its bundle moves right of e1 with the edges between them.
void ClipSweep_t::swap_in_aet(edge_shape* e0, edge_shape* e1)
{
    edge_shape* anchor = e0->prev;
    if (e0->bundle_state[ABOVE] == BUNDLE_HEAD)
    {
        do
        {
            anchor = anchor ? anchor->prev : nullptr;
        } while (anchor && !EndsBundleWalk(*anchor));
    }
    edge_shape* firstLeft = anchor ? anchor->next : mAet;
    edge_shape* firstRight = e0->next;
    edge_shape* successor = e1->next;
    if (!firstRight)
        return;
    if (anchor)
        anchor->next = firstRight;
    else
        mAet = firstRight;
    firstRight->prev = anchor;
    e1->next = firstLeft;
    firstLeft->prev = e1;
    e0->next = successor;
    if (successor)
        successor->prev = e0;
}

void ClipSweep_t::prepare_next_scanbeam(double yt)
{
    edge_shape* next = nullptr;
    for (edge_shape* edge = mAet; edge; edge = next)
    {
        next = edge->next;
        edge_shape* upper = edge->upper;
        if (edge->top.y == yt && upper)
        {
            upper->out[BELOW] = edge->out[ABOVE];
            upper->bundle_state[BELOW] = edge->bundle_state[ABOVE];
            upper->bundle[BELOW][CLIP] = edge->bundle[ABOVE][CLIP];
            upper->bundle[BELOW][SUBJ] = edge->bundle[ABOVE][SUBJ];
            upper->prev = edge->prev;
            upper->next = next;
            if (edge->prev)
                edge->prev->next = upper;
            else
                mAet = upper;
            if (next)
                next->prev = upper;
        }
        else
        {
            edge->out[BELOW] = edge->out[ABOVE];
            edge->bundle_state[BELOW] = edge->bundle_state[ABOVE];
            edge->bundle[BELOW][CLIP] = edge->bundle[ABOVE][CLIP];
            edge->bundle[BELOW][SUBJ] = edge->bundle[ABOVE][SUBJ];
            edge->x_bottom = edge->x_top;
        }
        edge->out[ABOVE] = nullptr;
    }
}
} // namespace glo::detail
