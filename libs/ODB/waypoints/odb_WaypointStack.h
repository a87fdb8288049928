#pragma once
// A group of geotagged photos or videos that lie close together, built for one stacking
// distance: its members with their positions when added, and the box around them. Stacks
// live in memory only.

#include "GEO/geo_BoundingBox.h"
#include "GEO/geo_Box.h"
#include "ODB/waypoints/odb_WaypointId.h"

#include <map>

namespace odb
{
class Waypoint_t;

class WaypointStack_t
{
public:
    using Members_t = std::map<WaypointId_t, geo::Position_t>;

    explicit WaypointStack_t(const geo::Semicircle_t& distance) : mDistance(distance) {}

    const geo::Semicircle_t& Distance() const { return mDistance; }
    // Empty when the stack has no member.
    const geo::Box_t& Box() const { return mBox; }
    const Members_t& Members() const { return mMembers; }
    // Set once other stacks were merged into this one.
    bool Combined() const { return mCombined; }
    void Combined(bool combined) { mCombined = combined; }

    // A key already present keeps its first position.
    void AddWaypoint(const WaypointId_t& key, const Waypoint_t& wpt);
    void RemoveWaypoint(const WaypointId_t& key);
    void RebuildBoundingBox();

private:
    geo::Semicircle_t mDistance;
    geo::Box_t mBox;
    Members_t mMembers;
    bool mCombined = false;
};

// The box of a stack in the stack table; an empty stack is indexed at (0, 0).
struct WaypointStackBoxFunctor_t
{
    geo::BoundingBox_t operator()(const WaypointStack_t& stack) const;
};
} // namespace odb
