// The off-road stretches of a converted track: one node per shaping point, the points chosen
// by splitting each stretch at its farthest point until every piece lies within 5 units (of
// 128 semicircles) of its chord.

#include "UNT/MDB/track/mdb_TrkWorkArea.h"

#include <cmath>
#include <cstring>
#include <queue>
#include <vector>

namespace
{

// Deviations at or below this end the splitting.
constexpr std::uint64_t kOffRoadTolerance = 5;

struct OffRoadPiece
{
    std::uint32_t first, last;
    std::uint32_t farthest;
    std::uint64_t deviation;
};

// The farthest interior point of first..last from their chord and its distance from it.
void MeasureOffRoadPiece(const scposn_type* points, OffRoadPiece& piece)
{
    piece.farthest = piece.first + 1;
    piece.deviation = 0;
    const std::int64_t lat0 = points[piece.first].lat >> 7, lon0 = points[piece.first].lon >> 7;
    const std::int64_t dlat = (points[piece.last].lat >> 7) - lat0;
    const std::int64_t dlon = (points[piece.last].lon >> 7) - lon0;
    std::uint64_t most = 0;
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
    pieces.push_back({0, count - 1, 0, 0});
    MeasureOffRoadPiece(points, pieces[0]);
    queue.push(0);
    while (kept < count && pieces[queue.top()].deviation > kOffRoadTolerance)
    {
        const std::uint32_t index = queue.top();
        queue.pop();
        const std::uint32_t split = pieces[index].farthest;
        keep[split] = 1;
        ++kept;
        OffRoadPiece front{pieces[index].first, split, 0, 0};
        MeasureOffRoadPiece(points, front);
        pieces[index].first = split;
        MeasureOffRoadPiece(points, pieces[index]);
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
