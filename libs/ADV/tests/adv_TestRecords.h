#pragma once
// Records built in code for the candidate, score, recipe, synopsis and distance tests:
// positions given in metres from the origin, tracks, waypoints and small databases.

#include "ADV/adv_VersionFolder.h"
#include "GEO/geo_GreatCircle.h"
#include "GEO/geo_Position.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"
#include "ODB/core/odb_Name.h"
#include "ODB/database/odb_Database.h"
#include "ODB/routes/odb_Path.h"
#include "ODB/routes/odb_Route.h"
#include "ODB/routes/odb_RouteId.h"
#include "ODB/routes/odb_RouteWaypoint.h"
#include "ODB/tracks/odb_Track.h"
#include "ODB/tracks/odb_TrackId.h"
#include "ODB/tracks/odb_Trackpoint.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace adv::test
{
// Semicircles of arc for a length in metres (along the equator or a meridian).
inline std::int32_t Semicircles(double metres)
{
    return static_cast<std::int32_t>(std::lround(metres / geo::gcMetresPerSemicircle));
}

inline geo::Position_t AtSemicircles(std::int64_t lat, std::int64_t lon)
{
    return geo::Position_t(geo::Semicircle_t(static_cast<std::int32_t>(lat)),
                           geo::Semicircle_t(static_cast<std::int32_t>(lon)));
}

// North and east of (0, 0), in metres.
inline geo::Position_t At(double northMetres, double eastMetres)
{
    return AtSemicircles(Semicircles(northMetres), Semicircles(eastMetres));
}

inline odb::TrackId_t TrackKey(const std::wstring& name)
{
    return odb::TrackId_t(odb::Name_t(name), odb::TrackType_t::UserTrack);
}

inline odb::WaypointId_t
WaypointKey(const std::wstring& name,
            odb::WaypointType_t::Type_t type = odb::WaypointType_t::UserWaypoint)
{
    return odb::WaypointId_t(odb::Name_t(name), type);
}

inline odb::RouteId_t RouteKey(const std::wstring& name)
{
    return odb::RouteId_t(odb::Name_t(name), false);
}

// A route whose vias are the waypoints of the keys, with empty legs.
inline odb::Route_t RouteThrough(const std::vector<odb::WaypointId_t>& vias)
{
    odb::Route_t route;
    for (const odb::WaypointId_t& via : vias)
        route.push_back(odb::RouteWaypoint_t(via, odb::Path_t()), odb::Path_t());
    return route;
}

// A track through the positions; with a start time its points are `step` seconds apart.
inline odb::Track_t TrackThrough(const std::vector<geo::Position_t>& positions,
                                 const glo::Optional_t<glo::Time_t>& start = {}, int step = 10)
{
    odb::Track_t track;
    for (std::size_t i = 0; i < positions.size(); ++i)
    {
        odb::Trackpoint_t point(positions[i]);
        if (start.IsKnown())
            point.mTime = glo::Time_t(start.Value().Get() + step * static_cast<long>(i));
        track.push_back(point);
    }
    return track;
}

// `count` points along the equator from longitude 0, `spacing` metres apart.
inline odb::Track_t EquatorTrack(int count, double spacing,
                                 const glo::Optional_t<glo::Time_t>& start = {})
{
    std::vector<geo::Position_t> positions;
    for (int i = 0; i < count; ++i)
        positions.push_back(At(0, i * spacing));
    return TrackThrough(positions, start);
}

inline odb::Waypoint_t WaypointAt(const geo::Position_t& position,
                                  const glo::Optional_t<glo::Time_t>& created = {})
{
    odb::Waypoint_t waypoint(position);
    waypoint.CreationTime(created);
    return waypoint;
}

inline std::unique_ptr<odb::Database_t> EmptyDatabase()
{
    return std::make_unique<odb::Database_t>(odb::Name_t(L"Test"), 32);
}

// The version folder every test of this program sees: the root adventures folder is made
// once per process, so all of them install the same one.
inline std::wstring TestVersionFolder()
{
    return L"/nonexistent/kelvane/1.0/";
}

inline void UseTestVersionFolder()
{
    adv::SetVersionFolderHook(&TestVersionFolder);
}
} // namespace adv::test
