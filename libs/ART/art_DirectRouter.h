#pragma once
// Keeps the legs of a route consistent while its vias are edited: every changed leg becomes a
// straight path between its two vias' waypoints at once, and the via times and the route's
// statistics are brought up to date. Holds references only; owns nothing. Runs on the thread
// that owns the route and the database. Exceptions of odb::Route_t and odb::Path_t pass
// through.

#include "ODB/database/odb_Database.h"
#include "ODB/routes/odb_Route.h"

namespace art
{
class DirectRouter_t
{
public:
    using via_iterator = odb::Route_t::via_iterator;

    DirectRouter_t(odb::Route_t& route, odb::Database_t& database);
    virtual ~DirectRouter_t() = default;
    DirectRouter_t(const DirectRouter_t&) = delete;
    DirectRouter_t& operator=(const DirectRouter_t&) = delete;

    // A new first via (empty path), and the leg that starts there.
    void push_front(const odb::WaypointId_t& id);
    void push_front(const odb::RouteWaypoint_t& via);
    // A new last via; the id form takes over the last via's profile number when it is set.
    // On an empty route this is push_front.
    void push_back(const odb::WaypointId_t& id);
    void push_back(const odb::RouteWaypoint_t& via);
    // A new via before position, taking over the profile number of the via before it; both
    // adjoining legs are built. At the ends push_back or push_front. Returns the new via.
    via_iterator insert(via_iterator position, const odb::WaypointId_t& id);
    // Removes the via and rebuilds the leg that now spans the gap (none when the via was the
    // first). Nothing at the end. Returns the via that took the erased one's index.
    via_iterator erase(via_iterator position);
    // Removes the vias from first up to last, then rebuilds the leg over the gap.
    via_iterator erase(via_iterator first, via_iterator last);
    // The via's waypoint becomes id; both adjoining legs are built again.
    void replace(via_iterator position, const odb::WaypointId_t& id);
    // Reverses the vias (two or more) and builds every leg.
    void reverse();

    // Makes the legs from `from` up to the one that ends at `to` straight, then updates the
    // via times and the route statistics (also when from equals to).
    virtual void BuildRoute(via_iterator from, via_iterator to);
    // The leg that starts at via (or only the times and statistics when via is the end).
    void BuildRoute(via_iterator via);
    // Builds every leg again, first via to last, and returns with the route built. The
    // automatic router waits for its calculation and throws art::RouteAborted_t when it was
    // cancelled.
    virtual void regenerate();
    // Returns once the legs that the last edit changed are built. The direct router built
    // them at once; the automatic router serves the calling thread's run loop until its
    // calculation has ended and throws as regenerate does.
    virtual void WaitForRoute() {}

protected:
    odb::Route_t& mRoute;
    odb::Database_t& mDatabase;
};
} // namespace art
