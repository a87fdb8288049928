/*
 * Opens a map's routing graph through the engine's status-returning calls and closes it with its
 * owner.
 */
#include "ART/art_RouteWorkArea.h"

#include "MPL/core/mpl_Exception.h"
#include "UNT/MDB/graph/mdb_RteNod.h"
#include "UNT/MDB/route/mdb_RteDriver.h"

namespace art
{
RouteNodeWorkArea_t::~RouteNodeWorkArea_t()
{
    (void)MDB_close_rte_nod_work_area(&wa);
}

void OpenRteNodWorkArea(const mpl::Map_t& map, MDB_rte_nod_wa_type& nodWa, bool ownFiles)
{
    // One flag answers both of the engine's file arguments, so they never differ.
    mpl::MdbAssert(MDB_open_rte_nod_work_area(&map.WorkArea(), &nodWa, ownFiles, ownFiles),
                   __FILE__, __LINE__, mpl::MdbStrict, map.Id(), "MDB_open_rte_nod_work_area");
}
} // namespace art
