// The off-road stretches of a converted track: one node per shaping point, the points chosen
// by splitting each stretch at its farthest point until every piece lies within 5 units (of
// 128 semicircles) of its chord.
//
// The farthest point of a long piece comes from a tree over the points whose nodes hold the
// convex hulls of their ranges, so that a track that peels off a few points per split (a
// zigzag of equal teeth) costs n log^2 n instead of n^2; short pieces are scanned.

#include "UNT/MDB/track/mdb_TrkWorkArea.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <queue>
#include <vector>

namespace
{

// Deviations at or below this end the splitting.
constexpr std::uint64_t kOffRoadTolerance = 5;
// Points per leaf of the hull tree; pieces with no more interior points than this are scanned.
constexpr std::uint32_t kOffRoadLeaf = 64;

struct OffRoadPiece
{
    std::uint32_t first, last;
    std::uint32_t farthest;
    std::uint64_t deviation;
};

// The points in units of 128 semicircles (x the latitude) under a tree of ranges. A node
// holds the upper and lower hull of its points, each ordered by x, then y, without collinear
// vertices; a linear function's extremes over a range come from the hulls of the nodes that
// cover it and a scan of the points at its ends.
class OffRoadHulls
{
public:
    OffRoadHulls(const scposn_type* points, std::uint32_t count) : m_x(count), m_y(count)
    {
        for (std::uint32_t i = 0; i < count; ++i)
        {
            m_x[i] = points[i].lat >> 7;
            m_y[i] = points[i].lon >> 7;
        }
        Build(0, count);
    }

    // The first point of from..to-1 whose value wx * x + wy * y lies farthest from c, and
    // that distance.
    void Farthest(std::uint32_t from, std::uint32_t to, std::int64_t wx, std::int64_t wy,
                  std::int64_t c, std::uint32_t& index, std::uint64_t& distance) const
    {
        const std::int64_t high = Max(0, from, to, wx, wy);
        const std::int64_t low = -Max(0, from, to, -wx, -wy);
        const std::int64_t most = std::max(high - c, c - low);
        distance = static_cast<std::uint64_t>(most);
        index = First(0, from, to, wx, wy, c + most, c - most);
    }

private:
    struct Node
    {
        std::uint32_t lo, hi;
        std::uint32_t left, right;       // 0 for a leaf (the root is node 0)
        std::uint32_t upper, lower, end; // the hulls at m_hulls[upper..lower), [lower..end)
    };

    std::int64_t Value(std::uint32_t i, std::int64_t wx, std::int64_t wy) const
    {
        return wx * m_x[i] + wy * m_y[i];
    }

    // Whether o, a, b turn left (positive), right (negative) or lie on a line.
    std::int64_t Turn(std::uint32_t o, std::uint32_t a, std::uint32_t b) const
    {
        return (m_x[a] - m_x[o]) * (m_y[b] - m_y[o]) - (m_y[a] - m_y[o]) * (m_x[b] - m_x[o]);
    }

    bool Before(std::uint32_t a, std::uint32_t b) const
    {
        return m_x[a] != m_x[b] ? m_x[a] < m_x[b] : m_y[a] < m_y[b];
    }

    // Appends the upper (right turns only) or lower hull of the ordered points.
    void AppendChain(const std::vector<std::uint32_t>& ordered, bool upper)
    {
        const std::size_t base = m_hulls.size();
        for (const std::uint32_t p : ordered)
        {
            while (m_hulls.size() >= base + 2)
            {
                const std::int64_t turn = Turn(m_hulls[m_hulls.size() - 2], m_hulls.back(), p);
                if (upper ? turn < 0 : turn > 0)
                    break;
                m_hulls.pop_back();
            }
            m_hulls.push_back(p);
        }
    }

