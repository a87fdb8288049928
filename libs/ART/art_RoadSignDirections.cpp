// The road-sign directions of a leg (art::AutoRoute_t::AddRoadSignDirections).
#include "ART/art_AutoRoute.h"

#include "ART/art_AutoRoutingMapException.h"
#include "ART/art_RoadSignDirectionText.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "MPL/core/mpl_Exception.h"
#include "UNT/MDB/guidance/mdb_RoadSign.h"

#include <algorithm>

namespace art
{
namespace
{
// A node with this link or node id gets no stretch, nor does the pair that ends at a node with
// this node id.
constexpr std::uint32_t gcSignNoId = 0xFFFFFFFF;
// Stretches before a sign's own that it may stand on.
constexpr std::size_t gcSignWindow = 4;

// The signs of the stretch's link whose index lies in the stretch, in list order.
std::vector<MDB_rte_sign_loc_type> StretchSigns(const AutoRoute_t::RouteSeg_t& stretch)
{
    const mpl::Map_t& map = stretch.mapRef->Map();
    MDB_rte_sign_sws_type walk{};
    walk.strt_ndx = stretch.startIndex;
    walk.end_ndx = stretch.endIndex;
    walk.lnk_id = stretch.linkId;
    std::vector<MDB_rte_sign_loc_type> signs;
    // The walk record carries the position from call to call, so the same record goes to the first
    // and to the following reads.
    int status = MDB_get_1st_road_sign(&map.WorkArea(), &walk);
    for (; status == MDB_STATUS_SUCCESS; status = MDB_get_nxt_road_sign(&map.WorkArea(), &walk))
        signs.push_back(walk.loc);
    // Not found is the normal end of the list; other failures throw. The list is empty only if the
    // very first read failed, which tells the two calls apart in the message.
    mpl::MdbAssert(status, __FILE__, __LINE__, mpl::MdbNotFoundOk, map.Id(),
                   signs.empty() ? "MDB_get_1st_road_sign" : "MDB_get_nxt_road_sign");
    return signs;
}

// The range includes its low end and excludes its high end, whichever way the link is travelled:
// start 12 and end 5 cover indices 5 to 11. A stretch with equal ends covers nothing.
bool StandsOn(const MDB_rte_sign_loc_type& sign, const AutoRoute_t::RouteSeg_t& stretch)
{
    const std::uint16_t low = std::min(stretch.startIndex, stretch.endIndex);
    const std::uint16_t high = std::max(stretch.startIndex, stretch.endIndex);
    return stretch.linkId == sign.dest_lnk_id && sign.dest_ndx >= low && sign.dest_ndx < high;
}
} // namespace

// First turns each usable pair of neighbouring nodes into a stretch of link between them. Then,
// for each stretch, it looks up the signs of that link and finds the latest earlier stretch one of
// them stands on. The text goes to the node at the end of that earlier stretch, where the driver
// leaves it.
void AutoRoute_t::AddRoadSignDirections(const mpl::MapCachingIntf_t& maps)
{
    std::vector<RouteSeg_t> stretches;
    const mpl::MapReference_t* cached = nullptr;
    // Written as n + 1 < Size() so that an empty list does not wrap around.
    for (std::uint32_t n = 0; n + 1 < nodeList.Size(); ++n)
    {
        const AbstNode_t& node = nodeList[n];
        const AbstNode_t& next = nodeList[n + 1];
        if (cached == nullptr || cached->MapId() != node.MapId())
        {
            const auto found = maps.find_map(node.MapId());
            if (found == maps.end())
                throw AutoRoutingMapException_t(__FILE__, __LINE__);
            cached = *found;
        }
        // Both indices are looked up on this node's link in this node's map, so a pair that
        // crosses maps cannot form a stretch.
        if (node.LinkId() == gcSignNoId || node.NodeId() == gcSignNoId ||
            next.NodeId() == gcSignNoId || node.MapId() != next.MapId())
            continue;
        const mpl::Map_t& map = cached->Map();
        stretches.push_back({map.GetNodeSegpointIdx(node.LinkId(), node.NodeId()),
                             map.GetNodeSegpointIdx(node.LinkId(), next.NodeId()), node.LinkId(),
                             cached, n});
    }
    if (stretches.size() < 2)
        return;

    for (std::size_t i = 1; i < stretches.size(); ++i)
    {
        const RouteSeg_t& here = stretches[i];
        const std::vector<MDB_rte_sign_loc_type> signs = StretchSigns(here);
        // The sign whose stretch is the latest; the first in list order on a tie.
        const MDB_rte_sign_loc_type* chosen = nullptr;
        std::size_t match = 0;
        // At i = 6 the candidates are stretches 5, 4, 3 and 2; at i = 3 they are 2, 1 and 0.
        const std::size_t lowest = i > gcSignWindow ? i - gcSignWindow : 0;
        for (const MDB_rte_sign_loc_type& sign : signs)
            for (std::size_t k = i; k-- > lowest;)
                if (stretches[k].mapRef->MapId() == here.mapRef->MapId() &&
                    StandsOn(sign, stretches[k]))
                {
                    // Strictly greater, so an equal match does not displace an earlier sign.
                    if (chosen == nullptr || k > match)
                    {
                        chosen = &sign;
                        match = k;
                    }
                    break;
                }
        if (chosen == nullptr)
            continue;
        // Starts at the matched stretch and moves on only past map jumps, stopping before the
        // current stretch. With match 3 and i = 5, the end nodes of stretches 3 and 4 are tried.
        for (std::size_t k = match; k < i; ++k)
        {
            const std::uint32_t candidate = stretches[k].nodeIndex + 1;
            AbstNode_t& node = nodeList[candidate];
            if (node.Maneuver().IsMapJump())
                continue;
            const std::wstring text = RoadSignDirectionText(*here.mapRef, *chosen, node.Maneuver(),
                                                            GetNodeStreetName(candidate, maps));
            // A sign with nothing to say leaves the plain turn text.
            if (!text.empty())
                node.turnDirections = text;
            // Ends the search at the first node that is no map jump, even if its text came out
            // empty.
            break;
        }
    }
}
} // namespace art
