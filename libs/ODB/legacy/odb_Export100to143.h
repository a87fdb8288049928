#pragma once
// Writes a database as the body of a document of data version 1.43 or below, at the output's
// data version: W for every waypoint and every route node (under a counter name), R, T, 0, L,
// V, and from 1.29 the end record X. Overlays, vehicles, geocache visits and track types are
// not written. Of waypoints whose old keys are equal (equal names) only the first in key
// order is written; each dropped one is logged.
//
// One exporter per output: construct, write once, discard.

#include "DOC/doc_Output.h"
#include "ODB/legacy/odb_Route100to143.h"
#include "ODB/legacy/odb_WaypointTable100to143.h"
#include "ODB/routes/odb_RouteId.h"

#include <map>

namespace odb
{
class Database_t;

class Export100to143_t : public WaypointTable100to143_t
{
public:
    using RouteTable_t = std::map<RouteId_t, Route100to143_t>;

    explicit Export100to143_t(const Database_t& database) : mDatabase(database) {}
    Export100to143_t(const Export100to143_t&) = delete;
    Export100to143_t& operator=(const Export100to143_t&) = delete;

    // Fills the tables from the database, then Write100to143. A via point whose waypoint is
    // missing throws odb::KeyNotFound_t before anything is written.
    doc::Output_t& write(doc::Output_t& out);
    // A data version above 1.43 halts (glo::Assert).
    doc::Output_t& Write100to143(doc::Output_t& out) const;

private:
    RouteTable_t mRoutes;
    const Database_t& mDatabase;
};
} // namespace odb
