#pragma once
// What the route and track table tests share: a database with waypoints in a row, routes
// through them with direct legs, and tracks along given positions.

#include "ODB/database/odb_Database.h"
#include "ODB/database/tests/odb_TestDatabase.h"

#include <initializer_list>
#include <set>
#include <string>

namespace odb::test
{
// Waypoints A to F along the equator, 1 km apart from longitude 0.
inline void AddRow(Database_t& db)
{
    int n = 0;
    for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E", L"F"})
        db.wpt_insert(Key(name), Waypoint_t(At(0, Arc(1000) * n++)));
}

// A route through the stored waypoints, each leg the direct path between them.
inline Route_t Through(const Database_t& db, std::initializer_list<WaypointId_t> vias)
{
    Route_t route;
    const WaypointId_t* previous = nullptr;
    for (const WaypointId_t& via : vias)
    {
        route.push_back(RouteWaypoint_t(via, Path_t()),
                        previous != nullptr ? Path_t(*previous, via, db) : Path_t());
        previous = &via;
    }
    return route;
}

inline RouteId_t Named(const std::wstring& name)
{
    return RouteId_t(Name_t(name), false);
}

inline TrackId_t TrackKey(const std::wstring& name)
{
    return TrackId_t(Name_t(name), TrackType_t::UserTrack);
}

inline Track_t Along(std::initializer_list<geo::Position_t> positions)
{
    Track_t track;
    for (const geo::Position_t& position : positions)
        track.push_back(Trackpoint_t(position));
    return track;
}

template <class Keys> std::set<std::wstring> Names(const Keys& keys)
{
    std::set<std::wstring> names;
    for (const auto& key : keys)
        names.insert(key.Name());
    return names;
}
} // namespace odb::test