    std::uint32_t Build(std::uint32_t lo, std::uint32_t hi)
    {
        const auto id = static_cast<std::uint32_t>(m_nodes.size());
        m_nodes.push_back({lo, hi, 0, 0, 0, 0, 0});
        std::vector<std::uint32_t> upper, lower;
        const auto less = [this](std::uint32_t a, std::uint32_t b) { return Before(a, b); };
        if (hi - lo <= kOffRoadLeaf)
        {
            for (std::uint32_t i = lo; i < hi; ++i)
                upper.push_back(i);
            std::sort(upper.begin(), upper.end(), less);
            lower = upper;
        }
        else
        {
            const std::uint32_t left = Build(lo, lo + (hi - lo) / 2);
            const std::uint32_t right = Build(lo + (hi - lo) / 2, hi);
            m_nodes[id].left = left;
            m_nodes[id].right = right;
            const Node& a = m_nodes[left];
            const Node& b = m_nodes[right];
            std::merge(m_hulls.begin() + a.upper, m_hulls.begin() + a.lower,
                       m_hulls.begin() + b.upper, m_hulls.begin() + b.lower,
                       std::back_inserter(upper), less);
            std::merge(m_hulls.begin() + a.lower, m_hulls.begin() + a.end,
                       m_hulls.begin() + b.lower, m_hulls.begin() + b.end,
                       std::back_inserter(lower), less);
        }
        m_nodes[id].upper = static_cast<std::uint32_t>(m_hulls.size());
        AppendChain(upper, true);
        m_nodes[id].lower = static_cast<std::uint32_t>(m_hulls.size());
        AppendChain(lower, false);
        m_nodes[id].end = static_cast<std::uint32_t>(m_hulls.size());
        return id;
    }

    // The largest value over a node's points. Along the upper hull the edges turn right, so
    // for wy > 0 their gains fall from positive to negative and the largest value stands where
    // the first gain that is not positive begins; the lower hull serves wy < 0 the same way;
    // for wy = 0 the value follows x, largest at a hull's first or last point.
    std::int64_t NodeMax(const Node& node, std::int64_t wx, std::int64_t wy) const
    {
        const std::uint32_t* chain = m_hulls.data() + (wy < 0 ? node.lower : node.upper);
        const std::uint32_t size = wy < 0 ? node.end - node.lower : node.lower - node.upper;
        std::int64_t most = std::max(Value(chain[0], wx, wy), Value(chain[size - 1], wx, wy));
        if (wy == 0)
            return most;
        std::uint32_t lo = 0, hi = size - 1; // the first edge whose gain is not positive
        while (lo < hi)
        {
            const std::uint32_t mid = lo + (hi - lo) / 2;
            if (Value(chain[mid + 1], wx, wy) > Value(chain[mid], wx, wy))
                lo = mid + 1;
            else
                hi = mid;
        }
        return std::max(most, Value(chain[lo], wx, wy));
    }

    std::int64_t Max(std::uint32_t id, std::uint32_t from, std::uint32_t to, std::int64_t wx,
                     std::int64_t wy) const
    {
        const Node& node = m_nodes[id];
        if (from <= node.lo && node.hi <= to)
            return NodeMax(node, wx, wy);
        if (node.left == 0)
        {
            std::int64_t most = std::numeric_limits<std::int64_t>::min();
            for (std::uint32_t i = std::max(from, node.lo); i < std::min(to, node.hi); ++i)
                most = std::max(most, Value(i, wx, wy));
            return most;
        }
        std::int64_t most = std::numeric_limits<std::int64_t>::min();
        if (from < m_nodes[node.left].hi)
            most = Max(node.left, from, to, wx, wy);
        if (to > m_nodes[node.right].lo)
            most = std::max(most, Max(node.right, from, to, wx, wy));
        return most;
    }

    // The first point of from..to-1 whose value is high or low (none above high or below
    // low): to when there is none.
    std::uint32_t First(std::uint32_t id, std::uint32_t from, std::uint32_t to, std::int64_t wx,
                        std::int64_t wy, std::int64_t high, std::int64_t low) const
    {
        const Node& node = m_nodes[id];
        if (from <= node.lo && node.hi <= to && NodeMax(node, wx, wy) < high &&
            -NodeMax(node, -wx, -wy) > low)
            return to;
        if (node.left == 0)
        {
            for (std::uint32_t i = std::max(from, node.lo); i < std::min(to, node.hi); ++i)
                if (const std::int64_t v = Value(i, wx, wy); v == high || v == low)
                    return i;
            return to;
        }
        if (from < m_nodes[node.left].hi)
            if (const std::uint32_t i = First(node.left, from, to, wx, wy, high, low); i != to)
                return i;
        if (to > m_nodes[node.right].lo)
            return First(node.right, from, to, wx, wy, high, low);
        return to;
    }

