#pragma once
// The user data the tests of the device data files move: two waypoints, a route through the
// first and a point of its own, and a track, as GPX 1.1; and the contents of a database in
// one line.

#include "ODB/database/odb_Database.h"
#include "ODX/odx_XferTypes.h"

#include <string>

namespace odx::test
{
inline const std::string gcUserDataGpx =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">"
    "<wpt lat=\"46.5\" lon=\"7.5\"><name>Alpha</name></wpt>"
    "<wpt lat=\"46.6\" lon=\"7.6\"><name>Bravo</name></wpt>"
    "<rte><name>Way</name><rtept lat=\"46.5\" lon=\"7.5\"><name>Alpha</name></rtept>"
    "<rtept lat=\"46.7\" lon=\"7.7\"><name>Charlie</name></rtept></rte>"
    "<trk><name>Walk</name><trkseg><trkpt lat=\"46.5\" lon=\"7.5\"/>"
    "<trkpt lat=\"46.51\" lon=\"7.51\"/></trkseg></trk></gpx>\n";

// "Alpha Bravo | Way | Walk": the waypoints, routes and tracks in key order.
inline std::wstring Contents(const odb::Database_t& database)
{
    std::wstring text;
    for (auto w = database.wpt_begin(); w != database.wpt_end(); ++w)
        text += w->first.Name() + L" ";
    text += L"|";
    for (auto r = database.rte_begin(); r != database.rte_end(); ++r)
        text += L" " + r->first.Name();
    text += L" |";
    for (auto t = database.trk_begin(); t != database.trk_end(); ++t)
        text += L" " + t->first.Name();
    return text;
}

// Proximity waypoints go with waypoints; no maps.
inline XferTypes_t Kinds(bool waypoints, bool routes, bool tracks)
{
    return XferTypes_t(false, waypoints, waypoints, routes, tracks);
}
} // namespace odx::test
