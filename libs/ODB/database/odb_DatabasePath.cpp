// The leg path between two waypoints of a database: the one constructor of Path_t that reads
// the database, kept with it so that the route records stay below the database.

#include "ODB/routes/odb_Path.h"

#include "GLO/glo_Assert.h"
#include "ODB/database/odb_Database.h"

namespace odb
{
Path_t::Path_t(const WaypointId_t& from, const WaypointId_t& to, const Database_t& database)
{
    const auto start = database.wpt_find(from);
    glo::Assert(start != database.wpt_end(), __FILE__, __LINE__);
    const auto end = database.wpt_find(to);
    glo::Assert(end != database.wpt_end(), __FILE__, __LINE__);
    BuildFromDirect(start->second.Position(), end->second.Position());
}
} // namespace odb
