#pragma once
// A route node: a point that automatic routing laid between two via points, on a map link,
// with the turn instruction for it.
//
// Record form from data version 1.44: position, waypoint type, map id, link id, extended
// feature id, link type, travel time (uint32 whole seconds, rounded half away from zero),
// turn directions, maneuver, leg path; from 1.51 the altitude (optional double). The
// routing-graph node id is never stored.

#include "GLO/glo_Optional.h"
#include "ODB/core/odb_ExtFeatureId.h"
#include "ODB/routes/odb_RoutePointIntf.h"
#include "ODB/waypoints/odb_WaypointType.h"

#include <cstdint>

namespace odb
{
class RouteNode_t : public RoutePointIntf_t
{
public:
    static constexpr std::uint32_t gcNoId = 0xFFFFFFFF;

    // At (0, 0), a map point, no map link, no feature, no node id.
    RouteNode_t() = default;
    // The leg path is empty.
    RouteNode_t(const geo::Position_t& position, const glo::Optional_t<double>& altitude,
                const WaypointType_t::Type_t& type, const unsigned& mapId, const unsigned& linkId,
                unsigned nodeId, const ExtFeatureId_t& extFeatureId, const unsigned short& linkType,
                const glo::TimeSpan_t& travelTime, const std::wstring& turnDirections,
                const Maneuver_t& maneuver);
    RouteNode_t(const RouteNode_t&) = default;
    RouteNode_t& operator=(const RouteNode_t&) = default;
    RouteNode_t(RouteNode_t&&) = default;
    RouteNode_t& operator=(RouteNode_t&&) = default;

    // Same position, waypoint type, map id, link id, feature id and link type.
    bool Equal(const RouteNode_t& other) const;

    bool IsRouteNode() const override { return true; }
    const RouteNode_t& RouteNode() const override { return *this; }
    const RouteWaypoint_t& RouteWaypoint() const override;
    Maneuver_t Maneuver() const override { return mManeuver; }
    const Path_t& Path() const override { return mPath; }
    void Path(const Path_t& path) override { mPath = path; }
    geo::Position_t Position(const RoutePointPositionIntf_t&) const override { return mPosition; }
    glo::TimeSpan_t TravelTime() const override { return mTravelTime; }
    std::wstring TurnDirections() const override { return mTurnDirections; }
    void DebugPrint() const override;

    const geo::Position_t& Position() const { return mPosition; }
    const WaypointType_t& Type() const { return mType; }
    std::uint32_t MapId() const { return mMapId; }
    std::uint32_t LinkId() const { return mLinkId; }
    const ExtFeatureId_t& ExtFeatureId() const { return mExtFeatureId; }
    std::uint16_t LinkType() const { return mLinkType; }
    void TravelTime(const glo::TimeSpan_t& time) { mTravelTime = time; }
    std::uint32_t NodeId() const { return mNodeId; }
    const glo::Optional_t<double>& Altitude() const { return mAltitude; }

    // From data version 1.44 (an assertion below). Reading assigns only when the stream has
    // not failed; a node read has no node id.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    // What a walk over the route's times and the node's release read, together at the start:
    // the nodes of a long route are mostly out of the cache, and each further line is a miss.
    glo::TimeSpan_t mTravelTime;
    std::wstring mTurnDirections;
    odb::Path_t mPath;
    geo::Position_t mPosition;
    WaypointType_t mType = WaypointType_t::MapPoint;
    std::uint32_t mMapId = 0;
    std::uint32_t mLinkId = gcNoId;
    odb::ExtFeatureId_t mExtFeatureId;
    std::uint16_t mLinkType = 0;
    Maneuver_t mManeuver;
    std::uint32_t mNodeId = gcNoId;
    glo::Optional_t<double> mAltitude;
};
} // namespace odb
