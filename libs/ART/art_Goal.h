#pragma once
// A route node at a point of a link that is no routing node: the start or the end of a leg
// (turn kinds JoinRoad and LeaveRoad), a change of map (the record of a node without routing
// node, taking its place from the route's map-jump record), or an off-road node of a route
// made from a track (a record with its own position).

#include "ART/art_AbstNode.h"

#include "MPL/map/mpl_Map.h"
#include "UNT/MDB/graph/mdb_RteRecords.h"
#include "UNT/MDB/guidance/mdb_RteGuidanceRecords.h"

#include "GLO/glo_TimeSpan.h"

namespace art
{
class Goal_t : public AbstNode_t
{
public:
    // A start (isStart) or end goal. adjacentNode: the routing node where the route leaves or
    // reaches the goal's link; the goal's node is the link's other end.
    Goal_t(const MDB_rte_goal_type& goal, std::uint32_t adjacentNode, bool isStart,
           const mpl::Map_t& map, glo::TimeSpan_t time);
    // A record without routing node (node id 0xFFFFFF). Of a map jump (kinds 20 and 21) the
    // place is that of the map-jump record `jump`, which the caller chose (null when the route
    // has none: the record's own position then stands); of any other kind the record's own
    // position, on no line.
    Goal_t(const MDB_rte_node_id_type& record, std::uint32_t linkId, const mpl::Map_t& map,
           const MDB_rte_jump_type* jump);

    AbstNode_t* Clone() const override { return new Goal_t(*this); }
    std::wstring Label() const override { return mLabel; }
    std::uint32_t LinkId() const override { return mLinkId; }
    std::uint32_t OmapLinkId() const override { return mLinkId; }
    std::uint16_t LinkType() const override { return mLinkType; }
    std::uint32_t NodeId() const override { return mNodeId; }
    // `link` must be the goal's link (halts otherwise).
    mpl::Link_t::iterator PointOn(const mpl::Link_t& link) const override;
    geo::Position_t Position() const override { return mPosition; }
    std::uint32_t MapId() const override { return mMapId; }
    Maneuver_t Maneuver() const override { return mManeuver; }
    std::uint32_t SublinkLength() const override { return mSublinkLength; }
    std::uint32_t AlongLinkDistance() const override { return mAlongLinkDistance; }
    double TravelTime() const override { return mTravelTime; }

    bool IsStart() const { return mStart; }
    bool FirstEnd() const { return mFirstEnd; }
    std::uint16_t LineIndex() const { return mLineIndex; }
    std::uint16_t PointIndex() const { return mPointIndex; }

private:
    std::uint32_t mAlongLinkDistance = 0;
    bool mStart = false;
    std::wstring mLabel;
    std::uint16_t mLineIndex = 0;
    std::uint16_t mPointIndex = 0;
    std::uint32_t mLinkId = 0;
    std::uint16_t mLinkType = 0;
    Maneuver_t mManeuver;
    std::uint32_t mMapId = 0;
    bool mFirstEnd = false;
    std::uint32_t mNodeId = 0;
    geo::Position_t mPosition;
    std::uint32_t mSublinkLength = 0;
    double mTravelTime = 0;
};
} // namespace art
