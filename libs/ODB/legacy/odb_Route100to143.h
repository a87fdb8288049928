#pragma once
// The route record of documents of data versions 1.00 to 1.43: a list of via points, each
// naming a waypoint record by its old key. Route nodes have no record of their own: each is
// a waypoint record with a counter name ("0001") that a via point names.
//
// Stream form: box; via points (u32 count); links; from 1.09 colour (int32), preferences
// (optional) and notes; from 1.13 the profile flag (bool); from 1.15 a drawn line and its box;
// from 1.18 a number (optional int64). Reading or writing at data version 1.44 or above is an
// assertion.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GEO/geo_Box.h"
#include "GEO/geo_PolylineWithAlt.h"
#include "GLO/glo_Optional.h"
#include "ODB/core/odb_Links.h"
#include "ODB/legacy/odb_RouteWaypoint100to143.h"
#include "ODB/settings/odb_RoutePreferences.h"

#include <cstdint>
#include <string>
#include <vector>

namespace odb
{
class Route_t;
class WaypointTable100to143_t;

class Route100to143_t
{
public:
    static constexpr std::int32_t gcNewRouteColor = 14;
    static constexpr std::int32_t gcDefaultColor = 9;
    static constexpr std::int32_t gcLastColor = 17;

    Route100to143_t() = default;
    // The table holds the old forms of the database's waypoints; each route node is added to
    // it as a waypoint under the next counter name. Throws odb::KeyNotFound_t, naming the
    // waypoint, when a via point's waypoint is not in the table.
    Route100to143_t(const Route_t& route, WaypointTable100to143_t& table);

    // Reads into a fresh route and assigns it only when the stream has not failed; a colour
    // outside 0..17 fails the stream, 0 reads as 9.
    void Read(doc::Input_t& in);
    // Colour 0 is written as 9.
    void Write(doc::Output_t& out) const;

    geo::BoxWithAlt_t boundingBox;
    std::vector<RouteWaypoint100to143_t> viaPoints;
    Links_t links;
    std::int32_t color = gcNewRouteColor;
    glo::Optional_t<RoutePreferences_t> preferences;
    std::wstring notes;
    // The route is direct: profile 6 without own preferences.
    bool profileFlag = false;
    geo::PolylineWithAlt_t trail;
    geo::BoxWithAlt_t trailBox;
    glo::Optional_t<std::int64_t> extraNumber;
};
} // namespace odb
