#pragma once
// The routing graph of one map as the engine reads it (a routing-node work area), owned for a
// calculation or a leg's directions.

#include "MPL/map/mpl_Map.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"

namespace art
{
// Owns one routing-node work area, created empty; the destructor closes the NOD handles that
// the area opened of its own (errors are swallowed).
class RouteNodeWorkArea_t
{
public:
    RouteNodeWorkArea_t() = default;
    RouteNodeWorkArea_t(const RouteNodeWorkArea_t&) = delete;
    RouteNodeWorkArea_t& operator=(const RouteNodeWorkArea_t&) = delete;
    ~RouteNodeWorkArea_t();

    MDB_rte_nod_wa_type wa{};
};

// Opens the routing graph of the open map into nodWa: on the map's own NOD handles, or on
// handles of its own (ownFiles). An engine failure throws mpl::MdbException_t.
void OpenRteNodWorkArea(const mpl::Map_t& map, MDB_rte_nod_wa_type& nodWa, bool ownFiles);
} // namespace art
