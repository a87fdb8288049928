#pragma once
// A via point of a route: the waypoint it stands for, by key, the user's planned times and
// the schedule the route computes for it (Route_t's schedule members).
//
// Record form from data version 1.44: key, leg path, arrival and departure (optional int32
// seconds), layover (optional double seconds), two stored optional doubles and a stored
// optional flag; from 1.53 the via type (int32), from 1.67 the profile id (optional int32),
// from 1.78 the planned stop duration (optional double seconds). The computed values are
// never stored.

#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"
#include "ODB/routes/odb_RoutePointIntf.h"
#include "ODB/waypoints/odb_WaypointId.h"

#include <cstdint>

namespace odb
{
class RouteWaypoint_t : public RoutePointIntf_t
{
public:
    enum Type_t : std::int32_t
    {
        // A stop.
        ViaPoint = 0,
        // Shapes the route, no stop.
        ShapingPoint = 1
    };

    RouteWaypoint_t();
    RouteWaypoint_t(const WaypointId_t& id, const Path_t& path);
    RouteWaypoint_t(const RouteWaypoint_t&) = default;
    RouteWaypoint_t& operator=(const RouteWaypoint_t&) = default;
    RouteWaypoint_t(RouteWaypoint_t&&) = default;
    RouteWaypoint_t& operator=(RouteWaypoint_t&&) = default;

    // Same name (the waypoint type is not compared), via type, user times, layover (within
    // 0.0001 s), stored values, planned stop (within 0.0001 s) and profile id. Neither the
    // leg path nor the computed values count.
    bool Equal(const RouteWaypoint_t& other) const;

    bool IsRouteNode() const override { return false; }
    const RouteNode_t& RouteNode() const override;
    const RouteWaypoint_t& RouteWaypoint() const override { return *this; }
    Maneuver_t Maneuver() const override;
    const Path_t& Path() const override { return mPath; }
    void Path(const Path_t& path) override { mPath = path; }
    geo::Position_t Position(const RoutePointPositionIntf_t& resolver) const override;
    glo::TimeSpan_t TravelTime() const override;
    std::wstring TurnDirections() const override { return std::wstring(); }
    void DebugPrint() const override;

    const WaypointId_t& WaypointId() const { return mWaypointId; }
    void WaypointId(const WaypointId_t& id) { mWaypointId = id; }
    Type_t ViaType() const { return mViaType; }
    void ViaType(Type_t type) { mViaType = type; }
    const glo::Optional_t<glo::Time_t>& ArrivalTime() const { return mArrivalTime; }
    void ArrivalTime(const glo::Optional_t<glo::Time_t>& time) { mArrivalTime = time; }
    const glo::Optional_t<glo::TimeSpan_t>& Layover() const { return mLayover; }
    void Layover(const glo::Optional_t<glo::TimeSpan_t>& layover) { mLayover = layover; }
    const glo::Optional_t<glo::Time_t>& DepartureTime() const { return mDepartureTime; }
    void DepartureTime(const glo::Optional_t<glo::Time_t>& time) { mDepartureTime = time; }
    const glo::Optional_t<glo::TimeSpan_t>& OptionalTravelTime() const { return mTravelTime; }
    void TravelTime(const glo::Optional_t<glo::TimeSpan_t>& time) { mTravelTime = time; }
    const glo::Optional_t<double>& StoredValue1() const { return mStoredValue1; }
    void StoredValue1(const glo::Optional_t<double>& value) { mStoredValue1 = value; }
    const glo::Optional_t<double>& StoredValue2() const { return mStoredValue2; }
    void StoredValue2(const glo::Optional_t<double>& value) { mStoredValue2 = value; }
    const glo::Optional_t<bool>& StoredFlag() const { return mStoredFlag; }
    void StoredFlag(const glo::Optional_t<bool>& flag) { mStoredFlag = flag; }
    const glo::Optional_t<glo::Time_t>& CalculatedArrivalTime() const { return mCalculatedArrival; }
    void CalculatedArrivalTime(const glo::Optional_t<glo::Time_t>& time)
    {
        mCalculatedArrival = time;
    }
    const glo::Optional_t<glo::Time_t>& CalculatedDepartureTime() const
    {
        return mCalculatedDeparture;
    }
    void CalculatedDepartureTime(const glo::Optional_t<glo::Time_t>& time)
    {
        mCalculatedDeparture = time;
    }
    // Metres to the next via point.
    const glo::Optional_t<double>& LegDistance() const { return mLegDistance; }
    void LegDistance(const glo::Optional_t<double>& distance) { mLegDistance = distance; }
    const glo::Optional_t<std::int32_t>& ProfileId() const { return mProfileId; }
    void ProfileId(const glo::Optional_t<std::int32_t>& id) { mProfileId = id; }
    const glo::Optional_t<glo::TimeSpan_t>& PlannedStopDuration() const
    {
        return mPlannedStopDuration;
    }
    void PlannedStopDuration(const glo::Optional_t<glo::TimeSpan_t>& span)
    {
        mPlannedStopDuration = span;
    }

    // An arrival or a departure time is set: the point pins the schedule.
    bool IsAnchor() const { return mArrivalTime.IsKnown() || mDepartureTime.IsKnown(); }
    // The user's time when known, else the computed one.
    glo::Optional_t<glo::Time_t> ArrivalTimeForDisplay() const;
    glo::Optional_t<glo::Time_t> DepartureTimeForDisplay() const;
    // The layover when known; else, unless only the planned stop applies, departure minus
    // arrival for display (0 s when either is unknown: the schedule was never computed);
    // else the planned stop duration.
    glo::TimeSpan_t LayoverTimeForDisplay() const;

    // From data version 1.44 (an assertion below). Reading assigns only when the stream has
    // not failed.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    odb::WaypointId_t mWaypointId;
    odb::Path_t mPath;
    Type_t mViaType = ViaPoint;
    glo::Optional_t<glo::Time_t> mArrivalTime;
    glo::Optional_t<glo::TimeSpan_t> mLayover;
    glo::Optional_t<glo::Time_t> mDepartureTime;
    glo::Optional_t<glo::TimeSpan_t> mTravelTime;
    glo::Optional_t<double> mStoredValue1;
    glo::Optional_t<double> mStoredValue2;
    glo::Optional_t<bool> mStoredFlag;
    glo::Optional_t<glo::Time_t> mCalculatedArrival;
    glo::Optional_t<glo::Time_t> mCalculatedDeparture;
    glo::Optional_t<double> mLegDistance;
    glo::Optional_t<std::int32_t> mProfileId;
    glo::Optional_t<glo::TimeSpan_t> mPlannedStopDuration;
};
} // namespace odb
