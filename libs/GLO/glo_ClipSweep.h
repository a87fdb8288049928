#pragma once
// The sweep shared by the polygon and the triangle-strip clip: edge tables of both polygons,
// the local minima and scanbeam tables, and the scanbeam walk that classifies every vertex and
// every edge crossing. Subclasses turn the classifications into output.

#include "GLO/glo_PolygonClipping.h"

#include <cfloat>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <new>
#include <vector>

namespace glo::detail
{
enum
{
    ABOVE = 0,
    BELOW = 1
};
enum
{
    CLIP = 0,
    SUBJ = 1
};
enum
{
    LEFT = 0,
    RIGHT = 1
};
enum BundleState_t
{
    UNBUNDLED = 0,
    BUNDLE_HEAD = 1,
    BUNDLE_TAIL = 2
};

// The arrays of the public structures are malloc'ed: count 0 gives null, failure throws.
template <class T> T* Allocate(std::size_t count)
{
    if (count == 0)
        return nullptr;
    void* memory = std::malloc(count * sizeof(T));
    if (!memory)
        throw std::bad_alloc();
    return static_cast<T*>(memory);
}

// The bounding box of a contour; a contour without vertices has the empty box.
struct Box_t
{
    double min_x = DBL_MAX;
    double min_y = DBL_MAX;
    double max_x = -DBL_MAX;
    double max_y = -DBL_MAX;
};

// Sets the flag of every box of a and of b that overlaps some box of the other list (boxes that
// only touch overlap; an empty box overlaps nothing), in O(n log n) plus the pairs met: a sweep
// over the boxes by their lower x edge meets only the boxes of the other list still open there.
// Flags already set stay set.
void MarkOverlaps(const std::vector<Box_t>& a, const std::vector<Box_t>& b,
                  std::vector<bool>& aOverlaps, std::vector<bool>& bOverlaps);

struct FreeDeleter_t
{
    void operator()(void* memory) const { std::free(memory); }
};
template <class T> using MallocPtr_t = std::unique_ptr<T[], FreeDeleter_t>;

// A vertex node of an output contour or strip.
struct v_shape
{
    double x;
    double y;
    v_shape* next;
};

// An output contour (or strip). Merged contours hand their vertex list to one owner.
struct p_shape
{
    int active;
    int hole;
    v_shape* left;
    v_shape* right;
    p_shape* owner;
};

// An edge of a bound. Indices: [ABOVE/BELOW] and [CLIP/SUBJ].
struct edge_shape
{
    gpc_vertex bottom;
    gpc_vertex top;
    double x_bottom;
    double x_top;
    double x_step;
    int kind; // CLIP or SUBJ
    int bundle[2][2];
    int bundle_side[2];
    BundleState_t bundle_state[2];
    p_shape* out[2];
    edge_shape* prev;
    edge_shape* next;
    edge_shape* lower;
    edge_shape* upper;
};

// Vertex classes: which of the four quadrants around a vertex lie inside the result.
inline int VertexClass(bool tr, bool tl, bool br, bool bl)
{
    return tr + 2 * tl + 4 * br + 8 * bl;
}

class ClipSweep_t
{
public:
    explicit ClipSweep_t(gpc_op op);
    virtual ~ClipSweep_t() = default;
    ClipSweep_t(const ClipSweep_t&) = delete;
    ClipSweep_t& operator=(const ClipSweep_t&) = delete;

    // True when the result is empty without a sweep.
    static bool IsTrivial(gpc_op op, const gpc_polygon& subject, const gpc_polygon& clip);

    // Builds the edge tables; the inputs are not needed afterwards. Throws
    // glo::InvalidInput_t on a coordinate that is not finite.
    void Build(const gpc_polygon& subject, const gpc_polygon& clip);

    // Runs the scanbeam walk; does nothing when no edge was built.
    void Sweep();

protected:
    // Called with every contributing vertex of a row, left to right.
    virtual void StartRow() = 0;
    virtual void RowVertex(edge_shape& edge, int vertexClass, double yb) = 0;
    // Called with every crossing of contributing edges, lowest first.
    virtual void Crossing(edge_shape& e0, edge_shape& e1, int vertexClass, double ix,
                          double iy) = 0;
    // Where the left edge of a crossing's bundle stops when the two edges swap places.
    virtual bool EndsBundleWalk(const edge_shape& edge) const = 0;

    p_shape* NewNode();
    v_shape* NewVertex(double x, double y, v_shape* next);

    gpc_op mOp;
    std::deque<p_shape> mNodes; // in creation order

private:
    struct Crossing_t
    {
        edge_shape* e0;
        edge_shape* e1;
        double x;
        double y; // from the scanbeam bottom
    };
    struct SortedEdge_t
    {
        edge_shape* edge;
        double x_bottom;
        double x_top;
        double x_step;
        int prev; // the node to the left, -1 for none
    };

    void build_lmt(const gpc_polygon& polygon, int kind, const std::vector<bool>& contributing);
    // Orders the bounds of each local minimum by x, then by slope, keeping the order of
    // insertion among equals.
    void sort_lmt();
    // Inserts the edge into the AET by x, then by slope, after the edges equal to it; the
    // search starts after `after` (null: at the AET's start), which must not be greater.
    void add_edge_to_aet(edge_shape* edge, edge_shape* after);
    void bundle_above();
    void classify_row();
    void remove_ended_edges(double yt);
    void build_intersection_table(double dy);
    void process_crossings();
    void swap_in_aet(edge_shape* e0, edge_shape* e1);
    void prepare_next_scanbeam(double yt);

    std::vector<edge_shape> mEdges;
    std::map<double, std::vector<edge_shape*>> mLmt; // y of a local minimum -> its bounds
    std::vector<double> mScanbeams;
    edge_shape* mAet = nullptr;
    std::vector<Crossing_t> mCrossings;
    std::vector<SortedEdge_t> mSorted;
    int mParity[2] = {LEFT, LEFT};
    double mYb = 0;
    std::deque<v_shape> mVertices;
};
} // namespace glo::detail
