/*
 * Holds the kinds of data a transfer moves as five bits, so that combining two selections is plain
 * bit arithmetic that yields a new object. KeepXferTypes applies a selection to a database by
 * clearing what it leaves out.
 */
#include "ODX/odx_XferTypes.h"

#include "ODB/database/odb_Database.h"

namespace odx
{
XferTypes_t::XferTypes_t(bool maps, bool waypoints, bool proxWaypoints, bool routes, bool tracks)
{
    Set(eMaps, maps);
    Set(eWaypoints, waypoints);
    Set(eProxWaypoints, proxWaypoints);
    Set(eRoutes, routes);
    Set(eTracks, tracks);
}

XferTypes_t::XferTypes_t(bool all)
{
    All(all);
}

XferTypes_t::XferTypes_t(const odb::Database_t& database)
    : XferTypes_t(!database.map_empty(), !database.wpt_UserEmpty(), !database.prx_empty(),
                  !database.rte_empty(), !database.trk_empty())
{
}

void XferTypes_t::All(bool on)
{
    if (on)
        mTypes.set();
    else
        mTypes.reset();
}

XferTypes_t XferTypes_t::Intersection(const XferTypes_t& a, const XferTypes_t& b)
{
    return XferTypes_t(a.mTypes & b.mTypes);
}

XferTypes_t XferTypes_t::Union(const XferTypes_t& a, const XferTypes_t& b)
{
    return XferTypes_t(a.mTypes | b.mTypes);
}

XferTypes_t XferTypes_t::Difference(const XferTypes_t& a, const XferTypes_t& b)
{
    // The complement stays within the five bits: 11011 without 00011 is 11011 and 11100, which
    // leaves 11000.
    return XferTypes_t(a.mTypes & ~b.mTypes);
}

void KeepXferTypes(odb::Database_t& database, const XferTypes_t& types)
{
    // Both kinds are decided together because routes use waypoints: clearing every waypoint would
    // also take the points of routes that are kept.
    if (!types.Waypoints() && !types.Routes())
        database.ClearRoutesAndWaypoints();
    else if (!types.Waypoints())
        database.ClearNonRouteWaypoints();
    else if (!types.Routes())
        database.rte_clear();
    if (!types.Tracks())
        database.trk_clear();
}
} // namespace odx