    std::vector<std::int64_t> m_x, m_y;
    std::vector<Node> m_nodes;
    std::vector<std::uint32_t> m_hulls;
};

// The farthest interior point of first..last from their chord and its distance from it: the
// first of the farthest.
void MeasureOffRoadPiece(const scposn_type* points, const OffRoadHulls* hulls, OffRoadPiece& piece)
{
    piece.farthest = piece.first + 1;
    piece.deviation = 0;
    const std::int64_t lat0 = points[piece.first].lat >> 7, lon0 = points[piece.first].lon >> 7;
    const std::int64_t dlat = (points[piece.last].lat >> 7) - lat0;
    const std::int64_t dlon = (points[piece.last].lon >> 7) - lon0;
    std::uint64_t most = 0;
    if (hulls != nullptr && piece.last - piece.first > kOffRoadLeaf + 1)
    {
        hulls->Farthest(piece.first + 1, piece.last, dlon, -dlat, lat0 * dlon - lon0 * dlat,
                        piece.farthest, most);
    }
    else
    {
        for (std::uint32_t i = piece.first + 1; i < piece.last; ++i)
        {
            const std::int64_t cross =
                ((points[i].lat >> 7) - lat0) * dlon - ((points[i].lon >> 7) - lon0) * dlat;
            const std::uint64_t d = static_cast<std::uint64_t>(cross < 0 ? -cross : cross);
            if (d > most)
            {
                most = d;
                piece.farthest = i;
            }
        }
    }
    const auto chord = static_cast<std::uint64_t>(
        std::sqrt(static_cast<double>(dlat * dlat) + static_cast<double>(dlon * dlon)));
    piece.deviation = chord == 0 ? 0 : most / chord;
}

} // namespace
int trk_add_off_road_node(trk_wa_t* wa, const scposn_type& position)
{
    if (wa->free_bytes < gcMdbRteNodeSize)
        return 2;
    auto* node = reinterpret_cast<MDB_rte_node_id_type*>(wa->route_end);
    std::memset(node, 0, gcMdbRteNodeSize);
    mdb_rte_node_set_link_id(node, gcTrkNone24);
    mdb_rte_node_set_ofs(node, gcTrkNone24);
    node->spare_a = gcTrkTurnArrival;
    node->posn = position;
    wa->route_end += gcMdbRteNodeSize;
    wa->free_bytes -= gcMdbRteNodeSize;
    ++wa->route->node_count;
    return 0;
}

std::uint32_t find_max_dev_pnts(const scposn_type* points, std::uint32_t count, std::uint8_t* keep)
{
    std::memset(keep, 0, count);
    if (count < 3)
        return 0;
    keep[0] = keep[count - 1] = 1;
    std::uint32_t kept = 2;
    // The pieces in list order; the queue holds the largest deviation first, the earlier piece
    // on ties.
    std::vector<OffRoadPiece> pieces;
    const auto later = [&pieces](std::uint32_t a, std::uint32_t b)
    {
        return pieces[a].deviation != pieces[b].deviation
                   ? pieces[a].deviation < pieces[b].deviation
                   : a > b;
    };
    std::priority_queue<std::uint32_t, std::vector<std::uint32_t>, decltype(later)> queue(later);
    std::unique_ptr<OffRoadHulls> hulls;
    if (count > kOffRoadLeaf + 2)
        hulls = std::make_unique<OffRoadHulls>(points, count);
    pieces.push_back({0, count - 1, 0, 0});
    MeasureOffRoadPiece(points, hulls.get(), pieces[0]);
    queue.push(0);
    while (kept < count && pieces[queue.top()].deviation > kOffRoadTolerance)
    {
        const std::uint32_t index = queue.top();
        queue.pop();
        const std::uint32_t split = pieces[index].farthest;
        keep[split] = 1;
        ++kept;
        OffRoadPiece front{pieces[index].first, split, 0, 0};
        MeasureOffRoadPiece(points, hulls.get(), front);
        pieces[index].first = split;
        MeasureOffRoadPiece(points, hulls.get(), pieces[index]);
        pieces.push_back(front);
        queue.push(index);
        queue.push(static_cast<std::uint32_t>(pieces.size() - 1));
    }
    return kept;
}

void save_off_road_segments(trk_wa_t* wa, const scposn_type* points, std::uint32_t first,
                            std::uint32_t last)
{
    if (first > last)
        return;
    const std::uint32_t count = last - first + 1;
    std::vector<std::uint8_t> keep(count);
    if (find_max_dev_pnts(points + first, count, keep.data()) == 0)
        return;
    for (std::uint32_t i = 0; i < count; ++i)
        if (keep[i] && trk_add_off_road_node(wa, points[first + i]) != 0)
            return;
}
