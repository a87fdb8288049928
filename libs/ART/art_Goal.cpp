/*
 * Builds the route node for a point inside a link, either from a start or end goal or from a
 * record without routing node. The constructors copy what they need and look up the road label
 * where a line is known, so the accessors need no map afterwards.
 */
#include "ART/art_Goal.h"

#include "GLO/glo_Assert.h"

namespace art
{
namespace
{
constexpr std::uint32_t gcNoNode = 0xFFFFFFFF;
} // namespace

// When adjacentNode is node1, the goal takes node2 and dist1, otherwise node1 and dist2. Both
// choices read mFirstEnd, so it must stay declared before mNodeId and mSublinkLength.
Goal_t::Goal_t(const MDB_rte_goal_type& goal, std::uint32_t adjacentNode, bool isStart,
               const mpl::Map_t& map, glo::TimeSpan_t time)
    : mAlongLinkDistance(goal.link_dist), mStart(isStart), mLineIndex(goal.shape_seg),
      mPointIndex(goal.shape_pt), mLinkId(goal.link_id), mLinkType(goal.road_type),
      mManeuver(isStart ? Maneuver_t::JoinRoad : Maneuver_t::LeaveRoad), mMapId(goal.map_id),
      mFirstEnd(adjacentNode == goal.node1), mNodeId(mFirstEnd ? goal.node2 : goal.node1),
      mPosition(goal.posn), mSublinkLength(mFirstEnd ? goal.dist1 : goal.dist2),
      mTravelTime(time.Seconds())
{
    // From the other end the next shape point counts: shape_pt 4 becomes 5.
    if (!mFirstEnd)
        ++mPointIndex;
    mpl::Line_t line = map.Line(goal.line_id);
    mLabel = RoadLabel(map, line);
}

Goal_t::Goal_t(const MDB_rte_node_id_type& record, std::uint32_t linkId, const mpl::Map_t& map,
               const MDB_rte_jump_type* jump)
    : mStart(true), mLinkId(linkId), mManeuver(odb::Maneuver_t(record.spare_a)),
      mMapId(record.map_id), mFirstEnd(true), mNodeId(gcNoNode), mPosition(record.posn),
      mSublinkLength(SemicircleUnits(record.length)), mTravelTime(record.time)
{
    // Without a jump record the label stays empty and the line and point indexes stay 0.
    if (!mManeuver.IsMapJump() || jump == nullptr)
        return;
    mPosition = jump->position;
    mPointIndex = jump->goal_seg;
    unsigned int lineNumber = jump->goal_pos_a;
    mpl::Line_t line = map.Line(lineNumber);
    MDB_ulnk_hdr_type header{};
    map.GetLnkHdr(linkId, false, header);
    // PointOn searches by the line's index within the link, so the map's line number is translated
    // here.
    mLineIndex = map.GetLinkLineIndex(header, lineNumber);
    mLinkType = line.main.ual.type;
    mLabel = RoadLabel(map, line);
}

mpl::Link_t::iterator Goal_t::PointOn(const mpl::Link_t& link) const
{
    glo::Assert(link.Id() == LinkId(), __FILE__, __LINE__);
    return link.findMapLine(mLineIndex, mPointIndex);
}
} // namespace art
